/*
 * Writes a ResultTable to a new .xlsx file through libxlsxwriter and derives a sheet name the
 * spreadsheet accepts. writeXlsx adds one worksheet with a bold, frozen header row and the grid's
 * column widths, then writes the rows of rowsWithContent below it according to each cell's type.
 * Formats gives cells with the same type, decimals, boldness, background and horizontal alignment
 * one shared lxw_format. Library errors become an ExportError of kind WriteFailed naming the path.
 */
#include "reports/xlsx_export.h"

#include "reports/export_error.h"
#include "store/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <xlsxwriter.h>

namespace brisvana {

namespace {

// Spreadsheet column widths are in characters of the default font, about
// 7 pixels each; a grid's twips are 15 to a pixel.
constexpr double kTwipsPerCharacter = 105.0;

// Excel's built-in formats, which spreadsheets show in the reader's own
// date form.
constexpr uint8_t kShortDateFormat = 14;
constexpr uint8_t kDateTimeFormat = 22;

// Thousands separators and two decimals, then a quoted literal suffix; it changes only how the
// euros value of a money cell is shown.
const char *const kMoneyFormat = "#,##0.00 \"\xE2\x82\xAC\"";

// Only whole seconds are kept, so milliseconds are dropped.
lxw_datetime datetimeOf(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

// The formats of a workbook, one for each combination the cells need:
// libxlsxwriter keeps them for the workbook's life.
class Formats {
public:
    explicit Formats(lxw_workbook *workbook)
        : m_workbook(workbook)
    {
    }

    // Returns the cached format for the cell's look, making it on first use. Cells without a value
    // get a text format whatever their type, and only text formats get the column's alignment.
    lxw_format *of(const ResultCell &cell, bool bold, Qt::Alignment alignment)
    {
        const bool typed = cell.hasValue();
        const CellType type = typed ? cell.type : CellType::Text;
        // The key holds each property the format reads, so cells with equal keys share one format.
        // Vertical alignment bits are masked out because they are never applied.
        const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                                .arg(int(type))
                                .arg(cell.decimals)
                                .arg(bold)
                                .arg(cell.background)
                                .arg(int(alignment & Qt::AlignHorizontal_Mask));
        if (lxw_format *f = m_formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_workbook);
        switch (type) {
        case CellType::Text:
            if (alignment & Qt::AlignRight)
                format_set_align(f, LXW_ALIGN_RIGHT);
            else if (alignment & Qt::AlignHCenter)
                format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case CellType::Integer: format_set_num_format(f, "0"); break;
        case CellType::Number: {
            // For example, 2 decimals give "0.00". More than 10 are capped at ten zeros, and zero
            // or fewer give "0".
            const QByteArray code =
                cell.decimals > 0 ? QByteArray("0.") + QByteArray(qMin(cell.decimals, 10), '0') : QByteArray("0");
            format_set_num_format(f, code.constData());
            break;
        }
        case CellType::Money: format_set_num_format(f, kMoneyFormat); break;
        case CellType::Date: format_set_num_format_index(f, kShortDateFormat); break;
        case CellType::DateTime: format_set_num_format_index(f, kDateTimeFormat); break;
        }
        if (bold)
            format_set_bold(f);
        if (cell.background != kNoBackground) {
            // Grids keep colours as &H00BBGGRR&, spreadsheets as 0xRRGGBB.
            const quint32 bgr = cell.background;
            // Swaps the red and blue bytes: 0x00FF8000 becomes 0x0080FF.
            const quint32 rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
            format_set_bg_color(f, rgb);
        }
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_workbook;
    // The pointers belong to the workbook and stay valid only until workbook_close.
    QHash<QString, lxw_format *> m_formats;
};

void check(lxw_error error, const QString &path)
{
    if (error != LXW_NO_ERROR)
        throw ExportError(ExportError::Kind::WriteFailed, path, QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

QString sheetNameOf(const QString &title)
{
    QString name;
    for (const QChar ch : title) {
        // Forbidden and control characters become spaces, which simplified then collapses: "Sales:
        // Q1/Q2" becomes "Sales Q1 Q2".
        if (QStringLiteral("[]:*?/\\").contains(ch) || ch.category() == QChar::Other_Control)
            name += QLatin1Char(' ');
        else
            name += ch;
    }
    name = name.simplified();
    // Apostrophes are removed from the start before the cut to 31 characters, and from the end
    // after it, where the cut and trim may expose new ones.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(31).trimmed();
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Brisvana") : name;
}

void writeXlsx(const ResultTable &table, const QString &path)
{
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        throw ExportError(ExportError::Kind::WriteFailed, path, QStringLiteral("workbook_new"));
    const QByteArray sheetName = sheetNameOf(table.title).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.constData());
    // If the name is refused, the sheet takes libxlsxwriter's default name.
    if (!sheet)
        sheet = workbook_add_worksheet(workbook, nullptr);
    Formats formats(workbook);

    lxw_format *heading = workbook_add_format(workbook);
    format_set_bold(heading);
    for (int c = 0; c < table.columns.size(); ++c) {
        const ResultColumn &column = table.columns[c];
        const QByteArray title = column.title.toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(c), title.constData(), heading);
        // Grid twips become characters, with a floor of 2: 1440 twips give about 13.7.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(2.0, column.widthTwips / kTwipsPerCharacter),
                             nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    const QList<ResultRow> rows = table.rowsWithContent();
    for (int r = 0; r < rows.size(); ++r) {
        const ResultRow &row = rows[r];
        // Subtotal, total and heading rows make all their cells bold, in addition to each cell's
        // own bold.
        const bool rowBold = row.kind == ResultRow::Kind::Subtotal || row.kind == ResultRow::Kind::Total
                             || row.kind == ResultRow::Kind::Heading;
        // Row 0 holds the headings, so data starts at row 1.
        const lxw_row_t at = lxw_row_t(r + 1);
        for (int c = 0; c < table.columns.size(); ++c) {
            const ResultCell &cell = row.cell(c);
            const lxw_col_t col = lxw_col_t(c);
            lxw_format *format = formats.of(cell, rowBold || cell.bold, table.columns[c].alignment);
            // Cells without a value are written as text. Empty ones are written as blanks only
            // when they carry a background or bold; otherwise they are left out.
            if (!cell.hasValue()) {
                if (cell.text.isEmpty()) {
                    if (cell.background != kNoBackground || rowBold || cell.bold)
                        worksheet_write_blank(sheet, at, col, format);
                } else {
                    const QByteArray text = cell.text.toUtf8();
                    worksheet_write_string(sheet, at, col, text.constData(), format);
                }
                continue;
            }
            switch (cell.type) {
            case CellType::Text: break;
            case CellType::Integer:
                worksheet_write_number(sheet, at, col, double(cell.value.toLongLong()), format);
                break;
            case CellType::Number: worksheet_write_number(sheet, at, col, cell.value.toDouble(), format); break;
            case CellType::Money:
                // Money is held as an integer and written as its euros value.
                worksheet_write_number(sheet, at, col, Money(cell.value.toLongLong()).euros(), format);
                break;
            case CellType::Date: {
                // A date is written as that day at midnight.
                lxw_datetime day = datetimeOf(QDateTime(cell.value.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, at, col, &day, format);
                break;
            }
            case CellType::DateTime: {
                lxw_datetime time = datetimeOf(cell.value.toDateTime());
                worksheet_write_datetime(sheet, at, col, &time, format);
                break;
            }
            }
        }
    }
    // Closing writes the file and frees the workbook; any error it reports is thrown.
    check(workbook_close(workbook), path);
}

} // namespace brisvana
