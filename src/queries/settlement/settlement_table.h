#pragma once

#include "platform/result_table.h"
#include "queries/settlement/settlement.h"

#include <QDate>
#include <QString>

#include <vector>

namespace brisvana::settlement_table {

// The statements as the settlement window's grid shows them, under
// headings in the run's language: for each client a heading line (name and
// locality), a line a device, the lines of its contract terms' arithmetic
// where they are not zero (none for a client without terms), and a "Total"
// line with the client's takings, the operator's side (the income, with the
// fees and the raise to the minimum of terms) and the client's part; an
// empty line after each client. With
// GRANDTOTAL, the totals of all clients follow. The grid always ends with
// an empty line. TITLE names the result.
ResultTable table(const std::vector<SettlementStatement> &statements, bool grandTotal, const QString &title);

// What a statement from FIRST to LAST of SELECTION is titled: the window's
// caption, the two days in the short form of the default locale, and the
// client when there is one.
QString title(const QDate &first, const QDate &last, const SettlementSelection &selection);

} // namespace brisvana::settlement_table
