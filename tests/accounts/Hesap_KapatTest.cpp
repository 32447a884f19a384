// The open-item links of a payment on a whole company of each engine: the
// list of a payment's links (a link whose movement is gone not shown), a
// link added through the analysis window's pick, a movement linked already
// (to this payment or another, also by another workstation at the same
// moment) refused, and delete with its question. The window is opened by
// name, as the payment windows open it, with the main window as owner.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/Borc_Alacak_Grid.h"
#include "platform/DataGrid.h"
#include "accounts/Hesap_Kapat.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

const QString kSatis = L("Faturalı Toptan Satış");

// The analysis window in pick mode as its contract has it: made by name,
// never shown, run by BitBtn1Click, the picked item in "choice". It picks
// the item the test queued for it; an empty one closes without a pick.
class AnalysisStandIn : public QWidget {
  Q_OBJECT
 public:
  QVariantMap queued;
  Q_INVOKABLE void BitBtn1Click() {
    EXPECT_FALSE(isVisible());
    if (!queued.isEmpty()) setProperty("choice", queued);
  }
};

class Hesap_Kapat : public CompanyTest {
 protected:
  Hesap_Kapat() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL'"));
    db->exec(L("INSERT INTO Musteri (Cari_Kod, Ad, Soyad) VALUES ('C1', 'ÇAĞLA', 'ÖZ')"));
    // Invoices 10 and 11 and the expense 12 (two ledger rows, header and line).
    movement(10, 0, kSatis, "F10", 100);
    movement(11, 0, kSatis, "F11", 200);
    movement(12, 3, L("Alış"), "A12", 0, 50);
    movement(12, 3, L("Alış"), "A12", 0, 5);
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerAccountsWindows();
    windows::registerWindow(L("TFormBorc_Alacak"), [this](const WindowRequest& r) -> QWidget* {
      asked << r;
      auto* w = new AnalysisStandIn;
      if (!picks.isEmpty()) w->queued = picks.takeFirst();
      return w;
    });
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  void movement(int ana, int alt, const QString& tur, const char* fatura, double borc, double alacak = 0) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Islem_Turu, Fatura, Aciklama, "
               "Ana_Table, Alt_Table, Tarih, Vade) VALUES ('C1', 'Cari', 'B', :b, :a, 'TL', :t, :f, :f, :ana, :alt, "
               ":tarih, :vade)"),
             {{L("b"), borc},
              {L("a"), alacak},
              {L("t"), tur},
              {L("f"), L(fatura)},
              {L("ana"), ana},
              {L("alt"), alt},
              {L("tarih"), QDateTime(QDate(2024, 3, ana), QTime())},
              {L("vade"), QDateTime(QDate(2024, 4, ana), QTime())}});
  }
  void link(Connection& c, int payment, const QString& kind, int ana, int alt, const QString& tur) {
    c.exec(L("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu, Ana_Skont_No, Alt_Skont_No, "
             "Karsi_Islem_Turu) VALUES (:p, 0, :k, :ana, :alt, :t)"),
           {{L("p"), payment}, {L("k"), kind}, {L("ana"), ana}, {L("alt"), alt}, {L("t"), tur}});
  }
  static QVariantMap pick(int ana, int alt, const QString& tur) {
    return {{L("Ana_Skont"), ana}, {L("Alt_Skont"), alt}, {L("Islem_Turu"), tur}};
  }
  // The links of the movement, "payment|kind".
  QStringList linksOf(int ana) {
    QStringList out;
    Dataset d(db.get(), L("SELECT Ana_Islem_No, Islem_Turu FROM Hesap_Kapat_Tablo WHERE Ana_Skont_No=:a "
                          "ORDER BY Kayit_no"));
    d.setParam(L("a"), ana);
    d.open();
    for (d.first(); !d.eof(); d.next())
      out << d.field(L("Ana_Islem_No")).asString() + L("|") + d.field(L("Islem_Turu")).asString();
    return out;
  }
  // The list of the window, "kind|document".
  static QStringList listed(TFormHesap_Kapat& w) {
    QStringList out;
    Dataset& d = *w.ADOQueryHesap_Kapat_Tablo;
    for (d.first(); !d.eof(); d.next())
      out << d.field(L("Islem_Turu")).asString() + L("|") + d.field(L("Fatura")).asString();
    return out;
  }
  // Opens the links of a payment as a payment window does and runs body in it.
  void openLinks(TFormAnaForm& frame, int payment, const QString& kind,
                 const std::function<void(TFormHesap_Kapat&)>& body) {
    WindowRequest r{L("TFormHesap_Kapat")};
    r.showing = Showing::Modal;
    r.owner = &frame;
    r.kind = kind;
    r.key = payment;
    r.extra = {{L("Cari_Kod"), L("C1")}, {L("Ad_Soyad"), L("ÇAĞLA ÖZ")}, {L("Doviz"), L("TL")}};
    bool seen = false;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormHesap_Kapat*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      seen = true;
      EXPECT_EQ(w->parentWidget(), &frame);
      showActive(w);
      body(*w);
      QTest::keyClick(w, Qt::Key_Escape);
      return w->result();
    });
    windows::exec(r);
    EXPECT_TRUE(seen);
  }

  QVector<WindowRequest> asked;
  QVector<QVariantMap> picks;
};
BALMO_ON_BOTH_ENGINES(Hesap_Kapat);

}  // namespace

// A receipt's links: its own link to invoice 11 listed, the link of another
// payment and a link whose movement is gone not. "Hesap Ekle" links the
// picked invoice 10; a pick of a movement linked already (by this payment or
// another) and a closed analysis add nothing. Every ledger row of a linked
// movement is listed. "Hesap Sil" asks; No keeps the link, Yes deletes it,
// and deleting the last one disables the button.
TEST_P(Hesap_Kapat, ListAddAndDelete) {
  link(*db, 5, L("Tahsilat"), 11, 0, kSatis);
  link(*db, 7, L("Tahsilat"), 12, 3, L("Alış"));
  link(*db, 5, L("Tahsilat"), 99, 0, kSatis);  // its movement deleted since
  TFormAnaForm frame;
  frame.show();
  openLinks(frame, 5, L("Tahsilat"), [&](TFormHesap_Kapat& w) {
    EXPECT_EQ(w.windowTitle(), L("FormHesap_Kapat"));
    EXPECT_EQ(w.Edit1->text(), L("C1"));
    EXPECT_EQ(w.Edit2->text(), L("ÇAĞLA ÖZ"));
    EXPECT_EQ(w.Edit3->text(), L("TL"));
    EXPECT_EQ(w.Edit4->text(), L("Tahsilat"));
    EXPECT_EQ(w.Label1->text(), L("0"));
    EXPECT_EQ(listed(w), QStringList{kSatis + L("|F11")});
    EXPECT_TRUE(w.BitBtn2->isEnabled());

    dialogs::Script inner;
    picks = {pick(10, 0, kSatis), pick(11, 0, kSatis), pick(12, 3, L("Alış")), {}};
    for (int i = 0; i < 4; ++i) w.BitBtn1->click();
    EXPECT_EQ(listed(w), (QStringList{kSatis + L("|F11"), kSatis + L("|F10")}));
    ASSERT_EQ(inner.shown().size(), 2);
    for (const dialogs::Shown& s : inner.shown()) {
      EXPECT_EQ(s.kind, dialogs::Kind::Warning);
      EXPECT_EQ(s.caption, L("Eklenen Kayıt"));
      EXPECT_EQ(s.text, L("Seçili Olan Kayıt Listeye Daha Önce Eklenmiş...!"));
    }
    EXPECT_EQ(linksOf(10), QStringList{L("5|Tahsilat")});
    EXPECT_EQ(linksOf(11), QStringList{L("5|Tahsilat")});
    EXPECT_EQ(linksOf(12), QStringList{L("7|Tahsilat")});
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w.grab().save(QString::fromLocal8Bit(dir) + L("/Hesap_Kapat.png"));

    w.ADOQueryHesap_Kapat_Tablo->first();
    inner.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes).answer(dialogs::Answer::Yes);
    w.BitBtn2->click();
    EXPECT_EQ(listed(w).size(), 2);
    EXPECT_EQ(inner.shown().last().caption, L("Kapatma Kayıtı Silme"));
    EXPECT_EQ(inner.shown().last().text, L("Aktif Kapatma Kaydını Silmek İstediğinize Eminmisiniz...?"));
    w.ADOQueryHesap_Kapat_Tablo->first();
    w.BitBtn2->click();
    EXPECT_EQ(listed(w), QStringList{kSatis + L("|F10")});
    EXPECT_TRUE(linksOf(11).isEmpty());
    w.BitBtn2->click();
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_FALSE(w.BitBtn2->isEnabled());
    EXPECT_TRUE(inner.unused().isEmpty());
  });
  // The expense's link keeps both its ledger rows in the other payment's list.
  openLinks(frame, 7, L("Tahsilat"), [&](TFormHesap_Kapat& w) {
    EXPECT_EQ(listed(w), (QStringList{L("Alış|A12"), L("Alış|A12")}));
  });
  // The link whose movement is gone stays in the table.
  EXPECT_EQ(linksOf(99), QStringList{L("5|Tahsilat")});
}

// Two workstations linking the same invoice at the same moment end with one
// link: the other workstation's row, written between this one's pick and
// its insert, makes the insert fail with the warning, and a row it tries
// after this one's is refused by the database.
TEST_P(Hesap_Kapat, TwoWorkstationsLinkOneMovementOnce) {
  Connection other(DataModule1->ADOZNT.connectionString());
  other.open();
  TFormAnaForm frame;
  frame.show();
  openLinks(frame, 5, L("Tahsilat"), [&](TFormHesap_Kapat& w) {
    dialogs::Script inner;
    link(other, 8, L("Gelen Havale"), 10, 0, kSatis);
    EXPECT_FALSE(w.Bagla(10, 0, kSatis));
    ASSERT_EQ(inner.shown().size(), 1);
    EXPECT_EQ(inner.shown().last().caption, L("Eklenen Kayıt"));

    EXPECT_TRUE(w.Bagla(11, 0, kSatis));
    try {
      link(other, 8, L("Gelen Havale"), 11, 0, kSatis);
      ADD_FAILURE() << "a second link of the movement was written";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
    }
    EXPECT_EQ(inner.shown().size(), 1);
  });
  EXPECT_EQ(linksOf(10), QStringList{L("8|Gelen Havale")});
  EXPECT_EQ(linksOf(11), QStringList{L("5|Tahsilat")});
}

// Money coming in closes the account's receivables (collections in the
// analysis), money going out its payables; the analysis is asked for the
// payment's account and currency.
TEST_P(Hesap_Kapat, TheAnalysisOffersTheDirectionOfThePayment) {
  const struct {
    const char* kind;
    bool tahsilat;
  } cases[] = {{"Tahsilat", true}, {"Çek Alınması", true},  {"Senet Alınması", true}, {"Gelen Havale", true},
               {"Tediye", false},  {"Giden Havale", false}, {"Çek Çıkışı", false},    {"Senet Verilmesi", false}};
  TFormAnaForm frame;
  frame.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    asked.clear();
    picks = {QVariantMap()};
    openLinks(frame, 5, L(c.kind), [&](TFormHesap_Kapat& w) { w.BitBtn1->click(); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].mode, L("Sec"));
    EXPECT_EQ(asked[0].extra.value(L("Yon")).toString(), c.tahsilat ? L("Tahsilat") : L("Odeme"));
    EXPECT_EQ(asked[0].extra.value(L("Cari_Kod")).toString(), L("C1"));
    EXPECT_EQ(asked[0].extra.value(L("Doviz")).toString(), L("TL"));
  }
}

#include "Hesap_KapatTest.moc"

// "Hesap Ekle" against the analysis window itself, in a company whose
// currency list has no row for the payment's currency: the analysis opens
// its result list for the payment's account and currency, Enter on a
// receivable links that movement, and picking it again is refused with the
// warning.
TEST_P(Hesap_Kapat, TheRealAnalysisPicksTheMovementToLink) {
  windows::clearRegistry();
  registerShellWindows();
  registerAccountsWindows();
  TFormAnaForm frame;
  frame.show();
  openLinks(frame, 5, L("Tahsilat"), [&](TFormHesap_Kapat& w) {
    dialogs::Script inner;
    int picked = -1, results = 0;
    const auto pickFirst = [&](QDialog& d) {
      auto* g = qobject_cast<TFormBorc_Alacak_Grid*>(&d);
      EXPECT_NE(g, nullptr) << d.objectName().toStdString();
      if (!g) return int(QDialog::Rejected);
      ++results;
      showActive(g, g->dxDBGrid1->view());
      QTableView* v = g->dxDBGrid1->view();
      // Row 0 is the account's heading, row 1 its first open receivable.
      const int row = g->dxDBGrid1->datasetRow(1);
      EXPECT_GE(row, 0);
      if (row < 0) return int(QDialog::Rejected);
      picked = g->dxDBGrid1->dataset()->valueAt(row, g->dxDBGrid1->dataset()->field(L("Ana_Skont")).index()).toInt();
      v->setCurrentIndex(v->model()->index(1, 1));
      QTest::keyClick(v, Qt::Key_Return);
      return g->result();
    };
    const auto warnings = [&] {
      QVector<dialogs::Shown> out;
      for (const dialogs::Shown& s : inner.shown())
        if (s.kind == dialogs::Kind::Warning) out << s;
      return out;
    };
    inner.onDialog(pickFirst).onDialog(pickFirst);
    w.BitBtn1->click();
    ASSERT_EQ(results, 1);
    // The credits (55) close part of the older invoice 10; its 45 left, due
    // first, is the first open item.
    ASSERT_EQ(picked, 10);
    EXPECT_EQ(listed(w), QStringList{kSatis + L("|F10")});
    EXPECT_EQ(linksOf(10), QStringList{L("5|Tahsilat")});
    EXPECT_TRUE(warnings().isEmpty());

    w.BitBtn1->click();
    EXPECT_EQ(results, 2);
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_EQ(warnings().last().caption, L("Eklenen Kayıt"));
    EXPECT_EQ(listed(w), QStringList{kSatis + L("|F10")});
    EXPECT_EQ(linksOf(10), QStringList{L("5|Tahsilat")});
    EXPECT_TRUE(inner.unanswered().isEmpty());
  });
}

