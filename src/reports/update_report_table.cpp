/*
 * Lays out the update report as a ResultTable for the grid. table adds the ten columns of kColumns
 * with translated, centred headings, and then one row for each device. deviceRow pairs each typed
 * value with the text that UpdateReportRow::texts gives at the same position. After the devices
 * come trailing rows, which depend on whether totals are given. totalsOf builds those totals by
 * passing every row to UpdateReportTotals::count.
 */
#include "reports/update_report_table.h"

#include "store/collection_record.h"
#include "store/money.h"

#include <QCoreApplication>

namespace brisvana::update_report_table {

namespace {

// heading is the untranslated source text; table translates it in the UpdateReportTable context.
struct Column {
    int width;
    const char *heading;
};

// The grid's columns, under the headings of the update report window.
const Column kColumns[] = {
    {1500, QT_TRANSLATE_NOOP("UpdateReportTable", "Nome")},
    {1500, QT_TRANSLATE_NOOP("UpdateReportTable", "Localidade")},
    {1000, QT_TRANSLATE_NOOP("UpdateReportTable", "SNº")},
    {1500, QT_TRANSLATE_NOOP("UpdateReportTable", "Descricao")},
    {1000, QT_TRANSLATE_NOOP("UpdateReportTable", "Apuro")},
    {750, QT_TRANSLATE_NOOP("UpdateReportTable", "%")},
    {1000, QT_TRANSLATE_NOOP("UpdateReportTable", "Receita")},
    {1000, QT_TRANSLATE_NOOP("UpdateReportTable", "Acumulado")},
    {2000, QT_TRANSLATE_NOOP("UpdateReportTable", "Data\\Hora")},
    {750, QT_TRANSLATE_NOOP("UpdateReportTable", "NºDias")},
};

// The income in cents, single precision, as the number of euros the grid
// shows.
ResultCell income(float cents, const QString &text)
{
    // The cell's number is the euros that eurosRounded gives, with 3 decimals, while its text is
    // the one passed in.
    return ResultCell::number(eurosRounded(cents), 3, text);
}

ResultCell readingTime(const QString &text)
{
    const QDateTime time = readingTimeOf(text);
    // A time that readingTimeOf cannot read is still shown, as plain text.
    return time.isValid() ? ResultCell::dateTime(time, text) : ResultCell::plain(text);
}

ResultRow deviceRow(const UpdateReportRow &r)
{
    // texts is indexed 0 to 9 in the order of kColumns, so both orders must change together.
    const ReportRowTexts texts = r.texts();
    ResultRow row;
    row.cells = {ResultCell::plain(texts[0]),
                 ResultCell::plain(texts[1]),
                 ResultCell::plain(texts[2]),
                 ResultCell::plain(texts[3]),
                 ResultCell::money(r.apuro, texts[4]),
                 ResultCell::integer(r.percentagem, texts[5]),
                 income(r.receita, texts[6]),
                 ResultCell::money(r.acumulado, texts[7]),
                 readingTime(texts[8]),
                 ResultCell::integer(r.ndias, texts[9])};
    return row;
}

ResultRow totalsRow(const UpdateReportTotals &totals)
{
    // The grid writes "Total:" in both languages.
    const QString label = QStringLiteral("Total:");
    ResultRow row;
    row.kind = ResultRow::Kind::Total;
    // Only seven cells: "Total:" under Descricao and under %, the takings sum under Apuro and the
    // income sum under Receita; the later columns get no cell.
    row.cells = {ResultCell(),
                 ResultCell(),
                 ResultCell(),
                 ResultCell::plain(label).withBold(),
                 ResultCell::money(totals.total_apuro, formata_valor(totals.total_apuro)).withBold(),
                 ResultCell::plain(label).withBold(),
                 income(totals.total_receita, eurosText(totals.total_receita)).withBold()};
    return row;
}

ResultRow emptyRow()
{
    ResultRow row;
    // An Empty row holds no cells.
    row.kind = ResultRow::Kind::Empty;
    return row;
}

} // namespace

ResultTable table(const std::vector<UpdateReportRow> &rows, const std::optional<UpdateReportTotals> &totals,
                  const QString &title)
{
    ResultTable t;
    t.title = title;
    for (const Column &c : kColumns)
        t.columns << ResultColumn{QCoreApplication::translate("UpdateReportTable", c.heading), c.width,
                                  Qt::AlignHCenter};
    for (const UpdateReportRow &r : rows)
        t.rows << deviceRow(r);
    // With totals the rows end with two empty rows and the totals row; without them, with the
    // single empty row.
    if (totals)
        t.rows << emptyRow() << emptyRow() << totalsRow(*totals);
    else
        t.rows << emptyRow();
    return t;
}

UpdateReportTotals totalsOf(const std::vector<UpdateReportRow> &rows)
{
    UpdateReportTotals totals;
    for (const UpdateReportRow &r : rows)
        totals.count(r);
    return totals;
}

QString titleOfUpdate(const QString &numero)
{
    // Only the prefix is translated; ": " and the number are appended as they are.
    return QCoreApplication::translate("UpdateReportTable", "Relatório da actualização") + QStringLiteral(": ")
           + numero;
}

} // namespace brisvana::update_report_table
