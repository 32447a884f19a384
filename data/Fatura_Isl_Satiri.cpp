#include "data/Fatura_Isl_Satiri.h"

#include <QDate>
#include <QStringList>
#include <optional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

const QString kTrue = QStringLiteral("True");

// Today's rate of a currency in Para; nullopt when Para does not know it.
std::optional<double> paraKuru(Connection& c, const QString& kod) {
  std::optional<double> kur;
  QSqlQuery& q =
      c.run(QStringLiteral("Select Kur From Para Where Kisaltma=:Kisaltma"), {{QStringLiteral("Kisaltma"), kod}});
  if (q.next() && !q.value(0).isNull()) kur = q.value(0).toDouble();
  c.release(q);
  return kur;
}

// The document's own rate row of a currency; nullopt without one.
std::optional<double> kendiKuru(Ticari_Belge& belge, const QString& kod) {
  Dataset& kurlar = belge.TableIslemKur;
  if (!kurlar.active()) kurlar.open();
  const QVariant kur = kurlar.lookup(QStringLiteral("Kisaltma"), {kod}, QStringLiteral("Kur"));
  if (kur.isValid() && !kur.isNull()) return kur.toDouble();
  return std::nullopt;
}

// The rate of a currency for the print: the document's own rate row, else Para.
std::optional<double> belgeKuru(Ticari_Belge& belge, const QString& kod) {
  if (std::optional<double> kur = kendiKuru(belge, kod)) return kur;
  return paraKuru(belge.connection(), kod);
}

QString kurYokMesaji(const QString& kod) { return kod + QStringLiteral(" İçin Döviz Kuru Bulunamadı...!"); }

QString tarihYazisi(const QVariant& v) {
  const QDate d = v.toDate();
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A text cut to the width of its column, so that a long list of delivery
// notes still prints (the beginning of it) instead of refusing the print.
void metinYaz(Dataset& fat, Connection& c, const QString& alan, const QString& metin) {
  QString t = metin;
  if (const std::optional<ColumnInfo> info = c.column(QStringLiteral("Fatura_Isl"), alan))
    if (info->width > 0 && t.size() > info->width) t.truncate(info->width);
  fat.field(alan).setValue(t);
}

// The VAT of rates 1, 8 and 18: each rate's sum over the lines, 0 for a
// rate the invoice has no line of.
void kdvOranlari(Ticari_Belge& belge, Dataset& fat) {
  Connection& c = belge.connection();
  double kdv[3] = {0, 0, 0};
  const double oranlar[3] = {1, 8, 18};
  QSqlQuery& q = c.run(QStringLiteral("Select Kdv_O, Sum(Kdv) From Satis_Alt Where Islem_No=:Kayit_No Group By Kdv_O"),
                       {{QStringLiteral("Kayit_No"), belge.kayitNo()}});
  while (q.next())
    for (int i = 0; i < 3; ++i)
      if (!q.value(0).isNull() && q.value(0).toDouble() == oranlar[i]) kdv[i] = q.value(1).toDouble();
  c.release(q);
  fat.field(QStringLiteral("Kdv_1")).setValue(kdv[0]);
  fat.field(QStringLiteral("Kdv_8")).setValue(kdv[1]);
  fat.field(QStringLiteral("Kdv_18")).setValue(kdv[2]);
}

// The delivery notes behind the lines, and at a gas station the invoice's
// own list of notes besides.
void irsaliyeler(Ticari_Belge& belge, Dataset& fat) {
  Connection& c = belge.connection();
  const SqlParams key{{QStringLiteral("Kayit_No"), belge.kayitNo()}};
  struct Not {
    QString no, tarih;
  };
  QVector<Not> notlar, liste;
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No, Irsaliye_No, Irsaliye_Tarih From Satis_Islem "
                                      "Where Kayit_No In (Select Irsaliye_No From Satis_Alt Where Islem_No=:Kayit_No) "
                                      "Order By Kayit_No"),
                       key);
  while (q.next()) notlar.append({q.value(1).toString(), tarihYazisi(q.value(2))});
  c.release(q);

  QStringList numaralar, tarihler;
  if (setting(QStringLiteral("Gaz_Istasyonu")) != kTrue) {
    for (const Not& n : notlar) {
      numaralar << n.no;
      tarihler << n.tarih;
    }
    metinYaz(fat, c, QStringLiteral("Irslaiye_No"), numaralar.join(QLatin1Char(',')));
    metinYaz(fat, c, QStringLiteral("Irsaliye_Tarih"), tarihler.join(QLatin1Char('-')));
    return;
  }
  QSqlQuery& l = c.run(QStringLiteral("Select Irsaliye_No, Tarih From Fat_Irsaliye_List Where Islem_no=:Kayit_No "
                                      "Order By Kayit_no"),
                       key);
  while (l.next()) liste.append({l.value(0).toString(), tarihYazisi(l.value(1))});
  c.release(l);
  QStringList girisler;
  for (const QVector<Not>* v : {&liste, &notlar})
    for (const Not& n : *v) {
      girisler << n.tarih + QStringLiteral("   ") + n.no;
      numaralar << n.no;
      tarihler << n.tarih;
    }
  metinYaz(fat, c, QStringLiteral("Irslaiye_No"), girisler.join(QStringLiteral("  -  ")));
  metinYaz(fat, c, QStringLiteral("Irsaliye_List2"), numaralar.join(QLatin1Char('-')));
  metinYaz(fat, c, QStringLiteral("Irsaliye_Tarih"), tarihler.join(QLatin1Char('-')));
}

}  // namespace

QString Fatura_Isl_Yaz(Ticari_Belge& belge, PrintExtrasKind kind) {
  const bool invoice = kind == PrintExtrasKind::Invoice;
  const bool order = kind == PrintExtrasKind::Order || kind == PrintExtrasKind::Proforma;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Connection& c = belge.connection();
  Dataset& fat = belge.TableFat_Isl;
  QString uyari;  // a rate the balance lacks
  try {
    Transaction t(c);
    // Read afresh: another print (another workstation's) may have written
    // or removed the row since the dataset was opened.
    if (fat.active()) fat.close();
    fat.open();
    if (fat.isEmpty()) {
      fat.append();
      fat.field(QStringLiteral("Islem_no")).setValue(belge.kayitNo());
    } else {
      fat.edit();
    }
    const double genelToplam = numberOf(h, QStringLiteral("Genel_Toplam"));
    const double kdv = numberOf(h, QStringLiteral("Kdv"));
    if (invoice) kdvOranlari(belge, fat);
    // The invoice names its currency after whole words too; the delivery
    // note does not. An order's or proforma's words are of its grand total
    // alone.
    const QString kdvAyri = textOf(h, QStringLiteral("Kdv_Ayri"));
    const QString altBirim = setting(QStringLiteral("SKGLEEW_Alt"));
    const int hane = Alt_Birim_Hanesi();
    const auto sozle = [&](double tutar) { return Yalniz_Yaz(tutar, 0, QString(), altBirim, hane, Yerel_Para_Kodu); };
    if (invoice)
      fat.field(QStringLiteral("Yalniz"))
          .setValue(Fatura_Yalniz_Yaz(genelToplam, kdv, kdvAyri, altBirim, hane, Yerel_Para_Kodu));
    else if (order)
      fat.field(QStringLiteral("Yalniz")).setValue(sozle(genelToplam));
    else
      fat.field(QStringLiteral("Yalniz"))
          .setValue(Yalniz_Yaz(genelToplam, kdv, kdvAyri, altBirim, hane, Yerel_Para_Kodu));
    if (kind == PrintExtrasKind::Proforma && fieldIfAny(fat, QStringLiteral("Kdv_Siz_Yalniz")))
      metinYaz(fat, c, QStringLiteral("Kdv_Siz_Yalniz"), sozle(numberOf(h, QStringLiteral("Kdv_Matrah"))));

    // The rate of the remaining currency; kept when none is known.
    const QString kalanKur = textOf(h, QStringLiteral("Kalan_Kur"));
    if (const std::optional<double> kur = belgeKuru(belge, kalanKur)) fat.field(QStringLiteral("USD")).setValue(*kur);
    const double usd = numberOf(fat, QStringLiteral("USD"));
    if (invoice)
      for (const auto& [kod, alan] : {std::pair{"$", "USD_1"}, std::pair{"EURO", "EURO_1"}})
        if (const std::optional<double> kur = kendiKuru(belge, QString::fromUtf8(kod)))
          fat.field(QString::fromUtf8(alan)).setValue(*kur);

    // The account's balance in the remaining currency.
    QVariant bakiye = 0.0;
    if (setting(QStringLiteral("Son_Bakiye_Fatura")) == kTrue) {
      DataModule1->Cari_Bakiye_Ac(textOf(h, QStringLiteral("Cari_Kod")), QStringLiteral("Fatura"), QString());
      Dataset& q = DataModule1->QueryVadeSiz_Kont;
      const bool cekSenet = setting(QStringLiteral("Cek_Senet_Dahil")) == kTrue;
      double toplam = 0;
      for (q.first(); !q.eof() && uyari.isEmpty(); q.next()) {
        if (!cekSenet && textOf(q, QStringLiteral("Tur")) != QLatin1String("Cari")) continue;
        const QString doviz = textOf(q, QStringLiteral("Doviz"));
        std::optional<double> kur = belgeKuru(belge, doviz);
        if (!kur && doviz == Yerel_Para_Kodu) kur = 1.0;
        if (!kur)
          uyari = kurYokMesaji(doviz);
        else
          toplam += numberOf(q, QStringLiteral("Kalan")) * *kur;
      }
      q.first();
      if (uyari.isEmpty() && usd == 0) uyari = kurYokMesaji(kalanKur);
      bakiye = uyari.isEmpty() ? QVariant(toplam / usd) : QVariant();
    }
    fat.field(QStringLiteral("Son_Bakiye")).setValue(bakiye);
    fat.field(QStringLiteral("Kdv_Toplam")).setValue(kdv);
    fat.field(QStringLiteral("Tutar")).setValue(numberOf(h, QStringLiteral("Kdv_Matrah")));
    fat.field(QStringLiteral("Genel_Toplam")).setValue(genelToplam);
    if (invoice) irsaliyeler(belge, fat);
    fat.post();
    t.commit();
  } catch (...) {
    if (fat.editing()) fat.cancel();
    throw;
  }
  return uyari;
}
