#pragma once

#include "base/failure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace brisvana {

// Copies of a working folder's three database files, taken while the
// program may be writing them, and put back.

// A backup that could not be made or put back.
using BackupError = TextFailure<FailureKind::BackupFailed>;

// Copies the three files of FOLDER into a new folder of DESTINATION named
// after NOW (brisvana-YYYY-MM-DD_HHMMSS), with the report templates. The
// three are copied by the engine's online backup inside one read
// transaction over all three, so the copy holds whole recordings only: a
// recording that writes meanwhile waits for the copy (or the copy for it).
// The folder appears under its name only when complete; until then it is
// the same name ending in .partial, held by the backup being made. The
// folder and the copies in it are their owner's only from the start.
// Returns its path. Throws BackupError.
QString backupWorkingFolder(const QString &folder, const QString &destination,
                            const QDateTime &now = QDateTime::currentDateTime());

// The backups in DESTINATION, oldest first: the folders named as
// backupWorkingFolder names them. A link, whatever its name, is none.
QStringList backupsIn(const QString &destination);

// Removes the oldest backups of DESTINATION beyond the KEEP newest, and the
// partial folders that backups cut short left behind (never one a backup is
// being made into). Nothing else is touched, and no link is followed.
void pruneBackups(const QString &destination, int keep);

// The backups kept of the copies made before each transfer: the number in
// BRISVANA_BACKUPS when it holds one (0 makes none), else 10.
int backupsKeptBeforeTransfer();

// The copy made before a transfer: into FOLDER/backups, keeping the
// backupsKeptBeforeTransfer() newest. Throws BackupError.
void backupBeforeTransfer(const QString &folder);

// Puts BACKUP's three files in FOLDER, after checking that each is a sound
// database of the program. The files it replaces are moved, not deleted,
// into a folder of FOLDER named replaced-YYYY-MM-DD_HHMMSS, whose path it
// returns (empty when FOLDER held none), each with what the engine keeps
// beside it once the journals a killed program left were played back into
// their files. Refuses a folder whose data is on a server, and one that a
// program holds (FolderLock). Throws BackupError; FOLDER is then as it was.
QString restoreBackup(const QString &backup, const QString &folder,
                      const QDateTime &now = QDateTime::currentDateTime());

} // namespace brisvana
