/*
 * Puts field controls straight on the shared exchange table and lets the table's state steer the
 * buttons: a dataset listener calls the actions object, and its afterUpdate hook hands the
 * browsing flag to Buton_Enabled. Handlers change the dataset and leave the controls to follow it.
 * Derived amounts are worked out when the focus leaves a box, in eventFilter, and the save repeats
 * part of that because F2 does not move the focus. A save posts, reads the table again and finds
 * its row by Kayit_no. Reports take the current row and are refused while an exchange is being
 * edited.
 */
#include "cashbank/slips/DovizSatis.h"

#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// Set by the constructor and cleared by the destructor, which first checks that it still points to
// the dying window, so a window made in the meantime keeps its pointer.
TFormDovizSatis* FormDovizSatis = nullptr;

namespace {

// The base name shared by both templates: ".frf" is added for the company's folder and ".kreport"
// for the one shipped.
const QString kSablon = QStringLiteral("DovizAlSat");

// A cash-desk box that stays disabled while the user has no cash-desk right,
// whatever the state of the exchange: the default desks then stay.
class KasaCombo : public DBLookupCombo {
 public:
  using DBLookupCombo::DBLookupCombo;
  // The flag is stored before the refresh, so the state the refresh shows already takes the new
  // lock into account.
  void lock(bool locked) {
    locked_ = locked;
    refresh();
  }

 protected:
  // The lock can only take away: an enabled box with the lock on shows disabled, while a box the
  // dataset disables stays so with the lock off. The writable flag passes through unchanged.
  void showState(bool enabled, bool writable) override { DBLookupCombo::showState(enabled && !locked_, writable); }

 private:
  bool locked_ = false;
};

DBNumberEdit* numberEdit(QWidget* parent, const char* name, Dataset* d, const char* field) {
  auto* e = new DBNumberEdit(parent);
  e->setObjectName(L(name));
  e->bind(d, L(field));
  return e;
}

// The caller makes the box, so a KasaCombo and a plain combo are set up alike. The same list
// column is given twice, so what the user sees and what the record stores are one value, for
// example the Kasa_Kodu itself.
DBLookupCombo* lookup(DBLookupCombo* c, const char* name, Dataset* d, const char* field, Dataset* list,
                      const char* listField) {
  c->setObjectName(L(name));
  c->setList(list, L(listField), L(listField));
  c->bind(d, L(field));
  return c;
}

}  // namespace

// The reference member is bound to DataModule1's table here, so DataModule1 must exist before the
// window is made. Edits, cursor moves and cancels act on that one shared table, not on a copy.
TFormDovizSatis::TFormDovizSatis(QWidget* parent)
    : QWidget(parent), TableDovizAlimSatim(DataModule1->TableDovizAlimSatim) {
  setObjectName(L("FormDovizSatis"));
  setWindowTitle(L("Kasadan Döviz Alım Satım"));
  // Closing destroys the window, so the next opening starts with a new object and runs the
  // first-show work in showEvent again.
  setAttribute(Qt::WA_DeleteOnClose);
  FormDovizSatis = this;
  Dataset* d = &TableDovizAlimSatim;
  Dataset* kasalar = &DataModule1->ADOQueryKasa_Turleri;
  Dataset* paralar = &DataModule2->TablePara;

  // The fields with the navigator below them, the buttons in a column beside.
  auto* body = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  body->addLayout(layout, 1);
  auto* form = new QFormLayout;
  DBDateEdit1 = new DBDateEdit(this);
  DBDateEdit1->setObjectName(L("DBDateEdit1"));
  DBDateEdit1->bind(d, L("Tarih"));
  form->addRow(namedLabel(this, "Label1", L("İşlem Zamanı")), DBDateEdit1);
  DBEdit1 = numberEdit(this, "DBEdit1", d, "Sira_Numarasi");
  form->addRow(namedLabel(this, "Label2", L("Sıra No")), DBEdit1);
  // Both desk boxes have to be KasaCombo objects: showEvent casts DBLookupComboBox1 and
  // DBLookupComboBox3 to that class without a check.
  DBLookupComboBox1 = lookup(new KasaCombo(this), "DBLookupComboBox1", d, "S_Kasa_Kodu", kasalar, "Kasa_Kodu");
  form->addRow(namedLabel(this, "Label3", L("Kaynak Kasa")), DBLookupComboBox1);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(d, L("Kaynak_Muh"));
  SpeedButton7 = speedButton(this, "SpeedButton7", L("..."), L("Muhasebe Kodu Seç"));
  auto* kaynak = new QHBoxLayout;
  kaynak->addWidget(DBEdit2, 1);
  kaynak->addWidget(SpeedButton7);
  form->addRow(namedLabel(this, "Label4", L("Muhasebe Kodu")), kaynak);
  DBEdit3 = numberEdit(this, "DBEdit3", d, "Satilan_Mik");
  DBLookupComboBox2 = lookup(new DBLookupCombo(this), "DBLookupComboBox2", d, "Satilan_Doviz", paralar, "Kisaltma");
  auto* satilan = new QHBoxLayout;
  satilan->addWidget(DBEdit3, 1);
  satilan->addWidget(DBLookupComboBox2);
  form->addRow(namedLabel(this, "Label5", L("Satılan")), satilan);
  DBEdit4 = numberEdit(this, "DBEdit4", d, "Satilan_Kur");
  form->addRow(namedLabel(this, "Label6", L("Kur")), DBEdit4);
  DBLookupComboBox3 = lookup(new KasaCombo(this), "DBLookupComboBox3", d, "A_Kasa_Kodu", kasalar, "Kasa_Kodu");
  form->addRow(namedLabel(this, "Label7", L("Hedef Kasa")), DBLookupComboBox3);
  DBLookupComboBox4 = lookup(new DBLookupCombo(this), "DBLookupComboBox4", d, "Alinan_Doviz", paralar, "Kisaltma");
  DBEdit5 = numberEdit(this, "DBEdit5", d, "Alinan_Mik");
  auto* alinan = new QHBoxLayout;
  alinan->addWidget(DBLookupComboBox4);
  alinan->addWidget(DBEdit5, 1);
  form->addRow(namedLabel(this, "Label8", L("Alınan")), alinan);
  DBEdit6 = numberEdit(this, "DBEdit6", d, "Alinan_Kur");
  form->addRow(namedLabel(this, "Label9", L("Kur")), DBEdit6);
  DBEdit7 = new DBEdit(this);
  DBEdit7->setObjectName(L("DBEdit7"));
  DBEdit7->bind(d, L("Hedef_Muh"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Karşı Kodu Seç"));
  auto* hedef = new QHBoxLayout;
  hedef->addWidget(DBEdit7, 1);
  hedef->addWidget(SpeedButton1);
  form->addRow(namedLabel(this, "Label10", L("Karşı Kodu")), hedef);
  for (DBLookupCombo* c : {DBLookupComboBox2, DBLookupComboBox4}) c->setMinimumWidth(80);
  layout->addLayout(form);

  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(d);
  // Hides every navigator button from Append onwards, which leaves those that come earlier in the
  // enum. New, change, save and delete then go through the handlers below, with their checks; the
  // loop depends on the enum's order.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  auto* nav = new QHBoxLayout;
  nav->addWidget(DBNavigator1);
  nav->addStretch();
  layout->addLayout(nav);
  layout->addStretch();

  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (F3)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Rapor Al"));
  SpeedButton3 = speedButton(this, "SpeedButton3", L("&Ara (F11)"), L("Döviz Alım Satım Ara"));
  SpeedButton3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  for (QWidget* b : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal,
                                                    BitBtn2, SpeedButton3})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn1);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  // The table is tested before the question, so nobody is asked about a row that does not exist,
  // and any answer but Yes keeps the row.
  actions->setAction(EntryActions::Delete, [this] {
    Dataset& t = TableDovizAlimSatim;
    if (!t.active() || t.isEmpty()) return;
    if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil"),
                          dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
      t.deleteRecord();
  });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // This route does not pass through the button, so it looks at the button's enabled state itself.
  // Buton_Enabled turns that off during editing, when a search would move the table away from the
  // exchange being typed.
  actions->search = [this] {
    if (SpeedButton3->isEnabled()) SpeedButton3Click();
  };
  actions->afterUpdate = [this] { Buton_Enabled(!TableDovizAlimSatim.editing()); };
  // Following the table's state means the buttons also change when something other than this
  // window's handlers starts or ends an edit. The lambda holds this and the table outlives the
  // window, so the id is kept for the destructor to remove it.
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // Leaving these recomputes the amount bought; leaving the amount bought
  // sets the rate it implies. The right button released over "Rapor Al"
  // opens the designer.
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit3, DBLookupComboBox2, DBEdit4, DBLookupComboBox4, DBEdit6,
                                                    DBEdit5, BitBtn2})
    w->installEventFilter(this);

  // The cash desks as they are now, unless a desk is being typed in its own
  // window: closing the list would drop that edit.
  guard([kasalar] {
    if (kasalar->editing()) return;
    kasalar->close();
    kasalar->open();
  });
  setFixedSize(560, 390);
  // The shared table may already be open, or even in editing, before the listener was added. No
  // event would then arrive to set the buttons, so they are set once by hand.
  Buton_Enabled(!d->editing());
}

TFormDovizSatis::~TFormDovizSatis() {
  // The table belongs to DataModule1; once that is gone the reference is dead and must not be
  // touched.
  if (DataModule1) TableDovizAlimSatim.removeListener(listener_);
  if (FormDovizSatis == this) FormDovizSatis = nullptr;
}

void TFormDovizSatis::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the window reappears; the rest is meant for the first one.
  if (shown_) return;
  shown_ = true;
  // Without a cash-desk right the desks cannot be changed: the user's
  // default desk stays on both sides.
  const bool locked = Aktif_Kasa_Yetkisi.isEmpty();
  for (DBLookupCombo* c : {DBLookupComboBox1, DBLookupComboBox3}) static_cast<KasaCombo*>(c)->lock(locked);
  guard([this] {
    // Tables already open are left alone, since closing and reopening the shared ones would lose
    // their current row.
    for (Dataset* t : {&DataModule2->TablePara, &TableDovizAlimSatim, &DataModule1->TableAktifCari})
      if (!t->active()) t->open();
    for (const char* name : {"Satilan_Mik", "Satilan_Kur", "Alinan_Mik", "Alinan_Kur"})
      if (Field* f = fieldIfAny(TableDovizAlimSatim, L(name))) f->displayFormat = Fiyat_Formati;
    // The format reaches the edits through their fields.
    for (DBNumberEdit* e : {DBEdit3, DBEdit4, DBEdit5, DBEdit6}) e->bind(&TableDovizAlimSatim, e->fieldName());
  });
  actions->updateButtons();
  DBDateEdit1->setFocus();
}

void TFormDovizSatis::closeEvent(QCloseEvent* event) {
  // An exchange left half typed is not kept in the shared table.
  if (DataModule1 && TableDovizAlimSatim.editing()) guard([this] { TableDovizAlimSatim.cancel(); });
  QWidget::closeEvent(event);
}

void TFormDovizSatis::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is masked out before the test for no modifiers, so Shift+F3 still goes to the
  // base class. A plain F3 ends here even when İptal is disabled.
  if (event->key() == Qt::Key_F3 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (BitBtniptal->isEnabled()) guard([this] { BitBtniptalClick(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TFormDovizSatis::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BitBtn2) {
    // The release counts only inside the button, so dragging off it before letting go calls the
    // designer off. Left clicks return false below and reach the normal clicked signal.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        BitBtn2->isEnabled() && BitBtn2->rect().contains(static_cast<QMouseEvent*>(event)->pos())) {
      guard([this] { BitBtn2RightClick(); });
      return true;
    }
    return false;
  }
  // Outside editing there is nothing to recompute. Every path for the field boxes returns false,
  // because the control must still receive its own focus-out event.
  if (event->type() != QEvent::FocusOut || !TableDovizAlimSatim.editing()) return false;
  // What is typed is written first, as leaving the field does; a value the
  // field refuses is left to the field to show.
  auto* w = static_cast<QWidget*>(watched);
  // A filter runs before the control sees the event, so the typed text may not be in the field yet
  // and the calculation would work with the old value.
  if (DataControl* c = DataControl::of(w); c && c->pending()) {
    try {
      c->commit();
    } catch (...) {
      return false;
    }
  }
  guard([this, w] {
    // Only the amount bought works backwards to its rate. Any other box added to the filter list
    // in the constructor falls into the second branch and recomputes the amount bought.
    if (w == DBEdit5)
      Alinan_Kur_Hesapla();
    else
      DataModule1->Doviz_Miktar_Hesapla();
  });
  return false;
}

// The value sold divided by the amount bought: 100 sold at 30 is 3000, and with 75 bought the rate
// becomes 40. With 0 bought the division has no answer and the old rate stays.
void TFormDovizSatis::Alinan_Kur_Hesapla() {
  Dataset& d = TableDovizAlimSatim;
  if (!d.editing()) return;
  const double alinanMik = numberOf(d, L("Alinan_Mik"));
  if (alinanMik == 0) return;
  d.field(L("Alinan_Kur")).setValue(numberOf(d, L("Satilan_Mik")) * numberOf(d, L("Satilan_Kur")) / alinanMik);
}

// The caller's flag decides, not the dataset. Değiştir and Sil also need a row: on an open but
// empty table in browsing Yeni is enabled and these two are not.
void TFormDovizSatis::Buton_Enabled(bool browsing) {
  const bool active = DataModule1 && TableDovizAlimSatim.active();
  const bool rows = active && !TableDovizAlimSatim.isEmpty();
  BitBtnYeni->setEnabled(browsing);
  BitBtnDegis->setEnabled(browsing && rows);
  BitBtnSil->setEnabled(browsing && rows);
  BitBtn1->setEnabled(browsing);
  SpeedButton3->setEnabled(browsing);
  BitBtn2->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
}

void TFormDovizSatis::BitBtnYeniClick() {
  Dataset& d = TableDovizAlimSatim;
  if (!d.active()) d.open();
  d.append();
  Buton_Enabled(false);
  DBEdit1->setFocus();
}

void TFormDovizSatis::BitBtnDegisClick() {
  Dataset& d = TableDovizAlimSatim;
  if (!d.active() || d.isEmpty()) return;
  d.edit();
  Buton_Enabled(false);
  DBEdit3->setFocus();
}

void TFormDovizSatis::BitBtniptalClick() {
  Dataset& d = TableDovizAlimSatim;
  if (d.editing()) d.cancel();
  Buton_Enabled(true);
}

// The order matters: the focused box is noted, its text is committed, the implied rate is set, the
// rates are checked, and only then is the row posted. The commit is needed because a save by key
// leaves the typed text in the box.
void TFormDovizSatis::BitBtnKaydetClick() {
  QWidget* focus = focusWidget();
  DataControl::commitFocused();
  Dataset& d = TableDovizAlimSatim;
  if (!d.editing()) return;
  // An amount bought typed and saved at once keeps its implied rate; the
  // save's recomputation would otherwise put the old amount back.
  if (focus == DBEdit5) Alinan_Kur_Hesapla();
  if (numberOf(d, L("Satilan_Kur")) == 0 || numberOf(d, L("Alinan_Kur")) == 0) {
    dialogs::warning(L("Lütfen İşlem Yapacağınız Para Birimlerinin Bu Güne Ait Kurlarını Kontrol Ediniz...!"),
                     L("Kur Bilgisi"));
    return;
  }
  d.post();
  Buton_Enabled(true);
  // The table as the database holds it now, on the saved exchange; the
  // focus stays in the field it was in while the table is read again.
  const QPointer<QWidget> had = focusWidget();
  // Read after the post, when the row is saved, and before the close, which takes the current row
  // away.
  const QVariant no = d.value(L("Kayit_no"));
  d.close();
  d.open();
  if (had && had->isEnabled()) had->setFocus();
  if (!d.locate(L("Kayit_no"), {no}))
    dialogs::warning(L("Döviz Alım Satım Tablosunu Lütfen Kontrol Ediniz...!"), L("Kontrol"));
}

// Nothing changes without a picker hook or when the pick comes back empty. Otherwise a field can
// take the code only in editing, so an empty table gets a new exchange and a filled one has its
// current row opened for change.
void TFormDovizSatis::pickCode(const QString& field) {
  if (!windowHooks.accountCode) return;
  const QString kod = windowHooks.accountCode(QString());
  if (kod.isEmpty()) return;
  Dataset& d = TableDovizAlimSatim;
  if (!d.active()) d.open();
  if (!d.editing()) d.isEmpty() ? BitBtnYeniClick() : BitBtnDegisClick();
  d.field(field).setValue(kod);
}

void TFormDovizSatis::SpeedButton7Click() { pickCode(L("Kaynak_Muh")); }
void TFormDovizSatis::SpeedButton1Click() { pickCode(L("Hedef_Muh")); }

void TFormDovizSatis::SpeedButton3Click() {
  WindowRequest r{L("TFormDovizAltSatAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return;
  // The search may hand back the whole row as a map or just the number; both are reduced to the
  // number, and anything invalid or not above 0 is dropped.
  const QVariant no = chosen.type() == QVariant::Map ? chosen.toMap().value(L("Kayit_no")) : chosen;
  if (!no.isValid() || no.toLongLong() <= 0) return;
  Dataset& d = TableDovizAlimSatim;
  if (!d.active()) d.open();
  if (!d.locate(L("Kayit_no"), {no})) {
    // Saved elsewhere after the table was read.
    d.close();
    d.open();
    d.locate(L("Kayit_no"), {no});
  }
}

// The company's own template wins over the shipped one, and if neither loads a UserError names the
// path that was expected.
std::optional<Report> TFormDovizSatis::Rapor() {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, kSablon + L(".frf"));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(kSablon + L(".kreport")));
    // The shipped template is given the company's path as its file name, so the report no longer
    // carries the path of the shipped file. Without a company folder it keeps its own.
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, kSablon + L(".frf")));
  }
  if (!report)
    throw UserError(
        L("Lütfen ") + Report::templatePath(folder, kSablon) + L(" Dosyasının Varlığını Kontrol Ediniz...?"),
        L("Rapor"));
  // One row: the exchange shown.
  Dataset& d = TableDovizAlimSatim;
  // Every field goes into the row under its own name, so a template can use any column of the
  // table. With no current row the report gets no rows at all.
  if (d.active() && !d.isEmpty()) {
    QVariantMap row;
    for (Field* f : d.fields()) row.insert(f->fieldName(), f->value());
    report->setRows(QVector<QVariantMap>{row});
  }
  const QString format = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  for (const char* name : {"Satilan_Mik", "Satilan_Kur", "Alinan_Mik", "Alinan_Kur"})
    report->setFormat(L(name), format);
  report->setFormat(L("Sira_Numarasi"), L("0"));
  report->setVariable(L("Unvani"), Firma_Unvani);
  return report;
}

// Preview and designer both stop during editing, so a report shows a stored exchange and not
// half-typed values.
void TFormDovizSatis::BitBtn2Click() {
  if (TableDovizAlimSatim.editing()) return;
  if (std::optional<Report> report = Rapor()) report->preview(this);
}

void TFormDovizSatis::BitBtn2RightClick() {
  if (TableDovizAlimSatim.editing()) return;
  if (std::optional<Report> report = Rapor()) report->design(this);
}
