/*
 * Reads and writes the device register Tbdef through a Definições connection. Serial numbers,
 * names and field values go in as positional ? values and are never written into the SQL. The only
 * text built into SQL is a column name taken from a fixed list. Results come in rowid order, which
 * is insertion order. changeDevice can guard its update with what the editor first read, so a
 * change made in between leaves it updating no row.
 */
#include "store/device_register.h"

#include "store/database.h"

#include <QSqlQuery>

namespace brisvana::device_register {

namespace {

// Any value outside the three cases falls through to "sn" after the switch.
const char *columnOf(RegisterListField field)
{
    switch (field) {
    case RegisterListField::ClientName: return "Cliente_Nome";
    case RegisterListField::Locality: return "Cliente_localidade";
    case RegisterListField::Description: return "descricao";
    }
    return "sn";
}

// Steps the query it was given to its end and keeps column 0 of each row as text; a NULL cell
// becomes an empty entry.
QStringList firstColumn(QSqlQuery q)
{
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace

QStringList serialNumbers(Database &definicoes)
{
    // Rows without a serial are left out, and duplicates stay: two rows with sn "A1" give "A1"
    // twice.
    return firstColumn(definicoes.run(QStringLiteral("SELECT sn FROM Tbdef WHERE sn IS NOT NULL ORDER BY rowid")));
}

QStringList fieldValues(Database &definicoes, RegisterListField field)
{
    // The column name comes from columnOf, never from the caller, and is quoted. NULL cells are
    // kept as empty entries, so the list has one value per row.
    return firstColumn(
        definicoes.run(QStringLiteral("SELECT \"%1\" FROM Tbdef ORDER BY rowid").arg(QLatin1String(columnOf(field)))));
}

bool containsSerial(Database &definicoes, const QString &sn)
{
    // Selects a constant with LIMIT 1, so at most one row is read however many records share the
    // serial. The match is exact, letter case included.
    return definicoes.value(QStringLiteral("SELECT 1 FROM Tbdef WHERE sn = ? LIMIT 1"), {sn}).isValid();
}

std::vector<RegisterEntry> entriesWithSerial(Database &definicoes, const QString &sn)
{
    QSqlQuery q = definicoes.run(
        QStringLiteral("SELECT tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade, "
                       "Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs, "
                       "Data_ult_act FROM Tbdef WHERE sn = ? ORDER BY rowid"),
        {sn});
    std::vector<RegisterEntry> entries;
    // Indices follow the SELECT list, so reordering one means reordering the other. A NULL
    // percentagem or Activo reads as 0 through toInt.
    while (q.next()) {
        RegisterEntry e;
        e.tipo = q.value(0).toString();
        e.sn = q.value(1).toString();
        e.percentagem = q.value(2).toInt();
        e.descricao = q.value(3).toString();
        e.activo = q.value(4).toInt();
        e.nome = q.value(5).toString();
        e.localidade = q.value(6).toString();
        e.morada = q.value(7).toString();
        e.telefone = q.value(8).toString();
        e.telemovel = q.value(9).toString();
        e.contacto = q.value(10).toString();
        e.nc = q.value(11).toString();
        e.obs = q.value(12).toString();
        e.dataUltAct = q.value(13).toString();
        entries.push_back(e);
    }
    return entries;
}

std::optional<ClientPlace> firstClientOf(Database &definicoes, const QString &sn)
{
    // Ascending rowid with LIMIT 1 picks the oldest record of SN; no record gives nullopt.
    QSqlQuery q = definicoes.run(
        QStringLiteral("SELECT Cliente_Nome, Cliente_localidade FROM Tbdef WHERE sn = ? ORDER BY rowid LIMIT 1"), {sn});
    if (!q.next())
        return std::nullopt;
    return ClientPlace{q.value(0).toString(), q.value(1).toString()};
}

std::optional<QString> lastLocalityOf(Database &definicoes, const QString &name)
{
    // Descending rowid picks the newest record of this client.
    QSqlQuery q = definicoes.run(
        QStringLiteral("SELECT Cliente_localidade FROM Tbdef WHERE Cliente_Nome = ? ORDER BY rowid DESC LIMIT 1"),
        {name});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::vector<ClientDetails> clientRecords(Database &definicoes, const QString &name)
{
    QSqlQuery q = definicoes.run(
        QStringLiteral("SELECT Cliente_telefone, Cliente_contacto, Cliente_telemovel, nc, Cliente_localidade, "
                       "Cliente_morada FROM Tbdef WHERE Cliente_Nome = ? ORDER BY rowid"),
        {name});
    std::vector<ClientDetails> records;
    while (q.next()) {
        // The braces fill ClientDetails in member order: telefone, contacto, telemovel, nc,
        // localidade, morada. That is also the SELECT's order.
        records.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).toString()});
    }
    return records;
}

void addDevice(Database &definicoes, const RegisterEntry &e)
{
    // Fourteen placeholders take the entry's fields in the listed column order. The eight counter
    // columns, total_hor0 to total_hor4, nresets, njogos and nprogs, are written as literal 0.
    definicoes.run(
        QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, Cliente_Nome, Cliente_morada, Cliente_telefone, "
                       "Cliente_telemovel, Cliente_localidade, Cliente_contacto, descricao, nc, obs, Activo, "
                       "Data_ult_act, total_hor0, total_hor1, total_hor2, total_hor3, total_hor4, nresets, "
                       "njogos, nprogs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
        {e.tipo, e.sn, e.percentagem, e.nome, e.morada, e.telefone, e.telemovel, e.localidade, e.contacto, e.descricao,
         e.nc, e.obs, e.activo, e.dataUltAct});
}

int changeDevice(Database &definicoes, const RegisterEntry &e, const RegisterEntry *expected)
{
    // sn is only matched, never set, and tipo and Data_ult_act are not in the SET list.
    QString sql = QStringLiteral("UPDATE Tbdef SET percentagem = ?, Cliente_Nome = ?, Cliente_morada = ?, "
                                 "Cliente_telefone = ?, Cliente_telemovel = ?, Cliente_localidade = ?, "
                                 "Cliente_contacto = ?, descricao = ?, nc = ?, obs = ?, Activo = ? WHERE sn = ?");
    // Eleven SET values, then sn for the WHERE, in placeholder order.
    QVariantList values{e.percentagem, e.nome,      e.morada, e.telefone, e.telemovel, e.localidade,
                        e.contacto,    e.descricao, e.nc,     e.obs,      e.activo,    e.sn};
    if (expected) {
        // Only while the row still holds what the editor showed: another
        // workstation's change in between is not written over. An empty
        // text and no text are the same to the editor.
        sql += QStringLiteral(" AND percentagem = ? AND Activo = ?");
        // These follow sn because their placeholders come after "WHERE sn = ?".
        values << expected->percentagem << expected->activo;
        const std::pair<const char *, QString> texts[] = {{"Cliente_Nome", expected->nome},
                                                          {"Cliente_morada", expected->morada},
                                                          {"Cliente_telefone", expected->telefone},
                                                          {"Cliente_telemovel", expected->telemovel},
                                                          {"Cliente_localidade", expected->localidade},
                                                          {"Cliente_contacto", expected->contacto},
                                                          {"descricao", expected->descricao},
                                                          {"nc", expected->nc},
                                                          {"obs", expected->obs}};
        for (const auto &[column, value] : texts) {
            // coalesce makes a stored NULL compare as '', so a NULL obs still matches an editor
            // that showed an empty obs.
            sql += QStringLiteral(" AND coalesce(%1, '') = ?").arg(QLatin1String(column));
            // A null expected text is sent as the empty text, the same value coalesce gives the
            // column.
            values << (value.isNull() ? QString(QLatin1String("")) : value);
        }
    }
    QSqlQuery q = definicoes.run(sql, values);
    // Returns 0 when no row has this serial or when a guarded field differs. It is above 1 when
    // the serial is duplicated.
    return q.numRowsAffected();
}

} // namespace brisvana::device_register
