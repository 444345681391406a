#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

class Database;

// The takings of one device at a client, or of all the client's devices, day
// by day over a range of days, with the operator's income, the best and worst
// days and the total and average income. The register (Tbdef of
// Definições.mdb) offers the clients, their localities and their devices; the
// daily takings come from TbDiario of Dados.mdb. Texts are compared exactly,
// letter case included; rows come in the order in which they were added.
namespace client_query {

// The client names of the register, each once, in the order of their first
// device. A device without a client name offers nothing to choose.
QStringList clientNames(Database &definicoes);

// The localities of CLIENT, each once, in register order.
QStringList localities(Database &definicoes, const QString &client);

// The devices of CLIENT at LOCALITY, in register order, and the client's
// details as the last of those devices holds them: the address, then "Tel: ",
// "Tlm: " and "NIF:" lines, joined by carriage return and line feed.
struct Place {
    QStringList serials;
    QString details;
};
Place place(Database &definicoes, const QString &client, const QString &locality);

struct Request {
    QString client;
    QString locality;
    QString sn;              // the device of the single-device mode
    bool allDevices = false; // every device of the client at the locality
    bool poolTimers = true;  // all-devices mode: list pool timers (type "A")
    bool machines = true;    // all-devices mode: list machines (type "B")
    QDate first;             // inclusive
    QDate last;
};

// One row of the result: a day, or in all-devices mode a day and a device.
struct Row {
    QDate day;
    QString sn;              // the listed device; the device, or "-", in single-device mode
    bool hasTakings = false; // a reading stands for this row
    qint64 apuro = 0;        // cents: the sum of the day's readings
    int percentagem = 0;     // the share of the day's last reading
    qint64 income = 0;       // thousandths of a euro
    bool highest = false;    // the highest takings of the range
    bool lowest = false;     // the lowest takings of the range
};

struct Result {
    std::vector<Row> rows;
    int rowsWithTakings = 0;
    qint64 maximum = 0; // cents; meaningful when rowsWithTakings > 0
    qint64 minimum = 0;
    float totalIncome = 0.0f;   // euros, summed in single precision as the rows are shown
    double averageIncome = 0.0; // euros, rounded to 3 decimals; 0 without takings
};

// The longest period the query covers: ten years. It shows a row a day (and
// device), so a longer period is refused rather than filled.
constexpr int kMaxYears = 10;

// Whether FIRST to LAST (inclusive; FIRST not after LAST) is a period the
// query covers: LAST comes before the same day ten years after FIRST.
bool periodCovered(const QDate &first, const QDate &last);

// Runs the query and leaves its rows in the scratch table TbAuxiliar of
// Dados.mdb (emptied first): one row per day in single-device mode, one per
// day and listed device in all-devices mode, in the order of RESULT.rows.
//
// Single-device mode counts the readings of REQUEST.sn recorded for the
// client at the locality. All-devices mode lists, in the order of their first
// reading, the devices with a reading of a chosen type for the client at the
// locality inside the range (one blank entry when there is none), and counts
// for each only the takings recorded for that client and locality: a device
// that moved from another client does not bring that client's money along.
// A period that is not covered (reversed, or longer than periodCovered
// allows) gives no rows and touches nothing. Throws DatabaseError.
Result run(const QString &workingFolder, const Request &request);

// The texts of a result row in grid order: in single-device mode day,
// income, share and takings; in all-devices mode day, serial number, income,
// share and takings. A row without takings shows "-" in its value columns.
QStringList gridTexts(const Row &row, bool allDevices);

// The serial number that the all-devices mode lists when no device qualifies.
QString blankSerial();

} // namespace client_query
} // namespace brisvana
