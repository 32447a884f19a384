/*
 * Works out which ledger movements still make up each account's open balance, then shows, prints
 * or charges them. BitBtn3Click() drives a run: bakiyeler() nets debit against credit per account
 * and currency, dagit() spreads each net over single movements into the work table Borc_Alacak,
 * and acikKalemler() opens that table while hesapla() adds running totals to its rows. The run
 * ends either in vadeFarki(), which posts charges on overdue items through the voucher window, or
 * in cikti(). The steps share the dialog's datasets and have to keep this order, since each reads
 * what the one before it left.
 */
#include "accounts/Borc_Alacak.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/Borc_Alacak_Grid.h"
#include "accounts/ComboRows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

TFormBorc_Alacak* FormBorc_Alacak = nullptr;

namespace {

const char* const kTable = "Borc_Alacak";
// The two direction texts are stored in the work table's Tur column, and dagit() compares its
// argument with the first one to choose between the debit and the credit side.
const char* const kAlacagimiz = "Alacağımız";
const char* const kBorcumuz = "Borcumuz";
const char* const kHepsi = "Hepsi";
// Serves both as the Gid_Kal mark of a posted charge and as the text searched for in descriptions.
// Changing it would make vadeFarkiSatirlari() miss the charges already posted under the old text.
const char* const kVadeFarki = "Vade Farkı";

// A text cut to the width of its work column (PostgreSQL refuses longer ones).
QVariant fit(const Field& f, int width) {
  // Null stays null in the work table instead of turning into an empty text.
  if (f.isNull()) return {};
  return f.asString().left(width);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

// Builds a box of radio buttons and hands the button group back through the reference. The chosen
// index is also mirrored in the box's "itemIndex" property.
QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                      QButtonGroup*& group, int checked) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  auto* lay = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items.at(i), box);
    b->setObjectName(QLatin1String(name) + QString::number(i));
    // The id is the position in items, so the order of the captions has to match the enumerators
    // that checkedId() is compared with.
    group->addButton(b, i);
    lay->addWidget(b);
  }
  group->button(checked)->setChecked(true);
  // idClicked fires for clicks but not for setChecked(), so the starting index is written by hand.
  // Code that checks a button itself has to do the same, as preset() does.
  box->setProperty("itemIndex", checked);
  QObject::connect(group, &QButtonGroup::idClicked, box,
                   [box](int id) { box->setProperty("itemIndex", id); });
  return box;
}

}  // namespace

TFormBorc_Alacak::TFormBorc_Alacak(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormBorc_Alacak"));
  setWindowTitle(L("Borç Alacak"));
  FormBorc_Alacak = this;

  Connection* company = &DataModule1->ADOZNT;
  Connection* rapor = &DataModule1->ADOZNTRapor;
  ADOQueryKalan = new Dataset(company);
  ADOQueryKalan->name = L("ADOQueryKalan");
  ADOQueryCari = new Dataset(company);
  ADOQueryCari->name = L("ADOQueryCari");
  ADOQueryBorcAlacak = new Dataset(rapor);
  ADOQueryBorcAlacak->name = L("ADOQueryBorcAlacak");
  ADOQueryVade_Rapor = new Dataset(rapor);
  ADOQueryVade_Rapor->name = L("ADOQueryVade_Rapor");

  Dataset& b = *ADOQueryBorcAlacak;
  // The calculated columns have no counterpart in the work table; hesapla() fills them for each
  // row as it is read.
  b.addCalculatedField(L("Adat"), FieldType::Float);
  b.addCalculatedField(L("Kalan"), FieldType::Float);
  b.addCalculatedField(L("Ortalama"), FieldType::Float);
  b.addCalculatedField(L("Ort_Tarih"), FieldType::DateTime);
  // The result window's one group: currency, direction, account.
  b.addCalculatedField(L("Grup"), FieldType::String, 120);
  // Every reading starts the running sums afresh at its first row.
  b.beforeOpen = [this](Dataset&) {
    kalanToplam_ = adatToplam_ = 0;
    sonDoviz_.clear();
    sonCari_.clear();
    // A flag of its own is needed because a first row with empty currency and account would equal
    // the cleared texts and look like a continuation.
    ilkSatir_ = true;
  };
  b.onCalcFields = [this](Dataset& d) { hesapla(d); };

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Builds one account row and stores the new widgets through the reference parameters into the
  // members. Both edits are read-only, so a code gets in only through the customer search or
  // preset().
  const auto cariSatiri = [&](int row, const char* kodLabel, const char* adLabel, QLineEdit*& kod, QLineEdit*& ad,
                              QToolButton*& button, const char* kodName, const char* adName, const char* buttonName,
                              const QString& kodCaption, const QString& adCaption) {
    kod = new QLineEdit(this);
    kod->setObjectName(QLatin1String(kodName));
    kod->setReadOnly(true);
    button = new QToolButton(this);
    button->setObjectName(QLatin1String(buttonName));
    button->setText(L("..."));
    ad = new QLineEdit(this);
    ad->setObjectName(QLatin1String(adName));
    ad->setReadOnly(true);
    ad->setMinimumWidth(220);
    auto* h = new QHBoxLayout;
    h->addWidget(kod, 1);
    h->addWidget(button);
    h->addWidget(namedLabel(this, adLabel, adCaption));
    h->addWidget(ad, 2);
    grid->addWidget(namedLabel(this, kodLabel, kodCaption), row, 0);
    grid->addLayout(h, row, 1);
  };
  cariSatiri(0, "Label9", "Label11", Edit9, Edit11, SpeedButton7, "Edit9", "Edit11", "SpeedButton7", L("Cari Kod1"),
             L("Ad1"));
  cariSatiri(1, "Label10", "Label13", Edit10, Edit13, SpeedButton8, "Edit10", "Edit13", "SpeedButton8", L("Cari Kod2"),
             L("Ad2"));

  CheckBox1 = checkBox(this, "CheckBox1", L("Tarih"));
  CheckBox4 = checkBox(this, "CheckBox4", QString());
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  auto* tarih = new QHBoxLayout;
  tarih->addWidget(CheckBox4);
  tarih->addWidget(DateTimePicker1);
  tarih->addWidget(DateTimePicker2);
  tarih->addStretch(1);
  grid->addWidget(CheckBox1, 2, 0);
  grid->addLayout(tarih, 2, 1);

  CheckBox5 = checkBox(this, "CheckBox5", L("Vade"));
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  auto* vade = new QHBoxLayout;
  vade->addWidget(dxDateEdit1);
  vade->addWidget(dxDateEdit2);
  vade->addStretch(1);
  grid->addWidget(CheckBox5, 3, 0);
  grid->addLayout(vade, 3, 1);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  grid->addWidget(namedLabel(this, "Label2", L("Döviz")), 4, 0);
  grid->addWidget(ComboBox1, 4, 1, Qt::AlignLeft);

  CheckBox2 = checkBox(this, "CheckBox2", L("Yapılacak Ödemeler"));
  CheckBox3 = checkBox(this, "CheckBox3", L("Yapılacak Tahsilatlar"));
  auto* yon = new QHBoxLayout;
  yon->addWidget(CheckBox2);
  yon->addWidget(CheckBox3);
  yon->addStretch(1);
  grid->addLayout(yon, 5, 1);

  Edit1 = new QLineEdit(L("0"), this);
  Edit1->setObjectName(L("Edit1"));
  dxDateEdit3 = dateEdit(this, "dxDateEdit3");
  dxCalcEdit1 = new QLineEdit(L("1"), this);
  dxCalcEdit1->setObjectName(L("dxCalcEdit1"));
  auto* oran = new QHBoxLayout;
  oran->addWidget(Edit1);
  oran->addWidget(namedLabel(this, "Label4", L("Vade Tarihi")));
  oran->addWidget(dxDateEdit3);
  oran->addWidget(namedLabel(this, "Label6", L("Min. Vade Tutarı")));
  oran->addWidget(dxCalcEdit1);
  grid->addWidget(namedLabel(this, "Label3", L("Aylık Vade Oranı")), 6, 0);
  grid->addLayout(oran, 6, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* gruplar = new QHBoxLayout;
  RadioGroup2 = radioGroup(this, "RadioGroup2", L("İşlem Türü"),
                           {L("İlk Tarihli Hareketi Kapat"), L("İlk Vadeli Hareketi Kapat"),
                            L("Son Tarihli Hareketi Kapat"), L("Son Vadeli Hareketi Kapat")},
                           RadioGroup2Items, IlkVadeli);
  RadioGroup1 = radioGroup(this, "RadioGroup1", L("Çıktı Türü"), {L("Ekran"), L("Yazıcı"), L("Rapor Düzenle")},
                           RadioGroup1Items, Yazici);
  gruplar->addWidget(RadioGroup2, 2);
  gruplar->addWidget(RadioGroup1, 1);
  layout->addLayout(gruplar);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(L("ProgressBar1"));
  Label1 = namedLabel(this, "Label1", QString());
  ProgressBar2 = new QProgressBar(this);
  ProgressBar2->setObjectName(L("ProgressBar2"));
  Label5 = namedLabel(this, "Label5", QString());
  auto* ilerleme = new QGridLayout;
  ilerleme->addWidget(ProgressBar1, 0, 0);
  ilerleme->addWidget(Label1, 0, 1);
  ilerleme->addWidget(ProgressBar2, 1, 0);
  ilerleme->addWidget(Label5, 1, 1);
  ilerleme->setColumnMinimumWidth(1, 140);
  layout->addLayout(ilerleme);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("İşlemi Başlat"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
  connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // The rate is typed only for collections.
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) { Edit1->setEnabled(on); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { Edit1->setEnabled(!on); });

  // "Hepsi" and every currency of the company; the company's own chosen.
  guard([this] {
    // This entry means "no currency filter" in bakiyeler(), and BitBtn1Click() refuses it as soon
    // as a direction is ticked.
    ComboBox1->addItem(L(kHepsi));
    listCurrenciesIn(ComboBox1);
  });
  Edit1->setEnabled(CheckBox3->isChecked());
}

TFormBorc_Alacak::~TFormBorc_Alacak() {
  // The datasets are created without an owner, so they have to be deleted here.
  delete ADOQueryKalan;
  delete ADOQueryCari;
  delete ADOQueryBorcAlacak;
  delete ADOQueryVade_Rapor;
  // The constructor of a later dialog overwrites the global pointer; it is cleared only while it
  // still points to this one.
  if (FormBorc_Alacak == this) FormBorc_Alacak = nullptr;
}

void TFormBorc_Alacak::showEvent(QShowEvent* event) {
  Edit1->setEnabled(CheckBox3->isChecked());
  QDialog::showEvent(event);
}

// Prepares the dialog for a caller that wants one open item back. It narrows the range to the
// caller's account, sets screen output and ticks exactly one direction: payments for "Odeme",
// collections for any other value. Requests with another mode change nothing.
void TFormBorc_Alacak::preset(const WindowRequest& request) {
  if (request.mode != QLatin1String("Sec")) return;
  pickMode_ = true;
  const QString kod = request.extra.value(L("Cari_Kod")).toString();
  Edit9->setText(kod);
  Edit10->setText(kod);
  RadioGroup1Items->button(Ekran)->setChecked(true);
  RadioGroup1->setProperty("itemIndex", int(Ekran));
  const bool tahsilat = request.extra.value(L("Yon")).toString() != QLatin1String("Odeme");
  CheckBox3->setChecked(tahsilat);
  CheckBox2->setChecked(!tahsilat);
  // The payment's currency, also when the currency list has no row for it.
  chooseCurrency(ComboBox1, request.extra.value(L("Doviz")).toString());
}

namespace {

// The customer search; nullopt when cancelled.
std::optional<QVariantMap> musteriSec(QWidget* owner) {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  // An accepted search that brings no map back counts as cancelled, so callers have just one case
  // to handle.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return std::nullopt;
  return chosen.toMap();
}

QString adSoyad(const QVariantMap& row) {
  return row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString();
}

}  // namespace

void TFormBorc_Alacak::SpeedButton7Click() {
  const std::optional<QVariantMap> row = musteriSec(this);
  if (!row) {
    Edit9->clear();
    Edit11->clear();
    return;
  }
  // One account chosen is the whole range until the last one is changed.
  Edit9->setText(row->value(L("Cari_Kod")).toString());
  Edit10->setText(row->value(L("Cari_Kod")).toString());
  Edit11->setText(adSoyad(*row));
  Edit13->setText(adSoyad(*row));
}

void TFormBorc_Alacak::SpeedButton8Click() {
  const std::optional<QVariantMap> row = musteriSec(this);
  if (!row) {
    Edit10->clear();
    Edit13->clear();
    return;
  }
  // Only the upper end of the range changes here. Picking the first account again afterwards
  // overwrites it, because SpeedButton7Click() sets both ends.
  Edit10->setText(row->value(L("Cari_Kod")).toString());
  Edit13->setText(adSoyad(*row));
}

// Looks for the company's own template in the Fatura_Yol folder first and falls back to the
// shipped one. The result is empty when neither can be loaded, so callers must test it before use.
std::optional<Report> TFormBorc_Alacak::rapor(const QString& sablon) {
  const QString folder = setting(L("Fatura_Yol"));
  const QString name = sablon + L(".frf");
  std::optional<Report> report = Report::load(folder, name);
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(sablon + L(".kreport")));
    // The shipped template takes the company's path as its file name, so the report goes by the
    // company's copy rather than by the shipped file.
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, name));
  }
  if (!report) return report;
  report->setVariable(L("Vade1"), dxDateEdit1->date());
  report->setVariable(L("Vade2"), dxDateEdit2->date());
  // An empty Fiyat_Formati leaves the number formats of the template as they are.
  if (!Fiyat_Formati.isEmpty())
    for (const char* n : {"Miktar", "Adat", "Kalan", "Ortalama", "ToplamKalan"}) report->setFormat(L(n), Fiyat_Formati);
  return report;
}

void TFormBorc_Alacak::BitBtn1Click() {
  const int cikti = RadioGroup1Items->checkedId();
  // Designing is handled before the currency check and computes nothing, so it works without a
  // chosen currency and leaves the work rows alone.
  if (cikti == RaporDuzenle) {
    std::optional<Report> report = rapor(L("Borc_Alacak"));
    if (!report)
      throw UserError(
          L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), L("Borc_Alacak")),
          L("Rapor Düzenle"));
    // The designer works on the open items of the last run, when there were any.
    if (ADOQueryBorcAlacak->active()) report->setDataset(ADOQueryBorcAlacak);
    report->design(this);
    return;
  }
  if ((CheckBox2->isChecked() || CheckBox3->isChecked()) && ComboBox1->currentText() == QLatin1String(kHepsi)) {
    dialogs::warning(L("Bir Döviz Cinsi Seçmeden İşlem Yapamazsınız...!"), L("Döviz Seçimi"));
    return;
  }
  Label5->clear();
  // The choice of an earlier run is dropped first, so a run that ends without pick() leaves
  // nothing behind that a caller could take for a new answer.
  setProperty("choice", QVariant());
  Label1->setText(L("İşlem Devam Ediyor"));
  Label1->setStyleSheet(L("color: red"));
  BitBtn3Click();
}

// Runs the calculation and then branches. A disabled, blank or "0" rate goes straight to the
// output. With another rate the user is asked: "Yes" posts the charges and ends without output,
// any other answer goes on to cikti().
void TFormBorc_Alacak::BitBtn3Click() {
  bakiyeler();
  acikKalemler();
  if (Edit1->isEnabled() && Edit1->text().trimmed() != QLatin1String("0") && !Edit1->text().trimmed().isEmpty()) {
    const dialogs::Answer a = dialogs::question(
        L("Aylık Vade Oranını ") + Edit1->text() + L(" Oranını Eklemek İstiyormusunuz...?"), L("Aylık Vade Oranı"));
    if (a == dialogs::Answer::Yes) {
      vadeFarki();
      return;
    }
  }
  cikti();
}

// The date filter on the movement date, shared by the balances and the
// movements; prefix names the parameters.
namespace {
// Adds the range only when CheckBox1 is ticked; CheckBox4 then decides whether there is a lower
// bound at all. bakiyeler() and dagit() both have to use it: a balance netted over one period and
// spread over the movements of another would not match them.
QString tarihKosulu(const TFormBorc_Alacak& w, const QString& prefix, SqlParams& params) {
  QString sql;
  if (!w.CheckBox1->isChecked()) return sql;
  if (w.CheckBox4->isChecked()) {
    sql += L(" and Tarih>=:") + prefix + L("1");
    params.append({prefix + L("1"), QDateTime(w.DateTimePicker1->date(), QTime(0, 0))});
  }
  // The upper bound takes the whole day.
  sql += L(" and Tarih<:") + prefix + L("2");
  params.append({prefix + L("2"), QDateTime(w.DateTimePicker2->date().addDays(1), QTime(0, 0))});
  return sql;
}
}  // namespace

// Computes debit minus credit per account and currency and rebuilds the work table from the
// results. A positive net is owed to us, a negative one is owed by us. The conditions on
// Kayit_Tur, Tur and the date have to stay the same as in dagit(), or the nets would include
// movements that dagit() never finds.
void TFormBorc_Alacak::bakiyeler() {
  SqlParams p{{L("Kayit_Tur1"), L("M")}, {L("Tur2"), L("Cari")}};
  QString sql =
      L("Select Car_Kod,Sum(Borc)-Sum(Alacak) As Kalan,Doviz From GCari "
        "Where Kayit_Tur<>:Kayit_Tur1 and Tur=:Tur2");
  sql += tarihKosulu(*this, L("Tarih"), p);
  // Both ends of the account range are inclusive and compared as text; an empty edit leaves its
  // end open.
  if (!Edit9->text().isEmpty()) {
    sql += L(" and GCari.Car_Kod>=:Cari_Kod1");
    p.append({L("Cari_Kod1"), Edit9->text()});
  }
  if (!Edit10->text().isEmpty()) {
    sql += L(" and GCari.Car_Kod<=:Cari_Kod2");
    p.append({L("Cari_Kod2"), Edit10->text()});
  }
  if (ComboBox1->currentText() != QLatin1String(kHepsi)) {
    sql += L(" and GCari.Doviz=:Doviz");
    p.append({L("Doviz"), ComboBox1->currentText()});
  }
  sql += L(" Group by Car_Kod,Doviz");
  const bool odeme = CheckBox2->isChecked(), tahsilat = CheckBox3->isChecked();
  // A single ticked direction keeps only nets of at least 0.1 on its side, so a rest of 0.05 is
  // dropped. With both or neither ticked there is no such limit, and smaller nets reach the loop
  // below.
  if (tahsilat && !odeme) sql += L(" Having (Sum(Borc)-Sum(Alacak)>=0.1)");
  if (odeme && !tahsilat) sql += L(" Having (Sum(Borc)-Sum(Alacak)<=-0.1)");
  sql += L(" Order by Car_Kod,Doviz");
  Dataset& k = *ADOQueryKalan;
  k.close();
  k.setSql(sql);
  for (const auto& [n, v] : p) k.setParam(n, v);
  k.open();

  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // This session's own items: another workstation's run neither sees nor
  // empties them.
  rapor.makeTemporaryTwin(L(kTable));
  // The dataset still holds the rows of the previous run, so it is closed before they are deleted;
  // acikKalemler() opens it again on the new ones.
  ADOQueryBorcAlacak->close();
  // Emptying and refilling form one transaction, and the commit is reached only after every
  // balance has been spread.
  Transaction t(rapor);
  rapor.exec(L("DELETE FROM Borc_Alacak"));
  const int n = k.recordCount();
  int i = 0;
  ProgressBar1->setValue(0);
  for (k.first(); !k.eof(); k.next()) {
    ++i;
    Label1->setText(QString::number(n) + L("/") + QString::number(i));
    ProgressBar1->setValue(int(std::lround(i * 100.0 / n)));
    // The loop does not return to the event loop, so the progress has to be painted directly. A
    // dialog that is not visible skips this.
    if (isVisible()) {
      Label1->repaint();
      ProgressBar1->repaint();
    }
    const double kalan = settleAmount(k.field(L("Kalan")).asFloat());
    const QString cari = k.field(L("Car_Kod")).asString();
    const QString doviz = k.field(L("Doviz")).asString();
    // dagit() expects a positive amount plus a direction. Debit 500 against credit 350 gives 150
    // as kAlacagimiz; debit 350 against credit 500 gives -150, passed on as 150 with kBorcumuz. A
    // net of zero writes no items.
    if (kalan > 0)
      dagit(cari, doviz, L(kAlacagimiz), kalan);
    else if (kalan < 0)
      dagit(cari, doviz, L(kBorcumuz), -kalan);
  }
  t.commit();
}

// Finds the movements that make up one balance by walking the account's movements on the balance's
// own side and using each up until nothing is left. For a balance of 150 and movements of 100 and
// 80 in reading order, the first is listed with 100 and the second with the remaining 50; later
// ones count as closed and are not written.
void TFormBorc_Alacak::dagit(const QString& cariKod, const QString& doviz, const QString& tur, double bakiye) {
  const bool alacagimiz = tur == L(kAlacagimiz);
  SqlParams p{{L("Kayit_TurA"), L("M")}, {L("TurA"), L("Cari")}, {L("Car_Kod"), cariKod}, {L("DovizA"), doviz}};
  QString sql =
      L("Select GCari.Car_Kod,Musteri.Ad,Musteri.Soyad,Musteri.Tel,"
        "GCari.Borc,GCari.Alacak,GCari.Doviz,GCari.Tarih,GCari.Vade,"
        "GCari.Ana_Table,GCari.Alt_Table,"
        "GCari.Islem_Turu,GCari.Aciklama,GCari.Fatura,GCari.Kayit_No From GCari,Musteri "
        "Where Kayit_Tur<>:Kayit_TurA and Musteri.Cari_Kod=GCari.Car_Kod And Tur=:TurA "
        "and GCari.Car_Kod=:Car_Kod");
  sql += tarihKosulu(*this, L("TarihA"), p);
  sql += L(" and GCari.Doviz=:DovizA");
  // A balance owed to us can only stem from debit movements and one we owe from credit movements,
  // so the other side is not read.
  sql += alacagimiz ? L(" and GCari.Borc>0") : L(" and GCari.Alacak>0");
  // Closing the first movements leaves the balance on the latest: those
  // are read first. The record number orders movements of the same day.
  // A movement without a date or due date stands where SQLite puts it on
  // both engines: first ascending, last descending.
  const auto sira = [](const char* kolon, Dialect::Direction yon) -> QString {
    return L(" Order By GCari.Doviz,GCari.Car_Kod,") + Dialect::orderKey(L(kolon), yon) +
           (yon == Dialect::Descending ? L(",GCari.Kayit_No Desc") : L(",GCari.Kayit_No"));
  };
  // The reading direction is the reverse of what the option closes: closing the first ones means
  // reading from the latest. acikKalemler() turns the order round again for the listing, so the
  // two switches have to be changed together.
  switch (RadioGroup2Items->checkedId()) {
    case IlkTarihli: sql += sira("GCari.Tarih", Dialect::Descending); break;
    case IlkVadeli: sql += sira("GCari.Vade", Dialect::Descending); break;
    case SonTarihli: sql += sira("GCari.Tarih", Dialect::Ascending); break;
    default: sql += sira("GCari.Vade", Dialect::Ascending); break;
  }
  Dataset& c = *ADOQueryCari;
  c.close();
  c.setSql(sql);
  for (const auto& [n, v] : p) c.setParam(n, v);
  c.open();

  Connection& rapor = DataModule1->ADOZNTRapor;
  const int m = c.recordCount();
  int j = 0;
  double kalan = bakiye;
  ProgressBar2->setValue(0);
  // Stops as soon as the balance is used up, so progress may end before the last movement; the bar
  // is then set to 100 inside the loop.
  for (c.first(); !c.eof() && kalan > 0; c.next()) {
    ++j;
    Label5->setText(QString::number(m) + L("/") + QString::number(j));
    ProgressBar2->setValue(int(std::lround(j * 100.0 / m)));
    if (isVisible()) {
      Label5->repaint();
      ProgressBar2->repaint();
    }
    const double a = settleAmount(c.field(alacagimiz ? L("Borc") : L("Alacak")).asFloat());
    // Only the last movement needed can be listed with less than its full amount; the ones before
    // it go in whole.
    const double miktar = a >= kalan ? kalan : a;
    kalan = a >= kalan ? 0 : settleAmount(kalan - a);
    const auto tarih = [&](const char* name) {
      const Field& f = c.field(L(name));
      return f.isNull() ? QVariant() : QVariant(f.asDateTime());
    };
    // The references are read as floating point and rounded to whole numbers, with null kept.
    // vadeFarkiSatirlari() later uses them to recognise items already charged.
    const auto tamsayi = [&](const char* name) {
      const Field& f = c.field(L(name));
      return f.isNull() ? QVariant() : QVariant(qint64(std::llround(f.asFloat())));
    };
    // The movement's own Kayit_No is not among the written columns, so a work row points back to
    // its origin through Ana_Skont, Alt_Skont and Islem_Turu instead.
    rapor.exec(L("INSERT INTO Borc_Alacak (Cari_Kod, Ad, Soyad, Telefon, Tarih, Vade, Miktar, Doviz, Aciklama, "
                 "Islem_Turu, Tur, Evrak_no, Ana_Skont, Alt_Skont) VALUES (:Cari_Kod, :Ad, :Soyad, :Telefon, :Tarih, "
                 ":Vade, :Miktar, :Doviz, :Aciklama, :Islem_Turu, :Tur, :Evrak_no, :Ana_Skont, :Alt_Skont)"),
               {{L("Cari_Kod"), cariKod},
                {L("Ad"), fit(c.field(L("Ad")), 50)},
                {L("Soyad"), fit(c.field(L("Soyad")), 50)},
                {L("Telefon"), fit(c.field(L("Tel")), 50)},
                {L("Tarih"), tarih("Tarih")},
                {L("Vade"), tarih("Vade")},
                {L("Miktar"), miktar},
                {L("Doviz"), doviz},
                {L("Aciklama"), fit(c.field(L("Aciklama")), 200)},
                {L("Islem_Turu"), fit(c.field(L("Islem_Turu")), 50)},
                {L("Tur"), tur},
                {L("Evrak_no"), fit(c.field(L("Fatura")), 15)},
                {L("Ana_Skont"), tamsayi("Ana_Table")},
                {L("Alt_Skont"), tamsayi("Alt_Table")}});
    if (kalan <= 0) ProgressBar2->setValue(100);
  }
  // Movements that run out before the balance does leave the rest unlisted.
}

// Opens the work rows in the order hesapla() relies on: rows of one account and currency have to
// stand together, or the running sums would restart in the middle. It also opens the totals per
// account and currency.
void TFormBorc_Alacak::acikKalemler() {
  Dataset& b = *ADOQueryBorcAlacak;
  b.close();
  QString sql = L("Select * From Borc_Alacak Order by Tur,Doviz,Cari_Kod,");
  switch (RadioGroup2Items->checkedId()) {
    case IlkTarihli: sql += Dialect::orderKey(L("Tarih")); break;
    case IlkVadeli: sql += Dialect::orderKey(L("Vade")); break;
    case SonTarihli: sql += Dialect::orderKey(L("Tarih"), Dialect::Descending); break;
    default: sql += Dialect::orderKey(L("Vade"), Dialect::Descending); break;
  }
  sql += L(",Kayit_no");
  b.setSql(sql);
  b.open();
  // Formats are set after opening and apply to the calculated columns too.
  if (!Fiyat_Formati.isEmpty())
    for (const char* n : {"Miktar", "Adat", "Kalan", "Ortalama"}) b.field(L(n)).displayFormat = Fiyat_Formati;
  Dataset& v = *ADOQueryVade_Rapor;
  v.close();
  v.setSql(
      L("Select Cari_Kod,Ad,Soyad,Sum(Miktar) As ToplamKalan,Doviz From "
        "Borc_Alacak Group By Cari_Kod,Ad,Soyad,Doviz Order By Doviz,Cari_Kod"));
  v.open();
}

// Adds running totals and the amount-weighted average due date to a row. With 100 due in 10 days
// and then 300 due in 30, Adat is 1000 and 9000, Kalan 100 and 400, and Ortalama 10 and then 10000
// / 400 = 25, so Ort_Tarih on the second row is today plus 25 days. The sums live in members, so
// the rows have to come in query order.
void TFormBorc_Alacak::hesapla(Dataset& d) {
  const QString doviz = d.field(L("Doviz")).asString();
  const QString cari = d.field(L("Cari_Kod")).asString();
  // The direction need not be compared: bakiyeler() yields one net per account and currency, so
  // such a pair occurs under one Tur only.
  if (ilkSatir_ || doviz != sonDoviz_ || cari != sonCari_) {
    kalanToplam_ = adatToplam_ = 0;
    ilkSatir_ = false;
  }
  sonDoviz_ = doviz;
  sonCari_ = cari;
  const QDate bugun = QDate::currentDate();
  const double miktar = d.field(L("Miktar")).asFloat();
  const Field& vade = d.field(L("Vade"));
  // Overdue items count negative days and pull the average into the past; an item without a due
  // date counts as due today.
  const double gun = vade.isNull() ? 0 : double(bugun.daysTo(vade.asDateTime().date()));
  const double adat = gun * miktar;
  kalanToplam_ += miktar;
  adatToplam_ += adat;
  const double ortalama = kalanToplam_ > 0 ? adatToplam_ / kalanToplam_ : 0;
  d.field(L("Adat")).setValue(adat);
  d.field(L("Kalan")).setValue(kalanToplam_);
  d.field(L("Ortalama")).setValue(ortalama);
  d.field(L("Grup")).setValue(QString(doviz + L(" / ") + d.field(L("Tur")).asString() + L(" / ") + cari));
  d.field(L("Ort_Tarih")).setValue(QDateTime(bugun.addDays(qint64(std::llround(ortalama))), QTime(0, 0)));
}

// Collects the charges without writing anything. A rate that is not a number gives an empty list,
// which vadeFarki() reports as nothing to charge.
QVector<TFormBorc_Alacak::VadeFarki> TFormBorc_Alacak::vadeFarkiSatirlari() {
  QVector<VadeFarki> out;
  bool ok = false;
  // Both a decimal comma and a decimal point are accepted, so "2,5" and "2.5" give the same rate.
  const double oran = QString(Edit1->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok) return out;
  // Text that is not a number becomes 0 here, which lets every positive charge through.
  const double asgari = QString(dxCalcEdit1->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  const QDate bugun = QDate::currentDate();
  Connection& company = DataModule1->ADOZNT;
  Dataset& b = *ADOQueryBorcAlacak;
  for (b.first(); !b.eof(); b.next()) {
    const QString islem = b.field(L("Islem_Turu")).asString();
    const QVariant ana = b.field(L("Ana_Skont")).value(), alt = b.field(L("Alt_Skont")).value();
    // A movement already charged is not charged again.
    const QVariant sayi = company.scalar(
        L("Select Count(*) From Taksilat_Alt Where Gid_Islem_Tur=:Islem_Turu "
          "and Gid_Kal=:Gid_Kal and Vade_Ana=:Vade_Ana and Vade_Alt=:Vade_Alt"),
        {{L("Islem_Turu"), islem}, {L("Gid_Kal"), L(kVadeFarki)}, {L("Vade_Ana"), ana}, {L("Vade_Alt"), alt}});
    if (sayi.toLongLong() > 0) continue;
    // A charge is never charged itself; nor is an item not yet due.
    if (b.field(L("Aciklama")).asString().contains(L(kVadeFarki))) continue;
    const Field& vade = b.field(L("Vade"));
    // An item due today is not overdue yet; the first day that counts is the one after.
    if (vade.isNull() || vade.asDateTime().date() >= bugun) continue;
    // Months are counted as 30 days, with fractions. At a rate of 3, an amount of 1000 that is 45
    // days overdue gives 1.5 months and 3 * (1000 * 1.5) / 100 = 45.
    const double ay = double(vade.asDateTime().date().daysTo(bugun)) / 30.0;
    const double tutar = oran * (b.field(L("Miktar")).asFloat() * ay) / 100.0;
    // The charge has to exceed the minimum; one exactly equal to it is left out.
    if (!(tutar > asgari)) continue;
    // The description ends in the kVadeFarki text that the loop above looks for, and ana and alt
    // travel along as the keys of its count query. The charge falls due on dxDateEdit3, not on the
    // item's own due date.
    out.append({b.field(L("Cari_Kod")).asString(), islem, islem + L(" İşlemine Ait Aylık Vade Farkı"),
                b.field(L("Doviz")).asString(), settleAmount(tutar), dxDateEdit3->date(), ana, alt});
  }
  // The walk moved the shared dataset's cursor, so it is put back on the first row.
  b.first();
  return out;
}

// Posts the collected charges as one voucher. It reads the open items through ADOQueryBorcAlacak,
// so acikKalemler() must have run before.
void TFormBorc_Alacak::vadeFarki() {
  // A voucher window the user has open is never taken over.
  if (windows::findOpen(L("TFormTahsilatMak"))) {
    dialogs::warning(L("Açık Bir Cari Borçlandır Fişi Penceresi Var: Önce Onu Kapatınız. Vade Farkı Eklenmedi...!"),
                     L("Aylık Vade Oranı"));
    return;
  }
  const QVector<VadeFarki> satirlar = vadeFarkiSatirlari();
  // Nothing to charge makes no empty voucher.
  if (satirlar.isEmpty()) {
    dialogs::information(L("Vade Farkı Eklenecek Kayıt Bulunamadı...!"), L("Aylık Vade Oranı"));
    return;
  }
  // The charges are posted as one "Cari Borçlandır" voucher of the account
  // voucher window, whose line posting writes the movements: all or none.
  QVariantList lines;
  for (const VadeFarki& v : satirlar)
    lines << QVariantMap{{L("Car_Kod"), v.carKod},
                         {L("Gid_Kal"), L(kVadeFarki)},
                         {L("Gid_Islem_Tur"), v.gidIslemTur},
                         {L("Aciklama"), v.aciklama},
                         {L("Doviz"), v.doviz},
                         {L("Miktar"), v.miktar},
                         {L("Vade_Tarihi"), v.vadeTarihi},
                         {L("Vade_Ana"), v.vadeAna},
                         {L("Vade_Alt"), v.vadeAlt}};
  WindowRequest r{L("TFormTahsilatMak")};
  r.kind = L("Cari Borçlandır");
  r.caption = r.kind;
  r.mode = L("Toplu");
  r.owner = this;
  r.extra.insert(L("Satirlar"), lines);
  // A window missing from the program or refusing the kind says so itself.
  QWidget* fis = windows::create(r);
  if (!fis) return;
  bool written = false;
  // The window is called by method name, so this code does not need its type. The method has to be
  // invokable as topluFisYaz with one QVariantList and a bool result. The direct call finishes
  // before the window is deleted below and is what allows a return value.
  const bool invoked = QMetaObject::invokeMethod(fis, "topluFisYaz", Qt::DirectConnection, Q_RETURN_ARG(bool, written),
                                                 Q_ARG(QVariantList, lines));
  delete fis;
  if (!invoked)
    dialogs::warning(L("Cari fiş penceresi toplu fiş yazamıyor: vade farkı fişi yazılmadı."), L("Aylık Vade Oranı"));
}

// Shows the result of the run. With CheckBox5 ticked the output is the totals per account instead
// of the single items.
void TFormBorc_Alacak::cikti() {
  const int cikti = RadioGroup1Items->checkedId();
  if (CheckBox5->isChecked()) {
    Dataset& v = *ADOQueryVade_Rapor;
    v.close();
    // Replaces the totals opened by acikKalemler() with those of the due range. Items without a
    // due date drop out, because a null satisfies neither comparison.
    v.setSql(
        L("Select Cari_Kod,Ad,Soyad,Sum(Miktar) As ToplamKalan,Doviz From Borc_Alacak "
          "Where Vade>=:Vade1 and Vade<:Vade2 Group By Cari_Kod,Ad,Soyad,Doviz Order By Doviz,Cari_Kod"));
    v.setParam(L("Vade1"), QDateTime(dxDateEdit1->date(), QTime(0, 0)));
    // The last day is taken whole, as in tarihKosulu().
    v.setParam(L("Vade2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0)));
    v.open();
    if (cikti != Yazici) return;
    std::optional<Report> report = rapor(L("Vade_Borc_Alacak"));
    if (!report) return;
    report->setDataset(&v);
    report->preview(pickMode_ ? parentWidget() : this);
    return;
  }
  if (cikti == Ekran) {
    TFormBorc_Alacak_Grid grid(this);
    dialogs::exec(grid);
    return;
  }
  std::optional<Report> report = rapor(L("Borc_Alacak"));
  if (!report) return;
  report->setDataset(ADOQueryBorcAlacak);
  report->preview(this);
}

// Stores the current open item as a map in the "choice" property for whoever opened the dialog.
// Null columns stay null in the map, and without a current row the property keeps its value.
void TFormBorc_Alacak::pick() {
  Dataset& b = *ADOQueryBorcAlacak;
  if (!b.active() || b.isEmpty()) return;
  QVariantMap m;
  for (const char* n : {"Kayit_no", "Cari_Kod", "Tarih", "Vade", "Miktar", "Doviz", "Aciklama", "Islem_Turu", "Tur",
                        "Evrak_no", "Ana_Skont", "Alt_Skont"})
    m.insert(L(n), b.field(L(n)).isNull() ? QVariant() : b.field(L(n)).value());
  setProperty("choice", m);
  Label5->setText(L("OK"));
}
