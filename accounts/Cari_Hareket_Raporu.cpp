/*
 * Prints one of two reports on the account ledger for a range of account codes: a list of
 * movements, or an activity report with opening, month and balance. The form only collects
 * filters; BitBtn2Click reads them, runs Hareket_Listesi or Faliyet_Raporu to open the matching
 * dataset, and then loads a template and previews it. The list reads the ledger directly. The
 * activity report sums the ledger over ADOZNT, merges the sums in a work table over ADOZNTRapor
 * and reads that table back. Faliyet_Raporu also sets Onc_Ay and Snr_Ay, so it has to run before
 * the report's variables are filled.
 */
#include "accounts/Cari_Hareket_Raporu.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

TFormCari_Hareket_Raporu* FormCari_Hareket_Raporu = nullptr;

namespace {

// Base names without an extension; sablon adds ".frf" for the company's file and ".kreport" for
// the shipped one.
const char* const kListe = "Cari_Hareket_Listesi";
const char* const kFaliyet = "Faliyet_Raporu";
const int kAdGenislik = 150;  // Faliyet_Raporu.Ad_Soyad

// The company's template in Sistem.Fatura_Yol, else the shipped one, which a
// design saves as the company's own.
std::optional<Report> sablon(const char* name) {
  // The result is never empty: a template missing in both places raises UserError, which is why
  // the callers dereference it without a test.
  const QString folder = setting(L("Fatura_Yol"));
  const QString file = L(name) + L(".frf");
  std::optional<Report> report = Report::load(folder, file);
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(L(name) + L(".kreport")));
    // Without a company folder the report keeps the file name it was loaded with.
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, file));
  }
  if (!report) throw UserError(L("Rapor şablonu bulunamadı: ") + Report::templatePath(folder, file), L("Yazdır"));
  return report;
}

// One account and currency of the ledger with its sums.
struct Toplam {
  // An account with ledger rows in two currencies gives two of these, so cariKod and doviz
  // together identify one. borc is the debit sum, alacak the credit sum.
  QString cariKod, doviz, ad;
  double borc = 0, alacak = 0;
};

}  // namespace

TFormCari_Hareket_Raporu::TFormCari_Hareket_Raporu(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormCari_Hareket_Raporu"));
  setWindowTitle(L("Cari Hareket Raporu"));
  // Closing the window also deletes it, so its destructor runs and the two datasets go with it.
  setAttribute(Qt::WA_DeleteOnClose);
  FormCari_Hareket_Raporu = this;

  ADOQueryCari_Hareket = new Dataset(&DataModule1->ADOZNT);
  ADOQueryCari_Hareket->name = L("ADOQueryCari_Hareket");
  // This query has to use the connection that Faliyet_Raporu() writes through, because the work
  // rows lie in that session's twin of the table.
  ADOQueryFaliyet = new Dataset(&DataModule1->ADOZNTRapor);
  ADOQueryFaliyet->name = L("ADOQueryFaliyet");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Builds one end of the account range and returns its widgets for std::tie to store in the
  // members. Each end takes two grid rows: row 0 fills 0 and 1, row 1 fills 2 and 3, so the date
  // line below starts at 4.
  const auto uc = [&](int row, const char* label, const char* kod, const char* ad, const char* soyad,
                      const char* dugme) {
    QLineEdit* e[3];
    const char* names[] = {kod, ad, soyad};
    for (int i = 0; i < 3; ++i) {
      e[i] = new QLineEdit(this);
      e[i]->setObjectName(L(names[i]));
      // Codes and names come from the picker only; an empty code means that this end of the range
      // is open.
      e[i]->setReadOnly(true);
    }
    auto* b = namedButton(this, dugme, L("..."));
    b->setMaximumWidth(40);
    grid->addWidget(namedLabel(this, label, row == 0 ? L("Cari Kod1") : L("Cari Kod2")), row * 2, 0);
    grid->addWidget(e[0], row * 2, 1);
    grid->addWidget(b, row * 2, 2);
    grid->addWidget(namedLabel(this, row == 0 ? "Label2" : "Label4", row == 0 ? L("Ad1") : L("Ad2")), row * 2 + 1, 0);
    auto* adlar = new QHBoxLayout;
    adlar->addWidget(e[1], 1);
    adlar->addWidget(e[2], 1);
    grid->addLayout(adlar, row * 2 + 1, 1, 1, 2);
    return std::tuple{e[0], e[1], e[2], b};
  };
  std::tie(Edit1, Edit2, Edit3, BitBtn1) = uc(0, "Label1", "Edit1", "Edit2", "Edit3", "BitBtn1");
  std::tie(Edit4, Edit5, Edit6, BitBtn4) = uc(1, "Label3", "Edit4", "Edit5", "Edit6", "BitBtn4");

  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  auto* tarihler = new QHBoxLayout;
  tarihler->addWidget(DateTimePicker1);
  tarihler->addWidget(DateTimePicker2);
  grid->addWidget(CheckBox1, 4, 0);
  grid->addLayout(tarihler, 4, 1, 1, 2);

  // This box chooses the report. Unchecked, the list uses CheckBox1 and its two dates; checked,
  // the activity report uses dxDateEdit1 and Edit7 instead. The account range serves both.
  CheckBox2 = new QCheckBox(L("Faliyet Raporu"), this);
  CheckBox2->setObjectName(L("CheckBox2"));
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  grid->addWidget(CheckBox2, 5, 0);
  grid->addWidget(dxDateEdit1, 5, 1);

  Edit7 = new QLineEdit(this);
  Edit7->setObjectName(L("Edit7"));
  Edit7->setMaxLength(25);  // Musteri.Ozel_Kod
  grid->addWidget(namedLabel(this, "Label5", L("Özel Kod")), 6, 0);
  grid->addWidget(Edit7, 6, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", L("Tamam"));
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kapat"));
  // Qt emits customContextMenuRequested only under this policy; without it a right click would not
  // reach BitBtn2RightClick.
  BitBtn2->setContextMenuPolicy(Qt::CustomContextMenu);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  layout->addStretch(1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn2, &QWidget::customContextMenuRequested, this, [this] { guard([this] { BitBtn2RightClick(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
}

TFormCari_Hareket_Raporu::~TFormCari_Hareket_Raporu() {
  // A window opened later may have taken over the global pointer, so it is cleared only while it
  // still names this one.
  if (FormCari_Hareket_Raporu == this) FormCari_Hareket_Raporu = nullptr;
  delete ADOQueryCari_Hareket;
  delete ADOQueryFaliyet;
}

QString TFormCari_Hareket_Raporu::ayAdi(int ay) {
  static const char* const adlar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                      "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
  // Months count from 1 and the table from 0, so 3 reads adlar[2], "Mart". Anything outside 1 to
  // 12, such as the 0 of an invalid date, gives an empty string.
  return ay >= 1 && ay <= 12 ? QString::fromUtf8(adlar[ay - 1]) : QString();
}

namespace {

// The account-code picker; the chosen row, or nothing when cancelled.
std::optional<QVariantMap> cariSec(QWidget* owner) {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = owner;
  QVariant chosen;
  // An accepted picker that hands back something other than a row map counts as cancelled.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return std::nullopt;
  return chosen.toMap();
}

void doldur(const QVariantMap& row, QLineEdit* kod, QLineEdit* ad, QLineEdit* soyad) {
  kod->setText(row.value(L("Cari_Kod")).toString());
  ad->setText(row.value(L("Ad")).toString());
  soyad->setText(row.value(L("Soyad")).toString());
}

}  // namespace

// A pick fills both ends, so the range starts as that single account and the second button can
// then move the upper end. Cancelling empties the lower end only and leaves the upper one as it
// was.
void TFormCari_Hareket_Raporu::BitBtn1Click() {
  const std::optional<QVariantMap> row = cariSec(this);
  if (!row) {
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
    return;
  }
  doldur(*row, Edit1, Edit2, Edit3);
  doldur(*row, Edit4, Edit5, Edit6);
}

// Cancelling here removes the upper bound, so the range runs from the first code to the end of the
// register.
void TFormCari_Hareket_Raporu::BitBtn4Click() {
  const std::optional<QVariantMap> row = cariSec(this);
  if (!row) {
    for (QLineEdit* e : {Edit4, Edit5, Edit6}) e->clear();
    return;
  }
  doldur(*row, Edit4, Edit5, Edit6);
}

void TFormCari_Hareket_Raporu::Hareket_Listesi() {
  // The statement and params grow side by side: each condition added brings its own parameter. The
  // join drops ledger rows whose account code is not in Cari_Kod.
  QString sql =
      L("Select GCari.*,Cari_Kod.Ad,Cari_Kod.Soyad From GCari,Cari_Kod Where GCari.Car_Kod=Cari_Kod.Cari_Kod");
  SqlParams params;
  if (!Edit1->text().isEmpty()) {
    sql += L(" and Cari_Kod.Cari_Kod>=:Cari_Kod1");
    params << qMakePair(L("Cari_Kod1"), QVariant(Edit1->text()));
  }
  if (!Edit4->text().isEmpty()) {
    sql += L(" and Cari_Kod.Cari_Kod<=:Cari_Kod2");
    params << qMakePair(L("Cari_Kod2"), QVariant(Edit4->text()));
  }
  if (CheckBox1->isChecked()) {
    // Whole days: a movement late on the last day is still in the range.
    sql += L(" and GCari.Tarih>=:Tarih1 and GCari.Tarih<:Tarih2");
    // From 1 March to 5 March the bounds are 1 March 00:00 and 6 March 00:00, the second excluded,
    // so a movement at 23:30 on the 5th is listed.
    params << qMakePair(L("Tarih1"), QVariant(QDateTime(DateTimePicker1->date(), QTime(0, 0))))
           << qMakePair(L("Tarih2"), QVariant(QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))));
  }
  // Currency comes first and then account, which keeps the rows of one account and currency
  // together; Kayit_No settles the order of movements with the same date.
  sql += L(" Order By GCari.Doviz,GCari.Car_Kod,") + Dialect::orderKey(L("GCari.Tarih")) + L(",GCari.Kayit_No");
  Dataset& q = *ADOQueryCari_Hareket;
  // The query may still be open from an earlier run. The parameters are set after the statement
  // that names them and before open() runs it.
  q.close();
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

// Sums the opening and the month separately, merges both into one work row per account and
// currency, and leaves ADOQueryFaliyet open on the result.
void TFormCari_Hareket_Raporu::Faliyet_Raporu() {
  const QDate gun = dxDateEdit1->date();
  const QDate ayBasi(gun.year(), gun.month(), 1);
  // Stepping back one day from the first of the month also works in January: for 15 January it
  // reaches 31 December and gives "Aralık", where month minus one would give 0.
  Onc_Ay = ayAdi(ayBasi.addDays(-1).month());
  Snr_Ay = ayAdi(gun.month());
  const QString bolge = Edit7->text();

  // The customers of the filters, one row per account code: ledger rows
  // belong to a customer by its account code (Musteri.Cari_Kod), and an
  // account two cards share is summed once.
  QString musteri = L("Select Cari_Kod,Min(Ad) As Ad From Musteri Where Cari_Kod Is Not Null");
  // These parameters go into both runs of topla. Kayit_Tur and Tur belong to its outer query, the
  // ones added below to the customer subquery. Since the test is <>, rows with a null Kayit_Tur
  // drop out as well.
  SqlParams filtre{{L("Kayit_Tur"), L("M")}, {L("Tur"), L("Cari")}};
  if (!Edit1->text().isEmpty()) {
    musteri += L(" and Cari_Kod>=:Cari_Kod1");
    filtre << qMakePair(L("Cari_Kod1"), QVariant(Edit1->text()));
  }
  if (!Edit4->text().isEmpty()) {
    musteri += L(" and Cari_Kod<=:Cari_Kod2");
    filtre << qMakePair(L("Cari_Kod2"), QVariant(Edit4->text()));
  }
  if (!bolge.isEmpty()) {
    musteri += L(" and Ozel_Kod=:Ozel_Kod");
    filtre << qMakePair(L("Ozel_Kod"), QVariant(bolge));
  }
  // If an account with a debit of 100 has two cards, joining both would sum it to 200; one row per
  // code keeps it at 100.
  musteri += L(" Group By Cari_Kod");

  // The sums of the "Cari" rows of those accounts in the date condition.
  Connection& c = DataModule1->ADOZNT;
  // Takes a date condition and the parameters it names, and returns the sums per currency and
  // account.
  const auto topla = [&](const QString& tarih, const SqlParams& tarihler) {
    SqlParams p = filtre;
    p << tarihler;
    // The two-argument arg() fills both places in one pass, so a percent sign in the inserted text
    // is not taken for a placeholder. The columns are read by position below, so their order in
    // the Select matters.
    QSqlQuery& q = c.run(L("Select Sum(GCari.Borc),Sum(GCari.Alacak),GCari.Car_Kod,GCari.Doviz,M.Ad From GCari "
                           "Join (%1) M On M.Cari_Kod=GCari.Car_Kod Where GCari.Kayit_Tur<>:Kayit_Tur and "
                           "GCari.Tur=:Tur and %2 Group By GCari.Doviz,GCari.Car_Kod,M.Ad "
                           "Order By GCari.Doviz,GCari.Car_Kod")
                             .arg(musteri, tarih),
                         p);
    QVector<Toplam> out;
    // The name is cut to the width of Ad_Soyad. A sum over nulls alone arrives as null and becomes
    // 0.
    while (q.next())
      out << Toplam{q.value(2).toString(), q.value(3).toString(), q.value(4).toString().left(kAdGenislik),
                    q.value(0).toDouble(), q.value(1).toDouble()};
    c.release(q);
    return out;
  };
  // For 15 March the opening is everything before 1 March 00:00 and the month runs from there up
  // to 16 March 00:00, so no movement is counted twice or lost between them. Movements after the
  // chosen day are left out.
  const QVector<Toplam> onceki = topla(L("GCari.Tarih<:Bitis_Tar"), {{L("Bitis_Tar"), QDateTime(ayBasi, QTime(0, 0))}});
  // The chosen day counts whole, whatever the time of its movements.
  const QVector<Toplam> buAy =
      topla(L("GCari.Tarih>=:Bas_Tar and GCari.Tarih<:Bas_Tar1"),
            {{L("Bas_Tar"), QDateTime(ayBasi, QTime(0, 0))}, {L("Bas_Tar1"), QDateTime(gun.addDays(1), QTime(0, 0))}});

  // The report database through its own connection, on this session's twin
  // of the work table: other workstations' runs neither see nor empty it.
  // Onc_Borc_B ("Devir") holds the opening's net and Onc_Alacak_B ("Net")
  // the month's, each debit minus credit, so a credit keeps its sign.
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // A second run finds this query still open on the work table, so it is closed before the table
  // is prepared and emptied.
  ADOQueryFaliyet->close();
  // This has to come before the first statement that names Faliyet_Raporu, or the DELETE below
  // would empty the shared table.
  rapor.makeTemporaryTwin(L("Faliyet_Raporu"));
  {
    Transaction t(rapor);
    // The table has to start empty, because the row numbers read back below must be those of this
    // run.
    rapor.exec(L("DELETE FROM Faliyet_Raporu"));
    // The zero character keeps the two parts apart: without it "A" with "BC" and "AB" with "C"
    // would give the same key. The loop that reads the rows back has to build its keys the same
    // way.
    const auto anahtar = [](const Toplam& s) -> QString { return s.cariKod + QChar(0) + s.doviz; };
    QHash<QString, qint64> satirlar;
    // A debit of 500 and a credit of 200 store an opening net of 300. Onc_Alacak_B starts at 0 and
    // stays so for an account without movements this month.
    for (const Toplam& s : onceki) {
      rapor.exec(L("INSERT INTO Faliyet_Raporu (Onc_Borc, Onc_Alacak, Onc_Borc_B, Onc_Alacak_B, Doviz, Cari_Kod, "
                   "Ad_Soyad, Onc_Ay, Bolge) VALUES (:Onc_Borc, :Onc_Alacak, :Onc_Borc_B, 0, :Doviz, :Cari_Kod, "
                   ":Ad_Soyad, :Onc_Ay, :Bolge)"),
                 {{L("Onc_Borc"), s.borc},
                  {L("Onc_Alacak"), s.alacak},
                  {L("Onc_Borc_B"), s.borc - s.alacak},
                  {L("Doviz"), s.doviz},
                  {L("Cari_Kod"), s.cariKod},
                  {L("Ad_Soyad"), s.ad},
                  {L("Onc_Ay"), Onc_Ay},
                  {L("Bolge"), bolge}});
      // The 0 only holds the place; the inserts supply no Kayit_no, so the real numbers are read
      // back after the loop.
      satirlar.insert(anahtar(s), 0);
    }
    if (!onceki.isEmpty()) {
      QSqlQuery& q = rapor.run(L("SELECT Kayit_no, Cari_Kod, Doviz FROM Faliyet_Raporu"), {});
      while (q.next())
        satirlar.insert(q.value(1).toString() + QChar(0) + q.value(2).toString(), q.value(0).toLongLong());
      rapor.release(q);
    }
    for (const Toplam& s : buAy) {
      const SqlParams ay{{L("Bolge"), bolge},
                         {L("Snr_Ay"), Snr_Ay},
                         {L("Snr_Borc"), s.borc},
                         {L("Snr_Alacak"), s.alacak},
                         {L("Onc_Alacak_B"), s.borc - s.alacak}};
      const auto var = satirlar.constFind(anahtar(s));
      // No opening row exists for this account and currency, so a new one is written with an
      // opening net of 0 and without Onc_Ay.
      if (var == satirlar.cend()) {
        SqlParams p = ay;
        p << qMakePair(L("Cari_Kod"), QVariant(s.cariKod)) << qMakePair(L("Ad_Soyad"), QVariant(s.ad))
          << qMakePair(L("Doviz"), QVariant(s.doviz));
        rapor.exec(L("INSERT INTO Faliyet_Raporu (Cari_Kod, Ad_Soyad, Doviz, Onc_Borc_B, Bolge, Snr_Ay, Snr_Borc, "
                     "Snr_Alacak, Onc_Alacak_B) VALUES (:Cari_Kod, :Ad_Soyad, :Doviz, 0, :Bolge, :Snr_Ay, :Snr_Borc, "
                     ":Snr_Alacak, :Onc_Alacak_B)"),
                   p);
      } else {
        // The opening row is completed in place: only the month's columns and Bolge are written,
        // so the opening sums stay.
        SqlParams p = ay;
        p << qMakePair(L("Kayit_no"), QVariant(*var));
        rapor.exec(L("UPDATE Faliyet_Raporu SET Bolge=:Bolge, Snr_Ay=:Snr_Ay, Snr_Borc=:Snr_Borc, "
                     "Snr_Alacak=:Snr_Alacak, Onc_Alacak_B=:Onc_Alacak_B WHERE Kayit_no=:Kayit_no"),
                   p);
      }
    }
    // Reached only when every statement has succeeded, and before the query below reads the rows.
    t.commit();
  }
  // The balance is the opening net and the month's net added, each signed
  // (debit over credit positive).
  ADOQueryFaliyet->setSql(
      L("Select *,Coalesce(Onc_Borc_B,0)+Coalesce(Onc_Alacak_B,0) As Bakiye From Faliyet_Raporu "
        "Order By Doviz,Bolge,Cari_Kod"));
  // With an opening net of 300 and a month of 100 debit and 250 credit, the net is -150 and Bakiye
  // 150.
  ADOQueryFaliyet->open();
}

void TFormCari_Hareket_Raporu::BitBtn2Click() {
  const QString para = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  if (!CheckBox2->isChecked()) {
    Hareket_Listesi();
    std::optional<Report> report = sablon(kListe);
    report->setDataset(ADOQueryCari_Hareket);
    for (const char* n : {"Borc", "Alacak"}) report->setFormat(L(n), para);
    report->preview(this);
    return;
  }
  // Run first because it opens the dataset and sets the two month names used below.
  Faliyet_Raporu();
  std::optional<Report> report = sablon(kFaliyet);
  report->setDataset(ADOQueryFaliyet);
  report->setVariable(L("Onc_Ay"), Onc_Ay);
  report->setVariable(L("Snr_Ay"), Snr_Ay);
  // In the report Bas_Tar is the chosen day, while the ledger query's parameter of that name is
  // the first of the month. Capital MM is the month in Qt; mm would mean minutes.
  report->setVariable(L("Bas_Tar"), dxDateEdit1->date().toString(L("dd.MM.yyyy")));
  // The work rows' own Onc_Ay and Snr_Ay columns hide the variables of those
  // names (empty on rows without an opening or without movements this
  // month), so headings read the run's month names under these names.
  report->setVariable(L("Onceki_Ay"), Onc_Ay);
  report->setVariable(L("Secilen_Ay"), Snr_Ay);
  for (const char* n : {"Onc_Borc", "Onc_Alacak", "Onc_Borc_B", "Onc_Alacak_B", "Snr_Borc", "Snr_Alacak", "Bakiye"})
    report->setFormat(L(n), para);
  report->preview(this);
}

void TFormCari_Hareket_Raporu::BitBtn2RightClick() {
  // Designing needs no query: the template is opened without a dataset.
  std::optional<Report> report = sablon(kListe);
  report->design(this);
}
