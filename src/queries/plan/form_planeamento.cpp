/*
 * Builds the visit plan window: the day, the least income, client and locality choices, a grid and
 * the buttons. runPlan reads the choices through chosen, runs runVisitPlan on the working folder
 * and shows plan_table's table of the result. m_planShown then lets preview, print and the PDF
 * export use the report of TbPlaneamento. Closing deletes the window and shows the main window
 * again.
 */
#include "queries/plan/form_planeamento.h"

#include "context/app_context.h"
#include "platform/combo_lists.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/plan/plan_table.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "store/database.h"
#include "store/device_register.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

Form_planeamento::Form_planeamento(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_planeamento"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Planeamento"));

    DTPicker_dia = makeDatePicker(this, "DTPicker_dia", m_context.languageLocale());
    // The plan starts on today, so a window just opened can show today's plan at once.
    DTPicker_dia->setDate(QDate::currentDate());
    Text_minimo = named<QLineEdit>(this, "Text_minimo");
    // chosen parses this default text on the first run, before the user has typed any.
    Text_minimo->setText(QStringLiteral("0,00"));
    Combo_nome = named<QComboBox>(this, "Combo_nome");
    Combo_localidade = named<QComboBox>(this, "Combo_localidade");
    for (QComboBox *list : {Combo_nome, Combo_localidade}) {
        // The lists size to 20 characters rather than to their longest entry, so a long client
        // name cannot widen the row of choices.
        list->setMinimumContentsLength(20);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto *dayCaption = namedBuddyLabel(this, "Label_dia", tr("&Dia"), DTPicker_dia);
    auto *minimumCaption = namedBuddyLabel(this, "Label_minimo", tr("Receita &mínima (€)"), Text_minimo);
    auto *nameCaption = namedBuddyLabel(this, "Label_nome", tr("&Cliente"), Combo_nome);
    auto *localityCaption = namedBuddyLabel(this, "Label_localidade", tr("&Localidade"), Combo_localidade);

    MSFlexGrid1 = named<FlexGrid>(this, "MSFlexGrid1");
    MSFlexGrid1->setAccessibleName(windowTitle());
    Command_previsualizar = namedButton(this, "Command_previsualizar", tr("Pré-visualizar"));
    Command_imprimir = namedButton(this, "Command_imprimir", tr("Imprimir"));
    // A PDF holds the printed route sheet of the last plan run here; before
    // any, the plan's table may hold another run's rows, so it holds the grid.
    Command_exportar = namedButton(this, "Command_exportar", exportActionText());
    // The action is tied to the grid, and the button only triggers it, so both go through the one
    // export path.
    QAction *exportAction = addExportAction(
        this, MSFlexGrid1, m_context,
        ExportSource{[this] { return m_result; },
                     [this]() -> std::shared_ptr<const PagedDocument> {
                         if (!m_planShown)
                             return nullptr;
                         return makeReport(m_context.workingFolder, visitPlanTemplate(), m_context.state.idioma);
                     }});
    connect(Command_exportar, &QPushButton::clicked, exportAction, &QAction::trigger);
    Command_anterior = namedButton(this, "Command_anterior", tr("Voltar"));
    Command_ver = namedButton(this, "Command_ver", tr("Actualizar"));
    // Both print TbPlaneamento, which holds this window's plan only after runPlan has succeeded.
    Command_previsualizar->setEnabled(false);
    Command_imprimir->setEnabled(false);

    auto *choices = new QGridLayout;
    // Each caption is centred above its control, in columns 0 to 3. The stretch set on column 4
    // after the loop keeps them to the left.
    const std::pair<QLabel *, QWidget *> placed[] = {{dayCaption, DTPicker_dia},
                                                     {minimumCaption, Text_minimo},
                                                     {nameCaption, Combo_nome},
                                                     {localityCaption, Combo_localidade}};
    int column = 0;
    for (const auto &[caption, control] : placed) {
        choices->addWidget(caption, 0, column, Qt::AlignHCenter);
        choices->addWidget(control, 1, column);
        ++column;
    }
    choices->setColumnStretch(column, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_previsualizar);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    buttons->addWidget(Command_ver);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    const QList<QWidget *> tabOrder{
        DTPicker_dia,          Text_minimo,      Combo_nome,       Combo_localidade, MSFlexGrid1,
        Command_previsualizar, Command_imprimir, Command_exportar, Command_anterior, Command_ver};
    setTabChain(tabOrder);
    DTPicker_dia->setFocus();
    resize(1240, 580);

    // The lists are filled once, when the window is built.
    listChoices();
    connect(Command_ver, &QPushButton::clicked, this, &Form_planeamento::runPlan);
    connect(Command_previsualizar, &QPushButton::clicked, this, [this] { print(ReportDestination::Preview); });
    connect(Command_imprimir, &QPushButton::clicked, this, [this] { print(ReportDestination::Printer); });
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);
}

void Form_planeamento::listChoices()
{
    // The clients and localities of the register, each once, in the order
    // of names, after an empty entry that chooses every one.
    Combo_nome->addItem(QString());
    Combo_localidade->addItem(QString());
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::appendMissing(Combo_nome, device_register::fieldValues(definicoes, RegisterListField::ClientName),
                                   true);
        combo_lists::appendMissing(Combo_localidade,
                                   device_register::fieldValues(definicoes, RegisterListField::Locality), true);
    });
    // Both lists show the empty entry once filled, so a first run chooses every client and
    // locality.
    Combo_nome->setCurrentIndex(0);
    Combo_localidade->setCurrentIndex(0);
}

std::optional<PlanChoice> Form_planeamento::chosen()
{
    PlanChoice choice;
    choice.day = DTPicker_dia->date();
    // When the minimum cannot be read, the user is told, focus returns to the field and no plan
    // runs; the grid keeps the last plan.
    const std::optional<qint64> minimum = minimumOfText(Text_minimo->text());
    if (!minimum) {
        m_context.messages.inform(errorTitle(), tr("Escreva a receita mínima em euros, por exemplo 12,50."));
        Text_minimo->setFocus();
        return std::nullopt;
    }
    choice.minimumIncome = *minimum;
    // An empty client or locality text leaves that filter unset, and the plan covers every one.
    if (!Combo_nome->currentText().isEmpty())
        choice.client = Combo_nome->currentText();
    if (!Combo_localidade->currentText().isEmpty())
        choice.locality = Combo_localidade->currentText();
    return choice;
}

void Form_planeamento::runPlan()
{
    const std::optional<PlanChoice> choice = chosen();
    if (!choice)
        return;
    std::vector<PlanLocality> plan;
    // tellingDatabaseFailures tells the user of a failed run and returns false; the grid and the
    // buttons then keep the previous plan.
    if (!m_context.tellingDatabaseFailures([&] { plan = runVisitPlan(m_context.workingFolder, *choice); }))
        return;
    m_result = plan_table::table(plan, plan_table::title(*choice));
    MSFlexGrid1->showTable(m_result);
    // From here the export may build the route sheet, since TbPlaneamento holds the plan the grid
    // shows.
    m_planShown = true;
    Command_previsualizar->setEnabled(true);
    Command_imprimir->setEnabled(true);
}

void Form_planeamento::print(ReportDestination destination)
{
    // The last plan run here, kept in TbPlaneamento.
    runReport(reportServices(m_context), ReportRequest{visitPlanTemplate(), destination, windowTitle()});
}

void Form_planeamento::closeEvent(QCloseEvent *event)
{
    // The main window may be null; the close is accepted either way.
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
