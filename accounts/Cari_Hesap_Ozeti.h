// "Cari Hesap Özeti": the user chooses an account range, a currency, a
// movement-date range and which movement rows count, and gets the debit,
// credit and balance totals of every account per calendar month, in the
// result window "Cari Hesap Özeti Raporu" (accounts/Cari_Hesap_Ozeti_Rapor.h)
// or printed at once with its template "Cari_Ozet1".
//
// Accounts and names come from the register Cari_Kod, so staff and expense
// accounts are summed too. Only ledger rows of kind "Cari" count, rows of
// kind "M" left out. "Borçlular" and "Alacaklılar" choose movement rows, not
// accounts: "Borçlular" sums only the debit rows of every account. Every
// choice reaches the statement as a bound value.
//
// A child of the main window, opened by the command "Cari Hesap Özeti"; it
// exists once and is freed when it closes.
#pragma once
#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class DateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFormCariHesapOzetiRaporu;

class TFormCariHesapOzeti : public QWidget {
  Q_OBJECT
 public:
  explicit TFormCariHesapOzeti(QWidget* parent = nullptr);
  ~TFormCariHesapOzeti() override;

  QLineEdit* Edit1;  // "Cari Kod1": the first account of the range
  QLineEdit* Edit2;  // its holder's name
  QLineEdit* Edit3;  // and surname
  QToolButton* BitBtn1;
  QLineEdit* Edit4;  // "Cari Kod2": the last account of the range
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QToolButton* BitBtn4;
  QComboBox* ComboBox1;  // "Kur": "Hepsi" and every Para.Kisaltma
  QComboBox* ComboBox2;  // "Tür": always "Cari"
  QCheckBox* CheckBox1;  // "Tarih": the date range applies
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QRadioButton* RadioBorclular;    // "Borçlular": debit rows only
  QRadioButton* RadioAlacaklilar;  // "Alacaklılar": credit rows only
  QRadioButton* RadioHepsi;        // "Borçlular - Alacaklılar" (all rows)
  QRadioButton* RadioEkran;        // "Ekran": the result window
  QRadioButton* RadioYazici;       // "Yazıcı": the template's preview
  QPushButton* BitBtn2;            // "Tamam": make the summary
  QPushButton* BitBtn3;            // "&Kapat"

  // The account-code search for the range: BitBtn1 fills both ends (cancel
  // clears the first), BitBtn4 the last one only (cancel clears it).
  void BitBtn1Click();
  void BitBtn4Click();
  // Fills the result window's query from the choices and opens it.
  void Hazirla(TFormCariHesapOzetiRaporu& rapor);
  // Makes the summary and shows it as "Rapor Tipi" says.
  void BitBtn2Click();
};

extern TFormCariHesapOzeti* FormCariHesapOzeti;
