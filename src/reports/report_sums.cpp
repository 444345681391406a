/*
 * Keeps one running sum for each report column, and the kind of sum follows the column's format.
 * Integers, cents and amount texts add up as 64-bit whole numbers, numbers add up as doubles, and
 * incomes add up as floats rebuilt from the row's takings and share fields. Call add for each row
 * and summed column, then text to format the finished sum.
 */
#include "reports/report_sums.h"

#include "reports/report_values.h"
#include "store/money.h"

namespace brisvana {

namespace {

// The cents of an amount text ("12,34") or of whole cents.
qint64 centsOf(const QVariant &value)
{
    // An amount text gives its cents. Any other value is read as whole cents, so 1234 stays 1234.
    if (const std::optional<qint64> cents = centsOfAmountText(value.toString()))
        return *cents;
    return value.toLongLong();
}

} // namespace

ReportSums::ReportSums(const QList<ReportColumn> &columns, const QList<ReportColumnFields> &fields)
    : m_columns(columns)
    , m_fields(fields)
    , m_whole(columns.size(), 0)
    , m_real(columns.size(), 0.0)
    , m_income(columns.size(), 0.0f)
{
}

void ReportSums::add(int column, const QVariantList &row)
{
    // QList::value gives a null QVariant for an index out of range, including -1, so a column
    // without a field adds nothing.
    const QVariant value = row.value(m_fields[column].value);
    if (value.isNull())
        return;
    bool ok = false;
    switch (m_columns[column].format.kind) {
    case FieldFormat::Integer:
    case FieldFormat::Cents: {
        // Cents are already whole numbers, so they add up exactly, like integers. A value that
        // does not convert is skipped.
        const qlonglong n = value.toLongLong(&ok);
        if (ok)
            m_whole[column] += n;
        break;
    }
    case FieldFormat::Number: {
        const double d = value.toDouble(&ok);
        if (ok)
            m_real[column] += d;
        break;
    }
    // An amount text that does not parse adds zero instead of stopping the sum.
    case FieldFormat::Amount: m_whole[column] += centsOfAmountText(value.toString()).value_or(0); break;
    case FieldFormat::Income:
        // As the update report's window adds its rows, in single precision.
        m_income[column] =
            m_income[column]
            + receita(centsOf(row.value(m_fields[column].takings)), row.value(m_fields[column].share).toInt());
        break;
    case FieldFormat::Text:
    case FieldFormat::Date: break;
    }
}

QString ReportSums::text(int column) const
{
    const ValueFormat &format = m_columns[column].format;
    switch (format.kind) {
    case FieldFormat::Number: return formatReportValue(m_real[column], format);
    case FieldFormat::Amount: return formata_valor(m_whole[column]);
    // The float sum of cents is rounded through eurosRounded before it is formatted like a single
    // income.
    case FieldFormat::Income: return formatReportValue(eurosRounded(m_income[column]), format);
    default: return formatReportValue(m_whole[column], format);
    }
}

} // namespace brisvana
