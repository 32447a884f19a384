// The customer search "Cari Kart Arama": the one customer picker of the
// system, which windows of every subsystem open modally by name, and the
// main window's browser of customer cards (modal, or as a child window).
//
// The list TableMusAra is one statement over Musteri, replaced by each
// search: the typed text followed by "%" is a bound LIKE pattern (a typed
// "%", "_" or "'" is data), given also as a range on the collated column so
// the column's index answers it. Sistem.Musteri_Yuzde is the least number
// of characters that searches ("0": every change, the empty text included,
// and the whole list at show).
//
// Request (WindowRequest, read by the registration in AccountsWindows.cpp):
//   extra "disabled"  QStringList of buttons to disable: "BitBtn1" (new card,
//                     F8), "BitBtn3" (show card, F5)
//   extra "Label8"    "EVET": browse mode, a double click shows the card
//                     instead of choosing (the command presets set the label
//                     by name, too)
//   key               a text put into the number edit before the first search
// On OK the "choice" property is a QVariantMap: every column of the current
// row of TableMusAra, spelled as the database model spells them (Musteri_No,
// Cari_Kod, Ad, Soyad, Adres1, ..., Kara_Kutu_Acik, Islem_Yapma; none when
// the list holds no row), plus "Label5" (the address text chosen through the
// address search, else empty), "Label6" (its Adres.Kayit_no), "EditMusNo" and
// "EditAd" (what the number and name edits hold, for an opener that offers a
// new card when nothing was found).
//
// Windows it opens by name, and what each request carries:
//   TFormMusteri_Modal_Ekle  F8: mode "Yeni", extra "Ad" = the name edit's
//                            text; F5: key = Musteri_No, extra "keyField"
//                            "Musteri_No"; choice on OK: a map with Musteri_No
//   TFormEtiketFilitre       F4: owner = this window (the label filter reads
//                            the search edits and the current row)
//   TFormCariHesapOzetiRaporu "Özet Raporu": extra "Cari_Kod"
//   TFormOnc_Fatura          "İşlem Yapılan Ürünler": extra "Musteri_no", the
//                            customer's number only (every item's invoice lines)
//   TFormTahsilatMak         "Cari Borçlandır"/"Cari Alacaklandır": kind = that
//                            text, extras "Musteri_No", "Car_Kod", "Doviz"
//   TFormAdres_Ara           F1: extra "Label25" "Ara"; on result 1 (another
//                            address) or 4 (the card's own) the choice is a map
//                            with "Musteri_No", and for 1 "Adres1" and
//                            "Kayit_no" (Label5, Label6)
#pragma once
#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/Dataset.h"

class DataGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
struct WindowRequest;

// One list statement of the search over Musteri: conditions joined by
// "and", every value bound, an order.
struct MusAraSearch {
  QStringList where;
  QVector<QPair<QString, QVariant>> params;
  QString order;

  // The customers whose column begins with text (each character taken as
  // itself), as a LIKE and as a range on the collated column; an empty text
  // matches every row, NULL included.
  void prefix(const QString& column, const QString& text);
  QString statement() const;
  // How many customers the statement lists.
  QString countStatement() const;
  // The cards the list reads at once: a search that hits thousands shows
  // the first ones at once, the rest are read as the list is scrolled,
  // sorted or printed.
  static constexpr int firstRows = 100;
};

class TFormMusAra : public QDialog {
  Q_OBJECT
 public:
  // The five search edits, in the order the label filter takes them.
  enum Box { Number, Name, Surname, Special, Type, NoBox };

  explicit TFormMusAra(QWidget* parent = nullptr);
  ~TFormMusAra() override;

  // Prepares the window from its opener's request (see above).
  void prepare(const WindowRequest& request);

  bool browseMode() const;
  QLineEdit* box(Box b) const;
  static QString column(Box b);
  // The least length that searches (Sistem.Musteri_Yuzde).
  static int minimumLength();

  // The searches.
  void Ara(Box b);                  // the live search of an edit's text
  void Listele();                   // F11: by the focused edit
  void Tum_Liste_Ac(Box b);         // every customer ordered by the edit's column
  void Arama_Kutulari_Temizle();    // empties the number, name, surname and special-code edits
  // Reopens the list on one customer (by Musteri_No).
  void Musteri_Goster(const QString& musteriNo);

  // Commands.
  void BitBtnOkClick();   // Tamam
  void BitBtn2Click();    // İptal
  void BitBtn1Click();    // Cari Kart Ekle (F8)
  void BitBtn3Click();    // Bilgileri Göster (F5)
  void BitBtn4Click();    // Cari Yapısı (F12)
  void BitBtn5Click();    // Adresleri Etiketle (F4)
  void BitBtn6Click();    // Etiket Düzenle (F6)
  void BitBtn7Click();    // İşlem Menüsü (F7)
  void CariBorclandirClick();
  void CariAlacaklandirClick();
  void ListeyiYazdirClick();
  void ExceleAktarClick();
  void OzetRaporuClick();
  void IslemYapilanUrunlerClick();
  void AdresAraClick();   // F1
  void GridDuzenleToggled(bool down);

  // The current customer's column, empty without a row.
  QString current(const QString& fieldName) const;
  // The choice OK hands back (see above).
  QVariantMap choiceMap() const;

  Dataset TableMusAra;
  Dataset QueryAdresEtiket;

  QLineEdit *EditMusNo, *EditAd, *EditSoyad, *Edit1, *Edit2;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label7, *Label5, *Label6, *Label8, *LabelSayi;
  DataGrid* dxDBGrid1;
  QFrame* Bevel1;
  QPushButton *BitBtnOk, *BitBtn2, *BitBtn1, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7;
  QToolButton* miColumnSelector;
  QListWidget* columnChooser = nullptr;  // shown while "Grid Düzenle" is down
  QMenu* PopupMenu1;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void run(const MusAraSearch& search);
  void countChanged();
  MusAraSearch listed_;  // the search whose customers the list holds
  void boxChanged(Box b);
  void boxEntered(Box b);
  bool handleKey(class QKeyEvent* key, QWidget* focus);
  Box focusedBox() const;
  bool hasRow() const;
  void voucher(const QString& kind);
  void ensureOpen();

  bool shown_ = false;
  bool clearing_ = false;
};

extern TFormMusAra* FormMusAra;
