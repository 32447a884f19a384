// The open-item links of one payment document (a receipt, a cheque or bond
// slip, a wire transfer): which account movements (typically invoices) the
// payment closes. A link is a row of Hesap_Kapat_Tablo: the payment by
// (Ana_Islem_No, Alt_Islem_No, Islem_Turu), the closed movement by
// (Ana_Skont_No, Alt_Skont_No, Karsi_Islem_Turu), which match its GCari rows
// (Ana_Table, Alt_Table, Islem_Turu).
//
// A movement is closed by one payment at most: the table's unique index on
// the movement makes a second link impossible, even when two workstations
// link the same movement at the same moment; the loser is told as if it had
// found the link first.
//
// Opened by name, modal, freed by its opener:
//
//   WindowRequest r{"TFormHesap_Kapat"};
//   r.showing = Showing::Modal;
//   r.kind = document's Islem_Turu;          // "Tahsilat", "Senet Alınması", ...
//   r.key = document's Kayit_no;
//   r.extra = {{"Cari_Kod", ...}, {"Ad_Soyad", Ad + " " + Soyad}, {"Doviz", ...}};
//   windows::exec(r);
//
// "Alt_Islem_No" in the extras gives the sub-record (0 when absent). Every
// change is written at once; there is nothing to save or cancel.
//
// "Hesap Ekle" lets the user pick one open item of the account in the
// currency from the debt and receivable analysis (TFormBorc_Alacak, opened by
// name in pick mode): collections for incoming payments, payments to make
// for the rest.
#pragma once
#include <QDialog>
#include <QVariantMap>
#include <optional>

class DataGrid;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormHesap_Kapat : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHesap_Kapat(QWidget* parent = nullptr);
  ~TFormHesap_Kapat() override;

  QLineEdit* Edit1;  // "Cari Kod" of the payment
  QLineEdit* Edit2;  // "Ad Soyad"
  QLineEdit* Edit3;  // "Döviz"
  QLineEdit* Edit4;  // "İşlem Türü" of the payment
  QLabel* Label4;    // the payment's Kayit_no (hidden)
  QLabel* Label1;    // its sub-record, "0" (hidden)
  DataGrid* DBGrid3;
  QPushButton* BitBtn1;  // "Hesap Ekle"
  QPushButton* BitBtn2;  // "Hesap Sil"
  QPushButton* BitBtn3;  // "&Kapat" (Esc)

  Dataset* ADOQueryHesap_Kapat_Tablo;  // the links with their movements

  // Sets the fields from an opener's request (see above).
  void prepare(const QVariant& kayitNo, const QString& islemTuru, const QVariantHash& extra);

  // Reads the links anew; "Hesap Sil" follows whether there are any.
  void Listele();
  // Picks an open item in the analysis and links it.
  void HesapEkle();
  // Asks, then deletes the current link.
  void HesapSil();

  // Links the movement (ana, alt, karsiTur) to this payment; false, after the
  // "Eklenen Kayıt" warning, when the movement is linked already (to this
  // payment or another).
  bool Bagla(qint64 ana, qint64 alt, const QString& karsiTur);

  // Money coming in ("Tahsilat", "Çek Alınması", "Senet Alınması", "Gelen
  // Havale") closes receivables; every other kind closes payables.
  static bool gelenOdeme(const QString& islemTuru);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<QVariantMap> acikKalemSec();
};

extern TFormHesap_Kapat* FormHesap_Kapat;
