// The trend of one client over ten years, month by month with the year
// before, on a ten-year 200-device store; and a town's, for comparison;
// each beside the bare GROUP BY of the same days by month.
//
//   bench_trend [FOLDER] [--devices N] [--pairs N]   FOLDER keeps the generated store between runs

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/settlement/settlement.h"
#include "queries/trend/trend.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace brisvana;
using bench::RawStatement;

namespace {

struct MonthSums {
    qint64 takings = 0;
    qint64 cents = 0; // the operator's share, rounded once a month
};

// The floor: the days from the year before FIRST's month to LAST's month,
// summed by month for the client (or the town) by the engine alone, over
// the reading-day index.
QHash<QString, MonthSums> bareGroupBy(const QString &folder, const trend::Selection &selection, const QDate &first,
                                      const QDate &last)
{
    const QDate start = QDate(first.year(), first.month(), 1).addYears(-1);
    const QDate end = QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1);
    Database db(DatabaseFile::Dados, folder);
    const bool client = selection.kind == trend::Selection::Kind::Client;
    RawStatement s(db.engine(), client
                                    ? "SELECT substr(data, 1, 7), sum(Valor), sum(Valor * percentagem) FROM TbDiario "
                                      "WHERE Data_Actualizacao BETWEEN ?1 AND ?2 AND data BETWEEN ?3 AND ?4 "
                                      "AND Cliente_Nome = ?5 AND Cliente_localidade = ?6 GROUP BY 1"
                                    : "SELECT substr(data, 1, 7), sum(Valor), sum(Valor * percentagem) FROM TbDiario "
                                      "WHERE Data_Actualizacao BETWEEN ?1 AND ?2 AND data BETWEEN ?3 AND ?4 "
                                      "AND Cliente_localidade = ?6 GROUP BY 1");
    s.bind(1, start.toString(Qt::ISODate))
        .bind(2, end.addDays(39).toString(Qt::ISODate))
        .bind(3, start.toString(Qt::ISODate))
        .bind(4, end.toString(Qt::ISODate));
    if (client)
        s.bind(5, selection.nome);
    s.bind(6, selection.localidade);
    QHash<QString, MonthSums> sums;
    while (s.next())
        sums.insert(s.text(0), {s.integer(1), std::llround(double(s.integer(2)) / 100.0)});
    return sums;
}

// The trend agrees with the floor: each month's takings to the cent, its
// income to a cent a device and a day (the trend rounds as it adds).
void check(const std::vector<trend::Month> &months, const QHash<QString, MonthSums> &floor, const char *what)
{
    for (const trend::Month &m : months) {
        for (const auto &[day, takings, income] :
             {std::tuple{m.first, m.takings, m.income},
              std::tuple{m.first.addYears(-1), m.previousTakings, m.previousIncome}}) {
            const MonthSums f = floor.value(day.toString(Qt::ISODate).left(7));
            if (takings != f.takings || std::llabs(income - f.cents) > std::max<qint64>(31, f.cents / 10000))
                bench::fail(QStringLiteral("%1, %2: takings %3 and income %4, the floor %5 and %6")
                                .arg(QString::fromUtf8(what), day.toString(Qt::ISODate))
                                .arg(takings)
                                .arg(income)
                                .arg(f.takings)
                                .arg(f.cents));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {10});
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    const bench::RouteSize size{options.devices, options.years.back()};
    const QString ten = bench::routeFolder(base, size);
    bench::ensureRouteStore(ten, size);

    const SettlementClient client = clientsWithTakings(ten).front();
    const QDate last = QDate::currentDate();
    const QDate first = last.addMonths(-(trend::kMaxMonths - 1));
    const trend::Selection oneClient{trend::Selection::Kind::Client, client.nome, client.localidade, {}};
    const trend::Selection town{trend::Selection::Kind::Locality, {}, client.localidade, {}};
    for (const auto &[selection, what] :
         {std::pair{oneClient, "trend of one client"}, std::pair{town, "trend of one town"}}) {
        check(trend::run(ten, selection, first, last), bareGroupBy(ten, selection, first, last), what);
        bench::print(qPrintable(QStringLiteral("%1, %2 months and the year before; floor: bare GROUP BY by month")
                                    .arg(QString::fromUtf8(what))
                                    .arg(trend::kMaxMonths)),
                     bench::alternate(
                         options.pairs, [&] { trend::run(ten, selection, first, last); },
                         [&] { bareGroupBy(ten, selection, first, last); }));
    }
    bench::printPeakOfTheRun();
    return 0;
}
