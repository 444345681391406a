/*
 * Keeps the report of an update in three tables of Reports.mdb. addRow writes each row to
 * TbActualização and Total with amounts as euro texts, and to TbRelatorioEmCurso as plain numbers
 * tagged with the update's number. begin drops the rows of other numbers and rebuilds
 * TbActualização from the rows of this number that TbRelatorioEmCurso still holds, so an
 * interrupted update can carry on with its report; end drops the number's rows once the update is
 * over.
 */
#include "store/update_report.h"

#include "store/database.h"
#include "store/money.h"

#include <QLocale>
#include <QSqlQuery>

namespace brisvana {

ReportRowTexts UpdateReportRow::texts() const
{
    // The texts follow the columns of the report; the percentage and the number of days are
    // written as plain numbers.
    return {nome,
            localidade,
            sn,
            descricao,
            formata_valor(apuro),
            QString::number(percentagem),
            eurosText(receita),
            formata_valor(acumulado),
            dataHora,
            QString::number(ndias)};
}

void UpdateReportTotals::count(const UpdateReportRow &row)
{
    linhas_relatorio += 1;
    total_apuro += row.apuro;
    total_receita = total_receita + row.receita;
}

namespace update_report {

namespace {

// A report row as TbActualização and Total hold it: amounts written as
// euros, the income in euros rounded to 3 decimals.
void insertReportRow(Database &db, const QString &table, const UpdateReportRow &row, const QString &datasys)
{
    // The table name is put in with arg, as a ? placeholder can only stand for a value; the two
    // amounts go through formata_valor and the income through eurosRounded.
    db.runKept(QStringLiteral("INSERT INTO %1 (Datasys, Nome, Localidade, sn, descricao, apuro, percentagem, "
                              "receita, Acumulado, Data_hora, Ndias) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(table),
               {datasys, row.nome, row.localidade, row.sn, row.descricao, formata_valor(row.apuro), row.percentagem,
                eurosRounded(row.receita), formata_valor(row.acumulado), row.dataHora, row.ndias});
}

} // namespace

void addRow(Database &db, const QString &schema, qint32 numero, const UpdateReportRow &row, const QString &datasys)
{
    // The schema prefix lets the rows reach Reports.mdb under whatever name it is attached as.
    insertReportRow(db, schema + QStringLiteral(".\"TbActualização\""), row, datasys);
    insertReportRow(db, schema + QStringLiteral(".Total"), row, datasys);
    // Here apuro, receita and acumulado are kept as numbers, not texts, so begin can read them
    // back into an UpdateReportRow.
    db.runKept(QStringLiteral("INSERT INTO %1.TbRelatorioEmCurso (NActualizacao, Datasys, Nome, Localidade, sn, "
                              "descricao, apuro, percentagem, receita, Acumulado, Data_hora, Ndias) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(schema),
               {numero, datasys, row.nome, row.localidade, row.sn, row.descricao, row.apuro, row.percentagem,
                double(row.receita), row.acumulado, row.dataHora, row.ndias});
}

std::vector<UpdateReportRow> begin(Database &reports, qint32 numero)
{
    std::vector<std::pair<QString, UpdateReportRow>> stamped; // each row with its Datasys
    reports.beginTransaction();
    try {
        // Only the rows of this update's number survive.
        reports.run(QStringLiteral("DELETE FROM TbRelatorioEmCurso WHERE NActualizacao <> ?"), {numero});
        // TbActualização is emptied and refilled from the surviving rows, so it shows exactly what
        // this update has reported so far.
        reports.run(QStringLiteral("DELETE FROM \"TbActualização\""));
        QSqlQuery q = reports.run(QStringLiteral("SELECT Datasys, Nome, Localidade, sn, descricao, apuro, "
                                                 "percentagem, receita, Acumulado, Data_hora, Ndias "
                                                 "FROM TbRelatorioEmCurso ORDER BY rowid"));
        while (q.next()) {
            UpdateReportRow row;
            row.nome = q.value(1).toString();
            row.localidade = q.value(2).toString();
            row.sn = q.value(3).toString();
            row.descricao = q.value(4).toString();
            row.apuro = q.value(5).toLongLong();
            row.percentagem = q.value(6).toInt();
            row.receita = q.value(7).toFloat();
            row.acumulado = q.value(8).toInt();
            row.dataHora = q.value(9).toString();
            row.ndias = q.value(10).toInt();
            // Each row's own Datasys is kept beside it, so the rebuilt rows carry their first
            // stamps rather than a new one.
            stamped.emplace_back(q.value(0).toString(), row);
        }
        // The select is released before the inserts run on the same connection.
        q = QSqlQuery();
        for (const auto &[datasys, row] : stamped)
            insertReportRow(reports, QStringLiteral("\"TbActualização\""), row, datasys);
        reports.commit();
    } catch (...) {
        reports.rollback();
        throw;
    }
    std::vector<UpdateReportRow> rows;
    for (const auto &entry : stamped)
        rows.push_back(entry.second);
    return rows;
}

void end(Database &reports, qint32 numero)
{
    reports.run(QStringLiteral("DELETE FROM TbRelatorioEmCurso WHERE NActualizacao = ?"), {numero});
}

bool endedUnderItsNumber(Database &dados, Database &reports, qint32 numero)
{
    // True only when Dados.mdb lists the number in TbActualizacoes and Reports.mdb has no row left
    // for it; a stored number whose rows remain gives false.
    const bool stored =
        dados.value(QStringLiteral("SELECT 1 FROM TbActualizacoes WHERE NActualizacao = ? LIMIT 1"), {numero})
            .isValid();
    return stored
           && !reports
                   .value(QStringLiteral("SELECT 1 FROM TbRelatorioEmCurso WHERE NActualizacao = ? LIMIT 1"), {numero})
                   .isValid();
}

} // namespace update_report
} // namespace brisvana
