#pragma once

#include "store/database.h"
#include "store/device_register.h"
#include "store/recording.h"

#include <QDate>
#include <QtTest>

#include <vector>

namespace brisvana::test {

// A small route recorded through the real recording: two pool timers and a
// machine at two clients (one whose name needs quoting in a CSV file), read
// in updates of their own, as transfers store them.
struct RouteDevice {
    char tipo;
    int p1, p2, p3;
    const char *nome;
    const char *localidade;
    int percentagem;

    QString sn() const
    {
        return QStringLiteral("%1%2%3%4")
            .arg(QLatin1Char(tipo))
            .arg(p1, 2, 10, QLatin1Char('0'))
            .arg(p2, 2, 10, QLatin1Char('0'))
            .arg(p3, 2, 10, QLatin1Char('0'));
    }
};

inline const RouteDevice kRouteDevices[] = {
    {'A', 5, 12, 3, "Café \"Central\"; Lda", "Braga", 40},
    {'B', 1, 1, 1, "Café \"Central\"; Lda", "Braga", 50},
    {'A', 0, 0, 7, "Bar Beta", "Porto", 45},
};

inline const QDate kRouteFirstDay(2026, 3, 1);

// Puts the route's devices in the register of FOLDER.
inline void registerRoute(const QString &folder)
{
    Database definicoes(DatabaseFile::Definicoes, folder);
    for (const RouteDevice &d : kRouteDevices) {
        RegisterEntry e;
        e.tipo = QString(QLatin1Char(d.tipo));
        e.sn = d.sn();
        e.percentagem = d.percentagem;
        e.nome = QString::fromUtf8(d.nome);
        e.localidade = QString::fromUtf8(d.localidade);
        e.descricao = QStringLiteral("Mesa");
        e.activo = 1;
        device_register::addDevice(definicoes, e);
    }
}

// The record of device D read on DAY at HOUR with TAKINGS cents over three
// days.
inline RegistoRecolha routeReading(const RouteDevice &d, const QDate &day, int hour, int takings)
{
    RegistoRecolha r;
    r.tipo_equipamento = d.tipo;
    r.sn_par1 = quint8(d.p1);
    r.sn_par2 = quint8(d.p2);
    r.sn_par3 = quint8(d.p3);
    r.dia_leitura = quint8(day.day());
    r.mes_leitura = quint8(day.month());
    r.ano_leitura = quint8(day.year() - 2000);
    r.hora_leitura = quint8(hour);
    r.minuto_leitura = 7;
    r.keysn = QStringLiteral("BA9876543210");
    r.total_hor = {takings, 0, 0, 0, 0};
    r.Total_acumulado = 100000 + takings;
    r.Ndias = 3;
    for (int i = 0; i < RegistoRecolha::kDays; ++i)
        r.valores_diarios[i] = i < 3 ? takings / 3 + i : 0;
    return r;
}

// Records update UPDATE (from 1) of the three devices in FOLDER, nine days
// apart each; gives the report rows the recording handed over.
inline std::vector<UpdateReportRow> recordRouteUpdate(const QString &folder, int update)
{
    const QStringList pages(6, QString(64, QLatin1Char('1')));
    UpdateReportTotals totals;
    const QDate day = kRouteFirstDay.addDays(update * 9);
    std::vector<UpdateReportRow> rows;
    for (int i = 0; i < 3; ++i) {
        const RecordingResult result =
            recordCollection(folder, routeReading(kRouteDevices[i], day, 9 + i, 1000 * (i + 1) + update * 7), pages,
                             update, totals, QDateTime(day, QTime(18, i)));
        if (result.outcome != RecordingResult::Outcome::Recorded)
            QTest::qFail("a device of the route was not recorded", __FILE__, __LINE__);
        rows.push_back(result.row);
    }
    return rows;
}

} // namespace brisvana::test
