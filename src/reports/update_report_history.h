#pragma once

#include "store/update_report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

class Database;

// The reports of earlier readings, kept row by row in Total of Reports.mdb.
namespace update_report_history {

// The earlier reports, one entry an update, in table order, each named by
// the reading time of its first row: a row starts an entry when its Datasys
// (one for all rows of an update) differs from the row before it and its
// time differs too; a row without a Datasys starts one whenever its time
// differs from the row before it (the first row's, unless it is empty). A
// time that comes back after others is listed again.
QStringList readingTimes(Database &reports);

// Empties TbActualização and fills it with every row of Total whose reading
// time is TIME, and every other row of their updates (their Datasys), in
// table order, in one transaction. Returns the number of rows. Throws
// DatabaseError; the table is then left as it was.
int rebuildReport(Database &reports, const QString &time);

// A device reading as Total names it: the serial number and the device's
// reading time (DD-MM-YYYY às HH:MM).
struct DeviceReading {
    QString sn;
    QString time;
};

// The same with the rows of Total of READINGS: the whole report of an
// update, whose readings several attempts may have stored.
int rebuildUpdateReport(Database &reports, const std::vector<DeviceReading> &readings);

// The rows TbActualização holds, in table order, as the printed report shows
// them: the takings and the accumulated counter read from the euros they
// are written in (an amount that cannot be read counts as 0), the income
// from euros back to cents. Throws DatabaseError.
std::vector<UpdateReportRow> reportRows(Database &reports);

} // namespace update_report_history
} // namespace brisvana
