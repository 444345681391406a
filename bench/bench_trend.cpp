// The trend of one client over ten years, month by month with the year
// before, on a ten-year 200-device store; and a town's, for comparison.
//
//   bench_trend [FOLDER] [--devices N]   FOLDER keeps the generated store between runs

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/settlement/settlement.h"
#include "queries/trend/trend.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace brisvana;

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
    const bench::Usage clientRun = bench::repeat(7, [&] { trend::run(ten, oneClient, first, last); });
    const bench::Usage townRun = bench::repeat(3, [&] { trend::run(ten, town, first, last); });
    std::printf("trend of one client, %d months and the year before: %.1f ms (cpu %.1f ms, peak %.1f MB)\n",
                trend::kMaxMonths, clientRun.wall, clientRun.cpu, clientRun.peakMegabytes);
    std::printf("trend of one town (%s), the same months: %.1f ms (cpu %.1f ms, peak %.1f MB)\n",
                qPrintable(client.localidade), townRun.wall, townRun.cpu, townRun.peakMegabytes);
    bench::printPeakOfTheRun();
    return 0;
}
