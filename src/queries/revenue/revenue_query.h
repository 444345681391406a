#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace brisvana {

// The printed revenue's template in the working folder: one for all
// clients, another for a client or a town.
inline QString revenueTemplate(bool allClients)
{
    return allClients ? QStringLiteral("consultadatas.rpt") : QStringLiteral("Consultadatas1.rpt");
}

// Which daily takings the revenue between two dates covers.
struct RevenueSelection {
    // Nothing: neither a client nor a town was chosen, and no day is.
    enum class Kind { AllClients, ClientName, Locality, Nothing };
    Kind kind = Kind::AllClients;
    QString text; // the client name or the locality
};

// The revenue of one device at one client and locality in the range.
struct RevenueRow {
    QString nome;
    QString localidade;
    QString sn;
    qint32 total = 0; // cents
};

// The operator's revenue from FIRST to LAST (inclusive), per device and per
// client and locality of the daily takings: a device that served two clients
// in the range stands under each with its own takings. The share of each
// day is Valor x percentagem / 100; a device's revenue adds the shares in
// the order they were recorded, rounded to whole cents (halves to even)
// after each addition. The rows come ordered by client name, locality and
// serial number in the program's order of names (NameOrder), so one client's
// devices stay together.
// Refills the scratch tables TbAuxiliar1 (one row per selected day) and
// TbAuxiliar2 (the result, which the printed reports read) of Dados.mdb.
// Their previous rows are set aside, whatever their number, rather than
// deleted: let them go with letGoOfPreviousRevenue once the result is
// shown. Throws DatabaseError.
std::vector<RevenueRow> runRevenueQuery(const QString &folder, const QDate &first, const QDate &last,
                                        const RevenueSelection &selection);

// Frees the rows that the last runRevenueQuery set aside (nothing when there
// are none). Throws DatabaseError.
void letGoOfPreviousRevenue(const QString &folder);

} // namespace brisvana
