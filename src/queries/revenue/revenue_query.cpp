#include "queries/revenue/revenue_query.h"

#include "platform/name_order.h"
#include "store/database.h"
#include "store/money.h"

#include <QHash>
#include <algorithm>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>


namespace brisvana {

std::vector<RevenueRow> runRevenueQuery(const QString &folder, const QDate &first, const QDate &last,
                                        const RevenueSelection &selection)
{
    Database db(DatabaseFile::Dados, folder);
    // Emptied on their own: the new rows then go to fresh pages, which the
    // commit need not save first (several times faster on a year of days).
    db.run(QStringLiteral("DELETE FROM TbAuxiliar1"));
    db.run(QStringLiteral("DELETE FROM TbAuxiliar2"));
    db.beginTransaction();

    // One row per selected day. Valor x percentagem / 100 has at most two
    // decimals, so its rounding to three decimals changes nothing.
    // A day of takings is recorded with a reading at most 39 days later: the
    // reading days narrow the search to the index's share of the table.
    QString where = QStringLiteral("Data_Actualizacao BETWEEN ? AND ? AND data BETWEEN ? AND ?");
    QVariantList values{first.toString(Qt::ISODate), last.addDays(39).toString(Qt::ISODate),
                        first.toString(Qt::ISODate), last.toString(Qt::ISODate)};
    if (selection.kind == RevenueSelection::Kind::ClientName) {
        where += QStringLiteral(" AND Cliente_Nome = ?");
        values << selection.text;
    } else if (selection.kind == RevenueSelection::Kind::Locality) {
        where += QStringLiteral(" AND Cliente_localidade = ?");
        values << selection.text;
    }
    db.run(QStringLiteral("INSERT INTO TbAuxiliar1 (Nome, Localidade, sn, total) "
                          "SELECT Cliente_Nome, Cliente_localidade, sn, Valor * percentagem / 100.0 "
                          "FROM TbDiario WHERE %1 ORDER BY rowid")
               .arg(where),
           values);

    // Per device, client and locality, in the order the days were selected.
    // A year of days is tens of thousands of rows: they are read straight
    // from the engine rather than value by value through the toolkit.
    std::vector<RevenueRow> rows;
    QHash<QString, size_t> index;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(db.connection().driver()->handle().constData());
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT Nome, Localidade, sn, total FROM TbAuxiliar1 ORDER BY rowid", -1,
                           &statement, nullptr)
        != SQLITE_OK)
        db.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    };
    int step = SQLITE_ROW;
    QString key;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        key = text(2) + QChar(0) + text(0) + QChar(0) + text(1);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, rows.size());
            rows.push_back({text(0), text(1), text(2), 0});
        }
        RevenueRow &row = rows[*it];
        row.total = addRounded(row.total, sqlite3_column_double(statement, 3));
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        db.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    const NameOrder order;
    std::sort(rows.begin(), rows.end(), [&order](const RevenueRow &a, const RevenueRow &b) {
        if (const int c = order.compare(a.nome, b.nome))
            return c < 0;
        if (const int c = order.compare(a.localidade, b.localidade))
            return c < 0;
        return order(a.sn, b.sn);
    });

    QSqlQuery insert = db.prepare(QStringLiteral("INSERT INTO TbAuxiliar2 (Nome, Localidade, sn, total, "
                                                 "data_inicial, data_final) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const RevenueRow &r : rows)
        db.execute(insert, {r.nome, r.localidade, r.sn, r.total, first.toString(Qt::ISODate),
                            last.toString(Qt::ISODate)});
    db.commit();
    return rows;
}

} // namespace brisvana
