/*
 * Builds and runs the order window and the proforma window from one class; the Pencere value
 * passed by two thin subclasses decides the fields, columns, captions and menus. The window owns
 * the document and its order rules, and the boxes and the grid are bound straight to the
 * document's datasets. Listeners on the kind list, the header and the lines carry changes back to
 * the title, the buttons and the row count. Moving to another record or starting a new one first
 * commits and saves what is being typed. The destructor detaches listeners and bindings before the
 * rules go, and the rules before the document.
 */
#include "orders/Siparis_Penceresi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Belge_Komutlari.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Hooks.h"
#include "data/Islem_Grid.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Secimi.h"
#include "data/Ticari_Belge.h"
#include "orders/En_Iyi_Alis.h"
#include "orders/Online_Siparis.h"
#include "orders/Siparis_Belgesi.h"
#include "orders/Siparis_Araclari.h"
#include "orders/Siparis_Donustur.h"
#include "data/Toplu_Degisiklik.h"
#include "orders/Siparis_Yazdir.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// The order window's designed line columns, in order; the kind's layout
// re-assigns them.
const char* const kSiparisKolonlari[] = {
    "Barkod",       "Mal_Kodu",  "Mal_Adi",     "Miktar",   "Miktar_Birim", "Fiyat",       "Fiyat_Kur", "Depo",
    "G_Tutar",      "Tutar",     "Kar",         "KDV_O",    "Kdv_Ekle",     "Kdv_Hes",     "Indirim_Turu",
    "Indirim",      "Indirim_Kur", "Ind_Tur2",  "Ind_Mik2", "Ind_Dov2",     "Masraf_Turu", "Masraf",
    "Masraf_Kur",   "Kdv_Dahil", "Opsiyon",     "Opsiyon_Turu", "Aciklama", "Aciklama2",   "Iade",
    "Kalan_Kendi",  "A_Fiyat"};
// The order window's columns for the user to show: the salesperson's staff
// code (Personel), which the proforma's layout shows.
const char* const kSiparisGizliKolonlari[] = {"Personel"};
// The proforma window's.
const char* const kProformaKolonlari[] = {
    "Barkod",      "Mal_Kodu", "Mal_Adi",  "Miktar",   "Miktar_Birim", "Fiyat",       "Fiyat_Kur",   "G_Tutar",
    "Tutar",       "Kar",      "KDV_O",    "Kdv_Ekle", "Kdv_Hes",      "Indirim_Turu", "Indirim",    "Indirim_Kur",
    "Ind_Tur2",    "Ind_Mik2", "Ind_Dov2", "Masraf_Turu", "Masraf",    "Masraf_Kur",  "Mas_Tur2",    "Mas_Mik2",
    "Mas_Dov2",    "Kdv_Dahil", "Opsiyon", "Opsiyon_Turu", "Aciklama", "Personel",    "Reyon",       "Pesin",
    "Kalan_Kendi"};

// A value the window only shows (a total, a name a choice fills): never
// writable, whatever its field allows.
template <class Base>
class ShownEdit : public Base {
 public:
  using Base::Base;

 protected:
  // The second argument is ignored and false passed on, so the box stays closed to typing even
  // while the record is being edited.
  void showState(bool enabled, bool) override { Base::showState(enabled, false); }
};

// The address panel's edits: field, caption and the window's member.
struct AddressEdit {
  const char* field;
  const char* caption;
  // A pointer to member lets one loop in buildAddressPanel create each box and store it under its
  // own name in the window.
  DBEdit* Siparis_Penceresi::*member;
};
// The order of the entries is the order of the panel's rows from top to bottom. SpeedButton9 is
// placed beside the first row, so the telephone has to stay first if the two belong together.
const AddressEdit kAddressEdits[] = {
    {"Telefon", "Telefon", &Siparis_Penceresi::Telefon},
    {"Adres1", "Adres1", &Siparis_Penceresi::Adres1},
    {"Adres2", "Adres2", &Siparis_Penceresi::Adres2},
    {"Semt", "Semt", &Siparis_Penceresi::Semt},
    {"Ilce", "İlçe", &Siparis_Penceresi::Ilce},
    {"Il", "İl", &Siparis_Penceresi::Il},
    {"Vergi_Dairesi", "Vergi Dairesi", &Siparis_Penceresi::Vergi_Dairesi},
    {"Vergi_Numarasi", "Vergi Numarası", &Siparis_Penceresi::Vergi_Numarasi},
    {"Fax", "Fax", &Siparis_Penceresi::Fax},
};

// The common start of the modal requests here; the caller adds key, kind, caption or extra values
// before it runs the window.
WindowRequest modal(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

// "Kota Tablosu Oluştur" runs once for an order: one marked with the account
// its quotas went to (Toplam_Fiyat_Kur) takes it no more, nor one unsaved.
void Kota_Komutunu_Ayarla(Siparis_Penceresi& w) {
  // The proforma window never creates this command, so its pointer is null there and the call
  // ends.
  if (!w.dxBarButton14) return;
  Dataset& h = w.belge->TableSatis_Isl_Irs;
  const bool kayitli = h.active() && !h.isEmpty() && w.belge->kayitNo() > 0;
  w.dxBarButton14->setEnabled(kayitli && textOf(h, QStringLiteral("Toplam_Fiyat_Kur")).trimmed().isEmpty());
}

}  // namespace

// The order of the steps counts. The document comes before every control, because the build steps
// bind to its datasets; the listeners come near the end, because their handlers touch the buttons,
// the grid and Panel6, which the build steps create.
Siparis_Penceresi::Siparis_Penceresi(Pencere p, QWidget* parent)
    : QWidget(parent), pencere(p), ADOQueryEk_Ack(&DataModule1->ADOZNT), keys_(new CommandKeys(this)) {
  setObjectName(proforma() ? QStringLiteral("FormProforma") : QStringLiteral("FormSiparis"));
  setWindowTitle(proforma() ? QStringLiteral("Proforma") : QStringLiteral("Sipariş"));
  belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
  // Holds a reference to the document, so it is made after it and released before it in the
  // destructor.
  siparis = std::make_unique<Siparis_Belgesi>(*belge);
  belge->Pencereye_Bagla(this, TableIslem_Turu);
  // The company's formats before any box or grid binds, so the first paint has them.
  applyDocumentFormats(*belge);
  ADOQueryEk_Ack.name = QStringLiteral("ADOQueryEk_Ack");
  // The parameter is taken from the header dataset named in setParamsFrom, so the rows depend on
  // the record shown when the query is opened; EkAciklamalar1Click reopens it for that reason.
  ADOQueryEk_Ack.setSql(QStringLiteral("Select * From Evrak_Aciklamalari Where Islem_no=:Kayit_no"));
  ADOQueryEk_Ack.setUpdateTable(QStringLiteral("Evrak_Aciklamalari"));
  ADOQueryEk_Ack.setParamsFrom(&belge->TableSatis_Isl_Irs);
  // A new text block belongs to the shown proforma.
  ADOQueryEk_Ack.onNewRecord = [this](Dataset& d) {
    setIfPresent(d, QStringLiteral("Islem_No"), belge->kayitNo());
  };

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* headerBox = new QWidget(this);
  buildHeader(headerBox);
  outer->addWidget(headerBox);
  // New, save, the navigation and close, at the bottom beside the bar.
  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("Kaydet (F2)"));
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("&Kapat (Ctrl+F4)"));
  BitBtn1->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BitBtnYeni);
  bottom->addWidget(BitBtnKaydet);
  bottom->addSpacing(12);
  // The first member is a reference, so the loop fills SpeedButton5 to SpeedButton8 themselves and
  // not copies of the pointers.
  const struct {
    QToolButton*& button;
    const char* name;
    const char* text;
    Gezinti yon;
  } buttons[] = {
      {SpeedButton5, "SpeedButton5", "|◀", Gezinti::Ilk},
      {SpeedButton6, "SpeedButton6", "◀", Gezinti::Onceki},
      {SpeedButton7, "SpeedButton7", "▶", Gezinti::Sonraki},
      {SpeedButton8, "SpeedButton8", "▶|", Gezinti::Son},
  };
  for (const auto& b : buttons) {
    b.button = speedButton(this, b.name, QString::fromUtf8(b.text), QString());
    // Copied out of the entry because the click handler lives on after the local array is gone.
    const Gezinti yon = b.yon;
    connect(b.button, &QToolButton::clicked, this, [this, yon] { guard([this, yon] { Gezin(yon); }); });
    bottom->addWidget(b.button);
  }
  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setToolTip(
      QStringLiteral("İşaretli Durumdayken Aktif Cari Kodlu Kişinin\nKayıtları Üzerinden Gezinti Yaparsınız"));
  bottom->addWidget(CheckBox1);
  bottom->addStretch(1);
  bottom->addWidget(BitBtn1);
  buildAddressPanel();

  // The quick barcode box.
  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* barkodRow = new QHBoxLayout(Panel3);
  barkodRow->setContentsMargins(0, 0, 0, 0);
  auto* barkodLabel = new QLabel(QStringLiteral("Ba&rkod"), Panel3);
  barkodRow->addWidget(barkodLabel);
  Edit2 = new QLineEdit(Panel3);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  barkodLabel->setBuddy(Edit2);
  barkodRow->addWidget(Edit2, 1);
  // While this panel is hidden, a successful save puts the focus into the grid; once it is shown,
  // the focus goes to Edit2 instead.
  Panel3->hide();
  outer->addWidget(Panel3);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The second list names columns that are available but not shown at first. It stays empty for
  // the proforma, whose Personel column is already among the shown ones.
  QStringList columns, gizli;
  if (proforma()) {
    for (const char* f : kProformaKolonlari) columns << QString::fromLatin1(f);
  } else {
    for (const char* f : kSiparisKolonlari) columns << QString::fromLatin1(f);
    for (const char* f : kSiparisGizliKolonlari) gizli << QString::fromLatin1(f);
  }
  Satir_Gridi_Kur(*DBGrid1, belge->TableSatis_Alt_Irs, columns, gizli);
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { Sutun_Sec(); }); });
  outer->addWidget(DBGrid1, 1);

  auto* footer = new QWidget(this);
  buildTotals(footer);
  outer->addWidget(footer);
  buildCommands();
  // buildCommands makes the bar as a child of the window and keeps no pointer to it, so it is
  // found by its object name here. Both places must use the same name.
  outer->addWidget(findChild<QToolBar*>(QStringLiteral("dxBarManager1Bar1")));
  outer->addLayout(bottom);

  kindListener_ = TableIslem_Turu.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Scrolled && e != DataEvent::Opened) return;
    // Three cases open nothing: Kayit_Goster is moving the list to match a document it has already
    // opened, no kind is chosen, or the kind is the one already open.
    if (switching_ || kind().isEmpty() || kind() == openedKind_) return;
    guard([this] { Tur_Kayitlarini_Ac(); });
  });
  headerListener_ = belge->TableSatis_Isl_Irs.addListener([this](DataEvent e, Field*) {
    // A change of state alone is enough to set the buttons again, as Save and Cancel depend on
    // whether the header is being edited.
    if (e == DataEvent::StateChanged) Butonlari_Ayarla();
    if ((e == DataEvent::StateChanged || e == DataEvent::Posted) && !belge->TableSatis_Isl_Irs.editing()) {
      // Reached after a save and after a cancel alike, so the mark of a customer typed for a
      // header that was given up does not carry over to the next one.
      yeniMusteri_ = false;
      if (Panel4) Panel4->hide();
    }
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::Posted ||
        e == DataEvent::DataSetChanged) {
      Baslik_Guncelle();
      Kota_Komutunu_Ayarla(*this);
    }
  });
  lineListener_ = belge->TableSatis_Alt_Irs.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged) {
      Butonlari_Ayarla();
      // A line being typed shows on pale yellow.
      DBGrid1->view()->setStyleSheet(belge->TableSatis_Alt_Irs.editing()
                                         ? QStringLiteral("QTableView { background: #FFFFC4; }")
                                         : QString());
    }
    if (e == DataEvent::Opened || e == DataEvent::Posted || e == DataEvent::DataSetChanged || e == DataEvent::Closed)
      Panel6->setText(QStringLiteral("  Satır Sayısı : %1")
                          .arg(belge->TableSatis_Alt_Irs.active() ? belge->TableSatis_Alt_Irs.recordCount() : 0));
  });
  // The customer typed into the header is written inside the header's save.
  belge->Baslik_Ile_Kaydet = [this] {
    // The mark is set through the bekleyen callback of musteriSecenekleri. The card is written
    // only then, so an ordinary save leaves the customer cards alone.
    if (yeniMusteri_) Musteri_Karti_Yaz(belge->TableSatis_Isl_Irs);
  };
  // Called once by hand, since no event has reached the new listeners yet and the buttons would
  // otherwise keep their initial states.
  Butonlari_Ayarla();
  resize(1100, 660);
  // The filter sits on the application and not on this window, so the destructor has to take it
  // off again.
  qApp->installEventFilter(this);
  Satir_Odagi_Bagla(*this, *DBGrid1, *belge);
}

// What can call back into the window goes first: the event filter, the application's signals, the
// listeners and the save hook. Then the parts that use the document's datasets let go, and last
// the rules and the document itself. Releasing the document earlier would leave the grid and the
// listener removals working on datasets that are gone.
Siparis_Penceresi::~Siparis_Penceresi() {
  qApp->removeEventFilter(this);
  // Destroying child widgets can move the focus, and the focusChanged handler would then look at
  // Panel4 in a window that is half gone.
  disconnect(qApp, nullptr, this, nullptr);
  TableIslem_Turu.removeListener(kindListener_);
  belge->TableSatis_Isl_Irs.removeListener(headerListener_);
  belge->TableSatis_Alt_Irs.removeListener(lineListener_);
  belge->Baslik_Ile_Kaydet = nullptr;
  // Was given the header as its main dataset, so it is deleted while the document still exists.
  delete actions_;
  actions_ = nullptr;
  // The grid is a child widget and is destroyed only after this body has ended, so it must let go
  // of the line dataset before the document is released.
  DBGrid1->setDataset(nullptr);
  ADOQueryEk_Ack.close();
  siparis.reset();
  belge.reset();
}

TFormSiparis::TFormSiparis(QWidget* parent) : Siparis_Penceresi(Pencere::Siparis, parent) {}

TFormProforma::TFormProforma(QWidget* parent) : Siparis_Penceresi(Pencere::Proforma, parent) {}

// ---------------------------------------------------------------------------
// Controls

void Siparis_Penceresi::buildHeader(QWidget* box) {
  Dataset* h = &belge->TableSatis_Isl_Irs;
  Belge_Basligi form(box, *h);
  enum Kind { Text, Number, Date, Shown };
  // Makes one box of the asked type, stores it in the member passed by reference and hands it to
  // the form with its field, its caption and, where there is one, its button.
  const auto edit = [&](DBEdit*& e, const char* field, const char* caption, Kind type = Text,
                        QToolButton* button = nullptr) {
    e = type == Number  ? new DBNumberEdit(box)
        : type == Date  ? new DBDateEdit(box)
        : type == Shown ? new ShownEdit<DBEdit>(box)
                        : new DBEdit(box);
    // A date shows whole, with its calendar button.
    if (type == Date) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 28);
    form.edit(e, field, L(caption), button);
  };
  SpeedButton1 = speedButton(box, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Müşteri Seç (F5)"));
  SpeedButton3 = speedButton(box, "SpeedButton3", QStringLiteral("…"), QStringLiteral("Personel Seç (F5)"));
  SpeedButton4 = speedButton(box, "SpeedButton4", QStringLiteral("…"), QStringLiteral("Adres Bilgisi (F5)"));
  BitBtn5 = speedButton(box, "BitBtn5", QStringLiteral("…"), QStringLiteral("Evrak Modülü"));
  edit(Musteri_No, "Musteri_No", "No", Shown, SpeedButton1);
  // The proforma's names may be typed; the order's come with the customer.
  edit(Ad, "Ad", "Ad", proforma() ? Text : Shown);
  edit(Soyad, "Soyad", "Soyad", proforma() ? Text : Shown);
  // This box holds only a fixed hint. The address itself is edited in Panel4, which
  // SpeedButton4Click opens below it.
  Edit1 = new QLineEdit(QStringLiteral("Adres Bilgi İçin F5"), box);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(Edit1->text()) + 16);
  form.put(Belge_Basligi::Dugmeli(Edit1, SpeedButton4), QStringLiteral("Adres"));
  edit(Personel_No, "Personel_No", "Personel No", Shown, SpeedButton3);
  edit(Tarih, "Tarih", "Tarih", Date);
  edit(Belge_No, "Belge_No", "Belge No");
  edit(Ozel_Kod, "Ozel_Kod", "Özel Kod");
  // Both branches fill Belge_Numarasi and Belge_Tarihi, bound to Sip_No and Sip_Tar for an order
  // and to Prof_No and Prof_Tar for a proforma. These are the same fields that sira() sorts and
  // navigates by, so the two places have to change together.
  if (!proforma()) {
    Depo = new DBLookupCombo(box);
    Depo->setObjectName(QStringLiteral("Depo"));
    // The warehouse table belongs to the shared data module, so one that is already open is left
    // as it is.
    if (!DataModule2->TableDepo.active()) guard([] { DataModule2->TableDepo.open(); });
    Depo->setList(&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo"));
    Depo->bind(h, QStringLiteral("Depo"));
    form.put(Depo, QStringLiteral("Depo"));
    edit(Belge_Numarasi, "Sip_No", "Sipariş No");
    edit(Belge_Tarihi, "Sip_Tar", "Sipariş Tarihi", Date);
  } else {
    edit(Belge_Numarasi, "Prof_No", "Proforma No", Number);
    edit(Belge_Tarihi, "Prof_Tar", "Proforma Tarihi", Date);
    edit(Vade_Opsiyonu, "Vade_Opsiyonu", "Vade Opsiyonu", Date);
  }
  edit(Kalan_Kart_No, "Kalan_Kart_No", "Evrak Modülü", Text, BitBtn5);
  // With Sistem.Personel_Satis the document is the signed-in salesperson's.
  if (setting(QStringLiteral("Personel_Satis")) == QLatin1String("True")) {
    SpeedButton3->hide();
    Personel_No->setEnabled(false);
  }
  // The proforma's "Soyad" caption goes in the furnishing mode.
  if (proforma() && setting(QStringLiteral("Morva_Mod")) == QLatin1String("True"))
    if (auto* l = qobject_cast<QLabel*>(form.grid->itemAtPosition(0, 4) ? form.grid->itemAtPosition(0, 4)->widget()
                                                                         : nullptr))
      l->clear();
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton3Click(); }); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton4Click(); }); });
  connect(BitBtn5, &QToolButton::clicked, this, [this] { guard([this] { Evrak_Modulu_Sec(*belge, this); }); });
}

// All the boxes share one grid, but the helpers count differently. shown() counts pairs of caption
// and box, so its column n covers grid columns 2n and 2n+1, while typed() and combo() take grid
// columns directly. Kalan_Miktar in pair 4 thus has its caption in column 8 and its box in column
// 9, and Kalan_Kur stands next to it in column 10. Keep this in mind when moving a box, or two of
// them land in one cell.
void Siparis_Penceresi::buildTotals(QWidget* box) {
  Dataset* h = &belge->TableSatis_Isl_Irs;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto shown = [&](DBEdit*& e, const char* field, const char* caption, int row, int col, bool bold = false) {
    e = new ShownEdit<DBNumberEdit>(box);
    e->setObjectName(QString::fromLatin1(field));
    // Set on the field before the box is bound, so the amount appears in the company's price
    // format from the first display on.
    h->field(QString::fromLatin1(field)).displayFormat = Fiyat_Formati;
    e->bind(h, QString::fromLatin1(field));
    if (bold) {
      QFont f = e->font();
      f.setBold(true);
      e->setFont(f);
    }
    // Without a caption the first cell of the pair stays free. Toplam_Ind and Toplam_Mas use this,
    // as the caption before the percentage box on their row serves both.
    if (caption) {
      auto* label = new QLabel(L(caption), box);
      label->setBuddy(e);
      grid->addWidget(label, row, col * 2);
    }
    grid->addWidget(e, row, col * 2 + 1);
  };
  const auto typed = [&](DBEdit*& e, const char* field, int row, int col) {
    e = new DBNumberEdit(box);
    e->setObjectName(QString::fromLatin1(field));
    h->field(QString::fromLatin1(field)).displayFormat = Fiyat_Formati;
    e->bind(h, QString::fromLatin1(field));
    grid->addWidget(e, row, col);
  };
  const auto combo = [&](DBComboBox*& c, const char* field, int row, int col) {
    c = new DBComboBox(box);
    c->setObjectName(QString::fromLatin1(field));
    c->bind(h, QString::fromLatin1(field));
    grid->addWidget(c, row, col);
  };
  // Left: the lines' sums and the general discount and expense.
  shown(Toplam_Fiyat, "Toplam_Fiyat", "İşlem Tutar", 0, 0);
  shown(Toplam_Indirim, "Toplam_Indirim", "İşlem İndirim", 1, 0);
  shown(Toplam_Masraf, "Toplam_Masraf", "İşlem Masraf", 2, 0);
  const QStringList units = Birim_Listesi(DataModule1->ADOZNT);
  grid->addWidget(new QLabel(QStringLiteral("İndirim"), box), 3, 0);
  combo(Gen_Ind_Kur, "Gen_Ind_Kur", 3, 1);
  typed(Gen_Ind_Mik, "Gen_Ind_Mik", 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("Masraf"), box), 4, 0);
  combo(Gen_Mas_Kur, "Gen_Mas_Kur", 4, 1);
  typed(Gen_Mas_Mik, "Gen_Mas_Mik", 4, 2);
  Gen_Ind_Kur->addItems(units);
  Gen_Mas_Kur->addItems(units);
  // Middle: rounding, the note and the whole discount and expense.
  Gen_Ind_Tur = new DBCheckBox(QStringLiteral("Yuvarla"), box);
  Gen_Ind_Tur->setObjectName(QStringLiteral("Gen_Ind_Tur"));
  Gen_Ind_Tur->bind(h, QStringLiteral("Gen_Ind_Tur"));
  grid->addWidget(Gen_Ind_Tur, 0, 3);
  typed(Yuvarlama, "Yuvarlama", 0, 4);
  Aciklama = new DBMemo(box);
  Aciklama->setObjectName(QStringLiteral("Aciklama"));
  Aciklama->bind(h, QStringLiteral("Aciklama"));
  Aciklama->setMaximumHeight(48);
  grid->addWidget(new QLabel(QStringLiteral("Açıklama"), box), 1, 3);
  grid->addWidget(Aciklama, 1, 4, 2, 1);
  shown(Yuzde_Ind, "Yuzde_Ind", "T. İndirim", 3, 2);
  shown(Toplam_Ind, "Toplam_Ind", nullptr, 3, 3);
  shown(Yuzde_Mas, "Yuzde_Mas", "T. Masraf", 4, 2);
  shown(Toplam_Mas, "Toplam_Mas", nullptr, 4, 3);
  // A box with click focus can still be reached with the mouse, for copying a value, but the Tab
  // key passes over it.
  Yuzde_Ind->setFocusPolicy(Qt::ClickFocus);
  Yuzde_Mas->setFocusPolicy(Qt::ClickFocus);
  // Right: the base, the VAT, the total, the date and the open amount.
  shown(Kdv_Matrah, "Kdv_Matrah", "Kdv Matrahı", 0, 4);
  shown(Kdv, "Kdv", "Toplam Kdv", 1, 4);
  shown(Genel_Toplam, "Genel_Toplam", "G. Toplam", 2, 4, true);
  Alt_Tarih = new DBDateEdit(box);
  Alt_Tarih->setMinimumWidth(Alt_Tarih->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 28);
  // One box serves both windows. Its field here and its caption below are chosen by the same test
  // and have to stay in agreement.
  const char* altAlan = proforma() ? "Kalan_Vade_Tar" : "Sevk_Tarihi";
  Alt_Tarih->setObjectName(QString::fromLatin1(altAlan));
  Alt_Tarih->bind(h, QString::fromLatin1(altAlan));
  grid->addWidget(new QLabel(proforma() ? QStringLiteral("Vade Tarihi") : QStringLiteral("Sevk Tarihi"), box), 3, 8);
  grid->addWidget(Alt_Tarih, 3, 9);
  shown(Kalan_Miktar, "Kalan_Miktar", "&Genel Toplam", 4, 4, true);
  combo(Kalan_Kur, "Kalan_Kur", 4, 10);
  // Leaves out the first entry of the unit list, which the discount and expense boxes above do
  // offer.
  Kalan_Kur->addItems(units.mid(1));
  Panel6 = new QLabel(QStringLiteral("  Satır Sayısı"), box);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  grid->addWidget(Panel6, 5, 0, 1, 3);
}

// Builds a panel that floats over the window: it is put into no layout, has a fixed size and is
// placed by SpeedButton4Click. Its boxes are bound to the header like the others, so what is typed
// here is saved with the header.
void Siparis_Penceresi::buildAddressPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel4"));
  panel->setFrameStyle(int(QFrame::Panel) | int(QFrame::Raised));
  panel->setAutoFillBackground(true);
  panel->setFixedSize(235, 221);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setVerticalSpacing(1);
  Dataset* h = &belge->TableSatis_Isl_Irs;
  int row = 0;
  for (const AddressEdit& a : kAddressEdits) {
    auto* e = new DBEdit(panel);
    e->setObjectName(QString::fromLatin1(a.field));
    e->bind(h, QString::fromLatin1(a.field));
    grid->addWidget(new QLabel(QString::fromUtf8(a.caption), panel), row, 0);
    grid->addWidget(e, row++, 1);
    this->*a.member = e;
  }
  SpeedButton9 = new QToolButton(panel);
  SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
  SpeedButton9->setText(QStringLiteral("…"));
  SpeedButton9->setToolTip(QStringLiteral("Sevk Adresi"));
  grid->addWidget(SpeedButton9, 0, 2);
  connect(SpeedButton9, &QToolButton::clicked, this, [this] {
    guard([this] {
      // A kind without a rule row gives empty texts here, so the null pointer is never read.
      const Islem_Turu_Kurali* k = islemTuruKurali(kind());
      Teslim_Adresi_Al(*belge, this, k ? k->iptalMetni : QString(), k ? k->iptalBasligi : QString());
    });
  });
  panel->hide();
  Panel4 = panel;
  // Hides the panel only when the focus goes from a widget inside it to one outside it. When the
  // user switches to another application there is no new focus widget, and the panel stays open.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (Panel4->isVisible() && old && now && Panel4->isAncestorOf(old) && !Panel4->isAncestorOf(now)) Panel4->hide();
  });
}

// Creates the actions, arranges them in the menus and the bar, and connects them with the entry
// actions. The commands both windows share are made first and each branch then adds its own. Some
// members are therefore set in one window only, and code that serves both windows has to test
// those pointers before using them.
void Siparis_Penceresi::buildCommands() {
  auto* bar = new QToolBar(QStringLiteral("Fatura"), this);
  bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Creates a command through keys_ and stores it in the member passed by reference. A null key
  // text registers no shortcut here; ptal1Click and Sil1Click are also given to actions_ at the
  // end, as its Cancel and Delete.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const char* keys,
                              std::function<void()> run) { a = keys_->add(name, caption, keys, std::move(run)); };
  const auto menu = [this](const char* name, const char* caption) {
    auto* m = new QMenu(QString::fromUtf8(caption), this);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  command(ptal1, "ptal1", "İptal (Esc)", nullptr, [this] { ptal1Click(); });
  command(Sil1, "Sil1", "Kayıt Sil (Ctrl+F10)", nullptr, [this] { Sil1Click(); });
  command(ptallemi1, "ptallemi1", "İptal Et", nullptr, [this] { ptallemi1Click(); });
  // Lets the menu show the cancelled state as a tick. The tick follows the document, not the
  // click: Baslik_Guncelle sets it.
  ptallemi1->setCheckable(true);
  command(Ekle1, "Ekle1", "Satır Ekle (Ins)", "Ins", [this] { Ekle1Click(); });
  command(Sil2, "Sil2", "Satır Sil (F10)", "F10", [this] { Sil2Click(); });
  command(ArayaSatrEkle1, "ArayaSatrEkle1", "Araya Satır Ekle", "Ctrl+Ins", [this] { ArayaSatrEkle1Click(); });
  command(DvizliFiyat1, "DvizliFiyat1", "Dövizli Fiyat", "Shift+F2", [this] { belge->Dovizli_Fiyat(this); });
  command(StokKartnGster1, "StokKartnGster1", "Stok Kartı Göster", "Shift+F7", [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    // A first line still being typed counts as a line although the set is empty, hence the test of
    // editing(). Without an item code there is no card to show.
    if (!s.active() || (s.isEmpty() && !s.editing()) || textOf(s, QStringLiteral("Mal_Kodu")).isEmpty()) return;
    WindowRequest r = modal(QStringLiteral("TFormStokEkle"), this);
    r.key = textOf(s, QStringLiteral("Mal_Kodu"));
    r.caption = QStringLiteral("Stok Kartı");
    windows::exec(r);
  });
  command(KurSistemi1, "KurSistemi1", "K&ur Bilgisi", "Ctrl+A", [this] { belge->Kur_Bilgisi(this); });
  command(KalanBor1, "KalanBor1", "Kalan Borç", "F12", [this] {
    DataModule1->Cari_Bakiye_Ac(textOf(belge->TableSatis_Isl_Irs, QStringLiteral("Cari_Kod")), QString(), QString());
  });
  command(Ara1, "Ara1", "Ara (F11)", nullptr, [this] { Ara1Click(); });
  command(TabloDzenle1, "TabloDzenle1", "Ta&blo Düzenle", nullptr, [this] { TabloDzenle1Click(); });
  command(HesapMakinas1, "HesapMakinas1", "Hesap Makinası", nullptr,
          [this] { calculateIntoField(this, QApplication::focusWidget()); });
  command(dxBarButton3, "dxBarButton3", proforma() ? "Diğer Proforma Bilgileri" : "Diğer Sipariş Bilgileri", "Ctrl+R",
          [this] {
            Dataset& h = belge->TableSatis_Isl_Irs;
            if (!h.active() || (h.isEmpty() && !h.editing())) return;
            Dataset& devam = belge->ADOQuerySatis_ALt_D;
            if (!devam.active()) devam.open();
            WindowRequest r = modal(QStringLiteral("TFormFat_Dig_Deg"), this);
            r.dataSource = &h;
            // The pointer travels as void*, so the receiver has to cast it back to Dataset*
            // itself. It points to the document's own dataset, not to a copy.
            r.extra.insert(QStringLiteral("Satis_Alt_Devam"), QVariant::fromValue(static_cast<void*>(&devam)));
            windows::exec(r);
          });
  command(dxBarButton5, "dxBarButton5", "Satırda Ürün Ara", nullptr, [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    DBGrid1->commitEditor();
    // The line being typed is saved first, and when that is refused the search does not start.
    if (s.active() && belge->Satir_Kaydet_Kontrol()) Satirda_Urun_Ara(s, this);
  });
  command(dxBarButton8, "dxBarButton8", "Dövizli Fiyatlar", "Ctrl+Shift+F2", [this] {
    Dataset& h = belge->TableSatis_Isl_Irs;
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    // The amounts handed over below are read from the header, so pending edits have to be saved
    // before that. An unsaved document has no figures to show and ends the command.
    if (!belge->Satir_Kaydet_Kontrol() || !belge->Baslik_Kaydet_Kontrol() || belge->kayitNo() <= 0) return;
    WindowRequest r = modal(QStringLiteral("TFormDovizSatisFiyat"), this);
    // Prof_No is read as a number and turned into a whole one before it becomes text; as a double,
    // 1500000 would appear as 1.5e+06. Sip_No is text already and is used as it stands.
    r.caption = proforma() ? QString::number(qint64(numberOf(h, QStringLiteral("Prof_No")))) +
                                 QStringLiteral(" Nolu Proformanın Döviz Bazlı Tutarları")
                           : textOf(h, QStringLiteral("Sip_No")) + QStringLiteral(" Nolu Siparişin Döviz Bazlı Tutarları");
    r.extra.insert(QStringLiteral("rows"), belge->Doviz_Karsiliklari(numberOf(h, QStringLiteral("Kdv_Matrah")),
                                                                      numberOf(h, QStringLiteral("Genel_Toplam"))));
    windows::exec(r);
  });
  command(dxBarButtonIyiAlis, "dxBarButtonIyiAlis", "En İyi Alışlar", "F6", [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    if (!s.active() || (s.isEmpty() && !s.editing())) return;
    WindowRequest r = modal(QStringLiteral("TFormFiyat_Bilgisi"), this);
    r.dataSource = &s;
    windows::exec(r);
  });
  command(dxBarButton1, "dxBarButton1", "Ürüne Ait Önceki Faturalar", nullptr, [this] {
    Dataset& s = belge->TableSatis_Alt_Irs;
    DBGrid1->commitEditor();
    // A refused save stops the command, but having no line does not: the window then opens with an
    // empty item code.
    if (s.active() && !belge->Satir_Kaydet_Kontrol()) return;
    WindowRequest r = modal(QStringLiteral("TFormOnc_Fatura"), this);
    r.extra.insert(QStringLiteral("Musteri_no"), textOf(belge->TableSatis_Isl_Irs, QStringLiteral("Musteri_No")));
    r.extra.insert(QStringLiteral("Mal_Kodu"),
                   s.active() && !s.isEmpty() ? textOf(s, QStringLiteral("Mal_Kodu")) : QString());
    windows::exec(r);
  });
  command(ndirimKontrol1, "ndirimKontrol1", "İndirim Kontrolü", nullptr, [this] { ndirimKontrol1Click(); });
  command(dxBarButton10, "dxBarButton10", "Evrak Denetimi", nullptr, [this] { Evrak_Denetimi(*belge); });
  command(GAra1, "GAra1", "G. Ara (F5)", nullptr, [] {});
  command(IlemMenusu1, "IlemMenusu1", "İşlem Menüsü", "Ctrl+Z", [] {});
  // The prints (orders/Siparis_Yazdir.h).
  command(Faturakart1, "Faturakart1", "Yazdır", "F4", [this] { Siparis_Yazdir(*belge, this, Siparis_Sablonu(kind())); });
  command(DokumanDzenle1, "DokumanDzenle1", "Döküman Düzenle", "Ctrl+Alt+M",
          [this] { Siparis_Dokuman_Duzenle(*belge, this); });
  command(dxBarButton2, "dxBarButton2", "Diğer Evraklar Döküm", "Ctrl+F3",
          [this] { Siparis_Diger_Evraklar(*belge, this); });

  QMenu* kayit = menu("Kayit1", "&Kayıt");
  QMenu* satir = menu("Satir1", "&Satır");
  QMenu* dokuman = menu("Dokuman1", "Döküman");
  satir->addActions({dxBarButton5, ArayaSatrEkle1, DvizliFiyat1, StokKartnGster1, dxBarButtonIyiAlis, dxBarButton1});
  // The proforma alone gets the additional texts and the conversion into an order. Faturalandr1 is
  // made in both branches, since each window puts it into a different menu.
  if (proforma()) {
    command(EkAciklamalar1, "EkAciklamalar1", "Ek Açıklamalar", nullptr, [this] { EkAciklamalar1Click(); });
    command(dxBarButton7, "dxBarButton7", "Siparişlendir", nullptr, [this] { Proformayi_Siparislendir(*belge, this); });
    // A proforma becomes an invoice from its record menu.
    command(Faturalandr1, "Faturalandr1", "&Faturalandır", nullptr,
            [this] { Siparisi_Donustur(*belge, Siparis_Hedefi::Fatura, this); });
    dokuman->addActions({EkAciklamalar1, dxBarButton10, DokumanDzenle1, dxBarButton2});
    kayit->addActions({ptal1, TabloDzenle1, Faturalandr1});
    kayit->addMenu(dokuman);
    kayit->addActions({HesapMakinas1, KurSistemi1, dxBarButton3, ptallemi1, KalanBor1, ndirimKontrol1, GAra1,
                       IlemMenusu1});
    Menu_Dugmeleri(*bar, {kayit, satir});
    bar->addActions({Ekle1, Sil2, Ara1, Sil1, dxBarButton7, dxBarButton8, Faturakart1});
  } else {
    QMenu* ozel = menu("Ozelslemler1", "Özel İşlemler");
    command(dxBarButton16, "dxBarButton16", "Online Sipariş Aktarmı", nullptr, [this] {
      DataControl::commitFocused();
      DBGrid1->commitEditor();
      if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol() || belge->kayitNo() <= 0) return;
      // The form is a local object whose button method is called directly, so it is not shown from
      // here and is gone when the command ends. It works on the order by its Kayit_No, hence the
      // saves and the test for a positive number above.
      TFormOnline_Siparis aktarim(belge->connection(), this);
      aktarim.Online_Siparis_Kayit_No = belge->kayitNo();
      aktarim.BitBtn1Click();
    });
    command(dxBarButton17, "dxBarButton17", "Siparişi Veren Firmaya Mail Gönder", nullptr, [this] {
      if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
      Siparis_Maili_Gonder(*belge, this);
    });
    command(dxBarButton13, "dxBarButton13", "Alınan Siparişi Verilene Dönüştür", nullptr,
            [this] { Verilen_Siparise_Donustur(*belge, this); });
    command(dxBarButton6, "dxBarButton6", "Sipariş Raporu Hazırla", nullptr, [this] {
      WindowRequest r = modal(QStringLiteral("TFormSiparis_Alim_Listesi"), this);
      r.extra.insert(QStringLiteral("Siparis_Aktar"), true);
      windows::exec(r);
    });
    command(StokKotaTablosu1, "StokKotaTablosu1", "Stok Kota Tablosu", nullptr,
            [this] { En_Iyi_Alis_Ac(*this, TFormEn_Iyi_Alis::Gorev::Kota_Durumu); });
    command(dxBarButton14, "dxBarButton14", "Kota Tablosu Oluştur", nullptr,
            [this] { En_Iyi_Alis_Ac(*this, TFormEn_Iyi_Alis::Gorev::Kota_Olustur); });
    command(dxBarButton15, "dxBarButton15", "En İyi Alış Takibi", nullptr,
            [this] { En_Iyi_Alis_Ac(*this, TFormEn_Iyi_Alis::Gorev::En_Iyi_Alis); });
    command(dxBarButton18, "dxBarButton18", "Risk Limit Kontrolü", nullptr, [this] {
      if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
      Risk_Limit_Kontrol(*belge);
    });
    ozel->addActions({dxBarButton16, dxBarButton17, dxBarButton13, dxBarButton6, StokKotaTablosu1, dxBarButton14,
                      dxBarButton15, dxBarButton18});
    QMenu* genel = menu("Genelslemler1", "Genel İşlemler");
    command(dxBarButton19, "dxBarButton19", "Fiyat ve Kar Değişikliği", nullptr, [this] {
      DataControl::commitFocused();
      DBGrid1->commitEditor();
      // The tests run from left to right and stop at the first that applies: a cancelled order is
      // refused with its message before any save is tried.
      if (iptalReddi() || !belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
      TopluDvizDeiiklii1Click(*belge, this, true);
    });
    genel->addActions({dxBarButton19, HesapMakinas1, dxBarButton3, ndirimKontrol1});
    QMenu* evrak = menu("Evraklandrma1", "Evraklandırma");
    command(Faturalandr1, "Faturalandr1", "&Faturalandır", nullptr,
            [this] { Siparisi_Donustur(*belge, Siparis_Hedefi::Fatura, this); });
    command(dxBarButton4, "dxBarButton4", "İrsaliyelendir", nullptr,
            [this] { Siparisi_Donustur(*belge, Siparis_Hedefi::Irsaliye, this); });
    evrak->addActions({Faturalandr1, dxBarButton4});
    dokuman->addActions({dxBarButton10, DokumanDzenle1, dxBarButton2});
    kayit->addActions({ptal1, TabloDzenle1});
    for (QMenu* m : {ozel, genel, evrak, dokuman}) kayit->addMenu(m);
    kayit->addActions({KurSistemi1, ptallemi1, KalanBor1, GAra1, IlemMenusu1});
    Menu_Dugmeleri(*bar, {kayit, satir});
    bar->addActions({Ekle1, Sil2, Sil1, Ara1, dxBarButton8, Faturakart1});
  }

  // Joins the adopted buttons and the common entry actions to the same click methods the menus
  // use, so a button, a key and a menu entry take one path. A change to one of these methods
  // therefore affects all of them.
  actions_ = new EntryActions(this);
  actions_->setMainDataset(&belge->TableSatis_Isl_Irs);
  actions_->adoptButton(EntryActions::New, BitBtnYeni);
  actions_->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions_->adoptButton(EntryActions::Close, BitBtn1);
  actions_->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions_->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions_->setAction(EntryActions::Cancel, [this] { ptal1Click(); });
  actions_->setAction(EntryActions::Delete, [this] { Sil1Click(); });
  // F7 is the calculator on the focused number field.
  actions_->setAction(EntryActions::Change, [this] { calculateIntoField(this, QApplication::focusWidget()); });
  actions_->search = [this] { Ara1Click(); };
  // Applies this window's own rules after the entry actions have updated their buttons, so that a
  // state such as Close being off during typing is not overwritten.
  actions_->afterUpdate = [this] { Butonlari_Ayarla(); };
}

// ---------------------------------------------------------------------------
// Kinds and documents

QString Siparis_Penceresi::kind() const {
  // The cast only lets this method stay const; the dataset is read and not changed.
  Dataset& k = const_cast<Dataset&>(TableIslem_Turu);
  // An empty text stands for no kind. The kind listener and Gezin test for it before they open or
  // look up anything.
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

Gezinti_Sirasi Siparis_Penceresi::sira() const {
  // The opening of a kind, the navigation and the search window all take their fields from here,
  // so they agree on date and number. The last value differs because Prof_No is a number while
  // Sip_No is text.
  return proforma() ? Gezinti_Sirasi{QStringLiteral("Prof_Tar"), QStringLiteral("Prof_No"), true}
                    : Gezinti_Sirasi{QStringLiteral("Sip_Tar"), QStringLiteral("Sip_No"), false};
}

void Siparis_Penceresi::Tur_Kayitlarini_Ac() {
  const QString k = kind();
  // Noted before the records are opened, so an event of the kind list during the opening finds the
  // kind unchanged and does not start a second one.
  openedKind_ = k;
  Dataset& h = belge->TableSatis_Isl_Irs;
  // A header being typed is dropped here, not saved. A caller that wants to keep it has to save
  // first, as BitBtnYeniClick does.
  if (h.editing()) h.cancel();
  const Gezinti_Sirasi s = sira();
  // Passes on the sort order and two settings. With Bugun "True" today's date goes along,
  // otherwise an invalid date; with Aktif_Islemleri_Gor "False" the active staff code goes along,
  // otherwise an empty text.
  belge->Turu_Ac(k,
                 QStringLiteral("Order By ") + Dialect::orderKey(s.tarihAlani) + QLatin1Char(',') + s.noAlani +
                     QStringLiteral(",Kayit_No"),
                 setting(QStringLiteral("Bugun")) == QLatin1String("True") ? QDate::currentDate() : QDate(),
                 Aktif_Islemleri_Gor == QLatin1String("False") ? Aktif_Personel_Kodu : QString(), true);
  Baslik_Guncelle();
}

// Shows a document by its number, whatever its kind: the document is opened first and the kind
// list then follows it. A satirNo above 0 also moves the lines to that row. The columns are
// arranged last, when the kind and the rates are those of the new document.
void Siparis_Penceresi::Kayit_Goster(qint64 kayitNo, qint64 satirNo) {
  // kind() gives an empty text while the list is closed, and the comparison below needs the real
  // one.
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  belge->Kayit_Ac(kayitNo);
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (h.active() && !h.isEmpty()) {
    const QString own = textOf(h, QStringLiteral("Islem_Turu"));
    if (!own.isEmpty() && own != kind()) {
      // Without this mark, moving the list would wake the kind listener, which would open the
      // records of the whole kind in place of the document just opened. The old value comes back
      // when the block ends, also after an exception.
      const QScopedValueRollback<bool> quiet(switching_, true);
      TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), own);
    }
  }
  // Keeps the listener quiet later too: a further event for the same kind no longer counts as a
  // change.
  openedKind_ = kind();
  if (satirNo > 0) belge->TableSatis_Alt_Irs.locate(QStringLiteral("Kayit_No"), satirNo);
  Grid_Duzenle();
}

// Gathers the currency codes of the document's rate rows and hands them, with the kind, to the
// shared function of the same name. The leading :: is needed, because without it the name would
// mean this method. The title and the barcode panel follow, since they also depend on the document
// shown.
void Siparis_Penceresi::Grid_Duzenle() {
  QStringList codes;
  Dataset& r = belge->TableIslemKur;
  if (r.active())
    for (int i = 0; i < r.recordCount(); ++i)
      codes << r.valueAt(i, r.fields().indexOf(&r.field(QStringLiteral("Kisaltma")))).toString();
  ::Grid_Duzenle(*DBGrid1, kind(), codes, &belge->TableSatis_Isl_Irs);
  Baslik_Guncelle();
  Barkod_Paneli();
}

// The old marker is cut off before a new one is added, so repeated calls do not pile it up.
// "Sipariş {İptal}" first becomes "Sipariş" and gets the marker again only while the document is
// cancelled.
void Siparis_Penceresi::Baslik_Guncelle() {
  QString caption = windowTitle();
  const int at = caption.indexOf(QStringLiteral(" {İptal}"));
  if (at >= 0) caption.truncate(at);
  const bool iptal = belge->iptal();
  if (iptal) caption += QStringLiteral(" {İptal}");
  setWindowTitle(caption);
  // Keeps what listens to the action from taking this update for a choice of the user.
  const QSignalBlocker quiet(ptallemi1);
  ptallemi1->setChecked(iptal);
}

void Siparis_Penceresi::Gezin(Gezinti yon) {
  if (!belge->TableSatis_Isl_Irs.active() || kind().isEmpty()) return;
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  // A refused save keeps the user on the document, with the typed values still there to correct.
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  const qint64 hedef = Gezinti_Hedefi(*belge, kind(), sira(), yon, CheckBox1->isChecked());
  // No target, or the document already shown, leaves the window as it is and spares a needless
  // reload.
  if (hedef <= 0 || hedef == belge->kayitNo()) return;
  Kayit_Goster(hedef);
}

// ---------------------------------------------------------------------------
// Commands

bool Siparis_Penceresi::iptalReddi() {
  // True means that the caller must stop. It is returned for a cancelled document even when its
  // kind has no rule row and therefore no message to show.
  if (!belge->iptal()) return false;
  const Islem_Turu_Kurali* k = islemTuruKurali(kind());
  if (k) notice(k->iptalMetni, k->iptalBasligi, 1);
  return true;
}

void Siparis_Penceresi::BitBtnYeniClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  if (!belge->Baslik_Kaydet_Kontrol()) return;
  if (!belge->Satir_Kaydet_Kontrol()) return;
  // Has to come before the append: opening the kind cancels a header that is being edited, and so
  // would throw the new record away.
  Tur_Kayitlarini_Ac();
  belge->TableSatis_Isl_Irs.append();
  Musteri_No->setFocus();
  // A new document starts with its customer.
  SpeedButton1Click();
}

void Siparis_Penceresi::BitBtnKaydetClick() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& h = belge->TableSatis_Isl_Irs;
  // The two required fields are checked only while the header is being edited. An empty one gets
  // the focus and ends the save without a message.
  if (h.editing()) {
    if (textOf(h, QStringLiteral("Musteri_No")).isEmpty()) {
      Musteri_No->setFocus();
      return;
    }
    if (textOf(h, QStringLiteral("Ad")).isEmpty()) {
      Ad->setFocus();
      return;
    }
  }
  const bool yazildi = Musteri_Ile_Kaydet(h, musteriSecenekleri(), [this] { return belge->Baslik_Kaydet(); });
  // After a failed save the address panel and the focus stay where they are, so the entry can be
  // corrected.
  if (!yazildi) return;
  Panel4->hide();
  // A saved header is usually followed by lines, so the focus goes to where they are entered: the
  // barcode box when it is open, the grid otherwise.
  if (Panel3->isVisible())
    Edit2->setFocus();
  else
    DBGrid1->view()->setFocus();
}

void Siparis_Penceresi::ptal1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  // Hands the text of an open cell to the line first, so that the cancel below drops it together
  // with the rest.
  DBGrid1->commitEditor();
  if (h.editing()) {
    h.cancel();
    Panel4->hide();
  }
  // The line is cancelled apart from the header, so one call ends both entries when both are open.
  if (s.active() && s.editing()) s.cancel();
}

void Siparis_Penceresi::Sil1Click() {
  const dialogs::FocusKeeper keep(this);
  // The title may still carry the marker of the deleted document, so it is set again, but only
  // when something was deleted.
  if (belge->Belge_Sil()) Baslik_Guncelle();
}

// The click has already turned the action's tick before this runs. Whether the document then
// changes, refuses or throws, Baslik_Guncelle sets tick and title from the document's real state.
// An exception is passed on after that, so the caller still learns of it.
void Siparis_Penceresi::ptallemi1Click() {
  try {
    belge->Iptal_Et();
  } catch (...) {
    Baslik_Guncelle();
    throw;
  }
  Baslik_Guncelle();
}

// Wraps the commands that add a line. A barcode still standing in Edit2 is dealt with first, so
// that it does not stay behind when the command moves the focus. komutOdagi_ is true only while
// the command runs and gets its former value back even when the command throws.
void Siparis_Penceresi::satirKomutu(const std::function<void()>& komut) {
  if (QApplication::focusWidget() == Edit2 && !Edit2->text().trimmed().isEmpty()) Barkod_Kutusu(true);
  const QScopedValueRollback<bool> komutta(komutOdagi_, true);
  komut();
}

void Siparis_Penceresi::Ekle1Click() {
  satirKomutu([this] {
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    if (!belge->Satir_Ekle()) return;
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
    // With quick barcode entry on, the item comes from the barcode, so the item search is not
    // opened over it.
    if (!belge->Hizli_Barkod_Acik()) Mal_Ara();
  });
}

void Siparis_Penceresi::ArayaSatrEkle1Click() {
  satirKomutu([this] {
    DataControl::commitFocused();
    DBGrid1->commitEditor();
    Dataset& h = belge->TableSatis_Isl_Irs;
    // A line can only be inserted into a saved document, so the header is saved here first. Unlike
    // Ekle1Click, this command opens the item search whatever the barcode setting.
    if (!belge->Baslik_Kaydet_Kontrol() || !h.active() || h.isEmpty()) return;
    if (!belge->Araya_Satir_Ekle()) return;
    DBGrid1->view()->setFocus();
    DBGrid1->setCurrentColumn(QStringLiteral("Mal_Kodu"));
    Mal_Ara();
  });
}

// Hands ptal1Click over, so that the shared delete can use this window's own cancel for an entry
// still being typed.
void Siparis_Penceresi::Sil2Click() { Satir_Sil(*belge, [this] { ptal1Click(); }); }

// The search window is told through the extra values what differs between an order and a proforma:
// the date and number fields, their captions and the entries to hide. The fields come from sira(),
// so the search works on the same ones as the navigation.
void Siparis_Penceresi::Ara1Click() {
  WindowRequest r = modal(QStringLiteral("TFormFatura_Ara"), this);
  r.kind = kind();
  r.caption = proforma() ? QStringLiteral("Proforma Ara") : QStringLiteral("Sipariş Ara");
  const Gezinti_Sirasi s = sira();
  r.extra.insert(QStringLiteral("Tarih_Alani"), s.tarihAlani);
  r.extra.insert(QStringLiteral("Tarih_Basligi"), proforma() ? QStringLiteral("Pro. Tarihi")
                                                             : QStringLiteral("Sipariş Tarihi"));
  r.extra.insert(QStringLiteral("No_Alani"), s.noAlani);
  r.extra.insert(QStringLiteral("No_Basligi"), proforma() ? QStringLiteral("Pro. No") : QStringLiteral("Sip. No"));
  r.extra.insert(QStringLiteral("No_Etiketi"), proforma() ? QStringLiteral("&Pro. No") : QStringLiteral("Sip. No"));
  r.extra.insert(QStringLiteral("Proforma"), proforma());
  if (setting(QStringLiteral("Listede_Bugun")) == QLatin1String("True"))
    r.extra.insert(QStringLiteral("Tarih_Turu"), QStringLiteral("Tarih"));
  if (proforma())
    r.extra.insert(QStringLiteral("Tarih_Turleri"),
                   QStringList{QStringLiteral("Önemsiz"), QStringLiteral("Tarih"), QStringLiteral("Proforma Tarihi")});
  r.extra.insert(QStringLiteral("hidden"),
                 QStringList{QStringLiteral("Hepsi Peşin (F9)"), QStringLiteral("Fatura Kopyala (F8)"),
                             QStringLiteral("Faturayı Sil")});
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // A missing or unreadable number becomes 0, and then nothing is opened.
  const qint64 kayit = chosen.toMap().value(QStringLiteral("Kayit_No")).toLongLong();
  if (kayit > 0) Kayit_Goster(kayit);
}

void Siparis_Penceresi::TabloDzenle1Click() {
  WindowRequest r = modal(QStringLiteral("TFormIslem_Grid"), this);
  r.kind = kind();
  windows::exec(r);
  // Runs however the dialog was closed, so the grid matches the stored layout in either case.
  Grid_Duzenle();
}

void Siparis_Penceresi::ndirimKontrol1Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  WindowRequest r = modal(QStringLiteral("TFormS_Turu"), this);
  QVariant chosen;
  // Closing the choice does not stop the check; it then runs with the order type the header
  // already holds. A new type is written to the header and saved first, because the check takes it
  // from there, and a refused save ends the command.
  if (windows::exec(r, &chosen) == QDialog::Accepted) {
    const QString turu = chosen.toMap().value(QStringLiteral("Teklif_Adi")).toString();
    // Choosing the type that is already set changes nothing, so the header is not put into edit
    // and saved for it.
    if (!turu.isEmpty() && turu != textOf(h, QStringLiteral("Kalan_Sube"))) {
      if (!h.editing()) h.edit();
      h.field(QStringLiteral("Kalan_Sube")).setValue(turu);
      if (!belge->Baslik_Kaydet_Kontrol()) return;
    }
  }
  siparis->Indirim_Kontrol();
}

void Siparis_Penceresi::EkAciklamalar1Click() {
  if (belge->kayitNo() <= 0) return;
  // An open query would still hold the texts of the proforma shown when it was last opened.
  // Closing and opening it makes it take the parameter from the present header.
  ADOQueryEk_Ack.close();
  ADOQueryEk_Ack.open();
  WindowRequest r{QStringLiteral("TFormEk_Aciklamalar")};
  r.owner = this;
  r.caption = QStringLiteral("Ek Açıklamalar");
  r.dataSource = &ADOQueryEk_Ack;
  windows::open(r);
}

// ---------------------------------------------------------------------------
// The customer, the personnel and the address

Musteri_Secenekleri Siparis_Penceresi::musteriSecenekleri() {
  // The customer choice and the save use the same options, so both fill the header and mark a new
  // customer in the same way.
  Musteri_Secenekleri s;
  s.owner = this;
  // The due and option dates are the card's count of days from today.
  s.doldur = [this](const QVariantMap& kart) {
    Dataset& h = belge->TableSatis_Isl_Irs;
    Musteri_Kartini_Kopyala(h, kart);
    // A card without this value counts as 0 days and gives today; a value of 30 gives the date
    // thirty days from now. Both date fields get the same day.
    const QDate vade = QDate::currentDate().addDays(Secilen_Alan(kart, QStringLiteral("Vade_Opsiyon")).toInt());
    setIfPresent(h, QStringLiteral("Vade_Opsiyonu"), vade);
    setIfPresent(h, QStringLiteral("Kalan_Vade_Tar"), vade);
  };
  // The mark lets the header's save know that a customer's card is still to be written.
  s.bekleyen = [this](bool b) { yeniMusteri_ = b; };
  return s;
}

void Siparis_Penceresi::SpeedButton1Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || iptalReddi()) return;
  // After a closed search the focus returns to the customer box; after a taken card it moves on to
  // the address hint. Other results leave the focus where it is.
  switch (Musteri_Sec(*belge, musteriSecenekleri())) {
    case Musteri_Secimi::Arama_Kapandi: Musteri_No->setFocus(); break;
    case Musteri_Secimi::Kart_Alindi: Edit1->setFocus(); break;
    default: break;
  }
}

void Siparis_Penceresi::SpeedButton3Click() {
  Dataset& h = belge->TableSatis_Isl_Irs;
  if (!h.active() || iptalReddi()) return;
  WindowRequest r = modal(QStringLiteral("TFormPersonelAra"), this);
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  const QString kod = Secilen_Alan(chosen.toMap(), QStringLiteral("Eleman_Kodu")).toString();
  // A field can only be set while the record is being edited. The new staff code stays pending
  // until the header is saved.
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Personel_No")).setValue(kod);
}

void Siparis_Penceresi::SpeedButton4Click() {
  // The button works as a switch: a second press closes the panel again.
  if (Panel4->isVisible()) {
    Panel4->hide();
    return;
  }
  QPoint at = Edit1->mapTo(this, QPoint(0, Edit1->height()));
  // Lines the panel's right edge up with that of Edit1 and keeps it inside the window. With a
  // panel 235 wide and Edit1 150 wide at x 100, the result is 15; at x 50 it would be -35 and
  // becomes 0. The inner qMax keeps the upper limit from falling below 0 in a window narrower than
  // the panel.
  at.setX(qBound(0, at.x() + Edit1->width() - Panel4->width(), qMax(0, width() - Panel4->width())));
  Panel4->move(at);
  Panel4->show();
  // The panel is in no layout and overlaps other controls, so it has to be brought in front of
  // them.
  Panel4->raise();
  Telefon->setFocus();
}

// ---------------------------------------------------------------------------
// Command states

void Siparis_Penceresi::Butonlari_Ayarla() {
  // Stands before the early return on purpose of order: the quota command follows the header even
  // while the engine is at work.
  Kota_Komutunu_Ayarla(*this);
  // The engine's own walks over the lines leave the commands as they are.
  if (belge->suruyor(Belge_Islemi::Ic_Kayit) || belge->suruyor(Belge_Islemi::Kur_Yenileme) ||
      belge->suruyor(Belge_Islemi::Oran_Yazimi) || belge->suruyor(Belge_Islemi::Baslik_Sonrasi))
    return;
  const bool baslikYaziliyor = belge->TableSatis_Isl_Irs.editing();
  const bool satirYaziliyor = belge->TableSatis_Alt_Irs.editing();
  // True only when neither the header nor a line is being typed. Commands that would leave the
  // record or need it at rest depend on this, while Save and Cancel need the opposite.
  const bool gezinti = !baslikYaziliyor && !satirYaziliyor;
  BitBtnKaydet->setEnabled(baslikYaziliyor || satirYaziliyor);
  ptal1->setEnabled(!gezinti);
  for (QAction* a : {Sil1, Ara1, TabloDzenle1, KurSistemi1, dxBarButton5}) a->setEnabled(gezinti);
  if (Faturalandr1) Faturalandr1->setEnabled(gezinti);
  // The button is off during typing, but the window can still be closed by its frame; closeEvent
  // then asks about the entry.
  BitBtn1->setEnabled(gezinti);
  for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8}) b->setEnabled(gezinti);
}

// ---------------------------------------------------------------------------
// Closing

void Siparis_Penceresi::closeEvent(QCloseEvent* event) {
  // Text in an open box or cell is committed first, because the question below depends on whether
  // BitBtnKaydet is enabled, and a value not yet handed over would not have enabled it. A false
  // result ends the closing here.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  // What is typed is not dropped unasked: saved, or given up on No.
  Degisiklik_Kapanisi([this] { return BitBtnKaydet->isEnabled(); },
                      [this] { guard([this] { BitBtnKaydetClick(); }); }, [this] { ptal1Click(); });
  event->accept();
  QWidget::closeEvent(event);
}
