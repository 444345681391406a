#pragma once

#include "context/link_state.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>

namespace brisvana {

class MessageService;
class PortError;
class SerialPort;

// What the receiver hands on to the transfer: the decoding and recording of a
// device, the end of the transfer, and the stop of a failed one.
class TransferHandOffs {
public:
    virtual ~TransferHandOffs() = default;
    // The number of the update being received (TbComunicações.NActualizacoes),
    // read for every frame. Throws DatabaseError.
    virtual qint32 updateNumber() = 0;
    // A data frame arrived: the transfer icon starts moving.
    virtual void startTransferAnimation() = 0;
    // The six pages of one device arrived: decode them and record the device.
    // Returns false, having recorded nothing, when they hold no sound record
    // (a reading time that is no real day and time): the receiver then
    // treats them as a bad frame. A failure is thrown; the receiver then
    // reports it and sends nothing.
    virtual bool decodeAndRecordDevice(const RecordPages &pages) = 0;
    // The end frame arrived, with its 8-character code (positions 3 to 10).
    virtual void endTransfer(const QByteArray &endCode) = 0;
    // A bad frame stopped the transfer.
    virtual void stopFailedTransfer() = 0;
    // Handling an event failed (a database that cannot be used, an answer
    // cut short, a recording that went wrong) and "/2%" has gone out: the
    // transfer ends, the link goes idle and the user is told, once.
    virtual void transferFailed(const std::exception &error) = 0;
    // The port's device went away (an adapter pulled out); the port is
    // closed already.
    virtual void portLost(const PortError &error) { Q_UNUSED(error); }
};

// The receive handler of the terminal's serial port. What an event means
// depends on terminal_presente and estado_leitura:
//   not present         -> presence answer: "S" first makes the terminal present
//   present, state 0    -> identification answer: state 1, port closed, threshold 70
//   present, state 1    -> a data frame: pages kept; frame 5 completes a record,
//                          which is recorded and answered with "/1%"; the end
//                          frame ends the transfer; a bad frame is answered with
//                          "/2%" and stops the transfer
// The receive threshold always matches the answer the program waits for, so
// an event while it is 1 is a presence answer, also once the terminal was
// found: a late "S" is never taken for the key's identification.
// A failure while an event is handled answers "/2%" and ends the transfer.
// While frames are due (from "/3%" to the end frame), a line that stays
// silent longer than the silence limit (a cable cut in the middle of a
// frame, a last frame that never comes) is a bad frame.
class Receiver : public QObject {
    Q_OBJECT
public:
    static const QString kGeneralFailureText;
    static const QString kBadFrameText;
    static const QString kBadFrameTitle;
    static const QString kProgramTitle;

    Receiver(SerialPort &port, LinkState &state, MessageService &messages, QObject *parent = nullptr);

    // Who gets the hand-offs; may be null while no transfer can run.
    void setHandOffs(TransferHandOffs *handOffs) { m_handOffs = handOffs; }

    // The receive event of the port.
    void onComm();

    // How long the line may stay silent while a frame is due: far beyond
    // the line's pace (a frame takes 37 ms at 19200 baud) and the terminal's
    // own pauses.
    static constexpr int kDefaultSilenceLimitMs = 10000;
    void setSilenceLimit(int milliseconds) { m_silenceLimitMs = milliseconds; }
    int silenceLimit() const { return m_silenceLimitMs; }

    // "/3%" has gone out: frames are due until the end frame, a bad frame,
    // a failure or stopExpectingFrames().
    void expectFrames();
    void stopExpectingFrames();
    bool framesDue() const { return m_framesDue; }

signals:
    // The key's identification arrived: reading can start.
    void identificationReceived();

private:
    void takeFrame(const QByteArray &received);
    void rejectFrame();
    void fail(const std::exception &error);
    void lineSilent();
    void portLost(const PortError &error);

    SerialPort &m_port;
    LinkState &m_state;
    MessageService &m_messages;
    TransferHandOffs *m_handOffs = nullptr;
    QTimer m_silence;
    int m_silenceLimitMs = kDefaultSilenceLimitMs;
    bool m_framesDue = false;
};

} // namespace brisvana
