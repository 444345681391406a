#include "transfer/form_rel_act.h"

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "reports/report_printing.h"
#include "store/money.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

namespace {

constexpr int kColumns = 10;

struct Column {
    int width;
    const char *pt;
    const char *en;
};

const Column kGridColumns[kColumns] = {
    {1500, "Nome", "Name"},           {1500, "Localidade", "Location"}, {1000, "SNº", "SNº"},
    {1500, "Descricao", "Description"}, {1000, "Apuro", "Subtotal"},    {750, "%", "%"},
    {1000, "Receita", "Income"},      {1000, "Acumulado", "Total"},     {2000, "Data\\Hora", "Date\\Time"},
    {750, "NºDias", "N. Days"},
};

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

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label_interrupcao, 1);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_anterior);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addWidget(Label_repetidas);
    layout->addLayout(buttons);

    // The load: two rows (header and one empty row), centred columns, the
    // captions in the run's language.
    resetGrid();
    int width = 0;
    for (int c = 0; c < kColumns; ++c)
        width += MSFlexGrid1->columnWidth(c);
    const bool en = m_context.state.idioma == 1;
    setWindowTitle(en ? QStringLiteral("Update Report") : QStringLiteral("Relatório da actualização"));
    Command_imprimir->setText(en ? QStringLiteral("Print") : QStringLiteral("Imprimir"));
    Command_anterior->setText(en ? QStringLiteral("Back") : QStringLiteral("Voltar"));
    resize(width + 40, 420);

    connect(Command_imprimir, &QPushButton::clicked, this, &Form_rel_act::printReport);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
}

void Form_rel_act::resetGrid()
{
    const bool en = m_context.state.idioma == 1;
    MSFlexGrid1->reset(kColumns, 2);
    for (int c = 0; c < kColumns; ++c) {
        MSFlexGrid1->setColAlignment(c, Qt::AlignHCenter);
        MSFlexGrid1->setColWidthTwips(c, kGridColumns[c].width);
        MSFlexGrid1->setTextMatrix(0, c, QString::fromUtf8(en ? kGridColumns[c].en : kGridColumns[c].pt));
    }
}

void Form_rel_act::startReport(const std::vector<ReportRowTexts> &rows)
{
    resetGrid();
    hideInterruption();
    Label_repetidas->hide();
    int row = 0;
    for (const ReportRowTexts &texts : rows)
        addDeviceRow(++row, texts);
}

void Form_rel_act::addDeviceRow(int row, const ReportRowTexts &texts)
{
    while (MSFlexGrid1->rows() <= row)
        MSFlexGrid1->addRow();
    for (int c = 0; c < kColumns; ++c)
        MSFlexGrid1->setTextMatrix(row, c, texts[c]);
    MSFlexGrid1->addRow();
}

void Form_rel_act::addTotalsRow(int deviceRows, qint64 totalApuro, float totalReceita)
{
    MSFlexGrid1->addRow();
    MSFlexGrid1->addRow();
    const int row = deviceRows + 3;
    while (MSFlexGrid1->rows() <= row)
        MSFlexGrid1->addRow();
    const QString total = QStringLiteral("Total:");
    MSFlexGrid1->setTextMatrix(row, 3, total);
    MSFlexGrid1->setCellAlignment(row, 3, Qt::AlignRight);
    MSFlexGrid1->setTextMatrix(row, 4, formata_valor(totalApuro));
    MSFlexGrid1->setTextMatrix(row, 5, total);
    MSFlexGrid1->setCellAlignment(row, 5, Qt::AlignRight);
    MSFlexGrid1->setTextMatrix(row, 6, eurosText(totalReceita));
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
    const bool en = m_context.state.idioma == 1;
    Label_repetidas->setText(
        en ? QStringLiteral("%1 reading(s) from the key were already stored and were not counted again.").arg(count)
           : QStringLiteral("%1 leitura(s) da chave já estavam guardadas e não foram contadas de novo.").arg(count));
    Label_repetidas->show();
}

void Form_rel_act::printReport()
{
    // Whatever TbActualização holds now: this update's rows, or those of the
    // last earlier report shown.
    runReport(reportServices(m_context), ReportRequest{QStringLiteral("actualização.rpt"), ReportDestination::Printer, {}});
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
