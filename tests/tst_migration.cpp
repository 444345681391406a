// A working folder's files moved to a server: brisvana-db init --server and
// migrate, and every query then gives on the server what it gave on the
// files.

#include "key_image.h"
#include "link/decoding.h"
#include "queries/client/client_query.h"
#include "queries/priority/priority_visits.h"
#include "queries/revenue/revenue_query.h"
#include "queries/update/update_query.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/engines/migration.h"
#include "store/folder_check.h"
#include "store/recording.h"
#include "store/server_config.h"
#include "store/settings.h"
#include "support/working_folder.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The demo register and both demo keys, recorded as two transfers.
void fillFromTheDemo(const QString &folder)
{
    Database definicoes(DatabaseFile::Definicoes, folder);
    QFile sql(QStringLiteral(BRISVANA_DEMO_FOLDER "/register.sql"));
    QVERIFY(sql.open(QIODevice::ReadOnly));
    QString statement;
    for (const QString &line : QString::fromUtf8(sql.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            definicoes.run(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    for (const char *name : {"key.txt", "key-alerts.txt"}) {
        QFile file(QStringLiteral(BRISVANA_DEMO_FOLDER "/") + QLatin1String(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const KeyImage key = parseKeyImage(QString::fromUtf8(file.readAll()));
        QVERIFY(!key.devices.isEmpty());
        Recorder recorder(folder);
        const qint32 numero = recorder.updateNumber();
        UpdateReportTotals totals;
        for (const Pages &pages : key.devices) {
            QStringList texts;
            for (const QByteArray &page : pages)
                texts << QString::fromLatin1(page);
            recorder.record(descodifica_leitura(pages), texts, numero, totals,
                            QDateTime(QDate(2026, 12, 3), QTime(18, 0)));
        }
        advanceUpdateNumber(definicoes);
    }
}

// What the query windows show, for the whole demo, as texts.
QStringList everyQuery(const QString &folder)
{
    QStringList out;
    const QDate first(2026, 10, 1);
    const QDate last(2026, 12, 31);
    for (const RevenueRow &r : runRevenueQuery(folder, first, last, RevenueSelection{}))
        out << QStringLiteral("revenue %1|%2|%3|%4").arg(r.nome, r.localidade, r.sn).arg(r.total);
    Database definicoes(DatabaseFile::Definicoes, folder);
    for (const QString &client : client_query::clientNames(definicoes)) {
        for (const QString &locality : client_query::localities(definicoes, client)) {
            client_query::Request request;
            request.client = client;
            request.locality = locality;
            request.allDevices = true;
            request.first = first;
            request.last = last;
            for (const client_query::Row &row : client_query::run(folder, request).rows)
                out << QStringLiteral("client ") + client_query::gridTexts(row, true).join(QLatin1Char('|'));
        }
    }
    Database dados(DatabaseFile::Dados, folder);
    for (const QString &update : update_query::updates(dados)) {
        for (const update_query::Visit &v : update_query::route(dados, update))
            out << QStringLiteral("route %1|%2|%3|%4").arg(update, v.dataHora, v.localidade, v.nome);
    }
    for (const OverdueDevice &d : refreshPriorityVisits(folder, 30, QStringLiteral("30"), QDate(2027, 1, 15)))
        out << QStringLiteral("priority %1|%2").arg(d.sn, d.dataUltAct);
    return out;
}

} // namespace

class TestMigration : public QObject {
    Q_OBJECT

private slots:
    void queriesAnswerTheSameAfterTheMove()
    {
        if (!testsOnServer())
            QSKIP("a move to a server needs one");
        QTemporaryDir files;
        createDatabaseFiles(files.path());
        fillFromTheDemo(files.path());
        const QStringList onFiles = everyQuery(files.path());
        QVERIFY(onFiles.size() > 20);

        WorkingFolder server;
        const QStringList report = migrateToServer(files.path(), server.path());
        QVERIFY2(report.filter(QStringLiteral("Dados.mdb TbDiario: ")).size() == 1, qPrintable(report.join('\n')));
        QCOMPARE(everyQuery(server.path()), onFiles);

        // The server folder's backup is a dump, its check runs the
        // program's rules on the server.
        QTemporaryDir backups;
        const QString backup = backupWorkingFolder(server.path(), backups.path());
        QVERIFY(QFileInfo(QDir(backup).filePath(QStringLiteral("brisvana.dump"))).size() > 1000);
        QCOMPARE(checkWorkingFolder(server.path()), QStringList());
        {
            Database dados(DatabaseFile::Dados, server.path());
            dados.run(QStringLiteral("DELETE FROM TbRegistosBrutos WHERE sn = 'A010105'"));
        }
        QVERIFY2(checkWorkingFolder(server.path()).filter(QStringLiteral("raw record")).size() >= 1,
                 qPrintable(checkWorkingFolder(server.path()).join('\n')));

        // Once is enough: the server holds rows now.
        QVERIFY_THROWS_EXCEPTION(MigrationError, migrateToServer(files.path(), server.path()));
        // The new numbers go on from the copied ones.
        Database definicoes(DatabaseFile::Definicoes, server.path());
        QCOMPARE(readUpdateNumber(definicoes), 3);
    }

    // The server's backup holds the password hash and the clients'
    // addresses and tax numbers, as the files' backups do: whatever the
    // umask, only its owner may read it.
    void serverBackupIsForItsOwnerOnly()
    {
        if (!testsOnServer())
            QSKIP("a server's backup needs one");
        WorkingFolder server;
        QTemporaryDir backups;
        const mode_t before = ::umask(022);
        const QString backup = backupWorkingFolder(server.path(), backups.path());
        ::umask(before);
        struct stat status { };
        QCOMPARE(::stat(QFile::encodeName(QDir(backup).filePath(QStringLiteral("brisvana.dump"))).constData(), &status),
                 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
    }

    // The server's role of the workstations owns its database and nothing
    // more: the move tells it nothing but what it did.
    void moveAsARoleThatOwnsOnlyItsDatabase()
    {
        if (!testsOnServer())
            QSKIP("a move to a server needs one");
        QTemporaryDir files;
        createDatabaseFiles(files.path());
        fillFromTheDemo(files.path());
        PgCluster &cluster = PgCluster::shared();
        const QString name = cluster.createDatabase();
        QVERIFY2(!name.isEmpty(), qPrintable(cluster.error()));
        const QString role = name + QStringLiteral("_posto");
        QVERIFY2(cluster.exec(name, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role)), qPrintable(cluster.error()));
        QVERIFY2(cluster.exec(name, QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(name, role)),
                 qPrintable(cluster.error()));
        ServerConfig config = cluster.configFor(name);
        config.user = role;
        QTemporaryDir work;
        writeServerConfig(work.path(), config);

        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("migrate"), files.path(), work.path()});
        QVERIFY(tool.waitForFinished(120000));
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(tool.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.trimmed().isEmpty(), qPrintable(said));
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("Migrated ")));
        QCOMPARE(checkWorkingFolder(work.path()), QStringList());
    }

    void initOnAServerAndItsRefusals()
    {
        if (!testsOnServer())
            QSKIP("needs the tests' server");
        PgCluster &cluster = PgCluster::shared();
        const QString name = cluster.createDatabase();
        QVERIFY(!name.isEmpty());
        const ServerConfig config = cluster.configFor(name);
        const QString conninfo = QStringLiteral("host=%1 dbname=%2 user=%3").arg(config.host, name, config.user);
        QTemporaryDir work;
        const QString folder = QDir(work.path()).filePath(QStringLiteral("posto1"));
        const auto tool = [](const QStringList &args) {
            QProcess p;
            p.start(QStringLiteral(BRISVANA_DB_TOOL), args);
            p.waitForFinished(60000);
            return QPair<int, QString>(p.exitCode(),
                                       QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
        };
        const auto [made, said] = tool({QStringLiteral("init"), QStringLiteral("--server"), conninfo, folder});
        QVERIFY2(made == 0, qPrintable(said));
        QCOMPARE(serverConfigOf(folder)->dbname, name);
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("acerto.rpt"))));
        Database(DatabaseFile::Reports, folder); // opens

        // Schemas that exist already are never made again.
        const QString second = QDir(work.path()).filePath(QStringLiteral("posto2"));
        const auto [again, why] = tool({QStringLiteral("init"), QStringLiteral("--server"), conninfo, second});
        QCOMPARE(again, 1);
        QVERIFY2(why.contains(QStringLiteral("already exists")), qPrintable(why));
        QVERIFY(!QFile::exists(serverConfigPath(second)));
        // A password has no place in the file.
        const auto [refused, because] = tool(
            {QStringLiteral("init"), QStringLiteral("--server"), conninfo + QStringLiteral(" password=x"), second});
        QCOMPARE(refused, 1);
        QVERIFY2(because.contains(QStringLiteral("pgpass")), qPrintable(because));
    }

    void workstationCopiesFollowAnUpgradeOfTheirTables()
    {
        if (!testsOnServer())
            QSKIP("files have no workstation copies");
        WorkingFolder folder;
        {
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            storePortDevice(definicoes, 2, QStringLiteral("/dev/ttyUSB7"));
        }
        // A later version adds a column to a table each workstation copies.
        QVERIFY(PgCluster::shared().exec(
            serverConfigOf(folder.path())->dbname,
            QStringLiteral("ALTER TABLE definicoes.tbportasserie ADD COLUMN velocidade integer")));
        // The next connection finds its copy out of date and makes it again.
        server_connection::closeIdle();
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        QCOMPARE(definicoes.columnsOf(QStringLiteral("TbPortasSerie")),
                 (QStringList{QStringLiteral("porta"), QStringLiteral("dispositivo"), QStringLiteral("velocidade")}));
        QCOMPARE(readPortDevices(definicoes), (QMap<int, QString>{{2, QStringLiteral("/dev/ttyUSB7")}}));
        definicoes.run(QStringLiteral("UPDATE TbPortasSerie SET velocidade = 9600"));
        storePortDevice(definicoes, 3, QStringLiteral("/dev/ttyUSB8"));
        QCOMPARE(readPortDevices(definicoes).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
