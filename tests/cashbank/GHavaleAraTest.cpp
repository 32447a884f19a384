// The wire transfer search opened by name as the wire windows open it, on a
// whole company of each engine: the kind the request names decides the
// wires listed, the caption and the account column; the filters (both ends
// of the dates, the firm's account, the current account) are bound, and a
// cancelled pick drops its condition; the chosen wire comes back with its
// number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/wires/GHavaleAra.h"
#include "common/BankaHesapAra.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"

namespace {

class GHavaleAra : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Havale", "Hesap_No"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [no, banka, kur] : {std::tuple{"TL-1", "Ziraat", "TL"}, {"USD-1", "Garanti", "USD"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, 'Merkez', :k)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("k"), L(kur)}});
  }
  qint64 wire(const char* tur, const QDateTime& tarih, const char* hesapNo, const char* carKod,
              const char* kHesapNo = "K-1") {
    db->exec(L("INSERT INTO Havale (Islem_Turu, Tarih, Hesap_No, K_Hesap_No, Car_Kod, Ad, Tutar) VALUES (:t, :d, :h, "
               ":k, :c, :c, 10)"),
             {{L("t"), L(tur)}, {L("d"), tarih}, {L("h"), L(hesapNo)}, {L("k"), L(kHesapNo)}, {L("c"), L(carKod)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Havale")).toLongLong();
  }
  // Runs the search by name for the kind with the handler; what it chose.
  QVariant search(const char* kind, std::function<int(TFormGHavaleAra&)> handler,
                  std::vector<std::function<int(QDialog&)>> picks = {}) {
    dialogs::Script script;
    script.onDialog([handler](QDialog& d) {
      auto* s = dynamic_cast<TFormGHavaleAra*>(&d);
      if (!s) return int(QDialog::Rejected);
      showActive(s);
      return handler(*s);
    });
    for (auto& p : picks) script.onDialog(std::move(p));
    WindowRequest r{L("TFormGHavaleAra")};
    r.showing = Showing::Modal;
    r.owner = anaForm();
    r.kind = L(kind);
    QVariant chosen;
    windows::exec(r, &chosen);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    return chosen;
  }
  static QString ids(std::initializer_list<qint64> l) {
    QStringList out;
    for (qint64 n : l) out << QString::number(n);
    return out.join(L(","));
  }
};
BALMO_ON_BOTH_ENGINES(GHavaleAra);

}  // namespace

// The kind comes with the request: the outgoing search lists only outgoing
// wires, under its own caption, with the receiver's account in the account
// column; the incoming one the incoming wires with the firm's account. Both
// list by date, then number, and Enter in the list chooses.
TEST_P(GHavaleAra, TheKindFollowsTheRequest) {
  const QDate today = QDate::currentDate();
  const qint64 g2 = wire("Giden Havale", QDateTime(today, QTime(0, 0)), "TL-1", "C1", "ALICI-2");
  const qint64 g1 = wire("Giden Havale", QDateTime(today.addDays(-1), QTime(0, 0)), "TL-1", "C1", "ALICI-1");
  const qint64 e1 = wire("Gelen Havale", QDateTime(today, QTime(0, 0)), "USD-1", "C2");
  const struct {
    const char* kind;
    const char* caption;
    QString listed;
    const char* column;
    qint64 chosen;
  } cases[] = {{"Giden Havale", "Giden Havale Ara", ids({g1, g2}), "K_Hesap_No", g2},
               {"Gelen Havale", "Gelen Havale Ara", ids({e1}), "Hesap_No", e1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const QVariant chosen = search(c.kind, [&](TFormGHavaleAra& s) {
      EXPECT_EQ(s.windowTitle(), L(c.caption));
      EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), c.listed);
      EXPECT_EQ(s.dxDBGrid1->columns()[1].fieldName, L(c.column));
      EXPECT_EQ(s.dxDBGrid1->columns()[1].caption, L("Hesap No"));
      EXPECT_EQ(s.DateTimePicker1->date(), today);
      EXPECT_EQ(s.DateTimePicker2->date(), today);
      if (QString::fromUtf8(c.kind) == L("Giden Havale")) {
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
          s.grab().save(QString::fromLocal8Bit(dir) + L("/GHavaleAra.png"));
      }
      if (!s.QueryHavale.locate(L("Kayit_no"), c.chosen)) return int(QDialog::Rejected);
      s.dxDBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return s.result();
    });
    ASSERT_EQ(chosen.type(), QVariant::Map);
    EXPECT_EQ(chosen.toMap().value(L("Kayit_no")).toLongLong(), c.chosen);
  }
}

// "Filitre" with the dates (both ends in, a time on the last day too), the
// firm's account picked (compared with Hesap_No also for outgoing wires),
// the account picked, and each pick cancelled again: the cleared boxes drop
// their conditions. "Kapat" chooses nothing.
TEST_P(GHavaleAra, TheFiltersAreBoundAndAClearedPickDropsItsCondition) {
  const QDate today = QDate::currentDate();
  const qint64 before = wire("Giden Havale", QDateTime(today.addDays(-3), QTime(23, 59)), "TL-1", "C1");
  const qint64 first = wire("Giden Havale", QDateTime(today.addDays(-2), QTime(0, 0)), "USD-1", "C1", "USD-1");
  const qint64 last = wire("Giden Havale", QDateTime(today, QTime(17, 30)), "TL-1", "C2");
  const qint64 after = wire("Giden Havale", QDateTime(today.addDays(1), QTime(0, 0)), "TL-1", "C1");
  const auto bank = [](const char* no) {
    return [no](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
      if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L(no))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
      return int(QDialog::Accepted);
    };
  };
  const auto account = [](QDialog& d) {
    EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
    d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("C1")}, {L("Ad"), L("ALİ")}, {L("Soyad"), L("KAYA")}});
    return int(QDialog::Accepted);
  };
  const auto cancel = [](QDialog&) { return int(QDialog::Rejected); };
  const QVariant chosen =
      search("Giden Havale",
             [&](TFormGHavaleAra& s) {
               EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), ids({before, first, last, after}));
               s.CheckBox1->setChecked(true);
               s.DateTimePicker1->setDate(today.addDays(-2));
               s.BitBtn3->click();
               EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), ids({first, last}));
               s.CheckBox1->setChecked(false);
               s.SpeedButton1->click();
               EXPECT_EQ(s.Edit1->text(), L("TL-1"));
               EXPECT_EQ(s.Edit2->text(), L("Ziraat"));
               EXPECT_EQ(s.Edit3->text(), L("TL"));
               s.BitBtn3->click();
               EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), ids({before, last, after}));
               s.SpeedButton2->click();
               EXPECT_EQ(s.Edit4->text(), L("C1"));
               EXPECT_EQ(s.Edit5->text(), L("ALİ"));
               s.BitBtn3->click();
               EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), ids({before, after}));
               s.SpeedButton1->click();
               EXPECT_EQ(s.Edit1->text(), QString());
               EXPECT_EQ(s.Edit2->text(), QString());
               s.BitBtn3->click();
               EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), ids({before, first, after}));
               s.SpeedButton2->click();
               EXPECT_EQ(s.Edit4->text(), QString());
               s.BitBtn3->click();
               EXPECT_EQ(listedColumn(s.QueryHavale, L("Kayit_no")), ids({before, first, last, after}));
               // A name in the wire under the cursor shows below the list.
               s.QueryHavale.locate(L("Kayit_no"), last);
               EXPECT_EQ(s.DBEdit1->text(), L("C2"));
               s.BitBtn2->click();
               return s.result();
             },
             {bank("TL-1"), account, cancel, cancel});
  EXPECT_FALSE(chosen.isValid());
}
