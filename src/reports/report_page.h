#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QStringList>

namespace brisvana {

// The type faces of a report.
enum class ReportFont { Title, Subtitle, Margin, Heading, Body, Strong, Note };
constexpr size_t kReportFonts = 7;

// One page of a report as it is drawn, in points (1/72 inch) from the top
// left corner inside the margins, with its text line by line.
struct ReportPage {
    struct Text {
        QRectF rect;
        QString text; // a single line
        ReportFont font = ReportFont::Body;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Rule {
        QLineF line;
        double width = 0.5;
        QColor colour;
    };
    struct Fill {
        QRectF rect;
        QColor colour;
    };

    QList<Fill> fills;
    QList<Rule> rules;
    QList<Text> texts;
    // The page's lines from top to bottom: page header, title, subtitle,
    // column headings, the report's rows and the page footer; the cells of a
    // line are parted by a tab, and blank cells at its end are left out.
    QStringList lines;
};

// A line of a report, apart from where it falls on a page.
struct ReportLine {
    enum class Kind { Row, GroupHeading, Subtotal, Signatures, Total, Empty };
    Kind kind = Kind::Row;
    // One text a column; the group's fields are blank in its rows, and only
    // the summed columns are filled in subtotals and totals. Signatures hold
    // the labels of the left and the right line.
    QStringList cells;
    QString label;       // subtotals, totals and the empty report's note
    int group = -1;      // the index of the line's group heading; -1 outside groups
    bool shaded = false; // every other row of the report
};

} // namespace brisvana
