/*
 * Records a partial stock count: the rows of the current user in Parcali_Sayim, shown in a grid
 * over a dataset the window owns. Rows come in by picking a stock card and typing its quantity, or
 * from a text file of barcodes and quantities. Typed rows pass through the dataset's hooks, which
 * fill in date, user and warehouse and reread the rows after a save; file rows are inserted by
 * statement in one transaction and then reread. A listener on the dataset keeps the buttons in
 * step with editing, and an event filter on the application handles Enter inside the grid.
 */
#include "stock/Parcali_Sayim.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TextFile.h"

TFormParcali_Sayim::TFormParcali_Sayim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormParcali_Sayim"));
  setWindowTitle(QStringLiteral("Parçalı Sayım İşlemi"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(925, 612);
  ADOQueryParcali_Sayim = new Dataset(&DataModule1->ADOZNT);
  ADOQueryParcali_Sayim->name = QStringLiteral("ADOQueryParcali_Sayim");
  // The user code is more than information: Sayim_Ac selects by it, so a row without it would
  // disappear from the grid at the next reading.
  ADOQueryParcali_Sayim->onNewRecord = [](Dataset& d) {
    d.field(QStringLiteral("Tarih")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    d.field(QStringLiteral("Kullanici")).setValue(Aktif_Personel_Kodu);
  };
  // Every row saved is counted in the warehouse chosen at the top.
  ADOQueryParcali_Sayim->beforePost = [this](Dataset& d) {
    // Read at the moment of saving, so changing an older row also moves it to the warehouse chosen
    // now.
    d.field(QStringLiteral("Depo")).setValue(ComboBox1->currentText());
  };
  ADOQueryParcali_Sayim->afterPost = [](Dataset& d) {
    // The key is taken before the requery, which loses the position, and is then used to return to
    // the saved row.
    const QVariant no = d.value(QStringLiteral("Kayit_no"));
    d.requery();
    d.locate(QStringLiteral("Kayit_no"), no);
  };
  listener_ = ADOQueryParcali_Sayim->addListener([this](DataEvent, Field*) { Buton_Durum(); });

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(namedLabel(this, "Label1", QStringLiteral("SAYIMI YAPILACAK DEPOYU SEÇİN")));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(220);
  top->addWidget(ComboBox1);
  top->addStretch(1);
  layout->addLayout(top);
  Dataset& depolar = DataModule2->TableDepo;
  // Closed and opened again so that the list shows the warehouses as they are now, not as the
  // shared table last read them.
  depolar.close();
  depolar.open();
  for (depolar.first(); !depolar.eof(); depolar.next()) ComboBox1->addItem(textOf(depolar, QStringLiteral("Depo")));
  // Starts on the warehouse named in the settings. If it is not in the list, findText gives -1 and
  // nothing is selected.
  ComboBox1->setCurrentIndex(ComboBox1->findText(setting(QStringLiteral("Depo"))));

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  // Columns are read-only and grey unless told otherwise; Miktar is the one that can be typed in.
  // The object name joins the grid name and the field, as in dxDBGrid1Miktar.
  const auto column = [](const char* field, const char* caption, int width, bool readOnly = true, bool visible = true) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.readOnly = readOnly;
    c.visible = visible;
    if (readOnly) c.background = 0xFFE8E8E8u;
    c.name = QStringLiteral("dxDBGrid1") + c.fieldName;
    return c;
  };
  dxDBGrid1->setColumns(
      {column("Tarih", "Tarih", 106), column("Stok_Kodu", "Ürün Kodu", 187), column("Stok_Adi", "Ürün Adı", 271),
       column("Miktar", "Miktar", 84, false), column("Birim", "Birim", 83), column("Depo", "Depo", 191),
       column("Kayit_no", "Kayit_no", 0, true, false), column("Kullanici", "Kullanici", 0, true, false)});
  dxDBGrid1->setDataset(ADOQueryParcali_Sayim);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnCagir = namedButton(this, "BitBtnCagir", QStringLiteral("Ürün Çağır (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("Kaydet (F2)"));
  BitBtnSil = namedButton(this, "BitBtnSil", QStringLiteral("Aktif Satırı Sil (F10)"));
  BitBtnDisardan = namedButton(this, "BitBtnDisardan", QStringLiteral("Dışardan Bilgileri Al"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("Kapat (Esc)"));
  for (QPushButton* b : {BitBtnCagir, BitBtnKaydet, BitBtnSil, BitBtnDisardan}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  connectGuarded(BitBtnCagir, &QPushButton::clicked, this, [this] { UrunCagirClick(); });
  connectGuarded(BitBtnKaydet, &QPushButton::clicked, this, [this] { KaydetClick(); });
  connectGuarded(BitBtnSil, &QPushButton::clicked, this, [this] { SilClick(); });
  connectGuarded(BitBtnDisardan, &QPushButton::clicked, this, [this] { DisardanClick(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
  // Installed on the application because the key may go to a cell editor inside the grid and not
  // to the window. The destructor has to take it off again.
  qApp->installEventFilter(this);
  // Opened after the buttons exist, because the listener answers dataset events with Buton_Durum,
  // which uses them.
  guard([this] { Sayim_Ac(); });
  Buton_Durum();
}

TFormParcali_Sayim::~TFormParcali_Sayim() {
  // The child widgets are destroyed after this body, so the grid must let go of the dataset before
  // it is deleted here. The listener goes first because it would call back into a window that is
  // ending.
  qApp->removeEventFilter(this);
  ADOQueryParcali_Sayim->removeListener(listener_);
  dxDBGrid1->setDataset(nullptr);
  delete ADOQueryParcali_Sayim;
}

void TFormParcali_Sayim::Sayim_Ac() {
  Dataset& q = *ADOQueryParcali_Sayim;
  q.close();
  q.setSql(QStringLiteral("Select * From Parcali_Sayim Where Kullanici=:Kullanici Order By Kayit_no"));
  // Limits the window to the rows of the current user; counts by others in the same table are not
  // shown.
  q.setParam(QStringLiteral("Kullanici"), Aktif_Personel_Kodu);
  q.open();
}

void TFormParcali_Sayim::Buton_Durum() {
  const bool editing = ADOQueryParcali_Sayim->editing();
  BitBtnKaydet->setEnabled(editing);
  // Closing has to wait for the row being typed. keyPressEvent reads this button's state to decide
  // about Esc.
  BitBtnKapat->setEnabled(!editing);
}

void TFormParcali_Sayim::UrunCagirClick() {
  Dataset& q = *ADOQueryParcali_Sayim;
  // Saves a row still being typed before a new one is begun; if that save throws, no row is
  // appended.
  KaydetClick();
  q.append();
  // DisardanClick holds this flag at EVET while it runs, and the picker is not opened then.
  if (Disardan_Aktarim == QLatin1String("EVET")) return;
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  // Without a choice, or without a card for the code, the appended row stays open and empty; F10
  // cancels it.
  if (codes.isEmpty()) return;
  Dataset kart(&DataModule1->ADOZNT,
               QStringLiteral("Select Mal_Kodu, Mal_Adi, Birim From Stok Where Mal_Kodu=:Mal_Kodu"));
  kart.setParam(QStringLiteral("Mal_Kodu"), codes.first());
  kart.open();
  if (kart.isEmpty()) return;
  q.field(QStringLiteral("Stok_Kodu")).setValue(kart.value(QStringLiteral("Mal_Kodu")));
  q.field(QStringLiteral("Stok_Adi")).setValue(kart.value(QStringLiteral("Mal_Adi")));
  q.field(QStringLiteral("Birim")).setValue(kart.value(QStringLiteral("Birim")));
  // The card has filled the rest, so the cursor goes to the quantity, the one value left to type.
  dxDBGrid1->setCurrentColumn(QStringLiteral("Miktar"));
  dxDBGrid1->view()->setFocus();
}

void TFormParcali_Sayim::KaydetClick() {
  if (ADOQueryParcali_Sayim->editing()) ADOQueryParcali_Sayim->post();
}

void TFormParcali_Sayim::SilClick() {
  Dataset& q = *ADOQueryParcali_Sayim;
  // While a row is being typed the button gives up that edit without asking; the question and the
  // deletion are for saved rows.
  if (q.editing()) {
    q.cancel();
    return;
  }
  if (q.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Aktif Satırı Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Satır Silme")) == dialogs::Answer::Yes)
    q.deleteRecord();
}

void TFormParcali_Sayim::DisardanClick() {
  Disardan_Aktarim = QStringLiteral("EVET");
  // The destructor puts the flag back to HAYIR on every way out: a cancelled file dialog, an
  // unreadable file, an exception or a finished transfer.
  struct Geri {
    QString& s;
    ~Geri() { s = QStringLiteral("HAYIR"); }
  } geri{Disardan_Aktarim};
  const auto file = dialogs::openFileName(QStringLiteral("Dışardan Bilgileri Al"), {}, QStringLiteral("*.Txt|*.Txt"));
  if (!file || file->isEmpty()) return;
  QStringList lines;
  QString error;
  if (!readTextLines(*file, &lines, &error)) throw UserError(error);
  Dosya_Aktar(lines);
}

namespace {
// A quantity line begins with a comma and belongs to the barcode on the line directly before it.
bool isQuantity(const QString& line) { return line.startsWith(QLatin1Char(',')); }
}  // namespace

// Takes one barcode per line, optionally followed by a quantity line. From the lines A, ",5" and
// B, A is counted with 5 because the next line is a quantity, and B with 1 because none follows.
void TFormParcali_Sayim::Dosya_Aktar(const QStringList& raw) {
  QStringList lines;
  for (const QString& l : raw) lines << l.trimmed();
  // Every quantity read first: a bad one refuses the file before any row.
  QVector<double> miktarlar(lines.size(), 1.0);
  for (int i = 0; i < lines.size(); ++i) {
    if (!isQuantity(lines[i])) continue;
    try {
      // Stored under the index of the quantity line itself, without its comma: ",5" on the second
      // line sets miktarlar[1] to 5. The message counts lines from 1 and shows the text as it
      // stood in the file.
      miktarlar[i] = TDataModule2::Sayiya_Cevir(lines[i].mid(1).trimmed());
    } catch (const DatabaseError&) {
      throw UserError(QStringLiteral("Dosyanın %1. Satırındaki Miktar Sayı Değil: %2").arg(i + 1).arg(raw[i]),
                      QStringLiteral("Dışardan Bilgileri Al"));
    }
  }
  Dataset& q = *ADOQueryParcali_Sayim;
  // A row still being typed is saved first, since Sayim_Ac closes and reopens the dataset at the
  // end.
  if (q.editing()) q.post();
  Connection& c = DataModule1->ADOZNT;
  const QString depo = ComboBox1->currentText();
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  // One transaction covers the inserts of the file; an error on the way leaves before the commit
  // below.
  Transaction t(c);
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    // Quantity lines are used through the barcode before them. If that barcode is unknown, its
    // quantity is passed over with it.
    if (line.isEmpty() || isQuantity(line)) continue;
    const QVariant kod = c.scalar(QStringLiteral("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod LIMIT 1"),
                                  {{QStringLiteral("Barkod"), line}});
    if (kod.isNull()) continue;
    // The index is tested first because a barcode on the last line has no line after it.
    const double miktar = i + 1 < lines.size() && isQuantity(lines[i + 1]) ? miktarlar[i + 1] : 1.0;
    Dataset kart(&c, QStringLiteral("Select Mal_Kodu, Mal_Adi, Birim From Stok Where Mal_Kodu=:Mal_Kodu"));
    kart.setParam(QStringLiteral("Mal_Kodu"), kod);
    kart.open();
    if (kart.isEmpty()) continue;
    // Written past the dataset, so its hooks do not run; date, user and warehouse have to be given
    // here.
    c.exec(QStringLiteral("Insert Into Parcali_Sayim (Tarih, Kullanici, Stok_Kodu, Stok_Adi, Birim, Miktar, Depo) "
                          "Values (:Tarih, :Kullanici, :Stok_Kodu, :Stok_Adi, :Birim, :Miktar, :Depo)"),
           {{QStringLiteral("Tarih"), bugun},
            {QStringLiteral("Kullanici"), Aktif_Personel_Kodu},
            {QStringLiteral("Stok_Kodu"), kart.value(QStringLiteral("Mal_Kodu"))},
            {QStringLiteral("Stok_Adi"), kart.value(QStringLiteral("Mal_Adi"))},
            {QStringLiteral("Birim"), kart.value(QStringLiteral("Birim"))},
            {QStringLiteral("Miktar"), miktar},
            {QStringLiteral("Depo"), depo}});
  }
  t.commit();
  // The dataset does not know of the inserted rows until it is read again. They are ordered by
  // Kayit_no, and last() goes to the end of that order.
  Sayim_Ac();
  q.last();
}

bool TFormParcali_Sayim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  // The filter sees the keys of the whole application, so whatever is not meant for this window's
  // grid is passed on untouched.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus || !dxDBGrid1->isAncestorOf(focus)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the number pad carries the keypad modifier, which is ignored here; with Shift, Ctrl
  // or Alt the key keeps its usual meaning.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Accepting the override makes Qt deliver the key as an ordinary key press instead of giving it
  // to a shortcut; the work is done when that press arrives.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  const Field* column = dxDBGrid1->currentField();
  // Enter on the unit, the column after the quantity, finishes the row: UrunCagirClick saves it
  // and begins the next.
  if (column && column->fieldName().compare(QLatin1String("Birim"), Qt::CaseInsensitive) == 0) {
    guard([this] { UrunCagirClick(); });
  } else {
    // As Tab: a cell editor writes what it holds and the next cell follows.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // This Tab passes through the same filter, which lets it go because it is not an Enter key.
    QCoreApplication::sendEvent(focus, &tab);
  }
  return true;
}

void TFormParcali_Sayim::keyPressEvent(QKeyEvent* event) {
  // The function keys act on release; Esc only closes while no row is typed.
  if (event->key() == Qt::Key_Escape && !BitBtnKapat->isEnabled()) return;
  // Swallowed on the press so that nothing else acts on them before the release does.
  if (event->key() == Qt::Key_F8 || event->key() == Qt::Key_F2 || event->key() == Qt::Key_F10) return;
  QDialog::keyPressEvent(event);
}

void TFormParcali_Sayim::keyReleaseEvent(QKeyEvent* event) {
  QPushButton* b = event->key() == Qt::Key_F8    ? BitBtnCagir
                   : event->key() == Qt::Key_F2  ? BitBtnKaydet
                   : event->key() == Qt::Key_F10 ? BitBtnSil
                                                 : nullptr;
  // A key held down also sends repeated releases, which must not click again. The enabled test
  // gives the key the button's own limits, so F2 does nothing while no row is being edited.
  if (b && b->isEnabled() && !event->isAutoRepeat()) {
    b->click();
    return;
  }
  QDialog::keyReleaseEvent(event);
}
