// Frame checks, checksum, hexadecimal digit values and end-frame codes.

#include "link/frame.h"

#include <QtTest>

using namespace brisvana;

namespace {

const QByteArray kZeroPage(64, '0');
const QByteArray kFPage(64, 'F');
const QByteArray kMixedPage = QByteArray("0123456789ABCDEF").repeated(4);

// The frame is taken by value, so each row changes its own copy and the shared good frame stays
// intact for later rows.
QByteArray withChar(QByteArray frame, int pos, char c)
{
    frame[pos] = c;
    return frame;
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void checksumExamples()
    {
        // 64 "0" digits need "0","0"; 64 "F" digits sum to 960, 960 mod 256 = 0xC0,
        // written low digit first: "0" then "C".
        const QByteArray zero = frame::build(0, kZeroPage);
        QCOMPARE(zero.mid(67, 2), QByteArray("00"));
        const QByteArray full = frame::build(0, kFPage);
        QCOMPARE(frame::pageChecksum(kFPage), 0xC0);
        QCOMPARE(full[67], '0');
        QCOMPARE(full[68], 'C');
        // The 70 bytes are a start delimiter at 0, frame-number digits at 1 and 2, page digits at
        // 3 to 66, checksum digits at 67 and 68, and an end delimiter at 69.
        QCOMPARE(full.size(), 70);
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("trama");
        QTest::addColumn<int>("expected");
        const auto valid = int(frame::Check::Valid);
        const auto badChar = int(frame::Check::BadCharacter);
        const auto badDelim = int(frame::Check::BadDelimiters);
        const auto badSum = int(frame::Check::BadChecksum);
        const auto badNumber = int(frame::Check::BadFrameNumber);
        // Each faulty row changes one or two known positions of this one valid frame, so every row
        // differs from a valid frame only where it is meant to.
        const QByteArray good = frame::build(3, kMixedPage);

        QTest::newRow("zero page") << frame::build(0, kZeroPage) << valid;
        QTest::newRow("F page, frame 5") << frame::build(5, kFPage) << valid;
        QTest::newRow("mixed page, end frame") << frame::build(6, kMixedPage) << valid;
        // 0x16 is 22, so both frame-number digits are non-zero and their order matters.
        QTest::newRow("frame 22") << frame::build(0x16, kMixedPage) << valid;
        // Every kind of character that is not a digit of the page.
        QTest::newRow("lower-case a") << withChar(good, 10, 'a') << badChar;
        // Position 66 is the last page digit, so the character scan reaches the end of the page.
        QTest::newRow("lower-case f") << withChar(good, 66, 'f') << badChar;
        // The colon and the at sign lie in the ASCII gap between '9' and 'A', which a plain range
        // check from '0' to 'F' would accept.
        QTest::newRow("colon, code 58") << withChar(good, 3, ':') << badChar;
        QTest::newRow("at sign, code 64") << withChar(good, 20, '@') << badChar;
        QTest::newRow("G, above F") << withChar(good, 30, 'G') << badChar;
        QTest::newRow("slash, below 0") << withChar(good, 40, '/') << badChar;
        QTest::newRow("space") << withChar(good, 50, ' ') << badChar;
        QTest::newRow("byte 0xFF") << withChar(good, 5, char(0xFF)) << badChar;
        QTest::newRow("NUL") << withChar(good, 6, '\0') << badChar;
        // Delimiters: a bad character is found first, then the delimiters.
        QTest::newRow("question mark at start") << withChar(good, 0, '?') << badDelim;
        // Position 69 holds the end delimiter.
        QTest::newRow("no percent at end") << withChar(good, 69, '!') << badDelim;
        // Both faults are present, and the expected BadCharacter shows that the character scan
        // runs before the delimiter check.
        QTest::newRow("bad char and bad start") << withChar(withChar(good, 0, '?'), 9, 'x') << badChar;
        // Checksum.
        QTest::newRow("checksum off by one") << withChar(good, 67, good[67] == '0' ? '1' : '0') << badSum;
        // The F page checksum "0C" is swapped to "C0", which reads as 0x0C because the low digit
        // comes first.
        QTest::newRow("checksum digits swapped")
            << withChar(withChar(frame::build(0, kFPage), 67, 'C'), 68, '0') << badSum;
        // A page digit at position 3 moves by one, so the digit sum no longer matches the stored
        // checksum.
        QTest::newRow("page changed, checksum kept") << withChar(good, 3, good[3] == '1' ? '2' : '1') << badSum;
        // A lower-case digit in the checksum positions yields BadChecksum, not BadCharacter, so
        // the character scan does not cover positions 67 and 68.
        QTest::newRow("lower-case checksum digit")
            << withChar(withChar(frame::build(0, kFPage), 68, 'c'), 67, '0') << badSum;
        QTest::newRow("checksum not a digit") << withChar(good, 68, 'Z') << badSum;
        // Frame number digits that are not hexadecimal.
        QTest::newRow("frame number Z") << withChar(good, 1, 'Z') << badNumber;
        // Frame-number digits that are not hexadecimal, lower case included, yield BadFrameNumber
        // rather than BadCharacter.
        QTest::newRow("frame number lower-case") << withChar(good, 2, 'a') << badNumber;
    }

    void check()
    {
        QFETCH(QByteArray, trama);
        QFETCH(int, expected);
        // The Check value is compared as an int because the data column holds ints.
        QCOMPARE(int(frame::check(trama)), expected);
    }

    void frameNumberIsLowDigitFirst()
    {
        QCOMPARE(frame::number(frame::build(5, kZeroPage)), 5);
        QCOMPARE(frame::number(frame::build(0x16, kZeroPage)), 22);
        QByteArray f = frame::build(0, kZeroPage);
        // 22 is 0x16, so the low digit '6' goes at position 1 and the high digit '1' at position
        // 2.
        f[1] = '6';
        f[2] = '1';
        QCOMPARE(frame::number(f), 22);
    }

    void valorHex_data()
    {
        QTest::addColumn<char>("digit");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << '0' << 0;
        QTest::newRow("9") << '9' << 9;
        QTest::newRow("A") << 'A' << 10;
        QTest::newRow("F") << 'F' << 15;
        // These rows expect 0 for characters that are not hexadecimal digits.
        QTest::newRow("below 0") << '/' << 0;
        QTest::newRow("NUL") << '\0' << 0;
    }

    void valorHex()
    {
        QFETCH(char, digit);
        QFETCH(int, value);
        QCOMPARE(int(valor_hex(digit)), value);
    }

    void interruptedDevice_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("serial");
        QTest::newRow("normal end") << QByteArray("A0A0A0A0") << QString();
        // Bytes 65, 3, 5, 12: "A", then 12, 05, 03.
        QTest::newRow("interrupted") << QByteArray("143050C0") << QStringLiteral("A120503");
        // A group of 100 or more keeps its three digits: bytes 0x41, 1, 2, 100.
        QTest::newRow("three-digit group") << QByteArray("14102046") << QStringLiteral("A1000201");
    }

    void interruptedDevice()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, serial);
        // An empty string marks a normal end, and otherwise the interrupted device's serial is
        // built from the code.
        QCOMPARE(frame::interruptedDevice(code), serial);
    }
};

// There are no widgets here, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
