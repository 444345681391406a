/*
 * Chooses how a working folder's store is copied and whether a backup may be put back into it,
 * deciding between server and files by the folder's server configuration and by which files exist.
 */
#include "store/engines/store_copy.h"

#include "store/backup.h"
#include "store/engines/files_copy.h"
#include "store/engines/server_copy.h"
#include "store/server_config.h"

#include <QDir>
#include <QFileInfo>

namespace brisvana {

std::unique_ptr<StoreCopy> openStoreCopy(const QString &folder)
{
    std::optional<ServerConfig> server;
    // A configuration that cannot be read becomes a BackupError with its user text; no
    // configuration at all means the files are copied.
    try {
        server = serverConfigOf(folder);
    } catch (const ServerConfigError &error) {
        throw BackupError(error.userText());
    }
    if (server)
        return std::make_unique<ServerCopy>(*server);
    return std::make_unique<FilesCopy>(folder);
}

QString restoreRefusal(const QString &backup, const QString &folder)
{
    // A backup holding the dump file is refused first, whatever the folder itself uses.
    if (QFileInfo::exists(QDir(backup).filePath(ServerCopy::dumpFileName())))
        return QStringLiteral("%1 is a backup of a server: put it back with pg_restore").arg(backup);
    if (QFileInfo::exists(serverConfigPath(folder)))
        return QStringLiteral("%1 keeps its data on the server that its %2 names, not in files: the "
                              "files would not be used; a server is put back with pg_restore")
            .arg(folder, serverConfigFileName());
    return {};
}

bool folderHasStore(const QString &folder)
{
    if (QFileInfo::exists(serverConfigPath(folder)))
        return true;
    for (DatabaseFile file : allDatabaseFiles()) {
        if (QFileInfo::exists(QDir(folder).filePath(databaseFileName(file))))
            return true;
    }
    return false;
}

} // namespace brisvana
