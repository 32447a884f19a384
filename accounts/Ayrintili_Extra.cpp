/*
 * Prints a detailed statement of one account, with the invoice lines under each ledger movement, a
 * running balance per currency and an optional carry-forward. The print button calls Hazirla and
 * then Rapor, and Rapor depends on what Hazirla left in satirlar, devirler_ and ilkDoviz_. Hazirla
 * finds the account, sums the carry, reads the movements, copies their invoice lines into a
 * temporary table on the report connection and joins it all into flat rows. The account, carry and
 * movement queries use the company connection; the work table lives on the report connection.
 */
#include "accounts/Ayrintili_Extra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"

// The open window, or null. The constructor sets it and the destructor clears it; it does not own
// the window, which deletes itself when closed.
TFormAyrintili_Extra* FormAyrintili_Extra = nullptr;

namespace {

// The first entry of the currency list, which kur() turns into an empty string, meaning no
// currency filter.
const QString kHepsi = QStringLiteral("Hepsi");
// The template's base name, with ".frf" for the company's own and ".kreport" for the shipped one.
const QString kSablon = QStringLiteral("A_Extra");

// The work table's text columns and their widths: longer texts of a line
// (item names reach 150 characters) are cut to fit.
struct WorkColumn {
  // The column in the work table, which is also the parameter name in the insert statement.
  const char* name;
  const char* source;  // the line's column
  int width;           // 0: a number
};
// Drives the copying of an invoice line: a width above 0 copies the text cut to that length, 0
// copies a number. Birim_Fiyat and the two key columns are missing here because they are computed
// or set apart.
const WorkColumn kWorkColumns[] = {
    {"Urun_Kodu", "Mal_Kodu", 25}, {"Urun_Adi", "Mal_Adi", 50},    {"Birim", "Miktar_Birim", 25},
    {"Miktar", "Miktar", 0},       {"Tutar", "Kalan_Kendi", 0},    {"Alt_Doviz", "Fiyat_Kur", 20},
    {"Depo", "Depo", 50},          {"Aciklama2", "Aciklama2", 50},
};
// The line columns of a report row, as the work table names them.
const char* const kLineColumns[] = {"Urun_Kodu", "Urun_Adi",  "Birim",          "Miktar", "Birim_Fiyat",
                                    "Tutar",     "Alt_Doviz", "Islem_Kayit_no", "Depo",   "Aciklama2"};

// The columns of the ledger and the account register as the schema spells
// them: PostgreSQL hands its names over in lower case, and the rows keep
// the spelling every engine shares.
QString spelled(const QString& name) {
  // Built once, on the first call, from the schema model and keyed by the lower-case name.
  static const QHash<QString, QString> names = [] {
    QHash<QString, QString> out;
    for (const char* model : {"core", "Ana_Alanlari_Guncelle"})
      for (const schema::TableDef& t : schema::tables(QLatin1String(model)))
        if (t.name.compare(QLatin1String("GCari"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("Cari_Kod"), Qt::CaseInsensitive) == 0)
          for (const schema::ColumnDef& c : t.columns) out.insert(c.name.toLower(), c.name);
    return out;
  }();
  // A name the schema does not list is returned as the engine gave it.
  return names.value(name.toLower(), name);
}

// A null stays null instead of becoming an empty text. With a width of 50, an item name of 60
// characters keeps its first 50.
QVariant cut(const Field& f, int width) {
  if (f.isNull()) return {};
  return f.asString().left(width);
}

}  // namespace

// Builds the controls, fills the currency list and, as its last step, publishes the window in
// FormAyrintili_Extra. No ledger rows are read here.
TFormAyrintili_Extra::TFormAyrintili_Extra(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormAyrintili_Extra"));
  setWindowTitle(QStringLiteral("Ayrıntılı Hesap Extrası"));
  // Closing destroys the window, so the next command has to make a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(560, 300);
  Connection* company = &DataModule1->ADOZNT;
  for (Dataset* d : {&ADOQueryCari_Kod, &QueryDevir, &ADOQueryGCari}) d->setConnection(company);
  // The work table is a temporary one, visible only to the connection that made it, so this query
  // must share the connection that calismaTablosunuDoldur writes through.
  ADOQueryAyrinti_Extra.setConnection(&DataModule1->ADOZNTRapor);
  ADOQueryCari_Kod.name = QStringLiteral("ADOQueryCari_Kod");
  QueryDevir.name = QStringLiteral("QueryDevir");
  ADOQueryGCari.name = QStringLiteral("ADOQueryGCari");
  ADOQueryAyrinti_Extra.name = QStringLiteral("ADOQueryAyrinti_Extra");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  int n = 1;
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
    e->setObjectName(QStringLiteral("Edit%1").arg(n++));
    e->setReadOnly(true);
  }
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Cari Kod Ara"));
  grid->addWidget(namedLabel(this, "Label1", QStringLiteral("Cari Kod")), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(BitBtn1, 0, 2);
  grid->addWidget(namedLabel(this, "Label2", QStringLiteral("Ad Soyad")), 1, 0);
  auto* names = new QHBoxLayout;
  names->addWidget(Edit2, 1);
  names->addWidget(Edit3, 1);
  grid->addLayout(names, 1, 1, 1, 2);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  grid->addWidget(namedLabel(this, "Label3", QStringLiteral("Kur")), 2, 0);
  grid->addWidget(ComboBox1, 2, 1);
  CheckBox1 = new QCheckBox(QStringLiteral("Devir"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  grid->addWidget(CheckBox1, 3, 0);
  grid->addWidget(DateTimePicker1, 3, 1);
  layout->addLayout(grid);

  QGroupBox* cikti = choiceBox(this, "RadioGroup1", QStringLiteral("Çıktı Türü"));
  RadioYazici = choice(cikti, "RadioYazici", QStringLiteral("Yazıcı"));
  RadioDuzenle = choice(cikti, "RadioDuzenle", QStringLiteral("Rapor Düzenle"));
  layout->addWidget(cikti);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Yazdır"));
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("&Kapat"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  layout->addStretch(1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

  // kurlariDoldur adds "Hepsi" before it queries, so a failed read still leaves a usable choice in
  // the list.
  guard([this] { kurlariDoldur(); });
  FormAyrintili_Extra = this;
}

TFormAyrintili_Extra::~TFormAyrintili_Extra() {
  // The comparison keeps a window that is going away from clearing the pointer of another one that
  // has since taken its place.
  if (FormAyrintili_Extra == this) FormAyrintili_Extra = nullptr;
}

// Lists "Hepsi" and then the currencies by name, and selects the company's own one.
void TFormAyrintili_Extra::kurlariDoldur() {
  ComboBox1->clear();
  ComboBox1->addItem(kHepsi);
  Dataset para(&DataModule1->ADOZNT, QStringLiteral("Select Kisaltma From Para Order By Kisaltma"));
  para.open();
  for (; !para.eof(); para.next()) ComboBox1->addItem(para.field(QStringLiteral("Kisaltma")).asString());
  const int islemKur = ComboBox1->findText(setting(QStringLiteral("Islem_Kur")));
  // findText gives -1 for a currency that is not in the list; the choice then falls back to
  // "Hepsi" at index 0.
  ComboBox1->setCurrentIndex(islemKur >= 0 ? islemKur : 0);
}

// The chosen currency, or an empty string for all of them; kosullar leaves the currency condition
// out when it is empty.
QString TFormAyrintili_Extra::kur() const {
  const QString k = ComboBox1->currentText();
  return k == kHepsi ? QString() : k;
}

// Takes the account from the modal picker. A cancel leaves the row empty and so clears all three
// fields, after which Hazirla falls back to the first customer.
void TFormAyrintili_Extra::BitBtn1Click() {
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  Edit1->setText(row.value(QStringLiteral("Cari_Kod")).toString());
  Edit2->setText(row.value(QStringLiteral("Ad")).toString());
  Edit3->setText(row.value(QStringLiteral("Soyad")).toString());
}

// The conditions shared by the carry and the movements. The carry takes the
// whole of its last day, whatever the time of a movement, and the movements
// start on the day after it.
void TFormAyrintili_Extra::kosullar(Dataset& ds, const QString& head, const QString& tarih, const QString& tail) {
  // The callers supply the select list as head, the date condition as tarih and the grouping or
  // order as tail; the conditions between them stay the same, so the carry and the movements cover
  // the same kind of rows.
  QString sql = head + QStringLiteral(" From GCari Where Tur=:Tur and Kayit_Tur<>:Kayit_Tur and Car_Kod=:Cari_Kod");
  const QString doviz = kur();
  if (!doviz.isEmpty()) sql += QStringLiteral(" and Doviz=:Doviz");
  sql += tarih;
  ds.close();
  ds.setSql(sql + tail);
  ds.setParam(QStringLiteral("Tur"), QStringLiteral("Cari"));
  ds.setParam(QStringLiteral("Kayit_Tur"), QStringLiteral("M"));
  // The code comes from the account row, not from Edit1, which may be empty. ADOQueryCari_Kod must
  // therefore be open on a row before this is called.
  ds.setParam(QStringLiteral("Cari_Kod"), ADOQueryCari_Kod.field(QStringLiteral("Cari_Kod")).value());
  // Bound only when the condition was added above, so that text and parameters match.
  if (!doviz.isEmpty()) ds.setParam(QStringLiteral("Doviz"), doviz);
  // With 31 December chosen, both queries get 1 January 00:00. A movement on 31 December at 23:59
  // is below it and goes into the carry, one at 1 January 00:00 is not and is listed, so no
  // movement is counted twice or lost between them.
  if (!tarih.isEmpty())
    ds.setParam(QStringLiteral("Tarih"), QDateTime(DateTimePicker1->date().addDays(1), QTime(0, 0)));
  ds.open();
}

// Reads everything the report needs and returns false when no customer account matches. The
// results of the previous print are cleared first, so a failed run cannot leave them behind.
bool TFormAyrintili_Extra::Hazirla() {
  satirlar.clear();
  devirler_.clear();
  ilkDoviz_.clear();
  ProgressBar1->setValue(0);

  // The account: the chosen one, else the register's first customer.
  QString sql = QStringLiteral("Select * From Cari_Kod Where Cins=:Tur");
  const QString kod = Edit1->text();
  if (!kod.isEmpty()) sql += QStringLiteral(" and Cari_Kod=:Car_Kod1");
  ADOQueryCari_Kod.close();
  // The order decides which account is taken when no code was chosen: the lowest one.
  ADOQueryCari_Kod.setSql(sql + QStringLiteral(" Order By Cari_Kod LIMIT 1"));
  ADOQueryCari_Kod.setParam(QStringLiteral("Tur"), QStringLiteral("Müşteri"));
  if (!kod.isEmpty()) ADOQueryCari_Kod.setParam(QStringLiteral("Car_Kod1"), kod);
  ADOQueryCari_Kod.open();
  // Must stop here, since the queries that follow take the account code from this row.
  if (ADOQueryCari_Kod.recordCount() == 0) return false;

  const bool devir = CheckBox1->isChecked();
  QueryDevir.close();
  if (devir) {
    // With a single account the grouping yields one row per currency, which is why the currency
    // alone can serve as the key of devirler_.
    kosullar(QueryDevir, QStringLiteral("Select Sum(Borc) As SumOfBorc,Sum(Alacak) As SumOfAlacak,Car_Kod,Doviz"),
             QStringLiteral(" and Tarih<:Tarih"), QStringLiteral(" Group By Car_Kod,Doviz Order By Car_Kod,Doviz"));
    for (QueryDevir.first(); !QueryDevir.eof(); QueryDevir.next()) {
      const QString doviz = QueryDevir.field(QStringLiteral("Doviz")).asString();
      devirler_.insert(doviz, {QueryDevir.field(QStringLiteral("SumOfBorc")).asFloat(),
                               QueryDevir.field(QStringLiteral("SumOfAlacak")).asFloat()});
      // Keeps the first currency of the carry, for a statement whose movements turn out to be
      // empty.
      if (ilkDoviz_.isEmpty()) ilkDoviz_ = doviz;
    }
  }
  // Without a carry there is no date condition and the whole ledger of the account is listed. The
  // order by currency matters: satirlariKur starts a new balance whenever the currency changes.
  kosullar(ADOQueryGCari, QStringLiteral("Select *"), devir ? QStringLiteral(" and Tarih>=:Tarih") : QString(),
           QStringLiteral(" Order By Car_Kod,Doviz,") + Dialect::orderKey(QStringLiteral("Tarih")) +
               QStringLiteral(",Kayit_No"));
  if (ADOQueryGCari.recordCount() > 0) {
    ADOQueryGCari.first();
    // The first listed movement takes precedence over the carry's first currency, so the report's
    // carry variables match the currency the movements begin with.
    ilkDoviz_ = ADOQueryGCari.field(QStringLiteral("Doviz")).asString();
  }

  // The order is fixed: the work table is filled from the movements, then read back, and only then
  // can satirlariKur join the two.
  calismaTablosunuDoldur();
  ADOQueryAyrinti_Extra.close();
  ADOQueryAyrinti_Extra.setSql(QStringLiteral("Select * From Aytinti_Extra Order By Kayit_no"));
  ADOQueryAyrinti_Extra.open();
  satirlariKur();
  return true;
}

// The lines of every invoice movement into the session's work table, each
// line once: a second movement of the same invoice adds none.
void TFormAyrintili_Extra::calismaTablosunuDoldur() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // Closed before the table is made and emptied, so no rows of an earlier print stay open on it.
  ADOQueryAyrinti_Extra.close();
  // This connection's own twin: another workstation's print never meets these rows.
  rapor.makeTemporaryTwin(QStringLiteral("Aytinti_Extra"));
  // The emptying and all inserts form one unit, committed only after the last movement has been
  // handled.
  Transaction t(rapor);
  rapor.exec(QStringLiteral("Delete From Aytinti_Extra"));
  const QString insert = QStringLiteral(
      "Insert Into Aytinti_Extra (Islem_no, Urun_Kodu, Urun_Adi, Birim, Miktar, Tutar, Alt_Doviz, Depo, Aciklama2, "
      "Birim_Fiyat, Islem_Kayit_no) Values (:Islem_no, :Urun_Kodu, :Urun_Adi, :Birim, :Miktar, :Tutar, :Alt_Doviz, "
      ":Depo, :Aciklama2, :Birim_Fiyat, :Islem_Kayit_no)");
  Dataset lines(&DataModule1->ADOZNT,
                QStringLiteral("Select * From Satis_Alt Where Islem_No=:Islem_no Order By Sira_Numarasi, Kayit_No"));
  // The invoice lines already copied, by their Kayit_No, over all movements and not just the
  // current one. The first movement in statement order gets the lines of a shared invoice.
  QSet<qint64> written;
  const int count = ADOQueryGCari.recordCount();
  int number = 0;
  for (ADOQueryGCari.first(); !ADOQueryGCari.eof(); ADOQueryGCari.next()) {
    ++number;
    // The third of seven movements shows 43 percent. The count cannot be 0 here, because the loop
    // runs only when there are movements.
    ProgressBar1->setValue(int(std::lround(number * 100.0 / count)));
    // The word may stand anywhere in the movement type. Other movements get no lines and later
    // appear on a single row.
    if (!ADOQueryGCari.field(QStringLiteral("Islem_Turu")).asString().contains(QStringLiteral("Faturalı"))) continue;
    lines.close();
    // Ana_Table holds the invoice number that the lines carry as Islem_No. It is read as a
    // floating-point value and rounded to a whole number before it is bound.
    lines.setParam(QStringLiteral("Islem_no"),
                   qint64(std::llround(ADOQueryGCari.field(QStringLiteral("Ana_Table")).asFloat())));
    lines.open();
    for (; !lines.eof(); lines.next()) {
      const qint64 no = lines.field(QStringLiteral("Kayit_No")).asInteger();
      if (written.contains(no)) continue;
      written.insert(no);
      // In the work table Islem_no is the ledger movement's Kayit_No, not the invoice number;
      // satirlariKur finds a movement's lines by it. Islem_Kayit_no keeps the line's own number.
      SqlParams p{{QStringLiteral("Islem_no"), ADOQueryGCari.field(QStringLiteral("Kayit_No")).asInteger()},
                  {QStringLiteral("Islem_Kayit_no"), no}};
      for (const WorkColumn& c : kWorkColumns) {
        const Field& f = lines.field(QLatin1String(c.source));
        p.append(
            {QLatin1String(c.name), c.width ? cut(f, c.width) : (f.isNull() ? QVariant() : QVariant(f.asFloat()))});
      }
      const double miktar = lines.field(QStringLiteral("Miktar")).asFloat();
      const double tutar = lines.field(QStringLiteral("Kalan_Kendi")).asFloat();
      // The unit price is worked out from the line's amount: 150 for 3 pieces gives 50. A quantity
      // of 0 gives a price of 0 instead of a division by zero.
      p.append({QStringLiteral("Birim_Fiyat"), miktar == 0 ? 0.0 : tutar / miktar});
      rapor.exec(insert, p);
    }
  }
  t.commit();
}

// One report row per work line under its movement, a movement without lines
// on a row of its own; the running balance per account and currency.
void TFormAyrintili_Extra::satirlariKur() {
  // The work lines grouped by movement number, each group in the order the query returned them.
  QHash<qint64, QVector<QVariantMap>> linesOf;
  const QVector<Field*> workFields = ADOQueryAyrinti_Extra.fields();
  for (ADOQueryAyrinti_Extra.first(); !ADOQueryAyrinti_Extra.eof(); ADOQueryAyrinti_Extra.next()) {
    QVariantMap line;
    for (const char* c : kLineColumns) {
      const Field& f = ADOQueryAyrinti_Extra.field(QLatin1String(c));
      line.insert(QLatin1String(c), f.isNull() ? QVariant() : f.value());
    }
    linesOf[ADOQueryAyrinti_Extra.field(QStringLiteral("Islem_no")).asInteger()] << line;
  }
  // Empty values for all line columns, laid over rows that have no invoice line so they have the
  // same columns as the others.
  QVariantMap noLine;
  for (const char* c : kLineColumns) noLine.insert(QLatin1String(c), QVariant());

  // The account card's columns; a name the ledger has too is the card's as
  // "Kart_<name>".
  QSet<QString> ledgerNames;
  // Compared in lower case, since engines differ in how they spell the names they return.
  for (const Field* f : ADOQueryGCari.fields()) ledgerNames.insert(f->fieldName().toLower());
  // Every report row starts as a copy of this map, so the account's data is available on each of
  // them.
  QVariantMap card;
  for (const Field* f : ADOQueryCari_Kod.fields()) {
    const QString name = ledgerNames.contains(f->fieldName().toLower())
                             ? QStringLiteral("Kart_") + spelled(f->fieldName())
                             : spelled(f->fieldName());
    card.insert(name, f->isNull() ? QVariant() : f->value());
  }

  // Every row has every column: the report takes its columns from the first.
  QVariantMap ledger;
  // All ledger columns without values, the base of a carry row, which has no movement behind it.
  for (const Field* f : ADOQueryGCari.fields()) ledger.insert(spelled(f->fieldName()), QVariant());
  const bool devir = CheckBox1->isChecked();
  int sira = 0;
  // Adds the number, the balance and the group's carry to a row. A balance of -30 gives a Kalan of
  // -30, a Borc_Kalan of 0 and an Alacak_Kalan of 30, so the two split columns are never negative.
  const auto balance = [&](QVariantMap& row, double kalan, const QPair<double, double>& carry) {
    // The number rises once per call, that is per movement or carry row, not per invoice line.
    row.insert(QStringLiteral("Sira"), ++sira);
    row.insert(QStringLiteral("Kalan"), kalan);
    row.insert(QStringLiteral("Borc_Kalan"), kalan > 0 ? kalan : 0.0);
    row.insert(QStringLiteral("Alacak_Kalan"), kalan < 0 ? -kalan : 0.0);
    row.insert(QStringLiteral("Grup_Devir_Borc"), carry.first);
    row.insert(QStringLiteral("Grup_Devir_Alacak"), carry.second);
    row.insert(QStringLiteral("Grup_Devir_Kalan"), carry.first - carry.second);
  };
  // The carry of a currency opens its part of the statement as a row of its
  // own ("Devir" on the carry's last day), its sums as debit and credit.
  QSet<QString> carried;
  const auto carryRow = [&](const QString& kod, const QString& doviz) {
    // Adds nothing when the carry is off, when the currency has none or when its row is already
    // there. The last check lets the closing loop offer every currency again without repeating
    // one.
    if (!devir || !devirler_.contains(doviz) || carried.contains(doviz)) return;
    carried.insert(doviz);
    const QPair<double, double> carry = devirler_.value(doviz);
    QVariantMap row = card;
    // The ledger's empty columns go in before the values below, which then replace the ones a
    // carry does have.
    row.insert(ledger);
    row.insert(QStringLiteral("Car_Kod"), kod);
    row.insert(QStringLiteral("Doviz"), doviz);
    row.insert(QStringLiteral("Tarih"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    row.insert(QStringLiteral("Islem_Turu"), QStringLiteral("Devir"));
    row.insert(QStringLiteral("Borc"), carry.first);
    row.insert(QStringLiteral("Alacak"), carry.second);
    balance(row, carry.first - carry.second, carry);
    // Laid over last, so a line column sharing a name with the card or the ledger is empty here as
    // well.
    row.insert(noLine);
    satirlar << row;
  };

  double kalan = 0;
  QString oncekiKod, oncekiDoviz;
  bool ilk = true;
  for (ADOQueryGCari.first(); !ADOQueryGCari.eof(); ADOQueryGCari.next()) {
    const QString kod = ADOQueryGCari.field(QStringLiteral("Car_Kod")).asString();
    const QString doviz = ADOQueryGCari.field(QStringLiteral("Doviz")).asString();
    const double net =
        ADOQueryGCari.field(QStringLiteral("Borc")).asFloat() - ADOQueryGCari.field(QStringLiteral("Alacak")).asFloat();
    // A currency without earlier movements is missing from devirler_ and counts as a carry of 0.
    const QPair<double, double> carry = devir ? devirler_.value(doviz) : QPair<double, double>(0, 0);
    // The flag is needed for the first movement: if its code and currency were empty, they would
    // equal the initial strings and the carry would be skipped.
    if (ilk || kod != oncekiKod || doviz != oncekiDoviz) {
      carryRow(kod, doviz);
      // A new group starts from its carry: 500 debit and 200 credit carried, then a debit of 100,
      // gives 400. A credit of 50 after that brings the balance to 350.
      kalan = carry.first - carry.second + net;
      ilk = false;
    } else {
      kalan += net;
    }
    oncekiKod = kod;
    oncekiDoviz = doviz;

    QVariantMap base = card;
    for (const Field* f : ADOQueryGCari.fields())
      base.insert(spelled(f->fieldName()), f->isNull() ? QVariant() : f->value());
    // Called once, before the row is multiplied by its lines, so a movement with three invoice
    // lines gives three rows with the same Sira and the same Kalan.
    balance(base, kalan, carry);
    const QVector<QVariantMap> lines = linesOf.value(ADOQueryGCari.field(QStringLiteral("Kayit_No")).asInteger());
    if (lines.isEmpty()) {
      QVariantMap row = base;
      row.insert(noLine);
      satirlar << row;
    }
    for (const QVariantMap& line : lines) {
      QVariantMap row = base;
      // The line's values replace any of the same name from the card or the ledger.
      row.insert(line);
      satirlar << row;
    }
  }
  // A currency with a carry and no movement after it still shows its carry.
  for (auto c = devirler_.cbegin(); c != devirler_.cend(); ++c)
    carryRow(ADOQueryCari_Kod.field(QStringLiteral("Cari_Kod")).asString(), c.key());
}

// Loads the template and hands it the rows, the carry variables and the formats. It reads no
// tables of its own and returns nullopt when neither template loads.
std::optional<Report> TFormAyrintili_Extra::Rapor() {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, kSablon + QStringLiteral(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(kSablon + QStringLiteral(".kreport")));
    if (report) report->setFileName(Report::templatePath(folder, kSablon + QStringLiteral(".frf")));
  }
  if (!report) return std::nullopt;
  if (!satirlar.isEmpty()) {
    report->setRows(satirlar);
  } else {
    // No movement: the columns alone, so the template still finds its names.
    report->setRows(QStringList{QStringLiteral("Sira")}, {});
  }
  const bool devir = CheckBox1->isChecked();
  // These variables cover only one currency, the one in ilkDoviz_. In a statement over several
  // currencies the others are found in the Grup_Devir columns of their rows.
  const QPair<double, double> carry = devir ? devirler_.value(ilkDoviz_) : QPair<double, double>(0, 0);
  const double net = carry.first - carry.second;
  report->setVariable(QStringLiteral("Devir_Borc"), carry.first);
  report->setVariable(QStringLiteral("Devir_Alacak"), carry.second);
  report->setVariable(QStringLiteral("Devir_Borc_Kalan"), net > 0 ? net : 0.0);
  // A credit carry keeps its minus sign, unlike the movements' Alacak_Kalan.
  report->setVariable(QStringLiteral("Devir_Alacak_Kalan"), net < 0 ? net : 0.0);
  // Set even without a carry, as an empty value, so the template can always refer to it.
  report->setVariable(QStringLiteral("Devir_Tarihi"), devir ? QVariant(DateTimePicker1->date()) : QVariant());
  if (!Fiyat_Formati.isEmpty()) {
    for (const char* n : {"Borc", "Alacak", "Kalan", "Borc_Kalan", "Alacak_Kalan", "Birim_Fiyat", "Tutar",
                          "Grup_Devir_Borc", "Grup_Devir_Alacak", "Grup_Devir_Kalan", "Devir_Borc", "Devir_Alacak",
                          "Devir_Borc_Kalan", "Devir_Alacak_Kalan"})
      report->setFormat(QLatin1String(n), Fiyat_Formati);
  }
  // Quantities have a format of their own, apart from the one for prices and amounts.
  if (!Miktar_Formati.isEmpty()) report->setFormat(QStringLiteral("Miktar"), Miktar_Formati);
  return report;
}

void TFormAyrintili_Extra::BitBtn2Click() {
  // Hazirla must succeed before Rapor is called. An account with no movements is not a failure;
  // only a missing account stops the print.
  if (!Hazirla()) throw UserError(QStringLiteral("Müşteri cari hesabı bulunamadı."), QStringLiteral("Yazdır"));
  std::optional<Report> report = Rapor();
  if (!report) throw UserError(kSablon + QStringLiteral(" rapor şablonu okunamadı."), QStringLiteral("Yazdır"));
  if (RadioDuzenle->isChecked()) {
    report->design(this);
  } else {
    report->preview(this);
  }
}
