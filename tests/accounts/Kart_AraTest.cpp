// The chart of accounts on a whole company of each engine: the search
// window's boxes, code range, tree and totals (sub-accounts included, "%"
// and "_" plain), adding, deleting (refused while a voucher line starts
// with the code) and printing; the account card's group list, its search,
// F10 and codes typed into it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "accounts/AccountsWindows.h"
#include "accounts/Fis_Tanim.h"
#include "accounts/Kart_Ara.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "shell/AnaForm.h"

namespace {

class Hesap_Plani : public CompanyTest {
 protected:
  Hesap_Plani() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 2, '2')"));
    db->exec(L("DELETE FROM Fis_Kodl"));
    db->exec(L("DELETE FROM Bilanco"));
    for (const auto& [grup, ad] : {std::pair{"1", "Dönen Varlıklar"}, {"2", "Duran Varlıklar"}, {"-1", "Aktif"}})
      db->exec(L("INSERT INTO Bilanco (Grup, Hesap_Gruplari) VALUES (:g, :a)"), {{L("g"), L(grup)}, {L("a"), L(ad)}});
    // 100 (cash) with 100.01 on voucher lines; 120 with 120.01 and 120.02,
    // both on voucher lines; 1%0 and 1_0, whose codes hold LIKE's wildcards.
    account("100", "-1", "Kasa", "Dönen Varlıklar");
    account("100.01", "100", "Merkez Kasa");
    account("120", "-1", "Alıcılar", "Ticari Alacaklar");
    account("120.01", "120", "Yurt İçi Alıcılar");
    account("120.02", "120", "Yurt Dışı Alıcılar");
    account("1%0", "-1", "Yüzde");
    account("1_0", "-1", "Alt Çizgi");
    line("100.01", 500, 0);
    line("120.01", 100, 30);
    line("120.02", 50, 200);
    line("1%0", 7, 0);
    createModules();
    registerAccountsWindows();
  }
  void TearDown() override {
    delete frame;
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void account(const char* kod, const char* parent, const char* ad, const char* bilanco = "") {
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Alt_Tbl, Kod_Adi, Bilanco) VALUES (:k, :p, :a, :b)"),
             {{L("k"), L(kod)}, {L("p"), L(parent)}, {L("a"), L(ad)}, {L("b"), L(bilanco)}});
  }
  void line(const char* kod, double borc, double alacak) {
    db->exec(L("INSERT INTO Fis_Alt (Islem_No, Kod, Borc, Alacak) VALUES (1, :k, :b, :a)"),
             {{L("k"), L(kod)}, {L("b"), borc}, {L("a"), alacak}});
  }
  // The chart on one account, as the card stands on it.
  void standOn(const char* kod) {
    Dataset& c = DataModule1->TableFis_Kodu;
    c.close();
    c.setSql(L("Select * From Fis_Kodl Where Kod=:Kod"));
    c.setParam(L("Kod"), L(kod));
    c.open();
    ASSERT_FALSE(c.isEmpty()) << kod;
  }
  bool stored(const char* kod) {
    return db->scalar(L("SELECT 1 FROM Fis_Kodl WHERE Kod=:k"), {{L("k"), L(kod)}}).isValid();
  }

  TFormAnaForm& mainWindow() {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(0, 0, 1024, 700);
      showActive(frame);
    }
    return *frame;
  }

  // Opens a window by name, modal, with the main window as owner; body
  // drives it (shown and active) and gives the result it closes with.
  int open(const char* windowClass, std::function<int(QDialog&)> body, const QString& key = {}) {
    WindowRequest request;
    request.windowClass = L(windowClass);
    request.key = key;
    request.showing = Showing::Modal;
    request.owner = &mainWindow();
    // The test's own script answers the window's messages, when it has one.
    std::optional<dialogs::Script> own;
    dialogs::Script* script = dialogs::Script::current();
    if (!script) script = &own.emplace();
    script->onDialog([&](QDialog& dialog) {
      showActive(&dialog);
      const int result = body(dialog);
      screenshot(dialog, windowClass);
      return result;
    });
    const int result = windows::exec(request);
    EXPECT_TRUE(script->unused().isEmpty());
    return result;
  }
  void screenshot(QWidget& w, const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + QStringLiteral(".png"));
  }
  static QString listed() { return listedColumn(DataModule1->TableFis_Kodu, L("Kod")); }
  static QString sortedListed() {
    QStringList codes = listed().split(QLatin1Char(','));
    codes.sort();
    return codes.join(QLatin1Char(','));
  }
  static QString current() { return DataModule1->TableFis_Kodu.field(L("Kod")).asString(); }

  TFormAnaForm* frame = nullptr;
};

TEST_P(Hesap_Plani, TheBoxesSearchFromThreeCharacters) {
  const QString all = L("1%0,100,100.01,120,120.01,120.02,1_0");
  const struct {
    const char* edit1;
    const char* edit2;
    const char* edit3;
    const char* edit4;
    const char* listed;
    bool inOrder;  // else compared sorted: the engines order "%" and "_" apart
  } cases[] = {
      // Below three characters a box changes nothing.
      {"12", "", "", "", nullptr, false},
      {"", "Al", "", "", nullptr, false},
      // A code is formatted before it is compared.
      {"12001", "", "", "", "120.01", true},
      {"120", "", "", "", "120,120.01,120.02", true},
      {"1_0", "", "", "", "1_0", true},
      {"1%0", "", "", "", "1%0", true},
      // Names and groups by their beginning, names in name order.
      {"", "Yurt", "", "", "120.02,120.01", true},
      {"", "", "Ticari", "", "120", true},
      {"", "", "Dön", "", "100", true},
      // A code range: from Edit4 up to Edit1.
      {"100.01", "", "", "100", "100,100.01", true},
      {"120.01", "", "", "120", "120,120.01", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1|%2|%3|%4").arg(L(c.edit1), L(c.edit2), L(c.edit3), L(c.edit4)).toStdString());
    QString seen;
    open("TFormKart_Ara", [&](QDialog& dialog) {
      auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
      EXPECT_EQ(focused(), f.Edit1);
      for (const auto& [edit, text] :
           {std::pair{f.Edit4, c.edit4}, {f.Edit1, c.edit1}, {f.Edit2, c.edit2}, {f.Edit3, c.edit3}})
        if (*text) retype(edit, L(text));
      seen = c.inOrder ? listed() : sortedListed();
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(seen, c.listed ? L(c.listed) : all);
  }
}

TEST_P(Hesap_Plani, ListeleRepeatsTheSearchOfTheFocusedBox) {
  QString byName, byCode;
  open("TFormKart_Ara", [&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
    retype(f.Edit2, L("Yu"));  // too short to search on typing
    EXPECT_EQ(sortedListed(), L("1%0,100,100.01,120,120.01,120.02,1_0"));
    press(Qt::Key_F11);
    byName = listed();
    retype(f.Edit1, L("12"));
    f.BitBtn2->click();  // the last box typed into: the code, unformatted
    byCode = listed();
    // Down moves from a box to the list.
    f.Edit1->setFocus();
    press(Qt::Key_Down);
    EXPECT_TRUE(f.dxDBGrid1->isAncestorOf(focused()));
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(byName, L("120.02,120.01"));
  EXPECT_EQ(byCode, L("120,120.01,120.02"));
}

// The totals of an account hold those of its sub-accounts; a code's "%" is
// no wildcard (1%0 does not take 100's lines).
TEST_P(Hesap_Plani, TheTotalsTakeTheSubAccounts) {
  Fiyat_Formati = L("#,##0.00");
  const struct {
    const char* kod;
    const char* borc;
    const char* alacak;
    const char* kalan;
  } cases[] = {
      {"120", "150,00", "230,00", "80,00 (A)"}, {"120.01", "100,00", "30,00", "70,00 (B)"},
      {"100", "500,00", "0,00", "500,00 (B)"},  {"1%0", "7,00", "0,00", "7,00 (B)"},
      {"1_0", "0,00", "0,00", ",00 (B)"},
  };
  open("TFormKart_Ara", [&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
    Dataset& chart = DataModule1->TableFis_Kodu;
    EXPECT_FALSE(f.Panel1->isVisible());
    f.SpeedButton1->click();
    EXPECT_TRUE(f.Panel1->isVisible());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.kod);
      EXPECT_TRUE(chart.locate(L("Kod"), L(c.kod)));
      EXPECT_EQ(f.LabelBorc->text(), L(c.borc));
      EXPECT_EQ(f.LabelAlacak->text(), L(c.alacak));
      EXPECT_EQ(f.LabelKalan->text(), L(c.kalan));
    }
    // A search keeps them current; with the button up they are gone.
    retype(f.Edit1, L("100.01"));
    EXPECT_EQ(f.LabelBorc->text(), L("500,00"));
    f.SpeedButton1->click();
    EXPECT_FALSE(f.totals().active());
    EXPECT_TRUE(f.LabelKalan->text().isEmpty());
    return int(QDialog::Rejected);
  });
  Fiyat_Formati.clear();
}

TEST_P(Hesap_Plani, TheTreeHangsAccountsUnderTheirParentsAndPicks) {
  account("120.01.01", "120.01", "İstanbul");
  const int result = open("TFormKart_Ara", [&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
    QTreeWidget* tree = f.dxDBTreeList1;
    EXPECT_EQ(tree->topLevelItemCount(), 4);  // 1%0, 100, 120, 1_0
    QTreeWidgetItem* alicilar = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == L("120")) alicilar = tree->topLevelItem(i);
    if (!alicilar) {
      ADD_FAILURE() << "no 120 at the top";
      return int(QDialog::Rejected);
    }
    EXPECT_EQ(alicilar->childCount(), 2);
    // It opens with the main accounts open and the deeper levels closed.
    EXPECT_TRUE(alicilar->isExpanded());
    EXPECT_EQ(alicilar->child(0)->childCount(), 1);
    EXPECT_FALSE(alicilar->child(0)->isExpanded());
    QTreeWidgetItem* yurtDisi = alicilar->child(1);
    EXPECT_EQ(yurtDisi->data(0, Qt::UserRole).toString(), L("120.02"));
    // A click moves the chart; a double click closes with OK.
    tree->setCurrentItem(yurtDisi);
    EXPECT_EQ(current(), L("120.02"));
    tree->itemDoubleClicked(yurtDisi, 0);
    return f.result();
  });
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(current(), L("120.02"));
}

// Enter picks the account the list or the tree stands on, as a double click.
TEST_P(Hesap_Plani, EnterInTheListOrTheTreePicks) {
  for (const bool inTree : {false, true}) {
    SCOPED_TRACE(inTree ? "tree" : "list");
    const int result = open("TFormKart_Ara", [&](QDialog& dialog) {
      auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
      if (inTree) {
        QTreeWidget* tree = f.dxDBTreeList1;
        tree->setFocus();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
          if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == L("120"))
            tree->setCurrentItem(tree->topLevelItem(i)->child(0));
      } else {
        retype(f.Edit1, L("120"));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
      }
      EXPECT_EQ(current(), L("120.01"));
      press(Qt::Key_Return);
      return f.result();
    });
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(current(), L("120.01"));
  }
}

// Deleting from the search and from the card: refused while any voucher
// line starts with the code, asked otherwise.
TEST_P(Hesap_Plani, DeleteIsRefusedWhileAVoucherLineStartsWithTheCode) {
  const struct {
    const char* kod;
    bool fromCard;
    std::optional<dialogs::Answer> answer;  // nullopt: refused before asking
    bool kept;
  } cases[] = {
      {"100", false, std::nullopt, true},  // 100.01 has lines
      {"120.01", true, std::nullopt, true},      {"1%0", false, std::nullopt, true},
      {"1_0", false, dialogs::Answer::No, true}, {"1_0", true, dialogs::Answer::Yes, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(L(c.kod)).arg(c.fromCard).toStdString());
    dialogs::Script script;
    if (c.answer) script.answer(*c.answer);
    if (c.fromCard) {
      TFormFis_Tanim card(&mainWindow());
      showActive(&card);
      standOn(c.kod);
      card.DBEdit3->setFocus();
      press(Qt::Key_F10);
    } else {
      open("TFormKart_Ara", [&](QDialog& dialog) {
        auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
        EXPECT_TRUE(DataModule1->TableFis_Kodu.locate(L("Kod"), L(c.kod)));
        f.BitBtn6->click();
        return int(QDialog::Rejected);
      });
    }
    EXPECT_EQ(stored(c.kod), c.kept);
    ASSERT_EQ(script.shown().size(), c.fromCard ? 1 : 2);  // and the search window
    EXPECT_EQ(script.shown().back().caption, c.answer ? L("Fiş Kodu Sil") : L("Kullanılan Fiş Kodu"));
    EXPECT_TRUE(script.unused().isEmpty());
  }
}

// "Hesap Kodu Ekle (F8)" opens a new card, modal; the saved account is
// in the tree once the card is gone.
TEST_P(Hesap_Plani, AnAccountAddedFromTheSearchJoinsTheTree) {
  bool inTree = false;
  open("TFormKart_Ara", [&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
    dialogs::Script inner;
    inner.onDialog([](QDialog& d) {
      auto& card = dynamic_cast<TFormFis_Tanim&>(d);
      showActive(&card);
      EXPECT_EQ(card.Label10->text(), L("Modal"));
      // The marker is the card's own: no label the user sees reads it.
      EXPECT_FALSE(card.Label10->isVisible());
      for (const QLabel* label : card.findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == L("Modal")) << label->objectName().toStdString();
      EXPECT_EQ(focused(), card.DBEdit1);
      typeIntoFocus(L("120.03"));
      press(Qt::Key_Return);
      card.DBEdit3->setFocus();
      typeIntoFocus(L("Şüpheli Alacaklar"));
      press(Qt::Key_F2);
      return card.result();
    });
    press(Qt::Key_F8);
    EXPECT_TRUE(inner.unused().isEmpty());
    const auto items = f.dxDBTreeList1->findItems(L("120.03"), Qt::MatchStartsWith | Qt::MatchRecursive);
    inTree = items.size() == 1 && items.at(0)->parent() &&
             items.at(0)->parent()->data(0, Qt::UserRole).toString() == L("120");
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(inTree);
  EXPECT_EQ(db->scalar(L("SELECT Alt_Tbl || '|' || Bilanco || '|' || Doviz FROM Fis_Kodl WHERE Kod='120.03'")),
            QVariant(L("120|Ticari Alacaklar|TL")));
}

// The card the search opens for a new account saves none without a code:
// a code the check refused leaves it empty, and F2 then says so (the focus
// on the code) instead of saving a blank account; a code typed again saves
// it, and the search lists no account without a code.
TEST_P(Hesap_Plani, TheCardSavesNoAccountWithoutACode) {
  QStringList said;
  QString listedAfter;
  open("TFormKart_Ara", [&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
    dialogs::Script inner;
    inner.onDialog([&](QDialog& d) {
      auto& card = dynamic_cast<TFormFis_Tanim&>(d);
      showActive(&card);
      Dataset& c = DataModule1->TableFis_Kodu;
      const struct {
        const char* code;  // typed into the code box; nullptr: nothing typed
        const char* name;
      } tries[] = {{"1000", "Hatalı Kodlu"}, {nullptr, "Kodsuz"}};
      for (const auto& t : tries) {
        SCOPED_TRACE(t.name);
        card.DBEdit1->setFocus();
        if (t.code) {
          typeIntoFocus(L(t.code));
          press(Qt::Key_Return);
          EXPECT_EQ(c.field(L("Kod")).asString(), QString());
        }
        card.DBEdit3->setFocus();
        typeIntoFocus(L(t.name));
        press(Qt::Key_F2);
        EXPECT_EQ(c.state(), DatasetState::Insert);
        EXPECT_EQ(focused(), card.DBEdit1);
        EXPECT_TRUE(card.isVisible());
        card.DBEdit3->selectAll();
      }
      typeIntoFocus(L("130"));
      press(Qt::Key_F2);
      return card.result();
    });
    press(Qt::Key_F8);
    for (const dialogs::Shown& s : inner.shown()) said << s.caption + L(": ") + s.text;
    listedAfter = sortedListed();
    f.BitBtn2->click();
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(said,
            QStringList({L("Hesap Kartı: FormFis_Tanim"),
                         L("Kod Düzeni: Belirtilen Kod Düzenine Aykırı Bir Kod Kullandınız...!"),
                         L("Hesap Kartı: Hesap Kodu Boş Olamaz...!"), L("Hesap Kartı: Hesap Kodu Boş Olamaz...!")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fis_Kodl WHERE Kod IS NULL OR trim(Kod) = ''")).toInt(), 0);
  EXPECT_EQ(db->scalar(L("SELECT Kod_Adi FROM Fis_Kodl WHERE Kod = '130'")).toString(), L("Kodsuz"));
  EXPECT_EQ(listedAfter, L("1%0,100,100.01,120,120.01,120.02,130,1_0"));
}

// Codes typed into the card with segments 3, 2, 2, 2.
TEST_P(Hesap_Plani, TheCardRefusesCodesAgainstTheChart) {
  account("100.02", "100", "Banka");
  account("100.02.05", "100.02", "Şube");
  const struct {
    const char* typed;
    const char* caption;  // nullptr: taken
  } cases[] = {
      {"130", nullptr},         {"100.02.05", nullptr},      {"100.02.05.07", nullptr},
      {"1000", "Kod Düzeni"},   {"100.1", "Kod Düzeni"},     {"100.02.05.07.09", "Kod Düzeni"},
      {"130.01", "Kod Düzeyi"}, {"100.03.01", "Kod Düzeyi"}, {"100.01.01", "Hesap Seviyesi"},
  };
  TFormFis_Tanim card(&mainWindow());
  showActive(&card);
  Dataset& c = DataModule1->TableFis_Kodu;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    dialogs::Script script;
    card.BitBtnYeni->click();
    ASSERT_EQ(c.state(), DatasetState::Insert);
    EXPECT_EQ(focused(), card.DBEdit1);
    typeIntoFocus(L(k.typed));
    press(Qt::Key_Return);
    EXPECT_EQ(c.field(L("Kod")).asString(), k.caption ? QString() : L(k.typed));
    ASSERT_EQ(script.shown().size(), k.caption ? 1 : 0);
    if (k.caption) EXPECT_EQ(script.shown().at(0).caption, L(k.caption));
    card.BitBtniptal->click();
  }
}

TEST_P(Hesap_Plani, TheCardListsGroupsAndMovesThroughTheSearch) {
  TFormFis_Tanim card(&mainWindow());
  showActive(&card);
  QStringList groups;
  for (int i = 0; i < card.DBLookupComboBox1->count(); ++i) groups << card.DBLookupComboBox1->itemText(i);
  EXPECT_TRUE(groups.contains(L("Dönen Varlıklar")));
  EXPECT_FALSE(groups.contains(L("Aktif")));  // group "-1"
  EXPECT_TRUE(card.Label10->text().isEmpty());
  screenshot(card, "TFormFis_Tanim");

  // OK keeps the account picked; Cancel goes back to the one shown before.
  const QString before = current();
  for (const auto& [pick, ok] : {std::pair{"120.02", true}, {"1_0", false}}) {
    SCOPED_TRACE(pick);
    const QString shown = current();
    dialogs::Script script;
    script.onDialog([pick = pick, ok = ok](QDialog&) {
      EXPECT_TRUE(DataModule1->TableFis_Kodu.locate(L("Kod"), L(pick)));
      return int(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    card.SpeedButton1->click();
    EXPECT_EQ(current(), ok ? L(pick) : shown);
    EXPECT_EQ(card.DBEdit3->text(), DataModule1->TableFis_Kodu.field(L("Kod_Adi")).asString());
  }
  EXPECT_NE(before, L("120.02"));
  // Typing starts an edit afterwards; the navigator rests meanwhile.
  card.DBEdit2->setFocus();
  typeIntoFocus(L("X"));
  EXPECT_EQ(DataModule1->TableFis_Kodu.state(), DatasetState::Edit);
  EXPECT_FALSE(card.DBNavigator1->isEnabled());
  press(Qt::Key_Escape);
  EXPECT_EQ(DataModule1->TableFis_Kodu.state(), DatasetState::Browse);
}

// "Yazdır" previews the rows listed, with the shipped template while the
// company has none of its own.
TEST_P(Hesap_Plani, TheChartPrintsWithTheShippedTemplate) {
  db->exec(L("UPDATE Sistem SET Fatura_Yol=''"));
  int previews = 0;
  open("TFormKart_Ara", [&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormKart_Ara&>(dialog);
    retype(f.Edit1, L("120"));
    dialogs::Script inner;
    inner.onDialog([&](QDialog&) {
      ++previews;
      return int(QDialog::Rejected);
    });
    f.BitBtn1->click();
    EXPECT_TRUE(inner.unanswered().isEmpty());
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(previews, 1);

  std::optional<Report> r = Report::loadFile(schema::shippedTemplate(L("Fis_Kodl.kreport")));
  ASSERT_TRUE(r.has_value());
  r->setDataset(&DataModule1->TableFis_Kodu);
  ASSERT_EQ(r->pageCount(), 1);
  const QStringList texts = r->pageTexts(0);
  EXPECT_TRUE(texts.contains(L("120.02")));
  EXPECT_TRUE(texts.contains(L("Yurt Dışı Alıcılar")));
  EXPECT_FALSE(texts.contains(L("100")));
}

BALMO_ON_BOTH_ENGINES(Hesap_Plani);

}  // namespace
