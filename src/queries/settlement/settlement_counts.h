#pragma once

#include "platform/result_table.h"
#include "queries/settlement/settlement.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace brisvana {

class Database;

// The cash counted at the clients of a settlement: beside a client's
// takings, the cash the collectors brought back from it in the updates
// whose readings of it fall in the period. A client without counts has no
// such line, and a statement without any is as it always was.
namespace settlement_counts {

// The cash counted, in cents, by client ("name\nlocality"), of the counts
// of SELECTION's clients from FIRST to LAST, as the over and short query
// covers them; only clients with a count. Throws DatabaseError.
QHash<QString, qint64> countedCash(Database &dados, const QDate &first, const QDate &last,
                                   const SettlementSelection &selection);

// The cash counted of the clients of STATEMENTS from FIRST to LAST: adds
// to TbAcertoContas of Dados.mdb, after runSettlement() refilled it, a row
// for each counted client that tells it under the readings, and gives
// TABLE, the statements' grid, a line under each counted client's totals
// with it beside the takings. Throws DatabaseError.
void addCountedCash(const QString &folder, const QDate &first, const QDate &last, const SettlementSelection &selection,
                    const std::vector<SettlementStatement> &statements, ResultTable &table);

} // namespace settlement_counts
} // namespace brisvana
