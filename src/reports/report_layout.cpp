/*
 * Lays report lines out on pages, in points measured from the top-left corner of the printable
 * area. The constructor divides the width among the columns in proportion to their widths. build()
 * starts a page (header slots, title, subtitle, column headings), places each line under the last
 * one, and opens a new page when a line does not fit, repeating the line's group heading with a
 * continuation mark. It then adds the footers and fills in the page numbers. Each ReportPage
 * collects fills, rules and positioned texts, plus one plain text line per placed item, joined by
 * tabs. m_y, m_bodyTop and m_bodyBottom are shared by startPage, place and build. A builder serves
 * one build, since its pages and wrapped headings only grow.
 */
#include "reports/report_layout.h"

#include "reports/report_error.h"

namespace brisvana {

namespace {

// Layout measures, in points.
constexpr double kCellPaddingX = 3;
constexpr double kCellPaddingY = 1.5;
constexpr double kGapAfterTitle = 6;
constexpr double kGapBeforeGroup = 5;
constexpr double kGapAfterSubtotal = 3;
constexpr double kGapBeforeTotal = 6;
// Room to sign above a signature line, and the share of its half of the
// page that the line leaves blank at either end.
constexpr double kSigningRoom = 42;
// For a half-page of 250 pt, 25 pt is left blank at each end, giving a 200 pt line.
constexpr double kSignatureInset = 0.1;

const QColor kRuleColour(0x40, 0x40, 0x40);
const QColor kLightRule(0xa0, 0xa0, 0xa0);
const QColor kHeadingFill(0xe4, 0xe4, 0xe4);
const QColor kStripeFill(0xf3, 0xf3, 0xf3);
const QColor kGroupFill(0xfb, 0xf0, 0xc4);
const QColor kTotalFill(0xe4, 0xe4, 0xe4);

// Left, and any value not listed, align to the left.
Qt::Alignment alignmentOf(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Center: return Qt::AlignHCenter;
    case ColumnAlignment::Right: return Qt::AlignRight;
    case ColumnAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

// Joins the non-empty slots with tabs: {"A", "", "C"} gives "A\tC". Empty when all three are
// empty, which is how a missing header is told.
QString joinedSlots(const std::array<QString, 3> &parts)
{
    QStringList present;
    for (const QString &s : parts) {
        if (!s.isEmpty())
            present << s;
    }
    return present.join(QLatin1Char('\t'));
}

// The match is exact and case-sensitive; any other name, including an empty one, gives A4.
QPageSize::PageSizeId paperId(const QString &paper)
{
    if (paper == QLatin1String("A3"))
        return QPageSize::A3;
    if (paper == QLatin1String("A5"))
        return QPageSize::A5;
    if (paper == QLatin1String("Letter"))
        return QPageSize::Letter;
    if (paper == QLatin1String("Legal"))
        return QPageSize::Legal;
    return QPageSize::A4;
}

// Rows and signatures use the body font, the empty-report note its own font, and headings,
// subtotals and totals the strong one.
ReportFont fontOf(const ReportLine &line)
{
    switch (line.kind) {
    case ReportLine::Kind::Row: return ReportFont::Body;
    case ReportLine::Kind::Empty: return ReportFont::Note;
    case ReportLine::Kind::Signatures: return ReportFont::Body;
    default: return ReportFont::Strong;
    }
}

// Only subtotals and totals have a label, which spans the columns before the first summed one.
bool hasLabel(const ReportLine &line)
{
    return line.kind == ReportLine::Kind::Subtotal || line.kind == ReportLine::Kind::Total;
}

} // namespace

// The same margin in millimetres on all four sides.
QPageLayout reportPageLayout(const ReportTemplate &t)
{
    const double m = t.marginMillimetres;
    return QPageLayout(QPageSize(paperId(t.paper)), t.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

PageBuilder::PageBuilder(const ReportTemplate &t, const QStringList &headings, const QPageLayout &layout, int labelSpan,
                         QString continuedMark)
    : m_template(t)
    , m_headings(headings)
    , m_measures(t.fontSize)
    , m_labelSpan(labelSpan)
    , m_continuedMark(std::move(continuedMark))
{
    // The area inside the margins; every position below is relative to its top-left corner.
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    m_width = paint.width();
    m_height = paint.height();
    // Widths are shares of their sum: template widths 2, 1, 1 on a 400 pt page give 200, 100, 100,
    // with left edges at 0, 200, 300.
    double total = 0;
    for (const ReportColumn &c : t.columns)
        total += c.width;
    double x = 0;
    for (const ReportColumn &c : t.columns) {
        m_columnLeft << x;
        const double w = m_width * c.width / total;
        m_columnWidth << w;
        x += w;
    }
}

QList<ReportPage> PageBuilder::build(const QString &title, const QString &subtitle,
                                     const std::array<QString, 3> &header, const std::array<QString, 3> &footer,
                                     const QList<ReportLine> &lines,
                                     const std::function<QString(const QString &, int, int)> &pageText)
{
    m_title = title;
    m_subtitle = subtitle;
    m_header = header;
    // What stands at the top of every page is broken into lines once.
    m_titleLines = m_measures.wrap(m_title, ReportFont::Title, m_width);
    if (!m_subtitle.isEmpty())
        m_subtitleLines = m_measures.wrap(m_subtitle, ReportFont::Subtitle, m_width);
    for (int c = 0; c < m_headings.size(); ++c)
        m_headingLines << m_measures.wrap(m_headings[c], ReportFont::Heading, m_columnWidth[c] - 2 * kCellPaddingX);
    // The first page is started first so that the body's top and bottom are known for the check
    // below; every page has the same top.
    startPage();
    // A page whose top leaves no room for a row would take a page for
    // every row.
    const double row = m_measures.lineHeight(ReportFont::Body) + 2 * kCellPaddingY;
    if (m_bodyBottom - m_bodyTop < row)
        throw ReportError(ReportError::Kind::RenderFailed, m_template.fileName,
                          QStringLiteral("the title and the column headings fill the page: no row fits under "
                                         "them (shorten the headings or widen their columns)"));
    // Every line's cells are broken into text lines once.
    std::vector<std::optional<Laid>> laid(size_t(lines.size()));
    const auto laidOut = [&](qsizetype i) -> const Laid & {
        if (!laid[size_t(i)])
            laid[size_t(i)] = layOut(lines[i]);
        return *laid[size_t(i)];
    };
    for (int i = 0; i < lines.size(); ++i) {
        const ReportLine &line = lines[i];
        const double height = laidOut(i).height;
        double gap = 0;
        if (line.kind == ReportLine::Kind::GroupHeading)
            gap = kGapBeforeGroup;
        else if (line.kind == ReportLine::Kind::Total)
            gap = kGapBeforeTotal;
        double needed = height;
        // A group heading never stands alone at the foot of a page.
        if (line.kind == ReportLine::Kind::GroupHeading && i + 1 < lines.size()
            && lines[i + 1].kind == ReportLine::Kind::Row)
            needed += laidOut(i + 1).height;
        // Nor are a subtotal and the signatures under it parted.
        if (line.kind == ReportLine::Kind::Subtotal && i + 1 < lines.size()
            && lines[i + 1].kind == ReportLine::Kind::Signatures)
            needed += kGapAfterSubtotal + laidOut(i + 1).height;
        // Something already stands below the headings. A line on an empty body is placed even when
        // it does not fit, so a line taller than the page overflows its page instead of opening
        // page after page.
        const bool pageHasRows = m_y > m_bodyTop + 0.01;
        const bool groupStartsPage = m_template.pagePerGroup && line.kind == ReportLine::Kind::GroupHeading;
        if (pageHasRows && (groupStartsPage || m_y + gap + needed > m_bodyBottom)) {
            startPage();
            // A group's line carried to a new page is preceded by its heading with the
            // continuation mark, built once per group and kept in m_continued.
            if (line.group >= 0 && line.kind != ReportLine::Kind::GroupHeading) {
                // A group's heading again, laid out once for all its pages.
                auto again = m_continued.find(line.group);
                if (again == m_continued.end()) {
                    const ReportLine heading = continued(lines[line.group]);
                    Laid laid = layOut(heading);
                    // The repeated heading takes the band height of the original.
                    laid.height = laidOut(line.group).height;
                    again = m_continued.emplace(line.group, std::make_pair(heading, laid)).first;
                }
                place(again->second.first, again->second.second);
            }
        }
        // A gap only between lines: a heading or total at the top of the body gets none.
        if (m_y > m_bodyTop + 0.01)
            m_y += gap;
        place(line, laidOut(i));
        if (line.kind == ReportLine::Kind::Subtotal)
            m_y += kGapAfterSubtotal;
    }

    // The footers, now that the number of pages is known.
    const int count = int(m_pages.size());
    // The footer sits on the last line of the printable area, with a light rule 3 pt above it.
    const double lineHeight = m_measures.lineHeight(ReportFont::Margin);
    const double top = m_height - lineHeight;
    for (int p = 0; p < count; ++p) {
        ReportPage &page = m_pages[p];
        page.rules << ReportPage::Rule{QLineF(0, top - 3, m_width, top - 3), 0.5, kLightRule};
        std::array<QString, 3> texts;
        for (int s = 0; s < 3; ++s)
            texts[s] = pageText(footer[s], p + 1, count);
        addSlots(page, texts, top, lineHeight);
        const QString joined = joinedSlots(texts);
        if (!joined.isEmpty())
            page.lines << joined;
    }
    // The header parts may count pages too.
    for (int p = 0; p < count; ++p) {
        ReportPage &page = m_pages[p];
        // The header texts are the first m_headerSlots texts of each page, and its plain line is
        // the page's first line; both are expanded now that the page count is known. With no
        // header, m_headerSlots stays 0 and nothing changes.
        for (qsizetype i = 0; i < m_headerSlots; ++i)
            page.texts[i].text = pageText(page.texts[i].text, p + 1, count);
        if (m_headerSlots > 0)
            page.lines[0] = pageText(page.lines[0], p + 1, count);
    }
    return m_pages;
}

double PageBuilder::footerHeight() const
{
    // One margin line plus 6 pt, which keeps the body clear of the rule drawn 3 pt above the
    // footer text.
    return m_measures.lineHeight(ReportFont::Margin) + 6;
}

void PageBuilder::addSlots(ReportPage &page, const std::array<QString, 3> &texts, double top, double height)
{
    // Each slot is a full-width rect aligned its own way, so all three share one band.
    static const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int s = 0; s < 3; ++s) {
        if (!texts[s].isEmpty())
            page.texts << ReportPage::Text{QRectF(0, top, m_width, height), texts[s], ReportFont::Margin,
                                           alignments[s]};
    }
}

void PageBuilder::startPage()
{
    // Each page starts at y 0 and takes, in order: header, title, subtitle, a gap, then the column
    // headings.
    m_pages << ReportPage();
    ReportPage &page = m_pages.last();
    m_y = 0;
    // The header parts come first on every page.
    if (!joinedSlots(m_header).isEmpty()) {
        const double h = m_measures.lineHeight(ReportFont::Margin);
        addSlots(page, m_header, m_y, h);
        // The number of header texts, which stand first in page.texts.
        m_headerSlots = page.texts.size();
        page.lines << joinedSlots(m_header);
        m_y += h + 2;
    }
    for (const QString &line : std::as_const(m_titleLines)) {
        const double h = m_measures.lineHeight(ReportFont::Title);
        page.texts << ReportPage::Text{QRectF(0, m_y, m_width, h), line, ReportFont::Title, Qt::AlignLeft};
        m_y += h;
    }
    page.lines << m_title;
    if (!m_subtitle.isEmpty()) {
        for (const QString &line : std::as_const(m_subtitleLines)) {
            const double h = m_measures.lineHeight(ReportFont::Subtitle);
            page.texts << ReportPage::Text{QRectF(0, m_y, m_width, h), line, ReportFont::Subtitle, Qt::AlignLeft};
            m_y += h;
        }
        page.lines << m_subtitle;
    }
    m_y += kGapAfterTitle;

    // The column headings.
    const QList<QStringList> &wrapped = m_headingLines;
    // Starts at 1 so that a heading row with only empty headings still has one line's height.
    int most = 1;
    for (const QStringList &heading : wrapped)
        most = std::max(most, int(heading.size()));
    const double lh = m_measures.lineHeight(ReportFont::Heading);
    const double h = most * lh + 2 * kCellPaddingY;
    page.fills << ReportPage::Fill{QRectF(0, m_y, m_width, h), kHeadingFill};
    page.rules << ReportPage::Rule{QLineF(0, m_y, m_width, m_y), 0.8, kRuleColour}
               << ReportPage::Rule{QLineF(0, m_y + h, m_width, m_y + h), 0.8, kRuleColour};
    for (int c = 0; c < m_headings.size(); ++c) {
        // Headings stand where their column's values stand; a wrapped
        // heading ends on the row's last line.
        const Qt::Alignment align = alignmentOf(m_template.columns[c].alignment);
        // Headings are aligned to the bottom: with 3 lines in the tallest heading, a one-line
        // heading gets offset 2 and stands on the third line.
        const int offset = most - int(wrapped[c].size());
        for (int l = 0; l < wrapped[c].size(); ++l) {
            const QRectF rect(m_columnLeft[c] + kCellPaddingX, m_y + kCellPaddingY + (offset + l) * lh,
                              m_columnWidth[c] - 2 * kCellPaddingX, lh);
            page.texts << ReportPage::Text{rect, wrapped[c][l], ReportFont::Heading, align};
        }
    }
    page.lines << m_headings.join(QLatin1Char('\t'));
    m_y += h + 1;
    m_bodyTop = m_y;
    // The body ends where the footer's room begins.
    m_bodyBottom = m_height - footerHeight();
}

QList<PageBuilder::Cell> PageBuilder::cellsOf(const ReportLine &line) const
{
    QList<Cell> cells;
    if (line.kind == ReportLine::Kind::Empty) {
        // The empty-report note spans the whole width, centred.
        cells << Cell{0, m_width, Qt::AlignHCenter, line.label};
        return cells;
    }
    if (line.kind == ReportLine::Kind::Signatures) {
        // Two halves holding labels 0 and 1; a missing label gives an empty cell.
        const double half = m_width / 2;
        cells << Cell{0, half, Qt::AlignHCenter, line.cells.value(0)}
              << Cell{half, half, Qt::AlignHCenter, line.cells.value(1)};
        return cells;
    }
    int first = 0;
    // The label covers the columns before the first summed one: with a span of 2, lefts 0 and 200
    // and widths 200 and 100, it is 300 pt wide, aligned right, and cells begin at column 2. When
    // the first column is summed the label is not drawn.
    if (hasLabel(line) && m_labelSpan > 0) {
        const double width = m_columnLeft[m_labelSpan - 1] + m_columnWidth[m_labelSpan - 1];
        cells << Cell{0, width, Qt::AlignRight, line.label};
        first = m_labelSpan;
    }
    for (int c = first; c < line.cells.size(); ++c)
        cells << Cell{m_columnLeft[c], m_columnWidth[c], alignmentOf(m_template.columns[c].alignment), line.cells[c]};
    return cells;
}

PageBuilder::Laid PageBuilder::layOut(const ReportLine &line) const
{
    Laid laid;
    laid.cells = cellsOf(line);
    // The tallest wrapped cell sets the height: 2 lines at a line height of 10 pt give 20 + 3 = 23
    // pt.
    int most = 1;
    for (const Cell &cell : std::as_const(laid.cells)) {
        laid.wrapped << m_measures.wrap(cell.text, fontOf(line), cell.width - 2 * kCellPaddingX);
        most = std::max(most, int(laid.wrapped.last().size()));
    }
    laid.height = most * m_measures.lineHeight(fontOf(line)) + 2 * kCellPaddingY;
    // Signatures also take the room to sign above their line.
    if (line.kind == ReportLine::Kind::Signatures)
        laid.height += kSigningRoom;
    return laid;
}

ReportLine PageBuilder::continued(const ReportLine &heading) const
{
    ReportLine line = heading;
    // The mark goes only on the first non-empty cell; a heading whose cells are all empty is
    // repeated unchanged.
    for (QString &cell : line.cells) {
        if (!cell.isEmpty()) {
            cell += m_continuedMark;
            break;
        }
    }
    return line;
}

void PageBuilder::place(const ReportLine &line, const Laid &laid)
{
    const double height = laid.height;
    ReportPage &page = m_pages.last();
    const QRectF band(0, m_y, m_width, height);
    switch (line.kind) {
    case ReportLine::Kind::Row:
        if (line.shaded)
            page.fills << ReportPage::Fill{band, kStripeFill};
        break;
    case ReportLine::Kind::GroupHeading:
        page.fills << ReportPage::Fill{band, kGroupFill};
        page.rules << ReportPage::Rule{QLineF(0, m_y + height, m_width, m_y + height), 0.4, kLightRule};
        break;
    case ReportLine::Kind::Subtotal: {
        // The rule starts at the first summed column, or at 0 when no column is summed.
        const double left = m_labelSpan < m_columnLeft.size() ? m_columnLeft[m_labelSpan] : 0;
        page.rules << ReportPage::Rule{QLineF(left, m_y, m_width, m_y), 0.6, kRuleColour};
        break;
    }
    case ReportLine::Kind::Total:
        page.fills << ReportPage::Fill{band, kTotalFill};
        // A double rule 1.6 pt apart on top, and one rule at the bottom.
        page.rules << ReportPage::Rule{QLineF(0, m_y, m_width, m_y), 0.6, kRuleColour}
                   << ReportPage::Rule{QLineF(0, m_y + 1.6, m_width, m_y + 1.6), 0.6, kRuleColour}
                   << ReportPage::Rule{QLineF(0, m_y + height, m_width, m_y + height), 0.6, kRuleColour};
        break;
    case ReportLine::Kind::Signatures:
        // A line in each half whose label is given, the room to sign above it.
        for (const Cell &cell : laid.cells) {
            if (cell.text.isEmpty())
                continue;
            const double inset = cell.width * kSignatureInset;
            // The signature line is drawn kSigningRoom below the band's top, and its label stands
            // under it.
            const double y = m_y + kSigningRoom;
            page.rules << ReportPage::Rule{QLineF(cell.left + inset, y, cell.left + cell.width - inset, y), 0.6,
                                           kRuleColour};
        }
        break;
    case ReportLine::Kind::Empty: break;
    }

    const ReportFont font = fontOf(line);
    const double lh = m_measures.lineHeight(font);
    const double top = m_y + (line.kind == ReportLine::Kind::Signatures ? kSigningRoom : 0);
    QStringList texts;
    for (qsizetype c = 0; c < laid.cells.size(); ++c) {
        const Cell &cell = laid.cells[c];
        const QStringList &wrapped = laid.wrapped[c];
        for (int l = 0; l < wrapped.size(); ++l) {
            // Empty wrapped lines draw nothing but keep their place, since l still counts them.
            if (wrapped[l].isEmpty())
                continue;
            const QRectF rect(cell.left + kCellPaddingX, top + kCellPaddingY + l * lh, cell.width - 2 * kCellPaddingX,
                              lh);
            page.texts << ReportPage::Text{rect, wrapped[l], font, cell.alignment};
        }
        texts << cell.text;
    }
    // Trailing empty cells are dropped from the plain line, so "A", "", "" gives "A"; empty cells
    // between others stay as consecutive tabs.
    while (texts.size() > 1 && texts.last().isEmpty())
        texts.removeLast();
    page.lines << texts.join(QLatin1Char('\t'));
    // The next line starts right under this band; build adds any gap.
    m_y += height;
}

} // namespace brisvana
