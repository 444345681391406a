// The revenue between dates.

#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"

namespace brisvana {

namespace {

using namespace command_checks;

CommandResult run(const ReportChoices &c)
{
    requirePeriod(c);
    // Exactly one of the three selections must be given: for example, --all together with --client
    // counts 2, and no selection counts 0, and both are refused as a bad choice.
    const int chosen = int(c.all) + int(c.client.has_value()) + int(c.locality.has_value());
    if (chosen != 1)
        throw ChoiceError(QStringLiteral("revenue needs one of --all, --client NAME, --locality TOWN"));
    RevenueSelection selection;
    if (c.client) {
        requireClientName(c, *c.client);
        selection.kind = RevenueSelection::Kind::ClientName;
        selection.text = *c.client;
    } else if (c.locality) {
        requireLocality(c, *c.locality);
        selection.kind = RevenueSelection::Kind::Locality;
        selection.text = *c.locality;
    }
    const std::vector<RevenueRow> rows = runRevenueQuery(c.folder, c.from, c.to, selection);
    // This runs only after the new rows are read, so the previous result is let go once the new
    // one exists.
    letGoOfPreviousRevenue(c.folder);
    const QString templateName = revenueTemplate(c.all);
    // The printed pages come from a lambda that holds copies of the choices and the template name,
    // so the report is made only when that lambda is called.
    return CommandResult{revenue_grid::table(rows, c.all, revenue_grid::title(c.from, c.to)),
                         [c, templateName] { return printed(c, templateName); }};
}

} // namespace

namespace card {

QueryCard revenue()
{
    QueryCard card;
    card.menu = QueryMenuItem{"mnu_datas", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "Por &datas"), "Por &Datas", 2};
    card.commands.push_back(
        QueryCommand{"revenue",
                     nullptr,
                     {"the revenue between dates: --from, --to and one of", "--all, --client NAME, --locality TOWN"},
                     {command_option::from, command_option::to, command_option::all, command_option::client,
                      command_option::locality},
                     3,
                     run,
                     nullptr});
    // Both templates are listed, because which one a run uses depends on --all.
    card.templates = {revenueTemplate(true), revenueTemplate(false)};
    return card;
}

} // namespace card

} // namespace brisvana
