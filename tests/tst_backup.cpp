// Backups of a working folder, taken while recordings write, put back, and
// the check of a folder's files against the program's own rules.

#include "store/backup.h"
#include "store/database.h"
#include "store/folder_check.h"
#include "store/folder_lock.h"
#include "store/server_config.h"
#include "store/working_folder_setup.h"
#include "support/recorded_route.h"
#include "support/working_folder.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/stat.h>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Every row of every table of the three files of FOLDER, as one hash.
QByteArray contents(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (DatabaseFile file : allDatabaseFiles()) {
        Database db(file, folder);
        for (const QString &table :
             db.texts(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
            hash.addData(table.toUtf8());
            QSqlQuery q = db.run(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (q.next()) {
                for (int c = 0; c < q.record().count(); ++c)
                    hash.addData(q.value(c).toString().toUtf8() + '|');
            }
        }
    }
    return hash.result();
}

// Another program writes into the three files of FOLDER in one transaction
// and is killed (SIGKILL) once part of its writing has reached the files:
// each file keeps the journal of what that writing replaced.
void killInTheMiddleOfAWrite(const QString &folder)
{
    QProcess writer;
    writer.start(QStringLiteral(BRISVANA_FILE_HOLDER), {QStringLiteral("spill"), folder});
    QVERIFY(writer.waitForReadyRead(60000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("held"));
    writer.kill();
    QVERIFY(writer.waitForFinished(60000));
    for (DatabaseFile file : allDatabaseFiles())
        QVERIFY(QFileInfo(QDir(folder).filePath(databaseFileName(file) + QStringLiteral("-journal"))).size() > 1024);
}

// What the engine keeps beside the files of FOLDER: journals, logs,
// super-journals.
QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mdb-*")}, QDir::Files | QDir::Hidden);
}

int readings(const QString &folder)
{
    Database dados(DatabaseFile::Dados, folder);
    return dados.value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt();
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // A folder without its files gets no copy, and no folder for copies:
    // the copy before a transfer and the tool's alike.
    void aFolderWithoutFilesGetsNoBackupsFolder()
    {
        QTemporaryDir folder;
        const QString backups = QDir(folder.path()).filePath(QStringLiteral("backups"));
        try {
            backupBeforeTransfer(folder.path());
            QFAIL("a folder without files was backed up");
        } catch (const BackupError &error) {
            QVERIFY2(error.userText().contains(QStringLiteral(".mdb")), qPrintable(error.userText()));
        }
        QVERIFY(!QFileInfo::exists(backups));
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("backup"), folder.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(!QFileInfo::exists(backups));
    }

    void restoredBackupEqualsTheOriginal()
    {
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        const QByteArray original = contents(folder.path());
        QTemporaryDir backups;
        const QString backup =
            backupWorkingFolder(folder.path(), backups.path(), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        QCOMPARE(QFileInfo(backup).fileName(), QStringLiteral("brisvana-2026-12-01_090000"));
        QCOMPARE(QFileInfo(QDir(backup).filePath(QStringLiteral("Dados.mdb"))).permissions() & 0x0077, 0);

        // Later work, then the backup put back: the folder is as it was, and
        // the files it replaced are kept.
        recordRouteUpdate(folder.path(), 2);
        QVERIFY(contents(folder.path()) != original);
        const QString replaced = restoreBackup(backup, folder.path(), QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
        QCOMPARE(contents(folder.path()), original);
        QCOMPARE(readings(replaced), 6);
        QVERIFY(checkWorkingFolder(folder.path()).isEmpty());
    }

    void damagedBackupIsRefusedAndNothingChanges()
    {
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        QTemporaryDir backups;
        const QString backup = backupWorkingFolder(folder.path(), backups.path());
        QFile reports(QDir(backup).filePath(QStringLiteral("Reports.mdb")));
        QVERIFY(reports.open(QIODevice::WriteOnly | QIODevice::Truncate));
        reports.write("not a database");
        reports.close();
        const QByteArray before = contents(folder.path());
        QVERIFY_THROWS_EXCEPTION(BackupError, restoreBackup(backup, folder.path()));
        QCOMPARE(contents(folder.path()), before);
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("replaced-*")}, QDir::Dirs).size(), 0);
    }

    // While a program holds a working folder, brisvana-db neither puts a
    // backup back into it nor moves it to a server: it names the folder and
    // the program that holds it, and nothing changes.
    void aFolderInUseIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("serverFolderHeld");
        QTest::newRow("restore into it") << "restore" << false;
        QTest::newRow("migrate from it") << "migrate" << false;
        QTest::newRow("migrate to it") << "migrate" << true;
    }

    void aFolderInUseIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(bool, serverFolderHeld);
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        QTemporaryDir backups;
        const QString backup = backupWorkingFolder(folder.path(), backups.path());
        recordRouteUpdate(folder.path(), 2);
        const QByteArray before = contents(folder.path());
        // A server folder whose server is never reached.
        QTemporaryDir server;
        writeServerConfig(server.path(), parseServerConfig(QStringLiteral("host=/nowhere dbname=brisvana")));

        const QString held = serverFolderHeld ? server.path() : folder.path();
        const FolderLock program(held, QStringLiteral("brisvana"));
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), command == QLatin1String("restore")
                                                         ? QStringList{command, backup, folder.path()}
                                                         : QStringList{command, folder.path(), server.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(said.contains(
                     held + QStringLiteral(" is in use by brisvana (pid %1 ").arg(QCoreApplication::applicationPid())),
                 qPrintable(said));
        QCOMPARE(contents(folder.path()), before);
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("replaced-*")}, QDir::Dirs).size(), 0);
    }

    // A folder whose data is on a server uses no files: a backup of files
    // put there would be left unused while the program goes on with the
    // server. Refused, saying why; nothing changes.
    void noFilesAreRestoredIntoAServerFolder()
    {
        WorkingFolder folder;
        QTemporaryDir backups;
        const QString backup = backupWorkingFolder(folder.path(), backups.path());
        QTemporaryDir server;
        writeServerConfig(server.path(), parseServerConfig(QStringLiteral("host=/nowhere dbname=brisvana")));
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("restore"), backup, server.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("servidor.conf")) && said.contains(QStringLiteral("pg_restore")),
                 qPrintable(said));
        QCOMPARE(QDir(server.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{serverConfigFileName()});
    }

    // A program killed in the middle of a recording leaves a journal beside
    // each file, which the engine plays back into that file when it next
    // opens it. A backup taken then holds the files as they were before that
    // recording; a backup put back stays as it was, with no journal of the
    // files it replaced beside it, and the files it replaced are whole.
    void aKilledWritersJournalsStayWithTheirFiles_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }

    void aKilledWritersJournalsStayWithTheirFiles()
    {
        QFETCH(bool, restore);
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        QTemporaryDir backups;
        const QString backup =
            backupWorkingFolder(folder.path(), backups.path(), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        recordRouteUpdate(folder.path(), 2);
        const QByteArray beforeTheKill = contents(folder.path());
        killInTheMiddleOfAWrite(folder.path());

        if (!restore) {
            const QString taken =
                backupWorkingFolder(folder.path(), backups.path(), QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
            QCOMPARE(journalsIn(taken), QStringList());
            QCOMPARE(checkWorkingFolder(taken), QStringList());
            QCOMPARE(contents(taken), beforeTheKill);
            QCOMPARE(contents(folder.path()), beforeTheKill);
            return;
        }
        const QString replaced = restoreBackup(backup, folder.path());
        QCOMPARE(journalsIn(folder.path()), QStringList());
        QCOMPARE(checkWorkingFolder(folder.path()), QStringList());
        QCOMPARE(contents(folder.path()), contents(backup));
        QCOMPARE(checkWorkingFolder(replaced), QStringList());
        QCOMPARE(contents(replaced), beforeTheKill);
    }

    void oldBackupsArePruned()
    {
        WorkingFolder folder;
        QTemporaryDir backups;
        for (int i = 0; i < 4; ++i)
            backupWorkingFolder(folder.path(), backups.path(), QDateTime(QDate(2026, 12, 1 + i), QTime(9, 0)));
        pruneBackups(backups.path(), 2);
        const QStringList kept = backupsIn(backups.path());
        QCOMPARE(kept.size(), 2);
        QVERIFY(kept[0].endsWith(QStringLiteral("2026-12-03_090000")));
    }

    // Pruning removes only the folders it made: a link that carries a
    // backup's name, and what it leads to, stay, as does a folder of
    // another name.
    void pruningRemovesOnlyItsOwnFolders()
    {
        WorkingFolder folder;
        const QDir backups(QDir(folder.path()).filePath(QStringLiteral("backups")));
        QVERIFY(backups.mkpath(QStringLiteral(".")));
        QTemporaryDir elsewhere;
        QFile kept(QDir(elsewhere.path()).filePath(QStringLiteral("kept.txt")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        const QStringList links{QStringLiteral("brisvana-0000-00-00_000000"),
                                QStringLiteral("brisvana-2000-01-01_000000")};
        for (const QString &link : links)
            QVERIFY(QFile::link(elsewhere.path(), backups.filePath(link)));
        const QString other = backups.filePath(QStringLiteral("brisvana-notes"));
        QVERIFY(QDir().mkpath(other));
        qputenv("BRISVANA_BACKUPS", "1");
        backupBeforeTransfer(folder.path());
        backupBeforeTransfer(folder.path());
        qunsetenv("BRISVANA_BACKUPS");
        QVERIFY(kept.exists());
        for (const QString &link : links)
            QVERIFY(QFileInfo(backups.filePath(link)).isSymLink());
        QVERIFY(QFileInfo(other).isDir());
        QCOMPARE(backupsIn(backups.path()).size(), 1);
    }

    // A backup cut short leaves its partial folder behind: the next backup
    // before a transfer removes it, never what a link by such a name leads
    // to. A backup's folder and copies are their owner's only.
    void partialFoldersLeftBehindAreRemoved()
    {
        WorkingFolder folder;
        const QDir backups(QDir(folder.path()).filePath(QStringLiteral("backups")));
        const QString cutShort = backups.filePath(QStringLiteral("brisvana-2026-01-01_000000.partial"));
        QVERIFY(QDir().mkpath(cutShort));
        QVERIFY(QFile::copy(folder.file(QStringLiteral("Dados.mdb")),
                            QDir(cutShort).filePath(QStringLiteral("Dados.mdb"))));
        QTemporaryDir elsewhere;
        QFile kept(QDir(elsewhere.path()).filePath(QStringLiteral("kept.txt")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        const QString linked = backups.filePath(QStringLiteral("brisvana-2026-01-02_000000.partial"));
        QVERIFY(QFile::link(elsewhere.path(), linked));
        qputenv("BRISVANA_BACKUPS", "2");
        backupBeforeTransfer(folder.path());
        qunsetenv("BRISVANA_BACKUPS");
        QVERIFY(!QFileInfo::exists(cutShort));
        QVERIFY(QFileInfo(linked).isSymLink());
        QVERIFY(kept.exists());
        const QStringList made = backupsIn(backups.path());
        QCOMPARE(made.size(), 1);
        QCOMPARE(QFileInfo(made[0]).permissions() & 0x0077, 0);
        for (DatabaseFile file : allDatabaseFiles())
            QCOMPARE(QFileInfo(QDir(made[0]).filePath(databaseFileName(file))).permissions() & 0x0077, 0);
    }

    // Whatever the umask, what the program makes for a working folder is its
    // owner's only: the folder and those above it that it makes, backups/
    // and each backup. servidor.conf is written by its owner only, and one
    // that every user may change is refused.
    void foldersAreOwnerOnlyWhateverTheUmask()
    {
        const mode_t umaskBefore = ::umask(0);
        const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
        QTemporaryDir top;
        const QString folder = QDir(top.path()).filePath(QStringLiteral("dados/posto"));
        createWorkingFolder(folder);
        backupBeforeTransfer(folder);
        const QString backups = QDir(folder).filePath(QStringLiteral("backups"));
        const QString server = QDir(top.path()).filePath(QStringLiteral("servidor/posto"));
        writeServerConfig(server, parseServerConfig(QStringLiteral("host=/tmp dbname=brisvana")));
        for (const QString &made :
             {QFileInfo(folder).path(), folder, backups, backupsIn(backups).value(0), QFileInfo(server).path(), server})
            QVERIFY2((QFileInfo(made).permissions() & 0x0077) == 0, qPrintable(made));

        const QString conf = serverConfigPath(server);
        QVERIFY(!(QFileInfo(conf).permissions() & QFileDevice::WriteOther));
        QCOMPARE(serverConfigOf(server)->dbname, QStringLiteral("brisvana"));
        QVERIFY(QFile::setPermissions(conf, QFileInfo(conf).permissions() | QFileDevice::WriteOther));
        try {
            serverConfigOf(server);
            QFAIL("a servidor.conf every user may change was accepted");
        } catch (const ServerConfigError &error) {
            QVERIFY2(error.userText().contains(conf) && error.userText().contains(QStringLiteral("chmod o-w")),
                     qPrintable(error.userText()));
        }
    }

    // Backups taken while another thread records devices hold whole
    // recordings only: every reading with its daily takings, report row and
    // raw record, and the register's counters with it.
    void backupWhileRecordingHoldsWholeDevices()
    {
        WorkingFolder folder;
        registerRoute(folder.path());
        std::atomic<bool> done{false};
        std::thread recorder([&] {
            for (int update = 1; update <= 12; ++update)
                recordRouteUpdate(folder.path(), update);
            done = true;
        });
        QTemporaryDir backups;
        int taken = 0;
        QSet<int> counts;
        while (!done || taken == 0) {
            const QString backup = backupWorkingFolder(folder.path(), backups.path(),
                                                       QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(++taken));
            const QStringList problems = checkWorkingFolder(backup);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            counts << readings(backup);
        }
        recorder.join();
        QVERIFY(checkWorkingFolder(folder.path()).isEmpty());
        qInfo() << taken << "backups, reading counts" << counts.values();
    }

    // Each fault planted in a folder of two route updates; every line the
    // check prints starts with one of SAYS, and each of them is printed.
    void checkFindsEachPlantedFault_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("says");
        const int dados = int(DatabaseFile::Dados);
        const int definicoes = int(DatabaseFile::Definicoes);
        const int reports = int(DatabaseFile::Reports);
        const QString orphanDays = QStringLiteral("daily takings without their reading: ");
        const QString orphanRaw = QStringLiteral("raw record without its reading: ");
        const QString orphanReport = QStringLiteral("report row without its reading: ");
        const QString orphanAlert = QStringLiteral("alert without its reading: ");
        const QString dayRows = QStringLiteral("daily takings rows not matching their readings");
        const QString sums = QStringLiteral("daily takings not adding up to the reading's takings");
        QTest::newRow("daily takings lost") << dados << "DELETE FROM TbDiario WHERE sn = 'A000007'"
                                            << QStringList{"reading without its daily takings: A000007"};
        QTest::newRow("report row lost") << reports << "DELETE FROM Total WHERE sn = 'B010101'"
                                         << QStringList{"reading without its report row: B010101"};
        QTest::newRow("raw record lost") << dados << "DELETE FROM TbRegistosBrutos WHERE sn = 'A051203'"
                                         << QStringList{"reading without its raw record: A051203"};
        QTest::newRow("reading twice")
            << dados << "INSERT INTO TbActualizacoes SELECT * FROM TbActualizacoes WHERE sn = 'A000007'"
            << QStringList{"reading stored more than once: A000007"};
        QTest::newRow("resets not counted")
            << definicoes << "UPDATE Tbdef SET nresets = nresets + 1 WHERE sn = 'A051203'"
            << QStringList{"pool timer's counters"};
        QTest::newRow("outputs not counted") << definicoes << "UPDATE Tbdef SET Out2 = Out2 + 3 WHERE sn = 'B010101'"
                                             << QStringList{"machine's outputs"};
        QTest::newRow("accumulated counter")
            << definicoes << "UPDATE Tbdef SET Total_acumulado = 1 WHERE sn = 'A000007'"
            << QStringList{"accumulated counter (register, last reading): A000007, 1,"};
        QTest::newRow("a reading deleted")
            << dados << "DELETE FROM TbActualizacoes WHERE sn = 'A000007' AND NActualizacao = 1"
            << QStringList{orphanDays + "A000007, 2026-03-10, 4", orphanRaw + "A000007, 1",
                           orphanReport + "A000007, 10-03-2026 às 11:07"};
        QTest::newRow("every reading of a device deleted")
            << dados << "DELETE FROM TbActualizacoes WHERE sn = 'B010101'"
            << QStringList{orphanDays + "B010101, 2026-03-10",
                           orphanDays + "B010101, 2026-03-19",
                           orphanRaw + "B010101, 1",
                           orphanRaw + "B010101, 2",
                           orphanReport + "B010101",
                           orphanAlert + "B010101, 19-03-2026 às 10:07",
                           "accumulated counter (register, last reading): B010101, 102014, 0"};
        QTest::newRow("a reading at an impossible time")
            << dados
            << "UPDATE TbActualizacoes SET DataHora = '19-03-2026 às 24:77' WHERE sn = 'A051203' AND "
               "NActualizacao = 2"
            << QStringList{"reading at an impossible time (device, time, update): A051203, 19-03-2026 às 24:77, 2",
                           "reading without its report row: A051203, 19-03-2026 às 24:77",
                           orphanReport + "A051203, 19-03-2026 às 09:07"};
        QTest::newRow("a day's takings changed")
            << dados
            << "UPDATE TbDiario SET Valor = Valor + 100 WHERE sn = 'A051203' AND data = '2026-03-18' "
               "AND Data_Actualizacao = '2026-03-19'"
            << QStringList{sums + " (expected, found): A051203, 19-03-2026 às 09:07, "};
        QTest::newRow("a day's row deleted")
            << dados << "DELETE FROM TbDiario WHERE sn = 'A000007' AND Data_Actualizacao = '2026-03-10' AND Dia = 2"
            << QStringList{dayRows + " (day, rows expected, rows found): A000007, 2026-03-10, 4, 3"};
        QTest::newRow("a day's row twice")
            << dados
            << "INSERT INTO TbDiario SELECT * FROM TbDiario WHERE sn = 'B010101' "
               "AND Data_Actualizacao = '2026-03-19' AND Dia = 0"
            << QStringList{dayRows + " (day, rows expected, rows found): B010101, 2026-03-19, 4, 5"};
    }

    void checkFindsEachPlantedFault()
    {
        QFETCH(int, file);
        QFETCH(QString, sql);
        QFETCH(QStringList, says);
        WorkingFolder folder;
        registerRoute(folder.path());
        recordRouteUpdate(folder.path(), 1);
        recordRouteUpdate(folder.path(), 2);
        QCOMPARE(checkWorkingFolder(folder.path()), QStringList());
        {
            Database db(DatabaseFile(file), folder.path());
            db.run(sql);
        }
        const QStringList problems = checkWorkingFolder(folder.path());
        QVERIFY(!problems.isEmpty());
        for (const QString &problem : problems) {
            const bool expected =
                std::any_of(says.begin(), says.end(), [&](const QString &start) { return problem.startsWith(start); });
            QVERIFY2(expected, qPrintable(problem));
        }
        for (const QString &start : says) {
            const bool found = std::any_of(problems.begin(), problems.end(),
                                           [&](const QString &problem) { return problem.startsWith(start); });
            QVERIFY2(found, qPrintable(start + QStringLiteral(" is missing from:\n") + problems.join('\n')));
        }

        // The command line says the same, with exit code 1.
        QProcess tool;
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("check"), folder.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), problems.join(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
