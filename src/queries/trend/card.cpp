// The trend: takings and income month by month, beside the year before,
// as a chart.

#include "context/language.h"
#include "queries/command_checks.h"
#include "queries/query_card.h"
#include "queries/trend/trend.h"
#include "queries/trend/trend_chart.h"

namespace brisvana {

namespace {

using namespace command_checks;

ChartData run(const ReportChoices &c)
{
    // The period is checked first, before any choice of whom to chart.
    requirePeriod(c);
    trend::Selection selection;
    // Exactly three combinations are accepted: --sn alone, --client with --locality, or --locality
    // alone. Any other mix, including none, throws ChoiceError.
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
    // monthCount counts both end months, so January to December of one year is 12. The limit is
    // checked before the require call of the selected kind.
    if (trend::monthCount(c.from, c.to) > trend::kMaxMonths)
        throw ChoiceError(QStringLiteral("chart covers at most %1 months").arg(trend::kMaxMonths));
    switch (selection.kind) {
    case trend::Selection::Kind::Device: requireDevice(c, selection.sn); break;
    case trend::Selection::Kind::Client: requireClient(c, selection.nome, selection.localidade); break;
    case trend::Selection::Kind::Locality: requireLocality(c, selection.localidade); break;
    }
    // The locale of the chosen language is used both in the title and in the chart.
    const QLocale language = languages().at(size_t(c.idioma)).locale;
    const QString title = trend::title(selection, c.from, c.to, language);
    // trend::run is called with the folder of the choices, and its months are turned into chart
    // data under that title.
    return trend_chart::chart(trend::run(c.folder, selection, c.from, c.to), title, language);
}

} // namespace

namespace card {

QueryCard trend()
{
    QueryCard card;
    // The menu item is held under the main form's translation context.
    card.menu = QueryMenuItem{"mnu_evolucao", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "&Evolução"), nullptr, 7};
    // The single command "chart" is answered by run above. Its help lines and options name the
    // same choices that run accepts.
    card.commands.push_back(
        QueryCommand{"chart",
                     nullptr,
                     {"the takings and income month by month, beside the year",
                      "before, as a chart: --from, --to (at most ten years) and",
                      "--client NAME --locality TOWN, --locality TOWN or --sn SN;", "--output FILE.png or FILE.pdf"},
                     {command_option::from, command_option::to, command_option::client, command_option::locality,
                      command_option::sn},
                     8,
                     nullptr,
                     run});
    return card;
}

} // namespace card

} // namespace brisvana
