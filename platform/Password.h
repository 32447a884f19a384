// Passwords (company, user, approval) are kept only as salted PBKDF2 hashes,
// written as one text: "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and
// hash in base64. The password itself is never stored, shown or logged.
#pragma once
#include <QString>

namespace password {

// A new hash of the password with a fresh random salt. An empty password
// gives an empty text: no password is set.
QString hash(const QString& password);

// Whether the password matches the stored hash. Anything that is not a
// well-formed hash matches nothing; an empty stored text matches only the
// empty password (none set).
bool verify(const QString& password, const QString& stored);

// Whether the text is a hash this module wrote (and not a password itself).
bool isHash(const QString& stored);

// The stored form of a value that may still be a password written before
// passwords were hashed: a hash or an empty text stay as they are, anything
// else is hashed.
QString hashed(const QString& passwordOrHash);

}  // namespace password
