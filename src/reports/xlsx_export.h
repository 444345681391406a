#pragma once

#include "platform/result_table.h"

#include <QString>

namespace brisvana {

// Writes TABLE as a spreadsheet (one sheet named after the title) to the
// new file PATH: the header row bold and kept in view, numbers as numbers,
// money in euros with a currency format, days as dates, times as dates with
// a time, the grid's column widths, subtotal and total rows bold, and the
// bold and background colours of the grid's cells. Throws ExportError
// (WriteFailed) naming PATH.
void writeXlsx(const ResultTable &table, const QString &path);

// The sheet name a spreadsheet accepts for TITLE: at most 31 characters,
// none of []:*?/\, not blank.
QString sheetNameOf(const QString &title);

} // namespace brisvana
