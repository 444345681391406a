#pragma once

#include <QMap>
#include <QString>

namespace brisvana {

class Database;

// The one row of TbComunicações in Definições.mdb: the program's settings.
struct CommunicationSettings {
    int porta = 0;
    QString idioma;
    QString pwd;
    qint32 nActualizacoes = 0;
};

// "The first row" is the row added first: its rowid, as a subquery.
QString firstSettingsRow();

// Reads the first row, with this workstation's own port on a server.
// Throws DatabaseError when there is none.
CommunicationSettings readCommunicationSettings(Database &definicoes);

// Stores the serial port number in the first row; on a server, for this
// workstation only (the others keep theirs).
void storePort(Database &definicoes, int porta);

// Stores the administrator password, as made by hashPassword, in the first row.
void storePasswordHash(Database &definicoes, const QString &hash);

// The number of the update being read or the next one
// (TbComunicações.NActualizacoes). On a server, where several workstations
// read updates at once, it is the number this workstation took for its
// update: the first call takes the next one, atomically.
qint32 readUpdateNumber(Database &definicoes);

// An update has ended: the next one gets the next number.
void advanceUpdateNumber(Database &definicoes);

// The devices the user gave to ports 1 to 4 (TbPortasSerie), by port number.
QMap<int, QString> readPortDevices(Database &definicoes);

// Gives port PORTA (1 to 4) the device DEVICE; an empty DEVICE gives the
// port back its default device. Throws DatabaseError.
void storePortDevice(Database &definicoes, int porta, const QString &device);

} // namespace brisvana
