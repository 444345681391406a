// The settlement statement.

#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_counts.h"
#include "queries/settlement/settlement_table.h"
#include "queries/settlement/statement_issue.h"
#include "store/database.h"

namespace brisvana {

namespace {

using namespace command_checks;

// "N" is the option's argument; the second-page option has none and is a flag.
const CommandOption kIssued{"issued", "For settlement: issued statement N as it was issued.", "N"};
const CommandOption kSecondPage{"second-page",
                                "For settlement: the second page of each client (counters, daily takings, counted "
                                "cash).",
                                nullptr};

// The issued statement the option --issued names, shown and printed as issued.
CommandResult runIssued(const ReportChoices &c, const QString &number)
{
    // A kept statement is shown as it was issued, so any period, client, locality, --all or
    // --second-page given with it is refused.
    if (c.from.isValid() || c.to.isValid() || c.all || c.client || c.locality || c.option(kSecondPage.name))
        throw ChoiceError(QStringLiteral("settlement --issued N takes no other choice"));
    bool ok = false;
    // A number that does not parse, such as "12a", or one that is zero or negative, is refused
    // before the database is opened.
    const qint32 numero = number.toInt(&ok);
    if (!ok || numero <= 0)
        throw ChoiceError(QStringLiteral("--issued needs a statement number, not \"%1\"").arg(number));
    Database dados(DatabaseFile::Dados, c.folder);
    // Checked before loading, so an unknown number throws UnknownChoice.
    if (!dados.value(QStringLiteral("SELECT 1 FROM TbAcertosEmitidos WHERE numero = ?"), {numero}).isValid())
        throw UnknownChoice(QStringLiteral("no issued statement number %1").arg(numero));
    const statement_issue::Issued kept = statement_issue::load(dados, numero);
    // The print action holds copies of the choices and the kept statement; when run it opens its
    // own database and restores the kept statement's printed tables before printing, so the print
    // shows the issued statement, not the last one run.
    return CommandResult{statement_issue::issuedTable(kept), [c, kept] {
                             Database restored(DatabaseFile::Dados, c.folder);
                             statement_issue::restorePrinted(restored, kept.statement);
                             return printed(c, settlementTemplate());
                         }};
}

CommandResult run(const ReportChoices &c)
{
    // --issued is handled before any other check; runIssued checks the other choices itself.
    if (const std::optional<QString> number = c.option(kIssued.name))
        return runIssued(c, *number);
    requirePeriod(c);
    const bool oneClient = c.client && c.locality;
    // Throws when --all comes together with both a client and a locality, when neither --all nor
    // both are given, or when, without --all, only one of the two is given.
    if (c.all == oneClient || (!c.all && (c.client.has_value() != c.locality.has_value())))
        throw ChoiceError(QStringLiteral("settlement needs --all, or --client NAME and --locality TOWN"));
    SettlementSelection selection;
    selection.allClients = c.all;
    if (oneClient) {
        requireClient(c, *c.client, *c.locality);
        selection.nome = *c.client;
        selection.localidade = *c.locality;
    }
    // The second pages come as their own tables, with nothing to print.
    if (c.option(kSecondPage.name))
        return CommandResult{statement_issue::checkTables(c.folder, c.from, c.to, selection), {}};
    const std::vector<SettlementStatement> statements = runSettlement(c.folder, c.from, c.to, selection);
    ResultTable table =
        settlement_table::table(statements, selection.allClients, settlement_table::title(c.from, c.to, selection));
    // The counted cash is added to the table that settlement_table built, from the same
    // statements.
    settlement_counts::addCountedCash(c.folder, c.from, c.to, selection, statements, table);
    return CommandResult{table, [c] { return printed(c, settlementTemplate()); }};
}

// The statements issued to one client.
CommandResult runStatements(const ReportChoices &c)
{
    // Only a client and its locality: no period and no --all.
    if (!c.client || !c.locality || c.all || c.from.isValid() || c.to.isValid())
        throw ChoiceError(QStringLiteral("statements needs --client NAME and --locality TOWN"));
    requireClient(c, *c.client, *c.locality);
    Database dados(DatabaseFile::Dados, c.folder);
    return CommandResult{statement_issue::listTable(dados, *c.client, *c.locality), {}};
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
                     {"the settlement statement: --from, --to and --all or", "--client NAME --locality TOWN",
                      "(--second-page: the second pages); --issued N: issued", "statement N as it was issued"},
                     {command_option::from, command_option::to, command_option::all, command_option::client,
                      command_option::locality, kIssued, kSecondPage},
                     6,
                     run,
                     nullptr});
    card.commands.push_back(QueryCommand{"statements",
                                         nullptr,
                                         {"the settlement statements issued to a client, with their",
                                          "periods and balances: --client NAME --locality TOWN"},
                                         {command_option::client, command_option::locality},
                                         6,
                                         runStatements,
                                         nullptr});
    // The settlement template is the card's only template.
    card.templates = {settlementTemplate()};
    return card;
}

} // namespace card

} // namespace brisvana
