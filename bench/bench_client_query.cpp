// The query by client over one year, for one device and for all devices of
// a client, on the ten-year 200-device store (target: median under 200 ms);
// and the same query beside a straightforward walk, day by day over the
// whole daily table as the window's description reads (counting, as the
// query does, only the takings recorded for the client), on a smaller store,
// with the ratio. The walk's scratch rows are checked against the query's.
//
//   bench_client_query [FOLDER] [--devices N]   FOLDER keeps the generated stores between runs

#include "paired_runs.h"
#include "route_generator.h"

#include "queries/client/client_query.h"
#include "store/database.h"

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

// The first client of the register, its first locality and first device,
// and the last year up to the newest daily row.
client_query::Request firstClient(const QString &folder, bool allDevices)
{
    Database definicoes(DatabaseFile::Definicoes, folder);
    client_query::Request r;
    r.client = client_query::clientNames(definicoes).value(0);
    r.locality = client_query::localities(definicoes, r.client).value(0);
    r.sn = client_query::place(definicoes, r.client, r.locality).serials.value(0);
    r.allDevices = allDevices;
    Database dados(DatabaseFile::Dados, folder);
    r.last = QDate::fromString(dados.value(QStringLiteral("SELECT max(data) FROM TbDiario")).toString(), Qt::ISODate);
    r.first = r.last.addYears(-1).addDays(1);
    return r;
}

struct DailyRow {
    QString tipo, nome, localidade, sn;
    QString dataText; // the day as the system's short date would show it: DD-MM-YYYY
    qint64 valor;
    int percentagem;
};

// Reads the whole daily table from its first row, as one walk over it.
std::vector<DailyRow> walkDailyTable(Database &dados)
{
    QSqlQuery q = dados.run(QStringLiteral(
        "SELECT tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, percentagem FROM TbDiario ORDER BY rowid"));
    std::vector<DailyRow> rows;
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(4).toString(), Qt::ISODate);
        rows.push_back(DailyRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), day.toString(QStringLiteral("dd-MM-yyyy")),
                                q.value(5).toLongLong(), q.value(6).toInt()});
    }
    return rows;
}

// The day of a daily row, read back from its text.
QDate dayOf(const DailyRow &row)
{
    return QDate(row.dataText.right(4).toInt(), row.dataText.mid(3, 2).toInt(), row.dataText.left(2).toInt());
}

// The query as a straightforward walk, with the same results: for every
// scratch row the whole daily table walked from its first row. One
// transaction, as the indexed query has, so that the two differ in their
// reading only.
void clientQueryByWalking(const QString &folder, const client_query::Request &r)
{
    Database dados(DatabaseFile::Dados, folder);
    dados.beginTransaction();
    dados.run(QStringLiteral("DELETE FROM TbAuxiliar"));
    QStringList devices;
    if (r.allDevices) {
        for (const DailyRow &row : walkDailyTable(dados)) {
            const QDate day = dayOf(row);
            if (row.nome == r.client && row.localidade == r.locality && day >= r.first && day <= r.last
                && ((r.poolTimers && row.tipo == QLatin1String("A")) || (r.machines && row.tipo == QLatin1String("B")))
                && !devices.contains(row.sn))
                devices << row.sn;
        }
        if (devices.isEmpty())
            devices << client_query::blankSerial();
    } else {
        devices << r.sn;
    }
    for (QDate day = r.first; day <= r.last; day = day.addDays(1)) {
        for (const QString &sn : std::as_const(devices)) {
            QString listed = r.allDevices ? sn : QStringLiteral("-");
            QString percent = QStringLiteral("-");
            QString apuro = QStringLiteral("-");
            for (const DailyRow &row : walkDailyTable(dados)) {
                if (row.sn == sn && row.nome == r.client && row.localidade == r.locality && dayOf(row) == day) {
                    listed = row.sn;
                    apuro = QString::number((apuro == QLatin1String("-") ? 0 : apuro.toLongLong()) + row.valor);
                    percent = QString::number(row.percentagem);
                }
            }
            dados.run(QStringLiteral("INSERT INTO TbAuxiliar (data, sn, percentagem, apuro, Nome, Localidade) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {day.toString(Qt::ISODate), listed, percent, apuro, r.allDevices ? r.client : QStringLiteral("-"),
                       r.allDevices ? QVariant() : QVariant(QStringLiteral("-"))});
        }
    }
    dados.commit();
}

QStringList scratchRows(const QString &folder)
{
    Database dados(DatabaseFile::Dados, folder);
    QSqlQuery q = dados.run(
        QStringLiteral("SELECT data || '|' || sn || '|' || percentagem || '|' || apuro || '|' || Nome || '|' || "
                       "coalesce(Localidade, 'NULL') FROM TbAuxiliar ORDER BY rowid"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {10});
    QTemporaryDir temporary;
    const QString root = options.folder.isEmpty() ? temporary.path() : options.folder;
    const bench::RouteSize bigSize{options.devices, options.years.back()};
    const bench::RouteSize smallSize{12, 1, 4, 14};
    const QString big = bench::routeFolder(root, bigSize);
    const QString small = bench::routeFolder(root, smallSize);
    bench::ensureRouteStore(big, bigSize);
    bench::ensureRouteStore(small, smallSize);
    {
        Database dados(DatabaseFile::Dados, small);
        std::printf("small store: %lld daily rows\n",
                    dados.value(QStringLiteral("SELECT count(*) FROM TbDiario")).toLongLong());
    }

    int failures = 0;
    for (const bool allDevices : {false, true}) {
        const char *mode = allDevices ? "all devices of the client" : "one device";
        const client_query::Request onBig = firstClient(big, allDevices);
        const client_query::Request onSmall = firstClient(small, allDevices);

        size_t rows = 0;
        const double indexedBig = bench::medianMillis(21, [&] { rows = client_query::run(big, onBig).rows.size(); });
        std::printf("query by client, %s, one year (%zu rows), ten-year store: median %.2f ms%s\n", mode, rows,
                    indexedBig, indexedBig < 200 ? "" : "  ** above 200 ms **");

        const double indexedSmall = bench::medianMillis(11, [&] { client_query::run(small, onSmall); });
        const QStringList expected = scratchRows(small);
        const double walked = bench::medianMillis(3, [&] { clientQueryByWalking(small, onSmall); });
        const bool agree = scratchRows(small) == expected;
        failures += agree ? 0 : 1;
        std::printf("  small store, %s: indexed %.2f ms, day-by-day walk %.1f ms, ratio %.0f x; results %s\n", mode,
                    indexedSmall, walked, walked / indexedSmall, agree ? "agree" : "DIFFER");
    }
    bench::printPeakOfTheRun();
    return failures == 0 ? 0 : 1;
}
