// The slip line search: the caption from the kind, every line of the kind
// at first, the filter by account, slip date, due date and document number
// with every text taken as itself, the refusal of a document of the other
// kind, the lines whose card has moved on, the account pick and the ways a
// line is chosen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "ChequesFixture.h"
#include "cheques/CekSenetAra.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"

namespace {

class CekSenetAra : public ChequesTest {
 protected:
  void SetUp() override {
    ChequesTest::SetUp();
    if (HasFatalFailure()) return;
    account("M100", "AHMET", "YILMAZ");
    account("M10", "AYŞE", "KAYA");
    account("O'NEIL", "JOHN", "O'NEIL");
    const QDate today = QDate::currentDate();
    card("C-001", "Çek", today, 100);
    card("CX01", "Çek", QDate(2026, 5, 1), 200);
    card("C%01", "Çek", QDate(2026, 4, 1), 300);
    card("C_01", "Çek", QDate(2026, 5, 1), 400);
    card("S-001", "Senet", today, 500);
    alis1 = slip("Çek Alınması", at("2026-03-01", 15));
    const qint64 alis2 = slip("Çek Alınması", at("2026-03-10"));
    const qint64 alis3 = slip("Çek Alınması", at("2026-03-12"));
    const qint64 ciro = slip("Çek Verilmesi", at("2026-03-15"));
    const qint64 senet = slip("Senet Alınması", at("2026-03-01"));
    movedOnLine = line(alis1, "C-001", "M100", "Çek Portföye Alındı", 0);
    cx01Line = line(alis1, "CX01", "M10", "Çek Portföye Alındı", 0);
    line(alis2, "C%01", "O'NEIL", "Çek Portföye Alındı", 0);
    line(alis3, "C_01", "M100", "Çek Portföye Alındı", 0);
    line(ciro, "C-001", "O'NEIL", "Çek Ciro Edildi", 1);
    line(senet, "S-001", "M100", "Senet Portföye Alındı", 0);
  }

  static WindowRequest request(const char* kind = "Çek Alınması") {
    WindowRequest r{QStringLiteral("TFormCekSenetAra")};
    r.kind = QString::fromUtf8(kind);
    return r;
  }

  // The documents and accounts the list shows, in its order: "C-001 M100,...".
  static QString listed(TFormCekSenetAra& d) {
    QStringList out;
    Dataset& t = d.QueryCekSenetAra;
    for (int r = 0; r < d.dxDBGrid1->model()->rowCount(); ++r) {
      const int row = d.dxDBGrid1->datasetRow(r);
      out << t.valueAt(row, t.field(L("Portfoy")).index()).toString() + L(" ") +
                 t.valueAt(row, t.field(L("Car_Kod")).index()).toString();
    }
    return out.join(L(","));
  }

  qint64 alis1 = 0, movedOnLine = 0, cx01Line = 0;
};
BALMO_ON_BOTH_ENGINES(CekSenetAra);

}  // namespace

// Shown: the caption is the kind's (or the opener's), every line of the
// kind by slip date and number, the names from the account register, the
// date choice on "Önemsiz", both dates today and the list focused.
TEST_P(CekSenetAra, OpensOnEveryLineOfTheKind) {
  run<TFormCekSenetAra>(request(), [](TFormCekSenetAra& d) {
    EXPECT_EQ(d.windowTitle(), L("Çek Alınması Ara"));
    EXPECT_EQ(d.SpeedButton1->text(), L("Filitrele (F11)"));
    EXPECT_EQ(d.BitBtn1->text(), L("Kapat (Esc)"));
    EXPECT_EQ(d.ComboBox1->currentText(), L("Önemsiz"));
    EXPECT_EQ(d.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(d.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(focused(), d.dxDBGrid1->view());
    EXPECT_EQ(listed(d), L("C-001 M100,CX01 M10,C%01 O'NEIL,C_01 M100"));
    ASSERT_TRUE(d.QueryCekSenetAra.locate(L("Portfoy"), L("C%01")));
    EXPECT_EQ(d.QueryCekSenetAra.value(L("Ad")).toString(), L("JOHN"));
    EXPECT_EQ(d.QueryCekSenetAra.value(L("Soyad")).toString(), L("O'NEIL"));
    EXPECT_DOUBLE_EQ(d.QueryCekSenetAra.value(L("Tutar")).toDouble(), 300);
    press(Qt::Key_Escape);
  });
  WindowRequest other = request("Çek Verilmesi");
  other.caption = L("Çek-Senet Ödeme Ara");
  run<TFormCekSenetAra>(other, [](TFormCekSenetAra& d) {
    EXPECT_EQ(d.windowTitle(), L("Çek-Senet Ödeme Ara"));
    EXPECT_EQ(listed(d), L("C-001 O'NEIL"));
    press(Qt::Key_Escape);
  });
}

// The filter (F11) by each box, the texts taken as typed: a quote, "%" and
// "_" are characters like any other; the account is an exact code; the
// dates count whole days of the slip date or of the card's due date.
TEST_P(CekSenetAra, FilterNarrowsByAccountDatesAndDocument) {
  const QDate today = QDate::currentDate();
  const struct {
    const char* why;
    const char *cari, *portfoy;
    int dates;  // 0 none, 1 slip date, 2 due date
    QDate from, to;
    const char* listed;
  } cases[] = {
      {"nothing set: every line of the kind", "", "", 0, {}, {}, "C-001 M100,CX01 M10,C%01 O'NEIL,C_01 M100"},
      {"an exact account", "M100", "", 0, {}, {}, "C-001 M100,C_01 M100"},
      {"no account prefix", "M10", "", 0, {}, {}, "CX01 M10"},
      {"a quote in the account", "O'NEIL", "", 0, {}, {}, "C%01 O'NEIL"},
      {"a document prefix", "", "C", 0, {}, {}, "C-001 M100,CX01 M10,C%01 O'NEIL,C_01 M100"},
      {"a % in the document is itself", "", "C%", 0, {}, {}, "C%01 O'NEIL"},
      {"a _ in the document is itself", "", "C_", 0, {}, {}, "C_01 M100"},
      {"an unknown document", "", "ZZ", 0, {}, {}, ""},
      {"the whole slip day", "", "", 1, QDate(2026, 3, 1), QDate(2026, 3, 1), "C-001 M100,CX01 M10"},
      {"a slip date range", "", "", 1, QDate(2026, 3, 2), QDate(2026, 3, 12), "C%01 O'NEIL,C_01 M100"},
      {"due today whatever the slip date", "", "", 2, today, today, "C-001 M100"},
      {"account and due dates", "M100", "", 2, QDate(2026, 4, 1), QDate(2026, 5, 31), "C_01 M100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    run<TFormCekSenetAra>(request(), [&](TFormCekSenetAra& d) {
      retype(d.Edit1, QString::fromUtf8(c.cari));
      retype(d.Edit3, QString::fromUtf8(c.portfoy));
      d.ComboBox1->setCurrentIndex(c.dates);
      if (c.dates) {
        d.DateTimePicker1->setDate(c.from);
        d.DateTimePicker2->setDate(c.to);
      }
      d.Edit1->setFocus();
      press(Qt::Key_F11);
      EXPECT_EQ(listed(d), QString::fromUtf8(c.listed));
      EXPECT_TRUE(messages().isEmpty());
      press(Qt::Key_Escape);
    });
  }
}

// A document number of a note in a cheque slip's search is refused with a
// message and the list stays; in the note slip's search it is found.
TEST_P(CekSenetAra, RefusesADocumentOfTheOtherKind) {
  run<TFormCekSenetAra>(request(), [](TFormCekSenetAra& d) {
    retype(d.Edit3, L("S-001"));
    press(Qt::Key_F11);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, L("Evrak Türü"));
    EXPECT_TRUE(shown[0].text.contains(L("S-001"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(L("Senet"))) << shown[0].text.toStdString();
    EXPECT_EQ(listed(d), L("C-001 M100,CX01 M10,C%01 O'NEIL,C_01 M100"));
    EXPECT_EQ(focused(), d.Edit3);
    press(Qt::Key_Escape);
  });
  run<TFormCekSenetAra>(request("Senet Alınması"), [](TFormCekSenetAra& d) {
    retype(d.Edit3, L("S-001"));
    press(Qt::Key_F11);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(listed(d), L("S-001 M100"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(TFormCekSenetAra::documentKindOf(L("Çek Alınması")), L("Çek"));
  EXPECT_EQ(TFormCekSenetAra::documentKindOf(L("Senet Verilmesi")), L("Senet"));
  EXPECT_EQ(TFormCekSenetAra::documentKindOf(L("Çek-Senet Ödeme")), QString());
}

// A line whose card has moved on by a later slip is drawn on red; the
// card's last movement keeps the grid's colours.
TEST_P(CekSenetAra, MarksLinesWhoseCardHasMovedOn) {
  run<TFormCekSenetAra>(request(), [](TFormCekSenetAra& d) {
    QAbstractItemModel* m = d.dxDBGrid1->model();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    for (int r = 1; r < 4; ++r) {
      SCOPED_TRACE(r);
      EXPECT_NE(m->data(m->index(r, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    }
    press(Qt::Key_Escape);
  });
}

// Enter anywhere, F2 and a double click choose the current line: its slip
// and its own number; Esc chooses nothing; OK on an empty list chooses
// slip 0, which the slip does not find.
TEST_P(CekSenetAra, ChoosesTheLineTheListIsOn) {
  const struct {
    const char* how;
    std::function<void(TFormCekSenetAra&)> act;
  } ways[] = {
      {"Enter in the account box",
       [](TFormCekSenetAra& d) {
         d.Edit1->setFocus();
         press(Qt::Key_Return);
       }},
      {"F2 in the list", [](TFormCekSenetAra&) { press(Qt::Key_F2); }},
      {"double click",
       [](TFormCekSenetAra& d) {
         QTableView* v = d.dxDBGrid1->view();
         const QRect cell = v->visualRect(v->currentIndex());
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
         QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    const Outcome out = run<TFormCekSenetAra>(request(), [&](TFormCekSenetAra& d) {
      d.Edit3->setFocus();
      press(Qt::Key_Down);  // to the list
      EXPECT_EQ(focused(), d.dxDBGrid1->view());
      ASSERT_TRUE(d.QueryCekSenetAra.locate(L("Portfoy"), L("CX01")));
      w.act(d);
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(out.result, QDialog::Accepted);
    const QVariantMap row = out.choice.toMap();
    EXPECT_EQ(row.value(L("C_Kayit_No")).toLongLong(), alis1);
    EXPECT_EQ(row.value(L("Kayit_No")).toLongLong(), cx01Line);
  }
  const Outcome none = run<TFormCekSenetAra>(request(), [](TFormCekSenetAra&) { press(Qt::Key_Escape); });
  EXPECT_EQ(none.result, QDialog::Rejected);
  EXPECT_FALSE(none.choice.isValid());

  const Outcome empty = run<TFormCekSenetAra>(request(), [](TFormCekSenetAra& d) {
    retype(d.Edit1, L("YOK"));
    press(Qt::Key_F11);
    EXPECT_EQ(listed(d), QString());
    press(Qt::Key_Return);
  });
  EXPECT_EQ(empty.result, QDialog::Accepted);
  EXPECT_EQ(empty.choice.toMap().value(L("C_Kayit_No")).toLongLong(), 0);
}

// F5 in the account box opens the account search: its choice fills the
// code and the name, a cancel empties both, and F11 then lists every
// account again.
TEST_P(CekSenetAra, AccountPickFillsOrEmptiesTheAccountBoxes) {
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& w = dynamic_cast<TFormCekSenetAra&>(d);
    showActive(&w, w.Edit1);
    press(Qt::Key_F5);
    EXPECT_EQ(w.Edit1->text(), L("M100"));
    EXPECT_EQ(w.Edit2->text(), L("AHMET YILMAZ"));
    EXPECT_EQ(listed(w), L("C-001 M100,CX01 M10,C%01 O'NEIL,C_01 M100"));  // nothing filtered until F11
    press(Qt::Key_F11);
    EXPECT_EQ(listed(w), L("C-001 M100,C_01 M100"));
    press(Qt::Key_F5);
    EXPECT_EQ(w.Edit1->text(), QString());
    EXPECT_EQ(w.Edit2->text(), QString());
    press(Qt::Key_F11);
    EXPECT_EQ(listed(w), L("C-001 M100,CX01 M10,C%01 O'NEIL,C_01 M100"));
    return int(QDialog::Rejected);
  });
  script.onDialog([](QDialog& d) {
    EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
    d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("M100")}, {L("Ad"), L("AHMET")}, {L("Soyad"), L("YILMAZ")}});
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
