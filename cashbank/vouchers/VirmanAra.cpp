/*
 * Searches transfer vouchers line by line and hands the chosen row back to the window that opened
 * it. One table, kColumns, feeds both the select list and the list of result names. Filtrele turns
 * the boxes into a statement with bound values and reopens the dataset; the grid shows that
 * dataset. A listener on the same dataset runs Basliklar whenever the current row may have
 * changed, so the column titles follow the kind of the row. Filtrele can throw UserError, so the
 * button and the F11 key both reach it through a guarded call.
 */
#include "cashbank/vouchers/VirmanAra.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormVirmanAra* FormVirmanAra = nullptr;

namespace {

// The voucher's columns, then the line's: table, column, the name the
// result gives it.
const struct {
  const char *table, *column, *name;
} kColumns[] = {
    {"SQLVirman", "Kayit_no", "Kayit_no"},
    {"SQLVirman", "Virman_no", "Virman_no"},
    {"SQLVirman", "Giris_Tar", "Giris_Tar"},
    {"SQLVirman", "Aciklama", "Aciklama"},
    {"SQLVirman", "Borc_Toplam", "Borc_Toplam"},
    {"SQLVirman", "Alacak_Toplam", "Alacak_Toplam"},
    {"SQLVirman", "Borc_Toplam_TL", "Borc_Toplam_TL"},
    {"SQLVirman", "Alacak_Toplam_TL", "Alacak_Toplam_TL"},
    {"SQLVirman", "Doviz", "Doviz"},
    {"SQLVirman", "Belge_No", "Belge_No"},
    {"SQLVirman", "Personel", "Personel"},
    {"SQLVirman_Alt", "Kayit_no", "Kayit_no_1"},
    {"SQLVirman_Alt", "Islem_No", "Islem_No"},
    {"SQLVirman_Alt", "Vade_Tar", "Vade_Tar"},
    {"SQLVirman_Alt", "Cari_Kod", "Cari_Kod"},
    {"SQLVirman_Alt", "Cari_Ad", "Cari_Ad"},
    {"SQLVirman_Alt", "Cari_Soyad", "Cari_Soyad"},
    {"SQLVirman_Alt", "Borc", "Borc"},
    {"SQLVirman_Alt", "Alacak", "Alacak"},
    {"SQLVirman_Alt", "Borc_TL", "Borc_TL"},
    {"SQLVirman_Alt", "Alacak_TL", "Alacak_TL"},
    {"SQLVirman_Alt", "Doviz", "Doviz_1"},
    {"SQLVirman_Alt", "Aciklama", "Aciklama_1"},
    {"SQLVirman_Alt", "Islem_Tipi", "Islem_Tipi"},
    {"SQLVirman_Alt", "Cari_Muh_Kod", "Cari_Muh_Kod"},
    {"SQLVirman_Alt", "Muhasebe_Kodu", "Muhasebe_Kodu"},
};

}  // namespace

// Each entry becomes one term, for instance "SQLVirman_Alt.Doviz As Doviz_1". The alias has to be
// unique across both tables, because grid columns and callers find a value by that name alone.
QString voucherLineColumns() {
  QStringList list;
  for (const auto& c : kColumns) list << L("%1.%2 As %3").arg(L(c.table), L(c.column), L(c.name));
  return list.join(L(","));
}

// Walks the same table as voucherLineColumns, so the two orders cannot drift apart when a column
// is added.
QStringList voucherLineColumnNames() {
  QStringList names;
  for (const auto& c : kColumns) names << L(c.name);
  return names;
}

namespace {

// The values are the positions of the entries in ComboBox1, and Filtrele compares them with its
// current index. A reordering of the items there needs the same change here.
enum DateChoice { Onemsiz = 0, VoucherDate = 1, DueDate = 2 };

// The design titles of the columns that follow the row's kind.
const char* const kCodeTitle = "Cari Kod";
const char* const kNameTitle = "Ad";
const char* const kSurnameTitle = "Soyad";

}  // namespace

TFormVirmanAra::TFormVirmanAra(QWidget* parent)
    : PickerDialog(parent), rows_(std::make_unique<Dataset>()), ADOQueryVirmanAra(*rows_) {
  setObjectName(L("FormVirmanAra"));
  setWindowTitle(L("Virman Ara"));
  setFixedSize(1040, 500);
  ADOQueryVirmanAra.name = L("ADOQueryVirmanAra");
  // Without a data module the window can still be built, but its dataset gets no connection here.
  if (DataModule1) ADOQueryVirmanAra.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGridLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->addItems({Metin_Onemsiz, Metin_Tarih, Metin_Vade_Tarihi});
  ComboBox1->setCurrentIndex(Onemsiz);
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  band->addWidget(namedLabel(this, "Label1", L("Tarih")), 0, 0);
  band->addWidget(ComboBox1, 0, 1);
  band->addWidget(DateTimePicker1, 0, 2);
  band->addWidget(DateTimePicker2, 0, 3);

  // Read-only: the code that Filtrele uses comes from SpeedButton1Click, not from typing.
  Edit1 = readOnlyEdit(this, "Edit1");
  Edit2 = readOnlyEdit(this, "Edit2");
  // Click focus keeps the name box out of the Tab chain while its text can still be selected with
  // the mouse.
  Edit2->setFocusPolicy(Qt::ClickFocus);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Cari Hesap Seç (F5)"));
  band->addWidget(namedLabel(this, "Label2", L("Cari Kod")), 1, 0);
  band->addWidget(Edit1, 1, 1);
  band->addWidget(Edit2, 1, 2, 1, 2);
  band->addWidget(SpeedButton1, 1, 4, Qt::AlignLeft);

  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  // The texts are also the values bound against Islem_Tipi in Filtrele, so they have to match the
  // kinds stored on the lines. Index 0 adds no condition.
  ComboBox2->addItems({Metin_Onemsiz, Tur_Cari, Tur_Kasa, Tur_Banka});
  ComboBox2->setCurrentIndex(0);
  BitBtn3 = namedButton(this, "BitBtn3", L("Filitre Et (F11)"));
  band->addWidget(namedLabel(this, "Label3", L("İşlem Tipi")), 2, 0);
  band->addWidget(ComboBox2, 2, 1);
  band->addWidget(BitBtn3, 2, 3, Qt::AlignRight);
  band->setColumnStretch(2, 1);
  band->setColumnStretch(3, 1);
  band->setColumnStretch(5, 2);
  layout->addLayout(band);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const QString amount = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  const QString day = L("dd.mm.yyyy");
  // clang-format off
  QVector<GridColumn> columns = {
      {L("Islem_Tipi"), L("İşlem Tipi"), 85},
      {L("Virman_no"), L("Virman No"), 95},
      {L("Giris_Tar"), L("Tarih"), 105, day},
      {L("Belge_No"), L("Belge No"), 80},
      {L("Vade_Tar"), L("Vade"), 105, day},
      {L("Cari_Kod"), L(kCodeTitle), 95},
      {L("Cari_Ad"), L(kNameTitle), 100},
      {L("Cari_Soyad"), L(kSurnameTitle), 100},
      {L("Borc"), L("Borç"), 90, amount},
      {L("Alacak"), L("Alacak"), 90, amount},
      {L("Doviz_1"), L("Döviz"), 55},
  };
  // clang-format on
  for (GridColumn& c : columns) c.name = L("dxDBGrid1") + c.fieldName;
  // By now each column carries a name made of "dxDBGrid1" and its field, for instance
  // "dxDBGrid1Cari_Kod". Basliklar finds its three columns by these names.
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(&ADOQueryVirmanAra);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setListColors();
  setList(dxDBGrid1);
  layout->addWidget(dxDBGrid1, 1);
  addOkCancel(layout);

  setTabOrder(ComboBox1, DateTimePicker1);
  setTabOrder(DateTimePicker1, DateTimePicker2);
  setTabOrder(DateTimePicker2, Edit1);
  setTabOrder(Edit1, ComboBox2);
  setTabOrder(ComboBox2, dxDBGrid1->view());
  setTabOrder(dxDBGrid1->view(), BitBtn1);

  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Filtrele(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  // Closing counts too: without a row the titles have to fall back to the design ones.
  listener_ = ADOQueryVirmanAra.addListener([this](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::Opened:
      case DataEvent::Closed:
      case DataEvent::Scrolled:
      case DataEvent::DataSetChanged: Basliklar(); break;
      default: break;
    }
  });
  FormVirmanAra = this;
}

TFormVirmanAra::~TFormVirmanAra() {
  // The child widgets are destroyed by the base class, after the members of this class. The grid
  // therefore lets go of the dataset here, before rows_ is freed, and the listener, which captures
  // this, is removed first.
  ADOQueryVirmanAra.removeListener(listener_);
  dxDBGrid1->setDataset(nullptr);
  // A window created later may have taken over the global pointer, which then must not be cleared.
  if (FormVirmanAra == this) FormVirmanAra = nullptr;
}

// Conditions and parameters are added in the same branches, so each name in the text has its
// value. The date check comes before the dataset is closed, which is why a refusal leaves the old
// result on show.
void TFormVirmanAra::Filtrele() {
  const int dates = ComboBox1->currentIndex();
  const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
  if (dates != Onemsiz && from > to)
    throw UserError(L("Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz...!"), L("Tarih"));
  // The constant condition lets each filter below start with "and", whichever of them is the first
  // in use.
  QString sql = L("Select ") + voucherLineColumns() +
                L("\nFrom SQLVirman_Alt\nJoin SQLVirman On SQLVirman.Kayit_no=SQLVirman_Alt.Islem_No\nWhere 1=1");
  SqlParams params;
  // Whole days: a value with a time on the last day is still in, the next
  // day's midnight is not.
  if (dates != Onemsiz) {
    // The column is one of two fixed names and so may go into the text; the dates themselves are
    // bound.
    const QString column = dates == VoucherDate ? L("SQLVirman.Giris_Tar") : L("SQLVirman_Alt.Vade_Tar");
    sql += L("\nand %1>=:Tarih1 and %1<:Tarih2").arg(column);
    // With 5 March in both boxes the range runs from 5 March 00:00 up to, but not including, 6
    // March 00:00, which is that one whole day.
    params.append({L("Tarih1"), QDateTime(from, QTime(0, 0))});
    params.append({L("Tarih2"), QDateTime(to.addDays(1), QTime(0, 0))});
  }
  if (ComboBox2->currentIndex() > 0) {
    sql += L("\nand SQLVirman_Alt.Islem_Tipi=:Islem_Tipi");
    params.append({L("Islem_Tipi"), ComboBox2->currentText()});
  }
  if (!Edit1->text().isEmpty()) {
    sql += L("\nand SQLVirman_Alt.Cari_Kod=:Cari_Kod");
    params.append({L("Cari_Kod"), Edit1->text()});
  }
  // The line's key comes last, so lines of one voucher keep a fixed order between runs.
  sql += L("\nOrder By SQLVirman.Giris_Tar,SQLVirman.Virman_no,SQLVirman_Alt.Kayit_no");
  Dataset& q = ADOQueryVirmanAra;
  q.close();
  q.setSql(sql);
  for (const auto& p : params) q.setParam(p.first, p.second);
  q.open();
}

void TFormVirmanAra::SpeedButton1Click() {
  // An empty row means a cancelled pick. Edit1 is then emptied as well, so the next filter no
  // longer narrows by account; the result on show does not change until Filtrele runs.
  const QVariantMap row = windows::pickRow(L("TFormCari_Ara"), this);
  Edit1->setText(row.value(L("Cari_Kod")).toString());
  Edit2->setText(!row.isEmpty() ? row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString()
                                : QString());
}

void TFormVirmanAra::Basliklar() {
  Dataset& q = ADOQueryVirmanAra;
  // The listener also calls this for a closed or empty dataset, so the row is read only when there
  // is one.
  const QString kind = q.active() && !q.isEmpty() ? textOf(q, L("Islem_Tipi")) : QString();
  const char *code = kCodeTitle, *name = kNameTitle, *surname = kSurnameTitle;
  if (kind == Tur_Kasa) {
    // A cash desk has no names.
    code = "Kasa Kodu";
    name = surname = "";
  } else if (kind == Tur_Cari) {
    code = "Cari Kodu";
    name = "Adı";
    surname = "Soyadı";
  } else if (kind == Tur_Banka) {
    code = "Hesap No";
    name = "Banka";
    surname = "Şube";
  }
  dxDBGrid1->setColumnCaption(L("dxDBGrid1Cari_Kod"), L(code));
  dxDBGrid1->setColumnCaption(L("dxDBGrid1Cari_Ad"), L(name));
  dxDBGrid1->setColumnCaption(L("dxDBGrid1Cari_Soyad"), L(surname));
}

QVariant TFormVirmanAra::chosen() const { return rowOf(ADOQueryVirmanAra); }

// Returns true for a key it has dealt with and false for one left to others.
bool TFormVirmanAra::keyOfDialog(QKeyEvent* event, QWidget* focus) {
  if (event->type() != QEvent::KeyPress) return false;
  // The keypad flag is ignored, so the keypad's Down works like the arrow key. With Shift, Ctrl or
  // Alt held none of the keys below act.
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  QTableView* list = dxDBGrid1->view();
  switch (event->key()) {
    case Qt::Key_F11:
      // F11 counts as handled even while the button is disabled.
      if (BitBtn3->isEnabled()) guard([this] { Filtrele(); });
      return true;
    case Qt::Key_F5:
      if (focus != Edit1) return false;
      guard([this] { SpeedButton1Click(); });
      return true;
    case Qt::Key_Down:
      // Inside the list, or a child of it such as its viewport, Down has to go on moving through
      // the rows.
      if (focus == list || list->isAncestorOf(focus)) return false;
      list->setFocus();
      return true;
    default: return false;
  }
}

void TFormVirmanAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Only the first showing centres the window and sets the focus; a later one keeps the place the
  // user gave it.
  if (shown_) return;
  shown_ = true;
  // rect() starts at 0,0, so the difference of the centres is the window's top left corner. On a
  // free area of 1920 by 1040 at 0,0 this gives 959-519=440 and 519-249=270.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  ComboBox1->setFocus();
}
