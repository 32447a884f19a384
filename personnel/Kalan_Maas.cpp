/*
 * Works out what each active employee with a salary period has earned, has been paid and is still
 * owed, and shows it in a grid. BitBtn1Click reads periods and account lines from the company
 * connection, computes the rows in memory, writes them to a work table on the report connection
 * and has tabloAc reopen that table. The grid and the report from Rapor share this one dataset, so
 * printing shows the rows of the last run and calculates nothing itself.
 */
#include "personnel/Kalan_Maas.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ReportFrame.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

// Set by the constructor and emptied by the destructor, so it has to be tested for null before
// use.
TFormKalan_Maas* FormKalan_Maas = nullptr;

namespace {

const char* const kKmSablon = "KalanMaas";
const char* const kKmTablo = "Personel_Maas";
const char* const kKmBaslik = "Kalan Maaş Durumu";

// The work table's columns, in the order the run writes them; Kayit_no is
// the table's own counter.
const QStringList kKmKolonlar = {QStringLiteral("Personel_No"), QStringLiteral("Personel_Adi"),
                                 QStringLiteral("Maas"),        QStringLiteral("Doviz"),
                                 QStringLiteral("Kalan"),       QStringLiteral("Alinan_Avans"),
                                 QStringLiteral("Kalan_Maas")};
// The columns that hold money; the dataset and the report both give them the format of
// kmFiyatFormati.
const char* const kKmTutarlar[] = {"Maas", "Kalan", "Alinan_Avans", "Kalan_Maas"};

// A salary accrues per whole span of this many days; a broken span earns nothing.
constexpr qint64 kKmDonemGun = 28;

// Read again at each call: a report follows a changed Fiyat_Formati at once, while the grid keeps
// the format it had when the window was built.
QString kmFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#.0,0") : Fiyat_Formati; }

// An empty date counts as the earliest day, as an empty period date has
// always compared.
QDate kmGun(const QVariant& v) {
  // 30 December 1899 is day zero of OLE dates. A period with a later start and an empty end
  // therefore runs backwards, and kmHakEdilen gives 0 for it.
  const QDateTime t = v.toDateTime();
  return t.isValid() ? t.date() : QDate(1899, 12, 30);
}

// Whole spans from one day to another at `maas`; none before the start.
double kmHakEdilen(const QDate& bas, const QDate& bit, double maas) {
  // The integer division drops the broken span, and max turns a reversed period into 0. For
  // example, 1 January to 1 March 2024 is 60 days, 60 / 28 gives 2, and at a salary of 1000 the
  // result is 2000.
  const qint64 donem = std::max<qint64>(0, bas.daysTo(bit) / kKmDonemGun);
  return double(donem) * maas;
}

// Salary and account line currencies both pass through here, so codes that differ only in case or
// outer blanks meet under one key.
QString kmDovizKodu(const QString& kod) { return turkish::toUpper(kod.trimmed()); }

// One salary period; kayitNo tells repeated rows apart and decides between periods with equal
// starts.
struct KmDonem {
  qint64 kayitNo = 0;
  QDate bas, bit;
  double maas = 0;
};

// All that is gathered for one personnel code. cariKod leads to the payments, and doviz is the
// currency in which the whole row is expressed.
struct KmPersonel {
  QString kod, ad, cariKod, doviz;
  QVector<KmDonem> donemler;
  QSet<qint64> gorulen;  // a code on two cards joins each period twice
};

}  // namespace

// TablePersonel_Maas is initialised from *tablo_, so tablo_ has to be initialised before it.
TFormKalan_Maas::TFormKalan_Maas(QWidget* parent)
    : QWidget(parent), tablo_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)), TablePersonel_Maas(*tablo_) {
  setObjectName(QStringLiteral("FormKalan_Maas"));
  setWindowTitle(QString::fromUtf8(kKmBaslik));
  FormKalan_Maas = this;
  resize(940, 520);

  Dataset& t = TablePersonel_Maas;
  t.name = QStringLiteral("TablePersonel_Maas");
  t.setSql(QStringLiteral("Select * From Personel_Maas Order By Kayit_no"));
  // Every column declared, so the template and its designer see the
  // columns as this window spells them on every engine.
  t.field(QStringLiteral("Kayit_no"));
  for (const QString& f : kKmKolonlar) t.field(f);
  for (const char* f : kKmTutarlar) t.field(QString::fromLatin1(f)).displayFormat = kmFiyatFormati();

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  Edit1 = readOnlyEdit(this, "Edit1");
  Edit2 = readOnlyEdit(this, "Edit2");
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Personel Seç"));
  auto* kod = new QHBoxLayout;
  kod->addWidget(Edit1, 1);
  kod->addWidget(SpeedButton1);
  criteria->addWidget(namedLabel(this, "Label1", QStringLiteral("Personel Kodu")), 0, 0);
  criteria->addLayout(kod, 0, 1);
  criteria->addWidget(namedLabel(this, "Label2", QStringLiteral("Personel Adı")), 0, 2);
  criteria->addWidget(Edit2, 0, 3);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  criteria->addWidget(BitBtn1, 0, 4);
  criteria->setColumnMinimumWidth(1, 160);
  criteria->setColumnMinimumWidth(3, 240);
  criteria->setColumnStretch(5, 1);
  layout->addLayout(criteria);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const auto column = [this](const char* field, const char* caption, int width) {
    return dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  };
  dxDBGrid1->setColumns({column("Personel_No", "Personel Kodu", 125), column("Personel_Adi", "Personel Adı", 200),
                         column("Maas", "Sabit Maaşı", 115), column("Doviz", "Döviz", 60),
                         column("Kalan", "Hak Edilen Tutar", 145), column("Alinan_Avans", "Ödenen Tutar", 125),
                         column("Kalan_Maas", "Kalan Tutar", 125)});
  dxDBGrid1->setListColors();
  dxDBGrid1->setDataset(&TablePersonel_Maas);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Yazdır"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Düzenle"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Excel"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("HTML"), ButtonFocus::Takes);
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn6);
  layout->addLayout(buttons);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { Rapor().preview(this); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Rapor().design(this); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { gridExcelKaydet(dxDBGrid1, windowTitle()); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { gridHtmlKaydet(dxDBGrid1, windowTitle()); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { closeWindow(this); });

  installEventFilter(this);
  // Key events go to the focused child, so the window's own filter would not see them all. This
  // must stay after the controls are built, because findChildren returns just those that exist by
  // now.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  guard([this] { tabloAc(); });
}

TFormKalan_Maas::~TFormKalan_Maas() {
  // Members are destroyed before QWidget deletes its children, so the grid would outlive the
  // dataset and keep a dangling pointer if it were not detached here.
  dxDBGrid1->setDataset(nullptr);
  // A newer window may have taken over the pointer; it is then left alone.
  if (FormKalan_Maas == this) FormKalan_Maas = nullptr;
}

// The work table as the last run on this connection left it (its private
// twin, made here when no run made it yet).
void TFormKalan_Maas::tabloAc() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(QString::fromLatin1(kKmTablo));
  // Closing first makes open run the query again, which is how the rows of a new run reach the
  // grid.
  TablePersonel_Maas.close();
  TablePersonel_Maas.open();
}

void TFormKalan_Maas::SpeedButton1Click() {
  WindowRequest r{QStringLiteral("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = QStringLiteral("Personel");  // shown and fixed
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted && chosen.type() == QVariant::Map;
  // Anything but an accepted map gives an empty row, so cancelling the search clears both boxes
  // and the next run covers all active employees.
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  Edit1->setText(row.value(QStringLiteral("Cari_Kod")).toString());
  Edit2->setText(ok ? row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                          row.value(QStringLiteral("Soyad")).toString()
                    : QString());
}

// Everything is read and calculated before the single write near the end, so an exception on the
// way leaves the work table as it was. Returns the count given by fillWorkTable.
int TFormKalan_Maas::BitBtn1Click() {
  Connection& sirket = DataModule1->ADOZNT;
  // The filter holds an account code: the employee is found by the account
  // code on the card, which may differ from the personnel code.
  const QString filtre = Edit1->text().trimmed();
  // Appended to both queries, so each must call Eleman "e". bind sets Kod under the same
  // condition, keeping the parameters in step with the text.
  const QString kosul = filtre.isEmpty() ? QString() : QStringLiteral(" and e.Cari_Kod=:Kod");
  const auto bind = [&](Dataset& d) {
    d.setParam(QStringLiteral("Aktif"), QStringLiteral("True"));
    if (!filtre.isEmpty()) d.setParam(QStringLiteral("Kod"), filtre);
  };

  // Every salary period of every listed employee, by employee.
  Dataset donem(&sirket);
  donem.name = QStringLiteral("QueryGecmis_Personel_Maas");
  // The join leaves out employees without a salary period; they get no row, even if their account
  // has payments.
  donem.setSql(QStringLiteral("Select g.Kayit_no As Kayit_no,g.Bas_Tarih As Bas_Tarih,g.Bit_Tarih As Bit_Tarih,"
                              "g.Maas As Maas,e.Eleman_Kodu As Eleman_Kodu,e.Eleman_Adi As Eleman_Adi,"
                              "e.Eleman_Soyadi As Eleman_Soyadi,e.Cari_Kod As Cari_Kod,"
                              "e.Sabit_Maas_Kur As Sabit_Maas_Kur"
                              " From Gecmis_Personel_Maas g,Eleman e"
                              " Where g.Personel_Kodu=e.Eleman_Kodu and e.Aktif=:Aktif") +
               kosul + QStringLiteral(" Order By e.Eleman_Kodu,g.Kayit_no"));
  bind(donem);
  donem.open();
  QVector<KmPersonel> personeller;
  QHash<QString, int> sira;
  for (donem.first(); !donem.eof(); donem.next()) {
    const QString kod = donem.field(QStringLiteral("Eleman_Kodu")).asString();
    auto it = sira.find(kod);
    if (it == sira.end()) {
      KmPersonel p;
      p.kod = kod;
      p.ad = QString(donem.field(QStringLiteral("Eleman_Adi")).asString() + QLatin1Char(' ') +
                     donem.field(QStringLiteral("Eleman_Soyadi")).asString())
                 .left(50);
      p.cariKod = donem.field(QStringLiteral("Cari_Kod")).asString().trimmed();
      p.doviz = kmDovizKodu(donem.field(QStringLiteral("Sabit_Maas_Kur")).asString());
      // A card without a currency counts as paid in the local one.
      if (p.doviz.isEmpty()) p.doviz = Yerel_Para_Kodu;
      // An index is kept because append may move the vector's elements; for the same reason the
      // reference p below is taken only after the append.
      it = sira.insert(kod, int(personeller.size()));
      personeller.append(p);
    }
    KmPersonel& p = personeller[*it];
    KmDonem d;
    d.kayitNo = donem.field(QStringLiteral("Kayit_no")).asInteger();
    // Counting a repeated period again would double its earnings. Name, account and currency stay
    // those of the first row read for the code.
    if (p.gorulen.contains(d.kayitNo)) continue;
    p.gorulen.insert(d.kayitNo);
    d.bas = kmGun(donem.field(QStringLiteral("Bas_Tarih")).value());
    d.bit = kmGun(donem.field(QStringLiteral("Bit_Tarih")).value());
    d.maas = donem.field(QStringLiteral("Maas")).asFloat();
    p.donemler.append(d);
  }
  donem.close();

  // The lines of their accounts: per account the amounts in each
  // currency, and the local amounts of each day.
  struct Odeme {
    QMap<QString, double> miktar;  // by currency
    // Days are kept apart because each is converted at its own rates, and currencies so that the
    // salary's own, already counted through miktar, can be left out.
    QMap<QDate, QMap<QString, double>> yerel;  // by day, then currency
  };
  QHash<QString, Odeme> odemeler;
  Dataset satir(&sirket);
  satir.name = QStringLiteral("QueryTaksilat_Alt");
  satir.setSql(QStringLiteral("Select Car_Kod,Doviz,Tarih,Miktar,TLTutar From Taksilat_Alt"
                              " Where Car_Kod In (Select e.Cari_Kod From Eleman e Where e.Aktif=:Aktif") +
               kosul + QStringLiteral(")"));
  bind(satir);
  satir.open();
  for (satir.first(); !satir.eof(); satir.next()) {
    // Trimmed like cariKod, since the lookup below needs the two codes to be equal.
    Odeme& o = odemeler[satir.field(QStringLiteral("Car_Kod")).asString().trimmed()];
    const QString doviz = kmDovizKodu(satir.field(QStringLiteral("Doviz")).asString());
    o.miktar[doviz] += satir.field(QStringLiteral("Miktar")).asFloat();
    o.yerel[kmGun(satir.field(QStringLiteral("Tarih")).value())][doviz] +=
        satir.field(QStringLiteral("TLTutar")).asFloat();
  }
  satir.close();

  // A day's local amount in the salary's currency, at that day's rates; a currency
  // without a rate ends the run before anything is written.
  const auto cevir = [](const QString& doviz, double tutar, const QDate& gun) {
    const RateConversion c = DataModule2->Doviz_Cevir(doviz, Yerel_Para_Kodu, tutar, gun);
    if (!c.ok())
      throw UserError(Mesaj_Kur_Bulunamadi + QStringLiteral(" (") + c.missingCurrency + QLatin1Char(')'),
                      QString::fromUtf8(kKmBaslik));
    return c.amount;
  };

  // Taken once, so that all rows are reckoned to the same day even if the run passes midnight.
  const QDate bugun = QDate::currentDate();
  QVector<QVector<QVariant>> rows;
  rows.reserve(personeller.size());
  // An entry is created by a period row and that first row is never a repeat, so donemler has at
  // least one element and the result of max_element can be dereferenced.
  for (const KmPersonel& p : personeller) {
    // The latest period: the latest start, among equal starts the last one
    // entered. It earns up to today; every period of another start its own
    // length.
    const KmDonem son = *std::max_element(p.donemler.begin(), p.donemler.end(), [](const KmDonem& a, const KmDonem& b) {
      // With starts of 1 March (number 7), 1 May (number 5) and 1 May (number 9), the last one
      // wins.
      return a.bas != b.bas ? a.bas < b.bas : a.kayitNo < b.kayitNo;
    });
    // The end date of the latest period is not used, even when it has passed.
    double hakEdilen = kmHakEdilen(son.bas, bugun, son.maas);
    // Other periods sharing the latest start add nothing. Example: 1 to 29 January 2024 at 1000 is
    // one span, 1000; the latest, from 29 January at 1200, has 56 days by 25 March, two spans,
    // 2400; together 3400.
    for (const KmDonem& d : p.donemler)
      if (d.bas != son.bas) hakEdilen += kmHakEdilen(d.bas, d.bit, d.maas);

    double odenen = 0;
    // Without an account code nothing counts as paid; the test keeps lines with a blank account
    // from being matched to such an employee.
    if (!p.cariKod.isEmpty()) {
      const auto it = odemeler.constFind(p.cariKod);
      if (it != odemeler.constEnd()) {
        odenen += it->miktar.value(p.doviz);
        for (auto gun = it->yerel.constBegin(); gun != it->yerel.constEnd(); ++gun) {
          double yerel = 0;
          // Example for a salary in USD: a day has a line of 100 USD and one of 3000 in local
          // money. The 100 came in through miktar, so only the 3000 is converted; at 30 to the
          // dollar it adds 100, making 200 paid.
          for (auto d = gun->constBegin(); d != gun->constEnd(); ++d)
            if (d.key() != p.doviz) yerel += d.value();
          // A day with nothing to convert asks for no rate, so a missing rate on that day cannot
          // stop the run.
          if (yerel != 0) odenen += cevir(p.doviz, yerel, gun.key());
        }
      }
    }
    // The values follow the order of kKmKolonlar and must change together with it. The last one is
    // negative when more was paid than earned.
    rows.append({p.kod, p.ad, son.maas, p.doviz, hakEdilen, odenen, hakEdilen - odenen});
  }
  const int written = fillWorkTable(DataModule1->ADOZNTRapor, QString::fromLatin1(kKmTablo), kKmKolonlar, rows);
  tabloAc();
  return written;
}

Report TFormKalan_Maas::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kKmSablon));
  // The report reads the grid's own dataset, so it needs no query and prints what the last run
  // wrote.
  report.setDataset(&TablePersonel_Maas);
  for (const char* f : kKmTutarlar) report.setFormat(QString::fromLatin1(f), kmFiyatFormati());
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  return report;
}

bool TFormKalan_Maas::eventFilter(QObject* watched, QEvent* event) {
  // Returning true ends the event here, so the focused control does not receive the key that
  // closed the window.
  if (escapeCloses(this, event)) return true;
  return QWidget::eventFilter(watched, event);
}
