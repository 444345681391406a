// The visit plan: the devices worth a visit on a day, from their forecast.

#include "queries/command_checks.h"
#include "queries/plan/plan_table.h"
#include "queries/plan/visit_plan.h"
#include "queries/query_card.h"

namespace brisvana {

namespace {

// Runs the plan command. --day is required and checked by dayOf. --minimum, when given, must parse
// with minimumOfText, and a town given with --locality must pass requireLocality. Each failure
// throws ChoiceError with a message, before any plan is run.
CommandResult run(const ReportChoices &c)
{
    const std::optional<QString> day = c.option(QStringLiteral("day"));
    if (!day)
        throw ChoiceError(QStringLiteral("plan needs --day DAY"));
    PlanChoice choice;
    choice.day = command_checks::dayOf(QStringLiteral("day"), *day);
    if (const std::optional<QString> text = c.option(QStringLiteral("minimum"))) {
        const std::optional<qint64> minimum = minimumOfText(*text);
        if (!minimum)
            throw ChoiceError(QStringLiteral("--minimum must be an amount in euros, such as 12,50"));
        choice.minimumIncome = *minimum;
    }
    if (c.locality) {
        command_checks::requireLocality(c, *c.locality);
        choice.locality = *c.locality;
    }
    // runVisitPlan is given the working folder, not an open database.
    const std::vector<PlanLocality> plan = runVisitPlan(c.folder, choice);
    // The print lambda holds its own copy of the choices, so printing can run after run has
    // returned.
    return CommandResult{plan_table::table(plan, plan_table::title(choice)),
                         [c] { return command_checks::printed(c, visitPlanTemplate()); }};
}

} // namespace

namespace card {

QueryCard plan()
{
    QueryCard card;
    card.menu =
        QueryMenuItem{"mnu_planeamento", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "&Planeamento"), nullptr, 9};
    card.commands.push_back(
        QueryCommand{"plan",
                     nullptr,
                     {"the visit plan of a day: --day DAY, optionally --minimum", "EUROS and --locality TOWN"},
                     {CommandOption{"day", "The day of the visits, YYYY-MM-DD.", "DAY"},
                      CommandOption{"minimum", "The least expected income worth a visit, in euros.", "EUROS"},
                      command_option::locality},
                     9,
                     run,
                     nullptr});
    // The command prints with this one template, so the card lists it.
    card.templates = {visitPlanTemplate()};
    return card;
}

} // namespace card

} // namespace brisvana
