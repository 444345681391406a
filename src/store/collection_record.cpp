/*
 * Turns the clock and serial fields of a decoded device record into the texts kept in the store,
 * and parses those reading-time texts back into days and times, both in the form DD-MM-YYYY às
 * HH:MM.
 */
#include "store/collection_record.h"

namespace brisvana {

namespace {

QString twoDigits(int value)
{
    // Pads to at least two digits: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString RegistoRecolha::sn_texto() const
{
    // Type 'B' with groups 3, 14 and 7 gives "B031407".
    return QString(QChar::fromLatin1(tipo_equipamento)) + twoDigits(sn_par1) + twoDigits(sn_par2) + twoDigits(sn_par3);
}

QString RegistoRecolha::data_leitura_texto() const
{
    return twoDigits(dia_leitura) + QLatin1Char('-') + twoDigits(mes_leitura) + QLatin1Char('-')
           + QString::number(2000 + ano_leitura) + QStringLiteral(" às ") + twoDigits(hora_leitura) + QLatin1Char(':')
           + twoDigits(minuto_leitura);
}

QDate RegistoRecolha::readingDay() const
{
    // Invalid for an impossible date such as month 13, which isRealReading relies on.
    return QDate(2000 + ano_leitura, mes_leitura, dia_leitura);
}

bool RegistoRecolha::isRealReading() const
{
    return readingDay().isValid() && hora_leitura < 24 && minuto_leitura < 60;
}

qint64 RegistoRecolha::apuro() const
{
    qint64 sum = 0;
    // Summed into qint64, so five large slots cannot overflow.
    for (qint32 slot : total_hor)
        sum += slot;
    return sum;
}

QDate readingDayOf(const QString &text)
{
    return QDate::fromString(text.left(10), QStringLiteral("dd-MM-yyyy"));
}

QDateTime readingTimeOf(const QString &text)
{
    const QDate day = readingDayOf(text);
    if (!day.isValid())
        return QDateTime();
    // The time follows the day after " às ".
    QTime time = QTime::fromString(text.mid(10).trimmed().right(5), QStringLiteral("HH:mm"));
    if (!time.isValid())
        time = QTime(0, 0);
    return QDateTime(day, time, Qt::UTC);
}

bool isRealReadingTime(const QString &text)
{
    static const QString separator = QStringLiteral(" às ");
    // 10 characters of day, 4 of " às " and 5 of time: exactly 19.
    return text.size() == 10 + separator.size() + 5 && readingDayOf(text).isValid()
           && text.mid(10, separator.size()) == separator
           && QTime::fromString(text.right(5), QStringLiteral("HH:mm")).isValid();
}

} // namespace brisvana
