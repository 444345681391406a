#pragma once

#include "platform/result_table.h"

#include <QString>

namespace brisvana {

class Database;

// The report of an earlier reading as a table: the rows the printed update
// report shows for a reading time, laid out as the update report's grid
// lays out a complete update.
namespace history_table {

// What the table is: the update report of reading time TIME, or of none.
QString title(const QString &time);

// Fills TbActualização of REPORTS with the rows of reading time TIME, as
// choosing TIME in the window does, and gives the table of those rows with
// their totals. Throws DatabaseError; the rows are then left as they were.
ResultTable chosenReport(Database &reports, const QString &time);

// The table when no reading time is chosen: the headings alone.
ResultTable noReport();

} // namespace history_table
} // namespace brisvana
