/*
 * Orders, heads and tabulates the visits of an update's route. sortVisits is a stable sort on one
 * column, so visits that tie keep their order. table turns visits into a three-column ResultTable.
 * titleOfUpdate gives the same form of title that Form_percurso::result builds: window title,
 * colon, heading.
 */
#include "queries/update/route_table.h"

#include "platform/name_order.h"
#include "store/collection_record.h"

#include <QCoreApplication>

#include <algorithm>

namespace brisvana::route_table {

namespace {

// Column 0 puts parsed times first, in time order, then unparsed ones by the NameOrder of their
// text. Two equal valid times are not before each other. Column 1 compares localities, and any
// other column compares client names.
bool visitBefore(const update_query::Visit &a, const update_query::Visit &b, int column, const NameOrder &order)
{
    switch (column) {
    case 0: {
        const QDateTime ta = readingTimeOf(a.dataHora);
        const QDateTime tb = readingTimeOf(b.dataHora);
        if (ta.isValid() != tb.isValid())
            return ta.isValid();
        if (ta.isValid() && ta != tb)
            return ta < tb;
        return !ta.isValid() && order(a.dataHora, b.dataHora);
    }
    case 1: return order(a.localidade, b.localidade);
    default: return order(a.nome, b.nome);
    }
}

} // namespace

void sortVisits(std::vector<update_query::Visit> &visits, int column)
{
    const NameOrder order;
    std::stable_sort(visits.begin(), visits.end(), [&](const update_query::Visit &a, const update_query::Visit &b) {
        return visitBefore(a, b, column, order);
    });
}

QStringList headings()
{
    // These headings are not passed through translation, unlike the route's title.
    return {QStringLiteral("Data e Hora"), QStringLiteral("Localidade"), QStringLiteral("Cliente")};
}

ResultTable table(const std::vector<update_query::Visit> &visits, const QString &title)
{
    ResultTable t;
    t.title = title;
    const QStringList titles = headings();
    const int widths[] = {2250, 2250, 3000};
    for (int c = 0; c < 3; ++c)
        t.columns << ResultColumn{titles[c], widths[c], Qt::AlignLeft};
    for (const update_query::Visit &v : visits) {
        const QDateTime time = readingTimeOf(v.dataHora);
        ResultRow row;
        // A time that readingTimeOf parses becomes a date-time cell that keeps the original text.
        // Anything else stays plain text.
        row.cells = {time.isValid() ? ResultCell::dateTime(time, v.dataHora) : ResultCell::plain(v.dataHora),
                     ResultCell::plain(v.localidade), ResultCell::plain(v.nome)};
        t.rows << row;
    }
    return t;
}

QString titleOfUpdate(const QString &stamp)
{
    return QCoreApplication::translate("RouteTable", "Percurso") + QStringLiteral(": ")
           + QCoreApplication::translate("RouteTable", "Actualização feita a %1").arg(stamp);
}

} // namespace brisvana::route_table
