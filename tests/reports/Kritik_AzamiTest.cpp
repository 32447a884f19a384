// The critical and maximum levels window opened by the main menu's "Kritik
// ve Azami Stok Durumu" on a whole company of each engine: stock cards and
// supplier prices written directly, the cheapest price in local currency,
// the "Kritik"/"Azami" choices at their bounds, the last purchase date, the
// work table, the printed template and the jumps to the item's windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "TestSupport.h"
#include "documents/Fiyat_Bilgisi.h"
#include "documents/LinePickFixture.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "reports/Kritik_Azami.h"
#include "reports/ReportsWindows.h"
#include "schema/FirstStart.h"
#include "stock/Hareket.h"
#include "stock/Stok_Takip.h"
#include "stock/UrunOzellikleri.h"

namespace {

class KritikAzami : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerReportsWindows();
    // The supplier prices are written here as purchases write them with
    // "Son Alış Fiyatını Uygula" on.
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y, Son_Alis_Uyg='True'"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    for (const char* t : {"Fiyat_Takip", "Para", "Stok", "Musteri"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, {"EUR", 30.0}})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :r)"), {{L("k"), L(kod)}, {L("r"), kur}});
    for (const auto& [kod, ad, tel] : {std::tuple{"S1", "Avrupa Ltd", "111"}, {"S2", "Yerli AŞ", "222"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Tel) VALUES (:k, :k, :a, :t)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("t"), L(tel)}});
  }

  void stok(const char* kod, double kalan, double kritik, double azami, const char* kullanilmiyan = "False",
            const QVariant& sonAlis = QVariant()) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Kalan_Mal, Kritik, Azami, Kullanilmiyan, "
               "Son_Alis_Tar, Alis_Fiyat1, Alis_Kur1) VALUES (:k, :a, 'Adet', 'GRP', :q, :c, :z, :u, :s, 7, 'TL')"),
             {{L("k"), L(kod)},
              {L("a"), QVariant(QString::fromUtf8(kod) + QString::fromUtf8(" adı"))},
              {L("q"), kalan},
              {L("c"), kritik},
              {L("z"), azami},
              {L("u"), L(kullanilmiyan)},
              {L("s"), sonAlis.isValid() ? sonAlis : QVariant(QVariant::DateTime)}});  // NOLINT
  }
  void fiyat(const char* kod, const char* firma, double tutar, const char* doviz) {
    db->exec(L("INSERT INTO Fiyat_Takip (Mal_Kodu, Firma_Kod, Fiyat, Doviz, Tarih) VALUES (:k, :f, :p, :d, :t)"),
             {{L("k"), L(kod)}, {L("f"), L(firma)}, {L("p"), tutar}, {L("d"), L(doviz)},
              {L("t"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
  }

  TFormKritik_Azami* open() {
    if (!frame) mainWindow();
    dialogs::Script script;  // a company without its caption list is told so
    if (!frame->runCommand(L("KritikveAzamiStokDurumu1Click"))) return nullptr;
    auto* w = dynamic_cast<TFormKritik_Azami*>(windows::findOpen(L("TFormKritik_Azami")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  static void filter(TFormKritik_Azami* w) {
    dialogs::Script script;
    w->BitBtn1->click();
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
  }

  // The work table's rows as "item:supplier:TLFiyat", in the list's order.
  static QString rows(TFormKritik_Azami* w) {
    Dataset& t = w->TableKritik_Azami;
    QStringList out;
    for (t.first(); !t.eof(); t.next())
      out << t.field(L("Mal_Kodu")).asString() + L(":") + t.field(L("Firma_Kodu")).asString() + L(":") +
                 QString::number(t.field(L("TLFiyat")).asFloat());
    return out.join(L(","));
  }

  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(KritikAzami);

}  // namespace

// Two suppliers, 10 EUR at 30 against 320 TL: the euro supplier at 300 is
// the row, with its price, currency and date, the card's levels and their
// differences and the supplier's name from its card. A card priced only in
// a currency Para lacks, a card without prices and a card marked unused
// are not listed. The command again brings the same window to the front.
TEST_P(KritikAzami, TheCheapestSupplierPriceInLocalCurrencyIsListed) {
  stok("A1", 4, 5, 20);
  fiyat("A1", "S2", 320, "TL");
  fiyat("A1", "S1", 10, "EUR");
  fiyat("A1", "", 1, "TL");  // a price without a supplier code counts not
  stok("B1", 1, 5, 20);
  fiyat("B1", "S1", 1, "GBP");
  stok("C1", 1, 5, 20);
  stok("D1", 1, 5, 20, "");
  fiyat("D1", "S1", 1, "TL");
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Kritik & Azami Stok Durumu"));
  EXPECT_EQ(w->ComboBox1->currentText(), L("Hepsi"));
  filter(w);
  EXPECT_EQ(rows(w), L("A1:S1:300"));
  Dataset& t = w->TableKritik_Azami;
  t.first();
  EXPECT_EQ(t.field(L("Fiyat")).asFloat(), 10);
  EXPECT_EQ(t.field(L("Doviz")).asString(), L("EUR"));
  EXPECT_EQ(t.field(L("Tarih")).asDateTime().date(), QDate(2026, 3, 1));
  EXPECT_EQ(t.field(L("Azami_Kalan")).asFloat(), 16);
  EXPECT_EQ(t.field(L("Kalan_Kritik")).asFloat(), -1);
  EXPECT_EQ(t.field(L("Alis_Fiyat")).asFloat(), 7);
  EXPECT_EQ(t.field(L("Ad")).asString(), L("Avrupa Ltd"));
  EXPECT_EQ(t.field(L("Tel")).asString(), L("111"));
  EXPECT_EQ(t.field(L("Mal_Grubu")).asString(), L("GRP"));
  screenshot(w, "Kritik_Azami");

  EXPECT_EQ(open(), w);
  EXPECT_EQ(frame->childWindows().size(), 1);
}

// "Kritik" lists a card whose remaining quantity equals its critical level,
// "Azami" one at its maximum; each run leaves only its own rows. The last
// purchase date takes that day whole, as a date on every engine.
TEST_P(KritikAzami, TheChoiceAndTheLastPurchaseDateNarrowTheList) {
  stok("K1", 5, 5, 20, "False", QDateTime(QDate(2026, 2, 10), QTime(16, 45)));
  stok("N1", 10, 2, 50, "False", QDateTime(QDate(2026, 2, 11), QTime(9, 0)));
  stok("Z1", 20, 2, 20);
  for (const char* kod : {"K1", "N1", "Z1"}) fiyat(kod, "S2", 5, "TL");
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* secim;
    const char* sonAlis;  // nullptr: no date
    const char* rows;
  } cases[] = {
      {"Hepsi", nullptr, "K1:S2:5,N1:S2:5,Z1:S2:5"},
      {"Kritik", nullptr, "K1:S2:5"},
      {"Azami", nullptr, "Z1:S2:5"},
      {"Hepsi", "10.02.2026", "K1:S2:5"},
      {"Hepsi", "11.02.2026", "K1:S2:5,N1:S2:5"},
      {"Azami", "11.02.2026", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.secim << " " << (c.sonAlis ? c.sonAlis : "-"));
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(L(c.secim)));
    w->CheckBox1->setChecked(c.sonAlis != nullptr);
    if (c.sonAlis) w->DateTimePicker1->setDate(QDate::fromString(L(c.sonAlis), L("dd.MM.yyyy")));
    filter(w);
    EXPECT_EQ(rows(w), L(c.rows));
    EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Kritik_Azami_Rapor")).toInt(),
              w->TableKritik_Azami.recordCount());
  }
}

// "&Yazdır" previews the shipped template over the work table; saved as a
// PDF it shows the title and each row's item, supplier and local price.
TEST_P(KritikAzami, ThePrintShowsTheListedItems) {
  stok("A1", 4, 5, 20);
  fiyat("A1", "S1", 10, "EUR");
  fiyat("A1", "S2", 320, "TL");
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("kritik.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn2->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  const QString printed = pdfText(pdf);
  for (const char* s : {"KRİTİK & AZAMİ STOK DURUMU", "A1 adı", "S1", "EUR", "01.03.2026"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("S2")));
}

// The code and group bounds are bound values: a quote in a group finds
// nothing. A cancelled group list empties its box.
TEST_P(KritikAzami, TheRangesAreBoundValues) {
  for (const char* kod : {"A1", "B1", "C1"}) {
    stok(kod, 1, 5, 20);
    fiyat(kod, "S2", 5, "TL");
  }
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char *kod1, *kod2, *grup1, *grup2, *rows;
  } cases[] = {
      {"B1", "", "", "", "B1:S2:5,C1:S2:5"},
      {"", "B1", "", "", "A1:S2:5,B1:S2:5"},
      {"B1", "B1", "GRP", "GRP", "B1:S2:5"},
      {"", "", "x' or '1'='1", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kod1 << "-" << c.kod2 << " " << c.grup1 << "-" << c.grup2);
    w->Edit1->setText(L(c.kod1));
    w->Edit2->setText(L(c.kod2));
    w->Edit5->setText(L(c.grup1));
    w->Edit6->setText(L(c.grup2));
    filter(w);
    EXPECT_EQ(rows(w), L(c.rows));
  }
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  w->SpeedButton3->click();
  EXPECT_EQ(w->Edit5->text(), QString());
}

// Every jump opens its window by name on the list's current row (the second
// one here, while the shared card stands on the first): the item's other
// supplier prices (F3 and the button, modal), its features (modal, the
// row's item and group), the card, the movements of its item and of its
// group, and its tracking.
TEST_P(KritikAzami, TheJumpsOpenTheirWindowsOnTheCurrentItem) {
  stok("A1", 1, 5, 20);
  stok("B1", 1, 5, 20);
  db->exec(L("UPDATE Stok SET Mal_Grubu='GRB' WHERE Mal_Kodu='B1'"));
  fiyat("A1", "S2", 5, "TL");
  fiyat("B1", "S2", 6, "TL");
  fiyat("B1", "S1", 1, "EUR");
  db->exec(L("DELETE FROM Mal_Grup"));
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GRP')"));
  db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('GRB')"));
  db->exec(L("DELETE FROM StokOzellik"));
  db->exec(L("DELETE FROM GrupOzellik"));
  for (const auto& [kod, grup, ozellik] : {std::tuple{"A1", "GRP", "Renk"}, {"B1", "GRB", "Boy"}}) {
    db->exec(L("INSERT INTO StokOzellik (Stok_Kodu, Ozellik, Aciklama) VALUES (:k, :o, 'x')"),
             {{L("k"), L(kod)}, {L("o"), L(ozellik)}});
    db->exec(L("INSERT INTO GrupOzellik (Grup, Ozellik) VALUES (:g, :o)"), {{L("g"), L(grup)}, {L("o"), L(ozellik)}});
  }
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  ASSERT_EQ(rows(w), L("A1:S2:5,B1:S2:6"));

  // What a window shows of the item it stands on.
  const auto fiyatlar = [](QWidget* f) -> QString {
    auto* p = qobject_cast<TFormFiyat_Bilgisi*>(f);
    if (!p) return QString();
    QStringList firmalar;
    Dataset& q = p->QueryFiyat_Listesi;
    for (int r = 0; r < q.recordCount(); ++r) firmalar << q.valueAt(r, q.field(L("Firma_Kod")).index()).toString();
    return p->DBEdit1->text() + L(" ") + p->DBEdit2->text() + L(": ") + firmalar.join(L(","));
  };
  const struct {
    const char* jump;
    std::function<void()> run;
    const char* window;
    bool modal;
    std::function<QString(QWidget*)> shows;
    const char* expected;
  } cases[] = {
      {"F3", [&] { QTest::keyClick(w->dxDBGrid1->view(), Qt::Key_F3); }, "FormFiyat_Bilgisi", true, fiyatlar,
       "B1 B1 adı: S2,S1"},
      {"Diğer Alış Fiyatı (F3)", [&] { w->BitBtn6->click(); }, "FormFiyat_Bilgisi", true, fiyatlar, "B1 B1 adı: S2,S1"},
      {"Özellikleri", [&] { w->Ozellikleri->trigger(); }, "FormUrunOzellikleri", true,
       [](QWidget* f) -> QString {
         auto* o = qobject_cast<TFormUrunOzellikleri*>(f);
         if (!o) return QString();
         // The item's features, then those its group offers.
         QStringList out;
         for (Dataset* q : {&o->TableUrunOzellikleri, &o->TableUrun_Ozellik})
           for (int r = 0; r < q->recordCount(); ++r)
             out << q->valueAt(r, q->field(L("Ozellik")).index()).toString();
         return out.join(L(","));
       },
       "Boy,Boy"},
      {"Genel Bilgileri", [&] { w->GenelBilgileri->trigger(); }, "TFormStok", false,
       [](QWidget* f) -> QString {
         return f ? f->objectName() + L(" ") + DataModule2->TableStok.field(L("Mal_Kodu")).asString() : QString();
       },
       "FormStok B1"},
      {"Stok Hareketi", [&] { w->StokHareketi->trigger(); }, "TFormHareket", false,
       [](QWidget* f) -> QString {
         auto* h = qobject_cast<TFormHareket*>(f);
         if (!h) return QString();
         return h->windowTitle() + L(" ") + h->modeColumn() + L(" ") +
                DataModule2->TableStok.field(L("Mal_Kodu")).asString();
       },
       "Stok Hareketi Mal_Kodu B1"},
      {"Grup Hareketi", [&] { w->GrupHareketi->trigger(); }, "TFormHareket", false,
       [](QWidget* f) -> QString {
         auto* h = qobject_cast<TFormHareket*>(f);
         if (!h) return QString();
         return h->windowTitle() + L(" ") + h->modeColumn() + L(" ") +
                DataModule2->TableMal_Grup.field(L("Mal_Grup")).asString();
       },
       "Grup Hareketi Grup GRB"},
      {"Seri Nolu Hareket", [&] { w->SeriNoluHareket->trigger(); }, "TFormStok_Takip", false,
       [](QWidget* f) -> QString {
         auto* t = qobject_cast<TFormStok_Takip*>(f);
         return t ? t->TableStok().field(L("Mal_Kodu")).asString() : QString();
       },
       "B1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jump);
    // The shared card on the other item: a window must follow the list's row.
    if (!DataModule2->TableStok.active()) DataModule2->TableStok.open();
    DataModule2->TableStok.locate(L("Mal_Kodu"), L("A1"));
    showActive(w);
    Dataset& t = w->TableKritik_Azami;
    ASSERT_TRUE(t.locate(L("Mal_Kodu"), L("B1")));
    QString shown = L("-");
    dialogs::Script script;
    if (c.modal)
      script.onDialog([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), L(c.window));
        shown = c.shows(&d);
        return int(QDialog::Rejected);
      });
    c.run();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    for (const dialogs::Shown& m : script.shown())
      EXPECT_EQ(int(m.kind), int(dialogs::Kind::Dialog)) << m.text.toStdString();
    if (!c.modal) {
      QWidget* opened = windows::findOpen(L(c.window));
      EXPECT_NE(opened, nullptr) << c.window << " not open";
      shown = c.shows(opened);
      if (opened) {
        closeWindow(opened);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
    EXPECT_EQ(shown, L(c.expected));
  }
}

// Ctrl+G on the list's second row shows that row's card in the stock card,
// a new one or the open one brought to the front on another card; a card
// being typed there is saved first when the user says so.
TEST_P(KritikAzami, CtrlGShowsTheRowsCardInTheStockCard) {
  for (const char* kod : {"A1", "B1", "C1"}) {
    stok(kod, 1, 5, 20);
    fiyat(kod, "S2", 5, "TL");
  }
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  filter(w);
  ASSERT_EQ(rows(w), L("A1:S2:5,B1:S2:5,C1:S2:5"));
  Dataset& card = DataModule2->TableStok;
  const auto ctrlG = [&](int downs) {
    showActive(w);
    w->dxDBGrid1->view()->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < downs; ++i) press(Qt::Key_Down);
    dialogs::Script script;
    press(Qt::Key_G, Qt::ControlModifier);
    QStringList told;
    for (const dialogs::Shown& m : script.shown()) told << m.text;
    return told.join(L("; "));
  };
  // The shared card on the first item: the window must follow the row.
  if (!card.active()) card.open();
  DataModule2->Stok_Bul(L("A1"), false, L("Mal_Kodu"));
  EXPECT_EQ(ctrlG(1), QString());
  QWidget* opened = windows::findOpen(L("TFormStok"));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(card.field(L("Mal_Kodu")).asString(), L("B1"));
  // The open card, on another card, comes to the front on the row's.
  DataModule2->Stok_Bul(L("A1"), false, L("Mal_Kodu"));
  EXPECT_EQ(ctrlG(2), QString());
  EXPECT_EQ(windows::findOpen(L("TFormStok")), opened);
  EXPECT_EQ(card.field(L("Mal_Kodu")).asString(), L("C1"));
  closeWindow(opened);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list's columns hold what they show: an 11-digit telephone number in
// "Telefon"; the print's captions each fit their place and stand apart
// from their neighbours, the price's and the supplier's among them.
TEST_P(KritikAzami, TheColumnsAndThePrintsCaptionsFit) {
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  QTableView* view = w->dxDBGrid1->view();
  const int tel = w->dxDBGrid1->columnOf(L("Tel"));
  ASSERT_GE(tel, 0);
  const int needed = view->fontMetrics().horizontalAdvance(L("05321234567")) +
                     2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  EXPECT_GE(view->columnWidth(tel), needed);

  QFile file(schema::shippedTemplate(L("Kritik_Azami.kreport")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(&file));
  struct Caption {
    QString text;
    double x, width;
    bool right;  // aligned to its right edge
  };
  QVector<Caption> header;
  const QDomNodeList labels = doc.elementsByTagName(L("report:label"));
  for (int i = 0; i < labels.size(); ++i) {
    const QDomElement e = labels.at(i).toElement();
    if (e.attribute(L("svg:y")) != L("1.60cm")) continue;  // the column captions' line
    const auto cm = [&](const char* a) { return e.attribute(L(a)).remove(L("cm")).toDouble(); };
    header.append({e.attribute(L("report:caption")), cm("svg:x"), cm("svg:width"),
                   e.attribute(L("report:horizontal-align")) == L("right")});
  }
  ASSERT_GE(header.size(), 14);
  std::sort(header.begin(), header.end(), [](const Caption& a, const Caption& b) { return a.x < b.x; });
  QFont font(L("DejaVu Sans"));
  font.setPointSizeF(8);
  font.setBold(true);
  // Measured on a device of 72 dots an inch: one dot a point.
  QImage device(1, 1, QImage::Format_RGB32);
  device.setDotsPerMeterX(qRound(72 / 0.0254));
  device.setDotsPerMeterY(qRound(72 / 0.0254));
  const QFontMetricsF fm(font, &device);
  const double pointsPerCm = 72.0 / 2.54;
  // Where each caption's text begins and ends on the line.
  const auto textOf = [&](const Caption& c) {
    const double width = fm.horizontalAdvance(c.text) / pointsPerCm;
    return c.right ? std::pair{c.x + c.width - width, c.x + c.width} : std::pair{c.x, c.x + width};
  };
  for (int i = 0; i < header.size(); ++i) {
    SCOPED_TRACE(header[i].text.toStdString());
    EXPECT_LE(fm.horizontalAdvance(header[i].text) / pointsPerCm, header[i].width);
    // At least a space and a half of 8 points between neighbouring texts.
    if (i > 0) EXPECT_GE(textOf(header[i]).first - textOf(header[i - 1]).second, 0.15);
  }
  EXPECT_LE(header.last().x + header.last().width, 27.7);  // the landscape page's printable width
}

// With "Son Alış Fiyatını Uygula" off (a new company's setting) purchases
// write no supplier prices: a list left empty says why, once per run. Rows
// written before the setting was turned off still list, without a word;
// with the setting on an empty list is only empty.
TEST_P(KritikAzami, AnEmptyListSaysWhenPurchasesWriteNoPrices) {
  stok("A1", 1, 5, 20);
  TFormKritik_Azami* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* setting;
    bool priced;
    const char* rows;
    int told;
  } cases[] = {
      {"False", false, "", 1},
      {"", false, "", 1},
      {"False", true, "A1:S2:5", 0},
      {"True", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.setting << "' " << c.priced);
    db->exec(L("DELETE FROM Fiyat_Takip"));
    if (c.priced) fiyat("A1", "S2", 5, "TL");
    db->exec(L("UPDATE Sistem SET Son_Alis_Uyg=:s"), {{L("s"), L(c.setting)}});
    DataModule2->TableSistem.requery();
    dialogs::Script script;
    w->BitBtn1->click();
    EXPECT_EQ(rows(w), L(c.rows));
    ASSERT_EQ(script.shown().size(), c.told);
    if (c.told) {
      EXPECT_TRUE(script.shown()[0].text.contains(L("\"Son Alış Fiyatını Uygula\"")))
          << script.shown()[0].text.toStdString();
      EXPECT_EQ(script.shown()[0].caption, L("Kritik & Azami Stok Durumu"));
    }
  }
}
