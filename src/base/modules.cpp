#include "base/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

namespace brisvana {

namespace {

// The folders a module is looked for in, in order.
QStringList moduleFolders()
{
    QStringList folders;
    // /proc/self/exe names the program even before it made its application
    // object.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!program.isEmpty())
        folders << QDir::cleanPath(QFileInfo(program).absolutePath() + QLatin1Char('/')
                                   + QStringLiteral(BRISVANA_MODULES_BESIDE_PROGRAM));
    folders << QStringLiteral(BRISVANA_MODULES_BUILD_FOLDER);
    return folders;
}

} // namespace

QFunctionPointer moduleFunction(const QString &name, const char *symbol, QString *error)
{
    // Loaded modules are never unloaded: what they made (windows, documents,
    // failures) may outlive the call that loaded them.
    // They are held for the whole run, after the program's own objects are
    // gone.
    static QMutex guard;
    static auto *const loaded = new QHash<QString, QLibrary *>;
    const QMutexLocker locked(&guard);
    QLibrary *library = loaded->value(name);
    if (!library) {
        const QString file = QStringLiteral("lib%1.so").arg(name);
        QStringList tried;
        for (const QString &folder : moduleFolders()) {
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo::exists(path)) {
                tried << path + QStringLiteral(": missing");
                continue;
            }
            auto *candidate = new QLibrary(path);
            if (candidate->load()) {
                library = candidate;
                break;
            }
            tried << candidate->errorString();
            delete candidate;
        }
        if (!library) {
            if (error)
                *error = QStringLiteral("the program's module %1 cannot be loaded (%2)")
                             .arg(name, tried.join(QStringLiteral("; ")));
            return nullptr;
        }
        loaded->insert(name, library);
    }
    QFunctionPointer function = library->resolve(symbol);
    if (!function && error)
        *error = QStringLiteral("the program's module %1 has no %2").arg(library->fileName(), QLatin1String(symbol));
    return function;
}

} // namespace brisvana
