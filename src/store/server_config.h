#pragma once

#include "base/failure.h"

#include <QDir>
#include <QString>

#include <optional>

namespace brisvana {

// The name of the file that, in a working folder, stands for the three
// database files: its one line says which PostgreSQL database holds them.
inline QString serverConfigFileName()
{
    return QStringLiteral("servidor.conf");
}

// FOLDER's servidor.conf, whether it has one or not.
inline QString serverConfigPath(const QString &folder)
{
    return QDir(folder).filePath(serverConfigFileName());
}

// Where the shared store is: the words of a libpq connection string. The
// password never comes from the file: libpq takes it from ~/.pgpass or
// PGPASSWORD.
struct ServerConfig {
    QString host; // a name, an address, or a Unix socket folder
    int port = 0; // 0: the server's default
    QString dbname;
    QString user;
    // Other libpq words (sslmode=require...), as key=value words.
    QString options;

    // A short text naming the database for messages: "dbname on host".
    QString describe() const;
};

using ServerConfigError = TextFailure<FailureKind::ServerConfigInvalid>;

// Reads one line of key=value words. Throws ServerConfigError for a word
// without "=", an unknown or repeated key, a port that is no number, a
// password (it does not belong in a file others may read), or no dbname.
ServerConfig parseServerConfig(const QString &line);

// The server FOLDER's servidor.conf names, when it has one. Throws
// ServerConfigError when the file cannot be read or says something wrong.
std::optional<ServerConfig> serverConfigOf(const QString &folder);

// Writes servidor.conf into FOLDER (creating the folder), from CONFIG.
void writeServerConfig(const QString &folder, const ServerConfig &config);

} // namespace brisvana
