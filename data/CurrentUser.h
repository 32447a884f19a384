// The program's current user. The company password is the program's entry;
// a user is signed in only when the users' sign-in names one. While nobody
// is signed in every price shows and nothing asks for an administrator
// succeeds. Windows read rights here, never from a cursor of the users'
// table, which any window may move.
#pragma once
#include <QSet>
#include <QString>

struct CurrentUser {
  int kayitNo = 0;  // Kullanici.Kayit_no; 0 while nobody is signed in
  QString userName;
  bool administrator = false;
  // The price fields of the stock card (Satis_Fiyat1 .. Satis_Fiyat4,
  // Alis_Fiyat1, Alis_Fiyat2) the user may not see.
  QSet<QString> hiddenPrices;
};

namespace currentuser {

const CurrentUser& get();
bool signedIn();
void signIn(const CurrentUser& user);
void signOut();

// Whether the user may see the price held in the stock card's field.
bool mayShowPrice(const QString& field);
// A signed-in administrator.
bool isAdministrator();

}  // namespace currentuser
