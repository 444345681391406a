/*
 * Builds the grid form of a trend: a left-aligned month column, then four right-aligned money
 * columns, with one row per month in the order given.
 */
#include "queries/trend/trend_table.h"

#include "store/money.h"

#include <QCoreApplication>

namespace brisvana::trend_table {

namespace {

const char *const kHeadings[] = {
    QT_TRANSLATE_NOOP("TrendTable", "Mês"),
    QT_TRANSLATE_NOOP("TrendTable", "Apuro"),
    QT_TRANSLATE_NOOP("TrendTable", "Receita"),
    QT_TRANSLATE_NOOP("TrendTable", "Apuro do ano anterior"),
    QT_TRANSLATE_NOOP("TrendTable", "Receita do ano anterior"),
};

ResultCell money(qint64 cents)
{
    // A money cell carries both the cents and their text from euroText.
    return ResultCell::money(cents, euroText(cents));
}

} // namespace

ResultTable table(const std::vector<trend::Month> &months, const QString &title, const QLocale &language)
{
    ResultTable t;
    t.title = title;
    // The headings are translated here, under the TrendTable context they were marked with, and in
    // the order the row cells follow.
    for (const char *heading : kHeadings)
        t.columns << ResultColumn{QCoreApplication::translate("TrendTable", heading), 1800, Qt::AlignRight};
    t.columns[0].alignment = Qt::AlignLeft;
    for (const trend::Month &m : months)
        t.rows << ResultRow{ResultRow::Kind::Plain,
                            {ResultCell::plain(trend::monthText(m.first, language)), money(m.takings), money(m.income),
                             money(m.previousTakings), money(m.previousIncome)}};
    return t;
}

} // namespace brisvana::trend_table
