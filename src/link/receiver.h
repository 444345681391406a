#pragma once

#include "context/link_state.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>

namespace brisvana {

class MessageService;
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
    virtual bool decodeAndRecordDevice(const RecordPages &paginas) = 0;
    // The end frame arrived, with its 8-character code (positions 3 to 10).
    virtual void endTransfer(const QByteArray &endCode) = 0;
    // A bad frame stopped the transfer.
    virtual void stopFailedTransfer() = 0;
    // Handling an event failed (a database that cannot be used, an answer
    // cut short, a recording that went wrong) and "/2%" has gone out: the
    // transfer ends, the link goes idle and the user is told, once.
    virtual void transferFailed(const std::exception &error) = 0;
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
class Receiver : public QObject {
    Q_OBJECT
public:
    static const QString kGeneralFailureText;
    static const QString kBadFrameText;
    static const QString kBadFrameTitle;
    static const QString kProgramTitle;

    Receiver(SerialPort &port, LinkState &state, MessageService &messages, QString workingFolder,
             QObject *parent = nullptr);

    // Who gets the hand-offs; may be null while no transfer can run.
    void setHandOffs(TransferHandOffs *handOffs) { m_handOffs = handOffs; }

    // The receive event of the port.
    void onComm();

signals:
    // The key's identification arrived: reading can start.
    void identificationReceived();

private:
    void takeFrame(const QByteArray &received);
    void rejectFrame();
    void fail(const std::exception &error);

    SerialPort &m_port;
    LinkState &m_state;
    MessageService &m_messages;
    QString m_workingFolder;
    TransferHandOffs *m_handOffs = nullptr;
};

} // namespace brisvana
