// The quotes report, opened from the main menu's "Teklif Rapor" as the
// program opens it, on both engines: the given and the received proformas,
// the lines left out by their mark, a line without a salesperson, each
// filter with its picker (the customer search not yet part of the program),
// the score limits (0 to 0, a decimal score, a score that is no number), the
// score colours and the export to a workbook and a page.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

#include "data/Balmo_Language.h"
#include "fixtures/Xlsx.h"
#include "orders/Morva_Rapor.h"
#include "orders/OrderWindowFixture.h"
#include "platform/DateEdit.h"

namespace {

class Morva_Rapor : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Miktar_Formati = L("#,##0.##");
    db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('P1', 'Ayşe', 'Kaya')"));
    db->exec(L("UPDATE Musteri SET Firma = 'Son Kullanıcı' WHERE Musteri_No = 'M1'"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Firma) VALUES ('M2', 'Berk', 'M2', 'Bayi')"));
    const QDate today = QDate::currentDate();
    // Given to customers (wholesale today, retail ten days ago), received
    // from a supplier, and an order that is no quote.
    const qint64 d1 = document(Islem_Toptan_Gelen_Proforma_Fatura, "M1", "Ali", "Veli", "Merkez", "İZMİR", today);
    const qint64 d2 =
        document(Islem_Perakende_Gelen_Proforma_Fatura, "M2", "Berk", "Ltd", "Şube", "ANKARA", today.addDays(-10));
    const qint64 d3 = document(Islem_Verilen_Proforma_Fatura, "M1", "Ali", "Veli", "Merkez", "İZMİR", today);
    const qint64 d4 = document(Islem_Toptan_Gelen_Siparis, "M1", "Ali", "Veli", "Merkez", "İZMİR", today);
    line(d1, "K1", "Elma", 2, 10, 24, "P1");
    line(d1, "K2", "Armut", 3, 5, 25, nullptr);  // no salesperson
    line(d1, "K1", "Elma", 1, 1, 0, "P1", "-");  // marked "-": never listed
    line(d2, "K2", "Armut", 1, 7, 50, "P1");
    line(d2, "K1", "Elma", 1, 8, 75, nullptr);
    line(d2, "K1", "Elma", 1, 9, std::nullopt, nullptr);  // no score
    line(d2, "K2", "Armut", 4, 2.5, 0, "P1", "+");
    line(d3, "K1", "Elma", 5, 3, 10, "P1");
    line(d4, "K1", "Elma", 6, 3, 10, "P1");
  }
  void TearDown() override {
    Miktar_Formati.clear();
    OrderWindowTest::TearDown();
  }

  qint64 document(const QString& kind, const char* musteri, const char* ad, const char* soyad, const char* adres,
                  const char* il, const QDate& tarih) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Il) "
               "VALUES (:t, :d, :m, :m, :a, :s, :r, :i)"),
             {{L("t"), kind},
              {L("d"), QDateTime(tarih, QTime(0, 0))},
              {L("m"), L(musteri)},
              {L("a"), L(ad)},
              {L("s"), L(soyad)},
              {L("r"), L(adres)},
              {L("i"), L(il)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  void line(qint64 islemNo, const char* kod, const char* ad, double miktar, double fiyat, std::optional<double> puan,
            const char* personel, const char* hesapla = nullptr) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Mal_Adi, Grup, Miktar, Fiyat, Fiyat_Kur, Istatistik, "
               "Personel, Hesapla) VALUES (:n, :k, :a, 'G1', :q, :f, 'TL', :p, :e, :h)"),
             {{L("n"), islemNo},
              {L("k"), L(kod)},
              {L("a"), L(ad)},
              {L("q"), miktar},
              {L("f"), fiyat},
              {L("p"), puan ? QVariant(*puan) : QVariant(QVariant::Double)},
              {L("e"), personel ? QVariant(L(personel)) : QVariant(QVariant::String)},
              {L("h"), hesapla ? QVariant(L(hesapla)) : QVariant(QVariant::String)}});
  }

  // The window the main menu's command shows modally, driven by body; what
  // else was said (messages, not windows) is returned.
  QStringList fromMenu(const std::function<void(TFormMorva_Rapor*)>& body) {
    if (!frame) mainWindow();
    dialogs::Script script;
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormMorva_Rapor*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w, w->Edit3);
      body(w);
      ran = true;
      return d.result();
    });
    EXPECT_TRUE(frame->runCommand(L("ToolButton6Click")));
    EXPECT_TRUE(ran) << "the window was not opened";
    QStringList said;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) said << s.caption + L(": ") + s.text;
    return said;
  }
  // "Filitre Et", with nothing said.
  static void filter(TFormMorva_Rapor* w) {
    dialogs::Script script;
    w->BitBtn1->click();
    for (const dialogs::Shown& s : script.shown())
      ADD_FAILURE() << s.caption.toStdString() << ": " << s.text.toStdString();
  }
  // "item:score:salesperson" of each row, in the order read.
  static QStringList listed(TFormMorva_Rapor* w) {
    Dataset& d = *w->ADOQueryProf_Rapor;
    QStringList out;
    if (!d.active()) return out;
    const auto at = [&d](int r, const char* f) {
      const QVariant v = d.valueAt(r, d.field(L(f)).index());
      return v.isNull() ? L("-") : v.toString();
    };
    for (int r = 0; r < d.recordCount(); ++r) {
      const QVariant puan = d.valueAt(r, d.field(L("Istatistik")).index());
      out << at(r, "Mal_Adi") + L(":") + (puan.isNull() ? L("-") : QString::number(puan.toDouble())) + L(":") +
                 at(r, "Eleman_Adi");
    }
    out.sort();
    return out;
  }
  // A picker that hands back choice (an invalid one: cancelled).
  void standIn(const char* windowClass, const QVariant& choice) {
    windows::registerWindow(L(windowClass), [choice](const WindowRequest&) -> QWidget* {
      auto* d = new QDialog;
      d->setProperty("choice", choice);
      return d;
    });
  }
};
BALMO_ON_BOTH_ENGINES(Morva_Rapor);

}  // namespace

// "Verilen Teklifler" lists the proformas given to customers, off those
// received; lines marked "-" and other kinds never show; a line without a
// salesperson shows empty salesperson columns. The window opens maximised
// with today's dates, "0" scores, two untitled columns and the company's
// formats.
TEST_P(Morva_Rapor, GivenAndReceivedQuotes) {
  const QStringList said = fromMenu([&](TFormMorva_Rapor* w) {
    EXPECT_EQ(w->windowTitle(), L("Teklif Rapor"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_EQ(w->DateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(w->DateEdit2->date(), QDate::currentDate());
    EXPECT_EQ(w->Edit7->text(), L("0"));
    EXPECT_EQ(w->Edit10->text(), L("0"));
    filter(w);
    EXPECT_EQ(listed(w), (QStringList{L("Armut:0:Ayşe"), L("Armut:25:-"), L("Armut:50:Ayşe"), L("Elma:-:-"),
                                      L("Elma:24:Ayşe"), L("Elma:75:-")}));
    Dataset& d = *w->ADOQueryProf_Rapor;
    ASSERT_TRUE(d.locate(L("Istatistik"), 24.0));
    EXPECT_DOUBLE_EQ(d.field(L("H_Tutar")).asFloat(), 20);
    EXPECT_EQ(d.field(L("Eleman_Soyadi")).asString(), L("Kaya"));
    EXPECT_EQ(d.field(L("Il")).asString(), L("İZMİR"));
    ASSERT_TRUE(d.locate(L("Istatistik"), 25.0));
    EXPECT_TRUE(d.field(L("Eleman_Soyadi")).asString().isEmpty());
    // The grid: its captions, the two untitled ones, the formats.
    QStringList captions;
    for (const GridColumn& c : w->dxDBGrid1->columns())
      if (c.visible)
        captions << w->dxDBGrid1->model()->headerData(w->dxDBGrid1->columnOf(c.fieldName), Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{L("Tarih"), L("Ad"), L(""), L(""), L("İl"), L("Ürün Adı"), L("Grup"), L("Miktar"),
                                     L("Fiyat"), L("Döviz"), L("Tutar"), L("Puan"), L("Pers. Ad"), L("Pers. Soy")}));
    const auto format = [w](const char* f) {
      return w->dxDBGrid1->columns().at(w->dxDBGrid1->columnOf(L(f))).displayFormat;
    };
    EXPECT_EQ(format("Miktar"), Miktar_Formati);
    EXPECT_EQ(format("Fiyat"), Fiyat_Formati);
    EXPECT_EQ(format("H_Tutar"), Fiyat_Formati);
    screenshot(*w, "morva_rapor");

    w->CheckBox1->setChecked(false);
    filter(w);
    EXPECT_EQ(listed(w), (QStringList{L("Elma:10:Ayşe")}));
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
}

// Each filter narrows the given quotes, filled as the user fills it: typed
// (the address, the city in any case, the customer type) or picked with F5
// (the item, the salesperson, the city list); a cancelled pick drops its
// criterion; the dates; the customer search, not part of this version yet,
// says so and leaves no criterion behind.
TEST_P(Morva_Rapor, FiltersNarrowTheQuotes) {
  standIn("TFormPersonelAra",
          QVariantMap{{L("eleman_kodu"), L("P1")}, {L("Eleman_Adi"), L("Ayşe")}, {L("Eleman_Soyadi"), L("Kaya")}});
  struct Case {
    const char* what;
    std::function<void(TFormMorva_Rapor*)> set;
    QStringList rows;
  } cases[] = {
      {"address typed",
       [](TFormMorva_Rapor* w) { retype(w->Edit3, L("Şube")); },
       {L("Armut:0:Ayşe"), L("Armut:50:Ayşe"), L("Elma:-:-"), L("Elma:75:-")}},
      {"city in lower case",
       [](TFormMorva_Rapor* w) { retype(w->Edit4, L("izmir")); },
       {L("Armut:25:-"), L("Elma:24:Ayşe")}},
      {"customer type",
       [](TFormMorva_Rapor* w) { retype(w->Edit5, L("bayi")); },
       {L("Armut:0:Ayşe"), L("Armut:50:Ayşe"), L("Elma:-:-"), L("Elma:75:-")}},
      {"item from the stock search",
       [](TFormMorva_Rapor* w) {
         w->Edit6->setFocus();
         dialogs::Script script;
         search(script, {L("K2")});
         press(Qt::Key_F5);
         EXPECT_EQ(w->Edit6->text(), L("Armut"));
         EXPECT_EQ(w->Edit8->text(), L("K2"));
       },
       {L("Armut:0:Ayşe"), L("Armut:25:-"), L("Armut:50:Ayşe")}},
      {"item search cancelled",
       [](TFormMorva_Rapor* w) {
         w->Edit6->setFocus();
         dialogs::Script script;
         script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
         press(Qt::Key_F5);
         EXPECT_EQ(w->Edit6->text(), L(""));
       },
       {L("Armut:0:Ayşe"), L("Armut:25:-"), L("Armut:50:Ayşe"), L("Elma:-:-"), L("Elma:24:Ayşe"), L("Elma:75:-")}},
      {"salesperson picked",
       [](TFormMorva_Rapor* w) {
         dialogs::Script script;
         script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
         w->SpeedButton6->click();
         EXPECT_EQ(w->Edit9->text(), L("Ayşe Kaya"));
         EXPECT_EQ(w->Edit11->text(), L("P1"));
       },
       {L("Armut:0:Ayşe"), L("Armut:50:Ayşe"), L("Elma:24:Ayşe")}},
      {"city from its list",
       [](TFormMorva_Rapor* w) {
         w->Edit4->setFocus();
         dialogs::Script script;
         QString caption;
         script.onDialog([&](QDialog& d) {
           caption = d.windowTitle();
           d.setProperty("choice", L("ANKARA"));
           return int(QDialog::Accepted);
         });
         press(Qt::Key_F5);
         EXPECT_EQ(caption, L("İl Arama"));
         EXPECT_EQ(w->Edit4->text(), L("ANKARA"));
       },
       {L("Armut:0:Ayşe"), L("Armut:50:Ayşe"), L("Elma:-:-"), L("Elma:75:-")}},
      {"today only", [](TFormMorva_Rapor* w) { w->CheckBox2->setChecked(true); }, {L("Armut:25:-"), L("Elma:24:Ayşe")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList said = fromMenu([&](TFormMorva_Rapor* w) {
      c.set(w);
      filter(w);
      EXPECT_EQ(listed(w), c.rows);
      press(Qt::Key_Escape);
    });
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }

  // The customer search: missing in this version; the criterion is dropped.
  const QStringList said = fromMenu([&](TFormMorva_Rapor* w) {
    w->Edit3->setText(L("Merkez"));
    w->Edit1->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(w->Edit1->text(), L(""));
    EXPECT_EQ(w->Edit3->text(), L(""));
    EXPECT_EQ(w->Edit2->text(), L(""));
    filter(w);
    EXPECT_EQ(listed(w).size(), 6);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(said, (QStringList{L("Müşteri Ara: \"Müşteri Ara\" penceresi programın bu sürümünde henüz yok.")}));

  // Once it is there, its customer and address line fill the filter.
  standIn("TFormAdres_Cari_Ara",
          QVariantMap{
              {L("Musteri_No"), L("M2")}, {L("Ad"), L("Berk")}, {L("Soyad"), L("Ltd")}, {L("Adres1_1"), L("Şube")}});
  fromMenu([&](TFormMorva_Rapor* w) {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    w->SpeedButton1->click();
    EXPECT_EQ(w->Edit1->text(), L("Berk Ltd"));
    EXPECT_EQ(w->Edit3->text(), L("Şube"));
    filter(w);
    EXPECT_EQ(listed(w), (QStringList{L("Armut:0:Ayşe"), L("Armut:50:Ayşe"), L("Elma:-:-"), L("Elma:75:-")}));
    press(Qt::Key_Escape);
  });
}

// "Puan" 0 to 0 lists only the lines scored 0 (not those without a score);
// the edits take digits and the decimal separator only, a decimal score
// counts; an empty score is refused in words, the list kept as it was and
// the focus on the edit.
TEST_P(Morva_Rapor, ScoreLimits) {
  const QString comma = QString(displayformat::settings().decimalSeparator);
  const QStringList said = fromMenu([&](TFormMorva_Rapor* w) {
    w->CheckBox3->setChecked(true);
    filter(w);
    EXPECT_EQ(listed(w), (QStringList{L("Armut:0:Ayşe")}));

    retype(w->Edit7, L("2x4") + comma + L("5"));  // the letter is not taken
    EXPECT_EQ(w->Edit7->text(), L("24") + comma + L("5"));
    retype(w->Edit10, L("100"));
    filter(w);
    EXPECT_EQ(listed(w), (QStringList{L("Armut:25:-"), L("Armut:50:Ayşe"), L("Elma:75:-")}));

    retype(w->Edit10, L(""));
    w->Edit3->setFocus();
    {
      dialogs::Script script;
      w->BitBtn1->click();
      ASSERT_EQ(script.shown().size(), 1);
      EXPECT_EQ(script.shown()[0].caption, L("Puan"));
      EXPECT_EQ(script.shown()[0].text, L("'' Geçerli Bir Sayı Değil...!"));
    }
    EXPECT_EQ(focused(), w->Edit10);
    EXPECT_EQ(listed(w), (QStringList{L("Armut:25:-"), L("Armut:50:Ayşe"), L("Elma:75:-")}));
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
}

// The score cells on their colours: below 25 lime, 25 sky blue, 50 money
// green, 75 blue; an empty score and a selected row keep the grid's own.
// Both exports write every row with the grid's captions.
TEST_P(Morva_Rapor, ScoreColoursAndExport) {
  QTemporaryDir dir;
  fromMenu([&](TFormMorva_Rapor* w) {
    filter(w);
    QTableView* view = w->dxDBGrid1->view();
    const int col = w->dxDBGrid1->columnOf(L("Istatistik"));
    ASSERT_GE(col, 0);
    Dataset& d = *w->ADOQueryProf_Rapor;
    const int puan = d.field(L("Istatistik")).index();
    const auto background = [&](int viewRow) {
      view->scrollTo(view->model()->index(viewRow, col));
      const QImage shot = view->viewport()->grab().toImage();
      const QRect cell = view->visualRect(view->model()->index(viewRow, col));
      return QColor(shot.pixel(cell.left() + 2, cell.center().y()));
    };
    const auto rowOf = [&](const QVariant& score) {
      for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QVariant v = d.valueAt(w->dxDBGrid1->datasetRow(r), puan);
        if (score.isNull() ? v.isNull() : (!v.isNull() && v.toDouble() == score.toDouble())) return r;
      }
      return -1;
    };
    view->selectionModel()->clearSelection();
    const struct {
      QVariant score;
      QColor colour;
    } cases[] = {{0.0, QColor(0, 255, 0)},
                 {24.0, QColor(0, 255, 0)},
                 {25.0, QColor(166, 202, 240)},
                 {50.0, QColor(192, 220, 192)},
                 {75.0, QColor(55, 98, 244)}};
    for (const auto& c : cases) {
      const int r = rowOf(c.score);
      ASSERT_GE(r, 0) << c.score.toDouble();
      EXPECT_EQ(background(r).name(), c.colour.name()) << c.score.toDouble();
    }
    const int empty = rowOf(QVariant(QVariant::Double));
    ASSERT_GE(empty, 0);
    const QColor plain = background(empty);
    for (const auto& c : cases) EXPECT_NE(plain.name(), c.colour.name());
    // The selected row keeps the highlight over its score.
    const int low = rowOf(24.0);
    view->selectRow(low);
    EXPECT_NE(background(low).name(), QColor(0, 255, 0).name());

    dialogs::Script script;
    script.fileName(dir.filePath(L("teklif.xlsx"))).fileName(dir.filePath(L("teklif.HTM")));
    w->BitBtn2->click();
    w->BitBtn3->click();
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].caption, L("Lütfen Bir Dosya İsmi Yazınız"));
    press(Qt::Key_Escape);
  });
  const QString workbook = unzip(dir.filePath(L("teklif.xlsx")), "xl/sharedStrings.xml") +
                           unzip(dir.filePath(L("teklif.xlsx")), "xl/worksheets/sheet1.xml");
  QFile page(dir.filePath(L("teklif.HTM")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& file : {workbook, html})
    for (const char* text : {"Ürün Adı", "Puan", "Pers. Ad", "Elma", "Armut", "Ayşe", "İZMİR", "ANKARA", "Şube"})
      EXPECT_TRUE(file.contains(L(text))) << text;
  // Every row: three lines of each item.
  EXPECT_EQ(html.count(L("Armut")), 3);
  EXPECT_EQ(html.count(L("Elma")), 3);
}
