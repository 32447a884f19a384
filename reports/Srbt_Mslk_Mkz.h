// The self-employment receipts ("Serbest Meslek Makbuzu"): the fee a
// self-employed professional charges a client, the income-tax withholding
// (stopaj) and the VAT on it, the amounts that follow and the total in words.
// The window browses every row of Serbest_Meslek_Makbuzu through a dataset of
// its own (ADOQuerySrb_Mkz, on the company connection) with a navigator.
//
// A save is one transaction: the receipt row, the receipt counter
// (Baslangic.Meslek_Makbuzu) and the client's debit, one Cari row keyed by
// the receipt's Kayit_no + "Srbst_Meslek" written through Cari_Hareket_Yaz
// (its GCari rows follow). A total of 0 removes that row, so does deleting
// the receipt; when the posting is refused, nothing of the save is kept and
// the receipt stays in editing as the user left it.
//
// Numbers: a new receipt proposes the counter. A save whose Sira_No is the
// proposed number, or the counter as it stands, draws the counter under its
// lock and takes the number drawn: a receipt whose proposed number another
// workstation took meanwhile is saved with the counter's next one. A number
// typed by hand is kept and leaves the counter alone.
//
// A child window of the frame; every command opens a new one
// (FormSbt_Msk_Mkz is the last opened).
#pragma once
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/Dataset.h"

class DBDateEdit;
class DBEdit;
class DBNavigator;
class DBNumberEdit;
class EntryActions;
class QLineEdit;
class QPushButton;
class QToolButton;
class Report;

// The amounts of a receipt, worked out from the gross fee and the rates.
struct Makbuz_Tutarlari {
  double Iskonto_Tutar = 0;  // the fee after the discount
  double Stopaj_Tutar = 0;   // the withholding on it
  double Net_Tutar = 0;      // the fee less the withholding
  double Kdv_Tutar = 0;      // the VAT on the fee before the withholding
  double Genel_Toplam = 0;   // net fee plus VAT
  QString Yalniz;            // the total in words
};

class TFormSbt_Msk_Mkz : public QWidget {
  Q_OBJECT
 public:
  explicit TFormSbt_Msk_Mkz(QWidget* parent = nullptr);
  ~TFormSbt_Msk_Mkz() override;

  // Every receipt, in the order they were entered.
  Dataset ADOQuerySrb_Mkz;

  // The amounts of a gross fee `tutar` with the discount, withholding and
  // VAT percentages. The words: with a sub-unit name (altBirim, "Kr") the
  // whole part, paraKodu and the sub-unit amount of altBirimHane digits
  // (Yalniz_Yaz, data/SayiToYazi.h); without one the total rounded to a
  // whole number, no currency word.
  static Makbuz_Tutarlari Tutar_Hesapla(double tutar, double iskonto, double stopajOran, double kdvOran,
                                       const QString& altBirim, int altBirimHane, const QString& paraKodu);
  // Writes the amounts of the receipt being edited from its fee and rates,
  // with the company's sub-unit settings and local currency.
  void Tutar_Hesapla();

  DBEdit* DBEditCilt_No;
  DBEdit* DBEditSira_No;
  DBDateEdit* DBDateEditTarih;
  DBEdit* DBEditMusteri_Kodu;  // read-only: set by the client search
  QToolButton* SpeedButtonMusteri;
  DBEdit* DBEditMusteri_AdSoyad;
  DBEdit* DBEditMusteri_Adres1;
  DBEdit* DBEditMusteri_Adres2;
  DBEdit* DBEditMusteri_Il;
  DBEdit* DBEditMusteri_Ilce;
  DBEdit* DBEditMusteri_Vergi_Daire;
  DBEdit* DBEditMusteri_Vergi_No;
  DBEdit* DBEditHizmet_Kodu;  // read-only: set by the stock search
  QToolButton* SpeedButtonHizmet;
  DBEdit* DBEditHizmet_Adi;
  DBNumberEdit* DBEditTutar;         // "Brüt Ücret"
  DBNumberEdit* DBEditStopaj_Oran;   // "Stopaj %"
  DBNumberEdit* DBEditKdv_Oran;      // "Kdv %"
  DBNumberEdit* DBEditStopaj_Tutar;  // the computed amounts, read-only
  DBNumberEdit* DBEditNet_Tutar;
  DBNumberEdit* DBEditKdv_Tutar;
  DBNumberEdit* DBEditGenel_Toplam;
  DBEdit* DBEditYalniz;
  QLineEdit* dxCurrencyEdit1;  // the amount the gross-up button works from
  QPushButton* BitBtnKdvDahil;  // the gross-up button
  DBNavigator* DBNavigator1;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtnYazdir, *BitBtnKapat;
  EntryActions* actions;

  // Browsing (true): Yeni, Değiştir, Sil and the navigator; editing: Kaydet
  // and İptal.
  void Buton_Enabled(bool browsing);
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  void BitBtnSilClick();
  void BitBtniptalClick();
  // The client search: the chosen card's code, name, address and tax data.
  void SpeedButtonMusteriClick();
  // The stock search: the chosen card's code, name, VAT rate and first sale
  // price; the gross fee takes the focus afterwards.
  void SpeedButtonHizmetClick();
  // While editing: the gross fee whose total with VAT is the amount typed
  // beside "Toplam", then the save.
  void BitBtnKdvDahilClick();

  // "Meslek_Makbuzu" (the company's own in Sistem.Fatura_Yol, else the one
  // the program ships) over the receipt shown; none without a receipt or a
  // template.
  std::optional<Report> Rapor();
  void BitBtnYazdirClick();       // the preview
  void BitBtnYazdirRightClick();  // the designer

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void beforePost();
  void afterPost();
  void beforeDelete();
  // Starts editing the receipt shown, or a new one when there is none.
  void startEditing();
  int listener_ = 0;
  bool shown_ = false;
  QString proposed_;  // the number the new receipt being typed was given
};

extern TFormSbt_Msk_Mkz* FormSbt_Msk_Mkz;
