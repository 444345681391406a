#pragma once

#include "platform/result_table.h"
#include "queries/settlement/settlement.h"
#include "store/issued_statements.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace brisvana {

class Database;

// Issuing a settlement statement: the statement of one client as the
// settlement shows and prints it, with a second page the café can check it
// against, kept as it was (issued_statements) and shown or printed again
// from what was kept, never reckoned again.
namespace statement_issue {

// A device of the second page: its accumulated counter (cents) at its last
// reading before the period's first day and at its last reading on or
// before the period's last day, wherever it stood; none without such a
// reading.
struct DeviceCounters {
    QString sn;
    std::optional<qint64> start;
    std::optional<qint64> end;
};

// A day of the second page: the client's daily takings of that day (all
// its devices), and the cash counted at the café for the updates whose
// first reading there fell on that day, when a count was entered.
struct DayTakings {
    QDate day;
    qint64 takings = 0;
    std::optional<qint64> counted;
};

struct CheckPage {
    std::vector<DeviceCounters> devices; // by serial number
    std::vector<DayTakings> days;        // by day: those with takings or a count
};

// The second page of the statement of NOME in LOCALIDADE from FIRST to
// LAST, for the devices SNS. Throws DatabaseError.
CheckPage checkPage(Database &dados, const QDate &first, const QDate &last, const QString &nome,
                    const QString &localidade, const QStringList &sns);

// The second page as a grid: a line a device with its two counters, then a
// line a day with its takings and the cash counted, and their totals.
ResultTable checkTable(const CheckPage &page, const QString &title);

// The statements of SELECTION's clients from FIRST to LAST with their second
// pages, as one grid: each client's second page follows the statement.
// Runs the settlement (and so refills TbAcertoContas). Throws DatabaseError.
ResultTable checkTables(const QString &folder, const QDate &first, const QDate &last,
                        const SettlementSelection &selection);

// Issues the statement of the client NOME in LOCALIDADE from FIRST to LAST,
// as USER at WHEN: runs the settlement for that client (so TbAcertoContas
// holds what the printed statement prints), keeps its grid, its printed rows
// and its second page, and returns its number. Throws StatementRefused
// (an overlapping period, named) or DatabaseError.
qint32 issue(const QString &folder, const QDate &first, const QDate &last, const QString &nome,
             const QString &localidade, const QString &user, const QDateTime &when);

// Issued statement NUMERO as kept, with its balance and payments as they
// stand now; throws StatementRefused when there is none.
struct Issued {
    IssuedStatement statement;
    StatementBalance balance;
    std::vector<StatementPayment> payments;
};
Issued load(Database &dados, qint32 numero);

// The issued statement as the windows and the command line show it: its
// grid as issued, then its balance (carried, the client's part, each
// payment, left), then its second page as issued.
ResultTable issuedTable(const Issued &kept);

// Puts the printed rows of the issued statement back into TbAcertoContas,
// so that the settlement's template prints it again as issued. Columns the
// table no longer has are left out. Throws DatabaseError.
void restorePrinted(Database &dados, const IssuedStatement &statement);

// The statements issued to NOME in LOCALIDADE, by period: number, period,
// when issued, the client's part, paid, the balance carried and left.
ResultTable listTable(Database &dados, const QString &nome, const QString &localidade);

} // namespace statement_issue
} // namespace brisvana
