/*
 * Lists the service rows of a repair form in a grid where they are typed in place, with pickers, a
 * popup menu and buttons for the rest. The form owns the dataset, and this dialog reads and
 * changes it through services(). Typed values are saved through DBGrid1Exit, which runs when focus
 * leaves the grid, before the button commands and before closing; callers then check editing() to
 * learn whether the row was refused. The flags picking_ and saving_ keep that path from running
 * while a picker is open or a save is under way.
 */
#include "service/GAYAp_Islem.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Odeme.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"

namespace {

// The colours of the rows: a chosen service still in work, and one closed
// with the completed form (the Windows colour 8421440).
const QColor& gaypOpenColour() {
  // Label1's style spells the same colour as #00FFFF; the legend explains the rows only while the
  // two match.
  static const QColor c(0x00, 0xFF, 0xFF);
  return c;
}
const QColor& gaypClosedColour() {
  // 8421440 is 0x808040, and Windows keeps blue in the highest byte and red in the lowest, which
  // gives red 0x40, green 0x80 and blue 0x80. Label2's style repeats it as #408080, so change both
  // together.
  static const QColor c(0x40, 0x80, 0x80);
  return c;
}

// The row's description below the grid: shown, typed in the long-text
// dialog.
class GaypShownMemo : public DBMemo {
 public:
  // Without a focus policy neither a click nor Tab reaches the memo, so the keyboard stays with
  // the grid.
  explicit GaypShownMemo(QWidget* parent) : DBMemo(parent) { setFocusPolicy(Qt::NoFocus); }

 protected:
  void showState(bool enabled, bool) override { DBMemo::showState(enabled, false); }
};

// Holds a flag true for the length of a scope, also when an exception leaves it. The destructor
// writes false rather than the earlier value, so two of these must not overlap on the same flag:
// the inner one would clear it while the outer still runs. Copying is barred for the same reason.
struct GaypFlag {
  bool& flag;
  explicit GaypFlag(bool& f) : flag(f) { flag = true; }
  ~GaypFlag() { flag = false; }
  GaypFlag(const GaypFlag&) = delete;
  GaypFlag& operator=(const GaypFlag&) = delete;
};

// Field names may come back from the database in lower case, so "kdv_o" has to match "Kdv_O".
bool gaypIs(const QString& name, const char* field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; }

}  // namespace

TFormGAYAp_Islem::TFormGAYAp_Islem(Ariza_Formu& arizaFormu, QWidget* parent) : QDialog(parent), form(arizaFormu) {
  setObjectName(QStringLiteral("FormGAYAp_Islem"));
  setWindowTitle(QStringLiteral("Gelen Arıza Yapılan İşlem Takibi"));
  resize(1180, 480);
  // Typing into a cell starts editing the row.
  setAutoEdit(this, true);

  auto* layout = new QVBoxLayout(this);
  auto* legend = new QHBoxLayout;
  Label1 = namedLabel(this, "Label1", QStringLiteral("Devam Eden İşlemler"));
  Label1->setStyleSheet(QStringLiteral("QLabel { background-color: #00FFFF; color: black; font-weight: bold; padding: 2px 8px; }"));
  Label2 = namedLabel(this, "Label2", QStringLiteral("Biten İşlemler"));
  Label2->setStyleSheet(QStringLiteral("QLabel { background-color: #408080; color: white; font-weight: bold; padding: 2px 8px; }"));
  legend->addWidget(Label1);
  legend->addWidget(Label2);
  legend->addStretch(1);
  layout->addLayout(legend);

  Dataset& s = services();
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  const auto column = [this](const char* field, const char* caption, int width, bool check = false) {
    GridColumn c = DBGrid1->makeColumn(QLatin1String(field), QString::fromUtf8(caption), width);
    c.checkBox = check;
    return c;
  };
  GridColumn personel = column("Personel_No", "Personel No", 95);
  // Chosen by the pickers of the double click.
  GridColumn kdv = column("Kdv_O", "Kdv", 45);
  GridColumn kdvDurum = column("Kdv_Durum", "Kdv Durum", 115);
  // The loop goes over pointers so that it marks the three variables themselves, and it has to run
  // before setColumns takes them. Doviz stays typable, as it gets a pick list further down.
  for (GridColumn* c : {&personel, &kdv, &kdvDurum}) c->readOnly = true;
  DBGrid1->setColumns({column("Durum", "İşlem", 50, true), column("Servis_Adi", "Servis Adı", 190),
                       column("Ucret", "Ücret", 80), column("Doviz", "Döviz", 55), kdv, kdvDurum,
                       column("Hesapla", "Hesapla", 70, true), column("Aciklama", "Açıklama", 160),
                       column("Son_Durum", "Durum", 55, true), column("Hiz_Saat", "Saat", 45),
                       column("Hiz_dk", "Dakika", 60), personel, column("Personel_Bilgi", "Personel Bilgi", 130)});
  DBGrid1->setDataset(&s);
  // A double click acts on the column; typing opens the cell editor.
  QAbstractItemView* view = DBGrid1->view();
  view->setEditTriggers(view->editTriggers() & ~QAbstractItemView::DoubleClicked);
  // Reads a flag of the row being painted, not of the dataset's current row. A field that is
  // missing counts as not set, as does any text other than exactly "True".
  const auto flag = [&s](int row, const char* name) {
    Field* f = s.findField(QLatin1String(name));
    return f && f->index() >= 0 && s.valueAt(row, f->index()).toString() == QLatin1String("True");
  };
  // Durum is tested first: a row with Durum "False" and Son_Durum "True" gets no colour of its
  // own. With Durum "True", Son_Durum decides between the closed and the open colour.
  DBGrid1->setRowBackground([flag](int row) {
    if (!flag(row, "Durum")) return QColor();
    return flag(row, "Son_Durum") ? gaypClosedColour() : gaypOpenColour();
  });
  // Must test the same flags in the same order as the background, so that white text falls only on
  // the dark closed colour and black on the open one.
  DBGrid1->setRowTextColor([flag](int row) {
    if (!flag(row, "Durum")) return QColor();
    return flag(row, "Son_Durum") ? QColor(Qt::white) : QColor(Qt::black);
  });
  DBGrid1->setRowBold([flag](int row) { return flag(row, "Durum"); });
  layout->addWidget(DBGrid1, 1);

  DBMemo1 = new GaypShownMemo(this);
  DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
  DBMemo1->bind(&s, QStringLiteral("Aciklama"));
  DBMemo1->setMaximumHeight(60);
  layout->addWidget(DBMemo1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Servis Bilgilerini Güncelle"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Çalışma Zamanları"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Kapat"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  // The guard reports a failed command as a warning; an exception must not escape from a slot into
  // Qt's event loop.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }, ShowAs::Warning); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { guard([this] { BitBtn2Click(); }, ShowAs::Warning); });
  // "Kapat" saves the row being typed first; a refused row keeps the window.
  connect(BitBtn3, &QPushButton::clicked, this, [this] { closeWindow(this); });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The action pointer is taken by reference so that the member gets filled, while the method
  // pointer is copied into the slot, which runs long after this call has ended.
  const auto item = [this](QAction*& a, const char* name, const char* caption, void (TFormGAYAp_Islem::*run)()) {
    a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, run] { guard([this, run] { (this->*run)(); }, ShowAs::Warning); });
  };
  item(YeniIslem1, "YeniIslem1", "Yeni İşlem", &TFormGAYAp_Islem::YeniIslem1Click);
  item(Kaydet1, "Kaydet1", "Kaydet", &TFormGAYAp_Islem::Kaydet1Click);
  item(Iptal1, "Iptal1", "İptal", &TFormGAYAp_Islem::Iptal1Click);
  item(Sil1, "Sil1", "Sil", &TFormGAYAp_Islem::Sil1Click);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // Item views report this position in viewport coordinates, so the viewport, not the view, has to
  // map it to the screen.
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });

  // The clicked index is not handed on: DBGrid1DblClick asks the grid for its current field, which
  // lets F5 share the method.
  connect(view, &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { DBGrid1DblClick(); }, ShowAs::Warning); });
  // Only a move from the grid to another control of this same window counts as leaving. Cell
  // editors are inside the grid, and a picker is a window of its own, so neither triggers the save
  // here.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && now && inGrid(old) && !inGrid(now) && now->window() == this) DBGrid1Exit();
  });
  // Key presses go to the focused view before the dialog, so Ctrl+Delete has to be caught by a
  // filter on the view.
  view->installEventFilter(this);

  // The currencies offered in "Döviz", read as the window opens.
  guard([this] {
    QStringList codes;
    QSqlQuery& q = form.connection().run(QStringLiteral("Select Kisaltma From Para Order By Kisaltma"), {});
    while (q.next()) codes << q.value(0).toString();
    // The codes are copied out before the query is handed back to the connection; q must not be
    // read after this.
    form.connection().release(q);
    const int c = DBGrid1->columnOf(QStringLiteral("Doviz"));
    if (c < 0) return;
    QVector<GridColumn> all = DBGrid1->columns();
    for (GridColumn& g : all)
      if (gaypIs(g.fieldName, "Doviz")) {
        // The loop works on a copy of the columns, so the list takes effect only through
        // updateColumn.
        g.pickList = codes;
        DBGrid1->updateColumn(c, g);
      }
  });
  view->setFocus();
}

// The focus signal is cut first, as tearing down the controls can move the focus and would call
// DBGrid1Exit on a half-destroyed window. A pending row is not settled here; done() does that.
TFormGAYAp_Islem::~TFormGAYAp_Islem() {
  disconnect(qApp, nullptr, this, nullptr);
  // The controls go before the dataset they show is touched again.
  DBMemo1->bind(nullptr);
  DBGrid1->setDataset(nullptr);
}

Dataset& TFormGAYAp_Islem::services() const { return form.TableTeknik_Servis; }

bool TFormGAYAp_Islem::inGrid(const QWidget* w) const { return w == DBGrid1 || DBGrid1->isAncestorOf(w); }

// A header that is closed or empty counts as not completed.
bool TFormGAYAp_Islem::completed() const {
  Dataset& h = form.TableAriza_Form;
  return h.active() && !h.isEmpty() && textOf(h, QStringLiteral("Tamamlandi")) == QLatin1String("True");
}

// Settles the row being typed. A refused row stays in editing after its warning, and since nothing
// is returned, callers test editing() afterwards. The saving_ flag stops a second entry, because a
// post or its warning can move the focus again.
void TFormGAYAp_Islem::DBGrid1Exit() {
  if (picking_ || saving_) return;
  GaypFlag busy(saving_);
  Dataset& s = services();
  // The text of an open cell editor must reach the row before the tests below; otherwise a new row
  // whose only input is still in that editor would look unmodified and be cancelled.
  DBGrid1->commitEditor();
  // A new row in which nothing was entered is dropped silently instead of being posted and refused
  // for its blanks.
  if (s.state() == DatasetState::Insert && !s.modified())
    guard([&s] { s.cancel(); });
  else if (s.editing())
    guard([&s] { s.post(); }, ShowAs::Warning);
}

void TFormGAYAp_Islem::done(int result) {
  // A pending row is saved; a refused one (its reason shown) keeps the
  // window open with the row as typed.
  DBGrid1Exit();
  // Still editing at this point means the row was not saved, so the base class is not called and
  // the dialog stays open.
  if (services().editing()) return;
  QDialog::done(result);
}

void TFormGAYAp_Islem::keyPressEvent(QKeyEvent* event) {
  // Qt marks keys of the numeric pad with a modifier of their own; it is masked out so that they
  // count as plain keys.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && event->key() == Qt::Key_Escape && services().editing()) {
    // Esc gives up the row being typed ("İptal"), so a row the form
    // refuses never holds the window; a second Esc closes it.
    event->accept();
    guard([this] { Iptal1Click(); }, ShowAs::Warning);
    DBGrid1->view()->setFocus();
    return;
  }
  if (mods == Qt::NoModifier && event->key() == Qt::Key_F5 && QApplication::focusWidget() &&
      inGrid(QApplication::focusWidget())) {
    // F5 in the grid is the focused column's double click.
    event->accept();
    guard([this] { DBGrid1DblClick(); }, ShowAs::Warning);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Starts an edit only if none is running, so it serves new rows and existing ones alike. It does
// not post: the chosen value waits with the rest of the row for DBGrid1Exit or Kaydet1Click.
void TFormGAYAp_Islem::writeChosen(const QString& field, const QVariant& value) {
  Dataset& s = services();
  if (!s.editing()) s.edit();
  s.field(field).setValue(value);
}

// Picks a value for the focused column. An empty list is accepted only while its first row is
// being typed. Each picker that is left without a choice returns before writeChosen, so a row that
// was not in editing does not enter it.
void TFormGAYAp_Islem::DBGrid1DblClick() {
  Field* f = DBGrid1->currentField();
  Dataset& s = services();
  if (!f || !s.active() || (s.isEmpty() && !s.editing())) return;
  const QString name = f->fieldName();
  DBGrid1->commitEditor();
  // Set until the method returns, so that focus changes around the picker do not post the row
  // under it. The open cell was committed just before, so its text is already in the row.
  GaypFlag busy(picking_);
  if (gaypIs(name, "Doviz")) {
    WindowRequest r{QStringLiteral("TFormSatis_Kur")};
    r.owner = this;
    r.showing = Showing::Modal;
    r.askedBy = QStringLiteral("Döviz Bilgileri");
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.toString().isEmpty()) return;
    writeChosen(QStringLiteral("Doviz"), chosen.toString());
  } else if (gaypIs(name, "Kdv_Durum")) {
    const QString chosen =
        pickOneOf(QStringLiteral("Kdv Dahil"), {QStringLiteral("Dahil"), QStringLiteral("Dahil Değil")}, this);
    if (chosen.isEmpty()) return;
    writeChosen(QStringLiteral("Kdv_Durum"), chosen);
  } else if (gaypIs(name, "Kdv_O")) {
    Dataset& oranlar = DataModule2->TableKDV;
    const WindowRequest r =
        listPickerRequest(oranlar, QStringLiteral("Kdv_Orani"), QStringLiteral("Kdv Oran Ara"), QStringLiteral("Kdv Oran"), this);
    QVariant chosen;
    if (windows::exec(r, &chosen) != QDialog::Accepted) return;
    // The picker may be accepted without handing back a value; the rate is then read from the row
    // TableKDV stands on.
    if (!chosen.isValid()) chosen = valueOf(oranlar, QStringLiteral("Kdv_Orani"));
    if (chosen.isNull()) return;
    writeChosen(QStringLiteral("Kdv_O"), chosen.toDouble());
  } else if (gaypIs(name, "Personel_No")) {
    WindowRequest r{QStringLiteral("TFormPersonelAra")};
    r.owner = this;
    r.showing = Showing::Modal;
    r.askedBy = QStringLiteral("Personel No");
    const QVariantMap row = windows::pickRow(r);
    if (row.isEmpty()) return;
    // Number and name are written together, so that Personel_Bilgi keeps matching Personel_No. The
    // second call finds the row already in editing.
    writeChosen(QStringLiteral("Personel_No"), row.value(QStringLiteral("Eleman_Kodu")).toString());
    writeChosen(QStringLiteral("Personel_Bilgi"),
                QString(row.value(QStringLiteral("Eleman_Adi")).toString() + QLatin1Char(' ') +
                        row.value(QStringLiteral("Eleman_Soyadi")).toString()));
  } else {
    // Every column without a picker of its own, Ucret or Servis_Adi for example, leads to the
    // description text.
    editLongText(s, QStringLiteral("Aciklama"), this);
  }
}

// The typed row is saved first, and a refused one stops the command, because the requery below
// reads the rows anew. The key is remembered beforehand and stays null when there is no row to
// return to.
void TFormGAYAp_Islem::BitBtn1Click() {
  DBGrid1Exit();
  Dataset& s = services();
  if (s.editing()) return;
  const QVariant current = s.active() && !s.isEmpty() ? valueOf(s, QStringLiteral("Kayit_no")) : QVariant();
  {
    // The braces end the transaction before the rows are read again. If Servis_Ekle throws, commit
    // is skipped and so is the requery.
    Transaction t(form.connection());
    form.Servis_Ekle();
    t.commit();
  }
  // The rows written show; the row that was current stays current.
  s.requery();
  if (!current.isNull()) s.locate(QStringLiteral("Kayit_no"), current);
}

void TFormGAYAp_Islem::BitBtn2Click() {
  DBGrid1Exit();
  Dataset& s = services();
  if (s.editing() || !s.active() || s.isEmpty()) return;
  // Only the exact text "False" stops here; a row with an empty Durum goes on.
  if (textOf(s, QStringLiteral("Durum")) == QLatin1String("False")) return;
  WindowRequest r{QStringLiteral("TFormeknik_Mesai")};
  r.owner = this;
  r.showing = Showing::Modal;
  r.askedBy = QStringLiteral("Çalışma Zamanları");
  windows::exec(r);
}

// Adds a service chosen from the stock cards. The row typed before is settled first, since a
// refused one would still occupy the dataset's edit.
void TFormGAYAp_Islem::YeniIslem1Click() {
  DBGrid1Exit();
  Dataset& s = services();
  if (s.editing()) return;
  StockPick pick;
  pick.service = true;
  pick.owner = this;
  QStringList codes;
  {
    // The flag covers just the picking; it is released before the new row is appended.
    GaypFlag busy(picking_);
    codes = pickStock(pick);
  }
  if (codes.isEmpty()) return;
  // Only the first chosen code is used, even if the picker returns several.
  QSqlQuery& q = form.connection().run(
      QStringLiteral("Select Mal_Kodu, Mal_Adi, Satis_Fiyat1, Kdv_Orani, Kdv_Durum, Satis_Kur1 From Stok Where Mal_Kodu=:k"),
      {{QStringLiteral("k"), codes.first()}});
  const bool found = q.next();
  // The values are copied before the query is released. Their positions follow the Select: 0 code,
  // 1 name, 2 price, 3 tax rate, 4 tax status, 5 currency.
  const QVariantList card = found ? QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)}
                                  : QVariantList();
  form.connection().release(q);
  if (!found) return;
  s.append();
  try {
    s.field(QStringLiteral("Hizmet_Kodu")).setValue(card.at(0).toString());
    s.field(QStringLiteral("Servis_Adi")).setValue(card.at(1).toString());
    s.field(QStringLiteral("Ucret")).setValue(card.at(2).toDouble());
    s.field(QStringLiteral("Kdv_O")).setValue(card.at(3).toDouble());
    s.field(QStringLiteral("Kdv_Durum")).setValue(card.at(4).toString());
    s.field(QStringLiteral("Doviz")).setValue(card.at(5).toString());
    // Marks the row as chosen, which also gives it its colour and bold type in the grid.
    s.field(QStringLiteral("Durum")).setValue(QStringLiteral("True"));
  } catch (...) {
    // A failure while filling must not leave a half-filled new row behind; rethrowing lets the
    // menu's guard show the reason.
    s.cancel();
    throw;
  }
  // Outside the try on purpose of the flow: a row refused at this point is not cancelled by this
  // method, and the error goes to the menu's guard.
  s.post();
}

// Unlike DBGrid1Exit, this also posts a new row in which nothing was typed, and a refusal travels
// to the caller's guard.
void TFormGAYAp_Islem::Kaydet1Click() {
  Dataset& s = services();
  DBGrid1->commitEditor();
  if (s.editing()) s.post();
}

void TFormGAYAp_Islem::Iptal1Click() {
  Dataset& s = services();
  if (s.editing()) s.cancel();
}

// While a row is being typed, deleting just gives up that input, without a question; the stored
// row is touched only on a further call.
void TFormGAYAp_Islem::Sil1Click() {
  Dataset& s = services();
  if (s.editing()) {
    s.cancel();
    return;
  }
  if (!s.active() || s.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), QStringLiteral("Kayıt Silme")) ==
      dialogs::Answer::No)
    return;
  s.deleteRecord();
}

bool TFormGAYAp_Islem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1->view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
      // A completed form keeps its services.
      if (!completed()) guard([this] { Sil1Click(); }, ShowAs::Warning);
      // The key is consumed on a completed form too, so the view does not act on it either.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void registerGAYAp_IslemWindows() {
  // Both work on the repair form of the window that opens them; without one
  // they do not open.
  windows::registerWindow(QStringLiteral("TFormGAYAp_Islem"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    // The dialog keeps a reference to the form, not a copy, so the form has to live at least as
    // long as the window.
    return new TFormGAYAp_Islem(*form, request.owner);
  });
  windows::registerWindow(QStringLiteral("TFormAriza_Odeme"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    return new TFormAriza_Odeme(*form, request.owner);
  });
}
