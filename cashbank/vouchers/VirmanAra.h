// The search of the transfer vouchers ("Virman Ara"): one row per voucher
// line with its voucher (SQLVirman_Alt joined to SQLVirman), narrowed by the
// voucher's date or the line's due date (whole days, both ends included), by
// the line's kind ("Cari", "Kasa", "Banka") and by the account code picked
// with TFormCari_Ara. Every value is bound. The list is empty until the
// filter runs. Modal, opened by name by the voucher window:
//
//   WindowRequest r{QStringLiteral("TFormVirmanAra")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   QVariant chosen;
//   if (windows::exec(r, &chosen) == QDialog::Accepted) {
//     const QVariantMap row = chosen.toMap();
//     // row["Kayit_no"]: the voucher, row["Kayit_no_1"]: its line, and every
//     // other column of the result row (ADOQueryVirmanAra).
//   }
//
// OK, Enter in the list or a double click on a row chooses the current row.
// With nothing to choose (no filter run yet, or a filter that found no line)
// OK closes as İptal does: the search is not accepted and hands back no
// choice, so the voucher window stays as it was.
//
// Keys: F11 filters, F5 in the code box picks the account, Down moves into
// the list from any other control, Enter moves on to the next control (in
// the list it chooses), Esc closes as İptal.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "common/PickerDialog.h"

class DateEdit;
class QComboBox;
class QLineEdit;
class QToolButton;

class TFormVirmanAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> rows_;  // made before the reference to it below

 public:
  explicit TFormVirmanAra(QWidget* parent = nullptr);
  ~TFormVirmanAra() override;

  // The lines with their voucher on DataModule1->ADOZNT. The voucher's
  // columns by their names (Kayit_no, Virman_no, Giris_Tar, Aciklama,
  // Borc_Toplam, Alacak_Toplam, Borc_Toplam_TL, Alacak_Toplam_TL, Doviz,
  // Belge_No, Personel), then the line's, those the voucher also has with
  // "_1" (Kayit_no_1, Doviz_1, Aciklama_1): Islem_No, Vade_Tar, Cari_Kod,
  // Cari_Ad, Cari_Soyad, Borc, Alacak, Borc_TL, Alacak_TL, Islem_Tipi,
  // Cari_Muh_Kod, Muhasebe_Kodu. By Giris_Tar, Virman_no, then the line.
  Dataset& ADOQueryVirmanAra;

  QComboBox* ComboBox1;       // "Tarih": "Önemsiz", "Tarih" (Giris_Tar), "Vade Tarihi" (Vade_Tar)
  DateEdit* DateTimePicker1;  // from
  DateEdit* DateTimePicker2;  // to
  QLineEdit* Edit1;           // "Cari Kod": the code picked, read-only
  QLineEdit* Edit2;           // the account's name and surname, read-only
  QToolButton* SpeedButton1;  // the account pick (F5 in Edit1)
  QComboBox* ComboBox2;       // "İşlem Tipi": "Önemsiz", "Cari", "Kasa", "Banka"
  QPushButton* BitBtn3;       // "Filitre Et (F11)"
  DataGrid* dxDBGrid1;        // the result, read-only

  // The result read again from the boxes. Dates the wrong way round, with a
  // date chosen, are refused with a message and the result is kept.
  void Filtrele();
  // TFormCari_Ara: its Cari_Kod into Edit1, "Ad Soyad" into Edit2; a
  // cancelled pick empties both.
  void SpeedButton1Click();
  // The titles of the code, name and surname columns for the current row's
  // kind: "Kasa" ("Kasa Kodu" and no names), "Cari" ("Cari Kodu", "Adı",
  // "Soyadı"), "Banka" ("Hesap No", "Banka", "Şube"); any other kind, or no
  // row, the design titles ("Cari Kod", "Ad", "Soyad").
  void Basliklar();

 protected:
  QVariant chosen() const override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  void showEvent(QShowEvent* event) override;

 private:
  int listener_ = 0;
  bool shown_ = false;
};

// The select list of a voucher line with its voucher, for a statement over
// SQLVirman_Alt joined to SQLVirman: the voucher's columns, then the line's,
// each named by an alias so that both engines hand back the same names (the
// line's Kayit_no, Doviz and Aciklama as Kayit_no_1, Doviz_1, Aciklama_1).
QString voucherLineColumns();
// The names that list gives, in its order.
QStringList voucherLineColumnNames();

// The search while it runs.
extern TFormVirmanAra* FormVirmanAra;
