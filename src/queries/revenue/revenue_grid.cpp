/*
 * Turns revenue rows into grid lines, then into a result table. In those rows, each client's
 * devices must be adjacent. The result has a heading per client and locality, a line per device, a
 * subtotal per client, blank separator lines and, when asked for, a grand total. lines() lays this
 * out without any display detail. table() adds the headings, colours and money text, and title()
 * names the period.
 */
#include "queries/revenue/revenue_grid.h"

#include "queries/revenue/daily_shares.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QLocale>

namespace brisvana::revenue_grid {

std::vector<Line> lines(const std::vector<RevenueRow> &rows, bool grandTotal)
{
    std::vector<Line> out;
    const auto add = [&out](Line line) { out.push_back(std::move(line)); };
    qint32 subtotal = 0;
    qint64 total = 0;
    const RevenueRow *client = nullptr; // the first row of the open client
    const auto closeClient = [&] {
        add({Line::Kind::Subtotal, {}, {}, {}, subtotal});
        // Subtotals are 32-bit, but the grand total is 64-bit, so the sum over many clients can go
        // past the 32-bit range.
        total += subtotal;
        subtotal = 0;
    };
    for (const RevenueRow &r : rows) {
        // A client is a name and locality pair: the same name in another town opens a new heading.
        // Rows of one client that are not adjacent open that heading a second time.
        if (!client || r.nome != client->nome || r.localidade != client->localidade) {
            if (client) {
                closeClient();
                add({});
            }
            client = &r;
            add({Line::Kind::Client, r.nome, r.localidade, {}, 0});
        }
        add({Line::Kind::Device, {}, {}, r.sn, r.total});
        // The subtotal is added through daily_shares, so it agrees to the cent with the revenue
        // query's own rounding.
        subtotal = daily_shares::addToSubtotal(subtotal, r);
    }
    // With no rows, only the final blank line is made: no subtotal and no grand total, not even a
    // zero one.
    if (client) {
        closeClient();
        add({});
        add({});
        if (grandTotal) {
            add({Line::Kind::GrandTotal, {}, {}, {}, total});
            add({});
        }
    }
    add({});
    return out;
}

namespace {

constexpr quint32 kClientColour = 0x00C0FFFF;     // light yellow
constexpr quint32 kSubtotalColour = 0x000040C0;   // orange
constexpr quint32 kGrandTotalColour = 0x0000C0C0; // olive

QString translated(const char *text)
{
    return QCoreApplication::translate("RevenueGrid", text);
}

} // namespace

ResultTable table(const std::vector<RevenueRow> &rows, bool grandTotal, const QString &title)
{
    ResultTable t;
    t.title = title;
    // There is one width per column, in the order of the headings below.
    const int widths[] = {5000, 2000, 2000, 2000};
    const char *const headings[] = {
        QT_TRANSLATE_NOOP("RevenueGrid", "Cliente"), QT_TRANSLATE_NOOP("RevenueGrid", "Localidade"),
        QT_TRANSLATE_NOOP("RevenueGrid", "SN"), QT_TRANSLATE_NOOP("RevenueGrid", "Receita")};
    for (int c = 0; c < 4; ++c)
        t.columns << ResultColumn{translated(headings[c]), widths[c], Qt::AlignHCenter};

    // Every money cell, for devices and totals alike, is bold and shows the euro text of its
    // cents.
    const auto money = [](qint64 cents) { return ResultCell::money(cents, euroText(cents)).withBold(); };
    for (const Line &line : lines(rows, grandTotal)) {
        ResultRow row;
        switch (line.kind) {
        case Line::Kind::Empty: row.kind = ResultRow::Kind::Empty; break;
        case Line::Kind::Client:
            row.kind = ResultRow::Kind::Heading;
            row.cells = {ResultCell::plain(line.nome).withBold(), ResultCell::plain(line.localidade).withBold(),
                         ResultCell(), ResultCell()};
            for (ResultCell &c : row.cells)
                c.background = kClientColour;
            break;
        case Line::Kind::Device:
            row.cells = {ResultCell(), ResultCell(), ResultCell::plain(line.sn), money(line.cents)};
            break;
        case Line::Kind::Subtotal:
            row.kind = ResultRow::Kind::Subtotal;
            row.cells = {ResultCell(), ResultCell(),
                         ResultCell::plain(QStringLiteral("Total")).withBold().withBackground(kSubtotalColour),
                         money(line.cents).withBackground(kSubtotalColour)};
            break;
        case Line::Kind::GrandTotal:
            row.kind = ResultRow::Kind::Total;
            row.cells = {
                ResultCell::plain(QCoreApplication::translate("RevenueGrid", "Total de Todos os Clientes")).withBold(),
                ResultCell(), ResultCell(), money(line.cents)};
            for (ResultCell &c : row.cells)
                c.background = kGrandTotalColour;
            break;
        }
        t.rows << row;
    }
    return t;
}

QString title(const QDate &first, const QDate &last)
{
    // Both dates use the default QLocale's short date format.
    const QLocale locale;
    return translated("Consulta de Receitas entre  Datas") + QStringLiteral(": ")
           + locale.toString(first, QLocale::ShortFormat) + QStringLiteral(" - ")
           + locale.toString(last, QLocale::ShortFormat);
}

} // namespace brisvana::revenue_grid
