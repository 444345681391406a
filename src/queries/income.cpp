/*
 * Turns takings and percentages into euro amounts and their text. incomeThousandths rounds in
 * integers, and thousandthsText writes that result with the system locale's marks.
 * roundedToThousandths applies the same rounding to doubles under a rounding mode it sets for the
 * call.
 */
#include "queries/income.h"

#include <QLocale>

#include <cfenv>
#include <cmath>

namespace brisvana {

qint64 incomeThousandths(qint64 takingsCents, int percent)
{
    // takings x percent is the income in ten-thousandths of a euro.
    const qint64 tenThousandths = takingsCents * percent;
    // The rounding works on the magnitude and then puts the sign back, so negatives round like
    // positives: -12345 gives quotient 1234 and remainder 5, and 1234 is even, so the result is
    // -1234.
    const qint64 magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    qint64 quotient = magnitude / 10;
    const qint64 remainder = magnitude % 10;
    if (remainder > 5 || (remainder == 5 && quotient % 2 == 1))
        ++quotient;
    return tenThousandths < 0 ? -quotient : quotient;
}

QString thousandthsText(qint64 thousandths)
{
    const QLocale locale = QLocale::system();
    const qint64 magnitude = thousandths < 0 ? -thousandths : thousandths;
    QString text = QString::number(magnitude / 1000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // A fraction of all zeros chops down to empty, which is what leaves whole euros without a
    // decimal mark.
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return thousandths < 0 ? locale.negativeSign() + text : text;
}

QString currencyText(double euros)
{
    return QLocale::system().toCurrencyString(euros, QString(), 2);
}

double roundedToThousandths(double euros)
{
    // The caller's rounding mode is saved and restored so that this mode change does not reach
    // other floating point code.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST); // ties to even
    const double rounded = std::nearbyint(euros * 1000.0) / 1000.0;
    std::fesetround(previous);
    return rounded;
}

} // namespace brisvana
