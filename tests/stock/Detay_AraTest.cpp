// The stock search's criteria dialogs on a company of each engine: the
// detailed criteria (description and features) and the detail-text search
// hand the search a condition whose typed texts are bound values, so that
// an apostrophe, "%" or "_" is only a character of what is looked for.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/WindowRegistry.h"
#include "stock/Detay_Aciklama.h"
#include "stock/Detay_Ara.h"
#include "stock/StockWindows.h"

namespace {

class DetayliArama : public StockTest {
 protected:
  DetayliArama() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* kod : {"A1", "A2", "A3", "A4"}) card(L(kod));
    description(L("A1"), L("Kırmızı O'NEIL kazak"));
    description(L("A2"), L("Mavi %50 pamuk"));
    description(L("A3"), L("Yeşil"));
    feature(L("A1"), L("Renk"), L("Kırmızı"));
    feature(L("A1"), L("Beden"), L("XL"));
    feature(L("A2"), L("Renk"), L("Mavi açık"));
    feature(L("A2"), L("Beden"), L("L"));
    feature(L("A3"), L("Renk"), L("Kırmızımsı"));
    feature(L("A3"), L("Beden"), L("M"));
    for (const char* o : {"Renk", "Beden", "Açıklama"})
      db->exec(L("INSERT INTO Ozellik_Tek (Ozellik, Genel) VALUES (:o, 'True')"), {{L("o"), L(o)}});
  }

  void description(const QString& kod, const QString& text) {
    db->exec(L("UPDATE Stok SET Aciklama = :a WHERE Mal_Kodu = :k"), {{L("a"), text}, {L("k"), kod}});
  }
  void feature(const QString& kod, const QString& ozellik, const QString& deger) {
    db->exec(L("INSERT INTO StokOzellik (Stok_Kodu, Ozellik, Aciklama) VALUES (:k, :o, :d)"),
             {{L("k"), kod}, {L("o"), ozellik}, {L("d"), deger}});
  }
  void detail(const QString& kod, int n, const QString& text) {
    if (db->scalar(L("SELECT COUNT(*) FROM Stok_Detay WHERE Mal_Kodu = :k"), {{L("k"), kod}}).toInt() == 0)
      db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu) VALUES (:k)"), {{L("k"), kod}});
    db->exec(L("UPDATE Stok_Detay SET Aciklama%1 = :t WHERE Mal_Kodu = :k").arg(n), {{L("t"), text}, {L("k"), kod}});
  }

  // The codes the search lists for a condition, by name as it orders them.
  QString listed(const QVariant& choice) {
    const QVariantHash c = choice.toHash();
    Dataset d(db.get(), L("SELECT Mal_Kodu FROM Stok WHERE ") + c.value(L("where")).toString() +
                            L(" ORDER BY Mal_Adi"));
    const QVariantHash params = c.value(L("params")).toHash();
    for (auto i = params.begin(); i != params.end(); ++i) d.setParam(i.key(), i.value());
    d.open();
    QStringList out;
    for (; !d.eof(); d.next()) out << d.field(L("Mal_Kodu")).asString();
    return out.join(L(","));
  }

  // The features added through the list and their values typed, then OK.
  static QVariant criteria(TFormDetay_Ara& form, const QString& aciklama,
                           const QVector<QPair<QString, QString>>& features) {
    form.StringGrid1->item(0, 1)->setText(aciklama);
    for (const auto& [name, value] : features) {
      form.ComboBox1->setCurrentText(name);
      form.BitBtn3->click();
      const int row = form.StringGrid1->rowCount() - 1;
      EXPECT_EQ(form.StringGrid1->item(row, 0)->text(), name);
      form.StringGrid1->item(row, 1)->setText(value);
    }
    form.BitBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    return form.property("choice");
  }
};
BALMO_ON_BOTH_ENGINES(DetayliArama);

using Features = QVector<QPair<QString, QString>>;

}  // namespace

// A feature already in the grid (or the description row) is not added
// again; Enter on the list adds the one chosen; Esc cancels.
TEST_P(DetayliArama, EachFeatureOnceInTheGrid) {
  TFormDetay_Ara form;
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form.grab().save(QString::fromLocal8Bit(dir) + L("/detayli_arama.png"));
  EXPECT_EQ(form.windowTitle(), L("Detaylı Ara"));
  ASSERT_EQ(form.ComboBox1->count(), 3);
  EXPECT_EQ(form.StringGrid1->item(0, 0)->text(), L("Açıklama"));
  EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(1)->text(), L("Aranacak Bilgi"));
  for (const char* name : {"Renk", "Açıklama", "Renk", "Beden"}) {
    form.ComboBox1->setCurrentText(L(name));
    form.BitBtn3->click();
  }
  form.ComboBox1->setFocus();
  press(Qt::Key_Return);  // Beden again: nothing
  QStringList rows;
  for (int r = 0; r < form.StringGrid1->rowCount(); ++r) rows << form.StringGrid1->item(r, 0)->text();
  EXPECT_EQ(rows, (QStringList{L("Açıklama"), L("Renk"), L("Beden")}));
  press(Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

// The cards listed for the criteria typed: contained text, Turkish case
// folded; every feature asked for must be the card's (each its own row);
// typed apostrophes, "%" and "_" are characters; nothing typed lists all.
TEST_P(DetayliArama, CriteriaListTheCardsThatMatch) {
  const struct {
    const char* what;
    QString aciklama;
    Features features;
    QString expected;
  } cases[] = {
      {"description with an apostrophe", L("o'NEIL"), {}, L("A1")},
      {"percent sign is a character", L("%50"), {}, L("A2")},
      {"underscore is a character", L("_"), {}, L("")},
      {"one feature", {}, {{L("Renk"), L("kırmızı")}}, L("A1,A3")},
      {"two features", {}, {{L("Renk"), L("kırmızı")}, {L("Beden"), L("XL")}}, L("A1")},
      {"feature and description", L("yeşil"), {{L("Renk"), L("KIRMIZI")}}, L("A3")},
      {"injection attempt", {}, {{L("Renk"), L("x' OR '1'='1")}}, L("")},
      {"feature without a value", {}, {{L("Beden"), {}}}, L("A1,A2,A3,A4")},
      {"nothing typed", {}, {}, L("A1,A2,A3,A4")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFormDetay_Ara form;
    showActive(&form);
    EXPECT_EQ(listed(criteria(form, c.aciklama, c.features)), c.expected);
  }
}

// The detail-text search: captions from the caption row (texts 13 and 14
// under their fixed labels), every box typed narrows the list, none typed
// lists every card with detail texts; "Ara" keeps the window open.
TEST_P(DetayliArama, DetailTextsListTheCardsThatMatch) {
  db->exec(L("INSERT INTO Stok_Detay_Caption (Aciklama1, Aciklama3, Aciklama13) VALUES ('Malzeme', 'Kasa', 'X')"));
  detail(L("A1"), 3, L("Çelik kasa"));
  detail(L("A1"), 14, L("ÖZTÜRK LTD"));
  detail(L("A2"), 3, L("Çelik"));
  detail(L("A2"), 14, L("D'ANGELO"));
  detail(L("A3"), 1, L("Ahşap"));

  TFormDetay_Aciklama form;
  showActive(&form);
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
    form.grab().save(QString::fromLocal8Bit(dir) + L("/detay_ara.png"));
  EXPECT_EQ(form.Labels[0]->text(), L("Malzeme"));
  EXPECT_EQ(form.Labels[2]->text(), L("Kasa"));
  EXPECT_EQ(form.Labels[12]->text(), L("Cari Kart No"));
  EXPECT_EQ(form.Labels[13]->text(), L("Cari Kart İsmi"));

  const struct {
    const char* what;
    QVector<QPair<int, QString>> typed;  // box number (1..25), text
    QString expected;
  } cases[] = {
      {"details 3 and 14", {{3, L("çelik")}, {14, L("öztürk")}}, L("A1")},
      {"detail 3", {{3, L("ÇELİK")}}, L("A1,A2")},
      {"an apostrophe", {{14, L("d'angelo")}}, L("A2")},
      {"none typed", {}, L("A1,A2,A3")},
  };
  QSignalSpy searched(&form, &TFormDetay_Aciklama::searched);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (QLineEdit* e : form.Edits) e->clear();
    for (const auto& [box, text] : c.typed) form.Edits[box - 1]->setText(text);
    form.BitBtn1->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_FALSE(searched.isEmpty());
    EXPECT_EQ(listed(searched.takeLast().at(0)), c.expected);
    EXPECT_EQ(listed(form.property("choice")), c.expected);
  }
  form.BitBtn2->click();  // closes: the last search stands
  EXPECT_EQ(form.result(), QDialog::Accepted);

  TFormDetay_Aciklama unused;
  showActive(&unused);
  press(Qt::Key_Escape);
  EXPECT_EQ(unused.result(), QDialog::Rejected);
}

// The search opens its dialogs by name.
TEST_P(DetayliArama, TheRegistryMakesTheSearchDialogs) {
  windows::clearRegistry();
  registerStockWindows();
  for (const char* name : {"TFormDetay_Ara", "TFormDetay_Aciklama", "TFormCinsGrid"}) {
    SCOPED_TRACE(name);
    WindowRequest r{L(name)};
    r.showing = Showing::Modal;
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      return int(QDialog::Rejected);
    });
    windows::exec(r);
    EXPECT_EQ(L("T") + shown, L(name));
  }
  windows::clearRegistry();
}
