// The stock slip: stock movements without a trading partner, of one of the
// five slip kinds ("Stok Artır", "Stok Azalt", "Fire", "Sarf", "Devir").
// The window hosts one open document (data/Ticari_Belge.h) whose rules post
// the header and the lines and move the stock; the window adds the slip's
// header defaults and totals, the kind switch, the command states, the keys
// and the closing question.
#pragma once
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/Dataset.h"

class CommandKeys;
class DataGrid;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class EntryActions;
class LotRows;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Ticari_Belge;

class TFormStokArtAzl : public QWidget {
  Q_OBJECT

 public:
  explicit TFormStokArtAzl(QWidget* parent = nullptr);
  ~TFormStokArtAzl() override;

  // The open document: header TableSatis_Isl_Irs (Satis_Islem), lines
  // TableSatis_Alt_Irs (Satis_Alt), rate rows TableIslemKur.
  std::unique_ptr<Ticari_Belge> belge;
  // Table Islem_Turu; its current row is the window's kind.
  Dataset TableIslem_Turu;

  // Header.
  DBEdit* Tarih;
  DBEdit* Belge_No;
  DBMemo* Aciklama;
  DBLookupCombo* Depo;  // the warehouses
  // Totals, read-only.
  DBEdit *Toplam_Fiyat, *Toplam_Indirim, *Toplam_Masraf, *Kdv_Matrah, *Kdv, *Genel_Toplam;

  DataGrid* DBGrid1;  // the lines, laid out per kind (Grid_Duzenle)

  QPushButton* BitBtnYeni;    // "&Yeni (F8)"
  QPushButton* BitBtnKaydet;  // "&Kaydet (F2)"

  // The bar, in its order.
  QAction* Ekle1;            // "Satır Ekle (Ins)"
  QAction* Sil2;             // "Satır Sil (F10)"
  QAction* Ara1;             // "Ara (F11)"
  QAction* Sil1;             // "Kayıt Sil (Ctrl+F10)"
  QAction* ptal1;            // "İptal (Esc)"
  QAction* TabloDzenle1;     // "Ta&blo Düzenle"
  QAction* StokKartnGster1;  // "Stok Kartı Göster" (Shift+F7)
  QAction* HesapMakinasi1;   // "Hesap Makinası" (F7)
  QAction* Kapat1;           // "Kapat"
  // The commands on no bar, in the menu "İşlemler".
  QAction* DvizliFiyat1;  // "Dövizli Fiyat" (Shift+F2)
  QAction* KurSistemi1;   // "K&ur Bilgisi" (Ctrl+A)
  QAction* IlemMenusu1;   // "İşlem Menüsü" (Ctrl+Z)
  QMenu* Islemler1;
  QMenu* PopupMenu1;  // "STOK": the five kinds, then "ÇIKIŞ"

  // The window's current kind (the current row of TableIslem_Turu).
  QString kind() const;

  // Lays the line grid out for the current kind.
  Q_INVOKABLE void Grid_Duzenle();
  // Opens the slips of the current kind (of today with Sistem.Bugun); the
  // oldest is shown.
  void Turu_Ac();
  // The one slip kayitNo, its line satirNo when above 0.
  void Kayit_Goster(qint64 kayitNo, qint64 satirNo = 0);
  // Switches the window to a kind after the pending header and line were
  // saved or given up (false: the user kept them, nothing changed).
  bool Tur_Sec(const QString& kind);

  // The kind commands.
  Q_INVOKABLE void STOKARTIR1Click();
  Q_INVOKABLE void STOKAZALT1Click();
  Q_INVOKABLE void FRE1Click();
  Q_INVOKABLE void SARF1Click();
  Q_INVOKABLE void DEVR1Click();

  // Commands.
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void ptal1Click();
  void Sil1Click();
  void Ekle1Click();
  void Sil2Click();
  void Ara1Click();
  void TabloDzenle1Click();
  void StokKartnGster1Click();

  // Command states by the state of the header and of the line.
  void Dugme_Durumu();

  // Line entry (StokArtAzl_Giris.cpp).
  QAction* ArayaSatrEkle1 = nullptr;   // "Araya Satır Ekle" (Ctrl+Insert)
  QAction* SatirdaUrunAra1 = nullptr;  // "Satırda Ürün Ara"
  // The stock panel: the item's stock now, the line's quantity and the
  // stock after the line; shown while the line is typed.
  QWidget* PanelStok = nullptr;
  QLineEdit *Su_Anki_Stok = nullptr, *Islem_Goren = nullptr, *Kalan_Stok = nullptr;
  QLabel *Su_Anki_Birim = nullptr, *Islem_Birim = nullptr, *Kalan_Birim = nullptr;
  // The stock search for the current line.
  void Stok_Sec();
  void ArayaSatrEkle1Click();
  // The picker of the line grid's current column (F5, a double click).
  void Kolon_Sec();
  void Stok_Durumu_Goster();
  void SatirdaUrunAra1Click();
  // The lines' details (StokArtAzl_Detay.cpp): serials, lots, colours and
  // sizes, and the data-terminal import.
  QWidget* Panel3 = nullptr;  // the serial panel ("SeriNoPanel"), right of the lines
  std::unique_ptr<LotRows> lots;
  // Renk_Beden rows of the current line.
  Dataset ADOQueryRenk_Beden;
  QAction* SeriNoekle1 = nullptr;      // "Seri No Ekle" (the panel's)
  QAction* SeriNoDzenle1 = nullptr;    // "Seri No Düzenle" (Ctrl+D, the panel's)
  QAction* dxBarButton13 = nullptr;    // "Seri No (Yeni)" (Ctrl+E, the panel's)
  QAction* SeriNoGster1 = nullptr;     // "Seri No Göster" (Ctrl+W, the panel's)
  QAction* LotMiadBilgisi1 = nullptr;  // "Lot/Miad Bilgisi"
  QAction* RenkBeden1 = nullptr;       // "Renk Beden"
  QAction* DardanBilgiAl1 = nullptr;   // "Dışardan Bilgi Al" (Ctrl+F)
  // "Renk Beden": the colour and size rows of the current line.
  void Renk_Beden();
  // "Dışardan Bilgi Al": a data-terminal file into the lines.
  void DardanBilgiAl1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildHeader(QWidget* box);
  void buildCommands();
  // A command of the window: its action (named, captioned, added to the
  // window) whose keys, when given, the window's key routing triggers while
  // it is enabled.
  QAction* Komut(const char* name, const char* caption, const char* keys, std::function<void()> run);
  // Line entry: its commands, the stock panel, the grid's picker.
  void Giris_Kur();
  // The line entry keys: F5, Space's "000", Ctrl+L.
  bool Giris_Tuslari(QWidget* focus, QKeyEvent* key);
  void Stok_Paneli(DataEvent e, Field* f);
  // The slip's own header values: a new slip's defaults and the totals of
  // its save, after the document's own.
  void Fis_Varsayilanlari(Dataset& header);
  void Fis_Toplamlari(Dataset& header);
  // The lines' details made, given up, and their commands' states.
  void Detay_Kur();
  void Detay_Birak();
  void Detay_Durumu();
  int detailListener_ = -1;

  EntryActions* actions_ = nullptr;
  CommandKeys* keys_;
  int kindListener_ = -1;
  int headerListener_ = -1;
  int lineListener_ = -1;
  int stokPanelListener_ = -1;
  QString openedKind_;
  bool switching_ = false;
};

// The newest slip window; empty once it closed.
extern TFormStokArtAzl* FormStokArtAzl;
