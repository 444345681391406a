#include "queries/settlement/form_acerto.h"

#include "context/app_context.h"
#include "platform/combo_lists.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/selection/period_client_panel.h"
#include "queries/settlement/issued_window.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_counts.h"
#include "queries/settlement/settlement_table.h"
#include "queries/settlement/statement_issue.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/issued_statements.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

Form_acerto::Form_acerto(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_acerto"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Acerto de Contas"));

    // A month's settlement is the usual one: from its first day to today.
    m_selection = new PeriodClientPanel(this, PeriodClientPanel::Period::Days, m_context.languageLocale());
    m_selection->addClientChoice();
    MSFlexGrid1 = m_selection->addGrid(windowTitle());
    Command_previsualizar = namedButton(this, "Command_previsualizar", tr("Pré-visualizar"));
    Command_imprimir = namedButton(this, "Command_imprimir", tr("Imprimir"));
    // A PDF holds the printed statement of the last run here; before any,
    // the statement's table may hold another run's rows, so it holds the grid.
    Command_exportar = m_selection->addExportButton(
        m_context, ExportSource{[this] { return m_result; },
                                [this]() -> std::shared_ptr<const PagedDocument> {
                                    if (!m_statementShown)
                                        return nullptr;
                                    return makeReport(m_context.workingFolder, settlementTemplate(),
                                                      m_context.state.idioma);
                                }});
    Command_anterior = namedButton(this, "Command_anterior", tr("Voltar"));
    Command_ver = namedButton(this, "Command_ver", tr("Actualizar"));
    // Issuing keeps the statement shown of one client as it is, under a
    // number; the statements issued are listed and printed again from there.
    Command_emitir = namedButton(this, "Command_emitir", tr("&Emitir"));
    Command_emitir->setEnabled(false);
    Command_emitidos = namedButton(this, "Command_emitidos", tr("Acertos E&mitidos…"));
    // Reached by their Alt letters, they stay out of the window's tab chain,
    // which ends on "Actualizar" as it always did.
    Command_emitir->setFocusPolicy(Qt::ClickFocus);
    Command_emitidos->setFocusPolicy(Qt::ClickFocus);
    // Until a statement has been run here, TbAcertoContas may hold another one.
    Command_previsualizar->setEnabled(false);
    Command_imprimir->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_previsualizar);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    buttons->addWidget(Command_ver);
    buttons->addWidget(Command_emitir);
    buttons->addWidget(Command_emitidos);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_selection->makeLayout());
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    const QList<QWidget *> tabOrder =
        m_selection->tabOrder() + QList<QWidget *>{MSFlexGrid1,      Command_previsualizar, Command_imprimir,
                                                   Command_exportar, Command_anterior,      Command_ver};
    setTabChain(tabOrder);
    m_selection->first()->setFocus();
    // Wide enough for every column of the statement.
    resize(1140, 580);

    connect(m_selection, &PeriodClientPanel::choicesWanted, this, &Form_acerto::listClients);
    connect(m_selection->name(), &QComboBox::currentIndexChanged, this, &Form_acerto::nameChosen);
    connect(Command_ver, &QPushButton::clicked, this, &Form_acerto::runStatement);
    connect(Command_previsualizar, &QPushButton::clicked, this, [this] { print(ReportDestination::Preview); });
    connect(Command_imprimir, &QPushButton::clicked, this, [this] { print(ReportDestination::Printer); });
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    connect(Command_emitir, &QPushButton::clicked, this, &Form_acerto::issueStatement);
    connect(Command_emitidos, &QPushButton::clicked, this, [this] { showIssued(); });
    pressOnEscape(Command_anterior);
}

void Form_acerto::listClients()
{
    // The clients of the register and those with takings on record (a
    // client whose devices have all gone elsewhere may still have days to
    // settle), each name once, in the order of names. Looked up when first
    // asked for, so that a statement of all clients needs none of it.
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::appendMissing(m_selection->name(),
                                   device_register::fieldValues(definicoes, RegisterListField::ClientName), true);
    });
    m_context.tellingDatabaseFailures([&] { m_clientsWithTakings = clientsWithTakings(m_context.workingFolder); });
    QStringList names;
    for (const SettlementClient &client : m_clientsWithTakings)
        names << client.nome;
    combo_lists::appendMissing(m_selection->name(), names, true);
    m_selection->name()->setCurrentIndex(-1);
}

void Form_acerto::nameChosen()
{
    // The localities of the chosen name, in the register and on its takings;
    // the one of its last device in the register is shown, else the first.
    m_selection->locality()->clear();
    const QString name = m_selection->name()->currentText();
    if (name.isEmpty())
        return;
    std::vector<ClientDetails> records;
    m_context.withDatabase(DatabaseFile::Definicoes,
                           [&](Database &definicoes) { records = device_register::clientRecords(definicoes, name); });
    QStringList localities;
    for (const ClientDetails &record : records)
        localities << record.localidade;
    for (const SettlementClient &client : m_clientsWithTakings) {
        if (client.nome == name)
            localities << client.localidade;
    }
    combo_lists::appendMissing(m_selection->locality(), localities, true);
    const int registered =
        records.empty() ? -1 : m_selection->locality()->findText(records.back().localidade, Qt::MatchExactly);
    m_selection->locality()->setCurrentIndex(registered >= 0 ? registered : 0);
}

void Form_acerto::runStatement()
{
    const auto days = m_selection->chosenDays(m_context.messages);
    if (!days)
        return;
    const QDate first = days->first;
    const QDate last = days->second;
    SettlementSelection selection;
    if (!m_selection->all()->isChecked()) {
        selection.allClients = false;
        selection.nome = m_selection->name()->currentText();
        selection.localidade = m_selection->locality()->currentText();
        if (selection.nome.isEmpty() || selection.localidade.isEmpty()) {
            m_context.messages.inform(errorTitle(), tr("Escolha um cliente e a sua localidade, ou marque \"Todos\"."));
            return;
        }
    }

    std::vector<SettlementStatement> statements;
    ResultTable result;
    if (!m_context.tellingDatabaseFailures([&] {
            statements = runSettlement(m_context.workingFolder, first, last, selection);
            result = settlement_table::table(statements, selection.allClients,
                                             settlement_table::title(first, last, selection));
            settlement_counts::addCountedCash(m_context.workingFolder, first, last, selection, statements, result);
        }))
        return;

    m_result = result;
    MSFlexGrid1->showTable(m_result);
    m_statementShown = true;
    m_shownFirst = first;
    m_shownLast = last;
    m_shownSelection = selection;
    Command_previsualizar->setEnabled(true);
    Command_imprimir->setEnabled(true);
    Command_emitir->setEnabled(true);
}

void Form_acerto::issueStatement()
{
    if (!m_statementShown)
        return;
    if (m_shownSelection.allClients) {
        m_context.messages.inform(errorTitle(), tr("Um acerto é emitido para um cliente: escolha o cliente e a sua "
                                                   "localidade e carregue em \"Actualizar\"."));
        return;
    }
    qint32 numero = 0;
    try {
        if (!m_context.tellingDatabaseFailures([&] {
                numero = statement_issue::issue(m_context.workingFolder, m_shownFirst, m_shownLast,
                                                m_shownSelection.nome, m_shownSelection.localidade,
                                                cash_counts::currentUser(), QDateTime::currentDateTime());
            }))
            return;
    } catch (const StatementRefused &e) {
        m_context.messages.inform(errorTitle(), e.userText(), MessageIcon::Warning);
        return;
    }
    m_context.messages.inform(windowTitle(), tr("Emitido o acerto n.º %1.").arg(numero), MessageIcon::Information);
    showIssued(numero);
}

void Form_acerto::showIssued(std::optional<qint32> numero)
{
    QString nome = m_selection->name()->currentText();
    QString localidade = m_selection->locality()->currentText();
    if (numero) {
        nome = m_shownSelection.nome;
        localidade = m_shownSelection.localidade;
    }
    if (nome.isEmpty() || localidade.isEmpty()) {
        m_context.messages.inform(errorTitle(), tr("Escolha um cliente e a sua localidade."));
        return;
    }
    auto *window = new IssuedStatementsWindow(m_context, this, nome, localidade);
    window->show();
    window->refresh(numero);
}

void Form_acerto::print(ReportDestination destination)
{
    // The last statement run here, kept in TbAcertoContas.
    runReport(reportServices(m_context), ReportRequest{settlementTemplate(), destination, windowTitle()});
}

void Form_acerto::closeEvent(QCloseEvent *event)
{
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
