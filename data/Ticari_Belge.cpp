#include "data/Ticari_Belge.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "data/Balmo_Language.h"
#include "data/Belge_Toplam.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Kur.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Hesapla.h"
#include "data/StockLocks.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kLockText = QStringLiteral("İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");
const QString kLockTitle = QStringLiteral("İptal İrsaliye");

// The first row of a result as the engine gives it, each value as a
// QVariant (a text as a QString, a NULL as none); a field makes it its own
// (Field::fromDb).
class TekSatir : public RowReader {
 public:
  QStringList adlar;
  QVector<QVariant> degerler;
  bool var = false;
  void columns(const QVector<ResultColumn>& c) override {
    adlar.clear();
    adlar.reserve(c.size());
    for (const ResultColumn& k : c) adlar << k.name;
    degerler = QVector<QVariant>(c.size());
  }
  void row() override {
    sonraki_ = var;
    var = true;
  }
  void null(int) override {}
  void integer(int i, qint64 v) override { set(i, qlonglong(v)); }
  void real(int i, double v) override { set(i, v); }
  void text(int i, const char* utf8, int length) override {
    if (!sonraki_) degerler[i] = QString::fromUtf8(utf8, length);
  }
  void bytes(int i, const char* data, int length) override {
    if (!sonraki_) degerler[i] = QByteArray(data, length);
  }
  void value(int i, const QVariant& v) override { set(i, v); }
  // A column by name, in any case (PostgreSQL names them in small letters).
  QString metin(const char* ad) const {
    const QLatin1String aranan(ad);
    for (int i = 0; i < adlar.size(); ++i)
      if (adlar.at(i).compare(aranan, Qt::CaseInsensitive) == 0) return degerler.at(i).toString();
    return QString();
  }

 private:
  void set(int i, const QVariant& v) {
    if (!sonraki_) degerler[i] = v;
  }
  bool sonraki_ = false;  // a row after the first
};


bool foreignCode(const QString& code) { return !code.isEmpty() && code != Yerel_Para_Kodu; }

// A discount or expense of the line given as an amount above 0 in a foreign
// currency: its local share moves with that currency's rate.
bool fixedForeignAmount(Dataset& s) {
  static const char* const amounts[4][3] = {{"Indirim_Turu", "Indirim_Kur", "Indirim"},
                                            {"Ind_Tur2", "Ind_Dov2", "Ind_Mik2"},
                                            {"Masraf_Turu", "Masraf_Kur", "Masraf"},
                                            {"Mas_Tur2", "Mas_Dov2", "Mas_Mik2"}};
  for (const auto& a : amounts)
    if (textOf(s, QLatin1String(a[0])) != QLatin1String("%") && foreignCode(textOf(s, QLatin1String(a[1]))) &&
        numberOf(s, QLatin1String(a[2])) > 0)
      return true;
  return false;
}

// Posts a line the engine put into editing; a refused save leaves no line
// half-edited behind the failed operation. The failure is what the user is
// told: giving the line up may find the transaction refusing every
// statement, and what that throws is dropped.
void postOrCancel(Dataset& s) {
  try {
    s.post();
  } catch (...) {
    try {
      if (s.editing()) s.cancel();
    } catch (...) {
    }
    throw;
  }
}

bool isNullField(Dataset& s, const char* name) {
  Field* f = fieldIfAny(s, QLatin1String(name));
  return f && f->isNull();
}

// The line's money columns as the pricing reads them.
Satir_Degerleri readLine(Dataset& s) {
  Satir_Degerleri v;
  auto n = [&s](const char* f) { return numberOf(s, QLatin1String(f)); };
  auto t = [&s](const char* f) { return textOf(s, QLatin1String(f)); };
  v.Miktar = n("Miktar");
  v.Fiyat = n("Fiyat");
  v.Fiyat_Kur = t("Fiyat_Kur");
  v.Kdv_Dahil = t("Kdv_Dahil");
  v.KDV_O = n("KDV_O");
  v.OTV = n("OTV");
  v.Indirim_Turu = t("Indirim_Turu");
  v.Indirim = n("Indirim");
  v.Indirim_Kur = t("Indirim_Kur");
  v.Ind_Tur2 = t("Ind_Tur2");
  v.Ind_Mik2 = n("Ind_Mik2");
  v.Ind_Dov2 = t("Ind_Dov2");
  v.Indirim3 = n("Indirim3");
  v.Indirim4 = n("Indirim4");
  v.Masraf_Turu = t("Masraf_Turu");
  v.Masraf = n("Masraf");
  v.Masraf_Kur = t("Masraf_Kur");
  v.Mas_Tur2 = t("Mas_Tur2");
  v.Mas_Mik2 = n("Mas_Mik2");
  v.Mas_Dov2 = t("Mas_Dov2");
  v.Fat_Ind_Oran = n("Fat_Ind_Oran");
  v.Fat_Mas_Oran = n("Fat_Mas_Oran");
  v.Kar = n("Kar");
  v.Tutar = n("Tutar");
  v.Kdv_Hes = n("Kdv_Hes");
  v.G_Tutar = n("G_Tutar");
  v.Indirim_Miktari = n("Indirim_Miktari");
  v.Masraf_Miktari = n("Masraf_Miktari");
  v.Kdv = n("Kdv");
  v.T_Kalan = n("T_Kalan");
  v.Y_TLTutar = n("Y_TLTutar");
  v.TLTutar = n("TLTutar");
  v.Kalan = n("Kalan");
  v.Kalan_Kendi = n("Kalan_Kendi");
  v.G_Kalan = n("G_Kalan");
  v.Kalan_Kdvsiz_Kendi = n("Kalan_Kdvsiz_Kendi");
  v.OTV_Tutar = n("OTV_Tutar");
  v.Genel_Islem = t("Genel_Islem");
  return v;
}

// Writes what the pricing changed; a field whose value stays is not set
// again, so its events do not run for nothing.
void writeLine(Dataset& s, const Satir_Degerleri& before, const Satir_Degerleri& after) {
  auto number = [&s](const char* f, double was, double now) {
    if (was != now || isNullField(s, f)) setIfPresent(s, QLatin1String(f), now);
  };
  number("Kar", before.Kar, after.Kar);
  number("Fiyat", before.Fiyat, after.Fiyat);
  number("Tutar", before.Tutar, after.Tutar);
  number("Kdv_Hes", before.Kdv_Hes, after.Kdv_Hes);
  number("G_Tutar", before.G_Tutar, after.G_Tutar);
  number("Indirim_Miktari", before.Indirim_Miktari, after.Indirim_Miktari);
  number("Masraf_Miktari", before.Masraf_Miktari, after.Masraf_Miktari);
  number("Kdv", before.Kdv, after.Kdv);
  number("T_Kalan", before.T_Kalan, after.T_Kalan);
  number("Y_TLTutar", before.Y_TLTutar, after.Y_TLTutar);
  number("TLTutar", before.TLTutar, after.TLTutar);
  number("Kalan", before.Kalan, after.Kalan);
  number("Kalan_Kendi", before.Kalan_Kendi, after.Kalan_Kendi);
  number("G_Kalan", before.G_Kalan, after.G_Kalan);
  number("Kalan_Kdvsiz_Kendi", before.Kalan_Kdvsiz_Kendi, after.Kalan_Kdvsiz_Kendi);
  number("OTV_Tutar", before.OTV_Tutar, after.OTV_Tutar);
  if (before.Genel_Islem != after.Genel_Islem) setIfPresent(s, QStringLiteral("Genel_Islem"), after.Genel_Islem);
}

}  // namespace

// ---------------------------------------------------------------------------
// Datasets

Ticari_Belge::Ticari_Belge(Connection& connection)
    : TableSatis_Isl_Irs(&connection),
      TableSatis_Alt_Irs(&connection),
      TableIslemKur(&connection, QStringLiteral("Select * From Islem_Kur Where Islem_No=:Kayit_No")),
      ADOQuerySatis_ALt_D(&connection, QStringLiteral("Select * From Satis_Alt_Devam Where Kayit_no=:Kayit_no")),
      TableFat_Isl(&connection, QStringLiteral("Select * From Fatura_Isl Where Islem_no=:Kayit_No")),
      c_(connection) {
  TableSatis_Isl_Irs.name = QStringLiteral("TableSatis_Isl_Irs");
  TableSatis_Alt_Irs.name = QStringLiteral("TableSatis_Alt_Irs");
  TableIslemKur.name = QStringLiteral("TableIslemKur");
  ADOQuerySatis_ALt_D.name = QStringLiteral("ADOQuerySatis_ALt_D");
  TableFat_Isl.name = QStringLiteral("TableFat_Isl");
  TableSatis_Isl_Irs.setUpdateTable(QStringLiteral("Satis_Islem"));
  TableSatis_Alt_Irs.setUpdateTable(QStringLiteral("Satis_Alt"));
  TableIslemKur.setUpdateTable(QStringLiteral("Islem_Kur"));
  ADOQuerySatis_ALt_D.setUpdateTable(QStringLiteral("Satis_Alt_Devam"));
  TableFat_Isl.setUpdateTable(QStringLiteral("Fatura_Isl"));

  TableSatis_Alt_Irs.setParamsFrom(&TableSatis_Isl_Irs);
  // The header's save re-reads its lines only where its after-save wrote
  // them (Baslik_Satirlari_Yazildi).
  TableSatis_Alt_Irs.keepOnMasterSave = true;
  TableIslemKur.setParamsFrom(&TableSatis_Isl_Irs);
  TableFat_Isl.setParamsFrom(&TableSatis_Isl_Irs);
  ADOQuerySatis_ALt_D.setParamsFrom(&TableSatis_Alt_Irs);
  // A new header has no lines, rates or invoice links yet, a new line no
  // extension row: nothing is read for them.
  for (Dataset* d : {&TableSatis_Alt_Irs, &TableIslemKur, &TableFat_Isl, &ADOQuerySatis_ALt_D})
    d->emptyWithoutKey = true;
  wireHeader();
  wireLines();
  wireRates();
}

Ticari_Belge::~Ticari_Belge() {
  *yasiyor_ = false;
  // Details first: each listens to the dataset above it.
  ADOQuerySatis_ALt_D.close();
  TableFat_Isl.close();
  TableIslemKur.close();
  TableSatis_Alt_Irs.close();
  TableSatis_Isl_Irs.close();
}

namespace {

QString linesSql(Connection& c, bool& grupSirasinda) {
  // Ana_Sistem2 holds one row of company settings.
  QString grupSirasi;
  QSqlQuery& q = c.run(QStringLiteral("Select Grup_Sirasi From Ana_Sistem2"), {});
  if (q.next()) grupSirasi = q.value(0).toString();
  c.release(q);
  grupSirasinda = grupSirasi == kTrue;
  return QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No ") +
         (grupSirasinda ? QStringLiteral("Order By Grup")
                        : QStringLiteral("Order By ") + Dialect::orderKey(QStringLiteral("Sira_Numarasi")));
}

}  // namespace

void Ticari_Belge::openAll() {
  // The customer cards are read again for the rows this opening reads.
  musteriOkunan_.clear();
  TableSatis_Isl_Irs.open();
  for (Dataset* d : {&TableSatis_Alt_Irs, &TableIslemKur, &TableFat_Isl, &ADOQuerySatis_ALt_D})
    if (!d->active()) d->open();
}

void Ticari_Belge::Turu_Ac(const QString& islemTuru, const QString& orderBy, const QDate& gun,
                           const QString& personelNo, bool yalnizIlki) {
  islemTuru_ = islemTuru;
  Dataset& h = TableSatis_Isl_Irs;
  h.close();
  QString sql = QStringLiteral("Select * From Satis_Islem Where Islem_Turu=:Islem_Turu ");
  // The day as a range: a stored date may carry a time of day.
  if (gun.isValid()) sql += QStringLiteral("and Tarih>=:Tarih and Tarih<:Ertesi_Gun ");
  if (!personelNo.isEmpty()) sql += QStringLiteral("and Personel_no=:Personel_No ");
  h.setSql(sql + orderBy + (yalnizIlki ? QStringLiteral(" LIMIT 1") : QString()));
  h.setParam(QStringLiteral("Islem_Turu"), islemTuru);
  if (gun.isValid()) {
    h.setParam(QStringLiteral("Tarih"), QDateTime(gun, QTime()));
    h.setParam(QStringLiteral("Ertesi_Gun"), QDateTime(gun.addDays(1), QTime()));
  }
  if (!personelNo.isEmpty()) h.setParam(QStringLiteral("Personel_No"), personelNo);
  TableSatis_Alt_Irs.setSql(linesSql(c_, satirlarGrupSirasinda_));
  openAll();
}

void Ticari_Belge::Kayit_Ac(qint64 kayitNo) {
  TableSatis_Isl_Irs.close();
  TableSatis_Isl_Irs.setSql(QStringLiteral("Select * From Satis_Islem Where Kayit_No=:Kayit_No"));
  TableSatis_Isl_Irs.setParam(QStringLiteral("Kayit_No"), kayitNo);
  TableSatis_Alt_Irs.setSql(linesSql(c_, satirlarGrupSirasinda_));
  openAll();
}

qint64 Ticari_Belge::kayitNo() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  if (!h.active() || (h.isEmpty() && h.state() != DatasetState::Insert)) return 0;
  return valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
}

bool Ticari_Belge::iptal() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  if (!h.active() || (h.isEmpty() && h.state() != DatasetState::Insert)) return false;
  return textOf(h, QStringLiteral("Kalan_Banka")) == kTrue;
}

bool Ticari_Belge::fatura() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  const bool satir = h.active() && (!h.isEmpty() || h.state() == DatasetState::Insert);
  const Islem_Turu_Kurali* k = islemTuruKurali(satir ? textOf(h, QStringLiteral("Islem_Turu")) : islemTuru_);
  return k && k->fatura;
}

bool Ticari_Belge::Onay_Bekliyor() const {
  if (Aktif_Is_Bitimi_Kilitle != kTrue || iptalKilidiAcik() || !fatura()) return false;
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  if (!h.active() || h.isEmpty() || textOf(h, QStringLiteral("Kesideci")) != QLatin1String("K")) return false;
  return Islem_Toplam_Hesapla(numberOf(h, QStringLiteral("Toplam_Fiyat")), numberOf(h, QStringLiteral("Kdv")),
                              numberOf(h, QStringLiteral("Kdv_Matrah"))) > 0;
}

bool Ticari_Belge::odemeSatiriVar() const {
  if (kayitNo() <= 0 || !fatura()) return false;
  return c_.scalarOnce(QStringLiteral("Select Count(*) From Kapali_Fatura Where Islem_No = :no"),
                       {{QStringLiteral("no"), kayitNo()}})
             .toLongLong() > 0;
}

Ticari_Belge::Fis_Turu_Profili Ticari_Belge::profil() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  if (!h.active() || (h.isEmpty() && h.state() != DatasetState::Insert)) return {};
  return profil(textOf(h, QStringLiteral("Faturalandi")));
}

Ticari_Belge::Fis_Turu_Profili Ticari_Belge::profil(const QString& fisAdi) const {
  Fis_Turu_Profili p;
  if (fisAdi.isEmpty() || !c_.hasTable(QStringLiteral("Fis_Turu"))) return p;
  if (profilOkunan_ && profilOkunan_->first == fisAdi) return profilOkunan_->second;
  // Read once an operation: the typing of a line asks for it at each field.
  TekSatir r;
  c_.readOnce(QStringLiteral("Select * From Fis_Turu Where Fis_Adi = :ad"), {{QStringLiteral("ad"), fisAdi}}, r);
  if (r.var) {
    auto t = [&r](const char* f) { return r.metin(f); };
    p.bulundu = true;
    p.Fis_Adi = t("Fis_Adi");
    p.Fis_Turu = t("Fis_Turu");
    p.Cari_Entegre = t("Cari_Entegre");
    p.Stok_Entegre = t("Stok_Entegre");
    p.Muhasebe_Enteg = t("Muhasebe_Enteg");
    p.Kdv_Yansit = t("Kdv_Yansit");
    p.Express = t("Express");
    p.Alis_Fiyat_Uyg = t("Alis_Fiyat_Uyg");
    p.Uyg_Sat_Fiyat = t("Uyg_Sat_Fiyat");
    p.Kar_E = t("Kar_E");
    p.Kdv_Oran_E = t("Kdv_Oran_E");
    p.Kdv_Goster = t("Kdv_Goster");
    p.Kdv_Ekle = t("Kdv_Ekle");
    p.Kar = t("Kar").toDouble();
    p.Kdv_Oran = t("Kdv_Oran").toDouble();
  }
  // Kept until the transaction ends: a profile changed by another
  // workstation is read again by the next operation.
  if (c_.transactionDepth() > 0) {
    const bool ilk = !profilOkunan_.has_value();
    profilOkunan_.emplace(fisAdi, p);
    if (ilk) {
      const std::weak_ptr<bool> yasiyor = yasiyor_;
      const auto unut = [this, yasiyor] {
        if (yasiyor.lock()) profilOkunan_.reset();
      };
      c_.whenTransactionEnds(unut, unut);
    }
  }
  return p;
}

QVector<QVariant> Ticari_Belge::musteriBilgisi(const QVariant& musteriNo) {
  const QString no = musteriNo.toString();
  if (no.isEmpty()) return {};
  // By its key, never the whole table, and once per opening: the cards of
  // the customers the header rows name are read as the opening or step
  // reaches them and kept until the next one (openAll), as a snapshot of the
  // whole table once was; a customer picked in between is read at once. A
  // number with no card is not kept: its card may be written with the
  // header's save.
  if (const auto it = musteriOkunan_.constFind(no); it != musteriOkunan_.constEnd()) return *it;
  const QVector<QVector<QVariant>> rows = c_.rowsOnce(
      QStringLiteral("Select Satis_Tipi, Vade_Opsiyon, Opsiyon_Turu From Musteri Where Musteri_No=:Musteri_No"),
      {{QStringLiteral("Musteri_No"), no}});
  if (rows.isEmpty()) return {};
  musteriOkunan_.insert(no, rows.first());
  return rows.first();
}

void Ticari_Belge::wireHeader() {
  Dataset& h = TableSatis_Isl_Irs;
  h.addCalculatedField(QStringLiteral("Vade_Gun"), FieldType::Integer);
  h.addCalculatedField(QStringLiteral("Toplam_Bedel"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("Yuzde_Mas"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("G_Ind_O"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("G_Mas_O"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("YTLTutar"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("Islem_Toplam"), FieldType::Float);
  // The customer's cost-plus switch and payment term, read by the header's
  // customer (see musteriBilgisi).
  h.addCalculatedField(QStringLiteral("Satis_Tipi"), FieldType::String).displayWidth = 5;
  h.addCalculatedField(QStringLiteral("Mus_Opsiyon"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("Mus_Opsiyon_Tur"), FieldType::String);
  // Computed while the rows are read, before the dataset counts as open:
  // the fields are read directly.
  h.onCalcFields = [this](Dataset& d) {
    auto number = [&d](const char* name) { return d.field(QLatin1String(name)).asFloat(); };
    const QVector<QVariant> musteri = musteriBilgisi(d.field(QStringLiteral("Musteri_No")).value());
    d.field(QStringLiteral("Satis_Tipi")).setValue(musteri.value(0));
    d.field(QStringLiteral("Mus_Opsiyon")).setValue(musteri.value(1));
    d.field(QStringLiteral("Mus_Opsiyon_Tur")).setValue(musteri.value(2));
    const Islem_Turu_Kurali* tur = islemTuruKurali(d.field(QStringLiteral("Islem_Turu")).asString());
    const QDateTime vade =
        d.field(tur && tur->vadeGunKalanVadeden ? QStringLiteral("Kalan_Vade_Tar") : QStringLiteral("Vade_Opsiyonu"))
            .asDateTime();
    const QDateTime tarih = d.field(QStringLiteral("Tarih")).asDateTime();
    d.field(QStringLiteral("Vade_Gun"))
        .setValue(vade.isValid() && tarih.isValid() ? QVariant(tarih.date().daysTo(vade.date())) : QVariant());
    d.field(QStringLiteral("Toplam_Bedel")).setValue(number("Kdv_Matrah") + number("Kdv"));
    d.field(QStringLiteral("YTLTutar")).setValue(number("Genel_Toplam"));
    d.field(QStringLiteral("Islem_Toplam"))
        .setValue(Islem_Toplam_Hesapla(number("Toplam_Fiyat"), number("Kdv"), number("Kdv_Matrah")));
    const double fiyat = number("Toplam_Fiyat");
    // The general discount or expense in percent of the lines' amount: "%"
    // as typed, the local currency's amount, another currency's amount as
    // the last save took it into local money (its share in Toplam_Ind or
    // Toplam_Mas), so that no record read asks for a rate.
    auto oran = [&](const char* mik, const char* kur, double kaydedilen) {
      const QString birim = d.field(QLatin1String(kur)).asString();
      if (birim == QLatin1String("%")) return number(mik);
      return (birim == Yerel_Para_Kodu ? number(mik) : kaydedilen) * 100 / fiyat;
    };
    d.field(QStringLiteral("Yuzde_Mas")).setValue(fiyat > 0 ? number("Toplam_Mas") * 100 / fiyat : 0.0);
    d.field(QStringLiteral("G_Ind_O"))
        .setValue(fiyat > 0 ? oran("Gen_Ind_Mik", "Gen_Ind_Kur", number("Toplam_Ind") - number("Toplam_Indirim"))
                            : 0.0);
    d.field(QStringLiteral("G_Mas_O"))
        .setValue(fiyat > 0 ? oran("Gen_Mas_Mik", "Gen_Mas_Kur", number("Toplam_Mas") - number("Toplam_Masraf")) : 0.0);
  };
  h.beforePost = [this](Dataset&) { Baslik_Kaydet_Oncesi(); };
  h.onNewRecord = [this](Dataset& d) {
    baslikOnceki_ = Baslik_Onceki{};
    baslikOnceki_.Personel_No = QStringLiteral("Insert*");
    baslikOnceki_.Kalan_Kur = setting(QStringLiteral("Islem_Kur"));
    baslikOnceki_.Faturalandi = setting(QStringLiteral("Faturalandi"));
    if (setting(QStringLiteral("Personel_Satis")) == kTrue)
      setIfPresent(d, QStringLiteral("Personel_No"), Aktif_Personel_Kodu);
    setIfPresent(d, QStringLiteral("Depo"), Varsayilan_Depo_Kodu);
    // An invoice takes the shared defaults without the delivery note's own
    // (its note date and mark), then its own.
    const Islem_Turu_Kurali* yeniTur = islemTuruKurali(islemTuru_);
    const bool yeniFatura = yeniTur && yeniTur->fatura;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime today(now.date(), QTime());
    if (!yeniFatura) setIfPresent(d, QStringLiteral("Irsaliye_Tarih"), today);
    for (const char* f : {"Tarih", "Kalan_Vade_Tar"}) setIfPresent(d, QLatin1String(f), today);
    setIfPresent(d, QStringLiteral("Sevk_Saati"), now);
    setIfPresent(d, QStringLiteral("Sevk"), QStringLiteral("Sevk Edildi"));
    const QString kur = setting(QStringLiteral("Islem_Kur"));
    for (const char* f : {"Kalan_Kur", "Pesinat_Kur", "Gen_Ind_Kur", "Gen_Mas_Kur"})
      setIfPresent(d, QLatin1String(f), kur);
    setIfPresent(d, QStringLiteral("Kalan_Banka"), QStringLiteral("False"));
    setIfPresent(d, QStringLiteral("Gen_Ind_Tur"), QStringLiteral("False"));
    setIfPresent(d, QStringLiteral("Pesin_Ode_Cesit"), QStringLiteral("Nakit"));
    setIfPresent(d, QStringLiteral("Kalan_Ode_Cesit"), QStringLiteral("Nakit"));
    setIfPresent(d, QStringLiteral("Kdv_Ayri"), QStringLiteral("B"));
    if (!yeniFatura)
      setIfPresent(d, QStringLiteral("Irsaliye"),
                   yeniTur && !yeniTur->irsaliyeMetni.isEmpty() ? yeniTur->irsaliyeMetni : QStringLiteral("İrsaliye"));
    // An order or proforma: its own date, not shipped yet, no due date until
    // the customer's terms give one.
    if (yeniTur && !yeniTur->belgeTarihAlani.isEmpty()) setIfPresent(d, yeniTur->belgeTarihAlani, today);
    if (yeniTur && !yeniTur->sevkMetni.isEmpty()) {
      setIfPresent(d, QStringLiteral("Sevk"), yeniTur->sevkMetni);
      setIfPresent(d, QStringLiteral("Sevk_Saati"), QVariant());
    }
    if (yeniTur && yeniTur->vadeTarihiBos) setIfPresent(d, QStringLiteral("Kalan_Vade_Tar"), QVariant());
    setIfPresent(d, QStringLiteral("Seri_No_Goster"), setting(QStringLiteral("Seri_No_Goster")));
    if (!islemTuru_.isEmpty()) setIfPresent(d, QStringLiteral("Islem_Turu"), islemTuru_);
    // Drawn at once: a header given up keeps its number used.
    setIfPresent(d, QStringLiteral("Islem_Kayit_No"), drawCounter(QStringLiteral("Islem_Numarasi")));
    if (yeniFatura) Fatura_Varsayilanlari(d);
    baslikOnceki_.Satir_Taksit = textOf(d, QStringLiteral("Satir_Taksit"));
  };
  h.beforeEdit = [this](Dataset& d) {
    // An invoice waiting for approval takes no edit, without a word.
    if (Onay_Bekliyor()) abortOperation();
    refuseWhenCancelled();
    baslikOnceki_.Personel_No = textOf(d, QStringLiteral("Personel_No"));
    baslikOnceki_.Cari_Kod = textOf(d, QStringLiteral("Cari_Kod"));
    baslikOnceki_.Kalan_Banka = textOf(d, QStringLiteral("Kalan_Banka"));
    baslikOnceki_.Genel_Indirim =
        numberOf(d, QStringLiteral("Toplam_Ind")) - numberOf(d, QStringLiteral("Toplam_Indirim"));
    baslikOnceki_.Genel_Masraf =
        numberOf(d, QStringLiteral("Toplam_Mas")) - numberOf(d, QStringLiteral("Toplam_Masraf"));
    baslikOnceki_.Tarih = valueOf(d, QStringLiteral("Tarih")).toDate();
    Dataset& s = TableSatis_Alt_Irs;
    baslikOnceki_.Satir = s.active() && !s.isEmpty() ? valueOf(s, QStringLiteral("Kayit_No")).toLongLong() : 0;
    auto& o = baslikOnceki_;
    o.Muh_Kod = textOf(d, QStringLiteral("Muh_Kod"));
    o.Kasa_Muh_Kod = textOf(d, QStringLiteral("Kasa_Muh_Kod"));
    o.T_Vade_Mik = numberOf(d, QStringLiteral("T_Vade_Mik"));
    o.Kalan_Kur = textOf(d, QStringLiteral("Kalan_Kur"));
    o.Kalan_Miktar = numberOf(d, QStringLiteral("Kalan_Miktar"));
    o.Kalan_Vade_Tar = valueOf(d, QStringLiteral("Kalan_Vade_Tar")).toDate();
    o.Fatura_Tarih = valueOf(d, QStringLiteral("Fatura_Tarih")).toDate();
    o.Fatura_No = numberOf(d, QStringLiteral("Fatura_No"));
    o.Taksit_Say = numberOf(d, QStringLiteral("Taksit_Say"));
    o.Faturalandi = textOf(d, QStringLiteral("Faturalandi"));
    o.Fis_Turu = textOf(d, QStringLiteral("Fis_Turu"));
    o.Satir_Taksit = textOf(d, QStringLiteral("Satir_Taksit"));
    const Fis_Turu_Profili p = profil();
    o.Stok_Entegre = p.Stok_Entegre;
    o.Cari_Entegre = p.Cari_Entegre;
    o.Kdv_Yansit = p.Kdv_Yansit;
    o.Muhasebe_Enteg = p.Muhasebe_Enteg;
  };
  // A new date is the note's date and its shipping date too.
  h.field(QStringLiteral("Tarih")).onChange = [](Field& f) {
    setIfPresent(f.dataset(), QStringLiteral("Irsaliye_Tarih"), f.value());
    setIfPresent(f.dataset(), QStringLiteral("Sevk_Tarihi"), f.value());
  };
  // A document's delete takes everything of it along, in its transaction.
  h.beforeDelete = [this](Dataset&) { belgeyiBosalt(); };
  // The first save writes the rate rows on the key the engine gave the
  // header, in the save's own transaction: header and rates or neither.
  h.afterPost = [this](Dataset& d) {
    const qint64 key = valueOf(d, QStringLiteral("Kayit_No")).toLongLong();
    if (key <= 0) return;
    const bool yeni = oldValueOf(d, QStringLiteral("Kayit_No")).isNull();
    if (yeni) Islem_Kur(c_, key, valueOf(d, QStringLiteral("Tarih")).toDate()).Kurlari_Yaz();
    // An invoice's number goes into the register under the header's own key.
    Fatura_Numarasi_Kaydet(yeni);
    const Baslik_Onceki eski = baslikOnceki_;
    Baslik_Kaydet_Sonrasi();
    // The lines follow the header's saves only where its after-save wrote
    // them in statements of its own; the walks over them read them anew.
    Dataset& s = TableSatis_Alt_Irs;
    if (s.active() && !s.editing() && Baslik_Satirlari_Yazildi(eski)) {
      const QVariant yerinde = s.isEmpty() ? QVariant() : valueOf(s, QStringLiteral("Kayit_No"));
      s.requery();
      if (yerinde.isValid()) s.locate(QStringLiteral("Kayit_No"), yerinde);
    }
  };
}

// ---------------------------------------------------------------------------
// Totals of the lines

namespace {

// The columns of a line the totals read, after its key and position; then
// its shares of the general discount and expense; then its amount before
// them and its OTV.
const QString kToplamSutunlari = QStringLiteral(
    "Kayit_No, Sira_Numarasi, Kdv_Hes, KDV_O, Masraf_Miktari, Indirim_Miktari, Tutar, Fiyat_Kur, TLTutar, "
    "Opsiyon_Turu, Opsiyon, Mal_Adi, Miktar, Miktar_Birim, Fat_Ind_Oran, Fat_Mas_Oran, Y_TLTutar, OTV_Tutar");

// A row as a statement read it: a QSqlQuery or a row of rowsOnce.
template <typename Satir>
Toplam_Satiri toplamSatiriOku(const Satir& q) {
  Toplam_Satiri t;
  t.Kdv_Hes = q.value(2).toDouble();
  t.KDV_O = q.value(3).toDouble();
  t.Masraf_Miktari = q.value(4).toDouble();
  t.Indirim_Miktari = q.value(5).toDouble();
  t.Tutar = q.value(6).toDouble();
  t.Fiyat_Kur = q.value(7).toString();
  t.TLTutar = q.value(8).toDouble();
  t.Opsiyon_Turu = q.value(9).toString();
  t.Opsiyon = q.value(10).toDouble();
  t.Mal_Adi = q.value(11).toString();
  t.Miktar = q.value(12).toDouble();
  t.Miktar_Birim = q.value(13).toString();
  t.Y_TLTutar = q.value(16).toDouble();
  t.OTV_Tutar = q.value(17).toDouble();
  return t;
}

// A line marked "-" in its Hesapla column (read last, after kToplamSutunlari)
// adds nothing to an order's or a proforma's totals, as their conversions
// leave it out; every other kind counts every line.
template <typename Satir>
bool toplamDisi(const Satir& q, const Islem_Turu_Kurali* kural) {
  return kural && kural->dashLinesOutOfTotals && q.value(18).toString() == QLatin1String("-");
}

// The columns above and the line's Hesapla, NULL on a database not yet given
// the column.
QString toplamSutunlari(Connection& c) {
  return kToplamSutunlari + (c.column(QStringLiteral("Satis_Alt"), QStringLiteral("Hesapla"))
                                 ? QStringLiteral(", Hesapla")
                                 : QStringLiteral(", NULL"));
}

// An empty share reads as 0, as oranlariYaz compares them.
template <typename Satir>
void oranlariOku(const Satir& q, Satir_Payi& pay) {
  pay.Fat_Ind_Oran = q.value(14).toDouble();
  pay.Fat_Mas_Oran = q.value(15).toDouble();
}

// A line without a position goes before the numbered ones, as SQLite sorts
// NULL.
template <typename Satir>
double siraOku(const Satir& q) {
  const QVariant v = q.value(1);
  return v.isNull() ? -std::numeric_limits<double>::infinity() : v.toDouble();
}

}  // namespace

QHash<QString, double> Ticari_Belge::toplamKurlari() const {
  // The first row of each currency counts.
  QHash<QString, double> kurlar;
  // Read once an operation: a save asks for them at each step.
  for (const QVector<QVariant>& r :
       c_.rowsOnce(QStringLiteral("Select Kisaltma, Kur From Islem_Kur Where Islem_No = :no Order By Kayit_No"),
                   {{QStringLiteral("no"), kayitNo()}}))
    if (!kurlar.contains(r.at(0).toString())) kurlar.insert(r.at(0).toString(), r.at(1).toDouble());
  return kurlar;
}

Satir_Payi Ticari_Belge::toplamPayi(const Toplam_Satiri& satir, const QHash<QString, double>& kurlar) {
  // A currency without a usable row goes through the conversion, which adds
  // the row; the ledger then no longer matches the rates and is made anew
  // at its next use.
  return Satir_Payi_Hesapla(
      satir,
      [this, &kurlar](double tutar, const QString& kaynak, const QString& hedef) {
        const double a = kurlar.value(kaynak), e = kurlar.value(hedef);
        if (kaynak != hedef && tutar != 0 && a != 0 && e != 0) return tutar * (a / e);
        return Belge_Doviz_Cevir(hedef, kaynak, tutar);
      },
      Yerel_Para_Kodu);
}

const Islem_Turu_Kurali* Ticari_Belge::toplamKurali() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  const bool satir = h.active() && (!h.isEmpty() || h.state() == DatasetState::Insert);
  return islemTuruKurali(satir ? textOf(h, QStringLiteral("Islem_Turu")) : islemTuru_);
}

bool Ticari_Belge::defterGecerli() const {
  const qint64 key = kayitNo();
  return defter_ && key > 0 && defterBelgesi_ == key && defterNesli_ == TableSatis_Alt_Irs.generation() &&
         toplamKurlari() == defterKurlari_;
}

// A ledger changed inside a transaction that is rolled back no longer
// matches the lines: it goes with the rollback.
void Ticari_Belge::defteriGeriAlinincaBirak() {
  if (c_.transactionDepth() == 0 || defterIslemi_ == c_.transactionNumber()) return;
  defterIslemi_ = c_.transactionNumber();
  const std::weak_ptr<bool> yasiyor = yasiyor_;
  c_.whenTransactionEnds({}, [this, yasiyor] {
    if (!yasiyor.lock()) return;
    defter_.reset();
    defterIslemi_ = 0;
  });
  c_.whenTransactionEnds([this, yasiyor] {
    if (yasiyor.lock()) defterIslemi_ = 0;
  });
}

void Ticari_Belge::Toplamlari_Yeniden_Kur() {
  defter_.reset();
  const qint64 key = kayitNo();
  if (key <= 0) return;
  const QHash<QString, double> kurlar = toplamKurlari();
  auto defter = std::make_unique<Belge_Toplam_Defteri>();
  // The saved lines, read in one statement: a line's own save has written
  // it already inside the same transaction.
  std::vector<std::tuple<qint64, double, Toplam_Satiri, Satir_Payi>> satirlar;
  const Islem_Turu_Kurali* kural = toplamKurali();
  std::vector<bool> disarida;
  for (const QVector<QVariant>& q : c_.rowsOnce(
           QStringLiteral("Select ") + toplamSutunlari(c_) + QStringLiteral(" From Satis_Alt Where Islem_No = :no"),
           {{QStringLiteral("no"), key}})) {
    Satir_Payi oranlar;
    oranlariOku(q, oranlar);
    satirlar.emplace_back(q.value(0).toLongLong(), siraOku(q), toplamSatiriOku(q), oranlar);
    disarida.push_back(toplamDisi(q, kural));
  }
  size_t i = 0;
  for (const auto& [satir, sira, degerler, oranlar] : satirlar) {
    // A line left out keeps its place and signature with nothing to add.
    Satir_Payi pay = disarida[i++] ? Satir_Payi{} : toplamPayi(degerler, kurlar);
    pay.Fat_Ind_Oran = oranlar.Fat_Ind_Oran;
    pay.Fat_Mas_Oran = oranlar.Fat_Mas_Oran;
    pay.Imza = Satir_Imzasi(degerler);
    defter->koy(satir, sira, std::move(pay));
  }
  defter_ = std::move(defter);
  defterBelgesi_ = key;
  defterNesli_ = TableSatis_Alt_Irs.generation();
  // Rows a conversion added are in the rates from now on.
  defterKurlari_ = toplamKurlari();
  if (defterKurlari_ != kurlar) defter_.reset();
  defteriGeriAlinincaBirak();
}

void Ticari_Belge::Satir_Toplama_Isle(qint64 satir) {
  if (satir <= 0 || !defter_) return;
  if (!defterGecerli()) {
    defter_.reset();
    return;
  }
  std::optional<std::tuple<double, Toplam_Satiri, Satir_Payi>> degerler;
  bool disarida = false;
  const QVector<QVector<QVariant>> okunan =
      c_.rowsOnce(QStringLiteral("Select ") + toplamSutunlari(c_) +
                      QStringLiteral(" From Satis_Alt Where Kayit_No = :satir And Islem_No = :no"),
                  {{QStringLiteral("satir"), satir}, {QStringLiteral("no"), kayitNo()}});
  if (!okunan.isEmpty()) {
    const QVector<QVariant>& q = okunan.first();
    Satir_Payi oranlar;
    oranlariOku(q, oranlar);
    degerler.emplace(siraOku(q), toplamSatiriOku(q), oranlar);
    disarida = toplamDisi(q, toplamKurali());
  }
  defteriGeriAlinincaBirak();
  if (!degerler) {
    defter_->cikar(satir);
    return;
  }
  try {
    const auto& [sira, satirDegerleri, oranlar] = *degerler;
    Satir_Payi pay = disarida ? Satir_Payi{} : toplamPayi(satirDegerleri, defterKurlari_);
    pay.Fat_Ind_Oran = oranlar.Fat_Ind_Oran;
    pay.Fat_Mas_Oran = oranlar.Fat_Mas_Oran;
    pay.Imza = Satir_Imzasi(satirDegerleri);
    defter_->koy(satir, sira, std::move(pay));
  } catch (...) {
    defter_.reset();
    throw;
  }
}

// The ledger against the lines the database holds now, in one aggregate
// that transfers no line: another workstation may have saved lines of the
// same document since this one read them.
bool Ticari_Belge::defterSatirlarlaAyni() const {
  if (!defter_) return false;
  // Read once an operation: a write of the lines reads it again.
  const QVector<QVector<QVariant>> r =
      c_.rowsOnce(QStringLiteral("Select Count(*), Coalesce(Sum(Kayit_No), 0), Coalesce(Sum(Coalesce(TLTutar, 0) + "
                                 "Coalesce(Kdv_Hes, 0) + Coalesce(Tutar, 0) + Coalesce(Miktar, 0) + "
                                 "Coalesce(Y_TLTutar, 0) + Coalesce(OTV_Tutar, 0)), 0) "
                                 "From Satis_Alt Where Islem_No = :no"),
                  {{QStringLiteral("no"), kayitNo()}});
  if (r.isEmpty()) return false;
  const double imza = r.first().at(2).toDouble();
  return r.first().at(0).toLongLong() == defter_->satirSayisi() &&
         r.first().at(1).toLongLong() == defter_->anahtarToplami() &&
         std::abs(imza - defter_->imza()) <= 1e-9 * (1 + std::abs(imza));
}

bool Ticari_Belge::Belge_Toplamlari_Hesapla() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.editing()) return false;
  if (setting(QStringLiteral("Alt_Toplam_Hesapma")) == kTrue && !toplamZorlanir()) return false;
  if (!defterGecerli() || !defterSatirlarlaAyni()) Toplamlari_Yeniden_Kur();
  // A conversion added a rate row while the lines were read: once more on
  // the rows as they are now.
  if (!defter_ && kayitNo() > 0) Toplamlari_Yeniden_Kur();
  if (!defter_ && kayitNo() > 0)
    throw DatabaseError(QStringLiteral("Belge toplamları hesaplanamadı: belgenin kurları değişiyor"));
  const Belge_Toplamlari t = defter_ ? defter_->toplamlar() : Belge_Toplamlari{};
  toplamBekliyor_ = false;
  h.field(QStringLiteral("Kdv")).setValue(t.Kdv);
  h.field(QStringLiteral("Toplam_Fiyat")).setValue(t.Toplam_Fiyat);
  h.field(QStringLiteral("Toplam_Indirim")).setValue(t.Toplam_Indirim);
  h.field(QStringLiteral("Toplam_Masraf")).setValue(t.Toplam_Masraf);
  h.field(QStringLiteral("Kdv_Matrah")).setValue(t.Kdv_Matrah);
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  if (t.Vade_Gun && tarih.isValid()) {
    // The terms run from the date, or from the first day of the next month.
    QDate taban = tarih.date();
    if (setting(QStringLiteral("Ay_Basi_Al")) == kTrue) taban = QDate(taban.year(), taban.month(), 1).addMonths(1);
    h.field(QStringLiteral("Vade_Opsiyonu")).setValue(QDateTime(taban.addDays(*t.Vade_Gun), QTime()));
  }
  const bool satirlar = setting(QStringLiteral("Aciklama_Ekle")) == kTrue;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  const bool numara = tur && tur->aciklamayaFaturaNo && setting(QStringLiteral("Fat_Num_Ekle")) == kTrue;
  if (satirlar || numara) {
    // The lines' description, empty unless Aciklama_Ekle asks for it, and
    // the invoice's number after it.
    QString aciklama = satirlar ? t.Aciklama : QString();
    if (numara) {
      const QVariant no = valueOf(h, QStringLiteral("Fatura_No"));
      aciklama +=
          QStringLiteral(" Fatura Numarası...:") + (no.isNull() ? QString() : QString::number(no.toDouble(), 'g', 15));
    }
    setIfPresent(h, QStringLiteral("Aciklama"), aciklama);
  }
  return true;
}

bool Ticari_Belge::Baslik_Satirlari_Yazildi(const Baslik_Onceki& eski) const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  // A document without VAT strips the lines' VAT (Kdv_Kaldir); a new
  // customer or date goes into every line.
  if (textOf(h, QStringLiteral("Kdv_Ayri")) == QLatin1String("Y")) return true;
  if (!eski.Cari_Kod.isEmpty() && eski.Cari_Kod != textOf(h, QStringLiteral("Cari_Kod"))) return true;
  return eski.Tarih.isValid() && eski.Tarih != valueOf(h, QStringLiteral("Tarih")).toDate();
}

namespace {

// Two values of a field alike once read as the field's type.
bool ayniDeger(const Field& f, const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  switch (f.dataType()) {
    case FieldType::Integer:
    case FieldType::Float:
      return a.toDouble() == b.toDouble();
    case FieldType::DateTime:
      return a.toDateTime() == b.toDateTime();
    case FieldType::Blob:
      return a.toByteArray() == b.toByteArray();
    default:
      return a.toString() == b.toString();
  }
}

}  // namespace

void Ticari_Belge::baslikKilitliOku() {
  Dataset& h = TableSatis_Isl_Irs;
  const qint64 no = kayitNo();
  if (h.state() != DatasetState::Edit || no <= 0) return;
  // Another workstation saving the same header waits here until this save
  // ends, and this one until the other's has: each derives its rows from
  // the header as the other left it, not from the copy it read before.
  // A line's save took the lock before its line: the row is read as it is,
  // no other workstation can have changed it since.
  const QString kilit = c_.dialect().forUpdate();
  const bool islemde = c_.transactionDepth() > 0;
  const bool tutuluyor = islemde && kilitliBaslik_ == no && kilitIslemi_ == c_.transactionNumber();
  // Held already, the row is read as the lock's read left it, or again
  // after a write of it.
  TekSatir satir;
  const QString sql = QStringLiteral("Select * From Satis_Islem Where Kayit_No = :no");
  const SqlParams p{{QStringLiteral("no"), no}};
  if (tutuluyor)
    c_.readOnce(sql, p, satir);
  else
    c_.readLocked(sql, kilit, p, satir);
  if (islemde && !kilit.isEmpty()) {
    kilitliBaslik_ = no;
    kilitIslemi_ = c_.transactionNumber();
  }
  if (!satir.var) return;
  // The row's columns by name, matched with the fields once: a header has
  // some two hundred, the first column of a name counts.
  const QVector<Field*> alanlar = h.fields();
  if (alanlar != baslikAlanlari_ || satir.adlar != baslikKolonlari_) {
    QHash<QString, int> kolon;
    kolon.reserve(satir.adlar.size());
    for (int i = int(satir.adlar.size()) - 1; i >= 0; --i) kolon.insert(satir.adlar.at(i).toLower(), i);
    baslikEslesmesi_.clear();
    for (Field* f : alanlar) {
      if (f->kind() != Field::Kind::Data) continue;
      const int i = kolon.value(f->fieldName().toLower(), -1);
      if (i >= 0) baslikEslesmesi_.append({f, i});
    }
    baslikAlanlari_ = alanlar;
    baslikKolonlari_ = satir.adlar;
  }
  std::vector<std::pair<Field*, QVariant>> kayitli;
  for (const auto& [f, i] : std::as_const(baslikEslesmesi_)) {
    const QVariant okunan = f->oldValue();
    // Typed in this edit: the user's value stands.
    if (!ayniDeger(*f, f->value(), okunan)) continue;
    const QVariant simdi = f->fromDb(satir.degerler.at(i));
    if (!ayniDeger(*f, simdi, okunan)) kayitli.emplace_back(f, simdi);
  }
  for (const auto& [f, deger] : kayitli) f->setValue(deger);
}

void Ticari_Belge::Baslik_Kaydet_Oncesi() {
  Dataset& h = TableSatis_Isl_Irs;
  faturaNumarasiTekrar_ = false;
  baslikKilitliOku();
  // What the window saves together with the header, in the header's own
  // transaction: refused here or later, neither is written.
  if (Baslik_Ile_Kaydet) Baslik_Ile_Kaydet();
  if (setting(QStringLiteral("Tek_Sip_Denetle")) == kTrue && textOf(h, QStringLiteral("Kalan_Kart_No")).isEmpty()) {
    dialogs::warning(QStringLiteral("Lütfen Evrak Denetim Türünü Belirtiniz...!"), QStringLiteral("Evrak Denetim Türü"));
    abortOperation();
  }
  // An invoice is numbered before its totals: the description may carry
  // the number.
  Fatura_Numarala();
  auto n = [&h](const char* f) { return numberOf(h, QLatin1String(f)); };
  auto t = [&h](const char* f) { return textOf(h, QLatin1String(f)); };
  const Islem_Turu_Kurali* tur = islemTuruKurali(t("Islem_Turu"));
  if (!toplamAtlanir()) {
    // A kind whose save always sums its lines does so although the company
    // switched the line totals off.
    std::optional<Islem> zorla;
    if (tur && tur->toplamKayittaZorunlu) zorla.emplace(*this, Belge_Islemi::Toplam_Zorla);
    Belge_Toplamlari_Hesapla();
  }

  Baslik_Toplam_Degerleri b;
  b.Kdv_Matrah = n("Kdv_Matrah");
  b.Kdv = n("Kdv");
  b.Gen_Ind_Mik = n("Gen_Ind_Mik");
  b.Gen_Ind_Kur = t("Gen_Ind_Kur");
  b.Gen_Mas_Mik = n("Gen_Mas_Mik");
  b.Gen_Mas_Kur = t("Gen_Mas_Kur");
  b.T_Vade_Mik = n("T_Vade_Mik");
  b.Kdv_Ayri = t("Kdv_Ayri");
  b.Kdv_Indirimi = n("Kdv_Indirimi");
  b.Toplam_Indirim = n("Toplam_Indirim");
  b.Toplam_Masraf = n("Toplam_Masraf");
  b.Toplam_Fiyat = n("Toplam_Fiyat");
  b.Gen_Ind_Tur = t("Gen_Ind_Tur");
  b.Yuvarlama = n("Yuvarlama");
  b.Kalan_Kur = t("Kalan_Kur");
  b.Pesinat = n("Pesinat");
  b.Pesinat_Kur = t("Pesinat_Kur");
  b.Pesin_Ode_Cesit = t("Pesin_Ode_Cesit");
  b.Mus_Visa_Oran = n("Mus_Visa_Oran");
  Baslik_Toplam_Hesapla(
      b, int(settingNumber(QStringLiteral("Duyar_Hane_Sayisi"))),
      [this](double tutar, const QString& kaynak, const QString& hedef) {
        return Belge_Doviz_Cevir(hedef, kaynak, tutar);
      },
      Yerel_Para_Kodu);
  // A down payment above the new total is refused, the payment kept for the
  // user to correct; the company may allow it. The engine's own re-posts
  // (the cancel walk, the delete, the after-save's) are not refused.
  if (b.Pesinat != 0 && !(b.Pesinat_Sonrasi > -0.1) && setting(QStringLiteral("Fatura_Pesinat_Yuksek")) != kTrue &&
      !kendiniYaziyor()) {
    notice(QStringLiteral("Girilen Miktarla Kalan Sıfırın Altına Düşüyor...!"), QStringLiteral("Eksi Değer"), 1);
    abortOperation();
  }
  const std::pair<const char*, double> written[] = {
      {"Kdv_Matrah", b.Kdv_Matrah},     {"Kdv", b.Kdv},           {"Kdv_Eski", b.Kdv_Eski},
      {"Toplam_Ind", b.Toplam_Ind},     {"Toplam_Mas", b.Toplam_Mas}, {"Yuvarlama", b.Yuvarlama},
      {"Genel_Toplam", b.Genel_Toplam}, {"Kalan_Miktar", b.Kalan_Miktar}, {"Yuzde_Ind", b.Yuzde_Ind},
      {"Vade_Orani", b.Vade_Orani}};
  for (const auto& [name, value] : written) setIfPresent(h, QLatin1String(name), value);
  Kalan_Kurunu_Yaz();
  if (setting(QStringLiteral("Opsiyon_Vade_Zamani")) == kTrue)
    setIfPresent(h, QStringLiteral("Kalan_Vade_Tar"), valueOf(h, QStringLiteral("Vade_Opsiyonu")));
  Fatura_Kaydet_Kontrolleri();

  // Numbered kinds take the next delivery-note number when none was typed;
  // the others keep the other party's number.
  const QString no = t("Irsaliye_No");
  // The counter holds the last number given: the note takes the one after.
  if (tur && tur->numarali && (no.isEmpty() || no == QLatin1String("0")))
    h.field(QStringLiteral("Irsaliye_No"))
        .setValue(QString::number(qint64(drawCounter(QStringLiteral("Irsaliye_Baslangic"))) + 1));
  Belge_Numarala();

  // The after-save may carry the header to every line (the cancel walk, a
  // new date or account, the general discount's shares): the items of all
  // lines are locked before the header's row is written, after its row's
  // lock and its counter. A save the totals routine makes for one line
  // finds that line's item held already and touches no other.
  if (h.state() == DatasetState::Edit && !toplamAtlanir()) Kalemleri_Kilitle();
}

void Ticari_Belge::Belge_Numarala() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.editing() || Numarasiz_Kayit) return;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!tur || tur->belgeNoAlani.isEmpty() || tur->belgeSayaci.isEmpty()) return;
  // A company not brought up to date yet, without the column or its
  // counter, keeps the number as typed.
  Field* alan = h.findField(tur->belgeNoAlani);
  if (!alan || !c_.column(QStringLiteral("Baslangic"), tur->belgeSayaci)) return;
  // A number column takes a number above 0; a text column (an order's
  // number) is numbered when empty or "0" and kept as typed otherwise.
  const bool sayi = alan->dataType() == FieldType::Integer || alan->dataType() == FieldType::Float;
  const QString yazilan = alan->asString().trimmed();
  const bool numarasiz =
      sayi ? !(alan->asFloat() > 0) : (alan->isNull() || yazilan.isEmpty() || yazilan == QLatin1String("0"));
  if (!numarasiz) return;
  // Drawn inside the save's transaction: a refused save gives it back, and
  // a second workstation's save waits for this one's counter.
  const double yeni = drawCounter(tur->belgeSayaci) + 1;
  if (sayi)
    alan->setValue(yeni);
  else
    alan->setValue(QString::number(qint64(yeni)));
}

void Ticari_Belge::Kalan_Kurunu_Yaz() {
  Dataset& h = TableSatis_Isl_Irs;
  const qint64 key = kayitNo();
  if (key <= 0) return;
  const QString kur = textOf(h, QStringLiteral("Kalan_Kur"));
  // The document's own rate of the currency (its first row), else the
  // currency's rate in the history on the document's date.
  const QHash<QString, double> kurlar = toplamKurlari();
  std::optional<double> oran;
  if (kurlar.contains(kur))
    oran = kurlar.value(kur);
  else
    oran = DataModule2->Gecmis_Kur(kur, valueOf(h, QStringLiteral("Tarih")).toDate());
  if (oran) setIfPresent(h, QStringLiteral("Kalan_Doviz_Kur"), *oran);
}

void Ticari_Belge::Kalemleri_Kilitle() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  Baslik_Kilitle();
  lockStockItems(c_, documentItems(c_, key));
}

void Ticari_Belge::Baslik_Kilitle() {
  const qint64 no = kayitNo();
  const QString kilit = c_.dialect().forUpdate();
  if (no <= 0 || kilit.isEmpty()) return;
  // A transaction holds the lock it took until it ends: a line's save (and
  // every line of a batch) locks the header once. Taking it again cannot
  // wait and would only drop what the operation read (another workstation
  // cannot have written meanwhile).
  const bool islemde = c_.transactionDepth() > 0;
  if (islemde && kilitliBaslik_ == no && kilitIslemi_ == c_.transactionNumber()) return;
  // The row read with its lock is the operation's read of it: the header's
  // post for the line's totals takes it (baslikKilitliOku) unless the row
  // was written in between.
  TekSatir satir;
  c_.readLocked(QStringLiteral("Select * From Satis_Islem Where Kayit_No = :no"), kilit, {{QStringLiteral("no"), no}},
                satir);
  if (islemde) {
    kilitliBaslik_ = no;
    kilitIslemi_ = c_.transactionNumber();
  }
}

void Ticari_Belge::refuseWhenCancelled() {
  if (iptal() && !iptalKilidiAcik()) {
    const Islem_Turu_Kurali* kural = islemTuruKurali(textOf(TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
    if (fatura())
      notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
    else if (kural && !kural->iptalMetni.isEmpty())
      notice(kural->iptalMetni, kural->iptalBasligi, 1);
    else
      notice(kLockText, kLockTitle, 1);
    abortOperation();
  }
}

void Ticari_Belge::refuseRateChange() {
  if (iptalKilidiAcik()) return;
  // An invoice waiting for approval is refused without a word; one whose
  // payments are posted keeps the rates they were posted at.
  if (Onay_Bekliyor()) abortOperation();
  if (odemeSatiriVar()) {
    notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Hesap Planı"), 1);
    abortOperation();
  }
  refuseWhenCancelled();
}

// ---------------------------------------------------------------------------
// Operations

Ticari_Belge::Islem::Islem(Ticari_Belge& belge, Belge_Islemi islem) : b_(belge), i_(islem) {
  ++b_.running_[size_t(i_)];
}

Ticari_Belge::Islem::~Islem() { --b_.running_[size_t(i_)]; }

bool Ticari_Belge::satirKontrolleriAtlanir() const {
  return suruyor(Belge_Islemi::Ic_Kayit) || suruyor(Belge_Islemi::Kur_Yenileme) || suruyor(Belge_Islemi::Iptal_Yurutme);
}

bool Ticari_Belge::satirFiyatlanir() const {
  // A re-rating prices every line it posts, although it skips the checks.
  if (suruyor(Belge_Islemi::Kur_Yenileme)) return true;
  return !suruyor(Belge_Islemi::Ic_Kayit) && !suruyor(Belge_Islemi::Iptal_Yurutme);
}

bool Ticari_Belge::satirStokIsiAtlanir() const {
  return suruyor(Belge_Islemi::Oran_Yazimi) || suruyor(Belge_Islemi::Kur_Yenileme);
}

bool Ticari_Belge::brutTutarYenilenmez() const {
  return suruyor(Belge_Islemi::Satir_Doldurma) || suruyor(Belge_Islemi::Toplu_Aktarim) ||
         suruyor(Belge_Islemi::Kur_Yenileme);
}

bool Ticari_Belge::satirKopyalaniyor() const { return suruyor(Belge_Islemi::Satir_Kopyalama); }

bool Ticari_Belge::iptalKilidiAcik() const { return suruyor(Belge_Islemi::Iptal); }

bool Ticari_Belge::toplamAtlanir() const { return suruyor(Belge_Islemi::Toplam_Kaydi); }

bool Ticari_Belge::toplamZorlanir() const { return suruyor(Belge_Islemi::Toplam_Zorla); }

bool Ticari_Belge::kendiniYaziyor() const {
  return suruyor(Belge_Islemi::Iptal) || suruyor(Belge_Islemi::Iptal_Yurutme) || suruyor(Belge_Islemi::Baslik_Sonrasi);
}

bool Ticari_Belge::satirDuzenlemeKorunmaz() const {
  return suruyor(Belge_Islemi::Baslik_Sonrasi) || satirKontrolleriAtlanir();
}

// ---------------------------------------------------------------------------
// Lines

void Ticari_Belge::Onceki_Al() {
  Dataset& s = TableSatis_Alt_Irs;
  auto t = [&s](const char* f) { return textOf(s, QLatin1String(f)); };
  auto n = [&s](const char* f) { return numberOf(s, QLatin1String(f)); };
  onceki_.Mal_Kodu = t("Mal_Kodu");
  onceki_.Miktar = n("Miktar");
  onceki_.Miktar_Birim = t("Miktar_Birim");
  onceki_.Depo = t("Depo");
  onceki_.Kalan = n("Kalan");
  onceki_.Fiyat = n("Fiyat");
  onceki_.Kar = n("Kar");
  onceki_.Fiyat_Kur = t("Fiyat_Kur");
  onceki_.Masraf_Kur = t("Masraf_Kur");
  onceki_.Indirim_Kur = t("Indirim_Kur");
  onceki_.Mas_Dov2 = t("Mas_Dov2");
  onceki_.Ind_Dov2 = t("Ind_Dov2");
  onceki_.Kdv_Muh_Kod = t("Kdv_Muh_Kod");
  onceki_.Krs_Muh_Kod = t("Krs_Muh_Kod");
}

void Ticari_Belge::wireLines() {
  Dataset& s = TableSatis_Alt_Irs;
  s.beforeInsert = [this](Dataset&) { Satir_Ekle_Oncesi(); };
  s.onNewRecord = [this](Dataset& d) {
    setIfPresent(d, QStringLiteral("Islem_No"), kayitNo());
    setIfPresent(d, QStringLiteral("Hacim_Birim"), 1);
    refuseWhenCancelled();
    if (!satirKontrolleriAtlanir()) onceki_ = Satir_Onceki{};
    Yeni_Satir_Varsayilanlari();
  };
  s.beforeEdit = [this](Dataset& d) {
    girisKodu_ = textOf(d, QStringLiteral("Mal_Kodu"));
    // A header being edited is saved before the user changes a line; what
    // stops it is named, as for a new line.
    if (!motorYaziyor()) saveHeaderBeforeLine();
    if (satirKontrolleriAtlanir() || suruyor(Belge_Islemi::Oran_Yazimi)) return;
    if (Onay_Bekliyor()) abortOperation();
    if (!suruyor(Belge_Islemi::Baslik_Sonrasi)) refuseWhenCancelled();
    if (!girisKodu_.isEmpty()) DataModule2->Stok_Bul(girisKodu_, true, QStringLiteral("Mal_Kodu"));
    Onceki_Al();
    if (!motorYaziyor()) Satir_Durumu = QStringLiteral("Degis");
  };
  s.afterCancel = [this](Dataset&) {
    if (ADOQuerySatis_ALt_D.editing()) ADOQuerySatis_ALt_D.cancel();
  };
  // The posting rules (data/Ticari_Belge_Satir.cpp), in the line's save or
  // delete transaction.
  s.beforePost = [this](Dataset&) { Satir_Kaydet_Oncesi(); };
  s.afterPost = [this](Dataset&) { Satir_Kaydet_Sonrasi(); };
  s.beforeDelete = [this](Dataset&) { Satir_Sil_Oncesi(); };
  s.afterDelete = [this](Dataset&) { Satir_Sil_Sonrasi(); };

  // A typed price prices the line; a typed gross amount gives the price; a
  // typed quantity gives the gross amount. Idle while the engine itself
  // writes these fields. On the kinds that compute as the company says
  // (hemenHesaplaAyarli) a typed price or quantity prices the line only
  // under Sistem.Ayni_Zamanli_Sat, and the save prices it in any case.
  auto ayarliHesap = [this] {
    const Islem_Turu_Kurali* k = islemTuruKurali(textOf(TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
    return k && k->hemenHesaplaAyarli;
  };
  auto hemenHesaplanir = [this] {
    return !satirKopyalaniyor() && setting(QStringLiteral("Ayni_Zamanli_Sat")) == kTrue;
  };
  s.field(QStringLiteral("Fiyat")).onValidate = [this, ayarliHesap, hemenHesaplanir](Field& f) {
    if (textOf(f.dataset(), QStringLiteral("Mal_Kodu")).isEmpty() || suruyor(Belge_Islemi::Satir_Doldurma)) return;
    if (ayarliHesap() && !hemenHesaplanir()) return;
    Satir_Hesapla();
  };
  // With Sistem.Miktar_Tespt "True" the gross amount gives the quantity
  // instead. A zero price or quantity gives neither: the line stays.
  s.field(QStringLiteral("G_Tutar")).onValidate = [this](Field& f) {
    Dataset& d = f.dataset();
    if (satirKopyalaniyor()) return;
    const double miktar = numberOf(d, QStringLiteral("Miktar"));
    const double fiyat = numberOf(d, QStringLiteral("Fiyat"));
    if (setting(QStringLiteral("Miktar_Tespt")) == kTrue) {
      if (auto yeni = Miktar_G_Tutardan(fiyat, f.asFloat())) {
        // The quantity's own rule would write the gross amount back.
        Islem doldurma(*this, Belge_Islemi::Satir_Doldurma);
        d.field(QStringLiteral("Miktar")).setValue(*yeni);
      }
    } else if (auto yeni = Fiyat_G_Tutardan(miktar, fiyat, f.asFloat())) {
      d.field(QStringLiteral("Fiyat")).setValue(*yeni);
    }
  };
  s.field(QStringLiteral("Miktar")).onValidate = [this, ayarliHesap, hemenHesaplanir](Field& f) {
    Dataset& d = f.dataset();
    if (ayarliHesap()) {
      if (textOf(d, QStringLiteral("Mal_Kodu")).isEmpty() || brutTutarYenilenmez() || !hemenHesaplanir() ||
          setting(QStringLiteral("Miktar_Tespt")) == kTrue)
        return;
      Satir_Hesapla();
      return;
    }
    if (auto brut = G_Tutar_Miktardan(textOf(d, QStringLiteral("Mal_Kodu")), suruyor(Belge_Islemi::Satir_Doldurma),
                                      brutTutarYenilenmez(), f.asFloat(), numberOf(d, QStringLiteral("Fiyat"))))
      setIfPresent(d, QStringLiteral("G_Tutar"), *brut);
  };

  // A typed discount prices the line at once when the company computes as
  // it goes (Sistem.Ayni_Zamanli_Sat); the save prices it in any case.
  s.field(QStringLiteral("Indirim")).onValidate = [this](Field& f) {
    if (textOf(f.dataset(), QStringLiteral("Mal_Kodu")).isEmpty() || satirKopyalaniyor() ||
        suruyor(Belge_Islemi::Satir_Doldurma) || setting(QStringLiteral("Ayni_Zamanli_Sat")) != kTrue)
      return;
    Satir_Hesapla();
  };

  // Kind fields hold their own values only ("%", "Değer", else the
  // company's Sistem.Masraf, which is kept as it is once set); the second
  // discount's and expense's take anything while lines are copied in.
  const std::pair<const char*, bool> kinds[] = {
      {"Indirim_Turu", false}, {"Masraf_Turu", false}, {"Ind_Tur2", true}, {"Mas_Tur2", true}};
  for (const auto& [name, ikinci] : kinds) {
    s.field(QLatin1String(name)).onChange = [this, ikinci = ikinci](Field& f) {
      if (ikinci && satirKopyalaniyor()) return;
      const QString kept = Satir_Tur_Duzelt(f.asString(), setting(QStringLiteral("Masraf")));
      if (kept != f.asString()) f.setValue(kept);
    };
  }
  s.field(QStringLiteral("Kdv_Ekle")).onChange = [](Field& f) {
    const QString kept = Kdv_Ekle_Duzelt(f.asString());
    if (kept != f.asString()) f.setValue(kept);
  };
  s.field(QStringLiteral("Kdv_Dahil")).onChange = [this](Field& f) {
    if (satirKopyalaniyor()) return;
    const QString kept = Kdv_Dahil_Duzelt(f.asString());
    if (kept != f.asString()) f.setValue(kept);
  };
  // A VAT rate brings the account codes of its Kdv row into the line's
  // empty ones: the sale codes on the kinds posted on the sale side, the
  // purchase codes on the others. Filled codes stay.
  s.field(QStringLiteral("KDV_O")).onChange = [this](Field& f) { Kdv_Kodlarini_Doldur(f.dataset()); };
  // Currency fields stay on the document's currencies, each falling back to
  // its own value from when the change began; not while lines are copied
  // in, which bring their currencies with them.
  const std::pair<const char*, QString Satir_Onceki::*> currencies[] = {{"Fiyat_Kur", &Satir_Onceki::Fiyat_Kur},
                                                                        {"Indirim_Kur", &Satir_Onceki::Indirim_Kur},
                                                                        {"Masraf_Kur", &Satir_Onceki::Masraf_Kur},
                                                                        {"Ind_Dov2", &Satir_Onceki::Ind_Dov2},
                                                                        {"Mas_Dov2", &Satir_Onceki::Mas_Dov2}};
  for (const auto& [name, previous] : currencies)
    s.field(QLatin1String(name)).onChange = [this, previous = previous](Field& f) {
      if (satirKopyalaniyor()) return;
      Satir_Doviz_Kontrol(f, onceki_.*previous);
    };

  // The entry rules of the code, barcode, unit and the other typed fields
  // (data/Ticari_Belge_Giris.cpp).
  wireEntry();
}

Satir_Hesap_Ortami Ticari_Belge::satirOrtami() {
  Dataset& s = TableSatis_Alt_Irs;
  Dataset& h = TableSatis_Isl_Irs;
  Satir_Hesap_Ortami o;
  o.Islem_Turu = textOf(h, QStringLiteral("Islem_Turu"));
  if (o.Islem_Turu.isEmpty()) o.Islem_Turu = textOf(s, QStringLiteral("Islem_Turu"));
  o.Satis_Tipi = textOf(h, QStringLiteral("Satis_Tipi"));
  o.Kar_Hesapla = setting(QStringLiteral("Kar_Hesapla"));
  o.Indirim_T = setting(QStringLiteral("Indirim_T"));
  o.Masraf_T = setting(QStringLiteral("Masraf_T"));
  o.Yerel_Para = Yerel_Para_Kodu;
  o.Miktar_Tespt = setting(QStringLiteral("Miktar_Tespt"));
  o.T_Vade_Mik = numberOf(h, QStringLiteral("T_Vade_Mik"));
  if (Ayar_Fiyat_Yuvarla > 0) {
    // The company's price decimals as stored now, not as read at start.
    QSqlQuery& a = c_.run(QStringLiteral("Select Fiyat_Yuvarla From Ana_Sistem2"), {});
    if (a.next()) o.Fiyat_Yuvarla = a.value(0).toInt();
    c_.release(a);
  }
  // The card as the line's save reads it next: one read for both.
  std::tie(o.Alis_Fiyat, o.Alis_Kur) = Kart_Alis_Fiyati(textOf(s, QStringLiteral("Mal_Kodu")));
  o.Onceki_Fiyat = onceki_.Fiyat;
  o.Onceki_Kar = onceki_.Kar;
  o.Onceki_Fiyat_Kur = onceki_.Fiyat_Kur;
  o.cevir = [this](double tutar, const QString& kaynak, const QString& hedef) {
    return Belge_Doviz_Cevir(hedef, kaynak, tutar);
  };
  const qint64 key = kayitNo();
  o.kur = [this, key](const QString& kod) -> std::optional<double> {
    if (key <= 0) return std::nullopt;
    const std::optional<QVariant> kur = kurSatiri(kod);
    return kur ? std::optional<double>(kur->toDouble()) : std::nullopt;
  };
  return o;
}

void Ticari_Belge::Satir_Hesapla() {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.editing()) return;
  Islem doldurma(*this, Belge_Islemi::Satir_Doldurma);
  const Satir_Hesap_Ortami o = satirOrtami();

  const Satir_Degerleri before = readLine(s);
  Satir_Degerleri after = before;
  ::Satir_Hesapla(after, o);
  writeLine(s, before, after);
}

void Ticari_Belge::Kdv_Kodlarini_Doldur(Dataset& s) {
  Field* kdv = fieldIfAny(s, QStringLiteral("Kdv_Muh_Kod"));
  Field* krs = fieldIfAny(s, QStringLiteral("Krs_Muh_Kod"));
  const bool kdvBos = kdv && kdv->asString().isEmpty(), krsBos = krs && krs->asString().isEmpty();
  if ((!kdvBos && !krsBos) || !c_.hasTable(QStringLiteral("Kdv"))) return;
  QString tur = textOf(TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = textOf(s, QStringLiteral("Islem_Turu"));
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  const bool satis = kural && kural->kdvSatisKodlari;
  const QVector<QVector<QVariant>> r =
      c_.rowsOnce(satis ? QStringLiteral("Select Sat_Kdv_Kod, Sat_Krs_Kdv_Kod From Kdv Where Kdv_Orani = :o")
                        : QStringLiteral("Select Alis_Kdv_Kod, Alis_Krs_Kdv_Kod From Kdv Where Kdv_Orani = :o"),
                  {{QStringLiteral("o"), numberOf(s, QStringLiteral("KDV_O"))}});
  if (r.isEmpty()) return;
  const QString kdvKod = r.first().at(0).toString(), krsKod = r.first().at(1).toString();
  if (kdvBos && !kdvKod.isEmpty()) kdv->setValue(kdvKod);
  if (krsBos && !krsKod.isEmpty()) krs->setValue(krsKod);
}

void Ticari_Belge::Satir_Doviz_Kontrol(Field& alan, const QString& onceki) {
  // A field without a currency names none ("= NULL" matches no rate).
  auto has = [this](const QString& kod) { return kurSatiri(kod).has_value(); };
  if (kayitNo() <= 0 || has(alan.asString())) return;
  const QString geri = onceki.isEmpty() ? setting(QStringLiteral("Islem_Kur")) : onceki;
  if (!has(geri)) Islem_Kur_Ekle(geri);
  alan.setValue(geri);
}

// ---------------------------------------------------------------------------
// Rates

Islem_Kur Ticari_Belge::rates() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  return Islem_Kur(c_, kayitNo(), valueOf(h, QStringLiteral("Tarih")).toDate());
}

void Ticari_Belge::wireRates() {
  Dataset& k = TableIslemKur;
  k.onNewRecord = [this](Dataset& d) {
    setIfPresent(d, QStringLiteral("Islem_No"), kayitNo());
    refuseRateChange();
  };
  k.beforeEdit = [this](Dataset&) { refuseRateChange(); };
  // The saved row is read back from the database; when another workstation
  // took it away meanwhile the user is told to look at the rates.
  k.afterPost = [](Dataset& d) {
    const QVariant key = valueOf(d, QStringLiteral("Kayit_No"));
    d.requery();
    if (key.toLongLong() > 0 && !d.locate(QStringLiteral("Kayit_No"), key))
      afterSave([] {
        dialogs::warning(QStringLiteral("İşlem Kur Tablosunu Lütfen Kontrol Ediniz...!"), QStringLiteral("Kontrol"));
      });
  };
}

void Ticari_Belge::Islem_Kur_Ac(qint64 no) {
  TableIslemKur.close();
  TableIslemKur.setSql(QStringLiteral("Select * From Islem_Kur Where Islem_no=:Kayit_No"));
  if (no == 1) {
    TableIslemKur.setParamsFrom(&TableSatis_Isl_Irs);
    if (TableSatis_Isl_Irs.active()) TableIslemKur.open();
    return;
  }
  TableIslemKur.clearMasterLink();
  TableIslemKur.setParam(QStringLiteral("Kayit_No"), no);
  TableIslemKur.open();
}

bool Ticari_Belge::Islem_Kur_Ekle(const QString& kod) {
  // Rows belong to a saved header.
  if (kayitNo() <= 0) return false;
  const bool written = rates().Islem_Kur_Ekle(kod);
  if (written && TableIslemKur.active() && !TableIslemKur.editing()) TableIslemKur.requery();
  return written;
}

double Ticari_Belge::Belge_Doviz_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (tutar == 0 || hedef.isEmpty() || kaynak.isEmpty()) return 0;
  if (kayitNo() > 0) return rates().Belge_Doviz_Cevir(hedef, kaynak, tutar);
  // A header not saved yet has no rows: today's rates, which its first save
  // writes as its rows.
  const RateConversion r = DataModule2->Doviz_Cevir(hedef, kaynak, tutar);
  if (!r.ok())
    throw UserError(r.missingCurrency + QStringLiteral(" İçin Döviz Kuru Bulunamadı...!"),
                    QStringLiteral("Döviz Kuru"));
  return r.amount;
}

void Ticari_Belge::postHeader() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (!h.editing()) h.edit();
  h.post();
}

void Ticari_Belge::Kurlari_Tamamla() {
  {
    Transaction t(c_);
    rates().Kurlari_Yaz();
    t.commit();
  }
  Islem_Kur_Ac(1);
}

void Ticari_Belge::Kur_Bilgisi(QWidget* owner) {
  if (kayitNo() <= 0 || TableSatis_Isl_Irs.editing()) return;
  Kurlari_Tamamla();

  WindowRequest r{QStringLiteral("TFormislem_Kuru")};
  r.dataSource = &TableIslemKur;
  r.owner = owner;
  r.showing = Showing::Modal;
  QVariant saved;
  windows::exec(r, &saved);
  if (iptal() || !saved.toBool() || odemeSatiriVar() || Onay_Bekliyor()) return;
  Kurlari_Uygula();
}

QChar Ticari_Belge::Kurlari_Uygula() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  Transaction t(c_);
  Kalemleri_Kilitle();
  const QChar sinif = rates().Kur_Sinifi(Yerel_Para_Kodu);
  if (sinif == QLatin1Char('L')) {
    // Only a header whose amounts depend on a rate is posted again.
    auto foreignUnit = [&h](const char* unit, const char* amount) {
      const QString u = textOf(h, QLatin1String(unit));
      return u != QLatin1String("%") && foreignCode(u) && numberOf(h, QLatin1String(amount)) > 0;
    };
    if (foreignCode(textOf(h, QStringLiteral("Kalan_Kur"))) || foreignUnit("Gen_Ind_Kur", "Gen_Ind_Mik") ||
        foreignUnit("Gen_Mas_Kur", "Gen_Mas_Mik"))
      postHeader();
    t.commit();
    return sinif;
  }

  const qint64 current = s.active() && !s.isEmpty() ? valueOf(s, QStringLiteral("Kayit_No")).toLongLong() : 0;
  s.disableControls();
  try {
    if (sinif == QLatin1Char('K')) {
      rates().Yerel_Tutarlari_Olcekle(Yerel_Para_Kodu);
      Seri_Fiyat_Guncelle();
      if (s.active()) s.requery();
      if (Kur_Tutarlari_Olceklendi) Kur_Tutarlari_Olceklendi();
    } else {
      // Every line with a foreign amount priced anew at the new rates: a
      // foreign price, or a discount or expense fixed in a foreign currency,
      // whose local share moves with the rate too.
      // Each line is its own previous state, so the price and the profit
      // stay as they are and only the amounts follow the rates.
      Islem yenileme(*this, Belge_Islemi::Kur_Yenileme);
      const Satir_Onceki kept = onceki_;
      try {
        for (s.first(); !s.eof(); s.next()) {
          if (!foreignCode(textOf(s, QStringLiteral("Fiyat_Kur"))) && !fixedForeignAmount(s)) continue;
          s.edit();
          Onceki_Al();
          postOrCancel(s);
        }
      } catch (...) {
        onceki_ = kept;
        throw;
      }
      onceki_ = kept;
    }
    if (current > 0) s.locate(QStringLiteral("Kayit_No"), current);
  } catch (...) {
    s.enableControls();
    throw;
  }
  s.enableControls();
  postHeader();
  t.commit();
  return sinif;
}

std::optional<QVariant> Ticari_Belge::kurSatiri(const QString& kod) const {
  if (kayitNo() <= 0 || kod.isNull()) return std::nullopt;
  for (const QVector<QVariant>& r :
       c_.rowsOnce(QStringLiteral("Select Kisaltma, Kur From Islem_Kur Where Islem_No = :no Order By Kayit_No"),
                   {{QStringLiteral("no"), kayitNo()}}))
    if (!r.at(0).isNull() && turkish::compare(r.at(0).toString(), kod) == 0) return r.at(1);
  return std::nullopt;
}

QVariantList Ticari_Belge::Doviz_Karsiliklari(double tutar1, double tutar2, bool tutarli) const {
  QVector<std::pair<QString, double>> kurlar;
  for (const QVector<QVariant>& r :
       c_.rowsOnce(QStringLiteral("Select Kisaltma, Kur From Islem_Kur Where Islem_No = :no Order By Kayit_No"),
                   {{QStringLiteral("no"), kayitNo()}}))
    kurlar.append({r.at(0).toString(), r.at(1).toDouble()});
  QVariantList rows;
  for (const auto& [kod, kur] : kurlar) {
    QStringList row{kod, QString(), QString()};
    if (tutarli && kur > 0) {
      row[1] = displayformat::formatNumber(Fiyat_Formati, tutar1 / kur);
      row[2] = displayformat::formatNumber(Fiyat_Formati, tutar2 / kur);
    }
    rows << QVariant(row);
  }
  return rows;
}

void Ticari_Belge::Dovizli_Fiyat(QWidget* owner) {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.active() || (s.isEmpty() && !s.editing())) return;
  if (s.editing()) s.post();

  const double miktar = numberOf(s, QStringLiteral("Miktar"));
  // A line without quantity has no unit price.
  const QVariantList rows =
      miktar != 0 ? Doviz_Karsiliklari(numberOf(s, QStringLiteral("TLTutar")) / miktar,
                                       numberOf(s, QStringLiteral("Kalan")) / miktar)
                  : Doviz_Karsiliklari(0, 0, false);

  WindowRequest r{QStringLiteral("TFormDovizSatisFiyat")};
  r.owner = owner;
  r.showing = Showing::Modal;
  r.extra.insert(QStringLiteral("rows"), rows);
  QVariant choice;
  if (windows::exec(r, &choice) != QDialog::Accepted) return;
  const QStringList chosen = choice.toStringList();
  if (chosen.size() < 3) return;
  const QString fiyat =
      textOf(s, QStringLiteral("Kdv_Dahil")) != QStringLiteral("Dahil Değil") ? chosen.at(2) : chosen.at(1);
  // A currency without a rate offers no price to take.
  if (fiyat.trimmed().isEmpty()) return;
  const bool started = !s.editing();
  if (started) s.edit();
  s.field(QStringLiteral("Fiyat")).setValue(TDataModule2::Sayiya_Cevir(fiyat));
  s.field(QStringLiteral("Fiyat_Kur")).setValue(chosen.at(0));
  if (started) s.post();
}

// ---------------------------------------------------------------------------
// Header posting

bool Ticari_Belge::faturalandi() const {
  Dataset& h = const_cast<Dataset&>(TableSatis_Isl_Irs);
  if (!h.active() || h.isEmpty()) return false;
  const qint64 fatura = qint64(numberOf(h, QStringLiteral("Irs_Kayit_No")));
  if (fatura <= 0) return false;
  return c_.scalar(QStringLiteral("Select Count(*) From Satis_Islem Where Kayit_No = :k"),
                   {{QStringLiteral("k"), fatura}})
             .toLongLong() > 0;
}

// The stock an invoice relies on stays where it is.
void Ticari_Belge::requireNotInvoiced() const {
  if (!faturalandi()) return;
  notice(QStringLiteral("Faturalandırılmış İrsaliyede Bu İşlemi Yapamazsınız...!"), QStringLiteral("Faturalı İrsaliye"),
         1);
  abortOperation();
}

bool Ticari_Belge::Baslik_Cari_Eksik() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.active() || !h.editing()) return false;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  const bool cariGerekir = !(tur && tur->cariYok);
  return cariGerekir &&
         (textOf(h, QStringLiteral("Musteri_No")).isEmpty() || textOf(h, QStringLiteral("Ad")).isEmpty());
}

bool Ticari_Belge::Baslik_Kaydet() {
  Dataset& h = TableSatis_Isl_Irs;
  if (h.editing()) {
    const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
    if (Baslik_Cari_Eksik()) return false;
    // An invoice needs its posting profile.
    if (tur && tur->fatura && textOf(h, QStringLiteral("Faturalandi")).isEmpty()) {
      dialogs::warning(QStringLiteral("Lütfen Fiş Türünü Belirleyiniz...!"), QStringLiteral("Fiş Türü"));
      return false;
    }
    h.post();
  }
  Dataset& s = TableSatis_Alt_Irs;
  if (s.active() && s.editing() && !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty()) s.post();
  return !h.editing();
}

bool Ticari_Belge::Baslik_Kaydet_Kontrol() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.editing()) return true;
  try {
    Baslik_Kaydet();
  } catch (const Abort&) {
  }
  return !h.editing();
}

bool Ticari_Belge::Satir_Kaydet_Kontrol() {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.active() || !s.editing()) return true;
  if (!textOf(s, QStringLiteral("Mal_Kodu")).isEmpty()) guard([&s] { s.post(); });
  return !s.editing();
}

bool Ticari_Belge::Bekleyenleri_Kaydet_Ya_Da_Birak() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  const auto birakilsin = [] {
    return dialogs::question(QStringLiteral("Aktif Kayıttaki Değişiklikleri Kaydetmek İstiyormusunuz...?"),
                             QStringLiteral("Kayıt Değişikliği")) != dialogs::Answer::Yes;
  };
  if (!Baslik_Kaydet_Kontrol()) {
    if (!birakilsin()) return false;
    if (s.active() && s.editing()) s.cancel();
    h.cancel();
  }
  if (!Satir_Kaydet_Kontrol()) {
    if (!birakilsin()) return false;
    s.cancel();
  }
  return true;
}

void Ticari_Belge::Kdv_Kaldir() {
  const SqlParams p{{QStringLiteral("no"), kayitNo()}, {QStringLiteral("haric"), QStringLiteral("Dahil Değil")}};
  const QString resets = QStringLiteral(
      "Kdv = 0, Kalan = TLTutar, Kalan_Kendi = Kalan_Kdvsiz_Kendi, G_Kalan = Y_TLTutar, T_Kalan = Y_TLTutar, "
      "Kdv_Hes = 0, KDV_O = 0");
  Transaction t(c_);
  // The lines change in statements: their shares are read anew.
  defter_.reset();
  // VAT-excluded lines that still carry VAT; one without VAT is left as it
  // is (its remainder may hold more than its VAT-free amount, e.g. OTV).
  c_.exec(QStringLiteral("Update Satis_Alt Set ") + resets +
              QStringLiteral(" Where Islem_No = :no And Kdv_Dahil = :haric And Kdv <> 0"),
          p);
  // A VAT-inclusive price becomes the price without VAT; every expression
  // reads the row as it was before the statement.
  c_.exec(QStringLiteral("Update Satis_Alt Set Tutar = ((Fiyat * 100) / (KDV_O + 100)) * Miktar, "
                         "Fiyat = ((Fiyat * 100) / (KDV_O + 100)), "
                         "G_Tutar = ((Fiyat * 100) / (KDV_O + 100)) * Miktar, Kdv_Dahil = :haric, ") +
              resets + QStringLiteral(" Where Islem_No = :no And (Kdv_Dahil Is Null Or Kdv_Dahil <> :haric)"),
          p);
  t.commit();
}

void Ticari_Belge::Baslik_Kaydet_Sonrasi() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  const qint64 key = kayitNo();
  const Baslik_Onceki eski = baslikOnceki_;
  {
    Islem sonrasi(*this, Belge_Islemi::Baslik_Sonrasi);
    if (textOf(h, QStringLiteral("Kdv_Ayri")) == QLatin1String("Y")) {
      Kdv_Kaldir();
      Seri_Fiyat_Guncelle();
    }
    if (Baslik_Satirlari_Yazilacak) Baslik_Satirlari_Yazilacak();
    const QString cari = textOf(h, QStringLiteral("Cari_Kod"));
    const QDate tarih = valueOf(h, QStringLiteral("Tarih")).toDate();
    const bool cariDegisti = !eski.Cari_Kod.isEmpty() && eski.Cari_Kod != cari;
    const bool tarihDegisti = eski.Tarih.isValid() && eski.Tarih != tarih;
    if (cariDegisti || tarihDegisti) {
      // The lines carry the header's customer and date.
      c_.exec(
          QStringLiteral("Update Satis_Alt Set Musteri_No = :musteri, Tarih = :tarih, Ay = :ay Where Islem_No = :no"),
          {{QStringLiteral("musteri"), valueOf(h, QStringLiteral("Musteri_No"))},
           {QStringLiteral("tarih"), valueOf(h, QStringLiteral("Tarih"))},
           {QStringLiteral("ay"), tarih.isValid() ? TDataModule1::Ay_Kodu(tarih) : QString()},
           {QStringLiteral("no"), key}});
    }
    // A purchase whose supplier changed moves its lines' price history; one
    // whose supplier or date changed may make its lines the items' last
    // purchases again (the kind says which).
    const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
    const bool sonAlis = tur && setting(QStringLiteral("Son_Alis_Uyg")) == kTrue;
    const bool kartYenilenir = sonAlis && tur->sonAlisBaslikla && (cariDegisti || tarihDegisti);
    const bool gecmisYenilenir = kartYenilenir || (sonAlis && tur->alisGecmisiCariyle && cariDegisti);
    if (cariDegisti) {
      const bool seriVar = c_.scalar(QStringLiteral("Select Count(*) From Seri_No Where Islem_No In "
                                                    "(Select Kayit_No From Satis_Alt Where Islem_No = :no)"),
                                     {{QStringLiteral("no"), key}})
                               .toLongLong() > 0;
      if (seriVar || gecmisYenilenir) Seri_Fiyat_Guncelle();
    }
    if (gecmisYenilenir && s.active()) {
      // Every stock line's price history moves from the old supplier to the
      // new one (or takes the new date); the card's last purchase is read
      // again from the purchases as they now stand.
      const Satir_Onceki kept = onceki_;
      s.requery();
      for (s.first(); !s.eof(); s.next()) {
        if (textOf(s, QStringLiteral("Stok")) != QLatin1String("EVET")) continue;
        Onceki_Al();
        if (kartYenilenir) Son_Alis_Guncelle(true);
        Alis_Fiyat_Takip(cariDegisti ? eski.Cari_Kod : QString());
      }
      onceki_ = kept;
    }
  }
  const QString iptalDurumu = textOf(h, QStringLiteral("Kalan_Banka"));
  const bool yeniBaslik = eski.Personel_No.startsWith(QLatin1String("Insert"));
  const Islem_Turu_Kurali* turu = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  // Lines that never move stock have nothing to leave or bring back: the
  // switch alone says the document is cancelled.
  const bool stokTutmaz = turu && turu->stokTutmaz;
  if (!yeniBaslik && iptalDurumu != eski.Kalan_Banka && (iptalDurumu == kTrue || eski.Kalan_Banka == kTrue)) {
    if (!stokTutmaz) iptalYurut(iptalDurumu == kTrue);
  } else if (!yeniBaslik && fatura() && iptalDurumu != kTrue && turu && !turu->stokYonu.isEmpty()) {
    // An invoice given a profile that posts stock, where the one before did
    // not (or there was none), or one that does not after one that did: its
    // lines post their stock as new ones, or take it back and stay.
    const bool stoklu = profil().Stok_Entegre == kTrue;
    if (stoklu != (eski.Stok_Entegre == kTrue)) iptalYurut(!stoklu, false);
  }
  oranlariYaz();
  if (Baslik_Kaydedildi) Baslik_Kaydedildi();
  baslikOnceki_.Kalan_Banka = iptalDurumu;
  baslikOnceki_.Cari_Kod = textOf(h, QStringLiteral("Cari_Kod"));
  baslikOnceki_.Tarih = valueOf(h, QStringLiteral("Tarih")).toDate();
  baslikOnceki_.Personel_No = textOf(h, QStringLiteral("Personel_No"));
}

// The cancel walk: a cancelled document's lines leave stock and give back
// what they did (the source lines they delivered too, also a line outside
// stock); a reinstated one's lines with a remainder come back as new.
// The same walk follows an invoice's posting profile when it starts or stops
// posting stock (iptalden false: no word of lost serials is a cancel's, and
// the lines go on delivering their source lines).
void Ticari_Belge::iptalYurut(bool iptal, bool iptalden) {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.active()) return;
  Islem yurutme(*this, Belge_Islemi::Iptal_Yurutme);
  Islem kilit(*this, Belge_Islemi::Iptal);
  const Satir_Onceki kept = onceki_;
  // Serial and lot rows go with a cancelled line; the user is told which
  // lines lost them, to enter them again should the note be reinstated.
  QStringList kaybolan;
  auto hasDetails = [this](qint64 satir) {
    const SqlParams p{{QStringLiteral("k"), satir}};
    return c_.scalar(QStringLiteral("Select Count(*) From Seri_No Where Islem_No = :k"), p).toLongLong() +
               c_.scalar(QStringLiteral("Select Count(*) From Seri_No_Yeni Where Islem_No = :k"), p).toLongLong() +
               c_.scalar(QStringLiteral("Select Count(*) From Lot_Takibi Where Islem_No = :k"), p).toLongLong() >
           0;
  };
  s.requery();
  for (s.first(); !s.eof(); s.next()) {
    if (iptal) {
      if (textOf(s, QStringLiteral("Stok")) == QLatin1String("HAYIR")) {
        if (iptalden && numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0) {
          Iade_Baglantisi_Coz();
          s.refreshRecord();
        }
        continue;
      }
      if (hasDetails(valueOf(s, QStringLiteral("Kayit_No")).toLongLong()))
        kaybolan << QString(textOf(s, QStringLiteral("Mal_Kodu")) + QLatin1Char(' ') + textOf(s, QStringLiteral("Mal_Adi")))
                        .trimmed();
      s.edit();
      Onceki_Al();
      Satir_Durumu = QStringLiteral("Degis");
      s.field(QStringLiteral("Stok")).setValue(QStringLiteral("HAYIR"));
      postOrCancel(s);
      Satir_Etkilerini_Geri_Al(iptalden);
    } else {
      if (numberOf(s, QStringLiteral("Kalan_Miktar")) <= 0 ||
          textOf(s, QStringLiteral("Stok")) == QLatin1String("EVET"))
        continue;
      s.edit();
      // Posted as a new line: its whole quantity takes effect.
      onceki_ = Satir_Onceki{};
      Satir_Durumu = QStringLiteral("Yeni");
      s.field(QStringLiteral("Stok")).setValue(QStringLiteral("EVET"));
      postOrCancel(s);
    }
  }
  onceki_ = kept;
  Satir_Durumu = QStringLiteral("Degis");
  if (!kaybolan.isEmpty() && iptalden)
    afterCommit([kaybolan] {
      dialogs::warning(QStringLiteral("İptal Edilen Satırların Seri Numarası ve Lot Bilgileri Silindi; İptal "
                                      "Kaldırılırsa Yeniden Girilmelidir:\n") +
                           kaybolan.join(QLatin1Char('\n')),
                       QStringLiteral("İptal İrsaliye"));
    });
}

// The header's general discount and expense as shares of every line.
void Ticari_Belge::oranlariYaz() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  const double toplam = numberOf(h, QStringLiteral("Toplam_Fiyat"));
  if (toplam <= 0 || !s.active()) return;
  const double indirim = numberOf(h, QStringLiteral("Toplam_Ind")) - numberOf(h, QStringLiteral("Toplam_Indirim"));
  const double masraf = numberOf(h, QStringLiteral("Toplam_Mas")) - numberOf(h, QStringLiteral("Toplam_Masraf"));
  const double indOran = indirim * 100 / toplam;
  const double masOran = masraf * 100 / toplam;
  // Only the lines whose shares differ are written: a save that keeps the
  // general discount and expense touches no line. The totals' ledger knows
  // the shares its lines hold; without it the lines are counted.
  const qint64 key = kayitNo();
  const qint64 farkli =
      defterGecerli()
          ? defter_->oraniFarkliSatirlar(indOran, masOran)
          : c_.scalar(QStringLiteral("Select Count(*) From Satis_Alt Where Islem_No = :no And "
                                     "(Coalesce(Fat_Ind_Oran, 0) <> :ind Or Coalesce(Fat_Mas_Oran, 0) <> :mas)"),
                      {{QStringLiteral("no"), key}, {QStringLiteral("ind"), indOran}, {QStringLiteral("mas"), masOran}})
                .toLongLong();
  if (farkli == 0) return;
  // Shares that round alike to four decimals of a percent count as equal: a
  // change below that writes no line.
  auto dortHane = [](double x) { return std::trunc(x / 0.0001 + 0.5) * 0.0001; };
  auto ayni = [&](double ind, double mas) {
    return dortHane(ind) == dortHane(indOran) && dortHane(mas) == dortHane(masOran);
  };
  {
    bool hepsiAyni = true;
    QSqlQuery& q = c_.run(QStringLiteral("Select Distinct Coalesce(Fat_Ind_Oran, 0), Coalesce(Fat_Mas_Oran, 0) "
                                         "From Satis_Alt Where Islem_No = :no"),
                          {{QStringLiteral("no"), key}});
    while (hepsiAyni && q.next()) hepsiAyni = ayni(q.value(0).toDouble(), q.value(1).toDouble());
    c_.release(q);
    if (hepsiAyni) return;
  }
  Islem yazim(*this, Belge_Islemi::Oran_Yazimi);
  Kalemleri_Kilitle();
  const qint64 current = !s.isEmpty() ? valueOf(s, QStringLiteral("Kayit_No")).toLongLong() : 0;
  s.disableControls();
  try {
    s.requery();
    for (s.first(); !s.eof(); s.next()) {
      if (ayni(numberOf(s, QStringLiteral("Fat_Ind_Oran")), numberOf(s, QStringLiteral("Fat_Mas_Oran")))) continue;
      s.edit();
      Onceki_Al();
      s.field(QStringLiteral("Fat_Ind_Oran")).setValue(indOran);
      s.field(QStringLiteral("Fat_Mas_Oran")).setValue(masOran);
      postOrCancel(s);
    }
    if (current > 0) s.locate(QStringLiteral("Kayit_No"), current);
  } catch (...) {
    s.enableControls();
    throw;
  }
  s.enableControls();
}

void Ticari_Belge::Iptal_Et() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  requireNotInvoiced();
  if (Iptal_Edilecek) Iptal_Edilecek();
  Islem iptal(*this, Belge_Islemi::Iptal);
  const bool started = !h.editing();
  try {
    Transaction t(c_);
    Kalemleri_Kilitle();
    if (started) h.edit();
    h.field(QStringLiteral("Kalan_Banka"))
        .setValue(textOf(h, QStringLiteral("Kalan_Banka")) == kTrue ? QStringLiteral("False") : QStringLiteral("True"));
    if (started) h.post();
    t.commit();
  } catch (...) {
    // A walk that failed leaves the document as it was: the switch is not
    // left turned in a header waiting to be saved. Given up once the
    // transaction has ended, the lines follow the rows it left.
    if (started && h.editing()) {
      try {
        h.cancel();
      } catch (...) {
      }
    }
    throw;
  }
}

bool Ticari_Belge::Belge_Sil() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return false;
  if (Onay_Bekliyor()) return false;
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?\n"
                                       "Stok ve Cari deki Bütün Kayıtları Etkileyecek Bir İşlem yapıyorsunuz...!"),
                        QStringLiteral("Kayıt Sil")) != dialogs::Answer::Yes)
    return false;
  if (h.editing()) h.cancel();
  h.deleteRecord();
  return true;
}

// Before a header row goes: each line gives back what it did and leaves
// stock, then the lines, rate rows and print extras go, in the delete's
// transaction.
void Ticari_Belge::belgeyiBosalt() {
  requireNotInvoiced();
  // The header first: the delete's hook gives back its counter.
  Baslik_Kilitle();
  if (Belge_Silinecek) Belge_Silinecek();
  Kalemleri_Kilitle();
  Islem iptal(*this, Belge_Islemi::Iptal);
  Islem yurutme(*this, Belge_Islemi::Iptal_Yurutme);
  Dataset& s = TableSatis_Alt_Irs;
  const qint64 key = kayitNo();
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
  const QString yon = tur ? tur->stokHareketi : QString();
  struct Kalem {
    QString kod, depo;
  };
  QVector<Kalem> stoklu;
  if (s.active()) {
    s.requery();
    for (s.first(); !s.eof(); s.next()) {
      if (textOf(s, QStringLiteral("Stok")) == QLatin1String("HAYIR")) {
        // Its source line counts it no more, though it moved no stock.
        if (numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0) Iade_Baglantisi_Coz();
        continue;
      }
      Satir_Etkilerini_Geri_Al();
      stoklu.append({textOf(s, QStringLiteral("Mal_Kodu")), textOf(s, QStringLiteral("Depo"))});
    }
  }
  const SqlParams no{{QStringLiteral("no"), key}};
  c_.exec(QStringLiteral(
              "Delete From Satis_Alt_Devam Where Kayit_no In (Select Kayit_No From Satis_Alt Where Islem_No = :no)"),
          no);
  c_.exec(QStringLiteral("Delete From Satis_Alt Where Islem_No = :no"), no);
  c_.exec(QStringLiteral("Delete From Islem_Kur Where Islem_No = :no"), no);
  c_.exec(QStringLiteral("Delete From Fatura_Isl Where Islem_no = :no"), no);
  if (!yon.isEmpty())
    for (const Kalem& k : stoklu) DataModule1->Stok_Etkile(k.kod, k.kod, yon, k.depo, k.depo);
}

void Ticari_Belge::Pencereye_Bagla(QWidget* window, Dataset& turler) {
  turler.name = QStringLiteral("TableIslem_Turu");
  turler.setConnection(&c_);
  turler.setTableName(QStringLiteral("Islem_Turu"));
  windows::publishDataset(window, QStringLiteral("TableIslem_Turu"), &turler);
  windows::publishDataset(window, QStringLiteral("TableSatis_Isl_Irs"), &TableSatis_Isl_Irs);
  windows::publishDataset(window, QStringLiteral("TableSatis_Alt_Irs"), &TableSatis_Alt_Irs);
  windows::publishDataset(window, QStringLiteral("TableIslemKur"), &TableIslemKur);
}

void Degisiklik_Kapanisi(const std::function<bool()>& bekliyor, const std::function<void()>& kaydet,
                         const std::function<void()>& vazgec) {
  if (!bekliyor()) return;
  if (dialogs::question(QStringLiteral("Aktif Değişiklikleri Kaydetmek İstiyormusunuz...?"),
                        QStringLiteral("Değişiklik")) == dialogs::Answer::Yes) {
    kaydet();
    if (bekliyor())
      notice(QStringLiteral("Yapılan Değikliklerin Kaydedilmesi İçin Yeterince Veri Girişi Yapılmamış"),
             QStringLiteral("Değişiklik Kaydı"), 1);
  }
  if (bekliyor()) vazgec();
}
