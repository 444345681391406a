/*
 * Reads the stored password and checks the typed one against it; on a match, a stored value that
 * is not yet a hash is replaced by the hash of the typed text.
 */
#include "store/administrator_password.h"

#include "store/password.h"
#include "store/settings.h"

namespace brisvana {

bool checkAdministratorPassword(Database &definicoes, const QString &typed)
{
    const QString stored = readCommunicationSettings(definicoes).pwd;
    if (!passwordMatches(typed, stored))
        return false;
    if (!isPasswordHash(stored))
        storePasswordHash(definicoes, hashPassword(typed));
    return true;
}

} // namespace brisvana
