#pragma once

// The timing every benchmark shares: the program and its floor run in
// turns (A B A B...), each figure the median of the ratios of the pairs
// with the smallest of them, processor time as the program's own plus the
// kernel's for it, and the peak resident memory of each side.

#include <QList>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace brisvana::bench {

// What a piece of work took: wall time and processor time (user + kernel),
// in milliseconds, the most memory the process held meanwhile, and how far
// that went above what it held when the work began (memory an earlier run
// left to the allocator counts in the first, not in the second).
struct Usage {
    double wall = 0;
    double cpu = 0;
    double peakMegabytes = 0;
    double grownMegabytes = 0;
};

// Runs WORK once and tells what it took.
Usage measure(const std::function<void()> &work);

struct PairedFigures {
    int pairs = 0;
    Usage program; // medians of the program's runs
    Usage floor;   // and of the floor's (peaks: the highest)
    double wallRatio = 0, wallRatioMin = 0;
    double cpuRatio = 0, cpuRatioMin = 0;
};

// Runs PROGRAM and FLOOR in turns, PAIRS times each (program first), each
// giving what its run took (a run may do more than it times, such as a
// query that goes before the one timed).
PairedFigures alternateMeasured(int pairs, const std::function<Usage()> &program, const std::function<Usage()> &floor);
// The same for work that is timed whole.
PairedFigures alternate(int pairs, const std::function<void()> &program, const std::function<void()> &floor);

// One line: the program's figures, the floor's and the ratios. PER divides
// the times (a transfer's into a device's), not the ratios.
void print(const char *what, const PairedFigures &figures, double per = 1);

// Medians of RUNS runs of WORK (for work that has no floor), peak the highest.
Usage repeat(int runs, const std::function<void()> &work);
// The median wall time of RUNS runs of WORK, in milliseconds.
inline double medianMillis(int runs, const std::function<void()> &work)
{
    return repeat(runs, work).wall;
}

// The process's peak resident memory since the last reset (the whole run
// when the system cannot reset it), in megabytes.
double peakResidentMegabytes();
double residentMegabytes();
void resetPeakResident();
// The last line of every benchmark.
void printPeakOfTheRun();

// Prints WHAT to the standard error and ends the benchmark with code 1: a
// figure of work that failed is no figure.
[[noreturn]] void fail(const QString &what);

// What every benchmark takes on its command line:
//   [FOLDER] [--devices N] [--years Y[,Y...]] [--pairs N] [--port N] [--transfer N]
struct Options {
    QString folder; // where generated stores are kept between runs; empty: a temporary one
    int devices = 200;
    QList<int> years;
    int pairs = 5;
    int port = 0;     // a server's port; 0: a free one
    int transfer = 0; // the devices of a transfer; 0: the benchmark's own choice
    QStringList rest; // options of the benchmark's own
};
Options parseOptions(int argc, char *argv[], const QList<int> &defaultYears);

// A statement prepared once and run many times, by whichever engine: every
// step that fails ends the benchmark, naming the statement.
class Statement {
public:
    virtual ~Statement() = default;

    Statement &bind(int index, const QByteArray &text)
    {
        bindText(index, text);
        return *this;
    }
    Statement &bind(int index, const QString &text) { return bind(index, text.toUtf8()); }
    Statement &bind(int index, qint64 value)
    {
        bindInteger(index, value);
        return *this;
    }
    Statement &bind(int index, int value) { return bind(index, qint64(value)); }
    Statement &bind(int index, double value)
    {
        bindReal(index, value);
        return *this;
    }
    Statement &bindNull(int index)
    {
        bindNothing(index);
        return *this;
    }

    // Runs the statement (the first time) and steps to its next row: false
    // at the end.
    virtual bool next() = 0;
    // Runs to the end, checks that the statement changed CHANGES rows (any
    // number when negative), and resets it.
    virtual void run(int changes = -1) = 0;
    // Ready to run again, with new values.
    virtual void reset() = 0;

    virtual qint64 integer(int column) const = 0;
    virtual QString text(int column) const = 0;

protected:
    virtual void bindText(int index, const QByteArray &text) = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindNothing(int index) = 0;
};

// A statement of the file engine's own (SQLite), without the toolkit between.
class RawStatement final : public Statement {
public:
    RawStatement(sqlite3 *db, const char *sql);
    ~RawStatement() override;
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    bool next() override;
    void run(int changes = -1) override;
    void reset() override;
    qint64 integer(int column) const override;
    QString text(int column) const override;

protected:
    void bindText(int index, const QByteArray &text) override;
    void bindInteger(int index, qint64 value) override;
    void bindReal(int index, double value) override;
    void bindNothing(int index) override;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    QByteArray m_sql;
};

// Runs SQL (no result) on DB, ending the benchmark when it fails.
void exec(sqlite3 *db, const char *sql);

} // namespace brisvana::bench
