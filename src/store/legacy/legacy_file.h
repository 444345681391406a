#pragma once

#include "base/failure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace brisvana::legacy {

// The earlier program kept its data in Access (Jet) database files under
// the names the program's own files have. This is all the import sees of
// them: a folder of files, each a list of tables with their typed columns
// and rows, read only. Tests give it rows held in memory.

using ImportError = TextFailure<FailureKind::ImportFailed>;

// The kinds of column the files' engine has.
enum class ColumnType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Other };

// The engine's name of TYPE, for messages ("Long Integer").
QString typeName(ColumnType type);

struct LegacyColumn {
    QString name;
    ColumnType type;
};

// One file, opened for reading.
class LegacyFile {
public:
    virtual ~LegacyFile() = default;
    // The tables that hold data, the engine's own left out, in the file's order.
    virtual QStringList tables() = 0;
    // The columns of TABLE (its name exactly as tables() gives it), in order.
    virtual QList<LegacyColumn> columns(const QString &table) = 0;
    // Calls ROW with every row of TABLE in stored order, a value a column in
    // the order of columns(): a QString for texts (an empty one for an
    // empty or missing text), bool, int (Byte, Integer, Long), float
    // (Single), double (Double, Currency), QDateTime (DateTime, without a
    // time zone); a null QVariant for a missing number or date. Throws
    // ImportError when the rows cannot be read.
    virtual void readRows(const QString &table, const std::function<void(const QVariantList &)> &row) = 0;
};

// The folder of the earlier program's files.
class LegacyFolder {
public:
    virtual ~LegacyFolder() = default;
    // Where the files are, for messages.
    virtual QString path() const = 0;
    // The file NAME of the folder. Throws ImportError naming it when it is
    // missing, cannot be read or is not a database of that engine.
    virtual std::unique_ptr<LegacyFile> open(const QString &name) = 0;
};

// Whether the file at PATH starts as an Access (Jet) database does.
bool isJetFile(const QString &path);

// The Access files of FOLDER, read through libmdb (Jet 3 and Jet 4 files).
std::unique_ptr<LegacyFolder> jetFolder(const QString &folder);

} // namespace brisvana::legacy
