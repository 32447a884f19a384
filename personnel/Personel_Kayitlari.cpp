/*
 * Builds the windows for the personal records of the current employee on datasets owned by the
 * data modules. The list windows hand a table of column descriptions to TFormPersonelListe, which
 * makes boxes, grid and buttons, and then add pickers and an employee line. TFormNufus, TFormCocuk
 * and TFormKonut hold a single row and lay themselves out; editOnlyRow starts or reopens that row.
 * The click methods change the dataset, and in the list windows and TFormNufus a listener updates
 * the buttons, staff names or photo. Closing a window cancels an edit still open.
 */
#include "personnel/Personel_Kayitlari.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// The card's dataset; the windows here read the employee's names from its current row and do not
// write to it.
Dataset& kayitlarPersonel() { return DataModule2->TablePersonel; }

// A shared list opened when closed (a list being edited elsewhere is left).
void kayitlarOpenIfClosed(Dataset& d) {
  if (!d.active()) d.open();
}

// A new row's texts that the table keeps "not null" start empty, so a row
// saved with a box left empty is not refused by the engine.
void kayitlarBlankRequiredTexts(Dataset& d) {
  Connection* c = d.connection();
  const QString table = d.updateTable();
  // Without a connection or a table to write to, there are no column rules to look up, and the row
  // is left as it is.
  if (!c || table.isEmpty()) return;
  for (const ColumnInfo& col : c->columns(table)) {
    // A nullable column may stay null, and an identity column gets its number from the engine.
    if (col.nullable || col.identity) continue;
    Field* f = fieldIfAny(d, col.name);
    // Columns the dataset does not carry are skipped, and a value already set for the new row is
    // kept.
    if (!f || !f->isNull()) continue;
    // Only texts have a natural empty value. A required number or date that is still null is left
    // for the user to fill.
    if (col.type == FieldType::String || col.type == FieldType::Memo) f->setValue(QString(QLatin1String("")));
  }
}

// The name and surname of a staff code, as "AD SOYAD"; empty when unknown.
QString kayitlarStaffName(const QString& kod) {
  // An empty code is answered without a query, which matters because showStaffNames asks again at
  // each move in the grid.
  if (kod.isEmpty()) return {};
  QSqlQuery& q = DataModule1->ADOZNT.run(QStringLiteral("Select * From Eleman Where Eleman_Kodu=:Yonetici"),
                                        {{QStringLiteral("Yonetici"), kod}});
  // Built as a value before the query is released, so nothing is read from it afterwards. The trim
  // covers a missing part: "AD" with an empty surname would otherwise end in a blank.
  QString name;
  if (q.next())
    name = QString(q.value(QStringLiteral("Eleman_Adi")).toString() + QLatin1Char(' ') +
                   q.value(QStringLiteral("Eleman_Soyadi")).toString())
               .trimmed();
  DataModule1->ADOZNT.release(q);
  return name;
}

// The control of a column for a box kind.
QWidget* kayitlarMakeBox(QWidget* parent, const TFormPersonelListe::Alan& a, Dataset& records) {
  using Kutu = TFormPersonelListe::Kutu;
  // w and data end up as two views of the same box, one for the layout and one for the binding. A
  // new kind needs a case that sets both, because they are used without a test after the switch.
  QWidget* w = nullptr;
  DataControl* data = nullptr;
  switch (a.kutu) {
    case Kutu::Tarih: {
      auto* e = new DBDateEdit(parent);
      w = e;
      data = e;
      break;
    }
    case Kutu::Sayi: {
      auto* e = new DBNumberEdit(parent);
      w = e;
      data = e;
      break;
    }
    case Kutu::Liste: {
      auto* e = new DBComboBox(parent);
      e->addItems(a.items);
      w = e;
      data = e;
      break;
    }
    case Kutu::Arama: {
      auto* e = new DBLookupCombo(parent);
      // One column serves as key and as shown text, so the record stores the value the user
      // picked, not a number standing for it.
      e->setList(a.lookup, QLatin1String(a.lookupField), QLatin1String(a.lookupField));
      w = e;
      data = e;
      break;
    }
    case Kutu::Uzun: {
      auto* e = new DBMemo(parent);
      e->setMaximumHeight(60);
      w = e;
      data = e;
      break;
    }
    case Kutu::Metin: {
      auto* e = new DBEdit(parent);
      w = e;
      data = e;
      break;
    }
  }
  // Named after the column, for instance "DBDogum_Tar" for Dogum_Tar. The name is the same
  // whatever the kind of box.
  w->setObjectName(QStringLiteral("DB") + QLatin1String(a.field));
  data->bind(&records, QLatin1String(a.field));
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------

PersonelRadioGroup::PersonelRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), DataControl(this) {
  // Makes one radio button for each text; the text is at once the caption and the value stored, so
  // a caption cannot be reworded without looking at the rows already saved.
  auto* box = new QHBoxLayout(this);
  for (const QString& item : items) {
    auto* b = new QRadioButton(item, this);
    b->setObjectName(objectName() + QStringLiteral("_%1").arg(buttons.size()));
    buttons << b;
    box->addWidget(b);
    // clicked comes from the user and not from setChecked(), so showing a row in showValue does
    // not write the value back.
    connect(b, &QRadioButton::clicked, this, [this, item] { guard([this, item] { write(item); }); });
  }
  // Comes last, when the buttons to be ticked exist.
  refresh();
}

// Ticks the button whose caption equals the field's text exactly; with a null field, an empty
// value or an unknown one, none is ticked.
void PersonelRadioGroup::showValue(Field* field) {
  const QString value = field ? field->asString() : QString();
  for (QRadioButton* b : buttons) {
    // Qt does not let the ticked button of an exclusive group be unticked by itself. Going from a
    // row with "Net" to one without a value would leave "Net" ticked, so the rule is lifted for
    // the change and put back after it.
    b->setAutoExclusive(false);
    b->setChecked(b->text() == value);
    b->setAutoExclusive(true);
  }
}

// The texts are stored as they stand here and matched as text later, and the card, the education
// window and the child window share them. Rewording one does not change the rows saved with the
// old wording.
QStringList personelOgrenimDurumlari() {
  return {QStringLiteral("Yok"),        QStringLiteral("İlk Okul"),   QStringLiteral("Orta Okul"),
          QStringLiteral("İlk Öğretim"), QStringLiteral("Lise"),       QStringLiteral("Ön Lisans"),
          QStringLiteral("Üniversite"),  QStringLiteral("Yüksek Lisans"), QStringLiteral("Doktora")};
}

// Leaves the dataset in editing: on its existing row, or on a new one when there is none. An edit
// already under way is kept as it is, so a second call loses nothing typed.
void editOnlyRow(Dataset& records) {
  kayitlarOpenIfClosed(records);
  if (records.editing()) return;
  if (records.isEmpty()) {
    records.append();
    kayitlarBlankRequiredTexts(records);
  } else {
    records.edit();
  }
}

// ---------------------------------------------------------------------------
// The lists

TFormPersonelListe::TFormPersonelListe(QWidget* parent, const char* name, const QString& caption, Dataset& ds,
                                       const std::vector<Alan>& alanlar, const Captions& captions)
    : QDialog(parent), records(ds) {
  // The base of the list windows. alanlar decides the boxes, their order, the grid columns and the
  // lists to open; the subclasses add their extras afterwards, once the boxes they refer to exist.
  // The dataset is held by reference and belongs to a data module, not to the window.
  setObjectName(QLatin1String(name));
  setWindowTitle(caption);
  resize(760, 520);
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  boxes_ = new QGridLayout;
  layout->addLayout(boxes_);
  QVector<GridColumn> columns;
  int at = 0;
  for (const Alan& a : alanlar) {
    QWidget* w = kayitlarMakeBox(this, a, records);
    auto* label = new QLabel(QString::fromUtf8(a.caption), this);
    label->setBuddy(w);
    // Two boxes to a line, each with its caption in the column before it: place 3 gives row 1,
    // caption column 2 and box column 3.
    const int row = at / 2, column = (at % 2) * 2;
    if (a.kutu == Kutu::Uzun) {
      // A memo takes a whole line.
      const int line = (at + 1) / 2;
      boxes_->addWidget(label, line, 0);
      boxes_->addWidget(w, line, 1, 1, 3);
      at = (line + 1) * 2;
    } else {
      boxes_->addWidget(label, row, column);
      boxes_->addWidget(w, row, column + 1);
      ++at;
    }
    controls_.emplace_back(QLatin1String(a.field), w);
    // Only noted here; the lists are opened when the window is first shown.
    if (a.kutu == Kutu::Arama && a.lookup) lookups_.push_back(a.lookup);
    if (!firstControl) firstControl = w;
    // A memo's long text gets no column in the grid; it is read in its box.
    if (a.kutu != Kutu::Uzun) columns << GridColumn{QLatin1String(a.field), QString::fromUtf8(a.caption), 120};
  }
  boxes_->setColumnStretch(1, 1);
  boxes_->setColumnStretch(3, 1);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&records);
  DBGrid1->setColumns(columns);
  // The grid is for choosing a row; changes go through the boxes, where the edit has a clear start
  // and end.
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGrid1, 1);

  auto* bar = new QHBoxLayout;
  // captions is read by position: new, save, change, delete, cancel, close. A window that passes
  // its own must keep this order.
  BitBtnYeni = namedButton(this, "BitBtnYeni", QString::fromUtf8(captions[0]));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QString::fromUtf8(captions[1]));
  BitBtnDegis = namedButton(this, "BitBtnDegis", QString::fromUtf8(captions[2]));
  BitBtnSil = namedButton(this, "BitBtnSil", QString::fromUtf8(captions[3]));
  BitBtniptal = namedButton(this, "BitBtniptal", QString::fromUtf8(captions[4]));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QString::fromUtf8(captions[5]));
  bar->addStretch(1);
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    bar->addWidget(b);
  layout->addLayout(bar);

  actions = new EntryActions(this);
  actions->setMainDataset(&records);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  listener_ = records.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
    // Each staff name costs a query, so the names are not looked up at every field written. Code
    // that sets a staff field and wants the name at once calls showStaffNames itself, as the
    // picker does.
    if (e != DataEvent::FieldChanged) showStaffNames();
  });
  // Brings the buttons into line with the state the shared dataset is in already, which raises no
  // event for the new window.
  Buton_Durum();
}

TFormPersonelListe::~TFormPersonelListe() {
  // records refers into a data module, so it must not be used once that is gone; otherwise the
  // listener, which holds this, has to be removed.
  if (DataModule2) records.removeListener(listener_);
}

// Finds a box by its column, in any letter case; a column the window does not show gives nullptr,
// so the result is to be tested.
QWidget* TFormPersonelListe::control(const QString& field) const {
  for (const auto& [name, w] : controls_)
    if (name.compare(field, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

// Knows only the buttons added by addLongTextButton and addStaffPicker; a column without one gives
// nullptr.
QPushButton* TFormPersonelListe::button(const QString& field) const {
  for (const auto& [name, b] : buttons_)
    if (name.compare(field, Qt::CaseInsensitive) == 0) return b;
  return nullptr;
}

// The box's place in the grid, to put a button (and a label) beside it.
static void kayitlarBeside(QGridLayout* grid, QWidget* box, QWidget* extra) {
  // Swaps the box in its grid cell for a line that holds the box and the extra widget. The
  // position and span are read before the box is taken out, since the grid forgets them then. A
  // box that is not in the grid is left alone.
  const int at = grid->indexOf(box);
  if (at < 0) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  grid->removeWidget(box);
  auto* line = new QHBoxLayout;
  line->addWidget(box, 1);
  line->addWidget(extra);
  grid->addLayout(line, row, column, rows, columns);
}

// The column must be one of those given to the constructor, for the button is placed beside its
// box.
void TFormPersonelListe::addLongTextButton(const char* field) {
  QWidget* box = control(QLatin1String(field));
  auto* b = namedButton(this, "SpeedButtonUzun", QStringLiteral("..."));
  // Renamed after the column, as a window may have several: "SpeedButtonAciklama" for Aciklama.
  b->setObjectName(QStringLiteral("SpeedButton") + QLatin1String(field));
  b->setFixedWidth(32);
  kayitlarBeside(boxes_, box, b);
  buttons_.emplace_back(QLatin1String(field), b);
  const QString name = QLatin1String(field);
  connectGuarded(b, &QPushButton::clicked, this, [this, name] { editLongText(records, name, this); });
  // The constructor's own call came before this button existed, so its state is set by another
  // one.
  Buton_Durum();
}

// Puts a picker button and a name label beside a box that holds a staff code. The code is what is
// stored; the label is filled by showStaffNames and is not part of the record.
void TFormPersonelListe::addStaffPicker(const char* field) {
  QWidget* box = control(QLatin1String(field));
  auto* b = namedButton(this, "SpeedButtonPersonel", QStringLiteral("..."));
  b->setObjectName(QStringLiteral("SpeedButton") + QLatin1String(field));
  b->setFixedWidth(32);
  auto* names = new QLabel(this);
  names->setObjectName(QStringLiteral("Label") + QLatin1String(field));
  names->setMinimumWidth(140);
  // kayitlarBeside takes one extra widget, so the button and the label are wrapped in one, without
  // margins so that they line up with the box.
  auto* extra = new QWidget(this);
  auto* line = new QHBoxLayout(extra);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(b);
  line->addWidget(names);
  kayitlarBeside(boxes_, box, extra);
  buttons_.emplace_back(QLatin1String(field), b);
  staffNames_.emplace_back(QLatin1String(field), names);
  const QString name = QLatin1String(field);
  connectGuarded(b, &QPushButton::clicked, this, [this, name] {
    // The choice is written into the record, which needs an open edit; the button is disabled
    // otherwise, and this holds for any other way here.
    if (!records.editing()) return;
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormPersonelAra");
    r.owner = this;
    r.showing = Showing::Modal;
    QVariant row;
    if (windows::exec(r, &row) != QDialog::Accepted) return;
    const QString kod = row.toMap().value(QStringLiteral("Eleman_Kodu")).toString();
    // A picker row without a code leaves the old value standing.
    if (!kod.isEmpty()) records.field(name).setValue(kod);
    // Setting the field raises just a field change, which the listener passes over for the names.
    showStaffNames();
  });
  Buton_Durum();
}

// Puts the employee's code and name at the top. The text is read once, when the window is made,
// and does not follow a later move of the staff dataset.
QLabel* TFormPersonelListe::addEmployeeLine() {
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("LabelPersonel"));
  Dataset& p = kayitlarPersonel();
  // The three texts go in by a single arg() call, which replaces the places in one pass; a "%2"
  // inside a code would not be taken for a place.
  label->setText(QStringLiteral("%1  %2 %3")
                     .arg(textOf(p, QStringLiteral("Eleman_Kodu")), textOf(p, QStringLiteral("Eleman_Adi")),
                          textOf(p, QStringLiteral("Eleman_Soyadi"))));
  // The cast holds because the constructor gave the window a QVBoxLayout as its outer layout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, label);
  return label;
}

void TFormPersonelListe::showStaffNames() {
  if (!DataModule2 || staffNames_.empty()) return;
  // A row counts as present during an edit even when the dataset is otherwise empty, as with the
  // first row being added. Without a row the labels are cleared, so no name is left from the row
  // before.
  for (const auto& [field, label] : staffNames_)
    label->setText(records.active() && (records.editing() || !records.isEmpty()) ? kayitlarStaffName(textOf(records, field)) : QString());
}

// Runs from the listener, from EntryActions and from the methods that add buttons; it depends on
// the dataset's state alone, so repeating it does no harm.
void TFormPersonelListe::Buton_Durum() {
  const bool editing = DataModule2 && records.editing();
  // With the grid off, the user cannot move to another row while one is being edited.
  DBGrid1->setEnabled(!editing);
  for (QPushButton* b : {BitBtnYeni, BitBtnDegis, BitBtnSil, BitBtnKapat}) b->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
  // The pickers fill the row being edited only.
  for (const auto& [field, b] : buttons_) b->setEnabled(editing);
}

// On the first showing opens the records, then the lists behind the lookup boxes; what is open
// already is not read again. The names are filled here too, because a dataset that was open before
// raises no event.
void TFormPersonelListe::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] {
    kayitlarOpenIfClosed(records);
    for (Dataset* d : lookups_) kayitlarOpenIfClosed(*d);
    showStaffNames();
  });
  DBGrid1->view()->setFocus();
}

// The blank texts are set right after the append, before the user types, so they cannot overwrite
// anything entered.
void TFormPersonelListe::BitBtnYeniClick() {
  kayitlarOpenIfClosed(records);
  records.append();
  kayitlarBlankRequiredTexts(records);
  if (firstControl) firstControl->setFocus();
}

void TFormPersonelListe::BitBtnKaydetClick() {
  // The save key leaves the focus in its box, so the text typed last is taken over before the
  // post.
  DataControl::commitFocused();
  if (records.editing()) records.post();
}

// Without a row there is nothing to change, and the request is passed over in silence.
void TFormPersonelListe::BitBtnDegisClick() {
  if (!records.active() || records.isEmpty()) return;
  records.edit();
  if (firstControl) firstControl->setFocus();
}

// Asks first; any answer but yes leaves the row. The listener then updates the names for the row
// that becomes current.
void TFormPersonelListe::BitBtnSilClick() {
  if (!records.active() || records.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), QStringLiteral("Kayıt Sil")) !=
      dialogs::Answer::Yes)
    return;
  records.deleteRecord();
}

void TFormPersonelListe::BitBtniptalClick() {
  if (records.editing()) records.cancel();
}

// Gives up an open edit on whichever way the window closes. The dataset itself stays open, unlike
// that of TFormNufus.
void TFormPersonelListe::done(int result) {
  if (DataModule2 && records.editing()) guard([this] { records.cancel(); });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------

using Kutu = TFormPersonelListe::Kutu;

// An entry reads column, caption, kind of box, fixed items, lookup dataset and its column; later
// parts are left off when not needed. Departman is picked from the shared department list, and
// Yoneticisi holds a staff code.
TFormGec_Departman::TFormGec_Departman(QWidget* parent)
    : TFormPersonelListe(parent, "FormGec_Departman", QStringLiteral("Personel Geçmiş Departmanları"),
                         DataModule2->TableGecDepartman,
                         {{"Cal_Bas_Tarih", "Giriş Tarihi", Kutu::Tarih},
                          {"Cal_Bit_Tarih", "Çıkış Tarihi", Kutu::Tarih},
                          {"Departman", "Çalıştığı Departman", Kutu::Arama, {}, &DataModule2->TableDepartman, "Departman"},
                          {"Yoneticisi", "Yöneticisi"},
                          {"Departman_Deg_Seb", "Değişim Sebebi"},
                          {"Gorus", "Görüş", Kutu::Uzun}}) {
  // These calls rely on the base constructor having made the boxes and the outer layout.
  addEmployeeLine();
  addStaffPicker("Yoneticisi");
  addLongTextButton("Departman_Deg_Seb");
}

// Gorusen_Sahis holds the code of a member of staff, chosen with the picker and shown by name
// beside it; the person giving the reference is typed in freely.
TFormReferans::TFormReferans(QWidget* parent)
    : TFormPersonelListe(parent, "FormReferans", QStringLiteral("Personel Referansları"), DataModule2->TableReferans,
                         {{"Referans_Adi", "Adı"},
                          {"Referans_Soyadi", "Soyadı"},
                          {"Referans_Telefon", "Telefon"},
                          {"Calistigi_yer", "Çalıştığı Yer"},
                          {"Konumu", "Konumu"},
                          {"Gorusen_Sahis", "Görüşen Şahıs"},
                          {"Aciklamasi", "Açıklama"}}) {
  addEmployeeLine();
  addStaffPicker("Gorusen_Sahis");
  addLongTextButton("Aciklamasi");
}

// Ogrenim offers the same fixed texts as the card. Ozel_No is a memo: nine boxes stand before it,
// so it takes line (9 + 1) / 2 = 5 for itself and has no grid column.
TFormEgitim::TFormEgitim(QWidget* parent)
    : TFormPersonelListe(parent, "FormEgitim", QStringLiteral("Personel Eğitim"), DataModule2->TableEgitim,
                         {{"Ogrenim", "Öğrenim", Kutu::Liste, personelOgrenimDurumlari()},
                          {"Okul_Adi", "Okul Adı"},
                          {"Bas_Tar", "Başlangıç Tarihi", Kutu::Tarih},
                          {"Bit_Tar", "Bitiş Tarihi", Kutu::Tarih},
                          {"Fakulte", "Fakülte"},
                          {"Bolum", "Bölüm"},
                          {"Tez", "Tez"},
                          {"Derecesi", "Derecesi"},
                          {"Yabanci_Dil", "Yabancı Dil", Kutu::Arama, {}, &DataModule2->TableYDil, "Yabanci_Dil"},
                          {"Ozel_No", "Özel Durum", Kutu::Uzun}}) {
  addEmployeeLine();
}

// The address types come from DataModule1, whereas the other lookup lists used here come from
// DataModule2; both modules must exist before the window is made.
TFormPersonelAdres::TFormPersonelAdres(QWidget* parent)
    : TFormPersonelListe(parent, "FormPersonelAdres", QStringLiteral("Personel Adres Bilgisi"),
                         DataModule2->TablePersonelAdres,
                         {{"Adres_Bilgisi", "Adres Tipi", Kutu::Arama, {}, &DataModule1->TableAdresTip, "Adres_Tip"},
                          {"Adres1", "Adres 1"},
                          {"Adres2", "Adres 2"},
                          {"Semt", "Semt"},
                          {"Posta_Kod", "Posta Kodu"},
                          {"Ilce", "İlçe"},
                          {"Il", "İl"},
                          {"Telefon1", "Telefon 1"},
                          {"Telefon2", "Telefon 2"},
                          {"EMail", "E-Mail"}}) {
  addEmployeeLine();
}

// The columns' names differ: Dil receives the text of the list's Yabanci_Dil column.
TFormYabanciDil::TFormYabanciDil(QWidget* parent)
    : TFormPersonelListe(parent, "FormYabanciDil", QStringLiteral("Personel Yabancı Dil Bilgisi"),
                         DataModule2->TablePersonelDil,
                         {{"Dil", "Yabancı Dil", Kutu::Arama, {}, &DataModule2->TableYDil, "Yabanci_Dil"},
                          {"Seviye", "Seviye", Kutu::Arama, {}, &DataModule2->TableSeviye, "Seviye"}}) {
  addEmployeeLine();
}

// The salary is a number, and its currency the short form (Kisaltma) from the currency list, kept
// in a column of its own. The long-text button opens the same Aciklama column as the box beside
// it.
TFormDeneyim::TFormDeneyim(QWidget* parent)
    : TFormPersonelListe(parent, "FormDeneyim", QStringLiteral("Personel İş Deneyimi"), DataModule2->TableDeneyim,
                         {{"Calistigi_Yer", "Çalıştığı Yer"},
                          {"Calistigi_Birim", "Çalıştığı Birim"},
                          {"Gorevi", "Görevi"},
                          {"Giris_Tar", "Giriş Tarihi", Kutu::Tarih},
                          {"Cikis_Tar", "Çıkış Tarihi", Kutu::Tarih},
                          {"Ayrilis_Ned", "Çıkış Sebebi"},
                          {"Maas", "Maaş", Kutu::Sayi},
                          {"Maas_Kur", "Maaş Kuru", Kutu::Arama, {}, &DataModule2->TablePara, "Kisaltma"},
                          {"Sorumlusu", "Sorumlusu"},
                          {"Telefon1", "Telefon"},
                          {"Fax", "Fax"},
                          {"Adres1", "Adres 1"},
                          {"Adres2", "Adres 2"},
                          {"Semt", "Semt"},
                          {"Ilce", "İlçe"},
                          {"Il", "İl"},
                          {"Aciklama", "Açıklama"}}) {
  addEmployeeLine();
  addLongTextButton("Aciklama");
}

// Opened from TFormCocuk with "Ayrıntı". It works on a dataset of its own, with one row for each
// child.
TFormCocukAyrinti::TFormCocukAyrinti(QWidget* parent)
    : TFormPersonelListe(parent, "FormCocukAyrinti", QStringLiteral("Personel Çocuğu Eğitimi Bilgisi"),
                         DataModule2->TableCocukAyrinti,
                         {{"Ad", "Adı"},
                          {"Dogum_Tar", "Doğum Tarihi", Kutu::Tarih},
                          {"Ogrenim", "Öğrenim", Kutu::Liste, personelOgrenimDurumlari()}}) {
  addEmployeeLine();
}

// Ozel_Sart receives the text of the list's Ozel_Sartlar column; the remark beside it can be
// opened in the long-text dialog.
TFormPersonelSart::TFormPersonelSart(QWidget* parent)
    : TFormPersonelListe(parent, "FormPersonelSart", QStringLiteral("Personel Şartları"), DataModule2->TablePersonelSart,
                         {{"Ozel_Sart", "Özel Şart", Kutu::Arama, {}, &DataModule2->TableOzelSart, "Ozel_Sartlar"},
                          {"Aciklama", "Açıklama"}}) {
  addEmployeeLine();
  addLongTextButton("Aciklama");
}

// Passes its own captions, in the order the base expects, and replaces the base's grid columns at
// the end.
TFormArsiv_Maas::TFormArsiv_Maas(QWidget* parent)
    : TFormPersonelListe(parent, "FormArsiv_Maas", QStringLiteral("Geçmiş Personel Maaşları"),
                         DataModule2->ADOQueryGecmis_Personel_Maas,
                         {{"Bas_Tarih", "Başlangıç Tarihi", Kutu::Tarih},
                          {"Bit_Tarih", "Bitiş Tarihi", Kutu::Tarih},
                          {"Maas", "Maaş", Kutu::Sayi}},
                         {"&Yeni (F8)", "&Kaydet (F2)", "Değiştir (F7)", "Sil (Ctrl+F10)", "&İptal (Esc)", "&Kapat (Esc)"}) {
  addEmployeeLine();
  // The history is read afresh for every window; the salary in the price format.
  guard([this] {
    // Closing and reopening would throw away an edit in progress, so in that case the rows are
    // left as they are.
    if (records.editing()) return;
    records.close();
    records.open();
    // Comes after open(), when the fields are there to take the format.
    if (Field* f = fieldIfAny(records, QStringLiteral("Maas"))) f->displayFormat = Fiyat_Formati;
  });
  // The base made these columns without a number format; the new set gives the grid the same price
  // format that the box has.
  QVector<GridColumn> columns{GridColumn{QStringLiteral("Bas_Tarih"), QStringLiteral("Başlangıç Tarihi"), 130},
                              GridColumn{QStringLiteral("Bit_Tarih"), QStringLiteral("Bitiş Tarihi"), 130},
                              GridColumn{QStringLiteral("Maas"), QStringLiteral("Maaş"), 130, Fiyat_Formati}};
  DBGrid1->setColumns(columns);
}

// ---------------------------------------------------------------------------
// Identity data

namespace {

Dataset& kayitlarNufus() { return DataModule2->TableNufus; }

// Stored as text in Kan, so the spelling, blanks and brackets included, has to stay as in the
// saved rows.
QStringList kayitlarKanGruplari() {
  return {QStringLiteral("0 RH(+)"), QStringLiteral("0 RH(-)"),  QStringLiteral("A RH(+)"),  QStringLiteral("A RH(-)"),
          QStringLiteral("B RH(+)"), QStringLiteral("B RH(-)"), QStringLiteral("AB RH(+)"), QStringLiteral("AB RH(-)")};
}

}  // namespace

// One row per window: the employee's own data on the left as a plain copy, the identity boxes
// bound to TableNufus in the middle, the photo on the right. There is no "Yeni" button; "Değiştir"
// starts the row when it is missing.
TFormNufus::TFormNufus(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNufus"));
  setWindowTitle(QStringLiteral("Personel Nüfus Bilgisi"));
  resize(820, 520);
  setAutoEdit(this, false);
  Dataset& n = kayitlarNufus();
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top, 1);

  // The card's own data, shown only.
  auto* kart = new QGridLayout;
  Dataset& p = kayitlarPersonel();
  const struct {
    const char* field;
    const char* caption;
  } card[] = {{"Eleman_Adi", "Adı"},        {"Eleman_Soyadi", "Soyadı"},       {"Baba_Adi", "Baba Adı"},
              {"Anne_Adi", "Anne Adı"},     {"Dogum_Yeri", "Doğum Yeri"},     {"Dogum_Tarihi", "Doğum Tarihi"},
              {"Medeni_Hal", "Medeni Hali"}};
  int row = 0;
  for (const auto& c : card) {
    QLineEdit* e = readOnlyEdit(this, QByteArray(QByteArray("Edit") + c.field).constData());
    e->setMinimumWidth(150);
    Field* f = fieldIfAny(p, QLatin1String(c.field));
    // A missing column gives an empty box. Dates are written as day, month and year, so 5 March
    // 1980 reads "05.03.1980"; other kinds are shown as their text.
    e->setText(!f ? QString()
               : f->dataType() == FieldType::DateTime ? f->asDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))
                                                      : f->asString());
    kart->addWidget(new QLabel(QString::fromUtf8(c.caption), this), row, 0);
    kart->addWidget(e, row++, 1);
  }
  auto* kartKutusu = new QGroupBox(QStringLiteral("Personel"), this);
  kartKutusu->setLayout(kart);
  top->addWidget(kartKutusu);

  auto* boxes = new QGridLayout;
  // The same descriptions the list windows use, so the boxes are made by the same function; the
  // placing is done below.
  const TFormPersonelListe::Alan alanlar[] = {
      {"Uyruk", "Uyruğu"},
      {"Kim_no", "Kimlik No"},
      {"Seri", "Seri"},
      {"Nox", "No"},
      {"Kan", "Kan Grubu", Kutu::Liste, kayitlarKanGruplari()},
      {"Il", "İl"},
      {"Ilce", "İlçe"},
      {"Mah", "Mahalle/Köy"},
      {"CiltNo", "Cilt No"},
      {"AileSNo", "Aile Sıra No"},
      {"SiraNo", "Sıra No"},
      {"Verildi_Yer", "Verildiği Yer"},
      {"Ver_Tar", "Veriliş Tarihi", Kutu::Tarih},
      {"Ver_Nedi", "Veriliş Nedeni", Kutu::Liste,
       {QStringLiteral("İlk"), QStringLiteral("Kayıp"), QStringLiteral("Yenileme")}},
      {"Dini", "Dini", Kutu::Liste,
       {QStringLiteral("İslam"), QStringLiteral("Hıristiyan"), QStringLiteral("Müsevi"), QStringLiteral("Budist"),
        QStringLiteral("Ateist")}},
      {"KayitNo", "Kayıt No"},
  };
  int at = 0;
  for (const auto& a : alanlar) {
    QWidget* w = kayitlarMakeBox(this, a, n);
    // Two boxes to a line, eight lines for the sixteen entries. This simple count has no provision
    // for a memo, which would need a whole line as in TFormPersonelListe.
    boxes->addWidget(new QLabel(QString::fromUtf8(a.caption), this), at / 2, (at % 2) * 2);
    boxes->addWidget(w, at / 2, (at % 2) * 2 + 1);
    controls_.emplace_back(QLatin1String(a.field), w);
    ++at;
  }
  auto* kimlik = new QGroupBox(QStringLiteral("Nüfus Bilgileri"), this);
  kimlik->setLayout(boxes);
  top->addWidget(kimlik, 1);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(150, 180);
  for (int c : {1, 3}) boxes->setColumnStretch(c, 1);
  Image1->setFrameShape(QFrame::Box);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setToolTip(QStringLiteral("Resmi değiştirmek için çift tıklayınız"));
  // A QLabel has no signal for a double click, so eventFilter watches for it.
  Image1->installEventFilter(this);
  top->addWidget(Image1, 0, Qt::AlignTop);

  auto* bar = new QHBoxLayout;
  BitBtnDegis = namedButton(this, "BitBtnDegis", QStringLiteral("Değiştir"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("&Kaydet"));
  BitBtnSil = namedButton(this, "BitBtnSil", QStringLiteral("&Sil"));
  BitBtniptal = namedButton(this, "BitBtniptal", QStringLiteral("&İptal"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat"));
  bar->addStretch(1);
  for (QPushButton* b : {BitBtnDegis, BitBtnKaydet, BitBtnSil, BitBtniptal, BitBtnKapat}) bar->addWidget(b);
  layout->addLayout(bar);

  actions = new EntryActions(this);
  actions->setMainDataset(&n);
  // The first place, for the new button, is empty because this window has none.
  actions->adoptButtons(nullptr, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [] {});  // the one row is started by "Değiştir"
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  listener_ = n.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
    // The photo is loaded again when another row or other data may be showing. A change of the
    // field is not among these events, so Image1DblClick calls showPhoto itself.
    if (e == DataEvent::Opened || e == DataEvent::RecordChanged || e == DataEvent::Posted ||
        e == DataEvent::DataSetChanged)
      showPhoto();
  });
  Buton_Durum();
}

TFormNufus::~TFormNufus() {
  if (DataModule2) kayitlarNufus().removeListener(listener_);
}

QWidget* TFormNufus::control(const QString& field) const {
  for (const auto& [name, w] : controls_)
    if (name.compare(field, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

// Gives an empty path when there is no row, no Resim column or no value. During an edit of the
// first row the dataset may hold no saved row yet, so editing counts as having one.
QString TFormNufus::photoPath() const {
  Dataset& n = kayitlarNufus();
  Field* f = n.active() && (n.editing() || !n.isEmpty()) ? fieldIfAny(n, QStringLiteral("Resim")) : nullptr;
  if (!f || f->isNull()) return {};
  // The column holds the path as the user chose it (UTF-8 in a picture column).
  const QVariant v = f->value();
  // Image1DblClick stores the path as UTF-8 bytes, and this reads them back the same way; a column
  // that gives text is taken as it is.
  return v.userType() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// A path whose file has gone or cannot be read as a picture clears the frame, so the photo of the
// row before does not stay. Otherwise the picture is fitted into 150 by 180 with its proportions
// kept: 300 by 600 becomes 90 by 180.
void TFormNufus::showPhoto() {
  const QString path = photoPath();
  QPixmap picture;
  if (!path.isEmpty() && QFile::exists(path)) picture.load(path);
  if (picture.isNull())
    Image1->clear();
  else
    Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormNufus::Buton_Durum() {
  const bool editing = DataModule2 && kayitlarNufus().editing();
  BitBtnDegis->setEnabled(!editing);
  BitBtnSil->setEnabled(!editing);
  BitBtnKapat->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
}

void TFormNufus::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] {
    kayitlarOpenIfClosed(kayitlarNufus());
    // Called directly because a dataset that was open before the window raises no event to draw
    // the photo.
    showPhoto();
  });
}

// Serves for the first entry as well as for a change: editOnlyRow adds the row when there is none.
// The focus goes to the first box, Uyruk.
void TFormNufus::BitBtnDegisClick() {
  editOnlyRow(kayitlarNufus());
  if (!controls_.empty()) controls_.front().second->setFocus();
}

void TFormNufus::BitBtnKaydetClick() {
  // Takes over the text of the box that still has the focus before the row is posted.
  DataControl::commitFocused();
  Dataset& n = kayitlarNufus();
  if (n.editing()) n.post();
}

void TFormNufus::BitBtnSilClick() {
  Dataset& n = kayitlarNufus();
  if (!n.active() || n.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), QStringLiteral("Kayıt Sil")) !=
      dialogs::Answer::Yes)
    return;
  n.deleteRecord();
  // With the row gone the path is empty, and the frame is cleared.
  showPhoto();
}

void TFormNufus::BitBtniptalClick() {
  Dataset& n = kayitlarNufus();
  if (n.editing()) n.cancel();
  // A picture chosen in the edit is already on show, so after the cancel the saved one has to be
  // drawn again.
  showPhoto();
}

// Outside an edit a double click does nothing. Cancelling the file dialog, or an empty name, keeps
// the picture there is.
void TFormNufus::Image1DblClick() {
  Dataset& n = kayitlarNufus();
  if (!n.editing()) return;
  const std::optional<QString> file = dialogs::openFileName(
      QStringLiteral("Resim Seçiniz"), QString(), QStringLiteral("Resim Dosyaları (*.bmp *.jpg *.jpeg *.png *.gif)"));
  if (!file || file->isEmpty()) return;
  // Only the path is stored, not the picture, so the photo shows only while the file stays where
  // it was. It reaches the database with "Kaydet".
  n.field(QStringLiteral("Resim")).setValue(file->toUtf8());
  showPhoto();
}

bool TFormNufus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
    guard([this] { Image1DblClick(); });
    // The double click is used up here; other events, and those of other widgets, go on to
    // QDialog.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormNufus::done(int result) {
  if (DataModule2) {
    // Closing gives up an edit and closes the identity data.
    guard([] {
      Dataset& n = kayitlarNufus();
      if (n.editing()) n.cancel();
      // The next window therefore opens the data afresh. The cancel stands before it so that no
      // edit is open at the close, and the listener is still in place, which is fine because the
      // window lives until after done().
      n.close();
    });
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Children and spouse

TFormCocuk::TFormCocuk(QWidget* parent) : QDialog(parent) {
  // Has no browsing state: the edit begins when the window is shown and ends with "Tamam", which
  // posts, or with closing, which cancels. That is why there is neither a listener nor a
  // Buton_Durum.
  setObjectName(QStringLiteral("FormCocuk"));
  setWindowTitle(QStringLiteral("Personel Çocuk/Eş Bilgisi"));
  setAutoEdit(this, false);
  Dataset& c = DataModule2->TableCocuk;
  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QGridLayout;
  const TFormPersonelListe::Alan alanlar[] = {
      {"Okul_Oncesi", "Okul Öncesi", Kutu::Sayi}, {"Ilk", "İlk Okul", Kutu::Sayi},
      {"Orta", "Orta Okul", Kutu::Sayi},          {"Lise", "Lise", Kutu::Sayi},
      {"On_Lisans", "Ön Lisans", Kutu::Sayi},     {"Lisans", "Lisans", Kutu::Sayi},
      {"Yuksek_Lisans", "Yüksek Lisans", Kutu::Sayi}, {"Diger", "Diğer", Kutu::Sayi},
      {"Es_Adi", "Anne Adı"},
  };
  int at = 0;
  for (const auto& a : alanlar) {
    QWidget* w = kayitlarMakeBox(this, a, c);
    boxes->addWidget(new QLabel(QString::fromUtf8(a.caption), this), at / 2, (at % 2) * 2);
    boxes->addWidget(w, at / 2, (at % 2) * 2 + 1);
    controls_.emplace_back(QLatin1String(a.field), w);
    ++at;
  }
  auto* calisiyor = new DBCheckBox(QStringLiteral("Anne Çalışıyor"), this);
  calisiyor->setObjectName(QStringLiteral("DBEs_Calisyormu"));
  calisiyor->bind(&c, QStringLiteral("Es_Calisyormu"));
  boxes->addWidget(calisiyor, at / 2, (at % 2) * 2 + 1);
  controls_.emplace_back(QStringLiteral("Es_Calisyormu"), calisiyor);
  layout->addLayout(boxes);

  auto* bar = new QHBoxLayout;
  BitBtnAyrinti = namedButton(this, "BitBtnAyrinti", QStringLiteral("Ayrıntı"));
  BitBtnTamam = namedButton(this, "BitBtnTamam", QStringLiteral("Tamam"));
  BitBtnVazgec = namedButton(this, "BitBtnVazgec", QStringLiteral("&Vazgeç"));
  bar->addWidget(BitBtnAyrinti);
  bar->addStretch(1);
  bar->addWidget(BitBtnTamam);
  bar->addWidget(BitBtnVazgec);
  layout->addLayout(bar);

  auto* keys = new EntryActions(this);
  keys->commandKeys = false;  // Enter and the arrows only
  // The post comes before accept(), because accept() leads to done(), which cancels an edit still
  // open. An exception from the post skips accept(), and the window stays open with what was
  // typed.
  connectGuarded(BitBtnTamam, &QPushButton::clicked, this, [this] {
    DataControl::commitFocused();
    Dataset& d = DataModule2->TableCocuk;
    if (d.editing()) d.post();
    accept();
  });
  // Needs no cancel of its own; reject() goes through done().
  connect(BitBtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
  // The child list uses another dataset, so the row being edited here stays in editing while that
  // window is open.
  connectGuarded(BitBtnAyrinti, &QPushButton::clicked, this, [this] {
    WindowRequest r;
    r.windowClass = QStringLiteral("TFormCocukAyrinti");
    r.owner = this;
    r.showing = Showing::Modal;
    windows::exec(r);
  });
}

// Includes the tick box, which the constructor adds to the list by hand; an unknown column gives
// nullptr.
QWidget* TFormCocuk::control(const QString& field) const {
  for (const auto& [name, w] : controls_)
    if (name.compare(field, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

void TFormCocuk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Starts the edit at once, on the existing row or on a new one, so the boxes can be typed in
  // without a "Değiştir" first.
  guard([] { editOnlyRow(DataModule2->TableCocuk); });
  if (!controls_.empty()) controls_.front().second->setFocus();
}

// After "Tamam" the row is posted and nothing is left to cancel; on the other ways out the changes
// are dropped.
void TFormCocuk::done(int result) {
  if (DataModule2) guard([] {
      Dataset& d = DataModule2->TableCocuk;
      if (d.editing()) d.cancel();
    });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Housing

TFormKonut::TFormKonut(QWidget* parent) : QDialog(parent) {
  // Like TFormCocuk, edits a single row from showing to closing. Is_Yeri stores the caption of the
  // chosen radio button, "Yok" included, so the captions are data and not just wording.
  setObjectName(QStringLiteral("FormKonut"));
  setWindowTitle(QStringLiteral("Personel Konut"));
  setAutoEdit(this, false);
  Dataset& k = DataModule2->TableKonut;
  auto* layout = new QVBoxLayout(this);
  RadioGroupIs_Yeri = new PersonelRadioGroup(
      QStringLiteral("İş Yerinin Tahsis Ettiği  Konut Bilgisi"),
      {QStringLiteral("Yok"), QStringLiteral("Özel Tahsisli"), QStringLiteral("Sıra Tahsisli"),
       QStringLiteral("Görev Tahsisli"), QStringLiteral("Hizmet Tahsisli")},
      this);
  RadioGroupIs_Yeri->setObjectName(QStringLiteral("RadioGroupIs_Yeri"));
  RadioGroupIs_Yeri->bind(&k, QStringLiteral("Is_Yeri"));
  DBCheckBoxKendi_Konut = new DBCheckBox(QStringLiteral("Kendi Konutu Var"), this);
  DBCheckBoxKendi_Konut->setObjectName(QStringLiteral("DBCheckBoxKendi_Konut"));
  DBCheckBoxKendi_Konut->bind(&k, QStringLiteral("Kendi_Konut"));
  DBCheckBoxEs_Konut = new DBCheckBox(QStringLiteral("Eşi Konut Yardımı Alıyor"), this);
  DBCheckBoxEs_Konut->setObjectName(QStringLiteral("DBCheckBoxEs_Konut"));
  DBCheckBoxEs_Konut->bind(&k, QStringLiteral("Es_Konut"));
  layout->addWidget(RadioGroupIs_Yeri);
  layout->addWidget(DBCheckBoxKendi_Konut);
  layout->addWidget(DBCheckBoxEs_Konut);

  auto* bar = new QHBoxLayout;
  BitBtnTamam = namedButton(this, "BitBtnTamam", QStringLiteral("Tamam"));
  BitBtnVazgec = namedButton(this, "BitBtnVazgec", QStringLiteral("&Vazgeç"));
  bar->addStretch(1);
  bar->addWidget(BitBtnTamam);
  bar->addWidget(BitBtnVazgec);
  layout->addLayout(bar);
  // An exception from the post skips accept(), so the window stays open; with accept() first,
  // done() would have cancelled the edit before it was saved.
  connectGuarded(BitBtnTamam, &QPushButton::clicked, this, [this] {
    Dataset& d = DataModule2->TableKonut;
    if (d.editing()) d.post();
    accept();
  });
  connect(BitBtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormKonut::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([] {
    Dataset& k = DataModule2->TableKonut;
    editOnlyRow(k);
    // A new row starts without allotment and with both boxes unticked.
    if (k.state() != DatasetState::Insert) return;
    const std::pair<const char*, const char*> starts[] = {
        {"Is_Yeri", "Yok"}, {"Kendi_Konut", "False"}, {"Es_Konut", "False"}};
    // Only fields still empty are filled, so a value the dataset has given the new row stands. The
    // test is for empty text and not for null, because editOnlyRow may have turned a null Is_Yeri
    // into an empty text already.
    for (const auto& [field, value] : starts)
      if (Field* f = fieldIfAny(k, QLatin1String(field)); f && f->asString().isEmpty())
        f->setValue(QLatin1String(value));
  });
}

// Drops an edit that "Tamam" has not posted; guarded, so that an error in the cancel does not hold
// the window open.
void TFormKonut::done(int result) {
  if (DataModule2) guard([] {
      Dataset& d = DataModule2->TableKonut;
      if (d.editing()) d.cancel();
    });
  QDialog::done(result);
}
