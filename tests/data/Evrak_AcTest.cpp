// Opening a record's document from a list: the kind picks the window, the
// window gets the record through its request, a header or line that is not
// there is told before the window opens anyway, a window not in the program
// yet says so, kinds without a document do nothing, and the one cheque
// window is repositioned and brought to the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVariantMap>

#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// A document window as the registry makes it; an open one takes a request
// through showRecord, as the cheque window does.
class StandIn : public QWidget {
  Q_OBJECT
 public:
  // Requests that reach an already open window land here, while the request that created the
  // window goes to the fixture's list. The two lists let a test tell a repositioned window from a
  // new one.
  QVector<QVariantMap> shown;
  // Q_INVOKABLE lets this be called by name through the meta-object, without the caller knowing
  // the type. It needs Q_OBJECT, and since the class is in a .cpp file, the .moc include at the
  // end as well.
  Q_INVOKABLE void showRecord(const QVariantMap& request) { shown.append(request); }
};

const char* const kDocumentWindows[] = {"TFormSatis_Islem", "TFormIrsaliye",      "TFormStokArtAzl", "TFormSiparis",
                                        "TFormProforma",    "TFormDepo_Transfer", "TFormCek"};

class EvrakAc : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal assertion inside the base SetUp returns from that function alone, so the failure has
    // to be asked for here before `db` is used.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Satis_Islem", "Satis_Alt", "Cek_Senet", "Cek_Senet_Alt", "Transfer_Depo_Alt"});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    for (const char* name : kDocumentWindows) registerStandIn(L(name));
    frame.setGeometry(0, 0, 1024, 700);
    frame.show();
    frame.activateWindow();
    // Activation by the window system is asynchronous. The cheque test compares the frame's active
    // child, so the set-up waits until the frame really is active and fails here if it never is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  void TearDown() override {
    // This is a global that the transfer test sets; left as it is, it would carry over into the
    // next test.
    Acilacak_Kayit_No = 0;
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    // No event loop runs between tests, so deletions posted by closing the windows are carried out
    // here, while the frame and the fixture still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The registered factories hold `this`, so they must be gone before the fixture is destroyed.
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The factory copies the request before making the widget, which it returns without a parent. It
  // writes to the fixture's `requests`, so it may not be called once the fixture is gone.
  void registerStandIn(const QString& windowClass) {
    windows::registerWindow(windowClass, [this](const WindowRequest& r) {
      requests.append(r);
      return new StandIn;
    });
  }

  // A document header of a kind, with lines; returns the header's Kayit_No.
  qint64 document(const QString& tur, const QString& belge) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Belge_No) VALUES (:t, :b)"), {{L("t"), tur}, {L("b"), belge}});
    // The new row is found again by its Belge_No, not by a last-insert number, so a test must give
    // each of its documents a different one.
    return db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Belge_No=:b"), {{L("b"), belge}}).toLongLong();
  }
  qint64 line(qint64 islemNo, const QString& kod) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu) VALUES (:i, :k)"), {{L("i"), islemNo}, {L("k"), kod}});
    // Looked up by Mal_Kodu alone, without the document number: the codes must differ across all
    // documents of a test, or the number of another line may come back.
    return db->scalar(L("SELECT Kayit_No FROM Satis_Alt WHERE Mal_Kodu=:k"), {{L("k"), kod}}).toLongLong();
  }
  qint64 cheque(const QString& belge) {
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Belge_No) VALUES (:t, :b)"),
             {{L("t"), L("Çek Alınması")}, {L("b"), belge}});
    return db->scalar(L("SELECT Kayit_no FROM Cek_Senet WHERE Belge_No=:b"), {{L("b"), belge}}).toLongLong();
  }
  qint64 chequeLine(qint64 islemNo, const QString& portfoy) {
    db->exec(L("INSERT INTO Cek_Senet_Alt (Islem_No, PortFoy) VALUES (:i, :p)"),
             {{L("i"), islemNo}, {L("p"), portfoy}});
    return db->scalar(L("SELECT Kayit_No FROM Cek_Senet_Alt WHERE PortFoy=:p"), {{L("p"), portfoy}}).toLongLong();
  }

  // Checks the kind and caption of all dialogs shown so far and returns their texts in order.
  // Comparing the result with a list therefore also checks how many there were; an empty list
  // means nothing was said.
  static QStringList warnings(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) {
      EXPECT_EQ(s.kind, dialogs::Kind::Warning);
      EXPECT_EQ(s.caption, L("Kayıt Sistemi"));
      out << s.text;
    }
    return out;
  }

  MainFrame frame;
  QVector<WindowRequest> requests;
};
BALMO_ON_BOTH_ENGINES(EvrakAc);

const QString kWarning = L("Lütfen Kayıt Sisteminizi Kontrol Ediniz...!");

}  // namespace

// The kinds the lists hand over, as the documents store them, and the
// window each one opens.
TEST(EvrakPenceresi, EachDocumentKindOpensItsWindowAndOthersNone) {
  // The last group expects an empty class name. Its "toptan satış" and "Toptan Satış " differ from
  // a known kind by case and by a trailing blank, so they pin the match as exact; QString() covers
  // a null kind.
  const struct {
    const char* window;
    QStringList kinds;
  } windowsOf[] = {
      {"TFormSatis_Islem",
       {L("Faturalı Perakende Satış"), L("Faturalı Alış İade"), L("Faturalı Toptan Satış"), L("Faturalı Alış"),
        L("Faturalı Perakende Satış İade"), L("Faturalı Toptan Satış İade"), L("Express Kasa"), L("Express İade")}},
      {"TFormIrsaliye",
       {L("Alış İade"), L("Perakende Satış"), L("Toptan Satış"), L("Verilen Konsinye"), L("Alınan İade Konsinye"),
        L("Verilen Hediye"), L("Alış"), L("Perakende Satış İade"), L("Toptan Satış İade"), L("Verilen İade Konsinye"),
        L("Alınan Konsinye"), L("Alınan Hediye")}},
      {"TFormStokArtAzl", {L("Stok Artır"), L("Stok Azalt"), L("Devir"), L("Fire"), L("Sarf")}},
      {"TFormSiparis", {L("Toptan Gelen Sipariş"), L("Perakende Gelen Sipariş"), L("Verilen Sipariş")}},
      {"TFormProforma",
       {L("Toptan Gelen Proforma Fatura"), L("Perakende Gelen Proforma Fatura"), L("Verilen Proforma Fatura")}},
      {"TFormDepo_Transfer", {L("Depo Fişi")}},
      {"TFormCek", {L("Çek Alınması")}},
      {"",
       {L("Tahsilat"), L("Tediye"), L("Personel Maaş"), L("Genel Giderler"), L("Çek Ciro Edilmesi"), L("Çek İade Etme"),
        L("Çek Ciro Edildi"), L("toptan satış"), L("Toptan Satış "), QString()}},
  };
  for (const auto& w : windowsOf)
    for (const QString& kind : w.kinds) EXPECT_EQ(Evrak_Penceresi(kind), L(w.window)) << kind.toStdString();
}

TEST_P(EvrakAc, AnInvoiceOpensInANewWindowEachTimeOnItsRecord) {
  const qint64 fatura = document(L("Faturalı Toptan Satış"), L("F1"));
  line(fatura, L("A"));
  dialogs::Script script;
  // The document has a line, but 0 is passed for it: no particular line is asked for, so nothing
  // is warned about and Satir_No goes on as 0.
  Evrak_Ac(L("Faturalı Toptan Satış"), double(fatura), 0);
  Evrak_Ac(L("Faturalı Toptan Satış"), double(fatura), 0);
  EXPECT_TRUE(script.shown().isEmpty());

  ASSERT_EQ(requests.size(), 2);
  const WindowRequest& r = requests.at(0);
  EXPECT_EQ(r.windowClass, L("TFormSatis_Islem"));
  EXPECT_EQ(r.kind, L("Faturalı Toptan Satış"));
  EXPECT_EQ(r.caption, L("Faturalı Toptan Satış"));
  EXPECT_EQ(r.key, QVariant(fatura));
  EXPECT_EQ(r.extra.value(L("Satir_No")), QVariant(qint64(0)));
  EXPECT_EQ(r.showing, Showing::Child);
  ASSERT_EQ(frame.childWindows().size(), 2);  // two windows, each of its own
  // The object name is the registered class name without its leading T.
  EXPECT_EQ(frame.childWindows().at(0)->objectName(), L("FormSatis_Islem"));
}

// An order or a proforma opens its window, a new one each time, on its
// header and line.
TEST_P(EvrakAc, AnOrderOrProformaOpensItsWindowOnItsRecord) {
  const struct {
    const char *kind, *window;
  } cases[] = {
      {"Toptan Gelen Sipariş", "TFormSiparis"},
      {"Perakende Gelen Sipariş", "TFormSiparis"},
      {"Verilen Sipariş", "TFormSiparis"},
      {"Toptan Gelen Proforma Fatura", "TFormProforma"},
      {"Perakende Gelen Proforma Fatura", "TFormProforma"},
      {"Verilen Proforma Fatura", "TFormProforma"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The counter gives B1 to B6 and, below, S1 to S6, which keeps the lookups by number and by
    // code unambiguous while all six documents stay in the tables.
    const qint64 kayit = document(L(c.kind), QStringLiteral("B%1").arg(++n));
    const qint64 satir = line(kayit, QStringLiteral("S%1").arg(n));
    // Clears the record of requests but closes no window, so the windows add up over the loop to
    // the six counted at the end.
    requests.clear();
    dialogs::Script script;
    Evrak_Ac(L(c.kind), double(kayit), double(satir));
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_EQ(requests.size(), 1);
    const WindowRequest& r = requests.at(0);
    EXPECT_EQ(r.windowClass, L(c.window));
    EXPECT_EQ(r.kind, L(c.kind));
    EXPECT_EQ(r.key, QVariant(kayit));
    EXPECT_EQ(r.extra.value(L("Satir_No")), QVariant(satir));
    EXPECT_EQ(r.showing, Showing::Child);
  }
  EXPECT_EQ(frame.childWindows().size(), 6);
}

TEST_P(EvrakAc, AMissingHeaderOrLineIsToldAndTheWindowOpensAnyway) {
  const qint64 irsaliye = document(L("Toptan Satış"), L("I1"));
  const qint64 satir = line(irsaliye, L("A"));
  const qint64 fis = document(L("Stok Artır"), L("S1"));
  const qint64 fisSatiri = line(fis, L("B"));
  // Serves as both a missing header and a missing line: the tables hold two of each, numbered far
  // below this.
  const qint64 yok = fis + 1000;
  // A line counts as found only under the header asked for: `satir` exists but belongs to
  // `irsaliye`, so asking for it with `fis` warns. With the header missing too there is still one
  // warning, not two.
  const struct {
    const char* name;
    QString kind;
    qint64 kayitNo, satirNo;
    int warnings;
  } cases[] = {
      {"header and line", L("Toptan Satış"), irsaliye, satir, 0},
      {"header, no line asked", L("Stok Artır"), fis, 0, 0},
      {"no such header", L("Toptan Satış"), yok, 0, 1},
      {"no such header, nor its line: told once", L("Faturalı Alış"), yok, satir, 1},
      {"no such line", L("Stok Artır"), fis, yok, 1},
      {"a line of another document", L("Stok Artır"), fis, satir, 1},
      {"its own line", L("Stok Artır"), fis, fisSatiri, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    requests.clear();
    // A new script for each case, so the warnings of an earlier case are not counted again.
    dialogs::Script script;
    Evrak_Ac(c.kind, double(c.kayitNo), double(c.satirNo));
    // Builds a list of c.warnings copies of the text: an empty list for 0, one entry for 1.
    EXPECT_EQ(warnings(script), QStringList(QVector<QString>(c.warnings, kWarning).toList()));
    ASSERT_EQ(requests.size(), 1);  // opened all the same, on the number asked for
    EXPECT_EQ(requests.at(0).windowClass, Evrak_Penceresi(c.kind));
    EXPECT_EQ(requests.at(0).key, QVariant(c.kayitNo));
    EXPECT_EQ(requests.at(0).extra.value(L("Satir_No")), QVariant(c.satirNo));
  }
}

// A transfer is found by the line the list names in Acilacak_Kayit_No,
// negated; the numbers of the call are not looked at.
TEST_P(EvrakAc, ATransferIsFoundByItsNegatedLine) {
  db->exec(
      L("INSERT INTO Transfer_Depo_Alt (Stok_Kodu, Birim, Doviz, Kdv_Oran, Kdv_Durum) "
        "VALUES ('A', 'Adet', 'TL', 18, 'Dahil')"));
  // The table holds this one row, so no condition is needed to get its number.
  const qint64 transfer = db->scalar(L("SELECT Kayit_no FROM Transfer_Depo_Alt")).toLongLong();
  const struct {
    int acilacak;
    // With a transfer numbered 1, the cases are -1, which is found, -51, which names a line that
    // does not exist and warns once, and 0, which names none and stays silent. The window opens in
    // all three.
    int warnings;
  } cases[] = {{int(-transfer), 0}, {int(-transfer - 50), 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acilacak);
    requests.clear();
    // Evrak_Ac takes the transfer from this global, so it has to be set before the call.
    Acilacak_Kayit_No = c.acilacak;
    dialogs::Script script;
    Evrak_Ac(L("Depo Fişi"), 12345, 678);
    EXPECT_EQ(warnings(script).size(), c.warnings);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).windowClass, L("TFormDepo_Transfer"));
    // The number is handed to the window still negated, as the list set it.
    EXPECT_EQ(requests.at(0).extra.value(L("Acilacak_Kayit_No")), QVariant(c.acilacak));
  }
}

TEST_P(EvrakAc, AWindowNotInTheProgramSaysSoNamingTheKind) {
  windows::clearRegistry();
  dialogs::Script script;
  Evrak_Ac(L("Toptan Satış"), 999, 5);  // the record is not looked for: no window would show it
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Information);
  EXPECT_EQ(script.shown().at(0).text, L("\"Toptan Satış\" penceresi programın bu sürümünde henüz yok."));
  EXPECT_EQ(script.shown().at(0).caption, L("Toptan Satış"));
  EXPECT_TRUE(frame.childWindows().isEmpty());
}

TEST_P(EvrakAc, KindsWithoutADocumentDoNothing) {
  // A document that exists, so the silence below comes from the kinds and not from a record that
  // could not be found.
  const qint64 fatura = document(L("Faturalı Toptan Satış"), L("F1"));
  dialogs::Script script;
  for (const QString& kind : {L("Tahsilat"), L("Tediye"), L("Personel Maaş"), L("Genel Giderler"),
                              L("Çek Ciro Edilmesi"), L("Çek İade Etme"), L("faturalı toptan satış"), QString()})
    Evrak_Ac(kind, double(fatura), 0);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_TRUE(requests.isEmpty());
  EXPECT_TRUE(frame.childWindows().isEmpty());
}

TEST_P(EvrakAc, ASecondChequeIsShownInTheOpenChequeWindowBroughtToTheFront) {
  const qint64 birinci = cheque(L("C1"));
  const qint64 ikinci = cheque(L("C2"));
  const qint64 ikinciSatir = chequeLine(ikinci, L("P2"));
  dialogs::Script script;
  Evrak_Ac(L("Çek Alınması"), double(birinci), 0);
  ASSERT_EQ(requests.size(), 1);
  auto* window = qobject_cast<StandIn*>(windows::findOpen(L("TFormCek")));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(requests.at(0).key, QVariant(birinci));

  // Another window comes in front of it.
  QWidget* other = frame.addChild(new QWidget);
  // Added straight to the frame, not through the registry, so `requests` stays at one.
  frame.activate(other);
  ASSERT_EQ(frame.activeChild(), other);

  Evrak_Ac(L("Çek Alınması"), double(ikinci), double(ikinciSatir));
  EXPECT_EQ(requests.size(), 1);  // no second cheque window
  ASSERT_EQ(window->shown.size(), 1);
  // A reference into the window's list: another showRecord may move its elements, so it is read
  // before the next Evrak_Ac. The map holds kind, caption and key side by side with the extra
  // value Satir_No.
  const QVariantMap& r = window->shown.at(0);
  EXPECT_EQ(r.value(L("kind")), QVariant(L("Çek Alınması")));
  EXPECT_EQ(r.value(L("caption")), QVariant(L("Çek Alınması")));
  EXPECT_EQ(r.value(L("key")), QVariant(ikinci));
  EXPECT_EQ(r.value(L("Satir_No")), QVariant(ikinciSatir));
  EXPECT_EQ(frame.activeChild(), window);
  EXPECT_TRUE(script.shown().isEmpty());

  // A line that is not on the cheque is told, and the window still comes.
  frame.activate(other);
  // `ikinciSatir` belongs to the second cheque, so it is missing on the first. The script has run
  // since the start of the test, and this is the first dialog in it.
  Evrak_Ac(L("Çek Alınması"), double(birinci), double(ikinciSatir));
  EXPECT_EQ(warnings(script), QStringList{kWarning});
  EXPECT_EQ(window->shown.size(), 2);
  EXPECT_EQ(frame.activeChild(), window);

  // Once it is closed, the next cheque opens a new window.
  closeWindow(window);
  // Carries out the posted deletion now, so the closed window can no longer be found as open.
  // `window` must not be used after this.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Evrak_Ac(L("Çek Alınması"), double(ikinci), 0);
  // One request from the first cheque and one from this last call; the two calls in between reused
  // the open window and added none.
  EXPECT_EQ(requests.size(), 2);
}

#include "Evrak_AcTest.moc"
