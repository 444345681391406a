/*
 * Keeps alerts about readings of TbActualizacoes in TbAlertas, one row per alert, bound in the
 * column order of alertColumns. A reading is judged by checkReading against the reading of the
 * same sn before it. previousReading gives the newest stored reading of a machine, and store adds
 * one reading's alerts in a single statement. checkStoredReadings walks every stored reading by sn
 * and rowid, adds its daily sum from TbDiario where that can be told, and inserts what the checks
 * find, counting the rows that were new.
 */
#include "store/reading_alerts.h"

#include "store/database.h"
#include "store/engines/store_engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace brisvana::reading_alerts {

namespace {

// The columns of an alert, in the order of insertValues.
const QStringList &alertColumns()
{
    static const QStringList columns{"sn",      "datasis", "NActualizacao", "DataHora", "dia",
                                     "leitura", "tipo",    "esperado",      "lido"};
    return columns;
}

QString alertTable(const QString &schema)
{
    return schema + QStringLiteral(".TbAlertas");
}

// The statement that adds ROWS alerts at once.
QString insertSql(const QString &schema, qsizetype rows = 1)
{
    // Nine placeholders per row, so ROWS = 2 needs 18 bound values, one alert's nine after
    // another's.
    const QString row = QLatin1Char('(')
                        + QStringList(alertColumns().size(), QStringLiteral("?")).join(QStringLiteral(", "))
                        + QLatin1Char(')');
    // A reading is checked once: checking it again adds nothing.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON CONFLICT DO NOTHING")
        .arg(alertTable(schema), alertColumns().join(QStringLiteral(", ")),
             QStringList(rows, row).join(QStringLiteral(", ")));
}

QVariantList insertValues(const ReadingIdentity &reading, const ReadingAlert &alert)
{
    // dia holds the ISO day of DataHora, or NULL when readingDayOf gives no valid day; leitura is
    // the reading's rowid.
    const QDate day = readingDayOf(reading.dataHora);
    return {reading.sn,
            reading.datasis,
            reading.numero,
            reading.dataHora,
            day.isValid() ? QVariant(day.toString(Qt::ISODate)) : QVariant(),
            reading.rowid,
            alertCode(alert),
            alert.expected,
            alert.found};
}

// The columns of TbActualizacoes that the checks compare with the previous
// reading: the bands' takings, the tariffs, the programmings counter and the
// coin settings and happy hours, in the order of CheckedReading.
QString settingColumns()
{
    // The list holds 5 band takings, 10 tariffs, nprogs and 27 settings: six coin values, then
    // start, end and happy hour for each of seven days. That makes 43 columns, which readSettings
    // reads in this order, so its arrays must have these sizes.
    static const QString columns = QStringLiteral(
        "total_hor0, total_hor1, total_hor2, total_hor3, total_hor4, tars0, tars1, tars2, tars3, tars4, tarf0, tarf1, "
        "tarf2, tarf3, tarf4, nprogs, IN_50, OUT_50, IN_100, OUT_100, IN_200, OUT_200, DOM_INI, DOM_FIM, DOM_HH, "
        "SEG_INI, SEG_FIM, SEG_HH, TER_INI, TER_FIM, TER_HH, QUA_INI, QUA_FIM, QUA_HH, QUI_INI, QUI_FIM, QUI_HH, "
        "SEX_INI, SEX_FIM, SEX_HH, SAB_INI, SAB_FIM, SAB_HH");
    return columns;
}

// Reads the columns of settingColumns, from column FIRST of Q, into R.
void readSettings(const QSqlQuery &q, int first, CheckedReading &r)
{
    int column = first;
    for (qint64 &takings : r.bandTakings)
        takings = q.value(column++).toLongLong();
    for (qint64 &tariff : r.tariffs)
        tariff = q.value(column++).toLongLong();
    r.nprogs = q.value(column++).toInt();
    for (int &setting : r.settings)
        setting = q.value(column++).toInt();
}

// Binds VALUES by position; on failure ERROR gets the driver's text followed by the statement.
bool exec(QSqlQuery &q, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral(" in: ") + q.lastQuery();
    return false;
}

} // namespace

std::optional<CheckedReading> previousReading(Database &db, const QString &schema, const QString &sn)
{
    // The newest reading of SN by rowid: column 0 is DataHora, column 1 is Total_acumulado, and
    // the settings start at column 2.
    QSqlQuery &q = db.runKept(QStringLiteral("SELECT DataHora, Total_acumulado, %2 FROM %1.TbActualizacoes "
                                             "WHERE sn = ? ORDER BY rowid DESC LIMIT 1")
                                  .arg(schema, settingColumns()),
                              {sn});
    std::optional<CheckedReading> found;
    if (q.next()) {
        CheckedReading r;
        r.sn = sn;
        r.dataHora = q.value(0).toString();
        r.total_acumulado = q.value(1).toLongLong();
        readSettings(q, 2, r);
        found = r;
    }
    q.finish();
    return found;
}

void store(Database &db, const QString &schema, const ReadingIdentity &reading, const std::vector<ReadingAlert> &alerts)
{
    // All in one statement: one round trip to a server.
    if (alerts.empty())
        return;
    QVariantList values;
    for (const ReadingAlert &alert : alerts)
        values += insertValues(reading, alert);
    // VALUES lists each alert's nine values in turn, matching the row groups that insertSql
    // writes.
    db.runKept(insertSql(schema, qsizetype(alerts.size())), values);
}

namespace {

// The check of every stored reading, its statements run as FORENGINE
// turns them.
int checkStoredReadings(QSqlDatabase &db, const QString &schema,
                        const std::function<QString(const QString &)> &forEngine, bool streamed, QString *error)
{
    QSqlQuery readings(db);
    // readings stays open while daily and insert run on the same connection, so it is forward-only
    // only when STREAMED allows it.
    readings.setForwardOnly(streamed);
    QSqlQuery daily(db);
    QSqlQuery insert(db);
    if (!readings.exec(forEngine(QStringLiteral("SELECT rowid, sn, datasis, NActualizacao, DataHora, Total_acumulado, "
                                                "apuro, Ndias, nresets, n50, n100, n200, %2 FROM %1.TbActualizacoes "
                                                "WHERE sn IS NOT NULL ORDER BY sn, rowid")
                                     .arg(schema, settingColumns())))
        || !daily.prepare(forEngine(QStringLiteral("SELECT count(*), sum(Valor) FROM %1.TbDiario WHERE sn = ? AND data "
                                                   "BETWEEN ? AND ? AND Data_Actualizacao = ? AND Dia <= ?")
                                        .arg(schema)))
        || !insert.prepare(forEngine(insertSql(schema)))) {
        // ERROR names the first of the three statements, in their order above, that reports an
        // error.
        if (error)
            *error = (readings.lastError().isValid() ? readings
                      : daily.lastError().isValid()  ? daily
                                                     : insert)
                         .lastError()
                         .text();
        return -1;
    }
    int added = 0;
    std::optional<CheckedReading> previous;
    while (readings.next()) {
        CheckedReading current;
        current.sn = readings.value(1).toString();
        current.dataHora = readings.value(4).toString();
        current.total_acumulado = readings.value(5).toLongLong();
        current.apuro = readings.value(6).toLongLong();
        current.ndias = readings.value(7).toInt();
        // Pool timers keep their reset count; other machines keep their coins weighted 50, 100 and
        // 200, so counts 3, 2 and 1 give 550.
        if (current.isPoolTimer())
            current.nresets = readings.value(8).toInt();
        else
            current.coins = readings.value(9).toLongLong() * 50 + readings.value(10).toLongLong() * 100
                            + readings.value(11).toLongLong() * 200;
        readSettings(readings, 12, current);
        const QDate day = readingDayOf(current.dataHora);
        // Ndias days ending on day D: the query counts this update's TbDiario rows from D - Ndias
        // to D. With Ndias 2 it needs exactly 3 rows, or dailySum keeps its default.
        if (day.isValid() && current.ndias < RegistoRecolha::kDays) {
            // Only when the days of this reading can be told from those of
            // another reading of the same day.
            if (!exec(daily,
                      {current.sn, day.addDays(-current.ndias).toString(Qt::ISODate), day.toString(Qt::ISODate),
                       day.toString(Qt::ISODate), current.ndias},
                      error))
                return -1;
            if (daily.next() && daily.value(0).toInt() == current.ndias + 1)
                current.dailySum = daily.value(1).toLongLong();
            daily.finish();
        }
        // Rows come ordered by sn, then rowid, so previous is the reading just before this one of
        // the same machine; a machine's first reading only becomes previous.
        if (previous && previous->sn == current.sn) {
            const ReadingIdentity reading{current.sn, readings.value(2).toString(), readings.value(3).toInt(),
                                          current.dataHora, readings.value(0).toLongLong()};
            for (const ReadingAlert &alert : checkReading(*previous, current)) {
                if (!exec(insert, insertValues(reading, alert), error))
                    return -1;
                // Only rows the insert really added are counted, so alerts already present add
                // nothing.
                added += insert.numRowsAffected() > 0 ? 1 : 0;
            }
        }
        previous = current;
    }
    // next() also returns false when fetching fails, so the end of the loop is checked for an
    // error before the count is returned.
    if (readings.lastError().isValid()) {
        if (error)
            *error = readings.lastError().text();
        return -1;
    }
    return added;
}

} // namespace

int checkStoredReadings(QSqlDatabase &db, const QString &schema, QString *error)
{
    // Statements run as written, with readings streamed.
    return checkStoredReadings(
        db, schema, [](const QString &sql) { return sql; }, true, error);
}

int checkStoredReadings(Database &db, const QString &schema, QString *error)
{
    StoreEngine &engine = db.storeEngine();
    // Each statement goes through the engine's statement(), and streaming follows what the engine
    // reports.
    return checkStoredReadings(
        db.connection(), schema, [&engine](const QString &sql) { return engine.statement(sql); },
        engine.streamsBesideOtherStatements(), error);
}

} // namespace brisvana::reading_alerts
