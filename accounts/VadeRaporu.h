// The maturity report "Vade Raporu": the balance of every account per
// currency (total debit, total credit, what remains and its side), filtered
// by side, a threshold on the remaining balance, posting dates, due date,
// code range, district, special code, currency and the cheques and notes
// still in the portfolio. From the list the user prints and exports it,
// previews the statement of one account or of the code range, prints a
// reconciliation letter, and opens the due details and the balance of the
// current account.
//
// Every value the user chose is a bound parameter of the statement; its text
// holds only column names and constants.
#pragma once
#include <QVariantMap>
#include <QWidget>
#include <memory>

class Dataset;
class DataGrid;
class QCheckBox;
class QComboBox;
class DateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormVadeRaporu;

// The last report opened; cleared when it closes.
inline TFormVadeRaporu* FormVadeRaporu = nullptr;

class TFormVadeRaporu : public QWidget {
  Q_OBJECT
 public:
  explicit TFormVadeRaporu(QWidget* parent = nullptr);
  ~TFormVadeRaporu() override;

  // The result: one row per account and currency (Car_Kod, Doviz,
  // Toplam_Borc, Toplam_Alacak, Kalan, Borc_Alacak, Ad, Soyad, Telefon).
  Dataset& QueryVade();
  // The gas-cylinder balance of the current account (Stok_Kodu, Mal_Adi,
  // Bakiye, Yazi_Yalniz), open only while a letter is prepared at a gas
  // station (Sistem.Gaz_Istasyonu "True").
  Dataset& ADOQueryTupBakiye();

  // The statement the filter runs, with its parameters.
  struct Statement {
    QString sql;
    QVariantMap params;
  };
  Statement Filtre() const;
  // The rows of one account ("Extra Al") or of the code range ("Toplam
  // Extrasını Al") for the statement printer.
  Statement ExtraSorgu(bool range) const;

  // "Tarih_Deger" and "Tarih_Aralik" of the printed list.
  QVariantMap raporDegiskenleri() const;

  QComboBox* ComboBox2;             // side: "Alacak ve Borçlarım", "Alacaklarım", "Borçlarım"
  QDoubleSpinBox* dxCurrencyEdit1;  // "Kalan Borç": the threshold
  QComboBox* ComboBox1;             // currency: "Hepsi" and Para.Kisaltma
  QCheckBox* CheckBox3;             // "Tarih"
  DateEdit* dxDateEdit1;
  DateEdit* dxDateEdit2;
  QCheckBox* CheckBox1;  // "Vade Tarihi"
  DateEdit* DateTimePicker1;
  QCheckBox* CheckBox2;       // "Çek Senet Dahil"
  QLineEdit* Edit2;           // first code (read-only, from its picker)
  QLineEdit* Edit3;           // its name
  QLineEdit* Edit5;           // last code
  QLineEdit* Edit4;           // its name
  QLineEdit* Edit9;           // "Semt"
  QLineEdit* Edit1;           // "Özel Kod"
  QPushButton* SpeedButton1;  // "Filitre Et"
  QPushButton* BitBtn8;       // first-code picker
  QPushButton* BitBtn10;      // last-code picker
  QToolButton* SpeedButton5;  // district picker
  QPushButton* BitBtn2;       // "&Yazdır" (right button: the designer)
  QPushButton* BitBtn3;       // "&Excel'e Aktar"
  QPushButton* BitBtn4;       // "&HTML Kaydet"
  QPushButton* BitBtn6;       // "Extra Al (F8)"
  QPushButton* BitBtn9;       // "Toplam Extrasını Al"
  QPushButton* BitBtn7;       // "Mutabakat"
  QPushButton* BitBtn11;      // "Detay Göster"
  QPushButton* BitBtn5;       // "Cari Detay (F12)"
  QPushButton* BitBtn1;       // "&Kapat (Esc)"
  DataGrid* dxDBGrid1;

  Q_INVOKABLE void SpeedButton1Click();
  Q_INVOKABLE void BitBtn8Click();
  Q_INVOKABLE void BitBtn10Click();
  Q_INVOKABLE void SpeedButton5Click();
  Q_INVOKABLE void BitBtn2Click();
  Q_INVOKABLE void BitBtn3Click();
  Q_INVOKABLE void BitBtn4Click();
  Q_INVOKABLE void BitBtn6Click();
  Q_INVOKABLE void BitBtn9Click();
  Q_INVOKABLE void BitBtn7Click();
  Q_INVOKABLE void BitBtn11Click();
  Q_INVOKABLE void BitBtn5Click();
  // Fills the currency list; the first time on the company's working currency.
  void KurDoldur();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Private;
  std::unique_ptr<Private> d;
  void pick(bool first);
  void extra(bool range);
  void design();
  void openGasBalance();
};
