#include "queries/trend/trend_chart.h"

#include <QCoreApplication>

namespace brisvana::trend_chart {

ChartData chart(const std::vector<trend::Month> &months, const QString &title, const QLocale &language)
{
    const auto translated = [](const char *text) {
        return QCoreApplication::translate("brisvana::Form_evolucao", text);
    };
    ChartData data;
    data.title = title;
    data.valueTitle = translated("Euros");
    ChartSeries takings{ChartSeries::Kind::Line, translated("Apuro"), {}, kTakingsColour, false};
    ChartSeries previousTakings{ChartSeries::Kind::Line, translated("Apuro do ano anterior"), {}, kTakingsColour, true};
    ChartSeries income{ChartSeries::Kind::Line, translated("Receita"), {}, kIncomeColour, false};
    ChartSeries previousIncome{ChartSeries::Kind::Line, translated("Receita do ano anterior"), {}, kIncomeColour, true};
    for (const trend::Month &m : months) {
        data.categories << trend::monthText(m.first, language);
        takings.cents << m.takings;
        previousTakings.cents << m.previousTakings;
        income.cents << m.income;
        previousIncome.cents << m.previousIncome;
    }
    data.series = {takings, previousTakings, income, previousIncome};
    return data;
}

} // namespace brisvana::trend_chart
