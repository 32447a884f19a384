// The invoice search's detailed filter, opened by name over a search window
// as the search opens it, driven by its keys: each field's condition and the
// search's own filters on a small set of documents of each engine, the
// cancelled rule, the line conditions on one and the same line, values
// bound (an apostrophe in a number), the filter handed to the search while
// the dialog stays, the fields kept over one search window only, the
// pickers of F5 and what their cancel leaves, and a number that is none.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "invoices/Detay_Arama.h"
#include "invoices/InvoicesWindows.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// The search window as the filter sees it: it takes each filter handed to
// it and lists the documents as its own list would (their Belge_No, in the
// filter's order).
class SearchStandIn : public QWidget {
  Q_OBJECT
 public:
  QStringList listed;
  int calls = 0;
  Q_INVOKABLE void Detayli_Suzme(const QString& where, const QVariantMap& params, const QString& orderBy) {
    ++calls;
    Dataset q(&DataModule1->ADOZNT);
    q.setSql(L("Select Satis_Islem.* From Satis_Islem\n") + where + L("\n") + orderBy);
    for (auto it = params.begin(); it != params.end(); ++it) q.setParam(it.key(), it.value());
    q.open();
    listed.clear();
    for (q.first(); !q.eof(); q.next()) listed << textOf(q, L("Belge_No"));
  }
};

class DetayArama : public CompanyTest {
 protected:
  DetayArama() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    windows::clearRegistry();
    registerInvoicesWindows();
    Aktif_Islemleri_Gor = L("True");
    Aktif_Personel_Kodu.clear();
    // Belge_No, kind, number, day of March, account, staff, reference,
    // seller, special code, cancelled, profile; lines as item@warehouse#serial.
    header("B1", "Faturalı Toptan Satış", 1, 1, "C1", "P1", 7, "S1", "A", "False", "FATURA",
           {{"K1", "D1", "X1"}, {"K2", "D2", ""}});
    header("B2", "Faturalı Alış", 2, 5, "C2", "P2", 8, "S2", "B", "True", "FATURA", {{"K1", "D3", ""}});
    header("B3", "Express Kasa", 3, 10, "C1", "P1", 0, "S2", "C", "False", "EXPRESS", {{"K3", "D2", "X2"}});
    header("B4", "Toptan Gelen Sipariş", 4, 2, "C1", "P1", 0, "", "", "False", "", {{"K1", "D1", ""}});
    header("O'NE", "Faturalı Toptan Satış İade", 5, 12, "C3", "", 0, "", "D", "False", "", {});
  }
  void TearDown() override {
    Aktif_Islemleri_Gor.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  struct Line {
    const char *item, *depo, *seri;
  };
  void header(const char* belge, const char* kind, int no, int day, const char* cari, const char* personel,
              int referans, const char* satici, const char* ozel, const char* iptal, const char* profil,
              std::initializer_list<Line> lines) {
    db->exec(L("INSERT INTO Satis_Islem (Belge_No, Islem_Turu, Fatura_No, Fatura_Tarih, Tarih, Cari_Kod, "
               "Personel_No, Referans_No, Satici_Kodu, Ozel_Kod, Kalan_Banka, Faturalandi) "
               "VALUES (:b, :k, :n, :d, :d, :c, :p, :r, :s, :o, :i, :f)"),
             {{L("b"), L(belge)},
              {L("k"), L(kind)},
              {L("n"), no},
              {L("d"), QDateTime(QDate(2026, 3, day), QTime(0, 0))},
              {L("c"), L(cari)},
              {L("p"), L(personel)},
              {L("r"), referans ? QVariant(double(referans)) : QVariant(QVariant::Double)},
              {L("s"), L(satici)},
              {L("o"), L(ozel)},
              {L("i"), L(iptal)},
              {L("f"), L(profil)}});
    const qint64 kayitNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    for (const Line& l : lines)
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Depo, Seri_No, Miktar) "
                 "VALUES (:i, :k, :m, :d, :s, 1)"),
               {{L("i"), kayitNo}, {L("k"), L(kind)}, {L("m"), L(l.item)}, {L("d"), L(l.depo)}, {L("s"), L(l.seri)}});
  }

  // Opens the filter over the search window as the search does, shown and
  // active with the focus where it leaves it; work drives it.
  int run(QWidget* owner, const QVariantHash& extra, const std::function<void(TFormDetay_Arama&)>& work,
          QVariant* choice = nullptr) {
    WindowRequest r{L("TFormDetay_Arama")};
    r.showing = Showing::Modal;
    r.owner = owner;
    r.extra = extra;
    dialogs::Script script;
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto& w = dynamic_cast<TFormDetay_Arama&>(d);
      ran = true;
      showActive(&w);
      work(w);
      return w.result();
    });
    const int result = windows::exec(r, choice);
    EXPECT_TRUE(ran);
    return result;
  }

  static QLineEdit* edit(TFormDetay_Arama& w, const char* name) { return w.findChild<QLineEdit*>(L(name)); }

  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(DetayArama);

}  // namespace

// Each field alone and with the search's filters: the listed documents in
// date order. The search names no kinds: the invoice kinds, the order B4
// not among them; its cancelled switch lists only the cancelled ones.
TEST_P(DetayArama, EachConditionListsItsDocuments) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;  // edit, text
    QVariantHash search;
    const char* listed;
  } cases[] = {
      {"nothing: cancelled and valid alike", {}, {}, "B1,B2,B3,O'NE"},
      {"the search's cancelled switch: only cancelled", {}, {{L("Iptalleri_Goster"), true}}, "B2"},
      {"product alone", {{"Edit3", "K1"}}, {}, "B1,B2"},
      {"product in an order search", {{"Edit3", "K1"}}, {{L("Islem_Turleri"), L("'Toptan Gelen Sipariş'")}}, "B4"},
      {"an order search still filters on Fatura_No",
       {},
       {{L("Islem_Turleri"), QStringList{L("Toptan Gelen Sipariş")}}, {L("Fatura_No1"), L("5")}},
       ""},
      {"warehouse range", {{"Edit9", "D2"}, {"Edit10", "D3"}}, {}, "B1,B2,B3"},
      {"archive number", {{"Edit13", "X2"}}, {}, "B3"},
      {"line conditions hold on one line", {{"Edit3", "K2"}, {"Edit9", "D1"}, {"Edit10", "D1"}}, {}, ""},
      {"staff", {{"Edit5", "P1"}}, {}, "B1,B3"},
      {"reference person", {{"Edit7", "8"}}, {}, "B2"},
      {"seller", {{"Edit14", "S2"}}, {}, "B2,B3"},
      {"special code range", {{"Edit11", "A"}, {"Edit12", "B"}}, {}, "B1,B2"},
      {"document number with an apostrophe", {{"Edit1", "O'NE"}, {"Edit2", "O'NE"}}, {}, "O'NE"},
      {"account and invoice dates",
       {},
       {{L("Cari_Kod"), L("C1")},
        {L("Tarih_Turu"), L("Fatura Tarihi")},
        {L("Tarih1"), QDate(2026, 3, 5)},
        {L("Tarih2"), QDate(2026, 3, 10)}},
       "B3"},
      {"dates of an unknown kind filter nothing",
       {},
       {{L("Tarih_Turu"), L("Önemsiz")}, {L("Tarih1"), QDate(2026, 3, 5)}, {L("Tarih2"), QDate(2026, 3, 5)}},
       "B1,B2,B3,O'NE"},
      {"profile", {}, {{L("Faturalandi"), L("EXPRESS")}}, "B3"},
      {"number range", {}, {{L("Fatura_No1"), L("2")}, {L("Fatura_No2"), L("3")}}, "B2,B3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SearchStandIn search;
    QVariant choice;
    const int result = run(
        &search, c.search,
        [&](TFormDetay_Arama& w) {
          for (const auto& [name, text] : c.typed) retype(edit(w, name), L(text));
          press(Qt::Key_F11);
          EXPECT_TRUE(w.isVisible());  // the filter ran; the dialog stays
          w.BitBtn2->click();
        },
        &choice);
    EXPECT_EQ(search.calls, 1);
    EXPECT_EQ(search.listed.join(L(",")), L(c.listed));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(choice.toMap().value(L("where")).toString().startsWith(L("Where ")));
  }
}

// With Aktif_Islemleri_Gor "False" the user sees only the documents of
// the staff signed in.
TEST_P(DetayArama, AUserWhoSeesOnlyHisOwnGetsOnlyThem) {
  Aktif_Islemleri_Gor = L("False");
  Aktif_Personel_Kodu = L("P2");
  SearchStandIn search;
  run(&search, {}, [](TFormDetay_Arama&) { press(Qt::Key_F11); });
  EXPECT_EQ(search.listed, QStringList{L("B2")});
}

// The fields live on between openings over the same search window; a new
// search window starts empty. Closing without a filter chooses nothing.
TEST_P(DetayArama, TheFieldsAreKeptForTheSearchWindowThatAsked) {
  SearchStandIn first;
  const int unfiltered = run(&first, {}, [](TFormDetay_Arama& w) {
    EXPECT_EQ(focused(), w.Edit1);
    typeIntoFocus(L("B1"));
    press(Qt::Key_Return);  // Enter moves on as Tab
    EXPECT_EQ(focused(), w.Edit2);
    typeIntoFocus(L("B3"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), w.Edit3);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.Edit2);
    w.Edit13->setFocus();
    typeIntoFocus(L("X2"));
    w.CheckBox1->setFocus();
    press(Qt::Key_Space);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(unfiltered, QDialog::Rejected);
  EXPECT_EQ(first.calls, 0);

  run(&first, {}, [this](TFormDetay_Arama& w) {
    screenshot(w, "detay_arama");
    EXPECT_EQ(w.Edit1->text(), L("B1"));
    EXPECT_EQ(w.Edit2->text(), L("B3"));
    EXPECT_EQ(w.Edit13->text(), L("X2"));
    EXPECT_TRUE(w.CheckBox1->isChecked());
    press(Qt::Key_F11);
    w.BitBtn2->click();
  });
  EXPECT_EQ(first.listed, QStringList{L("B3")});

  SearchStandIn second;
  run(&second, {}, [](TFormDetay_Arama& w) {
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_FALSE(w.CheckBox1->isChecked());
    press(Qt::Key_Escape);
  });
}

// F5 opens the picker of the focused field; the choice fills the field and
// its information box, a cancel empties them (the staff pickers leave a
// single blank). The first warehouse picker sets both ends of the range.
TEST_P(DetayArama, F5PicksIntoTheFocusedField) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('K1', 'BİRİNCİ MAL')"));
  QString asked;
  QVariant answer;
  const auto picker = [&](const char* cls) {
    windows::registerWindow(L(cls), [&, cls](const WindowRequest&) -> QWidget* {
      asked = L(cls);
      auto* d = new QDialog;
      d->setProperty("choice", answer);
      return d;
    });
  };
  for (const char* cls : {"TFormPersonelAra", "TFormKisiAra", "TFormDeReAra", "TFormCinsAra"}) picker(cls);
  const QVariantMap eleman{{L("Eleman_Kodu"), L("P9")}, {L("Eleman_Adi"), L("AYŞE")}, {L("Eleman_Soyadi"), L("KAYA")}};
  const QVariantMap kisi{{L("Kayit_No"), 12}, {L("Ad"), L("ALİ")}, {L("Soyad"), L("ER")}};
  const struct {
    const char* what;
    const char* field;
    const char* picker;
    QVariant choice;  // invalid: cancelled
    const char* code;
    const char* info;  // the information box ("" none), or the range's other end
    const char* infoBox;
  } cases[] = {
      {"staff", "Edit5", "TFormPersonelAra", eleman, "P9", "AYŞE KAYA", "Edit6"},
      {"staff cancelled", "Edit5", "TFormPersonelAra", {}, "", " ", "Edit6"},
      {"seller", "Edit14", "TFormPersonelAra", eleman, "P9", "AYŞE KAYA", "Edit15"},
      {"seller cancelled", "Edit14", "TFormPersonelAra", {}, "", " ", "Edit15"},
      {"reference", "Edit7", "TFormKisiAra", kisi, "12", "ALİ ER", "Edit8"},
      {"reference cancelled", "Edit7", "TFormKisiAra", {}, "", "", "Edit8"},
      {"product", "Edit3", "TFormCinsAra", QStringList{L("K1")}, "K1", "BİRİNCİ MAL", "Edit4"},
      {"product cancelled", "Edit3", "TFormCinsAra", {}, "", "", "Edit4"},
      {"first warehouse: both ends", "Edit9", "TFormDeReAra", L("D7"), "D7", "D7", "Edit10"},
      {"first warehouse cancelled: only the first", "Edit9", "TFormDeReAra", {}, "", "D0", "Edit10"},
      {"second warehouse", "Edit10", "TFormDeReAra", L("D8"), "D8", "D0", "Edit9"},
      {"second warehouse cancelled", "Edit10", "TFormDeReAra", {}, "", "D0", "Edit9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SearchStandIn search;
    asked.clear();
    answer = c.choice;
    run(&search, {}, [&](TFormDetay_Arama& w) {
      // Something in the fields before, which the pick replaces or keeps.
      for (QLineEdit* e : w.findChildren<QLineEdit*>()) e->setText(L("D0"));
      edit(w, c.field)->setFocus();
      dialogs::Script inner;
      inner.onDialog([&](QDialog&) { return c.choice.isValid() ? QDialog::Accepted : QDialog::Rejected; });
      press(Qt::Key_F5);
      EXPECT_EQ(asked, L(c.picker));
      EXPECT_EQ(edit(w, c.field)->text(), L(c.code));
      EXPECT_EQ(edit(w, c.infoBox)->text(), L(c.info));
      EXPECT_EQ(focused(), edit(w, c.field));
      press(Qt::Key_Escape);
    });
  }
}

// A reference number or a search number that is no number stops the
// filter with a message; nothing is run, the focus on the field.
TEST_P(DetayArama, ANumberThatIsNoneIsRefused) {
  SearchStandIn search;
  run(&search, {}, [&](TFormDetay_Arama& w) {
    retype(w.Edit7, L("8a"));
    w.Edit1->setFocus();
    dialogs::Script inner;
    press(Qt::Key_F11);
    ASSERT_EQ(inner.shown().size(), 1);
    EXPECT_EQ(inner.shown()[0].text, L("'8a' Geçerli Bir Sayı Değil...!"));
    EXPECT_EQ(focused(), w.Edit7);
    EXPECT_EQ(w.Edit7->text(), L("8a"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(search.calls, 0);
  run(&search, {{L("Fatura_No1"), L("x")}}, [&](TFormDetay_Arama& w) {
    retype(w.Edit7, L(""));
    dialogs::Script inner;
    press(Qt::Key_F11);
    ASSERT_EQ(inner.shown().size(), 1);
    EXPECT_EQ(inner.shown()[0].text, L("'x' Geçerli Bir Sayı Değil...!"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(search.calls, 0);
}

#include "Detay_AramaTest.moc"
