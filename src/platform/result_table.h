#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace brisvana {

// A window's result as it shows it in a grid, and what each cell holds
// besides its text, so that the same result can be written to a
// spreadsheet with numbers as numbers, money as money and days as days.
// Windows fill their grids from it; exports and the command line write it.

enum class CellType {
    Text,     // the text as shown
    Integer,  // value: qint64
    Number,   // value: double, shown with `decimals` decimals
    Money,    // value: qint64 cents
    Date,     // value: QDate
    DateTime, // value: QDateTime
};

// No background colour set: the grid's own.
constexpr quint32 kNoBackground = 0xFFFFFFFF;

struct ResultCell {
    QString text; // as the window shows it
    CellType type = CellType::Text;
    QVariant value;   // as CellType says; a cell whose value is missing is text
    int decimals = 0; // Number
    bool bold = false;
    quint32 background = kNoBackground; // &H00BBGGRR&

    static ResultCell plain(QString text)
    {
        ResultCell c;
        c.text = std::move(text);
        return c;
    }
    static ResultCell money(qint64 cents, QString text) { return typed(CellType::Money, cents, std::move(text)); }
    static ResultCell integer(qint64 n, QString text) { return typed(CellType::Integer, n, std::move(text)); }
    static ResultCell number(double n, int decimals, QString text)
    {
        ResultCell c = typed(CellType::Number, n, std::move(text));
        c.decimals = decimals;
        return c;
    }
    static ResultCell date(const QDate &day, QString text) { return typed(CellType::Date, day, std::move(text)); }
    static ResultCell dateTime(const QDateTime &time, QString text)
    {
        return typed(CellType::DateTime, time, std::move(text));
    }

    // The value a spreadsheet should hold: none for a text cell or a typed
    // cell whose value is missing or invalid.
    bool hasValue() const;

    ResultCell &withBold(bool b = true)
    {
        bold = b;
        return *this;
    }
    ResultCell &withBackground(quint32 bgr)
    {
        background = bgr;
        return *this;
    }

private:
    static ResultCell typed(CellType type, QVariant value, QString text)
    {
        ResultCell c = plain(std::move(text));
        c.type = type;
        c.value = std::move(value);
        return c;
    }
};

struct ResultRow {
    // What the row is in the result: subtotals and totals stand out in a
    // spreadsheet as they do on screen.
    enum class Kind { Plain, Heading, Subtotal, Total, Empty };
    Kind kind = Kind::Plain;
    QList<ResultCell> cells; // one a column; missing cells are empty

    const ResultCell &cell(int column) const;
    bool isBlank() const; // every cell empty
};

struct ResultColumn {
    QString title;
    int widthTwips = 1440;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct ResultTable {
    QString title; // what the result is: the window's caption and choices
    QList<ResultColumn> columns;
    QList<ResultRow> rows; // below the header row: grid row r + 1 is rows[r]

    // The rows up to the last one that holds something: the empty rows a
    // grid keeps at its end hold nothing to export.
    QList<ResultRow> rowsWithContent() const;
    // The cell texts, header first, as a grid shows them.
    QList<QStringList> texts() const;
};

} // namespace brisvana
