#include "queries/trend/trend.h"

#include "platform/name_order.h"
#include "queries/revenue/daily_shares.h"
#include "queries/settlement/settlement.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>

#include <algorithm>

namespace brisvana::trend {

namespace {

QDate monthOf(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

// The condition on TbDiario, and its values, that picks SELECTION's days.
// Each one lets the engine seek on an index: (Cliente_Nome,
// Cliente_localidade, data) for a client, (sn, data) for a device.
std::pair<QString, QVariantList> whose(const Selection &selection)
{
    switch (selection.kind) {
    case Selection::Kind::Client:
        if (selection.localidade.isEmpty())
            return {QStringLiteral("Cliente_Nome = ? AND coalesce(Cliente_localidade, '') = ''"), {selection.nome}};
        return {QStringLiteral("Cliente_Nome = ? AND Cliente_localidade = ?"), {selection.nome, selection.localidade}};
    case Selection::Kind::Locality: return {QStringLiteral("Cliente_localidade = ?"), {selection.localidade}};
    case Selection::Kind::Device: return {QStringLiteral("sn = ?"), {selection.sn}};
    }
    return {};
}

// A month's takings and income for SELECTION.
struct Figures {
    qint64 takings = 0;
    qint64 income = 0;
};

// The months' takings and income for SELECTION, in one pass over their days.
//
// A month's figures are what the revenue between its first and last day
// gives: the days of daily_shares::between(month), a device's shares added
// in the order the days were recorded. One query reads every month's days
// at once, each day joined to the bounds of the month it belongs to (the
// same bounds a query of that month alone would use), and each device's
// shares are added apart month by month: the serial number is read with
// its month after it, so the revenue adds a device's month as it adds a
// device. Each day is read once, however many months overlap in their
// reading days.
std::vector<Figures> monthsFigures(Database &db, const QDate &start, int count, const Selection &selection)
{
    const int monthLength = 7; // "YYYY-MM"
    QStringList bounds;
    QVariantList values;
    for (int i = 0; i < count; ++i) {
        const QDate month = start.addMonths(i);
        const daily_shares::Days days = daily_shares::between(month, month.addMonths(1).addDays(-1));
        // The month as its days begin ("YYYY-MM": the engine finds a day's
        // month by it, not by trying every month), then between()'s bounds
        // of the reading days and of the days.
        bounds << QStringLiteral("(?, ?, ?, ?, ?)");
        values << month.toString(Qt::ISODate).left(monthLength) << days.values;
    }
    const daily_shares::Days span = daily_shares::between(start, start.addMonths(count).addDays(-1));
    const auto [condition, whoseValues] = whose(selection);
    const QString sql =
        QStringLiteral("SELECT Cliente_Nome, Cliente_localidade, sn || m.column1, %1, Valor "
                       "FROM TbDiario CROSS JOIN (VALUES %2) AS m "
                       "WHERE %3 AND %4 AND m.column1 = substr(data, 1, 7) "
                       "AND Data_Actualizacao BETWEEN m.column2 AND m.column3 "
                       "AND data BETWEEN m.column4 AND m.column5 ORDER BY TbDiario.rowid")
            .arg(daily_shares::shareExpression(), bounds.join(QStringLiteral(", ")), span.condition, condition);
    std::vector<qint64> takings;
    const std::vector<RevenueRow> devices = daily_shares::revenuePerDevice(
        db, sql, values + span.values + whoseValues, [&takings](size_t device, const daily_shares::DayRow &day) {
            if (device >= takings.size())
                takings.resize(device + 1, 0);
            takings[device] += day.integer(0);
        });
    std::vector<Figures> figures(static_cast<size_t>(count));
    for (size_t i = 0; i < devices.size(); ++i) {
        const QDate month = QDate::fromString(devices[i].sn.right(monthLength) + QStringLiteral("-01"), Qt::ISODate);
        const int at = monthCount(start, month) - 1;
        if (at < 0 || at >= count)
            continue;
        // Each device's revenue is whole cents: the clients' subtotals, and
        // their sum, add them up exactly.
        figures[size_t(at)].income += devices[i].total;
        figures[size_t(at)].takings += i < takings.size() ? takings[i] : 0;
    }
    return figures;
}

// The distinct texts of COLUMN of TbDiario that an index leads with, one
// seek each rather than a pass over every day. Empty texts are left out.
QStringList distinctValues(Database &db, const QString &column)
{
    QSqlQuery next = db.prepare(QStringLiteral("SELECT %1 FROM TbDiario WHERE %1 > ? ORDER BY %1 LIMIT 1").arg(column));
    QStringList found;
    QString value = QStringLiteral("");
    for (;;) {
        db.execute(next, {value});
        if (!next.next())
            break;
        value = next.value(0).toString();
        found << value;
    }
    std::sort(found.begin(), found.end(), NameOrder());
    return found;
}

} // namespace

int monthCount(const QDate &first, const QDate &last)
{
    const int months = (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
    return std::max(months, 0);
}

std::vector<Month> run(const QString &folder, const Selection &selection, const QDate &first, const QDate &last)
{
    const int count = monthCount(first, last);
    const QDate start = monthOf(first);
    Database db(DatabaseFile::Dados, folder);
    // The year before the first month, then the months themselves.
    const std::vector<Figures> figures = monthsFigures(db, start.addMonths(-12), count + 12, selection);
    std::vector<Month> months;
    months.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const Figures &now = figures[size_t(i + 12)];
        const Figures &before = figures[size_t(i)];
        months.push_back({start.addMonths(i), now.takings, now.income, before.takings, before.income});
    }
    return months;
}

QStringList localities(const QString &folder)
{
    // A town is the locality of a client; the clients come off an index.
    QStringList found;
    for (const SettlementClient &client : clientsWithTakings(folder)) {
        if (!client.localidade.isEmpty() && !found.contains(client.localidade))
            found << client.localidade;
    }
    std::sort(found.begin(), found.end(), NameOrder());
    return found;
}

QStringList devices(const QString &folder)
{
    Database db(DatabaseFile::Dados, folder);
    return distinctValues(db, QStringLiteral("sn"));
}

QString monthText(const QDate &month, const QLocale &language)
{
    return language.standaloneMonthName(month.month(), QLocale::ShortFormat) + QLatin1Char(' ')
           + QString::number(month.year());
}

QString title(const Selection &selection, const QDate &first, const QDate &last, const QLocale &language)
{
    QString whom;
    switch (selection.kind) {
    case Selection::Kind::Client:
        whom = selection.localidade.isEmpty() ? selection.nome
                                              : selection.nome + QStringLiteral(", ") + selection.localidade;
        break;
    case Selection::Kind::Locality: whom = selection.localidade; break;
    case Selection::Kind::Device: whom = selection.sn; break;
    }
    return QCoreApplication::translate("Trend", "Evolução") + QStringLiteral(": ") + whom + QStringLiteral(": ")
           + monthText(monthOf(first), language) + QStringLiteral(" - ") + monthText(monthOf(last), language);
}

} // namespace brisvana::trend
