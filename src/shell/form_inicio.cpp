#include "shell/form_inicio.h"

#include "context/app_context.h"
#include "context/language.h"
#include "link/port_failure.h"
#include "link/serial_port.h"
#include "link/terminal_presence.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/pictograms.h"
#include "queries/alerts/form_alertas.h"
#include "queries/client/form_consulta.h"
#include "queries/history/form_relatorios.h"
#include "queries/priority/form_maq_a_actualizar.h"
#include "queries/revenue/form_consulta2.h"
#include "queries/settlement/form_acerto.h"
#include "queries/trend/form_evolucao.h"
#include "queries/update/form_consulta1.h"
#include "register/form_configuracao.h"
#include "shell/form_login.h"
#include "shell/form_outra_porta.h"
#include "shell/form_palavra_passe.h"
#include "store/database.h"
#include "store/settings.h"
#include "transfer/transfer_sequence.h"

#include <QCloseEvent>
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
    mun_cliente = namedAction(mnu_opcoes_consulta, "mun_cliente", QStringLiteral("Por &Cliente"));
    connect(mun_cliente, &QAction::triggered, this, &Form_inicio::showClientQuery);
    mnu_datas = namedAction(mnu_opcoes_consulta, "mnu_datas", QStringLiteral("Por &Datas"));
    connect(mnu_datas, &QAction::triggered, this, &Form_inicio::showRevenueQuery);
    mnu_actualizacao = namedAction(mnu_opcoes_consulta, "mnu_actualizacao", QStringLiteral("Por &Actualização"));
    connect(mnu_actualizacao, &QAction::triggered, this, &Form_inicio::showUpdateQuery);
    mnu_a_actualizar = namedAction(mnu_opcoes_consulta, "mnu_a_actualizar", QStringLiteral("&Visitas Prioritárias"));
    connect(mnu_a_actualizar, &QAction::triggered, this, [this] {
        // Already loaded (as after start-up): shown with its last result.
        Form_maq_a_actualizar &w = priorityVisits();
        w.show();
        w.raise();
    });
    mnu_relatorios = namedAction(mnu_opcoes_consulta, "mnu_relatorios", QStringLiteral("&Relatórios"));
    connect(mnu_relatorios, &QAction::triggered, this, &Form_inicio::showReportHistory);
    mnu_acerto = namedAction(mnu_opcoes_consulta, "mnu_acerto", settlementCaption());
    connect(mnu_acerto, &QAction::triggered, this, &Form_inicio::showSettlement);
    mnu_evolucao = namedAction(mnu_opcoes_consulta, "mnu_evolucao", tr("&Evolução"));
    connect(mnu_evolucao, &QAction::triggered, this, [this] { (new Form_evolucao(m_context, this))->show(); });
    mnu_alertas = namedAction(mnu_opcoes_consulta, "mnu_alertas", tr("A&lertas"));
    connect(mnu_alertas, &QAction::triggered, this, [this] { (new Form_alertas(m_context, this))->show(); });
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
    mnu_opcoes_consulta->setTitle(tr("&Consulta"));
    mun_cliente->setText(tr("Por &cliente"));
    mnu_datas->setText(tr("Por &datas"));
    mnu_actualizacao->setText(tr("Por &actualização"));
    mnu_a_actualizar->setText(tr("&Visitas Prioritárias"));
    mnu_relatorios->setText(tr("&Relatórios"));
    mnu_acerto->setText(settlementCaption());
    mnu_evolucao->setText(tr("&Evolução"));
    mnu_alertas->setText(tr("A&lertas"));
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
    if (!m_priorityVisits) {
        m_priorityVisits = new Form_maq_a_actualizar(m_context, this);
        connect(m_priorityVisits, &Form_maq_a_actualizar::mainWindowHidden, this, [this] { m_hiddenByWarning = true; });
        m_priorityVisits->load();
    }
    return *m_priorityVisits;
}

void Form_inicio::showAfterStartup()
{
    if (!m_hiddenByWarning || !m_priorityVisits || !m_priorityVisits->isVisible())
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

void Form_inicio::showClientQuery()
{
    // Loaded when first shown; a window already open comes to the front as it is.
    if (!m_clientQuery || !m_clientQuery->isVisible()) {
        m_clientQuery = new Form_consulta(m_context, this);
        m_clientQuery->load();
        m_clientQuery->show();
    }
    m_clientQuery->raise();
    m_clientQuery->activateWindow();
}

void Form_inicio::showRevenueQuery()
{
    // One revenue window at a time, so that its "Imprimir" prints the result
    // it shows: a window already open comes to the front, and the item
    // presses its "Actualizar", which runs the query only while the button
    // is enabled. A window just loaded opens on today's revenue of all
    // clients.
    const bool loading = !m_revenueQuery || !m_revenueQuery->isVisible();
    if (loading) {
        m_revenueQuery = new Form_consulta2(m_context, this);
        m_revenueQuery->show();
    }
    m_revenueQuery->raise();
    m_revenueQuery->activateWindow();
    if (loading)
        m_revenueQuery->runQuery();
    else
        m_revenueQuery->pressUpdate();
}

void Form_inicio::showUpdateQuery()
{
    if (!m_updateQuery || !m_updateQuery->isVisible()) {
        m_updateQuery = new Form_consulta1(m_context, this);
        m_updateQuery->load();
        m_updateQuery->show();
    }
    m_updateQuery->raise();
    m_updateQuery->activateWindow();
}

void Form_inicio::showReportHistory()
{
    // Loaded when first shown, with the reading times of that moment.
    if (!m_reportHistory || !m_reportHistory->isVisible()) {
        m_reportHistory = new Form_relatorios(m_context, this);
        m_reportHistory->show();
    }
    m_reportHistory->raise();
    m_reportHistory->activateWindow();
}

QString Form_inicio::settlementCaption()
{
    return tr("Acer&to de Contas");
}

void Form_inicio::showSettlement()
{
    // One settlement window at a time, so that its printing prints the
    // statement it shows: a window already open comes to the front as it
    // is; a window just loaded opens on this month's statement of all clients.
    if (!m_settlement || !m_settlement->isVisible()) {
        m_settlement = new Form_acerto(m_context, this);
        m_settlement->show();
        m_settlement->runStatement();
    }
    m_settlement->raise();
    m_settlement->activateWindow();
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
