// brisvana-terminal [options] KEYFILE
// Plays the reader terminal on a pseudo-terminal: prints the path of its
// slave end as the first line on standard output, then answers the program's
// commands with the devices of the key image in KEYFILE until SIGTERM or
// SIGINT. See README.md, "Terminal simulator", and tools/key_image.h for the
// key image format.

#include "key_image.h"
#include "link/frame.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

using namespace brisvana;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kUsageError = 2;

// One character on a 19200 baud line with 8N1 takes 10 bits.
constexpr auto kCharacterTime = std::chrono::microseconds(10'000'000 / 19200);
// Characters written at once when the line is paced.
constexpr int kPacedChunk = 8;
constexpr auto kPaceSlack = std::chrono::milliseconds(20);

struct Options {
    int keyDelayMs = 300;
    int presenceDelayMs = 0;
    bool pace = false;
    bool backToBack = false;
    bool silent = false;
    bool noPresence = false;
    QSet<QPair<int, int>> badChecksum; // device index from 0, frame number
    QSet<QPair<int, int>> dropFrame;
    QByteArray endCode = frame::kNormalEnd;
};

// The commands of the program, as they come on the line.
enum class Command { Presence, Identify, Start, Next, Stop, Reset };

struct CommandText {
    const char *text;
    Command command;
};

constexpr CommandText kCommands[] = {
    {"&", Command::Presence}, {"/*%", Command::Identify}, {"/3%", Command::Start},
    {"/1%", Command::Next},   {"/2%", Command::Stop},     {"RRRR", Command::Reset},
};

// Takes the commands at the front of INPUT. Bytes that cannot start a command
// are dropped; a command cut short stays in INPUT until the rest arrives.
QList<Command> takeCommands(QByteArray &input)
{
    QList<Command> commands;
    while (!input.isEmpty()) {
        bool partial = false;
        bool matched = false;
        for (const CommandText &c : kCommands) {
            const QByteArrayView text(c.text);
            if (input.startsWith(text)) {
                commands << c.command;
                input.remove(0, text.size());
                matched = true;
                break;
            }
            if (text.startsWith(QByteArrayView(input).first(std::min(input.size(), text.size()))))
                partial = true;
        }
        if (matched)
            continue;
        if (partial)
            break;
        input.remove(0, 1);
    }
    return commands;
}

class Terminal {
public:
    Terminal(const KeyImage &key, const Options &options, int master)
        : m_key(key)
        , m_options(options)
        , m_master(master)
    {
    }

    void received(QByteArrayView bytes)
    {
        if (m_options.silent)
            return;
        m_input += bytes;
        for (Command c : takeCommands(m_input))
            handle(c);
    }

    // Milliseconds until something is due, -1 when nothing is.
    int timeout() const
    {
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> due = m_identifyAt;
        if (m_presenceAt && (!due || *m_presenceAt < *due))
            due = m_presenceAt;
        // A paced line that is free already waits for the master to take
        // more (POLLOUT), not for the clock.
        if (!m_output.empty() && m_options.pace && m_lineFreeAt > now && (!due || m_lineFreeAt < *due))
            due = m_lineFreeAt;
        if (!due)
            return -1;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
        return int(std::max<decltype(wait)>(0, wait));
    }

    bool wantsToWrite() const { return !m_output.empty() && (!m_options.pace || Clock::now() >= m_lineFreeAt); }

    // Does what is due: the presence and identification answers, and
    // writing what waits.
    void tick()
    {
        if (m_presenceAt && Clock::now() >= *m_presenceAt) {
            m_presenceAt.reset();
            queue(QByteArray(m_presenceAsked, 'S'));
            m_presenceAsked = 0;
        }
        if (m_identifyAt && Clock::now() >= *m_identifyAt) {
            m_identifyAt.reset();
            queue(m_key.keySerial.right(8).toLatin1());
        }
        flush();
    }

private:
    void handle(Command c)
    {
        switch (c) {
        case Command::Presence:
            if (m_options.noPresence)
                break;
            if (m_options.presenceDelayMs == 0) {
                queue("S");
                break;
            }
            // Held back, as by a USB adapter: every "&" that comes meanwhile
            // is answered in the same write.
            ++m_presenceAsked;
            if (!m_presenceAt)
                m_presenceAt = Clock::now() + std::chrono::milliseconds(m_options.presenceDelayMs);
            break;
        case Command::Identify: m_identifyAt = Clock::now() + std::chrono::milliseconds(m_options.keyDelayMs); break;
        case Command::Start:
            m_next = 0;
            sendNext();
            break;
        case Command::Next: sendNext(); break;
        case Command::Stop: m_next = -1; break;
        case Command::Reset:
            m_next = -1;
            m_identifyAt.reset();
            m_presenceAt.reset();
            m_presenceAsked = 0;
            break;
        }
    }

    // The frames of the next device, or the end frame after the last one.
    // m_next is -1 when no session runs, and past the end frame once it is sent.
    void sendNext()
    {
        if (m_next < 0 || m_next > m_key.devices.size())
            return;
        if (m_next == m_key.devices.size()) {
            const QByteArray page = m_options.endCode + QByteArray(frame::kPageLength - 8, '0');
            queue(frame::build(frame::kEndFrameNumber, page));
            ++m_next;
            return;
        }
        const Pages &pages = m_key.devices[m_next];
        QByteArray all;
        for (int n = 0; n < frame::kPagesPerRecord; ++n) {
            if (m_options.dropFrame.contains({m_next, n}))
                continue;
            QByteArray f = frame::build(n, pages[n]);
            if (m_options.badChecksum.contains({m_next, n}))
                f[67] = f[67] == '0' ? '1' : '0';
            if (m_options.backToBack)
                all += f;
            else
                queue(f);
        }
        if (!all.isEmpty())
            queue(all);
        ++m_next;
    }

    void queue(const QByteArray &bytes) { m_output.push_back(bytes); }

    // Writes what waits: each queued piece with a write of its own, or, on a
    // paced line, a few characters at a time at the line's speed.
    void flush()
    {
        while (!m_output.empty()) {
            if (m_options.pace && Clock::now() < m_lineFreeAt)
                return;
            QByteArray &piece = m_output.front();
            const qsizetype size = m_options.pace ? std::min<qsizetype>(kPacedChunk, piece.size()) : piece.size();
            const ssize_t n = ::write(m_master, piece.constData(), size_t(size));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return; // EAGAIN: the line is full, try again when it drains
            }
            if (m_options.pace) {
                // A wake-up a little late is made up for by the next pieces;
                // after an idle line the time starts again from now.
                const Clock::time_point now = Clock::now();
                if (now - m_lineFreeAt > kPaceSlack)
                    m_lineFreeAt = now;
                m_lineFreeAt += n * kCharacterTime;
            }
            piece.remove(0, n);
            if (piece.isEmpty())
                m_output.pop_front();
        }
    }

    const KeyImage &m_key;
    const Options &m_options;
    int m_master;
    QByteArray m_input;
    std::deque<QByteArray> m_output;
    Clock::time_point m_lineFreeAt = Clock::now();
    std::optional<Clock::time_point> m_identifyAt;
    std::optional<Clock::time_point> m_presenceAt;
    int m_presenceAsked = 0;
    qsizetype m_next = -1;
};

// "D:F", device from 1 and frame 0 to 5, as a device index from 0 and a frame.
std::optional<QPair<int, int>> deviceFrame(const QString &text, qsizetype devices)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6}):([0-5])$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int device = m.captured(1).toInt();
    if (device < 1 || device > devices)
        return std::nullopt;
    return QPair<int, int>(device - 1, m.captured(2).toInt());
}

// The end code naming SERIAL (type letter and three groups) as interrupted:
// the letter's code, then the groups last to first.
std::optional<QByteArray> interruptionCode(const QString &serial)
{
    static const QRegularExpression form(QStringLiteral("^([A-Z])(\\d\\d)(\\d\\d)(\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(serial);
    if (!m.hasMatch())
        return std::nullopt;
    const auto byte = [](int value) {
        const char *digits = "0123456789ABCDEF";
        const char lowFirst[] = {digits[value & 0xF], digits[(value >> 4) & 0xF]};
        return QByteArray(lowFirst, 2);
    };
    return byte(m.captured(1).at(0).toLatin1()) + byte(m.captured(4).toInt()) + byte(m.captured(3).toInt())
           + byte(m.captured(2).toInt());
}

// Opens the pseudo-terminal, raw. Keeps SLAVE open so that the master never
// sees a hang-up when the program closes its port.
bool openPseudoTerminal(int &master, int &slave, QByteArray &path)
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return false;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return false;
    const char *name = ::ptsname(master);
    if (!name)
        return false;
    path = name;
    slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0)
        return false;
    termios raw{};
    if (::tcgetattr(slave, &raw) != 0)
        return false;
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B19200);
    ::cfsetospeed(&raw, B19200);
    if (::tcsetattr(slave, TCSANOW, &raw) != 0)
        return false;
    return ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // SIGTERM and SIGINT arrive through a descriptor, between two commands.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    // A reader of our standard output that goes away must not end us.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brisvana-terminal"));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the reader terminal on a pseudo-terminal, with the devices of KEYFILE.\n"
                       "Prints the pseudo-terminal's path as the first line, then runs until SIGTERM or SIGINT."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("KEYFILE"), QStringLiteral("the key image"));
    const QCommandLineOption keyDelay(QStringLiteral("key-delay"),
                                      QStringLiteral("answer the identification request after MS milliseconds (300)"),
                                      QStringLiteral("MS"), QStringLiteral("300"));
    const QCommandLineOption presenceDelay(
        QStringLiteral("presence-delay"),
        QStringLiteral("answer \"&\" after MS milliseconds, every \"&\" of the meantime in one write (0)"),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption pace(QStringLiteral("pace"), QStringLiteral("send at the speed of a 19200 baud line"));
    const QCommandLineOption backToBack(QStringLiteral("back-to-back"),
                                        QStringLiteral("send the six frames of a device in one write"));
    const QCommandLineOption badChecksum(
        QStringLiteral("bad-checksum"), QStringLiteral("send frame F (0-5) of device D (from 1) with a wrong checksum"),
        QStringLiteral("D:F"));
    const QCommandLineOption dropFrame(QStringLiteral("drop-frame"),
                                       QStringLiteral("never send frame F (0-5) of device D (from 1)"),
                                       QStringLiteral("D:F"));
    const QCommandLineOption interrupt(QStringLiteral("interrupt"),
                                       QStringLiteral("the end frame names device SN (as A120503) as interrupted"),
                                       QStringLiteral("SN"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("answer nothing at all"));
    const QCommandLineOption noPresence(QStringLiteral("no-presence"),
                                        QStringLiteral("answer everything but the presence check"));
    parser.addOptions(
        {keyDelay, presenceDelay, pace, backToBack, badChecksum, dropFrame, interrupt, silent, noPresence});

    if (!parser.parse(QCoreApplication::arguments())) {
        err << "brisvana-terminal: " << parser.errorText() << "\n";
        return kUsageError;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "usage: brisvana-terminal [options] KEYFILE (--help for the options)\n";
        return kUsageError;
    }

    const QString keyFile = parser.positionalArguments().first();
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "brisvana-terminal: cannot read " << keyFile << ": " << file.errorString() << "\n";
        return kUsageError;
    }
    QString parseError;
    const KeyImage key = parseKeyImage(QString::fromUtf8(file.readAll()), &parseError);
    if (!parseError.isEmpty()) {
        err << "brisvana-terminal: " << keyFile << ": " << parseError << "\n";
        return kUsageError;
    }

    Options options;
    bool ok = false;
    options.keyDelayMs = parser.value(keyDelay).toInt(&ok);
    if (!ok || options.keyDelayMs < 0) {
        err << "brisvana-terminal: --key-delay wants a number of milliseconds\n";
        return kUsageError;
    }
    options.presenceDelayMs = parser.value(presenceDelay).toInt(&ok);
    if (!ok || options.presenceDelayMs < 0) {
        err << "brisvana-terminal: --presence-delay wants a number of milliseconds\n";
        return kUsageError;
    }
    options.pace = parser.isSet(pace);
    options.backToBack = parser.isSet(backToBack);
    options.silent = parser.isSet(silent);
    options.noPresence = parser.isSet(noPresence);
    const auto deviceFrames = [&](const QCommandLineOption &option, QSet<QPair<int, int>> &set) {
        for (const QString &value : parser.values(option)) {
            const auto df = deviceFrame(value, key.devices.size());
            if (!df) {
                err << "brisvana-terminal: --" << option.names().first() << " " << value
                    << ": wants D:F, a device of the key (1 to " << key.devices.size() << ") and a frame (0 to 5)\n";
                return false;
            }
            set.insert(*df);
        }
        return true;
    };
    if (!deviceFrames(badChecksum, options.badChecksum) || !deviceFrames(dropFrame, options.dropFrame))
        return kUsageError;
    if (parser.isSet(interrupt)) {
        const auto code = interruptionCode(parser.value(interrupt));
        if (!code) {
            err << "brisvana-terminal: --interrupt " << parser.value(interrupt)
                << ": wants a serial number as A120503\n";
            return kUsageError;
        }
        options.endCode = *code;
    }

    int master = -1;
    int slave = -1;
    QByteArray path;
    if (signalFd < 0 || !openPseudoTerminal(master, slave, path)) {
        err << "brisvana-terminal: cannot open a pseudo-terminal: " << qt_error_string(errno) << "\n";
        return 1;
    }
    std::fprintf(stdout, "%s\n", path.constData());
    std::fflush(stdout);

    Terminal terminal(key, options, master);
    for (;;) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {master, short(POLLIN | (terminal.wantsToWrite() ? POLLOUT : 0)), 0}};
        const int ready = ::poll(fds, 2, terminal.timeout());
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                terminal.received(QByteArrayView(buffer, n));
        } else if (fds[1].revents & (POLLHUP | POLLERR)) {
            // Not expected while we hold the slave end; do not spin on it.
            ::usleep(10'000);
        }
        terminal.tick();
    }
    ::close(slave);
    ::close(master);
    ::close(signalFd);
    return 0;
}
