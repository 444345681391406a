// The collectors' register: reached from the register's menu after its
// items, adding, refusing a name twice or none, renaming and marking a
// collector inactive, which the update report then no longer offers.

#include "context/app_context.h"
#include "register/collectors_window.h"
#include "shell/form_inicio.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "support/fake_serial_port.h"
#include "support/message_recorder.h"
#include "support/recorded_route.h"
#include "support/working_folder.h"
#include "transfer/form_rel_act.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// What the user does in the window, one step a row: type NAME and press
// "Adicionar", or choose CHOSEN in the list and press "Mudar o nome", or
// untick CHOSEN.
struct Step {
    // kind picks one of the three actions. Add uses only name, Deactivate uses only chosen, and
    // Rename uses both; a member a step does not use is left as an empty string.
    enum Kind { Add, Rename, Deactivate } kind;
    const char *chosen;
    const char *name;
};

} // namespace

// Registers the list of steps as a metatype so QTest can carry it in the steps column of
// steps_data.
Q_DECLARE_METATYPE(QList<Step>)

class TestCollectorsWindow : public QObject {
    Q_OBJECT

private slots:
    // Builds the whole main window on a fake serial port over a fresh folder and checks the
    // configuration menu's order by object names. Triggering mnu_colectores must open a visible
    // CollectorsWindow as the main window's child, which is why findChild finds it.
    void menuItemAfterTheRegisterItems()
    {
        WorkingFolder folder;
        FakeSerialPort port;
        MessageRecorder messages;
        AppContext context(messages, folder.path());
        Form_inicio main(context, port);
        QStringList items;
        for (const QAction *item : main.findChild<QMenu *>(QStringLiteral("mnuconfiguracao"))->actions())
            items << item->objectName();
        QCOMPARE(items, (QStringList{"mnu_contadores", "mnu_pwd", "mnu_condicoes", "mnu_colectores"}));
        main.findChild<QAction *>(QStringLiteral("mnu_colectores"))->trigger();
        auto *w = main.findChild<CollectorsWindow *>();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Colectores"));
        context.setLanguage(1);
        // A second window, built with no parent after setLanguage(1), shows that the title is
        // taken from the context's language at construction.
        QCOMPARE(CollectorsWindow(context, nullptr).windowTitle(), QStringLiteral("Collectors"));
    }

    // Only the last step's message is kept, so each row's earlier steps must raise none. " Ana "
    // is stored trimmed. "zé" and "ANA" are refused as equal to names already stored, and the
    // message quotes the stored spelling. The report's first choice is always an empty entry.
    void steps_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("message"); // of the last step; empty when none
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("offered"); // by the update report
        QTest::newRow("added") << QList<Step>{{Step::Add, "", "Zé"}, {Step::Add, "", " Ana "}} << ""
                               << QStringList{"Zé", "Ana"} << QStringList{"", "Zé", "Ana"};
        QTest::newRow("added twice") << QList<Step>{{Step::Add, "", "Zé"}, {Step::Add, "", "zé"}}
                                     << "Já existe um colector chamado \"Zé\"." << QStringList{"Zé"}
                                     << QStringList{"", "Zé"};
        QTest::newRow("no name") << QList<Step>{{Step::Add, "", "Zé"}, {Step::Add, "", "  "}}
                                 << "Escreva o nome do colector." << QStringList{"Zé"} << QStringList{"", "Zé"};
        QTest::newRow("renamed") << QList<Step>{{Step::Add, "", "Zé"}, {Step::Rename, "Zé", "José"}} << ""
                                 << QStringList{"José"} << QStringList{"", "José"};
        QTest::newRow("renamed as another")
            << QList<Step>{{Step::Add, "", "Zé"}, {Step::Add, "", "Ana"}, {Step::Rename, "Zé", "ANA"}}
            << "Já existe um colector chamado \"Ana\"." << QStringList{"Zé", "Ana"} << QStringList{"", "Zé", "Ana"};
        QTest::newRow("deactivated") << QList<Step>{{Step::Add, "", "Zé"},
                                                    {Step::Add, "", "Ana"},
                                                    {Step::Deactivate, "Zé", ""}}
                                     << "" << QStringList{"Zé", "Ana"} << QStringList{"", "Ana"};
    }

    void steps()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, offered);
        WorkingFolder folder;
        // Prepares a route and one recorded update in the folder, so the update report opened
        // after the steps has something to start on.
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        MessageRecorder messages;
        AppContext context(messages, folder.path());
        CollectorsWindow w(context, nullptr);
        auto *list = w.findChild<QListWidget *>(QStringLiteral("collectorList"));
        auto *name = w.findChild<QLineEdit *>(QStringLiteral("nameBox"));
        for (const Step &step : steps) {
            // Clearing before each step leaves only the last step's messages for the comparison
            // after the loop.
            messages.messages.clear();
            // Exact matching is used so that "Zé" does not find an item that differs in case or
            // spacing. For Add steps chosen is "", and the result is never used.
            const QList<QListWidgetItem *> chosen = list->findItems(QString::fromUtf8(step.chosen), Qt::MatchExactly);
            if (step.kind != Step::Add) {
                QCOMPARE(chosen.size(), 1);
                list->setCurrentItem(chosen.front());
                // Selecting an item must copy its name into the name box; a rename then overwrites
                // that text.
                QCOMPARE(name->text(), chosen.front()->text());
            }
            switch (step.kind) {
            case Step::Add:
                name->setText(QString::fromUtf8(step.name));
                w.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
                break;
            case Step::Rename:
                name->setText(QString::fromUtf8(step.name));
                w.findChild<QPushButton *>(QStringLiteral("renameButton"))->click();
                break;
            // Unticking the item's check box is the whole deactivation; no button is pressed.
            case Step::Deactivate: chosen.front()->setCheckState(Qt::Unchecked); break;
            }
        }
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        // Inactive collectors stay in the list. In the deactivated row, "Zé" is still listed.
        QCOMPARE(shown, listed);
        // A separate Database on the same folder reads back what the window stored. Its names must
        // match the list in order and spelling, for example "José" after the rename.
        Database dados(DatabaseFile::Dados, folder.path());
        QStringList stored;
        for (const Collector &c : cash_counts::collectors(dados))
            stored << c.nome;
        QCOMPARE(stored, listed);

        // The report is built after the steps, so it sees the collectors as they now stand. An
        // unticked collector is missing from collectorChoice.
        Form_rel_act report(context, nullptr);
        report.startAlerts(1, 0);
        auto *choice = report.findChild<QComboBox *>(QStringLiteral("collectorChoice"));
        QStringList choices;
        for (int i = 0; i < choice->count(); ++i)
            choices << choice->itemText(i);
        QCOMPARE(choices, offered);
    }
};

QTEST_MAIN(TestCollectorsWindow)
#include "tst_collectors_window.moc"
