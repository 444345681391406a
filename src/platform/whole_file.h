#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace brisvana {

// Files that are written beside their place and put there only when whole:
// a write that fails anywhere (a full disk, a removed folder) leaves an old
// file of that name as it was and creates none.

// Finishes FILE, opened for writing: its buffered bytes go out, and only
// when every write went through does it take its place. Otherwise it is let
// go and REASON says why (the system's word: "No space left on device").
bool commitWhole(QSaveFile &file, QString *reason);

// BYTES as the file PATH, whole or not at all; REASON says why not.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *reason);

} // namespace brisvana
