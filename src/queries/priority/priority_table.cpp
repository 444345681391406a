/*
 * Lays out the overdue devices as the window's grid: five centred columns of fixed widths under
 * translated headings, one row per device in the given order, then the closing empty row. The
 * title joins the window's caption with the trimmed days text.
 */
#include "queries/priority/priority_table.h"

#include "store/collection_record.h"

#include <QCoreApplication>

namespace brisvana::priority_table {

namespace {

struct Column {
    int width;
    const char *heading;
};

const Column kColumns[] = {
    {4300, QT_TRANSLATE_NOOP("PriorityTable", "Cliente")},
    {1200, QT_TRANSLATE_NOOP("PriorityTable", "Localidade")},
    {1000, QT_TRANSLATE_NOOP("PriorityTable", "SN")},
    {2000, QT_TRANSLATE_NOOP("PriorityTable", "Descrição")},
    {2000, QT_TRANSLATE_NOOP("PriorityTable", "Última Actualização")},
};

// The recordings write the reading time, the register's editor a day alone.
ResultCell lastUpdate(const QString &text)
{
    const QDate day = lastReadingDay(text);
    if (!day.isValid())
        return ResultCell::plain(text);
    const QDateTime time = readingTimeOf(text);
    // More than ten characters after trimming means a time follows the day. A day with a readable
    // time becomes a date-time cell, a day alone a date cell, and an unreadable day stays plain
    // text. Each cell also keeps the stored text.
    if (text.trimmed().size() > 10 && time.isValid())
        return ResultCell::dateTime(time, text);
    return ResultCell::date(day, text);
}

} // namespace

QString title(const QString &daysText)
{
    return QCoreApplication::translate("PriorityTable", "%1: há mais de %2 dias")
        .arg(QCoreApplication::translate("PriorityTable", "Consultas de Equipamentos por Actualizar"),
             daysText.trimmed());
}

ResultTable table(const std::vector<OverdueDevice> &devices, const QString &title)
{
    ResultTable t;
    t.title = title;
    for (const Column &c : kColumns)
        t.columns << ResultColumn{QCoreApplication::translate("PriorityTable", c.heading), c.width, Qt::AlignHCenter};
    for (const OverdueDevice &d : devices) {
        ResultRow row;
        row.cells = {ResultCell::plain(d.nome), ResultCell::plain(d.localidade), ResultCell::plain(d.sn),
                     ResultCell::plain(d.descricao), lastUpdate(d.dataUltAct)};
        t.rows << row;
    }
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

} // namespace brisvana::priority_table
