#include "queries/client/client_chart.h"

#include "queries/client/client_grid.h"

#include <QCoreApplication>

namespace brisvana::client_chart {

ChartData chart(const client_query::Result &result, bool allDevices, const QString &title)
{
    ChartData data;
    data.title = title;
    data.valueTitle = QCoreApplication::translate("ClientChart", "Apuro (€)", "chart axis");
    // Three stacked series, of which each bar uses one: a bar takes the
    // colour, and the legend the name, of the takings it stands for.
    ChartSeries plain{ChartSeries::Kind::Bars,
                      QCoreApplication::translate("ClientChart", "Apuro", "chart"),
                      {},
                      kTakingsColour,
                      false};
    ChartSeries highest{ChartSeries::Kind::Bars,
                        QCoreApplication::translate("ClientChart", "Apuro Máximo"),
                        {},
                        client_grid::kHighestColour,
                        false};
    ChartSeries lowest{ChartSeries::Kind::Bars,
                       QCoreApplication::translate("ClientChart", "Apuro Mínimo"),
                       {},
                       client_grid::kLowestColour,
                       false};
    for (const client_query::Row &row : result.rows) {
        // The day (and the device) as the grid writes them.
        const QStringList texts = client_query::gridTexts(row, allDevices);
        data.categories << (allDevices ? texts[0] + QLatin1Char(' ') + texts[1] : texts[0]);
        const qint64 cents = row.hasTakings ? row.apuro : 0;
        ChartSeries &own = row.lowest ? lowest : row.highest ? highest : plain;
        for (ChartSeries *s : {&plain, &highest, &lowest})
            s->cents << (s == &own ? cents : 0);
    }
    data.series = {plain, highest, lowest};
    return data;
}

} // namespace brisvana::client_chart
