// The quick journal's code look-ups: a code typed into a line is put into
// Turkish capitals and looked up in the table its column names for the
// line's kind (the account register, the bank accounts, the cash desks), as
// the tables stand at the look-up; a code found fills the side's
// descriptions, one not found is emptied and the save asks for it.
#include <gtest/gtest.h>

#include <memory>

#include "PaymentsFixture.h"
#include "data/Fields.h"
#include "payments/Hizli_Cari_Islem.h"

namespace {

class HizliCariKod : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    createReceiptTables();
    fixtures::createTables(*db, {"Hizli_Cari_Girisi", "Hizli_Cari_Kayit_No", "Kasa_Turleri"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    // Accounts, a member of staff and an expense account share the register.
    const struct {
      const char *kod, *ad, *soyad;
    } register_[] = {{"İADE", "İADE HESABI", "SOYAD"}, {"C1", "ALİ", "KAYA"}, {"P1", "VELİ", "DEMİR"},
                     {"G1", "KİRA", ""}};
    for (const auto& r : register_)
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(r.kod)}, {L("a"), L(r.ad)}, {L("s"), L(r.soyad)}});
    for (const char* kasa : {"KASA1", "K2"})
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES (:k, :k)"), {{L("k"), L(kasa)}});
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('TR-1', 'ZİRAAT', 'MERKEZ', 'TL')"));
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('B2', 'GARANTİ', 'ŞİŞLİ', 'TL')"));
    forgetLastLine();
    m = std::make_unique<Hizli_Cari_Islem>(DataModule1->ADOZNT);
    m->Ac();
  }
  void TearDown() override {
    m.reset();
    forgetLastLine();
    PaymentsTest::TearDown();
  }
  static void forgetLastLine() {
    for (QString* s : {&Son_Cari_Turu, &Son_Islem_Turu, &Son_Hesap_Kod1, &Son_Aciklama}) s->clear();
  }

  Dataset& lines() { return m->ADOQueryHizli_Cari; }
  // A new line of the kind (its group first, as the grid takes them).
  void newLine(const char* tur) {
    m->Yeni();
    lines().field(L("Cari_Turu")).setValue(Hizli_Islem_Turu_Bul(L(tur))->grup);
    lines().field(L("Islem_Turu")).setValue(L(tur));
  }
  // The code, then its descriptions, of one side: "KOD|ACK1|ACK2".
  QString side(bool karsi) {
    const char* const names[2][3] = {{"Hesap_Kod1", "Hesap_Kod_Ack1", "Hesap_Kod_Ack2"},
                                     {"K_Hesap_Kod1", "K_Hesap_Kod_Ack1", "K_Hesap_Kod_Ack2"}};
    QStringList out;
    for (const char* name : names[karsi]) out << textOf(lines(), QLatin1String(name));
    return out.join(QLatin1Char('|'));
  }

  std::unique_ptr<Hizli_Cari_Islem> m;
};
BALMO_ON_BOTH_ENGINES(HizliCariKod);

}  // namespace

// A code typed into either side of a line of each kind: its dotted letters
// in capitals ("ı" → "I", "i" → "İ"), then the look-up the column's
// caption names. Found, the code is the capitals of what was typed and the
// descriptions those of the register's row (a cash desk has none); not
// found, the code and the descriptions it would fill are emptied.
TEST_P(HizliCariKod, TypedCodesAreLookedUpByTheirColumn) {
  const struct {
    const char* tur;
    bool karsi;
    const char* typed;
    const char* side;  // code|description 1|description 2 after the look-up
  } cases[] = {
      {"H-Tahsilat", false, "kasa1", "KASA1||"},
      {"H-Tahsilat", false, "Kasa1", "KASA1||"},
      {"H-Cari Borçlandır", false, "iade", "İADE|İADE HESABI|SOYAD"},
      {"H-Cari Borçlandır", false, "İade", "İADE|İADE HESABI|SOYAD"},
      // "ı" is the small "I": IADE is no code of the register.
      {"H-Cari Borçlandır", false, "ıade", "||"},
      {"H-Cari Alacaklandır", false, "YOK1", "||"},
      {"H-Çek Alınması", false, "c1", "C1|ALİ|KAYA"},
      {"H-Banka Açılış", false, "tr-1", "TR-1|ZİRAAT|MERKEZ"},
      {"H-Çek Banka Ödeme", false, "TR-9", "||"},
      {"H-Personel Maaş", false, "p1", "P1|VELİ|DEMİR"},
      {"H-Genel Gider", false, "g1", "G1|KİRA|"},
      {"H-Genel Gider", false, "kasa1", "||"},
      {"H-Tahsilat", true, "iade", "İADE|İADE HESABI|SOYAD"},
      {"H-Gelen Havale", true, "c1", "C1|ALİ|KAYA"},
      {"H-Kasa Virman", true, "k2", "K2||"},
      {"H-Kasa Virman", true, "k9", "||"},
      {"H-Personel Maaş", true, "kasa1", "KASA1||"},
      {"H-Hesaba Para Yatırma", true, "c1", "||"},
      {"H-Banka Virman", true, "b2", "B2|GARANTİ|ŞİŞLİ"},
      // A kind without a counter side looks nothing up there: the dotted
      // letters alone are capitals.
      {"H-Cari Borçlandır", true, "iade", "İade||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tur) + (c.karsi ? " counter " : " ") + c.typed);
    newLine(c.tur);
    lines().field(L(c.karsi ? "K_Hesap_Kod1" : "Hesap_Kod1")).setValue(L(c.typed));
    EXPECT_EQ(side(c.karsi), L(c.side));
    m->Sil();  // gives the new line up
  }
}

// A code found and then one not found: the second empties the code and the
// first one's descriptions, and the save asks for the code (the counter
// code on a kind with a counter side). A row added to a table after the
// journal opened is found at once.
TEST_P(HizliCariKod, ACodeNotFoundIsEmptiedAndTheSaveAsksForIt) {
  const struct {
    const char* tur;
    bool karsi;
    const char* found;
    const char* message;
  } cases[] = {{"H-Cari Borçlandır", false, "iade", "Hesap Kodunu Giriniz...!"},
               {"H-Banka Açılış", false, "tr-1", "Hesap Kodunu Giriniz...!"},
               {"H-Tahsilat", true, "c1", "Karşı Hesap Kodunu Giriniz...!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tur);
    newLine(c.tur);
    if (c.karsi) lines().field(L("Hesap_Kod1")).setValue(L("KASA1"));
    Field& kod = lines().field(L(c.karsi ? "K_Hesap_Kod1" : "Hesap_Kod1"));
    kod.setValue(L(c.found));
    EXPECT_FALSE(side(c.karsi).startsWith(QLatin1Char('|')));
    kod.setValue(L("yok"));
    EXPECT_EQ(side(c.karsi), L("||"));
    lines().field(L("Borc")).setValue(10.0);
    try {
      m->Kaydet();
      ADD_FAILURE() << "stored";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), L(c.message));
    }
    EXPECT_TRUE(lines().editing());
    m->Sil();
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Hizli_Cari_Girisi")).toInt(), 0);

  db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu) VALUES ('ŞUBE')"));
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube) VALUES ('YENİ', 'HALK', 'ÇARŞI')"));
  newLine("H-Hesaptan Para Çekme");
  lines().field(L("Hesap_Kod1")).setValue(L("yeni"));
  lines().field(L("K_Hesap_Kod1")).setValue(L("şube"));
  EXPECT_EQ(side(false), L("YENİ|HALK|ÇARŞI"));
  EXPECT_EQ(side(true), L("ŞUBE||"));
  lines().field(L("Alacak")).setValue(25.0);
  m->Kaydet();
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(db->scalar(L("SELECT Hesap_Kod1 FROM Hizli_Cari_Girisi")).toString(), L("YENİ"));
}

// A new line after a save starts with the saved line's first code, looked
// up again: its descriptions as the register holds them now.
TEST_P(HizliCariKod, ANewLineLooksTheLastCodeUpAgain) {
  newLine("H-Cari Borçlandır");
  lines().field(L("Hesap_Kod1")).setValue(L("iade"));
  lines().field(L("Borc")).setValue(40.0);
  m->Kaydet();
  ASSERT_FALSE(lines().editing());
  EXPECT_EQ(Son_Hesap_Kod1, L("İADE"));
  db->exec(L("UPDATE Cari_Kod SET Ad = 'İADE YENİ', Soyad = 'ADI' WHERE Cari_Kod = 'İADE'"));
  m->Yeni();
  EXPECT_EQ(textOf(lines(), L("Islem_Turu")), L("H-Cari Borçlandır"));
  EXPECT_EQ(side(false), L("İADE|İADE YENİ|ADI"));
  m->Sil();
}
