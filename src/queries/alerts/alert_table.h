#pragma once

#include "platform/result_table.h"
#include "queries/alerts/alert_list.h"

#include <QDate>
#include <QString>

#include <vector>

namespace brisvana::alert_table {

// The alerts as the alerts window's grid shows them, under headings in the
// run's language: a line an alert with the device, the client, the reading
// time, the update, what disagrees and the two values, typed as their kind
// says. The grid always ends with an empty line. TITLE names the result.
ResultTable table(const std::vector<ListedAlert> &alerts, const QString &title);

// What a list of SELECTION from FIRST to LAST is titled: the window's
// caption, then the update, or the two days in the short form of the
// default locale and the client or the device when there is one.
QString title(const QDate &first, const QDate &last, const AlertSelection &selection);

} // namespace brisvana::alert_table
