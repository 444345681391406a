#pragma once

#include "base/failure.h"

#include <QDateTime>
#include <QString>

namespace brisvana {

// The file a program holds in a working folder while it works there. It
// stays in the folder; what it says matters only while it is held.
inline QString folderLockFileName()
{
    return QStringLiteral("brisvana.lock");
}

// Who holds a working folder, as its lock file tells: the program, its
// process and machine, and since when. Empty when the holder has not
// written it yet.
struct FolderHolder {
    qint64 pid = 0;
    QString program;
    QString host;
    QDateTime since;

    bool isKnown() const { return pid > 0; }
    // "brisvana (pid 4242 on office-pc, since 2026-12-13 09:15:02)", or
    // "another program" when unknown.
    QString describe() const;
};

// A working folder that another program holds. The text, in English for
// the command line, names the folder and the holder.
class FolderInUse : public Failure {
public:
    FolderInUse(const QString &folder, FolderHolder holder);
    const FolderHolder &holder() const { return m_holder; }

private:
    FolderHolder m_holder;
};

// One program at a time in a working folder: the program holds its folder
// for its whole run, and brisvana-db holds it while it puts files back or
// moves them to a server, so that two of them never take the same update
// number or replace the files under each other. The lock is the system's
// (flock) on FOLDER/brisvana.lock: it ends with the process however the
// process ends, and reaches every program on the machine. A folder this
// user cannot write is not held (no lock file can be made there, and no
// database file can be written either).
class FolderLock {
public:
    // Holds FOLDER for PROGRAM (a name such as "brisvana"), writing who
    // holds it into the lock file. Throws FolderInUse when another program
    // (or another FolderLock of this one) holds it.
    FolderLock(const QString &folder, const QString &program);
    ~FolderLock();

    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Whether the folder is held (false for a folder this user cannot write).
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace brisvana
