#include "documents/Seri_No_Yeni.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Seri_Kayit.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TextFile.h"

TFormSeri_No_Yeni* FormSeri_No_Yeni = nullptr;

namespace {

const char* const kSerialField = "Seri_No_Yeni";

QString serialField() { return L(kSerialField); }

// Whether the kind contains one of the texts.
bool kindHas(const QString& kind, std::initializer_list<const char*> texts) {
  return std::any_of(texts.begin(), texts.end(), [&](const char* t) { return kind.contains(L(t)); });
}

// The rows' serials, in their order; none while the dataset is closed.
QStringList serialsOf(const Dataset& ds) {
  QStringList out;
  if (!ds.active()) return out;
  const Field* f = ds.findField(serialField());
  if (!f) return out;
  for (int r = 0; r < ds.recordCount(); ++r) out << ds.valueAt(r, f->index()).toString();
  return out;
}

// The first number of a series: a decimal number written with a point or,
// as the Turkish keyboard types it, a comma.
QSpinBox* spinEdit(QWidget* parent, const char* name, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(-999999999, 999999999);
  spin->setValue(value);
  spin->setFixedWidth(80);
  return spin;
}

}  // namespace

TFormSeri_No_Yeni::TFormSeri_No_Yeni(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormSeri_No_Yeni"));
  setWindowTitle(L("Seri Numarası Düzenle"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Mal_Kodu = new QLineEdit(this);
  Mal_Kodu->setObjectName(L("Mal_Kodu"));
  Mal_Adi = new QLineEdit(this);
  Mal_Adi->setObjectName(L("Mal_Adi"));
  for (QLineEdit* e : {Mal_Kodu, Mal_Adi}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({GridColumn{serialField(), L("Seri Numarası Listesi"), 220, {}, true}});
  DBGrid1->setReadOnly(true);
  DBGrid1->setListColors();
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);

  DBGrid2 = new DataGrid(this);
  DBGrid2->setObjectName(L("DBGrid2"));
  DBGrid2->setColumns({GridColumn{serialField(), L("İşlem Yapılabilecek Seri Numaraları"), 220, {}, true}});
  DBGrid2->setReadOnly(true);
  DBGrid2->setListColors();
  DBGrid2->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid2->setDataset(&DataModule1->ADOQuerySeri_no_Duzenle);
  // The one column of each list fills its width.
  for (DataGrid* grid : {DBGrid1, DBGrid2}) grid->view()->horizontalHeader()->setStretchLastSection(true);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(L("PopupMenu1"));
  QAction* isle = PopupMenu1->addAction(L("Seçili Seri Numaralarını İşleme Koy"));
  isle->setObjectName(L("SeciliSeriNumaralariniIslemeKoy1"));
  connectGuarded(isle, &QAction::triggered, this, [this] { SeciliSeriNumaralariniIslemeKoyClick(); });
  DBGrid2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid2->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid2->view()->viewport()->mapToGlobal(at)); });
  connectGuarded(DBGrid2->view(), &QAbstractItemView::doubleClicked, this, [this] { DBGrid2DblClick(); });

  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setFixedWidth(100);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  SpinEdit1 = spinEdit(this, "SpinEdit1", 1);
  SpinEdit2 = spinEdit(this, "SpinEdit2", 1);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(L("Memo1"));
  Memo1->hide();

  BitBtn1 = namedButton(this, "BitBtn1", L("Oku"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Seri Üret"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Sil (F10)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Dışardan Veri Al"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Kapat"));
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* item = new QGridLayout;
  item->addWidget(namedLabel(this, "Label1", L("Ürün Kodu")), 0, 0);
  item->addWidget(Mal_Kodu, 0, 1);
  item->addWidget(namedLabel(this, "Label2", L("Ürün Adı")), 1, 0);
  item->addWidget(Mal_Adi, 1, 1);
  layout->addLayout(item);

  auto* grids = new QHBoxLayout;
  grids->addWidget(DBGrid1, 1);
  grids->addWidget(DBGrid2, 1);
  layout->addLayout(grids, 1);

  auto* entry = new QGridLayout;
  entry->addWidget(namedLabel(this, "Label3", L("Ön Ek")), 0, 0);
  entry->addWidget(namedLabel(this, "Label4", L("Seri No")), 0, 1);
  entry->addWidget(namedLabel(this, "Label5", L("Artım")), 0, 2);
  entry->addWidget(namedLabel(this, "Label6", L("Adet")), 0, 3);
  entry->addWidget(Edit2, 1, 0);
  entry->addWidget(Edit1, 1, 1);
  entry->addWidget(SpinEdit1, 1, 2);
  entry->addWidget(SpinEdit2, 1, 3);
  entry->addWidget(BitBtn1, 1, 4);
  entry->addWidget(BitBtn2, 1, 5);
  entry->setColumnStretch(1, 1);
  layout->addLayout(entry);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn3);
  buttons->addWidget(BitBtn4);
  buttons->addStretch();
  buttons->addWidget(BitBtn5);
  layout->addLayout(buttons);

  setTabOrder(Edit2, Edit1);
  setTabOrder(Edit1, SpinEdit1);
  setTabOrder(SpinEdit1, SpinEdit2);
  resize(660, 460);
  qApp->installEventFilter(this);
  FormSeri_No_Yeni = this;
}

TFormSeri_No_Yeni::~TFormSeri_No_Yeni() {
  qApp->removeEventFilter(this);
  DBGrid1->setDataset(nullptr);
  DBGrid2->setDataset(nullptr);
  if (FormSeri_No_Yeni == this) FormSeri_No_Yeni = nullptr;
}

void TFormSeri_No_Yeni::bindLine(Dataset* serials, const QString& kind, const QString& malKodu, const QString& malAdi,
                                 const QString& depo, const QString& musteriNo) {
  serials_ = serials;
  kind_ = kind;
  malKodu_ = malKodu;
  depo_ = depo;
  musteriNo_ = musteriNo;
  Mal_Kodu->setText(malKodu);
  Mal_Adi->setText(malAdi);
  if (serials_ && !serials_->active()) serials_->open();
  DBGrid1->setDataset(serials_);
}

bool TFormSeri_No_Yeni::enteringKind() const {
  static const QStringList entering{Islem_Alis,          Islem_Faturali_Alis, Islem_Devir, Islem_Alinan_Konsinye,
                                    Islem_Alinan_Hediye, Islem_Stok_Artir};
  return entering.contains(kind_);
}

// The kind is tested for contained texts, in this order: a sale return
// offers what left stock to this customer, a leaving kind what is in stock
// (in the line's warehouse when the company keeps stock by warehouse), a
// purchase return what is in stock and came from this supplier, any other
// kind what is in stock.
void TFormSeri_No_Yeni::Seri_Listesi_Yenile() {
  const QString none;
  if (kindHas(kind_, {"Satış İade", "Verilen İade Konsinye", "Express İade"}))
    DataModule1->Seri_No_Bul(malKodu_, none, musteriNo_, L("-"), none, none);
  else if (kindHas(kind_,
                   {"Satış", "Verilen Hediye", "Fire", "Sarf", "Stok Azalt", "Verilen Konsinye", "Express Kasa"}))
    DataModule1->Seri_No_Bul(malKodu_, none, none, L("+"), none, depo_);
  else if (kindHas(kind_, {"Alınan İade Konsinye", "Alış İade"}))
    DataModule1->Seri_No_Bul(malKodu_, none, musteriNo_, L("+"), none, none);
  else
    DataModule1->Seri_No_Bul(malKodu_, none, none, L("+"), none, none);
}

bool TFormSeri_No_Yeni::offered(const QString& serial) const {
  return serialsOf(DataModule1->ADOQuerySeri_no_Duzenle).contains(serial);
}

bool TFormSeri_No_Yeni::onLine(const QString& serial) const {
  return serials_ && serialsOf(*serials_).contains(serial);
}

void TFormSeri_No_Yeni::addSerial(const QString& serial) {
  if (!serials_ || serial.isEmpty() || onLine(serial)) return;
  if (!serials_->active()) serials_->open();
  EditScope row(*serials_, EditScope::Append);
  serials_->field(serialField()).setValue(serial);
  row.post();
}

Connection& TFormSeri_No_Yeni::connection() const {
  return serials_ && serials_->connection() ? *serials_->connection() : DataModule1->ADOZNT;
}

void TFormSeri_No_Yeni::clearEntry() {
  Edit1->clear();
  Edit1->setFocus();
}

void TFormSeri_No_Yeni::BitBtn1Click() { readSerial(Edit1->text().trimmed()); }

// With Onc_Seri_No_Kont on, an entering kind refuses a serial that is in
// stock already and every other kind one that it may not use; a refused
// serial is cleared without a word, so the next one can be typed.
void TFormSeri_No_Yeni::readSerial(const QString& serial) {
  if (serial.isEmpty()) return;
  if (setting(L("Onc_Seri_No_Kont")) == L("True") && (enteringKind() ? offered(serial) : !offered(serial))) {
    clearEntry();
    return;
  }
  if (onLine(serial)) return;
  addSerial(serial);
  clearEntry();
  Seri_Listesi_Yenile();
}

// The serials are the prefix followed by first + i * step, i from 0 to the
// count less one, in the shortest decimal form. A leaving kind stops at the
// first serial it may not use; what was added before stays.
void TFormSeri_No_Yeni::BitBtn2Click() {
  const std::optional<double> first = seriesStart(Edit1->text());
  if (!first) {
    dialogs::warning(L("Seri Üretmek İçin Başlangıç Numarasını Sayı Olarak Giriniz...!"), L("Seri Üret"));
    Edit1->setFocus();
    return;
  }
  const QString prefix = Edit2->text();
  const double step = SpinEdit1->value();
  const int count = SpinEdit2->value();
  const bool entering = enteringKind();
  if (serials_) {
    Transaction t(connection());
    for (QString serial : serialSeries(prefix, *first, step, count)) {
      serial = serial.trimmed();
      if (!entering && !offered(serial)) break;
      addSerial(serial);
    }
    t.commit();
  }
  clearEntry();
  Seri_Listesi_Yenile();
}

void TFormSeri_No_Yeni::BitBtn3Click() {
  if (!serials_ || !serials_->active() || serials_->isEmpty()) return;
  const QString serial = serials_->field(serialField()).asString();
  if (dialogs::question(serial + L(" Seri Numaralı Ürünü Silmek İstediğinize Eminmisiniz...?"),
                        L("Seri Numarası Silme")) != dialogs::Answer::Yes)
    return;
  serials_->deleteRecord();
  Seri_Listesi_Yenile();
}

void TFormSeri_No_Yeni::BitBtn4Click() {
  const std::optional<QString> path = dialogs::openFileName(L("Dışardan Veri Al"), QString(),
                                                            L("Metin Dosyaları (*.txt)|*.txt|Tüm Dosyalar (*.*)|*.*"));
  if (!path) return;
  QStringList lines;
  QString error;
  if (!readTextLines(*path, &lines, &error)) {
    dialogs::error(L("Dosya Okunamadı...!\n") + error, L("Dışardan Veri Al"));
    return;
  }
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
  TXTdenOkuClick();
}

// Every line of the memo as if typed into Edit1 and read; the whole file is
// one change of the line's serials.
void TFormSeri_No_Yeni::TXTdenOkuClick() {
  if (!serials_) return;
  const QStringList lines = Memo1->toPlainText().split(QLatin1Char('\n'));
  Transaction t(connection());
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) continue;
    Edit1->setText(line);
    BitBtn1Click();
  }
  t.commit();
}

void TFormSeri_No_Yeni::DBGrid2DblClick() {
  Dataset& list = DataModule1->ADOQuerySeri_no_Duzenle;
  if (!list.active() || list.isEmpty()) return;
  addOffered({list.field(serialField()).asString()});
}

void TFormSeri_No_Yeni::SeciliSeriNumaralariniIslemeKoyClick() {
  const Dataset& list = DataModule1->ADOQuerySeri_no_Duzenle;
  const QStringList all = serialsOf(list);
  QList<int> rows;
  for (const QModelIndex& index : DBGrid2->view()->selectionModel()->selectedRows()) {
    const int row = DBGrid2->datasetRow(index.row());
    if (row >= 0 && row < all.size()) rows << row;
  }
  std::sort(rows.begin(), rows.end());
  QStringList chosen;
  for (int row : rows) chosen << all.at(row);
  addOffered(chosen);
}

// Offered serials are added without the Onc_Seri_No_Kont test: the list
// holds only serials the line may use.
void TFormSeri_No_Yeni::addOffered(const QStringList& serials) {
  if (!serials_ || serials.isEmpty()) return;
  Transaction t(connection());
  for (const QString& serial : serials) addSerial(serial.trimmed());
  t.commit();
  Seri_Listesi_Yenile();
}

void TFormSeri_No_Yeni::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guard([this] { Seri_Listesi_Yenile(); });
  Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

// F10 deletes from any control of the editor.
bool TFormSeri_No_Yeni::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (!focusedReceiver(this, watched)) return false;
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  guard([this] { BitBtn3Click(); });
  return true;
}
