// The serial-number register: units enter on purchase lines, leave on sales,
// come back when their serial row is removed, and serials that are not
// available are refused with a "Seri No" warning; the newer scheme's serials
// are found by the sign of their newest movement.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "fixtures/StokFixture.h"

namespace {

const QString kUsed = QStringLiteral(
    "Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!\nBu Sebeple Seri Numarası İptal Edilecektir!");

class SeriNo : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Barkod", "Seri_No", "Seri_No_Yeni"});
    db->exec(QStringLiteral("UPDATE Sistem SET Depo_Kontrolu='False'"));
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    DataModule2->TableSistem.requery();
    card(QStringLiteral("S1"));
    card(QStringLiteral("S2"));
  }

  // A row written directly; returns its record number.
  qint64 insertRow(const QString& table, const QVariantMap& values) {
    Dataset d(db.get(), QStringLiteral("Select * From %1 LIMIT 1").arg(table));
    d.open();
    d.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it) d.field(it.key()).setValue(it.value());
    d.post();
    Field* kayitNo = d.findField(QStringLiteral("Kayit_no"));
    return kayitNo ? kayitNo->asInteger() : 0;
  }
  qint64 serialRow(const QString& seri) {
    return insertRow(QStringLiteral("seri_no"), {{QStringLiteral("Mal_Kodu"), QStringLiteral("S1")},
                                                 {QStringLiteral("Seri_no"), seri}});
  }
  QString rowSerial(qint64 kayitNo) {
    return db->scalar(QStringLiteral("Select Seri_no From seri_no Where Kayit_no=:k"), {{QStringLiteral("k"), kayitNo}})
        .toString();
  }

  // The register row of a serial: item, state, purchase price, currency,
  // local amount and line, then the same of the sale; "-" when there is none.
  QString reg(const QString& seri) {
    Dataset d(db.get(), QStringLiteral("Select Stok_Kodu, Durum, Alis_Fiyat, Alis_Kur, Alis_TL, Alis_Numara, "
                                       "Satis_Fiyat, Satis_Kur, Satis_TL, Satis_Numara From Barkod Where Barkod=:b"));
    d.setParam(QStringLiteral("b"), seri);
    d.open();
    if (d.isEmpty()) return QStringLiteral("-");
    QStringList out;
    for (Field* f : d.fields()) out << f->asString();
    return out.join(QLatin1Char(' '));
  }
  int registerRows() { return db->scalar(QStringLiteral("Select Count(*) From Barkod")).toInt(); }

  struct Call {
    const char* mod;
    const char* tur;
    QString eski, yeni;
    int satir;
    qint64 seriSatiri;
    double fiyat = 0;
    QString kur = QStringLiteral("TL");
    double kurDeger = 1;
    QString eskiKod = QStringLiteral("S1"), yeniKod = QStringLiteral("S1");
  };
  void isle(const Call& c) {
    DataModule2->Seri_No_Isle(QStringLiteral("M1"), c.kur, c.kurDeger, c.fiyat, 0, double(c.seriSatiri), c.eskiKod,
                              c.yeniKod, c.eski, c.yeni, QString::fromUtf8(c.tur), c.satir,
                              QString::fromLatin1(c.mod));
  }
  // The warnings shown since the script began, as "caption: text".
  static QStringList warnings(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) {
      EXPECT_EQ(s.kind, dialogs::Kind::Warning);
      out << s.caption + QStringLiteral(": ") + s.text;
    }
    return out;
  }
  static QString seriNo(const QString& text) { return QStringLiteral("Seri No: ") + text; }
};

TEST_P(SeriNo, UnitsEnterLeaveAndComeBack) {
  const QString A = QStringLiteral("A-100"), Z = QStringLiteral("Z-9");
  const qint64 alisSatiri = serialRow(A), satis1 = serialRow(A), satis2 = serialRow(A), satis3 = serialRow(Z);
  struct Step {
    const char* what;
    Call call;
    const char* aAfter;
    QStringList warnings;
    qint64 clearedRow;  // serial row that must be empty afterwards (0: none)
  };
  const Step steps[] = {
      {"buying registers the unit with price, currency and price x rate",
       {"EKLE", "Faturalı Alış", {}, A, 101, alisSatiri, 10, QStringLiteral("USD"), 30},
       "S1 True 10 USD 300 101    ", {}, 0},
      {"selling takes it and records the sale",
       {"", "Faturalı Toptan Satış", {}, A, 102, satis1, 20},
       "S1 False 10 USD 300 101 20 TL 20 102", {}, 0},
      {"selling it again is refused and leaves the first sale alone",
       {"", "Perakende Satış", {}, A, 103, satis2, 25},
       "S1 False 10 USD 300 101 20 TL 20 102", {seriNo(A + QStringLiteral(" Seri Numaralı Mal Stokta Kalmadı...!"))},
       satis2},
      {"an unknown serial is refused",
       {"", "Toptan Satış", {}, Z, 104, satis3, 5},
       "S1 False 10 USD 300 101 20 TL 20 102", {seriNo(Z + QStringLiteral(" Seri Numarasına Rastlanamadı...!"))},
       satis3},
      {"removing the serial from the sale releases the unit",
       {"", "Faturalı Toptan Satış", A, {}, 102, satis1, 20},
       "S1 True 10 USD 300 101 20 TL 20 102", {}, 0},
      {"it can be sold again",
       {"", "Stok Azalt", {}, A, 105, satis2, 0},
       "S1 False 10 USD 300 101 0 TL 0 105", {}, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    dialogs::Script script;
    isle(s.call);
    EXPECT_EQ(reg(A), QString::fromLatin1(s.aAfter));
    EXPECT_EQ(warnings(script), s.warnings);
    if (s.clearedRow) {
      EXPECT_EQ(rowSerial(s.clearedRow), QString());
    }
  }
  EXPECT_EQ(reg(Z), QStringLiteral("-"));
  EXPECT_EQ(rowSerial(alisSatiri), A);
}

TEST_P(SeriNo, PurchaseSerialsChangeAndRefuseUsedOnes) {
  const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C"), D = QStringLiteral("D");
  const qint64 r1 = serialRow(B), r2 = serialRow(D), r3 = serialRow(C);
  dialogs::Script script;
  isle({"EKLE", "Alış", {}, A, 201, r1, 7});
  isle({"EKLE", "Alış", {}, C, 202, r3, 8});
  isle({"", "Sarf", {}, C, 300, 0});  // C leaves

  // A -> B: B takes A's place in the register.
  isle({"EKLE", "Alış", A, B, 201, r1, 7});
  EXPECT_EQ(reg(A), QStringLiteral("-"));
  EXPECT_EQ(reg(B), QStringLiteral("S1 True 7 TL 7 201    "));

  // Posting the row again unchanged only brings the prices up to date.
  isle({"EKLE", "Alış", B, B, 201, r1, 9, QStringLiteral("USD"), 30});
  EXPECT_EQ(reg(B), QStringLiteral("S1 True 9 USD 270 201    "));

  // A unit that has left keeps its serial: the change is refused and the
  // row gets the old serial back.
  isle({"EKLE", "Alış", C, D, 202, r2, 8});
  EXPECT_EQ(rowSerial(r2), C);
  EXPECT_EQ(reg(D), QStringLiteral("-"));

  // Another line bringing in a unit that is registered (in stock or gone)
  // is refused and the register stays as it was.
  const QString beforeB = reg(B), beforeC = reg(C);
  isle({"EKLE", "Stok Artır", {}, B, 203, serialRow(B), 1});
  isle({"EKLE", "Devir", {}, C, 204, serialRow(C), 1});
  EXPECT_EQ(reg(B), beforeB);
  EXPECT_EQ(reg(C), beforeC);

  // Clearing the serial of the purchase line removes its unit, and no row
  // without a serial is left behind.
  isle({"EKLE", "Alış", B, {}, 201, r1, 9});
  EXPECT_EQ(reg(B), QStringLiteral("-"));
  EXPECT_EQ(reg(QString()), QStringLiteral("-"));
  EXPECT_EQ(registerRows(), 1);  // C

  // A serial row removed from an entering line takes its unit along.
  isle({"SIL", "Alış", {}, C, 202, r3});
  EXPECT_EQ(registerRows(), 0);

  EXPECT_EQ(warnings(script), QStringList({seriNo(kUsed), seriNo(kUsed), seriNo(kUsed)}));
}

TEST_P(SeriNo, ChangingTheItemMovesTheUnit) {
  const qint64 r = serialRow(QStringLiteral("K"));
  isle({"EKLE", "Alış", {}, QStringLiteral("K"), 301, r, 4});
  Call c{"EKLE", "Alış", QStringLiteral("K"), QStringLiteral("K"), 301, r, 4};
  c.yeniKod = QStringLiteral("S2");
  isle(c);
  EXPECT_EQ(reg(QStringLiteral("K")), QStringLiteral("S2 True 4 TL 4 301    301"));
}

TEST_P(SeriNo, RegisterChangesBelongToTheCallersSave) {
  const qint64 r = serialRow(QStringLiteral("P"));
  dialogs::Script script;
  isle({"EKLE", "Alış", {}, QStringLiteral("P"), 401, r, 1});
  isle({"", "Fire", {}, QStringLiteral("P"), 402, 0});
  // Rows written before the transactions: a SQLite transaction holds the
  // write lock.
  const qint64 p2 = serialRow(QStringLiteral("P")), q = serialRow(QStringLiteral("Q")),
               rr = serialRow(QStringLiteral("R"));
  {
    // A refused serial inside the caller's save does not spoil the
    // transaction: what follows it is saved with it.
    Transaction t(DataModule1->ADOZNT);
    isle({"EKLE", "Alış", {}, QStringLiteral("P"), 403, p2, 1});
    isle({"EKLE", "Alış", {}, QStringLiteral("Q"), 403, q, 1});
    t.commit();
  }
  EXPECT_EQ(reg(QStringLiteral("Q")), QStringLiteral("S1 True 1 TL 1 403    "));
  {
    // A save that fails takes the register changes back with it.
    Transaction t(DataModule1->ADOZNT);
    isle({"EKLE", "Alış", {}, QStringLiteral("R"), 404, rr, 1});
    isle({"", "Satış", {}, QStringLiteral("Q"), 405, 0});
  }
  EXPECT_EQ(reg(QStringLiteral("R")), QStringLiteral("-"));
  EXPECT_EQ(reg(QStringLiteral("Q")), QStringLiteral("S1 True 1 TL 1 403    "));
  EXPECT_EQ(warnings(script), QStringList{seriNo(kUsed)});
}

TEST_P(SeriNo, FindsSerialsByTheirNewestMovement) {
  auto line = [&](const char* tarih, const char* depo, const char* musteri) {
    return insertRow(QStringLiteral("Satis_Alt"),
                     {{QStringLiteral("Mal_Kodu"), QStringLiteral("S1")},
                      {QStringLiteral("Tarih"), QDateTime(QDate::fromString(QString::fromLatin1(tarih), Qt::ISODate),
                                                          QTime(0, 0))},
                      {QStringLiteral("Depo"), QString::fromUtf8(depo)},
                      {QStringLiteral("Musteri_No"), QString::fromLatin1(musteri)}});
  };
  auto move = [&](qint64 satir, const char* kod, const char* seri, const char* tip) {
    insertRow(QStringLiteral("Seri_No_Yeni"), {{QStringLiteral("Islem_No"), satir},
                                               {QStringLiteral("Urun_Kodu"), QString::fromLatin1(kod)},
                                               {QStringLiteral("Seri_No_Yeni"), QString::fromLatin1(seri)},
                                               {QStringLiteral("Islem_Tipi"), QString::fromLatin1(tip)}});
  };
  const qint64 alis = line("2024-03-01", "MERKEZ", "TED");
  const qint64 satis = line("2024-03-05", "MERKEZ", "M1");
  const qint64 ayniGunSatis = line("2024-03-05", "ŞUBE", "M2");  // lower line number than the purchase below
  const qint64 ayniGunAlis = line("2024-03-05", "ŞUBE", "TED");
  const qint64 gec = line("2024-04-01", "ŞUBE", "TED");
  const qint64 erken = line("2024-02-01", "ŞUBE", "M3");
  move(alis, "S1", "X1", "+");
  move(alis, "S1", "X2", "+");
  move(satis, "S1", "X1", "-");
  move(ayniGunAlis, "S1", "X3", "+");
  move(ayniGunSatis, "S1", "X3", "-");  // same day: the later record is the newer movement
  move(gec, "S1", "X4", "+");
  move(erken, "S1", "X4", "-");  // recorded later, but an older date
  move(alis, "S2", "Y1", "+");

  struct Case {
    const char* kod;
    const char* seri;
    const char* cari;
    const char* isaret;
    const char* depo;
    const char* depoKontrolu;
    const char* found;
  };
  const Case cases[] = {
      {"", "", "", "+", "", "False", "S1 X2, S1 X4, S2 Y1"},
      {"S1", "", "", "+", "", "False", "S1 X2, S1 X4"},
      {"S1", "", "", "-", "", "False", "S1 X1, S1 X3"},
      {"S1", "X1", "", "-", "", "False", "S1 X1"},
      {"S1", "X1", "", "+", "", "False", ""},
      {"S1", "", "M2", "-", "", "False", "S1 X3"},
      {"S1", "", "M1", "+", "", "False", ""},
      {"S1", "", "", "+", "MERKEZ", "False", "S1 X2, S1 X4"},  // warehouse ignored
      {"S1", "", "", "+", "MERKEZ", "True", "S1 X2"},
      {"S1", "", "", "+", "ŞUBE", "True", "S1 X4"},
      {"S1", "", "", "-", "ŞUBE", "True", "S1 X3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kod) + "/" + c.seri + "/" + c.cari + "/" + c.isaret + "/" + c.depo + "/" +
                 c.depoKontrolu);
    db->exec(QStringLiteral("UPDATE Sistem SET Depo_Kontrolu=:d"),
             {{QStringLiteral("d"), QString::fromLatin1(c.depoKontrolu)}});
    DataModule2->TableSistem.requery();
    const bool found = DataModule1->Seri_No_Bul(QString::fromLatin1(c.kod), QString::fromLatin1(c.seri),
                                                QString::fromLatin1(c.cari), QString::fromLatin1(c.isaret), {},
                                                QString::fromUtf8(c.depo));
    Dataset& q = DataModule1->ADOQuerySeri_no_Duzenle;
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
      rows << q.field(QStringLiteral("Urun_Kodu")).asString() + QLatin1Char(' ') +
                  q.field(QStringLiteral("Seri_No_Yeni")).asString();
    rows.sort();
    EXPECT_EQ(rows.join(QStringLiteral(", ")), QString::fromLatin1(c.found));
    EXPECT_EQ(found, !rows.isEmpty());
  }
}

TEST_P(SeriNo, TheCardsSerialListRefusesASerialOfAnotherItem) {
  insertRow(QStringLiteral("Barkod"), {{QStringLiteral("Barkod"), QStringLiteral("T-1")},
                                       {QStringLiteral("Stok_Kodu"), QStringLiteral("S2")},
                                       {QStringLiteral("Durum"), QStringLiteral("False")}});
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("S1"), true, QStringLiteral("Mal_Kodu")));
  Dataset& liste = DataModule2->TableStok_Barkod;
  liste.close();
  liste.open();
  dialogs::Script script;
  for (const char* seri : {"T-1", "T-2"}) {
    SCOPED_TRACE(seri);
    liste.append();
    EXPECT_EQ(liste.field(QStringLiteral("Durum")).asString(), QStringLiteral("True"));
    EXPECT_EQ(liste.field(QStringLiteral("Stok_Kodu")).asString(), QStringLiteral("S1"));
    liste.field(QStringLiteral("Barkod")).setValue(QString::fromLatin1(seri));
    if (QLatin1String(seri) == QLatin1String("T-1")) {
      const auto e = refusal([&] { liste.post(); });
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->message(), QStringLiteral("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"));
      EXPECT_EQ(e->caption(), QStringLiteral("Seri No"));
      EXPECT_EQ(liste.state(), DatasetState::Browse);
    } else {
      liste.post();  // the connection is fine after the refusal
    }
  }
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_EQ(reg(QStringLiteral("T-1")), QStringLiteral("S2 False        "));
  EXPECT_EQ(reg(QStringLiteral("T-2")), QStringLiteral("S1 True        "));
}

// A serial of the card's list that is refused for any other reason than
// being held already says why, and the row keeps the serial as typed, to be
// put right; nothing is stored, and a good serial is saved after it.
TEST_P(SeriNo, TheCardsSerialListTellsWhyASaveFailedAndKeepsTheSerial) {
  // The database itself refuses one serial (a rule of the site's own).
  const QString closed = QStringLiteral("KAPALI-1");
  if (db->engine() == Engine::SQLite) {
    db->exec(
        QStringLiteral("CREATE TRIGGER Barkod_Kapali BEFORE INSERT ON Barkod WHEN NEW.Barkod = 'KAPALI-1' "
                       "BEGIN SELECT RAISE(ABORT, 'Bu seri numarası kapatılmıştır'); END"));
  } else {
    db->exec(
        QStringLiteral("CREATE FUNCTION barkod_kapali() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                       "IF NEW.Barkod = 'KAPALI-1' THEN RAISE EXCEPTION 'Bu seri numarası kapatılmıştır'; "
                       "END IF; RETURN NEW; END$$"));
    db->exec(
        QStringLiteral("CREATE TRIGGER barkod_kapali BEFORE INSERT ON Barkod FOR EACH ROW "
                       "EXECUTE FUNCTION barkod_kapali()"));
  }
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("S1"), true, QStringLiteral("Mal_Kodu")));
  Dataset& liste = DataModule2->TableStok_Barkod;
  liste.close();
  liste.open();
  dialogs::Script script;
  const struct {
    const char* what;
    QString seri;
    const char* reason;  // what the message says
    bool refusal;        // a UserError, else the database's failure
  } cases[] = {
      {"refused by the database", closed, "Bu seri numarası kapatılmıştır", false},
      {"too long", QStringLiteral("S").repeated(151), "Barkod alanı en çok 150 karakter alabilir.", true},
      {"NUL", QString(QStringLiteral("S-") + QChar(0) + QStringLiteral("1")),
       "Barkod alanı için geçersiz karakter: metinde yazılamayan bir karakter var.", true},
      {"lone surrogate", QString(QStringLiteral("S-") + QChar(0xDC00)),
       "Barkod alanı için geçersiz karakter: metinde yazılamayan bir karakter var.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    liste.append();
    liste.field(QStringLiteral("Barkod")).setValue(c.seri);
    QString message;
    bool userError = false;
    try {
      liste.post();
      ADD_FAILURE() << "saved";
    } catch (const UserError& e) {
      message = e.message();
      userError = true;
    } catch (const DatabaseError& e) {
      message = e.message();
    }
    EXPECT_EQ(userError, c.refusal);
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Farklı Bir Mal"))) << message.toStdString();
    EXPECT_EQ(liste.state(), DatasetState::Insert);
    EXPECT_EQ(liste.field(QStringLiteral("Barkod")).value().toString(), c.seri);
    EXPECT_EQ(liste.field(QStringLiteral("Stok_Kodu")).asString(), QStringLiteral("S1"));
    EXPECT_EQ(registerRows(), 0);
    liste.cancel();
  }
  // The row put right is saved.
  liste.append();
  liste.field(QStringLiteral("Barkod")).setValue(QStringLiteral("S-1"));
  liste.post();
  EXPECT_EQ(reg(QStringLiteral("S-1")), QStringLiteral("S1 True        "));
  EXPECT_TRUE(script.shown().isEmpty());
}

// A serial the register cannot look up says so in Turkish, naming the
// column, and the register is left as it was.
TEST_P(SeriNo, AnUnreadableSerialIsToldAndTheRegisterIsLeftAlone) {
  const QString bad = QString(QStringLiteral("A-") + QChar(0) + QStringLiteral("1"));
  const qint64 r = serialRow(QStringLiteral("A-1"));
  isle({"EKLE", "Alış", {}, QStringLiteral("A-1"), 501, r, 3});
  const QString before = reg(QStringLiteral("A-1"));
  dialogs::Script script;
  for (const char* mod : {"EKLE", ""}) {
    SCOPED_TRACE(mod);
    const auto e = refusal([&] { isle({mod, mod[0] ? "Alış" : "Sarf", {}, bad, 502, r, 3}); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(),
              QStringLiteral("Barkod alanı için geçersiz karakter: metinde yazılamayan bir karakter var."));
  }
  EXPECT_EQ(reg(QStringLiteral("A-1")), before);
  EXPECT_EQ(registerRows(), 1);
  EXPECT_EQ(rowSerial(r), QStringLiteral("A-1"));
  EXPECT_TRUE(script.shown().isEmpty());
}

BALMO_ON_BOTH_ENGINES(SeriNo);

}  // namespace
