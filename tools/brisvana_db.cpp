// brisvana-db init FOLDER
// Creates the three database files, with the one settings row, and copies the
// report templates beside them. Refuses when any of the files is already there.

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
           "  report templates beside them; existing files are never overwritten\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args[1] != QLatin1String("init"))
        return usage(err);

    const QString folder = QDir(args[2]).absolutePath();
    try {
        brisvana::createWorkingFolder(folder);
    } catch (const brisvana::WorkingFolderError &error) {
        err << "brisvana-db: " << error.text() << "\n";
        return 1;
    }
    out << "Created the database files in " << folder << "\n";
    return 0;
}
