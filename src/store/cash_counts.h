#pragma once

#include "base/failure.h"
#include "store/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brisvana {

class Database;

// The cash the collectors bring back from the cafés, kept in tables of our
// own in Dados.mdb: the collectors, the collector of each update, the cash
// counted at each café (a client's name in one locality) of an update and
// the coins counted, with who entered them and when; a count entered again
// replaces the one before, which is kept in a history.

// The coins of one value each counted: of one machine (SN), or of the café
// as a whole when SN is empty (a coin-counting machine or a spreadsheet
// counts the café's bag at once).
struct CoinCount {
    QString sn;
    qint64 coins50 = 0;
    qint64 coins100 = 0;
    qint64 coins200 = 0;

    Money value() const { return Money(coins50 * 50 + coins100 * 100 + coins200 * 200); }
    bool operator==(const CoinCount &) const = default;
};

// What the collector brought back from one café of one update.
struct CashCount {
    qint32 numero = 0;
    QString nome;
    QString localidade;
    Money counted;
    std::vector<CoinCount> coins;
};

// A count as it is stored, with who entered it and when (yyyy-MM-dd HH:mm:ss).
struct StoredCount {
    CashCount count;
    QString user;
    QString entered;
};

// A count that another one replaced: its cash, its coins summed over the
// café (none when it had no coins counted), who entered it and when, who
// replaced it and when.
struct ReplacedCount {
    Money counted;
    std::optional<CoinCount> coins;
    QString user;
    QString entered;
    QString replacedBy;
    QString replaced;
};

// A café of an update: the takings its devices' readings of that update
// recorded (what the collector should bring back), its devices and, of
// those, its machines with the coins each counted.
struct CafeOfUpdate {
    QString nome;
    QString localidade;
    Money expected;
    QStringList devices;
    std::vector<CoinCount> machineCoins;
};

struct Collector {
    QString nome;
    bool active = true;
    bool operator==(const Collector &) const = default;
};

// The limits past which a difference between counted and expected cash is
// an alert: in cents, and in hundredths of a percent of the expected
// takings. A limit not set is not checked; a difference exactly on a limit
// is within it.
struct OverShortLimits {
    std::optional<qint64> cents;
    std::optional<qint64> hundredthsOfPercent;
    bool operator==(const OverShortLimits &) const = default;
};

// A count that cannot be stored (a café the update did not visit, a
// negative amount...), or a file of counts with a bad row: told by its text.
using CountError = TextFailure<FailureKind::CountRefused>;

namespace cash_counts {

// Who enters a count on this machine: the system's user name.
QString currentUser();

// Stores COUNTS on DADOS in one transaction, each replacing the count of
// its café of its update, whose values go into the history, as entered by
// USER at WHEN. Nothing is stored when any of them cannot be: throws
// CountError or DatabaseError. A CountError names the count that cannot be
// stored by its entry of NAMES ("line 3" of a file), or by its place in
// COUNTS when there are several and no names.
void record(Database &dados, const std::vector<CashCount> &counts, const QString &user, const QDateTime &when,
            const QStringList &names = {});

// The count of café NOME, LOCALIDADE of update NUMERO, if one was entered.
std::optional<StoredCount> count(Database &dados, qint32 numero, const QString &nome, const QString &localidade);
// The counts of the cafés of update NUMERO.
std::vector<StoredCount> countsOfUpdate(Database &dados, qint32 numero);
// The counts that were replaced at that café, oldest first.
std::vector<ReplacedCount> history(Database &dados, qint32 numero, const QString &nome, const QString &localidade);

// The cafés whose devices update NUMERO read, with their takings, in the
// order of names. Throws DatabaseError.
std::vector<CafeOfUpdate> cafesOfUpdate(Database &dados, qint32 numero);

// The collectors, in the order of names; only the active ones with ACTIVEONLY.
std::vector<Collector> collectors(Database &dados, bool activeOnly = false);
// Adds a collector, or changes whether one is active. Throws CountError
// for an empty name.
void storeCollector(Database &dados, const Collector &collector);
// Registers collector NOME (blanks around it dropped), active. Throws
// CountError for an empty name or one already registered, in whatever
// letter case.
void addCollector(Database &dados, const QString &nome);
// Renames collector NOME to NEWNAME (blanks around it dropped), also as the
// collector of the updates he collected, in one transaction. Throws
// CountError for an empty name, one another collector has (in whatever
// letter case), or a NOME that is not registered.
void renameCollector(Database &dados, const QString &nome, const QString &newName);
// The collector of update NUMERO; none when none was chosen.
std::optional<QString> updateCollector(Database &dados, qint32 numero);
// Records that NOME collected update NUMERO; an empty NOME forgets who did.
// Throws CountError for a name that is not a registered collector.
void setUpdateCollector(Database &dados, qint32 numero, const QString &nome);

OverShortLimits limits(Database &dados);
void storeLimits(Database &dados, const OverShortLimits &limits);

} // namespace cash_counts
} // namespace brisvana
