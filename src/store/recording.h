#pragma once

#include "store/collection_record.h"
#include "store/money.h"
#include "store/update_report.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace brisvana {

struct RecordingResult {
    enum class Outcome {
        Recorded,      // stored everywhere; ROW holds the report row
        Unregistered,  // the register lacks the device: nothing written
        AlreadyStored, // the same reading is stored already: nothing written
    };
    Outcome outcome = Outcome::Unregistered;
    QString sn;
    ReportRowTexts row;
};

// Records the decoded device R, received as PAGES (6 x 64 digits), in the
// update NUMERO_ACTUALIZACAO: the report rows (update_report::addRow), the
// register, the reading (TbActualizacoes), its daily takings (TbDiario) and
// the raw record (TbRegistosBrutos), all in one transaction over the three
// files of WORKINGFOLDER. TOTALS changes only when the device was stored.
// Pool timers (type "A") and machines (any other type) differ in the counters
// they keep. Throws DatabaseError (about the file whose statement failed) or
// RecordingError; nothing is written then.
RecordingResult recordCollection(const QString &workingFolder, const RegistoRecolha &r, const QStringList &pages,
                                 qint32 numero_actualizacao, UpdateReportTotals &totals,
                                 const QDateTime &now = QDateTime::currentDateTime());

class RecordingError : public std::exception {
public:
    explicit RecordingError(QByteArray what) : m_what(std::move(what)) {}
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

} // namespace brisvana
