// Recording the devices of a transfer, as the program does it, on stores of
// a route holding 1, 10 and 20 years of history, beside its floor: the same
// statements with the same values, prepared once and run by the engine
// alone over a copy of the same three files, one durable transaction over
// the three a device, as the program's. The two take turns device by
// device, each on its own copy of the same generated store, and the copies
// grow by the same rows; at the end they must hold the same rows. Per
// device: wall time and processor time. On the ten-year store, also the part
// of a recording that checks the reading against the device's previous one
// (look-up, checks, alerts), which must stay a small part of it.
//
//   bench_recording [FOLDER] [--devices N] [--years 1,10,20] [--pairs N] [--transfer N]
//   FOLDER keeps the generated stores between runs; a transfer reads the
//   first N devices of the route (20 unless told)

#include "paired_runs.h"
#include "recording_floor.h"
#include "route_generator.h"

#include "store/database.h"
#include "store/reading_alerts.h"
#include "store/reading_checks.h"
#include "store/recording.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace brisvana;

namespace {

void recordDevice(Recorder &recorder, const RegistoRecolha &r, UpdateReportTotals &totals)
{
    const RecordingResult result = recorder.record(r, bench::kBenchPages, bench::kBenchUpdate, totals);
    if (result.outcome != RecordingResult::Outcome::Recorded)
        bench::fail(QStringLiteral("device %1 was not recorded").arg(result.sn));
}

// The checks alone, as the recording makes them, for the devices of a
// transfer recorded once more: each in a transaction rolled back, so that
// the store stays as the recording left it. Every device disagrees with its
// previous reading, so every check stores an alert, the dearer path.
bench::Usage checkTransfer(const QString &folder, const std::vector<RegistoRecolha> &devices)
{
    Database db(DatabaseFile::Definicoes, folder);
    db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
    bench::Usage sum;
    for (RegistoRecolha r : devices) {
        r.Total_acumulado += 1;
        db.beginTransaction();
        const bench::Usage u = bench::measure([&] {
            const std::optional<CheckedReading> previous =
                reading_alerts::previousReading(db, QStringLiteral("dados"), r.sn_texto());
            if (previous) {
                reading_alerts::store(
                    db, QStringLiteral("dados"),
                    {r.sn_texto(), QStringLiteral("bench"), bench::kBenchUpdate, r.data_leitura_texto(), 1},
                    checkReading(*previous, checkedReadingOf(r)));
            }
        });
        db.rollback();
        sum.wall += u.wall;
        sum.cpu += u.cpu;
    }
    return sum;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {1, 10, 20});
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    QDir().mkpath(base);
    // A day's round of the collector: the route is read about every two
    // weeks.
    const int transfer =
        options.transfer > 0 ? std::min(options.transfer, options.devices) : std::max(1, std::min(options.devices, 20));

    for (int years : options.years) {
        const bench::RouteSize size{options.devices, years};
        const QString store = bench::routeFolder(base, size);
        bench::ensureRouteStore(store, size);
        const QString programCopy = QDir(base).filePath(QStringLiteral("recording-program"));
        const QString floorCopy = QDir(base).filePath(QStringLiteral("recording-floor"));
        bench::copyStore(store, programCopy);
        bench::copyStore(store, floorCopy);

        std::vector<std::vector<RegistoRecolha>> rounds;
        for (int round = 0; round < options.pairs; ++round)
            rounds.push_back(bench::transferOfTheRoute(transfer, round));
        // Device by device in turns, so that a slow moment of the disk falls
        // on both.
        size_t programDevice = 0, floorDevice = 0;
        UpdateReportTotals totals;
        QString datasis;
        bench::PairedFigures figures;
        {
            Recorder recorder(programCopy);
            bench::RecordingFloor floor(bench::filesFloorConnection(floorCopy));
            figures = bench::alternate(
                options.pairs * transfer,
                [&] {
                    const size_t i = programDevice++;
                    if (i % size_t(transfer) == 0)
                        totals = UpdateReportTotals();
                    recordDevice(recorder, rounds[i / size_t(transfer)][i % size_t(transfer)], totals);
                },
                [&] {
                    const size_t i = floorDevice++;
                    if (i % size_t(transfer) == 0)
                        datasis.clear();
                    floor.record(rounds[i / size_t(transfer)][i % size_t(transfer)], datasis);
                });
        }
        bench::print(qPrintable(QStringLiteral("recording one device, %1 transfers of %2 devices, %3 devices with %4 "
                                               "years of history (floor: the same statements by the engine alone)")
                                    .arg(options.pairs)
                                    .arg(transfer)
                                    .arg(options.devices)
                                    .arg(years)),
                     figures);
        const QStringList programRows = bench::recordedContents(programCopy);
        const QStringList floorRows = bench::recordedContents(floorCopy);
        if (programRows != floorRows) {
            bench::fail(QStringLiteral("the program and the floor left different rows:\n  %1\n  %2")
                            .arg(programRows.join(QStringLiteral("; ")), floorRows.join(QStringLiteral("; "))));
        }
        std::printf("  the two copies hold the same rows\n");

        if (years == 10) {
            const bench::Usage checks = checkTransfer(programCopy, rounds.back());
            std::printf(
                "  of which the checks of the reading: %.3f ms a device (%.1f %% of the recording), cpu %.3f ms\n",
                checks.wall / transfer, 100.0 * checks.wall / transfer / figures.program.wall, checks.cpu / transfer);
        }
        for (const QString &copy : {programCopy, floorCopy})
            QDir(copy).removeRecursively();
    }
    bench::printPeakOfTheRun();
    return 0;
}
