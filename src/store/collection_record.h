#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace brisvana {

// The key carries a device's record as six pages of 32 bytes, each sent as 64
// hexadecimal digits.
constexpr int kRecordPages = 6;
using RecordPages = std::array<QByteArray, kRecordPages>;

// The decoded record of one device, as it came from the key: its clock, serial
// number, takings and counters, and the settings of its type. Money is in cents.
struct RegistoRecolha {
    static constexpr int kDays = 40;

    // Common part.
    quint8 dia_leitura = 0;
    quint8 mes_leitura = 0;
    quint8 ano_leitura = 0; // year - 2000
    quint8 hora_leitura = 0;
    quint8 minuto_leitura = 0;
    char tipo_equipamento = 0; // 'A' pool timer, 'B' machine
    quint8 sn_par1 = 0;
    quint8 sn_par2 = 0;
    quint8 sn_par3 = 0;
    QString keysn;

    // Takings.
    std::array<qint32, 5> total_hor{};
    qint32 Total_acumulado = 0;
    std::array<qint32, kDays> valores_diarios{};
    quint8 Ndias = 0;

    // Pool timers.
    quint16 nresets = 0;
    quint16 njogos = 0;
    quint8 nprogs = 0;
    std::array<qint32, 5> tars{}; // weekday tariffs, bands 00-08, 08-12, 12-15, 15-20, 20-24
    std::array<qint32, 5> tarf{}; // weekend tariffs, same bands

    // Machines.
    quint16 Out1 = 0;
    quint16 Out2 = 0;
    quint16 n50 = 0;
    quint16 n100 = 0;
    quint16 n200 = 0;
    // Happy hours, Sunday to Saturday: start, end, on/off.
    std::array<quint8, 21> happy_hours{};
    quint8 IN_50 = 0;
    quint8 OUT_50 = 0;
    quint8 IN_100 = 0;
    quint8 OUT_100 = 0;
    quint8 IN_200 = 0;
    quint8 OUT_200 = 0;

    // The serial number: the type letter and the three groups, two digits at least.
    QString sn_texto() const;
    // The reading time: DD-MM-YYYY às HH:MM.
    QString data_leitura_texto() const;
    // The reading day; invalid when the device's clock gave an impossible date.
    QDate readingDay() const;
    // Whether the device's clock gave a real day and time (hour 0 to 23,
    // minute 0 to 59): a record that does not is no sound record.
    bool isRealReading() const;
    // takings since the previous collection: the sum of the five time slots.
    qint64 apuro() const;
};

// The day of a reading time text (DD-MM-YYYY às HH:MM, as
// data_leitura_texto writes it); invalid when the text holds none.
QDate readingDayOf(const QString &text);
// The day and time of a reading time text; invalid when the text holds no
// day. A text with a day but no readable time gives midnight. Read as a
// plain clock time, so that no daylight-saving change reorders two readings.
QDateTime readingTimeOf(const QString &text);
// Whether TEXT is a reading time as data_leitura_texto writes it for a real
// day and time: DD-MM-YYYY às HH:MM, hour 00 to 23, minute 00 to 59.
bool isRealReadingTime(const QString &text);

} // namespace brisvana
