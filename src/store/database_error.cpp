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

QString DatabaseError::userText(int idioma) const
{
    const bool en = idioma == 1;
    switch (m_kind) {
    case Kind::Missing:
        return en ? QStringLiteral("The database file \"%1\" was not found in the working folder \"%2\".\n"
                                   "Start the program in the folder that holds its database files, "
                                   "or create them with \"brisvana-db init\".")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("O ficheiro de dados \"%1\" não existe na pasta de trabalho \"%2\".\n"
                                   "Inicie o programa na pasta dos ficheiros de dados, "
                                   "ou crie-os com \"brisvana-db init\".")
                        .arg(m_fileName, m_folder);
    case Kind::NotADatabase:
        return en ? QStringLiteral("The file \"%1\" in the working folder \"%2\" is not a database of this "
                                   "program. It was left untouched.")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("O ficheiro \"%1\" da pasta de trabalho \"%2\" não é uma base de dados "
                                   "deste programa. O ficheiro não foi alterado.")
                        .arg(m_fileName, m_folder);
    case Kind::TooNew:
        return en ? QStringLiteral("The database file \"%1\" in the working folder \"%2\" was written by a "
                                   "newer version of this program.")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" foi escrito por "
                                   "uma versão mais recente deste programa.")
                        .arg(m_fileName, m_folder);
    case Kind::Unreadable:
        return en ? QStringLiteral("The database file \"%1\" in the working folder \"%2\" cannot be opened. "
                                   "Check that the user may read and write it.")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("Não é possível abrir o ficheiro de dados \"%1\" da pasta de trabalho \"%2\". "
                                   "Verifique se o utilizador o pode ler e escrever.")
                        .arg(m_fileName, m_folder);
    case Kind::ReadOnly:
        return en ? QStringLiteral("The database file \"%1\" in the working folder \"%2\" is read-only: the "
                                   "program cannot write to it. Nothing was changed.")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" só pode ser lido: o "
                                   "programa não pode escrever nele. Nada foi alterado.")
                        .arg(m_fileName, m_folder);
    case Kind::Locked:
        return en ? QStringLiteral("The database file \"%1\" in the working folder \"%2\" is in use by another "
                                   "program. Nothing was changed; try again in a moment.")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" está a ser usado por "
                                   "outro programa. Nada foi alterado; tente de novo dentro de momentos.")
                        .arg(m_fileName, m_folder);
    case Kind::DiskFull:
        return en ? QStringLiteral("The disk is full: the database file \"%1\" in the working folder \"%2\" "
                                   "cannot grow. Nothing was changed; free some space on the disk and try again.")
                        .arg(m_fileName, m_folder)
                  : QStringLiteral("O disco está cheio: o ficheiro de dados \"%1\" da pasta de trabalho \"%2\" "
                                   "não pode crescer. Nada foi alterado; liberte espaço no disco e tente de novo.")
                        .arg(m_fileName, m_folder);
    case Kind::Failed:
        break;
    }
    return en ? QStringLiteral("The database file \"%1\" in the working folder \"%2\" could not be used: %3")
                    .arg(m_fileName, m_folder, m_detail)
              : QStringLiteral("Não foi possível usar o ficheiro de dados \"%1\" da pasta de trabalho \"%2\": %3")
                    .arg(m_fileName, m_folder, m_detail);
}

} // namespace brisvana
