#pragma once

#include "platform/result_table.h"
#include "queries/client/client_query.h"

#include <QString>

namespace brisvana {

// The query by client as the window's grid lays it out: in single-device
// mode the columns day, income, share and takings, in all-devices mode day,
// serial number, income, share and takings; a row a result row, the highest
// takings in green and the lowest in red (a row that is both is red), and
// the empty row a grid ends with. Days are days, the income a number to 3
// decimals, the share a whole number and the takings money; the "-" of a
// row without takings is text.
namespace client_grid {

// The colours of the highest and of the lowest takings, &H00BBGGRR&.
constexpr quint32 kHighestColour = 0x0000C000; // green
constexpr quint32 kLowestColour = 0x000000FF;  // red

// What the result is: the window's caption, the client, the locality, the
// device (or all of them) and the range of days.
QString title(const client_query::Request &request);

ResultTable table(const client_query::Result &result, bool allDevices, const QString &title);

} // namespace client_grid
} // namespace brisvana
