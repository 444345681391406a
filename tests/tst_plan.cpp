// The visit planner: the forecast of each device from its own daily
// takings, worked out by hand on small histories, and the plan built on it.

#include "queries/plan/forecast.h"

#include <QtTest>

#include <functional>

using namespace brisvana;
using namespace brisvana::plan_forecast;

namespace {

// The last reading of the histories: a Monday, so that the 56 days before
// it are eight whole weeks from a Monday on.
const QDate kLast(2026, 12, 7);

QDate day(int offset)
{
    return kLast.addDays(offset);
}

// Rows of CENTS(d) for the days FROM to TO (offsets from kLast), stored by
// the reading of day READING.
void addDays(DeviceHistory &h, int from, int to, int reading, const std::function<qint64(const QDate &)> &cents)
{
    for (int d = from; d <= to; ++d)
        h.days.push_back({day(d), day(reading), cents(day(d))});
}

// Read long before the days learnt from, and on kLast: every one of them
// stored, CENTS a day.
DeviceHistory everyDay(qint64 cents)
{
    DeviceHistory h;
    h.readingDays = {day(-70), kLast};
    addDays(h, -70, 0, 0, [cents](const QDate &) { return cents; });
    return h;
}

} // namespace

Q_DECLARE_METATYPE(brisvana::plan_forecast::DeviceHistory)

class TestPlan : public QObject {
    Q_OBJECT
private slots:
    void forecastOfSmallHistories_data()
    {
        QTest::addColumn<DeviceHistory>("history");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("noHistory");
        QTest::addColumn<int>("daysToLimit");
        QTest::addColumn<bool>("ringReached");
        QTest::addColumn<bool>("counterReached");

        // Saturdays 10,00 €, other days 1,00 €: from Tuesday to Saturday
        // 4 x 100 + 1000 (a mean of every day would give 1142,86).
        DeviceHistory saturdays;
        saturdays.readingDays = {day(-63), kLast};
        addDays(saturdays, -63, -1, 0, [](const QDate &d) { return d.dayOfWeek() == 6 ? 1000 : 100; });
        QTest::newRow("one weekday strong") << saturdays << day(5) << qint64(1400) << false << 35 << false << false;

        // Read 66 days before kLast, then 10 days before it after 56 days,
        // when the ring held only the last 40 of them: the 7 days from -56
        // to -50 count as 0, so each weekday has 7 days of 7,00 € and one
        // of 0: 612,5 cents a day. The day of the reading at -10 is stored
        // in two parts, 3,00 € before it and 4,00 € after it.
        DeviceHistory gap;
        gap.readingDays = {day(-66), day(-10), kLast};
        addDays(gap, -49, -11, -10, [](const QDate &) { return 700; });
        gap.days.push_back({day(-10), day(-10), 300});
        gap.days.push_back({day(-10), kLast, 400});
        addDays(gap, -9, 0, 0, [](const QDate &) { return 700; });
        QTest::newRow("a gap in the ring") << gap << day(2) << qint64(1225) << false << 38 << false << false;

        // Read first 5 days before kLast, its ring holding that day only:
        // the days before it are unknown, not empty. Wednesday to Sunday
        // hold 1,00 € to 5,00 €; Monday and Tuesday were never seen and
        // take the mean of the five, 3,00 €. Tuesday and Wednesday: 300 + 100.
        DeviceHistory newDevice;
        newDevice.readingDays = {day(-5), kLast};
        newDevice.days.push_back({day(-5), day(-5), 60});
        newDevice.days.push_back({day(-5), kLast, 40});
        addDays(newDevice, -4, -1, 0, [](const QDate &d) { return 100 * (d.dayOfWeek() - 2); });
        QTest::newRow("a weekday never seen") << newDevice << day(2) << qint64(400) << false << 38 << false << false;

        // Read, but without a stored day before its reading.
        DeviceHistory bare;
        bare.readingDays = {kLast};
        bare.days.push_back({kLast, kLast, 500});
        QTest::newRow("no history") << bare << day(3) << qint64(0) << true << 37 << false << false;
        QTest::newRow("never read") << DeviceHistory{} << day(3) << qint64(0) << true << 0 << false << false;

        // 1,00 € every day: the ring's limit 40 days after the last reading.
        const DeviceHistory steady = everyDay(100);
        QTest::newRow("read 39 days ago") << steady << day(39) << qint64(3900) << false << 1 << false << false;
        QTest::newRow("read 40 days ago") << steady << day(40) << qint64(4000) << false << 0 << true << false;
        QTest::newRow("read 41 days ago") << steady << day(41) << qint64(4100) << false << -1 << true << false;
        // The day counter of one byte is full 255 days after it.
        QTest::newRow("day counter at 254") << steady << day(254) << qint64(25400) << false << -214 << true << false;
        QTest::newRow("day counter at 255") << steady << day(255) << qint64(25500) << false << -215 << true << true;
        // Nothing is expected on the day of the last reading or before it.
        QTest::newRow("the last reading's day") << steady << kLast << qint64(0) << false << 40 << false << false;
        QTest::newRow("before the last reading") << steady << day(-3) << qint64(0) << false << 43 << false << false;
    }

    void forecastOfSmallHistories()
    {
        QFETCH(DeviceHistory, history);
        QFETCH(QDate, day);
        QFETCH(qint64, expected);
        QFETCH(bool, noHistory);
        QFETCH(int, daysToLimit);
        QFETCH(bool, ringReached);
        QFETCH(bool, counterReached);
        const Forecast f = forecast(history, day);
        QCOMPARE(f.expected, expected);
        QCOMPARE(f.noHistory, noHistory);
        QCOMPARE(f.daysToRingDeadline(), daysToLimit);
        QCOMPARE(f.ringDeadlineReached(), ringReached);
        QCOMPARE(f.counterDeadlineReached(), counterReached);
        if (!history.readingDays.empty()) {
            QCOMPARE(f.ringDeadline, kLast.addDays(40));
            QCOMPARE(f.counterDeadline, kLast.addDays(255));
        }
    }

    // The history as it stood at an earlier reading forgets what later
    // readings stored: a backtest forecasts from it alone.
    void historyAsOfAnEarlierReading()
    {
        DeviceHistory h = everyDay(100);
        h.readingDays.push_back(day(14));
        addDays(h, 1, 14, 14, [](const QDate &) { return 5000; });
        const Forecast before = forecast(h.asOf(kLast), day(14));
        QCOMPARE(before.lastReading, kLast);
        QCOMPARE(before.expected, qint64(1400));
        QCOMPARE(forecast(h, day(15)).lastReading, day(14));
    }
};

QTEST_GUILESS_MAIN(TestPlan)
#include "tst_plan.moc"
