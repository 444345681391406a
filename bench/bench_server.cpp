// The same work on the two stores: the ten-year 200-device route in its
// files, and the same store moved (brisvana-db migrate) to a local
// PostgreSQL server of the benchmark's own (initdb in a temporary folder,
// a Unix socket). Recording one device of a transfer, the query by client
// (one client, all devices, a year), the revenue between dates (a year) and
// the priority visits, each beside the same on the files, with the ratio.
//
//   bench_server [FOLDER]   FOLDER keeps the generated files store between runs

#include "route_generator.h"
#include "support/pg_cluster.h"

#include "queries/client/client_query.h"
#include "queries/priority/priority_visits.h"
#include "queries/revenue/revenue_query.h"
#include "store/database.h"
#include "store/engines/migration.h"
#include "store/recording.h"
#include "store/server_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace brisvana;

namespace {

double recordingMillis(const QString &folder)
{
    const QStringList pages(6, QString(64, QLatin1Char('0')));
    UpdateReportTotals totals;
    std::vector<double> times;
    Recorder recorder(folder);
    for (const RegistoRecolha &r : bench::transferOfTheRoute()) {
        QElapsedTimer t;
        t.start();
        recorder.record(r, pages, 99999, totals);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Figures {
    double recording = 0;
    double client = 0;
    double revenue = 0;
    double visits = 0;
};

Figures measure(const QString &folder)
{
    Figures f;
    f.recording = recordingMillis(folder);
    client_query::Request request;
    {
        Database definicoes(DatabaseFile::Definicoes, folder);
        request.client = client_query::clientNames(definicoes).value(0);
        request.locality = client_query::localities(definicoes, request.client).value(0);
    }
    request.allDevices = true;
    request.last = QDate::currentDate();
    request.first = request.last.addYears(-1);
    f.client = bench::medianMillis(11, [&] { client_query::run(folder, request); });
    f.revenue = bench::medianMillis(5, [&] {
        runRevenueQuery(folder, request.first, request.last, RevenueSelection{});
        letGoOfPreviousRevenue(folder);
    });
    f.visits = bench::medianMillis(7, [&] { refreshPriorityVisits(folder, 30, QStringLiteral("30")); });
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString base =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("brisvana-bench"));
    const QString files = QDir(base).filePath(QStringLiteral("route-10-years"));
    bench::ensureRouteStore(files, bench::RouteSize{});

    // Every commit waits for the disk, as on the files.
    test::PgCluster &cluster = test::PgCluster::shared(true);
    if (!cluster.isRunning()) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(cluster.error()));
        return 1;
    }
    QTemporaryDir serverFolder;
    const QString name = cluster.createDatabase();
    writeServerConfig(serverFolder.path(), cluster.configFor(name));
    QElapsedTimer moving;
    moving.start();
    try {
        migrateToServer(files, serverFolder.path());
    } catch (const MigrationError &error) {
        std::fprintf(stderr, "migrate: %s\n", qPrintable(error.userText()));
        return 1;
    }
    std::printf("migrate of the ten-year store: %.1f s\n", double(moving.elapsed()) / 1e3);

    const Figures onFiles = measure(files);
    const Figures onServer = measure(serverFolder.path());
    std::printf("%-34s %10s %10s %7s\n", "median ms", "files", "server", "ratio");
    const auto line = [](const char *what, double a, double b) {
        std::printf("%-34s %10.2f %10.2f %7.2f\n", what, a, b, b / a);
    };
    line("recording one device", onFiles.recording, onServer.recording);
    line("query by client (a year, all)", onFiles.client, onServer.client);
    line("revenue between dates (a year)", onFiles.revenue, onServer.revenue);
    line("priority visits", onFiles.visits, onServer.visits);
    return 0;
}
