#pragma once

#include "base/failure.h"

#include <QString>
#include <QStringList>

namespace brisvana {

using MigrationError = TextFailure<FailureKind::MigrationFailed>;

// Copies the three database files of working folder FROM into the server
// database of working folder TO (its servidor.conf), in one transaction:
// every table with its rows in their order and their row numbers, so that
// what refers to a reading or a report row by its number still does. The
// files are read from a consistent copy, so they stay untouched. Neither
// folder may be in use by a program (FolderLock): what it recorded in FROM
// meanwhile would stay behind. TO's schemas are made when missing; they must
// hold nothing yet but the one settings row, which FROM's replaces.
// Afterwards the count of rows and the sum of every number column of every
// table are compared between the two; each line of the result names a
// table and what was compared. Throws MigrationError, with nothing written
// on the server, when anything fails or differs.
QStringList migrateToServer(const QString &from, const QString &to);

} // namespace brisvana
