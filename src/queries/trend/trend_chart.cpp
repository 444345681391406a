/*
 * Turns the months of a trend into chart data: one category label per month and four line series
 * in cents, the takings and the income each followed by the same months a year before. Labels come
 * from trend::monthText in the run's language, and series names go through the TrendChart
 * translation context.
 */
#include "queries/trend/trend_chart.h"

#include <QCoreApplication>

namespace brisvana::trend_chart {

ChartData chart(const std::vector<trend::Month> &months, const QString &title, const QLocale &language)
{
    ChartData data;
    data.title = title;
    data.valueTitle = QCoreApplication::translate("TrendChart", "Euros");
    // Each series starts with no values, and the loop fills them. Only the two year-before series
    // have their last flag set.
    ChartSeries takings{
        ChartSeries::Kind::Line, QCoreApplication::translate("TrendChart", "Apuro"), {}, kTakingsColour, false};
    ChartSeries previousTakings{ChartSeries::Kind::Line,
                                QCoreApplication::translate("TrendChart", "Apuro do ano anterior"),
                                {},
                                kPreviousTakingsColour,
                                true};
    ChartSeries income{
        ChartSeries::Kind::Line, QCoreApplication::translate("TrendChart", "Receita"), {}, kIncomeColour, false};
    ChartSeries previousIncome{ChartSeries::Kind::Line,
                               QCoreApplication::translate("TrendChart", "Receita do ano anterior"),
                               {},
                               kPreviousIncomeColour,
                               true};
    // Each month appends one label and one value to every series, so all five lists keep the same
    // length. With no months the chart has no categories and four empty series.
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
