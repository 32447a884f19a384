// The columns of a company database that hold a password the program checks
// (users, approvers, the settings): each keeps a salted hash
// (platform/Password.h), never the password, and is wide enough for one.
// Mail passwords are not among them: they must be read back, so they stay on
// the workstation (data/Passwords.h).
#pragma once
#include <QString>
#include <span>

class Connection;

namespace schema {

struct PasswordColumn {
  const char* table;
  const char* column;
};
std::span<const PasswordColumn> passwordColumns();

// The width of a password column: a hash takes about 90 characters.
constexpr int kPasswordWidth = 200;

// Widens a bounded text column of a SQLite table to `width` characters by
// rewriting its declared type, which is all SQLite knows of a width: the
// values stored stay as they are. Returns whether the declaration changed.
// Runs inside the caller's transaction.
bool widenSqliteTextColumn(Connection& c, const QString& table, const QString& column, int width);

// Replaces every password column value that is not a hash by its hash.
// Returns the number of rows changed.
int hashStoredPasswords(Connection& c);

}  // namespace schema
