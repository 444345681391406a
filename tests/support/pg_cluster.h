#pragma once

#include "store/server_config.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brisvana::test {

// A PostgreSQL server of the tests' own: a cluster that initdb makes in a
// temporary folder, listening only on a Unix socket in that folder, with
// trust for local connections; stopped and removed when the test program
// ends. Run as root, the server runs as the postgres user (it refuses root).
class PgCluster {
public:
    // The one cluster of this program, started at the first call. Tests run
    // it without waiting for the disk; DURABLE (benchmarks) makes every
    // commit wait for it, as a real server does. The first call decides.
    static PgCluster &shared(bool durable = false);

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
    explicit PgCluster(bool durable);
    bool run(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    QString m_socket;
    bool m_asPostgres = false;
    bool m_running = false;
    QString m_error;
    int m_databases = 0;
};

} // namespace brisvana::test
