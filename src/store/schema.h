#pragma once

#include "store/database_file.h"

#include <QStringList>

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
// TbPortasSerie in Definições.mdb. 7: the visit plan's table TbPlaneamento
// in Dados.mdb. 8: the collectors, the cash counted at the cafés and the
// limits of its differences, in Dados.mdb. 9: the clients' contract terms,
// TbCondicoes in Dados.mdb. 10: the marks of the readings imported from the
// earlier program's files, TbLeiturasImportadas in Dados.mdb. 11: the issued
// settlement statements, their lines and their payments, in Dados.mdb.
constexpr int kCurrentVersion = 11;

// The statements that create every table and index of FILE at the current version.
QStringList createStatements(DatabaseFile file);

// The statement that creates TABLE of FILE, named NAME (TABLE's own name
// when empty).
QString createTableStatement(DatabaseFile file, const QString &table, const QString &name = {});

// The statements, written for the files, that bring FILE, reached as SCHEMA
// ("main" or the name it is attached as), from FROMVERSION up to the current
// version, step after step. Each engine runs them in one transaction with
// the new version number, so that a file is upgraded entirely or not at all.
QStringList upgradeStatements(DatabaseFile file, const QString &schema, int fromVersion);

} // namespace schema
} // namespace brisvana
