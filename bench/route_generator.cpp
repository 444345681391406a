/*
 * Builds benchmark stores that look like the history of a collection route, and the transfers
 * recorded on top of them. generateRoute seeds a fixed random generator and sets up the devices.
 * It then walks every day from the first year to yesterday, writing each visited device's daily
 * rows, update row, report row and raw record through statements prepared once, and ends with the
 * register rows holding each device's final state. ensureRouteStore runs it in a side folder and
 * renames that into the place routeFolder names. transferOfTheRoute builds today's readings for
 * the same serial numbers.
 */
#include "route_generator.h"

#include "paired_runs.h"

#include "store/database.h"
#include "store/money.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace brisvana::bench {

namespace {

// Formats a reading's moment as the recording stores it: 5 March 2024 and minute 545 give
// "05-03-2024 às 09:05". Minutes past 1439 would give an hour over 23, so the caller clamps them
// first.
QString readingText(const QDate &day, int minuteOfDay)
{
    return day.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" às ")
           + QStringLiteral("%1:%2")
                 .arg(minuteOfDay / 60, 2, 10, QLatin1Char('0'))
                 .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'));
}

// A café's takings of DAY in cents: about 11 to 28 euros by its weekday,
// the weekend the best, give or take half of it.
int dailyTakings(const QDate &day, QRandomGenerator &random)
{
    // Takes half the weekday's mean plus a uniform draw below the whole mean: a Saturday (mean
    // 2800) gives 1400 to 4199 cents, a Monday (800) gives 400 to 1199.
    static const int weekdayMeans[7] = {800, 900, 1100, 1300, 2000, 2800, 2100}; // Monday first
    const int mean = weekdayMeans[day.dayOfWeek() - 1];
    return mean / 2 + int(random.bounded(quint32(mean)));
}

// Per-device state carried across the day loop: the register fields, the running total, and the
// Julian days of the last and next visit. lastReading ends as the register's last-update text.
struct Device {
    QString sn;
    QString tipo;
    QString nome;
    QString localidade;
    int percent = 0;
    // Sum of every reading's takings, kept below 2,000,000,000 by the modulo in the day loop.
    qint64 accumulated = 0;
    qint64 nextVisit = 0; // Julian day
    qint64 lastVisit = 0;
    QString lastReading;
};

} // namespace

QString serialOf(int device)
{
    // Every device whose remainder by 3 is 2 is a 'B'. The three two-digit parts come from the
    // hundreds, tens and units: device 123 gives "A112133" and device 2 gives "B100123".
    // transferOfTheRoute builds the same parts, so its devices match these register rows.
    const char type = device % 3 == 2 ? 'B' : 'A';
    return QStringLiteral("%1%2%3%4")
        .arg(QLatin1Char(type))
        .arg(10 + device / 100, 2, 10, QLatin1Char('0'))
        .arg(device / 10 % 10 * 10 + 1, 2, 10, QLatin1Char('0'))
        .arg(device % 10 * 10 + 3, 2, 10, QLatin1Char('0'));
}

RouteCounts generateRoute(const QString &folder, const RouteSize &size)
{
    static const char *const towns[] = {"Braga", "Guimarães",  "Barcelos", "Famalicão",
                                        "Póvoa", "Vila Verde", "Amares",   "Fafe"};
    // The fixed seed makes the sequence of draws the same on every run; the dates still follow the
    // current day.
    QRandomGenerator random(4242);
    RouteCounts counts;

    Database db(DatabaseFile::Definicoes, folder);
    db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
    db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    sqlite3 *handle = db.engine();
    // Made once and thrown away when unfinished: nothing waits for the disk.
    for (const char *schema : {"main", "dados", "reports"}) {
        for (const char *pragma : {"synchronous = OFF", "journal_mode = MEMORY"})
            exec(handle, QByteArray("PRAGMA ").append(schema).append('.').append(pragma).constData());
    }
    // The indexes of years of interleaved readings in memory while they grow.
    exec(handle, "PRAGMA dados.cache_size = -524288");

    // Each statement is prepared once and rebound for every row. The bind positions follow the
    // placeholders, so a column added to a list shifts the binds after it.
    RawStatement daily(handle, "INSERT INTO dados.TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                               "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // descricao and keysn are fixed in the text; total_hor0 receives the same takings as apuro.
    RawStatement reading(handle, "INSERT INTO dados.TbActualizacoes (NActualizacao, datasis, Nome, "
                                 "Cliente_localidade, sn, descricao, percentagem, apuro, receita, Total_acumulado, "
                                 "DataHora, Ndias, total_hor0, keysn) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, "
                                 "?, '00000A1B2C3D')");
    RawStatement total(handle, "INSERT INTO reports.Total (Datasys, Nome, Localidade, sn, descricao, apuro, "
                               "percentagem, receita, Acumulado, Data_hora, Ndias) VALUES "
                               "(?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)");
    RawStatement raw(handle, "INSERT INTO dados.TbRegistosBrutos (NActualizacao, sn, paginas, recebido) "
                             "VALUES (?, ?, ?, ?)");
    // Activo is fixed at 1. These rows are written after the whole history, when each device's
    // final total is known.
    RawStatement registered(handle, "INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, "
                                    "Cliente_localidade, Data_ult_act, Total_acumulado) VALUES (?, ?, ?, ?, 1, ?, ?, "
                                    "?, ?)");

    const QDate last = QDate::currentDate().addDays(-1);
    // The history ends yesterday and starts on the same calendar day size.years earlier.
    const QDate first = last.addYears(-size.years);
    std::vector<Device> devices;
    for (int d = 0; d < size.devices; ++d) {
        Device device;
        device.sn = serialOf(d);
        device.tipo = device.sn.left(1);
        // Clients are dealt round-robin. With 200 devices clientCount() is 80, so devices 0, 80
        // and 160 belong to Café 001 in towns[0], and client 8 lands in towns[0] again.
        const int client = d % size.clientCount();
        device.nome = QStringLiteral("Café %1").arg(client + 1, 3, 10, QLatin1Char('0'));
        device.localidade = QString::fromUtf8(towns[client % 8]);
        // One of 30, 35, 40 or 45 percent.
        device.percent = 30 + random.bounded(4) * 5;
        device.nextVisit = first.toJulianDay() + random.bounded(size.visitEveryDays);
        // Setting lastVisit one round before the first visit makes the first reading span
        // visitEveryDays days.
        device.lastVisit = device.nextVisit - size.visitEveryDays;
        devices.push_back(device);
    }

    // 384 '0' characters, the same raw pages for every reading.
    const QByteArray pages(6 * 64, '0');
    qint32 update = 0;
    exec(handle, "BEGIN");
    for (qint64 julian = first.toJulianDay(); julian <= last.toJulianDay(); ++julian) {
        const QDate day = QDate::fromJulianDay(julian);
        // The visits are counted first so the day's readings can be spaced. Days nobody visits
        // take no update number, so update counts visiting days only.
        int ofTheDay = 0;
        for (const Device &device : devices)
            ofTheDay += device.nextVisit == julian ? 1 : 0;
        if (ofTheDay == 0)
            continue;
        // One round a day: one update, its readings spread over the day in
        // the order the collector goes.
        ++update;
        const QString datasis = day.toString(QStringLiteral("dd-MM-yyyy @18:00:00"));
        const QString dayText = day.toString(Qt::ISODate);
        // The round spans 600 minutes from 08:00: 15 visits give a step of 40, with readings at
        // 08:00, 08:40 and so on to 17:20. Past 600 visits the step stays 1, and the clamp below
        // holds late times at 23:59.
        const int step = std::max(1, 600 / ofTheDay);
        int minute = 8 * 60;
        for (Device &device : devices) {
            if (device.nextVisit != julian)
                continue;
            const int ndias = int(julian - device.lastVisit);
            const QString when = readingText(day, std::min(minute, 23 * 60 + 59));
            minute += step;
            qint64 apuro = 0;
            // One row per day, from the reading's day back, with dd running inclusively up to at
            // most 39: 14 days since the last visit give 15 rows, and 60 days give 40. apuro is
            // their sum.
            for (int dd = 0; dd <= qMin(ndias, 39); ++dd) {
                const int valor = dailyTakings(day.addDays(-dd), random);
                apuro += valor;
                daily.bind(1, device.tipo)
                    .bind(2, device.nome)
                    .bind(3, device.localidade)
                    .bind(4, device.sn)
                    .bind(5, day.addDays(-dd).toString(Qt::ISODate))
                    .bind(6, valor)
                    .bind(7, dayText)
                    .bind(8, dd)
                    .bind(9, device.percent)
                    .run(1);
                ++counts.dailyRows;
            }
            // Wraps the running total so it stays below 2,000,000,000, under the largest 32-bit
            // signed value.
            device.accumulated = (device.accumulated + apuro) % 2000000000;
            const float income = receita(apuro, device.percent);
            // Ndias is capped at 255 here and in the report row.
            reading.bind(1, update)
                .bind(2, datasis)
                .bind(3, device.nome)
                .bind(4, device.localidade)
                .bind(5, device.sn)
                .bind(6, device.percent)
                .bind(7, apuro)
                .bind(8, double(income))
                .bind(9, device.accumulated)
                .bind(10, when)
                .bind(11, std::min(ndias, 255))
                .bind(12, apuro)
                .run(1);
            total.bind(1, dayText)
                .bind(2, device.nome)
                .bind(3, device.localidade)
                .bind(4, device.sn)
                .bind(5, formata_valor(apuro))
                .bind(6, device.percent)
                .bind(7, eurosRounded(income))
                .bind(8, formata_valor(device.accumulated))
                .bind(9, when)
                .bind(10, std::min(ndias, 255))
                .run(1);
            raw.bind(1, update).bind(2, device.sn).bind(3, pages).bind(4, dayText + QStringLiteral("T18:00:00")).run(1);
            ++counts.readings;
            device.lastVisit = julian;
            device.lastReading = when;
            // The next visit falls from 3 days before to 3 days after a round: with 14, it comes
            // 11 to 17 days later.
            device.nextVisit = julian + size.visitEveryDays - 3 + random.bounded(7);
        }
        // Commits every 365th update, checked only on days with visits, so one transaction never
        // holds more than 365 rounds. The final COMMIT closes the rest.
        if (update % 365 == 0) {
            exec(handle, "COMMIT");
            exec(handle, "BEGIN");
        }
    }
    // The register rows carry each device's final total and last reading text.
    for (const Device &device : devices) {
        registered.bind(1, device.tipo)
            .bind(2, device.sn)
            .bind(3, device.percent)
            .bind(4, device.tipo == QLatin1String("A") ? QStringLiteral("Mesa") : QStringLiteral("Máquina"))
            .bind(5, device.nome)
            .bind(6, device.localidade)
            .bind(7, device.lastReading)
            .bind(8, device.accumulated)
            .run(1);
    }
    exec(handle, "COMMIT");
    return counts;
}

// For example, 200 devices and 10 years give route-200-devices-10-years-in-time-order-by-weekday
// under BASE.
QString routeFolder(const QString &base, const RouteSize &size)
{
    // Named by its size and by the way it is made, so that a store kept
    // from an older way of making it is never taken for this one.
    return QDir(base).filePath(
        QStringLiteral("route-%1-devices-%2-years-in-time-order-by-weekday").arg(size.devices).arg(size.years));
}

void ensureRouteStore(const QString &folder, const RouteSize &size)
{
    // The Dados file marks a finished store, since only a completed generation is renamed to
    // FOLDER.
    if (QFileInfo::exists(QDir(folder).filePath(databaseFileName(DatabaseFile::Dados))))
        return;
    // Made beside its place and put there when whole, so that a generation
    // that was stopped is never taken for a store.
    const QString partial = folder + QStringLiteral(".partial");
    // A leftover from a stopped run is wiped before starting over.
    QDir(partial).removeRecursively();
    QDir().mkpath(partial);
    createDatabaseFiles(partial);
    QElapsedTimer t;
    t.start();
    const RouteCounts counts = generateRoute(partial, size);
    // The rename is the last step. If it fails, the partial folder stays behind and the next call
    // clears it.
    if (!QDir().rename(partial, folder))
        fail(QStringLiteral("cannot put the generated store in %1").arg(folder));
    std::printf("generated %s: %lld readings, %lld daily rows in %.1f s\n", qPrintable(folder), counts.readings,
                counts.dailyRows, double(t.elapsed()) / 1000.0);
    std::fflush(stdout);
}

std::vector<RegistoRecolha> transferOfTheRoute(int count, int round)
{
    std::vector<RegistoRecolha> devices;
    const QDate today = QDate::currentDate();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The key is now*64+round cut to 48 bits and written as 12 upper-case hex digits, so rounds 0
    // to 63 within one second get different keys.
    const QString key =
        QStringLiteral("%1").arg((now * 64 + round) & 0xFFFFFFFFFFFFLL, 12, 16, QLatin1Char('0')).toUpper();
    for (int d = 0; d < count; ++d) {
        RegistoRecolha r;
        r.tipo_equipamento = d % 3 == 2 ? 'B' : 'A';
        // Same parts as serialOf, so device d here is the register's device d.
        r.sn_par1 = quint8(10 + d / 100);
        r.sn_par2 = quint8(d / 10 % 10 * 10 + 1);
        r.sn_par3 = quint8(d % 10 * 10 + 3);
        r.dia_leitura = quint8(today.day());
        r.mes_leitura = quint8(today.month());
        // The year is stored as two digits past 2000.
        r.ano_leitura = quint8(today.year() - 2000);
        // Spread over 600 minutes from 08:00 like the generator's rounds: 10 devices are read 60
        // minutes apart.
        const int minute = 8 * 60 + d * 600 / std::max(count, 1);
        r.hora_leitura = quint8(minute / 60);
        r.minuto_leitura = quint8(minute % 60);
        r.keysn = key;
        r.total_hor = {1000 + d, 200, 0, 0, 50};
        // Within a stored Long, and different in every run and round.
        r.Total_acumulado = qint32((now % 200000) * 10000 + round * 4000 + d % 4000);
        r.Ndias = 45; // 40 daily rows, the most a reading has
        for (int i = 0; i < RegistoRecolha::kDays; ++i)
            r.valores_diarios[i] = 100 * i;
        devices.push_back(r);
    }
    return devices;
}

} // namespace brisvana::bench
