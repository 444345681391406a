// The query by update and the route of an update: the real windows, driven
// with key and mouse events over fixture readings.

#include "context/app_context.h"
#include "queries/update/form_consulta1.h"
#include "queries/update/form_percurso.h"
#include "queries/update/update_table.h"
#include "queries/window_placement.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "support/exported_file.h"
#include "support/fake_serial_port.h"
#include "support/file_chooser_recorder.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Drives the query-by-update window and its route window as a user would, with key presses, mouse
// clicks and triggered actions, over readings inserted straight into TbActualizacoes of a
// temporary working folder. Each test stores its readings through a Fixture before load() builds
// the window, so the window reads only what was stored first. Checks compare the texts of named
// child widgets, the route's tree and the files an export writes through a recorded file chooser.
// This list holds the pool timer's tariff and counter boxes in the order of the export's trailing
// columns.
const QStringList kPoolTimerBoxes{"Text_ts0",   "Text_ts8",   "Text_ts12",  "Text_ts15",  "Text_ts20",
                                  "Text_tfs0",  "Text_tfs8",  "Text_tfs12", "Text_tfs15", "Text_tfs20",
                                  "Text_power", "Text_jogos", "Text_progs"};

// Members are built in declaration order, so the folder exists before the context that takes its
// path; the window, declared last, is destroyed first.
struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    AppContext context{messages, folder.path()};
    std::unique_ptr<Form_consulta1> window;

    // A device reading of update NUMBER; VALUES sets further columns.
    void reading(int number, const QString &datasis, const QString &sn, const QVariantMap &values = {})
    {
        // Defaults give every reading a name built from its serial, one locality and one reading
        // time; VALUES replaces any of them, because inserting a map overwrites equal keys.
        QVariantMap all{{"NActualizacao", number},
                        {"datasis", datasis},
                        {"sn", sn},
                        {"Nome", QStringLiteral("Café ") + sn},
                        {"Cliente_localidade", QStringLiteral("Braga")},
                        {"DataHora", QStringLiteral("02-12-2026 às 10:15")}};
        all.insert(values);
        // One "?" per column; keys() and values() of the same QVariantMap come out in the same key
        // order, so each value binds to its own column.
        QStringList marks(all.size(), QStringLiteral("?"));
        // Opens its own connection for each reading, so everything is stored before load() opens
        // the window.
        Database dados(DatabaseFile::Dados, folder.path());
        dados.run(QStringLiteral("INSERT INTO TbActualizacoes (%1) VALUES (%2)")
                      .arg(all.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  all.values());
    }

    Form_consulta1 &load()
    {
        // A new window on each call, replacing any earlier one.
        window = std::make_unique<Form_consulta1>(context);
        // Cleared so that closing the window does not delete it while the unique_ptr still owns
        // it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
        window->show();
        // Made active so the key clicks chooseUpdate sends land in a focused window.
        QApplication::setActiveWindow(window.get());
        return *window;
    }

    template <typename W>
    W *get(const char *name)
    {
        // Searches all descendants by object name; null when no child of type W has that name.
        return window->findChild<W *>(QLatin1String(name));
    }
    QComboBox *updates() { return get<QComboBox>("Combo_actualizacoes"); }
    QTabBar *tabs() { return get<QTabBar>("TabStrip1"); }
    QString box(const QString &name) { return window->findChild<QLineEdit *>(name)->text(); }
    QStringList boxes(const QStringList &names)
    {
        QStringList texts;
        for (const QString &name : names)
            texts << box(name);
        return texts;
    }

    // Steps with Up and Down keys one item at a time, so the window sees the index changes a
    // user's keys cause; from index 0 to a target of 2 it presses Down twice.
    void chooseUpdate(const QString &datasis)
    {
        QComboBox *combo = updates();
        // findText gives -1 when no item has that text, which fails the check below with the text
        // in the message.
        const int target = combo->findText(datasis);
        QVERIFY2(target >= 0, qPrintable(datasis));
        combo->setFocus();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    QStringList tabCaptions()
    {
        QStringList captions;
        for (int i = 0; i < tabs()->count(); ++i)
            captions << tabs()->tabText(i);
        return captions;
    }
    // Clicks the centre of the tab's rectangle, so the tab bar's own mouse handling changes the
    // selection.
    void clickTab(int index) { QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(index).center()); }

    Form_percurso *showRoute()
    {
        // The button shows the route; routeWindow() then hands back the window it showed.
        QTest::mouseClick(get<QPushButton>("Command_percurso"), Qt::LeftButton);
        return window->routeWindow();
    }

    // Triggers "Exportar…" of WINDOW, which writes to the file CHOOSER answers.
    void exportFrom(QWidget *from, FileChooserRecorder &chooser)
    {
        // Sends the export's save-file question to the recorder, which answers with its path and
        // logs the request.
        context.files = &chooser;
        // Only an action that is a direct child of FROM counts, which tells the query window's
        // menu apart from the route's.
        auto *action = from->findChild<QAction *>(QStringLiteral("mnu_exportar"), Qt::FindDirectChildrenOnly);
        QVERIFY(action);
        action->trigger();
        // Any message recorded during the export fails the test, with the texts printed.
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(chooser.requests.size(), 1);
    }
};

// The boxes of a device in the columns of the export, after the serial number.
const QStringList kExportedBoxes{"Text_nome", "Text_localidade", "Text_descricao", "Text_inicio", "Text_fim",
                                 "Text_acu",  "Text_00",         "Text_08",        "Text_12",     "Text_15",
                                 "Text_20",   "Text_apuro",      "Text_perc",      "Text_receita"};

// Splits one CSV line on ';'; a run of separators yields empty fields, so 13 trailing separators
// give 13 empty pool-timer fields.
QStringList csvFields(const QString &line)
{
    return line.split(QLatin1Char(';'));
}

// One string per top-level row, its first three columns joined by '|', in display order, for
// comparison with tableTexts.
QStringList treeTexts(QTreeWidget &list)
{
    QStringList rows;
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        rows << QStringList{list.topLevelItem(r)->text(0), list.topLevelItem(r)->text(1), list.topLevelItem(r)->text(2)}
                    .join(QLatin1Char('|'));
    return rows;
}

// Skips row 0 of texts(), the header, so only data rows are compared with the tree.
QStringList tableTexts(const ResultTable &table)
{
    QStringList rows;
    for (const QStringList &row : table.texts().mid(1))
        rows << row.join(QLatin1Char('|'));
    return rows;
}

// The texts of column C from top to bottom, which shows the order the list currently sorts in.
QStringList column(QTreeWidget &list, int c)
{
    QStringList texts;
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        texts << list.topLevelItem(r)->text(c);
    return texts;
}

void clickHeader(QTreeWidget &list, int section)
{
    QHeaderView *header = list.header();
    // Clicks 10 pixels right of the section's left edge, given in viewport coordinates, at half
    // the header's height, so the click falls inside that section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
}

// Tariffs of the five bands from BASE: weekday base+s, weekend base+10+s, then the counters; with
// base 100 the boxes show 1,00 to 1,04, 1,10 to 1,14, then 120, 121 and 122.
QVariantMap poolTimer(int base)
{
    QVariantMap v;
    for (int s = 0; s < 5; ++s) {
        v.insert(QStringLiteral("tars%1").arg(s), base + s);
        v.insert(QStringLiteral("tarf%1").arg(s), base + 10 + s);
    }
    v.insert(QStringLiteral("nresets"), base + 20);
    v.insert(QStringLiteral("njogos"), base + 21);
    // base % 200 + 22 stays within 22..221, so base 100 and base 300 both give 122.
    v.insert(QStringLiteral("nprogs"), base % 200 + 22);
    return v;
}

// A window that centres itself on its owner when it first comes up, as the
// query windows do.
class CentredWindow : public QWidget {
public:
    explicit CentredWindow(QWidget *owner)
        : QWidget(owner, Qt::Window)
    {
    }

protected:
    // Placement runs on every show event, before QWidget's own handling of it.
    void showEvent(QShowEvent *event) override
    {
        centreOnOwner(this);
        QWidget::showEvent(event);
    }
};

} // namespace

// Each private slot is a test run by QTest; a slot ending in _data supplies the rows of the slot
// with the same name without it.
class TestQueryUpdate : public QObject {
    Q_OBJECT
private slots:
    // One row per language index; texts holds, in order, the window title, fifteen label captions
    // and two button captions, 18 in all.
    void captions_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("routeTitle");
        QTest::addColumn<QString>("heading");
        // Window, Label_actualizacoes, Label_nome, Label_localidade, Label_descricao, Label_Inicio,
        // Label_fim, Label_tot_acu, Label_apuros, Label_APURO_tot, Label_receita, Label_tar_sem,
        // Label_tar_fsem, Label_power, Label_jogos, Label_progs, Command_percurso, Command_anterior
        QTest::newRow("Portuguese") << 0
                                    << QStringList{"Consulta por actualização",
                                                   "Actualizações",
                                                   "Nome",
                                                   "Localidade",
                                                   "Descrição",
                                                   "Início",
                                                   "Fim",
                                                   "Acumulado",
                                                   "Apuros",
                                                   "Apuro Total",
                                                   "Receita",
                                                   "Tarifa de Semana",
                                                   "Tarifa de Fim de Semana",
                                                   "Power Down",
                                                   "N. Jogos",
                                                   "N. Progs.",
                                                   "Vêr Percurso",
                                                   "Voltar"}
                                    << "Percurso"
                                    << "Actualização feita a 02-12-2026 @18:00:00";
        QTest::newRow("English") << 1 << QStringList{"Query by update", "Updates",    "Name",     "Location",
                                                     "Description",     "Since",      "Until",    "Total",
                                                     "Subtotals",       "Total",      "Income",   "CPH Week",
                                                     "CPH Weekend",     "Power Down", "N. Games", "N. Progs.",
                                                     "Check Route",     "Back"}
                                 << "Route"
                                 << "Update done on 02-12-2026 @18:00:00";
    }

    void captions()
    {
        QFETCH(int, idioma);
        QFETCH(QStringList, texts);
        QFETCH(QString, routeTitle);
        QFETCH(QString, heading);
        Fixture f;
        // Set before load() so the window is built in that language.
        f.context.setLanguage(idioma);
        f.reading(1, "02-12-2026 @18:00:00", "A000001");
        Form_consulta1 &w = f.load();
        QStringList shown{w.windowTitle()};
        for (const char *label :
             {"Label_actualizacoes", "Label_nome", "Label_localidade", "Label_descricao", "Label_Inicio", "Label_fim",
              "Label_tot_acu", "Label_apuros", "Label_APURO_tot", "Label_receita", "Label_tar_sem", "Label_tar_fsem",
              "Label_power", "Label_jogos", "Label_progs"}) {
            QLabel *l = f.get<QLabel>(label);
            shown << l->text();
            // Every caption label must have a buddy widget.
            QVERIFY2(l->buddy(), label);
        }
        shown << f.get<QPushButton>("Command_percurso")->text() << f.get<QPushButton>("Command_anterior")->text();
        QCOMPARE(shown, texts);
        // The band labels and the percent sign are the same in both languages.
        QCOMPARE(f.get<QLabel>("Label_slot0")->text(), QStringLiteral("00-08"));
        QCOMPARE(f.get<QLabel>("Label_slot4")->text(), QStringLiteral("20-24"));
        QCOMPARE(f.get<QLabel>("Label_perc")->text(), QStringLiteral("%"));

        f.chooseUpdate("02-12-2026 @18:00:00");
        Form_percurso *route = f.showRoute();
        QVERIFY(route && route->isVisible());
        QCOMPARE(route->windowTitle(), routeTitle);
        // The heading is the caption followed by the chosen update's datasis.
        QCOMPARE(route->findChild<QLabel *>(QStringLiteral("Label_actualização"))->text(), heading);
        QTreeWidget &list = route->list();
        // The route's column headers are Portuguese in both rows.
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Data e Hora"));
        QCOMPARE(list.headerItem()->text(1), QStringLiteral("Localidade"));
        QCOMPARE(list.headerItem()->text(2), QStringLiteral("Cliente"));
    }

    void updatesNewestFirst()
    {
        Fixture f;
        // Stored out of order, and U2 and U3 shared by two devices.
        f.reading(2, "U2", "A000001");
        f.reading(1, "U1", "A000001");
        f.reading(3, "U3", "A000001");
        f.reading(2, "U2", "B000002");
        f.reading(3, "U3", "B000002");
        f.load();
        QComboBox *list = f.updates();
        // Each update once, newest first, whatever order the rows were stored in.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("U3"));
        QCOMPARE(list->itemText(1), QStringLiteral("U2"));
        QCOMPARE(list->itemText(2), QStringLiteral("U1"));
        // Nothing chosen yet: no tabs, empty boxes.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(f.tabs()->count(), 0);
        QCOMPARE(f.box("Text_nome"), QString());
        // Text_apuro stays disabled with nothing chosen.
        QVERIFY(!f.window->findChild<QLineEdit *>(QStringLiteral("Text_apuro"))->isEnabled());
    }

    void noUpdates()
    {
        Fixture f;
        f.load();
        QCOMPARE(f.updates()->count(), 0);
        QCOMPARE(f.tabs()->count(), 0);
        // An empty database raises no message.
        QVERIFY(f.messages.messages.isEmpty());
        // The route before any update is chosen: an empty list.
        Form_percurso *route = f.showRoute();
        QVERIFY(route && route->isVisible());
        QCOMPARE(route->list().topLevelItemCount(), 0);
        // With no update chosen the heading is the caption alone.
        QCOMPARE(route->findChild<QLabel *>(QStringLiteral("Label_actualização"))->text(),
                 QStringLiteral("Actualização feita a "));
    }

    void tabsAndBoxes()
    {
        Fixture f;
        QVariantMap x = poolTimer(100);
        x.insert({{"Nome", "Café X"},
                  {"Cliente_localidade", "Braga"},
                  {"descricao", "Mesa verde"},
                  {"apuro", 12345},
                  {"percentagem", 50},
                  {"Total_acumulado", 1834560},
                  {"total_hor0", 838},
                  {"total_hor1", 4194},
                  {"total_hor2", 7549},
                  {"total_hor3", 5},
                  {"total_hor4", 0},
                  {"DataHora", "15-03-2004 às 10:20"},
                  {"Ndias", 10}});
        // Band totals and the accumulated counter are in cents; DataHora and Ndias give the
        // period.
        f.reading(7, "U7", "A000001", x);
        f.reading(6, "U6", "A000009");
        f.reading(7, "U7", "B000002",
                  {{"Nome", "Bar Y"},
                   {"Cliente_localidade", "Fafe"},
                   {"apuro", 900},
                   {"percentagem", 40},
                   {"DataHora", "15-03-2004 às 11:00"},
                   {"Ndias", 3}});
        // A second pool timer in U7 with its own tariffs; A000009 belongs to U6 and stays off U7's
        // tabs.
        f.reading(7, "U7", "A000003", poolTimer(300));
        f.load();
        f.chooseUpdate("U7");
        // The tabs in the reverse of the stored order; the first stored stays selected.
        QCOMPARE(f.tabCaptions(), (QStringList{"A000003", "B000002", "A000001"}));
        // Index 2 is A000001, the first stored, now the last tab.
        QCOMPARE(f.tabs()->currentIndex(), 2);
        // Worked values: Text_inicio is 15-03-2004 minus Ndias 10, 05-03-2004 in the system's
        // short format; cents show with two decimals and a comma, 1834560 as 18345,60 and 838 as
        // 8,38; Text_receita is apuro times percentagem, 123,45 × 50% = 61,725, with the system's
        // decimal point.
        QCOMPARE(
            f.boxes({"Text_nome", "Text_localidade", "Text_descricao", "Text_inicio", "Text_fim", "Text_acu", "Text_00",
                     "Text_08", "Text_12", "Text_15", "Text_20", "Text_apuro", "Text_perc", "Text_receita"}),
            (QStringList{"Café X", "Braga", "Mesa verde",
                         QLocale::system().toString(QDate(2004, 3, 5), QLocale::ShortFormat), "15-03-2004", "18345,60",
                         "8,38", "41,94", "75,49", "0,05", "0,00", "123,45", "50",
                         QStringLiteral("61") + QLocale::system().decimalPoint() + QStringLiteral("725")}));
        const QStringList poolTimerX{"1,00", "1,01", "1,02", "1,03", "1,04", "1,10", "1,11",
                                     "1,12", "1,13", "1,14", "120",  "121",  "122"};
        QCOMPARE(f.boxes(kPoolTimerBoxes), poolTimerX);

        // A machine after a pool timer: its own details, the pool timer's tariffs and counters.
        f.clickTab(1);
        QCOMPARE(f.boxes({"Text_nome", "Text_localidade", "Text_apuro", "Text_perc", "Text_receita", "Text_fim"}),
                 (QStringList{"Bar Y", "Fafe", "9,00", "40", "3" + QString(QLocale::system().decimalPoint()) + "6",
                              "15-03-2004"}));
        QCOMPARE(f.boxes(kPoolTimerBoxes), poolTimerX);
        // Another pool timer brings its own.
        f.clickTab(0);
        QCOMPARE(f.box("Text_nome"), QStringLiteral("Café A000003"));
        // From poolTimer(300): weekday tariff 300 shows 3,00, and nprogs is again 122.
        QCOMPARE(f.box("Text_ts0"), QStringLiteral("3,00"));
        QCOMPARE(f.box("Text_progs"), QStringLiteral("122"));

        // Another update: its own tabs.
        f.chooseUpdate("U6");
        QCOMPARE(f.tabCaptions(), QStringList{"A000009"});
        QCOMPARE(f.box("Text_nome"), QStringLiteral("Café A000009"));
    }

    // A row a tab, in the tabs' order, with the texts each device's boxes
    // show; a machine leaves the pool timer's columns empty, where its boxes
    // still show the pool timer shown before it.
    void exportedTableIsTheBoxes()
    {
        Fixture f;
        f.reading(7, "U7", "A000001", poolTimer(100));
        f.reading(7, "U7", "B000002", {{"apuro", 900}, {"percentagem", 40}, {"Ndias", 3}});
        f.reading(7, "U7", "A000003", poolTimer(300));
        f.load();
        f.chooseUpdate("U7");
        Database dados(DatabaseFile::Dados, f.folder.path());
        // Builds the table from U7's stored records, to compare with what each tab shows.
        const ResultTable table = update_table::table(update_table::records(dados, "U7"), QString());
        // The serial, then 14 device boxes, then 13 pool-timer boxes: 28 columns.
        QCOMPARE(table.columns.size(), 1 + kExportedBoxes.size() + kPoolTimerBoxes.size());
        QCOMPARE(table.rows.size(), f.tabs()->count());
        for (int tab = 0; tab < f.tabs()->count(); ++tab) {
            // Selecting the tab makes the boxes show that device before they are read.
            f.clickTab(tab);
            const QString sn = f.tabs()->tabText(tab);
            QStringList poolTimerTexts = f.boxes(kPoolTimerBoxes);
            // Serials not starting with 'A' are machines; their pool-timer columns are expected
            // empty even though the boxes still show a pool timer.
            if (!sn.startsWith(QLatin1Char('A')))
                poolTimerTexts.fill(QString());
            // Row tab + 1, since row 0 of texts() is the header.
            QCOMPARE(table.texts()[tab + 1], QStringList{sn} + f.boxes(kExportedBoxes) + poolTimerTexts);
        }
    }

    void exports_data()
    {
        QTest::addColumn<bool>("route");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("written"); // the lines of a CSV file; a PDF's title
        // Each later band header is prefixed by its group name through %1; with "Apuros" the
        // columns read "Apuros 00-08;Apuros 08-12;…".
        const QString slotColumns = "00-08;%1 08-12;%1 12-15;%1 15-20;%1 20-24";
        // The machine's row comes first, as on the tabs; dates are ISO, Início 2026-03-12 being
        // 15-03 minus Ndias 3; 40% of 9,00 is written 3,600; the trailing separators leave its 13
        // pool-timer fields empty.
        QTest::newRow("update") << false << "actualização.csv"
                                << QStringList{"SN;Nome;Localidade;Descrição;Início;Fim;Acumulado;Apuros "
                                                   + slotColumns.arg("Apuros")
                                                   + ";Apuro Total;%;Receita;Tarifa de Semana "
                                                   + slotColumns.arg("Tarifa de Semana") + ";Tarifa de Fim de Semana "
                                                   + slotColumns.arg("Tarifa de Fim de Semana")
                                                   + ";Power Down;N. Jogos;N. Progs.",
                                               "B000002;Bar Y;Fafe;;2026-03-12;2026-03-15;0,00;0,00;0,00;0,00;0,00;"
                                               "0,00;9,00;40;3,600"
                                                   + QString(kPoolTimerBoxes.size(), QLatin1Char(';')),
                                               "A000001;Café X;Braga;Mesa verde;2026-03-05;2026-03-15;18345,60;8,38;"
                                               "41,94;75,49;0,05;0,00;123,45;50;61,725;1,00;1,01;1,02;1,03;1,04;"
                                               "1,10;1,11;1,12;1,13;1,14;120;121;122"};
        // The route by time, as it comes up; a time that cannot be read is text.
        QTest::newRow("route") << true << "percurso.csv"
                               << QStringList{"Data e Hora;Localidade;Cliente", "2026-03-15 10:20;Braga;Café X",
                                              "2026-03-15 11:00;Fafe;Bar Y", "sem hora;Fafe;Sem Hora"};
        // No printed report of their own: the table laid out under its title.
        QTest::newRow("update as PDF") << false << "actualização.pdf" << QStringList{"Consulta por actualização: U7"};
        // The route's PDF title carries the route heading.
        QTest::newRow("route as PDF") << true << "percurso.pdf" << QStringList{"Percurso: Actualização feita a U7"};
    }

    // "Exportar…" of the query by update writes every device of the chosen
    // update; that of the route, from the list's context menu, the visits.
    void exports()
    {
        QFETCH(bool, route);
        QFETCH(QString, file);
        QFETCH(QStringList, written);
        Fixture f;
        QVariantMap x = poolTimer(100);
        x.insert({{"Nome", "Café X"},
                  {"descricao", "Mesa verde"},
                  {"apuro", 12345},
                  {"percentagem", 50},
                  {"Total_acumulado", 1834560},
                  {"total_hor0", 838},
                  {"total_hor1", 4194},
                  {"total_hor2", 7549},
                  {"total_hor3", 5},
                  {"DataHora", "15-03-2026 às 10:20"},
                  {"Ndias", 10}});
        f.reading(7, "U7", "A000001", x);
        f.reading(7, "U7", "B000002",
                  {{"Nome", "Bar Y"},
                   {"Cliente_localidade", "Fafe"},
                   {"apuro", 900},
                   {"percentagem", 40},
                   {"DataHora", "15-03-2026 às 11:00"},
                   {"Ndias", 3}});
        // A device with an unreadable time only for the route rows, so the update's CSV has two
        // devices.
        if (route)
            f.reading(7, "U7", "B000004",
                      {{"Nome", "Sem Hora"}, {"Cliente_localidade", "Fafe"}, {"DataHora", "sem hora"}});
        f.load();
        f.chooseUpdate("U7");
        QWidget *from = f.window.get();
        if (route) {
            Form_percurso *list = f.showRoute();
            // The route's export must be reachable from the list's context menu.
            QVERIFY(list->list().actions().contains(
                list->findChild<QAction *>(QStringLiteral("mnu_exportar"), Qt::FindDirectChildrenOnly)));
            from = list;
        }
        QTemporaryDir out;
        FileChooserRecorder chooser(out.filePath(file));
        f.exportFrom(from, chooser);
        if (file.endsWith(QLatin1String(".pdf"))) {
            // For a PDF only the title is checked.
            QVERIFY(pdfTitled(chooser.path, written.first()));
            return;
        }
        QList<QStringList> expected;
        for (const QString &line : written)
            expected << csvFields(line);
        // csvLines reads the written file back as fields per line.
        QCOMPARE(csvLines(chooser.path), expected);
    }

    // The route exports the visits in the order shown, after every sort.
    void exportedRouteIsTheList()
    {
        Fixture f;
        int n = 0;
        for (const char *visit : {"01-04-2026 às 09:00|Braga|Zeta", "31-03-2026 às 17:00|Guimarães|alfa",
                                  "31-03-2026 às 08:30|Fafe|Meio", "sem hora|Amares|Outro"}) {
            const QStringList v = QString::fromUtf8(visit).split(QLatin1Char('|'));
            // Serials A000001 to A000004 make each visit its own device in U4.
            f.reading(4, "U4", QStringLiteral("A00000%1").arg(++n),
                      {{"DataHora", v[0]}, {"Cliente_localidade", v[1]}, {"Nome", v[2]}});
        }
        f.load();
        f.chooseUpdate("U4");
        Form_percurso *route = f.showRoute();
        QTreeWidget &list = route->list();
        QCOMPARE(route->result().title, QStringLiteral("Percurso: Actualização feita a U4"));
        QCOMPARE(route->result().texts().first(), (QStringList{"Data e Hora", "Localidade", "Cliente"}));
        // -1 compares the first view, before any click; then by client, locality and time.
        for (int section : {-1, 2, 1, 0}) {
            if (section >= 0)
                clickHeader(list, section);
            QCOMPARE(tableTexts(route->result()), treeTexts(list));
        }
    }

    void period_data()
    {
        QTest::addColumn<QString>("dataHora");
        QTest::addColumn<int>("ndias");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("ten days back") << "15-03-2004 às 10:20" << 10 << QDate(2004, 3, 5) << "15-03-2004";
        // With Ndias 0 the start is the reading day itself.
        QTest::newRow("the reading day") << "01-01-2026 às 09:00" << 0 << QDate(2026, 1, 1) << "01-01-2026";
        // 2028 is a leap year, so three days before 02-03 passes 29-02 and lands on 28-02.
        QTest::newRow("across a leap day") << "02-03-2028 às 09:00" << 3 << QDate(2028, 2, 28) << "02-03-2028";
        // 40 days before 03-01-2031: 3 days back to 31-12, 31 more to 30-11, 6 more to 24-11-2030.
        QTest::newRow("after 2029") << "03-01-2031 às 09:00" << 40 << QDate(2030, 11, 24) << "03-01-2031";
        // An empty DataHora leaves both boxes empty; an invalid QDate formats as an empty string.
        QTest::newRow("no date") << "" << 5 << QDate() << "";
    }

    void period()
    {
        QFETCH(QString, dataHora);
        QFETCH(int, ndias);
        QFETCH(QDate, start);
        QFETCH(QString, end);
        Fixture f;
        f.reading(1, "U1", "A000001", {{"DataHora", dataHora}, {"Ndias", ndias}});
        f.load();
        f.chooseUpdate("U1");
        // The start shows in the system's short date format; the end as the reading's own
        // dd-MM-yyyy.
        QCOMPARE(f.box("Text_inicio"), QLocale::system().toString(start, QLocale::ShortFormat));
        QCOMPARE(f.box("Text_fim"), end);
    }

    void route_data()
    {
        QTest::addColumn<QStringList>("visits"); // time|locality|client, in stored order
        QTest::addColumn<QStringList>("byTime"); // clients
        QTest::addColumn<QStringList>("byClient");
        QTest::addColumn<QStringList>("byLocality");
        QTest::addColumn<QStringList>("byTimeAgain");
        // By time uses the real date, so 31-03 sorts before 01-04 although the text "01-04…" comes
        // first; by client ignores case, putting alfa before Meio and Zeta.
        QTest::newRow("across a month end")
            << QStringList{"01-04-2026 às 09:00|Braga|Zeta", "31-03-2026 às 17:00|Guimarães|alfa",
                           "31-03-2026 às 08:30|Fafe|Meio"}
            << QStringList{"Meio", "alfa", "Zeta"} << QStringList{"alfa", "Meio", "Zeta"}
            << QStringList{"Zeta", "Meio", "alfa"} << QStringList{"Meio", "alfa", "Zeta"};
        // Visits that compare equal keep the order in which they were shown.
        QTest::newRow("across a year end")
            << QStringList{"01-01-2027 às 00:10|Amares|Novo", "31-12-2026 às 23:50|Barcelos|Velho",
                           "01-01-2027 às 00:05|Amares|Ano"}
            << QStringList{"Velho", "Ano", "Novo"} << QStringList{"Ano", "Novo", "Velho"}
            << QStringList{"Ano", "Novo", "Velho"} << QStringList{"Velho", "Ano", "Novo"};
        // Inserted at the top: the last stored is listed first.
        QTest::newRow("the same minute") << QStringList{"05-12-2026 às 10:00|Braga|Primeiro",
                                                        "05-12-2026 às 10:00|Braga|Segundo"}
                                         << QStringList{"Segundo", "Primeiro"} << QStringList{"Primeiro", "Segundo"}
                                         << QStringList{"Primeiro", "Segundo"} << QStringList{"Primeiro", "Segundo"};
    }

    void route()
    {
        QFETCH(QStringList, visits);
        QFETCH(QStringList, byTime);
        QFETCH(QStringList, byClient);
        QFETCH(QStringList, byLocality);
        QFETCH(QStringList, byTimeAgain);
        Fixture f;
        int n = 0;
        for (const QString &visit : visits) {
            const QStringList v = visit.split(QLatin1Char('|'));
            f.reading(4, "U4", QStringLiteral("A00000%1").arg(++n),
                      {{"DataHora", v[0]}, {"Cliente_localidade", v[1]}, {"Nome", v[2]}});
        }
        // A visit of another update, which must not reach U4's route.
        f.reading(5, "U5", "A000009", {{"Nome", "Outra"}});
        f.load();
        f.chooseUpdate("U4");
        // Choosing an update creates the route window without showing it.
        QVERIFY(f.window->routeWindow() && !f.window->routeWindow()->isVisible());
        Form_percurso *route = f.showRoute();
        QTreeWidget &list = route->list();
        QCOMPARE(column(list, 2), byTime);
        clickHeader(list, 2);
        QCOMPARE(column(list, 2), byClient);
        clickHeader(list, 1);
        QCOMPARE(column(list, 2), byLocality);
        clickHeader(list, 0);
        QCOMPARE(column(list, 2), byTimeAgain);
        // Ascending every time: a second click on a header keeps the order.
        clickHeader(list, 0);
        QCOMPARE(column(list, 2), byTimeAgain);
        // Built again: each visit once.
        f.showRoute();
        QCOMPARE(list.topLevelItemCount(), visits.size());
        QCOMPARE(column(list, 2), byTime);
    }

    void openedFromTheQueryMenu()
    {
        Fixture f;
        f.reading(1, "U1", "A000001");
        Form_inicio main(f.context, f.port);
        QAction *item = main.findChild<QAction *>(QStringLiteral("mnu_actualizacao"));
        item->trigger();
        // Found among the main window's children by object name.
        auto *query = main.findChild<Form_consulta1 *>(QStringLiteral("Form_consulta1"));
        QVERIFY(query && query->isVisible());
        QCOMPARE(query->findChild<QComboBox *>(QStringLiteral("Combo_actualizacoes"))->count(), 1);
        // "Voltar" unloads it and shows the main window.
        QTest::mouseClick(query->findChild<QPushButton *>(QStringLiteral("Command_anterior")), Qt::LeftButton);
        QVERIFY(main.isVisible());
        // QTRY_VERIFY runs the event loop until the query window is gone, since it is not removed
        // at the click itself.
        QTRY_VERIFY(main.findChildren<Form_consulta1 *>().isEmpty());
    }

    // A window centred on an owner that stands in a corner of the screen
    // keeps its whole frame there, the title bar included.
    void placementKeepsTheFrameOnScreen_data()
    {
        // One row per corner the owner is moved to.
        QTest::addColumn<Qt::Corner>("corner");
        QTest::newRow("top left") << Qt::TopLeftCorner;
        QTest::newRow("top right") << Qt::TopRightCorner;
        QTest::newRow("bottom left") << Qt::BottomLeftCorner;
        QTest::newRow("bottom right") << Qt::BottomRightCorner;
    }

    void placementKeepsTheFrameOnScreen()
    {
        QFETCH(Qt::Corner, corner);
        QWidget owner;
        owner.resize(200, 120);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // The screen area not taken by panels and taskbars.
        const QRect available = owner.screen()->availableGeometry();
        const QSize ownerFrame = owner.frameGeometry().size();
        const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
        const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
        // QRect::right() is left + width − 1, so right() + 1 − width puts the frame's right edge
        // on the area's; with 0..1919 and a 210-pixel frame, x is 1710.
        owner.move(right ? available.right() + 1 - ownerFrame.width() : available.left(),
                   bottom ? available.bottom() + 1 - ownerFrame.height() : available.top());
        // Polled, because the platform may apply the move only later.
        QTRY_VERIFY(available.contains(owner.frameGeometry()));

        CentredWindow window(&owner);
        // Half the available area, larger than the owner, so centring it on a corner owner would
        // push it off screen.
        window.resize(available.width() / 2, available.height() / 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Without a drawn frame the check below would not cover the title bar.
        QVERIFY(window.frameGeometry() != window.geometry()); // the platform draws frames
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside %5,%6 %7x%8")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())
                                .arg(available.x())
                                .arg(available.y())
                                .arg(available.width())
                                .arg(available.height())));
    }
};

// QTEST_MAIN builds the QApplication the widgets need.
QTEST_MAIN(TestQueryUpdate)
#include "tst_query_update.moc"
