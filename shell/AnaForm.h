// The main window: the MDI frame that hosts the shared routines every window
// calls (queries by key lists, the operation log) and the notification panel,
// brings the program up (company choice, connection, company password,
// database upgrade, settings), holds the pop-up main menu and the command
// bar, and rules what happens to errors no window handles (the error mode).
#pragma once
#include <QString>
#include <QVector>
#include <functional>

#include "data/Globals.h"
#include "data/Log_Yaz.h"
#include "data/QueryLists.h"
#include "platform/Frame.h"

class Connection;
class Dataset;
class CommandBar;
class QFrame;
class QLabel;
class QLocale;
class QMenu;
class QMenuBar;
class PageFetch;
class QPushButton;
class QTimer;

// A rate download was asked for and its page is still to be read: the page
// handler reads only while it is set and clears it (shell/AnaForm_Doviz.cpp).
extern bool Doviz_Indir_Istendi;

struct MenuLine;

class TFormAnaForm : public MainFrame {
  Q_OBJECT
 public:
  explicit TFormAnaForm(QWidget* parent = nullptr);
  ~TFormAnaForm() override;

  // Points query at table: "Select <fields> From <table>" with one
  // parameterised condition per key of the ';'-separated keys and values
  // (an empty value also matching NULL; with useLike "like" and the value
  // followed by "%"), ordered by the keys with orderByKeys (by orderBy when
  // given), and opens it. Returns whether wantCount is set and a row was
  // found. An empty value list is refused: every row is openAllRows. Names
  // are checked against the catalogue (data/QueryLists.h).
  static bool Sorgu_Ac(Connection& connection, const QString& table, Dataset& query, const QString& keys,
                       const QString& values, bool wantCount = true, const QString& fields = QStringLiteral("*"),
                       bool useLike = false, bool orderByKeys = false, const QString& orderBy = {});
  // The same with the keys and their values as pairs: what our own code
  // passes, so a value may hold ';'.
  static bool Sorgu_Ac(Connection& connection, const QString& table, Dataset& query, const querylists::KeyValues& keys,
                       bool wantCount = true, const QString& fields = QStringLiteral("*"), bool useLike = false,
                       bool orderByKeys = false, const QString& orderBy = {});
  // Every row of the table; with fields "Top 1 *" the first one, which
  // readies a posting dataset for appending.
  static bool openAllRows(Connection& connection, const QString& table, Dataset& query, bool wantCount = true,
                          const QString& fields = QStringLiteral("*"), const QString& orderBy = {});

  // Deletes the rows of table that match the keys and values, on
  // DataModule2->ADOQuerySil. An empty value list is refused: emptying a
  // table is deleteAllRows.
  static void Kayit_Sil(Connection& connection, const QString& table, const QString& keys, const QString& values);
  static void Kayit_Sil(Connection& connection, const QString& table, const querylists::KeyValues& keys);
  static void deleteAllRows(Connection& connection, const QString& table);

  // Asks whether the pending change of query is to be saved; Yes posts it,
  // No cancels it. Returns true when it was saved. A save that fails is
  // cancelled after its reason was shown.
  static bool Kaydetme_Sor(Dataset& query, const QString& subject);
  static int Kayit_Sayisi(Dataset& dataSet);

  // Appends one row to the operation log (data/Log_Yaz.h).
  static void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar = 0,
                      const QString& birimT = {}, double kalanMiktar = 0) {
    ::Log_Yaz(odeme, islemT, islem, miktar, birimT, kalanMiktar);
  }

  // Shows the notification panel with a title and a text at once, and hides
  // it after the given seconds, or the time the text takes to read when that
  // is longer (none: a timer already running hides it). The panel is as
  // wide as the text needs, up to the window; a longer text wraps.
  void Bilgi_Goster(const QString& text, const QString& title, double seconds = 1,
                    const QString& fontName = QStringLiteral("MS Sans Serif"), int colour = 0, int fontSize = 12);

  QFrame* Panel1;
  QLabel* Label1;  // title
  QLabel* Label2;  // text
  QTimer* Timer1;

  void Timer1Timer();
  // Sizes the panel to its texts and centres it near the window's top.
  void fitNotice();

  // The clock at the right end of the top bar: hours and minutes, white on
  // maroon. Start-up shows and starts it when Sistem.Duzey is "True", else
  // hides and stops it.
  QLabel* OvcClock1;
  void setClockRunning(bool on);

  // ---- Opening documents and web pages
  // Opens a file or an address ("https://...", "mailto:...") with the
  // program the desktop has for it; the name is handed over as it is, never
  // through a command line. On failure says prefix + the reason (the file or
  // its folder missing, no program for it) under caption, as an error, and
  // returns false.
  static bool Dosya_Ac(const QString& fileName, const QString& prefix, const QString& caption);
  // A web page; an address without a scheme is taken as http.
  static bool Web_Sayfasi_Ac(const QString& address);
  // The address the "Çek+Senet+Kasa+Banka Modülleri" label opens: the
  // workstation's setting modulesPageSetting ("Pencere/ModullerSayfasi"),
  // read when the frame is made. Without one there is no page to open.
  static const char* const modulesPageSetting;
  static QString modulesPageAddress();
  // Whether an address names no page anyone can open: empty, or in a domain
  // kept for examples and tests ("example", "example.com", "test",
  // "invalid", "localhost").
  static bool isPlaceholderAddress(const QString& address);
  // The label is a link (underlined, a pointing hand, a click opens the
  // page) only while its address is a real one; otherwise it is only text.
  QLabel* Label5;
  bool modulesLinkShown() const { return !modulesPage_.isEmpty(); }
  void Label5Click();

  // ---- Stock total repairs
  // Recompute the incoming, outgoing and carried-over totals of the stock
  // cards from their counted document lines and correct every card whose
  // stored total differs (also to 0 when no counted line is left), one
  // transaction and one "Stok Sapması" log row per card. The first error ends
  // the routine with a message; corrections already made stay. Devir_Duzelt
  // runs only when the newest document line is a carry-over line.
  static void Gelen_Mal_Duzelt();
  static void Cikan_Mal_Duzelt();
  static void Devir_Duzelt();
  // The start-up stock checks: carry-over, outgoing, incoming, each at every
  // start unless its switch (Sistem.Devir_Say, Satis_Say, Alis_Say) is
  // "True", then only when the start counter Sistem.Stok_Say is a multiple of
  // Sistem.Stok_Say_Nok (15 when below 1).
  static void checkStockTotals();

  // ---- Start-up and shut-down
  // Brings the program up on the company the user chooses: company list,
  // chooser, connection (a company that cannot be reached shows the chooser
  // again), company password, database upgrade (only after the password),
  // settings, display formats, the start log row, today's rate rows,
  // customers and the walk-in account. Returns Giris_Onaylandi. A step
  // that fails says which one; a step the program cannot go on without ends
  // start-up, the others let it go on with the next step.
  bool FormCreate();
  // Whether the last FormCreate ended because a step the program cannot go
  // on without failed (the company list, the version check, the database
  // upgrade), as opposed to the user's cancelling the chooser or the
  // password; the program then ends with a status that says so.
  bool startupFailed() const { return startupFailed_; }
  // Closes the frame (without a question) when start-up was refused;
  // otherwise sets the captions. Returns whether the frame stays.
  bool FormShow();
  // Asks before the program ends, except while start-up is still under way.
  bool FormCloseQuery();
  // Logs "Programdan Çıkış".
  void FormClose();

  // Points ADOZNT and ADOZNTRapor at the company of the current row of the
  // company list. On failure says "Bağlantı Sağlanmaya Çalışırken Bir Hata
  // İle Karşılaşıldı" and returns false.
  bool Firma_Baglan();
  void Baslik_Yaz();
  void Bicim_Oku();
  void Stok_Bicim_Uygula();
  void Bicimleri_Ayarla();

  // The decimal and thousands separators of a locale, learned by formatting
  // 1111111.9 with "#.0,0" in it; they become the display format settings.
  static void learnSeparators(const QLocale& locale);
  // The account-code mask from the segment lengths: "###" for the first,
  // then "." and one "#" per unit for each further segment that has one.
  static QString accountCodeMask(int ilk, int orta, int son, int enSon);

  // ---- Account codes (shell/AnaForm_Muh_Kod.cpp)
  // The code cut into its segments: "12001001" and " 120.01.001 " give
  // "120.01.001" with lengths 3, 2, 3; characters past the last segment go.
  static QString Muh_Kod_Bicimle(const QString& code);
  // The code when it is a full-length code of the chart, else the full code
  // the user picks in the chart picker (TFormKart_Ara), else empty.
  // TableKart_Ara stands on the code's card after the look-up.
  static QString Muh_Kod_Kont(const QString& code);
  // The chart picker on an empty search: true when a full code was picked
  // (DataModule1->TableFis_Kodu stands on it); dataSet is then editing.
  static bool Muh_Kod_Sec(Dataset& dataSet);
  // The account card window, shown modally; mode "Yeni" starts a new card
  // (with code when given); modalText "Modal" closes it with OK on a save.
  // Returns whether it closed with OK.
  static bool Hesap_Karti_Ac(const QString& code, const QString& mode, const QString& modalText);

  // ---- Exchange-rate download (shell/AnaForm_Doviz.cpp)
  // "Döviz Bilgilerini İnternetten Çek": sets Doviz_Indir_Istendi and fetches
  // the page of Sistem.Animasyon (an http, https or file address; one without
  // a scheme is taken as http, a local path as a file) in the background,
  // with the window's own fetch (makeRatePageFetch, data/Doviz_Indir.h). The
  // daily rate window starts a download through this command too. A download
  // already under way is not started again.
  void DovizBilgilerininternettenek1Click();
  // The page arrived: while Doviz_Indir_Istendi, tells the panel, reads the
  // rates by the rules of Doviz_Indir (data/Doviz_Indir.h), tells the panel
  // that it is done and clears the flag; else does nothing.
  void HttpScan1PageReceived(const QString& body);
  // The page could not be fetched (after the retries): one box
  // "Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!", no rate
  // changes, and the request is given up.
  void HttpScan1Error(const QString& address, const QString& message, int code);
  // Whether a page is being fetched.
  bool rateDownloadRunning() const;
  static constexpr int rateRetries = 3;  // as every rate download (kRatePageRetries)
  PageFetch* HttpScan1 = nullptr;        // made with the first download

  // ---- Error mode
  // Every error no window handles ends here: "NO" shows it ("Hata Mesajı"),
  // "HAYIR" writes a "Genel Hata" log row and shows a short notice, "EVET"
  // does both with the message box.
  void ApplicationEvents1Exception(const QString& message);
  // Switches error display on ("HAYIR" to "EVET", with the red button
  // "Hata Denetimini Kapat") and off again.
  void HataGster1Click();
  void AYARLARHATADENETM1Click() { HataGster1Click(); }
  QPushButton* Hata_Denetim_Dugmesi = nullptr;

  // ---- Menus and commands
  QMenu* PopupMenu20002;
  QWidget* Panel3;
  QPushButton* BitBtn3;  // "Ana Menü"
  QPushButton* BitBtn1;  // "Stok Listesi"
  QPushButton* BitBtn2;  // "Müşteri Listesi"
  CommandBar* dxBarManager1;

  void Men1Click();
  void StokDurumGzAt1Click();
  void dxBarButtonMusAraClick();
  void Kapat1Click();
  // Runs the handler of a command by its name, as a pop-up entry does
  // (whether or not the bar item is enabled); false for a command the
  // signed-in user's rights switch off.
  bool runCommand(const QString& name);
  // The menu lines of this workstation (data/Kullanici.h): every entry of
  // the pop-up main menu ("P") and every button of the command bar ("B"),
  // each as its path of item names (the pop-up's menus by their captions),
  // with captions, the shortcut and whether each level shows here (the bar's
  // top level only while the bar is shown). Paths deeper than four levels
  // are left out.
  QVector<MenuLine> menuLines() const;
  // Writes menuLines() into the workstation's Menu_Haklari (start-up).
  void storeMenuLines() const;
  // Hides the pop-up entries, bar items and menus that the signed-in user's
  // rights switch off and refuses their commands; shows everything again
  // while nobody is signed in.
  void applyMenuRights();
  // The users' sign-in that follows the company password when
  // Sistem.Sifre_Etkin is "True" and users exist: name and password in
  // TFormKull_Sifre, three tries. False when it was cancelled or the third
  // try failed; otherwise the user (or nobody) is current.
  bool signInUser();
  // The customer entries in the words of a firm that keeps customers rather
  // than current accounts (Sistem.Morva_Mod "True"): "Cari Kart
  // Tanımlamaları" (the bar item, its hint and the pop-up entry) becomes
  // "Müşteri Tanımlamaları", the bar's sub-menu "Parametreler/Cari"
  // "Müşteri" and its item "Cari Tipleri" "Müşteri Tipleri".
  void useCustomerWording();
  // Registers the whole command bar: its sub-menus, buttons and their
  // commands, with the pop-up-only commands (shell/AnaForm_Komutlar.cpp).
  void registerCommands();
  // What a command with a window does: brings the open window of a "once"
  // command to the front; an invoice or delivery-note command with such a
  // window open runs that window's own command for the kind; else creates
  // the window through the registry, locates the row's kind in the window's
  // TableIslem_Turu, sets the row's caption and applies the command's steps
  // (shell/CommandPresets.h), shows it as its row says, runs the steps that
  // follow the showing, and disables the command's flag while the window is
  // open. "Gelen Arızalar" is followed once by the tracking dialog when
  // Ana_Sistem2.Servis_Parca_Basla is "True".
  void openCommandWindow(const QString& name);

  // The workstation setting that shows the command bar as the frame's menu
  // bar ("Pencere/KomutCubugu": shown unless "false"), read when the frame is made.
  static const char* const commandBarSetting;
  static bool commandBarShown();
  // The command bar as a menu bar (nullptr while the setting is off): its
  // sub-menus and buttons in the bar's order with its separators, each
  // button running its command as the bar does.
  QMenuBar* MainMenu1 = nullptr;

  // The frame's background in a stored BGR colour value (the settings
  // window sets it after a save).
  void setFrameColour(int bgr);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  // (Re)builds MainMenu1 from the bar's items.
  void buildShownBar();
  QTimer* clockTicks_;
  void mainMenuAt(const QPoint& globalPos);
  // Runs one start-up step; a failure goes to the error handler naming the
  // step. Returns whether it ran through.
  bool startupStep(const QString& name, bool critical, const std::function<void()>& body);
  // Ends start-up as failed: FormCreate returns it (false).
  bool startupFails();
  bool startupFailed_ = false;
  void closeCompanyDatasets();
  QString modulesPage_;  // empty: the label is no link
};

extern TFormAnaForm* FormAnaForm;
