// The stock by warehouse report opened by the main window's commands, on a
// whole company of each engine: totals in the cards' base units, lines
// whose unit has no conversion row left out, the price mode merging the
// warehouses, an item that only went out, the date range, codes with an
// apostrophe, two workstations on one report database, and the report grid
// with its export and its print by caption.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "common/OneColumnPicker.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/TurkishText.h"
#include "stock/Reyon_Rapor_Ekran.h"
#include "stock/StokDepoRaporu.h"

namespace {

const QString kLongName = L("Paslanmaz Çelik Çatal Bıçak Takımı, Altı Kişilik, Hediye Kutulu");

class StokDepoRaporu : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    Miktar_Formati = L("0.##");
    item(L("A"), kLongName, L("Mutfak"), {{L("Koli"), 12}});
    item(L("B'1"), L("Bardak"), L("Züccaciye"), {});
    // A: 29 in and 3 out at Merkez (2 boxes of 12 and 5 pieces), a box in at
    // Şube, and 4 packets that no unit row converts.
    sale(L("A"), true, 2, L("Koli"), L("Merkez"), 240, QDate(2024, 3, 1));
    sale(L("A"), true, 5, L("Adet"), L("Merkez"), 50, QDate(2024, 3, 5), QTime(17, 30));
    sale(L("A"), false, 3, L("Adet"), L("Merkez"), 30, QDate(2024, 3, 6));
    sale(L("A"), true, 1, L("Koli"), L("Şube"), 120, QDate(2024, 3, 10));
    sale(L("A"), true, 4, L("Paket"), L("Merkez"), 400, QDate(2024, 3, 5));
    // B'1 only went out.
    sale(L("B'1"), false, 2, L("Adet"), L("Merkez"), 20, QDate(2024, 3, 6));
  }
  void TearDown() override {
    Miktar_Formati.clear();
    LinePickTest::TearDown();
  }

  void item(const QString& kod, const QString& ad, const QString& grup, QVector<QPair<QString, double>> units) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Alis_Fiyat1, Alis_Kur1) "
               "VALUES (:k, :a, 'Adet', :g, 7.5, 'TL')"),
             {{L("k"), kod}, {L("a"), ad}, {L("g"), grup}});
    units.prepend({L("Adet"), 1});
    for (const auto& [birim, miktar] : units) unit(kod, birim, miktar);
  }
  void sale(const QString& kod, bool giris, double miktar, const QString& birim, const QString& depo, double tutar,
            const QDate& tarih, const QTime& saat = QTime(0, 0)) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Depo, Miktar, Miktar_Birim, Tarih, Genel_Islem, Stok, TLTutar, Kalan) "
               "VALUES (:k, :d, :m, :b, :t, :g, 'EVET', :tl, :kalan)"),
             {{L("k"), kod},
              {L("d"), depo},
              {L("m"), miktar},
              {L("b"), birim},
              {L("t"), QDateTime(tarih, saat)},
              {L("g"), giris ? L("Giriş") : L("Çıkış")},
              {L("tl"), tutar},
              {L("kalan"), tutar * 1.2}});
  }

  // The report window opened by a main window command, handed to `act`,
  // then closed.
  void run(const QString& command, const std::function<void(TFormDepo_Stok_Takip&)>& act,
           dialogs::Script* outer = nullptr) {
    if (!frame) mainWindow();
    std::optional<dialogs::Script> own;
    dialogs::Script& script = outer ? *outer : own.emplace();
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormDepo_Stok_Takip*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      act(*w);
      w->reject();
      return w->result();
    });
    ASSERT_TRUE(frame->runCommand(command));
  }

  // The work rows as "code|warehouse|in|out|left|in TL|out TL|left TL".
  static QStringList workRows(Connection& c) {
    QStringList out;
    QSqlQuery& q = c.run(L("SELECT Stok_Kodu, Depo, Giren, Cikan, Kalan, Giren_TL, Cikan_TL, Kalan_TL "
                           "FROM Stok_Kalan_Rapor ORDER BY Stok_Kodu, Depo"),
                         {});
    while (q.next()) {
      QStringList row{q.value(0).toString(), q.value(1).toString()};
      for (int i = 2; i < 8; ++i) row << QString::number(q.value(i).toDouble());
      out << row.join(QLatin1Char('|'));
    }
    c.release(q);
    return out;
  }
  static QStringList workRows() { return workRows(DataModule1->ADOZNTRapor); }
};
BALMO_ON_BOTH_ENGINES(StokDepoRaporu);

}  // namespace

// Quantities in base units per code and warehouse; the packets, with no unit
// row, are left out; an item with outgoing lines only goes negative; the
// card's name, purchase price and the local currency come along.
TEST_P(StokDepoRaporu, WarehouseTotalsInBaseUnits) {
  run(L("StokDepoTakip1Click"), [&](TFormDepo_Stok_Takip& w) {
    EXPECT_EQ(w.windowTitle(), L("Stok Depo Raporu"));
    EXPECT_FALSE(w.fiyatModu());
    EXPECT_EQ(w.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w.ComboBox1->currentText(), L("Hepsi"));
    screenshot(&w, L("StokDepoRaporu"));
    w.Doldur();
    EXPECT_EQ(w.TableStok_Kalan_Rapor->recordCount(), 3);
  });
  EXPECT_EQ(workRows(), (QStringList{L("A|Merkez|29|3|26|290|30|260"), L("A|Şube|12|0|12|120|0|120"),
                                     L("B'1|Merkez|0|2|-2|0|20|-20")}));
  Connection& r = DataModule1->ADOZNTRapor;
  EXPECT_EQ(r.scalar(L("SELECT Stok_Adi FROM Stok_Kalan_Rapor WHERE Stok_Kodu='A' AND Depo='Merkez'")).toString(),
            kLongName);
  EXPECT_EQ(r.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor WHERE Doviz=:d AND Birim='Adet' AND "
                       "Son_Alis_Fiyat=7.5 AND Son_Alis_Fiyat_Doviz='TL'"),
                     {{L("d"), Yerel_Para_Kodu}})
                .toInt(),
            3);
}

// Texts compare without regard to case the Turkish way, as everywhere in
// the database: a line written with its code, warehouse, unit or direction
// in other letters counts with the others of its card and warehouse. A unit
// the card holds twice counts its lines once.
TEST_P(StokDepoRaporu, LinesInOtherLettersCountWithTheirCard) {
  unit(L("A"), L("KOLİ"), 12);
  sale(L("a"), true, 1, L("KOLİ"), L("MERKEZ"), 120, QDate(2024, 3, 2));
  sale(L("A"), true, 2, L("adet"), L("merkez"), 20, QDate(2024, 3, 3));
  db->exec(L("UPDATE Satis_Alt SET Genel_Islem='GİRİŞ' WHERE Tarih=:t"),
           {{L("t"), QDateTime(QDate(2024, 3, 2), QTime(0, 0))}});
  run(L("StokDepoTakip1Click"), [&](TFormDepo_Stok_Takip& w) { w.Doldur(); });
  // Which of the warehouse's spellings a row shows is not fixed.
  QStringList rows = workRows();
  for (QString& row : rows) row = turkish::toUpper(row);
  EXPECT_EQ(rows, (QStringList{L("A|MERKEZ|43|3|40|430|30|400"), L("A|ŞUBE|12|0|12|120|0|120"),
                               L("B'1|MERKEZ|0|2|-2|0|20|-20")}));
}

// Over a thousand cards whose long codes share their first sixteen
// letters, each with its own figures in one or two warehouses: every code
// and warehouse keeps its own totals, none taken for another's however many
// the report numbers. Card i gets i % 9 + 1 in at its home warehouse (10
// a piece), one out there when i % 4 == 0, and two in at the other
// warehouse when i % 3 == 0.
TEST_P(StokDepoRaporu, ManyCardsKeepTheirOwnTotals) {
  constexpr int kCards = 1200;
  const auto code = [](int i) { return QStringLiteral("UZUN-STOK-KODU-%1").arg(i, 4, 10, QLatin1Char('0')); };
  QStringList expected;
  {
    Transaction tr(*db);
    db->exec(L("DELETE FROM Satis_Alt"));
    for (int first = 0; first < kCards; first += 100) {
      QStringList cards, units, lines;
      SqlParams cardParams, unitParams, lineParams;
      for (int i = first; i < first + 100; ++i) {
        const QString n = QString::number(i);
        cards << L("(:k%1, 'Adet', 7.5, 'TL')").arg(n);
        cardParams.append({L("k") + n, code(i)});
        units << L("(:k%1, 'Adet', 1)").arg(n);
        unitParams.append({L("k") + n, code(i)});
        const QString home = i % 2 ? L("Merkez") : L("Şube"), other = i % 2 ? L("Şube") : L("Merkez");
        const auto line = [&](const QString& depo, bool giris, double miktar) {
          const QString p = QString::number(lineParams.size());
          lines << L("(:l%1, :l%2, :l%3, 'Adet', :l%4, 'EVET', :l%5)")
                       .arg(p, QString::number(lineParams.size() + 1), QString::number(lineParams.size() + 2),
                            QString::number(lineParams.size() + 3), QString::number(lineParams.size() + 4));
          for (const QVariant& v : {QVariant(code(i)), QVariant(depo), QVariant(miktar),
                                    QVariant(giris ? L("Giriş") : L("Çıkış")), QVariant(miktar * 10)})
            lineParams.append({L("l") + QString::number(lineParams.size()), v});
        };
        const int in = i % 9 + 1, out = i % 4 == 0 ? 1 : 0;
        line(home, true, in);
        if (out) line(home, false, out);
        if (i % 3 == 0) line(other, true, 2);
        // Merkez sorts before Şube.
        const QString homeRow = L("%1|%2|%3|%4|%5|%6|%7|%8")
                                    .arg(code(i), home)
                                    .arg(in)
                                    .arg(out)
                                    .arg(in - out)
                                    .arg(in * 10)
                                    .arg(out * 10)
                                    .arg((in - out) * 10);
        const QString otherRow = L("%1|%2|2|0|2|20|0|20").arg(code(i), other);
        if (i % 3 != 0)
          expected << homeRow;
        else if (i % 2)
          expected << homeRow << otherRow;
        else
          expected << otherRow << homeRow;
      }
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Birim, Alis_Fiyat1, Alis_Kur1) VALUES ") + cards.join(L(", ")),
               cardParams);
      db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ") + units.join(L(", ")), unitParams);
      db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Depo, Miktar, Miktar_Birim, Genel_Islem, Stok, TLTutar) VALUES ") +
                   lines.join(L(", ")),
               lineParams);
    }
    tr.commit();
  }
  run(L("StokDepoTakip1Click"), [&](TFormDepo_Stok_Takip& w) {
    w.Doldur();
    EXPECT_EQ(w.TableStok_Kalan_Rapor->recordCount(), kCards + kCards / 3);
  });
  EXPECT_EQ(workRows(), expected);
}

// The price mode, from its own command: one row per code over both
// warehouses; "Fiyat+Kdv" sums the lines' Kalan instead of TLTutar.
TEST_P(StokDepoRaporu, PriceModeMergesWarehouses) {
  run(L("dxBarButton18Click"), [&](TFormDepo_Stok_Takip& w) {
    EXPECT_EQ(w.windowTitle(), L("Genel Stok Durumu {Fiyat}"));
    EXPECT_TRUE(w.fiyatModu());
    EXPECT_EQ(w.sablon(), L("G_Fiyat"));
    w.Doldur();
    EXPECT_EQ(workRows(), (QStringList{L("A||41|3|38|410|30|380"), L("B'1||0|2|-2|0|20|-20")}));
    w.RadioFiyatKdv->setChecked(true);
    w.Doldur();
  });
  EXPECT_EQ(workRows(), (QStringList{L("A||41|3|38|492|36|456"), L("B'1||0|2|-2|0|24|-24")}));
}

// Dates count only when ticked, both days whole; codes and groups are
// bound, an apostrophe included.
TEST_P(StokDepoRaporu, CriteriaNarrowTheLines) {
  const struct {
    bool tarih;
    QDate from, to;
    const char *kod1, *kod2, *grup1, *grup2;
    QStringList rows;
  } cases[] = {
      {false,
       QDate(2024, 3, 5),
       QDate(2024, 3, 5),
       "",
       "",
       "",
       "",
       {L("A|Merkez|29|3|26|290|30|260"), L("A|Şube|12|0|12|120|0|120"), L("B'1|Merkez|0|2|-2|0|20|-20")}},
      {true,
       QDate(2024, 3, 5),
       QDate(2024, 3, 6),
       "",
       "",
       "",
       "",
       {L("A|Merkez|5|3|2|50|30|20"), L("B'1|Merkez|0|2|-2|0|20|-20")}},
      {true, QDate(2024, 3, 1), QDate(2024, 3, 1), "", "", "", "", {L("A|Merkez|24|0|24|240|0|240")}},
      {false, {}, {}, "B'1", "B'1", "", "", {L("B'1|Merkez|0|2|-2|0|20|-20")}},
      {false, {}, {}, "", "", "Mutfak", "Mutfak", {L("A|Merkez|29|3|26|290|30|260"), L("A|Şube|12|0|12|120|0|120")}},
  };
  run(L("StokDepoTakip1Click"), [&](TFormDepo_Stok_Takip& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(
          QString(L("%1 %2 %3")).arg(c.tarih).arg(QLatin1String(c.kod1), QLatin1String(c.grup1)).toStdString());
      w.CheckBox1->setChecked(c.tarih);
      if (c.from.isValid()) {
        w.DateTimePicker1->setDate(c.from);
        w.DateTimePicker2->setDate(c.to);
      }
      w.Edit1->setText(QString::fromUtf8(c.kod1));
      w.Edit2->setText(QString::fromUtf8(c.kod2));
      w.Edit7->setText(QString::fromUtf8(c.grup1));
      w.Edit8->setText(QString::fromUtf8(c.grup2));
      w.Doldur();
      EXPECT_EQ(workRows(), c.rows);
    }
  });
}

// Two workstations on one report database: each fills its own rows of the
// work table, and neither run sees nor deletes the other's.
TEST_P(StokDepoRaporu, EachSessionKeepsItsOwnRows) {
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Stok_Kalan_Rapor"));
  other.exec(
      L("INSERT INTO Stok_Kalan_Rapor (Stok_Kodu, Depo, Giren, Cikan, Kalan) VALUES ('BAŞKA', 'Uzak', 1, 0, 1)"));
  run(L("StokDepoTakip1Click"), [&](TFormDepo_Stok_Takip& w) {
    w.Doldur();
    QStringList codes;
    Dataset& t = *w.TableStok_Kalan_Rapor;
    for (t.first(); !t.eof(); t.next()) codes << t.field(L("Stok_Kodu")).asString();
    EXPECT_EQ(codes, (QStringList{L("A"), L("A"), L("B'1")}));
    // The other workstation runs again meanwhile.
    {
      Transaction tr(other);
      other.exec(L("DELETE FROM Stok_Kalan_Rapor"));
      other.exec(L("INSERT INTO Stok_Kalan_Rapor (Stok_Kodu, Giren, Cikan, Kalan) VALUES ('YENİ', 2, 0, 2)"));
      tr.commit();
    }
    t.requery();
    EXPECT_EQ(t.recordCount(), 3);
  });
  EXPECT_EQ(workRows(other), QStringList{L("YENİ||2|0|2|0|0|0")});
  EXPECT_EQ(workRows().size(), 3);
  // The permanent table holds no one's rows.
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Stok_Kalan_Rapor")).toInt(), 0);
}

// "Ekran" shows the grid captioned "Stok Genel Durumu", grouped by code in
// the plain mode (not in the price mode), with the warehouse and value
// columns; it exports every row and prints the mode's template.
TEST_P(StokDepoRaporu, GridExportsAndPrintsTheModesTemplate) {
  const QString folder = home.path() + L("/Raporlar");
  QDir().mkpath(folder);
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), folder}});
  DataModule2->TableSistem.requery();
  const struct {
    const char* command;
    const char* group;
    bool depo;
    const char* printed;  // the shipped template's title
  } cases[] = {{"StokDepoTakip1Click", "Stok_Kodu", true, "Stok Depo Raporu"},
               {"dxBarButton18Click", "", false, "Genel Stok Durumu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("rapor.pdf"));
    dialogs::Script script;
    run(
        QString::fromLatin1(c.command),
        [&](TFormDepo_Stok_Takip& w) {
          script.onDialog([&](QDialog& d) {
            auto* g = qobject_cast<TFormReyon_Rapor_Ekran*>(&d);
            EXPECT_NE(g, nullptr) << d.objectName().toStdString();
            if (!g) return int(QDialog::Rejected);
            showActive(g, g->dxDBGrid1->view());
            EXPECT_EQ(g->windowTitle(), L("Stok Genel Durumu"));
            EXPECT_EQ(g->grupAlani(), QString::fromLatin1(c.group));
            EXPECT_EQ(g->dxDBGrid1->dataset(), w.TableStok_Kalan_Rapor);
            QStringList shown;
            for (const GridColumn& col : g->dxDBGrid1->columns())
              if (col.visible) shown << col.fieldName;
            EXPECT_EQ(shown.contains(L("Depo")), c.depo);
            EXPECT_FALSE(shown.contains(L("Reyon")));
            for (const char* f : {"Giren_TL", "Cikan_TL", "Kalan_TL", "Doviz"})
              EXPECT_TRUE(shown.contains(QLatin1String(f))) << f;
            if (c.depo) screenshot(g, L("Reyon_Rapor_Ekran"));
            script.fileName(dir.filePath(L("rapor"))).fileName(dir.filePath(L("rapor")));
            QTest::keyClick(g->dxDBGrid1->view(), Qt::Key_F3);
            QTest::keyClick(g->dxDBGrid1->view(), Qt::Key_F4);
            script.fileName(pdf);
            script.onDialog([](QDialog& p) {
              EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
              if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
              return int(QDialog::Accepted);
            });
            QTest::keyClick(g->dxDBGrid1->view(), Qt::Key_F5);
            g->BitBtnKapat->click();
            return g->result();
          });
          w.BitBtn2->click();
        },
        &script);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    const QString workbook = unzip(dir.filePath(L("rapor.xlsx")), "xl/sharedStrings.xml") +
                             unzip(dir.filePath(L("rapor.xlsx")), "xl/worksheets/sheet1.xml");
    QFile page(dir.filePath(L("rapor.HTM")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const QString& text : {workbook, html}) {
      EXPECT_TRUE(text.contains(L("Stok Kodu")));
      EXPECT_TRUE(text.contains(L("B&apos;1")) || text.contains(L("B'1")) || text.contains(L("B&#39;1")));
      EXPECT_EQ(text.contains(L("Şube")), c.depo);
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(QString::fromUtf8(c.printed))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(L("B'1"))) << printed.toStdString();
  }
}

namespace {

// The work rows in the window's order as
// "code|warehouse|currency|in|out|left|in value|out value|left value".
QStringList shownRows(Dataset& t) {
  QStringList out;
  for (t.first(); !t.eof(); t.next()) {
    QStringList row{t.field(L("Stok_Kodu")).asString(), t.field(L("Depo")).asString(),
                    t.field(L("Doviz")).asString()};
    for (const char* f : {"Giren", "Cikan", "Kalan", "Giren_TL", "Cikan_TL", "Kalan_TL"})
      row << QString::number(t.field(QLatin1String(f)).asFloat());
    out << row.join(QLatin1Char('|'));
  }
  return out;
}

}  // namespace

// The choices kept out of view, set from code: the warehouse range,
// consignment left out, the product types (raw: not produced; semi-finished:
// produced and inside another product's tree; finished: produced and in
// none), the values in each line's own currency sorted by currency, and the
// warehouse order, which also groups the grid by warehouse.
TEST_P(StokDepoRaporu, HiddenChoicesNarrowAndSort) {
  const auto line = [&](const char* kod, bool giris, double miktar, const char* depo, double tl, const char* tip,
                        const char* kur, double kendi) {
    db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Depo, Miktar, Miktar_Birim, Tarih, Genel_Islem, Stok, TLTutar, "
               "Kalan, Islem_Tip, Fiyat_Kur, Kalan_Kdvsiz_Kendi) "
               "VALUES (:k, :d, :m, 'Adet', :t, :g, 'EVET', :tl, :tl, :tip, :kur, :kendi)"),
             {{L("k"), L(kod)},
              {L("d"), L(depo)},
              {L("m"), miktar},
              {L("t"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
              {L("g"), giris ? L("Giriş") : L("Çıkış")},
              {L("tl"), tl},
              {L("tip"), *tip ? QVariant(L(tip)) : QVariant()},
              {L("kur"), *kur ? QVariant(L(kur)) : QVariant()},
              {L("kendi"), kendi}});
  };
  for (const char* kod : {"D1", "H1", "M1", "Y1"}) item(L(kod), L(kod), L("Mutfak"), {});
  db->exec(L("UPDATE Stok SET Uretilen_Mamul='False' WHERE Mal_Kodu='H1'"));
  db->exec(L("UPDATE Stok SET Uretilen_Mamul='True' WHERE Mal_Kodu IN ('M1', 'Y1')"));
  db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar) VALUES ('M1', 'Y1', 1)"));
  db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar) VALUES ('M1', NULL, 1)"));
  line("A", true, 7, "Şube", 70, "K", "", 0);  // on consignment
  line("A", true, 1, "Şube", 10, "S", "", 0);  // another kind stays in
  line("H1", true, 1, "Ambar", 10, "", "", 0);
  line("Y1", true, 2, "Merkez", 20, "", "", 0);
  line("M1", true, 3, "Merkez", 30, "", "", 0);
  line("D1", true, 10, "Merkez", 300, "", "USD", 100);
  line("D1", true, 5, "Merkez", 150, "", "EUR", 60);
  line("D1", false, 2, "Merkez", 60, "", "USD", 20);

  const QString tl = Yerel_Para_Kodu;
  const auto row = [&](const char* text) { return QString::fromUtf8(text).arg(tl); };
  const struct {
    const char* name;
    const char *kod1, *kod2, *depo1, *depo2;
    bool konsinye;
    const char* urunTipi;
    bool islemDovizi, dovizeGore, depoyaGore;
    QStringList rows;
  } cases[] = {
      {"defaults",
       "A",
       "B'1",
       "",
       "",
       true,
       "Hepsi",
       false,
       false,
       false,
       {row("A|Merkez|%1|29|3|26|290|30|260"), row("A|Şube|%1|20|0|20|200|0|200"),
        row("B'1|Merkez|%1|0|2|-2|0|20|-20")}},
      {"warehouse range",
       "",
       "",
       "Ambar",
       "Merkez",
       true,
       "Hepsi",
       false,
       false,
       false,
       {row("A|Merkez|%1|29|3|26|290|30|260"), row("B'1|Merkez|%1|0|2|-2|0|20|-20"),
        row("D1|Merkez|%1|15|2|13|450|60|390"), row("H1|Ambar|%1|1|0|1|10|0|10"), row("M1|Merkez|%1|3|0|3|30|0|30"),
        row("Y1|Merkez|%1|2|0|2|20|0|20")}},
      {"no consignment",
       "A",
       "A",
       "",
       "",
       false,
       "Hepsi",
       false,
       false,
       false,
       {row("A|Merkez|%1|29|3|26|290|30|260"), row("A|Şube|%1|13|0|13|130|0|130")}},
      {"all types",
       "D1",
       "Z",
       "",
       "",
       true,
       "Hepsi",
       false,
       false,
       false,
       {row("D1|Merkez|%1|15|2|13|450|60|390"), row("H1|Ambar|%1|1|0|1|10|0|10"), row("M1|Merkez|%1|3|0|3|30|0|30"),
        row("Y1|Merkez|%1|2|0|2|20|0|20")}},
      {"raw",
       "D1",
       "Z",
       "",
       "",
       true,
       "Hammadde",
       false,
       false,
       false,
       {row("D1|Merkez|%1|15|2|13|450|60|390"), row("H1|Ambar|%1|1|0|1|10|0|10")}},
      {"semi-finished", "D1", "Z", "", "", true, "Yarı Mamül", false, false, false, {row("Y1|Merkez|%1|2|0|2|20|0|20")}},
      {"finished", "D1", "Z", "", "", true, "Mamül", false, false, false, {row("M1|Merkez|%1|3|0|3|30|0|30")}},
      {"line currency",
       "D1",
       "D1",
       "",
       "",
       true,
       "Hepsi",
       true,
       true,
       false,
       {L("D1|Merkez|EUR|5|0|5|60|0|60"), L("D1|Merkez|USD|10|2|8|100|20|80")}},
      {"by warehouse",
       "A",
       "B'1",
       "",
       "",
       true,
       "Hepsi",
       false,
       false,
       true,
       {row("A|Merkez|%1|29|3|26|290|30|260"), row("B'1|Merkez|%1|0|2|-2|0|20|-20"),
        row("A|Şube|%1|20|0|20|200|0|200")}},
  };
  dialogs::Script script;
  run(
      L("StokDepoTakip1Click"),
      [&](TFormDepo_Stok_Takip& w) {
        // Out of view, each at its default.
        for (QWidget* c : std::initializer_list<QWidget*>{w.Panel2, w.CheckBoxKonsinye, w.CheckBoxDoviz,
                                                          w.RadioSiraStok, w.RadioSiraDepo, w.RadioYerelPara,
                                                          w.RadioIslemDovizi, w.Edit5, w.Edit6, w.ComboBox2})
          EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_TRUE(w.CheckBoxKonsinye->isChecked());
        EXPECT_TRUE(w.RadioSiraStok->isChecked());
        EXPECT_EQ(w.RadioYerelPara->text(), tl + L(" Cinsinden"));
        EXPECT_TRUE(w.RadioYerelPara->isChecked());
        EXPECT_EQ(w.ComboBox2->currentText(), L("Hepsi"));
        EXPECT_EQ(w.ComboBox2->count(), 4);
        for (const auto& c : cases) {
          SCOPED_TRACE(c.name);
          w.Edit1->setText(QString::fromUtf8(c.kod1));
          w.Edit2->setText(QString::fromUtf8(c.kod2));
          w.Edit5->setText(QString::fromUtf8(c.depo1));
          w.Edit6->setText(QString::fromUtf8(c.depo2));
          w.CheckBoxKonsinye->setChecked(c.konsinye);
          w.ComboBox2->setCurrentText(QString::fromUtf8(c.urunTipi));
          ASSERT_EQ(w.ComboBox2->currentText(), QString::fromUtf8(c.urunTipi));
          (c.islemDovizi ? w.RadioIslemDovizi : w.RadioYerelPara)->setChecked(true);
          w.CheckBoxDoviz->setChecked(c.dovizeGore);
          (c.depoyaGore ? w.RadioSiraDepo : w.RadioSiraStok)->setChecked(true);
          w.Doldur();
          EXPECT_EQ(shownRows(*w.TableStok_Kalan_Rapor), c.rows);
        }
        // Sorted by warehouse, the grid groups by it.
        QString grup;
        script.onDialog([&](QDialog& d) {
          auto* g = qobject_cast<TFormReyon_Rapor_Ekran*>(&d);
          EXPECT_NE(g, nullptr) << d.objectName().toStdString();
          if (g) grup = g->grupAlani();
          return int(QDialog::Rejected);
        });
        w.BitBtn2->click();
        EXPECT_EQ(grup, L("Depo"));
      },
      &script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}

// The pickers: each code box with its name, the group and the warehouse
// boxes from their one-column lists; OK fills the box it was opened for,
// Cancel empties it (and the code's name).
TEST_P(StokDepoRaporu, PickersFillAndCancelClears) {
  for (const char* g : {"GIDA", "TEMIZLIK"}) db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(g)}});
  db->exec(L("DELETE FROM Depo"));
  for (const char* d : {"AMBAR", "KIOSK"}) db->exec(L("INSERT INTO Depo (Depo) VALUES (:d)"), {{L("d"), L(d)}});
  DataModule2->TableMal_Grup.close();
  DataModule2->TableDepo.close();
  const struct {
    const char* button;
    const char* box;
    const char* name;     // the box of the code's name, if any
    const char* code;     // the stock search's choice
    const char* typed;    // typed into the one-column list
    const char* caption;  // the one-column list's class and caption, its column's title
    const char* value;
  } cases[] = {
      {"SpeedButton1", "Edit1", "Edit3", "B'1", nullptr, nullptr, "B'1"},
      {"SpeedButton2", "Edit2", "Edit4", "A", nullptr, nullptr, "A"},
      {"SpeedButton7", "Edit7", nullptr, nullptr, "T", "TFormDeReAra Ürün Grubu Ara/Ürün Grubu", "TEMIZLIK"},
      {"SpeedButton8", "Edit8", nullptr, nullptr, "G", "TFormDeReAra Ürün Grubu Ara/Ürün Grubu", "GIDA"},
      {"SpeedButton5", "Edit5", nullptr, nullptr, "K", "TFormDeReAra Depo Ara/Depo", "KIOSK"},
      {"SpeedButton6", "Edit6", nullptr, nullptr, "A", "TFormDeReAra Depo Ara/Depo", "AMBAR"},
  };
  dialogs::Script script;
  run(
      L("StokDepoTakip1Click"),
      [&](TFormDepo_Stok_Takip& w) {
        for (const auto& c : cases) {
          SCOPED_TRACE(c.button);
          auto* button = w.findChild<QToolButton*>(QLatin1String(c.button));
          auto* box = w.findChild<QLineEdit*>(QLatin1String(c.box));
          auto* name = c.name ? w.findChild<QLineEdit*>(QLatin1String(c.name)) : nullptr;
          ASSERT_TRUE(button && box && (name || !c.name));
          QString seen;
          if (c.code)
            search(script, {L(c.code)});
          else
            script.onDialog([&](QDialog& d) {
              if (auto* p = qobject_cast<OneColumnPicker*>(&d))
                seen = p->DBGrid1->columns().value(0).caption + QLatin1Char(' ');
              QString shown;
              const int result = chooser(&shown, 0, c.typed)(d);
              seen = shown + QLatin1Char('/') + seen.trimmed();
              return result;
            });
          button->click();
          EXPECT_EQ(box->text(), QString::fromUtf8(c.value));
          if (name) EXPECT_EQ(name->text(), c.code == QLatin1String("A") ? kLongName : L("Bardak"));
          if (c.caption) EXPECT_EQ(seen, QString::fromUtf8(c.caption));
          script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
          button->click();
          EXPECT_EQ(box->text(), QString());
          if (name) EXPECT_EQ(name->text(), QString());
        }
      },
      &script);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}

// Up and Down move between the controls as Shift+Tab and Tab do, from a
// date box too (it types as the slip's date); a combo box keeps its arrows
// for its value.
TEST_P(StokDepoRaporu, ArrowsMoveBetweenControls) {
  run(L("StokDepoTakip1Click"), [&](TFormDepo_Stok_Takip& w) {
    w.Edit1->setFocus();
    QTest::keyClick(w.Edit1, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, w.Edit1);
    EXPECT_TRUE(next->isVisible());
    w.Edit1->setFocus();
    QTest::keyClick(w.Edit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);

    w.ComboBox1->setFocus();
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.ComboBox1);
    EXPECT_EQ(w.ComboBox1->currentIndex(), 1);
    // A date box is an edit: the arrows move on from it and back, the date
    // as it was.
    w.DateTimePicker1->setFocus();
    const QDate before = w.DateTimePicker1->date();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QWidget* below = QApplication::focusWidget();
    EXPECT_NE(below, w.DateTimePicker1);
    QTest::keyClick(below, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w.DateTimePicker1);
    EXPECT_EQ(w.DateTimePicker1->date(), before);
  });
}
