#include "store/engines/store_engine.h"

#include "store/database_error.h"
#include "store/engines/files_engine.h"
#include "store/engines/server_engine.h"
#include "store/server_config.h"

namespace brisvana {

namespace {

// The server FOLDER's servidor.conf names, if any; a file that names none
// properly is a server that cannot be reached. FILE is the file a failure
// is told about.
std::optional<ServerConfig> serverOf(DatabaseFile file, const QString &folder)
{
    try {
        return serverConfigOf(folder);
    } catch (const ServerConfigError &error) {
        throw DatabaseError(DatabaseError::Kind::Unreachable, databaseFileName(file), folder, error.userText());
    }
}

} // namespace

std::unique_ptr<StoreEngine> openStoreEngine(DatabaseFile file, const QString &folder)
{
    if (const std::optional<ServerConfig> server = serverOf(file, folder))
        return std::make_unique<ServerEngine>(file, folder, *server);
    return std::make_unique<FilesEngine>(file, folder);
}

void createStore(const QString &folder, const QList<FirstRow> &rows)
{
    if (const std::optional<ServerConfig> server = serverOf(DatabaseFile::Definicoes, folder))
        ServerEngine::create(*server, folder, rows);
    else
        FilesEngine::create(folder, rows);
}

} // namespace brisvana
