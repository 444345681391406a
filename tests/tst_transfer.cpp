// Whole transfers through the main window, the receiver, the recording and
// the update report, with a scripted terminal on a scripted port.

#include "context/app_context.h"
#include "key_image.h"
#include "link/receiver.h"
#include "platform/flex_grid.h"
#include "queries/alerts/form_alertas.h"
#include "queries/update/update_query.h"
#include "register/form_configuracao.h"
#include "reports/report_document.h"
#include "reports/report_template.h"
#include "reports/update_report_history.h"
#include "shell/form_inicio.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/settings.h"
#include "support/file_faults.h"
#include "support/message_recorder.h"
#include "support/report_templates.h"
#include "support/scripted_terminal.h"
#include "support/working_folder.h"
#include "transfer/form_actualizacao.h"
#include "transfer/form_rel_act.h"
#include "transfer/transfer_sequence.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <thread>

using namespace brisvana;
using namespace brisvana::test;

namespace {

RegistoRecolha device(const char *sn, int minute, qint32 slot0)
{
    RegistoRecolha r;
    r.tipo_equipamento = sn[0];
    r.sn_par1 = quint8(QByteArray(sn + 1, 2).toInt());
    r.sn_par2 = quint8(QByteArray(sn + 3, 2).toInt());
    r.sn_par3 = quint8(QByteArray(sn + 5, 2).toInt());
    r.dia_leitura = 5;
    r.mes_leitura = 12;
    r.ano_leitura = 26;
    r.hora_leitura = 10;
    r.minuto_leitura = quint8(minute);
    r.keysn = QStringLiteral("00000A1B2C3D");
    r.total_hor = {slot0, 0, 0, 0, 0};
    r.Total_acumulado = 100000 + slot0;
    r.Ndias = 2;
    r.valores_diarios = {slot0 / 2, 0, slot0 / 2};
    return r;
}

struct Fixture {
    WorkingFolder folder;
    // Where the program works: the working folder, or another place it was moved to.
    QString dir = folder.path();
    FakeSerialPort port;
    MessageRecorder messages;
    ScriptedTerminal terminal{port};
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Form_inicio> window;

    Fixture()
    {
        QLocale::setDefault(QLocale::c());
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        const std::tuple<const char *, const char *, const char *, int> devices[] = {
            {"A051203", "Café Central", "Braga", 40}, {"B010101", "Bar do Porto", "Guimarães", 50}};
        for (const auto &[sn, nome, localidade, percent] : devices) {
            RegisterEntry e;
            e.tipo = QString(QLatin1Char(sn[0]));
            e.sn = QLatin1String(sn);
            e.percentagem = percent;
            e.nome = QString::fromUtf8(nome);
            e.localidade = QString::fromUtf8(localidade);
            e.descricao = QStringLiteral("Mesa");
            device_register::addDevice(definicoes, e);
        }
    }

    // The database files and the templates go to FOLDER, which the program works in from then on.
    void moveTo(const QString &target)
    {
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString name = databaseFileName(file);
            QVERIFY(QFile::copy(QDir(dir).filePath(name), QDir(target).filePath(name)));
        }
        dir = target;
        copyReportTemplates(dir);
    }

    void start()
    {
        context = std::make_unique<AppContext>(messages, dir);
        window = std::make_unique<Form_inicio>(*context, port);
        window->load();
        window->show();
    }

    void key(std::initializer_list<RegistoRecolha> records)
    {
        terminal.devices.clear();
        for (const RegistoRecolha &r : records)
            terminal.devices << encodeRecord(r);
    }

    void pressTransfer()
    {
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Command_actulizacao")), Qt::LeftButton);
    }

    Form_rel_act *report() { return window->transfer().reportWindow(); }
    bool reportShown() { return report() && report()->isVisible(); }

    QStringList gridRow(int row)
    {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << report()->grid().textMatrix(row, c);
        return cells;
    }

    int updateNumber()
    {
        Database definicoes(DatabaseFile::Definicoes, dir);
        return readUpdateNumber(definicoes);
    }

    int count(DatabaseFile file, const char *table)
    {
        Database db(file, dir);
        return db.value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromUtf8(table))).toInt();
    }

    // The serial numbers of the update report in the three places that hold
    // it: the grid, TbActualização and the rows the printed report reads.
    QStringList gridSerials()
    {
        QStringList serials;
        for (int row = 1; row < report()->grid().rows() && !gridRow(row)[2].isEmpty(); ++row)
            serials << gridRow(row)[2];
        return serials;
    }
    QStringList tableSerials()
    {
        Database reports(DatabaseFile::Reports, dir);
        QStringList serials;
        QSqlQuery q = reports.run(QStringLiteral("SELECT sn FROM \"TbActualização\" ORDER BY rowid"));
        while (q.next())
            serials << q.value(0).toString();
        return serials;
    }
    QStringList printedSerials()
    {
        const ReportTemplate t = loadReportTemplate(dir, QStringLiteral("actualização.rpt"));
        const qsizetype sn = t.fields().indexOf(QStringLiteral("sn"));
        QStringList serials;
        for (const QVariantList &row : readReportRows(t, dir))
            serials << row.value(sn).toString();
        return serials;
    }
    // The cells of the totals row, the last row of the grid.
    QStringList totalsRow() { return gridRow(report()->grid().rows() - 1); }

    // Runs ACTION when the program sends COMMAND to the terminal, just before
    // the terminal hears it.
    void whenSent(const QByteArray &command, std::function<void()> action)
    {
        std::function<void(const QByteArray &)> answer = terminalAnswer;
        port.onOutput = [answer, command, action](const QByteArray &sent) {
            if (sent == command)
                action();
            answer(sent);
        };
    }
    const std::function<void(const QByteArray &)> terminalAnswer = port.onOutput;
};

const RegistoRecolha kPoolTimer = device("A051203", 7, 1234);
const RegistoRecolha kMachine = device("B010101", 9, 800);

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void wholeTransfer()
    {
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.port.sent, (QByteArrayList{"&", "/*%", "/3%", "/1%", "/1%"}));
        // Whatever waited on the line is dropped before each new command phase.
        QCOMPARE(f.port.sentAfterDiscard, (QByteArrayList{"/*%", "/3%"}));
        QVERIFY(f.messages.messages.isEmpty());

        FlexGrid &grid = f.report()->grid();
        QCOMPARE(f.gridRow(0), (QStringList{"Nome", "Localidade", "SNº", "Descricao", "Apuro", "%", "Receita",
                                            "Acumulado", "Data\\Hora", "NºDias"}));
        QCOMPARE(f.gridRow(1), (QStringList{"Café Central", "Braga", "A051203", "Mesa", "12,34", "40", "4.936",
                                            "1012,34", "05-12-2026 às 10:07", "2"}));
        QCOMPARE(f.gridRow(2), (QStringList{"Bar do Porto", "Guimarães", "B010101", "Mesa", "8,00", "50", "4",
                                            "1008,00", "05-12-2026 às 10:09", "2"}));
        // Two empty rows, then the totals row.
        QCOMPARE(grid.rows(), 6);
        QCOMPARE(f.gridRow(5), (QStringList{"", "", "", "Total:", "20,34", "Total:", "8.936", "", "", ""}));
        QVERIFY(grid.cellBold(5, 6));

        QCOMPARE(f.updateNumber(), 2);
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 2);
        QCOMPARE(f.count(DatabaseFile::Dados, "TbDiario"), 6);
        QCOMPARE(f.count(DatabaseFile::Reports, "TbActualização"), 2);
        // A copy of the files as they were before the key was read (a
        // server keeps its own backups).
        const QStringList backups = backupsIn(QDir(f.folder.path()).filePath(QStringLiteral("backups")));
        if (!testsOnServer()) {
            QCOMPARE(backups.size(), 1);
            QCOMPARE(
                Database(DatabaseFile::Dados, backups[0]).value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")),
                QVariant(0));
        } else {
            QVERIFY(backups.isEmpty());
        }
        QVERIFY(!f.window->transfer().transferWindow()->isVisible());
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));

        // Closing the report leaves the link idle.
        f.report()->close();
        QCOMPARE(f.context->state.link.estado_leitura, quint8(0));
        QVERIFY(!f.port.isOpen());
        QCOMPARE(f.port.threshold, 6);
        QVERIFY(f.window->isVisible());
    }

    void emptyKey()
    {
        Fixture f;
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        // Header, the empty row, two more rows: the totals in row 3.
        QCOMPARE(f.report()->grid().rows(), 4);
        QCOMPARE(f.gridRow(3), (QStringList{"", "", "", "Total:", "0,00", "Total:", "0", "", "", ""}));
        QCOMPARE(f.updateNumber(), 2);
    }

    void badFrameThenASecondTransfer()
    {
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.terminal.badDevice = 1;
        f.terminal.badFrame = 3;
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, Receiver::kBadFrameText);
        QTest::qWait(20); // what was still on the line changes nothing
        QCOMPARE(f.port.sent, (QByteArrayList{"&", "/*%", "/3%", "/1%", "/2%"}));
        QCOMPARE(f.messages.messages.size(), 1);
        Form_actualizacao *transferWindow = f.window->transfer().transferWindow();
        QVERIFY(transferWindow->isVisible());
        QVERIFY(!transferWindow->isMoving());
        QCOMPARE(transferWindow->iconLeft(), Form_actualizacao::kStartLeft);
        QCOMPARE(f.updateNumber(), 1);
        QVERIFY(!f.reportShown());

        // The key is read again: the pool timer is there already.
        f.terminal.badDevice = -1;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 2);
        QCOMPARE(f.gridRow(1)[2], QStringLiteral("A051203"));
        QCOMPARE(f.gridRow(2)[2], QStringLiteral("B010101"));
        QCOMPARE(f.gridRow(5)[4], QStringLiteral("20,34"));
        QCOMPARE(f.report()->findChild<QLabel *>(QStringLiteral("Label_repetidas"))->text(),
                 QStringLiteral("1 leitura da chave já estava guardada e não foi contada de novo."));
        // Both attempts belong to the same update.
        Database dados(DatabaseFile::Dados, f.folder.path());
        QCOMPARE(dados.value("SELECT count(DISTINCT NActualizacao) FROM TbActualizacoes").toInt(), 1);
        QCOMPARE(f.updateNumber(), 2);
    }

    void interruptedCollection_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("message");
        // Bytes "A", 3, 12, 5: the pool timer A051203.
        QTest::newRow("registered device") << QByteArray("1430C050")
                                           << QStringLiteral("O processo de recolha de informação foi interrompido "
                                                             "no equipameno A051203, em Café Central - Braga!");
        QTest::newRow("unknown device") << QByteArray("14303030") << QString();
    }

    void interruptedCollection()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, message);
        Fixture f;
        f.key({kPoolTimer});
        f.terminal.endCode = code;
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QLabel *label = f.report()->findChild<QLabel *>(QStringLiteral("Label_interrupcao"));
        if (message.isEmpty()) {
            QVERIFY(f.messages.messages.isEmpty());
            QVERIFY(label->isHidden());
        } else {
            QCOMPARE(f.messages.texts(), QStringList{message});
            QCOMPARE(f.messages.messages[0].title, QStringLiteral("Atenção!"));
            QCOMPARE(label->text(), message);
            QVERIFY(!label->isHidden());
        }
    }

    void unregisteredDeviceThenContinue()
    {
        // A connection Qt refuses (it says so only as a warning) would leave
        // the editor's return without its effect on the transfer.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
        Fixture f;
        const RegistoRecolha unknown = device("A777777", 8, 500);
        f.key({kPoolTimer, unknown, kMachine});
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text,
                 QStringLiteral("O dispositivo com SN: A777777 não consta na base de dados! "
                                "Por favor actualize a base de dados!"));
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Actualização"));
        // "/2%" to stop, and "/1%" all the same once the recording returned.
        QCOMPARE(f.port.sent.mid(3), (QByteArrayList{"/1%", "/2%", "/1%"}));
        Form_configuracao &editor = f.window->equipmentEditor();
        QTRY_VERIFY(editor.isVisible());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Adicionar contador"));
        QCOMPARE(editor.findChild<QComboBox *>(QStringLiteral("Combo_ns"))->currentText(), QStringLiteral("A777777"));
        QVERIFY(!f.window->transfer().transferWindow()->isVisible());
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 1);

        // The user registers it; the editor sends them back to the transfer.
        editor.findChild<QLineEdit *>(QStringLiteral("Text_percentagem"))->setText(QStringLiteral("45"));
        editor.findChild<QComboBox *>(QStringLiteral("Combo_nome"))->setEditText(QStringLiteral("Snack Bar Avenida"));
        editor.findChild<QComboBox *>(QStringLiteral("Combo_localidade"))->setEditText(QStringLiteral("Braga"));
        QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("Command_ok")), Qt::LeftButton);
        QCOMPARE(f.messages.messages.last().title, QStringLiteral("Actualização"));
        QVERIFY(!editor.isVisible());
        QTRY_VERIFY(!f.window->transfer().transferWindow());

        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 3);
        QCOMPARE(f.gridRow(1)[2], QStringLiteral("A051203"));
        QCOMPARE(f.gridRow(2)[2], QStringLiteral("A777777"));
        QCOMPARE(f.gridRow(3)[2], QStringLiteral("B010101"));
    }

    void terminalMissing()
    {
        Fixture f;
        f.terminal.answersPresence = false;
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text,
                 QStringLiteral("Verifique se o terminal esta ligado ao PC, e repita o processo!"));
        QVERIFY(!f.window->transfer().transferWindow()->isVisible());
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.port.sent.contains("/*%"));
    }

    void terminalAskedAgainBeforeItIsSaidMissing_data()
    {
        QTest::addColumn<bool>("portDeadAtStart");
        QTest::addColumn<bool>("terminalOnLater");
        QTest::addColumn<int>("presenceAsked");
        // The start-up could not open the remembered port: it asked nothing.
        QTest::newRow("remembered port dead, a live one chosen") << true << true << 1;
        // The start-up asked 11 times in vain; the transfer asks once more.
        QTest::newRow("terminal off at start-up, on since") << false << true << 12;
        // Asked again, 11 times at most, and still no answer: missing.
        QTest::newRow("terminal still off") << false << false << 22;
    }

    void terminalAskedAgainBeforeItIsSaidMissing()
    {
        QFETCH(bool, portDeadAtStart);
        QFETCH(bool, terminalOnLater);
        QFETCH(int, presenceAsked);
        Fixture f;
        f.key({kPoolTimer});
        f.terminal.answersPresence = false;
        if (portDeadAtStart)
            f.port.missingPorts = {1};
        f.start();
        QCOMPARE(f.messages.messages.size(), portDeadAtStart ? 1 : 0);
        f.messages.messages.clear();
        QVERIFY(!f.context->state.link.terminal_presente);

        // Another port is chosen; choosing it does not ask the terminal.
        const qsizetype askedAtStart = f.port.sent.count("&");
        f.window->findChild<QAction *>(QStringLiteral("mnu_comm2"))->trigger();
        QCOMPARE(f.port.commPort(), 2);
        QCOMPARE(f.port.sent.count("&"), askedAtStart);
        QVERIFY(f.messages.messages.isEmpty());

        f.terminal.answersPresence = terminalOnLater;
        f.pressTransfer();
        if (terminalOnLater) {
            QTRY_VERIFY(f.reportShown());
            QVERIFY(f.messages.messages.isEmpty());
            QCOMPARE(f.gridSerials(), QStringList{"A051203"});
        } else {
            QTRY_COMPARE(f.messages.messages.size(), 1);
            QCOMPARE(f.messages.messages[0].text,
                     QStringLiteral("Verifique se o terminal esta ligado ao PC, e repita o processo!"));
            QVERIFY(!f.port.sent.contains("/*%"));
            QVERIFY(!f.window->transfer().transferWindow()->isVisible());
        }
        QCOMPARE(f.port.sent.count("&"), presenceAsked);
        QVERIFY(f.window->isVisible());
    }

    void databaseFailuresDuringATransfer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("says");
        const QString definicoes = QStringLiteral("Definições.mdb");
        const QString dados = QStringLiteral("Dados.mdb");
        const QString reports = QStringLiteral("Reports.mdb");
        const QString missing = QStringLiteral("missing");
        const QString foreign = QStringLiteral("foreign");
        const QString readOnly = QStringLiteral("read-only");
        const QString notThere = QStringLiteral("não existe");
        const QString notOurs = QStringLiteral("não é uma base de dados");
        const QString onlyRead = QStringLiteral("só pode ser lido");
        // The fault comes as the terminal is asked for the key (the start of
        // reading fails) or as reading starts (a frame or a recording fails).
        QTest::newRow("Reports.mdb missing at the start") << reports << missing << QByteArray("/*%") << notThere;
        QTest::newRow("Reports.mdb read-only at the start") << reports << readOnly << QByteArray("/*%") << onlyRead;
        QTest::newRow("Definições.mdb missing, first frame") << definicoes << missing << QByteArray("/3%") << notThere;
        QTest::newRow("Definições.mdb foreign, first frame") << definicoes << foreign << QByteArray("/3%") << notOurs;
        QTest::newRow("Definições.mdb read-only, recording") << definicoes << readOnly << QByteArray("/3%") << onlyRead;
        QTest::newRow("Dados.mdb missing, recording") << dados << missing << QByteArray("/3%") << notThere;
        QTest::newRow("Dados.mdb foreign, recording") << dados << foreign << QByteArray("/3%") << notOurs;
        QTest::newRow("Dados.mdb read-only, recording") << dados << readOnly << QByteArray("/3%") << onlyRead;
        QTest::newRow("Reports.mdb missing, recording") << reports << missing << QByteArray("/3%") << notThere;
        QTest::newRow("disk full, recording")
            << QString() << QStringLiteral("full") << QByteArray("/3%") << QStringLiteral("disco está cheio");
        // The same after the first device was recorded, on the connection the
        // transfer already holds.
        QTest::newRow("Dados.mdb missing, second device") << dados << missing << QByteArray("/1%") << notThere;
        QTest::newRow("Dados.mdb read-only, second device") << dados << readOnly << QByteArray("/1%") << onlyRead;
        QTest::newRow("Reports.mdb foreign, second device") << reports << foreign << QByteArray("/1%") << notOurs;
        QTest::newRow("Definições.mdb read-only, second device")
            << definicoes << readOnly << QByteArray("/1%") << onlyRead;
        // Another program holds a file: the one it holds is named, soon.
        const QString inUse = QStringLiteral("está a ser usado por outro programa");
        QTest::newRow("Reports.mdb held by another program at the start")
            << reports << QStringLiteral("exclusive") << QByteArray("/*%") << inUse;
        QTest::newRow("Dados.mdb written by another program, recording")
            << dados << QStringLiteral("write") << QByteArray("/3%") << inUse;
        for (const QString &name : {definicoes, dados, reports})
            QTest::addRow("%s read by another program, recording", qPrintable(name))
                << name << QStringLiteral("read") << QByteArray("/3%") << inUse;
    }

    void databaseFailuresDuringATransfer()
    {
        if (testsOnServer())
            QSKIP("faults of the files themselves; the server's own are below");
        QFETCH(QString, file);
        QFETCH(QString, fault);
        QFETCH(QByteArray, after);
        QFETCH(QString, says);
        Fixture f;
        std::unique_ptr<SmallDisk> disk;
        if (fault == QLatin1String("full")) {
            disk = std::make_unique<SmallDisk>(2 * 1024 * 1024);
            if (!disk->isValid())
                QSKIP("this machine cannot mount a small disk");
            f.moveTo(disk->path());
        }
        if (fault == QLatin1String("read-only") && !ReadOnlyFile(f.folder.file(QStringLiteral("Dados.mdb"))).isValid())
            QSKIP("this machine cannot make a file read-only");
        const QString path = QDir(f.dir).filePath(file);
        // The file as it was when the fault came, to put back afterwards.
        QByteArray saved;
        std::unique_ptr<ReadOnlyFile> readOnly;
        // Another program that holds the file (file_holder read|write|exclusive).
        const bool held = QStringList{"read", "write", "exclusive"}.contains(fault);
        QProcess holder;
        f.key({kPoolTimer, kMachine});
        f.start();
        f.whenSent(after, [&] {
            if (held) {
                holder.start(QStringLiteral(BRISVANA_FILE_HOLDER), {fault, path});
                QVERIFY(holder.waitForReadyRead(60000));
                QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
                return;
            }
            if (!file.isEmpty()) {
                QFile original(path);
                if (original.open(QIODevice::ReadOnly))
                    saved = original.readAll();
            }
            if (fault == QLatin1String("missing")) {
                QFile::remove(path);
            } else if (fault == QLatin1String("foreign")) {
                QFile other(path);
                if (other.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    other.write(QByteArray(8192, 'x'));
            } else if (fault == QLatin1String("read-only")) {
                readOnly = std::make_unique<ReadOnlyFile>(path);
            } else {
                disk->fill();
            }
        });
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);

        // Told once, as what it is, naming the file and the folder.
        const Message &message = f.messages.messages[0];
        QVERIFY2(message.text.contains(says), qPrintable(message.text));
        QVERIFY2(message.text.contains(file), qPrintable(message.text));
        QVERIFY2(message.text.contains(QDir::toNativeSeparators(f.dir)), qPrintable(message.text));
        QCOMPARE(message.title, QStringLiteral("Erro"));
        QCOMPARE(message.icon, MessageIcon::Error);
        // The terminal is told to stop, never to go on; the transfer is over.
        QCOMPARE(f.port.sent.last(), QByteArray("/2%"));
        QCOMPARE(f.port.sent.count("/1%"), after == "/1%" ? 1 : 0);
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QCOMPARE(f.context->state.link.estado_leitura, quint8(0));
        QVERIFY(!f.port.isOpen());
        QVERIFY(!f.window->transfer().isRunning());
        QVERIFY(!f.window->transfer().transferWindow() || !f.window->transfer().transferWindow()->isVisible());
        QVERIFY(f.window->isVisible());
        QTest::qWait(20);
        QCOMPARE(f.messages.messages.size(), 1);

        // The file comes back: a new transfer reads the whole key, nothing twice.
        readOnly.reset();
        if (disk)
            disk->makeRoom();
        if (held) {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(60000));
        } else if (!file.isEmpty()) {
            QFile back(path);
            QVERIFY(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
            back.write(saved);
        }
        f.port.onOutput = f.terminalAnswer;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 2);
        QCOMPARE(f.gridSerials(), (QStringList{"A051203", "B010101"}));
        QCOMPARE(f.tableSerials(), f.gridSerials());
        QCOMPARE(f.updateNumber(), 2);
    }

    void serverConnectionsCut()
    {
        if (!testsOnServer())
            QSKIP("a working folder of files has no connection to lose");
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.start();
        // The server ends every connection of the program, as a restart of
        // the server or a broken network would.
        const QString database = serverConfigOf(f.folder.path())->dbname;
        const auto cutConnections = [&] {
            QVERIFY(
                PgCluster::shared().exec(database, QStringLiteral("SELECT pg_terminate_backend(pid) FROM "
                                                                  "pg_stat_activity WHERE datname = "
                                                                  "current_database() AND pid <> pg_backend_pid()")));
        };

        // Cut while the program waits: the next use connects again, unnoticed.
        cutConnections();
        f.key({kPoolTimer});
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QVERIFY(f.messages.messages.isEmpty());
        f.report()->close();

        // Cut in the middle of a transfer: told once, the transfer is over...
        f.key({kPoolTimer, kMachine});
        f.whenSent("/1%", cutConnections);
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Erro"));
        QVERIFY2(f.messages.messages[0].text.startsWith(QStringLiteral("Não é possível ligar ao servidor")),
                 qPrintable(f.messages.messages[0].text));
        QCOMPARE(f.port.sent.last(), QByteArray("/2%"));
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QVERIFY(!f.window->transfer().isRunning());
        QVERIFY(f.window->isVisible());

        // ...and the next one reads the rest of the key, nothing twice.
        f.port.onOutput = f.terminalAnswer;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 2);
    }

    void serverStoppedInTheMiddleOfATransfer_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("inAStatement");
        // "fast" ends each session with a word from the server; "immediate"
        // drops it without one, as a crash or a broken network does.
        QTest::newRow("immediate, as the key is asked for") << QByteArray("/*%") << "immediate" << false;
        QTest::newRow("fast, between two devices") << QByteArray("/1%") << "fast" << false;
        QTest::newRow("immediate, between two devices") << QByteArray("/1%") << "immediate" << false;
        QTest::newRow("fast, while a device is recorded") << QByteArray("/1%") << "fast" << true;
        QTest::newRow("immediate, while a device is recorded") << QByteArray("/1%") << "immediate" << true;
    }

    void serverStoppedInTheMiddleOfATransfer()
    {
        if (!testsOnServer())
            QSKIP("a working folder of files has no server to stop");
        QFETCH(QByteArray, after);
        QFETCH(QString, mode);
        QFETCH(bool, inAStatement);
        // A server of this test's own, which it stops.
        std::unique_ptr<PgCluster> cluster = PgCluster::throwaway();
        QVERIFY2(cluster->isRunning(), qPrintable(cluster->error()));
        const QString database = cluster->createDatabase();
        QVERIFY2(!database.isEmpty(), qPrintable(cluster->error()));
        QTemporaryDir home;
        writeServerConfig(home.path(), cluster->configFor(database));
        createDatabaseFiles(home.path());
        {
            Database definicoes(DatabaseFile::Definicoes, home.path());
            for (const char *sn : {"A051203", "B010101"}) {
                RegisterEntry e;
                e.tipo = QString(QLatin1Char(sn[0]));
                e.sn = QLatin1String(sn);
                e.percentagem = 40;
                e.nome = QStringLiteral("Café Central");
                e.localidade = QStringLiteral("Braga");
                device_register::addDevice(definicoes, e);
            }
        }
        Fixture f;
        f.dir = home.path();
        f.key({kPoolTimer, kMachine});
        f.start();
        QVERIFY(f.messages.messages.isEmpty());
        // The recording of the next device waits for the register, which
        // another session holds, while the server stops.
        const QString holder = QStringLiteral("register-holder");
        std::thread stopper;
        f.whenSent(after, [&] {
            if (!inAStatement) {
                QVERIFY2(cluster->stop(mode), qPrintable(cluster->error()));
                return;
            }
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), holder);
            const ServerConfig config = cluster->configFor(database);
            db.setHostName(config.host);
            db.setDatabaseName(config.dbname);
            db.setUserName(config.user);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("LOCK TABLE definicoes.tbdef IN ACCESS EXCLUSIVE MODE")));
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                cluster->stop(mode);
            });
        });
        f.pressTransfer();

        // Told once, as the server it is, never as a file of the folder.
        QTRY_COMPARE(f.messages.messages.size(), 1);
        const Message &message = f.messages.messages[0];
        QCOMPARE(message.title, QStringLiteral("Erro"));
        QVERIFY2(message.text.startsWith(QStringLiteral("Não é possível ligar ao servidor")), qPrintable(message.text));
        QCOMPARE(f.port.sent.last(), QByteArray("/2%"));
        QVERIFY(!f.window->transfer().isRunning());
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QVERIFY(f.window->isVisible());

        // The next transfer, with the server still down, says the same.
        f.port.onOutput = f.terminalAnswer;
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 2);
        QVERIFY2(f.messages.messages[1].text.startsWith(QStringLiteral("Não é possível ligar ao servidor")),
                 qPrintable(f.messages.messages[1].text));
        if (stopper.joinable())
            stopper.join();
        QVERIFY(!cluster->isRunning());
        server_connection::closeIdle();
        QSqlDatabase::removeDatabase(holder);
    }

    void impossibleReadingTimesAreBadFrames_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("31 February") << 31 << 2 << 10 << 9;
        QTest::newRow("hour 24, minute 77") << 16 << 12 << 24 << 77;
        QTest::newRow("hour 240, minute 147") << 16 << 12 << 240 << 147;
        QTest::newRow("minute 60") << 16 << 12 << 10 << 60;
    }

    // A device whose clock gives no real day and time is refused as a bad
    // frame: "/2%", the bad-frame message, nothing of it stored, and the
    // transfer is over; the devices before it stay stored.
    void impossibleReadingTimesAreBadFrames()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, hour);
        QFETCH(int, minute);
        Fixture f;
        RegistoRecolha broken = kMachine;
        broken.dia_leitura = quint8(day);
        broken.mes_leitura = quint8(month);
        broken.hora_leitura = quint8(hour);
        broken.minuto_leitura = quint8(minute);
        f.key({kPoolTimer, broken});
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, Receiver::kBadFrameText);
        QCOMPARE(f.messages.messages[0].title, Receiver::kBadFrameTitle);
        QCOMPARE(f.port.sent.mid(2), (QByteArrayList{"/3%", "/1%", "/2%"}));
        QVERIFY(!f.window->transfer().isRunning());
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 1);
        QCOMPARE(f.count(DatabaseFile::Reports, "Total"), 1);
        QCOMPARE(f.updateNumber(), 1);

        f.key({kPoolTimer, kMachine});
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.gridSerials(), (QStringList{"A051203", "B010101"}));
    }

    void retriedUpdateIsOneReport_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("in the same run") << QString();
        QTest::newRow("after a restart") << QStringLiteral("restart");
        QTest::newRow("after an earlier report was shown") << QStringLiteral("history");
    }

    void retriedUpdateKeepsItsStamps_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("in the same run") << QString();
        QTest::newRow("after a restart") << QStringLiteral("restart");
    }

    void retriedUpdateIsOneReport()
    {
        // A bad frame at the second device: the first is stored, the update
        // number stays, and the key is read again as the same update.
        QFETCH(QString, between);
        Fixture f;
        copyReportTemplates(f.dir);
        f.key({kPoolTimer, kMachine});
        f.terminal.badDevice = 1;
        f.terminal.badFrame = 3;
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 1);

        if (between == QLatin1String("restart")) {
            f.window.reset();
            f.context.reset();
            f.start();
        } else if (between == QLatin1String("history")) {
            Database reports(DatabaseFile::Reports, f.dir);
            reports.run(QStringLiteral("INSERT INTO Total (sn, Data_hora) VALUES ('B777777', '01-11-2026 às 09:00')"));
            update_report_history::rebuildReport(reports, QStringLiteral("01-11-2026 às 09:00"));
        }

        f.terminal.badDevice = -1;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 2);
        // The screen and the paper hold the same devices and the same totals.
        const QStringList both{"A051203", "B010101"};
        QCOMPARE(f.gridSerials(), both);
        QCOMPARE(f.tableSerials(), both);
        QCOMPARE(f.printedSerials(), both);
        QCOMPARE(f.totalsRow(), (QStringList{"", "", "", "Total:", "20,34", "Total:", "8.936", "", "", ""}));
        QCOMPARE(f.report()->grid().rows(), 6);
        QCOMPARE(f.updateNumber(), 2);
    }

    // The stamps of an update, in the readings (datasis) and in the report
    // rows (Datasys), are those of its first recorded device, however many
    // attempts and seconds the update takes: the update list and the list of
    // earlier reports show it once.
    void retriedUpdateKeepsItsStamps()
    {
        QFETCH(QString, between);
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.terminal.badDevice = 1;
        f.terminal.badFrame = 3;
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        // The clock moves on to another second before the key is read again.
        QTest::qWait(1100);
        if (between == QLatin1String("restart")) {
            f.window.reset();
            f.context.reset();
            f.start();
        }
        f.terminal.badDevice = -1;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 2);

        Database dados(DatabaseFile::Dados, f.dir);
        QCOMPARE(dados.value("SELECT count(DISTINCT datasis) FROM TbActualizacoes").toInt(), 1);
        QCOMPARE(update_query::updates(dados).size(), 1);
        Database reports(DatabaseFile::Reports, f.dir);
        for (const char *table : {"Total", "TbActualização"}) {
            QCOMPARE(reports.value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromUtf8(table))).toInt(),
                     2);
            QCOMPARE(
                reports
                    .value(QStringLiteral("SELECT count(DISTINCT Datasys) FROM \"%1\"").arg(QString::fromUtf8(table)))
                    .toInt(),
                1);
        }
        // Its two devices were read at 10:07 and 10:09: one earlier report.
        QCOMPARE(update_report_history::readingTimes(reports), QStringList{QStringLiteral("05-12-2026 às 10:07")});
    }

    void updateEndedWithoutItsNumber_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("in the same run") << QString();
        QTest::newRow("after a restart") << QStringLiteral("restart");
        QTest::newRow("still locked") << QStringLiteral("locked");
    }

    // Definições.mdb is locked by another program when the update ends, so
    // its number cannot be advanced then. The next transfer never records
    // under that number: it gives the number up first, and while it cannot,
    // it does not begin.
    void updateEndedWithoutItsNumber()
    {
        if (testsOnServer())
            QSKIP("a lock on the files; a server keeps its numbers itself");
        QFETCH(QString, then);
        Fixture f;
        f.key({kPoolTimer});
        f.start();
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(f.folder.file(databaseFileName(DatabaseFile::Definicoes)));
        QVERIFY(holder.open());
        const auto lock = [&] { QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE"))); };
        const auto unlock = [&] { QVERIFY(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"))); };
        f.whenSent("/1%", lock);
        f.pressTransfer();
        QTRY_VERIFY_WITH_TIMEOUT(f.messages.messages.size() == 1, 20000);
        QVERIFY2(f.messages.messages[0].text.contains(QStringLiteral("Definições.mdb")),
                 qPrintable(f.messages.messages[0].text));
        QVERIFY(f.reportShown());
        QCOMPARE(f.updateNumber(), 1);
        f.report()->close();
        f.port.onOutput = f.terminalAnswer;
        f.key({kMachine});

        if (then == QLatin1String("locked")) {
            // Refused: nothing of the key is read, nothing stored.
            f.pressTransfer();
            QTRY_VERIFY_WITH_TIMEOUT(f.messages.messages.size() == 2, 20000);
            QVERIFY(!f.window->transfer().isRunning());
            QCOMPARE(f.port.sent.count("/3%"), 1);
            QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 1);
        }
        unlock();
        if (then == QLatin1String("restart")) {
            f.window.reset();
            f.context.reset();
            f.start();
        }
        const qsizetype told = f.messages.messages.size();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.messages.messages.size(), told);
        QCOMPARE(f.gridSerials(), QStringList{"B010101"});
        Database dados(DatabaseFile::Dados, f.dir);
        QCOMPARE(dados.value("SELECT NActualizacao FROM TbActualizacoes WHERE sn = 'A051203'").toInt(), 1);
        QCOMPARE(dados.value("SELECT NActualizacao FROM TbActualizacoes WHERE sn = 'B010101'").toInt(), 2);
        QCOMPARE(dados.value("SELECT count(DISTINCT datasis) FROM TbActualizacoes").toInt(), 2);
        QCOMPARE(f.updateNumber(), 3);
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }

    // "Voltar" on the update report while the next update is being read:
    // the report that comes up at its end holds every device of the update,
    // as its totals and the printed report do.
    void reportClosedWhileTheNextUpdateFillsIt()
    {
        Fixture f;
        copyReportTemplates(f.dir);
        f.key({kPoolTimer});
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        f.key({device("A051203", 30, 500), kMachine});
        bool closed = false;
        f.whenSent("/1%", [&] {
            if (!closed) {
                closed = true;
                QTest::mouseClick(f.report()->findChild<QPushButton *>(QStringLiteral("Command_anterior")),
                                  Qt::LeftButton);
            }
        });
        f.pressTransfer();
        QTRY_COMPARE(f.updateNumber(), 3);
        QVERIFY(closed);
        QTRY_VERIFY(f.reportShown());
        const QStringList both{"A051203", "B010101"};
        QCOMPARE(f.gridSerials(), both);
        QCOMPARE(f.tableSerials(), both);
        QCOMPARE(f.printedSerials(), both);
        // Header, the two devices, the empty row, one more row, the totals.
        QCOMPARE(f.report()->grid().rows(), 6);
        QCOMPARE(f.totalsRow()[4], QStringLiteral("13,00"));
    }

    void aNewUpdateStartsAnEmptyReport()
    {
        Fixture f;
        copyReportTemplates(f.dir);
        f.key({kPoolTimer, kMachine});
        f.terminal.endCode = "1430C050"; // interrupted at the registered pool timer
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QLabel *interruption = f.report()->findChild<QLabel *>(QStringLiteral("Label_interrupcao"));
        QVERIFY(!interruption->isHidden());

        // The report stays open; the next update reads one device and names
        // a device the register does not know as interrupted.
        f.key({device("A051203", 30, 500)});
        f.terminal.endCode = "14303030";
        f.pressTransfer();
        QTRY_COMPARE(f.updateNumber(), 3);
        QVERIFY(f.reportShown());
        QCOMPARE(f.gridSerials(), QStringList{"A051203"});
        QCOMPARE(f.gridRow(1)[4], QStringLiteral("5,00"));
        // Header, the device, the empty row, one more row, the totals.
        QCOMPARE(f.report()->grid().rows(), 5);
        QCOMPARE(f.totalsRow()[4], QStringLiteral("5,00"));
        QCOMPARE(f.tableSerials(), QStringList{"A051203"});
        QCOMPARE(f.printedSerials(), QStringList{"A051203"});
        QVERIFY(interruption->isHidden());
    }

    void alertsOfTheUpdateUnderTheGrid()
    {
        Fixture f;
        f.key({kPoolTimer});
        f.start();
        f.pressTransfer();
        QTRY_COMPARE(f.updateNumber(), 2);
        QLabel *line = f.report()->findChild<QLabel *>(QStringLiteral("Label_alertas"));
        auto *button = f.report()->findChild<QPushButton *>(QStringLiteral("Command_alertas"));
        // A device's first reading has nothing to disagree with.
        QVERIFY(line->isHidden());
        QVERIFY(button->isHidden());

        // Read again twenty minutes later: its counter did not move by its
        // takings, and it counted two days where none passed.
        f.key({device("A051203", 27, 1234)});
        f.pressTransfer();
        QTRY_COMPARE(f.updateNumber(), 3);
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("2 alertas"));
        QVERIFY(!button->isHidden());
        button->click();
        auto *list = f.report()->findChild<Form_alertas *>(QStringLiteral("Form_alertas"));
        QVERIFY(list && list->isVisible());
        // The header, the two alerts and the empty line.
        QCOMPARE(list->grid().rows(), 4);
        QCOMPARE(list->grid().textMatrix(1, 0), QStringLiteral("A051203"));
        QCOMPARE(list->grid().textMatrix(1, 4), QStringLiteral("2"));
    }

    void closingAnEarlierReportLeavesTheTransferAlone()
    {
        Fixture f;
        f.key({kPoolTimer});
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        // The next transfer waits for the key when the old report is closed.
        f.port.onOutput = [](const QByteArray &) {};
        f.pressTransfer();
        QTRY_COMPARE(f.port.sent.count("/*%"), 2);
        f.report()->close();
        QVERIFY(f.port.isOpen());
        QCOMPARE(f.port.threshold, 8);
    }

    void transferButtonDuringATransferOnlyRaisesIt()
    {
        Fixture f;
        f.start();
        f.terminal.devices.clear();
        // No identification comes: the preparation waits for the key.
        f.port.onOutput = [](const QByteArray &) {};
        f.pressTransfer();
        QTRY_VERIFY(f.window->transfer().isRunning());
        QTest::qWait(10);
        f.pressTransfer();
        QTest::qWait(10);
        QCOMPARE(f.port.sent.count("/*%"), 1);
        QVERIFY(f.window->transfer().transferWindow()->isVisible());
    }

    void closingTheWindowGivesUpWaitingForTheKey_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Escape") << true;
    }

    void closingTheWindowGivesUpWaitingForTheKey()
    {
        QFETCH(bool, escape);
        Fixture f;
        f.key({kPoolTimer});
        // The terminal is there but never gives the key's identification.
        f.port.onOutput = [answer = f.terminalAnswer](const QByteArray &sent) {
            if (sent != "/*%")
                answer(sent);
        };
        f.start();
        f.pressTransfer();
        QTRY_VERIFY(f.window->transfer().isRunning());
        QTRY_COMPARE(f.port.sent.count("/*%"), 1);
        Form_actualizacao *transferWindow = f.window->transfer().transferWindow();
        QVERIFY(transferWindow->isVisible());
        if (escape)
            QTest::keyClick(transferWindow, Qt::Key_Escape);
        else
            transferWindow->close();

        // The transfer is over: the port closed, the main window back.
        QVERIFY(!f.window->transfer().isRunning());
        QVERIFY(!transferWindow->isVisible());
        QVERIFY(!f.port.isOpen());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.context->state.link.estado_leitura, quint8(0));
        // An identification that comes now is no one's: nothing more is sent
        // and nothing is stored.
        const QByteArrayList sentBefore = f.port.sent;
        f.port.deliver("KEY12345");
        QTest::qWait(20);
        QCOMPARE(f.port.sent, sentBefore);
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), 0);
        QVERIFY(f.messages.messages.isEmpty());
        QVERIFY(!f.reportShown());

        // The next "Transferir Dados" is a transfer of its own.
        f.port.onOutput = f.terminalAnswer;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.gridSerials(), QStringList{"A051203"});
        QVERIFY(f.messages.messages.isEmpty());
    }

    void aSilentLineEndsTheTransfer_data()
    {
        QTest::addColumn<QByteArray>("deafFrom");
        QTest::addColumn<int>("lostDevice");
        QTest::addColumn<int>("lostFrame");
        QTest::addColumn<int>("recorded");
        // The terminal hears nothing from that command on, as on a cut line.
        QTest::newRow("nothing after the start") << QByteArray("/3%") << -1 << -1 << 0;
        QTest::newRow("nothing after the first device") << QByteArray("/1%") << -1 << -1 << 1;
        QTest::newRow("the last frame never comes") << QByteArray() << 1 << 5 << 1;
    }

    void aSilentLineEndsTheTransfer()
    {
        QFETCH(QByteArray, deafFrom);
        QFETCH(int, lostDevice);
        QFETCH(int, lostFrame);
        QFETCH(int, recorded);
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.terminal.lostDevice = lostDevice;
        f.terminal.lostFrame = lostFrame;
        if (!deafFrom.isEmpty()) {
            f.port.onOutput = [answer = f.terminalAnswer, deafFrom, deaf = false](const QByteArray &sent) mutable {
                deaf = deaf || sent == deafFrom;
                if (!deaf)
                    answer(sent);
            };
        }
        f.start();
        QCOMPARE(f.window->transfer().receiver().silenceLimit(), 10000);
        f.window->transfer().receiver().setSilenceLimit(300);
        f.pressTransfer();
        QTRY_VERIFY(f.context->state.transferencia_em_curso == 1);
        QElapsedTimer silence;
        silence.start();

        // Ended as at a bad frame: told once, "/2%", the icon back at its start.
        QTRY_COMPARE(f.messages.messages.size(), 1);
        QVERIFY(silence.elapsed() >= 250);
        QCOMPARE(f.messages.messages[0].text, Receiver::kBadFrameText);
        QCOMPARE(f.messages.messages[0].title, Receiver::kBadFrameTitle);
        QCOMPARE(f.port.sent.last(), QByteArray("/2%"));
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QVERIFY(!f.window->transfer().isRunning());
        Form_actualizacao *transferWindow = f.window->transfer().transferWindow();
        QVERIFY(transferWindow->isVisible());
        QVERIFY(!transferWindow->isMoving());
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), recorded);
        QCOMPARE(f.updateNumber(), 1);
        QTest::qWait(400);
        QCOMPARE(f.messages.messages.size(), 1);

        // "Transferir Dados" starts a new transfer, which reads the rest.
        f.port.onOutput = f.terminalAnswer;
        f.terminal.lostDevice = -1;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.gridSerials(), (QStringList{"A051203", "B010101"}));
        QCOMPARE(f.messages.messages.size(), 1);
    }

    void aSlowLineIsNotASilentOne()
    {
        // Each frame comes well within the limit, each device well after it.
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.terminal.frameGapMs = 60;
        f.start();
        f.window->transfer().receiver().setSilenceLimit(300);
        f.pressTransfer();
        QTRY_VERIFY_WITH_TIMEOUT(f.reportShown(), 10000);
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.gridSerials(), (QStringList{"A051203", "B010101"}));
    }

    void aPortThatGoesAwayEndsTheTransfer_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("recorded");
        QTest::newRow("waiting for the key") << QByteArray("/*%") << 0;
        QTest::newRow("reading") << QByteArray("/1%") << 1;
    }

    void aPortThatGoesAwayEndsTheTransfer()
    {
        QFETCH(QByteArray, after);
        QFETCH(int, recorded);
        Fixture f;
        f.key({kPoolTimer, kMachine});
        f.start();
        // The adapter is pulled out right after the command.
        f.whenSent(after, [&] { QTimer::singleShot(0, &f.port, [&] { f.port.unplug(); }); });
        f.pressTransfer();
        QTRY_COMPARE(f.messages.messages.size(), 1);
        const Message &message = f.messages.messages[0];
        QCOMPARE(message.text,
                 QStringLiteral("A porta seleccionada não existe ou está a ser utilizada! Selecione outra porta."));
        QCOMPARE(message.icon, MessageIcon::Error);
        QVERIFY2(message.details.contains(QStringLiteral("COM1")), qPrintable(message.details));
        // Over at once: nothing more is sent, the main window is back.
        QCOMPARE(f.port.sent.last(), after);
        QVERIFY(!f.window->transfer().isRunning());
        QCOMPARE(f.context->state.transferencia_em_curso, quint8(0));
        QVERIFY(!f.window->transfer().transferWindow() || !f.window->transfer().transferWindow()->isVisible());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.count(DatabaseFile::Dados, "TbActualizacoes"), recorded);
        QTest::qWait(50);
        QCOMPARE(f.messages.messages.size(), 1);

        // Plugged in again: the next transfer reads the key.
        f.port.onOutput = f.terminalAnswer;
        f.pressTransfer();
        QTRY_VERIFY(f.reportShown());
        QCOMPARE(f.gridSerials(), (QStringList{"A051203", "B010101"}));
    }

    void anyLineTrafficLeavesTheStoreConsistent()
    {
        // Random and mutated traffic in the reading state: whatever arrives,
        // every stored reading comes with its daily rows, its report row and
        // its raw record, and nothing else is ever written.
        Fixture f;
        f.start();
        f.port.onOutput = [](const QByteArray &) {};
        ProgramState &state = f.context->state;
        QRandomGenerator random(20261212);
        const char *const serials[] = {"A051203", "B010101", "A999999"};
        const auto randomDevice = [&] {
            RegistoRecolha r = device(serials[random.bounded(3)], random.bounded(60), random.bounded(100000));
            r.dia_leitura = quint8(1 + random.bounded(random.bounded(10) == 0 ? 40 : 28));
            r.mes_leitura = quint8(1 + random.bounded(12));
            r.ano_leitura = quint8(random.bounded(60));
            r.Ndias = quint8(random.bounded(256));
            return encodeRecord(r);
        };
        for (int event = 0; event < 1500; ++event) {
            // Reading frames, as after the key's identification.
            state.link.terminal_presente = true;
            state.link.estado_leitura = 1;
            f.port.threshold = frame::kLength;
            if (random.bounded(20) == 0) // a new transfer now and then
                state.link.readingFailed = false;
            if (!f.port.isOpen())
                f.port.open();
            const Pages pages = randomDevice();
            const int kind = random.bounded(10);
            if (kind < 5) {
                // A whole device, sometimes with a frame lost or repeated.
                const int lost = random.bounded(4) == 0 ? random.bounded(6) : -1;
                for (int n = 0; n < frame::kPagesPerRecord; ++n) {
                    if (n != lost)
                        f.port.deliver(frame::build(n, pages[n]));
                }
            } else {
                QByteArray noise = frame::build(random.bounded(8), pages[random.bounded(6)]);
                noise.resize(random.bounded(2) ? 70 : random.bounded(0, 100), '0');
                for (int k = random.bounded(4); k > 0 && !noise.isEmpty(); --k)
                    noise[random.bounded(int(noise.size()))] = char(random.bounded(256));
                f.port.deliver(noise);
            }
        }

        Database db(DatabaseFile::Dados, f.folder.path());
        db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
        const int readings = db.value("SELECT count(*) FROM TbActualizacoes").toInt();
        QVERIFY2(readings > 5, "the fuzz should store some readings");
        QCOMPARE(db.value("SELECT count(*) FROM TbRegistosBrutos").toInt(), readings);
        QCOMPARE(db.value("SELECT count(*) FROM reports.Total").toInt(), readings);
        // Each reading has its report row...
        QCOMPARE(db.value("SELECT count(*) FROM TbActualizacoes a WHERE NOT EXISTS (SELECT 1 FROM reports.Total t "
                          "WHERE t.sn = a.sn AND t.Data_hora = a.DataHora)")
                     .toInt(),
                 0);
        // ...and exactly its daily rows: Ndias + 1 of them, 40 at most.
        QCOMPARE(
            db.value(
                  "SELECT count(*) FROM ("
                  "  SELECT a.sn, substr(a.DataHora, 7, 4) || '-' || substr(a.DataHora, 4, 2) || '-' || "
                  "         substr(a.DataHora, 1, 2) AS dia, sum(CASE WHEN a.Ndias < 39 THEN a.Ndias ELSE 39 END + 1) AS expected "
                  "  FROM TbActualizacoes a GROUP BY 1, 2) e "
                  "WHERE e.expected != (SELECT count(*) FROM TbDiario d WHERE d.sn = e.sn "
                  "                     AND d.Data_Actualizacao = e.dia)")
                .toInt(),
            0);
        QCOMPARE(db.value("SELECT sum(CASE WHEN Ndias < 39 THEN Ndias ELSE 39 END + 1) FROM TbActualizacoes").toInt(),
                 db.value("SELECT count(*) FROM TbDiario").toInt());
        QCOMPARE(db.value("SELECT count(*) FROM TbActualizacoes WHERE sn NOT IN ('A051203', 'B010101')").toInt(), 0);
    }

    void iconMovement()
    {
        bool iconeSobe = false;
        Form_actualizacao w(iconeSobe);
        QVERIFY(iconeSobe);
        QList<QPoint> places;
        for (int i = 0; i < 12; ++i) {
            w.moveIcon();
            places << QPoint(w.iconLeft(), w.iconTop());
        }
        // Ten steps to the right and back to the start; up five steps and down.
        QCOMPARE(places[0], QPoint(1510, 1460));
        QCOMPARE(places[4], QPoint(2350, 1300));
        QCOMPARE(places[5], QPoint(2560, 1340));
        QCOMPARE(places[8], QPoint(3190, 1460));
        QCOMPARE(places[9], QPoint(1300, 1500));
        QCOMPARE(places[10], QPoint(1510, 1460));
        for (const QPoint &p : places)
            QVERIFY(p.x() < Form_actualizacao::kWrapLeft);
        w.stopMoving();
        QCOMPARE(QPoint(w.iconLeft(), w.iconTop()), QPoint(1300, 1500));
        QVERIFY(iconeSobe);
    }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
