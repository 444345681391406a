#pragma once

#include <QList>
#include <QVariantList>

namespace brisvana {

// Sorts ROWS, given in table order, by the values at the indexes KEYS in
// turn, ascending: texts in the program's order of names (NameOrder), numbers
// as numbers, empty values (null) before numbers and numbers before texts. A
// key of -1 stands for table order itself; rows that tie keep the order they
// came in.
void sortReportRows(QList<QVariantList> &rows, const QList<int> &keys);

} // namespace brisvana
