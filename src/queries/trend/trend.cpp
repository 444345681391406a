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

Figures monthFigures(Database &db, const QDate &month, const Selection &selection)
{
    // The days the revenue between dates covers from the month's first day
    // to its last, and their shares added as it adds them, a device at a
    // client and locality at a time.
    const daily_shares::Days days = daily_shares::between(month, month.addMonths(1).addDays(-1));
    const auto [condition, values] = whose(selection);
    Figures f;
    const std::vector<RevenueRow> devices = daily_shares::revenuePerDevice(
        db,
        QStringLiteral("SELECT Cliente_Nome, Cliente_localidade, sn, %1, Valor FROM TbDiario "
                       "WHERE %2 AND %3 ORDER BY rowid")
            .arg(daily_shares::shareExpression(), days.condition, condition),
        days.values + values, [&f](size_t, const daily_shares::DayRow &day) { f.takings += day.integer(0); });
    // Each device's revenue is whole cents: the clients' subtotals, and
    // their sum, add them up exactly.
    for (const RevenueRow &device : devices)
        f.income += device.total;
    return f;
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
    std::vector<Figures> figures;
    figures.reserve(size_t(count + 12));
    for (int i = 0; i < count + 12; ++i)
        figures.push_back(monthFigures(db, start.addMonths(i - 12), selection));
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
