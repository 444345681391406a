// Decoding of the six pages of a device record.

#include "link/decoding.h"

#include <QtTest>

using namespace brisvana;

namespace {

// Six pages of zero digits, with CHARS written at POSITION of page PAGE.
struct PagesBuilder {
    // Each page starts as 64 '0' characters, so any field a test leaves unset decodes as zero.
    Pages pages;
    PagesBuilder()
    {
        for (QByteArray &p : pages)
            p = QByteArray(64, '0');
    }
    PagesBuilder &at(int page, int position, const char *chars)
    {
        // Replaces exactly qstrlen(chars) characters, so the page keeps its length. Positions
        // count characters, two to a byte.
        pages[page].replace(position, int(qstrlen(chars)), chars);
        return *this;
    }
    // Byte K of PAGE, written low digit first.
    PagesBuilder &byte(int page, int k, int value)
    {
        // Byte k takes characters 2k and 2k+1, low digit first: 0x14 is written "41", and 'A'
        // (0x41) is written "14".
        const char digits[] = "0123456789ABCDEF";
        pages[page][2 * k] = digits[value & 0xF];
        pages[page][2 * k + 1] = digits[(value >> 4) & 0xF];
        return *this;
    }
    // The type letter is byte 5 of page 0, which is characters 10 and 11; typeLetter writes those
    // characters directly.
    PagesBuilder &type(char letter) { return byte(0, 5, letter); }
};

} // namespace

class TestDecoding : public QObject {
    Q_OBJECT
private slots:
    void typeLetter_data()
    {
        QTest::addColumn<QByteArray>("chars");
        QTest::addColumn<int>("letter");
        // "14" read low digit first is 0x41, 'A'. "41" gives 0x14, so any byte value comes through
        // as the type, letter or not.
        QTest::newRow("14 is A") << QByteArray("14") << int('A');
        QTest::newRow("41 is 0x14") << QByteArray("41") << 0x14;
        QTest::newRow("24 is B") << QByteArray("24") << int('B');
    }

    void typeLetter()
    {
        QFETCH(QByteArray, chars);
        QFETCH(int, letter);
        const RegistoRecolha r = descodifica_leitura(PagesBuilder().at(0, 10, chars.constData()).pages);
        QCOMPARE(int(r.tipo_equipamento), letter);
    }

    // The slot starts at character 18, byte 9. For A, its bytes are read least significant first,
    // in cents: "000001" puts 0x10 in the third byte, giving 0x100000. For B, the units are
    // multiplied by 50: "0100" is 0x10, 16 units, 800 cents.
    void firstTimeSlot_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<QByteArray>("chars");
        QTest::addColumn<int>("cents");
        QTest::newRow("pool timer 010000") << 'A' << QByteArray("010000") << 16;
        QTest::newRow("pool timer 100000") << 'A' << QByteArray("100000") << 1;
        QTest::newRow("pool timer three bytes") << 'A' << QByteArray("000001") << 0x100000;
        // A machine counts in units of 0,50.
        QTest::newRow("machine 0100") << 'B' << QByteArray("0100") << 800;
        QTest::newRow("machine 3 units") << 'B' << QByteArray("3000") << 150;
    }

    void firstTimeSlot()
    {
        QFETCH(char, type);
        QFETCH(QByteArray, chars);
        QFETCH(int, cents);
        // The same characters are scaled differently depending on the type letter, so the row sets
        // both.
        const RegistoRecolha r = descodifica_leitura(PagesBuilder().type(type).at(0, 18, chars.constData()).pages);
        QCOMPARE(r.total_hor[0], cents);
    }

    void keySerialIsReadBackwards()
    {
        // Characters 0 to 11 of page 5 come back reversed one by one as keysn.
        const RegistoRecolha r = descodifica_leitura(PagesBuilder().at(5, 0, "0123456789AB").pages);
        QCOMPARE(r.keysn, QStringLiteral("BA9876543210"));
    }

    void commonPartAndTexts()
    {
        PagesBuilder b;
        // Bytes 0 to 4 hold day, month, year, hour and minute. Bytes 6, 7 and 8 (3, 12, 5) follow
        // the letter in reverse order, two digits each: "05" "12" "03".
        b.byte(0, 0, 5).byte(0, 1, 3).byte(0, 2, 6).byte(0, 3, 9).byte(0, 4, 7).type('A');
        b.byte(0, 6, 3).byte(0, 7, 12).byte(0, 8, 5);
        const RegistoRecolha r = descodifica_leitura(b.pages);
        QCOMPARE(r.sn_texto(), QStringLiteral("A051203"));
        QCOMPARE(r.data_leitura_texto(), QStringLiteral("05-03-2006 às 09:07"));
        QCOMPARE(r.readingDay(), QDate(2006, 3, 5));
    }

    // A year byte of 45 reads as 2045, both as a date and in the text.
    void yearsDoNotWrap()
    {
        PagesBuilder b;
        b.byte(0, 0, 31).byte(0, 1, 12).byte(0, 2, 45).type('A');
        const RegistoRecolha r = descodifica_leitura(b.pages);
        QCOMPARE(r.readingDay(), QDate(2045, 12, 31));
        QVERIFY(r.data_leitura_texto().startsWith(QStringLiteral("31-12-2045")));
    }

    void hundredKeepsItsThreeDigits()
    {
        PagesBuilder b;
        // Bytes 8, 7, 6 = 100, 2, 1 give "100" "02" "01", so a value of 100 is written with all
        // three digits.
        b.type('B').byte(0, 8, 100).byte(0, 7, 2).byte(0, 6, 1);
        QCOMPARE(descodifica_leitura(b.pages).sn_texto(), QStringLiteral("B1000201"));
    }

    // Wider counters are least significant byte first: 0x39, 0x30, 0x01 is 0x013039. Day values
    // take two bytes each from page 1 on, sixteen to a page, so entry 31 is byte 30 of page 2 and
    // entry 39 is byte 14 of page 3.
    void poolTimerFields()
    {
        PagesBuilder b;
        b.type('A');
        b.byte(0, 24, 0x39).byte(0, 25, 0x30).byte(0, 26, 0x01); // accumulated 0x013039
        b.byte(0, 27, 0x10).byte(0, 28, 0x01);                   // resets 272
        b.byte(0, 29, 0xFF).byte(0, 30, 0xFF);                   // games 65535
        b.byte(0, 31, 7);
        b.byte(1, 0, 0x34).byte(1, 1, 0x12); // day entry 0
        b.byte(2, 30, 0x02);                 // entry 31
        b.byte(3, 14, 0x05);                 // entry 39
        // tars and tarf entries are two bytes each, and tarf runs on from page 3 into page 4.
        // tarf[4] is bytes 2 and 3 of page 4 (0x90, 0x01), giving 0x190. Ndias follows at byte 4.
        b.byte(3, 16, 200).byte(3, 24, 250).byte(3, 26, 300 & 0xFF).byte(3, 27, 300 >> 8);
        b.byte(4, 2, 0x90).byte(4, 3, 0x01).byte(4, 4, 45);
        const RegistoRecolha r = descodifica_leitura(b.pages);
        QCOMPARE(r.Total_acumulado, 0x013039);
        QCOMPARE(r.nresets, quint16(272));
        QCOMPARE(r.njogos, quint16(65535));
        QCOMPARE(r.nprogs, quint8(7));
        QCOMPARE(r.valores_diarios[0], 0x1234);
        QCOMPARE(r.valores_diarios[31], 2);
        QCOMPARE(r.valores_diarios[39], 5);
        QCOMPARE(r.tars[0], 200);
        QCOMPARE(r.tars[4], 250);
        QCOMPARE(r.tarf[0], 300);
        QCOMPARE(r.tarf[4], 0x190);
        QCOMPARE(r.Ndias, quint8(45));
    }

    // For B, money fields count 0,50 units: 10 units at byte 19 give 500 cents, and day entry 1
    // (page 1, byte 2) of 4 units gives 200.
    void machineFields()
    {
        PagesBuilder b;
        b.type('B');
        b.byte(0, 19, 10);               // accumulated 10 units
        b.byte(0, 21, 3);                // Ndias
        b.byte(0, 22, 1).byte(0, 23, 1); // Out1 257
        b.byte(0, 24, 9);                // Out2
        b.byte(1, 2, 4);                 // day entry 1: 4 units
        b.byte(3, 16, 11).byte(3, 18, 22).byte(3, 20, 33);
        b.byte(4, 0, 18).byte(4, 1, 20).byte(4, 2, 1).byte(4, 20, 1);
        b.byte(4, 22, 1).byte(4, 23, 2).byte(4, 24, 3).byte(4, 25, 4).byte(4, 26, 5).byte(4, 27, 6);
        const RegistoRecolha r = descodifica_leitura(b.pages);
        QCOMPARE(r.Total_acumulado, 500);
        QCOMPARE(r.Ndias, quint8(3));
        QCOMPARE(r.Out1, quint16(257));
        QCOMPARE(r.Out2, quint16(9));
        QCOMPARE(r.valores_diarios[1], 200);
        QCOMPARE(r.n50, quint16(11));
        QCOMPARE(r.n100, quint16(22));
        QCOMPARE(r.n200, quint16(33));
        QCOMPARE(r.happy_hours[0], quint8(18));
        QCOMPARE(r.happy_hours[1], quint8(20));
        QCOMPARE(r.happy_hours[2], quint8(1));
        QCOMPARE(r.happy_hours[20], quint8(1));
        // The six coin counters are single bytes 22 to 27 of page 4, IN then OUT for 50, 100 and
        // 200.
        QCOMPARE((std::array<int, 6>{r.IN_50, r.OUT_50, r.IN_100, r.OUT_100, r.IN_200, r.OUT_200}),
                 (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
        // Pool-timer fields stay untouched.
        QCOMPARE(r.njogos, quint16(0));
    }

    // For type 'C', only the common part is decoded from the new pages. total_hor[0] (99, from the
    // A record's byte 9) and Ndias (12) come from the record passed as the second argument, even
    // though C's byte 9 holds 1.
    void otherTypesKeepThePreviousFields()
    {
        PagesBuilder a;
        a.type('A').byte(0, 9, 99).byte(4, 4, 12);
        const RegistoRecolha previous = descodifica_leitura(a.pages);
        PagesBuilder c;
        c.type('C').byte(0, 9, 1).byte(0, 8, 7);
        const RegistoRecolha r = descodifica_leitura(c.pages, previous);
        QCOMPARE(r.tipo_equipamento, 'C');
        QCOMPARE(r.sn_texto(), QStringLiteral("C070000"));
        QCOMPARE(r.total_hor[0], 99);
        QCOMPARE(r.Ndias, quint8(12));
    }
};

QTEST_GUILESS_MAIN(TestDecoding)
#include "tst_decoding.moc"
