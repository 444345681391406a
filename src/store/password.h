#pragma once

#include <QString>

namespace brisvana {

// The administrator password at rest. The password is kept in lower case: the
// typed text is lower-cased before it is hashed or compared, so the letter
// case in which it is typed never matters.

// A salted Argon2id hash string ("$argon2id$...") of TYPED in lower case.
// Every call gives a different string for the same text. Throws
// std::bad_alloc when the memory that the hashing needs is refused.
QString hashPassword(const QString &typed);

// Whether TYPED, in lower case, is the password kept in STORED. STORED is
// either a hash string made by hashPassword or, when it is not an Argon2id
// hash string, a plain password set outside the program, which must equal the
// lower-cased typed text exactly (a plain password with capitals never
// matches).
bool passwordMatches(const QString &typed, const QString &stored);

// Whether STORED is an Argon2id hash string rather than a plain password.
bool isPasswordHash(const QString &stored);

} // namespace brisvana
