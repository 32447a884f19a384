// The produced products of an invoice, opened by the invoice window's
// "Üretilen Ürünler" on a whole company of each engine: a composite's
// component lines listed as one row, its quantity set and its total
// re-priced through the composite dialog, and its deletion with all its
// lines without a question per line.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <cmath>
#include <tuple>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/Balmo_Language.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/DataControls.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Uretilen_Urun.h"

namespace {

class Uretilen_Urun : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    registerCommonWindows();
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Uretim_Mod='True'"));
    DataModule2->TableSistem.requery();
    // P = 2 A + 1 B.
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Uretilen_Urun, Kalan_Mal) VALUES "
               "('P', 'Paket', 'Adet', 'False', '*', 0), ('A', 'Elma', 'Adet', 'False', '', 0), "
               "('B', 'Armut', 'Adet', 'False', '', 0)"));
    for (const char* k : {"P", "A", "B"}) unit(L(k), L("Adet"), 1);
    db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar) VALUES ('P', 'A', 2), ('P', 'B', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Kalan_Banka, "
               "Kdv_Ayri, Faturalandi) VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, 'False', 'B', 'FATURALANDI')"),
             {{L("t"), Islem_Faturali_Toptan_Satis}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
    header = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), header}});
    // Three P as the lines A 6 and B 3 (200 and 100), and a plain line.
    for (const auto& [kod, miktar, kalan, etiket] :
         {std::tuple{"A", 6.0, 200.0, "P"}, {"B", 3.0, 100.0, "P"}, {"A", 1.0, 10.0, ""}})
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
                 "Fiyat_Kur, Kalan, TLTutar, KDV_O, Kdv_Dahil, Stok, Per_Ozel_Kod) VALUES (:h, :t, :k, :k, :m, "
                 "'Adet', :f, 'TL', :n, :n, 18, 'Dahil Değil', 'HAYIR', :e)"),
               {{L("h"), header}, {L("t"), Islem_Faturali_Toptan_Satis}, {L("k"), L(kod)}, {L("m"), miktar},
                {L("f"), kalan / miktar}, {L("n"), kalan}, {L("e"), L(etiket)}});
  }

  qint64 header = 0;

  // The invoice window of the kind's command with the invoice on screen.
  TFormSatis_Islem* open() {
    mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanSatFaturas1Click")));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Belge_No);
    return w;
  }

  // "Üretilen Ürünler" with `steps` run in the window while it is open.
  void produced(TFormSatis_Islem* w, dialogs::Script& script, const std::function<void(TFormUretilen_Urun&)>& steps) {
    script.onDialog([&](QDialog& d) {
      auto* u = qobject_cast<TFormUretilen_Urun*>(&d);
      EXPECT_NE(u, nullptr) << d.objectName().toStdString();
      if (!u) return int(QDialog::Rejected);
      d.show();
      QApplication::setActiveWindow(&d);
      steps(*u);
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
      return d.result();
    });
    w->UretilenUrunler1->trigger();
  }

  // The composite dialog answered with `typed` and Enter; its lines kept.
  QStringList asked;
  void type(dialogs::Script& script, const QString& typed) {
    script.onDialog([this, typed](QDialog& d) {
      d.show();
      QApplication::setActiveWindow(&d);
      asked << d.findChild<QLabel*>(L("Label1"))->text() + L(" ") + d.findChild<QLabel*>(L("Label2"))->text();
      EXPECT_EQ(QApplication::focusWidget(), d.findChild<QLineEdit*>(L("dxCalcEdit1")));
      QWidget* edit = d.findChild<QLineEdit*>(L("dxCalcEdit1"));
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Return);
      return d.result();
    });
  }

  static QStringList rows(const TFormUretilen_Urun& u) {
    QStringList out;
    for (int r = 0; r < u.StringGrid1->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells << u.StringGrid1->item(r, c)->text();
      out << cells.join(L(" | "));
    }
    return out;
  }
  QStringList lines() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Mal_Kodu, Miktar, Per_Ozel_Kod FROM Satis_Alt WHERE Islem_No=:h ORDER BY Kayit_No"),
                           {{L("h"), header}});
    while (q.next()) out << L("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toString()).trimmed();
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Uretilen_Urun);

TEST_P(Uretilen_Urun, TheQuantityOfAProducedProductSetsItsComponentLines) {
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  QStringList before, after;
  produced(w, script, [&](TFormUretilen_Urun& u) {
    before = rows(u);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      u.grab().save(QString::fromLocal8Bit(dir) + L("/Uretilen_Urun.png"));
    type(script, L("5"));
    QTest::mouseClick(u.BitBtn3, Qt::LeftButton);
    after = rows(u);
  });
  EXPECT_EQ(before, QStringList{L("P | Paket | 3,00 | 300,00")});
  EXPECT_EQ(asked, QStringList{L("P Paket")});
  EXPECT_EQ(lines(), (QStringList{L("A 10 P"), L("B 5 P"), L("A 1")}));
  ASSERT_EQ(after.size(), 1);
  EXPECT_TRUE(after.at(0).startsWith(L("P | Paket | 5,00 | "))) << after.at(0).toStdString();
  EXPECT_TRUE(script.unused().isEmpty());
  // The keys are back with the invoice.
  EXPECT_TRUE(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
}

TEST_P(Uretilen_Urun, ANewTotalRepricesTheComponentLines) {
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  produced(w, script, [&](TFormUretilen_Urun& u) {
    type(script, L("450"));
    QTest::mouseClick(u.BitBtn4, Qt::LeftButton);
  });
  // The dialog names the product of the row, not the card last shown.
  EXPECT_EQ(asked, QStringList{L("P Paket")});
  EXPECT_EQ(lines(), (QStringList{L("A 6 P"), L("B 3 P"), L("A 1")}));
  const auto fiyat = [&](const char* kod) {
    return db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu=:k AND Per_Ozel_Kod='P'"), {{L("k"), L(kod)}})
        .toDouble();
  };
  EXPECT_NEAR(fiyat("A"), 1.5 * 200 / 6 * 100 / 118, 1e-6);
  EXPECT_NEAR(fiyat("B"), 1.5 * 100 / 3 * 100 / 118, 1e-6);
  // The plain line keeps its price.
  EXPECT_NEAR(db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Per_Ozel_Kod IS NULL OR Per_Ozel_Kod=''")).toDouble(),
              10, 1e-9);
  EXPECT_TRUE(script.unused().isEmpty());
}

// A new total for a product whose lines add up to 0 cannot be shared out:
// the composite's own question asks the number of products again and the
// prices stay as they were (no division by the old total). A quantity cell
// typed to 0 changes nothing; one typed to a text that is no number is
// told and changes nothing.
TEST_P(Uretilen_Urun, ANewTotalThatCannotBeSharedOutKeepsThePrices) {
  const struct {
    const char* what;
    bool zeroTotal;
    const char* cell;           // typed into the quantity cell first; null: as listed
    QStringList answers;        // to the composite dialogs in turn; "" cancels
    QStringList lines;
    double fiyatA;              // the price of the product's A line after
    const char* row;            // the product's row after
    const char* told;           // part of the message shown, or null
  } cases[] = {
      {"old total 0", true, nullptr, {L("450"), L("4")}, {L("A 8 P"), L("B 4 P"), L("A 1")}, 0,
       "P | Paket | 4,00 | 0,00", nullptr},
      {"old total 0, the count cancelled", true, nullptr, {L("450"), L("")}, {L("A 6 P"), L("B 3 P"), L("A 1")}, 0,
       "P | Paket | 3,00 | 0,00", nullptr},
      {"quantity cell 0", false, "0", {L("450")}, {L("A 6 P"), L("B 3 P"), L("A 1")}, 200.0 / 6,
       "P | Paket | 3,00 | 300,00", nullptr},
      {"quantity cell no number", false, "üç", {L("450")}, {L("A 6 P"), L("B 3 P"), L("A 1")}, 200.0 / 6,
       "P | Paket | üç | 300,00", "geçerli bir sayı değil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The product as the fixture made it: three P as A 6 and B 3 (200 and 100).
    for (const auto& [kod, miktar, kalan] : {std::tuple{"A", 6.0, 200.0}, {"B", 3.0, 100.0}}) {
      const double n = c.zeroTotal ? 0 : kalan;
      db->exec(L("UPDATE Satis_Alt SET Miktar=:m, Fiyat=:f, Kalan=:n, TLTutar=:n WHERE Mal_Kodu=:k AND Per_Ozel_Kod='P'"),
               {{L("m"), miktar}, {L("f"), n / miktar}, {L("n"), n}, {L("k"), L(kod)}});
    }
    asked.clear();
    TFormSatis_Islem* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    QStringList after;
    produced(w, script, [&](TFormUretilen_Urun& u) {
      if (c.cell) u.StringGrid1->item(0, 2)->setText(L(c.cell));
      for (const QString& a : c.answers) {
        if (!a.isEmpty()) {
          type(script, a);
          continue;
        }
        script.onDialog([this](QDialog& d) {
          asked << d.findChild<QLabel*>(L("Label1"))->text() + L(" ") + d.findChild<QLabel*>(L("Label2"))->text();
          return int(QDialog::Rejected);
        });
      }
      QTest::mouseClick(u.BitBtn4, Qt::LeftButton);
      after = rows(u);
    });
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(asked.size(), c.answers.size());
    for (const QString& a : asked) EXPECT_EQ(a, L("P Paket"));
    EXPECT_EQ(lines(), c.lines);
    const double fiyatA =
        db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu='A' AND Per_Ozel_Kod='P'")).toDouble();
    EXPECT_TRUE(std::isfinite(fiyatA));
    EXPECT_NEAR(fiyatA, c.fiyatA, 1e-6);
    EXPECT_EQ(after, QStringList{L(c.row)});
    bool told = false;
    for (const dialogs::Shown& m : script.shown()) told |= c.told && m.text.contains(QString::fromUtf8(c.told));
    EXPECT_EQ(told, c.told != nullptr);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_P(Uretilen_Urun, DeletingAProducedProductTakesAllItsLinesWithOneQuestion) {
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  QStringList after;
  produced(w, script, [&](TFormUretilen_Urun& u) {
    // No first: nothing changes.
    script.answer(dialogs::Answer::No);
    QTest::mouseClick(u.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(rows(u).size(), 1);
    script.answer(dialogs::Answer::Yes);
    QTest::mouseClick(u.BitBtn1, Qt::LeftButton);
    after = rows(u);
  });
  EXPECT_TRUE(after.isEmpty());
  EXPECT_EQ(lines(), QStringList{L("A 1")});
  QStringList questions;
  for (const dialogs::Shown& s : script.shown())
    if (s.kind == dialogs::Kind::Question) questions << s.caption + L(": ") + s.text;
  EXPECT_EQ(questions, (QStringList{L("Üretilen Ürünü Sil: Üretilen Ürünü Listeden Silmek İstediğinize Eminmisiniz...?"),
                                    L("Üretilen Ürünü Sil: Üretilen Ürünü Listeden Silmek İstediğinize Eminmisiniz...?")}));
  for (const dialogs::Shown& s : script.shown())
    EXPECT_NE(s.kind, dialogs::Kind::Warning) << s.text.toStdString();
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 1);
  // A single component line is still refused by the line delete itself.
  EXPECT_EQ(w->fatura->Silme_Calisiyor, L("HAYIR"));
}

}  // namespace
