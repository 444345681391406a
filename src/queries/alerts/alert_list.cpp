/*
 * Reads the stored alerts from TbAlertas, joined to their reading rows in TbActualizacoes, and
 * adds the cash counts beyond the over/short limits so that one list holds both. alerts() builds a
 * WHERE clause and its bound values from the selection, then appends rows taken from over_short.
 * countOfUpdate counts the same two sources for one update. The other functions list the clients
 * and devices that have alerts, in name order, and turn an alert's kind, part and values into text
 * in the run's language.
 */
#include "queries/alerts/alert_list.h"

#include "platform/name_order.h"
#include "queries/overshort/over_short.h"
#include "store/database.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>

namespace brisvana::alert_list {

namespace {

// The reading's row gives the client as it was written that day: a device
// that moved since still shows where it raised the alert.
const QString kSelect =
    QStringLiteral("SELECT a.sn, r.Nome, r.Cliente_localidade, a.DataHora, a.NActualizacao, a.tipo, a.esperado, a.lido "
                   "FROM TbAlertas a LEFT JOIN TbActualizacoes r ON r.rowid = a.leitura ");
// The readings of one day stay together in the order they were stored, and rowid keeps several
// alerts of one reading in the order they were written.
const QString kOrder = QStringLiteral(" ORDER BY a.dia, a.leitura, a.rowid");

} // namespace

std::vector<ListedAlert> alerts(Database &dados, const QDate &first, const QDate &last, const AlertSelection &selection)
{
    QString where;
    QVariantList values;
    // An update selection ignores FIRST and LAST, because its alerts are found by update number
    // alone.
    if (selection.kind == AlertSelection::Kind::Update) {
        where = QStringLiteral("WHERE a.NActualizacao = ?");
        values = {selection.numero};
    } else {
        where = QStringLiteral("WHERE a.dia BETWEEN ? AND ?");
        // The days are bound as ISO text, yyyy-MM-dd, so BETWEEN compares them as strings in date
        // order. A period with FIRST after LAST matches nothing.
        values = {first.toString(Qt::ISODate), last.toString(Qt::ISODate)};
        // The client filter tests the reading's row, so an alert whose reading row is gone, and so
        // has a null r.Nome, never matches a client.
        if (selection.kind == AlertSelection::Kind::Client) {
            where += QStringLiteral(" AND r.Nome = ? AND r.Cliente_localidade = ?");
            values << selection.nome << selection.localidade;
        } else if (selection.kind == AlertSelection::Kind::Device) {
            where += QStringLiteral(" AND a.sn = ?");
            values << selection.sn;
        }
    }
    QSqlQuery q = dados.run(kSelect + where + kOrder, values);
    std::vector<ListedAlert> list;
    while (q.next()) {
        // A kind this build does not know was written by a newer one.
        const std::optional<ReadingAlert> kind = alertFromCode(q.value(5).toString());
        if (!kind)
            continue;
        ListedAlert a;
        a.sn = q.value(0).toString();
        a.nome = q.value(1).toString();
        a.localidade = q.value(2).toString();
        a.dataHora = q.value(3).toString();
        a.numero = q.value(4).toInt();
        // The stored code gives both the kind and its part. The expected and found values come
        // from columns 6 and 7 as they were stored.
        a.alert = ReadingAlert{kind->kind, q.value(6).toLongLong(), q.value(7).toLongLong(), kind->part};
        list.push_back(a);
    }
    // A device selection lists only stored alerts, because the cash counts are not looked up by
    // device.
    if (selection.kind == AlertSelection::Kind::Device)
        return list;
    // The counts of cash farther from the takings than the limits allow,
    // after the alerts of the readings.
    if (cash_counts::limits(dados) == OverShortLimits{})
        return list;
    // The counts are selected over the same days, and also by the client when there is one.
    OverShortSelection counts;
    counts.first = first;
    counts.last = last;
    std::vector<OverShortRow> rows;
    // For an update, each café of the update is taken whatever its day. A café whose count is not
    // set has nothing to compare and is skipped.
    if (selection.kind == AlertSelection::Kind::Update) {
        for (const over_short::CafeCount &cafe : over_short::cafesOfUpdate(dados, selection.numero)) {
            if (cafe.count)
                rows.push_back(cafe.row);
        }
    } else {
        if (selection.kind == AlertSelection::Kind::Client) {
            counts.nome = selection.nome;
            counts.localidade = selection.localidade;
        }
        rows = over_short::rows(dados, counts);
    }
    // Only rows beyond the limits become alerts. They carry no serial number and no part, and
    // their two values are the expected takings and the counted cash in cents.
    for (const OverShortRow &row : rows) {
        if (!row.beyondLimits)
            continue;
        ListedAlert a;
        a.nome = row.nome;
        a.localidade = row.localidade;
        a.dataHora = row.dataHora;
        a.numero = row.numero;
        a.alert = ReadingAlert{AlertKind::OverShort, row.expected.cents(), row.counted.cents()};
        list.push_back(a);
    }
    return list;
}

int countOfUpdate(Database &dados, qint32 numero)
{
    // Starts from the update's stored alerts and then adds its counts beyond the limits, just as
    // alerts() would list them.
    int count = dados.value(QStringLiteral("SELECT count(*) FROM TbAlertas WHERE NActualizacao = ?"), {numero}).toInt();
    // The cafés are not read when no limits are set or when the update stored no count in
    // TbContagens.
    if (cash_counts::limits(dados) == OverShortLimits{}
        || !dados.value(QStringLiteral("SELECT 1 FROM TbContagens WHERE NActualizacao = ? LIMIT 1"), {numero})
                .isValid())
        return count;
    for (const over_short::CafeCount &cafe : over_short::cafesOfUpdate(dados, numero)) {
        if (cafe.count && cafe.row.beyondLimits)
            ++count;
    }
    return count;
}

std::optional<std::pair<QDate, QDate>> daysOfUpdate(Database &dados, qint32 numero)
{
    QSqlQuery q =
        dados.run(QStringLiteral("SELECT min(dia), max(dia) FROM TbAlertas WHERE NActualizacao = ?"), {numero});
    // min and max over no rows still give one row of nulls. Those parse to invalid dates, so an
    // update with no alerts gives nothing.
    if (!q.next())
        return std::nullopt;
    const QDate first = QDate::fromString(q.value(0).toString(), Qt::ISODate);
    const QDate last = QDate::fromString(q.value(1).toString(), Qt::ISODate);
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return std::pair{first, last};
}

std::vector<std::pair<QString, QString>> clientsWithAlerts(Database &dados)
{
    // The inner join leaves out alerts whose reading row is gone, and the null test drops readings
    // written without a client.
    QSqlQuery q = dados.run(QStringLiteral(
        "SELECT DISTINCT r.Nome, r.Cliente_localidade FROM TbAlertas a JOIN TbActualizacoes r ON r.rowid = a.leitura "
        "WHERE r.Nome IS NOT NULL"));
    std::vector<std::pair<QString, QString>> list;
    while (q.next())
        list.emplace_back(q.value(0).toString(), q.value(1).toString());
    const NameOrder order;
    // Sorted by NameOrder: by name first, then by locality.
    std::sort(list.begin(), list.end(), [&order](const auto &a, const auto &b) {
        return order.clientBefore(a.first, a.second, b.first, b.second);
    });
    return list;
}

QStringList devicesWithAlerts(Database &dados)
{
    // The serial numbers come straight from the alerts, so a device is listed even when its
    // reading row is gone.
    QStringList devices = dados.texts(QStringLiteral("SELECT DISTINCT sn FROM TbAlertas"));
    std::sort(devices.begin(), devices.end(), NameOrder());
    return devices;
}

QString kindText(AlertKind kind)
{
    // QT_TRANSLATE_NOOP only marks each text for translation; the lookup at the end translates the
    // one chosen.
    const char *text = "";
    switch (kind) {
    case AlertKind::CounterAdvance:
        text = QT_TRANSLATE_NOOP("AlertList", "Contador acumulado não bate com o apuro");
        break;
    case AlertKind::CounterBack: text = QT_TRANSLATE_NOOP("AlertList", "Contador acumulado recuou"); break;
    case AlertKind::DailyTakings: text = QT_TRANSLATE_NOOP("AlertList", "Soma dos dias não bate com o apuro"); break;
    case AlertKind::Resets: text = QT_TRANSLATE_NOOP("AlertList", "Mesa reiniciada desde o acerto anterior"); break;
    case AlertKind::Coins: text = QT_TRANSLATE_NOOP("AlertList", "Moedas contadas não batem com o apuro"); break;
    case AlertKind::ClockBack: text = QT_TRANSLATE_NOOP("AlertList", "Relógio atrás da leitura anterior"); break;
    case AlertKind::DayCount: text = QT_TRANSLATE_NOOP("AlertList", "Contador de dias não bate com as datas"); break;
    case AlertKind::OverShort: text = QT_TRANSLATE_NOOP("AlertList", "Dinheiro contado não bate com o apuro"); break;
    case AlertKind::Hours: text = QT_TRANSLATE_NOOP("AlertList", "Apuro além das horas da faixa"); break;
    case AlertKind::Tariff: text = QT_TRANSLATE_NOOP("AlertList", "Tarifa mudou desde a leitura anterior"); break;
    case AlertKind::Programming: text = QT_TRANSLATE_NOOP("AlertList", "Programado desde a leitura anterior"); break;
    case AlertKind::CoinSettings: text = QT_TRANSLATE_NOOP("AlertList", "Moedeiro ou happy hour mudou"); break;
    }
    return QCoreApplication::translate("AlertList", text);
}

QString kindText(const ReadingAlert &alert)
{
    const auto translated = [](const char *text) { return QCoreApplication::translate("AlertList", text); };
    const int part = alert.part;
    switch (alert.kind) {
    case AlertKind::Hours:
        // For Hours, PART is a band from 0 to kBands - 1.
        if (part >= 0 && part < kBands)
            return translated(QT_TRANSLATE_NOOP("AlertList", "Faixa %1: apuro além das horas da faixa"))
                .arg(bandText(part));
        break;
    case AlertKind::Tariff:
        if (part >= 0 && part < kBands)
            return translated(QT_TRANSLATE_NOOP("AlertList", "Tarifa de dias úteis da faixa %1 mudou"))
                .arg(bandText(part));
        // Tariff parts cover the bands twice: weekday tariffs first, then weekend tariffs from
        // kBands onward. So part kBands + 1 is the weekend tariff of band 1.
        if (part >= kBands && part < 2 * kBands)
            return translated(QT_TRANSLATE_NOOP("AlertList", "Tarifa de fim de semana da faixa %1 mudou"))
                .arg(bandText(part - kBands));
        break;
    case AlertKind::CoinSettings: {
        // The coin mechanism's IN and OUT of each coin, then three settings a
        // day of the happy hours, Sunday first.
        constexpr int kCoinSettings = 6;
        if (part >= 0 && part < kCoinSettings) {
            // Parts 0 to 5 are the IN and OUT of three coins whose value doubles from 50 cents.
            // Part 3 is odd, so it is OUT, and its coin is 50 << (3 / 2) = 100 cents.
            const QString coin = euroText(qint64(50) << (part / 2));
            return translated(part % 2 == 0 ? QT_TRANSLATE_NOOP("AlertList", "Moedeiro: IN da moeda de %1 mudou")
                                            : QT_TRANSLATE_NOOP("AlertList", "Moedeiro: OUT da moeda de %1 mudou"))
                .arg(coin);
        }
        static const char *const days[] = {
            QT_TRANSLATE_NOOP("AlertList", "domingo"),      QT_TRANSLATE_NOOP("AlertList", "segunda-feira"),
            QT_TRANSLATE_NOOP("AlertList", "terça-feira"),  QT_TRANSLATE_NOOP("AlertList", "quarta-feira"),
            QT_TRANSLATE_NOOP("AlertList", "quinta-feira"), QT_TRANSLATE_NOOP("AlertList", "sexta-feira"),
            QT_TRANSLATE_NOOP("AlertList", "sábado")};
        static const char *const settings[] = {QT_TRANSLATE_NOOP("AlertList", "Happy hour de %1 mudou: início"),
                                               QT_TRANSLATE_NOOP("AlertList", "Happy hour de %1 mudou: fim"),
                                               QT_TRANSLATE_NOOP("AlertList", "Happy hour de %1 ligada ou desligada")};
        // After the coin parts come seven days of three settings each, 21 in all. Part 13 is
        // setting 7: 7 % 3 = 1 picks the end, and 7 / 3 = 2 picks Tuesday.
        const int setting = part - kCoinSettings;
        if (setting >= 0 && setting < 21)
            return translated(settings[setting % 3]).arg(translated(days[setting / 3]));
        break;
    }
    default: break;
    }
    // Parts out of range, and kinds without parts, fall back to the plain text of the kind.
    return kindText(alert.kind);
}

QString valueText(AlertKind kind, qint64 value)
{
    // Money kinds, OverShort among them, read as euros from cents. A ClockBack value goes through
    // readingTimeText, and every other kind is a plain number.
    switch (kind) {
    case AlertKind::CounterAdvance:
    case AlertKind::CounterBack:
    case AlertKind::DailyTakings:
    case AlertKind::Coins:
    case AlertKind::Hours:
    case AlertKind::Tariff:
    case AlertKind::OverShort: return euroText(value);
    case AlertKind::ClockBack: return readingTimeText(value);
    case AlertKind::Resets:
    case AlertKind::DayCount:
    case AlertKind::Programming:
    case AlertKind::CoinSettings: break;
    }
    return QString::number(value);
}

} // namespace brisvana::alert_list
