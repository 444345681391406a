// The checks of every reading against the device's previous one, made as it
// is recorded and kept in TbAlertas.

#include "store/database.h"
#include "store/device_register.h"
#include "store/reading_alerts.h"
#include "store/recording.h"
#include "support/working_folder.h"

#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

// Records collection readings into a working folder with one registered pool timer and one
// machine, and checks the alerts each reading raises against that device's previous reading. A
// first reading at 01-03-2026 09:00 sets the baseline; the second varies one aspect, such as the
// counter, the day totals, the resets, the coins, the clock, the tariffs or the coin settings.
// Each test compares the alerts returned, the TbAlertas rows joined to their reading, and the same
// rows rebuilt by checkStoredReadings after the table is emptied. ReadingAlert is registered so
// data rows can carry lists of alerts.
Q_DECLARE_METATYPE(brisvana::ReadingAlert)

namespace brisvana {
// How QCOMPARE shows an alert that differs.
char *toString(const ReadingAlert &a)
{
    // Prints an alert as its code, expected value and found value, so a failing comparison shows
    // both sides.
    return QTest::toString(QStringLiteral("%1 %2 %3").arg(alertCode(a)).arg(a.expected).arg(a.found));
}
} // namespace brisvana

namespace {

using Alerts = QList<ReadingAlert>;

// Six raw pages of 64 '0' characters, passed with every recording.
const QStringList kPages(6, QString(64, QLatin1Char('0')));

// A reading of the pool timer A051203 or the machine B010101 at TIME
// (dd-MM-yyyy HH:mm) whose takings APURO are all of the reading day, with
// coins worth as much on a machine.
RegistoRecolha reading(char type, const QString &time, int ndias, qint64 apuro, qint64 acumulado)
{
    const QDateTime t = QDateTime::fromString(time, QStringLiteral("dd-MM-yyyy HH:mm"));
    RegistoRecolha r;
    r.tipo_equipamento = type;
    // Serial parts 5, 12, 3 for the pool timer and 1, 1, 1 for the machine.
    r.sn_par1 = type == 'A' ? 5 : 1;
    r.sn_par2 = type == 'A' ? 12 : 1;
    r.sn_par3 = type == 'A' ? 3 : 1;
    r.dia_leitura = quint8(t.date().day());
    r.mes_leitura = quint8(t.date().month());
    // The year is kept as an offset from 2000 in one byte.
    r.ano_leitura = quint8(t.date().year() - 2000);
    r.hora_leitura = quint8(t.time().hour());
    r.minuto_leitura = quint8(t.time().minute());
    r.keysn = QStringLiteral("BA9876543210");
    // The takings go to the first two bands, an odd cent to band 0: 1235 gives 618 and 617.
    r.total_hor = {qint32(apuro - apuro / 2), qint32(apuro / 2), 0, 0, 0};
    r.Total_acumulado = qint32(acumulado);
    r.Ndias = quint8(ndias);
    // All the period's takings on the day slot the day counter points to in the ring.
    r.valores_diarios[ndias % RegistoRecolha::kDays] = qint32(apuro);
    if (type == 'B') {
        // Coins that add up to the takings: 1250 gives six of 200, none of 100 and one of 50; an
        // amount not divisible by 50 would leave a remainder uncounted, which is why machine rows
        // use 1000 or 1250.
        r.n200 = quint16(apuro / 200);
        r.n100 = quint16(apuro % 200 / 100);
        r.n50 = quint16(apuro % 100 / 50);
    }
    return r;
}

using Cents = QList<qint64>;

// The tariffs of a pool timer at the cafés of the route: weekday, then
// weekend, bands 00-08 to 20-24.
const Cents kTariffs{500, 400, 400, 450, 500, 550, 450, 450, 500, 550};

// A reading of the pool timer A051203 at TIME with the takings BANDS of its
// five bands, its day counter NDIAS (the days' takings all on the reading
// day), its tariffs TARIFFS and its programmings counter NPROGS.
RegistoRecolha poolReading(const QString &time, int ndias, const Cents &bands, qint64 acumulado, const Cents &tariffs,
                           int nprogs)
{
    // Starts from takings 0, then fills the bands, the weekday tariffs from TARIFFS[0..4] and the
    // weekend ones from TARIFFS[5..9].
    RegistoRecolha r = reading('A', time, ndias, 0, acumulado);
    qint64 apuro = 0;
    for (int band = 0; band < 5; ++band) {
        r.total_hor[band] = qint32(bands[band]);
        r.tars[band] = qint32(tariffs[band]);
        r.tarf[band] = qint32(tariffs[band + 5]);
        apuro += bands[band];
    }
    // The day slot receives the sum of the bands, so the day totals agree with the bands.
    r.valores_diarios[ndias % RegistoRecolha::kDays] = qint32(apuro);
    r.nprogs = quint8(nprogs);
    return r;
}

struct Fixture;
void verifyRaised(Fixture &f, const RegistoRecolha &r, const QList<ReadingAlert> &alerts);

// A working folder whose definitions list both devices at 40%, and the totals carried from one
// recording to the next.
struct Fixture {
    WorkingFolder folder;
    UpdateReportTotals totals;

    Fixture()
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        for (const char *sn : {"A051203", "B010101"}) {
            RegisterEntry e;
            e.tipo = QString(QLatin1Char(sn[0]));
            e.sn = QLatin1String(sn);
            e.percentagem = 40;
            e.nome = QStringLiteral("Café Central");
            e.localidade = QStringLiteral("Braga");
            device_register::addDevice(definicoes, e);
        }
    }

    // Every recording has update number 12 and the system time 09-03-2026 09:05:41, which the
    // stored rows must show.
    RecordingResult record(const RegistoRecolha &r)
    {
        return recordCollection(folder.path(), r, kPages, 12, totals, QDateTime(QDate(2026, 3, 9), QTime(9, 5, 41)));
    }

    // TbAlertas, one text a row, in the order of the rows.
    QStringList stored()
    {
        Database dados(DatabaseFile::Dados, folder.path());
        // Each alert with the serial and time of the reading whose rowid it names, in the order
        // the alerts were inserted.
        QSqlQuery q = dados.run(QStringLiteral(
            "SELECT a.sn, a.datasis, a.NActualizacao, a.DataHora, a.dia, a.tipo, a.esperado, a.lido, r.sn, "
            "r.DataHora FROM TbAlertas a JOIN TbActualizacoes r ON r.rowid = a.leitura ORDER BY a.rowid"));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 10; ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// Records R, which must raise ALERTS, keeps them with the reading, and gives
// the same again when the stored readings are checked anew.
void verifyRaised(Fixture &f, const RegistoRecolha &r, const QList<ReadingAlert> &alerts)
{
    const RecordingResult result = f.record(r);
    QCOMPARE(result.outcome, RecordingResult::Outcome::Recorded);
    QCOMPARE(Alerts(result.alerts.begin(), result.alerts.end()), alerts);
    const QStringList stored = f.stored();
    QCOMPARE(stored.size(), alerts.size());
    for (int i = 0; i < alerts.size(); ++i) {
        const QStringList cells = stored[i].split(QLatin1Char('|'));
        // Columns 5 to 7 hold the code, the expected value and the found value.
        QCOMPARE(cells.mid(5, 3), QStringList({alertCode(alerts[i]), QString::number(alerts[i].expected),
                                               QString::number(alerts[i].found)}));
        // The code alone must give back the kind and the part.
        QVERIFY(alertFromCode(cells[5]) == ReadingAlert({alerts[i].kind, 0, 0, alerts[i].part}));
    }

    Database dados(DatabaseFile::Dados, f.folder.path());
    // Emptying TbAlertas leaves the readings, so the check below rebuilds the alerts from them.
    dados.run(QStringLiteral("DELETE FROM TbAlertas"));
    QString error;
    // Returns how many alerts it stored, which must equal those raised at recording.
    QCOMPARE(reading_alerts::checkStoredReadings(dados.connection(), QStringLiteral("main"), &error), alerts.size());
    QCOMPARE(f.stored(), stored);
}

} // namespace

class TestReadingChecks : public QObject {
    Q_OBJECT
private slots:
    void checks_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<qint64>("previousCounter");
        QTest::addColumn<QString>("time"); // the previous reading was on 01-03-2026 09:00
        QTest::addColumn<int>("ndias");
        QTest::addColumn<qint64>("apuro");
        QTest::addColumn<qint64>("advance"); // of the accumulated counter
        QTest::addColumn<int>("dailySlip");  // cents added to one day only
        QTest::addColumn<int>("nresets");
        QTest::addColumn<int>("extraCoins"); // 0,50 coins beyond the takings
        QTest::addColumn<Alerts>("alerts");

        using K = AlertKind;
        // The previous reading's counter in most rows.
        const qint64 c = 10000;
        QTest::newRow("pool timer, all agree")
            << 'A' << c << "08-03-2026 09:00" << 7 << 1234LL << 1234LL << 0 << 0 << 0 << Alerts{};
        QTest::newRow("machine, all agree")
            << 'B' << c << "08-03-2026 09:00" << 7 << 1250LL << 1250LL << 0 << 0 << 0 << Alerts{};
        // The counter should advance by the takings: 10000 + 1234 expected, 10000 + 1235 found.
        QTest::newRow("counter ahead: a collection missed")
            << 'A' << c << "08-03-2026 09:00" << 7 << 1234LL << 1235LL << 0 << 0 << 0
            << Alerts{{K::CounterAdvance, c + 1234, c + 1235}};
        QTest::newRow("counter behind the takings") << 'A' << c << "08-03-2026 09:00" << 7 << 1234LL << 1233LL << 0 << 0
                                                    << 0 << Alerts{{K::CounterAdvance, c + 1234, c + 1233}};
        QTest::newRow("counter still, nothing taken")
            << 'A' << c << "08-03-2026 09:00" << 7 << 0LL << 0LL << 0 << 0 << 0 << Alerts{};
        // With nothing taken, a counter one lower is a step back, not a shortfall.
        QTest::newRow("counter went back: reset or replaced")
            << 'A' << c << "08-03-2026 09:00" << 7 << 0LL << -1LL << 0 << 0 << 0 << Alerts{{K::CounterBack, c, c - 1}};
        // 65536 × 50 − 500 + 1250 wraps to 750 at the machine's modulus, which raises nothing.
        QTest::newRow("machine counter went round its top")
            << 'B' << 65536LL * 50 - 500 << "08-03-2026 09:00" << 7 << 1250LL << 1250LL << 0 << 0 << 0 << Alerts{};
        // Likewise at 2^24 for the pool timer: 2^24 − 34 + 1234 wraps to 1200.
        QTest::newRow("pool timer counter went round its top")
            << 'A' << (1LL << 24) - 34 << "08-03-2026 09:00" << 7 << 1234LL << 1234LL << 0 << 0 << 0 << Alerts{};
        // The slip goes to slot 0 while the takings sit at slot 7, so the day totals add up to
        // 1235 against 1234.
        QTest::newRow("days' takings one cent over") << 'A' << c << "08-03-2026 09:00" << 7 << 1234LL << 1234LL << 1
                                                     << 0 << 0 << Alerts{{K::DailyTakings, 1234, 1235}};
        // After 45 days the same slip raises nothing.
        QTest::newRow("days' takings beyond the ring of 40 days")
            << 'A' << c << "15-04-2026 09:00" << 45 << 1234LL << 1234LL << 1 << 0 << 0 << Alerts{};
        QTest::newRow("one reset") << 'A' << c << "08-03-2026 09:00" << 7 << 1234LL << 1234LL << 0 << 1 << 0
                                   << Alerts{{K::Resets, 0, 1}};
        // One more 0,50 coin counts 1300 against takings of 1250.
        QTest::newRow("one coin too many")
            << 'B' << c << "08-03-2026 09:00" << 7 << 1250LL << 1250LL << 0 << 0 << 1 << Alerts{{K::Coins, 1250, 1300}};
        // Both minutes come from readingMinutes of the "às" text form.
        QTest::newRow("clock a minute back") << 'A' << c << "01-03-2026 08:59" << 0 << 1234LL << 1234LL << 0 << 0 << 0
                                             << Alerts{{K::ClockBack, readingMinutes("01-03-2026 às 09:00").value(),
                                                        readingMinutes("01-03-2026 às 08:59").value()}};
        QTest::newRow("same minute as before")
            << 'A' << c << "01-03-2026 09:00" << 0 << 1234LL << 1234LL << 0 << 0 << 0 << Alerts{};
        // Seven days passed since the previous reading; a day counter of 8 is one over.
        QTest::newRow("day counter a day over")
            << 'A' << c << "08-03-2026 09:00" << 8 << 1234LL << 1234LL << 0 << 0 << 0 << Alerts{{K::DayCount, 7, 8}};
        // 307 days passed, more than the 255 the byte counter holds, so 255 raises nothing.
        QTest::newRow("gap longer than the day counter holds")
            << 'B' << c << "02-01-2027 09:00" << 255 << 1250LL << 1250LL << 0 << 0 << 0 << Alerts{};
        // A day before the previous reading, with the counter 766 ahead, 5 cents slipped and two
        // resets; the alerts come in this order.
        QTest::newRow("everything at once") << 'A' << c << "28-02-2026 09:00" << 3 << 1234LL << 2000LL << 5 << 2 << 0
                                            << Alerts{{K::CounterAdvance, c + 1234, c + 2000},
                                                      {K::DailyTakings, 1234, 1239},
                                                      {K::Resets, 0, 2},
                                                      {K::ClockBack, readingMinutes("01-03-2026 às 09:00").value(),
                                                       readingMinutes("28-02-2026 às 09:00").value()}};
    }

    void checks()
    {
        QFETCH(char, type);
        QFETCH(qint64, previousCounter);
        QFETCH(QString, time);
        QFETCH(int, ndias);
        QFETCH(qint64, apuro);
        QFETCH(qint64, advance);
        QFETCH(int, dailySlip);
        QFETCH(int, nresets);
        QFETCH(int, extraCoins);
        QFETCH(Alerts, alerts);

        Fixture f;
        // The counter's modulus: 2^24 for a pool timer, 65536 × 50 for a machine.
        const qint64 modulus = type == 'A' ? (1LL << 24) : 65536LL * 50;
        // The baseline raises nothing, being the device's first reading.
        QVERIFY(f.record(reading(type, "01-03-2026 09:00", 0, 1000, previousCounter)).alerts.empty());
        RegistoRecolha r = reading(type, time, ndias, apuro, (previousCounter + advance) % modulus);
        // Added after reading() fills the day slots, so only slot 0 changes.
        r.valores_diarios[0] += dailySlip;
        r.nresets = quint16(nresets);
        r.n50 += quint16(extraCoins);
        const RecordingResult result = f.record(r);
        QCOMPARE(result.outcome, RecordingResult::Outcome::Recorded);
        QCOMPARE(Alerts(result.alerts.begin(), result.alerts.end()), alerts);

        // Kept with the reading they belong to.
        const QStringList stored = f.stored();
        QCOMPARE(stored.size(), alerts.size());
        for (int i = 0; i < alerts.size(); ++i) {
            const QString sn = r.sn_texto();
            // The reading's serial and time appear twice: from the alert row and from the joined
            // reading.
            QCOMPARE(stored[i], QStringList({sn, "09-03-2026 @09:05:41", "12", r.data_leitura_texto(),
                                             r.readingDay().toString(Qt::ISODate), alertKindCode(alerts[i].kind),
                                             QString::number(alerts[i].expected), QString::number(alerts[i].found), sn,
                                             r.data_leitura_texto()})
                                    .join(QLatin1Char('|')));
        }

        // Readings stored before there were checks get the same alerts, once.
        Database dados(DatabaseFile::Dados, f.folder.path());
        dados.run(QStringLiteral("DELETE FROM TbAlertas"));
        QString error;
        QCOMPARE(reading_alerts::checkStoredReadings(dados.connection(), QStringLiteral("main"), &error),
                 alerts.size());
        // A second pass finds nothing new, so alerts are not stored twice.
        QCOMPARE(reading_alerts::checkStoredReadings(dados.connection(), QStringLiteral("main"), &error), 0);
        QCOMPARE(f.stored(), stored);
    }

    // The pool timer's bands, tariffs and programmings counter, a week after
    // its previous reading (01-03-2026 09:00, the route's tariffs). A band's
    // hours a day: 8, 4, 3, 5, 4.
    void poolTimerSettings_data()
    {
        QTest::addColumn<Cents>("previousTariffs");
        QTest::addColumn<int>("previousProgs");
        QTest::addColumn<Cents>("bands");
        QTest::addColumn<Cents>("tariffs");
        QTest::addColumn<int>("nprogs");
        QTest::addColumn<Alerts>("alerts");

        using K = AlertKind;
        // 7 days of each band's hours at its higher tariff.
        const Cents limits{8 * 7 * 550, 4 * 7 * 450, 3 * 7 * 450, 5 * 7 * 500, 4 * 7 * 550};
        // Band takings well under every limit.
        const Cents some{2000, 3000, 4000, 5000, 6000};
        Cents oneCentOver = limits;
        // One cent over the 08-12 band's 4 × 7 × 450 = 12600.
        oneCentOver[1] += 1;
        Cents freeNights = kTariffs;
        // Indices 0 and 5 are the 00-08 band's weekday and weekend tariffs.
        freeNights[0] = freeNights[5] = 0;
        Cents weekendRaised = kTariffs;
        // Index 8 is the weekend tariff of the 15-20 band; the alert's part is that index.
        weekendRaised[8] = 600;
        const Cents noTariffs(10, 0);

        QTest::newRow("every band at its limit") << kTariffs << 0 << limits << kTariffs << 0 << Alerts{};
        // The alert's part is the band index, 1.
        QTest::newRow("one cent beyond a band's hours")
            << kTariffs << 0 << oneCentOver << kTariffs << 0 << Alerts{{K::Hours, 4 * 7 * 450, 4 * 7 * 450 + 1, 1}};
        QTest::newRow("takings in a band without a tariff")
            << freeNights << 0 << Cents{1, 0, 0, 0, 0} << freeNights << 0 << Alerts{{K::Hours, 0, 1, 0}};
        QTest::newRow("a band without takings nor a tariff")
            << freeNights << 0 << Cents{0, 3000, 0, 0, 0} << freeNights << 0 << Alerts{};
        // With every tariff 0, even 99999 in a band raises nothing.
        QTest::newRow("no tariff set: the bands are not checked")
            << noTariffs << 0 << Cents{99999, 0, 0, 0, 0} << noTariffs << 0 << Alerts{};
        QTest::newRow("one tariff changed")
            << kTariffs << 0 << some << weekendRaised << 0 << Alerts{{K::Tariff, 500, 600, 8}};
        // Free nights raise the band's takings against a zero limit and both changed tariffs,
        // weekday part 0 and weekend part 5.
        QTest::newRow("a night band made free")
            << kTariffs << 0 << some << freeNights << 0
            << Alerts{{K::Hours, 0, 2000, 0}, {K::Tariff, 500, 0, 0}, {K::Tariff, 550, 0, 5}};
        QTest::newRow("programmed once") << kTariffs << 3 << some << kTariffs << 4 << Alerts{{K::Programming, 3, 4}};
        // 255 to 1 is read as one more programming and raised.
        QTest::newRow("programmings counter wrapped from 255 to 1")
            << kTariffs << 255 << some << kTariffs << 1 << Alerts{{K::Programming, 255, 1}};
        QTest::newRow("programmings counter as before") << kTariffs << 7 << some << kTariffs << 7 << Alerts{};
        // A lower counter is not raised.
        QTest::newRow("programmings counter went back") << kTariffs << 1 << some << kTariffs << 0 << Alerts{};
    }

    void poolTimerSettings()
    {
        QFETCH(Cents, previousTariffs);
        QFETCH(int, previousProgs);
        QFETCH(Cents, bands);
        QFETCH(Cents, tariffs);
        QFETCH(int, nprogs);
        QFETCH(Alerts, alerts);

        Fixture f;
        // Baseline at 10000 with the previous tariffs and programmings counter.
        QVERIFY(f.record(poolReading("01-03-2026 09:00", 0, {1000, 0, 0, 0, 0}, 10000, previousTariffs, previousProgs))
                    .alerts.empty());
        qint64 apuro = 0;
        for (qint64 band : bands)
            apuro += band;
        // The counter advances by exactly the bands' sum, so only the settings can raise alerts.
        const RegistoRecolha r = poolReading("08-03-2026 09:00", 7, bands, 10000 + apuro, tariffs, nprogs);
        verifyRaised(f, r, alerts);
    }

    // The machine's coin mechanism and happy hours against those of its
    // previous reading.
    void machineSettings_data()
    {
        // 0 to 5 are IN and OUT of the 0,50, 1,00 and 2,00 coins; 6 and above are
        // happy_hours[setting − 6].
        QTest::addColumn<int>("setting"); // in the order of CheckedReading::settings; -1 none
        QTest::addColumn<int>("value");
        QTest::addColumn<Alerts>("alerts");

        using K = AlertKind;
        QTest::newRow("as before") << -1 << 0 << Alerts{};
        QTest::newRow("IN of the 0,50 coin") << 0 << 2 << Alerts{{K::CoinSettings, 1, 2, 0}};
        QTest::newRow("OUT of the 2,00 coin") << 5 << 3 << Alerts{{K::CoinSettings, 4, 3, 5}};
        // Setting 6 is happy_hours[0], the first day's start hour, 18.
        QTest::newRow("Sunday's happy hour starts later") << 6 << 19 << Alerts{{K::CoinSettings, 18, 19, 6}};
        // Setting 26 is happy_hours[20], the third value of the seventh day, 1 in both readings
        // before.
        QTest::newRow("Saturday's happy hour switched off") << 26 << 0 << Alerts{{K::CoinSettings, 1, 0, 26}};
    }

    void machineSettings()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(Alerts, alerts);

        // Coins 1 1 2 2 4 4; a happy hour from 18 to 20 on every day.
        const auto set = [](RegistoRecolha &r) {
            r.IN_50 = 1;
            r.OUT_50 = 1;
            r.IN_100 = 2;
            r.OUT_100 = 2;
            r.IN_200 = 4;
            r.OUT_200 = 4;
            for (int day = 0; day < 7; ++day) {
                r.happy_hours[3 * day] = 18;
                r.happy_hours[3 * day + 1] = 20;
                r.happy_hours[3 * day + 2] = 1;
            }
        };
        Fixture f;
        RegistoRecolha previous = reading('B', "01-03-2026 09:00", 0, 1000, 10000);
        set(previous);
        QVERIFY(f.record(previous).alerts.empty());
        // 10000 + 1250: the counter agrees with the takings.
        RegistoRecolha r = reading('B', "08-03-2026 09:00", 7, 1250, 11250);
        set(r);
        // Pointers to the six coin settings, in the order the row's setting counts.
        quint8 *const settings[6] = {&r.IN_50, &r.OUT_50, &r.IN_100, &r.OUT_100, &r.IN_200, &r.OUT_200};
        if (setting >= 0 && setting < 6)
            *settings[setting] = quint8(value);
        else if (setting >= 6)
            r.happy_hours[setting - 6] = quint8(value);
        verifyRaised(f, r, alerts);
    }

    // Tariffs, programmings and coin settings are the device's own, not a
    // change since a reading of ours.
    void firstReadingRaisesNoneOfTheSettings()
    {
        Fixture f;
        // Takings far over the bands' limits and nprogs 200 raise nothing on a first reading.
        QVERIFY(f.record(poolReading("01-03-2026 09:00", 0, {99999, 0, 0, 0, 0}, 99999, kTariffs, 200)).alerts.empty());
        RegistoRecolha machine = reading('B', "01-03-2026 09:00", 0, 1000, 10000);
        // Values unlike the previous test's, still raising nothing with no reading before.
        machine.OUT_200 = 3;
        machine.happy_hours[5] = 1;
        QVERIFY(f.record(machine).alerts.empty());
        QVERIFY(f.stored().isEmpty());
    }

    void firstReadingRaisesNone()
    {
        Fixture f;
        RegistoRecolha r = reading('A', "01-03-2026 09:00", 3, 1234, 99);
        r.nresets = 4;
        // Day totals of 7 and four resets, which would raise alerts after a previous reading.
        r.valores_diarios[0] = 7;
        QVERIFY(f.record(r).alerts.empty());
        QVERIFY(f.stored().isEmpty());
    }

    void duplicateReadingRaisesNoneAgain()
    {
        Fixture f;
        f.record(reading('A', "01-03-2026 09:00", 0, 1000, 10000));
        RegistoRecolha r = reading('A', "08-03-2026 09:00", 7, 1234, 11234);
        r.nresets = 1;
        // Only the reset is raised.
        QCOMPARE(f.record(r).alerts.size(), size_t(1));
        const RecordingResult again = f.record(r);
        // The same reading again is not stored, and no alert is raised a second time.
        QCOMPARE(again.outcome, RecordingResult::Outcome::AlreadyStored);
        QVERIFY(again.alerts.empty());
        QCOMPARE(f.stored().size(), 1);
    }

    void failedRecordingLeavesNone()
    {
        Fixture f;
        f.record(reading('A', "01-03-2026 09:00", 0, 1000, 10000));
        {
            // Closed at the end of the block, before the recording opens its own connection.
            Database dados(DatabaseFile::Dados, f.folder.path());
            // Every insert of a raw reading now aborts with an error.
            dados.run(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON TbRegistosBrutos "
                                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        RegistoRecolha r = reading('A', "08-03-2026 09:00", 7, 1234, 99999);
        r.nresets = 1;
        // The recording throws, and no alert of it stays in TbAlertas.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, f.record(r));
        QVERIFY(f.stored().isEmpty());
    }
};

// No widgets here, so no QApplication is built.
QTEST_GUILESS_MAIN(TestReadingChecks)
#include "tst_reading_checks.moc"
