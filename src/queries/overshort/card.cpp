// Over and short: the cash counted at the cafés against their devices'
// takings.

#include "context/language.h"
#include "queries/command_checks.h"
#include "queries/overshort/over_short.h"
#include "queries/overshort/overshort_table.h"
#include "queries/query_card.h"
#include "store/cash_counts.h"
#include "store/database.h"

namespace brisvana {

namespace {

using namespace command_checks;

// run reads this through c.option; a name found neither in TbColectores nor among the update
// assignments in TbColectorActualizacao is refused.
const CommandOption kCollector{"collector", "One collector, by name (all by default).", "NAME"};

// Checks the choices, builds the selection, computes and orders the rows, and replaces
// TbSobrasFaltas with them. It returns the table and a callback that prints the report template.
CommandResult run(const ReportChoices &c)
{
    requirePeriod(c);
    // Client and locality must come together or not at all, and the sn and all choices are
    // refused.
    if (c.client.has_value() != c.locality.has_value() || c.sn || c.all)
        throw ChoiceError(QStringLiteral("overshort takes --client NAME with --locality TOWN, or neither"));
    OverShortSelection selection;
    selection.first = c.from;
    selection.last = c.to;
    if (c.client) {
        requireClient(c, *c.client, *c.locality);
        selection.nome = *c.client;
        selection.localidade = *c.locality;
    }
    Database dados(DatabaseFile::Dados, c.folder);
    if (const std::optional<QString> collector = c.option(QStringLiteral("collector"))) {
        // A name that appears only in update assignments is also accepted.
        const bool registered =
            dados.value(QStringLiteral("SELECT 1 FROM TbColectores WHERE Nome = ?"), {*collector}).isValid()
            || dados.value(QStringLiteral("SELECT 1 FROM TbColectorActualizacao WHERE Colector = ?"), {*collector})
                   .isValid();
        if (!registered)
            throw UnknownChoice(QStringLiteral("no collector named \"%1\"").arg(*collector));
        selection.collector = *collector;
    }
    // Rows are ordered by collector before anything else, because both the stored ordem column and
    // the table's subtotals follow this order.
    const std::vector<OverShortRow> rows = overshort_table::ordered(over_short::rows(dados, selection));
    // The decimal mark comes from the chosen language's CSV settings and is used for both the
    // stored percentages and the table.
    const QChar mark = languages().at(size_t(c.idioma)).csv.decimalMark;
    overshort_table::store(dados, rows, selection, mark);
    // The print callback captures the choices by value, so it still works after run returns.
    return CommandResult{overshort_table::table(rows, overshort_table::title(selection), mark),
                         [c] { return printed(c, overshort_table::reportTemplate()); }};
}

} // namespace

namespace card {

QueryCard overshort()
{
    QueryCard card;
    card.menu =
        QueryMenuItem{"mnu_sobras_faltas", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "&Sobras e Faltas"), nullptr, 10};
    card.commands.push_back(QueryCommand{
        "overshort",
        nullptr,
        {"the cash counted at the cafés against their takings: --from,",
         "--to, --collector NAME and --client NAME --locality TOWN"},
        {command_option::from, command_option::to, kCollector, command_option::client, command_option::locality},
        10,
        run,
        nullptr});
    card.templates = {overshort_table::reportTemplate()};
    return card;
}

} // namespace card

} // namespace brisvana
