#include "queries/revenue/daily_shares.h"

#include "platform/name_order.h"
#include "store/database.h"
#include "store/money.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include <sqlite3.h>

namespace brisvana::daily_shares {

namespace {

// The key of a device at a client and locality, from a row's three texts.
std::string keyOf(sqlite3_stmt *statement)
{
    std::string key;
    for (int column : {2, 0, 1}) {
        key.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                   size_t(sqlite3_column_bytes(statement, column)));
        key.push_back('\0');
    }
    return key;
}

int bind(sqlite3_stmt *statement, int position, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, position);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool: return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(statement, position, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

Days between(const QDate &first, const QDate &last)
{
    // A day of takings is recorded with a reading at most 39 days later: the
    // reading days narrow the search to the index's share of the table.
    return {QStringLiteral("Data_Actualizacao BETWEEN ? AND ? AND data BETWEEN ? AND ?"),
            {first.toString(Qt::ISODate), last.addDays(39).toString(Qt::ISODate), first.toString(Qt::ISODate),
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
    return sqlite3_column_int64(static_cast<sqlite3_stmt *>(m_statement), 4 + column);
}

std::string_view DayRow::text(int column) const
{
    auto *statement = static_cast<sqlite3_stmt *>(m_statement);
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 4 + column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(statement, 4 + column))) : std::string_view();
}

std::vector<RevenueRow> revenuePerDevice(Database &db, const QString &sql, const QVariantList &values,
                                         const EachDay &eachDay)
{
    // A year of days is tens of thousands of rows: they are read straight
    // from the engine, and a row of the same device as the row before it
    // (the days of one reading come together) needs no look-up.
    std::vector<RevenueRow> rows;
    std::unordered_map<std::string, size_t> index;
    sqlite3 *handle = db.engine();
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        db.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    for (int i = 0; i < values.size(); ++i) {
        if (bind(statement, i + 1, values[i]) != SQLITE_OK) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_finalize(statement);
            db.fail(error);
        }
    }
    const auto column = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                 sqlite3_column_bytes(statement, c));
    };
    int step = SQLITE_ROW;
    std::string previousKey;
    size_t current = 0;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = keyOf(statement);
        if (rows.empty() || key != previousKey) {
            const auto [it, added] = index.try_emplace(key, rows.size());
            if (added)
                rows.push_back({column(0), column(1), column(2), 0});
            current = it->second;
            previousKey = std::move(key);
        }
        RevenueRow &row = rows[current];
        row.total = addRounded(row.total, sqlite3_column_double(statement, 3));
        if (eachDay)
            eachDay(current, DayRow(statement));
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        db.fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    return rows;
}

void sortByClient(std::vector<RevenueRow> &rows)
{
    const NameOrder order;
    std::sort(rows.begin(), rows.end(), [&order](const RevenueRow &a, const RevenueRow &b) {
        if (const int c = order.compare(a.nome, b.nome))
            return c < 0;
        if (const int c = order.compare(a.localidade, b.localidade))
            return c < 0;
        return order(a.sn, b.sn);
    });
}

qint32 addToSubtotal(qint32 subtotal, const RevenueRow &device)
{
    return addRounded(subtotal, device.total);
}

} // namespace brisvana::daily_shares
