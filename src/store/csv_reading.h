#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

// The one way the program reads a CSV file of its own kind (a file of cash
// counts, of contract terms): UTF-8 (a byte order mark allowed), lines
// ending in CR LF or LF, fields quoted as RFC 4180 says, its first line a
// header in one of the program's styles (";" and a decimal comma, or ","
// and a decimal point). Empty lines are skipped.
namespace csv_reading {

// A style of the file: the field separator, the decimal mark of its
// numbers and its header.
struct Style {
    QChar separator;
    QChar decimalMark;
    QStringList header;
};

// A line of fields, with the line of the file it starts on (from 1).
struct Record {
    int line = 0;
    QStringList fields;
};

// What makes a file unreadable: the line and what is wrong with it.
struct FormatError {
    int line = 0;
    QString text;
};

// The file BYTES read in the style of STYLES its header is in: its style in
// STYLE and its records after the header. Throws FormatError.
std::vector<Record> read(const QByteArray &bytes, const std::vector<Style> &styles, const Style **style);

// A text field as the program wrote it: the apostrophe that keeps a
// spreadsheet from running it as a formula goes.
QString textOf(const QString &field);

} // namespace csv_reading
} // namespace brisvana
