/*
 * Builds and runs the equipment and client editor window: two group boxes of inputs above a row of
 * buttons, filled from and written to the Definicoes database through device_register. Picking a
 * serial number, either from the list or with Enter on a listed one, loads that device's record
 * into the inputs and keeps a copy in m_shown. Typing a client name looks up that client's
 * details. Ok adds or changes, chosen by state.modo_alteracao in the shared program state; Alterar
 * turns change mode on and Cancelar turns it off. When a transfer opened the window for an unknown
 * device (state.dispositivo_desconhecido is 1), a stored add hides the window and signals the
 * return to the transfer. Many steps rely on Qt change signals firing for text set from code, so
 * the order of field assignments matters.
 */
#include "register/form_configuracao.h"

#include "context/app_context.h"
#include "platform/combo_lists.h"
#include "platform/named_widget.h"
#include "register/editor_checks.h"
#include "register/percentage_text.h"
#include "store/database.h"
#include "store/device_register.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

namespace {

// Names for the sort flag passed to combo_lists: the serial-number, locality and client-name lists
// are kept sorted, and the description list is not.
constexpr bool kSorted = true;
constexpr bool kUnsorted = false;

QComboBox *editableCombo(QWidget *parent, const char *name)
{
    // The client lookup sees every keystroke in the name box.
    auto *combo = combo_lists::makeEditableListBox(parent, name);
    // The box is sized for at least 18 characters, so a short current text does not make it
    // narrow.
    combo->setMinimumContentsLength(18);
    return combo;
}

// A several-line box of fixed height. Tab moves focus to the next input instead of inserting a
// tab, and the scroll bar always shows, so the box's layout does not shift when the text outgrows
// it.
QPlainTextEdit *multiLine(QWidget *parent, const char *name)
{
    auto *edit = named<QPlainTextEdit>(parent, name);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(64);
    return edit;
}

} // namespace

// A top-level window with only a title and a close button. WA_DeleteOnClose makes closing it, by
// Voltar or the title bar, destroy the object, so no pointer to it may be used after close.
Form_configuracao::Form_configuracao(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_configuracao"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
}

Form_configuracao::~Form_configuracao()
{
    // The inputs still report focus changes while the window is torn down;
    // none of them may reach this half-destroyed window.
    for (QWidget *child : findChildren<QWidget *>()) {
        // disconnect(this) drops every connection from the child to this window's slots and
        // lambdas, and removeEventFilter stops eventFilter from running on a child while members
        // are being torn down.
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

// Creates every widget, lays them out, turns Ok and Cancelar off, sets the captions and wires the
// signals; the constructor calls it once.
void Form_configuracao::buildWindow()
{
    // The equipment group.
    Label_aparelho = named<QGroupBox>(this, "Label_aparelho");
    auto *device = new QFormLayout(Label_aparelho);
    device->setRowWrapPolicy(QFormLayout::DontWrapRows);
    Combo_ns = editableCombo(Label_aparelho, "Combo_ns");
    // Serial numbers longer than 32 characters cannot be typed.
    Combo_ns->lineEdit()->setMaxLength(32);
    // Created without a parent; it gets one when percentRow, the layout of percentBox, takes it.
    Text_percentagem = named<QLineEdit>(nullptr, "Text_percentagem");
    Text_percentagem->setAlignment(Qt::AlignCenter);
    Text_percentagem->setMaximumWidth(60);
    // The percentage box and a trailing % sign share one form row, so they are held together in a
    // container widget.
    auto *percentBox = new QWidget(Label_aparelho);
    // Only as tall as the box: the group's spare height stays below the rows.
    percentBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *percentRow = new QHBoxLayout(percentBox);
    percentRow->setContentsMargins(0, 0, 0, 0);
    percentRow->addWidget(Text_percentagem);
    percentRow->addWidget(new QLabel(QStringLiteral("%"), percentBox));
    // The stretch keeps the box and its % sign at the left of the row.
    percentRow->addStretch();
    Combo_descricao = editableCombo(Label_aparelho, "Combo_descricao");
    Check_activo = named<QCheckBox>(Label_aparelho, "Check_activo");
    Text_observacoes = multiLine(Label_aparelho, "Text_observacoes");

    Label_ns = named<QLabel>(Label_aparelho, "Label_ns");
    Label_percentagem = named<QLabel>(Label_aparelho, "Label_percentagem");
    Label_descricao = named<QLabel>(Label_aparelho, "Label_descricao");
    Label2 = named<QLabel>(Label_aparelho, "Label2");
    device->addRow(Label_ns, Combo_ns);
    device->addRow(Label_percentagem, percentBox);
    device->addRow(Label_descricao, Combo_descricao);
    // An empty label keeps the check box in the input column, lined up under the boxes.
    device->addRow(QString(), Check_activo);
    device->addRow(Label2, Text_observacoes);
    // The & in each caption (see setCaptions) gives an Alt shortcut that moves focus to the
    // caption's buddy input.
    Label_ns->setBuddy(Combo_ns);
    Label_percentagem->setBuddy(Text_percentagem);
    Label_descricao->setBuddy(Combo_descricao);
    Label2->setBuddy(Text_observacoes);

    // The client group.
    Label3 = named<QGroupBox>(this, "Label3");
    auto *client = new QFormLayout(Label3);
    client->setRowWrapPolicy(QFormLayout::DontWrapRows);
    Combo_nome = editableCombo(Label3, "Combo_nome");
    Text_telefone = named<QLineEdit>(Label3, "Text_telefone");
    Text_contacto = named<QLineEdit>(Label3, "Text_contacto");
    Text_telemovel = named<QLineEdit>(Label3, "Text_telemovel");
    Text_morada = multiLine(Label3, "Text_morada");
    Text_nc = named<QLineEdit>(Label3, "Text_nc");
    Combo_localidade = editableCombo(Label3, "Combo_localidade");

    Label_nome = named<QLabel>(Label3, "Label_nome");
    Label_telefone = named<QLabel>(Label3, "Label_telefone");
    Label_contacto = named<QLabel>(Label3, "Label_contacto");
    Label_telemovel = named<QLabel>(Label3, "Label_telemovel");
    Label_morada = named<QLabel>(Label3, "Label_morada");
    Label_nc = named<QLabel>(Label3, "Label_nc");
    Label_localidade = named<QLabel>(Label3, "Label_localidade");
    client->addRow(Label_nome, Combo_nome);
    client->addRow(Label_telefone, Text_telefone);
    client->addRow(Label_contacto, Text_contacto);
    client->addRow(Label_telemovel, Text_telemovel);
    client->addRow(Label_morada, Text_morada);
    client->addRow(Label_nc, Text_nc);
    client->addRow(Label_localidade, Combo_localidade);
    const std::pair<QLabel *, QWidget *> clientBuddies[] = {{Label_nome, Combo_nome},
                                                            {Label_telefone, Text_telefone},
                                                            {Label_contacto, Text_contacto},
                                                            {Label_telemovel, Text_telemovel},
                                                            {Label_morada, Text_morada},
                                                            {Label_nc, Text_nc},
                                                            {Label_localidade, Combo_localidade}};
    for (const auto &[label, input] : clientBuddies)
        label->setBuddy(input);

    // The buttons along the bottom.
    Command_ok = named<QPushButton>(this, "Command_ok");
    Command_alterar = named<QPushButton>(this, "Command_alterar");
    Command_cancelar = named<QPushButton>(this, "Command_cancelar");
    Command_retroceder = named<QPushButton>(this, "Command_retroceder");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {Command_ok, Command_alterar, Command_cancelar, Command_retroceder})
        buttons->addWidget(b);

    auto *groups = new QHBoxLayout;
    groups->addWidget(Label_aparelho);
    groups->addWidget(Label3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // Ok and Cancelar start off. A change of the serial-number box, a pick, or an edit during a
    // transfer's add turns them on.
    Command_ok->setEnabled(false);
    Command_cancelar->setEnabled(false);
    setCaptions();

    // Change events fire for typing and for texts set from code alike;
    // "activated" is an entry picked from the list.
    connect(Combo_ns, &QComboBox::editTextChanged, this, &Form_configuracao::serialChanged);
    // The picked item's own text is passed, rather than whatever currentText holds when the
    // handler runs.
    connect(Combo_ns, &QComboBox::activated, this, [this](int index) { serialPicked(Combo_ns->itemText(index)); });
    // Both typing and picking run the lookup, so each keystroke queries the register with the
    // partial name.
    connect(Combo_nome, &QComboBox::editTextChanged, this, &Form_configuracao::clientLookup);
    connect(Combo_nome, &QComboBox::activated, this, &Form_configuracao::clientLookup);
    // eventFilter grows the name and description lists when they take focus, and turns Enter in
    // the serial box into a pick.
    Combo_ns->installEventFilter(this);
    Combo_nome->installEventFilter(this);
    Combo_descricao->installEventFilter(this);

    // Combo_nome is wired twice: to clientLookup above and to inputEdited here. inputEdited acts
    // only during a transfer's add.
    for (QLineEdit *edit : {Text_percentagem, Text_telefone, Text_telemovel, Text_nc, Text_contacto})
        connect(edit, &QLineEdit::textChanged, this, &Form_configuracao::inputEdited);
    for (QComboBox *combo : {Combo_descricao, Combo_nome, Combo_localidade})
        connect(combo, &QComboBox::editTextChanged, this, &Form_configuracao::inputEdited);
    for (QPlainTextEdit *edit : {Text_observacoes, Text_morada})
        connect(edit, &QPlainTextEdit::textChanged, this, &Form_configuracao::inputEdited);
    connect(Check_activo, &QCheckBox::toggled, this, &Form_configuracao::inputEdited);

    connect(Command_ok, &QPushButton::clicked, this, &Form_configuracao::ok);
    connect(Command_alterar, &QPushButton::clicked, this, &Form_configuracao::enterChangeMode);
    connect(Command_cancelar, &QPushButton::clicked, this, &Form_configuracao::cancel);
    // Voltar closes the window, which also destroys it because of WA_DeleteOnClose.
    connect(Command_retroceder, &QPushButton::clicked, this, &QWidget::close);
}

void Form_configuracao::setCaptions()
{
    // load() calls this again, so each load puts back the add title, even after openFromMenu or
    // openForUnknownDevice has changed it.
    setWindowTitle(tr("Adicionar Equipamento"));
    Label_aparelho->setTitle(tr("Equipamento"));
    Label_ns->setText(tr("Nº &Série"));
    Label_percentagem->setText(tr("&Percentagem"));
    Label_descricao->setText(tr("&Descrição"));
    Check_activo->setText(tr("&Activo"));
    Label2->setText(tr("O&bservações"));
    Label3->setTitle(tr("Cliente"));
    Label_nome->setText(tr("&Nome"));
    Label_telefone->setText(tr("&Telefone"));
    Label_telemovel->setText(tr("Tele&móvel"));
    Label_nc->setText(tr("Cont&ribuinte"));
    Label_localidade->setText(tr("&Localidade"));
    Label_contacto->setText(tr("&Contacto"));
    Label_morada->setText(tr("M&orada"));
    Command_ok->setText(QStringLiteral("OK"));
    Command_alterar->setText(tr("Alterar"));
    Command_cancelar->setText(tr("Cancelar"));
    Command_retroceder->setText(tr("Voltar"));
}

// Every input except the serial-number box, which setInputsEnabled handles on its own. There are
// eleven entries, as the name says.
QList<QWidget *> Form_configuracao::elevenInputs() const
{
    return {Text_percentagem, Combo_descricao, Check_activo,     Text_observacoes, Combo_nome, Text_telefone,
            Text_telemovel,   Text_nc,         Combo_localidade, Text_contacto,    Text_morada};
}

// With serialToo false the serial box keeps its state, so after a pick it stays enabled, and
// during a transfer's add it stays disabled as load left it.
void Form_configuracao::setInputsEnabled(bool enabled, bool serialToo)
{
    for (QWidget *input : elevenInputs())
        input->setEnabled(enabled);
    if (serialToo)
        Combo_ns->setEnabled(enabled);
}

void Form_configuracao::setOkCancelEnabled(bool enabled)
{
    Command_ok->setEnabled(enabled);
    Command_cancelar->setEnabled(enabled);
}

// Puts the window in its idle state: every input, the serial box included, disabled, and the
// serial and locality lists refilled from the register. Alterar, a transfer's open or a pick opens
// the inputs again.
void Form_configuracao::load()
{
    setCaptions();
    setInputsEnabled(false, true);
    refillSerialNumbers();
    rebuildLocalities();
}

// Marks the next add as type 'A' and brings the window forward. It enables no input itself.
void Form_configuracao::openFromMenu()
{
    setWindowTitle(QStringLiteral("Adicionar"));
    m_context.state.tipo_a_adicionar = QLatin1Char('A');
    show();
    raise();
    activateWindow();
}

// A serial number starting with 'A' is added as type 'A' under the counter title, and any other as
// type 'B' under the machine title. For example, "A123" gives 'A' and "7F00" gives 'B'.
void Form_configuracao::openForUnknownDevice(const QString &sn)
{
    ProgramState &state = m_context.state;
    state.dispositivo_desconhecido = 1;
    const bool poolTimer = sn.startsWith(QLatin1Char('A'));
    setWindowTitle(poolTimer ? QStringLiteral("Adicionar contador") : QStringLiteral("Adicionar máquina"));
    state.tipo_a_adicionar = poolTimer ? QLatin1Char('A') : QLatin1Char('B');
    // The device is added, whatever the window was doing before.
    state.modo_alteracao = false;
    show();
    raise();
    activateWindow();
    Combo_ns->setEditText(sn); // a change of the box: Ok and Cancelar come on
    // serialToo is false, so the serial box stays disabled as load left it: the serial number that
    // the transfer met cannot be edited, while the device's other inputs open.
    setInputsEnabled(true, false);
    Text_percentagem->setFocus();
}

// --- lists -------------------------------------------------------------------

void Form_configuracao::refillSerialNumbers()
{
    // Emptying the list empties the box, which is a change of the box when
    // it held a serial number.
    const bool hadText = !Combo_ns->currentText().isEmpty();
    // The refill runs only when the database can be opened; otherwise the list keeps its old
    // entries.
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::replaceItems(Combo_ns, device_register::serialNumbers(definicoes), kSorted);
    });
    // hadText was read before the refill, so the explicit clear runs only when the box held a
    // serial number.
    if (hadText)
        Combo_ns->setEditText(QString());
}

// Replacing the list with nothing and then appending the register's localities rebuilds the list
// from the register alone, so localities that were typed but never stored drop out.
void Form_configuracao::rebuildLocalities()
{
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::replaceItems(Combo_localidade, {}, kSorted);
        combo_lists::appendMissing(Combo_localidade,
                                   device_register::fieldValues(definicoes, RegisterListField::Locality), kSorted);
    });
}

// Only adds values the list lacks, so entries that are already there stay. Because this runs on
// each focus-in, the name and description lists pick up records stored since the last time.
void Form_configuracao::growList(QComboBox *combo)
{
    const bool names = combo == Combo_nome;
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::appendMissing(combo,
                                   device_register::fieldValues(definicoes, names ? RegisterListField::ClientName
                                                                                  : RegisterListField::Description),
                                   names ? kSorted : kUnsorted);
    });
}

bool Form_configuracao::eventFilter(QObject *watched, QEvent *event)
{
    // Any focus-in on the name or description box grows its list before the user opens it.
    if (event->type() == QEvent::FocusIn && (watched == Combo_nome || watched == Combo_descricao))
        growList(static_cast<QComboBox *>(watched));
    // Enter on a listed serial number picks it, as choosing it from the list
    // does (the box itself reports no pick when the entry was already current).
    if (watched == Combo_ns && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString sn = Combo_ns->currentText();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && Combo_ns->findText(sn, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
            serialPicked(sn);
            // Returning true swallows the Enter, so it reaches neither the combo box nor
            // keyPressEvent, and Ok is not also pressed.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form_configuracao::keyPressEvent(QKeyEvent *event)
{
    // The inputs of one line and the check box leave Enter to the window;
    // the boxes of several lines take it for a new line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (Command_ok->isEnabled())
            Command_ok->click();
        // The key is accepted even when Ok is off, so it goes no further up the window chain.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- handlers ----------------------------------------------------------------

void Form_configuracao::serialChanged()
{
    // Runs on every change of the serial box, whether typed or set from code (clearForm,
    // refillSerialNumbers, openForUnknownDevice).
    setOkCancelEnabled(true);
}

void Form_configuracao::inputEdited()
{
    // In an add for a transfer the serial-number box is locked: editing any
    // other input after a refused Ok is what brings Ok back.
    if (m_context.state.dispositivo_desconhecido == 1 && !m_context.state.modo_alteracao
        && !Combo_ns->currentText().isEmpty())
        setOkCancelEnabled(true);
}

void Form_configuracao::serialPicked(const QString &sn)
{
    // The inputs open and Ok comes on before the lookup. If the database cannot be opened, the
    // inputs stay enabled with their previous contents.
    setInputsEnabled(true, false);
    setOkCancelEnabled(true);
    std::vector<RegisterEntry> entries;
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            entries = device_register::entriesWithSerial(definicoes, sn);
        }))
        return;
    // What the change must find still there when Ok writes it.
    m_shown = entries.empty() ? std::nullopt : std::optional<RegisterEntry>(entries.back());
    // Each entry overwrites the previous one, so with several entries the last one's values
    // remain, which is also the one kept in m_shown. With no entries, the inputs keep their text.
    for (const RegisterEntry &e : entries) {
        // In this order: setting the name runs the client lookup, whose mobile
        // phone and address stay; the fields set after it are the device's own.
        Text_telemovel->setText(e.telemovel);
        Text_morada->setPlainText(e.morada);
        Combo_nome->setEditText(e.nome);
        Combo_descricao->setEditText(e.descricao);
        Combo_localidade->setEditText(e.localidade);
        Text_percentagem->setText(QString::number(e.percentagem));
        Text_telefone->setText(e.telefone);
        Text_contacto->setText(e.contacto);
        Text_nc->setText(e.nc);
        Text_observacoes->setPlainText(e.obs);
        // Only activo equal to 1 checks the box; any other value leaves it clear.
        Check_activo->setChecked(e.activo == 1);
    }
}

// Runs on every edit of the name box, including the setEditText calls in serialPicked and
// clearForm. A name with no records leaves the client fields untouched.
void Form_configuracao::clientLookup()
{
    std::vector<ClientDetails> records;
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            records = device_register::clientRecords(definicoes, Combo_nome->currentText());
        }))
        return;
    if (records.empty())
        return;
    // With several records of the same client, the last one wins.
    const ClientDetails &c = records.back();
    Text_telefone->setText(c.telefone);
    Text_contacto->setText(c.contacto);
    Text_telemovel->setText(c.telemovel);
    Text_nc->setText(c.nc);
    Combo_localidade->setEditText(c.localidade);
    Text_morada->setPlainText(c.morada);
}

void Form_configuracao::ok()
{
    // modo_alteracao is set by enterChangeMode and cleared by cancel, by a finished change and by
    // openForUnknownDevice.
    if (m_context.state.modo_alteracao)
        change();
    else
        add();
}

// Checking and storing share one database session. editor_checks::add validates the input against
// the type to add, with a callback that asks the register whether a serial number already exists.
// The entry is built and written only when nothing is refused.
void Form_configuracao::add()
{
    const EditorInput input = inputFromBoxes();
    std::optional<EditorMessage> refusal;
    bool stored = false;
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            refusal = editor_checks::add(input, m_context.state.tipo_a_adicionar, [&](const QString &sn) {
                return device_register::containsSerial(definicoes, sn);
            });
            if (refusal)
                return;
            RegisterEntry entry = entryFromBoxes();
            entry.tipo = QString(m_context.state.tipo_a_adicionar);
            // The last-update date is today, written as a two-digit day, a two-digit month and a
            // four-digit year, separated by dashes.
            entry.dataUltAct = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
            device_register::addDevice(definicoes, entry);
            stored = true;
        }))
        return; // nothing was stored; the window stays as it was
    if (refusal == EditorMessage::SerialExists) {
        // Ends the add at once: Ok and Cancelar stay as they are.
        tell(*refusal);
        return;
    }
    // Any other refusal is reported, and the add still finishes below: the localities are rebuilt
    // and Ok and Cancelar turn off until the next change.
    if (refusal)
        tell(*refusal);
    // After a store, the new serial joins the list and the form empties. Emptying the serial box
    // turns Ok and Cancelar on, and the last line turns them off again.
    if (stored) {
        refillSerialNumbers();
        clearForm();
    }

    // Back to the transfer only once the device it met is in the register.
    if (stored && m_context.state.dispositivo_desconhecido == 1)
        returnToTransfer();
    rebuildLocalities();
    setOkCancelEnabled(false);
}

void Form_configuracao::returnToTransfer()
{
    // The return happens once: a later add is an ordinary one. The terminal
    // is still known to be there, so the user can go on with the transfer.
    m_context.state.dispositivo_desconhecido = 0;
    // The window is hidden first. The ContinueTransfer message is shown between the two signals.
    hide();
    emit returningToTransfer();
    tell(EditorMessage::ContinueTransfer);
    emit returnedToTransfer();
}

void Form_configuracao::change()
{
    // Ok and Cancelar are off while the confirmation is open. Any answer but Ok turns them back on
    // and changes nothing.
    setOkCancelEnabled(false);
    if (m_context.messages.show(editorMessage(EditorMessage::ConfirmChange)) != MessageAnswer::Ok) {
        setOkCancelEnabled(true);
        return;
    }
    const EditorInput input = inputFromBoxes();
    std::optional<EditorMessage> refusal;
    bool registered = false;
    bool changedMeanwhile = false;
    // Within one session, a serial number that is not in the register stops the change with no
    // message, and the form is still reset below. Otherwise the checks run and then the entry is
    // written.
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            registered = device_register::containsSerial(definicoes, input.sn);
            if (!registered)
                return;
            refusal = editor_checks::change(input);
            if (refusal)
                return;
            RegisterEntry entry = entryFromBoxes();
            entry.sn = input.sn;
            // The shown copy is passed only when it belongs to the serial number now in the box. A
            // result of 0 from changeDevice is taken as the stored record no longer matching what
            // was shown.
            const bool shown = m_shown && m_shown->sn == input.sn;
            changedMeanwhile = device_register::changeDevice(definicoes, entry, shown ? &*m_shown : nullptr) == 0;
        })) {
        // When the database cannot be used, the form and the mode stay as they were and Ok and
        // Cancelar come back on.
        setOkCancelEnabled(true);
        return;
    }
    if (changedMeanwhile) {
        // Another workstation changed the device since it was shown here.
        m_context.messages.inform(
            tr("Alteração de dados"),
            tr("Este equipamento foi alterado noutro posto depois de ser mostrado aqui. A alteração não foi "
               "gravada: escolha-o de novo e repita-a."),
            MessageIcon::Warning);
        setOkCancelEnabled(true);
        return;
    }
    if (refusal) {
        // Change mode stays on, Ok and Cancelar off.
        tell(*refusal);
        return;
    }
    // An unregistered serial number skips the message and the lock of the inputs, but the reset
    // below still runs.
    if (registered) {
        tell(EditorMessage::ChangeDone);
        setInputsEnabled(false, true);
    }

    clearForm();
    // Back to add mode: change mode off, Alterar enabled again and the add title restored.
    m_context.state.modo_alteracao = false;
    setOkCancelEnabled(true);
    Command_alterar->setEnabled(true);
    setWindowTitle(tr("Adicionar Equipamento"));
    rebuildLocalities();
    setOkCancelEnabled(false);
}

void Form_configuracao::enterChangeMode()
{
    // The serial list is refilled and the form emptied before the mode switches, so the user
    // starts from an empty serial box. Only that box is enabled here; the other inputs open once a
    // serial number is picked.
    refillSerialNumbers();
    clearForm();
    m_context.state.modo_alteracao = true;
    Command_alterar->setEnabled(false);
    setWindowTitle(tr("Alterar Equipamento"));
    Combo_ns->setEnabled(true);
}

void Form_configuracao::cancel()
{
    // Leaves change mode and returns to load's idle state without refilling the lists. Ok and
    // Cancelar are turned off last, after clearForm's changes may have turned them on.
    clearForm();
    m_context.state.modo_alteracao = false;
    setInputsEnabled(false, true);
    Command_alterar->setEnabled(true);
    setOkCancelEnabled(false);
}

void Form_configuracao::clearForm()
{
    // In this order; emptying the name runs the client lookup with an empty
    // name, emptying the serial number is a change of that box.
    Text_telemovel->clear();
    Text_morada->clear();
    Combo_nome->setEditText(QString());
    Combo_descricao->setEditText(QString());
    Combo_ns->setEditText(QString());
    Combo_localidade->setEditText(QString());
    Text_percentagem->clear();
    Text_telefone->clear();
    Text_contacto->clear();
    Text_nc->clear();
    Text_observacoes->clear();
    Check_activo->setChecked(false);
}

EditorInput Form_configuracao::inputFromBoxes() const
{
    // Only the four texts the editor checks look at: the serial number, the percentage as typed,
    // the client name and the locality.
    return EditorInput{Combo_ns->currentText(), Text_percentagem->text(), Combo_nome->currentText(),
                       Combo_localidade->currentText()};
}

RegisterEntry Form_configuracao::entryFromBoxes() const
{
    RegisterEntry e;
    e.sn = Combo_ns->currentText();
    // Text that is not a whole number from 0 to 100 is stored as 0; for example, "40%" or "101"
    // give 0. In add and change the checks run before this is built.
    e.percentagem = storablePercentage(Text_percentagem->text()).value_or(0);
    e.nome = Combo_nome->currentText();
    e.morada = Text_morada->toPlainText();
    e.telefone = Text_telefone->text();
    e.telemovel = Text_telemovel->text();
    e.localidade = Combo_localidade->currentText();
    e.contacto = Text_contacto->text();
    e.descricao = Combo_descricao->currentText();
    e.nc = Text_nc->text();
    e.obs = Text_observacoes->toPlainText();
    e.activo = Check_activo->isChecked() ? 1 : 0;
    return e;
}

// Shows the message in the run's language and ignores the answer.
void Form_configuracao::tell(EditorMessage which)
{
    m_context.messages.show(editorMessage(which));
}

} // namespace brisvana
