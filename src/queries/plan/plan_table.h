#pragma once

#include "platform/result_table.h"
#include "queries/plan/visit_plan.h"

#include <QString>

#include <vector>

namespace brisvana::plan_table {

// The plan as its window's grid shows it, under headings in the run's
// language (SN, client, locality, last reading, expected takings, expected
// income, days to the limit, reason): the devices of each locality, then its
// subtotal and an empty line; the total of every locality at the end. The
// grid always ends with an empty line. TITLE names the result.
ResultTable table(const std::vector<PlanLocality> &plan, const QString &title);

// What the plan of CHOICE is titled: the window's caption, the day in the
// short form of the default locale, the minimum and the client or
// locality when there is one.
QString title(const PlanChoice &choice);

} // namespace brisvana::plan_table
