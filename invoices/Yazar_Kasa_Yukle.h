// The cash-register import: the text file a register's exchange program
// leaves, cut into fields by a stored column layout (Yazar_Kasa_Entg with
// its rows in Yazar_Kasa_Tablo), becomes lines of walk-in cash invoices on
// the open invoice window.
#pragma once
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/Dataset.h"

class Connection;
class DatabaseError;

class DataGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFormSatis_Islem;

// One row of a column layout.
struct Yazar_Kasa_Alani {
  QString alanAdi, gorunurAd;
  bool sayisal = false, trim = false;
  int baslangic = 1, son = 0, ondalik = 0;
};

// What one text line gives: the fields in layout order, or why it cannot
// become a line.
struct Yazar_Kasa_Satiri {
  int satirNo = 0;  // counted from 1 in the file
  QVector<QPair<QString, QVariant>> alanlar;
  QString hata;  // empty when the line is sound
};

// A number of the register's file: "12,50", "12.50", "1.234,50" and the
// like; nullopt when the text is none.
std::optional<double> Yazar_Kasa_Sayi(const QString& text);

// Cuts one text line by the layout. Barcodes by their first character: "4"
// the 12 characters from the line's third, "1" the 8 from its seventh, "5"
// the 6 from its ninth, "0" the 13 from its second unless it is six long or
// continues "27"; a six-character "0" field is looked up as a stock barcode
// by its tails (characters 1-6, 2-6, ... 6 of the line), the first found
// giving the item code instead of a barcode, else the field itself is the
// barcode; a "0" field of another length continuing "27" ends the layout
// there. An empty barcode or a number that is none refuses the line.
Yazar_Kasa_Satiri Yazar_Kasa_Coz(const QString& line, int satirNo, const QVector<Yazar_Kasa_Alani>& duzen);

// The item a cut line will move, found as the line's own field rules will
// find it: a Mal_Kodu field names a stock card, a Barkod field the card it
// is the barcode of (Barkod_Stok), the later field of a line winning as it
// does on the line. Without an item, `hata` says why ("Ürün bulunamadı ..."
// naming the code or barcode no card has): the import refuses such a line
// before the window sees it, so no question or item search opens for it.
// Only reads.
struct Yazar_Kasa_Kalemi {
  QString malKodu, hata;
};
Yazar_Kasa_Kalemi Yazar_Kasa_Kalemi_Bul(Connection& connection, const Yazar_Kasa_Satiri& satir);
// The items of the lines that have one, in order: what the import locks at
// the start of each invoice's transaction.
QStringList Yazar_Kasa_Kalemleri(Connection& connection, const QVector<Yazar_Kasa_Satiri>& satirlar);

// The reason the refused list gives for a refusal: its text, the field
// names in it (by their lower-case names in `gorunen`) in the words the
// layout shows them by.
QString Yazar_Kasa_Nedeni(const QString& mesaj, const QHash<QString, QString>& gorunen);
// ... and for a database failure: Turkish words only. What the engine said
// with its statement becomes "Satır veritabanına yazılamadı." (with "aynı
// kayıt zaten var" for a repeated key), a dataset's refusal loses the
// dataset's name, and the whole text goes to the log.
QString Yazar_Kasa_Veritabani_Nedeni(const DatabaseError& e);

class TFormYazar_Kasa_Mod : public QDialog {
  Q_OBJECT

 public:
  TFormYazar_Kasa_Mod(TFormSatis_Islem& fatura, QWidget* parent = nullptr);

  // "Select * From Yazar_Kasa_Entg Where Oku_Yaz='Oku' and Tablo_Yaz='True'"
  Dataset ADOQueryYazar_Kasa_Entg;
  DataGrid* DBGrid1;
  QLineEdit *Edit1, *Edit2;  // Kasa_Kodu, Kasa_No
  QComboBox* ComboBox1;      // COM1 .. COM8
  QPlainTextEdit* Memo1;     // the file read
  QPushButton *BitBtn1, *BitBtn2;  // "Bilgileri Al", "&Kapat"

  void ADOQueryYazar_Kasa_EntgAfterScroll();
  // "Bilgileri Al": reads the file of the current definition and writes its
  // lines as invoices, each invoice in one transaction and each line under a
  // savepoint of it: a line that cannot be saved is taken back alone and the
  // invoice keeps its other lines (an invoice none of whose lines was saved
  // is not kept). After each refusal the window's header and lines are read
  // again. Refused lines are told with their line numbers and reasons and
  // written to ErrorBalmoKasa.Txt in the workstation folder. Returns the
  // lines written.
  int BitBtn1Click();

  // The lines refused by the last import: "<line number>: <reason>".
  QStringList reddedilenler;

 private:
  TFormSatis_Islem& fatura_;
  QVector<Yazar_Kasa_Alani> duzen(const QVariant& kayitNo);
  // Appends, fills and saves one line on the open invoice under a savepoint
  // of its transaction; the reason it was refused, empty when it was saved.
  QString satirYaz(const Yazar_Kasa_Satiri& satir, const QString& kalem, const QHash<QString, QString>& gorunen);
};
