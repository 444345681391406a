/*
 * Works out the over and short of counted cafés. rows reads counts joined to their readings for
 * the selection, summing each café's takings and machine coins. Two more queries over the span of
 * update numbers found then gather the alerted cafés and the counted coins, and each row is then
 * classified by cause and beyondLimits. cafesOfUpdate does the same for a single update through
 * cash_counts and includes cafés that were not counted. Throughout, a café is identified by its
 * update number, name and locality, joined by cafeKey.
 */
#include "queries/overshort/over_short.h"

#include "store/database.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <cstdlib>

namespace brisvana::over_short {

namespace {

// A reading time DD-MM-YYYY às HH:MM as its day YYYY-MM-DD, in SQL both
// stores read alike.
const QString kReadingDay = QStringLiteral("(substr(r.DataHora, 7, 4) || '-' || substr(r.DataHora, 4, 2) || '-' || "
                                           "substr(r.DataHora, 1, 2))");

// The largest coin a machine takes, in cents: counts whose worth lies
// within it of the machine's agree "within one coin".
constexpr qint64 kLargestCoin = 200;

QString cafeKey(qint32 numero, const QString &nome, const QString &localidade)
{
    // Joins the three parts with newlines into one hash key; two cafés share a key only when all
    // three parts match, provided no part contains a newline.
    return QStringLiteral("%1\n%2\n%3").arg(numero).arg(nome, localidade);
}

// The coins of the café's machines: those of SN, or of all when SN is empty.
std::optional<CoinCount> machineCoins(const CafeOfUpdate &cafe, const QString &sn)
{
    CoinCount sum;
    bool found = false;
    for (const CoinCount &machine : cafe.machineCoins) {
        if (!sn.isEmpty() && machine.sn != sn)
            continue;
        sum.coins50 += machine.coins50;
        sum.coins100 += machine.coins100;
        sum.coins200 += machine.coins200;
        found = true;
    }
    // No match gives nullopt rather than zero coins, so cause skips a counted device that has no
    // machine reading instead of comparing it with nothing.
    if (!found)
        return std::nullopt;
    return sum;
}

} // namespace

OverShortCause cause(const CafeOfUpdate &cafe, const CashCount &count, bool deviceAlert)
{
    // The checks run in priority order: an alert beats everything, then a counting mix-up on any
    // machine, and only then a mismatch of totals.
    if (deviceAlert)
        return OverShortCause::Device;
    for (const CoinCount &counted : count.coins) {
        const std::optional<CoinCount> machine = machineCoins(cafe, counted.sn);
        if (!machine)
            continue;
        const bool sameNumbers = counted.coins50 == machine->coins50 && counted.coins100 == machine->coins100
                                 && counted.coins200 == machine->coins200;
        // Counting needs two things: the numbers per coin value differ, and the worths differ by
        // no more than 200 cents. Equal numbers fall through to the totals check.
        if (!sameNumbers && std::llabs(counted.value().cents() - machine->value().cents()) <= kLargestCoin)
            return OverShortCause::Counting;
    }
    // With no alert and no counting mix-up, any gap between the total counted and the expected
    // total is put after the device; equal totals give None.
    if (count.counted != cafe.expected)
        return OverShortCause::AfterDevice;
    return OverShortCause::None;
}

bool beyondLimits(Money expected, qint64 difference, const OverShortLimits &limits)
{
    const qint64 magnitude = std::llabs(difference);
    // Each limit is optional, and an absent one never triggers. The comparison is strict.
    if (limits.cents && magnitude > *limits.cents)
        return true;
    // |difference| / expected x 100 > limit / 100, in whole numbers.
    if (limits.hundredthsOfPercent && magnitude * 10000 > *limits.hundredthsOfPercent * expected.cents())
        return true;
    return false;
}

std::optional<double> percentOf(qint64 difference, Money expected)
{
    if (expected.cents() == 0)
        return std::nullopt;
    // Works in hundredths of a percent and then divides: -125 cents against 10000 gives -125,
    // which rounds to -125, so -1.25. std::round sends halves away from zero.
    return std::round(double(difference) * 10000.0 / double(expected.cents())) / 100.0;
}

QString percentText(double percent, QChar decimalMark)
{
    // The percent is turned into hundredths and written the way Money writes cents, so it uses the
    // same mark as the money columns.
    return Money(std::llround(percent * 100.0)).decimalText(decimalMark);
}

std::vector<OverShortRow> rows(Database &dados, const OverShortSelection &selection)
{
    const QString first = selection.first.toString(Qt::ISODate);
    const QString last = selection.last.toString(Qt::ISODate);
    // Reading days are compared as ISO text, which sorts in date order; BETWEEN includes both end
    // days.
    QString where = QStringLiteral(" WHERE ") + kReadingDay + QStringLiteral(" BETWEEN ? AND ?");
    QVariantList values{first, last};
    // A café filter needs both name and locality; one alone is ignored.
    if (selection.nome && selection.localidade) {
        where += QStringLiteral(" AND c.Nome = ? AND c.Localidade = ?");
        values << *selection.nome << *selection.localidade;
    }
    if (selection.collector) {
        where += QStringLiteral(" AND k.Colector = ?");
        values << *selection.collector;
    }

    std::vector<OverShortRow> list;
    std::vector<CafeOfUpdate> cafes;
    QHash<QString, size_t> index;
    // lowest and highest bound the alert and coin queries to the update numbers found. highest
    // starts at -1, and the early return below stops the later queries when nothing was found.
    qint32 lowest = 0;
    qint32 highest = -1;
    {
        // Gives one row per reading of a counted café. Readings are joined by update number, name
        // and locality, with null reading names compared as empty, and the collector is optional.
        // Ordering by rowid keeps readings in stored order, so the first reading gives dataHora.
        QSqlQuery q = dados.run(
            QStringLiteral("SELECT c.NActualizacao, c.Nome, c.Localidade, c.Contado, coalesce(k.Colector, ''), r.sn, "
                           "r.apuro, r.n50, r.n100, r.n200, r.DataHora FROM TbContagens c "
                           "JOIN TbActualizacoes r ON r.NActualizacao = c.NActualizacao "
                           "AND coalesce(r.Nome, '') = c.Nome AND coalesce(r.Cliente_localidade, '') = c.Localidade "
                           "LEFT JOIN TbColectorActualizacao k ON k.NActualizacao = c.NActualizacao")
                + where + QStringLiteral(" ORDER BY c.NActualizacao, r.rowid"),
            values);
        while (q.next()) {
            const qint32 numero = q.value(0).toInt();
            const QString nome = q.value(1).toString();
            const QString localidade = q.value(2).toString();
            const QString key = cafeKey(numero, nome, localidade);
            auto found = index.constFind(key);
            // A café's first reading creates both its row and its CafeOfUpdate at the same index,
            // so list, cafes and later coins stay aligned.
            if (found == index.constEnd()) {
                OverShortRow row;
                row.numero = numero;
                row.nome = nome;
                row.localidade = localidade;
                row.counted = Money(q.value(3).toLongLong());
                row.collector = q.value(4).toString();
                row.dataHora = q.value(10).toString();
                list.push_back(row);
                cafes.push_back(CafeOfUpdate{nome, localidade, Money(), {}, {}});
                found = index.insert(key, list.size() - 1);
                // On the first row lowest takes that number, because its starting 0 might be below
                // every real update number.
                lowest = list.size() == 1 ? numero : std::min(lowest, numero);
                highest = std::max(highest, numero);
            }
            CafeOfUpdate &cafe = cafes[*found];
            const QString sn = q.value(5).toString();
            // Every reading adds its takings and its serial, but only serials starting with 'B'
            // add machine coin counts.
            cafe.expected += Money(q.value(6).toLongLong());
            cafe.devices << sn;
            if (sn.startsWith(QLatin1Char('B')))
                cafe.machineCoins.push_back(
                    CoinCount{sn, q.value(7).toLongLong(), q.value(8).toLongLong(), q.value(9).toLongLong()});
        }
    }
    if (list.empty())
        return list;

    // The cafés whose readings raised an alert in their update.
    QSet<QString> alerted;
    {
        // The span may include updates that were not selected. Alerts are only consulted for keys
        // of listed rows, and coins for unknown keys are dropped, so those extra updates have no
        // effect.
        QSqlQuery q = dados.run(QStringLiteral("SELECT DISTINCT a.NActualizacao, coalesce(r.Nome, ''), "
                                               "coalesce(r.Cliente_localidade, '') FROM TbAlertas a "
                                               "JOIN TbActualizacoes r ON r.rowid = a.leitura "
                                               "WHERE a.NActualizacao BETWEEN ? AND ?"),
                                {lowest, highest});
        while (q.next())
            alerted.insert(cafeKey(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()));
    }
    std::vector<std::vector<CoinCount>> coins(list.size());
    {
        QSqlQuery q = dados.run(QStringLiteral("SELECT NActualizacao, Nome, Localidade, sn, m50, m100, m200 "
                                               "FROM TbContagemMoedas WHERE NActualizacao BETWEEN ? AND ?"),
                                {lowest, highest});
        while (q.next()) {
            const auto found =
                index.constFind(cafeKey(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()));
            if (found != index.constEnd())
                coins[*found].push_back(CoinCount{q.value(3).toString(), q.value(4).toLongLong(),
                                                  q.value(5).toLongLong(), q.value(6).toLongLong()});
        }
    }
    // Classification waits until all three queries are done, because it needs the summed takings,
    // the counted coins and the alerts together.
    const OverShortLimits limits = cash_counts::limits(dados);
    for (size_t i = 0; i < list.size(); ++i) {
        OverShortRow &row = list[i];
        row.expected = cafes[i].expected;
        const CashCount count{row.numero, row.nome, row.localidade, row.counted, coins[i]};
        row.cause = cause(cafes[i], count, alerted.contains(cafeKey(row.numero, row.nome, row.localidade)));
        row.beyondLimits = beyondLimits(row.expected, row.difference(), limits);
    }
    return list;
}

std::vector<CafeCount> cafesOfUpdate(Database &dados, qint32 numero)
{
    std::vector<CafeCount> list;
    // Starts from cash_counts' list of the update's cafés, so uncounted cafés still appear, with
    // counted, cause and beyondLimits left at their defaults.
    QSet<QString> alerted;
    {
        QSqlQuery q =
            dados.run(QStringLiteral("SELECT DISTINCT coalesce(r.Nome, ''), coalesce(r.Cliente_localidade, '') "
                                     "FROM TbAlertas a JOIN TbActualizacoes r ON r.rowid = a.leitura "
                                     "WHERE a.NActualizacao = ?"),
                      {numero});
        while (q.next())
            alerted.insert(cafeKey(numero, q.value(0).toString(), q.value(1).toString()));
    }
    const OverShortLimits limits = cash_counts::limits(dados);
    const std::optional<QString> collector = cash_counts::updateCollector(dados, numero);
    for (const CafeOfUpdate &cafe : cash_counts::cafesOfUpdate(dados, numero)) {
        CafeCount c;
        c.cafe = cafe;
        c.count = cash_counts::count(dados, numero, cafe.nome, cafe.localidade);
        c.row.numero = numero;
        // The update's collector is shared by every café, and is empty when there is none.
        c.row.collector = collector.value_or(QString());
        c.row.nome = cafe.nome;
        c.row.localidade = cafe.localidade;
        c.row.expected = cafe.expected;
        if (c.count) {
            c.row.counted = c.count->count.counted;
            c.row.cause = cause(cafe, c.count->count, alerted.contains(cafeKey(numero, cafe.nome, cafe.localidade)));
            c.row.beyondLimits = beyondLimits(c.row.expected, c.row.difference(), limits);
        }
        list.push_back(c);
    }
    return list;
}

QString causeText(OverShortCause cause)
{
    const char *text = "";
    switch (cause) {
    case OverShortCause::None: break;
    case OverShortCause::AfterDevice: text = QT_TRANSLATE_NOOP("OverShort", "Depois do aparelho"); break;
    case OverShortCause::Device: text = QT_TRANSLATE_NOOP("OverShort", "Aparelho"); break;
    case OverShortCause::Counting: text = QT_TRANSLATE_NOOP("OverShort", "Contagem"); break;
    }
    // None keeps the empty text and gives an empty string without translating. The other texts are
    // marked for translation under OverShort and translated at run time.
    return *text ? QCoreApplication::translate("OverShort", text) : QString();
}

} // namespace brisvana::over_short
