#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace brisvana {

class Database;

// The updates (transfers of a collection key) as TbActualizacoes of
// Dados.mdb holds them: every device read in an update has one record there,
// and all records of one update carry the same text datasis.
namespace update_query {

// The updates, each once, newest first: by update number from the highest
// down, and within one number from the last record stored back to the first.
QStringList updates(Database &dados);

// The updates of update number NUMERO, as updates() lists them: several when
// the update was read in several transfers.
QStringList updatesNumbered(Database &dados, qint32 numero);

// The devices read in update number NUMERO, each as its serial number and
// reading time, in the order stored.
std::vector<std::pair<QString, QString>> readingsNumbered(Database &dados, qint32 numero);

// The serial numbers of the devices read in update DATASIS, in the order in
// which they were stored.
QStringList devices(Database &dados, const QString &datasis);

// The record of a device read in an update, as the window shows it.
struct Record {
    QString sn;
    QString nome;
    QString localidade;
    QString descricao;
    qint64 apuro = 0; // cents
    int percentagem = 0;
    qint64 totalAcumulado = 0;
    std::array<qint64, 5> totalHor{}; // takings of the slots 00-08, 08-12, 12-15, 15-20, 20-24
    std::array<qint64, 5> tars{};     // weekday tariffs of the same slots (pool timers)
    std::array<qint64, 5> tarf{};     // weekend tariffs
    QString dataHora;                 // DD-MM-YYYY às HH:MM
    int ndias = 0;
    int nresets = 0;
    int njogos = 0;
    int nprogs = 0;
};

// The record of SN in update DATASIS; with several, the last one stored.
std::optional<Record> record(Database &dados, const QString &datasis, const QString &sn);

// A box of the window and the text it shows.
struct BoxText {
    const char *box;
    QString text;
};

// The boxes every device fills: client, period, takings by slot, total,
// share and income.
std::vector<BoxText> deviceBoxes(const Record &record);
// The boxes only a pool timer fills: tariffs and counters.
std::vector<BoxText> poolTimerBoxes(const Record &record);

// A pool timer's serial number begins with "A".
bool isPoolTimer(const QString &sn);

// The start of the reading period: the reading day minus the days the device
// counted, as a short date of the system; empty when DATAHORA holds no date.
QString periodStart(const QString &dataHora, int ndias);

// One visit of the collector's route.
struct Visit {
    QString dataHora;
    QString localidade;
    QString nome;
};

// The visits of update DATASIS, in the order in which they were stored.
std::vector<Visit> route(Database &dados, const QString &datasis);

} // namespace update_query
} // namespace brisvana
