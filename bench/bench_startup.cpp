// The program's start-up, from the start of its process to the main window
// on screen, against its floor: a bare Qt window started the same way.
// Each start-up is a process of its own (bench_startup_program and
// bench_startup_floor, which link only what they start with), run in turns
// with the floor's, with an empty store and with a twenty-year 200-device
// store (--devices, --years choose another). A terminal on a
// pseudo-terminal answers the presence check at once. Each run reports its
// wall time, processor time and peak memory until its window was on
// screen, and the shared libraries it had loaded by then.
//
//   bench_startup [FOLDER] [--devices N] [--years Y] [--pairs N]

#include "paired_runs.h"
#include "route_generator.h"

#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brisvana;

namespace {

// One start-up of PROGRAM with ARGUMENTS: what it took, and the shared
// libraries it had loaded, into LIBRARIES.
bench::Usage startUp(const QString &program, const QStringList &arguments, std::vector<int> &libraries)
{
    QProcess one;
    one.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    one.start(program, arguments);
    one.waitForFinished(60000);
    const QList<QByteArray> figures = one.readAllStandardOutput().trimmed().split(' ');
    if (one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0 || figures.size() != 4)
        bench::fail(QStringLiteral("a start-up of %1 failed: %2")
                        .arg(program, QString::fromLocal8Bit(one.readAllStandardError().trimmed())));
    libraries.push_back(figures.value(3).toInt());
    bench::Usage usage;
    usage.wall = figures.value(0).toDouble();
    usage.cpu = figures.value(1).toDouble();
    usage.peakMegabytes = figures.value(2).toDouble();
    usage.grownMegabytes = usage.peakMegabytes;
    return usage;
}

int medianOf(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {20});
    const QString beside = QCoreApplication::applicationDirPath();
    const QString program = QDir(beside).filePath(QStringLiteral("bench_startup_program"));
    const QString floor = QDir(beside).filePath(QStringLiteral("bench_startup_floor"));
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    const QString empty = QDir(base).filePath(QStringLiteral("empty"));
    if (!QFile::exists(QDir(empty).filePath(databaseFileName(DatabaseFile::Dados)))) {
        QDir().mkpath(empty);
        createDatabaseFiles(empty);
    }
    const bench::RouteSize size{options.devices, options.years.back()};
    const QString history = bench::routeFolder(base, size);
    bench::ensureRouteStore(history, size);

    const QByteArray historyName = QStringLiteral("%1 devices, %2 years").arg(size.devices).arg(size.years).toUtf8();
    for (const auto &[name, folder] : {std::pair{"empty store", empty}, std::pair{historyName.constData(), history}}) {
        std::vector<int> programLibraries;
        std::vector<int> floorLibraries;
        const bench::PairedFigures figures = bench::alternateMeasured(
            options.pairs, [&] { return startUp(program, {folder}, programLibraries); },
            [&] { return startUp(floor, {}, floorLibraries); });
        const QByteArray what = QStringLiteral("start-up to the main window, %1 (peaks: the whole process's)")
                                    .arg(QString::fromUtf8(name))
                                    .toUtf8();
        bench::print(what.constData(), figures);
        std::printf("  shared libraries loaded: program %d, floor %d\n", medianOf(programLibraries),
                    medianOf(floorLibraries));
    }
    bench::printPeakOfTheRun();
    return 0;
}
