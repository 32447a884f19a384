#include "reports/Genel_Kdv.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/ReportFrame.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "reports/Kdv_Rapor_Ekran.h"

TFormGenel_Kdv_Raporu* FormGenel_Kdv_Raporu = nullptr;

QVariant Gelir_Gider(const QString& islemTuru) {
  static const QStringList odenecek = {
      QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Perakende Satış"),
      QStringLiteral("Express Kasa"), QStringLiteral("Faturalı Alış İade"), QStringLiteral("Verilen Hizmet Faturası")};
  static const QStringList alinacak = {
      QStringLiteral("Faturalı Toptan Satış İade"), QStringLiteral("Faturalı Perakende Satış İade"),
      QStringLiteral("Express İade"), QStringLiteral("Faturalı Alış"), QStringLiteral("Alınan Hizmet Faturası")};
  if (odenecek.contains(islemTuru)) return QStringLiteral("Ödenecek");
  if (alinacak.contains(islemTuru)) return QStringLiteral("Alınacak");
  return QVariant(QVariant::String);
}

Gider_Kdv Genel_Gider_Kdv(double tutar, double oran, const QString& kdvDur) {
  if (kdvDur == QLatin1String("Dahil") || kdvDur == QLatin1String("True")) {
    const double kdv = tutar - tutar * 100.0 / (oran + 100.0);
    return {tutar - kdv, kdv};
  }
  return {tutar, oran * tutar / 100.0};
}

namespace {

const char* const kGkdvTablo = "Kdv_Raporu";
const char* const kGkdvSablon = "Genel_Kdv";

// "Çıktı Birimi", in its order.
enum GkdvCikti { GkdvEkran = 0, GkdvYazici = 1, GkdvRaporDuzenle = 2 };

const QStringList kGkdvKolonlar = {
    QStringLiteral("Islem_Turu"), QStringLiteral("Gelir_Gider"), QStringLiteral("Kdv_Orani"),
    QStringLiteral("Matrah"),     QStringLiteral("Olusan_Kdv"),  QStringLiteral("Tarih"),
    QStringLiteral("Cari_Kod"),   QStringLiteral("Ad"),          QStringLiteral("Soyad"),
    QStringLiteral("Fatura_No")};
// The work row's number, written with the row: its place in the list.
const char* const kGkdvNo = "Kayit_no";
// The columns the window reads, in the table's order, each with its place
// in a work row of kGkdvKolonlar (-1: the row's number).
const QVector<QPair<const char*, int>> kGkdvOkunan = {
    {kGkdvNo, -1},     {"Islem_Turu", 0}, {"Gelir_Gider", 1}, {"Kdv_Orani", 2}, {"Matrah", 3},   {"Tarih", 5},
    {"Olusan_Kdv", 4}, {"Cari_Kod", 6},   {"Ad", 7},          {"Soyad", 8},     {"Fatura_No", 9}};

QString gkdvOkunanSql() {
  QStringList names;
  for (const auto& [name, at] : kGkdvOkunan) names << QString::fromLatin1(name);
  return QStringLiteral("Select %1 From Kdv_Raporu Order By Kayit_no").arg(names.join(QLatin1Char(',')));
}

// One card per account code for the names.
const char* const kGkdvKartlar =
    "Left Join (Select Cari_Kod,Min(Ad) As Ad,Min(Soyad) As Soyad From Cari_Kod Group By Cari_Kod) Kartlar";

QString gkdvTutarFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

QString gkdvMetin(const QVariant& v, int width) { return v.toString().left(width); }

// The rows in the order the report lists them: no position first, then
// "Alınacak" and "Ödenecek"; by date (an undated row first), then the
// invoice number as text; rows that tie keep the order they were read in.
// The invoice lines come in date order already and the expense lines
// follow, so the sort has little to move.
// The invoice lines of the report's statement (Cari_Kod, Ad, Soyad, Kdv,
// Islem_Turu, Tarih, Kdv_Fiyat, TLTutar, Fatura_No), each written as its
// work row in the columns of kGkdvKolonlar: the kind with its position, the
// rate, base and VAT, the date, the account's code and names (50
// characters), the invoice number as a whole number's text.
class GkdvFaturaSatirlari : public RowReader {
 public:
  explicit GkdvFaturaSatirlari(QVector<QVector<QVariant>>& rows) : rows_(rows) {}
  void columns(const QVector<ResultColumn>&) override {}
  // A place for each column and one for the row's number.
  void row() override { rows_.append(QVector<QVariant>(11)); }
  void null(int column) override {
    // An invoice without a number lists an empty one.
    if (column == 8) rows_.last()[9] = QVariant(QVariant::String);
  }
  void integer(int column, qint64 value) override { number(column, double(value)); }
  void real(int column, double value) override { number(column, value); }
  void text(int column, const char* utf8, int length) override {
    QVector<QVariant>& r = rows_.last();
    switch (column) {
      case 0:
      case 1:
      case 2: r[6 + column] = shared(names_[column], utf8, length, 50); break;
      case 4: {
        auto found = kinds_.constFind(QByteArray::fromRawData(utf8, length));
        if (found == kinds_.cend()) {
          const QString tur = QString::fromUtf8(utf8, length);
          found = kinds_.insert(QByteArray(utf8, length), {tur, Gelir_Gider(tur)});
        }
        r[0] = found->first;
        r[1] = found->second;
        break;
      }
      case 5: {
        // The lines of one invoice share its date: a local date-time costs
        // more to make than the rest of the line.
        if (lastDateText_ != QByteArray::fromRawData(utf8, length)) {
          lastDateText_ = QByteArray(utf8, length);
          QDate d;
          QTime t;
          lastDate_ = readStoredDateTime(utf8, length, d, t) > 0 ? QVariant(QDateTime(d, t)) : QVariant();
        }
        r[5] = lastDate_;
        break;
      }
      default: number(column, QByteArray(utf8, length).toDouble());
    }
  }
  void bytes(int, const char*, int) override {}
  void value(int column, const QVariant& v) override {
    if (v.userType() == QMetaType::QDateTime || v.userType() == QMetaType::QDate) {
      if (column == 5) rows_.last()[5] = v.toDateTime();
      return;
    }
    if (v.canConvert<double>() && (column == 3 || column >= 6)) {
      number(column, v.toDouble());
      return;
    }
    const QByteArray b = v.toString().toUtf8();
    text(column, b.constData(), b.size());
  }

 private:
  void number(int column, double value) {
    QVector<QVariant>& r = rows_.last();
    switch (column) {
      case 3: r[2] = value; break;
      case 6: r[4] = value; break;
      case 7: r[3] = value; break;
      case 8: {
        // The lines of one invoice come one after another.
        const qint64 no = std::llround(value);
        if (!lastNo_ || *lastNo_ != no) {
          lastNo_ = no;
          lastNoText_ = QString::number(no);
        }
        r[9] = lastNoText_;
        break;
      }
      default: break;
    }
  }
  // The accounts' codes and names recur on many lines: each text is made
  // once and shared by its rows, which then cost no text of their own to
  // make, sort, write and free.
  static QString shared(QHash<QByteArray, QString>& seen, const char* utf8, int length, int width) {
    const QByteArray key = QByteArray::fromRawData(utf8, length);
    auto found = seen.constFind(key);
    if (found == seen.cend())
      found = seen.insert(QByteArray(utf8, length), QString::fromUtf8(utf8, length).left(width));
    return *found;
  }
  QVector<QVector<QVariant>>& rows_;
  QHash<QByteArray, QPair<QString, QVariant>> kinds_;
  QHash<QByteArray, QString> names_[3];
  std::optional<qint64> lastNo_;
  QString lastNoText_;
  QByteArray lastDateText_;
  QVariant lastDate_;
};

void gkdvSirala(QVector<QVector<QVariant>>& rows) {
  const auto rank = [](const QVariant& gelirGider) {
    const QString g = gelirGider.toString();
    return g.isEmpty() ? 0 : g == QStringLiteral("Alınacak") ? 1 : g == QStringLiteral("Ödenecek") ? 2 : 3;
  };
  struct Anahtar {
    int konum;
    bool tarihli;
    QDateTime tarih;
    QString no;
    int sira;
  };
  QVector<Anahtar> keys;
  keys.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const QVector<QVariant>& r = rows.at(i);
    keys.append({rank(r.at(1)), !r.at(5).isNull(), r.at(5).toDateTime(), r.at(9).toString(), i});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Anahtar& a, const Anahtar& b) {
    if (a.konum != b.konum) return a.konum < b.konum;
    if (a.tarihli != b.tarihli) return !a.tarihli;
    if (a.tarih != b.tarih) return a.tarih < b.tarih;
    return a.no < b.no;
  });
  QVector<QVector<QVariant>> sorted;
  sorted.reserve(rows.size());
  for (const Anahtar& k : keys) sorted.append(std::move(rows[k.sira]));
  rows = std::move(sorted);
}

}  // namespace

TFormGenel_Kdv_Raporu::TFormGenel_Kdv_Raporu(QWidget* parent)
    : QWidget(parent), tablo_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)), ADOQueryKdv_Raporu(*tablo_) {
  setObjectName(QStringLiteral("FormGenel_Kdv_Raporu"));
  setWindowTitle(QStringLiteral("Genel Kdv Raporu"));
  FormGenel_Kdv_Raporu = this;
  resize(520, 240);

  Dataset& t = ADOQueryKdv_Raporu;
  t.name = QStringLiteral("ADOQueryKdv_Raporu");
  // No kind first, then "Alınacak" and "Ödenecek"; by date, then the invoice
  // number as text (expense lines have none and come first in their day).
  // The rows are written in that order (gkdvSirala), each numbered by its
  // place, so the table's numbering gives it without sorting the texts again.
  t.setSql(gkdvOkunanSql());
  for (const char* f : {"Matrah", "Olusan_Kdv"}) t.field(QString::fromLatin1(f)).displayFormat = gkdvTutarFormati();
  t.field(QStringLiteral("Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");

  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) {
    d->setDate(QDate::currentDate());
    d->setFixedWidth(132);
  }
  RadioGroup1 = radioGroup(this, "RadioGroup1", QStringLiteral("Çıktı Birimi"),
                           {QStringLiteral("Ekran"), QStringLiteral("Yazıcı"), QStringLiteral("Rapor Düzenle")},
                           GkdvEkran);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Kdv Hesapla"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  auto* layout = new QVBoxLayout(this);
  auto* tarih = new QHBoxLayout;
  tarih->addWidget(CheckBox1);
  tarih->addWidget(DateTimePicker1);
  tarih->addWidget(DateTimePicker2);
  tarih->addStretch(1);
  layout->addLayout(tarih);
  auto* alt = new QHBoxLayout;
  alt->addWidget(RadioGroup1);
  alt->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  alt->addLayout(buttons);
  layout->addLayout(alt);
  layout->addWidget(ProgressBar1);
  layout->addStretch(1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormGenel_Kdv_Raporu::~TFormGenel_Kdv_Raporu() {
  if (FormGenel_Kdv_Raporu == this) FormGenel_Kdv_Raporu = nullptr;
}

void TFormGenel_Kdv_Raporu::tabloAc(Connection& rapor, QVector<QVector<QVariant>>&& rows) {
  // The rows just written are shown as they are, not read back: each as the
  // table's statement reads it, in its columns, a date-time to the second as
  // the table keeps it.
  QVector<ResultColumn> columns;
  for (const auto& [name, at] : kGkdvOkunan) {
    const std::optional<ColumnInfo> info = rapor.column(QString::fromLatin1(kGkdvTablo), QString::fromLatin1(name));
    if (!info) throw DatabaseError(QStringLiteral("Kdv_Raporu tablosunda %1 sütunu yok").arg(QLatin1String(name)));
    columns.append({info->name, info->type, info->width});
  }
  const int width = kGkdvKolonlar.size();
  // Each row's values are put in the read's order through one spare row,
  // whose room the next row then takes.
  QVector<QVariant> spare(kGkdvOkunan.size());
  for (QVector<QVariant>& row : rows) {
    for (int k = 0; k < kGkdvOkunan.size(); ++k) {
      const int at = kGkdvOkunan.at(k).second;
      spare[k] = std::move(row[at < 0 ? width : at]);
    }
    QVariant& tarih = spare[5];
    if (tarih.userType() == QMetaType::QDateTime) {
      const QDateTime t = tarih.toDateTime();
      if (const int ms = t.time().msec()) tarih = t.addMSecs(-ms);
    }
    row.swap(spare);
  }
  ADOQueryKdv_Raporu.openWithRows(columns, std::move(rows));
}

int TFormGenel_Kdv_Raporu::BitBtn1Click() {
  const bool tarih = CheckBox1->isChecked();
  const QDateTime tarih1 = dayBegins(DateTimePicker1->date());
  const QDateTime tarih2 = dayAfter(DateTimePicker2->date());
  const auto ac = [&](Dataset& d, QStringList sql, SqlParams params, const char* tarihKolonu, const char* sira) {
    if (tarih) {
      sql << QStringLiteral("and %1>=:Tarih1 and %1<:Tarih2").arg(QLatin1String(tarihKolonu));
      params.append({QStringLiteral("Tarih1"), tarih1});
      params.append({QStringLiteral("Tarih2"), tarih2});
    }
    sql << QString::fromLatin1(sira);
    d.setSql(sql.join(QLatin1Char('\n')));
    for (const auto& [name, value] : params) d.setParam(name, value);
    d.open();
  };
  const auto ilerle = [this](int n, int count) {
    ProgressBar1->setValue(int(std::lround(double(n) * 100.0 / std::max(1, count))));
  };
  QVector<QVector<QVariant>> rows;

  // The invoice lines with VAT, of invoices that are not cancelled, each
  // made into its work row as it is read (no list of the lines is kept).
  {
    QStringList sql{QStringLiteral("Select Satis_Islem.Cari_Kod As Cari_Kod,Kartlar.Ad As Ad,Kartlar.Soyad As Soyad,"),
                    QStringLiteral("Satis_Alt.Kdv_O As Kdv,Satis_Islem.Islem_Turu As Islem_Turu,"),
                    QStringLiteral("Satis_Islem.Tarih As Tarih,Satis_Alt.Kdv As Kdv_Fiyat,Satis_Alt.TLTutar As TLTutar,"
                                   "Satis_Islem.Fatura_No As Fatura_No"),
                    QStringLiteral("From Satis_Alt Inner Join Satis_Islem On Satis_Alt.Islem_No=Satis_Islem.Kayit_No"),
                    QString::fromLatin1(kGkdvKartlar) + QStringLiteral(" On Kartlar.Cari_Kod=Satis_Islem.Cari_Kod"),
                    QStringLiteral("Where Satis_Islem.Fis_Turu<>:Fis_Turu and Satis_Alt.Kdv_Ekle=:Kdv_Ekle"),
                    QStringLiteral("and (Satis_Islem.Islem_Turu like :Islem_Turu1"),
                    QStringLiteral("or Satis_Islem.Islem_Turu=:Islem_Turu2 or Satis_Islem.Islem_Turu=:Islem_Turu3"),
                    QStringLiteral("or Satis_Islem.Islem_Turu=:Islem_Turu4 or Satis_Islem.Islem_Turu=:Islem_Turu5)"),
                    QStringLiteral("and Satis_Alt.Kdv>0 and Coalesce(Satis_Islem.Kalan_Banka,'False')<>:Iptal_Fatura")};
    SqlParams params{{QStringLiteral("Fis_Turu"), QStringLiteral("Fiş")},
                     {QStringLiteral("Kdv_Ekle"), QStringLiteral("+")},
                     {QStringLiteral("Islem_Turu1"), QStringLiteral("%Faturalı%")},
                     {QStringLiteral("Islem_Turu2"), QStringLiteral("Express Kasa")},
                     {QStringLiteral("Islem_Turu3"), QStringLiteral("Express İade")},
                     {QStringLiteral("Islem_Turu4"), QStringLiteral("Alınan Hizmet Faturası")},
                     {QStringLiteral("Islem_Turu5"), QStringLiteral("Verilen Hizmet Faturası")},
                     {QStringLiteral("Iptal_Fatura"), QStringLiteral("True")}};
    if (tarih) {
      sql << QStringLiteral("and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
      params.append({QStringLiteral("Tarih1"), tarih1});
      params.append({QStringLiteral("Tarih2"), tarih2});
    }
    sql << QStringLiteral("Order By Satis_Islem.Tarih,Satis_Islem.Kayit_No,Satis_Alt.Kayit_No");
    GkdvFaturaSatirlari satirlar(rows);
    DataModule1->ADOZNT.read(sql.join(QLatin1Char('\n')), params, satirlar);
  }
  ProgressBar1->setValue(50);

  // The general-expense lines with a rate and an amount.
  Dataset gider(&DataModule1->ADOZNT);
  gider.name = QStringLiteral("ADOQueryKdv_Genel_Gider");
  ac(gider,
     {QStringLiteral("Select Taksilat_Alt.Car_Kod,Taksilat_Alt.Tarih,Taksilat_Alt.Islem_Turu,Taksilat_Alt.Kdv,"),
      QStringLiteral("Taksilat_Alt.Kdv_Dur,Taksilat_Alt.TLTutar,Kartlar.Ad As Ad,Kartlar.Soyad As Soyad"),
      QStringLiteral("From Taksilat_Alt"),
      QString::fromLatin1(kGkdvKartlar) + QStringLiteral(" On Kartlar.Cari_Kod=Taksilat_Alt.Car_Kod"),
      QStringLiteral("Where Taksilat_Alt.Islem_Turu=:Islem_Turu and Taksilat_Alt.Kdv>0 and Taksilat_Alt.TLTutar>0")},
     {{QStringLiteral("Islem_Turu"), QStringLiteral("Genel Giderler")}}, "Taksilat_Alt.Tarih",
     "Order By Taksilat_Alt.Tarih,Taksilat_Alt.Kayit_No");
  {
    const auto col = [&](const char* f) { return gider.field(QString::fromLatin1(f)).index(); };
    const int cKod = col("Car_Kod"), cAd = col("Ad"), cSoyad = col("Soyad"), cOran = col("Kdv"),
              cTur = col("Islem_Turu"), cTarih = col("Tarih"), cDur = col("Kdv_Dur"), cTutar = col("TLTutar");
    const int n = gider.recordCount();
    for (int r = 0; r < n; ++r) {
      ilerle(r + 1, n);
      const double oran = gider.valueAt(r, cOran).toDouble();
      const Gider_Kdv k =
          Genel_Gider_Kdv(gider.valueAt(r, cTutar).toDouble(), oran, gider.valueAt(r, cDur).toString());
      rows.append({gider.valueAt(r, cTur), QStringLiteral("Alınacak"), oran, k.matrah, k.kdv, gider.valueAt(r, cTarih),
                   gkdvMetin(gider.valueAt(r, cKod), 50), gkdvMetin(gider.valueAt(r, cAd), 50),
                   gkdvMetin(gider.valueAt(r, cSoyad), 50), QStringLiteral(""), QVariant()});
    }
  }

  gkdvSirala(rows);
  for (int i = 0; i < rows.size(); ++i) rows[i][10] = qlonglong(i + 1);
  ProgressBar1->setValue(100);
  Connection& rapor = DataModule1->ADOZNTRapor;
  const int written = fillWorkTable(rapor, QString::fromLatin1(kGkdvTablo),
                                    QStringList(kGkdvKolonlar) << QString::fromLatin1(kGkdvNo), rows);
  tabloAc(rapor, std::move(rows));

  switch (radioIndex(RadioGroup1)) {
    case GkdvYazici:
      Rapor().preview(this);
      break;
    case GkdvRaporDuzenle:
      Rapor().design(this);
      break;
    default: {
      TFormKdv_Oran_Ekran ekran(this, [this] { return Rapor(); });
      ekran.Hazirla(TFormKdv_Oran_Ekran::Duzen::Genel, &ADOQueryKdv_Raporu);
      dialogs::exec(ekran);
      break;
    }
  }
  return written;
}

Report TFormGenel_Kdv_Raporu::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kGkdvSablon));
  const QString tutar = gkdvTutarFormati();
  QStringList columns = kGkdvKolonlar;
  columns << QStringLiteral("Grup_Matrah") << QStringLiteral("Grup_Kdv");
  QVector<QVariantList> rows;
  double odenecek = 0, alinacak = 0;
  Dataset& t = ADOQueryKdv_Raporu;
  if (t.active()) {
    QVector<int> idx;
    for (const QString& k : kGkdvKolonlar) idx << t.field(k).index();
    const int cGrup = t.field(QStringLiteral("Gelir_Gider")).index();
    const int cMatrah = t.field(QStringLiteral("Matrah")).index();
    const int cKdv = t.field(QStringLiteral("Olusan_Kdv")).index();
    // The sums of each position, for the template's group footers.
    QHash<QString, QPair<double, double>> gruplar;
    for (int r = 0; r < t.recordCount(); ++r) {
      auto& g = gruplar[t.valueAt(r, cGrup).toString()];
      g.first += t.valueAt(r, cMatrah).toDouble();
      g.second += t.valueAt(r, cKdv).toDouble();
    }
    odenecek = gruplar.value(QStringLiteral("Ödenecek")).second;
    alinacak = gruplar.value(QStringLiteral("Alınacak")).second;
    for (int r = 0; r < t.recordCount(); ++r) {
      QVariantList row;
      for (int i : idx) row << t.valueAt(r, i);
      const auto g = gruplar.value(t.valueAt(r, cGrup).toString());
      row << g.first << g.second;
      rows.append(row);
    }
  }
  report.setRows(columns, rows);
  for (const char* f : {"Matrah", "Olusan_Kdv", "Grup_Matrah", "Grup_Kdv", "Odenecek_Kdv", "Alinacak_Kdv", "Net_Kdv"})
    report.setFormat(QString::fromLatin1(f), tutar);
  report.setFormat(QStringLiteral("Tarih"), QStringLiteral("dd.mm.yyyy"));
  report.setTotal(QStringLiteral("Matrah_Toplami"), QStringLiteral("Matrah"));
  report.setTotal(QStringLiteral("Kdv_Toplami"), QStringLiteral("Olusan_Kdv"));
  // The VAT to pay, to reclaim and what remains to pay.
  report.setVariable(QStringLiteral("Odenecek_Kdv"), odenecek);
  report.setVariable(QStringLiteral("Alinacak_Kdv"), alinacak);
  report.setVariable(QStringLiteral("Net_Kdv"), odenecek - alinacak);
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report.setVariable(QStringLiteral("Tarih_Aralik"), tarihAralik(CheckBox1->isChecked(), DateTimePicker1->date(),
                                                                 DateTimePicker2->date(), QStringLiteral(" - ")));
  return report;
}

bool TFormGenel_Kdv_Raporu::eventFilter(QObject* watched, QEvent* event) {
  if (escapeCloses(this, event)) return true;
  return QWidget::eventFilter(watched, event);
}
