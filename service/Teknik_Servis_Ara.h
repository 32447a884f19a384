// "Teknik Servis Ara": finds repair forms of one kind (the request's kind,
// "Gelen Ariza" when none is given) by customer, service group, dates,
// state flags, technician and service. The incoming repair window's "Ara"
// opens it by name, modal (windows::pickRow); its choice on OK is the
// current result row as a QVariantMap (Kayit_no, Car_Kod, Tarih, ...,
// spelled as its select list spells them), which the repair window makes
// current by Kayit_no.
//
// Filters (each added only when set, every value bound):
//   "Cari Kod"        the customer search TFormMusAra: Car_Kod equals its
//                     Cari_Kod (the name shows Ad + " " + Soyad); cancelled,
//                     both are emptied
//   "Servis Grubu"    "Hepsi" (no condition) or one Servis_Grubu
//   "Tarih"           when ticked, Tarih from the first day to the end of
//                     the second, both days included
//   the four states   "Garanti Durumu", "Sözleşme Durumu", "İş Durumu",
//                     "Yerinde Servis": the first item adds nothing, the
//                     others Garantili, Sozlesmeli, Tamamlandi, Yrn_Srv
//                     "True" or "False"
//   "Personel"        the staff picker TFormPersonelAra; with "Teknik
//                     Servis" (the service-fee picker TFormBankaAra over
//                     Servis_Bedelleri, column "Teknik Servis"): the form has
//                     a done service row (Durum "True") of that technician
//                     (Personel_No) whose name contains the text
// A form whose account code has no Cari_Kod row is never listed. Text is
// compared the Turkish way, without regard to case; "%" and "_" in the
// service name are themselves.
//
// Buttons and keys: "Filitre Et" runs the search (it also runs, without
// conditions, when the window is made); "Tamam" (Enter in the list, a double
// click) and "İptal" (Esc) close it; "Detay Göster (F3)", F3 anywhere and
// Space in the list open a new services list TFormServis_Hizmetleri of the
// current row beside the search. Closing the search closes the last list
// it opened; lists opened before stay open (handed to the window of the
// search's owner, so that they outlive the search).
#pragma once
#include <QDate>
#include <QPointer>
#include <QVariantHash>

#include "common/PickerDialog.h"
#include "platform/Dataset.h"

class DataGrid;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// What the search is asked for; empty texts and the first item of a list
// add nothing.
struct TeknikServisAraFiltre {
  QString islemTuru;     // the kind; empty: "Gelen Ariza"
  QString cariKod;       // Car_Kod
  QString servisGrubu;   // "Hepsi" or empty: any
  bool tarih = false;    // Tarih from tarih1 to tarih2, both included
  QDate tarih1, tarih2;
  int garanti = 0;       // 0 any, 1 "True", 2 "False"
  int sozlesme = 0;
  int isDurumu = 0;
  int yerinde = 0;
  QString personel;      // Personel_No of a done service row
  QString servisAdi;     // a text in Servis_Adi of a done service row
};

class TFormTeknik_Servis_Ara : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormTeknik_Servis_Ara(const QString& islemTuru = {}, QWidget* parent = nullptr);
  ~TFormTeknik_Servis_Ara() override;

  // The statement of a search and its bound values.
  static QString statement(const TeknikServisAraFiltre& f, QVariantHash* params);
  // The filter the controls set.
  TeknikServisAraFiltre filtre() const;
  // "Filitre Et": the search again with the controls' filter.
  void Filitre_Et();
  // A new services list of the current row, shown beside the search; the
  // list, or nullptr without a row.
  QWidget* Detay_Goster();

  // The result.
  Dataset QueryTeknik_Servis;

  QLineEdit *EditCari_Kod = nullptr, *EditCari_Ad = nullptr;
  QToolButton* SpeedButtonCari = nullptr;
  QComboBox* ComboBoxServis_Grubu = nullptr;
  QCheckBox* CheckBoxTarih = nullptr;
  DateEdit *DateEdit1 = nullptr, *DateEdit2 = nullptr;
  QComboBox *ComboBoxGaranti = nullptr, *ComboBoxSozlesme = nullptr, *ComboBoxIs_Durumu = nullptr,
            *ComboBoxYerinde = nullptr;
  QLineEdit *EditPersonel_Kod = nullptr, *EditPersonel_Ad = nullptr;
  QToolButton* SpeedButtonPersonel = nullptr;
  QLineEdit* EditServis = nullptr;  // "Teknik Servis": the service name
  QToolButton* SpeedButtonServis = nullptr;
  QPushButton *BitBtnFilitre = nullptr, *BitBtnDetay = nullptr;
  DataGrid* dxDBGrid1 = nullptr;
  QLabel* LabelOnce = nullptr;  // the current row's note before service

  void done(int result) override;

 protected:
  QVariant chosen() const override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;

 private:
  void build();
  void Cari_Sec();
  void Personel_Sec();
  void Servis_Sec();
  void showPreview();
  // The last list opened closes; those opened before stay, handed to the
  // window of the search's owner.
  void closeLists();

  QString islemTuru_;
  int listener_ = 0;
  QPointer<QWidget> lastList_;
  bool listsClosed_ = false;
};
