// The quick stock card on a whole company of each engine, opened through the
// registry as its openers do (an existing card, a new one with presets, a
// copy) and driven by its keys: what OK saves and leaves current, what every
// other way out gives up, the code of a used card, service-fee cards, price
// rights, the refused save, the card's lists that save it first, the barcode
// series typed in the barcode window it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "data/Balmo_Language.h"
#include "data/CurrentUser.h"
#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "stock/Barkod.h"
#include "stock/Mal_Grup.h"
#include "stock/MarkaModel.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Ekle.h"

namespace {

class StokEkle : public StockTest {
 protected:
  StokEkle() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (double kdv : {0.0, 10.0, 20.0}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:k)"), {{L("k"), kdv}});
    windows::clearRegistry();
    registerStockWindows();
  }
  void TearDown() override {
    currentuser::signOut();
    windows::clearRegistry();
    StockTest::TearDown();
  }

  static WindowRequest request(const QString& mode, const QString& kod) {
    WindowRequest r{L("TFormStokEkle")};
    r.showing = Showing::Modal;
    r.mode = mode;
    r.key = kod;
    return r;
  }
  // Opens the quick card as its openers do and drives it while it is shown
  // and active; returns what the opener gets back.
  int run(dialogs::Script& script, const WindowRequest& r, const std::function<void(TFormStokEkle&)>& drive,
          QVariant* choice = nullptr) {
    script.onDialog([&](QDialog& dialog) {
      auto& form = dynamic_cast<TFormStokEkle&>(dialog);
      showActive(&form);
      EXPECT_EQ(FormStokEkle, &form);
      drive(form);
      return form.result();
    });
    const int result = windows::exec(r, choice);
    EXPECT_EQ(FormStokEkle, nullptr);  // freed by its opener
    return result;
  }

  Dataset& stok() { return DataModule2->TableStok; }
  QString shownCode() { return textOf(stok(), L("Mal_Kodu")); }
  // A key pressed in a box, which takes the focus first.
  void key(QWidget* w, Qt::Key k) {
    w->setFocus();
    QTest::keyClick(w, k);
  }
  // Text typed over what a box shows; an empty text empties it.
  void type(QWidget* w, const QString& text) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (text.isEmpty())
      QTest::keyClick(w, Qt::Key_Delete);
    else
      typeText(w, text);
  }
  QString row(const QString& kod) {
    return db
        ->scalar(L("Select Mal_Kodu || '/' || Mal_Adi || '/' || Birim From Stok Where Mal_Kodu=:k"), {{L("k"), kod}})
        .toString();
  }
  // The extra barcodes of a card, in order.
  QString barcodes(const QString& kod) {
    Dataset d(db.get(), L("Select Barkod From Barkod_Stok Where Stok_Kodu=:k Order By Barkod"));
    d.setParam(L("k"), kod);
    d.open();
    QStringList out;
    for (; !d.eof(); d.next()) out << d.field(L("Barkod")).asString();
    return out.join(L(";"));
  }
  QStringList captions(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& x : s.shown())
      if (x.kind != dialogs::Kind::Dialog) out << x.caption;
    return out;
  }
};

// A new card begun with what the user typed elsewhere: a unit left empty
// only takes the focus; once it is typed, F2 saves the card with its code
// in capitals and leaves it current for the opener.
TEST_P(StokEkle, ANewCardSavedWithF2ReturnsOkAndStaysCurrent) {
  card(L("VAR"));
  WindowRequest r = request(L("Yeni"), {});
  r.extra.insert(L("Mal_Kodu"), L("yeni1"));
  r.extra.insert(L("Mal_Adi"), L("YENİ ÜRÜN"));
  r.extra.insert(L("Hizmet"), L("True"));
  dialogs::Script script;
  QVariant choice;
  const int result = run(
      script, r,
      [&](TFormStokEkle& f) {
        EXPECT_EQ(stok().state(), DatasetState::Insert);
        EXPECT_EQ(focused(), f.DBEdit1);
        EXPECT_EQ(f.windowTitle(), L("Ürün Ekle"));
        EXPECT_EQ(f.DBEdit1->text(), L("YENİ1"));  // the opener's preset, in capitals
        EXPECT_EQ(f.DBEdit8->text(), L("Adet"));   // the unit of a new card
        EXPECT_TRUE(f.DBLookupComboBox6->isVisibleTo(&f));
        EXPECT_FALSE(f.DBEdit23->isVisibleTo(&f));
        type(f.DBEdit8, {});
        f.DBEdit2->setFocus();
        press(Qt::Key_F2);
        EXPECT_EQ(focused(), f.DBEdit8);  // the unit is missing
        EXPECT_TRUE(f.isVisible());
        typeIntoFocus(L("Kutu"));
        press(Qt::Key_F2);
        EXPECT_FALSE(f.isVisible());
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(choice.toString(), L("YENİ1"));
  EXPECT_EQ(stok().state(), DatasetState::Browse);
  EXPECT_EQ(shownCode(), L("YENİ1"));
  EXPECT_EQ(row(L("YENİ1")), L("YENİ1/YENİ ÜRÜN/Kutu"));
  EXPECT_EQ(db->scalar(L("Select Hizmet From Stok Where Mal_Kodu='YENİ1'")).toString(), L("True"));
  EXPECT_TRUE(captions(script).isEmpty());
}

// A card the opener names is edited in place; its code box is read-only
// while a document line uses the code.
TEST_P(StokEkle, AnExistingCardIsEditedWithItsCodeReadOnlyWhileUsed) {
  card(L("KULLANILAN"));
  card(L("SERBEST"));
  line(L("Toptan Satış"), L("KULLANILAN"), 1, L("Adet"), L("MERKEZ"));
  const struct {
    const char* kod;
    bool readOnly;
  } cases[] = {{"KULLANILAN", true}, {"SERBEST", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    WindowRequest r = request({}, L(c.kod));
    r.caption = Metin_Stok_Karti;
    dialogs::Script script;
    const int result = run(script, r, [&](TFormStokEkle& f) {
      EXPECT_EQ(f.windowTitle(), L("Stok Kartı"));
      EXPECT_EQ(stok().state(), DatasetState::Edit);
      EXPECT_EQ(f.DBEdit1->text(), L(c.kod));
      EXPECT_EQ(f.DBEdit1->isReadOnly(), c.readOnly);
      EXPECT_FALSE(f.DBEdit2->isReadOnly());
      type(f.DBEdit2, L("YENİ AD"));
      press(Qt::Key_F2);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(row(L(c.kod)), L(c.kod) + L("/YENİ AD/Adet"));
  }
  // A code no card has: the window says so and does not open.
  dialogs::Script script;
  EXPECT_EQ(windows::exec(request({}, L("YOK"))), QDialog::Rejected);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].text, L("YOK Kodlu Stok Kartı Bulunamadı...!"));
  EXPECT_EQ(FormStokEkle, nullptr);
}

// A card whose code names a service fee is shown as it is: not edited, F2
// closes with OK and nothing is saved.
TEST_P(StokEkle, AServiceCardIsShownWithoutEditingAndF2ReturnsOk) {
  card(L("BAKIM"));
  db->exec(L("INSERT INTO Servis_Bedelleri (Servis_Adi) VALUES ('BAKIM')"));
  dialogs::Script script;
  const int result = run(script, request({}, L("BAKIM")), [&](TFormStokEkle& f) {
    EXPECT_EQ(stok().state(), DatasetState::Browse);
    EXPECT_TRUE(f.DBEdit2->isReadOnly());
    f.DBEdit2->setFocus();
    QTest::keyClicks(f.DBEdit2, L("X"));
    EXPECT_EQ(stok().state(), DatasetState::Browse);
    press(Qt::Key_F2);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(row(L("BAKIM")), L("BAKIM/BAKIM adı/Adet"));
  EXPECT_TRUE(captions(script).isEmpty());
}

// A price the user may not see leaves its page box empty; the header's
// sale price shows whatever the rights.
TEST_P(StokEkle, AHiddenPriceEmptiesOnlyItsPageBox) {
  card(L("FIYATLI"));
  db->exec(
      L("UPDATE Stok SET Satis_Fiyat1=11, Satis_Fiyat2=22, Alis_Fiyat1=9, Alis_Fiyat2=8 WHERE Mal_Kodu='FIYATLI'"));
  CurrentUser user;
  user.kayitNo = 7;
  user.hiddenPrices = {L("Alis_Fiyat1"), L("Satis_Fiyat1")};
  currentuser::signIn(user);
  dialogs::Script script;
  run(script, request({}, L("FIYATLI")), [&](TFormStokEkle& f) {
    EXPECT_TRUE(f.DBEdit7->text().isEmpty());
    EXPECT_FALSE(f.DBEdit7->isEnabled());
    EXPECT_TRUE(f.DBEdit25->text().isEmpty());
    EXPECT_EQ(f.DBEdit13->text(), L("11"));  // the header's price stays
    EXPECT_EQ(f.DBEdit26->text(), L("22"));
    EXPECT_EQ(f.DBEdit9->text(), L("8"));
    press(Qt::Key_F2);
  });
  EXPECT_EQ(db->scalar(L("Select Alis_Fiyat1 From Stok")).toDouble(), 9.0);
}

// Every way out but OK gives up the change and leaves the card as it was.
TEST_P(StokEkle, ClosingWithoutOkLeavesTheCardUnchanged) {
  card(L("A"));
  const struct {
    const char* way;
    std::function<void(TFormStokEkle&)> close;
  } ways[] = {
      {"close box", [](TFormStokEkle& f) { f.close(); }},
      {"Esc", [](TFormStokEkle&) { press(Qt::Key_Escape); }},
      {"F3", [](TFormStokEkle&) { press(Qt::Key_F3); }},
      {"İptal", [](TFormStokEkle& f) { f.BitBtn5->click(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    dialogs::Script script;
    QVariant choice = L("unset");
    const int result = run(
        script, request({}, L("A")),
        [&](TFormStokEkle& f) {
          type(f.DBEdit2, L("DEĞİŞTİ"));
          f.DBEdit8->setFocus();  // the name is written to the card
          EXPECT_EQ(textOf(stok(), L("Mal_Adi")), L("DEĞİŞTİ"));
          w.close(f);
          EXPECT_FALSE(f.isVisible());
        },
        &choice);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(choice.isValid());
    EXPECT_EQ(stok().state(), DatasetState::Browse);
    EXPECT_EQ(textOf(stok(), L("Mal_Adi")), L("A adı"));
    EXPECT_EQ(row(L("A")), L("A/A adı/Adet"));
  }
  // A new card given up leaves no card.
  dialogs::Script script;
  WindowRequest r = request(L("Yeni"), {});
  r.extra.insert(L("Mal_Kodu"), L("B"));
  EXPECT_EQ(run(script, r, [](TFormStokEkle&) { press(Qt::Key_Escape); }), QDialog::Rejected);
  EXPECT_EQ(db->scalar(L("Select Count(*) From Stok")).toInt(), 1);
}

// A save the card's rules refuse (a code renamed onto another card's) says
// so and keeps the window open with the edit pending and the code selected.
TEST_P(StokEkle, ARefusedSaveKeepsTheWindowOpen) {
  card(L("A"));
  card(L("B"));
  dialogs::Script script;
  const int result = run(script, request({}, L("A")), [&](TFormStokEkle& f) {
    type(f.DBEdit1, L("B"));
    press(Qt::Key_F2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(stok().state(), DatasetState::Edit);
    EXPECT_EQ(focused(), f.DBEdit1);
    EXPECT_EQ(f.DBEdit1->selectedText(), L("B"));
    EXPECT_EQ(captions(script), (QStringList{L("Tanımlı Stok Kodu"), L("Bilgi Doğrulaması")}));
    EXPECT_EQ(script.shown().last().text, L("Yazdığınız Bilgilerin Doğruluğunu Kontrol Ediniz...!"));
    EXPECT_EQ(script.shown().last().kind, dialogs::Kind::Warning);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(db->scalar(L("Select Count(*) From Stok Where Mal_Kodu In ('A', 'B')")).toInt(), 2);
}

// Space in a price types three zeros. Enter and Down move on through the
// boxes as they read, a price before its VAT rate; Up moves back.
TEST_P(StokEkle, SpaceInAPriceGivesThreeZerosAndKeysMoveThroughTheBoxes) {
  card(L("A"));
  dialogs::Script script;
  run(script, request({}, L("A")), [&](TFormStokEkle& f) {
    type(f.DBEdit26, L("5"));
    press(Qt::Key_Space);
    EXPECT_EQ(f.DBEdit26->text(), L("5000"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), f.vatRates[1]);
    f.DBEdit2->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), f.DBEdit12);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), f.DBEdit2);
    press(Qt::Key_Up);  // the code box is left out
    EXPECT_NE(focused(), f.DBEdit1);
    press(Qt::Key_F2);
  });
  EXPECT_EQ(db->scalar(L("Select Satis_Fiyat2 From Stok")).toDouble(), 5000.0);
}

// A copy is a new card with the copied card's values; the card copied
// stays as it was.
TEST_P(StokEkle, ACopyIsSavedAsANewCard) {
  card(L("MASA"));
  db->exec(
      L("UPDATE Stok SET Mal_Adi='YUVARLAK MASA', Satis_Fiyat1=150, Marka='ACME', Kdv_Durum='Dahil' "
        "WHERE Mal_Kodu='MASA'"));
  dialogs::Script script;
  QVariant choice;
  const int result = run(
      script, request(L("Kopya"), L("MASA")),
      [&](TFormStokEkle& f) {
        EXPECT_EQ(stok().state(), DatasetState::Insert);
        EXPECT_FALSE(f.DBEdit1->isReadOnly());
        EXPECT_EQ(f.DBEdit2->text(), L("YUVARLAK MASA"));
        EXPECT_EQ(f.vatStates[0]->currentText(), L("Dahil"));
        press(Qt::Key_F2);
      },
      &choice);
  EXPECT_EQ(result, QDialog::Accepted);
  const QString kopya = choice.toString();
  EXPECT_EQ(kopya, L("MASA001"));  // Stok_Uret 100: the first free code with a number
  EXPECT_EQ(shownCode(), kopya);
  EXPECT_EQ(db->scalar(L("Select Count(*) From Stok Where Satis_Fiyat1=150 and Marka='ACME'")).toInt(), 2);
  EXPECT_EQ(row(kopya), kopya + L("/YUVARLAK MASA/Adet"));
  EXPECT_EQ(db->scalar(L("Select Count(*) From Stok Where Mal_Kodu='MASA' and Mal_Adi='YUVARLAK MASA'")).toInt(), 1);
}

// The card's lists hang on its code: their buttons save the card first and
// open the list's window on the saved card, then edit the card on; a save
// that is refused opens nothing.
TEST_P(StokEkle, TheListButtonsSaveTheCardFirst) {
  struct Seen {
    QString windowClass, key, state, stored;
  };
  QVector<Seen> seen;
  for (const char* cls : {"TFormUrun_Birim", "TFormBarkod", "TFormUrun_Isim"})
    windows::registerWindow(L(cls), [this, &seen, cls](const WindowRequest& r) -> QWidget* {
      seen.append({L(cls), r.key.toString(), stok().state() == DatasetState::Browse ? L("Browse") : L("Editing"),
                   db->scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:k"), {{L("k"), r.key}}).toString()});
      auto* d = new QDialog;
      d->setObjectName(L(cls).mid(1));
      return d;
    });
  WindowRequest r = request(L("Yeni"), {});
  r.extra.insert(L("Mal_Kodu"), L("LISTELI"));
  r.extra.insert(L("Mal_Adi"), L("LİSTELİ"));
  dialogs::Script script;
  const int result = run(script, r, [&](TFormStokEkle& f) {
    type(f.DBEdit8, {});
    f.BitBtn6->click();  // the unit is missing: nothing opens
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(focused(), f.DBEdit8);
    typeIntoFocus(L("Adet"));
    for (QPushButton* b : {f.BitBtn6, f.BitBtn7, f.BitBtn8}) {
      script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
      b->click();
      EXPECT_EQ(stok().state(), DatasetState::Edit);
      EXPECT_EQ(shownCode(), L("LISTELI"));
    }
    type(f.DBEdit2, L("SON AD"));
    press(Qt::Key_F2);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  ASSERT_EQ(seen.size(), 3);
  const char* const classes[] = {"TFormUrun_Birim", "TFormBarkod", "TFormUrun_Isim"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].windowClass, L(classes[i]));
    EXPECT_EQ(seen[i].key, L("LISTELI"));
    EXPECT_EQ(seen[i].state, L("Browse"));
    EXPECT_EQ(seen[i].stored, L("LİSTELİ"));
  }
  EXPECT_EQ(row(L("LISTELI")), L("LISTELI/SON AD/Adet"));
}

// "Barkod" opens the barcode window on the saved card, whose step and
// count take typing though the quick card edits only what it put into
// editing itself: "Düzenle" makes the series typed and saves the step and
// count with it; the quick card edits on and OK keeps them.
TEST_P(StokEkle, TheBarcodeWindowTakesTheSeriesTypedIntoIt) {
  card(L("SERI"));
  db->exec(L("UPDATE Stok SET Barkod='1000', Barkod_Artim=1, Mal_Cesiti=1 WHERE Mal_Kodu='SERI'"));
  dialogs::Script script;
  const int result = run(script, request({}, L("SERI")), [&](TFormStokEkle& f) {
    script.onDialog([&](QDialog& d) {
      auto* barkod = dynamic_cast<TFormBarkod*>(&d);
      EXPECT_NE(barkod, nullptr);
      if (!barkod) return int(QDialog::Rejected);
      EXPECT_EQ(barkod->parentWidget(), &f);
      showActive(barkod);
      EXPECT_EQ(stok().state(), DatasetState::Browse);  // saved before the list opened
      retype(barkod->DBEdit2, L("10"));
      retype(barkod->DBEdit3, L("3"));
      EXPECT_EQ(barkod->DBEdit2->text(), L("10"));
      EXPECT_EQ(barkod->DBEdit3->text(), L("3"));
      barkod->BitBtnDuzenle->click();
      EXPECT_EQ(stok().state(), DatasetState::Browse);  // the step and count saved with the series
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
        barkod->grab().save(QString::fromLocal8Bit(dir) + L("/barkod_hizli_kart.png"));
      barkod->BitBtnKapat->click();
      return barkod->result();
    });
    f.BitBtn7->click();
    EXPECT_EQ(barcodes(L("SERI")), L("1000;1010;1020"));
    EXPECT_EQ(stok().state(), DatasetState::Edit);
    showActive(&f, f.DBEdit2);
    press(Qt::Key_F2);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(db->scalar(L("Select Barkod_Artim From Stok Where Mal_Kodu='SERI'")).toInt(), 10);
  EXPECT_EQ(db->scalar(L("Select Mal_Cesiti From Stok Where Mal_Kodu='SERI'")).toInt(), 3);
  EXPECT_EQ(barcodes(L("SERI")), L("1000;1010;1020"));
  EXPECT_TRUE(captions(script).isEmpty());
}

// The quick card given up after the barcode window: what "Düzenle" wrote
// and the card's main barcode, step and count it read were saved together,
// so the register holds the card's own barcode and the series of its saved
// fields; a main barcode only typed (no "Düzenle") goes with the cancel and
// leaves the register as it was. A scanned barcode finds its card either way.
TEST_P(StokEkle, TheRegisterKeepsTheCardsBarcodeWhenTheQuickCardIsCancelled) {
  const struct {
    const char* way;
    bool duzenle;
    const char* cardBarcode;
    const char* register_;
  } cases[] = {
      {"Düzenle, Kapat, Esc", true, "2000", "2000;2005;2010"},
      {"typed, Kapat, Esc", false, "4006381333931", "1000000000009;4006381333931"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    db->exec(L("DELETE FROM Barkod_Stok"));
    db->exec(L("DELETE FROM Stok"));
    card(L("X1"));
    db->exec(L("UPDATE Stok SET Barkod='4006381333931', Barkod_Artim=1, Mal_Cesiti=1 WHERE Mal_Kodu='X1'"));
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('1000000000009', 'X1', 'True')"));
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('4006381333931', 'X1', 'True')"));
    dialogs::Script script;
    const int result = run(script, request({}, L("X1")), [&](TFormStokEkle& f) {
      script.onDialog([&](QDialog& d) {
        auto* barkod = dynamic_cast<TFormBarkod*>(&d);
        EXPECT_NE(barkod, nullptr);
        if (!barkod) return int(QDialog::Rejected);
        showActive(barkod);
        retype(barkod->DBEdit1, L("2000"));
        retype(barkod->DBEdit2, L("5"));
        retype(barkod->DBEdit3, L("3"));
        if (c.duzenle) barkod->BitBtnDuzenle->click();
        barkod->BitBtnKapat->click();
        return barkod->result();
      });
      f.BitBtn7->click();
      showActive(&f, f.DBEdit2);
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(stok().state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("Select Barkod From Stok Where Mal_Kodu='X1'")).toString(), L(c.cardBarcode));
    EXPECT_EQ(barcodes(L("X1")), L(c.register_));
    // The card's barcode, scanned, finds the card.
    EXPECT_EQ(db->scalar(L("Select Stok_Kodu From Barkod_Stok Where Barkod=(Select Barkod From Stok "
                           "Where Mal_Kodu='X1')"))
                  .toString(),
              L("X1"));
    EXPECT_TRUE(captions(script).isEmpty()) << captions(script).join(L("; ")).toStdString();
  }
}

// F5 in the group list opens the group window, in the brand list the brand
// and model window, modally (an open one is closed first), and gives the
// list the focus again; F5 on the model of a card without a brand does
// nothing.
TEST_P(StokEkle, F5OpensTheGroupAndBrandWindowsModally) {
  card(L("A"));
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GIDA')"));
  const struct {
    const char* windowClass;
    std::function<QWidget*()> instance;
    std::function<QWidget*(TFormStokEkle&)> list;
  } cases[] = {
      {"TFormMal_Grup", [] { return FormMal_Grup; }, [](TFormStokEkle& f) { return f.DBLookupComboBox1; }},
      {"TFormMarkaModel", [] { return FormMarkaModel; }, [](TFormStokEkle& f) { return f.DBLookupComboBox10; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowClass);
    QPointer<QWidget> earlier = windows::open(WindowRequest{L(c.windowClass)});
    ASSERT_NE(earlier, nullptr);
    dialogs::Script script;
    run(script, request({}, L("A")), [&](TFormStokEkle& f) {
      script.onDialog([&](QDialog& d) {
        EXPECT_EQ(L("T") + d.objectName(), L(c.windowClass));
        EXPECT_NE(&d, earlier.data());
        EXPECT_EQ(c.instance(), &d);
        return int(QDialog::Accepted);
      });
      key(c.list(f), Qt::Key_F5);
      EXPECT_TRUE(earlier.isNull() || !earlier->isVisible());
      EXPECT_EQ(focused(), c.list(f));
      showActive(&f, f.DBLookupComboBox6);
      press(Qt::Key_F5);
      press(Qt::Key_F2);
    });
    EXPECT_EQ(script.shown().size(), 2);  // the card and the window asked for
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
    delete earlier.data();
  }
}

// The window's layout rows shape it as it is made: a row that cannot be
// applied names its control and the rows after it still apply; rows of
// other windows and of bar buttons set nothing.
TEST_P(StokEkle, LayoutRowsApplyAndAFailingRowIsNamed) {
  card(L("A"));
  db->exec(
      L("INSERT INTO Component_Control (Form_Adi, Control_Adi, Control_Tipi, Width_, Height_, Top_, Left_, Tab_, "
        "Visible, Caption) VALUES "
        "('FormStokEkle', 'DBEdit2', 'TLabel', 80, 20, 30, 5, 0, 'True', 'Yanlış'), "
        "('FormStokEkle', 'Label2', 'TLabel', 80, 20, 30, 5, 0, 'True', 'Ürün İsmi'), "
        "('FormStokEkle', 'BitBtn7', 'TBitBtn', 80, 24, 400, 5, 0, 'False', NULL), "
        "('FormStokEkle', 'BitBtn1', 'TdxBarButton', 0, 0, 0, 0, 0, 'True', 'Tamam'), "
        "('FormStok', 'Label1', 'TLabel', 80, 20, 5, 5, 0, 'True', 'Kod')"));
  dialogs::Script script;
  run(script, request({}, L("A")), [&](TFormStokEkle& f) {
    EXPECT_EQ(f.Label2->text(), L("Ürün İsmi"));
    EXPECT_FALSE(f.BitBtn7->isVisibleTo(&f));
    EXPECT_EQ(f.BitBtn1->text(), L("OK (F2)"));
    EXPECT_EQ(f.Label1->text(), L("Ü&rün Kodu"));
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    press(Qt::Key_F11);  // one page only
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    press(Qt::Key_Escape);
  });
  // Told while the window is made, before it shows.
  ASSERT_EQ(script.shown().size(), 2);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
  EXPECT_EQ(script.shown()[0].text, L("DBEdit2"));
}

// The code box takes the focus, or the name box when codes are made from
// prefixes at the save.
TEST_P(StokEkle, TheCodeOrTheNameTakesTheFocus) {
  card(L("A"));
  for (const char* kodAta : {"False", "True"}) {
    SCOPED_TRACE(kodAta);
    db->exec(L("UPDATE Sistem SET Stok_Kodu_Ata=:a"), {{L("a"), L(kodAta)}});
    DataModule2->TableSistem.requery();
    dialogs::Script script;
    run(script, request({}, L("A")), [&](TFormStokEkle& f) {
      EXPECT_EQ(focused(), L(kodAta) == L("True") ? static_cast<QWidget*>(f.DBEdit2) : f.DBEdit1);
      press(Qt::Key_Escape);
    });
  }
}

// Leaving the barcode box with another card's extra barcode says whose it
// is; the value stays.
TEST_P(StokEkle, ABarcodeOfAnotherCardIsToldOnLeavingTheBox) {
  card(L("BIR"));
  card(L("IKI"));
  db->exec(L("INSERT INTO Barkod_Stok (Stok_Kodu, Barkod) VALUES ('IKI', '8690001')"));
  dialogs::Script script;
  run(script, request({}, L("BIR")), [&](TFormStokEkle& f) {
    type(f.DBEdit12, L("8690001"));
    press(Qt::Key_Return);
    EXPECT_EQ(f.DBEdit12->text(), L("8690001"));
    press(Qt::Key_Escape);
  });
  ASSERT_EQ(captions(script), QStringList{L("Kullanılan Barkod")});
  EXPECT_EQ(script.shown()[1].text, L("IKI Stoğu İçin Belirtilen Barkod Kullanılmıştır...!"));
  EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Error);
}

// F5 on the model picks one of the brand's models into the card; a double
// click on the read-only model box of a card shown as it is picks nothing
// into it.
TEST_P(StokEkle, TheModelPickerFillsTheModelOfTheCardBeingEdited) {
  card(L("A"));
  db->exec(L("UPDATE Stok SET Marka='ZETA' WHERE Mal_Kodu='A'"));
  db->exec(L("INSERT INTO Marka (Marka) VALUES ('ACME'), ('ZETA')"));
  db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('ACME', 'A1'), ('ZETA', 'Z1'), ('ZETA', 'Z2')"));
  QStringList offered;
  windows::registerWindow(L("TFormBankaAra"), [&offered](const WindowRequest& r) -> QWidget* {
    offered.clear();
    for (r.dataSource->first(); !r.dataSource->eof(); r.dataSource->next())
      offered << textOf(*r.dataSource, r.dataField);
    auto* d = new QDialog;
    d->setObjectName(L("FormBankaAra"));
    d->setWindowTitle(r.caption);
    return d;
  });
  dialogs::Script script;
  run(script, request({}, L("A")), [&](TFormStokEkle& f) {
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), L("Model"));
      d.setProperty("choice", L("Z2"));
      return int(QDialog::Accepted);
    });
    key(f.DBLookupComboBox6, Qt::Key_F5);
    EXPECT_EQ(offered, (QStringList{L("Z1"), L("Z2")}));  // the card's brand's
    EXPECT_EQ(textOf(stok(), L("Model")), L("Z2"));
    press(Qt::Key_F2);
  });
  EXPECT_EQ(db->scalar(L("Select Model From Stok")).toString(), L("Z2"));
  EXPECT_TRUE(script.unused().isEmpty());
}

// A card's values in its boxes: the totals that postings keep are shown
// only, also while the card is edited.
TEST_P(StokEkle, TheCardShowsItsValuesAndKeepsItsTotalsReadOnly) {
  card(L("A"));
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GIDA')"));
  db->exec(L("INSERT INTO Marka (Marka) VALUES ('ACME')"));
  db->exec(
      L("UPDATE Stok SET Mal_Grubu='GIDA', Marka='ACME', Barkod='8690001', Satis_Fiyat1=125.5, Kdv_Orani=20, "
        "Kdv_Durum='Dahil', Alis_Fiyat1=90, Alis_Kdv1=20, Alis_Kdv_Durum1='Dahil Değil', Gelen_Mal=12, "
        "Cikan_Mal=4, Kalan_Mal=8"));
  dialogs::Script script;
  run(script, request({}, L("A")), [&](TFormStokEkle& f) {
    EXPECT_EQ(f.DBLookupComboBox1->currentText(), L("GIDA"));
    EXPECT_EQ(f.DBLookupComboBox10->currentText(), L("ACME"));
    EXPECT_EQ(f.DBEdit12->text(), L("8690001"));
    EXPECT_EQ(f.DBEdit13->text(), L("125,5"));
    EXPECT_EQ(f.DBEdit25->text(), L("125,5"));
    EXPECT_EQ(f.vatStates[0]->currentText(), L("Dahil"));
    EXPECT_EQ(f.vatStates[4]->currentText(), L("Dahil Değil"));
    EXPECT_EQ(f.vatStates[0]->count(), 2);
    EXPECT_EQ(f.totals[0]->text(), L("8"));  // Kalan_Mal
    EXPECT_EQ(stok().state(), DatasetState::Edit);
    for (DBEdit* e : f.totals) EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_TRUE(f.DBEdit23->isReadOnly());
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      f.grab().save(QString::fromLocal8Bit(dir) + L("/stok_ekle.png"));
    press(Qt::Key_Escape);
  });
}

BALMO_ON_BOTH_ENGINES(StokEkle);

}  // namespace
