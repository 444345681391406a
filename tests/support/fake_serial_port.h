#pragma once

#include "link/serial_port.h"

#include <QByteArrayList>
#include <QSet>

#include <functional>

namespace brisvana::test {

// A scripted port: notes what is sent and how it is opened and closed, fails
// to open the port numbers it is told to, and hands the test's answers to the
// receiver as receive events (one event per deliver() call, whatever its size).
class FakeSerialPort final : public SerialPort {
    // No signals of its own, so no Q_OBJECT.
public:
    void setCommPort(int number) override
    {
        if (number < 1 || number > 255)
            throw PortError(PortError::Kind::BadPortNumber, QString::number(number), QStringLiteral("refused"));
        port = number;
    }
    int commPort() const override { return port; }
    bool isOpen() const override { return opened; }
    void open() override
    {
        if (missingPorts.contains(port))
            throw PortError(PortError::Kind::NotFound, QStringLiteral("COM%1").arg(port), QStringLiteral("missing"));
        opened = true;
        ++opens;
    }
    void close() override
    {
        opened = false;
        ++closes;
    }
    void setRThreshold(int characters) override { threshold = characters; }
    int rThreshold() const override { return threshold; }
    void output(const QByteArray &characters) override
    {
        if (!opened)
            throw PortError(PortError::Kind::NotOpen, QStringLiteral("COM%1").arg(port), QStringLiteral("closed"));
        sent << characters;
        if (discardPending)
            sentAfterDiscard << characters;
        discardPending = false;
        if (onOutput)
            onOutput(characters);
    }
    QByteArray input() override
    {
        QByteArray taken = waiting;
        waiting.clear();
        return taken;
    }
    int commEvent() const override { return event; }
    void discardInput() override
    {
        waiting.clear();
        discardPending = true;
    }

    // One receive event carrying CHARACTERS.
    void deliver(const QByteArray &characters, int kind = kReceiveEvent)
    {
        waiting = characters;
        if (!characters.isEmpty())
            emit charactersArrived();
        event = kind;
        emit onComm();
        event = 0;
    }

    // The device goes away, as an adapter pulled out: the port closes and
    // says so.
    void unplug()
    {
        opened = false;
        waiting.clear();
        emit lost(PortError(PortError::Kind::NotFound, QStringLiteral("COM%1").arg(port), QStringLiteral("gone")));
    }

    int port = 1;
    bool opened = false;
    int opens = 0;
    int closes = 0;
    int threshold = 0;
    QSet<int> missingPorts;
    QByteArrayList sent;
    // The commands sent right after the program discarded what was waiting.
    QByteArrayList sentAfterDiscard;
    bool discardPending = false;
    QByteArray waiting;
    int event = 0;
    // Called for every command sent, for a scripted terminal's answers.
    std::function<void(const QByteArray &)> onOutput;
};

} // namespace brisvana::test
