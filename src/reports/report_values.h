#pragma once

#include "reports/report_template.h"

#include <QVariant>
#include <QVariantList>

namespace brisvana {

// VALUE as a report shows it in FORMAT: numbers and days in the system's
// forms (no group separator), cents as euros; empty for a null value.
QString formatReportValue(const QVariant &value, const ValueFormat &format);

// Where the field NAME is in FIELDS, ignoring letter case; -1 when it is not.
int reportFieldIndex(const QStringList &fields, const QString &name);

// Whether TEXT holds a placeholder of a field (not only count, printed,
// page or pages).
bool hasFieldPlaceholder(const QString &text);

// Fills the placeholders of TEXT. Fields come from ROW (none: empty); {page}
// and {pages} stay as they are when PAGE is 0.
struct Expansion {
    const ReportTemplate &reportTemplate;
    const QStringList &fields;
    QString printed;

    QString operator()(const QString &text, const QVariantList *row, qsizetype count, int page = 0,
                       int pages = 0) const;

    // The placeholder's own format, or its column's.
    ValueFormat formatOf(const Placeholder &p) const;
};

} // namespace brisvana
