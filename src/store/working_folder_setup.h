#pragma once

#include "base/failure.h"

#include <QString>
#include <QStringList>

namespace brisvana {

// The report templates shipped with the program: BRISVANA_TEMPLATES when
// set, else where an installation puts them (share/brisvana/templates beside
// the program's bin folder), else a templates folder next to the program,
// else the source tree's.
QString shippedTemplatesFolder();

// A working folder that could not be made; nothing was created.
using WorkingFolderError = TextFailure<FailureKind::WorkingFolderFailed>;

// Makes FOLDER a working folder: creates it when missing, creates the three
// database files (createDatabaseFiles) and copies the shipped templates
// beside them. Refuses, creating nothing, when any of those files is
// already there. Throws WorkingFolderError (in English, naming the file).
void createWorkingFolder(const QString &folder);

// Whether FOLDER holds none of the three database files: a folder the
// program may offer to make a working folder.
bool holdsNoDatabase(const QString &folder);

} // namespace brisvana
