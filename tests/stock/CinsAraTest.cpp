// The stock search on a whole company of each engine: what each typing mode
// lists for what is typed into which box, the boxes that entering another
// one empties or keeps, the barcode box with and without an immediate
// pick, several cards handed back to an opener, the red marks and typed
// apostrophes, the barcode box first in the tab order, the detail-text
// search listing at every search, and the search indexes a database gains.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "data/Balmo_Language.h"
#include "data/CinsAraDizayn.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/StockPick.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "stock/CinsAra.h"
#include "stock/Detay_Aciklama.h"
#include "stock/StockWindows.h"

namespace {

class CinsAra : public StockTest {
 protected:
  CinsAra() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerStockWindows();
    // code, name, group, brand, service, critical level, stock left, composite
    const struct {
      const char *kod, *ad, *grup, *marka, *hizmet;
      double kritik, kalan;
      const char* uretilen;
    } cards[] = {
        {"AB100", "ALTIN YÜZÜK", "TAKI", "ZER", "False", 5, 2, ""},
        {"AB200", "ALTIN KOLYE", "TAKI", "ZER", "False", 0, -1, ""},
        {"AC300", "GÜMÜŞ YÜZÜK", "TAKI", "GUM", "False", 1, 4, "*"},
        {"BX400", "KABLO", "ELEKTRİK", "", "False", 0, 3, ""},
        {"HZ1", "MONTAJ", "HİZMET", "", "True", 0, 0, ""},
        {"KT1", "O'NEIL KİTAP", "KİTAP", "", "False", 0, 1, ""},
    };
    for (const auto& c : cards)
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Hizmet, Kritik, Kalan_Mal, Uretilen_Urun, "
                 "Birim) VALUES (:k, :a, :g, :m, :h, :kr, :ka, :u, 'Adet')"),
               {{L("k"), L(c.kod)},
                {L("a"), L(c.ad)},
                {L("g"), L(c.grup)},
                {L("m"), *c.marka ? QVariant(L(c.marka)) : QVariant()},
                {L("h"), L(c.hizmet)},
                {L("kr"), c.kritik},
                {L("ka"), c.kalan},
                {L("u"), L(c.uretilen)}});
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('8690001', 'AB100', 'A')"));
  }
  void TearDown() override {
    windows::clearRegistry();
    StockTest::TearDown();
  }

  void settings(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }
  // What the list holds: its codes in order, or "-" while it is closed.
  static QString listed(TFormCinsAra& f) {
    return listedColumn(f.TableCinsAra, L("Mal_Kodu"));
  }
};

// What each mode of Sistem.Arama_Karakter lists for a text typed into a
// box; "-" is a list that stays closed (nothing searched). Another box may
// hold a text beforehand (set without searching).
TEST_P(CinsAra, TypingListsByModeAndBox) {
  using B = TFormCinsAra::Box;
  const struct {
    const char* mode;
    B box;
    const char* typed;
    B otherBox;
    const char* otherText;
    bool service;
    const char* expected;
  } cases[] = {
      // mode "False": every text searches by prefix, ordered by the box
      {"False", B::Name, "al", B::NoBox, "", false, "AB200,AB100"},
      {"False", B::Code, "ab", B::NoBox, "", false, "AB100,AB200"},
      {"False", B::Group, "ele", B::NoBox, "", false, "BX400"},
      {"False", B::Brand, "zer", B::NoBox, "", false, "AB200,AB100"},
      {"False", B::Name, "", B::NoBox, "", false, "AB200,AB100,AC300,BX400,HZ1,KT1"},  // emptied: F11
      // numeric mode: too short waits, "%" at the end searches at once
      {"3", B::Name, "al", B::NoBox, "", false, "-"},
      {"3", B::Name, "al%", B::NoBox, "", false, "AB200,AB100"},
      {"3", B::Name, "alt", B::NoBox, "", false, "AB200,AB100"},
      {"3", B::Name, "alt", B::Brand, "ZER", false, "AB200,AB100"},
      {"3", B::Name, "alt", B::Brand, "GUM", false, ""},
      {"3", B::Name, "", B::NoBox, "", false, "-"},
      {"0", B::Name, "", B::NoBox, "", false, "AB200,AB100,AC300,BX400,HZ1,KT1"},
      // mode "True": only a text ending in "%" searches
      {"True", B::Name, "altın", B::NoBox, "", false, "-"},
      {"True", B::Name, "altın%", B::NoBox, "", false, "AB200,AB100"},
      {"True", B::Name, "", B::NoBox, "", false, "-"},
      // "%" at either end: a lone one or an open one waits, enclosed contains
      {"False", B::Name, "%", B::NoBox, "", false, "-"},
      {"False", B::Name, "%yüz", B::NoBox, "", false, "-"},
      {"False", B::Name, "%yüz%", B::NoBox, "", false, "AB100,AC300"},
      {"False", B::Code, "%0%", B::NoBox, "", false, "AB100,AB200,AC300,BX400"},
      // "+" criteria of another box narrow a contains search; without "+"
      // the other box is no criterion
      {"False", B::Name, "%yüz%", B::Code, "+AC", false, "AC300"},
      {"False", B::Name, "%yüz%", B::Code, "+%B1", false, "AB100"},
      {"False", B::Name, "%yüz%", B::Code, "AC", false, "AB100,AC300"},
      {"False", B::Name, "+ALT", B::NoBox, "", false, "-"},
      // the brand box's contains search takes no "+" criteria
      {"False", B::Brand, "%e%", B::Code, "+AB1", false, "AB200,AB100"},
      // service mode: services only
      {"False", B::Name, "m", B::NoBox, "", true, "HZ1"},
      {"False", B::Name, "al", B::NoBox, "", true, ""},
      {"False", B::Name, "", B::NoBox, "", true, "HZ1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " / " + c.typed + " / " + c.otherText);
    settings(L("Arama_Karakter='%1'").arg(L(c.mode)));
    TFormCinsAra f;
    WindowRequest r{L("TFormCinsAra")};
    if (c.service) r.extra.insert(L("Hizmet"), true);
    f.prepare(r);
    showActive(&f);
    if (c.otherBox != B::NoBox) {
      // A group, brand or model criterion is kept by its switch.
      if (c.otherBox == B::Brand) f.CheckBox3->setChecked(true);
      const QSignalBlocker quiet(f.box(c.otherBox));
      f.box(c.otherBox)->setText(L(c.otherText));
    }
    if (!*c.typed) {  // something to empty first
      const QSignalBlocker quiet(f.box(c.box));
      f.box(c.box)->setText(L("X"));
    }
    f.box(c.box)->setFocus();
    f.TableCinsAra.close();
    retype(f.box(c.box), L(c.typed));
    EXPECT_EQ(listed(f), L(c.expected));
    if (f.TableCinsAra.active()) {
      EXPECT_EQ(f.Label6->text(), L("Kayıt Sayısı:") + QString::number(f.TableCinsAra.recordCount()));
    }
  }
}

// Entering a box empties the others, except a "+" criterion in the code or
// name box and a group, brand or model kept by its switch; unchecking a
// switch empties its box.
TEST_P(CinsAra, EnteringABoxEmptiesTheOthersThatAreNotKept) {
  settings(L("Arama_Karakter='3'"));
  TFormCinsAra f;
  f.prepare(WindowRequest{L("TFormCinsAra")});
  showActive(&f);
  const struct {
    const char* code;
    bool keepGroup;
    const char* codeAfter;
    const char* groupAfter;
  } cases[] = {{"AB", false, "", ""}, {"+AB", false, "+AB", ""}, {"AB", true, "", "TAKI"}, {"+AB", true, "+AB", "TAKI"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.keepGroup ? " kept" : ""));
    f.Edit2->setFocus();
    f.CheckBox2->setChecked(c.keepGroup);
    {
      const QSignalBlocker q1(f.EditBarkod), q2(f.EditCins_Adi_Turu);
      f.EditBarkod->setText(L(c.code));
      f.EditCins_Adi_Turu->setText(L("TAKI"));
    }
    f.EditCins->setFocus();
    EXPECT_EQ(f.EditBarkod->text(), L(c.codeAfter));
    EXPECT_EQ(f.EditCins_Adi_Turu->text(), L(c.groupAfter));
  }
  f.CheckBox2->setChecked(false);
  EXPECT_EQ(f.EditCins_Adi_Turu->text(), QString());
}

// A scanned barcode: with Sistem.Cins_Ara_Barkod "True" the picker returns
// the card at once, and an unknown barcode cancels it; without it, and in
// the browser always, the window stays open on the found card.
TEST_P(CinsAra, AScanIsFoundOrNotAndEnterPicksOnlyWhenAsked) {
  const struct {
    const char* immediate;
    const char* caption;
    const char* barcode;
    int result;  // -1: still open after Enter
    const char* listedAfter;
    const char* chosen;
  } cases[] = {
      {"True", "", "8690001", QDialog::Accepted, "AB100", "AB100"},
      {"True", "", "8690009", QDialog::Rejected, "-", ""},
      {"False", "", "8690001", -1, "AB100", ""},
      {"False", "", "8690009", -1, "-", ""},
      {"True", "Ürün Tara", "8690001", -1, "AB100", ""},
      {"True", "Ürün Tara", "8690009", -1, "-", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.immediate) + " " + c.caption + " " + c.barcode);
    settings(L("Arama_Karakter='3', Cins_Ara_Barkod='%1'").arg(L(c.immediate)));
    WindowRequest r{L("TFormCinsAra")};
    r.showing = Showing::Modal;
    r.caption = L(c.caption);
    dialogs::Script script;
    script.onDialog([&](QDialog& dialog) {
      auto& f = dynamic_cast<TFormCinsAra&>(dialog);
      showActive(&f);
      EXPECT_EQ(FormCinsAra, &f);
      retype(f.Edit2, L(c.barcode));
      press(Qt::Key_Return);
      EXPECT_EQ(listed(f), L(c.listedAfter));
      EXPECT_EQ(f.isVisible(), c.result == -1);
      if (f.isVisible()) {
        EXPECT_EQ(focused(), f.Edit2);  // ready for the next scan
        EXPECT_EQ(f.Edit2->selectedText(), L(c.barcode));
        press(Qt::Key_Escape);
      }
      return f.result();
    });
    QVariant choice;
    const int result = windows::exec(r, &choice);
    EXPECT_EQ(result, c.result == -1 ? int(QDialog::Rejected) : c.result);
    EXPECT_EQ(choice.toStringList().join(L(",")), L(c.chosen));
    EXPECT_EQ(FormCinsAra, nullptr);
  }
}

// Rows selected in the standard grid come back to the opener together;
// one opener that takes one card gets the current row only.
TEST_P(CinsAra, SeveralSelectedCardsAreHandedBack) {
  settings(L("Arama_Karakter='False', Grid_Duzen='True'"));
  for (bool several : {true, false}) {
    SCOPED_TRACE(several);
    dialogs::Script script;
    script.onDialog([&](QDialog& dialog) {
      auto& f = dynamic_cast<TFormCinsAra&>(dialog);
      showActive(&f);
      EXPECT_EQ(f.DBGrid1->objectName(), L("DBGrid1"));
      EXPECT_FALSE(f.BitBtn5->isEnabled());  // the opener switched it off
      retype(f.EditBarkod, L("a"));            // AB100, AB200, AC300
      EXPECT_EQ(listed(f), L("AB100,AB200,AC300"));
      QTableView* v = f.DBGrid1->view();
      v->setFocus();
      v->selectionModel()->select(v->model()->index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      v->selectionModel()->select(v->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      press(Qt::Key_Return);
      return f.result();
    });
    StockPick pick;
    pick.several = several;
    pick.disabled = QStringList{L("BitBtn5")};
    EXPECT_EQ(pickStock(pick), several ? (QStringList{L("AB100"), L("AC300")}) : QStringList{L("AB100")});
  }
  // Cancelled: nothing.
  dialogs::Script script;
  script.onDialog([&](QDialog& dialog) {
    showActive(&dialog);
    press(Qt::Key_Escape);
    return dialog.result();
  });
  EXPECT_TRUE(pickStock(StockPick{L("AB"), false, true}).isEmpty());
}

// Red text for a card below its critical level; a critical level of 0
// counts only with Sistem.Sifir_Kritik_Azami; composite cards are marked
// on their own.
TEST_P(CinsAra, RedMarksWithAZeroCriticalLevel) {
  using M = TFormCinsAra::Mark;
  for (const char* zeroCounts : {"False", "True"}) {
    SCOPED_TRACE(zeroCounts);
    settings(L("Arama_Karakter='0', Grid_Duzen='True', Sifir_Kritik_Azami='%1'").arg(L(zeroCounts)));
    TFormCinsAra f;
    f.prepare(WindowRequest{L("TFormCinsAra")});
    showActive(&f);
    retype(f.EditBarkod, L("a"));
    ASSERT_EQ(listed(f), L("AB100,AB200,AC300"));
    EXPECT_EQ(f.markOf(0), M::Red);  // 5 over 2
    EXPECT_EQ(f.markOf(1), QString::fromUtf8(zeroCounts) == L("True") ? M::Red : M::None);  // 0 over -1
    EXPECT_EQ(f.markOf(2), M::Composite);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
        !dir.isEmpty() && GetParam() == Engine::SQLite && QString::fromUtf8(zeroCounts) == L("True"))
      f.grab().save(QString::fromLocal8Bit(dir) + L("/cinsara.png"));
  }
}

// An apostrophe typed into the name box is searched for as a letter; the
// code box does not take one.
TEST_P(CinsAra, AnApostropheIsData) {
  settings(L("Arama_Karakter='False'"));
  TFormCinsAra f;
  f.prepare(WindowRequest{L("TFormCinsAra")});
  showActive(&f);
  retype(f.EditCins, L("o'n"));
  EXPECT_EQ(listed(f), L("KT1"));
  retype(f.EditCins, L("%'%"));
  EXPECT_EQ(listed(f), L("KT1"));
  retype(f.EditBarkod, L("k't"));
  EXPECT_EQ(f.EditBarkod->text(), L("KT"));
  EXPECT_EQ(listed(f), L("KT1"));
}

// F11 lists by the focused box; with the grid focused in service mode it
// lists every card, services or not. The stock-left filter stays across
// searches until unchecked.
TEST_P(CinsAra, ListCommandsAndTheStockLeftFilter) {
  settings(L("Arama_Karakter='3'"));
  TFormCinsAra f;
  WindowRequest r{L("TFormCinsAra")};
  r.extra.insert(L("Hizmet"), true);
  f.prepare(r);
  showActive(&f);
  EXPECT_EQ(f.Label1->text(), Metin_Hizmet_Kodu);
  EXPECT_FALSE(f.Edit1->isEnabled());
  f.EditCins->setFocus();
  press(Qt::Key_F11);
  EXPECT_EQ(listed(f), L("HZ1"));
  f.DBGrid1->view()->setFocus();
  press(Qt::Key_F11);
  EXPECT_EQ(listed(f).split(L(",")).size(), 6);
  f.CheckBox5->setChecked(true);
  EXPECT_EQ(listed(f).split(L(",")).size(), 4);  // Kalan_Mal above 0
  retype(f.EditCins, L("%yüz%"));
  EXPECT_EQ(listed(f), QString());  // services only, and none has stock left
  f.CheckBox5->setChecked(false);
  EXPECT_EQ(listed(f), QString());
}

// The layout's colours colour their columns: the background (Renk) and
// the text (Text_Renk), Windows values with red in the low byte; a column
// without them keeps the grid's own.
TEST_P(CinsAra, TheLayoutsColoursColourTheirColumns) {
  settings(L("Arama_Karakter='3'"));
  QVector<CinsAraKolon> layout = cinsAraDizayn();
  for (CinsAraKolon& k : layout) {
    if (k.field == L("Mal_Adi")) k.textColour = 0xFF0000;  // blue
    if (k.field == L("Mal_Grubu")) k.colour = 0x00FF00, k.textColour = -1;
    if (k.field != L("Mal_Adi") && k.field != L("Mal_Grubu") && k.field != L("Mal_Kodu")) continue;
    saveCinsAraKolon(k);
  }
  TFormCinsAra f;
  f.prepare(WindowRequest{L("TFormCinsAra")});
  showActive(&f);
  f.DBGrid1->view()->setFocus();
  press(Qt::Key_F11);
  ASSERT_FALSE(listed(f).isEmpty());
  const auto colour = [&](const char* field, int role) {
    return f.DBGrid1->model()->index(0, f.DBGrid1->columnOf(L(field))).data(role).value<QColor>();
  };
  EXPECT_EQ(colour("Mal_Adi", Qt::ForegroundRole), QColor(0, 0, 255));
  EXPECT_EQ(colour("Mal_Kodu", Qt::ForegroundRole), QColor(128, 0, 0));  // the default row's dark red
  EXPECT_FALSE(colour("Mal_Grubu", Qt::ForegroundRole).isValid());
  EXPECT_EQ(colour("Mal_Grubu", Qt::BackgroundRole), QColor(0, 255, 0));
}

// The barcode box comes first in the tab order, before the code box.
TEST_P(CinsAra, TheBarcodeBoxIsFirstInTheTabOrder) {
  settings(L("Arama_Karakter='3'"));
  TFormCinsAra f;
  f.prepare(WindowRequest{L("TFormCinsAra")});
  showActive(&f);
  QWidget* first = nullptr;
  for (QWidget* w = f.nextInFocusChain(); w != &f && !first; w = w->nextInFocusChain())
    if (f.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) first = w;
  EXPECT_EQ(first, f.Edit2);
  f.Edit2->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), f.EditBarkod);
  press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), f.Edit2);
}

// F10 opens the detail-text search over the stock search: each "Ara" lists
// its cards in the search at once, while the dialog stays open; closing it
// keeps the last list, and closing it without a search keeps the list as
// it was.
TEST_P(CinsAra, EachDetailTextSearchListsAtOnce) {
  settings(L("Arama_Karakter='False'"));
  const struct {
    const char* kod;
    int no;
    const char* text;
  } details[] = {{"AB100", 3, "Çelik kasa"}, {"AB200", 3, "ÇELİK"}, {"AB200", 14, "ÖZTÜRK LTD"}, {"KT1", 1, "Kağıt"}};
  for (const auto& d : details) {
    if (db->scalar(L("SELECT COUNT(*) FROM Stok_Detay WHERE Mal_Kodu=:k"), {{L("k"), L(d.kod)}}).toInt() == 0)
      db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu) VALUES (:k)"), {{L("k"), L(d.kod)}});
    db->exec(L("UPDATE Stok_Detay SET Aciklama%1=:t WHERE Mal_Kodu=:k").arg(d.no),
             {{L("t"), L(d.text)}, {L("k"), L(d.kod)}});
  }
  dialogs::Script script;
  script.onDialog([&](QDialog& dialog) {
    auto& f = dynamic_cast<TFormCinsAra&>(dialog);
    showActive(&f, f.EditCins);
    EXPECT_EQ(listed(f).split(L(",")).size(), 6);
    QStringList whileOpen;
    script.onDialog([&](QDialog& d) {
      auto* detay = dynamic_cast<TFormDetay_Aciklama*>(&d);
      EXPECT_NE(detay, nullptr);
      if (!detay) return int(QDialog::Rejected);
      EXPECT_EQ(detay->parentWidget(), &f);
      showActive(detay);
      for (const auto& [box, text] : {std::pair{3, "çelik"}, std::pair{14, "öztürk"}}) {
        retype(detay->Edits[box - 1], L(text));
        detay->BitBtn1->click();
        EXPECT_TRUE(detay->isVisible());
        whileOpen << listed(f);
      }
      detay->BitBtn2->click();
      return detay->result();
    });
    press(Qt::Key_F10);
    EXPECT_EQ(whileOpen, (QStringList{L("AB200,AB100"), L("AB200")}));
    EXPECT_EQ(listed(f), L("AB200"));

    script.onDialog([&](QDialog& d) {
      showActive(&d);
      press(Qt::Key_Escape);
      return d.result();
    });
    showActive(&f, f.EditCins);
    press(Qt::Key_F10);
    EXPECT_EQ(listed(f), L("AB200"));
    showActive(&f, f.EditCins);
    press(Qt::Key_Escape);
    return f.result();
  });
  EXPECT_TRUE(pickStock({}).isEmpty());
  EXPECT_EQ(script.shown().size(), 3);
}

// A new company has the search indexes; an older one without them gains
// them when the core step runs again.
TEST_P(CinsAra, TheSearchIndexesArePresent) {
  const auto names = [&](const QString& table) {
    QStringList out;
    for (const IndexInfo& i : db->indexes(table)) out << i.name.toLower();
    return out;
  };
  for (const char* ix : {"ix_stok_mal_adi", "ix_stok_mal_grubu", "ix_stok_marka", "ix_stok_model", "ix_stok_barkod"})
    EXPECT_TRUE(names(L("Stok")).contains(L(ix))) << ix;
  EXPECT_TRUE(names(L("Barkod_Stok")).contains(L("ix_barkod_stok_barkod")));
}

// A fragment of the name is looked up through the name's trigram index on
// PostgreSQL (a new company has it), which finds what the Turkish LIKE
// finds; SQLite reads every card.
TEST_P(CinsAra, ANameFragmentIsFoundThroughTheTrigramIndex) {
  CinsAraSearch s;
  s.like(L("Mal_Adi"), L("%altın%"));
  const QString sql = s.statement(L("Satış Fiyatı1"), false, CinsAraSearch::listColumns(*db));
  const bool postgres = GetParam() == Engine::PostgreSQL;
  if (postgres) {
    db->exec(L("SET enable_seqscan = off"));
    QString literal = sql;
    literal.replace(L(":Mal_Adi"), L("'%altın%'"));
    QString plan;
    QSqlQuery& q = db->run(L("EXPLAIN ") + literal, {});
    while (q.next()) plan += q.value(0).toString() + L("\n");
    db->release(q);
    EXPECT_TRUE(plan.toLower().contains(L("ix_stok_mal_adi_trigram"))) << plan.toStdString();
  }
  Dataset ds(db.get(), sql);
  for (const auto& p : s.params) ds.setParam(p.first, p.second);
  ds.open();
  QStringList found;
  for (ds.first(); !ds.eof(); ds.next()) found << ds.field(L("Mal_Kodu")).asString();
  if (postgres) db->exec(L("SET enable_seqscan = on"));
  found.sort();
  EXPECT_EQ(found, QStringList({L("AB100"), L("AB200")}));
}

// Without a template of the company's own the list prints with the one
// shipped with the program.
TEST_P(CinsAra, TheListPrintsWithTheShippedTemplate) {
  settings(L("Arama_Karakter='0', Fatura_Yol=''"));
  TFormCinsAra f;
  f.prepare(WindowRequest{L("TFormCinsAra")});
  showActive(&f);
  ASSERT_EQ(f.TableCinsAra.recordCount(), 6);
  std::optional<Report> r = Report::loadFile(schema::shippedTemplate(L("Cins_Ara.kreport")));
  ASSERT_TRUE(r.has_value());
  r->setDataset(&f.TableCinsAra);
  EXPECT_EQ(r->pageCount(), 1);
}

BALMO_ON_BOTH_ENGINES(CinsAra);

}  // namespace
