#pragma once

#include "store/legacy/legacy_file.h"

#include <QString>
#include <QStringList>

namespace brisvana::legacy {

// Imports the earlier program's three files of FROM (Definições.mdb,
// Dados.mdb, Reports.mdb) into the store of working folder TO, which
// brisvana-db init made (files or a server) and which holds nothing yet but
// its settings row: every table the program keeps, its rows in their stored
// order, each value converted to its column of the store (days as days,
// single-precision values as stored, Yes/No as 1 or 0, texts as they are).
// The settings row replaces TO's, with its plain password replaced by its
// hash. The tables the program keeps beside the readings (the lists of
// updates and of earlier reports, the alerts) are filled from the imported
// rows as an upgrade fills them, and every imported reading is marked as
// one (TbLeiturasImportadas), having no raw record. All in one
// transaction, which ends only after every table's count of rows and sums
// of number columns, read again from FROM, equal those in the store. Columns FROM has beyond those the
// program keeps are left out and named in the result, whose other lines are
// the table of what was compared. Throws ImportError, with nothing written,
// naming the file, table and column of the first thing that is missing,
// of another type, does not fit or differs.
QStringList importLegacyFolder(LegacyFolder &from, const QString &to);

} // namespace brisvana::legacy
