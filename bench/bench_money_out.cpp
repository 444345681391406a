// The money out of the store, each beside the revenue query of the same
// range on a ten-year 200-device store:
//  - the revenue of all clients for one year exported to a spreadsheet:
//    the export alone, and the query with its export;
//  - the same result exported to CSV.
//
//   bench_money_out [FOLDER] [--devices N]   FOLDER keeps the generated store between runs

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "reports/table_export.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace brisvana;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {10});
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    const bench::RouteSize size{options.devices, options.years.back()};
    const QString ten = bench::routeFolder(base, size);
    bench::ensureRouteStore(ten, size);
    QTemporaryDir out;

    const QDate last = QDate::currentDate().addDays(-1);
    const QDate first = last.addYears(-1).addDays(1);
    const auto revenueTable = [&] {
        const std::vector<RevenueRow> rows = runRevenueQuery(ten, first, last, RevenueSelection{});
        letGoOfPreviousRevenue(ten);
        return revenue_grid::table(rows, true, revenue_grid::title(first, last));
    };

    const double query = bench::medianMillis(7, [&] { revenueTable(); });
    const ResultTable table = revenueTable();
    const double xlsx = bench::medianMillis(7, [&] { exportTable(table, out.filePath(QStringLiteral("r.xlsx")), 0); });
    const double csv = bench::medianMillis(7, [&] { exportTable(table, out.filePath(QStringLiteral("r.csv")), 0); });
    const double both =
        bench::medianMillis(7, [&] { exportTable(revenueTable(), out.filePath(QStringLiteral("q.xlsx")), 0); });
    std::printf("revenue of all clients, one year (%lld grid rows): query %.1f ms\n",
                static_cast<long long>(table.rows.size()), query);
    std::printf(
        "  XLSX export alone %.1f ms, CSV export alone %.1f ms, query and XLSX export %.1f ms (%.2f x the query)\n",
        xlsx, csv, both, both / query);
    bench::printPeakOfTheRun();
    return 0;
}
