#pragma once

#include "queries/plan/forecast.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brisvana {

// The printed route sheet's template in the working folder.
inline QString visitPlanTemplate()
{
    return QStringLiteral("planeamento.rpt");
}

// What a plan is asked for: the day of the visits, the least expected
// income of the operator that makes a visit worth it, and optionally one
// client (a name, in one locality when given) or one locality, as the
// register places the devices.
struct PlanChoice {
    QDate day;
    qint64 minimumIncome = 0; // cents
    std::optional<QString> client;
    std::optional<QString> locality;
};

// Why a device is in the plan.
enum class PlanReason {
    Amount,    // its expected income reaches the minimum
    Deadline,  // its ring of daily takings overwrites uncollected days by the day
    Counter,   // its one-byte day counter is full by the day
    NoHistory, // nothing to forecast from
};

// A device of the plan. Amounts are in cents.
struct PlanRow {
    QString sn;
    QString nome;
    QString localidade;
    QString lastReading; // its last reading's time as stored; empty when never read
    int percentagem = 0;
    plan_forecast::Forecast forecast;
    qint64 income = 0; // the operator's part of the expected takings
    std::vector<PlanReason> reasons;

    // The reasons in the run's language, parted by commas.
    QString reasonText() const;
};

// The locality's devices of a plan and their sums.
struct PlanLocality {
    QString localidade;
    std::vector<PlanRow> rows; // by expected income, the highest first
    qint64 expected = 0;
    qint64 income = 0;
};

// The plan of CHOICE for the active devices of the register of the working
// folder FOLDER, each forecast from its own history (forecast.h) with the
// client, locality and percentage the register gives it. A device is in it
// for every reason that holds (PlanReason); the others are left out. Its
// income is its expected takings x its percentage / 100, to the cent,
// halves to even. The localities come by their expected income, the
// highest first (then by name), so that a route can be cut by town.
// Refills the table TbPlaneamento of Dados.mdb, which the printed route
// sheet reads, in one transaction. Throws DatabaseError.
std::vector<PlanLocality> runVisitPlan(const QString &folder, const PlanChoice &choice);

// The minimum income written in euros, "12", "12,5" or "12.50"; nothing for
// another text.
std::optional<qint64> minimumOfText(const QString &text);

} // namespace brisvana
