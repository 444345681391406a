#include "store/database_error.h"

#include <QDir>

namespace brisvana {

DatabaseError::DatabaseError(Kind kind, QString fileName, QString folder, QString detail)
    : m_kind(kind)
    , m_fileName(std::move(fileName))
    , m_folder(QDir::toNativeSeparators(std::move(folder)))
    , m_detail(std::move(detail))
    , m_what((m_fileName + QStringLiteral(": ") + m_detail).toUtf8())
{
}

namespace {

struct UserTexts {
    const char *pt;
    const char *en;
};

// What the user reads for each kind: %1 is the file's name, %2 the working
// folder, %3 the engine's own words.
UserTexts userTexts(DatabaseError::Kind kind)
{
    switch (kind) {
    case DatabaseError::Kind::Missing:
        return {"O ficheiro de dados \"%1\" não existe na pasta de trabalho \"%2\".\n"
                "Inicie o programa na pasta dos ficheiros de dados, ou crie-os com \"brisvana-db init\".",
                "The database file \"%1\" was not found in the working folder \"%2\".\n"
                "Start the program in the folder that holds its database files, or create them with "
                "\"brisvana-db init\"."};
    case DatabaseError::Kind::NotADatabase:
        return {"O ficheiro \"%1\" da pasta de trabalho \"%2\" não é uma base de dados deste programa. "
                "O ficheiro não foi alterado.",
                "The file \"%1\" in the working folder \"%2\" is not a database of this program. "
                "It was left untouched."};
    case DatabaseError::Kind::TooNew:
        return {"O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" foi escrito por uma versão mais "
                "recente deste programa.",
                "The database file \"%1\" in the working folder \"%2\" was written by a newer version of this "
                "program."};
    case DatabaseError::Kind::Unreadable:
        return {"Não é possível abrir o ficheiro de dados \"%1\" da pasta de trabalho \"%2\". "
                "Verifique se o utilizador o pode ler e escrever.",
                "The database file \"%1\" in the working folder \"%2\" cannot be opened. "
                "Check that the user may read and write it."};
    case DatabaseError::Kind::ReadOnly:
        return {"O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" só pode ser lido: o programa não "
                "pode escrever nele. Verifique as permissões do ficheiro.",
                "The database file \"%1\" in the working folder \"%2\" is read-only: the program cannot "
                "write to it. Check the file's permissions."};
    case DatabaseError::Kind::Locked:
        return {"O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" está a ser usado por outro "
                "programa. Tente de novo dentro de momentos.",
                "The database file \"%1\" in the working folder \"%2\" is in use by another program. "
                "Try again in a moment."};
    case DatabaseError::Kind::DiskFull:
        return {"O disco está cheio: o ficheiro de dados \"%1\" da pasta de trabalho \"%2\" não pode "
                "crescer. Liberte espaço no disco e tente de novo.",
                "The disk is full: the database file \"%1\" in the working folder \"%2\" cannot grow. "
                "Free some space on the disk and try again."};
    case DatabaseError::Kind::Failed:
        break;
    }
    return {"Não foi possível usar o ficheiro de dados \"%1\" da pasta de trabalho \"%2\": %3",
            "The database file \"%1\" in the working folder \"%2\" could not be used: %3"};
}

} // namespace

QString DatabaseError::userText(int idioma) const
{
    const UserTexts texts = userTexts(m_kind);
    QString text = QString::fromUtf8(idioma == 1 ? texts.en : texts.pt).arg(m_fileName, m_folder);
    return m_kind == Kind::Failed ? text.arg(m_detail) : text;
}

} // namespace brisvana
