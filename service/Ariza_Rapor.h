// The repair report "Arıza Raporu": the item lines of the incoming repair
// forms, each joined with its form, narrowed by customer, dates, supplier,
// group, brand, product, technician, serial, work and dispatch state and by
// the warranty follow-up. Every line shows its warranty end (Garanti_Bit:
// the line's Islem_Tarihi plus its Garanti_Suresi calendar months, computed
// by the database); a followed line whose warranty ended is drawn black on
// lime, one that ends within ten days on teal. Below the grid "Fatura
// Bilgisi" shows the invoice of the current line's form.
//
// Opened modally by the main menu's "Ariza Raporu" and by the repair
// window's "Ürün İş Takibi". F5 on a filter box opens its picker. A double
// click on a line, or Enter in the grid, closes the window with OK, its
// choice the line's row (a QVariantMap: every column of Ariza_Form, every
// column of Ariza_Alt, an Ariza_Alt column named like a form column with
// the suffix "_1", so the line's own key is Kayit_no_1, and Garanti_Bit).
// Esc closes it.
#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <memory>

#include "platform/Database.h"

class Connection;
class DataGrid;
class Dataset;
class DateEdit;
class QCheckBox;
class QColor;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// What "Filitre Et" narrows the lines by; an empty text adds no condition.
struct Ariza_Rapor_Kosul {
  QString musteriNo;   // Ariza_Alt.Musteri_Kod
  bool tarih = false;  // Ariza_Form.Tarih from tarih1 to tarih2, both days whole
  QDate tarih1, tarih2;
  QString saglayici;         // Saglayici_Firma
  QString grup, marka;       // Urun_Grubu, Urun_Marka
  QString malKodu, malAdi;   // Mal_Kodu equal, or Mal_Adi containing the name
  QString personel;          // the line's technician or one of its extra staff
  QString seriNo;            // Seri_No
  int islemDurumu = 0;       // 0 any, 1 completed, 2 in work (Yapilan_Islem)
  int sevkDurumu = 0;        // 0 any, 1 sent on, 2 not sent on (Ariza_Sevk)
  int uyariDurumu = 0;       // 0 "Uyarı Durumu", 1 "Uyarısı Bitenler", 2 "Uyarısı Devam Edenler"
  bool uyariTakibi = false;  // "Uyarı Takibi": warranty ends from garanti1 to garanti2
  QDate garanti1, garanti2;
  QDate bugun;  // the day "Uyarısı Bitenler" looks at
  // A warranty condition is in force (the second warranty column is shown).
  bool garantiKosulu() const { return uyariDurumu == 1 || uyariTakibi; }
};

// The report's statement over a connection, every value bound, and the names
// of its columns as the statement spells them.
struct Ariza_Rapor_Sorgu {
  QString sql;
  SqlParams params;
  QStringList alanlar;
};
Ariza_Rapor_Sorgu Ariza_Rapor_Sorgusu(Connection& c, const Ariza_Rapor_Kosul& kosul);

class TFormAriza_Rapor : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> rapor_, fatura_;  // made before the references below

 public:
  explicit TFormAriza_Rapor(QWidget* parent = nullptr);
  ~TFormAriza_Rapor() override;

  // The lines (company connection) and the invoice of the current line's
  // form ("Select * From Satis_Islem Where Ariza_Relation=:Ariza_Relation").
  Dataset& QueryAriza_Rapor;
  Dataset& ADOQueryFatura;

  // The day the marks and "Uyarısı Bitenler" count from: today when the
  // window is made.
  QDate bugun;

  // The filters.
  QLineEdit *EditMusteri_No, *EditMusteri_Ad;  // "Müşteri", from the customer search
  QToolButton* SpeedButtonMusteri;
  QCheckBox* CheckBoxTarih;  // "Tarih"
  DateEdit *dxDateEditTarih1, *dxDateEditTarih2;
  QLineEdit *EditSaglayici_No, *EditSaglayici_Ad;  // "Sağlayıcı Firma"
  QToolButton* SpeedButtonSaglayici;
  QLineEdit* EditGrup;  // "Grup"
  QToolButton* SpeedButtonGrup;
  QLineEdit* EditMarka;  // "Marka"
  QToolButton* SpeedButtonMarka;
  QLineEdit *EditMal_Kodu, *EditMal_Adi;  // "Ürün": code and name from the stock search
  QToolButton* SpeedButtonUrun;
  QLineEdit *EditPersonel_Kodu, *EditPersonel_Adi;  // "Personel", from the staff picker
  QToolButton* SpeedButtonPersonel;
  QLineEdit* EditSeri_No;  // "Seri No", typed
  QComboBox *ComboBoxIslem, *ComboBoxSevk, *ComboBoxUyari;
  QCheckBox* CheckBoxUyari;  // "Uyarı Takibi"
  DateEdit *dxDateEditGaranti1, *dxDateEditGaranti2;

  QPushButton *BitBtnFilitre, *BitBtnExcel, *BitBtnHtml, *BitBtnKapat;
  DataGrid* dxDBGrid1;

  // "Fatura Bilgisi".
  QLineEdit *EditFatura_Tarih, *EditFatura_No, *EditKdv_Matrah, *EditKdv, *EditGenel_Toplam;

  // The filters as the boxes hold them.
  Ariza_Rapor_Kosul kosul() const;
  // "Filitre Et": the statement made again from the boxes and opened.
  void BitBtnFilitreClick();
  void BitBtnExcelClick();
  void BitBtnHtmlClick();
  // The pickers: OK fills the boxes, Cancel empties them.
  void SpeedButtonMusteriClick();
  void SpeedButtonSaglayiciClick();
  void SpeedButtonGrupClick();
  void SpeedButtonMarkaClick();
  void SpeedButtonUrunClick();
  void SpeedButtonPersonelClick();
  // The current line's row, as the choice hands it back.
  QVariantMap currentRow() const;
  // A double click or Enter in the grid: closes with OK, the choice the
  // current line.
  void chooseCurrent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Picker = void (TFormAriza_Rapor::*)();
  // The picker F5 opens on a filter box (nullptr: the box has none).
  Picker pickerOf(const QWidget* box) const;
  QColor rowBackground(int row) const;
  QColor rowText(int row) const;
  // 0 no mark, 1 ended (lime), 2 ending within ten days (teal).
  int mark(int row) const;
  void showInvoice();

  QStringList alanlar_;
  int listener_ = -1;
};

extern TFormAriza_Rapor* FormAriza_Rapor;
