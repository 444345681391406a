/*
 * Builds a named date box with a drop-down calendar. The box shows dates in the system's
 * short-date format, while the calendar's month and day names follow the locale passed in.
 */
#include "platform/date_picker.h"

#include "platform/named_widget.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>

namespace brisvana {

QDateEdit *makeDatePicker(QWidget *parent, const char *name, const QLocale &names)
{
    auto *picker = named<QDateEdit>(parent, name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    picker->calendarWidget()->setLocale(names);
    return picker;
}

} // namespace brisvana
