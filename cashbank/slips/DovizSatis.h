// Currency exchanges at the cash desks ("Kasadan Döviz Alım Satım"): an
// amount of one currency leaves a cash desk and its equivalent in another
// currency enters a desk. The window browses every row of DovizAlimSatim on
// the shared DataModule1->TableDovizAlimSatim with a navigator; the record's
// rules (data/Doviz_Alim_Satim.cpp) give a new exchange its defaults, take a
// currency's current rate, draw the serial number and post, in the save's
// transaction, the two cash movements and the two voucher lines.
//
// Amounts: leaving the amount sold, either currency box or either rate
// recomputes the amount bought (Doviz_Miktar_Hesapla); leaving the amount
// bought sets the bought rate the typed amount implies. Save refuses a rate
// of 0 on either side ("Kur Bilgisi") and keeps the exchange in editing;
// after a save the table is read again and the saved exchange shown.
//
// A child window of the frame, one at a time (FormDovizSatis).
#pragma once
#include <QWidget>
#include <optional>

class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBNavigator;
class DBNumberEdit;
class Dataset;
class EntryActions;
class QPushButton;
class QToolButton;
class Report;

class TFormDovizSatis : public QWidget {
  Q_OBJECT
 public:
  explicit TFormDovizSatis(QWidget* parent = nullptr);
  ~TFormDovizSatis() override;

  Dataset& TableDovizAlimSatim;  // DataModule1's

  DBDateEdit* DBDateEdit1;           // Tarih, "İşlem Zamanı"
  DBNumberEdit* DBEdit1;             // Sira_Numarasi, "Sıra No"
  DBLookupCombo* DBLookupComboBox1;  // S_Kasa_Kodu, "Kaynak Kasa"
  DBEdit* DBEdit2;                   // Kaynak_Muh, "Muhasebe Kodu"
  QToolButton* SpeedButton7;         // picks Kaynak_Muh
  DBNumberEdit* DBEdit3;             // Satilan_Mik, "Satılan"
  DBLookupCombo* DBLookupComboBox2;  // Satilan_Doviz
  DBNumberEdit* DBEdit4;             // Satilan_Kur
  DBLookupCombo* DBLookupComboBox3;  // A_Kasa_Kodu, "Hedef Kasa"
  DBLookupCombo* DBLookupComboBox4;  // Alinan_Doviz
  DBNumberEdit* DBEdit5;             // Alinan_Mik, "Alınan"
  DBNumberEdit* DBEdit6;             // Alinan_Kur
  DBEdit* DBEdit7;                   // Hedef_Muh, "Karşı Kodu"
  QToolButton* SpeedButton1;         // picks Hedef_Muh
  DBNavigator* DBNavigator1;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtn2, *BitBtn1;
  QToolButton* SpeedButton3;  // "&Ara (F11)"
  EntryActions* actions;

  // Browsing (true): Yeni, Değiştir, Sil, Kapat, the search, the report and
  // the navigator; editing: Kaydet and İptal.
  void Buton_Enabled(bool browsing);
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  void BitBtniptalClick();
  void SpeedButton3Click();
  // The code picks: the main window's chart picker; a code picked puts the
  // exchange into editing with it.
  void SpeedButton7Click();
  void SpeedButton1Click();
  // The bought rate the typed amount bought implies.
  void Alinan_Kur_Hesapla();

  // "DovizAlSat" from the company's report folder, else the one the program
  // ships, on the shown exchange; none for an empty table.
  std::optional<Report> Rapor();
  void BitBtn2Click();       // the preview
  void BitBtn2RightClick();  // the designer

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pickCode(const QString& field);
  int listener_ = 0;
  bool shown_ = false;
};

extern TFormDovizSatis* FormDovizSatis;
