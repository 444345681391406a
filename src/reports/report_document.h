#pragma once

#include "platform/print_service.h"
#include "reports/report_page.h"
#include "reports/report_template.h"
// Who makes a report reads its rows and may write it as PDF.
#include "reports/report_pdf.h"
#include "reports/report_rows.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QVariantList>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace brisvana {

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

// The report of the template FILENAME in FOLDER over its table, laid out on
// its own page. Throws ReportError.
std::shared_ptr<ReportDocument> makeReport(const QString &folder, const QString &fileName, int idioma,
                                           const QDateTime &printedAt = QDateTime::currentDateTime());
std::shared_ptr<ReportDocument> makeReport(const QString &folder, const ReportTemplate &reportTemplate, int idioma,
                                           const QDateTime &printedAt = QDateTime::currentDateTime());

} // namespace brisvana
