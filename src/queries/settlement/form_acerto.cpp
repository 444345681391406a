#include "queries/settlement/form_acerto.h"

#include "context/app_context.h"
#include "platform/combo_lists.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_table.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "store/database.h"
#include "store/device_register.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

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
    const QDate today = QDate::currentDate();
    DTPicker_inicio = makeDatePicker(this, "DTPicker_inicio", m_context.languageLocale());
    DTPicker_inicio->setDate(QDate(today.year(), today.month(), 1));
    DTPicker_fim = makeDatePicker(this, "DTPicker_fim", m_context.languageLocale());
    DTPicker_fim->setDate(today);
    Label_inicio = namedBuddyLabel(this, "Label_inicio", tr("&Desde"), DTPicker_inicio);
    Label_fim = namedBuddyLabel(this, "Label_fim", tr("A&té"), DTPicker_fim);
    Check_todos = named<QCheckBox>(this, "Check_todos");
    Check_todos->setText(tr("T&odos"));
    Check_todos->setChecked(true);
    Combo_nome = named<QComboBox>(this, "Combo_nome");
    Combo_localidade = named<QComboBox>(this, "Combo_localidade");
    for (QComboBox *combo : {Combo_nome, Combo_localidade}) {
        combo->setEnabled(false);
        combo->setMinimumContentsLength(20);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    Label_nome = namedBuddyLabel(this, "Label_nome", tr("&Cliente"), Combo_nome);
    Label2 = namedBuddyLabel(this, "Label2", tr("&Localidade"), Combo_localidade);
    MSFlexGrid1 = named<FlexGrid>(this, "MSFlexGrid1");
    MSFlexGrid1->setAccessibleName(windowTitle());
    Command_previsualizar = namedButton(this, "Command_previsualizar", tr("Pré-visualizar"));
    Command_imprimir = namedButton(this, "Command_imprimir", tr("Imprimir"));
    Command_exportar = namedButton(this, "Command_exportar", exportActionText());
    Command_anterior = namedButton(this, "Command_anterior", tr("Voltar"));
    Command_ver = namedButton(this, "Command_ver", tr("Actualizar"));
    // Until a statement has been run here, TbAcertoContas may hold another one.
    Command_previsualizar->setEnabled(false);
    Command_imprimir->setEnabled(false);

    auto *selection = new QGridLayout;
    selection->addWidget(Label_inicio, 0, 0, Qt::AlignHCenter);
    selection->addWidget(DTPicker_inicio, 1, 0);
    selection->addWidget(Label_fim, 0, 1, Qt::AlignHCenter);
    selection->addWidget(DTPicker_fim, 1, 1);
    selection->addWidget(Check_todos, 1, 2);
    selection->addWidget(Label_nome, 0, 3, Qt::AlignHCenter);
    selection->addWidget(Combo_nome, 1, 3);
    selection->addWidget(Label2, 0, 4, Qt::AlignHCenter);
    selection->addWidget(Combo_localidade, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_previsualizar);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    buttons->addWidget(Command_ver);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    QWidget *const tabOrder[] = {
        DTPicker_inicio,       DTPicker_fim,     Check_todos,      Combo_nome,       Combo_localidade, MSFlexGrid1,
        Command_previsualizar, Command_imprimir, Command_exportar, Command_anterior, Command_ver};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    DTPicker_inicio->setFocus();
    // Wide enough for every column of the statement.
    resize(1140, 580);

    connect(Check_todos, &QCheckBox::toggled, this, &Form_acerto::allClientsToggled);
    connect(Combo_nome, &QComboBox::currentIndexChanged, this, &Form_acerto::nameChosen);
    connect(Command_ver, &QPushButton::clicked, this, &Form_acerto::runStatement);
    connect(Command_previsualizar, &QPushButton::clicked, this, [this] { print(ReportDestination::Preview); });
    connect(Command_imprimir, &QPushButton::clicked, this, [this] { print(ReportDestination::Printer); });
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);

    // A PDF holds the printed statement of the last run here; before any,
    // the statement's table may hold another run's rows, so it holds the grid.
    QAction *exportAction = addExportAction(
        this, MSFlexGrid1, m_context,
        ExportSource{[this] { return m_result; },
                     [this]() -> std::shared_ptr<const PagedDocument> {
                         if (!m_statementShown)
                             return nullptr;
                         return makeReport(m_context.workingFolder, settlementTemplate(), m_context.state.idioma);
                     }});
    connect(Command_exportar, &QPushButton::clicked, exportAction, &QAction::trigger);
}

void Form_acerto::allClientsToggled()
{
    const bool all = Check_todos->isChecked();
    Combo_nome->setEnabled(!all);
    Combo_localidade->setEnabled(!all);
    if (!all && !m_clientsListed)
        listClients();
}

void Form_acerto::listClients()
{
    // The clients of the register and those with takings on record (a
    // client whose devices have all gone elsewhere may still have days to
    // settle), each name once, in the order of names. Looked up when first
    // asked for, so that a statement of all clients needs none of it.
    m_clientsListed = true;
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::appendMissing(Combo_nome, device_register::fieldValues(definicoes, RegisterListField::ClientName),
                                   true);
    });
    m_context.tellingDatabaseFailures([&] { m_clientsWithTakings = clientsWithTakings(m_context.workingFolder); });
    QStringList names;
    for (const SettlementClient &client : m_clientsWithTakings)
        names << client.nome;
    combo_lists::appendMissing(Combo_nome, names, true);
    Combo_nome->setCurrentIndex(-1);
}

void Form_acerto::nameChosen()
{
    // The localities of the chosen name, in the register and on its takings;
    // the one of its last device in the register is shown, else the first.
    Combo_localidade->clear();
    const QString name = Combo_nome->currentText();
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
    combo_lists::appendMissing(Combo_localidade, localities, true);
    const int registered =
        records.empty() ? -1 : Combo_localidade->findText(records.back().localidade, Qt::MatchExactly);
    Combo_localidade->setCurrentIndex(registered >= 0 ? registered : 0);
}

void Form_acerto::runStatement()
{
    const QDate first = DTPicker_inicio->date();
    const QDate last = DTPicker_fim->date();
    if (first > last) {
        // The revenue's words for the same mistake.
        m_context.messages.inform(
            errorTitle(),
            QCoreApplication::translate("brisvana::Form_consulta2", "A data inicial deverá ser anterior à data final!"),
            MessageIcon::Error);
        return;
    }
    SettlementSelection selection;
    if (!Check_todos->isChecked()) {
        selection.allClients = false;
        selection.nome = Combo_nome->currentText();
        selection.localidade = Combo_localidade->currentText();
        if (selection.nome.isEmpty() || selection.localidade.isEmpty()) {
            m_context.messages.inform(errorTitle(), tr("Escolha um cliente e a sua localidade, ou marque \"Todos\"."));
            return;
        }
    }

    std::vector<SettlementStatement> statements;
    if (!m_context.tellingDatabaseFailures(
            [&] { statements = runSettlement(m_context.workingFolder, first, last, selection); }))
        return;

    m_result =
        settlement_table::table(statements, selection.allClients, settlement_table::title(first, last, selection));
    MSFlexGrid1->showTable(m_result);
    m_statementShown = true;
    Command_previsualizar->setEnabled(true);
    Command_imprimir->setEnabled(true);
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
