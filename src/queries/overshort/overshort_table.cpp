/*
 * Lays out over and short rows for display and for storage. ordered groups the rows by collector.
 * table turns them into cells, adds a subtotal after each collector's run and finishes with a
 * grand total. title describes the selection, and store replaces TbSobrasFaltas with the same rows
 * in one transaction. table expects rows from ordered, because it closes a subtotal whenever the
 * collector changes.
 */
#include "queries/overshort/overshort_table.h"

#include "platform/name_order.h"
#include "store/database.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace brisvana::overshort_table {

namespace {

constexpr quint32 kBeyondColour = 0x008080FF;     // light red
constexpr quint32 kSubtotalColour = 0x000040C0;   // orange, as the revenue's subtotals
constexpr quint32 kGrandTotalColour = 0x0000C0C0; // olive, as its total

// Indices into each row's cells; Columns is their count and sizes every cell list and the headings
// array.
enum Column { Actualizacao, Colector, Nome, Localidade, Esperado, Contado, Diferenca, Percentagem, Origem, Columns };

QString translated(const char *text)
{
    return QCoreApplication::translate("OverShortTable", text);
}

ResultCell money(qint64 cents)
{
    // Keeps the numeric cents and their euro text together in one cell.
    return ResultCell::money(cents, euroText(cents));
}

ResultCell percentCell(qint64 difference, Money expected, QChar decimalMark)
{
    const std::optional<double> percent = over_short::percentOf(difference, expected);
    // The cell is blank when nothing was expected, since there is no percentage.
    if (!percent)
        return ResultCell::plain(QString());
    return ResultCell::number(*percent, 2, over_short::percentText(*percent, decimalMark));
}

QString collectorText(const QString &collector)
{
    // Subtotals and stored lines show a placeholder for rows without a collector, while each row's
    // own Colector cell keeps the empty name.
    return collector.isEmpty() ? translated(QT_TRANSLATE_NOOP("OverShortTable", "(sem colector)")) : collector;
}

ResultRow totalsRow(ResultRow::Kind kind, const QString &label, const QString &collector, qint64 expected,
                    qint64 counted, quint32 colour, QChar decimalMark)
{
    ResultRow row;
    row.kind = kind;
    row.cells = QList<ResultCell>(Columns);
    row.cells[Actualizacao] = ResultCell::plain(label);
    row.cells[Colector] = ResultCell::plain(collector);
    row.cells[Esperado] = money(expected);
    row.cells[Contado] = money(counted);
    row.cells[Diferenca] = money(counted - expected);
    row.cells[Percentagem] = percentCell(counted - expected, Money(expected), decimalMark);
    // Nome, Localidade and Origem stay blank in totals rows, but every cell gets bold and the
    // colour so the whole line is shaded.
    for (ResultCell &c : row.cells)
        c.withBold().withBackground(colour);
    return row;
}

} // namespace

std::vector<OverShortRow> ordered(std::vector<OverShortRow> rows)
{
    const NameOrder order;
    std::stable_sort(rows.begin(), rows.end(), [&order](const OverShortRow &a, const OverShortRow &b) {
        // Rows without a collector sort after all named ones. The stable sort keeps the update and
        // reading order from over_short::rows within each collector.
        if (a.collector.isEmpty() != b.collector.isEmpty())
            return b.collector.isEmpty();
        return order.compare(a.collector, b.collector) < 0;
    });
    return rows;
}

ResultTable table(const std::vector<OverShortRow> &rows, const QString &title, QChar decimalMark)
{
    ResultTable t;
    t.title = title;
    const std::pair<const char *, int> headings[Columns] = {{QT_TRANSLATE_NOOP("OverShortTable", "Actualização"), 1300},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Colector"), 1800},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Cliente"), 2400},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Localidade"), 1600},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Esperado"), 1400},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Contado"), 1400},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Diferença"), 1400},
                                                            {"%", 900},
                                                            {QT_TRANSLATE_NOOP("OverShortTable", "Origem"), 2200}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{translated(heading), width, Qt::AlignHCenter};

    qint64 expected = 0;
    qint64 counted = 0;
    qint64 groupExpected = 0;
    qint64 groupCounted = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const OverShortRow &r = rows[i];
        ResultRow row;
        row.cells = QList<ResultCell>(Columns);
        row.cells[Actualizacao] = ResultCell::integer(r.numero, QString::number(r.numero));
        row.cells[Colector] = ResultCell::plain(r.collector);
        row.cells[Nome] = ResultCell::plain(r.nome);
        row.cells[Localidade] = ResultCell::plain(r.localidade);
        row.cells[Esperado] = money(r.expected.cents());
        row.cells[Contado] = money(r.counted.cents());
        row.cells[Diferenca] = money(r.difference());
        row.cells[Percentagem] = percentCell(r.difference(), r.expected, decimalMark);
        row.cells[Origem] = ResultCell::plain(over_short::causeText(r.cause));
        // For rows beyond the limits, only the difference and percentage cells are highlighted.
        if (r.beyondLimits) {
            row.cells[Diferenca].withBackground(kBeyondColour);
            row.cells[Percentagem].withBackground(kBeyondColour);
        }
        t.rows << row;
        groupExpected += r.expected.cents();
        groupCounted += r.counted.cents();
        // A subtotal closes at the last row or when the next collector differs. Rows A, A, B give
        // A, A, Subtotal A, B, Subtotal B, then Total.
        if (i + 1 == rows.size() || rows[i + 1].collector != r.collector) {
            t.rows << totalsRow(ResultRow::Kind::Subtotal, translated(QT_TRANSLATE_NOOP("OverShortTable", "Subtotal")),
                                collectorText(r.collector), groupExpected, groupCounted, kSubtotalColour, decimalMark);
            expected += groupExpected;
            counted += groupCounted;
            groupExpected = 0;
            groupCounted = 0;
        }
    }
    // The grand total adds up the subtotals; with no rows it shows zeros and a blank percentage.
    t.rows << totalsRow(ResultRow::Kind::Total, translated(QT_TRANSLATE_NOOP("OverShortTable", "Total")), QString(),
                        expected, counted, kGrandTotalColour, decimalMark);
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

QString title(const OverShortSelection &selection)
{
    // A default QLocale, so the dates follow the application's default locale in short format.
    const QLocale locale;
    QString text = translated(QT_TRANSLATE_NOOP("OverShortTable", "Sobras e Faltas")) + QStringLiteral(": ")
                   + locale.toString(selection.first, QLocale::ShortFormat) + QStringLiteral(" - ")
                   + locale.toString(selection.last, QLocale::ShortFormat);
    if (selection.collector)
        text += QStringLiteral(", ") + *selection.collector;
    // The café is named only when both parts are set, matching the filter in over_short::rows.
    if (selection.nome && selection.localidade)
        text +=
            QStringLiteral(", ") + *selection.nome + QStringLiteral(" (") + *selection.localidade + QLatin1Char(')');
    return text;
}

void store(Database &dados, const std::vector<OverShortRow> &rows, const OverShortSelection &selection,
           QChar decimalMark)
{
    QList<QVariantList> lines;
    int order = 0;
    for (const OverShortRow &r : rows) {
        const std::optional<double> percent = over_short::percentOf(r.difference(), r.expected);
        // The values follow the column list below in order. ordem numbers the rows from 1 in the
        // given order, and the percentage is stored as text with the run's decimal mark.
        lines.append({collectorText(r.collector), r.numero, r.nome, r.localidade, r.expected.cents(), r.counted.cents(),
                      r.difference(), percent ? over_short::percentText(*percent, decimalMark) : QString(),
                      over_short::causeText(r.cause), ++order, selection.first.toString(Qt::ISODate),
                      selection.last.toString(Qt::ISODate)});
    }
    // The delete and the insert share one transaction. Any failure rolls back, leaving the
    // previous contents in place, and rethrows.
    dados.beginTransaction();
    try {
        dados.run(QStringLiteral("DELETE FROM TbSobrasFaltas"));
        dados.insertRows(QStringLiteral("TbSobrasFaltas"),
                         QStringLiteral("Colector NActualizacao Nome Localidade esperado contado diferenca "
                                        "percentagem origem ordem data_inicial data_final")
                             .split(QLatin1Char(' ')),
                         lines);
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

QString reportTemplate()
{
    return QStringLiteral("sobras_faltas.rpt");
}

} // namespace brisvana::overshort_table
