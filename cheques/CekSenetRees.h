// "Çek Senet Reeskont": for one document type ("Çek", "Senet") and one
// position, every cheque and note slip line that put a document into that
// position, joined with its card, grouped and totalled by currency.
//
// A position is a slip line's movement text (Cek_Senet_Alt.Islem_Turu),
// named in the workstation's table ReeskontRel (DataModule4->TableReeskontRel:
// Reeskont the position, Islem_Turu the slip kind producing it, Belge the
// document type). For a position produced by a receiving ("... Alınması") or
// a giving ("... Verilmesi") kind the caption-less box CheckBox1 is shown and
// ticked: only documents still standing in the portfolio ("P") or given out
// ("C") are listed. The window lists positions only: it computes no
// rediscount and no interest (the card's Faiz is merely carried along).
//
// The list (published as "TableReeskont") has the line's columns, the card's
// (names both have get "_1": Portfoy_1, Ozel_Kod_1, Evrak_Turu_1, Sira_No_1,
// Kayit_No_1, Hesap_no_1) and the Ad and Soyad of the line's account. It is
// narrowed by the line date or the card's due date (whole days, both
// included) and by the card's last holder (Son_Borclu), every value bound,
// ordered by currency, due date and line date.
//
// "Rapor Al" / "Rapor Düzenle" use the template "Reeskont" of the company's
// folder, else the shipped one (the designer saves it into the folder); the
// rows are the list's, each with Doviz_Toplami, the sum of Tutar over the
// rows of its currency. A child of the main window, freed when closed;
// FormCekSenetRees is the one opened last while it is open.
#pragma once
#include <QWidget>
#include <memory>
#include <optional>

class DataGrid;
class Dataset;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Report;

class TFormCekSenetRees : public QWidget {
  Q_OBJECT
 public:
  explicit TFormCekSenetRees(QWidget* parent = nullptr);
  ~TFormCekSenetRees() override;

  Dataset& TableReeskont();  // the list, published under this name

  QComboBox* ComboBoxBelge;   // "Çek/Senet"
  QComboBox* ComboBoxPsz;     // "Pozisyon"
  QCheckBox* CheckBox1;       // still standing in the position
  QComboBox* ComboBoxTarih;   // "Önemsiz", "Tarih", "Vade"
  DateEdit* DateTimePicker1;  // from
  DateEdit* DateTimePicker2;  // to
  QLineEdit* Edit1;           // the account's name (read-only)
  QLineEdit* Edit2;           // "Cari Kod": the card's last holder (read-only)
  QToolButton* SpeedButton7;  // the customer search
  DataGrid* dxDBGrid1;
  QAction* ExcelAktar;    // F3
  QAction* HTMLAktar;
  QAction* RaporAl;       // F5
  QAction* RaporDuzenle;
  QPushButton* FilitreEt;  // "Filitre Et"
  QPushButton* PortfoyKarti;  // "Portföy Kartı (F7)"
  QAction* Kapat;         // "&Kapat" (Ctrl+X)

  // The type's positions, in table order, nothing chosen; the list emptied.
  void ComboBoxBelgeChange();
  // Shows and ticks the box for a receiving or giving position, hides and
  // clears it otherwise; then lists.
  void ComboBoxPszChange();
  void Filtrele();
  void SpeedButton7Click();
  // The current row's card in its dialog (cheque or note), modally.
  void PortfoyKartiClick();
  void ExcelAktarClick();
  void HTMLAktarClick();
  // The template filled with the list; nullopt when none can be read.
  std::optional<Report> Rapor();
  void RaporAlClick();
  void RaporDuzenleClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void aktar(bool excel);
  struct Private;
  std::unique_ptr<Private> d;
};

extern TFormCekSenetRees* FormCekSenetRees;
