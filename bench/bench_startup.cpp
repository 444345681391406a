// The program's start-up, from the start of the process to the main window
// on screen, and the most memory it held until then, with an empty store and
// with a twenty-year 200-device store (--devices, --years choose another). A terminal on a pseudo-terminal answers the
// presence check at once. Each figure comes from a process of its own:
//
//   bench_startup [FOLDER] [--devices N] [--years Y]   runs the cases
//   bench_startup --one STOREFOLDER    one start-up (what the cases run)

#include "paired_runs.h"
#include "route_generator.h"

#include "context/app_context.h"
#include "link/qt_serial_port.h"
#include "platform/message_service.h"
#include "shell/form_inicio.h"
#include "store/database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace brisvana;

namespace {

// Answers every message box with OK, as a user in a hurry would.
class AnsweringMessages final : public MessageService {
public:
    MessageAnswer show(const Message &) override { return MessageAnswer::Ok; }
    void beep() override { }
};

// A terminal that answers "S" to every "&" at once.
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
        m_path = QString::fromLocal8Bit(name);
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
    QString path() const { return m_path; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Milliseconds since this process started.
double processAgeMillis()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    stat.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = stat.readAll().split(' ');
    QFile uptime(QStringLiteral("/proc/uptime"));
    uptime.open(QIODevice::ReadOnly);
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    const double started = fields.value(21).toDouble() / double(sysconf(_SC_CLK_TCK));
    return (now - started) * 1000.0;
}

int oneStartUp(int argc, char *argv[], const QString &folder)
{
    AnsweringTerminal terminal;
    qputenv("BRISVANA_COM1", terminal.path().toLocal8Bit());
    QApplication app(argc, argv);
    AnsweringMessages messages;
    QtSerialPort port;
    AppContext context(messages, folder);
    Form_inicio window(context, port);
    window.load();
    window.showAfterStartup();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    std::printf("%.0f %.1f\n", processAgeMillis(), bench::peakResidentMegabytes());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--one")
        return oneStartUp(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {20});
    QTemporaryDir temporary;
    const QString base = options.folder.isEmpty() ? temporary.path() : options.folder;
    const QString empty = QDir(base).filePath(QStringLiteral("empty"));
    if (!QFile::exists(QDir(empty).filePath(databaseFileName(DatabaseFile::Dados)))) {
        QDir().mkpath(empty);
        createDatabaseFiles(empty);
    }
    const bench::RouteSize size{options.devices, options.years.back()};
    const QString twenty = bench::routeFolder(base, size);
    bench::ensureRouteStore(twenty, size);

    const QByteArray history = QStringLiteral("%1 devices, %2 years").arg(size.devices).arg(size.years).toUtf8();
    for (const auto &[name, folder] : {std::pair{"empty store", empty}, std::pair{history.constData(), twenty}}) {
        std::vector<double> millis;
        std::vector<double> megabytes;
        for (int run = 0; run < 5; ++run) {
            QProcess one;
            one.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            one.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), folder});
            one.waitForFinished(30000);
            const QList<QByteArray> figures = one.readAllStandardOutput().trimmed().split(' ');
            if (one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0 || figures.size() != 2) {
                bench::fail(QStringLiteral("a start-up failed: %1")
                                .arg(QString::fromLocal8Bit(one.readAllStandardError().trimmed())));
            }
            millis.push_back(figures.value(0).toDouble());
            megabytes.push_back(figures.value(1).toDouble());
        }
        std::sort(millis.begin(), millis.end());
        std::sort(megabytes.begin(), megabytes.end());
        std::printf("start-up to the main window, %s: median %.0f ms, peak resident %.1f MB\n", name, millis[2],
                    megabytes[2]);
    }
    bench::printPeakOfTheRun();
    return 0;
}
