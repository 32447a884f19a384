#include "invoices/Satis_Islem_Cek_Senet.h"

#include <QDialog>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Portfoy_Gecis.h"
#include "data/QueryLists.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// What each cheque and note payment kind makes of a new card: its
// document type and owner, and the card dialog it is typed into. Which
// cards a kind takes (typed or from the list) is the slip kind's row of the
// transition table (data/Portfoy_Gecis.h): a received kind takes a card
// given on ("C"), a given kind one in the portfolio ("P"), and both a card
// of their type and owner that has not moved yet.
struct Evrak_Kurali {
  const QString* odemeTuru;
  const QString* evrakTuru;
  const char* sahibi;
  const char* kartPenceresi;
  const char* kartBasligi;
};

const Evrak_Kurali kEvrakKurallari[] = {
    {&Islem_Cek_Alinmasi, &Tur_Cek, "MÇ", "TFormPortFoy", "Müşteri Çeki"},
    {&Islem_Senet_Alinmasi, &Tur_Senet, "MS", "TFormSenetPortFoy", "Müşteri Senedi"},
    {&Islem_Cek_Verilmesi, &Tur_Cek, "BÇ", "TFormPortFoy", "Müşteri Çeki"},
    {&Islem_Senet_Verilmesi, &Tur_Senet, "BS", "TFormSenetPortFoy", "Müşteri Senedi"},
};

// The rule of a payment kind; nullptr for a kind that moves no document.
const Evrak_Kurali* kuralOf(const QString& odemeTuru) {
  for (const Evrak_Kurali& k : kEvrakKurallari)
    if (*k.odemeTuru == odemeTuru) return &k;
  return nullptr;
}

// The movement text a card gets from a payment row: by the payment kind, the
// card's owner (nullptr: any owner not named by a row before), whether it
// has moved before (Son_Durum) and whether it goes back to its last debtor
// (Son_Borclu against the invoice's account). The first row that holds
// wins; no row, no new text.
enum class Gecmis { Her, Yok, Var };
enum class Borclu { Her, Ayni, Baska };
struct Hareket_Metni {
  const QString* odemeTuru;
  const char* sahibi;
  Gecmis sonDurum;
  Borclu sonBorclu;
  const QString* metin;
};

const Hareket_Metni kHareketMetinleri[] = {
    {&Islem_Cek_Alinmasi, "MÇ", Gecmis::Yok, Borclu::Her, &Islem_Cek_Portfoye_Alindi},
    {&Islem_Cek_Alinmasi, "MÇ", Gecmis::Var, Borclu::Her, &Islem_Cek_Geri_Alindi_Portfoyde},
    {&Islem_Cek_Alinmasi, "BÇ", Gecmis::Her, Borclu::Her, &Islem_Cek_Iade_Alindi_Portfoyde},
    {&Islem_Senet_Alinmasi, "MS", Gecmis::Yok, Borclu::Her, &Islem_Senet_Portfoye_Alindi},
    {&Islem_Senet_Alinmasi, "MS", Gecmis::Var, Borclu::Her, &Islem_Senet_Geri_Alindi_Portfoyde},
    {&Islem_Senet_Alinmasi, "BS", Gecmis::Her, Borclu::Her, &Islem_Senet_Iade_Alindi_Portfoyde},
    {&Islem_Cek_Verilmesi, "BÇ", Gecmis::Her, Borclu::Her, &Islem_Cek_Verildi},
    {&Islem_Cek_Verilmesi, nullptr, Gecmis::Her, Borclu::Ayni, &Islem_Cek_Geri_Verme},
    {&Islem_Cek_Verilmesi, nullptr, Gecmis::Her, Borclu::Baska, &Islem_Cek_Ciro_Edildi},
    {&Islem_Senet_Verilmesi, "BS", Gecmis::Her, Borclu::Her, &Islem_Senet_Verildi},
    {&Islem_Senet_Verilmesi, nullptr, Gecmis::Her, Borclu::Ayni, &Islem_Senet_Geri_Verme},
    {&Islem_Senet_Verilmesi, nullptr, Gecmis::Her, Borclu::Baska, &Islem_Senet_Ciro_Edildi},
};

// The card's columns copied onto the payment row: (row column, card column).
const char* const kKartKolonlari[][2] = {
    {"Cek_Senet_Numara", "Kayit_No"}, {"Sira_No", "Sira_No"}, {"Tutar", "Tutar"},         {"Doviz", "Doviz"},
    {"Banka", "Banka_Adi"},           {"Sube", "Sube"},       {"Hesap_No_1", "Hesap_no"}, {"Vade", "Vade"},
};

// The slip line's columns taken from the payment row: (line column, row
// column). Kapali_Fat_Islem (the row's key), Car_Kod and Ana_Skont (the
// invoice's) are set beside them.
const char* const kSatirKolonlari[][2] = {
    {"Cek_Senet_Numara", "Cek_Senet_Numara"},
    {"PortFoy", "PortFoy"},
    {"Evrak_Turu", "Evrak_Turu"},
    {"Hesap_No", "Hesap_No"},
    {"Tarih", "Tarih"},
    {"CekSenet", "CekSenet"},
    {"Aciklama", "Aciklama"},
    {"Islem_Turu", "Islem_Tipi"},
    {"Sira_No", "Sira_No"},
    {"TLTutar", "TLTutar"},
    {"Donusen_Tutar", "Donusen_Tutar"},
    {"Muhasebe_Kodu", "Muhasebe_Kodu"},
    {"Krs_Muhs_Kodu", "Krs_Muhs_Kodu"},
};

const QString kKartYok = QStringLiteral(
    "Ödeme Satırındaki Portföy Numarasına Ait Bir Evrak Bulunamadı...!\n"
    "Evrakı Portföye Kaydediniz Ya Da Listeden Seçiniz...!");

Dataset& baslik(Fatura_Belgesi& f) { return f.belge.TableSatis_Isl_Irs; }
Dataset& odeme(Fatura_Belgesi& f) { return f.TableKapali_Fatura; }

// The current payment row's key; 0 for a row not saved yet.
qint64 satirNo(Dataset& o) { return qint64(numberOf(o, L("Kayit_No"))); }

bool satirVar(Dataset& o) { return o.active() && (o.editing() || !o.isEmpty()); }

// The payment row put into editing when it is only shown.
void satiriAc(Dataset& o) {
  if (!o.editing()) o.edit();
}

bool kartUyar(const Evrak_Kurali& k, Dataset& kart) {
  const PortfoyGecis* g = portfoyGecisi(*k.odemeTuru);
  return g && portfoyKabul(*g, textOf(kart, L("Tur")), textOf(kart, L("Evrak_Sahibi")), textOf(kart, L("Evrak_Turu")));
}

const QString* hareketMetni(const QString& odemeTuru, Dataset& kart, const QString& cariKod) {
  const QString sahibi = textOf(kart, L("Evrak_Sahibi"));
  const bool gecmis = !textOf(kart, L("Son_Durum")).isEmpty();
  const bool ayniBorclu = textOf(kart, L("Son_Borclu")) == cariKod;
  for (const Hareket_Metni& h : kHareketMetinleri) {
    if (*h.odemeTuru != odemeTuru) continue;
    if (h.sahibi && sahibi != L(h.sahibi)) continue;
    if ((h.sonDurum == Gecmis::Yok && gecmis) || (h.sonDurum == Gecmis::Var && !gecmis)) continue;
    if ((h.sonBorclu == Borclu::Ayni && !ayniBorclu) || (h.sonBorclu == Borclu::Baska && ayniBorclu)) continue;
    return h.metin;
  }
  return nullptr;
}

// Whether the card's last movement is the slip line of this payment row: the
// row has taken the card already, and the card's state is the row's own
// doing. A row not saved yet has no line.
bool sonHareketBuSatir(Connection& c, Dataset& kart, qint64 satir) {
  if (satir <= 0) return false;
  const QVariant bagli = c.scalar(QStringLiteral("Select Kapali_Fat_Islem From Cek_Senet_Alt Where Kayit_No=:Kayit_No"),
                                  {{QStringLiteral("Kayit_No"), qint64(numberOf(kart, L("Kayit_No")))}});
  return !bagli.isNull() && qint64(bagli.toDouble()) == satir;
}

// The window's save command after a card dialog or the list filled the row;
// without one the row is saved by itself.
void kaydet(Fatura_Belgesi& f) {
  if (f.Kaydet_Komutu) {
    f.Kaydet_Komutu();
    return;
  }
  if (odeme(f).editing()) odeme(f).post();
}

// The row takes the card `no` and is saved. The card's rules run on it
// here; when the field's change has run them already they give the same
// row again.
void kartiAl(Fatura_Belgesi& f, const QString& no) {
  Dataset& o = odeme(f);
  satiriAc(o);
  o.field(L("PortFoy")).setValue(no);
  Portfoy_Bilgisi_Al(f);
  kaydet(f);
}

// A number no card holds: the card is typed into the kind's card dialog,
// with its number, type and owner given. The dialog saves the card; it
// leaves nothing behind when it is cancelled or missing.
void yeniKart(Fatura_Belgesi& f, const Evrak_Kurali& k, const QString& no) {
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  if (!kart.active()) kart.open();
  kart.append();
  kart.field(L("Portfoy")).setValue(no);
  kart.field(L("Evrak_Turu")).setValue(*k.evrakTuru);
  kart.field(L("Evrak_Sahibi")).setValue(L(k.sahibi));
  WindowRequest r{L(k.kartPenceresi)};
  r.caption = L(k.kartBasligi);
  r.showing = Showing::Modal;
  r.dataSource = &kart;
  r.key = no;
  // The invoice payments' mark: the card's amount and due date stay open
  // while its only movement is this payment.
  r.mode = QStringLiteral("De");
  int sonuc = QDialog::Rejected;
  try {
    sonuc = windows::exec(r);
  } catch (...) {
    if (kart.editing()) kart.cancel();
    throw;
  }
  const bool kaydedildi = sonuc == QDialog::Accepted && !kart.editing() && !kart.isEmpty();
  if (kart.editing()) kart.cancel();
  if (!kaydedildi) return;
  const QString kaydedilen = textOf(kart, L("Portfoy"));
  if (!kaydedilen.isEmpty()) kartiAl(f, kaydedilen);
}

// The invoice's linked slip of the payment kind made current in the slip
// datasets; false when there is none.
bool bagliFisiBul(Fatura_Belgesi& f, const QString& tur) {
  return querylists::open(
      DataModule1->ADOZNT, QStringLiteral("Cek_Senet"), DataModule1->TableCek_Senet_G,
      {{QStringLiteral("Fatura_Islem_No"), QString::number(f.belge.kayitNo())}, {QStringLiteral("Islem_Turu"), tur}},
      true);
}

struct Belge_Kuru {
  QString doviz, kisaltma;
  QVariant kur;
};

std::vector<Belge_Kuru> belgeKurlari(Fatura_Belgesi& f) {
  std::vector<Belge_Kuru> kurlar;
  Connection& c = f.belge.connection();
  QSqlQuery& q = c.run(QStringLiteral("Select Doviz, Kisaltma, Kur From Islem_Kur Where Islem_No=:Islem_No "
                                      "Order By Kayit_No"),
                       {{QStringLiteral("Islem_No"), f.belge.kayitNo()}});
  while (q.next()) kurlar.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2)});
  c.release(q);
  return kurlar;
}

// A new linked slip of the kind with the invoice's customer, currency and
// due date, and the invoice's rates as its own.
void bagliFisiYaz(Fatura_Belgesi& f, const QString& tur) {
  Dataset& h = baslik(f);
  TDataModule1& m = *DataModule1;
  Dataset& fis = m.TableCek_Senet_G;
  const std::vector<Belge_Kuru> kurlar = belgeKurlari(f);
  const QString kalanKur = textOf(h, L("Kalan_Kur"));
  {
    EditScope yeni(fis, EditScope::Append);
    fis.field(L("Musteri_No")).setValue(textOf(h, L("Musteri_No")));
    fis.field(L("Car_Kod")).setValue(textOf(h, L("Cari_Kod")));
    fis.field(L("Ad")).setValue(textOf(h, L("Ad")));
    fis.field(L("Soyad")).setValue(textOf(h, L("Soyad")));
    fis.field(L("Tel")).setValue(textOf(h, L("Telefon")));
    fis.field(L("Doviz")).setValue(kalanKur);
    for (const Belge_Kuru& k : kurlar)
      if (k.kisaltma == kalanKur) {
        fis.field(L("Kur")).setValue(k.kur);
        break;
      }
    fis.field(L("Fatura_Islem_No")).setValue(double(f.belge.kayitNo()));
    fis.field(L("Islem_Turu")).setValue(tur);
    fis.field(L("Vade_Tarihi")).setValue(valueOf(h, L("Kalan_Vade_Tar")));
    fis.field(L("Personel")).setValue(textOf(h, L("Personel_No")));
    // Dated as the invoice, not the day it is typed: the cards' movements
    // and the account rows of its documents take the slip's date.
    fis.field(L("Tarih")).setValue(valueOf(h, L("Tarih")));
    yeni.post();
  }
  Dataset& oranlar = m.TableCek_Senet_Kur_G;
  if (!oranlar.active()) oranlar.open();
  for (const Belge_Kuru& k : kurlar) {
    EditScope oran(oranlar, EditScope::Append);
    oranlar.field(L("Kur")).setValue(k.kur);
    oranlar.field(L("Kisaltma")).setValue(k.kisaltma);
    oranlar.field(L("Doviz")).setValue(k.doviz);
    oran.post();
  }
}

}  // namespace

void Portfoy_Bilgisi_Al(Fatura_Belgesi& f) {
  Dataset& o = odeme(f);
  if (!satirVar(o)) return;
  const QString tur = textOf(o, L("Islem_Turu"));
  const Evrak_Kurali* k = kuralOf(tur);
  if (!k) return;
  const QString no = textOf(o, L("PortFoy"));
  if (no.isEmpty()) return;
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  if (!querylists::open(DataModule1->ADOZNT, QStringLiteral("Portfoy"), kart, {{QStringLiteral("Portfoy"), no}}, true,
                        QStringLiteral("Top 1 *"))) {
    yeniKart(f, *k, no);
    return;
  }
  // The card stands where this row put it: nothing to take again.
  if (sonHareketBuSatir(f.belge.connection(), kart, satirNo(o))) return;
  satiriAc(o);
  if (!kartUyar(*k, kart)) {
    o.field(L("PortFoy")).clear();
    Portfoy_Sec(f);
    return;
  }
  for (const auto& [satirKolonu, kartKolonu] : kKartKolonlari)
    o.field(L(satirKolonu)).setValue(valueOf(kart, L(kartKolonu)));
  if (const QString* metin = hareketMetni(tur, kart, textOf(baslik(f), L("Cari_Kod"))))
    o.field(L("Islem_Tipi")).setValue(*metin);
  o.field(L("Aciklama")).setValue(textOf(o, L("Islem_Tipi")));
}

void Portfoy_Sec(Fatura_Belgesi& f) {
  Dataset& o = odeme(f);
  if (!satirVar(o)) return;
  const QString tur = textOf(o, L("Islem_Turu"));
  const PortfoyGecis* gecis = kuralOf(tur) ? portfoyGecisi(tur) : nullptr;
  if (!gecis) return;
  WindowRequest r{QStringLiteral("TFormPortfoy_Listesi")};
  r.caption = QStringLiteral("Evrak Listesi");
  r.showing = Showing::Modal;
  std::unique_ptr<QWidget> w(windows::create(r));
  if (!w) return;  // the registry has told the user
  const QString listeAdi = QStringLiteral("QueryPortfoy_Listesi");
  Dataset* liste = windows::publishedDataset(w.get(), listeAdi);
  if (!liste) throw DatabaseError(QStringLiteral("\"%1\" penceresinde \"%2\" yok.").arg(r.windowClass, listeAdi));
  // The cards the kind takes; the list adds a new card of its type and owner.
  portfoyListesiniKur(*liste, *gecis);
  liste->open();
  // A list that is no dialog is shown inside one of its own.
  std::unique_ptr<QDialog> kabuk;
  QWidget* pencere = w.get();
  auto* dialog = qobject_cast<QDialog*>(pencere);
  if (!dialog) {
    kabuk = std::make_unique<QDialog>();
    kabuk->setObjectName(pencere->objectName());
    kabuk->setWindowTitle(pencere->windowTitle());
    auto* yerlesim = new QVBoxLayout(kabuk.get());
    yerlesim->setContentsMargins(0, 0, 0, 0);
    yerlesim->addWidget(w.release());
    dialog = kabuk.get();
  }
  if (dialogs::exec(*dialog) != QDialog::Accepted) return;
  // The choice: a row of the list, or its number; else the row the list
  // was left on.
  QString secilen;
  const QVariant secim = pencere->property("choice");
  if (secim.type() == QVariant::Map)
    secilen = secim.toMap().value(QStringLiteral("Portfoy")).toString();
  else if (secim.isValid())
    secilen = secim.toString();
  else if (liste->active() && !liste->isEmpty())
    secilen = textOf(*liste, L("Portfoy"));
  if (secilen.isEmpty()) return;
  kartiAl(f, secilen);
}

void Cek_Senet_Isle(Fatura_Belgesi& f) {
  Dataset& o = odeme(f);
  if (!o.active() || o.isEmpty()) return;
  const QString tur = textOf(o, L("Islem_Turu"));
  if (!kuralOf(tur)) return;
  const qint64 satir = satirNo(o);
  if (satir <= 0 || f.belge.kayitNo() <= 0) return;
  Connection& c = DataModule1->ADOZNT;
  // A line names a card of the portfolio: a number no card holds (its card
  // dialog cancelled or missing) is not posted.
  const QString portfoy = textOf(o, L("PortFoy"));
  if (c.scalar(QStringLiteral("Select Count(*) From Portfoy Where Portfoy=:Portfoy"),
               {{QStringLiteral("Portfoy"), portfoy}})
          .toInt() == 0)
    throw UserError(kKartYok, QStringLiteral("Portföy Kontrolü"));

  Dataset& h = baslik(f);
  TDataModule1& m = *DataModule1;
  Transaction t(c);
  if (!bagliFisiBul(f, tur)) bagliFisiYaz(f, tur);
  Dataset& satirlar = m.TableCek_Senet_Alt_G;
  if (!satirlar.active()) satirlar.open();
  const bool var = satirlar.locate(QStringLiteral("Kapali_Fat_Islem"), double(satir));
  {
    EditScope yaz(satirlar, var ? EditScope::Edit : EditScope::Append);
    satirlar.field(L("Kapali_Fat_Islem")).setValue(double(satir));
    for (const auto& [satirKolonu, odemeKolonu] : kSatirKolonlari)
      setIfPresent(satirlar, L(satirKolonu), valueOf(o, L(odemeKolonu)));
    satirlar.field(L("Car_Kod")).setValue(textOf(h, L("Cari_Kod")));
    setIfPresent(satirlar, L("Ana_Skont"), f.belge.kayitNo());
    // The line's save moves its card, writes its Cari row and the slip's
    // totals.
    yaz.post();
  }
  t.commit();
}

void Cek_Senet_Kaydini_Geri_Al(Fatura_Belgesi& f, const QString& tur) {
  Dataset& o = odeme(f);
  if (!o.active() || o.isEmpty() || !kuralOf(tur)) return;
  const qint64 satir = satirNo(o);
  if (satir <= 0 || f.belge.kayitNo() <= 0) return;
  TDataModule1& m = *DataModule1;
  if (!bagliFisiBul(f, tur)) return;
  Transaction t(m.ADOZNT);
  Dataset& satirlar = m.TableCek_Senet_Alt_G;
  if (!satirlar.active()) satirlar.open();
  // The line's delete takes its Cari row away and gives the card back to
  // its movement before; a slip left without lines goes with its rates.
  if (satirlar.locate(QStringLiteral("Kapali_Fat_Islem"), double(satir))) satirlar.deleteRecord();
  if (satirlar.isEmpty() && bagliFisiBul(f, tur)) m.TableCek_Senet_G.deleteRecord();
  t.commit();
}

bool Cek_Senet_Kullanildi_Mi(Fatura_Belgesi& f, const QString& sessiz) {
  Dataset& o = odeme(f);
  if (!satirVar(o) || !kuralOf(textOf(o, L("Islem_Turu")))) return false;
  const qint64 satir = satirNo(o);
  if (satir <= 0 || numberOf(o, L("Tutar")) <= 0) return false;
  // The row's line of its linked slip and the card it names: a card whose
  // last movement is another line has moved on since.
  Connection& c = f.belge.connection();
  QSqlQuery& q = c.run(QStringLiteral("Select a.Kayit_No, a.Islem_Turu, p.Kayit_No From Cek_Senet s, Cek_Senet_Alt a, "
                                      "Portfoy p Where s.Fatura_Islem_No=:Fatura_Islem_No And s.Islem_Turu=:Islem_Turu "
                                      "And a.Islem_No=s.Kayit_no And a.Kapali_Fat_Islem=:Kapali_Fat_Islem "
                                      "And p.Portfoy=a.PortFoy"),
                       {{QStringLiteral("Fatura_Islem_No"), f.belge.kayitNo()},
                        {QStringLiteral("Islem_Turu"), textOf(o, L("Islem_Turu"))},
                        {QStringLiteral("Kapali_Fat_Islem"), satir}});
  bool kullanildi = false;
  QString islem;
  if (q.next()) {
    kullanildi = qint64(q.value(2).toDouble()) != q.value(0).toLongLong();
    islem = q.value(1).toString();
  }
  c.release(q);
  if (kullanildi && sessiz.isEmpty())
    afterSave([islem] {
      dialogs::warning(QStringLiteral("İşlem Yapmak İstediğiniz Kayıt ") + islem +
                           QStringLiteral(" İşleminde Kullanılmıştır...!\nBu Yüzden İşlem Yapamazsınız...!"),
                       QStringLiteral("Kullanılan Kayıt"));
    });
  return kullanildi;
}
