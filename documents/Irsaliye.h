// The delivery note: one note of one of the twelve delivery-note kinds at a
// time, its header fields above, the line grid in the middle, the totals
// below, the serial panel beside the grid. The window hosts one open
// document (data/Ticari_Belge.h), whose datasets its controls bind to and
// whose rules post the header and the lines; the window adds the kind
// switch, the caption, the command states and the closing question.
#pragma once
#include <QKeySequence>
#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

#include "platform/Dataset.h"

class DataGrid;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBMemo;
class EntryActions;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class SeriNoPanel;
class Ticari_Belge;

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
  DBEdit* Depo;            // Depo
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
  // "EVET" while a customer typed into the header waits to be written to
  // Musteri with the header's save; "HAYIR" otherwise.
  QString Yeni_Musteri_Var = QStringLiteral("HAYIR");

  // The barcode box, shown where the kind works in barcode mode.
  QWidget* Panel5;
  QLineEdit* Edit2;

  DataGrid* DBGrid1;  // the lines, laid out per kind (Grid_Duzenle)
  SeriNoPanel* Panel3;
  QLabel* Panel6;  // "  Satır Sayısı"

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
  QMenu* PopupMenu1;      // "STOK": one item per kind, then "ÇIKIŞ"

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

  // The customer choice (the button, F5 on the customer fields, the end of
  // "Yeni"): the customer search, a blocked customer refused, the chosen
  // card copied into the header, or a number the search did not find made a
  // pending new customer through the quick customer dialog.
  void SpeedButton1Click();
  // The personnel choice: Personel_No from the staff picker.
  void SpeedButton3Click();
  // Copies a customer card (the customer search's row) into the header.
  void Musteri_Bilgisi_Al(const QVariantMap& musteri);
  // The account code a new customer typed as `typed` takes: the number
  // itself, else with 1, 2, ... appended until no Cari_Kod row holds it.
  static QString Bos_Cari_Kod(const QString& typed);
  // Writes the header's pending customer to Musteri (its register row with
  // it); run inside the header's save. Throws when the card is refused.
  void Yeni_Musteri_Kaydet();

  // The barcode box's text on Enter or Tab (leaving: the box is being left).
  void Barkod_Kutusu(bool leaving = false);
  // Shows the barcode box where the kind works in barcode mode.
  void Barkod_Paneli();

  // The stock search for the current line; several marked cards give one
  // saved line each (documents/Irsaliye_Giris.cpp).
  Q_INVOKABLE void Mal_Ara();
  // The remaining-stock panel of the current line.
  void Kalan_Stok_Goster();
  // The pick command of the line grid (F5 in the grid, a double click): the
  // picker of the selected column (documents/Irsaliye_Secim.cpp).
  void Sutun_Sec();
  // F5 in the barcode box: the stock search; in barcode mode a line that
  // then has an item is saved.
  void Mal_Ara_Barkod();
  // Shows or hides the address panel.
  void SpeedButton4Click();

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

 private:
  void buildHeader(QWidget* box);
  void buildCommands();
  void buildPrintCommands(QToolBar* bar);
  void Kdv_Secenekleri();
  void dugmeDurumu(bool browsing);
  bool satirKaydetKontrol();
  void iptalEt();
  void later(const QString& command);
  bool satirYaz(const QString& field, const QVariant& value);
  void musteriHatasi();

  EntryActions* actions_ = nullptr;
  // The keys of the window's commands.
  QVector<QPair<QKeySequence, QAction*>> keys_;
  int kindListener_ = 0, headerListener_ = 0, lineListener_ = 0;
  QString openedKind_;
  bool switching_ = false;
  // The pending customer's card was refused by the header's save.
  bool musteriReddedildi_ = false;
  bool barkodIsleniyor_ = false;
};

// The open delivery note the kind commands act on; nullptr when none.
extern TFormIrsaliye* FormIrsaliye;
