// The real serial port layer over a pseudo-terminal: receive events at the
// threshold with no frame lost, and the main window's presence check and
// goodbye as the terminal sees them.

#include "context/app_context.h"
#include "link/frame.h"
#include "link/qt_serial_port.h"
#include "shell/form_inicio.h"
#include "support/message_recorder.h"
#include "support/pseudo_terminal.h"
#include "support/working_folder.h"

#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

class TestSerialPty : public QObject {
    Q_OBJECT

    // Port 1 of the program is the pseudo-terminal.
    static void usePort1(const PseudoTerminal &terminal)
    {
        qputenv("BRISVANA_COM1", terminal.path().toLocal8Bit());
    }

private slots:
    void portNames()
    {
        qunsetenv("BRISVANA_COM3");
        QCOMPARE(serialDeviceForPort(3), QStringLiteral("/dev/ttyS2"));
        qputenv("BRISVANA_COM3", "/dev/ttyUSB0");
        QCOMPARE(serialDeviceForPort(3), QStringLiteral("/dev/ttyUSB0"));
        qunsetenv("BRISVANA_COM3");
    }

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

    void framesBackToBackArriveOneEventEach()
    {
        PseudoTerminal terminal(false);
        QVERIFY(terminal.isValid());
        usePort1(terminal);
        QtSerialPort port;
        port.setCommPort(1);
        port.setRThreshold(frame::kLength);
        port.open();
        QByteArrayList events;
        connect(&port, &SerialPort::onComm, this, [&] {
            QCOMPARE(port.commEvent(), SerialPort::kReceiveEvent);
            events << port.input();
        });

        QByteArrayList frames;
        for (int n = 0; n < 6; ++n)
            frames << frame::build(n, QByteArray(frame::kPageLength, char('0' + n)));
        // Five whole frames and the first half of the sixth in one write.
        terminal.send(frames.mid(0, 5).join() + frames[5].left(30));
        QTRY_COMPARE(events.size(), 5);
        QCOMPARE(events, frames.mid(0, 5));
        terminal.send(frames[5].mid(30));
        QTRY_COMPARE(events.size(), 6);
        QCOMPARE(events[5], frames[5]);

        // What the program sends reaches the terminal unchanged.
        port.output("/1%");
        QTRY_COMPARE(terminal.received(), QByteArray("/1%"));
        port.close();
    }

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
        terminal.send("SS");
        QTest::qWait(50);
        port.discardInput();
        terminal.send("12345678");
        QTRY_COMPARE(events.size(), 2);
        QCOMPARE(events[1], QByteArray("12345678"));
        port.close();
    }

    void presenceCheckAndGoodbye_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("asked");
        QTest::newRow("terminal answers at once") << true << 1;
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
        QVERIFY(!port.isOpen());
        QTest::qWait(50); // let the last characters reach the terminal
        QCOMPARE(terminal.received(), QByteArray(asked, '&'));

        window.show();
        window.close();
        QTRY_COMPARE(terminal.received(), QByteArray(asked, '&') + "RRRR");
        QTest::qWait(50);
        QCOMPARE(terminal.received().count("RRRR"), 1);
    }
};

QTEST_MAIN(TestSerialPty)
#include "tst_serial_pty.moc"
