// brisvana-report: for the same choices it gives the rows that the windows'
// own computations give, writes only the scratch tables those windows fill,
// and tells bad options on one line.

#include "context/app_context.h"
#include "queries/alerts/alert_list.h"
#include "queries/alerts/alert_table.h"
#include "queries/client/client_grid.h"
#include "queries/client/client_query.h"
#include "queries/plan/plan_table.h"
#include "queries/plan/visit_plan.h"
#include "queries/priority/priority_table.h"
#include "queries/priority/priority_visits.h"
#include "queries/query_cards.h"
#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/settlement_table.h"
#include "queries/settlement/statement_issue.h"
#include "queries/update/route_table.h"
#include "queries/update/update_query.h"
#include "reports/csv_export.h"
#include "reports/update_report_history.h"
#include "reports/update_report_table.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/recording.h"
#include "support/file_faults.h"
#include "support/message_recorder.h"
#include "support/recorded_route.h"
#include "support/report_templates.h"
#include "support/working_folder.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The chart file in OUT that the argument "CHART" of ARGUMENTS stands for,
// put in its place.
QString chartFileIn(const QTemporaryDir &out, QStringList &arguments)
{
    // Only an argument that is exactly "CHART" is replaced, so an argument that merely contains
    // the word stays as it is. The path is returned even when nothing was replaced, so a row
    // without a chart still gets a path, and a test can check that no file appeared there.
    const QString file = out.filePath(QStringLiteral("chart.png"));
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^CHART$")), file);
    return file;
}

// Shared by every test in this file. It is set once in initTestCase, which QtTest runs before any
// other slot, and it is read by run(), storedData(), scratchRows() and the expected-table lambdas.
QString folderPath;
// Kept from the first recordRouteUpdate call. The "update report" row compares the tool with these
// rows as the recording produced them, not with anything read back from the store later.
std::vector<UpdateReportRow> firstUpdateRows; // as the recording handed them to the report window

// Runs the program on the fixture's folder; gives its exit code, standard
// output and standard error.
struct Run {
    // Stays -1 when the process does not finish in time. A timed-out run therefore fails every
    // check for exit code 0, 1 or 2.
    int code = -1;
    QByteArray out;
    QString err;
};

// Every call is prefixed with "--folder" and the fixture folder, so no test row names the folder
// itself. A run waits at most 120 seconds.
Run run(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program needs no display of its own
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRISVANA_REPORT_TOOL), QStringList{QStringLiteral("--folder"), folderPath} + arguments);
    Run r;
    // On timeout the returned Run keeps code -1 and empty output, and nothing is read from the
    // process.
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    // Standard error is decoded as UTF-8 so that messages naming accented choices such as
    // "Ninguém" can be matched as QString text.
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every table of the three files but the scratch tables, each as a hash of
// its rows.
QStringList storedData()
{
    // These are the tables the tool is allowed to write. They are skipped with a case-insensitive
    // match. Every other table of every database file must hash the same before and after the
    // runs.
    static const QStringList scratch{QStringLiteral("TbAuxiliar1"),         QStringLiteral("TbAuxiliar2"),
                                     QStringLiteral("TbAuxiliar"),          QStringLiteral("TbAparelhos"),
                                     QStringLiteral("TbActualização"),      QStringLiteral("TbAcertoContas"),
                                     QStringLiteral("TbAuxiliar1Anterior"), QStringLiteral("TbAuxiliar2Anterior")};
    QStringList tables;
    // Each non-scratch table of each database file gives one entry, "name hash". Two snapshots
    // compare equal only if they list the same tables in the same order, with the same contents.
    for (DatabaseFile file : allDatabaseFiles()) {
        Database db(file, folderPath);
        for (const QString &table : db.tables()) {
            if (scratch.contains(table, Qt::CaseInsensitive))
                continue;
            QCryptographicHash hash(QCryptographicHash::Sha256);
            // Ordering by rowid makes the hash depend on row order as well as content. A reordered
            // table counts as changed.
            QSqlQuery q = db.run(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (q.next()) {
                // Each value is hashed as text followed by '|'. Without the separator, the rows
                // ("ab", "c") and ("a", "bc") would feed identical bytes and hash the same.
                for (int c = 0; c < q.record().count(); ++c)
                    hash.addData(q.value(c).toString().toUtf8() + '|');
            }
            // The first 12 hex digits (48 bits) of the SHA-256 are kept. That keeps a failing
            // comparison readable.
            tables << table + QLatin1Char(' ') + QString::fromLatin1(hash.result().toHex().left(12));
        }
    }
    return tables;
}

// The rows the client query left in its scratch table.
QList<QStringList> scratchRows()
{
    // Reads TbAuxiliar of the Dados file. Tests take a snapshot before and after a run to prove a
    // failed choice left the scratch rows as they were.
    Database dados(DatabaseFile::Dados, folderPath);
    QSqlQuery q = dados.run(QStringLiteral("SELECT * FROM TbAuxiliar ORDER BY rowid"));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c).toString();
        rows << row;
    }
    return rows;
}

// The reporting period used by most rows is March 2026, from the 1st to the 31st inclusive.
const QDate kFirst(2026, 3, 1);
const QDate kLast(2026, 3, 31);

using Expected = std::function<ResultTable()>;

// The commands a help text lists, each with its argument: the lines under
// "Commands:" that start a command, up to the first empty line.
QStringList helpCommands(const QString &help)
{
    QStringList commands;
    // Only the text after the first "Commands:" line is scanned, one line at a time.
    const QStringList lines = help.section(QStringLiteral("Commands:\n"), 1).split(QLatin1Char('\n'));
    // Two spaces of indent, a name, optionally one more word for the argument, then two spaces.
    // For example, "  update N  Prints…" yields "update N". A continuation line indented further
    // fails, because its third character is a space.
    static const QRegularExpression command(QStringLiteral("^  (\\S+(?: \\S+)?)  "));
    for (const QString &line : lines) {
        // The first empty line ends the command list. Later sections of the help are never read.
        if (line.isEmpty())
            break;
        const QRegularExpressionMatch match = command.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    return commands;
}

// The commands the manual page lists, each with its argument: the tags of
// its COMMANDS section (".B name" or ".BI name \" ARGUMENT\"").
QStringList manualCommands()
{
    // The manual page's path comes from the build, through BRISVANA_REPORT_MANUAL.
    QFile page(QStringLiteral(BRISVANA_REPORT_MANUAL));
    // A missing page yields the one entry "no manual page". The comparison with cardCommands then
    // fails and shows why.
    if (!page.open(QIODevice::ReadOnly))
        return {QStringLiteral("no manual page")};
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    // Matches ".B name" or `.BI name " ARG"`. For `.BI update " N"` the captures are "update" and
    // "N", joined as "update N". For ".B revenue" the empty second capture leaves "revenue " after
    // the join, which trimmed() turns into "revenue".
    static const QRegularExpression tag(QStringLiteral("^\\.BI? (\\S+)(?: \" (\\S+)\")?$"));
    QStringList commands;
    bool inCommands = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every ".SH" line resets the flag. It is true only for exactly ".SH COMMANDS", so tags in
        // later sections are not collected.
        if (lines[i].startsWith(QLatin1String(".SH")))
            inCommands = lines[i] == QLatin1String(".SH COMMANDS");
        else if (inCommands && lines[i] == QLatin1String(".TP") && i + 1 < lines.size()) {
            const QRegularExpressionMatch match = tag.match(lines[i + 1]);
            // A tag line that does not fit the pattern is kept verbatim, so the mismatch shows up
            // in the comparison output.
            commands << (match.hasMatch()
                             ? QStringList{match.captured(1), match.captured(2)}.join(QLatin1Char(' ')).trimmed()
                             : lines[i + 1]);
        }
    }
    return commands;
}

// The commands of the query cards, each with its argument, in the order
// --help lists them.
QStringList cardCommands()
{
    QStringList commands;
    // Walks the query commands in their own order. A null argument means the command takes none,
    // so only its name is listed.
    for (const QueryCommand *command : queryCommands()) {
        QString text = QString::fromUtf8(command->name);
        if (command->argument)
            text += QLatin1Char(' ') + QString::fromUtf8(command->argument);
        commands << text;
    }
    return commands;
}

} // namespace

// Registers the std::function type so QTest can carry it as a data column.
Q_DECLARE_METATYPE(Expected)

class TestReportTool : public QObject {
    Q_OBJECT

    WorkingFolder m_folder;

private slots:
    // Two updates of three devices through the recording, as transfers
    // store them; the templates beside the files.
    void initTestCase()
    {
        // The working folder lives as long as the test object, so every slot sees the same
        // fixture.
        folderPath = m_folder.path();
        // Templates go in first, then the route of devices, then two updates. Update 1's rows are
        // kept for the "update report" row, and update 2 differs from update 1 so that alerts have
        // something to report.
        copyReportTemplates(folderPath);
        registerRoute(folderPath);
        firstUpdateRows = recordRouteUpdate(folderPath, 1);
        recordRouteUpdate(folderPath, 2);
        // Statement 1, issued to Bar Beta.
        statement_issue::issue(folderPath, kFirst, kLast, QStringLiteral("Bar Beta"), QStringLiteral("Porto"),
                               QStringLiteral("ana"), QDateTime(kLast, QTime(18, 0)));
    }

    // Each row pairs the tool's arguments with a function that builds the same table in-process.
    // The function runs inside the test, after the language is set, so its headings match the
    // tool's language.
    void sameRowsAsTheWindows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Expected>("expected");
        // Dates are written in ISO form, as the tool's --from and --to expect.
        const QStringList period{"--from", kFirst.toString(Qt::ISODate), "--to", kLast.toString(Qt::ISODate)};
        // The name of the first route device's client. The client, revenue and settlement rows
        // select by it.
        const QString central = QString::fromUtf8(kRouteDevices[0].nome);
        // The table's "all" flag is set exactly when every client is selected, as the revenue
        // window passes it.
        const auto revenue = [](RevenueSelection::Kind kind, const QString &text) -> Expected {
            return [kind, text] {
                const bool all = kind == RevenueSelection::Kind::AllClients;
                return revenue_grid::table(runRevenueQuery(folderPath, kFirst, kLast, RevenueSelection{kind, text}),
                                           all, QString());
            };
        };
        QTest::newRow("revenue, all clients")
            << QStringList{"revenue", "--all"} + period << revenue(RevenueSelection::Kind::AllClients, {});
        // The last day the store holds ends a period like any other.
        QTest::newRow("revenue up to the store's last day")
            << QStringList{"revenue", "--all", "--from", kFirst.toString(Qt::ISODate), "--to", "9999-12-31"}
            << revenue(RevenueSelection::Kind::AllClients, {});
        // One client, selected by the same name the in-process query gets.
        QTest::newRow("revenue, one client") << QStringList{"revenue", "--client", central} + period
                                             << revenue(RevenueSelection::Kind::ClientName, central);
        QTest::newRow("revenue, one town") << QStringList{"revenue", "--locality", "Porto"} + period
                                           << revenue(RevenueSelection::Kind::Locality, QStringLiteral("Porto"));

        // The expected request always names this client in Braga, even for the row that passes
        // only --sn. The tool must resolve the serial number to that client and town and give the
        // same table.
        const auto client = [central](const QString &sn, bool all, bool poolTimers, bool machines) -> Expected {
            return [=] {
                client_query::Request r;
                r.client = central;
                r.locality = QStringLiteral("Braga");
                r.sn = sn;
                r.allDevices = all;
                r.poolTimers = poolTimers;
                r.machines = machines;
                r.first = kFirst;
                r.last = kLast;
                return client_grid::table(client_query::run(folderPath, r), all, QString());
            };
        };
        QTest::newRow("client, one device")
            << QStringList{"client", "--client", central, "--locality", "Braga", "--sn", "A051203"} + period
            << client(QStringLiteral("A051203"), false, true, true);
        QTest::newRow("client, one device by its serial number alone")
            << QStringList{"client", "--sn", "A051203"} + period
            << client(QStringLiteral("A051203"), false, true, true);
        QTest::newRow("client, all devices")
            << QStringList{"client", "--client", central, "--locality", "Braga", "--all"} + period
            << client({}, true, true, true);
        // "--type B" is expected to turn pool timers off and keep machines on.
        QTest::newRow("client, machines only")
            << QStringList{"client", "--client", central, "--locality", "Braga", "--all", "--type", "B"} + period
            << client({}, true, false, true);

        // The settlement's allClients flag also decides the table's "all" argument.
        const auto settlement = [](const SettlementSelection &selection) -> Expected {
            return [selection] {
                return settlement_table::table(runSettlement(folderPath, kFirst, kLast, selection),
                                               selection.allClients, QString());
            };
        };
        QTest::newRow("settlement, all clients")
            << QStringList{"settlement", "--all"} + period << settlement(SettlementSelection{true, {}, {}});
        QTest::newRow("settlement up to the store's last day")
            << QStringList{"settlement", "--all", "--from", kFirst.toString(Qt::ISODate), "--to", "9999-12-31"}
            << settlement(SettlementSelection{true, {}, {}});
        QTest::newRow("settlement, one client")
            << QStringList{"settlement", "--client", central, "--locality", "Braga"} + period
            << settlement(SettlementSelection{false, central, QStringLiteral("Braga")});
        // "--second-page" is compared with statement_issue::checkTables rather than the settlement
        // table.
        QTest::newRow("settlement, second pages")
            << QStringList{"settlement", "--all", "--second-page"} + period << Expected([] {
                   return statement_issue::checkTables(folderPath, kFirst, kLast, SettlementSelection{true, {}, {}});
               });
        // Statement 1 is the one issued in initTestCase. The row gives no period, since an issued
        // statement carries its own.
        QTest::newRow("settlement, an issued statement") << QStringList{"settlement", "--issued", "1"} << Expected([] {
            Database dados(DatabaseFile::Dados, folderPath);
            return statement_issue::issuedTable(statement_issue::load(dados, 1));
        });
        QTest::newRow("statements of a client")
            << QStringList{"statements", "--client", "Bar Beta", "--locality", "Porto"} << Expected([] {
                   Database dados(DatabaseFile::Dados, folderPath);
                   return statement_issue::listTable(dados, QStringLiteral("Bar Beta"), QStringLiteral("Porto"));
               });

        QTest::newRow("update report") << QStringList{"update", "1"} << Expected([] {
            // The rows the first transfer recorded, as it recorded them.
            const std::vector<UpdateReportRow> rows = firstUpdateRows;
            return update_report_table::table(rows, update_report_table::totalsOf(rows), QString());
        });
        // The expected route is built from the update numbered 2: its visits reversed, then sorted
        // by the first column. The tool's output must follow those same steps. value(0) yields a
        // default-constructed entry if no update has that number.
        QTest::newRow("route") << QStringList{"route", "2"} << Expected([] {
            Database dados(DatabaseFile::Dados, folderPath);
            std::vector<update_query::Visit> visits =
                update_query::route(dados, update_query::updatesNumbered(dados, 2).value(0));
            std::reverse(visits.begin(), visits.end());
            route_table::sortVisits(visits, 0);
            return route_table::table(visits, QString());
        });
        // The second update disagrees with the first (see recordRouteUpdate).
        const auto alerts = [](const AlertSelection &selection) -> Expected {
            // Each call opens the Dados file afresh and lists alerts for the fixed March period.
            return [selection] {
                Database dados(DatabaseFile::Dados, folderPath);
                return alert_table::table(alert_list::alerts(dados, kFirst, kLast, selection), QString());
            };
        };
        // A default AlertSelection stands for every device.
        QTest::newRow("alerts, every device") << QStringList{"alerts"} + period << alerts(AlertSelection{});
        QTest::newRow("alerts, one client")
            << QStringList{"alerts", "--client", "Bar Beta", "--locality", "Porto"} + period
            << alerts(AlertSelection{
                   AlertSelection::Kind::Client, QStringLiteral("Bar Beta"), QStringLiteral("Porto"), {}, 0});
        // "--days 0" is expected to match refreshPriorityVisits with 0 days, passed both as a
        // number and as the text "0".
        QTest::newRow("priority visits") << QStringList{"priority", "--days", "0"} << Expected([] {
            return priority_table::table(refreshPriorityVisits(folderPath, 0, QStringLiteral("0")), QString());
        });
        // The plan of a day after the last readings, by the forecast of each
        // device.
        const auto plan = [](const std::optional<QString> &locality, qint64 minimum) -> Expected {
            // The day is fixed at 28 March 2026, after the last readings. Only the locality and
            // the minimum income vary.
            return [locality, minimum] {
                PlanChoice choice;
                choice.day = QDate(2026, 3, 28);
                choice.minimumIncome = minimum;
                choice.locality = locality;
                return plan_table::table(runVisitPlan(folderPath, choice), QString());
            };
        };
        QTest::newRow("plan") << QStringList{"plan", "--day", "2026-03-28"} << plan(std::nullopt, 0);
        // "--minimum 0,50" uses a comma for decimals and is expected as a minimumIncome of 50. For
        // example, 0,50 becomes 50 and 10 would become 1000.
        QTest::newRow("plan of a town above a minimum")
            << QStringList{"plan", "--day", "2026-03-28", "--minimum", "0,50", "--locality", "Braga"}
            << plan(QStringLiteral("Braga"), 50);
    }

    void sameRowsAsTheWindows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Expected, expected);
        // One context serves both languages. setLanguage is called before each expected table is
        // built.
        MessageRecorder messages;
        AppContext context(messages, folderPath);
        // idioma 0 runs the tool with "--lang pt" and idioma 1 with "--lang en". Each in-process
        // table is built in the matching language.
        for (const int idioma : {0, 1}) {
            const Run r = run(QStringList{"--lang", idioma == 1 ? "en" : "pt"} + arguments);
            // On failure the tool's standard error becomes the message, so the cause shows up in
            // the test log.
            QVERIFY2(r.code == 0, qPrintable(r.err));
            context.setLanguage(idioma); // the headings in the same language
            const ResultTable table = expected();
            // Requiring at least one row with content stops two empty tables from passing the
            // comparison.
            QVERIFY(table.rowsWithContent().size() > 0);
            // Both sides are split on CRLF, so a failure points at the first differing line rather
            // than one long byte array. The expected bytes come from csvBytes with the same
            // language and byte-order mark as the tool's output.
            QCOMPARE(QString::fromUtf8(r.out).split(QStringLiteral("\r\n")),
                     QString::fromUtf8(csvBytes(table, idioma, ByteOrderMark::Left)).split(QStringLiteral("\r\n")));
        }
    }

    void filesOfEveryKindAndOnlyScratchTablesWritten()
    {
        // The snapshot is taken before all 18 runs (6 commands times 3 file types) and compared
        // once at the end.
        const QStringList before = storedData();
        QTemporaryDir out;
        const QStringList commands[] = {
            {"revenue", "--all", "--from", "2026-03-01", "--to", "2026-03-31"},
            {"update", "2"},
            {"priority", "--days", "3"},
            {"route", "1"},
            {"settlement", "--all", "--from", "2026-03-01", "--to", "2026-03-31"},
            {"client", "--client", "Bar Beta", "--locality", "Porto", "--all", "--from", "2026-03-01", "--to",
             "2026-03-31"},
        };
        for (const QStringList &command : commands) {
            for (const char *type : {"pdf", "csv", "xlsx"}) {
                // The output file is named after the command and type, for example "revenue.xlsx".
                // With --output given, standard output must stay empty.
                const QString file = out.filePath(command[0] + QLatin1Char('.') + QLatin1String(type));
                const Run r = run(command + QStringList{"--output", file});
                QVERIFY2(r.code == 0, qPrintable(command.join(' ') + ": " + r.err));
                // Only a non-empty file is checked here. The PDF's first bytes are checked for the
                // update report alone, below.
                QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
                QVERIFY(r.out.isEmpty());
            }
        }
        // After every run, the tables outside the scratch list must be identical in contents and
        // order.
        QCOMPARE(storedData(), before);
        // The update report's PDF holds the printed report.
        QFile pdf(out.filePath(QStringLiteral("update.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The first five bytes must be the PDF signature.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void badOptionsAreOneLineAndExitTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown option") << QStringList{"revenue", "--bogus"} << "bogus";
        // With no arguments at all, the message must say "no command".
        QTest::newRow("no command") << QStringList{} << "no command";
        QTest::newRow("unknown command") << QStringList{"nada"} << "unknown command";
        // The 30th of February does not exist, so the message must name --from.
        QTest::newRow("bad day") << QStringList{"revenue", "--all", "--from", "2026-02-30", "--to", "2026-03-01"}
                                 << "--from";
        // A date with a time part is refused as a day.
        QTest::newRow("day with a time") << QStringList{"revenue",          "--all", "--from",
                                                        "2026-03-01T00:00", "--to",  "2026-03-02"}
                                         << "--from";
        // 10000-01-01 lies past the last day the store holds. The message names that limit,
        // 9999-12-31.
        QTest::newRow("day after the store's last")
            << QStringList{"revenue", "--all", "--from", "2026-03-01", "--to", "10000-01-01"} << "9999-12-31";
        // 0000-12-31 lies before the store's first day. The message names 0001-01-01.
        QTest::newRow("day before the store's first")
            << QStringList{"revenue", "--all", "--from", "0000-12-31", "--to", "2026-03-01"} << "0001-01-01";
        QTest::newRow("days reversed") << QStringList{"revenue", "--all", "--from", "2026-03-02", "--to", "2026-03-01"}
                                       << "--from";
        // Revenue with neither --all nor a client or town must ask for --all.
        QTest::newRow("revenue of nobody")
            << QStringList{"revenue", "--from", "2026-03-01", "--to", "2026-03-02"} << "--all";
        QTest::newRow("client without device")
            << QStringList{"client", "--client", "x", "--locality", "y", "--from", "2026-03-01", "--to", "2026-03-02"}
            << "--sn";
        QTest::newRow("bad type") << QStringList{"client", "--client", "x",      "--locality", "y",    "--all",
                                                 "--type", "C",        "--from", "2026-03-01", "--to", "2026-03-02"}
                                  << "--type";
        // The span from 2016-03-01 to 2026-03-01 counts as more than ten years for the client
        // query.
        QTest::newRow("client over more than ten years")
            << QStringList{"client", "--client", "Bar Beta",   "--locality", "Porto",
                           "--all",  "--from",   "2016-03-01", "--to",       "2026-03-01"}
            << "ten years";
        // An issued statement carries its own period, so adding one is refused as a misuse of
        // --issued.
        QTest::newRow("issued statement with a period")
            << QStringList{"settlement", "--issued", "1", "--from", "2026-03-01", "--to", "2026-03-02"} << "--issued";
        QTest::newRow("issued statement without a number") << QStringList{"settlement", "--issued", "x"} << "--issued";
        QTest::newRow("settlement without a town")
            << QStringList{"settlement", "--client", "x", "--from", "2026-03-01", "--to", "2026-03-02"} << "--locality";
        QTest::newRow("alerts of a town without a client")
            << QStringList{"alerts", "--locality", "Porto", "--from", "2026-03-01", "--to", "2026-03-02"} << "--sn";
        QTest::newRow("days not a number") << QStringList{"priority", "--days", "x"} << "--days";
        QTest::newRow("no such update") << QStringList{"update", "9"} << "no update number 9";
        QTest::newRow("bad language") << QStringList{"--lang", "fr", "priority", "--days", "3"} << "--lang";
        // A .txt output is neither PDF, CSV nor XLSX. The message names the file as given.
        QTest::newRow("table of an unknown type")
            << QStringList{"revenue", "--all", "--from", "2026-03-01", "--to", "2026-03-02", "--output", "receita.txt"}
            << "receita.txt";
        QTest::newRow("chart of an unknown type")
            << QStringList{"chart", "--sn",       "A051203",  "--from",     "2026-03-01",
                           "--to",  "2026-03-02", "--output", "grafico.txt"}
            << "grafico.txt";
        // A stray positional argument is named in the message.
        QTest::newRow("extra argument") << QStringList{"priority", "--days", "3", "mais"} << "mais";
        QTest::newRow("plan without a day") << QStringList{"plan", "--minimum", "10"} << "--day";
        QTest::newRow("plan with a minimum not in euros")
            << QStringList{"plan", "--day", "2026-03-28", "--minimum", "dez"} << "--minimum";
    }

    // Bad options must exit with code 2, print nothing on standard output, and put exactly one
    // newline-terminated line on standard error.
    void badOptionsAreOneLineAndExitTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const Run r = run(arguments);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
    }

    // A client, town or device that the folder does not know is told by
    // name, and nothing is written: no rows of "-", no empty chart.
    void choicesThatMatchNothingAreOneLineAndExitOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The name each row's error message must contain.
        QTest::addColumn<QString>("names");
        const QStringList period{"--from", "2026-03-01", "--to", "2026-03-31"};
        // A client that exists in Braga, used to build mismatched choices below.
        const QString central = QString::fromUtf8(kRouteDevices[0].nome);
        // Chart rows write to "CHART", which the test replaces with a path in a fresh temporary
        // folder.
        const QStringList chart = QStringList{"--output", "CHART"} + period;
        QTest::newRow("client nobody") << QStringList{"client", "--client", "Ninguém", "--locality", "Braga", "--all"}
                                              + period
                                       << "Ninguém";
        // The client exists, but not in Porto, so the town is the name the message gives.
        QTest::newRow("client in a town of another")
            << QStringList{"client", "--client", central, "--locality", "Porto", "--all"} + period << "Porto";
        QTest::newRow("client's device unknown")
            << QStringList{"client", "--client", central, "--locality", "Braga", "--sn", "A019999"} + period
            << "A019999";
        // A serial number that exists but belongs to another client is reported by that serial
        // number.
        QTest::newRow("device of another client")
            << QStringList{"client", "--client", central, "--locality", "Braga", "--sn", "A000007"} + period
            << "A000007";
        QTest::newRow("device alone unknown") << QStringList{"client", "--sn", "A019999"} + period << "A019999";
        QTest::newRow("revenue of nobody") << QStringList{"revenue", "--client", "Ninguém"} + period << "Ninguém";
        QTest::newRow("revenue of no town") << QStringList{"revenue", "--locality", "Nenhures"} + period << "Nenhures";
        // Only statement 1 was issued, so 99 must be reported as never issued.
        QTest::newRow("issued statement never issued") << QStringList{"settlement", "--issued", "99"} << "99";
        QTest::newRow("statements of nobody")
            << QStringList{"statements", "--client", "Ninguém", "--locality", "Braga"} << "Ninguém";
        QTest::newRow("settlement of nobody")
            << QStringList{"settlement", "--client", "Ninguém", "--locality", "Braga"} + period << "Ninguém";
        QTest::newRow("alerts of no device") << QStringList{"alerts", "--sn", "A019999"} + period << "A019999";
        QTest::newRow("alerts of nobody")
            << QStringList{"alerts", "--client", "Ninguém", "--locality", "Porto"} + period << "Ninguém";
        QTest::newRow("plan of no town") << QStringList{"plan", "--day", "2026-03-28", "--locality", "Nenhures"}
                                         << "Nenhures";
        QTest::newRow("chart of no device") << QStringList{"chart", "--sn", "A019999"} + chart << "A019999";
        QTest::newRow("chart of no town") << QStringList{"chart", "--locality", "Nenhures"} + chart << "Nenhures";
        QTest::newRow("chart of nobody") << QStringList{"chart", "--client", "Ninguém", "--locality", "Braga"} + chart
                                         << "Ninguém";
    }

    void choicesThatMatchNothingAreOneLineAndExitOne()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, names);
        QTemporaryDir out;
        // The path is computed for every row. Rows without a chart still check that nothing was
        // created there.
        const QString chartFile = chartFileIn(out, arguments);
        // The snapshot of TbAuxiliar is taken before the run. A choice that matches nothing must
        // leave the scratch rows exactly as they were.
        const QList<QStringList> scratch = scratchRows();
        const Run r = run(arguments);
        // Exit code 1 separates "nothing matched" from the option errors, which exit with 2.
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.contains(names), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(chartFile));
        QCOMPARE(scratchRows(), scratch);
    }

    void fileThatCannotBeWrittenExitsOne()
    {
        // The folder does not exist, so opening the output fails. The message must name the full
        // path.
        const Run r = run({"priority", "--days", "3", "--output", "/nenhuma/pasta/p.csv"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("/nenhuma/pasta/p.csv")), qPrintable(r.err));
    }

    void aFullDiskExitsOneAndTheOldFileStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("standardOutput");
        QTest::newRow("CSV") << "r.csv" << false;
        QTest::newRow("XLSX") << "r.xlsx" << false;
        QTest::newRow("PDF") << "r.pdf" << false;
        // For standard output, the tool's stdout is redirected to a file on the full disk rather
        // than written through --output.
        QTest::newRow("standard output") << "r.csv" << true;
    }

    // A write that fails on a full disk ends the program with exit code 1
    // and a line naming the file and the reason; the old file stays.
    void aFullDiskExitsOneAndTheOldFileStays()
    {
        QFETCH(QString, name);
        QFETCH(bool, standardOutput);
        // A 256 KiB disk is small enough to fill quickly. Machines that cannot mount one skip the
        // test instead of failing it.
        SmallDisk disk(256 * 1024);
        if (!disk.isValid())
            QSKIP("this machine cannot mount a small disk");
        const QString path = QDir(disk.path()).filePath(name);
        // The old file is written with "antigo" while the disk still has room. The test later
        // checks that a failed write left it untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
        old.close();
        // Arguments are built by hand instead of through run(), because standard output may need
        // redirecting before start.
        QStringList arguments{"--folder", folderPath, "--lang",     "en",   "revenue",
                              "--all",    "--from",   "2026-03-01", "--to", "2026-03-31"};
        QProcess p;
        if (standardOutput) // a file of its own, which needs room the disk has not
            p.setStandardOutputFile(QDir(disk.path()).filePath(QStringLiteral("saida.csv")));
        else
            arguments << "--output" << path;
        // The disk is filled only after the old file and the redirect target are set up, so the
        // tool's own write is what runs out of space.
        disk.fill();
        p.start(QStringLiteral(BRISVANA_REPORT_TOOL), arguments);
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        // The message must carry the system's text for a full disk, on a single line.
        QVERIFY2(err.contains(QStringLiteral("No space left on device")), qPrintable(err));
        // For standard output there is no path to name and no old file to check.
        if (standardOutput)
            return;
        QVERIFY2(err.contains(path), qPrintable(err));
        // The old file must still hold "antigo", so a failed write must not have replaced or
        // truncated it.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("antigo"));
    }

    // --help and the manual page list the query cards' commands, in the
    // cards' order.
    void helpAndManualListTheCardsCommands()
    {
        const Run r = run({"--help"});
        QCOMPARE(r.code, 0);
        // The order matters: help must list the commands exactly in the cards' order, arguments
        // included.
        QCOMPARE(helpCommands(QString::fromUtf8(r.out)), cardCommands());
        QCOMPARE(manualCommands(), cardCommands());
    }

    // Every command of the cards gives its result; a new command needs its
    // example here.
    void everyCommandOfTheCardsGivesItsResult_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("chart");
        const QStringList period{"--from", "2026-03-01", "--to", "2026-03-31"};
        // Each command name maps to the arguments that follow it. A new command without an entry
        // here stops the data function with "<name> has no example".
        const QHash<QString, QStringList> examples{
            {"update", {"1"}},
            {"client", QStringList{"--sn", "A051203"} + period},
            {"revenue", QStringList{"--all"} + period},
            {"route", {"2"}},
            {"priority", {"--days", "0"}},
            {"settlement", QStringList{"--all"} + period},
            {"alerts", period},
            {"plan", {"--day", "2026-03-28"}},
            {"chart", QStringList{"--sn", "A051203", "--output", "CHART"} + period},
            {"overshort", period},
            {"statements", {"--client", "Bar Beta", "--locality", "Porto"}},
        };
        // One row per query command, named after it. The chart column is true when the command has
        // a chart.
        for (const QueryCommand *command : queryCommands()) {
            const QString name = QString::fromUtf8(command->name);
            QVERIFY2(examples.contains(name), qPrintable(name + QStringLiteral(" has no example")));
            QTest::newRow(command->name) << QStringList{name} + examples.value(name) << (command->chart != nullptr);
        }
    }

    void everyCommandOfTheCardsGivesItsResult()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, chart);
        QTemporaryDir out;
        // CHART is replaced by a path in a fresh temporary folder. For commands without a chart,
        // the path must stay absent.
        const QString chartFile = chartFileIn(out, arguments);
        const Run r = run(arguments);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // A chart command writes its file and leaves standard output empty. Every other command
        // prints its table to standard output.
        QCOMPARE(r.out.isEmpty(), chart);
        QCOMPARE(QFileInfo(chartFile).size() > 0, chart);
    }

    // The templates the cards print with are among those a working folder
    // is given.
    void everyTemplateOfTheCardsExists()
    {
        // The templates are looked up in BRISVANA_TEMPLATES_FOLDER. A failure names the card and
        // the missing template.
        for (const QueryCard &card : queryCards()) {
            for (const QString &name : card.templates)
                QVERIFY2(QFileInfo::exists(QDir(QStringLiteral(BRISVANA_TEMPLATES_FOLDER)).filePath(name)),
                         qPrintable(card.name + QStringLiteral(": ") + name));
        }
    }

    void helpListsEveryCommandAndOption()
    {
        const Run r = run({"--help"});
        QCOMPARE(r.code, 0);
        // Each word is a plain substring check on the help output, so "client" also matches inside
        // "--client".
        for (const char *word :
             {"update N", "client", "revenue", "route UPDATE", "priority", "settlement", "--folder", "--lang",
              "--output", "--client", "--locality", "--sn", "--all", "--type", "--from", "--to", "--days"})
            QVERIFY2(r.out.contains(word), word);
    }
};

// QTEST_GUILESS_MAIN starts without a GUI application. The tool runs as a separate process.
QTEST_GUILESS_MAIN(TestReportTool)
#include "tst_report_tool.moc"
