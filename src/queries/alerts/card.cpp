// The alerts: readings that disagree with the one before.

#include "queries/alerts/alert_list.h"
#include "queries/alerts/alert_table.h"
#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "store/database.h"

namespace brisvana {

namespace {

using namespace command_checks;

// Checks the command-line choices, builds a selection from them and runs the alerts query on the
// Dados database. It returns the resulting table and leaves the second part of the result empty.
CommandResult run(const ReportChoices &c)
{
    // Every selection needs the period, whether it is for a client, a device or neither.
    requirePeriod(c);
    AlertSelection selection;
    // Client and locality must come together and without a serial number, while a serial number
    // alone picks a device. Any other mix of the three is refused, and none of them lists every
    // alert of the period.
    if (c.client && c.locality && !c.sn) {
        requireClient(c, *c.client, *c.locality);
        selection.kind = AlertSelection::Kind::Client;
        selection.nome = *c.client;
        selection.localidade = *c.locality;
    } else if (c.sn && !c.client && !c.locality) {
        requireDevice(c, *c.sn);
        selection.kind = AlertSelection::Kind::Device;
        selection.sn = *c.sn;
    } else if (c.client || c.locality || c.sn) {
        throw ChoiceError(QStringLiteral("alerts needs --client NAME and --locality TOWN, or --sn SN, or neither"));
    }
    // The database is opened only after the choices have passed their checks.
    Database dados(DatabaseFile::Dados, c.folder);
    return CommandResult{alert_table::table(alert_list::alerts(dados, c.from, c.to, selection),
                                            alert_table::title(c.from, c.to, selection)),
                         {}};
}

} // namespace

namespace card {

QueryCard alerts()
{
    QueryCard card;
    card.menu = QueryMenuItem{"mnu_alertas", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "A&lertas"), nullptr, 8};
    // The help text is given as two lines, and the options listed are the ones run reads.
    card.commands.push_back(QueryCommand{"alerts",
                                         nullptr,
                                         {"the readings that disagree with the one before: --from,",
                                          "--to and --client NAME --locality TOWN, --sn SN or neither"},
                                         {command_option::from, command_option::to, command_option::client,
                                          command_option::locality, command_option::sn},
                                         7,
                                         run,
                                         nullptr});
    return card;
}

} // namespace card

} // namespace brisvana
