#include "store/reading_checks.h"

#include <array>

namespace brisvana {

namespace {

// The accumulated counter goes round: 24 bits of cents on a pool timer, 16
// bits of 0,50 units on a machine.
qint64 counterModulus(const CheckedReading &r)
{
    return r.isPoolTimer() ? (qint64(1) << 24) : (qint64(1) << 16) * 50;
}

// The day counter is one byte: a longer gap cannot be told from its value.
constexpr int kMaxDayCount = 255;

const QDateTime &epoch()
{
    static const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return start;
}

constexpr std::array<std::pair<AlertKind, const char *>, 8> kCodes{{
    {AlertKind::CounterAdvance, "contador"},
    {AlertKind::CounterBack, "contador_recuou"},
    {AlertKind::DailyTakings, "diario"},
    {AlertKind::Resets, "resets"},
    {AlertKind::Coins, "moedas"},
    {AlertKind::ClockBack, "relogio"},
    {AlertKind::DayCount, "ndias"},
    {AlertKind::OverShort, "sobras_faltas"},
}};

} // namespace

QString alertKindCode(AlertKind kind)
{
    for (const auto &[k, code] : kCodes) {
        if (k == kind)
            return QLatin1String(code);
    }
    return {};
}

std::optional<AlertKind> alertKindFromCode(const QString &code)
{
    for (const auto &[k, c] : kCodes) {
        if (code == QLatin1String(c))
            return k;
    }
    return std::nullopt;
}

CheckedReading checkedReadingOf(const RegistoRecolha &r)
{
    CheckedReading c;
    c.sn = r.sn_texto();
    c.dataHora = r.data_leitura_texto();
    c.total_acumulado = r.Total_acumulado;
    c.apuro = r.apuro();
    c.ndias = r.Ndias;
    if (r.tipo_equipamento == 'A')
        c.nresets = r.nresets;
    else
        c.coins = qint64(r.n50) * 50 + qint64(r.n100) * 100 + qint64(r.n200) * 200;
    // The ring holds the reading day at entry Ndias and the day of the
    // previous collection at entry 0; past 39 days the oldest are overwritten.
    if (r.Ndias < RegistoRecolha::kDays) {
        qint64 sum = 0;
        for (int d = 0; d <= r.Ndias; ++d)
            sum += r.valores_diarios[d];
        c.dailySum = sum;
    }
    return c;
}

std::vector<ReadingAlert> checkReading(const CheckedReading &previous, const CheckedReading &current)
{
    std::vector<ReadingAlert> alerts;

    const qint64 advance = current.total_acumulado - previous.total_acumulado;
    if (advance < 0) {
        // A counter that went round past its top is no reset.
        if (advance + counterModulus(current) != current.apuro)
            alerts.push_back({AlertKind::CounterBack, previous.total_acumulado, current.total_acumulado});
    } else if (advance != current.apuro) {
        alerts.push_back(
            {AlertKind::CounterAdvance, previous.total_acumulado + current.apuro, current.total_acumulado});
    }

    if (current.dailySum && *current.dailySum != current.apuro)
        alerts.push_back({AlertKind::DailyTakings, current.apuro, *current.dailySum});

    if (current.isPoolTimer() && current.nresets > 0)
        alerts.push_back({AlertKind::Resets, 0, current.nresets});
    if (current.coins && *current.coins != current.apuro)
        alerts.push_back({AlertKind::Coins, current.apuro, *current.coins});

    const std::optional<qint64> before = readingMinutes(previous.dataHora);
    const std::optional<qint64> now = readingMinutes(current.dataHora);
    if (before && now) {
        if (*now < *before) {
            alerts.push_back({AlertKind::ClockBack, *before, *now});
        } else {
            // Told apart only while the gap fits the counter.
            const qint64 days = readingDayOf(previous.dataHora).daysTo(readingDayOf(current.dataHora));
            if (days <= kMaxDayCount && days != current.ndias)
                alerts.push_back({AlertKind::DayCount, days, current.ndias});
        }
    }
    return alerts;
}

std::optional<qint64> readingMinutes(const QString &dataHora)
{
    const QDateTime time = readingTimeOf(dataHora);
    if (!time.isValid())
        return std::nullopt;
    return epoch().secsTo(time) / 60;
}

QString readingTimeText(qint64 minutes)
{
    return epoch().addSecs(minutes * 60).toString(QStringLiteral("dd-MM-yyyy 'às' HH:mm"));
}

} // namespace brisvana
