// The delivery note: one note of one of the twelve delivery-note kinds at a
// time, its header fields above, the line grid in the middle, the totals
// below, the serial panel beside the grid. The window hosts one open
// document (data/Ticari_Belge.h), whose datasets its controls bind to and
// whose rules post the header and the lines; the window adds the kind
// switch, the caption, the command states and the closing question.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/Dataset.h"

class CommandKeys;
class DataGrid;
class QBoxLayout;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class EntryActions;
class LotRows;
struct Musteri_Secenekleri;
class QAction;
class QKeyEvent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SeriNoPanel;
class Ticari_Belge;
struct WindowRequest;

enum class Gezinti;  // data/Belge_Penceresi.h

class TFormIrsaliye : public QWidget {
  Q_OBJECT

 public:
  explicit TFormIrsaliye(QWidget* parent = nullptr);
  ~TFormIrsaliye() override;

  // The open document: header TableSatis_Isl_Irs (Satis_Islem), lines
  // TableSatis_Alt_Irs (Satis_Alt), rate rows TableIslemKur.
  std::unique_ptr<Ticari_Belge> belge;
  // Table Islem_Turu; its current row is the window's kind.
  Dataset TableIslem_Turu;
  // The lot rows of the current line (made after the lines, freed before).
  std::unique_ptr<LotRows> lots;

  // Header (Satis_Islem).
  DBEdit* Musteri_No;      // Musteri_No
  DBEdit* Ad;              // Ad (filled by the customer choice)
  DBEdit* Soyad;           // Soyad (filled by the customer choice)
  DBEdit* Personel_No;     // Personel_No (filled by the personnel choice)
  DBEdit* Tarih;           // Tarih
  DBEdit* Belge_No;        // Belge_No
  DBEdit* Ozel_Kod;        // Ozel_Kod
  DBComboBox* Sevk;        // Sevk: "Sevk Edildi", "Sevk Edilmedi"
  DBEdit* Sevk_Tarihi;     // Sevk_Tarihi
  DBEdit* Sevk_Saati;      // Sevk_Saati
  DBEdit* Irsaliye_No;     // Irsaliye_No
  DBEdit* Irsaliye_Tarih;  // Irsaliye_Tarih
  DBEdit* Fatura_No;       // Fatura_No
  DBLookupCombo* Depo;     // Depo: the warehouses
  DBComboBox* Kalan_Kur;   // Kalan_Kur
  DBEdit* Kalan_Kart_No;   // Kalan_Kart_No: the document model ("Evrak Modülü")
  QToolButton* BitBtn5 = nullptr;  // the document model choice beside it
  DBMemo* Aciklama;        // Aciklama
  DBComboBox* Kdv_Ayri;    // Kdv_Ayri: the kind's VAT modes
  // Totals, read-only.
  DBEdit *Toplam_Fiyat, *Toplam_Indirim, *Toplam_Masraf, *Kdv_Matrah, *Kdv, *Toplam_Ind, *Toplam_Mas;
  DBEdit* Genel_Toplam;  // white bold
  DBEdit* Kalan_Miktar;  // white bold
  // General discount and expense.
  DBEdit *Gen_Ind_Mik, *Gen_Mas_Mik;
  DBComboBox *Gen_Ind_Kur, *Gen_Mas_Kur;  // "%" and every currency of Para
  DBEdit *Yuzde_Ind, *Yuzde_Mas;
  DBEdit* Yuvarlama;
  DBCheckBox* Gen_Ind_Tur;    // "Yuvarla": "True"/"False"
  QToolButton* SpeedButton1;  // the customer choice
  QToolButton* SpeedButton3;  // the personnel choice
  QToolButton* SpeedButton4 = nullptr;  // shows or hides the address panel
  QWidget* Panel4 = nullptr;            // the address panel, hidden at first
  QLineEdit* Edit1 = nullptr;           // "Adres Bilgi İçin F5", read-only
  // The address panel's edits over the header.
  DBEdit *Telefon = nullptr, *Adres1 = nullptr, *Adres2 = nullptr, *Semt = nullptr, *Ilce = nullptr, *Il = nullptr,
         *Vergi_Dairesi = nullptr, *Vergi_Numarasi = nullptr, *Fax = nullptr;
  QToolButton* SpeedButton9;            // the delivery address from the customer's addresses
  // Moving from note to note: first, prior, next, last.
  QToolButton *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8;
  // Checked: the buttons move only among the notes of the header's Cari_Kod.
  QCheckBox* CheckBox1;
  // "EVET" while a customer typed into the header waits to be written to
  // Musteri with the header's save; "HAYIR" otherwise.
  QString Yeni_Musteri_Var = QStringLiteral("HAYIR");

  // The barcode box, shown where the kind works in barcode mode.
  QWidget* Panel5;
  QLineEdit* Edit2;

  DataGrid* DBGrid1;  // the lines, laid out per kind (Grid_Duzenle)
  SeriNoPanel* Panel3;
  QLabel* Panel6;  // "  Satır Sayısı"
  // "Siparişi Var" (bold maroon) once the open orders of the line's item
  // were found; a click on it shows them again.
  QLabel* Panel7;

  // The buttons at the bottom.
  QPushButton* BitBtnYeni;    // "Yeni (F8)"
  QPushButton* BitBtnKaydet;  // "Kaydet (F2)"
  QPushButton* BitBtn1;       // "&Kapat (Ctrl+F4)"

  // The commands of the window's bar.
  QAction* ptal1;         // "İptal (Esc)"
  QAction* Sil1;          // "Kayıt Sil (Ctrl+F10)"
  QAction* ptallemi1;     // "İptal Et", checkable
  QAction* Ekle1;         // "Satır Ekle (Ins)"
  QAction* Sil2;          // "Satır Sil (F10)"
  QAction* DvizliFiyat1;  // "Dövizli Fiyat" (Shift+F2)
  QAction* KurSistemi1;   // "K&ur Bilgisi" (Ctrl+A)
  QAction* KalanBor1;     // "Kalan Borç" (F12)
  QAction* Ara1;          // "Ara (F11)"
  QAction* TabloDzenle1;  // "Ta&blo Düzenle"
  QAction* Faturalandr1;  // "&Faturalandır"
  QAction* Faturakart1;   // "Yazdır" (F4)
  // The menu "Döküman": Yazdır, and the three below.
  QMenu* Dokuman1 = nullptr;
  QAction* dxBarButton2 = nullptr;    // "Diğer Evraklar Döküm" (Ctrl+F3)
  QAction* rsaliyeFzenle1 = nullptr;  // "Döküman Düzenle" (Ctrl+Alt+M)
  QAction* dxBarButton10 = nullptr;   // "Evrak Denetimi"
  QAction* IlemMenusu1;   // "İşlem Menüsü" (Ctrl+Z)
  QAction* ArayaSatrEkle1;  // "Araya Satır Ekle" (Ctrl+Ins)
  QAction* dxBarButton9;    // "Lot/Miad Bilgisi"
  QAction* StokKartnGster1;  // "Stok Kartı Göster" (Shift+F7)
  QMenu* PopupMenu1;      // "STOK": one item per kind, then "ÇIKIŞ"
  // The look-up commands of the bar menus "&Satır", "&Kayıt" and "Sipariş".
  QAction* EnIyiAlislar1;      // "En İyi Alışlar" (F6)
  QAction* OncekiFaturalar1;   // "Ürüne Ait Önceki Faturalar"
  QAction* DepoDurumlari1;     // "Depo Durumları"
  QAction* SatirdaUrunAra1;    // "Satırda Ürün Ara"
  QAction* dxBarButton3;       // "Diğer İrsaliye Bilgileri" (Ctrl+R)
  QAction* dxBarButton11;      // "Dövizli Fiyatlar" (Ctrl+Shift+F2)
  QAction* StokKotaTablosu1;   // "Stok Kota Tablosu"
  QAction* SiparisDurumunda1;  // "Sipariş Durumunda Olanlar"
  QAction* dxBarButton7;       // "İrsaliyede Bulunan Siparişler"
  QAction* dxBarButton6;       // "Toplu Siparişi İrsaliyelendirme"

  // The window's current kind (the current row of TableIslem_Turu).
  QString kind() const;

  // Lays the line grid out for the current kind.
  Q_INVOKABLE void Grid_Duzenle();
  // Opens the documents of the current kind; the first one is shown.
  void Tur_Kayitlarini_Ac();
  // Moves the kind table to the kind of the shown header when they differ.
  void Tur_Esle();
  // The one document kayitNo (a record's document), its line satirNo when
  // above 0.
  void Kayit_Goster(qint64 kayitNo, qint64 satirNo = 0);
  // Switches the window to a kind, after the pending header and line were
  // saved or given up (false: the user kept them, nothing changed).
  bool Tur_Sec(const QString& kind);

  // The kind commands of the window's menu.
  Q_INVOKABLE void TOPTANSATIRSALYES1Click();
  Q_INVOKABLE void TOPTANADESATIRSALYES1Click();
  Q_INVOKABLE void PERAKENDESATIRSALYES1Click();
  Q_INVOKABLE void PERAKENDEADESATIRSALYES1Click();
  Q_INVOKABLE void ALIRSALYES1Click();
  Q_INVOKABLE void ALIADERSALYES1Click();
  Q_INVOKABLE void KONSNYEGRRSALYES1Click();
  Q_INVOKABLE void KONSNYEIKIRSALYES1Click();
  Q_INVOKABLE void KONSNYEGRADERSALYES1Click();
  Q_INVOKABLE void KONSNYEIKIADERSALYES1Click();
  Q_INVOKABLE void ALINANHEDYE1Click();
  Q_INVOKABLE void VERLENHEDYE1Click();

  // Commands.
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void ptal1Click();
  void Sil1Click();
  void ptallemi1Click();
  void Ekle1Click();
  void Sil2Click();
  void DvizliFiyat1Click();
  void KurSistemi1Click();
  void Ara1Click();
  void TabloDzenle1Click();
  void ArayaSatrEkle1Click();
  // "&Faturalandır": the note becomes its invoice, which then opens; a
  // refusal moves the focus to the field it asks for
  // (documents/Irsaliye_Fatura.cpp).
  void Faturalandr1Click();
  // Opens the note's invoice (Irs_Kayit_No) in the invoice window.
  void Fatura_Ac();
  // An order or proforma siparisKayitNo handed to the note window: a new note
  // of the window's kind made from it (data/Siparis_Donusumu.h: the order's
  // open lines, each pointing back at its order line, the order's rates,
  // Siparis_K "S"), then shown. One transaction.
  Q_INVOKABLE void Siparis_Al(qint64 siparisKayitNo);
  // "Toplu Siparişi İrsaliyelendirme": the open orders of the header's
  // account chosen in the list of open orders become lines of the shown
  // note (documents/Irsaliye_Siparis.cpp). Each order line still to deliver
  // (Hesapla not "-") passes the stock check, is saved through the note's
  // line rules and marked delivered in one transaction; a refused line
  // stays open. Then the general discount and expense are rebuilt from the
  // lines' shares and the header marked Siparis_K "S".
  void dxBarButton6Click();

  // The customer choice (the button, F5 on the customer fields, the end of
  // "Yeni"): the customer search, a blocked customer refused, the chosen
  // card copied into the header, or a number the search did not find made a
  // pending new customer through the quick customer dialog.
  void SpeedButton1Click();
  // The personnel choice: Personel_No from the staff picker.
  void SpeedButton3Click();

  // The barcode box's text on Enter or Tab (leaving: the box is being left):
  // the box is emptied, its text goes through the documents' barcode rule
  // (Barkod_Kutusu_Isle, data/Belge_Penceresi.h) and, unless it is being
  // left, the box keeps the focus.
  void Barkod_Kutusu(bool leaving = false);
  // Shows the barcode box where the kind works in barcode mode.
  void Barkod_Paneli();

  // The stock search for the current line; several marked cards give one
  // saved line each (documents/Irsaliye_Giris.cpp).
  Q_INVOKABLE void Mal_Ara();
  // The remaining-stock panel of the current line.
  void Kalan_Stok_Goster();
  // Under the grid: Panel1 the current line's item and its remaining stock
  // (ADOQueryKalanStok; hidden without Sistem.Kalan_Goster), Panel2 while a
  // line is typed the item's stock, the line's quantity and what is left.
  QWidget* Panel1 = nullptr;
  QLabel *Panel1Ad = nullptr, *Panel1Kalan = nullptr;
  Dataset ADOQueryKalanStok;
  QWidget* Panel2 = nullptr;
  QLineEdit* dxCurrencyEdit1 = nullptr;           // "Şu Anki Stok"
  QLineEdit* dxCurrencyEdit2 = nullptr;           // "İşlem Gören"
  QLineEdit* dxCurrencyEdit3 = nullptr;           // "Kalan Stok"
  QLabel *Label10 = nullptr, *Label27 = nullptr;  // the item's base unit
  // The pick command of the line grid (F5 in the grid, a double click): the
  // picker of the selected column (documents/Irsaliye_Secim.cpp).
  void Sutun_Sec();
  // F5 in the barcode box: the stock search; in barcode mode a line that
  // then has an item is saved.
  void Mal_Ara_Barkod();
  // Shows or hides the address panel.
  void SpeedButton4Click();
  // "Lot/Miad Bilgisi": the lots of the current line.
  void dxBarButton9Click();
  // "Stok Kartı Göster": the current line's stock card, modal.
  void StokKartnGster1Click();

  // Moving from note to note (documents/Irsaliye_Gezinti.cpp) in the order
  // Irsaliye_Tarih (empty: today), Irsaliye_No (as text), Kayit_No, among
  // the notes of the kind (the user's own when he may not see every
  // record; with CheckBox1 those of the header's Cari_Kod), through the
  // documents' shared step (Gezinti_Hedefi, data/Belge_Penceresi.h). Past
  // either end the note stays. The pending header and line are saved
  // first; what stays pending refuses the step.
  void Gezin(Gezinti yon);
  void SpeedButton5Click();  // first
  void SpeedButton6Click();  // prior
  void SpeedButton7Click();  // next
  void SpeedButton8Click();  // last

  // The look-up commands around the current note and line.
  void EnIyiAlislar1Click();
  void OncekiFaturalar1Click();
  void dxBarButton3Click();
  void DepoDurumlari1Click();
  void SatirdaUrunAra1Click();
  void dxBarButton11Click();
  void StokKotaTablosu1Click();
  void SiparisDurumunda1Click();
  void Panel7Click();
  void dxBarButton7Click();
  // The delivery address: the chosen address of the customer, or the
  // card's own, copied into the header.
  void SpeedButton9Click();

  // Printing and the document model (documents/Irsaliye_Yazdir.cpp).
  // Prints the shown note with the template sablon of the report folder
  // (the built-in delivery note when it is missing): the document model
  // check, the print-extras row (Fatura_Isl) written, then the preview, or
  // the default printer at once when Sistem.Fatura_Text is "False".
  void Irsaliye_Yazdir(const QString& sablon);
  // "Yazdır": the template "Irsaliye".
  void Faturakart1Click();
  // "Diğer Evraklar Döküm": a template of the kind's Evrak_Dokum rows.
  void dxBarButton2Click();
  // "Döküman Düzenle": the designer on the template "Irsaliye".
  void rsaliyeFzenle1Click();
  // "Evrak Denetimi": the note checked against its document model.
  void dxBarButton10Click();
  // The document model of the note from the models' list.
  void BitBtn5Click();

  // Command states by the state of the header and of the lines.
  void Baslik_Dugme_Durumu();
  void Satir_Dugme_Durumu();
  void Cari_Dugme_Durumu();
  // The caption: the kind, and " {İptal}" for a cancelled note.
  void Baslik_Guncelle();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildHeader(QWidget* box);
  void buildCommands();
  void buildNavigation(QWidget* box);
  void buildLookups();
  void siparisListesi();
  void buildPrintCommands();
  void Kdv_Secenekleri();
  void dugmeDurumu(bool browsing);
  void iptalEt();
  // How the note takes its customer (data/Belge_Musteri.h).
  Musteri_Secenekleri musteriSecenekleri();
  // documents/Irsaliye_Secim.cpp
  void buildAddressPanel();
  void placeAddressPanel();
  bool helperKey(QObject* watched, QWidget* focus, QKeyEvent* key);
  bool lineWritable();
  // The stock panels (documents/Irsaliye_Giris.cpp).
  void buildStockPanels(QBoxLayout* layout);
  void Kalan_Stok_Ac();
  void Kalan_Paneli();
  void Satir_Stok_Takibi(DataEvent e, Field* f);

  EntryActions* actions_ = nullptr;
  // The window's commands and their keys.
  CommandKeys* keys_;
  int kindListener_ = 0, headerListener_ = 0, lineListener_ = 0;
  QString openedKind_;
  bool switching_ = false;
  bool barkodIsleniyor_ = false;
  // A command of the window is moving the focus: leaving the barcode box
  // then is the command's doing, not the user's, and gives nothing up.
  bool komutOdagi_ = false;
  // Runs a line command with its own focus moves kept from the barcode
  // box's leave rule; a barcode typed there and not yet entered is taken
  // first, as leaving the box takes it.
  void satirKomutu(const std::function<void()>& komut);
  // The item whose open orders Panel7 tells of.
  QString siparisMalKodu_;
  bool kalanStokAcik_ = false;
};

// The open delivery note the kind commands act on; nullptr when none.
extern TFormIrsaliye* FormIrsaliye;
