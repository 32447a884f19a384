// The stock slip's line details, in the window the main window's slip
// commands open, on a whole company of each engine: the serial panel's
// serials entering the register on "Stok Artır"/"Devir" lines and leaving
// it on the others, their check digit, the price and item changes of a
// line with serials, the newer serials setting the quantity, the lots'
// signs, the colour/size rows, deleting a line or the slip with all its
// details, and the data-terminal import.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Lot_Takibi.h"
#include "data/Ticari_Belge.h"
#include "documents/Depo_Sayac.h"
#include "documents/LinePickFixture.h"
#include "documents/Lot_Takip.h"
#include "documents/Renk_Beden.h"
#include "documents/SeriNoSatis.h"
#include "documents/Seri_No_Yeni.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "stock/StokArtAzl.h"

namespace {

// Command, kind, line direction.
struct Tur {
  const char* command;
  const char* kind;
  const char* genelIslem;
  bool giris() const { return QString::fromUtf8(genelIslem) == QStringLiteral("Giriş"); }
};
const Tur kArtir{"StokArtr1Click", "Stok Artır", "Giriş"};
const Tur kAzalt{"StokAzalt1Click", "Stok Azalt", "Çıkış"};
const Tur kTurler[] = {kArtir,
                       kAzalt,
                       {"FireFii2Click", "Fire", "Çıkış"},
                       {"SarfFii1Click", "Sarf", "Çıkış"},
                       {"DevirFii1Click", "Devir", "Giriş"}};

class StokArtAzlDetay : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* kod : {"K1", "K2"}) {
      card(L(kod));
      unit(L(kod), L("Adet"), 1);
    }
    db->exec(L("UPDATE Stok SET Kalan_Mal=0"));
    mainWindow();
  }

  static void setSetting(const char* name, const char* value) {
    DataModule1->ADOZNT.exec(L("UPDATE Sistem SET %1 = :v").arg(L(name)), {{L("v"), L(value)}});
    DataModule2->TableSistem.close();
  }

  // A slip of the kind of today showing its serial panel, with a line of 3
  // K1 at 10 TL that moves stock unless bare; the window its command opens,
  // on that line.
  TFormStokArtAzl* slipWindow(const Tur& t, bool bare = false) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Banka, Seri_No_Goster) VALUES (:t, :d, 'False', "
               "'True')"),
             {{L("t"), L(t.kind)}, {L("d"), QDate::currentDate()}});
    headerNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    if (!bare) {
      db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Tarih, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
                 "Fiyat_Kur, Stok, Genel_Islem, Kdv_Dahil, Sira_Numarasi) VALUES (:h, :t, :d, 'K1', 'K1 adı', 3, "
                 "'Adet', 10, 'TL', 'EVET', :g, 'Dahil', 1)"),
               {{L("h"), headerNo}, {L("t"), L(t.kind)}, {L("d"), QDate::currentDate()}, {L("g"), L(t.genelIslem)}});
      lineNo = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    }
    EXPECT_TRUE(frame->runCommand(L(t.command)));
    TFormStokArtAzl* w = FormStokArtAzl;
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    showActive(w, w->DBGrid1->view());
    EXPECT_EQ(w->belge->kayitNo(), headerNo);
    return w;
  }

  // The command of the menu "İşlemler" captioned so.
  static QAction* menuCommand(TFormStokArtAzl* w, const char* caption) {
    for (QAction* a : w->Islemler1->actions())
      if (a->text() == L(caption)) return a;
    ADD_FAILURE() << caption;
    return nullptr;
  }

  // The serial chooser of the next "Seri No Ekle": the serials read into
  // it as the user types them, then OK.
  void readSerials(dialogs::Script& script, QStringList serials, QString* offered = nullptr) {
    script.onDialog([serials, offered](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormStokArtAzlSeriNoSatis"));
      auto& c = dynamic_cast<SerialChooser&>(d);
      showActive(&c);
      if (offered) *offered = listedColumn(c.QuerySeriNo, L("Barkod"));
      for (const QString& s : serials) {
        c.Edit2->setText(s);
        c.Button1Click();
      }
      c.BitBtn1->click();
      return c.result();
    });
  }
  void addSerials(TFormStokArtAzl* w, const QStringList& serials, QString* offered = nullptr) {
    dialogs::Script script;
    readSerials(script, serials, offered);
    menuCommand(w, "Seri No Ekle")->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
  }

  // A column of the current line's rows of a detail table, in its order.
  QStringList lineRows(const char* table, const char* column) {
    Dataset rows(db.get(), L("SELECT %1 FROM %2 WHERE Islem_No = :l ORDER BY %1").arg(L(column), L(table)));
    rows.setParam(L("l"), lineNo);
    rows.open();
    return listedColumn(rows, L(column)).split(QLatin1Char(','), Qt::SkipEmptyParts);
  }
  QString durum(const char* seri) {
    return db->scalar(L("SELECT Durum FROM Barkod WHERE Barkod = :b"), {{L("b"), L(seri)}}).toString();
  }
  qint64 registerLine(const char* seri, const char* column) {
    return db->scalar(L("SELECT %1 FROM Barkod WHERE Barkod = :b").arg(L(column)), {{L("b"), L(seri)}}).toLongLong();
  }
  void inStock(const char* seri) {
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Numara, Satis_Numara) VALUES (:b, 'K1', 'True', 0, "
               "0)"),
             {{L("b"), L(seri)}});
  }
  int count(const QString& sql) { return db->scalar(sql, {{L("l"), lineNo}}).toInt(); }

  qint64 headerNo = 0;
  qint64 lineNo = 0;
};
BALMO_ON_BOTH_ENGINES(StokArtAzlDetay);

}  // namespace

// "Seri No Ekle" on each kind: "Stok Artır" and "Devir" lines take typed
// serials into the register in stock, a serial the line has already adding
// no second row; the other kinds pick serials in stock and take them out.
// Deleting the line deletes its rows and gives the register back its state.
TEST_P(StokArtAzlDetay, SerialsEnterOrLeaveTheRegisterByKind) {
  for (const Tur& t : kTurler) {
    SCOPED_TRACE(t.kind);
    db->exec(L("DELETE FROM Barkod"));
    TFormStokArtAzl* w = slipWindow(t);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Panel3, nullptr);
    EXPECT_TRUE(w->Panel3->isVisible());
    EXPECT_TRUE(w->SeriNoekle1->isEnabled());
    if (t.giris()) {
      addSerials(w, {L("P1"), L("P2")});
      addSerials(w, {L("P1"), L("P3")});
      EXPECT_EQ(lineRows("Seri_no", "Seri_no"), (QStringList{L("P1"), L("P2"), L("P3")}));
      for (const char* p : {"P1", "P2", "P3"}) {
        EXPECT_EQ(durum(p), L("True")) << p;
        EXPECT_EQ(registerLine(p, "Alis_Numara"), lineNo) << p;
      }
    } else {
      inStock("A1");
      inStock("A2");
      QString offered;
      addSerials(w, {L("A1")}, &offered);
      EXPECT_EQ(offered, L("A1,A2"));
      EXPECT_EQ(lineRows("Seri_no", "Seri_no"), QStringList{L("A1")});
      EXPECT_EQ(durum("A1"), L("False"));
      EXPECT_EQ(registerLine("A1", "Satis_Numara"), lineNo);
      EXPECT_EQ(durum("A2"), L("True"));
    }
    EXPECT_EQ(w->Panel3->findChild<DataGrid*>(L("dxDBGrid1"))->model()->rowCount(), t.giris() ? 3 : 1);
    if (t.kind == kArtir.kind) screenshot(w, L("StokArtAzlDetay"));

    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F10);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Kayit_No = :l")), 0);
    EXPECT_TRUE(lineRows("Seri_no", "Seri_no").isEmpty());
    if (t.giris())
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Barkod")).toInt(), 0);
    else
      EXPECT_EQ(durum("A1"), L("True"));
    closeWindow(w);
  }
}

// The panel's keys reach their commands in the slip: Ctrl+D shows the
// line's serials in the slip's chooser, Ctrl+W hides the panel and keeps
// that in the slip; a line that moves no stock offers neither serial
// command.
TEST_P(StokArtAzlDetay, ThePanelsKeysWorkInTheSlip) {
  TFormStokArtAzl* w = slipWindow(kArtir);
  ASSERT_NE(w, nullptr);
  addSerials(w, {L("P1")});
  {
    dialogs::Script script;
    QString shownRows;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormStokArtAzlSeriNoSatis"));
      auto& c = dynamic_cast<SerialChooser&>(d);
      EXPECT_TRUE(c.showsLineRows());
      shownRows = listedColumn(*c.dxDBGrid1->dataset(), L("Seri_no"));
      return int(QDialog::Rejected);
    });
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(shownRows, L("P1"));
  }
  press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(w->Panel3->isVisible());
  EXPECT_EQ(db->scalar(L("SELECT Seri_No_Goster FROM Satis_Islem WHERE Kayit_No = :h"), {{L("h"), headerNo}}),
            L("False"));

  Dataset& s = w->belge->TableSatis_Alt_Irs;
  db->exec(L("UPDATE Satis_Alt SET Stok = 'HAYIR' WHERE Kayit_No = :l"), {{L("l"), lineNo}});
  s.requery();
  EXPECT_FALSE(w->SeriNoekle1->isEnabled());
  EXPECT_FALSE(w->SeriNoDzenle1->isEnabled());
}

// Twelve digits get their EAN-13 check digit under Seri_No_Info_EAN13;
// eleven and thirteen digits, and twelve with the setting off, are kept
// as typed.
TEST_P(StokArtAzlDetay, TwelveDigitSerialsGetTheirCheckDigit) {
  TFormStokArtAzl* w = slipWindow(kArtir);
  ASSERT_NE(w, nullptr);
  setSetting("Seri_No_Info_EAN13", "True");
  addSerials(w, {L("123456789012"), L("12345678901"), L("4006381333931")});
  setSetting("Seri_No_Info_EAN13", "False");
  addSerials(w, {L("400638133393")});
  EXPECT_EQ(lineRows("Seri_no", "Seri_no"),
            (QStringList{L("12345678901"), L("1234567890128"), L("400638133393"), L("4006381333931")}));
}

// A new price re-saves the line's serial rows with it; a new item takes
// the line's serials off it and gives the register back its state.
TEST_P(StokArtAzlDetay, APriceOrItemChangeReachesTheSerials) {
  for (const Tur& t : {kArtir, kAzalt}) {
    SCOPED_TRACE(t.kind);
    db->exec(L("DELETE FROM Barkod"));
    TFormStokArtAzl* w = slipWindow(t);
    ASSERT_NE(w, nullptr);
    for (const char* a : {"S1", "S2", "S3"})
      if (!t.giris()) inStock(a);
    addSerials(w, {L("S1"), L("S2"), L("S3")});
    ASSERT_EQ(lineRows("Seri_no", "Seri_no").size(), 3);

    Dataset& s = w->belge->TableSatis_Alt_Irs;
    s.edit();
    s.field(L("Fiyat")).setValue(20.0);
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_F2);
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(lineRows("Seri_no", "TL_Tutar"), (QStringList{L("20"), L("20"), L("20")}));
    EXPECT_EQ(lineRows("Seri_no", "Islem_Fiyat"), (QStringList{L("20"), L("20"), L("20")}));
    EXPECT_DOUBLE_EQ(
        db->scalar(L("SELECT %1 FROM Barkod WHERE Barkod = 'S2'").arg(t.giris() ? L("Alis_TL") : L("Satis_TL")))
            .toDouble(),
        20);

    s.edit();
    s.field(L("Mal_Kodu")).setValue(L("K2"));
    press(Qt::Key_F2);
    EXPECT_FALSE(s.editing());
    EXPECT_TRUE(lineRows("Seri_no", "Seri_no").isEmpty());
    if (t.giris())
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Barkod")).toInt(), 0);
    else
      for (const char* a : {"S1", "S2", "S3"}) EXPECT_EQ(durum(a), L("True")) << a;
    closeWindow(w);
  }
}

// The newer serials (Ctrl+E): each saved row is journalled, and with
// Onc_Seri_No_Kont the line's quantity becomes its number of serials.
TEST_P(StokArtAzlDetay, TheNewerSerialsSetTheLinesQuantity) {
  setSetting("Seri_no_Yeni", "True");
  setSetting("Onc_Seri_No_Kont", "True");
  TFormStokArtAzl* w = slipWindow(kArtir);
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& e = dynamic_cast<TFormSeri_No_Yeni&>(d);
    for (const char* y : {"Y1", "Y2"}) {
      e.Edit1->setText(L(y));
      e.BitBtn1Click();
    }
    return int(QDialog::Rejected);
  });
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(lineRows("Seri_No_Yeni", "Seri_No_Yeni"), (QStringList{L("Y1"), L("Y2")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Seri_No_Yeni WHERE Islem_No = :l AND Islem_Tipi = '+'")), 2);
  EXPECT_EQ(lineRows("Seri_No_Islem", "Seri_No_Islem"), (QStringList{L("Y1"), L("Y2")}));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), lineNo}}).toDouble(), 2);
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
}

// "Lot/Miad Bilgisi": a lot row signed by the line's direction; one
// without a quantity is not saved.
TEST_P(StokArtAzlDetay, LotsAreSignedByTheKind) {
  for (const Tur& t : {kArtir, kAzalt}) {
    SCOPED_TRACE(t.kind);
    TFormStokArtAzl* w = slipWindow(t);
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    script.onDialog([w](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormLot_Takip"));
      Dataset& lots = w->lots->ADOQueryLot_Takip;
      lots.append();
      lots.field(L("Lot_Numarasi")).setValue(L("L0"));
      lots.field(L("Miktar")).setValue(0);
      EXPECT_FALSE(guard([&lots] { lots.post(); }));
      EXPECT_TRUE(lots.editing());
      lots.cancel();
      lots.append();
      lots.field(L("Lot_Numarasi")).setValue(L("L1"));
      lots.field(L("Miktar")).setValue(2);
      lots.post();
      return int(QDialog::Rejected);
    });
    menuCommand(w, "Lot/Miad Bilgisi")->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(lineRows("Lot_Takibi", "Lot_Numarasi"), QStringList{L("L1")});
    EXPECT_EQ(lineRows("Lot_Takibi", "Y_Miktar"), QStringList{t.giris() ? L("2") : L("-2")});
    EXPECT_EQ(lineRows("Lot_Takibi", "Stok_Kodu"), QStringList{L("K1")});
    closeWindow(w);
  }
}

// "Renk Beden": a row without a quantity, a colour or a size is refused
// with its reason; saved rows are signed by the line's direction, and
// deleting one keeps the others.
TEST_P(StokArtAzlDetay, ColourAndSizeRows) {
  TFormStokArtAzl* w = slipWindow(kAzalt);
  ASSERT_NE(w, nullptr);
  const struct {
    int miktar;
    const char *renk, *beden, *text, *caption;
  } refused[] = {
      {0, "Kırmızı", "M", "Miktar Sıfır Değerinden Büyük Olmadan İşlemi Tamamlayamazsınız...!", "Miktar Belirtimi"},
      {1, "", "M", "Renk Belirtmeden İşlemi Tamamlayamazsınız...!", "Renk Seçimi"},
      {1, "Kırmızı", "", "Beden Belirtmeden İşlemi Tamamlayamazsınız...!", "Beden Seçimi"},
  };
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  script.onDialog([&](QDialog& d) {
    auto& f = dynamic_cast<TFormRenk_Beden&>(d);
    EXPECT_EQ(f.Edit2->text(), L("K1"));
    Dataset& rows = w->ADOQueryRenk_Beden;
    const auto row = [&](int miktar, const char* renk, const char* beden) {
      f.BitBtn1->click();
      rows.field(L("Miktar")).setValue(miktar);
      rows.field(L("Renk")).setValue(L(renk));
      rows.field(L("Beden")).setValue(L(beden));
      f.BitBtn2->click();
    };
    for (const auto& c : refused) {
      const int before = script.shown().size();
      row(c.miktar, c.renk, c.beden);
      EXPECT_TRUE(rows.editing()) << c.caption;
      EXPECT_EQ(script.shown().size(), before + 1) << c.caption;
      EXPECT_EQ(script.shown().last().text, L(c.text));
      EXPECT_EQ(script.shown().last().caption, L(c.caption));
      f.BitBtn3->click();
    }
    row(2, "Kırmızı", "M");
    row(1, "Mavi", "L");
    EXPECT_EQ(rows.recordCount(), 2);
    rows.locate(L("Renk"), L("Kırmızı"));
    f.BitBtn4->click();
    return int(QDialog::Rejected);
  });
  menuCommand(w, "Renk Beden")->trigger();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(lineRows("Renk_Beden", "Renk"), QStringList{L("Mavi")});
  EXPECT_EQ(lineRows("Renk_Beden", "Y_Miktar"), QStringList{L("-1")});
  EXPECT_EQ(lineRows("Renk_Beden", "Urun_Kodu"), QStringList{L("K1")});
}

// Deleting the slip takes every line's details with it: the serials of
// both schemes (the register given back), the lots and the colour/size
// rows.
TEST_P(StokArtAzlDetay, DeletingTheSlipTakesTheLinesDetails) {
  TFormStokArtAzl* w = slipWindow(kArtir);
  ASSERT_NE(w, nullptr);
  addSerials(w, {L("P1")});
  const SqlParams line{{L("l"), lineNo}};
  db->exec(L("INSERT INTO Seri_No_Yeni (Islem_No, Urun_Kodu, Islem_Tipi, Seri_No_Yeni) VALUES (:l, 'K1', '+', 'Y1')"),
           line);
  db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Miktar, Y_Miktar, Lot_Numarasi) VALUES (:l, 'K1', "
             "'Giriş', 1, 1, 'L1')"),
           line);
  db->exec(L("INSERT INTO Renk_Beden (Islem_no, Urun_Kodu, Barkod, Renk, Beden, Miktar, Y_Miktar) VALUES (:l, 'K1', "
             "'', 'Mavi', 'L', 1, 1)"),
           line);
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 0);
  for (const char* table : {"Seri_no", "Seri_No_Yeni", "Lot_Takibi", "Renk_Beden"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1 WHERE Islem_No = :l").arg(L(table))), 0) << table;
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Barkod")).toInt(), 0);
}

// "Dışardan Bilgi Al" (Ctrl+F): two readings of one barcode give one line
// of the item with the summed quantity, priced, and the stock follows.
TEST_P(StokArtAzlDetay, TheImportSumsABarcodeReadTwice) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(L("el.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BK1;2\nBK1;3\n");
  }
  db->exec(L("INSERT INTO Depo_Sayac (Evrak_Adi, Karakter, Barkod, Miktar) VALUES (:e, ';', 1, 2)"), {{L("e"), path}});
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('BK1', 'K1')"));
  TFormStokArtAzl* w = slipWindow(kArtir, true);
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& f = dynamic_cast<TFormDepo_Sayac&>(d);
    f.BitBtn1->click();
    return int(QDialog::Rejected);
  });
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  ASSERT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), headerNo}}).toInt(), 1);
  QSqlQuery& q = db->run(L("SELECT Mal_Kodu, Mal_Adi, Miktar, Barkod, Genel_Islem, Stok FROM Satis_Alt WHERE "
                           "Islem_No = :h"),
                         {{L("h"), headerNo}});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), L("K1"));
  EXPECT_EQ(q.value(1).toString(), L("K1 adı"));
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5);
  EXPECT_EQ(q.value(3).toString(), L("BK1"));
  EXPECT_EQ(q.value(4).toString(), L("Giriş"));
  EXPECT_EQ(q.value(5).toString(), L("EVET"));
  db->release(q);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 5);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Gelen_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 5);
}

// The import into a real slip: a unit read in lower case ("koli") is the
// card's "KOLI"; a unit the item lacks is refused by the slip, and the
// import stops there telling the line, its barcode and the slip's own
// reason. The line before it stays; the one after it is not read.
TEST_P(StokArtAzlDetay, TheImportReportsAReadingTheSlipRefusesWithItsReason) {
  unit(L("K1"), L("KOLI"), 12);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(L("el.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BK1;2;koli\nBK2;1;paket\nBK3;1;adet\n");
  }
  db->exec(L("INSERT INTO Depo_Sayac (Evrak_Adi, Karakter, Barkod, Miktar, Birim) VALUES (:e, ';', 1, 2, 3)"),
           {{L("e"), path}});
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('BK1', 'K1'), ('BK2', 'K2'), ('BK3', 'K2')"));
  TFormStokArtAzl* w = slipWindow(kArtir, true);
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto& f = dynamic_cast<TFormDepo_Sayac&>(d);
    f.BitBtn1->click();
    return int(QDialog::Rejected);
  });
  showActive(w, w->DBGrid1->view());
  press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(script.unused().isEmpty());
  QStringList boxes;
  for (const dialogs::Shown& s : script.shown())
    if (s.kind != dialogs::Kind::Dialog) boxes << s.caption + L(": ") + s.text;
  EXPECT_EQ(boxes, QStringList{L("Dışardan Bilgi Al: el.txt dosyasının 2. satırı (Barkod: BK2) belgeye "
                                 "aktarılamadı...!\nK2 Stok Kodlu Ürün İçin paket Birimi Tanımlı Değil...!\n"
                                 "Aktarım bu satırda durdu: önceki satırlar belgeye yazıldı, bu satır ve sonrakiler "
                                 "yazılmadı.")});
  QStringList lines;
  QSqlQuery& q = db->run(L("SELECT Mal_Kodu, Miktar, Miktar_Birim FROM Satis_Alt WHERE Islem_No = :h "
                           "ORDER BY Kayit_No"),
                         {{L("h"), headerNo}});
  while (q.next())
    lines << QStringLiteral("%1/%2/%3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toString());
  db->release(q);
  EXPECT_EQ(lines, QStringList{L("K1/2/KOLI")});
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 24);
}

// The lots of a line still being typed: the line is saved first and the
// lot belongs to it; a line without an item gets no lot entry.
TEST_P(StokArtAzlDetay, LotsOfALineBeingTypedSaveTheLineFirst) {
  TFormStokArtAzl* w = slipWindow(kArtir, true);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  s.append();
  s.field(L("Mal_Kodu")).setValue(L("K1"));
  s.field(L("Miktar")).setValue(2);
  ASSERT_EQ(s.state(), DatasetState::Insert);
  {
    dialogs::Script script;
    script.onDialog([w](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormLot_Takip"));
      Dataset& lots = w->lots->ADOQueryLot_Takip;
      lots.append();
      lots.field(L("Lot_Numarasi")).setValue(L("L2"));
      lots.field(L("Miktar")).setValue(2);
      lots.post();
      return int(QDialog::Accepted);
    });
    menuCommand(w, "Lot/Miad Bilgisi")->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_FALSE(s.editing());
  lineNo = valueOf(s, L("Kayit_No")).toLongLong();
  EXPECT_GT(lineNo, 0);
  EXPECT_EQ(lineRows("Lot_Takibi", "Lot_Numarasi"), QStringList{L("L2")});

  s.append();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  menuCommand(w, "Lot/Miad Bilgisi")->trigger();
  EXPECT_EQ(script.unused().size(), 1) << "the lot entry opened on a line not saved";
  if (s.editing()) s.cancel();
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Lot_Takibi WHERE Islem_no IS NULL")).toInt(), 0);
  closeWindow(w);
}
