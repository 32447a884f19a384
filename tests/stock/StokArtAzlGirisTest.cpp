// The stock slip's line entry on a whole company of each engine, through
// the window the main window's command opens: Ins and "Araya Satır Ekle"
// followed by the stock search (one card, several cards, nothing found),
// the numbering of a line put between two others, the column picker, the
// stock panel of a new and of a changed line of either direction, Space's
// "000" and the line finder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/Hesap_Makinasi.h"
#include "documents/LinePickFixture.h"
#include "documents/Satir_Urun_Ara.h"
#include "platform/DataGrid.h"
#include "platform/DisplayFormat.h"
#include "stock/CinsAra.h"
#include "stock/StokArtAzl.h"

namespace {

class StokArtAzlGiris : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    Miktar_Formati = L("#,##0.##");
    currencies();
    // Every card listed at once in the standard grid, where rows can be
    // marked together.
    settings(L("Arama_Karakter='0', Grid_Duzen='True', F5_Kayit_Ekle='False', Masraf='%'"));
    for (const auto& [kod, ad, alis, satis] :
         {std::tuple{"K1", "Elma", 10.0, 15.0}, {"K2", "Armut", 4.0, 6.0}, {"K3", "Çilek", 7.0, 9.0}}) {
      // The purchase price on both purchase levels: the line's fill reads
      // the second.
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Alis_Fiyat1, Alis_Kur1, Alis_Kdv_Durum1, "
                 "Alis_Kdv1, Alis_Fiyat2, Alis_Kur2, Alis_Kdv_Durum2, Alis_Kdv2, Satis_Fiyat1, Satis_Kur1, "
                 "Kdv_Durum, Kdv_Orani, Kalan_Mal) VALUES (:k, :a, 'Adet', 'False', :f, 'TL', 'Dahil Değil', 0, "
                 ":f, 'TL', 'Dahil Değil', 0, :s, 'TL', 'Dahil Değil', 0, 0)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("f"), alis}, {L("s"), satis}});
      unit(L(kod), L("Adet"), 1);
    }
    unit(L("K1"), L("Koli"), 12);
  }
  void TearDown() override {
    // What a test left typed is given up before the windows close.
    if (FormStokArtAzl) {
      Dataset& s = FormStokArtAzl->belge->TableSatis_Alt_Irs;
      if (s.active() && s.editing()) s.cancel();
      if (FormStokArtAzl->belge->TableSatis_Isl_Irs.editing()) FormStokArtAzl->belge->TableSatis_Isl_Irs.cancel();
    }
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  void settings(const QString& set) {
    db->exec(L("UPDATE Sistem SET ") + set);
    DataModule2->TableSistem.requery();
  }
  // A saved slip of the kind with its rate rows, and saved lines of K1
  // (not posted) numbered as given.
  qint64 slip(const char* kind, std::initializer_list<double> lines = {}) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Banka) VALUES (:t, :d, 'False')"),
             {{L("t"), L(kind)}, {L("d"), QDate(2026, 12, 1)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, {"USD", 30.0}, {"EUR", 33.0}})
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, :k, :r)"),
               {{L("h"), h}, {L("k"), L(kod)}, {L("r"), kur}});
    for (double sira : lines)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Genel_Islem, Stok, Mal_Kodu, Mal_Adi, Miktar, "
                 "Miktar_Birim, Fiyat, Fiyat_Kur, Depo, Kdv_Dahil, Sira_Numarasi, Tarih) "
                 "VALUES (:h, :t, 'Giriş', 'EVET', 'K1', 'Elma', 3, 'Adet', 10, 'TL', 'MERKEZ', 'Dahil Değil', :s, "
                 ":d)"),
               {{L("h"), h}, {L("t"), L(kind)}, {L("s"), sira}, {L("d"), QDate(2026, 12, 1)}});
    return h;
  }
  // The slip window of the kind, opened by the main window's command.
  TFormStokArtAzl* open(const char* command = "StokArtr1Click") {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormStokArtAzl* w = FormStokArtAzl;
    if (w) showActive(w);
    return w;
  }
  static void insertLine(TFormStokArtAzl* w) {
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_Insert);
  }
  // The grid focused on a column of its current line.
  static void toCell(TFormStokArtAzl* w, const char* field) { LinePickTest::toCell(w, w->DBGrid1, field); }
  static void cancelDialog(dialogs::Script& script) {
    script.onDialog([](QDialog& d) {
      d.reject();
      return d.result();
    });
  }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
};
BALMO_ON_BOTH_ENGINES(StokArtAzlGiris);

}  // namespace

// Ins opens the stock search for the new line; one card fills it at the
// kind's price and the cursor waits on the quantity. With quick entry on
// for the kind no search opens.
TEST_P(StokArtAzlGiris, InsOpensTheStockSearchAndOneCardFillsTheLine) {
  slip("Stok Artır");
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  {
    dialogs::Script script;
    search(script, {L("K3")});
    insertLine(w);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  ASSERT_EQ(s.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K3"));
  EXPECT_EQ(textOf(s, L("Mal_Adi")), L("Çilek"));
  EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 7);  // the purchase price of a stock increase
  EXPECT_DOUBLE_EQ(numberOf(s, L("Miktar")), 1);
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), L("Miktar"));
  s.cancel();

  db->exec(L("DELETE FROM Hizli_Satis"));
  db->exec(L("INSERT INTO Hizli_Satis (S_ART) VALUES ('True')"));
  {
    dialogs::Script script;
    insertLine(w);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(s.state(), DatasetState::Insert);
  EXPECT_TRUE(textOf(s, L("Mal_Kodu")).isEmpty());
}

// Three cards marked in the search give three saved lines, each of
// quantity 1 at its item's price (the sale price on a stock decrease).
TEST_P(StokArtAzlGiris, ThreeMarkedCardsGiveThreeSavedLines) {
  const struct {
    const char* command;
    const char* kind;
    double prices;  // the sum of the three lines' prices
  } cases[] = {{"StokArtr1Click", "Stok Artır", 21}, {"StokAzalt1Click", "Stok Azalt", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    slip(c.kind);
    TFormStokArtAzl* w = open(c.command);
    ASSERT_NE(w, nullptr);
    {
      dialogs::Script script;
      search(script, {L("K1"), L("K2"), L("K3")});
      insertLine(w);
    }
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.recordCount(), 3);
    const SqlParams p{{L("t"), L(c.kind)}};
    EXPECT_EQ(
        db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_Turu=:t AND Miktar=1 AND Miktar_Birim='Adet'"), p)
            .toInt(),
        3);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT SUM(Fiyat) FROM Satis_Alt WHERE Islem_Turu=:t"), p).toDouble(), c.prices);
  }
}

// A search that found nothing asks whether the typed code becomes a card;
// No leaves the new line as it is, for the user to type.
TEST_P(StokArtAzlGiris, NothingFoundAsksAndNoLeavesTheLine) {
  slip("Stok Artır");
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormCinsAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditBarkod, L("YOK1"));
    EXPECT_TRUE(!f->TableCinsAra.active() || f->TableCinsAra.isEmpty());
    f->BitBtn1Click();
    return f->result();
  });
  script.answer(dialogs::Answer::No);
  insertLine(w);
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[1].caption, L("Olmayan Stok"));
  EXPECT_EQ(script.shown()[1].text, L("YOK1 Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  EXPECT_EQ(s.state(), DatasetState::Insert);
  EXPECT_TRUE(textOf(s, L("Mal_Kodu")).isEmpty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='YOK1'"), 0);
}

// "Araya Satır Ekle" (Ctrl+Insert) numbers the new line between the
// current line and the one above: 2.5 between 2 and 3, 0.5 above a first
// line numbered 1; the stock search follows. The command stands in the
// menu "İşlemler".
TEST_P(StokArtAzlGiris, ALineBetweenTwoTakesTheMidpoint) {
  slip("Stok Artır", {1, 2, 3});
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Islemler1->actions().contains(w->ArayaSatrEkle1));
  EXPECT_EQ(w->ArayaSatrEkle1->text(), L("Araya Satır Ekle"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.recordCount(), 3);
  const struct {
    double on;  // the current line's number
    double between;
  } cases[] = {{3, 2.5}, {1, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    ASSERT_TRUE(s.locate(L("Sira_Numarasi"), c.on));
    showActive(w, w->DBGrid1->view());
    dialogs::Script script;
    cancelDialog(script);
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(script.shown().size(), 1);  // the stock search
    ASSERT_EQ(s.state(), DatasetState::Insert);
    EXPECT_DOUBLE_EQ(numberOf(s, L("Sira_Numarasi")), c.between);
    s.cancel();
  }
}

// F5 on a column opens its picker by name and the choice goes into the
// line; a cancelled picker writes nothing. The warehouse is always the
// warehouse list; the item's columns search the stock; the quantity's
// picker is the colour/size entry while colours exist.
TEST_P(StokArtAzlGiris, EachColumnOpensItsPicker) {
  // A sale that may not go below zero would offer the warehouses holding
  // the item; a slip lists them all.
  settings(L("Sifir_Alti='İzin Verme'"));
  db->exec(L("DELETE FROM Depo"));
  for (const char* depo : {"MERKEZ", "ŞUBE"})
    db->exec(L("INSERT INTO Depo (Depo, Oncelik) VALUES (:d, 1)"), {{L("d"), L(depo)}});
  DataModule2->TableDepo.close();
  slip("Stok Artır", {1});
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const struct {
    const char* column;
    const char* picker;  // class and caption
    const char* typed;   // into the list's search box
    int down;
    const char* written;
  } cases[] = {
      {"Fiyat_Kur", "TFormSatis_Kur Döviz Bilgileri", nullptr, 1, "USD"},
      {"Masraf_Kur", "TFormSatis_Kur Döviz Bilgileri", nullptr, 2, "EUR"},
      {"Kdv_Ekle", "TFormPesin_Ekran Kdv Ekle", nullptr, 1, "-"},
      {"Indirim_Turu", "TFormPesin_Ekran Türü", nullptr, 1, "Değer"},
      {"Depo", "TFormDeReAra Depo Ara", "ŞUBE", 0, "ŞUBE"},
      {"Mal_Adi", "TFormCinsAra", nullptr, -1, "K2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ASSERT_NO_FATAL_FAILURE(toCell(w, c.column));
    QString seen;
    {
      dialogs::Script script;
      if (c.down < 0) {
        script.onDialog([&seen](QDialog& d) {
          seen = L(d.metaObject()->className());
          return int(QDialog::Rejected);
        });
        press(Qt::Key_F5);
        EXPECT_EQ(seen, L(c.picker));
        search(script, {L(c.written)});
        press(Qt::Key_F5);
        EXPECT_EQ(textOf(s, L("Mal_Kodu")), L(c.written));
        s.cancel();
        continue;
      }
      script.onDialog(chooser(&seen, c.down, c.typed));
      press(Qt::Key_F5);
    }
    EXPECT_EQ(seen, L(c.picker));
    EXPECT_TRUE(s.editing());
    EXPECT_EQ(textOf(s, L(c.column)), L(c.written));
    s.cancel();
    // Given up, the picker writes nothing and leaves the line browsing.
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      ASSERT_NO_FATAL_FAILURE(toCell(w, c.column));
      press(Qt::Key_F5);
      EXPECT_EQ(script.shown().size(), 1);
    }
    EXPECT_FALSE(s.editing());
    EXPECT_NE(textOf(s, L(c.column)), L(c.written));
  }

  // The quantity: the stock search without colours, the colour/size entry
  // of the line with them.
  for (const bool renk : {false, true}) {
    SCOPED_TRACE(renk);
    if (renk) db->exec(L("INSERT INTO Renk (Renk) VALUES ('Kırmızı')"));
    ASSERT_NO_FATAL_FAILURE(toCell(w, "Miktar"));
    QString seen;
    dialogs::Script script;
    script.onDialog([&seen](QDialog& d) {
      seen = L(d.metaObject()->className());
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F5);
    EXPECT_EQ(seen, renk ? L("TFormRenk_Beden") : L("TFormCinsAra"));
  }
  // A double click in the grid opens the column's picker as F5 does.
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Kdv_Ekle"));
  QString seen;
  dialogs::Script script;
  script.onDialog([&seen](QDialog& d) {
    seen = d.windowTitle();
    return int(QDialog::Rejected);
  });
  Q_EMIT w->DBGrid1->view()->doubleClicked(w->DBGrid1->view()->currentIndex());
  EXPECT_EQ(seen, L("Kdv Ekle"));
}

// The stock panel shows while a line is typed and hides while it browses:
// the item's stock now, the line's quantity with its unit and the stock
// after the line. A stock increase adds, a decrease takes; a saved line
// being changed gives back its remembered quantity first.
TEST_P(StokArtAzlGiris, TheStockPanelShowsWhatTheLineLeaves) {
  const struct {
    const char* command;
    const char* kind;
    double yeni;     // after a new line of 2 Adet
    double degisen;  // after the saved line of 3 Adet changed to 5
    double koli;     // after a new line of 1 Koli
  } cases[] = {{"StokArtr1Click", "Stok Artır", 12, 12, 22}, {"StokAzalt1Click", "Stok Azalt", 8, 8, -2}};
  db->exec(L("UPDATE Stok SET Kalan_Mal=10 WHERE Mal_Kodu='K1'"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    slip(c.kind, {1});
    TFormStokArtAzl* w = open(c.command);
    ASSERT_NE(w, nullptr);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    EXPECT_FALSE(w->PanelStok->isVisible());
    {
      dialogs::Script script;
      search(script, {L("K1")});
      insertLine(w);
    }
    ASSERT_EQ(s.state(), DatasetState::Insert);
    s.field(L("Miktar")).setValue(2.0);
    EXPECT_TRUE(w->PanelStok->isVisible());
    EXPECT_EQ(w->Su_Anki_Stok->text(), L("10"));
    EXPECT_EQ(w->Islem_Goren->text(), L("2"));
    EXPECT_EQ(w->Islem_Birim->text(), L("Adet"));
    EXPECT_EQ(w->Kalan_Stok->text(), QString::number(c.yeni));
    EXPECT_EQ(w->Kalan_Birim->text(), L("Adet"));
    // In another unit the quantity counts in the item's base unit.
    s.field(L("Miktar")).setValue(1.0);
    s.field(L("Miktar_Birim")).setValue(L("Koli"));
    EXPECT_EQ(w->Islem_Birim->text(), L("Koli"));
    EXPECT_EQ(w->Kalan_Stok->text(), QString::number(c.koli));
    if (c.degisen == 12) screenshot(w, L("StokArtAzl_Giris"));
    s.cancel();
    EXPECT_FALSE(w->PanelStok->isVisible());

    ASSERT_TRUE(s.locate(L("Sira_Numarasi"), 1.0));
    s.edit();
    EXPECT_TRUE(w->PanelStok->isVisible());
    s.field(L("Miktar")).setValue(5.0);
    EXPECT_EQ(w->Kalan_Stok->text(), QString::number(c.degisen));
    s.cancel();
    EXPECT_FALSE(w->PanelStok->isVisible());
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Space in a number cell of the grid types "000"; in a text cell nothing.
TEST_P(StokArtAzlGiris, SpaceTypesThreeZerosInANumberCell) {
  slip("Stok Artır", {1});
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Miktar"));
  press(Qt::Key_Space);
  auto* editor = qobject_cast<QLineEdit*>(focused());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(w->DBGrid1->isAncestorOf(editor));
  EXPECT_EQ(editor->text(), L("000"));
  press(Qt::Key_Escape);
  w->belge->TableSatis_Alt_Irs.cancel();
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Mal_Adi"));
  press(Qt::Key_Space);
  auto* text = qobject_cast<QLineEdit*>(focused());
  EXPECT_TRUE(!text || !text->text().contains(L("000")));
  if (text) press(Qt::Key_Escape);
  w->belge->TableSatis_Alt_Irs.cancel();
}

// "Satırda Ürün Ara" stands in the menu, enabled while the slip browses;
// the finder's code moves the lines to the first line it begins.
TEST_P(StokArtAzlGiris, TheLineFinderLocatesALine) {
  const qint64 h = slip("Stok Artır", {1, 2});
  db->exec(L("UPDATE Satis_Alt SET Mal_Kodu='K2', Mal_Adi='Armut' WHERE Islem_No=:h AND Sira_Numarasi=2"),
           {{L("h"), h}});
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Islemler1->actions().contains(w->SatirdaUrunAra1));
  EXPECT_TRUE(w->SatirdaUrunAra1->isEnabled());
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  s.first();
  s.edit();
  EXPECT_FALSE(w->SatirdaUrunAra1->isEnabled());
  s.cancel();
  EXPECT_TRUE(w->SatirdaUrunAra1->isEnabled());
  dialogs::Script script;
  QString seen;
  script.onDialog([&seen](QDialog& d) {
    seen = L(d.metaObject()->className());
    auto* f = qobject_cast<TFormUrun_Satir_Ara*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f, f->EditMal_Kodu);
    typeIntoFocus(L("K2"));
    press(Qt::Key_Return);
    return d.result();
  });
  w->SatirdaUrunAra1->trigger();
  EXPECT_EQ(seen, L("TFormUrun_Satir_Ara"));
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K2"));
}

// F7 on the quantity cell opens the modal calculator on the cell's value and
// writes its result into the line; on a text cell it opens nothing.
TEST_P(StokArtAzlGiris, F7CalculatesIntoTheNumberCell) {
  slip("Stok Artır", {1});  // a line of 3
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Miktar"));
  {
    double started = -1;
    dialogs::Script script;
    script.onDialog([&started](QDialog& d) {
      auto* calc = qobject_cast<TFormHesapMakinasi*>(&d);
      EXPECT_NE(calc, nullptr) << d.metaObject()->className();
      if (!calc) return int(QDialog::Rejected);
      showActive(calc);
      started = displayformat::parseNumber(calc->Edit1->text()).value_or(-1);
      calc->setValue(7);
      calc->accept();
      return calc->result();
    });
    press(Qt::Key_F7);
    EXPECT_EQ(started, 3);
  }
  EXPECT_TRUE(s.editing());
  EXPECT_EQ(s.field(L("Miktar")).asFloat(), 7);
  s.cancel();

  ASSERT_NO_FATAL_FAILURE(toCell(w, "Mal_Adi"));
  dialogs::Script script;
  press(Qt::Key_F7);
  EXPECT_TRUE(script.shown().isEmpty());
}

// F5 on the item cell of the second of three lines; while the stock search
// is open the first line is deleted and the lines are read again (another
// workstation, a rule). The card chosen goes into the line the search was
// opened on, never past the lines, and nothing ends the program.
TEST_P(StokArtAzlGiris, ThePickerReturnsToTheLineItWasOpenedOn) {
  const qint64 h = slip("Stok Artır", {1, 2, 3});
  TFormStokArtAzl* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.recordCount(), 3);
  s.setRecNo(2);
  const qint64 ikinci = s.value(L("Kayit_No")).toLongLong();
  const qint64 ilk = db->scalar(L("SELECT MIN(Kayit_No) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}})
                         .toLongLong();
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Mal_Kodu"));
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "the line itself gone" : "another line gone");
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      db->exec(L("DELETE FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), gone ? ikinci : ilk}});
      s.requery();
      s.last();  // the cursor anywhere, the last row included
      auto* f = qobject_cast<TFormCinsAra*>(&d);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      QTableView* v = f->DBGrid1->view();
      const int field = f->TableCinsAra.field(L("Mal_Kodu")).index();
      for (int r = 0; r < v->model()->rowCount(); ++r)
        if (f->TableCinsAra.valueAt(f->DBGrid1->datasetRow(r), field).toString() == L("K2"))
          v->selectionModel()->setCurrentIndex(v->model()->index(r, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      f->BitBtn1Click();
      return f->result();
    });
    if (gone) ASSERT_NO_FATAL_FAILURE(toCell(w, "Mal_Kodu"));
    press(Qt::Key_F5);
    ASSERT_TRUE(s.editing());
    EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K2"));
    if (gone)
      EXPECT_EQ(s.state(), DatasetState::Insert);  // its line is gone: a new one
    else
      EXPECT_EQ(s.value(L("Kayit_No")).toLongLong(), ikinci);
    press(Qt::Key_Escape);
    if (s.editing()) s.cancel();
  }
}
