/*
 * Turns amounts in cents into text and derived sums. It gives fixed two-decimal text, the
 * operator's income from a percentage, and euros rounded to three places with ties to even,
 * putting back the caller's rounding mode afterwards.
 */
#include "store/amount_format.h"

#include <QLocale>

#include <cfenv>
#include <cmath>

namespace brisvana {

QString formata_valor(qint64 cents)
{
    // -5 gives "-" followed by "0,05".
    if (cents < 0)
        return QStringLiteral("-") + formata_valor(-cents);
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

float receita(qint64 takingsCents, int percent)
{
    return float(double(takingsCents * percent) / 100.0);
}

double eurosRounded(float cents)
{
    const float euros = cents / 100.0f;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST); // ties to even
    // 493.6 cents becomes 4.936 euros, which times 1000 rounds to 4936, giving back 4.936.
    const double rounded = std::nearbyint(double(euros) * 1000.0) / 1000.0;
    std::fesetround(previous);
    return rounded;
}

QString eurosText(float cents)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(float(eurosRounded(cents)), 'g', 7);
}

} // namespace brisvana
