#include "reports/update_report_history.h"

#include "store/database.h"

#include <QSqlQuery>

namespace brisvana::update_report_history {

QStringList readingTimes(Database &reports)
{
    // Kept as report rows are added, one row a reading time.
    return reports.texts(QStringLiteral("SELECT Data_hora FROM TbListaRelatorios ORDER BY linha"));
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
