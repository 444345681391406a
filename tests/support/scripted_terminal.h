#pragma once

#include "link/decoding.h"
#include "link/frame.h"
#include "support/fake_serial_port.h"

#include <QTimer>

namespace brisvana::test {

// A reader terminal played on a scripted port: it answers the presence
// check, gives the key's identification, and sends the devices of its key
// one frame per receive event, the next device after every "/1%", then the
// end frame. Every answer comes a moment after the command, as on a line.
class ScriptedTerminal {
public:
    explicit ScriptedTerminal(FakeSerialPort &port)
        : m_port(port)
    {
        m_port.onOutput = [this](const QByteArray &command) { answer(command); };
    }

    QList<Pages> devices;
    QByteArray endCode = frame::kNormalEnd;
    // Frame F of device D (from 0) goes out with a wrong checksum.
    int badDevice = -1;
    int badFrame = -1;
    // Frame F of device D (from 0) never comes.
    int lostDevice = -1;
    int lostFrame = -1;
    // Milliseconds between the frames of a device: a slow line.
    int frameGapMs = 0;
    bool answersPresence = true;

private:
    // What was sent in a session that "/2%" stopped no longer arrives.
    void later(const QByteArray &characters, int delayMs = 0)
    {
        const int session = m_session;
        QTimer::singleShot(delayMs, &m_port, [this, characters, session] {
            if (session == m_session)
                m_port.deliver(characters);
        });
    }

    void sendDevice()
    {
        if (m_stopped)
            return;
        if (m_next >= devices.size()) {
            later(frame::build(frame::kEndFrameNumber, endCode + QByteArray(frame::kPageLength - 8, '0')));
            return;
        }
        for (int n = 0; n < frame::kPagesPerRecord; ++n) {
            if (m_next == lostDevice && n == lostFrame)
                continue;
            QByteArray f = frame::build(n, devices[m_next][n]);
            if (m_next == badDevice && n == badFrame)
                f[67] = f[67] == '0' ? '1' : '0';
            later(f, (n + 1) * frameGapMs);
        }
        ++m_next;
    }

    void answer(const QByteArray &command)
    {
        if (command == "&" && answersPresence)
            later("S");
        else if (command == "/*%")
            later("KEY12345");
        else if (command == "/3%") {
            m_next = 0;
            m_stopped = false;
            sendDevice();
        } else if (command == "/1%") {
            sendDevice();
        } else if (command == "/2%") {
            m_stopped = true;
            ++m_session;
        }
    }

    FakeSerialPort &m_port;
    int m_next = 0;
    int m_session = 0;
    bool m_stopped = false;
};

} // namespace brisvana::test
