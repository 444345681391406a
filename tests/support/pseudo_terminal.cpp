/*
 * Gives a test a pseudo-terminal pair: the program under test opens the slave's path, while a
 * thread of this object polls the master, appends all it reads to a mutex-guarded buffer and
 * optionally answers. hangUp stops the thread before closing the master, and the slave stays open
 * until destruction.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace brisvana::test {

PseudoTerminal::PseudoTerminal(bool answerPresence)
    : m_answerPresence(answerPresence)
{
    char name[256] = {};
    // On failure both ends are -1, isValid() is false and no thread starts.
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // Raw from the start, so nothing is echoed or translated; keeping our own
    // end of the slave open means the master never sees a hang-up when the
    // program closes the port.
    termios raw{};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    m_path = QString::fromLocal8Bit(name);
    m_thread = std::thread([this] { run(); });
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PseudoTerminal::hangUp()
{
    // The thread checks m_stop between polls of 5 ms, so the join returns soon.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

QByteArray PseudoTerminal::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void PseudoTerminal::send(const QByteArray &characters)
{
    qsizetype done = 0;
    while (done < characters.size()) {
        const ssize_t n = ::write(m_master, characters.constData() + done, size_t(characters.size() - done));
        // Gives up at the first failed write, as after hangUp.
        if (n <= 0)
            return;
        done += n;
    }
}

bool PseudoTerminal::holdExclusively()
{
    return m_slave >= 0 && ::ioctl(m_slave, TIOCEXCL) == 0;
}

void PseudoTerminal::run()
{
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        // The short timeout lets the loop notice m_stop even when nothing arrives.
        if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const QByteArray chunk(buffer, n);
        {
            std::lock_guard lock(m_mutex);
            m_received += chunk;
        }
        // Any chunk holding "&" gets one "S", however many "&" it holds.
        if (m_answerPresence && chunk.contains('&'))
            send("S");
    }
}

} // namespace brisvana::test
