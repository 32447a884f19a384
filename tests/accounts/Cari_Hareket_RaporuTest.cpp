// The movement list and activity report on a whole company of each engine:
// the activity report's months (a year boundary and the first of a month),
// its sums per account code and currency (a customer's number is not its
// account code), the special-code filter with a quote in it, the movement
// list's code and date ranges, two workstations on one report database, and
// the window opened from the main window's command, picking accounts and
// printing both reports.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "CustomerListFixture.h"
#include "TestSupport.h"
#include "accounts/Cari_Ara.h"
#include "accounts/Cari_Hareket_Raporu.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

namespace {

class CariHareketRaporu : public CustomerListTest {
 protected:
  void SetUp() override {
    CustomerListTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Fatura_Yol=:y"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    // A third customer whose number happens to be another one's account code.
    customer(L("120.01"), L("120.03"), L("CAN"), L("ER"), QString());
    db->exec(
        L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES "
          "('120.01', 'M1', 'ALİ', 'VELİ', 'Müşteri'), ('120.02', 'M2', 'AYŞE', 'KARA', 'Müşteri'), "
          "('120.03', '120.01', 'CAN', 'ER', 'Müşteri')"));
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    delete window;
    Fiyat_Formati.clear();
    CustomerListTest::TearDown();
  }

  void ledger(const QString& kod, const QDateTime& tarih, double borc, double alacak, const QString& doviz = L("TL"),
              const QString& kayitTur = L("A"), const QString& fatura = {}) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tarih, Borc, Alacak, Doviz, Tur, Kayit_Tur, Islem_Turu, Fatura) "
               "VALUES (:k, :t, :b, :a, :d, 'Cari', :kt, 'Tahsilat', :f)"),
             {{L("k"), kod},
              {L("t"), tarih},
              {L("b"), borc},
              {L("a"), alacak},
              {L("d"), doviz},
              {L("kt"), kayitTur},
              {L("f"), fatura}});
  }
  static QDateTime at(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

  TFormCari_Hareket_Raporu& open() {
    delete window;
    window = new TFormCari_Hareket_Raporu;
    return *window;
  }
  // The activity rows in print order:
  // "code|name|region|currency|prev month|debit|credit|prev net|month|debit|credit|month net|balance".
  static QStringList activity(Dataset& t) {
    QStringList out;
    const auto n = [&](const char* c) {
      return t.field(L(c)).isNull() ? L("-") : QString::number(t.field(L(c)).asFloat());
    };
    for (t.first(); !t.eof(); t.next())
      out << QStringList{t.field(L("Cari_Kod")).asString(),
                         t.field(L("Ad_Soyad")).asString(),
                         t.field(L("Bolge")).asString(),
                         t.field(L("Doviz")).asString(),
                         t.field(L("Onc_Ay")).asString(),
                         n("Onc_Borc"),
                         n("Onc_Alacak"),
                         n("Onc_Borc_B"),
                         t.field(L("Snr_Ay")).asString(),
                         n("Snr_Borc"),
                         n("Snr_Alacak"),
                         n("Onc_Alacak_B"),
                         n("Bakiye")}
                 .join(L("|"));
    return out;
  }
  // The list rows: "code|name|currency|date|debit".
  static QStringList movements(Dataset& q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next())
      out << QStringList{q.field(L("Car_Kod")).asString(), q.field(L("Ad")).asString(), q.field(L("Doviz")).asString(),
                         q.field(L("Tarih")).asDateTime().toString(L("dd.MM.yyyy hh")),
                         QString::number(q.field(L("Borc")).asFloat())}
                 .join(L("|"));
    return out;
  }

  TFormCari_Hareket_Raporu* window = nullptr;
};
BALMO_ON_BOTH_ENGINES(CariHareketRaporu);

}  // namespace

// The chosen month runs from its first day up to and including the chosen
// day (late on that day included); everything before is the opening, also
// across a year. Ledger rows belong to a customer by its account code: the
// rows under a customer number ("M1") belong to nobody, those under
// "120.01" to ALİ, not to CAN whose number that is. Sub-ledger rows ("M")
// stay out; the openings and the month's nets keep their signs (credit
// negative) and the balance adds them; an account moving only in
// the chosen month gets a row without opening, one moving only before keeps
// the month columns empty.
TEST_P(CariHareketRaporu, ActivityMonthsAndSumsByAccountCode) {
  ledger(L("120.01"), at(2024, 12, 31, 23), 100, 400);  // net credit 300
  ledger(L("120.01"), at(2025, 1, 1), 50, 0);
  ledger(L("120.01"), at(2025, 1, 5, 22), 0, 20);
  ledger(L("120.01"), at(2025, 1, 6), 999, 0);  // after the chosen day
  ledger(L("120.01"), at(2025, 1, 2), 999, 0, L("TL"), L("M"));
  ledger(L("M1"), at(2024, 12, 1), 999, 0);
  ledger(L("120.01"), at(2024, 6, 1), 0, 7, L("USD"));
  ledger(L("120.02"), at(2025, 1, 3), 30, 10);
  ledger(L("120.03"), at(2024, 2, 29), 5, 0);
  ledger(L("120.02"), at(2024, 3, 1, 15), 3, 0);
  ledger(L("120.02"), at(2024, 3, 2), 9, 0);

  const struct {
    QDate gun;
    const char *onc, *snr;
    QStringList rows;
  } cases[] = {
      {QDate(2025, 1, 5),
       "Aralık",
       "Ocak",
       {L("120.01|ALİ||TL|Aralık|100|400|-300|Ocak|50|20|30|-270"), L("120.02|AYŞE||TL|Aralık|12|0|12|Ocak|30|10|20|32"),
        L("120.03|CAN||TL|Aralık|5|0|5||-|-|0|5"), L("120.01|ALİ||USD|Aralık|0|7|-7||-|-|0|-7")}},
      {QDate(2025, 1, 1),
       "Aralık",
       "Ocak",
       {L("120.01|ALİ||TL|Aralık|100|400|-300|Ocak|50|0|50|-250"), L("120.02|AYŞE||TL|Aralık|12|0|12||-|-|0|12"),
        L("120.03|CAN||TL|Aralık|5|0|5||-|-|0|5"), L("120.01|ALİ||USD|Aralık|0|7|-7||-|-|0|-7")}},
      {QDate(2024, 3, 1),
       "Şubat",
       "Mart",
       {L("120.02|AYŞE||TL||-|-|0|Mart|3|0|3|3"), L("120.03|CAN||TL|Şubat|5|0|5||-|-|0|5")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gun.toString(Qt::ISODate).toStdString());
    TFormCari_Hareket_Raporu& w = open();
    w.dxDateEdit1->setDate(c.gun);
    w.Faliyet_Raporu();
    EXPECT_EQ(w.Onc_Ay, L(c.onc));
    EXPECT_EQ(w.Snr_Ay, L(c.snr));
    EXPECT_EQ(activity(*w.ADOQueryFaliyet), c.rows);
  }
}

// The balance is the opening and the month added with their signs: a
// debit opening of 700 and a month of 300 net debit stand at 1000, a credit
// opening of 300 at -300, and a credit opening overtaken by the month's
// debits turns to a debit balance.
TEST_P(CariHareketRaporu, TheBalanceAddsTheSignedOpeningAndMonth) {
  ledger(L("120.01"), at(2025, 2, 3), 900, 200);  // opening: 700 debit
  ledger(L("120.01"), at(2025, 3, 1), 500, 200);  // month: 300 debit
  ledger(L("120.02"), at(2025, 1, 9), 0, 300);    // opening: 300 credit
  ledger(L("120.03"), at(2025, 2, 20), 100, 400);  // opening: 300 credit
  ledger(L("120.03"), at(2025, 3, 10), 500, 0);    // month: 500 debit
  TFormCari_Hareket_Raporu& w = open();
  w.dxDateEdit1->setDate(QDate(2025, 3, 15));
  w.Faliyet_Raporu();
  EXPECT_EQ(activity(*w.ADOQueryFaliyet),
            (QStringList{L("120.01|ALİ||TL|Şubat|900|200|700|Mart|500|200|300|1000"),
                         L("120.02|AYŞE||TL|Şubat|0|300|-300||-|-|0|-300"),
                         L("120.03|CAN||TL|Şubat|100|400|-300|Mart|500|0|500|200")}));
}

// "Özel Kod" narrows both the openings and the month to the customers of
// that special code and labels every row with it; with the account range
// only the codes between its ends remain. The text is bound: a quote in it
// is data.
TEST_P(CariHareketRaporu, SpecialCodeAndAccountRangeFilter) {
  db->exec(L("UPDATE Musteri SET Ozel_Kod=:o WHERE Cari_Kod IN ('120.02', '120.03')"), {{L("o"), L("EGE'Lİ")}});
  for (const char* kod : {"120.01", "120.02", "120.03"}) {
    ledger(L(kod), at(2025, 2, 10), 10, 0);
    ledger(L(kod), at(2025, 3, 2), 0, 4);
  }
  const struct {
    const char *ozel, *ilk, *son;
    QStringList rows;
  } cases[] = {
      {"EGE'Lİ",
       "",
       "",
       {L("120.02|AYŞE|EGE'Lİ|TL|Şubat|10|0|10|Mart|0|4|-4|6"), L("120.03|CAN|EGE'Lİ|TL|Şubat|10|0|10|Mart|0|4|-4|6")}},
      {"EGE'Lİ", "120.03", "120.03", {L("120.03|CAN|EGE'Lİ|TL|Şubat|10|0|10|Mart|0|4|-4|6")}},
      {"",
       "120.01",
       "120.02",
       {L("120.01|ALİ||TL|Şubat|10|0|10|Mart|0|4|-4|6"), L("120.02|AYŞE||TL|Şubat|10|0|10|Mart|0|4|-4|6")}},
      {"EGE", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ozel) + " " + c.ilk + ".." + c.son);
    TFormCari_Hareket_Raporu& w = open();
    w.dxDateEdit1->setDate(QDate(2025, 3, 15));
    w.Edit7->setText(L(c.ozel));
    w.Edit1->setText(L(c.ilk));
    w.Edit4->setText(L(c.son));
    w.Faliyet_Raporu();
    EXPECT_EQ(activity(*w.ADOQueryFaliyet), c.rows);
  }
}

// The movement list: every ledger row of the register's accounts between
// the two codes (either end open), sub-ledger rows included, with the
// account's name, in currency, account and date order; with "Tarih" only
// the days between the dates, the last one whole.
TEST_P(CariHareketRaporu, MovementListRanges) {
  ledger(L("120.02"), at(2025, 3, 2), 2, 0);
  ledger(L("120.01"), at(2025, 3, 1), 1, 0, L("TL"), L("M"));
  ledger(L("120.01"), at(2025, 3, 3, 23), 3, 0);
  ledger(L("120.03"), at(2025, 3, 4), 4, 0, L("USD"));
  ledger(L("120.01"), at(2025, 2, 28, 23), 5, 0);
  ledger(L("999"), at(2025, 3, 2), 6, 0);  // no such account

  const struct {
    const char *ilk, *son;
    bool tarih;
    QStringList rows;
  } cases[] = {
      {"",
       "",
       false,
       {L("120.01|ALİ|TL|28.02.2025 23|5"), L("120.01|ALİ|TL|01.03.2025 00|1"), L("120.01|ALİ|TL|03.03.2025 23|3"),
        L("120.02|AYŞE|TL|02.03.2025 00|2"), L("120.03|CAN|USD|04.03.2025 00|4")}},
      {"120.02", "", false, {L("120.02|AYŞE|TL|02.03.2025 00|2"), L("120.03|CAN|USD|04.03.2025 00|4")}},
      {"",
       "120.02",
       true,
       {L("120.01|ALİ|TL|01.03.2025 00|1"), L("120.01|ALİ|TL|03.03.2025 23|3"), L("120.02|AYŞE|TL|02.03.2025 00|2")}},
      {"120.01", "120.01", true, {L("120.01|ALİ|TL|01.03.2025 00|1"), L("120.01|ALİ|TL|03.03.2025 23|3")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ilk) + ".." + c.son + (c.tarih ? " dated" : ""));
    TFormCari_Hareket_Raporu& w = open();
    w.Edit1->setText(L(c.ilk));
    w.Edit4->setText(L(c.son));
    w.CheckBox1->setChecked(c.tarih);
    w.DateTimePicker1->setDate(QDate(2025, 3, 1));
    w.DateTimePicker2->setDate(QDate(2025, 3, 3));
    w.Hareket_Listesi();
    EXPECT_EQ(movements(*w.ADOQueryCari_Hareket), c.rows);
  }
}

// Two workstations on one report database: each run empties and fills only
// its own rows of the work table; the permanent table holds no one's.
TEST_P(CariHareketRaporu, EachSessionKeepsItsOwnRows) {
  ledger(L("120.01"), at(2025, 3, 2), 8, 0);
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Faliyet_Raporu"));
  other.exec(L("INSERT INTO Faliyet_Raporu (Cari_Kod, Doviz, Onc_Borc_B, Onc_Alacak_B) VALUES ('BAŞKA', 'TL', 1, 0)"));
  TFormCari_Hareket_Raporu& w = open();
  w.dxDateEdit1->setDate(QDate(2025, 3, 10));
  w.Faliyet_Raporu();
  EXPECT_EQ(activity(*w.ADOQueryFaliyet), QStringList{L("120.01|ALİ||TL||-|-|0|Mart|8|0|8|8")});
  EXPECT_EQ(other.scalar(L("SELECT Cari_Kod FROM Faliyet_Raporu")).toString(), L("BAŞKA"));
  EXPECT_EQ(other.scalar(L("SELECT COUNT(*) FROM Faliyet_Raporu")).toInt(), 1);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Faliyet_Raporu")).toInt(), 0);
}

// The main window's "Cari Hareket Raporu" opens the window as its child on
// today's dates; the first picker fills both ends, the second only the last,
// and a cancel clears its own end. "Tamam" previews the list or, with
// "Faliyet Raporu", the activity report; closing frees the window.
TEST_P(CariHareketRaporu, OpensFromItsCommandAndPrintsBothReports) {
  ledger(L("120.01"), at(2025, 2, 10), 100, 0, L("TL"), L("A"), L("FT-17"));
  ledger(L("120.02"), at(2025, 3, 2), 0, 40);
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("dxBarButton50Click")));
  TFormCari_Hareket_Raporu* w = FormCari_Hareket_Raporu;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(frame.childWindows().contains(w));
  EXPECT_EQ(w->windowTitle(), L("Cari Hareket Raporu"));
  for (DateEdit* d : {w->DateTimePicker1, w->DateTimePicker2, w->dxDateEdit1})
    EXPECT_EQ(d->date(), QDate::currentDate()) << d->objectName().toStdString();
  EXPECT_FALSE(w->CheckBox1->isChecked());
  EXPECT_FALSE(w->CheckBox2->isChecked());

  dialogs::Script script;
  // A picker answered with the code typed into it, or cancelled without one.
  const auto pick = [&](QPushButton* button, const QString& code) {
    script.onDialog([&](QDialog& d) {
      auto* picker = qobject_cast<TFormCari_Ara*>(&d);
      EXPECT_NE(picker, nullptr) << d.objectName().toStdString();
      if (!picker || code.isEmpty()) return int(QDialog::Rejected);
      showActive(picker);
      picker->Edit1->setText(code);
      picker->accept();
      return picker->result();
    });
    button->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  };
  const auto ends = [&] {
    return QStringList{w->Edit1->text(), w->Edit2->text(), w->Edit3->text(),
                       w->Edit4->text(), w->Edit5->text(), w->Edit6->text()}
        .join(L("|"));
  };
  pick(w->BitBtn1, L("120.01"));
  EXPECT_EQ(ends(), L("120.01|ALİ|VELİ|120.01|ALİ|VELİ"));
  pick(w->BitBtn4, L("120.02"));
  EXPECT_EQ(ends(), L("120.01|ALİ|VELİ|120.02|AYŞE|KARA"));
  pick(w->BitBtn4, QString());
  EXPECT_EQ(ends(), L("120.01|ALİ|VELİ|||"));
  pick(w->BitBtn4, L("120.02"));
  pick(w->BitBtn1, QString());
  EXPECT_EQ(ends(), L("|||120.02|AYŞE|KARA"));
  shot(*w, "cari_hareket_raporu");

  const auto print = [&](const QString& pdf) {
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn2->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    return pdfText(pdf);
  };
  const QString liste = print(home.path() + L("/liste.pdf"));
  for (const char* text : {"Cari Hareket Listesi", "120.01", "ALİ", "FT-17", "100,00", "40,00"})
    EXPECT_TRUE(liste.contains(L(text))) << text << "\n" << liste.toStdString();

  w->CheckBox2->setChecked(true);
  w->dxDateEdit1->setDate(QDate(2025, 3, 15));
  const QString faliyet = print(home.path() + L("/faliyet.pdf"));
  for (const char* text : {"Faliyet Raporu", "15.03.2025", "Şubat", "Mart", "AYŞE", "100,00", "-40,00"})
    EXPECT_TRUE(faliyet.contains(L(text))) << text << "\n" << faliyet.toStdString();

  w->BitBtn3->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormCari_Hareket_Raporu, nullptr);
  window = nullptr;
}

// The date range typed into the window opened from its command, as the user
// types it: "01.03.2025" over the first date, "03032025" over the second;
// "31.02.2025" is refused with its message and the box keeps its date and
// the focus. The list then holds the days typed, the last one whole.
TEST_P(CariHareketRaporu, TypedDatesRangeTheMovementList) {
  ledger(L("120.01"), at(2025, 2, 28, 23), 5, 0);
  ledger(L("120.01"), at(2025, 3, 1), 1, 0);
  ledger(L("120.01"), at(2025, 3, 3, 23), 3, 0);
  ledger(L("120.01"), at(2025, 3, 4), 4, 0);
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  showActive(&frame);
  ASSERT_TRUE(frame.runCommand(L("dxBarButton50Click")));
  TFormCari_Hareket_Raporu* w = FormCari_Hareket_Raporu;
  ASSERT_NE(w, nullptr);
  w->CheckBox1->setChecked(true);

  dialogs::Script script;
  // Into a date box as Tab brings the user there: the whole date selected.
  const auto typeDate = [&](DateEdit* box, const char* keys, Qt::Key leave) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    ASSERT_EQ(focused(), box);
    typeIntoFocus(L(keys));
    press(leave);
  };
  typeDate(w->DateTimePicker1, "01.03.2025", Qt::Key_Tab);
  EXPECT_EQ(w->DateTimePicker1->date(), QDate(2025, 3, 1));
  EXPECT_NE(focused(), w->DateTimePicker1);
  typeDate(w->DateTimePicker2, "31.02.2025", Qt::Key_Tab);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, L("'31.02.2025' Geçerli Bir Tarih Değil...!"));
  EXPECT_EQ(focused(), w->DateTimePicker2);
  EXPECT_EQ(w->DateTimePicker2->date(), QDate::currentDate());
  EXPECT_EQ(w->DateTimePicker2->text(), L("31.02.2025"));
  typeDate(w->DateTimePicker2, "03032025", Qt::Key_Return);
  EXPECT_EQ(w->DateTimePicker2->date(), QDate(2025, 3, 3));
  EXPECT_EQ(w->DateTimePicker2->text(), L("03.03.2025"));
  EXPECT_EQ(script.shown().size(), 1);

  w->Hareket_Listesi();
  EXPECT_EQ(movements(*w->ADOQueryCari_Hareket),
            (QStringList{L("120.01|ALİ|TL|01.03.2025 00|1"), L("120.01|ALİ|TL|03.03.2025 23|3")}));

  w->BitBtn3->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormCari_Hareket_Raporu, nullptr);
  window = nullptr;
}
