// The portfolio card list: opened from the main menu over every card and as
// the payments' picker over the caller's list, narrowed by the last holder
// and the due dates with every value bound, the chosen card handed back,
// the delete of a card that never moved, and the Excel export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <functional>
#include <memory>

#include "cheques/ChequesWindows.h"
#include "cheques/PortFoy.h"
#include "cheques/Portfoy_Listesi.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Balmo_Language.h"
#include "data/Portfoy_Gecis.h"
#include "platform/DataControls.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/Notices.h"
#include "fixtures/WindowKeys.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

// The payments' picker statement: the customer cheques in the portfolio
// (given "P") and those that never moved.
const char* const kAlinanCekler =
    "Select * From Portfoy Where Evrak_Turu=:Evrak_Turu and (Tur=:Tur or ((Tur=:Tur1 or Tur is Null) and "
    "Evrak_Sahibi=:Evrak_Sahibi)) Order By Portfoy";

struct Kart {
  const char *no, *evrakTuru, *sahibi, *tur, *sonBorclu, *vade;
};

// Cheques and a note of several holders, the account codes with a quote
// and a percent sign among them.
const Kart kKartlar[] = {
    {"P001", "Çek", "MÇ", nullptr, "C100", "2026-03-01"},  // never moved
    {"P002", "Çek", "MÇ", "P", "C100", "2026-03-15"},
    {"P003", "Çek", "MÇ", "P", "O'NEIL", "2026-03-31"},
    {"P004", "Çek", "MÇ", "P", "C%1", "2026-04-01"},
    {"P005", "Çek", "BÇ", "C", "C100", "2026-03-10"},
    {"P006", "Senet", "MS", "P", "C100", "2026-03-20"},
};

class PortfoyListesi : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    if (!wholeCompany) fixtures::createTables(*db, {"Portfoy", "Cek_Senet_Alt"});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerChequesWindows();
    for (const auto& k : kKartlar)
      db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Tur, Son_Borclu, Tutar, Doviz, Vade, "
                 "Son_Durum) VALUES (:p, :e, :s, :t, :b, 100, 'TL', :v, 'Portföyde')"),
               {{L("p"), L(k.no)},
                {L("e"), L(k.evrakTuru)},
                {L("s"), L(k.sahibi)},
                {L("t"), k.tur ? QVariant(L(k.tur)) : QVariant(QVariant::String)},
                {L("b"), L(k.sonBorclu)},
                // A time of day: the last day of a range counts whole.
                {L("v"), QDateTime(QDate::fromString(L(k.vade), Qt::ISODate), QTime(14, 30))}});
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES ('C100', 'ALİ', 'VELİ')"));
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The numbers the list shows, in its order.
  static QString listed(TFormPortfoy_Listesi& d) {
    QStringList out;
    Dataset& t = d.QueryPortfoy_Listesi;
    if (!t.active()) return L("<closed>");
    for (int r = 0; r < d.dxDBGrid1->model()->rowCount(); ++r)
      out << t.valueAt(d.dxDBGrid1->datasetRow(r), t.field(L("Portfoy")).index()).toString();
    return out.join(L(","));
  }

  // Opens the list as the invoice payments do: created by name, the
  // published list given the received-cheque statement, shown modally.
  fixtures::DialogOutcome pick(std::function<int(TFormPortfoy_Listesi&)> work, const char* sql = kAlinanCekler) {
    return pickWith(std::move(work), [sql](Dataset& liste) {
      liste.close();
      liste.setSql(L(sql));
      for (const auto& [n, v] : {std::pair{"Evrak_Turu", "Çek"}, {"Tur", "P"}, {"Tur1", ""}, {"Evrak_Sahibi", "MÇ"}})
        if (liste.paramNames().contains(L(n))) liste.setParam(L(n), L(v));
    });
  }

  // The same with the list's statement given by `fill`.
  fixtures::DialogOutcome pickWith(std::function<int(TFormPortfoy_Listesi&)> work,
                                   const std::function<void(Dataset&)>& fill) {
    fixtures::DialogOutcome out;
    WindowRequest r{L("TFormPortfoy_Listesi")};
    r.showing = Showing::Modal;
    r.owner = &owner;
    std::unique_ptr<QWidget> w(windows::create(r));
    EXPECT_TRUE(w);
    if (!w) return out;
    Dataset* liste = windows::publishedDataset(w.get(), L("QueryPortfoy_Listesi"));
    EXPECT_TRUE(liste);
    if (!liste) return out;
    fill(*liste);
    liste->open();
    dialogs::Script script;
    script.onDialog([&work](QDialog& d) {
      auto& list = dynamic_cast<TFormPortfoy_Listesi&>(d);
      list.show();
      QApplication::setActiveWindow(&list);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
      return work(list);
    });
    auto* dialog = qobject_cast<QDialog*>(w.get());
    EXPECT_TRUE(dialog);
    out.result = dialogs::exec(*dialog);
    out.choice = w->property("choice");
    return out;
  }

  void narrow(TFormPortfoy_Listesi& d, const QString& cari, bool vade, const QDate& from = {}, const QDate& to = {}) {
    // The dates narrow when "Vade" is clicked, not as they change.
    if (d.CheckBox1->isChecked()) d.CheckBox1->click();
    if (from.isValid()) d.DateTimePicker2->setDate(from);
    if (to.isValid()) d.DateTimePicker1->setDate(to);
    if (vade) d.CheckBox1->click();
    d.Edit1->setText(cari);
  }

  int cardCount(const char* no) {
    return db->scalar(L("Select Count(*) From Portfoy Where Portfoy=:p"), {{L("p"), L(no)}}).toInt();
  }

  QWidget owner;
};
BALMO_ON_BOTH_ENGINES(PortfoyListesi);

}  // namespace

// As a picker the list is the caller's; the boxes narrow it by the last
// holder (an exact code, a quote and a percent sign taken as themselves)
// and by the due dates (both days whole); the caller's parameters keep
// their values and clearing the boxes brings the caller's list back.
TEST_P(PortfoyListesi, NarrowsTheCallersListByHolderAndDueDates) {
  const struct {
    const char* cari;
    bool vade;
    const char *from, *to, *expected;
  } cases[] = {
      {"", false, nullptr, nullptr, "P001,P002,P003,P004"},
      {"C100", false, nullptr, nullptr, "P001,P002"},
      {"O'NEIL", false, nullptr, nullptr, "P003"},
      {"C%1", false, nullptr, nullptr, "P004"},
      {"C%", false, nullptr, nullptr, ""},
      {"", true, "2026-03-01", "2026-03-31", "P001,P002,P003"},
      {"", true, "2026-03-02", "2026-03-15", "P002"},
      {"C100", true, "2026-03-10", "2026-04-30", "P002"},
      {"", true, "2026-05-01", "2026-05-31", ""},
      {"", false, "2026-05-01", "2026-05-31", "P001,P002,P003,P004"},
  };
  pick([&](TFormPortfoy_Listesi& d) {
    EXPECT_EQ(d.windowTitle(), L("Evrak Listesi"));
    EXPECT_EQ(d.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(d.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_TRUE(d.BitBtn1->isEnabled());  // the statement gives a new card its type and owner
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.cari) + (c.vade ? " vade " : " ") + (c.from ? c.from : ""));
      narrow(d, L(c.cari), c.vade, c.from ? QDate::fromString(L(c.from), Qt::ISODate) : QDate(),
             c.to ? QDate::fromString(L(c.to), Qt::ISODate) : QDate());
      EXPECT_EQ(listed(d), L(c.expected));
    }
    return int(QDialog::Rejected);
  });
}

// A slip kind's list built from the transition table: the window lists the
// cards the kind takes, narrows them by holder over the built statement's
// bound values, and adds cards only for the kinds that name a type and an
// owner (receive and give, not the settlement slips).
TEST_P(PortfoyListesi, ListsTheCardsASlipKindTakes) {
  const struct {
    const QString* kind;
    const char *all, *c100;
    bool adds;
  } cases[] = {
      {&Islem_Cek_Alinmasi, "P001,P005", "P001,P005", true},
      {&Islem_Cek_Verilmesi, "P002,P003,P004", "P002", true},
      {&Islem_Senet_Alinmasi, "", "", true},
      {&Islem_Cek_Senet_Tahsilati, "P002,P003,P004,P006", "P002,P006", false},
      {&Islem_Cek_Senet_Odeme, "P005", "P005", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->toStdString());
    const PortfoyGecis* g = portfoyGecisi(*c.kind);
    ASSERT_NE(g, nullptr);
    pickWith(
        [&](TFormPortfoy_Listesi& d) {
          EXPECT_EQ(listed(d), L(c.all));
          EXPECT_EQ(d.BitBtn1->isEnabled(), c.adds);
          narrow(d, L("C100"), false);
          EXPECT_EQ(listed(d), L(c.c100));
          narrow(d, QString(), false);
          EXPECT_EQ(listed(d), L(c.all));
          return int(QDialog::Rejected);
        },
        [g](Dataset& liste) { portfoyListesiniKur(liste, *g); });
  }
}

// A statement without an order and with the word "order" inside a text:
// the conditions go over the caller's whole statement.
TEST(PortfoyListeSorgusu, KeepsTheCallersStatementWhole) {
  const struct {
    const char *sql, *base, *order, *built;
  } cases[] = {
      {"Select * From Portfoy order  by Portfoy", "Select * From Portfoy", "order  by Portfoy",
       "Select * From (Select * From Portfoy) Liste Where A=:A order  by Portfoy"},
      {"Select * From Portfoy Where Son_Durum='Order By X'", "Select * From Portfoy Where Son_Durum='Order By X'", "",
       "Select * From (Select * From Portfoy Where Son_Durum='Order By X') Liste Where A=:A"},
      {"Select * From Portfoy Where Portfoy in (Select Portfoy From Portfoy Order By Vade) Order By Vade",
       "Select * From Portfoy Where Portfoy in (Select Portfoy From Portfoy Order By Vade)", "Order By Vade",
       "Select * From (Select * From Portfoy Where Portfoy in (Select Portfoy From Portfoy Order By Vade)) Liste "
       "Where A=:A Order By Vade"},
  };
  for (const auto& c : cases) {
    PortfoyListeSorgusu q{L(c.sql)};
    EXPECT_EQ(q.base(), L(c.base));
    EXPECT_EQ(q.order(), L(c.order));
    EXPECT_EQ(q.build({L("A=:A")}), L(c.built));
    EXPECT_EQ(q.build({}), L(c.sql));
  }
}

// OK (the button, F2, a double click) hands back the current row; cancel
// hands back nothing.
TEST_P(PortfoyListesi, OkHandsBackTheChosenCardAndCancelNothing) {
  const struct {
    const char* how;
    int result;
  } cases[] = {{"button", QDialog::Accepted}, {"F2", QDialog::Accepted}, {"double", QDialog::Accepted},
               {"Esc", QDialog::Rejected},    {"cancel", QDialog::Rejected}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const auto out = pick([&](TFormPortfoy_Listesi& d) {
      d.Edit1->setText(L("O'NEIL"));
      QTableView* view = d.dxDBGrid1->view();
      view->setFocus();
      const std::string how = c.how;
      if (how == "button") QTest::mouseClick(d.BitBtn5, Qt::LeftButton);
      if (how == "F2") QTest::keyClick(view, Qt::Key_F2);
      if (how == "double") {
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        // A double click as the system delivers it: a click, then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
      }
      if (how == "Esc") QTest::keyClick(view, Qt::Key_Escape);
      if (how == "cancel") QTest::mouseClick(d.BitBtn6, Qt::LeftButton);
      return d.result();
    });
    EXPECT_EQ(out.result, c.result);
    if (c.result == QDialog::Accepted) {
      const QVariantMap row = out.choice.toMap();
      EXPECT_EQ(row.value(L("Portfoy")).toString(), L("P003"));
      EXPECT_EQ(row.value(L("Son_Borclu")).toString(), L("O'NEIL"));
      EXPECT_EQ(row.value(L("Tur")).toString(), L("P"));
    } else {
      EXPECT_FALSE(out.choice.isValid());
    }
  }
}

// F10 deletes only a card that never moved, after the question; a card a
// slip line names is kept by the card's own rules; a moved card is left
// without a word.
TEST_P(PortfoyListesi, DeletesOnlyACardThatNeverMoved) {
  db->exec(L("INSERT INTO Portfoy (Portfoy, Evrak_Turu, Evrak_Sahibi, Son_Borclu, Tutar, Vade) "
             "VALUES ('P007', 'Çek', 'MÇ', 'C100', 50, :v)"),
           {{L("v"), QDateTime(QDate(2026, 3, 5), QTime(0, 0))}});
  db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy) VALUES (9, 'P007')"));
  const struct {
    const char* no;
    bool asked;
    dialogs::Answer answer;
    int left;
  } cases[] = {
      {"P002", false, dialogs::Answer::Yes, 1},  // moved
      {"P001", true, dialogs::Answer::No, 1},
      {"P007", true, dialogs::Answer::Yes, 1},  // a slip line names it
      {"P001", true, dialogs::Answer::Yes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no);
    NoticeRecorder notices;
    pick([&](TFormPortfoy_Listesi& d) {
      const bool found = d.QueryPortfoy_Listesi.locate(L("Portfoy"), L(c.no));
      EXPECT_TRUE(found);
      if (!found) return int(QDialog::Rejected);
      dialogs::Script script;
      if (c.asked) script.answer(c.answer);
      QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F10);
      EXPECT_EQ(script.shown().size(), c.asked ? 1 : 0);
      if (c.asked) {
        EXPECT_EQ(script.shown().first().caption, L("Evrak Kartı Silinmesi"));
      }
      EXPECT_TRUE(script.unused().isEmpty());
      EXPECT_EQ(listed(d).split(L(",")).contains(L(c.no)), c.left == 1);
      return int(QDialog::Rejected);
    }, "Select * From Portfoy Order By Portfoy");
    QApplication::processEvents();
    EXPECT_EQ(cardCount(c.no), c.left);
    EXPECT_EQ(notices.notices.size(), std::string(c.no) == "P007" ? 1 : 0) << notices.notices.join(L("|")).toStdString();
  }
}

// "Excel" writes the rows the list shows to an .xlsx workbook.
TEST_P(PortfoyListesi, ExportsTheListToExcel) {
  QTemporaryDir dir;
  const QString file = dir.filePath(L("portfoy.xlsx"));
  pick([&](TFormPortfoy_Listesi& d) {
    d.Edit1->setText(L("C100"));
    dialogs::Script script;
    script.fileName(file);
    QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(script.unused().isEmpty());
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(QFile::exists(file));
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains(L("P001")));
  EXPECT_TRUE(strings.contains(L("P002")));
  EXPECT_FALSE(strings.contains(L("P003")));  // not on the list shown
  EXPECT_TRUE(strings.contains(L("ALİ")));    // the holder's name
}

// Opening a card that no window of this version shows tells the user and
// changes nothing; adding is off when the caller's statement gives no type.
TEST_P(PortfoyListesi, CardDialogsOpenByName) {
  pick([&](TFormPortfoy_Listesi& d) {
    EXPECT_FALSE(d.BitBtn1->isEnabled());
    dialogs::Script script;
    QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F7);
    QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F8);  // off: nothing
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(listed(d), L("P001,P002,P003,P004,P005,P006"));
    return int(QDialog::Rejected);
  }, "Select * From Portfoy Order By Portfoy");
  // A card dialog that is there gets the located card.
  QString shown;
  windows::registerWindow(L("TFormPortFoy"), [&](const WindowRequest& r) -> QWidget* {
    shown = r.key.toString() + L(" ") + textOf(*r.dataSource, L("Son_Borclu"));
    return new QDialog;
  });
  dialogs::Script outer;
  pick([&](TFormPortfoy_Listesi& d) {
    d.Edit1->setText(L("O'NEIL"));
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F7);
    EXPECT_EQ(listed(d), L("P003"));
    EXPECT_EQ(d.QueryPortfoy_Listesi.value(L("Portfoy")).toString(), L("P003"));
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(shown, L("P003 O'NEIL"));
}

// The account button: the customer search's choice narrows the list to
// its code and shows its name; a cancel empties both boxes and brings the
// caller's list back.
TEST_P(PortfoyListesi, AccountPickNarrowsAndCancelRestores) {
  windows::registerWindow(L("TFormMusAra"), [](const WindowRequest&) -> QWidget* { return new QDialog; });
  pick([&](TFormPortfoy_Listesi& d) {
    dialogs::Script script;
    script.onDialog([](QDialog& s) {
      s.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("C100")}, {L("Ad"), L("ALİ")}, {L("Soyad"), L("VELİ")}});
      return int(QDialog::Accepted);
    });
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(d.Edit1->text(), L("C100"));
    EXPECT_EQ(d.Edit2->text(), L("ALİ VELİ"));
    EXPECT_EQ(listed(d), L("P001,P002"));
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(d.Edit1->text(), QString());
    EXPECT_EQ(d.Edit2->text(), QString());
    EXPECT_EQ(listed(d), L("P001,P002,P003,P004"));
    return int(QDialog::Rejected);
  });
}

// "Kart Ekle (F8)": a new card of the list's type and owner in the cheque
// dialog; saved, the list shows it and stands on it; cancelled, nothing is
// left behind.
TEST_P(PortfoyListesi, AddsACardOfTheListsTypeAndOwner) {
  QString asked;
  windows::registerWindow(L("TFormPortFoy"), [&](const WindowRequest& r) -> QWidget* {
    asked = r.mode + L(" ") + textOf(*r.dataSource, L("Evrak_Turu")) + L(" ") +
            textOf(*r.dataSource, L("Evrak_Sahibi"));
    return new QDialog;
  });
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "cancelled");
    pick([&](TFormPortfoy_Listesi& d) {
      dialogs::Script script;
      script.onDialog([save](QDialog&) {
        if (!save) return int(QDialog::Rejected);
        Dataset& kart = DataModule2->ADOQueryPortfoy;
        kart.field(L("Portfoy")).setValue(L("P100"));
        kart.field(L("Tutar")).setValue(75.0);
        kart.field(L("Son_Borclu")).setValue(L("C100"));
        kart.post();
        return int(QDialog::Accepted);
      });
      QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F8);
      EXPECT_EQ(asked, L("Yeni Çek MÇ"));
      EXPECT_EQ(listed(d), save ? L("P001,P002,P003,P004,P100") : L("P001,P002,P003,P004"));
      if (save) {
        EXPECT_EQ(d.QueryPortfoy_Listesi.value(L("Portfoy")).toString(), L("P100"));
      }
      return int(QDialog::Rejected);
    });
    EXPECT_FALSE(DataModule2->ADOQueryPortfoy.editing());
    EXPECT_EQ(cardCount("P100"), save ? 1 : 0);
  }
}

// The list with the real card dialog: "Kart Ekle (F8)" opens it on a new
// card of the list's type and owner with "Düzenle (F7)" off; the typed card
// is saved and the list stands on it. "Portföy Kartı (F7)" opens the
// current card; a change saved there is what the list shows again.
TEST_P(PortfoyListesi, CardDialogAddsAndChangesACard) {
  const auto inDialog = [](std::function<void(TFormPortFoy&)> work) {
    return [work](QDialog& w) {
      auto& f = dynamic_cast<TFormPortFoy&>(w);
      showActive(&f);
      work(f);
      return f.result();
    };
  };
  pick([&](TFormPortfoy_Listesi& d) {
    dialogs::Script script;
    script.onDialog(inDialog([](TFormPortFoy& f) {
      EXPECT_EQ(f.kind(), TFormPortFoy::Kind::Cek);
      EXPECT_FALSE(f.BitBtn4->isEnabled());
      retype(f.DBEditPortfoy, L("P200"));
      retype(f.DBEditTutar, L("90"));
      press(Qt::Key_F2);
    }));
    QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F8);
    EXPECT_EQ(listed(d), L("P001,P002,P003,P004,P200"));
    EXPECT_EQ(d.QueryPortfoy_Listesi.value(L("Portfoy")).toString(), L("P200"));
    script.onDialog(inDialog([](TFormPortFoy& f) {
      EXPECT_TRUE(f.BitBtn4->isEnabled());
      EXPECT_TRUE(f.locked(L("Portfoy")));  // a card with an amount keeps its number
      f.editOf(L("Ozel_Kod"))->setFocus();
      press(Qt::Key_F7);
      typeIntoFocus(L("ÖZEL"));
      press(Qt::Key_F2);
    }));
    QTest::keyClick(d.dxDBGrid1->view(), Qt::Key_F7);
    EXPECT_EQ(d.QueryPortfoy_Listesi.value(L("Portfoy")).toString(), L("P200"));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(DataModule2->ADOQueryPortfoy.editing());
  EXPECT_EQ(db->scalar(L("SELECT Evrak_Sahibi || '|' || Ozel_Kod FROM Portfoy WHERE Portfoy = 'P200'")).toString(),
            L("MÇ|ÖZEL"));
  EXPECT_EQ(db->scalar(L("SELECT Tutar FROM Portfoy WHERE Portfoy = 'P200'")).toDouble(), 90);
}

namespace {

// The main window of a whole company with the list registered.
class PortfoyListesiMenu : public PortfoyListesi {
 protected:
  PortfoyListesiMenu() { wholeCompany = true; }
  void SetUp() override {
    PortfoyListesi::SetUp();
    if (HasFatalFailure()) return;
    ensureCaptionTables();
    registerCommonWindows();
    registerShellWindows();
    registerChequesWindows();
  }
  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
    }
    PortfoyListesi::TearDown();
  }
  TFormAnaForm* frame = nullptr;
};
BALMO_ON_BOTH_ENGINES(PortfoyListesiMenu);

}  // namespace

// "Portföy Listesi" of the main menu shows every card by number, adding
// off, the holders' names looked up.
TEST_P(PortfoyListesiMenu, MainMenuCommandListsEveryCard) {
  frame = new TFormAnaForm;
  frame->setGeometry(0, 0, 1024, 760);
  showActive(frame);
  bool opened = false;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* list = dynamic_cast<TFormPortfoy_Listesi*>(&d);
    EXPECT_TRUE(list);
    if (!list) return int(QDialog::Rejected);
    opened = true;
    list->show();
    EXPECT_EQ(list->windowTitle(), L("Evrak Listesi"));
    EXPECT_EQ(listed(*list), L("P001,P002,P003,P004,P005,P006"));
    EXPECT_FALSE(list->BitBtn1->isEnabled());
    EXPECT_EQ(list->QueryPortfoy_Listesi.value(L("Son_Borc_Ad")).toString(), L("ALİ"));
    list->Edit1->setText(L("C100"));
    EXPECT_EQ(listed(*list), L("P001,P002,P005,P006"));
    return int(QDialog::Rejected);
  });
  EXPECT_TRUE(frame->runCommand(L("PortfyListesi1Click")));
  EXPECT_TRUE(opened);
}
