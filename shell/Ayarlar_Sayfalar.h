// The pages of the settings window (TFormAyarlar) as one table: each row is
// one control, in the order the window shows them, with the page it is on,
// the settings table and field it edits, its caption, its kind and, for the
// lists, the texts it offers (for the lookups, the list it takes them from).
// The window is built from this table and from nothing else.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace ayarlar {

enum class Kind {
  Text,    // a line of text
  Number,  // a number, right-aligned in the field's display format
  Check,   // "True" when ticked, "False" when not
  List,    // one of the texts in `entries`, stored as it reads
  Lookup,  // a row of another table: `entries` names it (Para, Kdv, Depo, Kasa_Turleri, EFatura_Sifir_KDV)
  Memo,    // several lines
  Time,    // a time of day
};

// The small buttons beside some settings.
enum class Chooser {
  None,
  Colour,       // a colour dialog; the colour's integer value stored as text
  Folder,       // the folder picker
  Account,      // the chart-of-accounts picker
  BankAccount,  // the bank-account picker TFormHesapNoAra
  Profile,      // the posting-profile picker TFormFis_Tur_Ara
};

struct Setting {
  QString page;   // the tab's caption
  QString table;  // Sistem, Ana_Sistem2, SistemMuh, Baslangic, Doviz_Indir, Hizli_Satis
  QString field;
  QString caption;  // "\n" between two lines; empty: no label of its own
  Kind kind = Kind::Text;
  QStringList entries;  // List: the texts; Lookup: the table listed
  bool beside = false;  // on the row of the setting before it, without a label
  QString group;        // a framed group the control sits in
  Chooser chooser = Chooser::None;
  bool readOnly = false;
  bool masked = false;      // typed characters are not shown (a password)
  bool digitsOnly = false;  // only 0-9 and "." can be typed
};

// Every control of the window, page by page.
const QVector<Setting>& settings();
// The page captions in their order.
QStringList pages();

// The Hizli_Satis switches of "Hızlı Satış" besides the one no box shows.
inline constexpr const char* kCarryOverSwitch = "S_DEVIR";

}  // namespace ayarlar
