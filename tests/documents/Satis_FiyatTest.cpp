// The price level chooser on a line's item: the levels the signed-in user
// may see, one row each with no gaps, with the item's special-code texts;
// the rights are the signed-in user's whatever row the users' table shows.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>

#include "LinePickFixture.h"
#include "documents/Satis_Fiyat.h"

namespace {

// The fixture puts one item with six priced levels in the database, and the tests open the chooser
// on it modally through windows::exec. The dialog's checks and key presses sit in a handler
// registered beforehand, since exec does not return until the dialog closes. One test hands the
// item over as the current row of lines, the other as a key.
class SatisFiyat : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // seeding would run on a half-built setup.
    if (HasFatalFailure()) return;
    // The quote in the code would break a query that pasted it into its text unescaped.
    card(L("A'1"));
    db->exec(
        L("UPDATE Stok SET Satis_Fiyat1=10, Satis_Kur1='TL', Kdv_Orani=20, Kdv_Durum='Dahil', "
          "Satis_Fiyat2=20.5, Satis_Kur2='USD', Kdv_Orani2=10, Kdv_Durum2='Dahil Değil', "
          "Satis_Fiyat3=1234.5, Satis_Kur3='EUR', Kdv_Orani3=1, Kdv_Durum3='Dahil', "
          "Satis_Fiyat4=40, Satis_Kur4='TL', Kdv_Orani4=20, Kdv_Durum4='Dahil', "
          "Alis_Fiyat1=5, Alis_Kur1='TL', Alis_Kdv1=20, Alis_Kdv_Durum1='Dahil Değil', "
          "Alis_Fiyat2=6, Alis_Kur2='USD', Alis_Kdv2=0, Alis_Kdv_Durum2='Dahil'"));
    db->exec(
        L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Satis_Fiyat1, Satis_Fiyat3) VALUES ('A''1', 'PERAKENDE', 'BAYİ')"));
    // The users' table stands on an administrator who sees every price.
    db->exec(
        L("INSERT INTO Kullanici (UserName, Password, Administrator, Satis_Fiyat1, Satis_Fiyat2, Satis_Fiyat3, "
          "Satis_Fiyat4, Alis_Fiyat1, Alis_Fiyat2) VALUES ('yonetici', 'x', 'True', 'True', 'True', 'True', 'True', "
          "'True', 'True')"));
    // The row was inserted through db, so the table is reopened to read it; the locate in the
    // first test depends on that.
    DataModule1->TableKullanici.close();
    DataModule1->TableKullanici.open();
    lines.setConnection(&DataModule1->ADOZNT);
    lines.setSql(L("Select Mal_Kodu From Stok Where Mal_Kodu=:k"));
    lines.setParam(L("k"), L("A'1"));
    lines.open();
  }
  void TearDown() override {
    // Closed before the base TearDown, because the member itself is destroyed only after TearDown
    // has finished.
    lines.close();
    LinePickTest::TearDown();
  }
  Dataset lines;  // the opener's line, on the item
};
BALMO_ON_BOTH_ENGINES(SatisFiyat);

// The order matters: mid(0, 4) below takes the four sale levels and leaves the two purchase levels
// visible.
const QStringList kAll{L("Satis_Fiyat1"), L("Satis_Fiyat2"), L("Satis_Fiyat3"),
                       L("Satis_Fiyat4"), L("Alis_Fiyat1"),  L("Alis_Fiyat2")};

}  // namespace

TEST_P(SatisFiyat, TheRowsAreTheLevelsTheSignedInUserMaySee) {
  const struct {
    const char* who;
    bool signedIn;
    QStringList hidden;
    QStringList titles;  // column 0 of the rows, in order
  } cases[] = {
      {"nobody signed in",
       false,
       {},
       {L("Satış Fiyatı1"), L("Satış Fiyatı2"), L("Satış Fiyatı3"), L("Satış Fiyatı4"), L("Alış Fiyatı1"),
        L("Alış Fiyatı2")}},
      {"every right off", true, kAll, {}},
      {"only level 3",
       true,
       {L("Satis_Fiyat1"), L("Satis_Fiyat2"), L("Satis_Fiyat4"), L("Alis_Fiyat1"), L("Alis_Fiyat2")},
       {L("Satış Fiyatı3")}},
      {"the purchase levels", true, kAll.mid(0, 4), {L("Alış Fiyatı1"), L("Alış Fiyatı2")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    // Drops the previous case's user, so the hidden levels of one case cannot carry over to the
    // next.
    currentuser::signOut();
    if (c.signedIn) {
      CurrentUser u;
      u.kayitNo = 7;
      u.userName = L("kasiyer");
      for (const QString& h : c.hidden) u.hiddenPrices.insert(h);
      currentuser::signIn(u);
    }
    // This row grants every level. If the chooser took its rights from here, the case with every
    // right off would show six rows instead of none.
    ASSERT_TRUE(DataModule1->TableKullanici.locate(L("UserName"), L("yonetici")));
    dialogs::Script script;
    QStringList shown;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormSatis_Fiyat*>(&d);
      EXPECT_NE(w, nullptr);
      // ASSERT_NE cannot be used here because it returns void and the handler must return an int.
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      EXPECT_EQ(w->windowTitle(), L("Satış Fiyatı"));
      EXPECT_EQ(titles(w->StringGrid1),
                (QStringList{L("Fiyatı Türü"), L("Fiyatı"), L("Kur"), L("Kdv Oranı"), L("Kdv Durum"), L("Özel Kod")}));
      EXPECT_EQ(w->StringGrid1->columnWidth(0), 122);
      // With only level 3 visible, its title must come from row 0, as hidden levels leave no empty
      // rows.
      for (int r = 0; r < w->StringGrid1->rowCount(); ++r) shown << row(w->StringGrid1, r).value(0);
      if (c.titles.size() == 6) screenshot(w, L("satis_fiyat"));
      press(Qt::Key_Return);  // the first row, if any
      return w->result();
    });
    WindowRequest r{L("TFormSatis_Fiyat")};
    r.showing = Showing::Modal;
    r.dataSource = &lines;
    QVariant choice;
    const int result = windows::exec(r, &choice);
    EXPECT_EQ(shown, c.titles);
    // With no row to choose the dialog closes as cancelled.
    EXPECT_EQ(result, c.titles.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
    // Guarded because first() must not be called on an empty list.
    if (!c.titles.isEmpty()) EXPECT_EQ(choice.toMap().value(L("Fiyat_Turu")).toString(), c.titles.first());
  }
}

// A row shows the level's price and VAT rate in the price format, its
// currency, VAT state and special-code text; the choice carries the stored
// numbers.
TEST_P(SatisFiyat, TheChosenRowCarriesTheLevelsValues) {
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto& w = dynamic_cast<TFormSatis_Fiyat&>(d);
    showActive(&w);
    EXPECT_EQ(w.StringGrid1->rowCount(), 6);
    EXPECT_EQ(row(w.StringGrid1, 0),
              (QStringList{L("Satış Fiyatı1"), L("10,00"), L("TL"), L("20,00"), L("Dahil"), L("PERAKENDE")}));
    EXPECT_EQ(row(w.StringGrid1, 2),
              (QStringList{L("Satış Fiyatı3"), L("1.234,50"), L("EUR"), L("1,00"), L("Dahil"), L("BAYİ")}));
    // A zero rate shows as 0,00, while a level without a special-code text shows an empty cell.
    EXPECT_EQ(row(w.StringGrid1, 5),
              (QStringList{L("Alış Fiyatı2"), L("6,00"), L("USD"), L("0,00"), L("Dahil"), QString()}));
    EXPECT_EQ(w.StringGrid1->rowHeight(0), 20);
    EXPECT_EQ(focused(), w.StringGrid1);
    // Two steps down from row 0 reach row 2, the third sale level.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    w.BitBtn1->click();
    return w.result();
  });
  WindowRequest r{L("TFormSatis_Fiyat")};
  r.showing = Showing::Modal;
  r.key = L("A'1");
  QVariant choice;
  ASSERT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
  const QVariantMap level = choice.toMap();
  EXPECT_EQ(level.value(L("Fiyat_Turu")).toString(), L("Satış Fiyatı3"));
  // The displayed text 1.234,50 would not convert to this number, so the choice must carry the
  // stored value.
  EXPECT_EQ(level.value(L("Fiyat")).toDouble(), 1234.5);
  EXPECT_EQ(level.value(L("Kur")).toString(), L("EUR"));
  EXPECT_EQ(level.value(L("Kdv_Orani")).toDouble(), 1.0);
  EXPECT_EQ(level.value(L("Kdv_Durum")).toString(), L("Dahil"));
  EXPECT_EQ(level.value(L("Ozel_Kod")).toString(), L("BAYİ"));
  // The global pointer must be null again once the dialog is done.
  EXPECT_EQ(FormSatis_Fiyat, nullptr);
}
