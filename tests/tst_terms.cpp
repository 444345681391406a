// The clients' contract terms: their arithmetic in the settlement, their
// table on both stores, their file, and their window.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_table.h"
#include "queries/settlement/terms_arithmetic.h"
#include "register/terms_window.h"
#include "store/contract_terms.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/terms_file.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/working_folder.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;
using terms_arithmetic::Day;

namespace {

using Days = std::vector<std::vector<Day>>;
using TermsList = std::vector<ContractTerms>;

// Builds terms for Café Alfa in Braga from the given day. The tax is in hundredths of a percent,
// so 2300 is 23 %. The fee and the minimum are in cents, so 150 is 1,50. Leaving the percentage
// empty keeps each day's own percentage.
ContractTerms terms(const QDate &from, qint64 taxHundredths, qint64 fee, qint64 minimum,
                    std::optional<int> percentage = std::nullopt)
{
    // The brace list fills ContractTerms in the order of its declared fields, so a change to that
    // order changes what these arguments mean.
    return ContractTerms{QStringLiteral("Café Alfa"),
                         QStringLiteral("Braga"),
                         from,
                         taxHundredths,
                         Money(fee),
                         Money(minimum),
                         percentage};
}

// The figures as one line: takings, tax, net, income, fee, raise to the
// minimum, the café's part, then each device's income and percentages.
QString figuresLine(const terms_arithmetic::ClientFigures &f)
{
    // Each figure is printed as a whole number. For example, the plain row reads
    // "2333|0|2333|1133|0|0|1200|1000@50|133@40", with the device parts after the seventh field.
    QStringList parts{QString::number(f.takings),     QString::number(f.tax), QString::number(f.net),
                      QString::number(f.income),      QString::number(f.fee), QString::number(f.minimumAdjustment),
                      QString::number(f.clientPart())};
    // There is one part per device: its income, then every percentage its days fell under. When
    // the terms change mid-period this gives "1040@50/60".
    for (const terms_arithmetic::DeviceFigures &d : f.devices) {
        QStringList percentages;
        for (int p : d.percentages)
            percentages << QString::number(p);
        parts << QStringLiteral("%1@%2").arg(d.income).arg(percentages.join(QLatin1Char('/')));
    }
    return parts.join(QLatin1Char('|'));
}

// Every terms list that starts here covers all the days in the tests.
const QDate kJanuary(2026, 1, 1);

// Each Fixture has its own working folder, so the two Fixtures in fileRoundTrip are separate
// stores. Every method opens a new Database on that folder.
struct Fixture {
    WorkingFolder folder;

    // Writes one TbDiario row. The tipo is the serial's first letter, and the day is stored both
    // as data and as Data_Actualizacao. Dia is always 0.
    void day(const QString &sn, const QString &nome, const QString &localidade, const QDate &date, int valor,
             int percent)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        dados.run(
            QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                           "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {sn.left(1), nome, localidade, sn, date.toString(Qt::ISODate), valor, date.toString(Qt::ISODate), percent});
    }

    // March and April 2026 at two clients.
    void fill()
    {
        // Café Alfa's A000001 takes money in March and April, while A000002 takes money only in
        // March. That gives two devices in March and one in April for the fee and the minimum. Bar
        // Beta has one device in both months.
        day("A000001", "Café Alfa", "Braga", QDate(2026, 3, 1), 1001, 50);
        day("A000002", "Café Alfa", "Braga", QDate(2026, 3, 2), 333, 40);
        day("A000001", "Café Alfa", "Braga", QDate(2026, 3, 5), 999, 50);
        day("A000001", "Café Alfa", "Braga", QDate(2026, 4, 5), 2000, 50);
        day("A000003", "Bar Beta", "Porto", QDate(2026, 3, 3), 1001, 50);
        day("A000003", "Bar Beta", "Porto", QDate(2026, 4, 3), 777, 40);
    }

    // Reads back every stored terms. The tests expect them ordered by client, then locality, then
    // day.
    std::vector<ContractTerms> stored()
    {
        Database dados(DatabaseFile::Dados, folder.path());
        return contract_terms::all(dados);
    }

    // Runs the external database tool and waits up to 60 s. It returns -1 if the tool does not
    // finish in time or fails to run. Otherwise it returns the exit code, and fills *error with
    // the tool's standard error when a pointer is given.
    int tool(const QStringList &arguments, QString *error = nullptr)
    {
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), arguments);
        if (!tool.waitForFinished(60000))
            return -1;
        if (error)
            *error = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    }
};

// Writes the bytes to terms.csv in the folder and returns its path. It returns an empty string if
// the file cannot be opened.
QString writeFile(const QString &folder, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(QStringLiteral("terms.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class TestTerms : public QObject {
    Q_OBJECT

private slots:
    // Each Days entry is one device's list of days. Each day holds its date, its takings in cents
    // and its percentage.
    void arithmetic_data()
    {
        QTest::addColumn<Days>("days");
        QTest::addColumn<TermsList>("terms");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // In every row, the client's part is takings less tax, income, fee and the raise to the
        // minimum. A month's raise is the minimum less that month's income plus fee. For example,
        // April in the row that cuts months gives 10000 − (500 + 500) = 9000.
        QTest::addColumn<QString>("figures");
        const QDate march(2026, 3, 1);
        const QDate endOfMarch(2026, 3, 31);
        const QDate endOfApril(2026, 4, 30);
        // 500.5 goes to 500 and 999.5 to 1000 (halves to even), as the revenue adds them.
        const Days plain{{{march, 1001, 50}, {QDate(2026, 3, 2), 999, 50}}, {{QDate(2026, 3, 5), 333, 40}}};
        // With no terms, tax, fee and raise are zero, net equals takings, and each device is paid
        // at its days' own percentages. For example, 333 at 40 % is 133.2, which becomes 133.
        QTest::newRow("no terms") << plain << TermsList{} << march << endOfMarch
                                  << "2333|0|2333|1133|0|0|1200|1000@50|133@40";
        // Terms whose tax, fee and minimum are all zero, with no percentage, must give exactly the
        // same line as no terms.
        QTest::newRow("terms without tax, fee or minimum") << plain << TermsList{terms(kJanuary, 0, 0, 0)} << march
                                                           << endOfMarch << "2333|0|2333|1133|0|0|1200|1000@50|133@40";
        // 1000 x 77 % = 770 net, 385 income; 333 x 77 % = 256.41 net, 102.564 income.
        QTest::newRow("tax only") << Days{{{march, 1000, 50}}, {{QDate(2026, 3, 2), 333, 40}}}
                                  << TermsList{terms(kJanuary, 2300, 0, 0)} << march << endOfMarch
                                  << "1333|307|1026|488|0|0|538|385@50|103@40";
        // The second device took nothing in April: 2 devices in March, 1 in April.
        QTest::newRow("fee, a device without takings in a month")
            << Days{{{QDate(2026, 3, 10), 1000, 50}, {QDate(2026, 4, 10), 1000, 50}},
                    {{QDate(2026, 3, 15), 600, 40}, {QDate(2026, 4, 12), 0, 40}}}
            << TermsList{terms(kJanuary, 0, 500, 0)} << march << endOfApril
            << "2600|0|2600|1240|1500|0|-140|1000@50|240@40";
        // March's 15,00 reaches the minimum of 10,00; April's 5,00 is raised to it.
        QTest::newRow("minimum reached and not")
            << Days{{{QDate(2026, 3, 5), 3000, 50}, {QDate(2026, 4, 5), 1000, 50}}}
            << TermsList{terms(kJanuary, 0, 0, 1000)} << march << endOfApril << "4000|0|4000|2000|0|500|1500|2000@50";
        // The fee and the minimum count in April alone: the period cuts March and May.
        QTest::newRow("a period cutting months")
            << Days{{{QDate(2026, 3, 20), 1000, 50}, {QDate(2026, 4, 10), 1000, 50}, {QDate(2026, 5, 5), 1000, 50}}}
            << TermsList{terms(kJanuary, 0, 500, 10000)} << QDate(2026, 3, 15) << QDate(2026, 5, 10)
            << "3000|0|3000|1500|500|9000|-8000|1500@50";
        // From the 16th, 10 % tax and 60 %; March keeps the fee of its first day's terms (none).
        QTest::newRow("terms changing within the period")
            << Days{{{QDate(2026, 3, 10), 1000, 50}, {QDate(2026, 3, 20), 1000, 50}}}
            << TermsList{terms(kJanuary, 0, 0, 0), terms(QDate(2026, 3, 16), 1000, 700, 0, 60)} << march << endOfMarch
            << "2000|100|1900|1040|0|0|860|1040@50/60";
        // 505 at 30 % is 151.5, which goes to 152.
        QTest::newRow("the terms' percentage")
            << Days{{{QDate(2026, 3, 10), 1000, 50}}, {{QDate(2026, 3, 11), 505, 40}}}
            << TermsList{terms(kJanuary, 0, 0, 0, 30)} << march << endOfMarch
            << "1505|0|1505|452|0|0|1053|300@30|152@30";
        // The day on the 10th comes before the first terms, so it keeps its 50 % and gives 500.
        // The day on the 20th is paid at the terms' 30 % and gives 300. Income is 800 and the
        // client keeps 2000 − 800.
        QTest::newRow("days before the first terms")
            << Days{{{QDate(2026, 3, 10), 1000, 50}, {QDate(2026, 3, 20), 1000, 50}}}
            << TermsList{terms(QDate(2026, 3, 15), 0, 0, 0, 30)} << march << endOfMarch
            << "2000|0|2000|800|0|0|1200|800@50/30";
    }

    // Comparing the whole line shows every differing figure at once when a row fails.
    void arithmetic()
    {
        QFETCH(Days, days);
        QFETCH(TermsList, terms);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, figures);
        QCOMPARE(figuresLine(terms_arithmetic::settle(days, terms, first, last)), figures);
    }

    // The statement of a client with terms shows their arithmetic; a client
    // without terms keeps its statement, to the cent and line for line.
    void statementUnderTerms()
    {
        // The days of the two clients used in this test are written into the folder.
        Fixture f;
        f.fill();
        const QDate first(2026, 3, 1);
        const QDate last(2026, 4, 30);
        const SettlementSelection all;
        // This is taken before any terms exist, as the baseline that Bar Beta's lines must still
        // match afterwards.
        const ResultTable before =
            settlement_table::table(runSettlement(f.folder.path(), first, last, all), true, QString());
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            // Only Café Alfa in Braga gets terms: 23 % tax, a fee of 1,00 per device per month,
            // and a minimum of 10,00 per month. Bar Beta stays without terms.
            contract_terms::store(dados, {terms(kJanuary, 2300, 100, 1000)});
        }
        const std::vector<SettlementStatement> statements = runSettlement(f.folder.path(), first, last, all);
        // The test expects Bar Beta's statement first and Café Alfa's second.
        QCOMPARE(statements.size(), size_t(2));
        const SettlementStatement &beta = statements[0];
        QCOMPARE(beta.nome, QStringLiteral("Bar Beta"));
        QCOMPARE(beta.tax + beta.fee + beta.minimumAdjustment, qint64(0));
        const SettlementStatement &alfa = statements[1];
        // A000001: 1001, 999 and 2000 at 50 % of 77 %: 385.385, 384.615, 770;
        // A000002: 333 at 40 % of 77 %: 102.564. Net 770.77 + 256.41 + 769.23 + 1540.
        QCOMPARE(alfa.takings, qint64(4333));
        // 23 % of 4333 is 996.59, which becomes 997.
        QCOMPARE(alfa.tax, qint64(997));
        // The four device parts add up to 1642.564, which becomes 1643.
        QCOMPARE(alfa.income, qint64(1643));
        // March: 2 devices, 873 + 200 above the minimum; April: 1 device, 770 + 100 raised to 1000.
        QCOMPARE(alfa.fee, qint64(300));
        QCOMPARE(alfa.minimumAdjustment, qint64(130));
        // 4333 − 997 − 1643 − 300 − 130 = 1263, the same rule the arithmetic rows follow.
        QCOMPARE(alfa.clientPart, qint64(4333 - 997 - 1643 - 300 - 130));

        // The printed statement's table sums to the same.
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            // The stored settlement lines for the client must add up to the statement's own
            // figures.
            QSqlQuery q = dados.run(QStringLiteral("SELECT sum(apuro), sum(receita), sum(parte_cliente), count(*) "
                                                   "FROM TbAcertoContas WHERE Nome = 'Café Alfa'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), alfa.takings);
            QCOMPARE(q.value(1).toLongLong(), alfa.operatorTotal());
            QCOMPARE(q.value(2).toLongLong(), alfa.clientPart);
            QCOMPARE(q.value(3).toInt(), 5); // two devices and three lines of the terms
        }

        const ResultTable after = settlement_table::table(statements, true, QString());
        // Bar Beta's lines come first and are as they were.
        QCOMPARE(after.rows.mid(0, 4).size(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < after.columns.size(); ++c)
                QCOMPARE(after.rows[r].cell(c).text, before.rows[r].cell(c).text);
        // The terms' lines are the plain rows with an empty third cell. Cells 5, 6, 8 and 9 hold
        // the label and three amounts.
        QStringList labels;
        for (const ResultRow &row : after.rows)
            if (row.kind == ResultRow::Kind::Plain && row.cell(2).text.isEmpty())
                labels << row.cell(5).text + QLatin1Char('=') + row.cell(6).text + QLatin1Char('/') + row.cell(8).text
                              + QLatin1Char('/') + row.cell(9).text;
        // The amounts are cents written in euros. For example, 997 shows as 9,97 €, and net 4333 −
        // 997 shows as 33,36 €.
        QCOMPARE(labels,
                 QStringList({"Imposto=-9,97 €//-9,97 €", "Líquido=33,36 €//", "Receita das percentagens=/16,43 €/",
                              "Taxa por aparelho=/3,00 €/-3,00 €", "Ajuste ao mínimo garantido=/1,30 €/-1,30 €"}));
    }

    // Terms are kept per client and day, a day's terms replaced by new ones;
    // a bad one among several stores nothing.
    void storedTerms()
    {
        Fixture f;
        Database dados(DatabaseFile::Dados, f.folder.path());
        // This uses Braga from January, with tax and a fee.
        const ContractTerms first = terms(kJanuary, 2300, 150, 0);
        ContractTerms later = terms(QDate(2026, 6, 1), 0, 0, 5000, 45);
        ContractTerms other = later;
        other.localidade = QStringLiteral("Guimarães");
        // The three are stored in one call and out of order. The read below still returns them
        // ordered.
        contract_terms::store(dados, {later, first, other});
        // Storing terms again for the same client, locality and day replaces them, so only the
        // minimum changes and there is no fourth entry.
        later.minimum = Money(6000);
        contract_terms::store(dados, {later});
        QCOMPARE(contract_terms::all(dados), (TermsList{first, later, other}));
        // A percentage of 101 is outside 0 to 100.
        ContractTerms bad = first;
        bad.percentage = 101;
        // The July terms in this batch are valid, yet the list checked after the removal holds no
        // July terms. The whole batch is refused.
        QVERIFY_THROWS_EXCEPTION(TermsError, contract_terms::store(dados, {terms(QDate(2026, 7, 1), 0, 0, 0), bad}));
        // Terms are identified by client, locality and first day.
        contract_terms::remove(dados, other.nome, other.localidade, other.from);
        QCOMPARE(contract_terms::all(dados), (TermsList{first, later}));
    }

    // A file written at version 8 has no terms' table: opening it adds it.
    void termsTableComesWithTheUpgrade()
    {
        // The upgrade is tested only on local files, so this test is skipped when the tests run
        // against a server.
        if (testsOnServer())
            QSKIP("the files' upgrade");
        WorkingFolder folder;
        {
            // A raw SQLite connection, bypassing Database, turns the file back to version 8. The
            // DROP succeeds only because the working folder's file already has the table.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(folder.file(databaseFileName(DatabaseFile::Dados)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("DROP TABLE TbCondicoes")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 8")));
            // The query and the connection are released before removeDatabase, which Qt requires
            // while handles are still alive. This also lets go of the file before Database opens
            // it.
            q = QSqlQuery();
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        // Opening through Database must run the upgrade. It must bring the version up to the
        // current one and recreate the table with exactly the schema's statement.
        Database dados(DatabaseFile::Dados, folder.path());
        QCOMPARE(dados.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kCurrentVersion);
        QCOMPARE(dados.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TbCondicoes'")).toString(),
                 schema::createTableStatement(DatabaseFile::Dados, QStringLiteral("TbCondicoes")));
    }

    void fileRoundTrip_data()
    {
        // The Portuguese export is the default and separates fields with ';'. The English one,
        // chosen by --lang en, uses ','.
        QTest::addColumn<QStringList>("exportOptions");
        QTest::addColumn<QString>("header");
        QTest::newRow("Portuguese") << QStringList{}
                                    << "Cliente;Localidade;Desde;Imposto %;Taxa por aparelho/mês;Mínimo garantido/mês;"
                                       "Percentagem";
        QTest::newRow("English") << QStringList{"--lang", "en"}
                                 << "Client,Locality,From,Tax %,Fee per device/month,Minimum per month,Percentage";
    }

    void fileRoundTrip()
    {
        QFETCH(QStringList, exportOptions);
        QFETCH(QString, header);
        Fixture f;
        // The lines end in CRLF. Amounts use a decimal comma, and "6,5" becomes 650 hundredths.
        // The quoted name holds the separator itself. Empty minimum and percentage fields become 0
        // and no percentage.
        const char *text = "Cliente;Localidade;Desde;Imposto %;Taxa por aparelho/mês;Mínimo garantido/mês;"
                           "Percentagem\r\n"
                           "Café Alfa;Braga;2026-01-01;23;1,50;;\r\n"
                           "\"Bar; Beta\";Porto;2026-06-01;6,5;0;50,00;45\r\n";
        const QString path = writeFile(f.folder.path(), text);
        QString error;
        QCOMPARE(f.tool({"terms", "import", f.folder.path(), path}, &error), 0);
        // Bar; Beta comes first, under the same ordering by client.
        const TermsList expected{{"Bar; Beta", "Porto", QDate(2026, 6, 1), 650, Money(0), Money(5000), 45},
                                 terms(kJanuary, 2300, 150, 0)};
        QCOMPARE(f.stored(), expected);

        const QString exported = QDir(f.folder.path()).filePath(QStringLiteral("out.csv"));
        // Only the export options differ between rows. The check then reads just the first
        // CRLF-separated line of the output.
        QCOMPARE(f.tool(QStringList{"terms", "export", f.folder.path(), exported} + exportOptions, &error), 0);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        QVERIFY2(written.section(QStringLiteral("\r\n"), 0, 0).endsWith(header), qPrintable(written));
        // Read back into an empty store, the same terms.
        Fixture again;
        QCOMPARE(again.tool({"terms", "import", again.folder.path(), exported}, &error), 0);
        QCOMPARE(again.stored(), expected);
    }

    void badLineStoresNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("a point in Portuguese") << "Bar Beta;Porto;2026-02-01;0;1.50;;"
                                               << "line 3: \"1.50\" is not an amount of money written 12,34";
        QTest::newRow("a bad day") << "Bar Beta;Porto;01-02-2026;0;1;;"
                                   << "line 3: \"01-02-2026\" is not a day written YYYY-MM-DD";
        QTest::newRow("a tax above 100") << "Bar Beta;Porto;2026-02-01;101;;;"
                                         << "line 3: \"101\" is not a tax in percent";
        QTest::newRow("a bad percentage") << "Bar Beta;Porto;2026-02-01;;;;x"
                                          << "line 3: \"x\" is not a percentage from 0 to 100";
        // Six fields instead of the header's seven.
        QTest::newRow("a missing field") << "Bar Beta;Porto;2026-02-01;;;"
                                         << "line 3: 6 fields where 7 are wanted";
    }

    void badLineStoresNothing()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        Fixture f;
        const QString path =
            writeFile(f.folder.path(), "Cliente;Localidade;Desde;Imposto %;Taxa por aparelho/mês;Mínimo garantido/mês;"
                                       "Percentagem\r\nCafé Alfa;Braga;2026-01-01;23;1,50;;\r\n"
                                           + line.toUtf8() + "\r\n");
        QString error;
        QCOMPARE(f.tool({"terms", "import", f.folder.path(), path}, &error), 1);
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("nothing was stored")), qPrintable(error));
        QVERIFY(f.stored().empty());
    }

    // The window adds terms, changes those chosen in its grid, and refuses
    // a text that is no amount, naming its box.
    void window()
    {
        WorkingFolder folder;
        MessageRecorder messages;
        PrintRecorder printing;
        // The recorders collect messages and printing, so the window's refusals can be read back
        // as text.
        AppContext context(messages, folder.path(), printing);
        TermsWindow w(context);
        // The boxes and the button are found by object name, so renaming them in the window breaks
        // these lookups.
        const auto box = [&w](const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); };
        const auto store = [&w] { w.findChild<QPushButton *>(QStringLiteral("storeButton"))->click(); };
        const auto stored = [&folder] {
            Database dados(DatabaseFile::Dados, folder.path());
            return contract_terms::all(dados);
        };
        box("clientBox")->setText(QStringLiteral("Café Alfa"));
        box("localityBox")->setText(QStringLiteral("Braga"));
        w.findChild<QDateEdit *>(QStringLiteral("fromBox"))->setDate(kJanuary);
        box("taxBox")->setText(QStringLiteral("23"));
        box("feeBox")->setText(QStringLiteral("1,50"));
        store();
        // On failure, every recorded message is printed.
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        // "23" becomes 2300, "1,50" becomes 150, and the empty minimum becomes 0.
        QCOMPARE(stored(), TermsList{terms(kJanuary, 2300, 150, 0)});

        // Chosen in the grid, edited and stored again: the same terms changed.
        auto *grid = w.findChild<FlexGrid *>(QStringLiteral("termsGrid"));
        // Clearing the client box first shows that choosing the grid row refills the boxes from
        // the stored terms.
        box("clientBox")->clear();
        grid->setCurrentCell(0, 0);
        QCOMPARE(box("clientBox")->text(), QStringLiteral("Café Alfa"));
        QCOMPARE(box("feeBox")->text(), QStringLiteral("1,50"));
        // "40" with no decimals is accepted as 40,00, that is 4000.
        box("minimumBox")->setText(QStringLiteral("40"));
        box("percentageBox")->setText(QStringLiteral("45"));
        store();
        // The client, locality and day are unchanged, so the stored terms are replaced rather than
        // added to.
        QCOMPARE(stored(), TermsList{terms(kJanuary, 2300, 150, 4000, 45)});

        // A point is not a decimal separator here. The one message names the box by its label, and
        // the store keeps the previous terms.
        box("feeBox")->setText(QStringLiteral("1.50"));
        store();
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].text.contains(QStringLiteral("\"1.50\" não é uma quantia válida em Taxa por "
                                                                   "aparelho/mês")),
                 qPrintable(messages.messages[0].text));
        QCOMPARE(stored(), TermsList{terms(kJanuary, 2300, 150, 4000, 45)});
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end.
QTEST_MAIN(TestTerms)
#include "tst_terms.moc"
