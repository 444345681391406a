#pragma once

#include "store/collection_record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace brisvana {

// The report of the update being received: its device rows and totals,
// carried from one recorded device to the next until the transfer ends.
struct UpdateReportTotals {
    int linhas_relatorio = 0;   // device rows in the report grid
    qint64 total_apuro = 0;     // cents
    float total_receita = 0.0f; // cents, single precision
    QString data_sistema;       // DD-MM-YYYY @HH:MM:SS of the first recorded device
    int readingsSkipped = 0;    // devices whose reading was already stored
};

// The ten cells of a device row of the update report.
using ReportRowTexts = std::array<QString, 10>;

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

// The operator's income of TAKINGS cents at PERCENT: percent x takings / 100
// in single precision, fractions kept (1234 at 40 gives 493.6).
float receita(qint64 takingsCents, int percent);

// CENTS / 100 rounded to 3 decimals, halves to the even digit, in single
// precision, and its text as the system writes a number (up to 7 significant
// digits, the system's decimal separator, no trailing zeros).
double eurosRounded(float cents);
QString eurosText(float cents);

// Records the decoded device R, received as PAGES (6 x 64 digits), in the
// update NUMERO_ACTUALIZACAO: the report rows (TbActualização, Total), the
// register, the reading (TbActualizacoes), its daily takings (TbDiario) and
// the raw record (TbRegistosBrutos), all in one transaction over the three
// files of WORKINGFOLDER. TOTALS changes only when the device was stored.
// Pool timers (type "A") and machines (any other type) differ in the counters
// they keep. Throws DatabaseError or RecordingError; nothing is written then.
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
