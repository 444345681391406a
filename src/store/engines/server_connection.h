#pragma once

#include "store/server_config.h"

#include <QSqlDatabase>
#include <QString>

namespace brisvana {

// Connections to a working folder's database server. Opening one costs a
// new server process, so a connection a handler is done with waits, idle,
// for the next handler of the same thread instead of being closed.
namespace server_connection {

// An open connection to CONFIG's database, from the idle ones or new; its
// name for QSqlDatabase::database(). Throws DatabaseError (Unreachable)
// naming FILENAME and FOLDER when the server cannot be reached.
QString take(const ServerConfig &config, const QString &fileName, const QString &folder);

// Gives back a connection take() gave, with no transaction open.
void giveBack(const QString &name) noexcept;

// Closes every idle connection of this thread (before a database is dropped).
void closeIdle() noexcept;

// The name this working folder has among the workstations of a server:
// the same for the same folder on the same machine.
QString workstationOf(const QString &folder);

} // namespace server_connection
} // namespace brisvana
