// How long the program takes to tell a database file that another program
// holds, for each file and each kind of hold: the time from asking for the
// file to the failure that names it. The wait runs on the window's thread,
// so it is as long as the window stays frozen.
//
//   bench_locked_file

#include "paired_runs.h"

#include "store/database.h"
#include "store/database_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace brisvana;

namespace {

// Another connection holding PATH: a write (BEGIN IMMEDIATE) or an
// exclusive hold, which keeps even readers out.
class Holder {
public:
    Holder(const QString &path, const char *begin)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Holder()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;
    bool held() const { return m_held; }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    createDatabaseFiles(dir.path());
    std::printf("%-16s %-10s %10s  %s\n", "file", "held", "told after", "named");
    for (DatabaseFile file : allDatabaseFiles()) {
        for (const char *begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
            const Holder holder(QDir(dir.path()).filePath(databaseFileName(file)), begin);
            if (!holder.held())
                return 1;
            QElapsedTimer timer;
            timer.start();
            QString named = QStringLiteral("(not told)");
            try {
                // What the start-up does before the window comes up.
                checkDatabaseFiles(dir.path());
            } catch (const DatabaseError &error) {
                named = error.subject();
            }
            std::printf("%-16s %-10s %7lld ms  %s\n", qPrintable(databaseFileName(file)),
                        begin[6] == 'I' ? "write" : "exclusive", timer.elapsed(), qPrintable(named));
        }
    }
    bench::printPeakOfTheRun();
    return 0;
}
