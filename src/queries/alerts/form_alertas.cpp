#include "queries/alerts/form_alertas.h"

#include "context/app_context.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/alerts/alert_table.h"
#include "reports/export_action.h"
#include "store/database.h"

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

Form_alertas::Form_alertas(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_alertas"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Alertas"));

    // The month so far: the readings not yet settled.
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
    Combo_sn = named<QComboBox>(this, "Combo_sn");
    for (QComboBox *combo : {Combo_nome, Combo_localidade, Combo_sn}) {
        combo->setEnabled(false);
        combo->setMinimumContentsLength(combo == Combo_sn ? 8 : 20);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    Label_nome = namedBuddyLabel(this, "Label_nome", tr("&Cliente"), Combo_nome);
    Label2 = namedBuddyLabel(this, "Label2", tr("&Localidade"), Combo_localidade);
    Label_sn = namedBuddyLabel(this, "Label_sn", tr("ou &Máquina"), Combo_sn);
    MSFlexGrid1 = named<FlexGrid>(this, "MSFlexGrid1");
    MSFlexGrid1->setAccessibleName(windowTitle());
    Command_exportar = namedButton(this, "Command_exportar", exportActionText());
    Command_anterior = namedButton(this, "Command_anterior", tr("Voltar"));
    Command_ver = namedButton(this, "Command_ver", tr("Ver"));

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
    selection->addWidget(Label_sn, 0, 5, Qt::AlignHCenter);
    selection->addWidget(Combo_sn, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    buttons->addWidget(Command_ver);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    QWidget *const tabOrder[] = {DTPicker_inicio, DTPicker_fim, Check_todos,      Combo_nome,       Combo_localidade,
                                 Combo_sn,        MSFlexGrid1,  Command_exportar, Command_anterior, Command_ver};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    DTPicker_inicio->setFocus();
    resize(1240, 520);

    connect(Check_todos, &QCheckBox::toggled, this, &Form_alertas::allToggled);
    connect(Combo_nome, &QComboBox::currentIndexChanged, this, &Form_alertas::nameChosen);
    connect(Command_ver, &QPushButton::clicked, this, &Form_alertas::showAlerts);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);
    QAction *exportAction =
        addExportAction(this, MSFlexGrid1, m_context, ExportSource{[this] { return m_result; }, {}});
    connect(Command_exportar, &QPushButton::clicked, exportAction, &QAction::trigger);
}

void Form_alertas::allToggled()
{
    const bool all = Check_todos->isChecked();
    for (QComboBox *combo : {Combo_nome, Combo_localidade, Combo_sn})
        combo->setEnabled(!all);
    if (!all && !m_choicesListed)
        listChoices();
}

void Form_alertas::listChoices()
{
    // Only the clients and devices that raised an alert: any other gives
    // an empty list.
    m_choicesListed = true;
    QStringList devices;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        m_clients = alert_list::clientsWithAlerts(dados);
        devices = alert_list::devicesWithAlerts(dados);
    });
    QStringList names;
    for (const auto &[nome, localidade] : m_clients) {
        if (!names.contains(nome))
            names << nome;
    }
    Combo_nome->addItems(names);
    Combo_nome->setCurrentIndex(-1);
    // The empty first entry chooses by client.
    Combo_sn->addItem(QString());
    Combo_sn->addItems(devices);
}

void Form_alertas::nameChosen()
{
    Combo_localidade->clear();
    for (const auto &[nome, localidade] : m_clients) {
        if (nome == Combo_nome->currentText())
            Combo_localidade->addItem(localidade);
    }
}

void Form_alertas::showAlerts()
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
    AlertSelection selection;
    if (!Check_todos->isChecked()) {
        if (!Combo_sn->currentText().isEmpty()) {
            selection.kind = AlertSelection::Kind::Device;
            selection.sn = Combo_sn->currentText();
        } else if (!Combo_nome->currentText().isEmpty() && Combo_localidade->currentIndex() >= 0) {
            selection.kind = AlertSelection::Kind::Client;
            selection.nome = Combo_nome->currentText();
            selection.localidade = Combo_localidade->currentText();
        } else {
            m_context.messages.inform(
                errorTitle(), tr("Escolha um cliente e a sua localidade, ou uma máquina, ou marque \"Todos\"."));
            return;
        }
    }
    list(first, last, selection);
}

void Form_alertas::showUpdate(qint32 numero)
{
    // The pickers show the days of the update's readings, so that the
    // list lies in the period shown and "Ver" finds its rows again.
    std::optional<std::pair<QDate, QDate>> days;
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { days = alert_list::daysOfUpdate(dados, numero); }))
        return;
    if (days) {
        DTPicker_inicio->setDate(days->first);
        DTPicker_fim->setDate(days->second);
    }
    AlertSelection selection;
    selection.kind = AlertSelection::Kind::Update;
    selection.numero = numero;
    list({}, {}, selection);
}

void Form_alertas::list(const QDate &first, const QDate &last, const AlertSelection &selection)
{
    std::vector<ListedAlert> alerts;
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { alerts = alert_list::alerts(dados, first, last, selection); }))
        return;
    m_result = alert_table::table(alerts, alert_table::title(first, last, selection));
    MSFlexGrid1->showTable(m_result);
}

void Form_alertas::closeEvent(QCloseEvent *event)
{
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
