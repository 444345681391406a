#include "reports/update_report_history.h"

#include "store/database.h"

#include <QSqlQuery>

namespace brisvana::update_report_history {

QStringList readingTimes(Database &reports)
{
    QStringList times;
    QString last;
    QSqlQuery q = reports.run(QStringLiteral("SELECT coalesce(Data_hora, '') FROM Total ORDER BY rowid"));
    while (q.next()) {
        const QString time = q.value(0).toString();
        if (time != last) {
            times << time;
            last = time;
        }
    }
    return times;
}

int rebuildReport(Database &reports, const QString &time)
{
    static const QString columns = QStringLiteral(
        "Nome, Localidade, sn, descricao, apuro, percentagem, receita, Acumulado, Data_hora, Ndias, Datasys");
    reports.beginTransaction();
    try {
        reports.run(QStringLiteral("DELETE FROM \"TbActualização\""));
        const QSqlQuery q = reports.run(QStringLiteral("INSERT INTO \"TbActualização\" (%1) SELECT %1 FROM Total "
                                                       "WHERE coalesce(Data_hora, '') = ? ORDER BY rowid")
                                            .arg(columns),
                                        {time});
        const int rows = q.numRowsAffected();
        reports.commit();
        return rows;
    } catch (...) {
        reports.rollback();
        throw;
    }
}

} // namespace brisvana::update_report_history
