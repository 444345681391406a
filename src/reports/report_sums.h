#pragma once

#include "reports/report_template.h"

#include <QList>
#include <QVariantList>

namespace brisvana {

// Where a column's values are in a row: its own field and, for an income,
// the fields it is made again from.
struct ReportColumnFields {
    int value = -1;
    int takings = -1;
    int share = -1;
};

// The running sums of the summed columns of a report, and their texts.
class ReportSums {
public:
    // COLUMNS and FIELDS, one a column, outlive the sums.
    ReportSums(const QList<ReportColumn> &columns, const QList<ReportColumnFields> &fields);

    // Adds the value of COLUMN in ROW.
    void add(int column, const QVariantList &row);

    // The sum of COLUMN as the report shows it.
    QString text(int column) const;

private:
    const QList<ReportColumn> &m_columns;
    const QList<ReportColumnFields> &m_fields;
    QList<qint64> m_whole;
    QList<double> m_real;
    QList<float> m_income; // cents
};

} // namespace brisvana
