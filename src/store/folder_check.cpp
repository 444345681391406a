#include "store/folder_check.h"

#include "store/database.h"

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

} // namespace

QStringList checkWorkingFolder(const QString &folder)
{
    QStringList problems;
    Database db(DatabaseFile::Dados, folder);
    db.attach(DatabaseFile::Definicoes, QStringLiteral("definicoes"));
    db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    // The engine's own check of its pages: a server checks its own, and its
    // administrator looks after them.
    if (db.storeKind() == StoreKind::Files) {
        for (const auto &[schema, file] : {std::pair{QStringLiteral("main"), DatabaseFile::Dados},
                                           std::pair{QStringLiteral("definicoes"), DatabaseFile::Definicoes},
                                           std::pair{QStringLiteral("reports"), DatabaseFile::Reports}}) {
            QSqlQuery q = db.run(QStringLiteral("PRAGMA %1.integrity_check").arg(schema));
            while (q.next()) {
                if (q.value(0).toString() != QLatin1String("ok"))
                    problems << databaseFileName(file) + QStringLiteral(" is damaged: ") + q.value(0).toString();
            }
        }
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
    problems << linesOf(db,
                        QStringLiteral("SELECT sn, DataHora FROM TbActualizacoes WHERE (sn, NActualizacao) IN "
                                       "(SELECT sn, NActualizacao FROM TbActualizacoes EXCEPT "
                                       "SELECT sn, NActualizacao FROM TbRegistosBrutos)"),
                        QStringLiteral("reading without its raw record"));
    problems << linesOf(db,
                        QStringLiteral("SELECT sn, DataHora, count(*) FROM TbActualizacoes "
                                       "GROUP BY sn, DataHora, keysn, Total_acumulado HAVING count(*) > 1"),
                        QStringLiteral("reading stored more than once"));
    problems << linesOf(
        db,
        QStringLiteral(
            "SELECT d.sn, d.nresets, r.nresets, d.njogos, r.njogos, d.nprogs, r.nprogs FROM definicoes.Tbdef d "
            "JOIN (SELECT sn, sum(nresets) AS nresets, sum(njogos) AS njogos, sum(nprogs) AS nprogs "
            "FROM TbActualizacoes GROUP BY sn) r ON r.sn = d.sn WHERE d.tipo = 'A' AND "
            "(coalesce(d.nresets, 0) <> r.nresets OR coalesce(d.njogos, 0) <> r.njogos "
            "OR coalesce(d.nprogs, 0) <> r.nprogs)"),
        QStringLiteral("pool timer's counters (register, readings: resets, games, programmings)"));
    problems << linesOf(db,
                        QStringLiteral("SELECT d.sn, d.Out1, r.Out1, d.Out2, r.Out2 FROM definicoes.Tbdef d "
                                       "JOIN (SELECT sn, sum(Out1) AS Out1, sum(Out2) AS Out2 FROM TbActualizacoes "
                                       "GROUP BY sn) r ON r.sn = d.sn WHERE d.tipo <> 'A' AND "
                                       "(coalesce(d.Out1, 0) <> r.Out1 OR coalesce(d.Out2, 0) <> r.Out2)"),
                        QStringLiteral("machine's outputs (register, readings: Out1, Out2)"));
    problems << linesOf(db,
                        QStringLiteral("SELECT d.sn, d.Total_acumulado, a.Total_acumulado FROM definicoes.Tbdef d "
                                       "JOIN TbActualizacoes a ON a.rowid = (SELECT max(rowid) FROM TbActualizacoes "
                                       "WHERE sn = d.sn) WHERE coalesce(d.Total_acumulado, 0) <> a.Total_acumulado"),
                        QStringLiteral("accumulated counter (register, last reading)"));
    return problems;
}

} // namespace brisvana
