#pragma once

#include "platform/result_table.h"
#include "queries/trend/trend.h"

#include <QLocale>

namespace brisvana {

// The months of a trend as the window's grid shows them: the month, its
// takings and income, and those of the same month a year before.
namespace trend_table {

ResultTable table(const std::vector<trend::Month> &months, const QString &title, const QLocale &language);

} // namespace trend_table
} // namespace brisvana
