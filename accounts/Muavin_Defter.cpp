/*
 * Builds the account statement in a work table and prints it from there. BitBtn1Click makes sure
 * an account is chosen, lets Hazirla fill the table and copies its rows into a report. Hazirla
 * selects the ledger rows, writes the carry-forward and has Muavin_Doldur turn each movement into
 * work rows through yazSatir. Bakiye, yazilanSatirlar_ and paraKur_ belong to one run and are
 * reset by Hazirla, so Muavin_Doldur relies on being called from there. Company data is read over
 * ADOZNT, while work rows are written over ADOZNTRapor inside one transaction.
 */
#include "accounts/Muavin_Defter.h"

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
#include <optional>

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

// Name looked for in the company's folder. The shipped counterpart is a .kreport file and is
// loaded by its full path instead.
const char* const kTemplate = "Yeni_Muavin.frf";

// The work table's columns as templates spell them, in table order.
const char* const kColumns[] = {"Kayit_no", "Islem_Kayit_No", "Cari_Kod", "Cari_Ad", "Islem_Turu",     "Odeme_Sekli",
                                "Evrak_No", "Stok_Kod",       "Stok_Ad",  "Birim",   "Miktar",         "Borc",
                                "Alacak",   "Maliyet",        "Doviz",    "Tutar",   "Tutar_Ana_Para", "Doviz_Ana",
                                "Tarih",    "Vade",           "Bakiye"};

// The template of the company's folder, else the shipped one; nullopt when
// neither can be read.
std::optional<Report> muavinTemplate(bool forDesign) {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L(kTemplate));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(L("Yeni_Muavin.kreport")));
    // Designed, the shipped template becomes the company's own.
    if (report && forDesign && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, L(kTemplate)));
  }
  return report;
}

}  // namespace

// Points to the window constructed last. The destructor clears it only when it still points to the
// window being destroyed, so closing an older window does not disturb a newer one.
TFormMuavin_Defter* FormMuavin_Defter = nullptr;

TFormMuavin_Defter::TFormMuavin_Defter(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMuavin_Defter"));
  setWindowTitle(L("Muavin Defter"));
  FormMuavin_Defter = this;

  Connection* company = &DataModule1->ADOZNT;
  ADOQueryGCari = new Dataset(company);
  ADOQueryGCari->name = L("ADOQueryGCari");
  ADOQuerySatis_Alt = new Dataset(company, L("Select * From Satis_Alt Where Islem_no=:Islem_no Order By Kayit_No"));
  ADOQuerySatis_Alt->name = L("ADOQuerySatis_Alt");
  ADOQueryIslem_Kur = new Dataset(company, L("Select * From Islem_Kur Where Islem_No=:Islem_No"));
  ADOQueryIslem_Kur->name = L("ADOQueryIslem_Kur");
  // The inserts never name Kayit_no, so the print order rests on the database numbering the rows
  // in the order they are written.
  TableMuavin_Defter = new Dataset(&DataModule1->ADOZNTRapor, L("Select * From Muavin_Defter Order By Kayit_no"));
  TableMuavin_Defter->name = L("TableMuavin_Defter");

  auto* layout = new QVBoxLayout(this);
  auto* cari = new QGroupBox(L("Cari Bilgisi"), this);
  cari->setObjectName(L("GroupBox1"));
  auto* cariRow = new QHBoxLayout(cari);
  Edit1 = new QLineEdit(cari);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit2 = new QLineEdit(cari);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setReadOnly(true);
  Edit2->setMinimumWidth(220);
  SpeedButton1 = new QToolButton(cari);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("..."));
  cariRow->addWidget(Edit1, 1);
  cariRow->addWidget(SpeedButton1);
  cariRow->addWidget(Edit2, 2);
  layout->addWidget(cari);

  auto* grid = new QGridLayout;
  ComboBoxTarih = new QComboBox(this);
  ComboBoxTarih->setObjectName(L("ComboBoxTarih"));
  // Hazirla compares these texts literally, so a changed wording must be changed there too. The
  // first entry is current from the start, which means no period applies until the user picks a
  // date kind.
  ComboBoxTarih->addItems({L("Önemsiz"), L("Tarih"), L("Vade Tarihi")});
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  grid->addWidget(namedLabel(this, "Label1", L("Tarih")), 0, 0);
  grid->addWidget(ComboBoxTarih, 0, 1);
  grid->addWidget(DateTimePicker1, 0, 2);
  grid->addWidget(dxDateEdit1, 0, 3);
  grid->addWidget(namedLabel(this, "Label2", L("Döviz")), 1, 0);
  grid->addWidget(ComboBox1, 1, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  // Only RadioVade is asked when the rows are sorted: whenever it is not checked, the order goes
  // by Tarih first.
  RadioGroup1 = choiceBox(this, "RadioGroup1", L("Sıralama"));
  RadioTarih = choice(RadioGroup1, "RadioTarih", L("Tarih"));
  RadioVade = choice(RadioGroup1, "RadioVade", L("Vade Tarihi"));
  layout->addWidget(RadioGroup1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(L("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Yazdır"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));
  // Makes the right button emit customContextMenuRequested, which is the way into the template
  // designer.
  BitBtn1->setContextMenuPolicy(Qt::CustomContextMenu);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn1, &QWidget::customContextMenuRequested, this, [this] { guard([this] { BitBtn1RightClick(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // The currencies, read anew for every window; the company's own chosen.
  guard([this] { listCurrenciesIn(ComboBox1); });
}

// The widgets go with the dialog as its children; the four datasets were created without a parent
// and are deleted here.
TFormMuavin_Defter::~TFormMuavin_Defter() {
  if (FormMuavin_Defter == this) FormMuavin_Defter = nullptr;
  delete ADOQueryGCari;
  delete ADOQuerySatis_Alt;
  delete ADOQueryIslem_Kur;
  delete TableMuavin_Defter;
}

void TFormMuavin_Defter::SpeedButton1Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant choice;
  // An accepted picker that hands back no choice counts as a cancel. Code and name are thus filled
  // or cleared together, and an empty Edit1 reliably means that no account is chosen.
  if (windows::exec(r, &choice) == QDialog::Accepted && choice.isValid()) {
    const QVariantMap row = choice.toMap();
    Edit1->setText(row.value(L("Cari_Kod")).toString());
    Edit2->setText(row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString());
  } else {
    Edit1->clear();
    Edit2->clear();
  }
}

// Looks in the open document's rates first, then in Para. The result is 0 when neither knows the
// currency, and Kur_Cevir turns that into an error. The loop moves the cursor of
// ADOQueryIslem_Kur.
double TFormMuavin_Defter::oran(const QString& kod) {
  if (ADOQueryIslem_Kur->active()) {
    Dataset& k = *ADOQueryIslem_Kur;
    for (k.first(); !k.eof(); k.next())
      if (k.field(L("Kisaltma")).asString() == kod) {
        // A document rate of 0 or below does not count. The search stops at this row and goes on
        // to Para.
        const double kur = k.field(L("Kur")).asFloat();
        if (kur > 0) return kur;
        break;
      }
  }
  // Only Para's rates are cached, since the document's rates change with every invoice. A currency
  // Para does not know is cached as 0, so it is asked for once per run as well.
  auto found = paraKur_.constFind(kod);
  if (found == paraKur_.cend())
    found = paraKur_.insert(
        kod, DataModule1->ADOZNT.scalar(L("Select Kur From Para Where Kisaltma=:Kisaltma"), {{L("Kisaltma"), kod}})
                 .toDouble());
  return *found;
}

// Converts by way of the common base of both rates: 200 at a source rate of 30 and a target rate
// of 40 gives 200 * 30 / 40 = 150.
double TFormMuavin_Defter::Kur_Cevir(const QString& kaynak, const QString& hedef, double tutar) {
  // Equal currencies return before any rate is looked up, so an amount already in the account's
  // currency stays exact and needs no rate at all.
  if (kaynak == hedef) return tutar;
  // A currency without any rate refuses the run: dividing by a zero rate
  // would print an infinite amount, a zero source rate a silent 0.
  for (const QString& kod : {hedef, kaynak})
    if (!(oran(kod) > 0))
      throw UserError((kod.isEmpty() ? L("Boş döviz") : kod) + L(" İçin Döviz Kuru Bulunamadı...!"), L("Döviz Kuru"));
  return tutar * oran(kaynak) / oran(hedef);
}

// Uses each column name a second time as its bind marker: the pair Borc, 5 becomes "(Borc) VALUES
// (:Borc)" with 5 bound. A column may therefore appear only once in values. Names go into the SQL
// text and must be literals of this code, never data.
void TFormMuavin_Defter::yazSatir(const QVector<QPair<QString, QVariant>>& values) {
  QStringList names, marks;
  for (const auto& [name, value] : values) {
    names << name;
    marks << L(":") + name;
  }
  DataModule1->ADOZNTRapor.exec(
      L("INSERT INTO Muavin_Defter (%1) VALUES (%2)").arg(names.join(L(", ")), marks.join(L(", "))), values);
}

// The order matters: the ledger query is opened first, the state of the run is reset, then
// carry-forward and movements are written in one transaction, and the work table is reopened only
// after the commit.
void TFormMuavin_Defter::Hazirla() {
  const QString cari = Edit1->text();
  const QString doviz = ComboBox1->currentText();
  const QString tarihTuru = ComboBoxTarih->currentText();
  const bool donem = tarihTuru != L("Önemsiz");
  // A column name cannot be bound, so it is put into the SQL text. It can only be one of these two
  // literals. The period and the carry-forward must use the same column, or a movement could be
  // counted twice or not at all.
  const QString tarihAlani = tarihTuru == L("Vade Tarihi") ? L("Vade") : L("Tarih");
  // Whole days, whatever the time of a row: the first day belongs to the
  // carry-forward, the last one to the period.
  const QDateTime ilk(DateTimePicker1->date().addDays(1), QTime(0, 0));
  // With 1 March and 31 March picked, the period runs from 2 March 00:00 up to but not including 1
  // April 00:00, and the carry-forward sums everything before 2 March.
  const QDateTime son(dxDateEdit1->date().addDays(1), QTime(0, 0));

  // Every value of the statements below is bound, the account code with it.
  SqlParams params{{L("Tur"), L("Cari")}, {L("Kayit_Tur"), L("M")}, {L("Cari_Kod"), cari}};
  // The carry-forward query below repeats these conditions; a change to one must go into the
  // other, or the opening balance no longer fits the rows after it. A row whose Kayit_Tur is null
  // fails the <> test and is left out by both.
  QString sql = L("Select * From GCari Where Tur=:Tur and Kayit_Tur<>:Kayit_Tur and Car_Kod=:Cari_Kod");
  if (donem) {
    sql += QStringLiteral(" and %1>=:Tarih and %1<:Tarih1").arg(tarihAlani);
    params << qMakePair(L("Tarih"), QVariant(ilk)) << qMakePair(L("Tarih1"), QVariant(son));
  }
  // "Hepsi" leaves the currency condition out; the sort below then keeps the rows of each currency
  // together.
  if (doviz != L("Hepsi")) {
    sql += L(" and Doviz=:Doviz");
    params << qMakePair(L("Doviz"), QVariant(doviz));
  }
  const QString tarih = Dialect::orderKey(L("Tarih")), vade = Dialect::orderKey(L("Vade"));
  // The other date breaks ties of the chosen one, and Kayit_No breaks the remaining ones, so the
  // running balance comes out in the same sequence on every run.
  sql += L(" Order By Car_Kod, Doviz, ") +
         (RadioVade->isChecked() ? vade + L(", ") + tarih : tarih + L(", ") + vade) + L(", Kayit_No");
  ADOQueryGCari->close();
  ADOQueryGCari->setSql(sql);
  for (const auto& [name, value] : params) ADOQueryGCari->setParam(name, value);
  ADOQueryGCari->open();

  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // Closed before its rows are replaced; the open at the end then reads the new ones. After a
  // failed run it stays closed.
  TableMuavin_Defter->close();
  // This session's own twin of the work table: another workstation's run
  // never sees, nor empties, these rows.
  rapor.makeTemporaryTwin(L("Muavin_Defter"));
  // Left over from an earlier run, the balance would start too high or low, lines already printed
  // would be skipped, and old Para rates would be used again.
  Bakiye = 0;
  ProgressBar1->setValue(0);
  yazilanSatirlar_.clear();
  paraKur_.clear();
  {
    // The emptying, the carry-forward and the movements take effect together. An exception on the
    // way, such as a missing rate, leaves this block before commit.
    Transaction t(rapor);
    rapor.exec(L("DELETE FROM Muavin_Defter"));
    if (donem) {
      Connection& c = DataModule1->ADOZNT;
      // Account and currency are fixed, so the grouping yields at most one row. Without earlier
      // movements it yields none, both sums stay 0 and no carry-forward row is written.
      QSqlQuery& q =
          c.run(QStringLiteral("Select Sum(Borc) As SumOfBorc, Sum(Alacak) As SumOfAlacak, Car_Kod, Doviz From GCari "
                               "Where Tur=:Tur and Kayit_Tur<>:Kayit_Tur and Car_Kod=:Cari_Kod and Doviz=:Doviz "
                               "and %1<:Tarih Group By Car_Kod, Doviz")
                    .arg(tarihAlani),
                {{L("Tur"), L("Cari")},
                 {L("Kayit_Tur"), L("M")},
                 {L("Cari_Kod"), cari},
                 {L("Doviz"), doviz},
                 {L("Tarih"), ilk}});
      double borc = 0, alacak = 0;
      QString carryDoviz = doviz;
      if (q.next()) {
        borc = q.value(0).toDouble();
        alacak = q.value(1).toDouble();
        carryDoviz = q.value(3).toString();
      }
      // The sums have been copied out by now; q must not be read after its release.
      c.release(q);
      // The debit sum first, then the credit sum, each a row of its own.
      const auto devir = [&](double tutar, bool borcTarafi) {
        // The balance moves before the row is written, so the row shows the balance after itself.
        // A debit sum of 500 and a credit sum of 200 give two rows with balances 500 and 300.
        Bakiye += borcTarafi ? tutar : -tutar;
        // -1 marks a row that stems from no document line. Tarih and Vade are not named, so they
        // stay empty on carry-forward rows.
        yazSatir({{L("Islem_Kayit_No"), -1},
                  {L("Cari_Kod"), cari},
                  {L("Islem_Turu"), L("Devir")},
                  {L("Odeme_Sekli"), L("Devir")},
                  {L("Evrak_No"), L("Devir")},
                  {L("Borc"), borcTarafi ? tutar : 0.0},
                  {L("Alacak"), borcTarafi ? 0.0 : tutar},
                  {L("Tutar_Ana_Para"), borcTarafi ? tutar : -tutar},
                  {L("Doviz_Ana"), carryDoviz},
                  {L("Bakiye"), Bakiye}});
      };
      if (borc > 0) devir(borc, true);
      if (alacak > 0) devir(alacak, false);
    }
    Muavin_Doldur();
    t.commit();
  }
  TableMuavin_Defter->open();
}

// Expects ADOQueryGCari to be open in print order, because Bakiye is accumulated in the order the
// rows are read.
void TFormMuavin_Defter::Muavin_Doldur() {
  Dataset& g = *ADOQueryGCari;
  const int count = g.recordCount();
  int n = 0;
  for (g.first(); !g.eof(); g.next()) {
    ++n;
    // The second of three rows shows 67, the last one 100. The division is only reached with a row
    // at hand, so an empty ledger does not divide by 0.
    ProgressBar1->setValue(int(std::lround(n * 100.0 / count)));
    // The loop never returns to the event loop, so the bar is painted directly. A window run
    // without being shown skips this.
    if (ProgressBar1->isVisible()) ProgressBar1->repaint();

    const QString cariKod = g.field(L("Car_Kod")).asString();
    const QString doviz = g.field(L("Doviz")).asString();
    const double borc = g.field(L("Borc")).asFloat();
    const double alacak = g.field(L("Alacak")).asFloat();
    const QVariant tarih = g.field(L("Tarih")).value();
    const QVariant vade = g.field(L("Vade")).value();
    // What every row of a movement carries after its amounts.
    const auto ortak = [&](QVector<QPair<QString, QVariant>>& v) {
      v << qMakePair(L("Doviz_Ana"), QVariant(doviz)) << qMakePair(L("Islem_Turu"), g.field(L("Islem_Turu")).value())
        << qMakePair(L("Odeme_Sekli"), g.field(L("Cesit")).value())
        << qMakePair(L("Evrak_No"), g.field(L("Fatura")).value()) << qMakePair(L("Tarih"), tarih)
        << qMakePair(L("Vade"), vade) << qMakePair(L("Bakiye"), QVariant(Bakiye));
    };

    // The column may be absent from the ledger; an invoice movement is then broken down as if it
    // held 0. With any other value the movement is written as one plain row.
    Field* skont = g.findField(L("Ana_Skont"));
    const bool fatura =
        g.field(L("Islem_Turu")).asString().contains(L("Faturalı")) && (!skont || skont->asInteger() == 0);
    if (fatura) {
      // The document number is read as a floating value and rounded, so a tiny deviation cannot
      // turn it into the number below.
      const qint64 islemNo = qint64(std::llround(g.field(L("Ana_Table")).asFloat()));
      // Reopens both datasets on this document. The rates have to be in place before the first
      // line is converted, because oran reads them from here.
      ADOQuerySatis_Alt->close();
      ADOQuerySatis_Alt->setParam(L("Islem_no"), islemNo);
      ADOQuerySatis_Alt->open();
      ADOQueryIslem_Kur->close();
      ADOQueryIslem_Kur->setParam(L("Islem_No"), islemNo);
      ADOQueryIslem_Kur->open();
      Dataset& s = *ADOQuerySatis_Alt;
      for (s.first(); !s.eof(); s.next()) {
        const qint64 satirNo = s.field(L("Kayit_No")).asInteger();
        // A document reached through another ledger row prints its lines once.
        if (yazilanSatirlar_.contains(satirNo)) continue;
        const double miktar = s.field(L("Miktar")).asFloat();
        const double tutar = s.field(L("Kalan_Kendi")).asFloat();
        const QString satirDoviz = s.field(L("Fiyat_Kur")).asString();
        const double c = Kur_Cevir(satirDoviz, doviz, tutar);
        // The side comes from the ledger row, not from the line: in a credit movement a line
        // converted to 150 moves the balance by -150, while Alacak receives 150.
        const double ana = borc > 0 ? c : -c;
        Bakiye += ana;
        // Maliyet is the unit amount in the line's own currency: 90 for a quantity of 3 gives 30,
        // and a quantity of 0 gives 0 instead of a division.
        QVector<QPair<QString, QVariant>> v{{L("Islem_Kayit_No"), satirNo},
                                            {L("Cari_Kod"), cariKod},
                                            {L("Stok_Kod"), s.field(L("Mal_Kodu")).value()},
                                            {L("Stok_Ad"), s.field(L("Mal_Adi")).value()},
                                            {L("Miktar"), miktar},
                                            {L("Birim"), s.field(L("Miktar_Birim")).value()},
                                            {L("Maliyet"), miktar != 0 ? tutar / miktar : 0.0},
                                            {L("Tutar"), tutar},
                                            {L("Doviz"), satirDoviz},
                                            {L("Tutar_Ana_Para"), ana},
                                            {borc > 0 ? L("Borc") : L("Alacak"), c}};
        ortak(v);
        yazSatir(v);
        yazilanSatirlar_.insert(satirNo);
      }
      // The lines stand in for the ledger row. Its own amount is not added as well, or the invoice
      // would count twice in the balance.
      continue;
    }

    // A movement with neither amount above 0 still gets its row, without amounts and with the
    // balance unchanged.
    QVector<QPair<QString, QVariant>> v{{L("Islem_Kayit_No"), -1}, {L("Cari_Kod"), cariKod}};
    if (borc > 0) {
      Bakiye += borc;
      v << qMakePair(L("Tutar_Ana_Para"), QVariant(borc)) << qMakePair(L("Borc"), QVariant(borc));
    } else if (alacak > 0) {
      Bakiye -= alacak;
      v << qMakePair(L("Tutar_Ana_Para"), QVariant(-alacak)) << qMakePair(L("Alacak"), QVariant(alacak));
    }
    ortak(v);
    yazSatir(v);
  }
}

void TFormMuavin_Defter::BitBtn1Click() {
  if (Edit1->text().isEmpty()) {
    // Picking an account does not go on to print; the user presses the button again.
    SpeedButton1Click();
    return;
  }
  Hazirla();
  std::optional<Report> report = muavinTemplate(false);
  if (!report) throw UserError(L("Yeni_Muavin rapor şablonu okunamadı."), L("Muavin Defter"));
  QVector<QVariantMap> rows;
  Dataset& t = *TableMuavin_Defter;
  for (t.first(); !t.eof(); t.next()) {
    QVariantMap row;
    // Every column is copied under the name templates use, so a template may print any of them.
    for (const char* column : kColumns) row.insert(L(column), t.value(L(column)));
    rows << row;
  }
  report->setRows(rows);
  report->setVariable(L("Cari_Bilgi"), QString(Edit1->text() + L(" ") + Edit2->text()));
  const QString para = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  for (const char* column : {"Borc", "Alacak", "Maliyet", "Tutar", "Tutar_Ana_Para", "Bakiye"})
    report->setFormat(L(column), para);
  report->setFormat(L("Miktar"), L("#,##0.##"));
  // The totals include the carry-forward rows, so Toplam_Borc minus Toplam_Alacak equals the
  // balance of the last row. They take a format of their own, since the one set for Borc belongs
  // to that column.
  report->setTotal(L("Toplam_Borc"), L("Borc"));
  report->setTotal(L("Toplam_Alacak"), L("Alacak"));
  report->setFormat(L("Toplam_Borc"), para);
  report->setFormat(L("Toplam_Alacak"), para);
  report->preview(this);
}

void TFormMuavin_Defter::BitBtn1RightClick() {
  std::optional<Report> report = muavinTemplate(true);
  // Unlike printing, which reports an unreadable template as an error, the designer simply does
  // not open.
  if (!report) return;
  report->design(this);
}
