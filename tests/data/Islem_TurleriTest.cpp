// The per-kind rule table of commercial documents: its lists against the
// rules as they are written, against the stock effect and the serial
// register that carry their own copies, and through the line pricing that
// reads it.
#include <gtest/gtest.h>

#include <QSet>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Hesapla.h"
#include "data/Seri_Kayit.h"

namespace {

const QString kGiris = L("Giriş");
const QString kCikis = L("Çıkış");

const Islem_Turu_Kurali& kural(const QString& tur) {
  const Islem_Turu_Kurali* k = islemTuruKurali(tur);
  if (!k) throw std::runtime_error("no rule for " + tur.toStdString());
  return *k;
}

// The twelve delivery-note kinds.
const QStringList& irsaliyeTurleri() {
  static const QStringList all{Islem_Toptan_Satis,
                               Islem_Toptan_Satis_Iade,
                               Islem_Perakende_Satis,
                               Islem_Perakende_Satis_Iade,
                               Islem_Alis,
                               Islem_Alis_Iade,
                               Islem_Alinan_Konsinye,
                               Islem_Verilen_Konsinye,
                               Islem_Alinan_Iade_Konsinye,
                               Islem_Verilen_Iade_Konsinye,
                               Islem_Alinan_Hediye,
                               Islem_Verilen_Hediye};
  return all;
}

TEST(Islem_Turleri, DeliveryNoteLinesMoveStockAsTheRecordTableSays) {
  const struct {
    const QString& tur;
    const char* genelIslem;
  } cases[] = {
      {Islem_Toptan_Satis, "Çıkış"},
      {Islem_Toptan_Satis_Iade, "Giriş"},
      {Islem_Perakende_Satis, "Çıkış"},
      {Islem_Perakende_Satis_Iade, "Giriş"},
      {Islem_Alis, "Giriş"},
      {Islem_Alis_Iade, "Çıkış"},
      {Islem_Alinan_Konsinye, "Giriş"},
      {Islem_Verilen_Konsinye, "Çıkış"},
      {Islem_Alinan_Iade_Konsinye, "Çıkış"},
      {Islem_Verilen_Iade_Konsinye, "Giriş"},
      {Islem_Alinan_Hediye, "Giriş"},
      {Islem_Verilen_Hediye, "Çıkış"},
      // The stock slips.
      {Islem_Stok_Artir, "Giriş"},
      {Islem_Stok_Azalt, "Çıkış"},
      {Islem_Fire, "Çıkış"},
      {Islem_Sarf, "Çıkış"},
      {Islem_Devir, "Giriş"},
      // The record table gives no direction for these.
      {Islem_Faturali_Toptan_Satis, ""},
      {Islem_Depo_Fisi, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    EXPECT_EQ(kural(c.tur).genelIslem, L(c.genelIslem));
  }
}

// Every kind priced through the line pricing: its direction is "Çıkış" for
// exactly the pricing's nine outgoing kinds, and only a purchase or a
// purchase return leaves the profit uncoupled from a changed price.
TEST(Islem_Turleri, PricingReadsItsDirectionAndPurchaseKindsFromTheTable) {
  const QSet<QString> cikis{Islem_Alis_Iade,
                            Islem_Perakende_Satis,
                            Islem_Toptan_Satis,
                            Islem_Verilen_Konsinye,
                            Islem_Alinan_Iade_Konsinye,
                            Islem_Verilen_Hediye,
                            Islem_Stok_Azalt,
                            Islem_Fire,
                            Islem_Sarf,
                            // The invoices of the sale side.
                            Islem_Faturali_Toptan_Satis,
                            Islem_Faturali_Perakende_Satis,
                            Islem_Express_Kasa,
                            Islem_Faturali_Alis_Iade,
                            Islem_Verilen_Hizmet_Faturasi,
                            // The orders received and the proformas given
                            // to customers.
                            Islem_Toptan_Gelen_Siparis,
                            Islem_Perakende_Gelen_Siparis,
                            Islem_Toptan_Gelen_Proforma_Fatura,
                            Islem_Perakende_Gelen_Proforma_Fatura};
  // Purchases (notes and invoices) and the stock slips couple no profit to
  // the price.
  const QSet<QString> kararsiz{Islem_Alis,          Islem_Alis_Iade, Islem_Faturali_Alis, Islem_Faturali_Alis_Iade,
                               Islem_Stok_Artir,    Islem_Stok_Azalt, Islem_Fire,         Islem_Sarf,
                               Islem_Devir,         Islem_Verilen_Siparis, Islem_Verilen_Proforma_Fatura};

  auto fiyatla = [](const QString& tur) {
    Satir_Degerleri s;
    s.Miktar = 1;
    s.Fiyat = 10;
    s.Fiyat_Kur = QStringLiteral("TL");
    s.Kdv_Dahil = Metin_Dahil_Degil;
    Satir_Hesap_Ortami o;
    o.Islem_Turu = tur;
    o.Kar_Hesapla = QStringLiteral("True");
    o.Yerel_Para = o.Alis_Kur = o.Onceki_Fiyat_Kur = QStringLiteral("TL");
    o.Alis_Fiyat = 5;
    o.Onceki_Fiyat = 8;  // the price was changed: the profit follows it
    o.cevir = [](double x, const QString&, const QString&) { return x; };
    o.kur = [](const QString&) -> std::optional<double> { return 1.0; };
    Satir_Hesapla(s, o);
    return s;
  };

  int outgoing = 0;
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    SCOPED_TRACE(k.islemTuru.toStdString());
    const Satir_Degerleri s = fiyatla(k.islemTuru);
    EXPECT_EQ(s.Genel_Islem, cikis.contains(k.islemTuru) ? kCikis : kGiris);
    EXPECT_EQ(s.Kar, kararsiz.contains(k.islemTuru) ? 0.0 : 100.0);
    outgoing += cikis.contains(k.islemTuru);
  }
  EXPECT_EQ(outgoing, cikis.size()) << "an outgoing kind of the pricing is missing from the table";

  // A text that is no kind is priced as coming in, with the profit coupled.
  const Satir_Degerleri s = fiyatla(L("Bilinmeyen Tür"));
  EXPECT_EQ(s.Genel_Islem, kGiris);
  EXPECT_EQ(s.Kar, 100.0);
}

TEST(Islem_Turleri, EveryKindIsFoundByItsWholeText) {
  QSet<QString> seen;
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    SCOPED_TRACE(k.islemTuru.toStdString());
    EXPECT_FALSE(k.islemTuru.isEmpty());
    EXPECT_FALSE(seen.contains(k.islemTuru)) << "listed twice";
    seen.insert(k.islemTuru);
    EXPECT_EQ(islemTuruKurali(k.islemTuru), &k);
    EXPECT_EQ(islemTuruKurali(QString(k.islemTuru)), &k);  // a copy of the text, not the constant
  }
  for (const QString& tur : irsaliyeTurleri()) EXPECT_TRUE(seen.contains(tur)) << tur.toStdString();

  for (const QString& yok : {QString(), L("toptan satış"), L("Toptan Satış "), L("Toptan"), Islem_Tahsilat})
    EXPECT_EQ(islemTuruKurali(yok), nullptr) << yok.toStdString();
}

TEST(Islem_Turleri, StockTotalsAgreeWithTheStockEffect) {
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    SCOPED_TRACE(k.islemTuru.toStdString());
    EXPECT_EQ(k.stokHareketi, TDataModule1::stockDirection(k.islemTuru));
  }
}

// The line posting of delivery notes and stock slips: the direction and the
// movement text it hands to the stock effect, and no stock work for any
// other kind.
TEST(Islem_Turleri, LinePostingDirectionAndMovement) {
  const struct {
    const QString& tur;
    const char* yon;
    const char* hareket;
  } cases[] = {
      {Islem_Toptan_Satis, "Cikis", "Çıkan"},
      {Islem_Perakende_Satis, "Cikis", "Çıkan"},
      {Islem_Alis_Iade, "Cikis", "Gelen İade"},
      {Islem_Verilen_Konsinye, "Cikis", "Verilen Konsinye"},
      {Islem_Alinan_Iade_Konsinye, "Cikis", "Alınan İade Konsinye"},
      {Islem_Verilen_Hediye, "Cikis", "Verilen Hediye"},
      {Islem_Stok_Azalt, "Cikis", "Çıkan"},
      {Islem_Fire, "Cikis", "Fire"},
      {Islem_Sarf, "Cikis", "Sarf"},
      {Islem_Stok_Artir, "Giren", "Gelen"},
      {Islem_Devir, "Giren", "Devir"},
      {Islem_Alis, "Giren", "Gelen"},
      {Islem_Toptan_Satis_Iade, "Giren", "Çıkan İade"},
      {Islem_Perakende_Satis_Iade, "Giren", "Çıkan İade"},
      {Islem_Verilen_Iade_Konsinye, "Giren", "Verilen İade Konsinye"},
      {Islem_Alinan_Konsinye, "Giren", "Alınan Konsinye"},
      {Islem_Alinan_Hediye, "Giren", "Alınan Hediye"},
      {Islem_Faturali_Toptan_Satis, "Cikis", "Çıkan"},
      {Islem_Faturali_Perakende_Satis, "Cikis", "Çıkan"},
      {Islem_Express_Kasa, "Cikis", "Çıkan"},
      {Islem_Faturali_Alis_Iade, "Cikis", "Gelen İade"},
      {Islem_Faturali_Alis, "Giren", "Gelen"},
      {Islem_Faturali_Toptan_Satis_Iade, "Giren", "Çıkan İade"},
      {Islem_Faturali_Perakende_Satis_Iade, "Giren", "Çıkan İade"},
      {Islem_Express_Iade, "Giren", "Çıkan İade"},
  };
  QSet<QString> posted;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    EXPECT_EQ(kural(c.tur).stokYonu, L(c.yon));
    EXPECT_EQ(kural(c.tur).stokHareketi, L(c.hareket));
    posted.insert(c.tur);
  }
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    if (!posted.contains(k.islemTuru)) {
      EXPECT_TRUE(k.stokYonu.isEmpty()) << k.islemTuru.toStdString();
    }
  }
}

// The lists of outgoing kinds kept by separate rules name the same kinds
// wherever more than one of them speaks of a kind.
TEST(Islem_Turleri, OutgoingListsOfTheRulesAgree) {
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    SCOPED_TRACE(k.islemTuru.toStdString());
    const bool cikar = k.satirYonu == kCikis;
    if (!k.genelIslem.isEmpty()) {
      EXPECT_EQ(k.genelIslem, k.satirYonu);
    }
    if (!k.stokYonu.isEmpty()) {
      EXPECT_EQ(k.stokYonu == L("Cikis"), cikar);
    }
    // A service invoice's lines go out but count in no stock total: the
    // stock panel takes them as it takes any kind it has no outgoing rule for.
    if (k.islemTuru != Islem_Verilen_Hizmet_Faturasi) {
      EXPECT_EQ(k.kalanStokCikis, cikar);
    }
  }
}

TEST(Islem_Turleri, SerialRegisterClassAgreesWithTheRegister) {
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    SCOPED_TRACE(k.islemTuru.toStdString());
    EXPECT_EQ(k.seriKayitSinifi, serialKindClass(k.islemTuru));
  }
}

// The columns that only the delivery note's rules fill are filled for each
// of its twelve kinds and for no other kind; the quick-entry switch and the
// price currency also for the five stock slips, which alone have no
// trading partner.
TEST(Islem_Turleri, DeliveryNoteColumnsBelongToTheTwelveKinds) {
  const QSet<QString> irsaliye(irsaliyeTurleri().begin(), irsaliyeTurleri().end());
  const QSet<QString> fis{Islem_Stok_Artir, Islem_Stok_Azalt, Islem_Fire, Islem_Sarf, Islem_Devir};
  // The invoices priced in the purchase currency.
  const QSet<QString> alisFaturasi{Islem_Faturali_Alis, Islem_Faturali_Alis_Iade};
  // The orders and proformas have their own currency and quick-entry switch.
  const QSet<QString> siparis{
      Islem_Toptan_Gelen_Siparis,         Islem_Perakende_Gelen_Siparis,         Islem_Verilen_Siparis,
      Islem_Toptan_Gelen_Proforma_Fatura, Islem_Perakende_Gelen_Proforma_Fatura, Islem_Verilen_Proforma_Fatura};
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    SCOPED_TRACE(k.islemTuru.toStdString());
    const bool note = irsaliye.contains(k.islemTuru);
    const bool slip = fis.contains(k.islemTuru);
    // Every invoice but the service ones has its quick-entry switch too.
    EXPECT_EQ(!k.hizliSatisAlani.isEmpty(), note || slip || (k.fatura && !k.hizmet) || siparis.contains(k.islemTuru));
    EXPECT_EQ(!k.kdvSecenekleri.isEmpty(), note);
    EXPECT_EQ(!k.fiyatKurAyari.isEmpty(),
              note || slip || alisFaturasi.contains(k.islemTuru) || siparis.contains(k.islemTuru));
    EXPECT_EQ(k.cariYok, slip);
    // Of the invoices, the sales and the purchase re-price their serials.
    const bool reprices = k.fatura && (k.seriKayitSinifi == SerialKindClass::Sale ||
                                       k.seriKayitSinifi == SerialKindClass::Purchase);
    EXPECT_EQ(k.seriTarafi != SeriTarafi::Yok, note || reprices);
    if (!note) {
      EXPECT_FALSE(k.numarali || k.numaraZorunlu || !k.islemTip.isEmpty() || !k.faturaTuru.isEmpty());
    }
  }
}

TEST(Islem_Turleri, NumberingAndVatModesOfDeliveryNotes) {
  const struct {
    const QString& tur;
    bool numarali, zorunlu;
    const char* kdv;
  } cases[] = {
      {Islem_Toptan_Satis, true, false, "A Y B T"},      {Islem_Perakende_Satis, true, false, "A Y B T"},
      {Islem_Alis_Iade, true, false, "A Y B T"},         {Islem_Alis, false, true, "A B T"},
      {Islem_Toptan_Satis_Iade, false, true, "A Y B T"}, {Islem_Perakende_Satis_Iade, false, true, "A Y B T"},
      {Islem_Alinan_Konsinye, false, false, "A Y B T"},  {Islem_Verilen_Hediye, false, false, "A Y B T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    const Islem_Turu_Kurali& k = kural(c.tur);
    EXPECT_EQ(k.numarali, c.numarali);
    EXPECT_EQ(k.numaraZorunlu, c.zorunlu);
    EXPECT_EQ(k.kdvSecenekleri.join(L(" ")), L(c.kdv));
  }
}

TEST(Islem_Turleri, LineDefaultsOfDeliveryNotesAndSlips) {
  const struct {
    const QString& tur;
    const char* fiyatKur;
    const char* islemTip;
    const char* hizli;
    bool alisFiyatli;
  } cases[] = {
      {Islem_Alis, "Alis_Fiyat_Dov", "", "A_S", true},
      {Islem_Alis_Iade, "Alis_Fiyat_Dov", "", "A_S_I", true},
      {Islem_Toptan_Satis, "Islem_Kur", "", "T_S", false},
      {Islem_Perakende_Satis_Iade, "Islem_Kur", "", "P_S_I", false},
      {Islem_Alinan_Konsinye, "Islem_Kur", "K", "A_K", false},
      {Islem_Verilen_Konsinye, "Islem_Kur", "K", "V_K", false},
      {Islem_Alinan_Iade_Konsinye, "Islem_Kur", "K", "A_K_I", false},
      {Islem_Verilen_Iade_Konsinye, "Islem_Kur", "K", "V_K_I", false},
      {Islem_Alinan_Hediye, "Islem_Kur", "", "A_HED", false},
      {Islem_Verilen_Hediye, "Islem_Kur", "", "V_HED", false},
      // Slips: increases and opening stock at purchase prices.
      {Islem_Stok_Artir, "Alis_Fiyat_Dov", "", "S_ART", true},
      {Islem_Stok_Azalt, "Islem_Kur", "", "S_AZL", false},
      {Islem_Fire, "Islem_Kur", "", "S_FIRE", false},
      {Islem_Sarf, "Islem_Kur", "", "S_SARF", false},
      {Islem_Devir, "Alis_Fiyat_Dov", "", "S_DEVIR", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    const Islem_Turu_Kurali& k = kural(c.tur);
    EXPECT_EQ(k.fiyatKurAyari, L(c.fiyatKur));
    EXPECT_EQ(k.islemTip, L(c.islemTip));
    EXPECT_EQ(k.hizliSatisAlani, L(c.hizli));
    EXPECT_EQ(k.alisFiyatli, c.alisFiyatli);
  }
  // The last purchase counts purchase notes and purchase invoices, never a
  // purchase return.
  EXPECT_TRUE(kural(Islem_Alis).sonAlisTuru);
  EXPECT_TRUE(kural(Islem_Faturali_Alis).sonAlisTuru);
  EXPECT_FALSE(kural(Islem_Alis_Iade).sonAlisTuru);
}

TEST(Islem_Turleri, SerialsByKind) {
  const struct {
    const QString& tur;
    SeriTarafi taraf;
    SeriSecimi secim;
    bool secici, yeni;
    bool alisGirisi = false;  // typed in "Seri No Düzenle", another item's serial refused
  } cases[] = {
      {Islem_Alis, SeriTarafi::Alis, SeriSecimi::Giris, true, true, true},
      {Islem_Alis_Iade, SeriTarafi::Satis, SeriSecimi::AlisIadesi, false, false},
      {Islem_Toptan_Satis, SeriTarafi::Satis, SeriSecimi::Stoktan, false, false},
      {Islem_Perakende_Satis_Iade, SeriTarafi::Satis, SeriSecimi::SatisIadesi, false, false},
      {Islem_Alinan_Konsinye, SeriTarafi::Alis, SeriSecimi::Yok, false, true},
      {Islem_Verilen_Iade_Konsinye, SeriTarafi::Satis, SeriSecimi::Yok, false, false},
      {Islem_Alinan_Hediye, SeriTarafi::Alis, SeriSecimi::Yok, false, true},
      {Islem_Faturali_Alis, SeriTarafi::Alis, SeriSecimi::Giris, true, true, true},
      {Islem_Faturali_Toptan_Satis, SeriTarafi::Satis, SeriSecimi::Stoktan, false, false},
      {Islem_Express_Kasa, SeriTarafi::Satis, SeriSecimi::Stoktan, false, false},
      {Islem_Faturali_Perakende_Satis_Iade, SeriTarafi::Yok, SeriSecimi::SatisIadesi, false, false},
      {Islem_Express_Iade, SeriTarafi::Yok, SeriSecimi::SatisIadesi, false, false},
      {Islem_Faturali_Alis_Iade, SeriTarafi::Yok, SeriSecimi::AlisIadesi, false, false},
      {Islem_Stok_Artir, SeriTarafi::Yok, SeriSecimi::Giris, true, true},
      {Islem_Devir, SeriTarafi::Yok, SeriSecimi::Giris, true, true},
      {Islem_Fire, SeriTarafi::Yok, SeriSecimi::Stoktan, false, false},
      {Islem_Stok_Azalt, SeriTarafi::Yok, SeriSecimi::Stoktan, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    const Islem_Turu_Kurali& k = kural(c.tur);
    EXPECT_EQ(k.seriTarafi, c.taraf);
    EXPECT_EQ(k.seriSecimi, c.secim);
    EXPECT_EQ(k.seriSeciciGiris, c.secici);
    EXPECT_EQ(k.seriYeniGiris, c.yeni);
    EXPECT_EQ(k.seriDuzenlemeYazilir, c.alisGirisi);
    EXPECT_EQ(k.seriBaskaMalaKapali, c.alisGirisi);
  }
}

TEST(Islem_Turleri, ConversionIntoAnInvoice) {
  const struct {
    const QString& tur;
    const QString* fatura;  // nullptr: the note's kind becomes no invoice
    bool pencere;           // the invoice window is switched to it
    const char* sayac;
  } cases[] = {
      {Islem_Toptan_Satis, &Islem_Faturali_Toptan_Satis, true, "Fatura_Baslangic"},
      {Islem_Toptan_Satis_Iade, &Islem_Faturali_Toptan_Satis_Iade, true, "Fatura_Iade_Bas"},
      {Islem_Perakende_Satis, &Islem_Faturali_Perakende_Satis, true, "P_Fat_Bas"},
      {Islem_Perakende_Satis_Iade, &Islem_Faturali_Perakende_Satis_Iade, true, "P_Fat_Iade_Bas"},
      {Islem_Alis, &Islem_Faturali_Alis, true, "A_Fat_Bas"},
      {Islem_Alis_Iade, &Islem_Faturali_Alis_Iade, true, "A_I_Fat_Bas"},
      {Islem_Alinan_Konsinye, &Islem_Faturali_Alis, false, "A_Fat_Bas"},
      {Islem_Alinan_Iade_Konsinye, &Islem_Faturali_Alis_Iade, false, "A_I_Fat_Bas"},
      {Islem_Verilen_Konsinye, &Islem_Faturali_Toptan_Satis, false, "Fatura_Baslangic"},
      {Islem_Verilen_Iade_Konsinye, &Islem_Faturali_Toptan_Satis_Iade, false, "Fatura_Iade_Bas"},
      {Islem_Alinan_Hediye, nullptr, false, ""},
      {Islem_Verilen_Hediye, nullptr, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    const Islem_Turu_Kurali& k = kural(c.tur);
    if (!c.fatura) {
      EXPECT_TRUE(k.faturaTuru.isEmpty());
      EXPECT_TRUE(k.faturaPencereTuru.isEmpty());
      continue;
    }
    EXPECT_EQ(k.faturaTuru, *c.fatura);
    EXPECT_EQ(k.faturaPencereTuru, c.pencere ? *c.fatura : QString());
    EXPECT_EQ(kural(k.faturaTuru).faturaSayaci, L(c.sayac));
  }
  EXPECT_EQ(kural(Islem_Express_Kasa).faturaSayaci, L("Express_Bas"));
  EXPECT_EQ(kural(Islem_Express_Iade).faturaSayaci, L("Express_Iade_Bas"));
  EXPECT_TRUE(kural(Islem_Alinan_Hizmet_Faturasi).faturaSayaci.isEmpty());
}

// The ten invoice kinds' posting columns, as one table: the side the
// account is posted on, the B_A of the VAT, down-payment and instalment
// rows and the separate B_A of the payment postings (the two differ for the
// returns), the express and service groups, and the note the invoice's own
// delivery note is made as, which turns back into the same invoice kind.
// Every other kind has none of them.
TEST(Islem_Turleri, InvoicePostingColumns) {
  constexpr CariTarafi Satis = CariTarafi::Satis, Alis = CariTarafi::Alis;
  const struct {
    const QString& tur;
    CariTarafi taraf;
    const char* cariBA;
    const char* odemeBA;
    bool express, hizmet;
    const char* irsaliye;
  } cases[] = {
      {Islem_Faturali_Toptan_Satis, Satis, "A", "A", false, false, "Toptan Satış"},
      {Islem_Faturali_Perakende_Satis, Satis, "A", "A", false, false, "Perakende Satış"},
      {Islem_Express_Kasa, Satis, "A", "A", true, false, ""},
      {Islem_Verilen_Hizmet_Faturasi, Satis, "A", "A", false, true, ""},
      {Islem_Faturali_Alis_Iade, Satis, "S", "S", false, false, "Alış İade"},
      {Islem_Faturali_Alis, Alis, "S", "S", false, false, "Alış"},
      {Islem_Alinan_Hizmet_Faturasi, Alis, "S", "S", false, true, ""},
      {Islem_Faturali_Toptan_Satis_Iade, Alis, "S", "A", false, false, "Toptan Satış İade"},
      {Islem_Faturali_Perakende_Satis_Iade, Alis, "A", "A", false, false, "Perakende Satış İade"},
      {Islem_Express_Iade, Alis, "A", "A", true, false, ""},
  };
  QSet<QString> faturalar;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur.toStdString());
    const Islem_Turu_Kurali& k = kural(c.tur);
    faturalar << c.tur;
    EXPECT_TRUE(k.fatura);
    EXPECT_EQ(k.cariTarafi, c.taraf);
    EXPECT_EQ(k.cariBA, L(c.cariBA));
    EXPECT_EQ(k.odemeBA, L(c.odemeBA));
    EXPECT_EQ(k.express, c.express);
    EXPECT_EQ(k.hizmet, c.hizmet);
    EXPECT_EQ(k.irsaliyeTuru, L(c.irsaliye));
    if (!k.irsaliyeTuru.isEmpty()) EXPECT_EQ(kural(k.irsaliyeTuru).faturaTuru, c.tur);
  }
  EXPECT_EQ(faturalar.size(), 10);
  for (const Islem_Turu_Kurali& k : islemTuruKurallari()) {
    if (faturalar.contains(k.islemTuru)) continue;
    SCOPED_TRACE(k.islemTuru.toStdString());
    EXPECT_FALSE(k.fatura);
    EXPECT_EQ(k.cariTarafi, CariTarafi::Yok);
    EXPECT_TRUE(k.cariBA.isEmpty() && k.odemeBA.isEmpty() && k.irsaliyeTuru.isEmpty());
    EXPECT_FALSE(k.express || k.hizmet);
  }
}

}  // namespace

namespace {

// The sales an order may have posted to the account already are the four
// sale invoices; no other kind.
TEST(Islem_Turleri, SalesAnOrderPostsToTheAccount) {
  const QSet<QString> satislar{Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Express_Kasa,
                               Islem_Verilen_Hizmet_Faturasi};
  for (const Islem_Turu_Kurali& k : islemTuruKurallari())
    EXPECT_EQ(k.siparisleCarilesir, satislar.contains(k.islemTuru)) << k.islemTuru.toStdString();
}

}  // namespace
