/*
 * Reads updates from TbListaActualizacoes and TbActualizacoes through Database, and turns one
 * device's record into the texts of the window's boxes. The stamps come from updates() or
 * updatesNumbered(). A stamp (datasis) then gives its serial numbers through devices(), or its
 * visits through route(). A serial number gives its full row through record(), which deviceBoxes()
 * and poolTimerBoxes() format box by box. Each query binds its values to the "?" placeholders in
 * the order of the list passed to run().
 */
#include "queries/update/update_query.h"

#include "store/collection_record.h"
#include "store/database.h"
#include "store/money.h"

#include <QLocale>
#include <QSqlQuery>

namespace brisvana::update_query {

QStringList updates(Database &dados)
{
    // Kept as readings are added, one row an update: the list does not grow
    // with the readings.
    return dados.texts(
        QStringLiteral("SELECT datasis FROM TbListaActualizacoes ORDER BY NActualizacao DESC, linha DESC"));
}

QStringList updatesNumbered(Database &dados, qint32 numero)
{
    // Ordered by linha descending, as updates() orders the stamps within one number, so both lists
    // agree.
    QSqlQuery q = dados.run(
        QStringLiteral("SELECT datasis FROM TbListaActualizacoes WHERE NActualizacao = ? ORDER BY linha DESC"),
        {numero});
    QStringList list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

std::vector<std::pair<QString, QString>> readingsNumbered(Database &dados, qint32 numero)
{
    // Each pair is (sn, DataHora) as stored text; nothing is parsed here.
    QSqlQuery q = dados.run(
        QStringLiteral("SELECT sn, DataHora FROM TbActualizacoes WHERE NActualizacao = ? ORDER BY rowid"), {numero});
    std::vector<std::pair<QString, QString>> list;
    while (q.next())
        list.emplace_back(q.value(0).toString(), q.value(1).toString());
    return list;
}

QStringList devices(Database &dados, const QString &datasis)
{
    QSqlQuery q =
        dados.run(QStringLiteral("SELECT sn FROM TbActualizacoes WHERE datasis = ? ORDER BY rowid"), {datasis});
    QStringList list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

std::optional<Record> record(Database &dados, const QString &datasis, const QString &sn)
{
    // rowid DESC with LIMIT 1 keeps only the last stored row when a device appears twice in one
    // update. The reads below depend on the column positions 0 to 26 of this list.
    QSqlQuery q =
        dados.run(QStringLiteral("SELECT sn, Nome, Cliente_localidade, descricao, apuro, percentagem, Total_acumulado, "
                                 "total_hor0, total_hor1, total_hor2, total_hor3, total_hor4, "
                                 "tars0, tars1, tars2, tars3, tars4, tarf0, tarf1, tarf2, tarf3, tarf4, "
                                 "DataHora, Ndias, nresets, njogos, nprogs "
                                 "FROM TbActualizacoes WHERE datasis = ? AND sn = ? ORDER BY rowid DESC LIMIT 1"),
                  {datasis, sn});
    // No row gives nullopt; update_table::records() skips such a device instead of adding an empty
    // record.
    if (!q.next())
        return std::nullopt;
    Record r;
    r.sn = q.value(0).toString();
    r.nome = q.value(1).toString();
    r.localidade = q.value(2).toString();
    r.descricao = q.value(3).toString();
    r.apuro = q.value(4).toLongLong();
    r.percentagem = q.value(5).toInt();
    r.totalAcumulado = q.value(6).toLongLong();
    // Columns 7-11 are total_hor0-4, 12-16 tars0-4 and 17-21 tarf0-4, so slot 2 reads columns 9,
    // 14 and 19.
    for (int slot = 0; slot < 5; ++slot) {
        r.totalHor[slot] = q.value(7 + slot).toLongLong();
        r.tars[slot] = q.value(12 + slot).toLongLong();
        r.tarf[slot] = q.value(17 + slot).toLongLong();
    }
    // Kept as text; periodStart() and the table's typed date cells parse it through
    // readingDayOf().
    r.dataHora = q.value(22).toString();
    r.ndias = q.value(23).toInt();
    r.nresets = q.value(24).toInt();
    r.njogos = q.value(25).toInt();
    r.nprogs = q.value(26).toInt();
    return r;
}

std::vector<BoxText> deviceBoxes(const Record &r)
{
    // The box names are the keys update_table's column list looks up, so renaming one here empties
    // that column. Text_fim takes the first 10 characters, the date part of "07-03-2006 às 09:05",
    // giving "07-03-2006".
    return {
        {"Text_nome", r.nome},
        {"Text_localidade", r.localidade},
        {"Text_descricao", r.descricao},
        {"Text_inicio", periodStart(r.dataHora, r.ndias)},
        {"Text_fim", r.dataHora.left(10)},
        {"Text_acu", formata_valor(r.totalAcumulado)},
        {"Text_00", formata_valor(r.totalHor[0])},
        {"Text_08", formata_valor(r.totalHor[1])},
        {"Text_12", formata_valor(r.totalHor[2])},
        {"Text_15", formata_valor(r.totalHor[3])},
        {"Text_20", formata_valor(r.totalHor[4])},
        {"Text_apuro", formata_valor(r.apuro)},
        {"Text_perc", QString::number(r.percentagem)},
        {"Text_receita", thousandthsText(incomeThousandths(r.apuro, r.percentagem))},
    };
}

std::vector<BoxText> poolTimerBoxes(const Record &r)
{
    // Weekday tariffs (ts) first, then weekend tariffs (tfs), each in slot order 0 to 4, like tars
    // and tarf.
    return {
        {"Text_ts0", formata_valor(r.tars[0])},     {"Text_ts8", formata_valor(r.tars[1])},
        {"Text_ts12", formata_valor(r.tars[2])},    {"Text_ts15", formata_valor(r.tars[3])},
        {"Text_ts20", formata_valor(r.tars[4])},    {"Text_tfs0", formata_valor(r.tarf[0])},
        {"Text_tfs8", formata_valor(r.tarf[1])},    {"Text_tfs12", formata_valor(r.tarf[2])},
        {"Text_tfs15", formata_valor(r.tarf[3])},   {"Text_tfs20", formata_valor(r.tarf[4])},
        {"Text_power", QString::number(r.nresets)}, {"Text_jogos", QString::number(r.njogos)},
        {"Text_progs", QString::number(r.nprogs)},
    };
}

bool isPoolTimer(const QString &sn)
{
    // Only the first character is tested, and the test is case-sensitive, so "a123456" is not a
    // pool timer.
    return sn.startsWith(QLatin1Char('A'));
}

QString periodStart(const QString &dataHora, int ndias)
{
    // When readingDayOf() reads no valid day, the box stays empty rather than showing a made-up
    // date.
    const QDate day = readingDayOf(dataHora);
    if (!day.isValid())
        return QString();
    // A reading day of 7 March 2006 with ndias 30 gives 5 February 2006, written in the system's
    // short format.
    return QLocale::system().toString(day.addDays(-ndias), QLocale::ShortFormat);
}

std::vector<Visit> route(Database &dados, const QString &datasis)
{
    // The columns are selected in the field order of Visit, which the brace initialisation below
    // relies on.
    QSqlQuery q = dados.run(QStringLiteral("SELECT DataHora, Cliente_localidade, Nome FROM TbActualizacoes "
                                           "WHERE datasis = ? ORDER BY rowid"),
                            {datasis});
    std::vector<Visit> visits;
    while (q.next())
        visits.push_back(Visit{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return visits;
}

} // namespace brisvana::update_query
