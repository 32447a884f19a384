// The transfer voucher search opened by name as the voucher window opens it,
// owned by a window of the main window, on a whole company of each engine:
// which lines each filter leaves (whole days at both ends, every value
// bound), a voucher listed once per matching line, the account pick, the
// column titles that follow the row's kind, the keys, and what OK, Enter and
// a double click hand back, or do not.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "CashbankFixture.h"
#include "cashbank/vouchers/VirmanAra.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"

namespace {

class VirmanAra : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM SQLVirman_Alt"));
    db->exec(L("DELETE FROM SQLVirman"));
    const QDate today = QDate::currentDate();
    // A, two days ago: a line on each end of the range [yesterday, today]
    // (the last one late in the day) and one the day after it.
    a = voucher(1, QDateTime(today.addDays(-2), QTime(10, 0)), "B-A");
    a1 = line(a, QDateTime(today.addDays(-1), QTime(0, 0)), "Cari", "C1", "ALİ", "VELİ");
    a2 = line(a, QDateTime(today, QTime(23, 30)), "Cari", "C2", "AYŞE", "KAYA");
    a3 = line(a, QDateTime(today.addDays(1), QTime(0, 0)), "Kasa", "MERKEZ", "", "");
    // B, today in the afternoon: one line due before the range, one inside.
    b = voucher(2, QDateTime(today, QTime(15, 45)), "B-B");
    b1 = line(b, QDateTime(today.addDays(-3), QTime(0, 0)), "Banka", "TR-1", "GARANTİ", "MERKEZ");
    b2 = line(b, QDateTime(today.addDays(-1), QTime(12, 0)), "Cari", "C1", "ALİ", "VELİ");
    // C, tomorrow at midnight: its line due today.
    c = voucher(3, QDateTime(today.addDays(1), QTime(0, 0)), "B-C");
    c1 = line(c, QDateTime(today, QTime(0, 0)), "Cari", "C1", "ALİ", "VELİ");
  }

  qint64 voucher(int no, const QDateTime& giris, const char* belge) {
    db->exec(L("INSERT INTO SQLVirman (Virman_no, Giris_Tar, Aciklama, Borc_Toplam, Alacak_Toplam, Doviz, Belge_No) "
               "VALUES (:n, :g, 'virman', 100, 100, 'TL', :b)"),
             {{L("n"), no}, {L("g"), giris}, {L("b"), L(belge)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM SQLVirman")).toLongLong();
  }
  qint64 line(qint64 islem, const QDateTime& vade, const char* tip, const char* kod, const char* ad,
              const char* soyad) {
    db->exec(
        L("INSERT INTO SQLVirman_Alt (Islem_No, Vade_Tar, Islem_Tipi, Cari_Kod, Cari_Ad, Cari_Soyad, Borc, "
          "Alacak, Doviz, Aciklama) VALUES (:i, :v, :t, :k, :a, :s, 50, 0, 'USD', 'satır')"),
        {{L("i"), islem}, {L("v"), vade}, {L("t"), L(tip)}, {L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM SQLVirman_Alt")).toLongLong();
  }

  // Runs the search by name, owned by a window of the main window, with the
  // handlers (the search's first, then its pickers'); its result and choice.
  int search(std::function<int(QDialog&)> handler, QVariant* chosen = nullptr,
             std::initializer_list<std::function<int(QDialog&)>> pickers = {}) {
    QWidget* owner = new QWidget(anaForm());
    dialogs::Script script;
    script.onDialog(std::move(handler));
    for (const auto& p : pickers) script.onDialog(p);
    WindowRequest r{L("TFormVirmanAra")};
    r.showing = Showing::Modal;
    r.owner = owner;
    QVariant choice;
    const int result = windows::exec(r, &choice);
    EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(FormVirmanAra, nullptr);
    delete owner;
    if (chosen) *chosen = choice;
    return result;
  }
  static TFormVirmanAra& shown(QDialog& d) {
    auto& s = dynamic_cast<TFormVirmanAra&>(d);
    showActive(&s);
    return s;
  }
  // The lines listed, by their numbers in the list's order; "-" before a filter ran.
  static QString listed(TFormVirmanAra& s) { return listedColumn(s.ADOQueryVirmanAra, L("Kayit_no_1")); }
  static QString ids(std::initializer_list<qint64> l) {
    QStringList out;
    for (qint64 n : l) out << QString::number(n);
    return out.join(L(","));
  }
  // The titles of the code, name and surname columns.
  static QString titles(TFormVirmanAra& s) {
    QStringList out;
    for (const char* f : {"Cari_Kod", "Cari_Ad", "Cari_Soyad"})
      out << s.dxDBGrid1->model()->headerData(s.dxDBGrid1->columnOf(L(f)), Qt::Horizontal).toString();
    return out.join(L("|"));
  }

  qint64 a = 0, a1 = 0, a2 = 0, a3 = 0, b = 0, b1 = 0, b2 = 0, c = 0, c1 = 0;
};
BALMO_ON_BOTH_ENGINES(VirmanAra);

}  // namespace

// Shown: nothing listed, "Önemsiz" twice, both dates today and the focus on
// the date selector. Then F11 for each set of boxes: the due date or the
// voucher date within the two dates, both days whole (a time on the last day
// is in, the next day's midnight is not), a voucher once per matching line,
// the kind, the code, and combinations, in voucher date, number, line order.
TEST_P(VirmanAra, TheFiltersKeepTheLinesWithinWholeDays) {
  const QDate today = QDate::currentDate();
  struct Case {
    const char* name;
    int dates;  // 0 "Önemsiz", 1 "Tarih", 2 "Vade Tarihi"
    int fromDays, toDays;
    const char* kind;
    const char* code;
    QString listed;
  } cases[] = {
      {"due date", 2, -1, 0, "Önemsiz", "", ids({a1, a2, b2, c1})},
      {"voucher date", 1, -2, 0, "Önemsiz", "", ids({a1, a2, a3, b1, b2})},
      {"one voucher day", 1, 1, 1, "Önemsiz", "", ids({c1})},
      {"everything", 0, 5, -5, "Önemsiz", "", ids({a1, a2, a3, b1, b2, c1})},
      {"cash lines", 0, 0, 0, "Kasa", "", ids({a3})},
      {"bank lines", 0, 0, 0, "Banka", "", ids({b1})},
      {"account lines due", 2, -1, 0, "Cari", "", ids({a1, a2, b2, c1})},
      {"one account due", 2, -1, 0, "Önemsiz", "C1", ids({a1, b2, c1})},
      {"one account in a voucher day", 1, 0, 0, "Cari", "C1", ids({b2})},
      {"nothing", 2, -10, -9, "Önemsiz", "", QString()},
  };
  search([&](QDialog& d) {
    TFormVirmanAra& s = shown(d);
    EXPECT_EQ(s.windowTitle(), L("Virman Ara"));
    EXPECT_EQ(s.objectName(), L("FormVirmanAra"));
    EXPECT_EQ(FormVirmanAra, &s);
    EXPECT_EQ(s.BitBtn3->text(), L("Filitre Et (F11)"));
    EXPECT_EQ(s.ComboBox1->currentText(), L("Önemsiz"));
    EXPECT_EQ(s.ComboBox2->currentText(), L("Önemsiz"));
    EXPECT_EQ(s.DateTimePicker1->date(), today);
    EXPECT_EQ(s.DateTimePicker2->date(), today);
    EXPECT_EQ(focused(), s.ComboBox1);
    EXPECT_EQ(listed(s), L("-"));
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      s.ComboBox1->setCurrentIndex(k.dates);
      s.DateTimePicker1->setDate(today.addDays(k.fromDays));
      s.DateTimePicker2->setDate(today.addDays(k.toDays));
      s.ComboBox2->setCurrentText(L(k.kind));
      s.Edit1->setText(L(k.code));
      s.ComboBox1->setFocus();
      press(Qt::Key_F11);
      EXPECT_EQ(listed(s), k.listed);
    }
    return int(QDialog::Rejected);
  });
}

// Dates the wrong way round are refused with a message and the list stays as
// it was; with "Önemsiz" the dates are not looked at.
TEST_P(VirmanAra, DatesTheWrongWayRoundAreRefused) {
  const QDate today = QDate::currentDate();
  QStringList shownMessages;
  search([&](QDialog& d) {
    TFormVirmanAra& s = shown(d);
    s.ComboBox2->setCurrentText(L("Kasa"));
    s.BitBtn3->click();
    EXPECT_EQ(listed(s), ids({a3}));
    s.DateTimePicker1->setDate(today);
    s.DateTimePicker2->setDate(today.addDays(-1));
    s.ComboBox2->setCurrentIndex(0);
    {
      dialogs::Script script;
      for (const int dates : {1, 2}) {
        s.ComboBox1->setCurrentIndex(dates);
        s.BitBtn3->click();
        EXPECT_EQ(listed(s), ids({a3})) << dates;
      }
      shownMessages = messages(script);
    }
    s.ComboBox1->setCurrentIndex(0);
    s.BitBtn3->click();
    EXPECT_EQ(listed(s), ids({a1, a2, a3, b1, b2, c1}));
    return int(QDialog::Rejected);
  });
  const QString refusal = L("Tarih: Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz...!");
  EXPECT_EQ(shownMessages, (QStringList{refusal, refusal}));
}

// F5 in the code box opens the account picker: its code into the box, name
// and surname beside it, and the next filter lists that account's lines;
// a cancelled pick (here from the button) empties both boxes. F5 elsewhere
// opens nothing.
TEST_P(VirmanAra, TheAccountPickFillsOrEmptiesTheCodeBoxes) {
  search(
      [&](QDialog& d) {
        TFormVirmanAra& s = shown(d);
        s.ComboBox2->setFocus();
        press(Qt::Key_F5);
        s.Edit1->setFocus();
        press(Qt::Key_F5);
        EXPECT_EQ(s.Edit1->text(), L("C1"));
        EXPECT_EQ(s.Edit2->text(), L("ALİ VELİ"));
        press(Qt::Key_F11);
        EXPECT_EQ(listed(s), ids({a1, b2, c1}));
        QTest::mouseClick(s.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(s.Edit1->text(), QString());
        EXPECT_EQ(s.Edit2->text(), QString());
        press(Qt::Key_F11);
        EXPECT_EQ(listed(s), ids({a1, a2, a3, b1, b2, c1}));
        return int(QDialog::Rejected);
      },
      nullptr,
      {[](QDialog& d) {
         EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
         d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("C1")}, {L("Ad"), L("ALİ")}, {L("Soyad"), L("VELİ")}});
         return int(QDialog::Accepted);
       },
       [](QDialog& d) {
         EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
         return int(QDialog::Rejected);
       }});
}

// Down from the boxes moves into the list (the box keeps its choice), Down
// in the list goes to the next line, and the code, name and surname titles
// follow the kind of the line under the cursor. Enter outside the list
// moves on as Tab does.
TEST_P(VirmanAra, TheColumnTitlesFollowTheKindOfTheRow) {
  const QString design = L("Cari Kod|Ad|Soyad");
  const QString cari = L("Cari Kodu|Adı|Soyadı"), kasa = L("Kasa Kodu||"), banka = L("Hesap No|Banka|Şube");
  search([&](QDialog& d) {
    TFormVirmanAra& s = shown(d);
    EXPECT_EQ(titles(s), design);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), s.DateTimePicker1);
    s.ComboBox1->setFocus();
    press(Qt::Key_F11);
    EXPECT_EQ(listed(s), ids({a1, a2, a3, b1, b2, c1}));
    EXPECT_EQ(titles(s), cari);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), s.dxDBGrid1->view());
    EXPECT_EQ(s.ComboBox1->currentIndex(), 0);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      s.grab().save(QString::fromLocal8Bit(dir) + L("/VirmanAra.png"));
    EXPECT_EQ(s.ADOQueryVirmanAra.recNo(), 1);
    const struct {
      qint64 line;
      QString titles;
    } rows[] = {{a2, cari}, {a3, kasa}, {b1, banka}, {b2, cari}};
    for (const auto& r : rows) {
      press(Qt::Key_Down);
      EXPECT_EQ(s.ADOQueryVirmanAra.value(L("Kayit_no_1")).toLongLong(), r.line);
      EXPECT_EQ(titles(s), r.titles) << r.line;
    }
    // A line of no known kind shows the design titles.
    db->exec(L("UPDATE SQLVirman_Alt SET Islem_Tipi = NULL WHERE Kayit_no = :k"), {{L("k"), c1}});
    press(Qt::Key_F11);
    EXPECT_TRUE(s.ADOQueryVirmanAra.locate(L("Kayit_no_1"), c1));
    EXPECT_EQ(titles(s), design);
    return int(QDialog::Rejected);
  });
}

// What the search hands back: OK, Enter in the list and a double click give
// the current row with its voucher and its line; with nothing to choose (no
// filter run yet, a filter that found nothing) OK closes without a choice,
// as Esc and İptal do.
TEST_P(VirmanAra, TheChosenRowNamesTheVoucherAndItsLine) {
  struct Case {
    const char* name;
    std::function<void(TFormVirmanAra&)> act;
    int result;
    qint64 voucher, line;
  } cases[] = {
      {"OK before a filter", [](TFormVirmanAra& s) { QTest::mouseClick(s.BitBtn1, Qt::LeftButton); }, QDialog::Rejected,
       0, 0},
      {"OK on an empty result",
       [](TFormVirmanAra& s) {
         s.Edit1->setText(L("YOK"));
         s.BitBtn3->click();
         EXPECT_EQ(listed(s), QString());
         QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
       },
       QDialog::Rejected, 0, 0},
      {"OK on a line",
       [this](TFormVirmanAra& s) {
         s.BitBtn3->click();
         ASSERT_TRUE(s.ADOQueryVirmanAra.locate(L("Kayit_no_1"), b2));
         QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
       },
       QDialog::Accepted, b, b2},
      {"Enter in the list",
       [this](TFormVirmanAra& s) {
         press(Qt::Key_F11);
         press(Qt::Key_Down);
         ASSERT_TRUE(s.ADOQueryVirmanAra.locate(L("Kayit_no_1"), a3));
         press(Qt::Key_Return);
       },
       QDialog::Accepted, a, a3},
      {"double click",
       [this](TFormVirmanAra& s) {
         press(Qt::Key_F11);
         QTableView* v = s.dxDBGrid1->view();
         int row = -1;
         for (int r = 0; r < v->model()->rowCount(); ++r)
           if (s.ADOQueryVirmanAra
                   .valueAt(s.dxDBGrid1->datasetRow(r), s.ADOQueryVirmanAra.field(L("Kayit_no_1")).index())
                   .toLongLong() == c1)
             row = r;
         ASSERT_GE(row, 0);
         const QPoint cell = v->visualRect(v->model()->index(row, 1)).center();
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell);
         QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell);
       },
       QDialog::Accepted, c, c1},
      {"Esc",
       [](TFormVirmanAra& s) {
         s.BitBtn3->click();
         press(Qt::Key_Escape);
       },
       QDialog::Rejected, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QVariant chosen;
    const int result = search(
        [&](QDialog& d) {
          TFormVirmanAra& s = shown(d);
          k.act(s);
          EXPECT_FALSE(d.isVisible()) << "still open";
          return d.result();
        },
        &chosen);
    EXPECT_EQ(result, k.result);
    if (k.result == QDialog::Rejected) {
      EXPECT_FALSE(chosen.isValid());
      continue;
    }
    ASSERT_EQ(chosen.type(), QVariant::Map);
    const QVariantMap row = chosen.toMap();
    EXPECT_EQ(row.value(L("Kayit_no")).toLongLong(), k.voucher);
    EXPECT_EQ(row.value(L("Kayit_no_1")).toLongLong(), k.line);
    EXPECT_EQ(row.value(L("Islem_No")).toLongLong(), k.voucher);
    EXPECT_EQ(row.value(L("Doviz")).toString(), L("TL"));
    EXPECT_EQ(row.value(L("Doviz_1")).toString(), L("USD"));
    EXPECT_EQ(row.value(L("Aciklama_1")).toString(), L("satır"));
  }
}
