// The customer search by address on a whole company of each engine, opened
// by name as its callers open it: one row per extra address and one for a
// card without any, the typed texts as literal, Turkish case-insensitive
// prefixes, what F2 and Esc hand back, the card shown by F5 and a new card
// made by F8 handed back at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "accounts/AccountsWindows.h"
#include "accounts/Musteri_Modal_Ekle.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "service/Adres_Cari_Ara.h"
#include "service/ServiceWindows.h"

namespace {

class AdresCariAra : public CompanyTest {
 protected:
  AdresCariAra() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Satis_Tipi='False', Vade_Opsiyon=30, Opsiyon_Tur='Gün', "
          "Satis_Fiyat='Satış Fiyatı1', Musteri_Yuzde='1', Musteri_Uret=0, Cari_Sahis_Ayni='False', "
          "Express_Cari_Kod='PERAKENDE', Extra_Goster='True'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    // number, name, type, the card's own first address line
    const char* const cards[][4] = {
        {"M1", "ABC MARKET", "TOPTAN", "MERKEZ 1"}, {"M2", "ABCD LTD", "PERAKENDE", "MERKEZ 2"},
        {"M3", "O'NEIL %50", "TOP_TAN", "MERKEZ 3"}, {"M4", "ISPARTA GIDA", "", ""},
        {"M5", "İSTANBUL TİC", "", ""},
    };
    for (const auto& c : cards)
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Firma, Adres1, Tel) "
                 "VALUES (:n, :n, :a, 'S', :f, :ad, '111')"),
               {{L("n"), L(c[0])}, {L("a"), L(c[1])}, {L("f"), L(c[2])}, {L("ad"), L(c[3])}});
    // customer, the three lines, district, phone
    const char* const addresses[][6] = {
        {"M1", "ATATÜRK CAD. 5", "KAT 2", "AHMET", "KADIKÖY", "222"},
        {"M1", "BAĞDAT CAD.", "DAİRE 4", "MEHMET", "MALTEPE", "333"},
        {"M1", "%50 SOK.", "", "O'NEIL", "", ""},
        {"M3", "ATA SOK.", "BLOK B", "AYŞE", "", ""},
    };
    for (const auto& a : addresses)
      db->exec(L("INSERT INTO Adres (Musteri_no, Adres1, Adres2, Adres3, Semt, Tel) VALUES (:m, :a1, :a2, :a3, :s, :t)"),
               {{L("m"), L(a[0])}, {L("a1"), L(a[1])}, {L("a2"), L(a[2])}, {L("a3"), L(a[3])}, {L("s"), L(a[4])},
                {L("t"), L(a[5])}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerServiceWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The search as a caller makes it: by name, over no window of its own.
  static std::unique_ptr<TFormAdres_Cari_Ara> create() {
    std::unique_ptr<QWidget> w(windows::create(WindowRequest{L("TFormAdres_Cari_Ara")}));
    auto* f = qobject_cast<TFormAdres_Cari_Ara*>(w.get());
    if (f) w.release();
    return std::unique_ptr<TFormAdres_Cari_Ara>(f);
  }
  // The list as "number/first extra address line" rows ("-" for a row
  // without an extra address, whose Kayit_no is NULL), sorted; "closed"
  // while it was never opened.
  static QString rows(TFormAdres_Cari_Ara& f) {
    Dataset& q = f.ADOQueryAdres_Cari;
    if (!q.active()) return L("closed");
    QStringList out;
    const int no = q.field(L("Musteri_No")).index(), kayit = q.field(L("Kayit_no")).index(),
              alan1 = q.field(L("Adres1_1")).index();
    for (int r = 0; r < q.recordCount(); ++r)
      out << q.valueAt(r, no).toString() + L("/") +
                 (q.valueAt(r, kayit).isNull() ? L("-") : q.valueAt(r, alan1).toString());
    out.sort();
    return out.join(L(" | "));
  }
  qint64 kayitNo(const char* adres1) {
    return db->scalar(L("SELECT Kayit_no FROM Adres WHERE Adres1=:a"), {{L("a"), L(adres1)}}).toLongLong();
  }
  static void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
  void expectSound() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }
};

BALMO_ON_BOTH_ENGINES(AdresCariAra);

// What the typed texts list, each case typed into the five edits ("Ad",
// "Tipi", "Alan1", "Alan2", "Alan3") over the previous case's: every card
// once per extra address, once with a NULL Kayit_no without one; an address
// filter drops cards without addresses; "%", "_" and "'" are characters;
// the comparison is Turkish and case-insensitive.
TEST_P(AdresCariAra, TypedPrefixesListCardsOncePerAddress) {
  const QString all = L("M1/%50 SOK. | M1/ATATÜRK CAD. 5 | M1/BAĞDAT CAD. | M2/- | M3/ATA SOK. | M4/- | M5/-");
  const struct {
    const char* edits[5];
    QString expected;
  } cases[] = {
      {{"abc", "", "", "", ""}, L("M1/%50 SOK. | M1/ATATÜRK CAD. 5 | M1/BAĞDAT CAD. | M2/-")},
      {{"", "", "", "", ""}, all},  // the name emptied again
      {{"ABC", "", "b", "", ""}, L("M1/BAĞDAT CAD.")},  // M2 has no address
      {{"", "", "", "k", ""}, L("M1/ATATÜRK CAD. 5")},
      {{"", "", "ata", "", ""}, L("M1/ATATÜRK CAD. 5 | M3/ATA SOK.")},
      {{"", "", "%", "", ""}, L("M1/%50 SOK.")},
      {{"", "", "", "", "o'"}, L("M1/%50 SOK.")},
      {{"O'NEIL %", "", "", "", ""}, L("M3/ATA SOK.")},
      {{"%", "", "", "", ""}, QString()},
      {{"O_", "", "", "", ""}, QString()},
      {{"", "TOP_", "", "", ""}, L("M3/ATA SOK.")},
      {{"", "top", "", "", ""}, L("M1/%50 SOK. | M1/ATATÜRK CAD. 5 | M1/BAĞDAT CAD. | M3/ATA SOK.")},
      {{"ıs", "", "", "", ""}, L("M4/-")},
      {{"is", "", "", "", ""}, L("M5/-")},
  };
  auto f = create();
  ASSERT_NE(f, nullptr);
  showActive(f.get());
  EXPECT_EQ(focused(), f->EditAd);
  EXPECT_EQ(rows(*f), L("closed"));  // nothing is listed before something is typed
  QLineEdit* const edits[] = {f->EditAd, f->EditTipi, f->EditAlan1, f->EditAlan2, f->EditAlan3};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringList({L(c.edits[0]), L(c.edits[1]), L(c.edits[2]), L(c.edits[3]), L(c.edits[4])})
                     .join(L(","))
                     .toStdString());
    for (int i = 0; i < 5; ++i)
      if (edits[i]->text() != L(c.edits[i])) retype(edits[i], L(c.edits[i]));
    EXPECT_EQ(rows(*f), c.expected);
  }
  retype(f->EditAd, L("abc"));
  EXPECT_EQ(f->dxDBGrid1->view()->model()->headerData(1, Qt::Horizontal).toString(), QString());  // Soyad
  screenshot(*f, "Adres_Cari_Ara");
}

// F2 (from an edit or the list) and Enter or a double click in the list
// hand back the current row's card and address; Esc, and OK on a list never
// opened or empty, hand back nothing.
TEST_P(AdresCariAra, OkHandsBackTheRowsCustomerAndAddressEscNothing) {
  const struct {
    const char* how;
    const char* alan1;  // typed into "Alan1", or nullptr for "Ad"
    const char* ad;
    bool inList;
    Qt::Key key;
    bool accepted;
    const char* adres1;  // the chosen extra address, "" for none
  } cases[] = {
      {"F2 in the edit", "bağ", nullptr, false, Qt::Key_F2, true, "BAĞDAT CAD."},
      {"F2 in the list", nullptr, "ABCD", true, Qt::Key_F2, true, ""},
      {"Enter in the list", "ata s", nullptr, true, Qt::Key_Return, true, "ATA SOK."},
      {"Esc", "bağ", nullptr, false, Qt::Key_Escape, false, ""},
      {"F2 never typed", nullptr, nullptr, false, Qt::Key_F2, false, ""},
      {"F2 nothing found", nullptr, "YOK", false, Qt::Key_F2, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(FormAdres_Cari_Ara, f);
      showActive(f);
      if (c.alan1) retype(f->EditAlan1, L(c.alan1));
      if (c.ad) retype(f->EditAd, L(c.ad));
      if (c.inList) f->dxDBGrid1->view()->setFocus();
      press(c.key);
      return f->result();
    });
    WindowRequest r{L("TFormAdres_Cari_Ara")};
    QVariant choice;
    const int result = windows::exec(r, &choice);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(result, c.accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(FormAdres_Cari_Ara, nullptr);
    if (!c.accepted) {
      EXPECT_FALSE(choice.isValid());
      continue;
    }
    const QVariantMap row = choice.toMap();
    if (*c.adres1) {
      const bool m1 = QByteArray(c.adres1) == "BAĞDAT CAD.";
      EXPECT_EQ(row.value(L("Musteri_No")).toString(), m1 ? L("M1") : L("M3"));
      EXPECT_EQ(row.value(L("Kayit_no")).toLongLong(), kayitNo(c.adres1));
      EXPECT_EQ(row.value(L("Adres1_1")).toString(), L(c.adres1));
      EXPECT_EQ(row.value(L("Adres1")).toString(), m1 ? L("MERKEZ 1") : L("MERKEZ 3"));  // the card's own
      EXPECT_EQ(row.value(L("Musteri_no_1")).toString(), row.value(L("Musteri_No")).toString());
      if (m1) {
        EXPECT_EQ(row.value(L("Adres2_1")).toString(), L("DAİRE 4"));
        EXPECT_EQ(row.value(L("Adres3")).toString(), L("MEHMET"));
        EXPECT_EQ(row.value(L("Semt_1")).toString(), L("MALTEPE"));
        EXPECT_EQ(row.value(L("Tel_1")).toString(), L("333"));
        EXPECT_EQ(row.value(L("Tel")).toString(), L("111"));
      }
    } else {
      EXPECT_EQ(row.value(L("Musteri_No")).toString(), L("M2"));
      EXPECT_TRUE(row.contains(L("Kayit_no")));
      EXPECT_TRUE(row.value(L("Kayit_no")).isNull());
      EXPECT_EQ(row.value(L("Kayit_no")).toInt(), 0);
      EXPECT_EQ(row.value(L("Adres1")).toString(), L("MERKEZ 2"));
      EXPECT_EQ(row.value(L("Adres1_1")).toString(), QString());
    }
    EXPECT_EQ(row.value(L("Cari_Kod")).toString(), row.value(L("Musteri_No")).toString());
    EXPECT_TRUE(row.contains(L("Firma")));
    EXPECT_TRUE(row.contains(L("Yetkili_Konm")));
    EXPECT_TRUE(row.contains(L("EMail")));
  }
}

// F8 opens the customer card on a new row: saved, the new card is the
// search's choice at once (without an extra address) and is in the
// company; given up, the search stays open with its list and nothing is
// written.
TEST_P(AdresCariAra, ANewCardIsTheChoiceAtOnce) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "saved" : "given up");
    dialogs::Script script;
    bool stayedOpen = false;
    QString listedAfter;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditAd, L("ABCD"));
      press(Qt::Key_F8);
      stayedOpen = f->isVisible();
      listedAfter = rows(*f);
      if (stayedOpen) press(Qt::Key_Escape);
      return f->result();
    });
    script.onDialog([&](QDialog& d) {
      auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(d);
      showActive(&card);
      EXPECT_EQ(DataModule2->TableMusteri.state(), DatasetState::Insert);
      retype(card.pages.DBEdit1, L("M9"));
      retype(card.pages.DBEdit2, L("K9"));
      retype(card.pages.DBEdit3, L("YENİ MÜŞTERİ"));
      press(save ? Qt::Key_F2 : Qt::Key_Escape);
      return card.result();
    });
    QVariant choice;
    const int result = windows::exec(WindowRequest{L("TFormAdres_Cari_Ara")}, &choice);
    EXPECT_TRUE(script.unanswered().isEmpty());
    const int written = db->scalar(L("SELECT COUNT(*) FROM Musteri WHERE Musteri_No='M9'")).toInt();
    if (save) {
      EXPECT_FALSE(stayedOpen);
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_EQ(listedAfter, L("M9/-"));
      const QVariantMap row = choice.toMap();
      EXPECT_EQ(row.value(L("Musteri_No")).toString(), L("M9"));
      EXPECT_EQ(row.value(L("Cari_Kod")).toString(), L("K9"));
      EXPECT_EQ(row.value(L("Ad")).toString(), L("YENİ MÜŞTERİ"));
      EXPECT_TRUE(row.value(L("Kayit_no")).isNull());
      EXPECT_EQ(written, 1);
      db->exec(L("DELETE FROM Musteri WHERE Musteri_No='M9'"));
      db->exec(L("DELETE FROM Cari_Kod WHERE Cari_Kod='K9'"));
    } else {
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(listedAfter, L("M2/-"));
      EXPECT_EQ(result, QDialog::Rejected);
      EXPECT_EQ(written, 0);
    }
    expectSound();
  }
}

// F5 shows the card of the row's customer with its address list on the
// row's address; a save there narrows the list to that customer's rows and
// the search stays open.
TEST_P(AdresCariAra, DetailsShowTheRowsCardAndNarrowToIt) {
  dialogs::Script script;
  QString customerShown, addressShown, listedAfter;
  bool stayedOpen = false;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    retype(f->EditTipi, L("TOP"));
    f->dxDBGrid1->view()->setFocus();
    EXPECT_TRUE(f->ADOQueryAdres_Cari.locate(L("Adres1_1"), L("BAĞDAT CAD.")));
    press(Qt::Key_F5);
    stayedOpen = f->isVisible();
    listedAfter = rows(*f);
    press(Qt::Key_Escape);
    return f->result();
  });
  script.onDialog([&](QDialog& d) {
    auto& card = dynamic_cast<TFormMusteri_Modal_Ekle&>(d);
    showActive(&card);
    customerShown = textOf(DataModule2->TableMusteri, L("Musteri_No"));
    addressShown = textOf(DataModule2->TableAdres, L("Kayit_no"));
    card.btnDegis->click();
    card.BtnKaydet->click();
    return card.result();
  });
  EXPECT_EQ(windows::exec(WindowRequest{L("TFormAdres_Cari_Ara")}), QDialog::Rejected);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(customerShown, L("M1"));
  EXPECT_EQ(addressShown, QString::number(kayitNo("BAĞDAT CAD.")));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(listedAfter, L("M1/%50 SOK. | M1/ATATÜRK CAD. 5 | M1/BAĞDAT CAD."));
  expectSound();
}

}  // namespace
