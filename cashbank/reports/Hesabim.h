// "Hesap Numarasına Göre Liste": the bank side of the money movements (Cari
// rows with a bank debit or credit above zero), for one bank account or for
// all of them, with the balance of the current row's account below the grid.
// A child of the main window, opened by two commands:
//
// - "Hesap Numarasına Göre": the list's own statement, for the account the
//   command takes from the shared account table (parameter :Hesap_No),
//   grouped by currency; SpeedButton1 picks another account.
// - "Banka Genel Liste": every account (no parameter), grouped by account
//   number, the picker hidden.
//
// The commands reach the list through the dataset it publishes
// ("TableHesabim"), the grid dxDBGrid1 and the button SpeedButton1. The
// balance (ADOQueryBankaKalan) sums every bank row of the current row's
// account, whatever the list's filter, and follows the row. The filter
// dialog TFormSHesapFilitre rebuilds the statement through Sorgu_Yenile.
// FormHesabim is the window opened last while it is open.
#pragma once
#include <QWidget>
#include <memory>

#include "platform/Database.h"
#include "platform/Dataset.h"

class DBEdit;
class DBNumberEdit;
class DataGrid;
class QAction;
class QMenuBar;
class QToolButton;
class Report;

class TFormHesabim : public QWidget {
  Q_OBJECT

 public:
  explicit TFormHesabim(QWidget* parent);
  ~TFormHesabim() override;

  // The list: every column of Cari, and the looked-up MusteriAd, MusteriSoyad.
  Dataset TableHesabim;
  // Borc, Alacak, Kalan of the current row's account (parameter :Hesap_no).
  Dataset ADOQueryBankaKalan;

  DBEdit* DBEdit1;            // "Hesap Numarası" (Hesap_No)
  DBEdit* DBEdit2;            // "Kur" (Banka_Kur)
  DBEdit* DBEdit3;            // "Banka"
  DBEdit* DBEdit4;            // "Şube"
  QToolButton* SpeedButton1;  // the account picker
  DataGrid* dxDBGrid1;
  DBNumberEdit* DBEdit5;  // Borc
  DBNumberEdit* DBEdit6;  // Alacak
  DBNumberEdit* DBEdit7;  // Kalan
  QMenuBar* MainMenu1;    // at the bottom
  QAction* ExcelAktar1;   // "Excel Olarak Kaydet" (F3)
  QAction* HTMLAktar1;    // "HTML Olarak Kaydet" (F4)
  QAction* RaporAl1;      // "Rapor Al" (F5)
  QAction* RaporDzenle1;  // "Rapor Düzenle"
  QAction* FilitreEt1;
  QAction* FilitreKaldr1;
  QAction* Kapat1;

  // Rebuilds the list's statement: the bank rows, of the account the list is
  // for when it has the parameter :Hesap_No (so a one-account list stays on
  // that account and the general list stays general), then `kosullar`
  // (conditions each starting " and ", with their bound values `degerler`),
  // then the order; and opens it.
  void Sorgu_Yenile(const QString& kosullar = {}, const SqlParams& degerler = {});

  void SpeedButton1Click();
  void FilitreEt1Click();
  void FilitreKaldr1Click();
  void ExcelAktar1Click();
  void HTMLAktar1Click();
  // The template Banka_Hesap (the company's, else the shipped one) over the
  // list's rows, each with the sums of its currency.
  Report Rapor();
  void RaporAl1Click();
  void RaporDzenle1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void aktar(bool excel);
  struct Private;
  std::unique_ptr<Private> d;
};

extern TFormHesabim* FormHesabim;
