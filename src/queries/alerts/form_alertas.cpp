#include "queries/alerts/form_alertas.h"

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/alerts/alert_table.h"
#include "queries/selection/period_client_panel.h"
#include "reports/export_action.h"
#include "store/database.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

Form_alertas::Form_alertas(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_alertas"));
    // The window is created with new and nothing else keeps it, so closing it frees it; closeEvent
    // accepts the close so that this happens.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Alertas"));

    // The month so far: the readings not yet settled.
    m_selection = new PeriodClientPanel(this, PeriodClientPanel::Period::Days, m_context.languageLocale());
    // This is the only choice added, so deviceChoice finds it as choice(0); adding another choice
    // before it would shift that index.
    m_selection->addClientChoice({{"Label_sn", tr("ou &Máquina"), "Combo_sn", 8}});
    MSFlexGrid1 = m_selection->addGrid(windowTitle());
    // The lambda reads m_result when the export runs, so it exports the list shown last, or a
    // default ResultTable before any list.
    Command_exportar = m_selection->addExportButton(m_context, ExportSource{[this] { return m_result; }, {}});
    Command_anterior = namedButton(this, "Command_anterior", tr("Voltar"));
    Command_ver = namedButton(this, "Command_ver", tr("Ver"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    buttons->addWidget(Command_ver);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_selection->makeLayout());
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    const QList<QWidget *> tabOrder =
        m_selection->tabOrder() + QList<QWidget *>{MSFlexGrid1, Command_exportar, Command_anterior, Command_ver};
    setTabChain(tabOrder);
    m_selection->first()->setFocus();
    resize(1240, 520);

    // The client and device lists are filled only when the panel asks for them.
    connect(m_selection, &PeriodClientPanel::choicesWanted, this, &Form_alertas::listChoices);
    connect(Command_ver, &QPushButton::clicked, this, &Form_alertas::showAlerts);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    // Escape presses "Voltar", which closes the window.
    pressOnEscape(Command_anterior);
}

QComboBox *Form_alertas::deviceChoice() const
{
    return m_selection->choice(0);
}

void Form_alertas::listChoices()
{
    // Only the clients and devices that raised an alert: any other gives
    // an empty list.
    std::vector<std::pair<QString, QString>> clients;
    QStringList devices;
    // Both lists are read in one use of the database; if the lambda does not run, both stay empty
    // and the panel gets empty lists.
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        clients = alert_list::clientsWithAlerts(dados);
        devices = alert_list::devicesWithAlerts(dados);
    });
    m_selection->listClients(std::move(clients));
    // The empty first entry chooses by client.
    deviceChoice()->addItem(QString());
    deviceChoice()->addItems(devices);
}

void Form_alertas::showAlerts()
{
    // When the panel gives no days, nothing is listed and the grid keeps what it showed.
    const auto days = m_selection->chosenDays(m_context.messages);
    if (!days)
        return;
    AlertSelection selection;
    if (!m_selection->all()->isChecked()) {
        // A chosen device wins: the name and locality are then ignored. A client needs both a name
        // and a chosen locality (index 0 or more).
        if (!deviceChoice()->currentText().isEmpty()) {
            selection.kind = AlertSelection::Kind::Device;
            selection.sn = deviceChoice()->currentText();
        } else if (!m_selection->name()->currentText().isEmpty() && m_selection->locality()->currentIndex() >= 0) {
            selection.kind = AlertSelection::Kind::Client;
            selection.nome = m_selection->name()->currentText();
            selection.localidade = m_selection->locality()->currentText();
        } else {
            m_context.messages.inform(
                errorTitle(), tr("Escolha um cliente e a sua localidade, ou uma máquina, ou marque \"Todos\"."));
            return;
        }
    }
    list(days->first, days->second, selection);
}

void Form_alertas::showUpdate(qint32 numero)
{
    // The pickers show the days of the update's readings, so that the
    // list lies in the period shown and "Ver" finds its rows again.
    std::optional<std::pair<QDate, QDate>> days;
    // If the database cannot be used, the pickers and the list stay as they were.
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { days = alert_list::daysOfUpdate(dados, numero); }))
        return;
    // When no days are found for the update, the pickers keep their dates but the update is still
    // listed.
    if (days) {
        m_selection->first()->setDate(days->first);
        m_selection->last()->setDate(days->second);
    }
    AlertSelection selection;
    selection.kind = AlertSelection::Kind::Update;
    selection.numero = numero;
    // Null dates pass to both the query and the title, so the update's rows are found whatever
    // their days.
    list({}, {}, selection);
}

void Form_alertas::list(const QDate &first, const QDate &last, const AlertSelection &selection)
{
    std::vector<ListedAlert> alerts;
    // If the database cannot be used, m_result and the grid keep the previous list.
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { alerts = alert_list::alerts(dados, first, last, selection); }))
        return;
    // m_result holds the same table the grid shows, so the export and result() match the screen.
    m_result = alert_table::table(alerts, alert_table::title(first, last, selection));
    MSFlexGrid1->showTable(m_result);
}

void Form_alertas::closeEvent(QCloseEvent *event)
{
    // The main window may be null; otherwise it is shown again.
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
