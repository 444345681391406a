#include "route_generator.h"

#include "store/database.h"
#include "store/money.h"
#include "store/recording.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace brisvana::bench {

namespace {

QString serialOf(int device)
{
    const char type = device % 3 == 2 ? 'B' : 'A';
    return QStringLiteral("%1%2%3%4")
        .arg(QLatin1Char(type))
        .arg(10 + device / 100, 2, 10, QLatin1Char('0'))
        .arg(device / 10 % 10 * 10 + 1, 2, 10, QLatin1Char('0'))
        .arg(device % 10 * 10 + 3, 2, 10, QLatin1Char('0'));
}

QString readingText(const QDate &day, int hour, int minute)
{
    return day.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" às ")
           + QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// A café's takings of DAY in cents: about 11 to 28 euros by its weekday,
// the weekend the best, give or take half of it.
int dailyTakings(const QDate &day, QRandomGenerator &random)
{
    static const int weekdayMeans[7] = {800, 900, 1100, 1300, 2000, 2800, 2100}; // Monday first
    const int mean = weekdayMeans[day.dayOfWeek() - 1];
    return mean / 2 + int(random.bounded(quint32(mean)));
}

} // namespace

RouteCounts generateRoute(const QString &folder, const RouteSize &size)
{
    static const char *const towns[] = {"Braga", "Guimarães",  "Barcelos", "Famalicão",
                                        "Póvoa", "Vila Verde", "Amares",   "Fafe"};
    QRandomGenerator random(4242);
    RouteCounts counts;

    Database db(DatabaseFile::Definicoes, folder);
    db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
    db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    db.run(QStringLiteral("PRAGMA dados.synchronous = OFF"));
    db.beginTransaction();

    const QDate last = QDate::currentDate().addDays(-1);
    const QDate first = last.addYears(-size.years);
    int update = 1;
    for (int d = 0; d < size.devices; ++d) {
        const QString sn = serialOf(d);
        const int client = d % size.clients;
        const QString nome = QStringLiteral("Café %1").arg(client + 1, 3, 10, QLatin1Char('0'));
        const QString localidade = QString::fromUtf8(towns[client % 8]);
        const int percent = 30 + random.bounded(4) * 5;
        db.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, "
                              "Cliente_localidade, Data_ult_act) VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
               {sn.left(1), sn, percent, sn.startsWith('A') ? QStringLiteral("Mesa") : QStringLiteral("Máquina"), nome,
                localidade, readingText(last, 10, 0)});

        qint64 accumulated = 0;
        for (QDate day = first.addDays(random.bounded(size.visitEveryDays)); day <= last;) {
            const int ndias = size.visitEveryDays - 3 + random.bounded(7);
            const QDate reading = day;
            const QString text = readingText(reading, 9 + random.bounded(10), random.bounded(60));
            qint64 apuro = 0;
            for (int dd = 0; dd <= qMin(ndias, 39); ++dd) {
                const int valor = dailyTakings(reading.addDays(-dd), random);
                apuro += valor;
                db.run(QStringLiteral("INSERT INTO dados.TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, "
                                      "data, Valor, Data_Actualizacao, Dia, percentagem) VALUES "
                                      "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {sn.left(1), nome, localidade, sn, reading.addDays(-dd).toString(Qt::ISODate), valor,
                        reading.toString(Qt::ISODate), dd, percent});
                ++counts.dailyRows;
            }
            accumulated += apuro;
            const float income = receita(apuro, percent);
            db.run(QStringLiteral("INSERT INTO dados.TbActualizacoes (NActualizacao, datasis, Nome, "
                                  "Cliente_localidade, sn, descricao, percentagem, apuro, receita, Total_acumulado, "
                                  "DataHora, Ndias, total_hor0, keysn) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, "
                                  "?, '00000A1B2C3D')"),
                   {update + int(reading.toJulianDay() / size.visitEveryDays % 100000),
                    reading.toString(QStringLiteral("dd-MM-yyyy @18:00:00")), nome, localidade, sn, percent, apuro,
                    double(income), qint32(accumulated % 2000000000), text, ndias, apuro});
            db.run(QStringLiteral("INSERT INTO reports.Total (Datasys, Nome, Localidade, sn, descricao, apuro, "
                                  "percentagem, receita, Acumulado, Data_hora, Ndias) VALUES "
                                  "(?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)"),
                   {reading.toString(Qt::ISODate), nome, localidade, sn, formata_valor(apuro), percent,
                    eurosRounded(income), formata_valor(accumulated % 2000000000), text, ndias});
            ++counts.readings;
            day = day.addDays(ndias);
        }
    }
    db.commit();
    return counts;
}

void ensureRouteStore(const QString &folder, const RouteSize &size)
{
    if (QFileInfo::exists(QDir(folder).filePath(databaseFileName(DatabaseFile::Dados))))
        return;
    QDir().mkpath(folder);
    createDatabaseFiles(folder);
    QElapsedTimer t;
    t.start();
    const RouteCounts counts = generateRoute(folder, size);
    std::printf("generated %s: %lld readings, %lld daily rows in %.1f s\n", qPrintable(folder), counts.readings,
                counts.dailyRows, t.elapsed() / 1000.0);
}

double medianMillis(int runs, const std::function<void()> &work)
{
    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        millis.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
}

// The devices of one transfer: every device of the route read today, with
// a key of its own for every run, so that no reading repeats an earlier one.
std::vector<RegistoRecolha> transferOfTheRoute()
{
    std::vector<RegistoRecolha> devices;
    const QDate today = QDate::currentDate();
    const QString key = QStringLiteral("%1")
                            .arg(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFFFFFFLL, 12, 16, QLatin1Char('0'))
                            .toUpper();
    for (int d = 0; d < 200; ++d) {
        RegistoRecolha r;
        r.tipo_equipamento = d % 3 == 2 ? 'B' : 'A';
        r.sn_par1 = quint8(10 + d / 100);
        r.sn_par2 = quint8(d / 10 % 10 * 10 + 1);
        r.sn_par3 = quint8(d % 10 * 10 + 3);
        r.dia_leitura = quint8(today.day());
        r.mes_leitura = quint8(today.month());
        r.ano_leitura = quint8(today.year() - 2000);
        r.hora_leitura = quint8(8 + d / 30);
        r.minuto_leitura = quint8(d % 60);
        r.keysn = key;
        r.total_hor = {1000 + d, 200, 0, 0, 50};
        r.Total_acumulado = 500000 + d;
        r.Ndias = 45; // 40 daily rows, the most a reading has
        for (int i = 0; i < RegistoRecolha::kDays; ++i)
            r.valores_diarios[i] = 100 * i;
        devices.push_back(r);
    }
    return devices;
}

} // namespace brisvana::bench
