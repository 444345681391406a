/*
 * Parses, rounds and writes money for the declarations beside it. Amounts live as whole cents, and
 * every rounding sends an exact half to the even neighbour, through roundHalfEven or, in
 * incomeThousandths, through integers. The text helpers build their digits from the magnitude and
 * put the sign in front last.
 */
#include "store/money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace brisvana {

double roundHalfEven(double value)
{
    // Worked out here rather than left to the processor's rounding mode,
    // which any library may have changed.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    // An exact half goes to whichever of below and below + 1 is even: 2.5 gives 2 and 3.5 gives 4,
    // while -2.5 has below -3, whose fmod is -1, so it gives -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::optional<Money> Money::fromAmountText(const QString &text)
{
    // Exactly two cent digits after a comma, so "12,5" and "12" fail here and only the form
    // decimalText writes is read.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(-?)(\\d+),(\\d\\d)\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 cents = m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong();
    return Money(m.captured(1).isEmpty() ? cents : -cents);
}

std::optional<Money> Money::fromTyped(const QString &text, QChar decimalMark)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([-+]?)(\\d{1,12})(?:(.)(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    // Group 3 matches any single character, so a point typed where DECIMALMARK is a comma is
    // refused here rather than by the pattern.
    if (!m.hasMatch() || (m.capturedLength(3) > 0 && m.captured(3) != QString(decimalMark)))
        return std::nullopt;
    QString fraction = m.captured(4);
    // One typed cent digit means tens of cents: "12,5" pads to "50" and gives 1250.
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    const qint64 cents = m.captured(2).toLongLong() * 100 + fraction.toLongLong();
    return Money(m.captured(1) == QLatin1String("-") ? -cents : cents);
}

Money Money::fromStored(const QVariant &value)
{
    if (const std::optional<Money> amount = fromAmountText(value.toString()))
        return *amount;
    return Money(value.toLongLong());
}

double Money::euros() const
{
    return double(m_cents) / 100.0;
}

QString Money::decimalText(QChar decimalMark) const
{
    // Digits come from the magnitude so that -5 gives "0,05" before the sign is prefixed;
    // splitting -5 itself would give 0 and a remainder of -5.
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    const QString text = QString::number(magnitude / 100) + decimalMark
                         + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return m_cents < 0 ? QLatin1Char('-') + text : text;
}

QString Money::euroText() const
{
    return decimalText() + QStringLiteral(" €");
}

QString formata_valor(qint64 cents)
{
    return Money(cents).decimalText();
}

QString euroText(qint64 cents)
{
    return Money(cents).euroText();
}

std::optional<qint64> centsOfAmountText(const QString &text)
{
    if (const std::optional<Money> amount = Money::fromAmountText(text))
        return amount->cents();
    return std::nullopt;
}

qint32 addRounded(qint32 sum, double share)
{
    return qint32(roundHalfEven(double(sum) + share));
}

float receita(qint64 takingsCents, int percent)
{
    return float(double(takingsCents * percent) / 100.0);
}

double eurosRounded(float cents)
{
    const float euros = cents / 100.0f;
    // 493.6 cents become 4.936f, which widens to a double just short of 4.936; rounding at
    // thousandths brings it back to 4.936.
    return roundHalfEven(double(euros) * 1000.0) / 1000.0;
}

QString eurosText(float cents)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(float(eurosRounded(cents)), 'g', 7);
}

qint64 incomeThousandths(qint64 takingsCents, int percent)
{
    // takings x percent is the income in ten-thousandths of a euro.
    const qint64 tenThousandths = takingsCents * percent;
    const qint64 magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    qint64 quotient = magnitude / 10;
    const qint64 remainder = magnitude % 10;
    // Half-even on the dropped digit: 15 cents at 1% are 15 ten-thousandths, quotient 1 remainder
    // 5, rounded up to 2, while 25 gives quotient 2, kept.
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
    // Trailing zeros go, so 4930 has fraction "930", then "93", and 1000 leaves an empty fraction
    // and no separator.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return thousandths < 0 ? locale.negativeSign() + text : text;
}

double roundedToThousandths(double euros)
{
    return roundHalfEven(euros * 1000.0) / 1000.0;
}

QString currencyText(double euros)
{
    return QLocale::system().toCurrencyString(euros, QString(), 2);
}

} // namespace brisvana
