// The order and proforma windows: one document of one of their three kinds
// at a time, the header's customer, dates and number above, the line grid
// in the middle, the totals below, the commands on the bar at the bottom.
// Each window hosts one open document (data/Ticari_Belge.h) with its
// order part (orders/Siparis_Belgesi.h), whose datasets its controls bind to
// and whose rules post the header and the lines; the window adds the
// opening by kind, the caption, the navigation, the search, the command
// states and the closing question. TFormSiparis enters the orders received
// from customers and given to suppliers, TFormProforma the proformas given
// to customers and received from suppliers; a new window opens for every
// request.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "data/Belge_Penceresi.h"
#include "platform/Dataset.h"

class CommandKeys;
class DataGrid;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class EntryActions;
class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class Siparis_Belgesi;
class Ticari_Belge;
struct Musteri_Secenekleri;

class Siparis_Penceresi : public QWidget {
  Q_OBJECT

 public:
  // The proforma window differs from the order window in its number and
  // date, its columns, its bar and its few commands of its own.
  enum class Pencere { Siparis, Proforma };
  Siparis_Penceresi(Pencere pencere, QWidget* parent);
  ~Siparis_Penceresi() override;

  const Pencere pencere;
  bool proforma() const { return pencere == Pencere::Proforma; }

  // The open document and its order part.
  std::unique_ptr<Ticari_Belge> belge;
  std::unique_ptr<Siparis_Belgesi> siparis;
  // Table Islem_Turu; its current row is the window's kind.
  Dataset TableIslem_Turu;
  // The proforma's text blocks "Select * From Evrak_Aciklamalari Where
  // Islem_no=:Kayit_no", a detail of the header.
  Dataset ADOQueryEk_Ack;

  // Header (Satis_Islem).
  DBEdit* Musteri_No;   // read-only: the customer choice fills it
  DBEdit* Ad;           // read-only on an order
  DBEdit* Soyad;        // read-only on an order
  DBEdit* Personel_No;  // read-only: the personnel choice fills it
  DBEdit* Tarih;
  DBEdit* Belge_No;
  DBEdit* Ozel_Kod;
  DBLookupCombo* Depo = nullptr;  // the order's warehouse
  DBEdit* Belge_Numarasi;         // Sip_No, or the proforma's Prof_No
  DBEdit* Belge_Tarihi;           // Sip_Tar, or the proforma's Prof_Tar
  DBEdit* Vade_Opsiyonu = nullptr;  // the proforma's option date
  DBEdit* Kalan_Kart_No;          // "Evrak Modülü"
  QToolButton* BitBtn5;           // its choice
  QToolButton* SpeedButton1;      // the customer choice
  QToolButton* SpeedButton3;      // the personnel choice
  QToolButton* SpeedButton4;      // shows or hides the address panel
  QLineEdit* Edit1;               // "Adres Bilgi İçin F5", read-only
  QWidget* Panel4 = nullptr;      // the address panel
  DBEdit *Telefon = nullptr, *Adres1 = nullptr, *Adres2 = nullptr, *Semt = nullptr, *Ilce = nullptr, *Il = nullptr,
         *Vergi_Dairesi = nullptr, *Vergi_Numarasi = nullptr, *Fax = nullptr;
  QToolButton* SpeedButton9;  // the delivery address from the customer's addresses
  // Totals and the general discount and expense.
  DBEdit *Toplam_Fiyat, *Toplam_Indirim, *Toplam_Masraf, *Kdv_Matrah, *Kdv, *Genel_Toplam, *Toplam_Ind, *Toplam_Mas,
      *Kalan_Miktar, *Yuzde_Ind, *Yuzde_Mas;
  DBEdit *Gen_Ind_Mik, *Gen_Mas_Mik, *Yuvarlama;
  DBComboBox *Gen_Ind_Kur, *Gen_Mas_Kur, *Kalan_Kur;
  DBCheckBox* Gen_Ind_Tur;  // "Yuvarla"
  DBMemo* Aciklama;
  DBEdit* Alt_Tarih;  // the order's Sevk_Tarihi, the proforma's Kalan_Vade_Tar
  // Moving from document to document: first, prior, next, last; checked,
  // among the documents of the header's account only.
  QToolButton *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8;
  QCheckBox* CheckBox1;
  // The quick barcode box, shown where the kind works in barcode mode.
  QWidget* Panel3;
  QLineEdit* Edit2;
  DataGrid* DBGrid1;
  QLabel* Panel6;  // "  Satır Sayısı"
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtn1;

  // The commands (the bar's menus "&Kayıt" and "&Satır", and the bar).
  QAction *ptal1, *Sil1, *ptallemi1, *Ekle1, *Sil2, *ArayaSatrEkle1, *DvizliFiyat1, *StokKartnGster1, *KurSistemi1,
      *KalanBor1, *Ara1, *TabloDzenle1, *IlemMenusu1, *HesapMakinas1, *dxBarButton3, *dxBarButton5, *dxBarButton8,
      *dxBarButtonIyiAlis, *dxBarButton1, *ndirimKontrol1, *dxBarButton10, *GAra1, *Faturakart1,
      *dxBarButton2, *DokumanDzenle1;
  // The order's own: "Özel İşlemler", "Fiyat ve Kar Değişikliği",
  // "&Faturalandır", "İrsaliyelendir"; the proforma's: "Ek Açıklamalar",
  // "Siparişlendir".
  QAction *dxBarButton16 = nullptr, *dxBarButton17 = nullptr, *dxBarButton13 = nullptr, *dxBarButton6 = nullptr,
          *StokKotaTablosu1 = nullptr, *dxBarButton14 = nullptr, *dxBarButton15 = nullptr, *dxBarButton18 = nullptr,
          *dxBarButton19 = nullptr, *Faturalandr1 = nullptr, *dxBarButton4 = nullptr, *EkAciklamalar1 = nullptr,
          *dxBarButton7 = nullptr;

  // The window's kind (the current row of TableIslem_Turu).
  QString kind() const;
  // Lays the line grid out for the current kind.
  Q_INVOKABLE void Grid_Duzenle();
  // Shows the first document of the kind (with Sistem.Bugun today's first;
  // a user who may not see every record his own).
  void Tur_Kayitlarini_Ac();
  // The one document kayitNo; the kind table follows its kind.
  void Kayit_Goster(qint64 kayitNo, qint64 satirNo = 0);
  // The order of the navigation and the search: the date and number.
  Gezinti_Sirasi sira() const;

  // Commands.
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void ptal1Click();
  void Sil1Click();
  void ptallemi1Click();
  void Ekle1Click();
  void Sil2Click();
  void ArayaSatrEkle1Click();
  void Ara1Click();
  void TabloDzenle1Click();
  void ndirimKontrol1Click();
  void EkAciklamalar1Click();
  // The customer choice (the button, F5 on the customer fields, the end of
  // "Yeni").
  void SpeedButton1Click();
  // The personnel choice.
  void SpeedButton3Click();
  // Shows or hides the address panel.
  void SpeedButton4Click();
  // Moving from document to document; past either end the document stays.
  void Gezin(Gezinti yon);
  // The stock search for the current line.
  Q_INVOKABLE void Mal_Ara();
  // The picker of the line grid's current column (F5, a double click).
  void Sutun_Sec();
  // The quick barcode box's text on Enter, Tab or leaving it.
  void Barkod_Kutusu(bool leaving = false);
  void Barkod_Paneli();
  // The caption: the kind, " {İptal}" for a cancelled document.
  void Baslik_Guncelle();
  // The command states by the header's and the lines' state.
  void Butonlari_Ayarla();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildHeader(QWidget* box);
  void buildTotals(QWidget* box);
  void buildCommands();
  void buildAddressPanel();
  bool key(QObject* watched, QWidget* focus, QKeyEvent* key);
  Musteri_Secenekleri musteriSecenekleri();
  // Whether a cancelled document refuses the change (the notice shown).
  bool iptalReddi();
  bool lineWritable();
  void satirKomutu(const std::function<void()>& komut);

  CommandKeys* keys_;
  EntryActions* actions_ = nullptr;
  int kindListener_ = 0, headerListener_ = 0, lineListener_ = 0;
  QString openedKind_;
  bool switching_ = false;
  bool barkodIsleniyor_ = false;
  bool komutOdagi_ = false;
  // A customer typed into the header waits for the header's save.
  bool yeniMusteri_ = false;
};

class TFormSiparis : public Siparis_Penceresi {
  Q_OBJECT

 public:
  explicit TFormSiparis(QWidget* parent = nullptr);
};

class TFormProforma : public Siparis_Penceresi {
  Q_OBJECT

 public:
  explicit TFormProforma(QWidget* parent = nullptr);
};
