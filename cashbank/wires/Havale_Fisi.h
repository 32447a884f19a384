// A wire transfer: one Havale header whose HavaleAlt lines add up to its
// amount, with its own Havale_Kur rate rows (Islem_No the header's
// Kayit_no). An outgoing wire ("Giden Havale") pays a current account from
// one of the firm's bank accounts or out of the cash desk; an incoming one
// ("Gelen Havale") is money an account sends to a bank account of the firm.
//
// The header is the record of the window's slip controller (BankaFisi, on
// table Havale); the lines and rate rows are datasets of their own, read for
// the header shown. The rules wired to their events:
// - a new wire: today, the kind, the creation stamp Cari_Kod, the account's
//   currency Donusen_Cari_Kur from Sistem.Islem_Kur (the local currency when
//   empty); outgoing: paid by bank ("BankaHav" "True"), K_Doviz the same
//   currency, the user's cash desk; incoming: the default bank account
//   Sistem.Banka_Hesap_No with its currency, bank and branch;
// - the header's save refuses a wire without an account, an outgoing one
//   without the receiver's account number or, paid by bank, without the
//   firm's account, an incoming one without the firm's account; it takes the
//   amount Tutar from the lines (under the header's lock), and for an
//   outgoing wire by bank the amount in the bank's currency Bizim_Toplam,
//   while a cash payment drops the bank fields; an incoming wire's K_Doviz
//   is its account's currency Kur;
// - what the header's save writes in its transaction, in this order: the
//   rate rows at the first save (one per Para currency, the wire's rates from
//   then on), the open-item links of the wire removed when its account or
//   the account's currency changed, the two voucher lines ("MUH_CAR_KOD" on
//   Cari_Muh_Kod for the account side, "MUH_KOD" on Muhasebe_Kodu for the
//   bank or cash side, both with the local value of the money moved), and the
//   movement row (key: number + stamp; gone while the amount is 0);
// - a line needs an amount above 0 ("Tutar Bedeli"); its save and delete
//   save the header again (Toplam_Hesapla) in the same transaction;
// - the delete takes the lines, the movement row, the links, the voucher
//   lines and the rate rows with the header, in one transaction.
// Every conversion goes by the wire's rate rows (Kur_Cevir); a currency no
// rate is found for refuses the save naming it, with nothing written.
#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/Dataset.h"

class BankaFisi;
class Connection;
class Field;
class QDate;

class Havale_Fisi {
 public:
  enum class Yon { Giden, Gelen };

  // The rules on the controller's record (table Havale), and the lines and
  // rate rows read for it; nothing is opened.
  Havale_Fisi(BankaFisi& fis, Yon yon);
  ~Havale_Fisi();
  Havale_Fisi(const Havale_Fisi&) = delete;
  Havale_Fisi& operator=(const Havale_Fisi&) = delete;

  Dataset& TableHavale;     // the wire shown (the controller's record)
  Dataset TableHavaleAlt;   // its lines, in the order they were made
  Dataset TableHavale_Kur;  // its rate rows

  bool giden() const { return yon_ == Yon::Giden; }
  // "Giden Havale" or "Gelen Havale".
  const QString& kind() const;
  // The saved wire shown; 0 when none (or a new one is being typed).
  qint64 kayitNo() const;

  // What the header's save lacks, in the order it is checked.
  enum class Eksik { Yok, Musteri, KarsiHesap, Banka };
  Eksik eksikBilgi();
  // The refusal of what is missing: UserError with the window's text
  // ("Müşteri Bilgilerini Lütfen Giriniz...!", "Müşteri Bilgisi" ...).
  static void eksikReddet(Eksik eksik);

  // An amount given in currency `kaynak` in currency `hedef` by the wire's
  // rate rows: the same code gives the amount, an amount of 0 or an empty
  // code 0; a currency without a row is written from Para, else the
  // company's rate of the wire's date is taken; none at all refuses with
  // UserError naming it. A wire not saved yet converts at the company's
  // rates of its date.
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);

  // The account picked (TFormCari_Ara's row): Musteri (Personel_Kod),
  // Car_Kod, Ad, Soyad, Tel (Telefon1), the account's accounting code
  // Cari_Muh_Kod (Muh_Kod) and, when it has one, its currency
  // Donusen_Cari_Kur (Doviz_X). A browsing wire goes into editing, an empty
  // window begins one.
  void Cari_Bilgi_Al(const QVariantMap& hesap);
  // The firm's bank account picked (TFormBankaHesapAra's row): outgoing
  // Hesap_No, B_Kur, B_Banka, B_Sube and K_Doviz; incoming Hesap_No, Kur,
  // BankaG, SubeG; both Muhasebe_Kodu when the account has a code.
  void Banka_Bilgi_Al(const QVariantMap& hesap);
  // Outgoing: paid by bank (true) or out of the cash desk (BankaHav). By
  // bank the amount's currency becomes the bank account's and the money
  // side's code the account's; out of the cash desk the code is the desk's
  // (each when it has one). A browsing wire goes into editing.
  void Banka_Kasa(bool banka);

  // The header saved again for its amount from the lines (nothing while it
  // is being typed or without a saved wire).
  void Toplam_Hesapla();

 private:
  struct State;
  void wireHeader();
  void wireLines();
  void newHeader(Dataset& h);
  void headerBeforePost(Dataset& h);
  void headerAfterPost(Dataset& h);
  void headerBeforeDelete(Dataset& h);
  void calcFields(Dataset& h);
  void bankOrCash(Field& f);
  // The conversion for showing: the rate rows or Para read, nothing written
  // and nothing thrown; 0 when a rate is missing.
  double shownConversion(const QString& hedef, const QString& kaynak, double tutar);
  double convert(qint64 key, const QDate& tarih, const QString& hedef, const QString& kaynak, double tutar);
  double local(qint64 key, const QDate& tarih, const QString& doviz, double tutar);
  void removeLinks(qint64 key);
  // The header's row under a lock until the transaction ends (PostgreSQL),
  // taken before a line is written or the amount summed: a line another
  // workstation saves meanwhile is in the sum.
  void lockHeader(qint64 key);
  void refreshRates();
  Connection& c_;
  Yon yon_;
  std::unique_ptr<State> s_;
};
