#pragma once

#include "queries/revenue/revenue_query.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <string_view>
#include <vector>

namespace brisvana {

class Database;
class RowReader;

// What the revenue between dates shares with every result that must agree
// with it to the cent: which days of takings (TbDiario) a period covers, a
// day's share, and how the shares add up to a device's revenue.
namespace daily_shares {

// The days of takings from FIRST to LAST (inclusive): a condition on the
// columns of TbDiario, and its values in order.
struct Days {
    QString condition;
    QVariantList values;
};
Days between(const QDate &first, const QDate &last);

// The operator's share of a day of takings in cents with fractions, as an
// SQL expression over TbDiario: Valor x percentagem / 100.
QString shareExpression();

// The revenue of each device at each client and locality, from the rows of
// SQL (run with VALUES bound in order): name, locality, serial number and a
// day's share, in the order the days were recorded. A device's shares are
// added in that order, rounded to whole cents (halves to even) after each
// addition; names are matched exactly. The devices come in the order of
// their first day. Throws DatabaseError.
// EACHDAY, when given, is called with every row as it is added, and the
// index in the result of its device, for callers that gather more of each
// day than its share from columns after it.
class DayRow;
using EachDay = std::function<void(size_t device, const DayRow &day)>;
std::vector<RevenueRow> revenuePerDevice(Database &db, const QString &sql, const QVariantList &values = {},
                                         const EachDay &eachDay = {});

// The columns of a row after its share, counted from 0.
class DayRow {
public:
    qint64 integer(int column) const;
    // A text column as the engine holds it (UTF-8), valid during the call.
    std::string_view text(int column) const;

private:
    friend std::vector<RevenueRow> revenuePerDevice(Database &, const QString &, const QVariantList &, const EachDay &);
    explicit DayRow(const RowReader &row)
        : m_row(row)
    {
    }
    const RowReader &m_row;
};

// ROWS in the revenue's order: client name, locality, serial number, each in
// the program's order of names (NameOrder), so one client's devices stay
// together.
void sortByClient(std::vector<RevenueRow> &rows);

// A client's revenue so far, SUBTOTAL, with the revenue of one more of its
// devices added, as the client's subtotal of the revenue between dates adds
// them.
qint32 addToSubtotal(qint32 subtotal, const RevenueRow &device);

} // namespace daily_shares
} // namespace brisvana
