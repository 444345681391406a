// Revenue between dates and priority visits: the computations over fixture
// stores, and their windows with the message-box recorder.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/priority/form_maq_a_actualizar.h"
#include "queries/priority/priority_table.h"
#include "queries/priority/priority_visits.h"
#include "queries/revenue/form_consulta2.h"
#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "support/exported_file.h"
#include "support/fake_serial_port.h"
#include "support/file_chooser_recorder.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/report_templates.h"
#include "support/row_texts.h"
#include "support/working_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    PrintRecorder printing;
    AppContext context{messages, folder.path(), printing};

    // A day of takings as the recording writes it.
    void day(const char *sn, const char *nome, const char *localidade, const QDate &date, int valor, int percent)
    {
        // Opens the Dados store afresh for each insert, so rows written here are on disk before
        // any query under test opens the same file. The tipo column takes the first character of
        // the serial number, Data_Actualizacao repeats the day itself, and Dia is always 0.
        Database dados(DatabaseFile::Dados, folder.path());
        dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                 "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {QString(QLatin1Char(sn[0])), QString::fromUtf8(nome), QString::fromUtf8(localidade),
                   QLatin1String(sn), date.toString(Qt::ISODate), valor, date.toString(Qt::ISODate), percent});
    }

    // Registers a device in the Definicoes store with the description 'Mesa'. A null lastRead is
    // stored as SQL NULL, which the priority tests treat as a device never read. Passing activo =
    // 0 marks the device inactive.
    void device(const char *sn, const char *nome, const char *localidade, const QString &lastRead, int activo = 1)
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, Cliente_Nome, Cliente_localidade, descricao, "
                                      "Data_ult_act, Activo) VALUES (?, ?, ?, ?, 'Mesa', ?, ?)"),
                       {QString(QLatin1Char(sn[0])), QLatin1String(sn), QString::fromUtf8(nome),
                        QString::fromUtf8(localidade), lastRead.isNull() ? QVariant() : QVariant(lastRead), activo});
    }

    // Runs any SQL against one of the two stores and returns every row as a list of cell texts, so
    // tests can compare scratch and result tables with plain string lists.
    QList<QStringList> table(DatabaseFile file, const QString &sql)
    {
        Database db(file, folder.path());
        QSqlQuery q = db.run(sql);
        QList<QStringList> rows;
        while (q.next())
            rows << rowTexts(q);
        return rows;
    }
};

// Reads all columns of one grid row as text. Row 0 is the header row.
QStringList gridRow(FlexGrid &g, int row)
{
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c)
        cells << g.textMatrix(row, c);
    return cells;
}

// The client groups of the revenue grid, each as "name|locality: serial
// numbers = subtotal".
QStringList gridGroups(FlexGrid &g)
{
    // Walks the grid from row 1, past the header, and relies on each client row coming before its
    // device and subtotal rows. A "Total" in column 2 closes the open group with its amount, any
    // other text in column 2 is a serial number, and text in column 1 alone starts a group. The
    // grand-total row and empty rows have no text in columns 1 and 2, so they add nothing.
    QStringList groups;
    for (int r = 1; r < g.rows(); ++r) {
        const QStringList cells = gridRow(g, r);
        if (cells[2] == QLatin1String("Total"))
            groups.last() += QStringLiteral(" = ") + cells[3];
        else if (!cells[2].isEmpty())
            groups.last() += QLatin1Char(' ') + cells[2];
        else if (!cells[1].isEmpty())
            groups << cells[0] + QLatin1Char('|') + cells[1] + QLatin1Char(':');
    }
    return groups;
}

// The client groups of a printed revenue report, as gridGroups gives them.
QStringList reportGroups(const ReportDocument &report)
{
    // Builds the same "name|locality: serials = subtotal" strings from the report's typed lines
    // rather than from cell positions. This lets the printed report and the grid be compared
    // directly.
    QStringList groups;
    for (const ReportLine &line : report.reportLines()) {
        // Each line kind carries the cells of its grid counterpart: a heading holds name and
        // locality, a row holds the serial in cell 2, and a subtotal holds the amount in cell 3.
        // Any other kind, such as a blank line or the grand total, is skipped.
        switch (line.kind) {
        case ReportLine::Kind::GroupHeading: groups << line.cells[0] + QLatin1Char('|') + line.cells[1] + ':'; break;
        case ReportLine::Kind::Row: groups.last() += QLatin1Char(' ') + line.cells[2]; break;
        case ReportLine::Kind::Subtotal: groups.last() += QStringLiteral(" = ") + line.cells[3]; break;
        default: break;
        }
    }
    return groups;
}

// The fixed reference day for the tests that do not depend on the current date.
const QDate kMarch1(2026, 3, 1);

} // namespace

class TestRevenueVisits : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default locale before any test runs, so the outcome does not depend on the
    // machine's locale. The comma decimals and euro sign the tests expect are not those of the C
    // locale, so they come from the code under test.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // --- revenue between dates ------------------------------------------------

    void revenuePerDeviceAndClient()
    {
        Fixture f;
        // Amounts are cents, and a device's takings are Valor times percentagem over 100. Here
        // 1250 at 40 % gives 500 cents.
        f.day("A000001", "Café Alfa", "Braga", kMarch1, 1250, 40);         // 500
        f.day("A000001", "Café Alfa", "Braga", kMarch1.addDays(1), 3, 50); // 1.5 -> 502 (even)
        // 1000 at 50 % gives 500, the device total for A000002 in row 2.
        f.day("A000002", "Café Alfa", "Braga", kMarch1, 1000, 50);
        // A000003 moved from Bar Beta to Café Alfa inside the range.
        f.day("A000003", "Bar Beta", "Porto", kMarch1, 2000, 40);
        // A serial number appears under both clients, and each keeps its own part: Bar Beta gets
        // 2000 × 40 % = 800 and Café Alfa gets 100 × 40 % = 40. Rows are keyed by name, locality
        // and serial together.
        f.day("A000003", "Café Alfa", "Braga", kMarch1.addDays(2), 100, 40);
        // The same name in another town is another client.
        f.day("A000004", "Café Alfa", "Guimarães", kMarch1, 500, 40);
        // Outside the range.
        f.day("A000001", "Café Alfa", "Braga", kMarch1.addDays(10), 9999, 40);
        // The range runs from 1 to 6 March, so the day-10 entry is left out. That leaves six day
        // rows, which the TbAuxiliar1 count below confirms, and five client and device rows.
        const std::vector<RevenueRow> rows =
            runRevenueQuery(f.folder.path(), kMarch1, kMarch1.addDays(5), RevenueSelection{});
        // Rows come sorted by name, then locality, then serial: Bar Beta before Café Alfa, and
        // Braga before Guimarães.
        QCOMPARE(rows.size(), size_t(5));
        const auto row = [&](size_t i) {
            return QStringList{rows[i].nome, rows[i].localidade, rows[i].sn, QString::number(rows[i].total)};
        };
        QCOMPARE(row(0), (QStringList{"Bar Beta", "Porto", "A000003", "800"}));
        QCOMPARE(row(1), (QStringList{"Café Alfa", "Braga", "A000001", "502"}));
        QCOMPARE(row(2), (QStringList{"Café Alfa", "Braga", "A000002", "500"}));
        QCOMPARE(row(3), (QStringList{"Café Alfa", "Braga", "A000003", "40"}));
        QCOMPARE(row(4), (QStringList{"Café Alfa", "Guimarães", "A000004", "200"}));
        // The scratch tables the printed reports read.
        QCOMPARE(f.table(DatabaseFile::Dados, "SELECT count(*) FROM TbAuxiliar1"), (QList<QStringList>{{"6"}}));
        // TbAuxiliar2 holds one row per result with its total and the query's first and last days
        // as ISO dates. The end date 2026-03-06 is kMarch1.addDays(5).
        QCOMPARE(f.table(DatabaseFile::Dados, "SELECT sn, total, data_inicial, data_final FROM TbAuxiliar2 "
                                              "ORDER BY rowid LIMIT 1"),
                 (QList<QStringList>{{"A000003", "800", "2026-03-01", "2026-03-06"}}));

        // A locality selection restricted to 1 March finds only the Guimarães device, with 500 ×
        // 40 % = 200.
        const RevenueSelection byTown{RevenueSelection::Kind::Locality, QStringLiteral("Guimarães")};
        QCOMPARE(runRevenueQuery(f.folder.path(), kMarch1, kMarch1, byTown).size(), size_t(1));
        // A name selection spans localities: the three Braga devices plus the Guimarães one give
        // four rows. The Bar Beta part of A000003 is excluded.
        const RevenueSelection byName{RevenueSelection::Kind::ClientName, QStringLiteral("Café Alfa")};
        QCOMPARE(runRevenueQuery(f.folder.path(), kMarch1, kMarch1.addDays(5), byName).size(), size_t(4));
    }

    void eachQueryStandsAlone()
    {
        // A query after a larger one leaves in the scratch tables exactly
        // what it leaves in a fresh folder; the larger result waits aside
        // until it is let go, and letting go twice is harmless.
        const auto fill = [](Fixture &f) {
            // Sixty consecutive days for one device make the first query large, so its result must
            // not leak into the smaller query that follows.
            for (int d = 0; d < 60; ++d)
                f.day("A000001", "Café Alfa", "Braga", kMarch1.addDays(d), 100 + d, 40);
            f.day("A000002", "Bar Beta", "Porto", kMarch1.addDays(3), 700, 50);
        };
        const RevenueSelection all{};
        const auto scratch = [](Fixture &f) {
            // The scratch contents are both auxiliary tables concatenated in insertion order, so a
            // leftover row in either one shows up as a difference.
            return f.table(DatabaseFile::Dados, "SELECT * FROM TbAuxiliar1 ORDER BY rowid")
                   + f.table(DatabaseFile::Dados, "SELECT * FROM TbAuxiliar2 ORDER BY rowid");
        };
        // Lists the Dados tables whose names contain "anterior" in any letter case. These are
        // where a previous result waits after a newer query.
        const auto asideTables = [](Fixture &f) {
            return Database(DatabaseFile::Dados, f.folder.path())
                .tables()
                .filter(QStringLiteral("anterior"), Qt::CaseInsensitive);
        };
        Fixture fresh;
        fill(fresh);
        // The reference run: a fresh folder that only ever sees the small query of 3 to 5 March.
        runRevenueQuery(fresh.folder.path(), kMarch1.addDays(2), kMarch1.addDays(4), all);

        Fixture f;
        fill(f);
        // Covering all 60 days yields two rows, one per device.
        QCOMPARE(runRevenueQuery(f.folder.path(), kMarch1, kMarch1.addDays(59), all).size(), size_t(2));
        runRevenueQuery(f.folder.path(), kMarch1.addDays(2), kMarch1.addDays(4), all);
        QCOMPARE(scratch(f), scratch(fresh));
        // From 3 to 5 March, A000001 has three days and A000002 has one (4 March), so TbAuxiliar1
        // has four rows. TbAuxiliar2 has one per device.
        QCOMPARE(scratch(f).size(), 4 + 2); // four selected days, two devices
        QVERIFY(!asideTables(f).isEmpty());
        letGoOfPreviousRevenue(f.folder.path());
        QVERIFY(asideTables(f).isEmpty());
        letGoOfPreviousRevenue(f.folder.path());
        QCOMPARE(scratch(f), scratch(fresh));
    }

    void daysRecordedWithALaterReading()
    {
        // A reading 39 days after a day still brings that day's takings.
        Fixture f;
        {
            // The inner block closes this connection before the query opens the same store.
            Database dados(DatabaseFile::Dados, f.folder.path());
            // Both rows carry the same takings day (1 March) but different update days and Dia
            // values, 0 and 39. Each is 1000 at 50 % = 500.
            for (int dia : {0, 39}) {
                dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, "
                                         "Valor, Data_Actualizacao, Dia, percentagem) VALUES ('A', 'Café Alfa', "
                                         "'Braga', 'A000001', ?, 1000, ?, ?, 50)"),
                          {kMarch1.toString(Qt::ISODate), kMarch1.addDays(dia).toString(Qt::ISODate), dia});
            }
        }
        // A total of 1000 means both rows count, 500 + 500, although the second one's update day
        // falls 39 days outside the queried range.
        const std::vector<RevenueRow> rows = runRevenueQuery(f.folder.path(), kMarch1, kMarch1, RevenueSelection{});
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].total, 1000);
    }

    void revenueGrid()
    {
        // A registered device is not needed for its row to appear: A000002 and B000003 exist only
        // as takings.
        Fixture f;
        f.device("A000001", "Café Alfa", "Braga", "01-03-2026");
        const QDate today = QDate::currentDate();
        f.day("A000001", "Café Alfa", "Braga", today, 1250, 40);
        f.day("A000002", "Café Alfa", "Braga", today, 1000, 50);
        f.day("B000003", "Bar Beta", "Porto", today, 3000, 40);
        // The window's default range evidently covers today, because today's takings show up
        // without any dates being set.
        Form_consulta2 w(f.context, nullptr);
        w.runQuery();
        FlexGrid &g = w.grid();
        // Layout: a header row, then for each client a heading row, one row per device, a "Total"
        // row and a blank row. After the last client come two blank rows, the grand total at row
        // 11, and two more blank rows, for 14 rows in all.
        QCOMPARE(gridRow(g, 0), (QStringList{"Cliente", "Localidade", "SN", "Receita"}));
        QCOMPARE(gridRow(g, 1), (QStringList{"Bar Beta", "Porto", "", ""}));
        // 3000 × 40 % = 1200 cents, shown as 12,00 €. The Café Alfa subtotal is 500 + 500 = 1000,
        // and the grand total is 1200 + 1000 = 2200.
        QCOMPARE(gridRow(g, 2), (QStringList{"", "", "B000003", "12,00 €"}));
        QCOMPARE(gridRow(g, 3), (QStringList{"", "", "Total", "12,00 €"}));
        QCOMPARE(gridRow(g, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(gridRow(g, 5), (QStringList{"Café Alfa", "Braga", "", ""}));
        QCOMPARE(gridRow(g, 6), (QStringList{"", "", "A000001", "5,00 €"}));
        QCOMPARE(gridRow(g, 7), (QStringList{"", "", "A000002", "5,00 €"}));
        QCOMPARE(gridRow(g, 8), (QStringList{"", "", "Total", "10,00 €"}));
        QCOMPARE(gridRow(g, 11), (QStringList{"Total de Todos os Clientes", "", "", "22,00 €"}));
        QCOMPARE(g.rows(), 14);
        // The background colours are compared as raw values for a client heading, a subtotal cell
        // and the grand-total row. Device amounts are drawn in bold.
        QCOMPARE(g.cellBackColor(1, 0), 0x00C0FFFFu);
        QCOMPARE(g.cellBackColor(3, 3), 0x000040C0u);
        QCOMPARE(g.cellBackColor(11, 2), 0x0000C0C0u);
        QVERIFY(g.cellBold(6, 3));
        // Right after a query, Command_ver stays disabled until something in the selection
        // changes.
        QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("Command_ver"))->isEnabled());
    }

    void revenueGridLines()
    {
        using Kind = revenue_grid::Line::Kind;
        // Reduces the generated lines to their kinds, so the layout can be compared without the
        // texts.
        const auto kinds = [](const std::vector<revenue_grid::Line> &lines) {
            QList<Kind> k;
            for (const revenue_grid::Line &line : lines)
                k << line.kind;
            return k;
        };
        // Nothing selected: the grid's one empty line.
        QCOMPARE(kinds(revenue_grid::lines({}, true)), QList<Kind>{Kind::Empty});
        // One client, a share rounded in its subtotal; no grand total for one client.
        const std::vector<RevenueRow> rows{{"Café", "Braga", "A000001", 500}, {"Café", "Braga", "A000002", 250}};
        // With one client and false as the second argument, no GrandTotal line is produced. The
        // subtotal line carries 500 + 250 = 750 cents.
        const std::vector<revenue_grid::Line> one = revenue_grid::lines(rows, false);
        QCOMPARE(kinds(one), (QList<Kind>{Kind::Client, Kind::Device, Kind::Device, Kind::Subtotal, Kind::Empty,
                                          Kind::Empty, Kind::Empty}));
        QCOMPARE(one[3].cents, 750);
        // The same name in another locality is another client.
        const std::vector<RevenueRow> two{{"Café", "Braga", "A000001", 500}, {"Café", "Porto", "A000002", 250}};
        // Two localities make two client blocks. GrandTotal sits at index 9, after the two blank
        // lines that follow the last block, and sums 500 + 250 = 750.
        const std::vector<revenue_grid::Line> both = revenue_grid::lines(two, true);
        QCOMPARE(kinds(both),
                 (QList<Kind>{Kind::Client, Kind::Device, Kind::Subtotal, Kind::Empty, Kind::Client, Kind::Device,
                              Kind::Subtotal, Kind::Empty, Kind::Empty, Kind::GrandTotal, Kind::Empty, Kind::Empty}));
        QCOMPARE(both[4].localidade, QStringLiteral("Porto"));
        QCOMPARE(both[9].cents, 750);
    }

    void oneGroupPerClientOnScreenAndOnPaper_data()
    {
        // Each day string is split on '|' into name, locality and serial. Every day is 1000 at 50
        // % = 500 cents, so one device shows 5,00 € and two show 10,00 €.
        QTest::addColumn<QStringList>("days"); // name|locality|serial number, 1000 cents at 50 % each
        QTest::addColumn<QStringList>("groups");
        // The expected order puts "Águeda" before "bar"/"Bar" and "Óscar" before "Zeca", so
        // accents do not move a name to the end. Of two names equal but for case, the lower-case
        // one comes first. Devices stay together under their exact spelling.
        QTest::newRow("names that differ by case and accents")
            << QStringList{"Zeca|Braga|A000001",    "Bar Azul|Braga|A000002", "bar Azul|Braga|A000003",
                           "Óscar|Braga|A000004",   "Bar Azul|Braga|A000005", "Águeda Bar|Braga|A000006",
                           "bar Azul|Braga|A000007"}
            << QStringList{"Águeda Bar|Braga: A000006 = 5,00 €", "bar Azul|Braga: A000003 A000007 = 10,00 €",
                           "Bar Azul|Braga: A000002 A000005 = 10,00 €", "Óscar|Braga: A000004 = 5,00 €",
                           "Zeca|Braga: A000001 = 5,00 €"};
        // The same holds for localities: Águeda, Braga, évora, Évora, Zambujal. "évora" and
        // "Évora" remain two clients.
        QTest::newRow("localities that differ by case and accents")
            << QStringList{"Café Sol|Zambujal|A000001", "Café Sol|Évora|A000002", "Café Sol|évora|A000003",
                           "Café Sol|Águeda|A000004",   "Café Sol|Évora|A000005", "Café Sol|Braga|A000006"}
            << QStringList{"Café Sol|Águeda: A000004 = 5,00 €", "Café Sol|Braga: A000006 = 5,00 €",
                           "Café Sol|évora: A000003 = 5,00 €", "Café Sol|Évora: A000002 A000005 = 10,00 €",
                           "Café Sol|Zambujal: A000001 = 5,00 €"};
    }

    // Each client (name and locality, matched exactly) is one group with one
    // subtotal, in the order of names, in the grid and in the printed report.
    void oneGroupPerClientOnScreenAndOnPaper()
    {
        QFETCH(QStringList, days);
        QFETCH(QStringList, groups);
        Fixture f;
        // The report templates must be in the folder, or printing would report a failure instead
        // of producing a job.
        copyReportTemplates(f.folder.path());
        for (const QString &day : days) {
            const QStringList d = day.split(QLatin1Char('|'));
            // Serial numbers are plain ASCII, while names and localities go through UTF-8 so their
            // accents survive the char-pointer interface of Fixture::day.
            f.day(d[2].toLatin1().constData(), d[0].toUtf8().constData(), d[1].toUtf8().constData(),
                  QDate::currentDate(), 1000, 50);
        }
        Form_consulta2 w(f.context, nullptr);
        w.runQuery();
        QCOMPARE(gridGroups(w.grid()), groups);

        // Printing must raise no message and produce exactly one job, whose document is a
        // ReportDocument grouped exactly as the grid.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
        QCOMPARE(f.printing.jobs.size(), 1);
        QCOMPARE(reportGroups(static_cast<const ReportDocument &>(*f.printing.jobs[0].document)), groups);
    }

    // "Por Datas" reuses the open window and presses its "Actualizar", which
    // runs the query only while the button is enabled.
    void openedFromTheQueryMenu()
    {
        Fixture f;
        f.day("A000001", "Café Alfa", "Braga", QDate::currentDate(), 1250, 40);
        Form_inicio main(f.context, f.port);
        main.show();
        QAction *item = main.findChild<QAction *>(QStringLiteral("mnu_datas"));
        item->trigger();
        // The window is found by object name among the main window's children, which proves it was
        // opened with the main window as parent.
        auto *w = main.findChild<Form_consulta2 *>(QStringLiteral("Form_consulta2"));
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(w));
        const auto get = [w](const char *name) { return w->findChild<QWidget *>(QLatin1String(name)); };
        // On opening, focus goes to "Voltar" (Command_anterior), and Command_ver is disabled
        // because the query has already run.
        QCOMPARE(QApplication::focusWidget(), get("Command_anterior"));
        QVERIFY(!get("Command_ver")->isEnabled());
        QCOMPARE(gridGroups(w->grid()), QStringList{"Café Alfa|Braga: A000001 = 5,00 €"});

        // Tab goes from "Voltar" through the selection and the grid to the
        // buttons; the parts of a control count as the control.
        QStringList tabOrder;
        // Walks the focus chain once around the window. Widgets that take no Tab focus are
        // skipped, each focused widget is climbed to its direct child of the window, and
        // consecutive repeats are merged. This way a date editor or combo box counts once, however
        // many inner widgets it has.
        for (QWidget *c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain()) {
            if (!(c->focusPolicy() & Qt::TabFocus))
                continue;
            QWidget *control = c;
            while (control->parentWidget() != w)
                control = control->parentWidget();
            if (tabOrder.isEmpty() || tabOrder.last() != control->objectName())
                tabOrder << control->objectName();
        }
        QCOMPARE(tabOrder,
                 (QStringList{"Command_anterior", "DTPicker_inicio", "DTPicker_fim", "Check_todos", "Combo_nome",
                              "Combo_localidade", "MSFlexGrid1", "Command_imprimir", "Command_ver"}));

        // A new day is added while the window stays open. The next trigger must not show it,
        // because Command_ver is still disabled.
        f.day("B000002", "Bar Beta", "Porto", QDate::currentDate(), 1000, 50);
        item->trigger();
        QCOMPARE(main.findChildren<Form_consulta2 *>().size(), 1);
        QCOMPARE(gridGroups(w->grid()), QStringList{"Café Alfa|Braga: A000001 = 5,00 €"});
        get("DTPicker_inicio")->setFocus();
        // Moving focus into the selection is enough to enable Command_ver, so the next trigger
        // refreshes.
        QVERIFY(get("Command_ver")->isEnabled());
        item->trigger();
        QCOMPARE(main.findChildren<Form_consulta2 *>().size(), 1);
        QCOMPARE(gridGroups(w->grid()),
                 (QStringList{"Bar Beta|Porto: B000002 = 5,00 €", "Café Alfa|Braga: A000001 = 5,00 €"}));
        QVERIFY(!get("Command_ver")->isEnabled());
        // What the first query left aside goes once the second is shown.
        QTRY_VERIFY(Database(DatabaseFile::Dados, f.folder.path())
                        .tables()
                        .filter(QStringLiteral("anterior"), Qt::CaseInsensitive)
                        .isEmpty());
    }

    void revenueWindowRefusals()
    {
        Fixture f;
        f.device("A000001", "Café Alfa", "Braga", "01-03-2026");
        f.day("A000001", "Café Alfa", "Braga", QDate::currentDate(), 1250, 40);
        copyReportTemplates(f.folder.path());
        Form_consulta2 w(f.context, nullptr);
        w.show();
        w.runQuery();
        QCOMPARE(gridGroups(w.grid()), QStringList{"Café Alfa|Braga: A000001 = 5,00 €"});
        // "Todos" cleared and nothing chosen: a message, and the query finds
        // nothing, on screen and on paper; no earlier result is left behind.
        QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("Check_todos")), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("Combo_nome"))->currentText(), QStringLiteral("Nome"));
        // The refused query raises one message, leaves the grid with only its header and one blank
        // row, and empties TbAuxiliar2, so nothing from the earlier query survives.
        w.runQuery();
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(w.grid().rows(), 2);
        QCOMPARE(gridRow(w.grid(), 1), (QStringList{"", "", "", ""}));
        QCOMPARE(f.table(DatabaseFile::Dados, QStringLiteral("SELECT sn FROM TbAuxiliar2")), QList<QStringList>{});
        // Printing after the refusal still produces a job, with no new message, and the page holds
        // none of the earlier serial numbers.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.printing.jobs.size(), 1);
        const QString printed =
            static_cast<const ReportDocument &>(*f.printing.jobs[0].document).lines().join(QLatin1Char('\n'));
        QVERIFY2(!printed.contains(QStringLiteral("A000001")), qPrintable(printed));
        // A first day after the last day.
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(QDate::currentDate().addDays(1));
        w.runQuery();
        QCOMPARE(f.messages.messages.last().text, QStringLiteral("A data inicial deverá ser anterior à data final!"));
        QCOMPARE(f.messages.messages.last().icon, MessageIcon::Error);
    }

    void revenueWithNothingSelected()
    {
        // With empty stores, the grid still has its header and one blank row, matching the single
        // Empty line of revenue_grid::lines.
        Fixture f;
        Form_consulta2 w(f.context, nullptr);
        w.runQuery();
        QCOMPARE(w.grid().rows(), 2);
        QCOMPARE(gridRow(w.grid(), 1), (QStringList{"", "", "", ""}));
    }

    void printing_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("allClients");
        QTest::newRow("all clients") << true << true;
        QTest::newRow("one town") << true << false;
        QTest::newRow("no printer") << false << true;
    }

    void printing()
    {
        QFETCH(bool, printer);
        QFETCH(bool, allClients);
        // This test builds its own fixture parts, because the printer flag has to be set on the
        // print recorder before the context is constructed from it.
        WorkingFolder folder;
        copyReportTemplates(folder.path());
        FakeSerialPort port;
        MessageRecorder messages;
        PrintRecorder printing;
        printing.printerInstalled = printer;
        AppContext context(messages, folder.path(), printing);
        {
            Database dados(DatabaseFile::Dados, folder.path());
            // This insert leaves Dia out, unlike Fixture::day. The takings are 1250 × 40 % = 500,
            // printed as 5,00.
            dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                     "Data_Actualizacao, percentagem) VALUES ('A', 'Café Alfa', 'Braga', 'A000001', "
                                     "?, 1250, ?, 40)"),
                      {QDate::currentDate().toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate)});
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            // A last reading in 2020 makes the device overdue, so the visits window has a row to
            // print.
            definicoes.run(
                QStringLiteral("INSERT INTO Tbdef (tipo, sn, Cliente_Nome, Cliente_localidade, Activo, "
                               "Data_ult_act) VALUES ('A', 'A000001', 'Café Alfa', 'Braga', 1, '01-01-2020')"));
        }
        Form_consulta2 revenue(context, nullptr);
        revenue.show();
        if (!allClients) {
            QTest::mouseClick(revenue.findChild<QCheckBox *>(QStringLiteral("Check_todos")), Qt::LeftButton, {},
                              QPoint(5, 5));
            revenue.findChild<QComboBox *>(QStringLiteral("Combo_localidade"))->setEditText(QStringLiteral("Braga"));
        }
        revenue.runQuery();
        QTest::mouseClick(revenue.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);

        // The visits window is loaded and printed in the same context, so both print attempts go
        // through the same recorder.
        Form_maq_a_actualizar visits(context, nullptr);
        visits.load();
        QTest::mouseClick(visits.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);

        // Without a printer, each window raises the same failure message, two in all, and no job
        // is recorded.
        if (!printer) {
            QCOMPARE(messages.texts(), QStringList(2, printerFailureText()));
            QVERIFY(printing.jobs.isEmpty());
            return;
        }
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(printing.jobs.size(), 2);
        const auto text = [&](int job) {
            return static_cast<const ReportDocument &>(*printing.jobs[job].document).lines().join('\n');
        };
        QVERIFY2(text(0).contains(QStringLiteral("Café Alfa")), qPrintable(text(0)));
        QVERIFY2(text(0).contains(QStringLiteral("5,00")), qPrintable(text(0)));
        QVERIFY2(text(1).contains(QStringLiteral("A000001")), qPrintable(text(1)));
        // The two jobs must carry different document names, so the revenue report and the visit
        // list are told apart.
        QCOMPARE(printing.jobs[0].document->name() != printing.jobs[1].document->name(), true);
    }

    // --- priority visits --------------------------------------------------------

    void overdueDevices()
    {
        Fixture f;
        // The reference day is 31 March and the limit is 30 days. 1 March is exactly 30 days back
        // and is listed; a time after "às" does not stop the date from being read.
        f.device("A000001", "Zé Bar", "Braga", "01-03-2026 às 10:00"); // exactly on the limit: listed
        // 2 March is only 29 days back.
        f.device("A000002", "Zé Bar", "Braga", "02-03-2026");          // one day short: not listed
        f.device("A000003", "Adega", "Porto", "15-01-2026");           // listed, first by name
        f.device("A000004", "Adega", "Porto", "15-01-2020", 0);        // inactive: never
        // café Beira comes between Adega and Casa in the expected order, so a lower-case first
        // letter does not push a name after capitalised ones.
        f.device("A000005", "café Beira", "Fafe", QString());          // never read: listed
        f.device("A000006", "Casa", "Fafe", "31/02/2026");             // unreadable date: listed
        // The limit is passed both as a number and as text. The text is what ends up in
        // TbAparelhos.n_dias.
        const std::vector<OverdueDevice> overdue =
            refreshPriorityVisits(f.folder.path(), 30, QStringLiteral("30"), QDate(2026, 3, 31));
        QStringList serials;
        for (const OverdueDevice &d : overdue)
            serials << d.sn;
        // Listed devices come sorted by client name; the inactive A000004 is missing even though
        // its date is older than any other.
        QCOMPARE(serials, (QStringList{"A000003", "A000005", "A000006", "A000001"}));
        QCOMPARE(f.table(DatabaseFile::Definicoes, "SELECT sn, n_dias FROM TbAparelhos ORDER BY rowid"),
                 (QList<QStringList>{{"A000003", "30"}, {"A000005", "30"}, {"A000006", "30"}, {"A000001", "30"}}));
        // TbAuxiliar in Definicoes gets one row per listed device, four here.
        QCOMPARE(f.table(DatabaseFile::Definicoes, "SELECT count(*) FROM TbAuxiliar"), (QList<QStringList>{{"4"}}));

        // Refreshing with a 5-day limit leaves only "5" in n_dias, so no row from the 30-day
        // refresh remains in TbAparelhos.
        refreshPriorityVisits(f.folder.path(), 5, QStringLiteral("5"), QDate(2026, 3, 31));
        QCOMPARE(f.table(DatabaseFile::Definicoes, "SELECT DISTINCT n_dias FROM TbAparelhos"),
                 (QList<QStringList>{{"5"}}));
    }

    void overdueDevicesInTheOrderOfNames()
    {
        // Names equal but for letter case are two clients, each kept together
        // in register order; accents do not send a name to the end.
        Fixture f;
        // Every reading is 1 January, 89 days before 31 March, so all seven devices pass the
        // 30-day limit and only the ordering is tested.
        f.device("A000001", "Zeca", "Braga", "01-01-2026");
        f.device("A000002", "Bar Azul", "Braga", "01-01-2026");
        f.device("A000003", "bar Azul", "Braga", "01-01-2026");
        f.device("A000004", "Óscar", "Braga", "01-01-2026");
        f.device("A000005", "Bar Azul", "Braga", "01-01-2026");
        f.device("A000006", "Águeda Bar", "Braga", "01-01-2026");
        f.device("A000007", "bar Azul", "Braga", "01-01-2026");
        QStringList listed;
        for (const OverdueDevice &d :
             refreshPriorityVisits(f.folder.path(), 30, QStringLiteral("30"), QDate(2026, 3, 31)))
            listed << d.nome + QLatin1Char(' ') + d.sn;
        QCOMPARE(listed, (QStringList{"Águeda Bar A000006", "bar Azul A000003", "bar Azul A000007", "Bar Azul A000002",
                                      "Bar Azul A000005", "Óscar A000004", "Zeca A000001"}));
    }

    void startupWarningOnlyOnce_data()
    {
        QTest::addColumn<bool>("overdue");
        QTest::newRow("overdue devices") << true;
        QTest::newRow("none overdue") << false;
    }

    void startupWarningOnlyOnce()
    {
        QFETCH(bool, overdue);
        Fixture f;
        // Read 45 days ago the device is past the 30-day limit; read 3 days ago it is not.
        const QDate read = QDate::currentDate().addDays(overdue ? -45 : -3);
        f.device("A000001", "Café Alfa", "Braga", read.toString(QStringLiteral("dd-MM-yyyy")));
        QWidget mainWindow;
        mainWindow.show();
        // arranque_feito marks the start-up refresh. It is set by hand here and must be cleared by
        // load() whether or not a warning appears.
        f.context.state.arranque_feito = true;
        auto *w = new Form_maq_a_actualizar(f.context, &mainWindow);
        w->load();
        QCOMPARE(f.messages.texts(),
                 overdue ? QStringList{QStringLiteral("Existem Equipamentos que não são Actualizados há mais de 30 "
                                                      "Dias!")}
                         : QStringList());
        // When devices are overdue, the window shows itself and hides the main window; otherwise
        // it stays hidden and leaves the main window visible.
        QCOMPARE(w->isVisible(), overdue);
        QCOMPARE(mainWindow.isVisible(), !overdue);
        QVERIFY(!f.context.state.arranque_feito);
        // The grid holds one row more when the one device is overdue than when none is.
        QCOMPARE(w->grid().rows(), overdue ? 3 : 2);
        QCOMPARE(w->grid().textMatrix(0, 4), QStringLiteral("Última Actualização"));

        // Later refreshes never warn; "Actualizar" waits for a change of the days.
        QPushButton *update = w->findChild<QPushButton *>(QStringLiteral("Command_ver"));
        QVERIFY(!update->isEnabled());
        QLineEdit *days = w->findChild<QLineEdit *>(QStringLiteral("Text_n_dias"));
        // Editing the days box enables Command_ver, which starts disabled.
        QTest::keyClick(days, Qt::Key_Backspace);
        QVERIFY(update->isEnabled());
        days->selectAll();
        // The limit becomes 1 day, so even a device read 3 days ago is listed and the grid reaches
        // 3 rows in both cases. No warning is added, because only the start-up refresh warns.
        QTest::keyClicks(days, QStringLiteral("1"));
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(f.messages.messages.size(), overdue ? 1 : 0);
        QCOMPARE(w->grid().rows(), 3);

        // An empty days box: a message, the list stays.
        days->clear();
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(f.messages.messages.size(), overdue ? 2 : 1);
        QCOMPARE(w->grid().rows(), 3);
        // Closing the visits window brings the main window back.
        w->close();
        QVERIFY(mainWindow.isVisible());
    }

    void priorityExports_data()
    {
        QTest::addColumn<QString>("file");
        // The file name the chooser returns decides the format written.
        QTest::newRow("CSV") << "visitas.csv";
        QTest::newRow("PDF of the printed list") << "visitas.pdf";
    }

    // The grid as shown is the table a program without windows makes of the
    // same refresh; "Exportar…" writes it with the last updates as days, or
    // days and times, where they can be read, and a PDF as the printed list.
    void priorityExports()
    {
        QFETCH(QString, file);
        Fixture f;
        copyReportTemplates(f.folder.path());
        // Last readings are given in the forms the export must handle: a date with a time, dashes,
        // a missing value, an impossible date, and slashes.
        f.device("A000001", "Zé Bar", "Braga", "01-03-2020 às 10:00");
        f.device("A000003", "Adega", "Porto", "15-01-2020");
        f.device("A000005", "café Beira", "Fafe", QString());
        f.device("A000006", "Casa", "Fafe", "31/02/2020");
        f.device("A000007", "Dora", "Fafe", "15/01/2020");
        QTemporaryDir out;
        FileChooserRecorder chooser(out.filePath(file));
        f.context.files = &chooser;
        Form_maq_a_actualizar w(f.context, nullptr);
        w.load();

        // Refreshing without a window, using the same limit and title, must give cell for cell the
        // texts the window's grid shows, header included.
        const ResultTable table = priority_table::table(
            refreshPriorityVisits(f.folder.path(), 30, QStringLiteral("30")), priority_table::title("30"));
        QList<QStringList> shown;
        for (int r = 0; r < w.grid().rows(); ++r)
            shown << gridRow(w.grid(), r);
        QCOMPARE(table.texts(), shown);

        auto *action = w.findChild<QAction *>(QStringLiteral("mnu_exportar"));
        // The export action is reachable from the grid's own action list, and triggering it must
        // raise no message.
        QVERIFY(action && w.grid().actions().contains(action));
        action->trigger();
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
        QCOMPARE(chooser.requests.size(), 1);
        // The suggested name ends in .pdf even when the chosen path ends in .csv.
        QCOMPARE(chooser.requests[0].suggestedName,
                 QStringLiteral("Consultas de Equipamentos por Actualizar há mais de 30 dias.pdf"));
        if (file.endsWith(QLatin1String(".pdf"))) {
            QVERIFY(pdfTitled(chooser.path, QStringLiteral("Visitas Prioritárias")));
            return;
        }
        // In the CSV, readable dates become ISO days, and with a time ISO day and time.
        // "31/02/2020" cannot be a date and is kept as written, and a missing reading is an empty
        // field. Rows follow the name order.
        const QList<QStringList> expected{{"Cliente", "Localidade", "SN", "Descrição", "Última Actualização"},
                                          {"Adega", "Porto", "A000003", "Mesa", "2020-01-15"},
                                          {"café Beira", "Fafe", "A000005", "Mesa", ""},
                                          {"Casa", "Fafe", "A000006", "Mesa", "31/02/2020"},
                                          {"Dora", "Fafe", "A000007", "Mesa", "2020-01-15"},
                                          {"Zé Bar", "Braga", "A000001", "Mesa", "2020-03-01 10:00"}};
        QCOMPARE(csvLines(chooser.path), expected);
    }

    void noWarningAfterAFailedFirstRefresh_data()
    {
        QTest::addColumn<bool>("databaseMissing"); // else the days box holds no whole number
        QTest::newRow("database missing") << true;
        QTest::newRow("days not a number") << false;
    }

    // The start-up refresh fails; a later refresh by the user finds overdue
    // devices but neither warns nor hides the main window.
    void noWarningAfterAFailedFirstRefresh()
    {
        QFETCH(bool, databaseMissing);
        Fixture f;
        // A reading 45 days ago makes the device overdue, so the later refresh has something to
        // list.
        f.device("A000001", "Café Alfa", "Braga", QDate::currentDate().addDays(-45).toString("dd-MM-yyyy"));
        const QString definicoes = f.folder.storeFile(DatabaseFile::Definicoes);
        // For the missing-database case, the Definicoes file is renamed into this path and later
        // moved back.
        const QString away = f.folder.file(QStringLiteral("away.mdb"));
        QWidget mainWindow;
        mainWindow.show();
        f.context.state.arranque_feito = true;
        auto *w = new Form_maq_a_actualizar(f.context, &mainWindow);
        QLineEdit *days = w->findChild<QLineEdit *>(QStringLiteral("Text_n_dias"));
        // The failure is set up before load(), so the start-up refresh itself is the one that
        // fails.
        if (databaseMissing)
            QVERIFY(QFile::rename(definicoes, away));
        else
            days->setText(QStringLiteral("x"));
        w->load();
        // The failure raises one message, and the start-up flag is cleared all the same.
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY(!f.context.state.arranque_feito);

        if (databaseMissing)
            QVERIFY(QFile::rename(away, definicoes));
        days->selectAll();
        // selectAll before typing replaces the "x" or the old text with "30".
        QTest::keyClicks(days, QStringLiteral("30"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Command_ver")), Qt::LeftButton);
        // The count staying at 1 shows that the successful manual refresh gave no overdue warning.
        // The device is still listed in row 1, the window stays hidden, and the main window stays
        // shown.
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(w->grid().textMatrix(1, 2), QStringLiteral("A000001"));
        QVERIFY(mainWindow.isVisible());
        QVERIFY(!w->isVisible());
    }
};

// QTEST_MAIN supplies main(), with the application object the widget tests need. The moc include
// compiles the meta-object code of the test class defined in this file.
QTEST_MAIN(TestRevenueVisits)
#include "tst_revenue_visits.moc"
