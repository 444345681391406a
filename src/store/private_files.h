#pragma once

#include <QString>

namespace brisvana {

// The working folder and its backups hold the password hash and the
// clients' addresses and tax numbers: what the program makes there only
// their owner may use, whatever the umask.

// Makes the folder PATH and every missing folder above it, each readable,
// writable and searchable by its owner only. Folders already there are left
// as they are. False, with ERROR set, when one cannot be made.
bool makeOwnerOnlyFolder(const QString &path, QString *error = nullptr);

// Makes the new, empty file PATH, readable and writable by its owner only.
// An existing file is never replaced. False, with ERROR set, when it cannot
// be made.
bool createOwnerOnlyFile(const QString &path, QString *error = nullptr);

} // namespace brisvana
