#include "reports/table_report.h"

#include <QCoreApplication>

namespace brisvana {

namespace {

// Wider than this (about 19 cm of grid) the columns go on a landscape page.
constexpr int kPortraitTwips = 10800;

// The title comes in as a value rather than as template text, so that a
// brace in a client's name is never read as a placeholder.
const QString kTitleField = QStringLiteral("titulo");

ColumnAlignment alignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return ColumnAlignment::Right;
    if (alignment & Qt::AlignHCenter)
        return ColumnAlignment::Center;
    return ColumnAlignment::Left;
}

// A text the same in every language.
ReportText both(const QString &text)
{
    return ReportText{text, {}};
}

} // namespace

std::shared_ptr<ReportDocument> tableReport(const ResultTable &table, int idioma, const QDateTime &printedAt)
{
    ReportTemplate t;
    t.fileName = table.title;
    t.title = both(QLatin1Char('{') + kTitleField + QLatin1Char('}'));
    t.header[0] = both(QStringLiteral("Brisvana Remote"));
    t.header[2] = ReportText{QCoreApplication::translate("TableReport", "Impresso em {printed}"), {}};
    t.footer[2] = ReportText{QCoreApplication::translate("TableReport", "Página {page} de {pages}"), {}};
    t.empty = ReportText{QCoreApplication::translate("TableReport", "Nenhuma linha."), {}};
    t.marginMillimetres = 12;
    int totalTwips = 0;
    for (int c = 0; c < table.columns.size(); ++c) {
        const ResultColumn &column = table.columns[c];
        ReportColumn rc;
        rc.field = QStringLiteral("c%1").arg(c);
        rc.heading = both(column.title);
        rc.width = qMax(1, column.widthTwips);
        rc.alignment = alignmentOf(column.alignment);
        t.columns << rc;
        totalTwips += qMax(0, column.widthTwips);
    }
    t.landscape = totalTwips > kPortraitTwips;

    QList<QVariantList> rows;
    for (const ResultRow &row : table.rowsWithContent()) {
        QVariantList values;
        for (int c = 0; c < table.columns.size(); ++c)
            values << row.cell(c).text;
        values << table.title;
        rows << values;
    }
    if (rows.isEmpty()) {
        // Placeholders are read from the first row, which an empty result
        // lacks: its title goes in as text, any brace in it made harmless.
        QString title = table.title;
        if (!placeholdersOf(title).isEmpty())
            title.replace(QLatin1Char('{'), QLatin1Char('(')).replace(QLatin1Char('}'), QLatin1Char(')'));
        t.title = both(title);
    }
    return std::make_shared<ReportDocument>(std::move(t), rows, idioma, printedAt);
}

} // namespace brisvana
