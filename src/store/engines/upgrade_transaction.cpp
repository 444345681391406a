/*
 * Opens a transaction with the caller's BEGIN text, runs each step in order and commits; the first
 * failing step or a failed COMMIT is rolled back and its text returned, so an empty result means
 * every step was applied.
 */
#include "store/engines/upgrade_transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace brisvana {

QString runUpgradeTransaction(QSqlDatabase &db, const QString &begin, const QList<UpgradeStep> &steps)
{
    QSqlQuery q(db);
    if (!q.exec(begin))
        return q.lastError().text();
    const auto undone = [&q](const QString &error) {
        q.exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    const auto failedStatement = [&q](const QString &sql) {
        return q.lastError().text() + (sql.isEmpty() ? QString() : QStringLiteral(" in: ") + sql);
    };
    for (const UpgradeStep &step : steps) {
        if (step.work) {
            const QString error = step.work();
            if (!error.isEmpty())
                return undone(error);
        } else if (!q.exec(step.sql)) {
            return undone(failedStatement(step.sql));
        }
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return undone(failedStatement(QString()));
    return {};
}

} // namespace brisvana
