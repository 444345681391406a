// The visit planner: the forecast of each device from its own daily
// takings, worked out by hand on small histories, and the plan built on it.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/plan/forecast.h"
#include "queries/plan/form_planeamento.h"
#include "queries/plan/plan_table.h"
#include "queries/plan/visit_plan.h"
#include "reports/report_document.h"
#include "store/database.h"
#include "store/schema.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/working_folder.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

using namespace brisvana;
using namespace brisvana::plan_forecast;
using namespace brisvana::test;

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

// A register and its readings, written as the recording writes them: the
// plan of kPlanDay with a minimum income of 10,00 €.
//  A000001 Braga 50%: read on kLast, 10,00 € a day: 3 days expect 30,00 €,
//    15,00 € of income.
//  A000002 Braga 40%: read on kLast, 1,00 € a day: 1,20 € of income, under
//    the minimum, and nothing else to list it for.
//  B000003 Porto 50%: read 51 days before kPlanDay, 2,00 € a day: 102,00 €,
//    51,00 € of income, and its ring's limit 11 days behind.
//  A000004 Guimarães: never read, no history.
//  A000005 Braga: inactive, never listed.
const QDate kPlanDay = kLast.addDays(3);

struct Fixture {
    WorkingFolder folder;
    MessageRecorder messages;
    PrintRecorder printing;
    AppContext context{messages, folder.path(), printing};

    Fixture()
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        const QString sql = QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, Activo, Cliente_Nome, "
                                           "Cliente_localidade) VALUES (?, ?, ?, ?, ?, ?)");
        definicoes.run(sql, {"A", "A000001", 50, 1, "Café Norte", "Braga"});
        definicoes.run(sql, {"A", "A000002", 40, 1, "Café Sul", "Braga"});
        definicoes.run(sql, {"B", "B000003", 50, 1, "Bar Porto", "Porto"});
        definicoes.run(sql, {"A", "A000004", 40, 1, "Café Novo", "Guimarães"});
        definicoes.run(sql, {"A", "A000005", 40, 0, "Café Velho", "Braga"});
        Database dados(DatabaseFile::Dados, folder.path());
        read(dados, "A000001", kLast, 1000);
        read(dados, "A000002", kLast, 100);
        read(dados, "B000003", kPlanDay.addDays(-51), 200);
    }

    // Readings of SN on LAST and 40 days before, which stored CENTS on each
    // of the 80 days up to LAST.
    static void read(Database &dados, const QString &sn, const QDate &last, int cents)
    {
        for (const QDate &reading : {last.addDays(-40), last}) {
            dados.run(QStringLiteral("INSERT INTO TbActualizacoes (sn, DataHora) VALUES (?, ?)"),
                      {sn, reading.toString(QStringLiteral("dd-MM-yyyy 'às' 09:30"))});
            for (int d = 0; d < 40; ++d) {
                dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, sn, data, Valor, Data_Actualizacao, Dia) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          {sn.left(1), sn, reading.addDays(-d).toString(Qt::ISODate), cents,
                           reading.toString(Qt::ISODate), d});
            }
        }
    }

    QList<QStringList> table(const QString &sql)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        QSqlQuery q = dados.run(sql);
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c).toString();
            rows << row;
        }
        return rows;
    }
};

PlanChoice planChoice()
{
    PlanChoice choice;
    choice.day = kPlanDay;
    choice.minimumIncome = 1000;
    return choice;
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
        QTest::newRow("years after") << steady << day(7003) << qint64(700300) << false << -6963 << true << true;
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

    // The plan lists a device for each reason that holds, with the
    // windowless forecast's amounts; its towns by income, the highest
    // first, each with its sums; the route sheet's table holds the same.
    void planOfTheRegister()
    {
        Fixture f;
        const std::vector<PlanLocality> plan = runVisitPlan(f.folder.path(), planChoice());
        QStringList shown;
        for (const PlanLocality &l : plan) {
            for (const PlanRow &r : l.rows) {
                shown << QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(l.localidade, r.sn)
                             .arg(r.forecast.expected)
                             .arg(r.income)
                             .arg(r.forecast.lastReading.isValid() ? r.forecast.daysToRingDeadline() : 999)
                             .arg(r.reasonText());
                QCOMPARE(r.forecast.expected, forecastOf(f.folder.path(), r.sn, kPlanDay).expected);
            }
        }
        QCOMPARE(shown, (QStringList{"Porto B000003 10200 5100 -11 valor, limite de 40 dias",
                                     "Braga A000001 3000 1500 37 valor", "Guimarães A000004 0 0 999 sem histórico"}));
        QCOMPARE(plan[0].income, 5100);
        QCOMPARE(plan[1].expected, 3000);
        QCOMPARE(f.table(QStringLiteral("SELECT dia, minimo, Localidade, sn, Nome, Ultima_leitura, esperado, "
                                        "receita, dias_limite, Motivo FROM TbPlaneamento ORDER BY rowid")),
                 (QList<QStringList>{
                     {"2026-12-10", "1000", "Porto", "B000003", "Bar Porto", "20-10-2026 às 09:30", "10200", "5100",
                      "-11", "valor, limite de 40 dias"},
                     {"2026-12-10", "1000", "Braga", "A000001", "Café Norte", "07-12-2026 às 09:30", "3000", "1500",
                      "37", "valor"},
                     {"2026-12-10", "1000", "Guimarães", "A000004", "Café Novo", "", "0", "0", "", "sem histórico"}}));
        // Without a minimum every device that expects something is worth it.
        PlanChoice everything = planChoice();
        everything.minimumIncome = 0;
        everything.locality = QStringLiteral("Braga");
        const std::vector<PlanLocality> braga = runVisitPlan(f.folder.path(), everything);
        QCOMPARE(braga.size(), size_t(1));
        QCOMPARE(braga[0].rows.size(), size_t(2));
        QCOMPARE(braga[0].rows[1].sn, QStringLiteral("A000002"));
        QCOMPARE(braga[0].income, 1500 + 120);
    }

    // A Dados.mdb made before the plan gets its table on opening, its rows
    // untouched.
    void filesBeforeThePlanAreUpgraded()
    {
        if (testsOnServer())
            QSKIP("the files' own upgrade");
        Fixture f;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(f.folder.file(databaseFileName(DatabaseFile::Dados)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("DROP TABLE TbPlaneamento")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 6")));
            q = QSqlQuery();
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        QCOMPARE(runVisitPlan(f.folder.path(), planChoice()).size(), size_t(3));
        QCOMPARE(f.table(QStringLiteral("SELECT count(*) FROM TbPlaneamento")), QList<QStringList>{{"3"}});
        QCOMPARE(f.table(QStringLiteral("PRAGMA user_version")),
                 QList<QStringList>{{QString::number(schema::kCurrentVersion)}});
    }

    // The window shows the plan's table and prints the route sheet of it.
    void windowShowsAndPrintsThePlan()
    {
        Fixture f;
        QVERIFY(QFile::copy(QStringLiteral(BRISVANA_TEMPLATES_FOLDER "/planeamento.rpt"),
                            QDir(f.folder.path()).filePath(QStringLiteral("planeamento.rpt"))));
        QWidget owner;
        auto *window = new Form_planeamento(f.context, &owner);
        window->findChild<QDateEdit *>(QStringLiteral("DTPicker_dia"))->setDate(kPlanDay);
        window->findChild<QLineEdit *>(QStringLiteral("Text_minimo"))->setText(QStringLiteral("x"));
        window->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("Command_imprimir"))->isEnabled());
        window->findChild<QLineEdit *>(QStringLiteral("Text_minimo"))->setText(QStringLiteral("10"));
        window->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        const ResultTable expected =
            plan_table::table(runVisitPlan(f.folder.path(), planChoice()), plan_table::title(planChoice()));
        QCOMPARE(window->result().texts(), expected.texts());
        QCOMPARE(window->result().title, expected.title);
        window->findChild<QPushButton *>(QStringLiteral("Command_previsualizar"))->click();
        QCOMPARE(f.printing.jobs.size(), 1);
        const QStringList lines = static_cast<const ReportDocument &>(*f.printing.jobs[0].document).lines();
        QVERIFY2(lines.join('\n').contains(QStringLiteral("B000003")), qPrintable(lines.join('\n')));
        QVERIFY2(lines.join('\n').contains(QStringLiteral("132,00")), qPrintable(lines.join('\n')));
    }
};

QTEST_MAIN(TestPlan)
#include "tst_plan.moc"
