// The settlement statement.

#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_counts.h"
#include "queries/settlement/settlement_table.h"

namespace brisvana {

namespace {

using namespace command_checks;

CommandResult run(const ReportChoices &c)
{
    requirePeriod(c);
    const bool oneClient = c.client && c.locality;
    if (c.all == oneClient || (!c.all && (c.client.has_value() != c.locality.has_value())))
        throw ChoiceError(QStringLiteral("settlement needs --all, or --client NAME and --locality TOWN"));
    SettlementSelection selection;
    selection.allClients = c.all;
    if (oneClient) {
        requireClient(c, *c.client, *c.locality);
        selection.nome = *c.client;
        selection.localidade = *c.locality;
    }
    const std::vector<SettlementStatement> statements = runSettlement(c.folder, c.from, c.to, selection);
    ResultTable table =
        settlement_table::table(statements, selection.allClients, settlement_table::title(c.from, c.to, selection));
    settlement_counts::addCountedCash(c.folder, c.from, c.to, selection, statements, table);
    return CommandResult{table, [c] { return printed(c, settlementTemplate()); }};
}

} // namespace

namespace card {

QueryCard settlement()
{
    QueryCard card;
    card.menu =
        QueryMenuItem{"mnu_acerto", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "Acer&to de Contas"), nullptr, 6};
    card.commands.push_back(
        QueryCommand{"settlement",
                     nullptr,
                     {"the settlement statement: --from, --to and --all or", "--client NAME --locality TOWN"},
                     {command_option::from, command_option::to, command_option::all, command_option::client,
                      command_option::locality},
                     6,
                     run,
                     nullptr});
    card.templates = {settlementTemplate()};
    return card;
}

} // namespace card

} // namespace brisvana
