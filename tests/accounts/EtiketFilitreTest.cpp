// The label filter of the customer search on a whole company of each
// engine: which customers each choice labels, by balance, due date,
// currency and location, from the search's edits or its current row, with
// every value bound; and the labels printed two to a band.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "accounts/AccountsWindows.h"
#include "accounts/EtiketFilitre.h"
#include "accounts/MusAra.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

class EtiketFilitre : public CompanyTest {
 protected:
  EtiketFilitre() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerAccountsWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=''"));
    for (const char* para : {"TL", "USD"})
      db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES (:p, 1)"), {{L("p"), L(para)}});
    for (const char* konum : {"MERKEZ", "ŞUBE", "D'PO"})
      db->exec(L("INSERT INTO Konum (Konum) VALUES (:k)"), {{L("k"), L(konum)}});
    // number, name, code, type, first address line, location
    const char* const customers[][6] = {
        {"M001", "ABC MARKET", "C001", "TOPTAN", "ATATÜRK CAD. 1", "MERKEZ"},
        {"M002", "ABCD LTD", "C002", "PERAKENDE", "İNÖNÜ SK. 2", "ŞUBE"},
        {"M003", "ISPARTA GIDA", "C003", "TOPTAN", "", "MERKEZ"},  // no address: never labelled
        {"M004", "İSTANBUL TİCARET", "C004", "", "BAĞDAT CAD. 4", "D'PO"},
        {"M006", "O'NEIL", "C006", "TOP_TAN", "SAHİL YOLU 6", "MERKEZ"},
    };
    for (const auto& c : customers)
      db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Firma, Adres1, Konumu) VALUES (:n, :a, :k, :f, :d, "
                 ":l)"),
               {{L("n"), L(c[0])}, {L("a"), L(c[1])}, {L("k"), L(c[2])}, {L("f"), L(c[3])},
                {L("d"), *c[4] ? QVariant(L(c[4])) : QVariant()}, {L("l"), L(c[5])}});
    const QDate today = QDate::currentDate();
    // code, debit, credit, currency, kind of row, due date (days from today; 99: none)
    const struct {
      const char* code;
      double borc, alacak;
      const char *doviz, *kayitTur;
      int vade;
    } ledger[] = {
        {"C001", 100, 0, "TL", "K", -10},  {"C002", 500, 0, "TL", "M", -10},  // an opening row is left out
        {"C002", 50, 0, "TL", "K", 30},    {"C004", 200, 0, "USD", "K", 99},
        {"C006", 300, 0, "TL", "K", -1},   {"C006", 0, 200, "TL", "K", -1},
        {"C003", 1000, 0, "TL", "K", -5},
    };
    for (const auto& g : ledger)
      db->exec(L("INSERT INTO GCari (Car_Kod, Borc, Alacak, Doviz, Tur, Kayit_Tur, Vade) VALUES (:c, :b, :a, :d, "
                 "'Cari', :k, :v)"),
               {{L("c"), L(g.code)}, {L("b"), g.borc}, {L("a"), g.alacak}, {L("d"), L(g.doviz)},
                {L("k"), L(g.kayitTur)},
                {L("v"), g.vade == 99 ? QVariant(QVariant::DateTime) : QVariant(QDateTime(today.addDays(g.vade), QTime(0, 0)))}});
    db->forgetCatalogue();
    createModules();
  }
  // Writes the window's picture when BALMO_SCREENSHOTS names a folder.
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  static QString labelled(Dataset& d) {
    QStringList numbers;
    const int field = d.field(L("Musteri_No")).index();
    for (int r = 0; r < d.recordCount(); ++r) numbers << d.valueAt(r, field).toString();
    return numbers.join(L(","));
  }
};

BALMO_ON_BOTH_ENGINES(EtiketFilitre);

// Each choice with a balance threshold, a currency, a location and the
// search's edits or current row, and the customers it labels.
TEST_P(EtiketFilitre, EachChoiceLabelsTheRightCustomers) {
  using M = EtiketSecimi::Mode;
  using B = TFormMusAra::Box;
  const struct {
    M mode;
    const char* doviz;
    const char* kalan;
    const char* konum;
    B box;  // a search edit holding text
    const char* text;
    const char* current;  // the search's current row
    const char* expected;
  } cases[] = {
      {M::BakiyesiKalan, "TL", "0", "Hepsi", B::NoBox, "", "", "M001,M002,M006"},
      {M::BakiyesiKalan, "TL", "60", "Hepsi", B::NoBox, "", "", "M001,M006"},
      {M::BakiyesiKalan, "TL", "100", "Hepsi", B::NoBox, "", "", ""},  // above the amount, not at it
      {M::BakiyesiKalan, "USD", "0", "Hepsi", B::NoBox, "", "", "M004"},
      {M::BakiyesiKalan, "TL", "0", "MERKEZ", B::NoBox, "", "", "M001,M006"},
      {M::VadesiGecen, "TL", "0", "Hepsi", B::NoBox, "", "", "M001,M006"},
      {M::VadesiGecen, "USD", "0", "Hepsi", B::NoBox, "", "", "M004"},  // no due date counts as due
      {M::VadesiGecen, "TL", "0", "ŞUBE", B::NoBox, "", "", ""},
      {M::Suzulmus, "TL", "0", "Hepsi", B::NoBox, "", "", "M001,M002,M004,M006"},
      {M::Suzulmus, "TL", "0", "Hepsi", B::Type, "TOP", "", "M001,M006"},
      {M::Suzulmus, "TL", "0", "Hepsi", B::Type, "TOP_", "", "M006"},
      {M::Suzulmus, "TL", "0", "Hepsi", B::Name, "O'", "", "M006"},
      {M::Suzulmus, "TL", "0", "D'PO", B::NoBox, "", "", "M004"},
      {M::Suzulmus, "TL", "0", "MERKEZ", B::Name, "ABC", "", "M001"},
      {M::SeciliKayit, "TL", "0", "Hepsi", B::Name, "ABC", "M002", "M002"},
      {M::SeciliKayit, "TL", "0", "MERKEZ", B::Name, "ABC", "M002", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + " " + c.doviz + " " + c.kalan + " " + c.konum + " " + c.text);
    TFormMusAra search;
    if (c.box != B::NoBox) {
      QLineEdit* e = search.box(c.box);
      e->setText(L(c.text));  // searches, as typing does
    }
    if (*c.current) ASSERT_TRUE(search.TableMusAra.locate(L("Musteri_No"), L(c.current)));
    WindowRequest r{L("TFormEtiketFilitre")};
    r.owner = &search;
    std::unique_ptr<QWidget> w(windows::create(r));
    auto* f = qobject_cast<TFormEtiketFilitre*>(w.get());
    ASSERT_NE(f, nullptr);
    f->setMode(c.mode);
    f->ComboBox1->setCurrentText(L(c.doviz));
    ASSERT_EQ(f->ComboBox1->currentText(), L(c.doviz));
    f->Edit1->setText(L(c.kalan));
    f->ComboBox2->setCurrentText(L(c.konum));
    ASSERT_EQ(f->ComboBox2->currentText(), L(c.konum));
    f->Etiket_Sorgusunu_Ac();
    EXPECT_EQ(labelled(search.QueryAdresEtiket), L(c.expected));
  }
}

// The currency and the amount are for the balance choices only; the
// currency starts at the company's, the location at "Hepsi".
TEST_P(EtiketFilitre, TheControlsFollowTheChoice) {
  TFormMusAra search;
  TFormEtiketFilitre f(&search);
  EXPECT_EQ(f.mode(), EtiketSecimi::Suzulmus);
  EXPECT_EQ(f.ComboBox1->currentText(), L("TL"));
  EXPECT_EQ(f.ComboBox2->currentText(), L("Hepsi"));
  EXPECT_EQ(f.ComboBox2->count(), 4);
  showActive(&f);
  screenshot(f, "EtiketFilitre");
  const struct {
    EtiketSecimi::Mode mode;
    bool enabled;
  } cases[] = {{EtiketSecimi::BakiyesiKalan, true},
               {EtiketSecimi::VadesiGecen, true},
               {EtiketSecimi::Suzulmus, false},
               {EtiketSecimi::SeciliKayit, false}};
  for (const auto& c : cases) {
    f.setMode(c.mode);
    EXPECT_EQ(f.ComboBox1->isEnabled(), c.enabled) << int(c.mode);
    EXPECT_EQ(f.Edit1->isEnabled(), c.enabled) << int(c.mode);
  }
}

// Every value reaches the statement as a parameter: none of the typed or
// chosen texts is part of its text.
TEST_P(EtiketFilitre, TheStatementBindsEveryValue) {
  EtiketSecimi s;
  s.mode = EtiketSecimi::VadesiGecen;
  s.doviz = L("T'L");
  s.kalan = 5;
  s.konum = L("D'PO");
  s.bugun = QDate(2024, 3, 5);
  const EtiketSorgusu q = Etiket_Sorgusu(s);
  EXPECT_FALSE(q.sql.contains(L("T'L")));
  EXPECT_FALSE(q.sql.contains(L("D'PO")));
  EXPECT_FALSE(q.sql.contains(L("'M'")));
  s.mode = EtiketSecimi::Suzulmus;
  s.column = L("Ad");
  s.text = L("O'NEIL");
  EXPECT_FALSE(Etiket_Sorgusu(s).sql.contains(L("O'NEIL")));
  s.mode = EtiketSecimi::SeciliKayit;
  s.cariKod = L("C'1");
  EXPECT_FALSE(Etiket_Sorgusu(s).sql.contains(L("C'1")));
}

// "Adresleri Etiketle (F4)" previews the labels with the shipped template,
// two customers to a band: five labels make three bands.
TEST_P(EtiketFilitre, TheLabelsPrintTwoToABand) {
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Adres1) VALUES ('M007', 'YEDİ', 'C007', 'X SK.')"));
  TFormMusAra search;
  TFormEtiketFilitre f(&search);
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  showActive(&f);
  press(Qt::Key_F4);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());  // the preview was shown
  ASSERT_EQ(search.QueryAdresEtiket.recordCount(), 5);

  QVector<QVariantMap> customers;
  Dataset& d = search.QueryAdresEtiket;
  for (d.first(); !d.eof(); d.next()) customers << rowAsChoice(d).toMap();
  const QVector<QVariantMap> rows = Etiket_Satirlari(customers);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].value(L("Musteri_No_1")).toString(), L("M001"));
  EXPECT_EQ(rows[0].value(L("Musteri_No_2")).toString(), L("M002"));
  EXPECT_EQ(rows[0].value(L("Adres1_2")).toString(), L("İNÖNÜ SK. 2"));
  EXPECT_EQ(rows[2].value(L("Ad_1")).toString(), L("YEDİ"));
  EXPECT_FALSE(rows[2].contains(L("Ad_2")));
  std::optional<Report> r = Report::loadFile(schema::shippedTemplate(L("AdresEtiket.kreport")));
  ASSERT_TRUE(r.has_value());
  r->setRows(rows);
  EXPECT_EQ(r->pageCount(), 1);
}

// "Etiket Düzenle (F6)" designs the company's own template; a company
// without one gets the shipped template copied into its report folder
// first. Without a report folder it says so.
TEST_P(EtiketFilitre, TheLabelTemplateIsDesignedInTheCompanysFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const bool hasFolder : {true, false}) {
    SCOPED_TRACE(hasFolder);
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:f"), {{L("f"), hasFolder ? folder.path() : QString()}});
    DataModule2->TableSistem.requery();
    TFormMusAra search;
    TFormEtiketFilitre f(&search);
    dialogs::Script script;
    if (hasFolder) script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    showActive(&f);
    press(Qt::Key_F6);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, hasFolder ? dialogs::Kind::Dialog : dialogs::Kind::Information);
    EXPECT_EQ(QFile::exists(Report::templatePath(folder.path(), L("AdresEtiket.frf"))), true);
  }
}

}  // namespace
