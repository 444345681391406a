#pragma once

#include "platform/result_table.h"
#include "queries/overshort/over_short.h"

#include <QString>

#include <vector>

namespace brisvana {

class Database;

namespace overshort_table {

// ROWS grouped by collector, in the order of names (the updates with none
// last), each group in the order of ROWS.
std::vector<OverShortRow> ordered(std::vector<OverShortRow> rows);

// ROWS, ordered, as the over and short window's grid shows them, under
// headings in the run's language: each café of an update on a line with its
// expected and counted cash, the difference, its percentage of the expected
// and its cause (a difference beyond the limits in red), a subtotal line
// for each collector and a total line. The grid always ends with an empty
// line. TITLE names the result; DECIMALMARK parts a percentage's decimals,
// as the run's language writes money.
ResultTable table(const std::vector<OverShortRow> &rows, const QString &title, QChar decimalMark = QLatin1Char(','));

// What a query of SELECTION is titled: the window's caption, the two days
// in the short form of the default locale, the collector and the café when
// there are.
QString title(const OverShortSelection &selection);

// Refills the table TbSobrasFaltas of DADOS, which the printed report
// reads, with ROWS, ordered, in one transaction; the percentages written
// with DECIMALMARK. Throws DatabaseError.
void store(Database &dados, const std::vector<OverShortRow> &rows, const OverShortSelection &selection,
           QChar decimalMark = QLatin1Char(','));

// The template the report is printed with.
QString reportTemplate();

} // namespace overshort_table
} // namespace brisvana
