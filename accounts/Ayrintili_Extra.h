// The detailed statement "Ayrıntılı Hesap Extrası" of one customer account:
// its ledger movements (GCari) in order with the running balance per
// currency, each invoice movement followed by the lines of its invoice, and
// optionally the balance carried forward up to and including a date.
//
// A print writes the invoice lines into the report database's work table
// Aytinti_Extra (its temporary twin on the report connection, so two
// workstations never mix their rows), each line once under the first
// movement of its invoice, and hands the movements and their lines to the
// template "A_Extra" as one grouped data source: one row per line, the
// movement's columns repeated on each, a movement without lines on a row of
// its own. With "Devir" each currency's part opens with a carry row
// (Islem_Turu "Devir", the carry's sums as Borc and Alacak, dated the
// carry's last day), also for a currency without later movements. Columns:
//   Sira            the movement's number in the statement (the group key)
//   GCari columns   the movement (Kayit_No, Tarih, Islem_Turu, Borc, ...)
//   Kalan, Borc_Kalan, Alacak_Kalan   the running balance after the movement
//   Urun_Kodu, Urun_Adi, Birim, Miktar, Birim_Fiyat, Tutar, Alt_Doviz,
//   Islem_Kayit_no, Depo, Aciklama2   the line (empty on a row without one)
//   Grup_Devir_Borc, Grup_Devir_Alacak, Grup_Devir_Kalan   the carry of the
//                   row's currency (0 without "Devir")
//   the account card's columns (Ad, Soyad, Adres1, ...; Kart_Cari_Kod and
//   Kart_Kur where the ledger has a column of the same name)
// Variables: Devir_Borc, Devir_Alacak, Devir_Borc_Kalan, Devir_Alacak_Kalan
// (the carry of the statement's first currency; Devir_Alacak_Kalan keeps its
// minus sign), Devir_Tarihi.
//
// A child window of the frame that exists once, freed on close.
#pragma once
#include <QMap>
#include <QVariantMap>
#include <QVector>
#include <QWidget>
#include <optional>

#include "platform/Dataset.h"

class QCheckBox;
class QComboBox;
class DateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Report;

class TFormAyrintili_Extra : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAyrintili_Extra(QWidget* parent = nullptr);
  ~TFormAyrintili_Extra() override;

  QLineEdit* Edit1;            // Cari_Kod (read-only, set by "Cari Kod Ara")
  QLineEdit* Edit2;            // Ad
  QLineEdit* Edit3;            // Soyad
  QComboBox* ComboBox1;        // "Kur": "Hepsi" and every Para.Kisaltma
  QCheckBox* CheckBox1;        // "Devir"
  DateEdit* DateTimePicker1;  // the carry's last day
  QRadioButton* RadioYazici;   // "Çıktı Türü": "Yazıcı" (preview)
  QRadioButton* RadioDuzenle;  // "Çıktı Türü": "Rapor Düzenle" (designer)
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;  // "Cari Kod Ara"
  QPushButton* BitBtn2;  // "Yazdır"
  QPushButton* BitBtn3;  // "&Kapat"

  Dataset ADOQueryCari_Kod;       // the account (company)
  Dataset QueryDevir;             // the carry per currency (company)
  Dataset ADOQueryGCari;          // the movements (company)
  Dataset ADOQueryAyrinti_Extra;  // the work rows (report database)

  // The flattened rows of the last Hazirla(), in statement order.
  QVector<QVariantMap> satirlar;

  // "Cari Kod Ara": the account-code picker fills the code, name and
  // surname; cancelled, it clears them.
  void BitBtn1Click();
  // "Yazdır": builds the statement and previews it or opens the designer.
  void BitBtn2Click();
  // Reads the account, its carry and movements, refills the work table and
  // builds `satirlar`. Without a chosen code the first customer account of
  // the register is taken; without any, nothing is built (false).
  bool Hazirla();
  // The template "A_Extra" (the company's, else the shipped one) filled with
  // the rows and variables of the last Hazirla().
  std::optional<Report> Rapor();

 private:
  void kurlariDoldur();
  QString kur() const;  // the chosen currency, empty for "Hepsi"
  void kosullar(Dataset& ds, const QString& head, const QString& tarih, const QString& tail);
  void calismaTablosunuDoldur();
  void satirlariKur();

  QMap<QString, QPair<double, double>> devirler_;  // currency -> debit, credit up to the date
  QString ilkDoviz_;
};

extern TFormAyrintili_Extra* FormAyrintili_Extra;
