#pragma once

class QDateEdit;
class QLocale;
class QWidget;

namespace brisvana {

// A new date picker of PARENT named NAME, with a calendar that drops down.
// The box shows the date in the system's short-date format; the calendar
// names the months and days as NAMES does, the locale of the run's language.
QDateEdit *makeDatePicker(QWidget *parent, const char *name, const QLocale &names);

} // namespace brisvana
