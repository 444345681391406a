#pragma once

#include "queries/chart/chart_data.h"
#include "queries/client/client_query.h"

namespace brisvana {

// The query by client as a bar chart: a bar a row of the grid (a day, or a
// day and a device in all-devices mode), as high as the row's takings, the
// highest in the grid's green and the lowest in its red (a row that is both
// is red). A row without takings keeps its place on the axis, empty.
namespace client_chart {

// The colour of the other bars, &H00BBGGRR&.
constexpr quint32 kTakingsColour = 0x00B48246; // steel blue

ChartData chart(const client_query::Result &result, bool allDevices, const QString &title);

} // namespace client_chart
} // namespace brisvana
