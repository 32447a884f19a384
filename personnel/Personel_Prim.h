// The sales premium of an employee for a period under one premium scheme
// (Prim_Grup with its rules in Mal_Bazi_Prim), and the two windows over it:
// the computation window TFormPersonel_Prim_Hesaplama and the list of the
// stored computations TFormPersonelPrimleri.
//
// The computation (Personel_Prim_Hesapla) reads the employee's stock lines
// of the period (Satis_Alt whose Personel is his staff code, with the
// district of their document, Satis_Islem)
// in one bound statement ordered by district and item, which sums them by
// district, item and unit (quantities and amounts sold and returned, cash
// and credit); it takes the groups of district and item in that order,
// prices each with its rule and writes one row per group into
// Personel_Prim_Hesapla and one totals row into HesaplananPrim, all in one
// transaction. Lines of a cancelled document earn nothing. The
// rule of a group is the scheme's rule of the item for the group's
// district, else the item's rule of lowest Kayit_No, else all values 0
// without "Uygula". Quantities are counted in the unit of the item's card
// (the unit factors of Birim); a line in a unit without a conversion value
// is left out and named in the result's warnings. The scheme's Ek_Prim_Oran
// is kept with the scheme and not used here.
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/Dataset.h"

class Connection;
class DataGrid;
class DateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The values of a premium rule that the computation uses; a group without a
// rule counts with all of them 0 and Uygula not set.
struct Prim_Kurali {
  bool Uygula = false;  // Satis_Fiy_Kull "True": the rate part applies
  double Alt_Prim = 0;
  double Alt_Prim_Ver_Oran = 0;
  double Pesinat_Ver_Oran = 0;
  double Ek_Ver_Oran = 0;
  double Pesin_Fiyat = 0;
  double Vadeli_Fiyat = 0;
  double Kota_Fiyat = 0;
};

// The sums of a group: quantities (q) and amounts (a) sold and returned,
// cash (P) and credit (V).
struct Prim_Toplamlari {
  double qPS = 0, qVS = 0, qPI = 0, qVI = 0;
  double aPS = 0, aVS = 0, aPI = 0, aVI = 0;
};

// The premium columns of one group's row in Personel_Prim_Hesapla.
struct Prim_Satiri {
  double Net_Satilan = 0, Toplam_Ciro = 0;
  double Pesin_Brut_Satilan = 0, Vadeli_Brut_Satilan = 0, Pesin_Iade_Tutar = 0, Vadeli_Iade_Tutar = 0;
  double Toplam_Satilan_Tutar = 0, Toplam_Iade_Tutar = 0;
  double Pesin_Satilan_Tutar = 0, Vadeli_Satilan_Tutar = 0;
  bool Uygulanan_Oran_Var = true;  // false: Pesin_Uyg_Prim and Vade_Uyg_Prim stay empty
  double Pesin_Uyg_Prim = 0, Vade_Uyg_Prim = 0;
  double Sbt_Uyg_Pesin_Fiyat = 0, Sbt_Uyg_Vadeli_Fiyat = 0, Sbt_Uyg_Pesin_Prim = 0, Sbt_Uyg_Vadeli_Prim = 0;
  double Tutar = 0;
};

// The premium of a group under its rule. Above the threshold (net quantity
// greater than Alt_Prim) the extra rate and the extra fixed amount are added;
// the rates apply only with Uygula and multiply the amounts as stored.
Prim_Satiri Prim_Satiri_Hesapla(const Prim_Toplamlari& t, const Prim_Kurali& kural);

// What a computation wrote.
struct Prim_Hesap_Sonucu {
  qint64 Islem_No = 0;  // Kayit_No of the totals row
  int satirSayisi = 0;  // rows written
  double Tutar = 0;     // the total premium
  QStringList birimUyarilari;  // the units that could not be converted, once each
};

// Whether a stored computation of the employee shares a day with the period
// from bas to son (both included).
bool Prim_Donemi_Cakisiyor(Connection& c, const QString& cariKod, const QDate& bas, const QDate& son);

// Computes and stores the premium of the employee for the period under the
// scheme primAdi, in one transaction: the lines counted are those whose
// Personel is his staff code elemanKodu (Eleman_Kodu); the computation is
// stored under his account code cariKod (Cari_Kod).
Prim_Hesap_Sonucu Personel_Prim_Hesapla(Connection& c, const QString& elemanKodu, const QString& cariKod,
                                        const QDate& bas, const QDate& son, const QString& primAdi);

// Deletes a stored computation with its rows, in one transaction.
void Personel_Prim_Sil(Connection& c, qint64 islemNo);

// The computation window. A child window of the frame, one at a time.
class TFormPersonel_Prim_Hesaplama : public QWidget {
  Q_OBJECT
 public:
  explicit TFormPersonel_Prim_Hesaplama(QWidget* parent = nullptr);
  ~TFormPersonel_Prim_Hesaplama() override;

  Dataset ADOQueryEleman;   // the employees listed
  Dataset ADOQuerySatis;    // the lines of the current employee
  QComboBox* ComboBoxDepartman;
  DataGrid* DBGridEleman;
  DateEdit* dxDateEdit1;  // the preview's dates
  DateEdit* dxDateEdit2;
  QToolButton* SpeedButtonFiltre;  // "Filitre Et", a toggle
  DataGrid* DBGridSatis;
  DateEdit* DateEditBas;  // the premium period
  DateEdit* DateEditSon;
  QComboBox* ComboBoxPrim;  // the schemes of the period
  QPushButton* BitBtnHesapla;
  QPushButton* BitBtnGecmis;
  QPushButton* BitBtnKapat;

  void Departman_Doldur();
  void ElemanAc();
  void SatisAc();
  void Prim_Listesi_Doldur();
  void BitBtnHesaplaClick();
  void BitBtnGecmisClick();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What each activation reads again: departments, employees, lines, schemes.
  void Yenile();
  int listener_ = 0;
};

// The list of the stored computations. A child window of the frame, one at
// a time.
class TFormPersonelPrimleri : public QWidget {
  Q_OBJECT
 public:
  explicit TFormPersonelPrimleri(QWidget* parent = nullptr);
  ~TFormPersonelPrimleri() override;

  Dataset TableEleman;          // every employee
  Dataset TableHesaplananPrim;  // the computations of the current employee
  Dataset ADOQueryPrim;         // the rows of the current computation
  QLineEdit *EditAdi, *EditSoyadi, *EditCari_Kod, *EditKodu;
  QToolButton* SpeedButtonPersonel;
  DataGrid* DBGridHesap;
  DataGrid* DBGridSatir;
  QPushButton* BitBtnSil;
  QPushButton* BitBtnKapat;

  // Stands on the employee of that account code; with sonHesap on its last
  // computation.
  bool Personel_Bul(const QString& cariKod, bool sonHesap);
  void SpeedButtonPersonelClick();
  void BitBtnSilClick();

 private:
  void Eleman_Goster();
  int listener_ = 0;
};

extern TFormPersonel_Prim_Hesaplama* FormPersonel_Prim_Hesaplama;
extern TFormPersonelPrimleri* FormPersonelPrimleri;
