// brisvana-db init FOLDER
// Creates the three database files, with the one settings row, and copies the
// report templates beside them. Refuses when any of the files is already there.

#include "store/database.h"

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

// The templates shipped with the program: BRISVANA_TEMPLATES when set, else
// where an installation puts them (share/brisvana/templates beside the bin
// folder), else next to the executable, else the source tree's templates.
QString templatesFolder()
{
    const QString env = qEnvironmentVariable("BRISVANA_TEMPLATES");
    if (!env.isEmpty())
        return env;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString &place : {QStringLiteral(BRISVANA_INSTALLED_TEMPLATES), QStringLiteral("templates")}) {
        const QDir candidate(programFolder.filePath(place));
        if (candidate.exists())
            return candidate.absolutePath();
    }
    return QStringLiteral(BRISVANA_SOURCE_TEMPLATES);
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
    const QDir templates(templatesFolder());
    const QStringList templateFiles = templates.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    for (const QString &name : templateFiles) {
        if (QFileInfo::exists(QDir(folder).filePath(name))) {
            err << "brisvana-db: " << QDir(folder).filePath(name) << " already exists; nothing was created\n";
            return 1;
        }
    }

    try {
        brisvana::createDatabaseFiles(folder);
    } catch (const brisvana::DatabaseError &error) {
        err << "brisvana-db: " << QDir(folder).filePath(error.fileName()) << ": " << error.detail() << "\n";
        return 1;
    }
    for (const QString &name : templateFiles) {
        if (!QFile::copy(templates.filePath(name), QDir(folder).filePath(name))) {
            err << "brisvana-db: cannot copy the template " << name << " into " << folder << "\n";
            return 1;
        }
    }
    out << "Created the database files in " << folder << "\n";
    return 0;
}
