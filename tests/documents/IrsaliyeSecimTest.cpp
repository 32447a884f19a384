// The delivery note's entry helpers on a whole company of each engine: the
// pick command of the line grid (F5) opening each column's picker by name
// and writing the choice into the line, the warehouse pickers of sales that
// may or may not go below zero, the unit change that converts the price, the
// line's rich text, the address panel, Space's "000", the stock card and the
// lots of the line.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "data/DataModule2.h"
#include "data/Lot_Takibi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "documents/RichBalmo.h"
#include "fixtures/Notices.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/RichText.h"

namespace {

class IrsaliyeSecim : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    currencies();
    card(L("K1"));
    db->exec(
        L("UPDATE Stok SET Satis_Fiyat1=10, Satis_Kur1='TL', Kdv_Orani=20, Kdv_Durum='Dahil', "
          "Satis_Fiyat2=20.5, Satis_Kur2='USD', Kdv_Orani2=10, Kdv_Durum2='Dahil Değil' WHERE Mal_Kodu='K1'"));
    unit(L("K1"), L("Adet"), 1);
    unit(L("K1"), L("Koli"), 12);
    db->exec(L("DELETE FROM Depo"));
    for (const char* depo : {"MERKEZ", "ŞUBE", "DIŞ"})
      db->exec(L("INSERT INTO Depo (Depo, Oncelik) VALUES (:d, 1)"), {{L("d"), L(depo)}});
    DataModule2->TableDepo.close();
    db->exec(L("DELETE FROM Reyon"));
    for (const char* reyon : {"R1", "R2"}) db->exec(L("INSERT INTO Reyon (Reyon) VALUES (:r)"), {{L("r"), L(reyon)}});
    DataModule2->TableReyon.close();
    for (const char* ad : {"Kalem Mavi", "Kalem Kırmızı"})
      db->exec(L("INSERT INTO Urun_Isimleri (Urun_Kodu, Urun_Ad) VALUES ('K1', :a)"), {{L("a"), L(ad)}});
    // Another item's name is not offered.
    db->exec(L("INSERT INTO Urun_Isimleri (Urun_Kodu, Urun_Ad) VALUES ('K2', 'Başka')"));
  }

  void TearDown() override {
    // What a test left typed is given up before the windows close.
    if (FormIrsaliye) {
      Dataset& s = FormIrsaliye->belge->TableSatis_Alt_Irs;
      if (s.active() && s.editing()) s.cancel();
      if (FormIrsaliye->belge->TableSatis_Isl_Irs.editing()) FormIrsaliye->belge->TableSatis_Isl_Irs.cancel();
    }
    LinePickTest::TearDown();
  }

  void settings(const QString& set) {
    db->exec(L("UPDATE Sistem SET ") + set);
    DataModule2->TableSistem.requery();
  }
  // A saved wholesale note with one line of K1: 2 Adet at 5 from MERKEZ.
  void note() {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Tarih, Kalan_Banka, Kdv_Ayri) "
               "VALUES ('Toptan Satış', 'M1', 'Ali', :d, 'False', 'B')"),
             {{L("d"), QDate(2026, 12, 1)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    // The note's currencies, which its lines may take.
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, {"USD", 30.0}, {"EUR", 33.0}})
      db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, :k, :r)"),
               {{L("h"), h}, {L("k"), L(kod)}, {L("r"), kur}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Genel_Islem, Stok, Mal_Kodu, Mal_Adi, Miktar, "
               "Miktar_Birim, Fiyat, Fiyat_Kur, Depo, Kdv_Dahil, Sira_Numarasi, Tarih) "
               "VALUES (:h, 'Toptan Satış', 'Çıkış', 'EVET', 'K1', 'K1 adı', 2, 'Adet', 5, 'TL', 'MERKEZ', 'Dahil', "
               "1, :d)"),
             {{L("h"), h}, {L("d"), QDate(2026, 12, 1)}});
  }
  TFormIrsaliye* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanAlrsaliyesi1Click")));
    TFormIrsaliye* w = FormIrsaliye;
    if (w) showActive(w);
    return w;
  }
  // The grid focused on a column of its current line.
  static void toCell(TFormIrsaliye* w, const char* field) { LinePickTest::toCell(w, w->DBGrid1, field); }
  QString line(TFormIrsaliye* w, const char* f) { return textOf(w->belge->TableSatis_Alt_Irs, L(f)); }
};
BALMO_ON_BOTH_ENGINES(IrsaliyeSecim);

}  // namespace

// F5 on a column opens its picker, modally and by name; the chosen value
// goes into the line, which is put into editing for it. A cancelled picker
// leaves the line browsing.
TEST_P(IrsaliyeSecim, EachColumnOpensItsPickerAndTakesTheChoice) {
  settings(L("Birden_Fazla_Urun_Ad = 'True'"));
  note();
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.recordCount(), 1);
  const struct {
    const char* column;
    const char* picker;  // class and caption
    int down;
    const char* typed;    // into the search list's box
    const char* written;  // into the column
  } cases[] = {
      {"Fiyat_Kur", "TFormSatis_Kur Döviz Bilgileri", 1, nullptr, "USD"},
      {"Ind_Dov2", "TFormSatis_Kur Döviz Bilgileri", 2, nullptr, "EUR"},
      {"Kdv_Ekle", "TFormPesin_Ekran Kdv Ekle", 1, nullptr, "-"},
      {"Indirim_Turu", "TFormPesin_Ekran Türü", 1, nullptr, "Değer"},
      {"Mas_Tur2", "TFormPesin_Ekran Türü", 0, nullptr, "%"},
      {"Kdv_Dahil", "TFormPesin_Ekran Kdv Dahil", 1, nullptr, "Dahil Değil"},
      {"Opsiyon_Turu", "TFormPesin_Ekran Opsiyon Türü", 2, nullptr, "Ay"},
      {"Reyon", "TFormDeReAra Reyon Ara", 0, "R2", "R2"},
      {"Mal_Adi", "TFormDeReAra Ürün Adı Ara", 0, "Kalem M", "Kalem Mavi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ASSERT_NO_FATAL_FAILURE(toCell(w, c.column));
    QString seen;
    {
      dialogs::Script script;
      script.onDialog(chooser(&seen, c.down, c.typed));
      press(Qt::Key_F5);
      EXPECT_TRUE(script.unused().isEmpty());
    }
    EXPECT_EQ(seen, L(c.picker));
    EXPECT_TRUE(s.editing());
    EXPECT_EQ(line(w, c.column), L(c.written));
    s.cancel();
    // Given up, the picker writes nothing and leaves the line browsing.
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      ASSERT_NO_FATAL_FAILURE(toCell(w, c.column));
      press(Qt::Key_F5);
    }
    EXPECT_FALSE(s.editing());
  }
  EXPECT_EQ(FormRichEdit, nullptr);
}

// The price levels give the line its price, currency, VAT rate and VAT
// state at once.
TEST_P(IrsaliyeSecim, APriceLevelFillsPriceCurrencyAndVat) {
  note();
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  for (const char* column : {"Fiyat", "KDV_O"}) {
    SCOPED_TRACE(column);
    ASSERT_NO_FATAL_FAILURE(toCell(w, column));
    QString seen;
    {
      dialogs::Script script;
      script.onDialog(chooser(&seen, 1));
      press(Qt::Key_F5);
    }
    EXPECT_EQ(seen, L("TFormSatis_Fiyat Satış Fiyatı"));
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    EXPECT_TRUE(s.editing());
    EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 20.5);
    EXPECT_EQ(line(w, "Fiyat_Kur"), L("USD"));
    EXPECT_DOUBLE_EQ(numberOf(s, L("KDV_O")), 10);
    EXPECT_EQ(line(w, "Kdv_Dahil"), L("Dahil Değil"));
    s.cancel();
  }
}

// A wholesale or retail sale that may not go below zero offers only the
// warehouses in use where the item has stock left (TFormDepo_Ara, the
// item's code bound); otherwise every warehouse is listed.
TEST_P(IrsaliyeSecim, TheWarehousePickerFollowsTheBelowZeroRule) {
  db->exec(
      L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan, Kritik_Stok) VALUES "
        "('ŞUBE', 'K1', 4, 1, 3, 1), ('MERKEZ', 'K1', 1, 1, 0, 1), ('DIŞ', 'K2', 9, 0, 9, 1)"));
  note();
  const struct {
    const char* sifirAlti;
    const char* picker;
    const char* listed;  // Depo_Kodu of the stock rows, or the list's rows
    const char* written;
  } cases[] = {
      {"İzin Verme", "TFormDepo_Ara Depo Ara", "ŞUBE", "ŞUBE"},
      {"İzin Ver", "TFormDeReAra Depo Ara", "DIŞ,MERKEZ,ŞUBE", "ŞUBE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sifirAlti);
    db->exec(L("UPDATE Sistem SET Sifir_Alti = :s"), {{L("s"), L(c.sifirAlti)}});
    DataModule2->TableSistem.requery();
    TFormIrsaliye* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(toCell(w, "Depo"));
    QString seen, listed;
    {
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        if (QLatin1String(d.metaObject()->className()) != QLatin1String("TFormDepo_Ara")) {
          listed = listedColumn(DataModule2->TableDepo, L("Depo"));
          return chooser(&seen, 0, "ŞUBE")(d);
        }
        listed = listedColumn(DataModule1->ADOQueryDepo_Stoklari, L("Depo_Kodu"));
        return chooser(&seen, int(listed.split(QLatin1Char(',')).indexOf(L("ŞUBE"))))(d);
      });
      press(Qt::Key_F5);
    }
    EXPECT_EQ(seen, L(c.picker));
    QStringList rows = listed.split(QLatin1Char(','));
    rows.sort();
    EXPECT_EQ(rows.join(QLatin1Char(',')), L(c.listed));
    EXPECT_EQ(line(w, "Depo"), L(c.written));
    w->belge->TableSatis_Alt_Irs.cancel();
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A box of twelve without a price of its own: the price of one unit
// times twelve.
TEST_P(IrsaliyeSecim, AnotherUnitConvertsThePrice) {
  note();
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Miktar_Birim"));
  QString seen;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      // The item's units in their order: Adet, Koli.
      return chooser(&seen, 1)(d);
    });
    press(Qt::Key_F5);
  }
  EXPECT_EQ(seen, L("TFormMiktar_Birim Birim"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  EXPECT_EQ(line(w, "Miktar_Birim"), L("Koli"));
  EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 60);
}

// The line's description goes to the editor and back in memory; the line
// stays in editing until the note's save writes it.
TEST_P(IrsaliyeSecim, TheRichTextReachesTheLineInMemory) {
  note();
  db->exec(L("UPDATE Satis_Alt SET Aciklama='eski not'"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Aciklama"));
  QString shown;
  {
    dialogs::Script script;
    script.onDialog([&shown](QDialog& d) {
      auto* e = qobject_cast<TFormRichEdit*>(&d);
      EXPECT_NE(e, nullptr) << d.metaObject()->className();
      if (!e) return int(QDialog::Rejected);
      showActive(e);
      shown = e->Editor->toPlainText();
      e->Editor->setPlainText(L("yeni açıklama"));
      press(Qt::Key_F2);
      return e->result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(shown, L("eski not"));
  ASSERT_TRUE(s.editing());
  EXPECT_EQ(richtext::plainText(line(w, "Aciklama")).trimmed(), L("yeni açıklama"));
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Satis_Alt")).toString(), L("eski not"));
  {
    dialogs::Script quiet;
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F2);
  }
  EXPECT_FALSE(s.editing());
  EXPECT_EQ(richtext::plainText(db->scalar(L("SELECT Aciklama FROM Satis_Alt")).toString()).trimmed(),
            L("yeni açıklama"));
}

// A cancelled note opens no picker that could not write; it says why.
TEST_P(IrsaliyeSecim, ACancelledNoteOpensNoPicker) {
  note();
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka='True'"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  NoticeRecorder notes;
  for (const char* column : {"Fiyat_Kur", "Miktar_Birim", "Aciklama"}) {
    SCOPED_TRACE(column);
    ASSERT_NO_FATAL_FAILURE(toCell(w, column));
    dialogs::Script script;
    press(Qt::Key_F5);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
  }
  EXPECT_EQ(notes.notices.size(), 3);
  EXPECT_EQ(notes.notices.value(0), L("İptal İrsaliye: İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!"));
}

// The address panel: the button shows it with the focus on the phone
// number and hides it again; Esc hides it and goes to the warehouse list;
// the focus moving out of it hides it. F5 on the address line shows it too.
TEST_P(IrsaliyeSecim, TheAddressPanelShowsAndHides) {
  note();
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->Panel4->isVisible());
  EXPECT_EQ(w->Edit1->text(), L("Adres Bilgi İçin F5"));
  EXPECT_TRUE(w->Edit1->isReadOnly());
  EXPECT_EQ(w->Panel4->size(), QSize(235, 221));

  w->SpeedButton4->click();
  ASSERT_TRUE(w->Panel4->isVisible());
  EXPECT_EQ(focused(), w->Telefon);
  w->SpeedButton4->click();
  EXPECT_FALSE(w->Panel4->isVisible());

  // Esc: hidden, the warehouse next; nothing else is given up.
  w->SpeedButton4->click();
  ASSERT_EQ(focused(), w->Telefon);
  retype(w->Telefon, L("555 11 22"));
  press(Qt::Key_Tab);
  ASSERT_TRUE(w->Panel4->isVisible());  // still inside
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->Panel4->isVisible());
  EXPECT_EQ(focused(), w->Depo);
  EXPECT_EQ(w->Depo->count(), 3);  // the warehouses to choose from
  EXPECT_TRUE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_EQ(textOf(w->belge->TableSatis_Isl_Irs, L("Telefon")), L("555 11 22"));

  // F5 on the address line; leaving for another control hides the panel.
  showActive(w, w->Edit1);
  press(Qt::Key_F5);
  ASSERT_TRUE(w->Panel4->isVisible());
  EXPECT_EQ(focused(), w->Telefon);
  screenshot(w, L("IrsaliyeAdres"));
  w->Belge_No->setFocus();
  EXPECT_FALSE(w->Panel4->isVisible());
}

// A customer taken from the search leaves the focus on the address line,
// from where F5 shows the address it brought.
TEST_P(IrsaliyeSecim, TheChosenCustomersAddressIsAtHand) {
  registerAccountsWindows();
  db->exec(
      L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Tel, Il) VALUES ('M7', 'Ayşe', 'M7', '555 01 02', 'İzmir')"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  showActive(w, w->Musteri_No);
  {
    // A new note starts with the customer search.
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditMusNo, L("M7"));
      f->accept();
      return f->result();
    });
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  showActive(w);
  EXPECT_EQ(focused(), w->Edit1);
  press(Qt::Key_F5);
  ASSERT_TRUE(w->Panel4->isVisible());
  EXPECT_EQ(w->Telefon->text(), L("555 01 02"));
  EXPECT_EQ(w->Il->text(), L("İzmir"));
}

// Space gives "000": after a price typed into the barcode box, and in a
// number cell of the grid; the box never keeps a space.
TEST_P(IrsaliyeSecim, SpaceTypesThreeZeros) {
  note();
  db->exec(L("DELETE FROM Hizli_Satis"));
  db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('True')"));
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Panel5->isVisible());
  for (const auto& [typed, shown] : {std::pair{"F12", "F12000"}, {"f3", "f3000"}, {"869", "869"}}) {
    SCOPED_TRACE(typed);
    showActive(w, w->Edit2);
    QTest::keyClicks(w->Edit2, L(typed));
    press(Qt::Key_Space);
    EXPECT_EQ(w->Edit2->text(), L(shown));
    w->Edit2->clear();
  }
  // Enter on "F12" + Space prices the line at 12000.
  {
    dialogs::Script quiet;
    showActive(w, w->Edit2);
    QTest::keyClicks(w->Edit2, L("F12"));
    press(Qt::Key_Space);
    press(Qt::Key_Return);
  }
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fiyat FROM Satis_Alt")).toDouble(), 12000);

  ASSERT_NO_FATAL_FAILURE(toCell(w, "Miktar"));
  press(Qt::Key_Space);
  auto* editor = qobject_cast<QLineEdit*>(focused());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(w->DBGrid1->isAncestorOf(editor));
  EXPECT_EQ(editor->text(), L("000"));
  press(Qt::Key_Escape);
  // A text column takes no zeros.
  ASSERT_NO_FATAL_FAILURE(toCell(w, "Mal_Adi"));
  press(Qt::Key_Space);
  auto* text = qobject_cast<QLineEdit*>(focused());
  EXPECT_TRUE(!text || !text->text().contains(L("000")));
  press(Qt::Key_Escape);
}

// Shift+F7 shows the current line's stock card; "Lot/Miad Bilgisi" the
// line's lots; both only while the note browses.
TEST_P(IrsaliyeSecim, TheStockCardAndTheLotsOfTheLine) {
  note();
  TFormIrsaliye* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dxBarButton9->text(), L("Lot/Miad Bilgisi"));
  EXPECT_TRUE(w->dxBarButton9->isEnabled());
  QString card, lots;
  {
    dialogs::Script script;
    script.onDialog([&card](QDialog& d) {
      card = d.objectName() + L(" ") + d.windowTitle() + L(" ") + textOf(DataModule2->TableStok, L("Mal_Kodu"));
      return int(QDialog::Rejected);
    });
    script.onDialog([&lots](QDialog& d) {
      lots = d.objectName() + L(" ") + d.windowTitle();
      return int(QDialog::Rejected);
    });
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F7, Qt::ShiftModifier);
    w->dxBarButton9->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ(card, L("FormStokEkle Stok Kartı K1"));
  EXPECT_EQ(lots, L("FormLot_Takip Lot/Miad Takip"));
  EXPECT_TRUE(w->lots->ADOQueryLot_Takip.active());

  // While the line is typed the lots wait for its save.
  w->belge->TableSatis_Alt_Irs.edit();
  EXPECT_FALSE(w->dxBarButton9->isEnabled());
  w->belge->TableSatis_Alt_Irs.cancel();
  // No item, no card.
  db->exec(L("DELETE FROM Satis_Alt"));
  w->belge->TableSatis_Alt_Irs.requery();
  dialogs::Script none;
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_TRUE(none.shown().isEmpty());
}
