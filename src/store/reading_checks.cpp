#include "store/reading_checks.h"

#include <algorithm>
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

constexpr std::array<std::pair<AlertKind, const char *>, 11> kCodes{{
    {AlertKind::CounterAdvance, "contador"},
    {AlertKind::CounterBack, "contador_recuou"},
    {AlertKind::DailyTakings, "diario"},
    {AlertKind::Resets, "resets"},
    {AlertKind::Coins, "moedas"},
    {AlertKind::ClockBack, "relogio"},
    {AlertKind::DayCount, "ndias"},
    {AlertKind::Hours, "horas"},
    {AlertKind::Tariff, "tarifa"},
    {AlertKind::Programming, "programacao"},
    {AlertKind::CoinSettings, "moedeiro"},
}};

// The parts of the kinds that have them, as TbAlertas names them: the bands,
// the tariff columns and the coin setting columns of TbActualizacoes.
constexpr std::array<const char *, kBands> kBandNames{"00_08", "08_12", "12_15", "15_20", "20_24"};
constexpr std::array<const char *, 10> kTariffNames{"tars0", "tars1", "tars2", "tars3", "tars4",
                                                    "tarf0", "tarf1", "tarf2", "tarf3", "tarf4"};
constexpr std::array<const char *, 27> kSettingNames{
    "IN_50",   "OUT_50",  "IN_100", "OUT_100", "IN_200",  "OUT_200", "DOM_INI", "DOM_FIM", "DOM_HH",
    "SEG_INI", "SEG_FIM", "SEG_HH", "TER_INI", "TER_FIM", "TER_HH",  "QUA_INI", "QUA_FIM", "QUA_HH",
    "QUI_INI", "QUI_FIM", "QUI_HH", "SEX_INI", "SEX_FIM", "SEX_HH",  "SAB_INI", "SAB_FIM", "SAB_HH"};

// The names of the parts of KIND; none for a kind without parts.
std::vector<const char *> partNames(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Hours: return {kBandNames.begin(), kBandNames.end()};
    case AlertKind::Tariff: return {kTariffNames.begin(), kTariffNames.end()};
    case AlertKind::CoinSettings: return {kSettingNames.begin(), kSettingNames.end()};
    default: return {};
    }
}

// The programmings counter is one byte: it went up when it moved forward by
// less than half its round (255 to 1 is two programmings); further forward
// it rather went back, as when the device was reset.
constexpr int kProgrammingsRound = 256;

// A pool timer's band sold more hours than it had: its takings, at the higher
// of the band's weekday and weekend tariff, buy more than the band's hours on
// each of DAYS days. A band with takings and no tariff sold hours it cannot
// have. A pool timer whose ten tariffs are all 0 has none set, and its bands
// are not checked.
void checkBands(const CheckedReading &current, qint64 days, std::vector<ReadingAlert> &alerts)
{
    if (std::all_of(current.tariffs.begin(), current.tariffs.end(), [](qint64 t) { return t == 0; }))
        return;
    for (int band = 0; band < kBands; ++band) {
        const qint64 tariff = std::max(current.tariffs[band], current.tariffs[band + kBands]);
        const qint64 most = kBandHours[band] * days * tariff;
        if (current.bandTakings[band] > most)
            alerts.push_back({AlertKind::Hours, most, current.bandTakings[band], band});
    }
}

// Each of the values that differs from the previous reading's.
template <std::size_t N, typename T>
void checkSame(AlertKind kind, const std::array<T, N> &previous, const std::array<T, N> &current,
               std::vector<ReadingAlert> &alerts)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (current[i] != previous[i])
            alerts.push_back({kind, qint64(previous[i]), qint64(current[i]), int(i)});
    }
}

} // namespace

QString bandText(int band)
{
    if (band < 0 || band >= kBands)
        return {};
    return QString::fromLatin1(kBandNames[band]).replace(QLatin1Char('_'), QLatin1Char('-'));
}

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
    const std::optional<ReadingAlert> alert = alertFromCode(code);
    if (!alert)
        return std::nullopt;
    return alert->kind;
}

QString alertCode(const ReadingAlert &alert)
{
    const std::vector<const char *> parts = partNames(alert.kind);
    if (parts.empty())
        return alertKindCode(alert.kind);
    if (alert.part < 0 || std::size_t(alert.part) >= parts.size())
        return {};
    return alertKindCode(alert.kind) + QLatin1Char('_') + QLatin1String(parts[std::size_t(alert.part)]);
}

std::optional<ReadingAlert> alertFromCode(const QString &code)
{
    for (const auto &[kind, c] : kCodes) {
        const QLatin1String kindCode(c);
        const std::vector<const char *> parts = partNames(kind);
        if (parts.empty()) {
            if (code == kindCode)
                return ReadingAlert{kind, 0, 0, 0};
            continue;
        }
        if (!code.startsWith(kindCode + QLatin1Char('_')))
            continue;
        const QStringView name = QStringView(code).mid(kindCode.size() + 1);
        for (std::size_t part = 0; part < parts.size(); ++part) {
            if (name == QLatin1String(parts[part]))
                return ReadingAlert{kind, 0, 0, int(part)};
        }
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
    if (r.tipo_equipamento == 'A') {
        c.nresets = r.nresets;
        for (int band = 0; band < kBands; ++band) {
            c.bandTakings[band] = r.total_hor[band];
            c.tariffs[band] = r.tars[band];
            c.tariffs[band + kBands] = r.tarf[band];
        }
        c.nprogs = r.nprogs;
    } else {
        c.coins = qint64(r.n50) * 50 + qint64(r.n100) * 100 + qint64(r.n200) * 200;
        const std::array<quint8, 6> coinSettings{r.IN_50, r.OUT_50, r.IN_100, r.OUT_100, r.IN_200, r.OUT_200};
        std::copy(coinSettings.begin(), coinSettings.end(), c.settings.begin());
        std::copy(r.happy_hours.begin(), r.happy_hours.end(), c.settings.begin() + coinSettings.size());
    }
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
    // The days between the two readings, while the clock did not go back.
    std::optional<qint64> days;
    if (before && now) {
        if (*now < *before) {
            alerts.push_back({AlertKind::ClockBack, *before, *now});
        } else {
            days = readingDayOf(previous.dataHora).daysTo(readingDayOf(current.dataHora));
            // Told apart only while the gap fits the counter.
            if (*days <= kMaxDayCount && *days != current.ndias)
                alerts.push_back({AlertKind::DayCount, *days, current.ndias});
        }
    }

    if (current.isPoolTimer()) {
        if (days)
            checkBands(current, *days, alerts);
        checkSame(AlertKind::Tariff, previous.tariffs, current.tariffs, alerts);
        const int rise = (current.nprogs - previous.nprogs + kProgrammingsRound) % kProgrammingsRound;
        if (rise > 0 && rise < kProgrammingsRound / 2)
            alerts.push_back({AlertKind::Programming, previous.nprogs, current.nprogs});
    } else {
        checkSame(AlertKind::CoinSettings, previous.settings, current.settings, alerts);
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
