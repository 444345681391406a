/*
 * Reaches the chart module's three exported functions by name through moduleFunction, so the
 * module is loaded only when one of them is first needed. Each function handles a module that
 * cannot be loaded in its own way: a placeholder widget, no action, or an ExportError.
 */
#include "queries/chart/chart_view.h"

#include "base/modules.h"
#include "reports/export_error.h"

#include <QWidget>

namespace brisvana {

namespace {

const QString kModule = QStringLiteral("brisvana_chart_widgets");

} // namespace

QWidget *newChartView(const QString &name, QWidget *parent)
{
    QString missing;
    QWidget *view = nullptr;
    if (const auto make = moduleFunction<QWidget *(QWidget *)>(kModule, "brisvana_new_chart_view", &missing))
        view = make(parent);
    else {
        // The fallback widget is not a QChartView, so brisvana_show_chart later returns without
        // drawing on it.
        qWarning("%s", qPrintable(missing));
        view = new QWidget(parent);
    }
    view->setObjectName(name);
    return view;
}

void showChart(QWidget *view, const ChartData &data, const QLocale &locale)
{
    QString missing;
    // If the module cannot be loaded, the view stays as it was and no message is shown.
    if (const auto show = moduleFunction<void(QWidget *, const ChartData &, const QLocale &)>(
            kModule, "brisvana_show_chart", &missing))
        show(view, data, locale);
}

void saveChartFile(const ChartData &data, const QString &path, const QLocale &locale)
{
    QString missing;
    const auto save = moduleFunction<void(const ChartData &, const QString &, const QLocale &)>(
        kModule, "brisvana_save_chart", &missing);
    if (!save)
        throw ExportError(ExportError::Kind::WriteFailed, path, missing);
    save(data, path, locale);
}

} // namespace brisvana
