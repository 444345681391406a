// The administrator password: its hash at rest, the login to the queries and
// the password window, driven through the main window with keys and clicks.

#include "context/app_context.h"
#include "shell/form_inicio.h"
#include "shell/form_login.h"
#include "shell/form_palavra_passe.h"
#include "store/database.h"
#include "store/password.h"
#include "store/settings.h"
#include "support/fake_serial_port.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The tests treat any stored value that begins with this prefix as a hash, and any other value as
// a plain-text password; the row "broken hash is no plain password" shows that a malformed value
// carrying the prefix matches nothing, not even itself.
const QLatin1String kHashPrefix("$argon2id$");

// One run of the program over a temporary folder, a fake serial port and a recorder of every
// message shown. The window and context sit behind unique_ptr so that start() can replace them
// while the folder, port and recorder stay for the whole test.
struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    // Members are destroyed in reverse order, so the window, declared after the context, goes
    // before the context it was built on; port and messages, declared earlier, outlive both.
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Form_inicio> window;

    explicit Fixture(int idioma = 0)
    {
        // Only output of exactly "&" gets an answer, "S". The answer is queued with a zero timer,
        // so it arrives on the next turn of the event loop and not inside the write call. Any
        // other output gets no reply.
        port.onOutput = [this](const QByteArray &sent) {
            if (sent == "&")
                QTimer::singleShot(0, &port, [this] { port.deliver("S"); });
        };
        start(idioma);
    }

    // A run of the program on the fixture's folder; a new run ends the last.
    void start(int idioma = 0)
    {
        // The old window goes first because it holds a reference to the old context. Without this,
        // the context would be replaced under a live window.
        window.reset();
        // The recorder is the fixture's own, so messages from every run pile up in one list;
        // plainPasswordReplacedByItsHash counts on this when it compares the count across a
        // restart.
        context = std::make_unique<AppContext>(messages, folder.path());
        window = std::make_unique<Form_inicio>(*context, port);
        window->load();
        context->setLanguage(idioma);
        window->show();
        // A failing QVERIFY in a helper only returns from start; QtTest has already recorded the
        // failure, but the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Closed windows delete themselves once control is back in the event loop.
    template <typename Window>
    Window *open()
    {
        // A closed window is still a child until its deferred delete runs, so the posted deletes
        // are flushed first. Without this, findChild would return a closed window. The result is
        // null when no window of that type is left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<Window *>();
    }

    // Looks up a control by object name and aborts the whole run with qFatal when it is missing,
    // rather than handing a null pointer to the next call.
    template <typename Child>
    Child *child(QWidget *parent, const char *name)
    {
        auto *c = parent->findChild<Child *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    QMenu *queryMenu() { return child<QMenu>(window.get(), "mnu_opcoes_consulta"); }

    // Logged in with the password of a new folder, the menu it brought closed.
    void startSession()
    {
        // An empty password succeeds on a new folder, as the "empty on a fresh installation" row
        // of login shows.
        logIn(QString());
        queryMenu()->hide();
    }

    // "Consultas", given the focus as Tab would.
    QToolButton *focusedConsultas()
    {
        auto *button = child<QToolButton>(window.get(), "Command_consulta");
        // Tab focus, so that the Space and Enter rows press the button through the keyboard.
        button->setFocus(Qt::TabFocusReason);
        return button;
    }

    void pressConsultas() { QTest::mouseClick(child<QToolButton>(window.get(), "Command_consulta"), Qt::LeftButton); }

    // "Consultas", then TYPED and Enter in the login window.
    form_login *logIn(const QString &typed)
    {
        // The click either opens the login window or brings an open one forward; open() then finds
        // it. On a new folder with a session already started, the click shows the menu instead,
        // and this helper would hit the qFatal below.
        pressConsultas();
        form_login *login = open<form_login>();
        if (!login)
            qFatal("no login window");
        auto *box = child<QLineEdit>(login, "txtPassword");
        QTest::keyClicks(box, typed);
        // Enter submits through the default OK button. After a successful login the returned
        // window may already be deleted, so callers keep it in a QPointer.
        QTest::keyClick(box, Qt::Key_Return);
        return login;
    }

    // The password window from the menu, its three boxes filled, then OK.
    void changePassword(const QString &old, const QString &typedNew, const QString &confirmation)
    {
        // Triggers the menu action directly, without opening the menu, so no session is needed to
        // reach the password window.
        child<QAction>(window.get(), "mnu_pwd")->trigger();
        auto *w = open<Form_palavra_passe>();
        if (!w)
            qFatal("no password window");
        QTest::keyClicks(child<QLineEdit>(w, "Text_old_pwd"), old);
        QTest::keyClicks(child<QLineEdit>(w, "Text_new_pwd"), typedNew);
        QTest::keyClicks(child<QLineEdit>(w, "Text_new1_pwd"), confirmation);
        QTest::mouseClick(child<QPushButton>(w, "Command_ok"), Qt::LeftButton);
    }

    QString storedPwd()
    {
        // Opens the settings file afresh on each call, so the result is what is on disk now, not
        // what the running context holds.
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        return readCommunicationSettings(definicoes).pwd;
    }

    void storePwd(const QString &pwd)
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // Writes the given string as it is: storePwd("segredo") leaves the plain text, as
        // plainPasswordReplacedByItsHash reads back. Callers hash it first when they want a hash.
        storePasswordHash(definicoes, pwd);
    }
};

// Asks a started run for its query menu, one way or another.
using QueryMenuRequest = std::function<void(Fixture &)>;

bool hasMinMaxButtons(const QWidget *w)
{
    // True when either hint is set, so a window passes only with neither button.
    return w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

} // namespace

// Lets a std::function stand in a QTest data column; the row lambdas in
// queryMenuDropsDownUnderConsultas_data rely on it.
Q_DECLARE_METATYPE(QueryMenuRequest)

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // The rows show the matching rule. hashPassword stores the lower-case form, and the typed text
    // is lowered before it is compared: "SEGREDO" hashed still matches "segredo".
    void passwordMatching_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hashed"); // STORED goes through hashPassword first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("capitals typed") << "segredo" << true << "SeGREDO" << true;
        QTest::newRow("hashed in lower case") << "SEGREDO" << true << "segredo" << true;
        QTest::newRow("accented capitals") << "óculos-çé" << true << "ÓCULOS-ÇÉ" << true;
        QTest::newRow("wrong") << "segredo" << true << "segred" << false;
        // An empty password is a real one: its hash matches only the empty text, and a single
        // space fails.
        QTest::newRow("empty") << "" << true << "" << true;
        QTest::newRow("empty is not any") << "" << true << " " << false;
        QTest::newRow("plain, capitals typed") << "abc" << false << "ABC" << true;
        // Since the typed text is lowered before comparing, nothing typed can equal a plain value
        // with a capital, not even the same text.
        QTest::newRow("plain with capitals never matches") << "Abc" << false << "Abc" << false;
        QTest::newRow("plain empty") << "" << false << "" << true;
        QTest::newRow("plain wrong") << "abc" << false << "abcd" << false;
        QTest::newRow("broken hash is no plain password")
            << "$argon2id$v=19$broken" << false << "$argon2id$v=19$broken" << false;
    }

    void passwordMatching()
    {
        QFETCH(QString, stored);
        QFETCH(bool, hashed);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        if (hashed) {
            const QString plain = stored;
            stored = hashPassword(plain);
            QVERIFY2(stored.startsWith(kHashPrefix), qPrintable(stored));
            // An empty plain text is contained in every string, so the check that the hash does
            // not contain the password is skipped for it.
            QVERIFY(plain.isEmpty() || !stored.contains(plain.toLower()));
        }
        QCOMPARE(passwordMatches(typed, stored), matches);
    }

    void hashesAreSalted()
    {
        // Two hashes of the same text differ, so each hash carries its own random salt.
        QVERIFY(hashPassword(QStringLiteral("segredo")) != hashPassword(QStringLiteral("segredo")));
    }

    void loginWindow_data()
    {
        QTest::addColumn<int>("idioma");
        // Row 0 sets language 0 (Portuguese), row 1 sets language 1 (English).
        QTest::addColumn<QStringList>("captions"); // window, lblLabels_0, lblLabels_1, txtUserName, cmdOK, cmdCancel
        QTest::newRow("Portuguese") << 0 << QStringList{"Consulta de dados", "Nome", "Password",
                                                        "Administrador",     "OK",   "Cancelar"};
        QTest::newRow("English") << 1
                                 << QStringList{"Data queries", "Name", "Password", "Administrator", "OK", "Cancel"};
    }

    void loginWindow()
    {
        QFETCH(int, idioma);
        QFETCH(QStringList, captions);
        Fixture f(idioma);
        f.pressConsultas();
        form_login *w = f.open<form_login>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *name = f.child<QLineEdit>(w, "txtUserName");
        auto *password = f.child<QLineEdit>(w, "txtPassword");
        auto *nameLabel = f.child<QLabel>(w, "lblLabels_0");
        auto *passwordLabel = f.child<QLabel>(w, "lblLabels_1");
        auto *ok = f.child<QPushButton>(w, "cmdOK");
        auto *cancel = f.child<QPushButton>(w, "cmdCancel");
        QCOMPARE((QStringList{w->windowTitle(), nameLabel->text(), passwordLabel->text(), name->text(), ok->text(),
                              cancel->text()}),
                 captions);
        QCOMPARE(nameLabel->buddy(), name);
        QCOMPARE(passwordLabel->buddy(), password);
        // The name box is disabled and only shows the fixed user named in the captions.
        QVERIFY(!name->isEnabled());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(password->text().isEmpty());
        // Four characters, the space included, must show as four asterisks. The box is then
        // cleared so that nothing typed is left behind.
        QTest::keyClicks(password, QStringLiteral("Se 1"));
        QCOMPARE(password->displayText(), QStringLiteral("****"));
        password->clear();
        QVERIFY(ok->isDefault());
        QVERIFY(!w->isModal());
        QVERIFY(!hasMinMaxButtons(w));
        QVERIFY(w->minimumSize() == w->maximumSize());
        // The window is centred over the main window, allowing two pixels in all for rounding.
        QVERIFY((w->geometry().center() - f.window->geometry().center()).manhattanLength() <= 2);
        // Pressing "Consultas" again brings the same window forward.
        f.pressConsultas();
        // A second press must not open a second login window.
        QCOMPARE(f.window->findChildren<form_login *>().size(), 1);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void login_data()
    {
        QTest::addColumn<int>("idioma");
        // A null QString means nothing is stored and the new folder's own hash is checked. An
        // empty string would store an empty password instead, so isNull, not isEmpty, tells the
        // two apart.
        QTest::addColumn<QString>("stored"); // null: the fresh installation's password
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title"); // empty: the login succeeds
        QTest::addColumn<QString>("text");
        QTest::newRow("capitals against a lower-case password")
            << 0 << "segredo" << true << "SeGREDO" << QString() << QString();
        QTest::newRow("empty on a fresh installation") << 0 << QString() << false << "" << QString() << QString();
        QTest::newRow("plain lower-case password") << 0 << "abc" << false << "ABC" << QString() << QString();
        QTest::newRow("plain password with capitals") << 0 << "Abc" << false << "Abc"
                                                      << "Erro"
                                                      << "Palavra passe errada!";
        QTest::newRow("wrong, Portuguese") << 0 << QString() << false << "x"
                                           << "Erro"
                                           << "Palavra passe errada!";
        QTest::newRow("wrong, English") << 1 << "segredo" << true << "segred"
                                        << "Error"
                                        << "Wrong password!";
    }

    void login()
    {
        QFETCH(int, idioma);
        QFETCH(QString, stored);
        QFETCH(bool, hashed);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Fixture f(idioma);
        if (stored.isNull())
            QVERIFY(f.storedPwd().startsWith(kHashPrefix));
        else
            f.storePwd(hashed ? hashPassword(stored) : stored);

        // On success the login window deletes itself, so it is held in a QPointer that turns null.
        QPointer<form_login> login = f.logIn(typed);
        if (title.isEmpty()) {
            QVERIFY(f.messages.messages.isEmpty());
            // open() flushes the deferred delete, so login can only read as null afterwards; the
            // order of these two checks matters.
            QVERIFY(f.open<form_login>() == nullptr);
            QVERIFY(login.isNull());
            QVERIFY(f.queryMenu()->isVisible());
            QVERIFY(f.context->state.sessao_iniciada);
            f.queryMenu()->hide();
        } else {
            // A failed login shows exactly one message, with no icon and only an OK button.
            QCOMPARE(f.messages.messages.size(), 1);
            const Message &m = f.messages.messages[0];
            QCOMPARE(m.title, title);
            QCOMPARE(m.text, text);
            QCOMPARE(m.icon, MessageIcon::None);
            QCOMPARE(m.buttons, MessageButtons::Ok);
            // The same window stays open with what was typed still in it, ready for another try.
            QVERIFY(f.open<form_login>() == login);
            QVERIFY(login->isVisible());
            QCOMPARE(f.child<QLineEdit>(login, "txtPassword")->text(), typed);
            QVERIFY(!f.queryMenu()->isVisible());
            QVERIFY(!f.context->state.sessao_iniciada);
        }
    }

    void cancelLogin_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("cmdCancel") << false;
    }

    void cancelLogin()
    {
        QFETCH(bool, byEsc);
        Fixture f;
        f.pressConsultas();
        QPointer<form_login> login = f.window->findChild<form_login *>();
        auto *box = f.child<QLineEdit>(login, "txtPassword");
        QTest::keyClicks(box, QStringLiteral("meio"));
        if (byEsc)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(f.child<QPushButton>(login, "cmdCancel"), Qt::LeftButton);
        // Closed, and the typed password is gone with it.
        QVERIFY(login && !login->isVisible());
        // The box is read after the close but before the deferred delete runs; once open() flushes
        // the delete, this pointer is gone.
        QVERIFY(box->text().isEmpty());
        QVERIFY(f.open<form_login>() == nullptr);
        QVERIFY(login.isNull());
        // Cancelling neither starts a session nor shows any message.
        QVERIFY(!f.context->state.sessao_iniciada);
        QVERIFY(!f.queryMenu()->isVisible());
        QVERIFY(f.messages.messages.isEmpty());
    }

    // The query menu drops down under "Consultas", however it was asked for:
    // never at the pointer, which rests elsewhere.
    void queryMenuDropsDownUnderConsultas_data()
    {
        // Each row is a way of asking for the menu: a login by Enter, or, in a session already
        // started, Space, Enter or a click on Consultas.
        QTest::addColumn<QueryMenuRequest>("request");
        // Starts with no session, so the menu comes from the login itself.
        QTest::newRow("Enter in the login") << QueryMenuRequest([](Fixture &f) { f.logIn(QString()); });
        QTest::newRow("Space on Consultas") << QueryMenuRequest([](Fixture &f) {
            f.startSession();
            QTest::keyClick(f.focusedConsultas(), Qt::Key_Space);
        });
        QTest::newRow("Enter on Consultas") << QueryMenuRequest([](Fixture &f) {
            f.startSession();
            QTest::keyClick(f.focusedConsultas(), Qt::Key_Return);
        });
        QTest::newRow("a click on Consultas") << QueryMenuRequest([](Fixture &f) {
            f.startSession();
            f.pressConsultas();
        });
    }

    void queryMenuDropsDownUnderConsultas()
    {
        QFETCH(QueryMenuRequest, request);
        Fixture f;
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto *other = f.child<QToolButton>(f.window.get(), "Command_actulizacao");
        // The pointer is placed over another button first, so a menu that popped up at the pointer
        // would land somewhere other than under Consultas.
        QCursor::setPos(other->mapToGlobal(other->rect().center()));
        request(f);
        QVERIFY(f.context->state.sessao_iniciada);
        QVERIFY(f.queryMenu()->isVisible());
        auto *consultas = f.child<QToolButton>(f.window.get(), "Command_consulta");
        // The menu's top-left corner must be Consultas' bottom-left corner in screen coordinates.
        QCOMPARE(f.queryMenu()->pos(), consultas->mapToGlobal(QPoint(0, consultas->height())));
    }

    void oneLoginPerRun()
    {
        Fixture f;
        f.logIn(QString());
        QVERIFY(f.context->state.sessao_iniciada);
        f.queryMenu()->hide();
        // A password change after the login does not end the session.
        f.changePassword(QString(), QStringLiteral("nova"), QStringLiteral("nova"));
        QCOMPARE(f.messages.texts(), QStringList{"Password correctamente alterada!"});
        f.pressConsultas();
        // The menu comes straight up with no new login window, and no message is added to the one
        // from the change.
        QVERIFY(f.queryMenu()->isVisible());
        QVERIFY(f.open<form_login>() == nullptr);
        QVERIFY(f.context->state.sessao_iniciada);
        QCOMPARE(f.messages.messages.size(), 1);
    }

    void passwordWindow_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QStringList>("captions"); // window, Label1..Label3, Command_ok, Command_cancelar
        QTest::newRow("Portuguese")
            << 0 << QStringList{"Alterar Password", "Password antiga", "Password nova", "Confirmar nova password", "OK",
                                "Cancelar"};
        QTest::newRow("English") << 1 << QStringList{"Change Password",      "Old password", "New password",
                                                     "Confirm new password", "OK",           "Cancel"};
    }

    void passwordWindow()
    {
        QFETCH(int, idioma);
        QFETCH(QStringList, captions);
        Fixture f(idioma);
        // Taken before anything is typed, so that cancelling can be shown to leave the store as it
        // was.
        const QString before = f.storedPwd();
        f.child<QAction>(f.window.get(), "mnu_pwd")->trigger();
        QPointer<Form_palavra_passe> w = f.open<Form_palavra_passe>();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QStringList shown{w->windowTitle()};
        // Each label must be the buddy of its box, and every box hides what is typed.
        for (const auto &[label, box] : {std::pair{"Label1", "Text_old_pwd"}, std::pair{"Label2", "Text_new_pwd"},
                                         std::pair{"Label3", "Text_new1_pwd"}}) {
            auto *l = f.child<QLabel>(w, label);
            auto *b = f.child<QLineEdit>(w, box);
            shown << l->text();
            QCOMPARE(l->buddy(), b);
            QCOMPARE(b->echoMode(), QLineEdit::Password);
        }
        shown << f.child<QPushButton>(w, "Command_ok")->text() << f.child<QPushButton>(w, "Command_cancelar")->text();
        QCOMPARE(shown, captions);
        QVERIFY(!w->isModal());
        QVERIFY(!hasMinMaxButtons(w));
        QVERIFY((w->geometry().center() - f.window->geometry().center()).manhattanLength() <= 2);

        // Cancel changes nothing, and the typed passwords go with the window.
        const QStringList boxes{"Text_old_pwd", "Text_new_pwd", "Text_new1_pwd"};
        for (const QString &box : boxes) {
            // "nova" in every box must show as four asterisks.
            QTest::keyClicks(w->findChild<QLineEdit *>(box), QStringLiteral("nova"));
            QCOMPARE(w->findChild<QLineEdit *>(box)->displayText(), QStringLiteral("****"));
        }
        QTest::mouseClick(f.child<QPushButton>(w, "Command_cancelar"), Qt::LeftButton);
        // Hidden but not yet deleted, so the boxes can still be read; their text must already be
        // empty.
        QVERIFY(w && !w->isVisible());
        for (const QString &box : boxes)
            QVERIFY(w->findChild<QLineEdit *>(box)->text().isEmpty());
        QVERIFY(f.open<Form_palavra_passe>() == nullptr);
        // The window is gone only after open() has flushed the deferred delete.
        QVERIFY(w.isNull());
        QCOMPARE(f.storedPwd(), before);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void passwordChange_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typedNew");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The password window's wrong-password text is not the login's "Palavra passe errada!";
        // the two windows have different wordings.
        QTest::newRow("wrong old password") << 0 << "x"
                                            << "nova"
                                            << "nova"
                                            << "Erro"
                                            << "password errada!";
        QTest::newRow("wrong old password, English") << 1 << "x"
                                                     << "nova"
                                                     << "nova"
                                                     << "Error"
                                                     << "Wrong password!";
        QTest::newRow("confirmation differs") << 0 << ""
                                              << "nova"
                                              << "novo"
                                              << "Erro"
                                              << "Erro na confirmação da palavra passe!";
        QTest::newRow("confirmation differs, English") << 1 << ""
                                                       << "nova"
                                                       << "novo"
                                                       << "Error"
                                                       << "Error in password confirmation!";
        // The confirmation is compared without regard to case, so "NovaPass" and "novaPASS" count
        // as equal and the change succeeds.
        QTest::newRow("confirmation differs only in letter case") << 0 << ""
                                                                  << "NovaPass"
                                                                  << "novaPASS"
                                                                  << "Password"
                                                                  << "Password correctamente alterada!";
        QTest::newRow("changed, English") << 1 << ""
                                          << "nova"
                                          << "nova"
                                          << "Password"
                                          << "Password successfully changed!";
    }

    void passwordChange()
    {
        QFETCH(int, idioma);
        QFETCH(QString, old);
        QFETCH(QString, typedNew);
        QFETCH(QString, confirmation);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Fixture f(idioma);
        const QString before = f.storedPwd();
        f.changePassword(old, typedNew, confirmation);

        QCOMPARE(f.messages.messages.size(), 1);
        const Message &m = f.messages.messages[0];
        QCOMPARE(m.title, title);
        QCOMPARE(m.text, text);
        QCOMPARE(m.icon, MessageIcon::None);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        // The window closes after every outcome, success or failure.
        QVERIFY(f.open<Form_palavra_passe>() == nullptr);

        const QString after = f.storedPwd();
        // Only the success rows have the title "Password"; every other outcome must leave the
        // stored value unchanged.
        if (title != QLatin1String("Password")) {
            QCOMPARE(after, before);
            return;
        }
        // The lower-case form is kept, as a hash and never as the text itself.
        QVERIFY2(after.startsWith(kHashPrefix), qPrintable(after));
        // Compared without regard to case, since the form that is hashed is the lower-case one.
        QVERIFY(!after.contains(typedNew, Qt::CaseInsensitive));
        // The new password matches in lower case, and the old empty one no longer does.
        QVERIFY(passwordMatches(typedNew.toLower(), after));
        QVERIFY(!passwordMatches(old, after));
        // Changing the password from the menu does not start a session.
        QVERIFY(!f.context->state.sessao_iniciada);
    }

    void changedPasswordTakesEffectAtTheNextLogin()
    {
        Fixture f;
        // The confirmation differs only in case, so the change succeeds and "novapass" becomes the
        // password.
        f.changePassword(QString(), QStringLiteral("NovaPass"), QStringLiteral("novapass"));
        QPointer<form_login> login = f.logIn(QString());
        // The empty password of the new folder now fails.
        QCOMPARE(f.messages.texts(), (QStringList{"Password correctamente alterada!", "Palavra passe errada!"}));
        QVERIFY(!f.context->state.sessao_iniciada);
        auto *box = f.child<QLineEdit>(login, "txtPassword");
        // The box is empty after the failed empty try, so the click sends exactly "novapass".
        QTest::keyClicks(box, QStringLiteral("novapass"));
        QTest::mouseClick(f.child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
        // The successful login adds no message to the two already recorded.
        QCOMPARE(f.messages.messages.size(), 2);
        QVERIFY(f.context->state.sessao_iniciada);
        QVERIFY(f.queryMenu()->isVisible());
        QVERIFY(f.open<form_login>() == nullptr);
    }

    void plainPasswordReplacedByItsHash_data()
    {
        // When false, the old password is typed into the password window instead of the login.
        QTest::addColumn<bool>("atLogin"); // else the old password of the password window
        QTest::newRow("login") << true;
        QTest::newRow("password window") << false;
    }

    // A password kept in plain text is accepted once, by the lower-case form
    // of what is typed, and kept as its hash from then on.
    void plainPasswordReplacedByItsHash()
    {
        QFETCH(bool, atLogin);
        Fixture f;
        f.storePwd(QStringLiteral("segredo"));
        const auto typeOldPassword = [&](const QString &typed) {
            // The confirmation differs on purpose, so no new password is stored. The old password
            // is still checked first, and a right one still rewrites the stored value as a hash
            // (see the check after the second try).
            if (!atLogin) { // a confirmation that differs: nothing new is stored
                f.changePassword(typed, QStringLiteral("nova"), QStringLiteral("outra"));
                return;
            }
            // After a wrong password the login window stays open with its text, so the text is
            // cleared before logIn types again; pressing Consultas brings that same window
            // forward.
            if (form_login *login = f.open<form_login>())
                f.child<QLineEdit>(login, "txtPassword")->clear();
            f.logIn(typed);
        };

        typeOldPassword(QStringLiteral("segred"));
        QCOMPARE(f.messages.texts(), QStringList{atLogin ? "Palavra passe errada!" : "password errada!"});
        // A wrong try leaves the plain text as it was.
        QCOMPARE(f.storedPwd(), QStringLiteral("segredo"));

        // "SEGREDO" lowered is "segredo", so this try matches the plain value.
        typeOldPassword(QStringLiteral("SEGREDO"));
        if (atLogin) {
            QVERIFY(f.context->state.sessao_iniciada);
            f.queryMenu()->hide();
        } else {
            QCOMPARE(f.messages.texts().last(), QStringLiteral("Erro na confirmação da palavra passe!"));
        }
        const QString hash = f.storedPwd();
        QVERIFY2(hash.startsWith(kHashPrefix), qPrintable(hash));

        // The next run logs in with the same password, and the hash stays.
        const int told = int(f.messages.messages.size());
        f.start();
        f.logIn(QStringLiteral("segredo"));
        QVERIFY(f.context->state.sessao_iniciada);
        QCOMPARE(f.messages.messages.size(), told);
        // Logging in against the hash leaves the stored value exactly as it was.
        QCOMPARE(f.storedPwd(), hash);
        f.queryMenu()->hide();
    }

    void databaseFailure_data()
    {
        QTest::addColumn<bool>("atLogin"); // else the password change
        QTest::newRow("login") << true;
        QTest::newRow("password change") << false;
    }

    void databaseFailure()
    {
        QFETCH(bool, atLogin);
        Fixture f;
        // With the settings file removed, the next access to the settings fails.
        QVERIFY(QFile::remove(f.folder.storeFile(DatabaseFile::Definicoes)));
        if (atLogin)
            f.logIn(QStringLiteral("x"));
        else
            f.changePassword(QString(), QStringLiteral("nova"), QStringLiteral("nova"));
        QCOMPARE(f.messages.messages.size(), 1);
        const Message &m = f.messages.messages[0];
        QCOMPARE(m.title, QStringLiteral("Erro"));
        // Unlike the wrong-password messages, the database error carries the Error icon, and its
        // text names the file and the folder with native separators.
        QCOMPARE(m.icon, MessageIcon::Error);
        QVERIFY2(m.text.contains(QStringLiteral("Definições.mdb")), qPrintable(m.text));
        QVERIFY2(m.text.contains(QDir::toNativeSeparators(f.folder.path())), qPrintable(m.text));
        // The failed access does not leave a new file with that name behind.
        QVERIFY(!QFileInfo::exists(f.folder.file(QStringLiteral("Definições.mdb"))));
        // The login stays for another try; the password window always ends.
        if (atLogin)
            QVERIFY(f.open<form_login>() && f.open<form_login>()->isVisible());
        else
            QVERIFY(f.open<Form_palavra_passe>() == nullptr);
        // Neither path starts a session when the store cannot be read.
        QVERIFY(!f.context->state.sessao_iniciada);
    }
};

// Builds the application object and runs every private slot in turn; each slot named X_data
// supplies the rows for slot X.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
