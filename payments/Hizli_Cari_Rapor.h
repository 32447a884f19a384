// The macro report of the quick money-movement journal ("Rapor Al"): the
// report macros (Hizli_Kasa_Raporlari, company database), the work table
// they print (Hizli_Cari_Rapor, report database) and its template. The
// window picks a macro, sets its presets on the filter panel and runs
//
//   Hizli_Cari_Rapor_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, Filtre(), CheckBox7->isChecked());
//   Hizli_Sorgu_Ac(ADOQueryHizli_Cari_Rapor, {hizliCariRaporListesi(), {}});
//   Hizli_Cari_Rapor_Sablonu(liste, raporAdi, makroAdi)->preview(this);
//
// The work table is the report connection's temporary twin
// (Connection::makeTemporaryTwin): every workstation fills and reads its
// own rows of the shared report database.
#pragma once
#include <QString>
#include <optional>

class Connection;
class Dataset;
class Report;
struct Hizli_Cari_Filtre;

namespace hizli_rapor {
// A macro's cash desk and bank account meaning "none".
inline QString kasaYok() { return QStringLiteral("Kasa Seçiniz"); }
inline QString hesapYok() { return QStringLiteral("Hesap Numarası Seçiniz"); }
// The template the program ships, and the right click on "Rapor Al" designs.
inline QString varsayilanSablon() { return QStringLiteral("Hizli_Cari_Rapor"); }
// The macro list: every macro row, in the order they were written.
inline QString makroListesi() { return QStringLiteral("Select * From Hizli_Kasa_Raporlari Order By Kayit_no"); }
}  // namespace hizli_rapor

// A company without macros gets one, in a transaction of its own: "Hızlı
// Cari Rapor" on the shipped template, no cash desk or bank account, every
// group, one side per line. True when it was written.
bool Hizli_Makro_Varsayilan(Connection& sirket);

// Empties the report connection's twin of Hizli_Cari_Rapor and writes into
// it, in one transaction, one row for the first side of every journal line
// the panel selects on the company connection and, unless `tekHesap`, one
// for its counter side (hizliCariRaporSorgu). Texts longer than the work
// table's columns are cut to them. A failure leaves the twin as it was.
// The number of rows written.
int Hizli_Cari_Rapor_Doldur(Connection& sirket, Connection& rapor, const Hizli_Cari_Filtre& filtre, bool tekHesap);

// "Select * From Hizli_Cari_Rapor" by account, date and due date.
QString hizliCariRaporListesi();

// The template `raporAdi` of the company's folder (Sistem.Fatura_Yol), else
// the shipped one of that name, else the shipped Hizli_Cari_Rapor, over the
// rows of `liste` (the open work table). Amounts of different currencies are
// never added up: within an account the rows come in currency order, and
// each carries the sums of its account in its currency (H_Borc_Toplam,
// H_Alacak_Toplam) for the footer of the template's inner group on Doviz.
// Values: Rapor_Tip (the macro's name), DATE.
std::optional<Report> Hizli_Cari_Rapor_Sablonu(Dataset& liste, const QString& raporAdi, const QString& makroAdi);

// The template the designer opens: Hizli_Cari_Rapor of the company's folder,
// else the shipped one, saved into the company's folder (nowhere while
// Sistem.Fatura_Yol is empty). Its data is the preview's: the columns and
// sums of the rows of `liste` (no rows when it is null or closed) and the
// same values.
std::optional<Report> Hizli_Cari_Rapor_Tasarim(Dataset* liste, const QString& makroAdi);
