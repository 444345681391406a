// Two workstations on one server store: two programs, each on its own
// working folder, record keys at the same moment, a hundred times over.
// Whether they read the same key or two different keys, every reading is
// stored exactly once, with its days and raw record, and the register's
// counters add up.

#include "store/database.h"
#include "store/server_config.h"
#include "support/working_folder.h"

#include <QProcess>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

constexpr int kRounds = 100;
const QStringList kDevices{QStringLiteral("A010001"), QStringLiteral("A010002"), QStringLiteral("A010003"),
                           QStringLiteral("A010004")};

// Round ROUND's reading of device SN: a day later each round, with the
// accumulated counter grown by the three days' takings.
QString deviceText(const QString &sn, int round)
{
    const QDate day = QDate(2026, 1, 1).addDays(round);
    return QStringLiteral("device %1\n  read %2 10:00\n  slots 600 0 0 0 0\n  accumulated %3\n  days 2\n"
                          "  daily 100 200 300\n  resets 1\nend\n")
        .arg(sn, day.toString(Qt::ISODate))
        .arg(600 * (round + 1));
}

QString writeKey(const QString &folder, const QString &name, const QStringList &devices, int round)
{
    QString text = QStringLiteral("key 3B000019E6C2\n");
    for (const QString &sn : devices)
        text += deviceText(sn, round);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

} // namespace

class TestConcurrentRecording : public QObject {
    Q_OBJECT

private slots:
    void everyReadingStoredOnce()
    {
        if (!testsOnServer())
            QSKIP("two workstations share a server store only");
        WorkingFolder first;
        QTemporaryDir second;
        QVERIFY(QFile::copy(first.storeFile(DatabaseFile::Definicoes), serverConfigPath(second.path())));
        {
            Database definicoes(DatabaseFile::Definicoes, first.path());
            for (const QString &sn : kDevices)
                definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, "
                                              "Cliente_Nome, Cliente_localidade) VALUES ('A', ?, 50, 'Mesa', 1, "
                                              "'Café Alfa', 'Braga')"),
                               {sn});
        }
        QTemporaryDir keys;
        int expected = 0;
        int skipped = 0;
        for (int round = 0; round < kRounds; ++round) {
            // Even rounds: both read the same key; odd rounds: each its own.
            const bool sameKey = round % 2 == 0;
            const QString a = writeKey(keys.path(), QStringLiteral("a.txt"), kDevices.mid(0, 2), round);
            const QString b = sameKey ? a : writeKey(keys.path(), QStringLiteral("b.txt"), kDevices.mid(2, 2), round);
            QVERIFY(!a.isEmpty() && !b.isEmpty());
            QProcess one;
            QProcess other;
            one.start(QStringLiteral(BRISVANA_RECORD_KEY), {first.path(), a});
            other.start(QStringLiteral(BRISVANA_RECORD_KEY), {second.path(), b});
            int stored = 0;
            for (QProcess *p : {&one, &other}) {
                QVERIFY(p->waitForFinished(60000));
                const QString out = QString::fromUtf8(p->readAllStandardOutput());
                QVERIFY2(p->exitCode() == 0, qPrintable(out + QString::fromUtf8(p->readAllStandardError())));
                const QStringList words = out.split(QLatin1Char(' '));
                QCOMPARE(words.size(), 4);
                stored += words[1].toInt();
                skipped += words[3].toInt();
            }
            QCOMPARE(stored, sameKey ? 2 : 4);
            expected += stored;
        }
        QCOMPARE(skipped, kRounds); // two per round that read one key twice

        Database dados(DatabaseFile::Dados, first.path());
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), expected);
        QCOMPARE(dados
                     .value(QStringLiteral("SELECT count(*) FROM (SELECT sn, DataHora FROM TbActualizacoes "
                                           "GROUP BY sn, DataHora HAVING count(*) > 1) d"))
                     .toInt(),
                 0);
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbDiario")).toInt(), 3 * expected);
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbRegistosBrutos")).toInt(), expected);
        // Each program took a number of its own for each of its updates.
        QCOMPARE(dados
                     .value(QStringLiteral("SELECT count(*) FROM (SELECT NActualizacao FROM TbActualizacoes "
                                           "GROUP BY NActualizacao HAVING count(DISTINCT datasis) > 1) n"))
                     .toInt(),
                 0);
        // And no two updates share their stamp, begun in the same second as
        // they often are here: the update list has each one on its own.
        QCOMPARE(dados
                     .value(QStringLiteral("SELECT count(*) FROM (SELECT datasis FROM TbActualizacoes "
                                           "GROUP BY datasis HAVING count(DISTINCT NActualizacao) > 1) s"))
                     .toInt(),
                 0);
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbListaActualizacoes")).toInt(),
                 dados.value(QStringLiteral("SELECT count(DISTINCT NActualizacao) FROM TbActualizacoes")).toInt());
        Database definicoes(DatabaseFile::Definicoes, first.path());
        QCOMPARE(definicoes.value(QStringLiteral("SELECT sum(nresets) FROM Tbdef")).toInt(), expected);
        QCOMPARE(definicoes.value(QStringLiteral("SELECT NActualizacoes FROM \"TbComunicações\"")).toInt(),
                 1 + 2 * kRounds);
        QCOMPARE(definicoes.value(QStringLiteral("SELECT max(Total_acumulado) FROM Tbdef")).toInt(), 600 * kRounds);
    }
};

QTEST_GUILESS_MAIN(TestConcurrentRecording)
#include "tst_concurrent_recording.moc"
