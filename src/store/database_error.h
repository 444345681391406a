#pragma once

#include "base/failure.h"

namespace brisvana {

// A database file that cannot be used; the subject is the file, the folder
// the working folder. The text for the user names both, so that a missing or
// foreign file is never mistaken for a serial-port problem.
class DatabaseError : public Failure {
public:
    using Failure::Failure;

    // The same failure, told about FILENAME: for a statement that ran on a
    // connection to another file, through an attachment.
    DatabaseError about(const QString &fileName) const { return DatabaseError(kind(), fileName, folder(), detail()); }
};

} // namespace brisvana
