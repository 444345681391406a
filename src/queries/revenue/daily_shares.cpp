#include "queries/revenue/daily_shares.h"

#include "platform/name_order.h"
#include "store/database.h"
#include "store/money.h"
#include "store/row_reader.h"
#include "store/stored_day.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace brisvana::daily_shares {

namespace {

// The key of a device at a client and locality, from a row's three texts.
std::string keyOf(const RowReader &row)
{
    std::string key;
    for (int column : {2, 0, 1}) {
        key.append(row.text(column));
        key.push_back('\0');
    }
    return key;
}

QString textOf(const RowReader &row, int column)
{
    const std::string_view text = row.text(column);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

Days between(const QDate &first, const QDate &last)
{
    // A day of takings is recorded with a reading at most 39 days later: the
    // reading days narrow the search to the index's share of the table (and
    // end at the last day the store holds).
    const QDate lastReading = std::min(last.addDays(39), lastStoredDay());
    return {QStringLiteral("Data_Actualizacao BETWEEN ? AND ? AND data BETWEEN ? AND ?"),
            {first.toString(Qt::ISODate), lastReading.toString(Qt::ISODate), first.toString(Qt::ISODate),
             last.toString(Qt::ISODate)}};
}

QString shareExpression()
{
    // Valor x percentagem / 100 has at most two decimals, and a half is
    // exact in binary, so the rounding of the sums never sees a half lost.
    return QStringLiteral("Valor * percentagem / 100.0");
}

qint64 DayRow::integer(int column) const
{
    return m_row.integer(4 + column);
}

std::string_view DayRow::text(int column) const
{
    return m_row.text(4 + column);
}

std::vector<RevenueRow> revenuePerDevice(Database &db, const QString &sql, const QVariantList &values,
                                         const EachDay &eachDay)
{
    // A year of days is tens of thousands of rows: they are read without a
    // value object per cell, and a row of the same device as the row before
    // it (the days of one reading come together) needs no look-up.
    std::vector<RevenueRow> rows;
    std::unordered_map<std::string, size_t> index;
    RowReader row(db, sql, values);
    std::string previousKey;
    size_t current = 0;
    while (row.next()) {
        std::string key = keyOf(row);
        if (rows.empty() || key != previousKey) {
            const auto [it, added] = index.try_emplace(key, rows.size());
            if (added)
                rows.push_back({textOf(row, 0), textOf(row, 1), textOf(row, 2), 0});
            current = it->second;
            previousKey = std::move(key);
        }
        RevenueRow &revenue = rows[current];
        revenue.total = addRounded(revenue.total, row.real(3));
        if (eachDay)
            eachDay(current, DayRow(row));
    }
    return rows;
}

void sortByClient(std::vector<RevenueRow> &rows)
{
    const NameOrder order;
    std::sort(rows.begin(), rows.end(), [&order](const RevenueRow &a, const RevenueRow &b) {
        if (const int c = order.compareClients(a.nome, a.localidade, b.nome, b.localidade))
            return c < 0;
        return order(a.sn, b.sn);
    });
}

qint32 addToSubtotal(qint32 subtotal, const RevenueRow &device)
{
    return addRounded(subtotal, device.total);
}

} // namespace brisvana::daily_shares
