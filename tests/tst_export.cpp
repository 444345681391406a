// Exports of a window's result: the CSV rule, the spreadsheet's typed cells,
// the PDF's pages, and files that cannot be written, through the revenue
// window's own action.

#include "context/app_context.h"
#include "platform/file_chooser.h"
#include "platform/flex_grid.h"
#include "queries/revenue/form_consulta2.h"
#include "reports/csv_export.h"
#include "reports/table_export.h"
#include "reports/table_report.h"
#include "reports/xlsx_export.h"
#include "store/database.h"
#include "support/exported_file.h"
#include "support/file_chooser_recorder.h"
#include "support/file_faults.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/report_templates.h"
#include "support/working_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Runs the external unzip tool to print one member of the archive. A failure or a run over 30
// seconds yields an empty array, which Workbook holds as an empty part.
QByteArray unzipped(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// Uses pdftotext with -layout so that a report line's fields stay on one text line. A failure
// gives an empty string, so every contains check fails.
QString pdfText(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The parts of a written workbook that the tests read.
struct Workbook {
    // The three parts are read once. The lookups below run regular expressions over these texts
    // and never parse the XML.
    explicit Workbook(const QString &path)
        : sheet(QString::fromUtf8(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"))))
        , strings(QString::fromUtf8(unzipped(path, QStringLiteral("xl/sharedStrings.xml"))))
        , styles(QString::fromUtf8(unzipped(path, QStringLiteral("xl/styles.xml"))))
    {
    }

    // The element of CELL ("D3"), empty when the sheet lacks it.
    QString cell(const QString &ref) const
    {
        // The quotes around the reference keep "D3" from matching "D30". The lazy .*? stops at
        // this cell's own </c>, and a self-closed cell matches up to />.
        const QRegularExpression pattern(QStringLiteral(R"re(<c r="%1"[^>]*(/>|>.*?</c>))re").arg(ref));
        return pattern.match(sheet).captured(0);
    }
    // The number CELL holds; NaN for a text or a missing cell.
    double number(const QString &ref) const
    {
        const QString c = cell(ref);
        const auto m = QRegularExpression(QStringLiteral(R"re(<v>([-0-9.E]+)</v>)re")).match(c);
        // A t= attribute marks a string or other typed cell, whose <v> is not the number itself,
        // so it also returns NaN.
        if (c.contains(QStringLiteral("t=\"")) || !m.hasMatch())
            return qQNaN();
        return m.captured(1).toDouble();
    }
    // The cellXfs entry of CELL's style.
    QString style(const QString &ref) const
    {
        const auto s = QRegularExpression(QStringLiteral(R"re( s="(\d+)")re")).match(cell(ref));
        // A cell with no s= attribute uses style 0.
        const int index = s.hasMatch() ? s.captured(1).toInt() : 0;
        // Takes the text between <cellXfs and </cellXfs> and collects each <xf ...> opening in
        // order. entries.value gives an empty string for an index outside the list.
        const QString xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
        QList<QString> entries;
        for (auto it = QRegularExpression(QStringLiteral("<xf [^>]*")).globalMatch(xfs); it.hasNext();)
            entries << it.next().captured(0);
        return entries.value(index);
    }
    // The number format of CELL: a built-in's number or a custom code.
    QString numberFormatOf(const QString &ref) const
    {
        // A built-in format has no <numFmt> entry, so the id itself is returned, as "14" for a
        // date. A custom code has &quot; turned back into quotes, keeping the euro format's text
        // readable.
        const QString id = QRegularExpression(QStringLiteral(R"re(numFmtId="(\d+)")re")).match(style(ref)).captured(1);
        const auto custom =
            QRegularExpression(QStringLiteral(R"re(<numFmt numFmtId="%1" formatCode="([^"]*)")re").arg(id))
                .match(styles);
        return custom.hasMatch() ? custom.captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\"")) : id;
    }
    bool isBold(const QString &ref) const
    {
        // Splitting the <fonts> section at </font> leaves font n in piece n. The style is bold
        // when that piece holds <b/>.
        const int font =
            QRegularExpression(QStringLiteral(R"re(fontId="(\d+)")re")).match(style(ref)).captured(1).toInt();
        const QString fonts = styles.section(QStringLiteral("<fonts"), 1).section(QStringLiteral("</fonts>"), 0, 0);
        return fonts.split(QStringLiteral("</font>")).value(font).contains(QStringLiteral("<b/>"));
    }

    QString sheet;
    QString strings;
    QString styles;
};

// Every fixture row is dated kDay, and revenueWindow searches exactly that one day.
const QDate kDay(2026, 3, 2);
// Holds a quote, a semicolon, a comma and accented letters, so the name needs quoting under both
// the ';' and the ',' separator.
const QString kQuotedName = QStringLiteral("Café \"Alfa\"; Lda, Ç");

// The revenue of all clients on kDay: a client whose name needs quoting in
// both languages, with a subtotal, and another client.
struct Fixture {
    WorkingFolder folder;
    MessageRecorder messages;
    PrintRecorder printing;
    FileChooserRecorder files;
    AppContext context{messages, folder.path(), printing};
    QTemporaryDir out;

    Fixture()
    {
        // Routes the window's file choice to the recorder, which answers with the path exportTo
        // sets.
        context.files = &files;
        copyReportTemplates(folder.path());
        day("A000001", kQuotedName, QStringLiteral("Guimarães"), 1250, 40); // 5,00 €
        day("A000002", kQuotedName, QStringLiteral("Guimarães"), 1001, 50); // 5,005 -> 5,00 €
        // 3000 at 40 per cent is 12,00 €. Added to the two 5,00 € rows of the first client, the
        // grand total is 22,00 €.
        day("B000003", QStringLiteral("Bar Beta"), QStringLiteral("Porto"), 3000, 40);
    }

    void day(const char *sn, const QString &nome, const QString &localidade, int valor, int percent)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        // Valor and percentagem give the revenue. Data and Data_Actualizacao both take kDay, and
        // tipo is the serial's first letter.
        dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                 "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {QString(QLatin1Char(sn[0])), nome, localidade, QLatin1String(sn), kDay.toString(Qt::ISODate), valor,
                   kDay.toString(Qt::ISODate), percent});
    }

    std::unique_ptr<Form_consulta2> revenueWindow()
    {
        auto w = std::make_unique<Form_consulta2>(context, nullptr);
        w->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(kDay);
        w->findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(kDay);
        w->findChild<QCheckBox *>(QStringLiteral("Check_todos"))->setChecked(true);
        // Fills the grid before any export; every test exports this result.
        w->runQuery();
        return w;
    }

    // Exports W's result to NAME in the output folder through its action.
    QString exportTo(QWidget &w, const QString &name)
    {
        // Returns an empty path when the window has no mnu_exportar action, so the caller's later
        // checks fail instead of crashing.
        files.path = out.filePath(name);
        auto *action = w.findChild<QAction *>(QStringLiteral("mnu_exportar"));
        if (!action)
            return {};
        action->trigger();
        return files.path;
    }
};

QStringList gridRow(FlexGrid &g, int row)
{
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c)
        cells << g.textMatrix(row, c);
    return cells;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    // Money is written from its value in cents, not its text: 123456 gives "1234,56" or "1234.56",
    // and 0 shown as "-" gives "0,00". Dates are ISO in both languages. A Money cell with no value
    // falls back to its text.
    void csvFieldsFollowTheLanguagesRule_data()
    {
        QTest::addColumn<ResultCell>("cell");
        QTest::addColumn<QString>("portuguese");
        QTest::addColumn<QString>("english");
        QTest::newRow("text as shown") << ResultCell::plain(QStringLiteral("1.250,5 x")) << "1.250,5 x"
                                       << "1.250,5 x";
        QTest::newRow("money, no sign nor grouping")
            << ResultCell::money(123456, QStringLiteral("1 234,56 €")) << "1234,56"
            << "1234.56";
        QTest::newRow("money below a euro, negative") << ResultCell::money(-5, QStringLiteral("-0,05 €")) << "-0,05"
                                                      << "-0.05";
        QTest::newRow("number keeps its decimals") << ResultCell::number(5.005, 3, QStringLiteral("5,005")) << "5,005"
                                                   << "5.005";
        QTest::newRow("integer") << ResultCell::integer(40, QStringLiteral("40")) << "40"
                                 << "40";
        QTest::newRow("date") << ResultCell::date(QDate(2026, 1, 2), QStringLiteral("02/01/2026")) << "2026-01-02"
                              << "2026-01-02";
        QTest::newRow("date and time") << ResultCell::dateTime(QDateTime(QDate(2026, 1, 2), QTime(9, 5)),
                                                               QStringLiteral("02/01/2026 09:05"))
                                       << "2026-01-02 09:05"
                                       << "2026-01-02 09:05";
        QTest::newRow("zero money") << ResultCell::money(0, QStringLiteral("-")).withBold() << "0,00"
                                    << "0.00";
        ResultCell missing = ResultCell::plain(QStringLiteral("—"));
        missing.type = CellType::Money;
        QTest::newRow("money cell whose value is missing") << missing << "—"
                                                           << "—";
    }

    void csvFieldsFollowTheLanguagesRule()
    {
        QFETCH(ResultCell, cell);
        QFETCH(QString, portuguese);
        QFETCH(QString, english);
        // csvStyle(0) gives the Portuguese field and csvStyle(1) the English one.
        QCOMPARE(csvField(cell, csvStyle(0)), portuguese);
        QCOMPARE(csvField(cell, csvStyle(1)), english);
    }

    // A leading =, +, -, @, tab or carriage return gets an apostrophe. A formula sign later in the
    // text, a lone "-", and a field already starting with an apostrophe are kept as they are.
    void csvNeverStartsAFormula_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field"); // in English, before quoting
        QTest::newRow("link") << "=HYPERLINK(\"http://x.example/\",\"x\")"
                              << "'=HYPERLINK(\"http://x.example/\",\"x\")";
        QTest::newRow("plus") << "+1+1"
                              << "'+1+1";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(1)"
                            << "'@SUM(1)";
        QTest::newRow("tab") << "\t=1+1"
                             << "'\t=1+1";
        QTest::newRow("carriage return") << "\r=1+1"
                                         << "'\r=1+1";
        QTest::newRow("formula sign inside") << "Café 1+1=2"
                                             << "Café 1+1=2";
        QTest::newRow("a lone dash, the mark of a missing number") << "-"
                                                                   << "-";
        QTest::newRow("apostrophe already") << "'=1"
                                            << "'=1";
    }

    // A client's name is written so that no spreadsheet runs it; numbers
    // the program wrote keep their sign.
    void csvNeverStartsAFormula()
    {
        QFETCH(QString, name);
        QFETCH(QString, field);
        QCOMPARE(csvField(ResultCell::plain(name), csvStyle(1)), field);
        // A Money cell with no value is written as its text, so the same prefix applies. With a
        // value of -5, it writes "-0,05" with no apostrophe, as the table below checks.
        ResultCell money = ResultCell::money(-5, name);
        money.value = QVariant(); // a typed cell whose value is missing is its text
        QCOMPARE(csvField(money, csvStyle(0)), field);

        ResultTable t;
        t.columns = {ResultColumn{QStringLiteral("Cliente"), 1500, Qt::AlignLeft},
                     ResultColumn{QStringLiteral("Receita"), 1500, Qt::AlignRight}};
        t.rows << ResultRow{ResultRow::Kind::Plain,
                            {ResultCell::plain(name), ResultCell::money(-5, QStringLiteral("-0,05 €"))}};
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("r.csv"));
        // Language 0, so the file uses ';' and a decimal comma.
        exportTable(t, path, 0);
        const QList<QStringList> records = csvLines(path, QLatin1Char(';'));
        // A header record and the one data row.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1], (QStringList{field, QStringLiteral("-0,05")}));
    }

    void csvOfTheRevenueWindowReadsBackAsTheGrid_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("Portuguese") << 0 << ";"
                                    << "10,00";
        // The subtotal is the quoted client's two rows, 5,00 € each.
        QTest::newRow("English") << 1 << ","
                                 << "10.00";
    }

    void csvOfTheRevenueWindowReadsBackAsTheGrid()
    {
        QFETCH(int, idioma);
        QFETCH(QString, separator);
        QFETCH(QString, subtotal);
        Fixture f;
        f.context.setLanguage(idioma);
        auto w = f.revenueWindow();
        const QString path = f.exportTo(*w, QStringLiteral("receitas.csv"));
        QVERIFY(f.messages.messages.isEmpty());
        // One request shows the action asked for a path exactly once.
        QCOMPARE(f.files.requests.size(), 1);

        const QList<QStringList> records = csvLines(path, separator[0]);

        // Every row the grid shows up to its last filled one, each field as
        // shown, money as a plain number.
        FlexGrid &g = w->grid();
        // The grid may keep blank rows after its data, but the CSV stops at the last filled row.
        int lastFilled = g.rows() - 1;
        while (lastFilled > 0 && gridRow(g, lastFilled).join(QString()).isEmpty())
            --lastFilled;
        QCOMPARE(records.size(), lastFilled + 1);
        const QRegularExpression euros(QStringLiteral(" €$"));
        // Row 0, the header, is compared as shown. In later rows, a money cell's " €" is dropped
        // and, in English, its comma becomes a point: "10,00 €" becomes "10.00".
        for (int r = 0; r <= lastFilled; ++r) {
            QStringList shown = gridRow(g, r);
            for (QString &cell : shown) {
                if (r > 0 && cell.endsWith(QStringLiteral(" €"))) {
                    cell.remove(euros);
                    if (idioma == 1)
                        cell.replace(QLatin1Char(','), QLatin1Char('.'));
                }
            }
            QCOMPARE(records[r], shown);
        }
        // The quoted name must read back as one field under either separator.
        QVERIFY(records.contains(QStringList{kQuotedName, QStringLiteral("Guimarães"), QString(), QString()}));
        QVERIFY(records.contains(QStringList{QString(), QString(), QStringLiteral("Total"), subtotal}));
    }

    void spreadsheetOfTheRevenueWindowHoldsNumbers()
    {
        Fixture f;
        auto w = f.revenueWindow();
        // The upper-case extension still produces a workbook.
        const QString path = f.exportTo(*w, QStringLiteral("receitas.XLSX"));
        QVERIFY(f.messages.messages.isEmpty());
        const Workbook book(path);
        // An empty part means unzip failed or the file lacks that member.
        QVERIFY2(!book.sheet.isEmpty() && !book.strings.isEmpty() && !book.styles.isEmpty(), "not a workbook");

        // Names with accents and quotes are texts; money is a number in a
        // euro format.
        QVERIFY(book.strings.contains(QStringLiteral("Café &quot;Alfa&quot;; Lda, Ç"))
                || book.strings.contains(QStringLiteral("Café \"Alfa\"; Lda, Ç")));
        QVERIFY(book.strings.contains(QStringLiteral("Guimarães")));
        // Bar Beta: heading row 2, device row 3 (12,00 €), subtotal row 4;
        // the grand total of 22,00 € further down.
        QCOMPARE(book.number(QStringLiteral("D3")), 12.0);
        QCOMPARE(book.number(QStringLiteral("D4")), 12.0);
        // The grand total, 22, is stored as a number.
        QVERIFY(book.sheet.contains(QStringLiteral("<v>22</v>")));
        QVERIFY(book.numberFormatOf(QStringLiteral("D3")).contains(QStringLiteral("€")));
        // The grid's colours: the subtotal's &H000040C0& is RGB C04000.
        QVERIFY(book.styles.contains(QStringLiteral("FFC04000")));
        // The header row stays in view.
        QVERIFY(book.sheet.contains(QStringLiteral("state=\"frozen\"")));
    }

    // Builds a table with one cell of each kind and writes it with writeXlsx directly, with no
    // window involved.
    void spreadsheetCellsKeepTheirKinds()
    {
        ResultTable t;
        t.title = QStringLiteral("Acerto: 01/03/2026");
        t.columns = {ResultColumn{QStringLiteral("Dia"), 1500, Qt::AlignLeft},
                     ResultColumn{QStringLiteral("Leitura"), 2500, Qt::AlignLeft},
                     ResultColumn{QStringLiteral("Dias"), 800, Qt::AlignRight},
                     ResultColumn{QStringLiteral("Receita"), 1200, Qt::AlignRight}};
        t.rows << ResultRow{ResultRow::Kind::Plain,
                            {ResultCell::date(QDate(2026, 3, 1), QStringLiteral("01/03/2026")),
                             ResultCell::dateTime(QDateTime(QDate(2026, 3, 1), QTime(12, 0)), QStringLiteral("x")),
                             ResultCell::integer(7, QStringLiteral("7")),
                             ResultCell::number(5.005, 3, QStringLiteral("5,005"))}};
        t.rows << ResultRow{ResultRow::Kind::Subtotal,
                            {ResultCell::plain(QStringLiteral("Total")), ResultCell(), ResultCell(),
                             ResultCell::money(501, QStringLiteral("5,01 €"))}};
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("t.xlsx"));
        writeXlsx(t, path);
        const Workbook book(path);
        QCOMPARE(book.number(QStringLiteral("A2")), 46082.0); // 2026-03-01 as a spreadsheet day
        // A date cell uses built-in format 14.
        QCOMPARE(book.numberFormatOf(QStringLiteral("A2")), QStringLiteral("14"));
        // The same day at noon adds half a day.
        QCOMPARE(book.number(QStringLiteral("B2")), 46082.5);
        QCOMPARE(book.number(QStringLiteral("C2")), 7.0);
        QCOMPARE(book.number(QStringLiteral("D2")), 5.005);
        // A number with three decimals gets a custom format with three zeros.
        QCOMPARE(book.numberFormatOf(QStringLiteral("D2")), QStringLiteral("0.000"));
        // Money of 501 cents is stored as 5.01 euros.
        QCOMPARE(book.number(QStringLiteral("D3")), 5.01);
        QVERIFY(!book.isBold(QStringLiteral("D2")));
        // Every cell of a Subtotal row is bold, including its text cell.
        QVERIFY(book.isBold(QStringLiteral("A3")));
        QVERIFY(book.isBold(QStringLiteral("D3")));
        QVERIFY(book.isBold(QStringLiteral("A1")));               // the header
        QVERIFY(!book.sheet.contains(QStringLiteral("r=\"4\""))); // trailing empty rows left out
        // The sheet is named from the title. Its ':' and '/' give way as in the sheetNameOf rows
        // below.
        QVERIFY(QString::fromUtf8(unzipped(path, QStringLiteral("xl/workbook.xml")))
                    .contains(QStringLiteral("name=\"Acerto 01 03 2026\"")));
    }

    void pdfHoldsThePrintedReport()
    {
        Fixture f;
        auto w = f.revenueWindow();
        const QString path = f.exportTo(*w, QStringLiteral("receitas.pdf"));
        QVERIFY(f.messages.messages.isEmpty());
        // The PDF is made without a print job; it holds the printed report's lines, not the grid's
        // rows.
        QVERIFY(f.printing.jobs.isEmpty()); // no printer involved
        const QString text = pdfText(path);
        // The printed report's title and its all-clients total, not the grid.
        QVERIFY2(text.contains(QStringLiteral("Receitas entre Datas")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Total de Todos os Clientes")));
        QVERIFY(text.contains(QStringLiteral("Guimarães")));
        // The grand total from the fixture's three rows.
        QVERIFY(text.contains(QStringLiteral("22,00 €")));
    }

    void fileThatCannotBeWrittenIsToldAndNothingChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unknownType");
        // A missing folder, a folder standing where the file would go (for XLSX and PDF), and an
        // extension that is not handled. Only the last row's message lists the accepted types.
        QTest::newRow("folder missing") << "nenhuma/pasta/r.csv" << false;
        QTest::newRow("a folder in the way") << "pasta.xlsx" << false;
        QTest::newRow("PDF into a folder in the way") << "pasta.pdf" << false;
        QTest::newRow("another type") << "receitas.txt" << true;
    }

    void fileThatCannotBeWrittenIsToldAndNothingChanges()
    {
        QFETCH(QString, name);
        QFETCH(bool, unknownType);
        Fixture f;
        // The folders are made before the export, so their names block the file of the same name.
        QVERIFY(QDir(f.out.path()).mkdir(QStringLiteral("pasta.xlsx")));
        QVERIFY(QDir(f.out.path()).mkdir(QStringLiteral("pasta.pdf")));
        auto w = f.revenueWindow();
        // The folder's listing must be the same after the failed export, with hidden entries too,
        // so no partial or temporary file may be left.
        const QStringList before = QDir(f.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString path = f.exportTo(*w, name);
        QCOMPARE(f.messages.messages.size(), 1);
        const QString text = f.messages.messages.first().text;
        // The message names the file in the platform's native separators.
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral(".pdf, .csv ou .xlsx")), unknownType);
        QCOMPARE(QDir(f.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QDir(f.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) == before);
    }

    void aFullDiskIsToldAndTheOldFileStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << "receitas.csv";
        QTest::newRow("XLSX") << "receitas.xlsx";
        QTest::newRow("PDF") << "receitas.pdf";
    }

    // A disk that fills up while the file is written: the user is told which
    // file and why, and the file of that name keeps its old bytes.
    void aFullDiskIsToldAndTheOldFileStays()
    {
        QFETCH(QString, name);
        // A 256 KiB disk; the test is skipped where none can be mounted.
        SmallDisk disk(256 * 1024);
        if (!disk.isValid())
            QSKIP("this machine cannot mount a small disk");
        Fixture f;
        // Language 1, so the system's reason can be matched in English.
        f.context.setLanguage(1); // the system's reason in English
        auto w = f.revenueWindow();
        const QString path = QDir(disk.path()).filePath(name);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
        old.close();
        // The disk is filled only after the old file is written, so the export itself runs out of
        // space.
        disk.fill();

        // Sets the path directly instead of using exportTo, because the file lies on the small
        // disk rather than in the fixture's output folder.
        f.files.path = path;
        w->findChild<QAction *>(QStringLiteral("mnu_exportar"))->trigger();
        QCOMPARE(f.messages.messages.size(), 1);
        const QString text = f.messages.messages.first().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("No space left on device")), qPrintable(text));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("antigo"));
        old.close();
        // After room is made, the listing must hold only the old file, so nothing written during
        // the failed export remains.
        disk.makeRoom();
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{name});
    }

    void anOldFileIsReplacedWhole()
    {
        Fixture f;
        auto w = f.revenueWindow();
        QFile old(f.out.filePath(QStringLiteral("r.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 100000 'x' bytes are longer than the export, so any byte not overwritten would still
        // show.
        old.write(QByteArray(100000, 'x'));
        old.close();
        f.exportTo(*w, QStringLiteral("r.csv"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray bytes = old.readAll();
        // A UTF-8 byte order mark, the ';' header and a CRLF line end.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "Cliente;Localidade;SN;Receita\r\n"));
        QVERIFY(!bytes.contains('x'));
    }

    // Runs once with a row and once without. With no rows, the title's braces become parentheses
    // and "Nenhuma linha." is shown. With a row, the title is shown as it is and the cells are
    // joined by a tab.
    void tableReportLaysOutAnyTitle()
    {
        ResultTable table;
        table.title = QStringLiteral("Cliente {Nome}: \"x\"");
        table.columns = {ResultColumn{QStringLiteral("SN"), 1200, Qt::AlignLeft},
                         ResultColumn{QStringLiteral("Apuro"), 1200, Qt::AlignRight}};
        for (const bool empty : {false, true}) {
            ResultTable t = table;
            if (!empty)
                t.rows << ResultRow{
                    ResultRow::Kind::Plain,
                    {ResultCell::plain(QStringLiteral("A000001")), ResultCell::money(500, QStringLiteral("5,00 €"))}};
            const QStringList lines = tableReport(t, 0)->lines();
            QVERIFY2(lines.join('\n').contains(empty ? QStringLiteral("Cliente (Nome): \"x\"") : t.title),
                     qPrintable(lines.join('\n')));
            QCOMPARE(lines.join('\n').contains(QStringLiteral("A000001\t5,00 €")), !empty);
            QCOMPARE(lines.join('\n').contains(QStringLiteral("Nenhuma linha.")), empty);
        }
    }

    void sheetNamesAreAccepted_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        // Forbidden characters become spaces, which are then collapsed and trimmed. A name is cut
        // to 31 characters, and quotes at either end are dropped. A name that ends up blank takes
        // a fixed default.
        QTest::newRow("plain") << "Receitas"
                               << "Receitas";
        QTest::newRow("forbidden characters") << "Receitas: 01/03/2026 [x]"
                                              << "Receitas 01 03 2026 x";
        QTest::newRow("too long") << QString(40, QLatin1Char('a')) << QString(31, QLatin1Char('a'));
        QTest::newRow("quotes at the ends") << "'Nome'"
                                            << "Nome";
        QTest::newRow("blank") << " / "
                               << "Brisvana";
    }

    void sheetNamesAreAccepted()
    {
        QFETCH(QString, title);
        QFETCH(QString, sheet);
        QCOMPARE(sheetNameOf(title), sheet);
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
