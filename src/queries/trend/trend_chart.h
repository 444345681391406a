#pragma once

#include "queries/chart/chart_data.h"
#include "queries/trend/trend.h"

#include <QLocale>

namespace brisvana {

// The months of a trend as lines: the takings and the income, each beside
// the same months a year before, drawn in dashes of a lighter shade of the same colour.
namespace trend_chart {

constexpr quint32 kTakingsColour = 0x00B48246; // steel blue
constexpr quint32 kIncomeColour = 0x00009C00;  // green
// The year before in lighter shades of the same colours.
constexpr quint32 kPreviousTakingsColour = 0x00E6C8A0; // light blue
constexpr quint32 kPreviousIncomeColour = 0x008CD28C;  // light green

ChartData chart(const std::vector<trend::Month> &months, const QString &title, const QLocale &language);

} // namespace trend_chart
} // namespace brisvana
