// The visit plan's forecast against the takings the route actually read:
// for every reading of a device after its first 8 weeks, the forecast made
// from the history stored up to the reading before it, for the days after
// that reading up to this one, beside the plain forecast of the mean of
// every day learnt from times the days. Each is told as the median of its
// absolute errors in percent of the takings read.
//
//   bench_plan [FOLDER]   FOLDER keeps the generated store between runs

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/plan/forecast.h"
#include "store/collection_record.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace brisvana;
using namespace brisvana::plan_forecast;

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every reading and daily row of SN.
DeviceHistory wholeHistory(Database &dados, const QString &sn)
{
    DeviceHistory h;
    QSqlQuery readings = dados.run(QStringLiteral("SELECT DataHora FROM TbActualizacoes WHERE sn = ?"), {sn});
    while (readings.next()) {
        const QDate day = readingDayOf(readings.value(0).toString());
        if (day.isValid())
            h.readingDays.push_back(day);
    }
    std::sort(h.readingDays.begin(), h.readingDays.end());
    QSqlQuery days =
        dados.run(QStringLiteral("SELECT data, Data_Actualizacao, Valor FROM TbDiario WHERE sn = ?"), {sn});
    while (days.next()) {
        h.days.push_back({QDate::fromString(days.value(0).toString(), Qt::ISODate),
                          QDate::fromString(days.value(1).toString(), Qt::ISODate), days.value(2).toLongLong()});
    }
    return h;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString folder = QDir(base).filePath(QStringLiteral("route-2-years"));
    bench::ensureRouteStore(folder, bench::RouteSize{200, 2, 80, 14});

    QElapsedTimer timer;
    timer.start();
    Database dados(DatabaseFile::Dados, folder);
    const QStringList serials = dados.texts(QStringLiteral("SELECT DISTINCT sn FROM TbActualizacoes ORDER BY sn"));
    std::vector<double> weekdayErrors;
    std::vector<double> naiveErrors;
    for (const QString &sn : serials) {
        const DeviceHistory whole = wholeHistory(dados, sn);
        if (whole.readingDays.empty())
            continue;
        const QDate learnt = whole.readingDays.front().addDays(kHistoryDays);
        for (size_t k = 1; k < whole.readingDays.size(); ++k) {
            const QDate previous = whole.readingDays[k - 1];
            const QDate reading = whole.readingDays[k];
            if (reading < learnt || reading == previous)
                continue;
            const Forecast f = forecast(whole.asOf(previous), reading);
            if (f.noHistory)
                continue;
            // What the reading read for the days forecast.
            qint64 read = 0;
            for (const StoredDay &row : whole.days) {
                if (row.readingDay == reading && row.day > previous)
                    read += row.cents;
            }
            if (read <= 0)
                continue;
            const double naive = f.dayMean * double(previous.daysTo(reading));
            weekdayErrors.push_back(std::abs(double(f.expected) - double(read)) * 100.0 / double(read));
            naiveErrors.push_back(std::abs(naive - double(read)) * 100.0 / double(read));
        }
    }
    const double weekday = median(weekdayErrors);
    const double naive = median(naiveErrors);
    std::printf("forecasts of %zu readings of %lld devices after their first 8 weeks, in %.1f s\n",
                weekdayErrors.size(), qint64(serials.size()), timer.elapsed() / 1000.0);
    std::printf("median absolute error, weekday means:   %.2f %%\n", weekday);
    std::printf("median absolute error, mean of all days: %.2f %% (the plain forecast)\n", naive);
    std::printf("the weekday forecast is %s the plain one\n", weekday <= naive ? "no worse than" : "WORSE than");
    bench::printPeakOfTheRun();
    return 0;
}
