// Where the program works: the command line, the user's data folder, and
// the data folder made on the first start from the desktop.

#include "context/app_context.h"
#include "shell/start_folder.h"
#include "store/database.h"
#include "store/folder_lock.h"
#include "support/legacy_memory_folder.h"
#include "support/message_recorder.h"

#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Notes the captions the box's Yes and No buttons would have when it is
// asked, and declines.
class QuestionButtons final : public MessageService {
public:
    // The captions are translated at the moment the question is shown. That shows whether the
    // run's translator for the platform theme's buttons is already installed. Answering No lets
    // the test expect offerWorkingFolder to return false.
    MessageAnswer show(const Message &) override
    {
        yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
        no = QCoreApplication::translate("QPlatformTheme", "&No");
        return MessageAnswer::No;
    }
    // There is nothing to record here; only the question's captions matter to the test.
    void beep() override { }

    // Both stay empty until show runs, so an empty caption in the comparison means the question
    // was never asked.
    QString yes;
    QString no;
};

} // namespace

class TestStartFolder : public QObject {
    Q_OBJECT
private slots:
    // The expected folder is an absolute path with the trailing slash dropped. Relative names
    // resolve against the "/cwd" the test passes, and --desktop resolves under the XDG_DATA_HOME
    // that commandLine sets. The error column is a piece of the expected message; empty means no
    // error.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("error");
        // With no option, the working folder is the current folder given to startFolderOf.
        QTest::newRow("current folder") << QStringList{"brisvana"} << "/cwd" << false << "";
        // --pasta and --folder both take a folder. The relative "dados" gives "/cwd/dados", and
        // "/srv/b/" loses its trailing slash.
        QTest::newRow("--pasta, relative")
            << QStringList{"brisvana", "--pasta", "dados"} << "/cwd/dados" << false << "";
        QTest::newRow("--folder, absolute")
            << QStringList{"brisvana", "--folder", "/srv/b/"} << "/srv/b" << false << "";
        QTest::newRow("desktop") << QStringList{"brisvana", "--desktop"} << "/xdg/brisvana" << true << "";
        // A folder option after --desktop overrides it and also clears the desktop flag.
        QTest::newRow("a folder after --desktop wins")
            << QStringList{"brisvana", "--desktop", "--pasta", "/x"} << "/x" << false << "";
        // An option at the end with no folder after it is an error. "--pastas" is not taken as a
        // shortened --pasta.
        QTest::newRow("folder missing") << QStringList{"brisvana", "--pasta"} << "" << false << "--pasta needs";
        QTest::newRow("unknown option") << QStringList{"brisvana", "--pastas", "x"} << "" << false << "unknown";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(bool, desktop);
        QFETCH(QString, error);
        // The variable is set to an absolute path so that the desktop row resolves to
        // "/xdg/brisvana" whatever the machine's environment holds.
        qputenv("XDG_DATA_HOME", "/xdg");
        const StartFolder start = startFolderOf(arguments, QStringLiteral("/cwd"));
        // The failure report prints the error actually returned. When an error is expected, only
        // its text is checked.
        QVERIFY2(error.isEmpty() ? start.error.isEmpty() : start.error.contains(error), qPrintable(start.error));
        if (!error.isEmpty())
            return;
        QCOMPARE(start.folder, folder);
        QCOMPARE(start.desktop, desktop);
    }

    void dataFolderFollowsXdg()
    {
        // A relative XDG_DATA_HOME is ignored, just as an unset one is. Both give
        // ~/.local/share/brisvana. The variable is left unset after this test.
        qputenv("XDG_DATA_HOME", "relative/is/ignored");
        QCOMPARE(userDataFolder(), QDir::home().filePath(QStringLiteral(".local/share/brisvana")));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(userDataFolder(), QDir::home().filePath(QStringLiteral(".local/share/brisvana")));
    }

    // The first start from the desktop offers to make the data folder; a
    // folder that holds a database is left to the start-up's own checks.
    void firstStartOffersTheDatabases_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("oneFileThere");
        QTest::newRow("accepted") << true << false;
        QTest::newRow("declined") << false << false;
        QTest::newRow("a file already there") << true << true;
    }

    void firstStartOffersTheDatabases()
    {
        QFETCH(bool, accept);
        QFETCH(bool, oneFileThere);
        // The folder lies two levels down inside the temporary directory. It does not exist unless
        // the row makes it, and everything is removed when home goes out of scope.
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("share/brisvana"));
        // The stray file is empty; only its name counts. A folder already holding the Dados file
        // gets no question, and offerWorkingFolder returns true for it.
        if (oneFileThere) {
            QVERIFY(QDir().mkpath(folder));
            QFile stray(QDir(folder).filePath(databaseFileName(DatabaseFile::Dados)));
            QVERIFY(stray.open(QIODevice::WriteOnly));
        }
        MessageRecorder messages;
        // MessageRecorder answers from this queue in order; one answer covers the single question.
        messages.answers.push_back(accept ? MessageAnswer::Yes : MessageAnswer::No);
        AppContext context(messages, folder);
        QCOMPARE(offerWorkingFolder(context), accept);
        // One question when the folder is new, none when a database file is already there.
        QCOMPARE(messages.messages.size(), oneFileThere ? 0 : 1);
        if (oneFileThere) {
            // Nothing made beside the file that was there.
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
            return;
        }
        // The question names the folder it would make.
        QVERIFY(messages.messages[0].text.contains(folder));
        if (!accept) {
            // Declining creates not even the folder itself.
            QVERIFY(!QFileInfo::exists(folder));
            return;
        }
        // Accepting makes usable database files and, beside them, the acerto.rpt template.
        checkDatabaseFiles(folder); // throws when one cannot be used
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("acerto.rpt"))));
    }

    // The earlier program's folder is told by its Access files under the
    // names of the database files; the program's own files are not such.
    void theEarlierProgramsFolderIsKnownByItsFiles()
    {
        QTemporaryDir folder;
        // An empty folder is not the earlier program's, and neither is one holding this program's
        // own database files.
        QVERIFY(!holdsLegacyFiles(folder.path()));
        createDatabaseFiles(folder.path());
        QVERIFY(!holdsLegacyFiles(folder.path()));
        QTemporaryDir old;
        QFile jet(old.filePath(databaseFileName(DatabaseFile::Dados)));
        QVERIFY(jet.open(QIODevice::WriteOnly));
        // The length is given so that the leading zero bytes are written. A file with this header
        // under the Dados name marks its folder as the earlier program's.
        jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
        jet.close();
        QVERIFY(holdsLegacyFiles(old.path()));
    }

    void theEarlierProgramsFolderOffersTheImport_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("fileMissing");
        QTest::addColumn<bool>("targetHoldsDatabases");
        QTest::newRow("imported") << true << false << false;
        QTest::newRow("declined") << false << false << false;
        QTest::newRow("a file missing") << true << true << false;
        QTest::newRow("a folder with databases") << true << false << true;
    }

    void theEarlierProgramsFolderOffersTheImport()
    {
        QFETCH(bool, accept);
        QFETCH(bool, fileMissing);
        QFETCH(bool, targetHoldsDatabases);
        // The earlier program's files are held in memory, keyed by name. The "a file missing" row
        // erases Dados.mdb from them.
        MemoryFolder old = earlierFolder();
        if (fileMissing)
            old.files.erase(QStringLiteral("Dados.mdb"));
        QTemporaryDir home;
        const QString target = home.filePath(QStringLiteral("share/brisvana"));
        if (targetHoldsDatabases) {
            QVERIFY(QDir().mkpath(target));
            createDatabaseFiles(target);
        }
        MessageRecorder messages;
        // Two answers are queued: the Yes or No to the offer, then Ok for the message reporting
        // the outcome. A decline uses only the first.
        messages.answers.push_back(accept ? MessageAnswer::Yes : MessageAnswer::No);
        messages.answers.push_back(MessageAnswer::Ok);
        // The context's folder "/old" is what the question and the missing-file error name as the
        // earlier program's folder.
        AppContext context(messages, QStringLiteral("/old"));
        const std::optional<QString> folder = offerLegacyImport(context, old, target);
        QVERIFY(messages.messages[0].text.contains(QStringLiteral("/old"))
                && messages.messages[0].text.contains(target));
        // The offer is a Yes/No question naming both the earlier folder and the target.
        QCOMPARE(messages.messages[0].buttons, MessageButtons::YesNo);
        if (!accept) {
            QVERIFY(!folder);
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY(!QFileInfo::exists(target));
            return;
        }
        QCOMPARE(messages.messages.size(), 2);
        const QString told = messages.messages[1].text;
        // Either failure gives no folder and a single error message. A missing file leaves the
        // target uncreated. A target that already held databases keeps them as they were, so Tbdef
        // stays empty.
        if (fileMissing || targetHoldsDatabases) {
            QVERIFY(!folder);
            QCOMPARE(messages.messages[1].icon, MessageIcon::Error);
            QVERIFY2(told.contains(fileMissing ? QStringLiteral("/old/Dados.mdb: missing") : target), qPrintable(told));
            // The folder as it was: none, or the databases it held, empty.
            if (fileMissing) {
                QVERIFY(!QFileInfo::exists(target));
            } else {
                Database definicoes(DatabaseFile::Definicoes, target);
                QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM Tbdef")).toInt(), 0);
            }
            return;
        }
        // On success the target path is returned. The reported message names it, and the two Tbdef
        // rows are the ones imported from the earlier folder.
        QCOMPARE(folder.value_or(QString()), target);
        QVERIFY2(told.contains(target), qPrintable(told));
        checkDatabaseFiles(target); // throws when one cannot be used
        Database definicoes(DatabaseFile::Definicoes, target);
        QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM Tbdef")).toInt(), 2);
        QVERIFY(QFileInfo::exists(QDir(target).filePath(QStringLiteral("acerto.rpt"))));
    }

    // A second program on a working folder in use is refused, told which
    // program holds the folder; once that one ends, the folder is free.
    void aFolderInUseIsRefused()
    {
        QTemporaryDir folder;
        MessageRecorder messages;
        {
            // The lock lives only in this block; its end releases the folder, which the hold after
            // the block depends on.
            const std::unique_ptr<FolderLock> first = holdWorkingFolder(folder.path(), messages);
            QVERIFY(first && first->isHeld());
            QCOMPARE(messages.messages.size(), 0);
            // A second hold from this same process is refused. It adds exactly one error message
            // naming the folder, in native separators, and the holder as "brisvana (processo <pid>
            // ", which is this test's own pid.
            QVERIFY(!holdWorkingFolder(folder.path(), messages));
            QCOMPARE(messages.messages.size(), 1);
            const QString text = messages.messages[0].text;
            QVERIFY2(
                text.contains(QDir::toNativeSeparators(folder.path()))
                    && text.contains(QStringLiteral("brisvana (processo %1 ").arg(QCoreApplication::applicationPid())),
                qPrintable(text));
            QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
        }
        // Once released, the folder can be held again with no new message. The returned lock is a
        // temporary and is released at once.
        QVERIFY(holdWorkingFolder(folder.path(), messages));
        QCOMPARE(messages.messages.size(), 1);
    }

    // The question of the first start is asked in the run's language, the
    // box's own Yes and No buttons included.
    void firstStartQuestionInTheRunsLanguage()
    {
        // The folder does not exist, so the first-start question is asked, and QuestionButtons
        // declines it.
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("share/brisvana"));
        QuestionButtons messages;
        AppContext context(messages, folder);
        QVERIFY(!offerWorkingFolder(context));
        // The Portuguese captions are expected, so the platform theme's translations must already
        // be loaded when the question is shown.
        QCOMPARE(messages.yes, QStringLiteral("&Sim"));
        QCOMPARE(messages.no, QStringLiteral("&Não"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display; every message
// goes through the MessageService given to the code.
QTEST_GUILESS_MAIN(TestStartFolder)
#include "tst_start_folder.moc"
