#include "shell/form_inicio.h"

#include "context/app_context.h"
#include "context/language.h"
#include "link/port_failure.h"
#include "link/serial_port.h"
#include "link/terminal_presence.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/pictograms.h"
#include "queries/priority/form_maq_a_actualizar.h"
#include "queries/query_cards.h"
#include "queries/query_windows.h"
#include "register/form_configuracao.h"
#include "register/terms_window.h"
#include "shell/form_login.h"
#include "shell/form_outra_porta.h"
#include "shell/form_palavra_passe.h"
#include "store/database.h"
#include "store/settings.h"
#include "transfer/transfer_sequence.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

namespace brisvana {

namespace {

QAction *namedAction(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu *namedMenu(QWidget *parent, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// A query's caption in the run's language; the cards mark it in this
// window's context, whose menu shows it.
QString queryCaption(const QueryMenuItem &item)
{
    return QCoreApplication::translate("brisvana::Form_inicio", item.caption);
}

} // namespace

Form_inicio::Form_inicio(AppContext &context, SerialPort &port, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_link(port, context)
{
    setObjectName(QStringLiteral("Form_inicio"));
    setWindowTitle(QStringLiteral("Brisvana Remote"));

    Timer_sleep = new QTimer(this);
    Timer_sleep->setObjectName(QStringLiteral("Timer_sleep"));
    Timer_sleep->setSingleShot(true);
    Timer_config = new QTimer(this);
    Timer_config->setObjectName(QStringLiteral("Timer_config"));
    Timer_config->setInterval(1);

    buildMenus();
    buildButtons();
    m_transfer = std::make_unique<TransferSequence>(m_context, m_link, this, *Timer_config, *Timer_sleep,
                                                    [this]() -> Form_configuracao & { return equipmentEditor(); });
    connect(Command_actulizacao, &QToolButton::clicked, m_transfer.get(), &TransferSequence::open);
    setFixedSize(sizeHint().expandedTo(QSize(420, 260)));
}

Form_inicio::~Form_inicio() = default;

void Form_inicio::buildMenus()
{
    mnuconfiguracao = namedMenu(this, "mnuconfiguracao", QStringLiteral("&Configuração"));
    mnu_contadores = namedAction(mnuconfiguracao, "mnu_contadores", QStringLiteral("&Contadores"));
    mnu_pwd = namedAction(mnuconfiguracao, "mnu_pwd", QStringLiteral("&Password"));
    connect(mnu_contadores, &QAction::triggered, this, [this] { equipmentEditor().openFromMenu(); });
    connect(mnu_pwd, &QAction::triggered, this, &Form_inicio::showPasswordWindow);
    mnu_condicoes = namedAction(mnuconfiguracao, "mnu_condicoes", tr("Con&dições"));
    connect(mnu_condicoes, &QAction::triggered, this, &Form_inicio::showTermsWindow);
    menuBar()->addMenu(mnuconfiguracao);

    mnu_comunicaos = namedMenu(this, "mnu_comunicaos", QStringLiteral("Co&municações"));
    for (int i = 0; i < 4; ++i) {
        mnu_comm[i] = namedAction(mnu_comunicaos, QStringLiteral("mnu_comm%1").arg(i + 1).toLatin1().constData(),
                                  QStringLiteral("Com &%1").arg(i + 1));
        mnu_comm[i]->setCheckable(true);
        connect(mnu_comm[i], &QAction::triggered, this, [this, i] { selectPortFromMenu(i + 1); });
    }
    mnu_comunicaos->addSeparator();
    mnu_outra_porta = namedAction(mnu_comunicaos, "mnu_outra_porta", tr("&Outra porta…"));
    connect(mnu_outra_porta, &QAction::triggered, this, &Form_inicio::showOtherPortWindow);
    menuBar()->addMenu(mnu_comunicaos);

    // One item a language, named by its code ("mnu_PT"), in its own words,
    // whatever the run speaks; the first letter of the name is its mnemonic.
    mnu_help = namedMenu(this, "mnu_help", QStringLiteral("&Idioma"));
    const std::vector<Language> &all = languages();
    for (size_t i = 0; i < all.size(); ++i) {
        QAction *item = namedAction(mnu_help, (QStringLiteral("mnu_") + all[i].code).toLatin1().constData(),
                                    QLatin1Char('&') + all[i].name);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { switchLanguage(int(i)); });
        mnu_idiomas.append(item);
    }
    setLanguageMarks(0);
    menuBar()->addMenu(mnu_help);
    openOnF10(menuBar());

    // Never on the menu bar: popped up by "Consultas" once the administrator
    // has logged in.
    mnu_opcoes_consulta = namedMenu(this, "mnu_opcoes_consulta", QStringLiteral("&Opções de consulta"));
    // One item a query card, in the cards' order; each opens the window its
    // folder registers.
    for (const QueryCard *card : menuCards()) {
        const QueryMenuItem &item = *card->menu;
        QAction *action = namedAction(mnu_opcoes_consulta, item.objectName,
                                      item.firstCaption ? QString::fromUtf8(item.firstCaption) : queryCaption(item));
        const QueryWindowOpener open = queryWindowOpener(card->name);
        connect(action, &QAction::triggered, this, [this, open] {
            if (open)
                open(m_context, this);
        });
        m_queryItems.push_back({action, &item});
    }
}

void Form_inicio::buildButtons()
{
    auto *central = new QWidget(this);
    auto *layout = new QGridLayout(central);
    layout->setContentsMargins(24, 24, 24, 8);
    layout->setHorizontalSpacing(24);

    const auto makeButton = [central](const char *name, const QString &caption, const QIcon &icon) {
        auto *button = new QToolButton(central);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setIcon(icon);
        button->setIconSize(QSize(72, 72));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(160, 130);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        pressOnEnter(button);
        return button;
    };
    Command_actulizacao = makeButton("Command_actulizacao", QStringLiteral("Transferir Dados"), transferPictogram());
    Command_consulta = makeButton("Command_consulta", QStringLiteral("Consultas"), queriesPictogram());
    layout->addWidget(Command_actulizacao, 0, 0);
    layout->addWidget(Command_consulta, 0, 1);

    Label_versao = new QLabel(QStringLiteral("v. 3.4"), central);
    Label_versao->setObjectName(QStringLiteral("Label_versao"));
    layout->addWidget(Label_versao, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    setCentralWidget(central);

    connect(Command_consulta, &QToolButton::clicked, this, &Form_inicio::showQueries);
}

void Form_inicio::setCaptions()
{
    mnuconfiguracao->setTitle(tr("&Configuração"));
    mnu_contadores->setText(tr("&Contadores"));
    mnu_pwd->setText(QStringLiteral("&Password"));
    mnu_condicoes->setText(tr("Con&dições"));
    mnu_opcoes_consulta->setTitle(tr("&Consulta"));
    for (const auto &[action, item] : m_queryItems)
        action->setText(queryCaption(*item));
    mnu_comunicaos->setTitle(tr("Co&municação"));
    mnu_outra_porta->setText(tr("&Outra porta…"));
    mnu_help->setTitle(tr("&Idioma"));
    Command_actulizacao->setText(tr("Transferir Dados"));
    Command_consulta->setText(tr("Consultas"));
}

void Form_inicio::setLanguageMarks(int idioma)
{
    for (int i = 0; i < mnu_idiomas.size(); ++i)
        mnu_idiomas[i]->setChecked(i == idioma);
}

void Form_inicio::setPortMarks(int porta)
{
    m_markedPort = porta;
    for (int i = 0; i < 4; ++i)
        mnu_comm[i]->setChecked(porta == i + 1);
}

void Form_inicio::load()
{
    ProgramState &state = m_context.state;
    state.transferencia_em_curso = 0;
    state.sessao_iniciada = false;
    state.link.estado_leitura = 0;
    state.link.terminal_presente = false;

    int porta = 0;
    try {
        Database definicoes(DatabaseFile::Definicoes, m_context.workingFolder);
        const CommunicationSettings settings = readCommunicationSettings(definicoes);
        porta = settings.porta;
        m_link.port.setCommPort(porta);
        m_link.port.assignDevices(readPortDevices(definicoes));

        // The stored language is read here and never written back.
        if (const std::optional<int> idioma = languageOfCode(settings.idioma)) {
            m_context.setLanguage(*idioma);
            setLanguageMarks(*idioma);
            setCaptions();
        }

        if (porta >= 1 && porta <= 4)
            setPortMarks(porta);

        // A file that is missing or cannot be written is told now, in the
        // run's language, not in the middle of the first transfer.
        checkDatabaseFiles(m_context.workingFolder);

        runPresenceCheck(m_link.port, state.link, *Timer_sleep);
    } catch (const DatabaseError &error) {
        m_context.tellDatabaseFailure(error);
        return;
    } catch (const PortError &error) {
        m_context.messages.show(portUnavailableMessage(portUnavailableText(porta), error));
        return;
    }

    state.arranque_feito = true;
    loadPriorityVisitsWindow();
}

void Form_inicio::loadPriorityVisitsWindow()
{
    // Loaded without being shown: its first refresh comes up with a warning
    // when devices have waited too long.
    priorityVisits();
}

Form_maq_a_actualizar &Form_inicio::priorityVisits()
{
    return Form_maq_a_actualizar::of(m_context, this);
}

void Form_inicio::showAfterStartup()
{
    const auto *warning = findChild<Form_maq_a_actualizar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!warning || !warning->hidMainWindow() || !warning->isVisible())
        show();
}

void Form_inicio::switchLanguage(int idioma)
{
    // Only this run changes: nothing is stored.
    m_context.setLanguage(idioma);
    setLanguageMarks(idioma);
    setCaptions();
}

void Form_inicio::selectPortFromMenu(int number)
{
    // Triggering a checkable item toggles its mark; the marks follow the
    // outcome of the selection instead.
    setPortMarks(m_markedPort);
    try {
        selectPort(m_link.port, number);
    } catch (const PortError &error) {
        m_context.messages.show(portUnavailableMessage(portUnavailableText(number), error));
        return;
    }
    setPortMarks(number);
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) { storePort(definicoes, number); });
}

void Form_inicio::showQueries()
{
    if (m_context.state.sessao_iniciada) {
        popUpQueryMenu();
        return;
    }
    // Before the first login of the run the login window asks for the
    // administrator password; after a correct one it pops the menu up itself.
    // A window that was closed and awaits its deletion does not count.
    if (!m_login || !m_login->isVisible()) {
        m_login = new form_login(
            m_context, [this] { popUpQueryMenu(); }, this);
        m_login->show();
    }
    m_login->raise();
    m_login->activateWindow();
}

void Form_inicio::popUpQueryMenu()
{
    // Under "Consultas", whether it was pressed with the mouse or a key, or
    // the login was answered: the menu belongs to the button, as a button's
    // drop-down menu does, and the pointer may rest anywhere, even where the
    // login window was.
    mnu_opcoes_consulta->popup(Command_consulta->mapToGlobal(QPoint(0, Command_consulta->height())));
}

void Form_inicio::showPasswordWindow()
{
    // No login is asked: the window asks for the old password instead.
    if (!m_passwordWindow || !m_passwordWindow->isVisible()) {
        m_passwordWindow = new Form_palavra_passe(m_context, this);
        m_passwordWindow->show();
    }
    m_passwordWindow->raise();
    m_passwordWindow->activateWindow();
}

void Form_inicio::showTermsWindow()
{
    if (!m_termsWindow || !m_termsWindow->isVisible()) {
        m_termsWindow = new TermsWindow(m_context, this);
        m_termsWindow->show();
    }
    m_termsWindow->raise();
    m_termsWindow->activateWindow();
}

void Form_inicio::showOtherPortWindow()
{
    if (!m_otherPortWindow || !m_otherPortWindow->isVisible()) {
        m_otherPortWindow = new Form_outra_porta(m_context, m_link.port, m_markedPort, this);
        connect(m_otherPortWindow, &Form_outra_porta::deviceChosen, this, &Form_inicio::selectPortFromMenu);
        m_otherPortWindow->show();
    }
    m_otherPortWindow->raise();
    m_otherPortWindow->activateWindow();
}

Form_configuracao &Form_inicio::equipmentEditor()
{
    if (!m_editor) {
        m_editor = new Form_configuracao(m_context, this);
        m_editor->load();
    }
    return *m_editor;
}

void Form_inicio::closeEvent(QCloseEvent *event)
{
    if (!m_saidGoodbye) {
        m_saidGoodbye = true;
        sayGoodbye(m_link.port);
    }
    event->accept();
    emit programEnded();
}

} // namespace brisvana
