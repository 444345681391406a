#pragma once

#include "store/database_file.h"
#include "store/dialect.h"

#include <QStringList>

class QSqlDatabase;

namespace brisvana {

// The schema of the three files lives here and nowhere else. Each file stores
// its version in SQLite's user_version and our mark in application_id.
namespace schema {

constexpr int kApplicationId = 0x42525356; // "BRSV"
// 1: the tables of the three files. 2: TbRelatorioEmCurso in Reports.mdb.
// 3: the lists of updates (Dados.mdb) and of earlier reports (Reports.mdb).
// 4: the settlement statement's table TbAcertoContas in Dados.mdb.
// 5: the alerts of the readings, TbAlertas in Dados.mdb, with the readings
// already stored checked once. 6: the devices given to the ports by name,
// TbPortasSerie in Definições.mdb.
constexpr int kCurrentVersion = 6;

// The statements that create every table and index of FILE at the current version.
QStringList createStatements(DatabaseFile file);

// On a server: the statements that create FILE's tables, indexes and
// triggers in the schema first on the search path, with the table that
// holds the version and our mark (brisvana_versao).
QStringList createServerStatements(DatabaseFile file);

// The statement that creates TABLE of FILE, named NAME (TABLE's own name
// when empty).
QString createTableStatement(DatabaseFile file, const QString &table, const QString &name = {});

// Brings FILE, open on DB as SCHEMA ("main" or the name it is attached as),
// from FROMVERSION up to the current version, step by step, in one
// transaction. Returns false with ERROR set when a step fails; the file then
// stays as it was.
bool upgrade(QSqlDatabase &db, DatabaseFile file, const QString &schema, int fromVersion, QString *error,
             StoreKind kind = StoreKind::Files);

} // namespace schema
} // namespace brisvana
