// The selection panel that the query windows of a period share, on a bare
// window with one further list after the locality: what a new window of
// the kind gets from it.

#include "platform/flex_grid.h"
#include "platform/message_service.h"
#include "queries/selection/period_client_panel.h"
#include "support/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// A window with the period in days, "Todos", the name, the locality and
// Combo_extra, and a grid, Tab going from the panel's controls to the grid.
struct Window {
    // Builds the shared window: one client choice after the locality, then the grid that addGrid
    // returns, appended to the panel's tab order. Each pass links entry i-1 to entry i, so the
    // loop starts at 1; seven controls take six setTabOrder calls and give one chain from the
    // first date picker to the grid.
    Window()
    {
        // One further list: its label's name, a caption whose '&' makes x its mnemonic, and the
        // list's name, which the caption and tab checks below expect after Combo_localidade.
        panel->addClientChoice({{"Label_extra", QStringLiteral("E&xtra"), "Combo_extra", 8}});
        const QList<QWidget *> order = panel->tabOrder() << panel->addGrid(QStringLiteral("Result"));
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
    QList<QComboBox *> lists() const { return widget.findChildren<QComboBox *>(Qt::FindDirectChildrenOnly); }

    // Declared before panel because members are built in declaration order: panel's initializer
    // takes &widget as parent, so widget must already exist, and as parent it deletes the panel.
    QWidget widget;
    PeriodClientPanel *panel = new PeriodClientPanel(&widget, PeriodClientPanel::Period::Days, QLocale::c());
};

} // namespace

class TestSelectionPanel : public QObject {
    Q_OBJECT

private slots:
    // Labels come from findChildren in the window's child order, so the expected captions also fix
    // the order in which the panel creates them. Each label's buddy must be a direct child of the
    // window.
    void controlsAreTheWindowsOwnWithCaptionsAndTabOrder()
    {
        Window w;
        const QDate today = QDate::currentDate();
        // A Days panel starts on the first of the current month and ends today, so a window opened
        // mid-month covers the month so far.
        QCOMPARE(w.panel->first()->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w.panel->last()->date(), today);
        QStringList captions;
        for (const QLabel *label : w.widget.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(label->buddy() && label->buddy()->parentWidget() == &w.widget, qPrintable(label->objectName()));
            captions << label->objectName() + QLatin1Char('>') + label->buddy()->objectName();
        }
        QCOMPARE(captions,
                 (QStringList{"Label_inicio>DTPicker_inicio", "Label_fim>DTPicker_fim", "Label_nome>Combo_nome",
                              "Label2>Combo_localidade", "Label_extra>Combo_extra"}));
        QStringList tabOrder;
        // Walks the focus chain once around, from the window back to itself. Labels are dropped
        // because they lack Tab focus, and inner parts of composite controls are dropped because
        // their parent is not the window.
        for (QWidget *c = w.widget.nextInFocusChain(); c != &w.widget; c = c->nextInFocusChain()) {
            if ((c->focusPolicy() & Qt::TabFocus) && c->parentWidget() == &w.widget)
                tabOrder << c->objectName();
        }
        QCOMPARE(tabOrder, (QStringList{"DTPicker_inicio", "DTPicker_fim", "Check_todos", "Combo_nome",
                                        "Combo_localidade", "Combo_extra", "MSFlexGrid1"}));
        // The name given to addGrid becomes the grid's accessible name.
        QCOMPARE(w.panel->grid()->accessibleName(), QStringLiteral("Result"));
    }

    void listsOpenWhileTodosIsUntickedAndAreAskedForOnce()
    {
        Window w;
        QSignalSpy wanted(w.panel, &PeriodClientPanel::choicesWanted);
        QVERIFY(w.panel->all()->isChecked());
        for (const bool all : {false, true, false}) {
            w.panel->all()->click();
            QCOMPARE(w.panel->all()->isChecked(), all);
            for (const QComboBox *list : w.lists())
                QVERIFY2(list->isEnabled() == !all, qPrintable(list->objectName()));
        }
        QCOMPARE(wanted.size(), 1);
    }

    // A Months panel puts both pickers on the first of the current month and shows only month and
    // year. No list is a direct child here, because no client choice was added.
    void monthsAreWholeMonthsCaptionedBeside()
    {
        QWidget window;
        auto *panel = new PeriodClientPanel(&window, PeriodClientPanel::Period::Months, QLocale::c());
        const QDate today = QDate::currentDate();
        for (const QDateEdit *picker : {panel->first(), panel->last()}) {
            QCOMPARE(picker->date(), QDate(today.year(), today.month(), 1));
            QCOMPARE(picker->displayFormat(), QStringLiteral("MM/yyyy"));
        }
        QVERIFY(window.findChildren<QComboBox *>(Qt::FindDirectChildrenOnly).isEmpty());
    }

    // The first date is set this many days after the last: 0 gives a one-day period, 1 gives a
    // first day past the last.
    void aFirstDayAfterTheLastIsTold_data()
    {
        QTest::addColumn<int>("firstAfterLast");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("the same day") << 0 << true;
        QTest::newRow("a day after") << 1 << false;
    }

    void aFirstDayAfterTheLastIsTold()
    {
        QFETCH(int, firstAfterLast);
        QFETCH(bool, chosen);
        Window w;
        const QDate last(2024, 3, 31);
        w.panel->last()->setDate(last);
        w.panel->first()->setDate(last.addDays(firstAfterLast));
        MessageRecorder messages;
        // chosenDays reports through the recorder and returns nothing when it refuses, so a
        // refusal can be detected both by the empty result and by the message.
        const auto days = w.panel->chosenDays(messages);
        QCOMPARE(days.has_value(), chosen);
        if (chosen) {
            // With both pickers on 31 March 2024 the chosen days are that day twice, and nothing
            // is said.
            QCOMPARE(*days, std::pair(last, last));
            QVERIFY(messages.messages.isEmpty());
            return;
        }
        // A first day one day after the last gives no days and exactly one error message, with
        // this text.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QStringLiteral("A data inicial deverá ser anterior à data final!"));
        QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
    }
};

QTEST_MAIN(TestSelectionPanel)
#include "tst_selection_panel.moc"
