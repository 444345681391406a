/*
 * Reckons one client's settlement figures from each device's daily takings and the client's
 * contract terms. settle walks each device's days in the order given, picks each day's terms with
 * inForce, and adds that day's share and net through addRounded. It also files each share and
 * takings under its calendar month and device. A second pass over the months wholly inside the
 * period adds the fees and any raise to the minimum. The helpers return cents with fractions and
 * leave the rounding to addRounded.
 */
#include "queries/settlement/terms_arithmetic.h"

#include "store/money.h"

#include <map>

namespace brisvana::terms_arithmetic {

namespace {

// A day's share of the operator in cents with fractions. Without tax it is
// the revenue's own Valor x percentagem / 100; with it, an exact integer
// over a power of ten, so the one division rounds it once.
double shareOf(qint64 takings, int percentage, qint64 taxHundredths)
{
    // Without tax the share is takings x percentage / 100: 1234 cents at 30 gives 370.2.
    if (taxHundredths == 0)
        return double(takings * percentage) / 100.0;
    // The tax is in hundredths of a percent, so the integer product is divided only once: 1000
    // cents, tax 2300, percentage 50 gives 385000000 / 1000000 = 385.0.
    return double(takings * (10000 - taxHundredths) * percentage) / 1000000.0;
}

double netOf(qint64 takings, qint64 taxHundredths)
{
    // With a tax of 2300, 1000 cents of takings gives a net of 770.0.
    return double(takings * (10000 - taxHundredths)) / 10000.0;
}

int monthKey(const QDate &day)
{
    // Consecutive months get consecutive keys, and key / 12 and key % 12 + 1 give back the year
    // and month: March 2024 is 2024 x 12 + 2 = 24290.
    return day.year() * 12 + day.month() - 1;
}

} // namespace

const ContractTerms *inForce(const std::vector<ContractTerms> &terms, const QDate &day)
{
    // The early break relies on TERMS being ordered by from. Null is returned when TERMS is empty
    // or DAY comes before its first entry.
    const ContractTerms *found = nullptr;
    for (const ContractTerms &t : terms) {
        if (t.from > day)
            break;
        found = &t;
    }
    return found;
}

ClientFigures settle(const std::vector<std::vector<Day>> &devices, const std::vector<ContractTerms> &terms,
                     const QDate &first, const QDate &last)
{
    ClientFigures figures;
    qint32 net = 0;
    // Per month: each device's income and takings of that month, the
    // income added as the whole period's is.
    struct MonthOfDevice {
        qint32 income = 0;
        qint64 takings = 0;
    };
    // Keyed by monthKey. Each month's vector is sized to the device count when first touched, so
    // slot d is always device d.
    std::map<int, std::vector<MonthOfDevice>> months;
    for (size_t d = 0; d < devices.size(); ++d) {
        DeviceFigures device;
        for (const Day &day : devices[d]) {
            const ContractTerms *t = inForce(terms, day.day);
            const qint64 tax = t ? t->taxHundredths : 0;
            // Without terms in force, tax is 0 and the device's own percentage is used. This keeps
            // a client without terms on the revenue's figures.
            const int percentage = t && t->percentage ? *t->percentage : day.percentage;
            const double share = shareOf(day.takings, percentage, tax);
            device.takings += day.takings;
            device.income = addRounded(device.income, share);
            if (!device.percentages.contains(percentage))
                device.percentages << percentage;
            net = addRounded(net, netOf(day.takings, tax));
            std::vector<MonthOfDevice> &month = months[monthKey(day.day)];
            month.resize(devices.size());
            month[d].income = addRounded(month[d].income, share);
            month[d].takings += day.takings;
        }
        figures.takings += device.takings;
        figures.income = addRounded(figures.income, device.income);
        figures.devices.push_back(device);
    }
    figures.net = net;
    // Tax is derived rather than added up, so takings, net and tax always agree to the cent.
    figures.tax = figures.takings - figures.net;

    // The months wholly inside the period.
    for (int key = monthKey(first); first.isValid() && last.isValid() && key <= monthKey(last); ++key) {
        const QDate month(key / 12, key % 12 + 1, 1);
        const QDate monthEnd(month.year(), month.month(), month.daysInMonth());
        // Only whole months count: for 15 January to 31 March, January is skipped and February and
        // March are reckoned.
        if (month < first || monthEnd > last)
            continue;
        const ContractTerms *t = inForce(terms, month);
        if (!t)
            continue;
        qint32 income = 0;
        int withTakings = 0;
        if (const auto found = months.find(key); found != months.end()) {
            for (const MonthOfDevice &device : found->second) {
                income = addRounded(income, device.income);
                // A device counts toward the fee only if its takings that month are above zero.
                withTakings += device.takings > 0 ? 1 : 0;
            }
        }
        const qint64 fee = t->fee.cents() * withTakings;
        figures.fee += fee;
        if (income + fee < t->minimum.cents())
            figures.minimumAdjustment += t->minimum.cents() - (income + fee);
    }
    return figures;
}

} // namespace brisvana::terms_arithmetic
