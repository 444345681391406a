// The main window: start-up, captions and language, port selection, presence
// check and goodbye, with a scripted port and recorded message boxes.

#include "context/app_context.h"
#include "queries/chart/form_grafico.h"
#include "queries/priority/form_maq_a_actualizar.h"
#include "queries/update/form_percurso.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "store/settings.h"
#include "support/fake_serial_port.h"
#include "support/message_recorder.h"
#include "support/mnemonic.h"
#include "support/working_folder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <optional>

using namespace brisvana;
using namespace brisvana::test;

namespace {

struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    // The window is declared after the context, so members are destroyed in reverse order and the
    // window, which is built on a reference to the context, goes before it.
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Form_inicio> window;

    // Writes the port and language before any context or window exists, so start() reads them as
    // stored settings; by default these are port 1 and "PT". The Database object goes out of scope
    // at the end of the constructor, before start() opens its own.
    explicit Fixture(int porta = 1, const QString &idioma = QStringLiteral("PT"))
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // There is no WHERE clause, so every row of TbComunicações gets the same port and
        // language.
        definicoes.run(QStringLiteral("UPDATE TbComunicações SET Porta = ?, idioma = ?"), {porta, idioma});
    }

    // A terminal that answers "S" to "&", a moment after it was sent.
    void terminalAnswers()
    {
        // Only a write that is exactly "&" gets a reply. Any other write, such as the goodbye
        // "RRRR", gets none. The timer uses the port as its context object, so Qt drops a pending
        // reply if the port is destroyed first.
        port.onOutput = [this](const QByteArray &sent) {
            if (sent == "&")
                QTimer::singleShot(0, &port, [this] { port.deliver("S"); });
        };
    }

    // Builds the context, then the window on that context and the scripted port, then runs load().
    // load() is where the start-up runs: the database checks, the port, the presence check and the
    // priority visits. Tests that set port.missingPorts or onOutput must do so before calling
    // this.
    Form_inicio &start()
    {
        context = std::make_unique<AppContext>(messages, folder.path());
        window = std::make_unique<Form_inicio>(*context, port);
        window->load();
        return *window;
    }

    // findChild matches objectName. The helpers below use the result without a null check, so each
    // name they are given must exist in the window.
    QAction *action(const char *name) { return window->findChild<QAction *>(QLatin1String(name)); }
    QMenu *menu(const char *name) { return window->findChild<QMenu *>(QLatin1String(name)); }
    // Captions as shown, without their mnemonics.
    QString item(const char *name) { return withoutMnemonic(action(name)->text()); }
    QString menuTitle(const char *name) { return withoutMnemonic(menu(name)->title()); }
    // Tool-button text is returned as is, without removing mnemonics.
    QString button(const char *name) { return window->findChild<QToolButton *>(QLatin1String(name))->text(); }

    // Index i holds the check mark of port i + 1. Selecting port 3 gives {false, false, true,
    // false}, and a stored port outside 1–4 gives no marks at all.
    QList<bool> portMarks()
    {
        QList<bool> marks;
        for (const char *name : {"mnu_comm1", "mnu_comm2", "mnu_comm3", "mnu_comm4"})
            marks << action(name)->isChecked();
        return marks;
    }

    CommunicationSettings stored()
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        return readCommunicationSettings(definicoes);
    }

    // Counts writes equal to the whole command, so a write that only contains "&" among other
    // bytes is not counted.
    int sentCount(const QByteArray &command) const { return int(port.sent.count(command)); }

    // The start-up ran through: its last step loaded the priority visits,
    // whose first refresh used up the start-up flag.
    bool startupRanThrough()
    {
        // Both conditions must hold. The priority-visits window must exist, and arranque_feito
        // must have been cleared again by its first refresh.
        return window->findChild<Form_maq_a_actualizar *>() != nullptr && !context->state.arranque_feito;
    }
};

// Where a key pressed in WINDOW goes: its focused control, else the window.
QWidget *keyTarget(QWidget *window)
{
    // If the focus is in another window, or nowhere, the key goes to the window itself.
    QWidget *focused = QApplication::focusWidget();
    return focused && focused->window() == window ? focused : window;
}

// Opens a window of the queries from the started main window of the fixture.
using WindowOpener = std::function<QWidget *(Fixture &)>;

// Keeps the two raw pointers, which works here because every caller passes string literals. If no
// window with that name appears, the opener returns null and the test fails on its first check.
WindowOpener fromQueryMenu(const char *item, const char *window)
{
    return [item, window](Fixture &f) -> QWidget * {
        f.action(item)->trigger();
        return f.window->findChild<QWidget *>(QLatin1String(window));
    };
}

} // namespace

// Lets QTest::addColumn and QFETCH store the opener in the data table.
Q_DECLARE_METATYPE(WindowOpener)

class TestFormInicio : public QObject {
    Q_OBJECT
private slots:
    void startupCaptions_data()
    {
        QTest::addColumn<QString>("storedLanguage");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<bool>("ptMark");
        QTest::addColumn<bool>("enMark");
        QTest::addColumn<QStringList>("captions");
        // mnuconfiguracao, mnu_contadores, mnu_comunicaos, mnu_help, mnu_opcoes_consulta,
        // mun_cliente, mnu_actualizacao, mnu_a_actualizar, Command_actulizacao, Command_consulta
        QTest::newRow("PT") << QStringLiteral("PT") << 0 << true << false
                            << QStringList{
                                   "Configuração",     "Contadores",  "Comunicação",      "Idioma",
                                   "Consulta",         "Por cliente", "Por actualização", "Visitas Prioritárias",
                                   "Transferir Dados", "Consultas"};
        // Same captions for the query button in both languages: "Queries" appears in both menu and
        // button positions for English.
        QTest::newRow("EN") << QStringLiteral("EN") << 1 << false << true
                            << QStringList{"Configuration", "Pool Timers", "Communication", "Language",
                                           "Queries",       "By client",   "By update",     "Priority Readings",
                                           "Data Transfer", "Queries"};
        // Neither "PT" nor "EN": the design captions stay.
        QTest::newRow("pt in small letters")
            << QStringLiteral("pt") << 0 << true << false
            << QStringList{"Configuração",       "Contadores",  "Comunicações",     "Idioma",
                           "Opções de consulta", "Por Cliente", "Por Actualização", "Visitas Prioritárias",
                           "Transferir Dados",   "Consultas"};
    }

    // The "pt" row tells a rewritten caption from a design one: for example, Portuguese mode shows
    // "Comunicação" while the design caption is "Comunicações". In both cases idioma is 0 and the
    // PT mark is set.
    void startupCaptions()
    {
        QFETCH(QString, storedLanguage);
        QFETCH(int, idioma);
        QFETCH(bool, ptMark);
        QFETCH(bool, enMark);
        QFETCH(QStringList, captions);
        Fixture f(1, storedLanguage);
        f.terminalAnswers();
        Form_inicio &w = f.start();
        QCOMPARE(f.context->state.idioma, idioma);
        QCOMPARE(f.action("mnu_PT")->isChecked(), ptMark);
        QCOMPARE(f.action("mnu_EN")->isChecked(), enMark);
        const QStringList shown{f.menuTitle("mnuconfiguracao"),     f.item("mnu_contadores"),
                                f.menuTitle("mnu_comunicaos"),      f.menuTitle("mnu_help"),
                                f.menuTitle("mnu_opcoes_consulta"), f.item("mun_cliente"),
                                f.item("mnu_actualizacao"),         f.item("mnu_a_actualizar"),
                                f.button("Command_actulizacao"),    f.button("Command_consulta")};
        QCOMPARE(shown, captions);
        // The window title and the port captions are the same in every language.
        QCOMPARE(w.windowTitle(), QStringLiteral("Brisvana Remote"));
        QCOMPARE(f.item("mnu_comm1"), QStringLiteral("Com 1"));
        QVERIFY(f.startupRanThrough());
        // The terminal answers, so a clean start-up raises no message box.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Every title of the menu bar, and every item of its menus and of the
    // query menu, has one mnemonic, its own in its menu, in every language.
    void everyMenuAndItemHasItsOwnMnemonic_data()
    {
        QTest::addColumn<QString>("storedLanguage");
        QTest::newRow("Portuguese") << QStringLiteral("PT");
        QTest::newRow("English") << QStringLiteral("EN");
        QTest::newRow("design captions") << QStringLiteral("pt");
    }

    void everyMenuAndItemHasItsOwnMnemonic()
    {
        QFETCH(QString, storedLanguage);
        Fixture f(1, storedLanguage);
        f.start();
        QMenu *queries = f.menu("mnu_opcoes_consulta");
        const QList<QAction *> titles = f.window->menuBar()->actions();
        // The lists are the bar titles, the query menu's title alone, and the query menu's items.
        // The loop below then adds the items of each bar menu. In the one-item list only the
        // single-mnemonic rule applies to that title.
        QList<QList<QAction *>> menus{titles, {queries->menuAction()}, queries->actions()};
        for (const QAction *title : titles)
            menus << title->menu()->actions();
        // Three fixed lists plus one list per bar title gives 6, so this also checks that the menu
        // bar has exactly three titles.
        QCOMPARE(menus.size(), 6);
        for (const QList<QAction *> &menu : std::as_const(menus)) {
            // Holds the mnemonic letters already used in this list, so a second entry with the
            // same letter fails and names both.
            QString taken;
            for (const QAction *entry : menu) {
                if (entry->isSeparator())
                    continue;
                const QString letters = mnemonicLetters(entry->text());
                // Exactly one mnemonic per caption, and it must be a letter or digit, not a
                // symbol.
                QVERIFY2(letters.size() == 1 && letters[0].isLetterOrNumber(), qPrintable(entry->text()));
                QVERIFY2(!taken.contains(letters), qPrintable(entry->text() + QStringLiteral(" after ") + taken));
                taken += letters;
            }
        }
    }

    // F10 opens the first menu of the bar, from where the arrows reach the others.
    void f10OpensTheMenuBar()
    {
        Fixture f;
        f.terminalAnswers();
        Form_inicio &w = f.start();
        // The window is shown and made active because the key events are delivered to the active
        // window's focused control.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(keyTarget(&w), Qt::Key_F10);
        QMenu *first = f.menu("mnuconfiguracao");
        QVERIFY(first->isVisible());
        // F10 must both show the first menu and make its title the bar's active action.
        QCOMPARE(w.menuBar()->activeAction(), first->menuAction());
        // Right arrow must move from the first menu to "mnu_comunicaos" and close the first one.
        QTest::keyClick(first, Qt::Key_Right);
        QVERIFY(f.menu("mnu_comunicaos")->isVisible());
        QVERIFY(!first->isVisible());
        QTest::keyClick(f.menu("mnu_comunicaos"), Qt::Key_Escape);
        QVERIFY(!f.menu("mnu_comunicaos")->isVisible());
    }

    void escapeDoesWhatVoltarDoes_data()
    {
        QTest::addColumn<WindowOpener>("open");
        QTest::addColumn<bool>("hasVoltar");
        QTest::newRow("client") << fromQueryMenu("mun_cliente", "Form_consulta") << true;
        QTest::newRow("revenue") << fromQueryMenu("mnu_datas", "Form_consulta2") << true;
        QTest::newRow("update") << fromQueryMenu("mnu_actualizacao", "Form_consulta1") << true;
        QTest::newRow("priority visits") << fromQueryMenu("mnu_a_actualizar", "Form_maq_a_actualizar") << true;
        QTest::newRow("settlement") << fromQueryMenu("mnu_acerto", "Form_acerto") << true;
        QTest::newRow("trend") << fromQueryMenu("mnu_evolucao", "Form_evolucao") << true;
        QTest::newRow("alerts") << fromQueryMenu("mnu_alertas", "Form_alertas") << true;
        // The chart window is built directly from a one-series, one-point chart, since no menu
        // item opens it here.
        QTest::newRow("chart") << WindowOpener([](Fixture &f) -> QWidget * {
            ChartData data{QStringLiteral("Receita"), {QStringLiteral("2026-03")}, QStringLiteral("€"), {}};
            data.series.push_back(ChartSeries{ChartSeries::Kind::Bars, QStringLiteral("A000001"), {1250}, 0, false});
            auto *chart = new Form_grafico(*f.context, data, f.window.get());
            chart->show();
            return chart;
        }) << true;
        // Without a "Voltar": Escape does what their close box does.
        QTest::newRow("report history") << fromQueryMenu("mnu_relatorios", "Form_relatorios") << false;
        // The route window is also built directly; like the report history it has no "Voltar"
        // button.
        QTest::newRow("route") << WindowOpener([](Fixture &f) -> QWidget * {
            auto *route = new Form_percurso(*f.context, f.window.get());
            route->show();
            return route;
        }) << false;
    }

    // The window is opened twice and left once with "Voltar" (or its close
    // box), once with Escape: both leave the same way. The main window is
    // hidden first, to see whether leaving brings it back.
    void escapeDoesWhatVoltarDoes()
    {
        QFETCH(WindowOpener, open);
        QFETCH(bool, hasVoltar);
        Fixture f;
        f.terminalAnswers();
        Form_inicio &main = f.start();
        main.show();
        QList<bool> mainWindowBack;
        // The first pass leaves with Voltar or the close box and the second with Escape. A new
        // window is opened each time because leaving is expected to delete it.
        for (const bool byEscape : {false, true}) {
            // A QPointer becomes null once its widget is deleted, which is what the later check
            // relies on.
            QPointer<QWidget> w = open(f);
            QVERIFY(w && w->isVisible());
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            // The main window is hidden only after the child is active, so whether it is visible
            // afterwards shows what leaving did to it.
            main.hide();
            auto *voltar = w->findChild<QPushButton *>(QStringLiteral("Command_anterior"));
            QCOMPARE(voltar != nullptr, hasVoltar);
            // The spy exists only when there is a Voltar button. On the Escape pass it proves that
            // Escape goes through that button's clicked signal rather than another path.
            std::optional<QSignalSpy> pressed;
            if (voltar)
                pressed.emplace(voltar, &QAbstractButton::clicked);

            if (byEscape)
                QTest::keyClick(keyTarget(w), Qt::Key_Escape);
            else if (voltar)
                QTest::mouseClick(voltar, Qt::LeftButton);
            else
                w->close();
            if (pressed)
                QCOMPARE(pressed->count(), 1);
            QVERIFY(!w->isVisible());
            // Runs any pending deleteLater now, so a window that schedules its own deletion on
            // leaving is gone before the null check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(w.isNull());
            mainWindowBack << main.isVisible();
        }
        // Only agreement between the two passes is checked. Whichever visibility Voltar leaves the
        // main window in, Escape must leave the same.
        QCOMPARE(mainWindowBack[1], mainWindowBack[0]);
    }

    void startupPortMarks_data()
    {
        QTest::addColumn<int>("porta");
        QTest::addColumn<QList<bool>>("marks");
        QTest::newRow("1") << 1 << QList<bool>{true, false, false, false};
        QTest::newRow("4") << 4 << QList<bool>{false, false, false, true};
        // Port 5 has no menu item, so no mark is set, yet the port object is still given 5.
        QTest::newRow("5") << 5 << QList<bool>{false, false, false, false};
    }

    void startupPortMarks()
    {
        QFETCH(int, porta);
        QFETCH(QList<bool>, marks);
        Fixture f(porta);
        f.start();
        QCOMPARE(f.portMarks(), marks);
        QCOMPARE(f.port.commPort(), porta);
    }

    void presenceCheck_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("asked");
        QTest::newRow("answer at once") << true << 1;
        // With no reply, "&" is sent 11 times before start-up gives up; a prompt reply stops it
        // after the first.
        QTest::newRow("no answer") << false << 11;
    }

    void presenceCheck()
    {
        QFETCH(bool, answers);
        QFETCH(int, asked);
        Fixture f;
        if (answers)
            f.terminalAnswers();
        f.start();
        QCOMPARE(f.sentCount("&"), asked);
        // The size equals the "&" count, so the presence check writes nothing else during
        // start-up.
        QCOMPARE(f.port.sent.size(), asked);
        QCOMPARE(f.port.threshold, 1);
        QCOMPARE(f.context->state.link.terminal_presente, answers);
        // The port is closed again after the check, whether or not the terminal answered.
        QVERIFY(!f.port.isOpen());
        // A silent terminal is not reported at start-up.
        QVERIFY(f.messages.messages.isEmpty());
        QVERIFY(f.startupRanThrough());
    }

    void startupPortFailure_data()
    {
        QTest::addColumn<int>("porta");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        QTest::newRow("missing port, Portuguese")
            << 2 << QStringLiteral("PT") << QStringLiteral("Erro")
            << QStringLiteral("A porta 2 não existe ou está a ser utilizada! Selecione outra porta.")
            << QStringLiteral("O dispositivo COM2 não existe.");
        QTest::newRow("missing port, English")
            << 2 << QStringLiteral("EN") << QStringLiteral("Error")
            << QStringLiteral("COM 2 doesn't exist or its been used! Select another COM.")
            << QStringLiteral("The device COM2 does not exist.");
        // Refused before the language is read: Portuguese.
        QTest::newRow("port number refused")
            << 0 << QStringLiteral("EN") << QStringLiteral("Erro")
            << QStringLiteral("A porta 0 não existe ou está a ser utilizada! Selecione outra porta.")
            << QStringLiteral("Não há porta 0");
    }

    void startupPortFailure()
    {
        QFETCH(int, porta);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, details);
        Fixture f(porta, language);
        // Only port 2 is missing here; the port-0 row fails on the number itself.
        f.port.missingPorts = {2};
        f.start();
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].title, title);
        QCOMPARE(f.messages.messages[0].text, text);
        // The box's details say which device and why.
        QVERIFY2(f.messages.messages[0].details.startsWith(details), qPrintable(f.messages.messages[0].details));
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
        // A port failure stops start-up before the presence check, so nothing was written and no
        // terminal is recorded.
        QVERIFY(!f.startupRanThrough());
        QVERIFY(!f.context->state.link.terminal_presente);
        QVERIFY(f.port.sent.isEmpty());
    }

    void missingDatabaseIsReportedAsSuch_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("says");
        // Every file is checked at start-up, not only the settings: a missing
        // file is told before the first transfer needs it.
        QTest::newRow("Definições.mdb") << QStringLiteral("Definições.mdb") << QStringLiteral("PT")
                                        << QStringLiteral("não existe");
        QTest::newRow("Dados.mdb") << QStringLiteral("Dados.mdb") << QStringLiteral("PT")
                                   << QStringLiteral("não existe");
        QTest::newRow("Reports.mdb, in English")
            << QStringLiteral("Reports.mdb") << QStringLiteral("EN") << QStringLiteral("was not found");
    }

    void missingDatabaseIsReportedAsSuch()
    {
        QFETCH(QString, file);
        QFETCH(QString, idioma);
        QFETCH(QString, says);
        // In server mode the working folder's database files are schemas on the server, so one
        // cannot be removed to simulate a missing file.
        if (testsOnServer())
            QSKIP("the files of a server folder are schemas, not files that go missing one by one");
        Fixture f(1, idioma);
        const QString path = f.folder.file(file);
        // Removes one database file before start-up, so the check finds it missing.
        QVERIFY(QFile::remove(path));
        Form_inicio &w = f.start();
        QCOMPARE(f.messages.messages.size(), 1);
        const QString text = f.messages.messages[0].text;
        QVERIFY2(text.contains(file), qPrintable(text));
        QVERIFY2(text.contains(says), qPrintable(text));
        // The message names the folder in native separators, so the user sees the path as the
        // platform writes it.
        QVERIFY2(text.contains(QDir::toNativeSeparators(f.folder.path())), qPrintable(text));
        // The message must be about the file, not the port message that a later step would give.
        QVERIFY(!text.contains(QStringLiteral("porta")));
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
        QVERIFY(!f.startupRanThrough());
        // Start-up reports the missing file without creating it again.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(f.port.sent.isEmpty());
        // The window is there all the same.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

    void unreachableServerIsReportedAsSuch()
    {
        if (!testsOnServer())
            QSKIP("a folder of files names no server");
        Fixture f;
        // The server answers, but the database the folder names is not there.
        ServerConfig config = *serverConfigOf(f.folder.path());
        config.dbname = QStringLiteral("nenhuma_base");
        writeServerConfig(f.folder.path(), config);
        f.start();
        QCOMPARE(f.messages.messages.size(), 1);
        const QString text = f.messages.messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Não é possível ligar ao servidor")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(f.folder.path())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("nenhuma_base")), qPrintable(text));
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
        QVERIFY(!f.startupRanThrough());
        QVERIFY(f.port.sent.isEmpty());
    }

    // Switching language changes the state, the marks and the captions at once, but the stored
    // idioma stays "PT" after both switches.
    void languageSwitchIsNeverStored()
    {
        Fixture f;
        f.start();
        f.action("mnu_EN")->trigger();
        QCOMPARE(f.context->state.idioma, 1);
        QVERIFY(f.action("mnu_EN")->isChecked());
        QVERIFY(!f.action("mnu_PT")->isChecked());
        QCOMPARE(f.menuTitle("mnu_comunicaos"), QStringLiteral("Communication"));
        QCOMPARE(f.button("Command_consulta"), QStringLiteral("Queries"));
        QCOMPARE(f.stored().idioma, QStringLiteral("PT"));

        f.action("mnu_PT")->trigger();
        QCOMPARE(f.context->state.idioma, 0);
        QVERIFY(f.action("mnu_PT")->isChecked());
        QVERIFY(!f.action("mnu_EN")->isChecked());
        QCOMPARE(f.menuTitle("mnuconfiguracao"), QStringLiteral("Configuração"));
        QCOMPARE(f.stored().idioma, QStringLiteral("PT"));
    }

    // Each port failure is worded in the language chosen just before it. English and then
    // Portuguese give one English and one Portuguese box, with their own titles, in that order.
    void messagesSpeakTheLanguageChosenFromTheMenu()
    {
        Fixture f;
        f.port.missingPorts = {2};
        f.start();
        f.action("mnu_EN")->trigger();
        f.action("mnu_comm2")->trigger();
        f.action("mnu_PT")->trigger();
        f.action("mnu_comm2")->trigger();
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("COM 2 doesn't exist or its been used! Select another COM."),
                              QStringLiteral("A porta 2 não existe ou está a ser utilizada! Selecione outra porta.")}));
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(f.messages.messages[1].title, QStringLiteral("Erro"));
    }

    // Choosing port 3 stores it, marks only that item and makes exactly one more open attempt. The
    // port is left closed afterwards.
    void portSelection()
    {
        Fixture f;
        f.terminalAnswers();
        f.start();
        const int opensBefore = f.port.opens;
        f.action("mnu_comm3")->trigger();
        QCOMPARE(f.portMarks(), (QList<bool>{false, false, true, false}));
        QCOMPARE(f.stored().porta, 3);
        QCOMPARE(f.port.commPort(), 3);
        QCOMPARE(f.port.opens, opensBefore + 1);
        QVERIFY(!f.port.isOpen());
        QVERIFY(f.messages.messages.isEmpty());
        // The selection does not ask the terminal again.
        QCOMPARE(f.sentCount("&"), 1);
        QVERIFY(f.context->state.link.terminal_presente);
    }

    // The second folder copies only the server config, so both folders reach the same database.
    // Each folder still reads and writes its own port: 3 and 2, then 3 and 4.
    void eachWorkstationOfAServerKeepsItsOwnPort()
    {
        if (!testsOnServer())
            QSKIP("a working folder of files is one workstation");
        Fixture f(2);
        f.terminalAnswers();
        f.start();
        // A second workstation: another working folder on the same database.
        QTemporaryDir other;
        QVERIFY(QFile::copy(serverConfigPath(f.folder.path()), serverConfigPath(other.path())));
        const auto portOf = [](const QString &folder) {
            Database definicoes(DatabaseFile::Definicoes, folder);
            return readCommunicationSettings(definicoes).porta;
        };
        QCOMPARE(portOf(other.path()), 2);

        f.action("mnu_comm3")->trigger();
        QCOMPARE(f.stored().porta, 3);
        QCOMPARE(portOf(other.path()), 2);
        {
            Database definicoes(DatabaseFile::Definicoes, other.path());
            storePort(definicoes, 4);
        }
        QCOMPARE(f.stored().porta, 3);
        QCOMPARE(portOf(other.path()), 4);
    }

    void failedPortSelectionKeepsTheStoredPort_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Portuguese") << QStringLiteral("PT")
                                    << QStringLiteral("A porta 2 não existe ou está a ser utilizada! "
                                                      "Selecione outra porta.");
        QTest::newRow("English") << QStringLiteral("EN")
                                 << QStringLiteral("COM 2 doesn't exist or its been used! Select another COM.");
    }

    // On failure the mark and the stored port stay on 1, while the port object keeps 2. The error
    // box is worded in the stored language.
    void failedPortSelectionKeepsTheStoredPort()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        Fixture f(1, language);
        f.port.missingPorts = {2};
        f.start();
        f.action("mnu_comm2")->trigger();
        QCOMPARE(f.portMarks(), (QList<bool>{true, false, false, false}));
        QCOMPARE(f.stored().porta, 1);
        // The port object stays on the chosen number; the next transfer tries it.
        QCOMPARE(f.port.commPort(), 2);
        QCOMPARE(f.messages.texts(), QStringList{text});
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
    }

    void closingSaysGoodbyeOnce()
    {
        Fixture f;
        f.terminalAnswers();
        Form_inicio &w = f.start();
        QSignalSpy ended(&w, &Form_inicio::programEnded);
        w.show();
        // close() returns true only when the close is accepted. The goodbye "RRRR" is then the
        // last write, the port is closed, and programEnded is emitted once.
        QVERIFY(w.close());
        QCOMPARE(f.sentCount("RRRR"), 1);
        QCOMPARE(f.port.sent.last(), QByteArray("RRRR"));
        QVERIFY(!f.port.isOpen());
        QCOMPARE(ended.count(), 1);
        // A second show and close sends no further goodbye.
        w.show();
        w.close();
        QCOMPARE(f.sentCount("RRRR"), 1);
    }

    void goodbyeWithoutAPortSendsNothing()
    {
        Fixture f;
        f.start();
        // Clearing the recorded writes first means only what closing writes is counted. Port 1 is
        // made missing only now, after a successful start-up.
        f.port.sent.clear();
        f.port.missingPorts = {1};
        f.window->close();
        // When the port cannot be opened for the goodbye, closing writes nothing and shows no
        // message box.
        QVERIFY(f.port.sent.isEmpty());
        QVERIFY(f.messages.messages.isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs each private slot once per
// data row. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFormInicio)
#include "tst_form_inicio.moc"
