#pragma once

#include "platform/result_table.h"
#include "queries/update/update_query.h"

#include <QString>

#include <vector>

namespace brisvana {

class Database;

// The query by update as a table: a row a device of the chosen update, in
// the order of the window's tabs, with what the window's boxes show for it
// as columns: client, locality, description, the period, the accumulated
// counter, the takings by slot, the total, share and income, and, for a pool
// timer, its tariffs and counters (a machine leaves them empty). Amounts are
// money, the income a number to 3 decimals, share and counters whole
// numbers, the period's ends days; the texts are those of the boxes.
namespace update_table {

// The records of the devices read in update DATASIS, as the window's tabs
// list them: the last stored first. Throws DatabaseError.
std::vector<update_query::Record> records(Database &dados, const QString &datasis);

// What the table is: the window's caption and the update, if one is chosen.
QString title(const QString &datasis);

ResultTable table(const std::vector<update_query::Record> &records, const QString &title);

} // namespace update_table
} // namespace brisvana
