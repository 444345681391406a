#include "reports/report_document.h"

#include "context/language.h"
#include "platform/whole_file.h"
#include "reports/report_error.h"
#include "reports/report_row_order.h"
#include "store/database.h"
#include "store/money.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTextLayout>

#include <cmath>
#include <functional>
#include <map>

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
constexpr double kSignatureInset = 0.1;
// Fonts are measured at this resolution, where hinting does not matter.
constexpr int kMeasuringDpi = 1200;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kRuleColour(0x40, 0x40, 0x40);
const QColor kLightRule(0xa0, 0xa0, 0xa0);
const QColor kHeadingFill(0xe4, 0xe4, 0xe4);
const QColor kStripeFill(0xf3, 0xf3, 0xf3);
const QColor kGroupFill(0xfb, 0xf0, 0xc4);
const QColor kTotalFill(0xe4, 0xe4, 0xe4);
const QColor kMarginInk(0x55, 0x55, 0x55);

QLocale numberLocale()
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QFont fontFor(ReportFont role, double base)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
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

// Font measures in points, taken on a PDF device.
class Measures {
public:
    explicit Measures(double baseSize)
        : m_base(baseSize)
        , m_writer(&m_buffer)
    {
        m_writer.setResolution(kMeasuringDpi);
    }

    double lineHeight(ReportFont role) const { return metrics(role).lineSpacing() / scale(); }

    // TEXT broken into the lines that fit WIDTH points: at blanks where it
    // can, anywhere in a word that is wider than the whole line.
    QStringList wrap(const QString &text, ReportFont role, double width) const
    {
        // Most cells fit on one line: measured, they need no line breaking.
        if (!text.contains(QLatin1Char('\n'))
            && metrics(role).horizontalAdvance(text) < std::max(1.0, width) * scale() - 0.5)
            return {text.trimmed()};
        QString prepared = text;
        prepared.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(prepared, fontFor(role, m_base), &m_writer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width) * scale());
            QString piece = prepared.mid(line.textStart(), line.textLength());
            piece.remove(QChar::LineSeparator);
            lines << piece.trimmed();
        }
        layout.endLayout();
        if (lines.isEmpty())
            lines << QString();
        return lines;
    }

private:
    static double scale() { return kMeasuringDpi / 72.0; }

    const QFontMetricsF &metrics(ReportFont role) const
    {
        std::optional<QFontMetricsF> &m = m_metrics[size_t(role)];
        if (!m)
            m.emplace(fontFor(role, m_base), &m_writer);
        return *m;
    }

    double m_base;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    mutable std::array<std::optional<QFontMetricsF>, kReportFonts> m_metrics;
};

QString formatValue(const QVariant &value, const ValueFormat &format)
{
    if (value.isNull())
        return QString();
    const QLocale locale = numberLocale();
    bool ok = false;
    switch (format.kind) {
    case FieldFormat::Text:
    case FieldFormat::Amount: return value.toString().trimmed();
    case FieldFormat::Integer: {
        const qlonglong n = value.toLongLong(&ok);
        return ok ? locale.toString(n) : value.toString();
    }
    case FieldFormat::Number:
    case FieldFormat::Income: {
        const double d = value.toDouble(&ok);
        return ok ? locale.toString(d, 'f', format.decimals) : value.toString();
    }
    case FieldFormat::Cents: {
        const qlonglong cents = value.toLongLong(&ok);
        return ok ? euroText(cents) : value.toString();
    }
    case FieldFormat::Date: {
        const QDate day = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return day.isValid() ? locale.toString(day, QLocale::ShortFormat) : value.toString();
    }
    }
    return value.toString();
}

// The cents of an amount text ("12,34") or of whole cents.
qint64 centsOf(const QVariant &value)
{
    if (const std::optional<qint64> cents = centsOfAmountText(value.toString()))
        return *cents;
    return value.toLongLong();
}

// Where a column's values are in a row: its own field and, for an income,
// the fields it is made again from.
struct ColumnFields {
    int value = -1;
    int takings = -1;
    int share = -1;
};

// The running sums of the summed columns.
class Sums {
public:
    Sums(const QList<ReportColumn> &columns, const QList<ColumnFields> &fields)
        : m_columns(columns)
        , m_fields(fields)
        , m_whole(columns.size(), 0)
        , m_real(columns.size(), 0.0)
        , m_income(columns.size(), 0.0f)
    {
    }

    // Adds the value of COLUMN in ROW.
    void add(int column, const QVariantList &row)
    {
        const QVariant value = row.value(m_fields[column].value);
        if (value.isNull())
            return;
        bool ok = false;
        switch (m_columns[column].format.kind) {
        case FieldFormat::Integer:
        case FieldFormat::Cents: {
            const qlonglong n = value.toLongLong(&ok);
            if (ok)
                m_whole[column] += n;
            break;
        }
        case FieldFormat::Number: {
            const double d = value.toDouble(&ok);
            if (ok)
                m_real[column] += d;
            break;
        }
        case FieldFormat::Amount: m_whole[column] += centsOfAmountText(value.toString()).value_or(0); break;
        case FieldFormat::Income:
            // As the update report's window adds its rows, in single precision.
            m_income[column] =
                m_income[column]
                + receita(centsOf(row.value(m_fields[column].takings)), row.value(m_fields[column].share).toInt());
            break;
        case FieldFormat::Text:
        case FieldFormat::Date: break;
        }
    }

    QString text(int column) const
    {
        const ValueFormat &format = m_columns[column].format;
        switch (format.kind) {
        case FieldFormat::Number: return formatValue(m_real[column], format);
        case FieldFormat::Amount: return formata_valor(m_whole[column]);
        case FieldFormat::Income: return formatValue(eurosRounded(m_income[column]), format);
        default: return formatValue(m_whole[column], format);
        }
    }

private:
    const QList<ReportColumn> &m_columns;
    const QList<ColumnFields> &m_fields;
    QList<qint64> m_whole;
    QList<double> m_real;
    QList<float> m_income; // cents
};

int indexOfField(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Fills the placeholders of TEXT. Fields come from ROW (none: empty); {page}
// and {pages} stay as they are when PAGE is 0.
struct Expansion {
    const ReportTemplate &reportTemplate;
    const QStringList &fields;
    QString printed;

    QString operator()(const QString &text, const QVariantList *row, qsizetype count, int page = 0, int pages = 0) const
    {
        QString result;
        qsizetype at = 0;
        for (const Placeholder &p : placeholdersOf(text)) {
            result += text.mid(at, p.start - at);
            at = p.start + p.length;
            const QString name = p.name.toLower();
            if (name == QLatin1String("count")) {
                result += numberLocale().toString(count);
            } else if (name == QLatin1String("printed")) {
                result += printed;
            } else if (name == QLatin1String("page") || name == QLatin1String("pages")) {
                result += page == 0 ? text.mid(p.start, p.length)
                                    : numberLocale().toString(name == QLatin1String("page") ? page : pages);
            } else {
                const int field = indexOfField(fields, p.name);
                if (row && field >= 0 && field < row->size())
                    result += formatValue(row->at(field), formatOf(p));
            }
        }
        result += text.mid(at);
        return result;
    }

    // The placeholder's own format, or its column's.
    ValueFormat formatOf(const Placeholder &p) const
    {
        if (p.format.kind != FieldFormat::Text)
            return p.format;
        for (const ReportColumn &c : reportTemplate.columns) {
            if (c.field.compare(p.name, Qt::CaseInsensitive) == 0)
                return c.format;
        }
        return p.format;
    }
};

bool hasFieldPlaceholder(const QString &text)
{
    const QList<Placeholder> list = placeholdersOf(text);
    return std::any_of(list.cbegin(), list.cend(), [](const Placeholder &p) { return !isReportVariable(p.name); });
}

Qt::Alignment alignmentOf(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Center: return Qt::AlignHCenter;
    case ColumnAlignment::Right: return Qt::AlignRight;
    case ColumnAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

QString joinedSlots(const std::array<QString, 3> &parts)
{
    QStringList present;
    for (const QString &s : parts) {
        if (!s.isEmpty())
            present << s;
    }
    return present.join(QLatin1Char('\t'));
}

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

// Lays a report out page after page.
class PageBuilder {
public:
    // CONTINUEDMARK follows a group heading repeated at the top of a page.
    PageBuilder(const ReportTemplate &t, const QStringList &headings, const QPageLayout &layout, int labelSpan,
                QString continuedMark)
        : m_template(t)
        , m_headings(headings)
        , m_measures(t.fontSize)
        , m_labelSpan(labelSpan)
        , m_continuedMark(std::move(continuedMark))
    {
        const QRectF paint = layout.paintRect(QPageLayout::Point);
        m_width = paint.width();
        m_height = paint.height();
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

    QList<ReportPage> build(const QString &title, const QString &subtitle, const std::array<QString, 3> &header,
                            const std::array<QString, 3> &footer, const QList<ReportLine> &lines,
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
            const bool pageHasRows = m_y > m_bodyTop + 0.01;
            const bool groupStartsPage = m_template.pagePerGroup && line.kind == ReportLine::Kind::GroupHeading;
            if (pageHasRows && (groupStartsPage || m_y + gap + needed > m_bodyBottom)) {
                startPage();
                if (line.group >= 0 && line.kind != ReportLine::Kind::GroupHeading) {
                    // A group's heading again, laid out once for all its pages.
                    auto again = m_continued.find(line.group);
                    if (again == m_continued.end()) {
                        const ReportLine heading = continued(lines[line.group]);
                        Laid laid = layOut(heading);
                        laid.height = laidOut(line.group).height;
                        again = m_continued.emplace(line.group, std::make_pair(heading, laid)).first;
                    }
                    place(again->second.first, again->second.second);
                }
            }
            if (m_y > m_bodyTop + 0.01)
                m_y += gap;
            place(line, laidOut(i));
            if (line.kind == ReportLine::Kind::Subtotal)
                m_y += kGapAfterSubtotal;
        }

        // The footers, now that the number of pages is known.
        const int count = int(m_pages.size());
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
            for (qsizetype i = 0; i < m_headerSlots; ++i)
                page.texts[i].text = pageText(page.texts[i].text, p + 1, count);
            if (m_headerSlots > 0)
                page.lines[0] = pageText(page.lines[0], p + 1, count);
        }
        return m_pages;
    }

private:
    double footerHeight() const { return m_measures.lineHeight(ReportFont::Margin) + 6; }

    void addSlots(ReportPage &page, const std::array<QString, 3> &texts, double top, double height)
    {
        static const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (int s = 0; s < 3; ++s) {
            if (!texts[s].isEmpty())
                page.texts << ReportPage::Text{QRectF(0, top, m_width, height), texts[s], ReportFont::Margin,
                                               alignments[s]};
        }
    }

    void startPage()
    {
        m_pages << ReportPage();
        ReportPage &page = m_pages.last();
        m_y = 0;
        // The header parts come first on every page.
        if (!joinedSlots(m_header).isEmpty()) {
            const double h = m_measures.lineHeight(ReportFont::Margin);
            addSlots(page, m_header, m_y, h);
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
        m_bodyBottom = m_height - footerHeight();
    }

    ReportFont fontOf(const ReportLine &line) const
    {
        switch (line.kind) {
        case ReportLine::Kind::Row: return ReportFont::Body;
        case ReportLine::Kind::Empty: return ReportFont::Note;
        case ReportLine::Kind::Signatures: return ReportFont::Body;
        default: return ReportFont::Strong;
        }
    }

    bool hasLabel(const ReportLine &line) const
    {
        return line.kind == ReportLine::Kind::Subtotal || line.kind == ReportLine::Kind::Total;
    }

    // The cells of LINE as laid out: (left, width, alignment, text).
    struct Cell {
        double left;
        double width;
        Qt::Alignment alignment;
        QString text;
    };
    QList<Cell> cellsOf(const ReportLine &line) const
    {
        QList<Cell> cells;
        if (line.kind == ReportLine::Kind::Empty) {
            cells << Cell{0, m_width, Qt::AlignHCenter, line.label};
            return cells;
        }
        if (line.kind == ReportLine::Kind::Signatures) {
            const double half = m_width / 2;
            cells << Cell{0, half, Qt::AlignHCenter, line.cells.value(0)}
                  << Cell{half, half, Qt::AlignHCenter, line.cells.value(1)};
            return cells;
        }
        int first = 0;
        if (hasLabel(line) && m_labelSpan > 0) {
            const double width = m_columnLeft[m_labelSpan - 1] + m_columnWidth[m_labelSpan - 1];
            cells << Cell{0, width, Qt::AlignRight, line.label};
            first = m_labelSpan;
        }
        for (int c = first; c < line.cells.size(); ++c)
            cells << Cell{m_columnLeft[c], m_columnWidth[c], alignmentOf(m_template.columns[c].alignment),
                          line.cells[c]};
        return cells;
    }

    // A line's cells, each broken into the text lines that fit its width,
    // and the height of the line.
    struct Laid {
        QList<Cell> cells;
        QList<QStringList> wrapped;
        double height = 0;
    };
    Laid layOut(const ReportLine &line) const
    {
        Laid laid;
        laid.cells = cellsOf(line);
        int most = 1;
        for (const Cell &cell : std::as_const(laid.cells)) {
            laid.wrapped << m_measures.wrap(cell.text, fontOf(line), cell.width - 2 * kCellPaddingX);
            most = std::max(most, int(laid.wrapped.last().size()));
        }
        laid.height = most * m_measures.lineHeight(fontOf(line)) + 2 * kCellPaddingY;
        if (line.kind == ReportLine::Kind::Signatures)
            laid.height += kSigningRoom;
        return laid;
    }

    ReportLine continued(const ReportLine &heading) const
    {
        ReportLine line = heading;
        for (QString &cell : line.cells) {
            if (!cell.isEmpty()) {
                cell += m_continuedMark;
                break;
            }
        }
        return line;
    }

    void place(const ReportLine &line, const Laid &laid)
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
            const double left = m_labelSpan < m_columnLeft.size() ? m_columnLeft[m_labelSpan] : 0;
            page.rules << ReportPage::Rule{QLineF(left, m_y, m_width, m_y), 0.6, kRuleColour};
            break;
        }
        case ReportLine::Kind::Total:
            page.fills << ReportPage::Fill{band, kTotalFill};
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
                if (wrapped[l].isEmpty())
                    continue;
                const QRectF rect(cell.left + kCellPaddingX, top + kCellPaddingY + l * lh,
                                  cell.width - 2 * kCellPaddingX, lh);
                page.texts << ReportPage::Text{rect, wrapped[l], font, cell.alignment};
            }
            texts << cell.text;
        }
        while (texts.size() > 1 && texts.last().isEmpty())
            texts.removeLast();
        page.lines << texts.join(QLatin1Char('\t'));
        m_y += height;
    }

    const ReportTemplate &m_template;
    const QStringList &m_headings;
    Measures m_measures;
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

void paintPage(QPainter &painter, const ReportPage &page, double unitsPerPoint, double baseSize)
{
    const auto scaled = [unitsPerPoint](const QRectF &r) {
        return QRectF(r.x() * unitsPerPoint, r.y() * unitsPerPoint, r.width() * unitsPerPoint,
                      r.height() * unitsPerPoint);
    };
    for (const ReportPage::Fill &fill : page.fills)
        painter.fillRect(scaled(fill.rect), fill.colour);
    for (const ReportPage::Rule &rule : page.rules) {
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
                font = fontFor(text.font, baseSize);
            painter.setFont(*font);
            current = text.font;
        }
        painter.setPen(text.font == ReportFont::Margin ? kMarginInk : kInk);
        painter.drawText(scaled(text.rect), int(text.alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                         text.text);
    }
}

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ReportDocument::ReportDocument(ReportTemplate reportTemplate, const QList<QVariantList> &rows, int idioma,
                               const QDateTime &printedAt)
    : m_template(std::move(reportTemplate))
    , m_idioma(idioma)
{
    const ReportTemplate &t = m_template;
    const QLocale locale = QLocale::system();
    m_printed = locale.toString(printedAt.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                + locale.toString(printedAt.time(), QLocale::ShortFormat);
    const QStringList fields = t.fields();
    const Expansion expand{t, fields, m_printed};
    const QVariantList *first = rows.isEmpty() ? nullptr : &rows.first();

    m_title = expand(t.title.in(idioma), first, rows.size());
    const QString subtitle = t.subtitle.in(idioma);
    if (first || !hasFieldPlaceholder(subtitle))
        m_subtitle = expand(subtitle, first, rows.size());
    for (int s = 0; s < 3; ++s) {
        m_header[s] = expand(t.header[s].in(idioma), first, rows.size());
        m_footer[s] = expand(t.footer[s].in(idioma), first, rows.size());
    }

    QList<int> fieldOf; // the field index of every column
    QList<ColumnFields> columnFields;
    QList<bool> grouped; // the column shows a group field
    m_labelSpan = int(t.columns.size());
    for (int c = 0; c < t.columns.size(); ++c) {
        const ReportColumn &column = t.columns[c];
        m_headings << column.heading.in(idioma);
        fieldOf << indexOfField(fields, column.field);
        columnFields << ColumnFields{fieldOf.last(), indexOfField(fields, column.format.takingsField),
                                     indexOfField(fields, column.format.shareField)};
        grouped << t.groupFields.contains(column.field, Qt::CaseInsensitive);
        if (column.sum && m_labelSpan == t.columns.size())
            m_labelSpan = c;
    }
    QList<int> groupFieldIndexes;
    for (const QString &g : t.groupFields)
        groupFieldIndexes << indexOfField(fields, g);
    const auto cellsOf = [&](const QVariantList &row, bool heading) {
        QStringList cells;
        for (int c = 0; c < t.columns.size(); ++c)
            cells << (grouped[c] == heading ? formatValue(row.value(fieldOf[c]), t.columns[c].format) : QString());
        return cells;
    };
    const auto sumCells = [&](const Sums &sums) {
        QStringList cells;
        for (int c = 0; c < t.columns.size(); ++c)
            cells << (t.columns[c].sum ? sums.text(c) : QString());
        return cells;
    };

    Sums totals(t.columns, columnFields);
    std::optional<Sums> groupSums;
    const QVariantList *groupFirst = nullptr;
    qsizetype groupCount = 0;
    int heading = -1;
    QStringList groupKey;
    const bool withSignatures = !t.signatures[0].isEmpty() || !t.signatures[1].isEmpty();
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
            if (heading < 0 || key != groupKey) {
                closeGroup();
                groupKey = key;
                groupSums.emplace(t.columns, columnFields);
                groupFirst = &row;
                groupCount = 0;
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
        for (int c = 0; c < t.columns.size(); ++c) {
            if (t.columns[c].sum) {
                totals.add(c, row);
                if (groupSums)
                    groupSums->add(c, row);
            }
        }
        ++groupCount;
    }
    closeGroup();

    if (rows.isEmpty() && !t.empty.isEmpty()) {
        ReportLine line;
        line.kind = ReportLine::Kind::Empty;
        line.label = expand(t.empty.in(idioma), nullptr, 0);
        m_lines << line;
    }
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
    const double m = m_template.marginMillimetres;
    return QPageLayout(QPageSize(paperId(m_template.paper)),
                       m_template.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(m, m, m, m),
                       QPageLayout::Millimeter);
}

QList<ReportPage> ReportDocument::pages(const QPageLayout &layout) const
{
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
    m_laidOut.emplace(layout, laidOut);
    return laidOut;
}

QStringList ReportDocument::lines() const
{
    QStringList all;
    for (const ReportPage &page : pages(pageLayout()))
        all << page.lines;
    return all;
}

bool ReportDocument::paint(QPagedPaintDevice &device) const
{
    QList<ReportPage> list;
    try {
        list = pages(device.pageLayout());
    } catch (const ReportError &) {
        return false; // a page on which the report cannot be laid out
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double unitsPerPoint = device.logicalDpiY() / 72.0;
    for (qsizetype p = 0; p < list.size(); ++p) {
        if (p > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        paintPage(painter, list[p], unitsPerPoint, m_template.fontSize);
    }
    return painter.end();
}

QList<QVariantList> readReportRows(const ReportTemplate &t, const QString &folder)
{
    const QString file = databaseFileName(t.database);
    const auto unreadable = [&](const QString &detail) {
        return ReportError(ReportError::Kind::TableUnreadable, t.fileName,
                           QStringLiteral("%1 of %2: %3").arg(t.table, file, detail));
    };
    // The report's fields, then the order's fields that it does not show.
    const QStringList fields = t.fields();
    QStringList read = fields;
    QList<int> keys; // where each field of the order is read; -1 for table order
    for (const QString &field : t.order) {
        if (field.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) {
            keys << -1;
            continue;
        }
        int at = indexOfField(read, field);
        if (at < 0) {
            at = int(read.size());
            read << field;
        }
        keys << at;
    }
    QList<QVariantList> rows;
    try {
        Database db(t.database, folder);
        // Names are checked against the table: SQLite would take an unknown
        // quoted name for a text.
        const QStringList columns = db.columnsOf(t.table);
        if (columns.isEmpty())
            throw unreadable(QStringLiteral("no such table"));
        const auto known = [&](const QString &field) {
            for (const QString &c : std::as_const(columns)) {
                if (c.compare(field, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };

        QStringList selected;
        for (const QString &field : std::as_const(read)) {
            if (!known(field))
                throw unreadable(QStringLiteral("no field %1").arg(field));
            selected << quotedName(field);
        }
        QSqlQuery q = db.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                 .arg(selected.join(QLatin1String(", ")), quotedName(t.table)));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < read.size(); ++i)
                row << q.value(i);
            rows << row;
        }
    } catch (const DatabaseError &error) {
        throw unreadable(error.detail());
    }
    // Sorted here rather than by SQL, so that names come in the same order
    // as on screen, and a client's rows stay together.
    sortReportRows(rows, keys);
    for (QVariantList &row : rows)
        row.resize(fields.size());
    return rows;
}

std::shared_ptr<ReportDocument> makeReport(const QString &folder, const ReportTemplate &reportTemplate, int idioma,
                                           const QDateTime &printedAt)
{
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
    return makeReport(folder, loadReportTemplate(folder, fileName), idioma, printedAt);
}

void writePdf(const PagedDocument &document, const QString &path)
{
    // Written beside PATH and put in its place when whole: a failure leaves
    // an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(ReportError::Kind::RenderFailed, document.name(), file.errorString());
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.name());
        writer.setCreator(QStringLiteral("Brisvana Remote"));
        writer.setPageLayout(document.pageLayout());
        painted = document.paint(writer);
    }
    if (!painted && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        throw ReportError(ReportError::Kind::RenderFailed, document.name(),
                          QStringLiteral("the pages cannot be drawn"));
    }
    QString reason;
    if (!commitWhole(file, &reason))
        throw ReportError(ReportError::Kind::RenderFailed, document.name(), reason);
}

} // namespace brisvana
