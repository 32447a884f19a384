// The bank and card channel chooser: the list and its search boxes by list
// mode, every text taken as itself; the keys that choose and cancel; the
// gross card amount of a receipt line and the customer rates it refuses; the
// instalment preview against the plan; the thousands grouping of the amount
// box; the mail-order move of an invoice to the owner of a registered number.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <optional>

#include "PaymentsFixture.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "payments/Hesap_Durum_Ara.h"
#include "payments/Kart_Taksit.h"
#include "payments/Mail_Order_Cek.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

// A number as the amount boxes show it: "1.030,93".
double parseTr(QString text) {
  text.remove(QLatin1Char('.'));
  return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// A double click on the list's current row, as the mouse gives it.
void doubleClickCurrent(TFormHesap_Durum_Ara& d) {
  QTableView* v = d.DBGrid1->view();
  if (!v->currentIndex().isValid()) v->setCurrentIndex(v->model()->index(0, 0));
  const QPoint at = v->visualRect(v->currentIndex()).center();
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
}

class HesapDurumAra : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    if (HasFatalFailure()) return;
    QStringList tables;
    for (const char* t : {"Banka_Hesap_Durum", "TahsilatKur", "Mail_Order_Num", "Mail_Order_Ayar", "Musteri",
                          "Satis_Islem", "Satis_Alt", "Kapali_Fatura", "GCari", "Tatil_Gunleri"})
      if (!db->hasTable(L(t))) tables << L(t);
    fixtures::createTables(*db, tables);
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    const struct {
      const char *adi, *hesap, *banka, *sube, *doviz, *mail;
      double oran, musOran;
      int must;
    } channels[] = {
        {"ANA HESAP", "TR-1", "ZİRAAT", "MERKEZ", "TL", "False", 2, 3, 3},
        {"POS %5", "TR-2", "VAKIF", "KIZILAY", "TL", "False", 1.5, 0, 0},
        {"O'BANK POS", "TR-3", "AKBANK", "ULUS", "USD", "False", 1, 0, 0},
        {"MAIL ORDER", "TR-4", "ZİRAAT", "MERKEZ", "TL", "True", 2, 0, 0},
    };
    for (const auto& c : channels)
      db->exec(L("INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Sube, Doviz, Mail_Order, Visa_Oran, "
                 "Mus_Visa_Oran, Vade_Gun, Odeme_Tar_Sekli, Taksit_Sayisi, Must_Taksitleri, Taksit_Arasi_Gun, "
                 "Tam_Ay, Tatil_Politikasi) "
                 "VALUES (:a, :h, :b, :s, :d, :m, :o, :mo, 30, 'Gün', 3, :n, 0, 'True', 'Aynı Gün')"),
               {{L("a"), L(c.adi)},
                {L("h"), L(c.hesap)},
                {L("b"), L(c.banka)},
                {L("s"), L(c.sube)},
                {L("d"), L(c.doviz)},
                {L("m"), L(c.mail)},
                {L("o"), c.oran},
                {L("mo"), c.musOran},
                {L("n"), c.must}});
  }

  static WindowRequest request(const char* mode = "Visa", const char* liste = nullptr) {
    WindowRequest r{L("TFormHesap_Durum_Ara")};
    r.mode = L(mode);
    if (liste) r.extra[L("Liste")] = L(liste);
    return r;
  }
  // A receipt line of `miktar` `doviz` on receipt 7 of 1 March 2026.
  static WindowRequest receiptLine(double miktar, const char* doviz = "TL") {
    WindowRequest r = request("Tahsilat");
    r.extra[L("Miktar")] = miktar;
    r.extra[L("Doviz")] = L(doviz);
    r.extra[L("Makbuz")] = qint64(7);
    r.extra[L("Tarih")] = QDate(2026, 3, 1);
    return r;
  }

  // The names the list shows, sorted.
  static QString listed(TFormHesap_Durum_Ara& d) {
    QStringList names = listedColumn(d.ADOQueryHesap_Durum, L("Islem_Adi")).split(L(","), Qt::SkipEmptyParts);
    names.sort();
    return names.join(L(","));
  }
  static void toChannel(TFormHesap_Durum_Ara& d, const char* adi) {
    ASSERT_TRUE(d.ADOQueryHesap_Durum.locate(L("Islem_Adi"), L(adi)));
  }
  void showPreview(bool on) {
    db->exec(L("UPDATE Sistem SET Visa_Secenekleri=:v"), {{L("v"), on ? L("True") : L("False")}});
    DataModule2->TableSistem.requery();
  }
};
BALMO_ON_BOTH_ENGINES(HesapDurumAra);

}  // namespace

// Open: every channel, mail-order ones too, the focus in the first box. A
// box narrows the list to the channels whose column contains its text, each
// character as itself, within the list mode; only the box typed in counts.
TEST_P(HesapDurumAra, SearchBoxesNarrowTheListByTheListMode) {
  const struct {
    const char* liste;  // nullptr: ordinary
    const char* box;
    const char* text;
    const char* expected;
  } cases[] = {
      {nullptr, "Edit5", "a", "ANA HESAP,O'BANK POS"},
      {nullptr, "Edit5", "'", "O'BANK POS"},
      {nullptr, "Edit5", "%", "POS %5"},
      {nullptr, "Edit5", "_", ""},
      {nullptr, "Edit5", "", "ANA HESAP,O'BANK POS,POS %5"},
      {nullptr, "Edit1", "TR-", "ANA HESAP,O'BANK POS,POS %5"},
      {nullptr, "Edit2", "ziraat", "ANA HESAP"},
      {nullptr, "Edit3", "ulu", "O'BANK POS"},
      {nullptr, "Edit4", "USD", "O'BANK POS"},
      {"Mail", "Edit5", "a", "MAIL ORDER"},
      {"Mail", "Edit5", "", "MAIL ORDER"},
      {"Visa+Mail", "Edit5", "a", "ANA HESAP,MAIL ORDER,O'BANK POS"},
      {"Visa+Mail", "Edit2", "", "ANA HESAP,MAIL ORDER,O'BANK POS,POS %5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.liste ? c.liste : "-") + " " + c.box + " '" + c.text + "'");
    const Outcome out = run<TFormHesap_Durum_Ara>(request("Visa", c.liste), [&](TFormHesap_Durum_Ara& d) {
      EXPECT_EQ(d.windowTitle(), L("Hesap Durum Ara"));
      EXPECT_EQ(focused(), d.Edit5);
      EXPECT_EQ(listed(d), c.liste && L(c.liste) == L("Mail") ? L("MAIL ORDER")
                                                              : L("ANA HESAP,MAIL ORDER,O'BANK POS,POS %5"));
      auto* box = d.findChild<QLineEdit*>(L(c.box));
      ASSERT_NE(box, nullptr);
      retype(box, L("x"));
      retype(box, L(c.text));
      EXPECT_EQ(listed(d), L(c.expected));
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(out.result, QDialog::Rejected);
    EXPECT_FALSE(out.choice.isValid());
  }
}

// Enter in a search box, F2 and a double click choose the highlighted
// channel with every column of its row; Esc and the close button cancel.
TEST_P(HesapDurumAra, KeysChooseOrCancel) {
  const struct {
    const char* name;
    std::function<void(TFormHesap_Durum_Ara&)> act;
    int result;
  } cases[] = {
      {"Enter in a box",
       [](TFormHesap_Durum_Ara& d) {
         retype(d.Edit4, L("USD"));
         press(Qt::Key_Return);
       },
       QDialog::Accepted},
      {"F2 on the grid",
       [](TFormHesap_Durum_Ara& d) {
         retype(d.Edit4, L("USD"));
         press(Qt::Key_Down);
         EXPECT_EQ(focused(), d.DBGrid1->view());
         press(Qt::Key_F2);
       },
       QDialog::Accepted},
      {"double click",
       [](TFormHesap_Durum_Ara& d) {
         retype(d.Edit4, L("USD"));
         doubleClickCurrent(d);
       },
       QDialog::Accepted},
      {"Enter in the amount box of mode Visa does nothing, Esc cancels",
       [](TFormHesap_Durum_Ara& d) {
         retype(d.Edit4, L("USD"));
         press(Qt::Key_F4);
         EXPECT_EQ(focused(), d.dxCurrencyEdit2);
         press(Qt::Key_Return);
         EXPECT_TRUE(d.isVisible());
         press(Qt::Key_Escape);
       },
       QDialog::Rejected},
      {"F9 chooses only from the amount box",
       [](TFormHesap_Durum_Ara& d) {
         retype(d.Edit4, L("USD"));
         press(Qt::Key_F9);
         EXPECT_TRUE(d.isVisible());
         press(Qt::Key_F4);
         press(Qt::Key_F9);
       },
       QDialog::Accepted},
      {"the close button", [](TFormHesap_Durum_Ara& d) { d.BitBtn2->click(); }, QDialog::Rejected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = run<TFormHesap_Durum_Ara>(request(), [&](TFormHesap_Durum_Ara& d) { c.act(d); });
    EXPECT_EQ(out.result, c.result);
    if (c.result != QDialog::Accepted) continue;
    const QVariantMap row = out.choice.toMap();
    EXPECT_EQ(row.value(L("Islem_Adi")).toString(), L("O'BANK POS"));
    EXPECT_EQ(row.value(L("Hesap_Kodu")).toString(), L("TR-3"));
    EXPECT_EQ(row.value(L("Doviz")).toString(), L("USD"));
    EXPECT_DOUBLE_EQ(row.value(L("Visa_Oran")).toDouble(), 1);
    EXPECT_EQ(row.value(L("Tam_Ay")).toString(), L("True"));
    EXPECT_TRUE(row.contains(L("Kayit_no")));
    EXPECT_TRUE(row.contains(L("Tutar")));
  }
}

// Down from a search box and Up from the amount box go to the list; Space
// on the list goes to the amount box outside mode "Tahsilat" and is
// swallowed in it; Space in a search box types nothing.
TEST_P(HesapDurumAra, ArrowsAndSpaceMoveBetweenBoxesAndList) {
  for (const char* mode : {"Visa", "Tahsilat"}) {
    SCOPED_TRACE(mode);
    run<TFormHesap_Durum_Ara>(mode == std::string("Visa") ? request() : receiptLine(0), [&](TFormHesap_Durum_Ara& d) {
      QTableView* list = d.DBGrid1->view();
      press(Qt::Key_Space);
      EXPECT_EQ(d.Edit5->text(), QString());
      EXPECT_EQ(listed(d), L("ANA HESAP,MAIL ORDER,O'BANK POS,POS %5"));
      press(Qt::Key_Down);
      EXPECT_EQ(focused(), list);
      press(Qt::Key_Space);
      EXPECT_EQ(focused(), mode == std::string("Visa") ? static_cast<QWidget*>(d.dxCurrencyEdit2) : list);
      press(Qt::Key_F4);
      EXPECT_EQ(focused(), d.dxCurrencyEdit2);
      press(Qt::Key_Up);
      EXPECT_EQ(focused(), list);
      press(Qt::Key_Escape);
    });
  }
}

// Mode "Tahsilat": the line amount converted into the channel's currency by
// the receipt's rate rows and grossed up by the customer's rate, so that the
// gross less the rate gives the converted amount back; Enter in the amount
// box chooses. A line of 0 leaves every box at 0 and shows no preview.
TEST_P(HesapDurumAra, GrossAmountOfAReceiptLine) {
  db->exec(L("INSERT INTO TahsilatKur (Tahsilat_No, Kisaltma, Kur) VALUES (7, 'TL', 1), (7, 'USD', 40)"));
  const struct {
    double miktar;
    const char *doviz, *channel;
    double kalan, gross;
  } cases[] = {
      {1000, "TL", "ANA HESAP", 1000, 1000 * 100.0 / 97},  // customer rate 3
      {1000, "TL", "POS %5", 1000, 1000},                  // customer rate 0
      {4000, "TL", "O'BANK POS", 4000, 100},               // TL into USD by the receipt's own rate
      {0, "TL", "ANA HESAP", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.miktar));
    const Outcome out = run<TFormHesap_Durum_Ara>(receiptLine(c.miktar, c.doviz), [&](TFormHesap_Durum_Ara& d) {
      EXPECT_EQ(listed(d), L("ANA HESAP,MAIL ORDER,O'BANK POS,POS %5"));
      toChannel(d, c.channel);
      EXPECT_NEAR(d.amount(), c.gross, 1e-9);
      EXPECT_EQ(d.dxCurrencyEdit1->text(), d.dxCurrencyEdit2->text());
      EXPECT_NEAR(parseTr(d.dxCurrencyEdit4->text()), c.kalan, 0.005);
      EXPECT_NEAR(parseTr(d.dxCurrencyEdit1->text()), c.gross, 0.005);
      EXPECT_FALSE(d.StringGrid1->isVisible());
      press(Qt::Key_F4);
      press(Qt::Key_Return);
    });
    ASSERT_EQ(out.result, QDialog::Accepted);
    EXPECT_EQ(out.choice.toMap().value(L("Islem_Adi")).toString(), L(c.channel));
    EXPECT_NEAR(out.choice.toMap().value(L("Tutar")).toDouble(), c.gross, 1e-9);
  }
}

// A customer rate of 100 or more (or below 0) grosses nothing up: the boxes
// stay at 0 and OK names the channel and keeps the chooser open. The
// channel's own save refuses such rates, the bank's commission too.
TEST_P(HesapDurumAra, CustomerRateOfAHundredIsRefused) {
  db->exec(L("UPDATE Banka_Hesap_Durum SET Mus_Visa_Oran = 100 WHERE Islem_Adi = 'POS %5'"));
  QVector<dialogs::Shown> shown;
  const Outcome out = run<TFormHesap_Durum_Ara>(receiptLine(1000), [&](TFormHesap_Durum_Ara& d) {
    toChannel(d, "POS %5");
    EXPECT_EQ(d.amount(), 0);
    EXPECT_EQ(parseTr(d.dxCurrencyEdit1->text()), 0);
    press(Qt::Key_F2);
    EXPECT_TRUE(d.isVisible());
    shown = dialogs::Script::current()->shown();
    toChannel(d, "ANA HESAP");
    press(Qt::Key_F2);
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toMap().value(L("Islem_Adi")).toString(), L("ANA HESAP"));
  ASSERT_EQ(shown.size(), 2);  // the chooser and the refusal
  EXPECT_EQ(shown[1].kind, dialogs::Kind::Warning);
  EXPECT_TRUE(shown[1].text.contains(L("POS %5"))) << shown[1].text.toStdString();

  Dataset& ch = DataModule1->ADOQueryHesap_Durum;
  if (!ch.active()) ch.open();
  const struct {
    const char* field;
    double rate;
    bool saved;
  } rates[] = {{"Mus_Visa_Oran", 100, false}, {"Mus_Visa_Oran", 120, false}, {"Mus_Visa_Oran", -1, false},
               {"Visa_Oran", 100, false},     {"Mus_Visa_Oran", 99.5, true}, {"Visa_Oran", 0, true}};
  for (const auto& r : rates) {
    SCOPED_TRACE(std::string(r.field) + " " + std::to_string(r.rate));
    ASSERT_TRUE(ch.locate(L("Islem_Adi"), L("ANA HESAP")));
    ch.edit();
    ch.field(L(r.field)).setValue(r.rate);
    if (r.saved) {
      ch.post();
      EXPECT_DOUBLE_EQ(db->scalar(L("SELECT %1 FROM Banka_Hesap_Durum WHERE Islem_Adi = 'ANA HESAP'").arg(L(r.field)))
                           .toDouble(),
                       r.rate);
    } else {
      try {
        ch.post();
        ADD_FAILURE() << "saved";
      } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(L("ANA HESAP"))) << e.message().toStdString();
      }
      ch.cancel();
      EXPECT_NE(db->scalar(L("SELECT %1 FROM Banka_Hesap_Durum WHERE Islem_Adi = 'ANA HESAP'").arg(L(r.field)))
                    .toDouble(),
                r.rate);
    }
  }
}

// With Sistem.Visa_Secenekleri the preview shows the plan of the gross
// amount from the receipt's date: Must_Taksitleri 0 as one instalment of
// the whole, 3 as three shares a month apart, dates and shares as the plan
// the receipt stores.
TEST_P(HesapDurumAra, PreviewShowsThePlan) {
  showPreview(true);
  for (int must : {0, 3}) {
    SCOPED_TRACE(must);
    db->exec(L("UPDATE Banka_Hesap_Durum SET Must_Taksitleri = :n"), {{L("n"), must}});
    run<TFormHesap_Durum_Ara>(receiptLine(1000), [&](TFormHesap_Durum_Ara& d) {
      toChannel(d, "ANA HESAP");
      ASSERT_TRUE(d.StringGrid1->isVisible());
      if (must == 3) screenshot(d, "Hesap_Durum_Ara");
      const QVector<Kart_Taksiti> plan =
          Taksit_Plani(Kart_Kanali_Oku(d.ADOQueryHesap_Durum), must, d.amount(), QDate(2026, 3, 1));
      ASSERT_EQ(plan.size(), must == 0 ? 1 : 3);
      ASSERT_EQ(d.StringGrid1->rowCount(), plan.size() + 1);
      EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), L("Vade"));
      EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), L("Tutar"));
      for (int i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(d.StringGrid1->item(i + 1, 0)->text(), plan[i].Bnk_Vade.toString(L("dd.MM.yyyy")));
        EXPECT_NEAR(parseTr(d.StringGrid1->item(i + 1, 1)->text()), d.amount() / plan.size(), 0.005);
        EXPECT_EQ(d.StringGrid1->item(i + 1, 2)->text(), L("TL"));
        if (i > 0) EXPECT_EQ(plan[i].Bnk_Vade, plan[0].Bnk_Vade.addMonths(i));
      }
      press(Qt::Key_Escape);
    });
  }
}

// The amount box groups the integer part by thousands while no decimal
// comma is typed; Space types three zeros. What the box holds is handed back.
TEST_P(HesapDurumAra, AmountBoxGroupsThousands) {
  const struct {
    const char* typed;
    bool space;
    const char* shown;
    double value;
  } cases[] = {
      {"12", true, "12.000", 12000}, {"1234567", false, "1.234.567", 1234567},
      {"12,5", false, "12,5", 12.5},  {"1234,75", false, "1.234,75", 1234.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Outcome out = run<TFormHesap_Durum_Ara>(request(), [&](TFormHesap_Durum_Ara& d) {
      press(Qt::Key_F4);
      EXPECT_EQ(focused(), d.dxCurrencyEdit2);
      typeIntoFocus(L(c.typed));
      if (c.space) press(Qt::Key_Space);
      EXPECT_EQ(d.dxCurrencyEdit2->text(), L(c.shown));
      EXPECT_EQ(d.dxCurrencyEdit2->cursorPosition(), d.dxCurrencyEdit2->text().size());
      press(Qt::Key_F2);
    });
    ASSERT_EQ(out.result, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(out.choice.toMap().value(L("Tutar")).toDouble(), c.value);
  }
}

namespace {

// An invoice of customer M1 (account C1) with two lines, a cash payment row
// and its ledger rows, and the customer M2 (account C2) who holds the
// mail-order number "5555"; a second invoice of M1 that nothing touches.
class HesapDurumAraSatis : public HesapDurumAra {
 protected:
  void SetUp() override {
    HesapDurumAra::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [no, kod, ad] : {std::tuple{"M1", "C1", "AHMET"}, std::tuple{"M2", "C2", "AYŞE"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Il, Tel, Vergi_Daire, Vergi_no) "
                 "VALUES (:n, :k, :a, 'YILMAZ', :adres, 'ANKARA', '555', 'ÇANKAYA', :v)"),
               {{L("n"), L(no)}, {L("k"), L(kod)}, {L("a"), L(ad)}, {L("adres"), QString(L("ADRES ") + L(no))},
                {L("v"), QString(L("V") + L(no))}});
    db->exec(L("INSERT INTO Mail_Order_Num (Mail_Order_Num, Musteri_No) VALUES ('5555', 'M2')"));
    // The bank's notice: the card number, name, surname and date each after
    // the colon of its own line.
    db->exec(L("INSERT INTO Mail_Order_Ayar (Cari_Kart_Bas, Cari_Kart_Bit, Cari_Adi_Bas, Cari_Adi_Bit, "
               "Cari_Soyad_Bas, Cari_Soyad_Bit, Cari_Tarih_Bas, Cari_Tarih_Bit) "
               "VALUES ('1XS:', 'XE', '2XS:', 'XE', '3XS:', 'XE', '4XS:', 'XE')"));
    for (qint64& k : fatura) {
      db->exec(L("INSERT INTO Satis_Islem (Musteri_No, Cari_Kod, Ad, Soyad, Islem_Turu) "
                 "VALUES ('M1', 'C1', 'AHMET', 'YILMAZ', :t)"),
               {{L("t"), kKind}});
      k = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    }
    for (qint64 k : fatura) {
      for (int i = 0; i < 2; ++i)
        db->exec(L("INSERT INTO Satis_Alt (Islem_No, Musteri_No, Islem_Turu) VALUES (:k, 'M1', :t)"),
                 {{L("k"), k}, {L("t"), kKind}});
      db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Car_Kod) VALUES (:k, 'Nakit', 'C1')"), {{L("k"), k}});
      for (const char* t : {"Cari", "GCari"})
        db->exec(L("INSERT INTO %1 (Ana_Table, Islem_Turu, Car_Kod) VALUES (:k, :t, 'C1')").arg(L(t)),
                 {{L("k"), k}, {L("t"), kKind}});
    }
    // A movement of another kind under the same number is another document's.
    db->exec(L("INSERT INTO Cari (Ana_Table, Islem_Turu, Car_Kod) VALUES (:k, 'Tahsilat', 'C1')"), {{L("k"), fatura[0]}});
  }

  // Opens the chooser on the first invoice, picks the mail-order channel by
  // a double click and pastes the bank's notice of card number 5555 into the
  // number dialog. What the chooser showed comes back in `shown`.
  Outcome pickMailOrder(QVector<dialogs::Shown>* shown, const char* number = "5555",
                        std::optional<dialogs::Answer> answer = std::nullopt) {
    WindowRequest r = request("Satis");
    r.extra[L("Fatura")] = fatura[0];
    return run<TFormHesap_Durum_Ara>(r, [&](TFormHesap_Durum_Ara& d) {
      if (answer) dialogs::Script::current()->answer(*answer);
      dialogs::Script::current()->onDialog([number](QDialog& dialog) {
        auto& numbers = dynamic_cast<TFormMail_Order_Cek&>(dialog);
        numbers.show();
        QApplication::setActiveWindow(&numbers);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&numbers));
        numbers.Edit6->setPlainText(L("KART NO: %1\nAD: AYŞE\nSOYAD: YILMAZ\nTARİH: 01.03.2026").arg(L(number)));
        numbers.BitBtn1->click();
        return numbers.result();
      });
      toChannel(d, "MAIL ORDER");
      doubleClickCurrent(d);
      *shown = dialogs::Script::current()->shown();
    });
  }

  // "musteri/account lines payments Cari GCari" of an invoice.
  QString owner(qint64 k) {
    const SqlParams p{{L("k"), k}, {L("t"), kKind}};
    return db->scalar(L("SELECT Musteri_No || '/' || Cari_Kod || '/' || COALESCE(Adres1, '') FROM Satis_Islem WHERE Kayit_No = :k"),
                      {{L("k"), k}})
               .toString() +
           L(" ") +
           db->scalar(L("SELECT MIN(Musteri_No) || MAX(Musteri_No) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), k}})
               .toString() +
           L(" ") +
           db->scalar(L("SELECT MIN(Car_Kod) FROM Kapali_Fatura WHERE Islem_No = :k"), {{L("k"), k}}).toString() +
           L(" ") +
           db->scalar(L("SELECT MIN(Car_Kod) FROM Cari WHERE Ana_Table = :k AND Islem_Turu = :t"), p).toString() +
           L(" ") +
           db->scalar(L("SELECT MIN(Car_Kod) FROM GCari WHERE Ana_Table = :k AND Islem_Turu = :t"), p).toString();
  }

  const QString kKind = L("Perakende Satış");
  qint64 fatura[2] = {0, 0};
};
BALMO_ON_BOTH_ENGINES(HesapDurumAraSatis);

}  // namespace

// A pasted notice whose card number another customer holds moves the
// invoice to that customer: header with the customer's address, lines, payment rows and
// the invoice's own ledger rows; the chooser closes with the mail-order
// payment and its number.
TEST_P(HesapDurumAraSatis, NoticeOfAnotherCustomersNumberMovesTheInvoice) {
  QVector<dialogs::Shown> shown;
  const Outcome out = pickMailOrder(&shown);
  ASSERT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toMap().value(L("Odeme")).toString(), L("Mail Order"));
  EXPECT_EQ(out.choice.toMap().value(L("Mail_Order_Num")).toString(), L("5555"));
  EXPECT_EQ(out.choice.toMap().value(L("Islem_Adi")).toString(), L("MAIL ORDER"));
  EXPECT_EQ(owner(fatura[0]), L("M2/C2/ADRES M2 M2M2 C2 C2 C2"));
  EXPECT_EQ(owner(fatura[1]), L("M1/C1/ M1M1 C1 C1 C1"));
  EXPECT_EQ(db->scalar(L("SELECT Car_Kod FROM Cari WHERE Islem_Turu = 'Tahsilat'")).toString(), L("C1"));
  ASSERT_EQ(shown.size(), 2);  // the chooser and the number dialog
  EXPECT_EQ(shown[1].kind, dialogs::Kind::Dialog);
}

// An invoice paid partly by a cheque, a note or a mail order stays with its
// customer: the chooser says why and nothing moves.
TEST_P(HesapDurumAraSatis, TiedPaymentsStopTheMove) {
  for (const char* kind : {"Çek Alınması", "Senet Verilmesi", "Mail Order"}) {
    SCOPED_TRACE(kind);
    db->exec(L("DELETE FROM Kapali_Fatura WHERE Islem_Turu <> 'Nakit'"));
    db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Car_Kod) VALUES (:k, :t, 'C1')"),
             {{L("k"), fatura[0]}, {L("t"), L(kind)}});
    QVector<dialogs::Shown> shown;
    pickMailOrder(&shown);
    EXPECT_EQ(owner(fatura[0]), L("M1/C1/ M1M1 C1 C1 C1"));
    ASSERT_EQ(shown.size(), 3);  // the chooser, the number dialog, the refusal
    EXPECT_EQ(shown[2].text, L("İşlemi Başka Bir Cari Karta Aktarabilmeniz İçin Ödeme Tablosunu İptal Ediniz...!"));
    EXPECT_EQ(shown[2].caption, L("Ödeme Tablosu İptali"));
  }
}

// A number nobody holds is registered for the invoice's own customer when
// the user agrees, and the invoice stays where it is.
TEST_P(HesapDurumAraSatis, NewNumberIsRegisteredForTheInvoicesCustomer) {
  QVector<dialogs::Shown> shown;
  const Outcome out = pickMailOrder(&shown, "7777", dialogs::Answer::Yes);
  ASSERT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toMap().value(L("Mail_Order_Num")).toString(), L("7777"));
  ASSERT_EQ(shown.size(), 3);  // the chooser, the number dialog, the question
  EXPECT_EQ(shown[2].kind, dialogs::Kind::Question);
  EXPECT_EQ(shown[2].text, L("AHMET YILMAZ Bilgisine Aktif Mail Order Numarasını Ekleyeyim mi?"));
  EXPECT_EQ(shown[2].caption, L("Mail Order Ekle"));
  EXPECT_EQ(db->scalar(L("SELECT Musteri_No FROM Mail_Order_Num WHERE Mail_Order_Num = '7777'")).toString(), L("M1"));
  EXPECT_EQ(owner(fatura[0]), L("M1/C1/ M1M1 C1 C1 C1"));
}
