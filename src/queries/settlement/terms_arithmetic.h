#pragma once

#include "store/contract_terms.h"

#include <QDate>
#include <QList>

#include <vector>

namespace brisvana::terms_arithmetic {

// The settlement of a client under contract terms, reckoned once here:
// for each day of takings, net = takings x (100 - tax %) / 100 and the
// operator's income = net x percentage / 100 (the terms' percentage, or the
// device's of that day), both in cents with fractions, added up as the
// revenue between dates adds its shares (each device's in the order
// recorded, rounded after each addition, halves to even; the client's over
// its devices in the revenue's order); the café's part = net - income. For
// each calendar month wholly inside the period, under the terms in force
// on its first day: the fee x the devices with takings in that month goes
// to the operator and is taken from the café's part, and when the operator's
// side of that month (its income and fees) is below the minimum it is raised
// to it, the café's part lowered by as much (it may go below zero: the café
// owes it). A day without terms in force is reckoned as the revenue reckons
// it, so a client without terms gets the revenue's figures to the cent.

// A day of takings of a device at the client, in the order recorded.
struct Day {
    QDate day;
    qint64 takings = 0;
    int percentage = 0; // the device's own on that day
};

// The terms of TERMS (one client's, ordered by the day they take effect)
// in force on DAY: those with the latest day not after it; none before the
// first.
const ContractTerms *inForce(const std::vector<ContractTerms> &terms, const QDate &day);

struct DeviceFigures {
    qint64 takings = 0;
    qint32 income = 0;
    QList<int> percentages; // each used, in the order first used
};

struct ClientFigures {
    std::vector<DeviceFigures> devices; // as the devices were given
    qint64 takings = 0;
    qint64 tax = 0; // takings - net
    qint64 net = 0;
    qint32 income = 0;
    qint64 fee = 0;
    qint64 minimumAdjustment = 0;
    // The operator's side: income, fees and the raise to the minimum.
    qint64 operatorTotal() const { return income + fee + minimumAdjustment; }
    // The café's part: net less the operator's side.
    qint64 clientPart() const { return net - operatorTotal(); }
};

// The figures of one client over FIRST to LAST: DEVICES are the days of
// each of its devices (in the revenue's order of its devices), TERMS the
// client's terms ordered by the day they take effect.
ClientFigures settle(const std::vector<std::vector<Day>> &devices, const std::vector<ContractTerms> &terms,
                     const QDate &first, const QDate &last);

} // namespace brisvana::terms_arithmetic
