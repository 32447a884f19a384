// The average cost analysis on a whole company of each engine: the walk of
// small line fixtures (average cost, postponed and second-pass outgoing
// lines, units, zero quantities, lines without a header), the run numbers
// across items, the summary statement, two workstations; then the window
// through the main window's commands with its grid and its print.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "TestSupport.h"
#include "common/ReportFrame.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "reports/Maliyet.h"
#include "reports/Maliyet_Analiz.h"
#include "reports/ReportsWindows.h"

namespace {

class MaliyetAnaliz : public LinePickTest {
  public:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    item(L("A"), L("Kalem"), L("Kırtasiye"));
    unit(L("A"), L("Adet"), 1);
    unit(L("A"), L("Koli"), 12);
    item(L("B"), L("Defter"), L("Kırtasiye"));
    item(L("C"), L("Kumaş"), L("Tekstil"));
  }

  void item(const QString& kod, const QString& ad, const QString& grup) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu) VALUES (:k, :a, 'Adet', :g)"),
             {{L("k"), kod}, {L("a"), ad}, {L("g"), grup}});
  }
  // A document header as the document save leaves it; returns its number.
  qint64 doc(const QString& tur, int gun) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Cari_Kod, Islem_Kayit_No) VALUES (:t, :d, 'C1', :n)"),
             {{L("t"), tur}, {L("d"), QDateTime(QDate(2026, 3, gun), QTime(10, 0))}, {L("n"), gun}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A stock line with the columns the document rules write; incoming for a
  // purchase, outgoing for a sale.
  void line(qint64 no, const QString& kod, double miktar, double tutar, const QString& birim = L("Adet")) {
    const QString tur = db->scalar(L("SELECT Islem_Turu FROM Satis_Islem WHERE Kayit_No=:n"), {{L("n"), no}}).toString();
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Depo, Stok, Genel_Islem, "
               "Fiyat_Kur, TLTutar, Kalan, Kalan_Kdvsiz_Kendi) "
               "VALUES (:n, :t, :k, :m, :b, 'Merkez', 'EVET', :g, 'TL', :tl, :kalan, :tl)"),
             {{L("n"), no},
              {L("t"), tur},
              {L("k"), kod},
              {L("m"), miktar},
              {L("b"), birim},
              {L("g"), tur.startsWith(L("Alış")) ? L("Giriş") : L("Çıkış")},
              {L("tl"), tutar},
              {L("kalan"), tutar * 1.2}});
  }
  void alis(int gun, const QString& kod, double miktar, double tutar, const QString& birim = L("Adet")) {
    line(doc(L("Alış Faturası"), gun), kod, miktar, tutar, birim);
  }
  void satis(int gun, const QString& kod, double miktar, double tutar, const QString& birim = L("Adet")) {
    line(doc(L("Satış Faturası"), gun), kod, miktar, tutar, birim);
  }

  MaliyetSonucu run(MaliyetKriter k = {}, Connection& rapor = DataModule1->ADOZNTRapor) {
    return Maliyet_Analizi_Hesapla(DataModule1->ADOZNT, rapor, k);
  }

  static QString num(const QVariant& v) {
    if (v.isNull()) return {};
    return QString::number(std::round(v.toDouble() * 100) / 100);
  }
  // The work rows by run number: "code kind in-qty/in-price/in-amount
  // out-qty/out-price/out-amount cost profit percent mark".
  static QStringList rows(Connection& c = DataModule1->ADOZNTRapor, const QString& sql = {}) {
    QStringList out;
    QSqlQuery& q = c.run(sql.isEmpty() ? L("SELECT Urun_Kodu, Islem_Turu, A_Miktar, A_B_Fiyat, A_Tutar, C_Miktar, "
                                           "C_B_Fiyat, C_Tutar, Maliyet, Kar, Yuzde, Son_Satir, Kayit_No "
                                           "FROM Maliyet_Analiz ORDER BY Kayit_No")
                                       : sql,
                         {});
    while (q.next())
      out << L("%1 %2 %3/%4/%5 %6/%7/%8 %9 %10 %11 %12")
                 .arg(q.value(0).toString(), q.value(1).toString(), num(q.value(2)), num(q.value(3)), num(q.value(4)),
                      num(q.value(5)), num(q.value(6)), num(q.value(7)), num(q.value(8)))
                 .arg(num(q.value(9)), num(q.value(10)), q.value(11).toString())
                 .trimmed();
    c.release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(MaliyetAnaliz);

}  // namespace

// The walk of one item for each fixture: the average cost of the purchases
// so far, an outgoing line waiting for stock, the second pass at the end of
// the lines, a second unit converted.
TEST_P(MaliyetAnaliz, WalksTheLinesAtTheAverageCost) {
  const struct {
    const char* name;
    std::function<void(MaliyetAnaliz&)> lines;
    QStringList expected;
  } cases[] = {
      {"average so far",
       [](MaliyetAnaliz& t) {
         t.alis(1, L("A"), 10, 100);
         t.satis(2, L("A"), 4, 60);
         t.alis(3, L("A"), 10, 140);
         t.satis(4, L("A"), 4, 60);
       },
       {L("A Alış Faturası 10/10/100 //"), L("A Satış Faturası // 4/15/60 40 20 50"),
        L("A Alış Faturası 10/14/140 //"), L("A Satış Faturası // 4/15/60 48 12 25"),
        L("A TOPLAM 20//240 8//120 88 32 36.36 *")}},
      {"sale before the purchase waits",
       [](MaliyetAnaliz& t) {
         t.satis(1, L("A"), 5, 80);
         t.alis(2, L("A"), 10, 100);
       },
       {L("A Alış Faturası 10/10/100 //"), L("A Satış Faturası // 5/16/80 50 30 60"),
        L("A TOPLAM 10//100 5//80 50 30 60 *")}},
      {"more out than ever came in: the second pass, the later sale after it",
       [](MaliyetAnaliz& t) {
         t.alis(1, L("A"), 10, 100);
         t.satis(2, L("A"), 15, 300);
         t.satis(3, L("A"), 2, 30);
       },
       {L("A Alış Faturası 10/10/100 //"), L("A Satış Faturası // 15/20/300 150 150 100"),
        L("A Satış Faturası // 2/15/30 20 10 50"), L("A TOPLAM 10//100 17//330 170 160 94.12 *")}},
      {"a second unit converts",
       [](MaliyetAnaliz& t) {
         t.alis(1, L("A"), 1, 120, L("Koli"));
         t.satis(2, L("A"), 6, 90);
       },
       {L("A Alış Faturası 12/10/120 //"), L("A Satış Faturası // 6/15/90 60 30 50"),
        L("A TOPLAM 12//120 6//90 60 30 50 *")}},
  };
  MaliyetKriter k;
  k.kod1 = k.kod2 = L("A");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    c.lines(*this);
    const MaliyetSonucu s = run(k);
    EXPECT_EQ(s.satirlar, c.expected.size());
    EXPECT_EQ(rows(), c.expected);
    EXPECT_TRUE(s.sifirMiktarlilar.isEmpty());
    EXPECT_TRUE(s.birimUyarilari.isEmpty());
  }
}

// The run numbers run on across the items (by code); an item without lines
// gets a zero total; a zero quantity, a unit without a conversion and a line
// without a header are left out, the first two named; the groups and the
// dates narrow the items and the lines.
TEST_P(MaliyetAnaliz, LeavesOutWhatCannotBeCosted) {
  alis(1, L("B"), 0, 50);
  alis(2, L("B"), 10, 100);
  alis(3, L("A"), 2, 30, L("Paket"));
  alis(4, L("A"), 5, 50);
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Miktar_Birim, Stok, Genel_Islem, TLTutar) "
             "VALUES (-7, 'A', 3, 'Adet', 'EVET', 'Çıkış', 30)"));
  const MaliyetSonucu s = run();
  EXPECT_EQ(s.sifirMiktarlilar, QStringList{L("B")});
  EXPECT_EQ(s.birimUyarilari, QStringList{L("A/Paket")});
  const QStringList all = rows();
  EXPECT_EQ(all, (QStringList{L("A Alış Faturası 5/10/50 //"), L("A TOPLAM 5//50 0//0 0 0 0 *"),
                              L("B Alış Faturası 10/10/100 //"), L("B TOPLAM 10//100 0//0 0 0 0 *"),
                              L("C TOPLAM 0//0 0//0 0 0 0 *")}));
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT MAX(Kayit_No) FROM Maliyet_Analiz")).toInt(), 5);

  MaliyetKriter k;
  k.grup1 = k.grup2 = L("Kırtasiye");
  k.tarih = true;
  k.ilk = QDate(2026, 3, 4);
  k.son = QDate(2026, 3, 4);
  run(k);
  EXPECT_EQ(rows(), (QStringList{L("A Alış Faturası 5/10/50 //"), L("A TOPLAM 5//50 0//0 0 0 0 *"),
                                 L("B TOPLAM 0//0 0//0 0 0 0 *")}));
}

// The summary statement lists the totals only, the detailed one every row
// by run number; two workstations keep their own rows.
TEST_P(MaliyetAnaliz, SummaryAndTwoWorkstations) {
  alis(1, L("A"), 10, 100);
  satis(2, L("A"), 4, 60);
  alis(3, L("B"), 1, 10);
  MaliyetKriter ozet;
  ozet.ozet = true;
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  MaliyetKriter b;
  b.kod1 = b.kod2 = L("B");
  run(b, other);
  run();
  const auto listed = [](const MaliyetKriter& k) {
    Dataset d(&DataModule1->ADOZNTRapor);
    d.setSql(Maliyet_Analizi_Gorunum(k));
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
      out << d.value(L("Kayit_No")).toString() + L(" ") + d.value(L("Urun_Kodu")).toString() + L(" ") +
                 d.value(L("Islem_Turu")).toString();
    return out;
  };
  EXPECT_EQ(listed(MaliyetKriter{}), (QStringList{L("1 A Alış Faturası"), L("2 A Satış Faturası"), L("3 A TOPLAM"),
                                                  L("4 B Alış Faturası"), L("5 B TOPLAM"), L("6 C TOPLAM")}));
  EXPECT_EQ(listed(ozet), (QStringList{L("3 A TOPLAM"), L("5 B TOPLAM"), L("6 C TOPLAM")}));
  EXPECT_EQ(rows(other), (QStringList{L("B Alış Faturası 1/10/10 //"), L("B TOPLAM 1//10 0//0 0 0 0 *")}));
}

namespace {

// The grid's visible cells of a column, top to bottom.
QStringList mavColumn(DataGrid* g, const char* field) {
  QStringList out;
  const int c = g->columnOf(L(field));
  for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, c).data().toString();
  return out;
}

void mavScreenshot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
}

}  // namespace

// "Maliyet Analizi (Ayrıntılı)" runs on "Ekran": the output window lists
// every row, the totals in red; "Maliyet Analizi" lists the totals only,
// without the dates and prices.
TEST_P(MaliyetAnaliz, CommandsShowTheRowsOnTheScreen) {
  alis(1, L("A"), 10, 100);
  satis(2, L("A"), 4, 60);
  mainWindow();
  for (const char* command : {"MaliyetAnalizi1Click", "MaliyetAnalizi3Click"}) {
    SCOPED_TRACE(command);
    const bool ozet = QByteArray(command) == "MaliyetAnalizi3Click";
    QString caption, ciktiCaption;
    QStringList kinds, hidden;
    QColor red;
    QString exported;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormMAnaliz*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      caption = w->windowTitle();
      EXPECT_TRUE(w->RadioEkran->isChecked());
      EXPECT_EQ(w->ozet(), ozet);
      w->Edit1->setText(L("A"));
      w->Edit2->setText(L("B"));
      mavScreenshot(*w, ozet ? "MAnaliz_Ozet" : "MAnaliz");
      w->BitBtn1->click();
      return int(QDialog::Rejected);
    });
    script.onDialog([&](QDialog& d) {
      auto* o = qobject_cast<TFormMAnaliz_Cikti*>(&d);
      EXPECT_NE(o, nullptr);
      if (!o) return int(QDialog::Rejected);
      ciktiCaption = o->windowTitle();
      kinds = mavColumn(o->dxDBGrid1, "Islem_Turu");
      for (const GridColumn& c : o->dxDBGrid1->columns())
        if (!c.visible) hidden << c.fieldName;
      const int last = o->dxDBGrid1->model()->rowCount() - 1;
      red = o->dxDBGrid1->model()->index(last, 0).data(Qt::ForegroundRole).value<QColor>();
      o->resize(1320, 300);
      // The export grid: grouped by item, with its own captions.
      QTemporaryDir dir;
      script.fileName(dir.filePath(L("maliyet.htm")));
      EXPECT_TRUE(o->htmlOlarakKaydet());
      QFile html(dir.filePath(L("maliyet.htm")));
      EXPECT_TRUE(html.open(QIODevice::ReadOnly));
      exported = QString::fromUtf8(html.readAll());
      mavScreenshot(*o, ozet ? "MAnaliz_Cikti_Ozet" : "MAnaliz_Cikti");
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame->runCommand(L(command)));
    EXPECT_EQ(caption, ozet ? L("Maliyet Analizi") : L("Maliyet Analizi (Ayrıntılı)"));
    EXPECT_EQ(ciktiCaption, L("Maliyet Analizi"));
    for (const char* c : {"Stok Adı", "Alış Tutarı", "Çıkış Tutarı", "Kalem"})
      EXPECT_TRUE(exported.contains(L(c))) << c;
    EXPECT_EQ(exported.contains(L("Alış Miktarı")), !ozet);
    EXPECT_FALSE(exported.contains(L("Giriş Tutar")));
    if (ozet) {
      EXPECT_EQ(kinds, (QStringList{L("TOPLAM"), L("TOPLAM")}));
      EXPECT_EQ(hidden, (QStringList{L("Tarih"), L("A_B_Fiyat"), L("C_B_Fiyat"), L("Depo"), L("Son_Satir")}));
    } else {
      EXPECT_EQ(kinds, (QStringList{L("Alış Faturası"), L("Satış Faturası"), L("TOPLAM"), L("TOPLAM")}));
      EXPECT_EQ(hidden, (QStringList{L("Depo"), L("Son_Satir")}));
      EXPECT_EQ(red, QColor(Qt::red));
    }
  }
}

// "Yazıcı" previews the shipped template of the mode (saved as a PDF from
// the preview) when the company has none.
TEST_P(MaliyetAnaliz, PrinterPreviewsTheShippedTemplate) {
  QTemporaryDir folder;
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:p"), {{L("p"), folder.path()}});
  DataModule2->TableSistem.close();
  alis(1, L("A"), 10, 100);
  satis(2, L("A"), 4, 60);
  alis(3, L("B"), 0, 5);
  line(doc(L("Faturalı Toptan Satış"), 4), L("A"), 1, 15);
  mainWindow();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("maliyet.pdf"));
  dialogs::Script script;
  script.fileName(pdf);
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormMAnaliz*>(&d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    w->RadioYazici->setChecked(true);
    w->BitBtn1->click();
    return int(QDialog::Rejected);
  });
  script.onDialog([](QDialog& p) {
    if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(frame->runCommand(L("MaliyetAnalizi1Click")));
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  // The zero quantity named once, after the run.
  QStringList notices;
  for (const dialogs::Shown& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog) notices << m.caption + L(": ") + m.text;
  EXPECT_EQ(notices.filter(L("Maliyet Analizi")),
            QStringList{L("Maliyet Analizi: Miktarı sıfır olan satırlar hesaba katılmadı. Ürünler: B")});
  const QString printed = pdfText(pdf);
  for (const char* s : {"MALİYET ANALİZİ", "Kalem", "Satış Faturası", "TOPLAM"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_TRUE(printed.contains(L("Faturalı Toptan Satış"))) << printed.toStdString();
  // The text of a printed box is cut at its width, so the kind's column is
  // wide enough for the longest kind: a sale and its return read apart.
  QFile shipped(L(":/templates/Maliyet_Analiz.kreport"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QRegularExpression genislik(L("item-data-source=\"Islem_Turu\"[^>]*svg:width=\"([0-9.]+)cm\""));
  const QRegularExpressionMatch m = genislik.match(QString::fromUtf8(shipped.readAll()));
  ASSERT_TRUE(m.hasMatch());
  QFont font(L("DejaVu Sans"));
  font.setPointSizeF(7);
  const double cm = QFontMetricsF(font).horizontalAdvance(L("Faturalı Toptan Satış İade")) /
                    QFontMetricsF(font).fontDpi() * 2.54;
  EXPECT_GT(m.captured(1).toDouble(), cm);
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Maliyet_Analiz.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Maliyet_Analiz.pdf"));
  }
}

// A code typed into the code boxes limits the run: both boxes make the
// range, either box alone that one item. By hand: A bought 10 for 100,
// 4 sold for 60 (cost 40, profit 20, 50 %); B bought 4 for 20, 1 sold for
// 8 (cost 5, profit 3, 60 %); C bought 2 for 10. Leaving a box shows the
// card's name beside it.
TEST_P(MaliyetAnaliz, TheTypedCodesLimitTheRun) {
  alis(1, L("A"), 10, 100);
  satis(2, L("A"), 4, 60);
  alis(3, L("B"), 4, 20);
  satis(4, L("B"), 1, 8);
  alis(5, L("C"), 2, 10);
  const QStringList a{L("A Alış Faturası 10/10/100 //"), L("A Satış Faturası // 4/15/60 40 20 50"),
                      L("A TOPLAM 10//100 4//60 40 20 50 *")};
  const QStringList b{L("B Alış Faturası 4/5/20 //"), L("B Satış Faturası // 1/8/8 5 3 60"),
                      L("B TOPLAM 4//20 1//8 5 3 60 *")};
  const struct {
    const char *ilk, *son;  // typed into Edit1 and Edit2
    const char *ilkAd, *sonAd;
    QStringList rows;
  } cases[] = {
      {"b", "", "Defter", "", b},
      {"", "b", "", "Defter", b},
      {"a", "b", "Kalem", "Defter", a + b},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ilk << "-" << c.son);
    TFormMAnaliz w;
    showActive(&w);
    for (QLineEdit* e : {w.Edit1, w.Edit2}) {
      retype(e, L(e == w.Edit1 ? c.ilk : c.son));
      press(Qt::Key_Tab);
    }
    EXPECT_EQ(w.Edit3->text(), L(c.ilkAd));
    EXPECT_EQ(w.Edit4->text(), L(c.sonAd));
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.BitBtn1->click();
    EXPECT_EQ(rows(), c.rows);
  }
}

// The pickers: the first stock search fills both pairs and its cancel
// empties its own pair; the second fills or empties its own; the first group
// list fills both groups and its cancel empties the first; the second fills
// or empties its own.
TEST_P(MaliyetAnaliz, PickersFillTheRanges) {
  for (const char* grup : {"Kırtasiye", "Tekstil"})
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(grup)}});
  TFormMAnaliz w;
  showActive(&w);
  const auto pairs = [&] {
    return QStringList{w.Edit1->text(), w.Edit3->text(), w.Edit2->text(), w.Edit4->text()}.join(L("|"));
  };
  const auto cancel = [](dialogs::Script& s) { s.onDialog([](QDialog&) { return int(QDialog::Rejected); }); };
  {
    dialogs::Script script;
    search(script, {L("B")});
    w.SpeedButton1->click();
  }
  EXPECT_EQ(pairs(), L("B|Defter|B|Defter"));
  {
    dialogs::Script script;
    search(script, {L("C")});
    w.SpeedButton2->click();
  }
  EXPECT_EQ(pairs(), L("B|Defter|C|Kumaş"));
  {
    dialogs::Script script;
    cancel(script);
    w.SpeedButton1->click();
  }
  EXPECT_EQ(pairs(), L("||C|Kumaş"));
  {
    dialogs::Script script;
    cancel(script);
    w.SpeedButton2->click();
  }
  EXPECT_EQ(pairs(), L("|||"));

  QString seen;
  {
    dialogs::Script script;
    script.onDialog(chooser(&seen, 1));
    w.SpeedButton3->click();
  }
  EXPECT_TRUE(seen.endsWith(L("Grup Ara"))) << seen.toStdString();
  EXPECT_FALSE(w.Edit5->text().isEmpty());
  EXPECT_EQ(w.Edit6->text(), w.Edit5->text());
  const QString grup = w.Edit5->text();
  {
    dialogs::Script script;
    cancel(script);
    w.SpeedButton4->click();
  }
  EXPECT_EQ(w.Edit5->text(), grup);
  EXPECT_TRUE(w.Edit6->text().isEmpty());
  {
    dialogs::Script script;
    cancel(script);
    w.SpeedButton3->click();
  }
  EXPECT_TRUE(w.Edit5->text().isEmpty());
}
