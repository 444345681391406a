#pragma once

#include "store/database_file.h"

#include <QStringList>

class QSqlDatabase;

namespace brisvana {

// The schema of the three files lives here and nowhere else. Each file stores
// its version in SQLite's user_version and our mark in application_id.
namespace schema {

constexpr int kApplicationId = 0x42525356; // "BRSV"
constexpr int kCurrentVersion = 1;

// The statements that create every table and index of FILE at the current version.
QStringList createStatements(DatabaseFile file);

// Brings a file of an older version up to the current one, step by step.
// Returns false with ERROR set when a step fails.
bool upgrade(QSqlDatabase &db, int fromVersion, QString *error);

} // namespace schema
} // namespace brisvana
