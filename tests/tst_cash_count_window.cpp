// The cash count window: money typed as the program's language writes it,
// a bad text refused naming its box, and a count shown with its over/short.

#include "context/app_context.h"
#include "context/language.h"
#include "queries/cashcount/cash_count_window.h"
#include "queries/overshort/overshort_window.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/recorded_route.h"
#include "support/working_folder.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

// Each test builds a working folder with a registered route and two recorded route updates, then
// drives a window through children it finds by object name. Messages and printing go to recorders,
// so a test can read what the window said without anything being shown.
class TestCashCountWindow : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the text typed in the counted box and the 0,50 coins box with part of the
    // message expected and the cents expected in storage. For example, "20,07" becomes 2007 cents
    // and "21" becomes 2100. The messages are in Portuguese, and the point in "20.07" is refused,
    // since the comma is the accepted mark.
    void typedCounts_data()
    {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("coins50");
        QTest::addColumn<QString>("message"); // part of it; empty when the count is stored
        // Cents read back from Dados; -1 on rows that expect a refusal, where it is never
        // compared.
        QTest::addColumn<qint64>("stored");
        QTest::newRow("a decimal comma") << "20,07"
                                         << ""
                                         << "" << qint64(2007);
        QTest::newRow("whole euros") << "21"
                                     << ""
                                     << "" << qint64(2100);
        QTest::newRow("a decimal point") << "20.07"
                                         << ""
                                         << "\"20.07\" não é uma quantia válida em Contado" << qint64(-1);
        // An empty counted box is refused with its own message rather than stored as zero.
        QTest::newRow("no amount") << ""
                                   << ""
                                   << "Escreva o valor contado em Contado" << qint64(-1);
        // A good amount does not save the count when the coins box is bad: the whole count is
        // refused, and the message names the coins box.
        QTest::newRow("bad coins") << "20,07"
                                   << "x"
                                   << "\"x\" não é um número de moedas válido em Moedas 0,50" << qint64(-1);
    }

    // Stores through the window's button, then reads the count straight from Dados by update, café
    // name and locality, so the check does not depend on what the window remembers.
    void typedCounts()
    {
        QFETCH(QString, counted);
        QFETCH(QString, coins50);
        QFETCH(QString, message);
        QFETCH(qint64, stored);
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        recordRouteUpdate(folder.path(), 2);
        MessageRecorder messages;
        PrintRecorder printing;
        AppContext context(messages, folder.path(), printing);
        CashCountWindow w(context, nullptr);
        // The window is put on update 2 before the café is picked; the café is then chosen by its
        // shown text.
        w.showUpdate(2);
        auto *cafe = w.findChild<QComboBox *>(QStringLiteral("cafeChoice"));
        cafe->setCurrentIndex(cafe->findText(QStringLiteral("Bar Beta (Porto)")));
        w.findChild<QLineEdit *>(QStringLiteral("countedBox"))->setText(counted);
        w.findChild<QLineEdit *>(QStringLiteral("coins50Box"))->setText(coins50);
        w.findChild<QPushButton *>(QStringLiteral("storeButton"))->click();
        Database dados(DatabaseFile::Dados, folder.path());
        const std::optional<StoredCount> count = cash_counts::count(dados, 2, "Bar Beta", "Porto");
        if (message.isEmpty()) {
            QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
            QVERIFY(count);
            QCOMPARE(count->count.counted.cents(), stored);
            // The grid shows the count beside the takings the readings recorded.
            const ResultTable &t = w.result();
            // The café's row is found by its name in column 0; the grid may hold other cafés of
            // the update.
            const auto row = std::find_if(t.rows.begin(), t.rows.end(),
                                          [](const ResultRow &r) { return r.cell(0).text == "Bar Beta"; });
            QVERIFY(row != t.rows.end());
            // Column 3 is the counted cash and column 4 is counted minus the expected takings in
            // column 2. With 2007 counted and takings T, column 4 holds 2007 - T.
            QCOMPARE(row->cell(3).value.toLongLong(), stored);
            QCOMPARE(row->cell(4).value.toLongLong(), stored - row->cell(2).value.toLongLong());
            QCOMPARE(row->cell(6).text, QStringLiteral("Aparelho")); // its readings of update 2 raised alerts
        } else {
            // A refusal shows exactly one message and leaves no count stored at all.
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY2(messages.messages[0].text.contains(message), qPrintable(messages.messages[0].text));
            QVERIFY(!count);
        }
    }

    // The over and short window writes a percentage with the decimal mark
    // of the program's language, as it writes money, on screen and for its
    // printed report, and its calendars name the months in that language,
    // whatever the machine's.
    void overShortInTheProgramsLanguage_data()
    {
        // Index into languages(): 0 gives the Portuguese row and 1 the English one.
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("january");
        QTest::newRow("Portuguese") << 0 << "janeiro";
        QTest::newRow("English") << 1 << "January";
    }

    // Stores a Bar Beta count before the window opens, sets the language, runs the query over both
    // updates, and compares the percentage shown with the one kept in TbSobrasFaltas.
    void overShortInTheProgramsLanguage()
    {
        QFETCH(int, idioma);
        QFETCH(QString, january);
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        recordRouteUpdate(folder.path(), 2);
        {
            // The block closes this Database before the window opens its own. The count is 7 cents
            // below Bar Beta's expected takings for update 2, so its percentage is negative.
            Database dados(DatabaseFile::Dados, folder.path());
            Money expected;
            for (const CafeOfUpdate &cafe : cash_counts::cafesOfUpdate(dados, 2)) {
                if (cafe.nome == QLatin1String("Bar Beta"))
                    expected = cafe.expected;
            }
            cash_counts::record(dados, {CashCount{2, "Bar Beta", "Porto", Money(expected.cents() - 7), {}}}, "ana",
                                QDateTime::currentDateTime());
        }
        MessageRecorder messages;
        PrintRecorder printing;
        AppContext context(messages, folder.path(), printing);
        // The language is set before the window is built, so the window is made in that language.
        context.setLanguage(idioma);
        OverShortWindow w(context, nullptr);
        const QList<QDateEdit *> pickers = w.findChildren<QDateEdit *>();
        // Exactly two date pickers are expected: the start and the end of the period.
        QCOMPARE(pickers.size(), 2);
        for (QDateEdit *picker : pickers)
            QCOMPARE(picker->calendarWidget()->locale().monthName(1), january);
        // Sixty days from the route's first day is taken as wide enough to hold both updates.
        pickers[0]->setDate(kRouteFirstDay);
        pickers[1]->setDate(kRouteFirstDay.addDays(60));
        w.findChild<QPushButton *>(QStringLiteral("runButton"))->click();
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

        // The percentage must start with '-', because the count was short. It must carry the
        // language's decimal mark and not the other one, so a text written with the machine's mark
        // would fail.
        const QChar mark = languages().at(size_t(idioma)).csv.decimalMark;
        const QChar other = mark == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        const ResultTable &t = w.result();
        QVERIFY(t.rows.size() > 1);
        const QString percent = t.rows[0].cell(7).text;
        QVERIFY2(percent.startsWith(QLatin1Char('-')) && percent.contains(mark) && !percent.contains(other),
                 qPrintable(percent));
        Database dados(DatabaseFile::Dados, folder.path());
        // The value reads the first row of TbSobrasFaltas, where the query's percentage text must
        // equal the one on screen.
        QCOMPARE(dados.value(QStringLiteral("SELECT percentagem FROM TbSobrasFaltas")).toString(), percent);
    }
};

// A full application main is used because the tests build widgets.
QTEST_MAIN(TestCashCountWindow)
#include "tst_cash_count_window.moc"
