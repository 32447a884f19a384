#include "payments/Hizli_Cari_Islem.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <utility>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "payments/Hizli_Cari_Filtre.h"
#include "platform/Database.h"
#include "platform/TurkishText.h"

namespace {

using T = Hizli_Taraf;

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

const QString& kTL() {
  static const QString t = QStringLiteral("TL");
  return t;
}

// One kind's row of the table, in the order of its members.
Hizli_Islem_Turu kind(const char* grup, const char* tur, const char* kod, const char* ack1, const char* ack2,
                      const char* borc, const char* alacak, const char* kKod, const char* kAck1, const char* kAck2,
                      Hizli_Cari_Satiri ilk, std::optional<Hizli_Cari_Satiri> ikinci = std::nullopt) {
  return Hizli_Islem_Turu{L(grup), L(tur),  L(kod),   L(ack1),  L(ack2), L(borc),
                          L(alacak), L(kKod), L(kAck1), L(kAck2), std::move(ilk), std::move(ikinci)};
}

Hizli_Cari_Satiri row(T cari, T kasa, T banka, const QString& odeme) { return {cari, kasa, banka, odeme}; }

std::vector<Hizli_Islem_Turu> makeKinds() {
  // Caption texts of the code columns.
  const char* cari = "Cari Kod";
  const char* kasa = "Kasa Kodu";
  const char* hesap = "Hesap Numarası";
  const char* ad = "Ad";
  const char* banka = "Banka";
  const char* sube = "Şube";
  const char* b = "Borç";
  const char* a = "Alacak";
  const char* _ = "";
  const T Y = T::Yok, F = T::Ilk, K = T::Karsi;
  const QString& C = Tur_Cari;
  const QString& N = Tur_Nakit;
  const QString& B = Tur_Banka;
  return {
      // group, kind, column 4, 5, 6, Borç (8), Alacak (9), counter 10, 11, 12, first row, second row
      kind("Cari", "H-Cari Alacaklandır", cari, ad, _, _, a, _, _, _, row(F, Y, Y, C)),
      kind("Cari", "H-Cari Borçlandır", cari, ad, _, b, _, _, _, _, row(F, Y, Y, C)),

      kind("Kasa", "H-Tahsilat", kasa, _, _, b, _, cari, ad, _, row(K, F, Y, C)),
      kind("Kasa", "H-Ödeme", kasa, _, _, _, a, cari, ad, _, row(K, F, Y, C)),
      kind("Kasa", "H-Kasa Açılış", kasa, _, _, b, a, _, _, _, row(Y, F, Y, C)),
      kind("Kasa", "H-Kasa Kapanış", kasa, _, _, b, a, _, _, _, row(Y, F, Y, C)),
      kind("Kasa", "H-Kasa Virman", kasa, _, _, b, a, kasa, _, _, row(Y, F, Y, C), row(Y, K, Y, C)),
      kind("Kasa", "H-Genel Gider", "Genel Gider", ad, _, "Miktar", _, kasa, _, _, row(Y, K, Y, C)),
      kind("Kasa", "H-Personel Maaş", "Personel No", ad, "Soyad", "Miktar", _, kasa, _, _, row(Y, K, Y, C)),

      kind("Çek", "H-Çek Alınması", cari, ad, _, _, a, _, _, _, row(F, Y, Y, C)),
      kind("Çek", "H-Çek Verilmesi", cari, ad, _, b, _, _, _, _, row(F, Y, Y, C)),
      kind("Çek", "H-Çek Kasa Ödeme", kasa, _, _, _, a, _, _, _, row(Y, F, Y, C)),
      kind("Çek", "H-Çek Banka Ödeme", hesap, banka, sube, _, a, _, _, _, row(Y, Y, F, C)),
      kind("Çek", "H-Çek Kasa Tahsilatı", kasa, _, _, b, _, _, _, _, row(Y, F, Y, C)),
      kind("Çek", "H-Çek Banka Tahsilatı", hesap, banka, sube, b, _, _, _, _, row(Y, Y, F, C)),

      kind("Senet", "H-Senet Alınması", cari, ad, _, _, a, _, _, _, row(F, Y, Y, C)),
      kind("Senet", "H-Senet Verilmesi", cari, ad, _, b, _, _, _, _, row(F, Y, Y, C)),
      kind("Senet", "H-Senet Kasa Ödeme", kasa, _, _, _, a, _, _, _, row(Y, F, Y, C)),
      kind("Senet", "H-Senet Banka Ödeme", hesap, banka, sube, _, a, _, _, _, row(Y, Y, F, C)),
      kind("Senet", "H-Senet Kasa Tahsilatı", kasa, _, _, b, _, _, _, _, row(Y, F, Y, C)),
      kind("Senet", "H-Senet Banka Tahsilatı", hesap, banka, sube, b, _, _, _, _, row(Y, Y, F, C)),

      kind("Banka", "H-Banka Açılış", hesap, banka, sube, b, a, _, _, _, row(Y, Y, F, C)),
      kind("Banka", "H-Banka Kapanış", hesap, banka, sube, b, a, _, _, _, row(Y, Y, F, N)),
      kind("Banka", "H-Gelen Havale", hesap, banka, sube, b, _, cari, ad, _, row(K, Y, F, N)),
      kind("Banka", "H-Giden Havale", hesap, banka, sube, _, a, cari, ad, _, row(K, Y, F, N)),
      kind("Banka", "H-Banka Masrafları", hesap, banka, sube, _, a, _, _, _, row(Y, Y, F, C)),
      kind("Banka", "H-Banka Gelirleri", hesap, banka, sube, b, _, _, _, _, row(Y, Y, F, N)),
      kind("Banka", "H-Hesaba Para Yatırma", hesap, banka, sube, b, _, kasa, _, _, row(Y, K, F, N)),
      kind("Banka", "H-Hesaptan Para Çekme", hesap, banka, sube, _, a, kasa, _, _, row(Y, K, F, N)),
      kind("Banka", "H-Banka Virman", hesap, banka, sube, b, a, hesap, banka, sube, row(Y, Y, F, N),
           row(Y, Y, K, B)),
  };
}

// The columns of one side of a line.
struct LineSide {
  QString kod, ack1, ack2, borc, alacak, doviz;
};
LineSide sideOf(T t) {
  if (t == T::Karsi)
    return {L("K_Hesap_Kod1"), L("K_Hesap_Kod_Ack1"), L("K_Hesap_Kod_Ack2"), L("K_Borc"), L("K_Alacak"), L("K_Doviz")};
  return {L("Hesap_Kod1"), L("Hesap_Kod_Ack1"), L("Hesap_Kod_Ack2"), L("Borc"), L("Alacak"), L("Doviz")};
}

// Sets one side of a Cari row ("Cari", "Kasa", "Banka") from a side of the
// line, or clears it.
void setSide(Dataset& c, Dataset& line, T taraf, const QString& prefix, const QString& code,
             const QString& currency, const QStringList& texts) {
  const bool on = taraf != T::Yok;
  const LineSide s = sideOf(taraf);
  for (const auto& [yon, kolon] : {std::pair{L("Borc"), s.borc}, std::pair{L("Alacak"), s.alacak}}) {
    const double v = on ? numberOf(line, kolon) : 0.0;
    const QString name = prefix + QLatin1Char('_') + yon;
    c.field(name).setValue(v);
    c.field(name + QStringLiteral("_TL")).setValue(v);
  }
  c.field(code).setValue(on ? textOf(line, s.kod) : QString());
  c.field(currency).setValue(on ? textOf(line, s.doviz) : QString());
  // The bank's name and branch are the side's two descriptions.
  if (texts.size() == 2) {
    c.field(texts[0]).setValue(on ? textOf(line, s.ack1) : QString());
    c.field(texts[1]).setValue(on ? textOf(line, s.ack2) : QString());
  }
}

void writeRow(Dataset& line, const Hizli_Cari_Satiri& r, const QString& key, qint64 satir) {
  Cari_Hareket_Yaz(key, [&](Dataset& c) {
    c.field(L("Tarih")).setValue(valueOf(line, L("Tarih")));
    c.field(L("Vade_Tar")).setValue(valueOf(line, L("Vade_Tar")));
    c.field(L("Fatura")).setValue(textOf(line, L("Evrak_No")));
    c.field(L("Aciklama")).setValue(textOf(line, L("Aciklama")));
    c.field(L("Islem_Turu")).setValue(textOf(line, L("Islem_Turu")));
    c.field(L("Ana_Table")).setValue(double(satir));
    c.field(L("Personel")).setValue(Aktif_Personel_Kodu);
    c.field(L("Odeme_Ces")).setValue(r.odeme);
    setSide(c, line, r.cari, L("Cari"), L("Car_Kod"), L("Kur"), {});
    setSide(c, line, r.kasa, L("Kasa"), L("Kasa_Kodu"), L("Kasa_Kur"), {});
    setSide(c, line, r.banka, L("Banka"), L("Hesap_No"), L("Banka_Kur"), {L("Banka"), L("Sube")});
    for (const char* name : {"Cek_Borc", "Cek_Borc_TL", "Cek_Alacak", "Cek_Alacak_TL"})
      c.field(QLatin1String(name)).setValue(0.0);
  });
}

// Both codes, their descriptions and the amounts, emptied when the group
// or the kind of a line changes.
void clearSides(Dataset& l) {
  for (const char* name :
       {"Hesap_Kod1", "Hesap_Kod_Ack1", "Hesap_Kod_Ack2", "K_Hesap_Kod1", "K_Hesap_Kod_Ack1", "K_Hesap_Kod_Ack2"})
    l.field(QLatin1String(name)).setValue(QString());
  l.field(L("Borc")).setValue(0.0);
  l.field(L("Alacak")).setValue(0.0);
}

[[noreturn]] void refuse(const char* message) { throw UserError(L(message), L("Hızlı Cari İşlem")); }

}  // namespace

const QStringList& Hizli_Cari_Gruplari() {
  static const QStringList g{L("Cari"), L("Kasa"), L("Banka"), L("Çek"), L("Senet")};
  return g;
}

const std::vector<Hizli_Islem_Turu>& Hizli_Islem_Turleri() {
  static const std::vector<Hizli_Islem_Turu> kinds = makeKinds();
  return kinds;
}

const Hizli_Islem_Turu* Hizli_Islem_Turu_Bul(const QString& tur) {
  for (const Hizli_Islem_Turu& k : Hizli_Islem_Turleri())
    if (k.tur == tur) return &k;
  return nullptr;
}

QStringList Islem_Turu_Listesi(const QString& grup) {
  QStringList list;
  for (const Hizli_Islem_Turu& k : Hizli_Islem_Turleri())
    if (k.grup == grup) list << k.tur;
  return list;
}

Hizli_Arama Hizli_Arama_Turu(const QString& baslik) {
  if (baslik == L("Cari Kod") || baslik == L("Personel No") || baslik == L("Genel Gider")) return Hizli_Arama::Cari;
  if (baslik == L("Hesap Numarası")) return Hizli_Arama::Banka;
  if (baslik == L("Kasa Kodu")) return Hizli_Arama::Kasa;
  return Hizli_Arama::Yok;
}

std::optional<Hizli_Kolon_Duzeni> Kolonlari_Duzenle(const QString& tur) {
  const Hizli_Islem_Turu* k = Hizli_Islem_Turu_Bul(tur);
  if (!k) return std::nullopt;
  // A hidden amount column keeps its usual caption, but the single amount
  // of an expense or a salary is "Miktar" and its credit column is nameless.
  const bool miktar = k->borc == L("Miktar");
  const bool karsi = k->karsiTarafli();
  Hizli_Kolon_Duzeni d;
  d.kod = {k->kod, true, true};
  d.ack1 = {k->ack1, true, false};
  d.ack2 = {k->ack2, true, false};
  d.borc = {k->borc.isEmpty() ? L("Borç") : k->borc, !k->borc.isEmpty(), !k->borc.isEmpty()};
  d.alacak = {k->alacak.isEmpty() ? (miktar ? QString() : L("Alacak")) : k->alacak, !k->alacak.isEmpty(),
              !k->alacak.isEmpty()};
  d.kKod = {k->kKod, karsi, karsi};
  d.kAck1 = {k->kAck1, karsi, false};
  d.kAck2 = {k->kAck2, karsi, false};
  return d;
}

QString Hizli_Cari_Anahtar(qint64 satir) { return QStringLiteral("HZC:") + QString::number(satir); }
QString Hizli_Cari_Anahtar2(qint64 satir) { return QStringLiteral("HZC1:") + QString::number(satir); }

// ---------------------------------------------------------------------------

Hizli_Cari_Islem::Hizli_Cari_Islem(Connection& connection)
    : ADOQueryHizli_Cari(&connection,
                         QStringLiteral("Select * From Hizli_Cari_Girisi Where Kayit_Islem_No=:Kayit_Islem_No "
                                        "Order By Kayit_no")),
      ADOQueryHizli_Cari_Kayit_No(&connection,
                                  QStringLiteral("Select * From Hizli_Cari_Kayit_No Where Kayit_no=:Kayit_no")),
      ADOQueryCek_Senet_Ara(&connection,
                            QStringLiteral("Select * From Hizli_Cari_Girisi Where Kayit_no>0 Order By Tarih,Vade_Tar")),
      c_(connection) {
  wire();
}

Hizli_Cari_Islem::~Hizli_Cari_Islem() = default;

void Hizli_Cari_Islem::wire() {
  Dataset& d = ADOQueryHizli_Cari;
  d.setUpdateTable(QStringLiteral("Hizli_Cari_Girisi"));
  d.onNewRecord = [this](Dataset& l) {
    l.field(L("Doviz")).setValue(kTL());
    l.field(L("K_Doviz")).setValue(kTL());
    l.field(L("Tarih")).setValue(today());
    l.field(L("Kayit_Islem_No")).setValue(double(batch_));
    // Each through its rule: the group brings its first kind, and so on.
    for (const auto& [name, value] : {std::pair{L("Cari_Turu"), Son_Cari_Turu}, std::pair{L("Islem_Turu"), Son_Islem_Turu},
                                      std::pair{L("Hesap_Kod1"), Son_Hesap_Kod1}, std::pair{L("Aciklama"), Son_Aciklama}})
      if (!value.isEmpty()) l.field(name).setValue(value);
  };
  // A group outside the five is "Cari"; a group takes its first kind and
  // starts with empty codes and amounts.
  d.field(L("Cari_Turu")).onChange = [](Field& f) {
    Dataset& l = f.dataset();
    QString grup = f.asString();
    const bool gecerli = Hizli_Cari_Gruplari().contains(grup);
    if (!gecerli) {
      grup = L("Cari");
      f.setValue(grup);
    }
    // The same group written again (a grid cell passed through with Enter)
    // over a line whose kind is already one of its kinds changes nothing:
    // what was typed stays. A word outside the five starts the line again
    // as "Cari" even over a kind of that group.
    if (gecerli && Islem_Turu_Listesi(grup).contains(textOf(l, L("Islem_Turu")))) return;
    l.field(L("Islem_Turu")).setValue(Islem_Turu_Listesi(grup).first());
    clearSides(l);
  };
  // A kind of the line's group keeps what was typed; another kind becomes
  // the group's first and the codes and amounts start again (without a
  // group the kind stays as typed, the codes and amounts still emptied).
  d.field(L("Islem_Turu")).onChange = [](Field& f) {
    Dataset& l = f.dataset();
    const QStringList kinds = Islem_Turu_Listesi(textOf(l, L("Cari_Turu")));
    if (kinds.contains(f.asString())) return;
    if (!kinds.isEmpty()) f.setValue(kinds.first());
    clearSides(l);
  };
  // One amount side: a positive amount clears the other side.
  d.field(L("Borc")).onChange = [](Field& f) {
    if (f.asFloat() > 0) f.dataset().field(L("Alacak")).setValue(0.0);
  };
  d.field(L("Alacak")).onChange = [](Field& f) {
    if (f.asFloat() > 0) f.dataset().field(L("Borc")).setValue(0.0);
  };
  d.beforePost = [this](Dataset& l) { beforePost(l); };
  d.afterPost = [this](Dataset& l) { afterPost(l); };
  d.beforeDelete = [this](Dataset& l) { beforeDelete(l); };
  wireKodlar();
  wireEvrak();
  ADOQueryHizli_Cari_Kayit_No.setUpdateTable(QStringLiteral("Hizli_Cari_Kayit_No"));
  ADOQueryHizli_Cari_Kayit_No.onNewRecord = [](Dataset& k) { k.field(L("Aciklama")).setValue(QString()); };
}

void Hizli_Cari_Islem::Ac() {
  Dataset& k = ADOQueryHizli_Cari_Kayit_No;
  k.close();
  k.setParam(L("Kayit_no"), 0);
  k.open();
  k.append();
  k.post();
  batch_ = qint64(numberOf(k, L("Kayit_no")));
  Satirlari_Ac(0);
}

void Hizli_Cari_Islem::Satirlari_Ac(qint64 satir) {
  Dataset& d = ADOQueryHizli_Cari;
  d.close();
  // The journal window's filter gives the dataset statements of its own:
  // the batch's lines come back with their own statement every time.
  d.setSql(QStringLiteral("Select * From Hizli_Cari_Girisi Where Kayit_Islem_No=:Kayit_Islem_No Order By Kayit_no"));
  d.setParam(L("Kayit_Islem_No"), double(batch_));
  d.open();
  if (satir > 0) d.locate(L("Kayit_no"), double(satir));
}

void Hizli_Cari_Islem::Yeni() {
  Dataset& d = ADOQueryHizli_Cari;
  if (!d.active()) Satirlari_Ac(0);
  d.append();
}

void Hizli_Cari_Islem::Kaydet() {
  if (ADOQueryHizli_Cari.editing()) ADOQueryHizli_Cari.post();
}

void Hizli_Cari_Islem::Sil() {
  Dataset& d = ADOQueryHizli_Cari;
  if (d.state() == DatasetState::Insert) {
    d.cancel();
    return;
  }
  if (d.editing()) d.cancel();
  if (!d.active() || d.isEmpty()) return;
  Transaction t(c_);
  d.deleteRecord();
  t.commit();
}

void Hizli_Cari_Islem::beforePost(Dataset& l) {
  // A changed line of an earlier batch moves into this journal's batch.
  l.field(L("Kayit_Islem_No")).setValue(double(batch_));
  const QString grup = textOf(l, L("Cari_Turu"));
  // A stored line keeps its group and kind: its rows are keyed by them.
  if (l.state() == DatasetState::Edit && (l.field(L("Cari_Turu")).oldValue().toString() != grup ||
                                          l.field(L("Islem_Turu")).oldValue().toString() != textOf(l, L("Islem_Turu"))))
    refuse("Kaydedilmiş Satırın İşlem Türü Değiştirilemez...!");
  const Hizli_Islem_Turu* k = Hizli_Islem_Turu_Bul(textOf(l, L("Islem_Turu")));
  if (!k || k->grup != grup) refuse("İşlem Türünü Seçiniz...!");
  if (textOf(l, L("Hesap_Kod1")).trimmed().isEmpty()) refuse("Hesap Kodunu Giriniz...!");
  const double borc = numberOf(l, L("Borc"));
  const double alacak = numberOf(l, L("Alacak"));
  if (borc < 0 || alacak < 0) refuse("Tutar Eksi Olamaz...!");
  if (borc == 0 && alacak == 0) refuse("Borç veya Alacak Tutarını Giriniz...!");
  if (borc != 0 && alacak != 0) refuse("Bir Satırda Borç ve Alacak Birlikte Girilemez...!");
  if ((grup == L("Çek") || grup == L("Senet")) && textOf(l, L("Evrak_No")).trimmed().isEmpty())
    refuse("Evrak Numarasını Giriniz...!");
  // Karsi_Taraf_Doldur: the counter side carries the amount on the other
  // side.
  if (k->karsiTarafli()) {
    if (textOf(l, L("K_Hesap_Kod1")).trimmed().isEmpty()) refuse("Karşı Hesap Kodunu Giriniz...!");
    l.field(L("K_Alacak")).setValue(borc);
    l.field(L("K_Borc")).setValue(alacak);
  }
  // The journal's currency is always the local one: each twin is its
  // amount.
  for (const char* name : {"Borc", "Alacak", "K_Borc", "K_Alacak"})
    l.field(QLatin1String(name) + QStringLiteral("_TL")).setValue(numberOf(l, QLatin1String(name)));
}

void Hizli_Cari_Islem::afterPost(Dataset& l) {
  Cari_Hareket_Yaz();
  Son_Cari_Turu = textOf(l, L("Cari_Turu"));
  Son_Islem_Turu = textOf(l, L("Islem_Turu"));
  Son_Hesap_Kod1 = textOf(l, L("Hesap_Kod1"));
  Son_Aciklama = textOf(l, L("Aciklama"));
}

void Hizli_Cari_Islem::Cari_Hareket_Yaz() {
  Dataset& l = ADOQueryHizli_Cari;
  const Hizli_Islem_Turu* k = Hizli_Islem_Turu_Bul(textOf(l, L("Islem_Turu")));
  const qint64 satir = qint64(numberOf(l, L("Kayit_no")));
  if (!k || satir <= 0) return;
  Transaction t(c_);
  writeRow(l, k->ilk, Hizli_Cari_Anahtar(satir), satir);
  if (k->ikinci) writeRow(l, *k->ikinci, Hizli_Cari_Anahtar2(satir), satir);
  t.commit();
}

void Hizli_Cari_Islem::beforeDelete(Dataset& l) {
  const qint64 satir = qint64(numberOf(l, L("Kayit_no")));
  if (satir <= 0) return;
  Cari_Hareket_Sil(Hizli_Cari_Anahtar(satir));
  const Hizli_Islem_Turu* k = Hizli_Islem_Turu_Bul(textOf(l, L("Islem_Turu")));
  if (k && k->ikinci) Cari_Hareket_Sil(Hizli_Cari_Anahtar2(satir));
}

// ---------------------------------------------------------------------------
// Codes: capitals and look-ups.

namespace {

// Every "ı" a capital "I" and every "i" a capital "İ"; the other letters
// stay as typed.
QString dottedCapitals(const QString& kod) {
  QString out = kod;
  out.replace(QChar(0x0131), QLatin1Char('I'));
  out.replace(QLatin1Char('i'), QChar(0x0130));
  return out;
}

// What a look-up found: the two descriptions of the side (the register's
// name and surname, the bank and branch of a bank account; none for a cash
// desk).
struct Bulunan {
  QString ack1, ack2;
};

// Looks `kod` up in the table the look-up kind names, as it stands now:
// the text columns compare the Turkish way ignoring case on both engines.
std::optional<Bulunan> kodBul(Connection& c, Hizli_Arama arama, const QString& kod) {
  QString sql;
  switch (arama) {
    case Hizli_Arama::Cari:
      sql = QStringLiteral("SELECT Ad, Soyad FROM Cari_Kod WHERE Cari_Kod = :Kod LIMIT 1");
      break;
    case Hizli_Arama::Banka:
      sql = QStringLiteral("SELECT Banka, Sube FROM Hesap_No WHERE Hesap_no = :Kod ORDER BY Kayit_No LIMIT 1");
      break;
    case Hizli_Arama::Kasa:
      sql = QStringLiteral("SELECT '', '' FROM Kasa_Turleri WHERE Kasa_Kodu = :Kod LIMIT 1");
      break;
    case Hizli_Arama::Yok:
      return std::nullopt;
  }
  QSqlQuery& q = c.run(sql, {{QStringLiteral("Kod"), kod}});
  std::optional<Bulunan> found;
  if (q.next()) found = Bulunan{q.value(0).toString(), q.value(1).toString()};
  c.release(q);
  return found;
}

// The change rule of a code field (the first code, or the counter code
// with `karsi`). Field::onChange does not run again for a value it sets on
// its own field, so the passes the rule needs are made here in one go: the
// dotted letters in capitals, then the look-up by the caption of the code's
// column for the line's kind. A code found becomes the register's form in
// capitals and fills the side's descriptions; a code not found is emptied
// with the descriptions the look-up fills, and the save then asks for it.
void kodKontrol(Connection& c, Field& f, bool karsi) {
  Dataset& l = f.dataset();
  if (l.state() != DatasetState::Insert && l.state() != DatasetState::Edit) return;
  QString kod = f.asString();
  if (kod.isEmpty()) return;
  if (const QString capitals = dottedCapitals(kod); capitals != kod) {
    f.setValue(capitals);
    kod = capitals;
  }
  const std::optional<Hizli_Kolon_Duzeni> duzen = Kolonlari_Duzenle(textOf(l, L("Islem_Turu")));
  if (!duzen) return;
  const Hizli_Arama arama = Hizli_Arama_Turu(karsi ? duzen->kKod.baslik : duzen->kod.baslik);
  if (arama == Hizli_Arama::Yok) return;
  const LineSide side = sideOf(karsi ? T::Karsi : T::Ilk);
  const bool describes = arama != Hizli_Arama::Kasa;
  const QString buyuk = turkish::toUpper(kod);
  const std::optional<Bulunan> found = kodBul(c, arama, buyuk);
  if (!found) {
    f.setValue(QString());
    if (describes) {
      l.field(side.ack1).setValue(QString());
      l.field(side.ack2).setValue(QString());
    }
    return;
  }
  if (buyuk != kod) f.setValue(buyuk);
  if (describes) {
    l.field(side.ack1).setValue(found->ack1);
    l.field(side.ack2).setValue(found->ack2);
  }
}

}  // namespace

void Hizli_Cari_Islem::wireKodlar() {
  Dataset& d = ADOQueryHizli_Cari;
  d.field(L("Hesap_Kod1")).onChange = [this](Field& f) { kodKontrol(c_, f, false); };
  d.field(L("K_Hesap_Kod1")).onChange = [this](Field& f) { kodKontrol(c_, f, true); };
}

// ---------------------------------------------------------------------------
// Cheque and note documents.

namespace {

bool cekSenetGrubu(const QString& grup) { return grup == hizli_cari::grupCek() || grup == hizli_cari::grupSenet(); }

// The description a cheque or note line takes from its document's last
// line `f`: whether the document comes back from the account it was given
// to, goes back to the account it came from, is endorsed to another
// account, or is collected or paid out through a cash desk or bank account.
QString evrakAciklamasi(const QString& tur, const QString& kod, Dataset& f) {
  const QString aciklama = textOf(f, L("Aciklama"));
  const QString fKod = textOf(f, L("Hesap_Kod1"));
  const bool ayniHesap = turkish::equalsIgnoreCase(kod.trimmed(), fKod.trimmed());
  if (tur.endsWith(L("Alınması"))) return ayniHesap ? QString(aciklama + L(" {Evrak Geri Alındı}")) : aciklama;
  if (tur.endsWith(L("Verilmesi")))
    return ayniHesap ? QString(aciklama + L(" {Evrak İade Edildi}"))
                     : QString(aciklama + L("{") + fKod + L(" Evrak Ciro Edildi}"));
  return QString(aciklama + L("{") + fKod + L("}"));
}

}  // namespace

QString Hizli_Evrak_Modu(const QString& tur) {
  const Hizli_Islem_Turu* k = Hizli_Islem_Turu_Bul(tur);
  if (!k || !cekSenetGrubu(k->grup)) return QString();
  if (tur.endsWith(L("Alınması")) || tur.contains(L("Ödeme"))) return L("Verme");
  if (tur.endsWith(L("Verilmesi")) || tur.contains(L("Tahsilat"))) return L("Alma");
  return QString();
}

void Hizli_Cari_Islem::wireEvrak() {
  // A document number entered on a cheque or note line fills the line from
  // the document's last line of the line's group, found by the mode of the
  // line's kind: the amount on the opposite side, the due date and the
  // description. A number no such line carries leaves the line as typed.
  //
  // The grid writes a cell again when Enter leaves an open editor, so the
  // fill runs only when the number differs from the one the line had when
  // its editing began or that was last written: corrections made to the
  // filled values after that stay. The number is stored without the spaces
  // around it, as the searches compare it.
  Dataset& d = ADOQueryHizli_Cari;
  const auto basla = [this](Dataset& l) { evrakSon_ = textOf(l, L("Evrak_No")).trimmed(); };
  d.afterInsert = basla;
  d.afterEdit = basla;
  d.field(L("Evrak_No")).onChange = [this](Field& f) {
    Dataset& l = f.dataset();
    const QString evrak = f.asString().trimmed();
    if (evrak != f.asString()) f.setValue(evrak);
    if (evrak == evrakSon_) return;
    evrakSon_ = evrak;
    const QString grup = textOf(l, L("Cari_Turu"));
    if (evrak.isEmpty() || !cekSenetGrubu(grup)) return;
    const QString tur = textOf(l, L("Islem_Turu"));
    const QString mod = Hizli_Evrak_Modu(tur);
    if (mod.isEmpty()) return;
    // A stored line being changed looks at its document as it stood before
    // the line was entered: never at itself, nor at a later step.
    const qint64 satir = l.state() == DatasetState::Edit ? qint64(numberOf(l, L("Kayit_no"))) : 0;
    Dataset& ara = ADOQueryCek_Senet_Ara;
    Hizli_Sorgu_Ac(ara, hizliEvrakSorgu(grup, QString(), evrak, mod, satir));
    if (ara.isEmpty()) return;
    ara.first();
    // Through the amount rules: a positive amount clears the other side,
    // so exactly one side is left.
    l.field(L("Alacak")).setValue(numberOf(ara, L("Borc")));
    l.field(L("Borc")).setValue(numberOf(ara, L("Alacak")));
    l.field(L("Vade_Tar")).setValue(valueOf(ara, L("Vade_Tar")));
    l.field(L("Aciklama")).setValue(evrakAciklamasi(tur, textOf(l, L("Hesap_Kod1")), ara));
  };
}

bool Hizli_Cari_Islem::Evrak_Ara(const QString& grup, const QString& kod, const QString& evrakNo, const QString& mod) {
  Hizli_Sorgu_Ac(ADOQueryCek_Senet_Ara, hizliEvrakSorgu(grup, kod, evrakNo, mod));
  return !ADOQueryCek_Senet_Ara.isEmpty();
}
