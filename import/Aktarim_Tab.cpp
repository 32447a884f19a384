#include "import/Aktarim_Tab.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "import/ImportUnits.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

// The headers a paste gives columns 1 to 12.
const char* const kAktTabVarsayilan[] = {"Ürün Kodu",    "Ürün Adı",     "Ürün Grubu",   "Birim",
                                         "Satış Fiyat1", "Satış Döviz1", "Satış Fiyat2", "Satış Döviz2",
                                         "Alış Fiyat1",  "Alış Döviz1",  "Marka",        "Model"};

// The prices and currencies of a row and the card columns they go to.
const char* const kAktTabFiyatBaslik[] = {"Satış Fiyat1", "Satış Fiyat2", "Alış Fiyat1"};
const char* const kAktTabFiyatAlan[] = {"Satis_Fiyat1", "Satis_Fiyat2", "Alis_Fiyat1"};
const char* const kAktTabKurBaslik[] = {"Satış Döviz1", "Satış Döviz2", "Alış Döviz1"};
const char* const kAktTabKurAlan[] = {"Satis_Kur1", "Satis_Kur2", "Alis_Kur1"};

// The extra descriptions (Stok_Detay) a row may carry.
const int kAktTabEkNo[] = {1, 5, 6, 7, 8, 13, 14, 17, 22, 25};

// The accounting codes (Stok_Ozel_Kod) and their headers.
const char* const kAktTabMuhBaslik[] = {"Satış Muh. Kodu",           "Alış Muh. Kodu",          "Satış İade Muh. Kodu",
                                        "Alış İade Muh. Kodu",       "Satış Krş. Muh. Kodu",    "Alış Krş. Muh. Kodu",
                                        "Satış İade Krş. Muh. Kodu", "Alış İade Krş. Muh. Kodu"};
const char* const kAktTabMuhAlan[] = {"Satis_Muh_Kod",          "Alis_Muh_Kod",         "Satis_Iade_Muh_Kod",
                                      "Alis_Iade_Muh_Kod",      "Satis_Krs_Muh_Kod",    "Alis_Krs_Krs_Muh_Kod",
                                      "Satis_Iade_Krs_Muh_Kod", "Alis_Iade_Krs_Muh_Kod"};

const QString kAktTabBaslik = QStringLiteral("Ürün Ekle");

QString aktTabEkBaslik(int i) { return QStringLiteral("Ek Açıklama%1").arg(kAktTabEkNo[i]); }
QString aktTabOzelBaslik(int i) { return QStringLiteral("Özel Kod%1").arg(i + 1); }

Connection& aktTabSirket() { return DataModule1->ADOZNT; }

// Why a dataset refused a row, in its own words.
QString aktTabNeden(const std::exception& e) {
  if (const auto* u = dynamic_cast<const UserError*>(&e)) return u->message();
  if (const auto* d = dynamic_cast<const DatabaseError*>(&e)) return d->message();
  return QString::fromUtf8(e.what());
}

// The shared datasets an import writes, appends to or reopens, each with
// what it holds in words of the message that names it.
struct AktTabOrtak {
  Dataset* dataset;
  const char* what;
};
QVector<AktTabOrtak> aktTabOrtaklar() {
  // Masters before their details.
  return {{&DataModule2->TableStok, "Stok Kartı"},
          {&DataModule2->TableMal_Grup, "Ürün Grubu"},
          {&DataModule2->TableMarka, "Marka"},
          {&DataModule2->TableModel, "Model"},
          {&DataModule2->TablePara, "Döviz"},
          {&DataModule2->ADOQueryStok_Detay, "Ek Açıklama"},
          {&DataModule1->TableStok_Kod, "Stok Özel Kodu"},
          {&DataModule1->TableOzel_Kod, "Özel Kod"}};
}

// An edit another window left unsaved in one of them would be closed away
// or saved with the import (and rolled back with it): the import waits
// until it is saved or given up.
void aktTabAcikDuzenleme() {
  for (const AktTabOrtak& o : aktTabOrtaklar())
    if (o.dataset->editing())
      throw UserError(QStringLiteral("Açık Bir Pencerede Kaydedilmemiş Bir %1 Değişikliği Var...!\n"
                                     "Değişikliği kaydedip ya da değişiklikten vazgeçip aktarımı yeniden başlatınız.")
                          .arg(QString::fromUtf8(o.what)),
                      kAktTabBaslik);
}

// The datasets an import writes through, given up where a refused row left
// them in edit (no other window's edit is among them: the import starts
// only when none is editing), then read again: the rolled-back rows leave
// them. The card is read first, the card's satellites follow it.
void aktTabVazgec() {
  // Details before their masters: a master that moves reads its details
  // again, and would save a detail's pending row first.
  const QVector<AktTabOrtak> ortaklar = aktTabOrtaklar();
  for (auto o = ortaklar.crbegin(); o != ortaklar.crend(); ++o)
    if (o->dataset->editing()) o->dataset->cancel();
}

// Closed before the rollback, the datasets are not put back into editing
// with the import's last row of each (what a rollback does for a save of
// its own): nothing of a refused import is left to be saved later.
void aktTabKapat() {
  const QVector<AktTabOrtak> ortaklar = aktTabOrtaklar();
  for (auto o = ortaklar.crbegin(); o != ortaklar.crend(); ++o) o->dataset->close();
}

// The datasets open before the import.
QVector<Dataset*> aktTabAciklar() {
  QVector<Dataset*> out;
  for (const AktTabOrtak& o : aktTabOrtaklar())
    if (o.dataset->active()) out << o.dataset;
  return out;
}

// After a rollback: the card readied again ("Top 1 *"), then the datasets
// that were open before the import opened again, masters first, so that
// each shows what the database holds.
void aktTabYenidenOku(const QVector<Dataset*>& aciklar) {
  DataModule2->findAllStock(false, QStringLiteral("Top 1 *"));
  for (Dataset* d : aciklar)
    if (d != &DataModule2->TableStok && !d->active()) d->open();
}

}  // namespace

// One grid row as the import writes it: every text treated, every price
// converted.
struct TFormUrun_Aktarim::Row {
  int number = 0;  // the grid row
  QString kod, ad, grup, marka, model, birim, aciklama, barkod;
  double fiyat[3] = {0, 0, 0};
  QString kur[3];
  QString ek[10];
  QString ozel[10];
  QString muh[8];
};

QStringList TFormUrun_Aktarim::fieldCaptions() {
  QStringList out;
  for (const char* c : {"Barkod", "Ürün Kodu", "Ürün Adı", "Ürün Grubu", "Marka", "Model", "Birim", "Satış Fiyat1",
                        "Satış Döviz1", "Satış Fiyat2", "Satış Döviz2", "Alış Fiyat1", "Alış Döviz1", "Açıklama"})
    out << QString::fromUtf8(c);
  for (int i = 0; i < 10; ++i) out << aktTabOzelBaslik(i);
  for (int i = 0; i < 10; ++i) out << aktTabEkBaslik(i);
  for (const char* c : kAktTabMuhBaslik) out << QString::fromUtf8(c);
  return out;
}

TFormUrun_Aktarim::TFormUrun_Aktarim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormUrun_Aktarim"));
  setWindowTitle(QStringLiteral("Stok Listesi Aktar Aktarımı"));
  setFixedSize(982, 639);

  StringGrid1 = new QTableWidget(2, 1, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(21);
  // The header row is the grid's row 0; the grid's own header is only the
  // thin bar that sizes and moves the columns.
  StringGrid1->horizontalHeader()->setFixedHeight(8);
  StringGrid1->horizontalHeader()->setSectionsMovable(true);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  setCell(0, 0, QStringLiteral("0"));
  resetColumns();

  const auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  BitBtn1 = button(QStringLiteral("Yapıştır"), "BitBtn1");
  BitBtn3 = button(QStringLiteral("Sütunları Düzenle"), "BitBtn3");
  BitBtn6 = button(QStringLiteral("Sütun Sil"), "BitBtn6");
  BitBtn5 = button(QStringLiteral("Satır Sil"), "BitBtn5");
  CheckBox1 = new QCheckBox(QStringLiteral("Bilgileri Güncelle"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  BitBtn2 = button(QStringLiteral("Listeyi Aktar"), "BitBtn2");
  BitBtn4 = button(QStringLiteral("Kapat"), "BitBtn4");

  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
  Panel1->hide();

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const QStringList captions = fieldCaptions();
  for (int i = 0; i < captions.size(); ++i) {
    if (i == 24 || i == 34) PopupMenu1->addSeparator();
    QAction* a = PopupMenu1->addAction(captions[i]);
    a->setCheckable(true);
    const QString caption = captions[i];
    connect(a, &QAction::triggered, this, [this, caption] { guard([&] { fieldChosen(caption); }); });
  }

  auto* buttons = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn6),
                     static_cast<QWidget*>(BitBtn5)})
    buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(CheckBox1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn4);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StringGrid1, 1);
  layout->addWidget(Panel1);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, &TFormUrun_Aktarim::reject);

  // Ctrl+V pastes the clipboard (a cell being typed in keeps its own paste);
  // the menu key and Shift+F10 open the field menu for the current column.
  auto* paste = new QShortcut(QKeySequence::Paste, this);
  connect(paste, &QShortcut::activated, this, [this] {
    if (!running_) guard([this] { BitBtn1Click(); });
  });
  // Each button and the check box answer Alt and a letter of their caption
  // (named in their tool tips).
  const QPair<QAbstractButton*, const char*> keys[] = {{BitBtn1, "Alt+Y"}, {BitBtn3, "Alt+D"},   {BitBtn6, "Alt+S"},
                                                       {BitBtn5, "Alt+T"}, {CheckBox1, "Alt+B"}, {BitBtn2, "Alt+L"},
                                                       {BitBtn4, "Alt+K"}};
  for (const auto& [b, key] : keys) {
    const QKeySequence seq(QString::fromLatin1(key));
    b->setToolTip(b->text() + QStringLiteral(" (") + seq.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    auto* shortcut = new QShortcut(seq, this);
    QAbstractButton* button = b;
    connect(shortcut, &QShortcut::activated, this, [this, button] {
      if (!running_ && button->isEnabled()) button->click();
    });
  }
  for (const QKeySequence& k : {QKeySequence(Qt::Key_Menu), QKeySequence(QStringLiteral("Shift+F10"))}) {
    auto* menu = new QShortcut(k, this);
    connect(menu, &QShortcut::activated, this, [this] {
      if (!running_) guard([this] { BitBtn3Click(); });
    });
  }
  StringGrid1->setFocus();
}

TFormUrun_Aktarim::~TFormUrun_Aktarim() = default;

QString TFormUrun_Aktarim::header(int column) const { return cell(0, column); }

QString TFormUrun_Aktarim::cell(int row, int column) const {
  const QTableWidgetItem* it = StringGrid1->item(row, column);
  return it ? it->text() : QString();
}

void TFormUrun_Aktarim::setCell(int row, int column, const QString& text) {
  if (QTableWidgetItem* it = StringGrid1->item(row, column))
    it->setText(text);
  else
    StringGrid1->setItem(row, column, new QTableWidgetItem(text));
  if (row == 0) {
    QFont f = StringGrid1->item(0, column)->font();
    f.setBold(true);
    StringGrid1->item(0, column)->setFont(f);
    StringGrid1->item(0, column)->setBackground(palette().button());
  }
}

void TFormUrun_Aktarim::progress(const QString& text) {
  Panel1->setText(text);
  Panel1->repaint();
  // Repaints only: no click or key reaches the window while it works.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormUrun_Aktarim::setBusy(bool busy) {
  running_ = busy;
  for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BitBtn3),
                     static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(BitBtn6),
                     static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(StringGrid1)})
    w->setEnabled(!busy);
  Panel1->setVisible(busy);
  if (!busy) StringGrid1->setFocus();
}

void TFormUrun_Aktarim::BitBtn1Click() {
  if (running_) return;
  pasteText(QGuiApplication::clipboard()->text());
}

void TFormUrun_Aktarim::pasteText(const QString& text) {
  if (running_) return;
  StringGrid1->clear();
  StringGrid1->setColumnCount(1);
  StringGrid1->setRowCount(2);
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // An empty clipboard has no line at all: the grid keeps only its row
  // number column.
  QStringList lines;
  if (!t.isEmpty()) lines = t.split(QLatin1Char('\n'));
  // The spreadsheet ends its last line with a line break too.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  setBusy(true);
  struct Done {
    TFormUrun_Aktarim* w;
    ~Done() { w->setBusy(false); }
  } done{this};
  setCell(0, 0, QStringLiteral("0"));
  // The count shows every 50 lines: shown after each line, the repaints
  // make a paste of 5,000 lines take some ten seconds instead of a fifth
  // of one.
  const int aktTabStep = 50;
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(QLatin1Char('\t'));
    if (i == 0) StringGrid1->setColumnCount(int(cells.size()) + 1);
    const int row = i + 1;
    setCell(row, 0, QString::number(row));
    for (int p = 0; p < cells.size() && p + 1 < StringGrid1->columnCount(); ++p) setCell(row, p + 1, cells[p]);
    if (i + 1 < lines.size()) {
      StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
      if (i % aktTabStep == 0) progress(QString::number(StringGrid1->rowCount()));
    }
  }
  for (int c = 1; c <= 12 && c < StringGrid1->columnCount(); ++c)
    setCell(0, c, QString::fromUtf8(kAktTabVarsayilan[c - 1]));
  for (int c = 13; c < StringGrid1->columnCount(); ++c) setCell(0, c, QString());
  resetColumns();
  StringGrid1->setCurrentCell(1, qMin(1, StringGrid1->columnCount() - 1));
}

void TFormUrun_Aktarim::resetColumns() {
  QStringList blank;
  for (int c = 0; c < StringGrid1->columnCount(); ++c) blank << QString();
  StringGrid1->setHorizontalHeaderLabels(blank);
  StringGrid1->resizeColumnsToContents();
}

void TFormUrun_Aktarim::BitBtn3Click() {
  if (running_) return;
  mappedColumn_ = qMax(0, StringGrid1->currentColumn());
  const QString current = header(mappedColumn_);
  QAction* active = nullptr;
  for (QAction* a : PopupMenu1->actions()) {
    if (a->isSeparator()) continue;
    const bool ticked = QString(a->text()).remove(QLatin1Char('&')) == current;
    a->setChecked(ticked);
    if (ticked) active = a;
  }
  // Opened at the current column's header cell, so that it shows which
  // column it maps; the arrows and Enter choose as a click does.
  QPoint at = BitBtn3->mapToGlobal(QPoint(0, BitBtn3->height()));
  if (const QTableWidgetItem* cell = StringGrid1->item(0, mappedColumn_)) {
    const QRect r = StringGrid1->visualItemRect(cell);
    if (StringGrid1->viewport()->rect().intersects(r)) at = StringGrid1->viewport()->mapToGlobal(r.bottomLeft());
  }
  PopupMenu1->popup(at, active);
  if (active) PopupMenu1->setActiveAction(active);
}

void TFormUrun_Aktarim::fieldChosen(const QString& caption) {
  if (running_ || mappedColumn_ >= StringGrid1->columnCount()) return;
  setCell(0, mappedColumn_, QString(caption).remove(QLatin1Char('&')));
  StringGrid1->resizeColumnToContents(mappedColumn_);
}

void TFormUrun_Aktarim::BitBtn6Click() {
  if (running_) return;
  mappedColumn_ = qMax(0, StringGrid1->currentColumn());
  if (mappedColumn_ == 0) return;
  StringGrid1->removeColumn(mappedColumn_);
}

void TFormUrun_Aktarim::BitBtn5Click() {
  if (running_) return;
  const int current = StringGrid1->currentRow();
  if (current < 1) return;  // the header row stays
  const int rows = StringGrid1->rowCount(), columns = StringGrid1->columnCount();
  // The rows below move up a row, each keeping the row number beside it.
  for (int r = current; r + 1 < rows; ++r)
    for (int c = 1; c < columns; ++c) setCell(r, c, cell(r + 1, c));
  for (int c = 1; c < columns; ++c) setCell(rows - 1, c, QString());
}

void TFormUrun_Aktarim::reject() {
  if (running_) return;
  QDialog::reject();
}

void TFormUrun_Aktarim::checkHeaders() const {
  const int n = StringGrid1->columnCount();
  for (int b = 0; b < n; ++b)
    for (int a = 0; a < n; ++a) {
      if (a == b) continue;
      if (header(a) == header(b))
        throw UserError(header(a) + QStringLiteral(" Sütunu Tekrarlı Alan Durumda Lütfen Kontrol Ediniz..."),
                        QStringLiteral("Tekrarlı Alan"));
      if (header(b).isEmpty())
        throw UserError(QStringLiteral("Her Bir Sütunun Bir Alanla Eşleştiğine Emin Olunuz...!"),
                        QStringLiteral("Eşleşmeyen Alan"));
    }
}

QVector<TFormUrun_Aktarim::Row> TFormUrun_Aktarim::readRows() const {
  QHash<QString, int> column;
  for (int c = 0; c < StringGrid1->columnCount(); ++c) column.insert(header(c), c);
  QVector<Row> rows;
  for (int r = 1; r < StringGrid1->rowCount(); ++r) {
    const auto value = [&](const QString& caption) {
      const auto it = column.constFind(caption);
      return it == column.constEnd() ? QString() : cell(r, *it);
    };
    const auto upper = [&](const char* caption) {
      return turkish::toUpper(value(QString::fromUtf8(caption)).trimmed());
    };
    Row row;
    row.number = r;
    row.kod = upper("Ürün Kodu").remove(QLatin1Char('\''));
    row.ad = upper("Ürün Adı");
    row.grup = upper("Ürün Grubu").replace(QChar(0x131), QLatin1Char('I'));
    row.marka = upper("Marka");
    row.model = upper("Model");
    row.birim = value(QStringLiteral("Birim")).trimmed();
    row.aciklama = value(QStringLiteral("Açıklama")).trimmed();
    row.barkod = value(QStringLiteral("Barkod"));
    for (int i = 0; i < 3; ++i) {
      const QString caption = QString::fromUtf8(kAktTabFiyatBaslik[i]);
      const QString text = value(caption).trimmed();
      try {
        row.fiyat[i] = TDataModule2::Sayiya_Cevir(text);
      } catch (const DatabaseError&) {
        throw UserError(QStringLiteral("%1. Satırdaki %2 Bilgisi Sayı Değil: \"%3\"\nHiçbir Ürün Aktarılmadı...!")
                            .arg(r)
                            .arg(caption, text),
                        kAktTabBaslik);
      }
      row.kur[i] = value(QString::fromUtf8(kAktTabKurBaslik[i]));
    }
    for (int i = 0; i < 10; ++i) row.ek[i] = value(aktTabEkBaslik(i));
    for (int i = 0; i < 10; ++i) row.ozel[i] = turkish::toUpper(value(aktTabOzelBaslik(i)).trimmed());
    for (int i = 0; i < 8; ++i) row.muh[i] = turkish::toUpper(value(QString::fromUtf8(kAktTabMuhBaslik[i])).trimmed());
    // A row without code and name (an emptied one) brings nothing.
    if (row.kod.isEmpty() && row.ad.isEmpty()) continue;
    // Neither does the row of a card that is here already while
    // "Bilgileri Güncelle" is off (its group aside): its codes are not read.
    const bool yazilir = !CheckBox1->isChecked() && !row.kod.isEmpty()
                             ? aktTabSirket()
                                       .scalar(QStringLiteral("Select Count(*) From Stok Where Mal_Kodu=:Mal_Kodu"),
                                               {{QStringLiteral("Mal_Kodu"), row.kod}})
                                       .toInt() == 0
                             : true;
    // With the levels of the chart set, the card's rules take only a full
    // code of the chart and would open the chart picker for any other one in
    // the middle of the import: such a code refuses the list here. Without
    // levels the code is written as typed (see writeRows).
    const int uzunluk = accountCodeLength();
    for (int i = 0; i < 8 && yazilir && uzunluk > 0; ++i)
      if (!row.muh[i].isEmpty() && (row.muh[i].size() != uzunluk ||
                                    aktTabSirket()
                                            .scalar(QStringLiteral("Select Count(*) From Fis_Kodl Where Kod=:Kod"),
                                                    {{QStringLiteral("Kod"), row.muh[i]}})
                                            .toInt() == 0))
        throw UserError(QStringLiteral("%1. Satırdaki %2 Hesap Planında Tanımlı Bir Hesap Değil: \"%3\"\n"
                                       "Hiçbir Ürün Aktarılmadı...!")
                            .arg(r)
                            .arg(QString::fromUtf8(kAktTabMuhBaslik[i]), row.muh[i]),
                        kAktTabBaslik);
    rows << row;
  }
  return rows;
}

void TFormUrun_Aktarim::BitBtn2Click() {
  if (running_) return;
  if (dialogs::question(QStringLiteral("Aktarım İşlemine Başlamak Üzeresiniz...! Devam Etmek İstiyormusunuz...?"),
                        kAktTabBaslik) != dialogs::Answer::Yes)
    return;
  // A grid whose rows below the header hold nothing has nothing to import.
  bool bilgi = false;
  for (int r = 1; r < StringGrid1->rowCount() && !bilgi; ++r)
    for (int c = 1; c < StringGrid1->columnCount() && !bilgi; ++c) bilgi = !cell(r, c).trimmed().isEmpty();
  if (!bilgi) {
    dialogs::error(QStringLiteral("Tabloda Bilgi Olduğuna Emin Olunuz...?"), QStringLiteral("Bilgi Tablosu"));
    return;
  }
  checkHeaders();
  // Every row is read and converted before anything is written.
  const QVector<Row> rows = readRows();
  aktTabAcikDuzenleme();
  const QVector<Dataset*> aciklar = aktTabAciklar();
  setBusy(true);
  struct Done {
    TFormUrun_Aktarim* w;
    ~Done() { w->setBusy(false); }
  } done{this};
  try {
    writeRows(rows);
  } catch (...) {
    // The refusal is what the user reads; a dataset that cannot be read
    // again now is read when it is next opened.
    try {
      aktTabVazgec();
      aktTabYenidenOku(aciklar);
    } catch (const std::exception&) {
    }
    throw;
  }
}

void TFormUrun_Aktarim::writeRows(const QVector<Row>& rows) {
  // Without levels of the chart the card's rules, asking nobody, keep an
  // accounting code as typed: the chart picker is kept out of the import.
  std::optional<WindowHooksScope> secicisiz;
  if (accountCodeLength() == 0) {
    WindowHooks hooks = windowHooks;
    hooks.accountCode = nullptr;
    secicisiz.emplace(std::move(hooks));
  }
  Transaction t(aktTabSirket());
  try {
    writeRowsIn(rows);
    t.commit();
  } catch (...) {
    // Given up and closed while the transaction still runs (see aktTabKapat).
    aktTabVazgec();
    aktTabKapat();
    throw;
  }
}

void TFormUrun_Aktarim::writeRowsIn(const QVector<Row>& rows) {
  DataModule2->findAllStock(false, QStringLiteral("Top 1 *"));
  for (const Row& r : rows) {
    progress(QString::number(r.number));
    QString neden;
    try {
      writeRow(r);
    } catch (const Abort&) {
      // The card's rules refused it (a missing code, name or unit, a barcode
      // of another card); what they had to say shows after the save.
      neden = QStringLiteral("Kart kaydedilemedi.");
    } catch (const std::exception& e) {
      neden = aktTabNeden(e);
    }
    if (!neden.isNull())
      throw UserError(QStringLiteral("%1. Satırdaki Ürün Aktarılamadı (Ürün Kodu: %2, Ürün Adı: %3)\n%4\n"
                                     "Hiçbir Ürün Aktarılmadı...!")
                          .arg(r.number)
                          .arg(r.kod, r.ad, neden),
                      kAktTabBaslik);
  }
}

void TFormUrun_Aktarim::writeRow(const Row& r) {
  Connection& c = aktTabSirket();
  TDataModule2& m = *DataModule2;
  Dataset& stok = m.TableStok;

  if (!r.grup.isEmpty() && c.scalar(QStringLiteral("Select Count(*) From Mal_Grup Where Mal_Grup=:Mal_Grup"),
                                    {{QStringLiteral("Mal_Grup"), r.grup}})
                                   .toInt() == 0) {
    Dataset& g = m.TableMal_Grup;
    if (!g.active()) g.open();
    g.append();
    g.field(QStringLiteral("Mal_Grup")).setValue(r.grup);
    g.post();
  }

  // The card's satellites are read for the card found or begun.
  DataModule1->TableStok_Kod.close();
  const bool var = !r.kod.isEmpty() && m.Stok_Bul(r.kod, true, QStringLiteral("Mal_Kodu"));
  if (var) {
    if (!CheckBox1->isChecked()) return;
    stok.edit();
  } else {
    if (r.ad.isEmpty()) return;
    m.findAllStock(false, QStringLiteral("Top 1 *"));
    stok.append();
    if (!r.kod.isEmpty()) stok.field(QStringLiteral("Mal_Kodu")).setValue(r.kod);
  }
  const auto write = [&](const char* name, const QString& value) {
    if (!value.isEmpty()) setIfPresent(stok, QLatin1String(name), value);
  };
  write("Mal_Adi", r.ad);
  write("Mal_Grubu", r.grup);
  for (int i = 0; i < 3; ++i)
    if (r.fiyat[i] > 0) setIfPresent(stok, QLatin1String(kAktTabFiyatAlan[i]), r.fiyat[i]);
  if (!r.barkod.isEmpty() && (!c.hasTable(QStringLiteral("Barkod_Stok")) ||
                              c.scalar(QStringLiteral("Select Count(*) From Barkod_Stok Where Barkod=:Barkod"),
                                       {{QStringLiteral("Barkod"), r.barkod}})
                                      .toInt() == 0))
    write("Barkod", r.barkod);
  Dataset& para = m.TablePara;
  para.close();
  para.open();
  for (int i = 0; i < 3; ++i)
    if (!r.kur[i].isEmpty() && para.locate(QStringLiteral("Kisaltma"), r.kur[i])) write(kAktTabKurAlan[i], r.kur[i]);
  write("Marka", r.marka);
  write("Model", r.model);
  write("Aciklama", r.aciklama);
  write("Birim", r.birim);

  // The special and accounting codes go with the card's save (its rules
  // keep the card's Stok_Ozel_Kod row in step with it).
  Dataset& kodlar = DataModule1->TableStok_Kod;
  if (kodlar.editing()) {
    for (int i = 0; i < 10; ++i)
      if (!r.ozel[i].isEmpty()) setIfPresent(kodlar, QStringLiteral("Ozel_Kod%1").arg(i + 1), r.ozel[i]);
    for (int i = 0; i < 8; ++i)
      if (!r.muh[i].isEmpty()) setIfPresent(kodlar, QLatin1String(kAktTabMuhAlan[i]), r.muh[i]);
  }
  stok.post();

  bool ekVar = false;
  for (const QString& e : r.ek) ekVar = ekVar || !e.isEmpty();
  if (ekVar) {
    Dataset& detay = m.ADOQueryStok_Detay;
    detay.close();
    detay.open();
    if (detay.isEmpty())
      detay.append();
    else
      detay.edit();
    for (int i = 0; i < 10; ++i)
      if (!r.ek[i].isEmpty()) setIfPresent(detay, QStringLiteral("Aciklama%1").arg(kAktTabEkNo[i]), r.ek[i]);
    detay.post();
  }

  // The card's special codes as they now stand join the list of codes.
  Dataset& liste = DataModule1->TableOzel_Kod;
  if (kodlar.active() && !kodlar.isEmpty()) {
    for (int i = 0; i < 10; ++i) {
      const QString kod = textOf(kodlar, QStringLiteral("Ozel_Kod%1").arg(i + 1));
      if (kod.isEmpty()) continue;
      if (!liste.active()) liste.open();
      if (c.scalar(QStringLiteral("Select Count(*) From Ozel_Kod Where Ozel_Kod=:Ozel_Kod"),
                   {{QStringLiteral("Ozel_Kod"), kod}})
              .toInt() > 0)
        continue;
      liste.append();
      liste.field(QStringLiteral("Ozel_Kod")).setValue(kod);
      liste.post();
    }
  }

  if (!r.marka.isEmpty()) {
    Dataset& marka = m.TableMarka;
    marka.close();
    marka.open();
    if (!marka.locate(QStringLiteral("Marka"), r.marka)) {
      marka.append();
      marka.field(QStringLiteral("Marka")).setValue(r.marka);
      marka.post();
      marka.locate(QStringLiteral("Marka"), r.marka);
    }
    if (!r.model.isEmpty()) {
      Dataset& model = m.TableModel;
      model.close();
      model.open();
      if (!model.locate(QStringLiteral("Tipi"), r.model)) {
        model.append();
        model.field(QStringLiteral("Marka")).setValue(r.marka);
        model.field(QStringLiteral("Tipi")).setValue(r.model);
        model.post();
      }
    }
  }
}

void registerAktarim_TabWindows() {
  windows::registerWindow(QStringLiteral("TFormUrun_Aktarim"), [](const WindowRequest& request) -> QWidget* {
    return new TFormUrun_Aktarim(request.owner);
  });
}
