// The base window of the cheque and note slips: one slip of one kind at a
// time, its header boxes above the grid of its lines. Every slip window
// (receive and give cheques and notes, collect, bounce, pay) derives from
// it and adds only what its kind changes, through the virtual hooks below.
//
// The window owns the slip's model (fis, cheques/Cek_Senet_Fisi.h), made on
// the kind the subclass gives, and publishes its datasets under their names
// (TableCek_Senet, TableCek_Senet_Alt, TableCek_Senet_Doviz,
// ADOQueryPortfoy). What the window adds: the layout, the commands and their
// keys, the button states, the caption, the pickers (account, portfolio,
// new card, rates, chart of accounts, long text), the card dialog, the
// search and the remaining balance. A refusal of the model (a UserError) is
// shown with its caption and what was typed stays as it was.
//
// A subclass registers itself through Istekle_Ac, which builds the window,
// opens the model and positions it as the request asks:
//
//   class TFormCek : public TFormCekSenetFis {
//    public:
//     TFormCek() : TFormCekSenetFis(cekAlinmasi()) { setObjectName("FormCek"); }
//     static QWidget* create(const WindowRequest& r) { return Istekle_Ac(new TFormCek, r); }
//   };
//   windows::registerWindow(QStringLiteral("TFormCek"), &TFormCek::create);
//
// The request (docs/windows.md "Opening a record's document"): key the
// header's Kayit_No, extra["Satir_No"] the line's Kayit_No (0: none); a
// window that exists once receives later requests through showRecord.
#pragma once
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QWidget>
#include <initializer_list>
#include <optional>

#include "cheques/Cek_Senet_Fisi.h"
#include "platform/DataGrid.h"

class DBDateEdit;
class DBEdit;
class DBMemo;
class EntryActions;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QMenu;
class QToolButton;
class Report;
struct WindowRequest;

class TFormCekSenetFis : public QWidget {
  Q_OBJECT

 public:
  ~TFormCekSenetFis() override;

  // The slip's datasets and rules.
  Cek_Senet_Fisi fis;

  // The slip's kind ("Çek Alınması", ...).
  QString kind() const;

  // Header boxes (TableCek_Senet).
  DBDateEdit* DBDateEdit1 = nullptr;    // "Tarih": Tarih; read-only while the model keeps the date
  DBEdit* DBEdit1 = nullptr;            // "Müşteri No": Musteri_No, read-only
  QToolButton* SpeedButton1 = nullptr;  // the account button
  DBEdit* DBEdit2 = nullptr;            // "Cari Kod": Car_Kod, read-only
  DBEdit* DBEdit3 = nullptr;            // "Ad": Ad, read-only
  DBEdit* DBEdit4 = nullptr;            // "Soyad": Soyad, read-only
  DBEdit* DBEdit5 = nullptr;            // "Telefon": Tel, read-only
  DBMemo* DBMemo1 = nullptr;            // "Açıklama": Aciklama
  // Beside "Açıklama" on a slip without a header account: the description
  // editor (the long-text dialog on the header's Aciklama).
  QToolButton* SpeedButtonAciklama = nullptr;
  DBDateEdit* DBDateEdit2 = nullptr;  // "Vade Tarihi": Vade_Tarihi
  DBEdit* DBEdit6 = nullptr;          // "Toplam": Toplam_Tutar, read-only, white on red
  DBEdit* DBEdit7 = nullptr;          // the current line's age: Cek_Yasi (TableCek_Senet_Alt), read-only
  DBEdit* DBEdit8 = nullptr;          // "Bordro Yaşı" (the kind may name it): Bordro_Yasi, read-only
  // The navigator over the kind's slips: first, prior, next, last.
  QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;

  // Header buttons.
  QPushButton* BitBtn1 = nullptr;  // "Yeni (F8)"
  QPushButton* BitBtn2 = nullptr;  // "Kaydet (F2)"
  QPushButton* BitBtn3 = nullptr;  // "Sil (Ctrl+F10)"
  QPushButton* BitBtn4 = nullptr;  // "İptal (Esc)"
  QPushButton* BitBtn5 = nullptr;  // "&Arama (F11)"
  QPushButton* BitBtn6 = nullptr;  // "&Kapat (Esc)"

  // The lines (TableCek_Senet_Alt), columns from Sutunlar().
  DataGrid* DBGrid1 = nullptr;
  // Below the grid where Satir_Cari_Paneli_Var(): the current line's
  // account (Car_Kod), its name and surname; read-only, on silver.
  QLineEdit* DBEditCari = nullptr;
  QLineEdit* DBEditAd = nullptr;
  QLineEdit* DBEditSoyad = nullptr;

  // Line buttons.
  QPushButton* BitBtn7 = nullptr;   // "Satır Ekle (Insert)", "Yeni (Insert)" where Satir_Cari_Paneli_Var()
  QPushButton* BitBtn8 = nullptr;   // "Satır Sil (F10)", "Sil (F10)" there
  QPushButton* BitBtn9 = nullptr;   // "Portföy Kartı (F7)"
  QPushButton* BitBtn10 = nullptr;  // "Kalan Cari (F12)"
  QPushButton* BitBtn11 = nullptr;  // "Çoğalt (F4)"
  QPushButton* BitBtn12 = nullptr;  // "Yazdır", shown only where Yazdir_Var(); right click: the designer
  QPushButton* BitBtn13 = nullptr;  // "Hesap Kapat (F3)", shown only where Hesap_Kapat_Var()

  // Commands, each as its button and key run it (inside guard()).
  void Yeni();          // F8: a new slip, then the account picker
  void Kaydet();        // F2: the header, then the line
  void Sil();           // Ctrl+F10: the slip with all its lines, after the question
  void Iptal();         // Esc while editing: what is pending in the header and line
  void Satir_Ekle();    // Insert; a settlement slip saves the line being typed first
  void Satir_Sil();     // F10: the line, after the question
  void Hesap_Butonu();  // the account button: refused on a linked slip, else the account picker
  void Ilk();
  void Onceki();
  void Sonraki();
  void Son();

  // Stands on the slip `key` and its line `Satir_No` of a request of
  // another window (the keys "key" and "Satir_No"); what is pending is
  // saved first.
  Q_INVOKABLE void showRecord(const QVariantMap& request);
  // Stands on slip kayitNo of the kind and, when above 0, its line satirNo;
  // a slip not found leaves the window on the slip and line it showed.
  bool Evrak_Ac(qint64 kayitNo, qint64 satirNo = 0);

  // The button states for the header's and the line's states.
  void Buton_Durum();

  // The slip's report: the customer positioned, the template by
  // Sablon_Adi (the company's, else the shipped one), the header (current
  // slip) and the lines, Rapor_Degerleri. nullopt without a slip.
  std::optional<Report> Rapor_Hazirla();
  // "Yazdır"'s right click: the template in the report designer.
  void Rapor_Tasarla();
  // "Hesap Kapat (F3)", its button only (the key is not taken): TFormHesap_Kapat
  // over the slip's open items.
  void Hesap_Kapat();
  // The format of the slips' amounts: the company's price format.
  static QString Tutar_Formati();
  // The amount in words with the local currency and its sub-unit.
  QString Yalniz_Metni(double x) const;

 protected:
  // The window of a slip of kind `tur`; the controls are made by Kur (the
  // hooks of the subclass are not reachable from here).
  explicit TFormCekSenetFis(Cek_Senet_Fis_Turu tur, QWidget* parent = nullptr);

  // For the registration of a subclass: builds the window (Kur), opens the
  // slips and stands on the request's key and Satir_No. nullptr (the window
  // freed) when that failed; the user has been told.
  static QWidget* Istekle_Ac(TFormCekSenetFis* window, const WindowRequest& request);
  // Makes the controls and opens the slips; once.
  void Kur();

  // ---- Hooks ----

  // Whether the slip names an account in its header (receive and give
  // slips). Without one (the settlement slips) the account's boxes, its
  // button and the due date are not shown, Yeni opens no picker, F5 on the
  // header does nothing for an account and Kalan_Cari is the current
  // line's account (Car_Kod).
  virtual bool Hesap_Var() const { return true; }
  // After the header's boxes are made: the kind's own boxes, placed in
  // `grid` (columns 0 and 1 of rows 1 to 5 hold the account's boxes, free
  // where Hesap_Var() is false; column 3 onwards the description and the
  // figures). Default: nothing.
  virtual void Ust_Panel_Ekle(QGridLayout* grid, QWidget* box) {
    Q_UNUSED(grid);
    Q_UNUSED(box);
  }

  // The grid's columns. Default: Portföy (typed), Vade Tarihi, Tutar,
  // Keşideci, Keşide Yeri, İşlem Türü, Hesap No (typed), Belge No, Açıklama
  // (typed), Özel Kod (typed); the typed card number on its own shade, the
  // other read-only columns on the read-only shade.
  virtual QVector<GridColumn> Sutunlar() const;
  // Whether the slip shows the current line's account below the grid
  // (DBEditCari, DBEditAd, DBEditSoyad) and names its line buttons
  // "Yeni (Insert)" and "Sil (F10)". Default: a slip without a header
  // account.
  virtual bool Satir_Cari_Paneli_Var() const { return !Hesap_Var(); }
  // The question before the slip's delete (Ctrl+F10).
  virtual QString Sil_Sorusu() const;
  // Whether Ctrl+Delete in the grid deletes the current line as F10 does
  // (the question, then every step of a line delete). Default: no, and a
  // line carrying an amount swallows the key.
  virtual bool Ctrl_Delete_Satir_Siler() const { return false; }
  // The header's Kod ("Özel Kod") and Belge_No ("Belge No") boxes, made
  // and placed in rows 1 and 2 of columns 0 and 1 (free on a slip without
  // a header account), for the kinds that have them.
  void Kod_Belge_Kutulari(QGridLayout* grid, QWidget* box, DBEdit*& kod, DBEdit*& belgeNo);
  // The description editor on the header's Aciklama.
  void Aciklama_Duzenle();
  // A grid column of a table: its field, caption, width in characters of
  // the window's font, and whether it is typed into.
  struct Sutun {
    const char *field, *caption;
    int chars;
    bool typed;
  };
  // The table's columns: each wide enough for its characters and its
  // caption, named "DBGrid1" + field, read-only unless typed; the typed card
  // number (PortFoy) on its own shade, the other read-only columns on the
  // read-only shade.
  // Tutar takes the amount format (Tutar_Formati).
  QVector<GridColumn> Sutunlari_Kur(std::initializer_list<Sutun> columns) const;
  // Button enabling by the header's / the line's state (browsing: neither
  // inserted nor edited).
  virtual void Ust_Butonlari_Ayarla(bool browsing);
  virtual void Alt_Butonlari_Ayarla(bool browsing);
  // The account button: with Ayar_Cari_Degistir "True" enabled only while
  // the header is being inserted, otherwise left as it is.
  virtual void Cari_Secimi_Ayarla();
  // The caption: the kind, with " { Bağlantı Fişi }" for a linked slip.
  virtual void Baslik_Ayarla();
  // The portfolio picker: TFormPortfoy_Listesi over Portfoy_Listesi_Sorgusu;
  // its choice goes into the current line as if typed.
  virtual void Portfoy_Sec();
  // After the picker's choice went into the line and was taken (its number
  // check ran), with the chosen row by column name: what the kind adds
  // (a movement text of its own, saving at once). Default: nothing.
  virtual void Portfoy_Secildi(const QVariantMap& secim) { Q_UNUSED(secim); }
  // The statement and parameters of the picker's list. Default: the cards
  // of the kind's row of the card transitions (data/Portfoy_Gecis.h): the
  // document type it takes, in a state it takes or, never moved, of its
  // owner for a new card; ordered by number.
  virtual void Portfoy_Listesi_Sorgusu(Dataset& liste) const;
  // The new-card dialog for a number not on file (where the kind makes
  // cards): a card appended to DataModule2->ADOQueryPortfoy with the number,
  // the kind's document type and owner, TFormPortFoy or TFormSenetPortFoy
  // shown by name; OK saves the card if the dialog left it in edit and the
  // line takes it, a cancelled dialog leaves the typed number in the line.
  // True when the card was saved.
  virtual bool Yeni_Kart(const QString& no);
  // F6: whether the kind has the rates dialog (default no), and the dialog:
  // the rate rows prepared, TFormislem_Kuru over them, then the header's
  // rate and every line follow.
  virtual bool Kur_Penceresi_Var() const { return false; }
  virtual void Kurlar();
  // F7 "Portföy Kartı": the line's card in its dialog (mode "D" for a line
  // that is not linked, "Goster", shown only, for a used line), the model's
  // Kart_Acik set while it is open; after OK a line that is neither linked
  // nor used is posted again with the card's number and amount. On a
  // settlement slip (Kapanis) the card is only shown: the cheque dialog
  // when the line's Islem_Turu names a cheque, else the note dialog, no
  // mode, Kart_Acik not set and nothing posted again.
  virtual void Portfoy_Karti();
  // F4 "Çoğalt": TFormCek_Senet_Cogalt, then the model's Evrak_Cogalt
  // with its count and interval (how a copy is made: the kind's
  // Kopya_Hazirla).
  virtual void Cogalt();
  // F11 "&Arama": TFormCekSenetAra of the kind; its choice positions the
  // slip and line.
  virtual void Arama();
  // F12 "Kalan Cari": the open balances of the slip's account.
  virtual void Kalan_Cari();
  // "Yazdır": whether the kind prints (the button is shown: a template
  // named), and the print: Rapor_Hazirla in the preview.
  virtual bool Yazdir_Var() const { return !Sablon_Adi().isEmpty(); }
  virtual void Yazdir();
  // The base name of the kind's template ("Cek_Alindi": Cek_Alindi.frf in
  // the company's report folder, else the shipped Cek_Alindi.kreport);
  // empty: the kind does not print.
  virtual QString Sablon_Adi() const { return QString(); }
  // Extra values of the kind's report, after the shared ones (Unvani,
  // DATE, Ad_Soyad, YALNIZ of the total, ...).
  virtual void Rapor_Degerleri(Report& report);
  // Whether the kind has the open-item button "Hesap Kapat (F3)".
  virtual bool Hesap_Kapat_Var() const { return false; }
  // F5 and a double click: the account button on the account's boxes; in
  // the grid by the current column: PortFoy the portfolio picker, Aciklama
  // the long-text dialog, Muhasebe_Kodu or Krs_Muhs_Kodu the chart picker.
  virtual void Secim_Yap();
  // Copies the account chosen in the account picker (its Cari_Kod row by
  // column name) into the header: Personel_Kod, Cari_Kod, Ad, Soyad,
  // Telefon1, Muh_Kod and, unless the slip is being started, Doviz_X.
  virtual void Cari_Bilgilerini_Al(const QVariantMap& hesap, bool yeniFis);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The focused control when it is inside the window, else nullptr.
  QWidget* odak() const;

 private:
  // The account picker (TFormCari_Ara); its choice goes into the header
  // through Cari_Bilgilerini_Al.
  void Hesap_Sec(bool yeniFis = false);
  void buildHeader(QWidget* box);
  void buildButtons(QWidget* box);
  void formatlar();
  // Saves what is pending in the header and the line; the operation ends
  // (Abort) when something stays pending.
  void bekleyenKaydet();
  // The card number just typed into the line: the model's check and what
  // it asks for (picker, new-card dialog).
  void portfoyYazildi(const QString& no);
  void kullanilanlariOku();
  // The boxes below the grid (Satir_Cari_Paneli_Var) and what they show.
  void cariPaneliEkle(QVBoxLayout* outer);
  void cariGoster();
  void gezin(void (Dataset::*adim)());
  bool satirDuzenleniyor() const;

  EntryActions* actions_ = nullptr;
  int headerListener_ = -1, lineListener_ = -1, cardListener_ = -1;
  bool built_ = false;
  bool shown_ = false;
  bool portfoyYaziliyor_ = false;
  // Card numbers of the slip's cards and the line each last moved with.
  QHash<QString, qint64> kartSatiri_;
};
