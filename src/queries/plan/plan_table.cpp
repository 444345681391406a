/*
 * Turns a visit plan into the grid's table, under eight column headings. Each device has a line,
 * and each locality ends with a bold coloured subtotal line and an empty line. A non-empty plan
 * then gets a grand total of all localities and an empty line. The totals come from each
 * PlanLocality's own expected and income and are only added up across localities here. title
 * writes the choice into the result's name.
 */
#include "queries/plan/plan_table.h"

#include "store/collection_record.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QLocale>

namespace brisvana::plan_table {

namespace {

// The revenue between dates' colours, so that the results read alike.
constexpr quint32 kSubtotalColour = 0x000040C0;   // orange
constexpr quint32 kGrandTotalColour = 0x0000C0C0; // olive

// Columns is the count of columns, 8, and sizes each row's cell list.
enum Column { Sn, Cliente, Localidade, Ultima, Esperado, Receita, Dias, Motivo, Columns };

QString translated(const char *text)
{
    // The context "PlanTable" matches the QT_TRANSLATE_NOOP marks below; text without a
    // translation comes back as it was given.
    return QCoreApplication::translate("PlanTable", text);
}

ResultCell money(qint64 cents)
{
    // The cell carries the cents together with the text euroText writes for them.
    return ResultCell::money(cents, euroText(cents));
}

ResultRow totalsRow(ResultRow::Kind kind, const QString &locality, const QString &label, qint64 expected, qint64 income,
                    quint32 colour)
{
    // Only the locality, the label and the two amounts are filled. Every cell, the empty ones too,
    // gets bold and the colour, so the whole line stands out.
    ResultRow row;
    row.kind = kind;
    row.cells = QList<ResultCell>(Columns);
    row.cells[Localidade] = ResultCell::plain(locality);
    row.cells[Ultima] = ResultCell::plain(label);
    row.cells[Esperado] = money(expected);
    row.cells[Receita] = money(income);
    for (ResultCell &c : row.cells)
        c.withBold().withBackground(colour);
    return row;
}

} // namespace

ResultTable table(const std::vector<PlanLocality> &plan, const QString &title)
{
    ResultTable t;
    t.title = title;
    // "SN" carries no translation mark, so it goes through translated as written unless a
    // translation for it exists.
    const std::pair<const char *, int> headings[Columns] = {
        {"SN", 1100},
        {QT_TRANSLATE_NOOP("PlanTable", "Cliente"), 2400},
        {QT_TRANSLATE_NOOP("PlanTable", "Localidade"), 1600},
        {QT_TRANSLATE_NOOP("PlanTable", "Última leitura"), 2000},
        {QT_TRANSLATE_NOOP("PlanTable", "Esperado"), 1300},
        {QT_TRANSLATE_NOOP("PlanTable", "Receita esperada"), 2000},
        {QT_TRANSLATE_NOOP("PlanTable", "Dias até ao limite"), 2200},
        {QT_TRANSLATE_NOOP("PlanTable", "Motivo"), 2600}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{translated(heading), width, Qt::AlignHCenter};

    qint64 expected = 0;
    qint64 income = 0;
    for (const PlanLocality &l : plan) {
        for (const PlanRow &r : l.rows) {
            ResultRow row;
            row.cells = QList<ResultCell>(Columns);
            row.cells[Sn] = ResultCell::plain(r.sn);
            row.cells[Cliente] = ResultCell::plain(r.nome);
            row.cells[Localidade] = ResultCell::plain(r.localidade);
            // A last reading that readingTimeOf cannot read leaves its cell empty; one that it can
            // read keeps the stored text beside the parsed time.
            const QDateTime last = readingTimeOf(r.lastReading);
            row.cells[Ultima] = last.isValid() ? ResultCell::dateTime(last, r.lastReading) : ResultCell::plain({});
            row.cells[Esperado] = money(r.forecast.expected);
            row.cells[Receita] = money(r.income);
            // A device never read has an empty Dias cell, not the 0 that daysToRingDeadline gives
            // it.
            if (r.forecast.lastReading.isValid()) {
                const int days = r.forecast.daysToRingDeadline();
                row.cells[Dias] = ResultCell::integer(days, QString::number(days));
            }
            row.cells[Motivo] = ResultCell::plain(r.reasonText());
            t.rows << row;
        }
        // Each locality gets its subtotal and empty line, even one with no rows.
        t.rows << totalsRow(ResultRow::Kind::Subtotal, l.localidade, QStringLiteral("Total"), l.expected, l.income,
                            kSubtotalColour);
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
        expected += l.expected;
        income += l.income;
    }
    // The grand total appears only when the plan has localities. An empty plan gets the single
    // empty row below, so the grid is not left with no rows.
    if (!plan.empty()) {
        t.rows << totalsRow(ResultRow::Kind::Total, {},
                            QCoreApplication::translate("PlanTable", "Total de todas as localidades"), expected, income,
                            kGrandTotalColour);
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    }
    if (t.rows.isEmpty())
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

QString title(const PlanChoice &choice)
{
    // The day is written in the short form of the default locale. The minimum is written by
    // euroText, with "mínimo" translated.
    const QLocale locale;
    QString text = QCoreApplication::translate("PlanTable", "Planeamento") + QStringLiteral(": ")
                   + locale.toString(choice.day, QLocale::ShortFormat) + QStringLiteral(", ")
                   + QCoreApplication::translate("PlanTable", "mínimo %1").arg(euroText(choice.minimumIncome));
    if (choice.client)
        text += QStringLiteral(", ") + *choice.client;
    if (choice.locality)
        text += choice.client ? QStringLiteral(" (") + *choice.locality + QLatin1Char(')')
                              : QStringLiteral(", ") + *choice.locality;
    return text;
}

} // namespace brisvana::plan_table
