// brisvana-db init FOLDER
// Creates the three database files, with the one settings row, and copies the
// report templates beside them. Refuses when any of the files is already there.
// brisvana-db check-readings FOLDER
// Checks every reading stored in FOLDER's Dados.mdb against the device's
// reading before it and keeps what disagrees in TbAlertas.

#include "store/database.h"
#include "store/reading_alerts.h"
#include "store/working_folder_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

int usage(QTextStream &err)
{
    err << "usage: brisvana-db init FOLDER\n"
           "  creates Definições.mdb, Dados.mdb and Reports.mdb in FOLDER, with the\n"
           "  report templates beside them; existing files are never overwritten\n"
           "       brisvana-db check-readings FOLDER\n"
           "  checks every reading stored in FOLDER against the device's reading before\n"
           "  it and keeps the alerts; a reading already checked gets no alert twice\n";
    return 2;
}

int checkReadings(const QString &folder, QTextStream &out, QTextStream &err)
{
    try {
        brisvana::Database dados(brisvana::DatabaseFile::Dados, folder);
        dados.beginTransaction();
        QString error;
        const int added =
            brisvana::reading_alerts::checkStoredReadings(dados.connection(), QStringLiteral("main"), &error);
        if (added < 0) {
            dados.rollback();
            err << "brisvana-db: " << dados.path() << ": " << error << "\n";
            return 1;
        }
        dados.commit();
        out << "Checked the readings in " << folder << ": " << added << " new alerts\n";
        return 0;
    } catch (const brisvana::DatabaseError &error) {
        err << "brisvana-db: " << QDir(folder).filePath(error.fileName()) << ": " << error.detail() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("init") && args[1] != QLatin1String("check-readings")))
        return usage(err);

    const QString folder = QDir(args[2]).absolutePath();
    if (args[1] == QLatin1String("check-readings"))
        return checkReadings(folder, out, err);
    try {
        brisvana::createWorkingFolder(folder);
    } catch (const brisvana::WorkingFolderError &error) {
        err << "brisvana-db: " << error.text() << "\n";
        return 1;
    }
    out << "Created the database files in " << folder << "\n";
    return 0;
}
