// The queries that read across the whole history, each beside its floor:
//  - the revenue between dates for all clients over one month, one year and
//    five years of a ten-year 200-device store, beside a bare GROUP BY of the
//    same daily rows over the same index; and one month right after a
//    five-year query, which must not pay for it;
//  - the list of updates of the query by update and the list of reading
//    times of the earlier update reports, on stores of 1, 10 and 20 years;
//  - the refresh of the priority visits;
//  - the settlement statement of all clients over one month and one year,
//    beside the revenue of the same range, which it reckons again and adds
//    to; and the list of clients with takings, beside a bare SELECT DISTINCT
//    over the days.
//
//   bench_revenue_visits [FOLDER]   FOLDER keeps the generated stores between runs

#include "route_generator.h"

#include "queries/priority/priority_visits.h"
#include "queries/revenue/revenue_query.h"
#include "queries/settlement/settlement.h"
#include "queries/update/update_query.h"
#include "reports/update_report_history.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace brisvana;

namespace {

// The floor: the daily rows of the range summed per device, client and
// locality by the engine alone, over the reading-day index the query uses.
void bareGroupBy(const QString &folder, const QDate &first, const QDate &last)
{
    Database db(DatabaseFile::Dados, folder);
    sqlite3 *handle = db.engine();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT sn, Cliente_Nome, Cliente_localidade, sum(Valor * percentagem) FROM TbDiario "
                       "WHERE Data_Actualizacao BETWEEN ?1 AND ?2 AND data BETWEEN ?3 AND ?4 "
                       "GROUP BY sn, Cliente_Nome, Cliente_localidade",
                       -1, &s, nullptr);
    const QByteArray a = first.toString(Qt::ISODate).toUtf8();
    const QByteArray b = last.addDays(39).toString(Qt::ISODate).toUtf8();
    const QByteArray c = last.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(s, 1, a.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, b.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, a.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 4, c.constData(), -1, SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) { }
    sqlite3_finalize(s);
}

// The floor of the list of clients: every day's client read by the engine.
void bareDistinct(const QString &folder)
{
    Database db(DatabaseFile::Dados, folder);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db.engine(), "SELECT DISTINCT Cliente_Nome, Cliente_localidade FROM TbDiario", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) { }
    sqlite3_finalize(s);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const auto store = [&](int years) {
        const QString folder = QDir(base).filePath(QStringLiteral("route-%1-years").arg(years));
        bench::ensureRouteStore(folder, bench::RouteSize{200, years, 80, 14});
        return folder;
    };
    const QString ten = store(10);

    const QDate last = QDate::currentDate().addDays(-1);
    struct Range {
        const char *name;
        QDate first;
    };
    const Range ranges[] = {{"one month", last.addMonths(-1).addDays(1)},
                            {"one year", last.addYears(-1).addDays(1)},
                            {"five years", last.addYears(-5).addDays(1)}};
    // A query as the window runs it: what the query before it left is let go
    // once its result is on screen, outside the query's own time.
    const auto revenue = [&](const QDate &from) {
        QElapsedTimer t;
        t.start();
        runRevenueQuery(ten, from, last, RevenueSelection{});
        const double millis = t.nsecsElapsed() / 1e6;
        letGoOfPreviousRevenue(ten);
        return millis;
    };
    const auto medianOf = [](int runs, const std::function<double()> &run) {
        std::vector<double> millis;
        for (int i = 0; i < runs; ++i)
            millis.push_back(run());
        std::sort(millis.begin(), millis.end());
        return millis[millis.size() / 2];
    };
    for (const Range &r : ranges) {
        const double floor = bench::medianMillis(7, [&] { bareGroupBy(ten, r.first, last); });
        const double query = medianOf(7, [&] { return revenue(r.first); });
        std::printf("revenue of all clients, %-10s: median %6.1f ms, floor (bare GROUP BY) %6.1f ms, %.2f x\n", r.name,
                    query, floor, query / floor);
    }
    const double afterMonth = medianOf(5, [&] {
        revenue(ranges[0].first);
        return revenue(ranges[0].first);
    });
    const double afterFive = medianOf(5, [&] {
        revenue(ranges[2].first);
        return revenue(ranges[0].first);
    });
    std::printf("revenue of all clients, one month: median %.1f ms after one month, %.1f ms after five years\n",
                afterMonth, afterFive);

    for (int years : {1, 10, 20}) {
        const QString folder = store(years);
        const double updates = bench::medianMillis(7, [&] {
            Database dados(DatabaseFile::Dados, folder);
            update_query::updates(dados);
        });
        const double times = bench::medianMillis(7, [&] {
            Database reports(DatabaseFile::Reports, folder);
            update_report_history::readingTimes(reports);
        });
        std::printf("%2d years: list of updates %6.1f ms, list of earlier reports %6.1f ms\n", years, updates, times);
    }

    const double visits = bench::medianMillis(7, [&] { refreshPriorityVisits(ten, 30, QStringLiteral("30")); });
    std::printf("priority visits refresh, ten years: median %.1f ms\n", visits);

    for (const Range &r : {ranges[0], ranges[1]}) {
        const double floor = medianOf(7, [&] { return revenue(r.first); });
        const double statement =
            bench::medianMillis(7, [&] { runSettlement(ten, r.first, last, SettlementSelection{}); });
        std::printf("settlement of all clients, %-10s: median %6.1f ms, revenue of the same range %6.1f ms, %.2f x\n",
                    r.name, statement, floor, statement / floor);
    }
    const double clients = bench::medianMillis(7, [&] { clientsWithTakings(ten); });
    const double distinct = bench::medianMillis(7, [&] { bareDistinct(ten); });
    std::printf("clients with takings, ten years: median %.1f ms, bare SELECT DISTINCT %.1f ms\n", clients, distinct);
    return 0;
}
