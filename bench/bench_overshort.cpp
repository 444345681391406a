// The over and short of one year of a ten-year 200-device route, with a
// count entered for every café of every update, beside its floor: the same
// counts joined to the same readings by the engine alone, each café's
// takings of its update added up as the rows come. The two take turns; every row of the floor
// is checked against the query's.
//
//   bench_overshort [FOLDER] [--devices N] [--years Y] [--pairs N]
//   FOLDER keeps the generated store, and its copy with the counts, between runs

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/overshort/over_short.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>

using namespace brisvana;
using bench::RawStatement;

namespace {

const DatabaseFile kFiles[] = {DatabaseFile::Definicoes, DatabaseFile::Dados, DatabaseFile::Reports};

// A copy of the route's store in COUNTED with a count for every café of
// every update: the café's takings, now and then a little over or short,
// two collectors taking turns and limits set, so that every cause and the
// limits are reckoned. Made once.
void ensureCountedStore(const QString &route, const QString &counted)
{
    if (QDir(counted).exists())
        return;
    const QString making = counted + QStringLiteral(".making");
    QDir(making).removeRecursively();
    QDir().mkpath(making);
    for (DatabaseFile file : kFiles) {
        if (!QFile::copy(QDir(route).filePath(databaseFileName(file)), QDir(making).filePath(databaseFileName(file))))
            bench::fail(QStringLiteral("cannot copy %1 into %2").arg(databaseFileName(file), making));
    }
    {
        // Opening brings the copy to the program's schema.
        Database dados(DatabaseFile::Dados, making);
        bench::exec(dados.engine(), "BEGIN");
        bench::exec(dados.engine(), "INSERT INTO TbColectores (Nome, Activo) VALUES ('Zé', 1), ('Ana', 1)");
        bench::exec(dados.engine(),
                    "INSERT INTO TbColectorActualizacao (NActualizacao, Colector) SELECT DISTINCT NActualizacao, "
                    "CASE NActualizacao % 2 WHEN 0 THEN 'Zé' ELSE 'Ana' END FROM TbActualizacoes");
        bench::exec(dados.engine(),
                    "INSERT INTO TbContagens (NActualizacao, Nome, Localidade, Contado, Utilizador, Registado) "
                    "SELECT NActualizacao, coalesce(Nome, ''), coalesce(Cliente_localidade, ''), "
                    "max(0, sum(apuro) + (NActualizacao % 5 - 2) * 150), 'bench', '2026-01-01 00:00:00' "
                    "FROM TbActualizacoes GROUP BY NActualizacao, coalesce(Nome, ''), "
                    "coalesce(Cliente_localidade, '')");
        bench::exec(dados.engine(), "INSERT INTO TbLimitesSobras (euros, percentagem) VALUES (200, 500)");
        bench::exec(dados.engine(), "COMMIT");
    }
    if (!QDir().rename(making, counted))
        bench::fail(QStringLiteral("cannot rename %1").arg(making));
}

struct FloorRow {
    qint64 counted = 0;
    qint64 expected = 0;
};

// The floor: the counts of the updates whose readings fall from FIRST to
// LAST joined to their cafés' readings of that update by the engine alone,
// in the query's order, each café's takings added as its rows come, keyed
// as the query's rows are.
QHash<QString, FloorRow> bareJoin(const QString &folder, const QDate &first, const QDate &last)
{
    Database dados(DatabaseFile::Dados, folder);
    RawStatement s(dados.engine(),
                   "SELECT c.NActualizacao, c.Nome, c.Localidade, c.Contado, r.apuro FROM TbContagens c "
                   "JOIN TbActualizacoes r ON r.NActualizacao = c.NActualizacao "
                   "AND coalesce(r.Nome, '') = c.Nome AND coalesce(r.Cliente_localidade, '') = c.Localidade "
                   "WHERE substr(r.DataHora, 7, 4) || '-' || substr(r.DataHora, 4, 2) || '-' || "
                   "substr(r.DataHora, 1, 2) BETWEEN ?1 AND ?2 ORDER BY c.NActualizacao, r.rowid");
    s.bind(1, first.toString(Qt::ISODate)).bind(2, last.toString(Qt::ISODate));
    QHash<QString, FloorRow> rows;
    while (s.next()) {
        FloorRow &row = rows[QStringLiteral("%1\n%2\n%3").arg(s.integer(0)).arg(s.text(1), s.text(2))];
        row.counted = s.integer(3);
        row.expected += s.integer(4);
    }
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {10});
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    const bench::RouteSize size{options.devices, options.years.back()};
    const QString route = bench::routeFolder(base, size);
    bench::ensureRouteStore(route, size);
    const QString counted = route + QStringLiteral("-with-counts");
    ensureCountedStore(route, counted);

    const QDate last = QDate::currentDate().addDays(-1);
    const QDate first = last.addYears(-1).addDays(1);
    const OverShortSelection year{first, last, {}, {}, {}};

    // Every row of the floor is a row of the query, with the same money.
    std::vector<OverShortRow> rows;
    {
        Database dados(DatabaseFile::Dados, counted);
        rows = over_short::rows(dados, year);
    }
    const QHash<QString, FloorRow> floorRows = bareJoin(counted, first, last);
    if (rows.empty() || qsizetype(rows.size()) != floorRows.size())
        bench::fail(QStringLiteral("over and short: %1 rows, the floor %2").arg(rows.size()).arg(floorRows.size()));
    for (const OverShortRow &row : rows) {
        const auto found =
            floorRows.constFind(QStringLiteral("%1\n%2\n%3").arg(row.numero).arg(row.nome, row.localidade));
        if (found == floorRows.constEnd() || found->counted != row.counted.cents()
            || found->expected != row.expected.cents())
            bench::fail(QStringLiteral("over and short: update %1 of %2 (%3) is not the floor's")
                            .arg(row.numero)
                            .arg(row.nome, row.localidade));
    }

    bench::print(qPrintable(QStringLiteral("over and short of a year (%1 counts) of %2 years, %3 devices; floor: "
                                           "the bare join of the same rows")
                                .arg(rows.size())
                                .arg(size.years)
                                .arg(size.devices)),
                 bench::alternate(
                     options.pairs,
                     [&] {
                         Database dados(DatabaseFile::Dados, counted);
                         over_short::rows(dados, year);
                     },
                     [&] { bareJoin(counted, first, last); }));
    bench::printPeakOfTheRun();
    return 0;
}
