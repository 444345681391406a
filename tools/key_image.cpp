/*
 * Turns a key image text into the devices' pages that the terminal sends. parseKeyImage runs a
 * line-driven Parser: "key" sets the serial given to later devices, "device SERIAL" opens a block
 * of keyword value lines closed by "end", and "raw" opens a block of ready-made hexadecimal pages.
 * Each device block fills a RegistoRecolha that encodeRecord writes into pages through PageWriter,
 * choosing the layout by device type. A parse error is thrown as ParseError and becomes the "line
 * N: message" text handed back through ERROR.
 */
#include "key_image.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTime>

#include <optional>

namespace brisvana {

namespace {

// Machines count money in units of 50 cents, so their values are divided by this when encoded, and
// the parser accepts only multiples of it.
constexpr qint32 kMachineUnitCents = 50;

// Only the low four bits count, so callers may pass wider values and get the low digit.
char hexDigit(quint32 value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

// A page being written: 32 bytes, each as two digits, low digit first.
class PageWriter {
public:
    explicit PageWriter(QByteArray &page)
        : m_page(page)
    {
    }
    // Writes byte K at digits 2K and 2K+1; bits above the low eight are lost. For example, u8(3,
    // 0x2A) puts 'A' at digit 6 and '2' at digit 7.
    void u8(int k, quint32 value)
    {
        m_page[2 * k] = hexDigit(value);
        m_page[2 * k + 1] = hexDigit(value >> 4);
    }
    // Little-endian: u16(k, 0x1234) writes byte k as 0x34 and byte k+1 as 0x12, which gives the
    // digits "4321".
    void u16(int k, quint32 value)
    {
        u8(k, value & 0xFF);
        u8(k + 1, value >> 8);
    }
    // Same order as u16, with the high byte at K+2.
    void u24(int k, quint32 value)
    {
        u16(k, value & 0xFFFF);
        u8(k + 2, value >> 16);
    }

private:
    QByteArray &m_page;
};

// The 40 daily values, two bytes each: entries 0-15 in page 1, 16-31 in
// page 2, 32-39 at the start of page 3.
void encodeDailyValues(Pages &p, const RegistoRecolha &r, qint32 unit)
{
    // Entry i goes to page 1 + i/16, at byte 2*(i%16). For example, entry 20 lands on page 2 at
    // byte 8, and entry 35 on page 3 at byte 6. Each value is divided by UNIT, so a machine's 150
    // cents is stored as 3.
    for (int i = 0; i < RegistoRecolha::kDays; ++i)
        PageWriter(p[1 + i / 16]).u16(2 * (i % 16), quint32(r.valores_diarios[i] / unit));
}

void encodePoolTimer(Pages &p, const RegistoRecolha &r)
{
    // Page 0 from byte 9: five 3-byte slot totals (bytes 9 to 23), the 3-byte total at 24, resets
    // at 27, games at 29 and the programmings byte at 31.
    PageWriter p0(p[0]);
    for (int slot = 0; slot < 5; ++slot)
        p0.u24(9 + 3 * slot, quint32(r.total_hor[slot]));
    p0.u24(24, quint32(r.Total_acumulado));
    p0.u16(27, r.nresets);
    p0.u16(29, r.njogos);
    p0.u8(31, r.nprogs);
    encodeDailyValues(p, r, 1);
    // The daily values fill page 3 up to byte 15, so the tariffs start at 16. The weekend tariffs
    // run past the end of page 3, and their last two go on page 4.
    PageWriter p3(p[3]);
    for (int band = 0; band < 5; ++band)
        p3.u16(16 + 2 * band, quint32(r.tars[band]));
    p3.u16(26, quint32(r.tarf[0]));
    p3.u16(28, quint32(r.tarf[1]));
    p3.u16(30, quint32(r.tarf[2]));
    PageWriter p4(p[4]);
    p4.u16(0, quint32(r.tarf[3]));
    p4.u16(2, quint32(r.tarf[4]));
    p4.u8(4, r.Ndias);
}

void encodeMachine(Pages &p, const RegistoRecolha &r)
{
    // Unlike the pool timer, slots and total are two bytes each, in units of 50 cents: slots at
    // bytes 9 to 18, total at 19, then days at 21 and the outputs at 22 and 24.
    PageWriter p0(p[0]);
    for (int slot = 0; slot < 5; ++slot)
        p0.u16(9 + 2 * slot, quint32(r.total_hor[slot] / kMachineUnitCents));
    p0.u16(19, quint32(r.Total_acumulado / kMachineUnitCents));
    p0.u8(21, r.Ndias);
    p0.u16(22, r.Out1);
    p0.u16(24, r.Out2);
    encodeDailyValues(p, r, kMachineUnitCents);
    PageWriter p3(p[3]);
    p3.u16(16, r.n50);
    p3.u16(18, r.n100);
    p3.u16(20, r.n200);
    PageWriter p4(p[4]);
    // Happy hours take bytes 0 to 20 of page 4; byte 21 keeps its '0' filler and the coin settings
    // start at 22.
    for (int i = 0; i < 21; ++i)
        p4.u8(i, r.happy_hours[i]);
    p4.u8(22, r.IN_50);
    p4.u8(23, r.OUT_50);
    p4.u8(24, r.IN_100);
    p4.u8(25, r.OUT_100);
    p4.u8(26, r.IN_200);
    p4.u8(27, r.OUT_200);
}

} // namespace

// Every page starts as all '0' digits, so any byte a layout leaves unwritten is zero. The header
// (reading time, type, serial parts) and the key serial are written for every type; only 'A' and
// 'B' get their counters.
Pages encodeRecord(const RegistoRecolha &r)
{
    Pages p;
    for (QByteArray &page : p)
        page = QByteArray(frame::kPageLength, '0');

    PageWriter p0(p[0]);
    p0.u8(0, r.dia_leitura);
    p0.u8(1, r.mes_leitura);
    p0.u8(2, r.ano_leitura);
    p0.u8(3, r.hora_leitura);
    p0.u8(4, r.minuto_leitura);
    p0.u8(5, quint8(r.tipo_equipamento));
    p0.u8(6, r.sn_par3);
    p0.u8(7, r.sn_par2);
    p0.u8(8, r.sn_par1);

    // The decoder reads the key's serial from positions 11 down to 0.
    const QString keysn = r.keysn.toUpper();
    // Character j goes to digit 11 - j. With "ABCDEF012345", 'A' lands at digit 11 and '5' at
    // digit 0. A shorter serial is padded with '0' at the low positions, and characters that are
    // not hexadecimal also become '0'.
    for (int j = 0; j < 12; ++j) {
        const char c = j < keysn.size() ? keysn[j].toLatin1() : '0';
        p[5][11 - j] = frame::isHexDigit(c) ? c : '0';
    }

    if (r.tipo_equipamento == 'A')
        encodePoolTimer(p, r);
    else if (r.tipo_equipamento == 'B')
        encodeMachine(p, r);
    return p;
}

namespace {

struct ParseError {
    int line;
    QString message;
};

// A device being read from the text, until its "end" line.
struct DeviceText {
    int startLine = 0;
    QString serial;
    RegistoRecolha record;
    QList<qint64> daily;
    QSet<QString> given;
    bool hasRead = false;
};

struct RawText {
    int startLine = 0;
    QStringList pages;
};

// One value line of a device: its keyword, the device types it applies to
// (empty: every type), and how many values it takes.
struct FieldSpec {
    const char *keyword;
    char type; // 'A', 'B', or 0 for both
    int minCount;
    int maxCount;
};

// Money ranges and units are not kept here; valueLine chooses them by keyword and device type.
constexpr FieldSpec kFields[] = {
    {"slots", 0, 5, 5},
    {"accumulated", 0, 1, 1},
    {"days", 0, 1, 1},
    {"daily", 0, 1, RegistoRecolha::kDays},
    {"resets", 'A', 1, 1},
    {"games", 'A', 1, 1},
    {"programmings", 'A', 1, 1},
    {"weekday-tariffs", 'A', 5, 5},
    {"weekend-tariffs", 'A', 5, 5},
    {"outputs", 'B', 2, 2},
    {"coins", 'B', 3, 3},
    {"happy-hours", 'B', 21, 21},
    {"coin-settings", 'B', 6, 6},
};

const FieldSpec *findField(const QString &keyword)
{
    for (const FieldSpec &f : kFields) {
        if (keyword == QLatin1String(f.keyword))
            return &f;
    }
    return nullptr;
}

QString typeName(char type)
{
    return type == 'A' ? QStringLiteral("pool timers") : QStringLiteral("machines");
}

class Parser {
public:
    // A '#' ends a line's content. Inside a device, a line whose first word starts with a digit
    // carries on the previous value line. For example, "daily 10 20" followed by "30 40" is
    // handled as one daily line with four values.
    KeyImage run(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            QString content = lines[i];
            const qsizetype hash = content.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                content.truncate(hash);
            const QStringList words = content.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            // This applies only inside a device block; in a raw block, pages that begin with a
            // digit go to rawLine.
            if (m_device && words[0].front().isDigit()) {
                // Values carried on from the line before.
                if (m_pending.isEmpty())
                    fail(QStringLiteral("values without a keyword before them"));
                m_pending << words;
                continue;
            }
            // Any keyword line first closes the value line before it, so that line is checked
            // before this one.
            takePending();
            if (m_device)
                deviceLine(words);
            else if (m_raw)
                rawLine(words);
            else
                topLine(words);
        }
        // A value line on the text's last lines is still pending here, and its errors come before
        // the missing-end error.
        takePending();
        if (m_device)
            throw ParseError{m_device->startLine, QStringLiteral("device %1 has no end line").arg(m_device->serial)};
        if (m_raw)
            throw ParseError{m_raw->startLine, QStringLiteral("raw device has no end line")};
        return m_image;
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw ParseError{m_line, message}; }

    void expectArguments(const QStringList &words, int count) const
    {
        if (words.size() - 1 != count)
            fail(QStringLiteral("%1 takes %2 value(s), got %3").arg(words[0]).arg(count).arg(words.size() - 1));
    }

    // Only called outside device and raw blocks, so the two blocks never overlap.
    void topLine(const QStringList &words)
    {
        const QString &keyword = words[0];
        if (keyword == QLatin1String("key")) {
            expectArguments(words, 1);
            static const QRegularExpression hex12(QStringLiteral("^[0-9A-Fa-f]{12}$"));
            if (!hex12.match(words[1]).hasMatch())
                fail(QStringLiteral("bad key serial \"%1\": expected 12 hexadecimal digits").arg(words[1]));
            m_keySerial = words[1].toUpper();
            // The first key line names the image's key; later key lines change only the serial
            // given to the devices that follow.
            if (!m_keySeen)
                m_image.keySerial = m_keySerial;
            m_keySeen = true;
        } else if (keyword == QLatin1String("device")) {
            expectArguments(words, 1);
            startDevice(words[1]);
        } else if (keyword == QLatin1String("raw")) {
            expectArguments(words, 0);
            m_raw = RawText{m_line, {}};
        } else if (keyword == QLatin1String("end")) {
            fail(QStringLiteral("end without a device or raw line before it"));
        } else {
            fail(QStringLiteral("unknown keyword \"%1\"").arg(keyword));
        }
    }

    void startDevice(const QString &serial)
    {
        // "A051203" gives type 'A', sn_par1 5, sn_par2 12 and sn_par3 3. The device takes the key
        // serial in force at its own line.
        static const QRegularExpression form(QStringLiteral("^([AB])(\\d\\d)(\\d\\d)(\\d\\d)$"));
        const QRegularExpressionMatch m = form.match(serial);
        if (!m.hasMatch())
            fail(QStringLiteral("bad device serial \"%1\": expected A or B and six digits, as A051203").arg(serial));
        DeviceText d;
        d.startLine = m_line;
        d.serial = serial;
        d.record.tipo_equipamento = m.captured(1).at(0).toLatin1();
        d.record.sn_par1 = quint8(m.captured(2).toUInt());
        d.record.sn_par2 = quint8(m.captured(3).toUInt());
        d.record.sn_par3 = quint8(m.captured(4).toUInt());
        d.record.keysn = m_keySerial;
        m_device = d;
    }

    // A whole number from 0 to MAX; with UNIT above 1, also a multiple of it.
    qint64 number(const QString &keyword, const QString &word, qint64 max, qint64 unit = 1) const
    {
        // At most ten digits, so toLongLong cannot overflow qint64. Leading zeros are accepted.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,10}$"));
        if (!digits.match(word).hasMatch())
            fail(QStringLiteral("%1: \"%2\" is not a whole number").arg(keyword, word));
        const qint64 value = word.toLongLong();
        if (value > max)
            fail(QStringLiteral("%1: %2 is out of range (0 to %3)").arg(keyword).arg(value).arg(max));
        if (value % unit != 0)
            fail(QStringLiteral("%1: %2 is not a multiple of %3 cents").arg(keyword).arg(value).arg(unit));
        return value;
    }

    // A value line of a device is handled once the lines that carry on its
    // values have been read.
    void takePending()
    {
        if (m_pending.isEmpty())
            return;
        // The error of a value line names its keyword line, not the line being read when it is
        // finally handled.
        const int line = m_line;
        m_line = m_pendingLine;
        valueLine(m_pending);
        m_line = line;
        m_pending.clear();
    }

    void deviceLine(const QStringList &words)
    {
        DeviceText &d = *m_device;
        const QString &keyword = words[0];
        if (keyword == QLatin1String("end")) {
            expectArguments(words, 0);
            finishDevice();
            return;
        }
        if (keyword == QLatin1String("device") || keyword == QLatin1String("raw") || keyword == QLatin1String("key"))
            fail(QStringLiteral("%1 inside device %2: its end line is missing").arg(keyword, d.serial));
        // Stored, not checked yet: continuation lines may still add values before valueLine sees
        // it.
        m_pending = words;
        m_pendingLine = m_line;
    }

    void valueLine(const QStringList &words)
    {
        DeviceText &d = *m_device;
        const QString &keyword = words[0];
        const char type = d.record.tipo_equipamento;
        // The duplicate check covers "read" and every field, including a repeated keyword whose
        // values are split across lines.
        if (d.given.contains(keyword))
            fail(QStringLiteral("%1 given twice for device %2").arg(keyword, d.serial));

        if (keyword == QLatin1String("read")) {
            expectArguments(words, 2);
            const QDate date = QDate::fromString(words[1], QStringLiteral("yyyy-MM-dd"));
            const QTime time = QTime::fromString(words[2], QStringLiteral("HH:mm"));
            // The year is kept as year - 2000 in one byte, hence 2000 to 2255.
            if (!date.isValid() || date.year() < 2000 || date.year() > 2255 || !time.isValid())
                fail(QStringLiteral("read: \"%1 %2\" is not a time as 2026-03-05 09:07").arg(words[1], words[2]));
            d.record.dia_leitura = quint8(date.day());
            d.record.mes_leitura = quint8(date.month());
            d.record.ano_leitura = quint8(date.year() - 2000);
            d.record.hora_leitura = quint8(time.hour());
            d.record.minuto_leitura = quint8(time.minute());
            d.hasRead = true;
            d.given.insert(keyword);
            return;
        }

        const FieldSpec *spec = findField(keyword);
        if (!spec)
            fail(QStringLiteral("unknown keyword \"%1\"").arg(keyword));
        if (spec->type != 0 && spec->type != type)
            fail(QStringLiteral("%1 is for %2 only").arg(keyword, typeName(spec->type)));
        const int count = int(words.size() - 1);
        if (count < spec->minCount || count > spec->maxCount) {
            if (spec->minCount == spec->maxCount)
                fail(QStringLiteral("%1 takes %2 value(s), got %3").arg(keyword).arg(spec->minCount).arg(count));
            fail(QStringLiteral("%1 takes %2 to %3 values, got %4")
                     .arg(keyword)
                     .arg(spec->minCount)
                     .arg(spec->maxCount)
                     .arg(count));
        }
        d.given.insert(keyword);

        // Money fields: pool timers hold cents, machines units of 0,50.
        const bool machine = type == 'B';
        const qint64 unit = machine ? kMachineUnitCents : 1;
        // Limits match the encoded widths. A pool timer's slots and total take 3 bytes of cents
        // (up to 0xFFFFFF). A machine's take 2 bytes after division by 50, so the limit is 0xFFFF
        // * 50 cents. Daily values have two bytes for both types.
        const qint64 wide = machine ? 0xFFFF * unit : 0xFFFFFF; // slots, accumulated
        const qint64 daily = 0xFFFF * unit;
        QList<qint64> v;
        // Only the money fields pass a step; counters and tariffs accept any whole number up to
        // their byte width.
        const auto values = [&](qint64 max, qint64 step = 1) {
            for (int i = 1; i < words.size(); ++i)
                v << number(keyword, words[i], max, step);
        };
        RegistoRecolha &r = d.record;
        if (keyword == QLatin1String("slots")) {
            values(wide, unit);
            for (int i = 0; i < 5; ++i)
                r.total_hor[i] = qint32(v[i]);
        } else if (keyword == QLatin1String("accumulated")) {
            values(wide, unit);
            r.Total_acumulado = qint32(v[0]);
        } else if (keyword == QLatin1String("days")) {
            values(0xFF);
            r.Ndias = quint8(v[0]);
        } else if (keyword == QLatin1String("daily")) {
            values(daily, unit);
            d.daily = v;
        } else if (keyword == QLatin1String("resets")) {
            values(0xFFFF);
            r.nresets = quint16(v[0]);
        } else if (keyword == QLatin1String("games")) {
            values(0xFFFF);
            r.njogos = quint16(v[0]);
        } else if (keyword == QLatin1String("programmings")) {
            values(0xFF);
            r.nprogs = quint8(v[0]);
        } else if (keyword == QLatin1String("weekday-tariffs")) {
            values(0xFFFF);
            for (int i = 0; i < 5; ++i)
                r.tars[i] = qint32(v[i]);
        } else if (keyword == QLatin1String("weekend-tariffs")) {
            values(0xFFFF);
            for (int i = 0; i < 5; ++i)
                r.tarf[i] = qint32(v[i]);
        } else if (keyword == QLatin1String("outputs")) {
            values(0xFFFF);
            r.Out1 = quint16(v[0]);
            r.Out2 = quint16(v[1]);
        } else if (keyword == QLatin1String("coins")) {
            values(0xFFFF);
            r.n50 = quint16(v[0]);
            r.n100 = quint16(v[1]);
            r.n200 = quint16(v[2]);
        } else if (keyword == QLatin1String("happy-hours")) {
            values(0xFF);
            for (int i = 0; i < 21; ++i)
                r.happy_hours[i] = quint8(v[i]);
        } else if (keyword == QLatin1String("coin-settings")) {
            values(0xFF);
            r.IN_50 = quint8(v[0]);
            r.OUT_50 = quint8(v[1]);
            r.IN_100 = quint8(v[2]);
            r.OUT_100 = quint8(v[3]);
            r.IN_200 = quint8(v[4]);
            r.OUT_200 = quint8(v[5]);
        }
    }

    void finishDevice()
    {
        DeviceText &d = *m_device;
        // Without a read line the record's reading time would stay at its defaults, so the device
        // is refused.
        if (!d.hasRead)
            fail(QStringLiteral("device %1 has no read line").arg(d.serial));
        // The reading day is ring entry Ndias mod 40, the days before it go
        // backwards from there.
        for (int i = 0; i < d.daily.size(); ++i) {
            // The double modulo keeps the entry from 0 to 39. With Ndias 3, value 0 goes to entry
            // 3, value 3 to entry 0, and value 4 wraps to entry 39. Entries with no given value
            // keep the record's defaults.
            const int entry =
                ((d.record.Ndias - i) % RegistoRecolha::kDays + RegistoRecolha::kDays) % RegistoRecolha::kDays;
            d.record.valores_diarios[entry] = qint32(d.daily[i]);
        }
        m_image.devices << encodeRecord(d.record);
        m_device.reset();
    }

    void rawLine(const QStringList &words)
    {
        // "end" followed by more words is not an end line; it is read as a page and fails the
        // digit check.
        if (words[0] == QLatin1String("end") && words.size() == 1) {
            if (m_raw->pages.size() != frame::kPagesPerRecord)
                fail(QStringLiteral("raw device has %1 page(s), needs %2")
                         .arg(m_raw->pages.size())
                         .arg(frame::kPagesPerRecord));
            Pages pages;
            for (int n = 0; n < frame::kPagesPerRecord; ++n)
                pages[n] = m_raw->pages[n].toLatin1();
            m_image.devices << pages;
            m_raw.reset();
            return;
        }
        // A page's digit groups may be split by spaces on its line, but one line holds exactly one
        // page. Non-ASCII characters become '?', which fails the hexadecimal check.
        const QString page = words.join(QString()).toUpper();
        for (QChar c : page) {
            if (!frame::isHexDigit(c.unicode() < 128 ? char(c.unicode()) : '?'))
                fail(QStringLiteral("raw page: \"%1\" is not a hexadecimal digit").arg(c));
        }
        if (page.size() != frame::kPageLength)
            fail(QStringLiteral("raw page has %1 digits, needs %2").arg(page.size()).arg(frame::kPageLength));
        if (m_raw->pages.size() == frame::kPagesPerRecord)
            fail(QStringLiteral("raw device has more than %1 pages").arg(frame::kPagesPerRecord));
        m_raw->pages << page;
    }

    KeyImage m_image;
    QString m_keySerial = QStringLiteral("000000000000");
    bool m_keySeen = false;
    int m_line = 0;
    QStringList m_pending; // a device's value line, with the lines carrying it on
    int m_pendingLine = 0;
    std::optional<DeviceText> m_device;
    std::optional<RawText> m_raw;
};

} // namespace

KeyImage parseKeyImage(const QString &text, QString *error)
{
    try {
        KeyImage image = Parser().run(text);
        if (error)
            error->clear();
        return image;
    } catch (const ParseError &e) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(e.line).arg(e.message);
        // On failure the image is empty and ERROR holds "line N: message". On success ERROR is
        // cleared, so callers can tell the two apart by ERROR alone.
        return {};
    }
}

} // namespace brisvana
