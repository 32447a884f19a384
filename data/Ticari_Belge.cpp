#include "data/Ticari_Belge.h"

#include <QDateTime>
#include <QDialog>
#include <QSqlQuery>
#include <QVariantMap>
#include <optional>

#include "data/Belge_Toplam.h"
#include "data/Counters.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Kur.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Hesapla.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kLockText = QStringLiteral("İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!");
const QString kLockTitle = QStringLiteral("İptal İrsaliye");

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
      ADOQueryMusteri_Bilgi(&connection,
                            QStringLiteral("Select Musteri_No, Satis_Tipi, Vade_Opsiyon, Opsiyon_Turu From Musteri")),
      c_(connection) {
  TableSatis_Isl_Irs.name = QStringLiteral("TableSatis_Isl_Irs");
  TableSatis_Alt_Irs.name = QStringLiteral("TableSatis_Alt_Irs");
  TableIslemKur.name = QStringLiteral("TableIslemKur");
  ADOQuerySatis_ALt_D.name = QStringLiteral("ADOQuerySatis_ALt_D");
  TableFat_Isl.name = QStringLiteral("TableFat_Isl");
  ADOQueryMusteri_Bilgi.name = QStringLiteral("ADOQueryMusteri_Bilgi");
  TableSatis_Isl_Irs.setUpdateTable(QStringLiteral("Satis_Islem"));
  TableSatis_Alt_Irs.setUpdateTable(QStringLiteral("Satis_Alt"));
  TableIslemKur.setUpdateTable(QStringLiteral("Islem_Kur"));
  ADOQuerySatis_ALt_D.setUpdateTable(QStringLiteral("Satis_Alt_Devam"));
  TableFat_Isl.setUpdateTable(QStringLiteral("Fatura_Isl"));

  TableSatis_Alt_Irs.setParamsFrom(&TableSatis_Isl_Irs);
  TableIslemKur.setParamsFrom(&TableSatis_Isl_Irs);
  TableFat_Isl.setParamsFrom(&TableSatis_Isl_Irs);
  ADOQuerySatis_ALt_D.setParamsFrom(&TableSatis_Alt_Irs);
  wireHeader();
  wireLines();
  wireRates();
}

Ticari_Belge::~Ticari_Belge() {
  // Details first: each listens to the dataset above it.
  ADOQuerySatis_ALt_D.close();
  TableFat_Isl.close();
  TableIslemKur.close();
  TableSatis_Alt_Irs.close();
  TableSatis_Isl_Irs.close();
}

namespace {

QString linesSql(Connection& c) {
  // Ana_Sistem2 holds one row of company settings.
  QString grupSirasi;
  QSqlQuery& q = c.run(QStringLiteral("Select Grup_Sirasi From Ana_Sistem2"), {});
  if (q.next()) grupSirasi = q.value(0).toString();
  c.release(q);
  return QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No ") +
         (grupSirasi == kTrue ? QStringLiteral("Order By Grup") : QStringLiteral("Order By Sira_Numarasi"));
}

}  // namespace

void Ticari_Belge::openAll() {
  ADOQueryMusteri_Bilgi.close();
  ADOQueryMusteri_Bilgi.open();
  TableSatis_Isl_Irs.open();
  for (Dataset* d : {&TableSatis_Alt_Irs, &TableIslemKur, &TableFat_Isl, &ADOQuerySatis_ALt_D})
    if (!d->active()) d->open();
}

void Ticari_Belge::Turu_Ac(const QString& islemTuru, const QString& orderBy) {
  TableSatis_Isl_Irs.close();
  TableSatis_Isl_Irs.setSql(QStringLiteral("Select * From Satis_Islem Where Islem_Turu=:Islem_Turu ") + orderBy);
  TableSatis_Isl_Irs.setParam(QStringLiteral("Islem_Turu"), islemTuru);
  TableSatis_Alt_Irs.setSql(linesSql(c_));
  openAll();
}

void Ticari_Belge::Kayit_Ac(qint64 kayitNo) {
  TableSatis_Isl_Irs.close();
  TableSatis_Isl_Irs.setSql(QStringLiteral("Select * From Satis_Islem Where Kayit_No=:Kayit_No"));
  TableSatis_Isl_Irs.setParam(QStringLiteral("Kayit_No"), kayitNo);
  TableSatis_Alt_Irs.setSql(linesSql(c_));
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

void Ticari_Belge::wireHeader() {
  Dataset& h = TableSatis_Isl_Irs;
  h.addCalculatedField(QStringLiteral("Vade_Gun"), FieldType::Integer);
  h.addCalculatedField(QStringLiteral("Toplam_Bedel"), FieldType::Float);
  h.addCalculatedField(QStringLiteral("Yuzde_Mas"), FieldType::Float);
  h.addLookupField(QStringLiteral("Satis_Tipi"), FieldType::String, &ADOQueryMusteri_Bilgi,
                   QStringLiteral("Musteri_No"), QStringLiteral("Musteri_No"), QStringLiteral("Satis_Tipi"))
      .displayWidth = 5;
  h.addLookupField(QStringLiteral("Mus_Opsiyon"), FieldType::Float, &ADOQueryMusteri_Bilgi,
                   QStringLiteral("Musteri_No"), QStringLiteral("Musteri_No"), QStringLiteral("Vade_Opsiyon"));
  h.addLookupField(QStringLiteral("Mus_Opsiyon_Tur"), FieldType::String, &ADOQueryMusteri_Bilgi,
                   QStringLiteral("Musteri_No"), QStringLiteral("Musteri_No"), QStringLiteral("Opsiyon_Turu"));
  // Computed while the rows are read, before the dataset counts as open:
  // the fields are read directly.
  h.onCalcFields = [](Dataset& d) {
    auto number = [&d](const char* name) { return d.field(QLatin1String(name)).asFloat(); };
    const QDateTime vade = d.field(QStringLiteral("Vade_Opsiyonu")).asDateTime();
    const QDateTime tarih = d.field(QStringLiteral("Tarih")).asDateTime();
    d.field(QStringLiteral("Vade_Gun"))
        .setValue(vade.isValid() && tarih.isValid() ? QVariant(tarih.date().daysTo(vade.date())) : QVariant());
    d.field(QStringLiteral("Toplam_Bedel")).setValue(number("Kdv_Matrah") + number("Kdv"));
    const double fiyat = number("Toplam_Fiyat");
    d.field(QStringLiteral("Yuzde_Mas")).setValue(fiyat > 0 ? number("Toplam_Mas") * 100 / fiyat : 0.0);
  };
  h.beforePost = [this](Dataset&) { Baslik_Kaydet_Oncesi(); };
  // The first save writes the rate rows on the key the engine gave the
  // header, in the save's own transaction: header and rates or neither.
  h.afterPost = [this](Dataset& d) {
    if (!oldValueOf(d, QStringLiteral("Kayit_No")).isNull()) return;
    const qint64 key = valueOf(d, QStringLiteral("Kayit_No")).toLongLong();
    if (key <= 0) return;
    Islem_Kur(c_, key, valueOf(d, QStringLiteral("Tarih")).toDate()).Kurlari_Yaz();
  };
}

bool Ticari_Belge::Belge_Toplamlari_Hesapla() {
  Dataset& h = TableSatis_Isl_Irs;
  if (setting(QStringLiteral("Alt_Toplam_Hesapma")) == kTrue || !h.editing()) return false;
  // The saved lines, read in one statement: a line's own save has written
  // it already inside the same transaction.
  std::vector<Toplam_Satiri> satirlar;
  QSqlQuery& q = c_.run(QStringLiteral("Select Kdv_Hes, KDV_O, Masraf_Miktari, Indirim_Miktari, Tutar, Fiyat_Kur, "
                                       "TLTutar, Opsiyon_Turu, Opsiyon, Mal_Adi, Miktar, Miktar_Birim From Satis_Alt "
                                       "Where Islem_No = :no Order By Sira_Numarasi, Kayit_No"),
                        {{QStringLiteral("no"), kayitNo()}});
  while (q.next()) {
    Toplam_Satiri t;
    t.Kdv_Hes = q.value(0).toDouble();
    t.KDV_O = q.value(1).toDouble();
    t.Masraf_Miktari = q.value(2).toDouble();
    t.Indirim_Miktari = q.value(3).toDouble();
    t.Tutar = q.value(4).toDouble();
    t.Fiyat_Kur = q.value(5).toString();
    t.TLTutar = q.value(6).toDouble();
    t.Opsiyon_Turu = q.value(7).toString();
    t.Opsiyon = q.value(8).toDouble();
    t.Mal_Adi = q.value(9).toString();
    t.Miktar = q.value(10).toDouble();
    t.Miktar_Birim = q.value(11).toString();
    satirlar.push_back(t);
  }
  c_.release(q);
  const Belge_Toplamlari t = ::Belge_Toplamlari_Hesapla(
      satirlar,
      [this](double tutar, const QString& kaynak, const QString& hedef) {
        return Belge_Doviz_Cevir(hedef, kaynak, tutar);
      },
      Yerel_Para_Kodu);
  h.field(QStringLiteral("Kdv")).setValue(t.Kdv);
  h.field(QStringLiteral("Toplam_Fiyat")).setValue(t.Toplam_Fiyat);
  h.field(QStringLiteral("Toplam_Indirim")).setValue(t.Toplam_Indirim);
  h.field(QStringLiteral("Toplam_Masraf")).setValue(t.Toplam_Masraf);
  h.field(QStringLiteral("Kdv_Matrah")).setValue(t.Kdv_Matrah);
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  if (t.Vade_Gun && tarih.isValid())
    h.field(QStringLiteral("Vade_Opsiyonu")).setValue(QDateTime(tarih.date().addDays(*t.Vade_Gun), QTime()));
  if (setting(QStringLiteral("Aciklama_Ekle")) == kTrue) setIfPresent(h, QStringLiteral("Aciklama"), t.Aciklama);
  return true;
}

void Ticari_Belge::Baslik_Kaydet_Oncesi() {
  Dataset& h = TableSatis_Isl_Irs;
  if (setting(QStringLiteral("Tek_Sip_Denetle")) == kTrue && textOf(h, QStringLiteral("Kalan_Kart_No")).isEmpty()) {
    dialogs::warning(QStringLiteral("Lütfen Evrak Denetim Türünü Belirtiniz...!"), QStringLiteral("Evrak Denetim Türü"));
    abortOperation();
  }
  if (!toplamAtlanir()) Belge_Toplamlari_Hesapla();

  Baslik_Toplam_Degerleri b;
  auto n = [&h](const char* f) { return numberOf(h, QLatin1String(f)); };
  auto t = [&h](const char* f) { return textOf(h, QLatin1String(f)); };
  b.Kdv_Matrah = n("Kdv_Matrah");
  b.Kdv = n("Kdv");
  b.Gen_Ind_Mik = n("Gen_Ind_Mik");
  b.Gen_Ind_Kur = t("Gen_Ind_Kur");
  b.Gen_Mas_Mik = n("Gen_Mas_Mik");
  b.Gen_Mas_Kur = t("Gen_Mas_Kur");
  b.Kdv_Ayri = t("Kdv_Ayri");
  b.Kdv_Indirimi = n("Kdv_Indirimi");
  b.Toplam_Indirim = n("Toplam_Indirim");
  b.Toplam_Masraf = n("Toplam_Masraf");
  b.Toplam_Fiyat = n("Toplam_Fiyat");
  b.Gen_Ind_Tur = t("Gen_Ind_Tur");
  b.Yuvarlama = n("Yuvarlama");
  b.Kalan_Kur = t("Kalan_Kur");
  Baslik_Toplam_Hesapla(
      b, int(settingNumber(QStringLiteral("Duyar_Hane_Sayisi"))),
      [this](double tutar, const QString& kaynak, const QString& hedef) {
        return Belge_Doviz_Cevir(hedef, kaynak, tutar);
      },
      Yerel_Para_Kodu);
  const std::pair<const char*, double> written[] = {
      {"Kdv_Matrah", b.Kdv_Matrah},     {"Kdv", b.Kdv},           {"Kdv_Eski", b.Kdv_Eski},
      {"Toplam_Ind", b.Toplam_Ind},     {"Toplam_Mas", b.Toplam_Mas}, {"Yuvarlama", b.Yuvarlama},
      {"Genel_Toplam", b.Genel_Toplam}, {"Kalan_Miktar", b.Kalan_Miktar}, {"Yuzde_Ind", b.Yuzde_Ind}};
  for (const auto& [name, value] : written) setIfPresent(h, QLatin1String(name), value);

  // Numbered kinds take the next delivery-note number when none was typed;
  // the others keep the other party's number.
  const Islem_Turu_Kurali* tur = islemTuruKurali(t("Islem_Turu"));
  const QString no = t("Irsaliye_No");
  // The counter holds the last number given: the note takes the one after.
  if (tur && tur->numarali && (no.isEmpty() || no == QLatin1String("0")))
    h.field(QStringLiteral("Irsaliye_No"))
        .setValue(QString::number(qint64(drawCounter(QStringLiteral("Irsaliye_Baslangic"))) + 1));
}

void Ticari_Belge::refuseWhenCancelled() {
  if (iptal() && !iptalKilidiAcik()) {
    notice(kLockText, kLockTitle, 1);
    abortOperation();
  }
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

bool Ticari_Belge::iptalKilidiAcik() const { return suruyor(Belge_Islemi::Iptal); }

bool Ticari_Belge::toplamAtlanir() const { return suruyor(Belge_Islemi::Toplam_Kaydi); }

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
}

void Ticari_Belge::wireLines() {
  Dataset& s = TableSatis_Alt_Irs;
  s.onNewRecord = [this](Dataset& d) {
    refuseWhenCancelled();
    setIfPresent(d, QStringLiteral("Islem_No"), kayitNo());
    if (!satirKontrolleriAtlanir()) onceki_ = Satir_Onceki{};
  };
  s.beforeEdit = [this](Dataset&) {
    if (satirKontrolleriAtlanir() || suruyor(Belge_Islemi::Oran_Yazimi)) return;
    if (!suruyor(Belge_Islemi::Baslik_Sonrasi)) refuseWhenCancelled();
    Onceki_Al();
  };
  // The posting rules (data/Ticari_Belge_Satir.cpp), in the line's save or
  // delete transaction.
  s.beforePost = [this](Dataset&) { Satir_Kaydet_Oncesi(); };
  s.afterPost = [this](Dataset&) { Satir_Kaydet_Sonrasi(); };
  s.beforeDelete = [this](Dataset&) { Satir_Sil_Oncesi(); };
  s.afterDelete = [this](Dataset&) { Satir_Sil_Sonrasi(); };

  // A typed price prices the line; a typed gross amount gives the price; a
  // typed quantity gives the gross amount. Idle while the engine itself
  // writes these fields.
  s.field(QStringLiteral("Fiyat")).onValidate = [this](Field& f) {
    if (textOf(f.dataset(), QStringLiteral("Mal_Kodu")).isEmpty() || suruyor(Belge_Islemi::Satir_Doldurma)) return;
    Satir_Hesapla();
  };
  s.field(QStringLiteral("G_Tutar")).onValidate = [](Field& f) {
    Dataset& d = f.dataset();
    if (auto fiyat =
            Fiyat_G_Tutardan(numberOf(d, QStringLiteral("Miktar")), numberOf(d, QStringLiteral("Fiyat")), f.asFloat()))
      d.field(QStringLiteral("Fiyat")).setValue(*fiyat);
  };
  s.field(QStringLiteral("Miktar")).onValidate = [this](Field& f) {
    Dataset& d = f.dataset();
    if (auto brut = G_Tutar_Miktardan(textOf(d, QStringLiteral("Mal_Kodu")), suruyor(Belge_Islemi::Satir_Doldurma),
                                      brutTutarYenilenmez(), f.asFloat(), numberOf(d, QStringLiteral("Fiyat"))))
      setIfPresent(d, QStringLiteral("G_Tutar"), *brut);
  };

  // Kind fields hold their own values only.
  for (const char* name : {"Indirim_Turu", "Masraf_Turu", "Ind_Tur2", "Mas_Tur2"})
    s.field(QLatin1String(name)).onChange = [](Field& f) {
      const QString kept = Satir_Tur_Duzelt(f.asString(), setting(QStringLiteral("Masraf")));
      if (kept != f.asString()) f.setValue(kept);
    };
  s.field(QStringLiteral("Kdv_Ekle")).onChange = [](Field& f) {
    const QString kept = Kdv_Ekle_Duzelt(f.asString());
    if (kept != f.asString()) f.setValue(kept);
  };
  s.field(QStringLiteral("Kdv_Dahil")).onChange = [](Field& f) {
    const QString kept = Kdv_Dahil_Duzelt(f.asString());
    if (kept != f.asString()) f.setValue(kept);
  };
  // Currency fields stay on the document's currencies, each falling back to
  // its own value from when the change began.
  const std::pair<const char*, QString Satir_Onceki::*> currencies[] = {{"Fiyat_Kur", &Satir_Onceki::Fiyat_Kur},
                                                                        {"Indirim_Kur", &Satir_Onceki::Indirim_Kur},
                                                                        {"Masraf_Kur", &Satir_Onceki::Masraf_Kur},
                                                                        {"Ind_Dov2", &Satir_Onceki::Ind_Dov2},
                                                                        {"Mas_Dov2", &Satir_Onceki::Mas_Dov2}};
  for (const auto& [name, previous] : currencies)
    s.field(QLatin1String(name)).onChange = [this, previous = previous](Field& f) {
      Satir_Doviz_Kontrol(f, onceki_.*previous);
    };
}

void Ticari_Belge::Satir_Hesapla() {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.editing()) return;
  Islem doldurma(*this, Belge_Islemi::Satir_Doldurma);

  Dataset& h = TableSatis_Isl_Irs;
  Satir_Hesap_Ortami o;
  o.Islem_Turu = textOf(h, QStringLiteral("Islem_Turu"));
  if (o.Islem_Turu.isEmpty()) o.Islem_Turu = textOf(s, QStringLiteral("Islem_Turu"));
  o.Satis_Tipi = textOf(h, QStringLiteral("Satis_Tipi"));
  o.Kar_Hesapla = setting(QStringLiteral("Kar_Hesapla"));
  o.Indirim_T = setting(QStringLiteral("Indirim_T"));
  o.Masraf_T = setting(QStringLiteral("Masraf_T"));
  o.Yerel_Para = Yerel_Para_Kodu;
  QSqlQuery& q = c_.run(QStringLiteral("Select Alis_Fiyat1, Alis_Kur1 From Stok Where Mal_Kodu = :kod"),
                        {{QStringLiteral("kod"), textOf(s, QStringLiteral("Mal_Kodu"))}});
  if (q.next()) {
    o.Alis_Fiyat = q.value(0).toDouble();
    o.Alis_Kur = q.value(1).toString();
  }
  c_.release(q);
  o.Onceki_Fiyat = onceki_.Fiyat;
  o.Onceki_Kar = onceki_.Kar;
  o.Onceki_Fiyat_Kur = onceki_.Fiyat_Kur;
  o.cevir = [this](double tutar, const QString& kaynak, const QString& hedef) {
    return Belge_Doviz_Cevir(hedef, kaynak, tutar);
  };
  const qint64 key = kayitNo();
  o.kur = [this, key](const QString& kod) -> std::optional<double> {
    if (key <= 0) return std::nullopt;
    QSqlQuery& r = c_.run(QStringLiteral("Select Kur From Islem_Kur Where Islem_No = :no And Kisaltma = :kod "
                                         "Order By Kayit_No"),
                          {{QStringLiteral("no"), key}, {QStringLiteral("kod"), kod}});
    std::optional<double> kur;
    if (r.next()) kur = r.value(0).toDouble();
    c_.release(r);
    return kur;
  };

  const Satir_Degerleri before = readLine(s);
  Satir_Degerleri after = before;
  ::Satir_Hesapla(after, o);
  writeLine(s, before, after);
}

void Ticari_Belge::Satir_Doviz_Kontrol(Field& alan, const QString& onceki) {
  auto has = [this](const QString& kod) {
    return kayitNo() > 0 &&
           c_.scalar(QStringLiteral("Select Count(*) From Islem_Kur Where Islem_No = :no And Kisaltma = :kod"),
                     {{QStringLiteral("no"), kayitNo()}, {QStringLiteral("kod"), kod}})
                   .toLongLong() > 0;
  };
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
    refuseWhenCancelled();
  };
  k.beforeEdit = [this](Dataset&) { refuseWhenCancelled(); };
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

void Ticari_Belge::Kur_Bilgisi(QWidget* owner) {
  if (kayitNo() <= 0 || TableSatis_Isl_Irs.editing()) return;
  {
    Transaction t(c_);
    rates().Kurlari_Yaz();
    t.commit();
  }
  Islem_Kur_Ac(1);

  WindowRequest r{QStringLiteral("TFormislem_Kuru")};
  r.dataSource = &TableIslemKur;
  r.owner = owner;
  r.showing = Showing::Modal;
  QVariant saved;
  windows::exec(r, &saved);
  if (iptal() || !saved.toBool()) return;
  Kurlari_Uygula();
}

QChar Ticari_Belge::Kurlari_Uygula() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  Transaction t(c_);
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
      if (s.active()) s.requery();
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
          s.post();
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

void Ticari_Belge::Dovizli_Fiyat(QWidget* owner) {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.active() || (s.isEmpty() && !s.editing())) return;
  if (s.editing()) s.post();

  const double miktar = numberOf(s, QStringLiteral("Miktar"));
  QVariantList rows;
  QSqlQuery& q = c_.run(QStringLiteral("Select Kisaltma, Kur From Islem_Kur Where Islem_No = :no Order By Kayit_No"),
                        {{QStringLiteral("no"), kayitNo()}});
  QVector<std::pair<QString, double>> kurlar;
  while (q.next()) kurlar.append({q.value(0).toString(), q.value(1).toDouble()});
  c_.release(q);
  for (const auto& [kod, kur] : kurlar) {
    QStringList row{kod, QString(), QString()};
    // A line without quantity has no unit price.
    if (kur > 0 && miktar != 0) {
      row[1] = displayformat::formatNumber(Fiyat_Formati, numberOf(s, QStringLiteral("TLTutar")) / miktar / kur);
      row[2] = displayformat::formatNumber(Fiyat_Formati, numberOf(s, QStringLiteral("Kalan")) / miktar / kur);
    }
    rows << QVariant(row);
  }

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
