// The settlement statement: its money per device and client against the
// revenue between dates, its table, its printed pages, and its window.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "queries/settlement/form_acerto.h"
#include "queries/settlement/issued_window.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_table.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "shell/form_inicio.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "support/exported_file.h"
#include "support/fake_serial_port.h"
#include "support/file_chooser_recorder.h"
#include "support/message_recorder.h"
#include "support/mnemonic.h"
#include "support/print_recorder.h"
#include "support/report_templates.h"
#include "support/row_texts.h"
#include "support/working_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The period of most tests, 1 to 31 March 2026, which fillMarch fills with days both inside and
// outside it.
const QDate kFirst(2026, 3, 1);
const QDate kLast(2026, 3, 31);

// Members are built in declaration order, so folder, messages and printing exist before context
// takes references to them.
struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    PrintRecorder printing;
    AppContext context{messages, folder.path(), printing};

    // A day of takings as the recording writes it, with the day of its reading.
    void day(const QString &sn, const QString &nome, const QString &localidade, const QDate &date, int valor,
             int percent, const QDate &readingDay = {})
    {
        // Each call opens Dados anew. The type is the serial number's first letter and Dia is
        // always 0. Without a reading day, the day's own date is written as its Data_Actualizacao.
        Database dados(DatabaseFile::Dados, folder.path());
        dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                 "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {sn.left(1), nome, localidade, sn, date.toString(Qt::ISODate), valor,
                   (readingDay.isValid() ? readingDay : date).toString(Qt::ISODate), percent});
    }

    // A reading of a device at a client, its time as the recording writes it.
    void reading(const QString &sn, const QString &nome, const QString &localidade, const QString &time)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        // Every reading gets update number 1 and the same datasis. The time is stored as text in
        // the "dd-MM-yyyy às hh:mm" form the statement shows.
        dados.run(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, datasis, Nome, Cliente_localidade, sn, "
                                 "DataHora) VALUES (1, 'u1', ?, ?, ?, ?)"),
                  {nome, localidade, sn, time});
    }

    void device(const QString &sn, const QString &nome, const QString &localidade, const QString &descricao)
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // Registers the device as active at a client in Definicoes. The statements show its
        // description; an unregistered device shows none.
        definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, Cliente_Nome, Cliente_localidade, descricao, "
                                      "Activo) VALUES (?, ?, ?, ?, ?, 1)"),
                       {sn.left(1), sn, nome, localidade, descricao});
    }

    // Runs a query on Dados and returns each row as text, so tables can be compared as string
    // lists.
    QList<QStringList> table(const QString &sql)
    {
        Database db(DatabaseFile::Dados, folder.path());
        QSqlQuery q = db.run(sql);
        QList<QStringList> rows;
        while (q.next())
            rows << rowTexts(q);
        return rows;
    }

    // March 2026 at three clients: a device that moved from Bar Beta to Café
    // Alfa, a percentage that changed, Café Alfa in a second town, and days
    // and readings outside the month.
    void fillMarch()
    {
        // Only Café Alfa is registered. A000003 is registered at Braga, yet its Bar Beta days
        // still go to Bar Beta, because money follows the client written on each day.
        device("A000001", "Café Alfa", "Braga", "Mesa");
        device("A000002", "Café Alfa", "Braga", "Bilhar");
        device("A000003", "Café Alfa", "Braga", "Mesa");
        device("A000004", "Café Alfa", "Guimarães", "Matraquilhos");
        device("A000005", "Café Alfa", "Braga", "Mesa");
        // Dated 27 February, so it falls outside March although it was read on 5 March. Only the 5
        // March day counts: 1250 at 40 gives income 500 and client part 750.
        day("A000001", "Café Alfa", "Braga", QDate(2026, 2, 27), 900, 40, QDate(2026, 3, 5));
        day("A000001", "Café Alfa", "Braga", QDate(2026, 3, 5), 1250, 40);
        reading("A000001", "Café Alfa", "Braga", "20-02-2026 às 09:00");
        reading("A000001", "Café Alfa", "Braga", "05-03-2026 às 10:00");
        // A000002 at Braga: 1000 at 40 gives 400, and 1001 at 50 gives 500.5. Takings 2001, income
        // 900 after the half is dropped, client part 1101. Two distinct days and two readings, and
        // "40 / 50" because the percentage changed.
        day("A000002", "Café Alfa", "Braga", kFirst, 1000, 40);
        reading("A000002", "Café Alfa", "Braga", "01-03-2026 às 09:30");
        // The reading day of the first reading, again with the second one.
        day("A000002", "Café Alfa", "Braga", kFirst, 0, 50, QDate(2026, 3, 20));
        day("A000002", "Café Alfa", "Braga", QDate(2026, 3, 20), 1001, 50); // 500.5: 900.5 goes to 900
        reading("A000002", "Café Alfa", "Braga", "20-03-2026 às 17:45");
        // Bar Beta: two days of 1000 at 50 give takings 2000, income 1000 and client part 1000.
        // Only the 3 March reading exists.
        day("A000003", "Bar Beta", "Porto", QDate(2026, 3, 2), 1000, 50, QDate(2026, 3, 3));
        day("A000003", "Bar Beta", "Porto", QDate(2026, 3, 3), 1000, 50);
        reading("A000003", "Bar Beta", "Porto", "03-03-2026 às 18:00");
        day("A000003", "Café Alfa", "Braga", QDate(2026, 3, 10), 600, 40);
        reading("A000003", "Café Alfa", "Braga", "10-03-2026 às 11:15");
        day("A000004", "Café Alfa", "Guimarães", QDate(2026, 3, 15), 500, 40);
        reading("A000004", "Café Alfa", "Guimarães", "15-03-2026 às 12:00");
        // April, after kLast, so A000005 takes no line and its client has nothing from it.
        day("A000005", "Café Alfa", "Braga", QDate(2026, 4, 2), 700, 40);
        reading("A000005", "Café Alfa", "Braga", "02-04-2026 às 08:00");
    }
};

// The statements as lines: a client, then a line a device (serial number,
// description, days, readings, takings, percentage, income, client's part),
// then the client's totals.
QStringList statementLines(const std::vector<SettlementStatement> &statements)
{
    // One line for the client, one per device with its fields joined by '|', and a closing total
    // line with takings, income and client part, all in cents.
    QStringList lines;
    for (const SettlementStatement &s : statements) {
        lines << s.nome + QLatin1Char('|') + s.localidade;
        for (const SettlementDevice &d : s.devices)
            lines << QStringList{d.sn,
                                 d.descricao,
                                 QString::number(d.days),
                                 d.readingTimesText(),
                                 QString::number(d.takings),
                                 d.percentageText(),
                                 QString::number(d.income),
                                 QString::number(d.clientPart)}
                         .join(QLatin1Char('|'));
        lines << QStringLiteral("Total|%1|%2|%3").arg(s.takings).arg(s.income).arg(s.clientPart);
    }
    return lines;
}

// Every cell of every grid row joined by '|', so empty cells show as adjacent bars.
QStringList gridTexts(FlexGrid &g)
{
    QStringList rows;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A day of takings of the equality cases: "name|locality|sn|day|valor|percent|reading day",
// days counted from kFirst.
void addDays(Fixture &f, const QStringList &days)
{
    // Fields: name, locality, sn, day offset, valor, percentage, reading-day offset, both offsets
    // counted from kFirst. Only the random rows put a number after the letter A in sn.
    for (const QString &line : days) {
        const QStringList d = line.split(QLatin1Char('|'));
        f.day(d[2], d[0], d[1], kFirst.addDays(d[3].toInt()), d[4].toInt(), d[5].toInt(), kFirst.addDays(d[6].toInt()));
    }
}

} // namespace

class TestSettlement : public QObject {
    Q_OBJECT
private slots:
    // The C locale is made the default for every test, so the QLocale() date text in titles and
    // refusals is fixed.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // --- the statement ---------------------------------------------------------

    // Money follows the client and locality written on each day; a device
    // without takings in the period is left out.
    void statementOfEachClient()
    {
        Fixture f;
        f.fillMarch();
        // Worked from fillMarch: Café Alfa Braga totals 1250 + 2001 + 600 = 3851 takings and 500 +
        // 900 + 240 = 1640 income, leaving 2211. Bar Beta comes first and each client's devices
        // are in serial order.
        const QStringList barBeta{"Bar Beta|Porto", "A000003|Mesa|2|03-03-2026 às 18:00|2000|50|1000|1000",
                                  "Total|2000|1000|1000"};
        const QStringList alfaBraga{"Café Alfa|Braga", "A000001|Mesa|1|05-03-2026 às 10:00|1250|40|500|750",
                                    "A000002|Bilhar|2|01-03-2026 às 09:30, 20-03-2026 às 17:45|2001|40 / 50|900|1101",
                                    "A000003|Mesa|1|10-03-2026 às 11:15|600|40|240|360", "Total|3851|1640|2211"};
        const QStringList alfaGuimaraes{
            "Café Alfa|Guimarães", "A000004|Matraquilhos|1|15-03-2026 às 12:00|500|40|200|300", "Total|500|200|300"};
        // The empty selection means all clients.
        QCOMPARE(statementLines(runSettlement(f.folder.path(), kFirst, kLast, {})),
                 barBeta + alfaBraga + alfaGuimaraes);

        // One client is one name in one town.
        QCOMPARE(statementLines(runSettlement(f.folder.path(), kFirst, kLast, {false, "Café Alfa", "Guimarães"})),
                 alfaGuimaraes);
        // A name with a town it has no takings in gives no statement, not the name's statements in
        // other towns.
        QCOMPARE(statementLines(runSettlement(f.folder.path(), kFirst, kLast, {false, "Café Alfa", "Porto"})),
                 QStringList());
        // A first day after the last day covers nothing.
        QCOMPARE(statementLines(runSettlement(f.folder.path(), kLast, kFirst, {})), QStringList());
    }

    // A period without takings: no statement, the table of the printed
    // statement emptied of the one before, a grid without totals, and one
    // printed page that says so, with nothing to sign.
    void aPeriodWithoutTakings()
    {
        Fixture f;
        copyReportTemplates(f.folder.path());
        f.fillMarch();
        // The March run fills TbAcertoContas first, so the January run shows that an empty period
        // empties the table rather than leaving the previous rows.
        runSettlement(f.folder.path(), kFirst, kLast, {});
        const QDate january(2026, 1, 1);
        const std::vector<SettlementStatement> none = runSettlement(f.folder.path(), january, january.addDays(30), {});
        QVERIFY(none.empty());
        QCOMPARE(f.table("SELECT count(*) FROM TbAcertoContas"), QList<QStringList>{{"0"}});
        // With nothing to show, the table still has one row, of kind Empty.
        const ResultTable table = settlement_table::table(none, true, QString());
        QCOMPARE(table.rows.size(), 1);
        QCOMPARE(table.rows[0].kind, ResultRow::Kind::Empty);

        // Built from TbAcertoContas in language 0, so it prints the empty statement just stored as
        // one page. mid drops the report's first and last lines.
        const std::shared_ptr<ReportDocument> report = makeReport(f.folder.path(), QStringLiteral("acerto.rpt"), 0);
        QCOMPARE(report->pages(report->pageLayout()).size(), 1);
        const QStringList lines = report->lines();
        QCOMPARE(lines.mid(1, lines.size() - 2),
                 (QStringList{"Acerto de Contas",
                              "Cliente\tLocalidade\tSN\tDescrição\tDias\tLeituras\tApuro\t%\t"
                              "Receita\tParte do Cliente",
                              "Nenhuma receita neste período."}));
    }

    // The clients that takings name, each once: a day without a locality
    // and one with an empty locality are of the same client, whose
    // statement holds both; days without a name are no client to choose.
    void clientsWithTakings()
    {
        Fixture f;
        f.day("A000001", "Café Alfa", "Guimarães", kFirst, 100, 50);
        f.day("A000002", "Café Alfa", "Braga", kFirst, 200, 50);
        f.day("A000002", "Café Alfa", "Braga", kFirst.addDays(1), 300, 50);
        // Bar Beta with an empty locality, and a day with an empty name in Fafe.
        f.day("A000003", "Bar Beta", "", kFirst, 400, 50);
        f.day("A000004", "", "Fafe", kFirst, 500, 50);
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            // NULL name and NULL locality are written directly, because day binds strings. The
            // four placeholders all take the first day's ISO date.
            dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                     "Data_Actualizacao, Dia, percentagem) VALUES ('A', 'Bar Beta', NULL, 'A000005', "
                                     "?, 600, ?, 0, 50), ('A', NULL, 'Fafe', 'A000006', ?, 700, ?, 0, 50)"),
                      QVariantList(4, kFirst.toString(Qt::ISODate)));
        }
        std::vector<std::pair<QString, QString>> clients;
        for (const SettlementClient &c : brisvana::clientsWithTakings(f.folder.path()))
            clients.emplace_back(c.nome, c.localidade);
        // Three clients sorted by name, then locality. Bar Beta appears once with "" for both the
        // empty and the NULL locality, and neither nameless day makes a client.
        QCOMPARE(clients, (std::vector<std::pair<QString, QString>>{
                              {"Bar Beta", ""}, {"Café Alfa", "Braga"}, {"Café Alfa", "Guimarães"}}));
        // A000003 gives 400 at 50, so 200 and 200. A000005 gives 600, so 300 and 300. Neither is
        // registered, so description and readings are empty.
        QCOMPARE(statementLines(runSettlement(f.folder.path(), kFirst, kLast, {false, "Bar Beta", ""})),
                 (QStringList{"Bar Beta|", "A000003||1||400|50|200|200", "A000005||1||600|50|300|300",
                              "Total|1000|500|500"}));
    }

    void incomeEqualsTheRevenueSubtotal_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("first"); // days from kFirst
        QTest::addColumn<int>("last");
        // Halves of 1, 1, 3 and 5 cents at 50 percent. Their exact sum is 5, but the comment gives
        // 4, so the total depends on how and in what order the halves are rounded, and both
        // queries must agree on it.
        QTest::newRow("halves added one at a time") // 0.5, 0.5, 1.5, 2.5 give 4, not 5
            << QStringList{"Café|Braga|A000001|0|1|50|3", "Café|Braga|A000001|1|1|50|3", "Café|Braga|A000001|2|3|50|3",
                           "Café|Braga|A000001|3|5|50|3", "Café|Braga|A000002|3|7|50|3"}
            << 0 << 30;
        // The same two days recorded with the later day first. Per the comment, the order of
        // addition changes the result by one cent.
        QTest::newRow("in the order recorded, not the order of days") // 1.0 then 0.5 give 2, the other way 1
            << QStringList{"Café|Braga|A000001|1|2|50|1", "Café|Braga|A000001|0|1|50|1"} << 0 << 30;
        QTest::newRow("a device that moved, a name in two towns")
            << QStringList{"Bar|Porto|A000001|0|3|50|2", "Bar|Porto|A000001|1|5|50|2", "Café|Braga|A000001|5|7|50|9",
                           "Café|Porto|A000002|5|9|50|9", "Café|Braga|A000003|6|11|50|9"}
            << 0 << 30;
        // Period offsets 0 to 9. A day before it and a day after it carry large values, 1001 and
        // 9999, so including either would show. The two day-9 rows are read 39 and 40 days later.
        QTest::newRow("the ends of the period, readings up to 39 days later")
            << QStringList{"Café|Braga|A000001|-1|1001|50|0", "Café|Braga|A000001|0|3|50|0",
                           "Café|Braga|A000001|9|5|50|48", "Café|Braga|A000001|9|7|50|49",
                           "Café|Braga|A000001|10|9999|50|10"}
            << 0 << 9;
        QStringList many;
        quint32 seed = 12345;
        // A fixed seed makes the 300 rows the same on every run. Each row takes a day from 0 to
        // 39, sn A000000 to A000005, a valor from 1 to 2000, a percentage from the list, and a
        // reading 0 to 4 days after its day.
        const auto next = [&seed](quint32 range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        const char *const clients[] = {"Café|Braga", "Café|Porto", "Bar|Porto", "Adega|Fafe"};
        for (int i = 0; i < 300; ++i) {
            const int dayOfRow = int(next(40));
            many << QStringLiteral("%1|A00000%2|%3|%4|%5|%6")
                        .arg(QLatin1String(clients[next(4)]))
                        .arg(next(6))
                        .arg(dayOfRow)
                        .arg(next(2000) + 1)
                        .arg(QList<int>{25, 30, 33, 40, 45, 50}[next(6)])
                        .arg(dayOfRow + int(next(5)));
        }
        // Offsets 3 to 33 leave random days on both sides of the period.
        QTest::newRow("many days of many clients") << many << 3 << 33;
    }

    // The key property: a client's income is the client's subtotal of the
    // revenue between dates for the same period, to the cent, and so is each
    // device's; all clients at once or each on its own.
    void incomeEqualsTheRevenueSubtotal()
    {
        QFETCH(QStringList, days);
        QFETCH(int, first);
        QFETCH(int, last);
        Fixture f;
        addDays(f, days);
        const QDate from = kFirst.addDays(first);
        const QDate to = kFirst.addDays(last);
        const std::vector<RevenueRow> revenue = runRevenueQuery(f.folder.path(), from, to, RevenueSelection{});
        QMap<QString, qint64> subtotals;
        QMap<QString, qint64> devices;
        qint64 grandTotal = -1;
        QString client;
        // Device and Subtotal lines do not repeat their client, so the current client is taken
        // from the last Client line. Keys are "name|town", with "|sn" added for devices.
        for (const revenue_grid::Line &line : revenue_grid::lines(revenue, true)) {
            if (line.kind == revenue_grid::Line::Kind::Client)
                client = line.nome + QLatin1Char('|') + line.localidade;
            else if (line.kind == revenue_grid::Line::Kind::Subtotal)
                subtotals[client] = line.cents;
            else if (line.kind == revenue_grid::Line::Kind::Device)
                devices[client + QLatin1Char('|') + line.sn] = line.cents;
            else if (line.kind == revenue_grid::Line::Kind::GrandTotal)
                grandTotal = line.cents;
        }
        // Without any subtotal, the map comparisons below would pass on two empty maps.
        QVERIFY(!subtotals.isEmpty());

        // All clients at once, then each client on its own. Both must match the revenue subtotal,
        // so a selection cannot change a client's cents.
        const std::vector<SettlementStatement> all = runSettlement(f.folder.path(), from, to, {});
        QMap<QString, qint64> incomes;
        QMap<QString, qint64> deviceIncomes;
        for (const SettlementStatement &s : all) {
            const QString name = s.nome + QLatin1Char('|') + s.localidade;
            incomes[name] = s.income;
            for (const SettlementDevice &d : s.devices)
                deviceIncomes[name + QLatin1Char('|') + d.sn] = d.income;
            const std::vector<SettlementStatement> one =
                runSettlement(f.folder.path(), from, to, {false, s.nome, s.localidade});
            QCOMPARE(one.size(), size_t(1));
            QCOMPARE(one[0].income, subtotals.value(name));
        }
        QCOMPARE(incomes, subtotals);
        QCOMPARE(deviceIncomes, devices);
        const ResultTable table = settlement_table::table(all, true, QString());
        QCOMPARE(table.rowsWithContent().last().kind, ResultRow::Kind::Total);
        // The last row with content is the total of all clients; column 8 is Receita, the income.
        QCOMPARE(table.rowsWithContent().last().cell(8).value.toLongLong(), grandTotal);
    }

    // TbAcertoContas holds the last statement, a row a device; the revenue's
    // scratch tables, which its printouts read, stay as the revenue left them.
    void theTableOfThePrintedStatement()
    {
        Fixture f;
        f.fillMarch();
        // The revenue query fills TbAuxiliar1 and TbAuxiliar2. Their rows are kept to show that
        // the settlement leaves them unchanged.
        runRevenueQuery(f.folder.path(), kFirst, kLast, RevenueSelection{});
        const QString scratch =
            QStringLiteral("SELECT Nome, Localidade, sn, total FROM TbAuxiliar1 UNION ALL SELECT Nome, Localidade, sn, "
                           "total FROM TbAuxiliar2");
        const QList<QStringList> revenueRows = f.table(scratch);
        QVERIFY(!revenueRows.isEmpty());

        runSettlement(f.folder.path(), kFirst, kLast, {});
        // In rowid order, one row per device, as the statements list them. The percentage is
        // stored as text, so a change shows as "40 / 50".
        QCOMPARE(f.table("SELECT Nome, Localidade, sn, percentagem, receita FROM TbAcertoContas ORDER BY rowid"),
                 (QList<QStringList>{{"Bar Beta", "Porto", "A000003", "50", "1000"},
                                     {"Café Alfa", "Braga", "A000001", "40", "500"},
                                     {"Café Alfa", "Braga", "A000002", "40 / 50", "900"},
                                     {"Café Alfa", "Braga", "A000003", "40", "240"},
                                     {"Café Alfa", "Guimarães", "A000004", "40", "200"}}));
        runSettlement(f.folder.path(), kFirst, kLast, {false, "Café Alfa", "Guimarães"});
        // The one-client run replaces the table's rows. The twelve columns run from client to
        // client part, then the period's first and last days in ISO form.
        QCOMPARE(f.table("SELECT * FROM TbAcertoContas"),
                 (QList<QStringList>{{"Café Alfa", "Guimarães", "A000004", "Matraquilhos", "1", "15-03-2026 às 12:00",
                                      "500", "40", "200", "300", "2026-03-01", "2026-03-31"}}));
        QCOMPARE(f.table(scratch), revenueRows);
    }

    // --- the printed statement ---------------------------------------------------

    void eachClientOnItsOwnPages_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("signatures");
        QTest::addColumn<QString>("continued");
        QTest::newRow("Portuguese") << 0 << "O Cliente\tO Operador"
                                    << " (continuação)";
        QTest::newRow("English") << 1 << "The Client\tThe Operator"
                                 << " (continued)";
    }

    // Every client starts a page, and a client with many devices goes on
    // over a second one; each client's statement ends with its totals and
    // then, once, the two lines to sign on, each over its label in its half
    // of the page. The PDF file holds every page.
    void eachClientOnItsOwnPages()
    {
        QFETCH(int, idioma);
        QFETCH(QString, signatures);
        QFETCH(QString, continued);
        Fixture f;
        copyReportTemplates(f.folder.path());
        f.fillMarch();
        // 45 devices B000001 to B000045 at Zé Bar, 100 at 40 each. That makes 45 lines, more than
        // one page holds, and totals of 4500, 1800 and 2700 cents.
        for (int i = 1; i <= 45; ++i)
            f.day(QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')), "Zé Bar", "Fafe", QDate(2026, 3, 9), 100, 40);
        runSettlement(f.folder.path(), kFirst, kLast, {});
        const std::shared_ptr<ReportDocument> report =
            makeReport(f.folder.path(), QStringLiteral("acerto.rpt"), idioma);
        const QList<ReportPage> pages = report->pages(report->pageLayout());

        // The client of each page, and the lines of each client's statement.
        QStringList clientOfPage;
        QMap<QString, QStringList> statement;
        // Each page starts with these four lines and ends with its page number; the lines between
        // them are the body.
        const int top = 4; // page header, title, subtitle, headings
        for (int p = 0; p < pages.size(); ++p) {
            const ReportPage &page = pages[p];
            // The last line of each page numbers it against the report's page count, in the chosen
            // language.
            QCOMPARE(page.lines.last(),
                     (idioma == 1 ? QStringLiteral("Page %1 of %2") : QStringLiteral("Página %1 de %2"))
                         .arg(p + 1)
                         .arg(pages.size()));
            const QStringList body = page.lines.mid(top, page.lines.size() - top - 1);
            QVERIFY(!body.isEmpty());
            QString heading = body.first();
            // Removing the continuation mark makes a client's second page give the same heading,
            // so both pages gather under one key.
            heading.replace(continued, QString());
            clientOfPage << heading;
            statement[heading] << body.mid(1);
        }
        QCOMPARE(clientOfPage, (QStringList{"Bar Beta\tPorto", "Café Alfa\tBraga", "Café Alfa\tGuimarães",
                                            "Zé Bar\tFafe", "Zé Bar\tFafe"}));
        // Bar Beta's body after its heading: one device line, then the total, then the signature
        // labels.
        QCOMPARE(statement["Bar Beta\tPorto"].mid(1), (QStringList{"Total\t20,00 €\t\t10,00 €\t10,00 €", signatures}));
        QCOMPARE(statement["Café Alfa\tBraga"].mid(3), (QStringList{"Total\t38,51 €\t\t16,40 €\t22,11 €", signatures}));
        // 2001 cents prints as 20,01 €; income 900 prints as 9,00 € and the client part 1101 as
        // 11,01 €. The cells before the serial number are empty.
        QCOMPARE(statement["Café Alfa\tBraga"][1],
                 "\t\tA000002\tBilhar\t2\t01-03-2026 às 09:30, 20-03-2026 às 17:45\t20,01 €\t40 / 50\t9,00 €\t11,01 €");
        QCOMPARE(statement["Café Alfa\tGuimarães"].last(), signatures);
        // 45 device lines, the total and the signatures, across both of Zé Bar's pages.
        QCOMPARE(statement["Zé Bar\tFafe"].size(), 45 + 2);
        QCOMPARE(statement["Zé Bar\tFafe"].mid(45), (QStringList{"Total\t45,00 €\t\t18,00 €\t27,00 €", signatures}));
        // The statement of one client is not the others' business: no grand total.
        QCOMPARE(report->lines().filter(signatures).size(), 4);
        // Lines with euros: five fillMarch device lines, 45 Zé Bar lines and four client totals
        // make 54. A grand total would make 55.
        QCOMPARE(report->lines().filter(QStringLiteral("€")).size(), 5 + 45 + 4);

        // On every page that ends a statement, a line in each half with
        // room to sign above it and its label under it.
        const double width = report->pageLayout().paintRect(QPageLayout::Point).width();
        const QStringList labels = signatures.split(QLatin1Char('\t'));
        // Pages 1, 2, 3 and 5 end a statement. Page 4 is Zé Bar's first page and has nothing to
        // sign.
        for (int p : {0, 1, 2, 4}) {
            for (int side = 0; side < 2; ++side) {
                const auto label = std::find_if(pages[p].texts.cbegin(), pages[p].texts.cend(),
                                                [&](const ReportPage::Text &t) { return t.text == labels[side]; });
                QVERIFY(label != pages[p].texts.cend());
                const double centre = label->rect.center().x();
                QVERIFY(side == 0 ? centre < width / 2 : centre > width / 2);
                // A horizontal rule crossing the label's centre, shorter than half the page, and
                // at most 10 points above the label's top, so it sits over the label.
                const auto line = std::find_if(pages[p].rules.cbegin(), pages[p].rules.cend(), [&](const auto &r) {
                    return r.line.dy() == 0 && r.line.x1() < centre && r.line.x2() > centre
                           && r.line.length() < width / 2 && r.line.y1() <= label->rect.top()
                           && r.line.y1() > label->rect.top() - 10;
                });
                QVERIFY2(line != pages[p].rules.cend(), qPrintable(QStringLiteral("page %1").arg(p + 1)));
                // Nothing is written in the room to sign.
                for (const ReportPage::Text &t : pages[p].texts)
                    QVERIFY(t.rect.bottom() <= line->line.y1() - 30 || t.rect.top() >= line->line.y1());
            }
        }

        const QString pdf = f.folder.file(QStringLiteral("acerto.pdf"));
        writePdf(*report, pdf);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The PDF's page tree must count as many pages as the report laid out.
        QVERIFY(bytes.contains(QStringLiteral("/Count %1\n").arg(pages.size()).toLatin1()));
    }

    // Where the cash was counted at a client's updates of the period, a line
    // under its totals tells it beside its takings, on screen and on paper,
    // where it sums nothing; a client without counts reads as before.
    void countedCashBesideTheTakings_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("label");
        QTest::newRow("Portuguese") << 0 << "Dinheiro contado";
        QTest::newRow("English") << 1 << "Counted cash";
    }

    void countedCashBesideTheTakings()
    {
        QFETCH(int, idioma);
        QFETCH(QString, label);
        Fixture f;
        copyReportTemplates(f.folder.path());
        f.fillMarch();
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            // A count of 480 cents for Café Alfa in Guimarães, recorded on kLast at 09:00. It is
            // not money of any day, so the totals must stay 500, 200 and 300.
            cash_counts::record(dados, {CashCount{1, "Café Alfa", "Guimarães", Money(480), {}}}, "ana",
                                QDateTime(kLast, QTime(9, 0)));
        }
        f.context.setLanguage(idioma);
        Form_acerto w(f.context, nullptr);
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(kFirst);
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(kLast);
        w.runStatement();
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join(QLatin1Char('\n'))));
        const QStringList grid = gridTexts(w.grid());
        // The client row of Guimarães. The next row is its device, then its total, then the
        // counted cash, which shows only the amount under Apuro.
        const qsizetype guimaraes = grid.indexOf("Café Alfa|Guimarães||||||||");
        QVERIFY2(guimaraes > 0, qPrintable(grid.join(QLatin1Char('\n'))));
        QCOMPARE(grid.mid(guimaraes + 2, 2),
                 (QStringList{"|||||Total|5,00 €||2,00 €|3,00 €", "|||||" + label + "|4,80 €|||"}));
        QCOMPARE(grid.filter(label).size(), 1);

        const std::shared_ptr<ReportDocument> report =
            makeReport(f.folder.path(), QStringLiteral("acerto.rpt"), idioma);
        const QStringList lines = report->lines();
        // On paper the counted cash is one line with the label and the amount, in the chosen
        // language.
        QCOMPARE(lines.filter(label).size(), 1);
        QCOMPARE(lines.filter(label), QStringList{"\t\t\t\t\t" + label + ": 4,80 €"});
        QVERIFY(lines.contains("Total\t5,00 €\t\t2,00 €\t3,00 €"));

        // A period without the update's readings at the client: no line.
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(QDate(2026, 3, 14));
        // Guimarães' only reading is on 15 March, after the new last day, so the counted cash line
        // goes.
        w.runStatement();
        QVERIFY(gridTexts(w.grid()).filter(label).isEmpty());
    }

    // --- the window ------------------------------------------------------------

    // "Acerto de Contas" comes after the query menu's items and opens one
    // window, which shows this month's statement of every client.
    void openedFromTheQueryMenu()
    {
        Fixture f;
        // One day dated today, so the window's default period of this month holds it.
        f.day("A000001", "Café Alfa", "Braga", QDate::currentDate(), 1250, 40);
        Form_inicio main(f.context, f.port);
        main.show();
        QStringList items;
        for (const QAction *a : main.findChild<QMenu *>(QStringLiteral("mnu_opcoes_consulta"))->actions())
            items << a->objectName();
        // The original items in their order, then the statement; later
        // additions follow it.
        QCOMPARE(items.mid(0, 6), (QStringList{"mun_cliente", "mnu_datas", "mnu_actualizacao", "mnu_a_actualizar",
                                               "mnu_relatorios", "mnu_acerto"}));
        QAction *item = main.findChild<QAction *>(QStringLiteral("mnu_acerto"));
        QCOMPARE(withoutMnemonic(item->text()), QStringLiteral("Acerto de Contas"));
        item->trigger();
        auto *w = main.findChild<Form_acerto *>(QStringLiteral("Form_acerto"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Acerto de Contas"));
        const QDate today = QDate::currentDate();
        QCOMPARE(w->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->date(),
                 QDate(today.year(), today.month(), 1));
        QCOMPARE(w->findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->date(), today);
        // Header, client, device and client total. The device is unregistered, so its description
        // is empty, and no reading was stored.
        QCOMPARE(gridTexts(w->grid()).mid(0, 4),
                 (QStringList{"Cliente|Localidade|SN|Descrição|Dias|Leituras|Apuro|%|Receita|Parte do Cliente",
                              "Café Alfa|Braga||||||||", "||A000001||1||12,50 €|40|5,00 €|7,50 €",
                              "|||||Total|12,50 €||5,00 €|7,50 €"}));
        // After the clients: a blank row, the total of all clients and a trailing blank row.
        QCOMPARE(gridTexts(w->grid()).mid(4),
                 (QStringList{"|||||||||", "|||||Total de Todos os Clientes|12,50 €||5,00 €|7,50 €", "|||||||||"}));
        // Result rows lack the header row, so result row 2 is grid row 3, whose income cell is
        // bold.
        QCOMPARE(w->result().rows[2].kind, ResultRow::Kind::Subtotal);
        QVERIFY(w->grid().cellBold(3, 8));

        // Every input has its caption as buddy; the grid is named.
        for (const char *label : {"Label_inicio", "Label_fim", "Label_nome", "Label2"})
            QVERIFY2(w->findChild<QLabel *>(QLatin1String(label))->buddy(), label);
        QVERIFY(!w->grid().accessibleName().isEmpty());
        QStringList tabOrder;
        // Date edits and other composite controls take focus in inner widgets. Each focus widget
        // is mapped to its ancestor that is a direct child of the window, and repeats in a row are
        // dropped.
        for (QWidget *c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain()) {
            QWidget *control = c;
            while (control->parentWidget() != w)
                control = control->parentWidget();
            if ((c->focusPolicy() & Qt::TabFocus) && (tabOrder.isEmpty() || tabOrder.last() != control->objectName()))
                tabOrder << control->objectName();
        }
        QCOMPARE(tabOrder, (QStringList{"DTPicker_inicio", "DTPicker_fim", "Check_todos", "Combo_nome",
                                        "Combo_localidade", "MSFlexGrid1", "Command_previsualizar", "Command_imprimir",
                                        "Command_exportar", "Command_anterior", "Command_ver"}));

        // The open window comes to the front as it is.
        f.day("B000002", "Bar Beta", "Porto", QDate::currentDate(), 1000, 50);
        // The window already exists. Triggering again does not rerun the statement: it still has
        // its 7 rows until Command_ver, after which Bar Beta sorts first.
        item->trigger();
        QCOMPARE(main.findChildren<Form_acerto *>().size(), 1);
        QCOMPARE(w->grid().rows(), 7);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Command_ver")), Qt::LeftButton);
        QCOMPARE(w->grid().textMatrix(1, 0), QStringLiteral("Bar Beta"));
        QVERIFY(f.messages.messages.isEmpty());

        main.hide();
        // Command_anterior hides this window and shows the hidden main window again.
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Command_anterior")), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(main.isVisible());
    }

    // The clients to choose from are those of the register and those with
    // takings, also one that no device serves any more; choosing one lists
    // its towns. The statement is then of that name in that town only,
    // without a total of all clients.
    void oneClient()
    {
        Fixture f;
        f.fillMarch();
        Form_acerto w(f.context, nullptr);
        w.show();
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(kFirst);
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(kLast);
        auto *names = w.findChild<QComboBox *>(QStringLiteral("Combo_nome"));
        auto *towns = w.findChild<QComboBox *>(QStringLiteral("Combo_localidade"));
        QVERIFY(!names->isEnabled());
        QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("Check_todos")), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(names->isEnabled() && towns->isEnabled());
        // Bar Beta is named only in takings and Café Alfa only in the register, so two names.
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->itemText(0), QStringLiteral("Bar Beta")); // only on takings
        names->setCurrentIndex(0);
        QCOMPARE(towns->count(), 1);
        QCOMPARE(towns->currentText(), QStringLiteral("Porto"));
        w.runStatement();
        QCOMPARE(
            gridTexts(w.grid()).mid(1, 2),
            (QStringList{"Bar Beta|Porto||||||||", "||A000003|Mesa|2|03-03-2026 às 18:00|20,00 €|50|10,00 €|10,00 €"}));

        names->setCurrentIndex(1);
        QCOMPARE(towns->count(), 2);
        QCOMPARE(towns->itemText(0), QStringLiteral("Braga"));
        // Café Alfa has towns Braga and Guimarães. Braga is preselected, matching A000005, its
        // last registered device.
        QCOMPARE(towns->currentText(), QStringLiteral("Braga")); // the town of its last device
        towns->setCurrentIndex(1);
        w.runStatement();
        QCOMPARE(gridTexts(w.grid()).mid(1),
                 (QStringList{"Café Alfa|Guimarães||||||||",
                              "||A000004|Matraquilhos|1|15-03-2026 às 12:00|5,00 €|40|2,00 €|3,00 €",
                              "|||||Total|5,00 €||2,00 €|3,00 €", "|||||||||"}));
        // The title holds both days in the default C locale's short form, then the client and its
        // town in brackets.
        QCOMPARE(w.result().title, QStringLiteral("Acerto de Contas: %1 - %2, Café Alfa (Guimarães)")
                                       .arg(QLocale().toString(kFirst, QLocale::ShortFormat),
                                            QLocale().toString(kLast, QLocale::ShortFormat)));
        QVERIFY(f.messages.messages.isEmpty());
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("first day after the last") << "dates"
                                                  << "A data inicial deverá ser anterior à data final!";
        QTest::newRow("no client chosen") << "client"
                                          << "Escolha um cliente e a sua localidade, ou marque \"Todos\".";
        QTest::newRow("Dados.mdb missing") << "database"
                                           << "Dados.mdb";
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        Fixture f;
        // The first run stores one row for A000001. The Bar Beta day added afterwards would change
        // both the grid and the table if a refused run went ahead.
        f.day("A000001", "Café Alfa", "Braga", QDate::currentDate(), 1250, 40);
        f.device("A000001", "Café Alfa", "Braga", "Mesa");
        Form_acerto w(f.context, nullptr);
        w.show();
        w.runStatement();
        const QStringList shown = gridTexts(w.grid());
        const QList<QStringList> stored = f.table("SELECT * FROM TbAcertoContas");
        QCOMPARE(stored.size(), 1);

        f.day("B000002", "Bar Beta", "Porto", QDate::currentDate(), 1000, 50);
        const QString dados = f.folder.storeFile(DatabaseFile::Dados);
        if (fault == QLatin1String("dates")) {
            w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(QDate::currentDate().addDays(1));
        } else if (fault == QLatin1String("client")) {
            QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("Check_todos")), Qt::LeftButton, {},
                              QPoint(5, 5));
        } else {
            // Dados is renamed away for this row and renamed back before the table is read,
            // because f.table opens Dados.
            QVERIFY(QFile::rename(dados, dados + QStringLiteral(".away")));
        }
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command_ver")), Qt::LeftButton);
        QCOMPARE(f.messages.messages.size(), 1);
        // Without servidor.conf a server folder misses all three, told by the first one opened.
        const QString told =
            fault == QLatin1String("database") && testsOnServer() ? QStringLiteral("não existe") : message;
        QVERIFY2(f.messages.messages[0].text.contains(told), qPrintable(f.messages.messages[0].text));
        QCOMPARE(gridTexts(w.grid()), shown);
        if (fault == QLatin1String("database"))
            QVERIFY(QFile::rename(dados + QStringLiteral(".away"), dados));
        QCOMPARE(f.table("SELECT * FROM TbAcertoContas"), stored);
    }

    void exports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "acerto.csv";
        QTest::newRow("PDF of the printed statement") << "acerto.pdf";
    }

    // "Exportar…" writes the statement shown: amounts and days as numbers,
    // a percentage that changed as its text, or a PDF as it prints.
    void exports()
    {
        QFETCH(QString, file);
        Fixture f;
        copyReportTemplates(f.folder.path());
        f.fillMarch();
        QTemporaryDir out;
        // The recorder answers the file dialog with this path, and counts the requests.
        FileChooserRecorder chooser(out.filePath(file));
        f.context.files = &chooser;
        Form_acerto w(f.context, nullptr);
        w.show();
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(kFirst);
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(kLast);
        w.runStatement();
        auto *action = w.findChild<QAction *>(QStringLiteral("mnu_exportar"));
        QVERIFY(action && w.grid().actions().contains(action));
        // The window's own button and the grid's menu item do the same.
        if (file.endsWith(QLatin1String(".pdf")))
            action->trigger();
        else
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command_exportar")), Qt::LeftButton);
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
        QCOMPARE(chooser.requests.size(), 1);
        if (file.endsWith(QLatin1String(".pdf"))) {
            QVERIFY(pdfTitled(chooser.path, QStringLiteral("Acerto de Contas")));
            return;
        }
        const QList<QStringList> lines = csvLines(chooser.path);
        // One CSV line per row with content, plus one header line.
        QCOMPARE(lines.size(), w.result().rowsWithContent().size() + 1);
        QCOMPARE(
            lines.mid(5, 5),
            (QList<QStringList>{{"Café Alfa", "Braga", "", "", "", "", "", "", "", ""},
                                {"", "", "A000001", "Mesa", "1", "05-03-2026 às 10:00", "12,50", "40", "5,00", "7,50"},
                                {"", "", "A000002", "Bilhar", "2", "01-03-2026 às 09:30, 20-03-2026 às 17:45", "20,01",
                                 "40 / 50", "9,00", "11,01"},
                                {"", "", "A000003", "Mesa", "1", "10-03-2026 às 11:15", "6,00", "40", "2,40", "3,60"},
                                {"", "", "", "", "", "Total", "38,51", "", "16,40", "22,11"}}));
    }

    void printing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("printer");
        QTest::newRow("print") << "Command_imprimir" << true;
        QTest::newRow("preview") << "Command_previsualizar" << true;
        QTest::newRow("print without a printer") << "Command_imprimir" << false;
    }

    // The statement the window shows goes to the printer or to a preview; a
    // window that has shown none prints nothing.
    void printing()
    {
        QFETCH(QString, button);
        QFETCH(bool, printer);
        Fixture f;
        copyReportTemplates(f.folder.path());
        f.printing.printerInstalled = printer;
        f.day("A000001", "Café Alfa", "Braga", QDate::currentDate(), 1250, 40);
        Form_acerto w(f.context, nullptr);
        w.show();
        auto *press = w.findChild<QPushButton *>(button);
        // Print and preview stay disabled until a statement has been run.
        QVERIFY(!press->isEnabled());
        w.runStatement();
        QTest::mouseClick(press, Qt::LeftButton);
        if (!printer) {
            // Without a printer, the failure text is said and no job is queued.
            QCOMPARE(f.messages.texts(), QStringList{printerFailureText()});
            QVERIFY(f.printing.jobs.isEmpty());
            return;
        }
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
        QCOMPARE(f.printing.jobs.size(), 1);
        // Printing and previewing queue one job each, told apart only by the preview flag.
        QCOMPARE(f.printing.jobs[0].preview, button == QLatin1String("Command_previsualizar"));
        const QStringList lines = static_cast<const ReportDocument &>(*f.printing.jobs[0].document).lines();
        QVERIFY2(lines.contains(QStringLiteral("Total\t12,50 €\t\t5,00 €\t7,50 €")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("O Cliente\tO Operador")));
    }

    // "Emitir" issues the statement shown of one client and lists it among
    // the client's issued statements; the same period again is refused,
    // naming the statement; printed again after the takings changed, the
    // statement is as issued.
    void issuedFromTheWindow()
    {
        Fixture f;
        copyReportTemplates(f.folder.path());
        f.printing.printerInstalled = true;
        f.fillMarch();
        Form_acerto w(f.context, nullptr);
        w.show();
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(kFirst);
        w.findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(kLast);
        QTest::mouseClick(w.findChild<QCheckBox *>(QStringLiteral("Check_todos")), Qt::LeftButton, {}, QPoint(5, 5));
        w.findChild<QComboBox *>(QStringLiteral("Combo_nome"))->setCurrentIndex(0); // Bar Beta, Porto
        auto *issue = w.findChild<QPushButton *>(QStringLiteral("Command_emitir"));
        // Issuing stays disabled until the chosen client's statement has been run.
        QVERIFY(!issue->isEnabled());
        w.runStatement();
        QTest::mouseClick(issue, Qt::LeftButton);
        // The first statement issued in a new folder is number 1, and the issued window opens with
        // two entries in its list.
        QCOMPARE(f.messages.texts(), QStringList{"Emitido o acerto n.º 1."});
        auto *issued = w.findChild<IssuedStatementsWindow *>();
        QVERIFY(issued && issued->isVisible());
        QCOMPARE(issued->list().texts().size(), 2);

        QTest::mouseClick(issue, Qt::LeftButton);
        QCOMPARE(f.messages.messages.size(), 2);
        // Issuing the same period again is refused, with a message naming statement 1 and both
        // days.
        const QString refusal = f.messages.messages[1].text;
        QVERIFY2(refusal.contains(QStringLiteral("n.º 1"))
                     && refusal.contains(QLocale().toString(kFirst, QLocale::ShortFormat))
                     && refusal.contains(QLocale().toString(kLast, QLocale::ShortFormat)),
                 qPrintable(refusal));

        // A new 5000-cent Bar Beta day in March. Recomputed, the total would be 70,00 €; the
        // preview from the issued window still shows 20,00 €, as issued.
        f.day("A000003", "Bar Beta", "Porto", QDate(2026, 3, 4), 5000, 50);
        QTest::mouseClick(issued->findChild<QPushButton *>(QStringLiteral("Command_previsualizar")), Qt::LeftButton);
        QCOMPARE(f.printing.jobs.size(), 1);
        const QStringList lines = static_cast<const ReportDocument &>(*f.printing.jobs[0].document).lines();
        QVERIFY2(lines.contains(QStringLiteral("Total\t20,00 €\t\t10,00 €\t10,00 €")), qPrintable(lines.join('\n')));
    }
};

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
