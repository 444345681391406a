#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brisvana {

class Database;

// One device of the register (Tbdef) as the editor shows and writes it.
// Texts without a stored value read as empty texts, a missing Activo as 0.
struct RegisterEntry {
    QString tipo;
    QString sn;
    int percentagem = 0;
    QString descricao;
    int activo = 0;
    QString nome;
    QString localidade;
    QString morada;
    QString telefone;
    QString telemovel;
    QString contacto;
    QString nc;
    QString obs;
    QString dataUltAct;
};

// The client fields that the name lookup fills.
struct ClientDetails {
    QString telefone;
    QString contacto;
    QString telemovel;
    QString nc;
    QString localidade;
    QString morada;
};

// Where a device stands: its client's name and town.
struct ClientPlace {
    QString nome;
    QString localidade;
};

// The register columns whose values fill the editor's lists.
enum class RegisterListField { ClientName, Locality, Description };

// Reading and writing Tbdef of Definições.mdb. Rows come in the order in
// which they were added; texts are compared exactly, letter case included.
namespace device_register {

// The serial number of every device, duplicates included.
QStringList serialNumbers(Database &definicoes);

// The value of FIELD of every device, in register order (empty values and
// duplicates included; the lists decide what to keep).
QStringList fieldValues(Database &definicoes, RegisterListField field);

bool containsSerial(Database &definicoes, const QString &sn);

// Every record whose serial number is SN.
std::vector<RegisterEntry> entriesWithSerial(Database &definicoes, const QString &sn);

// The client of the first record whose serial number is SN, if any.
std::optional<ClientPlace> firstClientOf(Database &definicoes, const QString &sn);

// The locality of the last record of client NAME, if any.
std::optional<QString> lastLocalityOf(Database &definicoes, const QString &name);

// The client fields of every record of client NAME, in register order.
std::vector<ClientDetails> clientRecords(Database &definicoes, const QString &name);

// Appends a new device: the entry's fields, DATAULTACT, and zero counters.
void addDevice(Database &definicoes, const RegisterEntry &entry);

// Rewrites the eleven changeable fields of every record whose serial number
// is ENTRY.sn; serial number, type, last reading date and counters stay.
// Returns how many records were rewritten.
// With EXPECTED, the change is made only while the row still holds
// EXPECTED's editable fields (what the editor showed): 0 rows tells that
// someone changed it in between.
int changeDevice(Database &definicoes, const RegisterEntry &entry, const RegisterEntry *expected = nullptr);

} // namespace device_register
} // namespace brisvana
