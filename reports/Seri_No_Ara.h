// The transaction-line search ("İşlem Ara"): every stock line of the
// commercial documents (Satis_Alt with Stok "EVET") with its header and its
// stock card. The filter dialog ("Filitreleme") narrows the list by
// customer, item codes, kind, group, warehouse, dates, serial number and
// document form, each a bound value; the filter it last applied is kept for
// the whole run (Islem_Ara_Suzme) and put back when the dialog opens again.
//
// The per-unit values (KDV, TLFiyat, Gercek_Fiyat) of a line whose quantity
// is 0 are empty; the line is still listed. Garanti_Bit_Tar is the date plus
// the card's warranty in calendar months; the row is red while the warranty
// runs and blue from that day on.
//
// From the current line: its document ("Kayit Göster", double click), the
// movement browser, the tracking window, the product report on its group,
// brand or warehouse and the customer's statement in the line's currency.
// "Rapor Al" previews the template "Islem_Ara"; "Excel Aktar" writes two
// workbooks (every column, and a short list under the same name with "K"
// appended), "HTML Aktar" a page of every column. A child of the frame opened
// by "Stok İşlem Listesi"; FormSeri_No_Ara is the open one.
#pragma once
#include <QDate>
#include <QDialog>
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;
class Report;

// The filter last applied, alive for the whole run.
struct IslemAraSuzme {
  QString Tarih = QStringLiteral("False");  // "True" when the dates count
  QDate Tarih1, Tarih2;
  QString Mal_Kodu1, Mal_Kodu2, Islem_Turu, Musteri_No, Seri_No, Grup, Depo;
};
extern IslemAraSuzme Islem_Ara_Suzme;

// Tarih plus months whole calendar months, the day clipped to the month's
// end; invalid when months is below 0 (no warranty).
QDate garantiBitis(const QDate& tarih, int months);

class TFormSeri_No_Ara : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;

 public:
  explicit TFormSeri_No_Ara(QWidget* parent);
  ~TFormSeri_No_Ara() override;

  Dataset& QuerySeri_No_Ara;

  DataGrid* dxDBGrid1;
  // Never shown; bound to the result only while an export writes them:
  // every result column, and the short list of the second workbook.
  DataGrid* dxDBGrid2;
  DataGrid* dxDBGrid3;
  QLineEdit* DBEditMusteriNo;
  QLineEdit* DBEditAd;
  QLineEdit* DBEditSoyad;
  QLineEdit* DBEditCariKod;
  QToolButton* Aktar;
  QToolButton* Git;
  QAction* ExcelAktar;    // F3
  QAction* HtmlAktar;
  QAction* RaporAl;       // F5
  QAction* RaporDuzenleAct;
  QAction* MalHareketineGit;   // Ctrl+F1
  QAction* GrupHareketineGit;  // Ctrl+F2
  QAction* DepoHareketineGit;  // Ctrl+F3
  QAction* GrupRapor;          // Ctrl+G
  QAction* MarkaRapor;         // Ctrl+M
  QAction* DepoRapor;          // Ctrl+D
  QAction* ExtraAl;            // Ctrl+F5
  QAction* KayitGoster;        // F12
  QAction* HareketeKonumlan;   // Ctrl+H
  QPushButton* FilitreFormu;
  QPushButton* FilitreyiKaldir;
  QPushButton* Kapat;

  // The statement: the base lines, the filter lines, the order line.
  void Listele(const QStringList& filterLines, const QVector<QPair<QString, QVariant>>& params,
               const QString& order = QStringLiteral("Order By Satis_Islem.Tarih,Satis_Alt.Mal_Kodu"));
  void FilitreFormuClick();
  void FilitreyiKaldirClick();
  void KayitGosterClick();
  void Hareket(const QString& mode);
  void HareketeKonumlanClick();
  void UrunRapor(const QString& field);  // "Mal_Grubu", "Marka", "Depo"
  void ExtraAlClick();
  Report Rapor();
  // "Excel Aktar": one file name asked; the whole list to it and the short
  // list to the same name with "K" appended (Liste.XLS, Liste.XLSK). False
  // when the question was cancelled and nothing was written.
  bool ExcelAktarClick();
  // "HTML Aktar": the whole list as an HTML page.
  bool HtmlAktarClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shownOnce_ = false;
};

extern TFormSeri_No_Ara* FormSeri_No_Ara;

class TFormIsl_Filt : public QDialog {
  Q_OBJECT

 public:
  explicit TFormIsl_Filt(TFormSeri_No_Ara* search);

  QCheckBox* CheckBoxTarih;
  DateEdit* dxDateEdit1;
  DateEdit* dxDateEdit2;
  QLineEdit* EditMalKodu;
  QLineEdit* EditMalAdi;       // read-only: the name of the first code
  QToolButton* BtnMalKodu;     // stock search: both codes, cancel empties the first
  QLineEdit* EditMalKodu2;
  QLineEdit* EditMalAdi2;
  QToolButton* BtnMalKodu2;    // stock search: the second code only
  QComboBox* ComboIslemTuru;
  QComboBox* ComboFisTuru;
  QLineEdit* EditMusteri;
  QLineEdit* EditMusteriAdi;   // read-only: Ad + " " + Soyad
  QToolButton* BtnMusteri;     // customer search
  QLineEdit* EditSeriNo;
  QLineEdit* EditGrup;
  QLineEdit* EditDepo;
  QToolButton* BtnGrup;        // "Grup Ara" over the stock groups
  QToolButton* BtnDepo;        // "Depo Ara" over the warehouses
  QPushButton* FilitreEt;  // a toggle: down while the filter is on
  QPushButton* Kapat;

  void FilitreEtClick(bool down);
  void FisTuruDurumu();
  void MusteriSec();

 protected:
  // Enter moves to the next control; Up and Down to the previous and next
  // unless a drop-down list has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TFormSeri_No_Ara* search_;
  void remember();
};
