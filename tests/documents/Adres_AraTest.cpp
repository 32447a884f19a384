// The address search on a whole company of each engine: opened from the
// customer search's F1 in the main window over every customer's addresses,
// and over one customer's as the document windows open it; the labels by
// the customer's type; typed texts bound and taken literally; results 1
// and 4 with their choices.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "documents/Adres_Ara.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class AdresAra : public CompanyTest {
 protected:
  AdresAra() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerAccountsWindows();
    registerDocumentsWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1'"));
    // number, name, type
    const char* const customers[][3] = {{"M001", "DEVLET HASTANESİ", "KURUM"}, {"M002", "ALİ VELİ", "BAYİ"}};
    for (const auto& c : customers)
      db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Firma) VALUES (:n, :a, :n, :f)"),
               {{L("n"), L(c[0])}, {L("a"), L(c[1])}, {L("f"), L(c[2])}});
    // customer, type, line 1, line 2, related person
    const char* const addresses[][5] = {{"M001", "MERKEZ", "ATATÜRK CAD.", "ACİL", "AYŞE"},
                                        {"M001", "ŞUBE", "BAĞDAT CAD.", "POLİKLİNİK", "CAN"},
                                        {"M002", "DEPO", "O'NEIL SK. %5", "", ""},
                                        {"M002", "EV", "ATA SK.", "", ""}};
    for (const auto& a : addresses)
      db->exec(L("INSERT INTO Adres (Musteri_no, Adres_Tip, Adres1, Adres2, Adres3) VALUES (:m, :t, :a1, :a2, :a3)"),
               {{L("m"), L(a[0])}, {L("t"), L(a[1])}, {L("a1"), L(a[2])}, {L("a2"), L(a[3])}, {L("a3"), L(a[4])}});
    db->forgetCatalogue();
    createModules();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  qint64 addressNumber(const char* line1) {
    return db->scalar(L("SELECT Kayit_no FROM Adres WHERE Adres1=:a"), {{L("a"), L(line1)}}).toLongLong();
  }
  // The grid's titles of Adres1, Adres2 and Adres3.
  static QStringList gridTitles(TFormAdres_Ara& f) {
    QStringList out;
    for (const char* field : {"Adres1", "Adres2", "Adres3"})
      out << f.DBGrid1->model()->headerData(f.DBGrid1->columnOf(L(field)), Qt::Horizontal).toString();
    return out;
  }
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
};

BALMO_ON_BOTH_ENGINES(AdresAra);

// The customer search's F1, from the main window's "MÜŞTERİ LİSTESİ": the
// address search over every customer lists nothing until something is
// typed; the customer under the chosen address is positioned and labels
// the fields; OK hands the address to the search, which closes with its
// customer.
TEST_P(AdresAra, TheCustomerSearchsF1ChoosesAnAddressOfAnyCustomer) {
  TFormAnaForm frame;
  frame.show();
  dialogs::Script script;
  QVariantMap searchChoice;
  bool addressSearchSeen = false;
  script.onDialog([&](QDialog& d) {
    showActive(&d);
    press(Qt::Key_F1);
    searchChoice = d.property("choice").toMap();
    return d.result();
  });
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormAdres_Ara*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    addressSearchSeen = true;
    EXPECT_EQ(f->windowTitle(), L("Adres Ara"));
    EXPECT_EQ(f->parentWidget()->objectName(), L("FormMusAra"));
    showActive(f);
    EXPECT_TRUE(f->allCustomers());
    EXPECT_EQ(focused(), f->Edit1);
    EXPECT_EQ(listedColumn(f->ADOQueryAdres, L("Adres1")), L("-"));

    retype(f->Edit2, L("ATA"));
    EXPECT_EQ(listedColumn(f->ADOQueryAdres, L("Adres1")), L("ATA SK.,ATATÜRK CAD."));
    EXPECT_EQ(textOf(DataModule2->TableMusteri, L("Musteri_No")), L("M002"));
    EXPECT_EQ(gridTitles(*f), (QStringList{L("Adres1"), L("Adres2"), L("İlgili")}));

    f->DBGrid1->view()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(textOf(DataModule2->TableMusteri, L("Musteri_No")), L("M001"));
    EXPECT_EQ(DataModule2->TableAdres.value(L("Kayit_no")).toLongLong(), addressNumber("ATATÜRK CAD."));
    EXPECT_EQ(gridTitles(*f), (QStringList{L("Kurum Adı"), L("Birim"), L("Kişi Adı")}));
    EXPECT_EQ(f->Label2->text(), L("Kurum Adı"));
    EXPECT_EQ(f->DBEdit2->text(), L("ATATÜRK CAD."));
    screenshot(*f, "Adres_Ara");
    f->BitBtn1->click();
    return f->result();
  });
  EXPECT_TRUE(frame.runCommand(L("MenuItem5Click")));
  EXPECT_TRUE(addressSearchSeen);
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  EXPECT_EQ(searchChoice.value(L("Musteri_No")).toString(), L("M001"));
  EXPECT_EQ(searchChoice.value(L("Label5")).toString(), L("ATATÜRK CAD."));
  EXPECT_EQ(searchChoice.value(L("Label6")).toLongLong(), addressNumber("ATATÜRK CAD."));
}

// A typed text is a value, never part of the statement: an apostrophe
// finds its address, "%" and "_" are characters like any other, and the
// search edits look in the type, both lines and the related person.
TEST_P(AdresAra, TypedTextsAreBoundAndTakenLiterally) {
  const struct {
    int edit;  // 1..4
    const char* typed;
    const char* listed;  // Adres1 of the rows, in order
  } cases[] = {
      {2, "O'", "O'NEIL SK. %5"},
      {2, "O'NEIL SK. %", "O'NEIL SK. %5"},
      {2, "%", ""},
      {2, "_", ""},
      {2, "", "ATA SK.,ATATÜRK CAD.,BAĞDAT CAD.,O'NEIL SK. %5"},
      {1, "Ş", "BAĞDAT CAD."},
      {3, "POL", "BAĞDAT CAD."},
      {4, "ay", "ATATÜRK CAD."},
      {2, "x' or '1'='1", ""},
  };
  WindowRequest r{L("TFormAdres_Ara")};
  r.showing = Showing::Modal;
  r.extra.insert(L("Label25"), L("Ara"));
  std::unique_ptr<QWidget> w(windows::create(r));
  auto* f = qobject_cast<TFormAdres_Ara*>(w.get());
  ASSERT_NE(f, nullptr);
  showActive(f);
  QLineEdit* edits[] = {f->Edit1, f->Edit2, f->Edit3, f->Edit4};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QLineEdit* edit = edits[c.edit - 1];
    retype(edit, L("x"));
    retype(edit, L(c.typed));
    QStringList rows;
    for (int i = 0; i < f->ADOQueryAdres.recordCount(); ++i)
      rows << f->ADOQueryAdres.valueAt(i, f->ADOQueryAdres.field(L("Adres1")).index()).toString();
    EXPECT_EQ(rows.join(L(",")), L(c.listed));
  }
}

// As the document windows open it, over the current customer: the list is
// there at once and holds that customer's addresses only, the labels follow
// its type ("KURUM", or a type of no list), OK hands back the address and
// "Fatura Adresini Al" (4) the card; an empty list chooses nothing.
TEST_P(AdresAra, OverOneCustomerLabelledByItsType) {
  TFormAnaForm frame;
  frame.show();
  const struct {
    const char* customer;
    QStringList titles;
    const char* district;
    const char* listed;
  } cases[] = {
      {"M001", {L("Kurum Adı"), L("Birim"), L("Kişi Adı")}, "EMail", "ATATÜRK CAD.,BAĞDAT CAD."},
      {"M002", {L("Adres1"), L("Adres2"), L("İlgili")}, "Semt", "ATA SK.,O'NEIL SK. %5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.customer);
    ASSERT_TRUE(DataModule2->Musteri_Bul(L(c.customer), true, L("Musteri_No")));
    DataModule2->TableAdres.close();
    DataModule2->TableAdres.open();
    for (const int result : {1, 4}) {
      WindowRequest r{L("TFormAdres_Ara")};
      r.showing = Showing::Modal;
      r.owner = &frame;
      std::unique_ptr<QWidget> w(windows::create(r));
      auto* f = qobject_cast<TFormAdres_Ara*>(w.get());
      ASSERT_NE(f, nullptr);
      dialogs::Script script;
      script.onDialog([&](QDialog&) {
        showActive(f);
        EXPECT_FALSE(f->allCustomers());
        EXPECT_EQ(listedColumn(f->ADOQueryAdres, L("Adres1")), L(c.listed));
        EXPECT_EQ(gridTitles(*f), c.titles);
        EXPECT_EQ((QStringList{f->Label2->text(), f->Label3->text(), f->Label4->text()}), c.titles);
        EXPECT_EQ((QStringList{f->Label6->text(), f->Label7->text(), f->Label8->text()}), c.titles);
        EXPECT_EQ(f->Label9->text(), L(c.district));
        f->DBGrid1->view()->setFocus();
        press(Qt::Key_Down);
        (result == 1 ? f->BitBtn1 : f->BitBtn3)->click();
        return f->result();
      });
      EXPECT_EQ(dialogs::exec(*f), result);
      const QVariantMap choice = f->property("choice").toMap();
      EXPECT_EQ(choice.value(L("Musteri_No")).toString(), L(c.customer));
      if (result == 1) {
        const QString second = QString(L(c.listed)).section(QLatin1Char(','), 1, 1);
        EXPECT_EQ(choice.value(L("Adres1")).toString(), second);
        EXPECT_EQ(textOf(DataModule2->TableAdres, L("Adres1")), second);
      } else {
        EXPECT_EQ(choice.value(L("Firma")).toString(), textOf(DataModule2->TableMusteri, L("Firma")));
      }
    }
  }
  // A customer without addresses: OK closes as cancelled.
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M003', 'BOŞ', 'M003')"));
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("M003"), true, L("Musteri_No")));
  WindowRequest r{L("TFormAdres_Ara")};
  r.showing = Showing::Modal;
  r.owner = &frame;
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    showActive(&d);
    qobject_cast<TFormAdres_Ara*>(&d)->BitBtn1->click();
    return d.result();
  });
  QVariant choice;
  EXPECT_EQ(windows::exec(r, &choice), int(QDialog::Rejected));
  EXPECT_FALSE(choice.isValid());
}

}  // namespace
