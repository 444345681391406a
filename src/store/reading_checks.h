#pragma once

#include "store/collection_record.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brisvana {

// What the checks read of one device reading: the fields of the record as it
// was decoded, or as TbActualizacoes and TbDiario keep them.
struct CheckedReading {
    QString sn;       // its first letter tells a pool timer ("A") from a machine
    QString dataHora; // the device's reading time, DD-MM-YYYY às HH:MM
    qint64 total_acumulado = 0;
    qint64 apuro = 0; // takings since the previous collection
    int ndias = 0;    // the device's day counter
    int nresets = 0;  // pool timers: resets since the previous collection
    // Machines: what the counted 0,50, 1,00 and 2,00 coins are worth.
    std::optional<qint64> coins;
    // The daily takings of the days since the previous collection, summed;
    // none when the ring of 40 days no longer holds every one of them.
    std::optional<qint64> dailySum;
    // Pool timers: the takings of the five bands (00-08, 08-12, 12-15, 15-20,
    // 20-24), the weekday tariffs of the bands then the weekend ones (cents an
    // hour), and the one-byte programmings counter.
    std::array<qint64, 5> bandTakings{};
    std::array<qint64, 10> tariffs{};
    int nprogs = 0;
    // Machines: the coin mechanism's IN and OUT of the 0,50, 1,00 and 2,00
    // coins (IN_50, OUT_50, IN_100, OUT_100, IN_200, OUT_200), then the happy
    // hours, Sunday to Saturday: start, end, on/off.
    std::array<int, 27> settings{};

    bool isPoolTimer() const { return sn.startsWith(QLatin1Char('A')); }
};

// What disagrees in a reading. The codes are what TbAlertas keeps.
enum class AlertKind {
    CounterAdvance, // the accumulated counter moved by other than the takings
    CounterBack,    // the accumulated counter went down: reset or replaced
    DailyTakings,   // the days' takings do not add up to the takings
    Resets,         // the pool timer was reset since the previous collection
    Coins,          // the machine's coins are worth other than the takings
    ClockBack,      // the reading time is before the previous reading's
    DayCount,       // the day counter disagrees with the dates of the readings
    Hours,          // a pool timer's band sold more hours than it had
    Tariff,         // a tariff is not the previous reading's
    Programming,    // the pool timer was programmed since the previous reading
    CoinSettings,   // a coin setting or happy hour is not the previous reading's
};

// The five bands of a pool timer's takings and tariffs, and their hours.
constexpr int kBands = 5;
constexpr std::array<int, kBands> kBandHours{8, 4, 3, 5, 4};
// The band's hours as a text: 00-08, 08-12, 12-15, 15-20, 20-24.
QString bandText(int band);

// The code of a kind. The alerts of Hours, Tariff and CoinSettings are about
// one part of the reading each (see ReadingAlert::part) and are kept with
// the part's name after the kind's code (alertCode).
QString alertKindCode(AlertKind kind);
std::optional<AlertKind> alertKindFromCode(const QString &code);

// One disagreement: EXPECTED is what the other readings or fields say,
// FOUND what the reading holds. Amounts are in cents, times in minutes
// since 01-01-2000 00:00 (see readingMinutes), the rest counts.
struct ReadingAlert {
    AlertKind kind = AlertKind::CounterAdvance;
    qint64 expected = 0;
    qint64 found = 0;
    // Which part of the reading: Hours the band (0 to 4); Tariff the tariff
    // (0 to 4 the weekday ones of the bands, 5 to 9 the weekend ones);
    // CoinSettings the setting, in the order of CheckedReading::settings.
    // 0 for the other kinds.
    int part = 0;

    bool operator==(const ReadingAlert &) const = default;
};

// What TbAlertas keeps as the alert's kind: the kind's code, and the name
// of its part for the kinds that have parts (horas_08_12, tarifa_tarf2,
// moedeiro_OUT_200).
QString alertCode(const ReadingAlert &alert);
// The kind and part that CODE names, with no values; none for a code this
// build does not know.
std::optional<ReadingAlert> alertFromCode(const QString &code);

// The fields of the decoded record R that the checks read.
CheckedReading checkedReadingOf(const RegistoRecolha &r);

// The checks of CURRENT against PREVIOUS, the reading of the same device
// stored before it. A device's first reading has nothing to be checked
// against: what it counted since it left the workshop is no collection of
// ours.
std::vector<ReadingAlert> checkReading(const CheckedReading &previous, const CheckedReading &current);

// A reading time text as minutes since 01-01-2000 00:00; none when the text
// holds no day.
std::optional<qint64> readingMinutes(const QString &dataHora);
// The reading time text of MINUTES, as readingMinutes counts them.
QString readingTimeText(qint64 minutes);

} // namespace brisvana
