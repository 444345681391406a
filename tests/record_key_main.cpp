// Records every device of a key image into a working folder, as one
// transfer does, without the line: the concurrency tests start several of
// these at once, each as a workstation of its own.
//
//   record_key FOLDER KEYFILE     prints "stored N skipped M"

#include "key_image.h"
#include "link/decoding.h"
#include "store/database.h"
#include "store/recording.h"
#include "store/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace brisvana;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: record_key FOLDER KEYFILE\n");
        return 2;
    }
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 2;
    }
    QString error;
    const KeyImage key = parseKeyImage(QString::fromUtf8(file.readAll()), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    try {
        Recorder recorder(args[1]);
        const qint32 numero = recorder.updateNumber();
        UpdateReportTotals totals;
        int stored = 0;
        for (const Pages &pages : key.devices) {
            QStringList texts;
            for (const QByteArray &page : pages)
                texts << QString::fromLatin1(page);
            const RecordingResult result = recorder.record(descodifica_leitura(pages), texts, numero, totals);
            if (result.outcome == RecordingResult::Outcome::Unregistered) {
                std::fprintf(stderr, "%s is not registered\n", qPrintable(result.sn));
                return 1;
            }
            if (result.outcome == RecordingResult::Outcome::Recorded)
                ++stored;
        }
        Database definicoes(DatabaseFile::Definicoes, args[1]);
        advanceUpdateNumber(definicoes);
        std::printf("stored %d skipped %d\n", stored, totals.readingsSkipped);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
