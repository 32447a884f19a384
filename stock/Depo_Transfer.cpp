/*
 * Edits a warehouse transfer slip: a header in Transfer_Depo, its lines in Transfer_Depo_Alt and
 * its rates in Transfer_Kur, the last two read by the header's Kayit_no. TableToplam reads the
 * header's totals a second time, so they can be refreshed after a line's save without touching the
 * header's own dataset. The controls and commands change and post the datasets, while the rules
 * set in Kurallar() check each save, lock the items and have the data class Depo_Transfer write
 * the dependent rows. Moving to another slip, starting a slip or line and searching first run
 * Baslik_Kaydet() and then Satir_Kaydet(), and stop when either refuses. State changes of the
 * header and the lines lead to Durum(), which enables the commands that fit.
 */
#include "stock/Depo_Transfer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Depo_Transfer.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Hooks.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/ColorValue.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "stock/Depo_Transfer_Yazdir.h"

// Set by the constructor. The destructor and closeEvent() clear it only while it still points to
// their own window, so closing an older window does not lose a newer one.
TFormDepo_Transfer* FormDepo_Transfer = nullptr;

namespace {

// The settings read here as switches are on when their text equals this.
const QString kTrue = QStringLiteral("True");

// A total the slip only shows, alike whether stored or calculated.
class TotalEdit : public DBNumberEdit {
 public:
  using DBNumberEdit::DBNumberEdit;

 protected:
  void showState(bool, bool) override { DBNumberEdit::showState(true, false); }
};

WindowRequest modal(const QString& windowClass, QWidget* owner) {
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = owner;
  return r;
}

// Posts a row being typed; false when a rule kept it in editing.
bool postOrKeep(Dataset& d) {
  // Nothing being typed counts as success, so callers need not test the state first.
  if (!d.editing()) return true;
  // Abort is caught because a refusal is an ordinary outcome here; other exceptions go on to the
  // caller.
  try {
    d.post();
  } catch (const Abort&) {
  }
  // The state decides, not the exception: a row still in editing was not saved.
  return !d.editing();
}

}  // namespace

TFormDepo_Transfer::TFormDepo_Transfer(QWidget* parent) : QWidget(parent), keys_(new CommandKeys(this)) {
  setObjectName(L("FormDepo_Transfer"));
  setWindowTitle(L("Depo Transfer"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormDepo_Transfer = this;

  Connection* c = &DataModule1->ADOZNT;
  TableTransfer = new Dataset(c);
  TableTransfer->name = L("TableTransfer");
  // Table and key are named here because the header's SELECT is replaced each time a slip is
  // opened or the user moves to another.
  TableTransfer->setUpdateTable(L("Transfer_Depo"));
  TableTransfer->setKeyFields(L("Kayit_no"));
  // In this table Sira_no is the slip's number and Kayit_no the line's own: for slip 12 the lines
  // with Sira_no=12 are read.
  TableTransfer_Alt = new Dataset(c, L("Select * From Transfer_Depo_Alt Where Sira_no=:Kayit_no Order By Kayit_no"));
  TableTransfer_Alt->name = L("TableTransfer_Alt");
  TableTransfer_Alt->setParamsFrom(TableTransfer);
  TableTransfer_Kur = new Dataset(c, L("Select * From Transfer_Kur Where Islem_No=:Kayit_no Order By Kayit_No"));
  TableTransfer_Kur->name = L("TableTransfer_Kur");
  TableTransfer_Kur->setParamsFrom(TableTransfer);
  TableToplam = new Dataset(c, L("Select Kayit_no, Toplam_Matrah, Toplam_Kdv, Alis_Matrah, Alis_Kdv, Alis_Toplam "
                                 "From Transfer_Depo Where Kayit_no=:Kayit_no"));
  TableToplam->name = L("TableToplam");
  TableToplam->setParamsFrom(TableTransfer);

  // The handlers, the calculated total and the formats must be in place before the controls are
  // bound and Fis_Ac(0) opens the datasets.
  Kurallar();
  Giris_Kurallari();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  buildHeader();
  buildGrid();
  buildCommands();

  // Installed on the application, so eventFilter() sees a key before the focused control does. The
  // destructor has to remove it.
  qApp->installEventFilter(this);
  // Going into the lines from another control of the window saves the
  // header being typed; leaving them saves the line. The focus coming back
  // to the lines from a message that refused the header (or from another
  // window) saves nothing: the header would be refused again at once, and
  // its message would never end.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // Focus that goes nowhere or to another window posts nothing; a message box or a search window
    // may open while a row is half typed.
    if (!to || !isAncestorOf(to)) return;
    const bool wasIn = from && DBGrid1->isAncestorOf(from), isIn = DBGrid1->isAncestorOf(to);
    if (!wasIn && isIn && from && isAncestorOf(from) && TableTransfer->editing()) guard([this] { Baslik_Kaydet(); });
    if (wasIn && !isIn && TableTransfer_Alt->editing()) guard([this] { Satir_Kaydet(); });
    // Leaving the scan box for another control of the window with text in it counts as a scan.
    if (from == Deger && to != Deger && !Deger->text().trimmed().isEmpty())
      guard([this] { Barkod_Okut(Deger->text().trimmed()); });
    else if (to == Deger && from != Deger) guard([this] { Deger_Girildi(); });
  });

  guard([this] {
    // These lists belong to DataModule2 and are shared: they are opened when needed and not closed
    // with this window.
    if (!DataModule2->TableDepo.active()) DataModule2->TableDepo.open();
    if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
    Fis_Ac(0);
  });
  Durum();
  resize(1060, 620);
}

// The application outlives the window, so the filter and the focus connection go first. Then the
// listeners, the entry actions and the controls let go of the datasets, which can be deleted after
// that; the header goes last because the other three take their parameter from it.
TFormDepo_Transfer::~TFormDepo_Transfer() {
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  for (const auto& [d, id] : listeners_) d->removeListener(id);
  delete actions_;
  actions_ = nullptr;
  DBGrid1->setDataset(nullptr);
  for (DataControl* d : std::initializer_list<DataControl*>{Tarih, Evrak_no, Kaynak_Depo, Hedef_Depo, Aciklama,
                                                            Toplam_Matrah, Toplam_Kdv, Genel_Toplam, Alis_Matrah,
                                                            Alis_Kdv, Alis_Toplam})
    d->bind(nullptr);
  delete TableToplam;
  delete TableTransfer_Kur;
  delete TableTransfer_Alt;
  delete TableTransfer;
  if (FormDepo_Transfer == this) FormDepo_Transfer = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormDepo_Transfer::buildHeader() {
  Dataset* h = TableTransfer;
  auto* grid = new QGridLayout;
  auto* dateEdit = new DBDateEdit(this);
  Tarih = dateEdit;
  Tarih->setObjectName(L("Tarih"));
  Tarih->bind(h, L("Tarih"));
  Evrak_no = new DBEdit(this);
  Evrak_no->setObjectName(L("Evrak_no"));
  Evrak_no->bind(h, L("Evrak_no"));
  const auto depo = [this, h](DBLookupCombo*& box, const char* field) {
    box = new DBLookupCombo(this);
    box->setObjectName(L(field));
    box->setList(&DataModule2->TableDepo, L("Depo"), L("Depo"));
    box->bind(h, L(field));
  };
  depo(Kaynak_Depo, "Kaynak_Depo");
  depo(Hedef_Depo, "Hedef_Depo");
  Aciklama = new DBEdit(this);
  Aciklama->setObjectName(L("Aciklama"));
  Aciklama->bind(h, L("Aciklama"));
  grid->addWidget(new QLabel(L("Tarih"), this), 0, 0);
  grid->addWidget(Tarih, 0, 1);
  grid->addWidget(new QLabel(L("Evrak No"), this), 1, 0);
  grid->addWidget(Evrak_no, 1, 1);
  grid->addWidget(new QLabel(L("Kaynak Depo"), this), 0, 2);
  grid->addWidget(Kaynak_Depo, 0, 3);
  grid->addWidget(new QLabel(L("Hedef Depo"), this), 1, 2);
  grid->addWidget(Hedef_Depo, 1, 3);
  grid->addWidget(new QLabel(L("Açıklama"), this), 2, 0);
  grid->addWidget(Aciklama, 2, 1, 1, 3);

  // The totals as the last line's save left them.
  Dataset* t = TableToplam;
  // Each caption stands in the given column and its box in the next one, so the sale totals fill
  // columns 4 and 5 and the purchase totals 6 and 7.
  const auto total = [&](DBEdit*& e, const char* field, const char* caption, int row, int col) {
    e = new TotalEdit(this);
    e->setObjectName(L(field));
    e->bind(t, L(field));
    grid->addWidget(new QLabel(L(caption), this), row, col);
    grid->addWidget(e, row, col + 1);
  };
  total(Toplam_Matrah, "Toplam_Matrah", "S. Kdv Matrahı", 0, 4);
  total(Toplam_Kdv, "Toplam_Kdv", "S. Kdv Miktarı", 1, 4);
  total(Genel_Toplam, "Genel_Toplam", "S. Toplam Tutar", 2, 4);
  total(Alis_Matrah, "Alis_Matrah", "A. Kdv Matrahı", 0, 6);
  total(Alis_Kdv, "Alis_Kdv", "A. Kdv Miktarı", 1, 6);
  total(Alis_Toplam, "Alis_Toplam", "A. Toplam Tutar", 2, 6);
  grid->setColumnStretch(3, 1);

  auto* nav = new QHBoxLayout;
  Ilk = speedButton(this, "Ilk", L("|<"), L("İlk Fiş"));
  Onceki = speedButton(this, "Onceki", L("<"), L("Önceki Fiş"));
  Sonraki = speedButton(this, "Sonraki", L(">"), L("Sonraki Fiş"));
  Son = speedButton(this, "Son", L(">|"), L("Son Fiş"));
  // Paired with the buttons by position and read by Gezin(): -2 first, -1 previous, 1 next, 2
  // last. Both lists must keep the same order.
  const int yonler[] = {-2, -1, 1, 2};
  int i = 0;
  for (QToolButton* b : {Ilk, Onceki, Sonraki, Son}) {
    const int yon = yonler[i++];
    nav->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, yon] { guard([this, yon] { Gezin(yon); }); });
  }
  nav->addStretch(1);
  Kontrol_Et = namedButton(this, "Kontrol_Et", L("Kontrol Et"));
  // Stays hidden until Ctrl+F12 shows it in eventFilter().
  Kontrol_Et->hide();
  connect(Kontrol_Et, &QPushButton::clicked, this, [this] { guard([this] { Kontrol_EtClick(); }); });
  nav->addWidget(Kontrol_Et);

  // The cast relies on the QVBoxLayout the constructor set before calling the build methods; each
  // of them adds its part below the earlier ones.
  auto* outer = static_cast<QVBoxLayout*>(layout());
  outer->addLayout(grid);
  outer->addLayout(nav);
}

void TFormDepo_Transfer::buildGrid() {
  auto* row = new QHBoxLayout;
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  const auto col = [](const char* field, const char* caption, int width, bool readOnly = false) {
    GridColumn g{L(field)};
    g.caption = L(caption);
    g.width = width;
    g.readOnly = readOnly;
    // The column's name is the grid's name and the field's together, for example "DBGrid1Miktar".
    g.name = L("DBGrid1") + g.fieldName;
    return g;
  };
  GridColumn kdvDurum = col("Kdv_Durum", "Kdv Durumu", 95);
  kdvDurum.pickList = QStringList{L("Dahil"), L("Dahil Değil")};
  GridColumn doviz = col("Doviz", "Döviz", 55);
  // The grid is built before the constructor opens the currency list, so the list is opened here
  // if need be. The codes offered are those it holds while the window is being built.
  guard([&doviz] {
    Dataset& para = DataModule2->TablePara;
    if (!para.active()) para.open();
    for (int r = 0; r < para.recordCount(); ++r)
      doviz.pickList << para.valueAt(r, para.fields().indexOf(&para.field(L("Kisaltma")))).toString();
  });
  DBGrid1->setColumns({col("Barkod", "Barkod", 100),
                       col("Stok_Kodu", "Stok Kodu", 100),
                       col("Stok_Adi", "Stok Adı", 180),
                       col("Mal_Grup", "Ürün Grubu", 100, true),
                       col("Miktar", "Miktar", 65),
                       col("Birim", "Birim", 55),
                       col("Kdv_Oran", "Kdv Oranı", 75),
                       kdvDurum,
                       col("Fiyat", "Fiyat", 80),
                       doviz,
                       col("Kdv_Miktari", "Kdv Tutarı", 90, true),
                       col("Genel_Tutar", "Tutar", 80, true),
                       col("Genel_Kdv_Tutar", "Genel Toplam", 90, true),
                       col("Alis_Fiyat", "Alış Fiyatı", 80),
                       col("Alis_Fiyat_Kur", "Alış Kur", 55),
                       col("Alis_Genel_Tutar", "Alış Tutar", 80, true),
                       col("Alis_Kdv_Miktari", "Alış Kdv Tutar", 80, true),
                       col("Alis_Genel_Kdv_Tutar", "Alış Genel Tutar", 90, true),
                       col("Aciklama", "Aciklama", 150)});
  DBGrid1->setDataset(TableTransfer_Alt);
  // Lines whose VAT is not included are drawn in the settings' colour.
  DBGrid1->setRowTextColor([this](int r) -> QColor {
    Dataset& s = *TableTransfer_Alt;
    const Field* f = s.findField(L("Kdv_Durum"));
    if (!f) return {};
    // Any text other than "Dahil", an empty one included, gets the colour.
    if (s.valueAt(r, s.fields().indexOf(const_cast<Field*>(f))).toString() == L("Dahil")) return {};
    // Red stands in when the setting's number cannot be turned into a colour.
    return colorvalue::toColor(QString::number(Ayar_Renk_Kodu)).value_or(QColor(Qt::red));
  });
  connect(DBGrid1->view(), &QTableView::doubleClicked, this, [this] { guard([this] { Secim_Penceresi(); }); });
  row->addWidget(DBGrid1, 1);

  Barkod = new QGroupBox(L("Barkod"), this);
  Barkod->setObjectName(L("Barkod"));
  auto* scan = new QVBoxLayout(Barkod);
  auto* label = new QLabel(L("Değe&r"), Barkod);
  Deger = new QLineEdit(Barkod);
  Deger->setObjectName(L("Deger"));
  label->setBuddy(Deger);
  scan->addWidget(label);
  scan->addWidget(Deger);
  scan->addStretch(1);
  Barkod->setFixedWidth(180);
  // Starts hidden; SatirYeniClick() shows it when hizliGiris() is true.
  Barkod->hide();
  row->addWidget(Barkod);
  static_cast<QVBoxLayout*>(layout())->addLayout(row, 1);
}

// keys is null for a command without a key of its own here, as with Ara1 and Kapat1.
QAction* TFormDepo_Transfer::Komut(const char* name, const char* caption, const char* keys,
                                   std::function<void()> run) {
  return keys_->add(name, caption, keys, std::move(run));
}

void TFormDepo_Transfer::buildCommands() {
  // Esc (the cancel), F11 and the moves between controls are the entry keys
  // below; the commands' own keys are routed by eventFilter.
  FisTasarla1 = Komut("FisTasarla1", "Fiş Tasarla", nullptr, [this] { Depo_Transfer_Tasarla(this); });
  DepoFisi1 = Komut("DepoFisi1", "Depo Fişi", nullptr, [this] {
    // The print reads the slip as it is saved.
    if (Baslik_Kaydet() && Satir_Kaydet() && fisNo() > 0) Depo_Transfer_Yazdir(this, fisNo());
  });
  Doviz1 = Komut("Doviz1", "Döviz", "Ctrl+A", [this] { DovizClick(); });
  HesapMakinesi1 = Komut("HesapMakinesi1", "Hesap Makinesi", "F7", [this] { calculateIntoField(this, focusWidget()); });
  Iptal1 = Komut("Iptal1", "İptal", nullptr, [this] { IptalClick(); });
  Sil1 = Komut("Sil1", "Sil", "Ctrl+F10", [this] { SilClick(); });
  Kaydet1 = Komut("Kaydet1", "Kaydet", "F2", [this] { KaydetClick(); });
  Yeni1 = Komut("Yeni1", "Yeni", "F8", [this] { YeniClick(); });
  SatirYeni1 = Komut("SatirYeni1", "Yeni", "Ins", [this] { SatirYeniClick(); });
  SatirSil1 = Komut("SatirSil1", "Sil", "F10", [this] { SatirSilClick(); });
  SeriNoSecimi1 = Komut("SeriNoSecimi1", "Seri No Seçimi", nullptr, [this] { SeriNoSecimiClick(); });
  StokHareketleri1 = Komut("StokHareketleri1", "Stok Hareketleri", nullptr, [this] { StokHareketleriClick(); });
  GrupHareketleri1 = Komut("GrupHareketleri1", "Grup Hareketleri", "Ctrl+F2", [this] { GrupHareketleriClick(); });
  DovizeGoreFiyatlar1 =
      Komut("DovizeGoreFiyatlar1", "Dövize Göre Fiyatlar", "Shift+F2", [this] { DovizeGoreFiyatlarClick(); });
  Ara1 = Komut("Ara1", "Ara(F11)", nullptr, [this] { AraClick(); });
  Kapat1 = Komut("Kapat1", "Kapat", nullptr, [this] { close(); });
  // The menus show the keys; the window's own routing answers them.
  keys_->showInMenus();

  Kayit1 = new QMenu(L("&Kayit"), this);
  Kayit1->setObjectName(L("Kayit1"));
  Kayit1->addActions({FisTasarla1, DepoFisi1, Doviz1, HesapMakinesi1, Iptal1, Sil1, Kaydet1, Yeni1});
  Satir1 = new QMenu(L("Satır"), this);
  Satir1->setObjectName(L("Satir1"));
  Satir1->addActions(
      {SatirYeni1, SatirSil1, SeriNoSecimi1, StokHareketleri1, GrupHareketleri1, DovizeGoreFiyatlar1});
  auto* bar = new QToolBar(L("Depo Transfer"), this);
  bar->setObjectName(L("dxBarManager1Bar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QMenu* m : {Kayit1, Satir1}) {
    auto* b = new QToolButton(bar);
    b->setObjectName(m->objectName() + L("Button"));
    b->setText(m->title());
    b->setMenu(m);
    b->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(b);
  }
  bar->addActions({Ara1, Kapat1});
  static_cast<QVBoxLayout*>(layout())->addWidget(bar);

  actions_ = new EntryActions(this);
  actions_->setMainDataset(TableTransfer);
  // The entry keys run the same methods as the menus. New, save, cancel, delete, close and search
  // first ask whether their menu command is enabled, so a key cannot do what the menu refuses at
  // that moment. The calculator needs no such test, since its command stays enabled in every
  // state.
  actions_->setAction(EntryActions::New, [this] {
    if (Yeni1->isEnabled()) YeniClick();
  });
  actions_->setAction(EntryActions::Save, [this] {
    if (Kaydet1->isEnabled()) KaydetClick();
  });
  actions_->setAction(EntryActions::Cancel, [this] {
    if (Iptal1->isEnabled()) IptalClick();
  });
  actions_->setAction(EntryActions::Delete, [this] {
    if (Sil1->isEnabled()) SilClick();
  });
  actions_->setAction(EntryActions::Change, [this] { calculateIntoField(this, focusWidget()); });
  actions_->setAction(EntryActions::Close, [this] {
    if (Kapat1->isEnabled()) close();
  });
  actions_->search = [this] {
    if (Ara1->isEnabled()) AraClick();
  };
  actions_->afterUpdate = [this] { Durum(); };
}

// ---------------------------------------------------------------------------
// The datasets' rules

void TFormDepo_Transfer::Kurallar() {
  // h is the header and s its lines. For both, beforePost may refuse the save through
  // abortOperation(), and afterPost writes what depends on the row just saved.
  Dataset& h = *TableTransfer;
  Dataset& s = *TableTransfer_Alt;
  // The date is stored with midnight as its time. Gezin() compares Tarih with "=", and a time of
  // day would set the slips of one day apart.
  h.onNewRecord = [](Dataset& d) { d.field(L("Tarih")).setValue(QDateTime(QDate::currentDate(), QTime())); };
  h.addCalculatedField(L("Genel_Toplam"), FieldType::Float);
  h.onCalcFields = [](Dataset& d) {
    // The fields are read directly: the dataset is still opening.
    d.field(L("Genel_Toplam")).setValue(d.field(L("Toplam_Matrah")).asFloat() + d.field(L("Toplam_Kdv")).asFloat());
  };
  TableToplam->addCalculatedField(L("Genel_Toplam"), FieldType::Float);
  // Both datasets share the sum: 1000 of Toplam_Matrah and 180 of Toplam_Kdv show 1180.
  // TableToplam must therefore go on selecting these two fields.
  TableToplam->onCalcFields = h.onCalcFields;
  // The company's formats, given to the fields as each dataset opens: the
  // boxes bound after this draw their first value formatted.
  const QStringList toplamlar = {L("Toplam_Matrah"), L("Toplam_Kdv"), L("Genel_Toplam"),
                                 L("Alis_Matrah"),   L("Alis_Kdv"),   L("Alis_Toplam")};
  applyDocumentFormats(h, toplamlar);
  applyDocumentFormats(*TableToplam, toplamlar);

  h.beforePost = [this](Dataset& d) {
    const QString kaynak = textOf(d, L("Kaynak_Depo")), hedef = textOf(d, L("Hedef_Depo"));
    // An empty warehouse stops the save without a message; the focus goes to the empty box, the
    // source's first when both are empty.
    if (kaynak.isEmpty() || hedef.isEmpty()) {
      (kaynak.isEmpty() ? static_cast<QWidget*>(Kaynak_Depo) : Hedef_Depo)->setFocus();
      abortOperation();
    }
    if (kaynak == hedef) {
      // The message is handed to afterSave() instead of being opened in the middle of the post.
      afterSave([] {
        dialogs::error(L("Kaynak ve Hedef Depoları Aynı Belirtmeyiniz...!"), L("Kaynak Depo=Hedef Depo"));
      });
      abortOperation();
    }
    // A new slip ends here: what follows compares old values with new ones and goes through saved
    // lines.
    if (d.state() != DatasetState::Edit) return;
    Depo_Transfer fis(*d.connection(), valueOf(d, L("Kayit_no")).toLongLong());
    // New warehouses or a new date write every line again after the save:
    // their items are locked before the header's row.
    const QString eskiKaynak = oldValueOf(d, L("Kaynak_Depo")).toString();
    // The values before the edit. An empty old warehouse does not count as a change in the tests
    // below, so filling one in does not lock the items by itself.
    const QString eskiHedef = oldValueOf(d, L("Hedef_Depo")).toString();
    // Dates are compared without their time of day.
    if ((!eskiKaynak.isEmpty() && eskiKaynak != kaynak) || (!eskiHedef.isEmpty() && eskiHedef != hedef) ||
        oldValueOf(d, L("Tarih")).toDate() != valueOf(d, L("Tarih")).toDate())
      fis.Kalemleri_Kilitle();
    // Lines taken out of another source must be in the new one.
    if (eskiKaynak.isEmpty() || eskiKaynak == kaynak) return;
    Dataset& satirlar = *TableTransfer_Alt;
    for (int r = 0; r < satirlar.recordCount(); ++r) {
      const auto at = [&satirlar, r](const char* f) {
        return satirlar.valueAt(r, satirlar.fields().indexOf(&satirlar.field(L(f))));
      };
      // The closing 0 says that the line has taken nothing from this warehouse yet, because its
      // goods came out of the old source. One line that fails the check refuses the whole header.
      if (fis.Eksi_Stok_Kontrol(kaynak, at("Stok_Kodu").toString(), at("Birim").toString(), at("Miktar").toDouble(),
                                0))
        abortOperation();
    }
  };
  // Rates for a new slip; the lines follow a change of warehouses or date.
  h.afterPost = [](Dataset& d) {
    Depo_Transfer fis(*d.connection(), valueOf(d, L("Kayit_no")).toLongLong());
    fis.Kurlari_Hazirla();
    // A new slip has no old values and no lines.
    TransferOnceki once;
    // The values before the edit can still be read at this point. They tell Yeniden_Yansit() for
    // which warehouses and which date the lines were last written.
    once.kaynak = oldValueOf(d, L("Kaynak_Depo")).toString();
    once.hedef = oldValueOf(d, L("Hedef_Depo")).toString();
    once.tarih = oldValueOf(d, L("Tarih")).toDate();
    fis.Yeniden_Yansit(once);
  };

  s.onNewRecord = [this](Dataset& d) {
    d.field(L("Doviz")).setValue(setting(L("Islem_Kur")));
    d.field(L("Miktar")).setValue(1.0);
    // Ties the line to its slip; without it the query of TableTransfer_Alt would not find the line
    // again.
    d.field(L("Sira_no")).setValue(valueOf(*TableTransfer, L("Kayit_no")));
  };
  s.beforePost = [this](Dataset& d) {
    // A line without item or unit, or without a quantity, stays in editing.
    if (textOf(d, L("Stok_Kodu")).isEmpty() || textOf(d, L("Birim")).isEmpty() || numberOf(d, L("Miktar")) <= 0)
      abortOperation();
    // The item the line had and the one it has, locked before the source's
    // stock is read and the line written.
    lockStockItems(*d.connection(), {oldValueOf(d, L("Stok_Kodu")).toString(), textOf(d, L("Stok_Kodu"))});
    if (Eksi_Stok_Kontrol()) abortOperation();
    const double miktar = numberOf(d, L("Miktar"));
    const double oran = numberOf(d, L("Kdv_Oran"));
    const QString durum = textOf(d, L("Kdv_Durum"));
    // Sale and purchase share quantity, VAT rate and VAT state and differ only in the price.
    const TransferTutar satis = Depo_Transfer::Tutar_Hesapla(numberOf(d, L("Fiyat")), miktar, oran, durum);
    const TransferTutar alis = Depo_Transfer::Tutar_Hesapla(numberOf(d, L("Alis_Fiyat")), miktar, oran, durum);
    setIfPresent(d, L("Kdv_Miktari"), satis.kdv);
    // The amount without VAT goes to Genel_Tutar and the one with VAT to Genel_Kdv_Tutar; the
    // purchase fields follow the same pattern under Alis_.
    setIfPresent(d, L("Genel_Tutar"), satis.net);
    setIfPresent(d, L("Genel_Kdv_Tutar"), satis.brut);
    setIfPresent(d, L("Alis_Kdv_Miktari"), alis.kdv);
    setIfPresent(d, L("Alis_Genel_Tutar"), alis.net);
    setIfPresent(d, L("Alis_Genel_Kdv_Tutar"), alis.brut);
  };
  // The mirrored rows, the warehouse totals and the header totals are
  // written in the line's own save.
  s.afterPost = [this](Dataset& d) {
    // Still gives the line as it was before this save: after a change from 3 to 5 pieces,
    // once.miktar is 3 while the row holds 5. Both writers below need the old state next to the
    // key of the saved line.
    const TransferOnceki once = Satir_Oncesi();
    Depo_Transfer fis(*d.connection(), fisNo());
    const qint64 satir = valueOf(d, L("Kayit_no")).toLongLong();
    fis.Stok_Satirlarini_Yaz(satir, once);
    fis.Stok_Toplamlarini_Guncelle(satir, once);
    fis.Toplamlari_Hesapla();
  };
  applyDocumentFormats(
      s, {L("Fiyat"), L("Alis_Fiyat"), L("Alis_Kdv_Miktari"), L("Alis_Genel_Tutar"), L("Alis_Genel_Kdv_Tutar")},
      {L("Miktar")});
  // The sale amounts have a fixed format and are therefore missing from the list above.
  s.setDisplayFormat({L("Kdv_Miktari"), L("Genel_Tutar"), L("Genel_Kdv_Tutar")}, L("#.0,0"));

  TableTransfer_Kur->onNewRecord = [this](Dataset& d) {
    // A rate row points to its slip by Islem_No, where a line uses Sira_no.
    d.field(L("Islem_No")).setValue(valueOf(*TableTransfer, L("Kayit_no")));
  };

  const auto listen = [this](Dataset* d, std::function<void(DataEvent)> f) {
    // Each registration is kept with its dataset, so that the destructor can remove it before the
    // dataset is deleted.
    listeners_.append({d, d->addListener([f = std::move(f)](DataEvent e, Field*) { f(e); })});
  };
  listen(&h, [this](DataEvent e) {
    if (e == DataEvent::StateChanged) Durum();
  });
  listen(&s, [this](DataEvent e) {
    if (e == DataEvent::StateChanged) Durum();
    // The line's save has changed the totals in the header's table, and the boxes show them only
    // after TableToplam is read again.
    if (e == DataEvent::Posted) Toplamlari_Goster();
  });
}

// Describes the line as the stock rows know it. The warehouses are the header's current ones,
// while item, unit, currency and quantity are the line's old values; without a line only the
// warehouses are filled in.
TransferOnceki TFormDepo_Transfer::Satir_Oncesi() const {
  Dataset& h = *TableTransfer;
  Dataset& s = *TableTransfer_Alt;
  TransferOnceki once;
  once.kaynak = textOf(h, L("Kaynak_Depo"));
  once.hedef = textOf(h, L("Hedef_Depo"));
  // The row before its edit while it is typed and while its save's rules
  // run (nothing for a new line); the row itself while browsing.
  if (s.active() && !s.isEmpty()) {
    once.kod = oldValueOf(s, L("Stok_Kodu")).toString();
    once.birim = oldValueOf(s, L("Birim")).toString();
    once.doviz = oldValueOf(s, L("Doviz")).toString();
    once.miktar = oldValueOf(s, L("Miktar")).toDouble();
  }
  return once;
}

void TFormDepo_Transfer::Toplamlari_Goster() {
  if (TableToplam->active()) TableToplam->requery();
}

// ---------------------------------------------------------------------------
// Opening and navigation

qint64 TFormDepo_Transfer::fisNo() const {
  // 0 means there is no slip to work on: the dataset is closed or empty, or the header has no
  // number yet, since a null key converts to 0 too. Commands that write to a slip test for this.
  Dataset& h = *TableTransfer;
  if (!h.active() || h.isEmpty()) return 0;
  return valueOf(h, L("Kayit_no")).toLongLong();
}

// Opens the slip with this number, or for 0 the newest one: the latest date and, within that date,
// the highest number. A number that does not exist leaves the header empty. Nothing is posted
// here, so a caller first saves or cancels what is being typed, as YeniClick() and SilClick() do.
void TFormDepo_Transfer::Fis_Ac(qint64 kayitNo) {
  Dataset& h = *TableTransfer;
  h.close();
  if (kayitNo > 0) {
    h.setSql(L("Select * From Transfer_Depo Where Kayit_no=:Kayit_no"));
    h.setParam(L("Kayit_no"), kayitNo);
  } else {
    h.setSql(L("Select * From Transfer_Depo Order By ") + Dialect::orderKey(L("Tarih"), Dialect::Descending) +
             L(", Kayit_no Desc LIMIT 1"));
  }
  h.open();
  // Opened only the first time; later they follow the header when it opens.
  for (Dataset* d : {TableTransfer_Alt, TableTransfer_Kur, TableToplam})
    if (!d->active()) d->open();
}

// Looks up the slip the line belongs to, opens it and puts the cursor on the line. If the line
// does not exist or names no slip, the result is false and the slip on the screen stays.
bool TFormDepo_Transfer::Satira_Git(qint64 satirNo) {
  const QVariant fis = DataModule1->ADOZNT.scalar(L("Select Sira_no From Transfer_Depo_Alt Where Kayit_no=:Kayit_no"),
                                                  {{L("Kayit_no"), satirNo}});
  if (!fis.isValid() || fis.isNull()) return false;
  Fis_Ac(fis.toLongLong());
  return TableTransfer_Alt->locate(L("Kayit_no"), satirNo);
}

void TFormDepo_Transfer::Gezin(int yon) {
  if (!Baslik_Kaydet() || !Satir_Kaydet()) return;
  Dataset& h = *TableTransfer;
  // Without a slip the move starts from today's date and number 0.
  const QDateTime tarih = h.active() && !h.isEmpty() && !valueOf(h, L("Tarih")).isNull()
                              ? valueOf(h, L("Tarih")).toDateTime()
                              : QDateTime(QDate::currentDate(), QTime());
  const qint64 no = fisNo();
  const auto ac = [&h](const QString& sql, const SqlParams& params) {
    h.close();
    h.setSql(sql);
    for (const auto& [name, value] : params) h.setParam(name, value);
    h.open();
  };
  const QString ilk =
      L("Select * From Transfer_Depo Order By ") + Dialect::orderKey(L("Tarih")) + L(", Kayit_no LIMIT 1");
  const QString son = L("Select * From Transfer_Depo Order By ") + Dialect::orderKey(L("Tarih"), Dialect::Descending) +
                      L(", Kayit_no Desc LIMIT 1");
  // The date is bound under two names because the statements below use each name in one place.
  const SqlParams yer{{L("Tarih"), tarih}, {L("Kayit_no"), no}, {L("Tarih1"), tarih}};
  switch (yon) {
    case -2: ac(ilk, {}); break;
    case 2: ac(son, {}); break;
    case -1:
      // "<=" keeps the current slip as the first row, so the second row is its neighbour. From
      // slip 12, with slip 11 on the same day, the rows are 12 and 11, and last() goes to 11. A
      // single row means there is nothing earlier, and the first slip is opened instead.
      ac(L("Select * From Transfer_Depo Where ((Tarih=:Tarih and Kayit_no<=:Kayit_no) or (Tarih<:Tarih1)) "
           "Order By Tarih Desc, Kayit_no Desc LIMIT 2"),
         yer);
      if (h.recordCount() < 2) {
        ac(ilk, {});
      } else {
        // The header now holds two rows; the move to the second one takes lines, rates and totals
        // along.
        h.last();
      }
      break;
    // The same step in the other direction: with slips 12, 13 and 15 on one day, slip 12 reads 12
    // and 13 and ends on 13. Any value not named above lands here too.
    default:
      ac(L("Select * From Transfer_Depo Where ((Tarih=:Tarih and Kayit_no>=:Kayit_no) or (Tarih>:Tarih1)) "
           "Order By Tarih, Kayit_no LIMIT 2"),
         yer);
      if (h.recordCount() < 2) {
        ac(son, {});
      } else {
        h.last();
      }
      break;
  }
}

// ---------------------------------------------------------------------------
// Saving

bool TFormDepo_Transfer::Baslik_Kaydet() {
  // A value still in the focused control reaches the dataset only by this call; posting without it
  // would save the old value.
  DataControl::commitFocused();
  return postOrKeep(*TableTransfer);
}

bool TFormDepo_Transfer::Satir_Kaydet() {
  DBGrid1->commitEditor();
  Dataset& s = *TableTransfer_Alt;
  // A closed dataset or a line that is not being typed counts as saved.
  if (!s.active() || !s.editing()) return true;
  // Only a line that existed before has a key to look for afterwards; 0 skips the search for a new
  // one.
  const qint64 satir = s.state() == DatasetState::Edit ? valueOf(s, L("Kayit_no")).toLongLong() : 0;
  if (!postOrKeep(s)) return false;
  // The row is already saved here. If it cannot be found again, the user is asked to look at the
  // last entry, and the result is still true.
  if (satir > 0 && !s.locate(L("Kayit_no"), satir))
    dialogs::warning(L("Lütfen Son Kaydınızı Gözden Geçiriniz...!"), L("Kayıt Sistemi"));
  return true;
}

// ---------------------------------------------------------------------------
// Commands

void TFormDepo_Transfer::YeniClick() {
  if (!Baslik_Kaydet() || !Satir_Kaydet()) return;
  // The newest slip is read again first: a cancelled new slip leaves it on
  // the screen.
  Fis_Ac(0);
  TableTransfer->append();
  // The lines, rates and totals follow the header only as it is opened,
  // moved or saved: read again for the new header, they are empty.
  for (Dataset* d : {TableTransfer_Alt, TableTransfer_Kur, TableToplam}) d->requery();
  Tarih->setFocus();
}

void TFormDepo_Transfer::KaydetClick() {
  Dataset& h = *TableTransfer;
  DataControl::commitFocused();
  if (h.editing()) {
    // An empty warehouse only moves the focus, before any save is tried. The same test in the
    // header's beforePost covers the other ways of saving.
    if (textOf(h, L("Kaynak_Depo")).isEmpty()) return Kaynak_Depo->setFocus();
    if (textOf(h, L("Hedef_Depo")).isEmpty()) return Hedef_Depo->setFocus();
  }
  // The header goes first because the line's rules read its warehouses and its number.
  if (Baslik_Kaydet()) Satir_Kaydet();
}

void TFormDepo_Transfer::IptalClick() {
  // The open cell is closed before the cancel; otherwise its text could still come back into the
  // line afterwards.
  DBGrid1->commitEditor();
  if (TableTransfer_Alt->editing()) TableTransfer_Alt->cancel();
  if (TableTransfer->editing()) TableTransfer->cancel();
}

void TFormDepo_Transfer::SilClick() {
  const qint64 no = fisNo();
  // A header being typed has to be saved or cancelled before its slip can be deleted.
  if (no <= 0 || TableTransfer->editing()) return;
  if (dialogs::question(L("Aktif Kaydı Tüm İlgili Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?"),
                        L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  // A line being typed is given up only after the user has agreed to the deletion.
  if (TableTransfer_Alt->editing()) TableTransfer_Alt->cancel();
  {
    // The block ends the transaction before Fis_Ac(0) reads the newest remaining slip. An
    // exception in Fis_Sil() leaves it before commit() is reached.
    Transaction t(DataModule1->ADOZNT);
    Depo_Transfer(DataModule1->ADOZNT, no).Fis_Sil();
    t.commit();
  }
  Fis_Ac(0);
}

void TFormDepo_Transfer::SatirYeniClick() {
  if (!Baslik_Kaydet() || !Satir_Kaydet()) return;
  // A line needs a saved header.
  if (fisNo() <= 0) return;
  if (hizliGiris()) {
    Barkod->show();
    Deger->setFocus();
  }
  TableTransfer_Alt->append();
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(L("Stok_Kodu"));
  // Unless Hizli_Satis is on, the item search opens at once for the new line, with no text to
  // start from.
  if (setting(L("Hizli_Satis")) != kTrue) Stok_Ara_Ac(QString());
}

void TFormDepo_Transfer::SatirSilClick() {
  Dataset& s = *TableTransfer_Alt;
  if (!Baslik_Kaydet() || !s.active()) return;
  // A line that was never saved is only cancelled: there is no row to delete and nothing to ask.
  if (s.state() == DatasetState::Insert) {
    DBGrid1->commitEditor();
    s.cancel();
    return;
  }
  // Changes to a saved line are dropped first, so the question concerns the row as it is stored.
  if (s.editing()) s.cancel();
  if (s.isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) !=
      dialogs::Answer::Yes)
    return;
  const qint64 satir = valueOf(s, L("Kayit_no")).toLongLong();
  // Kept so that the cursor stays near the deleted line. Deleting the third of 5 lines leaves the
  // cursor on the new third one, the former fourth; deleting the fifth gives the smaller of 5 and
  // 4, the last line.
  const int at = s.recNo();
  {
    Transaction t(DataModule1->ADOZNT);
    Depo_Transfer(DataModule1->ADOZNT, fisNo()).Satir_Sil(satir);
    t.commit();
  }
  s.requery();
  if (!s.isEmpty()) s.setRecNo(qMin(at, s.recordCount()));
  // Called directly because no line was posted, and the listener refreshes the totals only after a
  // post.
  Toplamlari_Goster();
}

void TFormDepo_Transfer::DovizClick() {
  // Rates hang on the number of a saved slip, so there must be one and its header must not be in
  // editing.
  if (fisNo() <= 0 || TableTransfer->editing()) return;
  Kurlari_Hazirla();
  WindowRequest r = modal(L("TFormislem_Kuru"), this);
  // The rate window works on this window's own dataset, which is read again afterwards however the
  // window was closed.
  r.dataSource = TableTransfer_Kur;
  windows::exec(r);
  TableTransfer_Kur->requery();
}

void TFormDepo_Transfer::AraClick() {
  if (!Baslik_Kaydet() || !Satir_Kaydet()) return;
  WindowRequest r = modal(L("TFormDepo_Transfer_Ara"), this);
  r.askedBy = L("Depo Fişi Ara");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // The result carries two keys: Kayit_no is the slip's and Kayit_no_1 the line's. The slip is
  // opened first, then the cursor goes to the line.
  const QVariantMap row = chosen.toMap();
  Fis_Ac(row.value(L("Kayit_no")).toLongLong());
  TableTransfer_Alt->locate(L("Kayit_no"), row.value(L("Kayit_no_1")));
}

void TFormDepo_Transfer::SeriNoSecimiClick() {
  Dataset& s = *TableTransfer_Alt;
  // The line is saved first, because its serials are stored under its key.
  if (!Satir_Kaydet() || !s.active() || s.isEmpty()) return;
  const qint64 satir = valueOf(s, L("Kayit_no")).toLongLong();
  WindowRequest r = modal(L("TFormDepo_Transfer_Seri"), this);
  r.key = satir;
  r.extra.insert(L("Stok_Kodu"), textOf(s, L("Stok_Kodu")));
  r.extra.insert(L("Stok_Adi"), textOf(s, L("Stok_Adi")));
  r.extra.insert(L("Kaynak_Depo"), textOf(*TableTransfer, L("Kaynak_Depo")));
  windows::exec(r);
  if (!s.locate(L("Kayit_no"), satir)) return;
  Connection& c = DataModule1->ADOZNT;
  // The line counts its serials when they are checked; either way the
  // serials go with the line's mirrored rows.
  if (setting(L("Onc_Seri_No_Kont")) == kTrue) {
    const double adet =
        c.scalar(L("Select Count(*) From Depo_Seri_No Where Islem_no=:Islem_no"), {{L("Islem_no"), satir}}).toDouble();
    // The number of serials becomes the quantity: with 3 serials on a line of 5 pieces the line is
    // saved with 3. That save writes the mirrored rows through afterPost, so nothing is left to
    // do. Without serials the quantity stays.
    if (adet > 0 && adet != numberOf(s, L("Miktar"))) {
      s.edit();
      s.field(L("Miktar")).setValue(adet);
      Satir_Kaydet();
      return;
    }
  }
  // The quantity did not change here, so no save of the line would write its mirrored rows. In
  // browsing, Satir_Oncesi() returns the line's present values, which are also the ones last
  // written.
  Transaction t(c);
  Depo_Transfer(c, fisNo()).Stok_Satirlarini_Yaz(satir, Satir_Oncesi());
  t.commit();
}

void TFormDepo_Transfer::StokHareketleriClick() {
  Dataset& s = *TableTransfer_Alt;
  if (!s.active() || s.isEmpty()) return;
  // Opened rather than executed, so the movements stay beside the slip while work on it goes on.
  WindowRequest r{L("TFormHareket")};
  r.owner = this;
  r.caption = L("Stok Hareketi");
  r.askedBy = L("Stok Hareketleri");
  r.key = textOf(s, L("Stok_Kodu"));
  r.extra.insert(L("keyField"), L("Mal_Kodu"));
  r.extra.insert(L("masterField"), L("Mal_Kodu"));
  r.extra.insert(L("reuse"), true);
  windows::open(r);
}

void TFormDepo_Transfer::GrupHareketleriClick() {
  Dataset& s = *TableTransfer_Alt;
  if (!s.active() || s.isEmpty()) return;
  // The same window class as in StokHareketleriClick(), here keyed by the line's item group
  // instead of its item code.
  WindowRequest r{L("TFormHareket")};
  r.owner = this;
  r.caption = L("Grup Hareketi");
  r.askedBy = L("Grup Hareketleri");
  r.key = textOf(s, L("Mal_Grup"));
  r.extra.insert(L("keyField"), L("Grup"));
  r.extra.insert(L("masterField"), L("Mal_Grup"));
  r.extra.insert(L("reuse"), true);
  windows::open(r);
}

void TFormDepo_Transfer::DovizeGoreFiyatlarClick() {
  Dataset& s = *TableTransfer_Alt;
  if (!Satir_Kaydet() || !s.active() || s.isEmpty()) return;
  const double miktar = numberOf(s, L("Miktar"));
  const QString doviz = textOf(s, L("Doviz"));
  QVariantList rows;
  Dataset& kurlar = *TableTransfer_Kur;
  for (int r = 0; r < kurlar.recordCount(); ++r) {
    const QString kod = kurlar.valueAt(r, kurlar.fields().indexOf(&kurlar.field(L("Kisaltma")))).toString();
    QStringList row{kod, QString(), QString()};
    // Unit prices come from the saved amounts: a Genel_Tutar of 200 for 4 pieces gives 50, which
    // is then converted from the line's currency into the one of this row. Working from the
    // amounts gives the price without and with VAT however Fiyat was entered. A quantity of 0
    // leaves both prices empty, as there is nothing to divide by.
    if (miktar != 0) {
      row[1] = displayformat::formatNumber(Fiyat_Formati,
                                           Kur_Cevir(kod, doviz, numberOf(s, L("Genel_Tutar")) / miktar));
      row[2] = displayformat::formatNumber(Fiyat_Formati,
                                           Kur_Cevir(kod, doviz, numberOf(s, L("Genel_Kdv_Tutar")) / miktar));
    }
    rows << QVariant(row);
  }
  WindowRequest r = modal(L("TFormDovizSatisFiyat"), this);
  r.extra.insert(L("rows"), rows);
  windows::exec(r);
}

void TFormDepo_Transfer::Kontrol_EtClick() {
  if (!Baslik_Kaydet() || !Satir_Kaydet()) return;
  Connection& c = DataModule1->ADOZNT;
  {
    Transaction t(c);
    Depo_Transfer::Kontrol_Et(c);
    t.commit();
  }
  // The header then holds every slip in the order of its number instead of a single one, until the
  // next opening or move replaces the statement.
  Dataset& h = *TableTransfer;
  h.close();
  h.setSql(L("Select * From Transfer_Depo Order By Kayit_no"));
  h.open();
}

// ---------------------------------------------------------------------------
// The slip's routines on the current header and line

double TFormDepo_Transfer::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  // The target currency comes first, then the source. The object is made for the current slip, so
  // the call runs under that slip's number.
  return Depo_Transfer(DataModule1->ADOZNT, fisNo()).Kur_Cevir(hedef, kaynak, tutar);
}

void TFormDepo_Transfer::Kurlari_Hazirla() {
  if (fisNo() <= 0) return;
  {
    Transaction t(DataModule1->ADOZNT);
    Depo_Transfer(DataModule1->ADOZNT, fisNo()).Kurlari_Hazirla();
    t.commit();
  }
  // A rate row being typed is left alone, since reading again would disturb it.
  if (!TableTransfer_Kur->editing()) TableTransfer_Kur->requery();
}

bool TFormDepo_Transfer::Eksi_Stok_Kontrol() {
  Dataset& s = *TableTransfer_Alt;
  const TransferOnceki once = Satir_Oncesi();
  const QString kod = textOf(s, L("Stok_Kodu")), birim = textOf(s, L("Birim"));
  // What a saved line of the same item and unit already took out.
  const double eski = once.kod == kod && once.birim == birim ? once.miktar : 0;
  // A line going from 3 to 5 pieces passes 5 and 3. After a change of item or unit it passes 0 as
  // the old quantity, because that was taken from other goods. True makes the line's beforePost
  // refuse the save.
  return Depo_Transfer(DataModule1->ADOZNT, fisNo())
      .Eksi_Stok_Kontrol(textOf(*TableTransfer, L("Kaynak_Depo")), kod, birim, numberOf(s, L("Miktar")), eski);
}

// ---------------------------------------------------------------------------
// Command states

void TFormDepo_Transfer::Durum() {
  // The listeners are registered before buildCommands() creates the actions, so a state change may
  // come while there is no command to set.
  if (!actions_) return;
  Baslik_Dugmeleri();
  Satir_Dugmeleri();
}

void TFormDepo_Transfer::Baslik_Dugmeleri() {
  const bool header = TableTransfer->editing();
  const bool line = TableTransfer_Alt->editing();
  // The commands that leave the slip or work on saved rows wait until neither header nor line is
  // being typed; save and cancel are offered in exactly the opposite case.
  const bool browse = !header && !line;
  for (QAction* a : {Yeni1, Sil1, Doviz1, HesapMakinesi1, Kapat1, Ara1, SatirSil1, StokHareketleri1,
                     GrupHareketleri1, DovizeGoreFiyatlar1, SeriNoSecimi1})
    a->setEnabled(browse);
  for (QToolButton* b : {Ilk, Onceki, Sonraki, Son}) b->setEnabled(browse);
  Kaydet1->setEnabled(!browse);
  Iptal1->setEnabled(!browse);
  // The calculator works on the cell being typed too.
  HesapMakinesi1->setEnabled(true);
}

// A new line first saves what is typed, so it is always offered.
void TFormDepo_Transfer::Satir_Dugmeleri() { SatirYeni1->setEnabled(true); }

// ---------------------------------------------------------------------------
// Keys and closing

bool TFormDepo_Transfer::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride ahead of the key press. Both are handled, so a key answered here is
  // not taken as a shortcut elsewhere first.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // The filter receives the events of the whole application; without a receiver in this window the
  // event goes on untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The entry keys have the first say, then Ctrl+F12, then the keys of the commands.
  if (Giris_Tuslari(focus, key)) return true;
  const QKeySequence pressed = CommandKeys::pressed(key);
  if (pressed == QKeySequence(QStringLiteral("Ctrl+F12")))
    return CommandKeys::take(event, [this] { Kontrol_Et->show(); });
  QAction* action = keys_->action(key);
  // Esc gives up a line typed under a browsing header; a cell editor keeps
  // its own Esc.
  const bool cellEditor = DBGrid1->isAncestorOf(focus) && focus != DBGrid1->view();
  if (!action && pressed == QKeySequence(Qt::Key_Escape) && !cellEditor && TableTransfer_Alt->editing() &&
      !TableTransfer->editing())
    action = Iptal1;
  return CommandKeys::answer(event, action);
}

void TFormDepo_Transfer::closeEvent(QCloseEvent* event) {
  // What is typed is taken first; a value that cannot be keeps the window.
  if (!closeAfter(event, [this] {
        DataControl::commitFocused();
        DBGrid1->commitEditor();
      }))
    return;
  // Receives the test for unsaved input, the way to save it and the way to give it up. It comes
  // after the typed values were taken, because only then does the test see them.
  Degisiklik_Kapanisi([this] { return TableTransfer->editing() || TableTransfer_Alt->editing(); },
                      [this] { guard([this] { KaydetClick(); }); }, [this] { IptalClick(); });
  // Cleared already here, because WA_DeleteOnClose deletes the window some time after it has
  // closed, and until then the pointer would lead to a closed window.
  if (FormDepo_Transfer == this) FormDepo_Transfer = nullptr;
  event->accept();
}
