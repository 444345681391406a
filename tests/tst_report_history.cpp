// The reports of earlier readings: the list of reading times, rebuilding the
// update report's rows for a chosen time and its preview, the update report
// window printing them afterwards, failures, and the main window's item.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "platform/message_service.h"
#include "queries/history/form_relatorios.h"
#include "reports/report_document.h"
#include "reports/update_report_table.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "store/money.h"
#include "support/exported_file.h"
#include "support/fake_serial_port.h"
#include "support/file_chooser_recorder.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/report_templates.h"
#include "support/working_folder.h"
#include "transfer/form_rel_act.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <tuple>

using namespace brisvana;
using namespace brisvana::test;

namespace {

const QString kTen07 = QStringLiteral("05-12-2026 às 10:07");
const QString kTen09 = QStringLiteral("05-12-2026 às 10:09");
const QString kNextDay = QStringLiteral("06-12-2026 às 08:00");

// Each test builds its own Fixture, so no state is shared between tests. The members are
// initialised in declaration order, so the folder, message recorder and print recorder already
// exist when context is built from them; moving context above them would hand it unbuilt objects.
struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    PrintRecorder printing;
    AppContext context{messages, folder.path(), printing};

    Fixture()
    {
        // The templates are copied before anything can preview or print, so actualização.rpt is
        // found in the working folder; failures() later deletes or corrupts this copy. The
        // TbActualização row A999999 is what later tests expect to find untouched after a failure.
        copyReportTemplates(folder.path());
        // The update being shown when the earlier reports are looked at.
        addRow(QStringLiteral("TbActualização"), QStringLiteral("A999999"), QStringLiteral("07-12-2026 às 18:00"));
    }

    // A report row of the update stamped DATASYS.
    void addRow(const QString &table, const QString &sn, const QString &time,
                const QString &datasys = QStringLiteral("05/12/26 @ 11:00"))
    {
        // Each call opens the Reports database on its own and fills only the shared columns; the
        // table name is spliced in double quotes so names such as TbActualização work. The fixed
        // values match, e.g. receita 4.936 is 40% of apuro 12,34.
        Database reports(DatabaseFile::Reports, folder.path());
        reports.run(QStringLiteral("INSERT INTO \"%1\" (Datasys, Nome, Localidade, sn, descricao, apuro, percentagem, "
                                   "receita, Acumulado, Data_hora, Ndias) VALUES (?, ?, 'Braga', ?, "
                                   "'Mesa', '12,34', 40, 4.936, '1012,34', ?, 2)")
                        .arg(table),
                    {datasys, QStringLiteral("Cliente de ") + sn, sn, time});
    }

    // The readings of four updates in Total: two devices read in the same
    // minute, one two minutes later, a device whose clock says 10:07 again,
    // and one of the next day.
    void earlierReadings()
    {
        // The time references bind to the namespace constants, which outlive the array. The
        // Datasys stamp tells updates apart: the first two rows share one stamp, and the 10:50 row
        // is a separate update even though its device clock repeats 10:07.
        const std::tuple<const char *, const QString &, const char *> rows[] = {
            {"A010101", kTen07, "05/12/26 @ 10:30"},
            {"B010102", kTen07, "05/12/26 @ 10:30"},
            {"A010103", kTen09, "05/12/26 @ 10:40"},
            {"A010104", kTen07, "05/12/26 @ 10:50"},
            {"A010105", kNextDay, "06/12/26 @ 10:30"}};
        // The serial numbers and stamps are plain ASCII literals, so QLatin1String converts them.
        for (const auto &[sn, time, datasys] : rows)
            addRow(QStringLiteral("Total"), QLatin1String(sn), time, QLatin1String(datasys));
    }

    // The serial numbers come back in insertion order (rowid), so comparisons check order as well
    // as content.
    QStringList serialNumbers(const QString &table)
    {
        Database reports(DatabaseFile::Reports, folder.path());
        QSqlQuery q = reports.run(QStringLiteral("SELECT sn FROM \"%1\" ORDER BY rowid").arg(table));
        QStringList list;
        while (q.next())
            list << q.value(0).toString();
        return list;
    }

    QComboBox *list(QWidget *window) { return window->findChild<QComboBox *>(QStringLiteral("Combo_relatorios")); }

    // The user picks entry INDEX of the list.
    void choose(QWidget *window, int index)
    {
        // setCurrentIndex does not emit activated, which Qt only sends on user interaction, so the
        // signal is emitted by hand to act like a real pick. With index -1 the selection is
        // cleared and activated(-1) still fires.
        QComboBox *box = list(window);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    static QStringList serialNumbersIn(const PrintRecorder::Job &job)
    {
        // A job whose document is not a ReportDocument yields an empty list rather than failing.
        // Only Row lines are read, which skips header and total lines. Cell 2 is the SNº column,
        // the third in the header order Nome, Localidade, SNº.
        const auto *report = dynamic_cast<const ReportDocument *>(job.document.get());
        QStringList sns;
        if (!report)
            return sns;
        for (const ReportLine &line : report->reportLines()) {
            if (line.kind == ReportLine::Kind::Row)
                sns << line.cells.value(2);
        }
        return sns;
    }
};

// Collects every entry's text in list order, for comparison against a whole expected list.
QStringList items(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

class TestReportHistory : public QObject {
    Q_OBJECT
private slots:
    // Every change of reading time in table order is an entry: a time that
    // comes back after others is listed again; an empty first time is not.
    void listOfReadingTimes()
    {
        Fixture f;
        // The row with an empty time comes first in Total, so the list must skip it and still show
        // four entries for the five readings. Opening the window must neither preview nor raise a
        // message.
        f.addRow(QStringLiteral("Total"), QStringLiteral("A010100"), QString());
        f.earlierReadings();
        Form_relatorios window(f.context);
        QCOMPARE(items(f.list(&window)), (QStringList{kTen07, kTen09, kTen07, kNextDay}));
        QCOMPARE(f.list(&window)->currentText(), kTen07);
        QVERIFY(f.messages.messages.isEmpty());
        QVERIFY(f.printing.jobs.isEmpty());
    }

    // One update is one entry, named by its first device's reading time,
    // however far apart its devices' clocks are; choosing it shows all of
    // its rows. Rows of one update that an earlier build stamped one by one
    // are listed as they always were.
    void anUpdateIsOneEntry()
    {
        Fixture f;
        // These two stamps differ by one second, so they count as separate updates and give the
        // entries kTen07 and kTen09. The next three rows share a single stamp: one entry named
        // kTen07, despite their later clocks.
        f.addRow(QStringLiteral("Total"), QStringLiteral("A010101"), kTen07, QStringLiteral("05/12/26 @ 10:30:00"));
        f.addRow(QStringLiteral("Total"), QStringLiteral("B010102"), kTen09, QStringLiteral("05/12/26 @ 10:30:01"));
        f.addRow(QStringLiteral("Total"), QStringLiteral("A010103"), kTen07, QStringLiteral("06/12/26 @ 10:30"));
        f.addRow(QStringLiteral("Total"), QStringLiteral("B010104"), kTen09, QStringLiteral("06/12/26 @ 10:30"));
        f.addRow(QStringLiteral("Total"), QStringLiteral("A010105"), kNextDay, QStringLiteral("06/12/26 @ 10:30"));
        Form_relatorios window(f.context);
        QCOMPARE(items(f.list(&window)), (QStringList{kTen07, kTen09, kTen07}));
        // Entry 2 is expected to gather the rows of its update (A010103, B010104, A010105)
        // together with A010101, whose time equals the entry's label. B010102 is left out because
        // its time is kTen09.
        f.choose(&window, 2);
        QCOMPARE(f.serialNumbers(QStringLiteral("TbActualização")),
                 (QStringList{"A010101", "A010103", "B010104", "A010105"}));
        // The last job is the preview that choosing the entry opens.
        QCOMPARE(Fixture::serialNumbersIn(f.printing.jobs.last()),
                 (QStringList{"A010101", "A010103", "B010104", "A010105"}));
    }

    void emptyHistory()
    {
        Fixture f;
        Form_relatorios window(f.context);
        // With no Total rows the list is empty. Choosing -1 must then do nothing: no preview, and
        // TbActualização keeps A999999.
        QCOMPARE(f.list(&window)->count(), 0);
        f.choose(&window, -1);
        QVERIFY(f.printing.jobs.isEmpty());
        QCOMPARE(f.serialNumbers(QStringLiteral("TbActualização")), QStringList{"A999999"});
    }

    void choosingATime_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("sns");
        // Both entries of 10:07 gather every row of that time.
        QTest::newRow("first 10:07") << 0 << QStringList{"A010101", "B010102", "A010104"};
        QTest::newRow("10:09") << 1 << QStringList{"A010103"};
        QTest::newRow("second 10:07") << 2 << QStringList{"A010101", "B010102", "A010104"};
    }

    // The rows of the chosen time replace TbActualização and come up in the
    // preview; "Imprimir" of the update report window then prints them.
    void choosingATime()
    {
        QFETCH(int, index);
        QFETCH(QStringList, sns);
        Fixture f;
        f.earlierReadings();
        Form_relatorios window(f.context);
        f.choose(&window, index);

        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.serialNumbers(QStringLiteral("TbActualização")), sns);
        // Choosing opens exactly one job, and it is a preview.
        QCOMPARE(f.printing.jobs.size(), 1);
        QVERIFY(f.printing.jobs[0].preview);
        QCOMPARE(f.printing.jobs[0].title, QStringLiteral("Relatório de Actualização"));
        QCOMPARE(Fixture::serialNumbersIn(f.printing.jobs[0]), sns);
        // Total keeps all five rows, so choosing copies rows into TbActualização and does not move
        // them.
        QCOMPARE(f.serialNumbers(QStringLiteral("Total")),
                 (QStringList{"A010101", "B010102", "A010103", "A010104", "A010105"}));

        // The update report window is opened after the choice and reads TbActualização, so
        // printing there gives the chosen rows. The second job is not a preview, so it is a direct
        // print.
        Form_rel_act report(f.context);
        QTest::mouseClick(report.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);
        QCOMPARE(f.printing.jobs.size(), 2);
        QVERIFY(!f.printing.jobs[1].preview);
        QCOMPARE(Fixture::serialNumbersIn(f.printing.jobs[1]), sns);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        // text is a fragment the single error message must contain. Both template faults report
        // the printer-connection text, while an unreadable history names the database file.
        QTest::newRow("template missing") << "template missing"
                                          << "Por favor verifique a ligação com a impressora!";
        QTest::newRow("template malformed") << "template malformed"
                                            << "Por favor verifique a ligação com a impressora!";
        QTest::newRow("history unreadable") << "history unreadable"
                                            << "Reports.mdb";
    }

    // A failure gives a message and leaves the update report's rows as they
    // were; nothing is shown.
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        Fixture f;
        f.earlierReadings();
        // The window is built before the fault is set up, so its list is already filled and the
        // failure appears only when an entry is chosen.
        Form_relatorios window(f.context);
        const QString templatePath = f.folder.file(QStringLiteral("actualização.rpt"));
        if (fault == QLatin1String("template missing")) {
            QVERIFY(QFile::remove(templatePath));
        } else if (fault == QLatin1String("template malformed")) {
            QFile file(templatePath);
            QVERIFY(file.open(QIODevice::Append));
            // Appending a stray line makes the template malformed without removing it.
            file.write("total \"de novo\"\n");
        } else {
            Database reports(DatabaseFile::Reports, f.folder.path());
            // Renaming Total leaves the Reports database readable but takes away the history
            // table.
            reports.run(QStringLiteral("ALTER TABLE Total RENAME TO Antigo"));
        }
        f.choose(&window, 0);

        // Exactly one message is expected, titled Erro with only an OK button, and the next checks
        // require that no job was started and TbActualização still holds only A999999.
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Erro"));
        QVERIFY2(f.messages.messages[0].text.contains(text), qPrintable(f.messages.messages[0].text));
        QCOMPARE(f.messages.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(f.printing.jobs.isEmpty());
        QCOMPARE(f.serialNumbers(QStringLiteral("TbActualização")), QStringList{"A999999"});
    }

    void updateReportTable_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<bool>("complete");
        QTest::newRow("while reading") << 2 << false;
        QTest::newRow("complete") << 2 << true;
        // With zero devices and complete set, the table holds just the totals part.
        QTest::newRow("complete without a device") << 0 << true;
    }

    // The update report's table, cell by cell and bold where the update
    // report window's grid is, for the same rows and totals.
    void updateReportTable()
    {
        QFETCH(int, devices);
        QFETCH(bool, complete);
        Fixture f;
        std::vector<UpdateReportRow> rows;
        for (int i = 0; i < devices; ++i) {
            UpdateReportRow row;
            row.nome = QStringLiteral("Café %1").arg(i);
            row.localidade = QStringLiteral("Braga");
            row.sn = QStringLiteral("A00000%1").arg(i);
            row.descricao = QStringLiteral("Mesa");
            // The second device gets apuro 1234 + 99999 = 101233, so the two values differ in
            // length. Receita is computed by receita() from apuro and percentagem, as stored rows
            // would be.
            row.apuro = 1234 + i * 99999;
            row.percentagem = 40 + i;
            row.receita = receita(row.apuro, row.percentagem);
            row.acumulado = 101234 + i;
            row.dataHora = kTen07;
            row.ndias = 2 + i;
            rows.push_back(row);
        }
        // The totals come from the same rows the window is given, so the totals row agrees with
        // the device rows.
        const UpdateReportTotals totals = update_report_table::totalsOf(rows);
        Form_rel_act window(f.context);
        window.startReport(rows);
        if (complete)
            window.addTotalsRow(devices, totals.total_apuro, totals.total_receita);
        // What the window exports is what its grid shows.
        const ResultTable table = window.result();
        // Completing the report adds three rows to the count, e.g. 2 devices give 5 and 0 devices
        // give 3.
        QCOMPARE(table.rowsWithContent().size(), complete ? devices + 3 : devices);

        FlexGrid &grid = window.grid();
        QCOMPARE(table.columns.size(), grid.cols());
        // Grid row 0 holds the column titles, so the grid has one more row than the table.
        QCOMPARE(table.rows.size() + 1, grid.rows());
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = 0; c < grid.cols(); ++c) {
                // Row 0 is compared against the column titles; bold is checked only for data rows,
                // since titles carry no bold flag here.
                const ResultCell cell = r == 0 ? ResultCell::plain(table.columns[c].title) : table.rows[r - 1].cell(c);
                QCOMPARE(cell.text, grid.textMatrix(r, c));
                if (r > 0)
                    QCOMPARE(cell.bold, grid.cellBold(r, c));
            }
        }
    }

    void exports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "relatório.csv";
        QTest::newRow("PDF of the printed report") << "relatório.pdf";
        // An empty file name marks the case where the history cannot be read; no file is expected.
        QTest::newRow("history unreadable") << "";
    }

    // "Exportar…" writes the report of the reading time in the list, rows
    // put in the update report's table first as choosing the time does; a
    // history that cannot be read is told before any dialog, and nothing
    // changes.
    void exports()
    {
        QFETCH(QString, file);
        Fixture f;
        f.earlierReadings();
        QTemporaryDir out;
        // The recorder answers the file dialog with a path in a temporary folder and records each
        // request. It is set on the context before the window is built.
        FileChooserRecorder chooser(out.filePath(file));
        f.context.files = &chooser;
        Form_relatorios window(f.context);
        // The table is renamed after the window is built, so the list still has entries when the
        // export runs.
        if (file.isEmpty()) {
            Database reports(DatabaseFile::Reports, f.folder.path());
            reports.run(QStringLiteral("ALTER TABLE Total RENAME TO Antigo"));
        }
        auto *action = window.findChild<QAction *>(QStringLiteral("mnu_exportar"));
        // The action must also be added to the window's own actions, not merely exist as a child.
        QVERIFY(action && window.actions().contains(action));
        action->trigger();
        // Exporting never starts a print or a preview, whatever the format.
        QVERIFY(f.printing.jobs.isEmpty());
        if (file.isEmpty()) {
            QCOMPARE(f.messages.messages.size(), 1);
            QVERIFY2(f.messages.texts()[0].contains(QLatin1String("Reports.mdb")), qPrintable(f.messages.texts()[0]));
            QVERIFY(chooser.requests.isEmpty());
            QCOMPARE(f.serialNumbers(QStringLiteral("TbActualização")), QStringList{"A999999"});
            return;
        }
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
        QCOMPARE(chooser.requests.size(), 1);
        // The suggested name comes from the first entry, kTen07, with its colon turned into a
        // space ("10:07" becomes "10 07"). It always ends in .pdf, yet the written format follows
        // the extension of the returned path.
        QCOMPARE(chooser.requests[0].suggestedName,
                 QStringLiteral("Relatório de Actualização 05-12-2026 às 10 07.pdf"));
        QCOMPARE(f.serialNumbers(QStringLiteral("TbActualização")), (QStringList{"A010101", "B010102", "A010104"}));
        if (file.endsWith(QLatin1String(".pdf"))) {
            QVERIFY(pdfTitled(chooser.path, QStringLiteral("Relatório de Actualização")));
            return;
        }
        // The CSV uses comma decimals and shows the date and time in year-month-day form. Two
        // empty rows come before the totals: apuro 3 × 12,34 = 37,02 and receita 3 × 4,936 =
        // 14,808.
        QList<QStringList> expected{
            {"Nome", "Localidade", "SNº", "Descricao", "Apuro", "%", "Receita", "Acumulado", "Data\\Hora", "NºDias"}};
        for (const char *sn : {"A010101", "B010102", "A010104"})
            expected << QStringList{QStringLiteral("Cliente de ") + sn,
                                    "Braga",
                                    sn,
                                    "Mesa",
                                    "12,34",
                                    "40",
                                    "4,936",
                                    "1012,34",
                                    "2026-12-05 10:07",
                                    "2"};
        expected << QStringList(10) << QStringList(10)
                 << QStringList{"", "", "", "Total:", "37,02", "Total:", "14,808", "", "", ""};
        QCOMPARE(csvLines(chooser.path), expected);
    }

    void fromTheMainWindow_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        // idioma 0 selects Portuguese and 1 English, and these columns give the expected window
        // caption and label.
        QTest::newRow("Portuguese") << 0 << "Consulta de Relatórios de Actualização"
                                    << "Data da Actualização";
        QTest::newRow("English") << 1 << "Update Report Queries"
                                 << "Update Date";
    }

    // "Relatórios" opens the window, in the run's language; a second time
    // it brings the open window up.
    void fromTheMainWindow()
    {
        QFETCH(int, idioma);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        Fixture f;
        f.earlierReadings();
        Form_inicio main(f.context, f.port);
        main.load();
        // The language is set after load(), and the messages from loading are cleared, so only the
        // window's own behaviour is checked.
        f.context.setLanguage(idioma);
        f.messages.messages.clear();
        QAction *item = main.findChild<QAction *>(QStringLiteral("mnu_relatorios"));
        item->trigger();
        // The window is looked up as a child of the main window, under its object name.
        auto *window = main.findChild<Form_relatorios *>(QStringLiteral("Form_relatorios"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), caption);
        auto *label1 = window->findChild<QLabel *>(QStringLiteral("Label1"));
        QCOMPARE(label1->text(), label);
        // The label's buddy must be the list, so the label's shortcut moves focus to it.
        QCOMPARE(label1->buddy(), f.list(window));
        QCOMPARE(f.list(window)->count(), 4);
        item->trigger();
        // A second trigger must reuse the open window and not create a second one.
        QCOMPARE(main.findChildren<Form_relatorios *>().size(), 1);
        window->close();
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReportHistory)
#include "tst_report_history.moc"
