#include "cashbank/wires/Havale_Fisi.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QSqlRecord>

#include "cashbank/slips/Banka_Fisi.h"
#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Islem_Kur.h"
#include "platform/Database.h"
#include "platform/Dialect.h"

namespace {

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// The currency a new wire's account and amount take: the company's
// document currency, else the local one.
QString defaultCurrency() {
  const QString doviz = setting(QStringLiteral("Islem_Kur"));
  return doviz.isEmpty() ? Yerel_Para_Kodu : doviz;
}

const QString& kRateTable() {
  static const QString t = QStringLiteral("Havale_Kur");
  return t;
}
const QString& kRateKey() {
  static const QString t = QStringLiteral("Islem_No");
  return t;
}

// The voucher line kinds of the account side and of the bank or cash side.
const QString& kAccountLine() {
  static const QString t = QStringLiteral("MUH_CAR_KOD");
  return t;
}
const QString& kMoneyLine() {
  static const QString t = QStringLiteral("MUH_KOD");
  return t;
}

// The movement of a wire: its number, then its stamp.
QString movementKey(qint64 key, const QString& stamp) { return QString::number(key) + stamp; }

// A text cut to its field's column, as names of the register are wider
// than the wire's.
void setCut(Dataset& d, const char* name, const QString& text) {
  Field& f = d.field(QLatin1String(name));
  f.setValue(f.size() > 0 ? text.left(f.size()) : text);
}

}  // namespace

struct Havale_Fisi::State {
  // Held while a wire is deleted with its lines: no totals per line.
  bool deleting = false;
};

// ---------------------------------------------------------------------------
// Datasets

Havale_Fisi::Havale_Fisi(BankaFisi& fis, Yon yon)
    : TableHavale(fis.record),
      TableHavaleAlt(fis.record.connection(),
                     QStringLiteral("Select * From HavaleAlt Where Havale=:Kayit_no Order By Kayit_No")),
      TableHavale_Kur(fis.record.connection(), QStringLiteral("Select * From Havale_Kur Where Islem_No=:Kayit_no "
                                                              "Order By ") +
                                                   Dialect::orderKey(QStringLiteral("Kisaltma")) +
                                                   QStringLiteral(", Kayit_no")),
      c_(*fis.record.connection()),
      yon_(yon),
      s_(std::make_unique<State>()) {
  TableHavale.name = QStringLiteral("TableHavale");
  TableHavaleAlt.name = QStringLiteral("TableHavaleAlt");
  TableHavale_Kur.name = QStringLiteral("TableHavale_Kur");
  TableHavale.setUpdateTable(QStringLiteral("Havale"));
  TableHavaleAlt.setUpdateTable(QStringLiteral("HavaleAlt"));
  TableHavale_Kur.setUpdateTable(QStringLiteral("Havale_Kur"));
  // The columns the rules and the window name keep the model's spelling on
  // every engine.
  declareFields(
      TableHavale,
      {"Kayit_no", "Tarih",    "Islem_Turu", "Musteri",      "Hesap_No",      "Kur",         "Kayit_Numara",
       "Cari_Kod", "Tutar",    "Ad",         "Soyad",        "Tel",           "Car_Kod",     "BankaG",
       "SubeG",    "BankaHav", "K_Hesap_No", "K_Doviz",      "Bizim_Toplam",  "Vade_Tarihi", "Donusen_Cari_Kur",
       "B_Kur",    "B_Banka",  "B_Sube",     "Cari_Muh_Kod", "Muhasebe_Kodu", "Aciklama",    "Kasa_Kodu"});
  declareFields(TableHavaleAlt, {"Kayit_No", "Havale", "Aciklama", "Tutar"});
  declareFields(TableHavale_Kur, {"Kayit_no", "Islem_No", "Kisaltma", "Kur", "Doviz"});
  // The header's saves change neither its lines nor its rate rows but where
  // its after-save writes them, and that reads them again itself.
  TableHavaleAlt.setParamsFrom(&TableHavale);
  TableHavaleAlt.keepOnMasterSave = true;
  TableHavale_Kur.setParamsFrom(&TableHavale);
  TableHavale_Kur.keepOnMasterSave = true;
  wireHeader();
  wireLines();
  // A rate row made anywhere belongs to the wire shown.
  TableHavale_Kur.onNewRecord = [this](Dataset& d) { d.field(QStringLiteral("Islem_No")).setValue(kayitNo()); };
}

Havale_Fisi::~Havale_Fisi() {
  // Details first: each listens to the header.
  TableHavale_Kur.close();
  TableHavaleAlt.close();
  // The header is the controller's and may outlive these rules.
  Dataset& h = TableHavale;
  h.onNewRecord = h.beforePost = h.afterPost = h.beforeDelete = h.afterDelete = h.onCalcFields = nullptr;
  if (Field* f = h.findField(QStringLiteral("BankaHav"))) f->onChange = nullptr;
}

const QString& Havale_Fisi::kind() const { return giden() ? Islem_Giden_Havale : Islem_Gelen_Havale; }

qint64 Havale_Fisi::kayitNo() const {
  Dataset& h = TableHavale;
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return 0;
  return valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
}

// ---------------------------------------------------------------------------
// The header

void Havale_Fisi::wireHeader() {
  Dataset& h = TableHavale;
  h.addCalculatedField(giden() ? QStringLiteral("Cari_Toplam") : QStringLiteral("Cari_Tutar"), FieldType::Float);
  h.onCalcFields = [this](Dataset& d) { calcFields(d); };
  bindAccountCodeFields(h, {QStringLiteral("Cari_Muh_Kod"), QStringLiteral("Muhasebe_Kodu")}, Masked::Yes);
  h.addListener([&h](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    const QString format = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
    for (const char* name : {"Tutar", "Bizim_Toplam", "Cari_Toplam", "Cari_Tutar"})
      if (Field* f = fieldIfAny(h, QLatin1String(name))) f->displayFormat = format;
  });
  if (giden()) h.field(QStringLiteral("BankaHav")).onChange = [this](Field& f) { bankOrCash(f); };
  h.onNewRecord = [this](Dataset& d) { newHeader(d); };
  h.beforePost = [this](Dataset& d) { headerBeforePost(d); };
  h.afterPost = [this](Dataset& d) { headerAfterPost(d); };
  h.beforeDelete = [this](Dataset& d) { headerBeforeDelete(d); };
  // Nothing of a deleted wire stays in its lines and rates.
  h.afterDelete = [this](Dataset&) {
    for (Dataset* d : {&TableHavaleAlt, &TableHavale_Kur})
      if (d->active()) d->requery();
  };
}

void Havale_Fisi::newHeader(Dataset& d) {
  const auto set = [&d](const char* name, const QVariant& value) { d.field(QLatin1String(name)).setValue(value); };
  set("Tarih", today());
  set("Islem_Turu", kind());
  set("Cari_Kod", provisionalNumber());
  set("Donusen_Cari_Kur", defaultCurrency());
  if (giden()) {
    set("BankaHav", QStringLiteral("True"));
    set("K_Doviz", defaultCurrency());
    set("Kasa_Kodu", Varsayilan_Kasa_Kodu);
    return;
  }
  // The receiver's account number belongs to outgoing wires; the column
  // takes no empty value.
  set("K_Hesap_No", QStringLiteral(""));
  // The default account comes with its currency, bank and branch, as a
  // picked one does: without its currency the amount could not be converted.
  const QString hesapNo = setting(QStringLiteral("Banka_Hesap_No"));
  set("Hesap_No", hesapNo);
  if (hesapNo.isEmpty()) return;
  QVariantMap row;
  QSqlQuery& q = c_.run(QStringLiteral("Select * From Hesap_No Where Hesap_no=:Hesap_no Order By Kayit_No Limit 1"),
                        {{QStringLiteral("Hesap_no"), hesapNo}});
  if (q.next()) {
    const QSqlRecord r = q.record();
    for (const char* name : {"Hesap_no", "Kur", "Banka", "Sube", "Muhasebe_Kodu"}) {
      const int i = r.indexOf(QLatin1String(name));
      if (i >= 0) row.insert(QLatin1String(name), q.value(i));
    }
  }
  c_.release(q);
  if (!row.isEmpty()) Banka_Bilgi_Al(row);
}

Havale_Fisi::Eksik Havale_Fisi::eksikBilgi() {
  Dataset& h = TableHavale;
  if (!h.active() || (h.isEmpty() && !h.editing())) return Eksik::Yok;
  // The movement is the account's: a wire without one posts nowhere.
  if (textOf(h, QStringLiteral("Car_Kod")).trimmed().isEmpty()) return Eksik::Musteri;
  if (giden() && textOf(h, QStringLiteral("K_Hesap_No")).trimmed().isEmpty()) return Eksik::KarsiHesap;
  const bool banka = !giden() || textOf(h, QStringLiteral("BankaHav")) == QLatin1String("True");
  if (banka && textOf(h, QStringLiteral("Hesap_No")).trimmed().isEmpty())
    return giden() ? Eksik::Banka : Eksik::KarsiHesap;
  return Eksik::Yok;
}

void Havale_Fisi::eksikReddet(Eksik eksik) {
  switch (eksik) {
    case Eksik::Yok: return;
    case Eksik::Musteri:
      throw UserError(QStringLiteral("Müşteri Bilgilerini Lütfen Giriniz...!"), QStringLiteral("Müşteri Bilgisi"));
    case Eksik::KarsiHesap:
      throw UserError(QStringLiteral("Hesap Numarası Bilgilerini Lütfen Giriniz...!"),
                      QStringLiteral("Hesap Numarası Bilgisi"));
    case Eksik::Banka:
      throw UserError(QStringLiteral("Banka Bilgilerini Lütfen Giriniz...!"), QStringLiteral("Banka Bilgisi"));
  }
}

void Havale_Fisi::headerBeforePost(Dataset& h) {
  eksikReddet(eksikBilgi());
  const auto set = [&h](const char* name, const QVariant& value) { h.field(QLatin1String(name)).setValue(value); };
  const auto text = [&h](const char* name) { return textOf(h, QLatin1String(name)); };
  const qint64 key = h.state() == DatasetState::Insert ? 0 : valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  lockHeader(key);
  // The amount is what the lines hold now, whoever saved them.
  double tutar = 0;
  if (key > 0)
    tutar = settleAmount(
        c_.scalar(QStringLiteral("Select Sum(Tutar) From HavaleAlt Where Havale=:n"), {{QStringLiteral("n"), key}})
            .toDouble());
  if (numberOf(h, QStringLiteral("Tutar")) != tutar || h.field(QStringLiteral("Tutar")).isNull()) set("Tutar", tutar);
  // An account without a currency moves in the company's.
  if (text("Donusen_Cari_Kur").isEmpty()) set("Donusen_Cari_Kur", defaultCurrency());
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  const QDate gun = tarih.isValid() ? tarih.date() : QDate::currentDate();

  if (!giden()) {
    if (text("Kur").isEmpty()) {
      // A wire on the default account read before the account had its
      // currency: the account's as it is now.
      const QVariant kur = c_.scalar(QStringLiteral("Select Kur From Hesap_No Where Hesap_no=:h Order By Kayit_No "
                                                    "Limit 1"),
                                     {{QStringLiteral("h"), text("Hesap_No")}});
      if (!kur.toString().isEmpty()) set("Kur", kur.toString());
    }
    if (text("Kur").isEmpty() && tutar != 0)
      throw UserError(QStringLiteral("\"%1\" Numaralı Banka Hesabının Döviz Cinsi Tanımlı Değil; Lütfen Hesabı "
                                     "Listeden Seçiniz...!")
                          .arg(text("Hesap_No")),
                      QStringLiteral("Hesap Kontrolü"));
    if (text("K_Doviz") != text("Kur")) set("K_Doviz", text("Kur"));
    return;
  }
  if (text("K_Doviz").isEmpty()) set("K_Doviz", text("B_Kur").isEmpty() ? defaultCurrency() : text("B_Kur"));
  if (text("BankaHav") == QLatin1String("True")) {
    const QString bKur = text("B_Kur").isEmpty() ? text("K_Doviz") : text("B_Kur");
    if (text("B_Kur").isEmpty()) set("B_Kur", bKur);
    const double bizim =
        bKur == text("K_Doviz") ? tutar : settleAmount(convert(key, gun, bKur, text("K_Doviz"), tutar));
    if (numberOf(h, QStringLiteral("Bizim_Toplam")) != bizim || h.field(QStringLiteral("Bizim_Toplam")).isNull())
      set("Bizim_Toplam", bizim);
  } else {
    // Paid out of the cash desk: nothing of a bank account stays with it.
    for (const char* name : {"Hesap_No", "B_Banka", "B_Sube", "B_Kur"})
      if (!text(name).isEmpty()) set(name, QStringLiteral(""));
    if (numberOf(h, QStringLiteral("Bizim_Toplam")) != 0 || h.field(QStringLiteral("Bizim_Toplam")).isNull())
      set("Bizim_Toplam", 0.0);
  }
}

void Havale_Fisi::headerAfterPost(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  if (key <= 0) throw DatabaseError(QStringLiteral("Kaydedilen havalenin numarası alınamadı; havale kaydedilmedi."));
  const auto text = [&h](const char* name) { return textOf(h, QLatin1String(name)); };
  const auto old = [&h](const char* name) { return oldValueOf(h, QLatin1String(name)).toString(); };
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  const QDate gun = tarih.isValid() ? tarih.date() : QDate::currentDate();

  // 1. The wire's rates are those of its first save: one row per currency.
  if (c_.scalar(QStringLiteral("Select Count(*) From Havale_Kur Where Islem_No=:n"), {{QStringLiteral("n"), key}})
          .toLongLong() == 0)
    Islem_Kur(c_, key, gun, kRateTable(), kRateKey()).Kurlari_Yaz();

  // 2. Links to the items of an account it no longer pays, or of a currency
  // it no longer moves in.
  const QString carKod = text("Car_Kod"), donusen = text("Donusen_Cari_Kur");
  if ((!old("Car_Kod").isEmpty() && old("Car_Kod") != carKod) ||
      (!old("Donusen_Cari_Kur").isEmpty() && old("Donusen_Cari_Kur") != donusen))
    removeLinks(key);

  // The amounts of both sides.
  const double tutar = numberOf(h, QStringLiteral("Tutar"));
  double cari = 0, cariTl = 0, banka = 0, bankaTl = 0, kasa = 0, kasaTl = 0;
  const bool bankadan = !giden() || text("BankaHav") == QLatin1String("True");
  if (giden()) {
    // The account is debited in its own currency, the money leaves in the
    // bank's or the cash desk's.
    cari = settleAmount(convert(key, gun, donusen, text("K_Doviz"), tutar));
    // Its local twin is the local value of the money itself, as the money
    // side's is: the account's amount is only that money in its currency.
    cariTl = settleAmount(local(key, gun, text("K_Doviz"), tutar));
    if (bankadan) {
      banka = numberOf(h, QStringLiteral("Bizim_Toplam"));
      bankaTl = settleAmount(local(key, gun, text("B_Kur"), banka));
    } else {
      kasa = tutar;
      kasaTl = settleAmount(local(key, gun, text("K_Doviz"), kasa));
    }
  } else {
    const QString kur = text("Kur");
    cari = settleAmount(donusen == kur ? tutar : convert(key, gun, donusen, kur, tutar));
    cariTl = settleAmount(local(key, gun, kur, tutar));
    banka = tutar;
    bankaTl = settleAmount(local(key, gun, kur, banka));
  }

  // 3, 4. The voucher lines: the account side and the money side, each with
  // the local value of the money moved, so that the voucher balances.
  const double yerel = bankadan ? bankaTl : kasaTl;
  writeVoucherPair(int(key), kind(), tarih, kind(), yerel,
                   {kAccountLine(), old("Cari_Muh_Kod"), text("Cari_Muh_Kod"), giden()},
                   {kMoneyLine(), old("Muhasebe_Kodu"), text("Muhasebe_Kodu"), !giden()});

  // 5. The movement: none while the wire has no amount.
  const QString hareket = movementKey(key, text("Cari_Kod"));
  if (tutar == 0) {
    Cari_Hareket_Sil(hareket);
  } else {
    Cari_Hareket_Yaz(hareket, [&](Dataset& c) {
      const auto set = [&c](const char* name, const QVariant& value) { c.field(QLatin1String(name)).setValue(value); };
      const QString bos = QStringLiteral("");
      set("Car_Kod", carKod);
      set("Kur", donusen);
      set("Odeme_Ces", QStringLiteral("Banka"));
      set("Islem_Turu", kind());
      set("Tarih", tarih);
      set("Fatura", text("Kayit_Numara"));
      set("Ana_Table", double(key));
      // The movement's description holds 255 characters.
      set("Aciklama", text("Aciklama").left(255));
      set("Personel", Aktif_Personel_Kodu);
      if (giden()) {
        set("B_A", QStringLiteral("S"));
        set("Cari_Borc", cari);
        set("Cari_Borc_TL", cariTl);
        set("Banka_Alacak", banka);
        set("Banka_Alacak_TL", bankaTl);
        set("Banka_Kur", bankadan ? text("B_Kur") : bos);
        set("Hesap_No", bankadan ? text("Hesap_No") : bos);
        set("Banka", bankadan ? text("B_Banka") : bos);
        set("Sube", bankadan ? text("B_Sube") : bos);
        set("Kasa_Alacak", kasa);
        set("Kasa_Alacak_TL", kasaTl);
        set("Kasa_Kur", bankadan ? bos : text("K_Doviz"));
        setIfPresent(c, QStringLiteral("Kasa_Kodu"), text("Kasa_Kodu"));
      } else {
        set("B_A", QStringLiteral("A"));
        set("Cari_Alacak", cari);
        set("Cari_Alacak_TL", cariTl);
        set("Banka_Borc", banka);
        set("Banka_Borc_TL", bankaTl);
        set("Banka_Kur", text("Kur"));
        set("Hesap_No", text("Hesap_No"));
        set("Banka", text("BankaG"));
        set("Sube", text("SubeG"));
        set("Vade_Tar", h.field(QStringLiteral("Vade_Tarihi")).value());
      }
    });
  }
  refreshRates();
}

void Havale_Fisi::headerBeforeDelete(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  if (key <= 0) return;
  lockHeader(key);
  Dataset& lines = TableHavaleAlt;
  {
    QScopedValueRollback<bool> deleting(s_->deleting, true);
    if (lines.active() && lines.editing()) lines.cancel();
  }
  const SqlParams n{{QStringLiteral("n"), key}};
  c_.exec(QStringLiteral("Delete From HavaleAlt Where Havale=:n"), n);
  Cari_Hareket_Sil(movementKey(key, textOf(h, QStringLiteral("Cari_Kod"))));
  removeLinks(key);
  deleteVoucherPair(int(key), kind(), {kAccountLine(), {}, textOf(h, QStringLiteral("Cari_Muh_Kod")), giden()},
                    {kMoneyLine(), {}, textOf(h, QStringLiteral("Muhasebe_Kodu")), !giden()});
  // Rate rows of a wire that is gone would be taken by a later wire given
  // the same number.
  c_.exec(QStringLiteral("Delete From Havale_Kur Where Islem_No=:n"), n);
}

void Havale_Fisi::removeLinks(qint64 key) {
  c_.exec(QStringLiteral("Delete From Hesap_Kapat_Tablo Where Ana_Islem_No=:Ana_Islem_No and Alt_Islem_No=:Alt and "
                         "Islem_Turu=:Islem_Turu"),
          {{QStringLiteral("Ana_Islem_No"), key}, {QStringLiteral("Alt"), 0}, {QStringLiteral("Islem_Turu"), kind()}});
}

void Havale_Fisi::lockHeader(qint64 key) {
  const QString kilit = c_.dialect().forUpdate();
  if (key <= 0 || kilit.isEmpty()) return;
  c_.exec(QStringLiteral("Select Kayit_no From Havale Where Kayit_no=:n") + kilit, {{QStringLiteral("n"), key}});
}

void Havale_Fisi::refreshRates() {
  Dataset& r = TableHavale_Kur;
  if (!r.active() || r.editing()) return;
  r.close();
  r.open();
}

void Havale_Fisi::Cari_Bilgi_Al(const QVariantMap& hesap) {
  Dataset& h = TableHavale;
  if (!h.active()) return;
  if (!h.editing()) h.isEmpty() ? h.append() : h.edit();
  const auto text = [&hesap](const char* name) { return hesap.value(QLatin1String(name)).toString(); };
  setCut(h, "Musteri", text("Personel_Kod"));
  setCut(h, "Car_Kod", text("Cari_Kod"));
  setCut(h, "Ad", text("Ad"));
  setCut(h, "Soyad", text("Soyad"));
  setCut(h, "Tel", text("Telefon1"));
  // The account's own code is the account side's of the voucher.
  h.field(QStringLiteral("Cari_Muh_Kod")).setValue(text("Muh_Kod"));
  if (!text("Doviz_X").isEmpty()) h.field(QStringLiteral("Donusen_Cari_Kur")).setValue(text("Doviz_X"));
}

void Havale_Fisi::Banka_Bilgi_Al(const QVariantMap& hesap) {
  Dataset& h = TableHavale;
  if (!h.active()) return;
  if (!h.editing()) h.isEmpty() ? h.append() : h.edit();
  const auto text = [&hesap](const char* name) { return hesap.value(QLatin1String(name)).toString(); };
  h.field(QStringLiteral("Hesap_No")).setValue(text("Hesap_no"));
  if (giden()) {
    setCut(h, "B_Kur", text("Kur"));
    setCut(h, "B_Banka", text("Banka"));
    setCut(h, "B_Sube", text("Sube"));
    h.field(QStringLiteral("K_Doviz")).setValue(text("Kur"));
  } else {
    setCut(h, "Kur", text("Kur"));
    setCut(h, "BankaG", text("Banka"));
    setCut(h, "SubeG", text("Sube"));
  }
  if (!text("Muhasebe_Kodu").isEmpty()) h.field(QStringLiteral("Muhasebe_Kodu")).setValue(text("Muhasebe_Kodu"));
}

void Havale_Fisi::Banka_Kasa(bool banka) {
  Dataset& h = TableHavale;
  if (!giden() || !h.active() || (h.isEmpty() && !h.editing())) return;
  const QString deger = banka ? QStringLiteral("True") : QStringLiteral("False");
  if (textOf(h, QStringLiteral("BankaHav")) == deger) return;
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("BankaHav")).setValue(deger);
}

void Havale_Fisi::bankOrCash(Field& f) {
  Dataset& h = f.dataset();
  const auto text = [&h](const char* name) { return textOf(h, QLatin1String(name)); };
  QVariant kod;
  if (f.asString() == QLatin1String("True")) {
    // Paid by bank, the amount is in the bank account's currency, and the
    // money side's code is the account's.
    if (!text("B_Kur").isEmpty() && text("B_Kur") != text("K_Doviz"))
      h.field(QStringLiteral("K_Doviz")).setValue(text("B_Kur"));
    if (!text("Hesap_No").isEmpty() && c_.column(QStringLiteral("Hesap_No"), QStringLiteral("Muhasebe_Kodu")))
      kod = c_.scalar(QStringLiteral("Select Muhasebe_Kodu From Hesap_No Where Hesap_no=:h Order By Kayit_No Limit 1"),
                      {{QStringLiteral("h"), text("Hesap_No")}});
  } else if (c_.column(QStringLiteral("Kasa_Turleri"), QStringLiteral("Muhasebe_Kodu"))) {
    // Out of the cash desk: the desk's code.
    kod = c_.scalar(QStringLiteral("Select Muhasebe_Kodu From Kasa_Turleri Where Kasa_Kodu=:k Limit 1"),
                    {{QStringLiteral("k"), text("Kasa_Kodu")}});
  }
  if (!kod.toString().isEmpty() && kod.toString() != text("Muhasebe_Kodu"))
    h.field(QStringLiteral("Muhasebe_Kodu")).setValue(kod.toString());
}

void Havale_Fisi::Toplam_Hesapla() {
  Dataset& h = TableHavale;
  if (s_->deleting || kayitNo() <= 0 || h.editing()) return;
  // The header's save takes the amount from the lines and posts it.
  EditScope row(h);
  row.post();
}

// ---------------------------------------------------------------------------
// Lines

void Havale_Fisi::wireLines() {
  Dataset& lines = TableHavaleAlt;
  const auto headerSaved = [this] {
    // A line belongs to a saved wire: a header being typed is saved first,
    // and without a wire nothing is begun.
    Dataset& h = TableHavale;
    if (!h.active() || (h.isEmpty() && !h.editing())) abortOperation();
    if (h.editing()) h.post();
    if (h.editing() || kayitNo() <= 0) abortOperation();
  };
  lines.beforeInsert = [headerSaved](Dataset&) { headerSaved(); };
  lines.beforeEdit = [headerSaved](Dataset&) { headerSaved(); };
  lines.onNewRecord = [this](Dataset& d) { d.field(QStringLiteral("Havale")).setValue(double(kayitNo())); };
  lines.addListener([&lines](DataEvent e, Field*) {
    if (e != DataEvent::Opened) return;
    if (Field* f = fieldIfAny(lines, QStringLiteral("Tutar")))
      f->displayFormat = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
  });
  lines.beforePost = [this](Dataset& d) {
    if (numberOf(d, QStringLiteral("Tutar")) <= 0)
      throw UserError(QStringLiteral("Girilen Tutar Bedelinin Sıfırdan Büyük Olduğuna Dikkat Ediniz...!"),
                      QStringLiteral("Tutar Bedeli"));
    const qint64 key = kayitNo();
    if (key <= 0) abortOperation();
    lockHeader(key);
    if (qint64(numberOf(d, QStringLiteral("Havale"))) != key) d.field(QStringLiteral("Havale")).setValue(double(key));
  };
  lines.afterPost = [this](Dataset&) { Toplam_Hesapla(); };
  lines.beforeDelete = [this](Dataset&) { lockHeader(kayitNo()); };
  lines.afterDelete = [this](Dataset&) { Toplam_Hesapla(); };
}

// ---------------------------------------------------------------------------
// Rates

double Havale_Fisi::convert(qint64 key, const QDate& tarih, const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (tutar == 0 || hedef.isEmpty() || kaynak.isEmpty()) return 0;
  if (key > 0) {
    // The rates of the first save stay the wire's: a row of 0 is refused,
    // not taken again from Para.
    Islem_Kur kur(c_, key, tarih, kRateTable(), kRateKey());
    kur.refuseZeroRates();
    return kur.Belge_Doviz_Cevir(hedef, kaynak, tutar);
  }
  // A wire without its number has no rate rows yet: the company's rates.
  const RateConversion r = DataModule2->Doviz_Cevir(hedef, kaynak, tutar, tarih);
  if (!r.ok())
    throw UserError(r.missingCurrency + QStringLiteral(" İçin Döviz Kuru Bulunamadı...!"),
                    QStringLiteral("Döviz Kuru"));
  return r.amount;
}

double Havale_Fisi::local(qint64 key, const QDate& tarih, const QString& doviz, double tutar) {
  if (doviz == Yerel_Para_Kodu) return tutar;
  return convert(key, tarih, Yerel_Para_Kodu, doviz, tutar);
}

double Havale_Fisi::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  const QDateTime tarih = TableHavale.active() ? TableHavale.field(QStringLiteral("Tarih")).asDateTime() : QDateTime();
  return convert(kayitNo(), tarih.isValid() ? tarih.date() : QDate::currentDate(), hedef, kaynak, tutar);
}

double Havale_Fisi::shownConversion(const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (tutar == 0 || hedef.isEmpty() || kaynak.isEmpty()) return 0;
  try {
    const qint64 key = kayitNo();
    const auto rate = [&](const QString& kod) {
      if (key > 0) {
        const double kur =
            c_.scalar(QStringLiteral("Select Max(Kur) From Havale_Kur Where Islem_No=:n and Kisaltma=:k"),
                      {{QStringLiteral("n"), key}, {QStringLiteral("k"), kod}})
                .toDouble();
        if (kur > 0) return kur;
      }
      return c_.scalar(QStringLiteral("Select Max(Kur) From Para Where Kisaltma=:k"), {{QStringLiteral("k"), kod}})
          .toDouble();
    };
    const double e = rate(hedef), a = rate(kaynak);
    return e > 0 && a > 0 ? tutar * a / e : 0;
  } catch (...) {
    // Only shown: a database that cannot answer now shows nothing.
    return 0;
  }
}

void Havale_Fisi::calcFields(Dataset& h) {
  const auto text = [&h](const char* name) { return textOf(h, QLatin1String(name)); };
  const double tutar = numberOf(h, QStringLiteral("Tutar"));
  if (giden()) {
    h.field(QStringLiteral("Cari_Toplam"))
        .setValue(settleAmount(shownConversion(text("Donusen_Cari_Kur"), text("K_Doviz"), tutar)));
  } else {
    h.field(QStringLiteral("Cari_Tutar"))
        .setValue(settleAmount(shownConversion(text("Donusen_Cari_Kur"), text("Kur"), tutar)));
  }
}
