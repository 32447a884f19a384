// The delivery note's ways of reaching a line's item other than typing its
// code, driven as a user drives them on a whole company of each engine: the
// stock search of Ins and of "Araya Satır Ekle" (one card fills the line,
// several give one saved line each, a search that found nothing offers the
// quick stock card), the search by a typed name, and the stock panels under
// the grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "LinePickFixture.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "fixtures/Notices.h"
#include "platform/DataGrid.h"
#include "stock/CinsAra.h"

namespace {

class IrsaliyeGiris : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    Miktar_Formati = L("#,##0.##");
    // Every card listed at once in the standard grid, where rows can be
    // marked together.
    settings(L("Arama_Karakter='0', Grid_Duzen='True', Kalan_Goster='True', F5_Kayit_Ekle='False'"));
    // Names in another order than the codes: the grid's order is the names'.
    for (const auto& [kod, ad, fiyat] : {std::tuple{"K1", "Elma", 10.0},
                                         {"K2", "Armut", 4.0},
                                         {"K3", "Çilek", 7.0},
                                         {"K4", "Ayva", 3.0},
                                         {"K5", "Dut", 5.0}}) {
      stockCard(kod, ad, fiyat);
    }
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  void settings(const QString& set) {
    db->exec(L("UPDATE Sistem SET ") + set);
    DataModule2->TableSistem.requery();
  }
  void stockCard(const char* kod, const char* ad, double fiyat, const char* hizmet = "False") {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
               "VALUES (:k, :a, 'Adet', :h, :f, 'TL', 'Dahil Değil', 0)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("h"), L(hizmet)}, {L("f"), fiyat}});
    unit(L(kod), L("Adet"), 1);
  }
  // A saved note of the kind with its local rate row.
  qint64 note(const char* kind = "Toptan Satış") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Kalan_Banka, Kdv_Ayri, Cari_Kod) "
               "VALUES (:t, 'M0', 'Eski', :d, 'False', 'B', 'M0')"),
             {{L("t"), L(kind)}, {L("d"), QDate(2026, 12, 1)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  TFormIrsaliye* open(const char* kind = "Toptan Satış") {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (!w) return nullptr;
    showActive(w);
    if (w->kind() != L(kind)) {
      EXPECT_TRUE(w->Tur_Sec(L(kind)));
    }
    return w;
  }
  // Ins pressed in the line grid.
  static void insertLine(TFormIrsaliye* w) {
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_Insert);
  }

  static void cancelSearch(dialogs::Script& script) {
    script.onDialog([](QDialog& d) {
      d.reject();
      return d.result();
    });
  }
  static int dialogsShown(const dialogs::Script& script, dialogs::Kind kind = dialogs::Kind::Dialog) {
    int n = 0;
    for (const dialogs::Shown& s : script.shown()) n += s.kind == kind;
    return n;
  }
  QStringList savedCodes() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Mal_Kodu FROM Satis_Alt ORDER BY Sira_Numarasi"), {});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(IrsaliyeGiris);

}  // namespace

// Ins and "Araya Satır Ekle" open the search for the new line, except where
// the kind works in barcode mode; one chosen card fills the line, which
// waits on its quantity.
TEST_P(IrsaliyeGiris, OneChosenCardFillsTheNewLine) {
  note();
  const struct {
    bool barcodeMode;
    bool between;  // "Araya Satır Ekle" instead of Ins
  } cases[] = {{false, false}, {false, true}, {true, false}};
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.barcodeMode << c.between);
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES (:t)"), {{L("t"), c.barcodeMode ? L("True") : L("False")}});
    dialogs::Script script;
    if (!c.barcodeMode) search(script, {L("K3")});
    if (c.between)
      w->ArayaSatrEkle1->trigger();
    else
      insertLine(w);
    ASSERT_EQ(s.state(), DatasetState::Insert);
    EXPECT_EQ(dialogsShown(script), c.barcodeMode ? 0 : 1);
    if (!c.barcodeMode) {
      EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K3"));
      EXPECT_EQ(textOf(s, L("Mal_Adi")), L("Çilek"));
      EXPECT_EQ(textOf(s, L("Miktar_Birim")), L("Adet"));
      EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 7);
      EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), L("Miktar"));
    }
    s.cancel();
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
}

// Five marked cards give five saved lines in the search grid's order, each
// filled from its card; a refused save stops with its line left in hand.
TEST_P(IrsaliyeGiris, SeveralMarkedCardsBecomeSavedLinesInTheGridsOrder) {
  note();
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  QStringList listed;
  {
    dialogs::Script script;
    search(script, {L("K5"), L("K1"), L("K4"), L("K2"), L("K3")}, &listed);
    insertLine(w);
  }
  EXPECT_FALSE(s.editing());
  ASSERT_EQ(listed.size(), 5);
  EXPECT_EQ(savedCodes(), listed);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Fiyat) FROM Satis_Alt")).toDouble(), 29);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Miktar_Birim = 'Adet' AND Miktar = 1")).toInt(), 5);
  EXPECT_EQ(s.recordCount(), 5);

  // A service card among them is refused and its line not saved: the
  // search stops there, with that line left for the user and the cards
  // after it not entered.
  stockCard("H1", "Bakım", 1, "True");
  stockCard("K6", "İncir", 1);
  db->exec(L("DELETE FROM Satis_Alt"));
  s.requery();
  listed.clear();
  {
    dialogs::Script script;
    NoticeRecorder notices;
    search(script, {L("K6"), L("H1"), L("K4"), L("K2")}, &listed);
    insertLine(w);
    EXPECT_EQ(notices.notices, (QStringList{L("Hizmet  İşlemi: Hizmet İşlemini İrsaliyeye Kaydedemezsiniz"),
                                            L("Ürün Belirtim Hatası: Ürün Kodu Belirtmeden İşlem Yapamazsınız...!")}));
  }
  ASSERT_EQ(listed.mid(5), (QStringList{L("H1"), L("K6")}));
  EXPECT_EQ(savedCodes(), (QStringList{L("K2"), L("K4")}));
  EXPECT_TRUE(s.editing());
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), QString());
  w->ptal1->trigger();
}

// A search that found nothing asks whether the typed code should become a
// card: Yes opens the quick stock card on the typed code and name, and its
// new card fills the line; No, or a card given up, cancels the line.
TEST_P(IrsaliyeGiris, ASearchThatFoundNothingOffersANewCard) {
  note();
  WindowRequest seen;
  bool cardShown = false;
  windows::registerWindow(L("TFormStokEkle"), [&](const WindowRequest& r) -> QWidget* {
    seen = r;
    cardShown = true;
    auto* d = new QDialog;
    d->setObjectName(L("FormStokEkle"));
    const QString kod = r.extra.value(L("Mal_Kodu")).toString();
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1) "
               "VALUES (:k, :a, 'Adet', 'False', 12, 'TL')"),
             {{L("k"), kod}, {L("a"), r.extra.value(L("Mal_Adi"))}});
    d->setProperty("choice", kod);
    return d;
  });
  const struct {
    dialogs::Answer answer;
    bool cardSaved;
    bool lineKept;
  } cases[] = {
      {dialogs::Answer::Yes, true, true},
      {dialogs::Answer::Yes, false, false},
      {dialogs::Answer::No, false, false},
  };
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(++n);
    cardShown = false;
    const QString kod = L("YENI%1").arg(n);
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormCinsAra*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditBarkod, kod);
      f->EditCins->setText(L("YENİ ÜRÜN %1").arg(n));
      EXPECT_TRUE(!f->TableCinsAra.active() || f->TableCinsAra.isEmpty());
      f->BitBtn1Click();
      return f->result();
    });
    script.answer(c.answer);
    script.onDialog([&](QDialog& d) {
      if (c.cardSaved)
        d.accept();
      else
        d.reject();
      return d.result();
    });
    insertLine(w);
    ASSERT_GE(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].caption, L("Olmayan Stok"));
    EXPECT_EQ(script.shown()[1].text, kod + L(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"));
    EXPECT_EQ(cardShown, c.answer == dialogs::Answer::Yes);
    if (cardShown) {
      EXPECT_EQ(seen.mode, L("Yeni"));
      EXPECT_EQ(seen.extra.value(L("Mal_Kodu")).toString(), kod);
      EXPECT_EQ(seen.extra.value(L("Mal_Adi")).toString(), L("YENİ ÜRÜN %1").arg(n));
    }
    EXPECT_EQ(s.editing(), c.lineKept);
    if (c.lineKept) {
      EXPECT_EQ(textOf(s, L("Mal_Kodu")), kod);
      EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 12);
      EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), L("Miktar"));
      s.cancel();
    }
  }
}

// A name typed into a line without a code searches every card by its
// Turkish upper case as a prefix; the chosen card fills the line (once:
// the name the fill writes opens nothing). A line with a code searches
// nothing.
TEST_P(IrsaliyeGiris, ATypedNameSearchesTheCardsByName) {
  note();
  stockCard("KK1", "KILIÇ KALKAN", 9);
  stockCard("KL1", "KALEM", 2);
  stockCard("KH1", "KILIÇ BAKIMI", 2, "True");
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  {
    dialogs::Script script;
    cancelSearch(script);
    insertLine(w);
  }
  ASSERT_EQ(s.state(), DatasetState::Insert);
  dialogs::Script script;
  QString nameBox;
  QStringList listed;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormCinsAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    nameBox = f->EditCins->text();
    EXPECT_FALSE(f->serviceMode());
    listed = QStringList{};
    const int field = f->TableCinsAra.field(L("Mal_Kodu")).index();
    for (int r = 0; f->TableCinsAra.active() && r < f->TableCinsAra.recordCount(); ++r)
      listed << f->TableCinsAra.valueAt(r, field).toString();
    f->TableCinsAra.locate(L("Mal_Kodu"), L("KK1"));
    f->BitBtn1Click();
    return f->result();
  });
  s.field(L("Mal_Adi")).setValue(L("kılıç"));
  EXPECT_EQ(dialogsShown(script), 1);
  EXPECT_EQ(nameBox, L("KILIÇ%"));
  listed.sort();
  EXPECT_EQ(listed, (QStringList{L("KH1"), L("KK1")}));
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("KK1"));
  EXPECT_EQ(textOf(s, L("Mal_Adi")), L("KILIÇ KALKAN"));
  EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 9);
  // With a code, a changed name is only a name.
  s.field(L("Mal_Adi")).setValue(L("kalem"));
  EXPECT_EQ(dialogsShown(script), 1);
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("KK1"));
  s.cancel();
}

// "Kalan Stok" is the card's stock less an outgoing line's quantity in the
// card's unit (more for an incoming kind); a saved line being changed first
// gives back what it took.
TEST_P(IrsaliyeGiris, TheStockPanelShowsWhatTheLineLeaves) {
  unit(L("K1"), L("Koli"), 12);
  db->exec(L("UPDATE Stok SET Kalan_Mal = 20 WHERE Mal_Kodu = 'K1'"));
  const struct {
    const char* kind;
    double saved;  // 0: a new line
    const char* unit;
    double typed;
    const char* left;
  } cases[] = {
      {"Toptan Satış", 5, "Adet", 8, "17"},  // 5 + (20 - 8)
      {"Toptan Satış", 0, "Adet", 3, "17"}, {"Toptan Satış", 0, "Koli", 1, "8"},
      {"Alış", 5, "Adet", 8, "23"},  // 20 + 8 - 5
      {"Alış", 0, "Adet", 3, "23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.saved << " " << c.unit);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    const qint64 h = note(c.kind);
    if (c.saved > 0)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, "
                 "Sira_Numarasi, Fiyat, Fiyat_Kur) VALUES (:h, :t, 'K1', 'Elma', :m, 'Adet', 'EVET', 1, 10, 'TL')"),
               {{L("h"), h}, {L("t"), L(c.kind)}, {L("m"), c.saved}});
    TFormIrsaliye* w = open(c.kind);
    ASSERT_NE(w, nullptr);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    w->Kayit_Goster(h);
    EXPECT_FALSE(w->Panel2->isVisible());
    if (c.saved > 0) {
      s.edit();
    } else {
      dialogs::Script script;
      search(script, {L("K1")});
      insertLine(w);
    }
    ASSERT_TRUE(s.editing());
    s.field(L("Miktar_Birim")).setValue(L(c.unit));
    s.field(L("Miktar")).setValue(c.typed);
    EXPECT_TRUE(w->Panel2->isVisible());
    EXPECT_EQ(w->dxCurrencyEdit1->text(), L("20"));
    EXPECT_EQ(w->dxCurrencyEdit2->text(), QString::number(c.typed));
    EXPECT_EQ(w->dxCurrencyEdit3->text(), L(c.left));
    EXPECT_EQ(w->Label10->text(), L("Adet"));
    EXPECT_EQ(w->Label27->text(), L("Adet"));
    if (c.saved > 0 && QString::fromUtf8(c.kind) == L("Toptan Satış")) {
      screenshot(w, L("IrsaliyeStokPaneli"));
    }
    s.cancel();
    EXPECT_FALSE(w->Panel2->isVisible());  // browsing again
    closeWindow(w);
  }
}

// Panel2 stays hidden for a line that moves no stock and without
// Kalan_Goster; Panel1 shows the current line's item and its stock only
// with Kalan_Goster.
TEST_P(IrsaliyeGiris, ThePanelsFollowTheSettingAndTheLine) {
  db->exec(L("UPDATE Stok SET Kalan_Mal = 20, Kritik = 3 WHERE Mal_Kodu = 'K1'"));
  const qint64 h = note();
  for (const auto& [kod, stok] : {std::pair{"K1", "EVET"}, {"K2", "HAYIR"}})
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, "
               "Sira_Numarasi) VALUES (:h, 'Toptan Satış', :k, :k, 1, 'Adet', :s, :n)"),
             {{L("h"), h}, {L("k"), L(kod)}, {L("s"), L(stok)}, {L("n"), QString(L(kod)).mid(1).toInt()}});
  for (bool goster : {true, false}) {
    SCOPED_TRACE(goster);
    settings(goster ? L("Kalan_Goster='True'") : L("Kalan_Goster='False'"));
    TFormIrsaliye* w = open();
    ASSERT_NE(w, nullptr);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    w->Kayit_Goster(h);
    EXPECT_EQ(w->Panel1->isVisible(), goster);
    EXPECT_EQ(w->ADOQueryKalanStok.active(), goster);
    ASSERT_TRUE(s.locate(L("Mal_Kodu"), L("K1")));
    if (goster) {
      EXPECT_EQ(w->Panel1Kalan->text(), L("20"));
      EXPECT_EQ(w->Panel1Ad->text(), L("K1"));
    }
    s.edit();
    EXPECT_EQ(w->Panel2->isVisible(), goster);
    s.cancel();
    ASSERT_TRUE(s.locate(L("Mal_Kodu"), L("K2")));
    if (goster) EXPECT_EQ(w->Panel1Kalan->text(), L("0"));
    s.edit();
    EXPECT_FALSE(w->Panel2->isVisible());
    s.cancel();
    closeWindow(w);
  }
}

// A composite chosen in the search is replaced by its component lines,
// each filled from its own card (unit, price, warehouse).
TEST_P(IrsaliyeGiris, ACompositeGivesFilledComponentLines) {
  const qint64 h = note();
  db->exec(L("UPDATE Satis_Islem SET Depo = 'Merkez' WHERE Kayit_No = :h"), {{L("h"), h}});
  stockCard("P1", "Paket", 0);
  db->exec(L("UPDATE Stok SET Uretilen_Urun = '*' WHERE Mal_Kodu = 'P1'"));
  for (const auto& [alt, miktar] : {std::pair{"K1", 2.0}, {"K2", 3.0}})
    db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar) VALUES ('P1', :b, :m)"),
             {{L("b"), L(alt)}, {L("m"), miktar}});
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    search(script, {L("P1")});
    // The composite dialog's own value, one product, taken with Enter.
    script.onDialog([](QDialog& d) {
      d.show();
      QTest::keyClick(d.findChild<QLineEdit*>(L("dxCalcEdit1")), Qt::Key_Return);
      return d.result();
    });
    insertLine(w);
  }
  QSqlQuery& q = db->run(L("SELECT Mal_Kodu, Miktar, Miktar_Birim, Fiyat, Depo, Mal_Adi FROM Satis_Alt ORDER BY "
                           "Mal_Kodu"),
                         {});
  QStringList rows;
  while (q.next())
    rows << L("%1 %2 %3 %4 %5 %6")
                .arg(q.value(0).toString())
                .arg(q.value(1).toDouble())
                .arg(q.value(2).toString())
                .arg(q.value(3).toDouble())
                .arg(q.value(4).toString(), q.value(5).toString());
  db->release(q);
  EXPECT_EQ(rows, (QStringList{L("K1 2 Adet 10 Merkez Elma"), L("K2 3 Adet 4 Merkez Armut")}));
}

// F5 in the barcode box of a kind in barcode mode: with F5_Kayit_Ekle a new
// line takes the chosen card and is saved beside the current one; without
// it the current line takes the card.
TEST_P(IrsaliyeGiris, F5InTheBarcodeBoxSavesTheChosenCard) {
  const qint64 h = note();
  db->exec(L("DELETE FROM Hizli_Satis"));
  db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('True')"));
  const struct {
    const char* f5Ekle;
    QStringList saved;
  } cases[] = {{"True", {L("K1"), L("K2")}}, {"False", {L("K2")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f5Ekle);
    settings(L("F5_Kayit_Ekle='%1'").arg(L(c.f5Ekle)));
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, "
               "Sira_Numarasi, Fiyat, Fiyat_Kur) VALUES (:h, 'Toptan Satış', 'K1', 'Elma', 1, 'Adet', 'EVET', 1, 10, "
               "'TL')"),
             {{L("h"), h}});
    TFormIrsaliye* w = open();
    ASSERT_NE(w, nullptr);
    w->Kayit_Goster(h);
    ASSERT_TRUE(w->Panel5->isVisible());
    {
      dialogs::Script script;
      search(script, {L("K2")});
      showActive(w, w->Edit2);
      press(Qt::Key_F5);
      EXPECT_EQ(dialogsShown(script), 1);
    }
    EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
    EXPECT_EQ(savedCodes(), c.saved);
    closeWindow(w);
  }
}

// The stock search opened from a saved line of a consignment note (a
// double click on the line's item cell, F5 in its open cell editor, F5 on
// the grid) while the lines change under its own loop: a line before it
// deleted and the lines read again, the line itself deleted, a line saved
// at the end. The choice goes into the line the search was opened on,
// found again by its key (into a new line when it is gone); the grid and
// its editor are whole afterwards and nothing reaches the program's catch.
TEST_P(IrsaliyeGiris, APickerReturningToLinesChangedUnderItFindsItsLine) {
  enum class Opener { DoubleClick, CellEditorF5, GridF5 };
  enum class Change { EarlierLineDeleted, OwnLineDeleted, LineSavedAtTheEnd };
  const struct {
    Opener opener;
    Change change;
  } cases[] = {
      {Opener::DoubleClick, Change::EarlierLineDeleted}, {Opener::DoubleClick, Change::OwnLineDeleted},
      {Opener::DoubleClick, Change::LineSavedAtTheEnd},  {Opener::CellEditorF5, Change::EarlierLineDeleted},
      {Opener::CellEditorF5, Change::LineSavedAtTheEnd}, {Opener::GridF5, Change::OwnLineDeleted},
  };
  const qint64 h = note("Verilen Konsinye");
  if (!frame) mainWindow();
  ASSERT_TRUE(frame->runCommand(L("Konsinyekrsaliyesi1Click")));
  TFormIrsaliye* w = FormIrsaliye;
  ASSERT_NE(w, nullptr);
  showActive(w);
  ASSERT_EQ(w->kind(), L("Verilen Konsinye"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  QTableView* v = w->DBGrid1->view();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(++n);
    db->exec(L("DELETE FROM Satis_Alt"));
    for (const auto& [sira, kod] : {std::pair{1, "K1"}, {2, "K2"}, {3, "K4"}})
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, "
                 "Miktar_Birim, Fiyat, Fiyat_Kur, Stok) VALUES (:h, 'Verilen Konsinye', :s, :k, :k, 1, 'Adet', 1, "
                 "'TL', 'EVET')"),
               {{L("h"), h}, {L("s"), sira}, {L("k"), L(kod)}});
    w->belge->TableSatis_Isl_Irs.requery();
    s.requery();
    ASSERT_EQ(s.recordCount(), 3);
    ASSERT_TRUE(s.locate(L("Mal_Kodu"), L("K2")));
    const qint64 own = valueOf(s, L("Kayit_No")).toLongLong();
    ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, "Mal_Kodu"));
    const int escaped = escapedCount();
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormCinsAra*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      // The search's own loop runs; the lines change under it, then K3 is chosen.
      QTimer::singleShot(0, f, [&, f] {
        // What the change refuses is shown; the search is answered whatever happens.
        guard([&] {
          switch (c.change) {
            case Change::EarlierLineDeleted:
              db->exec(L("DELETE FROM Satis_Alt WHERE Mal_Kodu='K1'"));
              s.requery();
              break;
            case Change::OwnLineDeleted:
              db->exec(L("DELETE FROM Satis_Alt WHERE Kayit_No=:k"), {{L("k"), own}});
              s.requery();
              break;
            case Change::LineSavedAtTheEnd:
              s.checkBrowseMode();
              s.append();
              s.field(L("Mal_Kodu")).setValue(L("K5"));
              s.post();
              break;
          }
        });
        QCoreApplication::processEvents();
        f->TableCinsAra.locate(L("Mal_Kodu"), L("K3"));
        f->BitBtn1Click();
      });
      return d.exec();
    });
    switch (c.opener) {
      case Opener::DoubleClick: Q_EMIT v->doubleClicked(v->currentIndex()); break;
      case Opener::CellEditorF5:
        // The quantity typed into its cell's editor (the key opens it);
        // every column but the pickers' own searches the line's item.
        w->DBGrid1->setCurrentColumn(L("Miktar"));
        typeIntoFocus(L("2"));
        ASSERT_NE(focused(), v);
        press(Qt::Key_F5);
        break;
      case Opener::GridF5: press(Qt::Key_F5); break;
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    EXPECT_EQ(escapedCount(), escaped);
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_TRUE(s.editing());
    EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K3"));
    if (c.change == Change::OwnLineDeleted)
      EXPECT_EQ(s.state(), DatasetState::Insert);
    else
      EXPECT_EQ(valueOf(s, L("Kayit_No")).toLongLong(), own);
    s.cancel();
    showActive(w, v);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
  }
}

// A code no card has, typed into a saved line's item cell and left with
// Enter: the cell's editor hands the code to the line, whose rule asks
// about it and opens the stock search inside that hand-over. The grid's
// rows are ordered again under the search's own loop (the grid let go of
// its editors then); the editor is freed only once its hand-over is done,
// the chosen card goes into the line and nothing reaches the program's
// catch.
TEST_P(IrsaliyeGiris, TheRowsReorderedUnderASearchTheCellEditorOpenedKeepTheEditor) {
  const qint64 h = note("Verilen Konsinye");
  for (const auto& [sira, kod] : {std::pair{1, "K1"}, {2, "K2"}})
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Sira_Numarasi, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, "
               "Fiyat, Fiyat_Kur, Stok) VALUES (:h, 'Verilen Konsinye', :s, :k, :k, 1, 'Adet', 1, 'TL', 'EVET')"),
             {{L("h"), h}, {L("s"), sira}, {L("k"), L(kod)}});
  settings(L("Stok_Benzeri_Bul='False'"));
  if (!frame) mainWindow();
  ASSERT_TRUE(frame->runCommand(L("Konsinyekrsaliyesi1Click")));
  TFormIrsaliye* w = FormIrsaliye;
  ASSERT_NE(w, nullptr);
  showActive(w);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.recordCount(), 2);
  ASSERT_TRUE(s.locate(L("Mal_Kodu"), L("K2")));
  const qint64 own = valueOf(s, L("Kayit_No")).toLongLong();
  ASSERT_NO_FATAL_FAILURE(toCell(w, w->DBGrid1, "Mal_Kodu"));
  typeIntoFocus(L("ZZ"));
  QPointer<QWidget> editor = focused();
  ASSERT_NE(editor.data(), w->DBGrid1->view());
  const int escaped = escapedCount();
  dialogs::Script script;
  script.answer(dialogs::Answer::No);  // "ZZ Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormCinsAra*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    QTimer::singleShot(0, f, [&, f] {
      w->DBGrid1->sortBy(L("Mal_Adi"), Qt::DescendingOrder);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      retype(f->EditBarkod, L("K3"));
      EXPECT_TRUE(f->TableCinsAra.locate(L("Mal_Kodu"), L("K3")));
      f->BitBtn1Click();
    });
    return d.exec();
  });
  press(Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(editor.isNull());
  EXPECT_EQ(escapedCount(), escaped);
  EXPECT_EQ(valueOf(s, L("Kayit_No")).toLongLong(), own);
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K3"));
  if (s.editing()) s.cancel();
}
