#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace brisvana {

// List handling for editable combo boxes that behaves like the classic list
// boxes the program's windows are built on: changing the list never changes
// the text in the box and never raises its change event, entries are compared
// exactly (letter case included), empty values never enter a list, and a
// sorted list keeps its entries in the program's order of names (NameOrder).
namespace combo_lists {

// A new editable list box of PARENT named NAME: typing never adds to the
// list, and there is no completion, so the box holds exactly what was typed
// and its change event sees every keystroke.
QComboBox *makeEditableListBox(QWidget *parent, const char *name);

// Appends every value of VALUES that is not there yet.
void appendMissing(QComboBox *combo, const QStringList &values, bool sorted);

// Replaces the whole list by ITEMS, duplicates included. The text in the
// box is kept.
void replaceItems(QComboBox *combo, const QStringList &items, bool sorted);

} // namespace combo_lists
} // namespace brisvana
