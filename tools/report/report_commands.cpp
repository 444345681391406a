#include "report_commands.h"

#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "reports/report_document.h"

namespace brisvana::report_tool {

namespace {

void requirePeriod(const ReportChoices &c)
{
    if (!c.from.isValid() || !c.to.isValid())
        throw ChoiceError(QStringLiteral("%1 needs --from and --to (YYYY-MM-DD)").arg(c.command));
    if (c.from > c.to)
        throw ChoiceError(QStringLiteral("--from must not be after --to"));
}

std::shared_ptr<const PagedDocument> printed(const ReportChoices &c, const QString &templateName)
{
    return makeReport(c.folder, templateName, c.idioma);
}

CommandResult revenue(const ReportChoices &c)
{
    requirePeriod(c);
    const int chosen = int(c.all) + int(c.client.has_value()) + int(c.locality.has_value());
    if (chosen != 1)
        throw ChoiceError(QStringLiteral("revenue needs one of --all, --client NAME, --locality TOWN"));
    RevenueSelection selection;
    if (c.client) {
        selection.kind = RevenueSelection::Kind::ClientName;
        selection.text = *c.client;
    } else if (c.locality) {
        selection.kind = RevenueSelection::Kind::Locality;
        selection.text = *c.locality;
    }
    const std::vector<RevenueRow> rows = runRevenueQuery(c.folder, c.from, c.to, selection);
    letGoOfPreviousRevenue(c.folder);
    const QString templateName = c.all ? QStringLiteral("consultadatas.rpt") : QStringLiteral("Consultadatas1.rpt");
    return CommandResult{revenue_grid::table(rows, c.all, revenue_grid::title(c.from, c.to)),
                         [c, templateName] { return printed(c, templateName); }};
}

struct Command {
    const char *name;
    CommandResult (*run)(const ReportChoices &);
};

const Command kCommands[] = {
    {"revenue", revenue},
};

} // namespace

CommandResult runCommand(const ReportChoices &choices)
{
    for (const Command &command : kCommands) {
        if (choices.command == QLatin1String(command.name))
            return command.run(choices);
    }
    throw ChoiceError(QStringLiteral("unknown command \"%1\"; see --help").arg(choices.command));
}

QStringList commandNames()
{
    QStringList names;
    for (const Command &command : kCommands)
        names << QLatin1String(command.name);
    return names;
}

} // namespace brisvana::report_tool
