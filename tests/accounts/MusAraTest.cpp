// The customer search on a whole company of each engine: what typing lists
// by the minimum length, the Turkish capitals and typed wildcards, F11, a new
// card handed back as the choice, browse mode, the layout rows of the window,
// and the index the prefix search runs on.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/QueryPlans.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"

namespace {

class MusAra : public CompanyTest {
 protected:
  MusAra() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerAccountsWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Cari_Ara_Alan='Müşteri Adı'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    // number, name, surname, code, type
    const char* const customers[][5] = {
        {"M001", "ABC MARKET", "YILMAZ", "C001", "TOPTAN"},   {"M002", "ABCD LTD", "", "C002", "PERAKENDE"},
        {"M003", "ISPARTA GIDA", "", "C003", "TOPLU"},      {"M004", "İSTANBUL TİCARET", "", "C004", ""},
        {"M005", nullptr, "", "C005", ""},                   {"M006", "O'NEIL %50", "", "C006", "TOP_TAN"},
        {"ABC9", "ZEYTİN", "", "C009", ""},                  {"AB1", "ABA", "", "C010", ""},
    };
    for (const auto& c : customers)
      db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod, Firma) VALUES (:n, :a, :s, :k, :f)"),
               {{L("n"), L(c[0])},
                {L("a"), c[1] ? QVariant(L(c[1])) : QVariant()},
                {L("s"), L(c[2])},
                {L("k"), L(c[3])},
                {L("f"), L(c[4])}});
    db->forgetCatalogue();
    createModules();
  }
  // Writes the window's picture when BALMO_SCREENSHOTS names a folder.
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void setting(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }
  // What the list holds: its numbers in order, or "-" while it is closed.
  static QString listed(TFormMusAra& f) {
    return listedColumn(f.TableMusAra, L("Musteri_No"));
  }
};

BALMO_ON_BOTH_ENGINES(MusAra);

// What a text typed into an edit lists: nothing new below the minimum
// length, then the customers whose column begins with the text, ordered by
// that column. Turkish capitals are typed ("ı" to "I", "i" to "İ"), and a
// typed "%", "_" or "'" is a character like any other.
TEST_P(MusAra, TypingListsByMinimumLengthAndPrefix) {
  using B = TFormMusAra::Box;
  const struct {
    const char* minimum;
    B box;
    const char* typed;
    const char* shown;  // the edit's text afterwards
    const char* expected;
  } cases[] = {
      {"3", B::Name, "AB", "AB", "-"},
      {"3", B::Name, "ABC", "ABC", "M001,M002"},
      {"3", B::Number, "AB", "AB", "-"},
      {"3", B::Number, "ABC", "ABC", "ABC9"},
      {"1", B::Name, "ıs", "IS", "M003"},
      {"1", B::Name, "is", "İS", "M004"},
      {"1", B::Name, "abc", "ABC", "M001,M002"},
      {"1", B::Name, "O'", "O'", "M006"},
      {"1", B::Name, "O'NEIL %", "O'NEIL %", "M006"},
      {"1", B::Name, "%", "%", ""},  // no name begins with "%"
      {"1", B::Name, "O_", "O_", ""},
      {"1", B::Type, "TOP_", "TOP_", "M006"},
      {"1", B::Type, "topt", "TOPT", "M001"},
      {"1", B::Number, "m00'5", "M005", "M005"},  // the number edit takes no apostrophe
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " " + c.typed);
    setting(L("Musteri_Yuzde='%1'").arg(L(c.minimum)));
    TFormMusAra f;
    f.prepare(WindowRequest{L("TFormMusAra")});
    showActive(&f);
    retype(f.box(c.box), L(c.typed));
    EXPECT_EQ(f.box(c.box)->text(), L(c.shown));
    EXPECT_EQ(f.box(c.box)->cursorPosition(), f.box(c.box)->text().size());
    EXPECT_EQ(listed(f), L(c.expected));
  }
}

// A search that hits more cards than the list reads at once shows the first
// ones and counts them all; Ctrl+End in the grid reaches the last card, the
// rest read on the way, and OK chooses it.
TEST_P(MusAra, ALongListShowsItsFirstCardsCountsThemAllAndReachesTheLast) {
  const int many = MusAraSearch::firstRows + 30;
  for (int i = 0; i < many; ++i)
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES (:n, 'KAYA', 'YILDIZ', :n)"),
             {{L("n"), L("Y%1").arg(i, 4, 10, QLatin1Char('0'))}});
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  retype(f.EditSoyad, L("yıl"));
  EXPECT_EQ(f.LabelSayi->text(), L("Kayıt Sayısı: %1").arg(many + 1));  // M001 YILMAZ too
  EXPECT_EQ(f.TableMusAra.recordCount(), MusAraSearch::firstRows);
  f.dxDBGrid1->view()->setFocus();
  press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.TableMusAra.recordCount(), many + 1);
  press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.current(L("Musteri_No")), L("M001")) << "YILMAZ sorts after YILDIZ";
  EXPECT_EQ(f.LabelSayi->text(), L("Kayıt Sayısı: %1").arg(many + 1));
}

// With "0" the whole list is there at show, and an edit emptied again
// lists every customer, the one without a name too.
TEST_P(MusAra, WithZeroTheEmptyTextListsEveryoneNullNamesIncluded) {
  setting(L("Musteri_Yuzde='0'"));
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  EXPECT_EQ(f.TableMusAra.recordCount(), 8);
  EXPECT_EQ(f.EditAd, focused());  // Cari_Ara_Alan "Müşteri Adı"
  screenshot(f, "MusAra");
  retype(f.EditAd, L("ABCD"));
  EXPECT_EQ(listed(f), L("M002"));
  retype(f.EditAd, {});
  EXPECT_EQ(f.TableMusAra.recordCount(), 8);
  EXPECT_TRUE(listed(f).split(L(",")).contains(L("M005")));
}

// F11 on an empty edit lists every customer ordered by the edit's column;
// on a filled one it searches as typing does; elsewhere it does nothing.
TEST_P(MusAra, F11ListsByTheFocusedEdit) {
  setting(L("Musteri_Yuzde='3'"));
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  EXPECT_EQ(listed(f), L("-"));
  f.EditMusNo->setFocus();
  press(Qt::Key_F11);
  EXPECT_EQ(listed(f), L("AB1,ABC9,M001,M002,M003,M004,M005,M006"));
  retype(f.EditAd, L("A"));  // too short to search
  press(Qt::Key_F11);
  EXPECT_EQ(listed(f), L("AB1,M001,M002"));
  f.EditAd->clear();
  f.EditAd->setFocus();
  press(Qt::Key_F11);
  QStringList named = listed(f).split(L(","));
  named.removeAll(L("M005"));  // NULL sorts first on one engine, last on the other
  EXPECT_EQ(named.join(L(",")), L("AB1,M001,M002,M003,M004,M006,ABC9"));
}

// Entering the number, name or surname edit empties the others but the
// type edit; the list stays.
TEST_P(MusAra, EnteringAnEditEmptiesTheOthers) {
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  retype(f.EditAd, L("ABC"));
  {
    const QSignalBlocker q1(f.Edit1), q2(f.Edit2);
    f.Edit1->setText(L("X"));
    f.Edit2->setText(L("TOP"));
  }
  f.EditSoyad->setFocus();
  EXPECT_EQ(f.EditAd->text(), QString());
  EXPECT_EQ(f.Edit1->text(), QString());
  EXPECT_EQ(f.Edit2->text(), L("TOP"));
  EXPECT_EQ(listed(f), L("M001,M002"));
}

// A stand-in for the modal card, as the card's contract has it: "Yeni"
// appends a customer to the shared table with the name given, the test
// numbers it, and OK hands back the saved card.
struct CardStandIn {
  QVector<WindowRequest> requests;
  QString number = L("YENI1");
  bool accept = true;
  void install() {
    windows::registerWindow(L("TFormMusteri_Modal_Ekle"), [this](const WindowRequest& r) -> QWidget* {
      requests << r;
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormMusteri_Modal_Ekle"));
      if (r.mode == L("Yeni") && accept) {
        Dataset& t = DataModule2->TableMusteri;
        t.append();
        t.field(L("Musteri_No")).setValue(number);
        t.field(L("Cari_Kod")).setValue(QString(L("K-") + number));
        t.field(L("Ad")).setValue(r.extra.value(L("Ad")));
        t.post();
        d->setProperty("choice", rowAsChoice(t));
      } else if (accept) {
        d->setProperty("choice", QVariantMap{{L("Musteri_No"), r.key}});
      }
      return d;
    });
  }
};

TEST_P(MusAra, ANewCardSavedFromTheSearchIsTheChoice) {
  CardStandIn card;
  card.install();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  retype(f.EditAd, L("yeni müşteri"));
  EXPECT_EQ(listed(f), QString());
  press(Qt::Key_F8);
  ASSERT_EQ(card.requests.size(), 1);
  EXPECT_EQ(card.requests[0].mode, L("Yeni"));
  EXPECT_EQ(card.requests[0].extra.value(L("Ad")).toString(), L("YENİ MÜŞTERİ"));
  EXPECT_EQ(f.result(), int(QDialog::Accepted));
  const QVariantMap choice = f.property("choice").toMap();
  EXPECT_EQ(choice.value(L("Musteri_No")).toString(), L("YENI1"));
  EXPECT_EQ(choice.value(L("Ad")).toString(), L("YENİ MÜŞTERİ"));
  EXPECT_EQ(choice.value(L("Cari_Kod")).toString(), L("K-YENI1"));
  EXPECT_TRUE(choice.contains(L("Islem_Yapma")));
  EXPECT_TRUE(choice.contains(L("Label6")));
}

// Through the registry, as openers use it: a refused card leaves the search
// open; a disabled F8 opens nothing.
TEST_P(MusAra, TheNewCardButtonObeysTheOpener) {
  CardStandIn card;
  card.install();
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    card.requests.clear();
    card.accept = false;
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    WindowRequest r{L("TFormMusAra")};
    if (disabled) r.extra.insert(L("disabled"), QStringList{L("BitBtn1"), L("BitBtn3")});
    std::unique_ptr<QWidget> w(windows::create(r));
    auto* f = qobject_cast<TFormMusAra*>(w.get());
    ASSERT_NE(f, nullptr);
    showActive(f);
    EXPECT_EQ(f->BitBtn1->isEnabled(), !disabled);
    EXPECT_EQ(f->BitBtn3->isEnabled(), !disabled);
    press(Qt::Key_F8);
    EXPECT_EQ(card.requests.size(), disabled ? 0 : 1);
    EXPECT_TRUE(f->isVisible());
  }
}

// A double click chooses the row; in browse mode it shows the card instead
// and the search stays open on the customer the card saved.
TEST_P(MusAra, BrowseModeDoubleClickShowsTheCard) {
  CardStandIn card;
  card.install();
  for (const bool browse : {false, true}) {
    SCOPED_TRACE(browse);
    card.requests.clear();
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    WindowRequest r{L("TFormMusAra")};
    if (browse) r.extra.insert(L("Label8"), L("EVET"));
    std::unique_ptr<QWidget> w(windows::create(r));
    auto* f = qobject_cast<TFormMusAra*>(w.get());
    showActive(f);
    retype(f->EditAd, L("ABC"));
    ASSERT_EQ(listed(*f), L("M001,M002"));
    QTableView* view = f->dxDBGrid1->view();
    const QRect cell = view->visualRect(view->model()->index(1, 0));  // M002
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    if (browse) {
      ASSERT_EQ(card.requests.size(), 1);
      EXPECT_EQ(card.requests[0].key.toString(), L("M002"));
      EXPECT_EQ(card.requests[0].extra.value(L("keyField")).toString(), L("Musteri_No"));
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(f->current(L("Musteri_No")), L("M002"));
    } else {
      EXPECT_TRUE(card.requests.isEmpty());
      EXPECT_EQ(f->result(), int(QDialog::Accepted));
      EXPECT_EQ(f->property("choice").toMap().value(L("Musteri_No")).toString(), L("M002"));
    }
  }
}

// Enter chooses the current row, Esc cancels; a list never opened hands
// back no customer, though openers reading the list find it open.
TEST_P(MusAra, EnterChoosesEscCancels) {
  {
    TFormMusAra f;
    f.prepare(WindowRequest{L("TFormMusAra")});
    showActive(&f);
    retype(f.EditAd, L("ISP"));
    press(Qt::Key_Return);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.property("choice").toMap().value(L("Musteri_No")).toString(), L("M003"));
  }
  {
    TFormMusAra f;
    f.prepare(WindowRequest{L("TFormMusAra")});
    showActive(&f);
    press(Qt::Key_Return);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_FALSE(f.property("choice").toMap().contains(L("Musteri_No")));
    EXPECT_TRUE(f.TableMusAra.active());
  }
  {
    TFormMusAra f;
    f.prepare(WindowRequest{L("TFormMusAra")});
    showActive(&f);
    retype(f.EditAd, L("ISP"));
    press(Qt::Key_Escape);
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
  }
}

// Alt+N, Alt+A and Alt+S go to the number, name and surname edits; Down
// goes from a search edit into the list, Up from an edit to the control
// before it; in the list both move its row.
TEST_P(MusAra, KeysMoveBetweenTheEditsAndTheList) {
  db->exec(L("UPDATE Sistem SET Cari_Ara_Alan='Müşteri No'"));
  DataModule2->TableSistem.requery();
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  EXPECT_EQ(focused(), f.EditMusNo);
  const struct {
    Qt::Key key;
    QLineEdit* edit;
  } alt[] = {{Qt::Key_A, f.EditAd}, {Qt::Key_S, f.EditSoyad}, {Qt::Key_N, f.EditMusNo}};
  for (const auto& a : alt) {
    press(a.key, Qt::AltModifier);
    EXPECT_EQ(focused(), a.edit) << a.edit->objectName().toStdString();
  }
  press(Qt::Key_Down);  // from a search edit into the list
  EXPECT_EQ(focused(), f.dxDBGrid1->view());
  press(Qt::Key_Up);  // the list keeps its own Up
  EXPECT_EQ(focused(), f.dxDBGrid1->view());
  press(Qt::Key_A, Qt::AltModifier);
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), f.EditMusNo);
  typeIntoFocus(L("M"));
  ASSERT_EQ(f.TableMusAra.recordCount(), 6);
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), f.dxDBGrid1->view());
  press(Qt::Key_Down);  // the list moves its own row
  EXPECT_EQ(focused(), f.dxDBGrid1->view());
  EXPECT_EQ(f.current(L("Musteri_No")), L("M002"));
}

// The layout rows of FormMusAra: a button row moves and renames the button,
// a row naming no control is passed over, a row of another kind than its
// control is reported and skipped, and the rows after it still apply; the
// surname column takes the caption a row gives Label3.
TEST_P(MusAra, LayoutRowsOfTheWindow) {
  const struct {
    const char *control, *kind;
    int width, height, top, left;
    const char* caption;
  } rows[] = {
      {"BitBtn1", "TBitBtn", 150, 30, 400, 10, "Yeni Müşteri"},
      {"Yok_Boyle", "TLabel", 10, 10, 10, 10, "x"},
      {"BitBtn3", "TLabel", 10, 10, 10, 10, "yanlış"},
      {"Label3", "TLabel", 80, 16, 2, 300, "Unvan"},
      {"EditAd", "TDBEdit", 10, 10, 10, 10, ""},  // a kind this window does not take
  };
  for (const auto& r : rows)
    db->exec(L("INSERT INTO Component_Control (Form_Adi, Control_Adi, Control_Tipi, Width_, Height_, Top_, Left_, "
               "Tab_, Visible, Caption) VALUES ('FormMusAra', :c, :k, :w, :h, :t, :l, 0, 'True', :cap)"),
             {{L("c"), L(r.control)},
              {L("k"), L(r.kind)},
              {L("w"), r.width},
              {L("h"), r.height},
              {L("t"), r.top},
              {L("l"), r.left},
              {L("cap"), L(r.caption)}});
  dialogs::Script script;
  TFormMusAra f;
  EXPECT_EQ(f.BitBtn1->text(), L("Yeni Müşteri"));
  EXPECT_EQ(f.BitBtn1->geometry(), QRect(10, 400, 150, 30));
  EXPECT_EQ(f.BitBtn3->text(), L("Bilgileri Göster(F5)"));
  EXPECT_EQ(f.Label3->text(), L("Unvan"));
  const int soyad = f.dxDBGrid1->columnOf(L("Soyad"));
  ASSERT_GE(soyad, 0);
  EXPECT_EQ(f.dxDBGrid1->view()->model()->headerData(soyad, Qt::Horizontal).toString(), L("Unvan"));
  EXPECT_NE(f.EditAd->geometry(), QRect(10, 10, 10, 10));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_TRUE(script.shown()[0].text.contains(L("BitBtn3"))) << script.shown()[0].text.toStdString();
}

// The grid's layout is the workstation's: a column hidden through the
// column chooser stays hidden in the next search window.
TEST_P(MusAra, TheGridLayoutIsKeptPerWorkstation) {
  {
    TFormMusAra f;
    showActive(&f);
    f.miColumnSelector->setChecked(true);
    ASSERT_NE(f.columnChooser, nullptr);
    for (int i = 0; i < f.columnChooser->count(); ++i) {
      QListWidgetItem* item = f.columnChooser->item(i);
      if (item->data(Qt::UserRole).toString() == L("Ozel_Kod")) item->setCheckState(Qt::Unchecked);
      if (item->data(Qt::UserRole).toString() == L("Il")) item->setCheckState(Qt::Checked);
    }
    f.miColumnSelector->setChecked(false);
  }
  TFormMusAra f;
  QHeaderView* h = f.dxDBGrid1->view()->horizontalHeader();
  EXPECT_TRUE(h->isSectionHidden(f.dxDBGrid1->columnOf(L("Ozel_Kod"))));
  EXPECT_FALSE(h->isSectionHidden(f.dxDBGrid1->columnOf(L("Il"))));
  EXPECT_FALSE(h->isSectionHidden(f.dxDBGrid1->columnOf(L("Ad"))));
}

// The prefix search is answered by the column's index: a range on the
// collated column besides the Turkish LIKE.
TEST_P(MusAra, ThePrefixSearchUsesTheColumnsIndex) {
  const struct {
    const char* column;
    const char* index;
  } cases[] = {{"Musteri_No", "ix_musteri_musteri_no"}, {"Ad", "ix_musteri_ad"}, {"Soyad", "ix_musteri_soyad"},
               {"Ozel_Kod", "ix_musteri_ozel_kod"},    {"Firma", "ix_musteri_firma"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    MusAraSearch s;
    s.prefix(L(c.column), L("ABC"));
    s.order = L(c.column);
    const QString plan = fixtures::queryPlan(*db, {s.statement(), s.params}).join(L("\n"));
    EXPECT_TRUE(plan.toLower().contains(L(c.index))) << plan.toStdString();
  }
}

// The first rows of a prefix that many cards begin with come from the
// column's index in its order, up to the limit: no engine reads every card
// found to sort it (on PostgreSQL the trigram index makes the Turkish LIKE
// known to the planner).
TEST_P(MusAra, TheFirstRowsOfAManyCardPrefixAreReadInTheIndexOrder) {
  db->exec(L("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
             "INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) "
             "SELECT 'Y' || i, 'AD' || i, CASE WHEN i % 4 = 0 THEN 'YILDIZ' ELSE 'KAYA' END, 'Y' || i FROM n"));
  db->exec(L("ANALYZE Musteri"));
  MusAraSearch s;
  s.prefix(L("Soyad"), L("YIL"));
  s.order = L("Soyad");
  const QString plan =
      fixtures::queryPlan(*db, {s.statement() + L(" LIMIT %1").arg(MusAraSearch::firstRows + 1), s.params})
          .join(L("\n"))
          .toLower();
  EXPECT_TRUE(plan.contains(L("ix_musteri_soyad"))) << plan.toStdString();
  EXPECT_FALSE(plan.contains(L("sort")) || plan.contains(L("temp b-tree"))) << plan.toStdString();
}

// What a prefix finds through the index range and the Turkish LIKE together:
// exactly the names that begin with it, case folded the Turkish way (I/ı
// and İ/i are two pairs; ç, ğ, ö, ş, ü are letters of their own, not c, g,
// o, s, u), an accented letter not taken for its plain one though the
// collation's range holds it ("Kâmil" is no "KAM..."), "%", "_" and the
// escape "!" as themselves, and the empty text every row, NULL included.
// The count says as many.
TEST_P(MusAra, APrefixFindsExactlyTheNamesBeginningWithIt) {
  db->exec(L("DELETE FROM Musteri"));
  const char* const names[][2] = {
      {"N01", "ISPARTA GIDA"},
      {"N02", "ıspanak hali"},
      {"N03", "İSTANBUL TİCARET"},
      {"N04", "istanbul lokantası"},
      {"N05", "Şahin Ltd"},
      {"N06", "ŞAHİNLER"},
      {"N07", "SAHİL"},
      {"N08", "Çiçek Evi"},
      {"N09", "ÇİÇEKÇİ"},
      {"N10", "CAMİ"},
      {"N11", "Öztürk"},
      {"N12", "ÖZ"},
      {"N13", "OKUL"},
      {"N14", "Ünlü"},
      {"N15", "üzüm bağı"},
      {"N16", "UMUT"},
      {"N17", "DAĞ EVİ"},
      {"N18", "dağcı"},
      {"N19", "DAGESTAN"},
      {"N20", "Kâmil"},
      {"N21", "KAMYON"},
      {"N22", "%50 İNDİRİM"},
      {"N23", "100% PAMUK"},
      {"N24", "A_B"},
      {"N25", "AXB"},
      {"N26", "!ÖNEMLİ"},
      {"N27", "O'NEIL"},
      {"N28", nullptr},
      {"N29", "ığdır"},
      {"N30", "IĞDIR"},
  };
  for (const auto& n : names)
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES (:n, :a)"),
             {{L("n"), L(n[0])}, {L("a"), n[1] ? QVariant(L(n[1])) : QVariant(QVariant::String)}});
  QStringList everyone;
  for (const auto& n : names) everyone << L(n[0]);

  const struct {
    const char* typed;
    const char* expected;  // numbers, sorted
  } cases[] = {
      {"IS", "N01,N02"},  {"ıs", "N01,N02"},    {"İS", "N03,N04"},  {"is", "N03,N04"},    {"iSTanBUL", "N03,N04"},
      {"şah", "N05,N06"}, {"ŞAHİN LTD", "N05"}, {"S", "N07"},       {"çİçEk", "N08,N09"}, {"C", "N10"},
      {"ö", "N11,N12"},   {"ÖZ", "N11,N12"},    {"ÖZTÜRK", "N11"},  {"ÖZTÜRKLER", ""},    {"O", "N13,N27"},
      {"ü", "N14,N15"},   {"U", "N16"},         {"DAĞ", "N17,N18"}, {"dag", "N19"},       {"KAM", "N21"},
      {"kâ", "N20"},      {"%", "N22"},         {"%5", "N22"},      {"A_", "N24"},        {"_", ""},
      {"!", "N26"},       {"!Ö", "N26"},        {"O'N", "N27"},     {"IĞ", "N29,N30"},    {"ığd", "N29,N30"},
      {"Iğ", "N29,N30"},  {"ig", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    MusAraSearch s;
    s.prefix(L("Ad"), L(c.typed));
    s.order = L("Ad");
    Dataset ds(db.get(), s.statement());
    for (const auto& p : s.params) ds.setParam(p.first, p.second);
    ds.open();
    QStringList found = listedColumn(ds, L("Musteri_No")).split(L(","), Qt::SkipEmptyParts);
    found.sort();
    EXPECT_EQ(found.join(L(",")), L(c.expected));
    EXPECT_EQ(db->scalar(s.countStatement(), s.params).toInt(), found.size()) << "the count";
  }

  MusAraSearch all;
  all.prefix(L("Ad"), {});
  Dataset ds(db.get(), all.statement());
  for (const auto& p : all.params) ds.setParam(p.first, p.second);
  ds.open();
  QStringList found = listedColumn(ds, L("Musteri_No")).split(L(","));
  found.sort();
  EXPECT_EQ(found, everyone) << "the empty text lists every customer, the one without a name too";
}

// The commands that open windows of later subsystems ask for them by name
// with what each will read: the current customer's number, code and
// currency; the earlier invoice lines only the customer's number.
TEST_P(MusAra, TheMenuCommandsAskForTheirWindowsWithTheCustomer) {
  db->exec(L("UPDATE Musteri SET Doviz='USD' WHERE Musteri_No='M001'"));
  QVector<WindowRequest> asked;
  for (const char* cls : {"TFormTahsilatMak", "TFormCariHesapOzetiRaporu", "TFormOnc_Fatura"})
    windows::registerWindow(L(cls), [&asked](const WindowRequest& r) -> QWidget* {
      asked << r;
      return new QDialog;
    });
  const struct {
    const char* action;
    const char* windowClass;
    const char* kind;
    QVariantHash extra;
  } cases[] = {
      {"CariBorclandir1", "TFormTahsilatMak", "Cari Borçlandır",
       {{L("Musteri_No"), L("M001")}, {L("Car_Kod"), L("C001")}, {L("Doviz"), L("USD")}}},
      {"CariAlacaklandir1", "TFormTahsilatMak", "Cari Alacaklandır",
       {{L("Musteri_No"), L("M001")}, {L("Car_Kod"), L("C001")}, {L("Doviz"), L("USD")}}},
      {"OzetRaporu1", "TFormCariHesapOzetiRaporu", "", {{L("Cari_Kod"), L("C001")}}},
      {"IslemYapilanUrunler1", "TFormOnc_Fatura", "", {{L("Musteri_no"), L("M001")}}},
  };
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  retype(f.EditAd, L("ABC M"));
  ASSERT_EQ(listed(f), L("M001"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    asked.clear();
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    auto* action = f.PopupMenu1->findChild<QAction*>(L(c.action));
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].windowClass, L(c.windowClass));
    EXPECT_EQ(asked[0].kind, L(c.kind));
    for (auto it = c.extra.cbegin(); it != c.extra.cend(); ++it)
      EXPECT_EQ(asked[0].extra.value(it.key()), it.value()) << it.key().toStdString();
    // The earlier invoices are asked for by the customer alone: the window
    // has its statement, and every item is listed.
    if (asked[0].windowClass == L("TFormOnc_Fatura"))
      EXPECT_EQ(asked[0].extra.keys(), QStringList{L("Musteri_no")});
  }
  // Alt+B is the debit voucher from the keyboard.
  asked.clear();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  f.EditAd->setFocus();
  press(Qt::Key_B, Qt::AltModifier);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].kind, L("Cari Borçlandır"));
}

// An address chosen through F1 closes the search with the customer of its
// number: another address (1) hands back its text and record number, the
// card's own (4) none; a cancelled address search leaves the search open.
TEST_P(MusAra, AnAddressChosenThroughF1ChoosesItsCustomer) {
  int answer = 1;
  windows::registerWindow(L("TFormAdres_Ara"), [](const WindowRequest& r) -> QWidget* {
    EXPECT_EQ(r.extra.value(L("Label25")).toString(), L("Ara"));
    auto* d = new QDialog;
    d->setProperty("choice", QVariantMap{{L("Musteri_No"), L("M004")}, {L("Adres1"), L("BAĞDAT CAD.")},
                                         {L("Kayit_no"), 7}});
    return d;
  });
  const struct {
    int result;
    bool closes;
    const char *label5, *label6;
  } cases[] = {{1, true, "BAĞDAT CAD.", "7"}, {4, true, "", ""}, {int(QDialog::Rejected), false, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    answer = c.result;
    dialogs::Script script;
    script.onDialog([&answer](QDialog&) { return answer; });
    TFormMusAra f;
    f.prepare(WindowRequest{L("TFormMusAra")});
    showActive(&f);
    press(Qt::Key_F1);
    EXPECT_EQ(f.isVisible(), !c.closes);
    if (!c.closes) continue;
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    const QVariantMap choice = f.property("choice").toMap();
    EXPECT_EQ(choice.value(L("Musteri_No")).toString(), L("M004"));
    EXPECT_EQ(choice.value(L("Label5")).toString(), L(c.label5));
    EXPECT_EQ(choice.value(L("Label6")).toString(), L(c.label6));
  }
}

// "Listeyi Yazdır" previews the list with the shipped template when the
// company has none; "Excel'e Aktar" writes the grid to the file named.
TEST_P(MusAra, TheListPrintsAndExports) {
  db->exec(L("UPDATE Sistem SET Fatura_Yol=''"));
  setting(L("Musteri_Yuzde='0'"));
  TFormMusAra f;
  f.prepare(WindowRequest{L("TFormMusAra")});
  showActive(&f);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    f.ListeyiYazdirClick();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  std::optional<Report> r = Report::loadFile(schema::shippedTemplate(L("Musteri_Listesi.kreport")));
  ASSERT_TRUE(r.has_value());
  r->setDataset(&f.TableMusAra);
  EXPECT_EQ(r->pageCount(), 1);

  QTemporaryDir dir;
  const QString file = dir.filePath(L("musteriler.xlsx"));
  dialogs::Script script;
  script.fileName(file);
  f.ExceleAktarClick();
  EXPECT_TRUE(QFileInfo(file).size() > 0);
}

// The main window's commands: "Cari Kart Ara" and "MÜŞTERİ LİSTESİ" open
// the search modally (the first in browse mode, "Cari Kart Ara" disabled
// while it is shown); "Adres Etiket" opens it as a child window, which
// "Tamam" closes, and "Cari Kart Ara" waits until it is gone.
TEST_P(MusAra, TheMainWindowsCommandsOpenTheSearchInItsRoles) {
  TFormAnaForm frame;
  frame.show();
  const QString item = L("dxBarButtonMusAraClick");
  const struct {
    const char* command;
    bool browse;
    bool itemWhileOpen;
  } modal[] = {{"dxBarButtonMusAraClick", true, false}, {"MenuItem5Click", false, true}};
  for (const auto& c : modal) {
    SCOPED_TRACE(c.command);
    dialogs::Script script;
    bool seen = false;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr);
      if (f) EXPECT_EQ(f->browseMode(), c.browse);
      EXPECT_EQ(frame.dxBarManager1->isEnabled(item), c.itemWhileOpen);
      seen = true;
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame.runCommand(L(c.command)));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(frame.dxBarManager1->isEnabled(item));
  }

  EXPECT_TRUE(frame.runCommand(L("CariKartEtiketBasm1Click")));
  auto* child = qobject_cast<TFormMusAra*>(windows::findOpen(L("TFormMusAra")));
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->browseMode());
  EXPECT_FALSE(frame.dxBarManager1->isEnabled(item));
  QPointer<TFormMusAra> watched(child);
  child->BitBtnOk->click();
  for (int i = 0; i < 20 && watched; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(watched.isNull());
  EXPECT_TRUE(frame.dxBarManager1->isEnabled(item));
}

}  // namespace
