/*
 * Turns a client_query::Result into a ResultTable. The headings come from one of two column lists,
 * chosen by mode. Each result row becomes one row of cells built from the texts gridTexts gives,
 * and a closing empty row follows. title builds the caption that goes with the table.
 */
#include "queries/client/client_grid.h"

#include <QCoreApplication>
#include <QLocale>

namespace brisvana::client_grid {

namespace {

// A heading of the grid, and which grid it heads: "Receita" and "Apuro" are
// translated one way for one device and another way for all devices.
struct GridColumn {
    const char *heading;
    const char *grid;
};

// The third field, the disambiguation, lets Receita and Apuro translate differently in the two
// lists; "" is given where none is needed.
const GridColumn kOneDevice[] = {
    QT_TRANSLATE_NOOP3("ClientGrid", "Data", ""),
    QT_TRANSLATE_NOOP3("ClientGrid", "Receita", "one device"),
    QT_TRANSLATE_NOOP3("ClientGrid", "%", ""),
    QT_TRANSLATE_NOOP3("ClientGrid", "Apuro", "one device"),
};
const GridColumn kAllDevices[] = {
    QT_TRANSLATE_NOOP3("ClientGrid", "Data", ""),
    QT_TRANSLATE_NOOP3("ClientGrid", "SN", ""),
    QT_TRANSLATE_NOOP3("ClientGrid", "Receita", "all devices"),
    QT_TRANSLATE_NOOP3("ClientGrid", "%", ""),
    QT_TRANSLATE_NOOP3("ClientGrid", "Apuro", "all devices"),
};

QString translated(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("ClientGrid", text, disambiguation);
}

QList<ResultCell> cells(const client_query::Row &row, bool allDevices)
{
    const QStringList texts = client_query::gridTexts(row, allDevices);
    int c = 0;
    // c walks through texts: after the date and, in all-devices mode, the serial number, it points
    // at the income, so texts[c], texts[c+1] and texts[c+2] are income, share and takings.
    QList<ResultCell> out{ResultCell::date(row.day, texts[c++])};
    if (allDevices)
        out << ResultCell::plain(texts[c++]);
    if (row.hasTakings) {
        // Income is kept in thousandths, so 12345 becomes 12.345, shown to 3 decimals.
        out << ResultCell::number(double(row.income) / 1000.0, 3, texts[c])
            << ResultCell::integer(row.percentagem, texts[c + 1]) << ResultCell::money(row.apuro, texts[c + 2]);
    } else {
        out << ResultCell::plain(texts[c]) << ResultCell::plain(texts[c + 1]) << ResultCell::plain(texts[c + 2]);
    }
    if (row.highest || row.lowest) {
        for (ResultCell &cell : out)
            cell.background = row.lowest ? kLowestColour : kHighestColour;
    }
    return out;
}

} // namespace

QString title(const client_query::Request &request)
{
    // Dates use the system locale's short format, not the run's language locale.
    const QLocale locale = QLocale::system();
    const QString device = request.allDevices ? translated("Todos") : request.sn;
    return translated("Consulta por Cliente") + QStringLiteral(": ") + request.client + QStringLiteral(", ")
           + request.locality + QStringLiteral(", ") + device + QStringLiteral(": ")
           + locale.toString(request.first, QLocale::ShortFormat) + QStringLiteral(" - ")
           + locale.toString(request.last, QLocale::ShortFormat);
}

ResultTable table(const client_query::Result &result, bool allDevices, const QString &title)
{
    ResultTable t;
    t.title = title;
    // Each column gets the width for its mode: 1600 for each of the five all-devices columns, 2000
    // for each of the four single-device ones.
    const auto addColumns = [&t](const auto &columns, int width) {
        for (const GridColumn &c : columns)
            t.columns << ResultColumn{translated(c.heading, c.grid), width, Qt::AlignHCenter};
    };
    if (allDevices)
        addColumns(kAllDevices, 1600);
    else
        addColumns(kOneDevice, 2000);
    for (const client_query::Row &row : result.rows)
        t.rows << ResultRow{ResultRow::Kind::Plain, cells(row, allDevices)};
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

} // namespace brisvana::client_grid
