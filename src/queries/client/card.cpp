// The query by client.

#include "queries/client/client_grid.h"
#include "queries/client/client_query.h"
#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "store/database.h"
#include "store/device_register.h"

namespace brisvana {

namespace {

using namespace command_checks;

// Checks the command-line choices in order, each failure a ChoiceError or UnknownChoice with its
// own message. It then builds a client_query::Request and returns the grid table of its result,
// with the same title the window would use.
CommandResult run(const ReportChoices &c)
{
    requirePeriod(c);
    // A --from on day D accepts any --to up to the day before D ten years on; the message names
    // that ten-years-on day, the first one refused.
    if (!client_query::periodCovered(c.from, c.to))
        throw ChoiceError(QStringLiteral("client covers at most ten years: --to must come before %1")
                              .arg(c.from.addYears(client_query::kMaxYears).toString(Qt::ISODate)));
    // Exactly one of --sn and --all must be given: both, or neither, fails.
    if (c.all == c.sn.has_value())
        throw ChoiceError(QStringLiteral("client needs one of --sn SN and --all"));
    // --sn given without --client and --locality looks the client up in the register; any other
    // mix needs both names.
    const bool deviceAlone = c.sn && !c.client && !c.locality;
    if (!deviceAlone && (!c.client || !c.locality))
        throw ChoiceError(QStringLiteral("client needs --client NAME and --locality TOWN, or --sn SN alone"));
    if (c.type && !c.all)
        throw ChoiceError(QStringLiteral("--type goes with --all"));
    if (c.type && *c.type != QLatin1String("A") && *c.type != QLatin1String("B"))
        throw ChoiceError(QStringLiteral("--type must be A (pool timers) or B (machines)"));
    client_query::Request request;
    if (deviceAlone) {
        // The device at the client the register places it with, as the
        // window finds it under that client.
        std::optional<ClientPlace> place;
        {
            Database definicoes(DatabaseFile::Definicoes, c.folder);
            // The block ends this Database's lifetime before the query opens its own.
            place = device_register::firstClientOf(definicoes, *c.sn);
        }
        if (!place)
            throw UnknownChoice(QStringLiteral("there is no device %1 in the register").arg(*c.sn));
        request.client = place->nome;
        request.locality = place->localidade;
    } else {
        requireClient(c, *c.client, *c.locality);
        request.client = *c.client;
        request.locality = *c.locality;
    }
    // When the device is not known together with this client and locality, requireDevice is
    // checked first; if it passes, the mismatch is thrown.
    if (c.sn
        && !known(c, QStringLiteral("sn = ? AND Cliente_Nome = ? AND Cliente_localidade = ?"),
                  {*c.sn, request.client, request.locality})) {
        requireDevice(c, *c.sn);
        throw UnknownChoice(QStringLiteral("the device %1 is not at the client \"%2\" in \"%3\"")
                                .arg(*c.sn, request.client, request.locality));
    }
    request.sn = c.sn.value_or(QString());
    request.allDevices = c.all;
    // With no --type both kinds are listed; A lists only pool timers, and B only machines.
    request.poolTimers = !c.type || *c.type == QLatin1String("A");
    request.machines = !c.type || *c.type == QLatin1String("B");
    request.first = c.from;
    request.last = c.to;
    const client_query::Result result = client_query::run(c.folder, request);
    return CommandResult{client_grid::table(result, request.allDevices, client_grid::title(request)), {}};
}

} // namespace

namespace card {

// Ties the menu entry mun_cliente to the single command "client", whose help lines and options are
// listed here and whose checks and query run does.
QueryCard client()
{
    QueryCard card;
    card.menu =
        QueryMenuItem{"mun_cliente", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "Por &cliente"), "Por &Cliente", 1};
    card.commands.push_back(QueryCommand{
        "client",
        nullptr,
        {"the query by client: --client NAME --locality TOWN with",
         "--sn SN or --all [--type A|B], or --sn SN alone (the", "device at its client in the register); --from, --to",
         "(at most ten years)"},
        {command_option::client, command_option::locality, command_option::sn, command_option::all,
         CommandOption{"type", "The devices' type: A or B.", "A|B"}, command_option::from, command_option::to},
        2,
        run,
        nullptr});
    return card;
}

} // namespace card

} // namespace brisvana
