#pragma once

#include "store/reading_checks.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brisvana {

class Database;

// Which alerts a list holds: those of every reading of a period, of one
// client's readings (a name in one locality, as the reading was written),
// of one device, or of every reading of one update whatever its day.
struct AlertSelection {
    enum class Kind { All, Client, Device, Update };
    Kind kind = Kind::All;
    QString nome;
    QString localidade;
    QString sn;
    qint32 numero = 0; // Update
};

// One stored alert with the reading it belongs to.
struct ListedAlert {
    QString sn;
    QString nome;       // the client the reading was written to
    QString localidade; // empty when the reading is no longer stored
    QString dataHora;   // the device's reading time, DD-MM-YYYY às HH:MM
    qint32 numero = 0;  // the update that read it
    ReadingAlert alert;
};

// The alerts kept in TbAlertas of Dados.mdb.
namespace alert_list {

// The alerts of SELECTION on DADOS, those of readings made from FIRST to
// LAST (both included; an update's ignore the days), by reading day, then
// in the order the readings were stored. Throws DatabaseError.
std::vector<ListedAlert> alerts(Database &dados, const QDate &first, const QDate &last,
                                const AlertSelection &selection);

// How many alerts update NUMERO has, as alerts() lists them for it: those
// its readings raised and, when limits are set, its counts of cash beyond
// them. Throws DatabaseError.
int countOfUpdate(Database &dados, qint32 numero);

// The first and the last reading day of the alerts of update NUMERO, which
// a device's clock may have set after today; nothing when it raised none.
// Throws DatabaseError.
std::optional<std::pair<QDate, QDate>> daysOfUpdate(Database &dados, qint32 numero);

// The clients (name, locality) and the devices whose readings raised an
// alert, each once, in the order of names (NameOrder): clients by name, then
// locality. Throws DatabaseError.
std::vector<std::pair<QString, QString>> clientsWithAlerts(Database &dados);
QStringList devicesWithAlerts(Database &dados);

// What disagrees, in the run's language.
QString kindText(AlertKind kind);
// The same, naming the band, tariff or setting of an alert of a kind that
// has parts.
QString kindText(const ReadingAlert &alert);

// How a value of an alert of KIND reads: money (amounts, tariffs) as euros,
// a reading time as the devices write it, days, counts and settings as
// numbers.
QString valueText(AlertKind kind, qint64 value);

} // namespace alert_list
} // namespace brisvana
