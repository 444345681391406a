// How long recording one device takes on a store that holds ten years of a
// 200-device route. The line gives a device about 220 ms; the recording
// should take a small part of that (target: median under 5 ms).
//
//   bench_recording [FOLDER]   FOLDER keeps the generated store between runs

#include "route_generator.h"

#include "store/database.h"
#include "store/recording.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace brisvana;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    if (!QFileInfo::exists(QDir(folder).filePath(databaseFileName(DatabaseFile::Dados)))) {
        createDatabaseFiles(folder);
        QElapsedTimer t;
        t.start();
        const bench::RouteCounts counts = bench::generateRoute(folder, bench::RouteSize{});
        std::printf("generated %lld readings and %lld daily rows in %.1f s\n", counts.readings, counts.dailyRows,
                    t.elapsed() / 1000.0);
    }

    // A transfer of the whole route: every device read today.
    std::vector<double> millis;
    UpdateReportTotals totals;
    const QDate today = QDate::currentDate();
    // A key of its own for every run, so that no reading repeats an earlier one.
    const QString key = QStringLiteral("%1").arg(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFFFFFFLL, 12, 16,
                                                 QLatin1Char('0')).toUpper();
    for (int d = 0; d < 200; ++d) {
        RegistoRecolha r;
        r.tipo_equipamento = d % 3 == 2 ? 'B' : 'A';
        r.sn_par1 = quint8(10 + d / 100);
        r.sn_par2 = quint8(d / 10 % 10 * 10 + 1);
        r.sn_par3 = quint8(d % 10 * 10 + 3);
        r.dia_leitura = quint8(today.day());
        r.mes_leitura = quint8(today.month());
        r.ano_leitura = quint8(today.year() - 2000);
        r.hora_leitura = quint8(8 + d / 30);
        r.minuto_leitura = quint8(d % 60);
        r.keysn = key;
        r.total_hor = {1000 + d, 200, 0, 0, 50};
        r.Total_acumulado = 500000 + d;
        r.Ndias = 45; // 40 daily rows, the most a reading has
        for (int i = 0; i < RegistoRecolha::kDays; ++i)
            r.valores_diarios[i] = 100 * i;
        const QStringList pages(6, QString(64, QLatin1Char('0')));
        QElapsedTimer t;
        t.start();
        const RecordingResult result = recordCollection(folder, r, pages, 99999, totals);
        millis.push_back(t.nsecsElapsed() / 1e6);
        if (result.outcome != RecordingResult::Outcome::Recorded) {
            std::fprintf(stderr, "device %s was not recorded\n", qPrintable(result.sn));
            return 1;
        }
    }
    std::sort(millis.begin(), millis.end());
    const auto at = [&](double q) { return millis[size_t(q * double(millis.size() - 1))]; };
    std::printf("recording one device (40 daily rows), %zu devices: median %.2f ms, p90 %.2f ms, max %.2f ms\n",
                millis.size(), at(0.5), at(0.9), millis.back());
    return 0;
}
