#pragma once

#include "platform/result_table.h"

#include "queries/revenue/revenue_query.h"
#include <QDate>

#include <QString>

#include <vector>

namespace brisvana {

// The revenue between dates as the window's grid lays it out below its
// header: for each client (name and locality) a heading line, a line a
// device, and a "Total" line with the client's subtotal; an empty line
// between two clients; after the last client two empty lines, then, for all
// clients, the grand total and two more empty lines. A grid always ends with
// an empty line.
namespace revenue_grid {

struct Line {
    enum class Kind { Empty, Client, Device, Subtotal, GrandTotal };
    Kind kind = Kind::Empty;
    QString nome;       // Client
    QString localidade; // Client
    QString sn;         // Device
    qint64 cents = 0;   // Device, Subtotal, GrandTotal
};

// The lines for ROWS, which come ordered by client (runRevenueQuery). A
// subtotal adds its devices rounded to whole cents after each addition; the
// grand total, shown when GRANDTOTAL is true, adds the subtotals.
std::vector<Line> lines(const std::vector<RevenueRow> &rows, bool grandTotal);

// The grid of the window for ROWS: the four columns under their headings in
// the run's language, and the lines above, client headings light yellow,
// subtotals orange, the grand total olive, amounts bold. TITLE names the
// result.
ResultTable table(const std::vector<RevenueRow> &rows, bool grandTotal, const QString &title);

// What a result from FIRST to LAST is titled: the window's caption and the
// two days in the system's short form.
QString title(const QDate &first, const QDate &last);

} // namespace revenue_grid
} // namespace brisvana
