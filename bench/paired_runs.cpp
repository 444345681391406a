/*
 * Measures work in wall time, processor time and resident memory, and reduces repeated runs to
 * medians. measure() resets the kernel's peak-resident figure, samples the current resident size
 * and both clocks, runs the work and takes the differences. repeat() and alternateMeasured()
 * collect these Usage records, and medians() folds them into median times and the highest memory
 * figures. alternateMeasured() also forms a program-to-floor ratio for each pair, so each ratio
 * compares two runs taken back to back. The remaining functions parse the shared command line and
 * wrap SQLite statements so that any failing step ends the process through fail().
 */
#include "paired_runs.h"

#include <QByteArray>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <sys/resource.h>

namespace brisvana::bench {

namespace {

// Milliseconds on the monotonic clock, which changes to the system time do not move; only the
// difference of two readings means anything.
double wallNow()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The processor time of the process so far: its own and the kernel's for it.
double cpuNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User and system seconds are summed apart from the microseconds, and each sum is scaled to
    // milliseconds on its own, so no carry between the fields is needed.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Takes the vector by value, so sorting leaves the caller's order alone. An even count averages
// the two middle values: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times become medians, but both memory figures become the maximum over all runs, because the
// fields start at zero and only grow.
Usage medians(const std::vector<Usage> &runs)
{
    std::vector<double> wall, cpu;
    Usage u;
    for (const Usage &r : runs) {
        wall.push_back(r.wall);
        cpu.push_back(r.cpu);
        u.peakMegabytes = std::max(u.peakMegabytes, r.peakMegabytes);
        u.grownMegabytes = std::max(u.grownMegabytes, r.grownMegabytes);
    }
    u.wall = median(wall);
    u.cpu = median(cpu);
    return u;
}

} // namespace

namespace {

// A line of the process's status, in megabytes; negative when missing.
double statusMegabytes(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(name))
                return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    // Also reached when the file cannot be opened, as on systems without /proc.
    return -1;
}

} // namespace

double peakResidentMegabytes()
{
    const double peak = statusMegabytes("VmHWM:");
    // VmHWM is the high-water mark that resetPeakResident() lowers. Without it, ru_maxrss gives
    // the process's lifetime peak, in kilobytes on Linux.
    if (peak >= 0)
        return peak;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double residentMegabytes()
{
    // A missing VmRSS line reads as zero, so measure() then counts the whole peak as growth.
    return std::max(0.0, statusMegabytes("VmRSS:"));
}

void resetPeakResident()
{
    // "5" sets the peak back to what the process holds now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // A failure to open is ignored, and the peak then keeps its earlier value.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void printPeakOfTheRun()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("peak resident memory of the run: %.1f MB\n", double(u.ru_maxrss) / 1024.0);
}

Usage measure(const std::function<void()> &work)
{
    // The reset and the resident sample come before the clocks start, so neither is timed. The
    // peak read after the work covers only what happened since the reset.
    resetPeakResident();
    const double resident = residentMegabytes();
    const double wall = wallNow();
    const double cpu = cpuNow();
    work();
    const double peak = peakResidentMegabytes();
    // Growth is the peak above the resident size at the start, never negative. Starting at 80 MB
    // and peaking at 95 MB gives 15 MB.
    return {wallNow() - wall, cpuNow() - cpu, peak, std::max(0.0, peak - resident)};
}

PairedFigures alternateMeasured(int pairs, const std::function<Usage()> &program, const std::function<Usage()> &floor)
{
    std::vector<Usage> a, b;
    std::vector<double> wallRatios, cpuRatios;
    for (int i = 0; i < pairs; ++i) {
        a.push_back(program());
        b.push_back(floor());
        wallRatios.push_back(a.back().wall / b.back().wall);
        // A floor with no measured processor time gives a ratio of 0 instead of a division, and
        // that 0 then also becomes cpuRatioMin.
        cpuRatios.push_back(b.back().cpu > 0 ? a.back().cpu / b.back().cpu : 0);
    }
    PairedFigures f;
    f.pairs = pairs;
    f.program = medians(a);
    f.floor = medians(b);
    f.wallRatio = median(wallRatios);
    f.wallRatioMin = *std::min_element(wallRatios.begin(), wallRatios.end());
    f.cpuRatio = median(cpuRatios);
    f.cpuRatioMin = *std::min_element(cpuRatios.begin(), cpuRatios.end());
    return f;
}

PairedFigures alternate(int pairs, const std::function<void()> &program, const std::function<void()> &floor)
{
    // The lambdas capture program and floor by reference. alternateMeasured() calls them only
    // before it returns, so the references outlive every call.
    return alternateMeasured(
        pairs, [&] { return measure(program); }, [&] { return measure(floor); });
}

void print(const char *what, const PairedFigures &f, double per)
{
    // PER divides only the two sides' times. Memory figures and ratios are printed as measured.
    std::printf("%s\n  program %9.2f ms, cpu %9.2f ms, peak %6.1f MB (+%.1f MB)\n"
                "  floor   %9.2f ms, cpu %9.2f ms, peak %6.1f MB (+%.1f MB)\n"
                "  ratio   %5.2f x (min %.2f), cpu %5.2f x (min %.2f), %d pairs\n",
                what, f.program.wall / per, f.program.cpu / per, f.program.peakMegabytes, f.program.grownMegabytes,
                f.floor.wall / per, f.floor.cpu / per, f.floor.peakMegabytes, f.floor.grownMegabytes, f.wallRatio,
                f.wallRatioMin, f.cpuRatio, f.cpuRatioMin, f.pairs);
    std::fflush(stdout);
}

Usage repeat(int runs, const std::function<void()> &work)
{
    std::vector<Usage> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(measure(work));
    return medians(all);
}

void fail(const QString &what)
{
    // Flushes standard output first, so the figures already printed come before the error message.
    std::fflush(stdout);
    std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(what));
    std::exit(1);
}

Options parseOptions(int argc, char *argv[], const QList<int> &defaultYears)
{
    Options o;
    o.years = defaultYears;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        const auto number = [&](int least) {
            bool ok = false;
            // Consumes the next argument by advancing i. With no next argument, ok stays false and
            // the option fails. --pairs needs at least 5, the other numbers at least 1.
            const int n = i + 1 < argc ? QByteArray(argv[++i]).toInt(&ok) : 0;
            if (!ok || n < least)
                fail(QStringLiteral("%1 needs a number of at least %2").arg(QString::fromUtf8(arg)).arg(least));
            return n;
        };
        if (arg == "--devices") {
            o.devices = number(1);
        } else if (arg == "--pairs") {
            o.pairs = number(5);
        } else if (arg == "--transfer") {
            o.transfer = number(1);
        } else if (arg == "--port") {
            o.port = number(1);
        } else if (arg == "--years") {
            if (++i >= argc)
                fail(QStringLiteral("--years needs a list of years"));
            // A given --years list replaces the default list rather than adding to it.
            o.years.clear();
            for (const QByteArray &y : QByteArray(argv[i]).split(',')) {
                bool ok = false;
                const int n = y.toInt(&ok);
                if (!ok || n < 1)
                    fail(QStringLiteral("--years: %1 is no number of years").arg(QString::fromUtf8(y)));
                o.years << n;
            }
        } else if (arg.startsWith("--")) {
            // Other double-dash options are kept in rest for the benchmark. A value that follows
            // one is not consumed here, so it is taken as a positional argument.
            o.rest << QString::fromUtf8(arg);
        } else if (o.folder.isEmpty()) {
            o.folder = QString::fromLocal8Bit(arg);
        } else {
            fail(QStringLiteral("unexpected argument %1").arg(QString::fromLocal8Bit(arg)));
        }
    }
    return o;
}

RawStatement::RawStatement(sqlite3 *db, const char *sql)
    : m_db(db)
    , m_sql(sql)
{
    // fail() does not return, so a constructed RawStatement always holds a prepared statement.
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        fail(QStringLiteral("%1 in: %2").arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql)));
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_statement);
}

namespace {

void checkBind(sqlite3 *db, int rc, const QByteArray &sql)
{
    if (rc != SQLITE_OK)
        fail(QStringLiteral("bind: %1 in: %2").arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql)));
}

} // namespace

void RawStatement::bindText(int index, const QByteArray &text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary QByteArray made by
    // bind(QString) may be destroyed before the statement runs.
    checkBind(m_db, sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT), m_sql);
}

void RawStatement::bindInteger(int index, qint64 value)
{
    checkBind(m_db, sqlite3_bind_int64(m_statement, index, value), m_sql);
}

void RawStatement::bindReal(int index, double value)
{
    checkBind(m_db, sqlite3_bind_double(m_statement, index, value), m_sql);
}

void RawStatement::bindNothing(int index)
{
    checkBind(m_db, sqlite3_bind_null(m_statement, index), m_sql);
}

bool RawStatement::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("%1 in: %2").arg(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromUtf8(m_sql)));
    return false;
}

void RawStatement::run(int changes)
{
    while (next()) { }
    // sqlite3_changes counts the rows of the connection's latest insert, update or delete, which
    // is this statement's only when it is one of those.
    if (changes >= 0 && sqlite3_changes(m_db) != changes) {
        fail(QStringLiteral("%1 rows changed instead of %2 by: %3")
                 .arg(sqlite3_changes(m_db))
                 .arg(changes)
                 .arg(QString::fromUtf8(m_sql)));
    }
    reset();
}

void RawStatement::reset()
{
    sqlite3_reset(m_statement);
    // Clearing the bindings sets every parameter back to NULL, so each run must bind all its
    // values again.
    sqlite3_clear_bindings(m_statement);
}

qint64 RawStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString RawStatement::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // A NULL column gives a null pointer and so an empty QString. The byte count keeps text that
    // contains NUL bytes whole.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "?");
        // The message is allocated by SQLite and freed here, before fail() ends the process.
        sqlite3_free(error);
        fail(QStringLiteral("%1 in: %2").arg(text, QString::fromUtf8(sql)));
    }
}

} // namespace brisvana::bench
