// Mail order: the rules that read the card holder out of a pasted notice,
// and the two dialogs that pick or register a customer's mail-order number.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri_Modal_Ekle.h"
#include "data/Fields.h"
#include "data/Mail_Order_Num.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/WindowKeys.h"
#include "payments/Mail_Order.h"
#include "payments/Mail_Order_Bildirim.h"
#include "payments/Mail_Order_Cek.h"
#include "payments/PaymentsWindows.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// A whole company with the customers below, the payments and accounts
// windows registered.
//   M1 AYŞE KAYA      4000111122223333
//   M2 ALİ VELİ       5000111122223333, 5100111122223333
//   M3 AHMET ÇELİK    (no number)
//   M4 BURAK AK       6000111122223333
//   M5 A_X ÇİZGİ      6100111122223333
//   7000111122223333 of a customer that is no more
class MailOrder : public CompanyTest {
 protected:
  MailOrder() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Express_Cari_Kod='PERAKENDE'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    for (const auto& [no, ad, soyad] :
         {std::tuple{"M1", "AYŞE", "KAYA"}, std::tuple{"M2", "ALİ", "VELİ"}, std::tuple{"M3", "AHMET", "ÇELİK"},
          std::tuple{"M4", "BURAK", "AK"}, std::tuple{"M5", "A_X", "ÇİZGİ"}}) {
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Doviz) VALUES (:n, :k, :a, :s, 'TL')"),
               {{L("n"), L(no)}, {L("k"), QString(L("K") + L(no))}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES (:k, :n, :a, 'Müşteri')"),
               {{L("n"), L(no)}, {L("k"), QString(L("K") + L(no))}, {L("a"), L(ad)}});
    }
    for (const auto& [numara, musteri] :
         {std::pair{"4000111122223333", "M1"}, std::pair{"5000111122223333", "M2"},
          std::pair{"5100111122223333", "M2"}, std::pair{"6000111122223333", "M4"},
          std::pair{"6100111122223333", "M5"}, std::pair{"7000111122223333", "M9"}})
      db->exec(L("INSERT INTO Mail_Order_Num (Mail_Order_Num, Musteri_No) VALUES (:n, :m)"),
               {{L("n"), L(numara)}, {L("m"), L(musteri)}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerPaymentsWindows();
    owner.setGeometry(100, 100, 900, 700);
    owner.show();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  using Outcome = fixtures::DialogOutcome;
  template <class Dialog>
  Outcome run(WindowRequest request, std::function<void(Dialog&)> work) {
    return fixtures::runDialog<Dialog>(std::move(request), std::move(work), &owner);
  }
  static WindowRequest bildirim(const char* ad = "", const char* soyad = "", const char* numara = "") {
    WindowRequest r{L("TFormMail_Order_Bildirim")};
    r.extra.insert(L("Ad"), L(ad));
    r.extra.insert(L("Soyad"), L(soyad));
    r.extra.insert(L("Numara"), L(numara));
    r.extra.insert(L("Baslik"), QString(L(ad) + L(" ") + L(soyad)).trimmed());
    return r;
  }
  // Whose number it is ("" when it is nobody's).
  QString holder(const char* numara) {
    return db->scalar(L("SELECT Musteri_No FROM Mail_Order_Num WHERE Mail_Order_Num = :n"), {{L("n"), L(numara)}})
        .toString();
  }
  int numbers() { return db->scalar(L("SELECT COUNT(*) FROM Mail_Order_Num")).toInt(); }
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  QWidget owner;
};
BALMO_ON_BOTH_ENGINES(MailOrder);

// A bank's notice as it is pasted: a heading line, then label and value.
const QStringList kNotice = {
    L("MAIL ORDER BILDIRIMI"),
    L("Ad:ALİ VELİ"),
    L("Soyad: YILMAZ  TARIH 01.02.2026"),
    L("KART NO    4000111122223333 SKT"),
};

}  // namespace

// Each start rule finds its value's first character and each end rule its
// last; a delimiter or line that is not there gives the documented value.
TEST(MailOrderNotice, StartAndEndRulesCutTheValue) {
  const struct {
    const char* bas;
    const char* bit;
    const char* value;
  } cases[] = {
      // after a delimiter, to the next blank / to the line's end / n characters
      {"2XS:", "S ", "ALİ"},
      {"2XS:", "XE", "ALİ VELİ"},
      {"2XS:", "L3", "ALİ"},
      // blanks after the delimiter are not part of the value
      {"3XS:", "S ", "YILMAZ"},
      // a delimiter of more than one character
      {"3XSIH", "XE", "01.02.2026"},
      // by column
      {"4XN12", "L16", "4000111122223333"},
      {"4XN12", "S ", "4000111122223333"},
      {"4XN12", "XE", "4000111122223333 SKT"},
      {"3XN22", "L10", "01.02.2026"},
      // an end delimiter is searched from the value's start, not the line's
      {"3XS ", "S ", "YILMAZ"},
      // a missing start delimiter: the line from its start, but nothing
      // when the value is to end at a delimiter
      {"1XS:", "XE", "MAIL ORDER BILDIRIMI"},
      {"1XS:", "L4", "MAIL"},
      {"1XS:", "S ", ""},
      // a missing end delimiter
      {"2XS:", "S#", ""},
      // lines and columns past the end
      {"5XS:", "XE", ""},
      {"9XN1", "L4", ""},
      {"2XN40", "XE", ""},
      // rules that cannot be read
      {"", "XE", ""},
      {"2S:", "XE", ""},
      {"0XN1", "XE", ""},
      {"2XS:", "", ""},
      {"2XS:", "Lx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bas) + " / " + c.bit);
    EXPECT_EQ(Bildirim_Degeri(kNotice, L(c.bas), L(c.bit)), L(c.value));
  }
}

// The four values are read by the company's first layout row, from a text
// pasted with either line break.
TEST_P(MailOrder, NoticeIsReadByTheFirstLayoutRow) {
  EXPECT_TRUE(Bildirim_Ayristir(*db, kNotice.join(L("\n"))).Numara.isEmpty()) << "no layout: nothing read";
  const char* insert =
      "INSERT INTO Mail_Order_Ayar (Cari_Adi_Bas, Cari_Adi_Bit, Cari_Soyad_Bas, Cari_Soyad_Bit, Cari_Tarih_Bas,"
      " Cari_Tarih_Bit, Cari_Kart_Bas, Cari_Kart_Bit) VALUES (:a, :b, :c, :d, :e, :f, :g, :h)";
  db->exec(L(insert), {{L("a"), L("2XS:")}, {L("b"), L("S ")}, {L("c"), L("3XS:")}, {L("d"), L("S ")},
                       {L("e"), L("3XN22")}, {L("f"), L("L10")}, {L("g"), L("4XN12")}, {L("h"), L("L16")}});
  db->exec(L(insert), {{L("a"), L("1XN1")}, {L("b"), L("XE")}, {L("c"), L("1XN1")}, {L("d"), L("XE")},
                       {L("e"), L("1XN1")}, {L("f"), L("XE")}, {L("g"), L("1XN1")}, {L("h"), L("XE")}});
  for (const char* lineBreak : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineBreak[0] == '\r' ? "CR LF" : "LF");
    const Mail_Order_Bilgisi b = Bildirim_Ayristir(*db, kNotice.join(L(lineBreak)));
    EXPECT_EQ(b.Adi, L("ALİ"));
    EXPECT_EQ(b.Soyadi, L("YILMAZ"));
    EXPECT_EQ(b.Tarihi, L("01.02.2026"));
    EXPECT_EQ(b.Numara, L("4000111122223333"));
  }
}

// A number is registered once, without its blanks; an empty one or one kept
// for any customer writes nothing.
TEST_P(MailOrder, ANumberIsRegisteredOnce) {
  const struct {
    const char* musteri;
    const char* numara;
    bool written;
  } cases[] = {
      {"M3", "", false},
      {"M3", "   ", false},
      {"M3", "4000111122223333", false},    // another customer's
      {"M1", " 4000111122223333 ", false},  // the customer's own
      {"M3", " 8000111122223333 ", true},
      {"M4", "8000111122223333", false},  // just registered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.musteri) + " '" + c.numara + "'");
    EXPECT_EQ(Mail_Order_Kaydet(L(c.musteri), L(c.numara)), c.written);
  }
  EXPECT_EQ(numbers(), 7);
  EXPECT_EQ(holder("8000111122223333"), L("M3"));
  EXPECT_EQ(holder("4000111122223333"), L("M1"));
  EXPECT_TRUE(Mail_Order_Tutuluyor(L("8000111122223333")));
  EXPECT_FALSE(Mail_Order_Tutuluyor(L("8000111122223333"), L("8000111122223333"))) << "the row's own number";
  EXPECT_FALSE(Mail_Order_Tutuluyor(L("9000111122223333")));
}

// Letters typed into either box come out as Turkish capitals (i to İ, ı to I),
// each in its place as typed.
TEST_P(MailOrder, TheBoxesTypeTurkishCapitals) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"ali", "ALİ"}, {"ılgaz", "ILGAZ"}, {"şükrü çiğdem", "ŞÜKRÜ ÇİĞDEM"}, {"İiIı", "İİII"}};
  run<TFormMail_Order_Bildirim>(bildirim(), [&](TFormMail_Order_Bildirim& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      for (QLineEdit* box : {d.Edit1, d.Edit2}) {
        retype(box, L(c.typed));
        EXPECT_EQ(box->text(), L(c.shown));
        EXPECT_EQ(box->cursorPosition(), int(box->text().size()));
      }
    }
    d.reject();
  });
}

// The list waits for a box; then it holds the customers with a registered
// number whose name and surname begin with the boxes' texts, by name. A "_"
// typed is itself, a number of no customer is not listed.
TEST_P(MailOrder, TheBoxesListTheNumbersOfTheCustomersTheyBegin) {
  const struct {
    const char* ad;
    const char* soyad;
    const char* listed;  // Musteri_No/Mail_Order_Num
  } cases[] = {
      {"a", "", "M5/6100111122223333,M2/5000111122223333,M2/5100111122223333,M1/4000111122223333"},
      {"al", "", "M2/5000111122223333,M2/5100111122223333"},
      {"a", "k", "M1/4000111122223333"},
      {"", "ç", "M5/6100111122223333"},
      {"a_", "", "M5/6100111122223333"},
      {"ah", "", ""},
      {"", "", "M5/6100111122223333,M2/5000111122223333,M2/5100111122223333,M1/4000111122223333,"
               "M4/6000111122223333"},
  };
  run<TFormMail_Order_Bildirim>(bildirim(), [&](TFormMail_Order_Bildirim& d) {
    EXPECT_EQ(d.windowTitle(), L("Mail Order Bildirim"));
    EXPECT_EQ(focused(), d.Edit1);
    EXPECT_TRUE(!d.ADOQueryMail_Musteri.active() || d.ADOQueryMail_Musteri.isEmpty()) << "nothing before a box";
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.ad) + " / " + c.soyad);
      // Both boxes typed afresh; the emptied box is typed last.
      retype(d.Edit2, L("z"));
      retype(d.Edit1, L(c.ad));
      retype(d.Edit2, L(c.soyad));
      if (*c.ad == 0) retype(d.Edit1, QString());
      QStringList rows;
      Dataset& list = d.ADOQueryMail_Musteri;
      for (int r = 0; r < list.recordCount(); ++r)
        rows << list.valueAt(r, list.field(L("Musteri_No")).index()).toString() + L("/") +
                    list.valueAt(r, list.field(L("Mail_Order_Num")).index()).toString();
      EXPECT_EQ(rows.join(L(",")), L(c.listed));
    }
    // Down goes from a box to the list.
    retype(d.Edit1, L("a"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), d.DBGrid1->view());
    d.reject();
  });
}

// OK registers the opener's number for the customer of the row and hands the
// row back with it; a number kept already, an empty one or a double click
// writes nothing and hands back the row as listed. An empty list's OK is a
// cancel.
TEST_P(MailOrder, OkRegistersTheNumberOnceADoubleClickOnlyConfirms) {
  const struct {
    const char* how;
    const char* numara;
    bool doubleClick;
    const char* chosenNumber;
    int numbers;
  } cases[] = {
      {"OK, a new number", "8000111122223333", false, "8000111122223333", 7},
      {"OK, the same number again", "8000111122223333", false, "5000111122223333", 7},
      {"OK, another customer's number", "4000111122223333", false, "5000111122223333", 7},
      {"OK, no number", "", false, "5000111122223333", 7},
      {"double click", "9000111122223333", true, "5000111122223333", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const Outcome out = run<TFormMail_Order_Bildirim>(bildirim("ali", "", c.numara), [&](TFormMail_Order_Bildirim& d) {
      EXPECT_EQ(d.Label1->text(), L("ali"));
      EXPECT_EQ(d.Edit1->text(), L("ALİ"));
      EXPECT_EQ(focused(), d.DBGrid1->view()) << "a name given: the list";
      ASSERT_GE(d.ADOQueryMail_Musteri.recordCount(), 2);
      if (c.doubleClick) {
        QTableView* v = d.DBGrid1->view();
        const QRect cell = v->visualRect(v->currentIndex());
        // A double click as the system delivers it: a click, then the second press.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
      } else {
        d.BitBtn1->click();
      }
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(out.result, QDialog::Accepted);
    const QVariantMap row = out.choice.toMap();
    EXPECT_EQ(row.value(L("Musteri_No")).toString(), L("M2"));
    EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("KM2"));
    EXPECT_EQ(row.value(L("Ad")).toString(), L("ALİ"));
    EXPECT_EQ(row.value(L("Soyad")).toString(), L("VELİ"));
    EXPECT_EQ(row.value(L("Mail_Order_Num")).toString(), L(c.chosenNumber));
    for (const char* name : {"Adres1", "Adres2", "Semt", "Ilce", "Il", "Posta_Kod", "Tel", "Vergi_Daire", "Vergi_no",
                             "Son_Kll_Tar"})
      EXPECT_TRUE(row.contains(L(name))) << name;
    EXPECT_EQ(numbers(), c.numbers);
  }
  EXPECT_EQ(holder("8000111122223333"), L("M2"));
  EXPECT_EQ(holder("4000111122223333"), L("M1"));
  EXPECT_EQ(holder("9000111122223333"), QString());

  const Outcome empty = run<TFormMail_Order_Bildirim>(bildirim("zz", "", "9000111122223333"),
                                                      [](TFormMail_Order_Bildirim& d) { d.BitBtn1->click(); });
  EXPECT_EQ(empty.result, QDialog::Rejected);
  EXPECT_FALSE(empty.choice.isValid());
  EXPECT_EQ(holder("9000111122223333"), QString());
}

// F8 adds a customer through the customer card: a holder's name known starts
// the card with that name and surname and the two run together as its
// number; once saved, the number is registered for it and the list closes
// with it. A card given up registers nothing and leaves the list open.
TEST_P(MailOrder, F8AddsTheHolderAsACustomerWithTheNumber) {
  const Outcome out = run<TFormMail_Order_Bildirim>(
      bildirim("MEHMET", "ÖZ", "8000111122223333"), [&](TFormMail_Order_Bildirim& d) {
        screenshot(d, "mail_order_bildirim");
        dialogs::Script cards;
        // Given up first: nothing written, still open.
        cards.onDialog([&](QDialog& dialog) {
          auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(dialog);
          showActive(&card);
          press(Qt::Key_Escape);
          return card.result();
        });
        cards.onDialog([&](QDialog& dialog) {
          auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(dialog);
          showActive(&card);
          Dataset& m = DataModule2->TableMusteri;
          EXPECT_EQ(m.state(), DatasetState::Insert);
          EXPECT_EQ(card.pages.DBEdit1->text(), L("MEHMETÖZ"));
          EXPECT_EQ(textOf(m, L("Ad")), L("MEHMET"));
          EXPECT_EQ(textOf(m, L("Soyad")), L("ÖZ"));
          retype(card.pages.DBEdit2, L("k8"));
          press(Qt::Key_F2);
          return card.result();
        });
        press(Qt::Key_F8);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(numbers(), 6);
        press(Qt::Key_F8);
        EXPECT_FALSE(d.isVisible());
      });
  EXPECT_EQ(out.result, QDialog::Accepted);
  const QVariantMap row = out.choice.toMap();
  EXPECT_EQ(row.value(L("Musteri_No")).toString(), L("MEHMETÖZ"));
  EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("K8"));
  EXPECT_EQ(row.value(L("Soyad")).toString(), L("ÖZ"));
  EXPECT_EQ(row.value(L("Mail_Order_Num")).toString(), L("8000111122223333"));
  EXPECT_EQ(holder("8000111122223333"), L("MEHMETÖZ"));
  EXPECT_EQ(numbers(), 7);
}

// F5 shows the card of the row's customer; a card saved with a new number
// brings the list back on the same customer and number.
TEST_P(MailOrder, F5ShowsTheCustomersCard) {
  run<TFormMail_Order_Bildirim>(bildirim("a", "k"), [&](TFormMail_Order_Bildirim& d) {
    ASSERT_EQ(d.ADOQueryMail_Musteri.recordCount(), 1);
    dialogs::Script cards;
    cards.onDialog([&](QDialog& dialog) {
      auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(dialog);
      showActive(&card);
      EXPECT_EQ(textOf(DataModule2->TableMusteri, L("Musteri_No")), L("M1"));
      EXPECT_EQ(card.pages.DBEdit3->text(), L("AYŞE"));
      press(Qt::Key_F7);
      retype(card.pages.DBEdit4, L("KAYALI"));
      press(Qt::Key_F2);
      return card.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(textOf(d.ADOQueryMail_Musteri, L("Musteri_No")), L("M1"));
    EXPECT_EQ(textOf(d.ADOQueryMail_Musteri, L("Soyad")), L("KAYALI"));
    d.reject();
  });
}

// The number dialog: entering the box empties it; OK hands back the pasted
// text alone; F5 (or the button) picks a registered number and closes with
// it and its holder; a pick given up leaves the dialog open; Esc and
// "&Kapat" cancel.
TEST_P(MailOrder, TheNumberDialogTakesAPastedTextOrAPickedNumber) {
  const QString notice = L("Ad:ALİ VELİ\nKART NO 4000111122223333");
  const Outcome pasted = run<TFormMail_Order_Cek>(WindowRequest{L("TFormMail_Order_Cek")}, [&](TFormMail_Order_Cek& d) {
    EXPECT_EQ(d.windowTitle(), L("Mail Order Çek"));
    EXPECT_EQ(d.BitBtn4->text(), L("&Kapat"));
    EXPECT_EQ(focused(), d.Edit6);
    d.Edit6->setPlainText(L("eski"));
    d.BitBtn1->setFocus();
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), d.Edit6);
    EXPECT_TRUE(d.Edit6->toPlainText().isEmpty()) << "entering empties the box";
    d.Edit6->insertPlainText(notice);
    d.BitBtn1->click();
  });
  EXPECT_EQ(pasted.result, QDialog::Accepted);
  EXPECT_EQ(pasted.choice.toMap(), (QVariantMap{{L("Metin"), notice}}));

  const Outcome picked = run<TFormMail_Order_Cek>(WindowRequest{L("TFormMail_Order_Cek")}, [&](TFormMail_Order_Cek& d) {
    screenshot(d, "mail_order_cek");
    dialogs::Script lists;
    lists.onDialog([&](QDialog& dialog) {
      auto& list = dynamic_cast<TFormMail_Order_Bildirim&>(dialog);
      showActive(&list);
      press(Qt::Key_Escape);
      return list.result();
    });
    lists.onDialog([&](QDialog& dialog) {
      auto& list = dynamic_cast<TFormMail_Order_Bildirim&>(dialog);
      showActive(&list);
      typeIntoFocus(L("bu"));
      list.BitBtn1->click();
      return list.result();
    });
    press(Qt::Key_F5);
    EXPECT_TRUE(d.isVisible()) << "a pick given up";
    press(Qt::Key_F5);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Edit6->toPlainText(), L("6000111122223333"));
  });
  EXPECT_EQ(picked.result, QDialog::Accepted);
  EXPECT_EQ(picked.choice.toMap(), (QVariantMap{{L("Metin"), L("6000111122223333")},
                                                {L("Mail_Order_Num"), L("6000111122223333")},
                                                {L("Ad"), L("BURAK")},
                                                {L("Soyad"), L("AK")},
                                                {L("Son_Kll_Tar"), QString()}}));
  EXPECT_EQ(numbers(), 6) << "a pick registers nothing";

  for (const char* how : {"Esc", "&Kapat"}) {
    SCOPED_TRACE(how);
    const Outcome out = run<TFormMail_Order_Cek>(WindowRequest{L("TFormMail_Order_Cek")}, [&](TFormMail_Order_Cek& d) {
      typeIntoFocus(L("123"));
      if (L(how) == L("Esc"))
        press(Qt::Key_Escape);
      else
        d.BitBtn4->click();
    });
    EXPECT_EQ(out.result, QDialog::Rejected);
    EXPECT_FALSE(out.choice.isValid());
  }
}
