#pragma once

// What the two start-ups of bench_startup share, the program's and the bare
// window's: each is a program of its own that links only what it starts
// with, answers the presence check from a pseudo-terminal, shows its window
// and, once the window is on screen, prints one line: the milliseconds
// since its process started, its processor time (user + kernel) until then,
// the most memory it held, and the number of shared libraries it loaded.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace brisvana::bench {

// A terminal that answers "S" to every "&" at once, on a pseudo-terminal
// named by BRISVANA_COM1.
class AnsweringTerminal {
public:
    AnsweringTerminal()
    {
        char name[256] = {};
        openpty(&m_master, &m_slave, name, nullptr, nullptr);
        termios raw{};
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        qputenv("BRISVANA_COM1", QByteArray(name));
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_master, POLLIN, 0};
                if (::poll(&p, 1, 5) <= 0)
                    continue;
                char buffer[64];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0 && QByteArray(buffer, int(n)).contains('&'))
                    (void)::write(m_master, "S", 1);
            }
        });
    }
    ~AnsweringTerminal()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_master);
        ::close(m_slave);
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

inline QList<QByteArray> fileFields(const char *path)
{
    QFile f(QString::fromLatin1(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().simplified().split(' ');
}

// Milliseconds since this process started.
inline double processAgeMillis()
{
    const double now = fileFields("/proc/uptime").value(0).toDouble();
    const double started = fileFields("/proc/self/stat").value(21).toDouble() / double(sysconf(_SC_CLK_TCK));
    return (now - started) * 1000.0;
}

// The shared libraries mapped into this process.
inline int sharedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    QSet<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.contains(".so"))
            files.insert(line.mid(at));
    }
    return int(files.size());
}

// Waits (at most 30 s) until WINDOW is on screen, then prints the line the
// benchmark reads. Returns the program's exit code.
inline int reportWhenShown(QWidget &window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (waited.elapsed() > 30000)
            return 1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double age = processAgeMillis();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cpu = (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0)
                       + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    // The process's own peak (ru_maxrss would keep the starting program's
    // across exec).
    double peakKilobytes = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            peakKilobytes = line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    std::printf("%.1f %.1f %.1f %d\n", age, cpu, peakKilobytes / 1024.0, sharedLibraries());
    std::fflush(stdout);
    return 0;
}

} // namespace brisvana::bench
