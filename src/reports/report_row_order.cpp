/*
 * Sorts report rows by a list of column keys with a stable sort. Values compare by kind first,
 * null before numbers before texts, then numbers through QVariant::compare and texts through
 * NameOrder.
 */
#include "reports/report_row_order.h"

#include "platform/name_order.h"

#include <algorithm>

namespace brisvana {

namespace {

// In the order the kinds of value sort among themselves, as SQLite has them.
enum class ValueKind { Empty, Number, Text };

ValueKind kindOf(const QVariant &value)
{
    // A null value counts as empty whatever its type; any type not in the list below, bool or a
    // date among them, counts as text.
    if (value.isNull())
        return ValueKind::Empty;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return ValueKind::Number;
    default: return ValueKind::Text;
    }
}

int compareValues(const QVariant &a, const QVariant &b, const NameOrder &names)
{
    const ValueKind kind = kindOf(a);
    // Kinds differ: null against 5 gives -1.
    if (kind != kindOf(b))
        return kind < kindOf(b) ? -1 : 1;
    switch (kind) {
    case ValueKind::Empty: return 0;
    case ValueKind::Number: {
        const QPartialOrdering order = QVariant::compare(a, b);
        // An unordered result, such as one with a NaN, counts as a tie.
        return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
    }
    case ValueKind::Text: return names.compare(a.toString(), b.toString());
    }
    return 0;
}

} // namespace

void sortReportRows(QList<QVariantList> &rows, const QList<int> &keys)
{
    // A single NameOrder serves every comparison of the sort.
    const NameOrder names;
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        for (int key : keys) {
            if (key < 0)
                return false; // table order, which the rows are in already
            // A key past a row's end reads as a null value, which sorts first.
            if (const int c = compareValues(a.value(key), b.value(key), names))
                return c < 0;
        }
        return false;
    });
}

} // namespace brisvana
