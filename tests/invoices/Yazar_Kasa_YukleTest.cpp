// The cash-register import, opened by the cash-sale invoice window's "Yazar
// Kasadan Bilgi Al" on a whole company of each engine: the file cut by its
// layout, the lines split into invoices by the limit, each invoice opened
// with its first line, the skipped top lines, the quantity's decimals, the
// barcode rules and the refused lines told by their line numbers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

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
#include "invoices/Yazar_Kasa_Yukle.h"
#include "data/StockLocks.h"
#include "fixtures/Invariants.h"
#include "platform/Workstation.h"

namespace {

class Yazar_Kasa : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    registerCommonWindows();
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Express_Cari_Kod='M1', Yazar_Kasa_Yol=:y"),
             {{L("y"), folder.path()}});
    DataModule2->TableSistem.requery();
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal, "
               "Barkod) VALUES ('K1', 'Elma', 'Adet', 'False', 10, 'TL', 'Dahil Değil', 0, '900001'), "
               "('K2', 'Armut', 'Adet', 'False', 20, 'TL', 'Dahil Değil', 0, '2345')"));
    db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('900001', 'K1')"));
    unit(L("K1"), L("Adet"), 1);
    unit(L("K2"), L("Adet"), 1);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Peşin', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    // The barcode in characters 1-6, the quantity with two decimals in 8-13.
    db->exec(L("INSERT INTO Yazar_Kasa_Entg (Makro_Adi, Kasa_Kodu, Kasa_No, COM_1, Oku_Yaz, Tablo_Yaz, Dosya_Adi, "
               "Ust_Ten) VALUES ('Kasa', 'K-01', '7', 'COM3', 'Oku', 'True', 'kasa.txt', 0)"));
    const qint64 tanim = db->scalar(L("SELECT MAX(Kayit_no) FROM Yazar_Kasa_Entg")).toLongLong();
    db->exec(L("INSERT INTO Yazar_Kasa_Tablo (Islem_no, Alan_Adi, Gorunur_Ad, Sayisal, Sira_No, Baslangic, Son, "
               "Ondalik_HAne, Sol_Trim) VALUES (:t, 'Barkod', 'Barkod', 'False', 1, 1, 6, 0, 'Trim'), "
               "(:t, 'Miktar', 'Miktar', 'True', 2, 8, 6, 2, '')"),
             {{L("t"), tanim}});
  }

  QTemporaryDir folder;

  void limit(const char* n) {
    db->exec(L("UPDATE Sistem SET Express_Limit=:n"), {{L("n"), L(n)}});
    DataModule2->TableSistem.requery();
  }
  void file(const QStringList& lines, int ustTen = 0) {
    QFile f(QDir(folder.path()).filePath(L("kasa.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join(L("\r\n")).toUtf8() + "\r\n");
    db->exec(L("UPDATE Yazar_Kasa_Entg SET Ust_Ten=:u"), {{L("u"), ustTen}});
  }

  // The cash-sale window of the main window's command.
  TFormSatis_Islem* open() {
    mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ExpressKasa1Click")));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Belge_No);
    return w;
  }

  // "Yazar Kasadan Bilgi Al", "Bilgileri Al" pressed in it; what the
  // window showed.
  struct Seen {
    QString kasaKodu, kasaNo, port;
    QStringList reddedilen;
  };
  Seen import(TFormSatis_Islem* w, dialogs::Script& script) {
    Seen seen;
    script.onDialog([&](QDialog& d) {
      auto* k = qobject_cast<TFormYazar_Kasa_Mod*>(&d);
      EXPECT_NE(k, nullptr) << d.objectName().toStdString();
      if (!k) return int(QDialog::Rejected);
      d.show();
      QApplication::setActiveWindow(&d);
      seen.kasaKodu = k->Edit1->text();
      seen.kasaNo = k->Edit2->text();
      seen.port = k->ComboBox1->currentText();
      QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
      seen.reddedilen = k->reddedilenler;
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
        d.grab().save(QString::fromLocal8Bit(dir) + L("/Yazar_Kasa_Mod.png"));
      QTest::keyClick(&d, Qt::Key_Escape);
      return d.result();
    });
    EXPECT_TRUE(w->YazarKasa1->isEnabled());
    w->YazarKasa1->trigger();
    return seen;
  }

  // The cash-sale invoices in order, each as its lines "code quantity".
  QStringList invoices() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT h.Kayit_No, a.Mal_Kodu, a.Miktar FROM Satis_Islem h LEFT JOIN Satis_Alt a ON "
                             "a.Islem_No = h.Kayit_No WHERE h.Islem_Turu = :t ORDER BY h.Kayit_No, a.Kayit_No"),
                           {{L("t"), Islem_Express_Kasa}});
    qint64 last = -1;
    while (q.next()) {
      if (q.value(0).toLongLong() != last) out << QString();
      last = q.value(0).toLongLong();
      const QString line = q.value(1).isNull() ? QString() : L("%1 %2").arg(q.value(1).toString()).arg(q.value(2).toDouble());
      out.last() = QString(out.last() + L(" ") + line).trimmed();
    }
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Yazar_Kasa);

TEST_P(Yazar_Kasa, TheLimitSplitsTheLinesIntoInvoicesWithoutAnEmptyOne) {
  const struct {
    const char* limit;
    int lines;
    QStringList invoices;
  } cases[] = {
      {"3", 6, {L("K1 1 K1 2"), L("K1 3 K1 4"), L("K1 5 K1 6")}},
      {"0", 3, {L("K1 1"), L("K1 2"), L("K1 3")}},
      {"1", 2, {L("K1 1"), L("K1 2")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    limit(c.limit);
    QStringList lines;
    for (int i = 1; i <= c.lines; ++i) lines << L("900001 %1").arg(i * 100, 6, 10, QLatin1Char('0'));
    file(lines);
    TFormSatis_Islem* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    const Seen seen = import(w, script);
    EXPECT_EQ(seen.kasaKodu, L("K-01"));
    EXPECT_EQ(seen.kasaNo, L("7"));
    EXPECT_EQ(seen.port, L("COM3"));
    EXPECT_TRUE(seen.reddedilen.isEmpty()) << seen.reddedilen.join(L("\n")).toStdString();
    EXPECT_EQ(invoices(), c.invoices);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Two heading lines skipped; "000150" with two decimals is 1.50; a
// six-character barcode beginning with "0" found by its tail "2345"; a line
// without barcode, and one the line's check refuses at its save (with the
// check's own words), refused by their numbers and written to the error
// list.
TEST_P(Yazar_Kasa, TopLinesDecimalsBarcodeTailsAndRefusedLines) {
  limit("10");
  file({L("KASA RAPORU"), L("------"), L("012345 000150"), L("       000100"), L("900001 000200"),
        L("900001 000000")},
       2);
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  const Seen seen = import(w, script);
  EXPECT_EQ(invoices(), QStringList{L("K2 1.5 K1 2")});
  EXPECT_EQ(seen.reddedilen, (QStringList{L("4. satır: Barkod boş."),
                                          L("6. satır: Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!")}));
  bool told = false;
  for (const dialogs::Shown& s : script.shown()) told |= s.kind == dialogs::Kind::Warning && s.text.contains(L("4. satır"));
  EXPECT_TRUE(told);
  QFile errors(workstation::path(L("ErrorBalmoKasa.Txt")));
  ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(errors.readAll()).trimmed(),
            L("ERROR 4. satır: Barkod boş.\r\nERROR 6. satır: Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!"));
}

// A file that cannot be read is told; no invoice is made and the error
// list is still written, empty.
TEST_P(Yazar_Kasa, AMissingFileIsToldAndWritesNothing) {
  limit("10");
  QFile stale(workstation::path(L("ErrorBalmoKasa.Txt")));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
  stale.write("ERROR 9. satır: eski\r\n");
  stale.close();
  db->exec(L("UPDATE Yazar_Kasa_Entg SET Dosya_Adi='yok.txt'"));
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  const int before = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt();
  dialogs::Script script;
  import(w, script);
  bool told = false;
  for (const dialogs::Shown& s : script.shown()) told |= s.text.startsWith(L("Dosya Okunamadı...!"));
  EXPECT_TRUE(told);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), before);
  QFile errors(workstation::path(L("ErrorBalmoKasa.Txt")));
  ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
  EXPECT_TRUE(errors.readAll().isEmpty());
}

// The barcode field by its first character.
TEST_P(Yazar_Kasa, BarcodeRules) {
  const struct {
    const char* line;
    int son;  // the field's width from the first character
    const char* alan;
    const char* deger;
  } cases[] = {
      {"4ab123456789012", 6, "Barkod", "b12345678901"},   // 12 from the third character
      {"1xxxxx12345678", 6, "Barkod", "12345678"},        // 8 from the seventh
      {"5xxxxxxx654321", 6, "Barkod", "654321"},          // 6 from the ninth
      {"0123456789012345", 16, "Barkod", "1234567890123"}, // 13 from the second
      {"012345", 6, "Mal_Kodu", "K2"},                    // the tail "2345" is K2's
      {"099999", 6, "Barkod", "099999"},                  // no tail found: the field
      {"  ABC1", 6, "Barkod", "ABC1"},                    // leading blanks trimmed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const QVector<Yazar_Kasa_Alani> duzen{{L("Barkod"), L("Barkod"), false, true, 1, c.son, 0}};
    const Yazar_Kasa_Satiri s = Yazar_Kasa_Coz(L(c.line), 1, duzen);
    EXPECT_TRUE(s.hata.isEmpty());
    ASSERT_EQ(s.alanlar.size(), 1);
    EXPECT_EQ(s.alanlar.at(0).first, L(c.alan));
    EXPECT_EQ(s.alanlar.at(0).second.toString(), L(c.deger));
  }
  // "027" of another length ends the layout there.
  const QVector<Yazar_Kasa_Alani> iki{{L("Barkod"), L("Barkod"), false, false, 1, 8, 0},
                                     {L("Miktar"), L("Miktar"), true, false, 10, 3, 0}};
  EXPECT_TRUE(Yazar_Kasa_Coz(L("0271234  005"), 1, iki).alanlar.isEmpty());
  EXPECT_EQ(Yazar_Kasa_Coz(L("ABC       x5"), 1, iki).hata, L("Miktar alanındaki \"x5\" bir sayı değil."));
}

// The items of an invoice's lines are known before it is written (a code
// field names its item, a barcode the item it belongs to, the later field
// winning) and all locked when its header is made, before its number is
// drawn or a line written.
TEST_P(Yazar_Kasa, TheItemsOfAnInvoiceAreLockedBeforeItsHeader) {
  const auto satir = [](QVector<QPair<QString, QVariant>> alanlar) {
    Yazar_Kasa_Satiri s;
    s.alanlar = alanlar;
    return s;
  };
  const struct {
    const char* what;
    QVector<Yazar_Kasa_Satiri> lines;
    QStringList items;
  } cases[] = {
      {"barcode", {satir({{L("Barkod"), L("900001")}})}, {L("K1")}},
      {"code", {satir({{L("Mal_Kodu"), L("k2")}})}, {L("K2")}},
      {"unknown barcode", {satir({{L("Barkod"), L("777")}})}, {}},
      {"the later field wins", {satir({{L("Mal_Kodu"), L("K2")}, {L("Barkod"), L("900001")}})}, {L("K1")}},
      {"two lines", {satir({{L("Barkod"), L("900001")}}), satir({{L("Mal_Kodu"), L("K2")}})}, {L("K1"), L("K2")}},
  };
  for (const auto& c : cases) EXPECT_EQ(Yazar_Kasa_Kalemleri(*db, c.lines), c.items) << c.what;

  limit("10");
  file({L("900001 000100"), L("012345 000200")});
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  Connection& conn = w->belge->connection();
  Dataset& h = w->belge->TableSatis_Isl_Irs;
  QStringList heldAtHeader;
  int headers = 0;
  const int listener = h.addListener([&](DataEvent e, Field*) {
    if (e != DataEvent::StateChanged || h.state() != DatasetState::Insert) return;
    ++headers;
    EXPECT_GT(conn.transactionDepth(), 0);
    for (const char* k : {"K1", "K2"})
      if (holdsStockItem(conn, L(k))) heldAtHeader << L(k);
  });
  dialogs::Script script;
  const Seen seen = import(w, script);
  h.removeListener(listener);
  EXPECT_TRUE(seen.reddedilen.isEmpty()) << seen.reddedilen.join(L("\n")).toStdString();
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(heldAtHeader, (QStringList{L("K1"), L("K2")}));
  EXPECT_EQ(invoices(), QStringList{L("K1 1 K2 2")});
}

// The third line of an invoice is refused by the database after its row is
// written: by its item's card, which takes no stock change, or by the
// invoice's account row, which takes no total with it. That line alone is
// taken back and told, the invoice keeps its other lines, the line after it
// takes its place, and the next invoice gets nothing of it: the rows, the
// stock, the account rows and the totals agree.
TEST_P(Yazar_Kasa, ALineRefusedAtItsSaveLeavesTheOtherLinesOfItsInvoice) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
             "VALUES ('K3', 'Kiraz', 'Adet', 'False', 30, 'TL', 'Dahil Değil', 0)"));
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('900003', 'K3')"));
  unit(L("K3"), L("Adet"), 1);
  const struct {
    const char* what;
    const char* table;
    const char* when;  // the row refused
    const char* limit;
    QStringList invoices;
    QVector<double> totals;
  } cases[] = {
      // Three lines an invoice: the fourth line comes in for the third.
      {"the item's stock", "Stok", "NEW.Mal_Kodu = 'K3'", "4", {L("K1 1 K1 2 K2 4"), L("K1 5 K2 6")}, {110, 170}},
      {"the account row", "Cari", "NEW.Cari_Borc = 120", "4", {L("K1 1 K1 2 K2 4"), L("K1 5 K2 6")}, {110, 170}},
      // An invoice a line: the refused line's invoice is not kept.
      {"an invoice of its own", "Stok", "NEW.Mal_Kodu = 'K3'", "0",
       {L("K1 1"), L("K1 2"), L("K2 4"), L("K1 5"), L("K2 6")}, {10, 20, 80, 50, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("DELETE FROM Cari"));
    db->exec(L("DELETE FROM GCari"));
    db->exec(L("DELETE FROM Depo_Stoklari"));
    db->exec(L("UPDATE Stok SET Cikan_Mal = 0, Kalan_Mal = 0"));
    if (GetParam() == Engine::SQLite) {
      for (const char* op : {"INSERT", "UPDATE"})
        db->exec(L("CREATE TRIGGER Ret_%1 BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'Ret tetikleyicisi'); END")
                     .arg(L(op), L(c.table), L(c.when)));
    } else {
      db->exec(L("CREATE FUNCTION Ret() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN IF %1 THEN RAISE EXCEPTION 'Ret tetikleyicisi'; END IF; RETURN NEW; END $$")
                   .arg(L(c.when)));
      db->exec(L("CREATE TRIGGER Ret BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION Ret()").arg(L(c.table)));
    }
    limit(c.limit);
    file({L("900001 000100"), L("900001 000200"), L("900003 000300"), L("012345 000400"), L("900001 000500"),
          L("012345 000600")});
    TFormSatis_Islem* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    const Seen seen = import(w, script);
    if (GetParam() == Engine::SQLite) {
      for (const char* op : {"INSERT", "UPDATE"}) db->exec(L("DROP TRIGGER Ret_%1").arg(L(op)));
    } else {
      db->exec(L("DROP TRIGGER Ret ON %1").arg(L(c.table)));
      db->exec(L("DROP FUNCTION Ret()"));
    }

    EXPECT_EQ(invoices(), c.invoices);
    ASSERT_EQ(seen.reddedilen, QStringList{L("3. satır: Satır veritabanına yazılamadı.")});
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("\n")).toStdString();
    const auto sold = [&](const char* kod) {
      return db->scalar(L("SELECT Cikan_Mal FROM Stok WHERE Mal_Kodu = :k"), {{L("k"), L(kod)}}).toDouble();
    };
    EXPECT_EQ(sold("K1"), 8);
    EXPECT_EQ(sold("K2"), 10);
    EXPECT_EQ(sold("K3"), 0);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu = 'K3'")).toInt(), 0);
    // Each invoice's account rows hold its own total, no more.
    QSqlQuery& q = db->run(L("SELECT Kayit_No, Genel_Toplam FROM Satis_Islem WHERE Islem_Turu = :t ORDER BY Kayit_No"),
                           {{L("t"), Islem_Express_Kasa}});
    QVector<QPair<qint64, double>> headers;
    while (q.next()) headers.push_back({q.value(0).toLongLong(), q.value(1).toDouble()});
    db->release(q);
    ASSERT_EQ(headers.size(), c.totals.size());
    for (int i = 0; i < headers.size(); ++i) EXPECT_DOUBLE_EQ(headers.at(i).second, c.totals.at(i));
    for (const auto& [kayitNo, toplam] : headers) {
      SCOPED_TRACE(kayitNo);
      const QStringList totals = fixtures::documentTotalFaults(*db, kayitNo);
      EXPECT_TRUE(totals.isEmpty()) << totals.join(L("\n")).toStdString();
      EXPECT_DOUBLE_EQ(db->scalar(L("SELECT COALESCE(SUM(Cari_Borc), 0) FROM Cari WHERE Ana_Table = :n"),
                                  {{L("n"), QString::number(kayitNo)}})
                           .toDouble(),
                       toplam);
    }
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
    // The window shows the last invoice as the database holds it.
    Dataset& lines = w->belge->TableSatis_Alt_Irs;
    EXPECT_EQ(w->belge->kayitNo(), headers.last().first);
    EXPECT_EQ(lines.recordCount(), c.invoices.last().count(L(" ")) / 2 + 1);
    EXPECT_FALSE(lines.editing());
    EXPECT_DOUBLE_EQ(w->belge->TableSatis_Isl_Irs.field(L("Genel_Toplam")).asFloat(), c.totals.last());
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A code or barcode no card has refuses its line before the window sees it:
// no question, item search or warning opens, whatever the settings ask for,
// and no invoice is made for it. The register's name of an item found goes
// onto the line after the card's fill, and opens no name search either.
TEST_P(Yazar_Kasa, AnUnknownCodeOrBarcodeIsRefusedWithoutAWindow) {
  const qint64 tanim = db->scalar(L("SELECT MAX(Kayit_no) FROM Yazar_Kasa_Entg")).toLongLong();
  const struct {
    const char* what;
    const char* alan;      // the field of characters 1-6
    const char* benzeri;   // Sistem.Stok_Benzeri_Bul: "False" asks, anything else searches
    const char* line;
    QStringList refused;
    QStringList invoices;
  } cases[] = {
      {"unknown barcode", "Barkod", "True", "777777 000100 ERIK",
       {L("1. satır: Ürün bulunamadı (Barkod: 777777).")}, {}},
      {"unknown code, search", "Mal_Kodu", "True", "ZZZ    000100 ERIK",
       {L("1. satır: Ürün bulunamadı (Ürün Kodu: ZZZ).")}, {}},
      {"unknown code, question", "Mal_Kodu", "False", "zzz    000100 ERIK",
       {L("1. satır: Ürün bulunamadı (Ürün Kodu: ZZZ).")}, {}},
      {"known code with a name", "Mal_Kodu", "True", "k2     000100 ERIK", {}, {L("K2 1")}},
  };
  // The name before the code in the layout's order.
  db->exec(L("INSERT INTO Yazar_Kasa_Tablo (Islem_no, Alan_Adi, Gorunur_Ad, Sayisal, Sira_No, Baslangic, Son, "
             "Ondalik_HAne, Sol_Trim) VALUES (:t, 'Mal_Adi', 'Ürün Adı', 'False', 0, 15, 4, 0, 'Trim')"),
           {{L("t"), tanim}});
  db->exec(L("UPDATE Sistem SET Barkodsuzu_Uyar='True'"));
  limit("10");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("UPDATE Sistem SET Stok_Benzeri_Bul=:b"), {{L("b"), L(c.benzeri)}});
    DataModule2->TableSistem.requery();
    db->exec(L("UPDATE Yazar_Kasa_Tablo SET Alan_Adi=:a WHERE Sira_No = 1"), {{L("a"), L(c.alan)}});
    file({L(c.line)});
    TFormSatis_Islem* w = open();
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    const Seen seen = import(w, script);
    EXPECT_EQ(seen.reddedilen, c.refused);
    EXPECT_EQ(invoices(), c.invoices);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("\n")).toStdString();
    QStringList shown;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog || s.text != L("FormYazar_Kasa_Mod")) shown << s.caption + L(": ") + s.text;
    EXPECT_EQ(shown.size(), c.refused.isEmpty() ? 0 : 1) << shown.join(L("\n")).toStdString();
    if (!c.invoices.isEmpty())
      EXPECT_EQ(db->scalar(L("SELECT Mal_Adi FROM Satis_Alt")).toString(), L("ERIK"));
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// What the refused list says of a database's or a dataset's failure: Turkish
// words without the engine's text, the statement or the dataset's name.
TEST(Yazar_Kasa_Nedeni, TurkishWordsOnly) {
  const struct {
    DatabaseError error;
    const char* reason;
  } cases[] = {
      {DatabaseError(L("Veritabanı komutu çalıştırılamadı: no such column: Satis_Alt.X\nUPDATE Satis_Alt SET X = 1")),
       "Satır veritabanına yazılamadı."},
      {DatabaseError(L("Veritabanı komutu çalıştırılamadı: UNIQUE constraint failed: Satis_Alt.Kayit_No\nINSERT"),
                     DatabaseError::Cause::UniqueKey),
       "Satır veritabanına yazılamadı: aynı kayıt zaten var."},
      {DatabaseError(L("TableSatis_Alt_Irs: Kaydedilecek kayıt artık listede yok")),
       "Kaydedilecek kayıt artık listede yok"},
      {DatabaseError(L("Aynı kayıtlar başka bir iş istasyonunda aynı anda kaydedildiği için işlem tamamlanamadı")),
       "Aynı kayıtlar başka bir iş istasyonunda aynı anda kaydedildiği için işlem tamamlanamadı"},
  };
  for (const auto& c : cases) EXPECT_EQ(Yazar_Kasa_Veritabani_Nedeni(c.error), L(c.reason)) << c.reason;
  EXPECT_EQ(Yazar_Kasa_Nedeni(L("Mal_Adi alanı en çok 50 karakter alabilir."), {{L("mal_adi"), L("Ürün Adı")}}),
            L("Ürün Adı alanı en çok 50 karakter alabilir."));
}

TEST(Yazar_Kasa_Sayi, BothDecimalMarks) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"1,50", 1.5}, {"1.50", 1.5}, {"1.234,50", 1234.5}, {"1,234.50", 1234.5}, {"12", 12.0},
               {"abc", std::nullopt}, {"", std::nullopt}, {"1,2,3", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Yazar_Kasa_Sayi(L(c.text)), c.value) << c.text;
}

}  // namespace
