// The query by update, and the route of an update on the command line.

#include "queries/query_card.h"
#include "queries/update/route_table.h"
#include "queries/update/update_query.h"
#include "store/database.h"

#include <QCoreApplication>

#include <algorithm>

namespace brisvana {

namespace {

// An update given by number: its stamps (datasis), newest first.
QStringList updateStamps(const QString &folder, const QString &argument)
{
    bool number = false;
    const qint32 numero = argument.toInt(&number);
    Database dados(DatabaseFile::Dados, folder);
    if (number)
        return update_query::updatesNumbered(dados, numero);
    return update_query::updates(dados).contains(argument) ? QStringList{argument} : QStringList{};
}

// The route of one update, as the window shows it when it opens: the
// visits from the last stored back, then sorted by time.
CommandResult route(const ReportChoices &c)
{
    const QStringList stamps = updateStamps(c.folder, c.argument);
    if (stamps.isEmpty())
        throw ChoiceError(QStringLiteral("there is no update \"%1\"").arg(c.argument));
    if (stamps.size() > 1)
        throw ChoiceError(QStringLiteral("update %1 was read in several transfers; give one of: %2")
                              .arg(c.argument, stamps.join(QStringLiteral(", "))));
    Database dados(DatabaseFile::Dados, c.folder);
    std::vector<update_query::Visit> visits = update_query::route(dados, stamps[0]);
    std::reverse(visits.begin(), visits.end());
    route_table::sortVisits(visits, 0);
    return CommandResult{route_table::table(visits, route_table::titleOfUpdate(stamps[0])), {}};
}

} // namespace

namespace card {

QueryCard update()
{
    QueryCard card;
    card.menu = QueryMenuItem{"mnu_actualizacao", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "Por &actualização"),
                              "Por &Actualização", 3};
    card.commands.push_back(
        QueryCommand{"route",
                     "UPDATE",
                     {"the route of an update: its number, or its reading", "time as the update query lists it"},
                     {},
                     4,
                     route,
                     nullptr});
    return card;
}

} // namespace card

} // namespace brisvana
