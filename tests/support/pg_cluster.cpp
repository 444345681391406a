/*
 * Starts, joins and stops PostgreSQL servers for tests by running initdb, pg_ctl and psql as child
 * processes, through runuser when this process is root. A server is either made fresh in a
 * temporary folder by the private constructor, or joined through the socket folder that
 * startForRun wrote into a record file named after the CTest run's process id, which shared()
 * reads back through the parent process id. Every server made here gets a detached shell watcher
 * that stops it once the watched process is gone. A joined cluster's destructor drops only the
 * databases createDatabase made and leaves the server running; an owned cluster's destructor stops
 * the server unless startForRun kept it.
 */
#include "support/pg_cluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <pwd.h>
#include <unistd.h>

namespace brisvana::test {

namespace {

// The newest server installed (/usr/lib/postgresql/N/bin).
QString serverBinaries()
{
    // Every folder under this one is taken as a version; only those holding an initdb count.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts numerically, newest first, so "16" comes before "9" where string order would not;
    // names that are not numbers count as 0 and come last.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : found) {
        const QString bin = versions.filePath(v + QStringLiteral("/bin"));
        // A version without initdb is passed over for the next older one.
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    // Empty means no server at all; the constructors turn this into error().
    return {};
}

} // namespace

PgCluster &PgCluster::shared(bool durable)
{
    // A function-local static is made once, so DURABLE and the environment only count at the first
    // call.
    static std::unique_ptr<PgCluster> cluster = [durable] {
        const QString records = qEnvironmentVariable("BRISVANA_TEST_CLUSTERS");
        if (!durable && !records.isEmpty()) {
            // Under CTest, the test's parent is the run.
            QFile record(recordOf(records, ::getppid()));
            // No record, an unreadable one or an empty one falls through to a cluster of this
            // program's own.
            if (record.open(QIODevice::ReadOnly)) {
                const QString folder = QString::fromUtf8(record.readAll()).trimmed();
                if (!folder.isEmpty())
                    return std::unique_ptr<PgCluster>(new PgCluster(folder));
            }
        }
        // A program-life cluster, stopped by this process's watcher or destructor.
        return std::unique_ptr<PgCluster>(new PgCluster(durable));
    }();
    return *cluster;
}

QString PgCluster::recordOf(const QString &records, qint64 run)
{
    return QDir(records).filePath(QString::number(run));
}

std::unique_ptr<PgCluster> PgCluster::startForRun(const QString &records, qint64 run)
{
    // Life::Run makes the watcher wait on RUN rather than this process, and keeps the folder past
    // this object.
    std::unique_ptr<PgCluster> cluster(new PgCluster(false, Life::Run, run));
    // A failed start comes back as it is; the caller checks isRunning().
    if (!cluster->m_running)
        return cluster;
    QFile record(recordOf(records, run));
    // The record holds the socket folder and a newline; readers trim it away.
    if (!QDir().mkpath(records) || !record.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || record.write(cluster->m_dir.path().toUtf8() + '\n') < 0 || !record.flush()) {
        cluster->m_error = QStringLiteral("cannot note the cluster in %1").arg(record.fileName());
        // No one could find an unrecorded cluster, so it is stopped now and the folder, which the
        // constructor kept, is removed with this object.
        cluster->stop(QStringLiteral("immediate"));
        cluster->m_dir.setAutoRemove(true);
        return cluster;
    }
    // Keeps the destructor from stopping the server when the caller drops this object.
    cluster->m_keep = true;
    return cluster;
}

bool PgCluster::stopForRun(const QString &records, qint64 run, QString *error)
{
    QFile record(recordOf(records, run));
    // No record means there is no cluster to stop, which is not a failure.
    if (!record.open(QIODevice::ReadOnly))
        return true;
    const QString folder = QString::fromUtf8(record.readAll()).trimmed();
    record.close();
    bool ok = true;
    if (!folder.isEmpty()) {
        // Joins through the folder constructor, which counts the server as running only if its
        // socket file is there.
        PgCluster cluster(folder);
        if (cluster.isRunning() && !cluster.stop(QStringLiteral("immediate"))) {
            *error = cluster.error();
            ok = false;
        }
        cluster.m_made.clear();
        // The folder is removed only after the server stopped, so its data never vanishes under a
        // live server.
        if (ok && !QDir(folder).removeRecursively()) {
            *error = QStringLiteral("cannot remove %1").arg(folder);
            ok = false;
        }
    }
    // The record goes even when stopping failed; both must succeed for true.
    return QFile::remove(record.fileName()) && ok;
}

PgCluster::PgCluster(const QString &folder)
{
    m_bin = serverBinaries();
    m_socket = folder;
    m_data = QDir(folder).filePath(QStringLiteral("data"));
    m_asPostgres = ::geteuid() == 0;
    m_joined = true;
    // The server was started with -k FOLDER on the default port, so this socket file exists while
    // it listens.
    m_running = !m_bin.isEmpty() && QFile::exists(QDir(folder).filePath(QStringLiteral(".s.PGSQL.5432")));
    if (!m_running)
        m_error = QStringLiteral("the cluster of this run in %1 is not running").arg(folder);
}

PgCluster::PgCluster(bool durable, Life life, qint64 watched)
{
    m_bin = serverBinaries();
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("no PostgreSQL server installed (apt-get install postgresql)");
        return;
    }
    // The temporary folder is made when the member is built; without it there is nowhere for the
    // data.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_data = m_dir.filePath(QStringLiteral("data"));
    m_socket = m_dir.path();
    m_asPostgres = ::geteuid() == 0;
    // The server refuses to run as root, so initdb and pg_ctl run as postgres and the folder must
    // belong to that user.
    if (m_asPostgres) {
        const passwd *postgres = ::getpwnam("postgres");
        if (!postgres) {
            m_error = QStringLiteral("running as root and there is no postgres user");
            return;
        }
        if (::chown(QFile::encodeName(m_socket).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            m_error = QStringLiteral("cannot give the cluster's folder to postgres");
            return;
        }
    }
    // Trust authentication for the postgres user lets every test connect over the socket without a
    // password.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}))
        return;
    // A run's cluster serves several programs at once.
    QString options = QStringLiteral("-k %1 -c listen_addresses='' -c max_connections=%2")
                          .arg(m_socket)
                          .arg(life == Life::Run ? 400 : 200);
    // Turning off disk waits speeds tests up; a crash can lose data, which a test cluster can
    // spare.
    if (!durable)
        options += QStringLiteral(" -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")}))
        return;
    m_running = true;
    // A test that crashes runs no destructor: a watcher stops the server
    // once this process is gone, so that no server outlives its test. A
    // run's cluster goes once the run is gone, the folder with it. The
    // watcher holds none of this process's output, which CTest reads to its
    // end.
    QString stop = (m_asPostgres ? QStringLiteral("runuser -u postgres -- ") : QString())
                   + QStringLiteral("'%1/pg_ctl' -D '%2' -m immediate stop").arg(m_bin, m_data);
    // A run's folder must outlive this process, so the watcher removes it after stopping the
    // server.
    if (life == Life::Run) {
        m_dir.setAutoRemove(false);
        stop += QStringLiteral("; rm -rf '%1'").arg(m_dir.path());
    }
    QProcess watcher;
    watcher.setProgram(QStringLiteral("sh"));
    // kill -0 only tests whether the process exists; the loop checks once a second.
    watcher.setArguments(
        {QStringLiteral("-c"), QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 >/dev/null 2>&1")
                                   .arg(life == Life::Run ? watched : qint64(::getpid()))
                                   .arg(stop)});
    // With no pipes tied to this process, the detached watcher neither blocks nor keeps CTest
    // waiting on this program's output.
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    watcher.startDetached();
}

std::unique_ptr<PgCluster> PgCluster::throwaway()
{
    // A program-life cluster apart from shared(), so stopping it touches no other test.
    return std::unique_ptr<PgCluster>(new PgCluster(false));
}

bool PgCluster::stop(const QString &mode)
{
    // Stopping a stopped cluster succeeds and runs nothing.
    if (!m_running)
        return true;
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-m"), mode, QStringLiteral("-w"), QStringLiteral("stop")}))
        return false;
    m_running = false;
    return true;
}

PgCluster::~PgCluster()
{
    // A joined cluster belongs to the run, so only this program's databases go.
    if (m_joined) {
        // The databases of this program go; the server stays for the others.
        if (m_running && !m_made.isEmpty()) {
            // Each -c runs as its own statement; WITH (FORCE) ends sessions still open so the drop
            // goes through.
            QStringList arguments{QStringLiteral("-h"), m_socket,
                                  QStringLiteral("-U"), QStringLiteral("postgres"),
                                  QStringLiteral("-d"), QStringLiteral("postgres"),
                                  QStringLiteral("-q")};
            for (const QString &name : std::as_const(m_made))
                arguments << QStringLiteral("-c")
                          << QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name);
            run(m_bin + QStringLiteral("/psql"), arguments);
        }
        return;
    }
    // An owned cluster is stopped immediately, and for program life the temporary folder then
    // removes itself.
    if (m_running && !m_keep)
        run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
             QStringLiteral("stop")});
}

bool PgCluster::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    // Merged channels put stderr into the text that error() reports.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asPostgres) {
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                          + arguments);
    } else {
        process.start(program, arguments);
    }
    // A timeout (60 s by default), a crash or a nonzero exit all count as failure.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

ServerConfig PgCluster::configFor(const QString &name) const
{
    ServerConfig config;
    config.host = m_socket;
    config.dbname = name;
    config.user = QStringLiteral("postgres");
    return config;
}

bool PgCluster::exec(const QString &name, const QString &sql)
{
    // One fixed connection name, added and removed on each call, so calls must not overlap.
    const QString connection = QStringLiteral("pg-cluster-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(m_socket);
        db.setDatabaseName(name);
        db.setUserName(QStringLiteral("postgres"));
        if (!db.open()) {
            m_error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                m_error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

QString PgCluster::createDatabase(const QString &templateName)
{
    if (!m_running)
        return {};
    // Names carry the process id and a counter, so programs sharing a run's cluster never clash:
    // the second database of process 4321 is t4321_2.
    const QString name = QStringLiteral("t%1_%2").arg(::getpid()).arg(++m_databases);
    const QString sql = templateName.isEmpty()
                            ? QStringLiteral("CREATE DATABASE %1").arg(name)
                            : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName);
    // CREATE DATABASE runs from the postgres maintenance database, since the new one does not
    // exist yet.
    if (!exec(QStringLiteral("postgres"), sql))
        return {};
    // Noted so that a joined cluster's destructor drops it.
    m_made << name;
    return name;
}

} // namespace brisvana::test
