/*
 * Reads the fields of a device record out of its six pages of hexadecimal digits. Byte K of a page
 * is characters 2K and 2K+1, low digit first, and values of several bytes are put together
 * little-endian. descodifica_leitura starts from a copy of PREVIOUS, fills the common part from
 * page 0 and the key serial from page 5, then applies the pool-timer or the machine layout
 * according to the type letter.
 */
#include "link/decoding.h"

namespace brisvana {

quint32 u8at(const QByteArray &page, int k)
{
    // Byte 3 reads characters 6 and 7 of the page.
    return hexByteLowFirst(page, 2 * k);
}

quint32 u16le(const QByteArray &page, int k)
{
    // Byte 0x34 at K and byte 0x12 at K+1 give 0x1234.
    return u8at(page, k) | u8at(page, k + 1) << 8;
}

quint32 u24le(const QByteArray &page, int k)
{
    return u16le(page, k) | u8at(page, k + 2) << 16;
}

namespace {

// A machine count of 7 units is 350 cents.
constexpr qint32 kMachineUnitCents = 50;

// The 40 daily values: 16 in page 1, 16 in page 2, 8 in page 3, two bytes each.
void decodeDailyValues(const Pages &p, RegistoRecolha &r, qint32 unit)
{
    for (int i = 0; i < RegistoRecolha::kDays; ++i) {
        // Days 0 to 15 are in page 1, 16 to 31 in page 2, and 32 to 39 in page 3; day 20 is page
        // 2, byte 2*(20%16) = 8.
        const int page = 1 + i / 16;
        r.valores_diarios[i] = qint32(u16le(p[page], 2 * (i % 16))) * unit;
    }
}

void decodePoolTimer(const Pages &p, RegistoRecolha &r)
{
    const QByteArray &p0 = p[0];
    for (int slot = 0; slot < 5; ++slot)
        r.total_hor[slot] = qint32(u24le(p0, 9 + 3 * slot));
    r.Total_acumulado = qint32(u24le(p0, 24));
    r.nresets = quint16(u16le(p0, 27));
    r.njogos = quint16(u16le(p0, 29));
    r.nprogs = quint8(u8at(p0, 31));
    decodeDailyValues(p, r, 1);
    for (int band = 0; band < 5; ++band)
        r.tars[band] = qint32(u16le(p[3], 16 + 2 * band));
    r.tarf[0] = qint32(u16le(p[3], 26));
    r.tarf[1] = qint32(u16le(p[3], 28));
    r.tarf[2] = qint32(u16le(p[3], 30));
    r.tarf[3] = qint32(u16le(p[4], 0));
    r.tarf[4] = qint32(u16le(p[4], 2));
    r.Ndias = quint8(u8at(p[4], 4));
}

void decodeMachine(const Pages &p, RegistoRecolha &r)
{
    const QByteArray &p0 = p[0];
    for (int slot = 0; slot < 5; ++slot)
        r.total_hor[slot] = qint32(u16le(p0, 9 + 2 * slot)) * kMachineUnitCents;
    r.Total_acumulado = qint32(u16le(p0, 19)) * kMachineUnitCents;
    r.Ndias = quint8(u8at(p0, 21));
    r.Out1 = quint16(u16le(p0, 22));
    r.Out2 = quint16(u16le(p0, 24));
    decodeDailyValues(p, r, kMachineUnitCents);
    r.n50 = quint16(u16le(p[3], 16));
    r.n100 = quint16(u16le(p[3], 18));
    r.n200 = quint16(u16le(p[3], 20));
    // Bytes 0 to 20 of page 4, one byte each.
    for (int i = 0; i < 21; ++i)
        r.happy_hours[i] = quint8(u8at(p[4], i));
    r.IN_50 = quint8(u8at(p[4], 22));
    r.OUT_50 = quint8(u8at(p[4], 23));
    r.IN_100 = quint8(u8at(p[4], 24));
    r.OUT_100 = quint8(u8at(p[4], 25));
    r.IN_200 = quint8(u8at(p[4], 26));
    r.OUT_200 = quint8(u8at(p[4], 27));
}

// The key's serial: bytes 5.5 down to 5.0, each high digit first, which is
// the page's first twelve characters read backwards.
QString keySerial(const QByteArray &page5)
{
    QString text;
    // Characters 11 down to 0: a page beginning "0123456789AB" gives "BA9876543210".
    for (int pos = 11; pos >= 0; --pos)
        text += QLatin1Char(page5[pos]);
    return text;
}

} // namespace

RegistoRecolha descodifica_leitura(const Pages &p, const RegistoRecolha &previous)
{
    RegistoRecolha r = previous;
    const QByteArray &p0 = p[0];
    r.dia_leitura = quint8(u8at(p0, 0));
    r.mes_leitura = quint8(u8at(p0, 1));
    r.ano_leitura = quint8(u8at(p0, 2));
    r.hora_leitura = quint8(u8at(p0, 3));
    r.minuto_leitura = quint8(u8at(p0, 4));
    // The type byte taken as a character; 'A' and 'B' choose the two layouts below.
    r.tipo_equipamento = char(u8at(p0, 5));
    r.sn_par3 = quint8(u8at(p0, 6));
    r.sn_par2 = quint8(u8at(p0, 7));
    r.sn_par1 = quint8(u8at(p0, 8));
    r.keysn = keySerial(p[5]);
    if (r.tipo_equipamento == 'A')
        decodePoolTimer(p, r);
    else if (r.tipo_equipamento == 'B')
        decodeMachine(p, r);
    return r;
}

} // namespace brisvana
