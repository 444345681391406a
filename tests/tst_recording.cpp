// Recording of decoded pool timers and machines over the three database files.

#include "store/database.h"
#include "store/device_register.h"
#include "store/recording.h"
#include "support/working_folder.h"

#include <QSqlRecord>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Builds a type 'A' record with serial A051203, made from its three serial parts. The year is
// stored as year - 2000. The five total_hor entries sum to 1234 cents, and the daily ring entry i
// holds 100 + i cents, so each row written can be traced back to its entry.
RegistoRecolha poolTimer(int day, int month, int year, int ndias)
{
    RegistoRecolha r;
    r.tipo_equipamento = 'A';
    r.sn_par1 = 5;
    r.sn_par2 = 12;
    r.sn_par3 = 3; // A051203
    r.dia_leitura = quint8(day);
    r.mes_leitura = quint8(month);
    r.ano_leitura = quint8(year - 2000);
    r.hora_leitura = 9;
    r.minuto_leitura = 7;
    r.keysn = QStringLiteral("BA9876543210");
    r.total_hor = {1000, 200, 30, 4, 0}; // 1234 cents
    r.Total_acumulado = 987654;
    r.Ndias = quint8(ndias);
    for (int i = 0; i < RegistoRecolha::kDays; ++i)
        r.valores_diarios[i] = 100 + i; // entry i holds 100 + i cents
    r.nresets = 2;
    r.njogos = 30;
    r.nprogs = 1;
    r.tars = {100, 150, 200, 250, 300};
    r.tarf = {110, 160, 210, 260, 310};
    return r;
}

// The machine starts from a pool-timer record and becomes type 'B' with serial B010101. Its
// total_hor entries sum to 150 + 50 = 200 cents, which shows as "2,00". It also sets the
// machine-only counters.
RegistoRecolha machine()
{
    RegistoRecolha r = poolTimer(10, 6, 2026, 1);
    r.tipo_equipamento = 'B';
    r.sn_par1 = 1; // B010101
    r.sn_par2 = 1;
    r.sn_par3 = 1;
    r.total_hor = {150, 0, 0, 0, 50};
    r.Out1 = 7;
    r.Out2 = 9;
    r.n50 = 3;
    r.happy_hours[0] = 18;
    r.IN_200 = 4;
    return r;
}

// The six raw pages passed to each recording. TbRegistosBrutos must hold them joined in order.
const QStringList kPages{QString(64, QLatin1Char('1')), QString(64, QLatin1Char('2')), QString(64, QLatin1Char('3')),
                         QString(64, QLatin1Char('4')), QString(64, QLatin1Char('5')), QString(64, QLatin1Char('6'))};

// Registers both serials at 40 percent. It then sets nresets = 5 and Out1 = 1 on every register
// row, so the tests can see counts being added: nresets 5 + 2 = 7 and Out1 1 + 7 = 8.
struct Fixture {
    WorkingFolder folder;
    UpdateReportTotals totals;

    Fixture()
    {
        // Fixes the default locale so that text formatted through it does not change with the
        // machine running the tests.
        QLocale::setDefault(QLocale::c());
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        for (const char *sn : {"A051203", "B010101"}) {
            RegisterEntry e;
            e.tipo = QString(QLatin1Char(sn[0]));
            e.sn = QLatin1String(sn);
            e.percentagem = 40;
            e.nome = QStringLiteral("Café Central");
            e.localidade = QStringLiteral("Braga");
            e.descricao = QStringLiteral("Mesa");
            device_register::addDevice(definicoes, e);
        }
        definicoes.run(QStringLiteral("UPDATE Tbdef SET nresets = 5, Out1 = 1"));
    }

    // Every call records with update number 12 and, unless told otherwise, the time 07-03-2026
    // 09:05:41. totals belongs to the fixture, so it accumulates across calls.
    RecordingResult record(const RegistoRecolha &r,
                           const QDateTime &now = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41)))
    {
        return recordCollection(folder.path(), r, kPages, 12, totals, now);
    }

    QVariant value(DatabaseFile file, const QString &sql, const QVariantList &values = {})
    {
        // Opens a fresh connection for each query, so the value read reflects what the recording
        // has written.
        Database db(file, folder.path());
        return db.value(sql, values);
    }
    int count(DatabaseFile file, const QString &table)
    {
        return value(file, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
    }
    QList<QVariantList> diario()
    {
        Database dados(DatabaseFile::Dados, folder.path());
        // Ordering by rowid gives the rows in the order they were inserted, which is the order the
        // ring was walked.
        QSqlQuery q = dados.run(QStringLiteral("SELECT data, Valor, Dia, Data_Actualizacao, tipo, percentagem "
                                               "FROM TbDiario ORDER BY rowid"));
        QList<QVariantList> rows;
        while (q.next())
            rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
        return rows;
    }
    // Every table the recording writes, as counts.
    QList<int> allCounts()
    {
        // All five tables the recording writes. Comparing with zeros or with an earlier snapshot
        // shows whether a device left any trace.
        return {count(DatabaseFile::Reports, "TbActualização"), count(DatabaseFile::Reports, "Total"),
                count(DatabaseFile::Dados, "TbActualizacoes"), count(DatabaseFile::Dados, "TbDiario"),
                count(DatabaseFile::Dados, "TbRegistosBrutos")};
    }
};

} // namespace

class TestRecording : public QObject {
    Q_OBJECT
private slots:
    void poolTimerEverywhere()
    {
        Fixture f;
        // apuro 1234 cents shows as "12,34". The income is 1234 * 40 / 100 = 493.6 cents, or
        // "4.936" euros. The accumulated 987654 shows as "9876,54". The time is the reading's own,
        // 05-03-2026 09:07, not the run's.
        const RecordingResult result = f.record(poolTimer(5, 3, 2026, 3));
        QCOMPARE(result.outcome, RecordingResult::Outcome::Recorded);
        QCOMPARE(result.row.texts(), (ReportRowTexts{"Café Central", "Braga", "A051203", "Mesa", "12,34", "40", "4.936",
                                                     "9876,54", "05-03-2026 às 09:07", "3"}));

        // The report rows, with the income in euros.
        Database reports(DatabaseFile::Reports, f.folder.path());
        for (const char *table : {"TbActualização", "Total"}) {
            QSqlQuery q = reports.run(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(table)));
            QVERIFY(q.next());
            QCOMPARE(q.value("apuro").toString(), QStringLiteral("12,34"));
            // Both report tables store the income in euros, while TbActualizacoes stores it in
            // cents (493.6).
            QCOMPARE(q.value("receita").toDouble(), 4.936);
            QCOMPARE(q.value("Acumulado").toString(), QStringLiteral("9876,54"));
            QCOMPARE(q.value("Ndias").toInt(), 3);
            QVERIFY(q.value("Datasys").toString().contains(QStringLiteral(" @ ")));
        }

        // The register: the counter set, the counts added, the reading time.
        Database definicoes(DatabaseFile::Definicoes, f.folder.path());
        // The connection must use the store selected for this test run.
        QCOMPARE(definicoes.storeEngine().name(), testStore()); // the run's store, not the other
        QSqlQuery def = definicoes.run(QStringLiteral("SELECT * FROM Tbdef WHERE sn = 'A051203'"));
        QVERIFY(def.next());
        QCOMPARE(def.value("Total_acumulado").toInt(), 987654);
        // The record's 2 resets are added to the 5 already in the register.
        QCOMPARE(def.value("nresets").toInt(), 7);
        QCOMPARE(def.value("njogos").toInt(), 30);
        QCOMPARE(def.value("Data_ult_act").toString(), QStringLiteral("05-03-2026 às 09:07"));

        // The reading.
        Database dados(DatabaseFile::Dados, f.folder.path());
        QSqlQuery reading = dados.run(QStringLiteral("SELECT * FROM TbActualizacoes"));
        QVERIFY(reading.next());
        QCOMPARE(reading.value("NActualizacao").toInt(), 12);
        // datasis comes from the time passed to record, not from the reading date.
        QCOMPARE(reading.value("datasis").toString(), QStringLiteral("07-03-2026 @09:05:41"));
        QCOMPARE(reading.value("apuro").toInt(), 1234);
        QCOMPARE(reading.value("receita").toFloat(), 493.6f);
        QCOMPARE(reading.value("tars4").toInt(), 300);
        QCOMPARE(reading.value("tarf0").toInt(), 110);
        QCOMPARE(reading.value("keysn").toString(), QStringLiteral("BA9876543210"));
        // DOM_INI is 0 here because the pool timer sets no happy hour, while the machine's
        // happy_hours[0] of 18 appears there.
        QCOMPARE(reading.value("DOM_INI").toInt(), 0);

        // The daily takings walk the ring backwards from entry Ndias.
        QCOMPARE(f.diario(), (QList<QVariantList>{
                                 {"2026-03-05", 103, 0, "2026-03-05", "A", 40},
                                 {"2026-03-04", 102, 1, "2026-03-05", "A", 40},
                                 {"2026-03-03", 101, 2, "2026-03-05", "A", 40},
                                 {"2026-03-02", 100, 3, "2026-03-05", "A", 40},
                             }));

        // The record as received.
        QCOMPARE(dados.value(QStringLiteral("SELECT paginas FROM TbRegistosBrutos")).toString(),
                 kPages.join(QString()));
        // One report line, with its apuro and its income in cents, is added to the run's totals.
        QCOMPARE(f.totals.linhas_relatorio, 1);
        QCOMPARE(f.totals.total_apuro, 1234);
        QCOMPARE(f.totals.total_receita, 493.6f);
    }

    // Ndias 0 gives one row from entry 0. Ndias 45 is capped at 40 rows starting from entry 5
    // (105); it walks down to 0, wraps to 39 and ends at entry 6 (106), 39 days before 2026-03-05,
    // which is 2026-01-25. 2006 is not a leap year, so two days before 1 March is 27 February. The
    // 2031 row checks that a stored year of 31 still walks back correctly.
    void dailyRows_data()
    {
        QTest::addColumn<int>("ndias");
        QTest::addColumn<QDate>("reading");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstValue");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<int>("lastValue");
        QTest::newRow("Ndias 0") << 0 << QDate(2026, 3, 5) << 1 << 100 << QDate(2026, 3, 5) << 100;
        // 40 rows: entries 5, 4 ... 0, 39 ... 6.
        QTest::newRow("Ndias 45") << 45 << QDate(2026, 3, 5) << 40 << 105 << QDate(2026, 1, 25) << 106;
        QTest::newRow("across February") << 2 << QDate(2006, 3, 1) << 3 << 102 << QDate(2006, 2, 27) << 100;
        QTest::newRow("across a year end") << 1 << QDate(2027, 1, 1) << 2 << 101 << QDate(2026, 12, 31) << 100;
        QTest::newRow("after 2030") << 1 << QDate(2031, 3, 1) << 2 << 101 << QDate(2031, 2, 28) << 100;
    }

    void dailyRows()
    {
        QFETCH(int, ndias);
        QFETCH(QDate, reading);
        QFETCH(int, rows);
        QFETCH(int, firstValue);
        QFETCH(QDate, lastDay);
        QFETCH(int, lastValue);
        Fixture f;
        f.record(poolTimer(reading.day(), reading.month(), reading.year(), ndias));
        const QList<QVariantList> d = f.diario();
        QCOMPARE(d.size(), rows);
        QCOMPARE(d.first()[1].toInt(), firstValue);
        QCOMPARE(d.last()[0].toString(), lastDay.toString(Qt::ISODate));
        QCOMPARE(d.last()[1].toInt(), lastValue);
        // The last row's Dia is one less than the row count because Dia starts at 0.
        QCOMPARE(d.last()[2].toInt(), rows - 1);
        // The uncapped day counter stays in the reading.
        QCOMPARE(f.value(DatabaseFile::Dados, "SELECT Ndias FROM TbActualizacoes").toInt(), ndias);
    }

    void machine()
    {
        Fixture f;
        const RecordingResult result = f.record(::machine());
        // 150 + 50 = 200 cents shows as "2,00".
        QCOMPARE(result.row.texts()[4], QStringLiteral("2,00"));
        Database definicoes(DatabaseFile::Definicoes, f.folder.path());
        QSqlQuery def = definicoes.run(QStringLiteral("SELECT Out1, Out2, nresets FROM Tbdef WHERE sn = 'B010101'"));
        QVERIFY(def.next());
        // Out1 is 1 + 7 = 8. The machine leaves the pool-timer reset count at the 5 the fixture
        // set.
        QCOMPARE(def.value(0).toInt(), 8);
        QCOMPARE(def.value(1).toInt(), 9);
        QCOMPARE(def.value(2).toInt(), 5); // pool-timer counts untouched
        Database dados(DatabaseFile::Dados, f.folder.path());
        QSqlQuery reading = dados.run(QStringLiteral("SELECT * FROM TbActualizacoes"));
        QVERIFY(reading.next());
        QCOMPARE(reading.value("DOM_INI").toInt(), 18);
        QCOMPARE(reading.value("IN_200").toInt(), 4);
        QCOMPARE(reading.value("n50").toInt(), 3);
        QCOMPARE(reading.value("Out1").toInt(), 7);
        // The record carries tars and njogos values, but for a machine these columns hold 0.
        QCOMPARE(reading.value("tars0").toInt(), 0);
        QCOMPARE(reading.value("njogos").toInt(), 0);
    }

    void secondDeviceKeepsTheUpdateTime()
    {
        Fixture f;
        f.record(poolTimer(5, 3, 2026, 0));
        // The second device is recorded at a later time, yet only one distinct datasis exists. The
        // first device's update time is kept.
        f.record(::machine(), QDateTime(QDate(2026, 3, 7), QTime(9, 12, 3)));
        Database dados(DatabaseFile::Dados, f.folder.path());
        QCOMPARE(dados.value("SELECT count(DISTINCT datasis) FROM TbActualizacoes").toInt(), 1);
        QCOMPARE(f.totals.linhas_relatorio, 2);
        // apuro is 1234 + 200 = 1434 cents, and income is 493.6 + 200 * 40 / 100 = 80 cents more.
        QCOMPARE(f.totals.total_apuro, 1434);
        QCOMPARE(f.totals.total_receita, 493.6f + 80.0f);
    }

    void unregisteredDeviceWritesNothing()
    {
        Fixture f;
        RegistoRecolha r = poolTimer(5, 3, 2026, 3);
        // Changing the first serial part gives A091203, which has no register row.
        r.sn_par1 = 9; // A091203 is not in the register
        const RecordingResult result = f.record(r);
        QCOMPARE(result.outcome, RecordingResult::Outcome::Unregistered);
        QCOMPARE(result.sn, QStringLiteral("A091203"));
        // Nothing is written, and the outcome carries the unknown serial.
        QCOMPARE(f.allCounts(), (QList<int>{0, 0, 0, 0, 0}));
        QCOMPARE(f.totals.linhas_relatorio, 0);
    }

    void aReadingIsStoredOnce()
    {
        Fixture f;
        f.record(poolTimer(5, 3, 2026, 3));
        const QList<int> once = f.allCounts();
        const RecordingResult again = f.record(poolTimer(5, 3, 2026, 3));
        // The same reading a second time is skipped. The counts are unchanged, one skip is counted
        // and nresets stays at 7 rather than 9.
        QCOMPARE(again.outcome, RecordingResult::Outcome::AlreadyStored);
        QCOMPARE(f.allCounts(), once);
        QCOMPARE(f.totals.readingsSkipped, 1);
        QCOMPARE(f.totals.linhas_relatorio, 1);
        QCOMPARE(f.value(DatabaseFile::Definicoes, "SELECT nresets FROM Tbdef WHERE sn = 'A051203'").toInt(), 7);
        // A later reading of the same device is a new one.
        RegistoRecolha later = poolTimer(5, 3, 2026, 3);
        // A different reading minute makes the same device's reading a new one.
        later.minuto_leitura = 30;
        QCOMPARE(f.record(later).outcome, RecordingResult::Outcome::Recorded);
    }

    void aFailureLeavesNothingOfTheDevice()
    {
        Fixture f;
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            // The second day of takings is refused, after the first went in.
            dados.run(testsOnServer()
                          ? QStringLiteral("ALTER TABLE TbDiario ADD CONSTRAINT refuse CHECK (Dia <> 2)")
                          : QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON TbDiario WHEN NEW.Dia = 2 "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, f.record(poolTimer(5, 3, 2026, 3)));
        // All five tables are empty and nresets is back at 5, so every write for the device was
        // undone. The totals and the system date are untouched.
        QCOMPARE(f.allCounts(), (QList<int>{0, 0, 0, 0, 0}));
        QCOMPARE(f.value(DatabaseFile::Definicoes, "SELECT nresets FROM Tbdef WHERE sn = 'A051203'").toInt(), 5);
        QCOMPARE(f.totals.linhas_relatorio, 0);
        QVERIFY(f.totals.data_sistema.isEmpty());
    }

    void impossibleReadingDate()
    {
        Fixture f;
        // A 31 February reading date throws RecordingError before anything is written.
        QVERIFY_THROWS_EXCEPTION(RecordingError, f.record(poolTimer(31, 2, 2026, 3)));
        QCOMPARE(f.allCounts(), (QList<int>{0, 0, 0, 0, 0}));
    }

    // receita gives apuro * percent / 100 in cents as a float. eurosText divides by 100, drops
    // trailing zeros and rounds at the third decimal. For example, 0.0033 becomes "0.003", and
    // 0.0625 becomes "0.062" by rounding half to even.
    void income_data()
    {
        QTest::addColumn<qint64>("apuro");
        QTest::addColumn<int>("percent");
        QTest::addColumn<float>("cents");
        QTest::addColumn<QString>("euros");
        QTest::newRow("1234 at 40") << qint64(1234) << 40 << 493.6f << "4.936";
        QTest::newRow("1250 at 40") << qint64(1250) << 40 << 500.0f << "5";
        QTest::newRow("1 at 33") << qint64(1) << 33 << 0.33f << "0.003";
        QTest::newRow("tie to even") << qint64(625) << 1 << 6.25f << "0.062";
        QTest::newRow("zero") << qint64(0) << 40 << 0.0f << "0";
        QTest::newRow("large") << qint64(1234567) << 100 << 1234567.0f << "12345.67";
    }

    void income()
    {
        QFETCH(qint64, apuro);
        QFETCH(int, percent);
        QFETCH(float, cents);
        QFETCH(QString, euros);
        // The C locale makes the decimal separator '.' in the expected euro texts.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(receita(apuro, percent), cents);
        QCOMPARE(eurosText(receita(apuro, percent)), euros);
    }
};

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
