#pragma once

#include "platform/result_table.h"

#include <QTableWidget>

namespace brisvana {

// A results grid as the program's windows use it: row 0 is the fixed header
// row and belongs to the grid itself, so row numbers are the same as in the
// program's descriptions (the first result is row 1); results are written
// cell by cell and the grid grows by appending rows. Widths are in twips and
// colours may be given as &H00BBGGRR& values.
//
// Row 0 is the grid's column header, which stays in view when the rows
// scroll and whose column borders the user can drag; the table's own rows
// are the results only (row r of the grid is row r - 1 of the table), so
// that the titles are read once, as the column headers, by a screen reader.
// Ctrl+C copies the selected cells as tab-separated lines; Tab and Shift+Tab
// leave the grid for the next and the previous control.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    void setCols(int columns);
    int cols() const { return columnCount(); }
    void setRows(int rows);
    int rows() const { return m_titleRow ? rowCount() + 1 : 0; }
    void addRow() { setRows(rows() + 1); }

    QString textMatrix(int row, int column) const;
    void setTextMatrix(int row, int column, const QString &text);

    void setColWidthTwips(int column, int twips);
    void setColAlignment(int column, Qt::Alignment alignment);
    void setCellAlignment(int row, int column, Qt::Alignment alignment);
    void setCellBold(int row, int column, bool bold);
    bool cellBold(int row, int column) const;
    void setCellBackColor(int row, int column, quint32 bgr);
    quint32 cellBackColor(int row, int column) const; // 0xFFFFFFFF when none was set

    // Empties every cell and leaves COLUMNS columns and ROWS rows.
    void reset(int columns, int rows);

    // Shows TABLE: its column titles in row 0 with the columns' widths and
    // alignments, its rows from row 1 on, cell by cell.
    void showTable(const ResultTable &table);
    // The columns' widths as they are now, the user's changes included.
    QList<int> columnWidthsTwips() const;

    // Colour conversion: &H00BBGGRR& to a QColor and back.
    static QColor fromBgr(quint32 bgr);
    static quint32 toBgr(const QColor &color);

    // The selected cells as text: one line a row, cells parted by tabs.
    QString selectedText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTableWidgetItem *cell(int row, int column);
    const QTableWidgetItem *existingCell(int row, int column) const;
    // The title of COLUMN, made bold with the column's alignment if new.
    QTableWidgetItem *titleCell(int column);

    QList<Qt::Alignment> m_columnAlignment;
    bool m_titleRow = false; // the grid has its row 0
};

} // namespace brisvana
