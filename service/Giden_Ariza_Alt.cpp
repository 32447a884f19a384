/*
 * Lets the user type the item lines of an outgoing repair form directly in the model's line
 * dataset, so the fields, the grid and the navigator share one current record. The buttons reach
 * Yeni, Kaydet, Degistir, Sil and Iptal through EntryActions, and three pick buttons fill fields
 * of the line being typed. Before a line is added, changed or deleted, Baslik_Kaydet saves a
 * header still in edit, because the model refuses to save or delete a line while its header is
 * open. Posting or deleting a line then sets off the model's own checks and the new fee total.
 * Whether the line dataset is editing decides which controls are enabled.
 */
#include "service/Giden_Ariza_Alt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Giden_Ariza.h"

// Set by the constructor and emptied by the destructor, so it must not be kept across a close: the
// window deletes itself then.
TFormGiden_Ariza_Alt* FormGiden_Ariza_Alt = nullptr;

namespace {

// A field filled by a pick or a lookup, not by typing. Whatever state the dataset reports, the
// base class is told false for both flags, so an edit in progress does not open it for input.
class GdnaShowOnlyEdit : public DBEdit {
 public:
  // Click focus leaves the field out of the Tab order, while a mouse click can still focus it.
  explicit GdnaShowOnlyEdit(QWidget* parent) : DBEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  void showState(bool, bool) override { DBEdit::showState(false, false); }
};

// The same for numbers, except that the first flag follows whether a dataset is bound and active.
// The second stays false, so the value cannot be typed over.
class GdnaShowOnlyNumber : public DBNumberEdit {
 public:
  explicit GdnaShowOnlyNumber(QWidget* parent) : DBNumberEdit(parent) { setFocusPolicy(Qt::ClickFocus); }

 protected:
  void showState(bool, bool) override { DBNumberEdit::showState(dataset() && dataset()->active(), false); }
};

}  // namespace

// The model is held by reference and must outlive the window. A close that is accepted destroys
// the window, because of WA_DeleteOnClose.
TFormGiden_Ariza_Alt::TFormGiden_Ariza_Alt(Ariza_Formu& form, QWidget* parent) : QWidget(parent), form_(form) {
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormGiden_Ariza_Alt"));
  setWindowTitle(QStringLiteral("Arızalı Mal Takibi"));
  FormGiden_Ariza_Alt = this;
  Dataset* d = &lines();
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  // Returns the control with its own type, so the member can be assigned in the same expression
  // that creates, names and binds it.
  const auto bound = [&](auto* control, const char* name, const char* field) {
    control->setObjectName(QLatin1String(name));
    control->bind(d, QLatin1String(field));
    return control;
  };
  // Puts the caption in column col and the control in col + 1, so the form has two halves: columns
  // 0 and 1, then 2 and 3. For example row(1, 2, ...) places "Seri No" in column 2 and its field
  // in column 3. A pick button shares the field's cell.
  const auto row = [&](int at, int col, const QString& caption, QWidget* w, QToolButton* button = nullptr) {
    g->addWidget(namedLabel(this, nullptr, caption), at, col);
    if (!button) {
      g->addWidget(w, at, col + 1);
      return;
    }
    auto* l = new QHBoxLayout;
    l->addWidget(w, 1);
    l->addWidget(button);
    g->addLayout(l, at, col + 1);
  };
  // The member pointer comes in by reference and is set here, before Buton_Enabled first uses it.
  // The pick itself is passed as a method pointer, so one helper serves the three picks.
  const auto pick = [this](QToolButton*& b, const char* name, void (TFormGiden_Ariza_Alt::*run)()) {
    b = speedButton(this, name, QStringLiteral("..."), QString());
    connect(b, &QToolButton::clicked, this, [this, run] { guard([this, run] { (this->*run)(); }, ShowAs::Warning); });
    return b;
  };
  row(0, 0, QStringLiteral("Mal Kodu"), DBEditMal_Kodu = bound(new GdnaShowOnlyEdit(this), "DBEditMal_Kodu", "Mal_Kodu"),
      pick(SpeedButtonUrun, "SpeedButtonUrun", &TFormGiden_Ariza_Alt::Urun_Sec));
  row(0, 2, QStringLiteral("Mal Adı"), DBEditMal_Adi = bound(new DBEdit(this), "DBEditMal_Adi", "Mal_Adi"));
  row(1, 0, QStringLiteral("Adet"), DBEditAdet = bound(new DBNumberEdit(this), "DBEditAdet", "Adet"));
  row(1, 2, QStringLiteral("Seri No"), DBEditSeri_No = bound(new DBEdit(this), "DBEditSeri_No", "Seri_No"),
      pick(SpeedButtonSeri, "SpeedButtonSeri", &TFormGiden_Ariza_Alt::Seri_Sec));
  row(2, 0, QStringLiteral("Gidiş Sebebi"), DBEditAriza_Seb = bound(new DBEdit(this), "DBEditAriza_Seb", "Ariza_Seb"));
  row(2, 2, QStringLiteral("Personel"),
      DBEditPersonel = bound(new GdnaShowOnlyEdit(this), "DBEditPersonel", "Personel"),
      pick(SpeedButtonPersonel, "SpeedButtonPersonel", &TFormGiden_Ariza_Alt::Personel_Sec));
  auto* ad = new QHBoxLayout;
  // The staff's names, looked up by Personel.
  ad->addWidget(DBEditPersonel_Ad = bound(new GdnaShowOnlyEdit(this), "DBEditPersonel_Ad", "Eleman_Adi"));
  ad->addWidget(DBEditPersonel_Soyad = bound(new GdnaShowOnlyEdit(this), "DBEditPersonel_Soyad", "Eleman_Soyadi"));
  g->addLayout(ad, 3, 3);
  row(4, 0, QStringLiteral("Fatura Tarihi"),
      DBDateEditFatura_Tar = bound(new DBDateEdit(this), "DBDateEditFatura_Tar", "Fatura_Tar"));
  row(4, 2, QStringLiteral("Fatura No"), DBEditFatura_No = bound(new DBNumberEdit(this), "DBEditFatura_No", "Fatura_No"));
  row(5, 0, QStringLiteral("İşlem Tarihi"),
      DBDateEditIslem_Tarihi = bound(new DBDateEdit(this), "DBDateEditIslem_Tarihi", "Islem_Tarihi"));
  row(5, 2, QStringLiteral("Sonuç Tarihi"),
      DBDateEditSonuc_Tar = bound(new DBDateEdit(this), "DBDateEditSonuc_Tar", "Sonuc_Tar"));
  row(6, 0, QStringLiteral("Yapılan İşlem"),
      DBEditYapilan_Islem = bound(new DBEdit(this), "DBEditYapilan_Islem", "Yapilan_Islem"));
  auto* ucret = new QHBoxLayout;
  ucret->addWidget(DBEditUcret = bound(new DBNumberEdit(this), "DBEditUcret", "Ucret"), 1);
  ucret->addWidget(DBComboBoxUcret_Kur = bound(new DBComboBox(this), "DBComboBoxUcret_Kur", "Ucret_Kur"));
  g->addWidget(namedLabel(this, nullptr, QStringLiteral("Ücret")), 6, 2);
  g->addLayout(ucret, 6, 3);
  row(7, 0, QStringLiteral("Açıklama"), DBEditAciklama = bound(new DBEdit(this), "DBEditAciklama", "Aciklama"));
  auto* alis = new QHBoxLayout;
  // The purchase price, currency and local amount come from the row chosen in Seri_Sec, hence
  // show-only controls.
  alis->addWidget(DBEditAlis_Fiyat = bound(new GdnaShowOnlyNumber(this), "DBEditAlis_Fiyat", "Alis_Fiyat"), 1);
  alis->addWidget(DBEditAlis_Dov = bound(new GdnaShowOnlyEdit(this), "DBEditAlis_Dov", "Alis_Dov"));
  DBEditAlis_Dov->setMaximumWidth(60);
  alis->addWidget(DBEditAlis_TL = bound(new GdnaShowOnlyNumber(this), "DBEditAlis_TL", "Alis_TL"), 1);
  g->addWidget(namedLabel(this, nullptr, QStringLiteral("Alış Fiyatı")), 7, 2);
  g->addLayout(alis, 7, 3);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  layout->addLayout(g);
  {
    // The currency codes, read from the company.
    Connection& c = form_.connection();
    // The query is only borrowed from the connection: the codes are copied into a list before
    // release hands it back.
    QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma From Para Order By Kisaltma"), {});
    QStringList kodlar;
    while (q.next()) kodlar << q.value(0).toString();
    c.release(q);
    DBComboBoxUcret_Kur->addItems(kodlar);
  }

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setColumns({DBGrid1->makeColumn(QStringLiteral("Mal_Kodu"), QStringLiteral("Mal Kodu"), 90),
                       DBGrid1->makeColumn(QStringLiteral("Mal_Adi"), QStringLiteral("Mal Adı"), 180),
                       DBGrid1->makeColumn(QStringLiteral("Seri_No"), QStringLiteral("Seri No"), 100),
                       DBGrid1->makeColumn(QStringLiteral("Adet"), QStringLiteral("Adet"), 50),
                       DBGrid1->makeColumn(QStringLiteral("Ariza_Seb"), QStringLiteral("Gidiş Sebebi"), 160),
                       DBGrid1->makeColumn(QStringLiteral("Ucret"), QStringLiteral("Ücret"), 80),
                       DBGrid1->makeColumn(QStringLiteral("Ucret_Kur"), QStringLiteral("Döviz"), 50),
                       DBGrid1->makeColumn(QStringLiteral("Yapilan_Islem"), QStringLiteral("Yapılan İşlem"), 160)});
  DBGrid1->setDataset(d);
  // The grid only shows and selects lines. Typing goes through the fields above it, where Kaydet
  // can point to a missing one.
  DBGrid1->setReadOnly(true);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
  DBNavigator1->bind(d);
  // The navigator keeps its moving buttons. Its editing buttons would act on the dataset directly
  // and pass by Baslik_Kaydet, the delete question and the focus handling of this window's own
  // buttons.
  for (DBNavigator::Button b : {DBNavigator::Append, DBNavigator::Delete, DBNavigator::Edit, DBNavigator::Post,
                                DBNavigator::Cancel})
    if (QToolButton* button = DBNavigator1->button(b)) button->hide();
  buttons->addWidget(DBNavigator1);
  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("&Kaydet (F2)"));
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", QStringLiteral("Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", QStringLiteral("&Sil (Ctrl+F10)"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", QStringLiteral("&İptal (F3)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { Yeni(); });
  actions->setAction(EntryActions::Save, [this] { Kaydet(); });
  actions->setAction(EntryActions::Change, [this] { Degistir(); });
  actions->setAction(EntryActions::Delete, [this] { Sil(); });
  actions->setAction(EntryActions::Cancel, [this] { Iptal(); });
  // The pick buttons, the grid and the navigator are not among the six adopted buttons, so this
  // hook switches them by the state of the line dataset.
  actions->afterUpdate = [this] { Buton_Enabled(!lines().editing()); };
  actions->updateButtons();
  resize(820, 520);
  installEventFilter(this);
  // Reaches the widgets that exist at this moment, nested ones included. A control created after
  // this loop would miss the F3 and arrow handling, so build new controls above it.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The order matters. The actions go first, as their callbacks capture this window and they hold
// its buttons. The controls follow while the members are still alive; left to the QWidget
// destructor, they would go after this class's part is gone.
TFormGiden_Ariza_Alt::~TFormGiden_Ariza_Alt() {
  delete actions;
  actions = nullptr;
  // Direct children only: deleting a widget deletes its own children too, so a full list would
  // come to pointers already freed.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  // The comparison keeps a newer window's pointer intact if one was made before this one went.
  if (FormGiden_Ariza_Alt == this) FormGiden_Ariza_Alt = nullptr;
}

Dataset& TFormGiden_Ariza_Alt::lines() const { return form_.TableAriza_Alt; }

// While a line is typed the grid and navigator are off, so the current record cannot be moved away
// under the edit. The picks work the other way round, since they write into the line being typed.
void TFormGiden_Ariza_Alt::Buton_Enabled(bool browse) {
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnDegistir, BitBtnSil, DBNavigator1, BitBtnKapat, DBGrid1})
    w->setEnabled(browse);
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnKaydet, BitBtnIptal, SpeedButtonUrun, SpeedButtonPersonel,
                                                    SpeedButtonSeri})
    w->setEnabled(!browse);
}

// True means that no header edit is left open, not that a form exists; Yeni tests the form number
// itself.
bool TFormGiden_Ariza_Alt::Baslik_Kaydet() {
  Dataset& h = form_.TableAriza_Form;
  if (!h.active() || !h.editing()) return true;
  // Brings the value still in the focused control into its field first, so the checks and the post
  // see what was typed last.
  DataControl::commitFocused();
  // The checks of the form window's "&Kaydet".
  auto* pencere = qobject_cast<TFormGiden_Ariza_Form*>(parentWidget());
  // The form window's checks apply only if the parent is that window and holds this very model.
  // They run here to show the warning and return false; the post below would otherwise raise the
  // same refusal as an exception from the model's gidenBeforePost.
  if (pencere && &pencere->form == &form_) {
    if (const std::optional<Giden_Ariza_Formu::Eksik> eksik = pencere->form.Kaydet_Kontrol()) {
      const dialogs::FocusKeeper keep(this);
      dialogs::warning(eksik->mesaj, eksik->baslik);
      return false;
    }
  }
  h.post();
  // A header still in edit after the post counts as not saved, and the caller leaves the lines
  // alone.
  return !h.editing();
}

// Saves the header, appends the line, then offers the product pick. If a line is already being
// typed nothing happens, so pressing F8 twice does not start a second one.
void TFormGiden_Ariza_Alt::Yeni() {
  Dataset& a = lines();
  DataControl::commitFocused();
  if (a.editing()) return;
  if (!Baslik_Kaydet()) return;
  // Lines belong to a saved form.
  if (form_.kayitNo() <= 0) {
    if (a.active() && a.editing()) a.cancel();
    return;
  }
  // The append runs the model's gidenNewLine, which copies the form number into Sira_No. That is
  // why the header had to be saved first.
  a.append();
  // The focus is set before the pick opens: if the pick is given up, the new line stays open and
  // its name can be typed by hand.
  if (isVisible()) DBEditMal_Adi->setFocus();
  Urun_Sec();
}

// The model makes the same two checks before a post. They are repeated here so that the focus can
// go to the field that is missing.
void TFormGiden_Ariza_Alt::Kaydet() {
  Dataset& a = lines();
  DataControl::commitFocused();
  if (!a.active() || !a.editing()) return;
  // The inner block ends the FocusKeeper before setFocus runs, so the focus chosen here is the
  // last to apply.
  const auto refuse = [this](const QString& text, const QString& caption, QWidget* to) {
    {
      const dialogs::FocusKeeper keep(this);
      dialogs::warning(text, caption);
    }
    if (isVisible()) to->setFocus();
  };
  // Trimmed, so a name made of blanks counts as missing.
  if (textOf(a, QStringLiteral("Mal_Adi")).trimmed().isEmpty())
    return refuse(QStringLiteral("Lütfen Arıza Malı Belirtiniz...!"), QStringLiteral("Mal Adı Eksik"), DBEditMal_Adi);
  if (textOf(a, QStringLiteral("Ariza_Seb")).trimmed().isEmpty())
    return refuse(QStringLiteral("Lütfen Gidiş Sebebini Belirtiniz...!"), QStringLiteral("Gidiş Sebebi Eksik"),
                  DBEditAriza_Seb);
  // The post runs the model's line checks and then the fee total. If one of them throws, the focus
  // does not move on to the grid.
  a.post();
  if (isVisible()) DBGrid1->view()->setFocus();
}

void TFormGiden_Ariza_Alt::Degistir() {
  Dataset& a = lines();
  if (!a.active() || a.editing() || a.isEmpty()) return;
  // Must come before edit(): the model's baslikHazirmi refuses to post a line while its header is
  // in edit, so the user would type a change that cannot be saved.
  if (!Baslik_Kaydet()) return;
  a.edit();
  if (isVisible()) DBEditMal_Adi->setFocus();
}

void TFormGiden_Ariza_Alt::Sil() {
  Dataset& a = lines();
  if (!a.active() || a.isEmpty() || a.editing()) return;
  {
    // Asked before the header is saved, so answering no leaves a header being typed just as it
    // was.
    const dialogs::FocusKeeper keep(this);
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
      return;
  }
  if (!Baslik_Kaydet()) return;
  // The model's hooks do the rest: the staff rows of the line are removed before it, and the
  // form's fee is summed again after it.
  a.deleteRecord();
}

// The focus goes to the grid even when there was nothing to cancel.
void TFormGiden_Ariza_Alt::Iptal() {
  Dataset& a = lines();
  if (a.active() && a.editing()) a.cancel();
  if (isVisible()) DBGrid1->view()->setFocus();
}

// The product pick, any card: the line takes its code and name.
void TFormGiden_Ariza_Alt::Urun_Sec() {
  Dataset& a = lines();
  if (!a.editing()) return;
  StockPick pick;
  pick.owner = this;
  // value(0) is empty when nothing was picked, and the line then keeps its code and name.
  const QString code = pickStock(pick).value(0);
  if (code.isEmpty()) return;
  a.field(QStringLiteral("Mal_Kodu")).setValue(code);
  // The name is read from Stok by the code, and it replaces a name already typed in the line.
  a.field(QStringLiteral("Mal_Adi"))
      .setValue(form_.connection()
                    .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                            {{QStringLiteral("Mal_Kodu"), code}})
                    .toString());
  if (isVisible()) DBEditAdet->setFocus();
}

void TFormGiden_Ariza_Alt::Personel_Sec() {
  Dataset& a = lines();
  if (!a.editing()) return;
  const QVariantMap row = windows::pickRow(QStringLiteral("TFormPersonelAra"), this);
  if (row.isEmpty()) return;
  const QString kod = row.value(QStringLiteral("Eleman_Kodu")).toString();
  // Staff entered since the names were read are read with them.
  Dataset& elemanlar = form_.ADOQueryPersonel;
  // A null lookup means the loaded staff rows lack this code. They are read again before Personel
  // is set, so that the looked-up name fields can find it.
  if (elemanlar.active() && elemanlar.lookup(QStringLiteral("Eleman_Kodu"), {kod}, QStringLiteral("Eleman_Kodu")).isNull()) {
    elemanlar.close();
    elemanlar.open();
  }
  a.field(QStringLiteral("Personel")).setValue(kod);
  // The line stores its own copy of the names here. The controls beside "Personel" do not show
  // these fields: they are bound to the lookups Eleman_Adi and Eleman_Soyadi.
  a.field(QStringLiteral("Personel_Ad")).setValue(row.value(QStringLiteral("Eleman_Adi")).toString());
  a.field(QStringLiteral("Personel_Soyad")).setValue(row.value(QStringLiteral("Eleman_Soyadi")).toString());
}

// The serial pick over the units of the line's product bought from the
// supplier and still in stock; its chosen row fills the serial and the
// purchase. The focus goes to "Gidiş Sebebi" in any case.
void TFormGiden_Ariza_Alt::Seri_Sec() {
  Dataset& a = lines();
  if (!a.editing()) return;
  // Read once and passed below under two parameter names, Mal_Kodu1 and Mal_Kodu; both must name
  // the same product.
  const QString malKodu = textOf(a, QStringLiteral("Mal_Kodu"));
  WindowRequest r{QStringLiteral("TFormAriza_Seri_No")};
  r.owner = this;
  r.kind = form_.islemTuru();
  r.askedBy = QStringLiteral("Seri No");
  r.extra.insert(QStringLiteral("dataset"), QStringLiteral("QuerySeri_Ara"));
  // Without a statement of ours the lookup lists, by its own statement, the
  // units bought from the supplier that are still in stock, of the product.
  r.extra.insert(QStringLiteral("params"),
                 QVariantMap{{QStringLiteral("Islem_Turu1"), QStringLiteral("Alış")},
                             {QStringLiteral("Islem_Turu2"), QStringLiteral("Faturalı Alış")},
                             {QStringLiteral("Mal_Kodu1"), malKodu},
                             {QStringLiteral("Mal_Kodu"), malKodu},
                             {QStringLiteral("Car_Kod"), textOf(form_.TableAriza_Form, QStringLiteral("Car_Kod"))},
                             {QStringLiteral("Durum"), QStringLiteral("True")}});
  const QVariantMap row = windows::pickRow(r);
  if (!row.isEmpty()) {
    // Fields and columns differ in name: Islem_Fiyat goes to Alis_Fiyat and TL_Tutar to Alis_TL.
    // Map keys are case-sensitive and a missing key gives an invalid value without an error, so
    // "Seri_no" must be spelled as the pick returns it.
    const auto set = [&a, &row](const char* field, const char* column) {
      a.field(QLatin1String(field)).setValue(row.value(QLatin1String(column)));
    };
    set("Seri_No", "Seri_no");
    set("Fatura_Tar", "Fatura_Tarih");
    set("Fatura_No", "Fatura_No");
    set("Alis_Fiyat", "Islem_Fiyat");
    set("Alis_Dov", "Islem_Kur");
    set("Alis_TL", "TL_Tutar");
  }
  if (isVisible()) DBEditAriza_Seb->setFocus();
}

// A line still being typed is dropped, not saved. The dataset belongs to the model and lives on
// after this window, so without the cancel it would stay in edit with no window to finish it.
void TFormGiden_Ariza_Alt::closeEvent(QCloseEvent* event) {
  if (!closeAfter(event, [] { DataControl::commitFocused(); })) return;
  Dataset& a = lines();
  if (a.active() && a.editing()) guard([&a] { a.cancel(); });
  QWidget::closeEvent(event);
}

bool TFormGiden_Ariza_Alt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  // Both tests below mask out the keypad flag, so the arrows of the numeric keypad work as well.
  auto* key = static_cast<QKeyEvent*>(event);
  // F3: "&İptal (F3)" while it is enabled.
  if (key->key() == Qt::Key_F3 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // The key is consumed even while the button is disabled, so F3 does not reach the focused
    // control.
    if (BitBtnIptal->isEnabled()) guard([this] { Iptal(); }, ShowAs::Warning);
    return true;
  }
  // Up and Down move on from the currency list too (the entry keys leave a
  // list its own).
  if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && focus == DBComboBoxUcret_Kur &&
      (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Down goes forward and Up back. Returning true keeps the key from the list, which would
    // otherwise change the currency.
    focusNextPrevChild(key->key() == Qt::Key_Down);
    return true;
  }
  return false;
}
