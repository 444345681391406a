// The results grid as a user meets it: the title row stays in view, columns
// can be widened, Ctrl+C copies the selected cells, Tab leaves the grid.

#include "platform/flex_grid.h"

#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace brisvana;

namespace {

// A window with a button before and after a grid of ROWS result rows.
struct Window {
    QWidget window;
    QPushButton *before = new QPushButton(QStringLiteral("before"), &window);
    FlexGrid *grid = new FlexGrid(&window);
    QPushButton *after = new QPushButton(QStringLiteral("after"), &window);

    explicit Window(int rows)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        ResultTable table;
        table.columns = {{QStringLiteral("Cliente"), 3000, Qt::AlignHCenter},
                         {QStringLiteral("SN"), 1500, Qt::AlignHCenter},
                         {QStringLiteral("Receita"), 1500, Qt::AlignHCenter}};
        for (int r = 1; r <= rows; ++r) {
            ResultRow row;
            row.cells = {ResultCell::plain(QStringLiteral("Café\t%1").arg(r)),
                         ResultCell::plain(QStringLiteral("A%1").arg(r, 6, 10, QLatin1Char('0'))),
                         ResultCell::money(r * 100, QStringLiteral("%1,00 €").arg(r))};
            table.rows << row;
        }
        grid->showTable(table);
        window.resize(400, 300);
        window.show();
    }
};

QString heading(const FlexGrid &grid, int column)
{
    return grid.model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void titleRowStaysInView()
    {
        Window w(200);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        FlexGrid &g = *w.grid;
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        QVERIFY(g.verticalScrollBar()->value() > 0);
        // The titles stand in the header, which does not scroll; row 0 keeps
        // its texts and row numbers stay as they were.
        QVERIFY(g.horizontalHeader()->isVisible());
        QCOMPARE(g.horizontalHeader()->y() + g.horizontalHeader()->height() <= g.viewport()->y(), true);
        QCOMPARE(heading(g, 0), QStringLiteral("Cliente"));
        QCOMPARE(heading(g, 2), QStringLiteral("Receita"));
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("SN"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("A000001"));
        QCOMPARE(g.rows(), 201);
        QCOMPARE(g.rowCount(), 200);
        // A title written later, and a grid reset, show in the header too.
        g.setTextMatrix(0, 1, QStringLiteral("Nº de série"));
        QCOMPARE(heading(g, 1), QStringLiteral("Nº de série"));
        QVERIFY(g.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        g.reset(2, 2);
        QCOMPARE(heading(g, 0), QString());
        g.setTextMatrix(0, 0, QStringLiteral("Dia"));
        QCOMPARE(heading(g, 0), QStringLiteral("Dia"));
    }

    void columnsCanBeWidened()
    {
        Window w(3);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        FlexGrid &g = *w.grid;
        QCOMPARE(g.columnWidth(1), 100); // 1500 twips
        // Drag the border between the second and third titles to the right.
        QHeaderView *header = g.horizontalHeader();
        const int border = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const QPoint from(border, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(header->viewport(), from + QPoint(60, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(60, 0));
        QVERIFY2(g.columnWidth(1) > 140, qPrintable(QString::number(g.columnWidth(1))));
        QCOMPARE(g.columnWidthsTwips().value(1), g.columnWidth(1) * 15);
    }

    void copySelectedCells()
    {
        Window w(5);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        FlexGrid &g = *w.grid;
        g.setFocus();
        // Rows 2 and 3 of the grid, the table's rows 1 and 2.
        g.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
        QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
        // One line a row, cells parted by tabs; a tab inside a cell would
        // shift the columns, so it comes out as a blank.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Café 2\tA000002\t2,00 €\nCafé 3\tA000003\t3,00 €"));
    }

    // A screen reader meets the titles once, as the column headers, and
    // the results as the table's rows.
    void titlesReadOnce()
    {
        Window w(3);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w.grid);
        QVERIFY(grid && grid->tableInterface());
        QAccessibleTableInterface *table = grid->tableInterface();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 3);
        QAccessibleInterface *first = table->cellAt(0, 0);
        QVERIFY(first);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Café\t1"));
        QAccessibleTableCellInterface *cell = first->tableCellInterface();
        QCOMPARE(cell->rowIndex(), 0);
        const QList<QAccessibleInterface *> headers = cell->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]->text(QAccessible::Name), QStringLiteral("Cliente"));
        // The header cells a cell names are the caller's to let go.
        for (QAccessibleInterface *header : headers)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
        QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("A000003"));
        // Every title is one child of the grid, every result cell one more.
        QStringList texts;
        for (int i = 0; i < grid->childCount(); ++i)
            texts << grid->child(i)->text(QAccessible::Name);
        QCOMPARE(texts.count(QStringLiteral("Cliente")), 1);
        QCOMPARE(texts.count(QStringLiteral("SN")), 1);
        QCOMPARE(texts.count(QStringLiteral("A000001")), 1);
    }

    void tabLeavesTheGrid()
    {
        Window w(5);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.after);
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.before);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
