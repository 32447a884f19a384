// The stock search "Ürün Ara": a modal window over the stock table that
// every window needing an item opens by name (data/StockPick.h), and, as
// "Ürün Tara", the main window's stock list for browsing and scanning.
//
// The list TableCinsAra is one statement over Stok, replaced by each search;
// every text the user typed is a bound value. The five criterion boxes
// search as the user types (the mode of Sistem.Arama_Karakter), the barcode
// box looks scanned codes up in Barkod_Stok, and the list commands (F11, F3,
// F9) search by the focused box with other matching rules.
//
// Request (WindowRequest, read by the registration in StockWindows.cpp):
// caption "Ürün Tara" for the browser; extra "Hizmet" true for service
// mode; extra "EditBarkod" / "EditCins" an initial text (searched at once);
// extra "<button name>" false disables that command (BitBtn5, BitBtn6,
// BitBtn7). On OK the "choice" property holds the chosen codes (QStringList
// of Mal_Kodu): the selected rows when several are selected in the standard
// grid, otherwise the current row; empty when the list has no row.
#pragma once
#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVariantHash>
#include <QVector>
#include <memory>

#include "platform/Dataset.h"

class DataGrid;
class DBEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QFrame;
struct WindowRequest;

// One list statement of the search over Stok: conditions joined by "and",
// every value bound, an order. A plain prefix ("AB%") is also given as a
// range on the collated column, which the column's index answers (the
// Turkish LIKE cannot use one).
struct CinsAraSearch {
  QStringList where;
  QVector<QPair<QString, QVariant>> params;
  QString order;

  void add(const QString& condition) { where << condition; }
  void bind(const QString& name, const QVariant& value) { params.append({name, value}); }
  // "column like :name" (name: the column's when empty).
  void like(const QString& column, const QString& pattern, const QString& name = {});
  // "column=:column".
  void equals(const QString& column, const QVariant& value);
  // "Select Stok.*" with the sale price of the level Sistem.Satis_Fiyat
  // names (Satis_Fiyati, Satis_Fiyat_Dov), the conditions, "Kalan_Mal>0"
  // when only cards with stock left are shown, and the order.
  // columns: the Stok columns to read; empty reads them all.
  QString statement(const QString& salePriceLevel, bool stockLeft, const QStringList& columns = {}) const;
  // The card columns the search and its openers use, as far as the
  // company's Stok has them: a card has some two hundred columns, and a
  // list of every card reads only these.
  static QStringList listColumns(class Connection& connection);
};

class TFormCinsAra : public QDialog {
  Q_OBJECT
 public:
  // The five criterion boxes, in the order the statements name them.
  enum Box { Code, Name, Group, Brand, Model, NoBox };
  // How a row of the list is marked in the standard grid.
  enum class Mark { None, Red, Composite };

  explicit TFormCinsAra(QWidget* parent = nullptr);
  ~TFormCinsAra() override;

  // Prepares the window from its opener's request (see above).
  void prepare(const WindowRequest& request);

  bool serviceMode() const;
  bool browser() const;  // captioned "Ürün Tara"

  // The list commands.
  void Listele();         // F11
  void Ayrintili_Ara();   // F3
  void Aciklamada_Ara();  // F9: the group, brand and name description tables
  void Alt_Kayitlar();    // "Alt Kayıtları Göster"
  void Ana_Kayitlar();    // "Ana Kayıtları Göster"
  // The barcode box's lookup in Barkod_Stok: the list is the found card, or
  // closed when the barcode is unknown.
  void Barkod_Ara();
  // Lists the cards matching a condition a dialog built ("where": SQL with
  // :named parameters, "params": name -> value), in service mode services
  // only, ordered by name. An empty condition lists every card.
  Q_INVOKABLE void listWhere(const QVariantHash& condition);

  // Commands.
  void BitBtn1Click();  // Tamam
  void BitBtn2Click();  // İptal
  void BitBtn3Click();  // Yazdır
  void BitBtn4Click();  // Detaylı Ara
  void BitBtn5Click();  // Ürün Ekle (F8)
  void BitBtn6Click();  // Ürün Kartı (F5)
  void BitBtn7Click();  // Kopyala (F12)
  void BitBtn8Click();  // Tablo (F4)
  void BitBtn11Click();  // Alış Bilgileri (F6)
  void StokHareketleriClick();  // Ctrl+F1
  void OzellikleriClick();       // F7
  void DetayAciklamaAraClick();  // F10
  void StokDetayClick();         // F1
  void DigerDovizClick();        // Shift+F2
  void RaporDuzenleClick();

  // The rate (Para.Kur) of a currency code, 0 when the code is unknown.
  double Para_Kuru_Bul(const QString& code);
  // The prices of the current card in every currency: row 0 the titles,
  // then code, sale price, purchase price (empty without the right), as the
  // window shows them.
  QVector<QStringList> Diger_Doviz_Degerleri();

  Mark markOf(int datasetRow) const;
  // The codes OK hands back (see above).
  QStringList chosenCodes() const;
  QLineEdit* box(Box b) const;

  Dataset TableCinsAra;

  QLineEdit *EditBarkod, *EditCins, *EditCins_Adi_Turu, *Edit1, *Edit3, *Edit2;
  QCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
  QListWidget *ListBox1, *ListBox2, *ListBox3;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  DBEdit *DBEdit1, *DBEdit2, *DBEdit4;
  // One list view for both grid kinds of Sistem.Grid_Duzen: named DBGrid1
  // (several rows may be selected, marks painted) or dxDBGrid1.
  DataGrid* DBGrid1;
  QFrame* Bevel1;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9, *BitBtn10,
      *BitBtn11;
  QToolButton* StokMenu;  // the "Stok" sub-menu

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Search = CinsAraSearch;
  void build();
  void applyLayout();
  void run(const Search& search);
  void closeList();
  void countChanged();
  void boxChanged(Box b);
  void boxEntered(Box b);
  void fillList(Box b, const QString& typed);
  void listItemChosen(Box b, const QString& item);
  void searchPrefix(Box b, const QString& text, bool numeric);
  void searchContains(Box b, const QString& text);
  void specialCodes(const QString& field, const QString& other);
  void narrowTo(const QString& code);
  bool handleKey(QKeyEvent* key, QWidget* focus);
  void enterPressed(QWidget* focus);
  void focusFirst();
  Box focusedBox() const;
  QString currentCode() const;
  QString mode() const;

  bool shown_ = false;
  bool service_ = false;
  bool clearing_ = false;
  std::shared_ptr<Search> last_;
  QStringList columns_;  // listColumns(), read once  // run again when the stock-left filter changes
};

extern TFormCinsAra* FormCinsAra;
