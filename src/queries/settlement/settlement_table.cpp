#include "queries/settlement/settlement_table.h"

#include "store/money.h"

#include <QCoreApplication>
#include <QLocale>

#include <optional>

namespace brisvana::settlement_table {

namespace {

// The revenue between dates' colours, so that the two results read alike.
constexpr quint32 kClientColour = 0x00C0FFFF;     // light yellow
constexpr quint32 kSubtotalColour = 0x000040C0;   // orange
constexpr quint32 kGrandTotalColour = 0x0000C0C0; // olive

enum Column { Nome, Localidade, Sn, Descricao, Dias, Leituras, Apuro, Percentagem, Receita, Parte, Columns };

QString translated(const char *text)
{
    return QCoreApplication::translate("SettlementTable", text);
}

ResultCell money(qint64 cents)
{
    return ResultCell::money(cents, euroText(cents));
}

// A line of TAKINGS, INCOME and the client's PART under LABEL.
ResultRow totalsRow(ResultRow::Kind kind, int labelColumn, const QString &label, qint64 takings, qint64 income,
                    qint64 part, quint32 colour)
{
    ResultRow row;
    row.kind = kind;
    row.cells = QList<ResultCell>(Columns);
    row.cells[labelColumn] = ResultCell::plain(label);
    row.cells[Apuro] = money(takings);
    row.cells[Receita] = money(income);
    row.cells[Parte] = money(part);
    for (ResultCell &c : row.cells)
        c.withBold().withBackground(colour);
    return row;
}

// A line of the contract terms' arithmetic under LABEL: amounts in the
// columns of the takings, the income and the client's part, where given.
ResultRow termsRow(const char *label, std::optional<qint64> takings, std::optional<qint64> income,
                   std::optional<qint64> part)
{
    ResultRow row;
    row.cells = QList<ResultCell>(Columns);
    row.cells[Leituras] = ResultCell::plain(translated(label));
    if (takings)
        row.cells[Apuro] = money(*takings);
    if (income)
        row.cells[Receita] = money(*income);
    if (part)
        row.cells[Parte] = money(*part);
    return row;
}

// The lines of a client's contract terms, each only where it is not zero,
// so that a client without terms has none: the tax off the takings and the
// net left, then the income of the percentages, the fees and the raise to
// the minimum, which go to the operator and come off the client's part.
QList<ResultRow> termsRows(const SettlementStatement &client)
{
    QList<ResultRow> rows;
    if (client.tax != 0) {
        rows << termsRow(QT_TRANSLATE_NOOP("SettlementTable", "Imposto"), -client.tax, std::nullopt, -client.tax);
        rows << termsRow(QT_TRANSLATE_NOOP("SettlementTable", "Líquido"), client.net(), std::nullopt, std::nullopt);
    }
    if (client.fee != 0 || client.minimumAdjustment != 0)
        rows << termsRow(QT_TRANSLATE_NOOP("SettlementTable", "Receita das percentagens"), std::nullopt, client.income,
                         std::nullopt);
    if (client.fee != 0)
        rows << termsRow(QT_TRANSLATE_NOOP("SettlementTable", "Taxa por aparelho"), std::nullopt, client.fee,
                         -client.fee);
    if (client.minimumAdjustment != 0)
        rows << termsRow(QT_TRANSLATE_NOOP("SettlementTable", "Ajuste ao mínimo garantido"), std::nullopt,
                         client.minimumAdjustment, -client.minimumAdjustment);
    return rows;
}

} // namespace

ResultTable table(const std::vector<SettlementStatement> &statements, bool grandTotal, const QString &title)
{
    ResultTable t;
    t.title = title;
    const std::pair<const char *, int> headings[Columns] = {
        {QT_TRANSLATE_NOOP("SettlementTable", "Cliente"), 2400},
        {QT_TRANSLATE_NOOP("SettlementTable", "Localidade"), 1600},
        {"SN", 1100},
        {QT_TRANSLATE_NOOP("SettlementTable", "Descrição"), 1600},
        {QT_TRANSLATE_NOOP("SettlementTable", "Dias"), 700},
        {QT_TRANSLATE_NOOP("SettlementTable", "Leituras"), 3400},
        {QT_TRANSLATE_NOOP("SettlementTable", "Apuro"), 1300},
        {"%", 900},
        {QT_TRANSLATE_NOOP("SettlementTable", "Receita"), 1300},
        {QT_TRANSLATE_NOOP("SettlementTable", "Parte do Cliente"), 1700}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{translated(heading), width, Qt::AlignHCenter};

    qint64 takings = 0;
    qint64 income = 0; // the subtotals added as the revenue's grand total adds them
    qint64 part = 0;
    for (const SettlementStatement &client : statements) {
        ResultRow heading;
        heading.kind = ResultRow::Kind::Heading;
        heading.cells = QList<ResultCell>(Columns);
        heading.cells[Nome] = ResultCell::plain(client.nome);
        heading.cells[Localidade] = ResultCell::plain(client.localidade);
        for (ResultCell &c : heading.cells)
            c.withBold().withBackground(kClientColour);
        t.rows << heading;

        for (const SettlementDevice &d : client.devices) {
            ResultRow row;
            row.cells = QList<ResultCell>(Columns);
            row.cells[Sn] = ResultCell::plain(d.sn);
            row.cells[Descricao] = ResultCell::plain(d.descricao);
            row.cells[Dias] = ResultCell::integer(d.days, QString::number(d.days));
            row.cells[Leituras] = ResultCell::plain(d.readingTimesText());
            row.cells[Apuro] = money(d.takings);
            // A percentage that changed within the period is a text.
            row.cells[Percentagem] = d.percentages.size() == 1
                                         ? ResultCell::integer(d.percentages.front(), d.percentageText())
                                         : ResultCell::plain(d.percentageText());
            row.cells[Receita] = money(d.income);
            row.cells[Parte] = money(d.clientPart);
            t.rows << row;
        }
        t.rows << termsRows(client);
        t.rows << totalsRow(ResultRow::Kind::Subtotal, Leituras, QStringLiteral("Total"), client.takings,
                            client.operatorTotal(), client.clientPart, kSubtotalColour);
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
        takings += client.takings;
        income += client.operatorTotal();
        part += client.clientPart;
    }
    if (grandTotal && !statements.empty()) {
        // Beside the amounts, where the clients' "Total" stands.
        t.rows << totalsRow(ResultRow::Kind::Total, Leituras,
                            QCoreApplication::translate("SettlementTable", "Total de Todos os Clientes"), takings,
                            income, part, kGrandTotalColour);
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    }
    if (t.rows.isEmpty())
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

QString title(const QDate &first, const QDate &last, const SettlementSelection &selection)
{
    const QLocale locale;
    QString text = QCoreApplication::translate("SettlementTable", "Acerto de Contas") + QStringLiteral(": ")
                   + locale.toString(first, QLocale::ShortFormat) + QStringLiteral(" - ")
                   + locale.toString(last, QLocale::ShortFormat);
    if (!selection.allClients)
        text += QStringLiteral(", ") + selection.nome + QStringLiteral(" (") + selection.localidade + QLatin1Char(')');
    return text;
}

} // namespace brisvana::settlement_table
