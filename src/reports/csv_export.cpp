#include "reports/csv_export.h"

#include "store/money.h"

#include <QDate>
#include <QDateTime>

namespace brisvana {

namespace {

QString quoted(const QString &field, const CsvStyle &style)
{
    const bool needsQuotes = field.contains(style.separator) || field.contains(QLatin1Char('"'))
                             || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    QString out = field;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString withDecimalMark(QString number, const CsvStyle &style)
{
    if (style.decimalMark != QLatin1Char('.'))
        number.replace(QLatin1Char('.'), style.decimalMark);
    return number;
}

// A text that a spreadsheet would take for a formula (or, after a tab or a
// carriage return, start one) gets an apostrophe in front, which the
// spreadsheet shows as text. Numbers the program writes itself never pass
// here, nor does a lone "-", the grids' mark for a number that is missing,
// which no spreadsheet runs.
QString defused(const QString &text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && starts.contains(text.front()) && text != QLatin1String("-"))
        return QLatin1Char('\'') + text;
    return text;
}

} // namespace

CsvStyle csvStyle(int idioma)
{
    return languages().at(size_t(idioma)).csv;
}

QString csvField(const ResultCell &cell, const CsvStyle &style)
{
    if (!cell.hasValue())
        return defused(cell.text);
    switch (cell.type) {
    case CellType::Text: return defused(cell.text);
    case CellType::Integer: return QString::number(cell.value.toLongLong());
    case CellType::Number: return withDecimalMark(QString::number(cell.value.toDouble(), 'f', cell.decimals), style);
    case CellType::Money: return Money(cell.value.toLongLong()).decimalText(style.decimalMark);
    case CellType::Date: return cell.value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case CellType::DateTime: return cell.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return cell.text;
}

QByteArray csvBytes(const ResultTable &table, int idioma, ByteOrderMark mark)
{
    const CsvStyle style = csvStyle(idioma);
    QString text;
    auto addLine = [&](const QStringList &fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += style.separator;
            text += quoted(fields[i], style);
        }
        text += QLatin1String("\r\n");
    };
    QStringList header;
    for (const ResultColumn &column : table.columns)
        header << defused(column.title);
    addLine(header);
    for (const ResultRow &row : table.rowsWithContent()) {
        QStringList fields;
        for (int c = 0; c < table.columns.size(); ++c)
            fields << csvField(row.cell(c), style);
        addLine(fields);
    }
    QByteArray bytes = mark == ByteOrderMark::Written ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + text.toUtf8();
}

} // namespace brisvana
