#pragma once

#include "store/cash_counts.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brisvana {

class Database;

// Where a difference between the cash counted at a café and its devices'
// takings arose.
enum class OverShortCause {
    None,        // no difference, and nothing to tell
    AfterDevice, // the devices' counters agree with each other: the money went
                 // missing (or came in) after the device
    Device,      // a check of a reading of one of the café's devices raised an
                 // alert in that update: the device or its record
    Counting,    // the coins counted are worth the machine's coins within one
                 // coin, but their numbers per value differ: the counting
};

// One café of one update with its count.
struct OverShortRow {
    qint32 numero = 0;
    QString collector; // empty when the update has none
    QString nome;
    QString localidade;
    QString dataHora; // the reading time of the café's first device in the update
    Money expected;
    Money counted;
    OverShortCause cause = OverShortCause::None;
    bool beyondLimits = false;

    qint64 difference() const { return counted.cents() - expected.cents(); }
};

// Which counts the query covers: those of the updates whose readings fall
// from FIRST to LAST, of one collector or all, of one café or all.
struct OverShortSelection {
    QDate first;
    QDate last;
    std::optional<QString> collector;
    std::optional<QString> nome;
    std::optional<QString> localidade;
};

namespace over_short {

// The cause of the difference between COUNT and the takings of CAFE (of
// the same update), when DEVICEALERT tells that a reading of one of its
// devices raised an alert in that update.
OverShortCause cause(const CafeOfUpdate &cafe, const CashCount &count, bool deviceAlert);

// Whether DIFFERENCE cents against EXPECTED lies beyond LIMITS: more cents
// than the limit in euros, or more than its percentage of EXPECTED (any
// difference when nothing was expected). Exactly on a limit is within it.
bool beyondLimits(Money expected, qint64 difference, const OverShortLimits &limits);

// DIFFERENCE as a percentage of EXPECTED, to two decimals; none when
// nothing was expected.
std::optional<double> percentOf(qint64 difference, Money expected);

// PERCENT, as percentOf() gives it, written with DECIMALMARK as money is:
// -1.25 -> "-1,25" with a comma.
QString percentText(double percent, QChar decimalMark);

// The counted cafés of SELECTION on DADOS, by update and then in the order
// the cafés were read. Throws DatabaseError.
std::vector<OverShortRow> rows(Database &dados, const OverShortSelection &selection);

// Every café of update NUMERO, counted or not (a café not counted has no
// cause and its count is empty), as the count window lists them.
struct CafeCount {
    CafeOfUpdate cafe;
    std::optional<StoredCount> count;
    OverShortRow row;
};
std::vector<CafeCount> cafesOfUpdate(Database &dados, qint32 numero);

// What CAUSE reads as, in the run's language.
QString causeText(OverShortCause cause);

} // namespace over_short
} // namespace brisvana
