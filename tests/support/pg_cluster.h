#pragma once

#include "store/server_config.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace brisvana::test {

// A PostgreSQL server of the tests' own: a cluster that initdb makes in a
// temporary folder, listening only on a Unix socket in that folder, with
// trust for local connections; stopped and removed when the test program
// ends. Run as root, the server runs as the postgres user (it refuses root).
//
// Under CTest the test programs of one run share one such cluster, which the
// run's first step starts (startForRun) and its last step stops: each
// program then makes its own databases in it and drops them when it ends.
class PgCluster {
public:
    // The one cluster of this program, started at the first call. Tests run
    // it without waiting for the disk; DURABLE (benchmarks) makes every
    // commit wait for it, as a real server does. The first call decides.
    // When BRISVANA_TEST_CLUSTERS names the folder where the CTest run that
    // started this program left its cluster (see startForRun), that one is
    // used, unless DURABLE.
    static PgCluster &shared(bool durable = false);

    // The cluster the test programs of the CTest run RUN (its process id)
    // share, noted in the folder RECORDS: it outlives this process, and
    // stops and goes away by itself once RUN is gone (stopForRun stops it
    // sooner). Check isRunning().
    static std::unique_ptr<PgCluster> startForRun(const QString &records, qint64 run);
    // Stops the cluster of RUN and removes it; false with ERROR set when it
    // fails. A run that has none is no failure.
    static bool stopForRun(const QString &records, qint64 run, QString *error);

    // A cluster of a test's own, to stop in the middle of the work (the
    // shared one serves every other test of the program). Check isRunning().
    static std::unique_ptr<PgCluster> throwaway();

    // Stops the server: MODE "fast" ends every session with a word from the
    // server, "immediate" drops them without one. False with error() set
    // when it fails.
    bool stop(const QString &mode = QStringLiteral("fast"));

    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    bool isRunning() const { return m_running; }
    // Why it is not running.
    const QString &error() const { return m_error; }

    // Where the server's database NAME is.
    ServerConfig configFor(const QString &name) const;

    // A new empty database (made from TEMPLATE when given), and its name.
    // Empty on failure, with error() set.
    QString createDatabase(const QString &templateName = {});
    // Runs one SQL statement on database NAME as the superuser; false with
    // error() set when it fails.
    bool exec(const QString &name, const QString &sql);

private:
    enum class Life {
        Program, // stopped and removed when this program ends
        Run,     // started for a CTest run, outlives this program
    };
    PgCluster(bool durable, Life life = Life::Program, qint64 watched = 0);
    // The cluster of a run in FOLDER, started by another program.
    explicit PgCluster(const QString &folder);
    // Where the cluster of RUN is noted in RECORDS.
    static QString recordOf(const QString &records, qint64 run);
    bool run(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    QString m_socket;
    bool m_asPostgres = false;
    bool m_running = false;
    // Started by another program: this one drops its databases at its end
    // and leaves the server running.
    bool m_joined = false;
    bool m_keep = false;
    QString m_error;
    int m_databases = 0;
    QStringList m_made;
};

} // namespace brisvana::test
