#include "service/Ariza_Fatura.h"

#include <QMetaObject>
#include <QWidget>

#include "common/Fatura_Yaz.h"
#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"

// A repair form is charged through an ordinary wholesale invoice tied to
// it by Satis_Islem.Ariza_Relation: one line per used part ("Parca", the
// part row's Kayit_no in Irsaliyeli), per billed and done service
// ("Servis", the service row's), for the hourly charge ("Ek-Servis") and for
// travel ("Ek-Yol", both the form's Kayit_no). Each run brings that invoice
// up to date through the invoice window (common/Fatura_Yaz.h): every source
// keeps one line, and the lines whose source no longer qualifies go. The
// form's advance becomes the invoice's cash down payment, and the invoice
// is written under a posting profile or not at all.

namespace {

const QString& afTrue() {
  static const QString s = QStringLiteral("True");
  return s;
}

QString afText(Dataset& d, const char* f) { return textOf(d, QLatin1String(f)).trimmed(); }
double afNumber(Dataset& d, const char* f) { return numberOf(d, QLatin1String(f)); }

// A row of a list read without moving it (the list's details stay).
struct AfSatir {
  Dataset& d;
  int row;
  QVariant value(const char* f) const { return d.valueAt(row, d.field(QLatin1String(f)).index()); }
  QString text(const char* f) const { return value(f).toString().trimmed(); }
  double number(const char* f) const { return value(f).toDouble(); }
};

// The open invoice window switched to the wholesale invoices: its own kind
// command, which saves or gives up what is typed there first.
bool afAcikPencere() {
  QWidget* acik = windows::findOpen(QStringLiteral("TFormSatis_Islem"));
  if (!acik) return false;
  QMetaObject::invokeMethod(acik, "TOPTANSATIFATURASI1Click", Qt::DirectConnection);
  return true;
}

Fatura_Istegi afIstek(qint64 kayitNo, QWidget* owner) {
  Fatura_Istegi istek;
  istek.islemTuru = Islem_Faturali_Toptan_Satis;
  istek.owner = owner;
  istek.extra.insert(QStringLiteral("Ariza_Relation"), kayitNo);
  return istek;
}

// A value written to the line only when the form holds one: an empty
// currency or warehouse leaves the line's own default.
void afEkle(Fatura_Degerleri& d, const char* alan, const QString& deger) {
  if (!deger.isEmpty()) d.append({QLatin1String(alan), deger});
}

bool afFisTuruVar(Connection& c, const QString& fisAdi) {
  return !fisAdi.isEmpty() && c.hasTable(QStringLiteral("Fis_Turu")) &&
         c.scalar(QStringLiteral("Select Count(*) From Fis_Turu Where Fis_Adi=:ad"), {{QStringLiteral("ad"), fisAdi}})
                 .toLongLong() > 0;
}

// The invoice's posting profile must be known before anything is written:
// the form's invoice keeps its own, a new invoice takes the company's
// default (Sistem.Faturalandi). Without one the invoice would move no stock
// and charge no account, and a typed invoice is refused the same way.
void afFisTuruKontrol(Connection& c, qint64 faturaKayitNo) {
  QString fisAdi;
  if (faturaKayitNo > 0)
    fisAdi = c.scalar(QStringLiteral("Select Faturalandi From Satis_Islem Where Kayit_No=:k"),
                      {{QStringLiteral("k"), faturaKayitNo}})
                 .toString()
                 .trimmed();
  else
    fisAdi = setting(QStringLiteral("Faturalandi")).trimmed();
  if (!afFisTuruVar(c, fisAdi))
    throw UserError(QStringLiteral("Lütfen Fiş Türünü Belirleyiniz...!"), QStringLiteral("Fiş Türü"));
}

// The form's advance, paid into its cash desk, becomes the invoice's cash
// down payment, entered after the lines as a user enters it in the invoice
// window: the invoice's own down-payment row then shows it received in the
// desk and credited to the customer, and the form's movement can go. An
// invoice of a form without an advance keeps the down payment it has.
Fatura_Degerleri afPesinat(Dataset& h) {
  Fatura_Degerleri d;
  const double pesinat = afNumber(h, "Pesinat_Ucr");
  if (pesinat == 0) return d;
  d.append({QStringLiteral("Pesin_Ode_Cesit"), Tur_Nakit});
  afEkle(d, "Pesinat_Kur", afText(h, "Pesinat_Ucr_Doviz"));
  afEkle(d, "Kasa_Kodu", afText(h, "Kasa_Kodu"));
  d.append({QStringLiteral("Pesinat"), pesinat});
  return d;
}

}  // namespace

void Servis_Faturalandir(Ariza_Formu& form, QWidget* owner) {
  Dataset& h = form.TableAriza_Form;
  const qint64 kayitNo = form.kayitNo();
  if (kayitNo <= 0 || h.editing()) return;

  const double yolUcreti = afNumber(h, "Yol_Ucreti");
  if (afText(h, "Arac_Hizmet_Kodu").isEmpty() && yolUcreti > 0) {
    dialogs::warning(
        QStringLiteral("Yol Bedeli Olan Faturalarda Yol Hizmet Kodunun Girişini Yapmadan Faturalandıramazsınız...!"),
        QStringLiteral("Yol Hizmet Kodu"));
    return;
  }
  // The hourly charge is invoiced under the service code as well: without
  // it its line could not be written.
  const double srvUcreti = afNumber(h, "Srv_Ucreti");
  if (afText(h, "Servis_Hizmet_Kodu").isEmpty() && (afNumber(h, "Servis_Ucr") > 0 || srvUcreti > 0)) {
    dialogs::warning(QStringLiteral(
                         "Servis Bedeli Olan Faturalarda Servis Hizmet Kodunun Girişini Yapmadan Faturalandıramazsınız...!"),
                     QStringLiteral("Servis Hizmet Kodu"));
    return;
  }

  Connection& c = form.connection();
  afFisTuruKontrol(c, form.faturaKayitNo(kayitNo));

  // The parts used, in the order of the part list.
  Dataset& parcalar = form.TableAriza_Kll_Dgst;
  if (!parcalar.active()) parcalar.open();
  std::vector<Fatura_Satiri> satirlar;
  const int parcaSayisi = parcalar.recordCount();
  for (int r = 0; r < parcaSayisi; ++r) {
    const AfSatir p{parcalar, r};
    if (p.number("Miktar") <= 0) continue;
    Fatura_Satiri s{p.value("Kayit_no"), QStringLiteral("Parca"), {}};
    s.degerler.append({QStringLiteral("Mal_Kodu"), p.text("Stok_Kodu")});
    afEkle(s.degerler, "Mal_Adi", p.value("Stok_Adi").toString());
    afEkle(s.degerler, "Depo", p.text("Depo"));
    s.degerler.append({QStringLiteral("Miktar"), p.number("Miktar")});
    satirlar.push_back(std::move(s));
  }
  if (parcaSayisi > 0 && satirlar.empty() &&
      dialogs::question(QStringLiteral("Talep Edilen Parçalardan Hiçbiri Kullanılmadı...! Devam Etmek İstiyormusunuz?"),
                        QStringLiteral("Servis Hizmet Kodu")) != dialogs::Answer::Yes)
    return;
  if (form.faturaKayitNo(kayitNo) <= 0 &&
      dialogs::question(QStringLiteral("Aktif Arıza Formu İçin Kullanılan Parçaları Girmek Üzeresiniz. Devam Etmek "
                                       "İstiyomusunuz...?"),
                        QStringLiteral("Kullanılan Parça")) != dialogs::Answer::Yes)
    return;

  Fatura_Istegi istek = afIstek(kayitNo, owner);
  // A program without the invoice window says so and nothing is written,
  // the completion neither.
  if (!windows::isRegistered(QStringLiteral("TFormSatis_Islem"))) {
    Fatura_Yaz(istek);
    return;
  }

  // One run, one transaction: the completion, the invoice with the advance
  // as its down payment and the end of the form's own movement, or nothing.
  Transaction t(c);
  if (afText(h, "Tamamlandi") != afTrue()) {
    EditScope tamam(h);
    h.field(QStringLiteral("Tamamlandi")).setValue(afTrue());
    tamam.post();
  }
  // An invoice window open already takes the wholesale kind and nothing is
  // written: the user closes it and runs the command again.
  if (windows::findOpen(QStringLiteral("TFormSatis_Islem"))) {
    t.commit();
    afAcikPencere();
    return;
  }

  // The billed services that were done, in the order of the service list.
  Dataset& hizmetler = form.TableTeknik_Servis;
  if (!hizmetler.active()) hizmetler.open();
  for (int r = 0; r < hizmetler.recordCount(); ++r) {
    const AfSatir v{hizmetler, r};
    if (v.text("Hesapla") != afTrue() || v.text("Durum") != afTrue()) continue;
    Fatura_Satiri s{v.value("Kayit_no"), QStringLiteral("Servis"), {}};
    s.degerler.append({QStringLiteral("Mal_Kodu"), v.text("Hizmet_Kodu")});
    afEkle(s.degerler, "Mal_Adi", v.value("Servis_Adi").toString());
    s.degerler.append({QStringLiteral("KDV_O"), v.number("Kdv_O")});
    afEkle(s.degerler, "Kdv_Dahil", v.text("Kdv_Durum"));
    s.degerler.append({QStringLiteral("Fiyat"), v.number("Ucret")});
    afEkle(s.degerler, "Fiyat_Kur", v.text("Doviz"));
    satirlar.push_back(std::move(s));
  }
  // The hourly and the travel charge, once per run.
  const QString doviz = afText(h, "Teknik_Servis_Dov");
  if (srvUcreti > 0) {
    Fatura_Satiri s{kayitNo, QStringLiteral("Ek-Servis"), {}};
    s.degerler.append({QStringLiteral("Mal_Kodu"), afText(h, "Servis_Hizmet_Kodu")});
    afEkle(s.degerler, "Mal_Adi", textOf(h, QStringLiteral("Servis_Hizmet_Adi")));
    s.degerler.append({QStringLiteral("KDV_O"), afNumber(h, "Servis_Kdv_O")});
    afEkle(s.degerler, "Kdv_Dahil", afText(h, "Servis_Kdv_Durum"));
    s.degerler.append({QStringLiteral("Miktar"), afNumber(h, "Srv_Fat_Suresi")});
    s.degerler.append({QStringLiteral("Fiyat"), afNumber(h, "Srv_Saat_Ucr")});
    afEkle(s.degerler, "Fiyat_Kur", doviz);
    satirlar.push_back(std::move(s));
  }
  if (yolUcreti > 0 && !afText(h, "Arac_Hizmet_Kodu").isEmpty()) {
    Fatura_Satiri s{kayitNo, QStringLiteral("Ek-Yol"), {}};
    s.degerler.append({QStringLiteral("Mal_Kodu"), afText(h, "Arac_Hizmet_Kodu")});
    afEkle(s.degerler, "Mal_Adi", textOf(h, QStringLiteral("Arac_Hizmet_Adi")));
    s.degerler.append({QStringLiteral("Miktar"), afNumber(h, "Yol_Fat_Suresi")});
    s.degerler.append({QStringLiteral("KDV_O"), afNumber(h, "Yol_Kdv")});
    afEkle(s.degerler, "Kdv_Dahil", afText(h, "Yol_Kdv_Durum"));
    s.degerler.append({QStringLiteral("Fiyat"), afNumber(h, "Yol_Saat_Ucr")});
    afEkle(s.degerler, "Fiyat_Kur", doviz);
    satirlar.push_back(std::move(s));
  }

  istek.kilit = QStringLiteral("Ariza_Relation\n") + QString::number(kayitNo);
  istek.baslik = {{QStringLiteral("Ariza_Relation"), kayitNo},
                  {QStringLiteral("Musteri_No"), textOf(h, QStringLiteral("Musteri_no"))},
                  {QStringLiteral("Ad"), textOf(h, QStringLiteral("Musteri_Ad"))},
                  {QStringLiteral("Soyad"), textOf(h, QStringLiteral("Musteri_Soyad"))},
                  {QStringLiteral("Telefon"), textOf(h, QStringLiteral("Musteri_Tel"))},
                  {QStringLiteral("Adres1"), textOf(h, QStringLiteral("Adres1"))},
                  {QStringLiteral("Adres2"), textOf(h, QStringLiteral("Adres2"))},
                  {QStringLiteral("Semt"), textOf(h, QStringLiteral("Semt"))},
                  {QStringLiteral("Ilce"), textOf(h, QStringLiteral("Ilce"))},
                  {QStringLiteral("Il"), textOf(h, QStringLiteral("Il_"))},
                  {QStringLiteral("Vergi_Dairesi"), textOf(h, QStringLiteral("V_Daire"))},
                  {QStringLiteral("Vergi_Numarasi"), textOf(h, QStringLiteral("V_Numara"))},
                  {QStringLiteral("Cari_Kod"), textOf(h, QStringLiteral("Car_Kod"))}};
  istek.satirlar = std::move(satirlar);
  istek.sonBaslik = afPesinat(h);
  istek.sahipTurler = QStringList{QStringLiteral("Parca"), QStringLiteral("Servis"), QStringLiteral("Ek-Servis"),
                       QStringLiteral("Ek-Yol")};
  const Fatura_Sonucu sonuc = Fatura_Yaz(istek);
  // Once the invoice exists, holding the charge and the advance, the form
  // posts no movement of its own.
  if (sonuc.faturaKayitNo > 0) Cari_Hareket_Sil(form.hareketAnahtari());
  t.commit();
}

void Servis_Faturasina_Git(Ariza_Formu& form, QWidget* owner) {
  const qint64 kayitNo = form.kayitNo();
  if (kayitNo <= 0) return;
  if (form.faturaKayitNo(kayitNo) <= 0 &&
      dialogs::question(QStringLiteral("İlgili Servise Ait Bir Faturaya Rastlanamadı"),
                        QStringLiteral("Servis Faturası")) != dialogs::Answer::Yes)
    return;
  if (afAcikPencere()) return;
  Fatura_Penceresi_Ac(afIstek(kayitNo, owner));
}
