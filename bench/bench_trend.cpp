// The trend of one client over ten years, month by month with the year
// before, on a ten-year 200-device store; and a town's, for comparison.
//
//   bench_trend [FOLDER]   FOLDER keeps the generated store between runs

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
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString ten = QDir(base).filePath(QStringLiteral("route-10-years"));
    bench::ensureRouteStore(ten, bench::RouteSize{200, 10, 80, 14});

    const SettlementClient client = clientsWithTakings(ten).front();
    const QDate last = QDate::currentDate();
    const QDate first = last.addMonths(-(trend::kMaxMonths - 1));
    const trend::Selection oneClient{trend::Selection::Kind::Client, client.nome, client.localidade, {}};
    const trend::Selection town{trend::Selection::Kind::Locality, {}, client.localidade, {}};
    const double clientMs = bench::medianMillis(7, [&] { trend::run(ten, oneClient, first, last); });
    const double townMs = bench::medianMillis(3, [&] { trend::run(ten, town, first, last); });
    std::printf("trend of one client, %d months and the year before: %.1f ms\n", trend::kMaxMonths, clientMs);
    std::printf("trend of one town (%s), the same months: %.1f ms\n", qPrintable(client.localidade), townMs);
    return 0;
}
