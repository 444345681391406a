#pragma once

#include "context/language.h"
#include "platform/result_table.h"

#include <QByteArray>
#include <QChar>

namespace brisvana {

// How a result is written as CSV, so that a spreadsheet set to the
// program's language opens it in the right columns with numbers it can sum:
//  - UTF-8; a file starts with a byte order mark, which spreadsheets need to
//    read the accents as UTF-8 (standard output gets none);
//  - lines end in CR LF; a field holding the separator, a quote or a line
//    break is quoted, its quotes doubled (RFC 4180);
//  - fields parted and numbers written as spreadsheets in the language
//    expect (its CsvStyle): in Portuguese ";" and a decimal comma, in
//    English "," and a decimal point;
//  - the header row and then every row of the grid in its order, the empty
//    rows a grid keeps at its end left out; text cells exactly as shown,
//    except that a text starting with "=", "+", "-", "@", a tab or a
//    carriage return gets an apostrophe in front, so that no spreadsheet
//    runs it as a formula;
//    numbers and money as plain numbers (no currency sign, no thousands
//    separator: 1234,50), days as 2026-12-13 and times as
//    2026-12-13 09:05, which no spreadsheet reads as another day.

// The style of the language IDIOMA (an index of languages()).
CsvStyle csvStyle(int idioma);

enum class ByteOrderMark { Written, Left };

// TABLE as CSV in the language IDIOMA.
QByteArray csvBytes(const ResultTable &table, int idioma, ByteOrderMark mark = ByteOrderMark::Written);

// The text a spreadsheet cell gets for CELL in STYLE.
QString csvField(const ResultCell &cell, const CsvStyle &style);

} // namespace brisvana
