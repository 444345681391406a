/*
 * Builds the table of the query by update. records() loads one record per device of the chosen
 * update, and table() makes one row per record, with one cell per entry of kColumns, in that
 * order. cellsByBox() first gives every box the plain text update_query formats for it. It then
 * replaces chosen cells with typed ones (money, whole number, date, number) that keep that same
 * text, so each cell carries a value beside what the window shows. Pool-timer columns exist for
 * every row; for other devices their cells stay default.
 */
#include "queries/update/update_table.h"

#include "store/collection_record.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QHash>

#include <functional>

namespace brisvana::update_table {

namespace {

// Must equal the context written in each QT_TRANSLATE_NOOP below, or translate() finds no
// translation for the headings.
const char *const kContext = "UpdateTable";

// A column: the box whose text it holds (none: the serial number of the
// tab), its heading, the time slot a slot row's box stands for, its width.
struct Column {
    // Key into the hash from cellsByBox(); null marks the column that shows the record's serial
    // number.
    const char *box;
    // Untranslated source text; it is translated when the table is built.
    const char *heading;
    // Appended after a space, so "Apuros" with "00-08" becomes the heading "Apuros 00-08".
    const char *slot;
    int width;
};

// The order here is the column order of the table and of every row's cells. "%" is not marked for
// translation, so translate() hands it back unchanged.
const Column kColumns[] = {
    {nullptr, QT_TRANSLATE_NOOP("UpdateTable", "SN"), nullptr, 1000},
    {"Text_nome", QT_TRANSLATE_NOOP("UpdateTable", "Nome"), nullptr, 2500},
    {"Text_localidade", QT_TRANSLATE_NOOP("UpdateTable", "Localidade"), nullptr, 1500},
    {"Text_descricao", QT_TRANSLATE_NOOP("UpdateTable", "Descrição"), nullptr, 1500},
    {"Text_inicio", QT_TRANSLATE_NOOP("UpdateTable", "Início"), nullptr, 1100},
    {"Text_fim", QT_TRANSLATE_NOOP("UpdateTable", "Fim"), nullptr, 1100},
    {"Text_acu", QT_TRANSLATE_NOOP("UpdateTable", "Acumulado"), nullptr, 1100},
    {"Text_00", QT_TRANSLATE_NOOP("UpdateTable", "Apuros"), "00-08", 900},
    {"Text_08", QT_TRANSLATE_NOOP("UpdateTable", "Apuros"), "08-12", 900},
    {"Text_12", QT_TRANSLATE_NOOP("UpdateTable", "Apuros"), "12-15", 900},
    {"Text_15", QT_TRANSLATE_NOOP("UpdateTable", "Apuros"), "15-20", 900},
    {"Text_20", QT_TRANSLATE_NOOP("UpdateTable", "Apuros"), "20-24", 900},
    {"Text_apuro", QT_TRANSLATE_NOOP("UpdateTable", "Apuro Total"), nullptr, 1000},
    {"Text_perc", "%", nullptr, 500},
    {"Text_receita", QT_TRANSLATE_NOOP("UpdateTable", "Receita"), nullptr, 1000},
    {"Text_ts0", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Semana"), "00-08", 900},
    {"Text_ts8", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Semana"), "08-12", 900},
    {"Text_ts12", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Semana"), "12-15", 900},
    {"Text_ts15", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Semana"), "15-20", 900},
    {"Text_ts20", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Semana"), "20-24", 900},
    {"Text_tfs0", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Fim de Semana"), "00-08", 900},
    {"Text_tfs8", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Fim de Semana"), "08-12", 900},
    {"Text_tfs12", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Fim de Semana"), "12-15", 900},
    {"Text_tfs15", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Fim de Semana"), "15-20", 900},
    {"Text_tfs20", QT_TRANSLATE_NOOP("UpdateTable", "Tarifa de Fim de Semana"), "20-24", 900},
    {"Text_power", QT_TRANSLATE_NOOP("UpdateTable", "Power Down"), nullptr, 900},
    {"Text_jogos", QT_TRANSLATE_NOOP("UpdateTable", "N. Jogos"), nullptr, 900},
    {"Text_progs", QT_TRANSLATE_NOOP("UpdateTable", "N. Progs."), nullptr, 900},
};

// The boxes of the slot rows, slot by slot.
const char *const kTakingsBoxes[] = {"Text_00", "Text_08", "Text_12", "Text_15", "Text_20"};
// Index s lines up with tars[s] and tarf[s], as kTakingsBoxes does with totalHor[s].
const char *const kWeekdayBoxes[] = {"Text_ts0", "Text_ts8", "Text_ts12", "Text_ts15", "Text_ts20"};
const char *const kWeekendBoxes[] = {"Text_tfs0", "Text_tfs8", "Text_tfs12", "Text_tfs15", "Text_tfs20"};

// The cells of a record by box: the box's text, with what it stands for.
QHash<QString, ResultCell> cellsByBox(const update_query::Record &r)
{
    QHash<QString, ResultCell> cells;
    for (const update_query::BoxText &b : update_query::deviceBoxes(r))
        cells.insert(QLatin1String(b.box), ResultCell::plain(b.text));
    // The same test decides both which plain boxes exist and which get typed cells, so the typed
    // steps below only touch boxes already inserted.
    const bool poolTimer = update_query::isPoolTimer(r.sn);
    if (poolTimer) {
        for (const update_query::BoxText &b : update_query::poolTimerBoxes(r))
            cells.insert(QLatin1String(b.box), ResultCell::plain(b.text));
    }
    // operator[] would insert an empty cell for a missing box; here every box passed in was
    // inserted above. The typed cell is built from the cell's current text, so the text shown
    // stays as update_query formatted it.
    const auto typed = [&cells](const char *box, const std::function<ResultCell(const QString &)> &make) {
        ResultCell &cell = cells[QLatin1String(box)];
        cell = make(cell.text);
    };
    const auto money = [&typed](const char *box, qint64 cents) {
        typed(box, [cents](const QString &text) { return ResultCell::money(cents, text); });
    };
    const auto integer = [&typed](const char *box, qint64 n) {
        typed(box, [n](const QString &text) { return ResultCell::integer(n, text); });
    };

    // With no readable day, Text_inicio and Text_fim stay plain: the start empty, the end the
    // first 10 characters of dataHora.
    const QDate readingDay = readingDayOf(r.dataHora);
    if (readingDay.isValid()) {
        // The same subtraction as periodStart(), so the date value matches the text shown.
        const QDate start = readingDay.addDays(-r.ndias);
        typed("Text_inicio", [start](const QString &text) { return ResultCell::date(start, text); });
        typed("Text_fim", [readingDay](const QString &text) { return ResultCell::date(readingDay, text); });
    }
    money("Text_acu", r.totalAcumulado);
    for (int s = 0; s < 5; ++s)
        money(kTakingsBoxes[s], r.totalHor[s]);
    money("Text_apuro", r.apuro);
    integer("Text_perc", r.percentagem);
    // incomeThousandths() gives thousandths of the amount; 12345 becomes 12.345, kept to 3
    // decimals like its text.
    const double income = double(incomeThousandths(r.apuro, r.percentagem)) / 1000.0;
    typed("Text_receita", [income](const QString &text) { return ResultCell::number(income, 3, text); });
    // Only a pool timer has the tariff and counter boxes, so only then are they typed.
    if (poolTimer) {
        for (int s = 0; s < 5; ++s) {
            money(kWeekdayBoxes[s], r.tars[s]);
            money(kWeekendBoxes[s], r.tarf[s]);
        }
        integer("Text_power", r.nresets);
        integer("Text_jogos", r.njogos);
        integer("Text_progs", r.nprogs);
    }
    return cells;
}

} // namespace

std::vector<update_query::Record> records(Database &dados, const QString &datasis)
{
    const QStringList devices = update_query::devices(dados, datasis);
    std::vector<update_query::Record> list;
    // devices() lists in stored order; walking it backwards puts the last stored device first, as
    // the tabs do.
    for (auto sn = devices.crbegin(); sn != devices.crend(); ++sn) {
        if (std::optional<update_query::Record> r = update_query::record(dados, datasis, *sn))
            list.push_back(*r);
    }
    return list;
}

QString title(const QString &datasis)
{
    const QString caption = QCoreApplication::translate("UpdateTable", "Consulta por actualização");
    // An empty datasis gives the caption alone, with no trailing ": ".
    return datasis.isEmpty() ? caption : caption + QStringLiteral(": ") + datasis;
}

ResultTable table(const std::vector<update_query::Record> &records, const QString &title)
{
    ResultTable t;
    t.title = title;
    // Headings are built once per table, all centred, and the translation happens here, at run
    // time.
    for (const Column &c : kColumns) {
        QString heading = QCoreApplication::translate(kContext, c.heading);
        if (c.slot)
            heading += QLatin1Char(' ') + QLatin1String(c.slot);
        t.columns << ResultColumn{heading, c.width, Qt::AlignHCenter};
    }
    for (const update_query::Record &r : records) {
        const QHash<QString, ResultCell> cells = cellsByBox(r);
        ResultRow row;
        for (const Column &c : kColumns)
            row.cells << (c.box ? cells.value(QLatin1String(c.box)) : ResultCell::plain(r.sn));
        t.rows << row;
    }
    return t;
}

} // namespace brisvana::update_table
