/*
 * Builds the dialog that lists stock cards by their movements and works out which purchases the
 * stock on hand could be returned against. stokAc turns the controls into one statement and opens
 * QueryStok_Islem; BitBtn1Click prints that result, while BitBtn4Click walks it, spreads each
 * item's remaining quantity over its newest purchases and writes the rows to Urun_Iade on the
 * ADOZNTRapor connection. iadeAc then reads that table through ADOQueryUrun_Iade, the dataset
 * shared by the return report and the THrsiz_Ekran grid, so it has to follow the fill and precede
 * the output. BitBtn6Click reports on the rows already stored, without calculating.
 */
#include "reports/Hareket_Durum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/StokRaporKriter.h"
#include "data/Birim_Carpanlari.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

// Points to the form built last; the constructor sets it and the destructor clears it.
TFormHareket_Durum* FormHareket_Durum = nullptr;

namespace {

// iadeAc and BitBtn6Click spell this table name out in their own SQL, so a rename has to reach
// them too.
const char* const kHdTablo = "Urun_Iade";
const char* const kHdHepsi3 = "Toplam Satış Adeti";
const char* const kHdHepsi4 = "Kalan Adete Göre";
// Sets how many D<n>_Ad and D<n>_Kalan_Miktar pairs BitBtn4Click sends to the work table; raising
// it needs the matching columns there.
const int kHdDepoSayisi = 16;

QString hdMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }
QString hdFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

// The comparison operators of ComboBox3 and ComboBox4 after their "any"
// item, the only operator texts a statement takes.
const QStringList& hdOperatorler() {
  // The order is tied to the combo boxes: their item 0 is the "any" text, so item n stands for
  // entry n-1 here, for example item 3 for ">=".
  static const QStringList ops{QStringLiteral("="), QStringLiteral("<="), QStringLiteral(">="),
                               QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<>")};
  return ops;
}

// The kinds of each movement box, in the order the boxes are read.
const QStringList kHdAlis{QStringLiteral("Alış"), QStringLiteral("Faturalı Alış")};
// BitBtn4Click binds the first two entries of kHdAlis and of this list by position as :T1 to :T4,
// so a further purchase kind needs another parameter in its statement as well. The texts are
// compared exactly with Islem_Turu, so their spelling matters.
const QStringList kHdAlisIade{QStringLiteral("Alış İade"), QStringLiteral("Faturalı Alış İade")};
const QStringList kHdSatis{QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Perakende Satış"),
                           QStringLiteral("Toptan Satış"), QStringLiteral("Perakende Satış"),
                           QStringLiteral("Express Kasa")};
const QStringList kHdSatisIade{QStringLiteral("Faturalı Toptan Satış İade"),
                               QStringLiteral("Faturalı Perakende Satış İade"), QStringLiteral("Toptan Satış İade"),
                               QStringLiteral("Perakende Satış İade"), QStringLiteral("Express İade")};

// " and (column in (:p0, ...))" with each kind bound.
void hdTurler(QString& sql, SqlParams& params, const QStringList& turler) {
  // An empty list adds no condition, so unticking all four movement boxes reads every kind rather
  // than none.
  if (turler.isEmpty()) return;
  QStringList names;
  for (int i = 0; i < turler.size(); ++i) {
    const QString n = QStringLiteral("Tur%1").arg(i);
    // The colon belongs to the SQL text only; the parameter is bound without it. Two kinds give
    // "in (:Tur0,:Tur1)". The names restart at Tur0 on each call, so a statement can take this
    // condition once.
    names << QLatin1Char(':') + n;
    params.append({n, turler[i]});
  }
  sql += QStringLiteral(" and Satis_Islem.Islem_Turu in (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A typed number of a comparison box; UserError when it is not one.
double hdSayi(QLineEdit* edit, const QString& caption) {
  bool ok = false;
  QString t = edit->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double v = t.toDouble(&ok);
  if (!ok) throw UserError(caption + QStringLiteral(" için geçerli bir sayı yazınız."));
  return v;
}

// One line of an item's purchases or purchase returns.
struct HdSatir {
  QString cari;
  QDateTime tarih;
  // Orders documents of the same date, as the statement's second sort key does.
  qint64 kayit = 0;
  double miktar = 0;        // as entered
  // The stock arithmetic uses this figure only, since lines of one item may be entered in
  // different units.
  double taban = 0;         // in base units
  // Set for the kinds in kHdAlisIade; such a line lowers the supplier's balance and never becomes
  // a row itself.
  bool iade = false;
  bool kart = false;        // the supplier has a Musteri card
  QVector<QVariant> v;      // the columns read
};

}  // namespace

namespace {

// The card's columns a stock list may be sorted by.
const QStringList kHdSiralanir{QStringLiteral("Mal_Kodu"),  QStringLiteral("Mal_Adi"),   QStringLiteral("Mal_Grubu"),
                               QStringLiteral("Marka"),     QStringLiteral("Kalan_Mal"), QStringLiteral("Cikan_Mal"),
                               QStringLiteral("Kritik"),    QStringLiteral("Birim"),     QStringLiteral("Barkod"),
                               QStringLiteral("Giren_Mal")};

// Reads the sort choices offered for stock lists as pairs of caption and column. A row counts only
// if it has a caption and its column is in kHdSiralanir, whatever the letter case.
QVector<QPair<QString, QString>> hdSiralamaOku() {
  Connection& store = workstation::localStore();
  // A workstation may not have the table yet, so the schema step has to run before the read below.
  if (!store.hasTable(QStringLiteral("Siralama_Alan"))) schema::ensureWorkstationTables();
  VariantRows r(2);
  store.read(QStringLiteral("SELECT Caption, Alan FROM Siralama_Alan WHERE Tablo=:t ORDER BY Kayit_No"),
             {{QStringLiteral("t"), QStringLiteral("Stok")}}, r);
  QVector<QPair<QString, QString>> out;
  for (const QVector<QVariant>& row : r.rows) {
    const QString alan = row[1].toString().trimmed();
    // The constant's own spelling is passed on instead of the stored text, so stokAc can put the
    // column straight into Order By: nothing read from the table ends up in a statement.
    for (const QString& c : kHdSiralanir)
      if (!row[0].toString().isEmpty() && c.compare(alan, Qt::CaseInsensitive) == 0) out.append({row[0].toString(), c});
  }
  return out;
}

}  // namespace

// DataModule1 has to exist before the form is built, as both datasets take their connection from
// it. stok_ and iade_ must also be declared ahead of the members initialised from them, because
// C++ initialises members in declaration order, not in the order written here.
TFormHareket_Durum::TFormHareket_Durum(QWidget* parent)
    : QDialog(parent),
      stok_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      iade_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      QueryStok_Islem(*stok_),
      ADOQueryUrun_Iade(*iade_),
      siralamaAlanlari(hdSiralamaOku()) {
  setObjectName(QStringLiteral("FormHareket_Durum"));
  setWindowTitle(QStringLiteral("Stok Hareket Durumu"));
  FormHareket_Durum = this;
  QueryStok_Islem.name = QStringLiteral("QueryStok_Islem");
  ADOQueryUrun_Iade.name = QStringLiteral("ADOQueryUrun_Iade");
  // The formats are taken from the global settings once, here; a later change of Miktar_Formati or
  // Fiyat_Formati does not reach a form that is already built.
  for (const char* f : {"Kalan_Mal", "Cikan_Mal", "Kritik"})
    QueryStok_Islem.field(QString::fromLatin1(f)).displayFormat = hdMiktarFormati();
  for (const char* f : {"Islem_Miktar", "Iade_Miktar", "Kalan", "Kritik", "Toplam_Satis"})
    ADOQueryUrun_Iade.field(QString::fromLatin1(f)).displayFormat = hdMiktarFormati();
  ADOQueryUrun_Iade.field(QStringLiteral("Fiyat")).displayFormat = hdFiyatFormati();
  ADOQueryUrun_Iade.field(QStringLiteral("Fatura_Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");
  hrksiz.setDataset(&QueryStok_Islem);
  iadeRaporu.setDataset(&ADOQueryUrun_Iade);

  CheckBox2 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit2 = upperCaseEdit(this, "Edit2");
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Stok Kodu"));
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("…"), QStringLiteral("Stok Kodu"));
  Edit3 = upperCaseEdit(this, "Edit3");
  Edit4 = upperCaseEdit(this, "Edit4");
  Edit8 = upperCaseEdit(this, "Edit8");
  Edit7 = upperCaseEdit(this, "Edit7");
  Edit9 = upperCaseEdit(this, "Edit9");
  Edit10 = upperCaseEdit(this, "Edit10");
  SpeedButton7 = speedButton(this, "SpeedButton7", QStringLiteral("…"), QStringLiteral("Cari Kod"));
  SpeedButton8 = speedButton(this, "SpeedButton8", QStringLiteral("…"), QStringLiteral("Cari Kod"));
  Edit14 = upperCaseEdit(this, "Edit14");
  Edit15 = upperCaseEdit(this, "Edit15");
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("…"), QStringLiteral("Depo"));
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Depo"));
  SpeedButton5 = speedButton(this, "SpeedButton5", QStringLiteral("…"), QStringLiteral("Stok Grubu"));
  SpeedButton6 = speedButton(this, "SpeedButton6", QStringLiteral("…"), QStringLiteral("Stok Grubu"));
  SpeedButton20 = speedButton(this, "SpeedButton20", QStringLiteral("…"), QStringLiteral("Marka"));
  SpeedButton21 = speedButton(this, "SpeedButton21", QStringLiteral("…"), QStringLiteral("Marka"));
  fisTuru = std::make_unique<MultiPick>(this, fisTurleri(false), "ComBoBox2", "CheckListBox2");
  plasiyer = std::make_unique<MultiPick>(this, plasiyerler(), "Edit12", "CheckListBox1");
  // Names each control after its member, the convention followed by the other controls of this
  // form.
  const auto box = [this](const char* name, const QString& caption, bool on) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
  };
  CheckBoxSatis = box("CheckBoxSatis", QStringLiteral("Satış"), true);
  CheckBoxSIade = box("CheckBoxSIade", QStringLiteral("Satış İade"), true);
  CheckBoxAlis = box("CheckBoxAlis", QStringLiteral("Alış"), true);
  CheckBoxAIade = box("CheckBoxAIade", QStringLiteral("Alış İade"), true);
  CheckBox1 = box("CheckBox1", QStringLiteral("Satış Hareketi Görmeyenler İçin"), false);
  CheckBox3 = box("CheckBox3", QStringLiteral("Depoları Ayır"), true);
  // Item 0 is the "any" text and is selected at the start, so stokAc leaves the comparison out
  // until the user picks an operator.
  const auto compare = [this](const char* name, const char* any) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->addItem(QString::fromUtf8(any));
    c->addItems(hdOperatorler());
    c->setCurrentIndex(0);
    return c;
  };
  ComboBox3 = compare("ComboBox3", kHdHepsi3);
  ComboBox4 = compare("ComboBox4", kHdHepsi4);
  dxCalcEdit1 = new QLineEdit(QStringLiteral("0"), this);
  dxCalcEdit1->setObjectName(QStringLiteral("dxCalcEdit1"));
  dxCalcEdit2 = new QLineEdit(QStringLiteral("0"), this);
  dxCalcEdit2->setObjectName(QStringLiteral("dxCalcEdit2"));
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // The lower bound of 0 matters: stokAc reads 0 as no minimum.
  SpinEdit1->setRange(0, 1000000);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // Only the captions are shown; stokAc later finds the column by comparing the caption text with
  // siralamaAlanlari.
  for (const auto& a : siralamaAlanlari) ComboBox1->addItem(a.first);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setMaximumHeight(90);
  SpeedButton16 = speedButton(this, "SpeedButton16", QStringLiteral("+"), QStringLiteral("Ekle"));
  SpeedButton17 = speedButton(this, "SpeedButton17", QStringLiteral("↑"), QStringLiteral("Yukarı"));
  SpeedButton18 = speedButton(this, "SpeedButton18", QStringLiteral("↓"), QStringLiteral("Aşağı"));
  SpeedButton19 = speedButton(this, "SpeedButton19", QStringLiteral("−"), QStringLiteral("Sil"));
  RadioButton1 = new QRadioButton(QStringLiteral("Ekran"), this);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(QStringLiteral("Yazıcı"), this);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton2->setChecked(true);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Hareket Görmeyenler"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Rapor Düzenle"));
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Fifo'ya Göre İadeleri Çıkart"));
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("İ.Rapor Düzenle"));
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("Son İade Raporunu Al"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("&Kapat"));
  busy = makeBusyLabel(this);

  auto* layout = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  int row = 0;
  // row is captured by reference and advanced at the end, so each call fills the next grid line.
  const auto pair = [&](const char* label, QLineEdit* a, QToolButton* ba, QLineEdit* b, QToolButton* bb) {
    g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    g->addWidget(a, row, 1);
    if (ba) g->addWidget(ba, row, 2);
    g->addWidget(b, row, 3);
    if (bb) g->addWidget(bb, row, 4);
    ++row;
  };
  g->addWidget(CheckBox2, row, 0);
  g->addWidget(DateTimePicker1, row, 1);
  g->addWidget(DateTimePicker2, row, 3);
  ++row;
  pair("Stok Kodu", Edit1, SpeedButton2, Edit2, SpeedButton3);
  pair("Depo", Edit3, SpeedButton4, Edit4, SpeedButton1);
  pair("Stok Grubu", Edit8, SpeedButton5, Edit7, SpeedButton6);
  pair("Cari Kod", Edit9, SpeedButton7, Edit10, SpeedButton8);
  pair("Marka", Edit14, SpeedButton20, Edit15, SpeedButton21);
  g->addWidget(new QLabel(QStringLiteral("Fiş Türü"), this), row, 0);
  g->addWidget(fisTuru->edit(), row, 1);
  g->addWidget(new QLabel(QStringLiteral("Plasiyer"), this), row, 2);
  g->addWidget(plasiyer->edit(), row, 3);
  ++row;
  g->addWidget(fisTuru->list(), row, 1);
  g->addWidget(plasiyer->list(), row, 3);
  ++row;
  auto* kinds = new QHBoxLayout;
  for (QCheckBox* c : {CheckBoxSatis, CheckBoxSIade, CheckBoxAlis, CheckBoxAIade, CheckBox1}) kinds->addWidget(c);
  kinds->addStretch(1);
  g->addLayout(kinds, row++, 0, 1, 5);
  g->addWidget(ComboBox3, row, 0);
  g->addWidget(dxCalcEdit1, row, 1);
  g->addWidget(ComboBox4, row, 2);
  g->addWidget(dxCalcEdit2, row, 3);
  ++row;
  g->addWidget(new QLabel(QStringLiteral("Minumun Satış Miktarınına Göre"), this), row, 0);
  g->addWidget(SpinEdit1, row, 1);
  ++row;
  g->addWidget(new QLabel(QStringLiteral("Sıralama"), this), row, 0);
  g->addWidget(ComboBox1, row, 1);
  auto* sortButtons = new QHBoxLayout;
  for (QToolButton* b : {SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19}) sortButtons->addWidget(b);
  g->addLayout(sortButtons, row, 2);
  // The list spans two grid rows, which is why row moves on by two afterwards.
  g->addWidget(ListBox1, row, 3, 2, 1);
  row += 2;
  auto* out = new QHBoxLayout;
  // The casts give the braced list one element type; a list mixing QCheckBox* and QRadioButton*
  // would not compile.
  for (QWidget* w : {static_cast<QWidget*>(CheckBox3), static_cast<QWidget*>(RadioButton1),
                     static_cast<QWidget*>(RadioButton2)})
    out->addWidget(w);
  out->addStretch(1);
  g->addLayout(out, row++, 0, 1, 5);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  g->setColumnMinimumWidth(1, 160);
  g->setColumnMinimumWidth(3, 160);
  layout->addLayout(g);
  layout->addWidget(busy);
  auto* buttons = new QGridLayout;
  buttons->addWidget(BitBtn1, 0, 0);
  buttons->addWidget(BitBtn2, 0, 1);
  buttons->addWidget(BitBtn4, 1, 0);
  buttons->addWidget(BitBtn5, 1, 1);
  buttons->addWidget(BitBtn6, 1, 2);
  buttons->addWidget(BitBtn3, 0, 2);
  layout->addLayout(buttons);

  const auto pick = [this](QLineEdit* edit) {
    StockPick p;
    p.owner = this;
    // Only the first code is used if several come back; an empty result clears the box, which
    // removes that bound from the statement.
    const QStringList codes = pickStock(p);
    edit->setText(codes.isEmpty() ? QString() : codes.first());
  };
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this, pick] { pick(Edit1); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this, pick] { pick(Edit2); });
  // The one-column ranges: the "from" list fills the "to" box too; a cancel
  // empties the button's own box.
  const auto liste = [this](QLineEdit* box, QLineEdit* ikinci, const TekSutunListe& l) {
    tekSutunSec(box, l, this);
    if (ikinci && !box->text().isEmpty()) ikinci->setText(box->text());
  };
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [=, this] { liste(Edit3, Edit4, depoListesi()); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [=, this] { liste(Edit4, nullptr, depoListesi()); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [=, this] { liste(Edit8, Edit7, stokGrubuListesi()); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [=, this] { liste(Edit7, nullptr, stokGrubuListesi()); });
  connectGuarded(SpeedButton20, &QToolButton::clicked, this, [=, this] { liste(Edit14, Edit15, markaListesi()); });
  connectGuarded(SpeedButton21, &QToolButton::clicked, this, [=, this] { liste(Edit15, nullptr, markaListesi()); });
  // The customer search: OK writes the account code, Cancel empties it.
  const auto cari = [this](QLineEdit* edit) {
    WindowRequest r{QStringLiteral("TFormMusAra")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.askedBy = QStringLiteral("Cari Kod");
    QVariant chosen;
    // An accepted search that hands back something other than a map is treated like a cancel,
    // since there is no Cari_Kod to read from it.
    if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
      edit->clear();
      return;
    }
    edit->setText(chosen.toMap().value(QStringLiteral("Cari_Kod")).toString());
  };
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this, cari] { cari(Edit9); });
  connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this, cari] { cari(Edit10); });
  connect(SpeedButton16, &QToolButton::clicked, this, [this] {
    const QString c = ComboBox1->currentText();
    // A caption is added once only; a repeated one would put its column into Order By twice.
    if (!c.isEmpty() && ListBox1->findItems(c, Qt::MatchExactly).isEmpty()) ListBox1->addItem(c);
  });
  const auto move = [this](int by) {
    const int r = ListBox1->currentRow();
    const int to = r + by;
    if (r < 0 || to < 0 || to >= ListBox1->count()) return;
    // takeItem runs before the insertion, so the target index applies to the shortened list.
    // Moving A down in A, B, C takes it out, leaving B, C, and inserts it at 1: B, A, C.
    ListBox1->insertItem(to, ListBox1->takeItem(r));
    ListBox1->setCurrentRow(to);
  };
  connect(SpeedButton17, &QToolButton::clicked, this, [move] { move(-1); });
  connect(SpeedButton18, &QToolButton::clicked, this, [move] { move(1); });
  // With no current row takeItem(-1) returns null, and deleting null does nothing. The delete is
  // needed because takeItem hands ownership to the caller.
  connect(SpeedButton19, &QToolButton::clicked, this, [this] { delete ListBox1->takeItem(ListBox1->currentRow()); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // No query is run first here: the report definition is opened without calling stokAc. BitBtn5
  // does the same for the return report.
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { hrksiz.run(ReportOutput::RaporDuzenle, this); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { iadeRaporu.run(ReportOutput::RaporDuzenle, this); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

TFormHareket_Durum::~TFormHareket_Durum() {
  // Another form may have been built since and taken over the pointer; the test keeps an older
  // form from clearing it.
  if (FormHareket_Durum == this) FormHareket_Durum = nullptr;
}

// Builds and opens the stock query for both uses; iade selects the variant for the returns
// calculation. Movement conditions go inside the subquery and card conditions after its closing
// bracket. CheckBox1 turns "in" into "not in", which negates the movement part only: the result is
// then the cards without a matching movement, still limited by code, group, brand and quantity.
void TFormHareket_Durum::stokAc(bool iade) {
  QString sql = QStringLiteral("Select * From Stok Where ");
  sql += CheckBox1->isChecked() ? QStringLiteral(" Mal_Kodu not in (") : QStringLiteral(" Mal_Kodu in (");
  SqlParams p;
  const auto bind = [&](const char* name, const QVariant& value) { p.append({QString::fromLatin1(name), value}); };
  // Both forms take the lines whatever their unit: a line the returns run
  // cannot convert is named to the user there, not left out here unseen.
  sql += QStringLiteral("select Satis_Alt.Mal_Kodu from Satis_Alt,Satis_Islem Where Satis_Alt.Stok=:Stok_Evet");
  bind("Stok_Evet", QStringLiteral("EVET"));
  sql += QStringLiteral(" and Satis_Alt.Islem_No=Satis_Islem.Kayit_No");
  const auto sinir = [&](QLineEdit* e, const char* condition, const char* name) {
    // An empty box means no bound on that side. The bounds are inclusive and compare as text, and
    // the value is bound, never written into the statement.
    if (e->text().isEmpty()) return;
    sql += QLatin1String(condition);
    bind(name, e->text());
  };
  sinir(Edit9, " and Satis_Islem.Cari_Kod>=:Cari1", "Cari1");
  sinir(Edit10, " and Satis_Islem.Cari_Kod<=:Cari2", "Cari2");
  sinir(Edit3, " and Satis_Alt.Depo>=:Depo1", "Depo1");
  sinir(Edit4, " and Satis_Alt.Depo<=:Depo2", "Depo2");
  fisTuru->addCondition(sql, p, QStringLiteral("Satis_Islem.Faturalandi"), QStringLiteral("Fis"));
  plasiyer->addCondition(sql, p, QStringLiteral("Satis_Alt.Personel"), QStringLiteral("Plasiyer"));
  if (CheckBox2->isChecked()) {
    // The upper bound is exclusive and lies after the last day, so movements at any hour of that
    // day are included. With both pickers on the same date the range is that whole day.
    sql += QStringLiteral(" and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
    bind("Tarih1", dayBegins(DateTimePicker1->date()));
    bind("Tarih2", dayAfter(DateTimePicker2->date()));
  }
  if (iade) {
    // A supplier range should match purchases, not any movement with that code, so the kinds are
    // narrowed to kHdAlis. Without a range the returns run sets no kind; the movement boxes are
    // not read in this variant.
    if (!Edit9->text().isEmpty() || !Edit10->text().isEmpty()) hdTurler(sql, p, kHdAlis);
  } else {
    QStringList turler;
    if (CheckBoxAlis->isChecked()) turler << kHdAlis;
    if (CheckBoxAIade->isChecked()) turler << kHdAlisIade;
    if (CheckBoxSatis->isChecked()) turler << kHdSatis;
    if (CheckBoxSIade->isChecked()) turler << kHdSatisIade;
    hdTurler(sql, p, turler);
  }
  // Ends the subquery. Conditions appended from here on apply to the Stok card, so a movement
  // condition has to be added above this line.
  sql += QStringLiteral(" Group By Satis_Alt.Mal_Kodu)");
  // Item 0, or no selection, adds nothing. Item 3 of ComboBox3 with "5" typed gives " and
  // Coalesce(Cikan_Mal,0)>=:Cikan" with 5 bound. An invalid number throws before the dataset is
  // closed below, so the previous result is left as it was.
  const auto karsilastir = [&](QComboBox* c, QLineEdit* e, const char* column, const char* name) {
    if (c->currentIndex() <= 0) return;
    const QString op = hdOperatorler().value(c->currentIndex() - 1);
    sql += QStringLiteral(" and %1%2:%3").arg(QLatin1String(column), op, QLatin1String(name));
    bind(name, hdSayi(e, c == ComboBox3 ? QStringLiteral("Toplam satış adeti") : QStringLiteral("Kalan adet")));
  };
  // Coalesce makes a missing quantity count as 0, so "= 0" also finds cards whose quantity was
  // never filled in.
  karsilastir(ComboBox3, dxCalcEdit1, "Coalesce(Cikan_Mal,0)", "Cikan");
  karsilastir(ComboBox4, dxCalcEdit2, "Coalesce(Kalan_Mal,0)", "Kalan");
  // Only items with stock on hand have anything to return; a null quantity fails this test too.
  if (iade) sql += QStringLiteral(" and Kalan_Mal>0 ");
  sinir(Edit1, " and Stok.Mal_Kodu>=:Stok1", "Stok1");
  sinir(Edit2, " and Stok.Mal_Kodu<=:Stok2", "Stok2");
  sinir(Edit8, " and Stok.Mal_Grubu>=:Grup1", "Grup1");
  sinir(Edit7, " and Stok.Mal_Grubu<=:Grup2", "Grup2");
  sinir(Edit14, " and Stok.Marka>=:Marka1", "Marka1");
  sinir(Edit15, " and Stok.Marka<=:Marka2", "Marka2");
  if (SpinEdit1->value() > 0) {
    // Unlike the comparisons above there is no Coalesce, so a card with a null Cikan_Mal drops out
    // as soon as a minimum is set.
    sql += QStringLiteral(" and Cikan_Mal>=:EnAz");
    bind("EnAz", SpinEdit1->value());
  }
  QStringList order;
  if (iade) order << QStringLiteral("Mal_Kodu");
  else
    for (int i = 0; i < ListBox1->count(); ++i)
      for (const auto& a : siralamaAlanlari)
        if (a.first == ListBox1->item(i)->text()) order << a.second;
  if (!order.isEmpty()) sql += QStringLiteral(" Order By ") + order.join(QLatin1Char(','));
  Dataset& q = QueryStok_Islem;
  q.close();
  q.setSql(sql);
  // The parameters are set after the new statement and before opening it, since they belong to
  // that text.
  for (const auto& [name, value] : p) q.setParam(name, value);
  q.open();
}

// Prints the cards selected by the movement boxes, always from a fresh query. An error raised
// while reading the controls leaves before the report is run.
void TFormHareket_Durum::BitBtn1Click() {
  whileBusy(busy, BitBtn1, [this] { stokAc(false); });
  hrksiz.run(ReportOutput::Yazici, this);
}

// Fills Urun_Iade with the purchases the stock on hand is taken to come from, then prints or shows
// them, and returns the count given by fillWorkTable. The stock is assigned to the newest
// purchases first, on the view that older goods were sold first, and no line gets more than its
// supplier is still owed back after earlier returns.
int TFormHareket_Durum::BitBtn4Click() {
  int yazilan = 0;
  QStringList birimUyarilari;  // one sentence per item and unit without a conversion
  whileBusy(busy, BitBtn4, [&] {
    stokAc(true);
    Connection& company = DataModule1->ADOZNT;
    Dataset& stok = QueryStok_Islem;
    const auto col = [&](const char* f) { return stok.field(QString::fromLatin1(f)).index(); };
    // The positions are looked up once, after stokAc has opened the dataset, and reused for every
    // row.
    const int cKod = col("Mal_Kodu"), cAd = col("Mal_Adi"), cGrup = col("Mal_Grubu"), cMarka = col("Marka"),
              cKalan = col("Kalan_Mal"), cKritik = col("Kritik"), cCikan = col("Cikan_Mal"), cBirim = col("Birim");
    // The cards' units, read once: a line's quantity in base units.
    QHash<QString, int> kartNo;
    // Maps each code to its row number; the same number is passed to birimler.carpan below, so the
    // dataset must not be reopened or resorted in between.
    for (int i = 0; i < stok.recordCount(); ++i) kartNo.insert(turkish::toUpper(stok.valueAt(i, cKod).toString()), i);
    BirimCarpanlari birimler;
    birimler.oku(company, kartNo, QString(), QString());
    QSet<QString> uyarildi;
    // The item's purchases and purchase returns, newest first.
    const QString alisSql = QStringLiteral(
        "Select Satis_Islem.Cari_Kod,Satis_Islem.Tarih,Satis_Islem.Kayit_No,Satis_Islem.Islem_Turu,"
        "Satis_Alt.Miktar,Satis_Alt.Miktar_Birim,Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,"
        "Satis_Alt.Kalan_Kdvsiz_Kendi,Satis_Alt.Fiyat_Kur,Musteri.Cari_Kod,Musteri.Ad,Musteri.Soyad,Musteri.Tel"
        " From Satis_Alt Inner Join Satis_Islem On Satis_Islem.Kayit_No=Satis_Alt.Islem_No"
        " Left Join Musteri On Musteri.Cari_Kod=Satis_Islem.Cari_Kod"
        " Where Satis_Alt.Mal_Kodu=:Mal_Kodu and Satis_Alt.Stok=:Stok"
        " and Satis_Islem.Islem_Turu in (:T1,:T2,:T3,:T4)"
        " Order By Satis_Islem.Tarih Desc,Satis_Islem.Kayit_No Desc");
    const QString depoSql = QStringLiteral(
        "Select Depo_Kodu,Kalan From Depo_Stoklari Where Urun_Kodu=:Mal_Kodu Order By Depo_Kodu");
    QStringList columns = QStringLiteral(
                              "Kayit_No Urun_Kodu Urun_Adi Urun_Grubu Urun_Marka Kalan Kritik Toplam_Satis Birim "
                              "Alinan_Firma Firma_Adi Firma_Tipi Telefon Fatura_Tarih Fatura_No Islem_Miktar "
                              "Islem_Birim Iade_Miktar Fiyat Fiyat_Doviz")
                              .split(QLatin1Char(' '));
    // Marks where the warehouse pairs begin. The names before it are in the order of v[0] to v[19]
    // below, so a new fixed column has to be added in both places.
    const int sabit = int(columns.size());
    for (int d = 1; d <= kHdDepoSayisi; ++d)
      columns << QStringLiteral("D%1_Ad").arg(d) << QStringLiteral("D%1_Kalan_Miktar").arg(d);
    QVector<QVector<QVariant>> rows;
    const bool depolar = CheckBox3->isChecked();
    for (int i = 0; i < stok.recordCount(); ++i) {
      const QString kod = stok.valueAt(i, cKod).toString();
      double kalan = stok.valueAt(i, cKalan).toDouble();
      // Nothing to assign; letting such an item through would yield zero or negative return
      // quantities.
      if (kalan <= 0) continue;
      // The size matches the fourteen columns of alisSql; r[0] to r[13] and later l.v follow the
      // order of that select list.
      VariantRows lines(14);
      company.read(alisSql,
                   {{QStringLiteral("Mal_Kodu"), kod},
                    {QStringLiteral("Stok"), QStringLiteral("EVET")},
                    {QStringLiteral("T1"), kHdAlis[0]},
                    {QStringLiteral("T2"), kHdAlis[1]},
                    {QStringLiteral("T3"), kHdAlisIade[0]},
                    {QStringLiteral("T4"), kHdAlisIade[1]}},
                   lines);
      const QString temel = stok.valueAt(i, cBirim).toString();
      // Factor of the card's own unit, by which each converted quantity is divided. If it is
      // missing, every line of the item is left out, even one entered in the base unit.
      const double temelCarpan = birimler.carpan(i, temel, temel);
      QVector<HdSatir> satirlar;
      for (const QVector<QVariant>& r : lines.rows) {
        const QString birim = r[5].toString();
        const double carpan = birim == temel ? 1.0 : birimler.carpan(i, birim, temel);
        if (carpan <= 0 || temelCarpan <= 0) {
          // Not convertible: the line neither matches nor counts towards
          // the supplier's sums; the user is told after the run.
          const QString uyari = QStringLiteral("Lütfen ") + kod + QStringLiteral(" Stok Kodlu Ürün İçin ") +
                                (temelCarpan > 0 ? birim : temel) +
                                QStringLiteral(" İçin Dönüşüm Değerini Belirtiniz...!");
          // The set holds the whole sentence, so ten lines of one item in the same unit give a
          // single warning.
          if (!uyarildi.contains(uyari)) birimUyarilari << uyari;
          uyarildi.insert(uyari);
          continue;
        }
        HdSatir s;
        s.cari = r[0].toString();
        s.tarih = r[1].toDateTime();
        s.kayit = r[2].toLongLong();
        s.iade = kHdAlisIade.contains(r[3].toString());
        s.miktar = r[4].toDouble();
        // With a factor of 12 for the line's unit and 1 for the base unit, 3 entered units become
        // 3 * 12 / 1 = 36. A line already in the base unit keeps its quantity, without rounding
        // from the division.
        s.taban = birim == temel ? s.miktar : s.miktar * carpan / temelCarpan;
        s.kart = !r[10].isNull();
        s.v = r;
        satirlar.append(s);
      }
      QVector<QVariant> depo;
      if (depolar) {
        VariantRows d(2);
        company.read(depoSql, {{QStringLiteral("Mal_Kodu"), kod}}, d);
        // Name and quantity are added alternately, matching the column pairs above. Warehouses
        // beyond kHdDepoSayisi are not stored; unused pairs stay null.
        for (int k = 0; k < std::min(int(d.rows.size()), kHdDepoSayisi); ++k) depo << d.rows[k][0] << d.rows[k][1];
      }
      // Example with 10 in stock and one supplier, newest first: return 3, purchase 8, purchase 6.
      // The 8 gives min(8, 8-3) = 5 and leaves 5 in stock. The 6 gives min(6, 14-3) = 6, cut to
      // the 5 left, and the loop ends with two rows of 5.
      for (const HdSatir& l : satirlar) {
        // A skipped return still counts in b below. A purchase without a Musteri card gets no row
        // and takes nothing off kalan.
        if (l.iade || !l.kart) continue;
        // What the supplier bought since this line, this one included, and
        // what went back to them since.
        double a = 0, b = 0;
        for (const HdSatir& o : satirlar) {
          if (o.cari != l.cari) continue;
          // On equal dates the higher Kayit_No is the later one, the same order as in alisSql.
          // Using >= makes the line count itself.
          if (o.tarih > l.tarih || (o.tarih == l.tarih && o.kayit >= l.kayit)) (o.iade ? b : a) += o.taban;
        }
        // A return larger than the purchases since then carries over to older lines. Purchase 10,
        // then purchase 4, then return 6: the 4 gives 4-6 = -2 and is skipped, the 10 gives
        // min(10, 14-6) = 8, which is the supplier's net quantity.
        const double m = std::min(l.taban, a - b);
        if (m <= 0) continue;
        // Never more than what is left of the stock after the newer lines took their share.
        const double x = std::min(m, kalan);
        QVector<QVariant> v(columns.size());
        // Numbers the rows from 1 across all items; iadeAc uses it as the last sort key, which
        // keeps the order fixed when the other keys are equal.
        v[0] = qint64(rows.size() + 1);
        v[1] = kod;
        v[2] = stok.valueAt(i, cAd);
        v[3] = stok.valueAt(i, cGrup);
        v[4] = stok.valueAt(i, cMarka);
        // The card's full stock, not the local kalan, so each row of an item shows the same
        // figure.
        v[5] = stok.valueAt(i, cKalan);
        v[6] = stok.valueAt(i, cKritik);
        v[7] = stok.valueAt(i, cCikan);
        v[8] = stok.valueAt(i, cBirim);
        v[9] = l.cari;
        v[10] = l.v[11];
        v[11] = l.v[12];
        v[12] = l.v[13];
        // The invoice date if there is one, otherwise the date of the movement.
        v[13] = l.v[6].isNull() ? l.v[1] : l.v[6];
        v[14] = l.v[7];
        v[15] = l.miktar;
        v[16] = l.v[5];
        v[17] = x;
        // Price per unit as entered, so an amount of 120 for 10 units gives 12; a zero quantity
        // gives 0 instead of a division by zero. Iade_Miktar above is in base units, so the two
        // may refer to different units.
        v[18] = l.miktar != 0 ? l.v[8].toDouble() / l.miktar : 0.0;
        v[19] = l.v[9];
        for (int k = 0; k < depo.size(); ++k) v[sabit + k] = depo[k];
        rows.append(v);
        kalan -= x;
        // The whole stock is assigned; older purchases count as sold and get no row.
        if (kalan <= 0) break;
      }
    }
    // The rows of all suppliers are written, even with a supplier range set, because their
    // purchases take part of the stock too. iadeAc applies the range when reading.
    yazilan = fillWorkTable(DataModule1->ADOZNTRapor, QString::fromLatin1(kHdTablo), columns, rows);
    // Has to come after the fill, so that the report and the grid read the new rows.
    iadeAc();
  });
  // The lines left out, named once after the run; the rows written stand.
  if (!birimUyarilari.isEmpty())
    dialogs::warning(QStringLiteral("Dönüşüm değeri olmayan birimlerdeki satırlar iade hesabına katılmadı.\n") +
                         birimUyarilari.join(QLatin1Char('\n')),
                     QStringLiteral("Birim Dönüşümü"));
  if (RadioButton2->isChecked()) {
    iadeRaporu.run(ReportOutput::Yazici, this);
  } else {
    // The grid reads the dataset iadeAc has just opened; it lives on the stack and is gone before
    // the form that is its parent.
    THrsiz_Ekran ekran(this);
    dialogs::exec(ekran);
  }
  return yazilan;
}

// Opens the work table for output, limited to the supplier codes in Edit9 and Edit10. An empty box
// leaves its side open; with both empty all rows are read.
void TFormHareket_Durum::iadeAc() {
  QString sql = QStringLiteral("Select * From Urun_Iade");
  SqlParams p;
  if (!Edit9->text().isEmpty()) {
    sql += QStringLiteral(" Where Alinan_Firma>=:Alinan_Firma1");
    p.append({QStringLiteral("Alinan_Firma1"), Edit9->text()});
  }
  if (!Edit10->text().isEmpty()) {
    // The first condition present has to bring the Where: with only Edit10 filled, the statement
    // has had none so far.
    sql += Edit9->text().isEmpty() ? QStringLiteral(" Where") : QStringLiteral(" and");
    sql += QStringLiteral(" Alinan_Firma<=:Alinan_Firma2");
    p.append({QStringLiteral("Alinan_Firma2"), Edit10->text()});
  }
  sql += QStringLiteral(" Order By Alinan_Firma,Urun_Kodu,Fatura_Tarih,Kayit_No");
  Dataset& q = ADOQueryUrun_Iade;
  q.close();
  q.setSql(sql);
  for (const auto& [name, value] : p) q.setParam(name, value);
  q.open();
}

// Reports on the rows of the last returns run without calculating again. If the dataset is still
// open it is reread with its current statement, including any supplier range; otherwise the whole
// table is read by item code.
void TFormHareket_Durum::BitBtn6Click() {
  Dataset& q = ADOQueryUrun_Iade;
  if (!q.active()) {
    // The dataset was not open, so nothing guarantees that its connection is; it has to be up
    // before the query.
    DataModule1->ADOZNTRapor.ensureOpen();
    q.setSql(QStringLiteral("Select * From Urun_Iade Order By Urun_Kodu"));
    q.open();
  } else {
    q.close();
    q.open();
  }
  iadeRaporu.run(ReportOutput::Yazici, this);
  // Closing here means the next press takes the branch above and reads the whole table, without a
  // supplier range.
  q.close();
}

// Shows the return rows on screen, using the form's own dataset and report. The dataset should be
// open already: the constructor only lays out columns, whose field names must match those written
// by BitBtn4Click.
THrsiz_Ekran::THrsiz_Ekran(TFormHareket_Durum* form)
    : ReportGrid(&form->ADOQueryUrun_Iade, &form->iadeRaporu, form) {
  setObjectName(QStringLiteral("Hrsiz_Ekran"));
  setWindowTitle(QStringLiteral("İade Raporu"));
  resize(1100, 600);
  const auto c = [this](const QString& field, const QString& caption, int width, bool visible = true) {
    return dxDBGrid1->makeColumn(field, caption, width, visible);
  };
  QVector<GridColumn> cols{
      c(QStringLiteral("Kayit_No"), QStringLiteral("Kayit_No"), 50, false),
      c(QStringLiteral("Urun_Kodu"), QStringLiteral("Ürün Kodu"), 90),
      c(QStringLiteral("Urun_Adi"), QStringLiteral("Ürün Adı"), 150),
      c(QStringLiteral("Urun_Grubu"), QStringLiteral("Ürün Grubu"), 90),
      c(QStringLiteral("Urun_Marka"), QStringLiteral("Marka"), 80),
      c(QStringLiteral("Toplam_Satis"), QStringLiteral("Top. Sat."), 70),
      c(QStringLiteral("Kalan"), QStringLiteral("Kalan"), 70),
      c(QStringLiteral("Kritik"), QStringLiteral("Kritik"), 70),
      c(QStringLiteral("Alinan_Firma"), QStringLiteral("Firma Kodu"), 90),
      c(QStringLiteral("Firma_Adi"), QStringLiteral("Firma Adı"), 120),
      c(QStringLiteral("Firma_Tipi"), QStringLiteral("Firma Tipi"), 90),
      c(QStringLiteral("Telefon"), QStringLiteral("Telefon"), 90),
      c(QStringLiteral("Islem_Miktar"), QStringLiteral("İşl Mik."), 70),
      c(QStringLiteral("Islem_Birim"), QStringLiteral("İşl Birim"), 60),
      c(QStringLiteral("Iade_Miktar"), QStringLiteral("İade Mik"), 70),
      c(QStringLiteral("Birim"), QStringLiteral("Birim"), 60),
      c(QStringLiteral("Fiyat"), QStringLiteral("Fiyat"), 80),
      c(QStringLiteral("Fiyat_Doviz"), QStringLiteral("Döviz"), 50),
      c(QStringLiteral("Fatura_Tarih"), QStringLiteral("Tarih"), 85),
      c(QStringLiteral("Fatura_No"), QStringLiteral("Evrak No"), 70)};
  // The grid offers the first ten warehouse pairs, while the work table holds kHdDepoSayisi of
  // them.
  for (int d = 1; d <= 10; ++d) {
    cols << c(QStringLiteral("D%1_Ad").arg(d), QStringLiteral("Depo%1").arg(d), 60)
         << c(QStringLiteral("D%1_Kalan_Miktar").arg(d), QStringLiteral("D%1 Kalan").arg(d), 60);
  }
  dxDBGrid1->setColumns(cols);
}
