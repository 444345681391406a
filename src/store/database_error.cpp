/*
 * Builds the failures for a database file that cannot be used and turns them into translated text
 * for the user. The constructor keeps the kind, the file's name, the working folder in the
 * platform's separators and the engine's own words, and joins name and words into the UTF-8 text
 * that m_what holds. userTextOf picks the untranslated template for a kind. userText translates
 * that template when it is called and then fills its markers.
 */
#include "store/database_error.h"

#include <QCoreApplication>
#include <QDir>

namespace brisvana {

// m_what joins name and detail: file Dados.mdb with detail "missing" gives "Dados.mdb: missing".
// The folder's separators are made native, so "/" becomes "\" on Windows and stays as written
// elsewhere.
DatabaseError::DatabaseError(Kind kind, QString fileName, QString folder, QString detail)
    : m_kind(kind)
    , m_fileName(std::move(fileName))
    , m_folder(QDir::toNativeSeparators(std::move(folder)))
    , m_detail(std::move(detail))
    , m_what((m_fileName + QStringLiteral(": ") + m_detail).toUtf8())
{
}

namespace {

// What the user reads for each kind: %1 is the file's name, %2 the working
// folder, %3 the engine's own words.
const char *userTextOf(DatabaseError::Kind kind)
{
    // Failed has no text of its own. It leaves the switch and takes the general template below, as
    // does any value outside the enum.
    switch (kind) {
    case DatabaseError::Kind::Missing:
        // QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it
        // untranslated; userText translates it.
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro de dados \"%1\" não existe na pasta de trabalho \"%2\".\n"
                             "Inicie o programa na pasta dos ficheiros de dados, ou crie-os com \"brisvana-db init\".");
    case DatabaseError::Kind::NotADatabase:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro \"%1\" da pasta de trabalho \"%2\" não é uma base de dados deste programa. "
                             "O ficheiro não foi alterado.");
    case DatabaseError::Kind::TooNew:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" foi escrito por uma versão mais "
                             "recente deste programa.");
    case DatabaseError::Kind::Unreadable:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "Não é possível abrir o ficheiro de dados \"%1\" da pasta de trabalho \"%2\". "
                                 "Verifique se o utilizador o pode ler e escrever.");
    case DatabaseError::Kind::ReadOnly:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" só pode ser lido: o programa não "
                             "pode escrever nele. Verifique as permissões do ficheiro.");
    case DatabaseError::Kind::Locked:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" está a ser usado por outro "
                                 "programa. Tente de novo dentro de momentos.");
    case DatabaseError::Kind::DiskFull:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "O disco está cheio: o ficheiro de dados \"%1\" da pasta de trabalho \"%2\" não pode "
                                 "crescer. Liberte espaço no disco e tente de novo.");
    // This sentence names the folder before the file, but arg fills markers by number, so %1 is
    // still the file's name.
    case DatabaseError::Kind::Unreachable:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "Não é possível ligar ao servidor de dados da pasta de trabalho \"%2\", onde está "
                                 "\"%1\": %3\nVerifique o ficheiro servidor.conf e se o servidor está a funcionar.");
    case DatabaseError::Kind::Failed: break;
    }
    return QT_TRANSLATE_NOOP("DatabaseError",
                             "Não foi possível usar o ficheiro de dados \"%1\" da pasta de trabalho \"%2\": %3");
}

} // namespace

QString DatabaseError::userText() const
{
    // arg with two values fills the two lowest markers, %1 with the name and %2 with the folder,
    // and leaves a %3 as it is.
    QString text = QCoreApplication::translate("DatabaseError", userTextOf(m_kind)).arg(m_fileName, m_folder);
    // Only the Unreachable and general templates have a %3, so only they take the detail. Passing
    // it to the others would find no marker to fill.
    return (m_kind == Kind::Failed || m_kind == Kind::Unreachable) ? text.arg(m_detail) : text;
}

} // namespace brisvana
