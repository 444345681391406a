/*
 * Checks, builds and reads the link's frames: '!', a two-digit frame number, a page of hexadecimal
 * digits, a two-digit checksum and '%', with each two-digit number written low digit first. check
 * and build compute the checksum the same way, as the sum of the page's digit values modulo 256.
 */
#include "link/frame.h"

namespace brisvana {

quint8 valor_hex(char c)
{
    // '0' to '9' give 0 to 9, and 'A' to 'F' give 10 to 15 once 7 is taken off ('A' is 17 past
    // '0'); a character below '0' gives 0.
    int value = static_cast<unsigned char>(c) - '0';
    if (value < 0)
        return 0;
    if (value > 9)
        value -= 7;
    return static_cast<quint8>(value);
}

quint8 hexByteLowFirst(QByteArrayView text, qsizetype pos)
{
    // The characters "A1" at POS give 16*1 + 10 = 26.
    return static_cast<quint8>(16 * valor_hex(text[pos + 1]) + valor_hex(text[pos]));
}

namespace frame {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int pageChecksum(QByteArrayView page)
{
    int sum = 0;
    // Sixty-four 'F' digits sum to 960, which gives 192.
    for (char c : page)
        sum += valor_hex(c);
    return sum % 256;
}

Check check(QByteArrayView trama)
{
    Q_ASSERT(trama.size() == kLength);
    const QByteArrayView page = trama.sliced(kPageOffset, kPageLength);
    // The tests run in this order, so a frame with a bad character in its page reports that even
    // when its delimiters are also wrong.
    for (char c : page) {
        if (!isHexDigit(c))
            return Check::BadCharacter;
    }
    if (trama[0] != '!' || trama[kLength - 1] != '%')
        return Check::BadDelimiters;
    if (!isHexDigit(trama[67]) || !isHexDigit(trama[68]) || hexByteLowFirst(trama, 67) != pageChecksum(page))
        return Check::BadChecksum;
    if (!isHexDigit(trama[1]) || !isHexDigit(trama[2]))
        return Check::BadFrameNumber;
    return Check::Valid;
}

int number(QByteArrayView trama)
{
    return hexByteLowFirst(trama, 1);
}

namespace {

char hexDigit(int value)
{
    // Only the low four bits are used, so build can pass a number or a number shifted right by
    // four.
    return "0123456789ABCDEF"[value & 0xF];
}

} // namespace

QByteArray build(int frameNumber, QByteArrayView page)
{
    Q_ASSERT(page.size() == kPageLength);
    const int sum = pageChecksum(page);
    QByteArray f;
    f.reserve(kLength);
    f += '!';
    // Frame number 26 is written "A1", low digit first, the way hexByteLowFirst reads it back.
    f += hexDigit(frameNumber);
    f += hexDigit(frameNumber >> 4);
    f += page;
    f += hexDigit(sum);
    f += hexDigit(sum >> 4);
    f += '%';
    return f;
}

QString interruptedDevice(QByteArrayView endCode)
{
    // The normal end code gives an empty name. Any other end code gives its first byte as a
    // character, followed by bytes 3, 2 and 1.
    if (endCode == QByteArrayView(kNormalEnd))
        return {};
    const auto group = [&](int byte) {
        // Each byte is written in decimal, padded to two digits: 0x07 gives "07".
        return QStringLiteral("%1").arg(hexByteLowFirst(endCode, 2 * byte), 2, 10, QLatin1Char('0'));
    };
    return QString(QChar(hexByteLowFirst(endCode, 0))) + group(3) + group(2) + group(1);
}

} // namespace frame
} // namespace brisvana
