#pragma once

#include "platform/result_table.h"
#include "queries/update/update_query.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

// The route of an update as its window lists it: the time, locality and
// client of every visit, in the order shown.
namespace route_table {

// Sorts VISITS by COLUMN (0 time, 1 locality, 2 client), ascending; visits
// that compare equal keep their order. Times compare as real days and
// times, also across a month or year end; a text that holds no time comes
// after them. Localities and clients compare as names (NameOrder).
void sortVisits(std::vector<update_query::Visit> &visits, int column);

// The headings of the time, locality and client, the same in both
// languages.
QStringList headings();

// VISITS in the order given. A time the program can read is a day and time;
// any other is text as shown.
ResultTable table(const std::vector<update_query::Visit> &visits, const QString &title);

// The title of the route of the update read at STAMP, as the route window
// names it: "Percurso: Actualização feita a 07-03-2006 @09:05:41".
QString titleOfUpdate(const QString &stamp);

} // namespace route_table
} // namespace brisvana
