// The warehouse transfer slip ("Depo Transfer"): goods moved from a source
// to a target warehouse. The header (Transfer_Depo), its lines
// (Transfer_Depo_Alt) and its own rates (Transfer_Kur) are the window's;
// each saved line is mirrored into two "Depo Fişi" stock lines and the
// warehouse and header totals follow, in the line's own save
// (data/Depo_Transfer.h).
//
// FormDepo_Transfer is the window of the main menu's "Depo Fişi", brought to
// the front when open; a movement line's "Depo Fişi" opens another one on
// its transfer line.
//
// Ctrl+F10 deletes the slip, as in every other document window; "Stok
// Hareketleri" has no key.
#pragma once
#include <QPair>
#include <QVector>
#include <QWidget>
#include <functional>

struct TransferOnceki;
class CommandKeys;
class DataGrid;
class Dataset;
class DBEdit;
class DBLookupCombo;
class EntryActions;
class Field;
class QAction;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class TFormDepo_Transfer : public QWidget {
  Q_OBJECT

 public:
  explicit TFormDepo_Transfer(QWidget* parent = nullptr);
  ~TFormDepo_Transfer() override;

  Dataset* TableTransfer;      // Transfer_Depo: one slip (or every slip after "Kontrol Et")
  Dataset* TableTransfer_Alt;  // Transfer_Depo_Alt of the slip
  Dataset* TableTransfer_Kur;  // Transfer_Kur of the slip
  Dataset* TableToplam;        // the slip's totals as the database holds them after each line

  // Header.
  DBEdit* Tarih;
  DBEdit* Evrak_no;
  DBLookupCombo* Kaynak_Depo;
  DBLookupCombo* Hedef_Depo;
  DBEdit* Aciklama;
  DBEdit *Toplam_Matrah, *Toplam_Kdv, *Genel_Toplam, *Alis_Matrah, *Alis_Kdv, *Alis_Toplam;
  QToolButton *Ilk, *Onceki, *Sonraki, *Son;  // navigation, left to right
  DataGrid* DBGrid1;                          // the lines
  QGroupBox* Barkod;                          // the scan panel, hidden unless quick entry is on
  QLineEdit* Deger;                           // its box "Değe&r"
  QPushButton* Kontrol_Et;                    // hidden; Ctrl+F12 shows it

  // Commands: "&Kayit", "Satır", "Ara(F11)", "Kapat".
  QAction *FisTasarla1, *DepoFisi1, *Doviz1, *HesapMakinesi1, *Iptal1, *Sil1, *Kaydet1, *Yeni1;
  QAction *SatirYeni1, *SatirSil1, *SeriNoSecimi1, *StokHareketleri1, *GrupHareketleri1, *DovizeGoreFiyatlar1;
  QAction *Ara1, *Kapat1;
  QMenu *Kayit1, *Satir1;

  // The slip whose Kayit_no is kayitNo; 0: the newest slip.
  void Fis_Ac(qint64 kayitNo);
  // The slip of the transfer line satirNo, positioned on that line; false
  // when there is no such line.
  bool Satira_Git(qint64 satirNo);
  qint64 fisNo() const;

  // The routines of the slip, on the current header and line.
  double Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar);
  void Kurlari_Hazirla();
  bool Eksi_Stok_Kontrol();
  void Stok_Ara_Ac(const QString& text);
  void Secim_Penceresi();
  void Baslik_Dugmeleri();
  void Satir_Dugmeleri();

  // Commands.
  void YeniClick();
  void KaydetClick();
  void IptalClick();
  void SilClick();
  void SatirYeniClick();
  void SatirSilClick();
  void DovizClick();
  void AraClick();
  void SeriNoSecimiClick();
  void StokHareketleriClick();
  void GrupHareketleriClick();
  void DovizeGoreFiyatlarClick();
  void Kontrol_EtClick();
  void Gezin(int yon);  // -2 first, -1 previous, 1 next, 2 last
  // The scan box's text: one more of a line with that barcode, or a new line.
  void Barkod_Okut(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildHeader();
  void buildGrid();
  void buildCommands();
  QAction* Komut(const char* name, const char* caption, const char* keys, std::function<void()> run);
  void Kurallar();  // the datasets' rules
  // Line entry (Depo_Transfer_Giris.cpp).
  void Giris_Kurallari();
  void Stok_Kodu_Degisti(Field& f);
  void Stoktan_Doldur(const QString& kod);
  void Bilinmeyen_Kod(const QString& kod);
  void Stok_Adi_Degisti(Field& f);
  void Barkod_Degisti(Field& f);
  void Birim_Degisti(Field& f);
  void Doviz_Degisti(Field& f);
  void Miktara_Gec();
  bool Giris_Tuslari(QWidget* focus, QKeyEvent* key);
  void Deger_Girildi();
  // Saves the header being typed; false while it stays in editing.
  bool Baslik_Kaydet();
  // Saves the line being typed; false while it stays in editing.
  bool Satir_Kaydet();
  // What the line's save or delete starts from: the header's warehouses and
  // the line as it was before its edit.
  TransferOnceki Satir_Oncesi() const;
  void Durum();
  void Toplamlari_Goster();
  bool hizliGiris() const;

  EntryActions* actions_ = nullptr;
  CommandKeys* keys_;
  QVector<QPair<Dataset*, int>> listeners_;
  // The window itself is writing Barkod: no barcode lookup.
  bool barkodYaziliyor_ = false;
  bool dolduruluyor_ = false;
};

extern TFormDepo_Transfer* FormDepo_Transfer;
