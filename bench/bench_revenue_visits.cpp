// The queries that read across the whole history, each beside its floor,
// the two taking turns:
//  - the revenue between dates for all clients over one month, one year and
//    five years of a ten-year store, as the window runs it (the query, then
//    the letting go of what the query before it set aside, which the window
//    does right after on its own thread), beside a bare GROUP BY of the same
//    daily rows over the same index; and one month right after a five-year
//    query, which lets go of the five years' rows;
//  - the list of updates of the query by update and the list of reading
//    times of the earlier update reports, on stores of 1, 10 and 20 years;
//  - the refresh of the priority visits;
//  - the settlement statement of all clients over one month and one year,
//    beside the revenue of the same range, which it reckons again and adds
//    to; and the list of clients with takings, beside the same steps along
//    the index of clients by the engine alone.
//
//   bench_revenue_visits [FOLDER] [--devices N] [--years 1,10,20] [--pairs N]
//   FOLDER keeps the generated stores between runs; the revenue and the
//   settlement run on the ten-year store (the last listed without 10).

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/priority/priority_visits.h"
#include "queries/revenue/revenue_query.h"
#include "queries/settlement/settlement.h"
#include "queries/update/update_query.h"
#include "reports/update_report_history.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace brisvana;
using bench::RawStatement;

namespace {

struct Sums {
    qint64 groups = 0;
    qint64 cents = 0;
};

// The floor: the daily rows of the range summed per device, client and
// locality by the engine alone, over the reading-day index the query uses.
Sums bareGroupBy(const QString &folder, const QDate &first, const QDate &last)
{
    Database db(DatabaseFile::Dados, folder);
    RawStatement s(db.engine(), "SELECT sn, Cliente_Nome, Cliente_localidade, sum(Valor * percentagem) FROM TbDiario "
                                "WHERE Data_Actualizacao BETWEEN ?1 AND ?2 AND data BETWEEN ?3 AND ?4 "
                                "GROUP BY sn, Cliente_Nome, Cliente_localidade");
    s.bind(1, first.toString(Qt::ISODate))
        .bind(2, last.addDays(39).toString(Qt::ISODate))
        .bind(3, first.toString(Qt::ISODate))
        .bind(4, last.toString(Qt::ISODate));
    Sums sums;
    while (s.next()) {
        ++sums.groups;
        sums.cents += std::llround(double(s.integer(3)) / 100.0);
    }
    return sums;
}

// The revenue as the window runs it: the query, then the letting go of the
// rows the query before it set aside.
std::vector<RevenueRow> revenueAsTheWindow(const QString &folder, const QDate &first, const QDate &last)
{
    std::vector<RevenueRow> rows = runRevenueQuery(folder, first, last, RevenueSelection{});
    letGoOfPreviousRevenue(folder);
    return rows;
}

// The floor of the list of clients: the same steps along the index of
// clients (name, locality, day), one a client, by the engine alone.
size_t clientsByTheEngine(const QString &folder)
{
    Database db(DatabaseFile::Dados, folder);
    RawStatement nextName(db.engine(),
                          "SELECT Cliente_Nome FROM TbDiario WHERE Cliente_Nome > ? ORDER BY Cliente_Nome LIMIT 1");
    RawStatement firstLocality(db.engine(), "SELECT Cliente_localidade FROM TbDiario WHERE Cliente_Nome = ? "
                                            "ORDER BY Cliente_localidade LIMIT 1");
    RawStatement nextLocality(db.engine(), "SELECT Cliente_localidade FROM TbDiario WHERE Cliente_Nome = ? "
                                           "AND Cliente_localidade > ? ORDER BY Cliente_localidade LIMIT 1");
    size_t clients = 0;
    QString name = QStringLiteral("");
    for (;;) {
        nextName.bind(1, name);
        if (!nextName.next())
            break;
        name = nextName.text(0);
        nextName.reset();
        firstLocality.bind(1, name);
        firstLocality.next();
        QString locality = firstLocality.text(0);
        firstLocality.reset();
        for (;;) {
            ++clients;
            nextLocality.bind(1, name).bind(2, locality);
            if (!nextLocality.next())
                break;
            locality = nextLocality.text(0);
            nextLocality.reset();
        }
        nextLocality.reset();
    }
    return clients;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {1, 10, 20});
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    const auto store = [&](int years) {
        const bench::RouteSize size{options.devices, years};
        const QString folder = bench::routeFolder(base, size);
        bench::ensureRouteStore(folder, size);
        return folder;
    };
    const int historyYears = options.years.contains(10) ? 10 : options.years.back();
    const QString ten = store(historyYears);
    std::printf("revenue and settlement on %d devices, %d years\n", options.devices, historyYears);

    const QDate last = QDate::currentDate().addDays(-1);
    struct Range {
        const char *name;
        QDate first;
    };
    const Range ranges[] = {{"one month", last.addMonths(-1).addDays(1)},
                            {"one year", last.addYears(-1).addDays(1)},
                            {"five years", last.addYears(-5).addDays(1)}};
    for (const Range &r : ranges) {
        // The same rows: as many devices at their clients, the same money.
        const std::vector<RevenueRow> rows = revenueAsTheWindow(ten, r.first, last);
        const Sums floorSums = bareGroupBy(ten, r.first, last);
        qint64 cents = 0;
        for (const RevenueRow &row : rows)
            cents += row.total;
        // The program rounds to the cent as it adds a device's days, as the
        // window always has; the floor adds exactly: the sums agree to a
        // cent in ten thousand.
        if (qint64(rows.size()) != floorSums.groups
            || std::llabs(cents - floorSums.cents) > std::max(floorSums.groups, floorSums.cents / 10000)) {
            bench::fail(QStringLiteral("revenue, %1: %2 rows of %3 cents, the floor %4 of %5")
                            .arg(QString::fromUtf8(r.name))
                            .arg(rows.size())
                            .arg(cents)
                            .arg(floorSums.groups)
                            .arg(floorSums.cents));
        }
        bench::print(qPrintable(QStringLiteral("revenue of all clients, %1 (%2 rows), with the letting go; floor: "
                                               "bare GROUP BY")
                                    .arg(QString::fromUtf8(r.name))
                                    .arg(rows.size())),
                     bench::alternate(
                         options.pairs, [&] { revenueAsTheWindow(ten, r.first, last); },
                         [&] { bareGroupBy(ten, r.first, last); }));
    }
    // A month after a month, and a month after five years: each month lets
    // go of the rows the query before it set aside.
    for (const Range &before : {ranges[0], ranges[2]}) {
        bench::print(qPrintable(QStringLiteral("revenue of all clients, one month right after %1; floor: bare GROUP BY")
                                    .arg(QString::fromUtf8(before.name))),
                     bench::alternateMeasured(
                         options.pairs,
                         [&] {
                             revenueAsTheWindow(ten, before.first, last);
                             return bench::measure([&] { revenueAsTheWindow(ten, ranges[0].first, last); });
                         },
                         [&] { return bench::measure([&] { bareGroupBy(ten, ranges[0].first, last); }); }));
    }

    for (int years : options.years) {
        const QString folder = store(years);
        const bench::Usage updates = bench::repeat(2 * options.pairs + 1, [&] {
            Database dados(DatabaseFile::Dados, folder);
            update_query::updates(dados);
        });
        const bench::Usage times = bench::repeat(2 * options.pairs + 1, [&] {
            Database reports(DatabaseFile::Reports, folder);
            update_report_history::readingTimes(reports);
        });
        std::printf("%2d years: list of updates %6.1f ms (cpu %6.1f ms, peak %5.1f MB), list of earlier reports "
                    "%6.1f ms (cpu %6.1f ms, peak %5.1f MB)\n",
                    years, updates.wall, updates.cpu, updates.peakMegabytes, times.wall, times.cpu,
                    times.peakMegabytes);
    }

    const bench::Usage visits =
        bench::repeat(2 * options.pairs + 1, [&] { refreshPriorityVisits(ten, 30, QStringLiteral("30")); });
    std::printf("priority visits refresh: %.1f ms (cpu %.1f ms, peak %.1f MB)\n", visits.wall, visits.cpu,
                visits.peakMegabytes);

    for (const Range &r : {ranges[0], ranges[1]}) {
        bench::print(qPrintable(QStringLiteral("settlement of all clients, %1; beside it: the revenue of the same "
                                               "range, with the letting go")
                                    .arg(QString::fromUtf8(r.name))),
                     bench::alternate(
                         options.pairs, [&] { runSettlement(ten, r.first, last, SettlementSelection{}); },
                         [&] { revenueAsTheWindow(ten, r.first, last); }));
    }
    const size_t clients = clientsWithTakings(ten).size();
    if (clients != clientsByTheEngine(ten))
        bench::fail(QStringLiteral("the floor finds another number of clients with takings"));
    bench::print(qPrintable(QStringLiteral("clients with takings (%1); floor: the same steps along the index by the "
                                           "engine alone")
                                .arg(clients)),
                 bench::alternate(
                     options.pairs, [&] { clientsWithTakings(ten); }, [&] { clientsByTheEngine(ten); }));
    bench::printPeakOfTheRun();
    return 0;
}
