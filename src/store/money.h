#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace brisvana {

// Money in the program, and every rounding of it and every text of it.
// Amounts are whole euro cents in integers: a Money. The operator's income
// (receita) is single precision in cents where the update report keeps it
// so, and thousandths of a euro where a window shows it to 3 decimals. A
// rounding of money always sends an exact half to the even neighbour.

// VALUE rounded to a whole number, halves to the even neighbour.
double roundHalfEven(double value);

// --- Amounts in cents ---------------------------------------------------

// An amount of money in whole euro cents, as the stores keep amounts in
// their integer columns and as the result grids hold them. Sums of amounts
// are exact; every text and every number in euros of an amount is made
// here.
class Money {
public:
    constexpr Money() = default;
    constexpr explicit Money(qint64 cents)
        : m_cents(cents)
    {
    }

    // The amount of a text that decimalText() wrote with a comma ("12,34",
    // "-0,05"), as the update report's tables store amounts.
    static std::optional<Money> fromAmountText(const QString &text);
    // The amount of a text as a user types money, with DECIMALMARK between
    // the euros and at most two digits of cents ("12", "12,5", "-0,05");
    // nothing for any other text.
    static std::optional<Money> fromTyped(const QString &text, QChar decimalMark);
    // The amount of a stored VALUE: an amount text, or else whole cents.
    static Money fromStored(const QVariant &value);

    constexpr qint64 cents() const { return m_cents; }
    // The amount in euros as a number, for a spreadsheet cell or a chart.
    double euros() const;

    // Euros and two-digit cents parted by DECIMALMARK, no thousands
    // separator, no currency sign: 1234 -> "12,34", 5 -> "0,05",
    // -5 -> "-0,05", 0 -> "0,00".
    QString decimalText(QChar decimalMark = QLatin1Char(',')) const;
    // The same with a comma, followed by the euro sign: 1234 -> "12,34 €".
    QString euroText() const;

    constexpr Money &operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    qint64 m_cents = 0;
};

// Money(CENTS).decimalText(): the amount as the program writes it on screen and paper.
QString formata_valor(qint64 cents);

// Money(CENTS).euroText().
QString euroText(qint64 cents);

// The cents of a text that formata_valor wrote ("12,34", "-0,05").
std::optional<qint64> centsOfAmountText(const QString &text);

// SUM + SHARE (cents, with fractions) rounded to whole cents.
qint32 addRounded(qint32 sum, double share);

// --- The income of the update report, single precision -------------------

// The operator's income of TAKINGS cents at PERCENT: percent x takings / 100
// in single precision, fractions kept (1234 at 40 gives 493.6).
float receita(qint64 takingsCents, int percent);

// CENTS / 100 rounded to 3 decimals, in single precision, and its text as
// the system writes a number (up to 7 significant digits, the system's
// decimal separator, no trailing zeros).
double eurosRounded(float cents);
QString eurosText(float cents);

// --- The income of the query windows, in thousandths of a euro -------------

// The operator's income of TAKINGS cents at PERCENT percent, in thousandths
// of a euro: takings x percent / 10000 euros rounded to 3 decimals (12345
// cents at 50 give 61725, that is 61.725 euros). Computed in integers, so no
// half is lost to binary fractions.
qint64 incomeThousandths(qint64 takingsCents, int percent);

// THOUSANDTHS of a euro as a plain number in euros, as the system writes a
// number: its decimal separator, no group separator, no currency sign and no
// trailing zeros (61725 gives "61.725" in English, 4930 "4.93", 1000 "1").
QString thousandthsText(qint64 thousandths);

// EUROS rounded to 3 decimals.
double roundedToThousandths(double euros);

// EUROS in the system's currency format with two decimals.
QString currencyText(double euros);

} // namespace brisvana
