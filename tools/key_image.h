#pragma once

// A key image: the devices a collector's key holds, as the terminal simulator
// plays them. The text form lists the devices with their values, or gives a
// device as its six raw pages:
//
//   # Comment lines and blank lines are ignored; "#" starts a comment anywhere.
//   key BA9876543210          the key's serial, 12 hexadecimal digits; it goes
//                             into every device that follows (before the first
//                             key line the serial is twelve zeros)
//   device A051203            type letter (A pool timer, B machine) and the
//                             serial groups sn_par1 sn_par2 sn_par3, two digits each
//     read 2026-03-05 09:07   the device's clock at the reading (required)
//     slots 1000 200 30 4 0   takings of the five time slots, cents
//     accumulated 987654      accumulated takings counter, cents
//     days 3                  day counter: days since the previous collection
//     daily 500 0 1200        daily takings in cents, the reading day first and
//                             then backwards, up to 40 values; the reading day
//                             is ring entry (days mod 40), missing days are 0
//     -- pool timers only --
//     resets 2
//     games 30
//     programmings 1
//     weekday-tariffs 100 150 200 250 300   cents per hour, bands 00-08 08-12
//     weekend-tariffs 120 170 220 270 320   12-15 15-20 20-24
//     -- machines only; money in multiples of 50 cents --
//     outputs 7 9             output counters 1 and 2
//     coins 3 0 1             number of 0,50, 1,00 and 2,00 coins
//     happy-hours <21 numbers>  Sunday to Saturday: start, end, on/off
//     coin-settings <6 numbers> In and Out of the 0,50, 1,00 and 2,00 coins
//   end
//   raw                       a device given as its six pages, frames 0 to 5:
//     <64 hexadecimal digits> one line per page, spaces inside a line allowed
//     ... (six lines)
//   end
//
// Every value line may appear once per device; values left out are 0. A line
// that starts with a number carries on the values of the line before it.

#include "link/decoding.h"
#include "store/collection_record.h"

#include <QList>
#include <QString>

namespace brisvana {

struct KeyImage {
    // The serial of the first key line, twelve zeros when there is none.
    QString keySerial = QStringLiteral("000000000000");
    // The devices in the order the key holds them, each as the six pages the
    // terminal sends for it.
    QList<Pages> devices;
};

// The six pages of a device record: the exact inverse of descodifica_leitura
// for pool timers ('A') and machines ('B'). Every byte is written as two
// capital hexadecimal digits, low digit first, multi-byte fields
// little-endian; bytes that no field uses are "00". Machine money is written
// in units of 0,50 (cents / 50). Values wider than their field are cut to it.
// keysn goes in as 12 hexadecimal digits; missing or other characters give "0".
// A record of another type gets the common part and keysn only.
Pages encodeRecord(const RegistoRecolha &r);

// Reads the text form above. On a fault returns an empty image and, when
// ERROR is given, sets it to "line N: what is wrong".
KeyImage parseKeyImage(const QString &text, QString *error = nullptr);

} // namespace brisvana
