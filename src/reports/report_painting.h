#pragma once

#include "reports/report_page.h"

class QPainter;

namespace brisvana {

// Paints PAGE with PAINTER, whose device has UNITSPERPOINT units to a point,
// in the faces of a report whose body text is BASESIZE points.
void paintReportPage(QPainter &painter, const ReportPage &page, double unitsPerPoint, double baseSize);

} // namespace brisvana
