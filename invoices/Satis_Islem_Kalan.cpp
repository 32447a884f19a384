#include "invoices/Satis_Islem_Kalan.h"

#include <QScopedValueRollback>
#include <QSqlQuery>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Odeme.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

namespace {

// Islem_Tipi of the rest row.
const QString kKalan = QStringLiteral("*");
const QString kTrue = QStringLiteral("True");
// Amounts within this of each other are the same.
constexpr double kEsik = 0.001;

void hesapPlaniUyarisi() {
  notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
         QStringLiteral("Hesap Planı"), 1);
}

// P, what the ordinary rows (Islem_Tipi not "*") pay in the invoice's
// currency Kalan_Kur, read from the table: the rows the running save wrote
// count, whatever the dataset shows. Each currency's amounts are converted at
// the document's rates, so a new Kalan_Kur of the header counts the rows in
// it (Donusen_Tutar holds them in the currency of their own save); a row
// without a currency counts its Donusen_Tutar.
// A display that must not refuse its caller (the header's save) counts the
// stored Donusen_Tutar when a currency has no rate (`cevir` false).
double odenen(Ticari_Belge& belge, qint64 no, bool cevir = true) {
  Connection& c = belge.connection();
  const QString kur = textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Kalan_Kur"));
  std::vector<std::tuple<QString, double, double>> dovizler;
  // Asked again and again by one save: read once until a payment row is
  // written.
  const QVector<QVector<QVariant>> rows =
      c.rowsOnce(QStringLiteral("Select Doviz, Sum(Tutar), Sum(Donusen_Tutar) From Kapali_Fatura "
                                "Where Islem_No = :no And (Islem_Tipi Is Null Or Islem_Tipi <> :kalan) "
                                "Group By Doviz"),
                 {{QStringLiteral("no"), no}, {QStringLiteral("kalan"), kKalan}});
  for (const QVector<QVariant>& r : rows)
    dovizler.emplace_back(r.at(0).toString(), r.at(1).toDouble(), r.at(2).toDouble());
  double P = 0;
  for (const auto& [doviz, tutar, donusen] : dovizler) {
    if (doviz.isEmpty() || kur.isEmpty() || (!cevir && doviz != kur))
      P += donusen;
    else
      P += doviz == kur ? tutar : belge.Belge_Doviz_Cevir(kur, doviz, tutar);
  }
  return P;
}

// The rest rows of the invoice, oldest first. There is one; older data may
// hold one per due date it had.
QList<qint64> kalanSatirlari(Connection& c, qint64 no) {
  QList<qint64> r;
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No From Kapali_Fatura Where Islem_No = :no And Islem_Tipi = :kalan "
                                      "Order By Kayit_No"),
                       {{QStringLiteral("no"), no}, {QStringLiteral("kalan"), kKalan}});
  while (q.next()) r << q.value(0).toLongLong();
  c.release(q);
  return r;
}

// Puts the dataset on the row of the key, reading the rows again when it
// does not show it yet (another routine wrote it by statement).
bool satiraGit(Dataset& d, qint64 kayitNo) {
  if (d.locate(QStringLiteral("Kayit_No"), kayitNo)) return true;
  d.requery();
  return d.locate(QStringLiteral("Kayit_No"), kayitNo);
}

// A delete inside a transaction that is later rolled back comes back in
// the database but not in the dataset: it reads its rows again then.
void geriAlinincaOku(Dataset& d) {
  Connection* c = d.connection();
  if (!c || c->transactionDepth() == 0) return;
  c->whenTransactionEnds({}, [&d] {
    if (d.active() && !d.editing()) d.requery();
  });
}

// The payment dataset open on the invoice's rows.
void odemeleriAc(Fatura_Belgesi& fatura) {
  Dataset& k = fatura.TableKapali_Fatura;
  Dataset& h = fatura.belge.TableSatis_Isl_Irs;
  if (!k.active() && h.active() && !h.isEmpty()) k.open();
}

bool cekSenet(const QString& tur) { return tur.contains(Tur_Cek) || tur.contains(Tur_Senet); }

// An amount made gross of a commission of `oran` percent: what leaves
// `net` once the commission is taken. A commission of 100 % or more leaves
// nothing to make gross.
double komisyonluTutar(double net, double oran, const QString& baslik) {
  if (oran >= 100) throw UserError(QStringLiteral("Komisyon Oranı %100'den Küçük Olmalıdır...!"), baslik);
  return net * 100 / (100 - oran);
}

}  // namespace

void Kalan_Satiri_Guncelle(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  const qint64 no = belge.kayitNo();
  if (!belge.fatura() || no <= 0) return;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& k = fatura.TableKapali_Fatura;
  Connection& c = belge.connection();
  odemeleriAc(fatura);
  // A row being typed is the user's: the rest follows its save.
  if (!k.active() || k.editing()) {
    Kalan_Tutari_Goster(fatura);
    return;
  }
  Transaction t(c);
  const double kalanMiktar = numberOf(h, QStringLiteral("Kalan_Miktar"));
  const QVariant vade = valueOf(h, QStringLiteral("Kalan_Vade_Tar"));
  const QString kur = textOf(h, QStringLiteral("Kalan_Kur"));
  const double P = odenen(belge, no);
  const qint64 simdiki = k.isEmpty() ? 0 : valueOf(k, QStringLiteral("Kayit_No")).toLongLong();

  // The ordinary rows pay more than the invoice: the row that did it goes.
  if (!k.isEmpty() && textOf(k, QStringLiteral("Islem_Tipi")) != kKalan && P - kalanMiktar >= kEsik) {
    afterCommit([] {
      notice(QStringLiteral("Aktif Kayıt Vade Toplamını Geçirdi Silinecektir...!"), QStringLiteral("Geçen Vade Tutar"),
             1);
    });
    geriAlinincaOku(k);
    k.deleteRecord();
    t.commit();
    Kalan_Tutari_Goster(fatura);
    return;
  }

  // One rest row: rows left behind by earlier due dates go, without the
  // rest being rebuilt in between.
  QList<qint64> kalanlar = kalanSatirlari(c, no);
  if (kalanlar.size() > 1) {
    const QScopedValueRollback<QString> toplu(fatura.Odeme_Toplu_Islem, QStringLiteral("EVET"));
    geriAlinincaOku(k);
    for (int i = 1; i < kalanlar.size(); ++i)
      if (satiraGit(k, kalanlar[i])) k.deleteRecord();
    kalanlar = kalanSatirlari(c, no);
  }
  const bool bulundu = !kalanlar.isEmpty() && satiraGit(k, kalanlar.first());
  const double S = bulundu ? numberOf(k, QStringLiteral("Tutar")) : 0;
  // A rest row under another due date or currency than the header's now is
  // written again with them, whatever its amount.
  const bool eskimis = bulundu && (valueOf(k, QStringLiteral("Vade")).toDateTime() != vade.toDateTime() ||
                                   textOf(k, QStringLiteral("Doviz")) != kur);
  const double R = kalanMiktar - P;  // what the rest row is to hold
  const double D = R - S;            // what it still lacks

  const auto yaz = [&] {
    EditScope e(k, bulundu ? EditScope::Edit : EditScope::Append);
    k.field(QStringLiteral("Islem_No")).setValue(no);
    k.field(QStringLiteral("Vade")).setValue(vade);
    k.field(QStringLiteral("Tutar")).setValue(R);
    k.field(QStringLiteral("Doviz")).setValue(kur);
    k.field(QStringLiteral("Islem_Turu")).setValue(Tur_Acik_Hesap);
    k.field(QStringLiteral("Islem_Tipi")).setValue(kKalan);
    setIfPresent(k, QStringLiteral("Muhasebe_Kodu"), textOf(h, QStringLiteral("Muh_Kod")));
    e.post();
  };
  if (D >= kEsik || (eskimis && R >= -kEsik)) {
    yaz();
  } else if (R < -kEsik) {
    if (bulundu) {
      geriAlinincaOku(k);
      k.deleteRecord();
    }
  } else if (bulundu && D < -kEsik) {
    yaz();
  }
  if (simdiki > 0 && !k.editing()) k.locate(QStringLiteral("Kayit_No"), simdiki);
  t.commit();
  Kalan_Tutari_Goster(fatura);
}

void Kalan_Tutari_Goster(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && h.state() != DatasetState::Insert)) {
    fatura.Kalan_Tutar = 0;
    return;
  }
  odemeleriAc(fatura);
  const qint64 no = belge.kayitNo();
  double P = 0;
  // Without payment rows nothing is paid.
  if (no > 0 && belge.odemeSatiriVar()) {
    try {
      P = odenen(belge, no);
    } catch (const UserError&) {
      P = odenen(belge, no, false);
    }
  }
  fatura.Kalan_Tutar = numberOf(h, QStringLiteral("Kalan_Miktar")) - P;
}

void HepsiPein1Click(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& k = fatura.TableKapali_Fatura;
  guard(
      [&] {
        if (!belge.Baslik_Kaydet_Kontrol()) return;
        // A payment row being typed is saved, or given up when it cannot be.
        if (k.active() && k.editing()) {
          guard([&k] { k.post(); }, ShowAs::Warning);
          if (k.editing()) k.cancel();
        }
        if (!belge.Satir_Kaydet_Kontrol()) return;
        Pesin_Kapat(fatura);
      },
      ShowAs::Warning);
}

void Pesin_Kapat(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (belge.Onay_Bekliyor()) return;
  Connection& c = belge.connection();
  const qint64 no = belge.kayitNo();
  const bool iptal = belge.iptal();
  const bool odemeVar = belge.odemeSatiriVar();

  if (!iptal && odemeVar) {
    // Into the current payment row: what the rest row holds, besides what
    // the row pays already.
    Dataset& k = fatura.TableKapali_Fatura;
    odemeleriAc(fatura);
    if (k.isEmpty()) k.requery();
    if (k.isEmpty()) return;
    const QString tur = textOf(k, QStringLiteral("Islem_Turu"));
    if (cekSenet(tur)) return;
    const QVariant kalan = c.scalar(
        QStringLiteral("SElect Sum(TLTutar) From Kapali_Fatura Where Islem_no=:Islem_no and Islem_Tipi=:Islem_Tipi"),
        {{QStringLiteral("Islem_no"), no}, {QStringLiteral("Islem_Tipi"), kKalan}});
    // Without a rest row the ordinary rows pay the whole invoice already.
    if (!kalan.isNull()) {
      const double E = kalan.toDouble() + numberOf(k, QStringLiteral("TLTutar"));
      const double F = belge.Belge_Doviz_Cevir(textOf(k, QStringLiteral("Doviz")), Yerel_Para_Kodu, E);
      if (F > 1e-7) {
        std::optional<EditScope> e;
        if (!k.editing()) e.emplace(k);
        if (tur == Tur_Visa || tur == Tur_Mail_Order) {
          k.field(QStringLiteral("Cekilen_Tutar"))
              .setValue(komisyonluTutar(F, numberOf(k, QStringLiteral("Must_Kom")), QStringLiteral("Peşin")));
        } else if (tur == Tur_Acik_Hesap || tur == Tur_Nakit) {
          k.field(QStringLiteral("Tutar")).setValue(F);
        }
        if (e)
          e->post();
        else
          k.post();
        return;
      }
    }
    hesapPlaniUyarisi();
    return;
  }

  if (!odemeVar && !iptal) {
    // The whole invoice paid down: every line net cash, the down payment the
    // grand total. The lines' mark and the header's save stand or fall
    // together.
    Dataset& s = belge.TableSatis_Alt_Irs;
    Transaction t(c);
    c.exec(QStringLiteral("Update Satis_Alt Set Pesin = :pesin Where Satis_Alt.Islem_No = :no"),
           {{QStringLiteral("pesin"), Metin_Net_Pesin}, {QStringLiteral("no"), no}});
    if (s.active() && !s.editing()) {
      const qint64 satir = s.isEmpty() ? 0 : valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
      geriAlinincaOku(s);
      s.requery();
      if (satir > 0) s.locate(QStringLiteral("Kayit_No"), satir);
    }
    std::optional<EditScope> e;
    if (!h.editing()) e.emplace(h);
    const QString cesit = textOf(h, QStringLiteral("Pesin_Ode_Cesit"));
    const double toplam = belge.Belge_Doviz_Cevir(textOf(h, QStringLiteral("Pesinat_Kur")), Yerel_Para_Kodu,
                                                  numberOf(h, QStringLiteral("Genel_Toplam")));
    if (!cesit.isEmpty() && cesit != Tur_Nakit) {
      h.field(QStringLiteral("Pesinat"))
          .setValue(komisyonluTutar(toplam, numberOf(h, QStringLiteral("Mus_Visa_Oran")), QStringLiteral("Peşinat")));
    } else {
      h.field(QStringLiteral("Pesin_Ode_Cesit")).setValue(Tur_Nakit);
      h.field(QStringLiteral("Pesinat")).setValue(toplam);
    }
    if (e) e->post();
    t.commit();
    return;
  }

  if (!odemeVar)
    notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
  else
    hesapPlaniUyarisi();
}

void KapalFatura1Click(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (!belge.Onay_Bekliyor() && belge.iptal()) notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
}

bool KapalFaturakart1Click(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& k = fatura.TableKapali_Fatura;
  if (!h.active() || h.isEmpty() || !belge.odemeSatiriVar()) return false;
  odemeleriAc(fatura);
  if (k.editing()) k.cancel();
  if (k.isEmpty()) k.requery();
  // A row whose document moved on keeps the whole table.
  for (k.first(); !k.eof(); k.next()) {
    if (Odeme_Kullanildi_Mi(fatura, QStringLiteral("EVET"))) {
      dialogs::warning(QStringLiteral("Faturanın Ödeme Tablosundaki Evraklar İşleme Konmuştur...!"),
                       QStringLiteral("İşleme Konana Evrak"));
      return false;
    }
  }
  if (dialogs::question(QStringLiteral("Ödeme Tablosunu Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Ödeme Tablosu İptali")) != dialogs::Answer::Yes)
    return false;

  Connection& c = belge.connection();
  const qint64 no = belge.kayitNo();
  Transaction t(c);
  // Whether a card channel of the rows reflects its commission on the
  // invoice (as its term interest).
  bool yansitan = false;
  if (c.hasTable(QStringLiteral("Banka_Hesap_Durum")) &&
      c.column(QStringLiteral("Banka_Hesap_Durum"), QStringLiteral("Fatura_Yansit")))
    yansitan = c.scalar(QStringLiteral("SElect Count(*) From Banka_Hesap_Durum "
                                       "Where Hesap_Kodu in (Select Hesap_No_1 From Kapali_Fatura "
                                       "Where Islem_No=:Islem_No) And Fatura_Yansit=:Yansit"),
                        {{QStringLiteral("Islem_No"), no}, {QStringLiteral("Yansit"), kTrue}})
                   .toLongLong() > 0;
  {
    // Each delete removes its own postings; the rest row is not rebuilt
    // in between.
    const QScopedValueRollback<QString> toplu(fatura.Odeme_Toplu_Islem, QStringLiteral("EVET"));
    geriAlinincaOku(k);
    k.requery();
    while (!k.isEmpty()) {
      k.first();
      k.deleteRecord();
    }
  }
  Kalan_Tutari_Goster(fatura);
  if (yansitan) {
    EditScope e(h);
    h.field(QStringLiteral("T_Vade_Mik")).setValue(0.0);
    e.post();
  }
  t.commit();
  return true;
}

QVariant Kasa_Muhasebe_Kodu(Connection& c, const QString& kasa) {
  if (!c.hasTable(QStringLiteral("Kasa_Turleri")) ||
      !c.column(QStringLiteral("Kasa_Turleri"), QStringLiteral("Muhasebe_Kodu")))
    return {};
  return c.scalar(QStringLiteral("Select Coalesce(Muhasebe_Kodu, '') From Kasa_Turleri Where Kasa_Kodu = :kod"),
                  {{QStringLiteral("kod"), kasa}});
}

void Kalan_Alanlarini_Bagla(Fatura_Belgesi& fatura) {
  Dataset& h = fatura.belge.TableSatis_Isl_Irs;
  Connection* c = &fatura.belge.connection();
  // The invoice's dates follow its date: the invoice, shipping, term and due
  // date of the open amount.
  Field& tarih = h.field(QStringLiteral("Tarih"));
  tarih.onChange = [onceki = tarih.onChange](Field& alan) {
    if (onceki) onceki(alan);
    for (const char* ad : {"Fatura_Tarih", "Sevk_Tarihi", "Vade_Opsiyonu", "Kalan_Vade_Tar"})
      setIfPresent(alan.dataset(), QLatin1String(ad), alan.value());
  };
  // A known cash desk brings its account code; an unknown code leaves it.
  Field& kasa = h.field(QStringLiteral("Kasa_Kodu"));
  kasa.onValidate = [c, onceki = kasa.onValidate](Field& alan) {
    if (onceki) onceki(alan);
    const QString kod = alan.asString();
    if (kod.isEmpty()) return;
    const QVariant muh = Kasa_Muhasebe_Kodu(*c, kod);
    if (muh.isValid()) setIfPresent(alan.dataset(), QStringLiteral("Kasa_Muh_Kod"), muh.toString());
  };
}
