// The filter of the quick money-movement journal (Hizli_Cari_Girisi): the
// values of the journal window's filter panel as plain data, and the one
// statement they select the journal lines with. The window fills a
// Hizli_Cari_Filtre from its controls and opens its line dataset on
//
//   Hizli_Sorgu_Ac(ADOQueryHizli_Cari, hizliCariSorgu(filtre));
//
// Every value is a bound parameter; the statement text holds only names.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Dataset;

// The group words of a journal line (Cari_Turu), stored exactly as written.
namespace hizli_cari {
inline QString grupCari() { return QStringLiteral("Cari"); }
inline QString grupKasa() { return QStringLiteral("Kasa"); }
inline QString grupBanka() { return QStringLiteral("Banka"); }
inline QString grupCek() { return QStringLiteral("Çek"); }
inline QString grupSenet() { return QStringLiteral("Senet"); }
}  // namespace hizli_cari

struct Hizli_Cari_Filtre {
  // Which date the bounds test: the line date (Tarih) or the due date (Vade_Tar).
  enum class TarihTuru { Tarih, Vade };

  // Lower and upper date bound, each when its box is checked. Whole days:
  // the upper bound takes the last day up to its end.
  bool tarih1Var = true;
  QDate tarih1 = QDate::currentDate();
  bool tarih2Var = true;
  QDate tarih2 = QDate::currentDate();
  TarihTuru tarihTuru = TarihTuru::Tarih;

  // Account-code range (empty: no bound). A line passes a bound when its
  // first or its counter code is an account code (a row of Cari_Kod) on the
  // right side of it; cash-desk and bank codes never pass a bound.
  QString cariKod1;
  QString cariKod2;

  // One cash desk (Kasa_Kodu) and one bank account (Hesap_no); empty: none
  // chosen. Without its "Veya" box a chosen one restricts every line to those
  // whose first or counter code it is; with "Veya" it restricts only the
  // lines of its own group, and only when that group is checked below.
  QString kasaKodu;
  bool kasaVeya = false;
  QString hesapNo;
  bool hesapVeya = false;

  // The group boxes. None checked: every group.
  bool grupCari = false;
  bool grupBanka = false;
  bool grupKasa = false;
  bool grupCekSenet = false;  // "Çek" and "Senet"

  // One kind per group's kind list (Islem_Turu); empty: none chosen. A line
  // passes when its kind is any of the chosen ones.
  QString turCari;
  QString turKasa;
  QString turCek;
  QString turSenet;
  QString turBanka;

  // The document number (Evrak_No), compared whole, case-insensitively the
  // Turkish way by the column's collation; spaces around it are dropped.
  QString evrakNo;
};

struct HizliCariSorgu {
  QString sql;
  QVector<QPair<QString, QVariant>> params;  // ":Name" of the statement and its value
};

// Reopens `d` on the statement with its values bound.
void Hizli_Sorgu_Ac(Dataset& d, const HizliCariSorgu& s);

// "Select * From Hizli_Cari_Girisi" narrowed by the filter, ordered by date
// and line number.
HizliCariSorgu hizliCariSorgu(const Hizli_Cari_Filtre& filtre);

// The two statements of the journal report, one row per side of a line:
// the first side (Hesap_Kod1, Borc, Alacak, Doviz; the counter code and its
// first description beside) of the lines with an amount on it, or the
// counter side (K_Hesap_Kod1, K_Borc, K_Alacak, K_Doviz; the first code
// beside). The panel narrows both as it narrows the grid, save that the
// account bounds, the cash desk and the bank account are compared with the
// side's own code only (any code: a bound also keeps cash and bank codes in
// its range). Fourteen columns in the order of Hizli_Cari_Rapor's H_Kod,
// H_Acik1, H_Acik2, Tarih, Vade, Borc, Alacak, Doviz, Belge_No, Cari_Tipi,
// Aciklama, Islem_Turu, K_Hesap1 and K_Hesap_Ack1; by line number.
enum class HizliRaporTarafi { Ilk, Karsi };
HizliCariSorgu hizliCariRaporSorgu(const Hizli_Cari_Filtre& filtre, HizliRaporTarafi taraf);

// The strip of the cheque and note document picker: the lines of the groups
// "Çek" and "Senet", narrowed by it.
struct Hizli_Cek_Senet_Filtre {
  // Only each document's last line (the highest Kayit_no of its Evrak_No).
  bool sonSatir = false;
  // First-code range (empty: no bound), compared with Hesap_Kod1.
  QString cariKod1;
  QString cariKod2;
  // One cheque kind and one note kind; empty: none chosen. ANDed as the
  // strip shows them: both chosen select nothing.
  QString turCek;
  QString turSenet;
  // Which date the bounds test: none ("Hepsi"), the line date or the due date.
  enum class TarihTuru { Hepsi, Tarih, Vade };
  TarihTuru tarihTuru = TarihTuru::Hepsi;
  QDate tarih1 = QDate::currentDate();
  QDate tarih2 = QDate::currentDate();
};

// "Select * From Hizli_Cari_Girisi" narrowed by the picker's strip, ordered
// by first code, date and due date.
HizliCariSorgu hizliCekSenetSorgu(const Hizli_Cek_Senet_Filtre& filtre);

// The document search of the journal's cheque and note lines: "Select *
// From Hizli_Cari_Girisi" narrowed by a non-empty group (Cari_Turu), first
// code (Hesap_Kod1) and document number (Evrak_No); unless `mod` is
// "Tarihce" only each document's last line: the cheque or note line with the
// highest Kayit_no of its Evrak_No (the lines of the other groups carry
// numbers of their own: receipts, invoices). Mode "Alma" keeps the receiving
// kinds, "Verme" the giving kinds, any other mode every kind. With
// `oncekiSatir` above 0 a document's last line is the last one entered
// before that line, so a stored line being changed never finds itself or a
// later step of its document. Ordered by date, due date and entry.
HizliCariSorgu hizliEvrakSorgu(const QString& grup, const QString& kod, const QString& evrakNo, const QString& mod,
                               qint64 oncekiSatir = 0);
