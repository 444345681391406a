// The list of stored alerts: which readings a choice covers, what each
// value reads as, and the table the window and the command line show.

#include "queries/alerts/alert_list.h"
#include "queries/alerts/alert_table.h"
#include "store/database.h"
#include "support/recorded_route.h"
#include "support/working_folder.h"

#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

// QTest::addColumn and QFETCH need these two types registered with the meta-type system, so the
// data tables can carry a choice and an alert kind.
Q_DECLARE_METATYPE(brisvana::AlertSelection)
Q_DECLARE_METATYPE(brisvana::AlertKind)

namespace {

// Builds an alert choice. TEXT goes to sn for a device choice and to nome for every other kind, so
// one argument serves both. LOCALITY and NUMERO stay empty or 0 unless given, and NUMERO only
// matters to an update choice.
AlertSelection selection(AlertSelection::Kind kind, const QString &text = {}, const QString &locality = {},
                         qint32 numero = 0)
{
    AlertSelection s;
    s.kind = kind;
    if (kind == AlertSelection::Kind::Device)
        s.sn = text;
    else
        s.nome = text;
    s.localidade = locality;
    s.numero = numero;
    return s;
}

} // namespace

class TestAlerts : public QObject {
    Q_OBJECT

    WorkingFolder m_folder;

private slots:
    // The second update of the route disagrees with the first: its counters
    // moved by less than the takings, its days do not add up, the machine
    // counted no coins and nine days passed where the devices counted three.
    void initTestCase()
    {
        // All the other slots read this one folder. Update 1 falls on 10 March 2026 (1 March + 9
        // days) and update 2 on 19 March (1 March + 18 days).
        registerRoute(m_folder.path());
        recordRouteUpdate(m_folder.path(), 1);
        recordRouteUpdate(m_folder.path(), 2);
    }

    void listed_data()
    {
        QTest::addColumn<AlertSelection>("choice");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("expected");
        // These are each device's alerts in the order the list is expected to give them: counter,
        // days' sum, coins (the machine only) and day count.
        const QStringList a1{"A051203 contador", "A051203 diario", "A051203 ndias"};
        const QStringList b1{"B010101 contador", "B010101 diario", "B010101 moedas", "B010101 ndias"};
        const QStringList a7{"A000007 contador", "A000007 diario", "A000007 ndias"};
        const QDate march(2026, 3, 1);
        const QDate end(2026, 3, 31);
        // 1 March + 2 × 9 days is the date of the second update's readings, and the alerts are
        // dated on it too.
        const QDate day(2026, 3, 19); // of the second update
        QTest::newRow("all of a month") << selection(AlertSelection::Kind::All) << march << end << a1 + b1 + a7;
        QTest::newRow("the day of the alerts") << selection(AlertSelection::Kind::All) << day << day << a1 + b1 + a7;
        // This window ends on 18 March, one day short of every alert, so it must come back empty.
        QTest::newRow("the days before") << selection(AlertSelection::Kind::All) << march << day.addDays(-1)
                                         << QStringList{};
        QTest::newRow("one client") << selection(AlertSelection::Kind::Client, "Bar Beta", "Porto") << march << end
                                    << a7;
        // The name matches the Porto client but the town does not, so a client choice must match
        // both.
        QTest::newRow("a client's name in another town")
            << selection(AlertSelection::Kind::Client, "Bar Beta", "Braga") << march << end << QStringList{};
        QTest::newRow("one device") << selection(AlertSelection::Kind::Device, "B010101") << march << end << b1;
        // These dates lie years before any reading. An update choice is expected to ignore them
        // and still give all ten alerts of update 2.
        QTest::newRow("an update, whatever the days") << selection(AlertSelection::Kind::Update, {}, {}, 2)
                                                      << QDate(2020, 1, 1) << QDate(2020, 1, 1) << a1 + b1 + a7;
        // Update 1 has no earlier reading to disagree with, so it is expected to raise nothing.
        QTest::newRow("a first update raises none")
            << selection(AlertSelection::Kind::Update, {}, {}, 1) << march << end << QStringList{};
    }

    void listed()
    {
        QFETCH(AlertSelection, choice);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, expected);
        Database dados(DatabaseFile::Dados, m_folder.path());
        QStringList found;
        // Each alert becomes "sn code", e.g. "B010101 moedas", so one string list checks both the
        // device and the kind.
        for (const ListedAlert &a : alert_list::alerts(dados, first, last, choice))
            found << a.sn + QLatin1Char(' ') + alertKindCode(a.alert.kind);
        QCOMPARE(found, expected);
        // For an update choice, the update's alert count must match the list: 10 for update 2 and
        // 0 for update 1.
        if (choice.kind == AlertSelection::Kind::Update)
            QCOMPARE(alert_list::countOfUpdate(dados, choice.numero), expected.size());
    }

    void valueTexts_data()
    {
        QTest::addColumn<AlertKind>("kind");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // Amounts are held in cents and shown with a decimal comma and the euro sign. 102021
        // becomes 1020,21 €, which is the counter value A051203 expects in update 2.
        QTest::newRow("a counter is money") << AlertKind::CounterAdvance << qint64(102021) << "1020,21 €";
        QTest::newRow("coins are money") << AlertKind::Coins << qint64(5) << "0,05 €";
        QTest::newRow("days are a count") << AlertKind::DayCount << qint64(9) << "9";
        QTest::newRow("resets are a count") << AlertKind::Resets << qint64(2) << "2";
        // The clock value is the minute count that readingMinutes gives, so the text must turn
        // back into the same reading time.
        QTest::newRow("a clock is a reading time")
            << AlertKind::ClockBack << *readingMinutes(QStringLiteral("19-03-2026 às 09:07")) << "19-03-2026 às 09:07";
        QTest::newRow("a band's takings are money") << AlertKind::Hours << qint64(19801) << "198,01 €";
        QTest::newRow("a tariff is money") << AlertKind::Tariff << qint64(550) << "5,50 €";
        QTest::newRow("the programmings counter is a count") << AlertKind::Programming << qint64(255) << "255";
        QTest::newRow("a coin setting is a number") << AlertKind::CoinSettings << qint64(3) << "3";
    }

    void valueTexts()
    {
        QFETCH(AlertKind, kind);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(alert_list::valueText(kind, value), text);
    }

    // A spreadsheet gets the amounts as money and the counts as numbers.
    void tableCellsAreTyped()
    {
        Database dados(DatabaseFile::Dados, m_folder.path());
        // Empty dates are passed because an update choice takes no notice of them.
        const ResultTable t = alert_table::table(
            alert_list::alerts(dados, {}, {}, selection(AlertSelection::Kind::Update, {}, {}, 2)), QString());
        // The 3 + 4 + 3 alerts of update 2 fill ten rows before it.
        QCOMPARE(t.rows.size(), 11); // and the empty line
        const ResultRow &counter = t.rows[0];
        QCOMPARE(counter.cell(0).text, QStringLiteral("A051203"));
        // The client's quotes and semicolon stay as plain text in the cell.
        QCOMPARE(counter.cell(1).text, QStringLiteral("Café \"Central\"; Lda"));
        QCOMPARE(counter.cell(6).type, CellType::Money);
        // Expected is the first total (100000 + 1007) plus update 2's takings (1014), giving
        // 102021 cents. Found is the second total (100000 + 1014), giving 101014, only 7 more than
        // before.
        QCOMPARE(counter.cell(6).value.toLongLong(), 100000 + 1007 + 1014);
        QCOMPARE(counter.cell(7).value.toLongLong(), 100000 + 1014);
        // Row 2 is A051203's day-count alert: 9 days passed between the updates, while the device
        // counted 3.
        const ResultRow &days = t.rows[2];
        QCOMPARE(days.cell(6).type, CellType::Integer);
        QCOMPARE(days.cell(6).text, QStringLiteral("9"));
        QCOMPARE(days.cell(7).text, QStringLiteral("3"));
        QCOMPARE(days.cell(3).type, CellType::DateTime);
        QVERIFY(t.rows.back().isBlank());
    }

    // brisvana-db check-readings puts back the alerts a store lost, on the
    // files and on a server alike, and adds none that are there.
    void checkedAgainFromTheCommandLine()
    {
        // Lists every alert of March 2026 as "sn code" texts. Each call opens a fresh connection,
        // so it reads what the tool wrote.
        const auto listed = [&] {
            Database dados(DatabaseFile::Dados, m_folder.path());
            QStringList found;
            for (const ListedAlert &a :
                 alert_list::alerts(dados, QDate(2026, 3, 1), QDate(2026, 3, 31), selection(AlertSelection::Kind::All)))
                found << a.sn + QLatin1Char(' ') + alertKindCode(a.alert.kind);
            return found;
        };
        const QStringList before = listed();
        QVERIFY(!before.isEmpty());
        {
            // The connection only lives inside this block, so it is closed before the tool opens
            // the same store. The delete removes B010101's four alerts: counter, days, coins and
            // day count.
            Database dados(DatabaseFile::Dados, m_folder.path());
            dados.run(QStringLiteral("DELETE FROM TbAlertas WHERE sn = 'B010101'"));
        }
        const auto check = [&] {
            QProcess tool;
            // The tool is run on the folder, which holds either the three files or the
            // servidor.conf.
            tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("check-readings"), m_folder.path()});
            // waitForFinished waits up to 30 seconds by default. On a timeout or a non-zero exit,
            // the error output is returned instead, so the endsWith check below fails and prints
            // it.
            if (!tool.waitForFinished() || tool.exitCode() != 0)
                return QString::fromUtf8(tool.readAllStandardError());
            return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
        };
        const QString first = check();
        // The four removed alerts come back, and the list reads exactly as before.
        QVERIFY2(first.endsWith(QStringLiteral(": 4 new alerts")), qPrintable(first));
        QCOMPARE(listed(), before);
        // A second run finds every alert already stored and adds none.
        QVERIFY(check().endsWith(QStringLiteral(": 0 new alerts")));
        QCOMPARE(listed(), before);
    }

    // The alerts of the devices' settings name the band, tariff or setting
    // that disagrees, and read as money or numbers, in the table too.
    void settingsListed()
    {
        // This test uses a folder of its own, so its settings changes leave untouched the route
        // the other slots share.
        WorkingFolder folder;
        registerRoute(folder.path());
        // These are the same six pages of 64 '1' characters that recordRouteUpdate passes. totals
        // runs on through both updates.
        const QStringList pages(6, QString(64, QLatin1Char('1')));
        UpdateReportTotals totals;
        for (int update = 1; update <= 2; ++update) {
            const QDate day = kRouteFirstDay.addDays(update * 9);
            RegistoRecolha pool = routeReading(kRouteDevices[0], day, 9, 1000);
            // tars and tarf hold one tariff in cents for each band. Update 1's values are what
            // update 2 is compared with.
            pool.tars = {500, 400, 400, 450, 500};
            pool.tarf = {550, 450, 450, 500, 550};
            // The programmings counter reads 255 at the first reading and 1 at the second, and the
            // list shows both.
            pool.nprogs = update == 1 ? 255 : 1;
            RegistoRecolha machine = routeReading(kRouteDevices[1], day, 10, 1000);
            // The OUT setting of the 2,00 € coin goes from 4 to 3, and the happy hour entry at
            // index 17 goes from 1 to 0.
            machine.OUT_200 = update == 1 ? 4 : 3;
            machine.happy_hours[17] = update == 1 ? 1 : 0; // Friday's on/off
            // In update 2, band 12-15's weekend tariff rises from 450 to 600 cents. Band 20-24 is
            // expected to take 198,00 €, which is 4 hours × 9 days × 550 cents = 19800; the
            // takings are set one cent over that.
            if (update == 2) {
                pool.tarf[2] = 600;
                pool.total_hor[4] = 4 * 9 * 550 + 1; // 9 days of the band 20-24 and a cent
            }
            for (const RegistoRecolha &r : {pool, machine})
                QCOMPARE(
                    recordCollection(folder.path(), r, pages, update, totals, QDateTime(day, QTime(18, 0))).outcome,
                    RecordingResult::Outcome::Recorded);
        }

        Database dados(DatabaseFile::Dados, folder.path());
        const std::vector<ListedAlert> listed =
            alert_list::alerts(dados, {}, {}, selection(AlertSelection::Kind::Update, {}, {}, 2));
        std::vector<ListedAlert> settings;
        QStringList found;
        // Only the four settings kinds are kept; the counter, days and other alerts of the same
        // update are skipped.
        for (const ListedAlert &a : listed) {
            const AlertKind k = a.alert.kind;
            if (k != AlertKind::Hours && k != AlertKind::Tariff && k != AlertKind::Programming
                && k != AlertKind::CoinSettings)
                continue;
            settings.push_back(a);
            found << QStringList{a.sn, alert_list::kindText(a.alert),
                                 alert_list::valueText(a.alert.kind, a.alert.expected),
                                 alert_list::valueText(a.alert.kind, a.alert.found)}
                         .join(QLatin1Char('|'));
        }
        // Each text reads sn|kind text|expected|found. Money kinds show euros and count kinds
        // plain numbers, e.g. the tariff's 450 and 600 cents become 4,50 € and 6,00 €.
        QCOMPARE(found, (QStringList{"A051203|Faixa 20-24: apuro além das horas da faixa|198,00 €|198,01 €",
                                     "A051203|Tarifa de fim de semana da faixa 12-15 mudou|4,50 €|6,00 €",
                                     "A051203|Programado desde a leitura anterior|255|1",
                                     "B010101|Moedeiro: OUT da moeda de 2,00 € mudou|4|3",
                                     "B010101|Happy hour de sexta-feira ligada ou desligada|1|0"}));

        // Column 5 holds the kind text, 6 the expected value and 7 the found value. The types
        // follow the five rows in order: two money, then three integers.
        const ResultTable t = alert_table::table(settings, QString());
        const CellType types[] = {CellType::Money, CellType::Money, CellType::Integer, CellType::Integer,
                                  CellType::Integer};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(t.rows[i].cell(5).text, found[i].section(QLatin1Char('|'), 1, 1));
            QCOMPARE(t.rows[i].cell(6).type, types[i]);
            QCOMPARE(t.rows[i].cell(7).type, types[i]);
        }
        // The cell's value stays the raw cent count, 19801, behind the "198,01 €" text.
        QCOMPARE(t.rows[0].cell(7).value.toLongLong(), 4 * 9 * 550 + 1);
    }
};

// Runs the tests without a GUI application, since no slot here opens a window.
QTEST_GUILESS_MAIN(TestAlerts)
#include "tst_alerts.moc"
