#include "stock/Depo_Transfer_Srn.h"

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
#include <optional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Seri_Kayit.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TextFile.h"

namespace {

QString serialField() { return QStringLiteral("Seri_No_Yeni"); }

QSpinBox* spinEdit(QWidget* parent, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(-999999999, 999999999);
  spin->setValue(1);
  spin->setFixedWidth(80);
  return spin;
}

}  // namespace

TFormDepo_Transfer_Seri::TFormDepo_Transfer_Seri(QWidget* parent)
    : QDialog(parent),
      serials_(std::make_unique<Dataset>(
          &DataModule1->ADOZNT,
          QStringLiteral("Select * From Depo_Seri_No Where Islem_no=:Islem_no Order By Kayit_no"))),
      ADOQueryDepo_Seri(*serials_) {
  setObjectName(QStringLiteral("FormDepo_Transfer_Seri"));
  setWindowTitle(L("Seri Numarası Düzenle"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  ADOQueryDepo_Seri.name = QStringLiteral("ADOQueryDepo_Seri");
  ADOQueryDepo_Seri.onNewRecord = [this](Dataset& d) { d.field(QStringLiteral("Islem_no")).setValue(kayitNo_); };
  // A row without a serial is no serial of the line.
  ADOQueryDepo_Seri.beforePost = [](Dataset& d) {
    if (d.field(serialField()).asString().trimmed().isEmpty()) throw Abort{};
  };

  Stok_Kodu = new QLineEdit(this);
  Stok_Kodu->setObjectName(QStringLiteral("Stok_Kodu"));
  Stok_Adi = new QLineEdit(this);
  Stok_Adi->setObjectName(QStringLiteral("Stok_Adi"));
  for (QLineEdit* e : {Stok_Kodu, Stok_Adi}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setColumns({GridColumn{serialField(), L("Seri Numarası Listesi"), 220, {}, true}});
  DBGrid1->setReadOnly(true);
  DBGrid1->setListColors();
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setDataset(&ADOQueryDepo_Seri);

  DBGrid2 = new DataGrid(this);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  DBGrid2->setColumns({GridColumn{serialField(), L("İşlem Yapılabilecek Seri Numaraları"), 220, {}, true}});
  DBGrid2->setReadOnly(true);
  DBGrid2->setListColors();
  DBGrid2->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid2->setDataset(&DataModule1->ADOQuerySeri_no_Duzenle);
  for (DataGrid* grid : {DBGrid1, DBGrid2}) grid->view()->horizontalHeader()->setStretchLastSection(true);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* isle = PopupMenu1->addAction(L("Seçili Seri Numaralarını İşleme Koy"));
  isle->setObjectName(QStringLiteral("SeciliSeriNumaralariniIslemeKoy1"));
  connectGuarded(isle, &QAction::triggered, this, [this] { SeciliSeriNumaralariniIslemeKoyClick(); });
  DBGrid2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid2->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid2->view()->viewport()->mapToGlobal(at)); });
  connectGuarded(DBGrid2->view(), &QAbstractItemView::doubleClicked, this, [this] { DBGrid2DblClick(); });

  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setFixedWidth(100);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  SpinEdit1 = spinEdit(this, "SpinEdit1");
  SpinEdit2 = spinEdit(this, "SpinEdit2");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->hide();

  BitBtn1 = namedButton(this, "BitBtn1", L("Oku"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Seri Üret"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Sil (F10)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Dışardan Veri Al"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Kapat"));
  Button1 = namedButton(this, "Button1", L("TXT'den Oku"));
  Button1->hide();
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* item = new QGridLayout;
  item->addWidget(namedLabel(this, "Label1", L("Stok Kodu")), 0, 0);
  item->addWidget(Stok_Kodu, 0, 1);
  item->addWidget(namedLabel(this, "Label2", L("Stok Adı")), 1, 0);
  item->addWidget(Stok_Adi, 1, 1);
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
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn5);
  layout->addLayout(buttons);

  setTabOrder(Edit2, Edit1);
  setTabOrder(Edit1, SpinEdit1);
  setTabOrder(SpinEdit1, SpinEdit2);
  resize(660, 460);
  qApp->installEventFilter(this);
}

TFormDepo_Transfer_Seri::~TFormDepo_Transfer_Seri() {
  qApp->removeEventFilter(this);
  DBGrid1->setDataset(nullptr);
  DBGrid2->setDataset(nullptr);
}

void TFormDepo_Transfer_Seri::setLine(qint64 kayitNo, const QString& stokKodu, const QString& stokAdi,
                                      const QString& kaynakDepo) {
  kayitNo_ = kayitNo;
  stokKodu_ = stokKodu;
  kaynakDepo_ = kaynakDepo;
  Stok_Kodu->setText(stokKodu);
  Stok_Adi->setText(stokAdi);
  ADOQueryDepo_Seri.close();
  ADOQueryDepo_Seri.setParam(QStringLiteral("Islem_no"), kayitNo);
  ADOQueryDepo_Seri.open();
}

void TFormDepo_Transfer_Seri::Seri_Listesi_Yenile() {
  const QString none;
  DataModule1->Seri_No_Bul(stokKodu_, none, none, QStringLiteral("+"), none, kaynakDepo_);
}

bool TFormDepo_Transfer_Seri::available(const QString& serial) const {
  return DataModule1->ADOQuerySeri_no_Duzenle.lookup(serialField(), {serial}, serialField()).isValid();
}

bool TFormDepo_Transfer_Seri::onLine(const QString& serial) const {
  return ADOQueryDepo_Seri.lookup(serialField(), {serial}, serialField()).isValid();
}

void TFormDepo_Transfer_Seri::addSerial(const QString& serial) {
  if (serial.isEmpty() || onLine(serial)) return;
  Transaction t(DataModule1->ADOZNT);
  EditScope row(ADOQueryDepo_Seri, EditScope::Append);
  ADOQueryDepo_Seri.field(serialField()).setValue(serial);
  row.post();
  t.commit();
}

void TFormDepo_Transfer_Seri::clearEntry() {
  Edit1->clear();
  Edit1->setFocus();
}

void TFormDepo_Transfer_Seri::BitBtn1Click() { readSerial(Edit1->text().trimmed()); }

// With Onc_Seri_No_Kont on, only a serial in stock in the source warehouse
// is taken; a refused one is cleared without a word, so the next one can be
// typed.
void TFormDepo_Transfer_Seri::readSerial(const QString& serial) {
  if (serial.isEmpty()) return;
  if (setting(QStringLiteral("Onc_Seri_No_Kont")) == QLatin1String("True") && !available(serial)) {
    clearEntry();
    return;
  }
  if (onLine(serial)) return;
  addSerial(serial);
  clearEntry();
  Seri_Listesi_Yenile();
}

// The serials are the prefix followed by first + i * step, i from 0 to the
// count less one. The line's own serials are passed over; the first other
// one not in stock ends the series, and what was added before it stays.
void TFormDepo_Transfer_Seri::BitBtn2Click() {
  const std::optional<double> first = seriesStart(Edit1->text());
  if (!first) {
    dialogs::warning(L("Seri Üretmek İçin Başlangıç Numarasını Sayı Olarak Giriniz...!"), L("Seri Üret"));
    Edit1->setFocus();
    return;
  }
  for (QString serial : serialSeries(Edit2->text(), *first, SpinEdit1->value(), SpinEdit2->value())) {
    serial = serial.trimmed();
    if (onLine(serial)) continue;
    if (!available(serial)) break;
    addSerial(serial);
  }
  clearEntry();
  Seri_Listesi_Yenile();
}

void TFormDepo_Transfer_Seri::BitBtn3Click() {
  if (!ADOQueryDepo_Seri.active() || ADOQueryDepo_Seri.isEmpty()) return;
  const QString serial = ADOQueryDepo_Seri.field(serialField()).asString();
  if (dialogs::question(serial + L(" Seri Numaralı Ürünü Silmek İstediğinize Eminmisiniz...?"),
                        L("Seri Numarası Silme")) != dialogs::Answer::Yes)
    return;
  Transaction t(DataModule1->ADOZNT);
  ADOQueryDepo_Seri.deleteRecord();
  t.commit();
  Seri_Listesi_Yenile();
}

void TFormDepo_Transfer_Seri::BitBtn4Click() {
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
  Button1Click();
}

void TFormDepo_Transfer_Seri::Button1Click() {
  for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n'))) {
    if (line.trimmed().isEmpty()) continue;
    Edit1->setText(line);
    BitBtn1Click();
  }
}

void TFormDepo_Transfer_Seri::DBGrid2DblClick() {
  Dataset& list = DataModule1->ADOQuerySeri_no_Duzenle;
  if (!list.active() || list.isEmpty()) return;
  addAvailable({list.field(serialField()).asString()});
}

void TFormDepo_Transfer_Seri::SeciliSeriNumaralariniIslemeKoyClick() {
  Dataset& list = DataModule1->ADOQuerySeri_no_Duzenle;
  if (!list.active()) return;
  const Field* f = list.findField(serialField());
  if (!f) return;
  QList<int> rows;
  for (const QModelIndex& index : DBGrid2->view()->selectionModel()->selectedRows()) {
    const int row = DBGrid2->datasetRow(index.row());
    if (row >= 0 && row < list.recordCount()) rows << row;
  }
  std::sort(rows.begin(), rows.end());
  QStringList chosen;
  for (int row : rows) chosen << list.valueAt(row, f->index()).toString();
  addAvailable(chosen);
}

// The list holds only serials in stock: they are added without the
// Onc_Seri_No_Kont test.
void TFormDepo_Transfer_Seri::addAvailable(const QStringList& serials) {
  if (serials.isEmpty()) return;
  for (const QString& serial : serials) addSerial(serial.trimmed());
  Seri_Listesi_Yenile();
}

void TFormDepo_Transfer_Seri::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guard([this] { Seri_Listesi_Yenile(); });
  Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

// F10 deletes from any control of the dialog.
bool TFormDepo_Transfer_Seri::eventFilter(QObject* watched, QEvent* event) {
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
