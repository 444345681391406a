#pragma once

#include "platform/result_table.h"
#include "reports/report_document.h"

#include <QDateTime>

#include <memory>

namespace brisvana {

// The pages of a result that has no printed report of its own (the query by
// client, the update query, the route): its title and the grid's columns
// and rows as shown, laid out by the one report renderer, landscape when the
// columns are wide.
std::shared_ptr<ReportDocument> tableReport(const ResultTable &table, int idioma,
                                            const QDateTime &printedAt = QDateTime::currentDateTime());

} // namespace brisvana
