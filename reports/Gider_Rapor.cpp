/*
 * Sums purchases, sales, their returns, expenses, salaries and account entries by year, month or
 * week, and currency. A run reads grouped sums over the company connection, merges them in memory
 * into one row per period and currency, and writes these to the work table Genel_Durumum on the
 * report connection. Grid, print and chart read that table and compute no sums from the documents,
 * so they show the last run until BitBtn1Click runs again. The work table is private to its
 * connection, so whatever reads it has to use ADOZNTRapor.
 */
#include "reports/Gider_Rapor.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <array>
#include <tuple>

#include "common/ReportFrame.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "reports/Grafik_Satis.h"

// Names the window constructed last; the destructor clears it only if it still names the window
// being destroyed.
TFormGider_Raporlari* FormGider_Raporlari = nullptr;

namespace {

// The print template and the work table share this text but are separate names. The statements in
// the constructor spell the table out, so changing kGrTablo alone would not move them.
const char* const kGrSablon = "Genel_Durumum";
const char* const kGrTablo = "Genel_Durumum";

// The eight totals of a period, in the work table's names and the order
// the run fills them.
enum GrSutun {
  GrAlisIade,
  GrAlis,
  GrSatisIade,
  GrSatis,
  GrGenelGider,
  GrPersonelMaas,
  GrCariBorc,
  GrCariAlacak,
  kGrSutunSayisi
};
// Indexed by GrSutun, so both must keep the same order. BitBtn1Click pairs these names with the
// amounts by position, and a swap in only one of them would store sums under the wrong column.
const char* const kGrSutunAdi[kGrSutunSayisi] = {"Toplam_Alis_Iade", "Toplam_Alis",     "Toplam_Satis_Iade",
                                                 "Toplam_Satis",     "Genel_Gider",     "Personel_Maas",
                                                 "Cari_Borclandir",  "Cari_Alacaklandir"};

// The grid's nine amounts with their captions, the net figure first.
const char* const kGrTutarlar[][2] = {
    {"Genel_Cari_Durum", "Genel Durum"},    {"Toplam_Satis", "Toplam Satış"},
    {"Toplam_Satis_Iade", "T. Satış İade"}, {"Toplam_Alis", "Toplam Alış"},
    {"Toplam_Alis_Iade", "T. Alış İade"},   {"Genel_Gider", "Genel Gider"},
    {"Personel_Maas", "Personel Maaş"},     {"Cari_Borclandir", "Cari Borçlandır"},
    {"Cari_Alacaklandir", "Cari Alacaklandır"}};

// The values of these three enums are the positions of the choices in the radio groups the
// constructor builds. Reordering the captions there means reordering these too.
enum GrDoviz { GrYerel = 0, GrKendi = 1 };
enum GrFiyat { GrKdvsiz = 0, GrKdvli = 1 };
enum GrDonem { GrAy = 0, GrHafta = 1 };

// A period row of the run, found by year, period text and currency.
struct GrSatir {
  QString yil, ay, doviz;
  std::array<double, kGrSutunSayisi> tutar{};
  // Sales, purchase returns and GrCariBorc add; the other five subtract. Sales 1000, purchase
  // returns 50 and GrCariBorc 30 make 1080; sales returns 100, purchases 400, GrCariAlacak 20,
  // expenses 80 and salaries 200 make 800; the net is 280.
  double net() const {
    return tutar[GrSatis] + tutar[GrAlisIade] + tutar[GrCariBorc] - tutar[GrSatisIade] - tutar[GrAlis] -
           tutar[GrCariAlacak] - tutar[GrGenelGider] - tutar[GrPersonelMaas];
  }
};

// The amounts' pattern: the settings' Fiyat_Duyar.
QString grTutarFormati() {
  // A settings table that is closed or lacks the column counts like an empty setting and leads to
  // the default pattern. The table is tested first, so its fields are looked up only while it is
  // open.
  const QString f = DataModule2->TableSistem.active() && DataModule2->TableSistem.findField(QStringLiteral("Fiyat_Duyar"))
                        ? DataModule2->TableSistem.field(QStringLiteral("Fiyat_Duyar")).asString()
                        : QString();
  return f.isEmpty() ? QStringLiteral("#,##0.00") : f;
}

// The year and the period of a date column: months by their calendar
// year, ISO weeks by the year the week belongs to.
QString grYil(const QString& tarih, bool hafta) {
  // A 1 January that still lies in week 53 of the year before gives that earlier year here; with
  // the calendar year it would land in a week 53 nearly a year later. tarih goes into the SQL as
  // text, so it must be a column name and not a value.
  return QStringLiteral("CAST(date_part('%1', %2) AS Integer)").arg(hafta ? QStringLiteral("isoyear") : QStringLiteral("year"), tarih);
}
// Has to get the same hafta as grYil, or calendar years would be paired with ISO weeks. The
// callers repeat both expressions in Group By, which must match the select list.
QString grDonem(const QString& tarih, bool hafta) {
  return QStringLiteral("CAST(date_part('%1', %2) AS Integer)").arg(hafta ? QStringLiteral("week") : QStringLiteral("month"), tarih);
}

}  // namespace

// ADOQueryDurumum is a reference to the dataset durum_ owns, so durum_ has to be constructed
// first. The widgets come next, then the signals, and the table is opened last, when the grid is
// ready to show it.
TFormGider_Raporlari::TFormGider_Raporlari(QWidget* parent)
    : QWidget(parent),
      durum_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      ortDurum_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      ADOQueryDurumum(*durum_) {
  setObjectName(QStringLiteral("FormGider_Raporlari"));
  setWindowTitle(QStringLiteral("Dönemlik Durum Raporu"));
  FormGider_Raporlari = this;
  resize(1300, 600);

  Dataset& q = ADOQueryDurumum;
  q.name = QStringLiteral("ADOQueryDurumum");
  q.setSql(QStringLiteral("Select * From Genel_Durumum Order By Doviz,Yil,Ay"));
  const QString format = grTutarFormati();
  for (const auto& t : kGrTutarlar) q.field(QString::fromLatin1(t[0])).displayFormat = format;
  // The average sales of each currency over its periods up to each one (the
  // period text compared, the year not).
  ortDurum_->name = QStringLiteral("ADOQueryOrtDurum");
  // Sales of 100, 300 and 200 in periods 01, 02 and 03 give averages of 100, 200 and 200.
  // Comparing Ay as text works because the run writes it with two digits, which puts "02" before
  // "10". A row counts itself, so with a currency given the divisor is at least 1.
  ortDurum_->setSql(QStringLiteral(
      "Select ((Select Sum(Toplam_Satis) From Genel_Durumum K Where K.Ay<=S.Ay and K.Doviz=S.Doviz)/"
      "(Select Count(*) From Genel_Durumum K Where K.Ay<=S.Ay and K.Doviz=S.Doviz)) As Ort_Satis,Doviz,Ay "
      "From Genel_Durumum S Order By S.Doviz,S.Yil,S.Ay"));

  CheckBox1 = new QCheckBox(QStringLiteral("Tarih1"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  CheckBox2 = new QCheckBox(QStringLiteral("Tarih2"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  // Both dates start at today but take part only when the check box beside them is ticked.
  for (DateEdit* d : {dxDateEdit1, dxDateEdit2}) {
    d->setDate(QDate::currentDate());
    d->setFixedWidth(132);
  }
  RadioGroup1 = radioGroup(this, "RadioGroup1", QStringLiteral("Döviz Şekli"),
                           {QStringLiteral("YTL Cinsinden"), QStringLiteral("Kendi Dövizi")}, GrYerel);
  RadioGroup2 = radioGroup(this, "RadioGroup2", QStringLiteral("Stok Hareketi İçin"),
                           {QStringLiteral("Fiyat"), QStringLiteral("Fiyat+Kdv")}, GrKdvsiz);
  RadioGroup3 = radioGroup(this, "RadioGroup3", QStringLiteral("Dönem"), {QStringLiteral("Ay"), QStringLiteral("Hafta")},
                           GrAy);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Rapor Al"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Rapor Düzenle"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Grafik"), ButtonFocus::Takes);
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("Kapat"), ButtonFocus::Takes);
  Panel1 = makeBusyLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  criteria->addWidget(CheckBox1, 0, 0);
  criteria->addWidget(dxDateEdit1, 0, 1);
  criteria->addWidget(CheckBox2, 1, 0);
  criteria->addWidget(dxDateEdit2, 1, 1);
  criteria->addWidget(RadioGroup1, 0, 2, 2, 1);
  criteria->addWidget(RadioGroup2, 0, 3, 2, 1);
  criteria->addWidget(RadioGroup3, 0, 4, 2, 1);
  criteria->addWidget(BitBtn1, 0, 5);
  criteria->addWidget(Panel1, 1, 5, 1, 2);
  criteria->setColumnStretch(6, 1);
  layout->addLayout(criteria);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  QVector<GridColumn> columns;
  GridColumn doviz = dxDBGrid1->makeColumn(QStringLiteral("Doviz"), QStringLiteral("Döviz"), 60);
  // The currency is not shown as a column of its own, yet it must be among the columns because the
  // grid groups by it.
  doviz.visible = false;
  columns << doviz << dxDBGrid1->makeColumn(QStringLiteral("Yil"), QStringLiteral("Yıl"), 50)
          << dxDBGrid1->makeColumn(QStringLiteral("Ay"), QStringLiteral("Ay"), 50);
  // Names, order and captions come from kGrTutarlar, which also drives the print's formats and
  // totals; an amount added there appears in both.
  for (const auto& t : kGrTutarlar) {
    GridColumn c = dxDBGrid1->makeColumn(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]), 125);
    c.displayFormat = format;
    c.summary = GridColumn::Summary::Sum;
    columns << c;
  }
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(&ADOQueryDurumum);
  dxDBGrid1->setGroupColumn(QStringLiteral("Doviz"));
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn6);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { gridExcelKaydet(dxDBGrid1, windowTitle()); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Rapor().preview(this); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { Rapor().design(this); });
  // The chart is owned by this handler and destroyed when it returns, after the dialog has been
  // closed.
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] {
    std::unique_ptr<TFormGrafik_Satis> grafik = Grafik();
    dialogs::exec(*grafik);
  });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { closeWindow(this); });

  guard([this] { tabloAc(); });
}

TFormGider_Raporlari::~TFormGider_Raporlari() {
  // The datasets go with the members, before the child widgets do, so the grid has to let go of
  // its dataset here.
  dxDBGrid1->setDataset(nullptr);
  if (FormGider_Raporlari == this) FormGider_Raporlari = nullptr;
}

// The work table as the last run on this connection left it (its private
// twin, made here when no run made it yet).
void TFormGider_Raporlari::tabloAc() {
  // The order matters: the connection must be open to create the table, and the table must exist
  // before the Select on it opens. Closing first makes the open read the rows written since.
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(QString::fromLatin1(kGrTablo));
  ADOQueryDurumum.close();
  ADOQueryDurumum.open();
}

// Runs the eight sums, merges them, refills the work table and returns the number fillWorkTable
// reports. The criteria are read once at the start, so all the queries of a run work with the same
// choices.
int TFormGider_Raporlari::BitBtn1Click() {
  const bool kendi = radioIndex(RadioGroup1) == GrKendi;
  const bool kdvli = radioIndex(RadioGroup2) == GrKdvli;
  const bool hafta = radioIndex(RadioGroup3) == GrHafta;
  const bool tarih1 = CheckBox1->isChecked(), tarih2 = CheckBox2->isChecked();
  const QDate ilk = dxDateEdit1->date(), son = dxDateEdit2->date();

  // satirlar keeps the rows in the order they are first met, and sira finds a row by its key. It
  // stores positions and not pointers, because appending may move the vector's elements.
  QVector<GrSatir> satirlar;
  QMap<std::tuple<QString, QString, QString>, int> sira;
  Connection& sirket = DataModule1->ADOZNT;
  // Each result row (Yil, Ay, Kalan[, Doviz]) into its period's column.
  const auto topla = [&](const QString& sql, const SqlParams& params, GrSutun sutun) {
    QSqlQuery& q = sirket.run(sql, params);
    try {
      while (q.next()) {
        const QString yil = QString::number(q.value(0).toInt());
        // Pads the period to two digits, 3 to "03" while 12 stays "12", so that sorting and
        // comparing it as text follows the calendar.
        const QString ay = QStringLiteral("%1").arg(q.value(1).toInt(), 2, 10, QLatin1Char('0'));
        // Column 3 is absent from the result when everything is in local currency; then all rows
        // get the one local code and a period has a single row.
        const QString doviz = kendi ? q.value(3).toString() : Yerel_Para_Kodu;
        const auto key = std::make_tuple(yil, ay, doviz);
        auto it = sira.find(key);
        if (it == sira.end()) {
          // The size before the append is the position the new row will take: 0 for the first, 1
          // for the second.
          it = sira.insert(key, satirlar.size());
          satirlar.append(GrSatir{yil, ay, doviz, {}});
        }
        // Adds to the column, so results that end up under the same key are summed and not
        // overwritten. A Null sum reads as 0, and columns no query reaches keep the 0 they started
        // with.
        satirlar[*it].tutar[sutun] += q.value(2).toDouble();
      }
    } catch (...) {
      // The query belongs to the connection and is not released by leaving the scope, so the
      // failing path has to hand it back as well before passing the error on.
      sirket.release(q);
      throw;
    }
    sirket.release(q);
  };
  // Adds the bare conditions; the callers put "and" before each. The bounds are independent, so a
  // single ticked box leaves the other end open. For 1 to 31 March they are the start of 1 March
  // and the start of 1 April, the latter excluded, which takes in the last day whole.
  const auto tarihler = [&](QStringList& sql, SqlParams& params, const QString& kolon) {
    if (tarih1) {
      sql << kolon + QStringLiteral(">=:Tarih1");
      params.append({QStringLiteral("Tarih1"), dayBegins(ilk)});
    }
    if (tarih2) {
      sql << kolon + QStringLiteral("<:Tarih2");
      params.append({QStringLiteral("Tarih2"), dayAfter(son)});
    }
  };

  // Hareket_Topla: the document lines of a family.
  const auto hareketTopla = [&](const QString& aile, const QStringList& turler, GrSutun sutun) {
    Panel1->setText(aile);
    // Painted at once, since the query that follows holds up the event loop and a normal update
    // would show too late.
    Panel1->repaint();
    const QString tarih = QStringLiteral("Satis_Islem.Tarih");
    // The two radio choices pick one of four stored amounts: own or local currency, each with or
    // without VAT. The currency column below joins the select list and the Group By only for own
    // currency, where sums of different currencies must stay apart.
    const QString tutar = kendi ? (kdvli ? QStringLiteral("Satis_Alt.Kalan_Kendi") : QStringLiteral("Satis_Alt.Kalan_Kdvsiz_Kendi"))
                                : (kdvli ? QStringLiteral("Satis_Alt.Kalan") : QStringLiteral("Satis_Alt.TLTutar"));
    QStringList sql{QStringLiteral("Select %1 As Yil, %2 As Ay, Sum(%3) As Kalan%4")
                        .arg(grYil(tarih, hafta), grDonem(tarih, hafta), tutar,
                             kendi ? QStringLiteral(", Satis_Alt.Fiyat_Kur As Doviz") : QString()),
                    QStringLiteral("From Satis_Islem, Satis_Alt, Fis_Turu"),
                    QStringLiteral("Where Satis_Islem.Kayit_no=Satis_Alt.Islem_No"),
                    QStringLiteral("and Satis_Islem.Faturalandi=Fis_Turu.Fis_Adi"),
                    QStringLiteral("and Fis_Turu.Cari_Entegre=:Cari_Entegre"),
                    QStringLiteral("and Coalesce(Satis_Islem.Kalan_Banka,'False')<>:Iptal")};
    // Only documents whose type has Cari_Entegre 'True' count, and those with Kalan_Banka 'True'
    // are left out. Coalesce is needed there because Null<>'True' is not true and would drop the
    // documents with an empty mark.
    SqlParams params{{QStringLiteral("Cari_Entegre"), QStringLiteral("True")}, {QStringLiteral("Iptal"), QStringLiteral("True")}};
    QStringList tarihKosul;
    tarihler(tarihKosul, params, tarih);
    for (const QString& k : tarihKosul) sql << QStringLiteral("and ") + k;
    QStringList yerler;
    // Writes one mark for each document type, so three types give ":Tur0,:Tur1,:Tur2". turler must
    // not be empty, as "in ()" is no valid SQL.
    for (int i = 0; i < turler.size(); ++i) {
      yerler << QStringLiteral(":Tur%1").arg(i);
      params.append({QStringLiteral("Tur%1").arg(i), turler[i]});
    }
    sql << QStringLiteral("and Satis_Islem.Islem_Turu in (%1)").arg(yerler.join(QLatin1Char(',')));
    sql << QStringLiteral("Group By %1, %2%3")
               .arg(grYil(tarih, hafta), grDonem(tarih, hafta), kendi ? QStringLiteral(", Satis_Alt.Fiyat_Kur") : QString());
    topla(sql.join(QLatin1Char('\n')), params, sutun);
  };
  // Tahsilat_Topla: the voucher lines of a kind.
  const auto tahsilatTopla = [&](const QString& tur, GrSutun sutun) {
    // Works like hareketTopla but for a single kind, and takes Miktar in own currency or TLTutar
    // in local. The choice with or without VAT has no effect on these lines.
    Panel1->setText(tur);
    Panel1->repaint();
    const QString tarih = QStringLiteral("Taksilat_Alt.Tarih");
    QStringList sql{QStringLiteral("Select %1 As Yil, %2 As Ay, Sum(%3) As Kalan%4")
                        .arg(grYil(tarih, hafta), grDonem(tarih, hafta),
                             kendi ? QStringLiteral("Taksilat_Alt.Miktar") : QStringLiteral("Taksilat_Alt.TLTutar"),
                             kendi ? QStringLiteral(", Taksilat_Alt.Doviz As Doviz") : QString()),
                    QStringLiteral("From Taksilat_Alt"), QStringLiteral("Where Taksilat_Alt.Islem_Turu=:Islem_Turu")};
    SqlParams params{{QStringLiteral("Islem_Turu"), tur}};
    QStringList tarihKosul;
    tarihler(tarihKosul, params, tarih);
    for (const QString& k : tarihKosul) sql << QStringLiteral("and ") + k;
    sql << QStringLiteral("Group By %1, %2%3")
               .arg(grYil(tarih, hafta), grDonem(tarih, hafta), kendi ? QStringLiteral(", Taksilat_Alt.Doviz") : QString());
    topla(sql.join(QLatin1Char('\n')), params, sutun);
  };

  int yazilan = 0;
  // The queries, the refill and the reopening run in one busy section. The table is written only
  // after all sums are in, so a query that fails leaves the rows of the previous run in place.
  whileBusy(Panel1, BitBtn1, [&] {
    hareketTopla(QStringLiteral("Alış İade"), {Islem_Faturali_Alis_Iade}, GrAlisIade);
    hareketTopla(QStringLiteral("Alış"), {Islem_Faturali_Alis}, GrAlis);
    // Several document types go into one column here and in the sales below: wholesale, retail and
    // express together.
    hareketTopla(QStringLiteral("Satış İade"),
                 {Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Perakende_Satis_Iade, Islem_Express_Iade},
                 GrSatisIade);
    hareketTopla(QStringLiteral("Satış"),
                 {Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Express_Kasa}, GrSatis);
    tahsilatTopla(Islem_Genel_Giderler, GrGenelGider);
    tahsilatTopla(Islem_Personel_Maas, GrPersonelMaas);
    tahsilatTopla(Islem_Cari_Borclandir, GrCariBorc);
    tahsilatTopla(Islem_Cari_Alacaklandir, GrCariAlacak);

    // Names and values are matched by position: three keys, the eight amounts in GrSutun order,
    // two service columns written as 0 and the net figure, 14 in all. A column added here needs
    // its value at the same place in the rows below.
    QStringList kolonlar{QStringLiteral("Yil"), QStringLiteral("Ay"), QStringLiteral("Doviz")};
    for (const char* c : kGrSutunAdi) kolonlar << QString::fromLatin1(c);
    kolonlar << QStringLiteral("Teknik_Servis_Geliri") << QStringLiteral("Teknik_Servis_Gideri")
             << QStringLiteral("Genel_Cari_Durum");
    QVector<QVector<QVariant>> rows;
    for (const GrSatir& s : satirlar) {
      QVector<QVariant> r{s.yil, s.ay, s.doviz};
      for (double t : s.tutar) r << t;
      r << 0.0 << 0.0 << s.net();
      rows << r;
    }
    // Written over the report connection, where the grid's dataset reads, and not over the company
    // connection the sums came from. tabloAc then reopens the dataset to show the new rows.
    yazilan = fillWorkTable(DataModule1->ADOZNTRapor, QString::fromLatin1(kGrTablo), kolonlar, rows);
    tabloAc();
  });
  // Changed only after a run, so the caption keeps fitting the rows on screen when another period
  // is merely selected.
  dxDBGrid1->setColumnCaption(QStringLiteral("dxDBGrid1Ay"), radioIndex(RadioGroup3) == GrHafta ? QStringLiteral("Hafta")
                                                                                         : QStringLiteral("Ay"));
  return yazilan;
}

// Builds the print from the rows already loaded, in two passes: the first adds up the totals of
// each currency, the second attaches them to each row. With local sales of 100 and 200 and dollar
// sales of 50, both local rows carry 300 in Toplam_Satis_Toplami and the dollar row 50.
Report TFormGider_Raporlari::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kGrSablon));
  // The rows as the grid shows them, each with its currency's totals of the
  // nine amounts ("<name>_Toplami") for the group footer: amounts of
  // different currencies are never added.
  Dataset& t = ADOQueryDurumum;
  QStringList kolonlar;
  QVector<QVariantList> rows;
  // With the table closed the report gets no columns and no rows, but still its formats and
  // heading variables.
  if (t.active()) {
    // The dataset's own fields come first and the totals after them; the second pass fills its
    // rows in the same order.
    for (const Field* f : t.fields()) kolonlar << f->fieldName();
    const int cDoviz = t.field(QStringLiteral("Doviz")).index();
    QVector<int> tutarKolonu;
    for (const auto& k : kGrTutarlar) {
      tutarKolonu << t.field(QString::fromLatin1(k[0])).index();
      kolonlar << QString::fromLatin1(k[0]) + QStringLiteral("_Toplami");
    }
    QHash<QString, QVector<double>> toplam;
    for (int r = 0; r < t.recordCount(); ++r) {
      QVector<double>& top = toplam[t.valueAt(r, cDoviz).toString()];
      // The first row of a currency makes nine zeros; for later rows the size already fits and the
      // sums stay.
      top.resize(tutarKolonu.size());
      for (int i = 0; i < tutarKolonu.size(); ++i) top[i] += t.valueAt(r, tutarKolonu[i]).toDouble();
    }
    for (int r = 0; r < t.recordCount(); ++r) {
      QVariantList row;
      for (int c = 0; c < t.fieldCount(); ++c) row << t.valueAt(r, c);
      // Looked up by the same currency text as in the first pass, so each row finds its totals, in
      // the order of the "_Toplami" columns.
      for (double v : toplam.value(t.valueAt(r, cDoviz).toString())) row << v;
      rows << row;
    }
  }
  report.setRows(kolonlar, rows);
  const QString format = grTutarFormati();
  for (const auto& k : kGrTutarlar) {
    report.setFormat(QString::fromLatin1(k[0]), format);
    report.setFormat(QString::fromLatin1(k[0]) + QStringLiteral("_Toplami"), format);
  }
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  // Both boxes ticked give "first - last", one alone gives just its date without the dash, and
  // none an empty text.
  QStringList aralik;
  if (CheckBox1->isChecked()) aralik << dxDateEdit1->date().toString(QStringLiteral("dd.MM.yyyy"));
  if (CheckBox2->isChecked()) aralik << dxDateEdit2->date().toString(QStringLiteral("dd.MM.yyyy"));
  report.setVariable(QStringLiteral("Tarih_Aralik"), aralik.join(QStringLiteral(" - ")));
  return report;
}

// Returns the chart ready to show, owned by the caller. Its lines are given pointers to this
// window's two datasets, so it must not outlive the window.
std::unique_ptr<TFormGrafik_Satis> TFormGider_Raporlari::Grafik() {
  // The averages stem from a separate statement that tabloAc does not reopen, so they are read
  // again here. The requery below does the same for the rows, and all lines rest on the same state
  // of the table.
  ortDurum_->close();
  ortDurum_->open();
  ADOQueryDurumum.requery();
  auto grafik = std::make_unique<TFormGrafik_Satis>(this);
  grafik->sadeceCizgiler();
  const struct {
    const char* baslik;
    const char* alan;
    QColor renk;
  } cizgiler[] = {{"Satış", "Toplam_Satis", QColor(255, 0, 255)},
                  {"Satış İade", "Toplam_Satis_Iade", QColor(255, 128, 0)},
                  {"Alış", "Toplam_Alis", QColor(0, 255, 128)},
                  {"Alış İade", "Toplam_Alis_Iade", QColor(0, 0, 255)},
                  {"Gider", "Genel_Gider", QColor(255, 255, 0)},
                  {"Maaş", "Personel_Maas", QColor(255, 0, 0)}};
  for (const auto& c : cizgiler)
    grafik->cizgiEkle(QString::fromUtf8(c.baslik), c.renk, &ADOQueryDurumum, QStringLiteral("Ay"),
                      QString::fromLatin1(c.alan));
  // Comes from the second dataset but uses the same Ay values as the other lines, which lets the
  // average lie over the sales.
  grafik->cizgiEkle(QStringLiteral("Ort. Sat2"), QColor(0, 128, 128), ortDurum_.get(), QStringLiteral("Ay"),
                    QStringLiteral("Ort_Satis"));
  // Refers to a line by its caption, so the text must stay equal to that of the sales line in the
  // table above.
  grafik->ortalamaKaynagi(QStringLiteral("Satış"));
  return grafik;
}
