#include "reports/update_report_history.h"

#include "store/database.h"
#include "store/money.h"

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

std::vector<UpdateReportRow> reportRows(Database &reports)
{
    QSqlQuery q = reports.run(QStringLiteral("SELECT Nome, Localidade, sn, descricao, apuro, percentagem, receita, "
                                             "Acumulado, Data_hora, Ndias FROM \"TbActualização\" ORDER BY rowid"));
    std::vector<UpdateReportRow> rows;
    while (q.next()) {
        UpdateReportRow row;
        row.nome = q.value(0).toString();
        row.localidade = q.value(1).toString();
        row.sn = q.value(2).toString();
        row.descricao = q.value(3).toString();
        row.apuro = centsOfAmountText(q.value(4).toString()).value_or(0);
        row.percentagem = q.value(5).toInt();
        // Kept in euros rounded to 3 decimals, which single precision holds
        // again as the same 3 decimals.
        row.receita = float(q.value(6).toDouble() * 100.0);
        row.acumulado = qint32(centsOfAmountText(q.value(7).toString()).value_or(0));
        row.dataHora = q.value(8).toString();
        row.ndias = q.value(9).toInt();
        rows.push_back(row);
    }
    return rows;
}

} // namespace brisvana::update_report_history
