// The order totals, opened by the main menu's commands as the program opens
// them, on both engines: ordered and delivered quantities in base units and
// their values, fully delivered items left out or in, "-" lines and units
// without a conversion counting nowhere, with VAT, per account, a row per
// currency in own currency, the order number range as text, a group ordered
// with no base quantity, the pickers, each shipped template printed, the
// designer, an order entered through the order window, and two
// workstations' runs kept apart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <optional>

#include "TestSupport.h"
#include "common/OneColumnPicker.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Siparis_Toplam.h"
#include "platform/DateEdit.h"

namespace {

class SiparisToplam : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Miktar_Formati = L("#,##0.##");
    currencies();
    item("A", "Elma Şekeri", {{"KOLI", 12}});
    item("B", "Bardak", {});
    item("C", "Çatal", {});
    item("D", "Demlik", {});
    customer("C1", "Ali", "Yılmaz");
    customer("C2", "Veli", "Kaya");
    // A received wholesale order "10": 10 boxes of A (4 delivered) and one C in TL.
    const qint64 o1 = header(Islem_Toptan_Gelen_Siparis, "10", "C1", QDate(2026, 3, 1));
    line(o1, "A", 10, "KOLI", 4, 1200, 1416, 1200, 1416, "TL");
    line(o1, "C", 1, "ADET", 0, 10, 11.8, 10, 11.8, "TL");
    // A retail one "2": 5 pieces of A, B fully delivered, 7 packets of A that
    // no unit row converts and 2 of A on a line marked "-".
    const qint64 o2 = header(Islem_Perakende_Gelen_Siparis, "2", "C2", QDate(2026, 3, 5));
    line(o2, "A", 5, "ADET", QVariant(), 50, 59, 50, 59, "TL");
    line(o2, "B", 3, "ADET", 3, 30, 35.4, 30, 35.4, "TL");
    line(o2, "A", 7, "PAKET", 0, 700, 826, 700, 826, "TL");
    line(o2, "A", 2, "ADET", 0, 20, 23.6, 20, 23.6, "TL", "-");
    // "5": two C priced in dollars.
    const qint64 o4 = header(Islem_Toptan_Gelen_Siparis, "5", "C1", QDate(2026, 3, 9));
    line(o4, "C", 2, "ADET", 0, 600, 708, 20, 23.6, "USD");
    // An order given to a supplier: one box of A.
    const qint64 o3 = header(Islem_Verilen_Siparis, "9", "C1", QDate(2026, 3, 2));
    line(o3, "A", 1, "KOLI", 0, 100, 118, 100, 118, "TL");
  }
  void TearDown() override {
    Miktar_Formati.clear();
    OrderWindowTest::TearDown();
  }

  void item(const char* kod, const char* ad, std::initializer_list<std::pair<const char*, double>> units) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES (:k, :a, 'ADET', :g)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("g"), QString(L("G") + L(kod))}});
    unit(L(kod), L("ADET"), 1);
    for (const auto& [birim, miktar] : units) unit(L(kod), L(birim), miktar);
  }
  void customer(const char* kod, const char* ad, const char* soyad) {
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES (:k, :a, :s, :k)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
             {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
  }
  qint64 header(const QString& kind, const char* sipNo, const char* cari, const QDate& tarih) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Sip_No, Sip_Tar, Tarih, Musteri_No, Cari_Kod, Kalan_Banka) "
               "VALUES (:t, :n, :d, :d, :c, :c, 'False')"),
             {{L("t"), kind}, {L("n"), L(sipNo)}, {L("d"), QDateTime(tarih, QTime(0, 0))}, {L("c"), L(cari)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  void line(qint64 no, const char* kod, double miktar, const char* birim, const QVariant& iade, double tl, double kalan,
            double kendi, double kendiKdvli, const char* kur, const char* hesapla = nullptr) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Iade, TLTutar, Kalan, "
               "Kalan_Kdvsiz_Kendi, Kalan_Kendi, Fiyat_Kur, Hesapla, Stok) "
               "VALUES (:i, :k, :m, :b, :iade, :tl, :kalan, :kk, :kkd, :kur, :h, 'HAYIR')"),
             {{L("i"), no},
              {L("k"), L(kod)},
              {L("m"), miktar},
              {L("b"), L(birim)},
              {L("iade"), iade},
              {L("tl"), tl},
              {L("kalan"), kalan},
              {L("kk"), kendi},
              {L("kkd"), kendiKdvli},
              {L("kur"), L(kur)},
              {L("h"), hesapla ? QVariant(L(hesapla)) : QVariant()}});
  }

  // The window a main-menu command opens, handed to `act`, then closed.
  void run(const char* command, const std::function<void(TFormSiparis_Toplam&)>& act,
           dialogs::Script* outer = nullptr) {
    if (!frame) mainWindow();
    std::optional<dialogs::Script> own;
    dialogs::Script& script = outer ? *outer : own.emplace();
    bool opened = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormSiparis_Toplam*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      opened = true;
      showActive(w);
      act(*w);
      w->reject();
      return w->result();
    });
    ASSERT_TRUE(frame->runCommand(L(command)));
    EXPECT_TRUE(opened) << command;
    for (const dialogs::Shown& m : script.shown())
      if (m.kind == dialogs::Kind::Warning || m.kind == dialogs::Kind::Error || m.kind == dialogs::Kind::Information)
        ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }

  // The rows the report reads, in its order:
  // "item|account|currency|ordered|value|delivered|delivered value".
  static QStringList shown(TFormSiparis_Toplam& w) {
    QStringList out;
    Dataset& q = *w.QuerySiparis;
    for (q.first(); !q.eof(); q.next()) {
      QStringList r{q.field(L("Mal_Kodu")).asString(), q.field(L("Car_Kod")).asString(),
                    q.field(L("Doviz")).asString()};
      for (const char* f : {"Siparis", "Sipari_Fiyat", "Karsilanan", "Karsilanan_Fiyat"})
        r << QString::number(q.field(L(f)).asFloat(), 'g', 10);
      out << r.join(QLatin1Char('|'));
    }
    return out;
  }
  static QStringList computed(TFormSiparis_Toplam& w) {
    w.Hesapla();
    return shown(w);
  }
};
BALMO_ON_BOTH_ENGINES(SiparisToplam);

}  // namespace

// Received orders per item: A's boxes in pieces with its pieces (the packets
// without a unit row and the "-" line nowhere), the delivered value the
// delivered share of the ordered value; B, fully delivered, only without
// "Sadece Siparişi Karşılanmayanları Listele"; with VAT the values with it.
// The window opens as designed, with the command's presets.
TEST_P(SiparisToplam, ReceivedOrdersPerItem) {
  run("AlnanSipariToplam1Click", [&](TFormSiparis_Toplam& w) {
    EXPECT_EQ(w.windowTitle(), L("Alınan Sipariş"));
    EXPECT_EQ(w.Label5->text(), L("Alınan Sipariş"));
    EXPECT_EQ(w.Label7->text(), L("Alinan_Sip_Toplami"));
    EXPECT_EQ(w.Label8->text(), L("Mal_Kodu"));
    EXPECT_FALSE(w.Label5->isVisible());
    EXPECT_FALSE(w.ListBox1->isVisible());
    EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_TRUE(w.CheckBox2->isChecked());
    EXPECT_TRUE(w.RadioButton1->isChecked());
    EXPECT_TRUE(w.RadioButton3->isChecked());
    EXPECT_TRUE(w.RadioButton5->isChecked());
    EXPECT_TRUE(w.Edit5->isReadOnly());
    EXPECT_FALSE(w.Edit1->isReadOnly());
    EXPECT_EQ(w.Label12->text(), QString());
    screenshot(w, "Siparis_Toplam");

    const QString tl = Yerel_Para_Kodu;
    EXPECT_EQ(computed(w), (QStringList{L("A||") + tl + L("|125|1250|48|480"), L("C||") + tl + L("|3|610|0|0")}));
    EXPECT_EQ(w.ProgressBar1->value(), 100);
    EXPECT_EQ(w.Label12->text(), QString());
    w.CheckBox2->setChecked(false);
    EXPECT_EQ(computed(w), (QStringList{L("A||") + tl + L("|125|1250|48|480"), L("B||") + tl + L("|3|30|3|30"),
                                        L("C||") + tl + L("|3|610|0|0")}));
    w.RadioButton2->setChecked(true);
    EXPECT_EQ(computed(w), (QStringList{L("A||") + tl + L("|125|1475|48|566.4"), L("B||") + tl + L("|3|35.4|3|35.4"),
                                        L("C||") + tl + L("|3|719.8|0|0")}));
  });
  // The run's rows stay in the work table, numbered from 1, with the card's
  // name and base unit.
  Connection& r = DataModule1->ADOZNTRapor;
  EXPECT_EQ(r.scalar(L("SELECT COUNT(*) FROM Siparis_Rapor")).toInt(), 3);
  EXPECT_EQ(r.scalar(L("SELECT Stok_Adi FROM Siparis_Rapor WHERE Kayit_No = 1")).toString(), L("Elma Şekeri"));
  EXPECT_EQ(r.scalar(L("SELECT Birim FROM Siparis_Rapor WHERE Mal_Kodu = 'A'")).toString(), L("ADET"));
}

// The other commands and choices, each from a clean run: orders given to
// suppliers, per account and item, in own currency (a row per currency:
// C's dollars and lira apart), the order numbers compared as texts, the
// ranges.
TEST_P(SiparisToplam, SidesGroupingsCurrenciesAndRanges) {
  const QString tl = Yerel_Para_Kodu;
  const struct {
    const char* what;
    const char* command;
    std::function<void(TFormSiparis_Toplam&)> set;
    QStringList rows;
  } cases[] = {
      {"given orders", "VerilenSipariToplam1Click", [](TFormSiparis_Toplam&) {}, {L("A||") + tl + L("|12|100|0|0")}},
      {"per account",
       "AlnanSipariToplamCariKod1Click",
       [](TFormSiparis_Toplam&) {},
       {L("A|C1|") + tl + L("|120|1200|48|480"), L("C|C1|") + tl + L("|3|610|0|0"), L("A|C2|") + tl + L("|5|50|0|0")}},
      {"per item and account",
       "dxBarButton36Click",
       [](TFormSiparis_Toplam&) {},
       {L("A|C1|") + tl + L("|120|1200|48|480"), L("A|C2|") + tl + L("|5|50|0|0"), L("C|C1|") + tl + L("|3|610|0|0")}},
      {"own currency",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) { w.RadioButton4->setChecked(true); },
       {L("A||TL|125|1250|48|480"), L("C||TL|1|10|0|0"), L("C||USD|2|20|0|0")}},
      {"own currency with VAT",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) {
         w.RadioButton4->setChecked(true);
         w.RadioButton2->setChecked(true);
       },
       {L("A||TL|125|1475|48|566.4"), L("C||TL|1|11.8|0|0"), L("C||USD|2|23.6|0|0")}},
      {"order numbers 1 to 3 as text: 10 and 2, not 5",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) {
         w.Edit11->setText(L("1"));
         w.Edit12->setText(L("3"));
       },
       {L("A||") + tl + L("|125|1250|48|480"), L("C||") + tl + L("|1|10|0|0")}},
      {"order dates",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) {
         w.CheckBox1->setChecked(true);
         w.DateTimePicker1->setDate(QDate(2026, 3, 5));
         w.DateTimePicker2->setDate(QDate(2026, 3, 9));
       },
       {L("A||") + tl + L("|5|50|0|0"), L("C||") + tl + L("|2|600|0|0")}},
      {"accounts",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) {
         w.Edit1->setText(L("c2"));
         w.Edit3->setText(L("C2"));
       },
       {L("A||") + tl + L("|5|50|0|0")}},
      {"groups",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) {
         w.Edit9->setText(L("GB"));
         w.Edit10->setText(L("GC"));
       },
       {L("C||") + tl + L("|3|610|0|0")}},
      {"items",
       "AlnanSipariToplam1Click",
       [](TFormSiparis_Toplam& w) {
         w.Edit5->setText(L("A"));
         w.Edit7->setText(L("B"));
       },
       {L("A||") + tl + L("|125|1250|48|480")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.command, [&](TFormSiparis_Toplam& w) {
      c.set(w);
      EXPECT_EQ(computed(w), c.rows);
    });
  }
}

// A group ordered with no base quantity (a line of 0 with 1 delivered)
// delivers no value instead of a division by zero, and is over-delivered:
// only listed with every order.
TEST_P(SiparisToplam, AGroupOrderedWithNoQuantityDeliversNoValue) {
  const qint64 o = header(Islem_Toptan_Gelen_Siparis, "20", "C2", QDate(2026, 3, 10));
  line(o, "D", 0, "ADET", 1, 0, 0, 0, 0, "TL");
  run("AlnanSipariToplam1Click", [&](TFormSiparis_Toplam& w) {
    EXPECT_FALSE(computed(w).join(L(",")).contains(L("D|")));
    w.CheckBox2->setChecked(false);
    EXPECT_TRUE(computed(w).contains(L("D||") + Yerel_Para_Kodu + L("|0|0|1|0")));
  });
}

// Texts reach the work table as they are, quotes, backslashes, braces and
// commas too; an item name longer than the table's 50 characters is cut to
// them instead of refusing the run.
TEST_P(SiparisToplam, TextsAreWrittenAsTheyAre) {
  const QString kod = L("Q\"1\\,{x}'");
  const QString ad = L("Çay \"Özel\", {kutu} \\ yüz gram; ") + QString(40, QLatin1Char('x'));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim) VALUES (:k, :a, 'ADET')"), {{L("k"), kod}, {L("a"), ad}});
  unit(kod, L("ADET"), 1);
  const qint64 o = header(Islem_Toptan_Gelen_Siparis, "30", "C2", QDate(2026, 3, 10));
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, TLTutar) VALUES (:i, :k, 2, 'ADET', 7)"),
           {{L("i"), o}, {L("k"), kod}});
  // A lower-case "ç" code sorts after C and before D the Turkish way.
  item("ç1", "Çekirdek", {});
  line(o, "ç1", 1, "ADET", 0, 5, 5.9, 5, 5.9, "TL");
  line(o, "D", 1, "ADET", 0, 4, 4.72, 4, 4.72, "TL");
  const QString tl = Yerel_Para_Kodu;
  run("AlnanSipariToplamCariKod1Click", [&](TFormSiparis_Toplam& w) {
    EXPECT_EQ(computed(w), (QStringList{L("A|C1|") + tl + L("|120|1200|48|480"), L("C|C1|") + tl + L("|3|610|0|0"),
                                        L("A|C2|") + tl + L("|5|50|0|0"), L("ç1|C2|") + tl + L("|1|5|0|0"),
                                        L("D|C2|") + tl + L("|1|4|0|0"), L("Q\"1\\,{x}'|C2|") + tl + L("|2|7|0|0")}));
  });
  EXPECT_EQ(
      DataModule1->ADOZNTRapor.scalar(L("SELECT Stok_Adi FROM Siparis_Rapor WHERE Mal_Kodu = :k"), {{L("k"), kod}})
          .toString(),
      ad.left(50));
}

// The pickers: the first item code fills both ends of the range and both
// names, the second only its own; an account fills its code and the card's
// name; the group list fills the first box and both ends; a cancel clears
// what it was opened for.
TEST_P(SiparisToplam, PickersFillTheirBoxes) {
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GA')"));
  DataModule2->TableMal_Grup.close();
  dialogs::Script script;
  run(
      "AlnanSipariToplam1Click",
      [&](TFormSiparis_Toplam& w) {
        search(script, {L("B")});
        w.SpeedButton3->click();
        EXPECT_EQ(QStringList({w.Edit5->text(), w.Edit6->text(), w.Edit7->text(), w.Edit8->text()}),
                  QStringList({L("B"), L("Bardak"), L("B"), L("Bardak")}));
        search(script, {L("C")});
        w.SpeedButton4->click();
        EXPECT_EQ(QStringList({w.Edit5->text(), w.Edit7->text(), w.Edit8->text()}),
                  QStringList({L("B"), L("C"), L("Çatal")}));
        script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
        w.SpeedButton4->click();
        EXPECT_EQ(QStringList({w.Edit5->text(), w.Edit7->text(), w.Edit8->text()}),
                  QStringList({L("B"), QString(), QString()}));

        script.onDialog([](QDialog& d) {
          auto* f = qobject_cast<TFormMusAra*>(&d);
          EXPECT_NE(f, nullptr);
          if (!f) return int(QDialog::Rejected);
          showActive(f);
          retype(f->EditMusNo, L("C2"));
          f->accept();
          return f->result();
        });
        w.SpeedButton2->click();
        EXPECT_EQ(w.Edit3->text(), L("C2"));
        EXPECT_EQ(w.Edit4->text(), L("Veli Kaya"));
        EXPECT_EQ(w.Edit1->text(), QString());
        script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
        w.SpeedButton2->click();
        EXPECT_EQ(w.Edit3->text() + w.Edit4->text(), QString());

        QString seen;
        script.onDialog([&](QDialog& d) { return chooser(&seen, 0, "GA")(d); });
        w.SpeedButton5->click();
        EXPECT_EQ(seen, L("TFormDeReAra Grup Ara"));
        EXPECT_EQ(w.Edit9->text(), L("GA"));
        EXPECT_EQ(w.Edit10->text(), L("GA"));
        script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
        w.SpeedButton6->click();
        EXPECT_EQ(w.Edit9->text(), L("GA"));
        EXPECT_EQ(w.Edit10->text(), QString());
      },
      &script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}

// Each command's template, shipped, printed from the preview to a PDF: the
// caption as its title, the items, the account names where it has them and
// the amounts in the company's formats. "Tasarla" opens the designer and
// computes nothing.
TEST_P(SiparisToplam, EachTemplatePrintsTheRun) {
  const struct {
    const char* command;
    std::vector<const char*> texts;
  } cases[] = {
      {"AlnanSipariToplam1Click", {"Alınan Sipariş", "Elma Şekeri", "125", "1.250,00", "48", "480,00", "Çatal"}},
      {"AlnanSipariToplamCariKod1Click",
       {"Alınan Sipariş (Cari Kod)", "C1", "Ali", "Yılmaz", "Veli", "Kaya", "1.200,00", "480,00", "50,00"}},
      {"dxBarButton36Click", {"Alınan Sipariş (Stok)", "Elma Şekeri", "Ali", "Yılmaz", "Veli", "120", "1.200,00"}},
      {"dxBarButton37Click", {"Verilen Sipariş (Stok)", "Elma Şekeri", "Ali", "Yılmaz", "12", "100,00"}},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const QString pdf = dir.filePath(L(c.command) + L(".pdf"));
    dialogs::Script script;
    run(
        c.command,
        [&](TFormSiparis_Toplam& w) {
          script.fileName(pdf);
          script.onDialog([](QDialog& p) {
            EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
            if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
            return int(QDialog::Accepted);
          });
          w.BitBtn3->click();
          EXPECT_EQ(w.Label12->text(), QString());
        },
        &script);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = pdfText(pdf);
    for (const char* s : c.texts) EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
    EXPECT_FALSE(printed.contains(L("Bardak"))) << "delivered in full";
  }
  // The designer: nothing is computed.
  DataModule1->ADOZNTRapor.makeTemporaryTwin(L("Siparis_Rapor"));
  DataModule1->ADOZNTRapor.exec(L("DELETE FROM Siparis_Rapor"));
  QStringList opened;
  dialogs::Script script;
  run(
      "AlnanSipariToplam1Click",
      [&](TFormSiparis_Toplam& w) {
        w.RadioButton6->setChecked(true);
        script.onDialog([&](QDialog& d) {
          opened << d.objectName();
          return int(QDialog::Rejected);
        });
        w.BitBtn3->click();
      },
      &script);
  EXPECT_EQ(opened, QStringList{L("RaporTasarim")});
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Siparis_Rapor")).toInt(), 0);
}

// A cancelled order ("Kalan_Banka" "True") counts nowhere: a received order
// "11" of 2 boxes of A, cancelled, leaves A at its 125 pieces and 1250; one
// with no cancel switch at all counts.
TEST_P(SiparisToplam, ACancelledOrderCountsNowhere) {
  const qint64 iptal = header(Islem_Toptan_Gelen_Siparis, "11", "C1", QDate(2026, 3, 3));
  line(iptal, "A", 2, "KOLI", 0, 240, 283.2, 240, 283.2, "TL");
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True' WHERE Kayit_No = :k"), {{L("k"), iptal}});
  const qint64 bos = header(Islem_Toptan_Gelen_Siparis, "12", "C1", QDate(2026, 3, 4));
  line(bos, "D", 1, "ADET", 0, 5, 5.9, 5, 5.9, "TL");
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = NULL WHERE Kayit_No = :k"), {{L("k"), bos}});
  run("AlnanSipariToplam1Click", [&](TFormSiparis_Toplam& w) {
    const QString tl = Yerel_Para_Kodu;
    EXPECT_EQ(computed(w), (QStringList{L("A||") + tl + L("|125|1250|48|480"), L("C||") + tl + L("|3|610|0|0"),
                                        L("D||") + tl + L("|1|5|0|0")}));
  });
}

// An order entered through the order window counts with the others.
TEST_P(SiparisToplam, AnOrderEnteredInTheWindowCounts) {
  mainWindow();
  Siparis_Penceresi* o = open("ToptanVerilenSipari1Click");
  ASSERT_NE(o, nullptr);
  newDocument(o);
  newLine(o, "3");
  const QString kind =
      db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), o->belge->kayitNo()}})
          .toString();
  ASSERT_TRUE(kind == Islem_Toptan_Gelen_Siparis || kind == Islem_Perakende_Gelen_Siparis) << kind.toStdString();
  closeWindow(o);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  run("AlnanSipariToplam1Click", [&](TFormSiparis_Toplam& w) {
    EXPECT_TRUE(computed(w).contains(L("K1||") + Yerel_Para_Kodu + L("|3|30|0|0")))
        << shown(w).join(L(",")).toStdString();
  });
}

// Two workstations on one report database: each run fills and reads its
// connection's own rows, neither empties the other's, and the permanent
// table keeps no one's.
TEST_P(SiparisToplam, TwoWorkstationsRunsStayApart) {
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  Connection otherCompany(DataModule1->ADOZNT.connectionString());
  otherCompany.open();
  Siparis_Toplam_Kriteri given;
  given.taraf = L("Verilen Sipariş");
  EXPECT_EQ(Siparis_Toplam_Doldur(otherCompany, other, given, Yerel_Para_Kodu), 1);
  run("AlnanSipariToplam1Click", [&](TFormSiparis_Toplam& w) {
    EXPECT_EQ(computed(w).size(), 2);
    // The other workstation runs again meanwhile.
    EXPECT_EQ(Siparis_Toplam_Doldur(otherCompany, other, given, Yerel_Para_Kodu), 1);
    w.QuerySiparis->requery();
    EXPECT_EQ(shown(w).size(), 2);
  });
  EXPECT_EQ(other.scalar(L("SELECT COUNT(*) FROM Siparis_Rapor")).toInt(), 1);
  EXPECT_DOUBLE_EQ(other.scalar(L("SELECT Siparis FROM Siparis_Rapor")).toDouble(), 12);
  // Ours: A, C and the fully delivered B, which the report leaves out.
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Siparis_Rapor")).toInt(), 3);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Siparis_Rapor")).toInt(), 0);
}
