/*
 * Keeps the lists of editable combo boxes up to date without touching what the user typed. Each
 * list change runs inside changeList, which holds back the box's signals and puts back the shown
 * text if the change replaced it. A sorted list finds each new entry's place by binary search
 * under NameOrder. appendMissing skips empty values and exact, case-sensitive duplicates;
 * replaceItems empties the list and inserts every item.
 */
#include "platform/combo_lists.h"

#include "platform/name_order.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace brisvana::combo_lists {

namespace {

// Binary search for the first entry that VALUE sorts before, so a value goes after any equal
// entries; this assumes the list is already in order. Example: entries "a","c" and value "b": mid
// 1, "b" before "c", so high becomes 1; mid 0, "b" not before "a", so low becomes 1; the value
// goes in at 1.
int insertPosition(const QComboBox *combo, const QString &value, bool sorted, const NameOrder &sortsBefore)
{
    if (!sorted)
        return combo->count();
    int low = 0;
    int high = combo->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (sortsBefore(value, combo->itemText(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// Changes the list with the box's signals held back, then puts back the text
// the box showed (a model change may replace it with an entry).
template <typename Change>
void changeList(QComboBox *combo, Change change)
{
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    change();
    if (combo->currentText() != text)
        combo->setEditText(text);
}

} // namespace

QComboBox *makeEditableListBox(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

void appendMissing(QComboBox *combo, const QStringList &values, bool sorted)
{
    const NameOrder order;
    changeList(combo, [&] {
        for (const QString &value : values) {
            // "Porto" and "porto" are different here, so both can enter.
            if (value.isEmpty() || combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                continue;
            combo->insertItem(insertPosition(combo, value, sorted, order), value);
        }
    });
}

void replaceItems(QComboBox *combo, const QStringList &items, bool sorted)
{
    const NameOrder order;
    changeList(combo, [&] {
        combo->clear();
        for (const QString &item : items)
            combo->insertItem(insertPosition(combo, item, sorted, order), item);
    });
}

} // namespace brisvana::combo_lists
