// The stock count sheet opened modally by the main window's "Stok Sayım
// İşlemi", on a whole company of each engine: the full fill narrowed by
// range, group and brand, a typed count setting the difference, the partial
// fill per warehouse, the posting of the differences as documents of at
// most 50 lines, whole or not at all, the top row's pickers, the stock search
// and the workbook export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/OneColumnPicker.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "stock/SayimFixture.h"

namespace {

class Stok_Sayim : public SayimTest {
 protected:
  // The one-column picker answered: its caption and column title checked,
  // then `value` chosen from the keyboard, or cancelled when it is null.
  static std::function<int(QDialog&)> listPick(const char* caption, const char* column, const char* value) {
    return [=](QDialog& d) {
      auto* p = qobject_cast<OneColumnPicker*>(&d);
      EXPECT_NE(p, nullptr) << d.objectName().toStdString();
      if (!p) return int(QDialog::Rejected);
      showActive(p);
      EXPECT_EQ(p->windowTitle(), L(caption));
      EXPECT_EQ(p->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L(column));
      if (!value) {
        p->reject();
        return p->result();
      }
      EXPECT_TRUE(p->listDataset()->locate(p->listField(), L(value)));
      p->DBGrid1->view()->setFocus();
      press(Qt::Key_Return);
      return p->result();
    };
  }
  static void cancelled(dialogs::Script& script) {
    script.onDialog([](QDialog& d) {
      d.reject();
      return d.result();
    });
  }
  // The picker took the activation away; the sheet gets it back.
  static void back(QWidget* w) { QApplication::setActiveWindow(w->window()); }
};
BALMO_ON_BOTH_ENGINES(Stok_Sayim);

// A picker of the top row, how it is answered and the boxes after it as
// "first code|first name|last code|last name|group|brand".
struct Secici {
  const char* name;
  QPushButton* TFormStok_Sayim::*button;
  std::function<void(dialogs::Script&)> answer;
  const char* boxes;
};

// Boxes of the full fill and the cards it lists.
struct Dolum {
  const char* name;
  const char* ilk;  // first item of the range (picked), "" none
  const char* son;  // last item typed into its box, "" none
  const char* grup;
  const char* marka;
  QStringList kodlar;
};

}  // namespace

TEST_P(Stok_Sayim, FullFillListsTheCardsOfRangeGroupAndBrand) {
  item("A1", "G1", "M1");
  item("A2", "G1", "M2");
  item("B1", "G2", "M1");
  item("B2", "G2", "M2");
  booked("A1", 5, "D2");
  booked("B1", 3, "MERKEZ");
  const Dolum cases[] = {
      {"all", "", "", "", "", {L("A1"), L("A2"), L("B1"), L("B2")}},
      {"brand", "", "", "", "M1", {L("A1"), L("B1")}},
      {"first item alone", "A2", "", "", "", {L("A2")}},
      {"range", "A2", "B1", "", "", {L("A2"), L("B1")}},
      {"group and brand", "", "", "G2", "M2", {L("B2")}},
  };
  sheetRow(L("ESKI"), 1, 1, L("D2"), L("Adet"), L("P2"));  // another user's row, kept by every fill
  for (const Dolum& c : cases) {
    SCOPED_TRACE(c.name);
    sheetRow(L("ESKI"), 1, 1, L("D2"));  // the user's own earlier row, replaced
    dialogs::Script script;
    onSheet(script, [&](TFormStok_Sayim& w) {
      if (*c.ilk) {
        w.SpeedButton1->click();
        EXPECT_EQ(w.Edit3->text(), L(c.ilk));
        EXPECT_EQ(w.Edit7->text(), L(c.ilk));
        EXPECT_EQ(w.Edit6->text(), L(c.ilk) + L(" adı"));
      }
      if (*c.son) w.Edit7->setText(L(c.son));
      w.Edit4->setText(L(c.grup));
      w.Edit5->setText(L(c.marka));
      w.BitBtnToplu->click();
      EXPECT_EQ(w.ADOQueryStok_SAyim->recordCount(), c.kodlar.size());
    });
    if (*c.ilk) search(script, {L(c.ilk)});
    script.answer(dialogs::Answer::Yes);
    runSheet();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    QStringList expected;
    for (const QString& k : c.kodlar) {
      const double kalan = k == L("A1") ? 5 : k == L("B1") ? 3 : 0;
      expected << QStringLiteral("%1|MERKEZ|%2|%2|0").arg(k).arg(kalan);
    }
    expected << L("ESKI|D2|1|1|0");
    EXPECT_EQ(sheet(), expected);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi WHERE Kullanici='P1'")), c.kodlar.size());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi WHERE Kullanici='P2'")), 1);
  }
}

TEST_P(Stok_Sayim, NoAnswerKeepsTheSheetAndATypedCountSetsTheDifference) {
  item("A1");
  booked("A1", 5, "MERKEZ");
  sheetRow(L("A1"), 5, 5, L("MERKEZ"));
  sheetRow(L("A2"), 0, 0, L("MERKEZ"));
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    screenshot(w, "Stok_Sayim");
    w.BitBtnToplu->click();  // answered No
    Dataset& q = *w.ADOQueryStok_SAyim;
    ASSERT_EQ(q.recordCount(), 2);
    ASSERT_TRUE(q.locate(L("Stok_Kodu"), L("A1")));
    q.edit();
    q.field(L("Aktif_Stok")).setValue(8.0);
    q.post();
    EXPECT_EQ(q.value(L("Stok_Kodu")).toString(), L("A1"));
    EXPECT_DOUBLE_EQ(q.value(L("Fark")).toDouble(), 3.0);
  });
  script.answer(dialogs::Answer::No);
  runSheet();
  EXPECT_EQ(sheet(), (QStringList{L("A1|MERKEZ|5|8|3"), L("A2|MERKEZ|0|0|0")}));
}

TEST_P(Stok_Sayim, PartialFillSumsPerWarehouseAndBooksTheUncountedToZero) {
  for (const char* k : {"A", "B", "C", "U"}) item(k);
  booked("A", 5, "MERKEZ");
  booked("A", 2, "D2");
  booked("B", 4, "MERKEZ");
  booked("U", 7, "D2");
  partial("A", 3, "MERKEZ");  // the first row: the uncounted are booked here
  partial("A", 1, "MERKEZ", "P2");
  partial("A", 6, "D2");
  partial("C", 2, "D2");
  partial("YOK", 9, "MERKEZ");  // no card: left out
  sheetRow(L("B"), 4, 4, L("D2"), L("Adet"), L("P2"));  // another user's sheet, neither replaced nor counted as listed
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.BitBtnTopla->click();
    EXPECT_EQ(w.ADOQueryStok_SAyim->recordCount(), 5);
  });
  runSheet();
  EXPECT_EQ(sheet(), (QStringList{L("A|D2|2|6|4"), L("A|MERKEZ|5|4|-1"), L("B|D2|4|4|0"), L("B|MERKEZ|4|0|-4"),
                                  L("C|D2|0|2|2"), L("U|MERKEZ|0|0|0")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi WHERE Kullanici='P2'")), 1);
}

TEST_P(Stok_Sayim, PartialFillWithoutCountsListsEveryCardAtZero) {
  item("A");
  item("B");
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) { w.BitBtnTopla->click(); });
  runSheet();
  EXPECT_EQ(sheet(), (QStringList{L("A||0|0|0"), L("B||0|0|0")}));
}

TEST_P(Stok_Sayim, PostingWritesDocumentsOfFiftyLinesAndEmptiesTheCounts) {
  // 120 surpluses (half without a warehouse) of which another user counted
  // one, one shortage, one unchanged.
  for (int i = 1; i <= 120; ++i) {
    const QString kod = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    item(kod.toUtf8().constData());
    sheetRow(kod, 0, 2, i % 2 ? L("D2") : QString(), L("Adet"), i == 7 ? L("P2") : L("P1"));
  }
  item("X1");
  booked("X1", 10, "MERKEZ");
  sheetRow(L("X1"), 10, 6, L("MERKEZ"));
  item("Z1");
  sheetRow(L("Z1"), 0, 0, L("MERKEZ"));
  partial("X1", 6, "MERKEZ", "P2");
  const int eskiBelge = count(L("SELECT COUNT(*) FROM Satis_Islem"));

  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.BitBtnAyarla->click();
    EXPECT_TRUE(w.ADOQueryStok_SAyim->isEmpty());
  });
  script.answer(dialogs::Answer::Yes);
  runSheet();

  Dataset belgeler(db.get(),
                   L("SELECT H.Kayit_No AS No, H.Islem_Turu AS Tur, H.Tarih AS Tarih, COUNT(A.Kayit_No) AS Satir "
                     "FROM Satis_Islem H LEFT JOIN Satis_Alt A ON A.Islem_No=H.Kayit_No "
                     "WHERE H.Irsaliye='Stok Art/Azl' GROUP BY H.Kayit_No, H.Islem_Turu, H.Tarih ORDER BY H.Kayit_No"));
  belgeler.open();
  QStringList seen;
  for (belgeler.first(); !belgeler.eof(); belgeler.next()) {
    seen
        << QStringLiteral("%1 %2").arg(belgeler.field(L("Tur")).asString()).arg(belgeler.field(L("Satir")).asInteger());
    EXPECT_EQ(belgeler.field(L("Tarih")).asDateTime().date(), QDate::currentDate());
  }
  EXPECT_EQ(seen, (QStringList{L("Stok Artır 50"), L("Stok Artır 50"), L("Stok Artır 19"), L("Stok Azalt 1")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), eskiBelge + 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu='Z1'")), 0);

  // The lines: quantity, base quantity, warehouse (an empty one defaulted), month.
  Dataset x(db.get(), L("SELECT Miktar, Satir_Miktar, Depo, Genel_Islem, Ay FROM Satis_Alt WHERE Mal_Kodu='X1' "
                        "AND Islem_Turu='Stok Azalt'"));
  x.open();
  ASSERT_EQ(x.recordCount(), 1);
  EXPECT_DOUBLE_EQ(x.field(L("Miktar")).asFloat(), 4);
  EXPECT_DOUBLE_EQ(x.field(L("Satir_Miktar")).asFloat(), -4);
  EXPECT_EQ(x.field(L("Genel_Islem")).asString(), L("Çıkış"));
  EXPECT_EQ(x.field(L("Ay")).asString(), TDataModule1::Ay_Kodu(QDate::currentDate()));
  EXPECT_EQ(db->scalar(L("SELECT Depo FROM Satis_Alt WHERE Mal_Kodu='S002'")).toString(), L("MERKEZ"));
  EXPECT_EQ(db->scalar(L("SELECT Depo FROM Satis_Alt WHERE Mal_Kodu='S009'")).toString(), L("D2"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satir_Miktar FROM Satis_Alt WHERE Mal_Kodu='S009'")).toDouble(), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu='S007'")), 0);

  // The totals of the cards and the warehouses.
  EXPECT_DOUBLE_EQ(stok(L("S002"), L("Kalan_Mal")), 2);
  EXPECT_EQ(depo(L("S002"), L("MERKEZ")), L("2/0/2"));
  EXPECT_EQ(depo(L("S009"), L("D2")), L("2/0/2"));
  EXPECT_EQ(depo(L("S007"), L("D2")), L("-"));
  EXPECT_DOUBLE_EQ(stok(L("X1"), L("Kalan_Mal")), 6);
  EXPECT_EQ(depo(L("X1"), L("MERKEZ")), L("10/4/6"));

  // The user's sheet is emptied, the other user's row waits for its own
  // posting; the partial counts are gone.
  EXPECT_EQ(sheet(), QStringList{L("S007|D2|0|2|2")});
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Parcali_Sayim")), 0);
}

// Two users count the same item on their own sheets: neither fill touches
// the other's rows, and each posting books its own difference and empties
// its own sheet only, in one transaction with the documents.
TEST_P(Stok_Sayim, EachUserFillsAndPostsOnlyTheirOwnCount) {
  item("A");
  item("B");
  booked("A", 10, "MERKEZ");
  booked("B", 4, "MERKEZ");
  const auto session = [&](const char* user, std::function<void(TFormStok_Sayim&)> body, int questions) {
    Aktif_Personel_Kodu = L(user);
    dialogs::Script script;
    onSheet(script, std::move(body));
    for (int i = 0; i < questions; ++i) script.answer(dialogs::Answer::Yes);
    runSheet();
    EXPECT_TRUE(script.unanswered().isEmpty()) << user;
  };
  const auto fill = [](TFormStok_Sayim& w) { w.BitBtnToplu->click(); };
  // The count typed over the item's row of the sheet the window shows.
  const auto counted = [](const char* kod, double miktar) {
    return [=](TFormStok_Sayim& w) {
      Dataset& q = *w.ADOQueryStok_SAyim;
      ASSERT_EQ(q.recordCount(), 2);  // the user's own rows only
      ASSERT_TRUE(q.locate(L("Stok_Kodu"), L(kod)));
      q.edit();
      q.field(L("Aktif_Stok")).setValue(miktar);
      q.post();
      w.BitBtnAyarla->click();
      EXPECT_TRUE(q.isEmpty());
    };
  };
  const auto rows = [&](const char* user) {
    Dataset d(db.get(), L("SELECT Stok_Kodu, Aktif_Stok FROM Stok_Sayim_Islemi WHERE Kullanici=:u ORDER BY Stok_Kodu"));
    d.setParam(L("u"), L(user));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << d.field(L("Stok_Kodu")).asString() + L("|") + QString::number(d.field(L("Aktif_Stok")).asFloat());
    return out;
  };
  const auto lines = [&] {
    Dataset d(db.get(), L("SELECT Mal_Kodu, Islem_Turu, Miktar FROM Satis_Alt WHERE Islem_Turu IN ('Stok Artır', "
                          "'Stok Azalt') AND Tarih>=:t ORDER BY Kayit_No"));
    d.setParam(L("t"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << QStringList{d.field(L("Mal_Kodu")).asString(), d.field(L("Islem_Turu")).asString(),
                         QString::number(d.field(L("Miktar")).asFloat())}
                 .join(L("|"));
    return out;
  };

  session("P1", fill, 1);
  session("P2", [&](TFormStok_Sayim& w) {
    fill(w);
    EXPECT_EQ(rows("P1"), (QStringList{L("A|10"), L("B|4")}));  // the first user's sheet survives
    EXPECT_EQ(w.ADOQueryStok_SAyim->recordCount(), 2);
  }, 1);
  EXPECT_EQ(rows("P2"), (QStringList{L("A|10"), L("B|4")}));

  // The first user finds 7 of A: 3 out, and only that.
  session("P1", counted("A", 7), 1);
  EXPECT_EQ(lines(), QStringList{L("A|Stok Azalt|3")});
  EXPECT_DOUBLE_EQ(stok(L("A"), L("Kalan_Mal")), 7);
  EXPECT_EQ(rows("P1"), QStringList{});
  EXPECT_EQ(rows("P2"), (QStringList{L("A|10"), L("B|4")}));

  // The second user's sheet still reads 10 for A: 12 counted books 2 in.
  session("P2", counted("A", 12), 1);
  EXPECT_EQ(lines(), (QStringList{L("A|Stok Azalt|3"), L("A|Stok Artır|2")}));
  EXPECT_DOUBLE_EQ(stok(L("A"), L("Kalan_Mal")), 9);
  EXPECT_DOUBLE_EQ(stok(L("B"), L("Kalan_Mal")), 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi")), 0);
}

TEST_P(Stok_Sayim, AFailedPostingBooksNothingAndASecondRunBooksOnce) {
  item("S1");
  item("S2");
  item("S3");
  booked("S3", 5, "MERKEZ");
  sheetRow(L("S1"), 0, 2, L("MERKEZ"));
  sheetRow(L("S2"), 0, 3, L("MERKEZ"), L("Koli"));  // no conversion for Koli
  sheetRow(L("S3"), 5, 4, L("MERKEZ"));
  partial("S1", 2, "MERKEZ");
  const int belge = count(L("SELECT COUNT(*) FROM Satis_Islem"));
  const int satir = count(L("SELECT COUNT(*) FROM Satis_Alt"));
  {
    dialogs::Script script;
    onSheet(script, [&](TFormStok_Sayim& w) { w.BitBtnAyarla->click(); });
    script.answer(dialogs::Answer::Yes);
    runSheet();
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.shown().last().text.contains(L("Koli"))) << script.shown().last().text.toStdString();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), belge);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), satir);
  EXPECT_DOUBLE_EQ(stok(L("S1"), L("Kalan_Mal")), 0);
  EXPECT_DOUBLE_EQ(stok(L("S3"), L("Kalan_Mal")), 5);
  EXPECT_EQ(sheet(), (QStringList{L("S1|MERKEZ|0|2|2"), L("S2|MERKEZ|0|3|3"), L("S3|MERKEZ|5|4|-1")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Parcali_Sayim")), 1);

  unit(L("S2"), L("Koli"), 12);
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) { w.BitBtnAyarla->click(); });
  script.answer(dialogs::Answer::Yes);
  runSheet();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), belge + 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), satir + 3);
  EXPECT_DOUBLE_EQ(stok(L("S2"), L("Kalan_Mal")), 36);
  EXPECT_DOUBLE_EQ(stok(L("S3"), L("Kalan_Mal")), 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi")), 0);
}

TEST_P(Stok_Sayim, BarcodeMovesTheSheetAndAnUnknownOneWarns) {
  item("A1");
  item("B1");
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('869B', 'B1')"));
  sheetRow(L("A1"), 0, 0, L("MERKEZ"));
  sheetRow(L("B1"), 0, 0, L("MERKEZ"));
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.Edit1->setText(L("869B"));
    w.Edit1Exit();
    EXPECT_EQ(w.ADOQueryStok_SAyim->value(L("Stok_Kodu")).toString(), L("B1"));
    w.Edit1->setText(L("000"));
    w.Edit1Exit();
    w.Edit1->clear();
  });
  runSheet();
  ASSERT_EQ(script.shown().size(), 2);  // the sheet, the warning
  EXPECT_EQ(script.shown().last().text, L("000 Barkodu Bulunamadı...!"));
  EXPECT_EQ(script.shown().last().caption, L("Barkodu Bulunamayan Ürün"));
}

// Every picker of the top row: OK sets its boxes (the first item the last
// one too), Cancel clears them (the first item only its own).
TEST_P(Stok_Sayim, TheTopPickersSetTheirBoxesOnOkAndClearThemOnCancel) {
  item("K1");
  item("K2");
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('G1'), ('G2')"));
  db->exec(L("INSERT INTO Marka (Marka) VALUES ('M1'), ('M2')"));
  DataModule2->TableMal_Grup.close();
  DataModule2->TableMarka.close();
  const Secici cases[] = {
      {"first item", &TFormStok_Sayim::SpeedButton1, [](dialogs::Script& s) { search(s, {L("K2")}); },
       "K2|K2 adı|K2|K2 adı|EG|EM"},
      {"first item cancelled", &TFormStok_Sayim::SpeedButton1, cancelled, "||E2|eski 2|EG|EM"},
      {"last item", &TFormStok_Sayim::SpeedButton2, [](dialogs::Script& s) { search(s, {L("K1")}); },
       "E1|eski 1|K1|K1 adı|EG|EM"},
      {"last item cancelled", &TFormStok_Sayim::SpeedButton2, cancelled, "E1|eski 1|||EG|EM"},
      {"group", &TFormStok_Sayim::SpeedButton3,
       [](dialogs::Script& s) { s.onDialog(listPick("Grup Ara", "Stok Grubu", "G2")); }, "E1|eski 1|E2|eski 2|G2|EM"},
      {"group cancelled", &TFormStok_Sayim::SpeedButton3,
       [](dialogs::Script& s) { s.onDialog(listPick("Grup Ara", "Stok Grubu", nullptr)); }, "E1|eski 1|E2|eski 2||EM"},
      {"brand", &TFormStok_Sayim::SpeedButton4,
       [](dialogs::Script& s) { s.onDialog(listPick("Marka", "Marka", "M2")); }, "E1|eski 1|E2|eski 2|EG|M2"},
      {"brand cancelled", &TFormStok_Sayim::SpeedButton4,
       [](dialogs::Script& s) { s.onDialog(listPick("Marka", "Marka", nullptr)); }, "E1|eski 1|E2|eski 2|EG|"},
  };
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    for (const Secici& c : cases) {
      SCOPED_TRACE(c.name);
      const QStringList eski{L("E1"), L("eski 1"), L("E2"), L("eski 2"), L("EG"), L("EM")};
      QLineEdit* boxes[] = {w.Edit3, w.Edit2, w.Edit7, w.Edit6, w.Edit4, w.Edit5};
      for (int i = 0; i < 6; ++i) boxes[i]->setText(eski[i]);
      (w.*c.button)->click();
      back(&w);
      QStringList after;
      for (QLineEdit* e : boxes) after << e->text();
      EXPECT_EQ(after.join(QLatin1Char('|')), QString::fromUtf8(c.boxes));
    }
  });
  for (const Secici& c : cases) c.answer(script);
  runSheet();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_TRUE(script.unused().isEmpty());
}

// "Ürün Ara (F5)" and F5 move the sheet to the item chosen; a cancelled
// search leaves it where it is.
TEST_P(Stok_Sayim, TheStockSearchMovesTheSheetToTheChosenItem) {
  for (const char* k : {"A1", "B1", "C1"}) {
    item(k);
    sheetRow(L(k), 0, 0, L("MERKEZ"));
  }
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    Dataset& q = *w.ADOQueryStok_SAyim;
    const auto at = [&q] { return q.value(L("Stok_Kodu")).toString(); };
    ASSERT_EQ(at(), L("A1"));
    w.BitBtnAra->click();
    back(&w);
    EXPECT_EQ(at(), L("B1"));
    w.dxDBGrid1->view()->setFocus();
    ASSERT_EQ(focused(), w.dxDBGrid1->view());
    press(Qt::Key_F5);
    back(&w);
    EXPECT_EQ(at(), L("C1"));
    press(Qt::Key_F5);
    back(&w);
    EXPECT_EQ(at(), L("C1"));
  });
  search(script, {L("B1")});
  search(script, {L("C1")});
  cancelled(script);
  runSheet();
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

// "Excel'e Aktar" writes every row of the sheet into the workbook named (a
// name without an extension becoming .xlsx); a cancelled dialog writes nothing.
TEST_P(Stok_Sayim, ExcelWritesEveryRowAndCancelWritesNothing) {
  for (const char* k : {"A1", "B1", "ÇİĞ"}) item(k);
  sheetRow(L("A1"), 5, 8, L("MERKEZ"));
  sheetRow(L("B1"), 0, 2, L("D2"));
  sheetRow(L("ÇİĞ"), 3, 1, L("MERKEZ"));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.BitBtnExcel->click();
    w.BitBtnExcel->click();  // cancelled
  });
  script.fileName(dir.filePath(L("sayim")));
  script.fileName(std::nullopt);
  runSheet();
  ASSERT_EQ(script.shown().size(), 3);  // the sheet, both file dialogs
  EXPECT_EQ(script.shown().at(1).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{L("sayim.xlsx")});
  const QString file = dir.filePath(L("sayim.xlsx"));
  const QString workbook = unzip(file, "xl/sharedStrings.xml") + unzip(file, "xl/worksheets/sheet1.xml");
  for (const char* text :
       {"Ürün Kodu", "A. Stok", ">A1<", ">B1<", ">ÇİĞ<", ">ÇİĞ adı<", ">D2<", "<v>8</v>", "<v>-2</v>"})
    EXPECT_TRUE(workbook.contains(QString::fromUtf8(text))) << text;
  EXPECT_EQ(workbook.count(L("<row ")), 4);  // the captions and the three rows
}
