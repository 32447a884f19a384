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
// without barcode refused by its number and written to the error list.
TEST_P(Yazar_Kasa, TopLinesDecimalsBarcodeTailsAndRefusedLines) {
  limit("10");
  file({L("KASA RAPORU"), L("------"), L("012345 000150"), L("       000100"), L("900001 000200")}, 2);
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  const Seen seen = import(w, script);
  EXPECT_EQ(invoices(), QStringList{L("K2 1.5 K1 2")});
  EXPECT_EQ(seen.reddedilen, QStringList{L("4. satır: Barkod boş.")});
  bool told = false;
  for (const dialogs::Shown& s : script.shown()) told |= s.kind == dialogs::Kind::Warning && s.text.contains(L("4. satır"));
  EXPECT_TRUE(told);
  QFile errors(workstation::path(L("ErrorBalmoKasa.Txt")));
  ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(errors.readAll()).trimmed(), L("ERROR 4. satır: Barkod boş."));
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

TEST(Yazar_Kasa_Sayi, BothDecimalMarks) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"1,50", 1.5}, {"1.50", 1.5}, {"1.234,50", 1234.5}, {"1,234.50", 1234.5}, {"12", 12.0},
               {"abc", std::nullopt}, {"", std::nullopt}, {"1,2,3", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Yazar_Kasa_Sayi(L(c.text)), c.value) << c.text;
}

}  // namespace
