/*
 * Turns a list of alerts into a ResultTable for the alerts grid and its exports, and gives the
 * list its title. Each alert becomes one row of eight cells ordered by the Column enum, and
 * valueCell types the two values by the alert's kind. An empty row closes the table.
 */
#include "queries/alerts/alert_table.h"

#include "store/collection_record.h"

#include <QCoreApplication>
#include <QLocale>

namespace brisvana::alert_table {

namespace {

// Columns comes last and is the number of columns; it sizes both the headings and each row's
// cells, so a new column must go before it.
enum Column { Sn, Nome, Localidade, Leitura, Actualizacao, Alerta, Esperado, Lido, Columns };

QString translated(const char *text)
{
    return QCoreApplication::translate("AlertTable", text);
}

// The cell's text comes from valueText, so the grid and the spreadsheet read alike; the kind
// decides the value a spreadsheet holds.
ResultCell valueCell(AlertKind kind, qint64 value)
{
    const QString text = alert_list::valueText(kind, value);
    switch (kind) {
    case AlertKind::CounterAdvance:
    case AlertKind::CounterBack:
    case AlertKind::DailyTakings:
    case AlertKind::Coins:
    case AlertKind::Hours:
    case AlertKind::Tariff: return ResultCell::money(value, text);
    // A ClockBack value is parsed back from its own text with readingTimeOf, which gives the cell
    // its date and time.
    case AlertKind::ClockBack: return ResultCell::dateTime(readingTimeOf(text), text);
    case AlertKind::Resets:
    case AlertKind::DayCount:
    case AlertKind::Programming:
    case AlertKind::CoinSettings: break;
    }
    return ResultCell::integer(value, text);
}

} // namespace

ResultTable table(const std::vector<ListedAlert> &alerts, const QString &title)
{
    ResultTable t;
    t.title = title;
    // SN stays untranslated. The widths are in twips.
    const std::pair<const char *, int> headings[Columns] = {{"SN", 1100},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Cliente"), 2400},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Localidade"), 1600},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Leitura"), 2200},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Actualização"), 1300},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Alerta"), 4400},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Esperado"), 2200},
                                                            {QT_TRANSLATE_NOOP("AlertTable", "Lido"), 2200}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{translated(heading), width, Qt::AlignHCenter};

    for (const ListedAlert &a : alerts) {
        ResultRow row;
        // The row is sized to Columns up front so that each cell can be set by its column.
        row.cells = QList<ResultCell>(Columns);
        row.cells[Sn] = ResultCell::plain(a.sn);
        row.cells[Nome] = ResultCell::plain(a.nome);
        row.cells[Localidade] = ResultCell::plain(a.localidade);
        // The reading time keeps its text for display and is parsed for the typed value.
        row.cells[Leitura] = ResultCell::dateTime(readingTimeOf(a.dataHora), a.dataHora);
        row.cells[Actualizacao] = ResultCell::integer(a.numero, QString::number(a.numero));
        row.cells[Alerta] = ResultCell::plain(alert_list::kindText(a.alert));
        row.cells[Esperado] = valueCell(a.alert.kind, a.alert.expected);
        row.cells[Lido] = valueCell(a.alert.kind, a.alert.found);
        t.rows << row;
    }
    // The closing empty row is added even when there are no alerts.
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

QString title(const QDate &first, const QDate &last, const AlertSelection &selection)
{
    QString text = translated("Alertas") + QStringLiteral(": ");
    // An update's title leaves out the days, because its list ignores them.
    if (selection.kind == AlertSelection::Kind::Update)
        return text + QCoreApplication::translate("AlertTable", "actualização %1").arg(selection.numero);
    // The default QLocale gives the short date form used in this run.
    const QLocale locale;
    text += locale.toString(first, QLocale::ShortFormat) + QStringLiteral(" - ")
            + locale.toString(last, QLocale::ShortFormat);
    if (selection.kind == AlertSelection::Kind::Client)
        text += QStringLiteral(", ") + selection.nome + QStringLiteral(" (") + selection.localidade + QLatin1Char(')');
    else if (selection.kind == AlertSelection::Kind::Device)
        text += QStringLiteral(", ") + selection.sn;
    return text;
}

} // namespace brisvana::alert_table
