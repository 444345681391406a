// The module that draws the charts, with Qt Charts: loaded with the first
// chart a window shows or saves (chart_view.h).

#include "queries/chart/chart_drawing.h"

#include <QChart>
#include <QChartView>

extern "C" Q_DECL_EXPORT QWidget *brisvana_new_chart_view(QWidget *parent)
{
    auto *view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

extern "C" Q_DECL_EXPORT void brisvana_show_chart(QWidget *view, const brisvana::ChartData &data, const QLocale &locale)
{
    auto *chartView = qobject_cast<QChartView *>(view);
    if (!chartView)
        return;
    // The view owns the chart it shows; the one before goes.
    QChart *old = chartView->chart();
    chartView->setChart(brisvana::makeChart(data, locale));
    delete old;
}

extern "C" Q_DECL_EXPORT void brisvana_save_chart(const brisvana::ChartData &data, const QString &path,
                                                  const QLocale &locale)
{
    brisvana::saveChart(data, path, locale);
}
