// The receipt line search: the caption from the kind, the list of the
// kind's lines, the filter by account, date and description with every text
// taken as itself, the quick account search, the account pick, and the
// ways a line is chosen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "PaymentsFixture.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "payments/TahMakAra.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"

namespace {

class TahMakAra : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    const struct {
      int makbuz;
      const char *kind, *cari, *tarih, *aciklama;
    } lines[] = {
        {1, "Tahsilat", "M100", "2026-03-01", "KİRA MART"},
        {1, "Tahsilat", "M200", "2026-03-05", "O'NEIL AVANS"},
        {2, "Tahsilat", "M%1", "2026-03-10", "%10 İSKONTO"},
        {3, "Tahsilat", "N300", "2026-02-20", "KİRA ŞUBAT"},
        {4, "Tediye", "M100", "2026-03-02", "KİRA MART"},
    };
    for (const auto& l : lines)
      db->exec(L("INSERT INTO Taksilat_Alt (Makbuz_No, Islem_Turu, Car_Kod, Tarih, Aciklama, Ad, Soyad, Miktar, Doviz) "
                 "VALUES (:m, :k, :c, :t, :a, 'AD', 'SOYAD', 10, 'TL')"),
               {{L("m"), l.makbuz},
                {L("k"), L(l.kind)},
                {L("c"), L(l.cari)},
                {L("t"), QDateTime(QDate::fromString(L(l.tarih), Qt::ISODate), QTime(15, 30))},
                {L("a"), L(l.aciklama)}});
  }

  void quickSearch(bool on) {
    db->exec(L("UPDATE Sistem SET Hizli_Fat_Ara=:v"), {{L("v"), on ? L("True") : L("False")}});
    DataModule2->TableSistem.requery();
  }

  static WindowRequest request() {
    WindowRequest r{L("TFormTahMakAra")};
    r.kind = L("Tahsilat");
    return r;
  }

  // The accounts and descriptions the list shows, in its order: "M100 KİRA MART,...".
  static QString listed(TFormTahMakAra& d) {
    QStringList out;
    Dataset& t = d.TableTahsilatMak;
    for (int r = 0; r < d.dxDBGrid1->model()->rowCount(); ++r) {
      const int row = d.dxDBGrid1->datasetRow(r);
      out << t.valueAt(row, t.field(L("Car_Kod")).index()).toString() + L(" ") +
                 t.valueAt(row, t.field(L("Aciklama")).index()).toString();
    }
    return out.join(L(","));
  }
};
BALMO_ON_BOTH_ENGINES(TahMakAra);

}  // namespace

// Shown: the caption is the kind's, every line of the kind is listed by
// date whatever the boxes hold, both date boxes stand on today.
TEST_P(TahMakAra, OpensOnEveryLineOfTheKind) {
  run<TFormTahMakAra>(request(), [this](TFormTahMakAra& d) {
    EXPECT_EQ(d.windowTitle(), L("Tahsilat Ara"));
    EXPECT_EQ(d.SpeedButton1->text(), L("Filitrele(F11)"));
    EXPECT_EQ(d.BitBtn1->text(), L("Kapat (Esc)"));
    EXPECT_EQ(d.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(d.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(listed(d), L("N300 KİRA ŞUBAT,M100 KİRA MART,M200 O'NEIL AVANS,M%1 %10 İSKONTO"));
    screenshot(d, "tahmakara");
    press(Qt::Key_Escape);
  });
}

// The grid's grouping strip is shown: the lines grouped by account get a
// heading per account, and the list itself keeps its rows.
TEST_P(TahMakAra, TheLinesGroupByAColumn) {
  run<TFormTahMakAra>(request(), [](TFormTahMakAra& d) {
    auto* strip = d.dxDBGrid1->findChild<QWidget*>(L("groupPanel"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    d.dxDBGrid1->setGroupColumn(L("Car_Kod"));
    int headings = 0;
    for (int r = 0; r < d.dxDBGrid1->model()->rowCount(); ++r)
      if (d.dxDBGrid1->datasetRow(r) < 0) ++headings;
    EXPECT_EQ(headings, 4);
    EXPECT_EQ(d.TableTahsilatMak.recordCount(), 4);
    press(Qt::Key_Escape);
  });
}

// The filter (F11) by each box, the texts taken as they are typed: a quote
// and a "%" are characters like any other; an exact account code unless the
// quick search is on; the date range counts whole days.
TEST_P(TahMakAra, FilterNarrowsByAccountDateAndDescription) {
  const struct {
    const char* why;
    bool quick;
    const char *cari, *aciklama;
    bool dates;
    QDate from, to;
    const char* listed;
  } cases[] = {
      {"nothing set: every line of the kind", false, "", "", false, {}, {},
       "N300 KİRA ŞUBAT,M100 KİRA MART,M200 O'NEIL AVANS,M%1 %10 İSKONTO"},
      {"an exact account", false, "M100", "", false, {}, {}, "M100 KİRA MART"},
      {"no prefix without the quick search", false, "M", "", false, {}, {}, ""},
      {"a prefix with it", true, "M", "", false, {}, {}, "M100 KİRA MART,M200 O'NEIL AVANS,M%1 %10 İSKONTO"},
      {"a % in the account is itself", true, "M%", "", false, {}, {}, "M%1 %10 İSKONTO"},
      {"a quote in the description", false, "", "O'N", false, {}, {}, "M200 O'NEIL AVANS"},
      {"a % in the description is itself", false, "", "%1", false, {}, {}, "M%1 %10 İSKONTO"},
      {"a description prefix", false, "", "KİRA", false, {}, {}, "N300 KİRA ŞUBAT,M100 KİRA MART"},
      {"whole days of the range", false, "", "", true, QDate(2026, 3, 1), QDate(2026, 3, 5),
       "M100 KİRA MART,M200 O'NEIL AVANS"},
      {"all three", true, "M", "KİRA", true, QDate(2026, 2, 1), QDate(2026, 3, 31), "M100 KİRA MART"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    quickSearch(c.quick);
    run<TFormTahMakAra>(request(), [&](TFormTahMakAra& d) {
      retype(d.Edit1, L(c.cari));
      retype(d.Edit3, L(c.aciklama));
      d.CheckBox1->setChecked(c.dates);
      if (c.dates) {
        d.DateTimePicker1->setDate(c.from);
        d.DateTimePicker2->setDate(c.to);
      }
      d.Edit3->setFocus();
      press(Qt::Key_F11);
      EXPECT_EQ(listed(d), L(c.listed));
      press(Qt::Key_Escape);
    });
  }
}

// With the quick search each keystroke in the account narrows the list.
TEST_P(TahMakAra, QuickSearchFiltersAsTheAccountIsTyped) {
  quickSearch(true);
  run<TFormTahMakAra>(request(), [](TFormTahMakAra& d) {
    EXPECT_EQ(focused(), d.Edit1);
    typeIntoFocus(L("m"));
    EXPECT_EQ(d.Edit1->text(), L("M"));
    EXPECT_EQ(listed(d), L("M100 KİRA MART,M200 O'NEIL AVANS,M%1 %10 İSKONTO"));
    typeIntoFocus(L("2"));
    EXPECT_EQ(listed(d), L("M200 O'NEIL AVANS"));
    press(Qt::Key_Escape);
  });
}

// F2 anywhere, Enter in the list and a double click choose the current
// line, whose row carries its receipt and its own number; Esc chooses
// nothing.
TEST_P(TahMakAra, ChoosesTheLineTheListIsOn) {
  const qint64 o_neil =
      db->scalar(L("SELECT Kayit_No FROM Taksilat_Alt WHERE Car_Kod='M200'")).toLongLong();
  const struct {
    const char* how;
    std::function<void(TFormTahMakAra&)> act;
  } ways[] = {
      {"F2", [](TFormTahMakAra&) { press(Qt::Key_F2); }},
      {"Enter in the list",
       [](TFormTahMakAra& d) {
         EXPECT_EQ(focused(), d.dxDBGrid1->view());
         press(Qt::Key_Return);
       }},
      {"double click",
       [](TFormTahMakAra& d) {
         QTableView* v = d.dxDBGrid1->view();
         const QRect cell = v->visualRect(v->currentIndex());
         // A double click as the system delivers it: a click, then the second press.
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
         QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    const Outcome out = run<TFormTahMakAra>(request(), [&](TFormTahMakAra& d) {
      d.Edit3->setFocus();
      press(Qt::Key_Down);  // to the list
      EXPECT_EQ(focused(), d.dxDBGrid1->view());
      ASSERT_TRUE(d.TableTahsilatMak.locate(L("Kayit_No"), o_neil));
      w.act(d);
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(out.result, QDialog::Accepted);
    const QVariantMap row = out.choice.toMap();
    EXPECT_EQ(row.value(L("Kayit_No")).toLongLong(), o_neil);
    EXPECT_EQ(row.value(L("Makbuz_No")).toInt(), 1);
  }
  const Outcome none = run<TFormTahMakAra>(request(), [](TFormTahMakAra&) { press(Qt::Key_Escape); });
  EXPECT_EQ(none.result, QDialog::Rejected);
  EXPECT_FALSE(none.choice.isValid());
}

// F5 in the account box opens the account search: its choice fills the code
// and the name, a cancel empties both.
TEST_P(TahMakAra, AccountPickFillsOrEmptiesTheAccountBoxes) {
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& w = dynamic_cast<TFormTahMakAra&>(d);
    showActive(&w, w.Edit1);
    press(Qt::Key_F5);
    EXPECT_EQ(w.Edit1->text(), L("M200"));
    EXPECT_EQ(w.Edit2->text(), L("AHMET YILMAZ"));
    press(Qt::Key_F5);
    EXPECT_EQ(w.Edit1->text(), QString());
    EXPECT_EQ(w.Edit2->text(), QString());
    return int(QDialog::Rejected);
  });
  script.onDialog([](QDialog& d) {
    EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
    d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("M200")}, {L("Ad"), L("AHMET")}, {L("Soyad"), L("YILMAZ")}});
    return int(QDialog::Accepted);
  });
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  WindowRequest r = request();
  r.showing = Showing::Modal;
  r.owner = &owner;
  EXPECT_EQ(windows::exec(r), QDialog::Rejected);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}
