// The stock transaction summary "Stok İşlem Özeti": the criteria window of
// the stock lines totalled by kind (sales, purchases, their returns,
// consignments and gifts), grouped by item, stock group, warehouse, account,
// month and currency. About fifty main-window commands open it with their
// presets (the sales and purchase summaries and transaction reports, the
// consignment and gift summaries, the daily and periodic reports); each
// command makes a new child window of the frame, and FormStok_Izlem_Ozet is
// the one made last (nullptr once it is closed).
//
// The grouping boxes and the kind boxes keep the grouping order (ListBoxGrup)
// and the field list (ListBox3) in step however they change: clicked, set by
// a preset or by a macro; each rule adds an entry only when it is absent, so
// running it again changes nothing.
//
// "Ok (F11)" turns the controls into a StokIslemKriter, fills the work table
// Stok_Islem_Ozet (reports/Stok_Islem_Ozet.h), opens the display statement
// on the report connection and prints, designs or shows the rows: the
// template named after the run's choices ("S_O_R_S_S_SI_T"), or, when the
// company has no such template, the shipped "S_O_R" or "S_I_R" of the
// report key after a notice naming the missing one. "Ekran" shows the
// result grid TFormStok_Islem_Ozet_Tablo with the ListBox3 fields; with
// "Mail Gönder" ticked the grid is written as a workbook into the mail
// folder and handed to the mail hook instead.
//
// "Makro Çağır" and "Kaydet" recall and save every control as a named row of
// Stok_Islem_Macro.
#pragma once
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "common/ReportFrame.h"
#include "reports/Stok_Islem_Ozet.h"

class DataGrid;
class Dataset;
class DateEdit;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TFormStok_Izlem_Ozet : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> gorunum_;  // made before the references below
  std::unique_ptr<Dataset> makrolar_;

 public:
  explicit TFormStok_Izlem_Ozet(QWidget* parent);
  ~TFormStok_Izlem_Ozet() override;

  // The display statement over the work table (report connection), with
  // the computed Net_ fields; opened by a run.
  Dataset& QueryStok_Islem_Ozet;
  // "Select * From Stok_Islem_Macro": the list of "Makro Çağır".
  Dataset& QueryMacro;

  QCheckBox* CheckBox2;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // item code from, Edit5 its name
  QLineEdit* Edit5;
  QLineEdit* Edit2;  // item code to, Edit6 its name
  QLineEdit* Edit6;
  QToolButton* SpeedButton2;  // stock search of Edit1 (fills Edit2 too)
  QToolButton* SpeedButton3;  // of Edit2
  QLineEdit* Edit3;  // warehouse from
  QLineEdit* Edit4;  // warehouse to
  QToolButton* SpeedButton4;  // of Edit3 (fills Edit4 too)
  QToolButton* SpeedButton1;  // of Edit4
  QLineEdit* Edit8;  // stock group from
  QLineEdit* Edit7;  // stock group to
  QToolButton* SpeedButton5;  // of Edit8 (fills Edit7 too)
  QToolButton* SpeedButton6;  // of Edit7
  QLineEdit* Edit9;   // account code from, Edit11 its "Ad Soyad"
  QLineEdit* Edit11;
  QLineEdit* Edit10;  // account code to, Edit13 its "Ad Soyad"
  QLineEdit* Edit13;
  QToolButton* SpeedButton7;  // customer search of Edit9 (fills Edit10 too)
  QToolButton* SpeedButton8;  // of Edit10
  QLineEdit* Edit14;  // brand from
  QLineEdit* Edit15;  // brand to
  QToolButton* SpeedButton20;  // of Edit14 (fills Edit15 too)
  QToolButton* SpeedButton21;  // of Edit15
  MultiPick* FisTuru;   // "Fiş Türü": ComBoBox2 + CheckListBox2
  MultiPick* Plasiyer;  // "Plasiyer": Edit12 + CheckListBox1

  // The kind boxes in StokIslemTuru order.
  std::array<QCheckBox*, TurSayisi> Turler{};
  QCheckBox* CheckBoxSatis;
  QCheckBox* CheckBoxSIade;
  QCheckBox* CheckBoxAlis;
  QCheckBox* CheckBoxAIade;
  QCheckBox* CheckBoxAKons;
  QCheckBox* CheckBoxAIKons;
  QCheckBox* CheckBoxVKons;
  QCheckBox* CheckBoxVIKons;
  QCheckBox* CheckBoxAHediye;
  QCheckBox* CheckBoxVHediye;

  QCheckBox* CheckBoxStok;      // "Stok Kodu": ticked, grey or unticked
  QCheckBox* CheckBox4;         // "Grup"
  QCheckBox* CheckBoxDepo;      // "Depo"
  QCheckBox* CheckBoxCari_Kod;  // "Cari Kod"

  QGroupBox* RadioGroup2;  // "İşlem Türü": "Özet", "Sonuç"
  QGroupBox* RadioGroup3;  // "Fiyat": "Fiyat", "Fiyat+Kdv"
  QGroupBox* RadioGroup4;  // "Fiyat Türü": local currency, "Kendi Döviz Cinsinden"
  QGroupBox* RadioGroup5;  // "Kritik Altı Stok"
  QGroupBox* RadioGroup6;  // "Ödeme Şekline Göre"
  QGroupBox* RadioGroup1;  // "Tür": "Yazıcı", "Rapor Düzenle", "Ekran"

  QComboBox* ComboBox4;  // "Stok Kalan Miktarı": "Hepsi", "=", "<=", ...
  QDoubleSpinBox* dxCurrencyEdit1;
  QComboBox* ComboBox5;  // "Çıkan Miktarı"
  QDoubleSpinBox* dxCurrencyEdit2;

  QListWidget* ListBoxGrup;  // the grouping order
  QListWidget* ListBox3;     // the fields shown on screen
  QListWidget* ListBox2;     // further sort entries ("Satis_Mik Desc")
  QComboBox* ComboBox1;      // a field for ListBox2
  QComboBox* ComboBox3;      // a field for ListBox3
  QCheckBox* CheckBox1;      // "Grup Sırası"
  QCheckBox* CheckBox3;      // "Ters"
  QToolButton* SpeedButton9;   // grouping entry down
  QToolButton* SpeedButton10;  // grouping entry up
  QToolButton* SpeedButton11;  // grouping entry deleted
  QToolButton* SpeedButton12;  // sort entry up
  QToolButton* SpeedButton13;  // sort entry down
  QToolButton* SpeedButton14;  // sort entry deleted
  QToolButton* SpeedButton15;  // ComboBox1's field added to ListBox2
  QToolButton* SpeedButton16;  // ComboBox3's field added to ListBox3
  QToolButton* SpeedButton17;  // field up
  QToolButton* SpeedButton18;  // field down
  QToolButton* SpeedButton19;  // field deleted
  QToolButton* SpeedButton22;  // does nothing

  QSpinBox* SpinEdit1;   // "Görüntülenecek Kayıt Sayısı" (0: all)
  QCheckBox* CheckBox5;  // "Grupla"
  QCheckBox* CheckBox6;  // "Mail Gönder"
  QLineEdit* Edit16;     // the macro's name
  QLineEdit* Edit17;     // "Rapor Adı": a template name for the run
  QLabel* Label20;       // the template name the last run built

  QPushButton* BitBtn1;  // "Ok (F11)"
  QPushButton* BitBtn4;  // "Makro Çağır"
  QPushButton* BitBtn5;  // "Kaydet"
  QPushButton* BitBtn2;  // "&Kapat (Esc)"

  // The report object of the run (its template and variables).
  ReportOutput& cikti() { return *cikti_; }


  // The controls as the criteria of a run.
  StokIslemKriter kriter() const;

  // The report key of the commands ("S_O_R", "S_I_R").
  Q_INVOKABLE void setStok_Izlem_Rapor_Kodu(const QString& kod);
  // The list rules of the boxes for their present state (the commands run
  // them once more after their presets).
  Q_INVOKABLE void CheckBoxStokClick();
  Q_INVOKABLE void CheckBoxSatisClick();
  Q_INVOKABLE void CheckBoxSIadeClick();
  Q_INVOKABLE void CheckBoxAlisClick();
  Q_INVOKABLE void CheckBoxAIadeClick();
  Q_INVOKABLE void CheckBoxAKonsClick();
  Q_INVOKABLE void CheckBoxAIKonsClick();
  Q_INVOKABLE void CheckBoxVKonsClick();
  Q_INVOKABLE void CheckBoxVIKonsClick();
  Q_INVOKABLE void CheckBoxAHediyeClick();
  Q_INVOKABLE void CheckBoxVHediyeClick();

  // "Ok (F11)": the run and its output.
  void BitBtn1Click();
  // "Makro Çağır": the saved macros to choose from; OK loads the chosen one.
  void BitBtn4Click();
  // "Kaydet": the controls saved under the macro name (nothing without one).
  void BitBtn5Click();
  // The macro of that name into the controls; false when there is none.
  bool Makro_Yukle(const QString& name);

  // Where "Mail Gönder" hands its message: TDataModule2::Mail_Yaz unless
  // replaced (subject, recipient, body, attachment, flag).
  static std::function<void(const QString&, const QString&, const QString&, const QString&, int)> mailYaz;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void kindRule(int tur);
  void stokRule();
  void depoRule();
  void cariRule();
  void grupRule();
  void tarihRule();
  void sizeTo(int width, int height);
  void sonucuGoster(const QString& raporSablonu);  // the output of a run
  void ekran();
  void mailGonder(DataGrid* grid, const QString& title);
  void setCheckState(QCheckBox* box, const QString& value);

  std::unique_ptr<ReportOutput> cikti_;
  QWidget* kriterler_ = nullptr;
  QLabel* busy_ = nullptr;
  bool shownOnce_ = false;
};

// The window made last; nullptr when it is closed.
extern TFormStok_Izlem_Ozet* FormStok_Izlem_Ozet;
// The report key of the last opener that set one, and the template name
// the last run built.
extern QString Stok_Izlem_Rapor_Kodu;
extern QString Stok_Izlem_Rapor_Adi;

// The result grid "Stok İşlem Özeti" of a run with output "Ekran": the
// display rows with the ListBox3 fields, grouped by the grouping order when
// "Grupla" is ticked, its rows coloured; "Yazdır" and "Düzenle" use the
// run's template.
class TFormStok_Islem_Ozet_Tablo : public ReportGrid {
  Q_OBJECT
 public:
  TFormStok_Islem_Ozet_Tablo(Dataset* dataset, ReportOutput* output, QWidget* parent = nullptr);
  // One column per field of the list in order, captioned; with a group
  // list, grouped by its first entry that is among the fields.
  void alanlariKur(const QStringList& alanlar, const QStringList& grupla);
};
