#pragma once

#include "reports/report_page.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPdfWriter>

#include <array>
#include <optional>

namespace brisvana {

// The font of ROLE in a report whose body text is BASESIZE points.
QFont reportFont(ReportFont role, double baseSize);

// Font measures in points, taken on a PDF device, and the breaking of texts
// into the lines that fit a width.
class ReportMeasures {
public:
    explicit ReportMeasures(double baseSize);

    double lineHeight(ReportFont role) const;

    // TEXT broken into the lines that fit WIDTH points: at blanks where it
    // can, anywhere in a word that is wider than the whole line.
    QStringList wrap(const QString &text, ReportFont role, double width) const;

private:
    const QFontMetricsF &metrics(ReportFont role) const;

    double m_base;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    mutable std::array<std::optional<QFontMetricsF>, kReportFonts> m_metrics;
};

} // namespace brisvana
