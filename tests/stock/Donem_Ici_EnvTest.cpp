// "Dönem İçin Envanter", the period inventory, opened by the main window's
// command on a whole company of each engine: the stock at a past date without
// cancelled documents' and transfers' lines, the average cost of the incoming
// lines, the items without a cost, the sales and purchases moved (of one
// profile), the code, group and special-code filters, the group totals, the
// pickers and the Excel export.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "documents/LinePickFixture.h"
#include "fixtures/Xlsx.h"
#include "platform/DateEdit.h"
#include "stock/Donem_Ici_Env.h"

namespace {

const QDate kGun(2026, 6, 30);  // the inventory's date

class Donem_Ici_Env : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& [kod, grup] :
         {std::pair{"A", "GIDA"}, {"B", "GIDA"}, {"C", "TEMIZLIK"}, {"D", "TEMIZLIK"}, {"E", "GIDA"}}) {
      card(L(kod));
      unit(L(kod), L("Adet"), 1);
      db->exec(L("UPDATE Stok SET Mal_Grubu=:g, Kalan_Mal=7 WHERE Mal_Kodu=:k"), {{L("g"), L(grup)}, {L("k"), L(kod)}});
    }
    unit(L("A"), L("Koli"), 10);
    for (const char* grup : {"GIDA", "TEMIZLIK"})
      db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(grup)}});
    DataModule2->TableMal_Grup.close();
    for (const char* kod : {"K1", "K2"}) db->exec(L("INSERT INTO Ozel_Kod (Ozel_Kod) VALUES (:k)"), {{L("k"), L(kod)}});
    for (const auto& [kod, ozel] : {std::pair{"A", "K1"}, {"D", "K1"}, {"B", "K2"}})
      db->exec(L("INSERT INTO Stok_Ozel_Kod (Mal_Kodu, Ozel_Kod3) VALUES (:k, :o)"),
               {{L("k"), L(kod)}, {L("o"), L(ozel)}});
    for (const char* fis : {"P1", "P2"}) db->exec(L("INSERT INTO Fis_Turu (Fis_Adi) VALUES (:f)"), {{L("f"), L(fis)}});

    const QDateTime once(QDate(2026, 6, 1), QTime(9, 0));
    // A: 10 for 100 and 10 for 300 bought (the second on the day itself, in
    // the afternoon), 5 for 100 on a cancelled purchase (its cost counts,
    // its quantity does not), half a box of 10 sold, 2 sold on a cancelled
    // sale, 4 sent by a transfer, 100 bought after the date, 50 on a line
    // that does not touch the stock.
    const qint64 alis1 = doc("Faturalı Alış", "P1");
    const qint64 alis2 = doc("Alış", "P2");
    const qint64 iptalAlis = doc("Alış", "P1", true);
    const qint64 satis = doc("Toptan Satış", "P1");
    const qint64 iptalSatis = doc("Toptan Satış", "P1", true);
    const qint64 sonra = doc("Alış", "P1");
    satir(alis1, "A", once, 10, 10, "Adet", 100);
    satir(alis2, "A", QDateTime(kGun, QTime(15, 30)), 10, 10, "Adet", 300);
    satir(iptalAlis, "A", once, 5, 5, "Adet", 100);
    satir(satis, "A", once, -5, 0.5, "Koli", 80);
    satir(iptalSatis, "A", once, -2, 2, "Adet", 30);
    satir(-3, "A", once, -4, 4, "Adet", 0);
    satir(sonra, "A", QDateTime(kGun.addDays(1), QTime(0, 0)), 100, 100, "Adet", 9999);
    satir(alis1, "A", once, 50, 50, "Adet", 50, "HAYIR");
    // B: only sold.
    satir(doc("Perakende Satış", "P2"), "B", once, -3, 3, "Adet", 45);
    // C: 5 bought and 5 taken back on an incoming line: nothing net came in.
    satir(alis1, "C", once, 5, 5, "Adet", 50);
    satir(doc("Stok Artır", "P2"), "C", once, -5, 5, "Adet", -50);
    // D: 4 for 20.
    satir(alis1, "D", once, 4, 4, "Adet", 20);
    // E: nothing up to the date.
    satir(sonra, "E", QDateTime(kGun.addDays(2), QTime(0, 0)), 1, 1, "Adet", 1);
  }

  qint64 doc(const char* kind, const char* profile, bool cancelled = false) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Kalan_Banka, Faturalandi) VALUES (:t, :d, :k, :f)"),
             {{L("t"), L(kind)},
              {L("d"), QDateTime(QDate(2026, 6, 1), QTime(9, 0))},
              {L("k"), cancelled ? L("True") : L("False")},
              {L("f"), L(profile)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A document line; an incoming one when its stock quantity is positive,
  // except where `genel` says otherwise.
  void satir(qint64 islem, const char* kod, const QDateTime& tarih, double satirMiktar, double miktar,
             const char* birim, double tl, const char* stok = "EVET") {
    const bool giris = satirMiktar > 0 || QString::fromUtf8(kod) == L("C");
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Tarih, Satir_Miktar, Miktar, Miktar_Birim, TLTutar, "
               "Genel_Islem, Stok) VALUES (:i, :k, :t, :s, :m, :b, :tl, :g, :st)"),
             {{L("i"), islem},
              {L("k"), L(kod)},
              {L("t"), tarih},
              {L("s"), satirMiktar},
              {L("m"), miktar},
              {L("b"), L(birim)},
              {L("tl"), tl},
              {L("g"), giris ? L("Giriş") : L("Çıkış")},
              {L("st"), L(stok)}});
  }

  // Opens the window by the main window's command; `drive` works it and
  // closes it.
  void run(dialogs::Script& script, std::function<void(TFormDonem_Ici_Env&)> drive) {
    if (!frame) mainWindow();
    script.onDialog([this, drive](QDialog& d) {
      auto* w = qobject_cast<TFormDonem_Ici_Env*>(&d);
      EXPECT_NE(w, nullptr) << d.metaObject()->className();
      if (!w) return int(QDialog::Rejected);
      EXPECT_EQ(w->windowTitle(), L("Dönem İçin Envanter"));
      EXPECT_EQ(w->parentWidget(), static_cast<QWidget*>(frame));
      showActive(w);
      w->DateTimePicker1->setDate(kGun);
      drive(*w);
      return w->result();
    });
    EXPECT_TRUE(frame->runCommand(L("dxBarButton67Click")));
  }

  static void choose(QComboBox* box, const char* text) {
    const int i = box->findText(L(text));
    ASSERT_GE(i, 0) << text;
    box->setCurrentIndex(i);
  }

  // "Hesapla", then the rows: "code:period stock/unit cost/total/moved/moved
  // cost", an empty value as "-".
  static QString calculate(TFormDonem_Ici_Env& w) {
    w.BitBtn1->click();
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet2);
    QStringList out;
    Dataset& q = *w.ADOQueryOrt_Hesap;
    for (q.first(); !q.eof(); q.next()) {
      QStringList v;
      for (const char* f : {"Donem_Kalan", "Birim_Maliyet", "Toplam_Maliyet", "Islem_Birim", "Islem_Maliyet"}) {
        const QVariant x = valueOf(q, L(f));
        v << (x.isNull() ? L("-") : QString::number(x.toDouble()));
      }
      out << textOf(q, L("Mal_Kodu")) + L(":") + v.join(L("/"));
    }
    w.BitBtn4->click();
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet1);
    return out.join(L(" "));
  }
};
BALMO_ON_BOTH_ENGINES(Donem_Ici_Env);

// The inventory as it was first written, one correlated query per card for
// the cost and for the moved quantity: the reference the grouped statement
// must agree with, row for row and value for value.
QString perCardSql(const DonemEnvanterKriter& k, SqlParams& params) {
  const QDateTime sonra(k.tarih.addDays(1), QTime(0, 0));
  const auto bind = [&params](const char* name, const QVariant& value) { params.append({L(name), value}); };
  QString sql = L("Select Stok.Mal_Kodu,Stok.Mal_Adi,Stok.Birim,Stok.Mal_Grubu,"
                  "Stok.Kalan_Mal,Sum(Satis_Alt.Satir_Miktar) As Donem_Kalan,");
  if (k.islem.isEmpty()) {
    sql += L("Cast(0 As float) As Islem_Birim,");
  } else {
    sql +=
        L("(Select Sum(Satis_Alt.Miktar*Birim.Miktar) From Satis_Alt,Birim,Satis_Islem"
          " Where Satis_Islem.Kayit_No=Satis_Alt.Islem_No and Satis_Islem.Kalan_Banka=:Kalan_Banka1"
          " and Birim.Mal_Kodu=Satis_Alt.Mal_Kodu and Birim.Birim=Satis_Alt.Miktar_Birim"
          " and Satis_Alt.Tarih<:Tarih5 and Satis_Alt.Stok=:Stok5");
    bind("Kalan_Banka1", L("False"));
    bind("Tarih5", sonra);
    bind("Stok5", L("EVET"));
    const QStringList kinds = k.islem == L("Alış")
                                  ? QStringList{L("Faturalı Alış"), L("Alış")}
                                  : QStringList{L("Faturalı Toptan Satış"), L("Faturalı Perakende Satış"),
                                                L("Toptan Satış"), L("Perakende Satış")};
    QStringList either;
    for (int i = 0; i < kinds.size(); ++i) {
      const QString name = QStringLiteral("Islem_Turu%1").arg(i + 1);
      either << L("Satis_Islem.Islem_Turu=:") + name;
      params.append({name, kinds.at(i)});
    }
    sql += L(" and (") + either.join(L(" or ")) + L(")");
    if (!k.fisTuru.isEmpty()) {
      sql += L(" and Satis_Islem.Faturalandi=:Faturalandi");
      bind("Faturalandi", k.fisTuru);
    }
    sql += L(" and Satis_Alt.Mal_Kodu=Stok.Mal_Kodu) As Islem_Birim,");
  }
  sql +=
      L("(Select Sum(A.TLTutar)/NullIf(Sum(A.Satir_Miktar),0) From Satis_Alt A"
        " Where A.Mal_Kodu=Stok.Mal_Kodu and A.Stok=:Stok1 and A.Tarih<:Tarih1 and A.Genel_Islem=:Genel_Islem)"
        " As Birim_Maliyet"
        " From Satis_Alt,Stok,Satis_Islem Where Stok.Mal_Kodu=Satis_Alt.Mal_Kodu"
        " and Satis_Alt.Tarih<:Tarih2 and Satis_Alt.Stok=:Stok2"
        " and Satis_Alt.Islem_No=Satis_Islem.Kayit_No and Satis_Islem.Kalan_Banka=:Kalan_Banka2");
  bind("Stok1", L("EVET"));
  bind("Tarih1", sonra);
  bind("Genel_Islem", L("Giriş"));
  bind("Tarih2", sonra);
  bind("Stok2", L("EVET"));
  bind("Kalan_Banka2", L("False"));
  const auto filter = [&](const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    sql += L(condition);
    bind(name, value);
  };
  filter(k.kod1, " and Stok.Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  filter(k.kod2, " and Stok.Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  filter(k.grup1, " and Stok.Mal_Grubu>=:Mal_Grubu1", "Mal_Grubu1");
  filter(k.grup2, " and Stok.Mal_Grubu<=:Mal_Grubu2", "Mal_Grubu2");
  if (!k.ozelKod3.isEmpty()) {
    sql += L(" and Stok.Mal_Kodu in (Select Mal_Kodu From Stok_Ozel_Kod Where Ozel_Kod3=:Ozel_Kod3)");
    bind("Ozel_Kod3", k.ozelKod3);
  }
  return sql + L(" Group By Stok.Mal_Kodu,Stok.Mal_Adi,Stok.Birim,Stok.Mal_Grubu,Stok.Kalan_Mal Order By Stok.Mal_Kodu");
}

// Every row of a statement, each value with its type's name and all its
// digits, so that a NULL, a 0 and a rounding apart are told from each other.
QStringList rowsOf(Connection* c, const QString& sql, const SqlParams& params) {
  Dataset ds(c, sql);
  for (const auto& [name, value] : params) ds.setParam(name, value);
  ds.open();
  QStringList out;
  for (int r = 0; r < ds.recordCount(); ++r) {
    QStringList row;
    for (int f = 0; f < ds.fieldCount(); ++f) {
      const QVariant v = ds.valueAt(r, f);
      if (!v.isValid() || v.isNull())
        row << L("null");
      else if (v.userType() == QMetaType::Double)
        row << L("d:") + QString::number(v.toDouble(), 'g', 17);
      else
        row << QString::fromLatin1(v.typeName()) + L(":") + v.toString();
    }
    out << row.join(L("|"));
  }
  return out;
}

}  // namespace

// The stock at the date leaves out cancelled documents, transfers, lines
// after the date and lines that do not touch the stock; the cost is the
// average of every incoming line up to the date; an item only sold and one
// whose incoming quantities cancel out have no cost and are worth 0; an item
// without a line up to the date is not listed. "İşlem Türü" adds what that
// kind of documents moved (in base units, cancelled ones left out), and "Fiş
// Türü" narrows it to one profile only when a kind is chosen.
TEST_P(Donem_Ici_Env, StockCostAndMovedQuantitiesAtTheDate) {
  const struct {
    const char* islem;
    const char* fis;
    const char* rows;
  } cases[] = {
      {"Farketmez", "Farketmez", "A:15/20/300/0/0 B:-3/-/0/0/0 C:0/-/0/0/0 D:4/5/20/0/0"},
      {"Farketmez", "P1", "A:15/20/300/0/0 B:-3/-/0/0/0 C:0/-/0/0/0 D:4/5/20/0/0"},
      {"Satış", "Farketmez", "A:15/20/300/5/100 B:-3/-/0/3/0 C:0/-/0/-/0 D:4/5/20/-/0"},
      {"Satış", "P2", "A:15/20/300/-/0 B:-3/-/0/3/0 C:0/-/0/-/0 D:4/5/20/-/0"},
      {"Alış", "Farketmez", "A:15/20/300/20/400 B:-3/-/0/-/0 C:0/-/0/5/0 D:4/5/20/4/20"},
      {"Alış", "P1", "A:15/20/300/10/200 B:-3/-/0/-/0 C:0/-/0/5/0 D:4/5/20/4/20"},
  };
  dialogs::Script script;
  run(script, [&](TFormDonem_Ici_Env& w) {
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet1);
    EXPECT_EQ(w.DateTimePicker1->date(), kGun);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.islem) + " " + c.fis);
      choose(w.ComboBox2, c.islem);
      choose(w.ComboBox3, c.fis);
      EXPECT_EQ(calculate(w), L(c.rows));
    }
    w.reject();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// The code range, the group range and the special code narrow the items,
// alone and together; every value reaches the query bound.
TEST_P(Donem_Ici_Env, CodeGroupAndSpecialCodeFilters) {
  const struct {
    const char *kod1, *kod2, *grup1, *grup2, *ozel;
    const char* codes;
  } cases[] = {
      {"B", "C", "", "", "Hepsi", "B,C"},
      {"C", "", "", "", "Hepsi", "C,D"},
      {"", "", "TEMIZLIK", "TEMIZLIK", "Hepsi", "C,D"},
      {"", "", "", "GIDA", "Hepsi", "A,B"},
      {"", "", "", "", "K1", "A,D"},
      {"B", "", "", "GIDA", "Hepsi", "B"},
      {"A", "D", "GIDA", "", "K1", "A,D"},
      {"A'", "", "", "", "Hepsi", "B,C,D"},
  };
  dialogs::Script script;
  run(script, [&](TFormDonem_Ici_Env& w) {
    EXPECT_EQ(w.ComboBox1->count(), 3);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.kod1) + "-" + c.kod2 + " " + c.grup1 + "-" + c.grup2 + " " + c.ozel);
      w.Edit1->setText(L(c.kod1));
      w.Edit2->setText(L(c.kod2));
      w.Edit3->setText(L(c.grup1));
      w.Edit4->setText(L(c.grup2));
      choose(w.ComboBox1, c.ozel);
      w.BitBtn1->click();
      QStringList codes;
      Dataset& q = *w.ADOQueryOrt_Hesap;
      for (q.first(); !q.eof(); q.next()) codes << textOf(q, L("Mal_Kodu"));
      EXPECT_EQ(codes.join(L(",")), L(c.codes));
      w.BitBtn4->click();
    }
    w.reject();
  });
}

// The pickers: the first item or group fills both boxes, the second only its
// own, a cancel empties the box it was opened for.
TEST_P(Donem_Ici_Env, PickersFillAndClearTheBoxes) {
  dialogs::Script script;
  run(script, [&](TFormDonem_Ici_Env& w) {
    search(script, {L("B")});
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), L("B"));
    EXPECT_EQ(w.Edit2->text(), L("B"));
    EXPECT_EQ(w.Label9->text(), L("B adı"));
    EXPECT_EQ(w.Label10->text(), L("B adı"));
    search(script, {L("D")});
    w.SpeedButton2->click();
    EXPECT_EQ(w.Edit1->text(), L("B"));
    EXPECT_EQ(w.Edit2->text(), L("D"));
    EXPECT_EQ(w.Label10->text(), L("D adı"));
    const auto cancel = [](QDialog&) { return int(QDialog::Rejected); };
    script.onDialog(cancel);
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), QString());
    EXPECT_EQ(w.Label9->text(), QString());
    EXPECT_EQ(w.Edit2->text(), L("D"));

    QString seen;
    script.onDialog(chooser(&seen, 0, "T"));
    w.SpeedButton3->click();
    EXPECT_EQ(seen, L("TFormDeReAra Grup Ara"));
    EXPECT_EQ(w.Edit3->text(), L("TEMIZLIK"));
    EXPECT_EQ(w.Edit4->text(), L("TEMIZLIK"));
    script.onDialog(cancel);
    w.SpeedButton4->click();
    EXPECT_EQ(w.Edit3->text(), L("TEMIZLIK"));
    EXPECT_EQ(w.Edit4->text(), QString());
    script.onDialog(chooser(&seen, 0, "G"));
    w.SpeedButton4->click();
    EXPECT_EQ(w.Edit4->text(), L("GIDA"));
    script.onDialog(cancel);
    w.SpeedButton3->click();
    EXPECT_EQ(w.Edit3->text(), QString());
    EXPECT_EQ(w.Edit4->text(), L("GIDA"));
    w.reject();
  });
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

// The grid groups the items by stock group and sums both costs per group and
// in its footer; the result page is maximised and the filter page goes back
// to the fixed size; the workbook holds the grid's rows.
TEST_P(Donem_Ici_Env, GroupTotalsAndTheWorkbook) {
  QTemporaryDir dir;
  dialogs::Script script;
  run(script, [&](TFormDonem_Ici_Env& w) {
    choose(w.ComboBox2, "Alış");
    w.BitBtn1->click();
    EXPECT_TRUE(w.isMaximized());
    DataGrid* g = w.dxDBGrid1;
    QStringList shown;
    const int toplam = g->columnOf(L("Toplam_Maliyet"));
    const int islem = g->columnOf(L("Islem_Maliyet"));
    for (int r = 0; r < g->model()->rowCount(); ++r) {
      const auto text = [&](int c) { return g->model()->index(r, c).data().toString(); };
      shown << (g->datasetRow(r) < 0 ? L("[") + text(0) + L("|") + text(toplam) + L("|") + text(islem) + L("]")
                                     : text(g->columnOf(L("Mal_Kodu"))));
    }
    EXPECT_EQ(shown.join(L(" ")), L("[Mal_Grubu: GIDA (2 kayıt)|300,00|400,00] A B "
                                    "[Mal_Grubu: TEMIZLIK (2 kayıt)|20,00|20,00] C D"));
    EXPECT_EQ(g->footerText(L("Toplam_Maliyet")), L("320,00"));
    EXPECT_EQ(g->footerText(L("Islem_Maliyet")), L("420,00"));
    QApplication::processEvents();
    screenshot(&w, L("Donem_Ici_Env"));

    script.fileName(dir.filePath(L("envanter")));
    w.BitBtn3->click();
    w.BitBtn4->click();
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), QSize(451, 446));
    w.BitBtn2->click();
  });
  ASSERT_EQ(script.shown().size(), 2);  // the window, then the file dialog
  EXPECT_EQ(script.shown().at(1).caption, L("Lütfen Bir Dosya İsmi Yazınız"));
  const QString file = dir.filePath(L("envanter.xlsx"));
  const QString workbook = unzip(file, "xl/sharedStrings.xml") + unzip(file, "xl/worksheets/sheet1.xml");
  for (const char* text :
       {"Ürün Kodu", "Toplam Maliyet", "İşlem Maliyet", "A adı", "D adı", "TEMIZLIK", ">320<", ">420<"})
    EXPECT_TRUE(workbook.contains(L(text))) << text;
  EXPECT_FALSE(workbook.contains(L("E adı")));
}

// The grouped statement gives the rows and values of the per-card one for
// every kind of filter, on lines that make each of its conditions matter: a
// line in lower case for an upper-case card, lines in a unit the card does
// not know and in a unit it lists twice, a line whose document is gone, a
// card with lines on cancelled documents only, one with transfers only, one
// with nothing but lines after the date and one without any line, quantities
// that leave no stock, a line without a quantity. The quantities are exact
// in binary, so that sums added up in another order are still equal.
TEST_P(Donem_Ici_Env, GroupedPassAgreesWithPerCardQueries) {
  for (const char* kod : {"F", "G", "H", "İ"}) {
    card(L(kod));
    unit(L(kod), L("Adet"), 1);
  }
  for (const char* kod : {"F", "G", "H"})
    db->exec(L("UPDATE Stok SET Mal_Grubu=:g, Kalan_Mal=2.5 WHERE Mal_Kodu=:k"), {{L("g"), L("TEMIZLIK")}, {L("k"), L(kod)}});
  unit(L("D"), L("Adet"), 2);  // D's base unit listed twice
  unit(L("İ"), L("Koli"), 6);
  const QDateTime once(QDate(2026, 5, 20), QTime(11, 0));
  const qint64 alis = doc("Faturalı Alış", "P2");
  const qint64 satis = doc("Perakende Satış", "P1");
  const qint64 iptal = doc("Alış", "P2", true);
  satir(alis, "b", once, 2.25, 2.25, "Adet", 33.75);       // B in lower case
  satir(alis, "A", once, 3, 3, "Paket", 27);               // a unit A does not know
  satir(satis, "D", once, -1.5, 1.5, "Adet", 7);            // the unit listed twice
  satir(999999, "D", once, 8, 8, "Adet", 64);              // its document is gone
  satir(iptal, "F", once, 6, 6, "Adet", 60);               // F: a cancelled document only
  satir(-7, "G", once, 5, 5, "Adet", 45);                  // G: a transfer only
  satir(-8, "D", once, 2, 2, "Adet", 22);                  // D: a transfer in, in its cost
  satir(alis, "H", QDateTime(kGun.addDays(1), QTime(0, 0)), 1, 1, "Adet", 9);  // H: after the date
  satir(alis, "i", once, 4, 0.5, "Koli", 18);              // İ in lower case, in boxes
  satir(satis, "İ", once, -4, 4, "Adet", 30);
  satir(satis, "İ", once, -0.25, 0.25, "Adet", 2.5);      // İ: less than nothing left
  // B: a line without a quantity.
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Tarih, Miktar_Birim, TLTutar, Genel_Islem, Stok) "
             "VALUES (:i, :k, :t, :b, :tl, :g, :s)"),
           {{L("i"), alis}, {L("k"), L("B")}, {L("t"), once}, {L("b"), L("Adet")}, {L("tl"), 5.0},
            {L("g"), L("Giriş")}, {L("s"), L("EVET")}});

  const struct {
    const char *islem, *fis, *kod1, *kod2, *grup1, *grup2, *ozel;
  } cases[] = {
      {"", "", "", "", "", "", ""},
      {"Satış", "", "", "", "", "", ""},
      {"Satış", "P1", "", "", "", "", ""},
      {"Alış", "", "", "", "", "", ""},
      {"Alış", "P2", "", "", "", "", ""},
      {"", "", "B", "i", "", "", ""},
      {"Alış", "", "", "", "TEMIZLIK", "TEMIZLIK", ""},
      {"Satış", "", "A", "", "", "", "K1"},
  };
  for (const auto& c : cases) {
    DonemEnvanterKriter k;
    k.tarih = kGun;
    k.islem = L(c.islem);
    k.fisTuru = L(c.fis);
    k.kod1 = L(c.kod1);
    k.kod2 = L(c.kod2);
    k.grup1 = L(c.grup1);
    k.grup2 = L(c.grup2);
    k.ozelKod3 = L(c.ozel);
    SCOPED_TRACE(std::string(c.islem) + " " + c.fis + " " + c.kod1 + "-" + c.kod2 + " " + c.grup1 + "-" + c.grup2 +
                 " " + c.ozel);
    SqlParams reference, grouped;
    const QString referenceSql = perCardSql(k, reference);
    const QString groupedSql = Donem_Envanter_Sql(k, grouped);
    const QStringList expected = rowsOf(db.get(), referenceSql, reference);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(rowsOf(db.get(), groupedSql, grouped), expected);
  }
  // The cases above reach every kind of row: with and without a cost, with
  // and without a moved quantity, the lower-case and the missing lines.
  SqlParams params;
  DonemEnvanterKriter k;
  k.tarih = kGun;
  k.islem = L("Alış");
  const QStringList all = rowsOf(db.get(), Donem_Envanter_Sql(k, params), params);
  QStringList codes;
  for (const QString& row : all) codes << row.section(L("|"), 0, 0);
  EXPECT_EQ(codes.join(L(",")), L("QString:A,QString:B,QString:C,QString:D,QString:İ"));
}
