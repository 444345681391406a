// brisvana-db init FOLDER
//   Creates the three database files, with the one settings row, and copies
//   the report templates beside them. Refuses when any of the files is
//   already there.
// brisvana-db init --server "host=... dbname=... user=..." FOLDER
//   Writes FOLDER/servidor.conf and creates the three schemas on that
//   PostgreSQL database instead of the files.
// brisvana-db migrate FROM TO
//   Copies the files of working folder FROM into the empty server database
//   of working folder TO, and compares every table afterwards.
// brisvana-db import-access OLD FOLDER
//   Imports the earlier program's Access files of OLD into the new working
//   folder FOLDER (files or server), and compares every table afterwards.
// brisvana-db backup FOLDER [DEST]
//   A consistent copy of the three files into a dated folder of DEST
//   (FOLDER/backups by default), also while the program runs.
// brisvana-db restore BACKUP FOLDER
//   Puts a backup back after checking it; what it replaces is kept.
// brisvana-db check FOLDER
//   The engine's integrity check and the program's own rules; exit code 1
//   when anything is wrong.

// brisvana-db check-readings FOLDER
//   Checks every reading stored in FOLDER's Dados.mdb against the device's
//   reading before it and keeps what disagrees in TbAlertas.
// brisvana-db import-counts FOLDER FILE
//   Stores the cash counted at the cafés of the updates, from a CSV file;
//   a bad line stores nothing of the file.
// brisvana-db terms import FOLDER FILE
// brisvana-db terms export FOLDER FILE [--lang en]
//   Stores the clients' contract terms from a CSV file (a bad line stores
//   nothing of the file), or writes them to one.

#include "platform/whole_file.h"
#include "register/terms_table.h"
#include "store/backup.h"
#include "store/cash_counts.h"
#include "store/contract_terms.h"
#include "store/counts_file.h"
#include "store/database.h"
#include "store/database_error.h"
#include "store/engines/migration.h"
#include "store/folder_check.h"
#include "store/legacy/legacy_import.h"
#include "store/reading_alerts.h"
#include "store/server_config.h"
#include "store/terms_file.h"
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
           "       brisvana-db init --server \"host=H port=P dbname=D user=U\" FOLDER\n"
           "  writes FOLDER/servidor.conf and creates the three schemas on that\n"
           "  PostgreSQL database (the password comes from ~/.pgpass or PGPASSWORD)\n"
           "       brisvana-db migrate FROM TO\n"
           "  copies the files of working folder FROM into the empty server database of\n"
           "  working folder TO, checks every table's rows and sums, leaves FROM as it is\n"
           "       brisvana-db import-access OLD FOLDER\n"
           "  imports the earlier program's Access files of OLD into the new working folder\n"
           "  FOLDER (made by init, files or server), checks every table's rows and sums\n"
           "       brisvana-db backup FOLDER [DEST]\n"
           "  copies the three files, whole recordings only, into a dated folder of\n"
           "  DEST (FOLDER/backups by default), also while the program runs\n"
           "       brisvana-db restore BACKUP FOLDER\n"
           "  checks BACKUP and puts its files in FOLDER; the files it replaces go to\n"
           "  FOLDER/replaced-DATE\n"
           "       brisvana-db check FOLDER\n"
           "  prints what is wrong with the files (exit code 1), or nothing\n"
           "       brisvana-db check-readings FOLDER\n"
           "  checks every reading stored in FOLDER against the device's reading before\n"
           "  it and keeps the alerts; a reading already checked gets no alert twice\n"
           "       brisvana-db import-counts FOLDER FILE\n"
           "  stores the cash counted at the cafés of the updates from a CSV file\n"
           "  (Actualização;Cliente;Localidade;Contado;Moedas 0,50;Moedas 1,00;Moedas 2,00\n"
           "  or Update,Client,Locality,Counted,Coins 0.50,Coins 1.00,Coins 2.00); a bad\n"
           "  line stores nothing\n"
           "       brisvana-db terms import FOLDER FILE\n"
           "  stores the clients' contract terms from a CSV file (Cliente;Localidade;Desde;\n"
           "  Imposto %;Taxa por aparelho/mês;Mínimo garantido/mês;Percentagem or Client,\n"
           "  Locality,From,Tax %,Fee per device/month,Minimum per month,Percentage); a bad\n"
           "  line stores nothing\n"
           "       brisvana-db terms export FOLDER FILE [--lang en]\n"
           "  writes the clients' contract terms to a CSV file, in Portuguese or English\n";
    return 2;
}

int backup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString folder = QDir(args[2]).absolutePath();
    const QString destination =
        args.size() > 3 ? QDir(args[3]).absolutePath() : QDir(folder).filePath(QStringLiteral("backups"));
    try {
        out << brisvana::backupWorkingFolder(folder, destination) << "\n";
        return 0;
    } catch (const brisvana::BackupError &error) {
        err << "brisvana-db: " << error.userText() << "\n";
        return 1;
    }
}

int restore(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const QString replaced = brisvana::restoreBackup(QDir(args[2]).absolutePath(), QDir(args[3]).absolutePath());
        out << "Restored " << args[2] << " into " << args[3];
        if (!replaced.isEmpty())
            out << "; the files it replaced are in " << replaced;
        out << "\n";
        return 0;
    } catch (const brisvana::BackupError &error) {
        err << "brisvana-db: " << error.userText() << "; nothing was changed\n";
        return 1;
    }
}

int check(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const QStringList problems = brisvana::checkWorkingFolder(QDir(args[2]).absolutePath());
        for (const QString &problem : problems)
            out << problem << "\n";
        return problems.isEmpty() ? 0 : 1;
    } catch (const brisvana::DatabaseError &error) {
        err << "brisvana-db: " << QDir(args[2]).filePath(error.subject()) << ": " << error.detail() << "\n";
        return 1;
    }
}

int checkReadings(const QString &folder, QTextStream &out, QTextStream &err)
{
    try {
        // Attached under its own name, as a recording reaches it: the same
        // name on both engines.
        brisvana::Database dados(brisvana::DatabaseFile::Definicoes, folder);
        dados.attach(brisvana::DatabaseFile::Dados, QStringLiteral("dados"));
        dados.beginTransaction();
        QString error;
        const int added = brisvana::reading_alerts::checkStoredReadings(dados, QStringLiteral("dados"), &error);
        if (added < 0) {
            dados.rollback();
            err << "brisvana-db: " << dados.path() << ": " << error << "\n";
            return 1;
        }
        dados.commit();
        out << "Checked the readings in " << folder << ": " << added << " new alerts\n";
        return 0;
    } catch (const brisvana::DatabaseError &error) {
        err << "brisvana-db: " << QDir(folder).filePath(error.subject()) << ": " << error.detail() << "\n";
        return 1;
    }
}

int importCounts(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString folder = QDir(args[2]).absolutePath();
    try {
        const int stored = brisvana::counts_file::import(folder, args[3], brisvana::cash_counts::currentUser());
        out << "Stored " << stored << " counts in " << folder << "\n";
        return 0;
    } catch (const brisvana::CountError &error) {
        err << "brisvana-db: " << error.detail() << "; nothing was stored\n";
    } catch (const brisvana::DatabaseError &error) {
        err << "brisvana-db: " << QDir(folder).filePath(error.subject()) << ": " << error.detail()
            << "; nothing was stored\n";
    }
    return 1;
}

int terms(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString folder = QDir(args[3]).absolutePath();
    const QString path = args[4];
    try {
        if (args[2] == QLatin1String("import")) {
            const int stored = brisvana::terms_file::import(folder, path);
            out << "Stored " << stored << " terms in " << folder << "\n";
            return 0;
        }
        const int idioma = args.size() == 7 && args[6] == QLatin1String("en") ? 1 : 0;
        brisvana::Database dados(brisvana::DatabaseFile::Dados, folder);
        const std::vector<brisvana::ContractTerms> all = brisvana::contract_terms::all(dados);
        QString reason;
        if (!brisvana::writeWholeFile(path, brisvana::terms_table::csv(all, idioma), &reason)) {
            err << "brisvana-db: " << path << ": " << reason << "\n";
            return 1;
        }
        out << "Wrote " << all.size() << " terms to " << path << "\n";
        return 0;
    } catch (const brisvana::TermsError &error) {
        err << "brisvana-db: " << error.detail() << "; nothing was stored\n";
    } catch (const brisvana::DatabaseError &error) {
        err << "brisvana-db: " << QDir(folder).filePath(error.subject()) << ": " << error.detail() << "\n";
    }
    return 1;
}

int initOnServer(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString folder = QDir(args[4]).absolutePath();
    try {
        const brisvana::ServerConfig config = brisvana::parseServerConfig(args[3]);
        const QString configPath = brisvana::serverConfigPath(folder);
        if (QFile::exists(configPath)) {
            err << "brisvana-db: " << configPath << " already exists; nothing was created\n";
            return 1;
        }
        brisvana::writeServerConfig(folder, config);
        try {
            brisvana::createWorkingFolder(folder);
        } catch (...) {
            QFile::remove(configPath);
            throw;
        }
        out << "Created the databases of " << folder << " on " << config.describe() << "\n";
        return 0;
    } catch (const brisvana::ServerConfigError &error) {
        err << "brisvana-db: " << error.userText() << "\n";
    } catch (const brisvana::WorkingFolderError &error) {
        err << "brisvana-db: " << error.userText() << "\n";
    }
    return 1;
}

int migrate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const QStringList report =
            brisvana::migrateToServer(QDir(args[2]).absolutePath(), QDir(args[3]).absolutePath());
        for (const QString &line : report)
            out << line << "\n";
        out << "Migrated " << args[2] << " into the server of " << args[3] << "\n";
        return 0;
    } catch (const brisvana::MigrationError &error) {
        err << "brisvana-db: " << error.userText() << "; nothing was written on the server\n";
        return 1;
    }
}

int importAccess(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const auto from = brisvana::legacy::jetFolder(QDir(args[2]).absolutePath());
        const QStringList report = brisvana::legacy::importLegacyFolder(*from, QDir(args[3]).absolutePath());
        for (const QString &line : report)
            out << line << "\n";
        out << "Imported " << args[2] << " into " << args[3] << "\n";
        return 0;
    } catch (const brisvana::legacy::ImportError &error) {
        err << "brisvana-db: " << error.userText() << "; nothing was imported\n";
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
    const QString command = args.value(1);
    if (command == QLatin1String("init") && args.size() == 5 && args[2] == QLatin1String("--server"))
        return initOnServer(args, out, err);
    if (command == QLatin1String("migrate") && args.size() == 4)
        return migrate(args, out, err);
    if (command == QLatin1String("import-access") && args.size() == 4)
        return importAccess(args, out, err);
    if (command == QLatin1String("backup") && (args.size() == 3 || args.size() == 4))
        return backup(args, out, err);
    if (command == QLatin1String("restore") && args.size() == 4)
        return restore(args, out, err);
    if (command == QLatin1String("check") && args.size() == 3)
        return check(args, out, err);
    if (command == QLatin1String("import-counts") && args.size() == 4)
        return importCounts(args, out, err);
    if (command == QLatin1String("terms")
        && ((args.size() == 5 && (args[2] == QLatin1String("import") || args[2] == QLatin1String("export")))
            || (args.size() == 7 && args[2] == QLatin1String("export") && args[5] == QLatin1String("--lang")
                && (args[6] == QLatin1String("en") || args[6] == QLatin1String("pt")))))
        return terms(args, out, err);
    if (args.size() != 3 || (command != QLatin1String("init") && command != QLatin1String("check-readings")))
        return usage(err);

    const QString folder = QDir(args[2]).absolutePath();
    if (args[1] == QLatin1String("check-readings"))
        return checkReadings(folder, out, err);
    try {
        brisvana::createWorkingFolder(folder);
    } catch (const brisvana::WorkingFolderError &error) {
        err << "brisvana-db: " << error.userText() << "\n";
        return 1;
    }
    out << "Created the database files in " << folder << "\n";
    return 0;
}
