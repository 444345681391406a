#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "store/collection_record.h"

#include <optional>

namespace brisvana {

// The 70-character data frame of the reader terminal:
//   0      "!"
//   1, 2   frame number, low hexadecimal digit first
//   3..66  the page: 64 hexadecimal digits, 32 bytes, each low digit first
//   67, 68 checksum of the page digits, low digit first
//   69     "%"
// Hexadecimal digits are "0"-"9" and the capitals "A"-"F" only.
namespace frame {

constexpr int kLength = 70;
constexpr int kPageOffset = 3;
constexpr int kPageLength = 64;
constexpr int kPagesPerRecord = kRecordPages; // frames 0 to 5 carry one device record
constexpr int kEndFrameNumber = 6;

enum class Check {
    Valid,
    BadCharacter,   // a page position that is not "0"-"9" or "A"-"F"
    BadDelimiters,  // no "!" at the start or no "%" at the end
    BadChecksum,    // the checksum digits do not give the page's checksum
    BadFrameNumber, // the frame number positions are not hexadecimal digits
};

bool isHexDigit(char c);

// Sum of the values of the 64 page digits, modulo 256.
int pageChecksum(QByteArrayView page);

// Checks a frame of exactly kLength characters, stopping at the first failure
// in this order: page characters, delimiters, checksum, frame number.
Check check(QByteArrayView trama);

// The frame number of a checked frame: 16 x high digit + low digit.
int number(QByteArrayView trama);

// Builds a valid frame for a page of 64 hexadecimal digits.
QByteArray build(int frameNumber, QByteArrayView page);

// The end frame's code, positions 3 to 10: "A0A0A0A0" when the collection
// ended normally, else the interrupted device.
constexpr char kNormalEnd[] = "A0A0A0A0";

// The serial number of the device named by an end code: the type letter from
// byte 0, then bytes 3, 2 and 1 in decimal, two digits at least.
// Empty for the normal end.
QString interruptedDevice(QByteArrayView endCode);

} // namespace frame

// The value of one hexadecimal digit character: "0"-"9" give 0-9, "A"-"F"
// give 10-15; anything below "0" gives 0.
quint8 valor_hex(char c);

// The byte written as two digits at POS (low digit) and POS+1 (high digit).
quint8 hexByteLowFirst(QByteArrayView text, qsizetype pos);

} // namespace brisvana
