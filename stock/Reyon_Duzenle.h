// Shelf placement: records that staff placed items on shelves ("Reyona
// Ekle") or removed them ("Reyondan Kaldır"). A header (date, staff member,
// note) with lines (item, quantity, unit, warehouse, shelf). The records
// move no stock; the stock-by-shelf report counts them.
//
// The window publishes TableIslem_Turu: the main window's command opens it
// on the row of its kind, and the headers (a detail of that row) are the
// kind's only. A new window for every command; FormReyon_Duzenle is the
// newest, emptied when it closes.
//
// Esc while a line is being edited runs the line's "&İptal (Esc)"; while
// the window browses it runs "&Kapat (Esc)"; while the header is edited it
// does nothing (its cancel is F3).
#pragma once
#include <QWidget>

class DataGrid;
class Dataset;
class DBDateEdit;
class DBEdit;
class DBMemo;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormReyon_Duzenle : public QWidget {
  Q_OBJECT
 public:
  explicit TFormReyon_Duzenle(QWidget* parent = nullptr);
  ~TFormReyon_Duzenle() override;

  Dataset* TableIslem_Turu;         // Islem_Turu, the kind located by the opener
  Dataset* TableReyon_Duzenle;      // Reyon_Duzenle, detail of the kind by Islem_Turu
  Dataset* TableReyon_Duzenle_Alt;  // Reyon_Suzenle_Alt, detail of the header by Sira_No
  Dataset* TableMal_Birim;          // Birim, detail of the line by Mal_Kodu
  Dataset* TableStok_Ad;            // Mal_Kodu, Mal_Adi, Mal_Grubu of Stok: the lines' item names

  DBDateEdit* DBDateEdit1;    // Tarih
  DBEdit* DBEdit1;            // Personel_No, read-only
  QToolButton* SpeedButton1;  // the staff search
  DBEdit* DBEdit2;            // Personel_ad
  DBEdit* DBEdit3;            // Personel_Soyad
  DBMemo* DBMemo1;            // Aciklama
  DataGrid* DBGrid1;          // the lines

  QPushButton* BitBtnYeni;         // "&Yeni (F8)"
  QPushButton* BitBtnKaydet;       // "&Kaydet (F2)"
  QPushButton* BitBtnDegistir;     // "&Değiştir (F7)"
  QPushButton* BitBtnSil;          // "&Sil (Ctrl+F10)"
  QPushButton* BitBtnIptal;        // "&İptal (F3)"
  QPushButton* BitBtnAra;          // "Ara"
  QPushButton* BitBtnAltYeni;      // "&Yeni (Insert)"
  QPushButton* BitBtnAltKaydet;    // "&Kaydet (F4)"
  QPushButton* BitBtnAltDegistir;  // "&Değiştir (Ctrl+F3)"
  QPushButton* BitBtnAltSil;       // "&Sil (F10)"
  QPushButton* BitBtnAltIptal;     // "&İptal (Esc)"
  QPushButton* BitBtnKapat;        // "&Kapat (Esc)"
  EntryActions* actions;

  // The kind of the catalogue row ("Reyona Ekle" or "Reyondan Kaldır").
  QString kind() const;

  void BitBtnYeniClick();
  void BitBtnSilClick();
  void BitBtnAraClick();
  void BitBtnAltYeniClick();
  void BitBtnAltKaydetClick();
  void BitBtnAltDegistirClick();
  void BitBtnAltSilClick();
  void BitBtnAltIptalClick();
  void SpeedButton1Click();
  // The stock search for the current line: the chosen card's code, unit and
  // shelf; the focus goes to the quantity.
  void Urun_Sec();
  // F5 and a double click in the grid, by the current column.
  void Secim_Penceresi();
  void Baslik_Dugmeleri();
  void Satir_Dugmeleri();
  // Shows the header and its line (after the activity search).
  void Kayit_Bul(qint64 header, qint64 line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Durum();
  QPushButton* lineButton(int key, Qt::KeyboardModifiers mods) const;
  int lineListener_ = 0;
};

extern TFormReyon_Duzenle* FormReyon_Duzenle;
