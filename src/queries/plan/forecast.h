#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace brisvana {

class Database;

// The takings a device is expected to hold on a day, forecast from its own
// history of daily takings, and the days by which it must be read.
//
// The history is the device's daily takings (TbDiario) of the 56 days
// before its last reading, added up per day (a reading day holds the part
// before the reading and, from the next reading, the part after it). A day
// of those without a stored value counts as 0 when the device was read on
// both sides of it (its ring of 40 days no longer held it when it was read
// after it); a day before every reading of the device is not known and is
// left out. The forecast for a day D is the sum, over every day from the
// day after the last reading up to D, of the mean of the days counted on
// the same weekday; a weekday with no day counted takes the mean of every
// day counted. A device with no stored value among those days expects
// nothing and has no history.
namespace plan_forecast {

// The days before the last reading a forecast learns from.
constexpr int kHistoryDays = 56;
// The days of takings a device's ring holds: a reading this many days
// after the last one has lost the day of the last reading.
constexpr int kRingDays = 40;
// The days a device's one-byte day counter counts up to.
constexpr int kCounterDays = 255;

// A row of a device's daily takings: its day, the day of the reading that
// stored it and its takings in cents.
struct StoredDay {
    QDate day;
    QDate readingDay;
    qint64 cents = 0;
};

// What the store holds of one device.
struct DeviceHistory {
    std::vector<QDate> readingDays; // the days of its readings, in any order
    std::vector<StoredDay> days;    // its rows of daily takings, in any order
    QString lastReadingTime;        // its last reading's time as stored, when read from the store

    // The history as it stood on LASTREADING, once the reading of that day
    // was stored: the readings up to it and the rows they stored.
    DeviceHistory asOf(const QDate &lastReading) const;
};

struct Forecast {
    QDate lastReading;     // invalid for a device never read
    bool noHistory = true; // no stored value among the days learnt from
    // The mean takings of each weekday in cents, Monday first, and of every
    // day counted.
    std::array<double, 7> weekdayMeans{};
    double dayMean = 0;
    int daysCounted = 0;
    QDate day;             // the day forecast for
    qint64 expected = 0;   // cents since the last reading up to DAY, halves to even
    QDate ringDeadline;    // last reading + 40 days: its ring overwrites uncollected days
    QDate counterDeadline; // last reading + 255 days: its day counter is full

    // The days from DAY to the ring's deadline: 0 on it, less after it.
    int daysToRingDeadline() const;
    bool ringDeadlineReached() const { return ringDeadline.isValid() && ringDeadline <= day; }
    bool counterDeadlineReached() const { return counterDeadline.isValid() && counterDeadline <= day; }
};

// The forecast of HISTORY for DAY. A DAY on or before the last reading
// expects nothing.
Forecast forecast(const DeviceHistory &history, const QDate &day);

// The history of the device SN that the forecast learns from: its readings
// (TbActualizacoes) and its daily takings of the days the forecast looks
// at, from Dados.mdb. Throws DatabaseError.
DeviceHistory storedHistory(Database &dados, const QString &sn);

// The forecast of the device SN of the working folder FOLDER for DAY.
// Throws DatabaseError.
Forecast forecastOf(const QString &folder, const QString &sn, const QDate &day);

} // namespace plan_forecast

} // namespace brisvana
