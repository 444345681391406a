#pragma once

#include <QString>

namespace brisvana {

class Database;

// Whether TYPED is the administrator password kept in the settings row of
// DEFINICOES, as passwordMatches tells. A password still kept in plain text
// (a row carried over from older files) is replaced by its hash as soon as it
// is matched, so that it is never kept in plain text after its first use. A
// wrong password changes nothing. Throws DatabaseError.
bool checkAdministratorPassword(Database &definicoes, const QString &typed);

} // namespace brisvana
