// The bank-account picker: the bank, branch and account-number controls
// each narrow the list alone, a new bank narrows what the other two offer,
// the totals of the current account's bank movements follow the list (empty
// for an account without any), F8 opens the account definition and reads the
// accounts again, the rows are striped, and the choice is the account's row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "PickerFixture.h"
#include "common/BankaHesapAra.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

class BankaHesapAra : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* banka : {"ZİRAAT", "AKBANK"})
      db->exec(L("INSERT INTO Banka (Banka) VALUES (:b)"), {{L("b"), L(banka)}});
    for (const auto& [banka, sube] : {std::pair{"AKBANK", "KADIKÖY"}, std::pair{"AKBANK", "MERKEZ"},
                                      std::pair{"ZİRAAT", "MERKEZ"}, std::pair{"ZİRAAT", "ULUS"}})
      db->exec(L("INSERT INTO Sube (Banka, Sube) VALUES (:b, :s)"), {{L("b"), L(banka)}, {L("s"), L(sube)}});
    account("100-1", "AKBANK", "KADIKÖY", "TR10");
    account("100-2", "AKBANK", "MERKEZ", "TR20");
    account("200-1", "ZİRAAT", "MERKEZ", "TR30");
    account("200-2", "ZİRAAT", "ULUS", "TR40");
    // 100-1: 750 in, 200 out; 200-1: 100 out; 100-2 and 200-2 none. A row
    // of another kind on 100-1 does not count.
    movement("100-1", 500, 0);
    movement("100-1", 0, 200);
    movement("100-1", 250, 0);
    movement("100-1", 0, 0);
    movement("200-1", 0, 100);
  }
  void account(const char* no, const char* banka, const char* sube, const char* iban) {
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, IBAN_NO) VALUES (:h, :b, :s, :i)"),
             {{L("h"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("i"), L(iban)}});
  }
  void movement(const char* no, double borc, double alacak) {
    db->exec(L("INSERT INTO Cari (Hesap_No, Banka_Borc, Banka_Alacak, Cari_Borc) VALUES (:h, :b, :a, 99)"),
             {{L("h"), L(no)}, {L("b"), borc}, {L("a"), alacak}});
  }
  static WindowRequest request() { return WindowRequest{L("TFormBankaHesapAra")}; }

  static QStringList listed(TFormBankaHesapAra& d) {
    QStringList out;
    for (int r = 0; r < d.DBGrid1->model()->rowCount(); ++r)
      out << d.DBGrid1->model()->index(r, d.DBGrid1->columnOf(L("Hesap_no"))).data().toString();
    out.sort();
    return out;
  }
  static QStringList offered(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
  static QString totals(TFormBankaHesapAra& d) {
    return d.Borc->text() + L(" | ") + d.Alacak->text() + L(" | ") + d.Kalan->text();
  }
  static void type(QComboBox* box, const char* text) {
    box->setFocus();
    box->lineEdit()->selectAll();
    if (*text)
      typeIntoFocus(L(text));
    else
      press(Qt::Key_Delete);
  }
};
BALMO_ON_BOTH_ENGINES(BankaHesapAra);

}  // namespace

// At the start: every bank, branch and account offered, every account
// listed and the list, on the first account, with the focus.
TEST_P(BankaHesapAra, OffersAndListsEverythingAtFirst) {
  run<TFormBankaHesapAra>(request(), [this](TFormBankaHesapAra& d) {
    EXPECT_EQ(FormBankaHesapAra, &d);
    EXPECT_EQ(d.windowTitle(), L("Banka Hesap Ara"));
    EXPECT_EQ(d.BitBtn3->text(), L("Hesap No Ekle (F8)"));
    EXPECT_EQ(offered(d.ComboBox1), (QStringList{L("AKBANK"), L("ZİRAAT")}));
    EXPECT_EQ(offered(d.ComboBox2), (QStringList{L("KADIKÖY"), L("MERKEZ"), L("ULUS")}));
    EXPECT_EQ(offered(d.Edit1), (QStringList{L("100-1"), L("100-2"), L("200-1"), L("200-2")}));
    for (const QComboBox* box : {d.Edit1, d.ComboBox1, d.ComboBox2}) EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_EQ(listed(d), (QStringList{L("100-1"), L("100-2"), L("200-1"), L("200-2")}));
    EXPECT_EQ(d.TableBankaHesap.recNo(), 1);
    EXPECT_EQ(focused(), d.DBGrid1->view());
    QAbstractItemModel* m = d.DBGrid1->model();
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c) captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{L("Hesap No"), L("Banka"), L("Şube"), L("IBAN NO")}));
    EXPECT_TRUE(d.DBGrid1->findChild<QWidget*>(L("groupPanel"))->isVisible());
    screenshot(d, "banka_hesap_ara");
  });
}

// Each control narrows the list alone by the exact text (case aside); a
// bank narrows what the branch and account controls offer, without
// changing their text.
TEST_P(BankaHesapAra, FiltersInSequence) {
  const struct {
    const char* control;
    const char* typed;
    QStringList listed;
  } steps[] = {
      {"ComboBox1", "ZİRAAT", {L("200-1"), L("200-2")}},
      {"Edit1", "100-1", {L("100-1")}},  // whatever the bank
      {"Edit1", "100-", {}},             // not a number of an account
      {"ComboBox2", "MERKEZ", {L("100-2"), L("200-1")}},
      {"ComboBox2", "", {L("100-1"), L("100-2"), L("200-1"), L("200-2")}},
      {"ComboBox1", "akbank", {L("100-1"), L("100-2")}},
  };
  run<TFormBankaHesapAra>(request(), [&](TFormBankaHesapAra& d) {
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(s.control) + " " + s.typed);
      type(d.findChild<QComboBox*>(L(s.control)), s.typed);
      EXPECT_EQ(listed(d), s.listed);
      if (QLatin1String(s.control) == QLatin1String("ComboBox1") && QLatin1String(s.typed) == QLatin1String("ZİRAAT")) {
        EXPECT_EQ(offered(d.ComboBox2), (QStringList{L("MERKEZ"), L("ULUS")}));
        EXPECT_EQ(offered(d.Edit1), (QStringList{L("200-1"), L("200-2")}));
      }
    }
    EXPECT_EQ(d.Edit1->currentText(), L("100-"));  // the others keep their text
    EXPECT_EQ(offered(d.Edit1), (QStringList{L("100-1"), L("100-2")}));
  });
}

// The totals of the account the list is on, recomputed as it moves: only
// bank movements count; an account without any shows nothing.
TEST_P(BankaHesapAra, TotalsFollowTheAccountAndStayEmptyWithoutMovements) {
  const struct {
    const char* account;
    const char* totals;
  } cases[] = {
      {"100-1", "750,00 | 200,00 | 550,00"},
      {"100-2", " |  | "},
      {"200-1", "0,00 | 100,00 | -100,00"},
      {"200-2", " |  | "},
  };
  run<TFormBankaHesapAra>(request(), [&](TFormBankaHesapAra& d) {
    EXPECT_EQ(totals(d), L("750,00 | 200,00 | 550,00"));  // the first account at the start
    for (const auto& c : cases) {
      SCOPED_TRACE(c.account);
      ASSERT_TRUE(d.TableBankaHesap.locate(L("Hesap_no"), L(c.account)));
      EXPECT_EQ(totals(d), L(c.totals));
    }
    // Moved with the keys, and narrowed to one account.
    d.TableBankaHesap.first();
    d.DBGrid1->view()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(textOf(d.TableBankaHesap, L("Hesap_no")), L("100-2"));
    EXPECT_EQ(totals(d), L(" |  | "));
    type(d.Edit1, "200-1");
    EXPECT_EQ(totals(d), L("0,00 | 100,00 | -100,00"));
    type(d.Edit1, "YOK");
    EXPECT_EQ(totals(d), L(" |  | "));
    EXPECT_FALSE(d.Borc->isEnabled() && !d.Borc->isReadOnly());
  });
}

// F8, let go anywhere in the window, or the button: the account definition
// opens modally; afterwards the accounts and the lists are read again.
// Until that window is part of the program the user is told so.
TEST_P(BankaHesapAra, F8OpensTheAccountDefinitionAndReadsTheAccountsAgain) {
  run<TFormBankaHesapAra>(request(), [this](TFormBankaHesapAra& d) {
    {
      dialogs::Script script;
      type(d.ComboBox1, "AKBANK");
      press(Qt::Key_F8);
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Information);
      EXPECT_TRUE(script.shown().at(0).text.contains(L("Banka Hesap Numarası")));
    }
    WindowRequest asked;
    windows::registerWindow(L("TFormBankaHesap"), [&](const WindowRequest& r) {
      asked = r;
      return new QDialog;
    });
    dialogs::Script script;
    script.onDialog([this](QDialog&) {
      account("100-3", "AKBANK", "YENİ ŞUBE", "TR50");
      db->exec(L("INSERT INTO Banka (Banka) VALUES ('GARANTİ')"));
      return int(QDialog::Accepted);
    });
    d.DBGrid1->view()->setFocus();
    press(Qt::Key_F8);
    EXPECT_EQ(asked.showing, Showing::Modal);
    EXPECT_EQ(listed(d), (QStringList{L("100-1"), L("100-2"), L("100-3")}));  // still the bank's
    EXPECT_EQ(offered(d.Edit1), (QStringList{L("100-1"), L("100-2"), L("100-3")}));
    EXPECT_EQ(offered(d.ComboBox1), (QStringList{L("AKBANK"), L("GARANTİ"), L("ZİRAAT")}));
    EXPECT_EQ(d.ComboBox1->currentText(), L("AKBANK"));
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    d.BitBtn3->click();
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(d.isVisible());
  });
}

// Odd rows aqua, even rows the tooltip colour, the chosen row blue; OK
// hands back the account's row, its names spelled as the table's.
TEST_P(BankaHesapAra, StripedRowsAndTheChosenAccount) {
  const Outcome out = run<TFormBankaHesapAra>(request(), [](TFormBankaHesapAra& d) {
    QAbstractItemModel* m = d.DBGrid1->model();
    const QColor tooltip = d.palette().color(QPalette::ToolTipBase);
    for (int r = 0; r < 4; ++r)
      EXPECT_EQ(m->index(r, 0).data(Qt::BackgroundRole).value<QColor>(), r % 2 == 0 ? QColor(Qt::cyan) : tooltip);
    EXPECT_EQ(d.DBGrid1->view()->palette().color(QPalette::Active, QPalette::Highlight), QColor(Qt::blue));
    EXPECT_EQ(d.DBGrid1->view()->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::blue));
    ASSERT_TRUE(d.TableBankaHesap.locate(L("Hesap_no"), L("200-2")));
    d.BitBtn1->click();
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  EXPECT_EQ(row.value(L("Hesap_no")).toString(), L("200-2"));
  EXPECT_EQ(row.value(L("Banka")).toString(), L("ZİRAAT"));
  EXPECT_EQ(row.value(L("Sube")).toString(), L("ULUS"));
  EXPECT_EQ(row.value(L("IBAN_NO")).toString(), L("TR40"));
  EXPECT_TRUE(row.contains(L("Kayit_No")));
}
