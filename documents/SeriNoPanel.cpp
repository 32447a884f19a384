// The serial panel of the document windows: the line's serial rows, their
// commands and the rules of the two serial datasets.
#include "documents/SeriNoPanel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// Yes/no settings and fields are compared as these exact texts, case included, so a setting of
// "true" or "1" counts as not set.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
const QString kLockText = QStringLiteral("İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");
const QString kLockTitle = QStringLiteral("İptal İrsaliye");

// DataModule1 must exist before a panel is made: the constructor already links both serial
// datasets to this connection.
Connection& company() { return DataModule1->ADOZNT; }

// The kinds of the earlier movement a return may take a serial back from.
const QStringList& saleKinds() {
  static const QStringList kinds{Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Express_Kasa,
                                 Islem_Toptan_Satis, Islem_Perakende_Satis};
  return kinds;
}

// How "Seri No Ekle" lets the user give a line of the kind its serials.
QString chooserUse(const QString& kind) {
  const Islem_Turu_Kurali* k = islemTuruKurali(kind);
  // A kind without a rule is treated as Yok and gives an empty text, which Seri_No_Sec takes as
  // "open no chooser".
  switch (k ? k->seriSecimi : SeriSecimi::Yok) {
    case SeriSecimi::Giris:
      return QStringLiteral("Giris");
    case SeriSecimi::Stoktan:
      return QStringLiteral("Stok");
    case SeriSecimi::SatisIadesi:
    case SeriSecimi::AlisIadesi:
      return QStringLiteral("Iade");
    case SeriSecimi::Yok:
      break;
  }
  return QString();
}

// A kind without a rule gets one shared default-constructed rule, so callers can read its members
// without a null test.
const Islem_Turu_Kurali& ruleOf(const QString& kind) {
  static const Islem_Turu_Kurali none;
  const Islem_Turu_Kurali* k = islemTuruKurali(kind);
  return k ? *k : none;
}

}  // namespace

// The header and line datasets are held by reference, not owned. Without a window the panel stands
// in for it, so window_ is not null when the commands are added to it.
SeriNoPanel::SeriNoPanel(Dataset& header, Dataset& lines, QWidget* window, const QString& kind, QWidget* parent)
    : QWidget(parent), header_(header), lines_(lines), window_(window ? window : this), kind_(kind) {
  setObjectName(QStringLiteral("Panel3"));
  // Read once: it picks the grid's column below and the route of BitBtn2Click, so a setting
  // changed later reaches the next panel made, not this one.
  newer_ = setting(QStringLiteral("Seri_no_Yeni")) == kTrue;

  Tableseri_No.name = QStringLiteral("Tableseri_No");
  Tableseri_No.setConnection(&company());
  Tableseri_No.setSql(QStringLiteral("Select * From Seri_no Where Islem_no=:Kayit_no"));
  // A null key matches no row in SQL, so the list stays empty until the line dataset supplies a
  // Kayit_No.
  Tableseri_No.setParam(QStringLiteral("Kayit_no"), QVariant());
  Tableseri_No.setParamsFrom(&lines_);
  ADOQuerySeri_no_Yeni.name = QStringLiteral("ADOQuerySeri_no_Yeni");
  ADOQuerySeri_no_Yeni.setConnection(&company());
  ADOQuerySeri_no_Yeni.setSql(
      QStringLiteral("Select * From Seri_No_Yeni Where Islem_no=:Kayit_No Order By Seri_No_Yeni"));
  ADOQuerySeri_no_Yeni.setParam(QStringLiteral("Kayit_No"), QVariant());
  ADOQuerySeri_no_Yeni.setParamsFrom(&lines_);
  // The handlers are wired before either dataset is opened or shown, so no serial row can be added
  // or changed without their checks.
  wireSerialRows();
  wireSerialRowsYeni();

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setColumns(
      {GridColumn{newer_ ? QStringLiteral("Seri_No_Yeni") : QStringLiteral("Seri_no"), QStringLiteral("Seri No")}});
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setRowColors(QColor(0x00, 0xFF, 0xFF), QApplication::palette().color(QPalette::ToolTipBase));
  QTableView* view = dxDBGrid1->view();
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorting can put the grid's rows in another order than the dataset's, which is why BitBtn4Click
  // translates each selected row with datasetRow.
  view->setSortingEnabled(true);
  view->horizontalHeader()->setStretchLastSection(true);
  view->installEventFilter(this);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QTableView::doubleClicked, this, [this] { guard([this] { BitBtn2Click(); }); });

  auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QPushButton(style()->standardIcon(icon), QString(), this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
  };
  BitBtn2 = button("BitBtn2", QStyle::SP_FileDialogNewFolder, QStringLiteral("Seri Numarası Ekle"));
  BitBtn4 = button("BitBtn4", QStyle::SP_TrashIcon, QStringLiteral("Seri Numarası Sil"));
  BitBtn3 = button("BitBtn3", QStyle::SP_DialogCloseButton, QStringLiteral("Tabloyu Kapat"));
  connect(BitBtn2, &QPushButton::clicked, this, [this] { guard([this] { BitBtn2Click(); }); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn3}) buttons->addWidget(b);
  layout->addLayout(buttons);
  setFixedWidth(170);

  // The window's commands; their keys work wherever the focus is in it.
  auto command = [this](const char* name, const QString& text, const QKeySequence& key, void (SeriNoPanel::*run)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    // The key is limited to window_ and its children, so two open document windows that both have
    // Ctrl+D do not make it ambiguous.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window_->addAction(a);
    // The member function is passed on by pointer, so each command runs inside the same guard.
    connect(a, &QAction::triggered, this, [this, run] { guard([this, run] { (this->*run)(); }); });
    return a;
  };
  SeriNoekle1 = command("SeriNoekle1", QStringLiteral("Seri No Ekle"), QKeySequence(), &SeriNoPanel::SeriNoekle1Click);
  SeriNoDzenle1 = command("SeriNoDzenle1", QStringLiteral("Seri No Düzenle"), QKeySequence(Qt::CTRL | Qt::Key_D),
                          &SeriNoPanel::SeriNoDzenle1Click);
  dxBarButton13 = command("dxBarButton13", QStringLiteral("Seri No (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_E),
                          &SeriNoPanel::dxBarButton13Click);
  SeriNoGster1 = command("SeriNoGster1", QStringLiteral("Seri No Göster"), QKeySequence(Qt::CTRL | Qt::Key_W),
                         &SeriNoPanel::SeriNoGster1Click);
  SeriNoGster1->setCheckable(true);
  // Only a starting value: applyHeader at the end of the constructor sets the mark from the
  // document.
  SeriNoGster1->setChecked(true);

  // The grid's pop-up: its keys belong to the grid (Ctrl+E adds serials
  // there, where the window's Ctrl+E opens the newer editor).
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* ekle = PopupMenu->addAction(QStringLiteral("Seri No Ekle"));
  ekle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(ekle, &QAction::triggered, this, [this] { guard([this] { SeriNoekle1Click(); }); });
  QAction* duzenle = PopupMenu->addAction(QStringLiteral("Seri No Düzenle"));
  duzenle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(duzenle, &QAction::triggered, this, [this] { guard([this] { SeriNoDzenle1Click(); }); });
  PopupMenu->addAction(QStringLiteral("Sipariş Durumunu Göster"));
  // An item view reports the menu position in viewport coordinates, so the viewport, not the view,
  // maps it to the screen.
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& at) { PopupMenu->popup(view->viewport()->mapToGlobal(at)); });

  dxDBGrid1->setDataset(&shownSerials());
  // Lines that are already open will send no Opened event to the listener below, so the serial
  // rows are opened here in that case.
  if (lines_.active()) {
    Tableseri_No.open();
    ADOQuerySeri_no_Yeni.open();
  }
  // The detail rows follow the line dataset once it opens.
  // A window's datasets may go before the panel (a child widget goes with
  // its window's base class, after the window's own members).
  linesListener_ = lines_.addListener([this](DataEvent e, Field*) {
    // The id is dropped when the dataset goes first; the destructor then sees -1 and does not
    // touch the dead dataset.
    if (e == DataEvent::Destroyed) linesListener_ = -1;
    if (e != DataEvent::Opened) return;
    if (!Tableseri_No.active()) Tableseri_No.open();
    if (!ADOQuerySeri_no_Yeni.active()) ADOQuerySeri_no_Yeni.open();
  });
  headerListener_ = header_.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Destroyed) headerListener_ = -1;
    // Moving to another document or saving this one can change Seri_No_Goster, so each of these
    // events sets the panel's visibility again.
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Posted || e == DataEvent::DataSetChanged)
      applyHeader();
  });
  applyHeader();
}

SeriNoPanel::~SeriNoPanel() {
  if (headerListener_ >= 0) header_.removeListener(headerListener_);
  if (linesListener_ >= 0) lines_.removeListener(linesListener_);
  // Child widgets are deleted by the QWidget base after the panel's own members are gone, so the
  // grid must let go of its dataset here.
  dxDBGrid1->setDataset(nullptr);
  Tableseri_No.clearMasterLink();
  ADOQuerySeri_no_Yeni.clearMasterLink();
}

QString SeriNoPanel::kind() const {
  // The document's own Islem_Turu wins. The kind given to the constructor serves while the header
  // is closed or empty, lacks the field or holds a blank one.
  const QString own = header_.active() && !header_.isEmpty() && header_.findField(QStringLiteral("Islem_Turu"))
                          ? header_.field(QStringLiteral("Islem_Turu")).asString()
                          : QString();
  return own.isEmpty() ? kind_ : own;
}

bool SeriNoPanel::locked() const {
  // Kalan_Banka "True" marks a cancelled document. A lockLifted_ above zero suspends the lock, and
  // a closed or empty header locks nothing.
  return lockLifted_ == 0 && header_.active() && !header_.isEmpty() &&
         header_.field(QStringLiteral("Kalan_Banka")).asString() == kTrue;
}

QString SeriNoPanel::lineText(const char* field) const {
  // A first line still being typed can leave the dataset empty while its fields already hold
  // values, hence the exception for Insert.
  if (!lines_.active() || (lines_.isEmpty() && lines_.state() != DatasetState::Insert)) return QString();
  return lines_.field(QLatin1String(field)).asString();
}

qint64 SeriNoPanel::lineKey() const {
  // 0 means that there is no saved line: while a line is being inserted, its Kayit_No is not used
  // as a key for serial rows.
  if (!lines_.active() || lines_.isEmpty() || lines_.state() == DatasetState::Insert) return 0;
  return lines_.field(QStringLiteral("Kayit_No")).value().toLongLong();
}

void SeriNoPanel::lockNotice() const {
  if (ruleOf(kind()).fatura)
    notice(QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), QStringLiteral("İptal Fatura"), 1);
  else
    notice(kLockText, kLockTitle, 1);
}

void SeriNoPanel::refuseOnCancelledNote() {
  // The user is told first, because abortOperation ends the dataset's operation and nothing after
  // it would run.
  lockNotice();
  abortOperation();
}

void SeriNoPanel::refuseChange() {
  // A window with rules of its own for its serial rows answers for itself
  // (it shows its reason and answers false).
  if (lockLifted_ == 0 && window_->metaObject()->indexOfMethod("Seri_Degisebilir()") >= 0) {
    // indexOfMethod finds the method by its exact signature, so the window has to declare it as a
    // slot or invokable without parameters. The direct call has filled the answer by the time it
    // returns, and that answer replaces the panel's own lock check. While the lock is lifted the
    // window is not asked.
    bool allowed = true;
    QMetaObject::invokeMethod(window_, "Seri_Degisebilir", Qt::DirectConnection, Q_RETURN_ARG(bool, allowed));
    if (!allowed) abortOperation();
    return;
  }
  if (locked()) refuseOnCancelledNote();
}

// The older scheme's rows: filled from the line and the document, checked
// against the register on a purchase, and the register given back its
// state before this line when a serial is taken off.
void SeriNoPanel::wireSerialRows() {
  Dataset& s = Tableseri_No;
  s.onNewRecord = [this](Dataset& d) {
    refuseChange();
    d.field(QStringLiteral("Islem_Turu")).setValue(kind());
    d.field(QStringLiteral("Islem_No")).setValue(lineKey());
  };
  s.beforeEdit = [this](Dataset&) { refuseChange(); };
  s.beforePost = [this](Dataset& d) {
    Field& seriField = d.field(QStringLiteral("Seri_no"));
    QString seri = seriField.asString().trimmed();
    if (seri.isEmpty()) abortOperation();  // a row without a serial is no row
    // Only a serial of exactly 12 characters is converted; 11 or 13 stay as typed, and so does one
    // for which ean13Barcode answers with an empty text. This comes before the register lookup, so
    // the lookup uses the form that is stored.
    if (setting(QStringLiteral("Seri_No_Info_EAN13")) == kTrue && seri.size() == 12) {
      const QString ean = ean13Barcode(seri);
      if (!ean.isEmpty()) seri = ean;
    }
    seriField.setValue(seri);
    const QString malKodu = lineText("Mal_Kodu");
    // Asked for new rows alone; saving an edited row does not look in the register. If the serial
    // is held under item A1, a line of item B2 is refused, while a line of A1 is saved and the
    // user is told that the serial was used before.
    if (d.state() == DatasetState::Insert && ruleOf(kind()).seriBaskaMalaKapali) {
      const QVariant held = company().scalar(QStringLiteral("Select Stok_Kodu From Barkod Where Barkod=:Barkod"),
                                             {{QStringLiteral("Barkod"), seri}});
      if (held.isValid() && held.toString() != malKodu)
        throw UserError(QStringLiteral("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!\nBu "
                                       "Sebeple Seri Numarası İptal Edilecektir!"),
                        QStringLiteral("Seri No"));
      if (held.isValid())
        afterCommit([] {
          notice(QStringLiteral("Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"), QStringLiteral("Seri No"), 1);
        });
    }
    // Key and kind are filled only when still null, so values set by onNewRecord stay. Price,
    // item, currency and customer below are overwritten on every save and follow the line as it is
    // then.
    if (d.field(QStringLiteral("Islem_No")).isNull()) d.field(QStringLiteral("Islem_No")).setValue(lineKey());
    if (d.field(QStringLiteral("Islem_Turu")).isNull()) d.field(QStringLiteral("Islem_Turu")).setValue(kind());
    const double fiyat = lines_.field(QStringLiteral("Fiyat")).asFloat();
    const QString kur = lineText("Fiyat_Kur");
    d.field(QStringLiteral("Islem_Fiyat")).setValue(fiyat);
    d.field(QStringLiteral("Mal_Kodu")).setValue(malKodu);
    d.field(QStringLiteral("Islem_Kur")).setValue(kur);
    d.field(QStringLiteral("Cari_Kod")).setValue(header_.field(QStringLiteral("Cari_Kod")).value());
    const qint64 belge = header_.field(QStringLiteral("Kayit_No")).value().toLongLong();
    // The price converted with the rate of the line's currency for this document: Fiyat 10 at a
    // rate of 30 gives TL_Tutar 300.
    d.field(QStringLiteral("TL_Tutar")).setValue(fiyat * serialRate(company(), belge, kur));
  };
  // Once saved, the line's rows are read again and the saved row made the
  // current one; a row that is not among them but still in the table was
  // written for another line, and the user is asked to check the table (a
  // row the register refused afterwards is gone, and was told already).
  s.addListener([this](DataEvent e, Field*) {
    if (e != DataEvent::Posted) return;
    // The key is read now, since another row may be current by the time the commit comes. The
    // QPointer covers a panel that has been deleted by then.
    const QVariant key = Tableseri_No.field(QStringLiteral("Kayit_no")).value();
    QPointer<SeriNoPanel> panel(this);
    afterCommit([panel, key] {
      // Reading the rows again would disturb a row the user has started to type, so the refresh is
      // skipped while one is being edited.
      if (!panel || !panel->Tableseri_No.active() || panel->Tableseri_No.editing()) return;
      panel->Tableseri_No.requery();
      if (panel->Tableseri_No.locate(QStringLiteral("Kayit_no"), key)) return;
      const QVariant kept = company().scalar(QStringLiteral("Select Count(*) From Seri_no Where Kayit_no=:Kayit_no"),
                                             {{QStringLiteral("Kayit_no"), key}});
      if (kept.toLongLong() > 0)
        dialogs::warning(QStringLiteral("Seri Numarası Tablosunu Lütfen Kontrol Ediniz...!"), QStringLiteral("Kontrol"));
    });
  });
  // A row the database refuses is given up, and the user is told why.
  s.onPostError = [](Dataset& d, const DatabaseError& error) -> DataAction {
    // Cancelled before the throw, so the dataset does not stay in editing on a row that cannot be
    // saved.
    d.cancel();
    throw UserError(QStringLiteral("Seri Numarası Kaydedilemedi...!\n") + error.message(), QStringLiteral("Seri No"));
  };
  s.beforeDelete = [this](Dataset& d) {
    refuseChange();
    // A line whose Stok is "HAYIR" deletes its serial row without touching the register.
    if (lineText("Stok") == QLatin1String("HAYIR")) return;
    const QString seri = d.field(QStringLiteral("Seri_no")).asString();
    if (!seri.isEmpty()) rollBackSerials(company(), lineKey(), kind(), seri, false);
  };
}

// The newer scheme's rows: the line's item and direction, and a journal row
// for every save.
void SeriNoPanel::wireSerialRowsYeni() {
  Dataset& s = ADOQuerySeri_no_Yeni;
  // Runs when the row is made and again before each save, so a row saved after the line's item
  // changed takes the present item.
  auto fill = [this](Dataset& d) {
    d.field(QStringLiteral("Islem_No")).setValue(lineKey());
    d.field(QStringLiteral("Urun_Kodu")).setValue(lineText("Mal_Kodu"));
  };
  s.onNewRecord = [this, fill](Dataset& d) {
    refuseChange();
    fill(d);
  };
  s.beforeEdit = [this](Dataset&) { refuseChange(); };
  s.beforePost = [this, fill](Dataset& d) {
    Field& seri = d.field(QStringLiteral("Seri_No_Yeni"));
    seri.setValue(seri.asString().trimmed());
    if (seri.asString().isEmpty()) abortOperation();
    fill(d);
    // Only Metin_Giris counts as incoming; any other text, an empty one included, is written as
    // "-".
    d.field(QStringLiteral("Islem_Tipi"))
        .setValue(lineText("Genel_Islem") == Metin_Giris ? QStringLiteral("+") : QStringLiteral("-"));
  };
  s.afterPost = [this](Dataset& d) {
    company().exec(QStringLiteral("Insert Into Seri_No_Islem (Islem_No,Seri_No_Islem,Stok_Kodu) VALUES "
                                  "(:Islem_No,:Seri_No_Islem,:Stok_Kodu)"),
                   {{QStringLiteral("Islem_No"), lineKey()},
                    {QStringLiteral("Seri_No_Islem"), d.field(QStringLiteral("Seri_No_Yeni")).asString()},
                    {QStringLiteral("Stok_Kodu"), lineText("Mal_Kodu")}});
  };
  s.beforeDelete = [this](Dataset&) { refuseChange(); };
}

// Brings panel and command in line with the document; without an open, filled header the panel is
// hidden. setChecked does not emit triggered, so SeriNoGster1Click is not run from here.
void SeriNoPanel::applyHeader() {
  const bool shown =
      header_.active() && !header_.isEmpty() && header_.field(QStringLiteral("Seri_No_Goster")).asString() == kTrue;
  setVisible(shown);
  SeriNoGster1->setChecked(shown);
}

void SeriNoPanel::writeSeriNoGoster(bool shown) {
  if (!header_.active() || header_.isEmpty()) return;
  // A record the user is already editing only gets the value and is saved with his other changes;
  // a browsing one is edited and posted at once.
  const bool browsing = header_.state() == DatasetState::Browse;
  if (browsing) header_.edit();
  header_.field(QStringLiteral("Seri_No_Goster")).setValue(shown ? kTrue : kFalse);
  if (browsing) header_.post();
}

void SeriNoPanel::SeriNoGster1Click() {
  // Qt toggles a checkable action before it emits triggered, so isChecked is already the wanted
  // state.
  const bool shown = SeriNoGster1->isChecked();
  {
    // The block ends the lift right after the write, so the lock applies again to whatever
    // follows.
    LockLift lift(*this);
    writeSeriNoGoster(shown);
  }
  // Set here as well, because a header that was already being edited is not posted and so sends no
  // Posted event to applyHeader.
  setVisible(shown);
  SeriNoGster1->setChecked(shown);
}

void SeriNoPanel::BitBtn3Click() {
  writeSeriNoGoster(false);
  setVisible(false);
  SeriNoGster1->setChecked(false);
}

void SeriNoPanel::BitBtn2Click() {
  if (newer_)
    dxBarButton13Click();
  else
    SeriNoekle1Click();
}

void SeriNoPanel::SeriNoekle1Click() {
  if (locked()) return;
  // Taken before the chooser opens, since the chooser can change the rows; Seri_Kayit_Guncelle
  // later hands it on as the state before the change.
  snapshot_ = Seri_No_Onc(company(), lineKey());
  Seri_No_Sec();
}

void SeriNoPanel::Seri_No_Sec() {
  if (!lineSaved()) return;
  const QString stok = lineText("Stok");
  // Only a line whose Stok is exactly "EVET" gets a chooser; with an empty use the register update
  // below still runs.
  const QString use = stok == QLatin1String("EVET") ? chooserUse(kind()) : QString();
  QStringList chosen;
  // The order matters: the chooser opens for "Giris" too, but there it works on Tableseri_No
  // directly, so its answer is not appended a second time.
  const bool picked = !use.isEmpty() && openChooser(use, &chosen) && use != QLatin1String("Giris");
  // Begun after the modal chooser has closed, so no transaction waits for the user; the new rows
  // and the register update are committed together.
  Transaction t(company());
  if (picked) appendChosen(chosen);
  Seri_Kayit_Guncelle();
  t.commit();
}

bool SeriNoPanel::openChooser(const QString& use, QStringList* chosen) {
  WindowRequest r{chooserClass};
  r.showing = Showing::Modal;
  r.owner = window_;
  r.kind = kind();
  r.mode = use;
  // For these two uses the chooser gets the line's serial rows themselves; for the others it
  // answers with a list of serials.
  if (use == QLatin1String("Giris") || use == QLatin1String("Duzenle")) r.dataSource = &Tableseri_No;
  r.extra.insert(QStringLiteral("Mal_Kodu"), lineText("Mal_Kodu"));
  r.extra.insert(QStringLiteral("Cari_Kod"), header_.field(QStringLiteral("Cari_Kod")).asString());
  r.extra.insert(QStringLiteral("Kayit_No"), lineKey());
  if (use == QLatin1String("Iade")) {
    // The kind of return decides which earlier movements qualify: a purchase return sends Durum
    // "True" with the two purchase kinds, a sales return "False" with saleKinds().
    const bool alisIade = ruleOf(kind()).seriSecimi == SeriSecimi::AlisIadesi;
    r.extra.insert(QStringLiteral("Durum"), alisIade ? kTrue : kFalse);
    r.extra.insert(QStringLiteral("Islem_Turleri"),
                   alisIade ? QStringList{Islem_Alis, Islem_Faturali_Alis} : saleKinds());
  }
  QVariant choice;
  const bool ok = windows::exec(r, &choice) == QDialog::Accepted;
  // The list is left as it was when the chooser is cancelled; a caller with no use for it passes
  // null.
  if (ok && chosen) *chosen = choice.toStringList();
  return ok;
}

void SeriNoPanel::appendChosen(const QStringList& chosen) {
  Dataset& s = Tableseri_No;
  if (!s.active()) s.open();
  const qint64 line = lineKey();
  const QString malKodu = lineText("Mal_Kodu");
  for (const QString& seri : chosen) {
    // Empty serials and those already on the line are skipped. As each row is posted before the
    // next is looked up, choosing S1 twice adds it once.
    if (seri.isEmpty() || s.locate(QStringLiteral("Seri_No;Islem_No;Mal_Kodu"), QVariantList{seri, line, malKodu}))
      continue;
    EditScope row(s, EditScope::Append);
    s.field(QStringLiteral("Seri_no")).setValue(seri);
    s.field(QStringLiteral("Mal_Kodu")).setValue(malKodu);
    // The post runs the beforePost handler, which fills in the price, currency and customer not
    // set here.
    row.post();
  }
}

QStringList SeriNoPanel::Seri_Kayit_Guncelle() {
  // The leading :: reaches the free function of the same name; without it the lookup would stop at
  // this method.
  const QStringList refused = ::Seri_Kayit_Guncelle(company(), lineKey(), kind(), snapshot_);
  // A refused serial's row has been taken off the line.
  if (!refused.isEmpty() && Tableseri_No.active()) Tableseri_No.requery();
  return refused;
}

void SeriNoPanel::SeriNoDzenle1Click() {
  // Looser than adding: only "HAYIR" is turned away here, so a line with a blank Stok can be
  // edited although Seri_No_Sec opens no chooser for it.
  if (!lineSaved() || lineText("Stok") == QLatin1String("HAYIR") || locked()) return;
  snapshot_ = Seri_No_Onc(company(), lineKey());
  // The answer is not looked at: the chooser edits the rows of Tableseri_No itself, so the
  // register is brought up to date either way.
  openChooser(QStringLiteral("Duzenle"), nullptr);
  Transaction t(company());
  Seri_Kayit_Guncelle();
  t.commit();
}

void SeriNoPanel::BitBtn4Click() {
  if (locked()) {
    lockNotice();
    return;
  }
  Dataset& s = shownSerials();
  if (!s.active() || s.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Seçili Seri Numaralı Kayıtları Silmek İstiyormusunuz...?"),
                        QStringLiteral("Seri Numarası Silme")) != dialogs::Answer::Yes)
    return;
  // The rows selected in the grid, the current one when none is.
  QVector<Bookmark> marks;
  // The selection is copied before the dataset is moved, because moving it may change what the
  // grid has selected.
  const QModelIndexList rows = dxDBGrid1->view()->selectionModel()->selectedRows();
  for (const QModelIndex& index : rows) {
    const int at = dxDBGrid1->datasetRow(index.row());
    if (at < 0) continue;
    // datasetRow counts from 0 and record numbers from 1, so dataset row 0 is record 1. Bookmarks
    // are kept rather than numbers, as deleting record 2 would turn record 3 into record 2.
    s.setRecNo(at + 1);
    marks << s.bookmark();
  }
  // Nothing selected means the dataset has not been moved by the loop, so this is still the user's
  // current row.
  if (marks.isEmpty()) marks << s.bookmark();
  Transaction t(company());
  for (Bookmark b : marks) {
    // A deletion may take other marked rows along or reload the list, so each mark is checked
    // before it is used.
    if (!s.bookmarkValid(b)) continue;
    s.gotoBookmark(b);
    // Each deletion runs the beforeDelete handler; if that refuses, the loop is left before the
    // commit.
    s.deleteRecord();
  }
  // The quantity becomes the number of serials left, within the same transaction: 5 serials less 2
  // deleted give Miktar 3.
  if (setting(QStringLiteral("Onc_Seri_No_Kont")) == kTrue) quantityFromSerials(s.recordCount());
  t.commit();
}

void SeriNoPanel::dxBarButton13Click() {
  if (!lines_.active() || lines_.isEmpty()) return;
  if (locked()) {
    lockNotice();
    return;
  }
  if (!lineSaved()) return;
  WindowRequest r{QStringLiteral("TFormSeri_No_Yeni")};
  r.showing = Showing::Modal;
  r.owner = window_;
  r.dataSource = &ADOQuerySeri_no_Yeni;
  const QString lineKind = lineText("Islem_Turu");
  // The line's own kind goes before the document's, which serves when the line has none.
  r.kind = lineKind.isEmpty() ? kind() : lineKind;
  for (const char* f : {"Mal_Kodu", "Mal_Adi", "Depo", "Musteri_No"}) r.extra.insert(QLatin1String(f), lineText(f));
  windows::exec(r);
  // The rows are read again before counting, since the modal window may have changed them; this
  // happens however it was closed.
  if (setting(QStringLiteral("Onc_Seri_No_Kont")) == kTrue) {
    ADOQuerySeri_no_Yeni.requery();
    quantityFromSerials(ADOQuerySeri_no_Yeni.recordCount());
  }
}

// Puts the line into editing and saves it with the count as Miktar; with no serials left that is
// 0.
void SeriNoPanel::quantityFromSerials(int count) {
  EditScope row(lines_);
  lines_.field(QStringLiteral("Miktar")).setValue(count);
  row.post();
}

bool SeriNoPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != dxDBGrid1->view()) return QWidget::eventFilter(watched, event);
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl must be the only modifier, so Ctrl+Shift+E is passed on.
  const bool ctrl = key->modifiers() == Qt::ControlModifier;
  if (!ctrl || (key->key() != Qt::Key_E && key->key() != Qt::Key_D)) return QWidget::eventFilter(watched, event);
  // Qt first asks with ShortcutOverride whether the focused widget wants the key. Accepting it
  // keeps the window's Ctrl+E shortcut from firing, and the same key then arrives as a KeyPress,
  // which is where the command runs.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();  // the grid's own pop-up keys, not the window's
    return true;
  }
  if (key->key() == Qt::Key_E)
    guard([this] { SeriNoekle1Click(); });
  else
    guard([this] { SeriNoDzenle1Click(); });
  return true;
}
