#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace brisvana::test {

// A pseudo-terminal whose far end plays a small terminal in a thread of its
// own: it notes every character the program sends and can answer "S" to "&".
// The program opens path() through the real serial port.
class PseudoTerminal {
public:
    explicit PseudoTerminal(bool answerPresence);
    ~PseudoTerminal();

    bool isValid() const { return m_master >= 0; }
    QString path() const { return m_path; }

    // Everything the program has sent so far.
    QByteArray received() const;
    // Writes CHARACTERS to the program.
    void send(const QByteArray &characters);
    // Holds the program's end open exclusively, as a program that took the
    // port does: any other opening by a user other than root is refused.
    bool holdExclusively();
    // The far end goes away, as a USB adapter pulled out: the program's
    // end of the line fails from then on.
    void hangUp();

private:
    void run();

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    bool m_answerPresence;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace brisvana::test
