// The grouped meeting statistics "Görüşme İstatistikleri": the rows of the
// last run of TFormGrs_Ist (the report connection's own work table) counted
// by customer, staff member, reason, result, kind and product, each
// meeting or document once per group (COUNT(DISTINCT Islem_No)), with the
// rows themselves below; printed or exported through "Çıktı Al".
#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class DataGrid;
class QCheckBox;
class QPushButton;

// What the counts are grouped by.
struct Gorusme_Ist_Gruplari {
  bool cari = true, personel = false, sebep = true, sonuc = true, islemTuru = true, stok = true;
  bool any() const { return cari || personel || sebep || sonuc || islemTuru || stok; }
};

// The grouped statement over Gorusme_Istatistik: "Sayi" and the ticked
// groups as Cari_Bilgi, Personel_Bilgi, Sebep, Sonuc, Islem_Turu,
// Stok_Bilgisi; empty when nothing is ticked.
QString Gorusme_Ist_Grup_Secimi(const Gorusme_Ist_Gruplari& gruplar);

class TFormGorusme_Ist_Snc : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGorusme_Ist_Snc(QWidget* parent = nullptr);
  ~TFormGorusme_Ist_Snc() override;

  Dataset* ADOQueryGrup;   // the counts
  Dataset* ADOQueryDetay;  // the rows
  DataGrid* dxDBGrid1;     // counts
  DataGrid* dxDBGrid2;     // rows

  QCheckBox* CheckBox1;  // "Cari Bilgi"
  QCheckBox* CheckBox2;  // "Ürün Bilgisi"
  QCheckBox* CheckBox3;  // "İşlem Türü"
  QCheckBox* CheckBox4;  // "Sebep"
  QCheckBox* CheckBox5;  // "Sonuç"
  QCheckBox* CheckBox6;  // "Personel"
  QPushButton* BitBtn1;  // "Grupla"
  QPushButton* BitBtn2;  // "Çıktı Al"
  QPushButton* BitBtn3;  // "Kapat"

  Gorusme_Ist_Gruplari Gruplar() const;
  void Grupla();
  void CiktiAl();
  // "Yazdır" and "Rapor Düzenle".
  void yazdir(bool tasarla);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

void registerGorusme_Ist_SncWindow();
