/*
 * Read helpers over ResultTable. They cover whether a cell holds a typed value, reading a cell
 * without going out of range, dropping trailing blank rows, and a text matrix with the titles
 * first.
 */
#include "platform/result_table.h"

namespace brisvana {

bool ResultCell::hasValue() const
{
    // Text cells never count as values. Numeric cells need a valid, non-null variant, and date
    // cells need a valid date or date-time.
    switch (type) {
    case CellType::Text: return false;
    case CellType::Integer:
    case CellType::Number:
    case CellType::Money: return value.isValid() && !value.isNull();
    case CellType::Date: return value.toDate().isValid();
    case CellType::DateTime: return value.toDateTime().isValid();
    }
    return false;
}

const ResultCell &ResultRow::cell(int column) const
{
    // An out-of-range column gets a shared empty cell, so short rows read as empty.
    static const ResultCell empty;
    return column >= 0 && column < cells.size() ? cells[column] : empty;
}

bool ResultRow::isBlank() const
{
    // Only text is checked, so a bold or coloured empty cell is still blank.
    for (const ResultCell &c : cells) {
        if (!c.text.isEmpty())
            return false;
    }
    return true;
}

QList<ResultRow> ResultTable::rowsWithContent() const
{
    qsizetype end = rows.size();
    // Only trailing blank rows are dropped; blank rows between results stay.
    while (end > 0 && rows[end - 1].isBlank())
        --end;
    return rows.mid(0, end);
}

QList<QStringList> ResultTable::texts() const
{
    QList<QStringList> out;
    QStringList header;
    for (const ResultColumn &c : columns)
        header << c.title;
    out << header;
    for (const ResultRow &r : rows) {
        QStringList line;
        // Every line has exactly one entry per column, and short rows are padded with empty text.
        for (int c = 0; c < columns.size(); ++c)
            line << r.cell(c).text;
        out << line;
    }
    return out;
}

} // namespace brisvana
