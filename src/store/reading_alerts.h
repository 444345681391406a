#pragma once

#include "store/reading_checks.h"

#include <QString>

#include <optional>
#include <vector>

class QSqlDatabase;

namespace brisvana {

class Database;

// The alerts of the readings live in TbAlertas of Dados.mdb, one row per
// disagreement, beside the reading they belong to (its rowid in
// TbActualizacoes, its serial number, update and reading time).
namespace reading_alerts {

// Which stored reading the alerts belong to.
struct ReadingIdentity {
    QString sn;
    QString datasis;
    qint32 numero = 0;
    QString dataHora;
    qint64 rowid = 0; // of the reading in TbActualizacoes
};

// The reading of SN stored last in TbActualizacoes of the Dados.mdb that DB
// holds as SCHEMA, with what the checks compare of it (serial number,
// reading time, accumulated counter, tariffs, programmings counter, coin
// settings and happy hours); none for a device never read.
// Throws DatabaseError.
std::optional<CheckedReading> previousReading(Database &db, const QString &schema, const QString &sn);

// Adds ALERTS of the reading READING to TbAlertas of the Dados.mdb that DB
// holds as SCHEMA. Throws DatabaseError.
void store(Database &db, const QString &schema, const ReadingIdentity &reading,
           const std::vector<ReadingAlert> &alerts);

// Checks every reading stored in TbActualizacoes of SCHEMA on DB against the
// one of the same device stored before it, and adds what disagrees to
// TbAlertas; alerts already there are kept, not doubled. The days' takings
// come from TbDiario. Runs in the caller's transaction. Returns the number
// of alerts added, or -1 with ERROR set when a statement fails. The first
// form runs on a connection to the files without a Database (as an upgrade
// of a file does); the second on DB's engine, where SCHEMA is the name the
// file is attached as.
int checkStoredReadings(QSqlDatabase &db, const QString &schema, QString *error);
int checkStoredReadings(Database &db, const QString &schema, QString *error);

} // namespace reading_alerts
} // namespace brisvana
