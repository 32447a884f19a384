// The invoice window: one invoice of one of the ten invoice kinds at a time,
// its header above, the line grid in the middle, the totals and the rest
// still to pay below. The window hosts one open document (data/Ticari_Belge.h)
// with its invoice part (invoices/Fatura_Belgesi.h), whose datasets its
// controls bind to and whose rules post the header, the lines and the
// payment rows; the window adds the kind switch, the caption, the command
// states, the keys and the closing question.
#pragma once
#include <QSet>
#include <QString>
#include <QVariantHash>
#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "platform/Dataset.h"

class CommandKeys;
class LotRows;
class QBoxLayout;
class DataGrid;
class DBComboBox;
class DBEdit;
class DBMemo;
class EntryActions;
class Fatura_Belgesi;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;
class Ticari_Belge;

class TFormSatis_Islem : public QWidget {
  Q_OBJECT

 public:
  explicit TFormSatis_Islem(QWidget* parent = nullptr);
  ~TFormSatis_Islem() override;

  // The open document and its invoice part. The header, lines and rates are
  // published as TableSatis_Isl, TableSatis_Alt and TableIslemKur.
  std::unique_ptr<Ticari_Belge> belge;
  std::unique_ptr<Fatura_Belgesi> fatura;
  // Table Islem_Turu; its current row is the window's kind.
  Dataset TableIslem_Turu;

  // Header (Satis_Islem).
  DBEdit *Musteri_No, *Ad, *Soyad, *Tarih, *Fatura_No, *Fatura_Tarih, *Belge_No;
  DBEdit* Faturalandi;        // the posting profile
  QToolButton* SpeedButton1;  // the customer choice
  QToolButton* SpeedButton2;  // the posting-profile choice
  DBEdit *Sevk_Tarihi, *Sevk_Saati;
  DBEdit *Gen_Ind_Mik, *Gen_Mas_Mik;
  DBComboBox *Gen_Ind_Kur, *Gen_Mas_Kur;  // "%" and every currency of Para
  DBEdit *Yuzde_Ind, *Yuzde_Mas, *Islem_Toplam, *Pesinat, *Kalan_Vade_Tar;
  DBComboBox* Kalan_Kur;
  DBEdit* Kdv_Indirimi;
  DBComboBox* Gonderim_Sekli;  // "Mail", "Posta", "Kargo"
  // The sender's number of a sent e-invoice (invoices/E_Fatura.h).
  QLineEdit* Edit3;
  QSpinBox* SpinEdit1;  // "Vade &Zamanı": the term in days
  DBMemo* Aciklama;
  // Totals, read-only.
  DBEdit *Toplam_Fiyat, *G_Ind_O, *G_Mas_O, *Toplam_Ind, *Toplam_Mas, *Kdv_Matrah, *Kdv, *Genel_Toplam;
  // "Kalan &Bedel": what the payment rows leave open, red with white bold
  // figures (Fatura_Belgesi::Kalan_Tutar).
  QLineEdit* Kalan_Bedel;
  // The address line "Adres Bilgi İçin F5" and the address panel it opens.
  QLineEdit* Edit1;
  QToolButton* SpeedButton4;
  QWidget* Panel4;
  QToolButton* SpeedButton9;  // the address from the customer's addresses
  DBEdit *Telefon, *Adres1, *Adres2, *Semt, *Ilce, *Il, *Vergi_Dairesi, *Vergi_Numarasi, *Fax;

  DataGrid* DBGrid1;  // the lines, laid out per kind (Grid_Duzenle)
  // Under the lines while a stock line is typed (Sistem.Kalan_Goster): the
  // item's stock now, the line's quantity and what is left after it, in
  // the card's unit (Label33, Label39).
  QWidget* Panel2;
  QLabel *Label33, *Label39;
  QLineEdit *dxCurrencyEdit1, *dxCurrencyEdit2, *dxCurrencyEdit3;
  // The payment rows, shown by "Ödeme Tablo (F3)".
  DataGrid* OdemeTablosu;

  QPushButton* BitBtnYeni;     // "Yeni (F8)"
  QPushButton* BitBtnKaydet;   // "Kaydet (F2)"
  QPushButton* BitBtn6;        // "&Kapat (Ctrl+F4)"
  QPushButton* SpeedButton10;  // "FTR KNT", hidden until Ctrl+F12

  // The commands.
  QAction *Sil1, *ptal1, *ptallemi1, *Ekle1, *Sil2, *ArayaSatrEkle1, *HepsiPein1, *KapalFatura1, *KapalFaturakart1,
      *Taksitlendir1, *KurSistemi1, *KurBilgisi2, *Ara1, *TabloDzenle1, *KalanBor1, *OnaylanmayanIslemler1, *Onayla1,
      *IslemMenusu1, *DvizliFiyat1, *SatirdaUrunAra1, *DepoDurumlari1, *SiparisDurumundakiler1, *DigerFaturaBilgileri1,
      *DisardanBilgiAl1, *YazarKasa1, *Yazdir1, *StokKarti1, *AciklamaEkle1, *TopluDvizDeiiklii1, *dxBarButtonDFa,
      *TutarHesapla1, *TaksitKartiCikart1, *HesapMakinasi1, *SeriNumarasiniGoster1;
  // The electronic invoice, the line's movements and views, the notes and
  // orders of the invoice, produced products, serials, lots and colour/size.
  QAction *EFaturaKes1, *EArsivIptal1, *StokHareketi1, *HareketiniGoster1, *GrupHareketineGit1, *DepoHareketineGit1,
      *EnIyiAlis1, *rsaliyekart2, *FaturadakiIrsaliyeler1, *FaturalanmamisIrsaliyeler1, *FaturadaBulunanSiparisler1,
      *FaturalanmamisSiparisler1, *SiparisToplamlari1, *OtomatikSiparis1, *TopluFaturalandirma1, *GazIrsaliyeleri1,
      *UrunToplamlari1, *UretilenUrunler1, *StokKota1, *SeriNoYeni1, *SeriNoEkle1, *SeriNoDuzenle1, *LotMiad1,
      *RenkBeden1;
  QMenu* Kayit1;  // "&Kayıt"
  QMenu *IrsaliyeSiparis1, *GenelIslemler1, *DigerIslemler1;

  // The line's serial panel ("SeriNoPanel", right of the lines), lot rows
  // and colour/size rows (Renk_Beden of the current line).
  QWidget* Panel3 = nullptr;
  std::shared_ptr<LotRows> lots;
  Dataset ADOQueryRenk_Beden;
  // The invoice's gas delivery-note list (invoices/Fat_Irsaliye_List.h).
  Dataset ADOQueryFat_Irsaliye_List;
  // Whether the invoice's serial rows may change now; otherwise the reason
  // is shown (a cancelled invoice, payment rows; silent while it waits for
  // approval). The serial panel asks it for every new, edited and deleted row.
  Q_INVOKABLE bool Seri_Degisebilir();
  // "Lot/Miad Bilgisi" and "Renk Beden" on the current line.
  void Lot_Miad_Bilgisi();
  void Renk_Beden();

  // The window's current kind (the current row of TableIslem_Turu).
  QString kind() const;

  // Lays the line grid out for the current kind.
  Q_INVOKABLE void Grid_Duzenle();
  // The current header filled from a customer card (a row of Musteri by
  // column name) as the customer choice fills it: the card's columns, the
  // account and the term. Callers that write invoices through the window
  // call it by name.
  Q_INVOKABLE void fillCustomer(const QVariantMap& card);
  // Lines written as one batch by a caller that writes invoices through the
  // window (Fatura_Istegi::toplu): from the start each line's save posts
  // its own rows and the header waits, the lines' controls wait too; the
  // end writes the header once with the totals of them all (yaz false: a
  // run being taken back writes nothing) and the controls show the lines
  // as they stand.
  Q_INVOKABLE void Toplu_Satirlar_Baslat();
  Q_INVOKABLE void Toplu_Satirlar_Bitir(bool yaz);
  // With Sistem.Uretim_Mod "True" the quantity and unit columns are
  // read-only on a component line of a produced product (Per_Ozel_Kod).
  void Uretim_Satiri();
  // The per-record control state: the cash commands of the kind and record.
  Q_INVOKABLE void Pesin_Enabled();
  // The header of the current kind (first by Fatura_Tarih, Fatura_No,
  // Kayit_No; of today with Sistem.Bugun, the user's own when he may not see
  // every record), with its lines, rates, instalments and payment rows.
  void Kayitlari_Ac();
  // The one invoice kayitNo, its line satirNo when above 0; the kind table
  // follows the invoice's kind.
  void Kayit_Goster(qint64 kayitNo, qint64 satirNo = 0);
  // The kind table on the shown header's kind, when they differ.
  void Islem_Turu_Eslestir();
  // Switches the window to a kind, after the pending edits were saved or
  // given up. False: the user kept them, or the kind is not in Islem_Turu
  // (refused with a message naming it); nothing changed.
  bool Tur_Sec(const QString& kind);
  // A new walk-in cash invoice (Sistem.Express_Cari_Kod), saved.
  void Express_Fatura_Ac();

  // The kind commands, run by the main window while this window is open.
  Q_INVOKABLE void TOPTANSATIFATURASI1Click();
  Q_INVOKABLE void TOPTANADESATIFATURASI1Click();
  Q_INVOKABLE void PERAKENDESATIFATURASI1Click();
  Q_INVOKABLE void PERAKENDEADESATIFATURASI1Click();
  Q_INVOKABLE void ALIFATURASI1Click();
  Q_INVOKABLE void ALIADEFATURASI1Click();
  Q_INVOKABLE void ALINANHZMETFATURASI1Click();
  Q_INVOKABLE void VERLENHZMETFATURASI1Click();
  Q_INVOKABLE void EXPRESSKASA1Click();
  Q_INVOKABLE void EXPRESSADE1Click();

  // Commands.
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void Sil1Click();
  void ptal1Click();
  void ptallemi1Click();
  void Ekle1Click();
  void ArayaSatrEkle1Click();
  void Sil2Click();
  void Ara1Click();
  void Urun_Ara();
  void Kolon_Sec();
  void SpeedButton1Click();
  void SpeedButton4Click();
  void SpinEdit1Exit();
  void SpeedButton10Click();
  void OdemeTablosunuGoster();
  // F5 on a card ("Visa") payment row: the channel chooser's pick copied
  // into the row (bank, branch, account, commissions, instalments), which
  // stays in edit for the user to save.
  void Kart_Kanali_Sec();
  // The payment grid's account-code columns show while the posting profile
  // keeps the invoice's voucher.
  void Odeme_Kolonlarini_Ayarla();
  // The payment grid's keys: Ins adds a row (after the header is saved),
  // F10 deletes the current one after the question, Enter goes to the next
  // cell the user types into and saves the row past the last; F5 opens the
  // column's picker (the kinds, the currencies), a card row's channel
  // chooser or a cheque or note row's card picker.
  void Odeme_Satiri_Ekle();
  void Odeme_Satiri_Sil();
  void Odeme_Sonraki_Hucre();
  void Odeme_Kolon_Sec();
  // Saves the payment row being typed, with what its open cell holds,
  // through the row's checks ("Kaydet (F2)", "Yeni (F8)", "Ara (F11)",
  // the kind switch and closing run it); a new row nothing was typed into
  // is given up. A refusal is thrown on, with the typing position on the
  // cell it names.
  void Odeme_Satirini_Kaydet();
  // Amounts of the header, lines and payment rows in the price format,
  // quantities in the quantity format, for the fields each statement brings.
  void Tutar_Bicimleri();
  // Fills Panel2 for the current line; a service card's line hides it.
  void Kalan_Stok_Goster();

  // Command states by the state of the header and of the lines.
  void Ust_Butonlari(bool browsing);
  void Satir_Butonlari(bool browsing);
  // The caption: the kind, and " {İptal}" for a cancelled invoice.
  void Baslik_Guncelle();
  // The discount, expense and currency lists from the company's currencies.
  void Doviz_Listeleri();
  // Activation: the currency lists, the per-record state and the rest on
  // the header.
  void FormActivate();
  // After the header opened: the kind table follows it; the details open
  // again.
  void TableSatis_IslAfterOpen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildHeader(QWidget* box);
  void buildCommands();
  void Satir_Detay_Kur(QBoxLayout* middle);
  void Satir_Detay_Birak();
  // Runs a command of the serial panel; guarded: not on an invoice waiting
  // for approval, with payment rows or cancelled, and only after the
  // pending header, payment row and line were saved.
  void Seri_Komutu(const char* panelCommand, bool guarded);
  void kalanGoster();
  // Whether a payment row is being typed: a saved row in edit, or a new
  // row something was typed into.
  bool odemeYaziliyor() const;
  // Writes the payment grid's open cell into its row; false when the row
  // refused the value (told at the cell, which stays current with the
  // focus).
  bool Odeme_Hucresi_Yazildi();
  // After a refused save of the payment row: the cell of the field the
  // refusal named (Fatura_Belgesi::Odeme_Reddedilen_Alan, else the first
  // required field left empty) is current, shown and focused.
  void Odeme_Hucresine_Git();
  // "Kaydet (F2)" while the header, the line or a payment row is typed.
  void Kaydet_Durumu();
  // The stock panel: made under the lines, shown for a stock line being
  // typed, following its item, unit and quantity.
  void buildStockPanel();
  void Kalan_Paneli(DataEvent e, Field* f);
  int stockPanelListener_ = 0;
  struct Toplu_Yazim;
  std::unique_ptr<Toplu_Yazim> toplu_;

  EntryActions* actions_ = nullptr;
  CommandKeys* keys_;
  int kindListener_ = 0, headerListener_ = 0, lineListener_ = 0, paymentListener_ = 0;
  int vadeOnceki_ = 0;
  bool switching_ = false;
  // The columns the kind's layout makes read-only (field names, lower case).
  QSet<QString> tasarimKilitli_;
  // Whether the quantity and unit are locked for a produced product's line.
  bool uretimKilidi_ = false;
  void uretimKilidiUygula(bool kilit);
  // "İrsaliye/Sipariş" and "İrsa&liyele Kes" as the kind and the record
  // allow them, enabled while header and lines browse.
  bool irsaliyeSiparisAcik_ = true, irsaliyeleKesAcik_ = true;
  void irsaliyeKomutlari(bool browsing);
  // Until the first list of the kind is opened.
  bool ilkAcilis_ = true;
};

// The open invoice window the kind commands act on; nullptr when none.
extern TFormSatis_Islem* FormSatis_Islem;
