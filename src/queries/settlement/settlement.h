#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

// The printed statement's template in the working folder.
inline QString settlementTemplate()
{
    return QStringLiteral("acerto.rpt");
}

// Which clients a settlement covers: all of them, or one client, a name in
// one locality (the same name in another town is another client).
struct SettlementSelection {
    bool allClients = true;
    QString nome;
    QString localidade;
};

// A device's line of a client's statement. Amounts are in cents.
struct SettlementDevice {
    QString sn;
    QString descricao;        // from the register; empty for a device it lacks
    qint64 takings = 0;       // the takings of its days at the client
    QList<int> percentages;   // each percentage of its days, in the order first used
    qint64 income = 0;        // the operator's part, as the revenue between dates has it
    qint64 clientPart = 0;    // takings - income
    int days = 0;             // the days with takings
    QStringList readingTimes; // its readings at the client within the period, in order

    // The percentage as the statement shows it: "40", or "40 / 50" when it
    // changed within the period.
    QString percentageText() const;
    // The reading times parted by commas.
    QString readingTimesText() const;
};

// The statement of one client (name and locality) over a period. Under
// contract terms (terms_arithmetic.h) the tax comes off the takings and
// the fees and the raise to the minimum go to the operator; all three are
// zero for a client without terms.
struct SettlementStatement {
    QString nome;
    QString localidade;
    std::vector<SettlementDevice> devices; // by serial number
    qint64 takings = 0;
    qint64 income = 0;     // the client's subtotal of the revenue between dates
    qint64 clientPart = 0; // the café's part: takings less tax, income, fees and raise
    qint64 tax = 0;
    qint64 fee = 0;
    qint64 minimumAdjustment = 0;

    qint64 net() const { return takings - tax; }
    // The operator's side: the income, the fees and the raise to the minimum.
    qint64 operatorTotal() const { return income + fee + minimumAdjustment; }
};

// A client as the takings name it: a name in one locality.
struct SettlementClient {
    QString nome;
    QString localidade; // empty for days written without one
    bool operator==(const SettlementClient &) const = default;
};

// Every client with a name that is written on some day of takings, each
// once, in the order of names (NameOrder) of name, then locality: also a
// client that no device
// of the register serves any more, whose earlier takings are still to be
// settled. Throws DatabaseError.
std::vector<SettlementClient> clientsWithTakings(const QString &folder);

// The statements from FIRST to LAST (inclusive) of every client, or of the
// one client SELECTION names (a day written without a locality counts as
// one with an empty locality), in the order of names (NameOrder) of client
// name, then locality. The takings of a device stand under the client and
// locality written on each day's row, so a device that moved between two
// clients in the period is in both statements, each with its own days; a
// device without takings in the period is in none. The income of each
// device and of each client is what the revenue between dates gives for the
// same period, to the cent, for a client without contract terms; a client
// with terms (TbCondicoes) is settled as terms_arithmetic.h says. FIRST
// after LAST covers no day.
// Refills the table TbAcertoContas of Dados.mdb, which the printed statement
// reads, in one transaction; the revenue's scratch tables stay untouched.
// Throws DatabaseError.
std::vector<SettlementStatement> runSettlement(const QString &folder, const QDate &first, const QDate &last,
                                               const SettlementSelection &selection);

} // namespace brisvana
