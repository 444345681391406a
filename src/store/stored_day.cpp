/*
 * The range of days the store can hold, from the first day of year 1 to the last of year 9999.
 */
#include "store/stored_day.h"

namespace brisvana {

QDate firstStoredDay()
{
    return QDate(1, 1, 1);
}

QDate lastStoredDay()
{
    return QDate(9999, 12, 31);
}

bool isStoredDay(const QDate &day)
{
    return day.isValid() && day >= firstStoredDay() && day <= lastStoredDay();
}

} // namespace brisvana
