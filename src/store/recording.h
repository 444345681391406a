#pragma once

#include "base/failure.h"
#include "store/collection_record.h"
#include "store/money.h"
#include "store/reading_checks.h"
#include "store/update_report.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace brisvana {

class Database;

struct RecordingResult {
    enum class Outcome {
        Recorded,      // stored everywhere; ROW holds the report row
        Unregistered,  // the register lacks the device: nothing written
        AlreadyStored, // the same reading is stored already: nothing written
    };
    Outcome outcome = Outcome::Unregistered;
    QString sn;
    UpdateReportRow row;
    // Recorded: what disagrees in the reading, also kept in TbAlertas.
    std::vector<ReadingAlert> alerts;
};

// Records the decoded device R, received as PAGES (6 x 64 digits), in the
// update NUMERO_ACTUALIZACAO: the report rows (update_report::addRow), the
// register, the reading (TbActualizacoes), its daily takings (TbDiario) and
// the raw record (TbRegistosBrutos) and the alerts of the reading checked
// against the device's previous one (TbAlertas), all in one transaction over the three
// files of WORKINGFOLDER. TOTALS changes only when the device was stored.
// Pool timers (type "A") and machines (any other type) differ in the counters
// they keep. Throws DatabaseError (about the file whose statement failed) or
// RecordingError; nothing is written then.
RecordingResult recordCollection(const QString &workingFolder, const RegistoRecolha &r, const QStringList &pages,
                                 qint32 numero_actualizacao, UpdateReportTotals &totals,
                                 const QDateTime &now = QDateTime::currentDateTime());

// Records the devices of one transfer, one after the other, in
// WORKINGFOLDER, through one connection (Definições.mdb with Dados.mdb and
// Reports.mdb attached) whose statements are prepared once. Every device is
// still one transaction over the three files, as durable as ever. Before
// each device the files are checked to be those the connection holds: a
// file removed, replaced or made read-only since is opened again, and the
// opening tells what is wrong with it. After a failure the next device
// starts from a fresh connection.
class Recorder {
public:
    explicit Recorder(QString workingFolder);
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // As recordCollection.
    RecordingResult record(const RegistoRecolha &r, const QStringList &pages, qint32 numero_actualizacao,
                           UpdateReportTotals &totals, const QDateTime &now = QDateTime::currentDateTime());

    // The number the next update gets (TbComunicações.NActualizacoes), read
    // through the same connection. Throws DatabaseError.
    qint32 updateNumber();

private:
    struct Connection;
    Database &connection();

    QString m_folder;
    std::unique_ptr<Connection> m_connection;
};

// A record that cannot be stored as the device gave it.
using RecordingError = TextFailure<FailureKind::RecordingRefused>;

} // namespace brisvana
