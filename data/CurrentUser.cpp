/*
 * Keeps one CurrentUser for the whole process and answers rights questions from it. Signing in
 * replaces the whole value, signing out restores the defaults.
 */
#include "data/CurrentUser.h"

namespace {
CurrentUser& user() {
  static CurrentUser u;
  return u;
}
}  // namespace

namespace currentuser {

const CurrentUser& get() { return user(); }
bool signedIn() { return user().kayitNo > 0; }
void signIn(const CurrentUser& u) { user() = u; }
void signOut() { user() = CurrentUser{}; }

bool mayShowPrice(const QString& field) {
  // This needs no sign-in test: the default user has no hidden prices, so the loop finds nothing.
  for (const QString& hidden : user().hiddenPrices)
    if (hidden.compare(field, Qt::CaseInsensitive) == 0) return false;
  return true;
}

bool mayShowBalances() { return !signedIn() || user().cari; }

bool isAdministrator() { return signedIn() && user().administrator; }

bool mayUseMenu(const QStringList& names) {
  if (!signedIn()) return true;
  // The rights rows hold a name in 50 characters (Menu_Adi1 .. Menu_Adi4).
  for (const QString& n : names)
    if (!n.isEmpty() && user().menusOff.contains(n.left(50))) return false;
  return true;
}

}  // namespace currentuser
