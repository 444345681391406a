/*
 * Shows the priority-visits window: a days box, a grid of overdue devices, a note and three
 * buttons. refresh reads the days and runs refreshPriorityVisits, which also refills the printed
 * list's tables, then shows the result in the grid. Printing and the PDF export both read those
 * tables through the report template. At start-up the first refresh may show this window, hide the
 * main window and warn; closing shows the main window again.
 */
#include "queries/priority/form_maq_a_actualizar.h"

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "queries/priority/priority_table.h"
#include "queries/priority/priority_visits.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "store/database.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace brisvana {

Form_maq_a_actualizar::Form_maq_a_actualizar(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_maq_a_actualizar"));
    // Closing destroys the window, so the next call to of finds none and makes and loads a new
    // one, starting again from 30 days.
    setAttribute(Qt::WA_DeleteOnClose);

    Label_pesquisa = new QLabel(this);
    Label_pesquisa->setObjectName(QStringLiteral("Label_pesquisa"));
    // Starts at 30 days and takes at most two typed characters.
    Text_n_dias = new QLineEdit(QStringLiteral("30"), this);
    Text_n_dias->setObjectName(QStringLiteral("Text_n_dias"));
    Text_n_dias->setMaxLength(2);
    Text_n_dias->setMaximumWidth(40);
    Text_n_dias->setAlignment(Qt::AlignCenter);
    Label_pesquisa->setBuddy(Text_n_dias);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Command_ver = new QPushButton(this);
    Command_ver->setObjectName(QStringLiteral("Command_ver"));
    // Stays disabled until the days text changes. A successful refresh disables it again, while a
    // refused or failed one leaves it enabled.
    Command_ver->setEnabled(false);
    Command_imprimir = new QPushButton(this);
    Command_imprimir->setObjectName(QStringLiteral("Command_imprimir"));
    Command_anterior = new QPushButton(this);
    Command_anterior->setObjectName(QStringLiteral("Command_anterior"));

    auto *search = new QHBoxLayout;
    search->addWidget(Label_pesquisa);
    search->addWidget(Text_n_dias);
    search->addWidget(Label2);
    search->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_ver);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_anterior);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(Text_n_dias, &QLineEdit::textChanged, this, [this] { Command_ver->setEnabled(true); });
    connect(Command_ver, &QPushButton::clicked, this, &Form_maq_a_actualizar::refresh);
    connect(Command_imprimir, &QPushButton::clicked, this, &Form_maq_a_actualizar::print);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);

    // A PDF holds the printed list of the last refresh, which left its rows
    // in the list's table; before any refresh that table may hold an
    // earlier run's rows, so it holds the grid.
    addExportAction(this, MSFlexGrid1, m_context,
                    ExportSource{[this] { return m_result; },
                                 [this]() -> std::shared_ptr<const PagedDocument> {
                                     if (!m_refreshed)
                                         return nullptr;
                                     return makeReport(m_context.workingFolder, priorityVisitsTemplate(),
                                                       m_context.state.idioma);
                                 }});
}

// refresh runs before the captions are set, so a start-up warning can show the window while its
// labels are still empty.
void Form_maq_a_actualizar::load()
{
    refresh();
    setCaptions();
}

void Form_maq_a_actualizar::setCaptions()
{
    setWindowTitle(tr("Consultas de Equipamentos por Actualizar"));
    Label_pesquisa->setText(tr("Equipamentos não actualizados à mais de"));
    Label2->setText(tr("dias."));
    Command_ver->setText(tr("Actualizar"));
    Command_imprimir->setText(tr("Imprimir"));
    Command_anterior->setText(tr("Voltar"));
    Label1->setText(tr("Note que todos os equipamentos devem ser actualizados com uma periodicidade "
                       "máxima de 40 dias"));
}

void Form_maq_a_actualizar::refresh()
{
    // Only the first refresh of a run, the one at start-up, may warn, also
    // when it ends early: a later refresh by the user never hides the main
    // window.
    const bool startup = std::exchange(m_context.state.arranque_feito, false);
    bool whole = false;
    // The text is trimmed, then read as a whole number: " 7 " gives 7, while "" or "3a" fail. With
    // 0, today is the limit, so every device read today or earlier is listed.
    const int days = Text_n_dias->text().trimmed().toInt(&whole);
    if (!whole || days < 0) {
        // The last list stays.
        m_context.messages.inform(errorTitle(), tr("Escreva o número de dias como um número inteiro."));
        return;
    }

    std::vector<OverdueDevice> overdue;
    // When this returns false, refresh stops before touching m_result or the grid. The untrimmed
    // box text goes to n_dias, while title trims its own copy.
    if (!m_context.tellingDatabaseFailures(
            [&] { overdue = refreshPriorityVisits(m_context.workingFolder, days, Text_n_dias->text()); }))
        return;

    m_result = priority_table::table(overdue, priority_table::title(Text_n_dias->text()));
    MSFlexGrid1->showTable(m_result);
    // Lets the export build the PDF from the tables this refresh has just written.
    m_refreshed = true;

    // The warning needs both start-up and at least one overdue device.
    if (startup && !overdue.empty()) {
        show();
        // The hiding is recorded for hidMainWindow. closeEvent shows the main window whether or
        // not it was hidden.
        if (m_mainWindow) {
            m_mainWindow->hide();
            m_hidMainWindow = true;
        }
        m_context.messages.inform(errorTitle(),
                                  tr("Existem Equipamentos que não são Actualizados há mais de 30 Dias!"));
    }
    Command_ver->setEnabled(false);
}

// Searches only the main window's direct children, so mainWindow must not be null. A new window is
// loaded at once, which runs its first refresh.
Form_maq_a_actualizar &Form_maq_a_actualizar::of(AppContext &context, QWidget *mainWindow)
{
    auto *window = mainWindow->findChild<Form_maq_a_actualizar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new Form_maq_a_actualizar(context, mainWindow);
        window->load();
    }
    return *window;
}

// Sends the report straight to the printer, with no arguments beyond the template.
void Form_maq_a_actualizar::print()
{
    // The rows of the last refresh, kept in TbAparelhos.
    runReport(reportServices(m_context), ReportRequest{priorityVisitsTemplate(), ReportDestination::Printer, {}});
}

// Shows the main window on every close, then accepts the event, so WA_DeleteOnClose destroys this
// window.
void Form_maq_a_actualizar::closeEvent(QCloseEvent *event)
{
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
