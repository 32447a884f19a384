// The purchase suggestions, opened as the program opens them (the main
// menu's "Sipariş Düzenle", the order window's "Sipariş Raporu Hazırla"), on
// both engines: the suggested quantity from the critical level, the stock and
// the open given orders in base units, the sales and purchases, the filters
// (a code with a quote among them), the edits and deletes kept in the work
// table, the print of the suggested rows, the export, the transfer into the
// order (once per item, all or nothing), and each workstation's own list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

#include "TestSupport.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/Xlsx.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Siparis_Alim_Listesi.h"
#include "platform/DateEdit.h"
#include "platform/Workstation.h"

namespace {

class Siparis_Alim_Listesi : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Miktar_Formati = L("#,##0.##");
    db->exec(L("UPDATE Stok SET Kullanilmiyan = 'True'"));  // K1 and K2 stay out of the lists
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES ('N7', 'Veli', 'Ltd', 'C''7')"));
    // A1: critical 100, 30 left, 2 KOLI of 12 open on an order given.
    item("A1", 100, 30);
    order("A1", 2, "KOLI");
    // A2: 50, 40 left, 20 open: nothing to buy.
    item("A2", 50, 40);
    order("A2", 20, "ADET");
    // A3: 100, 30, no open order; sold 3 KOLI and 5 ADET, a cancelled sale,
    // a sale in a unit it has no factor for; bought 2 ADET.
    item("A3", 100, 30);
    document(Islem_Faturali_Toptan_Satis, "A3", 3, "KOLI");
    document(Islem_Perakende_Satis, "A3", 5, "ADET");
    document(Islem_Toptan_Satis, "A3", 7, "ADET", "True");
    document(Islem_Express_Kasa, "A3", 9, "PAKET");
    const qint64 alis = document(Islem_Faturali_Alis, "A3", 2, "ADET", "False", L("N7"), 7.5);
    db->exec(L("UPDATE Stok SET Son_Alis_Kayit_No = :k WHERE Mal_Kodu = 'A3'"), {{L("k"), alis}});
    // B'1: a quote in its code; 10 ordered, 4 delivered, and a cancelled
    // order of 50 that will never come.
    item("B'1", 20, 0, "G2", "MARKA2");
    order("B'1", 10, "ADET", 4);
    order("B'1", 50, "ADET", 0, "True");
  }

  void item(const char* kod, double kritik, double kalan, const char* grup = "G1", const char* marka = "MARKA1") {
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Birim, Kritik, Kalan_Mal, Gelen_Mal, Cikan_Mal, "
          "Alis_Fiyat1, Alis_Kur1, Hizmet, Kullanilmiyan) VALUES (:k, :a, :g, :m, 'ADET', :kr, :ka, :ka, 0, 8, 'TL', "
          "'False', 'False')"),
        {{L("k"), L(kod)},
         {L("a"), QString(L("Ürün ") + L(kod))},
         {L("g"), L(grup)},
         {L("m"), L(marka)},
         {L("kr"), kritik},
         {L("ka"), kalan}});
    unit(L(kod), L("ADET"), 1);
    unit(L(kod), L("KOLI"), 12);
  }
  // A document of the kind with one stock line of the item; its number.
  qint64 document(const QString& kind, const char* kod, double miktar, const char* birim, const char* iptal = "False",
                  const QString& musteri = L("M1"), double fiyat = 10, const QDate& tarih = QDate(2026, 12, 1)) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Musteri_No, Cari_Kod, Kalan_Banka) "
               "VALUES (:t, :d, :m, :m, :i)"),
             {{L("t"), kind}, {L("d"), QDateTime(tarih, QTime(0, 0))}, {L("m"), musteri}, {L("i"), L(iptal)}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Stok, Iade, Fiyat, "
               "Fiyat_Kur, Indirim_Turu, Indirim, Indirim_Kur) VALUES (:n, :t, :k, :q, :b, :s, 0, :f, 'USD', '%', 5, "
               "'%')"),
             {{L("n"), no},
              {L("t"), kind},
              {L("k"), L(kod)},
              {L("q"), miktar},
              {L("b"), L(birim)},
              {L("s"), kind == Islem_Verilen_Siparis ? L("HAYIR") : L("EVET")},
              {L("f"), fiyat}});
    return no;
  }
  void order(const char* kod, double miktar, const char* birim, double teslim = 0, const char* iptal = "False") {
    const qint64 no = document(Islem_Verilen_Siparis, kod, miktar, birim, iptal);
    db->exec(L("UPDATE Satis_Alt SET Iade = :i WHERE Islem_No = :n"), {{L("i"), teslim}, {L("n"), no}});
  }

  // The window the opener shows modally, driven by body while it is open.
  static void withWindow(const std::function<void()>& opener,
                         const std::function<void(TFormSiparis_Alim_Listesi*)>& body) {
    dialogs::Script script;
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormSiparis_Alim_Listesi*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w, w->Edit1);
      body(w);
      ran = true;
      return d.result();
    });
    opener();
    EXPECT_TRUE(ran) << "the window was not opened";
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) ADD_FAILURE() << s.caption.toStdString() << ": " << s.text.toStdString();
  }
  void fromMenu(const std::function<void(TFormSiparis_Alim_Listesi*)>& body) {
    if (!frame) mainWindow();
    withWindow([this] { EXPECT_TRUE(frame->runCommand(L("dxBarButton34Click"))); }, body);
  }
  // F11, as the user builds the list.
  static void build(TFormSiparis_Alim_Listesi* w) {
    w->Edit1->setFocus();
    press(Qt::Key_F11);
    ASSERT_TRUE(w->ADOQuerySiparis_Listesi->active());
    EXPECT_FALSE(w->Panel1->isVisible());
  }
  // "code:Onerilen/Krsiz_Sip/Satilan/Alinan" of each row of the list.
  static QStringList rows(Dataset& d) {
    QStringList out;
    const auto n = [&d](int r, const char* f) {
      const QVariant v = d.valueAt(r, d.field(L(f)).index());
      return v.isNull() ? L("-") : QString::number(v.toDouble());
    };
    for (int r = 0; r < d.recordCount(); ++r)
      out << d.valueAt(r, d.field(L("Mal_Kodu")).index()).toString() + L(":") + n(r, "Onerilen") + L("/") +
                 n(r, "Krsiz_Sip") + L("/") + n(r, "Satilan") + L("/") + n(r, "Alinan");
    return out;
  }
  int listed(const QString& bilgisayar) {
    return db
        ->scalar(L("SELECT COUNT(*) FROM Siparis_Raporu_Hazirla WHERE Bilgisayar_Adi = :b"), {{L("b"), bilgisayar}})
        .toInt();
  }
};
BALMO_ON_BOTH_ENGINES(Siparis_Alim_Listesi);

// Critical level − stock − open given orders in base units, never below 0;
// no open order leaves Krsiz_Sip empty; sales and purchases in base units
// without cancelled documents and lines of units the item has no factor
// for; the last purchase's account, price and discount; cards out of use
// stay out. From the main menu the transfer stays disabled.
TEST_P(Siparis_Alim_Listesi, SuggestionsCountStockAndOpenOrdersInBaseUnits) {
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    EXPECT_EQ(w->windowTitle(), L("Sipariş Alım Listesi"));
    EXPECT_FALSE(w->BitBtn7->isEnabled());
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    EXPECT_EQ(w->ComboBox1->count(), 7);
    EXPECT_EQ(w->ComboBox1->currentText(), L("Hepsi"));
    EXPECT_EQ(w->DateEdit1->date(), QDate::currentDate());
    build(w);
    Dataset& d = *w->ADOQuerySiparis_Listesi;
    EXPECT_EQ(rows(d), (QStringList{L("A1:46/24/-/-"), L("A2:0/20/-/-"), L("A3:70/-/41/2"), L("B'1:14/6/-/-")}));
    EXPECT_TRUE(w->BitBtn2->isEnabled());
    ASSERT_TRUE(d.locate(L("Mal_Kodu"), L("A3")));
    EXPECT_EQ(textOf(d, L("Son_Alinan_Firma")), L("N7"));
    EXPECT_EQ(textOf(d, L("Son_Alinan_Firma_Adi")), L("Veli"));
    EXPECT_EQ(textOf(d, L("Son_Alinan_Firma_Tipi")), L("Ltd"));
    EXPECT_DOUBLE_EQ(numberOf(d, L("S_Alis_Fiyati")), 7.5);
    EXPECT_EQ(textOf(d, L("S_Doviz")), L("USD"));
    EXPECT_EQ(textOf(d, L("Isk_Turu")), L("%"));
    EXPECT_DOUBLE_EQ(numberOf(d, L("iskonto")), 5);
    EXPECT_EQ(d.field(L("Alinan_Tarih")).asDateTime().date(), QDate(2026, 12, 1));
    // The grid shows the quantities in the company's format.
    const int col = w->dxDBGrid1->columnOf(L("Onerilen"));
    ASSERT_GE(col, 0);
    EXPECT_EQ(w->dxDBGrid1->columns().at(col).displayFormat, Miktar_Formati);
    EXPECT_FALSE(w->dxDBGrid1->columns().at(col).readOnly);
    EXPECT_TRUE(w->dxDBGrid1->columns().at(w->dxDBGrid1->columnOf(L("Kalan"))).readOnly);
    screenshot(*w, "siparis_alim_listesi");
  });
}

// Each filter narrows the list; every value is bound, a code with a quote
// too; the account range compares the last purchase's account codes.
TEST_P(Siparis_Alim_Listesi, FiltersNarrowTheList) {
  struct Case {
    const char* name;
    std::function<void(TFormSiparis_Alim_Listesi*)> set;
    QStringList codes;
  } cases[] = {
      {"code range from a quoted code",
       [](TFormSiparis_Alim_Listesi* w) {
         w->Edit1->setText(L("B'1"));
         w->Edit3->setText(L("B'1"));
       },
       {L("B'1")}},
      {"group", [](TFormSiparis_Alim_Listesi* w) { w->Edit5->setText(L("G2")); }, {L("B'1")}},
      {"brand range",
       [](TFormSiparis_Alim_Listesi* w) {
         w->Edit7->setText(L("MARKA1"));
         w->Edit8->setText(L("MARKA1"));
       },
       {L("A1"), L("A2"), L("A3")}},
      {"account code with a quote",
       [](TFormSiparis_Alim_Listesi* w) {
         w->Edit9->setText(L("C'7"));
         w->Edit11->setText(L("C'7"));
       },
       {L("A3")}},
      {"below critical",
       [](TFormSiparis_Alim_Listesi* w) { w->CheckBox2->setChecked(true); },
       {L("A1"), L("A2"), L("A3"), L("B'1")}},
      {"stock above 30",
       [](TFormSiparis_Alim_Listesi* w) {
         w->ComboBox1->setCurrentText(L(">"));
         retype(w->Edit13, L("30"));
       },
       {L("A2")}},
      {"stock at most 0",
       [](TFormSiparis_Alim_Listesi* w) {
         w->ComboBox1->setCurrentText(L("<="));
         retype(w->Edit13, L("0"));
       },
       {L("B'1")}},
      {"sold in the period",
       [](TFormSiparis_Alim_Listesi* w) {
         w->CheckBox1->setChecked(true);
         w->DateEdit1->setDate(QDate(2026, 11, 1));
         w->DateEdit2->setDate(QDate(2026, 12, 31));
       },
       {L("A3")}},
      {"a period without sales",
       [](TFormSiparis_Alim_Listesi* w) {
         w->CheckBox1->setChecked(true);
         w->DateEdit1->setDate(QDate(2025, 1, 1));
         w->DateEdit2->setDate(QDate(2025, 1, 31));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fromMenu([&](TFormSiparis_Alim_Listesi* w) {
      c.set(w);
      build(w);
      EXPECT_EQ(listedColumn(*w->ADOQuerySiparis_Listesi, L("Mal_Kodu")), c.codes.join(L(",")));
    });
  }
  // The sums of the period: only the period's sales.
  document(Islem_Perakende_Satis, "A3", 4, "ADET", "False", L("M1"), 10, QDate(2026, 10, 5));
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    w->CheckBox1->setChecked(true);
    w->DateEdit1->setDate(QDate(2026, 10, 1));
    w->DateEdit2->setDate(QDate(2026, 10, 31));
    build(w);
    EXPECT_EQ(rows(*w->ADOQuerySiparis_Listesi), QStringList{L("A3:70/-/4/-")});
  });
  // A number that is none is refused, the focus on its box, nothing built.
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    w->ComboBox2->setCurrentText(L(">="));
    retype(w->Edit14, L("on"));
    dialogs::Script script;
    w->Edit1->setFocus();
    press(Qt::Key_F11);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Warning);
    EXPECT_EQ(focused(), w->Edit14);
    EXPECT_FALSE(w->ADOQuerySiparis_Listesi->active());
  });
  // An operator the list does not offer is refused before any statement.
  Siparis_Alim_Filtresi f;
  f.kalanOperatoru = L("> 0 OR 1=1 --");
  EXPECT_THROW(Siparis_Listesi_Hazirla(*db, f, L("X")), UserError);
}

// F5 on the code boxes opens the stock search: the first end fills both
// ends and names, the second only its own; cancelled, it clears its box.
TEST_P(Siparis_Alim_Listesi, PickersFillTheRanges) {
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    {
      dialogs::Script script;
      search(script, {L("B'1")});
      w->Edit1->setFocus();
      press(Qt::Key_F5);
      EXPECT_TRUE(script.unused().isEmpty());
    }
    EXPECT_EQ(w->Edit1->text(), L("B'1"));
    EXPECT_EQ(w->Edit3->text(), L("B'1"));
    EXPECT_EQ(w->Edit4->text(), L("Ürün B'1"));
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      w->Edit3->setFocus();
      press(Qt::Key_F5);
    }
    EXPECT_TRUE(w->Edit3->text().isEmpty());
    EXPECT_TRUE(w->Edit4->text().isEmpty());
    EXPECT_EQ(w->Edit1->text(), L("B'1"));
    build(w);
    EXPECT_EQ(listedColumn(*w->ADOQuerySiparis_Listesi, L("Mal_Kodu")), L("B'1"));
  });
}

// An edited suggestion and a deleted row are the work table's; "Son
// Siparişi Çağır" shows them again in a window opened later.
TEST_P(Siparis_Alim_Listesi, EditsAndDeletesStayInTheWorkTable) {
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    build(w);
    Dataset& d = *w->ADOQuerySiparis_Listesi;
    ASSERT_TRUE(d.locate(L("Mal_Kodu"), L("A2")));
    w->dxDBGrid1->view()->setFocus();
    w->dxDBGrid1->setCurrentColumn(L("Onerilen"));
    for (const QChar c : L("15")) typeIntoFocus(QString(c));
    EXPECT_TRUE(d.editing());
    press(Qt::Key_Down);
    EXPECT_FALSE(d.editing());
    ASSERT_TRUE(d.locate(L("Mal_Kodu"), L("A1")));
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
  });
  EXPECT_EQ(db->scalar(L("SELECT Onerilen FROM Siparis_Raporu_Hazirla WHERE Mal_Kodu = 'A2'")).toDouble(), 15);
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    w->BitBtn8->click();
    EXPECT_EQ(rows(*w->ADOQuerySiparis_Listesi),
              (QStringList{L("A2:15/20/-/-"), L("A3:70/-/41/2"), L("B'1:14/6/-/-")}));
  });
}

// "Rapor Al" prints the rows with a suggestion only and leaves the grid
// whole; "Excel'e Aktar" writes every row of the grid.
TEST_P(Siparis_Alim_Listesi, ReportAndExport) {
  QTemporaryDir dir;
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    build(w);
    const QString pdf = dir.filePath(L("liste.pdf"));
    {
      dialogs::Script script;
      script.fileName(pdf);
      script.onDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
        if (auto* b = d.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
        return int(QDialog::Accepted);
      });
      w->BitBtn3->click();
      EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(L("Sipariş Listesi"))) << printed.toStdString();
    for (const char* kod : {"A1", "A3", "B'1"}) EXPECT_TRUE(printed.contains(L(kod))) << kod << printed.toStdString();
    EXPECT_FALSE(printed.contains(L("A2"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(L("46"))) << printed.toStdString();
    EXPECT_EQ(w->ADOQuerySiparis_Listesi->recordCount(), 4);

    dialogs::Script script;
    script.fileName(dir.filePath(L("liste.xlsx"))).fileName(dir.filePath(L("liste.HTM")));
    w->BitBtn5->click();
    w->BitBtn6->click();
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  });
  const QString workbook = unzip(dir.filePath(L("liste.xlsx")), "xl/sharedStrings.xml") +
                           unzip(dir.filePath(L("liste.xlsx")), "xl/worksheets/sheet1.xml");
  QFile page(dir.filePath(L("liste.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& file : {workbook, html})
    for (const char* text : {"A1", "A2", "A3", "B&apos;1|B'1|B&#39;1", "Stok Kodu", "Önerilen", "Krs.Sip."}) {
      bool found = false;
      for (const QString& form : L(text).split(L("|"))) found = found || file.contains(form);
      EXPECT_TRUE(found) << text;
    }
}

// From an order given to a supplier: the suggested rows become lines with
// their suggested quantity in the base unit, filled from their cards; the
// last purchase's price and discount with their options; a second run adds
// nothing; the window closes. Built again, the list counts the new lines.
TEST_P(Siparis_Alim_Listesi, TransferIntoTheOrderOncePerItem) {
  Siparis_Penceresi* o = open("Al5Click");
  ASSERT_NE(o, nullptr);
  newDocument(o);
  const auto transfer = [&](bool fiyat, bool onerilen) {
    withWindow([&] { o->dxBarButton6->trigger(); },
               [&](TFormSiparis_Alim_Listesi* w) {
                 EXPECT_TRUE(w->BitBtn7->isEnabled());
                 EXPECT_TRUE(w->CheckBox5->isChecked());
                 EXPECT_TRUE(w->CheckBox6->isChecked());
                 w->CheckBox3->setChecked(fiyat);
                 w->CheckBox4->setChecked(fiyat);
                 w->CheckBox5->setChecked(onerilen);
                 build(w);
                 dialogs::Script script;
                 script.answer(dialogs::Answer::Yes);
                 w->BitBtn7->click();
                 ASSERT_EQ(script.shown().size(), 1);
                 EXPECT_EQ(script.shown()[0].text, L("Siparişleri Aktarmak İstiyormusunuz...?"));
                 EXPECT_EQ(script.shown()[0].caption, L("Sipariş Aktarımı"));
                 EXPECT_EQ(w->result(), int(QDialog::Accepted));
               });
  };
  transfer(true, true);
  const qint64 no = o->belge->kayitNo();
  Dataset lines(&DataModule1->ADOZNT, L("SELECT * FROM Satis_Alt WHERE Islem_No = :k ORDER BY Kayit_No"));
  lines.setParam(L("k"), no);
  lines.open();
  EXPECT_EQ(listedColumn(lines, L("Mal_Kodu")), L("A1,A3,B'1"));
  EXPECT_EQ(listedColumn(lines, L("Miktar")), L("46,70,14"));
  EXPECT_EQ(listedColumn(lines, L("Mal_Adi")), L("Ürün A1,Ürün A3,Ürün B'1"));
  // A3's last purchase gave its price; the others keep their card's.
  ASSERT_TRUE(lines.locate(L("Mal_Kodu"), L("A3")));
  EXPECT_DOUBLE_EQ(numberOf(lines, L("Fiyat")), 7.5);
  EXPECT_EQ(textOf(lines, L("Fiyat_Kur")), L("USD"));
  ASSERT_TRUE(lines.locate(L("Mal_Kodu"), L("A1")));
  EXPECT_FALSE(textOf(lines, L("Fiyat_Kur")).isEmpty());
  EXPECT_EQ(o->belge->TableSatis_Alt_Irs.recordCount(), 3);

  // Again with every row: only A2 (suggestion 0) is not on the order yet.
  transfer(false, false);
  lines.requery();
  EXPECT_EQ(listedColumn(lines, L("Mal_Kodu")), L("A1,A3,B'1,A2"));
  // And once more: every item is on the order, nothing is added.
  transfer(false, false);
  lines.requery();
  EXPECT_EQ(lines.recordCount(), 4);
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    build(w);
    Dataset& d = *w->ADOQuerySiparis_Listesi;
    ASSERT_TRUE(d.locate(L("Mal_Kodu"), L("A1")));
    EXPECT_DOUBLE_EQ(numberOf(d, L("Krsiz_Sip")), 70);
    EXPECT_DOUBLE_EQ(numberOf(d, L("Onerilen")), 0);
  });
}

// A line the database refuses midway takes the whole transfer back: the
// order keeps no line of the run, the window stays open.
TEST_P(Siparis_Alim_Listesi, ARefusedLineLeavesNothingOnTheOrder) {
  if (GetParam() == Engine::SQLite) {
    db->exec(
        L("CREATE TRIGGER Refuse_B1 BEFORE INSERT ON Satis_Alt WHEN NEW.Mal_Kodu = 'B''1' "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  } else {
    db->exec(
        L("CREATE FUNCTION refuse_b1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
          "IF NEW.Mal_Kodu = 'B''1' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"));
    db->exec(L("CREATE TRIGGER Refuse_B1 BEFORE INSERT ON Satis_Alt FOR EACH ROW EXECUTE FUNCTION refuse_b1()"));
  }
  Siparis_Penceresi* o = open("Al5Click");
  ASSERT_NE(o, nullptr);
  newDocument(o);
  withWindow([&] { o->dxBarButton6->trigger(); },
             [&](TFormSiparis_Alim_Listesi* w) {
               build(w);
               dialogs::Script script;
               script.answer(dialogs::Answer::Yes);
               w->BitBtn7->click();
               ASSERT_EQ(script.shown().size(), 2);
               EXPECT_EQ(script.shown()[1].kind, dialogs::Kind::Error);
               EXPECT_TRUE(w->isVisible());
               w->reject();
             });
  EXPECT_EQ(
      db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), o->belge->kayitNo()}}).toInt(), 0);
  EXPECT_EQ(o->belge->TableSatis_Alt_Irs.recordCount(), 0);
  EXPECT_FALSE(o->belge->TableSatis_Alt_Irs.editing());
}

// Each workstation builds and recalls its own list: another workstation's
// build leaves this one's rows, and the list comes back after the
// workstation's settings and connection were opened again.
TEST_P(Siparis_Alim_Listesi, WorkstationsKeepTheirOwnLists) {
  const QString me = workstation::name();
  EXPECT_EQ(workstation::name(), me);
  fromMenu([&](TFormSiparis_Alim_Listesi* w) { build(w); });
  EXPECT_EQ(listed(me), 4);
  Siparis_Alim_Filtresi only;
  only.grup1 = L("G2");
  const QString other = me + L("-2");
  if (GetParam() == Engine::PostgreSQL) {
    // The other workstation's build is still open while this one builds
    // again: neither waits for the other, neither sees the other's rows.
    OtherWorkstation ws(companyString, [&](Connection& c, OtherWorkstation& self) {
      Transaction t(c);
      Siparis_Listesi_Hazirla(c, only, other);
      self.step = 1;
      if (!self.waitForStep(2)) return;
      t.commit();
    });
    ASSERT_TRUE(ws.waitForStep(1));
    fromMenu([&](TFormSiparis_Alim_Listesi* w) {
      build(w);
      EXPECT_EQ(w->ADOQuerySiparis_Listesi->recordCount(), 4);
    });
    ws.step = 2;
    EXPECT_EQ(ws.join(), "");
  } else {
    Siparis_Listesi_Hazirla(*db, only, other);
  }
  EXPECT_EQ(listed(other), 1);
  EXPECT_EQ(listed(me), 4);
  // The other workstation builds again; this one's rows stay.
  Siparis_Listesi_Hazirla(*db, Siparis_Alim_Filtresi{}, other);
  EXPECT_EQ(listed(me), 4);
  EXPECT_EQ(listed(other), 4);

  // A restart: the settings read again from their file; a connection of
  // its own finds the rows where they were.
  workstation::reset();
  EXPECT_EQ(workstation::name(), me);
  {
    Connection fresh(companyString);
    fresh.open();
    EXPECT_EQ(fresh.scalar(L("SELECT COUNT(*) FROM Siparis_Raporu_Hazirla WHERE Bilgisayar_Adi = :b"), {{L("b"), me}})
                  .toInt(),
              4);
  }
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    w->Edit5->setText(L("G1"));
    w->Edit6->setText(L("G1"));
    build(w);
    EXPECT_EQ(w->ADOQuerySiparis_Listesi->recordCount(), 3);
  });
  EXPECT_EQ(listed(me), 3);
  EXPECT_EQ(listed(other), 4);
  fromMenu([&](TFormSiparis_Alim_Listesi* w) {
    w->BitBtn8->click();
    EXPECT_EQ(listedColumn(*w->ADOQuerySiparis_Listesi, L("Mal_Kodu")), L("A1,A2,A3"));
  });
}

}  // namespace
