#pragma once

#include "platform/result_table.h"
#include "queries/chart/chart_data.h"
#include "report_choices.h"
#include "reports/table_export.h"

namespace brisvana::report_tool {

// What a command gives: the result as its window shows it and, for a
// window that prints it, its printed pages.
struct CommandResult {
    ResultTable table;
    PrintedPages printed;
};

// The result of CHOICES.command, computed by the windows' own code. Throws
// ChoiceError for choices that do not make one, DatabaseError and
// ReportError.
CommandResult runCommand(const ReportChoices &choices);

// The chart of CHOICES ("chart"): the trend of a client, a town or a
// device. Throws ChoiceError, DatabaseError.
ChartData runChart(const ReportChoices &choices);

// The names of the commands, as --help lists them.
QStringList commandNames();

} // namespace brisvana::report_tool
