// The bulk change of stock cards opened modally by the main window's
// "Toplu Bilgi Değişikliği", on a whole company of each engine: the
// statements per kind and criterion, the questions, the scaled prices and
// their rounding, the barcode counter, a refused card rolling back the whole
// run, the change by VAT rate and the range marking.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "data/Ean13.h"
#include "documents/LinePickFixture.h"
#include "platform/DisplayFormat.h"
#include "stock/Kdv_Degistir.h"

namespace {

using W = TFormKdv_Degistir;

// The columns a run may write, read back as text (numbers as numbers).
const char* const kKolonlar[] = {
    "Kdv_Orani",    "Kdv_Durum",   "Kdv_Orani2",      "Kdv_Durum2", "Kdv_Orani3",      "Kdv_Durum3",   "Kdv_Orani4",
    "Kdv_Durum4",   "Alis_Kdv1",   "Alis_Kdv_Durum1", "Alis_Kdv2",  "Alis_Kdv_Durum2", "Satis_Fiyat1", "Satis_Kur1",
    "Satis_Fiyat2", "Satis_Kur2",  "Satis_Fiyat3",    "Satis_Kur3", "Satis_Fiyat4",    "Satis_Kur4",   "Alis_Fiyat1",
    "Alis_Kur1",    "Alis_Fiyat2", "Alis_Kur2",       "Iskonto",    "Onceki_Mal_Alis", "Barkod"};

using Row = QMap<QString, QString>;

// Each test seeds cards with kart(), snapshots them with row(), queues a window handler with
// onWindow() and then the answers for the questions that handler raises, and calls run(), which
// opens the window modally and plays the script. The cards are then read back and compared column
// by column with the snapshot plus the expected writes, so a write to a wrong column or card fails
// as well as a missing one.
class Kdv_Degistir : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    // A fatal failure in the base SetUp() returns only from that function, so it is checked here
    // before the database is used.
    if (HasFatalFailure()) return;
    currencies();
    db->exec(L("UPDATE Sistem SET Kdv_Durum='Dahil Değil', Islem_Kur='TL'"));
    // The dataset may already hold the Sistem row from before the UPDATE, so it is read again to
    // bring in the new defaults.
    DataModule2->TableSistem.requery();
    // Kdv and Mal_Grup are emptied so that the window lists only what the tests insert: the VAT
    // rate test expects exactly two rates in the list and compares the whole Kdv table.
    db->exec(L("DELETE FROM Kdv"));
    db->exec(L("DELETE FROM Mal_Grup"));
    for (const char* g : {"G1", "G2"}) db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{L("g"), L(g)}});
  }

  // A card of the group with every level at VAT 1 "Dahil Değil", price 1 TL.
  void kart(const char* kod, const char* grup) {
    card(L(kod));
    // The SET list comes from kKolonlar, so row() reads no column but Barkod that was not set
    // here. The value follows from the column name: Kdv_Durum2 gets 'Dahil Değil', Satis_Kur1 gets
    // 'TL', and Iskonto, like the prices and rates, gets 1.
    QStringList set;
    for (const char* k : kKolonlar) {
      const QString c = L(k);
      // Barkod is left as card() made it; the barcode test sets it itself where it matters.
      if (c == L("Barkod")) continue;
      set << c + (c.contains(L("Durum")) ? L("='Dahil Değil'") : c.contains(L("Kur")) ? L("='TL'") : L("=1"));
    }
    db->exec(L("UPDATE Stok SET ") + set.join(L(",")) + L(", Mal_Grubu=:g WHERE Mal_Kodu=:k"),
             {{L("g"), L(grup)}, {L("k"), L(kod)}});
  }
  // The column name is joined into the statement because a placeholder can stand only for a value;
  // the value and the card code are bound.
  void set(const char* kod, const char* kolon, const QVariant& v) {
    db->exec(L("UPDATE Stok SET ") + L(kolon) + L("=:v WHERE Mal_Kodu=:k"), {{L("v"), v}, {L("k"), L(kod)}});
  }
  Row row(const QString& kod) {
    Row r;
    for (const char* k : kKolonlar) {
      const QVariant v = db->scalar(L("SELECT ") + L(k) + L(" FROM Stok WHERE Mal_Kodu=:k"), {{L("k"), kod}});
      // Status, currency and barcode are compared as text. The rest goes through double, so that 8
      // and 8.00 both read as "8" whatever form the engine returns. A barcode must not take that
      // path: QString::number keeps six significant digits by default and would cut it.
      const bool metin = L(k).contains(L("Durum")) || L(k).contains(L("Kur")) || L(k) == L("Barkod");
      r[L(k)] = v.isNull() ? QString() : metin ? v.toString() : QString::number(v.toDouble());
    }
    return r;
  }
  QMap<QString, Row> rows(const QStringList& kodlar) {
    QMap<QString, Row> out;
    for (const QString& k : kodlar) out[k] = row(k);
    return out;
  }

  // Queues the window's handler (run `body`, then close it); the dialogs the
  // body opens are queued after it; then run() runs the command.
  static void onWindow(dialogs::Script& script, std::function<void(W&)> body) {
    // The body is copied into the handler, which runs only later inside run(). The bodies
    // themselves capture the test's locals by reference, so run() has to be called while those are
    // still in scope.
    script.onDialog([body](QDialog& d) {
      auto* w = qobject_cast<W*>(&d);
      // EXPECT and an explicit return are used because ASSERT returns no value and cannot stand in
      // a lambda that returns int.
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      showActive(w);
      body(*w);
      w->BitBtn3->click();
      return w->result();
    });
  }
  // The main window is made on the first call and reused by later ones in the same test. The
  // command opens the modal window, so the handler and all answers have to be queued before this
  // call.
  void run() {
    if (!frame) mainWindow();
    ASSERT_TRUE(frame->runCommand(L("KdvDeiiklikleri1Click")));
  }

  // The window set up for a run.
  static void kriter(W& w, int k) {
    w.ComboBox1->setCurrentIndex(k);
    // The change handler is called directly because setCurrentIndex() emits no change signal when
    // the index is already k.
    w.ComboBox1Change();
  }
  // Every item is set one way or the other, so earlier marks do not survive, and an empty list
  // clears them all. A text that is not in the list is ignored without a failure.
  static void isaretle(QListWidget* l, const QStringList& items) {
    for (int i = 0; i < l->count(); ++i)
      l->item(i)->setCheckState(items.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
  }
  // Levels are row numbers in CheckListBox2: 0 to 3 are sales prices 1 to 4, and 4 and 5 are
  // purchase prices 1 and 2. Level 5 thus means Alis_Fiyat2 and Alis_Kur2 in a price run.
  static void seviyeler(W& w, const QList<int>& levels) {
    for (int i = 0; i < w.CheckListBox2->count(); ++i)
      w.CheckListBox2->item(i)->setCheckState(levels.contains(i) ? Qt::Checked : Qt::Unchecked);
  }
  // The button is looked up by its id in the group, so the W constants have to equal those ids.
  // click() is used rather than setChecked() because it also emits clicked().
  static void secim(W& w, int s) { w.RadioGroup1Items->button(s)->click(); }
  // The texts come back in list order, which the range test relies on when it compares whole
  // lists.
  static QStringList isaretli(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->checkState() == Qt::Checked) out << l->item(i)->text();
    return out;
  }
  // Joins the two parts with the separator of the display settings, so that a typed fraction is
  // read as a number whichever separator is in force.
  static QString ondalik(const char* whole, const char* fraction) {
    return L(whole) + QString(displayformat::settings().decimalSeparator) + L(fraction);
  }
  // Picks the shown dialogs of one kind in the order they appeared, so comparing with a whole list
  // also proves that no further dialog of that kind came up.
  static QStringList texts(const dialogs::Script& s, dialogs::Kind kind) {
    QStringList out;
    for (const dialogs::Shown& x : s.shown())
      if (x.kind == kind) out << x.text;
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(Kdv_Degistir);

const QString kSoru = QStringLiteral("Değiştirmek İstediğinize Eminmisiniz...!");
QString tamam(int n) { return QStringLiteral("İŞLEM TAMAMLANDI\n%1 Kart Değiştirildi").arg(n); }

// One run of the window: what is marked and typed, the exact question expected, and the outcome.
// changed lists the cards that must take writes; its size is also the number expected in the
// closing message.
struct Deyim {
  const char* name;
  int secim;
  int kriter;
  QStringList items;
  QList<int> levels;
  const char* deger;
  const char* kutu;  // ComboBox2's text, "" none
  QString soru;
  QStringList changed;
  Row writes;  // column -> value on each changed card
};

}  // namespace

TEST_P(Kdv_Degistir, StatementsWriteTheCheckedLevelsOfTheChosenCards) {
  // writes names only columns whose value ends up different. "vat by code" lists Kdv_Orani4 alone
  // because the cards already hold the status "Dahil Değil". The discount cases show that levels
  // play no part: with levels 0 and 1 checked only Iskonto changes, and with none checked the run
  // still goes through. The purchase discount is stored in Onceki_Mal_Alis.
  const Deyim cases[] = {
      {"vat by group",
       W::Kdv,
       W::GrubaGore,
       {L("G1")},
       {0, 4},
       "8",
       "Dahil",
       L("Kriteri Gruba Göre Olan  KDV Oranını 8 Değeriyle Dahil Şeklinde \r\n") + kSoru,
       {L("A1"), L("A2")},
       {{L("Kdv_Orani"), L("8")},
        {L("Kdv_Durum"), L("Dahil")},
        {L("Alis_Kdv1"), L("8")},
        {L("Alis_Kdv_Durum1"), L("Dahil")}}},
      {"price by code",
       W::Fiyat,
       W::StokKodlarinaGore,
       {L("A1"), L("B1")},
       {1, 5},
       "12",
       "USD",
       L("Kriteri Stok Kodlarına Göre Olan  Fiyat Bilgisini 12 USD Şeklinde \r\n") + kSoru,
       {L("A1"), L("B1")},
       {{L("Satis_Fiyat2"), L("12")},
        {L("Satis_Kur2"), L("USD")},
        {L("Alis_Fiyat2"), L("12")},
        {L("Alis_Kur2"), L("USD")}}},
      {"vat by code",
       W::Kdv,
       W::StokKodlarinaGore,
       {L("A2")},
       {3},
       "18",
       "Dahil Değil",
       L("Kriteri Stok Kodlarına Göre Olan  KDV Oranını 18 Değeriyle Dahil Değil Şeklinde \r\n") + kSoru,
       {L("A2")},
       {{L("Kdv_Orani4"), L("18")}}},
      {"price by group",
       W::Fiyat,
       W::GrubaGore,
       {L("G1"), L("G2")},
       {2},
       "4",
       "EUR",
       L("Kriteri Gruba Göre Olan  Fiyat Bilgisini 4 EUR Şeklinde \r\n") + kSoru,
       {L("A1"), L("A2"), L("B1")},
       {{L("Satis_Fiyat3"), L("4")}, {L("Satis_Kur3"), L("EUR")}}},
      {"currency by group",
       W::DovizCinsi,
       W::GrubaGore,
       {L("G2")},
       {2, 5},
       "1",
       "EUR",
       L("Kriteri Gruba Göre Olan  Döviz Bilgisini EUR Şeklinde \r\n") + kSoru,
       {L("B1")},
       {{L("Satis_Kur3"), L("EUR")}, {L("Alis_Kur2"), L("EUR")}}},
      {"currency by code",
       W::DovizCinsi,
       W::StokKodlarinaGore,
       {L("A1")},
       {0},
       "1",
       "USD",
       L("Kriteri Stok Kodlarına Göre Olan  Döviz Bilgisini USD Şeklinde \r\n") + kSoru,
       {L("A1")},
       {{L("Satis_Kur1"), L("USD")}}},
      {"sales discount by code ignores the levels",
       W::SatisIskontosu,
       W::StokKodlarinaGore,
       {L("A2"), L("B1")},
       {0, 1},
       "5",
       "",
       L("Kriteri Stok Kodlarına Göre Olan  Satış İskontosunu 5 Oranıyla \r\n") + kSoru,
       {L("A2"), L("B1")},
       {{L("Iskonto"), L("5")}}},
      {"sales discount by group",
       W::SatisIskontosu,
       W::GrubaGore,
       {L("G2")},
       {},
       "6",
       "",
       L("Kriteri Gruba Göre Olan  Satış İskontosunu 6 Oranıyla \r\n") + kSoru,
       {L("B1")},
       {{L("Iskonto"), L("6")}}},
      {"purchase discount by group",
       W::AlisIskontosu,
       W::GrubaGore,
       {L("G1"), L("G2")},
       {},
       "7",
       "",
       L("Kriteri Gruba Göre Olan  Alış İskontosunu 7 Oranıyla \r\n") + kSoru,
       {L("A1"), L("A2"), L("B1")},
       {{L("Onceki_Mal_Alis"), L("7")}}},
      {"purchase discount by code",
       W::AlisIskontosu,
       W::StokKodlarinaGore,
       {L("B1")},
       {},
       "3",
       "",
       L("Kriteri Stok Kodlarına Göre Olan  Alış İskontosunu 3 Oranıyla \r\n") + kSoru,
       {L("B1")},
       {{L("Onceki_Mal_Alis"), L("3")}}},
  };
  // C1 has no group and is chosen by no case, so it shows up a statement that reaches beyond the
  // marked cards.
  const QStringList kodlar{L("A1"), L("A2"), L("B1"), L("C1")};
  for (const Deyim& c : cases) {
    SCOPED_TRACE(c.name);
    // The cards are built anew for each case, since the previous case has really written to them.
    db->exec(L("DELETE FROM Stok"));
    kart("A1", "G1");
    kart("A2", "G1");
    kart("B1", "G2");
    kart("C1", "");
    const QMap<QString, Row> once = rows(kodlar);
    dialogs::Script script;
    onWindow(script, [&](W& w) {
      kriter(w, c.kriter);
      isaretle(w.CheckListBox1, c.items);
      seviyeler(w, c.levels);
      secim(w, c.secim);
      // The discount cases give no text for ComboBox2, which is then left as the window set it.
      if (*c.kutu) w.ComboBox2->setCurrentText(L(c.kutu));
      w.dxCurrencyEdit1->setText(L(c.deger));
      w.BitBtn2->click();
    });
    // This answer is queued after the window handler because the question opens while that handler
    // is inside BitBtn2's click.
    script.answer(dialogs::Answer::Yes);
    run();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts(script, dialogs::Kind::Question), QStringList{c.soru});
    EXPECT_EQ(texts(script, dialogs::Kind::Information), QStringList{tamam(c.changed.size())});
    for (const QString& k : kodlar) {
      // The expectation starts from the full snapshot and overlays the writes on the changed cards
      // only, so the columns not named in the case are checked for being untouched.
      Row beklenen = once[k];
      if (c.changed.contains(k))
        for (auto it = c.writes.begin(); it != c.writes.end(); ++it) beklenen[it.key()] = it.value();
      EXPECT_EQ(row(k), beklenen) << k.toStdString();
    }
  }
}

// What is refused before the run, and the questions that stop it.
TEST_P(Kdv_Degistir, RefusalsAndAnswersNoChangeNothing) {
  // One card and one snapshot serve all the cases. Nothing is rebuilt between them, because each
  // case has to leave the card exactly as it was.
  kart("A1", "G1");
  const Row once = row(L("A1"));
  // answers holds the replies in the order the questions come, and questions the number that must
  // be asked. A refusal gives a warning and no question.
  struct Durum {
    const char* name;
    int secim;
    QList<int> levels;
    bool item;
    const char* deger;
    QVector<dialogs::Answer> answers;
    QStringList warnings;
    int questions;
  };
  // A zero value asks its own question before the usual confirmation: No to the first ends it
  // after one question, Yes and then No takes two. "2.5" is a number but is refused as a barcode
  // counter, which has to be whole. The discount and barcode cases reach the confirmation with no
  // level checked.
  const Durum cases[] = {
      {"no item", W::Fiyat, {0}, false, "5", {}, {L("Lütfen Değiştirilecek Kayıtları İşaretleyiniz...!")}, 0},
      {"no level", W::Kdv, {}, true, "5", {}, {L("Lütfen Değiştirilecek Fiyatları İşaretleyiniz...!")}, 0},
      {"no level for scaling", W::Oran, {}, true, "2", {}, {L("Lütfen Değiştirilecek Fiyatları İşaretleyiniz...!")}, 0},
      {"not a number", W::Fiyat, {0}, true, "5x", {}, {L("Yeni Değer Alanına Geçerli Bir Sayı Giriniz...!")}, 0},
      {"not a whole counter",
       W::Barkod,
       {},
       true,
       "2.5",
       {},
       {L("Yeni Değer Alanına Geçerli Bir Sayı Giriniz...!")},
       0},
      {"zero answered no", W::DovizCinsi, {0}, true, "0", {dialogs::Answer::No}, {}, 1},
      {"zero yes, then no", W::Kdv, {0}, true, "0", {dialogs::Answer::Yes, dialogs::Answer::No}, {}, 2},
      {"confirmation no", W::SatisIskontosu, {}, true, "3", {dialogs::Answer::No}, {}, 1},
      {"barcode no", W::Barkod, {}, true, "24", {dialogs::Answer::No}, {}, 1},
  };
  for (const Durum& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    bool focused = false;
    onWindow(script, [&](W& w) {
      kriter(w, W::StokKodlarinaGore);
      if (c.item) isaretle(w.CheckListBox1, {L("A1")});
      seviyeler(w, c.levels);
      secim(w, c.secim);
      w.dxCurrencyEdit1->setText(L(c.deger));
      w.BitBtn2->click();
      // The focus is read inside the handler, before onWindow() closes the window; the flag
      // carries it out to the checks after run().
      focused = w.focusWidget() == w.dxCurrencyEdit1;
    });
    for (dialogs::Answer a : c.answers) script.answer(a);
    run();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    // An answer left over would mean that an expected question was not asked.
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_EQ(texts(script, dialogs::Kind::Warning), c.warnings);
    EXPECT_EQ(texts(script, dialogs::Kind::Question).size(), c.questions);
    // Only the case of zero accepted and then declined has two answers, and there the first
    // question has to be the one about zero.
    if (c.answers.size() == 2)
      EXPECT_EQ(texts(script, dialogs::Kind::Question).value(0),
                L("Sıfır Değeriyle Değiştirmek İstediğinize Eminmisiniz...!"));
    // A refused value has to leave the focus in the value box. For cases without a warning
    // value(0) is an empty string, so the condition is false.
    if (c.warnings.value(0).startsWith(L("Yeni Değer"))) EXPECT_TRUE(focused);
    EXPECT_TRUE(texts(script, dialogs::Kind::Information).isEmpty());
    EXPECT_EQ(row(L("A1")), once);
  }
}

TEST_P(Kdv_Degistir, ScaledPricesRoundAtTheChosenPlaceAndMayStartFromAPurchasePrice) {
  // r is the power of ten to round to: -2 is hundredths, 0 units, 1 tens. taban chooses the
  // starting price: 0 the level's own price, 1 or 2 that purchase price.
  struct Oran {
    const char* name;
    int kriter;
    int r;
    int taban;  // ComboBox3
    QList<int> levels;
    Row writes;
  };
  // The factor is 1.1, so the sales price 9.99 becomes 10.989: 10.99 at -2, 11 at -1 and at 0, 10
  // at 1. From purchase price 1 the sales levels become 20 x 1.1 = 22 and take its currency, USD.
  // Purchase price 1 is scaled in the same run and also ends at 22; the sales prices start from
  // its old value, or they would be 24.2.
  const Oran cases[] = {
      {"hundredths", W::StokKodlarinaGore, -2, 0, {0}, {{L("Satis_Fiyat1"), L("10.99")}}},
      {"tenths", W::StokKodlarinaGore, -1, 0, {0}, {{L("Satis_Fiyat1"), L("11")}}},
      {"units", W::GrubaGore, 0, 0, {0}, {{L("Satis_Fiyat1"), L("11")}}},
      {"tens", W::GrubaGore, 1, 0, {0}, {{L("Satis_Fiyat1"), L("10")}}},
      {"purchase levels scale themselves",
       W::StokKodlarinaGore,
       -2,
       0,
       {4, 5},
       {{L("Alis_Fiyat1"), L("22")}, {L("Alis_Fiyat2"), L("3.3")}}},
      {"sales from purchase price 1",
       W::StokKodlarinaGore,
       -2,
       1,
       {0, 2, 4},
       {{L("Satis_Fiyat1"), L("22")},
        {L("Satis_Kur1"), L("USD")},
        {L("Satis_Fiyat3"), L("22")},
        {L("Satis_Kur3"), L("USD")},
        {L("Alis_Fiyat1"), L("22")}}},
      {"sales from purchase price 2",
       W::StokKodlarinaGore,
       -2,
       2,
       {1},
       {{L("Satis_Fiyat2"), L("3.3")}, {L("Satis_Kur2"), L("EUR")}}},
      {"the base is not used by group", W::GrubaGore, -2, 1, {0}, {{L("Satis_Fiyat1"), L("10.99")}}},
  };
  for (const Oran& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM Stok"));
    kart("A1", "G1");
    set("A1", "Satis_Fiyat1", 9.99);
    set("A1", "Alis_Fiyat1", 20.0);
    set("A1", "Alis_Kur1", L("USD"));
    set("A1", "Alis_Fiyat2", 3.0);
    set("A1", "Alis_Kur2", L("EUR"));
    // The snapshot is taken after the prices and currencies above are set, so they count as the
    // starting state.
    Row beklenen = row(L("A1"));
    dialogs::Script script;
    onWindow(script, [&](W& w) {
      kriter(w, c.kriter);
      // The list holds codes or groups depending on the criterion. Both texts are passed and the
      // one not listed is ignored, so the same line serves every case.
      isaretle(w.CheckListBox1, {L("A1"), L("G1")});
      seviyeler(w, c.levels);
      secim(w, W::Oran);
      // Choosing the scaling kind swaps the inputs: the text box for status or currency goes away,
      // and the rounding place and the base price become usable.
      EXPECT_FALSE(w.ComboBox2->isVisible());
      EXPECT_TRUE(w.SpinEdit1->isVisible());
      EXPECT_TRUE(w.ComboBox3->isEnabled());
      w.SpinEdit1->setValue(c.r);
      w.ComboBox3->setCurrentIndex(c.taban);
      w.dxCurrencyEdit1->setText(ondalik("1", "1"));
      w.BitBtn2->click();
    });
    script.answer(dialogs::Answer::Yes);
    run();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts(script, dialogs::Kind::Information), QStringList{tamam(1)});
    for (auto it = c.writes.begin(); it != c.writes.end(); ++it) beklenen[it.key()] = it.value();
    EXPECT_EQ(row(L("A1")), beklenen);
  }
}

TEST_P(Kdv_Degistir, BarcodeCounterSkipsUsedBodiesAndCardsWithABarcode) {
  // bodies maps each card that must get a barcode to the first twelve digits expected, without the
  // check digit.
  struct Sayac {
    const char* name;
    bool engeller;  // a card with a barcode, a body in Barkod_Stok and one on another card
    QMap<QString, QString> bodies;
  };
  // The typed 24 is the last number used, so the first body ends in 25. With blockers, A1 takes
  // 25, A2 is passed over because it has a barcode, 26 and 27 are in use, and A3 and A4 take 28
  // and 29. A skipped card uses up no number.
  const Sayac cases[] = {
      {"three cards",
       false,
       {{L("A1"), L("100000000025")}, {L("A2"), L("100000000026")}, {L("A3"), L("100000000027")}}},
      {"with bodies in use",
       true,
       {{L("A1"), L("100000000025")}, {L("A3"), L("100000000028")}, {L("A4"), L("100000000029")}}},
  };
  for (const Sayac& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM Stok"));
    db->exec(L("DELETE FROM Barkod_Stok"));
    for (const char* k : {"A1", "A2", "A3"}) kart(k, "G1");
    set("A1", "Barkod", L(""));
    if (c.engeller) {
      kart("A4", "G1");
      set("A2", "Barkod", L("ELDE"));
      // This body is stored without a check digit, while Z9 below holds a full thirteen-digit
      // code. Both forms have to count as in use. Z9 is in G2, so the run does not touch it, yet
      // its barcode still blocks a number.
      db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('100000000026', 'X')"));
      kart("Z9", "G2");
      set("Z9", "Barkod", ean13Barcode(L("100000000027")));
    }
    dialogs::Script script;
    onWindow(script, [&](W& w) {
      kriter(w, W::GrubaGore);
      isaretle(w.CheckListBox1, {L("G1")});
      secim(w, W::Barkod);
      // Twelve characters is the length of a body before the check digit is added.
      EXPECT_EQ(w.dxCurrencyEdit1->maxLength(), 12);
      w.dxCurrencyEdit1->setText(L("24"));
      w.BitBtn2->click();
    });
    script.answer(dialogs::Answer::Yes);
    run();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts(script, dialogs::Kind::Question),
              QStringList{L("Barkod Bilgisini Değiştirmek İstediğinize Eminmisiniz...!")});
    // Three in both cases: with blockers four cards are marked, but A2 is not counted.
    EXPECT_EQ(texts(script, dialogs::Kind::Information), QStringList{tamam(3)});
    for (auto it = c.bodies.begin(); it != c.bodies.end(); ++it) {
      const QString b = row(it.key())[L("Barkod")];
      // The body is compared digit by digit, and the check digit is left to isValidEan13() below.
      EXPECT_EQ(b.left(12), it.value()) << it.key().toStdString();
      EXPECT_TRUE(isValidEan13(b)) << b.toStdString();
    }
    if (c.engeller) EXPECT_EQ(row(L("A2"))[L("Barkod")], L("ELDE"));
  }
}

// A card its posting rules refuse (no name) stops the run: the cards saved
// before it are back as they were, and the message names the card.
TEST_P(Kdv_Degistir, ARefusedCardRollsBackTheWholeRun) {
  // A2 is refused and sits between A1 and A3 in code order. The name is blanked by a direct
  // UPDATE, which does not go through the posting rules that refuse it during the run.
  for (const char* k : {"A1", "A2", "A3"}) kart(k, "G1");
  set("A2", "Mal_Adi", L(""));
  const QMap<QString, Row> once = rows({L("A1"), L("A2"), L("A3")});
  // Both kinds run on the same cards without rebuilding them, so the second pass also depends on
  // the first having been rolled back. The value 2 serves as the factor in one and as the counter
  // in the other.
  for (int s : {int(W::Oran), int(W::Barkod)}) {
    SCOPED_TRACE(s);
    dialogs::Script script;
    onWindow(script, [&](W& w) {
      kriter(w, W::GrubaGore);
      isaretle(w.CheckListBox1, {L("G1")});
      seviyeler(w, {0, 4});
      secim(w, s);
      w.dxCurrencyEdit1->setText(L("2"));
      w.BitBtn2->click();
    });
    script.answer(dialogs::Answer::Yes);
    run();
    const QStringList uyarilar = texts(script, dialogs::Kind::Warning);
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(uyarilar.size(), 1);
    EXPECT_TRUE(uyarilar[0].startsWith(L("A2 Kodlu Stok Kartı Kaydedilemedi...!"))) << uyarilar[0].toStdString();
    EXPECT_TRUE(texts(script, dialogs::Kind::Information).isEmpty());
    EXPECT_EQ(rows({L("A1"), L("A2"), L("A3")}), once);
    // The refused card must not leave the shared dataset in edit mode, where the next use of it
    // would find an unfinished record.
    EXPECT_FALSE(DataModule2->TableStok.editing());
  }
}

TEST_P(Kdv_Degistir, ByVatRateChangesTheCardsHoldingACheckedRate) {
  for (double k : {8.0, 18.0}) db->exec(L("INSERT INTO Kdv (Kdv_Orani) VALUES (:k)"), {{L("k"), k}});
  // writes is keyed by card: a card missing from it must stay as it was, and its size is the
  // number of cards reported. kdvTablosu is the full list of rates expected in Kdv afterwards.
  struct Oranla {
    const char* name;
    int secim;
    QStringList rates;
    QList<int> levels;
    const char* deger;
    const char* kutu;
    QMap<QString, Row> writes;
    QStringList kdvTablosu;
  };
  // A VAT run rewrites only columns holding a marked rate and needs no level: with 8 marked, A1
  // changes Kdv_Orani and Alis_Kdv1 but keeps 18 in Alis_Kdv2. A new rate, 20, is added to Kdv. A
  // price run uses the rates only to find cards and the levels to choose prices: A2 has 18 at the
  // third sales level, yet its first sales price and second purchase price change.
  const Oranla cases[] = {
      {"vat of the matching columns",
       W::Kdv,
       {L("8")},
       {},
       "20",
       "Dahil",
       {{L("A1"),
         {{L("Kdv_Orani"), L("20")},
          {L("Kdv_Durum"), L("Dahil")},
          {L("Alis_Kdv1"), L("20")},
          {L("Alis_Kdv_Durum1"), L("Dahil")}}}},
       {L("8"), L("18"), L("20")}},
      {"a known rate is not added",
       W::Kdv,
       {L("8"), L("18")},
       {},
       "18",
       "Dahil Değil",
       {{L("A1"), {{L("Kdv_Orani"), L("18")}, {L("Alis_Kdv1"), L("18")}}}, {L("A2"), {{L("Kdv_Orani3"), L("18")}}}},
       {L("8"), L("18")}},
      {"prices of the checked levels",
       W::Fiyat,
       {L("8"), L("18")},
       {0, 5},
       "5",
       "USD",
       {{L("A1"),
         {{L("Satis_Fiyat1"), L("5")},
          {L("Satis_Kur1"), L("USD")},
          {L("Alis_Fiyat2"), L("5")},
          {L("Alis_Kur2"), L("USD")}}},
        {L("A2"),
         {{L("Satis_Fiyat1"), L("5")},
          {L("Satis_Kur1"), L("USD")},
          {L("Alis_Fiyat2"), L("5")},
          {L("Alis_Kur2"), L("USD")}}}},
       {L("8"), L("18")}},
  };
  for (const Oranla& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM Stok"));
    // The first case adds 20 to Kdv. It is removed so that each case starts with 8 and 18 only.
    db->exec(L("DELETE FROM Kdv WHERE Kdv_Orani=20"));
    for (const char* k : {"A1", "A2", "A3"}) kart(k, "G1");
    set("A1", "Kdv_Orani", 8.0);
    set("A1", "Alis_Kdv1", 8.0);
    set("A1", "Alis_Kdv2", 18.0);
    set("A2", "Kdv_Orani3", 18.0);
    const QMap<QString, Row> once = rows({L("A1"), L("A2"), L("A3")});
    dialogs::Script script;
    onWindow(script, [&](W& w) {
      kriter(w, W::KdvOraninaGore);
      EXPECT_EQ(w.CheckListBox1->count(), 2);
      isaretle(w.CheckListBox1, c.rates);
      seviyeler(w, c.levels);
      secim(w, c.secim);
      w.ComboBox2->setCurrentText(L(c.kutu));
      w.dxCurrencyEdit1->setText(L(c.deger));
      w.BitBtn2->click();
    });
    script.answer(dialogs::Answer::Yes);
    run();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(texts(script, dialogs::Kind::Information), QStringList{tamam(c.writes.size())});
    for (const QString& k : {L("A1"), L("A2"), L("A3")}) {
      Row beklenen = once[k];
      // value() gives an empty Row for a card not in the map, so A3, which holds neither rate, is
      // expected unchanged.
      const Row w = c.writes.value(k);
      for (auto it = w.begin(); it != w.end(); ++it) beklenen[it.key()] = it.value();
      EXPECT_EQ(row(k), beklenen) << k.toStdString();
    }
    QStringList kdv;
    // Reading in Kayit_no order puts the added rate after the two inserted at the start of the
    // test.
    Dataset q(db.get(), L("SELECT Kdv_Orani FROM Kdv ORDER BY Kayit_no"));
    q.open();
    for (q.first(); !q.eof(); q.next()) kdv << QString::number(q.field(L("Kdv_Orani")).asFloat());
    EXPECT_EQ(kdv, c.kdvTablosu);
  }

  // Other kinds change nothing under this criterion.
  const QMap<QString, Row> once = rows({L("A1"), L("A2")});
  dialogs::Script script;
  onWindow(script, [&](W& w) {
    kriter(w, W::KdvOraninaGore);
    isaretle(w.CheckListBox1, {L("18")});
    seviyeler(w, {0});
    secim(w, W::Oran);
    w.dxCurrencyEdit1->setText(L("2"));
    w.BitBtn2->click();
  });
  // No answer is queued, since the refusal is expected before any question.
  run();
  EXPECT_EQ(texts(script, dialogs::Kind::Warning),
            QStringList{L("Kdv Oranına Göre Yalnızca Kdv ve Fiyat Bilgisi Değiştirilebilir...!")});
  EXPECT_EQ(rows({L("A1"), L("A2")}), once);
}

TEST_P(Kdv_Degistir, RangeMarkingChecksFromTheFirstCodeToTheSecondOrToTheEnd) {
  for (const char* k : {"A1", "A2", "A3", "A4", "A5"}) kart(k, "G1");
  // ilk and son are the texts of the two range boxes, and checked the codes that must be marked,
  // in list order.
  struct Aralik {
    const char* name;
    const char* ilk;
    const char* son;
    QStringList checked;
  };
  // Marking starts at the first code and stops after the second. When the second lies before the
  // first it is not met on the way down, so A4 to A2 marks A4 and A5. Without the first code in
  // the list nothing is marked.
  const Aralik cases[] = {
      {"forward", "A2", "A4", {L("A2"), L("A3"), L("A4")}},
      {"second before first", "A4", "A2", {L("A4"), L("A5")}},
      {"no second", "A3", "", {L("A3"), L("A4"), L("A5")}},
      {"first not listed", "Z", "A4", {}},
      {"one code", "A2", "A2", {L("A2")}},
  };
  dialogs::Script script;
  // All ranges are tried in one opening of the window, since marking writes nothing to the cards.
  onWindow(script, [&](W& w) {
    kriter(w, W::StokKodlarinaGore);
    // The first box filled by the stock search.
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit1->text(), L("A2"));
    for (const Aralik& c : cases) {
      SCOPED_TRACE(c.name);
      // The marks of the previous range are cleared, so that each result comes from its own click.
      isaretle(w.CheckListBox1, {});
      w.Edit1->setText(L(c.ilk));
      w.Edit2->setText(L(c.son));
      w.BitBtn1->click();
      EXPECT_EQ(isaretli(w.CheckListBox1), c.checked);
    }
    // BitBtn4 marks the whole list, whatever was marked before.
    w.BitBtn4->click();
    EXPECT_EQ(isaretli(w.CheckListBox1).size(), 5);
    screenshot(&w, L("Kdv_Degistir"));
  });
  // Answers the search that SpeedButton1 opens. It is queued after the window handler, which opens
  // it, and before run().
  search(script, {L("A2")});
  run();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}
