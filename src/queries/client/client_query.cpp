/*
 * Reads the register to offer clients, localities and devices, and runs the daily takings query.
 * dailyTakings fetches every device's day sums in one SQL pass. run lays out a row for each day,
 * and each listed device, of the range and looks its takings up. addTotals then derives income,
 * totals and the best and worst days, and writeScratchTable rewrites TbAuxiliar from the finished
 * rows. kNone, "-", stands for a missing value both in the scratch table and in gridTexts.
 */
#include "queries/client/client_query.h"

#include "store/database.h"
#include "store/money.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>

#include <limits>

namespace brisvana::client_query {

namespace {

const QString kNone = QStringLiteral("-");
constexpr int kSerialWidth = 7;

// A list entry holds exactly 7 characters: longer serial numbers are cut,
// shorter ones filled with blanks.
QString listEntry(const QString &sn)
{
    // The third argument truncates: "ABCDEFGHI" becomes "ABCDEFG", and "AB" gets five trailing
    // blanks.
    return sn.leftJustified(kSerialWidth, QLatin1Char(' '), true);
}

struct DayTakings {
    qint64 sum = 0;
    int percentagem = 0; // of the day's last reading
};

using DayKey = QPair<QString, qint64>; // serial number, Julian day

QString isoDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The takings of each device and day in the range: the sum of the day's
// readings and the share of the last one in table order.
QHash<DayKey, DayTakings> dailyTakings(Database &dados, const Request &request, bool oneDevice)
{
    // The inner query sums Valor per device and day and keeps the highest rowid as the day's last
    // reading; the join then fetches that row's percentagem.
    const QString sql =
        QStringLiteral("SELECT g.sn, g.data, g.total, d.percentagem FROM (SELECT sn, data, sum(Valor) AS total, "
                       "max(rowid) AS ultima FROM TbDiario WHERE %1Cliente_Nome = ? AND Cliente_localidade = ? "
                       "AND data BETWEEN ? AND ? GROUP BY sn, data) g JOIN TbDiario d ON d.rowid = g.ultima")
            .arg(oneDevice ? QStringLiteral("sn = ? AND ") : QString());
    QVariantList values;
    // The sn value goes first because the %1 insert puts its placeholder before the others.
    if (oneDevice)
        values << request.sn;
    values << request.client << request.locality << isoDay(request.first) << isoDay(request.last);
    QSqlQuery q = dados.run(sql, values);
    QHash<DayKey, DayTakings> takings;
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        // Keyed by serial number and Julian day, so run can look each day up from a QDate.
        takings.insert(DayKey(q.value(0).toString(), day.toJulianDay()),
                       DayTakings{q.value(2).toLongLong(), q.value(3).toInt()});
    }
    return takings;
}

// The devices with a reading of a chosen type for the client at the locality
// inside the range, in the order of their first such reading.
QStringList listedDevices(Database &dados, const Request &request)
{
    // The two "? = 1" terms switch each type on or off: with only poolTimers set, rows of tipo B
    // never pass.
    QSqlQuery q = dados.run(QStringLiteral("SELECT sn FROM TbDiario "
                                           "WHERE Cliente_Nome = ? AND Cliente_localidade = ? AND data BETWEEN ? AND ? "
                                           "AND ((tipo = 'A' AND ? = 1) OR (tipo = 'B' AND ? = 1)) "
                                           "GROUP BY sn ORDER BY min(rowid)"),
                            {request.client, request.locality, isoDay(request.first), isoDay(request.last),
                             request.poolTimers ? 1 : 0, request.machines ? 1 : 0});
    QStringList devices;
    QSet<QString> seen;
    while (q.next()) {
        const QString sn = q.value(0).toString();
        // Entries are compared as listEntry writes them, so serials that agree in their first
        // seven characters are listed once, as the one read first.
        if (!seen.contains(listEntry(sn))) {
            seen.insert(listEntry(sn));
            devices << sn;
        }
    }
    return devices;
}

void writeScratchTable(Database &dados, const Result &result, const Request &request)
{
    // The table is emptied and refilled in one transaction, committed only after every row is
    // inserted.
    dados.beginTransaction();
    dados.run(QStringLiteral("DELETE FROM TbAuxiliar"));
    QList<QVariantList> rows;
    for (const Row &row : result.rows) {
        const QString percent = row.hasTakings ? QString::number(row.percentagem) : kNone;
        const QString apuro = row.hasTakings ? QString::number(row.apuro) : kNone;
        // The all-devices mode names the client and leaves the locality unwritten.
        const QVariant nome = request.allDevices ? QVariant(request.client) : QVariant(kNone);
        const QVariant localidade = request.allDevices ? QVariant() : QVariant(kNone);
        rows.append({isoDay(row.day), row.sn, percent, apuro, nome, localidade});
    }
    dados.insertRows(QStringLiteral("TbAuxiliar"),
                     {QStringLiteral("data"), QStringLiteral("sn"), QStringLiteral("percentagem"),
                      QStringLiteral("apuro"), QStringLiteral("Nome"), QStringLiteral("Localidade")},
                     rows);
    dados.commit();
}

void addTotals(Result &result)
{
    qint64 maximum = 0;
    qint64 minimum = std::numeric_limits<qint64>::max(); // above any amount: the lowest day is always marked
    for (Row &row : result.rows) {
        if (!row.hasTakings)
            continue;
        // Income is derived from the takings and the share by incomeThousandths; only rows with
        // takings count toward the totals.
        ++result.rowsWithTakings;
        row.income = incomeThousandths(row.apuro, row.percentagem);
        // Summed in single precision, one shown value after the other.
        result.totalIncome = float(double(result.totalIncome) + double(row.income) / 1000.0);
        // The bounds are found first and marked in a second pass, so every row that ties the
        // highest or the lowest is marked, not just one.
        if (row.apuro >= maximum)
            maximum = row.apuro;
        if (row.apuro <= minimum)
            minimum = row.apuro;
    }
    // With no takings, maximum, minimum and averageIncome keep their zero defaults, and no row is
    // marked.
    if (result.rowsWithTakings == 0)
        return;
    result.maximum = maximum;
    result.minimum = minimum;
    // For example, a total of 30.0 over 4 rows averages 7.5.
    const float average = result.totalIncome / float(result.rowsWithTakings);
    result.averageIncome = roundedToThousandths(double(average));
    for (Row &row : result.rows) {
        row.highest = row.hasTakings && row.apuro == maximum;
        row.lowest = row.hasTakings && row.apuro == minimum;
    }
}

} // namespace

QStringList clientNames(Database &definicoes)
{
    // Empty names and repeats are skipped; each name keeps the position where it first appears.
    QSqlQuery q = definicoes.run(QStringLiteral("SELECT Cliente_Nome FROM Tbdef ORDER BY rowid"));
    QStringList names;
    QSet<QString> seen;
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

QStringList localities(Database &definicoes, const QString &client)
{
    QSqlQuery q = definicoes.run(
        QStringLiteral("SELECT Cliente_localidade FROM Tbdef WHERE Cliente_Nome = ? ORDER BY rowid"), {client});
    QStringList list;
    QSet<QString> seen;
    // Unlike clientNames, an empty locality is kept as an entry.
    while (q.next()) {
        const QString locality = q.value(0).toString();
        if (seen.contains(locality))
            continue;
        seen.insert(locality);
        list << locality;
    }
    return list;
}

Place place(Database &definicoes, const QString &client, const QString &locality)
{
    QSqlQuery q =
        definicoes.run(QStringLiteral("SELECT sn, Cliente_morada, Cliente_telefone, Cliente_telemovel, nc FROM Tbdef "
                                      "WHERE Cliente_Nome = ? AND Cliente_localidade = ? ORDER BY rowid"),
                       {client, locality});
    Place result;
    while (q.next()) {
        const QString sn = q.value(0).toString();
        // Empty serials are skipped, but details are rewritten on every row, so the last row read
        // supplies them.
        if (!sn.isEmpty())
            result.serials << sn;
        result.details =
            QStringList{q.value(1).toString(), QStringLiteral("Tel: ") + q.value(2).toString(),
                        QStringLiteral("Tlm: ") + q.value(3).toString(), QStringLiteral("NIF:") + q.value(4).toString()}
                .join(QStringLiteral("\r\n"));
    }
    return result;
}

QString blankSerial()
{
    return listEntry(QString());
}

bool periodCovered(const QDate &first, const QDate &last)
{
    // For a FIRST on day D, LAST must come before D plus ten years; an invalid date on either side
    // fails.
    return first.isValid() && last.isValid() && first <= last && last < first.addYears(kMaxYears);
}

Result run(const QString &workingFolder, const Request &request)
{
    Result result;
    if (!periodCovered(request.first, request.last))
        return result; // no range the query covers: nothing is touched

    Database dados(DatabaseFile::Dados, workingFolder);
    // Single-device mode filters the takings by REQUEST.sn in SQL; all-devices mode fetches every
    // device's takings and uses only those of the listed devices.
    const QHash<DayKey, DayTakings> takings = dailyTakings(dados, request, !request.allDevices);
    QStringList devices = request.allDevices ? listedDevices(dados, request) : QStringList{request.sn};
    const bool blank = devices.isEmpty();
    // The blank entry gives one row per day, none of them with takings, because the lookup is
    // skipped.
    if (blank)
        devices << blankSerial();
    // The day count times the device count: 31 days with 3 devices reserve 93 rows.
    result.rows.reserve(size_t((request.first.daysTo(request.last) + 1) * devices.size()));
    // Days are the outer loop and devices the inner one, so in all-devices mode a day's rows for
    // each device sit together.
    for (QDate day = request.first; day <= request.last; day = day.addDays(1)) {
        for (const QString &sn : std::as_const(devices)) {
            Row row;
            row.day = day;
            const auto found = blank ? takings.constEnd() : takings.constFind(DayKey(sn, day.toJulianDay()));
            row.hasTakings = found != takings.constEnd();
            if (row.hasTakings) {
                row.apuro = found->sum;
                row.percentagem = found->percentagem;
            }
            // All-devices rows carry the padded list entry; a single-device row shows the serial
            // only when it has takings.
            row.sn = request.allDevices ? listEntry(sn) : (row.hasTakings ? sn : kNone);
            result.rows.push_back(row);
        }
    }
    addTotals(result);
    // The scratch table is written only after the rows and their marks are complete, from the same
    // rows in the same order.
    writeScratchTable(dados, result, request);
    return result;
}

QStringList gridTexts(const Row &row, bool allDevices)
{
    // The day is written in the system locale's short format; values, when present, are written as
    // thousandthsText, a plain number and formata_valor produce them.
    const QString day = QLocale::system().toString(row.day, QLocale::ShortFormat);
    const QString income = row.hasTakings ? thousandthsText(row.income) : kNone;
    const QString percent = row.hasTakings ? QString::number(row.percentagem) : kNone;
    const QString apuro = row.hasTakings ? formata_valor(row.apuro) : kNone;
    if (allDevices)
        return {day, row.sn, income, percent, apuro};
    return {day, income, percent, apuro};
}

} // namespace brisvana::client_query
