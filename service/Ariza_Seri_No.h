// The faulty-serial lookup of the repair windows ("Arızalı Seri Numarası"):
// a unit brought back for repair is found by its serial, from the document
// that sold it (date, number, price) and the purchase through which it
// entered stock (supplier, price), with a warning when its warranty has run
// out.
//
// The pick window lists QuerySeri_Ara on a statement and bound values its
// opener gives; it is opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormAriza_Seri_No")};
//   r.owner = this;
//   r.showing = Showing::Modal;
//   r.extra.insert("sql", text);          // none: the design text (purchases in stock)
//   r.extra.insert("params", values);     // name to value, every parameter of the text
//   r.extra.insert("Stok_Kodu", kod);     // the hidden label: the filter keeps the product
//   QVariant row;                         // the chosen row, a QVariantMap
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
//
// The chosen row holds Mal_Kodu, Fatura_Tarih, Fatura_No, Cari_Kod, Seri_no,
// Islem_Fiyat, Islem_No, Islem_Kur and TL_Tutar, spelled so on both engines.
// The outgoing lines window opens it without "sql" on the design text with
// Islem_Turu1 "Alış", Islem_Turu2 "Faturalı Alış", Car_Kod its supplier,
// Mal_Kodu1 and Mal_Kodu the line's product and Durum "True": the units
// bought from that supplier and still in stock.
//
// Keys: Enter in the list, a double click or "Tamam" choose the current row,
// Esc and "İptal" cancel; "Filitre Et" (and leaving "Seri No" with text in
// it) rebuilds the list for the serial and the date range, keeping the
// opener's values, on the scheme Sistem.Seri_no_Yeni chooses.
#pragma once
#include <QDate>

#include "common/PickerDialog.h"
#include "platform/Dataset.h"

class Ariza_Formu;
class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;

class TFormAriza_Seri_No : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormAriza_Seri_No(QWidget* parent = nullptr);
  ~TFormAriza_Seri_No() override;

  // The list, on the company connection; its text and values are the
  // opener's.
  Dataset QuerySeri_Ara;

  DataGrid* dxDBGrid1 = nullptr;
  QLineEdit* EditSeri_No = nullptr;     // "Seri No"
  QCheckBox* CheckBoxTarih = nullptr;   // "Tarih"
  DateEdit* DateEdit1 = nullptr;        // from, today when made
  DateEdit* DateEdit2 = nullptr;        // to, today when made
  QPushButton* BtnFiltre = nullptr;     // "Filitre Et"
  QLabel* LabelStok_Kodu = nullptr;     // hidden; "Stok_Kodu": no stock code given

  // Sets the text and its values and opens the list: a parameter without a
  // value, or a value the text has no parameter for, is refused before
  // anything opens.
  void Sorgu_Ac(const QString& sql, const QVariantMap& params);
  // "Filitre Et" on the old scheme (Seri_No and the register Barkod) and on
  // the new one (Seri_No_Yeni); Filitre chooses by Sistem.Seri_no_Yeni.
  void Filtre_Uygula();
  void Filtre_Uygula_Yeni();
  void Filitre();

  // Lines of quantity 0 the last list left out (the new scheme's prices
  // divide by the quantity); they are told once per list.
  int sifirMiktarli() const { return sifir_; }

  void done(int result) override;

 protected:
  QVariant chosen() const override;

 private:
  void filtre(bool yeni);
  int sifir_ = 0;
  bool closing_ = false;
};

// The sale of a serial for the current line of the form (the tracking
// window's pick button beside "Seri No"): the pick window lists the serials
// sold to the header's account (Car_Kod), only of the line's product when
// the line has a name (Mal_Adi); the chosen row fills the line's sale
// columns, and the line's product from the stock card when it had no name.
// Then the unit's purchase fills the purchase columns and the warranty is
// checked: Garanti_Suresi whole calendar months after the sale date, a
// warning with the days past once today reaches that day. The line is put
// into editing when it is not; the caller saves it. Returns false when
// nothing was chosen (the caller then puts the focus on "Geliş Sebebi", as
// after a choice).
//   Satis_Seri_Bul       the old scheme: Seri_No rows and the register Barkod
//   Satis_Seri_Bul_Yeni  the new scheme: Seri_No_Yeni rows
//   Seri_Satis_Bul       the one Sistem.Seri_no_Yeni chooses
bool Satis_Seri_Bul(Ariza_Formu& form, QWidget* owner, const QDate& bugun = QDate::currentDate());
bool Satis_Seri_Bul_Yeni(Ariza_Formu& form, QWidget* owner, const QDate& bugun = QDate::currentDate());
bool Seri_Satis_Bul(Ariza_Formu& form, QWidget* owner, const QDate& bugun = QDate::currentDate());

// The repeat repair (leaving "Seri No" of a line being edited with a serial
// in it): the latest other line of that serial gives the current line its
// product descriptors (Mal_Adi, Urun_Grubu, Urun_Marka, Urun_Model) when it
// is of the same product, never its sale or purchase values; and the latest
// other line of that serial whose warranty is followed warns once the
// warranty, Garanti_Suresi calendar months from its form's date, has run
// out. Nothing for a line not being edited or without a serial.
void Seri_Tekrar_Ariza(Ariza_Formu& form, const QDate& bugun = QDate::currentDate());

// The statements of the lookups, for their openers: the serials sold on the
// three sale kinds, on each scheme; withProduct adds the product's lines,
// withAccount the account's. The values they take are in the lookups above.
QString seriSatisSorgusu(bool withProduct, bool withAccount);
QString seriSatisSorgusuYeni(bool withProduct);
