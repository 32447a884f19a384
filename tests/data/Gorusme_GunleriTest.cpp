// The customers' meeting-day schedule: the defaults of a new row, the field
// rules that keep one kind of schedule from mixing with those it cannot be
// combined with, the refusal of a row without any schedule, and the list
// standing on the saved row.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"

namespace {

class GorusmeGunleri : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Gorusme_Gunleri"});
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Tel) VALUES ('N1', 'Ayşe', 'Yılmaz', '212')"));
    db->forgetCatalogue();
    createModules();
    rows().open();
  }

  static Dataset& rows() { return DataModule2->ADOQueryMus_Gorusme; }
  static void set(const char* field, const QVariant& value) { rows().field(L(field)).setValue(value); }

  // The schedule as "date|month|day|weekday|month end".
  static QString schedule() {
    Field& t = rows().field(L("Tarih"));
    return (t.isNull() ? L("-") : t.asDateTime().date().toString(Qt::ISODate)) + L("|") +
           QString::number(numberOf(rows(), L("Ay"))) + L("|") + QString::number(numberOf(rows(), L("Gun"))) + L("|") +
           textOf(rows(), L("Haftanin_Gunu")) + L("|") + textOf(rows(), L("Ay_Sonu"));
  }
};
BALMO_ON_BOTH_ENGINES(GorusmeGunleri);

const QDateTime kDate(QDate(2025, 3, 14), QTime(0, 0));

}  // namespace

TEST_P(GorusmeGunleri, TheFieldRulesKeepOneKindOfSchedule) {
  // Each case starts from a new row with a date or with a rule, then types.
  const struct {
    const char* name;
    bool startWithDate;
    std::function<void()> typing;
    const char* expected;
  } cases[] = {
      {"a new row", false, [] {}, "-|0|0|Haftanın Günü|False"},
      {"a day clears the date", true, [] { set("Gun", 15); }, "-|0|15|Haftanın Günü|False"},
      {"a month clears the date", true, [] { set("Ay", 6); }, "-|6|0|Haftanın Günü|False"},
      {"a date clears the rule", false,
       [] {
         set("Ay", 6);
         set("Gun", 15);
         set("Tarih", kDate);
       },
       "2025-03-14|0|0|Haftanın Günü|False"},
      {"a weekday clears the date", true, [] { set("Haftanin_Gunu", L("Pazartesi")); }, "-|0|0|Pazartesi|False"},
      {"a weekday keeps the month and clears day and month end", false,
       [] {
         set("Ay", 6);
         set("Gun", 15);
         set("Ay_Sonu", L("True"));
         set("Haftanin_Gunu", L("Salı"));
       },
       "-|6|0|Salı|False"},
      {"the month end keeps the month and clears the day", false,
       [] {
         set("Ay", 6);
         set("Haftanin_Gunu", L("Salı"));
         set("Gun", 15);
         set("Ay_Sonu", L("True"));
       },
       "-|6|0|Haftanın Günü|True"},
      {"a day clears weekday and month end", false,
       [] {
         set("Haftanin_Gunu", L("Salı"));
         set("Gun", 3);
       },
       "-|0|3|Haftanın Günü|False"},
      {"month 13 becomes 0", false, [] { set("Ay", 13); }, "-|0|0|Haftanın Günü|False"},
      {"day 32 becomes 0 and the date stays", true, [] { set("Gun", 32); }, "2025-03-14|0|0|Haftanın Günü|False"},
      {"a negative day becomes 0", false, [] { set("Gun", -1); }, "-|0|0|Haftanın Günü|False"},
      {"clearing the date keeps the rest", false,
       [] {
         set("Ay", 2);
         set("Tarih", QVariant());
       },
       "-|2|0|Haftanın Günü|False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rows().append();
    EXPECT_EQ(textOf(rows(), L("Tatil_Politikasi")), L("Aynı Gün"));
    if (c.startWithDate) {
      set("Tarih", kDate);
      ASSERT_EQ(schedule(), L("2025-03-14|0|0|Haftanın Günü|False"));
    }
    c.typing();
    EXPECT_EQ(schedule(), L(c.expected));
    rows().cancel();
  }
}

// A row with any schedule is saved and the list stands on it; a row without
// one is refused with its box, and stays as typed.
TEST_P(GorusmeGunleri, ARowWithoutAScheduleIsRefused) {
  dialogs::Script script;
  rows().append();
  set("Musteri_no", L("N1"));
  set("Aciklama", L("boş"));
  EXPECT_THROW(rows().post(), Abort);
  EXPECT_EQ(rows().state(), DatasetState::Insert);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Information);
  EXPECT_EQ(script.shown().at(0).caption, L("Tarih Eksikliği"));
  EXPECT_EQ(script.shown().at(0).text, L("Lütfen Tarih Belirttikten Sonra Kaydet Butonuna Basınız...!"));
  // An emptied weekday is no schedule either.
  set("Haftanin_Gunu", QString());
  EXPECT_THROW(rows().post(), Abort);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Gorusme_Gunleri")).toInt(), 0);

  const struct {
    const char* field;
    QVariant value;
  } schedules[] = {{"Ay", 6}, {"Gun", 1}, {"Haftanin_Gunu", L("Cuma")}, {"Ay_Sonu", L("True")}, {"Tarih", kDate}};
  for (const auto& s : schedules) {
    SCOPED_TRACE(s.field);
    if (!rows().editing()) rows().append();
    set("Musteri_no", L("N1"));
    set(s.field, s.value);
    rows().post();
    EXPECT_EQ(rows().state(), DatasetState::Browse);
    EXPECT_EQ(textOf(rows(), L("Ad")), L("Ayşe"));  // read again with the customer's columns
    EXPECT_EQ(rows().field(L("Kayit_no")).asInteger(),
              db->scalar(L("SELECT MAX(Kayit_no) FROM Gorusme_Gunleri")).toLongLong());
  }
  EXPECT_EQ(rows().recordCount(), 5);
  EXPECT_EQ(script.shown().size(), 2);
}
