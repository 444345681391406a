#pragma once

#include "queries/chart/chart_data.h"

#include <QLocale>
#include <QString>

class QWidget;

namespace brisvana {

// The charts of the windows and of the files they save. Qt Charts draws
// them in a module of its own (chart_module.cpp, with chart_drawing.h),
// loaded with the first chart a window shows or saves.

// A view of a chart for a window, named NAME, showing no chart yet (a
// QChartView). When the module cannot be loaded, an empty widget of that
// name, and the reason in the log.
QWidget *newChartView(const QString &name, QWidget *parent);

// Shows DATA's chart in VIEW, made by newChartView, its amounts written as
// LOCALE writes numbers; the chart it showed before is deleted.
void showChart(QWidget *view, const ChartData &data, const QLocale &locale);

// Writes DATA's chart to PATH, as saveChart() of chart_drawing.h does.
// Throws ExportError: a WriteFailed also when the module cannot be loaded.
void saveChartFile(const ChartData &data, const QString &path, const QLocale &locale);

} // namespace brisvana
