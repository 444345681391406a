/*
 * Puts a QTableWidget behind a grid whose row 0 is the horizontal header and whose row r from 1 up
 * is table row r - 1. cell() creates missing items with the column's alignment from
 * m_columnAlignment, while existingCell() only reads and returns null for cells never written.
 * Setting a column's alignment updates the items it already has, and cells created later take it
 * from the list. showTable rebuilds the grid through reset, then sets up the columns, then writes
 * the cells. Colours enter and leave as BGR integers.
 */
#include "platform/flex_grid.h"

#include "platform/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace brisvana {

FlexGrid::FlexGrid(QWidget *parent)
    : QTableWidget(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

QColor FlexGrid::fromBgr(quint32 bgr)
{
    // The top byte is ignored. Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 FlexGrid::toBgr(const QColor &color)
{
    // Alpha is dropped and the top byte stays zero, so 0xFFFFFFFF never comes out of this.
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

void FlexGrid::setCols(int columns)
{
    setColumnCount(columns);
    // New columns start left-aligned, and existing columns keep their alignment.
    m_columnAlignment.resize(columns, Qt::AlignLeft | Qt::AlignVCenter);
    // Creates any missing header item, so every column has a bold title.
    for (int c = 0; c < columns; ++c)
        titleCell(c);
}

void FlexGrid::setRows(int rows)
{
    // ROWS counts row 0. So setRows(5) gives 4 table rows, setRows(1) gives the header only, and
    // zero or less leaves no header row, after which rows() reports 0.
    m_titleRow = rows > 0;
    setRowCount(std::max(rows - 1, 0));
}

QTableWidgetItem *FlexGrid::titleCell(int column)
{
    QTableWidgetItem *title = horizontalHeaderItem(column);
    if (!title) {
        title = new QTableWidgetItem;
        title->setTextAlignment(m_columnAlignment.value(column, Qt::AlignLeft | Qt::AlignVCenter));
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        setHorizontalHeaderItem(column, title);
    }
    return title;
}

QTableWidgetItem *FlexGrid::cell(int row, int column)
{
    if (row == 0)
        return titleCell(column);
    QTableWidgetItem *it = item(row - 1, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(m_columnAlignment.value(column, Qt::AlignLeft | Qt::AlignVCenter));
        setItem(row - 1, column, it);
    }
    return it;
}

const QTableWidgetItem *FlexGrid::existingCell(int row, int column) const
{
    // Reads without creating. A cell never written is null here, and callers treat it as empty.
    return row == 0 ? horizontalHeaderItem(column) : item(row - 1, column);
}

QString FlexGrid::selectedText() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return {};
    // The selection is one rectangle; a tab or a line break inside a cell
    // would part it, so it becomes a blank.
    const QTableWidgetSelectionRange &range = ranges.first();
    QStringList lines;
    // These are table rows, not grid rows, so the header row is never copied.
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        QStringList cells;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            const QTableWidgetItem *it = item(r, c);
            QString text = it ? it->text() : QString();
            text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            text.remove(QLatin1Char('\r'));
            cells << text;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    // Only the copy key is taken here; every other key goes to the table's own handling.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

QString FlexGrid::textMatrix(int row, int column) const
{
    const QTableWidgetItem *it = existingCell(row, column);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int column, const QString &text)
{
    cell(row, column)->setText(text);
}

void FlexGrid::setColWidthTwips(int column, int twips)
{
    setColumnWidth(column, twipsToPixels(twips));
}

void FlexGrid::setColAlignment(int column, Qt::Alignment alignment)
{
    // A column past the end of the list grows it, and any gap is filled with left alignment.
    if (column >= m_columnAlignment.size())
        m_columnAlignment.resize(column + 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_columnAlignment[column] = alignment | Qt::AlignVCenter;
    if (QTableWidgetItem *title = horizontalHeaderItem(column))
        title->setTextAlignment(m_columnAlignment[column]);
    // Only items that already exist are updated here.
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem *it = item(r, column))
            it->setTextAlignment(m_columnAlignment[column]);
    }
}

void FlexGrid::setCellAlignment(int row, int column, Qt::Alignment alignment)
{
    // This overrides the column's alignment for one cell, but a later setColAlignment overwrites
    // it again.
    cell(row, column)->setTextAlignment(alignment | Qt::AlignVCenter);
}

void FlexGrid::setCellBold(int row, int column, bool bold)
{
    QTableWidgetItem *it = cell(row, column);
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
}

bool FlexGrid::cellBold(int row, int column) const
{
    const QTableWidgetItem *it = existingCell(row, column);
    return it && it->font().bold();
}

void FlexGrid::setCellBackColor(int row, int column, quint32 bgr)
{
    cell(row, column)->setBackground(fromBgr(bgr));
}

quint32 FlexGrid::cellBackColor(int row, int column) const
{
    const QTableWidgetItem *it = existingCell(row, column);
    // "No item" and "no brush" both give 0xFFFFFFFF, a value toBgr never produces.
    if (!it || it->background().style() == Qt::NoBrush)
        return 0xFFFFFFFF;
    return toBgr(it->background().color());
}

void FlexGrid::reset(int columns, int rows)
{
    clearContents();
    // Dropping to zero columns and rows removes the old header items, and the alignments are
    // cleared too. setCols then builds fresh bold, left-aligned titles.
    setColumnCount(0);
    setRowCount(0);
    m_columnAlignment.clear();
    setCols(columns);
    setRows(rows);
}

void FlexGrid::showTable(const ResultTable &table)
{
    const int columns = int(table.columns.size());
    // Painting is held back while the cells are written one by one, and turned back on at the end.
    setUpdatesEnabled(false);
    // The +1 makes room for the header row.
    reset(columns, int(table.rows.size()) + 1);
    for (int c = 0; c < columns; ++c) {
        const ResultColumn &column = table.columns[c];
        setColAlignment(c, column.alignment);
        setColWidthTwips(c, column.widthTwips);
        setTextMatrix(0, c, column.title);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const ResultRow &row = table.rows[r];
        // A row with fewer cells than columns leaves the rest empty, and cells beyond the last
        // column are ignored.
        for (int c = 0; c < columns && c < row.cells.size(); ++c) {
            const ResultCell &cell = row.cells[c];
            if (cell.bold)
                setCellBold(r + 1, c, true);
            // Items are created only for the attributes a cell actually sets.
            if (cell.background != kNoBackground)
                setCellBackColor(r + 1, c, cell.background);
            if (!cell.text.isEmpty())
                setTextMatrix(r + 1, c, cell.text);
        }
    }
    setUpdatesEnabled(true);
}

QList<int> FlexGrid::columnWidthsTwips() const
{
    QList<int> widths;
    for (int c = 0; c < columnCount(); ++c)
        widths << columnWidth(c) * kTwipsPerPixel;
    return widths;
}

} // namespace brisvana
