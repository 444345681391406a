/*
 * Builds the visit plan for one day. placedDevices reads the register's active devices once per
 * serial number and applies the client and locality filters. runVisitPlan forecasts each device
 * from its own Dados history, gives it its reasons, and groups the kept ones by locality with
 * running sums. It then sorts rows and localities and rewrites TbPlaneamento for the printed route
 * sheet in one transaction. minimumOfText turns a written euro amount into cents.
 */
#include "queries/plan/visit_plan.h"

#include "platform/name_order.h"
#include "store/database.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace brisvana {

namespace {

// Gives the translated label of one reason in the VisitPlan context. The empty string after the
// switch is reached only for a value outside the four enumerators.
QString reasonName(PlanReason reason)
{
    switch (reason) {
    case PlanReason::Amount: return QCoreApplication::translate("VisitPlan", "valor");
    case PlanReason::Deadline: return QCoreApplication::translate("VisitPlan", "limite de 40 dias");
    case PlanReason::Counter: return QCoreApplication::translate("VisitPlan", "contador de dias");
    case PlanReason::NoHistory: return QCoreApplication::translate("VisitPlan", "sem histórico");
    }
    return {};
}

// An active device of the register, each serial number once (its first row).
struct Placed {
    QString sn;
    QString nome;
    QString localidade;
    // The operator's share as a whole percent; a value that does not convert to a number reads as
    // 0.
    int percentagem = 0;
};

// Walks Tbdef in rowid order, so the first active row of a serial number wins and rows with an
// empty sn are skipped. A serial is marked seen before the filters run, so a later duplicate row
// cannot get in even when it matches a filter the first row failed.
std::vector<Placed> placedDevices(const QString &folder, const PlanChoice &choice)
{
    Database definicoes(DatabaseFile::Definicoes, folder);
    QSqlQuery q = definicoes.run(QStringLiteral("SELECT sn, Cliente_Nome, Cliente_localidade, percentagem FROM Tbdef "
                                                "WHERE Activo = 1 ORDER BY rowid"));
    std::vector<Placed> devices;
    QSet<QString> seen;
    while (q.next()) {
        Placed d{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
        if (d.sn.isEmpty() || seen.contains(d.sn))
            continue;
        seen.insert(d.sn);
        // An absent optional filters nothing; when both are given, a device must match both.
        if (choice.client && d.nome != *choice.client)
            continue;
        if (choice.locality && d.localidade != *choice.locality)
            continue;
        devices.push_back(d);
    }
    return devices;
}

} // namespace

QString PlanRow::reasonText() const
{
    QStringList texts;
    for (PlanReason reason : reasons)
        texts << reasonName(reason);
    return texts.join(QStringLiteral(", "));
}

// Accepts one to nine whole digits and an optional one or two decimals after a comma or a dot,
// with spaces around; a sign or a thousands separator fails. A single decimal digit is tens of
// cents: "12,5" pads "5" to "50" and gives 1250, and "12" pads the empty capture to "00" and gives
// 1200.
std::optional<qint64> minimumOfText(const QString &text)
{
    static const QRegularExpression written(QStringLiteral("^\\s*([0-9]{1,9})(?:[.,]([0-9]{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = written.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString cents = m.captured(2).leftJustified(2, QLatin1Char('0'));
    return m.captured(1).toLongLong() * 100 + cents.toLongLong();
}

std::vector<PlanLocality> runVisitPlan(const QString &folder, const PlanChoice &choice)
{
    const std::vector<Placed> devices = placedDevices(folder, choice);
    Database dados(DatabaseFile::Dados, folder);

    std::vector<PlanLocality> localities;
    for (const Placed &d : devices) {
        const plan_forecast::DeviceHistory history = plan_forecast::storedHistory(dados, d.sn);
        PlanRow row;
        row.sn = d.sn;
        row.nome = d.nome;
        row.localidade = d.localidade;
        row.lastReading = history.lastReadingTime;
        row.percentagem = d.percentagem;
        row.forecast = plan_forecast::forecast(history, choice.day);
        // The share of the revenue between dates (daily_shares), rounded once.
        row.income = qint64(roundHalfEven(double(row.forecast.expected) * d.percentagem / 100.0));
        // Amount needs some expected takings, so a minimum of 0 does not pull in devices expected
        // to bring nothing. Reasons are appended in enum order, which is the order reasonText
        // lists them.
        if (row.forecast.expected > 0 && row.income >= choice.minimumIncome)
            row.reasons.push_back(PlanReason::Amount);
        if (row.forecast.ringDeadlineReached())
            row.reasons.push_back(PlanReason::Deadline);
        if (row.forecast.counterDeadlineReached())
            row.reasons.push_back(PlanReason::Counter);
        if (row.forecast.noHistory)
            row.reasons.push_back(PlanReason::NoHistory);
        // A device with no reason is dropped before it can create its locality, so every locality
        // holds at least one row.
        if (row.reasons.empty())
            continue;
        // Localities are matched by the exact text of the register's locality and kept in
        // first-seen order until the sort below.
        auto place = std::find_if(localities.begin(), localities.end(),
                                  [&d](const PlanLocality &l) { return l.localidade == d.localidade; });
        if (place == localities.end()) {
            localities.push_back({d.localidade, {}, 0, 0});
            place = localities.end() - 1;
        }
        place->expected += row.forecast.expected;
        place->income += row.income;
        place->rows.push_back(std::move(row));
    }

    const NameOrder order;
    for (PlanLocality &l : localities) {
        // Highest income first, then highest expected takings; the stable sort keeps register
        // order for full ties.
        std::stable_sort(l.rows.begin(), l.rows.end(), [](const PlanRow &a, const PlanRow &b) {
            if (a.income != b.income)
                return a.income > b.income;
            return a.forecast.expected > b.forecast.expected;
        });
    }
    // Localities are sorted by income alone; their expected sums play no part, and NameOrder
    // decides only between equal incomes.
    std::stable_sort(localities.begin(), localities.end(), [&order](const PlanLocality &a, const PlanLocality &b) {
        if (a.income != b.income)
            return a.income > b.income;
        return order(a.localidade, b.localidade);
    });

    // The table of the printed route sheet, in the plan's order.
    QList<QVariantList> rows;
    // Every row repeats the plan's ISO day and minimum. dias_limite is left empty when the
    // forecast has no valid last reading.
    for (const PlanLocality &l : localities) {
        for (const PlanRow &r : l.rows) {
            rows.append(
                {choice.day.toString(Qt::ISODate), choice.minimumIncome, r.localidade, r.sn, r.nome, r.lastReading,
                 r.forecast.expected, r.income,
                 r.forecast.lastReading.isValid() ? QString::number(r.forecast.daysToRingDeadline()) : QString(),
                 r.reasonText()});
        }
    }
    // The delete and the insert share one transaction, so the table is replaced as one change; if
    // a call throws DatabaseError, the commit is not reached.
    dados.beginTransaction();
    dados.run(QStringLiteral("DELETE FROM TbPlaneamento"));
    dados.insertRows(QStringLiteral("TbPlaneamento"),
                     QStringLiteral("dia minimo Localidade sn Nome Ultima_leitura esperado receita dias_limite Motivo")
                         .split(QLatin1Char(' ')),
                     rows);
    dados.commit();
    return localities;
}

} // namespace brisvana
