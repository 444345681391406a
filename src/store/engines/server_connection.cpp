#include "store/engines/server_connection.h"

#include "store/database_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <atomic>

namespace brisvana::server_connection {

namespace {

QString keyOf(const ServerConfig &c)
{
    return QStringList{c.host, QString::number(c.port), c.dbname, c.user, c.options}.join(QLatin1Char('\x1f'));
}

// Idle connections of this thread, by server.
thread_local QHash<QString, QStringList> idle;
// The server each connection of this thread was opened on.
thread_local QHash<QString, QString> serverOf;

} // namespace

QString take(const ServerConfig &config, const QString &fileName, const QString &folder)
{
    const QString key = keyOf(config);
    QStringList &waiting = idle[key];
    while (!waiting.isEmpty()) {
        const QString name = waiting.takeLast();
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // A connection the server ended while it waited (a restart of the
        // server, a broken network) still looks open until it is used.
        if (db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
            return name;
        serverOf.remove(name);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("brisvana-server-%1").arg(counter++);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            error = QStringLiteral("the PostgreSQL driver of Qt (libqt6sql6-psql) is not installed");
        } else {
            db.setHostName(config.host);
            if (config.port > 0)
                db.setPort(config.port);
            db.setDatabaseName(config.dbname);
            db.setUserName(config.user);
            db.setConnectOptions(config.options);
            if (!db.open())
                error = db.lastError().text();
            else {
                QSqlQuery q(db);
                // The notes of "if not exists" are nothing to tell.
                q.exec(QStringLiteral("SET client_min_messages TO warning"));
                // A row another workstation holds is waited for as long as
                // a file another program holds, then told, never forever.
                q.exec(QStringLiteral("SET lock_timeout TO '5s'"));
                // A year of daily rows is sorted in memory, not on disk;
                // a workstation holds only a few connections.
                q.exec(QStringLiteral("SET work_mem TO '32MB'"));
            }
        }
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError(DatabaseError::Kind::Unreachable, fileName, folder,
                            config.describe() + QStringLiteral(": ") + error.trimmed());
    }
    serverOf.insert(name, key);
    return name;
}

void giveBack(const QString &name) noexcept
{
    const QString key = serverOf.value(name);
    if (key.isEmpty())
        return;
    idle[key].append(name);
}

void closeIdle() noexcept
{
    for (const QStringList &names : std::as_const(idle)) {
        for (const QString &name : names) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            serverOf.remove(name);
        }
    }
    idle.clear();
}

QString workstationOf(const QString &folder)
{
    const QByteArray where = QSysInfo::machineHostName().toUtf8() + '\n' + QDir(folder).absolutePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace brisvana::server_connection
