#pragma once

#include "platform/result_table.h"
#include "queries/priority/priority_visits.h"

#include <QString>

#include <vector>

namespace brisvana {

// The priority visits as the window's grid lays them out: client, locality,
// serial number, description and last update of every overdue device, in
// the order given, and the empty row a grid ends with. A last update the
// program can read is a day, or a day and time when it holds one; any
// other is text as shown.
namespace priority_table {

// What the table is: the window's caption and the days searched for, as
// the days box holds them.
QString title(const QString &daysText);

ResultTable table(const std::vector<OverdueDevice> &devices, const QString &title);

} // namespace priority_table
} // namespace brisvana
