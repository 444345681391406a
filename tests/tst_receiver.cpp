// The receiver's state table, driven through a scripted port.

#include "link/frame.h"
#include "link/receiver.h"
#include "store/database.h"
#include "store/settings.h"
#include "support/fake_serial_port.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

using Pages = std::array<QByteArray, frame::kPagesPerRecord>;

// Notes the hand-offs, and what had been sent to the terminal at each.
class HandOffRecorder final : public TransferHandOffs {
public:
    // Keeps a reference to the port so that every logged hand-off can record how many commands had
    // been sent at that moment. The port must outlive the recorder; Fixture declares the port
    // before the recorder, so this holds.
    HandOffRecorder(FakeSerialPort &port, const QString &folder)
        : m_port(port)
        , m_folder(folder)
    {
    }

    // Opens the Definicoes database in the fixture's folder on every call. A value the test writes
    // there before the transfer, such as the 42 in deviceRecordIsStoredRecordedThenAnswered, is
    // therefore the one the receiver reads. If that file has been removed, this is where the
    // failure starts.
    qint32 updateNumber() override
    {
        Database definicoes(DatabaseFile::Definicoes, m_folder);
        return readUpdateNumber(definicoes);
    }

    void startTransferAnimation() override { calls << QStringLiteral("animation"); }
    // Logs the sent count before anything else, so "record after 0 sent" proves that the record
    // was handed off before the "/1%" answer. The pages are kept even when failRecording then
    // throws.
    bool decodeAndRecordDevice(const Pages &paginas) override
    {
        calls << QStringLiteral("record after %1 sent").arg(m_port.sent.size());
        recorded.push_back(paginas);
        // The throw sends the receiver down its general failure path, which generalFailures
        // checks.
        if (failRecording)
            throw std::runtime_error("recording failed");
        return true;
    }
    void endTransfer(const QByteArray &endCode) override { calls << QStringLiteral("end ") + endCode; }
    void stopFailedTransfer() override { calls << QStringLiteral("stop"); }
    // "failed after 1 sent" shows that the "/2%" stop command went out before the transfer heard
    // of the failure. The exception text is kept so a test can check what caused it.
    void transferFailed(const std::exception &error) override
    {
        calls << QStringLiteral("failed after %1 sent").arg(m_port.sent.size());
        failure = QString::fromUtf8(error.what());
    }

    // Every hand-off in the order the receiver made it, as text, so a test can compare the whole
    // sequence.
    QStringList calls;
    QString failure;
    // One entry per decodeAndRecordDevice call, holding that record's pages as received.
    std::vector<Pages> recorded;
    // When set, decodeAndRecordDevice throws after storing the pages.
    bool failRecording = false;

private:
    FakeSerialPort &m_port;
    QString m_folder;
};

// Fills a whole page with one character. Callers use page(firstDigit + n) for frame n, so a test
// can tell which page ended up where.
QByteArray page(char digit)
{
    return QByteArray(frame::kPageLength, digit);
}

// Builds frame number 6 whose payload is the end code padded with 56 '0' characters. The
// endFrames_data row for frame 0x16 lays out its payload the same way.
QByteArray endFrame(const QByteArray &code)
{
    return frame::build(6, code + QByteArray(56, '0'));
}

} // namespace

class TestReceiver : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order. The folder, port, messages and state therefore
        // exist before handOffs and receiver take references to them.
        WorkingFolder folder;
        FakeSerialPort port;
        MessageRecorder messages;
        LinkState state;
        HandOffRecorder handOffs{port, folder.path()};
        Receiver receiver{port, state, messages};

        // The port is marked open because events on a closed port are ignored, as
        // eventsOtherThanReceiveOrOnAClosedPortAreIgnored shows.
        Fixture()
        {
            receiver.setHandOffs(&handOffs);
            port.opened = true;
        }
        // A terminal that answered and a transfer that is reading frames.
        void reading()
        {
            state.terminal_presente = true;
            state.estado_leitura = 1;
        }
        // Delivers frames 0 to kPagesPerRecord - 1, with page n filled with firstDigit + n. For
        // example, 'A' gives pages 'A', 'B', 'C' and so on.
        void sendDevice(char firstDigit)
        {
            for (int n = 0; n < frame::kPagesPerRecord; ++n)
                port.deliver(frame::build(n, page(char(firstDigit + n))));
        }
    };

private slots:
    // Only an event whose first byte is 'S' counts as presence. An 'S' later in the event, a
    // lower-case 's', an empty event and a full frame all leave the terminal absent.
    void presenceAnswer_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("present");
        QTest::newRow("S") << QByteArray("S") << true;
        QTest::newRow("S and more") << QByteArray("SXYZ") << true;
        QTest::newRow("S later in the same event") << QByteArray("XS") << false;
        QTest::newRow("lower-case s") << QByteArray("s") << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("a whole frame") << frame::build(0, page('0')) << false;
    }

    void presenceAnswer()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, present);
        Fixture f;
        // A presence answer changes only terminal_presente. No command, hand-off or message may
        // follow.
        f.state.estado_leitura = 1; // while not present, every event is a presence answer
        f.port.deliver(received);
        QCOMPARE(f.state.terminal_presente, present);
        QVERIFY(f.port.sent.isEmpty());
        QVERIFY(f.handOffs.calls.isEmpty());
        QVERIFY(f.messages.messages.isEmpty());
    }

    void latePresenceAnswersAreNotAnIdentification()
    {
        // A terminal that answered several "&" at once or late: while the
        // presence check waits (threshold 1) every event is a presence answer.
        Fixture f;
        // Threshold 1 is the state in which the presence check is still waiting.
        f.port.threshold = 1;
        f.port.deliver("S");
        QVERIFY(f.state.terminal_presente);
        f.port.deliver("SS");
        f.port.deliver("S");
        // The state is still 0 and the port is still open. None of the extra answers was taken for
        // the identification, which would close the port and move the state to 1.
        QCOMPARE(f.state.estado_leitura, quint8(0));
        QVERIFY(f.port.opened);
        QVERIFY(f.port.sent.isEmpty());
        QVERIFY(f.handOffs.calls.isEmpty());
        QVERIFY(f.messages.messages.isEmpty());
    }

    // With the terminal present and a threshold of 8, an eight-character answer starts reading.
    // The state moves to 1, the port is closed and the threshold is raised to 70. Nothing is sent.
    void identificationAnswer()
    {
        Fixture f;
        f.state.terminal_presente = true;
        f.port.threshold = 8;
        f.port.deliver("12345678");
        QCOMPARE(f.state.estado_leitura, quint8(1));
        QVERIFY(!f.port.opened);
        QCOMPARE(f.port.threshold, 70);
        QVERIFY(f.port.sent.isEmpty());
    }

    // Three characters where eight were expected make the receiver send the "/2%" stop command and
    // only then report the failure to the transfer.
    void shortIdentificationEndsTheTransfer()
    {
        Fixture f;
        f.state.terminal_presente = true;
        f.port.threshold = 8;
        f.port.deliver("123");
        QCOMPARE(f.state.estado_leitura, quint8(0));
        QCOMPARE(f.port.sent, QByteArrayList{"/2%"});
        QCOMPARE(f.handOffs.calls, QStringList{"failed after 1 sent"});
        // The transfer tells the user, not the receiver.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // With no hand-offs attached, no transfer can report the failure. The receiver shows
    // kGeneralFailureText under kProgramTitle itself.
    void failureWithNoTransferIsTheGeneralMessage()
    {
        Fixture f;
        f.receiver.setHandOffs(nullptr);
        f.state.terminal_presente = true;
        f.port.threshold = 8;
        f.port.deliver("123");
        QCOMPARE(f.port.sent, QByteArrayList{"/2%"});
        QCOMPARE(f.messages.texts(), QStringList{Receiver::kGeneralFailureText});
        QCOMPARE(f.messages.messages.first().title, Receiver::kProgramTitle);
    }

    void eventsOtherThanReceiveOrOnAClosedPortAreIgnored()
    {
        Fixture f;
        // The second argument to deliver gives an event kind other than receive, so the 'S' is not
        // read.
        f.port.deliver("S", 1);
        QVERIFY(!f.state.terminal_presente);
        f.port.opened = false;
        f.port.deliver("S");
        QVERIFY(!f.state.terminal_presente);
    }

    void deviceRecordIsStoredRecordedThenAnswered()
    {
        Fixture f;
        {
            // Scoped so that this connection is closed before the receiver opens the same file.
            Database definicoes(DatabaseFile::Definicoes, f.folder.path());
            definicoes.run(QStringLiteral("UPDATE TbComunicações SET NActualizacoes = 42"));
        }
        f.reading();
        f.sendDevice('0');
        // The update number comes from the settings row written above, and frame number 5 is the
        // last one kept.
        QCOMPARE(f.state.numero_actualizacao, 42);
        QCOMPARE(f.state.numero_trama, quint8(5));
        // A complete six-page record is answered with exactly one "/1%".
        QCOMPARE(f.port.sent, QByteArrayList{"/1%"});
        // The six pages as received, and "/1%" only after the recording returned.
        QCOMPARE(f.handOffs.recorded.size(), size_t(1));
        for (int n = 0; n < frame::kPagesPerRecord; ++n)
            QCOMPARE(f.handOffs.recorded[0][n], page(char('0' + n)));
        // Each of the six frames starts the animation once.
        QCOMPARE(f.handOffs.calls.count(QStringLiteral("animation")), 6);
        QVERIFY(f.handOffs.calls.contains(QStringLiteral("record after 0 sent")));

        // The next device's pages replace the previous ones.
        f.sendDevice('A');
        // Each complete record is handed off on its own, so the second one becomes a new entry.
        QCOMPARE(f.handOffs.recorded.size(), size_t(2));
        QCOMPARE(f.handOffs.recorded[1][0], page('A'));
        QCOMPARE(f.port.sent, (QByteArrayList{"/1%", "/1%"}));
        QVERIFY(f.messages.messages.isEmpty());
    }

    void recordNeedsAllSixPagesOfOneDevice()
    {
        Fixture f;
        f.reading();
        // After this, frames 0, 1, 2 and 5 of a second device arrive. Frame 5 completes nothing
        // because frames 3 and 4 of this device are missing, and the first device's pages must not
        // fill the gap.
        f.sendDevice('0');
        // The second device loses frames 3 and 4: no record from the first one's pages.
        for (int n : {0, 1, 2, 5})
            f.port.deliver(frame::build(n, page('7')));
        QCOMPARE(f.handOffs.recorded.size(), size_t(1));
        // The incomplete record is answered with "/2%", a stop hand-off and the bad-frame message,
        // and it adds no record.
        QCOMPARE(f.port.sent, (QByteArrayList{"/1%", "/2%"}));
        QCOMPARE(f.handOffs.calls.last(), QStringLiteral("stop"));
        QCOMPARE(f.messages.texts(), QStringList{Receiver::kBadFrameText});
    }

    void badFrame()
    {
        Fixture f;
        f.reading();
        QByteArray bad = frame::build(2, page('1'));
        // Overwriting one byte inside the frame makes the receiver reject it as a bad frame.
        bad[10] = 'a';
        f.port.deliver(bad);
        QCOMPARE(f.port.sent, QByteArrayList{"/2%"});
        // The animation hand-off for the frame comes before the stop.
        QCOMPARE(f.handOffs.calls, (QStringList{"animation", "stop"}));
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Erro de erro"));
        QCOMPARE(f.messages.messages[0].text, QStringLiteral("Erro na recepção da trama p.f. volte a ler o iButton!"));
        QCOMPARE(f.messages.messages[0].buttons, MessageButtons::Ok);
        // The state stays: the next transfer's preparation sets it back.
        QCOMPARE(f.state.estado_leitura, quint8(1));
        // The rest of the failed device, still on the line, changes nothing.
        for (int n = 3; n < frame::kPagesPerRecord; ++n)
            f.port.deliver(frame::build(n, page('1')));
        // After the stop, the remaining frames of the failed device get no second "/2%" and no
        // second message.
        QCOMPARE(f.port.sent, QByteArrayList{"/2%"});
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY(f.handOffs.recorded.empty());
    }

    // Frames 6 and 0x16 (22) carry an end code that goes to endTransfer. Frames 7 and 4 on their
    // own only start the animation.
    void endFrames_data()
    {
        QTest::addColumn<QByteArray>("trama");
        QTest::addColumn<QString>("call");
        QTest::newRow("normal end") << endFrame("A0A0A0A0") << QStringLiteral("end A0A0A0A0");
        QTest::newRow("interrupted") << endFrame("143050C0") << QStringLiteral("end 143050C0");
        QTest::newRow("frame 22 is an end frame")
            << frame::build(0x16, QByteArray("A0A0A0A0") + QByteArray(56, '0')) << QStringLiteral("end A0A0A0A0");
        QTest::newRow("frame 7 gets nothing") << frame::build(7, page('0')) << QString();
        QTest::newRow("frame 4 gets nothing") << frame::build(4, page('0')) << QString();
    }

    void endFrames()
    {
        QFETCH(QByteArray, trama);
        QFETCH(QString, call);
        Fixture f;
        f.reading();
        f.port.deliver(trama);
        QStringList expected{QStringLiteral("animation")};
        if (!call.isEmpty())
            expected << call;
        // Neither an end frame nor a lone frame gets a command back from the receiver.
        QCOMPARE(f.handOffs.calls, expected);
        QVERIFY(f.port.sent.isEmpty());
        QVERIFY(f.messages.messages.isEmpty());
    }

    void frameSevenIsNotStored()
    {
        Fixture f;
        f.reading();
        f.port.deliver(frame::build(7, page('9')));
        // The page of frame 7 must not appear in any slot of paginas.
        for (const QByteArray &p : f.state.paginas)
            QVERIFY(p != page('9'));
    }

    void oversizedEventUsesTheFirstSeventyCharacters()
    {
        Fixture f;
        f.reading();
        // A frame followed by extra text still puts its page into slot 0, with no message shown.
        f.port.deliver(frame::build(0, page('3')) + "garbage after the frame");
        QCOMPARE(f.state.paginas[0], page('3'));
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Three routes to the general failure: a two-character event that is too short for a frame, a
    // recording that throws on frame 5 after frames 0 to 4 arrived, and the settings file removed
    // before frame 0.
    void generalFailures_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("failRecording");
        QTest::addColumn<bool>("removeSettings");
        QTest::newRow("short frame") << QByteArray("!0") << false << false;
        QTest::newRow("recording fails") << frame::build(5, page('5')) << true << false;
        QTest::newRow("settings missing") << frame::build(0, page('5')) << false << true;
    }

    void generalFailures()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, failRecording);
        QFETCH(bool, removeSettings);
        Fixture f;
        f.reading();
        if (failRecording) {
            // Frames 0 to 4 come first, so that frame 5 completes a record and reaches
            // decodeAndRecordDevice.
            for (int n = 0; n < 5; ++n)
                f.port.deliver(frame::build(n, page('5')));
        }
        if (removeSettings)
            QVERIFY(QFile::remove(f.folder.file(QStringLiteral("Definições.mdb"))));
        f.handOffs.failRecording = failRecording;
        f.port.deliver(received);
        // The terminal is told to stop, never to go on, and the transfer
        // hears of the failure once.
        QCOMPARE(f.port.sent, QByteArrayList{"/2%"});
        // Exactly one failure report, and it follows the single "/2%".
        QCOMPARE(f.handOffs.calls.filter(QStringLiteral("failed")), QStringList{"failed after 1 sent"});
        QVERIFY(f.messages.messages.isEmpty());
        if (removeSettings)
            QVERIFY(f.handOffs.failure.contains(QStringLiteral("Definições.mdb")));
        // What the terminal still sends is dropped.
        f.port.deliver(frame::build(1, page('5')));
        // The frame delivered after the failure gets no answer and no second failure report.
        QCOMPARE(f.port.sent, QByteArrayList{"/2%"});
        QCOMPARE(f.handOffs.calls.filter(QStringLiteral("failed")).size(), 1);
    }

    void garbageNeverCrashes()
    {
        // Random events of random sizes in every state: whatever arrives, the
        // receiver answers only with the commands it knows.
        Fixture f;
        // A fixed seed makes the 3000 random events the same on every run.
        QRandomGenerator random(1234);
        const QByteArray good = frame::build(5, page('2'));
        for (int i = 0; i < 3000; ++i) {
            // The terminal is present in about three of every four events, and the reading state
            // is either 0 or 1.
            f.state.terminal_presente = random.bounded(4) != 0;
            f.state.estado_leitura = quint8(random.bounded(2));
            // The port is reopened every time because an identification answer closes it.
            f.port.opened = true;
            // Each event starts as either a valid frame 5 or nothing and is grown to a random size
            // of 0 to 89. Then up to four random bytes are overwritten.
            QByteArray event = random.bounded(2) ? good : QByteArray();
            const int size = random.bounded(0, 90);
            event.resize(qMax<qsizetype>(event.size(), size));
            for (int k = 0; k < 4; ++k) {
                if (!event.isEmpty())
                    event[random.bounded(int(event.size()))] = char(random.bounded(256));
            }
            f.port.deliver(event);
        }
        // Whatever arrived, every command sent is either "/1%" or "/2%".
        for (const QByteArray &sent : std::as_const(f.port.sent))
            QVERIFY(sent == "/1%" || sent == "/2%");
    }
};

// Runs the tests without a GUI application. The moc include is needed because TestReceiver
// declares Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestReceiver)
#include "tst_receiver.moc"
