#include "store/folder_check.h"

#include "store/database.h"
#include "store/reading_checks.h"
#include "store/row_reader.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace brisvana {

namespace {

// The rows of SQL as lines "PREFIX: value, value".
QStringList linesOf(Database &db, const QString &sql, const QString &prefix)
{
    QStringList lines;
    QSqlQuery q = db.run(sql);
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        lines << prefix + QStringLiteral(": ") + values.join(QStringLiteral(", "));
    }
    return lines;
}

// A reading time, DD-MM-YYYY às HH:MM, as the day YYYY-MM-DD its daily
// takings are filed under.
const QString kReadingDay =
    QStringLiteral("substr(DataHora, 7, 4) || '-' || substr(DataHora, 4, 2) || '-' || substr(DataHora, 1, 2)");

// The daily takings of each reading day against its readings: one row a day
// of each reading (from the reading day back, Ndias + 1 days, 40 at most),
// and, where the rows hold every day since the previous collection, their
// sum. The sum is what the device's own days added up to: its takings, or
// what the reading's daily-takings alert kept when the device itself
// disagreed. A device's first reading was never checked, so its days are
// held to nothing but their number.
QStringList dailyTakingsOfTheReadings(Database &db)
{
    const QString days = QStringLiteral("SELECT sn, Data_Actualizacao AS dia, count(*) AS linhas, sum(Valor) AS soma "
                                        "FROM TbDiario GROUP BY sn, Data_Actualizacao");
    QStringList lines = linesOf(
        db,
        // A reading stored twice wrote its days once.
        QStringLiteral("SELECT e.sn, e.dia, e.linhas, d.linhas FROM (SELECT sn, dia, "
                       "sum(CASE WHEN Ndias < %1 THEN Ndias ELSE %1 END + 1) AS linhas FROM (SELECT DISTINCT sn, "
                       "%2 AS dia, DataHora, keysn, Total_acumulado, Ndias FROM TbActualizacoes) l GROUP BY sn, dia) e "
                       "JOIN (%3) d ON d.sn = e.sn AND d.dia = e.dia WHERE d.linhas <> e.linhas ORDER BY e.sn, e.dia")
            .arg(RegistoRecolha::kDays - 1)
            .arg(kReadingDay, days),
        QStringLiteral("daily takings rows not matching their readings (day, rows expected, rows found)"));
    lines << linesOf(
        db,
        // Only where the day holds one reading: two readings of one day share
        // its rows.
        QStringLiteral("WITH leituras AS (SELECT rowid AS leitura, sn, DataHora, %1 AS dia, Ndias, apuro "
                       "FROM TbActualizacoes) SELECT l.sn, l.DataHora, coalesce(al.lido, l.apuro), d.soma "
                       "FROM leituras l JOIN (%2) d ON d.sn = l.sn AND d.dia = l.dia LEFT JOIN TbAlertas al "
                       "ON al.leitura = l.leitura AND al.tipo = '%3' WHERE l.Ndias < %4 AND d.linhas = l.Ndias + 1 "
                       "AND (l.sn, l.dia) IN (SELECT sn, dia FROM leituras GROUP BY sn, dia HAVING count(*) = 1) "
                       "AND l.leitura NOT IN (SELECT min(leitura) FROM leituras GROUP BY sn) "
                       "AND d.soma <> coalesce(al.lido, l.apuro) ORDER BY l.sn, l.leitura")
            .arg(kReadingDay, days, alertKindCode(AlertKind::DailyTakings))
            .arg(RegistoRecolha::kDays),
        QStringLiteral("daily takings not adding up to the reading's takings (expected, found)"));
    return lines;
}

// Readings whose reading time is no real day and time (hour 24, minute 77):
// nothing of them can be dated or ordered.
QStringList readingsAtImpossibleTimes(Database &db)
{
    QStringList lines;
    RowReader rows(db, QStringLiteral("SELECT sn, coalesce(DataHora, ''), coalesce(NActualizacao, 0) "
                                      "FROM TbActualizacoes ORDER BY NActualizacao, rowid"));
    while (rows.next()) {
        const std::string_view text = rows.text(1);
        const QString time = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (!isRealReadingTime(time)) {
            const std::string_view sn = rows.text(0);
            lines << QStringLiteral("reading at an impossible time (device, time, update): %1, %2, %3")
                         .arg(QString::fromUtf8(sn.data(), qsizetype(sn.size())), time)
                         .arg(rows.integer(2));
        }
    }
    return lines;
}

// What a recording writes beside a reading, left behind by a reading that is
// gone: its daily takings, its raw record, its report row and its alerts.
QStringList rowsWithoutTheirReading(Database &db)
{
    QStringList lines = linesOf(db,
                                QStringLiteral("SELECT sn, Data_Actualizacao, count(*) FROM TbDiario WHERE "
                                               "(sn, Data_Actualizacao) IN (SELECT sn, Data_Actualizacao FROM "
                                               "TbDiario EXCEPT SELECT sn, %1 FROM TbActualizacoes) "
                                               "GROUP BY sn, Data_Actualizacao ORDER BY sn, Data_Actualizacao")
                                    .arg(kReadingDay),
                                QStringLiteral("daily takings without their reading"));
    lines << linesOf(db,
                     QStringLiteral("SELECT sn, NActualizacao FROM TbRegistosBrutos WHERE (sn, NActualizacao) IN "
                                    "(SELECT sn, NActualizacao FROM TbRegistosBrutos EXCEPT "
                                    "SELECT sn, NActualizacao FROM TbActualizacoes) ORDER BY sn, NActualizacao"),
                     QStringLiteral("raw record without its reading"));
    lines << linesOf(db,
                     QStringLiteral("SELECT sn, Data_hora FROM reports.Total WHERE (sn, Data_hora) IN "
                                    "(SELECT sn, Data_hora FROM reports.Total EXCEPT "
                                    "SELECT sn, DataHora FROM TbActualizacoes) ORDER BY sn, rowid"),
                     QStringLiteral("report row without its reading"));
    lines << linesOf(db,
                     QStringLiteral("SELECT sn, DataHora, tipo FROM TbAlertas WHERE leitura IN "
                                    "(SELECT leitura FROM TbAlertas EXCEPT SELECT rowid FROM TbActualizacoes) "
                                    "ORDER BY sn, leitura, tipo"),
                     QStringLiteral("alert without its reading"));
    return lines;
}

} // namespace

QStringList checkWorkingFolder(const QString &folder)
{
    QStringList problems;
    Database db(DatabaseFile::Dados, folder);
    db.attach(DatabaseFile::Definicoes, QStringLiteral("definicoes"));
    db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    // The engine's own check of its pages.
    for (const auto &[schema, file] : {std::pair{QStringLiteral("main"), DatabaseFile::Dados},
                                       std::pair{QStringLiteral("definicoes"), DatabaseFile::Definicoes},
                                       std::pair{QStringLiteral("reports"), DatabaseFile::Reports}}) {
        for (const QString &damage : db.storeEngine().damage(db, schema))
            problems << databaseFileName(file) + QStringLiteral(" is damaged: ") + damage;
    }
    // Each as a set difference, which the engine sorts once rather than
    // looking every reading up.
    problems << linesOf(db,
                        QStringLiteral("SELECT sn, DataHora FROM TbActualizacoes "
                                       "WHERE (sn, %1) IN (SELECT sn, %1 FROM TbActualizacoes EXCEPT "
                                       "SELECT sn, Data_Actualizacao FROM TbDiario)")
                            .arg(kReadingDay),
                        QStringLiteral("reading without its daily takings"));
    problems << linesOf(db,
                        // Total names a reading by its device and reading time.
                        QStringLiteral("SELECT sn, DataHora FROM TbActualizacoes WHERE (sn, DataHora) IN "
                                       "(SELECT sn, DataHora FROM TbActualizacoes EXCEPT "
                                       "SELECT sn, Data_hora FROM reports.Total)"),
                        QStringLiteral("reading without its report row"));
    // The earlier program kept no raw records: a reading imported from its
    // files has none.
    problems << linesOf(db,
                        QStringLiteral("SELECT sn, DataHora FROM TbActualizacoes WHERE (sn, NActualizacao) IN "
                                       "(SELECT sn, NActualizacao FROM TbActualizacoes EXCEPT "
                                       "SELECT sn, NActualizacao FROM TbRegistosBrutos) "
                                       "AND rowid NOT IN (SELECT leitura FROM TbLeiturasImportadas)"),
                        QStringLiteral("reading without its raw record"));
    problems << readingsAtImpossibleTimes(db);
    problems << dailyTakingsOfTheReadings(db);
    problems << rowsWithoutTheirReading(db);
    problems << linesOf(db,
                        QStringLiteral("SELECT sn, DataHora, count(*) FROM TbActualizacoes "
                                       "GROUP BY sn, DataHora, keysn, Total_acumulado HAVING count(*) > 1"),
                        QStringLiteral("reading stored more than once"));
    // A device of the register that has no reading left counts as read
    // never: what the register added up is then all wrong.
    problems << linesOf(
        db,
        QStringLiteral(
            "SELECT d.sn, d.nresets, coalesce(r.nresets, 0), d.njogos, coalesce(r.njogos, 0), d.nprogs, "
            "coalesce(r.nprogs, 0) FROM definicoes.Tbdef d "
            "LEFT JOIN (SELECT sn, sum(nresets) AS nresets, sum(njogos) AS njogos, sum(nprogs) AS nprogs "
            "FROM TbActualizacoes GROUP BY sn) r ON r.sn = d.sn WHERE d.tipo = 'A' AND "
            "(coalesce(d.nresets, 0) <> coalesce(r.nresets, 0) OR coalesce(d.njogos, 0) <> coalesce(r.njogos, 0) "
            "OR coalesce(d.nprogs, 0) <> coalesce(r.nprogs, 0)) ORDER BY d.sn"),
        QStringLiteral("pool timer's counters (register, readings: resets, games, programmings)"));
    problems << linesOf(db,
                        QStringLiteral("SELECT d.sn, d.Out1, coalesce(r.Out1, 0), d.Out2, coalesce(r.Out2, 0) "
                                       "FROM definicoes.Tbdef d LEFT JOIN (SELECT sn, sum(Out1) AS Out1, "
                                       "sum(Out2) AS Out2 FROM TbActualizacoes GROUP BY sn) r ON r.sn = d.sn "
                                       "WHERE d.tipo <> 'A' AND (coalesce(d.Out1, 0) <> coalesce(r.Out1, 0) "
                                       "OR coalesce(d.Out2, 0) <> coalesce(r.Out2, 0)) ORDER BY d.sn"),
                        QStringLiteral("machine's outputs (register, readings: Out1, Out2)"));
    problems << linesOf(db,
                        QStringLiteral("SELECT d.sn, d.Total_acumulado, coalesce(a.Total_acumulado, 0) "
                                       "FROM definicoes.Tbdef d LEFT JOIN TbActualizacoes a ON a.rowid = "
                                       "(SELECT max(rowid) FROM TbActualizacoes WHERE sn = d.sn) "
                                       "WHERE coalesce(d.Total_acumulado, 0) <> coalesce(a.Total_acumulado, 0) "
                                       "ORDER BY d.sn"),
                        QStringLiteral("accumulated counter (register, last reading)"));
    return problems;
}

} // namespace brisvana
