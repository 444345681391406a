#pragma once

#include <QString>

#include <array>
#include <vector>

namespace brisvana {

class Database;

// The ten cells of a device row of the update report.
using ReportRowTexts = std::array<QString, 10>;

// One device row of the update report, as the recording made it.
struct UpdateReportRow {
    QString nome;
    QString localidade;
    QString sn;
    QString descricao;
    qint64 apuro = 0; // cents
    int percentagem = 0;
    float receita = 0.0f; // cents, single precision
    qint32 acumulado = 0; // cents
    QString dataHora;     // the device's reading time, DD-MM-YYYY às HH:MM
    int ndias = 0;

    // The grid's cells: amounts as E,CC, the income in euros to 3 decimals.
    ReportRowTexts texts() const;
};

// The report of the update being received: its device rows and totals,
// carried from one recorded device to the next until the transfer ends.
struct UpdateReportTotals {
    int linhas_relatorio = 0;   // device rows in the report grid
    qint64 total_apuro = 0;     // cents
    float total_receita = 0.0f; // cents, single precision
    QString data_sistema;       // DD-MM-YYYY @HH:MM:SS of the first recorded device
    int readingsSkipped = 0;    // devices whose reading was already stored

    // Counts ROW into the rows and the two totals.
    void count(const UpdateReportRow &row);
};

// The report of one update lives in TbActualização (what the printed report
// shows) and, with the update's number, in TbRelatorioEmCurso of Reports.mdb.
// An update read in several attempts (after a bad frame, a device missing
// from the register, or a restart in between) is one update, since its
// number only advances when a transfer ends, and so one report.
namespace update_report {

// Adds ROW of update NUMERO, stamped DATASYS, to TbActualização, Total and
// TbRelatorioEmCurso of the Reports.mdb that DB holds as SCHEMA ("main", or
// the name it is attached as).
void addRow(Database &db, const QString &schema, qint32 numero, const UpdateReportRow &row, const QString &datasys);

// The start of reading update NUMERO, in one transaction of REPORTS: the rows
// of earlier updates are let go, and TbActualização holds exactly the rows
// already recorded in update NUMERO (none when it is a new update), in the
// order they were recorded. Returns those rows. Throws DatabaseError; the
// tables then stay as they were.
std::vector<UpdateReportRow> begin(Database &reports, qint32 numero);

// The end of update NUMERO: its report is complete (TbActualização and Total
// hold it), so its rows in progress are let go. Throws DatabaseError.
void end(Database &reports, qint32 numero);

// Whether update NUMERO ended although its number is still the one the next
// update would take (the end could not advance it): readings of DADOS were
// stored under it, and REPORTS holds no report of it in progress, as it
// would for an update that is only retried. Throws DatabaseError.
bool endedUnderItsNumber(Database &dados, Database &reports, qint32 numero);

} // namespace update_report
} // namespace brisvana
