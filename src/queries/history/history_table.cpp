/*
 * Builds the table of an earlier update report. chosenReport rebuilds the stored report rows for
 * the chosen time, reads them back, and passes them with their totals to the update report's grid;
 * noReport passes no rows and no totals.
 */
#include "queries/history/history_table.h"

#include "reports/update_report_history.h"
#include "reports/update_report_table.h"

#include <QCoreApplication>

namespace brisvana::history_table {

QString title(const QString &time)
{
    const QString report = QCoreApplication::translate("HistoryTable", "Relatório de Actualização");
    // An empty time gives the bare heading, with no colon.
    return time.isEmpty() ? report : report + QStringLiteral(": ") + time;
}

ResultTable chosenReport(Database &reports, const QString &time)
{
    update_report_history::rebuildReport(reports, time);
    const std::vector<UpdateReportRow> rows = update_report_history::reportRows(reports);
    return update_report_table::table(rows, update_report_table::totalsOf(rows), title(time));
}

ResultTable noReport()
{
    return update_report_table::table({}, std::nullopt, title(QString()));
}

} // namespace brisvana::history_table
