/*
 * Finds the active devices that are overdue for a reading and stores them for the printed list.
 * lastReadingDay reads the day at the start of a Data_ult_act text. refreshPriorityVisits keeps
 * the active Tbdef rows whose day is at or before the limit or cannot be read, orders them by
 * client, and refills the two scratch tables in one transaction.
 */
#include "queries/priority/priority_visits.h"

#include "platform/name_order.h"
#include "store/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace brisvana {

QDate lastReadingDay(const QString &dataUltAct)
{
    // Only the first ten characters count, so a trailing time is ignored; the dash form is tried
    // before the slash form.
    const QString day = dataUltAct.left(10);
    QDate date = QDate::fromString(day, QStringLiteral("dd-MM-yyyy"));
    if (!date.isValid())
        date = QDate::fromString(day, QStringLiteral("dd/MM/yyyy"));
    return date;
}

std::vector<OverdueDevice> refreshPriorityVisits(const QString &folder, int days, const QString &daysText,
                                                 const QDate &today)
{
    // Example: on the 31st with 30 days, the limit is the 1st. A device last read on the 1st is
    // overdue, and one read on the 2nd is not.
    const QDate limit = today.addDays(-days);
    Database db(DatabaseFile::Definicoes, folder);
    std::vector<OverdueDevice> overdue;
    {
        // The query lives in its own block, so it goes out of scope before the transaction below
        // begins.
        QSqlQuery q = db.run(QStringLiteral("SELECT Cliente_Nome, Cliente_localidade, sn, descricao, Data_ult_act "
                                            "FROM Tbdef WHERE Activo = 1 ORDER BY rowid"));
        while (q.next()) {
            const QDate last = lastReadingDay(q.value(4).toString());
            if (!last.isValid() || last <= limit) {
                overdue.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString()});
            }
        }
    }
    // One client's devices stay together, in register order.
    const NameOrder order;
    std::stable_sort(overdue.begin(), overdue.end(),
                     [&order](const OverdueDevice &a, const OverdueDevice &b) { return order(a.nome, b.nome); });

    // Both tables are emptied and refilled inside one transaction; if any call throws, the commit
    // is not reached.
    db.beginTransaction();
    db.run(QStringLiteral("DELETE FROM TbAuxiliar"));
    db.run(QStringLiteral("DELETE FROM TbAparelhos"));
    QList<QVariantList> auxiliar;
    QList<QVariantList> aparelhos;
    for (const OverdueDevice &d : overdue) {
        auxiliar.append({d.nome, d.localidade, d.sn, d.descricao, d.dataUltAct});
        aparelhos.append({d.nome, d.localidade, d.sn, d.descricao, d.dataUltAct, daysText});
    }
    db.insertRows(QStringLiteral("TbAuxiliar"),
                  {QStringLiteral("Nome"), QStringLiteral("Localidade"), QStringLiteral("sn"),
                   QStringLiteral("descricao"), QStringLiteral("Data_ult_act")},
                  auxiliar);
    db.insertRows(QStringLiteral("TbAparelhos"),
                  {QStringLiteral("Nome"), QStringLiteral("Localidade"), QStringLiteral("sn"),
                   QStringLiteral("descricao"), QStringLiteral("Data_ult_act"), QStringLiteral("n_dias")},
                  aparelhos);
    db.commit();
    return overdue;
}

} // namespace brisvana
