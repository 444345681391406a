#pragma once

#include <QDate>

namespace brisvana {

// Days are kept as YYYY-MM-DD texts, which sort as the days do: the store
// holds the days of the years 1 to 9999 and no other. A period that reaches
// past them is cut at the bound, never written with a year of five digits.
QDate firstStoredDay(); // 0001-01-01
QDate lastStoredDay();  // 9999-12-31

// Whether DAY is a day the store can hold.
bool isStoredDay(const QDate &day);

} // namespace brisvana
