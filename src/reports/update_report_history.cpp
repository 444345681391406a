#include "reports/update_report_history.h"

#include "store/database.h"
#include "store/money.h"

#include <QSqlQuery>

namespace brisvana::update_report_history {

QStringList readingTimes(Database &reports)
{
    // The list kept as report rows are added has a row for every change of
    // reading time. The rows of one update carry one Datasys, so a change of
    // time within an update is no new entry; a row without a Datasys starts
    // one at each change of time, as before.
    return reports.texts(
        QStringLiteral("SELECT l.Data_hora FROM TbListaRelatorios l JOIN Total t ON t.rowid = l.linha "
                       "WHERE coalesce(t.Datasys, '') = '' OR t.Datasys <> coalesce((SELECT p.Datasys FROM Total p "
                       "WHERE p.rowid < l.linha ORDER BY p.rowid DESC LIMIT 1), '') ORDER BY l.linha"));
}

namespace {

// Empties TbActualização and fills it with the rows of Total that CONDITION
// (bound to VALUES) picks, in table order, in one transaction.
int refillReport(Database &reports, const QString &condition, const QVariantList &values)
{
    static const QString columns = QStringLiteral(
        "Nome, Localidade, sn, descricao, apuro, percentagem, receita, Acumulado, Data_hora, Ndias, Datasys");
    reports.beginTransaction();
    try {
        reports.run(QStringLiteral("DELETE FROM \"TbActualização\""));
        const QSqlQuery q = reports.run(
            QStringLiteral("INSERT INTO \"TbActualização\" (%1) SELECT %1 FROM Total WHERE %2 ORDER BY rowid")
                .arg(columns, condition),
            values);
        const int rows = q.numRowsAffected();
        reports.commit();
        return rows;
    } catch (...) {
        reports.rollback();
        throw;
    }
}

} // namespace

int rebuildReport(Database &reports, const QString &time)
{
    // The rows of that time, and with them the rest of their updates.
    return refillReport(reports,
                        QStringLiteral("coalesce(Data_hora, '') = ? OR Datasys IN (SELECT Datasys FROM Total "
                                       "WHERE coalesce(Data_hora, '') = ? AND coalesce(Datasys, '') <> '')"),
                        {time, time});
}

int rebuildUpdateReport(Database &reports, const std::vector<DeviceReading> &readings)
{
    if (readings.empty())
        return refillReport(reports, QStringLiteral("0"), {});
    QStringList pairs;
    QVariantList values;
    for (const DeviceReading &r : readings) {
        pairs << QStringLiteral("(?, ?)");
        values << r.sn << r.time;
    }
    return refillReport(reports, QStringLiteral("(sn, Data_hora) IN (VALUES %1)").arg(pairs.join(QLatin1Char(','))),
                        values);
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
        // The income is kept in euros rounded to 3 decimals; the recording
        // made it from the takings and the share, and so does this, so that
        // the totals add up as the update report's window added them.
        row.receita = receita(row.apuro, row.percentagem);
        row.acumulado = qint32(centsOfAmountText(q.value(7).toString()).value_or(0));
        row.dataHora = q.value(8).toString();
        row.ndias = q.value(9).toInt();
        rows.push_back(row);
    }
    return rows;
}

} // namespace brisvana::update_report_history
