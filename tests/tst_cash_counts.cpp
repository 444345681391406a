// The cash counted at the cafés: recording a count, importing a file of
// counts, and the over and short it gives against the readings.

#include "queries/alerts/alert_list.h"
#include "queries/overshort/over_short.h"
#include "queries/overshort/overshort_table.h"
#include "store/cash_counts.h"
#include "store/counts_file.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/recording.h"
#include "support/working_folder.h"

#include <QProcess>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

// Registered so that these types can be columns of the QTest data tables and read back with
// QFETCH.
Q_DECLARE_METATYPE(brisvana::CashCount)
Q_DECLARE_METATYPE(std::vector<brisvana::CoinCount>)
Q_DECLARE_METATYPE(brisvana::OverShortCause)
Q_DECLARE_METATYPE(brisvana::OverShortLimits)

namespace {

// A café's device, read in update 1 and again a week later in update 2.
struct CafeDevice {
    const char *sn;
    const char *nome;
    const char *localidade;
    qint32 takings;     // of update 2, in cents
    bool missedReading; // its counter ran ahead: a collection never reached the office
    // Coin counts the device reports in update 2 for 0,50, 1,00 and 2,00 coins; only B010103 has
    // any.
    int n50, n100, n200;
};

// Four devices in three cafés. Salão Azul has two devices, so its expected takings for update 2
// are 800 + 1500 = 2300. Bar Sul is the one whose counter ran ahead.
const CafeDevice kDevices[] = {
    {"A010101", "Café Norte", "Braga", 4250, false, 0, 0, 0},
    {"A010102", "Bar Sul", "Braga", 3100, true, 0, 0, 0},
    {"B010103", "Salão Azul", "Guimarães", 800, false, 4, 2, 2},
    {"A010104", "Salão Azul", "Guimarães", 1500, false, 0, 0, 0},
};

// Update 1 is read on the first day and update 2 seven days later; the selections below use these
// days as their periods.
const QDate kFirstDay(2026, 5, 4);
const QDate kSecondDay = kFirstDay.addDays(7);

// Builds the collection record of device D for UPDATE 1 or 2. The serial is split as in "A010101":
// type 'A', then the parts 01, 01 and 01. The year is kept as year - 2000, so 2026 becomes 26.
RegistoRecolha reading(const CafeDevice &d, int update)
{
    const QString sn = QString::fromLatin1(d.sn);
    RegistoRecolha r;
    r.tipo_equipamento = char(sn[0].toLatin1());
    r.sn_par1 = quint8(sn.mid(1, 2).toInt());
    r.sn_par2 = quint8(sn.mid(3, 2).toInt());
    r.sn_par3 = quint8(sn.mid(5, 2).toInt());
    const QDate day = update == 1 ? kFirstDay : kSecondDay;
    r.dia_leitura = quint8(day.day());
    r.mes_leitura = quint8(day.month());
    r.ano_leitura = quint8(day.year() - 2000);
    r.hora_leitura = 10;
    r.minuto_leitura = 5;
    r.keysn = QStringLiteral("BA9876543210");
    const qint32 takings = update == 1 ? 0 : d.takings;
    r.total_hor = {takings, 0, 0, 0, 0};
    // For Bar Sul, update 1 leaves the counter at 100000 and update 2 at 100000 + 3100 + 2500 =
    // 105600. The counter thus moves 2500 more than the takings read.
    r.Total_acumulado = 100000 + takings + (update == 2 && d.missedReading ? 2500 : 0);
    r.Ndias = update == 1 ? 0 : 7;
    // The day's takings go in the slot indexed by Ndias: slot 0 for update 1 and slot 7 for update
    // 2.
    r.valores_diarios[r.Ndias] = takings;
    if (update == 2) {
        r.n50 = quint16(d.n50);
        r.n100 = quint16(d.n100);
        r.n200 = quint16(d.n200);
    }
    return r;
}

// Registers every device in Definicoes with a 40 % share, as active. It then records both updates,
// device by device, and fails the test on any outcome other than Recorded. The block closes
// Definicoes before the recording opens the folder again.
void recordRoute(const QString &folder)
{
    {
        Database definicoes(DatabaseFile::Definicoes, folder);
        for (const CafeDevice &d : kDevices) {
            RegisterEntry e;
            e.sn = QString::fromLatin1(d.sn);
            e.tipo = e.sn.left(1);
            e.percentagem = 40;
            e.nome = QString::fromUtf8(d.nome);
            e.localidade = QString::fromUtf8(d.localidade);
            e.descricao = QStringLiteral("Mesa");
            e.activo = 1;
            device_register::addDevice(definicoes, e);
        }
    }
    // Six pages of 64 '1' characters serve as the raw record of every collection.
    const QStringList pages(6, QString(64, QLatin1Char('1')));
    for (int update = 1; update <= 2; ++update) {
        // A fresh set of totals for each update, shared by all the devices recorded in it.
        UpdateReportTotals totals;
        for (const CafeDevice &d : kDevices) {
            const RecordingResult result =
                recordCollection(folder, reading(d, update), pages, update, totals,
                                 QDateTime(update == 1 ? kFirstDay : kSecondDay, QTime(18, 0)));
            QCOMPARE(result.outcome, RecordingResult::Outcome::Recorded);
        }
    }
}

// The takings of café NOME of update 2, from the route as it was read.
qint64 takingsOf(const QString &nome)
{
    // Adds the update 2 takings of every device with that café name. Salão Azul gives 800 + 1500 =
    // 2300, and a name not in kDevices gives 0.
    qint64 sum = 0;
    for (const CafeDevice &d : kDevices) {
        if (QString::fromUtf8(d.nome) == nome)
            sum += d.takings;
    }
    return sum;
}

// A count for update 2 of the café named NOME in LOCALIDADE, with COUNTED cents and optional coin
// counts.
CashCount countOf(const QString &nome, const QString &localidade, qint64 counted, std::vector<CoinCount> coins = {})
{
    return CashCount{2, nome, localidade, Money(counted), std::move(coins)};
}

// When the counts are entered, the day after update 2; the stored history records it to the
// second.
const QDateTime kEntered(QDate(2026, 5, 12), QTime(9, 0));

} // namespace

// init and cleanup run around each test function and each of its data rows. Every row therefore
// starts from a new folder with only the two recorded updates, and no counts, limits or
// collectors.
class TestCashCounts : public QObject {
    Q_OBJECT

    WorkingFolder *m_folder = nullptr;

private slots:
    // Allocated here and deleted in cleanup, so no row sees counts stored by an earlier row.
    void init()
    {
        m_folder = new WorkingFolder;
        recordRoute(m_folder->path());
    }
    void cleanup() { delete m_folder; }

    // DIFFERENCE is counted minus expected, in cents. With counters that agree, any nonzero
    // difference is put after the device, and zero is None. A short at Bar Sul, whose counter ran
    // ahead, is put on the device. Salão Azul's machine reported 4, 2 and 2 coins. A count of 2, 4
    // and 2 is a counting cause even when the cash matches, whether given without a serial or by
    // B010103's. A count of 4, 2 and 0, off by two 2,00 coins, is not.
    void causeOfTheDifference_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("localidade");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<std::vector<CoinCount>>("coins");
        QTest::addColumn<OverShortCause>("cause");
        QTest::newRow("short with counters that agree")
            << "Café Norte"
            << "Braga" << qint64(-300) << std::vector<CoinCount>{} << OverShortCause::AfterDevice;
        QTest::newRow("over with counters that agree")
            << "Café Norte"
            << "Braga" << qint64(50) << std::vector<CoinCount>{} << OverShortCause::AfterDevice;
        QTest::newRow("nothing missing") << "Café Norte"
                                         << "Braga" << qint64(0) << std::vector<CoinCount>{} << OverShortCause::None;
        QTest::newRow("a missed collection")
            << "Bar Sul"
            << "Braga" << qint64(-100) << std::vector<CoinCount>{} << OverShortCause::Device;
        QTest::newRow("the machine's 1,00 and 0,50 counts swapped")
            << "Salão Azul"
            << "Guimarães" << qint64(0) << std::vector<CoinCount>{{QString(), 2, 4, 2}} << OverShortCause::Counting;
        QTest::newRow("the machine's coins counted by serial number, swapped")
            << "Salão Azul"
            << "Guimarães" << qint64(0) << std::vector<CoinCount>{{"B010103", 2, 4, 2}} << OverShortCause::Counting;
        QTest::newRow("the machine's coins counted right, cash short")
            << "Salão Azul"
            << "Guimarães" << qint64(-500) << std::vector<CoinCount>{{QString(), 4, 2, 2}}
            << OverShortCause::AfterDevice;
        QTest::newRow("coins farther than one coin from the machine's")
            << "Salão Azul"
            << "Guimarães" << qint64(-500) << std::vector<CoinCount>{{QString(), 4, 2, 0}}
            << OverShortCause::AfterDevice;
    }

    // Stores one count and asks for the over and short of the second day alone, for that café. The
    // single row must carry the café's takings as expected, the given difference and the cause.
    // Then the rows that cafesOfUpdate gives for update 2 must name the same cause.
    void causeOfTheDifference()
    {
        QFETCH(QString, nome);
        QFETCH(QString, localidade);
        QFETCH(qint64, difference);
        QFETCH(std::vector<CoinCount>, coins);
        QFETCH(OverShortCause, cause);
        Database dados(DatabaseFile::Dados, m_folder->path());
        // For example, Café Norte at -300 stores 4250 - 300 = 3950 cents counted.
        cash_counts::record(dados, {countOf(nome, localidade, takingsOf(nome) + difference, coins)}, "ana", kEntered);
        const std::vector<OverShortRow> rows =
            over_short::rows(dados, OverShortSelection{kSecondDay, kSecondDay, {}, nome, localidade});
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].expected.cents(), takingsOf(nome));
        QCOMPARE(rows[0].difference(), difference);
        QCOMPARE(rows[0].cause, cause);
        // The count window's rows of the update say the same.
        for (const over_short::CafeCount &c : over_short::cafesOfUpdate(dados, 2)) {
            if (c.cafe.nome == nome)
                QCOMPARE(c.row.cause, cause);
        }
    }

    // Limits are in cents for the euros and in hundredths of a percent for the percent. A
    // difference exactly on a limit is within it; one cent more is beyond, in either sign. With
    // both limits, 2000 expected gives 5 % = 100 cents, so -101 is beyond even though it is within
    // the 500-cent limit. With 0 expected the percent limit is 0, so a single cent is beyond.
    void limits_data()
    {
        QTest::addColumn<OverShortLimits>("limits");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<bool>("beyond");
        const OverShortLimits euros{500, {}};
        const OverShortLimits percent{{}, 500}; // 5 %
        // With no limits, even 9000 cents short of 10000 is not beyond.
        QTest::newRow("no limits") << OverShortLimits{} << qint64(10000) << qint64(-9000) << false;
        QTest::newRow("on the euros") << euros << qint64(10000) << qint64(-500) << false;
        QTest::newRow("a cent short beyond the euros") << euros << qint64(10000) << qint64(-501) << true;
        QTest::newRow("a cent over beyond the euros") << euros << qint64(10000) << qint64(501) << true;
        QTest::newRow("on the percent") << percent << qint64(10000) << qint64(-500) << false;
        QTest::newRow("a cent beyond the percent") << percent << qint64(10000) << qint64(-501) << true;
        QTest::newRow("within the euros, beyond the percent")
            << OverShortLimits{500, 500} << qint64(2000) << qint64(-101) << true;
        QTest::newRow("cash where nothing was expected") << percent << qint64(0) << qint64(1) << true;
    }

    void limits()
    {
        QFETCH(OverShortLimits, limits);
        QFETCH(qint64, expected);
        QFETCH(qint64, difference);
        QFETCH(bool, beyond);
        QCOMPARE(over_short::beyondLimits(Money(expected), difference, limits), beyond);
    }

    // A difference beyond the limits is an alert of the counts in the list
    // of alerts; one exactly on them is none.
    void alertBeyondTheLimits_data()
    {
        QTest::addColumn<OverShortLimits>("limits");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<bool>("alert");
        // The euro limit is 200 cents, so a count 200 short gives no alert and one 201 short gives
        // one.
        QTest::newRow("on the euros") << OverShortLimits{200, {}} << qint64(-200) << false;
        QTest::newRow("a cent beyond the euros") << OverShortLimits{200, {}} << qint64(-201) << true;
        // 4250 at 2,00 % is 85 cents.
        QTest::newRow("on the percent") << OverShortLimits{{}, 200} << qint64(85) << false;
        QTest::newRow("a cent beyond the percent") << OverShortLimits{{}, 200} << qint64(86) << true;
    }

    // Stores the limits and checks they read back unchanged, then stores a Café Norte count off by
    // DIFFERENCE. The over and short alerts of the second day are written as name, update number,
    // expected and found, and must be this one or none. Selecting by update 2, with no dates, must
    // find the same number.
    void alertBeyondTheLimits()
    {
        QFETCH(OverShortLimits, limits);
        QFETCH(qint64, difference);
        QFETCH(bool, alert);
        Database dados(DatabaseFile::Dados, m_folder->path());
        cash_counts::storeLimits(dados, limits);
        QCOMPARE(cash_counts::limits(dados), limits);
        const qint64 counted = takingsOf("Café Norte") + difference;
        cash_counts::record(dados, {countOf("Café Norte", "Braga", counted)}, "ana", kEntered);
        QStringList found;
        // The if and its output line form the loop's whole body, without braces.
        for (const ListedAlert &a : alert_list::alerts(dados, kSecondDay, kSecondDay, AlertSelection{}))
            if (a.alert.kind == AlertKind::OverShort)
                found << QStringLiteral("%1 %2 %3 %4")
                             .arg(a.nome)
                             .arg(a.numero)
                             .arg(alert_list::valueText(a.alert.kind, a.alert.expected),
                                  alert_list::valueText(a.alert.kind, a.alert.found));
        // Expected and found are written here with euroText, so the check also holds valueText for
        // over and short alerts to that form.
        const QString expected =
            QStringLiteral("Café Norte 2 %1 %2").arg(euroText(takingsOf("Café Norte")), euroText(counted));
        QCOMPARE(found, alert ? QStringList{expected} : QStringList{});
        // A selection by update number, with no period.
        AlertSelection update;
        update.kind = AlertSelection::Kind::Update;
        update.numero = 2;
        const auto ofUpdate = alert_list::alerts(dados, {}, {}, update);
        QCOMPARE(int(std::count_if(ofUpdate.begin(), ofUpdate.end(),
                                   [](const ListedAlert &a) { return a.alert.kind == AlertKind::OverShort; })),
                 alert ? 1 : 0);
    }

    // The update report's count of an update's alerts is how many its list
    // holds: with limits set, a count beyond them is one more.
    void alertCountOfAnUpdateIsItsList()
    {
        // The count is 500 short while no limits are stored, so neither the list nor the count
        // grows. Limits stored after the count make it an alert in both, so limits apply when the
        // alerts are listed, not when the count is recorded. Update 1, with no count, must also
        // have a count equal to its list.
        Database dados(DatabaseFile::Dados, m_folder->path());
        AlertSelection update;
        update.kind = AlertSelection::Kind::Update;
        update.numero = 2;
        const int readings = int(alert_list::alerts(dados, {}, {}, update).size());
        QCOMPARE(alert_list::countOfUpdate(dados, 2), readings);
        cash_counts::record(dados, {countOf("Café Norte", "Braga", takingsOf("Café Norte") - 500)}, "ana", kEntered);
        QCOMPARE(alert_list::countOfUpdate(dados, 2), readings);
        cash_counts::storeLimits(dados, OverShortLimits{200, {}});
        QCOMPARE(int(alert_list::alerts(dados, {}, {}, update).size()), readings + 1);
        QCOMPARE(alert_list::countOfUpdate(dados, 2), readings + 1);
        // Update 1's selection is built by aggregate initialisation, with only the kind and the
        // number set.
        QCOMPARE(
            alert_list::countOfUpdate(dados, 1),
            int(alert_list::alerts(dados, {}, {}, AlertSelection{AlertSelection::Kind::Update, {}, {}, {}, 1}).size()));
    }

    // Entered twice, a count is one value, and the first one is kept in
    // the history with who entered it.
    void countEnteredAgainReplacesIt()
    {
        // The same count is stored by ana, then by rui a minute later. One row stays in
        // TbContagens and one coin row in TbContagemMoedas, and the stored count names rui. The
        // history has one entry with ana's values and times, and who replaced it and when, written
        // as "yyyy-MM-dd HH:mm:ss".
        Database dados(DatabaseFile::Dados, m_folder->path());
        // 2300 matches Salão Azul's expected takings, with the coins its machine reported.
        const CashCount first = countOf("Salão Azul", "Guimarães", 2300, {{QString(), 4, 2, 2}});
        cash_counts::record(dados, {first}, "ana", kEntered);
        cash_counts::record(dados, {first}, "rui", kEntered.addSecs(60));
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbContagens")).toInt(), 1);
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbContagemMoedas")).toInt(), 1);
        const std::optional<StoredCount> stored = cash_counts::count(dados, 2, "Salão Azul", "Guimarães");
        QVERIFY(stored);
        QCOMPARE(stored->count.counted.cents(), 2300);
        QCOMPARE(stored->user, QStringLiteral("rui"));
        const std::vector<ReplacedCount> history = cash_counts::history(dados, 2, "Salão Azul", "Guimarães");
        QCOMPARE(history.size(), size_t(1));
        QCOMPARE(history[0].counted.cents(), 2300);
        QCOMPARE(history[0].coins, std::optional<CoinCount>(CoinCount{QString(), 4, 2, 2}));
        QCOMPARE(history[0].user, QStringLiteral("ana"));
        QCOMPARE(history[0].entered, QStringLiteral("2026-05-12 09:00:00"));
        QCOMPARE(history[0].replacedBy, QStringLiteral("rui"));
        QCOMPARE(history[0].replaced, QStringLiteral("2026-05-12 09:01:00"));
    }

    // A count that cannot be stored stores nothing of the counts given
    // with it.
    void badCountStoresNothing_data()
    {
        // Each bad count is stored second, after a valid Café Norte count, and the message names
        // it as count 2. In the last row, the second Café Norte count is what makes the batch
        // count that café twice.
        QTest::addColumn<CashCount>("bad");
        QTest::addColumn<QString>("message");
        QTest::newRow("a café the update did not visit")
            << countOf("Café Sul", "Braga", 100) << "count 2: update 2 read no device of Café Sul (Braga)";
        QTest::newRow("negative cash") << countOf("Bar Sul", "Braga", -1)
                                       << "count 2: the counted cash cannot be negative";
        QTest::newRow("a café counted twice")
            << countOf("Café Norte", "Braga", 5) << "count 2: update 2 of Café Norte (Braga) is counted twice";
    }

    // The valid first count must be missing from TbContagens as well: a batch with a bad count
    // stores none of its counts.
    void badCountStoresNothing()
    {
        QFETCH(CashCount, bad);
        QFETCH(QString, message);
        Database dados(DatabaseFile::Dados, m_folder->path());
        try {
            cash_counts::record(dados, {countOf("Café Norte", "Braga", 4000), bad}, "ana", kEntered);
            QFAIL("the counts were stored");
        } catch (const CountError &e) {
            QCOMPARE(e.detail(), message);
        }
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbContagens")).toInt(), 0);
    }

    void importFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error"); // empty: the file is stored
        const QByteArray pt = "\xEF\xBB\xBF"
                              "Actualização;Cliente;Localidade;Contado;Moedas 0,50;Moedas 1,00;Moedas 2,00\r\n";
        const QByteArray en = "Update,Client,Locality,Counted,Coins 0.50,Coins 1.00,Coins 2.00\n";
        QTest::newRow("Portuguese") << pt + "2;Café Norte;Braga;40,5;;;\r\n2;Salão Azul;Guimarães;23,00;4;2;2\r\n"
                                    << QString();
        QTest::newRow("English, quoted") << en + "2,\"Café Norte\",Braga,40.50,,,\n2,Salão Azul,Guimarães,23,4,2,2\n"
                                         << QString();
        // A decimal point in the Portuguese file is refused on the line where it appears, and the
        // valid line before it is not stored either.
        QTest::newRow("a bad amount on line 3")
            << pt + "2;Café Norte;Braga;40,5;;;\r\n2;Salão Azul;Guimarães;23.00;4;2;2\r\n"
            << "line 3: \"23.00\" is not an amount of money written 12,34";
        QTest::newRow("a café the update did not visit, on line 3")
            << en + "2,Café Norte,Braga,40.50,,,\n2,Café Sul,Braga,1.00,,,\n"
            << "line 3: update 2 read no device of Café Sul (Braga)";
        QTest::newRow("a missing field on line 2") << en + "2,Café Norte,Braga,40.50,,\n"
                                                   << "line 2: 6 fields where 7 are wanted";
        QTest::newRow("another header") << QByteArray("Update;Client;Locality;Counted\n2;Café Norte;Braga;1\n")
                                        << "line 1: the header must be";
    }

    // Writes the bytes to a file and runs brisvana-db import-counts on the folder with that file,
    // waiting for QProcess's default time. A refusal must exit with 1 and print exactly one line,
    // starting with the tool's name and the file's path, while no count is stored.
    void importFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("contagens.csv"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("import-counts"), m_folder->path(), path});
        QVERIFY(tool.waitForFinished());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        Database dados(DatabaseFile::Dados, m_folder->path());
        if (error.isEmpty()) {
            QVERIFY2(tool.exitCode() == 0, qPrintable(err));
            const std::optional<StoredCount> norte = cash_counts::count(dados, 2, "Café Norte", "Braga");
            QVERIFY(norte);
            QCOMPARE(norte->count.counted.cents(), 4050);
            QVERIFY(norte->count.coins.empty());
            const std::optional<StoredCount> salao = cash_counts::count(dados, 2, "Salão Azul", "Guimarães");
            QVERIFY(salao);
            QCOMPARE(salao->count.counted.cents(), 2300);
            QCOMPARE(salao->count.coins, (std::vector<CoinCount>{{QString(), 4, 2, 2}}));
        } else {
            QCOMPARE(tool.exitCode(), 1);
            QVERIFY2(err.startsWith(QStringLiteral("brisvana-db: ") + path), qPrintable(err));
            QVERIFY2(err.contains(error), qPrintable(err));
            QCOMPARE(err.count(QLatin1Char('\n')), 1);
            QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbContagens")).toInt(), 0);
        }
    }

    // A collector's name is refused when empty or when another collector
    // has it, in whatever letter case; a new name follows the collector
    // onto the updates he collected.
    void collectorNames_data()
    {
        QTest::addColumn<QString>("renamed"); // empty: TO is added
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("names");
        const QStringList before{"Zé", "Ana"};
        QTest::newRow("added") << ""
                               << " Rui " << false << QStringList{"Zé", "Ana", "Rui"};
        QTest::newRow("added empty") << ""
                                     << "  " << true << before;
        QTest::newRow("added twice") << ""
                                     << "ana" << true << before;
        QTest::newRow("renamed") << "Zé"
                                 << "José" << false << QStringList{"José", "Ana"};
        QTest::newRow("renamed in letter case") << "Zé"
                                                << "ZÉ" << false << QStringList{"ZÉ", "Ana"};
        QTest::newRow("renamed as another") << "Zé"
                                            << "ANA" << true << before;
        QTest::newRow("renamed empty") << "Zé"
                                       << "" << true << before;
        QTest::newRow("unknown renamed") << "Rui"
                                         << "Ruy" << true << before;
    }

    // Zé is stored with true and Ana with false, and update 2 is collected by Zé. After adding or
    // renaming, the names keep their stored order. Update 2's collector must be the first name, so
    // it follows a rename and stays Zé when the rename is refused. The list asked with true must
    // be one name shorter than the whole list in every row.
    void collectorNames()
    {
        QFETCH(QString, renamed);
        QFETCH(QString, to);
        QFETCH(bool, refused);
        QFETCH(QStringList, names);
        Database dados(DatabaseFile::Dados, m_folder->path());
        cash_counts::storeCollector(dados, Collector{"Zé", true});
        cash_counts::storeCollector(dados, Collector{"Ana", false});
        cash_counts::setUpdateCollector(dados, 2, "Zé");
        bool threw = false;
        try {
            if (renamed.isEmpty())
                cash_counts::addCollector(dados, to);
            else
                cash_counts::renameCollector(dados, renamed, to);
        } catch (const CountError &) {
            threw = true;
        }
        QCOMPARE(threw, refused);
        QStringList found;
        for (const Collector &c : cash_counts::collectors(dados))
            found << c.nome;
        QCOMPARE(found, names);
        QCOMPARE(cash_counts::updateCollector(dados, 2), std::optional<QString>(names.first()));
        QCOMPARE(cash_counts::collectors(dados, true).size(), size_t(names.size() - 1));
    }

    // The query's totals are the sums of the stored counts and of the
    // takings the readings recorded, and each collector has its subtotal.
    void totalsAreTheSumsOfTheCountsAndReadings()
    {
        // Both collectors are stored with true, update 2 is given to Zé, and giving update 1 to
        // Rui, who is not stored, throws. One count is then stored for each café of update 2.
        Database dados(DatabaseFile::Dados, m_folder->path());
        cash_counts::storeCollector(dados, Collector{"Zé", true});
        cash_counts::storeCollector(dados, Collector{"Ana", true});
        cash_counts::setUpdateCollector(dados, 2, "Zé");
        QVERIFY_THROWS_EXCEPTION(CountError, cash_counts::setUpdateCollector(dados, 1, "Rui"));
        QCOMPARE(cash_counts::collectors(dados), (std::vector<Collector>{{"Zé", true}, {"Ana", true}}));
        cash_counts::record(dados,
                            {countOf("Café Norte", "Braga", 4000), countOf("Bar Sul", "Braga", 3333),
                             countOf("Salão Azul", "Guimarães", 2290)},
                            "ana", kEntered);
        const OverShortSelection all{kFirstDay, kSecondDay, {}, {}, {}};
        // Three rows, one per counted café; update 1, which has no counts, gives none.
        const std::vector<OverShortRow> rows = overshort_table::ordered(over_short::rows(dados, all));
        QCOMPARE(rows.size(), size_t(3));
        // Expected is 4250 + 3100 + 800 + 1500 = 9650 and counted is 4000 + 3333 + 2290 = 9623, so
        // both summary rows must show -27.
        qint64 expected = 0;
        for (const CafeDevice &d : kDevices)
            expected += d.takings;
        const qint64 counted = dados.value(QStringLiteral("SELECT sum(Contado) FROM TbContagens")).toLongLong();
        // Rows 0 to 2 are the cafés, row 3 is Zé's subtotal and row 4 is the grand total. Cells 4,
        // 5 and 6 are expected, counted and difference. The subtotal equals the total because Zé
        // collected the only counted update.
        const ResultTable t = overshort_table::table(rows, overshort_table::title(all));
        const ResultRow &subtotal = t.rows[3];
        QCOMPARE(subtotal.kind, ResultRow::Kind::Subtotal);
        QCOMPARE(subtotal.cell(1).text, QStringLiteral("Zé"));
        const ResultRow &total = t.rows[4];
        QCOMPARE(total.kind, ResultRow::Kind::Total);
        for (const ResultRow *row : {&subtotal, &total}) {
            QCOMPARE(row->cell(4).value.toLongLong(), expected);
            QCOMPARE(row->cell(5).value.toLongLong(), counted);
            QCOMPARE(row->cell(6).value.toLongLong(), counted - expected);
        }
        // One collector, another one, and a period without the update.
        QCOMPARE(
            over_short::rows(dados, OverShortSelection{kFirstDay, kSecondDay, QStringLiteral("Zé"), {}, {}}).size(),
            size_t(3));
        QVERIFY(
            over_short::rows(dados, OverShortSelection{kFirstDay, kSecondDay, QStringLiteral("Ana"), {}, {}}).empty());
        // A period that ends the day before update 2 leaves out its counts, so there are no rows.
        QVERIFY(over_short::rows(dados, OverShortSelection{kFirstDay, kSecondDay.addDays(-1), {}, {}, {}}).empty());
    }
};

// No widgets are built here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestCashCounts)
#include "tst_cash_counts.moc"
