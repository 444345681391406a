/*
 * Builds the chart window: a chart view filled once from m_data, and two buttons. One saves that
 * same data through saveChartAs; the other closes the window.
 */
#include "queries/chart/form_grafico.h"

#include "context/app_context.h"
#include "platform/keyboard_access.h"
#include "platform/named_widget.h"
#include "queries/chart/chart_saving.h"
#include "queries/chart/chart_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

Form_grafico::Form_grafico(AppContext &context, ChartData data, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_context(context)
    , m_data(std::move(data))
{
    setObjectName(QStringLiteral("Form_grafico"));
    // Closing the window, through Command_anterior or otherwise, deletes it together with its copy
    // of the data.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Gráfico"));

    Chart_grafico = newChartView(QStringLiteral("Chart_grafico"), this);
    // The chart is drawn only here, and m_data is not changed afterwards, so a saved file matches
    // what the window shows.
    showChart(Chart_grafico, m_data, m_context.languageLocale());
    Chart_grafico->setAccessibleName(m_data.title);
    Chart_grafico->setMinimumSize(640, 400);
    Command_guardar = named<QPushButton>(this, "Command_guardar");
    Command_guardar->setText(saveChartText());
    Command_anterior = named<QPushButton>(this, "Command_anterior");
    Command_anterior->setText(tr("Voltar"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_guardar);
    buttons->addWidget(Command_anterior);
    auto *layout = new QVBoxLayout(this);
    // With stretch factor 1 the chart takes the extra height; the buttons stay in one row, pushed
    // right by the stretch before them.
    layout->addWidget(Chart_grafico, 1);
    layout->addLayout(buttons);
    resize(1000, 620);

    // The lambda's context is this window, so the connection ends when the window is deleted on
    // close.
    connect(Command_guardar, &QPushButton::clicked, this, [this] { saveChartAs(m_context, m_data); });
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);
}

} // namespace brisvana
