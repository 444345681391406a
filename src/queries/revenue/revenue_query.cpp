#include "queries/revenue/revenue_query.h"

#include "platform/name_order.h"
#include "store/database.h"
#include "store/money.h"

#include "store/schema.h"

#include <QSqlQuery>

#include <algorithm>
#include <string>
#include <unordered_map>

#include <sqlite3.h>

namespace brisvana {

namespace {

// Where a query puts the result of the one before it, to be let go after it.
const QString kPreviousDays = QStringLiteral("TbAuxiliar1Anterior");
const QString kPreviousResult = QStringLiteral("TbAuxiliar2Anterior");

// Empties the two scratch tables at no cost that grows with what they held:
// the tables of the previous result step aside under names of their own,
// and new empty ones take their place. Run inside the query's transaction.
void setPreviousResultAside(Database &db)
{
    for (const auto &[table, aside] : {std::pair{QStringLiteral("TbAuxiliar1"), kPreviousDays},
                                       std::pair{QStringLiteral("TbAuxiliar2"), kPreviousResult}}) {
        // Left over when the program ended before letting it go.
        db.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(aside));
        db.run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, aside));
        db.run(schema::createTableStatement(DatabaseFile::Dados, table));
    }
}

// The key of a device at a client and locality, from a row's three texts.
std::string keyOf(sqlite3_stmt *statement)
{
    std::string key;
    for (int column : {2, 0, 1}) {
        key.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                   size_t(sqlite3_column_bytes(statement, column)));
        key.push_back('\0');
    }
    return key;
}

} // namespace

std::vector<RevenueRow> runRevenueQuery(const QString &folder, const QDate &first, const QDate &last,
                                        const RevenueSelection &selection)
{
    Database db(DatabaseFile::Dados, folder);
    // Years of scratch rows stay in memory until the commit, instead of
    // being written out, and saved first, while the transaction runs; the
    // days are put in table order in memory too.
    db.run(QStringLiteral("PRAGMA cache_size = -131072"));
    db.run(QStringLiteral("PRAGMA temp_store = MEMORY"));
    db.beginTransaction();
    setPreviousResultAside(db);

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
    // from the engine, and a row of the same device as the row before it
    // (the days of one reading come together) needs no look-up.
    std::vector<RevenueRow> rows;
    std::unordered_map<std::string, size_t> index;
    sqlite3 *handle = db.engine();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT Nome, Localidade, sn, total FROM TbAuxiliar1 ORDER BY rowid", -1, &statement,
                           nullptr)
        != SQLITE_OK)
        db.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    };
    int step = SQLITE_ROW;
    std::string previousKey;
    size_t current = 0;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = keyOf(statement);
        if (rows.empty() || key != previousKey) {
            const auto [it, added] = index.try_emplace(key, rows.size());
            if (added)
                rows.push_back({text(0), text(1), text(2), 0});
            current = it->second;
            previousKey = std::move(key);
        }
        RevenueRow &row = rows[current];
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
        db.execute(insert,
                   {r.nome, r.localidade, r.sn, r.total, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    db.commit();
    return rows;
}

void letGoOfPreviousRevenue(const QString &folder)
{
    Database db(DatabaseFile::Dados, folder);
    db.beginTransaction();
    db.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kPreviousDays));
    db.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kPreviousResult));
    db.commit();
}

} // namespace brisvana
