#include "transfer/form_rel_act.h"

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/alerts/form_alertas.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "reports/update_report_table.h"
#include "store/money.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

namespace {

constexpr int kColumns = 10;

} // namespace

Form_rel_act::Form_rel_act(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_rel_act"));
    setAttribute(Qt::WA_DeleteOnClose);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("Relatório"));
    Label_interrupcao = new QLabel(this);
    Label_interrupcao->setObjectName(QStringLiteral("Label_interrupcao"));
    Label_interrupcao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Label_interrupcao->setWordWrap(true);
    Label_interrupcao->hide();
    Label_repetidas = new QLabel(this);
    Label_repetidas->setObjectName(QStringLiteral("Label_repetidas"));
    Label_repetidas->setWordWrap(true);
    Label_repetidas->hide();
    Command_imprimir = new QPushButton(this);
    Command_imprimir->setObjectName(QStringLiteral("Command_imprimir"));
    Command_anterior = new QPushButton(this);
    Command_anterior->setObjectName(QStringLiteral("Command_anterior"));

    // Below the grid, only when the readings disagree with earlier ones.
    Label_alertas = new QLabel(this);
    Label_alertas->setObjectName(QStringLiteral("Label_alertas"));
    Label_alertas->setStyleSheet(QStringLiteral("color: #b06000; font-weight: bold"));
    Label_alertas->hide();
    Command_alertas = new QPushButton(tr("Alertas…"), this);
    Command_alertas->setObjectName(QStringLiteral("Command_alertas"));
    Command_alertas->hide();
    Label_alertas->setBuddy(Command_alertas);
    connect(Command_alertas, &QPushButton::clicked, this, &Form_rel_act::openAlerts);
    auto *alerts = new QHBoxLayout;
    alerts->addWidget(Label_alertas);
    alerts->addWidget(Command_alertas);
    alerts->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label_interrupcao, 1);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_anterior);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addWidget(Label_repetidas);
    layout->addLayout(alerts);
    layout->addLayout(buttons);

    // The load: two rows (header and one empty row), centred columns, the
    // captions in the run's language.
    resetGrid();
    int width = 0;
    for (int c = 0; c < kColumns; ++c)
        width += MSFlexGrid1->columnWidth(c);
    setWindowTitle(tr("Relatório da actualização"));
    Command_imprimir->setText(tr("Imprimir"));
    Command_anterior->setText(tr("Voltar"));
    resize(width + 40, 420);

    connect(Command_imprimir, &QPushButton::clicked, this, &Form_rel_act::printReport);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);

    // The PDF holds the printed pages, read from TbActualização as printing
    // reads it.
    addExportAction(this, MSFlexGrid1, m_context,
                    ExportSource{[this] { return result(); },
                                 [this]() -> std::shared_ptr<const PagedDocument> {
                                     return makeReport(m_context.workingFolder, updateReportTemplate(),
                                                       m_context.state.idioma);
                                 }});
}

ResultTable Form_rel_act::result() const
{
    return update_report_table::table(m_rows, m_totals, windowTitle());
}

void Form_rel_act::resetGrid()
{
    // The columns as the exported table has them, in one place.
    const QList<ResultColumn> columns = update_report_table::table({}, std::nullopt, QString()).columns;
    MSFlexGrid1->reset(kColumns, 2);
    for (int c = 0; c < kColumns; ++c) {
        MSFlexGrid1->setColAlignment(c, columns[c].alignment);
        MSFlexGrid1->setColWidthTwips(c, columns[c].widthTwips);
        MSFlexGrid1->setTextMatrix(0, c, columns[c].title);
    }
}

void Form_rel_act::startReport(const std::vector<UpdateReportRow> &rows)
{
    resetGrid();
    hideInterruption();
    Label_repetidas->hide();
    m_rows.clear();
    m_totals.reset();
    int row = 0;
    for (const UpdateReportRow &device : rows)
        addDeviceRow(++row, device);
}

void Form_rel_act::addDeviceRow(int row, const UpdateReportRow &device)
{
    const ReportRowTexts texts = device.texts();
    m_rows.push_back(device);
    while (MSFlexGrid1->rows() <= row)
        MSFlexGrid1->addRow();
    for (int c = 0; c < kColumns; ++c)
        MSFlexGrid1->setTextMatrix(row, c, texts[c]);
    MSFlexGrid1->addRow();
}

void Form_rel_act::addTotalsRow(int deviceRows, qint64 total_apuro, float total_receita)
{
    UpdateReportTotals totals;
    totals.linhas_relatorio = deviceRows;
    totals.total_apuro = total_apuro;
    totals.total_receita = total_receita;
    m_totals = totals;
    MSFlexGrid1->addRow();
    MSFlexGrid1->addRow();
    const int row = deviceRows + 3;
    while (MSFlexGrid1->rows() <= row)
        MSFlexGrid1->addRow();
    const QString total = QStringLiteral("Total:");
    MSFlexGrid1->setTextMatrix(row, 3, total);
    MSFlexGrid1->setCellAlignment(row, 3, Qt::AlignRight);
    MSFlexGrid1->setTextMatrix(row, 4, formata_valor(total_apuro));
    MSFlexGrid1->setTextMatrix(row, 5, total);
    MSFlexGrid1->setCellAlignment(row, 5, Qt::AlignRight);
    MSFlexGrid1->setTextMatrix(row, 6, eurosText(total_receita));
    for (int c = 3; c <= 6; ++c)
        MSFlexGrid1->setCellBold(row, c, true);
}

void Form_rel_act::showInterruption(const QString &text)
{
    Label_interrupcao->setText(text);
    Label_interrupcao->show();
}

void Form_rel_act::hideInterruption()
{
    Label_interrupcao->hide();
}

void Form_rel_act::showSkippedReadings(int count)
{
    if (count <= 0) {
        Label_repetidas->hide();
        return;
    }
    Label_repetidas->setText(
        tr("%n leitura(s) da chave já estava(m) guardada(s) e não foi(foram) contada(s) de novo.", nullptr, count));
    Label_repetidas->show();
}

void Form_rel_act::startAlerts(qint32 updateNumber, int count)
{
    m_updateNumber = updateNumber;
    m_alerts = count;
    showAlertCount();
}

void Form_rel_act::addAlerts(int count)
{
    m_alerts += count;
    showAlertCount();
}

void Form_rel_act::showAlertCount()
{
    Label_alertas->setText(tr("%n alerta(s)", nullptr, m_alerts));
    Label_alertas->setVisible(m_alerts > 0);
    Command_alertas->setVisible(m_alerts > 0);
}

void Form_rel_act::openAlerts()
{
    auto *w = new Form_alertas(m_context, this);
    w->showUpdate(m_updateNumber);
    w->show();
}

void Form_rel_act::printReport()
{
    // Whatever TbActualização holds now: this update's rows, or those of the
    // last earlier report shown.
    runReport(reportServices(m_context), ReportRequest{updateReportTemplate(), ReportDestination::Printer, {}});
}

void Form_rel_act::closeEvent(QCloseEvent *event)
{
    // Back to the main window; the transfer puts the link back to idle.
    if (QWidget *main = parentWidget())
        main->show();
    event->accept();
    emit unloaded();
}

} // namespace brisvana
