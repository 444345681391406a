// The revenue between dates for all clients over one year, and the refresh
// of the priority visits, on the ten-year 200-device store (target: median
// under 200 ms each); and the revenue beside a straightforward walk of the
// daily takings, row by row as the window's description reads, on a smaller
// store, with the ratio.
//
//   bench_revenue_visits [FOLDER]   FOLDER keeps the generated store between runs

#include "route_generator.h"

#include "queries/priority/priority_visits.h"
#include "queries/revenue/revenue_query.h"
#include "store/database.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace brisvana;

namespace {

// The revenue as a straightforward walk: every daily row read in table
// order and tested, one scratch row written per selected day, then one
// statement per serial number over the scratch table.
void revenueByWalking(const QString &folder, const QDate &first, const QDate &last)
{
    Database db(DatabaseFile::Dados, folder);
    db.beginTransaction();
    db.run(QStringLiteral("DELETE FROM TbAuxiliar1"));
    db.run(QStringLiteral("DELETE FROM TbAuxiliar2"));
    QSqlQuery all = db.run(QStringLiteral("SELECT Cliente_Nome, Cliente_localidade, sn, data, Valor, percentagem "
                                          "FROM TbDiario ORDER BY rowid"));
    QSqlQuery insert = db.prepare(QStringLiteral("INSERT INTO TbAuxiliar1 (Nome, Localidade, sn, total) "
                                                 "VALUES (?, ?, ?, ?)"));
    while (all.next()) {
        const QDate day = QDate::fromString(all.value(3).toString(), Qt::ISODate);
        if (day < first || day > last)
            continue;
        db.execute(insert, {all.value(0), all.value(1), all.value(2),
                            all.value(4).toDouble() * all.value(5).toDouble() / 100.0});
    }
    QStringList serials;
    QSqlQuery sns = db.run(QStringLiteral("SELECT sn FROM TbAuxiliar1 ORDER BY sn"));
    while (sns.next()) {
        if (serials.isEmpty() || serials.last() != sns.value(0).toString())
            serials << sns.value(0).toString();
    }
    for (const QString &sn : serials) {
        QSqlQuery rows = db.run(QStringLiteral("SELECT Nome, Localidade, sn, total FROM TbAuxiliar1 WHERE sn = ?"),
                                {sn});
        qint32 total = 0;
        QVariantList first3;
        while (rows.next()) {
            if (first3.isEmpty())
                first3 = {rows.value(0), rows.value(1), rows.value(2)};
            total = addRounded(total, rows.value(3).toDouble());
        }
        db.run(QStringLiteral("INSERT INTO TbAuxiliar2 (Nome, Localidade, sn, total) VALUES (?, ?, ?, ?)"),
               first3 + QVariantList{total});
    }
    db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    // The ten-year store is shared with the other query benchmark.
    const QString full = QDir(base).filePath(QStringLiteral("ten-years"));
    const QString small = QDir(base).filePath(QStringLiteral("two-years"));
    bench::ensureRouteStore(full, bench::RouteSize{});
    bench::ensureRouteStore(small, bench::RouteSize{40, 2, 20, 14});

    const QDate last = QDate::currentDate().addDays(-1);
    const QDate first = last.addYears(-1).addDays(1);
    const double revenue = bench::medianMillis(7, [&] { runRevenueQuery(full, first, last, RevenueSelection{}); });
    const double visits = bench::medianMillis(7, [&] { refreshPriorityVisits(full, 30, QStringLiteral("30")); });
    std::printf("ten years, 200 devices: revenue of all clients over one year: median %.1f ms\n", revenue);
    std::printf("ten years, 200 devices: priority visits refresh: median %.1f ms\n", visits);

    const double indexedSmall = bench::medianMillis(5, [&] { runRevenueQuery(small, first, last, RevenueSelection{}); });
    const double walkSmall = bench::medianMillis(3, [&] { revenueByWalking(small, first, last); });
    std::printf("two years, 40 devices: revenue over one year: indexed %.1f ms, walk %.1f ms, ratio %.1f\n",
                indexedSmall, walkSmall, walkSmall / indexedSmall);
    return 0;
}
