#pragma once

#include "platform/print_service.h"
#include "reports/report_template.h"

#include <QColor>
#include <QDateTime>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QVariantList>

#include <optional>
#include <utility>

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

// A report: the rows of its table turned into lines (group headings, the
// rows, subtotals, the total) by its template, ready to be laid out on pages
// and painted on a printer, a preview or a PDF file. Making one and laying it
// out needs a QGuiApplication (for the fonts).
class ReportDocument final : public PagedDocument {
public:
    // The report of TEMPLATE over ROWS, each holding the values of
    // TEMPLATE.fields() in that order, in the language IDIOMA (0 Portuguese,
    // 1 English), printed at PRINTEDAT.
    ReportDocument(ReportTemplate reportTemplate, const QList<QVariantList> &rows, int idioma,
                   const QDateTime &printedAt);
    ~ReportDocument() override;

    QString name() const override;
    QPageLayout pageLayout() const override;
    bool paint(QPagedPaintDevice &device) const override;

    // The pages laid out on LAYOUT. The last layout is kept: printing,
    // previewing or writing the document again on the same page lays
    // nothing out again. Every text is broken into lines once, whatever
    // the number of pages. Throws ReportError (RenderFailed) when the top of
    // a page (title and column headings) leaves no room for a row; paint()
    // then returns false.
    QList<ReportPage> pages(const QPageLayout &layout) const;
    // The lines of every page laid out on the template's page, in order.
    QStringList lines() const;

    const QList<ReportLine> &reportLines() const { return m_lines; }

private:
    ReportTemplate m_template;
    int m_idioma;
    QString m_printed;
    QString m_title;
    QString m_subtitle;
    std::array<QString, 3> m_header;
    std::array<QString, 3> m_footer;
    QStringList m_headings;
    int m_labelSpan = 0; // columns before the first summed one
    QList<ReportLine> m_lines;
    mutable std::optional<std::pair<QPageLayout, QList<ReportPage>>> m_laidOut;
};

// Reads the rows of the table that TEMPLATE names, from its database file in
// FOLDER, with the values of TEMPLATE.fields(), in the template's order.
// Throws ReportError (TableUnreadable) when the file, the table or one of the
// fields cannot be read.
QList<QVariantList> readReportRows(const ReportTemplate &reportTemplate, const QString &folder);

// The report of the template FILENAME in FOLDER over its table, laid out on
// its own page. Throws ReportError.
std::shared_ptr<ReportDocument> makeReport(const QString &folder, const QString &fileName, int idioma,
                                           const QDateTime &printedAt = QDateTime::currentDateTime());
std::shared_ptr<ReportDocument> makeReport(const QString &folder, const ReportTemplate &reportTemplate, int idioma,
                                           const QDateTime &printedAt = QDateTime::currentDateTime());

// Writes DOCUMENT, on its own page layout, to the PDF file PATH. Throws
// ReportError (RenderFailed).
void writePdf(const PagedDocument &document, const QString &path);

} // namespace brisvana
