#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace brisvana {

// The takings and the operator's income month by month, for one client, one
// town or one device, beside the same months of the year before.
namespace trend {

// Whose takings: a client (a name in one locality; an empty locality
// stands for days written without one), every client of a town, or one
// device wherever it stood.
struct Selection {
    enum class Kind { Client, Locality, Device };
    Kind kind = Kind::Client;
    QString nome;       // Client
    QString localidade; // Client, Locality
    QString sn;         // Device
};

// At most ten years of months at a time.
constexpr int kMaxMonths = 120;

// Amounts in cents.
struct Month {
    QDate first; // the month's first day
    qint64 takings = 0;
    qint64 income = 0;
    qint64 previousTakings = 0; // the same month a year before
    qint64 previousIncome = 0;
};

// The months from FIRST's month to LAST's (inclusive). A month's income is
// the revenue between dates of its first and last day for the same
// selection, to the cent; its takings add the Valor of the same days of
// takings (TbDiario of Dados.mdb). Writes nothing. Throws DatabaseError.
std::vector<Month> run(const QString &folder, const Selection &selection, const QDate &first, const QDate &last);

// The number of months from FIRST's month to LAST's, both counted; 0 when
// LAST's month comes before FIRST's.
int monthCount(const QDate &first, const QDate &last);

// What the selection offers, from the days of takings: the towns and the
// devices, each once, in the order of names (NameOrder). Throws
// DatabaseError.
QStringList localities(const QString &folder);
QStringList devices(const QString &folder);

// What a result is: "Evolução", whose takings, and the months.
QString title(const Selection &selection, const QDate &first, const QDate &last, const QLocale &language);

// A month as the chart's axis and the grid name it, in LANGUAGE (the run's
// language): "jan. 2024" / "Jan 2024".
QString monthText(const QDate &month, const QLocale &language);

} // namespace trend
} // namespace brisvana
