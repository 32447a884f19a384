// The program's users (Kullanici) and their menu rights (Kullanici_Haklari),
// and the workstation's menu lines (Menu_Haklari) the rights are given from.
//
// - A new user starts as no administrator, with the cash desk and balances
//   allowed, not seeing every user's records, and no discount limit (-1).
//   The first user of an empty table is always an administrator.
// - A user is saved only with a name and a password. The last administrator
//   of a table that has other users can neither be deleted nor lose
//   "Administrator", so somebody can always change the users; the last user
//   of all may be deleted (an empty table asks nobody to sign in).
// - Each save of a user gives the user a rights row for every line of this
//   workstation's menu lines that it does not have yet, level by level
//   (users::giveRights); rows a user has are never changed by a save. A
//   deleted user's rights rows go with it, in the delete's transaction.
// - Passwords are salted hashes (data/Passwords.h); the name is compared as
//   the database compares text (Turkish, ignoring case), the password with
//   its letter case.
#pragma once
#include <QString>
#include <QVector>
#include <optional>

class Connection;
class Dataset;
class QVariant;
struct CurrentUser;

// One menu line: a path of up to four levels of the menus. Unused levels
// are empty.
struct MenuLine {
  QString compCins;  // "P" the pop-up main menu, "B" the command bar
  QString names[4];
  QString captions[4];
  QString keys[4];  // the item's shortcut, as short as the column takes ("^X")
  bool visible[4] = {false, false, false, false};
  QString kisaYol;  // the whole shortcut: "Ctrl+X"
};

namespace users {

// Writes the lines into the workstation's Menu_Haklari in one transaction:
// a path already there (the same kind and the same four names) keeps its
// Kayit_no and takes the captions, keys and visibility given; new paths are
// appended in the order given; paths no longer given are removed. Names and
// captions longer than the columns are cut. Reads the open menu-line
// datasets of the first data module again.
void storeMenuLines(const QVector<MenuLine>& lines);

// Gives the user of that number the rights rows it lacks, from the
// workstation's menu lines in their order (the Part's level rule); returns
// how many rows were added. Runs in the caller's transaction on `company`.
int giveRights(Connection& company, int kayitNo);

// Refuses (UserError) the delete of the user of that number when it is the
// last administrator, the only user included.
void checkDeletable(Connection& company, const QVariant& kayitNo);

// Gives another dataset on Kullanici the checks of a user's save and delete
// (name, password, the administrators); the users' dataset of the first
// module has them with its other rules.
void wireUserChecks(Dataset& users);

// Whether the company has at least one user.
bool anyUser(Connection& company);

// The user whose name (ignoring case) and password (letter case counts)
// match, read whole: defaults, price rights and the menu names its rights
// switch off on this workstation. Empty when none matches.
std::optional<CurrentUser> findUser(Connection& company, const QString& name, const QString& password);

// Makes the user the program's current user: data/CurrentUser.h and the
// current-user globals (staff code, discount limit, cash desk, record
// filter, document lock, default cash desk and warehouse).
void makeCurrent(const CurrentUser& user);

}  // namespace users
