// The real serial port layer over a pseudo-terminal: receive events at the
// threshold with no frame lost, and the main window's presence check and
// goodbye as the terminal sees them.

#include "context/app_context.h"
#include "link/frame.h"
#include "link/port_failure.h"
#include "link/qt_serial_port.h"
#include "link/receiver.h"
#include "link/serial_devices.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "store/settings.h"
#include "support/message_recorder.h"
#include "support/pseudo_terminal.h"
#include "support/working_folder.h"
#include "transfer/form_actualizacao.h"
#include "transfer/transfer_sequence.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// Opens DEVICE through the real port as a user other than root (nobody,
// when the tests run as root: root opens whatever it likes), and gives the
// kind of the failure and its details, or -1 when it opened.
QPair<int, QString> openAsNonRoot(const QString &device)
{
    // The open runs in a forked child, so it can give up root without changing the test process.
    // The pipe carries the child's answer back to the parent.
    int channel[2];
    if (::pipe(channel) != 0)
        return {-2, QStringLiteral("no pipe")};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Only when the effective user is root: the group is dropped before the user, because once
        // the user is not root it can no longer change its group. If either call fails, the child
        // exits with code 3 and writes nothing.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // The answer stays "-1" and a newline unless open or close throws.
        QByteArray answer = "-1\n";
        {
            // The port sits in its own block, so it is destroyed before the answer is written and
            // the child ends.
            QtSerialPort port;
            port.assignDevices({{1, device}});
            port.setCommPort(1);
            try {
                port.open();
                port.close();
            } catch (const PortError &error) {
                // Answer format: the failure kind as a number, a newline, then the user text as
                // UTF-8, which the parent splits at the first newline.
                answer = QByteArray::number(int(error.kind())) + '\n' + error.userText().toUtf8();
            }
        }
        // _exit skips atexit handlers and static destructors, so the forked copy of the test
        // process ends without running its teardown. The exit code tells whether the whole answer
        // was written.
        const bool written = ::write(channel[1], answer.constData(), size_t(answer.size())) == answer.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[512];
    ssize_t n;
    // read returns 0 only after every write end is closed. The parent closed its own copy just
    // above, so this loop ends when the child exits instead of blocking forever.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const qsizetype end = answer.indexOf('\n');
    // No newline means the child wrote nothing, for example after failing to drop privileges (code
    // 3) or a short write (code 4). That is reported as kind -2 with the raw wait status.
    if (end < 0)
        return {-2, QStringLiteral("the child ended with %1").arg(status)};
    return {answer.left(end).toInt(), QString::fromUtf8(answer.mid(end + 1))};
}

} // namespace

class TestSerialPty : public QObject {
    Q_OBJECT

    // Port 1 of the program is the pseudo-terminal.
    static void usePort1(const PseudoTerminal &terminal) { qputenv("BRISVANA_COM1", terminal.path().toLocal8Bit()); }

private slots:
    // Without the environment variable, port 3 maps to /dev/ttyS2. The variable overrides it and
    // is unset afterwards, so later tests see the default.
    void portNames()
    {
        qunsetenv("BRISVANA_COM3");
        QCOMPARE(serialDeviceForPort(3), QStringLiteral("/dev/ttyS2"));
        qputenv("BRISVANA_COM3", "/dev/ttyUSB0");
        QCOMPARE(serialDeviceForPort(3), QStringLiteral("/dev/ttyUSB0"));
        qunsetenv("BRISVANA_COM3");
    }

    // An absent device makes open throw PortError and leaves the port closed. Port 0 is refused
    // when it is set, before any open.
    void missingDeviceCannotBeOpened()
    {
        qputenv("BRISVANA_COM4", "/dev/no-such-serial-port");
        QtSerialPort port;
        port.setCommPort(4);
        QVERIFY_THROWS_EXCEPTION(PortError, port.open());
        QVERIFY(!port.isOpen());
        QVERIFY_THROWS_EXCEPTION(PortError, port.setCommPort(0));
        qunsetenv("BRISVANA_COM4");
    }

    void openFailuresToldApart_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        // Each row gives the expected failure kind and a phrase its user text must hold.
        QTest::newRow("no such device") << "missing" << int(PortError::Kind::NotFound) << "não existe";
        QTest::newRow("no permission") << "forbidden" << int(PortError::Kind::NoAccess) << "dialout";
        QTest::newRow("held by another program") << "held" << int(PortError::Kind::Busy) << "Outro programa";
    }

    // The open runs as a non-root user because root would open the device whatever its mode.
    void openFailuresToldApart()
    {
        QFETCH(QString, situation);
        QFETCH(int, kind);
        QFETCH(QString, said);
        PseudoTerminal terminal(false);
        QVERIFY(terminal.isValid());
        QString device = terminal.path();
        const QByteArray path = device.toLocal8Bit();
        // missing: a by-id path that does not exist. forbidden: the terminal's mode is 0, so
        // nobody but root may open it. held: mode 0666, so access cannot be the failure, and the
        // terminal is held exclusively so the open is refused as busy.
        if (situation == QLatin1String("missing")) {
            device = QStringLiteral("/dev/serial/by-id/usb-no-such-adapter-if00-port0");
        } else if (situation == QLatin1String("forbidden")) {
            QCOMPARE(::chmod(path.constData(), 0), 0);
        } else {
            QCOMPARE(::chmod(path.constData(), 0666), 0);
            QVERIFY(terminal.holdExclusively());
        }
        const auto [told, details] = openAsNonRoot(device);
        QCOMPARE(told, kind);
        // The details name the device that failed and the row's phrase. For a permission failure
        // they also carry the command that adds the user to a group.
        QVERIFY2(details.contains(device) && details.contains(said), qPrintable(details));
        if (situation == QLatin1String("forbidden"))
            QVERIFY(details.contains(QStringLiteral("sudo adduser ")));
    }

    // First start: Com 2 is given the pseudo-terminal through "Other port", and the environment
    // points Com 2 at a missing device. Second start: the stored device must win over the
    // environment.
    void aDeviceGivenToAPortIsUsedAtTheNextStart()
    {
        // The environment names a device that is not there: the device the
        // user gave Com 2 in "Other port" comes first.
        PseudoTerminal terminal(true);
        QVERIFY(terminal.isValid());
        qputenv("BRISVANA_COM2", "/dev/no-such-serial-port");
        WorkingFolder folder;
        MessageRecorder messages;
        {
            QtSerialPort port;
            AppContext context(messages, folder.path());
            Form_inicio window(context, port);
            window.load();
            messages.messages.clear(); // port 1 of a new folder is no terminal here
            window.findChild<QAction *>(QStringLiteral("mnu_outra_porta"))->trigger();
            auto *other = window.findChild<QDialog *>(QStringLiteral("Form_outra_porta"));
            QVERIFY(other);
            // Index 1 of Combo_porta is the entry that the checks below show to be Com 2.
            other->findChild<QComboBox *>(QStringLiteral("Combo_porta"))->setCurrentIndex(1);
            other->findChild<QLineEdit *>(QStringLiteral("Text_dispositivo"))->setText(terminal.path());
            other->findChild<QPushButton *>(QStringLiteral("Command_usar"))->click();
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(port.deviceForPort(2), terminal.path());
        }
        {
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            // After the window is destroyed, Definicoes holds port 2 as the chosen port, and a
            // device map with only Com 2 in it.
            QCOMPARE(readCommunicationSettings(definicoes).porta, 2);
            QCOMPARE(readPortDevices(definicoes), (QMap<int, QString>{{2, terminal.path()}}));
        }
        // A new port and window on the same folder: no message, terminal_presente set, and the
        // presence character reaching the pseudo-terminal show that the stored device was opened.
        QtSerialPort port;
        AppContext context(messages, folder.path());
        Form_inicio window(context, port);
        window.load();
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(context.state.link.terminal_presente);
        QTRY_VERIFY(terminal.received().contains('&'));

        // Given back its default, the port opens what the environment names.
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // Storing an empty device removes the entry, so the map is empty again.
        storePortDevice(definicoes, 2, QString());
        QVERIFY(readPortDevices(definicoes).isEmpty());
        qunsetenv("BRISVANA_COM2");
    }

    // A temporary folder stands in for a by-id directory of symlinks. stableNameOf returns the
    // link whose target is the given device, ignores the link to /dev/null, and gives an empty
    // string when no link matches.
    void stableNamesOfDevices()
    {
        PseudoTerminal terminal(false);
        QVERIFY(terminal.isValid());
        QTemporaryDir byId;
        const QString link = byId.filePath(QStringLiteral("usb-Maker_Adapter_A1B2-if00-port0"));
        QVERIFY(QFile::link(terminal.path(), link));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), byId.filePath(QStringLiteral("usb-Other-if00"))));
        QCOMPARE(stableNameOf(terminal.path(), byId.path()), link);
        QCOMPARE(stableNameOf(QStringLiteral("/dev/no-such-serial-port"), byId.path()), QString());
        // nameToKeep prefers the stable name and falls back to the device path once the stable
        // name is cleared.
        SerialDevice adapter{terminal.path(), {}, {}, {}, link};
        QCOMPARE(adapter.nameToKeep(), link);
        adapter.stableName.clear();
        QCOMPARE(adapter.nameToKeep(), terminal.path());
    }

    void framesBackToBackArriveOneEventEach()
    {
        PseudoTerminal terminal(false);
        QVERIFY(terminal.isValid());
        usePort1(terminal);
        QtSerialPort port;
        port.setCommPort(1);
        // With the threshold at one frame's length, each receive event is expected to carry
        // exactly one frame.
        port.setRThreshold(frame::kLength);
        port.open();
        QByteArrayList events;
        connect(&port, &SerialPort::onComm, this, [&] {
            QCOMPARE(port.commEvent(), SerialPort::kReceiveEvent);
            events << port.input();
        });

        QByteArrayList frames;
        // Six frames of numbers 0 to 5, each filled with its own digit, so a misplaced byte shows
        // in the comparison.
        for (int n = 0; n < 6; ++n)
            frames << frame::build(n, QByteArray(frame::kPageLength, char('0' + n)));
        // Five whole frames and the first half of the sixth in one write.
        terminal.send(frames.mid(0, 5).join() + frames[5].left(30));
        // One write holding five frames and 30 bytes of the sixth gives exactly five events. The
        // partial frame stays buffered below the threshold.
        QTRY_COMPARE(events.size(), 5);
        QCOMPARE(events, frames.mid(0, 5));
        // The rest of the sixth frame, from byte 30, completes it and brings the sixth event.
        terminal.send(frames[5].mid(30));
        QTRY_COMPARE(events.size(), 6);
        QCOMPARE(events[5], frames[5]);

        // What the program sends reaches the terminal unchanged.
        port.output("/1%");
        // Output is compared byte for byte at the terminal.
        QTRY_COMPARE(terminal.received(), QByteArray("/1%"));
        port.close();
    }

    // Threshold 1 with three characters that arrive together gives a single event holding all
    // three, not three events.
    void presenceAnswersAndLeftoversOnTheLine()
    {
        PseudoTerminal terminal(false);
        QVERIFY(terminal.isValid());
        usePort1(terminal);
        QtSerialPort port;
        port.setCommPort(1);
        port.setRThreshold(1);
        port.open();
        QByteArrayList events;
        connect(&port, &SerialPort::onComm, this, [&] { events << port.input(); });

        // Several answers at once are one event at threshold 1.
        terminal.send("SSS");
        QTRY_COMPARE(events, QByteArrayList{"SSS"});

        // A late answer waiting on the line is dropped before the next
        // command, so the identification arrives alone.
        port.setRThreshold(8);
        // At threshold 8, the two late characters sit below the threshold without an event.
        // Without discardInput the next event would be "SS123456" instead of the eight
        // identification bytes.
        terminal.send("SS");
        // The wait lets the two characters reach the port before they are discarded. Discarding
        // earlier would leave them to arrive afterwards.
        QTest::qWait(50);
        port.discardInput();
        terminal.send("12345678");
        QTRY_COMPARE(events.size(), 2);
        QCOMPARE(events[1], QByteArray("12345678"));
        port.close();
    }

    void aLineCutOrGoneEndsTheTransfer_data()
    {
        QTest::addColumn<bool>("pulledOut");
        QTest::newRow("line cut in the middle of a frame") << false;
        QTest::newRow("adapter pulled out") << true;
    }

    void aLineCutOrGoneEndsTheTransfer()
    {
        QFETCH(bool, pulledOut);
        PseudoTerminal terminal(true);
        QVERIFY(terminal.isValid());
        usePort1(terminal);
        WorkingFolder folder;
        MessageRecorder messages;
        QtSerialPort port;
        AppContext context(messages, folder.path());
        Form_inicio window(context, port);
        window.load();
        window.show();
        QVERIFY(messages.messages.isEmpty());
        // A 500 ms silence limit keeps the "line cut" row short. That row only ends when the
        // receiver gives up on the silent line.
        window.transfer().receiver().setSilenceLimit(500);
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("Command_actulizacao")), Qt::LeftButton);
        QTRY_VERIFY(terminal.received().endsWith("/*%"));
        terminal.send("KEY12345");
        QTRY_VERIFY(terminal.received().endsWith("/3%"));
        QCOMPARE(context.state.transferencia_em_curso, quint8(1));

        // Half a frame, then nothing more.
        terminal.send(frame::build(0, QByteArray(frame::kPageLength, '1')).left(30));
        // Hanging up reports the loss through the port at once, so the port error message comes
        // rather than the bad-frame one.
        if (pulledOut)
            terminal.hangUp();
        QTRY_COMPARE(messages.messages.size(), 1);
        const Message &message = messages.messages[0];
        if (pulledOut) {
            // At once, as the port it is; the main window is back.
            QCOMPARE(message.text,
                     QStringLiteral("A porta seleccionada não existe ou está a ser utilizada! Selecione outra porta."));
            QVERIFY2(message.details.contains(terminal.path()), qPrintable(message.details));
            QVERIFY(!window.transfer().transferWindow() || !window.transfer().transferWindow()->isVisible());
        } else {
            // After the silence, as a bad frame.
            QCOMPARE(message.text, Receiver::kBadFrameText);
            // After the silence, the program sends "/2%" once the bad frame is reported.
            QTRY_VERIFY(terminal.received().endsWith("/2%"));
        }
        // Both ways the main window stays visible, the transfer is no longer running and its flag
        // is cleared.
        QVERIFY(window.isVisible());
        QVERIFY(!window.transfer().isRunning());
        QCOMPARE(context.state.transferencia_em_curso, quint8(0));
        // A further 100 ms without a second message shows that the failure is reported only once.
        QTest::qWait(100);
        QCOMPARE(messages.messages.size(), 1);
    }

    void presenceCheckAndGoodbye_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("asked");
        QTest::newRow("terminal answers at once") << true << 1;
        // An answering terminal is asked once; a silent one is asked eleven times before load
        // gives up.
        QTest::newRow("no terminal answers") << false << 11;
    }

    void presenceCheckAndGoodbye()
    {
        QFETCH(bool, answers);
        QFETCH(int, asked);
        PseudoTerminal terminal(answers);
        QVERIFY(terminal.isValid());
        usePort1(terminal);
        WorkingFolder folder;
        MessageRecorder messages;
        QtSerialPort port;
        AppContext context(messages, folder.path());
        Form_inicio window(context, port);
        window.load();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(context.state.link.terminal_presente, answers);
        // The presence check leaves the port closed after load.
        QVERIFY(!port.isOpen());
        QTest::qWait(50); // let the last characters reach the terminal
        QCOMPARE(terminal.received(), QByteArray(asked, '&'));

        window.show();
        window.close();
        // Closing the shown window sends "RRRR" after the presence characters.
        QTRY_COMPARE(terminal.received(), QByteArray(asked, '&') + "RRRR");
        // The wait and count show that "RRRR" reaches the terminal only once.
        QTest::qWait(50);
        QCOMPARE(terminal.received().count("RRRR"), 1);
    }
};

QTEST_MAIN(TestSerialPty)
#include "tst_serial_pty.moc"
