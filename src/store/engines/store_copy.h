#pragma once

#include <QString>

#include <memory>

namespace brisvana {

// A copy of a working folder's whole store, as its engine makes it: the
// three files copied side by side, or a dump of the server's schemas.
class StoreCopy {
public:
    virtual ~StoreCopy() = default;

    // Whether a copy is made before every transfer. A server is backed up by
    // whoever runs it: a dump of years of data before every transfer of
    // every workstation would cost more than the transfer.
    virtual bool madeBeforeTransfer() const = 0;
    // Writes the copy into the new, empty folder INTO, its owner's only from
    // the start. Throws BackupError or DatabaseError.
    virtual void writeInto(const QString &into) = 0;
};

// FOLDER's store, ready to be copied: the files are opened now, so that a
// folder without them (or with a file that is not ours) gets no folder of
// backups. Throws BackupError when the server FOLDER names cannot be read,
// DatabaseError when the files cannot be opened.
std::unique_ptr<StoreCopy> openStoreCopy(const QString &folder);

// Why the files of the backup BACKUP cannot be put back into FOLDER as its
// store: BACKUP is a server's dump, or FOLDER keeps its data on a server,
// where the program would go on and never see the files. Empty when they
// can.
QString restoreRefusal(const QString &backup, const QString &folder);

// Whether FOLDER has a store: any of the three files, or a server named.
bool folderHasStore(const QString &folder);

} // namespace brisvana
