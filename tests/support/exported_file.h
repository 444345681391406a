#pragma once

#include <QFile>
#include <QList>
#include <QStringList>
#include <QtTest>

namespace brisvana::test {

// What an export wrote, read back.

// The records of CSV TEXT, fields parted by SEPARATOR, lines ending in
// CR LF, a quoted field's doubled quotes one quote (RFC 4180).
inline QList<QStringList> parseCsv(const QString &text, QChar separator)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == separator) {
            fields << field;
            field.clear();
        } else if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            fields << field;
            field.clear();
            lines << fields;
            fields.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    return lines;
}

// The fields of an exported CSV file, line by line, as a spreadsheet reads
// it: UTF-8 after a byte order mark, lines ending in CR LF, fields parted by
// SEPARATOR (";" in Portuguese). A file without the mark, or with a line not
// ended by CR LF, gives no lines and fails the test.
inline QList<QStringList> csvLines(const QString &path, QChar separator = QLatin1Char(';'))
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot read ") + path), __FILE__, __LINE__);
        return {};
    }
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF") || !bytes.endsWith("\r\n")) {
        QTest::qFail("no byte order mark, or no CR LF at the end", __FILE__, __LINE__);
        return {};
    }
    return parseCsv(QString::fromUtf8(bytes.mid(3)), separator);
}

// Whether the PDF file PATH is the document titled TITLE: its information
// dictionary holds the title as UTF-16 after a byte order mark.
inline bool pdfTitled(const QString &path, const QString &title)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QByteArray utf16("(\xFE\xFF");
    for (const QChar ch : title) {
        for (const char part : {char(ch.unicode() >> 8), char(ch.unicode() & 0xFF)}) {
            if (part == '(' || part == ')' || part == '\\')
                utf16 += '\\';
            utf16 += part;
        }
    }
    return bytes.startsWith("%PDF-") && bytes.contains(utf16 + ')');
}

} // namespace brisvana::test
