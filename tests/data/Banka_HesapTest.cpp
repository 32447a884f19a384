// Bank accounts, their payment channels and the cash desks on both engines:
// a new account's main channel with the account's terms and the channel
// defaults, the account's changes reaching every channel of it (and no other
// account's), the mail-order rule, channels removed with their account, an
// account without a number touching no channel, and a cash desk's new code
// carried into every catalogued column in the desk's save, or nowhere.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Kod_Degistir.h"
#include "fixtures/CompanyFixture.h"
#include "schema/CodeColumns.h"

namespace {

const char* const kDeskTables[] = {"Kullanici",      "Cari",       "Satis_Islem",   "Taksilat_Alt",
                                   "Havale",         "Cek_Senet",  "Cek_Senet_Alt", "BankaHesap",
                                   "DovizAlimSatim", "Ariza_Form", "Ithalat_Param"};

class BankaHesap : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    QStringList tables{"Banka", "Sube", "Hesap_No", "Banka_Hesap_Durum", "Kasa_Turleri", "Relation_Yapisi"};
    for (const char* t : kDeskTables) tables << QString::fromLatin1(t);
    fixtures::createTables(*db, tables);
    for (const schema::CodeRelation& r : schema::codeRelations())
      if (qstrcmp(r.kind, "Kasa_Kodu") == 0)
        db->exec(L("INSERT INTO Relation_Yapisi (Tablo_Adi, Alan_Adi, Relation_Tip) VALUES (:t, :a, :k)"),
                 {{L("t"), L(r.table)}, {L("a"), L(r.column)}, {L("k"), L(r.kind)}});
    for (const char* banka : {"ZİRAAT", "VAKIF"})
      db->exec(L("INSERT INTO Banka (Banka) VALUES (:b)"), {{L("b"), L(banka)}});
    createModules();
  }

  Dataset& accounts() { return DataModule1->TableBankaHesap; }
  Dataset& channels() { return DataModule1->ADOQueryHesap_Durum; }
  Dataset& desks() { return DataModule1->ADOQueryKasa_Turleri; }

  // The accounts of a bank, as the bank-account window shows them.
  void bank(const char* banka) {
    Dataset& b = DataModule1->TableBanka;
    if (!b.active()) b.open();
    ASSERT_TRUE(b.locate(L("Banka"), L(banka)));
    if (!accounts().active()) accounts().open();
  }
  void newAccount(const char* banka, const QString& hesapNo, const char* sube = "MERKEZ", const char* kur = "TL") {
    bank(banka);
    Dataset& a = accounts();
    a.append();
    a.field(L("Banka")).setValue(L(banka));
    a.field(L("Hesap_no")).setValue(hesapNo);
    a.field(L("Sube")).setValue(L(sube));
    a.field(L("Kur")).setValue(L(kur));
    a.field(L("Visa_Oran")).setValue(2.5);
    a.field(L("Mus_Visa_Oran")).setValue(3.0);
    a.field(L("Visa_Vade_Gun")).setValue(30.0);
    a.field(L("Muhasebe_Kodu")).setValue(L("102.01"));
    a.field(L("Msr_Muhasebe_Kodu")).setValue(L("780.01"));
    a.post();
  }
  // A channel of the account, as the channel window makes it.
  void newChannel(const QString& hesapKodu, const char* adi) {
    Dataset& ch = channels();
    if (!ch.active()) ch.open();
    ch.append();
    ch.field(L("Islem_Adi")).setValue(L(adi));
    ch.field(L("Hesap_Kodu")).setValue(hesapKodu);
    ch.field(L("Banka")).setValue(L("X"));
    ch.field(L("Doviz")).setValue(L("X"));
    ch.post();
  }

  // "name:bank/branch/currency/code/expense code" of the account's channels, by name.
  QString channelsOf(const QString& hesapKodu) {
    Dataset d(db.get(), L("SELECT * FROM Banka_Hesap_Durum WHERE Hesap_Kodu = :h ORDER BY Islem_Adi"));
    d.setParam(L("h"), hesapKodu);
    d.open();
    QStringList out;
    for (; !d.eof(); d.next())
      out << QStringLiteral("%1:%2/%3/%4/%5/%6")
                 .arg(d.field(L("Islem_Adi")).asString(), d.field(L("Banka")).asString(), d.field(L("Sube")).asString(),
                      d.field(L("Doviz")).asString(), d.field(L("Muhasebe_Kodu")).asString(),
                      d.field(L("Msr_Muhasebe_Kodu")).asString());
    return out.join(L(" "));
  }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
};
BALMO_ON_BOTH_ENGINES(BankaHesap);

}  // namespace

// A new account gets its main channel with the account's terms and the
// channel defaults for the rest; saving it again rewrites that one row.
TEST_P(BankaHesap, ANewAccountGetsItsMainChannel) {
  bank("ZİRAAT");
  accounts().append();
  EXPECT_EQ(accounts().field(L("Odeme_Tar_Sekli")).asString(), L("Gün"));
  accounts().cancel();
  newAccount("ZİRAAT", L("TR-1"), "MERKEZ", "USD");

  Dataset d(db.get(), L("SELECT * FROM Banka_Hesap_Durum"));
  d.open();
  ASSERT_EQ(d.recordCount(), 1);
  const struct {
    const char* field;
    QVariant value;
  } expected[] = {
      {"Islem_Adi", L("ANA HESAP")},
      {"Hesap_Kodu", L("TR-1")},
      {"Banka", L("ZİRAAT")},
      {"Sube", L("MERKEZ")},
      {"Doviz", L("USD")},
      {"Visa_Oran", 2.5},
      {"Mus_Visa_Oran", 3.0},
      {"Vade_Gun", 30.0},
      {"Odeme_Tar_Sekli", L("Gün")},
      {"Muhasebe_Kodu", L("102.01")},
      {"Msr_Muhasebe_Kodu", L("780.01")},
      {"Taksit_Sayisi", 1},
      {"Must_Taksitleri", 1},
      {"Tatil_Politikasi", L("Aynı Gün")},
      {"Tam_Ay", L("True")},
      {"Mail_Order", L("False")},
      {"Vade_Frk_Yns", L("True")},
      {"Fatura_Yansit", L("True")},
      {"Ilk_Hesap_Visa_Degil", L("True")},
      {"Kom_Bed_Tak", 0},
  };
  for (const auto& e : expected) {
    if (e.value.userType() == QMetaType::QString)
      EXPECT_EQ(d.field(L(e.field)).asString(), e.value.toString()) << e.field;
    else
      EXPECT_EQ(d.field(L(e.field)).asFloat(), e.value.toDouble()) << e.field;
  }

  accounts().edit();
  accounts().field(L("Visa_Vade_Gun")).setValue(45.0);
  accounts().post();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Vade_Gun FROM Banka_Hesap_Durum")).toDouble(), 45);
}

// A change of the account reaches every channel of it, the main one and
// those of the channel window, and no channel of another account. A new
// number takes the channels along; a quote in a value is only data.
TEST_P(BankaHesap, TheAccountsChangesReachEveryChannelOfIt) {
  newAccount("VAKIF", L("TR-2"));
  newAccount("ZİRAAT", L("TR-1"));
  newChannel(L("TR-1"), "3 TAKSİT");
  newChannel(L("TR-1"), "6 TAKSİT");
  const QString other = channelsOf(L("TR-2"));
  const struct {
    const char* field;
    const char* value;
    const char* hesapNo;  // the account's number afterwards
    const char* channels;
  } steps[] = {
      {"Sube", "KIZILAY", "TR-1",
       "3 TAKSİT:ZİRAAT/KIZILAY/TL/102.01/780.01 6 TAKSİT:ZİRAAT/KIZILAY/TL/102.01/780.01 "
       "ANA HESAP:ZİRAAT/KIZILAY/TL/102.01/780.01"},
      {"Muhasebe_Kodu", "102.05", "TR-1",
       "3 TAKSİT:ZİRAAT/KIZILAY/TL/102.05/780.01 6 TAKSİT:ZİRAAT/KIZILAY/TL/102.05/780.01 "
       "ANA HESAP:ZİRAAT/KIZILAY/TL/102.05/780.01"},
      {"Msr_Muhasebe_Kodu", "780.02", "TR-1",
       "3 TAKSİT:ZİRAAT/KIZILAY/TL/102.05/780.02 6 TAKSİT:ZİRAAT/KIZILAY/TL/102.05/780.02 "
       "ANA HESAP:ZİRAAT/KIZILAY/TL/102.05/780.02"},
      {"Kur", "EUR", "TR-1",
       "3 TAKSİT:ZİRAAT/KIZILAY/EUR/102.05/780.02 6 TAKSİT:ZİRAAT/KIZILAY/EUR/102.05/780.02 "
       "ANA HESAP:ZİRAAT/KIZILAY/EUR/102.05/780.02"},
      {"Sube", "O'NEIL' OR '1'='1", "TR-1",
       "3 TAKSİT:ZİRAAT/O'NEIL' OR '1'='1/EUR/102.05/780.02 6 TAKSİT:ZİRAAT/O'NEIL' OR '1'='1/EUR/102.05/780.02 "
       "ANA HESAP:ZİRAAT/O'NEIL' OR '1'='1/EUR/102.05/780.02"},
      {"Hesap_no", "TR-9", "TR-9",
       "3 TAKSİT:ZİRAAT/O'NEIL' OR '1'='1/EUR/102.05/780.02 6 TAKSİT:ZİRAAT/O'NEIL' OR '1'='1/EUR/102.05/780.02 "
       "ANA HESAP:ZİRAAT/O'NEIL' OR '1'='1/EUR/102.05/780.02"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.field);
    accounts().edit();
    accounts().field(L(s.field)).setValue(L(s.value));
    accounts().post();
    EXPECT_EQ(channelsOf(L(s.hesapNo)), L(s.channels));
    EXPECT_EQ(channelsOf(L("TR-2")), other);
  }
  EXPECT_TRUE(channelsOf(L("TR-1")).isEmpty());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 4);
}

// New channels take their defaults; the customers' instalments follow the
// instalments; a mail-order channel passes no due-date difference on.
TEST_P(BankaHesap, ChannelDefaultsAndTheMailOrderRule) {
  const struct {
    const char* mailOrder;
    const char* vadeFrk;
    const char* stored;
  } cases[] = {{"True", "True", "False"}, {"True", "False", "False"}, {"False", "True", "True"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mailOrder) + " " + c.vadeFrk);
    Dataset& ch = channels();
    if (!ch.active()) ch.open();
    ch.append();
    EXPECT_EQ(ch.field(L("Hesap_Kodu")).asString(), QString());
    EXPECT_EQ(ch.field(L("Mail_Order")).asString(), L("False"));
    EXPECT_EQ(ch.field(L("Must_Taksitleri")).asInteger(), 1);
    ch.field(L("Islem_Adi")).setValue(QStringLiteral("K%1").arg(++n));
    ch.field(L("Hesap_Kodu")).setValue(L("TR-1"));
    ch.field(L("Banka")).setValue(L("ZİRAAT"));
    ch.field(L("Doviz")).setValue(L("TL"));
    ch.field(L("Taksit_Sayisi")).setValue(6);
    EXPECT_EQ(ch.field(L("Must_Taksitleri")).asInteger(), 6);
    ch.field(L("Mail_Order")).setValue(L(c.mailOrder));
    ch.field(L("Vade_Frk_Yns")).setValue(L(c.vadeFrk));
    ch.post();
    EXPECT_EQ(db->scalar(L("SELECT Vade_Frk_Yns FROM Banka_Hesap_Durum WHERE Islem_Adi = :a"),
                         {{L("a"), QStringLiteral("K%1").arg(n)}})
                  .toString(),
              L(c.stored));
  }
}

// Deleting an account deletes its channels and no other; an account
// without a number has no channel and its delete leaves the channels not
// yet given an account alone.
TEST_P(BankaHesap, ChannelsGoWithTheirAccount) {
  newAccount("ZİRAAT", L("TR-2"));
  newChannel(L("TR-2"), "3 TAKSİT");
  newChannel(QString(QLatin1String("")), "ATANMAMIŞ");
  newAccount("ZİRAAT", QString());
  const QVariant unnumbered = accounts().field(L("Kayit_No")).value();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 3);  // no channel for the account without a number
  newAccount("ZİRAAT", L("TR-1"));
  newChannel(L("TR-1"), "3 TAKSİT");
  ASSERT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum WHERE Hesap_Kodu = 'TR-1'")), 2);

  accounts().deleteRecord();  // TR-1
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum WHERE Hesap_Kodu = 'TR-1'")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 3);

  ASSERT_TRUE(accounts().locate(L("Kayit_No"), unnumbered));
  accounts().deleteRecord();  // the account without a number
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Banka_Hesap_Durum")), 3);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_No")), 1);
}

// Twins of older data (two accounts of a number, two branches of a name in
// one bank) are saved again as they are; no save makes a new twin, in any
// Turkish letter case; a branch name of another bank is no twin.
TEST_P(BankaHesap, NoNewTwinOfANumberOrBranchIsMade) {
  for (int i = 0; i < 2; ++i) {
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('TR-9', 'ZİRAAT', 'MERKEZ', 'TL')"));
    db->exec(L("INSERT INTO Sube (Banka, Sube) VALUES ('ZİRAAT', 'MERKEZ')"));
  }
  bank("ZİRAAT");
  Dataset& a = accounts();
  ASSERT_TRUE(a.locate(L("Hesap_no"), L("TR-9")));
  a.edit();
  a.field(L("IBAN_NO")).setValue(L("TR00"));
  EXPECT_NO_THROW(a.post());
  EXPECT_THROW(newAccount("ZİRAAT", L("tr-9")), UserError);
  a.cancel();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_No WHERE Hesap_no = 'TR-9'")), 2);

  Dataset& s = DataModule1->TableSube;
  s.open();
  ASSERT_EQ(s.recordCount(), 2);
  s.edit();
  s.field(L("Adres1")).setValue(L("Atatürk Cad."));
  EXPECT_NO_THROW(s.post());
  s.append();
  EXPECT_EQ(s.field(L("Banka")).asString(), L("ZİRAAT")) << "a new branch takes the current bank";
  s.field(L("Sube")).setValue(L("merkez"));
  EXPECT_THROW(s.post(), UserError);
  s.cancel();
  bank("VAKIF");
  s.append();
  s.field(L("Sube")).setValue(L("MERKEZ"));
  EXPECT_NO_THROW(s.post());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Sube WHERE Sube = 'MERKEZ'")), 3);
}

// ---------------------------------------------------------------------------
// Cash desks

namespace {

class KasaKodu : public BankaHesap {
 protected:
  void SetUp() override {
    BankaHesap::SetUp();
    if (HasFatalFailure()) return;
    // "01" last: the settings' one row holds it.
    for (const char* kod : {"03", "01"}) {
      db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
      everywhere(L(kod));
    }
    desks().open();
    ASSERT_TRUE(desks().locate(L("Kasa_Kodu"), L("01")));
  }

  // A row holding the code in every catalogued column but the desk's own.
  void everywhere(const QString& code) {
    for (const auto& [table, column] : codeColumnsOf(*db, L("Kasa_Kodu"))) {
      if (table == L("Kasa_Turleri")) continue;
      if (table == L("Sistem")) {
        db->exec(QStringLiteral("UPDATE Sistem SET Kasa_Kodu = :k"), {{L("k"), code}});
        continue;
      }
      insertRow(table, column, code);
    }
  }
  // A row with the column set; required columns left out get a value of
  // their type.
  void insertRow(const QString& table, const QString& column, const QString& code) {
    static int made = 0;
    QStringList columns{column}, marks{L(":v0")};
    SqlParams params{{L("v0"), code}};
    for (const ColumnInfo& c : db->columns(table)) {
      if (c.name.compare(column, Qt::CaseInsensitive) == 0 || c.nullable || c.identity) continue;
      ++made;
      QVariant v = made;
      if (c.type == FieldType::String || c.type == FieldType::Memo)
        v = QStringLiteral("r%1").arg(made).right(qMax(1, c.width));
      if (c.type == FieldType::DateTime) v = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
      if (c.type == FieldType::Boolean) v = true;
      columns << c.name;
      marks << QStringLiteral(":v%1").arg(params.size());
      params.append({QStringLiteral("v%1").arg(params.size()), v});
    }
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(L(", ")), marks.join(L(", "))),
             params);
  }
  int holding(const QString& table, const QString& column, const QString& code) {
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :c").arg(table, column), {{L("c"), code}});
  }
  // Every catalogued column, the desk's own included, holds the code (and
  // none the other).
  void codeIsEverywhere(const QString& code, const QString& gone) {
    const CodeColumns columns = codeColumnsOf(*db, L("Kasa_Kodu"));
    ASSERT_EQ(columns.size(), 14);
    for (const auto& [table, column] : columns) {
      SCOPED_TRACE(QString(table + L(".") + column).toStdString());
      EXPECT_GE(holding(table, column, code), 1);
      EXPECT_EQ(holding(table, column, gone), 0);
      if (table != L("Sistem")) EXPECT_GE(holding(table, column, L("03")), 1);  // the other desk's code stays
    }
  }
};
BALMO_ON_BOTH_ENGINES(KasaKodu);

}  // namespace

// Renaming desk "01" to "02" rewrites "01" in every column the catalogue
// lists for cash-desk codes, in the desk's save; catalogue rows naming what
// the database does not have are passed over. A save without a new code
// renames nothing.
TEST_P(KasaKodu, ANewDeskCodeReachesEveryCataloguedColumn) {
  Dataset& d = desks();
  d.edit();
  d.field(L("Kasa_Adi")).setValue(L("MERKEZ KASA"));
  d.post();
  codeIsEverywhere(L("01"), L("02"));

  db->exec(
      L("INSERT INTO Relation_Yapisi (Tablo_Adi, Alan_Adi, Relation_Tip) VALUES "
        "('Yok_Tablo', 'Kasa_Kodu', 'Kasa_Kodu'), ('Kullanici', 'Yok_Alan', 'Kasa_Kodu'), "
        "('Cari; DROP TABLE Cari', 'Kasa_Kodu', 'Kasa_Kodu')"));
  d.edit();
  d.field(L("Kasa_Kodu")).setValue(L("02"));
  d.post();
  db->exec(
      L("DELETE FROM Relation_Yapisi WHERE Tablo_Adi IN ('Yok_Tablo', 'Cari; DROP TABLE Cari') OR "
        "Alan_Adi = 'Yok_Alan'"));
  codeIsEverywhere(L("02"), L("01"));
  EXPECT_EQ(db->scalar(L("SELECT Kasa_Adi FROM Kasa_Turleri WHERE Kasa_Kodu = '02'")).toString(), L("MERKEZ KASA"));
}

// A rename that cannot be made leaves everything under the old code, the
// desk included; the desk stays in editing with the new code and the reason
// is told.
TEST_P(KasaKodu, ARefusedRenameLeavesEverythingUnderTheOldCode) {
  // A user's desk that already holds "02", under a unique index: the
  // statement for the users fails after others ran.
  insertRow(L("Kullanici"), L("Kasa_Kodu"), L("02"));
  db->exec(L("DELETE FROM Kullanici WHERE Kasa_Kodu = '03'"));
  db->exec(L("CREATE UNIQUE INDEX Kullanici_Tek_Kasa ON Kullanici (Kasa_Kodu)"));
  const struct {
    const char* kod;
    bool userError;
    const char* message;
  } cases[] = {
      {"02", false, "İşlem Yapılırken Bir Sorunla Karşılaşıldı...!"},
      {"03", true, "03 Kodu Daha Önce Tanımlanmıştır, Başka Bir Kod Giriniz...!"},
      {"", true, "Kasa Kodu Boş Bırakılamaz...!"},
  };
  Dataset& d = desks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    d.edit();
    d.field(L("Kasa_Kodu")).setValue(L(c.kod));
    try {
      d.post();
      ADD_FAILURE() << "saved";
    } catch (const UserError& e) {
      EXPECT_TRUE(c.userError);
      EXPECT_EQ(e.message(), L(c.message));
    } catch (const DatabaseError& e) {
      EXPECT_FALSE(c.userError);
      EXPECT_TRUE(e.message().startsWith(L(c.message))) << e.message().toStdString();
    }
    EXPECT_EQ(d.state(), DatasetState::Edit);
    EXPECT_EQ(d.field(L("Kasa_Kodu")).asString(), L(c.kod));
    d.cancel();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kasa_Turleri WHERE Kasa_Kodu = '01'")), 1);
    for (const auto& [table, column] : codeColumnsOf(*db, L("Kasa_Kodu"))) {
      SCOPED_TRACE(QString(table + L(".") + column).toStdString());
      EXPECT_GE(holding(table, column, L("01")), 1);
      if (table != L("Kullanici")) EXPECT_EQ(holding(table, column, L("02")), 0);
    }
  }
}

// The shared channel list may hold a channel the user is typing while an
// account is saved or deleted (the channels window defines an account
// through its lookup). Only a change that the account's save or delete would
// undo or orphan refuses it: a stored channel of that account being changed,
// or, for a delete, a new channel typed for it. The typed channel is kept.
TEST_P(BankaHesap, AnAccountAndAChannelBeingTyped) {
  newAccount("ZİRAAT", L("TR-1"));
  newAccount("ZİRAAT", L("TR-2"));
  newChannel(L("TR-2"), "3 TAKSİT");
  const struct {
    const char* name;
    bool storedChannel;  // else a new one
    const char* channelOf;
    bool deleting;  // TR-1 deleted, else saved
    bool refused;
  } cases[] = {
      {"a new channel of the account, saved", false, "TR-1", false, false},
      {"a new channel of another account, saved", false, "TR-2", false, false},
      {"a new channel of the account, deleted", false, "TR-1", true, true},
      {"a new channel of another account, deleted", false, "TR-2", true, false},
      {"a stored channel of the account, saved", true, "TR-1", false, true},
      {"a stored channel of another account, saved", true, "TR-2", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (count(L("SELECT COUNT(*) FROM Hesap_No WHERE Hesap_no = 'TR-1'")) == 0) newAccount("ZİRAAT", L("TR-1"));
    Dataset& ch = channels();
    ch.close();
    ch.open();
    if (c.storedChannel) {
      ASSERT_TRUE(ch.locate(L("Hesap_Kodu"), L(c.channelOf)));
      ch.edit();
    } else {
      ch.append();
      ch.field(L("Hesap_Kodu")).setValue(L(c.channelOf));
    }
    ch.field(L("Islem_Adi")).setValue(L("YAZILAN"));
    ASSERT_TRUE(accounts().locate(L("Hesap_no"), L("TR-1")));
    bool refused = false;
    try {
      if (c.deleting) {
        accounts().deleteRecord();
      } else {
        accounts().edit();
        accounts().field(L("Sube")).setValue(L("KADIKÖY"));
        accounts().post();
      }
    } catch (const UserError&) {
      refused = true;
      if (accounts().editing()) accounts().cancel();
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_TRUE(ch.editing()) << "the typed channel is kept";
    EXPECT_EQ(ch.field(L("Islem_Adi")).asString(), L("YAZILAN"));
    ch.cancel();
    if (!c.deleting && !c.refused) EXPECT_EQ(channelsOf(L("TR-1")).count(L("/KADIKÖY/")), 1);
  }
}
