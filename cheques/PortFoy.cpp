/*
 * Edits one cheque or note card, which is the current row of the shared
 * DataModule2->ADOQueryPortfoy. The dialog neither opens nor positions that dataset, so the caller
 * has the row ready, or a new one started, beforehand. The constructor builds the editors from a
 * table of fields and ends with FormActivate, which derives title, visibility, bindings and locks
 * from the row; it runs again whenever the window is activated and after the history or a search.
 * Leaving by OK or opening the history passes through save(), and any result other than Accepted
 * drops pending changes in done().
 */
#include "cheques/PortFoy.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/ArrowFocus.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// A data-aware edit the dialog can lock: read-only whatever the dataset's
// state, skipped by Tab and painted silver.
template <class Edit>
class Lockable : public Edit {
 public:
  explicit Lockable(QWidget* parent) : Edit(parent) {}
  void setLocked(bool on) {
    // FormActivate sets the locks over and over, so an unchanged state returns early. polished_
    // lets the very first call through even when it asks for "unlocked", which is already the
    // initial value; otherwise the colour and focus policy would not be applied.
    if (locked_ == on && polished_) return;
    locked_ = on;
    polished_ = true;
    // ClickFocus takes a locked edit out of the Tab order but still lets the mouse enter it.
    this->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette p = this->palette();
    p.setColor(QPalette::Base, on ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    this->setPalette(p);
    this->refresh();
  }
  bool locked() const { return locked_; }

 protected:
  // The lock can only narrow what the dataset allows: unlocking an edit does not make it writable
  // while the card is merely browsed.
  void showState(bool enabled, bool writable) override { Edit::showState(enabled, writable && !locked_); }

 private:
  bool locked_ = false;
  bool polished_ = false;
};

enum class Type { Text, Number, Date };
enum class Shown { Both, Cek, Senet };

// One editor of the dialog. An empty caption for the kind in use puts the editor into the row
// above, so such an entry must come after one that has a caption. For entries shown on one kind
// only, the other kind's caption is not read.
struct FieldRow {
  const char* field;
  const char* cekLabel;
  const char* senetLabel;
  Type type;
  Shown shown;
  // Locked once when the dialog is built. FormActivate does not touch these again, as it sets
  // locks on Tutar, Portfoy and Vade only.
  bool readOnly;
};

// The card's fields in their order on the dialog.
const FieldRow kFields[] = {
    {"Portfoy", "Portföy", "Portföy", Type::Text, Shown::Both, false},
    {"Ozel_Kod", "Ozel_Kod", "Özel Kodu", Type::Text, Shown::Both, false},
    {"Tutar", "Tutar", "Tutar", Type::Number, Shown::Both, false},
    {"Duzenleme_Tar", "Düzenleme Tarihi", "Düzenlenme Tarihi", Type::Date, Shown::Both, false},
    {"Vade", "Vade", "Vade", Type::Date, Shown::Both, false},
    {"Odeme_ili", "Ödeme İli", "Ödeme İli", Type::Text, Shown::Both, false},
    {"Ilk_Borclu", "İlk Borçlu", "İlk Borçlu", Type::Text, Shown::Both, false},
    {"Ilk_Borclu_Bilgi", "", "", Type::Text, Shown::Both, false},
    {"Vergi_Dairesi", "Vergi Dairesi", "Vergi Dairesi", Type::Text, Shown::Both, false},
    {"Vergi_No", "Vergi Numarası", "Vergi Numarası", Type::Text, Shown::Both, false},
    {"Banka_Adi", "Banka Adı", "", Type::Text, Shown::Cek, false},
    {"Sube", "Şube Adı", "", Type::Text, Shown::Cek, false},
    {"Hesap_no", "Hesap Numarası", "", Type::Text, Shown::Cek, false},
    {"Kefil", "", "Kefil Bilgisi", Type::Text, Shown::Senet, false},
    {"K_Vergi_Dairesi", "", "K. Vergi Daire", Type::Text, Shown::Senet, false},
    {"K_Vergi_No", "", "K. Vergi  Numarası", Type::Text, Shown::Senet, false},
    {"Pul", "", "Pul Bedeli", Type::Number, Shown::Senet, false},
    {"Cek_no", "Çek No", "Senet No", Type::Number, Shown::Both, false},
    {"Ilk_Giris", "İlk Giriş", "İlk Giriş", Type::Date, Shown::Both, true},
    {"Son_Hareket_Tar", "Son Hareket", "Son Hareket", Type::Date, Shown::Both, true},
    {"Son_Borclu", "Son Borçlu", "Son Borçlu", Type::Text, Shown::Both, true},
    {"Son_Borclu_Ad", "", "", Type::Text, Shown::Both, true},
    {"Son_Borclu_Soyad", "", "", Type::Text, Shown::Both, true},
    {"Son_Durum", "Son Durum", "Son Durum", Type::Text, Shown::Both, true},
    {"Yer", "Yer", "Yer", Type::Text, Shown::Both, true},
    {"Cek_yas", "Yaşı", "Yaşı", Type::Number, Shown::Both, true},
    {"Faiz", "Faiz", "Faiz", Type::Number, Shown::Both, true},
    {"Net_Tutar", "Net Tutar", "Net Tutar", Type::Number, Shown::Both, true},
};

const char* const kEvrakDogru = "Lütfen Evrakınızın Doğru Doldurulduğuna Emin Olunuz...!";

}  // namespace

// Everything is looked up by the field name in kFields. The locks are kept as closures because
// setLocked() belongs to the Lockable templates and cannot be reached through a DBEdit pointer.
// The maps own no widgets; those belong to the dialog as their Qt parent. Editors that share a row
// have no entry in labels.
struct TFormPortFoy::Controls {
  QMap<QString, DBEdit*> edits;
  QMap<QString, QLabel*> labels;
  QMap<QString, std::function<void(bool)>> lockers;
  QMap<QString, std::function<bool()>> lockedOf;
};

TFormPortFoy::TFormPortFoy(Kind kind, const QString& mark, QWidget* parent)
    : QDialog(parent), c_(new Controls), kind_(kind), card_(DataModule2->ADOQueryPortfoy) {
  const bool cek = kind == Kind::Cek;
  setObjectName(cek ? L("FormPortFoy") : L("FormSenetPortFoy"));
  setWindowTitle(cek ? L("Müşteri Çeki") : L("Müşteri Senedi"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Closing only hides the dialog; whoever created it can still read its result and has to delete
  // it.
  setAttribute(Qt::WA_DeleteOnClose, false);

  // Amounts in the price format.
  for (const char* f : {"Tutar", "Net_Tutar"})
    if (Field* fld = card_.findField(L(f))) fld->displayFormat = Fiyat_Formati;

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  for (const FieldRow& r : kFields) {
    if ((r.shown == Shown::Cek && !cek) || (r.shown == Shown::Senet && cek)) continue;
    const QString name = L(r.field);
    DBEdit* edit = nullptr;
    std::function<void(bool)> lock;
    std::function<bool()> isLocked;
    // The parameter is generic so that the closures keep the exact Lockable type, while edit keeps
    // only the common base.
    auto make = [&](auto* e) {
      edit = e;
      lock = [e](bool on) { e->setLocked(on); };
      isLocked = [e] { return e->locked(); };
    };
    switch (r.type) {
      case Type::Text: make(new Lockable<DBEdit>(this)); break;
      case Type::Number: make(new Lockable<DBNumberEdit>(this)); break;
      case Type::Date: make(new Lockable<DBDateEdit>(this)); break;
    }
    edit->setObjectName(L("DBEdit") + name);
    edit->bind(&card_, name);
    c_->edits.insert(name, edit);
    c_->lockers.insert(name, lock);
    c_->lockedOf.insert(name, isLocked);
    if (r.readOnly) lock(true);
    const QString caption = L(cek ? r.cekLabel : r.senetLabel);
    // row is not advanced for these, so several can follow one another: Son_Borclu_Ad and
    // Son_Borclu_Soyad both find Son_Borclu's line at row - 1 and are added to it.
    if (caption.isEmpty() && row > 0) {
      // Beside the field above it (the names of a debtor).
      auto* line = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(row - 1, 1)->layout());
      if (line) line->addWidget(edit, 1);
      continue;
    }
    auto* label = new QLabel(caption, this);
    label->setObjectName(L("Label") + name);
    label->setBuddy(edit);
    c_->labels.insert(name, label);
    auto* line = new QHBoxLayout;
    line->addWidget(edit, 1);
    grid->addWidget(label, row, 0);
    grid->addLayout(line, row, 1);
    if (name == L("Ilk_Borclu")) {
      SpeedButton1 = new QToolButton(this);
      SpeedButton1->setObjectName(L("SpeedButton1"));
      SpeedButton1->setText(L("..."));
      SpeedButton1->setFocusPolicy(Qt::NoFocus);
      line->addWidget(SpeedButton1);
      connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    }
    if (name == L("Faiz")) line->addWidget(new QLabel(L("%"), this));
    ++row;
  }
  DBEditPortfoy = c_->edits.value(L("Portfoy"));
  DBEditTutar = c_->edits.value(L("Tutar"));
  DBEditVade = c_->edits.value(L("Vade"));
  DBEdit5 = c_->edits.value(L("Ilk_Borclu"));
  // The object name departs from the "DBEdit" + field pattern because FormActivate may bind this
  // editor to Banka_Kodu. In the maps it stays under Ilk_Borclu, whichever field it shows.
  DBEdit5->setObjectName(L("DBEdit5"));

  Bevel3 = new QFrame(this);
  Bevel3->setObjectName(L("Bevel3"));
  Bevel3->setFrameShape(QFrame::HLine);
  outer->addWidget(Bevel3);

  // The label is never shown; it carries the mark to FormActivate, which reads it back to choose
  // the locks. Without a mark it holds "Label22", which is neither "D" nor "De", so a card with a
  // movement then gets all three locks.
  Label22 = new QLabel(mark.isEmpty() ? L("Label22") : mark, this);
  Label22->setObjectName(L("Label22"));
  Label22->hide();

  auto* buttons = new QHBoxLayout;
  const struct {
    QPushButton** button;
    const char *name, *text;
  } bs[] = {{&BitBtn1, "BitBtn1", "Tamam (F2)"},
            {&BitBtn4, "BitBtn4", "Düzenle (F7)"},
            {&BitBtn2, "BitBtn2", "Tarihçe (F3)"},
            {&BitBtn3, "BitBtn3", "İptal (Esc)"}};
  buttons->addStretch(1);
  for (const auto& b : bs) {
    *b.button = new QPushButton(L(b.text), this);
    (*b.button)->setObjectName(L(b.name));
    (*b.button)->setAutoDefault(false);
    buttons->addWidget(*b.button);
  }
  outer->addLayout(buttons);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  // Editing only after an explicit edit, append or insert.
  setAutoEdit(this, false);
  moveFocusWithArrows(this);
  // Must come last: it uses the editors, the labels, Bevel3 and the mark in Label22, all made
  // above.
  FormActivate();
}

TFormPortFoy::~TFormPortFoy() { delete c_; }

DBEdit* TFormPortFoy::editOf(const QString& fieldName) const { return c_->edits.value(fieldName); }
QLabel* TFormPortFoy::labelOf(const QString& fieldName) const { return c_->labels.value(fieldName); }
bool TFormPortFoy::locked(const QString& fieldName) const {
  // A name that is not on this kind of card gives an empty function and so counts as not locked;
  // Banka_Adi on a note is one.
  const auto f = c_->lockedOf.value(fieldName);
  return f && f();
}

void TFormPortFoy::setLocked(const QString& fieldName, bool on) {
  if (const auto f = c_->lockers.value(fieldName)) f(on);
}

void TFormPortFoy::FormActivate() {
  // With the dataset closed there is no row to judge by, and the dialog keeps the look it has.
  if (!card_.active()) return;
  const QString sahibi = textOf(card_, L("Evrak_Sahibi"));
  const bool cek = kind_ == Kind::Cek;
  // The owner code must match the kind of the dialog: "BÇ" or "MÇ" for a cheque, "BS" or "MS" for
  // a note. With any other code both flags are false, the title stays as it was and the debtor's
  // fields are shown as for a customer.
  const bool bizim = sahibi == (cek ? L("BÇ") : L("BS"));
  const bool musteri = sahibi == (cek ? L("MÇ") : L("MS"));
  if (bizim) setWindowTitle(cek ? L("Bizim Çekimiz") : L("Bizim Senedimiz"));
  if (musteri) setWindowTitle(cek ? L("Müşteri Çeki") : L("Müşteri Senedi"));
  Bevel3->setVisible(!musteri);
  for (const char* f : {"Vergi_Dairesi", "Vergi_No"}) {
    c_->edits.value(L(f))->setVisible(!bizim);
    c_->labels.value(L(f))->setVisible(!bizim);
  }
  labelOf(L("Son_Borclu"))->setText(bizim ? L("Son Alacaklı") : L("Son Borçlu"));
  if (cek) {
    // An own cheque names the bank account it is drawn on in the debtor's place.
    const QString bound = bizim ? L("Banka_Kodu") : L("Ilk_Borclu");
    // Bound again only when the field really changes, since this code runs at every activation of
    // the window.
    if (DBEdit5->fieldName() != bound) DBEdit5->bind(&card_, bound);
    labelOf(L("Ilk_Borclu"))->setText(bizim ? L("Banka Kodu") : L("İlk Borçlu"));
  } else {
    // An own note has no first debtor.
    for (QWidget* w : {static_cast<QWidget*>(DBEdit5), static_cast<QWidget*>(SpeedButton1),
                       static_cast<QWidget*>(editOf(L("Ilk_Borclu_Bilgi"))),
                       static_cast<QWidget*>(labelOf(L("Ilk_Borclu")))})
      w->setVisible(!bizim);
  }

  // Locks by the card's history.
  const QString mark = Label22->text();
  const bool hareketli = !textOf(card_, L("Tur")).isEmpty();
  const bool oncesiVar = numberOf(card_, L("Onc_Kayit_no")) > 0;
  const bool tutarli = numberOf(card_, L("Tutar")) > 0;
  bool tutar = false, portfoy = false, vade = false;
  // Without a movement (Tur empty) only the number can lock, and only once there is an amount:
  // Tutar 500 locks Portfoy, Tutar 0 locks nothing. With a movement the mark decides. Under "D",
  // an Onc_Kayit_no of 12 locks all three and 0 locks none. Under "De", 12 also locks all three,
  // but 0 falls back to the rule of the amount. Any other mark locks all three.
  if (!hareketli) {
    portfoy = tutarli;
  } else if (mark == L("D")) {
    tutar = portfoy = vade = oncesiVar;
  } else if (mark == L("De")) {
    if (oncesiVar)
      tutar = portfoy = vade = true;
    else
      portfoy = tutarli;
  } else {
    tutar = portfoy = vade = true;
  }
  setLocked(L("Tutar"), tutar);
  setLocked(L("Portfoy"), portfoy);
  setLocked(L("Vade"), vade);
}

bool TFormPortFoy::event(QEvent* e) {
  // The dataset is shared, so the row may have changed while another window was in front; the
  // state is therefore derived anew on return.
  if (e->type() == QEvent::WindowActivate) guard([this] { FormActivate(); });
  return QDialog::event(e);
}

bool TFormPortFoy::save() {
  // Nothing pending counts as saved, so OK on a card that was only viewed simply closes the
  // dialog.
  if (!card_.editing()) return true;
  bool saved = false;
  guard([this, &saved] {
    // Text still in the focused editor has to reach the dataset first, or the check of the number
    // and the post would work on the old value.
    DataControl::commitFocused();
    // A card without a number is never saved.
    if (textOf(card_, L("Portfoy")).trimmed().isEmpty()) return;
    card_.post();
    // Success is read from the dataset: a card still in edit after the post was not stored. This
    // and the missing number both end in the message below.
    saved = !card_.editing();
  });
  if (saved) return true;
  dialogs::error(L(kEvrakDogru), L("Portföy"));
  if (DBEditPortfoy->isVisible()) DBEditPortfoy->setFocus();
  return false;
}

void TFormPortFoy::BitBtn1Click() {
  // When the save is refused the dialog stays open with the input intact, as done() is not
  // reached.
  if (save()) accept();
}

void TFormPortFoy::BitBtn4Click() {
  if (!BitBtn4->isEnabled() || !card_.active() || card_.editing() || card_.isEmpty()) return;
  card_.edit();
}

void TFormPortFoy::BitBtn2Click() {
  if (!BitBtn2->isEnabled()) return;
  // The history is looked up by the card's number, so pending input is stored first; a refused
  // save has already shown its message.
  if (!save() || card_.editing()) return;
  WindowRequest r{L("TFormEvrak_Tarihce")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = textOf(card_, L("Portfoy"));
  windows::exec(r);
  FormActivate();
}

void TFormPortFoy::SpeedButton1Click() {
  if (!SpeedButton1->isEnabled() || !card_.editing()) return;
  QVariant chosen;
  // The field bound by FormActivate decides the search: Banka_Kodu, on an own cheque, picks a bank
  // account, and anything else picks a customer account.
  if (DBEdit5->fieldName() == L("Banka_Kodu")) {
    WindowRequest r{L("TFormBankaHesapAra")};
    r.showing = Showing::Modal;
    r.owner = this;
    // A cancelled search returns before any field is set, so the card is left as it was.
    if (windows::exec(r, &chosen) != QDialog::Accepted || !chosen.isValid()) return;
    const QVariantMap m = chosen.toMap();
    // The chosen account number goes into two columns, Banka_Kodu and Hesap_no, so that the code
    // and the account shown on the card agree.
    card_.field(L("Banka_Kodu")).setValue(m.value(L("Hesap_no")));
    card_.field(L("Hesap_no")).setValue(m.value(L("Hesap_no")));
    card_.field(L("Banka_Adi")).setValue(m.value(L("Banka")));
    card_.field(L("Sube")).setValue(m.value(L("Sube")));
  } else {
    WindowRequest r{L("TFormCari_Ara")};
    r.showing = Showing::Modal;
    r.owner = this;
    if (windows::exec(r, &chosen) != QDialog::Accepted || !chosen.isValid()) return;
    const QVariantMap m = chosen.toMap();
    card_.field(L("Ilk_Borclu")).setValue(m.value(L("Cari_Kod")));
    // First name and surname are kept as one text with a space between them, because the card has
    // a single column for the debtor's name.
    card_.field(L("Ilk_Borclu_Bilgi"))
        .setValue(QString(m.value(L("Ad")).toString() + L(" ") + m.value(L("Soyad")).toString()));
    card_.field(L("Vergi_Dairesi")).setValue(m.value(L("Vergi_Dairesi")));
    card_.field(L("Vergi_No")).setValue(m.value(L("Sicil_No")));
  }
  FormActivate();
}

void TFormPortFoy::keyPressEvent(QKeyEvent* e) {
  // Qt reports the Enter key of the number pad with KeypadModifier set; masking it out lets that
  // key count as unmodified too.
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain) switch (e->key()) {
      case Qt::Key_F2: guard([this] { BitBtn1Click(); }); return;
      case Qt::Key_F7: guard([this] { BitBtn4Click(); }); return;
      case Qt::Key_F3: guard([this] { BitBtn2Click(); }); return;
      case Qt::Key_F5:
        // The search opens only from the debtor's editor. Elsewhere F5 is swallowed and does not
        // reach QDialog.
        if (focusWidget() == DBEdit5 && SpeedButton1->isEnabled()) guard([this] { SpeedButton1Click(); });
        return;
      case Qt::Key_Return:
      // Enter moves to the next field as Tab does and returns before QDialog can press a default
      // button, so it does not save the card.
      case Qt::Key_Enter: focusNextChild(); return;
      default: break;
    }
  if (e->key() == Qt::Key_L && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    guard([this] { Hesap_Makinesi_Ac(this, focusWidget()); });
    return;
  }
  // Esc is among the keys left to QDialog, which turns it into reject() and so into done().
  QDialog::keyPressEvent(e);
}

// In Qt accept(), reject(), Esc and the title bar's close button all end here, which makes it the
// one place to clean up. The dataset outlives the dialog, so an edit left open would stay pending
// for its next user.
void TFormPortFoy::done(int result) {
  // Any way out but a save gives up what is pending.
  if (result != QDialog::Accepted && card_.active() && card_.editing()) card_.cancel();
  QDialog::done(result);
}
