// The equipment and client editor, driven through its real window with key
// and mouse events, the message-box recorder and a fixture register.

#include "context/app_context.h"
#include "register/editor_checks.h"
#include "register/form_configuracao.h"
#include "register/percentage_text.h"
#include "store/database.h"
#include "store/device_register.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Builds one register entry whose type is the first character of the serial, so "A000001" gives
// type "A". The serial must not be empty. Each contact field is the serial behind a fixed word, so
// a test can tell which record a shown value came from. The percentage defaults to 40.
RegisterEntry device(const char *sn, const char *nome, const char *localidade, int percent = 40)
{
    RegisterEntry e;
    e.tipo = QString(QLatin1Char(sn[0]));
    e.sn = QLatin1String(sn);
    e.percentagem = percent;
    e.nome = QString::fromUtf8(nome);
    e.localidade = QString::fromUtf8(localidade);
    e.descricao = QStringLiteral("Mesa de bilhar");
    // Suffixing the serial is what lets pickingADeviceWhoseClientStandsOnSeveralRecords tell
    // "mobile B000002" apart from "tel A000001" when two records share one client.
    e.telefone = QStringLiteral("tel ") + e.sn;
    e.telemovel = QStringLiteral("mobile ") + e.sn;
    e.morada = QStringLiteral("address ") + e.sn;
    e.contacto = QStringLiteral("contact ") + e.sn;
    e.nc = QStringLiteral("nc ") + e.sn;
    e.obs = QStringLiteral("obs ") + e.sn;
    // Every fixture device is active, so picking one shows Check_activo checked, and one click in
    // a change turns Activo from 1 to 0.
    e.activo = 1;
    e.dataUltAct = QStringLiteral("01-02-2026 às 10:00");
    return e;
}

// Gives the shown text of an editor message, in the form the MessageRecorder keeps, so expected
// lists can be compared with f.messages.texts().
QString text(EditorMessage which)
{
    return editorMessage(which).text;
}

// Each test builds its own Fixture: a fresh working folder, a recorder that stands in for message
// boxes, and an AppContext over both. The register holds three devices. A000001 and B000002 share
// the client "Café Central" in Braga, and A000003 is "Bar do Porto" in Porto.
struct Fixture {
    WorkingFolder folder;
    MessageRecorder messages;
    // Members are built in declaration order, so folder and messages already exist when the
    // context is built from them.
    AppContext context{messages, folder.path()};
    std::unique_ptr<Form_configuracao> editor;
    // Counts returningToTransfer emissions. After a stored add that began from a transfer it must
    // be exactly 1.
    int transferShown = 0;
    // Counts returnedToTransfer emissions, checked alongside transferShown.
    int transferUnloaded = 0;

    Fixture()
    {
        // The three records are written before any editor exists, so the lists that load() fills
        // already hold them.
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        device_register::addDevice(definicoes, device("A000001", "Café Central", "Braga"));
        device_register::addDevice(definicoes, device("B000002", "Café Central", "Braga", 50));
        device_register::addDevice(definicoes, device("A000003", "Bar do Porto", "Porto"));
    }

    Form_configuracao &load()
    {
        // Each call builds a new editor and destroys the previous one, so the signal counters only
        // ever see the current window.
        editor = std::make_unique<Form_configuracao>(context);
        // The editor hides itself after returning to a transfer. With WA_DeleteOnClose, Qt would
        // delete a widget that the unique_ptr also owns. Turning the attribute off leaves
        // ownership with the unique_ptr and keeps w usable after it is hidden.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        // The lambdas capture this. They stay valid because the fixture outlives the editor it
        // owns.
        QObject::connect(editor.get(), &Form_configuracao::returningToTransfer, [this] { ++transferShown; });
        QObject::connect(editor.get(), &Form_configuracao::returnedToTransfer, [this] { ++transferUnloaded; });
        // load() fills the combo lists. freshLoadFromTheMenu checks their counts right after this
        // call.
        editor->load();
        editor->show();
        // Focus only counts as hasFocus() in the active window. Activating the editor lets the
        // focus checks and the Alt shortcuts in the tests work.
        QApplication::setActiveWindow(editor.get());
        return *editor;
    }

    template <typename W>
    W *get(const char *name)
    {
        // Finds a descendant by object name, of type W or derived from it. It returns nullptr when
        // there is none, and callers use the result directly.
        return editor->findChild<W *>(QLatin1String(name));
    }
    QComboBox *combo(const char *name) { return get<QComboBox>(name); }
    QLineEdit *line(const char *name) { return get<QLineEdit>(name); }
    QPushButton *button(const char *name) { return get<QPushButton>(name); }

    // Replaces an input's text the way a user would. The current text is selected and erased, then
    // each character is sent as its own key event, so the editor's per-keystroke handlers run. An
    // empty value leaves the input empty. A QPlainTextEdit gets no selection, so its Backspace
    // removes at most the character before the cursor.
    void type(QWidget *input, const QString &value)
    {
        input->setFocus();
        if (auto *c = qobject_cast<QComboBox *>(input))
            c->lineEdit()->selectAll();
        else if (auto *l = qobject_cast<QLineEdit *>(input))
            l->selectAll();
        // With the text selected, this one Backspace erases all of it, in both the combo's line
        // edit and a QLineEdit.
        QTest::keyClick(input, Qt::Key_Backspace);
        // Character by character, accented letters included.
        for (const QChar c : value)
            QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Clicks at the button's centre. A disabled button takes no mouse events, so clicking a
    // disabled Ok changes nothing, which several tests rely on.
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Picks SN in the serial-number box, as a user choosing it from the list.
    void pick(const QString &sn)
    {
        // The serial is typed and Return is pressed in the editable combo. The tests then expect
        // the picked record's fields to be filled in.
        QComboBox *ns = combo("Combo_ns");
        type(ns, sn);
        QTest::keyClick(ns, Qt::Key_Return);
    }

    // Opens its own connection, so it counts what is in the file, not what the editor holds. The
    // where text is appended as it stands. The default "1 = 1" counts every row, so 3 means the
    // fixture alone and 4 means one added.
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        return definicoes.value(QStringLiteral("SELECT count(*) FROM Tbdef WHERE ") + where).toInt();
    }

    QSqlRecord row(const QString &sn)
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // The serial is bound as a parameter, so values from the tests need no quoting here.
        QSqlQuery q = definicoes.run(QStringLiteral("SELECT * FROM Tbdef WHERE sn = ?"), {sn});
        // Gives an empty record when the serial is not stored, so !r.isEmpty() checks that the row
        // exists. Comparing two records compares every column.
        return q.next() ? q.record() : QSqlRecord();
    }
};

} // namespace

// Every slot builds its own Fixture, so no slot sees another's database or window. QtTest runs
// each _data slot to supply the rows of the slot with the same name.
class TestRegister : public QObject {
    Q_OBJECT
private slots:
    void freshLoadFromTheMenu()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        // Opened from the menu, the editor waits in an idle add. Every input is off, only Alterar
        // and Retroceder are on, and the type to add is 'A'.
        w.openFromMenu();
        QCOMPARE(w.windowTitle(), QStringLiteral("Adicionar"));
        QCOMPARE(f.context.state.tipo_a_adicionar, QChar('A'));
        for (const char *input :
             {"Combo_ns", "Text_percentagem", "Combo_descricao", "Check_activo", "Text_observacoes", "Combo_nome",
              "Text_telefone", "Text_telemovel", "Text_nc", "Combo_localidade", "Text_contacto", "Text_morada"})
            QVERIFY2(!f.get<QWidget>(input)->isEnabled(), input);
        QVERIFY(!f.button("Command_ok")->isEnabled());
        QVERIFY(!f.button("Command_cancelar")->isEnabled());
        QVERIFY(f.button("Command_alterar")->isEnabled());
        QVERIFY(f.button("Command_retroceder")->isEnabled());
        QVERIFY(!f.get<QCheckBox>("Check_activo")->isChecked());
        // The serial numbers, sorted; the localities without repeats.
        QComboBox *ns = f.combo("Combo_ns");
        // Three serials. B000002 at index 2 shows the order A000001, A000003, B000002.
        QCOMPARE(ns->count(), 3);
        QCOMPARE(ns->itemText(0), QStringLiteral("A000001"));
        QCOMPARE(ns->itemText(2), QStringLiteral("B000002"));
        // Braga is on two records but listed once, so Braga and Porto make 2.
        QCOMPARE(f.combo("Combo_localidade")->count(), 2);
        // Every input has its caption as buddy, for the keyboard and screen readers.
        for (QLabel *label : w.findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String("Label")))
                QVERIFY2(label->buddy() != nullptr, qPrintable(label->objectName()));
        }
        QCOMPARE(f.get<QGroupBox>("Label_aparelho")->title(), QStringLiteral("Equipamento"));
    }

    // Four more devices of one client put new localities in the list. The expected order puts each
    // accented initial with its plain letter and lower-case "braga" before "Braga". It also keeps
    // both spellings as separate entries.
    void localitiesInTheOrderOfNames()
    {
        Fixture f;
        {
            // The inner scope ends this connection before the editor loads.
            Database definicoes(DatabaseFile::Definicoes, f.folder.path());
            device_register::addDevice(definicoes, device("A000004", "Café Sul", "Zambujal"));
            device_register::addDevice(definicoes, device("A000005", "Café Sul", "Évora"));
            device_register::addDevice(definicoes, device("A000006", "Café Sul", "braga"));
            device_register::addDevice(definicoes, device("A000007", "Café Sul", "Águeda"));
        }
        f.load();
        QComboBox *localities = f.combo("Combo_localidade");
        QStringList listed;
        for (int i = 0; i < localities->count(); ++i)
            listed << localities->itemText(i);
        QCOMPARE(listed, (QStringList{"Águeda", "braga", "Braga", "Évora", "Porto", "Zambujal"}));
    }

    void englishCaptions()
    {
        Fixture f;
        // The language is set before load(), and the English captions below show that load() takes
        // it up.
        f.context.setLanguage(1);
        Form_configuracao &w = f.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Add Equipment"));
        // The caption carries a mnemonic marker, which is removed before comparing.
        QCOMPARE(f.get<QLabel>("Label_nc")->text().remove(QLatin1Char('&')), QStringLiteral("NIF"));
        QCOMPARE(f.get<QGroupBox>("Label3")->title(), QStringLiteral("Client"));
        QCOMPARE(f.button("Command_retroceder")->text(), QStringLiteral("Back"));
    }

    // Each row gives what is typed into an editor opened for an unknown serial, the one message
    // expected, and whether Ok is on afterwards. An empty message means stored, or, with an empty
    // serial, that nothing happened at all.
    void addStartedByATransfer_data()
    {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("message"); // empty: stored, or nothing to press
        QTest::addColumn<bool>("okEnabled");
        // An empty string marks the rows that expect no message.
        const QString ok;
        QTest::newRow("stored") << "A051203"
                                << "40"
                                << "Café Novo"
                                << "Braga" << ok << false;
        // Without a serial number there is nothing to press Ok for.
        QTest::newRow("empty serial") << ""
                                      << "40"
                                      << "Café Novo"
                                      << "Braga" << ok << false;
        // Six and eight characters are both refused, so a serial needs exactly seven.
        QTest::newRow("6 characters") << "A05120"
                                      << "40"
                                      << "Café Novo"
                                      << "Braga" << text(EditorMessage::SerialInvalid) << false;
        QTest::newRow("8 characters") << "A0512031"
                                      << "40"
                                      << "Café Novo"
                                      << "Braga" << text(EditorMessage::SerialInvalid) << false;
        // The rows show that only upper-case A and B pass as types. Lower-case "a" and "C" both
        // give SerialWrongType.
        QTest::newRow("lower-case type letter") << "a051203"
                                                << "40"
                                                << "Café Novo"
                                                << "Braga" << text(EditorMessage::SerialWrongType) << false;
        QTest::newRow("wrong type letter") << "C051203"
                                           << "40"
                                           << "Café Novo"
                                           << "Braga" << text(EditorMessage::SerialWrongType) << false;
        // A serial number already there ends the add at once: Ok stays on.
        QTest::newRow("duplicate") << "A000003"
                                   << "40"
                                   << "Café Novo"
                                   << "Braga" << text(EditorMessage::SerialExists) << true;
        // An add reports a missing percentage with its own AddPercentageEmpty, which is distinct
        // from the change's ChangePercentageEmpty.
        QTest::newRow("percentage empty") << "A051203"
                                          << ""
                                          << "Café Novo"
                                          << "Braga" << text(EditorMessage::AddPercentageEmpty) << false;
        QTest::newRow("percentage -1") << "A051203"
                                       << "-1"
                                       << "Café Novo"
                                       << "Braga" << text(EditorMessage::PercentageInvalid) << false;
        // With 0 and 100 stored, and -1 and 101 refused, the accepted range is 0 to 100 inclusive.
        QTest::newRow("percentage 0") << "A051203"
                                      << "0"
                                      << "Café Novo"
                                      << "Braga" << ok << false;
        QTest::newRow("percentage 100") << "A051203"
                                        << "100"
                                        << "Café Novo"
                                        << "Braga" << ok << false;
        QTest::newRow("percentage 101") << "A051203"
                                        << "101"
                                        << "Café Novo"
                                        << "Braga" << text(EditorMessage::PercentageInvalid) << false;
        // Texts that pass the range test but are no whole number cannot be stored.
        QTest::newRow("percentage letters") << "A051203"
                                            << "abc"
                                            << "Café Novo"
                                            << "Braga" << text(EditorMessage::PercentageInvalid) << false;
        QTest::newRow("percentage 40%") << "A051203"
                                        << "40%"
                                        << "Café Novo"
                                        << "Braga" << text(EditorMessage::PercentageInvalid) << false;
        QTest::newRow("percentage 12.5") << "A051203"
                                         << "12.5"
                                         << "Café Novo"
                                         << "Braga" << text(EditorMessage::PercentageInvalid) << false;
        // With "Bar" refused and "Bar1" stored, a name needs at least four characters.
        QTest::newRow("name of 3") << "A051203"
                                   << "40"
                                   << "Bar"
                                   << "Braga" << text(EditorMessage::AddNameTooShort) << false;
        QTest::newRow("name of 4") << "A051203"
                                   << "40"
                                   << "Bar1"
                                   << "Braga" << ok << false;
        QTest::newRow("empty locality") << "A051203"
                                        << "40"
                                        << "Café Novo"
                                        << "" << text(EditorMessage::LocalityEmpty) << false;
        // A B serial goes through the same add and is stored as well.
        QTest::newRow("machine") << "B051203"
                                 << "40"
                                 << "Café Novo"
                                 << "Braga" << ok << false;
    }

    void addStartedByATransfer()
    {
        QFETCH(QString, sn);
        QFETCH(QString, percent);
        QFETCH(QString, name);
        QFETCH(QString, locality);
        QFETCH(QString, message);
        QFETCH(bool, okEnabled);
        Fixture f;
        Form_configuracao &w = f.load();
        // The serial comes from the transfer, so the serial box is locked and Ok is already on
        // whenever a serial was given.
        w.openForUnknownDevice(sn);
        QVERIFY(f.button("Command_ok")->isEnabled() || sn.isEmpty());
        QVERIFY(!f.combo("Combo_ns")->isEnabled());
        f.type(f.line("Text_percentagem"), percent);
        f.type(f.combo("Combo_nome"), name);
        f.type(f.combo("Combo_localidade"), locality);
        f.click("Command_ok");

        // A row counts as stored only with no message and a serial. For example, "empty serial"
        // expects no message and still adds nothing.
        const bool stored = message.isEmpty() && !sn.isEmpty();
        QCOMPARE(f.rows(), stored ? 4 : 3);
        if (stored) {
            // Stored, then back to the transfer, once.
            QCOMPARE(f.messages.texts(), QStringList{text(EditorMessage::ContinueTransfer)});
            // A stored add hides the editor, signals the transfer exactly once each way, and sets
            // dispositivo_desconhecido back to 0.
            QVERIFY(!w.isVisible());
            QCOMPARE(f.transferShown, 1);
            QCOMPARE(f.transferUnloaded, 1);
            QCOMPARE(f.context.state.dispositivo_desconhecido, quint8(0));
        } else {
            // Refused: no return to the transfer, the typed texts stay.
            QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
            QVERIFY(w.isVisible());
            QCOMPARE(f.transferShown, 0);
            QCOMPARE(f.line("Text_percentagem")->text(), percent);
            QCOMPARE(f.combo("Combo_nome")->currentText(), name);
            QCOMPARE(f.combo("Combo_localidade")->currentText(), locality);
        }
        // Ok goes off after a store and after every refusal except the duplicate row.
        QCOMPARE(f.button("Command_ok")->isEnabled(), okEnabled);
    }

    void captionsTakeTheFocusToTheirInputs()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        w.openForUnknownDevice(QStringLiteral("A051203"));
        // Waits until the activated window has given some widget the focus, since the Alt
        // shortcuts below go through the window.
        QTRY_VERIFY(QApplication::focusWidget());
        // Alt+L is expected to move focus to the localities through its caption's buddy, and Alt+P
        // to the percentage.
        QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
        QVERIFY(f.combo("Combo_localidade")->hasFocus());
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        QVERIFY(f.line("Text_percentagem")->hasFocus());
    }

    // Enter presses Ok, as in the login window; in the two boxes of several
    // lines it starts a new line.
    void enterPressesOk_data()
    {
        // Each row names the widget that has focus when Return is pressed, and whether Return
        // stores the add.
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("stored");
        QTest::newRow("percentage") << "Text_percentagem" << true;
        QTest::newRow("locality list") << "Combo_localidade" << true;
        QTest::newRow("Activo") << "Check_activo" << true;
        // Text_morada is a QPlainTextEdit. Return there inserts a line break instead of pressing
        // Ok, so nothing is stored and the address becomes "\n".
        QTest::newRow("address: a new line") << "Text_morada" << false;
    }

    void enterPressesOk()
    {
        QFETCH(QString, input);
        QFETCH(bool, stored);
        Fixture f;
        Form_configuracao &w = f.load();
        w.openForUnknownDevice(QStringLiteral("A051203"));
        f.type(f.line("Text_percentagem"), QStringLiteral("40"));
        f.type(f.combo("Combo_nome"), QStringLiteral("Café Novo"));
        f.type(f.combo("Combo_localidade"), QStringLiteral("Braga"));
        // The object name is turned back into a C string for the lookup.
        QWidget *target = f.get<QWidget>(qPrintable(input));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // All required inputs are filled beforehand, so a press of Ok stores a fourth row and
        // signals the transfer once.
        QCOMPARE(f.rows(), stored ? 4 : 3);
        QCOMPARE(f.transferShown, stored ? 1 : 0);
        if (!stored)
            QCOMPARE(f.get<QPlainTextEdit>("Text_morada")->toPlainText(), QStringLiteral("\n"));
    }

    void successfulAddStoresEveryField()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        w.openForUnknownDevice(QStringLiteral("B051203"));
        // A B serial switches the window to the machine add.
        QCOMPARE(w.windowTitle(), QStringLiteral("Adicionar máquina"));
        // Focus goes to the percentage. On a platform that activates no window, there is no focus
        // widget at all.
        QVERIFY(f.line("Text_percentagem")->hasFocus() || !QApplication::focusWidget());
        f.type(f.line("Text_percentagem"), QStringLiteral("35"));
        f.type(f.combo("Combo_descricao"), QStringLiteral("Máquina de bolas"));
        // Clicks near the top-left corner, where the indicator is drawn, rather than at the
        // centre, which in a wide check box can lie outside the part that toggles.
        QTest::mouseClick(f.get<QCheckBox>("Check_activo"), Qt::LeftButton, {}, QPoint(5, 5));
        f.type(f.get<QPlainTextEdit>("Text_observacoes"), QStringLiteral("ao pé da porta"));
        f.type(f.combo("Combo_nome"), QStringLiteral("Pastelaria Sol"));
        f.type(f.line("Text_telefone"), QStringLiteral("253000000"));
        f.type(f.line("Text_telemovel"), QStringLiteral("910000000"));
        f.type(f.line("Text_nc"), QStringLiteral("500000000"));
        f.type(f.combo("Combo_localidade"), QStringLiteral("Guimarães"));
        f.type(f.line("Text_contacto"), QStringLiteral("Sr. Silva"));
        f.type(f.get<QPlainTextEdit>("Text_morada"), QStringLiteral("Rua A, 1"));
        f.click("Command_ok");

        const QSqlRecord r = f.row(QStringLiteral("B051203"));
        QVERIFY(!r.isEmpty());
        QCOMPARE(r.value("tipo").toString(), QStringLiteral("B"));
        QCOMPARE(r.value("percentagem").toInt(), 35);
        QCOMPARE(r.value("descricao").toString(), QStringLiteral("Máquina de bolas"));
        QCOMPARE(r.value("Activo").toInt(), 1);
        QCOMPARE(r.value("obs").toString(), QStringLiteral("ao pé da porta"));
        QCOMPARE(r.value("Cliente_Nome").toString(), QStringLiteral("Pastelaria Sol"));
        QCOMPARE(r.value("Cliente_telefone").toString(), QStringLiteral("253000000"));
        QCOMPARE(r.value("Cliente_telemovel").toString(), QStringLiteral("910000000"));
        QCOMPARE(r.value("nc").toString(), QStringLiteral("500000000"));
        QCOMPARE(r.value("Cliente_localidade").toString(), QStringLiteral("Guimarães"));
        QCOMPARE(r.value("Cliente_contacto").toString(), QStringLiteral("Sr. Silva"));
        QCOMPARE(r.value("Cliente_morada").toString(), QStringLiteral("Rua A, 1"));
        // An add stamps today's date as dd-MM-yyyy. A change keeps this column unchanged, as
        // successfulChangeRewritesOnlyTheElevenFields checks.
        QCOMPARE(r.value("Data_ult_act").toString(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        // A new device starts with every counter at 0.
        for (const char *counter :
             {"total_hor0", "total_hor4", "nresets", "njogos", "nprogs", "Out1", "Out2", "Total_acumulado"})
            QCOMPARE(r.value(QLatin1String(counter)).toInt(), 0);
        // The new serial number is listed, the form cleared, the check box clear.
        QVERIFY(f.combo("Combo_ns")->findText(QStringLiteral("B051203")) >= 0);
        QVERIFY(f.combo("Combo_nome")->currentText().isEmpty());
        QVERIFY(!f.get<QCheckBox>("Check_activo")->isChecked());
        QVERIFY(f.combo("Combo_localidade")->findText(QStringLiteral("Guimarães")) >= 0);
    }

    void refusedTransferAddThenCorrectedReturnsOnce()
    {
        Fixture f;
        // Marks a terminal as present to check that the add leaves that flag as it was.
        f.context.state.link.terminal_presente = true;
        Form_configuracao &w = f.load();
        w.openForUnknownDevice(QStringLiteral("A051203"));
        f.type(f.combo("Combo_nome"), QStringLiteral("Café Novo"));
        f.type(f.combo("Combo_localidade"), QStringLiteral("Braga"));
        f.click("Command_ok");
        // The percentage was left empty, so the add is refused with AddPercentageEmpty, and that
        // stops Ok.
        QCOMPARE(f.messages.texts(), QStringList{text(EditorMessage::AddPercentageEmpty)});
        QVERIFY(!f.button("Command_ok")->isEnabled());
        // The serial-number box is locked; editing another input brings Ok back.
        f.type(f.line("Text_percentagem"), QStringLiteral("40"));
        QVERIFY(f.button("Command_ok")->isEnabled());
        f.click("Command_ok");
        // Exactly one row with that serial: the corrected add stored once.
        QCOMPARE(f.rows(QStringLiteral("sn = 'A051203'")), 1);
        QCOMPARE(f.messages.texts(),
                 (QStringList{text(EditorMessage::AddPercentageEmpty), text(EditorMessage::ContinueTransfer)}));
        // The last box, asking to continue the transfer, has the title "Actualização".
        QCOMPARE(f.messages.messages.last().title, QStringLiteral("Actualização"));
        QCOMPARE(f.transferShown, 1);
        QCOMPARE(f.transferUnloaded, 1);
        QVERIFY(!w.isVisible());
        // The terminal is still known to be there: "Transferir Dados" goes on.
        QVERIFY(f.context.state.link.terminal_presente);

        // A later add in the same run, from the menu, is an ordinary one.
        w.openFromMenu();
        QVERIFY(w.isVisible());
        // The serial is set straight into the combo's edit text.
        f.combo("Combo_ns")->setEditText(QStringLiteral("A051204"));
        f.type(f.line("Text_percentagem"), QStringLiteral("30"));
        f.type(f.combo("Combo_nome"), QStringLiteral("Café Velho"));
        f.type(f.combo("Combo_localidade"), QStringLiteral("Braga"));
        f.click("Command_ok");
        QCOMPARE(f.rows(QStringLiteral("sn = 'A051204'")), 1);
        // Still two messages: the ordinary add shows none. The window stays open and transferShown
        // stays 1.
        QCOMPARE(f.messages.messages.size(), 2);
        QCOMPARE(f.transferShown, 1);
        QVERIFY(w.isVisible());
    }

    void changeRefusals_data()
    {
        // Each row gives the values typed in a change of A000001 and the message that refuses
        // them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("message");
        // A change reports a short name with ChangeNameTooShort, which is distinct from the add's
        // AddNameTooShort.
        QTest::newRow("name of 3") << "Bar"
                                   << "Braga"
                                   << "40" << text(EditorMessage::ChangeNameTooShort);
        QTest::newRow("empty locality") << "Café Central"
                                        << ""
                                        << "40" << text(EditorMessage::LocalityEmpty);
        QTest::newRow("empty percentage") << "Café Central"
                                          << "Braga"
                                          << "" << text(EditorMessage::ChangePercentageEmpty);
        QTest::newRow("percentage 250") << "Café Central"
                                        << "Braga"
                                        << "250" << text(EditorMessage::PercentageInvalid);
        QTest::newRow("percentage 40%") << "Café Central"
                                        << "Braga"
                                        << "40%" << text(EditorMessage::PercentageInvalid);
    }

    void changeRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, locality);
        QFETCH(QString, percent);
        QFETCH(QString, message);
        Fixture f;
        Form_configuracao &w = f.load();
        // Alterar puts the editor in change mode, titled "Alterar Equipamento".
        f.click("Command_alterar");
        QCOMPARE(w.windowTitle(), QStringLiteral("Alterar Equipamento"));
        f.pick(QStringLiteral("A000001"));
        f.type(f.combo("Combo_nome"), name);
        f.type(f.combo("Combo_localidade"), locality);
        f.type(f.line("Text_percentagem"), percent);
        // Read just before Ok, so the later comparison covers every column of the stored row.
        const QSqlRecord before = f.row(QStringLiteral("A000001"));
        f.click("Command_ok");
        // The confirmation comes first, then the refusal; nothing is written.
        QCOMPARE(f.messages.texts(), (QStringList{text(EditorMessage::ConfirmChange), message}));
        // The confirmation asks Ok or Cancel. With no answer queued, the recorder's reply lets the
        // change go on to the checks.
        QCOMPARE(f.messages.messages[0].buttons, MessageButtons::OkCancel);
        QCOMPARE(f.row(QStringLiteral("A000001")), before);
        // After a refusal the editor stays in change mode, with both Ok and Cancel off.
        QVERIFY(f.context.state.modo_alteracao);
        QVERIFY(!f.button("Command_ok")->isEnabled());
        QVERIFY(!f.button("Command_cancelar")->isEnabled());
    }

    void aChangeMadeElsewhereMeanwhileIsNotWrittenOver()
    {
        Fixture f;
        f.load();
        f.click("Command_alterar");
        f.pick(QStringLiteral("A000001"));
        // 60 is typed into the form, while the stored percentage stays 40.
        f.type(f.line("Text_percentagem"), QStringLiteral("60"));
        {
            // Another workstation changes the device's phone in between.
            Database elsewhere(DatabaseFile::Definicoes, f.folder.path());
            // A second connection writes the phone between the pick and Ok, so the stored row no
            // longer matches what the editor read.
            elsewhere.run(QStringLiteral("UPDATE Tbdef SET Cliente_telefone = '253000000' WHERE sn = 'A000001'"));
        }
        f.click("Command_ok");
        // The confirmation, then one message mentioning "noutro posto". Neither the 60 nor the
        // editor's older phone is written.
        QCOMPARE(f.messages.messages.size(), 2);
        QVERIFY2(f.messages.messages[1].text.contains(QStringLiteral("noutro posto")),
                 qPrintable(f.messages.messages[1].text));
        QCOMPARE(f.row(QStringLiteral("A000001")).value("percentagem").toInt(), 40);
        QCOMPARE(f.row(QStringLiteral("A000001")).value("Cliente_telefone").toString(), QStringLiteral("253000000"));

        // Shown again, the change goes through.
        f.messages.messages.clear();
        // Picking again reads the current row, phone included, so this change passes.
        f.pick(QStringLiteral("A000001"));
        f.type(f.line("Text_percentagem"), QStringLiteral("60"));
        f.click("Command_ok");
        QCOMPARE(f.messages.texts(),
                 (QStringList{text(EditorMessage::ConfirmChange), text(EditorMessage::ChangeDone)}));
        QCOMPARE(f.row(QStringLiteral("A000001")).value("percentagem").toInt(), 60);
    }

    void changeConfirmationCancelled()
    {
        Fixture f;
        f.load();
        f.click("Command_alterar");
        f.pick(QStringLiteral("A000001"));
        f.type(f.line("Text_percentagem"), QStringLiteral("60"));
        // The queued Cancel is used by the confirmation box.
        f.messages.answers.push_back(MessageAnswer::Cancel);
        f.click("Command_ok");
        // Cancelled: the percentage stays 40, Ok and Cancel stay on, and the editor stays in
        // change mode.
        QCOMPARE(f.row(QStringLiteral("A000001")).value("percentagem").toInt(), 40);
        QVERIFY(f.button("Command_ok")->isEnabled());
        QVERIFY(f.button("Command_cancelar")->isEnabled());
        QVERIFY(f.context.state.modo_alteracao);
    }

    void changeOfASerialNumberNotRegistered()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        f.click("Command_alterar");
        // In change mode the serial box takes typing. A999999 is not in the register.
        f.type(f.combo("Combo_ns"), QStringLiteral("A999999"));
        f.click("Command_ok");
        // Only the confirmation appears. The editor then drops back to its idle add, with no row
        // added.
        QCOMPARE(f.messages.texts(), QStringList{text(EditorMessage::ConfirmChange)});
        QCOMPARE(w.windowTitle(), QStringLiteral("Adicionar Equipamento"));
        QVERIFY(!f.context.state.modo_alteracao);
        QVERIFY(f.button("Command_alterar")->isEnabled());
        QVERIFY(!f.button("Command_ok")->isEnabled());
        QCOMPARE(f.rows(), 3);
    }

    void successfulChangeRewritesOnlyTheElevenFields()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        {
            Database definicoes(DatabaseFile::Definicoes, f.folder.path());
            // Counters away from 0 make it visible whether a change keeps them.
            definicoes.run(
                QStringLiteral("UPDATE Tbdef SET nresets = 7, Total_acumulado = 12345 WHERE sn = 'A000003'"));
        }
        const QSqlRecord before = f.row(QStringLiteral("A000003"));
        f.click("Command_alterar");
        f.pick(QStringLiteral("A000003"));
        // Picking fills the form from the stored row.
        QCOMPARE(f.combo("Combo_nome")->currentText(), QStringLiteral("Bar do Porto"));
        QCOMPARE(f.line("Text_percentagem")->text(), QStringLiteral("40"));
        f.type(f.line("Text_percentagem"), QStringLiteral("55"));
        f.type(f.combo("Combo_nome"), QStringLiteral("Bar do Porto Novo"));
        f.type(f.combo("Combo_descricao"), QStringLiteral("Snooker"));
        f.type(f.line("Text_nc"), QStringLiteral("123"));
        // The fixture stored Activo as 1, so this click makes it 0.
        QTest::mouseClick(f.get<QCheckBox>("Check_activo"), Qt::LeftButton, {}, QPoint(5, 5));
        f.click("Command_ok");
        QCOMPARE(f.messages.texts(),
                 (QStringList{text(EditorMessage::ConfirmChange), text(EditorMessage::ChangeDone)}));
        const QSqlRecord after = f.row(QStringLiteral("A000003"));
        QCOMPARE(after.value("percentagem").toInt(), 55);
        QCOMPARE(after.value("Cliente_Nome").toString(), QStringLiteral("Bar do Porto Novo"));
        QCOMPARE(after.value("descricao").toString(), QStringLiteral("Snooker"));
        QCOMPARE(after.value("nc").toString(), QStringLiteral("123"));
        QCOMPARE(after.value("Activo").toInt(), 0);
        // Columns outside the change keep their values, compared with the row read before it.
        for (const char *kept : {"sn", "tipo", "Data_ult_act", "nresets", "Total_acumulado", "Cliente_telefone"})
            QCOMPARE(after.value(QLatin1String(kept)), before.value(QLatin1String(kept)));
        // The window is back where it started.
        QCOMPARE(w.windowTitle(), QStringLiteral("Adicionar Equipamento"));
        QVERIFY(!f.context.state.modo_alteracao);
        QVERIFY(!f.button("Command_ok")->isEnabled());
        QVERIFY(f.button("Command_alterar")->isEnabled());
        // Back in the idle add, the inputs are off again.
        QVERIFY(!f.get<QWidget>("Combo_nome")->isEnabled());
    }

    void pickingADeviceWhoseClientStandsOnSeveralRecords()
    {
        Fixture f;
        f.load();
        f.click("Command_alterar");
        // A000001 and B000002 are both at "Café Central": the mobile phone and
        // the address come from the last of them, the rest from A000001.
        f.pick(QStringLiteral("A000001"));
        // The mobile phone and the address follow B000002, the later record of the shared client.
        QCOMPARE(f.line("Text_telemovel")->text(), QStringLiteral("mobile B000002"));
        QCOMPARE(f.get<QPlainTextEdit>("Text_morada")->toPlainText(), QStringLiteral("address B000002"));
        QCOMPARE(f.line("Text_telefone")->text(), QStringLiteral("tel A000001"));
        QCOMPARE(f.line("Text_contacto")->text(), QStringLiteral("contact A000001"));
        QCOMPARE(f.line("Text_nc")->text(), QStringLiteral("nc A000001"));
        QCOMPARE(f.get<QPlainTextEdit>("Text_observacoes")->toPlainText(), QStringLiteral("obs A000001"));
        QVERIFY(f.get<QCheckBox>("Check_activo")->isChecked());
        // A picked record turns Ok on.
        QVERIFY(f.button("Command_ok")->isEnabled());
    }

    void clientLookupWhileTyping()
    {
        Fixture f;
        f.load();
        f.click("Command_alterar");
        f.pick(QStringLiteral("A000001"));
        QComboBox *name = f.combo("Combo_nome");
        // "Bar do Port" matches no client in full, so the phone is still A000001's.
        f.type(name, QStringLiteral("Bar do Port"));
        QCOMPARE(f.line("Text_telefone")->text(), QStringLiteral("tel A000001"));
        // The key click types "o". "Bar do Porto" now matches A000003's client, and its phone and
        // locality fill in.
        QTest::keyClick(name, Qt::Key_O);
        QCOMPARE(f.line("Text_telefone")->text(), QStringLiteral("tel A000003"));
        QCOMPARE(f.combo("Combo_localidade")->currentText(), QStringLiteral("Porto"));
        // The name list grows when the box gets the focus, without repeats.
        QCOMPARE(name->count(), 2);
    }

    void cancelReturnsToIdle()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        f.click("Command_alterar");
        f.pick(QStringLiteral("A000001"));
        // Cancel leaves change mode, empties the inputs, locks the serial box and turns Ok off.
        // The title stays "Alterar Equipamento".
        f.click("Command_cancelar");
        QVERIFY(!f.context.state.modo_alteracao);
        QVERIFY(f.combo("Combo_nome")->currentText().isEmpty());
        QVERIFY(!f.get<QWidget>("Combo_ns")->isEnabled());
        QVERIFY(!f.button("Command_ok")->isEnabled());
        QVERIFY(f.button("Command_alterar")->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Alterar Equipamento"));
    }

    void missingRegisterIsReported()
    {
        Fixture f;
        Form_configuracao &w = f.load();
        w.openForUnknownDevice(QStringLiteral("A051203"));
        f.type(f.line("Text_percentagem"), QStringLiteral("40"));
        f.type(f.combo("Combo_nome"), QStringLiteral("Café Novo"));
        f.type(f.combo("Combo_localidade"), QStringLiteral("Braga"));
        // Renamed after the inputs are typed, so the editor is already loaded when the register
        // file goes away.
        const QString path = f.folder.storeFile(DatabaseFile::Definicoes);
        QVERIFY(QFile::rename(path, path + QStringLiteral(".away")));
        // Cleared so the one message counted below is the one from Ok.
        f.messages.messages.clear();
        f.click("Command_ok");
        QCOMPARE(f.messages.messages.size(), 1);
        // The message names the register file.
        QVERIFY(f.messages.messages[0].text.contains(QStringLiteral("Definições.mdb")));
        // The window as it was: the input kept, no return to the transfer.
        QVERIFY(w.isVisible());
        QCOMPARE(f.transferShown, 0);
        QCOMPARE(f.line("Text_percentagem")->text(), QStringLiteral("40"));
        // Ok stays on, so the same add can be tried again.
        QVERIFY(f.button("Command_ok")->isEnabled());
    }

    void checksInTheirOrder_data()
    {
        // The checks are called here without the window. Each expected message is stored as its
        // enum value, with 0 for none.
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("localidade");
        QTest::addColumn<int>("add");    // the add's message, 0 for none
        QTest::addColumn<int>("change"); // the change's message, 0 for none
        // Turns UTF-8 literals into the row's strings and maps a missing change message to 0.
        const auto row = [](const char *name, const char *sn, const char *percentage, const char *nome,
                            const char *localidade, EditorMessage add, std::optional<EditorMessage> change) {
            QTest::newRow(name) << QString::fromUtf8(sn) << QString::fromUtf8(percentage) << QString::fromUtf8(nome)
                                << QString::fromUtf8(localidade) << int(add) << (change ? int(*change) : 0);
        };
        // A000003 is registered; the serial number comes first, then the
        // register, then the percentage, the name and the locality.
        row("all wrong", "", "", "", "", EditorMessage::SerialEmpty, EditorMessage::ChangeNameTooShort);
        row("short serial", "A00001", "x", "ab", "", EditorMessage::SerialInvalid, EditorMessage::ChangeNameTooShort);
        row("other type", "B000009", "", "Café", "Braga", EditorMessage::SerialWrongType,
            EditorMessage::ChangePercentageEmpty);
        // A000003 is registered, so the add stops there before looking at 101. The change, which
        // ignores the serial, reports the two-letter name.
        row("registered", "A000003", "101", "ab", "", EditorMessage::SerialExists, EditorMessage::ChangeNameTooShort);
        row("no percentage", "A000009", "", "Café", "", EditorMessage::AddPercentageEmpty,
            EditorMessage::LocalityEmpty);
        row("percentage 101", "A000009", "101", "Café", "Braga", EditorMessage::PercentageInvalid,
            EditorMessage::PercentageInvalid);
        row("percentage 40%", "A000009", "40%", "Café", "Braga", EditorMessage::PercentageInvalid,
            EditorMessage::PercentageInvalid);
        // "Caf" has three characters and is refused. "Café" has four and passes in the other rows.
        row("three letters", "A000009", "40", "Caf", "Braga", EditorMessage::AddNameTooShort,
            EditorMessage::ChangeNameTooShort);
        row("no locality", "A000009", "40", "Café", "", EditorMessage::LocalityEmpty, EditorMessage::LocalityEmpty);
        QTest::newRow("all good") << QStringLiteral("A000009") << QStringLiteral("100") << QStringLiteral("Café")
                                  << QStringLiteral("Braga") << 0 << 0;
    }

    void checksInTheirOrder()
    {
        QFETCH(QString, sn);
        QFETCH(QString, percentage);
        QFETCH(QString, nome);
        QFETCH(QString, localidade);
        QFETCH(int, add);
        QFETCH(int, change);
        // Fields in order: serial, percentage, name, locality.
        const EditorInput input{sn, percentage, nome, localidade};
        QStringList asked;
        // Records each serial the check asks about, and answers that only A000003 is registered.
        const auto registered = [&](const QString &serial) {
            asked << serial;
            return serial == QLatin1String("A000003");
        };
        // A check that finds nothing gives no message, which value_or turns into 0 to match the
        // table.
        QCOMPARE(int(editor_checks::add(input, QLatin1Char('A'), registered).value_or(EditorMessage(0))), add);
        QCOMPARE(int(editor_checks::change(input).value_or(EditorMessage(0))), change);
        // The register is asked only of a well-formed serial number of the type.
        QCOMPARE(asked.isEmpty(), sn.size() != 7 || !sn.startsWith(QLatin1Char('A')));
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << "40" << 40.0;
        QTest::newRow("with percent") << "40%" << 40.0;
        QTest::newRow("decimal") << " 12.5" << 12.5;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }

    // leadingNumber reads the number at the start of the text. It skips a leading space (" 12.5"
    // gives 12.5), ignores what follows ("40%" gives 40), and gives 0 when there is no number
    // ("abc" and the empty text).
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(leadingNumber(text), number);
    }
};

// Creates the application object and runs every private slot of TestRegister, each data-driven
// test once per row of its _data slot.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"
