#pragma once

#include <QString>
#include <QStringList>

namespace brisvana {

// What is wrong with the three database files of FOLDER, a line each (in
// English, for the command line): the engine's integrity check of each
// file, and the program's own rules over what a recording writes:
//  - every stored reading has its daily takings (TbDiario rows of its
//    reading day), its report row (Total) and, unless it was imported from
//    the earlier program's files (TbLeiturasImportadas), its raw record
//    (TbRegistosBrutos);
//  - every daily takings row, raw record, report row and alert (TbAlertas)
//    has its reading;
//  - a reading day holds one daily row a day of each reading on it (Ndias + 1
//    days, 40 at most), and the days of a reading that hold every day since
//    the previous collection add up to what the device's days did when the
//    reading was stored: its takings, or the sum its daily-takings alert
//    kept (a device's first reading was never checked: only its rows are
//    counted);
//  - every stored reading was read at a real day and time;
//  - no reading is stored twice (the same device, reading time, key and
//    accumulated counter);
//  - the register's counters equal what the readings added to them: resets,
//    games and programmings of pool timers, the two outputs of machines, and
//    the accumulated counter of the device's last reading (nothing for a
//    device without readings).
// Empty when nothing is. Throws DatabaseError when a file cannot be opened.
QStringList checkWorkingFolder(const QString &folder);

} // namespace brisvana
