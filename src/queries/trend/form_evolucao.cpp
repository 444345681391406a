/*
 * This window charts takings and income month by month for a chosen client, town or device, beside
 * the year before. The constructor builds the widgets and reads the three choice lists once from
 * the working folder. It then shows an empty result. The radio buttons refill the combo through
 * listChoices. Actualizar calls runTrend, which checks the period and the choice, runs trend::run
 * and passes the months to showResult. showResult keeps the grid's table in m_result and the chart
 * in m_chart, which export and save read later, so they match what is shown.
 */
#include "queries/trend/form_evolucao.h"

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/chart/chart_saving.h"
#include "queries/chart/chart_view.h"
#include "queries/selection/period_client_panel.h"
#include "queries/trend/trend_chart.h"
#include "queries/trend/trend_table.h"
#include "queries/window_placement.h"
#include "reports/export_action.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brisvana {

Form_evolucao::Form_evolucao(AppContext &context, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_evolucao"));
    // The window deletes itself when closed: card_window creates a new one each time and keeps no
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Evolução"));

    Option_cliente = named<QRadioButton>(this, "Option_cliente");
    Option_cliente->setText(tr("Cliente"));
    Option_cliente->setChecked(true);
    Option_localidade = named<QRadioButton>(this, "Option_localidade");
    Option_localidade->setText(tr("Localidade"));
    Option_sn = named<QRadioButton>(this, "Option_sn");
    Option_sn->setText(tr("Nº Série"));
    auto *options = new QButtonGroup(this);
    for (QRadioButton *b : {Option_cliente, Option_localidade, Option_sn})
        options->addButton(b);

    Label_escolha = named<QLabel>(this, "Label_escolha");
    Label_escolha->setText(tr("Escolha"));
    Combo_escolha = named<QComboBox>(this, "Combo_escolha");
    Combo_escolha->setMinimumContentsLength(30);
    Label_escolha->setBuddy(Combo_escolha);

    // Whole months: the pickers show the month and the year; two years up
    // to this month.
    m_period = new PeriodClientPanel(this, PeriodClientPanel::Period::Months, m_context.languageLocale());
    // 23 months back, with both ends counted by monthCount, gives a 24-month span.
    m_period->first()->setDate(m_period->last()->date().addMonths(-23));
    Command_ver = named<QPushButton>(this, "Command_ver");
    Command_ver->setText(tr("Actualizar"));

    Chart_evolucao = newChartView(QStringLiteral("Chart_evolucao"), this);
    Chart_evolucao->setAccessibleName(tr("Gráfico da evolução"));
    Chart_evolucao->setMinimumSize(720, 360);
    MSFlexGrid1 = m_period->addGrid(tr("Apuros por mês"));
    MSFlexGrid1->setMinimumHeight(160);

    Command_guardar = named<QPushButton>(this, "Command_guardar");
    Command_guardar->setText(saveChartText());
    // The lambda reads m_result only when export runs, so it exports whatever result is shown at
    // that moment.
    Command_exportar = m_period->addExportButton(m_context, ExportSource{[this] { return m_result; }, {}});
    Command_anterior = named<QPushButton>(this, "Command_anterior");
    Command_anterior->setText(tr("Voltar"));

    auto *choices = new QGridLayout;
    choices->addWidget(Option_cliente, 0, 0);
    choices->addWidget(Option_localidade, 0, 1);
    choices->addWidget(Option_sn, 0, 2);
    choices->addWidget(Label_escolha, 1, 0);
    choices->addWidget(Combo_escolha, 1, 1, 1, 3);
    m_period->placePeriod(choices, 0, 4);
    choices->addWidget(Command_ver, 0, 6, 2, 1);
    choices->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_guardar);
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(Chart_evolucao, 3);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    resize(1100, 800);

    // Any radio click refills the combo, even a click on the button already checked.
    connect(options, &QButtonGroup::buttonClicked, this, &Form_evolucao::listChoices);
    connect(Command_ver, &QPushButton::clicked, this, &Form_evolucao::runTrend);
    connect(Command_guardar, &QPushButton::clicked, this, [this] { saveChartAs(m_context, m_chart); });
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);

    // Database failures are reported here. A list not yet read then stays empty, and the combo
    // offers nothing for it.
    m_context.tellingDatabaseFailures([this] {
        m_clients = clientsWithTakings(m_context.workingFolder);
        m_localities = trend::localities(m_context.workingFolder);
        m_devices = trend::devices(m_context.workingFolder);
    });
    // listChoices fills the combo for the checked Cliente option. The empty result clears the grid
    // and chart and disables saving until a run.
    listChoices();
    showResult({}, windowTitle());
    centreOnOwner(this);
}

void Form_evolucao::listChoices()
{
    // Items are added in list order, so a combo index is also the index into m_clients,
    // m_localities or m_devices. runTrend relies on this.
    Combo_escolha->clear();
    if (Option_cliente->isChecked()) {
        Label_escolha->setText(tr("Cliente"));
        for (const SettlementClient &c : m_clients)
            Combo_escolha->addItem(c.localidade.isEmpty() ? c.nome : c.nome + QStringLiteral(", ") + c.localidade);
    } else if (Option_localidade->isChecked()) {
        Label_escolha->setText(tr("Localidade"));
        Combo_escolha->addItems(m_localities);
    } else {
        Label_escolha->setText(tr("Nº Série"));
        Combo_escolha->addItems(m_devices);
    }
}

void Form_evolucao::runTrend()
{
    const QDate first = m_period->first()->date();
    const QDate last = m_period->last()->date();
    // monthCount is 0 when the last month comes before the first.
    const int months = trend::monthCount(first, last);
    if (months == 0) {
        m_context.messages.inform(tr("Atenção"), tr("A data inicial tem de ser anterior à data final!"),
                                  MessageIcon::Error);
        return;
    }
    if (months > trend::kMaxMonths) {
        m_context.messages.inform(tr("Atenção"), tr("Escolha no máximo dez anos!"), MessageIcon::Warning);
        return;
    }
    const int chosen = Combo_escolha->currentIndex();
    // currentIndex is -1 when the list for the chosen kind is empty.
    if (chosen < 0) {
        m_context.messages.inform(tr("Atenção"), tr("Não há nada para escolher!"), MessageIcon::Warning);
        return;
    }
    trend::Selection selection;
    if (Option_cliente->isChecked()) {
        selection.kind = trend::Selection::Kind::Client;
        selection.nome = m_clients[size_t(chosen)].nome;
        selection.localidade = m_clients[size_t(chosen)].localidade;
    } else if (Option_localidade->isChecked()) {
        selection.kind = trend::Selection::Kind::Locality;
        selection.localidade = m_localities[chosen];
    } else {
        selection.kind = trend::Selection::Kind::Device;
        selection.sn = m_devices[chosen];
    }
    std::vector<trend::Month> result;
    // On a database failure the previous result stays on screen.
    if (!m_context.tellingDatabaseFailures(
            [&] { result = trend::run(m_context.workingFolder, selection, first, last); }))
        return;
    showResult(result, trend::title(selection, first, last, m_context.languageLocale()));
}

void Form_evolucao::showResult(const std::vector<trend::Month> &months, const QString &title)
{
    const QLocale language = m_context.languageLocale();
    m_result = trend_table::table(months, title, language);
    m_chart = trend_chart::chart(months, title, language);
    MSFlexGrid1->showTable(m_result);
    showChart(Chart_evolucao, m_chart, language);
    // Saving the chart is allowed only when there are months to draw.
    Command_guardar->setEnabled(!months.empty());
}

} // namespace brisvana
