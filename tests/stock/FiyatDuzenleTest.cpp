// The quick stock data and price editing window opened modally by the main
// window's "Hızlı Bilgi Değişikliği", on a whole company of each engine: the
// search boxes and the barcode box, the sort builder, the brand picker, the
// layout rows, a change the card's rules refuse, and the question a pending
// change asks as the window closes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "common/BankaAra.h"
#include "documents/LinePickFixture.h"
#include "documents/StringGridPicker.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "stock/FiyatDuzenle.h"

namespace {

Dataset& cards() { return DataModule2->TableStok; }

class FiyatDuzenle : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* k : {"XY1", "AB2", "AB1"}) card(L(k));
  }

  void set(const char* kod, const char* column, const QVariant& value) {
    db->exec(L("UPDATE Stok SET %1=:v WHERE Mal_Kodu=:k").arg(L(column)), {{L("v"), value}, {L("k"), L(kod)}});
  }
  QString stored(const char* kod, const char* column) {
    return db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu=:k").arg(L(column)), {{L("k"), L(kod)}}).toString();
  }
  // Layout rows: column, caption, shown, read-only, in this order.
  void layout(std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> rows) {
    db->exec(L("DELETE FROM Hizli_Fiyat_Tablo"));
    int sira = 0;
    for (const auto& [alan, etiket, goster, ro] : rows)
      db->exec(L("INSERT INTO Hizli_Fiyat_Tablo (Alan_Adi, Alan_Etiket, Alan_Goster, Alan_Read_Only, Alan_Sira, "
                 "Alan_Boyut) VALUES (:a, :e, :g, :r, :s, 77)"),
               {{L("a"), L(alan)}, {L("e"), L(etiket)}, {L("g"), L(goster)}, {L("r"), L(ro)}, {L("s"), sira++}});
  }

  // Opens the window by its menu command and runs body in it; body closes
  // it (or the window's Kapat does, when body leaves it open).
  void run(const std::function<void(TFormFiyatDuzenle*)>& body) {
    if (!frame) mainWindow();
    dialogs::Script script;
    script.onDialog([&body](QDialog& d) {
      auto* f = qobject_cast<TFormFiyatDuzenle*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f, f->EditBarkod);
      body(f);
      if (f->isVisible()) f->BitBtnKapat->click();
      return f->result();
    });
    ASSERT_TRUE(frame->runCommand(L("Hzl1Click")));
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(FormFiyatDuzenle, nullptr);
  }

  static QString codes() { return listedColumn(cards(), L("Mal_Kodu")); }
  static QStringList columnFields(TFormFiyatDuzenle* f) {
    QStringList names;
    for (const GridColumn& c : f->dxDBGrid1->columns()) names << c.fieldName;
    return names;
  }
  static const GridColumn* column(TFormFiyatDuzenle* f, const char* field) {
    static GridColumn found;
    for (const GridColumn& c : f->dxDBGrid1->columns())
      if (c.fieldName == L(field)) return &(found = c);
    return nullptr;
  }
  // Puts the grid on a card and one of its columns.
  static void gridOn(TFormFiyatDuzenle* f, const char* kod, const char* field) {
    ASSERT_TRUE(cards().locate(L("Mal_Kodu"), L(kod)));
    f->dxDBGrid1->setCurrentColumn(L(field));
    showActive(f, f->dxDBGrid1->view());
  }
};
BALMO_ON_BOTH_ENGINES(FiyatDuzenle);

}  // namespace

// Each search box lists the cards whose column begins with what it holds,
// ordered by that column, the text bound rather than written into the
// statement; an emptied box lists every card, those without a value too.
TEST_P(FiyatDuzenle, SearchBoxesListByTheirColumn) {
  set("AB1", "Mal_Grubu", L("G2"));
  set("XY1", "Mal_Grubu", L("G1"));
  set("AB2", "Marka", L("MA"));
  set("AB1", "Model", L("MO"));
  set("AB2", "Mal_Adi", L("ZAB"));
  run([](TFormFiyatDuzenle* f) {
    EXPECT_EQ(f->windowTitle(), L("Bilgi Değişikliği"));
    EXPECT_EQ(codes(), L("AB1,AB2,XY1"));  // every card, by code
    const struct {
      QLineEdit* box;
      const char* typed;
      const char* listed;
    } cases[] = {
        {f->EditBarkod, "AB", "AB1,AB2"},
        {f->EditBarkod, "%", ""},
        {f->EditCins, "AB", "AB1"},
        {f->EditCins, "Z", "AB2"},
        {f->EditCins_Adi_Turu, "G", "XY1,AB1"},
        {f->Edit1, "M", "AB2"},
        {f->Edit3, "MO", "AB1"},
    };
    for (const auto& c : cases) {
      retype(c.box, L(c.typed));
      EXPECT_EQ(codes(), L(c.listed)) << c.box->objectName().toStdString() << " " << c.typed;
      EXPECT_FALSE(cards().sql().contains(L("'") + L(c.typed))) << cards().sql().toStdString();
      retype(c.box, QString());
      EXPECT_EQ(listedColumn(cards(), L("Mal_Kodu")).split(L(",")).size(), 3) << c.box->objectName().toStdString();
    }
    // Down from the code box goes into the grid.
    f->EditBarkod->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), f->dxDBGrid1->view());
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(focused(), f->EditCins);
  });
}

// The barcode box looks the scanned text up exactly among the extra
// barcodes; the card's own barcode is found only with a closing "%".
TEST_P(FiyatDuzenle, BarcodeBoxBothWays) {
  set("AB1", "Barkod", L("869001"));
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('555', 'XY1')"));
  run([](TFormFiyatDuzenle* f) {
    retype(f->Edit2, L("869001"));
    press(Qt::Key_Return);
    EXPECT_EQ(codes(), L("AB1,AB2,XY1"));  // not an extra barcode: nothing found
    f->Edit2->setFocus();
    typeIntoFocus(L("555"));
    press(Qt::Key_Return);
    EXPECT_EQ(codes(), L("XY1"));
    EXPECT_EQ(f->Edit2->text(), QString());
    EXPECT_EQ(focused(), f->Edit2);
    typeIntoFocus(L("8690%"));
    EXPECT_EQ(codes(), L("AB1"));
    EXPECT_EQ(f->Edit2->text(), L("8690"));
  });
}

// The sort list "Kalan Stok", "Stok Adı" orders by the remaining stock and
// then the name, within the search last made; an entry is added once, moves
// with its selection and stops at the ends.
TEST_P(FiyatDuzenle, SortBuilderOrdersByTheChosenColumns) {
  card(L("CD1"));
  set("AB1", "Kalan_Mal", 5);
  set("AB2", "Kalan_Mal", 2);
  set("XY1", "Kalan_Mal", 2);
  set("AB2", "Mal_Adi", L("Z"));
  set("XY1", "Mal_Adi", L("A"));
  set("CD1", "Kalan_Mal", 1);
  run([](TFormFiyatDuzenle* f) {
    EXPECT_FALSE(f->Panel2->isVisible());
    f->ComboBoxDepo->setFocus();
    EXPECT_TRUE(f->Panel2->isVisible());
    for (const char* entry : {"Stok Adı", "Kalan Stok", "Stok Adı"}) {
      f->ComboBoxDepo->setCurrentText(L(entry));
      f->SpeedButton1->click();
    }
    ASSERT_EQ(f->ListBox1->count(), 2);
    f->SpeedButton2->click();  // "Kalan Stok" up
    f->SpeedButton2->click();  // already first
    EXPECT_EQ(f->ListBox1->currentRow(), 0);
    EXPECT_EQ(f->sortColumns(), (QStringList{L("Kalan_Mal"), L("Mal_Adi")}));
    f->BitBtnUygula->click();
    EXPECT_TRUE(cards().sql().endsWith(L(" Order By Kalan_Mal NULLS FIRST,Mal_Adi NULLS FIRST")))
        << cards().sql().toStdString();
    EXPECT_EQ(codes(), L("CD1,XY1,AB2,AB1"));
    EXPECT_FALSE(f->Panel2->isVisible());
    retype(f->EditBarkod, L("AB"));
    f->ListBox1->setCurrentRow(0);
    f->SpeedButton4->click();  // "Stok Adı" is left
    f->SpeedButton3->click();  // already last
    f->BitBtnUygula->click();
    EXPECT_EQ(codes(), L("AB1,AB2"));  // the search's filter stays
    f->ListBox1->setCurrentRow(0);
    f->SpeedButton4->click();
    f->BitBtnUygula->click();
    EXPECT_FALSE(cards().sql().contains(L("Order By"), Qt::CaseInsensitive));
  });
}

// A brand chosen with F5 on the brand column: another brand empties the
// card's model, the same brand keeps it; the model picker offers the card's
// brand's models.
TEST_P(FiyatDuzenle, BrandChangeEmptiesTheModel) {
  for (const char* m : {"M1", "M2"}) db->exec(L("INSERT INTO Marka (Marka) VALUES (:m)"), {{L("m"), L(m)}});
  db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('M1', 'X1')"));
  db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('M2', 'Y1')"));
  set("AB1", "Marka", L("M1"));
  set("AB1", "Model", L("X1"));
  DataModule2->TableMarka.close();
  const auto pick = [](const char* title, const char* typed) {
    return [=](QDialog& dialog) {
      auto& d = dynamic_cast<TFormBankaAra&>(dialog);
      showActive(&d);
      EXPECT_EQ(d.windowTitle(), L(title));
      typeIntoFocus(L(typed));
      press(Qt::Key_Return);
      press(Qt::Key_Return);
      return d.result();
    };
  };
  const struct {
    const char* brand;
    const char* model;
  } cases[] = {{"M1", "X1"}, {"M2", ""}};
  for (const auto& c : cases) {
    run([&](TFormFiyatDuzenle* f) {
      gridOn(f, "AB1", "Marka");
      dialogs::Script picks;
      picks.onDialog(pick("Marka", c.brand));
      press(Qt::Key_F5);
      EXPECT_EQ(picks.shown().size(), 1);
      EXPECT_EQ(cards().state(), DatasetState::Edit);
      EXPECT_EQ(textOf(cards(), L("Marka")), L(c.brand));
      EXPECT_EQ(textOf(cards(), L("Model")), L(c.model)) << c.brand;
      ASSERT_TRUE(cards().locate(L("Mal_Kodu"), L("AB2")));  // leaving the row saves it
      EXPECT_FALSE(cards().editing());
    });
    EXPECT_EQ(stored("AB1", "Marka"), L(c.brand));
    EXPECT_EQ(stored("AB1", "Model"), L(c.model));
  }
  run([&](TFormFiyatDuzenle* f) {
    gridOn(f, "AB1", "Model");
    dialogs::Script picks;
    picks.onDialog(pick("Model", "Y"));
    press(Qt::Key_F5);
    EXPECT_EQ(textOf(cards(), L("Model")), L("Y1"));
    EXPECT_TRUE(picks.unanswered().isEmpty());
    cards().cancel();
    gridOn(f, "AB2", "Model");  // no brand: no picker
    press(Qt::Key_F5);
    EXPECT_EQ(picks.shown().size(), 1);
  });
}

// F5 on the VAT states, the unused flag, the warehouse and the shelf opens
// each column's own picker, whose choice goes into the card being edited;
// a column without a picker opens nothing.
TEST_P(FiyatDuzenle, ValuePickersWriteTheirColumn) {
  db->exec(L("INSERT INTO Depo (Depo) VALUES ('D1')"));
  db->exec(L("INSERT INTO Reyon (Reyon) VALUES ('R1')"));
  DataModule2->TableDepo.close();
  DataModule2->TableReyon.close();
  layout({{"Mal_Kodu", "Kod", "True", "True"},
          {"Kdv_Durum3", "Kdv", "True", "False"},
          {"Alis_Kdv_Durum1", "A. Kdv", "True", "False"},
          {"Kullanilmiyan", "Kullanım", "True", "False"},
          {"Depo_Kodu", "Depo", "True", "False"},
          {"Reyon", "Reyon", "True", "False"}});
  const struct {
    const char* column;
    const char* title;
    const char* offered;  // the texts of a chooser, "" for a list
    const char* chosen;
  } cases[] = {
      {"Kdv_Durum3", "Kdv Dahil", "Dahil,Dahil Değil", "Dahil Değil"},
      {"Alis_Kdv_Durum1", "Kdv Dahil", "Dahil,Dahil Değil", "Dahil Değil"},
      {"Kullanilmiyan", "Kdv Dahil", "False,True", "True"},
      {"Depo_Kodu", "Depo", "", "D1"},
      {"Reyon", "Reyon", "", "R1"},
  };
  run([&](TFormFiyatDuzenle* f) {
    for (const auto& c : cases) {
      gridOn(f, "AB1", c.column);
      dialogs::Script picks;
      picks.onDialog([&c](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), L(c.title)) << c.column;
        if (auto* chooser = qobject_cast<StringGridPicker*>(&d)) {
          QStringList offered;
          for (int r = 0; r < chooser->StringGrid1->rowCount(); ++r)
            if (QTableWidgetItem* item = chooser->StringGrid1->item(r, 0)) offered << item->text();
          EXPECT_EQ(offered.join(L(",")), L(c.offered)) << c.column;
        } else {
          EXPECT_NE(qobject_cast<TFormBankaAra*>(&d), nullptr) << c.column;
        }
        d.setProperty("choice", L(c.chosen));
        return int(QDialog::Accepted);
      });
      press(Qt::Key_F5);
      EXPECT_EQ(picks.shown().size(), 1) << c.column;
      EXPECT_EQ(cards().state(), DatasetState::Edit) << c.column;
      EXPECT_EQ(textOf(cards(), L(c.column)), L(c.chosen));
    }
    gridOn(f, "AB1", "Mal_Kodu");
    dialogs::Script none;
    press(Qt::Key_F5);
    EXPECT_TRUE(none.shown().isEmpty());
    ASSERT_TRUE(cards().locate(L("Mal_Kodu"), L("AB2")));
  });
  for (const auto& c : cases) EXPECT_EQ(stored("AB1", c.column), L(c.chosen)) << c.column;
}

// Row n of the layout drives column n: its field, caption and width, hidden
// or read-only on the tooltip colour; the columns after the rows keep the
// default ones. The layout editor is not part of this version yet and says so.
TEST_P(FiyatDuzenle, LayoutRowsHideAndLockColumns) {
  layout({{"Mal_Kodu", "Kod", "True", "True"},
          {"Mal_Adi", "Ad", "False", "False"},
          {"Satis_Fiyat1", "Fiyat", "True", "False"}});
  run([](TFormFiyatDuzenle* f) {
    const QStringList fields = columnFields(f);
    ASSERT_GE(fields.size(), 5);
    EXPECT_EQ(fields.mid(0, 5),
              (QStringList{L("Mal_Kodu"), L("Mal_Adi"), L("Satis_Fiyat1"), L("Mal_Grubu"), L("Marka")}));
    const GridColumn* kod = column(f, "Mal_Kodu");
    ASSERT_NE(kod, nullptr);
    EXPECT_EQ(kod->caption, L("Kod"));
    EXPECT_EQ(kod->width, 77);
    EXPECT_TRUE(kod->visible);
    EXPECT_TRUE(kod->readOnly);
    EXPECT_NE(kod->background, 0u);
    EXPECT_FALSE(column(f, "Mal_Adi")->visible);
    EXPECT_FALSE(column(f, "Satis_Fiyat1")->readOnly);
    EXPECT_EQ(column(f, "Satis_Fiyat1")->background, 0u);
    gridOn(f, "AB1", "Mal_Kodu");
    EXPECT_TRUE(f->dxDBGrid1->currentColumnReadOnly());

    dialogs::Script missing;
    f->BitBtnTablo->click();
    ASSERT_EQ(missing.shown().size(), 1);
    EXPECT_EQ(missing.shown()[0].text, L("\"Grid Yapısı\" penceresi programın bu sürümünde henüz yok."));
  });
  layout({});
  run([](TFormFiyatDuzenle* f) {
    EXPECT_EQ(columnFields(f).size(), 21);
    EXPECT_EQ(columnFields(f).first(), L("Barkod"));
    EXPECT_EQ(column(f, "Satis_Kur2")->caption, L("S.Döv2"));
  });
}

// A change the card's rules refuse (a code another card has) shows the
// rule's message and keeps the row in editing; closing then asks, and a
// save the rules refuse keeps the window open, until No gives it up.
TEST_P(FiyatDuzenle, RefusedChangeStaysInEdit) {
  layout({});
  run([this](TFormFiyatDuzenle* f) {
    gridOn(f, "AB2", "Mal_Kodu");
    cards().edit();
    cards().field(L("Mal_Kodu")).setValue(L("AB1"));
    {
      dialogs::Script refused;
      const QModelIndex first = f->dxDBGrid1->model()->index(0, 0);
      f->dxDBGrid1->view()->setCurrentIndex(first);
      QApplication::processEvents();
      ASSERT_GE(refused.shown().size(), 1);
      EXPECT_EQ(refused.shown()[0].caption, L("Tanımlı Stok Kodu"));
    }
    EXPECT_EQ(cards().state(), DatasetState::Edit);
    EXPECT_EQ(textOf(cards(), L("Mal_Kodu")), L("AB1"));
    {
      dialogs::Script closing;
      closing.answer(dialogs::Answer::Yes);
      f->BitBtnKapat->click();
      ASSERT_EQ(closing.shown().size(), 2);
      EXPECT_EQ(closing.shown()[0].text, L("Yapılan Değişiklikler Kaydedilsin mi...?"));
      EXPECT_EQ(closing.shown()[1].caption, L("Tanımlı Stok Kodu"));
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(cards().state(), DatasetState::Edit);
    }
    dialogs::Script closing;
    closing.answer(dialogs::Answer::No);
    f->BitBtnKapat->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(cards().state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu='AB2'")).toInt(), 1);
  });
}

// A price typed and left pending as the window closes: Yes saves it through
// the card's dataset, No gives it up.
TEST_P(FiyatDuzenle, CloseQuestionSavesOrDiscards) {
  const struct {
    dialogs::Answer answer;
    double stored;
  } cases[] = {{dialogs::Answer::Yes, 12.5}, {dialogs::Answer::No, 0}};
  for (const auto& c : cases) {
    set("AB1", "Satis_Fiyat1", 0);
    run([&](TFormFiyatDuzenle* f) {
      gridOn(f, "AB1", "Satis_Fiyat1");
      cards().edit();
      cards().field(L("Satis_Fiyat1")).setValue(12.5);
      screenshot(f, L("FiyatDuzenle"));
      dialogs::Script closing;
      closing.answer(c.answer);
      press(Qt::Key_Escape);
      EXPECT_EQ(closing.shown().size(), 1);
      EXPECT_FALSE(f->isVisible());
      EXPECT_FALSE(cards().editing());
    });
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu='AB1'")).toDouble(), c.stored);
  }
}
