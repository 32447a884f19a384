// The customer cards and the account-code register: numbers and codes as
// they are typed (dotless i, taken numbers and their suffixes, the code
// following the number), automatic numbers drawn in the save, the register
// and contact rows a save writes (a renamed code, the walk-in code), the
// delete's guard and cascade, and the register rows of employees and
// expense accounts; on both engines and, where rows are looked up, in both
// modes of Sistem.Musteri_Yuzde.
#include <gtest/gtest.h>

#include <QThread>

#include "data/Counters.h"
#include "data/Fields.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"
#include "fixtures/Outcome.h"

namespace {

class Musteri : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Kayit_Kisi", "Adres", "Konum", "Stok_Mus_Indirim", "Gorusme_Gunleri", "Eleman",
                                 "Genel_Gider", "Cari", "GCari", "Satis_Islem", "Fatura_Ust", "GFatura_Ust"});
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Satis_Tipi='P', Vade_Opsiyon=30.7, Opsiyon_Tur='Gün', "
          "Satis_Fiyat='Satış Fiyatı 2', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Express_Cari_Kod='PERAKENDE'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->forgetCatalogue();
    createModules();
    recorder.emplace();
  }
  void TearDown() override {
    recorder.reset();
    CompanyTest::TearDown();
  }

  void settings(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }
  void mode(const char* musteriYuzde) { settings(L("Musteri_Yuzde='%1'").arg(L(musteriYuzde))); }

  static Dataset& cards() { return DataModule2->TableMusteri; }

  // A new card begun as the card window begins one.
  Dataset& newCard() {
    Dataset& m = cards();
    if (m.editing()) m.cancel();
    DataModule2->findAllCustomers(false, L("Top 1 *"));
    m.append();
    return m;
  }
  void set(const char* field, const QString& value) { cards().field(L(field)).setValue(value); }
  // Saves a new card with number, code and name.
  void addCard(const QString& no, const QString& kod, const QString& ad) {
    newCard();
    set("Musteri_No", no);
    set("Cari_Kod", kod);
    set("Ad", ad);
    ASSERT_EQ(save(), L("ok"));
  }
  // The card window's change: the card found by its number and edited.
  void editCard(const QString& no) {
    ASSERT_TRUE(DataModule2->Musteri_Bul(no, true, L("Musteri_No")));
    cards().edit();
  }

  QString save() {
    return fixtures::outcome([] { cards().post(); });
  }

  void insert(const char* table, const QStringList& columns, const QVariantList& values) {
    QStringList marks;
    SqlParams params;
    for (int i = 0; i < columns.size(); ++i) {
      marks << L(":p%1").arg(i);
      params.append({L("p%1").arg(i), values.at(i)});
    }
    db->exec(L("INSERT INTO %1 (%2) VALUES (%3)").arg(L(table), columns.join(L(", ")), marks.join(L(", "))), params);
  }
  void registerRow(const QString& kod, const QString& cins = L("Müşteri")) {
    insert("Cari_Kod", {L("Cari_Kod"), L("Cins"), L("Ad")}, {kod, cins, QString(kod + L(" eski"))});
  }
  void customerRow(const QString& no, const QString& kod) {
    insert("Musteri", {L("Musteri_No"), L("Cari_Kod"), L("Ad")}, {no, kod, QString(no + L(" adı"))});
  }
  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }
  int rows(const char* table) { return count(L("SELECT COUNT(*) FROM %1").arg(L(table))); }
  QString registerValue(const QString& kod, const char* column) {
    return db->scalar(L("SELECT %1 FROM Cari_Kod WHERE Cari_Kod=:k").arg(L(column)), {{L("k"), kod}}).toString();
  }
  // Every row of the register with every column, in code order: what a
  // refused change must leave exactly as it was.
  QStringList registerRows() {
    QStringList out;
    Dataset d(db.get(), L("SELECT * FROM Cari_Kod ORDER BY Cari_Kod"));
    d.open();
    for (; !d.eof(); d.next()) {
      QStringList row;
      for (Field* f : d.fields()) row << f->fieldName() + L("=") + f->asString();
      out << row.join(L("; "));
    }
    return out;
  }
  QStringList registerCodes() {
    QStringList out;
    Dataset d(db.get(), L("SELECT Cari_Kod FROM Cari_Kod ORDER BY Cari_Kod"));
    d.open();
    for (; !d.eof(); d.next()) out << d.field(L("Cari_Kod")).asString();
    return out;
  }
  QStringList shown(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) out << s.caption + L(": ") + s.text;
    return out;
  }
  QString counter() { return QString::number(readCounter(L("Musteri"))); }

  std::optional<NoticeRecorder> recorder;
  QStringList& notices() { return recorder->notices; }
};
BALMO_ON_BOTH_ENGINES(Musteri);

const char* const kModes[] = {"0", "1"};

}  // namespace

TEST_P(Musteri, ANewCardTakesTheDefaultsOfTheSettings) {
  Dataset& m = newCard();
  EXPECT_EQ(textOf(m, L("Satis_Tipi")), L("P"));
  EXPECT_EQ(numberOf(m, L("Vade_Opsiyon")), 30);
  EXPECT_EQ(textOf(m, L("Opsiyon_Turu")), L("Gün"));
  EXPECT_EQ(textOf(m, L("Satis_Fiyat")), L("Satış Fiyatı 2"));
  EXPECT_EQ(textOf(m, L("Doviz")), L("TL"));
  EXPECT_EQ(textOf(m, L("Kredi_Kur")), L("TL"));
  m.cancel();
}

// A taken number typed into a new card takes the first free suffix, all of
// one width, with the one-second notice; a number whose suffixes are all
// taken stays as typed. A long number gives up its end to the suffix.
TEST_P(Musteri, ATakenNumberTakesTheFirstFreeSuffix) {
  settings(L("Musteri_Uret=100"));
  const QString uzun(24, QLatin1Char('X'));
  const struct {
    QString typed;
    int takenSuffixes;  // ABC001 ... this one taken besides the number itself
    QString expected;
  } cases[] = {
      {L("ABC"), 0, L("ABC001")},
      {L("ABC"), 9, L("ABC010")},
      {L("ABC"), 99, L("ABC100")},
      {L("ABC"), 100, L("ABC")},
      {uzun, 0, QString(22, QLatin1Char('X')) + L("001")},
      {uzun, 9, QString(22, QLatin1Char('X')) + L("010")},
      {uzun, 99, QString(22, QLatin1Char('X')) + L("100")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.takenSuffixes));
    db->exec(L("DELETE FROM Musteri"));
    customerRow(c.typed, QString());
    for (int n = 1; n <= c.takenSuffixes; ++n)
      customerRow(c.typed.left(25 - 3) + QString::number(n).rightJustified(3, QLatin1Char('0')), QString());
    notices().clear();
    Dataset& m = newCard();
    set("Musteri_No", c.typed);
    EXPECT_EQ(textOf(m, L("Musteri_No")), c.expected);
    EXPECT_EQ(notices(), c.expected == c.typed ? QStringList()
                                               : QStringList{L("Otomatik Kod Değişikliği: Müşteri Kodu Daha Önce "
                                                               "Bulunduğu İçin Değiştiliyor...!")});
    m.cancel();
  }
}

// Without suffixes a taken number is refused with its box and cleared; an
// edited card keeps its number; every "ı" becomes "I" first.
TEST_P(Musteri, ATypedNumberIsCheckedOnlyInANewCard) {
  customerRow(L("KIRMIZI"), L("K1"));
  registerRow(L("K1"));
  dialogs::Script script;
  Dataset& m = newCard();
  set("Musteri_No", L("kırmızı"));  // the same number, compared the Turkish way
  EXPECT_TRUE(textOf(m, L("Musteri_No")).isEmpty());
  EXPECT_EQ(shown(script),
            QStringList{L("Tanımlı Müşteri Kodu: Belirtilen Müşteri Kodu Daha Önce Tanımlanmıştır...!")});
  set("Musteri_No", L("kırmızı elma"));
  EXPECT_EQ(textOf(m, L("Musteri_No")), L("kIrmIzI elma"));
  m.cancel();

  addCard(L("YESIL"), L("Y1"), L("Yeşil"));
  editCard(L("YESIL"));
  set("Musteri_No", L("kırmızı"));
  EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("kIrmIzI"));
  set("Cari_Kod", L("k1"));  // taken, but only a new card's code is checked
  EXPECT_EQ(textOf(cards(), L("Cari_Kod")), L("k1"));
  cards().cancel();
  EXPECT_EQ(script.shown().size(), 1);
}

// With Cari_Sahis_Ayni the code follows the number, with the first free
// suffix of 1 to 24, or 25 unchecked.
TEST_P(Musteri, TheCodeFollowsTheNumber) {
  settings(L("Cari_Sahis_Ayni='True'"));
  QStringList allTaken{L("M1")};
  for (int n = 1; n <= 24; ++n) allTaken << L("M1") + QString::number(n);
  const struct {
    QStringList registered;
    const char* expected;
  } cases[] = {
      {{}, "M1"},         {{L("M1")}, "M11"}, {{L("M1"), L("M11")}, "M12"}, {{L("M1"), L("M11"), L("M13")}, "M12"},
      {allTaken, "M125"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    db->exec(L("DELETE FROM Cari_Kod"));
    for (const QString& kod : c.registered) registerRow(kod);
    Dataset& m = newCard();
    set("Musteri_No", L("M1"));
    EXPECT_EQ(textOf(m, L("Cari_Kod")), L(c.expected));
    m.cancel();
  }
}

TEST_P(Musteri, ATakenCodeIsRefusedAsTypedAndWhenSaved) {
  registerRow(L("C1"));
  dialogs::Script script;
  Dataset& m = newCard();
  set("Cari_Kod", L("c1"));
  EXPECT_TRUE(textOf(m, L("Cari_Kod")).isEmpty());
  EXPECT_EQ(shown(script), QStringList{L("Tanımlı Cari Kod: Belirtilen Cari Kod Daha Önce Tanımlanmıştır...!")});
  // The walk-in code may be typed into any number of cards.
  registerRow(L("PERAKENDE"));
  set("Cari_Kod", L("PERAKENDE"));
  EXPECT_EQ(textOf(m, L("Cari_Kod")), L("PERAKENDE"));
  m.cancel();

  // Registered after it was typed: the save is refused without a word.
  newCard();
  set("Musteri_No", L("N1"));
  set("Cari_Kod", L("C2"));
  set("Ad", L("Ad"));
  registerRow(L("C2"));
  EXPECT_EQ(save(), L("abort"));
  EXPECT_EQ(cards().state(), DatasetState::Insert);
  cards().cancel();
  EXPECT_EQ(rows("Musteri"), 0);
  EXPECT_EQ(rows("Kayit_Kisi"), 0);
  EXPECT_EQ(script.shown().size(), 1);
}

// A card without its number, code or name is refused without a word, except
// a new card while numbers are automatic: it draws the next number in its
// save, of the width of Musteri_Uret.
TEST_P(Musteri, AutomaticNumbersAreDrawnInTheSave) {
  const auto incomplete = [&](const char* no, const char* kod, const char* ad) {
    newCard();
    set("Musteri_No", L(no));
    set("Cari_Kod", L(kod));
    set("Ad", L(ad));
    return save();
  };
  EXPECT_EQ(incomplete("", "C1", "Ad"), L("abort"));
  cards().cancel();
  EXPECT_EQ(incomplete("N1", "", "Ad"), L("abort"));
  cards().cancel();
  EXPECT_EQ(incomplete("N1", "C1", ""), L("abort"));
  cards().cancel();
  EXPECT_EQ(rows("Musteri"), 0);
  EXPECT_EQ(counter(), L("0"));

  db->exec(L("UPDATE Baslangic SET Mus_Sira='True', Musteri=6"));
  settings(L("Musteri_Uret=1000, Cari_Sahis_Ayni='True'"));
  ASSERT_EQ(incomplete("", "", ""), L("ok"));
  EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("00007"));
  EXPECT_EQ(textOf(cards(), L("Cari_Kod")), L("00007"));
  EXPECT_EQ(counter(), L("7"));
  EXPECT_EQ(registerCodes(), QStringList{L("00007")});

  // A number a card holds already is passed over; a counter as wide as the
  // width has no zeros.
  customerRow(L("00008"), QString());
  ASSERT_EQ(incomplete("", "", "Ad"), L("ok"));
  EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("00009"));
  db->exec(L("UPDATE Baslangic SET Musteri=999"));
  ASSERT_EQ(incomplete("", "", "Ad"), L("ok"));
  EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("1000"));
  EXPECT_EQ(counter(), L("1000"));

  // A typed number draws none; an edited card is still refused.
  ASSERT_EQ(incomplete("ELLE", "", ""), L("ok"));
  EXPECT_EQ(counter(), L("1000"));
  editCard(L("ELLE"));
  set("Ad", L("Ad"));
  set("Cari_Kod", QString());
  EXPECT_EQ(save(), L("abort"));
  cards().cancel();

  // A new card saved without an account code touches no register or
  // contact row, not even those an import left without a code.
  settings(L("Cari_Sahis_Ayni='False'"));
  insert("Cari_Kod", {L("Ad")}, {L("kodsuz kayıt")});
  insert("Kayit_Kisi", {L("Ad")}, {L("kodsuz kişi")});
  const QStringList before = registerCodes();
  ASSERT_EQ(incomplete("", "", "Kodsuz"), L("ok"));
  EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("1001"));
  EXPECT_EQ(registerCodes(), before);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Ad='kodsuz kayıt' AND Personel_Kod IS NULL")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Ad='kodsuz kişi' AND Degis IS NULL")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Musteri_No='1001'")), 0);
}

// Another workstation saving a card at the same moment draws the number
// after this one's, or waits for it: two cards never share one.
TEST_P(Musteri, TwoWorkstationsNeverDrawOneNumber) {
  db->exec(L("UPDATE Baslangic SET Mus_Sira='True', Musteri=6"));
  settings(L("Musteri_Uret=1000"));
  const QVariant pid =
      DataModule1->ADOZNT.scalar(GetParam() == Engine::PostgreSQL ? L("SELECT pg_backend_pid()") : L("SELECT 0"));
  newCard();
  set("Ad", L("Bu"));
  // The other workstation takes number 7 and commits while this save waits.
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("UPDATE Baslangic SET Musteri=Musteri+1"));
    c.exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('00007', 'Öteki')"));
    self.step = 1;
    if (c.engine() == Engine::PostgreSQL)
      OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    else
      QThread::msleep(300);
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  ASSERT_EQ(save(), L("ok"));
  EXPECT_EQ(other.join(), "");
  EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("00008"));
  EXPECT_EQ(counter(), L("8"));
  EXPECT_EQ(count(L("SELECT COUNT(DISTINCT Musteri_No) FROM Musteri")), 2);
}

// The save writes the register row and the contact row of the card; a
// changed code renames both rows, in both modes of the datasets.
TEST_P(Musteri, TheRegisterAndContactRowsFollowTheCard) {
  for (const char* m : kModes) {
    SCOPED_TRACE(m);
    mode(m);
    for (const char* t : {"Musteri", "Cari_Kod", "Kayit_Kisi"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    registerRow(L("BASKA"));
    customerRow(L("BASKA"), L("BASKA"));

    newCard();
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, const char*>>{{"Musteri_No", "N1"},
                                                                                         {"Cari_Kod", "A"},
                                                                                         {"Ad", "Ayşe"},
                                                                                         {"Soyad", "Yılmaz"},
                                                                                         {"Tel", "212"},
                                                                                         {"Fax", "213"},
                                                                                         {"Vergi_Daire", "Kadıköy"},
                                                                                         {"Vergi_no", "123"},
                                                                                         {"Ozel_Kod", "OK"},
                                                                                         {"Kredi_Kur", "USD"},
                                                                                         {"Il", "İstanbul"},
                                                                                         {"Yetkili_Adi", "Ali"}})
      set(f, L(v));
    cards().field(L("Kredi_Limit")).setValue(5000);
    // Wider in the card than in the contact row, which keeps what fits.
    set("Aciklama", QString(300, QLatin1Char('a')));
    set("Firma", L("Şahıs Firması"));
    ASSERT_EQ(save(), L("ok"));
    EXPECT_EQ(textOf(cards(), L("Musteri_No")), L("N1"));
    EXPECT_EQ(registerCodes(), (QStringList{L("A"), L("BASKA")}));
    const struct {
      const char *column, *value;
    } expected[] = {{"Personel_Kod", "N1"},
                    {"Ad", "Ayşe"},
                    {"Soyad", "Yılmaz"},
                    {"Cins", "Müşteri"},
                    {"Telefon1", "212"},
                    {"Telefon2", "213"},
                    {"Vergi_Dairesi", "Kadıköy"},
                    {"Sicil_No", "123"},
                    {"Kur", "USD"},
                    {"Risk", "5000"},
                    {"Doviz_X", "TL"},
                    {"Ozel_Kod", "OK"},
                    {"Il", "İstanbul"}};
    for (const auto& e : expected) EXPECT_EQ(registerValue(L("A"), e.column), L(e.value)) << e.column;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Cari_Kod='A' AND Degis='*' AND Musteri_No='N1' "
                      "AND Ad='Ayşe' AND Yetkili_Adi='Ali' AND Vergi_Daire='Kadıköy'")),
              1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Aciklama=:a AND Firma=:f"),
                    {{L("a"), QString(250, QLatin1Char('a'))}, {L("f"), L("Şahıs")}}),
              1);
    EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Musteri WHERE Musteri_No='N1'")).toString().size(), 300);

    // The code changed from A to B: one register row, renamed, and the
    // contact row follows it.
    editCard(L("N1"));
    set("Cari_Kod", L("B"));
    set("Ad", L("Ayşe Nur"));
    ASSERT_EQ(save(), L("ok"));
    EXPECT_EQ(registerCodes(), (QStringList{L("B"), L("BASKA")}));
    EXPECT_EQ(registerValue(L("B"), "Ad"), L("Ayşe Nur"));
    EXPECT_EQ(registerValue(L("BASKA"), "Ad"), L("BASKA eski"));
    EXPECT_EQ(rows("Kayit_Kisi"), 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Cari_Kod='B' AND Ad='Ayşe Nur' AND Degis='*'")), 1);

    // A card whose register row went missing gets it back.
    db->exec(L("DELETE FROM Cari_Kod WHERE Cari_Kod='B'"));
    editCard(L("N1"));
    set("Tel", L("999"));
    ASSERT_EQ(save(), L("ok"));
    EXPECT_EQ(registerValue(L("B"), "Telefon1"), L("999"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod")), 2);
    EXPECT_EQ(rows("Kayit_Kisi"), 1);
  }
}

// The walk-in code skips the check before the save, but the register row is
// still written after it.
TEST_P(Musteri, TheWalkInCardIsRegisteredAfterItsSave) {
  for (const char* m : kModes) {
    SCOPED_TRACE(m);
    mode(m);
    for (const char* t : {"Musteri", "Cari_Kod", "Kayit_Kisi"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    registerRow(L("PERAKENDE"), L("Eski"));
    addCard(L("P1"), L("PERAKENDE"), L("Perakende Satış"));
    EXPECT_EQ(registerCodes(), QStringList{L("PERAKENDE")});
    EXPECT_EQ(registerValue(L("PERAKENDE"), "Cins"), L("Müşteri"));
    EXPECT_EQ(registerValue(L("PERAKENDE"), "Ad"), L("Perakende Satış"));
    EXPECT_EQ(registerValue(L("PERAKENDE"), "Personel_Kod"), L("P1"));
    addCard(L("P2"), L("PERAKENDE"), L("İkinci"));
    EXPECT_EQ(registerCodes(), QStringList{L("PERAKENDE")});
    EXPECT_EQ(registerValue(L("PERAKENDE"), "Personel_Kod"), L("P2"));
    EXPECT_EQ(rows("Musteri"), 2);
  }
}

// A customer whose account has movements, ledger rows or documents stays,
// with a message saying why; otherwise its own rows go with it, and the
// rows of other customers stay.
TEST_P(Musteri, ADeleteIsRefusedForAnAccountInUseOrTakesItsRowsAlong) {
  addCard(L("N1"), L("C1"), L("Bir"));
  addCard(L("N2"), L("C2"), L("İki"));
  for (const char* no : {"N1", "N2"}) {
    insert("Adres", {L("Musteri_no"), L("Adres1")}, {L(no), L("adres")});
    insert("Stok_Mus_Indirim", {L("Stok_Kodu"), L("Musteri_Kodu")}, {L("S1"), L(no)});
    insert("Gorusme_Gunleri", {L("Musteri_no"), L("Ay")}, {L(no), 3});
  }
  const auto total = [&] {
    return rows("Musteri") + rows("Cari_Kod") + rows("Kayit_Kisi") + rows("Adres") + rows("Stok_Mus_Indirim") +
           rows("Gorusme_Gunleri");
  };
  ASSERT_EQ(total(), 12);

  const struct {
    const char *table, *column, *value, *message;
  } uses[] = {
      {"Cari", "Car_Kod", "C1", "Cari Hareketleri"},    {"GCari", "Car_Kod", "c1", "Cari Hesap Kayıtları"},
      {"Satis_Islem", "Cari_Kod", "C1", "Belgeleri"},   {"Satis_Islem", "Musteri_No", "N1", "Belgeleri"},
      {"Fatura_Ust", "Musteri_no", "N1", "Faturaları"}, {"GFatura_Ust", "Cari_Kod", "C1", "Faturaları"},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(std::string(u.table) + "." + u.column);
    insert(u.table, {L(u.column)}, {L(u.value)});
    editCard(L("N1"));
    cards().cancel();
    const std::optional<UserError> e = refusal([] { cards().deleteRecord(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message(), L("Silmek İstediğiniz Müşterinin %1 Bulunduğu İçin Silemezsiniz...!").arg(L(u.message)));
    EXPECT_EQ(e->caption(), L("Kullanılan Müşteri"));
    EXPECT_EQ(total(), 12);
    db->exec(L("DELETE FROM %1").arg(L(u.table)));
  }

  // Another customer's movements do not hold this one.
  insert("Cari", {L("Car_Kod")}, {L("C2")});
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("N1"), true, L("Musteri_No")));
  ASSERT_EQ(fixtures::outcome([] { cards().deleteRecord(); }), L("ok"));
  EXPECT_EQ(total(), 6);
  for (const char* t : {"Cari_Kod", "Kayit_Kisi"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1 WHERE Cari_Kod='C2'").arg(L(t))), 1) << t;
  for (const auto& [t, c] :
       std::initializer_list<std::pair<const char*, const char*>>{{"Musteri", "Musteri_No"},
                                                                  {"Adres", "Musteri_no"},
                                                                  {"Stok_Mus_Indirim", "Musteri_Kodu"},
                                                                  {"Gorusme_Gunleri", "Musteri_no"}})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1 WHERE %2='N2'").arg(L(t), L(c))), 1) << t;

  // A card without a code or number (imported so) deletes no other rows.
  customerRow(L("N3"), QString());
  insert("Musteri", {L("Ad")}, {L("Numarasız")});
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("N3"), true, L("Musteri_No")));
  ASSERT_EQ(fixtures::outcome([] { cards().deleteRecord(); }), L("ok"));
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("Numarasız"), true, L("Ad")));
  ASSERT_EQ(fixtures::outcome([] { cards().deleteRecord(); }), L("ok"));
  EXPECT_EQ(total(), 6);
}

TEST_P(Musteri, AnExtraAddressBelongsToTheCurrentCard) {
  addCard(L("N1"), L("C1"), L("Bir"));
  editCard(L("N1"));
  set("Il", L("İzmir"));
  ASSERT_EQ(save(), L("ok"));
  Dataset& a = DataModule2->TableAdres;
  ASSERT_TRUE(a.active());
  a.append();
  EXPECT_EQ(textOf(a, L("Musteri_no")), L("N1"));
  EXPECT_EQ(textOf(a, L("Il")), L("İzmir"));
  for (const char* f : {"Posta", "Is_Adres", "Ev"}) EXPECT_FALSE(a.field(L(f)).asBoolean()) << f;
  a.field(L("Adres1")).setValue(L("Alsancak"));
  a.post();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Adres WHERE Musteri_no='N1'")), 1);
}

// The positions' list (Konum) belongs to the customer windows: a card looked
// up while no window shows the list (a document's line) leaves it unread,
// and while it is shown each card read brings what another workstation
// added meanwhile.
TEST_P(Musteri, ThePositionsListIsReadWithACardOnlyWhileShown) {
  addCard(L("N1"), L("C1"), L("Bir"));
  Dataset& konum = DataModule1->ADOQueryKonum;
  konum.close();
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("N1"), true, L("Musteri_No")));
  EXPECT_FALSE(konum.active());
  konum.open();
  EXPECT_EQ(konum.recordCount(), 0);
  db->exec(L("INSERT INTO Konum (Konum) VALUES ('MÜDÜR')"));  // another workstation
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("N1"), true, L("Musteri_No")));
  ASSERT_TRUE(konum.active());
  ASSERT_EQ(konum.recordCount(), 1);
  EXPECT_EQ(textOf(konum, L("Konum")), L("MÜDÜR"));
}

// An employee's register row: written with the card, refused for a code
// registered already, a new row under a changed code (the old one stays),
// and deleted with the card. The same delete for an expense account.
TEST_P(Musteri, EmployeesAndExpenseAccountsKeepTheirRegisterRows) {
  for (const char* m : kModes) {
    SCOPED_TRACE(m);
    mode(m);
    for (const char* t : {"Eleman", "Cari_Kod", "Genel_Gider"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    registerRow(L("TAKEN"));
    Dataset& p = DataModule2->TablePersonel;
    if (!p.active()) p.open();
    p.append();
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, const char*>>{{"Eleman_Kodu", "E1"},
                                                                                         {"Eleman_Adi", "Veli"},
                                                                                         {"Eleman_Soyadi", "Kaya"},
                                                                                         {"Cari_Kod", "P1"},
                                                                                         {"Vergi_no", "987"}})
      p.field(L(f)).setValue(L(v));
    ASSERT_EQ(fixtures::outcome([&] { p.post(); }), L("ok"));
    EXPECT_EQ(registerValue(L("P1"), "Cins"), L("Personel"));
    EXPECT_EQ(registerValue(L("P1"), "Personel_Kod"), L("E1"));
    EXPECT_EQ(registerValue(L("P1"), "Ad"), L("Veli"));
    EXPECT_EQ(registerValue(L("P1"), "Soyad"), L("Kaya"));
    EXPECT_EQ(registerValue(L("P1"), "Vergi_Dairesi"), L("987"));

    p.append();
    p.field(L("Eleman_Kodu")).setValue(L("E2"));
    p.field(L("Cari_Kod")).setValue(L("taken"));
    EXPECT_EQ(fixtures::outcome([&] { p.post(); }), L("abort"));
    p.cancel();
    EXPECT_EQ(rows("Eleman"), 1);

    ASSERT_TRUE(p.locate(L("Eleman_Kodu"), L("E1")));
    p.edit();
    p.field(L("Cari_Kod")).setValue(L("P2"));
    ASSERT_EQ(fixtures::outcome([&] { p.post(); }), L("ok"));
    EXPECT_EQ(registerCodes(), (QStringList{L("P1"), L("P2"), L("TAKEN")}));

    ASSERT_TRUE(p.locate(L("Eleman_Kodu"), L("E1")));
    ASSERT_EQ(fixtures::outcome([&] { p.deleteRecord(); }), L("ok"));
    EXPECT_EQ(registerCodes(), (QStringList{L("P1"), L("TAKEN")}));

    // Expense accounts: defaults, and the register row deleted with the
    // account (none for an account without a code).
    Dataset& g = DataModule1->TableGenel_Gider;
    if (!g.active()) g.open();
    g.append();
    EXPECT_EQ(textOf(g, L("Odeme_Sekli")), L("Nakit"));
    EXPECT_EQ(textOf(g, L("Kdv_Durum")), L("Dahil Değil"));
    EXPECT_EQ(numberOf(g, L("Kdv_Oran")), 18);
    g.field(L("Genel_Gider")).setValue(L("KİRA"));
    g.field(L("Cari_Kod")).setValue(L("P1"));
    g.post();
    g.append();
    g.field(L("Genel_Gider")).setValue(L("KODSUZ"));
    g.post();
    ASSERT_EQ(fixtures::outcome([&] { g.deleteRecord(); }), L("ok"));
    EXPECT_EQ(registerCodes(), (QStringList{L("P1"), L("TAKEN")}));
    ASSERT_TRUE(g.locate(L("Genel_Gider"), L("KİRA")));
    ASSERT_EQ(fixtures::outcome([&] { g.deleteRecord(); }), L("ok"));
    EXPECT_EQ(registerCodes(), QStringList{L("TAKEN")});
  }
}

// A card's code changed onto a code another register row holds (another
// customer's, an employee's, a row no card keeps) is refused with its
// message before anything is written: the card stays in editing and every
// register and contact row stays as it was. The same code typed in other
// letters is the card's own row, and a free code renames it.
TEST_P(Musteri, ACodeChangedOntoAnotherRegisterRowIsRefused) {
  const struct {
    const char* what;
    const char* yeni;
    bool refused;
  } cases[] = {
      {"another customer's code", "B1", true},
      {"the same, in other letters", "b1", true},
      {"an employee's code", "P1", true},
      {"a row no card keeps", "YETIM", true},
      {"its own code in other letters", "a1", false},
      {"a free code", "YENİ", false},
  };
  for (const char* m : kModes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(m) + " " + c.what);
      mode(m);
      for (const char* t : {"Musteri", "Cari_Kod", "Kayit_Kisi", "Eleman"}) db->exec(L("DELETE FROM %1").arg(L(t)));
      addCard(L("N1"), L("A1"), L("Bir"));
      addCard(L("N2"), L("B1"), L("İki"));
      insert("Eleman", {L("Eleman_Kodu"), L("Eleman_Adi"), L("Cari_Kod")}, {L("E1"), L("Veli"), L("P1")});
      insert("Cari_Kod", {L("Cari_Kod"), L("Personel_Kod"), L("Ad"), L("Cins")},
             {L("P1"), L("E1"), L("Veli"), L("Personel")});
      registerRow(L("YETIM"));
      const QStringList before = registerRows();
      const int contacts = rows("Kayit_Kisi");
      dialogs::Script script;

      editCard(L("N1"));
      set("Cari_Kod", L(c.yeni));
      set("Ad", L("Bir Yeni"));
      if (c.refused) {
        const std::optional<UserError> e = refusal([] { cards().post(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->message(), L("Belirtilen Cari Kod Daha Önce Tanımlanmıştır...!"));
        EXPECT_EQ(e->caption(), L("Tanımlı Cari Kod"));
        EXPECT_EQ(cards().state(), DatasetState::Edit);
        cards().cancel();
        EXPECT_EQ(registerRows(), before);
        EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Musteri WHERE Musteri_No='N1'")).toString(), L("A1"));
        EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No='N1'")).toString(), L("Bir"));
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Cari_Kod='A1' AND Ad='Bir'")), 1);
      } else {
        ASSERT_EQ(save(), L("ok"));
        const QString yeni = L(c.yeni);
        EXPECT_EQ(registerCodes().size(), before.size());
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod=:k AND Ad='Bir Yeni' AND Personel_Kod='N1'"),
                        {{L("k"), yeni}}),
                  1);
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kayit_Kisi WHERE Cari_Kod=:k AND Ad='Bir Yeni'"), {{L("k"), yeni}}), 1);
      }
      EXPECT_EQ(rows("Kayit_Kisi"), contacts);
      // Nothing was said during the save itself: the refusal is the
      // caller's to show.
      EXPECT_TRUE(script.shown().isEmpty());
    }
  }
}

// An employee's changed code onto a code another register row holds is
// refused the same way and leaves both rows; onto a free code it gets a row
// of its own and the old row stays; retyped in other letters it keeps its
// one row.
TEST_P(Musteri, AnEmployeesCodeChangedOntoATakenCodeIsRefused) {
  for (const char* m : kModes) {
    SCOPED_TRACE(m);
    mode(m);
    for (const char* t : {"Musteri", "Cari_Kod", "Kayit_Kisi", "Eleman"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    addCard(L("N1"), L("M1"), L("Müşteri"));
    Dataset& p = DataModule2->TablePersonel;
    p.close();
    p.open();
    p.append();
    p.field(L("Eleman_Kodu")).setValue(L("E1"));
    p.field(L("Eleman_Adi")).setValue(L("Veli"));
    p.field(L("Cari_Kod")).setValue(L("P1"));
    ASSERT_EQ(fixtures::outcome([&] { p.post(); }), L("ok"));
    const QStringList before = registerRows();
    ASSERT_EQ(before.size(), 2);

    for (const char* taken : {"M1", "m1"}) {
      SCOPED_TRACE(taken);
      ASSERT_TRUE(p.locate(L("Eleman_Kodu"), L("E1")));
      p.edit();
      p.field(L("Cari_Kod")).setValue(L(taken));
      p.field(L("Eleman_Adi")).setValue(L("Başka"));
      const std::optional<UserError> e = refusal([&] { p.post(); });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->message(), L("Belirtilen Cari Kod Daha Önce Tanımlanmıştır...!"));
      EXPECT_EQ(e->caption(), L("Tanımlı Cari Kod"));
      EXPECT_EQ(p.state(), DatasetState::Edit);
      p.cancel();
      EXPECT_EQ(registerRows(), before);
      EXPECT_EQ(db->scalar(L("SELECT Cari_Kod FROM Eleman WHERE Eleman_Kodu='E1'")).toString(), L("P1"));
    }

    // Retyped in other letters: still its one row.
    ASSERT_TRUE(p.locate(L("Eleman_Kodu"), L("E1")));
    p.edit();
    p.field(L("Cari_Kod")).setValue(L("p1"));
    ASSERT_EQ(fixtures::outcome([&] { p.post(); }), L("ok"));
    EXPECT_EQ(rows("Cari_Kod"), 2);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod='P1' AND Cins='Personel' AND Personel_Kod='E1'")),
              1);

    // A free code: a row of its own, the old one stays.
    ASSERT_TRUE(p.locate(L("Eleman_Kodu"), L("E1")));
    p.edit();
    p.field(L("Cari_Kod")).setValue(L("P2"));
    ASSERT_EQ(fixtures::outcome([&] { p.post(); }), L("ok"));
    EXPECT_EQ(registerCodes(), (QStringList{L("M1"), L("p1"), L("P2")}));
    EXPECT_EQ(registerValue(L("M1"), "Personel_Kod"), L("N1"));
    EXPECT_EQ(registerValue(L("M1"), "Cins"), L("Müşteri"));
  }
}

// The register keeps one row per code in the database itself: a second row
// of a code, in any letters, is refused by the engine; rows without a code
// are not held to it.
TEST_P(Musteri, TheRegisterHoldsACodeOnce) {
  registerRow(L("İSTANBUL"));
  for (const char* kod : {"İSTANBUL", "istanbul"}) {
    SCOPED_TRACE(kod);
    try {
      registerRow(L(kod));
      ADD_FAILURE() << "a second row took the code";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
    }
  }
  registerRow(L("ISTANBUL"));  // "I" is no "İ"
  insert("Cari_Kod", {L("Ad")}, {L("kodsuz 1")});
  insert("Cari_Kod", {L("Ad")}, {L("kodsuz 2")});
  EXPECT_EQ(rows("Cari_Kod"), 4);
}
