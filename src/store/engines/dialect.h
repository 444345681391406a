#pragma once

#include "store/database_file.h"

#include <QString>
#include <QStringList>

namespace brisvana {

// The one place where the SQL of the server differs from that of the files.
// Statements are written once, for the files; the server runs them as
// serverSql() turns them: identifiers in lower case (as the server folds
// unquoted ones), the tables a workstation keeps to itself in that
// workstation's schemas. Table definitions get what the files have without
// saying: an insertion-ordered "rowid".
namespace dialect {

// The schema that holds FILE's tables on the server: definicoes, dados, reports.
QString schemaOf(DatabaseFile file);

// The tables of FILE that windows fill and reports read: on the server each
// workstation has its own, so that two operators never see each other's
// results. Lower-case names.
QStringList workstationTables(DatabaseFile file);

// The schema of WORKSTATION's own tables of FILE.
QString workstationSchema(const QString &workstation, DatabaseFile file);

// A statement of the files as the server runs it, for WORKSTATION.
QString serverSql(const QString &sql, const QString &workstation);

// A statement that defines a table, an index or a trigger of the files, as
// the server's statements (a trigger needs its function first).
QStringList serverDefinition(const QString &sql);

// What the server has besides the files' tables: the uniqueness of a
// reading, which two workstations recording the same key at once must not
// break.
QStringList serverOnlyDefinitions(DatabaseFile file);

// Takes a lock named by its one value until the transaction ends.
QString holdUntilCommit();

// The tables of FILE a workstation has on the server only, made in its own
// schema OWN: the update number it took for the update it is reading, and
// the serial port chosen on it.
QStringList workstationOnlyDefinitions(DatabaseFile file, const QString &own);

} // namespace dialect
} // namespace brisvana
