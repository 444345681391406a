#pragma once

#include "reports/report_measures.h"
#include "reports/report_page.h"
#include "reports/report_template.h"

#include <QPageLayout>

#include <array>
#include <functional>
#include <map>
#include <utility>

namespace brisvana {

// The page of a report: its paper, orientation and margins.
QPageLayout reportPageLayout(const ReportTemplate &reportTemplate);

// Lays a report out page after page.
class PageBuilder {
public:
    // The report of T, with the column HEADINGS, on LAYOUT; LABELSPAN columns
    // come before the first summed one. CONTINUEDMARK follows a group heading
    // repeated at the top of a page.
    PageBuilder(const ReportTemplate &t, const QStringList &headings, const QPageLayout &layout, int labelSpan,
                QString continuedMark);

    // The pages of LINES under the title, the subtitle and the header parts,
    // over the footer parts; PAGETEXT fills the page numbers of a header or
    // footer text (the text, the page, the number of pages). Throws
    // ReportError (RenderFailed) when the top of a page leaves no room for a
    // row.
    QList<ReportPage> build(const QString &title, const QString &subtitle, const std::array<QString, 3> &header,
                            const std::array<QString, 3> &footer, const QList<ReportLine> &lines,
                            const std::function<QString(const QString &, int, int)> &pageText);

private:
    // The cells of LINE as laid out: (left, width, alignment, text).
    struct Cell {
        double left;
        double width;
        Qt::Alignment alignment;
        QString text;
    };
    // A line's cells, each broken into the text lines that fit its width,
    // and the height of the line.
    struct Laid {
        QList<Cell> cells;
        QList<QStringList> wrapped;
        double height = 0;
    };

    double footerHeight() const;
    void addSlots(ReportPage &page, const std::array<QString, 3> &texts, double top, double height);
    void startPage();
    QList<Cell> cellsOf(const ReportLine &line) const;
    Laid layOut(const ReportLine &line) const;
    ReportLine continued(const ReportLine &heading) const;
    void place(const ReportLine &line, const Laid &laid);

    const ReportTemplate &m_template;
    const QStringList &m_headings;
    ReportMeasures m_measures;
    int m_labelSpan;
    QString m_continuedMark;
    double m_width = 0;
    double m_height = 0;
    QList<double> m_columnLeft;
    QList<double> m_columnWidth;
    QString m_title;
    QString m_subtitle;
    std::array<QString, 3> m_header;
    QStringList m_titleLines;
    QStringList m_subtitleLines;
    QList<QStringList> m_headingLines;                      // a column's heading broken into lines
    std::map<int, std::pair<ReportLine, Laid>> m_continued; // a group's heading repeated on later pages
    QList<ReportPage> m_pages;
    qsizetype m_headerSlots = 0; // texts of the header parts at the start of every page
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
};

} // namespace brisvana
