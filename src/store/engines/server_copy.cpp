/*
 * Runs pg_dump to write the server store's schemas, one --schema per database file, into a
 * custom-format dump in the backup folder. Failing to create that file, to start pg_dump, or to
 * get a normal exit with code zero becomes a BackupError, carrying pg_dump's output on failure.
 */
#include "store/engines/server_copy.h"

#include "store/backup.h"
#include "store/engines/dialect.h"
#include "store/private_files.h"

#include <QDir>
#include <QProcess>

namespace brisvana {

void ServerCopy::writeInto(const QString &into)
{
    // The dump is made owner-only and empty beforehand: it holds the
    // password hash and the clients' addresses and tax numbers, and pg_dump
    // keeps an existing file's permissions.
    const QString file = QDir(into).filePath(dumpFileName());
    QString error;
    if (!createOwnerOnlyFile(file, &error))
        throw BackupError(QStringLiteral("%1: %2").arg(file, error));
    // Host, port and user are passed only when set, so pg_dump otherwise uses its own defaults; a
    // port of zero or less counts as unset.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--file=") + file,
                     QStringLiteral("--dbname=") + m_config.dbname};
    if (!m_config.host.isEmpty())
        args << QStringLiteral("--host=") + m_config.host;
    if (m_config.port > 0)
        args << QStringLiteral("--port=%1").arg(m_config.port);
    if (!m_config.user.isEmpty())
        args << QStringLiteral("--username=") + m_config.user;
    for (DatabaseFile f : allDatabaseFiles())
        args << QStringLiteral("--schema=") + dialect::schemaOf(f);
    QProcess dump;
    // Merged channels make the text read after a failure include what pg_dump wrote to stderr.
    dump.setProcessChannelMode(QProcess::MergedChannels);
    dump.start(QStringLiteral("pg_dump"), args);
    if (!dump.waitForStarted())
        throw BackupError(QStringLiteral("pg_dump cannot be started (apt-get install postgresql-client)"));
    if (!dump.waitForFinished(-1) || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        throw BackupError(QStringLiteral("pg_dump of %1 failed: %2")
                              .arg(m_config.describe(), QString::fromLocal8Bit(dump.readAll()).trimmed()));
}

} // namespace brisvana
