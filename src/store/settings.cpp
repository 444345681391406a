#include "store/settings.h"

#include "store/database.h"

#include <QSqlQuery>

namespace brisvana {

namespace {

// "The first row" is the row added first.
const QString kFirstRow = QStringLiteral("(SELECT min(rowid) FROM \"TbComunicações\")");

} // namespace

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
    if (definicoes.storeKind() == StoreKind::Server) {
        // A workstation that chose a port keeps it; one that never did
        // starts on the port stored for all.
        if (const QVariant own = definicoes.value(QStringLiteral("SELECT porta FROM TbPortaPosto")); own.isValid())
            s.porta = own.toInt();
    }
    return s;
}

void storePort(Database &definicoes, int porta)
{
    if (definicoes.storeKind() == StoreKind::Server) {
        definicoes.run(QStringLiteral("WITH earlier AS (DELETE FROM TbPortaPosto) "
                                      "INSERT INTO TbPortaPosto (porta) VALUES (?)"),
                       {porta});
        return;
    }
    QSqlQuery q =
        definicoes.run(QStringLiteral("UPDATE \"TbComunicações\" SET Porta = ? WHERE rowid = ") + kFirstRow, {porta});
    if (q.numRowsAffected() != 1)
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
}

void storePasswordHash(Database &definicoes, const QString &hash)
{
    QSqlQuery q =
        definicoes.run(QStringLiteral("UPDATE \"TbComunicações\" SET pwd = ? WHERE rowid = ") + kFirstRow, {hash});
    if (q.numRowsAffected() != 1)
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
}

// On a server several workstations read updates at once: each takes its
// number when it first asks for it, in one statement, and keeps it (a
// retried update goes on with it) until its update ends.
static qint32 reservedUpdateNumber(Database &definicoes)
{
    // Asked at every frame of a transfer, like the files' number below.
    const QVariant kept = definicoes.keptValue(QStringLiteral("SELECT numero FROM TbNumeroReservado"));
    if (kept.isValid())
        return kept.toInt();
    const QVariant taken = definicoes.value(
        QStringLiteral("WITH taken AS (UPDATE \"TbComunicações\" SET NActualizacoes = NActualizacoes + 1 "
                       "WHERE rowid = ")
        + kFirstRow
        + QStringLiteral(" RETURNING NActualizacoes - 1 AS numero) "
                         "INSERT INTO TbNumeroReservado (numero) SELECT numero FROM taken RETURNING numero"));
    if (!taken.isValid())
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
    return taken.toInt();
}

void advanceUpdateNumber(Database &definicoes)
{
    if (definicoes.storeKind() == StoreKind::Server) {
        // The number was taken when the update began.
        definicoes.run(QStringLiteral("DELETE FROM TbNumeroReservado"));
        return;
    }
    QSqlQuery q = definicoes.run(
        QStringLiteral("UPDATE \"TbComunicações\" SET NActualizacoes = NActualizacoes + 1 WHERE rowid = ") + kFirstRow);
    if (q.numRowsAffected() != 1)
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
}

qint32 readUpdateNumber(Database &definicoes)
{
    if (definicoes.storeKind() == StoreKind::Server)
        return reservedUpdateNumber(definicoes);
    // Asked at every frame of a transfer.
    const QVariant v =
        definicoes.keptValue(QStringLiteral("SELECT NActualizacoes FROM \"TbComunicações\" ORDER BY rowid LIMIT 1"));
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
    if (device.trimmed().isEmpty()) {
        definicoes.run(QStringLiteral("DELETE FROM TbPortasSerie WHERE Porta = ?"), {porta});
        return;
    }
    definicoes.run(QStringLiteral("INSERT INTO TbPortasSerie (Porta, Dispositivo) VALUES (?, ?) "
                                  "ON CONFLICT (Porta) DO UPDATE SET Dispositivo = excluded.Dispositivo"),
                   {porta, device.trimmed()});
}

} // namespace brisvana
