/*
 * Paints a laid-out ReportPage in three passes: the fills, then the rules, then the texts, so that
 * text lands over shading and lines. Every position in points is multiplied by unitsPerPoint.
 */
#include "reports/report_painting.h"

#include "reports/report_measures.h"

#include <QPainter>

#include <optional>

namespace brisvana {

namespace {

// Margin texts are drawn in the lighter ink, all others in kInk.
const QColor kInk(0x20, 0x20, 0x20);
const QColor kMarginInk(0x55, 0x55, 0x55);

} // namespace

void paintReportPage(QPainter &painter, const ReportPage &page, double unitsPerPoint, double baseSize)
{
    // Both position and size are scaled: at 1200/72 units a point, a rect 72 points from the left
    // starts at 1200 units.
    const auto scaled = [unitsPerPoint](const QRectF &r) {
        return QRectF(r.x() * unitsPerPoint, r.y() * unitsPerPoint, r.width() * unitsPerPoint,
                      r.height() * unitsPerPoint);
    };
    for (const ReportPage::Fill &fill : page.fills)
        painter.fillRect(scaled(fill.rect), fill.colour);
    for (const ReportPage::Rule &rule : page.rules) {
        // The pen width is scaled as well, so a 0.5 point rule stays 0.5 points wide on any
        // device.
        painter.setPen(QPen(rule.colour, rule.width * unitsPerPoint));
        painter.drawLine(QLineF(rule.line.p1() * unitsPerPoint, rule.line.p2() * unitsPerPoint));
    }
    // A font a face, made once, and set only where the face changes.
    std::array<std::optional<QFont>, kReportFonts> fonts;
    std::optional<ReportFont> current;
    for (const ReportPage::Text &text : page.texts) {
        if (current != text.font) {
            std::optional<QFont> &font = fonts[size_t(text.font)];
            if (!font)
                font = reportFont(text.font, baseSize);
            painter.setFont(*font);
            current = text.font;
        }
        painter.setPen(text.font == ReportFont::Margin ? kMarginInk : kInk);
        // Each text holds a single line; without clipping, a glyph that overruns its rect is still
        // drawn.
        painter.drawText(scaled(text.rect), int(text.alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                         text.text);
    }
}

} // namespace brisvana
