// The stock movement browser: every stock-affecting document line
// (Satis_Alt with Stok "EVET", joined with its Satis_Islem header) of one
// item, warehouse, shelf or item group, in date order, with the totals up to
// the selected line and the carry-over before a start date. It changes no
// data.
//
// Modes. The mode is the shared master dataset whose current row the list
// follows, and the caption:
//
//   caption           Satis_Alt column  parameter  master (DataModule2)
//   "Stok Hareketi"   Mal_Kodu          Mal_Kodu   TableStok
//   "Depo Hareketi"   Depo              Depo       TableDepo
//   "Reyon Hareketi"  Reyon             Reyon      TableReyon
//   "Grup Hareketi"   Grup              Mal_Grup   TableMal_Grup
//
// Opening. Openers ask the registry for "TFormHareket" with
//   caption          the mode's caption (above);
//   key              the master key to show (Mal_Kodu, Depo, Reyon or
//                    Mal_Grup); none: the master's current row;
//   extra["keyField"], extra["masterField"]
//                    the column and parameter (optional: the caption says);
//   extra["reuse"]   true: an open browser is re-listed and brought to the
//                    front instead of a new one (document windows, reports);
//   showing Modal    the stock search's way: commands that open other
//                    windows ("Kayit Göster", "Harekete Konumlan") disabled.
// The factory positions the master on the key, then calls Hareket_Listele
// with the mode's column and parameter and lays out the mode (prepareMode).
// The main menu's four commands do the same through their preset steps.
//
// The list follows the master's current row. Totals up to the selected line
// are sums over the list made once per listing (one pass), looked up when a
// line is selected.
#pragma once
#include <QDialog>
#include <QVariantMap>
#include <QVector>
#include <memory>

class DataGrid;
class Dataset;
class DBEdit;
class QAction;
class QCheckBox;
class QComboBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct WindowRequest;

class TFormHareket : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHareket(QWidget* parent = nullptr);
  ~TFormHareket() override;

  // Header boxes, bound to the current line, with their pickers.
  DBEdit* DBEdit1;             // Mal_Kodu
  DBEdit* DBEdit2;             // Mal_Adi
  DBEdit* DBEdit6;             // Grup
  DBEdit* DBEdit5;             // Depo
  DBEdit* DBEdit3;             // Reyon
  QToolButton* SpeedButton2;   // the stock search (item mode)
  QToolButton* SpeedButton1;   // warehouse picker
  QToolButton* SpeedButton3;   // shelf picker
  QToolButton* SpeedButton4;   // group picker
  DBEdit* DBEdit7;             // ADOQueryIsl.Prof_Grubu
  DBEdit* DBEdit8;             // ADOQueryIsl.Personel_No
  DBEdit* DBEdit9;             // ADOQueryS_Devam.Uretilen_Urun_Kodu
  DBEdit* DBEdit10;            // ADOQueryS_Devam.Uretilen_Urun_Adi
  DBEdit* DBEdit11;            // ADOQueryS_Devam.U_Miktar

  // Filters.
  QCheckBox* CheckBox1;        // "Tarih"
  DateEdit* DateTimePicker1;  // from
  DateEdit* DateTimePicker2;  // to
  QComboBox* ComboBox1;        // transaction kind (blank first)
  QComboBox* ComboBox2;        // stock-transaction type ("Stok İşlem Tipi Seçin" first)
  QPushButton* BitBtn2;        // "Tablo Düzenle"
  QPushButton* BitBtn1;        // "&Kapat (Esc)"

  DataGrid* DBGrid1;

  // Carry-over before the start date: in, out and remaining quantity; in,
  // out and remaining amount; in and out average.
  QLineEdit* Edit4;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QLineEdit* dxCurrencyEdit6;
  QLineEdit* dxCurrencyEdit7;
  QLineEdit* dxCurrencyEdit8;
  QLineEdit* dxCurrencyEdit9;
  QLineEdit* dxCurrencyEdit10;
  // Totals up to the selected line (the quantities in item mode only).
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* dxCurrencyEdit1;  // in amount
  QLineEdit* dxCurrencyEdit2;  // out amount
  QLineEdit* dxCurrencyEdit3;  // remaining amount (out minus in)
  QLineEdit* dxCurrencyEdit4;  // average in price
  QLineEdit* dxCurrencyEdit5;  // average out price

  // Commands of the bar.
  QAction* ExcelAktar;         // F3
  QAction* HTMLAktar;
  QAction* RaporAl;            // F5
  QAction* RaporDuzenle;
  QAction* KayitGoster;        // F12
  QAction* HareketeKonumlan;   // Ctrl+H
  QAction* Kapat;              // Ctrl+X

  // The registry's factory: the opening protocol above; nullptr when an open
  // browser was reused.
  static QWidget* fromRequest(const WindowRequest& request);

  // The lines of the master's current row, by the Satis_Alt column and the
  // master's field (the table above), with the filters of the strip.
  Q_INVOKABLE void Hareket_Listele(const QString& column, const QString& parameter);
  // Lists again for the current mode and recomputes the carry-over.
  Q_INVOKABLE void Filtreleri_Uygula();
  // Totals up to the selected line into the boxes.
  Q_INVOKABLE void Toplamlari_Goster();
  // The boxes and picker of the mode: the three other pickers hidden (their
  // boxes widened), the quantity totals shown only in item mode, the caption.
  void prepareMode(const QString& column);
  // The search's modal way: the commands that open other windows disabled.
  void setPickerUse();

  void SpeedButton2Click();  // stock search
  void SpeedButton1Click();  // warehouse
  void SpeedButton3Click();  // shelf
  void SpeedButton4Click();  // group
  void ExcelAktarClick();
  void HTMLAktarClick();
  void RaporAlClick();
  void RaporDuzenleClick();
  void KayitGosterClick();
  void HareketeKonumlanClick();
  void TabloDuzenleClick();
  // A header click sorts the list anew by that column (Shift adds it to the
  // order), keeping the selected line.
  void sortByColumn(const QString& fieldName, bool add);

  // The window's datasets.
  Dataset& TableHareket();
  Dataset& ADOQueryIsl();
  Dataset& ADOQueryS_Devam();
  Dataset& TableIslemKur();

  // What the totals show, as numbers: the running sums through the selected
  // line (with the carry-over when "Tarih" is ticked).
  struct Totals {
    double girenMiktar = 0, cikanMiktar = 0, girenTutar = 0, cikanTutar = 0;
  };
  Totals totals() const;
  // The carry-over before the start date, warehouse transfers left out.
  Totals carryOver() const;
  // The list's rows as the report prints them: every column with the
  // running values Stok_Hareket and Tutar_Hareket.
  QVector<QVariantMap> reportRows();
  // The Satis_Alt column of the mode ("Mal_Kodu", "Depo", "Reyon", "Grup").
  QString modeColumn() const;
  bool itemMode() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
  void relist();
  void computeRunningSums();
  void computeCarryOver();
  void applyRights();
  void lineChanged();
  void showTotals(const Totals& t);
};

// The open browser (the last one made), nullptr when none is open.
extern TFormHareket* FormHareket;
