/*
 * Keeps the repair forms of one kind with their child lists, and derives from them the totals,
 * charges, rates and account movement. Every list takes its key from the current header row or,
 * for technician periods and Ariza_Alt_Pers, from the current service or item row. Control mostly
 * runs through dataset events: a changed child recomputes a sum and writes it into the header, and
 * saving the header then derives hourly and travel charges, the remainder, the rates, the fee-list
 * services and the movement. The constructor wires the events, Turu_Ac opens the data, and
 * kayitNo() returning 0 marks a header that has no record yet.
 */
#include "service/Ariza_Formu.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Kur.h"
#include "platform/Database.h"

namespace {

// Flags in these tables are the texts "True" and "False", not booleans. Code and SQL compare with
// these exact texts, so a null or differently written flag matches neither.
const QString& arzTrue() {
  static const QString t = QStringLiteral("True");
  return t;
}
const QString& arzFalse() {
  static const QString t = QStringLiteral("False");
  return t;
}
// The VAT state of a price that already contains its VAT.
const QString& arzDahil() {
  static const QString t = QStringLiteral("Dahil");
  return t;
}

// Midnight of the current day, for fields that hold a day without a time.
QDateTime arzToday() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
// The current time with seconds and milliseconds dropped.
QDateTime arzNowMinutes() {
  const QDateTime now = QDateTime::currentDateTime();
  return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

void arzSet(Dataset& d, const char* name, const QVariant& value) { d.field(QLatin1String(name)).setValue(value); }
QString arzText(Dataset& d, const char* name) { return textOf(d, QLatin1String(name)); }
double arzNumber(Dataset& d, const char* name) { return numberOf(d, QLatin1String(name)); }
// A column the dataset does not have counts as empty, just like a null or an empty text.
bool arzEmpty(Dataset& d, const char* name) {
  Field* f = fieldIfAny(d, QLatin1String(name));
  return !f || f->isNull() || f->asString().isEmpty();
}

// A date-time holding the zero date (30.12.1899 without a time) is stored
// as no date.
void arzClearZeroDates(Dataset& d) {
  // The day Delphi-style date values count from: a stored 0 reads back as this date. The
  // comparison includes the time, so 30.12.1899 08:30 is kept as a time of day.
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  for (Field* f : d.fields()) {
    if (f->dataType() != FieldType::DateTime || f->isNull()) continue;
    const QDateTime v = f->asDateTime();
    if (v.isValid() && v == zero) f->clear();
  }
}

// Only builds the error; the caller has to throw it.
UserError arzMissing() {
  return UserError(QStringLiteral("Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!"), QStringLiteral("Bilgi Eksikliği"));
}

double arzSettingNumber(const char* name) { return setting(QLatin1String(name)).toDouble(); }

}  // namespace

// Splits a service price into net, VAT and gross. With "Dahil" the VAT is taken out of the price:
// 120 at 20 % gives 120*100/120 = 100 net, 20 VAT, 120 gross. With any other state the price is
// the net: 100 at 20 % gives 100, 20 and 120. VAT is reckoned from the settled net, and the gross
// from net plus VAT, so the three figures agree with one another.
Hizmet_Tutari hizmetTutari(double ucret, double kdvO, const QString& kdvDurum) {
  Hizmet_Tutari t;
  t.Birim_Miktar = kdvDurum == arzDahil() ? settleAmount(ucret * 100 / (kdvO + 100)) : ucret;
  t.Kdv_Miktar = settleAmount(t.Birim_Miktar * kdvO / 100);
  t.Toplam_Miktar = settleAmount(t.Birim_Miktar + t.Kdv_Miktar);
  return t;
}

// Gross charge for a quantity of hours: 2 hours at 50 make 100, and with "Dahil Değil" at 20 % VAT
// 120. Other states add nothing, as the hourly price is then taken as it stands. A quantity or
// price of 0 gives 0.
double saatlikUcret(double miktar, double birimUcret, const QString& kdvDurum, double kdvO) {
  double u = miktar * birimUcret;
  if (kdvDurum == L("Dahil Değil")) u += u * kdvO / 100;
  return settleAmount(u);
}

// ---------------------------------------------------------------------------
// Datasets

Ariza_Formu::Ariza_Formu(Connection& connection, const QString& islemTuru)
    : TableAriza_Form(&connection, QStringLiteral("Select * From Ariza_Form Where Islem_Turu=:Islem_Turu Order By Kayit_no")),
      TableAriza_Alt(&connection, QStringLiteral("Select * From Ariza_Alt Where Sira_No=:Kayit_no Order By Kayit_no")),
      TableAriza_Kur(&connection, QStringLiteral("Select * From Ariza_Kur Where Islem_no=:Kayit_no Order By Kayit_No")),
      TableAriza_Emanet(&connection, QStringLiteral("Select * From Ariza_Emanet Where Sira_No=:Kayit_no Order By Kayit_no")),
      TableTeknik_Servis(&connection,
                         QStringLiteral("Select * From Teknik_Servis Where Islem_no=:Kayit_no Order By Servis_Adi, Kayit_no")),
      TableTeknik_Personel_Mesai(
          &connection, QStringLiteral("Select * From Teknik_Personel_Mesai Where Islem_no=:Kayit_no Order By Kayit_no")),
      TableAriza_Kll_Dgst(&connection,
                          QStringLiteral("Select * From Ariza_Kll_Dgst Where Islem_No=:Kayit_no Order By Kayit_no")),
      TableAriza_Masraf(&connection, QStringLiteral("Select * From Ariza_Masraf Where Islem_no=:Kayit_no Order By Kayit_no")),
      TableServis_Arac_Kll(&connection,
                           QStringLiteral("Select * From Servis_Arac_Kll Where Islem_No=:Kayit_no Order By Kayit_no")),
      TableAriza_Alt_Pers(&connection,
                          QStringLiteral("Select * From Ariza_Alt_Pers Where Islem_No=:Kayit_no Order By Kayit_no")),
      ADOQueryMusteri_Bilgi(&connection, QStringLiteral("Select Musteri_No, Vade_Opsiyon From Musteri")),
      ADOQueryPersonel(&connection, QStringLiteral("Select Eleman_Kodu, Eleman_Adi, Eleman_Soyadi From Eleman")),
      c_(connection),
      tur_(islemTuru.isEmpty() ? Islem_Gelen_Ariza : islemTuru) {
  const struct {
    Dataset* d;
    const char* name;
    const char* table;
  } sets[] = {{&TableAriza_Form, "TableAriza_Form", "Ariza_Form"},
              {&TableAriza_Alt, "TableAriza_Alt", "Ariza_Alt"},
              {&TableAriza_Kur, "TableAriza_Kur", "Ariza_Kur"},
              {&TableAriza_Emanet, "TableAriza_Emanet", "Ariza_Emanet"},
              {&TableTeknik_Servis, "TableTeknik_Servis", "Teknik_Servis"},
              {&TableTeknik_Personel_Mesai, "TableTeknik_Personel_Mesai", "Teknik_Personel_Mesai"},
              {&TableAriza_Kll_Dgst, "TableAriza_Kll_Dgst", "Ariza_Kll_Dgst"},
              {&TableAriza_Masraf, "TableAriza_Masraf", "Ariza_Masraf"},
              {&TableServis_Arac_Kll, "TableServis_Arac_Kll", "Servis_Arac_Kll"},
              {&TableAriza_Alt_Pers, "TableAriza_Alt_Pers", "Ariza_Alt_Pers"}};
  // The update table is named for each dataset because saves go to that one table, whatever the
  // select text looks like.
  for (const auto& s : sets) {
    s.d->name = QLatin1String(s.name);
    s.d->setUpdateTable(QLatin1String(s.table));
  }
  // Names the columns the code and the window rely on; the queries themselves select every column.
  declareFields(TableAriza_Form,
                {"Kayit_no", "Islem_Turu", "Ariza_Form_No", "Cari_Kod", "Musteri_no", "Car_Kod", "Tarih", "Tamamlandi",
                 "Servis_Ucr", "Servis_Ucr_Doviz", "Teknik_Servis_Bedeli", "Pesinat_Ucr", "Pesinat_Ucr_Doviz",
                 "Kalan_Ucr", "Srv_Ucreti", "Yol_Ucreti", "Fatura_no"});
  declareFields(TableTeknik_Servis, {"Kayit_no", "Islem_no", "Servis_Adi", "Hizmet_Kodu", "Ucret", "Doviz", "Kdv_O",
                                     "Kdv_Durum", "Durum", "Son_Durum", "Hesapla", "Hiz_Saat", "Hiz_dk"});
  declareFields(TableAriza_Alt, {"Kayit_no", "Sira_No", "Mal_Kodu", "Ucret", "Uyari_Cumlesi", "Sonuc_Tar"});
  // tur_ holds the fallback Islem_Gelen_Ariza when the constructor was given an empty kind, and
  // setIslemTuru ignores an empty one.
  TableAriza_Form.setParam(QStringLiteral("Islem_Turu"), tur_);
  // These lists take :Kayit_no from the header row, so they follow it as it moves. The links must
  // be made before wireHeader(), whose Posted listener counts on running after them.
  for (Dataset* d : {&TableAriza_Alt, &TableAriza_Kur, &TableAriza_Emanet, &TableTeknik_Servis, &TableAriza_Kll_Dgst,
                     &TableAriza_Masraf, &TableServis_Arac_Kll})
    d->setParamsFrom(&TableAriza_Form);
  // Periods belong to a service and not to the form: their :Kayit_no is that of the current
  // service row.
  TableTeknik_Personel_Mesai.setParamsFrom(&TableTeknik_Servis);
  // Likewise these rows hang on the current item line, although their key column is called
  // Islem_No.
  TableAriza_Alt_Pers.setParamsFrom(&TableAriza_Alt);
  wireHeader();
  wireDetails();
}

Ariza_Formu::~Ariza_Formu() {
  // Details first: each listens to its master.
  for (Dataset* d : {&TableAriza_Alt_Pers, &TableTeknik_Personel_Mesai, &TableAriza_Alt, &TableAriza_Kur,
                     &TableAriza_Emanet, &TableTeknik_Servis, &TableAriza_Kll_Dgst, &TableAriza_Masraf,
                     &TableServis_Arac_Kll, &TableAriza_Form, &ADOQueryMusteri_Bilgi, &ADOQueryPersonel})
    d->close();
}

// Opens or reopens everything for the kind in tur_. Customers and staff come first because the
// header's lookup fields read from them, and they are closed beforehand so that new cards and
// names are seen. Child lists that are already open are left open.
void Ariza_Formu::Turu_Ac() {
  ADOQueryMusteri_Bilgi.close();
  ADOQueryMusteri_Bilgi.open();
  ADOQueryPersonel.close();
  ADOQueryPersonel.open();
  TableAriza_Form.close();
  TableAriza_Form.setParam(QStringLiteral("Islem_Turu"), tur_);
  TableAriza_Form.open();
  for (Dataset* d : {&TableAriza_Alt, &TableAriza_Kur, &TableAriza_Emanet, &TableTeknik_Servis, &TableAriza_Kll_Dgst,
                     &TableAriza_Masraf, &TableServis_Arac_Kll, &TableTeknik_Personel_Mesai, &TableAriza_Alt_Pers})
    if (!d->active()) d->open();
}

// Ignored for an empty kind, the same kind, or while a header is being typed, since reopening
// would lose the entry. If the forms are not open yet, the kind is just remembered and Turu_Ac
// uses it later.
void Ariza_Formu::setIslemTuru(const QString& islemTuru) {
  if (islemTuru.isEmpty() || islemTuru == tur_ || TableAriza_Form.editing()) return;
  tur_ = islemTuru;
  if (TableAriza_Form.active()) Turu_Ac();
}

// Searches the opened kind only: a number that belongs to a form of another kind is not found and
// gives false.
bool Ariza_Formu::Kayit_Ac(qint64 kayitNo) {
  if (!TableAriza_Form.active()) Turu_Ac();
  return TableAriza_Form.locate(QStringLiteral("Kayit_no"), kayitNo);
}

// The record number of the current form, or 0 when the dataset is closed, empty, or on a new
// header not saved yet. While a saved header is being edited it still gives that header's number.
// The callers here take 0 as "nothing stored to work on". The const_cast is there because the
// dataset's accessors are not const.
qint64 Ariza_Formu::kayitNo() const {
  Dataset& h = const_cast<Dataset&>(TableAriza_Form);
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return 0;
  return valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
}

// Identifies the form's account movement: Cari_Kod "C7" and record 42 give "C742ARI".
// writeMovement and headerBeforeDelete build the same text themselves, so a change of its shape
// has to be made in all three places. Since Cari_Kod is part of it, changing that field on a saved
// form would lose the link to the movement.
QString Ariza_Formu::hareketAnahtari() const {
  Dataset& h = const_cast<Dataset&>(TableAriza_Form);
  const qint64 key = kayitNo();
  if (key <= 0) return {};
  return arzText(h, "Cari_Kod") + QString::number(key) + QStringLiteral("ARI");
}

// The invoice made from this form, the one with the lowest record number if there are several, and
// 0 if there is none. A result above 0 blocks deletion and takes the movement away from the form.
qint64 Ariza_Formu::faturaKayitNo(qint64 kayitNo) const {
  if (kayitNo <= 0) return 0;
  return c_.scalar(QStringLiteral("Select Kayit_No From Satis_Islem Where Ariza_Relation=:n Order By Kayit_No Limit 1"),
                   {{QStringLiteral("n"), kayitNo}})
      .toLongLong();
}

// ---------------------------------------------------------------------------
// Rates

double Ariza_Formu::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  // The target currency comes first, the source second. Equal codes, two empty ones included,
  // return the amount without needing a rate.
  if (hedef == kaynak) return tutar;
  // With just one code missing the amount counts as 0 and no error is raised, so a service without
  // a currency adds nothing to the totals.
  if (hedef.isEmpty() || kaynak.isEmpty()) return 0;
  const qint64 key = kayitNo();
  if (key <= 0) {
    // A form not saved yet has no rates of its own: its first save freezes
    // Para's current ones, which this conversion uses.
    const RateConversion r = DataModule2->Doviz_Cevir(hedef, kaynak, tutar);
    if (!r.ok())
      throw UserError(QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"),
                      QStringLiteral("Kur Giriş Hatası"));
    return r.amount;
  }
  // A rate row of 0 gives no conversion: the save that needs it is refused.
  const QVariant zero = c_.scalar(
      QStringLiteral("Select Count(*) From Ariza_Kur Where Islem_no=:n And (Kisaltma=:a Or Kisaltma=:b) And "
                     "(Kur Is Null Or Kur=0)"),
      {{QStringLiteral("n"), key}, {QStringLiteral("a"), hedef}, {QStringLiteral("b"), kaynak}});
  // The check covers both currencies and runs before the conversion. Throwing here stops the save
  // that asked for it.
  if (zero.toLongLong() > 0)
    throw UserError(QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"),
                    QStringLiteral("Kur Giriş Hatası"));
  // A saved form converts by its own rows in Ariza_Kur, not by today's rates, so its amounts stay
  // the same when the current rates move. A form without a valid date falls back to today.
  const QDateTime tarih = TableAriza_Form.field(QStringLiteral("Tarih")).asDateTime();
  Islem_Kur kur(c_, key, tarih.isValid() ? tarih.date() : QDate::currentDate(), QStringLiteral("Ariza_Kur"),
                QStringLiteral("Islem_no"));
  return kur.Belge_Doviz_Cevir(hedef, kaynak, tutar);
}

// Writes the rates for the form's date into Ariza_Kur. It needs a stored header because the rows
// carry its record number; headerAfterPost calls it when the form has no rate rows.
void Ariza_Formu::Kurlari_Doldur() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  const QDateTime tarih = TableAriza_Form.field(QStringLiteral("Tarih")).asDateTime();
  Islem_Kur(c_, key, tarih.isValid() ? tarih.date() : QDate::currentDate(), QStringLiteral("Ariza_Kur"),
            QStringLiteral("Islem_no"))
      .Kurlari_Yaz();
}

// ---------------------------------------------------------------------------
// The header

void Ariza_Formu::wireHeader() {
  Dataset& h = TableAriza_Form;
  // Calculated and lookup fields live in memory and are not columns of Ariza_Form.
  h.addCalculatedField(QStringLiteral("Toplam_Bedel"), FieldType::Float);
  ADOQueryMusteri_Bilgi.name = QStringLiteral("ADOQueryMusteri_Bilgi");
  h.addLookupField(QStringLiteral("Vade_Opsiyon"), FieldType::Float, &ADOQueryMusteri_Bilgi, QStringLiteral("Musteri_no"),
                   QStringLiteral("Musteri_No"), QStringLiteral("Vade_Opsiyon"));
  ADOQueryPersonel.name = QStringLiteral("ADOQueryPersonel");
  h.addLookupField(QStringLiteral("Personel_Ad"), FieldType::String, &ADOQueryPersonel, QStringLiteral("Personel"),
                   QStringLiteral("Eleman_Kodu"), QStringLiteral("Eleman_Adi"));
  h.addLookupField(QStringLiteral("Personel_Soyad"), FieldType::String, &ADOQueryPersonel, QStringLiteral("Personel"),
                   QStringLiteral("Eleman_Kodu"), QStringLiteral("Eleman_Soyadi"));
  // Computed while the rows are read, before the dataset counts as open:
  // the fields are read directly.
  h.onCalcFields = [](Dataset& d) {
    const auto number = [&d](const char* name) { return d.field(QLatin1String(name)).asFloat(); };
    // The whole charge before the advance is taken off; the remainder is kept separately in
    // Kalan_Ucr.
    arzSet(d, "Toplam_Bedel",
           number("Servis_Ucr") + number("Teknik_Servis_Bedeli") + number("Srv_Ucreti") + number("Yol_Ucreti"));
  };
  h.onNewRecord = [this](Dataset& d) { newHeader(d); };
  h.beforePost = [this](Dataset& d) { headerBeforePost(d); };
  h.afterPost = [this](Dataset& d) { headerAfterPost(d); };
  h.beforeDelete = [this](Dataset& d) { headerBeforeDelete(d); };
  // Servis_Yer_Imi: the edit of a saved header remembers the service row;
  // the save (once the lists are read again) and the cancel return to it.
  h.beforeEdit = [this](Dataset&) {
    Dataset& s = TableTeknik_Servis;
    // A row is remembered only when the service list stands on a stored row in browse state;
    // otherwise the empty value means there is nothing to return to.
    servisYerImi_ = s.active() && !s.isEmpty() && s.state() == DatasetState::Browse
                        ? valueOf(s, QStringLiteral("Kayit_no"))
                        : QVariant();
  };
  // A new header has no services yet, so a row remembered from an earlier form is dropped.
  h.beforeInsert = [this](Dataset&) { servisYerImi_ = QVariant(); };
  h.afterCancel = [this](Dataset&) { toServisYerImi(); };
  // Registered after the lists' own links: runs once they are read again.
  h.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Posted) toServisYerImi();
  });
}

void Ariza_Formu::toServisYerImi() {
  // The bookmark is taken and cleared before anything moves, so it serves one return and events
  // raised by the move find it empty.
  const QVariant key = servisYerImi_;
  servisYerImi_ = QVariant();
  Dataset& s = TableTeknik_Servis;
  // With a service being typed the list must stay where it is, as moving would disturb that entry.
  if (key.isNull() || !s.active() || s.editing()) return;
  if (valueOf(s, QStringLiteral("Kayit_no")) != key) s.locate(QStringLiteral("Kayit_no"), key);
}

// Fills a fresh header with defaults. Nothing is stored here; the service number and the derived
// charges are set by headerBeforePost.
void Ariza_Formu::newHeader(Dataset& h) {
  const QString doviz = setting(QStringLiteral("Islem_Kur"));
  arzSet(h, "Tarih", arzToday());
  arzSet(h, "Rnd_Aln_Saat", arzNowMinutes());
  arzSet(h, "Pesinat_Ucr_Doviz", doviz);
  arzSet(h, "Servis_Ucr_Doviz", doviz);
  // The services' charge is in the form's currency: the charges window
  // shows it beside every amount and the hourly and travel invoice lines
  // take it as their price currency.
  arzSet(h, "Teknik_Servis_Dov", doviz);
  // Cari_Kod becomes part of the movement's key, so it needs a value before the first save.
  arzSet(h, "Cari_Kod", provisionalNumber());
  arzSet(h, "Islem_Turu", tur_);
  arzSet(h, "A_F_Keside_Yeri", provisionalNumber());
  for (const char* f : {"Garantili", "Sozlesmeli", "Tamamlandi", "Yrn_Srv"}) arzSet(h, f, arzFalse());
  arzSet(h, "Kasa_Kodu", Varsayilan_Kasa_Kodu);
  // Hours and travel start from the company's VAT rate and state, but each has its own fields, so
  // one form can change them independently.
  const double kdv = arzSettingNumber("Kdv");
  const QString kdvDurum = setting(QStringLiteral("Kdv_Durum"));
  arzSet(h, "Servis_Kdv_O", kdv);
  arzSet(h, "Yol_Kdv", kdv);
  arzSet(h, "Servis_Kdv_Durum", kdvDurum);
  arzSet(h, "Yol_Kdv_Durum", kdvDurum);
}

// Recomputes the header's sums from the stored rows and puts them in h without saving. Amounts end
// up in the form's charge currency. With key 0 there are no rows to read and every sum becomes 0.
void Ariza_Formu::totalsInto(Dataset& h, qint64 key) {
  const QString para = arzText(h, "Servis_Ucr_Doviz");
  double servisUcr = 0, bedel = 0, kdv = 0, tutar = 0;
  double saat = 0, dk = 0, fatSaat = 0, fatDk = 0;
  if (key > 0) {
    servisUcr = c_.scalar(QStringLiteral("Select Sum(Ucret) From Ariza_Alt Where Sira_No=:n"), {{QStringLiteral("n"), key}})
                    .toDouble();
    struct Row {
      QString doviz, durum, sonDurum, hesapla;
      double toplam, kdv, birim, saat, dk;
    };
    // The rows are copied out and the query released before the loop, because Kur_Cevir runs
    // queries of its own on the same connection. Reading by SQL also leaves the row the user
    // stands on in the service list untouched.
    std::vector<Row> rows;
    QSqlQuery& q = c_.run(QStringLiteral("Select Doviz, Durum, Son_Durum, Hesapla, Toplam_Miktar, Kdv_Miktar, "
                                         "Birim_Miktar, Hiz_Saat, Hiz_dk From Teknik_Servis Where Islem_no=:n "
                                         "Order By Kayit_no"),
                          {{QStringLiteral("n"), key}});
    while (q.next())
      rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                      q.value(8).toDouble()});
    c_.release(q);
    for (const Row& r : rows) {
      const bool durum = r.durum == arzTrue(), hesapla = r.hesapla == arzTrue();
      // A service is charged by its own price only when both Durum and Hesapla are "True". Its
      // gross, VAT and net are converted one by one into the charge currency.
      if (durum && hesapla) {
        bedel += Kur_Cevir(para, r.doviz, r.toplam);
        kdv += Kur_Cevir(para, r.doviz, r.kdv);
        tutar += Kur_Cevir(para, r.doviz, r.birim);
      }
      // Working time counts for a chosen service: at once when it is not charged by price, but
      // only after it is finished (Son_Durum) when it is.
      if ((durum && hesapla && r.sonDurum == arzTrue()) || (durum && !hesapla)) {
        saat += r.saat;
        dk += r.dk;
      }
      // Time to be charged by the hour comes from services not charged by price. A chosen service
      // of 1 h 30 min with Hesapla "False" therefore adds 1.5 to both durations and nothing to the
      // price. Durum is not asked here, and a null Hesapla does not count.
      if (r.hesapla == arzFalse()) {
        fatSaat += r.saat;
        fatDk += r.dk;
      }
    }
  }
  arzSet(h, "Servis_Ucr", settleAmount(servisUcr));
  arzSet(h, "Teknik_Servis_Bedeli", settleAmount(bedel));
  arzSet(h, "Servis_Kdv", settleAmount(kdv));
  arzSet(h, "Servis_Tutar", settleAmount(tutar));
  // Hours and minutes are summed apart and joined as decimal hours: 2 h with 45 and 30 min give 2
  // + 75/60 = 3.25.
  arzSet(h, "Srv_Suresi", settleAmount(saat + dk / 60));
  arzSet(h, "Srv_Fat_Suresi", settleAmount(fatSaat + fatDk / 60));
}

// Applies set to the header in the way its state allows. During a running edit the values join
// that edit and wait for the user's own save; otherwise the header is edited and saved here.
// Nothing happens when there is no header row.
template <class Set>
void Ariza_Formu::writeHeader(Set&& set) {
  Dataset& h = TableAriza_Form;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  if (h.editing()) {
    set(h);
    return;
  }
  // The header's save reads the lists again: each returns to its row.
  std::vector<std::pair<Dataset*, QVariant>> rows;
  // A row still being inserted has no record number to come back to, so its list is left out.
  for (Dataset* d : {&TableTeknik_Servis, &TableAriza_Alt, &TableAriza_Kur, &TableAriza_Emanet, &TableAriza_Kll_Dgst,
                     &TableAriza_Masraf, &TableServis_Arac_Kll, &TableTeknik_Personel_Mesai, &TableAriza_Alt_Pers})
    if (d->active() && !d->isEmpty() && d->state() != DatasetState::Insert)
      rows.emplace_back(d, valueOf(*d, QStringLiteral("Kayit_no")));
  {
    // This save goes through headerBeforePost and headerAfterPost, so new sums also reach the
    // hourly charge, the remainder and the movement.
    EditScope scope(h);
    set(h);
    scope.post();
  }
  // A list is moved only if it is not being edited and has really left its row, which spares
  // needless scrolling.
  for (const auto& [d, key] : rows)
    if (d->active() && !d->editing() && valueOf(*d, QStringLiteral("Kayit_no")) != key)
      d->locate(QStringLiteral("Kayit_no"), key);
}

// Called after a service or item line is saved or deleted. It does nothing while Ariza_Islemde()
// holds or when the header is not stored yet.
void Ariza_Formu::Toplamlari_Hesapla() {
  if (Ariza_Islemde()) return;
  const qint64 key = kayitNo();
  if (key <= 0) return;
  writeHeader([&](Dataset& h) { totalsInto(h, key); });
}

void Ariza_Formu::headerBeforePost(Dataset& h) {
  // A new header gets key 0 here, as its record number exists only after the insert.
  const qint64 key = h.state() == DatasetState::Insert ? 0 : valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  // A change of the charge currency re-expresses the services at the form's
  // own rates before the rest is derived from them.
  const QString eskiDoviz = oldValueOf(h, QStringLiteral("Servis_Ucr_Doviz")).toString();
  // Must come before the charges below: totalsInto rewrites Srv_Fat_Suresi, Teknik_Servis_Bedeli
  // and Servis_Ucr, from which they are reckoned.
  if (key > 0 && !eskiDoviz.isEmpty() && eskiDoviz != arzText(h, "Servis_Ucr_Doviz")) totalsInto(h, key);
  // The services' charge currency follows the charge currency.
  if (arzText(h, "Teknik_Servis_Dov") != arzText(h, "Servis_Ucr_Doviz"))
    arzSet(h, "Teknik_Servis_Dov", arzText(h, "Servis_Ucr_Doviz"));

  // Dates are filled in only where empty, so one typed by the user stays.
  if (arzText(h, "Tamamlandi") == arzTrue() && arzEmpty(h, "Teslim_Edilen")) arzSet(h, "Teslim_Edilen", arzToday());
  if (arzText(h, "Yrn_Srv") == arzTrue() && arzEmpty(h, "Yrn_Srv_Tar")) arzSet(h, "Yrn_Srv_Tar", arzToday());
  if (arzText(h, "Tamamlandi") == arzTrue() && arzEmpty(h, "Onay_Tarihi")) arzSet(h, "Onay_Tarihi", arzToday());

  // Time and price give the charge here on every save, so a value written into Srv_Ucreti or
  // Yol_Ucreti by hand does not last.
  const double srv = saatlikUcret(arzNumber(h, "Srv_Fat_Suresi"), arzNumber(h, "Srv_Saat_Ucr"),
                                  arzText(h, "Servis_Kdv_Durum"), arzNumber(h, "Servis_Kdv_O"));
  const double yol = saatlikUcret(arzNumber(h, "Yol_Fat_Suresi"), arzNumber(h, "Yol_Saat_Ucr"),
                                  arzText(h, "Yol_Kdv_Durum"), arzNumber(h, "Yol_Kdv"));
  arzSet(h, "Srv_Ucreti", srv);
  arzSet(h, "Yol_Ucreti", yol);
  // The advance may be in another currency and is converted before it is subtracted. A missing
  // rate throws at this point, before the header is written.
  const double pesinat =
      Kur_Cevir(arzText(h, "Servis_Ucr_Doviz"), arzText(h, "Pesinat_Ucr_Doviz"), arzNumber(h, "Pesinat_Ucr"));
  // Services 300, items 200, hours 120, travel 50 and an advance of 100 leave 300 + 200 - 100 + 50
  // + 120 = 570. An advance above the charge gives a negative remainder.
  arzSet(h, "Kalan_Ucr",
         settleAmount(arzNumber(h, "Teknik_Servis_Bedeli") + arzNumber(h, "Servis_Ucr") - pesinat + yol + srv));

  // The service number: drawn inside the save, once.
  if (arzNumber(h, "Ariza_Form_No") <= 0) arzSet(h, "Ariza_Form_No", drawCounter(QStringLiteral("Ariza_Form_No")) + 1);

  arzClearZeroDates(h);
}

// The work that needs the record number: rates, services, completion and movement. The order
// matters, because the movement converts by the rates that are written first.
void Ariza_Formu::headerAfterPost(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  if (key <= 0) throw DatabaseError(QStringLiteral("Kaydedilen arıza formunun numarası alınamadı; form kaydedilmedi."));
  Islem islem(*this);
  // The form's rates: those of its first save.
  if (c_.scalar(QStringLiteral("Select Count(*) From Ariza_Kur Where Islem_no=:n"), {{QStringLiteral("n"), key}})
          .toLongLong() == 0)
    Kurlari_Doldur();
  Servis_Ekle();

  // Completion closes the done services and the open lines, once.
  const QString eskiTamam = oldValueOf(h, QStringLiteral("Tamamlandi")).toString();
  // Compares with the value before this save: saving a completed form again repeats nothing, while
  // reopening it and completing it once more runs these updates again.
  if (arzText(h, "Tamamlandi") == arzTrue() && eskiTamam != arzTrue()) {
    // Only services chosen on the form (Durum) are marked finished; the others keep their state.
    c_.exec(QStringLiteral("Update Teknik_Servis Set Son_Durum='True' Where Islem_no=:n And Durum='True' And "
                           "(Son_Durum Is Null Or Son_Durum<>'True')"),
            {{QStringLiteral("n"), key}});
    // Has to run before the next update: it finds the open lines by Yapilan_Islem, which that
    // update sets to "True". In reverse order no line would be found and the closing date would
    // stay empty. A date already entered is kept.
    c_.exec(QStringLiteral("Update Ariza_Alt Set Sonuc_Tar=:t Where Sira_No=:n And Sonuc_Tar Is Null And "
                           "(Yapilan_Islem Is Null Or Yapilan_Islem<>'True')"),
            {{QStringLiteral("n"), key}, {QStringLiteral("t"), arzToday()}});
    c_.exec(QStringLiteral("Update Ariza_Alt Set Yapilan_Islem='True' Where Sira_No=:n And "
                           "(Yapilan_Islem Is Null Or Yapilan_Islem<>'True')"),
            {{QStringLiteral("n"), key}});
  }
  writeMovement(h, key);
}

// The form's movement: the advance received into the cash desk and credited
// to the customer, and the whole charge (items, services, hours, travel)
// debited. A company that charges its repairs through their invoice
// (Tkn_Srv_Snr_Ftr) leaves the charge to the invoice: until there is one
// the movement holds the advance alone. Once the invoice exists it carries
// both, the advance as its down payment, and the form posts nothing.
void Ariza_Formu::writeMovement(Dataset& h, qint64 key) {
  // The key is built from h and key directly and must match hareketAnahtari(), or a later save or
  // delete would miss this movement.
  const QString anahtar = arzText(h, "Cari_Kod") + QString::number(key) + QStringLiteral("ARI");
  const double pesinat = arzNumber(h, "Pesinat_Ucr");
  const double toplam = settleAmount(arzNumber(h, "Servis_Ucr") + arzNumber(h, "Teknik_Servis_Bedeli") +
                                     arzNumber(h, "Srv_Ucreti") + arzNumber(h, "Yol_Ucreti"));
  const double borc = setting(QStringLiteral("Tkn_Srv_Snr_Ftr")) == arzTrue() ? 0.0 : toplam;
  // Any earlier movement is removed rather than left with old figures, both when an invoice exists
  // and when there is neither a debt nor an advance.
  if (faturaKayitNo(key) > 0 || (borc == 0 && pesinat == 0)) {
    Cari_Hareket_Sil(anahtar);
    return;
  }
  const QString para = arzText(h, "Servis_Ucr_Doviz"), pesinatPara = arzText(h, "Pesinat_Ucr_Doviz");
  // Turns an amount into the local currency by the form's rates; one already in the local currency
  // passes unchanged.
  const auto yerel = [&](const QString& doviz, double tutar) {
    return doviz == Yerel_Para_Kodu ? tutar : settleAmount(Kur_Cevir(Yerel_Para_Kodu, doviz, tutar));
  };
  // The advance in the charge's currency: what the charge leaves unpaid
  // taken from it.
  const double alacak = settleAmount(toplam - arzNumber(h, "Kalan_Ucr"));
  // The movement carries two currencies: cash amounts are in the advance's currency (Kasa_Kur),
  // customer amounts in the charge currency (Kur). The _TL fields repeat both in the local
  // currency.
  Cari_Hareket_Yaz(anahtar, [&](Dataset& c) {
    arzSet(c, "Car_Kod", arzText(h, "Car_Kod"));
    arzSet(c, "Tarih", h.field(QStringLiteral("Tarih")).value());
    arzSet(c, "Kasa_Borc", pesinat);
    arzSet(c, "Kasa_Kodu", arzText(h, "Kasa_Kodu"));
    arzSet(c, "Kasa_Borc_TL", yerel(pesinatPara, pesinat));
    arzSet(c, "Kasa_Kur", pesinatPara);
    arzSet(c, "Cari_Alacak", alacak);
    // Holds the form's record number only when something is credited, otherwise 0; Ana_Table below
    // holds it in either case.
    arzSet(c, "Ana_Skont", alacak > 0 ? double(key) : 0.0);
    arzSet(c, "Cari_Alacak_TL", yerel(para, alacak));
    arzSet(c, "Cari_Borc", borc);
    arzSet(c, "Cari_Borc_TL", yerel(para, borc));
    arzSet(c, "Kur", para);
    arzSet(c, "Vade_Tar", h.field(QStringLiteral("Kalan_Vade_Tar")).value());
    arzSet(c, "Fatura", arzText(h, "Fatura_no"));
    arzSet(c, "Personel", arzText(h, "Personel"));
    arzSet(c, "Odeme_Ces", QStringLiteral("Nakit"));
    arzSet(c, "Islem_Turu", arzText(h, "Islem_Turu"));
    arzSet(c, "B_A", QStringLiteral("A"));
    arzSet(c, "Ana_Table", double(key));
  });
}

// Removes what hangs on the form before the header row itself goes. A header without a record
// number has nothing stored to remove.
void Ariza_Formu::headerBeforeDelete(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  if (key <= 0) return;
  // The refusal comes before the first delete, so a form bound to an invoice keeps all its rows.
  if (const qint64 fatura = faturaKayitNo(key)) {
    // The invoice is named by the number it carries (a whole number kept in
    // a float column), never by its record number.
    const QVariant no = c_.scalar(QStringLiteral("Select Fatura_No From Satis_Islem Where Kayit_No=:k"),
                                  {{QStringLiteral("k"), fatura}});
    // A null or 0 invoice number leads to the message that names no number.
    const double numara = no.isNull() ? 0.0 : no.toDouble();
    throw UserError(numara != 0
                        ? QStringLiteral("Bu Arıza Formu %1 Numaralı Faturaya Bağlıdır; Önce Faturayı Siliniz...!")
                              .arg(std::llround(numara))
                        : QStringLiteral("Bu Arıza Formu Bir Faturaya Bağlıdır; Önce Faturayı Siliniz...!"),
                    QStringLiteral("Silme İşlemi"));
  }
  Islem islem(*this);
  // Uses the movement key of writeMovement, with the Cari_Kod the header holds now.
  Cari_Hareket_Sil(arzText(h, "Cari_Kod") + QString::number(key) + QStringLiteral("ARI"));
  const SqlParams p{{QStringLiteral("n"), key}};
  // The rows below the item lines go first: they are found through Ariza_Alt, and once those lines
  // were gone the inner select would return nothing.
  c_.exec(QStringLiteral("Delete From Ariza_Alt_Pers Where Islem_No In (Select Kayit_no From Ariza_Alt Where Sira_No=:n)"), p);
  c_.exec(QStringLiteral("Delete From Ariza_Alt Where Sira_No=:n"), p);
  c_.exec(QStringLiteral("Delete From Ariza_Emanet Where Sira_No=:n"), p);
  c_.exec(QStringLiteral("Delete From Servis_Arac_Kll Where Islem_No=:n"), p);
  c_.exec(QStringLiteral("Delete From Ariza_Kur Where Islem_no=:n"), p);
  // For the same reason technician periods are deleted before the services they belong to.
  c_.exec(QStringLiteral(
              "Delete From Teknik_Personel_Mesai Where Islem_no In (Select Kayit_no From Teknik_Servis Where Islem_no=:n)"),
          p);
  c_.exec(QStringLiteral("Delete From Teknik_Servis Where Islem_no=:n"), p);
  c_.exec(QStringLiteral("Delete From Ariza_Kll_Dgst Where Islem_No=:n"), p);
  c_.exec(QStringLiteral("Delete From Ariza_Masraf Where Islem_no=:n"), p);
}

// ---------------------------------------------------------------------------
// Services

void Ariza_Formu::Servis_Ekle() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  QSet<QString> var;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select Hizmet_Kodu From Teknik_Servis Where Islem_no=:n"), {{QStringLiteral("n"), key}});
    while (q.next()) var.insert(q.value(0).toString());
    c_.release(q);
  }
  struct Fee {
    QString kod, aciklama, durum, doviz;
    double ucret, kdv;
  };
  std::vector<Fee> fees;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select * From Servis_Bedelleri Order By Kayit_No"), {});
    const QSqlRecord r = q.record();
    // A column the fee table lacks gives an empty value, that is an empty text or 0, instead of an
    // error. The lambda reads whichever row q stands on.
    const auto at = [&](const char* n) {
      const int i = r.indexOf(QLatin1String(n));
      return i >= 0 ? q.value(i) : QVariant();
    };
    while (q.next())
      fees.push_back({at("Servis_Adi").toString(), at("Servis_Aciklama").toString(), at("Kdv_Durum").toString(),
                      at("Doviz").toString(), at("Servis_Ucreti").toDouble(), at("Kdv_Oran").toDouble()});
    c_.release(q);
  }
  for (const Fee& f : fees) {
    if (var.contains(f.kod)) continue;
    // A code listed twice is added once, with the values of the row that has the lower Kayit_No.
    var.insert(f.kod);
    const QString durum = f.durum == arzDahil() ? arzDahil() : L("Dahil Değil");
    // The insert goes straight to the table and bypasses the beforePost of the service list, so
    // the amounts are worked out here by the same function.
    const Hizmet_Tutari t = hizmetTutari(f.ucret, f.kdv, durum);
    // The three flags start as "False": the service is on offer but adds no price until Durum and
    // Hesapla are set. Its name is the description cut to 50 characters, or the code when there is
    // no description.
    c_.exec(QStringLiteral("Insert Into Teknik_Servis (Islem_no, Hizmet_Kodu, Servis_Adi, Ucret, Kdv_O, Kdv_Durum, "
                           "Doviz, Durum, Son_Durum, Hesapla, Birim_Miktar, Kdv_Miktar, Toplam_Miktar) Values (:n, :k, "
                           ":a, :u, :o, :d, :v, 'False', 'False', 'False', :b, :km, :t)"),
            {{QStringLiteral("n"), key},
             {QStringLiteral("k"), f.kod},
             {QStringLiteral("a"), f.aciklama.isEmpty() ? f.kod : f.aciklama.left(50)},
             {QStringLiteral("u"), f.ucret},
             {QStringLiteral("o"), f.kdv},
             {QStringLiteral("d"), durum},
             {QStringLiteral("v"), f.doviz},
             {QStringLiteral("b"), t.Birim_Miktar},
             {QStringLiteral("km"), t.Kdv_Miktar},
             {QStringLiteral("t"), t.Toplam_Miktar}});
  }
}

// Adds up the periods of the current service and stores them as hours and minutes. Called after a
// period is saved or deleted. Without a stored service row there is nothing to add up.
void Ariza_Formu::Mesai_Topla() {
  Dataset& s = TableTeknik_Servis;
  if (!s.active() || s.isEmpty() || s.state() == DatasetState::Insert) return;
  const qint64 servis = valueOf(s, QStringLiteral("Kayit_no")).toLongLong();
  qint64 saniye = 0;
  QSqlQuery& q = c_.run(QStringLiteral("Select Bas_Zamani, Bit_Zamani From Teknik_Personel_Mesai Where Islem_no=:n"),
                        {{QStringLiteral("n"), servis}});
  while (q.next()) {
    const QDateTime bas = q.value(0).toDateTime(), bit = q.value(1).toDateTime();
    // A period that lacks a valid start or end is passed over.
    if (bas.isValid() && bit.isValid()) saniye += bas.secsTo(bit);
  }
  c_.release(q);
  const auto write = [&](Dataset& d) {
    // Periods of 80 and 50 minutes make 7800 seconds: 7800/3600 gives 2 hours and the remaining
    // 600 seconds 10 minutes. Seconds short of a full minute are dropped.
    arzSet(d, "Hiz_Saat", double(saniye / 3600));
    arzSet(d, "Hiz_dk", double((saniye % 3600) / 60));
  };
  // A service being typed takes the time into that entry and is saved with it.
  if (s.editing()) {
    write(s);
    return;
  }
  EditScope scope(s);
  write(s);
  // Saving the service triggers its afterPost, which carries the new time on into the header's
  // totals.
  scope.post();
}

// Yol_Suresi receives kilometres: the sum of the trips' Yapilan_Km, 0 when there are none. The
// travel charge is reckoned from Yol_Fat_Suresi, so this sum alone does not change it.
void Ariza_Formu::Km_Topla() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  const double km =
      c_.scalar(QStringLiteral("Select Sum(Yapilan_Km) From Servis_Arac_Kll Where Islem_No=:n"), {{QStringLiteral("n"), key}})
          .toDouble();
  writeHeader([&](Dataset& h) { arzSet(h, "Yol_Suresi", km); });
}

// When an item code is entered, looks up the same customer's latest other form with that item and
// copies its warning text to this line. An empty code is ignored.
void Ariza_Formu::takeWarning(Field& malKodu) {
  Dataset& a = TableAriza_Alt;
  const QString kod = malKodu.asString();
  if (kod.isEmpty()) return;
  const QVariant cumle = c_.scalar(
      QStringLiteral("Select Ariza_Alt.Uyari_Cumlesi From Ariza_Alt, Ariza_Form Where Ariza_Form.Kayit_no=Ariza_Alt.Sira_No "
                     "And Ariza_Form.Kayit_no<>:Kayit_no And Ariza_Alt.Mal_Kodu=:Mal_Kodu And "
                     "Ariza_Form.Musteri_no=:Musteri_No Order By Ariza_Form.Kayit_no Desc Limit 1"),
      {{QStringLiteral("Kayit_no"), kayitNo()},
       {QStringLiteral("Mal_Kodu"), kod},
       {QStringLiteral("Musteri_No"), arzText(TableAriza_Form, "Musteri_no")}});
  // Without an earlier line, or when the latest one has no warning, the text already on the line
  // stays.
  if (cumle.isValid() && !cumle.isNull()) arzSet(a, "Uyari_Cumlesi", cumle.toString());
}

// ---------------------------------------------------------------------------
// The child lists

void Ariza_Formu::wireDetails() {
  // Item lines.
  Dataset& a = TableAriza_Alt;
  // Defaults of a new item line. It takes the form's number, kind, customer and invoice data from
  // the header, which therefore has to stand on the right form.
  a.onNewRecord = [this](Dataset& d) {
    Dataset& h = TableAriza_Form;
    arzSet(d, "Sira_No", kayitNo());
    arzSet(d, "Adet", 1.0);
    arzSet(d, "Islem_Tarihi", arzToday());
    arzSet(d, "Islem_Turu", tur_);
    arzSet(d, "Musteri_Kod", arzText(h, "Musteri_no"));
    // The header keeps the invoice number as text and the line as a number, so it is copied only
    // if it reads as one.
    bool sayi = false;
    const double fatura = arzText(h, "Fatura_no").toDouble(&sayi);
    if (sayi) arzSet(d, "Fatura_No", fatura);
    if (!arzEmpty(h, "Fatura_Tarih")) arzSet(d, "Fatura_Tar", h.field(QStringLiteral("Fatura_Tarih")).value());
    arzSet(d, "Ucret_Kur", setting(QStringLiteral("Islem_Kur")));
    for (const char* f : {"Garanti_TAkibi", "Ariza_Sevk", "Yapilan_Islem"}) arzSet(d, f, arzFalse());
  };
  // The warranty's end: the day of the line plus the warranty's whole
  // months, only while the warranty is followed.
  a.addCalculatedField(QStringLiteral("Garan_Bitim_Tar"), FieldType::DateTime);
  a.onCalcFields = [](Dataset& d) {
    Field& bitim = d.field(QStringLiteral("Garan_Bitim_Tar"));
    const QDateTime gun = d.field(QStringLiteral("Islem_Tarihi")).asDateTime();
    // Without a valid line date there is no end to reckon, so the field is emptied as well.
    if (d.field(QStringLiteral("Garanti_TAkibi")).asString() != arzTrue() || !gun.isValid()) {
      bitim.clear();
      return;
    }
    // The fraction of a month is cut off. addMonths stays inside the target month: 31 January plus
    // 1 month ends on the last day of February.
    const int ay = int(d.field(QStringLiteral("Garanti_Suresi")).asFloat());
    bitim.setValue(QDateTime(gun.date().addMonths(ay), QTime(0, 0)));
  };
  a.beforePost = [](Dataset& d) { arzClearZeroDates(d); };
  a.afterDelete = [this](Dataset&) { Toplamlari_Hesapla(); };
  // A saved line: the totals, then the lines read again, standing on it.
  a.afterPost = [this](Dataset& d) {
    // The key is taken first, because the header save inside Toplamlari_Hesapla reads this list
    // again and may move it.
    const QVariant key = valueOf(d, QStringLiteral("Kayit_no"));
    Toplamlari_Hesapla();
    // If the list was closed or is being edited again by now, reading it anew would lose that
    // state.
    if (!d.active() || d.editing()) return;
    d.requery();
    if (!key.isNull()) d.locate(QStringLiteral("Kayit_no"), key);
  };
  a.beforeDelete = [this](Dataset& d) {
    // Runs before the line goes, so no Ariza_Alt_Pers rows are left pointing at a line that no
    // longer exists.
    c_.exec(QStringLiteral("Delete From Ariza_Alt_Pers Where Islem_No=:n"),
            {{QStringLiteral("n"), valueOf(d, QStringLiteral("Kayit_no"))}});
  };
  a.addListener([this, &a](DataEvent e, Field*) {
    // The handler is attached at each opening; a result without the column simply gets none.
    if (e != DataEvent::Opened) return;
    if (Field* f = a.findField(QStringLiteral("Mal_Kodu"))) f->onChange = [this](Field& field) { takeWarning(field); };
  });

  // Services.
  Dataset& s = TableTeknik_Servis;
  // A new service starts unchosen, unfinished and uncharged, so it does not alter the price until
  // its flags are set.
  s.onNewRecord = [this](Dataset& d) {
    arzSet(d, "Islem_no", kayitNo());
    arzSet(d, "Doviz", setting(QStringLiteral("Islem_Kur")));
    arzSet(d, "Kdv_O", arzSettingNumber("Kdv"));
    arzSet(d, "Kdv_Durum", setting(QStringLiteral("Kdv_Durum")));
    for (const char* f : {"Durum", "Son_Durum", "Hesapla"}) arzSet(d, f, arzFalse());
  };
  // A completed form's services and items left are closed: an edit the
  // user starts is given up at once.
  const auto closed = [this](Dataset&) {
    if (!Ariza_Islemde() && TableAriza_Form.active() && arzText(TableAriza_Form, "Tamamlandi") == arzTrue())
      abortOperation();
  };
  // One check serves both edit and insert, here for services and below for the items left with the
  // product.
  s.beforeEdit = s.beforeInsert = closed;
  TableAriza_Emanet.beforeEdit = TableAriza_Emanet.beforeInsert = closed;
  // A VAT state other than "Dahil" is "Dahil Değil" the moment it is written.
  s.addListener([&s](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    if (Field* f = s.findField(QStringLiteral("Kdv_Durum")))
      f->onChange = [](Field& field) {
        // The value written here already passes this test, so a second call caused by the write
        // ends at once. A null is left alone until the save.
        if (!field.isNull() && field.asString() != arzDahil() && field.asString() != L("Dahil Değil"))
          field.setValue(L("Dahil Değil"));
      };
  });
  s.beforePost = [](Dataset& d) {
    // A name made of blanks counts as missing.
    if (arzText(d, "Servis_Adi").trimmed().isEmpty()) throw arzMissing();
    // Settles a state that is still null before the amounts below are reckoned from it.
    if (arzText(d, "Kdv_Durum") != arzDahil()) arzSet(d, "Kdv_Durum", L("Dahil Değil"));
    const Hizmet_Tutari t = hizmetTutari(arzNumber(d, "Ucret"), arzNumber(d, "Kdv_O"), arzText(d, "Kdv_Durum"));
    arzSet(d, "Birim_Miktar", t.Birim_Miktar);
    arzSet(d, "Kdv_Miktar", t.Kdv_Miktar);
    arzSet(d, "Toplam_Miktar", t.Toplam_Miktar);
    // A service that is not chosen cannot count as finished; this keeps the time sums of
    // totalsInto consistent.
    if (arzText(d, "Durum") != arzTrue()) arzSet(d, "Son_Durum", arzFalse());
  };
  s.beforeDelete = [this](Dataset& d) {
    c_.exec(QStringLiteral("Delete From Teknik_Personel_Mesai Where Islem_no=:n"),
            {{QStringLiteral("n"), valueOf(d, QStringLiteral("Kayit_no"))}});
  };
  // Saving and deleting both change the sums, so both lead to the same recalculation.
  s.afterPost = s.afterDelete = [this](Dataset&) { Toplamlari_Hesapla(); };

  // Technician periods.
  Dataset& m = TableTeknik_Personel_Mesai;
  m.onNewRecord = [this](Dataset& d) {
    // The link goes to the service row, matching the :Kayit_no this list is opened with.
    arzSet(d, "Islem_no", valueOf(TableTeknik_Servis, QStringLiteral("Kayit_no")));
    arzSet(d, "Bas_Zamani", QDateTime::currentDateTime());
    arzSet(d, "Bit_Zamani", QDateTime::currentDateTime());
  };
  m.beforePost = [](Dataset& d) {
    // A period that ends before it starts is refused; equal times are allowed and count as 0.
    if (d.field(QStringLiteral("Bas_Zamani")).asDateTime() > d.field(QStringLiteral("Bit_Zamani")).asDateTime())
      abortOperation();
  };
  // Starts the chain from the period to the service's time and from there to the header's totals.
  m.afterPost = m.afterDelete = [this](Dataset&) { Mesai_Topla(); };

  // Vehicle trips.
  Dataset& v = TableServis_Arac_Kll;
  v.onNewRecord = [this](Dataset& d) {
    arzSet(d, "Islem_No", kayitNo());
    for (const char* f : {"Yol_Cikis_Zmn", "Varis_Zmn", "Geri_Dns_Bas_Zmn", "Geri_Dns_Zmn"})
      arzSet(d, f, QDateTime::currentDateTime());
  };
  v.beforePost = [](Dataset& d) {
    // The distance is derived and not typed: 12000 to 12045 gives 45. A start reading above the
    // end is refused, equal readings give 0.
    const double bas = arzNumber(d, "Baslangic_Km"), bit = arzNumber(d, "Bitis_Km");
    if (bas > bit) abortOperation();
    arzSet(d, "Yapilan_Km", bit - bas);
  };
  v.afterPost = v.afterDelete = [this](Dataset&) { Km_Topla(); };

  // Parts.
  Dataset& p = TableAriza_Kll_Dgst;
  p.onNewRecord = [this](Dataset& d) {
    arzSet(d, "Islem_No", kayitNo());
    arzSet(d, "Islem_Tipi", L("Değiştir"));
    arzSet(d, "Garnti_Kps", arzFalse());
    arzSet(d, "Garanti_Iade", arzFalse());
    arzSet(d, "Depo", Varsayilan_Depo_Kodu);
    arzSet(d, "Miktar", 0.0);
  };
  p.beforePost = [](Dataset& d) {
    const double talep = arzNumber(d, "Talep"), miktar = arzNumber(d, "Miktar");
    // What was requested but not used goes back: 5 requested and 3 used return 2. Using more than
    // requested returns 0, not a negative number.
    arzSet(d, "Iade", talep >= miktar ? talep - miktar : 0.0);
  };

  // Items left with the product.
  Dataset& e = TableAriza_Emanet;
  e.onNewRecord = [this](Dataset& d) {
    arzSet(d, "Sira_No", kayitNo());
    arzSet(d, "Miktar", 1.0);
    arzSet(d, "Birim", setting(QStringLiteral("Birim")));
    arzSet(d, "Servis_Son_Durum", arzTrue());
  };
  e.beforePost = [](Dataset& d) {
    if (arzText(d, "Urun").trimmed().isEmpty()) throw arzMissing();
  };

  // Expenses.
  Dataset& x = TableAriza_Masraf;
  x.onNewRecord = [this](Dataset& d) { arzSet(d, "Islem_no", kayitNo()); };
  // Either an expense code or a description is enough; only a row lacking both is refused.
  x.beforePost = [](Dataset& d) {
    if (arzText(d, "Gider_Kodu").trimmed().isEmpty() && arzText(d, "Aciklama").trimmed().isEmpty()) throw arzMissing();
  };

  TableAriza_Kur.onNewRecord = [this](Dataset& d) { arzSet(d, "Islem_no", kayitNo()); };
  TableAriza_Alt_Pers.onNewRecord = [this](Dataset& d) {
    // The parent is the item line, not the form, as in this list's query.
    arzSet(d, "Islem_No", valueOf(TableAriza_Alt, QStringLiteral("Kayit_no")));
  };
}

// Copies a customer, with an extra address if one was picked, into the header being typed. Outside
// an edit it writes nothing and returns false. It does not save.
bool Ariza_Formu::Musteri_Doldur(const QVariantMap& row) {
  Dataset& h = TableAriza_Form;
  if (!h.active() || !h.editing()) return false;
  // The row's Kayit_no is the record of the extra address; 0 or a missing value means the customer
  // card's own address.
  const qint64 adres = row.value(QStringLiteral("Kayit_no")).toLongLong();
  const bool ekAdres = adres > 0;
  // The header's column, the card's column, and the extra address's column
  // where the address has its own (nullptr: the card's in either case).
  struct Kolon {
    const char* baslik;
    const char* kart;
    const char* adres;
  };
  static const Kolon kKolonlar[] = {
      {"Musteri_no", "Musteri_No", nullptr},  {"Car_Kod", "Cari_Kod", nullptr},
      {"Musteri_Ad", "Ad", nullptr},          {"Musteri_Soyad", "Soyad", nullptr},
      {"Yetkili", "Yetkili_Adi", "Adres3"},   {"Fax", "Mus_Fax", "Fax_1"},
      {"Gorevi", "Konumu", "Yetkili_Konm"},   {"EMail", "Yetkili_Email", "EMail"},
      {"Adres1", "Adres1", "Adres1_1"},       {"Adres2", "Adres2", "Adres2_1"},
      {"Semt", "Semt", "Semt_1"},             {"Ilce", "Ilce", "Ilce_1"},
      {"Il_", "Il", "Il_1"},                  {"Musteri_Tel", "Tel", "Tel_1"},
      {"V_Daire", "Vergi_Daire", nullptr},    {"V_Numara", "Vergi_no", nullptr},
      {"Web", "FirmaWeb", nullptr},
  };
  // With an extra address Il_ is taken from Il_1, while Musteri_Ad still comes from Ad because its
  // third column is nullptr. An empty address column is copied as empty and not replaced by the
  // card's value.
  for (const Kolon& k : kKolonlar)
    h.field(QLatin1String(k.baslik))
        .setValue(row.value(QLatin1String(ekAdres && k.adres ? k.adres : k.kart)).toString());
  h.field(QStringLiteral("Adres_Kayit_No")).setValue(ekAdres ? adres : 0);
  // The due date is today plus the customer's term in days, rounded to whole days. Without a term
  // it is today.
  h.field(QStringLiteral("Kalan_Vade_Tar"))
      .setValue(QDate::currentDate().addDays(qRound(row.value(QStringLiteral("Vade_Opsiyon")).toDouble())));
  // Tells whether the row named a customer; the header fields have been written in either case.
  return !row.value(QStringLiteral("Musteri_No")).toString().isEmpty();
}
