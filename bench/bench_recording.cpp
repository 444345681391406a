// Recording one device, as a transfer does it, on stores of a 200-device
// route holding 1, 10 and 20 years of history, beside its floor: one durable
// commit of the same rows, by the same engine with its statements prepared,
// into a single file on the same disk. Wall time and processor time per
// device, medians over the 200 devices of one transfer. On the ten-year
// store, also the part of a recording that checks the reading against the
// device's previous one (look-up, checks, alerts), which must stay a small
// part of it.
//
//   bench_recording [FOLDER]   FOLDER keeps the generated stores between runs

#include "route_generator.h"

#include "store/database.h"
#include "store/reading_alerts.h"
#include "store/recording.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

using namespace brisvana;

namespace {

// The processor time spent so far, in the program itself and in the kernel
// for it. The system counts it in ticks: it is read over a whole transfer.
std::pair<double, double> cpuMillis()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec) / 1e3,
            double(u.ru_stime.tv_sec) * 1e3 + double(u.ru_stime.tv_usec) / 1e3};
}

double wallMillis()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    double wall = 0;   // median per device
    double user = 0;   // processor time per device, in the program
    double kernel = 0; // and in the kernel for it
};

// The median of WALL, and the processor time from FROM to now per device.
Figures figures(std::vector<double> wall, const std::pair<double, double> &from)
{
    std::sort(wall.begin(), wall.end());
    const auto [user, kernel] = cpuMillis();
    const double devices = double(wall.size());
    return {wall[wall.size() / 2], (user - from.first) / devices, (kernel - from.second) / devices};
}

Figures recordTransfer(const QString &folder)
{
    std::vector<double> wall;
    UpdateReportTotals totals;
    const QStringList pages(6, QString(64, QLatin1Char('0')));
    const std::vector<RegistoRecolha> devices = bench::transferOfTheRoute();
    const auto from = cpuMillis();
    Recorder recorder(folder);
    for (const RegistoRecolha &r : devices) {
        const double w = wallMillis();
        const RecordingResult result = recorder.record(r, pages, 99999, totals);
        wall.push_back(wallMillis() - w);
        if (result.outcome != RecordingResult::Outcome::Recorded) {
            std::fprintf(stderr, "device %s was not recorded\n", qPrintable(result.sn));
            std::exit(1);
        }
    }
    return figures(wall, from);
}

// The checks alone, as the recording makes them, for the devices of a
// transfer recorded once more: each in a transaction rolled back, so that
// the store stays as the recording left it. Every device disagrees with its
// previous reading, so every check stores an alert, the dearer path.
Figures checkTransfer(const QString &folder)
{
    std::vector<double> wall;
    Database db(DatabaseFile::Definicoes, folder);
    db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
    const std::vector<RegistoRecolha> devices = bench::transferOfTheRoute();
    const auto from = cpuMillis();
    for (RegistoRecolha r : devices) {
        r.Total_acumulado += 1;
        db.beginTransaction();
        const double w = wallMillis();
        const std::optional<CheckedReading> previous =
            reading_alerts::previousReading(db, QStringLiteral("dados"), r.sn_texto());
        if (previous) {
            reading_alerts::store(db, QStringLiteral("dados"),
                                  {r.sn_texto(), QStringLiteral("bench"), 99999, r.data_leitura_texto(), 1},
                                  checkReading(*previous, checkedReadingOf(r)));
        }
        wall.push_back(wallMillis() - w);
        db.rollback();
    }
    return figures(wall, from);
}

// The floor: the rows a device's recording writes (three report rows, the
// register row, the reading, 40 daily rows, the raw record) and the two
// look-ups it makes, in one transaction of one file.
class SingleFileFloor {
public:
    explicit SingleFileFloor(const QString &path)
    {
        QFile::remove(path);
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        QStringList tables;
        for (DatabaseFile file : allDatabaseFiles()) {
            for (const QString &sql : schema::createStatements(file)) {
                // Definições.mdb and Dados.mdb both have a TbAuxiliar.
                if (sql.contains(QLatin1String("\"TbAuxiliar\"")) && tables.contains(QStringLiteral("TbAuxiliar")))
                    continue;
                if (sql.contains(QLatin1String("\"TbAuxiliar\"")))
                    tables << QStringLiteral("TbAuxiliar");
                exec(sql.toUtf8());
            }
        }
        exec("BEGIN");
        for (const RegistoRecolha &r : bench::transferOfTheRoute()) {
            exec(QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, "
                                "Cliente_localidade) VALUES ('A', '%1', 40, 'Mesa', 1, 'Café', 'Braga')")
                     .arg(r.sn_texto())
                     .toUtf8());
        }
        exec("COMMIT");
        m_lookUp = prepare("SELECT Cliente_Nome, Cliente_localidade, percentagem, descricao FROM Tbdef "
                           "WHERE sn = ? ORDER BY rowid DESC LIMIT 1");
        m_stored = prepare("SELECT 1 FROM TbActualizacoes WHERE sn = ? AND DataHora = ? AND keysn = ? "
                           "AND Total_acumulado = ? LIMIT 1");
        for (const char *table : {"\"TbActualização\"", "Total"}) {
            m_reportRows.push_back(prepare(QStringLiteral("INSERT INTO %1 (Datasys, Nome, Localidade, sn, descricao, "
                                                          "apuro, percentagem, receita, Acumulado, Data_hora, Ndias) "
                                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                               .arg(QString::fromUtf8(table))
                                               .toUtf8()));
        }
        m_inProgress = prepare("INSERT INTO TbRelatorioEmCurso (NActualizacao, Datasys, Nome, Localidade, sn, "
                               "descricao, apuro, percentagem, receita, Acumulado, Data_hora, Ndias) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_register = prepare("UPDATE Tbdef SET Total_acumulado = ?, nresets = nresets + ?, njogos = njogos + ?, "
                             "nprogs = nprogs + ?, Data_ult_act = ? WHERE sn = ?");
        m_reading = prepare("INSERT INTO TbActualizacoes (Nome, Cliente_localidade, sn, apuro, percentagem, "
                            "descricao, receita, Total_acumulado, DataHora, Ndias, datasis, total_hor0, total_hor1, "
                            "total_hor2, total_hor3, total_hor4, tars0, tars1, tars2, tars3, tars4, tarf0, tarf1, "
                            "tarf2, tarf3, tarf4, nresets, njogos, nprogs, keysn, NActualizacao) VALUES (?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_daily = prepare("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                          "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_raw = prepare("INSERT INTO TbRegistosBrutos (NActualizacao, sn, paginas, recebido) VALUES (?, ?, ?, ?)");
    }

    ~SingleFileFloor()
    {
        for (sqlite3_stmt *s : m_all)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    Figures transfer()
    {
        std::vector<double> wall;
        const QByteArray pages(6 * 64, '0');
        const std::vector<RegistoRecolha> devices = bench::transferOfTheRoute();
        const auto from = cpuMillis();
        for (const RegistoRecolha &r : devices) {
            const double w = wallMillis();
            record(r, pages);
            wall.push_back(wallMillis() - w);
        }
        return figures(wall, from);
    }

private:
    void exec(const QByteArray &sql) { sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr); }

    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(m_db));
            std::exit(1);
        }
        m_all.push_back(s);
        return s;
    }

    static void bind(sqlite3_stmt *s, int i, const QByteArray &text)
    {
        sqlite3_bind_text(s, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }

    static void run(sqlite3_stmt *s)
    {
        while (sqlite3_step(s) == SQLITE_ROW) { }
        sqlite3_reset(s);
    }

    void record(const RegistoRecolha &r, const QByteArray &pages)
    {
        const QByteArray sn = r.sn_texto().toUtf8();
        const QByteArray when = r.data_leitura_texto().toUtf8();
        const QByteArray key = r.keysn.toUtf8();
        exec("BEGIN");
        bind(m_lookUp, 1, sn);
        run(m_lookUp);
        bind(m_stored, 1, sn);
        bind(m_stored, 2, when);
        bind(m_stored, 3, key);
        sqlite3_bind_int(m_stored, 4, r.Total_acumulado);
        run(m_stored);
        for (sqlite3_stmt *s : m_reportRows) {
            for (int i = 1; i <= 11; ++i)
                bind(s, i, when);
            run(s);
        }
        for (int i = 1; i <= 12; ++i)
            bind(m_inProgress, i, when);
        sqlite3_bind_int(m_inProgress, 8, 40);
        sqlite3_bind_int(m_inProgress, 12, r.Ndias);
        run(m_inProgress);
        for (int i = 1; i <= 4; ++i)
            sqlite3_bind_int(m_register, i, 1);
        bind(m_register, 5, when);
        bind(m_register, 6, sn);
        run(m_register);
        for (int i = 1; i <= 31; ++i)
            sqlite3_bind_int(m_reading, i, i);
        bind(m_reading, 3, sn);
        bind(m_reading, 9, when);
        bind(m_reading, 30, key);
        run(m_reading);
        const QDate day = r.readingDay();
        for (int d = 0; d < 40; ++d) {
            bind(m_daily, 1, sn.left(1));
            bind(m_daily, 2, "Café");
            bind(m_daily, 3, "Braga");
            bind(m_daily, 4, sn);
            bind(m_daily, 5, day.addDays(-d).toString(Qt::ISODate).toUtf8());
            sqlite3_bind_int(m_daily, 6, r.valores_diarios[d]);
            bind(m_daily, 7, day.toString(Qt::ISODate).toUtf8());
            sqlite3_bind_int(m_daily, 8, d);
            sqlite3_bind_int(m_daily, 9, 40);
            run(m_daily);
        }
        sqlite3_bind_int(m_raw, 1, 99999);
        bind(m_raw, 2, sn);
        bind(m_raw, 3, pages);
        bind(m_raw, 4, when);
        run(m_raw);
        exec("COMMIT");
    }

    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_all;
    sqlite3_stmt *m_lookUp = nullptr;
    sqlite3_stmt *m_stored = nullptr;
    std::vector<sqlite3_stmt *> m_reportRows;
    sqlite3_stmt *m_inProgress = nullptr;
    sqlite3_stmt *m_register = nullptr;
    sqlite3_stmt *m_reading = nullptr;
    sqlite3_stmt *m_daily = nullptr;
    sqlite3_stmt *m_raw = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(base);

    SingleFileFloor floor(QDir(base).filePath(QStringLiteral("floor.db")));
    const Figures single = floor.transfer();
    std::printf("floor, one durable single-file commit of a device's rows: median %.2f ms, processor %.2f ms "
                "(kernel %.2f ms)\n",
                single.wall, single.user, single.kernel);
    for (int years : {1, 10, 20}) {
        const QString folder = QDir(base).filePath(QStringLiteral("recording-%1-years").arg(years));
        bench::ensureRouteStore(folder, bench::RouteSize{200, years, 80, 14});
        const Figures f = recordTransfer(folder);
        std::printf("recording one device, %2d years of history: median %.2f ms (%.1f x the floor), processor "
                    "%.2f ms (kernel %.2f ms)\n",
                    years, f.wall, f.wall / single.wall, f.user, f.kernel);
        if (years == 10) {
            const Figures checks = checkTransfer(folder);
            std::printf("  of which the checks of the reading: median %.3f ms (%.1f %% of the recording), processor "
                        "%.3f ms\n",
                        checks.wall, 100.0 * checks.wall / f.wall, checks.user);
        }
    }
    return 0;
}
