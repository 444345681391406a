// The alerts window, from the query menu: its grid shows what the
// windowless list gives for the same choices.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/alerts/alert_list.h"
#include "queries/alerts/alert_table.h"
#include "queries/alerts/form_alertas.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "support/fake_serial_port.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/recorded_route.h"
#include "support/working_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Copies every cell's text, from row 0 down, so the grid can be compared with a ResultTable's
// texts().
QList<QStringList> gridTexts(FlexGrid &g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        rows << cells;
    }
    return rows;
}

// A reading of SN at NOME in Braga, read in update NUMERO on DAY, and an
// alert of its counter.
void addAlert(Database &dados, const QString &sn, const QString &nome, qint32 numero, const QDate &day)
{
    // The reading time takes the form the update rows hold; for example, 4 March 2026 gives
    // "04-03-2026 às 10:00".
    const QString time = day.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" às 10:00");
    dados.run(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, Nome, Cliente_localidade, sn, DataHora) "
                             "VALUES (?, ?, 'Braga', ?, ?)"),
              {numero, nome, sn, time});
    // The row just inserted holds the greatest rowid, and the alert points to that rowid as its
    // reading.
    const QVariant reading = dados.value(QStringLiteral("SELECT max(rowid) FROM TbActualizacoes"));
    // The alert's dia is the ISO date of DAY, e.g. 2026-03-04, and it carries expected 100 and
    // found 200.
    dados.run(QStringLiteral("INSERT INTO TbAlertas (sn, NActualizacao, DataHora, dia, leitura, tipo, esperado, lido) "
                             "VALUES (?, ?, ?, ?, ?, 'contador', 100, 200)"),
              {sn, numero, time, day.toString(Qt::ISODate), reading});
}

} // namespace

class TestAlertsWindow : public QObject {
    Q_OBJECT

    WorkingFolder m_folder;
    // Members are built in declaration order, so the folder and both recorders exist before
    // m_context is given them.
    FakeSerialPort m_port;
    MessageRecorder m_messages;
    PrintRecorder m_printing;
    AppContext m_context{m_messages, m_folder.path(), m_printing};

private slots:
    void initTestCase()
    {
        // The route and its two updates give alerts to all three devices in March 2026, which each
        // data row then filters.
        registerRoute(m_folder.path());
        recordRouteUpdate(m_folder.path(), 1);
        recordRouteUpdate(m_folder.path(), 2);
    }

    void gridEqualsTheList_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sn");
        // An empty name and serial leave the "all" box checked; otherwise one of them narrows the
        // choice.
        QTest::newRow("every device") << QString() << QString();
        QTest::newRow("one client") << "Bar Beta" << QString();
        QTest::newRow("one device") << QString() << "B010101";
    }

    void gridEqualsTheList()
    {
        QFETCH(QString, nome);
        QFETCH(QString, sn);
        // The alerts window is opened the way a user does, from the main window's query menu.
        Form_inicio main(m_context, m_port);
        main.show();
        const QList<QAction *> items = main.findChild<QMenu *>(QStringLiteral("mnu_opcoes_consulta"))->actions();
        // After the items of the described queries, before those of the cash counted.
        const auto alerts = std::find_if(items.begin(), items.end(), [](const QAction *item) {
            return item->objectName() == QStringLiteral("mnu_alertas");
        });
        // The alerts item must sit at index 7 of the query menu.
        QCOMPARE(alerts - items.begin(), qsizetype(7));
        (*alerts)->trigger();
        auto *w = main.findChild<Form_alertas *>(QStringLiteral("Form_alertas"));
        QVERIFY(w && w->isVisible());
        const QDate first(2026, 3, 1);
        const QDate last(2026, 3, 31);
        // These are the same dates that the list is queried with below.
        w->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(first);
        w->findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(last);
        // For "every device" the choice stays default-built, and it is expected to match what the
        // checked "all" box lists.
        AlertSelection selection;
        if (!nome.isEmpty() || !sn.isEmpty()) {
            w->findChild<QCheckBox *>(QStringLiteral("Check_todos"))->setChecked(false);
            auto *names = w->findChild<QComboBox *>(QStringLiteral("Combo_nome"));
            auto *devices = w->findChild<QComboBox *>(QStringLiteral("Combo_sn"));
            if (!sn.isEmpty()) {
                devices->setCurrentText(sn);
                selection = AlertSelection{AlertSelection::Kind::Device, {}, {}, sn, 0};
            } else {
                // Picking the name is expected to fill the locality combo with the client's one
                // town.
                names->setCurrentIndex(names->findText(nome));
                auto *localities = w->findChild<QComboBox *>(QStringLiteral("Combo_localidade"));
                QCOMPARE(localities->currentText(), QStringLiteral("Porto"));
                selection = AlertSelection{AlertSelection::Kind::Client, nome, QStringLiteral("Porto"), {}, 0};
            }
        }
        w->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        // "Ver" must not have raised any message.
        QVERIFY(m_messages.messages.isEmpty());

        Database dados(DatabaseFile::Dados, m_folder.path());
        const ResultTable expected = alert_table::table(alert_list::alerts(dados, first, last, selection), QString());
        // The expected table must have more than its blank row, so the comparison covers real
        // alerts.
        QVERIFY(expected.rows.size() > 1);
        // Both the grid and the window's result must match the table built straight from the list.
        QCOMPARE(gridTexts(w->grid()), expected.texts());
        QCOMPARE(w->result().texts(), expected.texts());
        w->close();
    }

    // The clients that raised alerts are listed in the program's order of
    // names: letter case and accents count less than the letters.
    void clientsInTheOrderOfNames()
    {
        // This test has its own folder, context and recorders, because it fills an empty store
        // with four alerts of its own.
        WorkingFolder folder;
        MessageRecorder messages;
        PrintRecorder printing;
        AppContext context{messages, folder.path(), printing};
        {
            Database dados(DatabaseFile::Dados, folder.path());
            int n = 0;
            // Serials A000001 to A000004 are read on 1 to 4 March, one client each, with the names
            // given out of order.
            for (const char *nome : {"Zé Bar", "Bar Central", "adega Nova", "Évora Café"}) {
                ++n;
                addAlert(dados, QStringLiteral("A00000%1").arg(n), QString::fromUtf8(nome), 1, QDate(2026, 3, n));
            }
        }
        Form_alertas w(context, nullptr);
        w.findChild<QCheckBox *>(QStringLiteral("Check_todos"))->setChecked(false);
        auto *names = w.findChild<QComboBox *>(QStringLiteral("Combo_nome"));
        QStringList texts;
        for (int i = 0; i < names->count(); ++i)
            texts << names->itemText(i);
        // adega comes before Bar despite its lower-case a, and Évora sorts as an E, between Bar
        // and Zé.
        QCOMPARE(texts, (QStringList{"adega Nova", "Bar Central", "Évora Café", "Zé Bar"}));
    }

    // Opened on an update, the window shows the days of that update's
    // readings, also days after today that a device's clock gave them, and
    // lists the alerts of those days: "Ver" lists the same rows again.
    void anUpdateShowsItsDays()
    {
        WorkingFolder folder;
        MessageRecorder messages;
        PrintRecorder printing;
        AppContext context{messages, folder.path(), printing};
        const QDate today = QDate::currentDate();
        {
            Database dados(DatabaseFile::Dados, folder.path());
            // Update 6, forty days back, must stay out of the view. Update 7 has readings two and
            // five days ahead of today.
            addAlert(dados, QStringLiteral("A000001"), QStringLiteral("Café"), 6, today.addDays(-40));
            addAlert(dados, QStringLiteral("A000002"), QStringLiteral("Café"), 7, today.addDays(2));
            addAlert(dados, QStringLiteral("A000003"), QStringLiteral("Bar"), 7, today.addDays(5));
        }
        Form_alertas w(context, nullptr);
        // showUpdate is expected to set the pickers to the first and last days of update 7's
        // readings and fill the grid.
        w.showUpdate(7);
        auto *first = w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"));
        auto *last = w.findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"));
        QCOMPARE(first->date(), today.addDays(2));
        QCOMPARE(last->date(), today.addDays(5));
        QCOMPARE(w.grid().textMatrix(1, 0), QStringLiteral("A000002"));
        QCOMPARE(w.grid().textMatrix(2, 0), QStringLiteral("A000003"));
        // Four rows: row 0, the two alerts of update 7 and the closing blank row.
        QCOMPARE(w.grid().rows(), 4);
        const QList<QStringList> ofTheUpdate = gridTexts(w.grid());
        // Pressing "Ver" with the dates showUpdate set must give the same rows again.
        w.findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        QCOMPARE(gridTexts(w.grid()), ofTheUpdate);
        QVERIFY(messages.messages.isEmpty());
        // The pickers go as far as the readings do.
        last->setDate(today.addYears(3));
        QCOMPARE(last->date(), today.addYears(3));
    }
};

// QTEST_MAIN builds a full application, which the widgets need.
QTEST_MAIN(TestAlertsWindow)
#include "tst_alerts_window.moc"
