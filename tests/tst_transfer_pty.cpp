// Golden transfers: the terminal simulator plays the demo key on a
// pseudo-terminal, the program reads it through the real serial port, and
// every table it writes is compared with the checked-in expectation.
// BRISVANA_UPDATE_GOLDEN=1 writes the expectation anew (look at the diff!).

#include "context/app_context.h"
#include "link/qt_serial_port.h"
#include "link/receiver.h"
#include "platform/flex_grid.h"
#include "register/form_configuracao.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "store/engines/migration.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"
#include "transfer/form_rel_act.h"
#include "transfer/transfer_sequence.h"

#include <QComboBox>
#include <QProcess>
#include <QSqlRecord>
#include <QToolButton>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Folder with the demo data, fixed at build time; its register.sql seeds the register and its
// key.txt is what the simulator plays.
const QString kDemo = QStringLiteral(BRISVANA_DEMO_FOLDER);
// Expectation file that goldenDemoTransfer compares the dump with, and rewrites when
// BRISVANA_UPDATE_GOLDEN is 1.
const QString kGolden = QStringLiteral(BRISVANA_GOLDEN_FOLDER "/demo_transfer.txt");

// The simulator on its pseudo-terminal, used as Com 1.
class Simulator {
public:
    // Starts the terminal tool and waits up to 10 s for its first output line, taken as the
    // pseudo-terminal's path. BRISVANA_COM1 is set to that path even when nothing arrived, in
    // which case it is empty. It must be built before any Program, so the program's start-up
    // already sees Com 1.
    explicit Simulator(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(BRISVANA_TERMINAL_TOOL), arguments);
        if (m_process.waitForReadyRead(10000))
            m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        qputenv("BRISVANA_COM1", m_path.toLocal8Bit());
    }
    // Terminates the tool and waits up to 5 s. Each test builds the Simulator before its Program,
    // so the Program, built later, is destroyed first and the terminal goes away only after the
    // program is gone.
    ~Simulator()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    // False when the tool printed nothing within the wait (empty path) or printed anything other
    // than a device path.
    bool started() const { return m_path.startsWith(QLatin1String("/dev/")); }

private:
    QProcess m_process;
    QString m_path;
};

// Pipes register.sql into the sqlite3 command-line tool on the given file. QVERIFY and QCOMPARE in
// this helper return only from the helper; the failure is recorded, but the calling test goes on.
void loadDemoRegister(const QString &definicoesFile)
{
    QProcess sqlite;
    sqlite.setStandardInputFile(kDemo + QStringLiteral("/register.sql"));
    sqlite.start(QStringLiteral("sqlite3"), {definicoesFile});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(sqlite.exitCode(), 0);
}

// The demo register, written for the files: on a server it goes there as an
// operator's files would, by a migration.
void loadDemoRegister(const WorkingFolder &folder)
{
    // With files, the register goes straight into the working folder's Definições.mdb.
    if (!testsOnServer()) {
        loadDemoRegister(folder.file(QStringLiteral("Definições.mdb")));
        return;
    }
    // On a server, fresh files are made in a temporary folder, seeded, then migrated into the
    // folder's server database. The temporary folder is deleted when this function returns, after
    // the migration.
    QTemporaryDir files;
    createDatabaseFiles(files.path());
    loadDemoRegister(QDir(files.path()).filePath(QStringLiteral("Definições.mdb")));
    migrateToServer(files.path(), folder.path());
}

// NULL is written as the word NULL, so it differs from an empty string. Doubles keep 10
// significant digits: 45.0 gives "45" and 0.1+0.2 gives "0.3".
QString valueText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 10);
    // One line per row: line breaks inside a value are written as \r and \n.
    return v.toString()
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// Every row of TABLE in the order it was written, without the columns that
// hold the PC's clock.
QStringList dumpTable(Database &db, const QString &table, const QStringList &clockColumns = {})
{
    // A "[name]" header line separates the tables in the dump.
    QStringList lines{QStringLiteral("[%1]").arg(table)};
    // The table name goes into the SQL as given, so callers quote names that need it, as with
    // "TbActualização". Ordering by rowid makes the rows come out in the order they were written.
    QSqlQuery q = db.run(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList cells;
        for (int c = 0; c < r.count(); ++c) {
            // A server's tables add their row order as a column.
            if (testsOnServer() && r.fieldName(c) == QLatin1String("rowid"))
                continue;
            // Matched without regard to case, so a server's lower-case column names are still left
            // out.
            if (!clockColumns.contains(r.fieldName(c), Qt::CaseInsensitive))
                cells << r.fieldName(c) + QLatin1Char('=') + valueText(r.value(c));
        }
        // Cells are joined with '|'. A row whose columns are all skipped still gives an empty
        // line, so row counts stay visible.
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// A line of the dump as a server names the columns: in lower case.
QString withLowerCaseNames(const QString &line)
{
    // Only the text before the first '=' of each cell is lowered, for example "Tipo=A|SN=A010230"
    // becomes "tipo=A|sn=A010230". A cell with no '=', or starting with one, is kept as it is.
    QStringList cells = line.split(QLatin1Char('|'));
    for (QString &cell : cells) {
        const qsizetype equals = cell.indexOf(QLatin1Char('='));
        if (equals > 0)
            cell = cell.left(equals).toLower() + cell.mid(equals);
    }
    return cells.join(QLatin1Char('|'));
}

// Dumps the tables in a fixed order, then the report window's grid. That order is the order of the
// expectation file. One connection on Definições reads all three databases by attaching Dados and
// Reports as "dados" and "reports".
QStringList dumpEverything(const QString &folder, FlexGrid &grid)
{
    QStringList lines;
    {
        // The Database lives only in this block, so it is destroyed before the grid is read and
        // the function returns.
        Database db(DatabaseFile::Definicoes, folder);
        lines << dumpTable(db, QStringLiteral("TbComunicações"), {QStringLiteral("pwd")});
        lines << dumpTable(db, QStringLiteral("Tbdef"));
        db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
        db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
        lines << dumpTable(db, QStringLiteral("dados.TbActualizacoes"), {QStringLiteral("datasis")});
        lines << dumpTable(db, QStringLiteral("dados.TbDiario"));
        lines << dumpTable(db, QStringLiteral("dados.TbRegistosBrutos"), {QStringLiteral("recebido")});
        lines << dumpTable(db, QStringLiteral("reports.Total"), {QStringLiteral("Datasys")});
        lines << dumpTable(db, QStringLiteral("reports.\"TbActualização\""), {QStringLiteral("Datasys")});
    }
    // Each grid row becomes one line, every column included, empty cells as empty text.
    lines << QStringLiteral("[grid]");
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c)
            cells << grid.textMatrix(r, c);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// Runs the real program on a working folder. Messages shown during load and show are kept in
// startupMessages and then cleared, so that `messages` afterwards holds only what the transfer
// raises. Members are destroyed in reverse order, so the window goes before the context and port
// it was given.
struct Program {
    MessageRecorder messages;
    QtSerialPort port;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Form_inicio> window;

    explicit Program(const QString &folder)
    {
        context = std::make_unique<AppContext>(messages, folder);
        window = std::make_unique<Form_inicio>(*context, port);
        window->load();
        window->show();
        startupMessages = messages.texts();
        messages.messages.clear();
    }
    QStringList startupMessages;
    void pressTransfer()
    {
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Command_actulizacao")), Qt::LeftButton);
    }
};

} // namespace

class TestTransferPty : public QObject {
    Q_OBJECT
private slots:
    // The C locale makes the program's number and date text independent of the machine's locale,
    // so the output can match the expectation file.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void goldenDemoTransfer()
    {
        WorkingFolder folder;
        loadDemoRegister(folder);
        {
            // The device the demo register leaves out, registered beforehand.
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            // A fixed Data_ult_act keeps the dumped Tbdef row the same whatever day the test runs.
            definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, "
                                          "Cliente_localidade, Data_ult_act) VALUES ('A', 'A010230', 45, 'Mesa', 1, "
                                          "'Café Nova Estrela', 'Guimarães', '08-11-2026')"));
        }
        // Frames back to back: one write for the six frames of a device.
        Simulator simulator({QStringLiteral("--back-to-back"), kDemo + QStringLiteral("/key.txt")});
        QVERIFY(simulator.started());
        Program program(folder.path());
        // Start-up must already have found the terminal, since the simulator runs before the
        // Program is built.
        QVERIFY(program.context->state.link.terminal_presente);
        program.pressTransfer();
        // The report window becoming visible marks the end of the transfer; the test waits up to
        // 30 s for it.
        QTRY_VERIFY_WITH_TIMEOUT(
            program.window->transfer().reportWindow() && program.window->transfer().reportWindow()->isVisible(), 30000);
        QVERIFY2(program.messages.messages.isEmpty(), qPrintable(program.messages.texts().join('\n')));

        const QStringList dump = dumpEverything(folder.path(), program.window->transfer().reportWindow()->grid());
        // In update mode the new dump is written first and then compared with itself. The test
        // passes, and the diff of the file is what needs checking.
        if (qEnvironmentVariableIntValue("BRISVANA_UPDATE_GOLDEN") == 1) {
            QFile out(kGolden);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(dump.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
        QFile expected(kGolden);
        QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(kGolden));
        // trimmed drops the final newline written above, so no empty last line is compared.
        const QStringList golden = QString::fromUtf8(expected.readAll()).trimmed().split(QLatin1Char('\n'));
        // Lines are compared one by one before the sizes, so a failure names the first differing
        // line. On a server the expected names are lowered to match.
        for (qsizetype i = 0; i < qMin(golden.size(), dump.size()); ++i)
            QCOMPARE(dump[i], testsOnServer() ? withLowerCaseNames(golden[i]) : golden[i]);
        QCOMPARE(dump.size(), golden.size());
    }

    void lateAndBatchedPresenceAnswers()
    {
        // A terminal behind an adapter that holds its answers: each "&" is
        // answered 25 ms late, all those of the meantime at once ("SSS").
        WorkingFolder folder;
        loadDemoRegister(folder);
        {
            // Every device registered and read lately: no start-up warning.
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, "
                                          "Cliente_localidade) VALUES ('A', 'A010230', 45, 'Mesa', 1, "
                                          "'Café Nova Estrela', 'Guimarães')"));
            // Every device gets today's date, so the "more than 30 days" warning cannot appear at
            // start-up.
            definicoes.run(QStringLiteral("UPDATE Tbdef SET Data_ult_act = ?"),
                           {QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))});
        }
        Simulator simulator({QStringLiteral("--presence-delay"), QStringLiteral("25"), QStringLiteral("--key-delay"),
                             QStringLiteral("50"), kDemo + QStringLiteral("/key.txt")});
        QVERIFY(simulator.started());
        // Nineteen starts, each Program destroyed at the end of its loop turn. Every start must
        // find the terminal again despite answers that arrive late or together.
        for (int start = 1; start < 20; ++start) {
            Program program(folder.path());
            QVERIFY2(program.startupMessages.isEmpty(), qPrintable(program.startupMessages.join('\n')));
            QVERIFY(program.context->state.link.terminal_presente);
        }
        // The twentieth start, and a transfer right after it.
        Program program(folder.path());
        QVERIFY2(program.startupMessages.isEmpty(), qPrintable(program.startupMessages.join('\n')));
        program.pressTransfer();
        QTRY_VERIFY_WITH_TIMEOUT(
            program.window->transfer().reportWindow() && program.window->transfer().reportWindow()->isVisible(), 30000);
        QVERIFY2(program.messages.messages.isEmpty(), qPrintable(program.messages.texts().join('\n')));
        Database dados(DatabaseFile::Dados, folder.path());
        // Six updates stored despite the delayed presence answers.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), 6);
    }

    void aFrameThatNeverComesEndsTheTransfer()
    {
        WorkingFolder folder;
        loadDemoRegister(folder);
        // The last frame of the second device is never sent.
        Simulator simulator(
            {QStringLiteral("--drop-frame"), QStringLiteral("2:5"), kDemo + QStringLiteral("/key.txt")});
        QVERIFY(simulator.started());
        Program program(folder.path());
        // Set before pressing so that this transfer uses the lower limit of 500.
        program.window->transfer().receiver().setSilenceLimit(500);
        program.pressTransfer();
        // Waits for the first message; the test then expects exactly one, the bad-frame text.
        QTRY_VERIFY_WITH_TIMEOUT(!program.messages.messages.isEmpty(), 30000);
        QCOMPARE(program.messages.texts(), QStringList{Receiver::kBadFrameText});
        QVERIFY(!program.window->transfer().isRunning());
        // The transfer must have stopped and transferencia_em_curso must be back to 0, not left
        // set.
        QCOMPARE(program.context->state.transferencia_em_curso, quint8(0));
        Database dados(DatabaseFile::Dados, folder.path());
        // Only the first device's update is stored; the device whose frame was dropped stores
        // none.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), 1);
    }

    void demoKeyStopsAtTheUnregisteredDevice()
    {
        WorkingFolder folder;
        loadDemoRegister(folder);
        Simulator simulator({QStringLiteral("--pace"), kDemo + QStringLiteral("/key.txt")});
        QVERIFY(simulator.started());
        Program program(folder.path());
        // Without A010230 in Tbdef, start-up warns about devices not updated for more than 30
        // days.
        QCOMPARE(program.startupMessages,
                 QStringList{QStringLiteral("Existem Equipamentos que não são Actualizados há mais de 30 Dias!")});
        program.pressTransfer();
        QTRY_VERIFY_WITH_TIMEOUT(!program.messages.messages.isEmpty(), 30000);
        QCOMPARE(program.messages.texts(),
                 QStringList{QStringLiteral("O dispositivo com SN: A010230 não consta na base de dados! "
                                            "Por favor actualize a base de dados!")});
        // The stop opens the equipment editor with the unknown serial number already chosen in
        // Combo_ns.
        Form_configuracao &editor = program.window->equipmentEditor();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.findChild<QComboBox *>(QStringLiteral("Combo_ns"))->currentText(), QStringLiteral("A010230"));
        Database dados(DatabaseFile::Dados, folder.path());
        // Five updates are kept from before the stop at the unregistered device.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), 5);
    }
};

// Runs the private slots in declaration order, initTestCase first.
QTEST_MAIN(TestTransferPty)
#include "tst_transfer_pty.moc"
