// Mail order: the rules that read the card holder out of a pasted notice,
// and the two dialogs that pick or register a customer's mail-order number.
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "data/Fields.h"
#include "fixtures/ModelTables.h"
#include "data/Mail_Order_Num.h"
#include "payments/Mail_Order.h"

namespace {

class MailOrder : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Mail_Order_Ayar", "Mail_Order_Num"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
  }
};
BALMO_ON_BOTH_ENGINES(MailOrder);

// A bank's notice as it is pasted: a heading line, then label and value.
const QStringList kNotice = {
    L("MAIL ORDER BILDIRIMI"),
    L("Ad:ALİ VELİ"),
    L("Soyad: YILMAZ  TARIH 01.02.2026"),
    L("KART NO    4000111122223333 SKT"),
};

}  // namespace

// Each start rule finds its value's first character and each end rule its
// last; a delimiter or line that is not there gives the documented value.
TEST(MailOrderNotice, StartAndEndRulesCutTheValue) {
  const struct {
    const char* bas;
    const char* bit;
    const char* value;
  } cases[] = {
      // after a delimiter, to the next blank / to the line's end / n characters
      {"2XS:", "S ", "ALİ"},
      {"2XS:", "XE", "ALİ VELİ"},
      {"2XS:", "L3", "ALİ"},
      // blanks after the delimiter are not part of the value
      {"3XS:", "S ", "YILMAZ"},
      // a delimiter of more than one character
      {"3XSIH", "XE", "01.02.2026"},
      // by column
      {"4XN12", "L16", "4000111122223333"},
      {"4XN12", "S ", "4000111122223333"},
      {"4XN12", "XE", "4000111122223333 SKT"},
      {"3XN22", "L10", "01.02.2026"},
      // an end delimiter is searched from the value's start, not the line's
      {"3XS ", "S ", "YILMAZ"},
      // a missing start delimiter: the line from its start, but nothing
      // when the value is to end at a delimiter
      {"1XS:", "XE", "MAIL ORDER BILDIRIMI"},
      {"1XS:", "L4", "MAIL"},
      {"1XS:", "S ", ""},
      // a missing end delimiter
      {"2XS:", "S#", ""},
      // lines and columns past the end
      {"5XS:", "XE", ""},
      {"9XN1", "L4", ""},
      {"2XN40", "XE", ""},
      // rules that cannot be read
      {"", "XE", ""},
      {"2S:", "XE", ""},
      {"0XN1", "XE", ""},
      {"2XS:", "", ""},
      {"2XS:", "Lx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bas) + " / " + c.bit);
    EXPECT_EQ(Bildirim_Degeri(kNotice, L(c.bas), L(c.bit)), L(c.value));
  }
}

// The four values are read by the company's first layout row, from a text
// pasted with either line break.
TEST_P(MailOrder, NoticeIsReadByTheFirstLayoutRow) {
  EXPECT_TRUE(Bildirim_Ayristir(*db, kNotice.join(L("\n"))).Numara.isEmpty()) << "no layout: nothing read";
  const char* insert =
      "INSERT INTO Mail_Order_Ayar (Cari_Adi_Bas, Cari_Adi_Bit, Cari_Soyad_Bas, Cari_Soyad_Bit, Cari_Tarih_Bas,"
      " Cari_Tarih_Bit, Cari_Kart_Bas, Cari_Kart_Bit) VALUES (:a, :b, :c, :d, :e, :f, :g, :h)";
  db->exec(L(insert), {{L("a"), L("2XS:")}, {L("b"), L("S ")}, {L("c"), L("3XS:")}, {L("d"), L("S ")},
                       {L("e"), L("3XN22")}, {L("f"), L("L10")}, {L("g"), L("4XN12")}, {L("h"), L("L16")}});
  db->exec(L(insert), {{L("a"), L("1XN1")}, {L("b"), L("XE")}, {L("c"), L("1XN1")}, {L("d"), L("XE")},
                       {L("e"), L("1XN1")}, {L("f"), L("XE")}, {L("g"), L("1XN1")}, {L("h"), L("XE")}});
  for (const char* lineBreak : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineBreak[0] == '\r' ? "CR LF" : "LF");
    const Mail_Order_Bilgisi b = Bildirim_Ayristir(*db, kNotice.join(L(lineBreak)));
    EXPECT_EQ(b.Adi, L("ALİ"));
    EXPECT_EQ(b.Soyadi, L("YILMAZ"));
    EXPECT_EQ(b.Tarihi, L("01.02.2026"));
    EXPECT_EQ(b.Numara, L("4000111122223333"));
  }
}

// A number is registered once, without its blanks; an empty one or one kept
// for any customer writes nothing.
TEST_P(MailOrder, ANumberIsRegisteredOnce) {
  db->exec(L("INSERT INTO Mail_Order_Num (Mail_Order_Num, Musteri_No) VALUES ('4000111122223333', 'M2')"));
  const struct {
    const char* musteri;
    const char* numara;
    bool written;
  } cases[] = {
      {"M1", "", false},
      {"M1", "   ", false},
      {"M1", "4000111122223333", false},    // another customer's
      {"M2", " 4000111122223333 ", false},  // the customer's own
      {"M1", " 5000111122223333 ", true},
      {"M3", "5000111122223333", false},  // just registered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.musteri) + " '" + c.numara + "'");
    EXPECT_EQ(Mail_Order_Kaydet(L(c.musteri), L(c.numara)), c.written);
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Mail_Order_Num")).toInt(), 2);
  EXPECT_EQ(db->scalar(L("SELECT Musteri_No FROM Mail_Order_Num WHERE Mail_Order_Num = '5000111122223333'")).toString(),
            L("M1"));
  EXPECT_TRUE(Mail_Order_Tutuluyor(L("5000111122223333")));
  EXPECT_FALSE(Mail_Order_Tutuluyor(L("5000111122223333"), L("5000111122223333"))) << "the row's own number";
  EXPECT_FALSE(Mail_Order_Tutuluyor(L("6000111122223333")));
}
