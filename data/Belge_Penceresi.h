// What the document windows (the delivery note, the invoice, the order and
// the proforma) build and do alike: the header's form of labelled fields,
// the line grid with its colour rule, the saves when the focus enters or
// leaves the lines, the command groups on the bar, the address pick of the
// header's customer, the step from document to document and the barcode
// box's text.
#pragma once
#include <QColor>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <initializer_list>

#include "platform/Database.h"

class Connection;
class DataGrid;
class Dataset;
class DBComboBox;
class DBEdit;
class LotRows;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class Ticari_Belge;

// The header's fields, four label-and-control pairs to a row, in the order
// they are added. A label's "&" letter moves to its control with Alt.
class Belge_Basligi {
 public:
  Belge_Basligi(QWidget* box, Dataset& header);

  // A control with its label in the next place.
  void put(QWidget* control, const QString& caption);
  // The edit e (made by the caller: a number, a date, a read-only one),
  // named after its field and bound to it, with its choice button beside
  // it when given.
  void edit(DBEdit* e, const char* field, const QString& caption, QToolButton* button = nullptr);
  // control with button beside it, in a widget of their own.
  static QWidget* Dugmeli(QWidget* control, QToolButton* button);
  // A combo box bound to field, named after it.
  DBComboBox* combo(const char* field, const QString& caption);
  // The first grid row below the fields.
  int nextRow() const { return place_ / 4 + 1; }

  QWidget* const box;
  QGridLayout* const grid;

 private:
  Dataset& header_;
  int place_ = 0;
};

// The unit list of an amount's discount or expense: "%" and every currency
// of Para (their Kisaltma).
QStringList Birim_Listesi(Connection& c);

// The text colour of the line at datasetRow: for a line whose VAT is added
// on top (Kdv_Dahil other than "Dahil") the colour Ayar_Renk_Kodu names (red
// when it names none); an invalid colour (the grid's own) for the others.
QColor Kdv_Satir_Rengi(const Dataset& satirlar, int datasetRow);

// The company's formats on a document window's datasets: the header's and
// the lines' amounts and the payment rows' (`odemeler`, when the window has
// them) in Fiyat_Formati ("#,##0.00" when the company has none), the lines'
// quantities in Miktar_Formati ("#,##0.##"). Called before the window binds
// its boxes and grids (and again when the formats may have changed): each
// dataset gives its fields their format as it opens, so the first paint is
// formatted (Dataset::setDisplayFormat).
void applyDocumentFormats(Ticari_Belge& belge, Dataset* odemeler = nullptr);
// The same formats on the named fields of any document's dataset (a stock
// transfer's, a repair form's): `amounts` in the price format, `quantities`
// in the quantity format, from now on and at every open.
void applyDocumentFormats(Dataset& d, const QStringList& amounts, const QStringList& quantities = {});
// Fiyat_Formati, "#,##0.00" when the company has none; Miktar_Formati,
// "#,##0.##" when it has none.
QString documentPriceFormat();
QString documentQuantityFormat();

// The line grid on the document's lines: a column per field (named "DBGrid1"
// and the field), its lines coloured by Kdv_Satir_Rengi. The fields of
// `gizli` are columns too, hidden until the user shows them (the header
// menu's hidden columns); a kind's layout that has no row for them leaves
// them so.
void Satir_Gridi_Kur(DataGrid& grid, Dataset& satirlar, const QStringList& alanlar, const QStringList& gizli = {});

// Going into the window's lines saves the header being typed; leaving them
// for another control of the window saves a line that has an item and a
// quantity. A dialog opened from the grid is no leaving.
void Satir_Odagi_Bagla(QWidget& pencere, DataGrid& grid, Ticari_Belge& belge);

// The command groups on the bar, each a button that opens its menu (named
// after the menu, "Button" added).
void Menu_Dugmeleri(QToolBar& bar, std::initializer_list<QMenu*> menuler);

// The address chooser TFormAdres_Ara shown modally over owner on the
// header's customer (the whole customer table with Sistem.Musteri_Yuzde "0",
// else the one card) and its addresses. Returns the chooser's result and
// the chosen row in secilen: 1 an address chosen, 4 "Fatura Adresini Al"
// (the card's own address); 0 when nothing was shown (no header, no
// customer, no card, no chooser).
int Adres_Sec(Ticari_Belge& belge, QWidget* owner, QVariantMap& secilen);

// The header's address fields (Telefon, Adres1, Adres2, Semt, Ilce, Il,
// Fax) from the chooser's answer: with result 1 the chosen address row (Tel,
// Adres1, Adres2 + " " + Adres3, Semt, Ilce, Il, Fax), with 4 the customer
// card's row (Tel, Adres1, Adres2, Semt, Ilce, Il, Mus_Fax). Empty for any
// other result or an empty row.
SqlParams Adres_Degerleri(int sonuc, const QVariantMap& secilen);

// The statement of a document's lines: Satis_Alt of :Kayit_No by
// Sira_Numarasi.
QString Belge_Satir_Sorgusu();

// "Detay Verileri": the lines of the document kayitNo (Satis_Alt by
// Sira_Numarasi) in the one document-lines window TFormFat_Ara_Det, which a
// list opens beside itself over owner; an open one is read again on this
// document and brought to the front. With modal the opener waits until it
// is closed.
void Belge_Satirlarini_Goster(QWidget* owner, qint64 kayitNo, bool modal = false);

// A saved line is current (not one being added).
bool Kayitli_Satir(Dataset& satirlar);

// "Renk Beden": the colour and size rows renkBeden of the current line in
// TFormRenk_Beden, modal over owner. A line being typed is saved first; a
// line that is not saved opens nothing.
void Renk_Beden_Ac(Ticari_Belge& belge, DataGrid& grid, Dataset& renkBeden, QWidget* owner);

// "Lot/Miad Bilgisi": the lots of the current line (LotRows) in
// TFormLot_Takip, modal over owner. As with the colours, a line being typed
// is saved first and a line that is not saved opens nothing: the rows hang
// on the line's key.
void Lot_Miad_Ac(Ticari_Belge& belge, DataGrid& grid, LotRows& lots, QWidget* owner);

// The stock panel under the lines, hidden at first: "Şu Anki Stok" with its
// unit, "İşlem Gören", "Kalan Stok" with its unit, read-only numbers the
// window fills. The unit labels are named as given.
struct Stok_Paneli {
  QWidget* panel;
  QLineEdit *simdi, *islem, *kalan;
  QLabel *simdiBirim, *kalanBirim;
};
Stok_Paneli Stok_Paneli_Kur(QWidget* parent, const char* simdiBirimAdi, const char* kalanBirimAdi);

// Moving from document to document.
enum class Gezinti { Ilk, Onceki, Sonraki, Son };
// The order the documents of a window are stepped through: the date
// column (an empty date counts as today), the number column, and whether
// the number compares as a whole number (else as text), Kayit_No last.
struct Gezinti_Sirasi {
  QString tarihAlani;
  QString noAlani;
  bool sayiNo = false;
};
// The document a step reaches from the header shown in belge among the
// documents of islemTuru (the user's own when Aktif_Islemleri_Gor is
// "False"; with cariyle those of the shown header's Cari_Kod); 0 when
// there is none (past either end). Without a shown header a step on
// starts from either end. Each statement reads the kind's step index
// (Satis_Islem's IX_..._Steps of the date column) and sorts nothing.
qint64 Gezinti_Hedefi(Ticari_Belge& belge, const QString& islemTuru, const Gezinti_Sirasi& sira, Gezinti yon,
                      bool cariyle);

// The barcode box's text, entered (Enter or Tab) or left: an empty text
// gives a pending line up; "-n" (the header saved first) sets the current
// line's Indirim; in barcode mode (Hizli_Barkod_Acik) "*n" its Miktar,
// "Fn" its Fiyat, any other text is a barcode: its line gets one more,
// else a new line filled from the barcode (a line left without an item is
// given up). A text that is no number, or a refused save, gives the line's
// edit up.
void Barkod_Kutusu_Isle(Ticari_Belge& belge, const QString& metin);

// "Satır Sil (F10)": a header being typed is saved first; a line being added
// is only given up (vazgec); a line being changed is given up, then the
// current line is deleted after the question "<Mal_Adi> Malını Silmek
// İstediğinize Eminmisiniz...?" ("Kayıt Sil").
void Satir_Sil(Ticari_Belge& belge, const std::function<void()>& vazgec);
