// The criteria rows the stock reports share: the date row ("Tarih" and the
// two date boxes) and the stock code range, each code box filled from the
// stock search with the card's name beside it; and the one-column range
// pickers (groups, shelves, warehouses): two boxes, each with a button that
// opens the list; OK writes the chosen value, Cancel empties the box.
#pragma once
#include <QObject>
#include <QString>
#include <array>

class Dataset;
class QCheckBox;
class QDate;
class DateEdit;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

class StokRaporKriter : public QObject {
 public:
  // Made on window and laid out into grid from row on: the date row, the
  // titles "Ürün Kodu" and "Ürün Adı", the two code rows; row is left on
  // the last row used.
  StokRaporKriter(QWidget* window, QGridLayout* grid, int& row);

  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // stock code from
  QLineEdit* Edit2;  // stock code to
  QLineEdit* Edit3;  // name of Edit1's code
  QLineEdit* Edit4;  // name of Edit2's code
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;

  // Both date boxes.
  void setTarih(const QDate& date);
  // A code box and its name box from the stock search; a cancel empties both.
  void StokSec(QLineEdit* code, QLineEdit* name);

 private:
  QWidget* window_;
};

// The one-column list a range box chooses from.
struct TekSutunListe {
  Dataset* list = nullptr;
  QString field, caption, title;
};

// An account code and "Ad Soyad" from the customer search ("Cari Kart
// Arama"), with the same pair rules as stokSec.
void cariSec(QWidget* owner, QLineEdit* code, QLineEdit* name, QLineEdit* code2 = nullptr,
             QLineEdit* name2 = nullptr);

// The lists the report ranges choose from: the warehouses ("Depo Ara"),
// the stock groups ("Grup Ara") and the brands ("Marka").
TekSutunListe depoListesi();
TekSutunListe stokGrubuListesi();
TekSutunListe markaListesi();

// A range of two boxes filled from one list.
struct AralikSatiri {
  QLineEdit* ilk = nullptr;
  QLineEdit* son = nullptr;
  QToolButton* ilkButon = nullptr;
  QToolButton* sonButon = nullptr;
};

// Lays the range out on row of grid: the label in column 0, each read-only
// box with its button in columns 1 and 2, the buttons opening liste.
// names: the label, the two boxes and the two buttons.
AralikSatiri aralikSatiri(QWidget* window, QGridLayout* grid, int row, const QString& label,
                          const std::array<const char*, 5>& names, const TekSutunListe& liste);

// Opens liste for box (owner: the window asking): OK writes the chosen
// value, Cancel empties the box.
void tekSutunSec(QLineEdit* box, const TekSutunListe& liste, QWidget* owner);

// A stock code and its name from the stock search (owner: the window
// asking). OK writes them into code and name and, when given, into code2
// and name2 too (the "from" pair filling the "to" pair); Cancel empties
// code and name only.
void stokSec(QWidget* owner, QLineEdit* code, QLineEdit* name, QLineEdit* code2 = nullptr,
             QLineEdit* name2 = nullptr);

// A code box the user may type into: what is typed clears the name beside
// it, and leaving the box (Enter, Tab, a click elsewhere) shows the name of
// the card of that code there (none for a code no card has).
void showStockName(QLineEdit* code, QLineEdit* name);
