/*
 * Reads and updates the settings row of TbComunicações and the port-device table TbPortasSerie in
 * Definições.mdb. The settings row is always the one with the smallest rowid, reached by ORDER BY
 * rowid LIMIT 1 when reading and by the firstSettingsRow subquery when updating, so readers and
 * writers agree on it. For the port and the update number the store engine is asked first; when it
 * handles the request the table row is not used for that value.
 */
#include "store/settings.h"

#include "store/database.h"

#include <QSqlQuery>

namespace brisvana {

QString firstSettingsRow()
{
    // On an empty table min(rowid) is NULL, which matches no row, so each update then changes 0
    // rows and reports the missing row.
    return QStringLiteral("(SELECT min(rowid) FROM \"TbComunicações\")");
}

CommunicationSettings readCommunicationSettings(Database &definicoes)
{
    QSqlQuery q = definicoes.run(
        QStringLiteral("SELECT Porta, idioma, pwd, NActualizacoes FROM \"TbComunicações\" ORDER BY rowid LIMIT 1"));
    if (!q.next())
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
    CommunicationSettings s;
    s.porta = q.value(0).toInt();
    s.idioma = q.value(1).toString();
    s.pwd = q.value(2).toString();
    s.nActualizacoes = q.value(3).toInt();
    // When the engine has this workstation's own port, it replaces the shared value read from the
    // row.
    if (const std::optional<int> own = definicoes.storeEngine().ownPort(definicoes))
        s.porta = *own;
    return s;
}

void storePort(Database &definicoes, int porta)
{
    // A true answer means the engine kept the port for this workstation, and the shared row must
    // stay as it is.
    if (definicoes.storeEngine().keepOwnPort(definicoes, porta))
        return;
    QSqlQuery q = definicoes.run(
        QStringLiteral("UPDATE \"TbComunicações\" SET Porta = ? WHERE rowid = ") + firstSettingsRow(), {porta});
    // Exactly one row must change; 0 means the table is empty.
    if (q.numRowsAffected() != 1)
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
}

void storePasswordHash(Database &definicoes, const QString &hash)
{
    QSqlQuery q = definicoes.run(
        QStringLiteral("UPDATE \"TbComunicações\" SET pwd = ? WHERE rowid = ") + firstSettingsRow(), {hash});
    if (q.numRowsAffected() != 1)
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
}

void advanceUpdateNumber(Database &definicoes)
{
    // When the engine does not release a number itself, the counter is raised in SQL without
    // reading it first, so 41 becomes 42 in one statement.
    if (definicoes.storeEngine().releaseUpdateNumber(definicoes))
        return;
    QSqlQuery q = definicoes.run(
        QStringLiteral("UPDATE \"TbComunicações\" SET NActualizacoes = NActualizacoes + 1 WHERE rowid = ")
        + firstSettingsRow());
    if (q.numRowsAffected() != 1)
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
}

qint32 readUpdateNumber(Database &definicoes)
{
    // A number this workstation already took from the engine wins over the shared counter.
    if (const std::optional<qint32> taken = definicoes.storeEngine().takenUpdateNumber(definicoes))
        return *taken;
    // Asked at every frame of a transfer.
    const QVariant v =
        definicoes.keptValue(QStringLiteral("SELECT NActualizacoes FROM \"TbComunicações\" ORDER BY rowid LIMIT 1"));
    // An invalid QVariant means the query returned no row.
    if (!v.isValid())
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
    return v.toInt();
}

QMap<int, QString> readPortDevices(Database &definicoes)
{
    QMap<int, QString> devices;
    QSqlQuery q = definicoes.run(QStringLiteral("SELECT Porta, Dispositivo FROM TbPortasSerie"));
    while (q.next())
        devices.insert(q.value(0).toInt(), q.value(1).toString());
    return devices;
}

void storePortDevice(Database &definicoes, int porta, const QString &device)
{
    // A blank or whitespace-only device removes the port's row, so it falls back to its default;
    // removing a port with no row changes nothing.
    if (device.trimmed().isEmpty()) {
        definicoes.run(QStringLiteral("DELETE FROM TbPortasSerie WHERE Porta = ?"), {porta});
        return;
    }
    // Inserts a new port or replaces the device of an existing one; the device is stored trimmed.
    definicoes.run(QStringLiteral("INSERT INTO TbPortasSerie (Porta, Dispositivo) VALUES (?, ?) "
                                  "ON CONFLICT (Porta) DO UPDATE SET Dispositivo = excluded.Dispositivo"),
                   {porta, device.trimmed()});
}

} // namespace brisvana
