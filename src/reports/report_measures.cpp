/*
 * Builds the report fonts and measures text in points on a PDF writer set to 1200 dpi, whose
 * device units are turned back into points by dividing by 1200/72. ReportMeasures keeps one font
 * metrics object per face, made on first use, and wrap() uses it for a quick one-line check before
 * running a QTextLayout on the same device.
 */
#include "reports/report_measures.h"

#include <QTextLayout>

namespace brisvana {

namespace {

// Fonts are measured at this resolution, where hinting does not matter.
constexpr int kMeasuringDpi = 1200;

double scale()
{
    // Device units per point, about 16.67: a line spacing of 200 device units is 12 points.
    return kMeasuringDpi / 72.0;
}

} // namespace

QFont reportFont(ReportFont role, double base)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Sizes follow the base: with a base of 10 the title is 16 bold, the subtitle 11 and the
    // margin 8.5; with a base of 7 the margin stays at 6.
    double size = base;
    switch (role) {
    case ReportFont::Title:
        size = base + 6;
        font.setBold(true);
        break;
    case ReportFont::Subtitle: size = base + 1; break;
    case ReportFont::Margin: size = std::max(6.0, base - 1.5); break;
    case ReportFont::Heading:
    case ReportFont::Strong: font.setBold(true); break;
    case ReportFont::Note: font.setItalic(true); break;
    case ReportFont::Body: break;
    }
    font.setPointSizeF(size);
    return font;
}

ReportMeasures::ReportMeasures(double baseSize)
    : m_base(baseSize)
    , m_writer(&m_buffer)
{
    // Set before any metrics are made, since every measure is taken on this device.
    m_writer.setResolution(kMeasuringDpi);
}

double ReportMeasures::lineHeight(ReportFont role) const
{
    return metrics(role).lineSpacing() / scale();
}

QStringList ReportMeasures::wrap(const QString &text, ReportFont role, double width) const
{
    // Most cells fit on one line: measured, they need no line breaking.
    if (!text.contains(QLatin1Char('\n'))
        && metrics(role).horizontalAdvance(text) < std::max(1.0, width) * scale() - 0.5)
        return {text.trimmed()};
    // CRLF is replaced first, so it becomes one separator and leaves no stray '\r'.
    QString prepared = text;
    prepared.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(prepared, reportFont(role, m_base), &m_writer);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least one point wide, so a zero or negative width still yields lines.
        line.setLineWidth(std::max(1.0, width) * scale());
        QString piece = prepared.mid(line.textStart(), line.textLength());
        // The separator ending a forced break is dropped from the line's text.
        piece.remove(QChar::LineSeparator);
        lines << piece.trimmed();
    }
    layout.endLayout();
    // An empty text makes no lines; one blank line still gives the cell a line's height.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

const QFontMetricsF &ReportMeasures::metrics(ReportFont role) const
{
    // The cache is mutable, so this const method can fill it on first use.
    std::optional<QFontMetricsF> &m = m_metrics[size_t(role)];
    if (!m)
        m.emplace(reportFont(role, m_base), &m_writer);
    return *m;
}

} // namespace brisvana
