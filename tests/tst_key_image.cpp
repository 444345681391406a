// Key images: the record encoder against the decoder, the text form, the demo
// files, and the terminal simulator as the program meets it on the line.

#include "key_image.h"
#include "link/decoding.h"
#include "link/frame.h"
#include "store/recording.h"
#include "support/working_folder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace brisvana;

namespace {

// Every field of a record as "name=value", so that a comparison names the
// first field that differs.
QStringList fields(const RegistoRecolha &r)
{
    QStringList f;
    // Each entry is "name=value" with the value widened to qint64, so signed and unsigned fields
    // of any width print the same way.
    const auto add = [&](const QString &name, qint64 value) { f << QStringLiteral("%1=%2").arg(name).arg(value); };
    // Appends the element index to the name, for example total_hor0 to total_hor4, so a mismatch
    // inside an array names the exact element; any container with size() and operator[] fits.
    const auto addAll = [&](const QString &name, const auto &values) {
        for (size_t i = 0; i < values.size(); ++i)
            add(name + QString::number(i), values[i]);
    };
    add(QStringLiteral("dia_leitura"), r.dia_leitura);
    add(QStringLiteral("mes_leitura"), r.mes_leitura);
    add(QStringLiteral("ano_leitura"), r.ano_leitura);
    add(QStringLiteral("hora_leitura"), r.hora_leitura);
    add(QStringLiteral("minuto_leitura"), r.minuto_leitura);
    add(QStringLiteral("tipo_equipamento"), r.tipo_equipamento);
    add(QStringLiteral("sn_par1"), r.sn_par1);
    add(QStringLiteral("sn_par2"), r.sn_par2);
    add(QStringLiteral("sn_par3"), r.sn_par3);
    // keysn is text, so it is written directly rather than through add.
    f << QStringLiteral("keysn=") + r.keysn;
    addAll(QStringLiteral("total_hor"), r.total_hor);
    add(QStringLiteral("Total_acumulado"), r.Total_acumulado);
    addAll(QStringLiteral("valores_diarios"), r.valores_diarios);
    add(QStringLiteral("Ndias"), r.Ndias);
    add(QStringLiteral("nresets"), r.nresets);
    add(QStringLiteral("njogos"), r.njogos);
    add(QStringLiteral("nprogs"), r.nprogs);
    addAll(QStringLiteral("tars"), r.tars);
    addAll(QStringLiteral("tarf"), r.tarf);
    add(QStringLiteral("Out1"), r.Out1);
    add(QStringLiteral("Out2"), r.Out2);
    add(QStringLiteral("n50"), r.n50);
    add(QStringLiteral("n100"), r.n100);
    add(QStringLiteral("n200"), r.n200);
    addAll(QStringLiteral("happy_hours"), r.happy_hours);
    add(QStringLiteral("IN_50"), r.IN_50);
    add(QStringLiteral("OUT_50"), r.OUT_50);
    add(QStringLiteral("IN_100"), r.IN_100);
    add(QStringLiteral("OUT_100"), r.OUT_100);
    add(QStringLiteral("IN_200"), r.IN_200);
    add(QStringLiteral("OUT_200"), r.OUT_200);
    return f;
}

// Values whose bytes are all different and none zero, so that a byte in the
// wrong place shows.
struct DistinctBytes {
    // Starting at 1 keeps the first byte non-zero; each call moves next on by as many bytes as it
    // hands out.
    quint32 next = 1;
    quint32 operator()(int width)
    {
        // Bytes are packed lowest first: with next at 10, a width of 3 gives 0x0C0B0A and leaves
        // next at 13.
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value |= next++ << (8 * i);
        return value;
    }
};

// Fills the reading date, time, type and serial parts from the shared DistinctBytes, so the
// caller's further fields continue the same run of byte values.
RegistoRecolha commonPart(char type, DistinctBytes &b)
{
    RegistoRecolha r;
    r.dia_leitura = quint8(b(1));
    r.mes_leitura = quint8(b(1));
    r.ano_leitura = quint8(b(1));
    r.hora_leitura = quint8(b(1));
    r.minuto_leitura = quint8(b(1));
    r.tipo_equipamento = type;
    ++b.next; // the type letter's byte
    // Drawn in the order par3, par2, par1, so par3 takes the smallest of the three values.
    r.sn_par3 = quint8(b(1));
    r.sn_par2 = quint8(b(1));
    r.sn_par1 = quint8(b(1));
    // The key serial is fixed text and draws nothing from b.
    r.keysn = QStringLiteral("1A2B3C4D5E6F");
    return r;
}

// Sets every field a type 'A' record carries to distinct non-zero bytes; after commonPart next is
// 10, so total_hor[0] is b(3) = 0x0C0B0A = 789258.
RegistoRecolha fullPoolTimer()
{
    DistinctBytes b;
    RegistoRecolha r = commonPart('A', b);
    for (qint32 &slot : r.total_hor)
        slot = qint32(b(3));
    r.Total_acumulado = qint32(b(3));
    r.nresets = quint16(b(2));
    r.njogos = quint16(b(2));
    r.nprogs = quint8(b(1));
    for (qint32 &day : r.valores_diarios)
        day = qint32(b(2));
    for (qint32 &t : r.tars)
        t = qint32(b(2));
    for (qint32 &t : r.tarf)
        t = qint32(b(2));
    r.Ndias = quint8(b(1));
    return r;
}

// Machine money fields are drawn as two-byte values times 50: after commonPart next is 10, so
// total_hor[0] is 0x0B0A x 50 = 2826 x 50 = 141300.
RegistoRecolha fullMachine()
{
    DistinctBytes b;
    RegistoRecolha r = commonPart('B', b);
    for (qint32 &slot : r.total_hor)
        slot = qint32(b(2)) * 50;
    r.Total_acumulado = qint32(b(2)) * 50;
    r.Ndias = quint8(b(1));
    r.Out1 = quint16(b(2));
    r.Out2 = quint16(b(2));
    for (qint32 &day : r.valores_diarios)
        day = qint32(b(2)) * 50;
    r.n50 = quint16(b(2));
    r.n100 = quint16(b(2));
    r.n200 = quint16(b(2));
    for (quint8 &h : r.happy_hours)
        h = quint8(b(1));
    r.IN_50 = quint8(b(1));
    r.OUT_50 = quint8(b(1));
    r.IN_100 = quint8(b(1));
    r.OUT_100 = quint8(b(1));
    r.IN_200 = quint8(b(1));
    r.OUT_200 = quint8(b(1));
    return r;
}

// Byte numbers (page x 32 + byte) from PAGE.FROM to PAGE.TO.
QList<int> byteRange(int page, int from, int to)
{
    // For example byteRange(4, 5, 31) yields 133 to 159.
    QList<int> bytes;
    for (int k = from; k <= to; ++k)
        bytes << page * 32 + k;
    return bytes;
}

// A file that cannot be opened yields an empty string rather than an error, and the caller parses
// or runs that empty text.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString demoFile(const char *name)
{
    // BRISVANA_DEMO_FOLDER is a string literal macro, joined with "/" at compile time.
    return QStringLiteral(BRISVANA_DEMO_FOLDER "/") + QLatin1String(name);
}

// Ring entry -> daily takings; entries left out are 0.
using DayEntries = QMap<int, int>;

// Two devices for the simulator to play.
const QString kSessionKey = QStringLiteral("key 0A1B2C3D4E5F\n"
                                           "device A051203\n"
                                           "  read 2026-12-02 10:15\n"
                                           "  slots 100 200 300 400 500\n"
                                           "  days 2\n"
                                           "  daily 700 500 300\n"
                                           "end\n"
                                           "device B010203\n"
                                           "  read 2026-12-02 10:30\n"
                                           "  slots 50 0 100 0 150\n"
                                           "  coins 2 1 1\n"
                                           "end\n");

// Builds one frame per page, numbered 0 up to kPagesPerRecord - 1, in page order; DROPPEDFRAME
// leaves that one frame out, and the default -1 matches no frame.
QByteArray deviceFrames(const Pages &pages, int droppedFrame = -1)
{
    QByteArray frames;
    for (int n = 0; n < frame::kPagesPerRecord; ++n) {
        if (n != droppedFrame)
            frames += frame::build(n, pages[n]);
    }
    return frames;
}

QByteArray endFrame(const QByteArray &code)
{
    // The code is padded on the right with '0' characters up to kPageLength, so the end frame
    // carries a full page.
    return frame::build(frame::kEndFrameNumber, code + QByteArray(frame::kPageLength - code.size(), '0'));
}

// brisvana-terminal in a process of its own, and our end of its line.
class Simulator {
public:
    // Our end of the line is closed first; a simulator still running is killed and given up to 5
    // seconds to go.
    ~Simulator()
    {
        closeLine();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Starts the simulator on KEYTEXT and opens the line it prints.
    bool start(const QStringList &options, const QString &keyText = kSessionKey)
    {
        // The key file lives in the temporary folder, which goes away with the Simulator.
        QFile key(m_dir.filePath(QStringLiteral("key.txt")));
        if (!key.open(QIODevice::WriteOnly) || key.write(keyText.toUtf8()) < 0)
            return false;
        key.close();
        // The key file path always comes last, after OPTIONS.
        m_process.start(QStringLiteral(BRISVANA_TERMINAL_TOOL), options + QStringList{key.fileName()});
        if (!m_process.waitForStarted(10000))
            return false;
        // Waits for a whole line on standard output; if ten seconds pass with nothing, start
        // fails, which is what refusesBadStart relies on when the tool exits without printing a
        // path.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        // trimmed drops the newline so the path can be opened as is.
        m_path = m_process.readLine().trimmed();
        return openLine();
    }

    bool openLine()
    {
        // O_NOCTTY keeps the line from becoming this process's controlling terminal, and
        // O_NONBLOCK lets read return at once so that waiting is left to poll.
        m_fd = ::open(m_path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
        // cfmakeraw turns off echo and line editing, so every byte passes both ways unchanged; the
        // tcgetattr result is not checked.
        termios raw{};
        ::tcgetattr(m_fd, &raw);
        ::cfmakeraw(&raw);
        return ::tcsetattr(m_fd, TCSANOW, &raw) == 0;
    }

    void closeLine()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Resetting to -1 makes a second close do nothing, as when stop is followed by the
        // destructor.
        m_fd = -1;
    }

    bool send(const QByteArray &bytes)
    {
        // A short write counts as failure; nothing is retried.
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // What arrives until COUNT characters have come or WAITMS have passed.
    QByteArray read(qsizetype count, int waitMs = 10000)
    {
        QByteArray got;
        // One deadline covers the whole read, so many small arrivals cannot stretch it past
        // WAITMS.
        QDeadlineTimer deadline(waitMs);
        // A COUNT of 0 returns at once without looking at the line, which is how an empty answer
        // is checked.
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            // A timeout or an interrupted poll just goes round again, and the loop then ends on
            // the expired deadline.
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char buffer[512];
            // Never asks for more than is still missing, so bytes past COUNT stay on the line and
            // turn up at the front of the next read; a failed or empty read is ignored.
            const ssize_t n = ::read(m_fd, buffer, size_t(std::min<qsizetype>(count - got.size(), sizeof buffer)));
            if (n > 0)
                got.append(buffer, n);
        }
        return got;
    }

    // Asks the simulator to end as a terminal is switched off: it must go
    // cleanly, with no sanitizer report.
    bool stop()
    {
        // The line is closed before the signal, and only a normal exit with code 0 counts as a
        // clean stop.
        closeLine();
        m_process.terminate();
        return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }

    // Gives the tests the process itself, so they can look at its exit code and output after a
    // failed start.
    QProcess &process() { return m_process; }

private:
    // QTemporaryDir removes its folder, key file included, when the Simulator is destroyed.
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_path;
    // -1 means no line is open.
    int m_fd = -1;
};

// Stands in a script for closing and opening the line again, as the program
// does between the identification answer and "/3%".
const QByteArray kReopen = "<reopen>";

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestKeyImage : public QObject {
    Q_OBJECT
private slots:
    void encodingIsTheInverseOfDecoding_data()
    {
        QTest::addColumn<char>("type");
        // Byte numbers are page x 32 + byte, as byteRange makes them.
        QTest::addColumn<QList<int>>("unusedBytes");
        // In a pool timer record, page 4 from byte 5 on and page 5 from byte 6 on are unused.
        QTest::newRow("pool timer") << 'A' << byteRange(4, 5, 31) + byteRange(5, 6, 31);
        QTest::newRow("machine") << 'B'
                                 << byteRange(0, 26, 31) + byteRange(3, 22, 31) + byteRange(4, 21, 21)
                                        + byteRange(4, 28, 31) + byteRange(5, 6, 31);
    }

    void encodingIsTheInverseOfDecoding()
    {
        QFETCH(char, type);
        QFETCH(QList<int>, unusedBytes);
        // The record is filled with distinct non-zero bytes, so encoding and then decoding it must
        // give every field back unchanged.
        const RegistoRecolha record = type == 'A' ? fullPoolTimer() : fullMachine();
        const Pages pages = encodeRecord(record);
        // Comparing the field lists rather than the records makes a failure name the first field
        // that differs.
        QCOMPARE(fields(descodifica_leitura(pages)), fields(record));
        // Every field byte is non-zero here, so the "00" bytes are exactly the
        // unused ones.
        for (int b = 0; b < frame::kPagesPerRecord * 32; ++b) {
            // A page holds 64 hex digits, two for each byte: byte 133 is page 4, characters 10 and
            // 11.
            const QByteArray digits = pages[b / 32].mid(2 * (b % 32), 2);
            // Every digit pair must be hexadecimal, unused ones included.
            QVERIFY2(frame::isHexDigit(digits[0]) && frame::isHexDigit(digits[1]), digits.constData());
            // Holds both ways: a used byte must not read "00", and an unused byte must.
            QCOMPARE(digits == "00", unusedBytes.contains(b));
        }
    }

    void textForm()
    {
        // The text uses a # comment on a line and after a value, a lower-case key serial, a list
        // carried on to an indented next line, a second key line, and a raw block whose first page
        // is split by a space.
        const QString text = QStringLiteral("# a pool timer, a machine and a raw device\n"
                                            "key ba9876543210   # lower case is fine\n"
                                            "device A051203\n"
                                            "  read 2026-03-05 09:07\n"
                                            "  slots 1000 200 30 4 1\n"
                                            "  accumulated 987654\n"
                                            "  days 0\n"
                                            "  daily 1234\n"
                                            "  resets 2\n"
                                            "  games 30\n"
                                            "  programmings 1\n"
                                            "  weekday-tariffs 100 150 200 250 300\n"
                                            "  weekend-tariffs 110 160 210 260\n"
                                            "                  310\n"
                                            "end\n"
                                            "\n"
                                            "key 00000000000C\n"
                                            "device B990001\n"
                                            "  read 2031-12-31 23:59\n"
                                            "  slots 50 100 150 200 250\n"
                                            "  accumulated 3276750\n"
                                            "  days 7\n"
                                            "  outputs 7 9\n"
                                            "  coins 3 0 1\n"
                                            "  happy-hours 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\n"
                                            "  coin-settings 31 32 33 34 35 36\n"
                                            "end\n"
                                            "raw\n"
                                            "  0123456789ABCDEF0123456789ABCDEF 0123456789ABCDEF0123456789ABCDEF\n"
                                            "  1111111111111111111111111111111111111111111111111111111111111111\n"
                                            "  2222222222222222222222222222222222222222222222222222222222222222\n"
                                            "  3333333333333333333333333333333333333333333333333333333333333333\n"
                                            "  4444444444444444444444444444444444444444444444444444444444444444\n"
                                            "  ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff\n"
                                            "end\n");
        QString error;
        const KeyImage image = parseKeyImage(text, &error);
        QCOMPARE(error, QString());
        // The key serial comes back in upper case.
        QCOMPARE(image.keySerial, QStringLiteral("BA9876543210"));
        // The raw block counts as a device alongside the two described ones.
        QCOMPARE(image.devices.size(), 3);

        // Device A051203 gives sn_par1 5, sn_par2 12 and sn_par3 3, and the read date 2026-03-05
        // 09:07 gives day 5, month 3 and year 26; fields not named in the text keep their
        // defaults.
        RegistoRecolha pool;
        pool.tipo_equipamento = 'A';
        pool.sn_par1 = 5;
        pool.sn_par2 = 12;
        pool.sn_par3 = 3;
        pool.dia_leitura = 5;
        pool.mes_leitura = 3;
        pool.ano_leitura = 26;
        pool.hora_leitura = 9;
        pool.minuto_leitura = 7;
        pool.keysn = QStringLiteral("BA9876543210");
        pool.total_hor = {1000, 200, 30, 4, 1};
        pool.Total_acumulado = 987654;
        // With days 0, the single daily value lands in ring entry 0.
        pool.valores_diarios[0] = 1234;
        pool.nresets = 2;
        pool.njogos = 30;
        pool.nprogs = 1;
        pool.tars = {100, 150, 200, 250, 300};
        pool.tarf = {110, 160, 210, 260, 310};
        QCOMPARE(fields(descodifica_leitura(image.devices[0])), fields(pool));

        // Device B990001 gives sn_par1 99, sn_par2 left at its default and sn_par3 1; coins 3 0 1
        // leaves n100 at its default.
        RegistoRecolha machine;
        machine.tipo_equipamento = 'B';
        machine.sn_par1 = 99;
        machine.sn_par3 = 1;
        machine.dia_leitura = 31;
        machine.mes_leitura = 12;
        machine.ano_leitura = 31;
        machine.hora_leitura = 23;
        machine.minuto_leitura = 59;
        machine.keysn = QStringLiteral("00000000000C");
        machine.total_hor = {50, 100, 150, 200, 250};
        machine.Total_acumulado = 3276750;
        machine.Ndias = 7;
        machine.Out1 = 7;
        machine.Out2 = 9;
        machine.n50 = 3;
        machine.n200 = 1;
        for (int i = 0; i < 21; ++i)
            machine.happy_hours[i] = quint8(i + 1);
        machine.IN_50 = 31;
        machine.OUT_50 = 32;
        machine.IN_100 = 33;
        machine.OUT_100 = 34;
        machine.IN_200 = 35;
        machine.OUT_200 = 36;
        QCOMPARE(fields(descodifica_leitura(image.devices[1])), fields(machine));

        // The two 32-digit halves on one line join into a single page, and the lower-case f digits
        // come back as upper case.
        const Pages &raw = image.devices[2];
        QCOMPARE(raw[0], QByteArray("0123456789ABCDEF").repeated(4));
        QCOMPARE(raw[4], QByteArray(64, '4'));
        QCOMPARE(raw[5], QByteArray(64, 'F'));
    }

    // The reading day is ring entry Ndias mod 40; the days before it go
    // backwards, entry 0 being followed by entry 39.
    void dailyRing_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<DayEntries>("entries");
        // days 3 puts the first daily value in entry 3, and the later ones run back through 2, 1
        // and 0 and wrap to 39.
        QTest::newRow("pool timer, 3 days")
            << QStringLiteral("device A010101\nread 2026-12-02 10:00\ndays 3\ndaily 100 200 300 400 500\nend\n")
            << DayEntries{{3, 100}, {2, 200}, {1, 300}, {0, 400}, {39, 500}};
        // 45 mod 40 is 5, so the values run from entry 5 back to 0 and then to 39.
        QTest::newRow("machine, 45 days")
            << QStringLiteral("device B010101\nread 2026-12-02 10:00\ndays 45\ndaily 50 100 150 200 250 300 350\nend\n")
            << DayEntries{{5, 50}, {4, 100}, {3, 150}, {2, 200}, {1, 250}, {0, 300}, {39, 350}};
    }

    void dailyRing()
    {
        QFETCH(QString, device);
        QFETCH(DayEntries, entries);
        QString error;
        const KeyImage image = parseKeyImage(device, &error);
        QCOMPARE(error, QString());
        QCOMPARE(image.devices.size(), 1);
        const RegistoRecolha r = descodifica_leitura(image.devices[0]);
        // Every one of the kDays entries is checked; entries the row leaves out must be 0, which
        // QMap::value gives for a missing key.
        for (int i = 0; i < RegistoRecolha::kDays; ++i)
            QCOMPARE(r.valores_diarios[i], entries.value(i));
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QString head = QStringLiteral("key BA9876543210\n\ndevice A051203\n  read 2026-03-05 09:07\n");
        const QString machine = QStringLiteral("device B051203\n  read 2026-03-05 09:07\n");
        const QString page = QString(64, QLatin1Char('0')) + QLatin1Char('\n');
        QTest::newRow("unknown keyword") << head + "  colour blue\nend\n" << 5 << "unknown keyword \"colour\"";
        QTest::newRow("unknown keyword outside a device") << "\nkye BA9876543210\n" << 2 << "unknown keyword";
        QTest::newRow("bad key serial") << "key BA98765432G0\n" << 1 << "bad key serial";
        QTest::newRow("bad device serial") << "device A05123\n" << 1 << "bad device serial";
        // An unknown type letter is reported as a bad device serial.
        QTest::newRow("unknown device type") << "device C051203\n" << 1 << "bad device serial";
        QTest::newRow("too few slots") << head + "  slots 1 2 3 4\nend\n" << 5 << "slots takes 5 value(s), got 4";
        QTest::newRow("too many daily values") << head + "  daily" + QStringLiteral(" 1").repeated(41) + "\nend\n"
                                               << 5 << "daily takes 1 to 40";
        QTest::newRow("counted over a carried-on line") << head + "  weekday-tariffs 1 2 3\n 4 5 6\nend\n"
                                                        << 5 << "got 6";
        QTest::newRow("not a number") << head + "  games lots\nend\n" << 5 << "not a whole number";
        QTest::newRow("out of range") << head + "  days 256\nend\n" << 5 << "out of range";
        QTest::newRow("machine money in halves") << machine + "  slots 50 100 125 0 0\nend\n"
                                                 << 3 << "not a multiple of 50";
        QTest::newRow("pool-timer field on a machine") << machine + "  resets 2\nend\n" << 3 << "pool timers only";
        QTest::newRow("impossible date") << "device A051203\n  read 2026-02-30 09:07\nend\n" << 2 << "read";
        QTest::newRow("no read line") << "device A051203\n  days 3\nend\n" << 3 << "no read line";
        QTest::newRow("given twice") << head + "  days 3\n  days 4\nend\n" << 6 << "twice";
        QTest::newRow("missing end") << head + "  days 3\n" << 3 << "no end line";
        QTest::newRow("device inside a device") << head + head.mid(17) << 6 << "end line is missing";
        QTest::newRow("end alone") << "end\n" << 1 << "end without";
        QTest::newRow("bad hex in raw") << "raw\n" + page + page + QString(63, '0') + "G\n"
                                        << 4 << "\"G\" is not a hexadecimal digit";
        QTest::newRow("short raw page") << "raw\n" + page + QString(63, '0') + "\n" << 3 << "63 digits";
        QTest::newRow("five raw pages") << "raw\n" + page.repeated(5) + "end\n" << 7 << "5 page(s)";
        QTest::newRow("raw without end") << "# nothing yet\nraw\n" + page.repeated(6) << 2 << "no end line";
    }

    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, says);
        QString error;
        const KeyImage image = parseKeyImage(text, &error);
        // Any error leaves the image with no devices at all, not just the ones read before it.
        QVERIFY(image.devices.isEmpty());
        // Every message starts with "line N: ", N counted from 1.
        QVERIFY2(error.startsWith(QStringLiteral("line %1: ").arg(line)), qPrintable(error));
        QVERIFY2(error.contains(says), qPrintable(error));
    }

    // The demo key parses, its daily takings add up to its time slots, and
    // exactly one of its devices is missing from the demo register.
    void demoFiles()
    {
        QString error;
        const KeyImage image = parseKeyImage(readFile(demoFile("key.txt")), &error);
        QCOMPARE(error, QString());
        QCOMPARE(image.devices.size(), 6);
        QStringList serials;
        for (const Pages &pages : image.devices) {
            const RegistoRecolha r = descodifica_leitura(pages);
            serials << r.sn_texto();
            // Every reading in the demo key falls in December 2026.
            QCOMPARE(r.readingDay().toString(QStringLiteral("yyyy-MM")), QStringLiteral("2026-12"));
            qint64 daily = 0;
            // Sums Ndias + 1 ring entries, going back from entry Ndias and wrapping past 0: with
            // Ndias 3 that is entries 3, 2, 1 and 0.
            for (int d = 0; d <= r.Ndias; ++d)
                daily += r.valores_diarios[(r.Ndias - d + 40) % 40];
            QCOMPARE(daily, r.apuro());
        }

        test::WorkingFolder folder;
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        QString sql = readFile(demoFile("register.sql"));
        // Comments are removed before splitting on semicolons, so a semicolon inside a comment
        // cannot cut a statement in two.
        sql.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
        for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Skips the blank pieces left after the last semicolon.
            if (!statement.trimmed().isEmpty())
                definicoes.run(statement);
        }
        QSqlQuery q = definicoes.run(QStringLiteral("SELECT sn FROM Tbdef"));
        QStringList registered;
        while (q.next())
            registered << q.value(0).toString();
        QStringList missing;
        for (const QString &sn : serials) {
            if (!registered.contains(sn))
                missing << sn;
        }
        QCOMPARE(missing, QStringList{QStringLiteral("A010230")});
    }

    // Each further demo key, played after the first, raises the alerts it
    // tells of, and no others.
    void demoAlertsKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("counters and days")
            << "key-alerts.txt"
            << QStringList{"A010105 contador_recuou", "A010105 resets", "A010112 contador", "A010112 ndias"};
        QTest::newRow("settings") << "key-checks.txt"
                                  << QStringList{"A010207 horas_00_08", "A010207 tarifa_tars4", "A010207 programacao",
                                                 "B020318 moedeiro_OUT_200", "B020318 moedeiro_SEX_HH"};
    }

    void demoAlertsKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        test::WorkingFolder folder;
        {
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            QString sql = readFile(demoFile("register.sql"));
            sql.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
            for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (!statement.trimmed().isEmpty())
                    definicoes.run(statement);
            }
        }
        QStringList alerts;
        // One set of totals is shared by both keys.
        UpdateReportTotals totals;
        // key.txt is always played first, and its alerts are gathered too, so the expected lists
        // also mean that key.txt raises none.
        for (const QString &name : {QStringLiteral("key.txt"), key}) {
            QString error;
            const KeyImage image = parseKeyImage(readFile(demoFile(qPrintable(name))), &error);
            QCOMPARE(error, QString());
            for (const Pages &pages : image.devices) {
                QStringList texts;
                // Each page is also handed over as text, next to the decoded record.
                for (const QByteArray &page : pages)
                    texts << QString::fromLatin1(page);
                const RecordingResult result =
                    recordCollection(folder.path(), descodifica_leitura(pages), texts, 1, totals);
                for (const ReadingAlert &alert : result.alerts)
                    alerts << result.sn + QLatin1Char(' ') + alertCode(alert);
            }
        }
        // The comparison is ordered: alerts must come in key order, device by device, and in the
        // order each result lists them.
        QCOMPARE(alerts, expected);
    }

    // Conversations with the simulator: each command and the exact answer,
    // an empty answer meaning none. Since every answer is read to its exact
    // length, anything sent too much shows in front of the next answer.
    void session_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addColumn<QByteArrayList>("answers");

        // Parsed with no error string; the QVERIFY below catches a key that fails to parse.
        const KeyImage key = parseKeyImage(kSessionKey);
        QVERIFY(key.devices.size() == 2);
        const QByteArray first = deviceFrames(key.devices[0]);
        const QByteArray second = deviceFrames(key.devices[1]);
        const QByteArray end = endFrame(frame::kNormalEnd);
        const QByteArray ident = "2C3D4E5F"; // the key serial's last eight digits

        // Without --key-delay 0, the identification answer is still expected within read's ten
        // seconds.
        QTest::newRow("presence and identification, after the key delay")
            << QStringList{} << kSessionKey << QByteArrayList{"&", "/*%"} << QByteArrayList{"S", ident};
        // After the end frame, a further "/1%" gets no answer, and "&" still answers "S".
        QTest::newRow("the whole key, then nothing more")
            << QStringList{"--key-delay", "0"} << kSessionKey << QByteArrayList{"/*%", "/3%", "/1%", "/1%", "/1%", "&"}
            << QByteArrayList{ident, first, second, end, "", "S"};
        QTest::newRow("frames back to back")
            << QStringList{"--back-to-back"} << kSessionKey << QByteArrayList{"/3%", "/1%", "/1%"}
            << QByteArrayList{first, second, end};
        QTest::newRow("paced line") << QStringList{"--pace"} << kSessionKey << QByteArrayList{"/3%", "/1%", "/1%"}
                                    << QByteArrayList{first, second, end};
        // A reopen sends nothing, so its empty answer is read at once; the following command must
        // then work on the new line.
        QTest::newRow("line closed and opened between commands")
            << QStringList{"--key-delay", "0"} << kSessionKey
            << QByteArrayList{"&", kReopen, "/*%", kReopen, "/3%", kReopen, "/1%"}
            << QByteArrayList{"S", "", ident, "", first, "", second};
        // After "/2%", "/1%" gets nothing, and a later "/3%" starts over from the first device.
        QTest::newRow("stop, then start again")
            << QStringList{} << kSessionKey << QByteArrayList{"/3%", "/2%", "/1%", "&", "/3%"}
            << QByteArrayList{first, "", "", "S", first};
        // Three commands in one write get one "S" and no frame, which reading "S" alone to its
        // exact length shows.
        QTest::newRow("stop and next in one write")
            << QStringList{} << kSessionKey << QByteArrayList{"/3%", "/2%/1%&"} << QByteArrayList{first, "S"};
        // After "RRRR", "/1%" gets nothing until a new start.
        QTest::newRow("reset") << QStringList{} << kSessionKey << QByteArrayList{"/3%", "RRRR", "/1%", "&"}
                               << QByteArrayList{first, "", "", "S"};
        QTest::newRow("next before any start")
            << QStringList{} << kSessionKey << QByteArrayList{"/1%", "&"} << QByteArrayList{"", "S"};
        // Unknown bytes and "/9%" bring no answer, and the "&" inside them still does; "/" and
        // "3%" sent apart join into one start.
        QTest::newRow("unknown bytes and split commands")
            << QStringList{} << kSessionKey << QByteArrayList{"xyz\n/9%R&", "/", "3%"}
            << QByteArrayList{"S", "", first};
        // A key with no devices answers the first start with the end frame straight away.
        QTest::newRow("empty key") << QStringList{} << QStringLiteral("# no device\n") << QByteArrayList{"/3%"}
                                   << QByteArrayList{endFrame(frame::kNormalEnd)};
        QTest::newRow("interrupted at A120503")
            << QStringList{"--interrupt", "A120503"} << kSessionKey << QByteArrayList{"/3%", "/1%", "/1%"}
            << QByteArrayList{first, second, endFrame("143050C0")};
        // "2:4" drops frame 4 of the second device, so that device's answer lacks one frame.
        QTest::newRow("dropped frame") << QStringList{"--drop-frame", "2:4"} << kSessionKey
                                       << QByteArrayList{"/3%", "/1%", "/1%"}
                                       << QByteArrayList{first, deviceFrames(key.devices[1], 4), end};
        // With --no-presence, "&" gets nothing while identification still answers.
        QTest::newRow("no presence answer") << QStringList{"--no-presence", "--key-delay", "0"} << kSessionKey
                                            << QByteArrayList{"&", "/*%"} << QByteArrayList{"", ident};
    }

    void session()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, key);
        QFETCH(QByteArrayList, commands);
        QFETCH(QByteArrayList, answers);
        Simulator simulator;
        QVERIFY(simulator.start(options, key));
        // Each command's answer is read before the next command is sent, so the pairing of
        // commands with answers is exact.
        for (qsizetype i = 0; i < commands.size(); ++i) {
            if (commands[i] == kReopen) {
                simulator.closeLine();
                QVERIFY(simulator.openLine());
            } else {
                QVERIFY(simulator.send(commands[i]));
            }
            // Each answer is read to its exact length, with read's default ten-second wait.
            QCOMPARE(simulator.read(answers[i].size()), answers[i]);
        }
        QVERIFY(simulator.stop());
    }

    void badChecksum()
    {
        Simulator simulator;
        // "2:3" spoils the checksum of frame 3 of the second device.
        QVERIFY(simulator.start({QStringLiteral("--bad-checksum"), QStringLiteral("2:3")}));
        QVERIFY(simulator.send("/3%"));
        // Six frames make one device's answer.
        QByteArray frames = simulator.read(6 * frame::kLength);
        QVERIFY(simulator.send("/1%"));
        frames += simulator.read(6 * frame::kLength);
        // Only twelve frames are asked for, so the end frame after them is never read.
        QCOMPARE(frames.size(), 12 * frame::kLength);
        for (int i = 0; i < 12; ++i) {
            const QByteArray f = frames.mid(i * frame::kLength, frame::kLength);
            // The tenth frame, index 9, is frame 3 of the second device and the only one with a
            // bad checksum; frame numbers run 0 to 5 within each device.
            QCOMPARE(frame::check(f), i == 6 + 3 ? frame::Check::BadChecksum : frame::Check::Valid);
            QCOMPARE(frame::number(f), i % 6);
        }
        QVERIFY(simulator.stop());
    }

    void silent()
    {
        Simulator simulator;
        QVERIFY(simulator.start({QStringLiteral("--silent"), QStringLiteral("--key-delay"), QStringLiteral("0")}));
        QVERIFY(simulator.send("&/*%/3%"));
        // Three commands at once must draw nothing, not even one byte within 300 ms.
        QCOMPARE(simulator.read(1, 300), QByteArray());
        QVERIFY(simulator.stop());
    }

    void refusesBadStart_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("says");
        QTest::newRow("bad key image") << QStringList{} << QStringLiteral("device A051203\n  colour blue\nend\n")
                                       << QStringLiteral("line 2: unknown keyword");
        QTest::newRow("fault on a device not in the key")
            << QStringList{"--bad-checksum", "3:0"} << kSessionKey << QStringLiteral("--bad-checksum 3:0");
        QTest::newRow("bad interrupted serial")
            << QStringList{"--interrupt", "A1205"} << kSessionKey << QStringLiteral("--interrupt A1205");
    }

    void refusesBadStart()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, key);
        QFETCH(QString, says);
        Simulator simulator;
        // A refused start prints no line, so start fails on its wait for one.
        QVERIFY(!simulator.start(options, key));
        QProcess &process = simulator.process();
        // The process may still be on its way out when start gives up, so it is given ten more
        // seconds.
        QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // A refused start exits normally with code 2, prints nothing on standard output, and names
        // the cause on standard error.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(says), qPrintable(err));
    }

    void missingKeyFile()
    {
        QProcess process;
        // The missing key path is the only argument, with no options.
        process.start(QStringLiteral(BRISVANA_TERMINAL_TOOL), {QStringLiteral("/no/such/key.txt")});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        // The error names the path it could not open.
        QVERIFY(process.readAllStandardError().contains("/no/such/key.txt"));
    }
};

// QTEST_GUILESS_MAIN supplies main without a GUI application, and the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestKeyImage)
#include "tst_key_image.moc"
