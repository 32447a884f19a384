// The label filter "Etiket Filitre" of the customer search (F4 there): which
// customers get an address label. It rebuilds the search's QueryAdresEtiket
// (customers with an address) by one of four choices, optionally narrowed to
// a location, and prints the labels with the template "AdresEtiket" (the
// company's own in Sistem.Fatura_Yol, else the shipped one), two labels
// side by side on each band of the page.
//
// Opened by name ("TFormEtiketFilitre") with owner = the customer search.
// Every value of the statement is bound: the currency, the amount, the
// location, the customer's code and a typed search text.
#pragma once
#include <QDate>
#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Report;
class TFormMusAra;

// What the filter asks for, and the statement it makes of it.
struct EtiketSecimi {
  enum Mode { BakiyesiKalan, VadesiGecen, Suzulmus, SeciliKayit };
  Mode mode = Suzulmus;
  QString doviz;        // the currency of the balance (first two modes)
  double kalan = 0;     // the balance left above which a customer is taken
  QString konum;        // "Hepsi" or empty: any location
  QDate bugun;          // due dates up to this day are overdue
  QString column;       // Suzulmus: the column of the first filled search edit
  QString text;         //           and its text (a prefix)
  QString cariKod;      // SeciliKayit: the current customer's code
};

struct EtiketSorgusu {
  QString sql;
  QVector<QPair<QString, QVariant>> params;
};

EtiketSorgusu Etiket_Sorgusu(const EtiketSecimi& secim);

// The labels' rows: two customers side by side in each row, their columns
// suffixed "_1" and "_2" (Ad_1, Soyad_1, Adres1_1, ... Ad_2, ...).
QVector<QVariantMap> Etiket_Satirlari(const QVector<QVariantMap>& customers);

class TFormEtiketFilitre : public QDialog {
  Q_OBJECT
 public:
  explicit TFormEtiketFilitre(TFormMusAra* search, QWidget* parent = nullptr);

  EtiketSecimi::Mode mode() const;
  void setMode(EtiketSecimi::Mode mode);
  // The choices as the controls hold them.
  EtiketSecimi secim() const;

  // Opens the search's QueryAdresEtiket by the choices; returns its rows.
  int Etiket_Sorgusunu_Ac();
  // "Adresleri Etiketle (F4)": the query, then the labels' preview.
  void BitBtn1Click();
  // "Etiket Düzenle (F6)": the company's label template in the designer.
  void BitBtn2Click();

  QGroupBox* RadioGroup1;
  QRadioButton *RadioBakiye, *RadioVade, *RadioSuzulmus, *RadioSecili;
  QComboBox* ComboBox1;  // currency
  QLineEdit* Edit1;      // balance left
  QComboBox* ComboBox2;  // location
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

 protected:
  void keyPressEvent(class QKeyEvent* event) override;

 private:
  void modeChanged();
  TFormMusAra* search_;
};
