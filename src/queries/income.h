#pragma once

#include <QString>

namespace brisvana {

// The operator's income of TAKINGS cents at PERCENT percent, in thousandths
// of a euro: takings x percent / 10000 euros rounded to 3 decimals, an exact
// half going to the even neighbour (12345 cents at 50 give 61725, that is
// 61.725 euros). Computed in integers, so no half is lost to binary fractions.
qint64 incomeThousandths(qint64 takingsCents, int percent);

// THOUSANDTHS of a euro as a plain number in euros, as the system writes a
// number: its decimal separator, no group separator, no currency sign and no
// trailing zeros (61725 gives "61.725" in English, 4930 "4.93", 1000 "1").
QString thousandthsText(qint64 thousandths);

// EUROS in the system's currency format with two decimals.
QString currencyText(double euros);

// EUROS rounded to 3 decimals, halves to the even digit.
double roundedToThousandths(double euros);

} // namespace brisvana
