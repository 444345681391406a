#pragma once

#include "queries/chart/chart_data.h"

#include <QLocale>
#include <QSize>
#include <QString>

class QChart;
class QGraphicsScene;

namespace brisvana {

// A chart of DATA for the screen or for a file, its amounts in euros written
// as LOCALE writes numbers. The caller owns it.
QChart *makeChart(const ChartData &data, const QLocale &locale);

// Puts CHART in SCENE at SIZE and lays it out: its axes, labels and legend
// fit inside, as they are painted.
void layOutChart(QChart *chart, QGraphicsScene &scene, const QSizeF &size);

// The size a chart is saved in: a PNG has these pixels, a PDF page the same
// proportions.
constexpr QSize kSavedChartSize(1280, 720);

// Whether PATH names a file a chart can be saved in: .png or .pdf, in any
// letter case.
bool isChartFileName(const QString &path);

// Writes DATA's chart to PATH: a PNG image or a one-page PDF, by the name's
// extension. The file is replaced only once the whole chart is written.
// Throws ExportError: an UnknownChartType for another extension, a WriteFailed
// for a file that cannot be written.
void saveChart(const ChartData &data, const QString &path, const QLocale &locale);

} // namespace brisvana
