// The priority visits: the devices not read for too long.

#include "queries/command_checks.h"
#include "queries/priority/priority_table.h"
#include "queries/priority/priority_visits.h"
#include "queries/query_card.h"

namespace brisvana {

namespace {

// Fails with a ChoiceError when --days is absent. The number becomes text once, used both for the
// title and for the n_dias column that refreshPriorityVisits stores. The print action captures a
// copy of the choices, so it can run after this returns.
CommandResult run(const ReportChoices &c)
{
    if (!c.days)
        throw ChoiceError(QStringLiteral("priority needs --days N"));
    const QString daysText = QString::number(*c.days);
    const std::vector<OverdueDevice> overdue = refreshPriorityVisits(c.folder, *c.days, daysText);
    return CommandResult{priority_table::table(overdue, priority_table::title(daysText)),
                         [c] { return command_checks::printed(c, priorityVisitsTemplate()); }};
}

} // namespace

namespace card {

// Menu place 4 and help place 5 order this query among the others, the lower first. The command
// takes no argument and reads only --days.
QueryCard priority()
{
    QueryCard card;
    card.menu = QueryMenuItem{"mnu_a_actualizar", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "&Visitas Prioritárias"),
                              "&Visitas Prioritárias", 4};
    card.commands.push_back(QueryCommand{"priority",
                                         nullptr,
                                         {"the devices to visit: --days N"},
                                         {CommandOption{"days", "Days without a reading that make a device due.", "N"}},
                                         5,
                                         run,
                                         nullptr});
    card.templates = {priorityVisitsTemplate()};
    return card;
}

} // namespace card

} // namespace brisvana
