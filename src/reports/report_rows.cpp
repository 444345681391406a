#include "reports/report_rows.h"

#include "reports/report_error.h"
#include "reports/report_row_order.h"
#include "reports/report_values.h"
#include "store/database.h"

#include <QSqlQuery>

namespace brisvana {

namespace {

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QList<QVariantList> readReportRows(const ReportTemplate &t, const QString &folder)
{
    const QString file = databaseFileName(t.database);
    const auto unreadable = [&](const QString &detail) {
        return ReportError(ReportError::Kind::TableUnreadable, t.fileName,
                           QStringLiteral("%1 of %2: %3").arg(t.table, file, detail));
    };
    // The report's fields, then the order's fields that it does not show.
    const QStringList fields = t.fields();
    QStringList read = fields;
    QList<int> keys; // where each field of the order is read; -1 for table order
    for (const QString &field : t.order) {
        if (field.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) {
            keys << -1;
            continue;
        }
        int at = reportFieldIndex(read, field);
        if (at < 0) {
            at = int(read.size());
            read << field;
        }
        keys << at;
    }
    QList<QVariantList> rows;
    try {
        Database db(t.database, folder);
        // Names are checked against the table: SQLite would take an unknown
        // quoted name for a text.
        const QStringList columns = db.columnsOf(t.table);
        if (columns.isEmpty())
            throw unreadable(QStringLiteral("no such table"));
        const auto known = [&](const QString &field) {
            for (const QString &c : std::as_const(columns)) {
                if (c.compare(field, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };

        QStringList selected;
        for (const QString &field : std::as_const(read)) {
            if (!known(field))
                throw unreadable(QStringLiteral("no field %1").arg(field));
            selected << quotedName(field);
        }
        QSqlQuery q = db.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                 .arg(selected.join(QLatin1String(", ")), quotedName(t.table)));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < read.size(); ++i)
                row << q.value(i);
            rows << row;
        }
    } catch (const DatabaseError &error) {
        throw unreadable(error.detail());
    }
    // Sorted here rather than by SQL, so that names come in the same order
    // as on screen, and a client's rows stay together.
    sortReportRows(rows, keys);
    for (QVariantList &row : rows)
        row.resize(fields.size());
    return rows;
}

} // namespace brisvana
