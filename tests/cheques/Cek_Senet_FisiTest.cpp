// The cheque and note slip model driven as the slip windows drive it: a
// card taken through the receive, give and settlement slips and back, with
// the card's chain, the money movements and the ledger checked after each
// step; the protections of used lines and of slips made from invoices; the
// amounts and conversions by the slip's own rates; the re-post of every line
// when the slip's rate or currency changes; and the first data module's own
// slip set working beside a model without either touching the other.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "ChequesFixture.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "data/Cek_Senet.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/Invariants.h"
#include "platform/Database.h"

namespace {

using Sonuc = Cek_Senet_Fisi::Evrak_Sonucu;

// The slip kinds as the slip windows make them, with hooks as small as the
// chain needs.
Cek_Senet_Fis_Turu cekAlinmasi() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = L("Çek Alınması");
  t.Evrak_Kelimesi = L("Çek");
  t.Giris_Basligi = L("Çek Giriş İşlemi");
  t.Alis = true;
  t.Yeni_Kart = true;
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString {
    if (textOf(card, L("Evrak_Sahibi")) == L("BÇ")) return L("Çek İade Alındı,Portföyde");
    return textOf(card, L("Son_Durum")).isEmpty() ? L("Çek Portföye Alındı") : L("Çek Geri Alındı,Portföyde");
  };
  return t;
}

Cek_Senet_Fis_Turu senetAlinmasi() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = L("Senet Alınması");
  t.Evrak_Kelimesi = L("Senet");
  t.Giris_Basligi = L("Senet Giriş İşlemi");
  t.Yeni_Kart = true;
  return t;
}

Cek_Senet_Fis_Turu cekVerilmesi() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = L("Çek Verilmesi");
  t.Evrak_Kelimesi = L("Çek");
  t.Giris_Basligi = L("Çek Giriş İşlemi");
  t.Alis = false;
  t.Yeni_Kart = true;
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString {
    return textOf(card, L("Evrak_Sahibi")) == L("BÇ") ? L("Çek Verildi") : L("Çek Ciro Edildi");
  };
  return t;
}

Cek_Senet_Fis_Turu tahsilat() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = L("Çek-Senet Tahsilatı");
  t.Evrak_Kelimesi = L("Çek");
  t.Giris_Basligi = L("Çek Giriş İşlemi");
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString {
    return textOf(card, L("Evrak_Turu")) + L(" Bankadan Tahsil Edildi");
  };
  return t;
}

Cek_Senet_Fis_Turu karsiliksiz() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = L("Karşılıksız Çek-Senet");
  t.Evrak_Kelimesi = L("Çek");
  t.Giris_Basligi = L("Çek Giriş İşlemi");
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString {
    return L("Karşılıksız ") + textOf(card, L("Evrak_Turu"));
  };
  return t;
}

Cek_Senet_Fis_Turu odeme() {
  Cek_Senet_Fis_Turu t;
  t.Islem_Turu = L("Çek-Senet Ödeme");
  t.Evrak_Kelimesi = L("Çek");
  t.Giris_Basligi = L("Çek Giriş İşlemi");
  t.Hareket_Metni = [](Dataset& card, Dataset&) -> QString { return textOf(card, L("Evrak_Turu")) + L(" Ödendi"); };
  return t;
}

// What a refusal said; nothing when the call went through.
std::optional<std::pair<QString, QString>> refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const UserError& e) {
    return std::pair{e.message(), e.caption()};
  }
  return std::nullopt;
}

class CekSenetFisi : public ChequesTest {
 protected:
  void SetUp() override {
    ChequesTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Cek_Senet_Doviz", "GCari", "Hesap_Kapat_Tablo", "Fis_Ana", "Fis_Alt", "Fis_Kodl"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'TL'"));
    for (const auto& [kod, ad, kur] : {std::tuple{"TL", "TÜRK LİRASI", 1.0}, std::tuple{"USD", "DOLAR", 30.0},
                                       std::tuple{"EUR", "EURO", 35.0}, std::tuple{"GBP", "STERLİN", 30.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES (:k, :a, :v)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("v"), kur}});
    DataModule2->TableSistem.requery();
    account("C1", "ALİ", "VELİ");
    account("C2", "AYŞE", "KAYA");
  }
  void TearDown() override {
    models.clear();
    ChequesTest::TearDown();
  }

  // A model of the kind, opened as its window opens it.
  Cek_Senet_Fisi& model(const Cek_Senet_Fis_Turu& tur) {
    models.push_back(std::make_unique<Cek_Senet_Fisi>(DataModule1->ADOZNT, tur));
    models.back()->Ac();
    return *models.back();
  }

  // A card of owner `sahip`, never moved.
  void kart(const char* no, const char* sahip, double tutar, const char* doviz = "TL", const char* evrak = "Çek") {
    db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tutar, Doviz, Vade, Kayit_No, Sira_No, "
               "Onc_Kayit_no) VALUES (:p, :e, :s, :t, :d, :v, 0, 0, 0)"),
             {{L("p"), L(no)},
              {L("e"), L(evrak)},
              {L("s"), L(sahip)},
              {L("t"), tutar},
              {L("d"), L(doviz)},
              {L("v"), QDateTime(QDate::currentDate().addDays(30), QTime(0, 0))}});
  }

  // A saved slip of the model for account `cari` in `doviz` (the company's
  // currency when empty); its number.
  qint64 fis(Cek_Senet_Fisi& m, const char* cari, const char* doviz = "", const char* muhasebe = "") {
    m.Yeni();
    m.Hesap_Aktar({L("M-") + L(cari), L(cari), L("AD"), L("SOYAD"), L("555"), L(muhasebe), L(doviz)});
    m.Kaydet();
    EXPECT_FALSE(m.TableCek_Senet.editing());
    return m.kayitNo();
  }

  // A line taking card `no`, saved; its number.
  qint64 satir(Cek_Senet_Fisi& m, const char* no) {
    m.Satir_Ekle();
    EXPECT_EQ(m.Portfoy_Yaz(L(no)), Sonuc::Kabul) << no;
    m.Kaydet();
    EXPECT_FALSE(m.TableCek_Senet_Alt.editing());
    return m.TableCek_Senet_Alt.field(L("Kayit_No")).asInteger();
  }

  QVariant kartAlani(const char* no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Portfoy WHERE Portfoy = :p").arg(L(column)), {{L("p"), L(no)}});
  }
  QVariant satirAlani(qint64 line, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cek_Senet_Alt WHERE Kayit_No = :n").arg(L(column)), {{L("n"), line}});
  }
  QVariant fisAlani(qint64 slip, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cek_Senet WHERE Kayit_no = :n").arg(L(column)), {{L("n"), slip}});
  }
  // A column of line `line`'s money movement.
  QVariant cari(qint64 line, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari WHERE Alt_Table = :n").arg(L(column)), {{L("n"), line}});
  }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }

  void expectSound() {
    const QStringList faults = fixtures::cardFaults(*db) + fixtures::movementFaults(*db) + fixtures::ledgerFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  std::vector<std::unique_ptr<Cek_Senet_Fisi>> models;
};
BALMO_ON_BOTH_ENGINES(CekSenetFisi);

}  // namespace

// A customer's cheque and an own cheque taken along the transition table
// through the slips and back: after each step the card's state, links and
// last movement, and the soundness of the cards, movements and ledger.
TEST_P(CekSenetFisi, ACardGoesAlongTheSlipsAndBack) {
  kart("M-1", "MÇ", 1000);
  kart("B-1", "BÇ", 500);
  Cek_Senet_Fisi& al = model(cekAlinmasi());
  Cek_Senet_Fisi& ver = model(cekVerilmesi());
  Cek_Senet_Fisi& tahsil = model(tahsilat());
  Cek_Senet_Fisi& karsiliksizFis = model(karsiliksiz());
  Cek_Senet_Fisi& ode = model(odeme());

  std::map<std::string, qint64> lines;
  qint64 tahsilFisi = 0;
  const struct Step {
    const char* name;
    std::function<void()> act;
    const char* card;
    const char* tur;
    const char* last;    // the step whose line is the card's last movement; nullptr: none
    const char* onceki;  // the step before it; nullptr: 0
    double sira;
    const char* sonDurum;
    const char* sonBorclu;
  } steps[] = {
      {"received",
       [&] {
         fis(al, "C1");
         lines["received"] = satir(al, "M-1");
       },
       "M-1", "P", "received", nullptr, 1, "Çek Portföye Alındı", "C1"},
      {"endorsed",
       [&] {
         fis(ver, "C2");
         lines["endorsed"] = satir(ver, "M-1");
       },
       "M-1", "C", "endorsed", "received", 2, "Çek Ciro Edildi", "C2"},
      {"taken back",
       [&] {
         fis(al, "C2");
         lines["taken back"] = satir(al, "M-1");
       },
       "M-1", "P", "taken back", "endorsed", 3, "Çek Geri Alındı,Portföyde", "C2"},
      {"collected",
       [&] {
         tahsilFisi = fis(tahsil, "C1");
         lines["collected"] = satir(tahsil, "M-1");
       },
       "M-1", "T", "collected", "taken back", 4, "Çek Bankadan Tahsil Edildi", "C2"},
      {"collection deleted",
       [&] {
         ASSERT_TRUE(tahsil.Evrak_Ac(tahsilFisi));
         tahsil.Fis_Sil();
       },
       "M-1", "P", "taken back", "endorsed", 3, "Çek Geri Alındı,Portföyde", "C2"},
      {"bounced",
       [&] {
         fis(karsiliksizFis, "C1");
         lines["bounced"] = satir(karsiliksizFis, "M-1");
       },
       "M-1", "K", "bounced", "taken back", 4, "Karşılıksız Çek", "C2"},
      {"own given",
       [&] {
         fis(ver, "C1");
         lines["own given"] = satir(ver, "B-1");
       },
       "B-1", "C", "own given", nullptr, 1, "Çek Verildi", "C1"},
      {"own paid",
       [&] {
         fis(ode, "C1");
         lines["own paid"] = satir(ode, "B-1");
       },
       "B-1", "Ö", "own paid", "own given", 2, "Çek Ödendi", "C1"},
      {"payment deleted", [&] { ode.Satir_Sil(); }, "B-1", "C", "own given", nullptr, 1, "Çek Verildi", "C1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    if (HasFatalFailure()) return;
    EXPECT_EQ(kartAlani(s.card, "Tur").toString(), L(s.tur));
    EXPECT_EQ(kartAlani(s.card, "Kayit_No").toLongLong(), s.last ? lines.at(s.last) : 0);
    EXPECT_EQ(kartAlani(s.card, "Onc_Kayit_no").toLongLong(), s.onceki ? lines.at(s.onceki) : 0);
    EXPECT_EQ(kartAlani(s.card, "Sira_No").toDouble(), s.sira);
    EXPECT_EQ(kartAlani(s.card, "Son_Durum").toString(), L(s.sonDurum));
    EXPECT_EQ(kartAlani(s.card, "Son_Borclu").toString(), L(s.sonBorclu));
    expectSound();
  }
  // The receive and give lines wrote their movements; the settlement slips
  // wrote none, and the deleted collection's line is gone.
  EXPECT_EQ(cari(lines.at("received"), "Cari_Alacak").toDouble(), 1000);
  EXPECT_EQ(cari(lines.at("endorsed"), "Cari_Borc").toDouble(), 1000);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Kayit_No = :n"), {{L("n"), lines.at("collected")}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet WHERE Kayit_no = :n"), {{L("n"), tahsilFisi}}), 0);
}

// A new slip's defaults, its rate rows made at its first save, a new line's
// defaults and the columns a line takes from its slip when it is saved.
TEST_P(CekSenetFisi, ANewSlipAndLineTakeTheirDefaults) {
  kart("M-1", "MÇ", 300, "USD");
  Cek_Senet_Fis_Turu tur = cekAlinmasi();
  int basliklar = 0, satirlar = 0, kaydedilecek = 0;
  tur.Baslik_Varsayilan = [&](Dataset& h) {
    ++basliklar;
    h.field(L("Kod")).setValue(L("B-7"));
  };
  tur.Satir_Varsayilan = [&](Dataset& l, Dataset&) {
    ++satirlar;
    l.field(L("Ozel_Kod")).setValue(L("OZ"));
  };
  tur.Satir_Kaydedilecek = [&](Dataset& l, Dataset&) {
    ++kaydedilecek;
    EXPECT_EQ(textOf(l, L("CekSenet")), L("Çek"));
  };
  Cek_Senet_Fisi& m = model(tur);
  Dataset& h = m.TableCek_Senet;

  // No slip at all: no line.
  EXPECT_EQ(refusal([&] { m.Satir_Ekle(); }),
            (std::pair{L("Cari Kod Belirlemeden İşlem Yapamazsınız...!"), L("Cari Kod")}));

  m.Yeni();
  EXPECT_EQ(m.Fis_Durumu, L("Yeni"));
  EXPECT_EQ(h.state(), DatasetState::Insert);
  EXPECT_EQ(h.field(L("Tarih")).asDateTime().date(), QDate::currentDate());
  EXPECT_EQ(h.field(L("Vade_Tarihi")).asDateTime().date(), QDate::currentDate());
  EXPECT_EQ(textOf(h, L("Islem_Turu")), L("Çek Alınması"));
  EXPECT_EQ(textOf(h, L("Doviz")), L("TL"));
  EXPECT_EQ(numberOf(h, L("Kur")), 1);
  EXPECT_EQ(textOf(h, L("Kod")), L("B-7"));
  const QString link = textOf(h, L("Cari_Kod"));
  EXPECT_FALSE(link.isEmpty());
  EXPECT_TRUE(m.Tarih_Duzenlenebilir());
  // The account's currency is the slip's; its rate comes from Para.
  m.Hesap_Aktar({L("M-C1"), L("C1"), L("ALİ"), L("VELİ"), L("555"), L("120.01"), L("USD")});
  EXPECT_EQ(numberOf(h, L("Kur")), 30);
  m.Kaydet();
  const qint64 no = m.kayitNo();
  ASSERT_GT(no, 0);
  EXPECT_EQ(basliklar, 1);
  // The rate rows of every currency, the slip's own at the slip's rate.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n"), {{L("n"), no}}), 4);
  EXPECT_EQ(
      db->scalar(L("SELECT Kur FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND Kisaltma = 'USD'"), {{L("n"), no}})
          .toDouble(),
      30);

  m.Satir_Ekle();
  Dataset& l = m.TableCek_Senet_Alt;
  EXPECT_EQ(l.field(L("Islem_No")).asInteger(), no);
  EXPECT_FALSE(textOf(l, L("Cari_Kod")).isEmpty());
  EXPECT_NE(textOf(l, L("Cari_Kod")), link);
  EXPECT_EQ(textOf(l, L("Krs_Muhs_Kodu")), L("120.01"));
  EXPECT_TRUE(textOf(l, L("Muhasebe_Kodu")).isEmpty());
  EXPECT_EQ(textOf(l, L("Ozel_Kod")), L("OZ"));
  EXPECT_EQ(satirlar, 1);
  // A line without a card is not saved.
  EXPECT_EQ(refusal([&] { m.Kaydet(); }),
            (std::pair{L("Girilen Kaydı Lütfen Kontrol Ediniz...!"), L("Çek Giriş İşlemi")}));
  EXPECT_EQ(kaydedilecek, 0);
  ASSERT_EQ(m.Portfoy_Yaz(L("M-1")), Sonuc::Kabul);
  EXPECT_EQ(numberOf(l, L("TLTutar")), 9000);
  EXPECT_EQ(numberOf(l, L("Donusen_Tutar")), 300);
  m.Kaydet();
  EXPECT_EQ(kaydedilecek, 1);
  const qint64 line = l.field(L("Kayit_No")).asInteger();
  EXPECT_EQ(satirAlani(line, "CekSenet").toString(), L("Çek"));
  EXPECT_EQ(satirAlani(line, "Car_Kod").toString(), L("C1"));
  EXPECT_EQ(satirAlani(line, "Islem_No").toLongLong(), no);
  EXPECT_EQ(satirAlani(line, "Tarih").toDateTime().date(), QDate::currentDate());
  EXPECT_EQ(fisAlani(no, "Toplam_Tutar").toDouble(), 300);

  // A give slip copies the account code into the other column.
  Cek_Senet_Fisi& ver = model(cekVerilmesi());
  fis(ver, "C2", "", "320.01");
  ver.Satir_Ekle();
  EXPECT_EQ(textOf(ver.TableCek_Senet_Alt, L("Muhasebe_Kodu")), L("320.01"));
  EXPECT_TRUE(textOf(ver.TableCek_Senet_Alt, L("Krs_Muhs_Kodu")).isEmpty());
  ver.Iptal();
  expectSound();
}

// Typed as the grid types it: a line appended while the slip is being
// entered saves the slip first; a new slip saves the line being typed.
TEST_P(CekSenetFisi, TheGridsOwnStepsSaveWhatIsPending) {
  kart("M-1", "MÇ", 1000);
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  m.Yeni();
  m.Hesap_Aktar({L("M-C1"), L("C1"), L("ALİ"), L("VELİ"), L(""), L(""), L("")});
  Dataset& l = m.TableCek_Senet_Alt;
  l.append();
  const qint64 slip = m.kayitNo();
  ASSERT_GT(slip, 0);
  EXPECT_EQ(m.TableCek_Senet.state(), DatasetState::Browse);
  EXPECT_EQ(l.field(L("Islem_No")).asInteger(), slip);
  ASSERT_EQ(m.Portfoy_Yaz(L("M-1")), Sonuc::Kabul);
  m.Yeni();
  EXPECT_EQ(m.TableCek_Senet.state(), DatasetState::Insert);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n"), {{L("n"), slip}}), 1);
  EXPECT_EQ(kartAlani("M-1", "Tur").toString(), L("P"));
  // Given up, the new slip leaves the one before with its line.
  m.Iptal();
  EXPECT_EQ(m.kayitNo(), slip);
  EXPECT_EQ(l.recordCount(), 1);
  expectSound();
}

// What a typed document number does, by the card and the slip's kind.
TEST_P(CekSenetFisi, ATypedNumberIsTakenRefusedOrLeftToTheDialogs) {
  kart("M-1", "MÇ", 1000);
  kart("M-2", "MÇ", 700, "USD");
  kart("S-1", "MS", 400, "TL", "Senet");
  kart("B-1", "BÇ", 500);
  db->exec(L("UPDATE Portfoy SET Tur = 'P' WHERE Portfoy = 'M-2'"));
  Cek_Senet_Fis_Turu secici = cekAlinmasi();
  secici.Islem_Turu = L("Çek Alınması");
  secici.Kart_Kabul = [](Dataset& card) { return textOf(card, L("Portfoy")) != L("M-1"); };
  const struct {
    const char* name;
    Cek_Senet_Fis_Turu tur;
    const char* kartAcik;
    const char* no;
    Sonuc sonuc;
    const char* portfoy;  // the line's PortFoy afterwards
    const char* islem;    // the line's Islem_Turu afterwards
    double tlTutar;
  } cases[] = {
      {"never moved, the slip's owner", cekAlinmasi(), "", "M-1", Sonuc::Kabul, "M-1", "Çek Portföye Alındı", 1000},
      {"in the portfolio already", cekAlinmasi(), "", "M-2", Sonuc::Secim, "", "", 0},
      {"a note in a cheque slip", cekAlinmasi(), "", "S-1", Sonuc::Secim, "", "", 0},
      {"another owner's never-moved card", cekAlinmasi(), "", "B-1", Sonuc::Secim, "", "", 0},
      {"not on file, the slip makes cards", cekAlinmasi(), "", "X-9", Sonuc::Yeni, "X-9", "", 0},
      {"not on file, the slip makes none", tahsilat(), "", "X-9", Sonuc::Secim, "X-9", "", 0},
      {"in the portfolio, collected", tahsilat(), "", "M-2", Sonuc::Kabul, "M-2", "Çek Bankadan Tahsil Edildi", 21000},
      {"the kind's own choice refuses", secici, "", "M-1", Sonuc::Secim, "", "", 0},
      {"the card's dialog is open", cekAlinmasi(), "M-1", "M-1", Sonuc::Yok, "", "", 0},
      {"nothing typed", cekAlinmasi(), "", "", Sonuc::Yok, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cek_Senet_Fisi& m = model(c.tur);
    fis(m, "C1");
    m.Satir_Ekle();
    m.Kart_Acik = L(c.kartAcik);
    EXPECT_EQ(m.Portfoy_Yaz(L(c.no)), c.sonuc);
    Dataset& l = m.TableCek_Senet_Alt;
    EXPECT_EQ(textOf(l, L("PortFoy")), L(c.portfoy));
    EXPECT_EQ(textOf(l, L("Islem_Turu")), L(c.islem));
    EXPECT_EQ(textOf(l, L("Aciklama")), L(c.islem));
    EXPECT_EQ(numberOf(l, L("TLTutar")), c.tlTutar);
    m.Iptal();
  }
  // Nothing typed was saved.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Alt")), 0);
  EXPECT_TRUE(kartAlani("M-1", "Tur").toString().isEmpty());
}

// A saved line typed again: its own card keeps the line's movement; another
// card takes the line, and the first card goes back to never moved.
TEST_P(CekSenetFisi, ALineTypedAgainKeepsOrMovesItsCard) {
  kart("M-1", "MÇ", 1000);
  kart("M-2", "MÇ", 400);
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  fis(m, "C1");
  const qint64 line = satir(m, "M-1");
  Dataset& l = m.TableCek_Senet_Alt;
  EXPECT_EQ(m.Portfoy_Yaz(L("M-1")), Sonuc::Kabul);
  EXPECT_EQ(textOf(l, L("Islem_Turu")), L("Çek Portföye Alındı"));
  EXPECT_EQ(numberOf(l, L("Cek_Senet_Numara")), 0);
  m.Kaydet();
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toLongLong(), line);
  EXPECT_EQ(kartAlani("M-1", "Sira_No").toDouble(), 1);
  expectSound();

  EXPECT_EQ(m.Portfoy_Yaz(L("M-2")), Sonuc::Kabul);
  EXPECT_EQ(numberOf(l, L("TLTutar")), 400);
  m.Kaydet();
  EXPECT_EQ(kartAlani("M-2", "Kayit_No").toLongLong(), line);
  EXPECT_EQ(kartAlani("M-2", "Tur").toString(), L("P"));
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toDouble(), 0);
  EXPECT_TRUE(kartAlani("M-1", "Tur").toString().isEmpty());
  EXPECT_EQ(cari(line, "Cari_Alacak").toDouble(), 400);
  EXPECT_EQ(fisAlani(m.kayitNo(), "Toplam_Tutar").toDouble(), 400);
  expectSound();
}

// A line whose card moved on through a later slip is neither changed nor
// deleted, its slip is not deleted and keeps its date; once the later line
// goes, it is the card's last movement again.
TEST_P(CekSenetFisi, AUsedLineIsProtected) {
  kart("M-1", "MÇ", 1000);
  kart("M-2", "MÇ", 200);
  Cek_Senet_Fisi& al = model(cekAlinmasi());
  Cek_Senet_Fisi& ver = model(cekVerilmesi());
  const qint64 slip = fis(al, "C1");
  const qint64 used = satir(al, "M-1");
  satir(al, "M-2");
  fis(ver, "C2");
  const qint64 later = satir(ver, "M-1");
  // An empty slip can go, and its date is editable.
  Cek_Senet_Fisi& bos = model(cekAlinmasi());
  const qint64 empty = fis(bos, "C1");
  EXPECT_TRUE(bos.Tarih_Duzenlenebilir());
  EXPECT_TRUE(bos.Satirlar_Son_Hareket_Mi());
  bos.Fis_Sil();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet WHERE Kayit_no = :n"), {{L("n"), empty}}), 0);

  ASSERT_TRUE(al.Evrak_Ac(slip, used));
  EXPECT_EQ(al.TableCek_Senet_Alt.field(L("Kayit_No")).asInteger(), used);
  EXPECT_TRUE(al.Kullanilan_Satir());
  EXPECT_FALSE(al.Satirlar_Son_Hareket_Mi());
  EXPECT_FALSE(al.Tarih_Duzenlenebilir());
  EXPECT_TRUE(al.TableCek_Senet.field(L("Tarih")).readOnly);
  const auto usedLine =
      std::pair{L("İşlem Yapmak İstediğiniz Kayıt Kullanılmıştır...!\r\nBu Yüzden İşlem Yapamazsınız...!"),
                L("Kullanılan Kayıt")};
  EXPECT_EQ(refusal([&] { al.TableCek_Senet_Alt.edit(); }), usedLine);
  EXPECT_EQ(refusal([&] { al.Portfoy_Yaz(L("M-9")); }), usedLine);
  EXPECT_EQ(refusal([&] { al.Satir_Sil(); }), usedLine);
  EXPECT_EQ(refusal([&] { al.Fis_Sil(); }),
            (std::pair{L("İşlem Yapmak İstediğiniz Kayıtta Kullanılan Kayıta Rastlanmıştır...!\r\nBu Yüzden İşlem "
                         "Yapamazsınız...!"),
                       L("Kullanılan Kayıt")}));
  // The other header fields stay editable.
  al.TableCek_Senet.edit();
  al.TableCek_Senet.field(L("Aciklama")).setValue(L("not"));
  al.Kaydet();
  EXPECT_EQ(fisAlani(slip, "Aciklama").toString(), L("not"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n"), {{L("n"), slip}}), 2);
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toLongLong(), later);
  // The other line is not used.
  ASSERT_TRUE(al.Evrak_Ac(slip, used + 1));
  EXPECT_FALSE(al.Kullanilan_Satir());
  // The card's dialog open: the used-line check stands aside.
  ASSERT_TRUE(al.Evrak_Ac(slip, used));
  al.Kart_Acik = L("M-1");
  al.TableCek_Senet_Alt.edit();
  al.Iptal();
  al.Kart_Acik.clear();

  // The later movement goes: the line is the card's last one again.
  ver.Satir_Sil();
  ASSERT_TRUE(al.Evrak_Ac(slip, used));
  EXPECT_FALSE(al.Kullanilan_Satir());
  EXPECT_TRUE(al.Tarih_Duzenlenebilir());
  al.TableCek_Senet_Alt.edit();
  al.Iptal();
  expectSound();
}

// A settlement slip has no account: its line takes the card's debtor and
// kind word and the code its last movement debited; it needs a saved slip,
// and a line whose card moved on stays editable and deletable while the
// card is left alone. The kind's totals and delete steps run in place of
// and after the shared ones.
TEST_P(CekSenetFisi, ASettlementLineTakesItsCardsDebtorAndCounterCode) {
  kart("M-1", "MÇ", 1000);
  kart("M-2", "MÇ", 300, "TL", "Senet");
  db->exec(L("UPDATE Portfoy SET Evrak_Sahibi = 'MS' WHERE Portfoy = 'M-2'"));
  Cek_Senet_Fisi& al = model(cekAlinmasi());
  fis(al, "C1");
  al.Satir_Ekle();
  ASSERT_EQ(al.Portfoy_Yaz(L("M-1")), Sonuc::Kabul);
  al.TableCek_Senet_Alt.field(L("Muhasebe_Kodu")).setValue(L("101.01"));
  al.Kaydet();
  Cek_Senet_Fisi& senet = model(senetAlinmasi());
  fis(senet, "C2");
  satir(senet, "M-2");

  Cek_Senet_Fis_Turu tur = tahsilat();
  tur.Kapanis = true;
  int toplam = 0, silinecek = 0;
  tur.Toplam_Yaz = [&](Cek_Senet_Seti&) { ++toplam; };
  tur.Satir_Silinecek = [&](Cek_Senet_Seti& s) {
    ++silinecek;
    EXPECT_FALSE(textOf(s.lines, L("PortFoy")).isEmpty());
  };
  Cek_Senet_Fisi& t = model(tur);
  // No slip yet: no line either.
  EXPECT_EQ(refusal([&] { t.Satir_Ekle(); }),
            (std::pair{L("Önce Yeni (F8) ile bir fiş açınız...!"), L("Çek Giriş İşlemi")}));
  t.Yeni();
  t.Kaydet();
  const qint64 slip = t.kayitNo();
  ASSERT_GT(slip, 0);
  const struct {
    const char *no, *carKod, *cekSenet, *krsKod;
  } cases[] = {{"M-1", "C1", "Çek", "101.01"}, {"M-2", "C2", "Senet", ""}};
  std::vector<qint64> lines;
  for (const auto& c : cases) {
    lines.push_back(satir(t, c.no));
    EXPECT_EQ(satirAlani(lines.back(), "Car_Kod").toString(), L(c.carKod)) << c.no;
    EXPECT_EQ(satirAlani(lines.back(), "CekSenet").toString(), L(c.cekSenet)) << c.no;
    EXPECT_EQ(satirAlani(lines.back(), "Krs_Muhs_Kodu").toString(), L(c.krsKod)) << c.no;
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("T")) << c.no;
  }
  EXPECT_EQ(toplam, 2);

  // The card moved on elsewhere: the line is not a used one here.
  db->exec(L("UPDATE Portfoy SET Kayit_No = 999999 WHERE Portfoy = 'M-1'"));
  ASSERT_TRUE(t.Evrak_Ac(slip, lines[0]));
  EXPECT_FALSE(t.Kullanilan_Satir());
  EXPECT_TRUE(t.Tarih_Duzenlenebilir());
  t.TableCek_Senet_Alt.edit();
  t.TableCek_Senet_Alt.field(L("Ozel_Kod")).setValue(L("X"));
  t.Kaydet();
  EXPECT_EQ(satirAlani(lines[0], "Ozel_Kod").toString(), L("X"));
  t.Satir_Sil();
  EXPECT_EQ(silinecek, 1);
  EXPECT_EQ(satirAlani(lines[0], "Kayit_No"), QVariant());
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toLongLong(), 999999);
  EXPECT_EQ(kartAlani("M-1", "Tur").toString(), L("T"));
  // The other line's card goes back to the portfolio with its delete.
  ASSERT_TRUE(t.Evrak_Ac(slip, lines[1]));
  t.Satir_Sil();
  EXPECT_EQ(silinecek, 2);
  EXPECT_EQ(kartAlani("M-2", "Tur").toString(), L("P"));
}

// A used line saved again (every line re-posted after a rate change) does
// not move its card back: the card stays with the later movement.
TEST_P(CekSenetFisi, AStaleLineLeavesTheCardWhereItIs) {
  kart("M-1", "MÇ", 100, "USD");
  Cek_Senet_Fisi& al = model(cekAlinmasi());
  Cek_Senet_Fisi& ver = model(cekVerilmesi());
  const qint64 slip = fis(al, "C1");
  const qint64 first = satir(al, "M-1");
  fis(ver, "C2");
  const qint64 later = satir(ver, "M-1");
  ASSERT_TRUE(al.Evrak_Ac(slip));
  al.TableCek_Senet_Doviz.locate(L("Kisaltma"), L("USD"));
  al.TableCek_Senet_Doviz.edit();
  al.TableCek_Senet_Doviz.field(L("Kur")).setValue(40.0);
  al.TableCek_Senet_Doviz.post();
  al.Kurlar_Degisti();
  // The line and its movement follow the new rate ...
  EXPECT_EQ(satirAlani(first, "TLTutar").toDouble(), 4000);
  EXPECT_EQ(cari(first, "Cari_Alacak_TL").toDouble(), 4000);
  // ... its card does not go back to it.
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toLongLong(), later);
  EXPECT_EQ(kartAlani("M-1", "Tur").toString(), L("C"));
  EXPECT_EQ(kartAlani("M-1", "Son_Borclu").toString(), L("C2"));
  EXPECT_EQ(kartAlani("M-1", "Sira_No").toDouble(), 2);
  expectSound();
}

// A slip made from an invoice's payments and its lines are changed only
// through the invoice: every change refuses before anything is written.
TEST_P(CekSenetFisi, ALinkedSlipRefusesEveryChange) {
  kart("M-1", "MÇ", 1000);
  kart("S-1", "MS", 400, "TL", "Senet");
  Cek_Senet_Fisi& al = model(cekAlinmasi());
  const qint64 slip = fis(al, "C1");
  const qint64 line = satir(al, "M-1");
  db->exec(L("UPDATE Cek_Senet SET Fatura_Islem_No = 9 WHERE Kayit_no = :n"), {{L("n"), slip}});
  db->exec(L("UPDATE Cek_Senet_Alt SET Kapali_Fat_Islem = 9 WHERE Kayit_No = :n"), {{L("n"), line}});
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  ASSERT_TRUE(m.Evrak_Ac(slip, line));
  EXPECT_TRUE(m.Bagli_Fis());
  EXPECT_TRUE(m.Bagli_Satir());

  const auto baglanti =
      std::pair{L("Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!"), L("Bağlantı Fişi")};
  const auto hesap = std::pair{L("Bağlantı Fişli Çek Hesaplarında Değişim Buradan Yapılamaz...!"), L("Bağlantı Fişi")};
  const auto kurlar = std::pair{L("Bağlantı Fişli Kurlarda Değişim Buradan Yapılamaz...!"), L("Değişen Kurlar")};
  const struct {
    const char* name;
    std::function<void()> call;
    std::pair<QString, QString> expected;
  } cases[] = {
      {"account",
       [&] {
         m.Hesap_Aktar({L("M-C2"), L("C2"), L("A"), L("S"), L(""), L(""), L("")});
       },
       hesap},
      {"header", [&] { m.TableCek_Senet.edit(); }, hesap},
      {"new line", [&] { m.Satir_Ekle(); }, baglanti},
      {"line edit", [&] { m.TableCek_Senet_Alt.edit(); }, baglanti},
      {"line delete", [&] { m.Satir_Sil(); }, baglanti},
      {"slip delete", [&] { m.Fis_Sil(); }, baglanti},
      {"replicate", [&] { m.Evrak_Cogalt(2, 30); }, baglanti},
      {"rate edit", [&] { m.TableCek_Senet_Doviz.edit(); }, kurlar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal(c.call), c.expected);
    EXPECT_FALSE(m.TableCek_Senet.editing());
    EXPECT_FALSE(m.TableCek_Senet_Alt.editing());
    EXPECT_FALSE(m.TableCek_Senet_Doviz.editing());
  }
  EXPECT_EQ(fisAlani(slip, "Car_Kod").toString(), L("C1"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Alt WHERE Islem_No = :n"), {{L("n"), slip}}), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Portfoy WHERE Portfoy = 'M-2'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Alt_Table = :n"), {{L("n"), line}}), 1);
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toLongLong(), line);
  // Posting every line again leaves a linked slip's lines to the invoice,
  // and its totals pass the header's protection.
  db->exec(L("UPDATE Cek_Senet_Alt SET TLTutar = 1 WHERE Kayit_No = :n"), {{L("n"), line}});
  m.Kurlar_Degisti();
  EXPECT_EQ(refusal([&] { m.Satirlari_Yeniden_Hesapla(); }), std::nullopt);
  EXPECT_EQ(satirAlani(line, "TLTutar").toDouble(), 1);
  EXPECT_EQ(fisAlani(slip, "Toplam_Tutar").toDouble(), 1000);

  // The note slips say so of notes.
  Cek_Senet_Fisi& senet = model(senetAlinmasi());
  const qint64 noteSlip = fis(senet, "C1");
  db->exec(L("UPDATE Cek_Senet SET Fatura_Islem_No = 9 WHERE Kayit_no = :n"), {{L("n"), noteSlip}});
  Cek_Senet_Fisi& notes = model(senetAlinmasi());
  ASSERT_TRUE(notes.Evrak_Ac(noteSlip));
  EXPECT_EQ(refusal([&] {
              notes.Hesap_Aktar({L("M-C2"), L("C2"), L("A"), L("S"), L(""), L(""), L("")});
            }),
            (std::pair{L("Bağlantı Fişli Senet Hesaplarında Değişim Buradan Yapılamaz...!"), L("Bağlantı Fişi")}));
}

// A new rate of the slip posts every line again at it: amounts, movements
// and the slip's total, which is saved once for all lines.
TEST_P(CekSenetFisi, ANewRateRepostsEveryLine) {
  kart("M-1", "MÇ", 3000, "TL");
  kart("M-2", "MÇ", 100, "USD");
  for (const auto& [kod, ad] : {std::pair{"101", "ALINAN ÇEKLER"}, std::pair{"101.01", "PORTFÖY"},
                                std::pair{"120", "ALICILAR"}, std::pair{"120.01", "ALİ VELİ"}})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :a)"), {{L("k"), L(kod)}, {L("a"), L(ad)}});
  // Lines with both codes post their own vouchers.
  Cek_Senet_Fis_Turu tur = cekAlinmasi();
  tur.Satir_Varsayilan = [](Dataset& l, Dataset&) { l.field(L("Muhasebe_Kodu")).setValue(L("101.01")); };
  Cek_Senet_Fisi& m = model(tur);
  const qint64 slip = fis(m, "C1", "USD", "120.01");
  const qint64 a = satir(m, "M-1");
  const qint64 b = satir(m, "M-2");
  const auto voucher = [&](qint64 line, const char* kod) {
    return db
        ->scalar(L("SELECT a.Borc + a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = f.Kayit_No "
                   "WHERE f.Balmo_Kayit_No = :n AND a.Kod = :k"),
                 {{L("n"), line}, {L("k"), L(kod)}})
        .toDouble();
  };
  EXPECT_EQ(voucher(b, "101.01"), 3000);
  EXPECT_EQ(voucher(b, "120.01"), 3000);
  EXPECT_EQ(satirAlani(a, "Donusen_Tutar").toDouble(), 100);
  EXPECT_EQ(satirAlani(b, "TLTutar").toDouble(), 3000);
  EXPECT_EQ(fisAlani(slip, "Toplam_Tutar").toDouble(), 200);

  int saves = 0;
  const int id = m.TableCek_Senet.addListener([&](DataEvent e, Field*) {
    if (e == DataEvent::Posted) ++saves;
  });
  m.TableCek_Senet.edit();
  m.TableCek_Senet.field(L("Kur")).setValue(40.0);
  m.Kaydet();
  m.TableCek_Senet.removeListener(id);
  // The user's save and one save of the totals.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(
      db->scalar(L("SELECT Kur FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND Kisaltma = 'USD'"), {{L("n"), slip}})
          .toDouble(),
      40);
  EXPECT_EQ(satirAlani(a, "TLTutar").toDouble(), 3000);
  EXPECT_EQ(satirAlani(a, "Donusen_Tutar").toDouble(), 75);
  EXPECT_EQ(satirAlani(b, "TLTutar").toDouble(), 4000);
  EXPECT_EQ(satirAlani(b, "Donusen_Tutar").toDouble(), 100);
  EXPECT_EQ(cari(a, "Cari_Alacak").toDouble(), 75);
  EXPECT_EQ(cari(a, "Cari_Alacak_TL").toDouble(), 3000);
  EXPECT_EQ(cari(b, "Cari_Alacak").toDouble(), 100);
  EXPECT_EQ(cari(b, "Cari_Alacak_TL").toDouble(), 4000);
  EXPECT_EQ(fisAlani(slip, "Toplam_Tutar").toDouble(), 175);
  EXPECT_EQ(voucher(b, "101.01"), 4000);
  EXPECT_EQ(voucher(b, "120.01"), 4000);
  EXPECT_EQ(voucher(a, "101.01"), 3000);
  EXPECT_EQ(m.Fis_Durumu, L("Degis"));
  expectSound();
  const QStringList vouchers = fixtures::voucherFaults(*db) + fixtures::unbalancedVoucherFaults(*db);
  EXPECT_TRUE(vouchers.isEmpty()) << vouchers.join(L("\n")).toStdString();

  // The rates dialog closing with a new rate of the slip's currency: the
  // header takes it, and the lines follow once.
  m.TableCek_Senet_Doviz.locate(L("Kisaltma"), L("USD"));
  m.TableCek_Senet_Doviz.edit();
  m.TableCek_Senet_Doviz.field(L("Kur")).setValue(50.0);
  m.TableCek_Senet_Doviz.post();
  m.Kurlar_Degisti();
  EXPECT_EQ(fisAlani(slip, "Kur").toDouble(), 50);
  EXPECT_EQ(satirAlani(a, "Donusen_Tutar").toDouble(), 60);
  EXPECT_EQ(cari(b, "Cari_Alacak_TL").toDouble(), 5000);
  EXPECT_EQ(fisAlani(slip, "Toplam_Tutar").toDouble(), 160);
  expectSound();
}

// A new currency at the same rate still posts every line again: the
// movements name the slip's new currency; the slip's open-item links go.
// So does a new account, whose movements follow it.
TEST_P(CekSenetFisi, ANewCurrencyOrAccountRepostsEveryLine) {
  kart("M-1", "MÇ", 100, "USD");
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  const qint64 slip = fis(m, "C1", "USD");
  const qint64 a = satir(m, "M-1");
  const auto link = [&] {
    db->exec(L("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu) VALUES (:n, 0, :t)"),
             {{L("n"), slip}, {L("t"), L("Çek Alınması")}});
  };
  const auto links = [&] {
    return count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo WHERE Ana_Islem_No = :n"), {{L("n"), slip}});
  };
  link();
  EXPECT_EQ(cari(a, "Kur").toString(), L("USD"));
  // A currency the slip has no rate row for gets one at the slip's rate.
  db->exec(L("DELETE FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND Kisaltma = 'GBP'"), {{L("n"), slip}});
  m.TableCek_Senet_Doviz.requery();
  m.TableCek_Senet.edit();
  m.TableCek_Senet.field(L("Doviz")).setValue(L("GBP"));
  EXPECT_EQ(numberOf(m.TableCek_Senet, L("Kur")), 30);
  m.Kaydet();
  EXPECT_EQ(
      db->scalar(L("SELECT Kur FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND Kisaltma = 'GBP'"), {{L("n"), slip}})
          .toDouble(),
      30);
  EXPECT_EQ(cari(a, "Kur").toString(), L("GBP"));
  EXPECT_EQ(links(), 0);
  expectSound();

  link();
  m.Hesap_Aktar({L("M-C2"), L("C2"), L("AYŞE"), L("KAYA"), L(""), L(""), L("")});
  m.Kaydet();
  EXPECT_EQ(fisAlani(slip, "Doviz").toString(), L("GBP"));
  EXPECT_EQ(cari(a, "Car_Kod").toString(), L("C2"));
  EXPECT_EQ(satirAlani(a, "Car_Kod").toString(), L("C2"));
  EXPECT_EQ(links(), 0);
  expectSound();

  // A new date: the lines, their movements and the card take it.
  const QDateTime dun(QDate::currentDate().addDays(-1), QTime(0, 0));
  m.TableCek_Senet.edit();
  m.TableCek_Senet.field(L("Tarih")).setValue(dun);
  m.Kaydet();
  EXPECT_EQ(satirAlani(a, "Tarih").toDateTime(), dun);
  EXPECT_EQ(cari(a, "Tarih").toDateTime(), dun);
  EXPECT_EQ(kartAlani("M-1", "Son_Hareket_Tar").toDateTime(), dun);
  expectSound();
}

// The first data module's slip of an invoice's payments and a slip of the
// model, both being entered at once: each saves its own line and moves its
// own card, and neither's datasets move for the other.
TEST_P(CekSenetFisi, TheInvoicesSlipAndAModelSlipKeepApart) {
  kart("M-1", "MÇ", 1000);
  kart("M-2", "MÇ", 500);
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  const qint64 slip = fis(m, "C1");
  m.Satir_Ekle();
  ASSERT_EQ(m.Portfoy_Yaz(L("M-1")), Sonuc::Kabul);

  Cek_Senet_Seti& g = DataModule1->cekSenetSeti();
  for (Dataset* d : {&g.header, &g.cards, &g.lines, &g.rates})
    if (!d->active()) d->open();
  {
    EditScope h(g.header, EditScope::Append);
    g.header.field(L("Car_Kod")).setValue(L("C2"));
    g.header.field(L("Doviz")).setValue(L("TL"));
    g.header.field(L("Kur")).setValue(1.0);
    g.header.field(L("Fatura_Islem_No")).setValue(7.0);
    g.header.field(L("Islem_Turu")).setValue(L("Çek Alınması"));
    h.post();
  }
  const qint64 faturaFisi = valueOf(g.header, L("Kayit_no")).toLongLong();
  {
    EditScope l(g.lines, EditScope::Append);
    g.lines.field(L("PortFoy")).setValue(L("M-2"));
    g.lines.field(L("Islem_Turu")).setValue(L("Çek Portföye Alındı"));
    g.lines.field(L("Kapali_Fat_Islem")).setValue(7.0);
    g.lines.field(L("Cek_Senet_Numara")).setValue(0.0);
    g.lines.field(L("Sira_No")).setValue(0.0);
    g.lines.field(L("TLTutar")).setValue(500.0);
    g.lines.field(L("Donusen_Tutar")).setValue(500.0);
    l.post();
  }
  const qint64 faturaSatiri = valueOf(g.lines, L("Kayit_No")).toLongLong();
  // The model's line waits as it was typed.
  EXPECT_EQ(m.kayitNo(), slip);
  EXPECT_EQ(m.TableCek_Senet_Alt.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("PortFoy")), L("M-1"));
  m.Kaydet();
  const qint64 satirNo = m.TableCek_Senet_Alt.field(L("Kayit_No")).asInteger();
  // The first module still stands on its own slip and line.
  EXPECT_EQ(valueOf(g.header, L("Kayit_no")).toLongLong(), faturaFisi);
  EXPECT_EQ(g.lines.recordCount(), 1);
  EXPECT_EQ(valueOf(g.lines, L("Kayit_No")).toLongLong(), faturaSatiri);
  EXPECT_EQ(m.TableCek_Senet_Alt.recordCount(), 1);
  EXPECT_EQ(kartAlani("M-1", "Kayit_No").toLongLong(), satirNo);
  EXPECT_EQ(kartAlani("M-2", "Kayit_No").toLongLong(), faturaSatiri);
  EXPECT_EQ(kartAlani("M-2", "Son_Borclu").toString(), L("C2"));
  EXPECT_EQ(fisAlani(slip, "Toplam_Tutar").toDouble(), 1000);
  EXPECT_EQ(fisAlani(faturaFisi, "Toplam_Tutar").toDouble(), 500);
  expectSound();
  // The model lists the invoice's slip of its kind, protected.
  ASSERT_TRUE(m.Evrak_Ac(faturaFisi, faturaSatiri));
  EXPECT_TRUE(m.Bagli_Fis());
  EXPECT_TRUE(m.Bagli_Satir());
  // A slip of another kind is not the model's.
  Cek_Senet_Fisi& ver = model(cekVerilmesi());
  const qint64 verilen = fis(ver, "C2");
  EXPECT_FALSE(m.Evrak_Ac(verilen));
  EXPECT_EQ(m.kayitNo(), faturaFisi);
}

// A header save whose re-post is refused stays in edit with what was typed
// and writes nothing; saved again once the rate is given, it posts the lines.
TEST_P(CekSenetFisi, ARefusedHeaderSaveRepostsWhenMadeAgain) {
  kart("M-1", "MÇ", 100, "USD");
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  const qint64 slip = fis(m, "C1", "EUR");
  const qint64 a = satir(m, "M-1");
  EXPECT_EQ(satirAlani(a, "Donusen_Tutar").toDouble(), 100 * 30.0 / 35);
  db->exec(L("UPDATE Cek_Senet_Doviz SET Kur = 0 WHERE Cek_Senet_No = :n AND Kisaltma = 'USD'"), {{L("n"), slip}});
  m.TableCek_Senet_Doviz.requery();
  m.TableCek_Senet.edit();
  m.TableCek_Senet.field(L("Kur")).setValue(40.0);
  EXPECT_EQ(refusal([&] { m.Kaydet(); }),
            (std::pair{L("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"), L("Kur Giriş Hatası")}));
  EXPECT_TRUE(m.TableCek_Senet.editing());
  EXPECT_EQ(numberOf(m.TableCek_Senet, L("Kur")), 40);
  EXPECT_EQ(fisAlani(slip, "Kur").toDouble(), 35);
  EXPECT_EQ(
      db->scalar(L("SELECT Kur FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND Kisaltma = 'EUR'"), {{L("n"), slip}})
          .toDouble(),
      35);
  db->exec(L("UPDATE Cek_Senet_Doviz SET Kur = 32 WHERE Cek_Senet_No = :n AND Kisaltma = 'USD'"), {{L("n"), slip}});
  m.TableCek_Senet_Doviz.requery();
  m.Kaydet();
  EXPECT_FALSE(m.TableCek_Senet.editing());
  EXPECT_EQ(fisAlani(slip, "Kur").toDouble(), 40);
  EXPECT_EQ(satirAlani(a, "Donusen_Tutar").toDouble(), 100 * 32.0 / 40);
  EXPECT_EQ(satirAlani(a, "TLTutar").toDouble(), 3200);
  EXPECT_EQ(cari(a, "Cari_Alacak").toDouble(), 80);
  expectSound();
}

// Conversions by the slip's rate rows, and what they do without them.
TEST_P(CekSenetFisi, ConversionsGoByTheSlipsRates) {
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  // A slip being entered has no rate rows: today's rates.
  m.Yeni();
  EXPECT_EQ(m.Kur_Cevir(L("TL"), L("USD"), 10), 300);
  m.Iptal();
  const qint64 slip = fis(m, "C1");
  const auto rate = [&](const char* kod, double kur) {
    db->exec(L("UPDATE Cek_Senet_Doviz SET Kur = :k WHERE Cek_Senet_No = :n AND Kisaltma = :c"),
             {{L("k"), kur}, {L("n"), slip}, {L("c"), L(kod)}});
    m.TableCek_Senet_Doviz.requery();
  };
  const struct {
    const char* name;
    std::function<void()> prepare;
    const char *hedef, *kaynak;
    double expected;  // NaN: refused
  } cases[] = {
      {"same currency", [] {}, "USD", "USD", 10},
      {"no target", [] {}, "", "USD", 0},
      {"the slip's rate 30 into the local 1", [&] { rate("USD", 30); }, "TL", "USD", 300},
      {"the slip's own rate, not today's", [&] { rate("USD", 40); }, "TL", "USD", 400},
      {"between two foreign currencies", [] {}, "EUR", "USD", 10 * 40.0 / 35},
      {"the local rate 0", [&] { rate("TL", 0); }, "TL", "USD", std::nan("")},
      {"the source rate 0",
       [&] {
         rate("TL", 1);
         rate("USD", 0);
       },
       "TL", "USD", std::nan("")},
      {"a currency without a row",
       [&] {
         rate("USD", 30);
         db->exec(L("DELETE FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n AND Kisaltma = 'EUR'"), {{L("n"), slip}});
         m.TableCek_Senet_Doviz.requery();
       },
       "TL", "EUR", 350},
      {"no rate rows at all",
       [&] {
         db->exec(L("DELETE FROM Cek_Senet_Doviz WHERE Cek_Senet_No = :n"), {{L("n"), slip}});
         db->exec(L("UPDATE Para SET Kur = 32 WHERE Kisaltma = 'USD'"));
         m.TableCek_Senet_Doviz.requery();
       },
       "TL", "USD", 320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    if (std::isnan(c.expected)) {
      EXPECT_EQ(refusal([&] { m.Kur_Cevir(L(c.hedef), L(c.kaynak), 10); }),
                (std::pair{L("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"), L("Kur Giriş Hatası")}));
    } else {
      EXPECT_NEAR(m.Kur_Cevir(L(c.hedef), L(c.kaynak), 10), c.expected, 1e-9);
    }
  }
}

// A rate of 0 met while every line is posted again refuses the whole
// re-post: the lines and movements stay as they were.
TEST_P(CekSenetFisi, AZeroRateRollsTheRepostBack) {
  kart("M-1", "MÇ", 100, "USD");
  kart("M-2", "MÇ", 1000, "TL");
  Cek_Senet_Fisi& m = model(cekAlinmasi());
  const qint64 slip = fis(m, "C1");
  const qint64 a = satir(m, "M-2");
  const qint64 b = satir(m, "M-1");
  db->exec(L("UPDATE Cek_Senet_Doviz SET Kur = 0 WHERE Cek_Senet_No = :n AND Kisaltma = 'USD'"), {{L("n"), slip}});
  m.TableCek_Senet_Doviz.requery();
  EXPECT_EQ(refusal([&] { m.Kurlar_Degisti(); }),
            (std::pair{L("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"), L("Kur Giriş Hatası")}));
  EXPECT_FALSE(m.TableCek_Senet_Alt.editing());
  EXPECT_EQ(satirAlani(b, "TLTutar").toDouble(), 3000);
  EXPECT_EQ(cari(b, "Cari_Alacak_TL").toDouble(), 3000);
  EXPECT_EQ(satirAlani(a, "TLTutar").toDouble(), 1000);
  EXPECT_EQ(fisAlani(slip, "Toplam_Tutar").toDouble(), 4000);
  expectSound();
}

// The number after a document number in a replicated series: a whole
// number counted on in its width, any other number the source with a
// running suffix.
TEST(Cek_Senet_Fisi_Numara, NextNumberOfTheSeries) {
  const struct {
    const char *kaynak, *no, *next;
    int ekOnce, ekSonra;
  } cases[] = {
      {"1001", "1001", "1002", 0, 0},    {"0012", "0012", "0013", 0, 0},  {"999", "999", "1000", 0, 0},
      {"00000042", "00000042", "00000043", 0, 0}, {"A12", "A12", "A121", 0, 1}, {"A12", "A121", "A122", 1, 2},
      {"A99", "A99", "A991", 0, 1},      {"12-09", "12-09", "12-091", 0, 1}, {"ABC", "ABC", "ABC1", 0, 1},
      {"ABC", "ABC2", "ABC3", 2, 3},     {"Ç-0", "Ç-0", "Ç-01", 0, 1},    {"", "", "1", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    int ek = c.ekOnce;
    EXPECT_EQ(Cek_Senet_Fisi::Sonraki_Numara(QString::fromUtf8(c.kaynak), QString::fromUtf8(c.no), ek),
              QString::fromUtf8(c.next));
    EXPECT_EQ(ek, c.ekSonra);
  }
}
