#pragma once

#include <QString>
#include <QStringList>

namespace brisvana {

class Database;

// The reports of earlier readings, kept row by row in Total of Reports.mdb.
namespace update_report_history {

// The reading times of Total in table order: the time of every row that
// differs from the row before it (the first row's, unless it is empty). A
// time that comes back after others is listed again.
QStringList readingTimes(Database &reports);

// Empties TbActualização and fills it with every row of Total whose reading
// time is TIME, in table order, in one transaction. Returns the number of
// rows. Throws DatabaseError; the table is then left as it was.
int rebuildReport(Database &reports, const QString &time);

} // namespace update_report_history
} // namespace brisvana
