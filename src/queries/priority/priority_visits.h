#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace brisvana {

// The printed list's template in the working folder.
inline QString priorityVisitsTemplate()
{
    return QStringLiteral("disp_a_actualizar.rpt");
}

// The day in the first ten characters of a last update (Data_ult_act):
// DD-MM-YYYY as the recordings and the editor write it, or DD/MM/YYYY;
// invalid when they hold none.
QDate lastReadingDay(const QString &dataUltAct);

// An active device of the register that has not been read for too long.
struct OverdueDevice {
    QString nome;
    QString localidade;
    QString sn;
    QString descricao;
    QString dataUltAct;
};

// The active devices whose last reading (the date in the first ten
// characters of Data_ult_act) is on or before TODAY minus DAYS, sorted by
// client name (NameOrder), the register's order within a name. A device whose last
// reading date is missing or cannot be read is listed too: as far as the
// program can tell it has never been read. Refills the scratch tables
// TbAuxiliar and TbAparelhos of Definições.mdb in FOLDER (TbAparelhos with
// DAYSTEXT in n_dias), which the printed list reads. Throws DatabaseError.
std::vector<OverdueDevice> refreshPriorityVisits(const QString &folder, int days, const QString &daysText,
                                                 const QDate &today = QDate::currentDate());

} // namespace brisvana
