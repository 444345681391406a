/*
 * Names the three database files of the working folder and maps each to its name on disk;
 * allDatabaseFiles gives them in one fixed order for callers to walk.
 */
#pragma once

#include <QList>
#include <QString>

namespace brisvana {

// The three database files of the working folder.
enum class DatabaseFile { Definicoes, Dados, Reports };

inline const QList<DatabaseFile> &allDatabaseFiles()
{
    // Built once, at the first call, and handed to every caller by reference.
    static const QList<DatabaseFile> files{DatabaseFile::Definicoes, DatabaseFile::Dados, DatabaseFile::Reports};
    return files;
}

inline QString databaseFileName(DatabaseFile file)
{
    switch (file) {
    case DatabaseFile::Definicoes: return QStringLiteral("Definições.mdb");
    case DatabaseFile::Dados: return QStringLiteral("Dados.mdb");
    case DatabaseFile::Reports: return QStringLiteral("Reports.mdb");
    }
    return {};
}

} // namespace brisvana
