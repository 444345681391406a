#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

// A chart as plain values, built by the queries without any drawing code:
// the windows and the command line draw it with one renderer.
struct ChartSeries {
    enum class Kind {
        Bars, // the bar series of a chart stack into one bar a category
        Line,
    };
    Kind kind = Kind::Bars;
    QString name;        // the legend's text
    QList<qint64> cents; // one a category: the Money::cents() of its amount
    quint32 colour = 0;  // &H00BBGGRR&
    bool dashed = false; // a line drawn in dashes
};

struct ChartData {
    QString title;
    QStringList categories; // the horizontal axis, in order; each text once
    QString valueTitle;     // what the vertical axis counts, in euros
    std::vector<ChartSeries> series;
};

} // namespace brisvana
