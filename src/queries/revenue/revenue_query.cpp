#include "queries/revenue/revenue_query.h"

#include "queries/revenue/daily_shares.h"
#include "store/database.h"
#include "store/schema.h"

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
        db.define(schema::createTableStatement(DatabaseFile::Dados, table));
    }
}

} // namespace

std::vector<RevenueRow> runRevenueQuery(const QString &folder, const QDate &first, const QDate &last,
                                        const RevenueSelection &selection)
{
    Database db(DatabaseFile::Dados, folder);
    // Years of scratch rows stay in memory until the commit, instead of
    // being written out, and saved first, while the transaction runs; the
    // days are put in table order in memory too.
    db.keepScratchInMemory();
    db.beginTransaction();
    setPreviousResultAside(db);

    // One row per selected day, with its share.
    const daily_shares::Days days = daily_shares::between(first, last);
    QString where = days.condition;
    QVariantList values = days.values;
    if (selection.kind == RevenueSelection::Kind::ClientName) {
        where += QStringLiteral(" AND Cliente_Nome = ?");
        values << selection.text;
    } else if (selection.kind == RevenueSelection::Kind::Locality) {
        where += QStringLiteral(" AND Cliente_localidade = ?");
        values << selection.text;
    } else if (selection.kind == RevenueSelection::Kind::Nothing) {
        where += QStringLiteral(" AND 0 = 1");
    }
    db.run(QStringLiteral("INSERT INTO TbAuxiliar1 (Nome, Localidade, sn, total) "
                          "SELECT Cliente_Nome, Cliente_localidade, sn, %1 "
                          "FROM TbDiario WHERE %2 ORDER BY rowid")
               .arg(daily_shares::shareExpression(), where),
           values);

    // Per device, client and locality, in the order the days were selected.
    std::vector<RevenueRow> rows = daily_shares::revenuePerDevice(
        db, QStringLiteral("SELECT Nome, Localidade, sn, total FROM TbAuxiliar1 ORDER BY rowid"));
    daily_shares::sortByClient(rows);

    QList<QVariantList> result;
    for (const RevenueRow &r : rows)
        result.append({r.nome, r.localidade, r.sn, r.total, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    db.insertRows(QStringLiteral("TbAuxiliar2"),
                  {QStringLiteral("Nome"), QStringLiteral("Localidade"), QStringLiteral("sn"), QStringLiteral("total"),
                   QStringLiteral("data_inicial"), QStringLiteral("data_final")},
                  result);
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
