/*
 * Builds the average due date report of one account in one currency. The customer search fills the
 * account, and the print button then runs Hazirla before Rapor, since Rapor only reads the two
 * datasets Hazirla has opened. A calculated field on each dataset multiplies a movement's amount
 * by its days from the reference date. From those products satirlar makes the report rows and
 * degiskenler the totals and averages, both using the date still standing in the window.
 */
#include "accounts/Alacak_Borc_Ort_Vade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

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

namespace {

// The base name for both template forms: with ".frf" in the company's folder, with ".kreport" for
// the shipped one.
const char* const kSablon = "Avg_B_A";

// The ledger columns a report row carries besides its side's amounts.
const char* const kColumns[] = {"Kayit_No", "Tarih", "Vade", "Islem_Turu", "Fatura", "Aciklama", "Doviz"};

// Whole days from the reference date to the movement's day, the time of day
// not counted.
qint64 gun(const Field& tarih, const QDate& referans) {
  // A movement without a date counts as 0 days, so it adds nothing to the amount-days, yet its
  // amount still weighs in the average as if it fell on the reference date.
  if (tarih.isNull()) return 0;
  return referans.daysTo(tarih.asDateTime().date());
}

}  // namespace

// Builds the controls by hand and leaves both ledger datasets closed; only the currency list is
// read here.
TFormA_B_Avg::TFormA_B_Avg(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormA_B_Avg"));
  setWindowTitle(L("Borç Alacak Ortalama Vade Raporu"));

  Connection* company = &DataModule1->ADOZNT;
  ADOQueryAvg_BCari = new Dataset(company);
  ADOQueryAvg_BCari->name = L("ADOQueryAvg_BCari");
  ADOQueryAvg_ACari = new Dataset(company);
  ADOQueryAvg_ACari->name = L("ADOQueryAvg_ACari");
  // The products follow the reference date the window holds when a row is
  // calculated.
  const auto urun = [this](const char* tutar, const char* bakiye) {
    // The two names are kept as pointers, so they must be string literals, which outlive the
    // window. The date edit is reached through the window at calculation time, which is why this
    // can be set up before dxDateEdit1 exists.
    return [this, tutar, bakiye](Dataset& d) {
      d.field(L(bakiye)).setValue(double(gun(d.field(L("Tarih")), dxDateEdit1->date())) * d.field(L(tutar)).asFloat());
    };
  };
  // The field has to be added before the dataset opens, because the handler writes to it by name.
  // A debit of 200 dated 15 days after the reference date gives a Bakiye_B of 3000.
  ADOQueryAvg_BCari->addCalculatedField(L("Bakiye_B"), FieldType::Float);
  ADOQueryAvg_BCari->onCalcFields = urun("Borc", "Bakiye_B");
  ADOQueryAvg_ACari->addCalculatedField(L("Bakiye_A"), FieldType::Float);
  ADOQueryAvg_ACari->onCalcFields = urun("Alacak", "Bakiye_A");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  // The reference date starts at 1 January of the current year, so a movement on 31 January counts
  // 30 days.
  dxDateEdit1->setDate(QDate(QDate::currentDate().year(), 1, 1));
  grid->addWidget(namedLabel(this, "Label1", L("Tarih")), 0, 0);
  grid->addWidget(dxDateEdit1, 0, 1);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  // Read-only, so the account code can come only from the customer search and always together with
  // the name in Edit2.
  Edit1->setReadOnly(true);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("..."));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setReadOnly(true);
  Edit2->setMinimumWidth(220);
  auto* cari = new QHBoxLayout;
  cari->addWidget(Edit1, 1);
  cari->addWidget(SpeedButton1);
  cari->addWidget(Edit2, 2);
  grid->addWidget(namedLabel(this, "Label2", L("Cari Kod")), 1, 0);
  grid->addLayout(cari, 1, 1);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  grid->addWidget(namedLabel(this, "Label3", L("Döviz")), 2, 0);
  grid->addWidget(ComboBox1, 2, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  RadioGroup1 = choiceBox(this, "RadioGroup1", L("Çıktı Birimi"));
  RadioRaporAl = choice(RadioGroup1, "RadioRaporAl", L("Rapor Al"));
  RadioRaporDuzenle = choice(RadioGroup1, "RadioRaporDuzenle", L("Rapor Düzenle"));
  layout->addWidget(RadioGroup1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Yazdır"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // The currencies, read anew for every window; the company's own chosen.
  guard([this] { listCurrenciesIn(ComboBox1); });
}

// The datasets have no Qt parent and must be deleted here; the controls are children of the dialog
// and go with it.
TFormA_B_Avg::~TFormA_B_Avg() {
  delete ADOQueryAvg_BCari;
  delete ADOQueryAvg_ACari;
}

// Takes the account from the modal customer search. A result that is accepted but is not a map is
// treated like a cancel, so the code and the name never belong to different accounts.
void TFormA_B_Avg::SpeedButton1Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
    Edit1->clear();
    Edit2->clear();
    return;
  }
  const QVariantMap row = chosen.toMap();
  Edit1->setText(row.value(L("Cari_Kod")).toString());
  Edit2->setText(row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString());
}

// One side's movements of the account in the currency; the code and the
// currency are bound, so a quote in either is data.
void TFormA_B_Avg::acTaraf(Dataset& ds, const QString& tutarAlani) {
  ds.close();
  // The amount column is put into the statement as text, because a column name cannot be bound; it
  // must therefore stay one of the fixed names Hazirla passes. The test for amounts above zero
  // puts a movement on the side it was posted to.
  ds.setSql(L("Select * From GCari Where %1>0 and Kayit_Tur<>:Kayit_Tur and Tur=:Tur and Doviz=:Doviz "
              "and Car_Kod=:Car_Kod Order By %2, Kayit_No")
                .arg(tutarAlani, Dialect::orderKey(L("Tarih"))));
  ds.setParam(L("Kayit_Tur"), L("M"));
  ds.setParam(L("Tur"), L("Cari"));
  ds.setParam(L("Doviz"), ComboBox1->currentText());
  ds.setParam(L("Car_Kod"), Edit1->text());
  ds.open();
}

// Runs the same query once per side. It must be called again after a change of account, currency
// or reference date, as the open datasets keep the earlier rows and products.
void TFormA_B_Avg::Hazirla() {
  acTaraf(*ADOQueryAvg_BCari, L("Borc"));
  acTaraf(*ADOQueryAvg_ACari, L("Alacak"));
}

// Walks the debit dataset and then the credit dataset, which gives the report its order. Although
// const, it moves the cursors of both and leaves them at the end.
QVector<QVariantMap> TFormA_B_Avg::satirlar() const {
  QVector<QVariantMap> rows;
  const QDate referans = dxDateEdit1->date();
  // Each entry names a side's own two columns and the two of the opposite side, which its rows
  // carry as empty values.
  const struct {
    Dataset* ds;
    int sira;
    const char* taraf;
    const char* tutar;
    const char* bakiye;
    const char* karsiTutar;
    const char* karsiBakiye;
  } taraflar[] = {{ADOQueryAvg_BCari, 1, "Borç", "Borc", "Bakiye_B", "Alacak", "Bakiye_A"},
                  {ADOQueryAvg_ACari, 2, "Alacak", "Alacak", "Bakiye_A", "Borc", "Bakiye_B"}};
  for (const auto& t : taraflar) {
    Dataset& ds = *t.ds;
    // A side that has not been read yet adds no rows, so a call before Hazirla returns an empty
    // list.
    if (!ds.active()) continue;
    for (ds.first(); !ds.eof(); ds.next()) {
      QVariantMap row;
      row.insert(L("Taraf_Sira"), t.sira);
      row.insert(L("Taraf"), L(t.taraf));
      for (const char* c : kColumns) {
        const Field& f = ds.field(L(c));
        row.insert(L(c), f.isNull() ? QVariant() : f.value());
      }
      row.insert(L("Gun"), gun(ds.field(L("Tarih")), referans));
      row.insert(L(t.tutar), ds.field(L(t.tutar)).asFloat());
      row.insert(L(t.bakiye), ds.field(L(t.bakiye)).asFloat());
      // Every row has every column: the report takes its columns from the first.
      row.insert(L(t.karsiTutar), QVariant());
      row.insert(L(t.karsiBakiye), QVariant());
      rows << row;
    }
  }
  return rows;
}

// Rewinds the datasets itself, so it does not depend on satirlar having run before or after it.
QVariantMap TFormA_B_Avg::degiskenler() const {
  const QDate referans = dxDateEdit1->date();
  QVariantMap v;
  v.insert(L("Ad_Soyad"), QString(Edit1->text() + L(" ") + Edit2->text()));
  v.insert(L("Ort_Tarih"), referans);
  v.insert(L("Doviz"), ComboBox1->currentText());
  const struct {
    Dataset* ds;
    const char* tutar;
    const char* bakiye;
    const char* ek;
  } taraflar[] = {{ADOQueryAvg_BCari, "Borc", "Bakiye_B", "Borc"}, {ADOQueryAvg_ACari, "Alacak", "Bakiye_A", "Alacak"}};
  for (const auto& t : taraflar) {
    double tutar = 0, bakiye = 0;
    Dataset& ds = *t.ds;
    if (ds.active())
      for (ds.first(); !ds.eof(); ds.next()) {
        tutar += ds.field(L(t.tutar)).asFloat();
        bakiye += ds.field(L(t.bakiye)).asFloat();
      }
    v.insert(L("Toplam_") + L(t.tutar), tutar);
    v.insert(L("Toplam_") + L(t.bakiye), bakiye);
    // The amount-weighted average: the sum of the amount-days over the sum
    // of the amounts, in whole days, half a day counted as a whole one.
    if (tutar > 0) {
      // With a reference date of 1 January, 100 at 10 days and 300 at 30 days make 10000
      // amount-days over 400, so 25 days and 26 January. Taking the floor after adding a half also
      // rounds negative averages upwards at the half: 2.5 becomes 3 and -2.5 becomes -2.
      const qint64 ortalama = qint64(std::floor(bakiye / tutar + 0.5));
      v.insert(L("Ort_Gun_") + L(t.ek), ortalama);
      v.insert(L("Ort_Vade_") + L(t.ek), referans.addDays(ortalama));
    } else {
      // A side without amounts has nothing to divide by; its names are still set, empty, so the
      // template can refer to them.
      v.insert(L("Ort_Gun_") + L(t.ek), QVariant());
      v.insert(L("Ort_Vade_") + L(t.ek), QVariant());
    }
  }
  return v;
}

// Finds a template, then fills in rows, variables and number formats. It returns nullopt before
// touching the data when neither template loads.
std::optional<Report> TFormA_B_Avg::Rapor() {
  const QString folder = setting(L("Fatura_Yol"));
  const QString name = L(kSablon) + L(".frf");
  std::optional<Report> report = Report::load(folder, name);
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(L(kSablon) + L(".kreport")));
    // Without a company folder there is no place to save to, so the file name is left as loaded.
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, name));
  }
  if (!report) return report;
  const QVector<QVariantMap> rows = satirlar();
  if (!rows.isEmpty()) {
    report->setRows(rows);
  } else {
    // No movement on either side: the columns alone, so the template still
    // finds its names.
    QStringList columns{L("Taraf_Sira"), L("Taraf")};
    for (const char* c : kColumns) columns << L(c);
    columns << L("Gun") << L("Borc") << L("Bakiye_B") << L("Alacak") << L("Bakiye_A");
    report->setRows(columns, {});
  }
  const QVariantMap vars = degiskenler();
  for (auto i = vars.cbegin(); i != vars.cend(); ++i) report->setVariable(i.key(), i.value());
  if (!Fiyat_Formati.isEmpty())
    for (const char* n : {"Borc", "Alacak", "Bakiye_B", "Bakiye_A", "Toplam_Borc", "Toplam_Alacak", "Toplam_Bakiye_B",
                          "Toplam_Bakiye_A"})
      report->setFormat(L(n), Fiyat_Formati);
  return report;
}

void TFormA_B_Avg::BitBtn1Click() {
  // The check comes before any query, since an empty code would only search for movements of an
  // account with no code.
  if (Edit1->text().isEmpty()) {
    dialogs::error(L("Lütfen Cari Belirterek Ortalama Vade Raporu Alınız...!"), L("Eksik Cari"));
    Edit1->setFocus();
    return;
  }
  // The ledger is read anew on each print, so the products and the day counts in the rows rest on
  // the same reference date.
  Hazirla();
  std::optional<Report> report = Rapor();
  if (!report)
    throw UserError(L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), L(kSablon)),
                    L("Yazdır"));
  if (RadioRaporDuzenle->isChecked())
    report->design(this);
  else
    report->preview(this);
}
