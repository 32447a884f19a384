// The collection slip ("Çek-Senet Tahsilatı", window TFormCek_Tahsil,
// caption "Tahsilat"): customer cheques and notes in the portfolio cashed
// at a cash desk ("Kasa"), collected into a bank account ("Banka") or handed
// to a bank for collection ("Bankaya Ver"). The slip names no account: each
// line takes its card's last debtor. A saved line
// - moves its card from "P" to "T" with the place the money went (Yer:
//   "Kasa" or the bank account's text, cut to the column's width);
// - writes its collected-amount Cari row (the document out of the
//   customer's cheque or note side, the amount into the cash desk or bank
//   account in the account's currency, no account side);
// - writes its expense row ("Mas" + the row's key) when the line carries an
//   expense above 0, paid from the bank (only for a bank line marked
//   "Banka") or the cash desk, optionally charged to the customer; an
//   expense back to 0 deletes the row;
// - writes its voucher lines: the document pair (data/Cek_Senet.h) and the
//   expense pair, the first expense code credited ("MUH_MSR_KOD") and the
//   second debited ("MUH_KS_MSR_KOD").
// All of it runs inside the line's save (one transaction, the model's
// rule); a re-post after a date or rate change likewise.
//
// The kind and the postings are headless: a Cek_Senet_Fisi made on
// tahsilatTuru() and given Tahsilat_Kurallari() is the slip without its
// window.
#pragma once
#include <QString>

#include "cheques/CekSenetFis.h"
#include "platform/Dataset.h"

class Connection;
class QLineEdit;
struct Cek_Senet_Seti;

// The slip kind: settlement behaviour (Kapanis), the movement text
// (CekSenet + " Tahsil Edildi" when the card is taken, the way's text at
// the save), the line's defaults and checks, the card's Yer, the Cari rows,
// the expense voucher pair, the totals with the expenses and the extra
// deletes of a line.
Cek_Senet_Fis_Turu tahsilatTuru();

// The entry rules of the line's columns, on a model made on tahsilatTuru()
// before its datasets open: the payment way (Odeme_Tur: "Kasa", "Banka",
// "Bankaya Ver"; any other becomes "Kasa"; a bank way empties Kasa_Kodu,
// "Kasa" empties Banka_Kod and brings back the default cash desk), the
// expense way (Mas_Ode_Sek: "Kasa"/"Banka"), the customer charge
// (Mus_Mas_Yuk: "Evet"/"Hayır"), the expense currencies (a code not in
// Para becomes Sistem.Islem_Kur) and the chart rule of the four account
// codes.
void Tahsilat_Kurallari(Cek_Senet_Fisi& fis);

// A bank account of Hesap_no; empty texts when none.
struct Banka_Hesabi {
  bool bulundu = false;
  QString Hesap_no, Banka, Sube, Kur;
};
Banka_Hesabi Banka_Hesabi_Bul(Connection& c, const QString& hesapNo);

// The card's Yer for the current line: "Kasa" for the cash way, else
// "<account> <bank> Bankası <branch> Şubesi <currency> Hesabı", cut to the
// width of Portfoy.Yer.
QString Tahsilat_Yeri(Cek_Senet_Seti& s);
// The current line's collected-amount row (key Cek_Senet_Cari_Anahtari).
void Tahsilat_Cari_Yaz(Cek_Senet_Seti& s);
// The key of the line's expense row: "Mas" + the row key.
QString Tahsilat_Masraf_Anahtari(Dataset& line);
// The current line's expense row: written when Mas_Tutar is above 0,
// deleted otherwise.
void Tahsilat_Masraf_Yaz(Cek_Senet_Seti& s);
// The current line's expense voucher pair: the lines of the codes the line
// carried before (eskiKod, eskiKarsi) and no longer carries are removed;
// with both Mas_Muhasebe_Kodu and Mas_Krs_Muhs_Kodu set, the expense in
// local currency is credited to the first and debited to the second; with
// either missing, or no expense, the pair is removed.
void Tahsilat_Masraf_Fis_Yaz(Cek_Senet_Seti& s, const QString& eskiKod, const QString& eskiKarsi);
// Removes the current line's expense voucher lines.
void Tahsilat_Masraf_Fis_Sil(Cek_Senet_Seti& s);
// The slip's Toplam_Tutar (sum of TLTutar), Toplam_Masraf (the expenses
// above 0 in local currency) and Bordro_Yasi (age weighted by TLTutar);
// the header is saved with them unless it is being edited.
void Tahsilat_Toplam_Yaz(Cek_Senet_Seti& s);

// The window.
class TFormCek_Tahsil : public TFormCekSenetFis {
  Q_OBJECT

 public:
  TFormCek_Tahsil();
  ~TFormCek_Tahsil() override;
  static QWidget* create(const WindowRequest& request);

  // The bank accounts, for the line's Banka_Adi, Banka_Doviz, Sube_Adi.
  Dataset ADOQueryHesap_No;

  // Header boxes of the slip's own.
  DBEdit* DBEditKod = nullptr;       // "Özel Kod": Kod
  DBEdit* DBEditBelge_No = nullptr;  // "Belge No": Belge_No
  DBEdit* DBEditMasraf = nullptr;    // "Toplam Masraf": Toplam_Masraf
  // Below the grid: the current line's account, the base window's
  // DBEditCari, DBEditAd and DBEditSoyad.
  QLineEdit* DBEditCar_Kod = nullptr;  // "Cari Kod"
  QLineEdit* EditAd = nullptr;         // "Ad"
  QLineEdit* EditSoyad = nullptr;      // "Soyad"

 protected:
  bool Hesap_Var() const override { return false; }
  void Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) override;
  QVector<GridColumn> Sutunlar() const override;
  // Portföy: the list; Ödeme Türü: the way chooser; Hesap No: the bank
  // account picker (bank ways only); Açıklama: the long-text dialog.
  void Secim_Yap() override;
  // "Tahsilat", whatever slip is shown.
  void Baslik_Ayarla() override;
  // No replicate in this slip: "Çoğalt (F4)" stays off.
  void Alt_Butonlari_Ayarla(bool browsing) override;
  void showEvent(QShowEvent* event) override;

};
