#pragma once

#include "base/failure.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

namespace brisvana {

// Why a port could not be used; the subject is the device. The kinds are
// told apart so that a caller can say more than "it failed" where that
// helps.
class PortError : public Failure {
public:
    using Failure::Failure;
};

// The device behind port NUMBER when the user gave it none: the environment
// variable BRISVANA_COM<NUMBER> when set (for example
// BRISVANA_COM1=/dev/ttyUSB0), else /dev/ttyS<NUMBER-1>.
QString serialDeviceForPort(int number);

// The serial port through which the program talks to the reader terminal, with
// exactly the operations the program uses. The real one wraps QSerialPort;
// tests use a scripted fake.
//
// Receive events: when at least rThreshold() characters are waiting, onComm()
// is raised with commEvent() == kReceiveEvent. With a threshold above 1,
// input() takes at most rThreshold() characters from the front and keeps the
// rest, so answers that arrive back to back (frames above all) are handed
// over one per event and never lost. With a threshold of 1 (the presence
// answer) input() takes every character waiting: a terminal that answers
// several "&" at once gives one event, not one event per "S". Events are
// never nested: a handler that is still running (for example behind a
// message box) gets the next event only after it returns.
class SerialPort : public QObject {
    Q_OBJECT
public:
    static constexpr int kReceiveEvent = 2;

    using QObject::QObject;

    // Chooses the port number (1 for COM1...) used by the next open().
    // Throws PortError(BadPortNumber) for a number the port refuses.
    virtual void setCommPort(int number) = 0;
    virtual int commPort() const = 0;

    // The devices the user gave to port numbers by name (a USB adapter's
    // stable name above all); a port given one opens it instead of its
    // default device.
    void assignDevices(const QMap<int, QString> &devices) { m_assigned = devices; }
    // The device port NUMBER opens.
    QString deviceForPort(int number) const
    {
        const QString assigned = m_assigned.value(number);
        return assigned.isEmpty() ? serialDeviceForPort(number) : assigned;
    }

    virtual bool isOpen() const = 0;
    // Throws PortError when the port does not exist or cannot be had.
    virtual void open() = 0;
    // Closing drops whatever was received and not taken.
    virtual void close() = 0;

    virtual void setRThreshold(int characters) = 0;
    virtual int rThreshold() const = 0;

    // Sends the characters as they are, in order; they have left the program
    // when output() returns. Throws PortError(NotOpen) on a closed port.
    virtual void output(const QByteArray &characters) = 0;
    virtual QByteArray input() = 0;
    virtual int commEvent() const = 0;

    // Drops every received character not taken yet, the system's and the
    // adapter's buffered ones included, so that a late answer to an earlier
    // command never reaches the next one. Does nothing on a closed port.
    virtual void discardInput() = 0;

signals:
    void onComm();
    // Characters came in, whether or not they make a receive event yet: the
    // line is alive.
    void charactersArrived();
    // The device went away while the port was open (a USB adapter pulled
    // out): the port is closed, and ERROR says which device and why.
    void lost(const brisvana::PortError &error);

private:
    QMap<int, QString> m_assigned;
};

} // namespace brisvana
