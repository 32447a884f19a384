// The stock data pull on a whole company of each engine, opened as the user
// opens it (the stock card, Ctrl+F9 as an administrator, "Dis. V. Al"),
// with a second company database of this program as the main server: each
// item is pulled once per workstation through the card rules, with the
// workstation's group discount, saved here before it is marked there; and
// the three Access imports, each in one transaction that a refused row
// leaves unwritten.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "data/CurrentUser.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Passwords.h"
#include "fixtures/CompanyTemplate.h"
#include "fixtures/Invariants.h"
#include "fixtures/JetFile.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "import/DisVeriAl.h"
#include "import/ImportUnits.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "stock/StockWindows.h"
#include "stock/Stok_Tanim.h"

namespace {

using fixtures::JetType;

class DisVeriAl : public StockTest {
 protected:
  DisVeriAl() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    main = fixtures::newCompanyFromTemplate(GetParam(), mainDir.path());
    ASSERT_FALSE(main.company.isEmpty());
    Connection m(main.company);
    m.open();
    // A1 with a group the workstation's customer card has a discount on,
    // A2 without a group (a card here already), A3 with a group without one.
    m.exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Model, Birim, Satis_Fiyat1, Satis_Kur1, "
          "Kdv_Durum, Alis_Fiyat1, Alis_Kdv_Durum1, Kdv_Orani, Reyon) VALUES ('A1', 'KALEM MAVİ', 'kalem', 'bic', "
          "'cristal', 'Adet', 15, 'TL', 'Dahil', 10, 'Dahil Değil', 20, 'R1')"));
    m.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Satis_Fiyat1) VALUES ('A2', 'SİLGİ YENİ', 'Adet', 4)"));
    m.exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Birim) VALUES ('A3', 'DEFTER', 'kagit', 'Adet')"));
    m.exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Online_Isim) VALUES ('M1', 'C1', 'ŞUBE', 'SUBE1')"));
    m.exec(L("INSERT INTO Grup_Indirim (Grup_Kodu, Cari_Kod, Ind1) VALUES ('kalem', 'C1', 12.5)"));

    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Onceki_Mal_Alis) VALUES ('A2', 'SİLGİ ESKİ', 'Adet', 7)"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EURO', 35)"));
    ensureCaptionTables();  // as start-up does
    DataModule2->TableForm.close();
    settings(main.company, L("SUBE1"));
    windows::clearRegistry();
    registerStockWindows();
    registerDisVeriAlWindows();
  }

  void TearDown() override {
    delete form;
    form = nullptr;
    currentuser::signOut();
    windows::clearRegistry();
    StockTest::TearDown();
    if (!main.company.isEmpty()) {
      try {
        dropTestDatabase(main.company);
        dropTestDatabase(main.report);
      } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.message().toStdString();
      }
    }
  }

  // The main server's connection text and this workstation's name, read
  // again as the window reads them.
  void settings(const QString& remote, const QString& machine) {
    db->exec(L("UPDATE Sistem SET ANA_Makine_Remote = :r, Makine_Adi = :m"), {{L("r"), remote}, {L("m"), machine}});
    DataModule2->TableSistem.close();
  }

  // The pull window as the stock card's hidden button opens it, handed to
  // body while it shows; the answers body needs are queued on script.
  void withWindow(dialogs::Script& script, const std::function<void(TFormDisVeriAl&)>& body) {
    if (!form) {
      form = new TFormStok;
      showActive(form);
      CurrentUser admin;
      admin.kayitNo = 1;
      admin.userName = L("YÖNETİCİ");
      admin.administrator = true;
      currentuser::signIn(admin);
      form->DBEdit2->setFocus();
      QTest::keyClick(form->DBEdit2, Qt::Key_F9, Qt::ControlModifier);
    }
    ASSERT_TRUE(form->dxBarButtonDisVeri->isVisible());
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormDisVeriAl*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      shown = true;
      EXPECT_EQ(w->windowTitle(), L("Dışardan Veri Al"));
      showActive(w);
      body(*w);
      return int(QDialog::Rejected);
    });
    form->dxBarButtonDisVeri->trigger();
    EXPECT_TRUE(shown);
  }

  // A command reached as the user reaches it: Tab from where the window
  // leaves the focus (on "Serverdan Veri Al") to the button, then Space.
  static void pressButton(TFormDisVeriAl& w, QPushButton* b) {
    ASSERT_EQ(focused(), w.Button2);
    for (int i = 0; i < 6 && focused() != b; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(focused(), b);
    press(Qt::Key_Space);
    // Back where it began, for the next command.
    w.Button2->setFocus();
  }

  // Upper case in the letters a to z only, as the main server's lookups are
  // written.
  static QString dvaUpperForTest(const QString& text) {
    QString out = text;
    for (QChar& ch : out)
      if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ch = ch.toUpper();
    return out;
  }
  int count(const char* sql, const SqlParams& p = {}) { return db->scalar(L(sql), p).toInt(); }
  QVariant value(const char* sql, const SqlParams& p = {}) { return db->scalar(L(sql), p); }
  int onMain(const char* sql, const SqlParams& p = {}) {
    Connection m(main.company);
    m.open();
    return m.scalar(L(sql), p).toInt();
  }
  void execOnMain(const char* sql) {
    Connection m(main.company);
    m.open();
    m.exec(L(sql));
  }

  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog && m.kind != dialogs::Kind::OpenFile) out << m.caption + L(": ") + m.text;
    return out;
  }
  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }

  QString mdb(const char* name) { return files.filePath(L(name)); }

  QTemporaryDir mainDir, files;
  fixtures::CompanyStrings main;
  TFormStok* form = nullptr;
};

// One workstation pulls every item once: new cards through their rules, the
// card here updated, the discount of its customer card on the item with a
// discounted group only, the lookups added, a transfer row per item. A second
// pull copies nothing; another workstation name pulls them all again, its
// rows told apart by Client, and without a customer card of its own writes
// no discount.
TEST_P(DisVeriAl, EachWorkstationPullsEveryItemOnce) {
  dialogs::Script script;
  withWindow(script, [&](TFormDisVeriAl& w) {
    ASSERT_NE(w.mainServer(), nullptr);
    EXPECT_EQ(focused(), w.Button2);
    press(Qt::Key_Space);
    EXPECT_EQ(w.copied, 3);
    EXPECT_EQ(w.Label1->text(), L("İşlem Tamamlandı"));
    EXPECT_EQ(w.ProgressBar1->value(), 100);
    EXPECT_TRUE(w.Button2->isEnabled());
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      w.grab().save(QString::fromLocal8Bit(dir) + L("/DisVeriAl.png"));
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu IN ('A1', 'A2', 'A3')"), 3);
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'A1'").toString(), L("KALEM MAVİ"));
  EXPECT_EQ(value("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu = 'A1'").toString(), L("kalem"));
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu = 'A1'").toDouble(), 15);
  EXPECT_EQ(value("SELECT Reyon FROM Stok WHERE Mal_Kodu = 'A1'").toString(), L("R1"));
  EXPECT_DOUBLE_EQ(value("SELECT Onceki_Mal_Alis FROM Stok WHERE Mal_Kodu = 'A1'").toDouble(), 12.5);
  // Updated, not duplicated; no group, so its discount stays.
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'A2'").toString(), L("SİLGİ YENİ"));
  EXPECT_DOUBLE_EQ(value("SELECT Onceki_Mal_Alis FROM Stok WHERE Mal_Kodu = 'A2'").toDouble(), 7);
  // A group without a discount row: the new card's default.
  EXPECT_DOUBLE_EQ(value("SELECT COALESCE(Onceki_Mal_Alis, 0) FROM Stok WHERE Mal_Kodu = 'A3'").toDouble(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'KALEM'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'KAGIT'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Marka WHERE Marka = 'BIC'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Model WHERE Marka = 'BIC' AND Tipi = 'CRISTAL'"), 1);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Client = 'SUBE1' AND Modul = 'Stok'"), 3);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Key_Deger = 'A1' AND Fiyat1 = 15 AND "
                   "Fiyat1_Kdv = 'Dahil' AND Alis_Fiyat1 = 10 AND Alis_Fiyat1_Kdv = 'Dahil Değil'"),
            1);
  expectInvariants();

  {
    dialogs::Script again;
    withWindow(again, [&](TFormDisVeriAl& w) {
      press(Qt::Key_Space);
      EXPECT_EQ(w.copied, 0);
      EXPECT_EQ(w.Label1->text(), L("İşlem Tamamlandı"));
    });
    EXPECT_EQ(messages(again), QStringList());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 3);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans"), 3);

  execOnMain("UPDATE Grup_Indirim SET Ind1 = 30");
  settings(main.company, L("SUBE2"));
  {
    dialogs::Script other;
    withWindow(other, [&](TFormDisVeriAl& w) {
      press(Qt::Key_Space);
      EXPECT_EQ(w.copied, 3);
    });
    EXPECT_EQ(messages(other), QStringList());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 3);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Client = 'SUBE1'"), 3);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Client = 'SUBE2'"), 3);
  // No customer card stands for SUBE2: the discount is not written.
  EXPECT_DOUBLE_EQ(value("SELECT Onceki_Mal_Alis FROM Stok WHERE Mal_Kodu = 'A1'").toDouble(), 12.5);
  expectInvariants();
}

// A pulled item whose barcode a card here carries (as its own barcode or
// among its extra ones): a new card takes a barcode drawn here, a card here
// keeps the one it has; once the run ends it names each such item with the
// main server's barcode, the card carrying it and the barcode it now has. A
// barcode free here comes as it is.
TEST_P(DisVeriAl, APulledBarcodeACardHereCarriesIsNotTakenOver) {
  // The counter stands at 7000: "1", zeros, the counter, the check digit.
  db->exec(L("UPDATE Baslangic SET Barkod_Deger = 7000"));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Barkod) VALUES ('Y1', 'YEREL', 'Adet', 'B100')"));
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES ('EK7', 'Y1', 'True')"));
  db->exec(L("UPDATE Stok SET Barkod = 'A2KENDI' WHERE Mal_Kodu = 'A2'"));
  execOnMain("UPDATE Stok SET Barkod = 'B100' WHERE Mal_Kodu = 'A1'");
  execOnMain("UPDATE Stok SET Barkod = 'EK7' WHERE Mal_Kodu = 'A2'");
  execOnMain("UPDATE Stok SET Barkod = 'SERBEST' WHERE Mal_Kodu = 'A3'");
  dialogs::Script script;
  withWindow(script, [&](TFormDisVeriAl& w) {
    press(Qt::Key_Space);
    EXPECT_EQ(w.copied, 3);
  });
  EXPECT_EQ(messages(script),
            QStringList{L("Dışardan Veri Al: Barkodu Bu Şirkette Başka Bir Kartta Olan Ürünler Başka Barkodla "
                          "Aktarıldı:\n"
                          "A1 (KALEM MAVİ): ana makinedeki barkod B100 bu şirkette Y1 kartında; yeni barkod "
                          "1000000070002\n"
                          "A2 (SİLGİ YENİ): ana makinedeki barkod EK7 bu şirkette Y1 kartında; kartın barkodu "
                          "A2KENDI olarak kaldı")});
  EXPECT_EQ(value("SELECT Barkod FROM Stok WHERE Mal_Kodu = 'A1'").toString(), L("1000000070002"));
  EXPECT_EQ(value("SELECT Barkod FROM Stok WHERE Mal_Kodu = 'A2'").toString(), L("A2KENDI"));
  EXPECT_EQ(value("SELECT Barkod FROM Stok WHERE Mal_Kodu = 'A3'").toString(), L("SERBEST"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Barkod IN ('B100', 'EK7')"), 1);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Client = 'SUBE1'"), 3);
  expectInvariants();
}

// A mark the main server refuses stops the run after the item's card was
// saved here; the next pull takes the item again and updates that card.
TEST_P(DisVeriAl, AFailedMarkLeavesTheItemToBePulledAgain) {
  dialogs::Script script;
  withWindow(script, [&](TFormDisVeriAl& w) {
    int marks = 0;
    w.beforeMark = [&](const QString& code) {
      // While it runs nothing else starts, and the window stays open.
      ++marks;
      EXPECT_FALSE(w.Button2->isEnabled());
      EXPECT_FALSE(w.Button5->isEnabled());
      EXPECT_FALSE(w.Button6->isEnabled());
      w.pullFromServer();
      w.reject();
      EXPECT_TRUE(w.isVisible());
      if (code == L("A1")) throw DatabaseError(L("ana makine yazmayı reddetti"));
    };
    press(Qt::Key_Space);
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(w.copied, 0);
    EXPECT_TRUE(w.Button2->isEnabled());
    EXPECT_TRUE(w.Button6->isEnabled());
  });
  ASSERT_EQ(script.shown().size(), 2);  // the window, then the refusal
  EXPECT_TRUE(script.shown()[1].text.startsWith(L("Ürün Aktarıldı Ama Ana Makinede İşaretlenemedi: A1")))
      << script.shown()[1].text.toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'A1'"), 1);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'A3'"), 0);  // the run stopped there
  // The stock dataset shows every item again, as after a run that ended well.
  EXPECT_EQ(DataModule2->TableStok.recordCount(), count("SELECT COUNT(*) FROM Stok"));
  expectInvariants();

  execOnMain("UPDATE Stok SET Mal_Adi = 'KALEM KIRMIZI' WHERE Mal_Kodu = 'A1'");
  dialogs::Script again;
  withWindow(again, [&](TFormDisVeriAl& w) {
    press(Qt::Key_Space);
    EXPECT_EQ(w.copied, 3);
  });
  EXPECT_EQ(messages(again), QStringList());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'A1'"), 1);
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'A1'").toString(), L("KALEM KIRMIZI"));
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Client = 'SUBE1'"), 3);
  expectInvariants();
}

// A main server that cannot be opened is told once as the window opens,
// without the password the setting may hold; the window opens all the same
// and its pull copies nothing. An empty setting opens silently, and the pull
// says no main server is set.
TEST_P(DisVeriAl, AMainServerThatCannotBeOpenedIsToldOnce) {
  const QString failure =
      L("Veri Tabanı Bağlantısı: Diğer Veri Tabanına Bağlanırken Bir Sorunla "
        "Karşılaşıldı...!\nAyarlarınızı Kontrol Ediniz...!");
  struct Case {
    QString remote;
    QStringList opening;  // what the window's opening says
    QString pull;         // what the pull then says first
  };
  const QVector<Case> cases = {
      {L("sqlite:") + QDir(files.path()).filePath(L("yok/Sirket.db")), {failure}, failure},
      {L("postgresql://kullanici:gizli123@127.0.0.1:1/yok"), {failure}, failure},
      {L("ANAMAKINE\\SQLEXPRESS"), {failure}, failure},
      {companyString, {failure}, failure},  // this company's own database
      {QString(), {}, L("Dışardan Veri Al: Uzaktaki Ana Makine Tanımlı Değil...!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote.toStdString());
    settings(c.remote, L("SUBE1"));
    dialogs::Script script;
    QStringList opening;
    withWindow(script, [&](TFormDisVeriAl& w) {
      opening = messages(script);
      EXPECT_EQ(w.mainServer(), nullptr);
      press(Qt::Key_Space);
      const QStringList after = messages(script).mid(opening.size());
      ASSERT_FALSE(after.isEmpty());
      EXPECT_TRUE(after.first().startsWith(c.pull)) << after.first().toStdString();
    });
    EXPECT_EQ(opening, c.opening);
    for (const QString& m : messages(script)) EXPECT_FALSE(m.contains(L("gizli123")));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 1);
  expectInvariants();
}

// The first Access file: cards appended with upper-case codes and names,
// the prices, currency and VAT of the row, and the group, brand and model
// lists completed; "İşlem Bitti" at the end. A file with a code already here
// is refused naming its row, and nothing of it is written.
TEST_P(DisVeriAl, TheFirstAccessFileAppendsCardsAndRefusesAKnownCode) {
  const QList<fixtures::JetColumn> columns = {{L("Kod"), JetType::Text},       {L("Stok_Adi"), JetType::Text},
                                              {L("Alan5"), JetType::Text},     {L("Alan6"), JetType::Text},
                                              {L("Alan7"), JetType::Text},     {L("S_Doviz"), JetType::Text},
                                              {L("Memo"), JetType::Text},      {L("S_Fiyat"), JetType::Double},
                                              {L("A_Fiyat"), JetType::Double}, {L("Kdv"), JetType::Double}};
  fixtures::writeJetFile(
      mdb("BalmoStok.mdb"), L("Stok"), columns,
      {{L("k1"), L("çay bardağı"), L("paşabahçe"), L("cam ışık"), L("ince"), L("USD"), L("not"), 12.5, 8.0, 20.0},
       {L("K2"), L("tabak"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 3.0, 2.0, 10.0}});
  fixtures::writeJetFile(
      mdb("Var.mdb"), L("Stok"), columns,
      {{L("K9"), L("YENİ"), QVariant(), L("YENİ GRUP"), QVariant(), QVariant(), QVariant(), 1.0, 1.0, 20.0},
       {L("a2"), L("ÇİFT"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1.0, 1.0, 20.0}});
  dialogs::Script script;
  script.fileName(mdb("BalmoStok.mdb")).fileName(mdb("Var.mdb"));
  withWindow(script, [&](TFormDisVeriAl& w) {
    pressButton(w, w.Button3);
    EXPECT_EQ(w.copied, 2);
    pressButton(w, w.Button3);
  });
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], L("Dışardan Veri Al: İşlem Bitti"));
  EXPECT_TRUE(shown[1].startsWith(L("Dışardan Veri Al: 2. Satır (Stok Kodu: A2): Bu Stok Kodu Zaten Tanımlı...!")))
      << shown[1].toStdString();
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'K1'").toString(), L("ÇAY BARDAĞI"));
  EXPECT_EQ(value("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu = 'K1'").toString(), L("CAM IŞIK"));
  EXPECT_EQ(value("SELECT Marka FROM Stok WHERE Mal_Kodu = 'K1'").toString(), L("PAŞABAHÇE"));
  EXPECT_EQ(value("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu = 'K1'").toString(), L("USD"));
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu = 'K1'").toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(value("SELECT Alis_Fiyat2 FROM Stok WHERE Mal_Kodu = 'K1'").toDouble(), 8);
  EXPECT_DOUBLE_EQ(value("SELECT Kdv_Orani3 FROM Stok WHERE Mal_Kodu = 'K1'").toDouble(), 20);
  EXPECT_EQ(value("SELECT Aciklama FROM Stok WHERE Mal_Kodu = 'K1'").toString(), L("not"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'CAM IŞIK'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Model WHERE Marka = 'PAŞABAHÇE' AND Tipi = 'İNCE'"), 1);
  // The refused file: neither its new card nor its group.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'K9'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'YENİ GRUP'"), 0);
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'A2'").toString(), L("SİLGİ ESKİ"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 3);
  expectInvariants();
}

// The second Access model: texts upper case and trimmed, an empty name the
// brand's, the four prices, an extra-codes row per card and the code list
// (Ozel_Kod) completed with the codes it lacks (empty ones left out).
TEST_P(DisVeriAl, TheSecondAccessModelNamesANamelessCardAfterItsBrand) {
  db->exec(L("INSERT INTO Ozel_Kod (Ozel_Kod) VALUES ('VAR')"));
  QList<fixtures::JetColumn> columns = {{L("PN"), JetType::Text},
                                        {L("Grubu"), JetType::Text},
                                        {L("MARKA"), JetType::Text},
                                        {L("Model"), JetType::Text},
                                        {L("Mal_Adi"), JetType::Text}};
  for (const char* c : {"Ozel_Kod1", "Ozel_Kod2", "Ozel_Kod3", "Ozel_Kod4"}) columns.append({L(c), JetType::Text});
  for (const char* c : {"Fiyat1", "Fiyat2", "Fiyat3", "Fiyat4"}) columns.append({L(c), JetType::Double});
  fixtures::writeJetFile(mdb("Stok2.mdb"), L("Stok"), columns,
                         {{L(" p-1 "), L("toner"), L(" hp "), L("lj 12"), QVariant(), L("var"), L("yeni"), QVariant(),
                           L(" "), 1.0, 2.0, 3.0, 4.0},
                          {L("P-2"), QVariant(), L("CANON"), QVariant(), L("kartuş"), QVariant(), QVariant(),
                           QVariant(), QVariant(), 5.0, 0.0, 0.0, 0.0}});
  dialogs::Script script;
  script.fileName(mdb("Stok2.mdb"));
  withWindow(script, [&](TFormDisVeriAl& w) {
    pressButton(w, w.Button4);
    EXPECT_EQ(w.copied, 2);
  });
  EXPECT_EQ(messages(script), QStringList{L("Dışardan Veri Al: İşlem Bitti")});
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'P-1'").toString(), L("HP"));
  EXPECT_EQ(value("SELECT Model FROM Stok WHERE Mal_Kodu = 'P-1'").toString(), L("LJ 12"));
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat4 FROM Stok WHERE Mal_Kodu = 'P-1'").toDouble(), 4);
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'P-2'").toString(), L("KARTUŞ"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'TONER'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Model WHERE Marka = 'HP' AND Tipi = 'LJ 12'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Marka WHERE Marka = 'CANON'"), 0);  // no group: no lookups
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Ozel_Kod WHERE Mal_Kodu = 'P-1' AND Ozel_Kod1 = 'VAR' AND "
                  "Ozel_Kod2 = 'YENİ'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Ozel_Kod WHERE Mal_Kodu IN ('P-1', 'P-2')"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod = 'VAR'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod = 'YENİ'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod IS NULL OR Ozel_Kod = '' OR Ozel_Kod = ' '"), 0);
  expectInvariants();
}

// The price list: the file's table with the columns Code and "Price €"; a
// card with the code takes the price in euros, other codes are passed over.
TEST_P(DisVeriAl, ThePriceListSetsEuroPricesOfKnownCards) {
  fixtures::writeJetFile(mdb("FiyatListesi.mdb"), L("Liste 2024"),
                         {{L("Code"), JetType::Text},
                          {L("Description"), JetType::Text},
                          {L("Dto"), JetType::Double},
                          {L("Price €"), JetType::Double}},
                         {{L("A2"), L("eraser"), 0.0, 9.5}, {L("YOK"), L("none"), 0.0, 1.0}});
  dialogs::Script script;
  script.fileName(mdb("FiyatListesi.mdb"));
  withWindow(script, [&](TFormDisVeriAl& w) {
    pressButton(w, w.Button5);
    EXPECT_EQ(w.copied, 1);
  });
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu = 'A2'").toDouble(), 9.5);
  EXPECT_EQ(value("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu = 'A2'").toString(), L("EURO"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 1);
  expectInvariants();
}

// A file that is no Access file, or an Access file without the table an
// import reads, is refused in words and writes nothing, whichever import
// reads it.
TEST_P(DisVeriAl, AnUnreadableFileIsToldAndWritesNothing) {
  {
    QFile f(mdb("bozuk.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
  }
  fixtures::writeJetFile(mdb("Baska.mdb"), L("Musteri"), {{L("Kod"), JetType::Text}}, {{L("A9")}});
  dialogs::Script script;
  int asked = 0;
  withWindow(script, [&](TFormDisVeriAl& w) {
    for (QPushButton* b : {w.Button3, w.Button4, w.Button5})
      for (const char* file : {"bozuk.mdb", "Baska.mdb"}) {
        SCOPED_TRACE(b->text().toStdString() + " " + file);
        script.fileName(mdb(file));
        const int before = int(messages(script).size());
        pressButton(w, b);
        ++asked;
        const QStringList after = messages(script).mid(before);
        ASSERT_EQ(after.size(), 1);
        EXPECT_FALSE(after[0].contains(L("İşlem Bitti")));
        EXPECT_TRUE(w.Button3->isEnabled());
      }
  });
  EXPECT_EQ(asked, 6);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 1);
  EXPECT_EQ(value("SELECT Satis_Kur1 FROM Stok WHERE Mal_Kodu = 'A2'").toString(), QString());
  expectInvariants();
}

// An item the card rules refuse (here one without a name) is passed over:
// nothing of it is written, lookups included, and it is left unmarked; the
// items after it still arrive and one message lists it with its reason. Once
// its row on the main server is put right, the next pull takes it.
TEST_P(DisVeriAl, ARefusedItemIsPassedOverAndTakenOnceRight) {
  execOnMain(
      "INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Model, Birim) VALUES ('A15', '', 'yenigrup', "
      "'yenimarka', 'yenimodel', 'Adet')");
  dialogs::Script script;
  withWindow(script, [&](TFormDisVeriAl& w) {
    press(Qt::Key_Space);
    EXPECT_EQ(w.copied, 3);
    EXPECT_EQ(w.Label1->text(), L("İşlem Tamamlandı"));
  });
  const QStringList shown = messages(script);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(L("Dışardan Veri Al: Aktarılamayan Ürünler:\nA15: "))) << shown[0].toStdString();
  EXPECT_EQ(shown[0].count(QLatin1Char('\n')), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu IN ('A1', 'A2', 'A3')"), 3);  // A3 sorts after it
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'A15'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'YENIGRUP'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Marka WHERE Marka = 'YENIMARKA'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Model WHERE Tipi = 'YENIMODEL'"), 0);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Key_Deger = 'A15'"), 0);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans"), 3);
  EXPECT_EQ(DataModule2->TableStok.recordCount(), count("SELECT COUNT(*) FROM Stok"));
  expectInvariants();

  execOnMain("UPDATE Stok SET Mal_Adi = 'ZIMBA' WHERE Mal_Kodu = 'A15'");
  dialogs::Script again;
  withWindow(again, [&](TFormDisVeriAl& w) {
    press(Qt::Key_Space);
    EXPECT_EQ(w.copied, 1);
  });
  EXPECT_EQ(messages(again), QStringList());
  EXPECT_EQ(value("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'A15'").toString(), L("ZIMBA"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = 'YENIGRUP'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Model WHERE Marka = 'YENIMARKA' AND Tipi = 'YENIMODEL'"), 1);
  EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans WHERE Key_Deger = 'A15'"), 1);
  expectInvariants();
}

// Every copied column, each with a value of its own on the main server,
// arrives on the card; the transfer row takes each price and VAT state from
// its own column. A model without a brand still gets its model row.
TEST_P(DisVeriAl, EveryCopiedColumnArrivesAndEveryTransferColumnIsItsOwn) {
  const char* const copiedColumns[] = {"Mal_Kodu",
                                       "Mal_Adi",
                                       "Mal_Grubu",
                                       "Barkod",
                                       "Birim",
                                       "Otomatik_Uyg",
                                       "Kar",
                                       "Kar1",
                                       "Kar2",
                                       "Kar3",
                                       "Kdv_Orani",
                                       "Kdv_Orani2",
                                       "Kdv_Orani3",
                                       "Kdv_Orani4",
                                       "Kdv_Durum",
                                       "Kdv_Durum2",
                                       "Kdv_Durum3",
                                       "Kdv_Durum4",
                                       "Alis_Kdv_Durum1",
                                       "Alis_Kdv_Durum2",
                                       "Satis_Fiyat1",
                                       "Satis_Kur1",
                                       "Satis_Fiyat2",
                                       "Satis_Kur2",
                                       "Satis_Fiyat3",
                                       "Satis_Kur3",
                                       "Satis_Fiyat4",
                                       "Satis_Kur4",
                                       "Alis_Fiyat1",
                                       "Alis_Kur1",
                                       "Alinan_Firma",
                                       "Depo_Kodu",
                                       "Alis_Fiyat2",
                                       "Alis_Kur2",
                                       "Azami",
                                       "Kritik",
                                       "Reyon",
                                       "Renk",
                                       "Marka",
                                       "Model",
                                       "Ilk_Alis",
                                       "Once_Mal_Alis_Kur",
                                       "Barkod_Artim",
                                       "Mal_Cesiti",
                                       "Seri_No",
                                       "Seri_No_Artim",
                                       "Seri_No_Cesit",
                                       "Beden",
                                       "Beden2",
                                       "Garanti_Suresi",
                                       "Garanti_Kapsami",
                                       "Alis_Tarihi"};
  // Sale prices as the main server has them: this company does not derive
  // them from the purchase price, which the card's rules would otherwise do
  // as the purchase price arrives.
  db->exec(L("UPDATE Sistem SET Fiyat_Duzenle = NULL"));
  DataModule2->TableSistem.close();
  Connection m(main.company);
  m.open();
  m.exec(L("DELETE FROM Stok"));
  // Texts a word of their own, numbers 101.25, 102.25, ..., dates a day each.
  QStringList names, marks;
  SqlParams p;
  QMap<QString, QVariant> given;
  int k = 0;
  for (const char* a : copiedColumns) {
    const QString c = L(a);
    ++k;
    const std::optional<ColumnInfo> info = m.column(L("Stok"), c);
    ASSERT_TRUE(info.has_value()) << a;
    QVariant v;
    if (c == L("Mal_Kodu"))
      v = L("T1");
    else if (c == L("Marka"))
      v = QString();  // a model without a brand
    else if (c == L("Otomatik_Uyg"))
      v = L("False");
    else if (c.contains(L("_Kur"))) {
      // A currency of its own, known here with its rate.
      v = L("PB%1").arg(k);
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :r)"), {{L("k"), v}, {L("r"), 10 + k}});
    } else if (c.startsWith(L("Kdv_Durum")) || c.startsWith(L("Alis_Kdv_Durum")))
      v = k % 2 ? L("Dahil") : L("Dahil Değil");
    else if (info->type == FieldType::Integer)
      v = k;
    else if (info->type == FieldType::Float)
      v = 100 + k + 0.25;
    else if (info->type == FieldType::DateTime)
      v = QDateTime(QDate(2024, 1, 1).addDays(k), QTime(0, 0));
    else
      v = L("D%1").arg(k);
    given[c] = v;
    names << c;
    marks << L(":") + c;
    p.append({c, v});
  }
  m.exec(L("INSERT INTO Stok (%1) VALUES (%2)").arg(names.join(L(", ")), marks.join(L(", "))), p);
  dialogs::Script script;
  withWindow(script, [&](TFormDisVeriAl& w) {
    press(Qt::Key_Space);
    EXPECT_EQ(w.copied, 1);
  });
  EXPECT_EQ(messages(script), QStringList());
  for (auto it = given.cbegin(); it != given.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QVariant here = db->scalar(L("SELECT %1 FROM Stok WHERE Mal_Kodu = 'T1'").arg(it.key()));
    if (it.value().type() == QVariant::DateTime)
      EXPECT_EQ(here.toDateTime().date(), it.value().toDateTime().date());
    else if (it.value().type() == QVariant::Double || it.value().type() == QVariant::Int)
      EXPECT_DOUBLE_EQ(here.toDouble(), it.value().toDouble());
    else
      EXPECT_EQ(here.toString(), it.value().toString());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Model WHERE (Marka = '' OR Marka IS NULL) AND Tipi = :t",
                  {{L("t"), dvaUpperForTest(given[L("Model")].toString())}}),
            1);
  const QPair<const char*, const char*> transfer[] = {{"Fiyat1", "Satis_Fiyat1"},
                                                      {"Fiyat2", "Satis_Fiyat2"},
                                                      {"Fiyat3", "Satis_Fiyat3"},
                                                      {"Fiyat4", "Satis_Fiyat4"},
                                                      {"Fiyat1_Kdv", "Kdv_Durum"},
                                                      {"Fiyat2_Kdv", "Kdv_Durum2"},
                                                      {"Fiyat3_Kdv", "Kdv_Durum3"},
                                                      {"Fiyat4_Kdv", "Kdv_Durum4"},
                                                      {"Alis_Fiyat1", "Alis_Fiyat1"},
                                                      {"Alis_Fiyat2", "Alis_Fiyat2"},
                                                      {"Alis_Fiyat1_Kdv", "Alis_Kdv_Durum1"},
                                                      {"Alis_Fiyat2_Kdv", "Alis_Kdv_Durum2"}};
  for (const auto& [to, from] : transfer) {
    SCOPED_TRACE(to);
    const QVariant there =
        m.scalar(L("SELECT %1 FROM Remote_Server_Trans WHERE Key_Deger = 'T1' AND Client = 'SUBE1'").arg(L(to)));
    const QVariant v = given[L(from)];
    if (v.type() == QVariant::Double)
      EXPECT_DOUBLE_EQ(there.toDouble(), v.toDouble());
    else
      EXPECT_EQ(there.toString(), v.toString());
  }
  expectInvariants();
}

// A run the main server's data or this workstation's settings cannot
// decide is refused before anything is copied, in words that name why.
TEST_P(DisVeriAl, APullThatCannotBeDecidedIsRefused) {
  struct Case {
    const char* onMain;
    const char* machine;
    const char* told;
  };
  const Case cases[] = {
      {"INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Online_Isim) VALUES ('M2', 'C2', 'ŞUBE İKİ', 'SUBE1')", "SUBE1",
       "Dışardan Veri Al: Ana Makinede Bu İş İstasyonunun Adını (SUBE1) Taşıyan Birden Fazla Müşteri Kartı "
       "Var...!\nAktarım A1 kodlu üründe durdu."},
      {nullptr, " ", "Dışardan Veri Al: Bu İş İstasyonunun Makine Adı Boş...!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    if (c.onMain) execOnMain(c.onMain);
    settings(main.company, L(c.machine));
    dialogs::Script script;
    withWindow(script, [&](TFormDisVeriAl& w) {
      press(Qt::Key_Space);
      EXPECT_EQ(w.copied, 0);
      EXPECT_TRUE(w.Button2->isEnabled());
    });
    const QStringList shown = messages(script);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(L(c.told))) << shown[0].toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 1);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM Remote_Server_Trans"), 0);
    EXPECT_EQ(DataModule2->TableStok.recordCount(), 1);
  }
  expectInvariants();
}

// Each Access import and the price list is one transaction: a row the card
// rules refuse after earlier rows went in (a code without a name, a card
// without a unit), or a price that is no number, leaves nothing of the file
// and names its row. A row without a VAT rate keeps the new card's default.
TEST_P(DisVeriAl, ARefusedRowLeavesNothingOfTheFile) {
  db->exec(L("UPDATE Sistem SET Kdv = 18"));
  DataModule2->TableSistem.close();
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Satis_Fiyat1) VALUES ('B1', 'BİRİMSİZ', '', 2)"));
  const QList<fixtures::JetColumn> first = {{L("Kod"), JetType::Text},       {L("Stok_Adi"), JetType::Text},
                                            {L("Alan5"), JetType::Text},     {L("Alan6"), JetType::Text},
                                            {L("Alan7"), JetType::Text},     {L("S_Doviz"), JetType::Text},
                                            {L("Memo"), JetType::Text},      {L("S_Fiyat"), JetType::Text},
                                            {L("A_Fiyat"), JetType::Double}, {L("Kdv"), JetType::Double}};
  fixtures::writeJetFile(
      mdb("Adsiz.mdb"), L("Stok"), first,
      {{L("N1"), L("bir"), L("marka"), L("grup bir"), L("model"), QVariant(), QVariant(), L("1,5"), 1.0, 20.0},
       {L("N2"), L("iki"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), L("2"), 1.0, 20.0},
       {L("N3"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), L("3"), 1.0, 20.0}});
  fixtures::writeJetFile(
      mdb("Harf.mdb"), L("Stok"), first,
      {{L("H1"), L("bir"), QVariant(), L("grup harf"), QVariant(), QVariant(), QVariant(), L("1"), 1.0, 20.0},
       {L("H2"), L("iki"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), L("abc"), 1.0, 20.0}});
  fixtures::writeJetFile(
      mdb("Kdvsiz.mdb"), L("Stok"), first,
      {{L("V1"), L("kdvsiz"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), L("4"), 1.0, QVariant()}});
  fixtures::writeJetFile(
      mdb("Kodsuz.mdb"), L("Stok"), first,
      {{QString(), L("kodsuz bir"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1.0, 1.0},
       {QString(), L("kodsuz iki"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1.0, 1.0}});
  QList<fixtures::JetColumn> second = {{L("PN"), JetType::Text},
                                       {L("Grubu"), JetType::Text},
                                       {L("MARKA"), JetType::Text},
                                       {L("Model"), JetType::Text},
                                       {L("Mal_Adi"), JetType::Text}};
  for (const char* c : {"Ozel_Kod1", "Ozel_Kod2", "Ozel_Kod3", "Ozel_Kod4"}) second.append({L(c), JetType::Text});
  for (const char* c : {"Fiyat1", "Fiyat2", "Fiyat3", "Fiyat4"}) second.append({L(c), JetType::Double});
  fixtures::writeJetFile(mdb("Model2.mdb"), L("Stok"), second,
                         {{L("M1"), L("grup iki"), L("hp"), L("x1"), L("toner"), L("yenikod"), QVariant(), QVariant(),
                           QVariant(), 1.0, 2.0, 3.0, 4.0},
                          {L("M2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                           QVariant(), 1.0, 2.0, 3.0, 4.0}});
  const QList<fixtures::JetColumn> list = {{L("Code"), JetType::Text}, {L("Price €"), JetType::Text}};
  fixtures::writeJetFile(mdb("Birimsiz.mdb"), L("Fiyatlar"), list, {{L("A2"), L("9")}, {L("B1"), L("5")}});
  fixtures::writeJetFile(mdb("HarfFiyat.mdb"), L("Fiyatlar"), list, {{L("A2"), L("9")}, {L("A2"), L("abc")}});

  struct Case {
    const char* file;
    int button;  // 3, 4 or 5
    const char* told;
  };
  const Case cases[] = {
      {"Adsiz.mdb", 3, "Dışardan Veri Al: 3. Satır (Stok Kodu: N3) Aktarılamadı...!"},
      {"Harf.mdb", 3, "Dışardan Veri Al: 2. Satır (Stok Kodu: H2): S_Fiyat Sütunundaki \"abc\" Bir Sayı Değil...!"},
      {"Model2.mdb", 4, "Dışardan Veri Al: 2. Satır (Stok Kodu: M2) Aktarılamadı...!"},
      {"Birimsiz.mdb", 5, "Dışardan Veri Al: 2. Satır (Stok Kodu: B1) Güncellenemedi...!"},
      {"HarfFiyat.mdb", 5,
       "Dışardan Veri Al: 2. Satır (Stok Kodu: A2): Price € Sütunundaki \"abc\" Bir Sayı Değil...!"},
  };
  dialogs::Script script;
  withWindow(script, [&](TFormDisVeriAl& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      script.fileName(mdb(c.file));
      const int before = int(messages(script).size());
      pressButton(w, c.button == 3 ? w.Button3 : c.button == 4 ? w.Button4 : w.Button5);
      const QStringList after = messages(script).mid(before);
      ASSERT_EQ(after.size(), 1);
      EXPECT_TRUE(after[0].startsWith(L(c.told))) << after[0].toStdString();
      EXPECT_TRUE(after[0].endsWith(c.button == 5 ? L("Hiçbir fiyat güncellenmedi.") : L("Hiçbir kayıt aktarılmadı.")))
          << after[0].toStdString();
      EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 2);
      EXPECT_EQ(DataModule2->TableStok.recordCount(), 2);
    }
    // Rows without a code are no repeated code: each takes one from the
    // card's numbering rules or is refused by them, and a missing VAT rate
    // is the new card's default.
    script.fileName(mdb("Kodsuz.mdb"));
    const int before = int(messages(script).size());
    pressButton(w, w.Button3);
    const QStringList after = messages(script).mid(before);
    ASSERT_EQ(after.size(), 1);
    // Without numbering rules here, the card rules refuse the first of them.
    EXPECT_TRUE(after[0].startsWith(L("Dışardan Veri Al: 1. Satır (Stok Kodu: ) Aktarılamadı...!")))
        << after[0].toStdString();
    EXPECT_FALSE(after[0].contains(L("Zaten Tanımlı"))) << after[0].toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Stok"), 2);
    script.fileName(mdb("Kdvsiz.mdb"));
    pressButton(w, w.Button3);
    EXPECT_EQ(messages(script).mid(before + 1), QStringList{L("Dışardan Veri Al: İşlem Bitti")});
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup IN ('GRUP BİR', 'GRUP HARF', 'GRUP İKİ')"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod = 'YENİKOD'"), 0);
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu = 'A2'").toDouble(), 0);
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu = 'B1'").toDouble(), 2);
  EXPECT_DOUBLE_EQ(value("SELECT Kdv_Orani FROM Stok WHERE Mal_Kodu = 'V1'").toDouble(), 18);
  EXPECT_DOUBLE_EQ(value("SELECT Alis_Kdv2 FROM Stok WHERE Mal_Kodu = 'V1'").toDouble(), 18);
  EXPECT_DOUBLE_EQ(value("SELECT Satis_Fiyat1 FROM Stok WHERE Mal_Kodu = 'V1'").toDouble(), 4);
  expectInvariants();
}

// The price list is found by its columns, also when it has no rows; a file
// without them is told.
TEST_P(DisVeriAl, AnEmptyPriceListIsFound) {
  fixtures::writeJetFile(mdb("Bos.mdb"), L("Liste"), {{L("Code"), JetType::Text}, {L("Price €"), JetType::Double}}, {});
  dialogs::Script script;
  script.fileName(mdb("Bos.mdb"));
  withWindow(script, [&](TFormDisVeriAl& w) {
    pressButton(w, w.Button5);
    EXPECT_EQ(w.copied, 0);
    EXPECT_EQ(w.Label1->text(), L("0 Ürünün Fiyatı Güncellendi"));
  });
  EXPECT_EQ(messages(script), QStringList());
}

// The password of a main server that wants one: asked only when the server
// refuses the login for it, kept on this workstation under the server,
// database and user, asked again when the kept one is refused, never shown.
// The test cluster lets every local login in without a password, so a
// stand-in for the server's login decides here.
TEST_P(DisVeriAl, AMainServerPasswordIsAskedOnlyWhenRefused) {
  const QString address = L("postgresql://dva@192.0.2.7:5433/ana_%1").arg(QCoreApplication::applicationPid());
  passwords::keepServerPassword(address, QString());
  QString serverWants = L("dogru1");
  bool serverUp = true;
  QStringList tried;
  TFormDisVeriAl::serverOpener = [&](Connection& c, const QString& password) {
    tried << password;
    if (!serverUp)
      throw DatabaseError(L("PostgreSQL sunucusuna bağlanılamadı: could not connect to server: Connection refused"));
    if (password != serverWants)
      throw DatabaseError(
          L("PostgreSQL sunucusuna bağlanılamadı: FATAL:  password authentication failed for user "
            "\"dva\""));
    c.setConnectionString(main.company);
    c.open();
  };
  struct Reset {
    ~Reset() { TFormDisVeriAl::serverOpener = nullptr; }
  } reset;
  // Typed into the company form, the password leaves the company database
  // and is kept here.
  {
    Dataset& sistem = DataModule2->TableSistem;
    sistem.open();
    sistem.edit();
    setIfPresent(sistem, L("ANA_Makine_Remote"),
                 L("postgresql://dva:ilk123@192.0.2.7:5433/ana_%1").arg(QCoreApplication::applicationPid()));
    setIfPresent(sistem, L("Makine_Adi"), L("SUBE1"));
    sistem.post();
    EXPECT_EQ(value("SELECT ANA_Makine_Remote FROM Sistem").toString(), address);
    EXPECT_EQ(passwords::serverPassword(address), L("ilk123"));
  }
  struct Step {
    const char* what;
    bool up;
    const char* wants;
    std::optional<QString> typed;  // nullopt: nothing may be asked
    bool opens;
    const char* kept;
  };
  const Step steps[] = {
      {"kept password refused: asked, replaced", true, "dogru1", L("dogru1"), true, "dogru1"},
      {"kept password let in: nothing asked", true, "dogru1", std::nullopt, true, "dogru1"},
      {"server down: nothing asked", false, "dogru1", std::nullopt, false, "dogru1"},
      {"password changed: asked again", true, "dogru2", L("dogru2"), true, "dogru2"},
      {"wrong one typed: not kept", true, "dogru3", L("yanlis"), false, "dogru2"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    serverUp = st.up;
    serverWants = L(st.wants);
    tried.clear();
    dialogs::Script script;
    if (st.typed) script.input(*st.typed);
    bool opened = false;
    withWindow(script, [&](TFormDisVeriAl& w) { opened = w.mainServer() != nullptr; });
    EXPECT_EQ(opened, st.opens);
    int asked = 0;
    for (const dialogs::Shown& m : script.shown()) {
      if (m.kind == dialogs::Kind::Input) ++asked;
      for (const char* secret : {"ilk123", "dogru1", "dogru2", "yanlis"}) EXPECT_FALSE(m.text.contains(L(secret)));
    }
    EXPECT_EQ(asked, st.typed ? 1 : 0);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(passwords::serverPassword(address), L(st.kept));
  }
  EXPECT_EQ(tried.first(), L("dogru2"));  // the kept one first
  passwords::keepServerPassword(address, QString());
}

BALMO_ON_BOTH_ENGINES(DisVeriAl);

}  // namespace
