#include "queries/priority/priority_visits.h"

#include "platform/name_order.h"
#include "store/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace brisvana {

QDate lastReadingDay(const QString &dataUltAct)
{
    const QString day = dataUltAct.left(10);
    QDate date = QDate::fromString(day, QStringLiteral("dd-MM-yyyy"));
    if (!date.isValid())
        date = QDate::fromString(day, QStringLiteral("dd/MM/yyyy"));
    return date;
}

std::vector<OverdueDevice> refreshPriorityVisits(const QString &folder, int days, const QString &daysText,
                                                 const QDate &today)
{
    const QDate limit = today.addDays(-days);
    Database db(DatabaseFile::Definicoes, folder);
    std::vector<OverdueDevice> overdue;
    {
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

    db.beginTransaction();
    db.run(QStringLiteral("DELETE FROM TbAuxiliar"));
    db.run(QStringLiteral("DELETE FROM TbAparelhos"));
    QSqlQuery auxiliar = db.prepare(QStringLiteral(
        "INSERT INTO TbAuxiliar (Nome, Localidade, sn, descricao, Data_ult_act) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery aparelhos = db.prepare(QStringLiteral(
        "INSERT INTO TbAparelhos (Nome, Localidade, sn, descricao, Data_ult_act, n_dias) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const OverdueDevice &d : overdue) {
        db.execute(auxiliar, {d.nome, d.localidade, d.sn, d.descricao, d.dataUltAct});
        db.execute(aparelhos, {d.nome, d.localidade, d.sn, d.descricao, d.dataUltAct, daysText});
    }
    db.commit();
    return overdue;
}

} // namespace brisvana
