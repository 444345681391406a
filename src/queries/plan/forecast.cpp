/*
 * Forecasts a device's takings from its stored history. storedHistory reads the device's reading
 * times from TbActualizacoes and its daily takings of the 56 days before its last reading day from
 * TbDiario. forecast adds those up per day, averages them per weekday and sums the weekday means
 * from the day after the last reading up to the asked day. forecastOf opens Dados in a folder and
 * chains the two. asOf cuts a history back to what an earlier reading day had stored.
 */
#include "queries/plan/forecast.h"

#include "store/collection_record.h"
#include "store/database.h"
#include "store/money.h"

#include <QSqlQuery>

#include <algorithm>

namespace brisvana::plan_forecast {

namespace {

// The weekday of DAY as an index of the means: Monday 0 to Sunday 6.
int weekdayOf(const QDate &day)
{
    // Qt numbers the days 1 for Monday to 7 for Sunday.
    return day.dayOfWeek() - 1;
}

// The latest valid day, or an invalid QDate when DAYS is empty or holds none that is valid.
QDate lastOf(const std::vector<QDate> &days)
{
    QDate last;
    for (const QDate &day : days) {
        if (day.isValid() && (!last.isValid() || day > last))
            last = day;
    }
    return last;
}

} // namespace

// Readings and rows dated after LASTREADING, or with an invalid date, are dropped; lastReadingTime
// stays empty.
DeviceHistory DeviceHistory::asOf(const QDate &lastReading) const
{
    DeviceHistory h;
    for (const QDate &day : readingDays) {
        if (day.isValid() && day <= lastReading)
            h.readingDays.push_back(day);
    }
    for (const StoredDay &row : days) {
        if (row.readingDay.isValid() && row.readingDay <= lastReading)
            h.days.push_back(row);
    }
    return h;
}

int Forecast::daysToRingDeadline() const
{
    // Last reading on 1 March makes the ring deadline 10 April. A DAY of 5 April then gives 5, and
    // a DAY of 12 April gives -2. A device never read gives 0.
    return ringDeadline.isValid() ? int(day.daysTo(ringDeadline)) : 0;
}

Forecast forecast(const DeviceHistory &history, const QDate &day)
{
    Forecast f;
    f.day = day;
    f.lastReading = lastOf(history.readingDays);
    // A device never read keeps the defaults: noHistory set, expected 0 and both deadlines
    // invalid.
    if (!f.lastReading.isValid())
        return f;
    f.ringDeadline = f.lastReading.addDays(kRingDays);
    f.counterDeadline = f.lastReading.addDays(kCounterDays);

    // The days learnt from, the oldest first: what is stored of each.
    const QDate first = f.lastReading.addDays(-kHistoryDays);
    // Index i counts days from FIRST, 0 to 55. A row on the last reading day itself, or outside
    // the window, is skipped. Rows of the same day stored by two readings add up.
    std::array<qint64, kHistoryDays> cents{};
    std::array<bool, kHistoryDays> stored{};
    for (const StoredDay &row : history.days) {
        if (!row.day.isValid() || row.day < first || row.day >= f.lastReading)
            continue;
        const qint64 i = first.daysTo(row.day);
        cents[size_t(i)] += row.cents;
        stored[size_t(i)] = true;
    }
    // A day without a value is known to be empty once the device was read
    // before it: the last reading comes after every one of them.
    QDate firstReading;
    for (const QDate &reading : history.readingDays) {
        if (reading.isValid() && (!firstReading.isValid() || reading < firstReading))
            firstReading = reading;
    }

    std::array<qint64, 7> weekdaySums{};
    std::array<int, 7> weekdayCounts{};
    qint64 sum = 0;
    for (int i = 0; i < kHistoryDays; ++i) {
        const QDate d = first.addDays(i);
        // A day with no row is skipped when it falls on or before the earliest reading; after it,
        // the day counts as 0.
        if (!stored[size_t(i)] && !(firstReading < d))
            continue;
        // noHistory stays set only while no counted day has a stored row.
        f.noHistory = f.noHistory && !stored[size_t(i)];
        weekdaySums[size_t(weekdayOf(d))] += cents[size_t(i)];
        ++weekdayCounts[size_t(weekdayOf(d))];
        sum += cents[size_t(i)];
        ++f.daysCounted;
    }
    // Returning here also keeps daysCounted above 0 for the division below, since noHistory can
    // only be cleared on a counted day.
    if (f.noHistory)
        return f;
    f.dayMean = double(sum) / f.daysCounted;
    for (size_t w = 0; w < 7; ++w)
        f.weekdayMeans[w] = weekdayCounts[w] > 0 ? double(weekdaySums[w]) / weekdayCounts[w] : f.dayMean;

    // Whole weeks at once, then the days left, so that a day years away
    // costs no more than a near one.
    const qint64 days = day > f.lastReading ? f.lastReading.daysTo(day) : 0;
    double week = 0;
    for (double mean : f.weekdayMeans)
        week += mean;
    double expected = double(days / 7) * week;
    for (qint64 i = 1; i <= days % 7; ++i)
        expected += f.weekdayMeans[size_t(weekdayOf(f.lastReading.addDays(i)))];
    f.expected = qint64(roundHalfEven(expected));
    return f;
}

DeviceHistory storedHistory(Database &dados, const QString &sn)
{
    DeviceHistory h;
    {
        // A time readingTimeOf cannot read is skipped. lastReadingTime keeps the latest reading's
        // text exactly as it was stored.
        QSqlQuery q = dados.run(QStringLiteral("SELECT DataHora FROM TbActualizacoes WHERE sn = ?"), {sn});
        QDateTime latest;
        while (q.next()) {
            const QString text = q.value(0).toString();
            const QDateTime time = readingTimeOf(text);
            if (!time.isValid())
                continue;
            h.readingDays.push_back(time.date());
            if (!latest.isValid() || time > latest) {
                latest = time;
                h.lastReadingTime = text;
            }
        }
    }
    const QDate last = lastOf(h.readingDays);
    // With no valid reading there is no window, so no daily rows are read.
    if (!last.isValid())
        return h;
    // The same window that forecast looks at: from 56 days before the last reading day up to the
    // day before it.
    QSqlQuery q = dados.run(QStringLiteral("SELECT data, Data_Actualizacao, Valor FROM TbDiario "
                                           "WHERE sn = ? AND data >= ? AND data < ?"),
                            {sn, last.addDays(-kHistoryDays).toString(Qt::ISODate), last.toString(Qt::ISODate)});
    while (q.next()) {
        // A row whose day or reading day does not parse gets an invalid date, which forecast or
        // asOf then skips.
        h.days.push_back({QDate::fromString(q.value(0).toString(), Qt::ISODate),
                          QDate::fromString(q.value(1).toString(), Qt::ISODate), q.value(2).toLongLong()});
    }
    return h;
}

Forecast forecastOf(const QString &folder, const QString &sn, const QDate &day)
{
    // The database is opened for this one forecast and closed when the function returns.
    Database dados(DatabaseFile::Dados, folder);
    return forecast(storedHistory(dados, sn), day);
}

} // namespace brisvana::plan_forecast
