// The same work on the two stores, and on the server beside a bare-server
// floor: the ten-year route in its files, and the same store moved
// (brisvana-db migrate) to a PostgreSQL server of the benchmark's own
// (initdb in a temporary folder, a Unix socket, a free port). Recording the
// devices of a transfer, the query by client (one client, all devices, a
// year), the revenue between dates (a year, with the letting go the window
// does after it) and the priority visits. Each figure: the program on the
// server beside its floor there (the same statements through the driver
// alone, or a bare GROUP BY), and the program on the server beside the
// program on the files, taking turns.
//
//   bench_server [FOLDER] [--devices N] [--years Y] [--pairs N] [--port N] [--transfer N]
//   FOLDER keeps the generated files store between runs

#include "paired_runs.h"
#include "recording_floor.h"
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
#include <QTemporaryDir>

#include <cstdio>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace brisvana;

namespace {

// A TCP port no one listens on now (the server listens only on its socket,
// whose name carries the port: another server on the default port is left
// alone).
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (s >= 0)
        ::close(s);
    if (port == 0 || port == 5432)
        bench::fail(QStringLiteral("no free port"));
    return port;
}

client_query::Request yearOfTheFirstClient(const QString &folder)
{
    client_query::Request request;
    Database definicoes(DatabaseFile::Definicoes, folder);
    request.client = client_query::clientNames(definicoes).value(0);
    request.locality = client_query::localities(definicoes, request.client).value(0);
    request.allDevices = true;
    request.last = QDate::currentDate();
    request.first = request.last.addYears(-1);
    return request;
}

// The floor of the query by client: the client's days of the range summed
// per device and day, through the driver alone.
qint64 clientFloor(const QString &folder, const client_query::Request &request)
{
    Database db(DatabaseFile::Dados, folder);
    QSqlQuery q = db.prepare(QStringLiteral("SELECT sn, data, sum(Valor), max(percentagem) FROM TbDiario "
                                            "WHERE Cliente_Nome = ? AND Cliente_localidade = ? "
                                            "AND data BETWEEN ? AND ? GROUP BY sn, data"));
    db.execute(
        q, {request.client, request.locality, request.first.toString(Qt::ISODate), request.last.toString(Qt::ISODate)});
    qint64 rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// The floor of the revenue: a bare GROUP BY of the range's days, through
// the driver alone.
qint64 revenueFloor(const QString &folder, const QDate &first, const QDate &last)
{
    Database db(DatabaseFile::Dados, folder);
    QSqlQuery q = db.prepare(QStringLiteral("SELECT sn, Cliente_Nome, Cliente_localidade, sum(Valor * percentagem) "
                                            "FROM TbDiario WHERE Data_Actualizacao BETWEEN ? AND ? "
                                            "AND data BETWEEN ? AND ? GROUP BY sn, Cliente_Nome, Cliente_localidade"));
    db.execute(q, {first.toString(Qt::ISODate), last.addDays(39).toString(Qt::ISODate), first.toString(Qt::ISODate),
                   last.toString(Qt::ISODate)});
    qint64 rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

void recordDevice(Recorder &recorder, const RegistoRecolha &r, UpdateReportTotals &totals)
{
    if (recorder.record(r, bench::kBenchPages, bench::kBenchUpdate, totals).outcome
        != RecordingResult::Outcome::Recorded)
        bench::fail(QStringLiteral("device %1 was not recorded").arg(r.sn_texto()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {10});
    const QString base =
        options.folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("brisvana-bench")) : options.folder;
    const bench::RouteSize size{options.devices, options.years.back()};
    const QString generated = bench::routeFolder(base, size);
    bench::ensureRouteStore(generated, size);
    QTemporaryDir work;
    const QString files = work.filePath(QStringLiteral("files"));
    bench::copyStore(generated, files);

    // The server finds its port, and so does every connection to it, in
    // PGPORT; the folder's configuration names it too.
    const int port = options.port > 0 ? options.port : freePort();
    qputenv("PGPORT", QByteArray::number(port));
    // Every commit waits for the disk, as on the files.
    test::PgCluster &cluster = test::PgCluster::shared(true);
    if (!cluster.isRunning())
        bench::fail(QStringLiteral("no server: %1").arg(cluster.error()));
    const QString serverFolder = work.filePath(QStringLiteral("server"));
    const QString floorFolder = work.filePath(QStringLiteral("server-floor"));
    QDir().mkpath(serverFolder);
    QDir().mkpath(floorFolder);
    const QString serverName = cluster.createDatabase();
    ServerConfig config = cluster.configFor(serverName);
    config.port = port;
    writeServerConfig(serverFolder, config);
    QElapsedTimer moving;
    moving.start();
    try {
        migrateToServer(files, serverFolder);
    } catch (const MigrationError &error) {
        bench::fail(QStringLiteral("migrate: %1").arg(error.userText()));
    }
    std::printf("server on port %d; migrate of the %d-device %d-year store: %.1f s\n", port, size.devices, size.years,
                double(moving.elapsed()) / 1e3);
    std::fflush(stdout);
    // The floor's recordings go to a database of their own made from the
    // same store: a copy of the first one, or moved again.
    QString floorName = cluster.createDatabase(serverName);
    const bool copied = !floorName.isEmpty();
    if (!copied)
        floorName = cluster.createDatabase();
    ServerConfig floorConfig = cluster.configFor(floorName);
    floorConfig.port = port;
    writeServerConfig(floorFolder, floorConfig);
    if (!copied) {
        try {
            migrateToServer(files, floorFolder);
        } catch (const MigrationError &error) {
            bench::fail(QStringLiteral("migrate: %1").arg(error.userText()));
        }
    }

    // Recording, device by device in turns: the program on the server
    // beside the floor on the server, then beside the program on the files.
    const int transfer =
        options.transfer > 0 ? std::min(options.transfer, options.devices) : std::max(1, std::min(options.devices, 20));
    {
        std::vector<RegistoRecolha> devices;
        for (int round = 0; round < 2 * options.pairs; ++round) {
            for (const RegistoRecolha &r : bench::transferOfTheRoute(transfer, round))
                devices.push_back(r);
        }
        const auto first = [&](size_t i) { return i % size_t(transfer) == 0; };
        size_t onServer = 0, onFloor = 0, onFiles = 0;
        UpdateReportTotals serverTotals, filesTotals;
        QString floorStamp;
        Recorder serverRecorder(serverFolder);
        Recorder filesRecorder(files);
        const auto serverDevice = [&] {
            if (first(onServer))
                serverTotals = UpdateReportTotals();
            recordDevice(serverRecorder, devices[onServer++], serverTotals);
        };
        {
            bench::RecordingFloor floor(bench::serverFloorConnection(floorFolder));
            bench::print("server: recording one device; floor: the same statements through the driver alone",
                         bench::alternate(options.pairs * transfer, serverDevice, [&] {
                             if (first(onFloor))
                                 floorStamp.clear();
                             floor.record(devices[onFloor++], floorStamp);
                         }));
        }
        if (bench::recordedContents(serverFolder) != bench::recordedContents(floorFolder))
            bench::fail(QStringLiteral("the program and the floor left different rows on the server"));
        // The files catch up with the server's first transfers, then both go on.
        const auto filesDevice = [&] {
            if (first(onFiles))
                filesTotals = UpdateReportTotals();
            recordDevice(filesRecorder, devices[onFiles++], filesTotals);
        };
        while (onFiles < onServer)
            filesDevice();
        bench::print("server beside files: recording one device; beside it: the program on the files",
                     bench::alternate(options.pairs * transfer, serverDevice, filesDevice));
    }

    const client_query::Request request = yearOfTheFirstClient(files);
    if (clientFloor(serverFolder, request) != clientFloor(files, request))
        bench::fail(QStringLiteral("the query by client's floor finds other rows on the server"));
    bench::print("server: query by client (a year, all devices); floor: its days summed per device and day",
                 bench::alternate(
                     options.pairs, [&] { client_query::run(serverFolder, request); },
                     [&] { clientFloor(serverFolder, request); }));
    bench::print("server beside files: query by client (a year, all devices)",
                 bench::alternate(
                     options.pairs, [&] { client_query::run(serverFolder, request); },
                     [&] { client_query::run(files, request); }));

    const auto revenue = [&](const QString &folder) {
        const std::vector<RevenueRow> rows = runRevenueQuery(folder, request.first, request.last, RevenueSelection{});
        letGoOfPreviousRevenue(folder);
        return rows.size();
    };
    if (qint64(revenue(serverFolder)) != revenueFloor(serverFolder, request.first, request.last))
        bench::fail(QStringLiteral("the revenue's floor finds another number of devices on the server"));
    bench::print("server: revenue between dates (a year, with the letting go); floor: bare GROUP BY",
                 bench::alternate(
                     options.pairs, [&] { revenue(serverFolder); },
                     [&] { revenueFloor(serverFolder, request.first, request.last); }));
    bench::print("server beside files: revenue between dates (a year, with the letting go)",
                 bench::alternate(
                     options.pairs, [&] { revenue(serverFolder); }, [&] { revenue(files); }));

    bench::print("server beside files: priority visits",
                 bench::alternate(
                     options.pairs, [&] { refreshPriorityVisits(serverFolder, 30, QStringLiteral("30")); },
                     [&] { refreshPriorityVisits(files, 30, QStringLiteral("30")); }));
    std::printf("(processor times are this process's: the server's own work is not in them)\n");
    bench::printPeakOfTheRun();
    return 0;
}
