#pragma once

#include "reports/report_template.h"

#include <QList>
#include <QVariantList>

namespace brisvana {

// Reads the rows of the table that TEMPLATE names, from its database file in
// FOLDER, with the values of TEMPLATE.fields(), in the template's order.
// Throws ReportError (TableUnreadable) when the file, the table or one of the
// fields cannot be read.
QList<QVariantList> readReportRows(const ReportTemplate &reportTemplate, const QString &folder);

} // namespace brisvana
