/*
 * Turns the choices of one command-line run into a report. runCommand finds the command's handler
 * by name in kCommands. Each handler checks the period and which of --all, --client, --locality
 * and --sn were given, then checks that any named client, town or device is known to the folder's
 * databases. It then runs the query and returns a table, with a callback that builds the printed
 * document from a template for the commands that have one. runChart follows the same checks for
 * the trend chart, and commandNames lists the command table.
 */
#include "report_commands.h"

#include "context/language.h"
#include "queries/alerts/alert_list.h"
#include "queries/alerts/alert_table.h"
#include "queries/client/client_grid.h"
#include "queries/client/client_query.h"
#include "queries/priority/priority_table.h"
#include "queries/priority/priority_visits.h"
#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_table.h"
#include "queries/trend/trend.h"
#include "queries/trend/trend_chart.h"
#include "queries/update/route_table.h"
#include "queries/update/update_query.h"
#include "reports/report_document.h"
#include "reports/update_report_history.h"
#include "reports/update_report_table.h"
#include "store/database.h"
#include "store/device_register.h"

#include <QCoreApplication>

#include <algorithm>

namespace brisvana::report_tool {

namespace {

// Both dates are required and equal dates are allowed, so --from 2024-01-01 --to 2024-01-01 is a
// one-day period.
void requirePeriod(const ReportChoices &c)
{
    if (!c.from.isValid() || !c.to.isValid())
        throw ChoiceError(QStringLiteral("%1 needs --from and --to (YYYY-MM-DD)").arg(c.command));
    if (c.from > c.to)
        throw ChoiceError(QStringLiteral("--from must not be after --to"));
}

// Whether CONDITION holds for a device of the register or for a stored day
// of takings: a client, town or device the folder knows, also one that has
// since left the register. The two tables name their columns alike.
bool known(const ReportChoices &c, const QString &condition, const QVariantList &values)
{
    {
        // The register is searched first, in its own scope, so that Database object is destroyed
        // before the takings file is opened; a match there skips the second query.
        Database definicoes(DatabaseFile::Definicoes, c.folder);
        // CONDITION is pasted into the SQL text, so callers pass only fixed column tests from this
        // file, while the user's names go in VALUES as bound parameters.
        if (definicoes.run(QStringLiteral("SELECT 1 FROM Tbdef WHERE %1 LIMIT 1").arg(condition), values).next())
            return true;
    }
    Database dados(DatabaseFile::Dados, c.folder);
    // TbDiario keeps clients, towns and devices that have since left the register.
    return dados.run(QStringLiteral("SELECT 1 FROM TbDiario WHERE %1 LIMIT 1").arg(condition), values).next();
}

void requireClientName(const ReportChoices &c, const QString &nome)
{
    if (!known(c, QStringLiteral("Cliente_Nome = ?"), {nome}))
        throw UnknownChoice(QStringLiteral("there is no client \"%1\"").arg(nome));
}

void requireClient(const ReportChoices &c, const QString &nome, const QString &localidade)
{
    // The name is checked alone first, so an unknown name gets "there is no client" rather than
    // the message about the town.
    requireClientName(c, nome);
    if (!known(c, QStringLiteral("Cliente_Nome = ? AND Cliente_localidade = ?"), {nome, localidade}))
        throw UnknownChoice(QStringLiteral("the client \"%1\" is not in \"%2\"").arg(nome, localidade));
}

void requireLocality(const ReportChoices &c, const QString &localidade)
{
    if (!known(c, QStringLiteral("Cliente_localidade = ?"), {localidade}))
        throw UnknownChoice(QStringLiteral("there is no town \"%1\"").arg(localidade));
}

void requireDevice(const ReportChoices &c, const QString &sn)
{
    if (!known(c, QStringLiteral("sn = ?"), {sn}))
        throw UnknownChoice(QStringLiteral("there is no device %1").arg(sn));
}

std::shared_ptr<const PagedDocument> printed(const ReportChoices &c, const QString &templateName)
{
    return makeReport(c.folder, templateName, c.idioma);
}

CommandResult revenue(const ReportChoices &c)
{
    requirePeriod(c);
    // Exactly one selector is needed: --all with --client counts 2 and fails, and no selector
    // counts 0 and fails.
    const int chosen = int(c.all) + int(c.client.has_value()) + int(c.locality.has_value());
    if (chosen != 1)
        throw ChoiceError(QStringLiteral("revenue needs one of --all, --client NAME, --locality TOWN"));
    // With --all, neither branch below runs and the selection keeps its default kind.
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
    letGoOfPreviousRevenue(c.folder);
    const QString templateName = c.all ? QStringLiteral("consultadatas.rpt") : QStringLiteral("Consultadatas1.rpt");
    // The callback copies the choices and the template name, so it can still be called after this
    // function has returned.
    return CommandResult{revenue_grid::table(rows, c.all, revenue_grid::title(c.from, c.to)),
                         [c, templateName] { return printed(c, templateName); }};
}

// An update given by number: its stamps (datasis), newest first.
QStringList updateStamps(const QString &folder, const QString &argument)
{
    // A number selects every stamp of that update. Any other text is taken as a stamp and kept
    // only if it is among the stored updates, so an unknown text gives an empty list.
    bool number = false;
    const qint32 numero = argument.toInt(&number);
    Database dados(DatabaseFile::Dados, folder);
    if (number)
        return update_query::updatesNumbered(dados, numero);
    return update_query::updates(dados).contains(argument) ? QStringList{argument} : QStringList{};
}

// The update report of an update number: every row the transfers of that
// update recorded, put in the update report's table as the earlier reports
// are, with the totals of a complete update.
CommandResult update(const ReportChoices &c)
{
    // Only the check uses this parse; the number is parsed again when the readings are fetched.
    bool number = false;
    c.argument.toInt(&number);
    if (!number)
        throw ChoiceError(QStringLiteral("update needs an update number"));
    std::vector<update_report_history::DeviceReading> readings;
    {
        // This Dados connection lives only in this block and is gone before the Reports file is
        // opened below.
        Database dados(DatabaseFile::Dados, c.folder);
        for (const auto &[sn, time] : update_query::readingsNumbered(dados, c.argument.toInt()))
            readings.push_back({sn, time});
    }
    // An update number with no readings is reported as a bad choice, exit code 2, not as an
    // unknown name.
    if (readings.empty())
        throw ChoiceError(QStringLiteral("there is no update number %1").arg(c.argument));
    Database reports(DatabaseFile::Reports, c.folder);
    // The rebuild writes the update's rows into the Reports database and reportRows reads them
    // back, so the rebuild must come first.
    update_report_history::rebuildUpdateReport(reports, readings);
    const std::vector<UpdateReportRow> rows = update_report_history::reportRows(reports);
    const QString title = update_report_table::titleOfUpdate(c.argument);
    return CommandResult{update_report_table::table(rows, update_report_table::totalsOf(rows), title),
                         [c] { return printed(c, QStringLiteral("actualização.rpt")); }};
}

// The route of one update, as the window shows it when it opens: the
// visits from the last stored back, then sorted by time.
CommandResult route(const ReportChoices &c)
{
    const QStringList stamps = updateStamps(c.folder, c.argument);
    if (stamps.isEmpty())
        throw ChoiceError(QStringLiteral("there is no update \"%1\"").arg(c.argument));
    // Only a numeric argument can give several stamps, since a stamp given as text matches at most
    // itself.
    if (stamps.size() > 1)
        throw ChoiceError(QStringLiteral("update %1 was read in several transfers; give one of: %2")
                              .arg(c.argument, stamps.join(QStringLiteral(", "))));
    Database dados(DatabaseFile::Dados, c.folder);
    std::vector<update_query::Visit> visits = update_query::route(dados, stamps[0]);
    std::reverse(visits.begin(), visits.end());
    route_table::sortVisits(visits, 0);
    // Route has no printed version, so the print callback is left empty.
    return CommandResult{route_table::table(visits, route_table::titleOfUpdate(stamps[0])), {}};
}

CommandResult client(const ReportChoices &c)
{
    requirePeriod(c);
    if (!client_query::periodCovered(c.from, c.to))
        throw ChoiceError(QStringLiteral("client covers at most ten years: --to must come before %1")
                              .arg(c.from.addYears(client_query::kMaxYears).toString(Qt::ISODate)));
    // Exactly one of --sn and --all: both given or neither given are refused.
    if (c.all == c.sn.has_value())
        throw ChoiceError(QStringLiteral("client needs one of --sn SN and --all"));
    // --sn with neither --client nor --locality means the client is taken from the register. Any
    // other mix needs both --client and --locality, so --all always needs them.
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
    // With --sn the device must have been at this client. requireDevice runs first so a device
    // unknown everywhere gets "there is no device"; one known elsewhere falls through to the
    // message below.
    if (c.sn
        && !known(c, QStringLiteral("sn = ? AND Cliente_Nome = ? AND Cliente_localidade = ?"),
                  {*c.sn, request.client, request.locality})) {
        requireDevice(c, *c.sn);
        throw UnknownChoice(QStringLiteral("the device %1 is not at the client \"%2\" in \"%3\"")
                                .arg(*c.sn, request.client, request.locality));
    }
    request.sn = c.sn.value_or(QString());
    request.allDevices = c.all;
    // Without --type both kinds are selected; --type A keeps only pool timers and --type B only
    // machines.
    request.poolTimers = !c.type || *c.type == QLatin1String("A");
    request.machines = !c.type || *c.type == QLatin1String("B");
    request.first = c.from;
    request.last = c.to;
    const client_query::Result result = client_query::run(c.folder, request);
    return CommandResult{client_grid::table(result, request.allDevices, client_grid::title(request)), {}};
}

CommandResult priority(const ReportChoices &c)
{
    // Only presence is checked here; the number goes on as given.
    if (!c.days)
        throw ChoiceError(QStringLiteral("priority needs --days N"));
    // The same text is handed both to the refresh and to the title.
    const QString daysText = QString::number(*c.days);
    const std::vector<OverdueDevice> overdue = refreshPriorityVisits(c.folder, *c.days, daysText);
    return CommandResult{priority_table::table(overdue, priority_table::title(daysText)),
                         [c] { return printed(c, QStringLiteral("disp_a_actualizar.rpt")); }};
}

CommandResult settlement(const ReportChoices &c)
{
    requirePeriod(c);
    const bool oneClient = c.client && c.locality;
    // For example, --client X alone gives oneClient false and all false, so the first test is true
    // and the run is refused. --all alone passes both tests.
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
    return CommandResult{
        settlement_table::table(statements, selection.allClients, settlement_table::title(c.from, c.to, selection)),
        [c] { return printed(c, QStringLiteral("acerto.rpt")); }};
}

CommandResult alerts(const ReportChoices &c)
{
    requirePeriod(c);
    AlertSelection selection;
    // Three forms are accepted: client and town, device alone, or neither. With neither, the
    // selection keeps its default kind and covers everything.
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
    Database dados(DatabaseFile::Dados, c.folder);
    return CommandResult{alert_table::table(alert_list::alerts(dados, c.from, c.to, selection),
                                            alert_table::title(c.from, c.to, selection)),
                         {}};
}

} // namespace

ChartData runChart(const ReportChoices &c)
{
    // Like the commands, the chart checks the period first, then the selector. Unlike them, it
    // returns chart data instead of a CommandResult and is not in kCommands.
    requirePeriod(c);
    trend::Selection selection;
    if (c.sn && !c.client && !c.locality) {
        selection.kind = trend::Selection::Kind::Device;
        selection.sn = *c.sn;
    } else if (c.client && c.locality && !c.sn) {
        selection.kind = trend::Selection::Kind::Client;
        selection.nome = *c.client;
        selection.localidade = *c.locality;
    } else if (c.locality && !c.client && !c.sn) {
        selection.kind = trend::Selection::Kind::Locality;
        selection.localidade = *c.locality;
    } else {
        throw ChoiceError(QStringLiteral("chart needs --client NAME --locality TOWN, --locality TOWN or --sn SN"));
    }
    // The month limit is checked before the names, so a too-long period is a bad choice (exit code
    // 2) even when the names are unknown.
    if (trend::monthCount(c.from, c.to) > trend::kMaxMonths)
        throw ChoiceError(QStringLiteral("chart covers at most %1 months").arg(trend::kMaxMonths));
    switch (selection.kind) {
    case trend::Selection::Kind::Device: requireDevice(c, selection.sn); break;
    case trend::Selection::Kind::Client: requireClient(c, selection.nome, selection.localidade); break;
    case trend::Selection::Kind::Locality: requireLocality(c, selection.localidade); break;
    }
    // idioma indexes the language list, and the same locale formats the title and the chart.
    const QLocale language = languages().at(size_t(c.idioma)).locale;
    const QString title = trend::title(selection, c.from, c.to, language);
    return trend_chart::chart(trend::run(c.folder, selection, c.from, c.to), title, language);
}

namespace {

// One entry of the command table: the name typed on the command line and the handler that builds
// its result.
struct Command {
    const char *name;
    CommandResult (*run)(const ReportChoices &);
};

// This order is the order commandNames reports; "chart" is not listed, since it goes through
// runChart.
const Command kCommands[] = {
    {"update", update},     {"client", client},         {"revenue", revenue}, {"route", route},
    {"priority", priority}, {"settlement", settlement}, {"alerts", alerts},
};

} // namespace

CommandResult runCommand(const ReportChoices &choices)
{
    // Names are compared exactly and case-sensitively, so "Update" matches nothing and falls
    // through to the error below.
    for (const Command &command : kCommands) {
        if (choices.command == QLatin1String(command.name))
            return command.run(choices);
    }
    throw ChoiceError(QStringLiteral("unknown command \"%1\"; see --help").arg(choices.command));
}

QStringList commandNames()
{
    // Built from kCommands, so a new entry in the table shows up here without other changes.
    QStringList names;
    for (const Command &command : kCommands)
        names << QLatin1String(command.name);
    return names;
}

} // namespace brisvana::report_tool
