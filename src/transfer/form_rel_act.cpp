/*
 * Shows the current update's report in a grid. Each device row and the final totals are mirrored
 * into m_rows and m_totals, so the export builds the table the grid shows. The transfer calls
 * startReport with rows that earlier attempts recorded, then addDeviceRow for each new device,
 * then addTotalsRow at the end. startAlerts and addAlerts keep the alert count of the update
 * number. Below the grid sit the alerts list, the cash-count window and a collector choice stored
 * in Dados. Printing and PDF export read TbActualização through the template, not the grid.
 */
#include "transfer/form_rel_act.h"

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "platform/message_service.h"
#include "queries/alerts/alert_list.h"
#include "queries/alerts/form_alertas.h"
#include "queries/cashcount/cash_count_window.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "reports/update_report_table.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "store/money.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

namespace {

// This matches the ten cells of ReportRowTexts and the columns of the exported table.
constexpr int kColumns = 10;

} // namespace

Form_rel_act::Form_rel_act(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_rel_act"));
    // Qt deletes the window after it closes, so any holder of a pointer to it drops that pointer
    // on unloaded, as the transfer does.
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
    // The cash counted at the cafés of the update, and who collected it
    // (only once collectors are registered).
    m_cashCountButton = new QPushButton(tr("Contagem…"), this);
    m_cashCountButton->setObjectName(QStringLiteral("cashCountButton"));
    m_cashCountButton->hide();
    connect(m_cashCountButton, &QPushButton::clicked, this, &Form_rel_act::openCashCount);
    m_collectorChoice = new QComboBox(this);
    m_collectorChoice->setObjectName(QStringLiteral("collectorChoice"));
    m_collectorCaption = new QLabel(tr("Co&lector:"), this);
    m_collectorCaption->setObjectName(QStringLiteral("collectorCaption"));
    m_collectorCaption->setBuddy(m_collectorChoice);
    m_collectorChoice->hide();
    m_collectorCaption->hide();
    connect(m_collectorChoice, &QComboBox::activated, this, &Form_rel_act::collectorChosen);
    auto *alerts = new QHBoxLayout;
    alerts->addWidget(Label_alertas);
    alerts->addWidget(Command_alertas);
    alerts->addWidget(m_cashCountButton);
    alerts->addStretch(1);
    alerts->addWidget(m_collectorCaption);
    alerts->addWidget(m_collectorChoice);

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
    // The window is as wide as the sum of the column widths plus a 40-pixel margin. Its height
    // starts at 420.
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
                                     // Builds the paged report from the template in the working
                                     // folder, in the run's language. The grid's contents play no
                                     // part in it.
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
    // There are no totals until addTotalsRow, so an export made before then has none either.
    m_totals.reset();
    int row = 0;
    // Rows are numbered from 1 because grid row 0 is the header.
    for (const UpdateReportRow &device : rows)
        addDeviceRow(++row, device);
}

void Form_rel_act::addDeviceRow(int row, const UpdateReportRow &device)
{
    const ReportRowTexts texts = device.texts();
    m_rows.push_back(device);
    // This grows the grid when ROW lies past its end. For example, a first call with ROW 3 on the
    // two-row grid adds rows 2 and 3.
    while (MSFlexGrid1->rows() <= row)
        MSFlexGrid1->addRow();
    for (int c = 0; c < kColumns; ++c)
        MSFlexGrid1->setTextMatrix(row, c, texts[c]);
    // This keeps one blank row below the last device, as the grid had after resetGrid;
    // addTotalsRow counts on it.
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
    // After N devices the grid ends with the empty row N+1. The two rows just added are N+2 and
    // N+3, so the totals land on N+3. With 2 devices, rows 1 and 2 hold the devices, rows 3 and 4
    // are blank, and the totals go in row 5.
    const int row = deviceRows + 3;
    while (MSFlexGrid1->rows() <= row)
        MSFlexGrid1->addRow();
    const QString total = QStringLiteral("Total:");
    // Columns 3 and 5 hold the caption, right-aligned, beside the apuro total in column 4 and the
    // income total in column 6.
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
    // A count of zero or less hides the line, so a report with no repeated readings shows nothing
    // here.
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
    // An update number of 0 or less gets no cash-count button.
    m_cashCountButton->setVisible(updateNumber > 0);
    listCollectors();
}

void Form_rel_act::listCollectors()
{
    std::vector<Collector> collectors;
    std::optional<QString> chosen;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        collectors = cash_counts::collectors(dados, true);
        chosen = cash_counts::updateCollector(dados, m_updateNumber);
    });
    m_collectorChoice->clear();
    // The blank first entry stands for no collector; choosing it stores an empty name.
    m_collectorChoice->addItem(QString());
    for (const Collector &c : collectors)
        m_collectorChoice->addItem(c.nome);
    if (chosen && m_collectorChoice->findText(*chosen) < 0)
        m_collectorChoice->addItem(*chosen);
    // Without a stored collector, the blank entry is selected.
    m_collectorChoice->setCurrentIndex(chosen ? m_collectorChoice->findText(*chosen) : 0);
    // The choice is hidden while no collector is registered, even when a stored choice exists.
    const bool shown = !collectors.empty() && m_updateNumber > 0;
    m_collectorChoice->setVisible(shown);
    m_collectorCaption->setVisible(shown);
}

void Form_rel_act::collectorChosen()
{
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        try {
            // This stores the name shown in the box, not a list index.
            cash_counts::setUpdateCollector(dados, m_updateNumber, m_collectorChoice->currentText());
        } catch (const CountError &e) {
            // A refused choice is reported in a message instead of ending the report.
            m_context.messages.inform(errorTitle(), e.detail());
        }
    });
}

void Form_rel_act::openCashCount()
{
    auto *w = new CashCountWindow(m_context, this);
    w->showUpdate(m_updateNumber);
    // A count beyond the limits is one more alert of the update.
    connect(w, &CashCountWindow::countsChanged, this, [this] {
        m_context.withDatabase(DatabaseFile::Dados,
                               [&](Database &dados) { m_alerts = alert_list::countOfUpdate(dados, m_updateNumber); });
        showAlertCount();
    });
    w->show();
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
    // Accepting the close lets WA_DeleteOnClose delete the window. unloaded reaches its holder
    // before the deletion takes place.
    event->accept();
    emit unloaded();
}

} // namespace brisvana
