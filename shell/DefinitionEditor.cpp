/*
 * Builds one window design for a table of small lookup lists and runs its new, save, change,
 * delete and cancel steps. A row of kMembers picks the dataset, columns, texts and rules; create()
 * hands it to the constructor, whose build() makes the controls and binds them to a shared
 * dataset. Clicks go through EntryActions to the click methods, which act on the dataset behind
 * DBGrid1, and that dataset's state in turn enables or disables the controls. The first show
 * registers a listener and then opens the lists, so any rebinding of the grid has to come before
 * it. Because the datasets are shared, a flag records whether the pending row was begun in this
 * window, and the destructor takes the listeners off again.
 */
#include "shell/DefinitionEditor.h"

#include <QCloseEvent>
#include <QColor>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/DataModules.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "data/SharedWindows.h"
#include "platform/ColorValue.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

// For texts with Turkish letters, which are UTF-8 in the source; class, object and most field
// names are plain ASCII and go through fromLatin1.
QString u(const char* text) { return QString::fromUtf8(text); }

// What the members add to the common design.
enum class Extra {
  None,
  Warehouse,     // TFormDepo: priority, "Kullanma", address and tax fields
  Colour,        // TFormRenk: the RGB box, its colour button and the show switch
  SalaryState,   // TFormMaasDurum: the premium check box
  Premium,       // TFormPrim: description, long text and the calculation source
  GroupFeature,  // TFormGrupOzellik: group and feature chosen from their lists
};

// Sil on an empty list.
enum class EmptyDelete {
  AskThenNothing,  // asks, then deletes only when there is a row
  Silent,          // asks nothing
  AskThenError,    // asks, then the dataset's refusal goes to the error handling
};

// Columns are filled from the front: entries a member leaves out are zero-initialised, and build()
// stops at the first one with a null field.
struct Column {
  const char* field;
  const char* title;  // nullptr: the field's name
  int width;          // 0: from the field
};

}  // namespace

// The rows of kMembers fill this struct by position, so a field added, removed or moved here has
// to be changed in the same place in every row. Several neighbours are plain bools, where a swap
// would still compile.
struct DefinitionEditor::Member {
  const char* windowClass;
  const char* caption;
  int width, height;
  const char* dataset;   // the shared dataset the grid is designed on
  const char* keyField;  // DBEdit1's field; nullptr: none
  Column columns[3];
  const char* duplicateMessage;  // under "Kayıt Girişi" (duplicateCaption)
  const char* duplicateCaption;
  const char* duplicateKey;  // the fields a row repeats ("A;B"); nullptr: DBEdit1's
  bool emptyTest;  // Kaydet with an empty DBEdit1 only takes it the focus
  EmptyDelete emptyDelete;
  bool keyTable;    // F8, F2, F7, Ctrl+F10, Esc, with the keys in the button captions
  bool keyPreview;  // Enter, Up and Down move between the controls
  bool once;        // one window at a time
  bool upperCase;   // DBEdit1 in capitals
  bool openOnActivate;
  Extra extra;
};

namespace {

using Member = DefinitionEditor::Member;
constexpr const char* kEntry = "Kayıt Girişi";
// Names for the bool positions of the table, so that a row reads "!Keys, Preview" instead of
// "false, true". The name used must match the field at that position, as the compiler sees only
// bools.
constexpr bool Once = true, Keys = true, Preview = true, Upper = true, Empty = true;

// clang-format off
const Member kMembers[] = {
    {"TFormCalismaSekli", "Çalışma Şekli", 319, 220, "TableCalisma_Sekli", "Calisma_Sekli",
     {{"Calisma_Sekli", "Çalışma Şekli", 0}},
     "Girilen Çalışma Şeklinin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormDepartman", "Departman", 319, 220, "TableDepartman", "Departman",
     {{"Departman", nullptr, 0}},
     "Girilen Departman Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormGorev", "Görev", 319, 220, "TableGorev", "Gorev",
     {{"Gorev", "Görev", 0}},
     "Girilen Görevin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, !Preview, !Once, !Upper, false, Extra::None},
    {"TFormMaasDonem", "Maaş Dönemleri", 319, 220, "TableMaasDonem", "MaasDonem",
     {{"MaasDonem", "Maaş Dönem", 0}},
     "Girilen Maaş Döneminin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormMaasDurum", "Maaş Durumu", 509, 429, "TableMaasDurum", "Maas_Durum",
     {{"Maas_Durum", nullptr, 283}},
     "Girilen Kayıtın Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::Silent, Keys, Preview, !Once, !Upper, false, Extra::SalaryState},
    {"TFormMeslek", "Meslek", 319, 220, "TableMeslek", "Meslek",
     {{"Meslek", nullptr, 0}},
     "Girilen Mesleğin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormSendika", "Sendika", 319, 220, "TableSendika", "Sendika",
     {{"Sendika", nullptr, 0}},
     "Girilen Sendikanın Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormYDil", "Yabancı Dil", 319, 220, "TableYDil", "Yabanci_Dil",
     {{"Yabanci_Dil", "Yabancı Dil", 0}},
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormOzelSartlar", "Özel Şartlar", 319, 220, "TableOzelSart", "Ozel_Sartlar",
     {{"Ozel_Sartlar", "Özel Şartı", 154}},
     "Girilen Özel Şartın Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, !Preview, !Once, !Upper, false, Extra::None},
    {"TFormReyon", "Reyon", 319, 220, "TableReyon", "Reyon",
     {{"Reyon", nullptr, 0}},
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::None},
    {"TFormOdeme_Ces", "Ödeme Çeşiti", 298, 215, "TableOdeme_Ces", "Odeme_Cesit",
     {{"Odeme_Cesit", "Ödeme Çeşiti", 0}},
     "Girilen Ödeme Çeşitini Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, true, Extra::None},
    // After a save the data module reads the sorted list again and stands on
    // the saved code (data/DataModule1.cpp).
    {"TFormOzel_Kod", "Özel Kod Tanımlama", 319, 220, "TableOzel_Kod", "Ozel_Kod",
     {{"Ozel_Kod", "Özel Kod", 0}},
     "Girilen Görevin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, "Ozel_Kod;Tip",
     Empty, EmptyDelete::AskThenNothing, !Keys, !Preview, !Once, !Upper, false, Extra::None},
    {"TFormDepo", "Depo", 582, 483, "TableDepo", "Depo",
     {{"Depo", nullptr, 192}, {"Oncelik", "Öncelik", 101}, {"Kullanma", nullptr, 48}},
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, Upper, false, Extra::Warehouse},
    {"TFormRenk", "Renk", 439, 233, "TableRenk", "Renk",
     {{"Renk", nullptr, 134}, {"RGB", nullptr, 133}},
     "Girilen Rengin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     Empty, EmptyDelete::AskThenNothing, !Keys, Preview, !Once, !Upper, false, Extra::Colour},
    {"TFormPrim", "Prim Hesaplama", 435, 254, "TablePrim_Turu", "Prim_Turu",
     {{"Prim_Turu", "Prim Türü", 139}, {"Aciklama", "Açıklama", 140}},
     "Girilen Prim Türünün Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     !Empty, EmptyDelete::AskThenError, !Keys, !Preview, !Once, !Upper, false, Extra::Premium},
    {"TFormGrupOzellik", "Grup Özellikleri", 725, 513, "TableGrupOzellik", nullptr,
     {{"Grup", nullptr, 241}, {"Ozellik", "Özellik", 258}},
     "Lütfen Seçtiğiniz Özelliğin Aynı Grupta Olmadığına Emin Olunuz...!", "Aynı Grup Özelliği", "Grup;Ozellik",
     !Empty, EmptyDelete::AskThenError, !Keys, Preview, Once, !Upper, false, Extra::GroupFeature},
    // The one-column editor the commands bind to further lists; several may
    // be open, also on one list. A refusal other than a repeated text goes
    // to the error handling.
    {"TFormStatu", "Statü", 363, 355, "TableStatu", "Status",
     {{"Status", "Statü", 201}},
     "Girilen Değerin Daha Önce Girilmediğinden Emin Olunuz...!", kEntry, nullptr,
     !Empty, EmptyDelete::Silent, Keys, Preview, !Once, Upper, false, Extra::None},
};
// clang-format on

const Member* memberOf(const QString& windowClass) {
  // Exact, case-sensitive match. The pointer leads into the static table, so an editor can keep a
  // reference to its row for its whole life.
  for (const Member& m : kMembers)
    if (windowClass == QLatin1String(m.windowClass)) return &m;
  return nullptr;
}

// The one group-feature window.
QPointer<DefinitionEditor>& groupFeatureWindow() {
  // QPointer turns null by itself when the window is destroyed, so a closed and deleted window is
  // not taken for an open one. There is a single slot: a second member marked "once" would share
  // it with TFormGrupOzellik and need one of its own.
  static QPointer<DefinitionEditor> window;
  return window;
}

// The colour of a stored value (platform/ColorValue.h); invalid for an
// empty or unreadable text.
QColor colorOf(const QString& stored) { return colorvalue::toColor(stored).value_or(QColor()); }

// Base is the background role of a text field, so the box is filled with the colour while its text
// keeps its own. The palette is changed in a copy and set back, which leaves the other roles as
// they were.
void setBoxColour(QWidget* box, const QColor& c) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, c);
  box->setPalette(p);
}

// The colour box takes the colour of the current row; a row without one
// leaves it as it was.
void showRowColour(QWidget* box, Dataset& colours) {
  // A closed dataset has no current row to read, and this can be called when opening the list has
  // failed.
  if (!colours.active()) return;
  const QColor c = colorOf(textOf(colours, u("RGB")));
  if (c.isValid()) setBoxColour(box, c);
}

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The premium's calculation source: two radio items on one text field.
class SourceGroup : public QGroupBox, public DataControl {
 public:
  explicit SourceGroup(QWidget* parent) : QGroupBox(u("Hesaplama Kaynağı"), parent), DataControl(this) {
    auto* layout = new QHBoxLayout(this);  // two columns
    for (const char* item : {"Kar", "Satış Fiyatı"}) {
      auto* r = new QRadioButton(u(item), this);
      // Qt refuses to uncheck the checked button of an auto-exclusive set. With that switched off,
      // showValue() can clear both items for a row whose field is null or holds another text.
      r->setAutoExclusive(false);
      layout->addWidget(r);
      items_ << r;
      // clicked comes from the user and not from setChecked(), so showing a row never writes to
      // it. The item's label itself is the stored value; when the write is refused, refresh() puts
      // the marks back to what the field holds.
      connect(r, &QRadioButton::clicked, this, [this, r] {
        if (!write(r->text())) refresh();
      });
    }
    refresh();
  }

 protected:
  // The field's text must equal a label exactly: "Kar" checks the first item and clears the
  // second. A missing or null field gives an empty text, which matches neither, so both are
  // cleared.
  void showValue(Field* field) override {
    const QString value = field && !field->isNull() ? field->asString() : QString();
    for (QRadioButton* r : items_) r->setChecked(r->text() == value);
  }
  // When the field may be seen but not written, the items stay enabled and keep their normal look,
  // but mouse clicks pass them by.
  void showState(bool enabled, bool writable) override {
    setEnabled(enabled);
    for (QRadioButton* r : items_) r->setAttribute(Qt::WA_TransparentForMouseEvents, !writable);
  }

 private:
  QList<QRadioButton*> items_;
};

// The grid of the colour list writes each row's text in its colour.
class ColourDelegate : public QStyledItemDelegate {
 public:
  // The grid is the delegate's parent and deletes it; setItemDelegate() takes no ownership. The
  // editor is only pointed to.
  ColourDelegate(DefinitionEditor* editor, DataGrid* grid) : QStyledItemDelegate(grid), editor_(editor), grid_(grid) {}

 protected:
  // The view's row is translated to the dataset's row before the colour is asked for. An invalid
  // colour leaves the palette alone, so that row is drawn like an ordinary grid row.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = editor_->rowTextColor(grid_->datasetRow(index.row()));
    if (c.isValid()) option->palette.setColor(QPalette::Text, c);
  }

 private:
  DefinitionEditor* editor_;
  DataGrid* grid_;
};

}  // namespace

struct DefinitionEditor::Private {
  explicit Private(const Member& m) : member(m) {}
  const Member& member;
  bool shown = false;
  bool ownEdit = false;  // the pending row was begun here
  // The dataset the listener was registered with, kept apart from the grid's present one so that
  // the destructor removes the listener from the right place.
  Dataset* listened = nullptr;
  int listener = 0;
  Dataset* settings = nullptr;  // TableSistem, while the colour window follows it
  int settingsListener = 0;
  // Set only when this window itself put the settings row into editing, so that closing does not
  // post an edit begun elsewhere.
  bool settingsEditedHere = false;
  // The colour window's RGB box and its button.
  DBEdit* rgb = nullptr;
  QPushButton* colourButton = nullptr;
  DBCheckBox* showColours = nullptr;
  QWidget* featureBox = nullptr;  // TFormGrupOzellik: where a refused save puts the focus
};

QStringList DefinitionEditor::windowClasses() {
  QStringList out;
  for (const Member& m : kMembers) out << QString::fromLatin1(m.windowClass);
  return out;
}

// Always makes a new window, even for a "once" member; the test for an open one is in
// fromRequest(). Here the new window is only remembered for that test.
DefinitionEditor* DefinitionEditor::create(const QString& windowClass) {
  const Member* m = memberOf(windowClass);
  if (!m) return nullptr;
  auto* editor = new DefinitionEditor(*m);
  if (m->once) groupFeatureWindow() = editor;
  return editor;
}

QWidget* DefinitionEditor::fromRequest(const QString& windowClass, const WindowRequest& request) {
  const Member* m = memberOf(windowClass);
  if (!m) return nullptr;
  // If the remembered window cannot be brought to the front, the condition fails and a new one is
  // made. A null result therefore means either an unknown class or a window that is already in
  // front.
  if (m->once && groupFeatureWindow() && windows::bringToFront(windowClass)) return nullptr;
  DefinitionEditor* editor = create(windowClass);
  if (!request.caption.isEmpty()) editor->setWindowTitle(request.caption);
  return editor;
}

// Private has to exist before build() runs, since build() reads the member from it.
DefinitionEditor::DefinitionEditor(const Member& member) : d(std::make_unique<Private>(member)) { build(); }

// The listeners capture this window, while the datasets belong to the data modules and can live
// on; left registered, they would be called with a dangling pointer.
DefinitionEditor::~DefinitionEditor() {
  if (d->listened) d->listened->removeListener(d->listener);
  if (d->settings) d->settings->removeListener(d->settingsListener);
}

// For operations that cannot go on without a dataset: it throws where keyDataset() returns
// nullptr. Painting, button updates and closing use keyDataset(), because there a missing list is
// no error.
Dataset& DefinitionEditor::list() const {
  Dataset* ds = DBGrid1->dataset();
  if (!ds) throw DatabaseError(u("%1: DBGrid1 bir listeye bağlı değil").arg(objectName()));
  return *ds;
}

Dataset* DefinitionEditor::keyDataset() const { return DBGrid1->dataset(); }

void DefinitionEditor::build() {
  const Member& m = d->member;
  const QString windowClass = QString::fromLatin1(m.windowClass);
  // Drops the leading T of the class name: "TFormDepo" becomes "FormDepo".
  setObjectName(windowClass.mid(1));
  setWindowTitle(u(m.caption));
  resize(m.width, m.height);
  setAutoEdit(this, false);  // the list changes only after Yeni or Değiştir
  Dataset* ds = sharedDataset(QString::fromLatin1(m.dataset));
  // Thrown before any listener is registered. The destructor does not run for an object whose
  // constructor throws, so a listener added earlier would stay behind.
  if (!ds) throw DatabaseError(u("%1: %2 veri kümesi yok").arg(windowClass, QString::fromLatin1(m.dataset)));

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  left->addLayout(form);
  outer->addLayout(left, 1);

  const auto edit = [&](const char* name, const char* field, const char* label) {
    auto* e = named(new DBEdit(this), name);
    e->bind(ds, QString::fromLatin1(field));
    form->addRow(u(label), e);
    return e;
  };

  // TFormGrupOzellik has no key field, so DBEdit1 stays nullptr there; this is why the click
  // methods test it before use.
  if (m.keyField) {
    DBEdit1 = named(new DBEdit(this), "DBEdit1");
    DBEdit1->bind(ds, QString::fromLatin1(m.keyField));
    DBEdit1->setUpperCase(m.upperCase);
    // Beside the other fields it has a label; alone it is named by the grid's
    // title, which a command rebinding it sets too.
    if (m.extra == Extra::Warehouse || m.extra == Extra::Colour || m.extra == Extra::Premium)
      form->addRow(u(m.columns[0].title ? m.columns[0].title : m.columns[0].field), DBEdit1);
    else
      form->addRow(DBEdit1);
  }

  switch (m.extra) {
    case Extra::None: break;
    case Extra::Warehouse: {
      edit("DBEdit2", "Oncelik", "Öncelik");
      auto* unused = named(new DBCheckBox(u("Kullanma"), this), "DBCheckBox1");
      unused->bind(ds, u("Kullanma"));
      form->addRow(QString(), unused);
      const struct {
        const char *name, *field, *label;
      } address[] = {
          {"DBEdit3", "Adres1", "Adres1"},
          {"DBEdit4", "Adres2", "Adres2"},
          {"DBEdit5", "Semt", "Semt"},
          {"DBEdit6", "Ilce", "İlçe"},
          {"DBEdit7", "Il_Bilgisi", "İl"},
          {"DBEdit8", "Vergi_Dairesi", "V.Daire"},
          {"DBEdit9", "Vergi_Numarasi", "V.Numarası"},
      };
      for (const auto& a : address) edit(a.name, a.field, a.label);
      break;
    }
    case Extra::Colour: {
      d->rgb = named(new DBEdit(this), "DBEdit2");
      d->rgb->bind(ds, u("RGB"));
      d->colourButton = namedButton(this, "SpeedButton1", u("..."));
      d->colourButton->setFixedWidth(28);
      auto* row = new QHBoxLayout;
      row->addWidget(d->rgb, 1);
      row->addWidget(d->colourButton);
      form->addRow(u("RGB"), row);
      connectGuarded(d->colourButton, &QPushButton::clicked, this, [this] {
        Dataset& colours = list();
        // The button is disabled while browsing, but the state is tested again here because
        // setting a field needs the row in editing.
        if (!colours.editing()) return;
        // The dialog starts from the row's stored colour, or from an invalid one when the text is
        // empty or unreadable. Cancelling gives no value and leaves both the box and the field
        // untouched.
        const std::optional<QColor> chosen = dialogs::chooseColor(colorOf(textOf(colours, u("RGB"))), u("Renk"));
        if (!chosen) return;
        setBoxColour(d->rgb, *chosen);
        colours.field(u("RGB")).setValue(colorvalue::toText(*chosen));
      });
      break;
    }
    case Extra::SalaryState: {
      auto* premium = named(new DBCheckBox(u("Prim"), this), "DBCheckBox1");
      // The field is spelled "Pirim" although the label says "Prim"; the binding depends on the
      // field's spelling.
      premium->bind(ds, u("Pirim"));
      form->addRow(QString(), premium);
      break;
    }
    case Extra::Premium: {
      auto* description = named(new DBEdit(this), "DBEdit2");
      description->bind(ds, u("Aciklama"));
      auto* more = namedButton(this, "SpeedButton1", u("..."));
      more->setFixedWidth(28);
      auto* row = new QHBoxLayout;
      row->addWidget(description, 1);
      row->addWidget(more);
      form->addRow(u("Açıklama"), row);
      auto* source = named(new SourceGroup(this), "RadioGroup1");
      source->bind(ds, u("Hesaplama_Kay"));
      form->addRow(source);
      // list() is looked up at the click, so the long text belongs to the dataset the grid shows
      // at that moment.
      connectGuarded(more, &QPushButton::clicked, this, [this] { editLongText(list(), u("Aciklama"), this); });
      break;
    }
    case Extra::GroupFeature: {
      auto* group = named(new DBLookupCombo(this), "DBLookupComboBox1");
      // Both boxes take their choices from other datasets and write the choice into the list's own
      // row. Those two datasets are opened in openLists(), ahead of the list itself.
      group->setList(&DataModule2->TableMal_Grup, u("Mal_Grup"), u("Mal_Grup"));
      group->bind(ds, u("Grup"));
      form->addRow(u("Grup"), group);
      auto* feature = named(new DBLookupCombo(this), "DBLookupComboBox2");
      feature->setList(&DataModule2->TableOzellik, u("Ozellik"), u("Ozellik"));
      feature->bind(ds, u("Ozellik"));
      form->addRow(u("Özellik"), feature);
      d->featureBox = feature;
      break;
    }
  }

  DBGrid1 = named(new DataGrid(this), "DBGrid1");
  DBGrid1->setDataset(ds);
  QVector<GridColumn> columns;
  for (const Column& c : m.columns) {
    // TFormRenk, for example, fills two of the three entries: the loop adds "Renk" and "RGB" and
    // ends at the third, whose field is null.
    if (!c.field) break;
    GridColumn g;
    g.fieldName = QString::fromLatin1(c.field);
    g.caption = c.title ? u(c.title) : g.fieldName;
    g.width = c.width;
    columns << g;
  }
  DBGrid1->setColumns(columns);
  // Rows are changed through the edits only, so that every change passes the checks in
  // BitBtnKaydetClick().
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  left->addWidget(DBGrid1, 1);

  if (m.extra == Extra::Colour) {
    DBGrid1->view()->setItemDelegate(new ColourDelegate(this, DBGrid1));
    d->showColours = named(new DBCheckBox(u("Renk Gösterme Ayarı"), this), "DBCheckBox1");
    d->settings = &DataModule2->TableSistem;
    // Unlike the other controls this box is bound to the settings table, not to the colour list,
    // so Yeni, Kaydet and İptal do not touch it.
    d->showColours->bind(d->settings, u("Renk_Goster"));
    // The settings row is edited only while the box has the focus.
    d->showColours->installEventFilter(this);
    // rowTextColor() reads the switch at each paint, so a repaint is enough to show a change and
    // the rows need not be read again. Mere movement in the settings table changes no colour and
    // is left out.
    d->settingsListener = d->settings->addListener([this](DataEvent e, Field*) {
      if (e != DataEvent::Scrolled) DBGrid1->view()->viewport()->update();
    });
    left->addWidget(d->showColours);
  }

  // The buttons in their frame on the right.
  const bool keys = m.keyTable;
  auto* frame = named(new QGroupBox(this), "GroupBox1");
  auto* buttons = new QVBoxLayout(frame);
  BitBtnYeni = namedButton(frame, "BitBtnYeni", keys ? u("&Yeni (F8)") : u("&Yeni"));
  BitBtnKaydet = namedButton(frame, "BitBtnKaydet", keys ? u("&Kaydet (F2)") : u("&Kaydet"));
  BitBtnDegis = namedButton(frame, "BitBtnDegis", keys ? u("&Değiştir (F7)") : u("&Değiştir"));
  BitBtnSil = namedButton(frame, "BitBtnSil", keys ? u("&Sil (Ctrl+F10)") : u("&Sil"));
  BitBtniptal = namedButton(frame, "BitBtniptal", keys ? u("&İptal (Esc)") : u("&İptal"));
  BitBtn1 = namedButton(frame, "BitBtn1", keys ? u("&Kapat (Esc)") : u("&Kapat"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn1}) {
    if (m.extra == Extra::GroupFeature) b->setFixedWidth(165);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  outer->addWidget(frame);

  actions = new EntryActions(this);
  // The same flag chose the button captions above, so the keys a caption promises and the keys
  // that work stay in step.
  actions->commandKeys = m.keyTable;
  actions->moveKeys = m.keyPreview;
  actions->adoptButton(EntryActions::New, BitBtnYeni);
  actions->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions->adoptButton(EntryActions::Change, BitBtnDegis);
  actions->adoptButton(EntryActions::Delete, BitBtnSil);
  actions->adoptButton(EntryActions::Cancel, BitBtniptal);
  actions->adoptButton(EntryActions::Close, BitBtn1);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { BitBtn1Click(); });
  // Brings the controls into line with the dataset after each update. The dataset is looked up
  // anew each time, so a rebound grid is followed; with none at all the window counts as browsing.
  actions->afterUpdate = [this] {
    const Dataset* ds = keyDataset();
    Butonlari_Ayarla(!(ds && ds->editing()));
  };
  actions->setMainDataset(ds);
}

// While a row is pending the grid is disabled, so the user cannot move off the row there, and
// Kapat is too: the way out is Kaydet, İptal or the window frame, which leads to closeEvent().
void DefinitionEditor::Butonlari_Ayarla(bool Browsing) {
  for (QWidget* w : {static_cast<QWidget*>(BitBtnYeni), static_cast<QWidget*>(BitBtnDegis),
                     static_cast<QWidget*>(BitBtnSil), static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(DBGrid1)})
    w->setEnabled(Browsing);
  BitBtnKaydet->setEnabled(!Browsing);
  BitBtniptal->setEnabled(!Browsing);
  if (d->colourButton) d->colourButton->setEnabled(!Browsing);
}

QColor DefinitionEditor::rowTextColor(int datasetRow) const {
  if (d->member.extra != Extra::Colour || datasetRow < 0) return {};
  // Compared as exact text: anything but "True", an empty setting included, leaves the rows in the
  // grid's own colour.
  if (setting(u("Renk_Goster")) != QLatin1String("True")) return {};
  const Dataset* ds = keyDataset();
  const Field* rgb = ds && ds->active() ? ds->findField(u("RGB")) : nullptr;
  // A paint may ask for a row the dataset no longer has; with 5 records the valid rows are 0 to 4,
  // and row 5 gets no colour.
  if (!rgb || datasetRow >= ds->recordCount()) return {};
  // Read by row number, so painting does not have to move the current row, which is shared with
  // the other users of the dataset.
  return colorOf(ds->valueAt(datasetRow, rgb->index()).toString());
}

// ---------------------------------------------------------------------------
// Window life

void DefinitionEditor::openLists() {
  // The lookup lists come first, so that the two boxes have their choices when the rows arrive. A
  // dataset that is already open is left as it is.
  if (d->member.extra == Extra::GroupFeature) {
    for (Dataset* ds : {&DataModule2->TableOzellik, &DataModule2->TableMal_Grup})
      if (!ds->active()) ds->open();
  }
  Dataset& ds = list();
  if (!ds.active()) ds.open();
}

void DefinitionEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the window is shown again. A second pass would register
  // another listener and lose the number of the first, which could then not be removed.
  if (d->shown) return;
  d->shown = true;
  // A command may have bound the grid to another list before the window
  // shows: the buttons and keys follow that one.
  Dataset* ds = keyDataset();
  actions->setMainDataset(ds);
  if (ds) {
    d->listened = ds;
    d->listener = ds->addListener([this](DataEvent e, Field*) {
      // Forgetting the dataset here keeps the destructor from calling removeListener() on an
      // object that is gone.
      if (e == DataEvent::Destroyed) {
        d->listened = nullptr;
        return;
      }
      // Saving or cancelling ends this window's claim on the row, wherever it was done. Without
      // this, a row begun later in another window on the same list would be asked about when this
      // one closes.
      if (e == DataEvent::StateChanged && !d->listened->editing()) d->ownEdit = false;
      // The colour box takes the colour of the row it comes to.
      if (d->rgb && (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::DataSetChanged))
        showRowColour(d->rgb, *d->listened);
    });
  }
  guard([this] { openLists(); });
  // A list that was already open sends no Opened event, so the box is given its first colour here.
  if (d->rgb && keyDataset()) showRowColour(d->rgb, *keyDataset());
  actions->updateButtons();
  DBGrid1->view()->setFocus();
}

bool DefinitionEditor::event(QEvent* event) {
  // Only TFormOdeme_Ces asks for this: its list is opened again if it was closed while another
  // window was active. Activations before the first show are passed over, as showEvent() does the
  // opening.
  if (event->type() == QEvent::WindowActivate && d->member.openOnActivate && d->shown) guard([this] { openLists(); });
  return QWidget::event(event);
}

void DefinitionEditor::closeEvent(QCloseEvent* event) {
  // A row begun here and not saved is not left pending in the shared list.
  if (Dataset* ds = keyDataset(); ds && d->ownEdit && ds->editing()) {
    // Closing does not take the focus out of an edit first, so its text may not have reached the
    // field yet; it has to be there before the question about saving.
    guard([] { DataControl::commitFocused(); }, ShowAs::Warning);  // what is typed belongs to the row
    Kaydetme_Sor(*ds, windowTitle());
  }
  // The window can close with the focus still in the switch; a settings row begun here is then
  // posted now and not left in editing.
  if (d->settings && d->settingsEditedHere && d->settings->editing()) guard([this] { d->settings->post(); });
  event->accept();
}

// ---------------------------------------------------------------------------
// Operations

void DefinitionEditor::BitBtnYeniClick() {
  Dataset& ds = list();
  ds.append();
  // Set after append(): should the dataset leave an earlier edit on the way, the listener would
  // clear a flag set before. If append() throws, neither the flag nor the buttons change.
  d->ownEdit = true;
  Butonlari_Ayarla(false);
  if (DBEdit1 && d->member.extra != Extra::GroupFeature) DBEdit1->setFocus();
}

bool DefinitionEditor::repeatsARow(Dataset& ds) const {
  QStringList names;
  // "Ozel_Kod;Tip" gives two names, so the same code under another Tip is no repeat. Without such
  // a key the name comes from DBEdit1's present field rather than the table, so an edit bound to
  // another list is checked on that list's field.
  if (d->member.duplicateKey)
    names = u(d->member.duplicateKey).split(QLatin1Char(';'));
  else if (DBEdit1 && DBEdit1->field())
    names << DBEdit1->field()->fieldName();
  return repeatsAnotherRow(ds, names);
}

void DefinitionEditor::BitBtnKaydetClick() {
  Dataset& ds = list();
  // Everything below reads the field or the edit, so what is still being typed has to be written
  // first; a shortcut key does not move the focus out of the edit.
  DataControl::commitFocused();
  if (!ds.editing()) return;
  const Member& m = d->member;
  if (DBEdit1 && m.upperCase) {
    if (Field* key = DBEdit1->field()) {
      const QString text = key->asString(), upper = turkish::toUpper(text);
      // Done before the repeat test, so that the text compared is the one that will be saved. A
      // text already in capitals is not written again.
      if (upper != text) key->setValue(upper);
    }
  }
  // Blanks alone count as empty. The row stays in editing, and no message is shown.
  if (m.emptyTest && DBEdit1 && DBEdit1->text().trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  // A repeated text is told in the list's own words: found by a bound count
  // before the save, or refused by the list's key when another workstation
  // saved it meanwhile. Any other refusal goes to the error handling.
  bool repeated = repeatsARow(ds);
  // Three outcomes: a clean post gives true with repeated still false; a unique key violation is
  // caught inside, so guard() gives true with repeated set; any other error is rethrown to
  // guard(), which gives false, and the method ends with the row still pending.
  if (!repeated && !guard([&] {
        try {
          ds.post();
        } catch (const DatabaseError& e) {
          if (!e.uniqueKeyViolated()) throw;
          repeated = true;
        }
      }))
    return;
  if (!repeated) {
    Butonlari_Ayarla(true);
    return;
  }
  // The row stays in editing after the message, so the user can correct the text and save again or
  // cancel.
  dialogs::warning(u(m.duplicateMessage), u(m.duplicateCaption));
  if (d->featureBox)
    d->featureBox->setFocus();
  else if (DBEdit1)
    DBEdit1->setFocus();
}

void DefinitionEditor::BitBtnDegisClick() {
  Dataset& ds = list();
  // Edits the row the grid stands on; as in BitBtnYeniClick(), the flag and the buttons change
  // only once the dataset has accepted.
  ds.edit();
  d->ownEdit = true;
  Butonlari_Ayarla(false);
  if (DBEdit1 && d->member.extra != Extra::GroupFeature) DBEdit1->setFocus();
}

void DefinitionEditor::BitBtniptalClick() {
  Dataset& ds = list();
  // Cancelling is skipped when nothing is pending, but the buttons are set in either case, so they
  // return to browsing even if the row was already ended elsewhere.
  if (ds.editing()) ds.cancel();
  Butonlari_Ayarla(true);
}

void DefinitionEditor::BitBtnSilClick() {
  Dataset& ds = list();
  const EmptyDelete rule = d->member.emptyDelete;
  // Silent skips the question only for an empty list; with a row present it asks like the other
  // rules.
  if (rule == EmptyDelete::Silent && ds.isEmpty()) return;
  if (dialogs::question(u("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), u("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  // No test for an empty list here: the dataset's own refusal is the message the user is meant to
  // see, and guard() shows it.
  if (rule == EmptyDelete::AskThenError) {
    guard([&] { ds.deleteRecord(); });
    return;
  }
  // Tested after the question, so on an empty list a Yes simply does nothing.
  if (!ds.isEmpty()) ds.deleteRecord();
}

void DefinitionEditor::BitBtn1Click() { closeWindow(this); }

// The show switch edits the settings row while it has the focus and saves it
// when the focus leaves.
bool DefinitionEditor::eventFilter(QObject* watched, QEvent* event) {
  if (d->showColours && watched == d->showColours && d->settings) {
    Dataset& settings = *d->settings;
    if (event->type() == QEvent::FocusIn && settings.active() && !settings.editing()) {
      // The flag is set only if edit() succeeded, which guard() reports; otherwise closeEvent()
      // would take the edit for its own.
      if (guard([&] { settings.edit(); })) d->settingsEditedHere = true;
    } else if (event->type() == QEvent::FocusOut && settings.editing()) {
      guard([&] { settings.post(); });
      d->settingsEditedHere = false;
    }
  }
  // The event is passed on, since the box still needs its focus events; returning true would
  // swallow them.
  return QWidget::eventFilter(watched, event);
}
