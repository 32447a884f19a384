// The transfer voucher window as the program opens it, on a whole company of
// each engine: from the main menu's command in the main window, a voucher
// typed with the keys a user presses (lines of the three kinds, their codes
// looked up, their movements, totals and accounting lines, checked against
// the company's books after every posting), the line rules, the refused
// lines, the balances and the refusals to leave an unbalanced voucher, the
// accounting lines written again from the sums, the deletes, the re-rating
// through the rate window, the stepping in date, number and record order,
// the search and the print.
#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>

#include "CashbankFixture.h"
#include "cashbank/vouchers/Virman.h"
#include "cashbank/vouchers/VirmanAra.h"
#include "data/Hooks.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/Invariants.h"
#include "fixtures/OtherWorkstation.h"
#include "payments/PaymentsWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

const char* const kCommand = "dxBarButton29Click";

class Virman : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    registerDocumentsWindows();
    registerPaymentsWindows();
    for (const char* t : {"SQLVirman", "SQLVirman_Alt", "SQLVirman_Doviz", "Cari", "GCari", "Fis_Alt", "Fis_Ana",
                          "Hesap_No", "Cari_Kod", "Kasa_Turleri", "Fis_Kodl"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("UPDATE Baslangic SET Virman = 0"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('EUR', 'Euro', 'AB', 35)"));
    DataModule2->TablePara.close();
    for (const auto& [kod, ad, soyad] : {std::tuple{"İSTANBUL", "İstanbul", "Şube"},
                                         {"IŞIK", "Ayşe", "Işık"},
                                         {"M1", "Ali", "Çelik"},
                                         {"ABCI", "Abcı", "Ltd"},
                                         {"KİLİT", "Kilit", "AŞ"}})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, :a, :s)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}, {L("s"), L(soyad)}});
    db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES ('MERKEZ', 'Merkez Kasa')"));
    DataModule1->ADOQueryKasa_Turleri.close();
    for (const auto& [no, banka, sube, kur] :
         {std::tuple{"TL-1", "Ziraat", "Merkez", "TL"}, {"USD-1", "Garanti", "Kadıköy", "USD"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, :s, :k)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}});
    for (const char* kod : {"100.01", "102.01", "120.01", "120.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // Codes of 3 + 2 digits ("120.01") are full codes of the chart.
    if (count(L("SELECT COUNT(*) FROM SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
    db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
    DataModule1->ADOQuerySistemMuh.close();
  }

  void TearDown() override {
    // A voucher left out of balance keeps its window open: it goes with the
    // test.
    delete FormVirman;
    CashbankTest::TearDown();
  }

  TFormVirman* open() {
    auto* w = openFromCommand<TFormVirman>(kCommand, "TFormVirman");
    if (w) w->DBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& header(TFormVirman* w) { return w->fis.ADOQueryVirman; }
  static Dataset& rows(TFormVirman* w) { return w->fis.ADOQueryVirman_Alt; }

  // Types text into a cell of the current line and leaves it with Enter.
  static void cell(TFormVirman* w, const char* field, const QString& text) {
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L(field));
    for (const QChar c : text) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
  }
  // A line typed as the user does: Insert, the kind, the code, the amount
  // on its side, optionally the accounting code; saved with F2. What the
  // window shows meanwhile is returned.
  QStringList line(TFormVirman* w, const char* kind, const char* code, double borc, double alacak,
                   const char* muh = nullptr, const char* doviz = nullptr) {
    dialogs::Script script;
    // Insert from wherever the window left the focus puts it on the new
    // line's kind.
    EXPECT_TRUE(w->isAncestorOf(focused()));
    press(Qt::Key_Insert);
    EXPECT_EQ(rows(w).state(), DatasetState::Insert);
    EXPECT_TRUE(w->DBGrid1->isAncestorOf(focused()));
    EXPECT_EQ(w->DBGrid1->currentField() ? w->DBGrid1->currentField()->fieldName() : QString(), L("Islem_Tipi"));
    if (QString::fromUtf8(kind) != L("Cari")) cell(w, "Islem_Tipi", L(kind));
    cell(w, "Cari_Kod", L(code));
    if (borc > 0) cell(w, "Borc", QString::number(borc));
    if (alacak > 0) cell(w, "Alacak", QString::number(alacak));
    if (doviz) cell(w, "Doviz", L(doviz));
    if (muh) cell(w, "Muhasebe_Kodu", L(muh));
    press(Qt::Key_F2);
    return messages(script);
  }
  // The accounting lines of a voucher as "code kind debit/credit", by kind
  // and code.
  QString accounting(qint64 no) {
    QSqlQuery& q = db->run(L("SELECT a.Kod, a.Tip_Kod, a.Borc, a.Alacak FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = "
                             "f.Kayit_No WHERE f.Balmo_Islem_Turu = 'Cari Virman' AND f.Balmo_Kayit_No = :n ORDER BY "
                             "a.Tip_Kod, a.Kod"),
                           {{L("n"), no}});
    QStringList out;
    while (q.next())
      out << L("%1 %2 %3/%4")
                 .arg(q.value(0).toString(), q.value(1).toString())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble());
    db->release(q);
    return out.join(L(", "));
  }
  // A new voucher begun with F8 and saved with its first line.
  void newVoucher(TFormVirman* w) {
    dialogs::Script script;
    press(Qt::Key_F8);
    EXPECT_EQ(header(w).state(), DatasetState::Insert);
    EXPECT_EQ(messages(script), QStringList());
  }
  static qint64 shown(TFormVirman* w) { return w->fis.kayitNo(); }

  // The movement row of a line: its sides, as "kind code amount/local".
  QString movement(qint64 satirNo) {
    QSqlQuery& q =
        db->run(L("SELECT Odeme_Ces, B_A, Car_Kod, Cari_Borc, Cari_Alacak, Cari_Borc_TL, Cari_Alacak_TL, "
                  "Kur, Kasa_Kodu, Kasa_Borc, Kasa_Alacak, Kasa_Borc_TL, Kasa_Alacak_TL, Kasa_Kur, Hesap_No, "
                  "Banka_Borc, Banka_Alacak, Banka_Borc_TL, Banka_Alacak_TL, Banka_Kur, Banka, Sube, "
                  "Islem_Turu, Ana_Table, Alt_Table FROM Cari WHERE Cari_Kodu_A = :k"),
                {{L("k"), QString(L("Vir") + QString::number(satirNo))}});
    QStringList out;
    while (q.next()) {
      const QString tip = q.value(0).toString();
      QString s = tip + L(" ") + q.value(1).toString() + L(" ");
      const auto amounts = [&](int i) {
        return L("%1/%2 %3/%4")
            .arg(q.value(i).toDouble())
            .arg(q.value(i + 1).toDouble())
            .arg(q.value(i + 2).toDouble())
            .arg(q.value(i + 3).toDouble());
      };
      if (tip == L("Cari")) s += q.value(2).toString() + L(" ") + amounts(3) + L(" ") + q.value(7).toString();
      if (tip == L("Kasa")) s += q.value(8).toString() + L(" ") + amounts(9) + L(" ") + q.value(13).toString();
      if (tip == L("Banka"))
        s += q.value(14).toString() + L(" ") + amounts(15) + L(" ") + q.value(19).toString() + L(" ") +
             q.value(20).toString() + L(" ") + q.value(21).toString();
      s += L(" ") + q.value(22).toString() + L(" %1/%2").arg(q.value(23).toLongLong()).arg(q.value(24).toLongLong());
      out << s;
    }
    db->release(q);
    return out.join(L(" | "));
  }
  // The other sides of a line's movement row hold nothing.
  int strayAmounts() {
    return count(
        L("SELECT COUNT(*) FROM Cari WHERE (Odeme_Ces <> 'Cari' AND (Cari_Borc <> 0 OR Cari_Alacak <> 0 OR "
          "Cari_Borc_TL <> 0 OR Cari_Alacak_TL <> 0 OR Car_Kod <> '')) OR (Odeme_Ces <> 'Kasa' AND "
          "(Kasa_Borc <> 0 OR Kasa_Alacak <> 0 OR Kasa_Borc_TL <> 0 OR Kasa_Alacak_TL <> 0)) OR "
          "(Odeme_Ces <> 'Banka' AND (Banka_Borc <> 0 OR Banka_Alacak <> 0 OR Banka_Borc_TL <> 0 OR "
          "Banka_Alacak_TL <> 0 OR Hesap_No <> ''))"));
  }
  qint64 lastLine() { return db->scalar(L("SELECT MAX(Kayit_no) FROM SQLVirman_Alt")).toLongLong(); }

  // What holds for every voucher whatever was done: the company's books
  // sound; each line with exactly one movement row "Vir" + its number, on
  // its voucher and line, with its local amounts; no movement of a voucher
  // without its line; the header's totals the sums of its lines; accounting
  // lines only of codes the voucher's lines carry, with their sums.
  void expectInvariants(bool accountingBalanced = true) {
    SCOPED_TRACE("invariants");
    QStringList faults = fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) + fixtures::movementFaults(*db);
    if (accountingBalanced) faults += fixtures::unbalancedVoucherFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString key = L("'Vir' || CAST(a.Kayit_no AS TEXT)");
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman_Alt a WHERE (SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = "
                      "%1 AND c.Ana_Table = a.Islem_No AND c.Alt_Table = a.Kayit_no AND c.Odeme_Ces = a.Islem_Tipi AND "
                      "ABS(c.Cari_Borc_TL + c.Kasa_Borc_TL + c.Banka_Borc_TL - a.Borc_TL) < 0.001 AND "
                      "ABS(c.Cari_Alacak_TL + c.Kasa_Alacak_TL + c.Banka_Alacak_TL - a.Alacak_TL) < 0.001) <> 1")
                        .arg(key)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE c.Islem_Turu = 'Virman' AND NOT EXISTS (SELECT 1 FROM "
                      "SQLVirman_Alt a WHERE %1 = c.Cari_Kodu_A)")
                        .arg(key)),
              0);
    EXPECT_EQ(strayAmounts(), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman v WHERE ABS(COALESCE(v.Borc_Toplam_TL, 0) - (SELECT "
                      "COALESCE(SUM(Borc_TL), 0) FROM SQLVirman_Alt a WHERE a.Islem_No = v.Kayit_no)) > 0.001 OR "
                      "ABS(COALESCE(v.Alacak_Toplam_TL, 0) - (SELECT COALESCE(SUM(Alacak_TL), 0) FROM SQLVirman_Alt a "
                      "WHERE a.Islem_No = v.Kayit_no)) > 0.001")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt x JOIN Fis_Ana f ON x.Islem_No = f.Kayit_No WHERE "
                      "f.Balmo_Islem_Turu = 'Cari Virman' AND ABS(x.Borc + x.Alacak - (SELECT COALESCE(SUM(CASE WHEN "
                      "x.Tip_Kod = 'MUH_KOD' THEN a.Borc_TL ELSE a.Alacak_TL END), 0) FROM SQLVirman_Alt a WHERE "
                      "a.Islem_No = f.Balmo_Kayit_No AND a.Muhasebe_Kodu = x.Kod)) > 0.001")),
              0);
  }

  // A voucher written directly (balanced, no lines) with a date and number.
  qint64 voucher(const QVariant& tarih, int numara) {
    db->exec(L("INSERT INTO SQLVirman (Giris_Tar, Virman_no, Doviz, Borc_Toplam, Alacak_Toplam) VALUES (:t, :n, "
               "'TL', 0, 0)"),
             {{L("t"), tarih}, {L("n"), numara}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM SQLVirman")).toLongLong();
  }
};
BALMO_ON_BOTH_ENGINES(Virman);

}  // namespace

// A voucher typed with the keys: F8 begins it on today in the company's
// currency; the first Insert saves it (number 1 from the counter, a rate
// row per currency); a current account's line, a cash desk's and a bank
// account's in dollars each post their movement row and the totals, and the
// balance box reads "(=) 0" once debits meet credits.
TEST_P(Virman, AVoucherTypedWithTheKeysPostsItsLinesAndBalances) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Virman"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  newVoucher(w);
  EXPECT_EQ(focused(), w->DBDateEdit1);
  EXPECT_EQ(header(w).value(L("Giris_Tar")).toDate(), QDate::currentDate());
  EXPECT_EQ(header(w).value(L("Doviz")).toString(), L("TL"));

  EXPECT_EQ(line(w, "Cari", "istanbul", 3100, 0, "120.01"), QStringList());
  const qint64 no = shown(w);
  ASSERT_GT(no, 0);
  EXPECT_EQ(header(w).value(L("Virman_no")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Virman FROM Baslangic")).toInt(), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman_Doviz WHERE Islem_No = :n"), {{L("n"), no}}), 3);
  const qint64 cari = lastLine();
  EXPECT_EQ(rows(w).value(L("Cari_Kod")).toString(), L("İSTANBUL"));
  EXPECT_EQ(rows(w).value(L("Cari_Ad")).toString(), L("İstanbul"));
  EXPECT_EQ(movement(cari), L("Cari S İSTANBUL 3100/0 3100/0 TL Virman %1/%2").arg(no).arg(cari));
  EXPECT_EQ(w->Edit1->text(), L("(B) 3.100,00 TL"));
  expectInvariants(false);

  EXPECT_EQ(line(w, "Kasa", "merkez", 0, 100, "100.01"), QStringList());
  const qint64 kasa = lastLine();
  EXPECT_EQ(movement(kasa), L("Kasa A MERKEZ 0/100 0/100 TL Virman %1/%2").arg(no).arg(kasa));
  EXPECT_EQ(w->Edit1->text(), L("(B) 3.000,00 TL"));

  // A bank account's line is in the account's currency, which the line
  // cannot change; its local amount at the voucher's rate.
  EXPECT_EQ(line(w, "Banka", "USD-1", 0, 100, "102.01"), QStringList());
  const qint64 banka = lastLine();
  EXPECT_EQ(rows(w).value(L("Doviz")).toString(), L("USD"));
  EXPECT_EQ(rows(w).value(L("Alacak_TL")).toDouble(), 3000);
  EXPECT_TRUE(w->DBGrid1->columns()[7].readOnly);
  EXPECT_EQ(w->DBGrid1->columns()[2].caption, L("Hesap No"));
  EXPECT_EQ(movement(banka), L("Banka A USD-1 0/100 0/3000 USD Garanti Kadıköy Virman %1/%2").arg(no).arg(banka));
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  EXPECT_EQ(w->DBEdit4->text(), L("3.100,00"));
  EXPECT_EQ(w->DBEdit5->text(), L("3.100,00"));
  EXPECT_EQ(w->Edit4->text(), L("(=) 0"));
  EXPECT_EQ(accounting(no), L("100.01 KRS_MUH_KOD 0/100, 102.01 KRS_MUH_KOD 0/3000, 120.01 MUH_KOD 3100/0"));
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Fis_Alt WHERE Kod = '120.01'")).toString(),
            L("Virman Fişi Girişi 1 Nolu Virman Fişi"));
  // Saved again and again, the voucher keeps its number.
  EXPECT_EQ(db->scalar(L("SELECT Virman FROM Baslangic")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Virman_no FROM SQLVirman")).toInt(), 1);
  expectInvariants();
  screenshot("Virman");
}

// The line rules as the cells are typed: the code in Turkish capitals and
// looked up by the line's kind (a code the kind lacks is emptied), debit and
// credit exclusive, the kind against the one the edit began with, an
// unknown kind taken as "Cari", Space typing "000".
TEST_P(Virman, TheLineRulesAsTheCellsAreTyped) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  // Without a voucher Insert begins nothing.
  press(Qt::Key_Insert);
  EXPECT_FALSE(rows(w).editing());
  newVoucher(w);
  press(Qt::Key_Insert);
  ASSERT_EQ(rows(w).state(), DatasetState::Insert);
  Dataset& s = rows(w);
  const struct {
    const char *field, *typed, *code, *ad;
  } codes[] = {
      {"Cari_Kod", "istanbul", "İSTANBUL", "İstanbul"},
      {"Cari_Kod", "ışık", "IŞIK", "Ayşe"},
      {"Cari_Kod", "abcı", "ABCI", "Abcı"},
      {"Cari_Kod", "kilit", "KİLİT", "Kilit"},
      {"Cari_Kod", "yok", "", ""},
  };
  for (const auto& c : codes) {
    SCOPED_TRACE(c.typed);
    cell(w, c.field, L(c.typed));
    EXPECT_EQ(s.value(L("Cari_Kod")).toString(), L(c.code));
    EXPECT_EQ(s.value(L("Cari_Ad")).toString(), L(c.ad));
  }
  // The side typed last stays.
  cell(w, "Alacak", L("50"));
  cell(w, "Borc", L("100"));
  EXPECT_EQ(s.value(L("Borc")).toDouble(), 100);
  EXPECT_EQ(s.value(L("Alacak")).toDouble(), 0);

  // "Kasa" empties the account; a desk typed then stays when the kind goes
  // back to "Cari" within the same edit, and is not looked up again.
  cell(w, "Cari_Kod", L("m1"));
  EXPECT_EQ(s.value(L("Cari_Kod")).toString(), L("M1"));
  cell(w, "Islem_Tipi", L("Kasa"));
  EXPECT_EQ(s.value(L("Cari_Kod")).toString(), QString());
  EXPECT_EQ(s.value(L("Cari_Ad")).toString(), QString());
  EXPECT_EQ(w->DBGrid1->columns()[2].caption, L("Kasa Kodu"));
  // A desk has no names: their headers are blank, not the fields' names.
  for (const char* f : {"Cari_Ad", "Cari_Soyad"})
    EXPECT_EQ(w->DBGrid1->model()->headerData(w->DBGrid1->columnOf(L(f)), Qt::Horizontal).toString(), QString()) << f;
  cell(w, "Cari_Kod", L("merkez"));
  EXPECT_EQ(s.value(L("Cari_Kod")).toString(), L("MERKEZ"));
  cell(w, "Islem_Tipi", L("Cari"));
  EXPECT_EQ(s.value(L("Cari_Kod")).toString(), L("MERKEZ"));
  EXPECT_EQ(w->DBGrid1->columns()[2].caption, L("Cari Kodu"));
  // Any other kind is "Cari".
  cell(w, "Islem_Tipi", L("Çek"));
  EXPECT_EQ(s.value(L("Islem_Tipi")).toString(), L("Cari"));
  // A currency Para lacks is the company's.
  cell(w, "Doviz", L("XYZ"));
  EXPECT_EQ(s.value(L("Doviz")).toString(), L("TL"));

  // Space types "000" into the debit.
  w->DBGrid1->view()->setFocus();
  w->DBGrid1->setCurrentColumn(L("Borc"));
  typeIntoFocus(L("7"));
  press(Qt::Key_Space);
  press(Qt::Key_Return);
  EXPECT_EQ(s.value(L("Borc")).toDouble(), 7000);
}

// The voucher's conversion by its own rate rows: both ways, the same code,
// an amount of 0, an empty code, a currency only Para has (its row written
// then), one nobody has (refused by name, nothing written).
TEST_P(Virman, ConvertsByTheVouchersRates) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 1, 0), QStringList());
  const qint64 no = shown(w);
  db->exec(L("UPDATE SQLVirman_Doviz SET Kur = 32 WHERE Islem_No = :n AND Kisaltma = 'USD'"), {{L("n"), no}});
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('GBP', 'Sterlin', 'UK', 40)"));
  const struct {
    const char *hedef, *kaynak;
    double tutar, beklenen;
  } cases[] = {{"TL", "USD", 100, 3200}, {"USD", "TL", 3200, 100}, {"USD", "USD", 5, 5}, {"TL", "USD", 0, 0},
               {"", "USD", 100, 0},      {"USD", "", 100, 0},      {"GBP", "USD", 5, 4}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(w->fis.Kur_Cevir(L(c.hedef), L(c.kaynak), c.tutar), c.beklenen) << c.hedef << " " << c.kaynak;
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman_Doviz WHERE Islem_No = :n AND Kisaltma = 'GBP' AND Kur = 40"),
                  {{L("n"), no}}),
            1);
  try {
    w->fis.Kur_Cevir(L("TL"), L("CHF"), 1);
    ADD_FAILURE() << "no refusal";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("CHF İçin Döviz Kuru Bulunamadı...!"));
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman_Doviz WHERE Kisaltma = 'CHF'")), 0);
}

// A save that fails on the way (the movement refused by the database)
// leaves nothing of the line: no line, movement, ledger row, total or
// accounting line; the line stays as typed.
TEST_P(Virman, AFailureMidSaveLeavesNothing) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 100, 0, "120.01"), QStringList());
  const qint64 no = shown(w);
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Cari_Red BEFORE INSERT ON Cari BEGIN SELECT RAISE(ABORT, 'hareket reddedildi'); END"));
  } else {
    db->exec(
        L("CREATE FUNCTION Cari_Red() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'hareket "
          "reddedildi'; END $$"));
    db->exec(L("CREATE TRIGGER Cari_Red BEFORE INSERT ON Cari FOR EACH ROW EXECUTE FUNCTION Cari_Red()"));
  }
  const QStringList shownMessages = line(w, "Kasa", "MERKEZ", 0, 100, "100.01");
  ASSERT_EQ(shownMessages.size(), 1);
  EXPECT_TRUE(shownMessages[0].contains(L("hareket reddedildi"))) << shownMessages[0].toStdString();
  EXPECT_EQ(rows(w).state(), DatasetState::Insert);
  EXPECT_EQ(rows(w).value(L("Cari_Kod")).toString(), L("MERKEZ"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman_Alt")), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Alacak_Toplam FROM SQLVirman WHERE Kayit_no = :n"), {{L("n"), no}}).toDouble(), 0);
  EXPECT_EQ(accounting(no), L("120.01 MUH_KOD 100/0"));
  db->exec(L("DROP TRIGGER Cari_Red") + (GetParam() == Engine::SQLite ? QString() : L(" ON Cari")));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_FALSE(rows(w).editing());
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  expectInvariants();
}

// A line without a code, or without an amount, is not saved: the panel
// tells why and the line stays as typed; a line whose currency no rate is
// found for is refused naming it; nothing is posted.
TEST_P(Virman, ARefusedLineStaysAsTypedAndPostsNothing) {
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Ulke, Kur) VALUES ('GBP', 'Sterlin', 'UK', 0)"));
  DataModule2->TablePara.close();
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  QStringList notices;
  WindowHooks hooks = windowHooks;
  hooks.notice = [&](const QString& text, const QString& title, double) { notices << title + L(": ") + text; };
  const WindowHooksScope scope(hooks);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "", 100, 0), QStringList());
  EXPECT_EQ(notices, QStringList{L("Bilgi Eksikliği: Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!")});
  EXPECT_EQ(rows(w).state(), DatasetState::Insert);
  EXPECT_EQ(rows(w).value(L("Borc")).toDouble(), 100);
  cell(w, "Borc", L("0"));
  cell(w, "Cari_Kod", L("M1"));
  notices.clear();
  {
    dialogs::Script script;
    press(Qt::Key_F2);
  }
  EXPECT_EQ(notices, QStringList{L("Virman İşlemi: Borç veya Alacak Değerlerinin Her İkisi Birden Sıfır Olamaz...!")});
  EXPECT_TRUE(rows(w).editing());
  cell(w, "Borc", L("10"));
  cell(w, "Doviz", L("GBP"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{L("Döviz Kuru: GBP İçin Döviz Kuru Bulunamadı...!")});
  }
  EXPECT_TRUE(rows(w).editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM SQLVirman_Alt")) + count(L("SELECT COUNT(*) FROM Cari")), 0);
  cell(w, "Doviz", L("EUR"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_FALSE(rows(w).editing());
  EXPECT_EQ(rows(w).value(L("Borc_TL")).toDouble(), 350);
  expectInvariants();
}

// A voucher in dollars keeps its local totals from the lines and its own
// totals converted back at its rate: its lines take its currency unless
// another is typed.
TEST_P(Virman, AForeignVoucherConvertsItsTotalsBackAtItsRate) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  header(w).field(L("Doviz")).setValue(L("USD"));
  EXPECT_EQ(line(w, "Cari", "M1", 0, 60), QStringList());
  EXPECT_EQ(rows(w).value(L("Doviz")).toString(), L("USD"));
  EXPECT_EQ(rows(w).value(L("Alacak_TL")).toDouble(), 1800);
  EXPECT_EQ(w->Edit1->text(), L("(A) 60,00 USD"));
  EXPECT_EQ(line(w, "Cari", "İSTANBUL", 900, 0, nullptr, "TL"), QStringList());
  EXPECT_EQ(rows(w).value(L("Borc_TL")).toDouble(), 900);
  EXPECT_EQ(header(w).value(L("Borc_Toplam_TL")).toDouble(), 900);
  EXPECT_EQ(header(w).value(L("Alacak_Toplam_TL")).toDouble(), 1800);
  EXPECT_EQ(header(w).value(L("Borc_Toplam")).toDouble(), 30);
  EXPECT_EQ(header(w).value(L("Alacak_Toplam")).toDouble(), 60);
  EXPECT_EQ(w->Edit1->text(), L("(A) 30,00 USD"));
  EXPECT_TRUE(w->Edit1->styleSheet().contains(L("blue")));
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 30, 0, nullptr, "USD"), QStringList());
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  EXPECT_TRUE(w->Edit1->styleSheet().contains(L("#C0DCC0")));
  expectInvariants();
}

// The voucher balance: differences below 0.0000001 or below the shown
// precision count as none; otherwise the unbalanced voucher is not left by
// a step, nor closed, nor is a new one begun while it is the first; the
// program does not quit. A code on one side only: the voucher balances but
// its accounting lines do not, and the window stays.
TEST_P(Virman, AnUnbalancedVoucherIsNotLeft) {
  const qint64 earlier = voucher(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)), 1);
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(shown(w), earlier);
  const struct {
    double borc, alacak;
    const char* shownText;
  } balances[] = {
      {10, 10.00000001, "(=) 0"}, {10.001, 10, "(=) 0"}, {10.01, 10, "(B) 0,01 TL"}, {10, 12.5, "(A) 2,50 TL"}};
  for (const auto& b : balances) {
    db->exec(L("UPDATE SQLVirman SET Borc_Toplam = :b, Alacak_Toplam = :a WHERE Kayit_no = :n"),
             {{L("b"), b.borc}, {L("a"), b.alacak}, {L("n"), earlier}});
    w->fis.Fis_Ac(earlier);
    EXPECT_EQ(w->Edit1->text(), L(b.shownText)) << b.borc << " " << b.alacak;
    if (b.borc > b.alacak + 0.005) EXPECT_TRUE(w->Edit1->styleSheet().contains(L("red")));
  }
  // (A) 2,50 TL: the first voucher out of balance.
  const qint64 later = voucher(QDateTime(QDate::currentDate(), QTime(0, 0)), 2);
  {
    dialogs::Script script;
    w->SonrakiKayit1->trigger();
    press(Qt::Key_F8);
    EXPECT_EQ(messages(script), (QStringList{L("Virman İşlemi: BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR"),
                                             L("Virman İşlemi: BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR")}));
  }
  EXPECT_EQ(shown(w), earlier);
  EXPECT_FALSE(header(w).editing());
  {
    dialogs::Script script;
    EXPECT_FALSE(frame->FormCloseQuery());
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages(script), (QStringList{L("Virman İşlemi: BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR"),
                                             L("Virman İşlemi: BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR")}));
  }
  // The last voucher is reached: reopening is no step.
  w->SonKayit1->trigger();
  EXPECT_EQ(shown(w), later);
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));

  // Balanced, but an accounting code on the debit side only.
  EXPECT_EQ(line(w, "Cari", "M1", 100, 0, "120.01"), QStringList());
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 0, 100), QStringList());
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  EXPECT_EQ(w->Edit4->text(), L("(B) 100,00"));
  EXPECT_TRUE(w->Edit4->styleSheet().contains(L("blue")));
  {
    dialogs::Script script;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages(script),
              QStringList{L("Muhasebe Borç Alacak Dengesi: Muhasebe Borç Alacak Dengesi Sağlanamamıştır...!")});
  }
  EXPECT_TRUE(frame->childWindows().contains(w));
  expectInvariants(false);
}

// The accounting lines follow the sums at every save and delete: a code
// changed from X to Y leaves X only while another line carries it; a line
// turned from debit to credit under its code loses its debit line.
TEST_P(Virman, TheAccountingLinesFollowTheSums) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 100, 0, "120.01"), QStringList());
  const qint64 first = lastLine();
  EXPECT_EQ(line(w, "Cari", "IŞIK", 50, 0, "120.01"), QStringList());
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 0, 150, "100.01"), QStringList());
  const qint64 no = shown(w);
  EXPECT_EQ(accounting(no), L("100.01 KRS_MUH_KOD 0/150, 120.01 MUH_KOD 150/0"));
  ASSERT_TRUE(rows(w).locate(L("Kayit_no"), first));
  cell(w, "Muhasebe_Kodu", L("120.02"));
  press(Qt::Key_F2);
  EXPECT_EQ(accounting(no), L("100.01 KRS_MUH_KOD 0/150, 120.01 MUH_KOD 50/0, 120.02 MUH_KOD 100/0"));
  expectInvariants();
  ASSERT_TRUE(rows(w).locate(L("Kayit_no"), first));
  cell(w, "Alacak", L("100"));
  press(Qt::Key_F2);
  EXPECT_EQ(accounting(no), L("100.01 KRS_MUH_KOD 0/150, 120.02 KRS_MUH_KOD 0/100, 120.01 MUH_KOD 50/0"));
  expectInvariants(false);
  // The line deleted after one question: its movement and its code's line go.
  ASSERT_TRUE(rows(w).locate(L("Kayit_no"), first));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  }
  EXPECT_EQ(movement(first), QString());
  EXPECT_EQ(accounting(no), L("100.01 KRS_MUH_KOD 0/150, 120.01 MUH_KOD 50/0"));
  EXPECT_EQ(header(w).value(L("Borc_Toplam")).toDouble(), 50);
  EXPECT_EQ(w->Edit1->text(), L("(A) 100,00 TL"));
  expectInvariants(false);
}

// One question deletes the voucher with its lines' movements and ledger
// rows, its accounting lines and its rate rows.
TEST_P(Virman, DeletingAVoucherTakesAllItWrote) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 100, 0, "120.01"), QStringList());
  EXPECT_EQ(line(w, "Banka", "TL-1", 0, 100, "102.01"), QStringList());
  const qint64 no = shown(w);
  ASSERT_GT(count(L("SELECT COUNT(*) FROM GCari")), 0);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script),
              QStringList{L("Kayıt Sil: Aktif Kaydı Tüm İlgili Kayıtlarıyla Birlikte Silmek İstiyormusunuz...?")});
  }
  for (const char* t : {"SQLVirman", "SQLVirman_Alt", "SQLVirman_Doviz", "Cari", "GCari", "Fis_Alt", "Fis_Ana"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
  EXPECT_EQ(accounting(no), QString());
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  EXPECT_TRUE(w->isAncestorOf(focused()));
  expectInvariants();
}

// "Kur Bilgileri" over the rate window: a dollar rate changed from 30 to 31
// re-rates the dollar lines, their movement rows (the bank's side too) and
// ledger rows, the totals and the accounting lines; the lira lines stay.
TEST_P(Virman, ReRatingPostsEveryLineAgain) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Banka", "USD-1", 100, 0, "102.01"), QStringList());
  const qint64 banka = lastLine();
  EXPECT_EQ(line(w, "Cari", "M1", 0, 50, "120.01", "USD"), QStringList());
  const qint64 cari = lastLine();
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 0, 50, "100.01", "USD"), QStringList());
  const qint64 kasa = lastLine();
  EXPECT_EQ(line(w, "Cari", "IŞIK", 10, 0, nullptr, "TL"), QStringList());
  EXPECT_EQ(line(w, "Cari", "IŞIK", 0, 10, nullptr, "TL"), QStringList());
  ASSERT_EQ(w->Edit1->text(), L("(=) 0"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      Dataset* rates = nullptr;
      for (DataGrid* g : d.findChildren<DataGrid*>()) rates = g->dataset();
      if (!rates || !rates->locate(L("Kisaltma"), L("USD"))) return int(QDialog::Rejected);
      rates->edit();
      rates->field(L("Kur")).setValue(31.0);
      rates->post();
      d.setProperty("choice", true);
      return int(QDialog::Accepted);
    });
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(movement(banka), L("Banka S USD-1 100/0 3100/0 USD Garanti Kadıköy Virman %1/%2").arg(shown(w)).arg(banka));
  EXPECT_EQ(movement(cari), L("Cari A M1 0/50 0/1550 USD Virman %1/%2").arg(shown(w)).arg(cari));
  EXPECT_EQ(movement(kasa), L("Kasa A MERKEZ 0/50 0/1550 USD Virman %1/%2").arg(shown(w)).arg(kasa));
  // The lira lines keep their amounts.
  EXPECT_EQ(rows(w).value(L("Alacak_TL")).toDouble(), 10);
  EXPECT_EQ(header(w).value(L("Borc_Toplam")).toDouble(), 3110);
  EXPECT_EQ(header(w).value(L("Alacak_Toplam")).toDouble(), 3110);
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  EXPECT_EQ(accounting(shown(w)), L("100.01 KRS_MUH_KOD 0/1550, 120.01 KRS_MUH_KOD 0/1550, 102.01 MUH_KOD 3100/0"));
  expectInvariants();
}

// Stepping in the order date, number, record number: three vouchers of one
// date and number step through one by one; a voucher without a date steps
// as today's; previous on the first and next on the last stay.
TEST_P(Virman, StepsInDateNumberAndRecordOrder) {
  const QDateTime d1(QDate(2026, 3, 1), QTime(0, 0));
  const qint64 a = voucher(d1, 5);
  const qint64 b1 = voucher(QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 7);
  const qint64 b2 = voucher(QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 7);
  const qint64 b3 = voucher(QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 7);
  const qint64 undated = voucher(QVariant(), 1);
  const qint64 last = voucher(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)), 1);
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(shown(w), a);
  const QList<qint64> order{a, b1, b2, b3, undated, last};
  for (int i = 1; i < order.size(); ++i) {
    w->SonrakiKayit1->trigger();
    EXPECT_EQ(shown(w), order[i]) << i;
  }
  w->SonrakiKayit1->trigger();
  EXPECT_EQ(shown(w), last);
  for (int i = order.size() - 2; i >= 0; --i) {
    w->OncekiKayit1->trigger();
    EXPECT_EQ(shown(w), order[i]) << i;
  }
  w->OncekiKayit1->trigger();
  EXPECT_EQ(shown(w), a);
  w->SonKayit1->trigger();
  EXPECT_EQ(shown(w), last);
  w->IlkKayit1->trigger();
  EXPECT_EQ(shown(w), a);
}

// The search opens the chosen line's voucher on that line; "Yazdır" (F4)
// previews the voucher with the shipped template.
TEST_P(Virman, TheSearchOpensTheChosenLineAndF4PrintsTheVoucher) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 100, 0), QStringList());
  const qint64 first = shown(w);
  const qint64 wanted = lastLine();
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 0, 100), QStringList());
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "IŞIK", 5, 0), QStringList());
  ASSERT_NE(shown(w), first);
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* s = dynamic_cast<TFormVirmanAra*>(&d);
      if (!s) return int(QDialog::Rejected);
      s->Filtrele();
      if (!s->ADOQueryVirmanAra.locate(L("Kayit_no_1"), wanted)) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(s->ADOQueryVirmanAra));
      return int(QDialog::Accepted);
    });
    // The voucher of 5 is out of balance: the search, a reopening, leaves it.
    press(Qt::Key_F11);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(shown(w), first);
  EXPECT_EQ(rows(w).value(L("Kayit_no")).toLongLong(), wanted);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(L("virman.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F4);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* s : {"VİRMAN FİŞİ", "M1", "MERKEZ", "100,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("IŞIK"))) << "only the shown voucher";
}

// Two workstations save new vouchers at once: the second waits for the
// first's counter and each voucher gets a number of its own.
TEST_P(Virman, TwoWorkstationsDrawDistinctNumbers) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    const double n = c.scalar(L("SELECT Virman FROM Baslangic ORDER BY Kayit_no LIMIT 1 FOR UPDATE")).toDouble();
    c.exec(L("UPDATE Baslangic SET Virman = :n"), {{L("n"), n + 1}});
    c.exec(L("INSERT INTO SQLVirman (Virman_no, Giris_Tar, Doviz) VALUES (:n, :t, 'TL')"),
           {{L("n"), n + 1}, {L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  newVoucher(w);
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_EQ(header(w).value(L("Virman_no")).toInt(), 2);
  EXPECT_EQ(count(L("SELECT COUNT(DISTINCT Virman_no) FROM SQLVirman")), 2);
}

// Two workstations add lines to one voucher at once: the second waits for
// the first's line and its totals hold both.
TEST_P(Virman, ALineOfAnotherWorkstationIsInTheTotals) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 100, 0), QStringList());
  const qint64 no = shown(w);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("SELECT Kayit_no FROM SQLVirman WHERE Kayit_no = :n FOR UPDATE"), {{L("n"), no}});
    c.exec(L("INSERT INTO SQLVirman_Alt (Islem_No, Islem_Tipi, Cari_Kod, Borc, Alacak, Borc_TL, Alacak_TL, Doviz) "
             "VALUES (:n, 'Cari', 'IŞIK', 0, 40, 0, 40, 'TL')"),
           {{L("n"), no}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 0, 60), QStringList());
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Alacak_Toplam FROM SQLVirman WHERE Kayit_no = :n"), {{L("n"), no}}).toDouble(),
                   100);
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
}

// F5 (and a double click) picks for the column that has the selection: the
// code by the line's kind (the account picker, the cash-desk list, the
// bank-account picker with its bank, branch and currency), the kind, the
// currency, the due date (OK and "Temizle"), the accounting code; a saved
// line goes into editing for the choice, a cancelled pick changes nothing.
TEST_P(Virman, F5PicksForTheSelectedColumn) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 10, 0), QStringList());
  Dataset& s = rows(w);
  const auto pickIn = [&](const char* field, const std::function<int(QDialog&)>& answer) {
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L(field));
    dialogs::Script script;
    script.onDialog(answer);
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty()) << field;
    EXPECT_EQ(messages(script), QStringList()) << field;
  };
  const auto choose = [](const QVariant& choice, int result = QDialog::Accepted) {
    return [choice, result](QDialog& d) {
      d.setProperty("choice", choice);
      return result;
    };
  };
  const auto saved = [&](const char* field) {
    EXPECT_TRUE(s.editing()) << field;
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList()) << field;
    EXPECT_FALSE(s.editing()) << field;
    return s.value(L(field));
  };

  pickIn("Islem_Tipi", choose(L("Kasa")));
  EXPECT_EQ(s.value(L("Cari_Kod")).toString(), QString());
  pickIn("Cari_Kod", choose(L("MERKEZ")));
  EXPECT_EQ(saved("Cari_Kod").toString(), L("MERKEZ"));
  pickIn("Islem_Tipi", choose(L("Banka")));
  pickIn(
      "Cari_Kod",
      choose(QVariantMap{
          {L("Hesap_no"), L("USD-1")}, {L("Banka"), L("Garanti")}, {L("Sube"), L("Kadıköy")}, {L("Kur"), L("USD")}}));
  EXPECT_EQ(saved("Cari_Kod").toString(), L("USD-1"));
  EXPECT_EQ(s.value(L("Cari_Ad")).toString(), L("Garanti"));
  EXPECT_EQ(s.value(L("Doviz")).toString(), L("USD"));
  EXPECT_EQ(s.value(L("Borc_TL")).toDouble(), 300);
  // The currency of a bank account's line is not picked.
  {
    w->DBGrid1->setCurrentColumn(L("Doviz"));
    dialogs::Script script;
    press(Qt::Key_F5);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  pickIn("Islem_Tipi", choose(L("Cari")));
  pickIn("Cari_Kod", choose(QVariantMap{{L("Cari_Kod"), L("IŞIK")}, {L("Ad"), L("Ayşe")}, {L("Soyad"), L("Işık")}}));
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName(), L("Borc"));
  EXPECT_EQ(saved("Cari_Kod").toString(), L("IŞIK"));
  pickIn("Doviz", choose(L("EUR")));
  EXPECT_EQ(saved("Doviz").toString(), L("EUR"));
  pickIn("Vade_Tar", choose(QDate(2027, 1, 31)));
  EXPECT_EQ(saved("Vade_Tar").toDate(), QDate(2027, 1, 31));
  pickIn("Vade_Tar", choose(QVariant(), 7));  // "Temizle"
  EXPECT_TRUE(saved("Vade_Tar").isNull());
  pickIn("Cari_Kod", choose(QVariant(), QDialog::Rejected));
  EXPECT_FALSE(s.editing());
  EXPECT_EQ(s.value(L("Cari_Kod")).toString(), L("IŞIK"));
  {
    WindowHooks hooks = windowHooks;
    hooks.accountCode = [](const QString& code) { return code.isEmpty() ? L("120.02") : code; };
    const WindowHooksScope scope(hooks);
    w->DBGrid1->setCurrentColumn(L("Muhasebe_Kodu"));
    press(Qt::Key_F5);
    EXPECT_EQ(saved("Muhasebe_Kodu").toString(), L("120.02"));
  }
  EXPECT_EQ(accounting(shown(w)), L("120.02 MUH_KOD 350/0"));
  expectInvariants(false);
}

// The commands follow what is typed, and Esc gives up the header being
// typed, else the line being typed, else closes the window.
TEST_P(Virman, TheCommandsFollowWhatIsTypedAndEscGivesItUp) {
  TFormVirman* w = open();
  ASSERT_NE(w, nullptr);
  const auto on = [w] {
    QStringList out;
    for (QAction* a : {w->Yeni1, w->Kaydet1, w->Iptal1, w->Sil1, w->IslemAra1, w->KurBilgileri1, w->Yazdir1,
                       w->SatirEkle1, w->SatirSil1, w->IlkKayit1, w->SonKayit1})
      if (a->isEnabled()) out << a->objectName();
    return out.join(L(" "));
  };
  const QString browsing = L("Yeni1 Sil1 IslemAra1 KurBilgileri1 Yazdir1 SatirEkle1 SatirSil1 IlkKayit1 SonKayit1");
  const QString typing = L("Yeni1 Kaydet1 Iptal1 SatirEkle1");
  EXPECT_EQ(on(), browsing);
  newVoucher(w);
  EXPECT_EQ(on(), typing);
  press(Qt::Key_Escape);
  EXPECT_FALSE(header(w).editing());
  EXPECT_EQ(on(), browsing);
  newVoucher(w);
  EXPECT_EQ(line(w, "Cari", "M1", 10, 0), QStringList());
  EXPECT_EQ(line(w, "Kasa", "MERKEZ", 0, 10), QStringList());
  EXPECT_EQ(on(), browsing);
  cell(w, "Borc", L("20"));
  EXPECT_TRUE(rows(w).editing());
  EXPECT_EQ(on(), typing);
  press(Qt::Key_Escape);
  EXPECT_FALSE(rows(w).editing());
  EXPECT_EQ(rows(w).value(L("Borc")).toDouble(), 0);
  EXPECT_EQ(w->Edit1->text(), L("(=) 0"));
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormVirman, nullptr);
}
