// The service fees and their twin service cards: what a saved fee writes
// into its card, the code fixed once saved, the refusals and their order,
// the delete guard, and fee and card saved and deleted together or not at
// all.
#include <gtest/gtest.h>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/Outcome.h"

namespace {

class ServisBedelleri : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Servis_Bedelleri"});
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup, Kdv_Orani, Kdv_Durum, Doviz) VALUES ('MONTAJ', -1, ' ', ' ')"));
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    fees().open();
  }

  static Dataset& fees() { return DataModule1->TableServis_Bedelleri; }

  // A new fee typed as the window's grid types it.
  void typeFee(const QString& kod, const QString& aciklama, double ucret, const QString& grup = {}) {
    fees().append();
    fees().field(L("Servis_Adi")).setValue(kod);
    fees().field(L("Servis_Aciklama")).setValue(aciklama);
    fees().field(L("Servis_Ucreti")).setValue(ucret);
    if (!grup.isEmpty()) fees().field(L("Grup")).setValue(grup);
  }
  QString saveFee() { return fixtures::outcome([] { fees().post(); }); }
  void addFee(const QString& kod, const QString& aciklama, double ucret) {
    typeFee(kod, aciklama, ucret);
    ASSERT_EQ(saveFee(), L("ok"));
  }

  QVariant cardValue(const QString& kod, const QString& column) {
    return db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu=:k").arg(column), {{L("k"), kod}});
  }
  QVariant cardValue(const QString& kod, const char* column) { return cardValue(kod, L(column)); }
  int count(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  QStringList storedCodes() {
    QStringList out;
    Dataset d(db.get(), L("SELECT Servis_Adi FROM Servis_Bedelleri ORDER BY Servis_Adi"));
    d.open();
    for (; !d.eof(); d.next()) out << d.field(L("Servis_Adi")).asString();
    return out;
  }
  QStringList shown(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) out << s.caption + L(": ") + s.text;
    return out;
  }

  // The database refuses every statement of the kind (INSERT, UPDATE or
  // DELETE) on Stok, as a card rule of another program or a lock would.
  void refuseCards(const char* statement) {
    const QString op = L(statement);
    if (isSqlite()) {
      db->exec(L("CREATE TRIGGER kart_red BEFORE %1 ON Stok BEGIN SELECT RAISE(ABORT, 'kart reddedildi'); END")
                   .arg(op));
    } else {
      db->exec(L("CREATE FUNCTION kart_red() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kart reddedildi'; END $$ "
                 "LANGUAGE plpgsql"));
      db->exec(L("CREATE TRIGGER kart_red BEFORE %1 ON Stok FOR EACH ROW EXECUTE FUNCTION kart_red()").arg(op));
    }
  }
  bool isSqlite() const { return GetParam() == Engine::SQLite; }
};
BALMO_ON_BOTH_ENGINES(ServisBedelleri);

const QStringList kVatRates{L("Kdv_Orani"), L("Kdv_Orani2"), L("Kdv_Orani3"),
                            L("Kdv_Orani4"), L("Alis_Kdv1"),  L("Alis_Kdv2")};
const QStringList kVatStates{L("Kdv_Durum"),  L("Kdv_Durum2"),      L("Kdv_Durum3"),
                             L("Kdv_Durum4"), L("Alis_Kdv_Durum1"), L("Alis_Kdv_Durum2")};
const QStringList kPrices{L("Satis_Fiyat1"), L("Satis_Fiyat2"), L("Satis_Fiyat3"), L("Satis_Fiyat4")};

}  // namespace

TEST_P(ServisBedelleri, ASavedFeeWritesItsServiceCard) {
  addFee(L("ARIZA"), L("arıza tespiti"), 100);
  dialogs::Script script;
  typeFee(L("kurulum"), L("kapı montajı"), 250, L("MONTAJ"));
  // A new fee starts in the working currency with the VAT of the settings.
  EXPECT_EQ(textOf(fees(), L("Doviz")), L("TL"));
  EXPECT_EQ(textOf(fees(), L("Kdv_Durum")), L("Dahil"));
  EXPECT_EQ(numberOf(fees(), L("Kdv_Oran")), 18);
  fees().field(L("Doviz")).setValue(L("USD"));
  fees().field(L("Kdv_Oran")).setValue(8);
  fees().field(L("Kdv_Durum")).setValue(L("Dahil Değil"));
  ASSERT_EQ(saveFee(), L("ok"));

  // The list was read again and stands on the fee.
  EXPECT_EQ(fees().state(), DatasetState::Browse);
  EXPECT_EQ(fees().recordCount(), 2);
  EXPECT_EQ(textOf(fees(), L("Servis_Adi")), L("KURULUM"));
  EXPECT_EQ(textOf(fees(), L("Servis_Aciklama")), L("KAPI MONTAJI"));
  EXPECT_EQ(storedCodes(), (QStringList{L("ARIZA"), L("KURULUM")}));

  EXPECT_EQ(cardValue(L("KURULUM"), "Mal_Adi").toString(), L("KAPI MONTAJI"));
  EXPECT_EQ(cardValue(L("KURULUM"), "Birim").toString(), L("Hizmet"));
  EXPECT_EQ(cardValue(L("KURULUM"), "Hizmet").toString(), L("True"));
  EXPECT_EQ(cardValue(L("KURULUM"), "Mal_Grubu").toString(), L("MONTAJ"));
  for (const QString& f : kPrices) EXPECT_EQ(cardValue(L("KURULUM"), f).toDouble(), 250) << f.toStdString();
  for (const QString& f : kVatRates) EXPECT_EQ(cardValue(L("KURULUM"), f).toDouble(), 8) << f.toStdString();
  for (const QString& f : kVatStates)
    EXPECT_EQ(cardValue(L("KURULUM"), f).toString(), L("Dahil Değil")) << f.toStdString();
  // The fee's currency stays the fee's: the card keeps its own.
  EXPECT_EQ(cardValue(L("KURULUM"), "Satis_Kur1").toString(), L("TL"));
  EXPECT_EQ(cardValue(L("ARIZA"), "Mal_Adi").toString(), L("ARIZA TESPİTİ"));
  EXPECT_TRUE(cardValue(L("ARIZA"), "Mal_Grubu").toString().isEmpty());
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(ServisBedelleri, ASavedFeeKeepsItsCodeAndRewritesItsCard) {
  addFee(L("KURULUM"), L("KAPI MONTAJI"), 250);
  EXPECT_TRUE(fees().locate(L("Servis_Adi"), L("KURULUM")));

  // Typed only in a new fee.
  fees().edit();
  EXPECT_THROW(fees().field(L("Servis_Adi")).setValue(L("MONTAJ")), DatabaseError);
  fees().field(L("Kdv_Oran")).setValue(1);
  fees().field(L("Servis_Ucreti")).setValue(300);
  fees().field(L("Servis_Aciklama")).setValue(L("kapı ve pencere montajı"));
  ASSERT_EQ(saveFee(), L("ok"));
  EXPECT_EQ(count("Stok"), 1);
  for (const QString& f : kVatRates) EXPECT_EQ(cardValue(L("KURULUM"), f).toDouble(), 1) << f.toStdString();
  for (const QString& f : kPrices) EXPECT_EQ(cardValue(L("KURULUM"), f).toDouble(), 300) << f.toStdString();
  EXPECT_EQ(cardValue(L("KURULUM"), "Mal_Adi").toString(), L("KAPI VE PENCERE MONTAJI"));

  // The list as read again: the code still fixed, and open again for a new fee.
  fees().edit();
  EXPECT_TRUE(fees().field(L("Servis_Adi")).readOnly);
  fees().cancel();
  EXPECT_TRUE(fees().field(L("Servis_Adi")).readOnly);
  fees().append();
  EXPECT_FALSE(fees().field(L("Servis_Adi")).readOnly);
  fees().cancel();
}

// Each refusal tells why, leaves the fee as typed and writes nothing; a
// code or description missing is refused before any card is looked for.
TEST_P(ServisBedelleri, RefusalsComeInTheirOrderAndWriteNothing) {
  card(L("MONTAJ"));                         // an ordinary card
  card(L("BAKIM"), L("Hizmet"), L("True"));  // a service card of no fee
  const struct {
    const char *kod, *aciklama, *outcome, *notice;
  } cases[] = {
      {"", "kapı montajı", "abort", "Teknik Servis: Lütfen Teknik Servis Kodunu Giriniz...!"},
      {"  ", "", "abort", "Teknik Servis: Lütfen Teknik Servis Kodunu Giriniz...!"},
      {"kurulum", " ", "abort", "Teknik Servis: Lütfen Teknik Servis Açıklamasını Giriniz...!"},
      {"montaj", "kapı montajı", "Tanımlı Hizmet Kodu", ""},
      {"bakım", "bakım", "Tanımlı Hizmet Kodu", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    notices().clear();
    typeFee(L(c.kod), L(c.aciklama), 10);
    if (QString(L(c.notice)).isEmpty()) {
      dialogs::Script script;
      const std::optional<UserError> e = refusal([] { fees().post(); });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->caption(), L(c.outcome));
      EXPECT_EQ(e->message(), L("Belirtilen Hizmet Kodu Daha Önce Tanımlanmıştır...!"));
      EXPECT_TRUE(notices().isEmpty());
    } else {
      // The card dataset holds a change of the user: a look-up would refuse
      // to move it, so the notice shows that none was made.
      DataModule2->Stok_Bul(L("MONTAJ"), false, L("Mal_Kodu"));
      DataModule2->TableStok.edit();
      DataModule2->TableStok.field(L("Reyon")).setValue(L("A1"));
      EXPECT_EQ(saveFee(), L(c.outcome));
      EXPECT_EQ(notices(), QStringList{L(c.notice)});
      DataModule2->TableStok.cancel();
    }
    EXPECT_EQ(fees().state(), DatasetState::Insert);
    fees().cancel();
  }
  EXPECT_EQ(count("Servis_Bedelleri"), 0);
  EXPECT_EQ(count("Stok"), 2);
  EXPECT_EQ(cardValue(L("MONTAJ"), "Hizmet").toString(), L("False"));
  EXPECT_EQ(cardValue(L("MONTAJ"), "Mal_Adi").toString(), L("MONTAJ adı"));
}

// A new fee with the code of another fee is refused in the same words as
// one whose card exists, also when that fee's card is gone; nothing is
// written.
TEST_P(ServisBedelleri, AFeesCodeIsTakenOnceEvenWithoutItsCard) {
  addFee(L("KURULUM"), L("KAPI MONTAJI"), 250);
  db->exec(L("DELETE FROM Stok WHERE Mal_Kodu = 'KURULUM'"));
  typeFee(L("kurulum"), L("başka"), 10);
  dialogs::Script script;
  const std::optional<UserError> e = refusal([] { fees().post(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->caption(), L("Tanımlı Hizmet Kodu"));
  EXPECT_EQ(e->message(), L("Belirtilen Hizmet Kodu Daha Önce Tanımlanmıştır...!"));
  EXPECT_EQ(fees().state(), DatasetState::Insert);
  fees().cancel();
  EXPECT_EQ(storedCodes(), QStringList{L("KURULUM")});
  EXPECT_EQ(count("Stok"), 0);
}

TEST_P(ServisBedelleri, AFeeUsedOnADocumentStaysAndAnUnusedOneTakesItsCard) {
  addFee(L("KURULUM"), L("KAPI MONTAJI"), 250);
  addFee(L("ARIZA"), L("ARIZA TESPİTİ"), 100);
  card(L("DİĞER"));
  db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Miktar) VALUES ('KURULUM', 1)"));

  ASSERT_TRUE(fees().locate(L("Servis_Adi"), L("KURULUM")));
  const std::optional<UserError> e = refusal([] { fees().deleteRecord(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->caption(), L("Kullanılan Kodu"));
  EXPECT_EQ(e->message(), L("Belirtilen Teknik Servis Daha Önce İşlemlerde Kullanılmıştır...!"));
  EXPECT_EQ(storedCodes(), (QStringList{L("ARIZA"), L("KURULUM")}));
  EXPECT_TRUE(cardValue(L("KURULUM"), "Mal_Kodu").isValid());

  ASSERT_TRUE(fees().locate(L("Servis_Adi"), L("ARIZA")));
  EXPECT_EQ(fixtures::outcome([] { fees().deleteRecord(); }), L("ok"));
  EXPECT_EQ(storedCodes(), QStringList{L("KURULUM")});
  EXPECT_FALSE(cardValue(L("ARIZA"), "Mal_Kodu").isValid());
  EXPECT_EQ(fees().recordCount(), 1);  // read again

  // A fee stored without a code touches no card: an empty code would stand
  // for every card in a look-up.
  db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama) VALUES (NULL, 'ESKİ')"));
  db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi, Servis_Aciklama) VALUES ('', 'ESKİ 2')"));
  fees().close();
  fees().open();
  for (const char* aciklama : {"ESKİ", "ESKİ 2"}) {
    ASSERT_TRUE(fees().locate(L("Servis_Aciklama"), L(aciklama)));
    EXPECT_EQ(fixtures::outcome([] { fees().deleteRecord(); }), L("ok"));
  }
  EXPECT_EQ(storedCodes(), QStringList{L("KURULUM")});
  EXPECT_EQ(count("Stok"), 2);
}

// Fee and card are one save: a card the database refuses leaves neither, a
// fee refused after its card was written takes the card back, and a delete
// whose card cannot go keeps the fee.
TEST_P(ServisBedelleri, FeeAndCardAreSavedAndDeletedTogether) {
  addFee(L("ARIZA"), L("ARIZA TESPİTİ"), 100);

  {
    // The fee's own row is refused once its card was written.
    dialogs::Script script;
    typeFee(L("KURULUM"), L("KAPI MONTAJI"), 250);
    fees().field(L("Doviz")).setValue(QString(26, QLatin1Char('X')));
    EXPECT_EQ(saveFee(), L("Uzun Bilgi"));
    EXPECT_EQ(fees().state(), DatasetState::Insert);
    EXPECT_FALSE(cardValue(L("KURULUM"), "Mal_Kodu").isValid());
    EXPECT_EQ(storedCodes(), QStringList{L("ARIZA")});
    fees().cancel();
  }
  {
    // A new fee whose card is refused.
    refuseCards("INSERT");
    dialogs::Script script;
    typeFee(L("KURULUM"), L("KAPI MONTAJI"), 250);
    EXPECT_EQ(saveFee(), L("abort"));
    EXPECT_EQ(shown(script), QStringList{L("Bilgi Doğruluğu: Bilgilerin Doğruluğunu Kontrol Ediniz...!")});
    EXPECT_EQ(fees().state(), DatasetState::Insert);
    EXPECT_EQ(textOf(fees(), L("Servis_Adi")), L("KURULUM"));
    EXPECT_EQ(storedCodes(), QStringList{L("ARIZA")});
    EXPECT_EQ(count("Stok"), 1);
    EXPECT_EQ(DataModule2->TableStok.state(), DatasetState::Browse);
    fees().cancel();
  }
  {
    // A change whose card is refused: neither changes.
    db->exec(isSqlite() ? L("DROP TRIGGER kart_red") : L("DROP TRIGGER kart_red ON Stok"));
    if (!isSqlite()) db->exec(L("DROP FUNCTION kart_red()"));
    refuseCards("UPDATE");
    dialogs::Script script;
    ASSERT_TRUE(fees().locate(L("Servis_Adi"), L("ARIZA")));
    fees().edit();
    fees().field(L("Servis_Ucreti")).setValue(500);
    EXPECT_EQ(saveFee(), L("abort"));
    EXPECT_EQ(shown(script), QStringList{L("Bilgi Doğruluğu: Bilgilerin Doğruluğunu Kontrol Ediniz...!")});
    EXPECT_EQ(fees().state(), DatasetState::Edit);
    fees().cancel();
    EXPECT_EQ(db->scalar(L("SELECT Servis_Ucreti FROM Servis_Bedelleri")).toDouble(), 100);
    EXPECT_EQ(cardValue(L("ARIZA"), "Satis_Fiyat1").toDouble(), 100);
  }
  {
    // A delete whose card cannot be deleted keeps the fee.
    db->exec(isSqlite() ? L("DROP TRIGGER kart_red") : L("DROP TRIGGER kart_red ON Stok"));
    if (!isSqlite()) db->exec(L("DROP FUNCTION kart_red()"));
    refuseCards("DELETE");
    ASSERT_TRUE(fees().locate(L("Servis_Adi"), L("ARIZA")));
    EXPECT_THROW(fees().deleteRecord(), DatabaseError);
    EXPECT_EQ(storedCodes(), QStringList{L("ARIZA")});
    EXPECT_TRUE(cardValue(L("ARIZA"), "Mal_Kodu").isValid());
    EXPECT_EQ(fees().recordCount(), 1);
  }
}
