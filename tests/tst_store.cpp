// The database files: creation, opening, names, types and row order.

#include "context/app_context.h"
#include "queries/update/update_query.h"
#include "reports/update_report_history.h"
#include "store/database.h"
#include "store/money.h"
#include "store/password.h"
#include "store/schema.h"
#include "store/settings.h"
#include "support/file_faults.h"
#include "support/message_recorder.h"
#include "support/report_templates.h"
#include "support/working_folder.h"

#include <QProcess>
#include <QSqlRecord>
#include <QtTest>

#include <sys/stat.h>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Returns the whole contents, or an empty array when the file cannot be opened. A missing file
// therefore compares equal to an empty one, so callers compare against contents that are not
// empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists the column names in declaration order; an unknown table gives an empty list.
QStringList columnsOf(Database &db, const QString &table)
{
    QStringList names;
    QSqlQuery q = db.run(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The message of E as a run in the language IDIOMA tells it.
QString userText(const DatabaseError &e, int idioma)
{
    // e.userText() is given no context. The language it uses is the one this run sets, so the run
    // must exist when the text is built.
    MessageRecorder messages;
    AppContext run(messages, QString());
    // idioma 0 and 1 are the two languages the messages are checked in: 0 gives the Portuguese
    // texts and 1 the English ones, as the read-only and full-disk tests show.
    run.setLanguage(idioma);
    return e.userText();
}

// Sets the process's umask for as long as it lives.
class ProcessUmask {
public:
    // umask returns the mask in force before. It is kept so the destructor can put it back when
    // the object leaves scope.
    explicit ProcessUmask(mode_t mask)
        : m_before(::umask(mask))
    {
    }
    ~ProcessUmask() { ::umask(m_before); }
    // Copying is refused so the earlier mask is restored exactly once.
    ProcessUmask(const ProcessUmask &) = delete;
    ProcessUmask &operator=(const ProcessUmask &) = delete;

private:
    mode_t m_before;
};

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    // Each row names a file, a table, and the table's expected columns in order, separated by
    // spaces. Tables with the same name in two files, like TbAuxiliar, get one row per file.
    void everyTableAndColumn_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        const int def = int(DatabaseFile::Definicoes);
        const int dad = int(DatabaseFile::Dados);
        const int rep = int(DatabaseFile::Reports);
        // TbActualização and Total in Reports share this column list; TbRelatorioEmCurso adds
        // NActualizacao in front of it.
        const QString reportColumns =
            QStringLiteral("Datasys Nome Localidade sn descricao apuro percentagem receita Acumulado Data_hora Ndias");
        QTest::newRow("TbComunicações") << def << QStringLiteral("TbComunicações")
                                        << QStringLiteral("Porta idioma pwd NActualizacoes");
        QTest::newRow("Tbdef") << def << QStringLiteral("Tbdef")
                               << QStringLiteral("tipo sn percentagem descricao Activo Cliente_Nome "
                                                 "Cliente_localidade Cliente_morada Cliente_telefone "
                                                 "Cliente_telemovel Cliente_contacto nc obs Data_ult_act "
                                                 "Total_acumulado total_hor0 total_hor1 total_hor2 total_hor3 "
                                                 "total_hor4 nresets njogos nprogs Out1 Out2");
        QTest::newRow("TbAuxiliar (Definições)")
            << def << QStringLiteral("TbAuxiliar") << QStringLiteral("Nome Localidade sn descricao Data_ult_act");
        QTest::newRow("TbAparelhos") << def << QStringLiteral("TbAparelhos")
                                     << QStringLiteral("Nome Localidade sn descricao Data_ult_act n_dias");
        QTest::newRow("TbActualizacoes")
            << dad << QStringLiteral("TbActualizacoes")
            << QStringLiteral("NActualizacao datasis Nome Cliente_localidade sn descricao percentagem apuro "
                              "receita Total_acumulado DataHora Ndias total_hor0 total_hor1 total_hor2 "
                              "total_hor3 total_hor4 keysn tars0 tars1 tars2 tars3 tars4 tarf0 tarf1 tarf2 "
                              "tarf3 tarf4 nresets njogos nprogs DOM_INI DOM_FIM DOM_HH SEG_INI SEG_FIM "
                              "SEG_HH TER_INI TER_FIM TER_HH QUA_INI QUA_FIM QUA_HH QUI_INI QUI_FIM QUI_HH "
                              "SEX_INI SEX_FIM SEX_HH SAB_INI SAB_FIM SAB_HH IN_50 IN_100 IN_200 OUT_50 "
                              "OUT_100 OUT_200 n50 n100 n200 Out1 Out2");
        QTest::newRow("TbDiario") << dad << QStringLiteral("TbDiario")
                                  << QStringLiteral("tipo Cliente_Nome Cliente_localidade sn data Valor "
                                                    "Data_Actualizacao Dia percentagem");
        QTest::newRow("TbAuxiliar (Dados)")
            << dad << QStringLiteral("TbAuxiliar") << QStringLiteral("data sn percentagem apuro Nome Localidade");
        QTest::newRow("TbAuxiliar1") << dad << QStringLiteral("TbAuxiliar1")
                                     << QStringLiteral("Nome Localidade sn total");
        QTest::newRow("TbAuxiliar2") << dad << QStringLiteral("TbAuxiliar2")
                                     << QStringLiteral("Nome Localidade sn total data_inicial data_final");
        QTest::newRow("TbAcertoContas")
            << dad << QStringLiteral("TbAcertoContas")
            << QStringLiteral("Nome Localidade sn descricao Ndias Leituras apuro percentagem receita parte_cliente "
                              "data_inicial data_final");
        QTest::newRow("TbPlaneamento")
            << dad << QStringLiteral("TbPlaneamento")
            << QStringLiteral("dia minimo Localidade sn Nome Ultima_leitura esperado receita dias_limite Motivo");
        QTest::newRow("TbActualização") << rep << QStringLiteral("TbActualização") << reportColumns;
        QTest::newRow("Total") << rep << QStringLiteral("Total") << reportColumns;
        QTest::newRow("TbRelatorioEmCurso")
            << rep << QStringLiteral("TbRelatorioEmCurso")
            << QStringLiteral("NActualizacao Datasys Nome Localidade sn descricao apuro percentagem receita "
                              "Acumulado Data_hora Ndias");
    }

    void everyTableAndColumn()
    {
        QFETCH(int, file);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        WorkingFolder folder;
        Database db(DatabaseFile(file), folder.path());
        QCOMPARE(columnsOf(db, table), columns.split(QLatin1Char(' ')));
        // A file that has just been made also carries the current schema version in user_version.
        QCOMPARE(db.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kCurrentVersion);
    }

    void olderFilesAreUpgradedOnOpening()
    {
        // Files of the first version: Reports.mdb without the rows of the
        // update in progress, neither file with its list, Dados.mdb without
        // the settlement's table. Opened alone or attached, each is brought
        // up to date once, with its rows untouched and its lists filled from
        // them.
        WorkingFolder folder;
        for (DatabaseFile file : allDatabaseFiles()) {
            // The file is opened through a raw QSqlDatabase connection named "raw", not through
            // Database. That way no upgrade runs while the test rolls it back to version 1.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(QDir(folder.path()).filePath(databaseFileName(file)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            if (file == DatabaseFile::Reports) {
                QVERIFY(q.exec(QStringLiteral("DROP TABLE TbRelatorioEmCurso")));
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER Total_lista")));
                QVERIFY(q.exec(QStringLiteral("DROP TABLE TbListaRelatorios")));
                // These four rows give the report list t1, t2, t1, which the test expects after
                // the upgrade: the first two rows share t1, then t2 follows, then t1 again.
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Total (sn, Data_hora) VALUES ('A010101', 't1'), "
                                              "('A010102', 't1'), ('A010103', 't2'), ('A010104', 't1')")));
            }
            if (file == DatabaseFile::Definicoes)
                QVERIFY(q.exec(QStringLiteral("DROP TABLE TbPortasSerie")));
            if (file == DatabaseFile::Dados) {
                QVERIFY(q.exec(QStringLiteral("DROP TABLE TbAcertoContas")));
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER TbActualizacoes_lista")));
                QVERIFY(q.exec(QStringLiteral("DROP TABLE TbListaActualizacoes")));
                // The update list expected after the upgrade puts u3 first, since it reaches
                // number 3. u1 and u2 both reach only 2 and follow it.
                QVERIFY(q.exec(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, datasis) VALUES "
                                              "(1, 'u1'), (2, 'u2'), (2, 'u1'), (3, 'u3')")));
            }
            // Version 1 marks the file as the first version, so opening it must run every upgrade
            // step.
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
            // The query and the connection are released before removeDatabase. Qt warns and keeps
            // a connection that is still in use, and the next loop pass adds "raw" again.
            q = QSqlQuery();
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        {
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            // Reports is attached under "reports" on the Definições connection. The attached file
            // is upgraded too, as its user_version and its new, empty TbRelatorioEmCurso show.
            definicoes.attach(DatabaseFile::Reports, QStringLiteral("reports"));
            QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM reports.TbRelatorioEmCurso")).toInt(), 0);
            QCOMPARE(definicoes.value(QStringLiteral("PRAGMA reports.user_version")).toInt(), schema::kCurrentVersion);
            QCOMPARE(definicoes.value(QStringLiteral("PRAGMA main.user_version")).toInt(), schema::kCurrentVersion);
            QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM TbPortasSerie")).toInt(), 0);
        }
        Database reports(DatabaseFile::Reports, folder.path());
        // The rows held before the upgrade are kept in order; the first Total row is still
        // A010101.
        QCOMPARE(reports.value(QStringLiteral("SELECT sn FROM Total")).toString(), QStringLiteral("A010101"));
        QCOMPARE(columnsOf(reports, QStringLiteral("TbRelatorioEmCurso")).size(), 12);
        // The list of earlier reports is rebuilt from the rows already held.
        QCOMPARE(update_report_history::readingTimes(reports), (QStringList{"t1", "t2", "t1"}));
        Database dados(DatabaseFile::Dados, folder.path());
        QCOMPARE(dados.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kCurrentVersion);
        // The list of updates is rebuilt from the four TbActualizacoes rows in the order the
        // comment on the inserts gives.
        QCOMPARE(update_query::updates(dados), (QStringList{"u3", "u1", "u2"}));
        // The upgrade creates TbAcertoContas with exactly the statement a new file uses.
        QCOMPARE(dados.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TbAcertoContas'")).toString(),
                 schema::createTableStatement(DatabaseFile::Dados, QStringLiteral("TbAcertoContas")));
    }

    // Dados.mdb of version 7 has no tables of the cash counted: opening it
    // adds them, as a new file has them, and keeps what it held.
    void cashCountTablesComeWithTheUpgrade()
    {
        WorkingFolder folder;
        // Seven cash-count tables are dropped. With version 7 set, only the later upgrade steps
        // must bring them back.
        const QStringList tables{"TbColectores",         "TbColectorActualizacao", "TbContagens",   "TbContagemMoedas",
                                 "TbContagensHistorico", "TbLimitesSobras",        "TbSobrasFaltas"};
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(folder.file(databaseFileName(DatabaseFile::Dados)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            for (const QString &table : tables)
                QVERIFY(q.exec(QStringLiteral("DROP TABLE %1").arg(table)));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, datasis) VALUES (1, 'u1')")));
            // One TbActualizacoes row is added before the version is set, so the test can show the
            // upgrade keeps the data.
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 7")));
            q = QSqlQuery();
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        Database dados(DatabaseFile::Dados, folder.path());
        QCOMPARE(dados.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kCurrentVersion);
        for (const QString &table : tables)
            QCOMPARE(dados.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString(),
                     schema::createTableStatement(DatabaseFile::Dados, table));
        // The one row added before the upgrade is still there.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), 1);
    }

    // Dados.mdb of the version before the issued statements has none of
    // their tables: opening it adds them, as a new file has them.
    void issuedStatementTablesComeWithTheUpgrade()
    {
        // This is the user_version given to the file, so that opening it runs the step that adds
        // the three tables.
        constexpr int kBeforeIssuedStatements = 10;
        WorkingFolder folder;
        const QStringList tables{"TbAcertosEmitidos", "TbAcertosEmitidosLinhas", "TbAcertosPagamentos"};
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(folder.file(databaseFileName(DatabaseFile::Dados)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            for (const QString &table : tables)
                QVERIFY(q.exec(QStringLiteral("DROP TABLE %1").arg(table)));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kBeforeIssuedStatements)));
            q = QSqlQuery();
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        Database dados(DatabaseFile::Dados, folder.path());
        QCOMPARE(dados.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kCurrentVersion);
        for (const QString &table : tables)
            QCOMPARE(dados.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString(),
                     schema::createTableStatement(DatabaseFile::Dados, table));
    }

    void readingsStoredBeforeTheirChecksAreCheckedOnce()
    {
        // Dados.mdb of version 4 holds readings and no alerts: opening it
        // checks them, and checking again from the command line adds none.
        WorkingFolder folder;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(folder.file(databaseFileName(DatabaseFile::Dados)));
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("DROP TABLE TbAlertas")));
            // The index is dropped along with TbAlertas, to match the version-4 file the test's
            // comment describes.
            QVERIFY(q.exec(QStringLiteral("DROP INDEX TbActualizacoes_sn")));
            // A010101 reads 1000, then 3000 seven days later, with 1500 taken in between. B010101
            // has a single reading and nothing before it to compare with.
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO TbActualizacoes (NActualizacao, datasis, sn, DataHora, Total_acumulado, apuro, Ndias) "
                "VALUES (1, 'u1', 'A010101', '01-03-2026 às 09:00', 1000, 0, 0), "
                "(1, 'u1', 'B010101', '01-03-2026 às 09:10', 500, 0, 0), "
                "(2, 'u2', 'A010101', '08-03-2026 às 09:00', 3000, 1500, 7)")));
            // Version 4 makes opening run the step that checks the readings already stored.
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 4")));
            q = QSqlQuery();
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        // Each call opens the file anew and expects exactly one alert row. It is called before and
        // after the tool, which shows that the second check adds nothing.
        const auto alerts = [&] {
            Database dados(DatabaseFile::Dados, folder.path());
            QCOMPARE(dados.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::kCurrentVersion);
            QSqlQuery q = dados.run(QStringLiteral("SELECT sn, datasis, tipo, esperado, lido, leitura FROM TbAlertas"));
            QStringList rows;
            while (q.next())
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                            .arg(q.value(3).toInt())
                            .arg(q.value(4).toInt())
                            .arg(q.value(5).toInt());
            // The expected row traces as follows: 1000 plus the 1500 taken gives an expected 2500,
            // while 3000 was read; the 3 matches the third row inserted, the one of u2.
            QCOMPARE(rows, QStringList{"A010101 u2 contador 2500 3000 3"});
        };
        alerts();
        QProcess tool;
        // The check-readings command must find nothing new in a folder already checked, say so on
        // standard output, and exit with 0.
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("check-readings"), folder.path()});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral(": 0 new alerts")));
        alerts();

        // A folder that does not exist makes the tool exit with a code other than zero.
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("check-readings"), folder.file("nowhere")});
        QVERIFY(tool.waitForFinished());
        QVERIFY(tool.exitCode() != 0);
    }

    void listsFollowTheRowsAdded()
    {
        // The lists of updates and of earlier reports, kept as rows are added,
        // give what a walk over every row gives.
        WorkingFolder folder;
        Database dados(DatabaseFile::Dados, folder.path());
        dados.attach(DatabaseFile::Reports, QStringLiteral("reports"));
        // The readings hold a repeated pair, the same datasis under different numbers, and one
        // empty datasis. Each datasis must appear in the list only once.
        const std::pair<int, const char *> readings[] = {{5, "u5"}, {5, "u5"}, {6, "u6"}, {6, "u5"},
                                                         {4, "u4"}, {7, ""},   {6, "u4"}};
        for (const auto &[number, datasis] : readings)
            dados.run(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, datasis) VALUES (?, ?)"),
                      {number, QString::fromUtf8(datasis)});
        // The empty datasis appears first, then u4, u5 and u6.
        QCOMPARE(update_query::updates(dados), (QStringList{"", "u4", "u5", "u6"}));
        // Rows go into Reports through the connection to which it is attached. The list kept as
        // they are added is then read back on Reports' own connection.
        for (const char *time : {"", "t1", "t1", "t2", "", "t2"})
            dados.run(QStringLiteral("INSERT INTO reports.Total (Data_hora) VALUES (?)"), {QString::fromUtf8(time)});
        Database reports(DatabaseFile::Reports, folder.path());
        // This is what the test's comment says a walk over every row gives. Consecutive equal
        // times, like the two t1 rows, give one entry.
        QCOMPARE(update_report_history::readingTimes(reports), (QStringList{"t1", "t2", "", "t2"}));
    }

    void indexesForTheQueries()
    {
        WorkingFolder folder;
        Database dados(DatabaseFile::Dados, folder.path());
        // In the output of EXPLAIN QUERY PLAN, column 3 holds the detail text, which names the
        // index a step uses. The lines are joined so contains() can find the index name.
        const auto plan = [&](const QString &sql) {
            QString text;
            QSqlQuery q = dados.run(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (q.next())
                text += q.value(3).toString() + QLatin1Char('\n');
            return text;
        };
        // Each query has the shape the program runs, and each check names the index that shape
        // must use: by serial and date, by client and date, by update number, by datasis, and the
        // latest row of a serial.
        QVERIFY(plan("SELECT * FROM TbDiario WHERE sn = 'A010101' AND data BETWEEN '2026-01-01' AND '2026-12-31'")
                    .contains("TbDiario_sn_data"));
        QVERIFY(plan("SELECT * FROM TbDiario WHERE Cliente_Nome = 'x' AND Cliente_localidade = 'y' "
                     "AND data >= '2026-01-01'")
                    .contains("TbDiario_cliente_data"));
        QVERIFY(plan("SELECT * FROM TbActualizacoes WHERE NActualizacao = 3").contains("TbActualizacoes_numero"));
        QVERIFY(plan("SELECT * FROM TbActualizacoes WHERE datasis = 'x'").contains("TbActualizacoes_datasis"));
        QVERIFY(plan("SELECT * FROM TbActualizacoes WHERE sn = 'x' ORDER BY rowid DESC LIMIT 1")
                    .contains("TbActualizacoes_sn"));
    }

    void firstSettingsRow()
    {
        WorkingFolder folder;
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        const CommunicationSettings s = readCommunicationSettings(definicoes);
        // A new Definições holds one settings row: port 1, language "PT", the empty password and
        // update number 1.
        QCOMPARE(s.porta, 1);
        QCOMPARE(s.idioma, QStringLiteral("PT"));
        // The empty password, kept as a salted hash.
        QVERIFY(s.pwd.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(passwordMatches(QString(), s.pwd));
        QCOMPARE(s.nActualizacoes, 1);
        QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM TbComunicações")).toInt(), 1);
        // storePort changes the port only; the update number stays at 1.
        storePort(definicoes, 3);
        QCOMPARE(readCommunicationSettings(definicoes).porta, 3);
        QCOMPARE(readUpdateNumber(definicoes), 1);
    }

    void creationRefusesExistingFiles_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("Definições") << QStringLiteral("Definições.mdb");
        QTest::newRow("Dados") << QStringLiteral("Dados.mdb");
        QTest::newRow("Reports") << QStringLiteral("Reports.mdb");
    }

    void creationRefusesExistingFiles()
    {
        QFETCH(QString, existing);
        // Each row places one existing file under a database name. Creation must throw before it
        // writes anything: the file keeps its bytes, and no other file appears beside it.
        QTemporaryDir dir;
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious data");
        f.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, createDatabaseFiles(dir.path()));
        QCOMPARE(fileBytes(dir.filePath(existing)), QByteArray("precious data"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{existing});
    }

    void createdForTheirOwnerOnly_data()
    {
        QTest::addColumn<int>("mask");
        // The masks are octal. 000 and 022 would leave group or other bits, and 0277 even removes
        // the owner's write bit, yet each must yield a mode of exactly 0600.
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 277") << 0277;
    }

    // The files hold the password hash and the clients' addresses and tax
    // numbers.
    void createdForTheirOwnerOnly()
    {
        QFETCH(int, mask);
        QTemporaryDir dir;
        {
            // The mask is in force only while the files are created. It is restored at the end of
            // the block, before stat and the openings run.
            const ProcessUmask umask{mode_t(mask)};
            createDatabaseFiles(dir.path());
        }
        for (DatabaseFile file : allDatabaseFiles()) {
            struct stat status { };
            QCOMPARE(::stat(QFile::encodeName(dir.filePath(databaseFileName(file))).constData(), &status), 0);
            // Masking with 07777 keeps the permission bits along with setuid, setgid and sticky,
            // so any of these set makes the comparison fail.
            QCOMPARE(status.st_mode & 07777, mode_t(0600));
            // Opening each file shows that one made under umask 0277 is still usable.
            Database db(file, dir.path());
        }
    }

    void openingFailures_data()
    {
        // An empty content means the file is not written at all, which is the missing case.
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << QByteArray() << int(DatabaseError::Kind::Missing);
        // Content that is not a database must be reported as NotADatabase, not as Missing.
        QTest::newRow("text file") << QByteArray("just some text, not a database at all.....................")
                                   << int(DatabaseError::Kind::NotADatabase);
    }

    void openingFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dados.mdb"));
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        try {
            Database db(DatabaseFile::Dados, dir.path());
            // QFAIL is reached only if the constructor returns instead of throwing.
            QFAIL("opened");
        } catch (const DatabaseError &e) {
            QCOMPARE(int(e.kind()), kind);
            // The message names the file and the folder, in both languages.
            for (int idioma : {0, 1}) {
                QVERIFY(userText(e, idioma).contains(QStringLiteral("Dados.mdb")));
                QVERIFY(userText(e, idioma).contains(QDir::toNativeSeparators(dir.path())));
            }
        }
        // Nothing was created or changed.
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty());
        if (!content.isEmpty())
            QCOMPARE(fileBytes(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), content.isEmpty() ? 0 : 1);
    }

    void foreignAndNewerDatabasesAreRefused()
    {
        WorkingFolder folder;
        {
            Database dados(DatabaseFile::Dados, folder.path());
            // The file is written through Database itself, then closed at the end of the block
            // before the second open.
            dados.run(QStringLiteral("PRAGMA user_version = 99"));
        }
        // A user_version of 99 makes the constructor throw on the next open.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database(DatabaseFile::Dados, folder.path()));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(folder.file(QStringLiteral("Reports.mdb")));
            QVERIFY(other.open());
            // A different application_id marks Reports.mdb as another application's database, and
            // opening it must be reported as NotADatabase.
            QSqlQuery(other).exec(QStringLiteral("PRAGMA application_id = 7"));
            other.close();
        }
        // removeDatabase is called only after other has left scope, so the connection is no longer
        // in use.
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        try {
            Database reports(DatabaseFile::Reports, folder.path());
            QFAIL("opened");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.kind(), DatabaseError::Kind::NotADatabase);
        }
    }

    void aReadOnlyFileIsToldAsSuch()
    {
        WorkingFolder folder;
        ReadOnlyFile readOnly(folder.file(QStringLiteral("Dados.mdb")));
        // Some machines cannot make the file read-only; the test is skipped there instead of
        // failing.
        if (!readOnly.isValid())
            QSKIP("this machine cannot make a file read-only");
        Database dados(DatabaseFile::Dados, folder.path());
        // Reading goes on; writing is refused as what it is.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbDiario")).toInt(), 0);
        // Both a plain insert and checkDatabaseFiles must fail as ReadOnly, naming Dados.mdb.
        // Before them, a read on the same connection still succeeds.
        for (const auto &write :
             {std::function<void()>([&] { dados.run("INSERT INTO TbAuxiliar1 (sn) VALUES ('x')"); }),
              std::function<void()>([&] { checkDatabaseFiles(folder.path()); })}) {
            try {
                write();
                QFAIL("a read-only file was written");
            } catch (const DatabaseError &e) {
                QCOMPARE(e.kind(), DatabaseError::Kind::ReadOnly);
                QCOMPARE(e.subject(), QStringLiteral("Dados.mdb"));
                QVERIFY2(userText(e, 0).contains(QStringLiteral("só pode ser lido")), qPrintable(userText(e, 0)));
                QVERIFY2(userText(e, 1).contains(QStringLiteral("read-only")), qPrintable(userText(e, 1)));
            }
        }
    }

    // A statement waits only a moment for a file that another program
    // holds: it runs on the window's thread, which must not freeze on it.
    void aHeldFileIsNotWaitedForLong()
    {
        WorkingFolder folder;
        for (DatabaseFile file : allDatabaseFiles()) {
            Database db(file, folder.path());
            // busy_timeout is in milliseconds. It must be above 0, so a held file is waited for at
            // all, and at most 1000, one second.
            const int wait = db.value(QStringLiteral("PRAGMA busy_timeout")).toInt();
            QVERIFY2(wait > 0 && wait <= 1000, qPrintable(QString::number(wait)));
        }
    }

    void aFullDiskIsToldAsSuch()
    {
        // The small disk holds 1 MiB.
        SmallDisk disk(1024 * 1024);
        if (!disk.isValid())
            QSKIP("this machine cannot mount a small disk");
        // The files are made in an ordinary folder and copied, so they exist on the small disk
        // before it is filled.
        WorkingFolder pristine;
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString name = databaseFileName(file);
            QVERIFY(QFile::copy(pristine.file(name), QDir(disk.path()).filePath(name)));
        }
        // After fill only opening and reading can succeed; the inserts below need more room than
        // is left.
        disk.fill();
        Database dados(DatabaseFile::Dados, disk.path());
        // The write puts 100 rows of 2000 characters each inside one transaction, and the failure
        // must surface as DiskFull. After makeRoom, the same call succeeds and stores all 100.
        const auto write = [&] {
            dados.beginTransaction();
            for (int i = 0; i < 100; ++i)
                dados.run(QStringLiteral("INSERT INTO TbAuxiliar1 (Nome) VALUES (?)"),
                          {QString(2000, QLatin1Char('n'))});
            dados.commit();
        };
        // The exception leaves the transaction open; that is why rollback is called afterwards.
        try {
            write();
            QFAIL("written on a full disk");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.kind(), DatabaseError::Kind::DiskFull);
            QVERIFY2(userText(e, 0).contains(QStringLiteral("disco está cheio")), qPrintable(userText(e, 0)));
            QVERIFY2(userText(e, 1).contains(QStringLiteral("disk is full")), qPrintable(userText(e, 1)));
        }
        // Rolling back discards any rows inserted before the disk filled, so the count is 0.
        dados.rollback();
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbAuxiliar1")).toInt(), 0);
        disk.makeRoom();
        write();
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbAuxiliar1")).toInt(), 100);
    }

    void namesIgnoreLetterCase()
    {
        WorkingFolder folder;
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // Table and column names match in any letter case; these differ from the real names only
        // in ASCII letters, while the accented letters are written the same.
        QCOMPARE(definicoes.value(QStringLiteral("SELECT PORTA FROM TBComunicações")).toInt(), 1);
        // The columns are named in mixed case on insert and read back with another case.
        definicoes.run(QStringLiteral("INSERT INTO TbDef (SN, Descricao, Data_Ult_Act) VALUES ('A010101', 'x', 'y')"));
        QCOMPARE(definicoes.value(QStringLiteral("SELECT Sn FROM tbdef")).toString(), QStringLiteral("A010101"));
        Database reports(DatabaseFile::Reports, folder.path());
        // The same holds for the Reports tables, including one whose name has accented letters.
        reports.run(QStringLiteral("INSERT INTO TBActualização (sn) VALUES ('B020202')"));
        QCOMPARE(reports.value(QStringLiteral("SELECT count(*) FROM TbActualização")).toInt(), 1);
        QCOMPARE(reports.value(QStringLiteral("SELECT count(*) FROM total")).toInt(), 0);
    }

    void rowsComeInInsertionOrder()
    {
        WorkingFolder folder;
        Database reports(DatabaseFile::Reports, folder.path());
        for (const char *sn : {"C", "A", "B", "D"})
            reports.run(QStringLiteral("INSERT INTO Total (sn) VALUES (?)"), {QString::fromLatin1(sn)});
        // The deleted A is inserted again, so it comes back with a new, highest rowid.
        reports.run(QStringLiteral("DELETE FROM Total WHERE sn = 'A'"));
        reports.run(QStringLiteral("INSERT INTO Total (sn) VALUES ('A')"));
        QStringList order;
        QSqlQuery q = reports.run(QStringLiteral("SELECT sn FROM Total ORDER BY rowid"));
        while (q.next())
            order << q.value(0).toString();
        // Rows follow insertion order, not their values: C, B, D, then the reinserted A.
        QCOMPARE(order, (QStringList{"C", "B", "D", "A"}));
    }

    void emptyingAnEmptyTable()
    {
        WorkingFolder folder;
        Database reports(DatabaseFile::Reports, folder.path());
        reports.run(QStringLiteral("DELETE FROM TbActualização"));
        // Deleting from a table that is already empty runs without error.
        reports.run(QStringLiteral("DELETE FROM TbActualização"));
        QCOMPARE(reports.value(QStringLiteral("SELECT count(*) FROM TbActualização")).toInt(), 0);
    }

    void newRowsHoldZerosAndTextsMayBeEmpty()
    {
        WorkingFolder folder;
        Database dados(DatabaseFile::Dados, folder.path());
        // Only sn and Nome are given. Every numeric column checked below must default to 0, and
        // the empty Nome must stay an empty string, not NULL.
        dados.run(QStringLiteral("INSERT INTO TbActualizacoes (sn, Nome) VALUES ('A010101', '')"));
        QSqlQuery q = dados.run(QStringLiteral("SELECT * FROM TbActualizacoes"));
        QVERIFY(q.next());
        const QSqlRecord row = q.record();
        for (const char *numeric :
             {"NActualizacao", "percentagem", "apuro", "receita", "Ndias", "tars0", "n200", "Out2", "SAB_HH"})
            QCOMPARE(row.value(QLatin1String(numeric)).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("Nome")).toString(), QString(""));
        // An empty text is kept as an empty text, not turned into NULL.
        QVERIFY(!row.value(QStringLiteral("Nome")).isNull());
    }

    void valuesMustFitTheirColumns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        // Every row inserts into TbDiario except the last. The file itself refuses values that do
        // not fit a column, and any refusal is reported as Failed.
        const QString diario = QStringLiteral("INSERT INTO TbDiario (sn, data, Valor, Dia, percentagem) VALUES ");
        QTest::newRow("a plain row") << diario + "('A010101', '2026-03-01', 1500, 0, 40)" << true;
        // percentagem takes a byte: 255 is accepted, 256 and -1 are refused.
        QTest::newRow("byte 255") << diario + "('A010101', '2026-03-01', 0, 0, 255)" << true;
        QTest::newRow("byte 256") << diario + "('A010101', '2026-03-01', 0, 0, 256)" << false;
        QTest::newRow("byte -1") << diario + "('A010101', '2026-03-01', 0, 0, -1)" << false;
        // Dia refuses 32768, and Valor refuses 2^31.
        QTest::newRow("integer 32768") << diario + "('A010101', '2026-03-01', 0, 32768, 0)" << false;
        QTest::newRow("long 2^31") << diario + "('A010101', '2026-03-01', 2147483648, 0, 0)" << false;
        // A number written as text is accepted, but letters are not.
        QTest::newRow("number as text") << diario + "('A010101', '2026-03-01', '1500', 0, 0)" << true;
        QTest::newRow("letters in a number") << diario + "('A010101', '2026-03-01', 'abc', 0, 0)" << false;
        // A date must be a real calendar day in the form YYYY-MM-DD with no time: 30 February is
        // refused, and 29 February of the leap year 2024 is accepted.
        QTest::newRow("30 February") << diario + "('A010101', '2026-02-30', 0, 0, 0)" << false;
        QTest::newRow("29 February 2024") << diario + "('A010101', '2024-02-29', 0, 0, 0)" << true;
        QTest::newRow("date with a time") << diario + "('A010101', '2026-03-01 10:00', 0, 0, 0)" << false;
        // A serial of eight characters is refused.
        QTest::newRow("serial of 8") << diario + "('A0101011', '2026-03-01', 0, 0, 0)" << false;
        // receita keeps a value with fractions.
        QTest::newRow("single with fractions")
            << QStringLiteral("INSERT INTO TbActualizacoes (receita) VALUES (123.456)") << true;
    }

    void valuesMustFitTheirColumns()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        WorkingFolder folder;
        Database dados(DatabaseFile::Dados, folder.path());
        // ran stays true unless run throws; a throw that is not a DatabaseError leaves the test.
        bool ran = true;
        try {
            dados.run(sql);
        } catch (const DatabaseError &e) {
            ran = false;
            // A refused value must be reported as Failed, not as one of the file-level kinds.
            QCOMPARE(e.kind(), DatabaseError::Kind::Failed);
        }
        QCOMPARE(ran, accepted);
    }

    void aFailedTransactionLeavesNothing()
    {
        WorkingFolder folder;
        {
            Database dados(DatabaseFile::Dados, folder.path());
            // The transaction is begun and the Database is destroyed without a commit. Reopening
            // finds no row, so closing undoes it.
            dados.beginTransaction();
            dados.run(QStringLiteral("INSERT INTO TbDiario (sn) VALUES ('A010101')"));
            // Closed without commit, as when a failure leaves the handler.
        }
        Database dados(DatabaseFile::Dados, folder.path());
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbDiario")).toInt(), 0);
    }

    void formataValor_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // formata_valor turns cents into euros with a comma and always two decimal digits: 1205
        // gives "12,05", and 5 gives "0,05".
        QTest::newRow("1234") << qint64(1234) << QStringLiteral("12,34");
        QTest::newRow("1205") << qint64(1205) << QStringLiteral("12,05");
        QTest::newRow("5") << qint64(5) << QStringLiteral("0,05");
        QTest::newRow("0") << qint64(0) << QStringLiteral("0,00");
        // No thousands separator is written: 123456789 gives "1234567,89".
        QTest::newRow("no thousands separator") << qint64(123456789) << QStringLiteral("1234567,89");
    }

    void formataValor()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(formata_valor(cents), text);
    }

    void amountTextsReadBack()
    {
        // What the update report stores as text sums back to the cents it came from.
        for (qint64 cents : {qint64(0), qint64(5), qint64(1205), qint64(-1234), qint64(123456789)})
            QCOMPARE(centsOfAmountText(formata_valor(cents)), std::optional<qint64>(cents));
        // A text with one decimal digit is not an amount text, so no cents are returned.
        QCOMPARE(centsOfAmountText(QStringLiteral("12,3")), std::nullopt);
        // euroText is the same amount followed by a space and the euro sign.
        QCOMPARE(euroText(1234), QStringLiteral("12,34 €"));
    }

    void storedAmountsAreMoney_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<double>("euros");
        // fromStored accepts whole cents as an integer, or an amount text with a comma. A negative
        // amount keeps its sign.
        QTest::newRow("whole cents") << QVariant(qint64(1234)) << qint64(1234) << 12.34;
        QTest::newRow("an amount text") << QVariant(QStringLiteral("12,34")) << qint64(1234) << 12.34;
        QTest::newRow("a negative amount text") << QVariant(QStringLiteral("-0,05")) << qint64(-5) << -0.05;
        // A null stored value counts as 0.
        QTest::newRow("nothing") << QVariant() << qint64(0) << 0.0;
    }

    void storedAmountsAreMoney()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, cents);
        QFETCH(double, euros);
        const Money amount = Money::fromStored(stored);
        QCOMPARE(amount.cents(), cents);
        QCOMPARE(amount.euros(), euros);
        // decimalText reads back to the same Money.
        QCOMPARE(Money::fromAmountText(amount.decimalText()), std::optional<Money>(amount));
        // With a point as separator, decimalText equals formata_valor with the comma replaced.
        QCOMPARE(amount.decimalText(QLatin1Char('.')),
                 formata_valor(cents).replace(QLatin1Char(','), QLatin1Char('.')));
        // Money(1) is one cent.
        QCOMPARE((amount + Money(1)).cents(), cents + 1);
    }

    void halvesGoToTheEvenNeighbour_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Exact halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2, and -2.5
        // gives -2.
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        // Anything above the half goes up: 2.5000001 gives 3.
        QTest::newRow("2.5000001") << 2.5000001 << 3.0;
    }

    void halvesGoToTheEvenNeighbour()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
        // The cents of a revenue and the thousandths of an income alike.
        QCOMPARE(addRounded(0, value), qint32(rounded));
        // The same rounding applied at the thousandths: 2.5 / 1000 rounds to 2 / 1000.
        QCOMPARE(roundedToThousandths(value / 1000.0), rounded / 1000.0);
    }

    void setUpTool()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("office"));
        QProcess tool;
        // init makes the folder, "office", which does not exist yet, and exits with 0.
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("init"), folder});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        // Each database file is made in it, and each report template is copied byte for byte from
        // the templates folder.
        for (DatabaseFile file : allDatabaseFiles())
            QVERIFY(QFileInfo::exists(QDir(folder).filePath(databaseFileName(file))));
        // Beside them, every report template the program prints with.
        for (const QString &name : reportTemplateNames())
            QCOMPARE(fileBytes(QDir(folder).filePath(name)),
                     fileBytes(QDir(QStringLiteral(BRISVANA_TEMPLATES_FOLDER)).filePath(name)));
        const QByteArray before = fileBytes(QDir(folder).filePath(QStringLiteral("Definições.mdb")));

        // A second init on the same folder fails, says "already exists" on standard error, and
        // leaves Definições.mdb byte for byte as it was.
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("init"), folder});
        QVERIFY(tool.waitForFinished());
        QVERIFY(tool.exitCode() != 0);
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("already exists")));
        QCOMPARE(fileBytes(QDir(folder).filePath(QStringLiteral("Definições.mdb"))), before);

        // create with no folder given exits with a code other than zero.
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("create")});
        QVERIFY(tool.waitForFinished());
        QVERIFY(tool.exitCode() != 0);
    }

    // init on a full disk says which file could not be made and why, and
    // leaves nothing behind.
    void setUpToolOnAFullDisk()
    {
        SmallDisk disk(1024 * 1024);
        if (!disk.isValid())
            QSKIP("this machine cannot mount a small disk");
        disk.fill();
        // Hidden entries are listed too, so any file left behind would show in the comparison
        // after the run.
        const QStringList before = QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("init"), disk.path()});
        QVERIFY(tool.waitForFinished());
        // A normal exit with exit code exactly 1 means the tool reported the failure itself rather
        // than crashing.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        // The message gives the full path of Definições.mdb and says the disk is full.
        QVERIFY2(said.contains(QDir(disk.path()).filePath(QStringLiteral("Definições.mdb")))
                     && said.contains(QStringLiteral("the disk is full")),
                 qPrintable(said));
        // No SQL statement text reaches the message.
        QVERIFY2(!said.contains(QStringLiteral("CREATE")), qPrintable(said));
        // The folder's listing must match the one taken before init, so init leaves nothing
        // behind.
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
