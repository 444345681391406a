/*
 * Turns the rows of a report's table into report lines and lays them out on pages. The constructor
 * expands the title, subtitle, header and footer with the first row, then walks the rows in order,
 * opening a group heading whenever the group fields change and closing each group with its
 * subtotal and signatures, and ends with the empty-report note and the total. pages() hands those
 * lines to a PageBuilder and keeps the last layout, which paint() and lines() reuse. makeReport
 * reads the rows, builds the document and lays it out at once, so layout errors surface there.
 */
#include "reports/report_document.h"

#include "context/language.h"
#include "reports/report_error.h"
#include "reports/report_layout.h"
#include "reports/report_painting.h"
#include "reports/report_sums.h"
#include "reports/report_values.h"

#include <QLocale>
#include <QPainter>

namespace brisvana {

ReportDocument::ReportDocument(ReportTemplate reportTemplate, const QList<QVariantList> &rows, int idioma,
                               const QDateTime &printedAt)
    : m_template(std::move(reportTemplate))
    , m_idioma(idioma)
{
    const ReportTemplate &t = m_template;
    const QLocale locale = QLocale::system();
    // The time of printing in the system locale's short date and time formats, parted by one
    // space.
    m_printed = locale.toString(printedAt.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                + locale.toString(printedAt.time(), QLocale::ShortFormat);
    const QStringList fields = t.fields();
    const Expansion expand{t, fields, m_printed};
    // Null when there are no rows; every expansion below then has no row to take field values
    // from.
    const QVariantList *first = rows.isEmpty() ? nullptr : &rows.first();

    m_title = expand(t.title.in(idioma), first, rows.size());
    const QString subtitle = t.subtitle.in(idioma);
    // With no rows, a subtitle that names a field has nothing to fill it and stays empty; a
    // subtitle without fields is always shown.
    if (first || !hasFieldPlaceholder(subtitle))
        m_subtitle = expand(subtitle, first, rows.size());
    // Three slots each (left, centre, right). The texts are expanded again in pages(), with the
    // page number and the page count.
    for (int s = 0; s < 3; ++s) {
        m_header[s] = expand(t.header[s].in(idioma), first, rows.size());
        m_footer[s] = expand(t.footer[s].in(idioma), first, rows.size());
    }

    QList<int> fieldOf; // the field index of every column
    QList<ReportColumnFields> columnFields;
    QList<bool> grouped; // the column shows a group field
    // Starts at the column count and becomes the index of the first summed column: for Name, Date,
    // Amount (summed) and Tax (summed) it is 2. With no summed column it stays 4.
    m_labelSpan = int(t.columns.size());
    for (int c = 0; c < t.columns.size(); ++c) {
        const ReportColumn &column = t.columns[c];
        m_headings << column.heading.in(idioma);
        fieldOf << reportFieldIndex(fields, column.field);
        columnFields << ReportColumnFields{fieldOf.last(), reportFieldIndex(fields, column.format.takingsField),
                                           reportFieldIndex(fields, column.format.shareField)};
        // A column whose field is a group field (any case) shows only on group headings; every
        // other column shows only on rows.
        grouped << t.groupFields.contains(column.field, Qt::CaseInsensitive);
        if (column.sum && m_labelSpan == t.columns.size())
            m_labelSpan = c;
    }
    QList<int> groupFieldIndexes;
    for (const QString &g : t.groupFields)
        groupFieldIndexes << reportFieldIndex(fields, g);
    const int noteOf = t.noteField.isEmpty() ? -1 : reportFieldIndex(fields, t.noteField);
    // With a note field, a row whose note value is empty and whose summed columns are all zero is
    // a note: it is shown, but it adds nothing to the totals.
    const auto isNote = [&](const QVariantList &row) {
        if (noteOf < 0 || !row.value(noteOf).toString().isEmpty())
            return false;
        for (int c = 0; c < t.columns.size(); ++c) {
            if (t.columns[c].sum && row.value(fieldOf[c]).toDouble() != 0)
                return false;
        }
        return true;
    };
    // A row without the note field (a line of a client's own, not of a
    // device) shows its texts and only the numbers it has: a zero there is
    // no figure of it.
    const auto withoutNoteField = [&](const QVariantList &row) {
        return noteOf >= 0 && row.value(noteOf).toString().isEmpty();
    };
    // Gives each column its text for a heading (HEADING true) or a row. On a row whose note field
    // is empty, a number column holding zero is left blank, so an amount of 0 shows "" rather than
    // "0,00".
    const auto cellsOf = [&](const QVariantList &row, bool heading) {
        QStringList cells;
        for (int c = 0; c < t.columns.size(); ++c) {
            const bool text = t.columns[c].format.kind == FieldFormat::Text;
            const bool shown = grouped[c] == heading
                               && (heading || text || !withoutNoteField(row) || row.value(fieldOf[c]).toDouble() != 0);
            cells << (shown ? formatReportValue(row.value(fieldOf[c]), t.columns[c].format) : QString());
        }
        return cells;
    };
    // Only summed columns get a text; the others stay empty.
    const auto sumCells = [&](const ReportSums &sums) {
        QStringList cells;
        for (int c = 0; c < t.columns.size(); ++c)
            cells << (t.columns[c].sum ? sums.text(c) : QString());
        return cells;
    };

    ReportSums totals(t.columns, columnFields);
    std::optional<ReportSums> groupSums;
    const QVariantList *groupFirst = nullptr;
    qsizetype groupCount = 0;
    // The index in m_lines of the open group's heading, or -1 before the first group and whenever
    // there are no group fields. Lines keep it as their group.
    int heading = -1;
    QStringList groupKey;
    const bool withSignatures = !t.signatures[0].isEmpty() || !t.signatures[1].isEmpty();
    // Appends the open group's subtotal (when the template has one) and its signature line (when
    // either label is given), both tagged with the heading's index. Runs before each new heading
    // and once after the last row.
    const auto closeGroup = [&] {
        if (heading >= 0 && t.subtotal) {
            ReportLine line;
            line.kind = ReportLine::Kind::Subtotal;
            line.cells = sumCells(*groupSums);
            line.label = expand(t.subtotal->in(idioma), groupFirst, groupCount);
            line.group = heading;
            m_lines << line;
        }
        if (heading >= 0 && withSignatures) {
            ReportLine line;
            line.kind = ReportLine::Kind::Signatures;
            for (const ReportText &label : t.signatures)
                line.cells << expand(label.in(idioma), groupFirst, groupCount);
            line.group = heading;
            m_lines << line;
        }
    };

    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows[r];
        if (!groupFieldIndexes.isEmpty()) {
            QStringList key;
            for (int f : std::as_const(groupFieldIndexes))
                key << row.value(f).toString();
            // A group starts at the first row and at every change in any group field, so rows with
            // the same key that are not next to each other make two groups.
            if (heading < 0 || key != groupKey) {
                closeGroup();
                groupKey = key;
                groupSums.emplace(t.columns, columnFields);
                groupFirst = &row;
                groupCount = 0;
                // Taken before the heading is appended, so it is the index the heading gets.
                heading = int(m_lines.size());
                ReportLine line;
                line.kind = ReportLine::Kind::GroupHeading;
                line.cells = cellsOf(row, true);
                line.group = heading;
                m_lines << line;
            }
        }
        ReportLine line;
        line.cells = cellsOf(row, false);
        line.group = heading;
        // Every other row is shaded, from the first row of each group.
        line.shaded = (heading >= 0 ? groupCount : r) % 2 == 1;
        m_lines << line;
        // A note row adds nothing to the totals or to its group's sums.
        for (int c = 0; c < t.columns.size() && !isNote(row); ++c) {
            if (t.columns[c].sum) {
                totals.add(c, row);
                if (groupSums)
                    groupSums->add(c, row);
            }
        }
        // Counts every row of the group, notes included, both for the shading and for the
        // subtotal's expansion.
        ++groupCount;
    }
    closeGroup();

    // The note for an empty report appears only when there are no rows and the template gives a
    // text for it.
    if (rows.isEmpty() && !t.empty.isEmpty()) {
        ReportLine line;
        line.kind = ReportLine::Kind::Empty;
        line.label = expand(t.empty.in(idioma), nullptr, 0);
        m_lines << line;
    }
    // The total line appears whenever the template gives one, even when there are no rows.
    if (t.total) {
        ReportLine line;
        line.kind = ReportLine::Kind::Total;
        line.cells = sumCells(totals);
        line.label = expand(t.total->in(idioma), first, rows.size());
        m_lines << line;
    }
}

ReportDocument::~ReportDocument() = default;

QString ReportDocument::name() const
{
    return m_title;
}

QPageLayout ReportDocument::pageLayout() const
{
    return reportPageLayout(m_template);
}

QList<ReportPage> ReportDocument::pages(const QPageLayout &layout) const
{
    // Only the printable rect in points is compared, so a layout with the same printable area
    // reuses the pages. Any other rect lays the report out again and replaces what was kept.
    if (m_laidOut && m_laidOut->first.paintRect(QPageLayout::Point) == layout.paintRect(QPageLayout::Point))
        return m_laidOut->second;
    // In the document's language, as the texts of its template, which need
    // not be the language of the run.
    PageBuilder builder(m_template, m_headings, layout, m_labelSpan, languages().at(size_t(m_idioma)).continuation);
    const QStringList fields = m_template.fields();
    const Expansion expand{m_template, fields, m_printed};
    QList<ReportPage> laidOut = builder.build(
        m_title, m_subtitle, m_header, m_footer, m_lines,
        [&expand](const QString &text, int page, int pages) { return expand(text, nullptr, 0, page, pages); });
    // Kept in a mutable member so that const callers such as paint() and lines() fill it.
    m_laidOut.emplace(layout, laidOut);
    return laidOut;
}

QStringList ReportDocument::lines() const
{
    QStringList all;
    // On the template's own page, which makeReport has already laid out, so nothing is laid out
    // again.
    for (const ReportPage &page : pages(pageLayout()))
        all << page.lines;
    return all;
}

bool ReportDocument::paint(QPagedPaintDevice &device) const
{
    QList<ReportPage> list;
    try {
        // ReportError here means the top of a page leaves no room for a row.
        list = pages(device.pageLayout());
    } catch (const ReportError &) {
        return false; // a page on which the report cannot be laid out
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Points are 1/72 inch: a device at 1200 dpi gets about 16.7 units per point, one at 72 dpi
    // gets 1.
    const double unitsPerPoint = device.logicalDpiY() / 72.0;
    for (qsizetype p = 0; p < list.size(); ++p) {
        // The first page is open once painting begins; a new page is asked for only before the
        // second and later ones.
        if (p > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        paintReportPage(painter, list[p], unitsPerPoint, m_template.fontSize);
    }
    // The result of ending the painter is paint's result.
    return painter.end();
}

std::shared_ptr<ReportDocument> makeReport(const QString &folder, const ReportTemplate &reportTemplate, int idioma,
                                           const QDateTime &printedAt)
{
    // Reading the rows may throw ReportError, which passes on to the caller.
    const QList<QVariantList> rows = readReportRows(reportTemplate, folder);
    auto document = std::make_shared<ReportDocument>(reportTemplate, rows, idioma, printedAt);
    // Laid out now on its own page, so that a report that cannot be is told
    // before it goes anywhere, and printing it on that page lays out nothing.
    document->pages(document->pageLayout());
    return document;
}

std::shared_ptr<ReportDocument> makeReport(const QString &folder, const QString &fileName, int idioma,
                                           const QDateTime &printedAt)
{
    // Loads the template from FOLDER, then builds the report from it as the other overload does.
    return makeReport(folder, loadReportTemplate(folder, fileName), idioma, printedAt);
}

} // namespace brisvana
