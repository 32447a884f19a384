/*
 * Shows and edits the instalment plan of one invoice through two datasets the window does not own:
 * the header behind the upper controls and the instalments behind the grid and the copy value.
 * Some header controls save as the focus leaves them, and an application-wide focus signal does
 * the same for the instalment being typed. A header listener keeps the computed instalment amount
 * current, and an event filter on the application gives certain keys their meaning. Closing runs
 * through done, which saves what is pending and may refuse.
 */
#include "invoices/Taksit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <tuple>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "invoices/Satis_Islem_Taksit_Formu.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormTaksit* FormTaksit = nullptr;

namespace {

// Leaving for another control of the window, not for a pop-up of its own or
// another window.
bool leaves(const QFocusEvent* e) {
  return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// A data control that runs onLeave once the focus has left it and what was
// typed is written.
template <class Control>
class Leaving : public Control {
 public:
  using Control::Control;
  std::function<void()> onLeave;

 protected:
  // The base handler comes first, since onLeave saves the header and has to find the typed value
  // already in it.
  void focusOutEvent(QFocusEvent* event) override {
    Control::focusOutEvent(event);
    if (onLeave && leaves(event)) onLeave();
  }
};

// An edit that only shows its field, a number in its own format when it
// is given one.
class ShownEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;
  QString numberFormat;

 protected:
  // Writable is passed on as false, whatever the field itself allows.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
  void showValue(Field* f) override {
    if (numberFormat.isEmpty() || !f || f->isNull())
      DBEdit::showValue(f);
    else
      setText(displayformat::formatNumber(numberFormat, f->asFloat()));
  }
};

const char* const kTutarFormati = ",0.00 ;-,0.00 ";

// A spin box bound to a whole-number field: arrows and typing change the
// value shown, which is written when the box is left.
class DBSpinEdit : public QSpinBox, public DataControl {
 public:
  explicit DBSpinEdit(QWidget* parent) : QSpinBox(parent), DataControl(this) {
    // valueChanged also fires when code sets the value. showing_ tells the display of a field from
    // a change by the user; without it, moving to another record would mark the box as edited.
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
      if (!showing_) edited();
    });
    refresh();
  }
  std::function<void()> onLeave;

 protected:
  // A null field shows the minimum, and setValue clamps to the range: with 1 to 100, a stored 0
  // appears as 1 without counting as an edit.
  void showValue(Field* f) override {
    showing_ = true;
    setValue(f && !f->isNull() ? int(f->asInteger()) : minimum());
    showing_ = false;
  }
  void showState(bool enabled, bool writable) override {
    setEnabled(enabled);
    setReadOnly(!writable);
  }
  QVariant typedValue() const override { return value(); }
  // A focus lost to a pop-up or another window stops at the check. Otherwise finishEditing has to
  // come before onLeave, which saves the record the value belongs to.
  void focusOutEvent(QFocusEvent* event) override {
    QSpinBox::focusOutEvent(event);  // the typed text becomes the value first
    if (!leaves(event)) return;
    finishEditing();
    if (onLeave) onLeave();
  }

 private:
  bool showing_ = false;
};

QLabel* label(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
  QLabel* l = namedLabel(parent, name, L(caption));
  l->setBuddy(buddy);
  return l;
}

bool inside(const QWidget* w, const QWidget* area) { return w && (w == area || area->isAncestorOf(w)); }

}  // namespace

// The invoice must outlive the window. The listener, the signal, the event filter and FormTaksit
// set up at the end are undone in the destructor.
TFormTaksit::TFormTaksit(Fatura_Belgesi& f, QWidget* parent) : QDialog(parent), fatura(f) {
  setObjectName(L("FormTaksit"));
  setWindowTitle(L("Taksit Formu"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(520, 520);
  Dataset& h = fatura.belge.TableSatis_Isl_Irs;
  Dataset& t = fatura.TableTaksitler;

  Label1 = namedLabel(this, "Label1", L("Toplam Borç Bilgisi"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  auto* kalan = new ShownEdit(this);
  kalan->numberFormat = L(kTutarFormati);
  DBEdit1 = kalan;
  DBEdit2 = new ShownEdit(this);
  for (const auto& [edit, name, field] : {std::tuple{DBEdit1, "DBEdit1", "Kalan_Miktar"},
                                          std::tuple{DBEdit2, "DBEdit2", "Kalan_Kur"}}) {
    edit->setObjectName(L(name));
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFont(bold);
    edit->setStyleSheet(L("QLineEdit { background: #ff0000; color: white; }"));
    edit->bind(&h, L(field));
  }
  DBEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  DBCheckBox1 = new DBCheckBox(L("P&eşinat Kalana Dahil"), this);
  DBCheckBox1->setObjectName(L("DBCheckBox1"));
  DBCheckBox1->bind(&h, L("Pesin_Taksit"));
  DBCheckBox2 = new DBCheckBox(L("&Satır Taksiti Yap"), this);
  DBCheckBox2->setObjectName(L("DBCheckBox2"));
  DBCheckBox2->bind(&h, L("Satir_Taksit"));

  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(L("DBDateEdit1"));
  DBDateEdit1->bind(&h, L("Kalan_Vade_Tar"));
  Label2 = label(this, "Label2", "&Taksit'in Başlangıç  Tarihi", DBDateEdit1);

  auto* sayi = new DBSpinEdit(this);
  // The range goes before the bind, because a QSpinBox starts with 0 to 99 and would show a stored
  // 100 as 99.
  sayi->setRange(1, 100);
  sayi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sayi->bind(&h, L("Taksit_Say"));
  sayi->onLeave = [this] { basligiKaydet(); };
  SpinEdit1 = sayi;
  SpinEdit1->setObjectName(L("SpinEdit1"));
  Label3 = label(this, "Label3", "Ta&ksit Sayısı", SpinEdit1);

  Edit1 = readOnlyEdit(this, "Edit1");
  Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Edit1->setFocusPolicy(Qt::NoFocus);
  Label4 = label(this, "Label4", "Taksit Miktarı", Edit1);
  BitBtn1 = namedButton(this, "BitBtn1", L("Taksitlendir (F7)"), ButtonFocus::Takes);

  auto* pesinat = new Leaving<DBNumberEdit>(this);
  pesinat->onLeave = [this] { basligiKaydet(); };
  DBEdit3 = pesinat;
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->bind(&h, L("Pesinat"));
  Label5 = label(this, "Label5", "&Peşinat Bedeli", DBEdit3);
  auto* pesinatKur = new Leaving<DBLookupCombo>(this);
  pesinatKur->onLeave = [this] { basligiKaydet(); };
  DBLookupComboBox1 = pesinatKur;
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  if (DataModule2) {
    Dataset& para = DataModule2->TablePara;
    if (!para.active()) guard([&para] { para.open(); });
    DBLookupComboBox1->setList(&para, L("Kisaltma"), L("Kisaltma"));
  }
  DBLookupComboBox1->bind(&h, L("Pesinat_Kur"));

  DBEdit4 = new DBNumberEdit(this);
  DBEdit4->setObjectName(L("DBEdit4"));
  Label6 = label(this, "Label6", "K&opyalanacak Değer", DBEdit4);
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kopyala"), ButtonFocus::Takes);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  GridColumn kur{L("Kur"), L("Kur"), 50};
  // Hidden as a column but still needed, as the rows are grouped by it.
  kur.visible = false;
  kur.name = L("DBGrid1Kur");
  GridColumn vade{L("Vade_Tarihi"), L("Vade Tarihi"), 190, L("dd.mm.yyyy")};
  vade.name = L("DBGrid1Vade_Tarihi");
  GridColumn miktar{L("Miktar"), L("Miktar"), 120, L(kTutarFormati)};
  miktar.name = L("DBGrid1Miktar");
  miktar.summary = GridColumn::Summary::Sum;
  GridColumn aciklama{L("Kesideci"), L("Açıklama"), 160};
  aciklama.name = L("DBGrid1Kesideci");
  DBGrid1->setColumns({kur, vade, miktar, aciklama});
  DBGrid1->setCentredHeaders(true);

  BitBtn4 = namedButton(this, "BitBtn4", L("Taksit Kart Çıkart (F4)"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", L("Kalan Bakiye (F12)"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Ka&pat"), ButtonFocus::Takes);

  // Layout: the open rest, the plan's settings, the down payment, the copy,
  // the rows, the commands.
  auto* layout = new QVBoxLayout(this);
  auto* borc = new QHBoxLayout;
  borc->addWidget(Label1);
  borc->addWidget(DBEdit1, 2);
  borc->addWidget(DBEdit2, 1);
  layout->addLayout(borc);
  auto* secim = new QHBoxLayout;
  secim->addWidget(DBCheckBox1);
  secim->addWidget(DBCheckBox2);
  secim->addStretch();
  layout->addLayout(secim);
  auto* plan = new QGridLayout;
  plan->setColumnStretch(1, 1);
  plan->addWidget(Label2, 0, 0);
  plan->addWidget(DBDateEdit1, 0, 1);
  plan->addWidget(Label3, 1, 0);
  plan->addWidget(SpinEdit1, 1, 1);
  plan->addWidget(Label4, 2, 0);
  plan->addWidget(Edit1, 2, 1);
  plan->addWidget(BitBtn1, 2, 2);
  plan->addWidget(Label5, 3, 0);
  plan->addWidget(DBEdit3, 3, 1);
  plan->addWidget(DBLookupComboBox1, 3, 2);
  plan->addWidget(Label6, 4, 0);
  plan->addWidget(DBEdit4, 4, 1);
  plan->addWidget(BitBtn3, 4, 2);
  layout->addLayout(plan);
  layout->addWidget(DBGrid1, 1);
  auto* komutlar = new QHBoxLayout;
  komutlar->addWidget(BitBtn4);
  komutlar->addWidget(BitBtn5);
  komutlar->addStretch();
  komutlar->addWidget(BitBtn2);
  layout->addLayout(komutlar);

  // eventFilter turns Enter, and Up and Down in most controls, into Tab keys, so this order
  // governs them too.
  setTabOrder(DBCheckBox1, DBCheckBox2);
  setTabOrder(DBCheckBox2, DBDateEdit1);
  setTabOrder(DBDateEdit1, SpinEdit1);
  setTabOrder(SpinEdit1, BitBtn1);
  setTabOrder(BitBtn1, DBEdit3);
  setTabOrder(DBEdit3, DBLookupComboBox1);
  setTabOrder(DBLookupComboBox1, DBEdit4);
  setTabOrder(DBEdit4, BitBtn3);
  setTabOrder(BitBtn3, DBGrid1->view());
  setTabOrder(DBGrid1->view(), BitBtn4);
  setTabOrder(BitBtn4, BitBtn5);
  setTabOrder(BitBtn5, BitBtn2);

  if (!t.active()) guard([&t] { t.open(); });
  // The copy value in the company's price format, as the grid shows it.
  if (Field* miktar = t.findField(L("Miktar")))
    miktar->displayFormat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  // Bound after the format is set, so the first value shown already has it.
  DBEdit4->bind(&t, L("Miktar"));
  DBGrid1->setDataset(&t);
  DBGrid1->setGroupColumn(L("Kur"));

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // The instalment typed in the grid or the copy value is saved as the
  // focus leaves both for another control of the window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // The grid and the copy value edit the same current instalment, so moving between them is not
    // leaving.
    const auto typing = [this](const QWidget* w) { return inside(w, DBGrid1) || w == DBEdit4; };
    // now is null when the focus leaves the application; neither that nor a move to another window
    // saves.
    if (typing(old) && now && !typing(now) && now->window() == this) taksitiKaydet();
  });
  headerListener_ = h.addListener([this](DataEvent e, Field* alan) {
    static const QStringList girdiler{L("Taksit_Say"), L("Kalan_Miktar"), L("Kalan_Kur"), L("Pesin_Taksit"),
                                      L("Genel_Toplam")};
    // The number is zeroed so that the destructor does not call removeListener on a dataset that
    // is gone.
    if (e == DataEvent::Destroyed)
      headerListener_ = 0;
    else if (e != DataEvent::FieldChanged || !alan || girdiler.contains(alan->fieldName(), Qt::CaseInsensitive))
      Taksit_Miktari_Goster();
  });
  Taksit_Miktari_Goster();
  qApp->installEventFilter(this);
  FormTaksit = this;
}

// The base class deletes the child controls after this body, which can move the focus. Filter,
// signal and listener are cut off first, so that none of them calls into a window half taken down.
TFormTaksit::~TFormTaksit() {
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  if (headerListener_) fatura.belge.TableSatis_Isl_Irs.removeListener(headerListener_);
  DBGrid1->setDataset(nullptr);
  if (FormTaksit == this) FormTaksit = nullptr;
}

// The text starts empty and is filled when Taksit_Tutari succeeds, so an old amount does not
// remain after a failure. A header being inserted counts as present even while its dataset is
// empty.
void TFormTaksit::Taksit_Miktari_Goster() {
  QString shown;
  Dataset& h = fatura.belge.TableSatis_Isl_Irs;
  if (h.active() && (!h.isEmpty() || h.state() == DatasetState::Insert)) {
    try {
      shown = displayformat::formatNumber(L(kTutarFormati), Taksit_Tutari(fatura));
    } catch (const UserError&) {
      // A rate missing: nothing to show until it is there.
    } catch (const DatabaseError&) {
      // The rates unreadable: the same.
    }
  }
  Edit1->setText(shown);
}

// A focus change during closing can lead here too; closing_ makes the call do nothing then,
// because kapanabilir saves the header itself.
void TFormTaksit::basligiKaydet() {
  if (closing_) return;
  Bekleyen_Basligi_Kaydet(fatura);
  Taksit_Miktari_Goster();
}

void TFormTaksit::taksitiKaydet() {
  if (fatura.TableTaksitler.editing()) DBGrid1->postPending();
}

void TFormTaksit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the window on the main frame. With the frame's centre at (959, 539) and this window's
  // own centre at (259, 259), half of 520 by 520, the corner goes to (700, 280).
  if (QWidget* ana = MainFrame::instance()) move(ana->frameGeometry().center() - rect().center());
  guard([this] {
    Dataset& t = fatura.TableTaksitler;
    if (t.active())
      t.requery();
    else
      t.open();
  });
  SpinEdit1->setFocus();
}

// The order matters: the typed value goes to its field, then the instalment is saved, so nothing
// is left pending when the plan is written anew.
void TFormTaksit::BitBtn1Click() {
  DataControl::commitFocused();
  taksitiKaydet();
  Taksit_Plani_Yaz(fatura);
  Taksit_Miktari_Goster();
}

// The copy value and an open cell editor are taken in before the copy, so that the number just
// typed is the one used. Unlike BitBtn1Click, this does not save the row first.
void TFormTaksit::BitBtn3Click() {
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Taksit_Kopyala(fatura);
}

void TFormTaksit::BitBtn4Click() {
  Taksit_Karti_Cikart(fatura.belge, this);
}

void TFormTaksit::BitBtn5Click() {
  DataModule1->Cari_Bakiye_Ac(textOf(fatura.belge.TableSatis_Isl_Irs, L("Cari_Kod")), QString(), QString());
}

// reject leads to done, as Esc does, so the closing rule applies here too.
void TFormTaksit::BitBtn2Click() { reject(); }

// Saves the focused field, the instalment and the header in that order, then tests the last
// instalment alone. The cursor stays on that row, so after a refusal the amount in question is the
// current one. A plan without rows has nothing to test.
bool TFormTaksit::kapanabilir() {
  bool negatif = false;
  const bool ok = guard([this, &negatif] {
    DataControl::commitFocused();
    taksitiKaydet();
    Bekleyen_Basligi_Kaydet(fatura);
    Dataset& t = fatura.TableTaksitler;
    if (!t.active() || t.isEmpty()) return;
    t.last();
    negatif = Eksi_Deger_Kont(fatura.belge, numberOf(t, L("Miktar")));
  });
  if (negatif) notice(L("Negatif Değerde İşlem Yapıyorsunuz...!"), L("Negatif Değer"));
  // A save that failed inside guard refuses the close just as a negative amount does.
  return ok && !negatif;
}

void TFormTaksit::done(int result) {
  // Saving can move the focus or show a message, and a request to close that arrives meanwhile is
  // dropped.
  if (closing_) return;
  closing_ = true;
  const bool kapan = kapanabilir();
  // On a refusal the window stays open, and closing_ is reset below so that a later try works.
  if (kapan) QDialog::done(result);
  closing_ = false;
}

// Returning true stops the event; false lets it go on to its receiver. A key can come twice, first
// as ShortcutOverride and then as KeyPress, and the action is taken on the second.
bool TFormTaksit::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is removed so that Enter on the number pad counts as unmodified.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  QPushButton* button = nullptr;
  const bool inGrid = inside(focus, DBGrid1);
  switch (key->key()) {
    case Qt::Key_F7: button = BitBtn1; break;
    case Qt::Key_F4: button = BitBtn4; break;
    case Qt::Key_F12: button = BitBtn5; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (inGrid || qobject_cast<QComboBox*>(focus) || qobject_cast<QAbstractItemView*>(focus)) return false;
      break;
    case Qt::Key_Space:
      // Space in a number cell of the grid (the table itself; an edit or a
      // cell editor types "000" itself): three zero keystrokes.
      if (type != QEvent::KeyPress || mods != Qt::NoModifier || focus != DBGrid1->view() ||
          !TDataModule1::Sayisal_Alan_Kont(focus))
        return false;
      // The focus widget is asked for again each time, since the first zero may open a cell editor
      // that then has to get the other two.
      for (int i = 0; i < 3; ++i) {
        QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, L("0"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &zero);
      }
      return true;
    default: return false;
  }
  if (mods != Qt::NoModifier) return false;
  // Accepting the override makes Qt send the key as an ordinary KeyPress instead of firing a
  // shortcut; that press comes back through this filter and does the work.
  if (type == QEvent::ShortcutOverride) {
    event->accept();  // the key is the window's
    return true;
  }
  if (button) {
    if (!button->isEnabled()) return true;
    // What was typed is written as the focus leaves; a refusal keeps it.
    button->setFocus(Qt::ShortcutFocusReason);
    // The click depends on the focus having arrived, so a value that could not be written stops
    // the command.
    if (QApplication::focusWidget() == button) button->click();
    return true;
  }
  const bool forward = key->key() != Qt::Key_Up;
  // The Tab sent here passes this filter as well, but falls to the default case and goes on to the
  // control, so there is no loop. Backtab carries Shift, as a real key press would.
  QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(focus, &tab);
  return true;
}
