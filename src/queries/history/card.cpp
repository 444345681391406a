// The update reports: the report history window, and the update report of
// an update number on the command line.

#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "queries/update/update_query.h"
#include "reports/update_report_history.h"
#include "reports/update_report_table.h"
#include "store/database.h"

#include <QCoreApplication>

namespace brisvana {

namespace {

// Every row the transfers of that update recorded, put in the update
// report's table as the earlier reports are, with the totals of a complete
// update.
CommandResult updateReport(const ReportChoices &c)
{
    bool number = false;
    c.argument.toInt(&number);
    if (!number)
        throw ChoiceError(QStringLiteral("update needs an update number"));
    std::vector<update_report_history::DeviceReading> readings;
    {
        Database dados(DatabaseFile::Dados, c.folder);
        for (const auto &[sn, time] : update_query::readingsNumbered(dados, c.argument.toInt()))
            readings.push_back({sn, time});
    }
    if (readings.empty())
        throw ChoiceError(QStringLiteral("there is no update number %1").arg(c.argument));
    Database reports(DatabaseFile::Reports, c.folder);
    update_report_history::rebuildUpdateReport(reports, readings);
    const std::vector<UpdateReportRow> rows = update_report_history::reportRows(reports);
    const QString title = update_report_table::titleOfUpdate(c.argument);
    return CommandResult{update_report_table::table(rows, update_report_table::totalsOf(rows), title),
                         [c] { return command_checks::printed(c, updateReportTemplate()); }};
}

} // namespace

namespace card {

QueryCard history()
{
    QueryCard card;
    card.menu =
        QueryMenuItem{"mnu_relatorios", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "&Relatórios"), "&Relatórios", 5};
    card.commands.push_back(
        QueryCommand{"update", "N", {"the update report of update number N"}, {}, 1, updateReport, nullptr});
    card.templates = {updateReportTemplate()};
    return card;
}

} // namespace card

} // namespace brisvana
