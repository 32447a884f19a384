// The frame's command bar as a table: every sub-menu and button of the bar,
// in the bar's order, with the window each command opens, how it opens it,
// the bar item it disables while its window is open, the transaction kind and
// caption it gives the window; and the commands only the pop-up main menu
// reaches.
//
// The bar is shown as a menu bar unless the workstation setting of
// TFormAnaForm::commandBarSetting is "false": every top sub-menu has the
// visibility "Never", so with the bar hidden only "Ana Menü (Ctrl+X)"
// answers its key; with the bar shown, the keys of the items it shows answer too (Ctrl+B,
// Ctrl+Q). A command opens its
// window by class name through the window registry (platform/WindowRegistry.h);
// a "once" command brings its open window to the front first, and a window
// that no subsystem registered says so. What a command sets up in its window
// besides kind and caption is in the step tables of shell/CommandPresets.h.
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <memory>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "shell/CommandPresets.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "shell/Acilis.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/Veril_Tabani_Bosalt.h"
#include "platform/WindowRegistry.h"

namespace {

using enum Opening;
using enum Visibility;

// The kind decides what registerCommands makes of a row: Sub and Link add a bar item and no
// command, Btn adds a bar item and a command, and Popup adds a command with no bar item. A new row
// with the wrong kind therefore gives either a button that finds no command or a command that no
// button shows.
enum class Kind {
  Sub,    // a sub-menu of the bar
  Btn,    // a button of the bar and its command
  // A Link needs a Btn row with the same command name, because the Link itself registers nothing.
  // dxBarButton34Click is the example: its Btn row stands under "İşlemler/Sipariş", its Link under
  // "Raporlar/Sipariş Raporları". Both bar items get the item name dxBarButton34, and the command
  // counts as reachable when either of them is.
  Link,   // a further link of a button already in the bar
  Popup,  // a command only the pop-up main menu reaches
};
using enum Kind;

// One line of kRows. The rows are filled by position, so the order of these fields is part of the
// table: a field inserted in the middle would shift the later values of every row that goes that
// far. New fields belong at the end, with a default, so that the short rows stay valid.
struct Row {
  Kind kind;
  // The path is compared as a whole and not split here, because several captions contain a slash
  // themselves: "İşlemler/Çek/Senet" is the sub-menu "Çek/Senet" inside "İşlemler", two levels and
  // not three. An empty path puts the item on the top level of the bar.
  const char* path;     // the sub-menus above it, "/" between them
  // The caption of a sub-menu is also the last part of the path of what lies in it, so the two
  // texts must be equal to the letter. Renaming "Fatura" under "İşlemler" means changing the path
  // of every row that begins with "İşlemler/Fatura" as well.
  const char* caption;  // "&&" stands for one "&"
  // The command name is the key that ties the tables together: the preset steps, the warnings, the
  // open-window commands and the connect calls of registerCommands look a command up by this exact
  // text. A row that is renamed alone loses whatever those places add to it.
  const char* name;     // the command (a sub-menu: its item, nullptr for a numbered one)
  // The class name under which the window registry creates the window. A row without one becomes
  // an empty string in the command, and that is how registerCommands tells a command that opens a
  // window from one whose handler is connected by hand.
  const char* window = nullptr;
  // openCommandWindow tests this for two values. Once first tries to bring an open window of the
  // class to the front, and Modal runs the window as a dialog and frees it on return. A command
  // with any other value simply gets a new window each time, unless an open document window takes
  // the command over.
  Opening how = Action;
  bool group = false;  // a separator stands before it
  // Written as an item name, without "Click", which registerCommands appends to get the command to
  // disable. It need not be the row's own item: GnlkKasa1Click disables GenelKasa1, and
  // CariKartEtiketBasm1Click disables dxBarButtonMusAra. Several rows may name the same item, as
  // the ones with DevirliCariDkm1 do.
  const char* flag = nullptr;  // the item disabled while the window is open
  // What the window is told: the transaction kind it works on and its
  // caption (what else it sets up is in the step tables).
  struct {
    // The kind is handed over in the window request and is also the text of the step that locates
    // the kind in the window's TableIslem_Turu. It is independent of the caption:
    // ExpressKasa1Click works on the kind "Express Kasa" and shows the caption "Express Satış".
    // With nullptr the row asks for no kind to be located.
    const char* kind = nullptr;
    // With nullptr the row sets no caption, so the window keeps its designed one unless a preset
    // step of the command carries a caption text of its own. ReyonDzenleme1Click is such a row: it
    // has a kind and no caption.
    const char* caption = nullptr;
  } presets = {};
  // Besides hiding the item, Never on a sub-menu takes the shortcut keys away from everything
  // below it, since a key answers only when the whole way down to the button is visible. The
  // exception is the top level while the bar is shown.
  Visibility visibility = Always;
  // Without a text the command gets an empty key sequence. A key given here does not work by
  // itself: registerCommands also has to find the command's bar item reachable, so a shortcut on a
  // Popup row, which has no bar item, would not pass that test.
  const char* shortcut = nullptr;
  // A disabled row is still registered, with its command switched off. If it names a window, as
  // PrimHesaplama1Click does, it still gets the handler that opens it; if it names none, as
  // FaturarsaliyeKontrol1Click, it is left without a handler.
  bool disabled = false;
};

// A short name for the separator column, so that a set value stands out among the many plain
// "false" entries of the table. It belongs in the seventh position of a row, between the opening
// and the flag item.
constexpr bool G = true;

// clang-format off
const Row kRows[] = {
    {Btn, "", "Ana Menü (Ctrl+X)", "Men1Click", nullptr, Action, false, nullptr, {}, Always, "Ctrl+X"},  // opens the pop-up main menu

    // ---- Tanımlamalar
    {Sub, "", "Tanımlamalar", "Tanmlamalar1", nullptr, Action, false, nullptr, {}, Never},
    {Btn, "Tanımlamalar", "Ürün Tanımlamaları", "StokTanm1Click", "TFormStok", Child, false, "StokTanm1"},  // window made visible before it is shown
    {Btn, "Tanımlamalar", "Cari Kart Tanımlamaları", "MteriTanmlar1Click", "TFormMusteri", Once},
    {Btn, "Tanımlamalar", "Personel Tanımlamaları", "PersonelTanmlar1Click", "TFormPersonel", Child, G, "PersonelTanmlar1"},
    {Btn, "Tanımlamalar", "Genel Gider Tanımlamaları", "GenelGiderler1Click", "TFormGenel_Gider", Child, false, "GenelGiderler1"},
    {Btn, "Tanımlamalar", "Döviz Tanımlama", "DvizTanmlama1Click", "TFormPara", Child, G, "DvizTanmlama1"},
    {Sub, "Tanımlamalar", "Banka Tanımlamaları", nullptr},
    {Btn, "Tanımlamalar/Banka Tanımlamaları", "Banka && Şube", "BankaTanmlamalar1Click", "TFormBankaSube", Child},
    {Btn, "Tanımlamalar/Banka Tanımlamaları", "Banka Hesabı", "BankaHesabTanm1Click", "TFormBankaHesap", Child},  // made a child window before it is shown
    {Btn, "Tanımlamalar/Banka Tanımlamaları", "Hesap Durumları", "dxBarButton12Click", "TFormHesap_Durum", Once},
    {Btn, "Tanımlamalar", "Kasa Tanımlama", "dxBarButton4Click", "TFormKasa_Tanim", Child},
    {Btn, "Tanımlamalar", "Kişiler", "Kiiler1Click", "TFormKisiler", Once, G},
    {Btn, "Tanımlamalar", "Cari Kart Bilgileri", "CariKartlar1Click", "TFormCari_Kart", Once},
    {Btn, "Tanımlamalar", "Şirket Tanımlaması", "irketTanmlamas1Click", "TFormSirket", Child, G, "irketTanmlamas1"},

    // ---- İşlemler
    {Sub, "", "İşlemler", "lemler2", nullptr, Action, false, nullptr, {}, Never},
    {Sub, "İşlemler", "Fatura", nullptr},
    {Sub, "İşlemler/Fatura", "Toptan Faturalama İşlemi", nullptr},
    {Btn, "İşlemler/Fatura/Toptan Faturalama İşlemi", "Toptan Satış Faturası", "ToptanSatFaturas1Click", "TFormSatis_Islem", Child, false, nullptr, {"Faturalı Toptan Satış", "Faturalı Toptan Satış"}},
    {Btn, "İşlemler/Fatura/Toptan Faturalama İşlemi", "Toptan Satış İade Faturası", "ToptanSatadeFaturas1Click", "TFormSatis_Islem", Child, false, nullptr, {"Faturalı Toptan Satış İade", "Faturalı Toptan Satış İade"}},
    {Sub, "İşlemler/Fatura", "Perakende Faturalama İşlemi", nullptr},
    {Btn, "İşlemler/Fatura/Perakende Faturalama İşlemi", "Perakende Satış Faturası", "PerakendeFa1Click", "TFormSatis_Islem", Child, false, nullptr, {"Faturalı Perakende Satış", "Faturalı Perakende Satış"}},
    {Btn, "İşlemler/Fatura/Perakende Faturalama İşlemi", "Perakende Satış İade Faturası", "PerakendeSatadeFaturas1Click", "TFormSatis_Islem", Child, false, nullptr, {"Faturalı Perakende Satış İade", "Faturalı Perakende Satış İade"}},
    {Sub, "İşlemler/Fatura", "Alış Faturalama İşlemi", nullptr},
    {Btn, "İşlemler/Fatura/Alış Faturalama İşlemi", "Mal Alış Faturası", "MalAlFaturas1Click", "TFormSatis_Islem", Child, false, nullptr, {"Faturalı Alış", "Faturalı Alış"}},
    {Btn, "İşlemler/Fatura/Alış Faturalama İşlemi", "Mal İade Alış Faturası", "MaladeAlFaturas1Click", "TFormSatis_Islem", Child, false, nullptr, {"Faturalı Alış İade", "Faturalı Alış İade"}},
    {Sub, "İşlemler/Fatura", "Hizmet Faturası", nullptr},
    {Btn, "İşlemler/Fatura/Hizmet Faturası", "Alınan Hizmet Faturası", "dxBarButton6Click", "TFormSatis_Islem", Child, false, nullptr, {"Alınan Hizmet Faturası", "Alınan Hizmet Faturası"}},
    {Btn, "İşlemler/Fatura/Hizmet Faturası", "Verilen Hizmet Faturası", "dxBarButton7Click", "TFormSatis_Islem", Child, false, nullptr, {"Verilen Hizmet Faturası", "Verilen Hizmet Faturası"}},
    {Btn, "İşlemler/Fatura", "Express Kasa", "ExpressKasa1Click", "TFormSatis_Islem", Child, G, nullptr, {"Express Kasa", "Express Satış"}},
    {Btn, "İşlemler/Fatura", "Express İade", "Expressade1Click", "TFormSatis_Islem", Child, false, nullptr, {"Express İade", "Express İade"}},
    {Btn, "İşlemler/Fatura", "Serbest Meslek Makbuzu", "dxBarButton65Click", "TFormSbt_Msk_Mkz", Child, G},
    {Sub, "İşlemler", "Irsaliye", nullptr},
    {Sub, "İşlemler/Irsaliye", "Satış İşlemi", nullptr},
    {Btn, "İşlemler/Irsaliye/Satış İşlemi", "Toptan Satış İrsaliyesi", "ToptanAlrsaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Toptan Satış", "Toptan Satış"}},
    {Btn, "İşlemler/Irsaliye/Satış İşlemi", "Toptan Satış İade İrsaliyesi", "ToptanSatadersaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Toptan Satış İade", "Toptan Satış İade"}},
    {Btn, "İşlemler/Irsaliye/Satış İşlemi", "Perakende Satış İrsaliyesi", "PerakendeAlrsaliyesi1Click", "TFormIrsaliye", Child, G, nullptr, {"Perakende Satış", "Perakende Satış"}},
    {Btn, "İşlemler/Irsaliye/Satış İşlemi", "Perakende Satış İade İrsaliyesi", "Pe1Click", "TFormIrsaliye", Child, false, nullptr, {"Perakende Satış İade", "Perakende Satış İade"}},
    {Sub, "İşlemler/Irsaliye", "Alış İşlemi", nullptr},
    {Btn, "İşlemler/Irsaliye/Alış İşlemi", "Alış İrsaliyesi", "Alrsaliyesi2Click", "TFormIrsaliye", Child, false, nullptr, {"Alış", "Alış"}},
    {Btn, "İşlemler/Irsaliye/Alış İşlemi", "Alış İade İrsaliyesi", "Aladersaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Alış İade", "Alış İade"}},
    {Sub, "İşlemler/Irsaliye", "Konsinye", nullptr},
    {Btn, "İşlemler/Irsaliye/Konsinye", "Konsinye Giriş İrsaliyesi", "AlnanKonsinyersaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Alınan Konsinye", "Alınan Konsinye"}},
    {Btn, "İşlemler/Irsaliye/Konsinye", "Konsinye Çıkış İrsaliyesi", "Konsinyekrsaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Verilen Konsinye", "Verilen Konsinye"}},
    {Btn, "İşlemler/Irsaliye/Konsinye", "Konsinye Giriş İade İrsaliyesi", "KonsinyeGiriadersaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Alınan İade Konsinye", "Alınan İade Konsinye"}},
    {Btn, "İşlemler/Irsaliye/Konsinye", "Konsinye Çıkış İade İrsaliyesi", "Konsinyekadersaliyesi1Click", "TFormIrsaliye", Child, false, nullptr, {"Verilen İade Konsinye", "Verilen İade Konsinye"}},
    {Btn, "İşlemler/Irsaliye", "Gaz İstasyonu", "dxBarButton43Click", nullptr, Action},  // starts the fuel-station program
    {Sub, "İşlemler", "Stok İşlemleri", nullptr},
    {Sub, "İşlemler/Stok İşlemleri", "Fişler", nullptr},
    {Btn, "İşlemler/Stok İşlemleri/Fişler", "Fire Fişi", "FireFii2Click", "TFormStokArtAzl", Child, false, nullptr, {"Fire", "Stok Fire"}},
    {Btn, "İşlemler/Stok İşlemleri/Fişler", "Sarf Fişi", "SarfFii1Click", "TFormStokArtAzl", Child, false, nullptr, {"Sarf", "Stok Sarf"}},
    {Btn, "İşlemler/Stok İşlemleri/Fişler", "Devir Fişi", "DevirFii1Click", "TFormStokArtAzl", Child, false, nullptr, {"Devir", "Stok Devir"}},
    {Btn, "İşlemler/Stok İşlemleri/Fişler", "Depo Fişi", "DepoFii1Click", "TFormDepo_Transfer", Once},
    {Sub, "İşlemler/Stok İşlemleri", "Hediye", nullptr},
    {Btn, "İşlemler/Stok İşlemleri/Hediye", "Alınan Hediye", "AlnanHediye1Click", "TFormIrsaliye", Child, false, nullptr, {"Alınan Hediye", "Alınan Hediye"}},
    {Btn, "İşlemler/Stok İşlemleri/Hediye", "Verilen Hediye", "VerilenHediye1Click", "TFormIrsaliye", Child, false, nullptr, {"Verilen Hediye", "Verilen Hediye"}},
    {Sub, "İşlemler/Stok İşlemleri", "Stok Artır/Azalt", nullptr},
    {Btn, "İşlemler/Stok İşlemleri/Stok Artır/Azalt", "Stok Artır", "StokArtr1Click", "TFormStokArtAzl", Child, false, nullptr, {"Stok Artır", "Stok Artır"}},
    {Btn, "İşlemler/Stok İşlemleri/Stok Artır/Azalt", "Stok Azalt", "StokAzalt1Click", "TFormStokArtAzl", Child, false, nullptr, {"Stok Azalt", "Stok Azalt"}},
    {Sub, "İşlemler/Stok İşlemleri", "Diğer İşlemler", nullptr},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Reyon Ürün Yerleştirme", "ReyonDzenleme1Click", "TFormReyon_Duzenle", Child, false, nullptr, {"Reyona Ekle", nullptr}},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Reyon'dan Ürün Kaldırma", "ReyondanrnKaldrma1Click", "TFormReyon_Duzenle", Child, false, nullptr, {"Reyondan Kaldır", nullptr}},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Reyon Bilgisi", "ReyonBilgisi1Click", "TFormReyonPer", Modal},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Hızlı Bilgi Değişikliği", "Hzl1Click", "TFormFiyatDuzenle", Modal, G},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Çalıntı Ürün Seri Numarası", "alntrnSeriNumaras1Click", "TFormCalinti_Mal", Child},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Alış Fiyat Listesi Takibi", "FiyatListesiTakibi1Click", "TFormAlis_Fiyat_Listesi_Hazirla", Once},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Stok İndirim Kalemleri", "StokndirimKalemleri1Click", "TFormIndirim_Kalemleri", Once},
    {Btn, "İşlemler/Stok İşlemleri/Diğer İşlemler", "Stok Sayım İşlemi", "dxBarButton49Click", "TFormStok_Sayim", Modal},
    {Sub, "İşlemler", "Sipariş", nullptr},
    {Btn, "İşlemler/Sipariş", "Müşteri'den Gelen Toptan Sipariş", "ToptanVerilenSipari1Click", "TFormSiparis", Child, false, nullptr, {"Toptan Gelen Sipariş", "Müşteri den Gelen Toptan Sipariş"}},
    {Btn, "İşlemler/Sipariş", "Müşteri'den Gelen Perakende Sipariş", "PerakendeVerilenSipari1Click", "TFormSiparis", Child, false, nullptr, {"Perakende Gelen Sipariş", "Müşteri den Gelen Perakende Sipariş"}},
    {Btn, "İşlemler/Sipariş", "Tedarikçiye Verilen Sipariş", "Al5Click", "TFormSiparis", Child, false, nullptr, {"Verilen Sipariş", "Tedarikçiye Verilen Sipariş"}},
    {Btn, "İşlemler/Sipariş", "Sipariş Düzenle", "dxBarButton34Click", "TFormSiparis_Alim_Listesi", Modal, G},
    {Sub, "İşlemler", "Proforma", nullptr},
    {Btn, "İşlemler/Proforma", "Müşteriye Verilen Toptan Proforma", "TGProformaClick", "TFormProforma", Child, false, nullptr, {"Toptan Gelen Proforma Fatura", "Müşteriye Verilen Toptan Proforma"}},
    {Btn, "İşlemler/Proforma", "Müşteriye Verilen Perakende Proforma", "dxBarButton2Click", "TFormProforma", Child, false, nullptr, {"Perakende Gelen Proforma Fatura", "Müşteriye Verilen Perakende Proforma"}},
    {Btn, "İşlemler/Proforma", "Tedarikçiden Gelen Proforma", "dxBarButton3Click", "TFormProforma", Child, false, nullptr, {"Verilen Proforma Fatura", "Tedarikçiden Gelen Proforma"}},
    {Sub, "İşlemler", "Döviz İşlemleri", nullptr},
    {Btn, "İşlemler/Döviz İşlemleri", "Günlük Kur Girişi", "GnlkKurGirii1Click", "TFormGunlukKur", Child, false, "GnlkKurGirii1"},
    {Btn, "İşlemler/Döviz İşlemleri", "Döviz Bilgilerini İnternetten Çek", "DovizBilgilerininternettenek1Click", nullptr, Action},  // fetches the day's rates
    {Btn, "İşlemler/Döviz İşlemleri", "Kasa Döviz Alış/Satış", "KasaDvizAl1Click", "TFormDovizSatis", Once, false, nullptr, {nullptr, "Döviz Alım Satım İşlemi"}},
    {Sub, "İşlemler", "Nakit", nullptr},
    {Btn, "İşlemler/Nakit", "Tahsilat Makbuzu", "TahsilatMakbuzu1Click", "TFormTahsilatMak1", Child, false, nullptr, {"Tahsilat", "Tahsilat İşlemi"}},
    {Btn, "İşlemler/Nakit", "Ödeme Makbuzu", "TediyeMakbuzu1Click", "TFormTahsilatMak1", Child, false, nullptr, {"Tediye", "Ödeme İşlemi"}},
    {Btn, "İşlemler/Nakit", "Günlük Kasa İşlemleri", "GnlkKasa1Click", "TFormKasa", Child, G, "GenelKasa1"},
    {Sub, "İşlemler", "Çek/Senet", nullptr},
    {Btn, "İşlemler/Çek/Senet", "Çek Alınması", "ekAlnmas1Click", "TFormCek", Child, false, "ekAlnmas1"},
    {Btn, "İşlemler/Çek/Senet", "Çek Verilmesi", "MteriekiledemeCiro1Click", "TFormCari_Cek_Ver", Child},
    {Btn, "İşlemler/Çek/Senet", "Senet Alınması", "SenetAlnmas1Click", "TFormSenet", Child, G},
    {Btn, "İşlemler/Çek/Senet", "Senet Verilmesi", "MteriSenetiyledemeCiro1Click", "TFormCari_Senet_Ver", Child},
    {Btn, "İşlemler/Çek/Senet", "Tahsilat", "ekiTahsilEtme1Click", "TFormCek_Tahsil", Child, G},
    {Btn, "İşlemler/Çek/Senet", " Ödeme", "ekdeme1Click", "TFormCekOde", Child, false, "ekdeme1"},
    {Btn, "İşlemler/Çek/Senet", "Karşılıksız-Protesto", "Karlkszekler2Click", "TFormKarsiliksizCek", Child, G},
    {Sub, "İşlemler", "Banka", nullptr},
    {Btn, "İşlemler/Banka", "Banka Virman", "BankaDziAl1Click", "TFormBankaDoviz", Once},
    {Btn, "İşlemler/Banka", "Mail Order Ödeme", "dxBarButton32Click", "TFormMail_Order_Odeme", Child},
    {Btn, "İşlemler/Banka", "Gelen Havale", "GelenHavele1Click", "TFormHavale", Child, G},
    {Btn, "İşlemler/Banka", "Giden Havale ", "GidenHavale1Click", "TFormGidenHavale", Child},
    {Btn, "İşlemler/Banka", "Hesaba Para Yatırma", "HesabaParaYatrma1Click", "TFormBankaYatirma", Child, G, nullptr, {"Para Yatır", nullptr}},  // caption as designed
    {Btn, "İşlemler/Banka", "Hesaptan Para Çekme", "HesaptanParaekme1Click", "TFormBankaYatirma", Child, false, nullptr, {"Para Çek", "Bankadan Para Çekme"}},
    {Btn, "İşlemler/Banka", "Mail Order Devir", "dxBarButton33Click", "TFormMail_Order_Devir", Child, G},
    {Btn, "İşlemler/Banka", "Banka Açılış Fişi", "BankaAlFii1Click", "TFormBankaOdeme", Child, false, nullptr, {"Banka Açılış Fişi", "Banka Açılış Fişi"}},
    {Btn, "İşlemler/Banka", "Banka'dan Ödeme", "Bankadademe1Click", "TFormBankaOdeme", Child, false, nullptr, {"Bankadan Para Ödeme", "Bankadan Para Ödeme"}},
    {Btn, "İşlemler/Banka", "Banka Faiz Gelirleri", "BankaFaizGelirleri1Click", "TFormBankaOdeme", Child, false, nullptr, {"Banka Faiz Gelirleri", "Banka Faiz Gelirleri"}},
    {Sub, "İşlemler", "Diğer Cari İşlemler", nullptr},
    {Btn, "İşlemler/Diğer Cari İşlemler", "Cari Borçlandır", "DierFiler1Click", "TFormTahsilatMak", Child, false, nullptr, {"Cari Borçlandır", "Cari Borçlandır"}},
    {Btn, "İşlemler/Diğer Cari İşlemler", "Cari Alacaklandır", "CariAlacaklandr1Click", "TFormTahsilatMak", Child, false, nullptr, {"Cari Alacaklandır", "Cari Alacaklandır"}},
    {Btn, "İşlemler/Diğer Cari İşlemler", "Virman İşlemleri", "dxBarButton29Click", "TFormVirman", Once, G},
    {Btn, "İşlemler/Diğer Cari İşlemler", "Hızlı Cari İşlem", "dxBarButton48Click", "TFormHizli_Cari", Child},
    {Sub, "İşlemler", "Giderler", nullptr},
    {Btn, "İşlemler/Giderler", "Personel Maaşı", "PersonelMaa1Click", "TFormTahsilatMak", Child, false, nullptr, {"Personel Maaş", "Personel Maaşı"}},
    {Btn, "İşlemler/Giderler", "Genel Giderler", "GenelGiderler3Click", "TFormTahsilatMak", Child, false, nullptr, {"Genel Giderler", "Genel Giderler"}},
    {Btn, "İşlemler", "Üretim İşlemleri", "dxBarButton44Click", nullptr, Action},  // starts the production program
    {Btn, "İşlemler", "Görüşmeler", "RandevuAyarla1Click", "TFormRandevu_Belirleme", Once},

    // ---- Teknik Servis
    {Sub, "", "Teknik Servis", "Arzalemleri1", nullptr, Action, false, nullptr, {}, Never},
    {Btn, "Teknik Servis", "Gelen Arızalar", "GelenArzalar1Click", "TFormAriza_Form", Once, false, nullptr, {"Gelen Ariza", nullptr}},  // with Ana_Sistem2.Servis_Parca_Basla "True" the tracking dialog TFormAriza_Alt follows, modal
    {Btn, "Teknik Servis", "Giden Arızalar", "GidenArzalar1Click", "TFormGiden_Ariza_Form", Once, false, nullptr, {"Giden Arıza Formu", nullptr}},
    {Btn, "Teknik Servis", "Servis Bedelleri", "ServisBedelleri1Click", "TFormServis_Bedelleri", Once},

    // ---- Raporlar
    {Sub, "", "Raporlar", "Raporlar1", nullptr, Action, false, nullptr, {}, Never},
    {Sub, "Raporlar", "Cari Raporlar", nullptr},
    {Sub, "Raporlar/Cari Raporlar", "Genel Borç/Alacak Döküm", nullptr},
    {Btn, "Raporlar/Cari Raporlar/Genel Borç/Alacak Döküm", "Genel Borç && Alacak Raporu", "BorAlacakRaporu1Click", "TFormVadeRaporu", Child},
    {Btn, "Raporlar/Cari Raporlar/Genel Borç/Alacak Döküm", "Genel Borçlarım", "Borlarm1Click", "TFormVadeRaporu", Child, G},
    {Btn, "Raporlar/Cari Raporlar/Genel Borç/Alacak Döküm", "Genel Alacaklarım", "Alacaklarm1Click", "TFormVadeRaporu", Child},
    {Btn, "Raporlar/Cari Raporlar/Genel Borç/Alacak Döküm", "Vadesi Gelen Borçlarım", "VadesiGelenBorlarm1Click", "TFormVadeRaporu", Child, G},
    {Btn, "Raporlar/Cari Raporlar/Genel Borç/Alacak Döküm", "Vadesi Gelen Alacaklarım", "VadesiGelenAlacaklarm1Click", "TFormVadeRaporu", Child},
    {Btn, "Raporlar/Cari Raporlar", "Cari Hareket Raporu", "dxBarButton50Click", "TFormCari_Hareket_Raporu", Child},
    {Btn, "Raporlar/Cari Raporlar", "Cari Hesap Özeti", "CariHesapzeti1Click", "TFormCariHesapOzeti", Once},
    {Btn, "Raporlar/Cari Raporlar", "Hesap Extrası", "DevirliCariDkm1Click", "TFormDevirCariDokum", Child, false, "DevirliCariDkm1"},
    {Btn, "Raporlar/Cari Raporlar", "Muavin Defter", "MuavinDefter1Click", "TFormDevirCariDokum", Child, false, "DevirliCariDkm1", {nullptr, "Muavin Defter"}},
    {Btn, "Raporlar/Cari Raporlar", "Ayrıntılı Hesap Extrası", "dxBarButton16Click", "TFormAyrintili_Extra", Once},
    {Btn, "Raporlar/Cari Raporlar", "Muavin Defter", "dxBarButton45Click", "TFormMuavin_Defter", Modal},
    {Btn, "Raporlar/Cari Raporlar", "Adat Raporu", "dxBarButton9Click", "TFormDevirCariDokum", Child, false, "DevirliCariDkm1", {nullptr, "Adat Defteri"}},
    {Btn, "Raporlar/Cari Raporlar", "Ortalama Borç Alacak Raporu", "dxBarButton66Click", "TFormA_B_Avg", Modal},
    {Btn, "Raporlar/Cari Raporlar", "Yapılacak Ödemeler", "dxBarButtonYOdemeClick", "TFormBorc_Alacak", Modal, G},
    {Btn, "Raporlar/Cari Raporlar", "Yapılacak Tahsilatlar", "dxBarButtonYTahsilatClick", "TFormBorc_Alacak", Modal},
    {Btn, "Raporlar/Cari Raporlar", "Durum Raporu", "dxBarButton11Click", "TFormDurum_Raporu", Modal, G},
    {Btn, "Raporlar/Cari Raporlar", "Dönemlik Durum Raporu", "dxBarButton54Click", "TFormGider_Raporlari", Child},
    {Btn, "Raporlar/Cari Raporlar", "Ödeme Analizi", "dxBarButton57Click", "TFormGunluk_Kasa_Raporu", Child},

    {Sub, "Raporlar", "Stok Raporları", nullptr},
    {Sub, "Raporlar/Stok Raporları", "Hareket Listesi", nullptr},
    {Btn, "Raporlar/Stok Raporları/Hareket Listesi", "Stok Hareketi", "StokHareketi1Click", "TFormHareket", Child, false, nullptr, {nullptr, "Stok Hareketi"}},
    {Btn, "Raporlar/Stok Raporları/Hareket Listesi", "Grup Hareketi", "GrupHareketi1Click", "TFormHareket", Child, false, nullptr, {nullptr, "Grup Hareketi"}},
    {Btn, "Raporlar/Stok Raporları/Hareket Listesi", "Depo Hareketi", "DepoHareketi1Click", "TFormHareket", Child, false, nullptr, {nullptr, "Depo Hareketi"}},
    {Btn, "Raporlar/Stok Raporları/Hareket Listesi", "Reyon Hareketi", "ReyonHareketi1Click", "TFormHareket", Child, false, nullptr, {nullptr, "Reyon Hareketi"}},
    {Sub, "Raporlar/Stok Raporları", "Hareket Raporları", nullptr},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Stok Hareket Raporlari", "StokHareketRaporlari1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Stok Hareket Raporları (Depo)", "StokHareketRaporlarDepo1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Stok Hareket Raporları (Cari Kod)", "dxBarButton15Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Stok Hareket Raporları (Depo-Cari Kod)", "StokHareketRaporlarCariKod1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Depo Hareket Raporları", "DepoHareketRaporlar1Click", "TFormHareket_Rapor", Child, G},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Depo Hareket Raporları (Stok Kodu)", "DepoHareketRaporlarStokKodu1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Depo Hareket Raporları (Cari Kod)", "DepoHareketRaporlarCariKod1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Cari Hesap Hareketi", "CariHesapHareketi1Click", "TFormHareket_Rapor", Child, G},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Cari Hesap Hareketi (Stok Kodu)", "CariHesapHareketiStokKodu1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Cari Hesap Hareketi (Depo)", "CariHesapHareketiDepo1Click", "TFormHareket_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Hareket Raporları", "Hareket Görmeyen Stoklar ve İade Düzenlemesi", "HareketGrmeyenStoklar1Click", "TFormHareket_Durum", Modal, G},
    // The transaction reports and summaries come from kFamilies below.
    {Sub, "Raporlar/Stok Raporları", "Genel Stok İşlem Raporu", nullptr},
    {Sub, "Raporlar/Stok Raporları", "Stok İşlem Özeti", nullptr},
    {Sub, "Raporlar/Stok Raporları", "Seri No Hareket Takip", nullptr},
    {Btn, "Raporlar/Stok Raporları/Seri No Hareket Takip", "Ürüne Göre Seri Numaralı Takip", "rneGreSeriNumaralTakip1Click", "TFormStok_Takip", Child},
    {Btn, "Raporlar/Stok Raporları/Seri No Hareket Takip", "Müşteri Seri Numarasına Göre", "MteriyeGreSeriNumaralTakip1Click", "TFormStok_Takip", Child},
    {Sub, "Raporlar/Stok Raporları", "Lot/Miad Raporları", nullptr},
    {Btn, "Raporlar/Stok Raporları/Lot/Miad Raporları", "Lot/Miad Raporu", "dxBarButton35Click", "TFormLot_Rapor", Child},
    {Btn, "Raporlar/Stok Raporları/Lot/Miad Raporları", "Stoklardaki Lot/Miad Bilgisi", "dxBarButton39Click", "TFormLot_Kalan", Modal},
    {Sub, "Raporlar/Stok Raporları", "Analizi", nullptr},
    {Sub, "Raporlar/Stok Raporları/Analizi", "Kar Analizi Yap", nullptr},
    {Btn, "Raporlar/Stok Raporları/Analizi/Kar Analizi Yap", "Ürün'e  Göre", "dxBarButton23Click", "TFormKar_Analizi", Modal},
    {Btn, "Raporlar/Stok Raporları/Analizi/Kar Analizi Yap", "Depo'ya Göre", "dxBarButton24Click", "TFormKar_Analizi", Modal},
    {Btn, "Raporlar/Stok Raporları/Analizi/Kar Analizi Yap", "Maliyet Analizi (Ayrıntılı)", "MaliyetAnalizi1Click", "TFormMAnaliz", Modal, G},
    {Btn, "Raporlar/Stok Raporları/Analizi/Kar Analizi Yap", "Maliyet Analizi", "MaliyetAnalizi3Click", "TFormMAnaliz", Modal, false, nullptr, {nullptr, "Maliyet Analizi"}},
    {Sub, "Raporlar/Stok Raporları/Analizi", "Envanter", nullptr},
    {Btn, "Raporlar/Stok Raporları/Analizi/Envanter", "Ayrıntılı Envanter", "dxBarButton19Click", "TFormAlisMaliyet", Modal},
    {Btn, "Raporlar/Stok Raporları/Analizi/Envanter", "Ayrıntılı Envanter (Depo)", "dxBarButton20Click", "TFormAlisMaliyet", Modal},
    {Btn, "Raporlar/Stok Raporları/Analizi/Envanter", "Özet Envanter", "dxBarButton21Click", "TFormAlisMaliyet", Modal, G},
    {Btn, "Raporlar/Stok Raporları/Analizi/Envanter", "Özet Envanter (Depo)", "dxBarButton22Click", "TFormAlisMaliyet", Modal},
    {Btn, "Raporlar/Stok Raporları/Analizi/Envanter", "Dönem Envanter Raporu", "dxBarButton67Click", "TFormDonem_Ici_Env", Modal, G},
    {Btn, "Raporlar/Stok Raporları/Analizi", "İşlem Analizi", "dxBarButton1Click", "TFormSatis_Grafik", Modal},
    {Btn, "Raporlar/Stok Raporları", "Günlük Satış Raporu", "dxBarButton38Click", "TFormStok_Izlem_Ozet", Child, G, nullptr, {nullptr, "Satış İşlem Raporu"}},
    {Btn, "Raporlar/Stok Raporları", "Fatura İşlem Listesi", "FaturalemListesi1Click", "TFormFatura_Ara", Child},
    {Btn, "Raporlar/Stok Raporları", "Stok İşlem Listesi", "lemListesi1Click", "TFormSeri_No_Ara", Child, false, "lemListesi1"},
    {Btn, "Raporlar/Stok Raporları", "Genel Stok Durumu", "GenelStokDurumu1Click", "TFormgenel_Stok_Durum", Child},
    {Btn, "Raporlar/Stok Raporları", "Genel Stok Durumu (Fiyat)", "dxBarButton18Click", "TFormDepo_Stok_Takip", Modal, false, nullptr, {nullptr, "Genel Stok Durumu {Fiyat}"}},
    {Btn, "Raporlar/Stok Raporları", "Genel Stok Hareketi", "StokHareketi2Click", "TFormStok_Rapor", Child, false, "StokHareketi2"},
    {Btn, "Raporlar/Stok Raporları", "Kritik ve Azami Stok Durumu", "KritikveAzamiStokDurumu1Click", "TFormKritik_Azami", Once},
    {Btn, "Raporlar/Stok Raporları", "Stok Reyon Takip", "GenelStokDurumu21Click", "TFormReyon_Stok_Takip", Modal},
    {Btn, "Raporlar/Stok Raporları", "Stok Depo Takibi", "StokDepoTakip1Click", "TFormDepo_Stok_Takip", Modal},
    {Btn, "Raporlar/Stok Raporları", "Beden Renk Listesi", "dxBarButton59Click", "TFormRenk_Beden_Kalan", Modal},
    {Btn, "Raporlar/Stok Raporları", "Stok Alımı Hazırlama", "AlFiyatTakibi1Click", "TFormAlis_Fiyat_Listesi", Once},
    {Btn, "Raporlar/Stok Raporları", "Fiyat Listesi && Etiket && Barkod", "StokBilgisi1Click", "TFormUrunBilgisi", Once},

    {Sub, "Raporlar", "Çek Senet Raporları", nullptr},
    {Btn, "Raporlar/Çek Senet Raporları", "Portföy Listesi", "PortfyListesi1Click", "TFormPortfoy_Listesi", Modal},
    {Btn, "Raporlar/Çek Senet Raporları", "Çek Senet Listesi", "ekSenetListesi1Click", "TFormCekSenetListesi", Child},
    {Btn, "Raporlar/Çek Senet Raporları", "Genel Reeskont", "GenelReeskont1Click", "TFormCekSenetRees", Child},
    {Sub, "Raporlar", "Banka Raporları", nullptr},
    {Btn, "Raporlar/Banka Raporları", "Banka Genel Liste", "GenelListe1Click", "TFormHesabim", Child},
    {Btn, "Raporlar/Banka Raporları", "Hesap Numarasına Göre", "HesapNumarasnaGre1Click", "TFormHesabim", Child},
    {Sub, "Raporlar", "Gider Raporları", nullptr},
    {Btn, "Raporlar/Gider Raporları", "Genel Gider Raporu", "GenelGiderler4Click", "TFormMaasRapor", Child, false, nullptr, {"Genel Giderler", "Genel Giderler Raporu"}},
    {Btn, "Raporlar/Gider Raporları", "Genel Gider Raporları (Toplamlı)", "dxBarButton55Click", "TFormAylik_Rapor", Child},
    {Btn, "Raporlar/Gider Raporları", "Personel Maaş Raporu", "PersonelMaaRaporu1Click", "TFormMaasRapor", Child, false, nullptr, {"Personel Maaş", "Personel Maaş Raporu"}},
    {Btn, "Raporlar/Gider Raporları", "Kalan Maaş", "dxBarButton14Click", "TFormKalan_Maas", Child},
    {Btn, "Raporlar/Gider Raporları", "Personel Primleri", "PersonelPrimleri1Click", "TFormPersonelPrimleri", Once},
    {Sub, "Raporlar", "Sipariş Raporları", nullptr},
    {Link, "Raporlar/Sipariş Raporları", "Sipariş Düzenle", "dxBarButton34Click"},
    {Btn, "Raporlar/Sipariş Raporları", "Sipariş Durumunda Olanlar", "SipariGenelRaporu1Click", "TFormF_Siz_Irsaliye", Modal},
    {Btn, "Raporlar/Sipariş Raporları", "Müşteri'den Gelen Sipariş Toplamı", "AlnanSipariToplam1Click", "TFormSiparis_Toplam", Modal, false, nullptr, {nullptr, "Alınan Sipariş"}},
    {Btn, "Raporlar/Sipariş Raporları", "Tedarikçi'ye Verilen Sipariş Toplamı", "VerilenSipariToplam1Click", "TFormSiparis_Toplam", Modal, false, nullptr, {nullptr, "Verilen Sipariş"}},
    {Btn, "Raporlar/Sipariş Raporları", "Müşteri'den Gelen Sipariş Toplamı (Cari Kod)", "AlnanSipariToplamCariKod1Click", "TFormSiparis_Toplam", Modal, false, nullptr, {nullptr, "Alınan Sipariş (Cari Kod)"}},
    {Btn, "Raporlar/Sipariş Raporları", "Tedarikçi'ye Verilen  Sipariş Toplamı (Cari Kod)", "VerilenSipariToplamCariKod1Click", "TFormSiparis_Toplam", Modal, false, nullptr, {nullptr, "Verilen Sipariş (Cari Kod)"}},
    {Btn, "Raporlar/Sipariş Raporları", "Müşteri'den Gelen Sipariş Raporu (Stok)", "dxBarButton36Click", "TFormSiparis_Toplam", Modal, false, nullptr, {nullptr, "Alınan Sipariş (Stok)"}},
    {Btn, "Raporlar/Sipariş Raporları", "Tedarikçi'ye Verilen Sipariş Toplamı (Stok)", "dxBarButton37Click", "TFormSiparis_Toplam", Modal, false, nullptr, {nullptr, "Verilen Sipariş (Stok)"}},
    {Btn, "Raporlar/Sipariş Raporları", "Teklif Rapor", "ToolButton6Click", "TFormMorva_Rapor", Modal},  // the quotes report, which the system's bar left without a button
    {Sub, "Raporlar", "Genel Listeler", nullptr},
    {Btn, "Raporlar/Genel Listeler", "Cari Kart Ara", "dxBarButtonMusAraClick", "TFormMusAra", Modal, false, "dxBarButtonMusAra", {}, Always, "Ctrl+B"},  // disabled while the search is open
    {Btn, "Raporlar/Genel Listeler", "Stok Durum GözAt", "StokDurumGzAt1Click", "TFormCinsAra", Modal, false, "StokDurumGzAt1", {nullptr, "Ürün Tara"}, Always, "Ctrl+Q"},  // disabled while the search is open
    {Btn, "Raporlar/Genel Listeler", "Geçmiş Kur Bilgileri", "GemiKurBilgileri1Click", "TFormGecmisPara", Child},
    {Btn, "Raporlar/Genel Listeler", "Adres Etiket", "CariKartEtiketBasm1Click", "TFormMusAra", Child, false, "dxBarButtonMusAra"},  // "Cari Kart Ara" waits until it closes
    {Btn, "Raporlar/Genel Listeler", "Görüşme Zamanları", "dxBarButton17Click", nullptr, Action, false, nullptr, {}, Never},  // does nothing
    {Btn, "Raporlar/Genel Listeler", "Cari Alacaklandır Listesi", "dxBarButton26Click", "TFormMaasRapor", Child, false, nullptr, {"Cari Alacaklandır", "Cari Alacaklandır"}},
    {Btn, "Raporlar/Genel Listeler", "Cari Borçlandır Listesi", "dxBarButton27Click", "TFormMaasRapor", Child, false, nullptr, {"Cari Borçlandır", "Cari Borçlandır"}},
    {Sub, "Raporlar", "Fatura Raporları", nullptr},
    {Btn, "Raporlar/Fatura Raporları", "Faturalanmamış İrsaliyeler", "Faturalanmamrsaliyeler1Click", "TFormF_Siz_Irsaliye", Modal},
    {Btn, "Raporlar/Fatura Raporları", "İşlem+İndirim+Masraf+Kdv", "KDVndirimMasraflem1Click", "TFormKdvRapor", Child, false, "KDVndirimMasraflem1"},
    {Btn, "Raporlar/Fatura Raporları", "Fatura İcmal Listesi (Tüm Kdv'ler)", "KdvRaporlar1Click", "TFormKdv_Raporlari", Child, false, nullptr, {nullptr, "Fatura İcmal Listesi"}},
    {Btn, "Raporlar/Fatura Raporları", "Fatura Kdv Listesi", "FaturaKdvListesi1Click", "TFormKdv_Raporlari", Child, false, nullptr, {nullptr, "Fatura Kdv Listesi"}},
    {Btn, "Raporlar/Fatura Raporları", "Genel Kdv", "dxBarButton13Click", "TFormGenel_Kdv_Raporu", Child},
    {Sub, "Raporlar", "Tahsilat/Ödeme Raporları", nullptr},
    {Btn, "Raporlar/Tahsilat/Ödeme Raporları", "Tahsilat Raporu", "TahsilatRaporlar1Click", "TFormMaasRapor", Child, false, nullptr, {"Tahsilat", "Tahsilat Raporu"}},
    {Btn, "Raporlar/Tahsilat/Ödeme Raporları", "Ödeme Raporu", "TediyeRaporu1Click", "TFormMaasRapor", Child, false, nullptr, {"Tediye", "Ödeme Raporu"}},
    {Sub, "Raporlar", "Teknik Servis Raporları", nullptr},
    {Btn, "Raporlar/Teknik Servis Raporları", "Ariza Raporu", "ArizaRaporu1Click", "TFormAriza_Rapor", Modal},
    {Sub, "Raporlar", "Kasa Raporu", nullptr, nullptr, Action, G},
    {Btn, "Raporlar/Kasa Raporu", "Genel Kasa", "GenelKasa1Click", "TFormKasa", Child},
    {Btn, "Raporlar/Kasa Raporu", "Kasa Dağılım Raporu", "dxBarButton56Click", "TFormKasa_Dagilim", Modal},

    // ---- Parametreler
    {Sub, "", "Parametreler", "Parametreler1", nullptr, Action, false, nullptr, {}, Never},
    {Sub, "Parametreler", "Ürün", nullptr},
    {Btn, "Parametreler/Ürün", "Ürün Özellikleri", "rnzellikleri1Click", "TFormMaasDurum", Child},  // retargeted to TableOzellik: caption "Ürün Özellikleri"; column Ozellik "Özellik"; DBCheckBox1 on Genel
    {Btn, "Parametreler/Ürün", "Ürün Grubu", "MalGrubu1Click", "TFormMal_Grup", Once},
    {Btn, "Parametreler/Ürün", "Grup Özellikler", "Grupzellikler1Click", "TFormGrupOzellik", Once},
    {Btn, "Parametreler/Ürün", "Kategori && Alt. Kateg ", "MarkaModel1Click", "TFormMarkaModel", Once},
    {Btn, "Parametreler/Ürün", "Renk", "Renk1Click", "TFormRenk", Child, false, "Renk1"},
    {Btn, "Parametreler/Ürün", "Reyon Tanımlamaları", "ReyonTanmlamalar2Click", "TFormReyon", Child, false, "ReyonTanmlamalar2"},
    {Btn, "Parametreler/Ürün", "Depo Tanımlamaları", "DepoTanmlamlar1Click", "TFormDepo", Child, false, "DepoTanmlamlar1"},
    {Btn, "Parametreler/Ürün", "Özel Kod Tanımlama", "zelKodTanmlama1Click", "TFormOzel_Kod", Child, false, "zelKodTanmlama1"},
    {Btn, "Parametreler/Ürün", "Teklif Cinsi", "TeklifCinsi1Click", "TFormStatu", Child},  // retargeted to Teklif_Cinsi.Teklif_Adi: caption "Teklif Türleri", title "Teklif Adı"
    {Btn, "Parametreler/Ürün", "Teklif ve Sipariş Modeli", "dxBarButton40Click", "TFormTeklif_Siparis_Modeli_Alt", Child},
    {Btn, "Parametreler/Ürün", "Servis Grubu", "dxBarButton51Click", "TFormStatu", Child},  // retargeted to Servis_Grubu: caption and title "Servis Grupları"
    {Btn, "Parametreler/Ürün", "Stok İşlem Tipi", "dxBarButton61Click", "TFormStatu", Child},  // retargeted to Stok_Islem_Tipi, reopened: caption "Stok İşlem Tipi", title "İşlem Tipi"
    {Sub, "Parametreler", "Cari", nullptr},
    {Btn, "Parametreler/Cari", "Fiş Türü", "FiTr1Click", "TFormFis_Turu", Once},
    {Btn, "Parametreler/Cari", "Kdv Oranı", "dxBarButton58Click", "TFormKdv_Prm", Modal},
    {Btn, "Parametreler/Cari", "Ödeme Çeşiti", "demeeiti1Click", "TFormOdeme_Ces", Child, false, "demeeiti1"},
    {Btn, "Parametreler/Cari", "Adres Tipi", "AdresTipi1Click", "TFormStatu", Child},  // retargeted to Adres_Tip: caption and title "Adres Tipi"
    {Btn, "Parametreler/Cari", "Cari Tipleri", "dxBarButton42Click", "TFormStatu", Child},  // retargeted to Firma_Tipleri: "Müşteri Tipleri"/"Müşteri Tipi" with Sistem.Morva_Mod "True", else "Cari Tipler"
    {Btn, "Parametreler/Cari", "Semt", "Semt1Click", "TFormStatu", Child},  // retargeted to Semt: caption and title "Semt"
    {Btn, "Parametreler/Cari", "İl Bilgisi", "dxBarButton46Click", "TFormStatu", Child},  // retargeted to Il_Bilgileri.Il_Adi, reopened: caption and title "İl Bilgisi"
    {Btn, "Parametreler/Cari", "Konum", "dxBarButton5Click", "TFormStatu", Child},  // retargeted to Konum, reopened: caption and title "Konum"
    {Btn, "Parametreler/Cari", "Genel Gider Türü", "dxBarButton25Click", "TFormStatu", Child},  // retargeted to Genel_Gider_Turu: caption "Genel Gider", title "Genel Gider Türü"
    {Btn, "Parametreler/Cari", "Banka Hesap Grupları", "dxBarButton31Click", "TFormStatu", Child},  // retargeted to Bnk_Hesap_Grup.Hesap_Grup_Adi: caption and title "Banka Hesap Grubu"
    {Btn, "Parametreler/Cari", "Ek Açıklamalar", "dxBarButton47Click", "TFormEk_Aciklamalar", Child},
    {Sub, "Parametreler", "Personel", nullptr},
    {Btn, "Parametreler/Personel", "Çalışma Şekli", "almaekli1Click", "TFormCalismaSekli", Child, false, "almaekli1"},
    {Btn, "Parametreler/Personel", "Departman", "Departman1Click", "TFormDepartman", Child, false, "Departman1"},
    {Btn, "Parametreler/Personel", "Statü", "Stat1Click", "TFormStatu", Child},  // as designed, on Statu
    {Btn, "Parametreler/Personel", "Görev", "Grev1Click", "TFormGorev", Child, false, "Grev1"},
    {Btn, "Parametreler/Personel", "Maaş Dönemleri", "MaaDnemleri1Click", "TFormMaasDonem", Child, false, "MaaDnemleri1"},
    {Btn, "Parametreler/Personel", "Maaş Durumu", "MaaDurumu1Click", "TFormMaasDurum", Child, false, "MaaDurumu1"},
    {Btn, "Parametreler/Personel", "Meslek", "Meslek1Click", "TFormMeslek", Child, false, "Meslek1"},
    {Btn, "Parametreler/Personel", "Sendika", "Sendika1Click", "TFormSendika", Child, false, "Sendika1"},
    {Btn, "Parametreler/Personel", "Yabancı Dil", "YabancDil1Click", "TFormYDil", Child, false, "YabancDil1"},
    {Btn, "Parametreler/Personel", "Özel Şartlar", "zelartlar1Click", "TFormOzelSartlar", Child, false, "zelartlar1"},
    {Sub, "Parametreler", "Sekreterya/Randevu", nullptr},
    {Btn, "Parametreler/Sekreterya/Randevu", "Başvuru Sebebi", "BavuruSebebi1Click", "TFormStatu", Child},  // retargeted to Basvuru_Sebep.Bas_Sebebi: caption and title "Başvuru Sebebi"
    {Btn, "Parametreler/Sekreterya/Randevu", "Görüşme Neticeleri", "dxBarButton41Click", "TFormStatu", Child},  // retargeted to Gorusme_Netice.Gorusme_Neticesi: caption and title "Görüşme Neticesi"

    // ---- Hesaplamalar ve Ayarlar
    {Sub, "", "Hesaplamalar ve Ayarlar", "HesaplamalarveAyarlar1", nullptr, Action, G, nullptr, {}, Never},
    {Sub, "Hesaplamalar ve Ayarlar", "Kod Değişiklikleri", nullptr},
    {Btn, "Hesaplamalar ve Ayarlar/Kod Değişiklikleri", "Cari Kod Değişikliği", "CariKodDeiiklii1Click", "TFormCari_Kod_Degistir", Modal},  // network warning first; Relation_Tip "Cari_Kod"; codes of Cari_Kod
    {Btn, "Hesaplamalar ve Ayarlar/Kod Değişiklikleri", "Müsteri Kodu Değişikliği", "Msteri1Click", "TFormCari_Kod_Degistir", Modal, false, nullptr, {nullptr, "Müşteri No Değişikliği"}},  // network warning first; Relation_Tip "Musteri_No"; codes of Musteri
    {Btn, "Hesaplamalar ve Ayarlar/Kod Değişiklikleri", "Stok Kodu Değişikliği", "StokKoduDeiiklii1Click", "TFormCari_Kod_Degistir", Modal},  // network warning first; Relation_Tip "Mal_Kodu"; codes of Stok
    {Btn, "Hesaplamalar ve Ayarlar/Kod Değişiklikleri", "Personel Kodu Değiştir", "dxBarButton53Click", "TFormCari_Kod_Degistir", Modal, false, nullptr, {nullptr, "Cari Kod Değişikliği"}},  // network warning first; Relation_Tip "Personel_Kodu"; Cari_Kod rows of Cins "Personel"
    {Sub, "Hesaplamalar ve Ayarlar", "Fiyat Değişiklikleri", nullptr},
    {Btn, "Hesaplamalar ve Ayarlar/Fiyat Değişiklikleri", "Özel Koda Bağlı Fiyat Değişikliği", "KodDeiiklii1Click", "TFormKodla_Degistir", Modal},
    {Btn, "Hesaplamalar ve Ayarlar/Fiyat Değişiklikleri", "Toplu Bilgi Değişikliği", "KdvDeiiklikleri1Click", "TFormKdv_Degistir", Modal},
    {Sub, "Hesaplamalar ve Ayarlar", "Personel", nullptr},
    {Btn, "Hesaplamalar ve Ayarlar/Personel", "Mal Bazlı Prim Tablosu", "MalBazlPrimTablosu1Click", "TFormMal_Bazli_Prim", Once},
    {Btn, "Hesaplamalar ve Ayarlar/Personel", "Prim Hesaplama", "PrimHesaplama1Click", "TFormPrim", Child, false, "PrimHesaplama1", {}, Never, nullptr, true},
    {Btn, "Hesaplamalar ve Ayarlar/Personel", "Personel Prim Hesaplama", "PersonelPrimHesaplama1Click", "TFormPersonel_Prim_Hesaplama", Once},
    {Sub, "Hesaplamalar ve Ayarlar", "Bakım İşlemleri", nullptr},
    {Btn, "Hesaplamalar ve Ayarlar/Bakım İşlemleri", "Cari Kontrol (Satış İşlem)", "CariKontrolSatlem1Click", nullptr, Action, false, nullptr, {}, Never},  // does nothing
    {Btn, "Hesaplamalar ve Ayarlar/Bakım İşlemleri", "Kod Kontrolü", "CariKodKontrol1Click", "TFormCariKodCont", Modal},
    {Btn, "Hesaplamalar ve Ayarlar/Bakım İşlemleri", "Bilgileri Sil", "BilgileriSil1Click", nullptr, Action},  // no list of the menu places it: here, after "Kod Kontrolü"; warns, then opens TFormVeril_Tabani_Bosalt modally (openTableEmptying)
    {Btn, "Hesaplamalar ve Ayarlar/Bakım İşlemleri", "Stok İşlem Kontrolü", "SatAlKontroller1Click", nullptr, Action, false, nullptr, {}, Never},  // does nothing
    {Btn, "Hesaplamalar ve Ayarlar", "İndirim Dilimleri", "ndirimDilimleri1Click", "TFormIndirim_Dilim", Child, G},  // a separate modeless window
    {Btn, "Hesaplamalar ve Ayarlar", "Grup İndirimleri", "dxBarButton30Click", "TFormGrup_Indirim", Child},
    {Btn, "Hesaplamalar ve Ayarlar", "Vade Hesaplamaları", "VadeHesaplamalar1Click", "TFormVade", Modal},
    {Btn, "Hesaplamalar ve Ayarlar", "Gecikme Faizi Oranları", "GecikmeFaiziOranlar1Click", "TFormVade", Modal},  // no list of the menu places it: here, after "Vade Hesaplamaları"
    {Btn, "Hesaplamalar ve Ayarlar", "Uyarı Risk Sınırları", "UyarRiskSnrlar1Click", "TFormUyari_Risk", Child},
    {Btn, "Hesaplamalar ve Ayarlar", "Stok Kota", "dxBarButton52Click", "TFormStok_Kota", Child},
    {Btn, "Hesaplamalar ve Ayarlar", "İthalat Dosyası", "dxBarButton60Click", "TFormIthalat", Modal},
    {Btn, "Hesaplamalar ve Ayarlar", "Toplu Cari İşlemler", "dxBarButton63Click", "TFormBorc_Alacak_Dagitim", Modal},
    {Btn, "Hesaplamalar ve Ayarlar", "Dışarıdan Veri Al", "dxBarButton62Click", "TFormUrun_Aktarim", Modal},
    {Btn, "Hesaplamalar ve Ayarlar", "Fatura İrsaliye Kontrolü", "FaturarsaliyeKontrol1Click", nullptr, Action, G, nullptr, {}, Never, nullptr, true},  // no handler
    {Btn, "Hesaplamalar ve Ayarlar", "Menü Yönetim Sistemi", "MenYnetimSistemi1Click", "TFormHaklar", Modal},
    {Btn, "Hesaplamalar ve Ayarlar", "Program Ayarları", "ProgramAyalar1Click", "TFormAyarlar", Modal},
    {Btn, "Hesaplamalar ve Ayarlar", "Hata Denetimi", "HataGster1Click", nullptr, Action},  // switches the error display

    // ---- Yardım, Kapat
    {Sub, "", "Yardım", "Yardm1", nullptr, Action, false, nullptr, {}, Never},
    {Btn, "Yardım", "Hesap Makinesi", "dxBarButton28Click", "TFormParaDonustur", Once},  // a separate window that stays on top
    {Btn, "Yardım", "Hakkında", "Hakknda1Click", "TFormHakkinda", Modal, G},
    {Btn, "", "Kapat", "dxBarButtonKapatClick", nullptr, Action, false, nullptr, {}, Never},  // closes the frame; its close query asks first

    // ---- Commands only the pop-up main menu reaches
    {Popup, "&TANIMLAMALAR/BANKA TANIMLAMALARI", "BANKA/ŞUBE TANIMLAMA", "TANIMLAMALARBANKATANIMLAMALARIBANKAUBETANIMLAMA1Click", "TFormBankaSube", Child},
    {Popup, "&TANIMLAMALAR/BANKA TANIMLAMALARI", "HESAP NUMARASI TANIMLAMA", "TANIMLAMALARBANKATANIMLAMALARIHESAPNUMARASITANIMLAMA1Click", "TFormBankaHesap", Child},  // made a child window before it is shown
    {Popup, "&CARİ RAPORLAR", "MÜŞTERİ LİSTESİ", "MenuItem5Click", "TFormMusAra", Modal},
    {Popup, "&CARİ RAPORLAR", "HESAP EXTRASI", "CARHESAPEXTRASI1Click", "TFormDevirCariDokum", Child, false, "DevirliCariDkm1"},
    {Popup, "STOK RAPORLARI", "STOK LİSTESİ", "STOKRAPORLARISTOKLSTES1Click", "TFormCinsAra", Modal, false, nullptr, {nullptr, "Ürün Tara"}},  // whatever the open flag
    {Popup, "STOK RAPORLARI", "STOK DURUM RAPORU", "MenuItem4Click", "TFormgenel_Stok_Durum", Child},
    {Popup, "STOK RAPORLARI", "FATURA LİSTESİ", "STOKRAPORLARIFA1Click", "TFormFatura_Ara", Child},
    {Popup, "STOK RAPORLARI", "FATURA KDV LİSTESİ", "MenuItem6Click", "TFormKdv_Raporlari", Child, false, nullptr, {nullptr, "Fatura İcmal Listesi"}},
    {Popup, "STOK RAPORLARI/SATIŞ RAPORLARI", "GÜNLÜK SATIŞ RAPORU", "MenuItem1Click", "TFormStok_Izlem_Ozet", Child, false, nullptr, {nullptr, "Satış İşlem Raporu"}},
    {Popup, "STOK RAPORLARI/SATIŞ RAPORLARI", "DÖNEMLİK SATIŞ RAPORU", "STOKRAPORLARIDNEMLKSATIRAPORU1Click", "TFormStok_Izlem_Ozet", Child, false, nullptr, {nullptr, "Dönemlik Satış Raporu"}},
    {Popup, "STOK RAPORLARI/ALIŞ RAPORLARI", "GÜNLÜK ALIM RAPORU", "STOKRAPORLARIALIRAPORLARIGNLKALIRAPORU1Click", "TFormStok_Izlem_Ozet", Child, false, nullptr, {nullptr, "Günlük Alım Raporu"}},
    {Popup, "STOK RAPORLARI/ALIŞ RAPORLARI", "DÖNEMLİK ALIM RAPORU", "STOKRAPORLARIALIRAPORLARIDNEMLKALIRAPORU1Click", "TFormStok_Izlem_Ozet", Child, false, nullptr, {nullptr, "Dönemlik Alım Raporu"}},
    {Popup, "PARAMETRELER/STOK", "ÜRÜN GRUBU", "PARAMETRELERSTOKRNGRUBU1Click", "TFormMal_Grup", Once},
    {Popup, "PARAMETRELER/STOK", "MARKA/MODEL", "PARAMETRELERSTOKMARKAMODEL1Click", "TFormMarkaModel", Once},
    {Popup, "PARAMETRELER/STOK", "KDV ORANLARI", "PARAMETRELERCARKDVORANLARI1Click", "TFormKdv_Prm", Modal},
    {Popup, "PARAMETRELER/CARİ", "FİŞ TÜRLERİ", "PARAMETRELERCARFTRLER1Click", "TFormFis_Turu", Once},
    {Popup, "PARAMETRELER/CARİ", "CARİ TİPLERİ", "PARAMETRELERCARCARTPLER1Click", "TFormStatu", Child},  // as "Cari Tipleri"
    {Popup, "AYARLAR", "PROGRAM AYARLARI", "AYARLARPROGRAMAYARLARI1Click", "TFormAyarlar", Modal},
    {Popup, "AYARLAR", "ŞİRKET TANIMLARI", "AYARLARRKETTANIMLARI1Click", "TFormSirket", Child},  // a child window; touches no bar item
    {Popup, "AYARLAR", "KOD KONTROLÜ", "MenuItem15Click", "TFormCariKodCont", Modal},
    {Popup, "AYARLAR", "HATA DENETİMİ", "AYARLARHATADENETM1Click", nullptr, Action},  // switches the error display
    {Popup, "DÖVİZ", "DÖVİZ TANIMLAMA", "DVZDVZTANIMLAMA1Click", "TFormPara", Child},
    {Popup, "DÖVİZ", "GÜNLÜK KUR GİRİŞİ", "DVZGNLKKURGR1Click", "TFormGunlukKur", Child},  // touches no bar item
    {Popup, "", "ÇIKIŞ", "Kapat1Click", nullptr, Action},  // closes the frame; its close query asks first
};
// clang-format on

// The transaction summaries ("Stok İşlem Özeti") and reports ("Genel Stok
// İşlem Raporu"): six document families, each plain and grouped by
// warehouse, account code and both.
struct Family {
  // The name goes into the button caption of the reports, which is put together as name, " İşlem
  // Raporu" and grouping suffix. The summaries do not use it and take their captions from
  // summaryCaption.
  const char* name;       // "Satış"
  // The index has one meaning in the four arrays of a family and in kGroupSuffix, so a handler and
  // its captions must stay at the same place. The handler names are no guide to the family: the
  // warehouse summary of "Verilen Konsinye" is AlnanKonsinyezetiDepo1Click, while that of "Alınan
  // Konsinye" is Al4Click.
  const char* summary[4];  // handlers: plain, Depo, Cari Kod, Depo-Cari Kod
  // These are the button captions of the summaries. They are stored in full rather than built with
  // kGroupSuffix because the wording varies: the first two families write "(Depo Cari Kod)" and
  // the other four "(Depo-Cari Kod)". Apart from the very first summary they do not reach the
  // window's caption.
  const char* summaryCaption[4];
  const char* report[4];
  // The button of a report has a caption built from the family name, so its text and the window's
  // text come from two places. Changing one of them leaves the other as it was.
  const char* reportCaption[4];  // the window caption each report sets
};

// Each family gives eight commands, four reports and four summaries, so the six of them give 48,
// and all of these open the same window class. The order here is the order of the buttons in both
// sub-menus, and the first family is treated specially: it has no separator before it, and its
// plain summary sets a window caption.
const Family kFamilies[] = {
    {"Satış",
     {"Stoklemzeti2Click", "DepoyaGreStoklemzeti1Click", "CariKodaGreStoklemzeti1Click", "DepoveCariKodaGreStoklemzeti1Click"},
     {"Satış Özeti", "Satış Özeti (Depo)", "Satış Özeti (Cari Kod)", "Satış Özeti (Depo Cari Kod)"},
     {"SatlemRaporu1Click", "SatlemRaporuDepo1Click", "SatlemRaporuCari1Click", "SatlemRaporuCariKodDepo1Click"},
     {"Satış İşlem Raporu", "Stok İşlem Raporu (Depo)", "Satış İşlem Raporu (Cari Kod)", "Satış İşlem Raporu (Depo-Cari Kod)"}},
    {"Alış",
     {"Alzeti1Click", "AlzetiDepo1Click", "AlzetiCariKod1Click", "AlzetiDepoCariKod1Click"},
     {"Alış Özeti", "Alış Özeti (Depo)", "Alış Özeti (Cari Kod)", "Alış Özeti (Depo Cari Kod)"},
     {"AllemRaporu1Click", "AllemRaporuDepo1Click", "AllemRaporuCariKod1Click", "AllemRaporuCariKodDepo1Click"},
     {"Alış İşlem Raporu", "Alış İşlem Raporu (Depo)", "Alış İşlem Raporu (Cari Kod)", "Alış İşlem Raporu (Depo-Cari Kod)"}},
    {"Alınan Konsinye",
     {"AlnanKonsinye2Click", "Al4Click", "AlnanKonsinyezetiCariKod1Click", "AlnanKonsinyezetiDepoCariKod1Click"},
     {"Alınan Konsinye Özeti", "Alınan Konsinye Özeti (Depo)", "Alınan Konsinye Özeti (Cari Kod)", "Alınan Konsinye Özeti (Depo-Cari Kod)"},
     {"AlnanKonsinyelemRaporu1Click", "AlnanKonsinyelemRaporuDepo1Click", "AlnanKonsinyelemRaporuCariKod1Click", "AlnanKonsinyelemRaporuCariKodDepo1Click"},
     {"Alınan Konsinye İşlem Raporu", "Alınan Konsinye İşlem Raporu (Depo)", "Alınan Konsinye İşlem Raporu (Cari Kod)", "Alınan Konsinye İşlem Raporu (Depo-Cari Kod)"}},
    {"Verilen Konsinye",
     {"VerilenKonsinyezeti1Click", "AlnanKonsinyezetiDepo1Click", "VerilenKonsinyezetiCariKod1Click", "VerilenKonsinyezetiDepoCariKod1Click"},
     {"Verilen Konsinye Özeti", "Verilen Konsinye Özeti (Depo)", "Verilen Konsinye Özeti (Cari Kod)", "Verilen Konsinye Özeti (Depo-Cari Kod)"},
     {"VerilenKonsinyelemRaporu1Click", "VerilenKonsinyelemRaporuDepo1Click", "VerilenKonsinyelemRaporuCariKod1Click", "VerilenKonsinyelemRaporuCariKodDepo1Click"},
     {"Verilen Konsinye İşlem Raporu", "Verilen Konsinye İşlem Raporu (Depo)", "Verilen Konsinye İşlem Raporu (Cari Kod)", "Verilen Konsinye İşlem Raporu (Depo-Cari Kod)"}},
    {"Alınan Hediye",
     {"AlnanHediyezeti1Click", "AlnanHediyezetiDepo1Click", "AlnanHediyezetiCariKod1Click", "AlnanHediyezetiDepoCariKod1Click"},
     {"Alınan Hediye Özeti", "Alınan Hediye Özeti (Depo)", "Alınan Hediye Özeti (Cari Kod)", "Alınan Hediye Özeti (Depo-Cari Kod)"},
     {"AlnanHediyelemRaporu1Click", "AlnanHediyelemRaporuDepo1Click", "AlnanHediyelemRaporuCariKod1Click", "AlnanHediyelemRaporuCariKodDepo1Click"},
     {"Alınan Hediye İşlem Raporu", "Alınan Hediye İşlem Raporu (Depo)", "Alınan Hediye İşlem Raporu (Cari Kod)", "Alınan Hediye İşlem Raporu (Depo-Cari Kod)"}},
    {"Verilen Hediye",
     {"VerilenHediyezeti1Click", "VerilenHediyezetiDepo1Click", "VerilenHediyezetiCariKod1Click", "VerilenHediyezetiDepoCariKod1Click"},
     {"Verilen Hediye Özeti", "Verilen Hediye Özeti (Depo)", "Verilen Hediye Özeti (Cari Kod)", "Verilen Hediye Özeti (Depo-Cari Kod)"},
     {"VerilenHediyelemRaporu1Click", "VerilenHediyelemRaporuDepo1Click", "VerilenHediyelemRaporuCariKod1Click", "VerilenHediyelemRaporuCariKodDepo1Click"},
     {"Verilen Hediye İşlem Raporu", "Verilen Hediye İşlem Raporu (Depo)", "Verilen Hediye İşlem Raporu (Cari Kod)", "Verilen Hediye İşlem Raporu (Depo-Cari Kod)"}},
};

// Indexed like the arrays of Family: 0 plain, 1 by warehouse, 2 by account code, 3 by both. The
// plain one is empty, so "Alış" gives "Alış İşlem Raporu" at index 0 and "Alış İşlem Raporu (Cari
// Kod)" at index 2.
const char* const kGroupSuffix[4] = {"", " (Depo)", " (Cari Kod)", " (Depo-Cari Kod)"};

// Classes designed as ordinary windows: they open beside the frame, not in it.
bool separateWindow(const QString& windowClass) {
  // The result is only the default that openCommandWindow passes to presetShowing along with the
  // command's steps. It plays no part for modal commands, which return before that point. A class
  // added here should be one that is opened with Child or Once.
  return windowClass == QLatin1String("TFormIndirim_Dilim") || windowClass == QLatin1String("TFormIndirim_Kalemleri") ||
         windowClass == QLatin1String("TFormParaDonustur");
}

// Turns a command name into the name of its bar item by cutting the five letters of "Click":
// "StokTanm1Click" becomes "StokTanm1". A name without that ending is returned unchanged.
// registerCommands goes the opposite way when it appends "Click" to a flag item, so both places
// rely on the same naming rule.
QString itemName(const QString& command) {
  return command.endsWith(QLatin1String("Click")) ? command.chopped(5) : command;
}

// The invoice window and the delivery note exist once: a command of theirs
// runs the open window's own command for its kind instead of opening another.
// The gift notes are missing here on purpose: they always open a new one.
// clang-format off
const struct {
  // The command name as it stands in kRows. A document command that is not listed here opens a
  // further window even while one of its class is open, which is how the gift notes
  // AlnanHediye1Click and VerilenHediye1Click behave.
  const char* command;
  // A command of the document window itself, not of the main bar. It is called on the open window
  // as a single preset step, so the name has to be one that this window answers to; the registry
  // and the bar are not involved.
  const char* openWindowRuns;
} kOpenWindowRuns[] = {
    {"ToptanSatFaturas1Click", "TOPTANSATIFATURASI1Click"},
    {"ToptanSatadeFaturas1Click", "TOPTANADESATIFATURASI1Click"},
    {"PerakendeFa1Click", "PERAKENDESATIFATURASI1Click"},
    {"PerakendeSatadeFaturas1Click", "PERAKENDEADESATIFATURASI1Click"},
    {"MalAlFaturas1Click", "ALIFATURASI1Click"},
    {"MaladeAlFaturas1Click", "ALIADEFATURASI1Click"},
    {"dxBarButton6Click", "ALINANHZMETFATURASI1Click"},
    {"dxBarButton7Click", "VERLENHZMETFATURASI1Click"},
    {"ExpressKasa1Click", "EXPRESSKASA1Click"},
    {"Expressade1Click", "EXPRESSADE1Click"},
    {"ToptanAlrsaliyesi1Click", "TOPTANSATIRSALYES1Click"},
    {"ToptanSatadersaliyesi1Click", "TOPTANADESATIRSALYES1Click"},
    {"PerakendeAlrsaliyesi1Click", "PERAKENDESATIRSALYES1Click"},
    {"Pe1Click", "PERAKENDEADESATIRSALYES1Click"},
    {"Alrsaliyesi2Click", "ALIRSALYES1Click"},
    {"Aladersaliyesi1Click", "ALIADERSALYES1Click"},
    {"AlnanKonsinyersaliyesi1Click", "KONSNYEGRRSALYES1Click"},
    {"Konsinyekrsaliyesi1Click", "KONSNYEIKIRSALYES1Click"},
    {"KonsinyeGiriadersaliyesi1Click", "KONSNYEGRADERSALYES1Click"},
    {"Konsinyekadersaliyesi1Click", "KONSNYEIKIADERSALYES1Click"},
};
// clang-format on

QString openWindowRuns(const QString& command) {
  // The names are plain ASCII, which is why the Latin-1 comparison is enough here, unlike the
  // Turkish captions elsewhere, which are read as UTF-8. The first match wins, so a command should
  // be listed once.
  for (const auto& r : kOpenWindowRuns)
    if (command == QLatin1String(r.command)) return QString::fromLatin1(r.openWindowRuns);
  // An empty result means that the command has no counterpart in the open window.
  // openCommandWindow then skips the search for an open document and goes on to create a window.
  return {};
}

// Commands that warn before they open their window: the text, with its
// caption, in a warning box with OK only; the window opens once it is
// closed.
// clang-format off
const struct {
  // The four listed commands all open TFormCari_Kod_Degistir modally. The warning hangs on the
  // command name and not on that class, so a further command for the same window would need its
  // own entry to show it.
  const char* command;
  const char* text;
  const char* caption;
} kWarningsBeforeOpening[] = {
    {"CariKodDeiiklii1Click", "Network Kullanımlardaki Tüm Kullanıcıların Programdan Çıktığına Emin Olunuz...!", "Network Uyarısı"},
    {"Msteri1Click", "Network Kullanımlardaki Tüm Kullanıcıların Programdan Çıktığına Emin Olunuz...!", "Network Uyarısı"},
    {"StokKoduDeiiklii1Click", "Network Kullanımlardaki Tüm Kullanıcıların Programdan Çıktığına Emin Olunuz...!", "Network Uyarısı"},
    {"dxBarButton53Click", "Network Kullanımlardaki Tüm Kullanıcıların Programdan Çıktığına Emin Olunuz...!", "Network Uyarısı"},
};
// clang-format on

void warnBeforeOpening(const QString& command) {
  // A command that is not in the table passes through silently. Nothing is returned because the
  // box offers no choice: the caller goes on to create the window whatever the user does with the
  // message.
  for (const auto& w : kWarningsBeforeOpening)
    if (command == QLatin1String(w.command)) dialogs::warning(QString::fromUtf8(w.text), QString::fromUtf8(w.caption));
}

// The test is by class, so it also holds for the gift notes, which share TFormIrsaliye with the
// delivery notes. They do not switch an open window, but the window they open is recorded in
// documentWindows all the same, and later delivery-note commands find it there.
bool singleDocumentWindow(const QString& windowClass) {
  return windowClass == QLatin1String("TFormSatis_Islem") || windowClass == QLatin1String("TFormIrsaliye");
}

// The current invoice window and delivery note (the system's FormSatis_Islem
// and FormIrsaliye), as the commands last opened them; cleared when they close.
QHash<QString, QPointer<QWidget>>& documentWindows() {
  // The map has one entry per window class, and the QPointer in it turns null by itself when the
  // widget is destroyed, so no entry has to be removed. The map is returned by reference because
  // openCommandWindow writes the new window into it.
  static QHash<QString, QPointer<QWidget>> current;
  return current;
}

// The current window of the class while it is open (not closed and waiting
// to be freed), else any open one (opened from a list).
QWidget* currentDocumentWindow(const QString& windowClass) {
  // A class that has had no window yet gives a null pointer here, since value() returns a default
  // entry for a missing key. This is the same result as for a window that has been destroyed in
  // the meantime.
  QWidget* w = documentWindows().value(windowClass);
  MainFrame* frame = MainFrame::instance();
  // A closed window may still exist until the event loop frees it, so a pointer that is not null
  // is not enough. The window counts as open when the frame still lists it among its children or
  // when it is a visible top-level window. The frame itself may be missing, hence the test before
  // it is asked.
  if (w && ((frame && frame->childWindows().contains(w)) || (w->isWindow() && w->isVisible()))) return w;
  // Reached when the recorded window is gone or closed, or when nothing was recorded, for example
  // because the document was opened from a list and not by a command. The result may be null, and
  // then the caller opens a new window.
  return windows::findOpen(windowClass);
}

// Tells whether the tracking dialog is to follow the incoming repair form. Every missing piece
// gives false: no data module, a dataset that is closed and cannot be opened because its
// connection is absent or closed, or a setting other than the exact text "True".
bool repairTrackingFollows() {
  if (!DataModule1) return false;
  Dataset& ds = DataModule1->ADOQueryAna_Sistem2;
  // Opens the dataset on demand, but only over a connection that is already open, so asking for
  // this setting does not itself start a connection. A dataset that is already active is read as
  // it stands and is not refreshed.
  if (!ds.active() && ds.connection() && ds.connection()->isOpen()) ds.open();
  return ds.active() && textOf(ds, QStringLiteral("Servis_Parca_Basla")) == QLatin1String("True");
}

}  // namespace

// Fills the bar in four stages whose order matters. The items of kRows and kFamilies go into the
// bar while their commands are collected; the collected commands are then checked for
// reachability, which needs the complete set of items; next they get a handler and are added to
// the manager; and last, connect replaces the handlers of the commands that do not simply open a
// window, which requires them to be registered.
void TFormAnaForm::registerCommands() {
  // The bar's layout, with generated names for the sub-menus the bar does
  // not name, and every row's command.
  struct Pending {
    Command command;
    QString path;
  };
  // The commands wait here instead of going straight to the manager, because whether one of them
  // is reachable depends on sub-menus and further links that may be added after it.
  QVector<Pending> commands;
  // Counts only the sub-menus without a name of their own. "Banka Tanımlamaları" becomes
  // dxBarSubItem1, "Fatura" dxBarSubItem2 and "Toptan Faturalama İşlemi" dxBarSubItem3. Inserting
  // an unnamed sub-menu into kRows shifts the number of each unnamed one after it, so anything
  // that refers to such a name has to follow.
  int subItems = 0;
  const auto addButton = [&](const QString& path, const QString& caption, const QString& name, Visibility visibility,
                             bool group) {
    // The "false" marks the item as a button and not a sub-menu, and the command name goes in
    // beside the item name. The reachability check later relies on both: it skips sub-menus and
    // matches buttons by their command.
    dxBarManager1->addItem({path, itemName(name), caption, false, name, visibility, group});
  };
  const auto addCommand = [&](const QString& path, const QString& caption, const QString& name, const char* window,
                              Opening how, const char* flag, const QString& kind, const QString& windowCaption,
                              const char* shortcut, bool disabled) {
    Command c;
    c.name = name;
    c.caption = caption;
    // A null window pointer gives an empty string here, and the later tests for a window look at
    // that emptiness. The same conversion makes missing kinds, captions and shortcuts empty.
    c.window = QString::fromUtf8(window);
    c.opening = how;
    // The table names the item, but the manager enables and disables by command, so the ending is
    // put back: "StokTanm1" becomes "StokTanm1Click". Without a flag the text stays entirely
    // empty, not "Click", because openCommandWindow takes an empty flag to mean that there is
    // nothing to disable.
    c.flag = flag ? QString::fromUtf8(flag) + QStringLiteral("Click") : QString();
    c.kind = kind;
    // This is the text for the window's title, separate from the caption two fields above, which
    // belongs to the button. MuavinDefter1Click and dxBarButton9Click show why: both open
    // TFormDevirCariDokum and tell the user apart by title, "Muavin Defter" and "Adat Defteri".
    c.windowCaption = windowCaption;
    c.shortcut = QKeySequence(QString::fromUtf8(shortcut));
    c.enabled = !disabled;
    commands.push_back({std::move(c), path});
  };

  for (const Row& r : kRows) {
    const QString path = QString::fromUtf8(r.path), caption = QString::fromUtf8(r.caption);
    switch (r.kind) {
      case Sub: {
        // The number is raised before it is used, so the sequence starts at 1, and only in this
        // branch, so named sub-menus leave no gap in it.
        const QString name =
            r.name ? QString::fromUtf8(r.name) : QStringLiteral("dxBarSubItem%1").arg(++subItems);
        // A sub-menu goes in with an empty command name. Its caption joined to its path must give
        // the path that its own items carry, because that is how the reachability check recognises
        // it as their parent.
        dxBarManager1->addItem({path, name, caption, true, {}, r.visibility, r.group});
        break;
      }
      case Link:
        // Adds the button alone. Calling addCommand as well would register the command of the Btn
        // row a second time, and with the empty window and default opening of the Link row.
        addButton(path, caption, QString::fromUtf8(r.name), r.visibility, r.group);
        break;
      case Btn:
        addButton(path, caption, QString::fromUtf8(r.name), r.visibility, r.group);
        // The fall through is intended: a button row needs its command registered too, and shares
        // that step with Popup. Popup must stay directly below this case.
        [[fallthrough]];
      case Popup:
        // A Popup row is registered with an empty path. The path in its table row, such as
        // "&TANIMLAMALAR/BANKA TANIMLAMALARI", describes the place in the pop-up menu and names no
        // sub-menu of this bar.
        addCommand(r.kind == Popup ? QString() : path, caption, QString::fromUtf8(r.name), r.window, r.how, r.flag,
                   QString::fromUtf8(r.presets.kind), QString::fromUtf8(r.presets.caption), r.shortcut,
                   r.disabled);
        break;
    }
  }

  // The two families of the transaction summary window; the separator
  // stands before each family but the first.
  const QString reports = QStringLiteral("Raporlar/Stok Raporları/Genel Stok İşlem Raporu");
  // Both paths must match the two empty Sub rows in kRows letter for letter. Those rows create the
  // sub-menus and fix their place among the stock reports; the loop below only fills them.
  const QString summaries = QStringLiteral("Raporlar/Stok Raporları/Stok İşlem Özeti");
  // The first pass makes the reports and the second the summaries. Each runs through the six
  // families with four groupings, so a pass adds 24 buttons and 24 commands.
  for (int pass = 0; pass < 2; ++pass) {
    const bool summary = pass == 1;
    // Starts afresh for each pass, so that each of the two sub-menus begins without a separator.
    // It stays true for all four groupings of the first family and is cleared only after the inner
    // loop.
    bool first = true;
    for (const Family& f : kFamilies) {
      for (int g = 0; g < 4; ++g) {
        const QString name = QString::fromUtf8(summary ? f.summary[g] : f.report[g]);
        const QString family = QString::fromUtf8(f.name);
        // The summaries take the stored text, the reports build theirs. For "Alınan Hediye" at
        // grouping 3 the report button reads "Alınan Hediye İşlem Raporu (Depo-Cari Kod)".
        const QString caption = summary ? QString::fromUtf8(f.summaryCaption[g])
                                        : family + QStringLiteral(" İşlem Raporu") + QString::fromUtf8(kGroupSuffix[g]);
        // The separator is asked for at the plain entry of a family, except in the first one. With
        // six families that makes five separators in each sub-menu, the first of them before the
        // plain "Alış" entry.
        addButton(summary ? summaries : reports, caption, name, Always, g == 0 && !first);
        // Stays empty for 23 of the 24 summaries; only the plain "Satış" one gets a text. For the
        // others openCommandWindow adds no caption step from the command, so a title can come only
        // from their own preset steps or from the window's design.
        QString windowCaption;
        if (!summary) windowCaption = QString::fromUtf8(f.reportCaption[g]);
        else if (first && g == 0) windowCaption = QStringLiteral("Satış Özeti");
        // These commands carry no kind, no flag item and no shortcut. What distinguishes the 48 of
        // them, besides the window caption, has to come from the preset steps looked up by their
        // name.
        addCommand(summary ? summaries : reports, caption, name, "TFormStok_Izlem_Ozet", Child, nullptr, {},
                   windowCaption, nullptr, false);
      }
      first = false;
    }
  }

  // A button answers its key only where the keyboard reaches it: it and
  // every sub-menu above it always visible.
  // With the bar shown (a workstation setting) its top level shows whole.
  const bool shown = commandBarShown();
  const auto visible = [shown](const BarItem& item) {
    // The top sub-menus are marked Never in the table, so with the bar hidden everything below
    // them fails this test, while "Ana Menü (Ctrl+X)" passes because it is marked Always itself.
    // With the bar shown, an empty path is enough, whatever the item's own visibility says. Deeper
    // items are judged by their own mark in both cases.
    return item.visibility == Visibility::Always || (shown && item.path.isEmpty());
  };
  // Take "Cari Kart Ara" with Ctrl+B, which lies in "Raporlar/Genel Listeler". The sub-menu "Genel
  // Listeler" is marked Always, but "Raporlar" above it is marked Never. With the bar hidden the
  // result is therefore false; with the bar shown "Raporlar" counts as visible because it is on
  // the top level, and the result is true.
  const auto reachable = [this, &visible](const BarItem& item) {
    if (!visible(item)) return false;
    // The parents are found by going through all the items, since an item knows its path as text
    // and holds no link to the sub-menu above it. A path that matches no sub-menu meets no
    // objection here, so a misspelt path would pass as reachable.
    for (const BarItem& sub : dxBarManager1->items()) {
      if (!sub.subMenu) continue;
      const QString full = sub.path.isEmpty() ? sub.caption : sub.path + QLatin1Char('/') + sub.caption;
      // The slash appended to the prefix keeps a sub-menu from claiming the items of another whose
      // caption merely starts with the same words. The equality covers the direct parent, the
      // prefix the ones further up.
      const bool above = item.path == full || item.path.startsWith(full + QLatin1Char('/'));
      if (above && !visible(sub)) return false;
    }
    return true;
  };
  // One reachable item is enough to mark the command, so a command with a Link can owe its key to
  // either place. The Popup commands have no item in the bar and are left unmarked by this loop.
  for (Pending& p : commands) {
    for (const BarItem& i : dxBarManager1->items())
      if (!i.subMenu && i.command == p.command.name && reachable(i)) p.command.reachable = true;
  }

  // What each command does: open its window as its row says, through the
  // registry, which says so when the window is not part of the program yet.
  for (Pending& p : commands) {
    Command& c = p.command;
    // The lookup comes before the command is added, so what it finds is an entry that was in the
    // manager already. Its caption replaces the one from the table, and because openCommandWindow
    // passes the command's caption on as the asker of the window, that text changes too. An entry
    // with an empty caption is passed over.
    if (const Command* popup = dxBarManager1->find(c.name); popup && !popup->caption.isEmpty())
      c.caption = popup->caption;  // the user meets the pop-up entry's caption
    if (!c.window.isEmpty()) {
      // The handler keeps a copy of the name and not the command, since "c" refers into a local
      // list that is gone when this method returns. openCommandWindow looks the command up again
      // each time it runs.
      const QString name = c.name;
      c.handler = [this, name] { openCommandWindow(name); };
    } else if (c.enabled) {
      // At first this also covers commands such as Men1Click and Kapat1Click, whose real handlers
      // are connected further down. Three keep the empty one: dxBarButton17Click,
      // CariKontrolSatlem1Click and SatAlKontroller1Click. A disabled command without a window
      // does not come here and has no handler.
      c.handler = [] {};  // the commands that do nothing
    }
    // The command is moved out, so its entry in the list must not be read after this. That is why
    // the reachability check has its own loop before this one.
    dxBarManager1->add(std::move(c));
  }

  // Replaces the handler of a command that is already registered. The name has to be that of a Btn
  // or Popup row above, so whoever renames such a row must rename it in the calls below too.
  const auto connect = [this](const char* name, std::function<void()> handler) {
    dxBarManager1->find(QString::fromUtf8(name))->handler = std::move(handler);
  };
  connect("Men1Click", [this] { Men1Click(); });
  connect("HataGster1Click", [this] { HataGster1Click(); });
  connect("BilgileriSil1Click", [this] { openTableEmptying(this); });  // the settings window's hidden button does the same
  connect("DovizBilgilerininternettenek1Click", [this] { DovizBilgilerininternettenek1Click(); });
  connect("AYARLARHATADENETM1Click", [this] { AYARLARHATADENETM1Click(); });
  // The bar's button and the pop-up entry "ÇIKIŞ" are two commands that share one method, so
  // leaving the program takes the same path from either.
  connect("dxBarButtonKapatClick", [this] { Kapat1Click(); });
  connect("Kapat1Click", [this] { Kapat1Click(); });
  // This replaces the handler that the row's window class brought with it, so the row's class and
  // opening are not what runs here. The dialog lives on the stack for as long as it is shown, and
  // the window registry, preset steps and flag handling of openCommandWindow are bypassed.
  connect("Hakknda1Click", [this] {
    TFormHakkinda about(this);
    about.setObjectName(QStringLiteral("FormHakkinda"));
    dialogs::exec(about);
  });

  // The sibling programs get the company title as it is (its blanks split it
  // into several words) and the record number of the signed-in user, 0 when
  // nobody signed in. They start without waiting; a failure to start is not
  // reported.
  const auto sibling = [this](const QString& program) {
    // Two functions are nested: the outer one fixes the program name at registration, the inner
    // one is the handler. The user and the company title are read inside the inner one, so they
    // are those of the moment of the click and not of program start, when nobody may have signed
    // in yet.
    return [program] {
      const qlonglong user = currentuser::get().kayitNo;
      // Runs of blanks give no empty arguments. A title of "ABC  LTD" with the user number 12
      // leads to the three arguments "ABC", "LTD" and "12". The receiving program has to take the
      // last argument as the number, since how many come before it depends on the title; with an
      // empty title the number stands alone.
      QStringList args = Firma_Unvani.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      args << QString::number(user);
      // The program is looked for beside this one, by its full path, and so does not depend on the
      // current directory or the search path.
      QProcess::startDetached(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, args);
    };
  };
  connect("dxBarButton43Click", sibling(QStringLiteral("Gaz_Istasyonu")));
  connect("dxBarButton44Click", sibling(QStringLiteral("Uretim")));
}

// Carries out a command that has a window. It first tries to make do with a window that is already
// open; otherwise it warns if needed, creates the window, merges the row's kind and caption into
// the command's preset steps and applies them before the window is shown. Then a modal window is
// run and freed here, while the others are shown and left open, with their flag item disabled
// until they are destroyed.
void TFormAnaForm::openCommandWindow(const QString& name) {
  const Command* c = dxBarManager1->find(name);
  if (!c || c->window.isEmpty()) return;
  // The search goes by class and not by command, so MalGrubu1Click of the bar and
  // PARAMETRELERSTOKRNGRUBU1Click of the pop-up menu raise the same TFormMal_Grup. A window that
  // is brought forward gets none of the steps below again and stays in the state the user left it
  // in.
  if (c->opening == Opening::Once && windows::bringToFront(c->window)) return;

  // One invoice window and one delivery note: the open one switches to the
  // command's kind through its own command, neither shown again nor raised.
  const bool single = singleDocumentWindow(c->window);
  const QString ownCommand = openWindowRuns(name);
  // With an invoice window open, MalAlFaturas1Click runs ALIFATURASI1Click in it and is done. If
  // no window of the class is open the code falls through and creates one, just as it does for
  // commands without an entry in kOpenWindowRuns.
  if (!ownCommand.isEmpty()) {
    if (QWidget* open = currentDocumentWindow(c->window)) {
      applyPresets(open, {preset::call(ownCommand)}, name);
      return;
    }
  }

  // Placed after the two early returns, so the message appears only when a window is really about
  // to be created, and before the creation, so the window does not yet exist while the message is
  // up.
  warnBeforeOpening(name);
  // The way of showing is left open for now, since it depends on the merged steps; it is filled in
  // just before the window is shown. A modal command never gets that far and does not need it.
  WindowRequest request;
  request.windowClass = c->window;
  request.kind = c->kind;
  request.caption = c->windowCaption;
  request.owner = this;
  request.askedBy = plainCaption(c->caption);
  QWidget* w = windows::create(request);
  // Without a window there is nothing to undo: no flag item has been disabled and nothing recorded
  // up to this point.
  if (!w) return;

  // The row's kind located and its caption set where the command's steps
  // place them (rowKind, rowCaption); without such steps the kind first, its
  // caption right after it, then what else the command sets up. A command
  // whose steps locate a kind of their own (on the workstation's table) gets
  // its caption right after that step.
  const bool hasKinds = windows::publishedDataset(w, QStringLiteral("TableIslem_Turu")) != nullptr;
  PresetSteps steps;
  // The index, within the new list, of the first step that locates a kind, or -1 as long as there
  // is none. It decides where the row's caption is inserted, and the choice of -1 makes the same
  // sum come out as the start of the list.
  int located = -1;
  bool captioned = false;
  // Each step is taken by copy because an empty text in it is a placeholder, filled here from the
  // command. The step tables themselves must stay unfilled for the next call.
  for (PresetStep s : commandPresets(name)) {
    if (s.kind == PresetStep::Kind::LocateKind) {
      if (s.text.isEmpty()) {
        // A placeholder for the row's kind is dropped when the command has no kind or the window
        // publishes no TableIslem_Turu to search. A step with its own text is kept without this
        // test, since it may refer to another table.
        if (c->kind.isEmpty() || !hasKinds) continue;
        s.text = c->kind;
      }
      // The size is read before the step is appended, so it is the very index the step will have.
      // Later locating steps do not move it.
      if (located < 0) located = steps.size();
    } else if (s.kind == PresetStep::Kind::Caption) {
      // A caption placeholder without a caption in the command is dropped, so the window's title
      // is not overwritten with an empty text. Any caption step that stays, filled in or with its
      // own text, sets the mark below and keeps the row's caption from being added a second time.
      if (s.text.isEmpty() && c->windowCaption.isEmpty()) continue;
      if (s.text.isEmpty()) s.text = c->windowCaption;
      captioned = true;
    }
    steps << s;
  }
  // Collects what the command's steps did not place themselves, at most a kind and a caption, in
  // that order. Once the steps contain a locating step the kind is left out, and only the caption
  // can remain.
  PresetSteps first;
  if (located < 0 && !c->kind.isEmpty() && hasKinds)
    first << preset::locateKind(c->kind, c->window == QLatin1String("TFormTahsilatMak"));
  if (!captioned && !c->windowCaption.isEmpty()) first << preset::caption(c->windowCaption);
  // If no step locates a kind, "located" is -1 and the insertion starts at 0: steps A and B become
  // kind, caption, A, B. If the first locating step stands at index 2, the caption alone goes in
  // at index 3, directly behind it. The order matters because the steps are applied one after the
  // other.
  for (int i = 0; i < first.size(); ++i) steps.insert(located + 1 + i, first[i]);
  // The flag is copied because the handler connected below runs long after this call, when the
  // window is destroyed, and must not depend on the command pointer.
  const QString windowClass = c->window, flag = c->flag;
  const bool modal = c->opening == Opening::Modal;
  try {
    applyPresets(w, steps, name);
  } catch (...) {
    // At this point the new window has not been shown and has no other keeper in this method, so
    // an exception from a step would leave it behind, invisible. It is deleted and the exception
    // passed on for the caller to report.
    delete w;
    throw;
  }

  if (modal) {
    // From here the window belongs to this block and is freed on each way out of it, also by an
    // exception. A modal window is therefore built anew each time its command runs.
    std::unique_ptr<QWidget> owned(w);
    // For a modal window these steps run before it appears, despite their name, because exec does
    // not return until the dialog is closed and they would otherwise come too late.
    applyPresetsAfterShow(w, steps, name);
    // A modal window's flag item is disabled while it is shown.
    if (!flag.isEmpty()) dxBarManager1->setEnabled(flag, false);
    // Enables the item again however the block is left, whether the dialog closes normally or
    // throws. The guard is declared after the owner of the window, so it runs first and the window
    // is freed after it. The bar manager is tested because it may be gone by the time the dialog
    // ends.
    const auto enableFlag = qScopeGuard([this, flag] {
      if (!flag.isEmpty() && dxBarManager1) dxBarManager1->setEnabled(flag, true);
    });
    // The cast means that only a window derived from QDialog is run. Another kind of widget under
    // a modal command would be freed without having been shown, so classes opened with Modal must
    // be dialogs.
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialogs::exec(*dialog);
    return;
  }
  // The steps have a say in how the window is shown; the second argument is the choice by class,
  // beside the frame for the three classes of separateWindow and inside it for the others.
  request.showing = presetShowing(steps, separateWindow(windowClass) ? Showing::Separate : Showing::Child);
  windows::show(w, request);
  // Recorded for both document classes after each opening. If a gift note is opened while a
  // delivery note is still open, the gift note takes its place, and the next delivery-note command
  // switches the gift note's window to its own kind.
  if (single) documentWindows()[windowClass] = w;  // the gift notes' new window becomes the current one
  applyPresetsAfterShow(w, steps, name);

  if (!flag.isEmpty()) {
    dxBarManager1->setEnabled(flag, false);
    // The item comes back when the window is destroyed, not when it is merely hidden, so a window
    // that is kept after closing would leave its item disabled. The frame is given as the context
    // of the connection, which ends the connection together with the frame.
    QObject::connect(w, &QObject::destroyed, this, [this, flag] {
      if (dxBarManager1) dxBarManager1->setEnabled(flag, true);
    });
  }

  // The incoming repair form: the tracking dialog follows once when the
  // company starts service parts with it. (Once only: the dialog does not
  // come back while the form is not showing.)
  if (name == QLatin1String("GelenArzalar1Click") && repairTrackingFollows()) {
    // Reached only after the repair form has been newly created and shown. GelenArzalar1Click
    // opens with Once, so a second click that finds the form open has returned at the top of the
    // method. The dialog is modal and holds up this call until it is closed, with the repair form
    // standing behind it.
    WindowRequest tracking;
    tracking.windowClass = QStringLiteral("TFormAriza_Alt");
    tracking.owner = this;
    tracking.showing = Showing::Modal;
    // The dialog has no command of its own in the table, so the name of the asker is written out
    // here instead of being taken from a command's caption.
    tracking.askedBy = QStringLiteral("Arıza Takip");
    windows::exec(tracking);
  }
}
