// The wire transfer windows as the program opens them, on a whole company of
// each engine: from the main menu's "Giden Havale" and "Gelen Havale" in the
// main window, wires typed with the keys a user presses (the account and
// bank picks answered), what their saves post (the movement row, the
// ledger, the voucher lines, the amounts in each side's currency) checked
// against the company's books after every posting, the frozen rates, the
// open-item links, the refusals, the failures that leave nothing, the
// delete, the steps and the search.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

#include "CashbankFixture.h"
#include "cashbank/slips/Banka_Fisi.h"
#include "cashbank/wires/GHavaleAra.h"
#include "cashbank/wires/Havale.h"
#include "common/BankaHesapAra.h"
#include "fixtures/Invariants.h"
#include "fixtures/OtherWorkstation.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/EntryForm.h"

namespace {

const char* const kGiden = "GidenHavale1Click";
const char* const kGelen = "GelenHavele1Click";

// An account as the account search hands it back.
QVariantMap hesap(const char* kod, const char* doviz, const char* muhKod = "120.01") {
  return {
      {L("Cari_Kod"), L(kod)},  {L("Personel_Kod"), QString(L("M-") + L(kod))}, {L("Ad"), QString(L("Ad ") + L(kod))},
      {L("Soyad"), L("Soyad")}, {L("Telefon1"), L("0212 555 00 00")},           {L("Muh_Kod"), L(muhKod)},
      {L("Doviz_X"), L(doviz)}};
}

class Havale : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Havale", "HavaleAlt", "Havale_Kur", "Cari", "GCari", "Fis_Alt", "Fis_Ana", "Hesap_No",
                          "Cari_Kod", "Kasa_Turleri", "Fis_Kodl", "Hesap_Kapat_Tablo"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [no, banka, sube, kur, kod] :
         {std::tuple{"TL-1", "Ziraat", "Merkez", "TL", "102.01"}, {"USD-1", "Garanti", "Kadıköy", "USD", "102.02"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur, Muhasebe_Kodu) VALUES (:n, :b, :s, :k, :m)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}, {L("m"), L(kod)}});
    for (const char* kod : {"C1", "C2", "C3"})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad) VALUES (:k, :p, :a)"),
               {{L("k"), L(kod)}, {L("p"), QString(L("M-") + L(kod))}, {L("a"), L(kod)}});
    db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Muhasebe_Kodu) VALUES ('MERKEZ', '100.01')"));
    DataModule1->ADOQueryKasa_Turleri.close();
    for (const char* kod : {"100.01", "102.01", "102.02", "120.01", "120.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // Codes of 3 + 2 digits ("120.01") are full codes of the chart.
    if (count(L("SELECT COUNT(*) FROM SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
    db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
    DataModule1->ADOQuerySistemMuh.close();
    Varsayilan_Kasa_Kodu = L("MERKEZ");
    defaultAccount("");
  }
  void TearDown() override {
    Varsayilan_Kasa_Kodu.clear();
    Ayar_Cari_Degistir.clear();
    CashbankTest::TearDown();
  }

  void defaultAccount(const char* hesapNo) {
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'TL', Banka_Hesap_No = :h"), {{L("h"), L(hesapNo)}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }

  HavaleWindow* open(const char* command = kGiden) {
    HavaleWindow* w = command == kGiden
                          ? static_cast<HavaleWindow*>(openFromCommand<TFormGidenHavale>(command, "TFormGidenHavale"))
                          : openFromCommand<TFormHavale>(command, "TFormHavale");
    if (w) w->DBEdit6->setFocus();
    return w;
  }
  static Dataset& header(HavaleWindow* w) { return w->TableHavale; }
  static Dataset& rows(HavaleWindow* w) { return w->TableHavaleAlt; }
  static qint64 shown(HavaleWindow* w) { return w->havale.kayitNo(); }

  // The account search answered with an account.
  static std::function<int(QDialog&)> accountPick(const QVariantMap& account) {
    return [account](QDialog& d) {
      EXPECT_EQ(d.metaObject()->className(), std::string("TFormCari_Ara"));
      d.setProperty("choice", account);
      return int(QDialog::Accepted);
    };
  }
  // The bank-account search answered with the account of that number.
  static std::function<int(QDialog&)> bankPick(const char* hesapNo) {
    return [hesapNo](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
      EXPECT_NE(p, nullptr) << d.metaObject()->className();
      if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L(hesapNo))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
      return int(QDialog::Accepted);
    };
  }

  struct Wire {
    QVariantMap account;
    const char* bank;  // the firm's account; nullptr: paid out of the cash desk
    const char* receiver = "TR-99";
  };
  // A wire begun with F8 (the account picked), its boxes typed and picked,
  // saved with F2; the messages shown.
  QStringList newWire(HavaleWindow* w, const Wire& wire) {
    dialogs::Script script;
    script.onDialog(accountPick(wire.account));
    press(Qt::Key_F8);
    EXPECT_EQ(header(w).state(), DatasetState::Insert);
    if (w->havale.giden()) {
      EXPECT_EQ(focused(), w->DBEdit7);
      retype(w->DBEdit7, L(wire.receiver));
      retype(w->DBEdit8, L("Akbank"));
      if (!wire.bank) {
        w->DBCheckBox1->click();
      }
    }
    if (wire.bank) {
      script.onDialog(bankPick(wire.bank));
      w->SpeedButton6->click();
    }
    w->DBEdit6->setFocus();
    press(Qt::Key_F2);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    return messages(script);
  }
  // Types text into a cell of the current line and leaves it with Enter.
  static void cell(HavaleWindow* w, const char* field, const QString& text) {
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L(field));
    for (const QChar c : text) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
  }
  // A line typed as the user does: Insert, the description, the amount, F2.
  QStringList line(HavaleWindow* w, double tutar, const char* aciklama = "Ödeme") {
    dialogs::Script script;
    EXPECT_TRUE(w->isAncestorOf(focused()));
    press(Qt::Key_Insert);
    EXPECT_EQ(rows(w).state(), DatasetState::Insert);
    EXPECT_TRUE(w->DBGrid1->isAncestorOf(focused()));
    cell(w, "Aciklama", L(aciklama));
    cell(w, "Tutar", QString::number(tutar));
    press(Qt::Key_F2);
    return messages(script);
  }

  // The movement of a wire: its sides as "side amount/local", B_A, and where it went.
  QString movement(qint64 no) {
    QSqlQuery& q = db->run(
        L("SELECT c.Cari_Borc, c.Cari_Borc_TL, c.Cari_Alacak, c.Cari_Alacak_TL, c.Banka_Borc, c.Banka_Borc_TL, "
          "c.Banka_Alacak, c.Banka_Alacak_TL, c.Kasa_Alacak, c.Kasa_Alacak_TL, c.B_A, c.Car_Kod, c.Kur, c.Hesap_No, "
          "c.Banka, c.Banka_Kur, c.Kasa_Kur, c.Kasa_Kodu, c.Islem_Turu, c.Ana_Table FROM Cari c JOIN Havale h ON "
          "c.Cari_Kodu_A = CAST(h.Kayit_no AS TEXT) || h.Cari_Kod WHERE h.Kayit_no = :n"),
        {{L("n"), no}});
    QStringList out;
    const char* sides[] = {"Cari_Borc", "Cari_Alacak", "Banka_Borc", "Banka_Alacak", "Kasa_Alacak"};
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < 5; ++i)
        if (q.value(2 * i).toDouble() != 0 || q.value(2 * i + 1).toDouble() != 0)
          row << L("%1 %2/%3").arg(L(sides[i])).arg(q.value(2 * i).toDouble()).arg(q.value(2 * i + 1).toDouble());
      for (int i = 10; i < 19; ++i) row << q.value(i).toString();
      row << QString::number(q.value(19).toLongLong());
      out << row.join(L(" "));
    }
    db->release(q);
    return out.join(L(" | "));
  }

  // What holds for every wire whatever was done: the company's books sound
  // and balanced; the amount the sum of the lines; one movement row under
  // its key while the amount is not 0, none while it is, none of a wire that
  // is gone; a cash payment without a bank; voucher lines only of the codes
  // a wire holds, for a wire with both.
  void expectInvariants() {
    SCOPED_TRACE("invariants");
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) +
                               fixtures::unbalancedVoucherFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale h WHERE ABS(COALESCE(h.Tutar, 0) - (SELECT COALESCE(SUM(a.Tutar), "
                      "0) FROM HavaleAlt a WHERE a.Havale = h.Kayit_no)) > 0.001")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale h WHERE (SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = "
                      "CAST(h.Kayit_no AS TEXT) || h.Cari_Kod) <> CASE WHEN COALESCE(h.Tutar, 0) = 0 THEN 0 ELSE 1 "
                      "END")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE c.Islem_Turu IN ('Giden Havale', 'Gelen Havale') AND NOT "
                      "EXISTS (SELECT 1 FROM Havale h WHERE CAST(h.Kayit_no AS TEXT) || h.Cari_Kod = c.Cari_Kodu_A)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale WHERE BankaHav = 'False' AND (COALESCE(Hesap_No, '') <> '' OR "
                      "COALESCE(B_Kur, '') <> '' OR COALESCE(Bizim_Toplam, 0) <> 0)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = f.Kayit_No WHERE "
                      "f.Balmo_Islem_Turu IN ('Giden Havale', 'Gelen Havale') AND NOT EXISTS (SELECT 1 FROM Havale h "
                      "WHERE h.Kayit_no = f.Balmo_Kayit_No AND h.Islem_Turu = f.Balmo_Islem_Turu AND "
                      "COALESCE(h.Cari_Muh_Kod, '') <> '' AND COALESCE(h.Muhasebe_Kodu, '') <> '' AND ((a.Tip_Kod = "
                      "'MUH_CAR_KOD' AND a.Kod = h.Cari_Muh_Kod) OR (a.Tip_Kod = 'MUH_KOD' AND a.Kod = "
                      "h.Muhasebe_Kodu)))")),
              0);
  }

  // A wire written directly, with its kind and date.
  qint64 wire(const char* tur, const QVariant& tarih, const char* hesapNo = "TL-1", const char* carKod = "C1") {
    db->exec(L("INSERT INTO Havale (Islem_Turu, Tarih, Hesap_No, K_Hesap_No, Car_Kod, Cari_Kod, Tutar, BankaHav) "
               "VALUES (:t, :d, :h, 'K', :c, 'x', 0, 'True')"),
             {{L("t"), L(tur)}, {L("d"), tarih}, {L("h"), L(hesapNo)}, {L("c"), L(carKod)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Havale")).toLongLong();
  }
  int links(qint64 no, const char* tur) {
    return count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo WHERE Ana_Islem_No = :n AND Islem_Turu = :t"),
                 {{L("n"), no}, {L("t"), L(tur)}});
  }
  void link(qint64 no, const char* tur, int skont) {
    db->exec(L("INSERT INTO Hesap_Kapat_Tablo (Ana_Islem_No, Alt_Islem_No, Islem_Turu, Ana_Skont_No, Alt_Skont_No, "
               "Karsi_Islem_Turu) VALUES (:n, 0, :t, :s, 0, 'Fatura')"),
             {{L("n"), no}, {L("t"), L(tur)}, {L("s"), skont}});
  }
  // Makes the database refuse the statements of the kind ("INSERT",
  // "DELETE") on the table with the text "dur".
  void refuse(const char* op, const char* table) {
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER Red BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'dur'); END").arg(L(op), L(table)));
    } else {
      db->exec(
          L("CREATE OR REPLACE FUNCTION Red() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'dur'; END "
            "$$"));
      db->exec(L("CREATE TRIGGER Red BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION Red()").arg(L(op), L(table)));
    }
  }
  void allow(const char* table) {
    db->exec(L("DROP TRIGGER Red") + (GetParam() == Engine::SQLite ? QString() : L(" ON ") + L(table)));
  }
};
BALMO_ON_BOTH_ENGINES(Havale);

}  // namespace

// Wires typed with the keys, each as its own kind's window opens it: what
// the header holds, what the account's amount box shows, the movement row
// with each side in its own currency and its local twin, and the two
// voucher lines (the account's code on the account side, the bank's or
// the cash desk's on the money side) with the local value of the money.
TEST_P(Havale, WiresPostEachSideInItsCurrency) {
  struct Case {
    const char* name;
    const char* command;
    Wire wire;
    std::vector<double> lines;
    double tutar, bizim;
    const char* cariShown;
    const char* movement;
    const char* voucher;
  } cases[] = {
      {"from a lira bank",
       kGiden,
       {hesap("C1", "TL"), "TL-1"},
       {600, 400},
       1000,
       1000,
       "1.000,00",
       "Cari_Borc 1000/1000 Banka_Alacak 1000/1000 S C1 TL TL-1 Ziraat TL  MERKEZ Giden Havale %1",
       "120.01 MUH_CAR_KOD 1000/0, 102.01 MUH_KOD 0/1000"},
      {"out of the cash desk",
       kGiden,
       {hesap("C1", "TL"), nullptr},
       {600, 400},
       1000,
       0,
       "1.000,00",
       "Cari_Borc 1000/1000 Kasa_Alacak 1000/1000 S C1 TL    TL MERKEZ Giden Havale %1",
       "120.01 MUH_CAR_KOD 1000/0, 100.01 MUH_KOD 0/1000"},
      // The account is debited in its own currency.
      {"from a dollar bank to a lira account",
       kGiden,
       {hesap("C2", "TL"), "USD-1"},
       {100},
       100,
       100,
       "3.000,00",
       "Cari_Borc 3000/3000 Banka_Alacak 100/3000 S C2 TL USD-1 Garanti USD  MERKEZ Giden Havale %1",
       "120.01 MUH_CAR_KOD 3000/0, 102.02 MUH_KOD 0/3000"},
      {"from a lira bank to a dollar account",
       kGiden,
       {hesap("C3", "USD"), "TL-1"},
       {3000},
       3000,
       3000,
       "100,00",
       "Cari_Borc 100/3000 Banka_Alacak 3000/3000 S C3 USD TL-1 Ziraat TL  MERKEZ Giden Havale %1",
       "120.01 MUH_CAR_KOD 3000/0, 102.01 MUH_KOD 0/3000"},
      {"into a dollar bank from a lira account",
       kGelen,
       {hesap("C2", "TL"), "USD-1"},
       {60, 40},
       100,
       0,
       "3.000,00",
       "Cari_Alacak 3000/3000 Banka_Borc 100/3000 A C2 TL USD-1 Garanti USD TL  Gelen Havale %1",
       "120.01 MUH_CAR_KOD 0/3000, 102.02 MUH_KOD 3000/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HavaleWindow* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), c.command == kGiden ? L("Giden Havale İşlemleri") : L("Gelen Havale İşlemleri"));
    EXPECT_EQ(w->TableIslem_Turu.value(L("Islem_Turu")).toString(), w->havale.kind());
    // A new wire is saved first without lines: no movement yet.
    EXPECT_EQ(newWire(w, c.wire), QStringList());
    ASSERT_FALSE(header(w).editing());
    const qint64 no = shown(w);
    ASSERT_GT(no, 0);
    EXPECT_EQ(movement(no), QString());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale_Kur WHERE Islem_No = :n"), {{L("n"), no}}), 2);
    for (double l : c.lines) EXPECT_EQ(line(w, l), QStringList());
    EXPECT_FALSE(rows(w).editing());
    EXPECT_DOUBLE_EQ(header(w).value(L("Tutar")).toDouble(), c.tutar);
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Bizim_Toplam")), c.bizim);
    EXPECT_EQ(w->DBEdit12->text(), L(c.cariShown));
    EXPECT_EQ(movement(no), L(c.movement).arg(no));
    EXPECT_EQ(lines(w->havale.kind(), no), L(c.voucher));
    expectInvariants();
    if (c.command == kGiden && c.wire.bank && QString::fromUtf8(c.wire.bank) == L("USD-1")) screenshot("GidenHavale");
    if (c.command == kGelen) screenshot("GelenHavale");
    closeWindow(w);
  }
}

// The wire's conversion by its own rate rows: both ways, the same code, an
// amount of 0, an empty code, a currency only Para has (its row written
// then), one nobody has (refused by name, nothing written).
TEST_P(Havale, ConvertsByTheWiresRates) {
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C1", "TL"), "TL-1"}), QStringList());
  const qint64 no = shown(w);
  db->exec(L("UPDATE Havale_Kur SET Kur = 32 WHERE Islem_No = :n AND Kisaltma = 'USD'"), {{L("n"), no}});
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('GBP', 'Sterlin', 'UK', 40)"));
  const struct {
    const char *hedef, *kaynak;
    double tutar, beklenen;
  } cases[] = {{"TL", "USD", 100, 3200}, {"USD", "TL", 3200, 100}, {"USD", "USD", 5, 5}, {"TL", "USD", 0, 0},
               {"", "USD", 100, 0},      {"USD", "", 100, 0},      {"GBP", "USD", 5, 4}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(w->havale.Kur_Cevir(L(c.hedef), L(c.kaynak), c.tutar), c.beklenen) << c.hedef << " " << c.kaynak;
  EXPECT_EQ(
      count(L("SELECT COUNT(*) FROM Havale_Kur WHERE Islem_No = :n AND Kisaltma = 'GBP' AND Kur = 40"), {{L("n"), no}}),
      1);
  try {
    w->havale.Kur_Cevir(L("TL"), L("CHF"), 1);
    ADD_FAILURE() << "no refusal";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("CHF İçin Döviz Kuru Bulunamadı...!"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale_Kur WHERE Kisaltma = 'CHF'")), 0);
}

// A line needs an amount above 0; deleting lines (F10, asked) follows with
// the amount, and the last one takes the movement row and the voucher
// lines; a saved wire saved again keeps its one movement row.
TEST_P(Havale, TheLinesMakeTheAmountAndTheLastOneGoneTakesTheMovement) {
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C1", "TL"), "TL-1"}), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(line(w, 0), QStringList{L("Tutar Bedeli: Girilen Tutar Bedelinin Sıfırdan Büyük Olduğuna Dikkat "
                                      "Ediniz...!")});
  EXPECT_EQ(rows(w).state(), DatasetState::Insert);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM HavaleAlt")), 0);
  cell(w, "Tutar", L("250"));
  press(Qt::Key_F2);
  EXPECT_FALSE(rows(w).editing());
  EXPECT_EQ(line(w, 750), QStringList());
  EXPECT_DOUBLE_EQ(header(w).value(L("Tutar")).toDouble(), 1000);
  // Saved again unchanged: the same one row.
  w->DBEdit6->setFocus();
  retype(w->DBEdit6, L("MK-7"));
  press(Qt::Key_F2);
  EXPECT_FALSE(header(w).editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Fatura FROM Cari")).toString(), L("MK-7"));
  expectInvariants();

  for (double kalan : {250.0, 0.0}) {
    SCOPED_TRACE(kalan);
    w->DBGrid1->view()->setFocus();
    rows(w).last();
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
    EXPECT_DOUBLE_EQ(header(w).value(L("Tutar")).toDouble(), kalan);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), kalan > 0 ? 1 : 0);
    EXPECT_EQ(lines(L("Giden Havale"), no),
              kalan > 0 ? L("120.01 MUH_CAR_KOD 250/0, 102.01 MUH_KOD 0/250") : QString());
    expectInvariants();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale")), 1);
}

// The rates of the first save stay with the wire: a later change of the
// day's rate in Para leaves its local amounts, and a currency it lacked is
// added from Para when it is first needed.
TEST_P(Havale, AWireKeepsTheRatesOfItsFirstSave) {
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C2", "TL"), "USD-1"}), QStringList());
  const qint64 no = shown(w);
  db->exec(L("UPDATE Para SET Kur = 40 WHERE Kisaltma = 'USD'"));
  EXPECT_EQ(line(w, 100), QStringList());
  EXPECT_EQ(movement(no),
            L("Cari_Borc 3000/3000 Banka_Alacak 100/3000 S C2 TL USD-1 Garanti USD  MERKEZ Giden Havale %1").arg(no));
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kur FROM Havale_Kur WHERE Islem_No = :n AND Kisaltma = 'USD'"), {{L("n"), no}}).toDouble(),
      30);
  // A currency added to Para since comes in at its rate when the account
  // moves in it.
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('EUR', 'Euro', 'AB', 35)"));
  {
    dialogs::Script script;
    script.onDialog(accountPick(hesap("C3", "EUR")));
    w->SpeedButton5->click();
    w->DBEdit6->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(
      movement(no),
      L("Cari_Borc 85.7143/3000 Banka_Alacak 100/3000 S C3 EUR USD-1 Garanti USD  MERKEZ Giden Havale %1").arg(no));
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kur FROM Havale_Kur WHERE Islem_No = :n AND Kisaltma = 'EUR'"), {{L("n"), no}}).toDouble(),
      35);
  expectInvariants();
  // A rate row of 0 is refused by name, not taken again from Para: the
  // line is not saved and the wire keeps what it had.
  db->exec(L("UPDATE Havale_Kur SET Kur = 0 WHERE Islem_No = :n AND Kisaltma = 'EUR'"), {{L("n"), no}});
  EXPECT_EQ(line(w, 50), QStringList{L("Döviz Kuru: EUR İçin Döviz Kuru Bulunamadı...!")});
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kur FROM Havale_Kur WHERE Islem_No = :n AND Kisaltma = 'EUR'"), {{L("n"), no}}).toDouble(),
      0);
  EXPECT_EQ(
      movement(no),
      L("Cari_Borc 85.7143/3000 Banka_Alacak 100/3000 S C3 EUR USD-1 Garanti USD  MERKEZ Giden Havale %1").arg(no));
  press(Qt::Key_Escape);
  expectInvariants();
}

// The open-item links of a wire go when its account or the account's
// currency changes, not when anything else does; a new wire's save takes
// none, nor a link of the other kind under the same number.
TEST_P(Havale, AnAccountChangeRemovesTheLinks) {
  const qint64 other = wire("Gelen Havale", QDateTime(QDate::currentDate(), QTime(0, 0)));
  link(other, "Gelen Havale", 1);
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C1", "TL"), "TL-1"}), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(line(w, 100), QStringList());
  link(no, "Gelen Havale", 2);
  struct Step {
    const char* name;
    std::function<void()> change;
    int left;
  } steps[] = {
      {"the receipt number", [&] { retype(w->DBEdit6, L("MK-1")); }, 1},
      {"the account's currency",
       [&] {
         dialogs::Script script;
         script.onDialog(accountPick(hesap("C1", "USD")));
         w->SpeedButton5->click();
       },
       0},
      {"the account",
       [&] {
         dialogs::Script script;
         script.onDialog(accountPick(hesap("C2", "USD")));
         w->SpeedButton5->click();
       },
       0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    link(no, "Giden Havale", 10);
    s.change();
    w->DBEdit6->setFocus();
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_FALSE(header(w).editing());
    EXPECT_EQ(links(no, "Giden Havale"), s.left);
    db->exec(L("DELETE FROM Hesap_Kapat_Tablo WHERE Islem_Turu = 'Giden Havale'"));
    expectInvariants();
  }
  EXPECT_EQ(links(no, "Gelen Havale"), 1);
  EXPECT_EQ(links(other, "Gelen Havale"), 1);
  // A new wire (its old account empty) removes nothing.
  link(no, "Giden Havale", 11);
  ASSERT_EQ(newWire(w, {hesap("C3", "TL"), "TL-1"}), QStringList());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Hesap_Kapat_Tablo")), 3);
}

// A conversion no rate is found for refuses the line's save naming the
// currency (a rate of 0 in Para and in the history, or a currency Para
// lacks): nothing of the line is written, it stays as typed.
TEST_P(Havale, AMissingRateRefusesTheSaveAndWritesNothing) {
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('GBP', 'Sterlin', 'UK', 0)"));
  for (const char* doviz : {"GBP", "CHF"}) {
    SCOPED_TRACE(doviz);
    HavaleWindow* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(newWire(w, {hesap("C1", doviz), "TL-1"}), QStringList());
    const int before = count(L("SELECT COUNT(*) FROM Havale_Kur"));
    EXPECT_EQ(line(w, 100), QStringList{L("Döviz Kuru: %1 İçin Döviz Kuru Bulunamadı...!").arg(L(doviz))});
    EXPECT_EQ(rows(w).state(), DatasetState::Insert);
    EXPECT_DOUBLE_EQ(rows(w).value(L("Tutar")).toDouble(), 100);
    for (const char* t : {"HavaleAlt", "Cari", "GCari", "Fis_Alt"})
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale_Kur")), before);
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM Havale WHERE Kayit_no = :n"), {{L("n"), shown(w)}}).toDouble(), 0);
    expectInvariants();
    press(Qt::Key_Escape);
    closeWindow(w);
  }
}

// A save the database refuses on the way (the movement row, or a voucher
// line of the delete) leaves nothing of it: the line's save writes no line,
// amount, movement, ledger row or voucher line and stays as typed; the
// wire's delete keeps it whole.
TEST_P(Havale, AFailureMidSaveLeavesNothing) {
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C1", "TL"), "TL-1"}), QStringList());
  const qint64 no = shown(w);
  refuse("INSERT", "Cari");
  {
    const QStringList shownMessages = line(w, 100);
    ASSERT_EQ(shownMessages.size(), 1) << shownMessages.join(L(" || ")).toStdString();
    EXPECT_TRUE(shownMessages[0].contains(L("dur"))) << shownMessages[0].toStdString();
  }
  EXPECT_EQ(rows(w).state(), DatasetState::Insert);
  for (const char* t : {"HavaleAlt", "Cari", "GCari", "Fis_Alt", "Fis_Ana"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM Havale WHERE Kayit_no = :n"), {{L("n"), no}}).toDouble(), 0);
  allow("Cari");
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_FALSE(rows(w).editing());
  EXPECT_EQ(movement(no),
            L("Cari_Borc 100/100 Banka_Alacak 100/100 S C1 TL TL-1 Ziraat TL  MERKEZ Giden Havale %1").arg(no));
  expectInvariants();

  refuse("DELETE", "Fis_Alt");
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    const QStringList shownMessages = messages(script);
    ASSERT_EQ(shownMessages.size(), 2);
    EXPECT_TRUE(shownMessages[1].contains(L("dur"))) << shownMessages[1].toStdString();
  }
  allow("Fis_Alt");
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM HavaleAlt")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale_Kur WHERE Islem_No = :n"), {{L("n"), no}}), 2);
  EXPECT_EQ(lines(L("Giden Havale"), no), L("120.01 MUH_CAR_KOD 100/0, 102.01 MUH_KOD 0/100"));
  expectInvariants();
}

// A saved wire switched from bank to cash desk: its bank fields and its
// bank amount are emptied, the same movement row now credits the cash
// desk, and the money side's voucher line moves to the desk's code; back
// to the bank, the account picked again.
TEST_P(Havale, SwitchingASavedWireToCashClearsItsBank) {
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C2", "TL"), "USD-1"}), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(line(w, 100), QStringList());
  EXPECT_EQ(w->DBEdit14->text(), L("USD-1"));
  dialogs::Script script;
  w->DBCheckBox1->click();
  EXPECT_EQ(w->DBCheckBox1->text(), L("Kasa"));
  EXPECT_FALSE(w->SpeedButton6->isEnabled());
  EXPECT_EQ(w->DBEdit14->text(), QString());
  w->DBEdit6->setFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  ASSERT_FALSE(header(w).editing());
  for (const char* f : {"Hesap_No", "B_Banka", "B_Sube", "B_Kur"}) EXPECT_EQ(textOf(header(w), L(f)), QString()) << f;
  EXPECT_DOUBLE_EQ(numberOf(header(w), L("Bizim_Toplam")), 0);
  // The cash is in the wire's currency, the dollars of the bank it had.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(movement(no), L("Cari_Borc 3000/3000 Kasa_Alacak 100/3000 S C2 TL    USD MERKEZ Giden Havale %1").arg(no));
  EXPECT_EQ(lines(L("Giden Havale"), no), L("120.01 MUH_CAR_KOD 3000/0, 100.01 MUH_KOD 0/3000"));
  expectInvariants();

  w->DBCheckBox1->click();
  EXPECT_EQ(w->DBCheckBox1->text(), L("Banka"));
  w->DBEdit6->setFocus();
  script.onDialog(bankPick("TL-1"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList{L("Banka Bilgisi: Banka Bilgilerini Lütfen Giriniz...!")});
  EXPECT_TRUE(header(w).editing());
  EXPECT_EQ(w->DBEdit14->text(), L("TL-1"));
  press(Qt::Key_F2);
  EXPECT_FALSE(header(w).editing());
  EXPECT_EQ(movement(no),
            L("Cari_Borc 100/100 Banka_Alacak 100/100 S C2 TL TL-1 Ziraat TL  MERKEZ Giden Havale %1").arg(no));
  EXPECT_EQ(lines(L("Giden Havale"), no), L("120.01 MUH_CAR_KOD 100/0, 102.01 MUH_KOD 0/100"));
  expectInvariants();
}

// What the save lacks is told, then its pick or its field follows, and
// nothing is saved: no account, no receiver's account, no firm's account
// (outgoing by bank, incoming).
TEST_P(Havale, TheSaveTellsWhatIsMissing) {
  struct Case {
    const char* command;
    bool account, receiver, bank;
    const char* message;
    const char* follows;  // the modal window opened, or the field focused
  } cases[] = {
      {kGiden, false, true, true, "Müşteri Bilgisi: Müşteri Bilgilerini Lütfen Giriniz...!", "FormCari_Ara"},
      {kGiden, true, false, true, "Hesap Numarası Bilgisi: Hesap Numarası Bilgilerini Lütfen Giriniz...!", "DBEdit7"},
      {kGiden, true, true, false, "Banka Bilgisi: Banka Bilgilerini Lütfen Giriniz...!", "FormBankaHesapAra"},
      {kGelen, false, true, true, "Müşteri Bilgisi: Müşteri Bilgilerini Lütfen Giriniz...!", "FormCari_Ara"},
      {kGelen, true, true, false, "Hesap Numarası Bilgisi: Hesap Numarası Bilgilerini Lütfen Giriniz...!",
       "FormBankaHesapAra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    HavaleWindow* w = open(c.command);
    ASSERT_NE(w, nullptr);
    {
      // The account pick of "Yeni" answered, or cancelled.
      dialogs::Script script;
      script.onDialog(c.account ? accountPick(hesap("C1", "TL")) : [](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_F8);
    }
    if (w->havale.giden() && c.receiver) retype(w->DBEdit7, L("TR-1"));
    if (c.bank) {
      dialogs::Script script;
      script.onDialog(bankPick("TL-1"));
      w->SpeedButton6->click();
    }
    QStringList opened;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      opened << d.objectName();
      return int(QDialog::Rejected);
    });
    w->DBEdit6->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{L(c.message)});
    if (QString::fromUtf8(c.follows).startsWith(L("Form")))
      EXPECT_EQ(opened, QStringList{L(c.follows)});
    else
      EXPECT_EQ(focused()->objectName(), L(c.follows));
    EXPECT_TRUE(header(w).editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale")), 0);
    press(Qt::Key_Escape);
    closeWindow(w);
  }
}

// An incoming wire: the default bank account comes with its currency, bank
// and branch; the value date is the movement's due date (the wire's date
// when empty); with Ayar_Cari_Degistir "True" its account is picked only
// while it is new.
TEST_P(Havale, AnIncomingWireOnTheDefaultAccount) {
  defaultAccount("USD-1");
  HavaleWindow* w = open(kGelen);
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(accountPick(hesap("C1", "TL")));
    press(Qt::Key_F8);
  }
  EXPECT_EQ(w->DBEdit7->text(), L("USD-1"));
  EXPECT_EQ(w->DBEdit8->text(), L("Garanti"));
  EXPECT_EQ(w->DBEdit11->text(), L("USD"));
  const QDate valor = QDate::currentDate().addDays(10);
  w->DBDateEdit2->setFocus();
  w->DBDateEdit2->selectAll();
  typeIntoFocus(valor.toString(L("dd.MM.yyyy")));
  press(Qt::Key_Return);
  w->DBEdit6->setFocus();
  dialogs::Script script;
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  ASSERT_FALSE(header(w).editing());
  EXPECT_EQ(line(w, 50), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(movement(no),
            L("Cari_Alacak 1500/1500 Banka_Borc 50/1500 A C1 TL USD-1 Garanti USD TL  Gelen Havale %1").arg(no));
  EXPECT_EQ(db->scalar(L("SELECT Vade_Tar FROM Cari")).toDateTime().date(), valor);
  EXPECT_EQ(textOf(header(w), L("K_Doviz")), L("USD"));
  EXPECT_EQ(lines(L("Gelen Havale"), no), L("120.01 MUH_CAR_KOD 0/1500, 102.02 MUH_KOD 1500/0"));
  expectInvariants();

  for (const char* setting : {"True", "False"}) {
    SCOPED_TRACE(setting);
    Ayar_Cari_Degistir = L(setting);
    w->actions->updateButtons();
    EXPECT_EQ(w->SpeedButton5->isEnabled(), QString::fromUtf8(setting) == L("False"));
  }
  Ayar_Cari_Degistir = L("True");
  {
    dialogs::Script picks;
    picks.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  EXPECT_TRUE(w->SpeedButton5->isEnabled());
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->SpeedButton5->isEnabled());
}

// "Sil" asks, then takes the wire with its lines, movement row and ledger
// rows, voucher lines, links and rate rows; another wire keeps its own.
TEST_P(Havale, TheDeleteTakesTheWireWithAllItWrote) {
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C1", "TL"), "TL-1"}), QStringList());
  const qint64 kept = shown(w);
  EXPECT_EQ(line(w, 10), QStringList());
  ASSERT_EQ(newWire(w, {hesap("C2", "TL"), "USD-1"}), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(line(w, 100), QStringList());
  EXPECT_EQ(line(w, 20), QStringList());
  link(no, "Giden Havale", 1);
  link(kept, "Giden Havale", 2);
  w->DBEdit6->setFocus();
  dialogs::Script script;
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(messages(script),
            QStringList{L("Kayıt Sil: Alt Kayıtlarla Birlikte Havale İşlemini Silmek İstediğinize Eminmisiniz...?")});
  const SqlParams n{{L("n"), no}};
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale WHERE Kayit_no = :n"), n), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM HavaleAlt WHERE Havale = :n"), n), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Havale_Kur WHERE Islem_No = :n"), n), 0);
  EXPECT_EQ(links(no, "Giden Havale"), 0);
  EXPECT_EQ(lines(L("Giden Havale"), no), QString());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(links(kept, "Giden Havale"), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM HavaleAlt WHERE Havale = :n"), {{L("n"), kept}}), 1);
  // The window stands on the wire left, with its line.
  EXPECT_EQ(shown(w), kept);
  EXPECT_EQ(rows(w).recordCount(), 1);
  expectInvariants();
}

// The steps go through the kind's wires by date, then number; the other
// kind's wires are never shown; the search (F11) is asked for the window's
// kind and its choice is shown.
TEST_P(Havale, TheStepsAndTheSearchKeepToTheKind) {
  const QDate today = QDate::currentDate();
  const qint64 later = wire("Giden Havale", QDateTime(today.addDays(1), QTime(0, 0)));
  const qint64 first = wire("Giden Havale", QDateTime(today.addDays(-2), QTime(0, 0)));
  wire("Gelen Havale", QDateTime(today.addDays(-5), QTime(0, 0)));
  const qint64 now = wire("Giden Havale", QDateTime(today, QTime(0, 0)));
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(shown(w), first);
  const struct {
    QToolButton* button;
    qint64 to;
  } steps[] = {{w->SpeedButton3, now}, {w->SpeedButton3, later}, {w->SpeedButton3, later},
               {w->SpeedButton2, now}, {w->SpeedButton4, later}, {w->SpeedButton1, first}};
  for (const auto& s : steps) {
    s.button->click();
    EXPECT_EQ(shown(w), s.to) << s.button->objectName().toStdString();
  }
  QString kind, caption;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* s = dynamic_cast<TFormGHavaleAra*>(&d);
    if (!s) return int(QDialog::Rejected);
    kind = s->kind();
    caption = s->windowTitle();
    showActive(s);
    if (!s->QueryHavale.locate(L("Kayit_no"), now)) return int(QDialog::Rejected);
    s->dxDBGrid1->view()->setFocus();
    press(Qt::Key_Return);
    return s->result();
  });
  press(Qt::Key_F11);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(kind, L("Giden Havale"));
  EXPECT_EQ(caption, L("Giden Havale Ara"));
  EXPECT_EQ(shown(w), now);
}

// Two workstations on PostgreSQL: a line the other one saves while this one
// saves its own is in the wire's amount and movement, both lines summed
// under the header's lock.
TEST_P(Havale, ALineOfAnotherWorkstationIsInTheAmount) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  HavaleWindow* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(newWire(w, {hesap("C1", "TL"), "TL-1"}), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(line(w, 100), QStringList());
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("SELECT Kayit_no FROM Havale WHERE Kayit_no = :n FOR UPDATE"), {{L("n"), no}});
    c.exec(L("INSERT INTO HavaleAlt (Havale, Aciklama, Tutar) VALUES (:n, 'öbür', 40)"), {{L("n"), no}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  EXPECT_EQ(line(w, 60), QStringList());
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Tutar FROM Havale WHERE Kayit_no = :n"), {{L("n"), no}}).toDouble(), 200);
  EXPECT_EQ(movement(no),
            L("Cari_Borc 200/200 Banka_Alacak 200/200 S C1 TL TL-1 Ziraat TL  MERKEZ Giden Havale %1").arg(no));
  expectInvariants();
}
