#pragma once

#include "platform/result_table.h"
#include "store/update_report.h"

#include <QString>

#include <optional>
#include <vector>

namespace brisvana {

// The printed update report's template in the working folder.
inline QString updateReportTemplate()
{
    return QStringLiteral("actualização.rpt");
}

// The update report as its grid lays it out below the header: one row a
// device (name, locality, serial number, description, takings, share,
// income, accumulated counter, reading time, days), then either the one
// empty row the grid keeps while devices are still coming, or, once the
// update is complete, two empty rows and the totals row (takings and
// income). Takings and the accumulated counter are money, the income a
// number to 3 decimals, the share and the days whole numbers and the
// reading time a day and time; every text is the one the grid shows.
namespace update_report_table {

// The table of ROWS with TOTALS (none while the update is being read).
// TITLE names the result.
ResultTable table(const std::vector<UpdateReportRow> &rows, const std::optional<UpdateReportTotals> &totals,
                  const QString &title);

// The title of the update report of the update NUMERO, as the report
// window would name it: "Relatório da actualização: 12".
QString titleOfUpdate(const QString &numero);

// The totals of a complete update of ROWS, counted row by row as the
// transfer counts them.
UpdateReportTotals totalsOf(const std::vector<UpdateReportRow> &rows);

} // namespace update_report_table
} // namespace brisvana
