/*
 * Decodes a CSV file and splits it into records. read strips a UTF-8 byte order mark and refuses
 * bytes that do not survive a round trip through UTF-8. It then tries each style's separator on
 * the first line alone until one yields exactly that style's header. It parses the whole text with
 * that separator and drops the header record. records is the field scanner, and textOf removes the
 * apostrophe written in front of formula-like text.
 */
#include "store/csv_reading.h"

namespace brisvana::csv_reading {

namespace {

FormatError lineError(int line, const QString &text)
{
    return FormatError{line, text};
}

// The records of TEXT parted by SEPARATOR, each with the line it starts on.
std::vector<Record> records(const QString &text, QChar separator)
{
    std::vector<Record> list;
    // Counts physical lines, including newlines inside quoted fields. Record.line is therefore
    // where a record starts, even when a quoted field spans several lines.
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        Record record;
        record.line = line;
        QString field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // Quoted field: a doubled quote gives one quote, so "a""b" reads as a"b, and
            // separators and line breaks inside are kept as text.
            if (i < n && text[i] == QLatin1Char('"')) {
                ++i;
                for (;;) {
                    if (i >= n)
                        throw lineError(record.line, QStringLiteral("a quoted field is not closed"));
                    if (text[i] == QLatin1Char('"')) {
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == QLatin1Char('\n'))
                        ++line;
                    field += text[i++];
                }
                // After the closing quote only a separator or a line end may follow. This error
                // names the line the quote closed on, not the line the record started on.
                if (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    throw lineError(line, QStringLiteral("text follows a quoted field"));
            } else {
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    field += text[i++];
            }
            record.fields << field;
            field.clear();
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            // CR LF, LF and a lone CR each end the record.
            if (i < n && text[i] == QLatin1Char('\r'))
                ++i;
            if (i < n && text[i] == QLatin1Char('\n'))
                ++i;
            ++line;
            endOfRecord = true;
        }
        // A record made of a single empty field is an empty line and is skipped. A line such as
        // ";;" has three empty fields and is kept.
        if (!(record.fields.size() == 1 && record.fields[0].isEmpty()))
            list.push_back(record);
    }
    return list;
}

} // namespace

std::vector<Record> read(const QByteArray &bytes, const std::vector<Style> &styles, const Style **style)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    // Invalid byte sequences decode to replacement characters, so re-encoding no longer matches
    // the input.
    if (text.toUtf8() != data)
        throw FormatError{0, QStringLiteral("the file is not UTF-8 text")};

    for (const Style &candidate : styles) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        // Only the text up to the first LF is scanned; a trailing CR still ends that record
        // cleanly.
        const std::vector<Record> first = records(text.left(end < 0 ? text.size() : end), candidate.separator);
        if (!first.empty() && first.front().fields == candidate.header) {
            *style = &candidate;
            std::vector<Record> list = records(text, candidate.separator);
            // The first record is the header, because the first line matched it.
            list.erase(list.begin());
            return list;
        }
    }
    QStringList headers;
    for (const Style &candidate : styles)
        headers << QLatin1Char('"') + candidate.header.join(candidate.separator) + QLatin1Char('"');
    throw lineError(1, QStringLiteral("the header must be %1").arg(headers.join(QStringLiteral(" or "))));
}

QString textOf(const QString &field)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only an apostrophe in front of a formula start is removed. "'abc" and a lone "'" are
    // returned unchanged.
    if (field.size() > 1 && field[0] == QLatin1Char('\'') && formulaStarts.contains(field[1]))
        return field.mid(1);
    return field;
}

} // namespace brisvana::csv_reading
