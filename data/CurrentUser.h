// The program's current user. The company password is the program's entry;
// a user is signed in only when the users' sign-in names one. While nobody
// is signed in every price shows and nothing asks for an administrator
// succeeds. Windows read rights here, never from a cursor of the users'
// table, which any window may move.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

struct CurrentUser {
  int kayitNo = 0;  // Kullanici.Kayit_no; 0 while nobody is signed in
  QString userName;
  bool administrator = false;
  // The price fields of the stock card (Satis_Fiyat1 .. Satis_Fiyat4,
  // Alis_Fiyat1, Alis_Fiyat2) the user may not see.
  QSet<QString> hiddenPrices;
  QString personelKodu;       // Kullanici.Personel: the staff member the user works as
  double yuzdeIndirim = -1;   // the largest discount percentage; -1: no limit
  QString kasaKodu, depoKodu;  // default cash desk and warehouse; empty: the settings'
  bool kasa = true;            // may use the cash desk
  bool cari = true;            // may see account balances (Kullanici.Cari)
  bool islemleriGor = false;   // sees every user's records
  bool isBitimiKilitle = false;
  // Names of menu items (at any level) the user's rights switch off on this
  // workstation: a command under such a name is not offered.
  QSet<QString> menusOff;
};

namespace currentuser {

const CurrentUser& get();
bool signedIn();
void signIn(const CurrentUser& user);
void signOut();

// Whether the user may see the price held in the stock card's field.
bool mayShowPrice(const QString& field);
// Whether the user may see account balances (always while nobody is
// signed in).
bool mayShowBalances();
// A signed-in administrator.
bool isAdministrator();
// Whether a menu entry whose path has these item names may be offered: none
// of them switched off for the signed-in user (always while nobody is).
bool mayUseMenu(const QStringList& names);

}  // namespace currentuser
