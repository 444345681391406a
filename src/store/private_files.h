#pragma once

#include <QString>

namespace brisvana {

// The working folder and its backups hold the password hash and the
// clients' addresses and tax numbers: what the program makes there only
// their owner may use, whatever the umask.

// Makes the new, empty file PATH, readable and writable by its owner only.
// An existing file is never replaced. False, with ERROR set, when it cannot
// be made.
bool createOwnerOnlyFile(const QString &path, QString *error = nullptr);

} // namespace brisvana
