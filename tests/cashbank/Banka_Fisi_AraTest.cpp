// The transfer and currency-trade searches opened by name as their windows
// open them, on a whole company of each engine: which rows each filter
// leaves (the filters bound, a day taken whole) and the row chosen handed
// back with its number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "CashbankFixture.h"
#include "cashbank/slips/Banka_Fisi_Ara.h"
#include "platform/DateEdit.h"

namespace {

// Checks the two search dialogs end to end: rows are inserted straight into the tables, the dialog
// is opened through the window registry, and a scripted handler works its controls while the modal
// call is running. The handler compares the keys listed by the dialog's query with the keys the
// inserts returned, then picks a row. The pick comes back as a map, which the test reads once the
// dialog has closed. Both tables are emptied before each test, so the expected lists can be exact.
class Banka_Fisi_Ara : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before the database is used.
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM BankaDoviz"));
    db->exec(L("DELETE FROM DovizAlimSatim"));
  }
  qint64 transfer(const QDateTime& tarih, const char* alim, const char* satim) {
    db->exec(L("INSERT INTO BankaDoviz (Islem_Tarih, Alim_Doviz_Hesap, Satim_Doviz_Hesap, Tutar) VALUES (:t, :a, :s, 1)"),
             {{L("t"), tarih}, {L("a"), L(alim)}, {L("s"), L(satim)}});
    // The new row's key is taken as the highest in the table, which holds as long as keys grow and
    // nothing else inserts in between.
    return db->scalar(L("SELECT MAX(Kayit_No) FROM BankaDoviz")).toLongLong();
  }
  qint64 trade(const QDateTime& tarih) {
    db->exec(L("INSERT INTO DovizAlimSatim (Tarih, Satilan_Doviz, Satilan_Mik, Alinan_Doviz, Alinan_Mik) "
               "VALUES (:t, 'USD', 1, 'TL', 30)"),
             {{L("t"), tarih}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM DovizAlimSatim")).toLongLong();
  }
  // Runs the search by name with the handler; what it chose.
  QVariant search(const char* windowClass, std::function<int(QDialog&)> handler) {
    // The script has to be in place before the modal call below, which returns only when the
    // dialog is finished.
    dialogs::Script script;
    script.onDialog(std::move(handler));
    WindowRequest r{L(windowClass)};
    r.showing = Showing::Modal;
    r.owner = anaForm();
    QVariant chosen;
    windows::exec(r, &chosen);
    return chosen;
  }
};
BALMO_ON_BOTH_ENGINES(Banka_Fisi_Ara);

}  // namespace

// Every transfer at first; then one day (its afternoon transfer too), the
// account bought into, the account sold from, and all three together.
TEST_P(Banka_Fisi_Ara, TheTransferFiltersNarrowTheListAndTheChosenOneComesBack) {
  // Read once, so the rows and the date picker agree even if midnight passes during the test.
  const QDate today = QDate::currentDate();
  // The rows sit on the day's edges: 15:45 is lost if the filter compares with midnight alone, and
  // today at 00:00 is lost if the lower bound is exclusive.
  const qint64 ab = transfer(QDateTime(today, QTime(15, 45)), "A", "B");
  const qint64 ac = transfer(QDateTime(today.addDays(-1), QTime(0, 0)), "A", "C");
  const qint64 cb = transfer(QDateTime(today, QTime(0, 0)), "C", "B");
  const auto ids = [](std::initializer_list<qint64> l) {
    QStringList out;
    for (qint64 n : l) out << QString::number(n);
    return out.join(L(","));
  };
  // Expected keys stand in date order, not insertion order: ac is yesterday, cb today at 00:00, ab
  // today at 15:45. With all three filters, ac fails on the day and cb on the account bought into,
  // leaving ab. The last case checks that cleared filters bring every row back.
  struct Case {
    bool byDay;
    const char* alim;
    const char* satim;
    QString listed;
  } cases[] = {
      {true, "", "", ids({cb, ab})},
      {false, "A", "", ids({ac, ab})},
      {false, "", "B", ids({cb, ab})},
      {true, "A", "B", ids({ab})},
      {false, "", "", ids({ac, cb, ab})},
  };
  const QVariant chosen = search("TFormBanDovAlSatAra", [&](QDialog& d) {
    auto* s = dynamic_cast<TFormBanDovAlSatAra*>(&d);
    if (!s) return int(QDialog::Rejected);
    EXPECT_EQ(d.windowTitle(), L("Banka Döviz Alım Satım Ara"));
    EXPECT_EQ(listedColumn(s->Query, L("Kayit_No")), ids({ac, cb, ab}));
    // Set once for all cases; the check box decides whether the day counts.
    s->DateTimePicker1->setDate(today);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.alim) + "/" + c.satim + (c.byDay ? " day" : ""));
      s->CheckBox1->setChecked(c.byDay);
      s->Edit1->setText(L(c.alim));
      s->Edit2->setText(L(c.satim));
      s->BitBtn3->click();
      EXPECT_EQ(listedColumn(s->Query, L("Kayit_No")), c.listed);
    }
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      s->grab().save(QString::fromLocal8Bit(dir) + L("/BanDovAlSatAra.png"));
    // cb is the middle row of the full list, so a dialog that handed back the first or last row
    // would be noticed.
    if (!s->Query.locate(L("Kayit_No"), cb)) return int(QDialog::Rejected);
    s->BitBtn1->click();
    return d.result();
  });
  // Stops here when the handler rejected, since a missing map would otherwise read as key 0.
  ASSERT_EQ(chosen.type(), QVariant::Map);
  EXPECT_EQ(chosen.toMap().value(L("Kayit_No")).toLongLong(), cb);
}

// Every trade when shown; the toggle pressed keeps those from the date on,
// released every trade again.
TEST_P(Banka_Fisi_Ara, TheTradeToggleListsTradesFromTheDateOn) {
  const QDate today = QDate::currentDate();
  const qint64 old = trade(QDateTime(today.addDays(-3), QTime(0, 0)));
  const qint64 now = trade(QDateTime(today, QTime(10, 0)));
  // Tomorrow's trade shows that the date is a lower bound, not a single day.
  const qint64 later = trade(QDateTime(today.addDays(1), QTime(0, 0)));
  QStringList listed;
  const QVariant chosen = search("TFormDovizAltSatAra", [&](QDialog& d) {
    auto* s = dynamic_cast<TFormDovizAltSatAra*>(&d);
    if (!s) return int(QDialog::Rejected);
    s->show();
    listed << listedColumn(s->Query, L("Kayit_no"));
    s->DateTimePicker1->setDate(today);
    // The same button is clicked twice: the first click applies the date set above, the second
    // lifts it.
    s->BitBtn3->click();
    listed << listedColumn(s->Query, L("Kayit_no"));
    s->BitBtn3->click();
    listed << listedColumn(s->Query, L("Kayit_no"));
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      s->grab().save(QString::fromLocal8Bit(dir) + L("/DovizAltSatAra.png"));
    if (!s->Query.locate(L("Kayit_no"), later)) return int(QDialog::Rejected);
    s->BitBtn1->click();
    return d.result();
  });
  // The three snapshots are the list as shown, filtered and released; only the middle one lacks
  // the trade from three days ago.
  EXPECT_EQ(listed, (QStringList{L("%1,%2,%3").arg(old).arg(now).arg(later), L("%1,%2").arg(now).arg(later),
                                 L("%1,%2,%3").arg(old).arg(now).arg(later)}));
  ASSERT_EQ(chosen.type(), QVariant::Map);
  EXPECT_EQ(chosen.toMap().value(L("Kayit_no")).toLongLong(), later);
}
