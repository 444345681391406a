/*
 * Opens the earlier program's files from a folder. JetFolder checks that a named file exists, can
 * be read and starts as a Jet file does, then loads the brisvana_access module and hands the file
 * to that module's brisvana_open_jet_file, which returns the LegacyFile that reads it. isJetFile
 * looks only at a file's first 20 bytes, and typeName gives the names that messages use for column
 * types.
 */
#include "store/legacy/legacy_file.h"

#include "base/modules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brisvana::legacy {

// Every ColumnType has a case here; the empty string after the switch is reached only for a value
// outside the enumeration.
QString typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean: return QStringLiteral("Yes/No");
    case ColumnType::Byte: return QStringLiteral("Byte");
    case ColumnType::Integer: return QStringLiteral("Integer");
    case ColumnType::Long: return QStringLiteral("Long Integer");
    case ColumnType::Currency: return QStringLiteral("Currency");
    case ColumnType::Single: return QStringLiteral("Single");
    case ColumnType::Double: return QStringLiteral("Double");
    case ColumnType::DateTime: return QStringLiteral("Date/Time");
    case ColumnType::Text: return QStringLiteral("Text");
    case ColumnType::Memo: return QStringLiteral("Memo");
    case ColumnType::Other: return QStringLiteral("another type");
    }
    return {};
}

namespace {

class JetFolder : public LegacyFolder {
public:
    explicit JetFolder(QString folder)
        : m_folder(std::move(folder))
    {
    }

    QString path() const override { return m_folder; }

    std::unique_ptr<LegacyFile> open(const QString &name) override
    {
        const QString file = QDir(m_folder).filePath(name);
        if (!QFileInfo(file).isFile())
            throw ImportError(QStringLiteral("%1: missing").arg(file));
        if (!QFileInfo(file).isReadable())
            throw ImportError(QStringLiteral("%1: cannot be read").arg(file));
        if (!isJetFile(file))
            throw ImportError(QStringLiteral("%1: not an Access (Jet) database").arg(file));
        // mdbtools' library is a module of its own (access_module.cpp).
        QString missing;
        // The module is looked up only when a file is opened. When it cannot be loaded, MISSING
        // holds why, and that text goes into the ImportError.
        const auto openJetFile = moduleFunction<LegacyFile *(const QString &)>(QStringLiteral("brisvana_access"),
                                                                               "brisvana_open_jet_file", &missing);
        if (!openJetFile)
            throw ImportError(QStringLiteral("%1: %2").arg(file, missing));
        // The module's function returns a new LegacyFile; the unique_ptr takes it over for the
        // caller.
        return std::unique_ptr<LegacyFile>(openJetFile(file));
    }

private:
    QString m_folder;
};

} // namespace

bool isJetFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than 20 bytes is not a Jet file. After a fixed four-byte start, the 15 bytes
    // from offset 4 must name one of the two engines.
    const QByteArray head = f.read(20);
    return head.size() == 20 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
           && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

std::unique_ptr<LegacyFolder> jetFolder(const QString &folder)
{
    return std::make_unique<JetFolder>(folder);
}

} // namespace brisvana::legacy
