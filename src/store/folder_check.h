#pragma once

#include <QString>
#include <QStringList>

namespace brisvana {

// What is wrong with the three database files of FOLDER, a line each (in
// English, for the command line): the engine's integrity check of each
// file, and the program's own rules over what a recording writes:
//  - every stored reading has its daily takings (TbDiario rows of its
//    reading day), its report row (Total) and its raw record
//    (TbRegistosBrutos);
//  - no reading is stored twice (the same device, reading time, key and
//    accumulated counter);
//  - the register's counters equal what the readings added to them: resets,
//    games and programmings of pool timers, the two outputs of machines, and
//    the accumulated counter of the device's last reading.
// Empty when nothing is. Throws DatabaseError when a file cannot be opened.
QStringList checkWorkingFolder(const QString &folder);

} // namespace brisvana
