#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace brisvana {

// One step of an upgrade: SQL to run, or work of its own that gives back
// the text of what failed (empty when it was done).
struct UpgradeStep {
    QString sql;
    std::function<QString()> work;
};

// Runs STEPS on DB in one transaction opened by BEGIN: all of them, then
// COMMIT, or nothing. Returns the text of what failed (a failed statement
// named after " in: "), the transaction undone; empty when all was done.
QString runUpgradeTransaction(QSqlDatabase &db, const QString &begin, const QList<UpgradeStep> &steps);

} // namespace brisvana
