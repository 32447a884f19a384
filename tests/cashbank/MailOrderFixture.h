// The mail-order carry-over and its confirmation on a whole company of each
// engine, opened from the main window's commands. The company:
//   customers M1 AYŞE KAYA (card 4000111122223333, phone 0212 555 11 22),
//             M2 ALİ VELİ (cards 5000111122223333 and 5100111122223333)
//   accounts  USD-1 Garanti Kadıköy in dollars, TL-1 Ziraat Merkez in liras
//   the dollar at 30 (no history), the settings' currency the lira, the
//   user's staff code P1.
// Readers of what the windows wrote and the books' invariants beside them.
#pragma once
#include <QDate>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

#include "CashbankFixture.h"
#include "cashbank/wires/Mail_Order_Devir.h"
#include "cashbank/wires/Mail_Order_Odeme.h"
#include "cheques/Cek_Senet_Cogalt.h"
#include "cheques/ChequesWindows.h"
#include "common/BankaHesapAra.h"
#include "data/Cari_Hareket.h"
#include "fixtures/Invariants.h"
#include "payments/Mail_Order_Bildirim.h"
#include "payments/PaymentsWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

class MailOrderTest : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    registerPaymentsWindows();
    registerChequesWindows();
    for (const char* t :
         {"Kapali_Fatura", "Cari", "GCari", "Fis_Alt", "Fis_Ana", "Hesap_No", "Musteri", "Mail_Order_Num", "Cari_Kod"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [no, ad, soyad, tel] :
         {std::tuple{"M1", "AYŞE", "KAYA", "0212 555 11 22"}, {"M2", "ALİ", "VELİ", "0216 444 33 22"}})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel, Doviz) VALUES (:n, :n, :a, :s, :t, 'TL')"),
               {{L("n"), L(no)}, {L("a"), L(ad)}, {L("s"), L(soyad)}, {L("t"), L(tel)}});
    for (const auto& [numara, musteri] : {std::pair{"4000111122223333", "M1"}, std::pair{"5000111122223333", "M2"},
                                          std::pair{"5100111122223333", "M2"}})
      db->exec(L("INSERT INTO Mail_Order_Num (Mail_Order_Num, Musteri_No) VALUES (:n, :m)"),
               {{L("n"), L(numara)}, {L("m"), L(musteri)}});
    for (const auto& [no, banka, sube, kur] :
         {std::tuple{"USD-1", "Garanti", "Kadıköy", "USD"}, {"TL-1", "Ziraat", "Merkez", "TL"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, :s, :k)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}});
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'TL'"));
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
    Aktif_Personel_Kodu = L("P1");
  }
  void TearDown() override {
    Aktif_Personel_Kodu.clear();
    CashbankTest::TearDown();
  }

  TFormMail_Order_Devir* openDevir() {
    auto* w = openFromCommand<TFormMail_Order_Devir>("dxBarButton33Click", "TFormMail_Order_Devir");
    if (w && !w->isAncestorOf(focused())) w->BtnYeni->setFocus();
    return w;
  }
  TFormMail_Order_Odeme* openOdeme() {
    return openFromCommand<TFormMail_Order_Odeme>("dxBarButton32Click", "TFormMail_Order_Odeme");
  }

  // The customer chooser answered as a user does: the first name typed,
  // the first row confirmed.
  static std::function<int(QDialog&)> chooseCustomer(const char* ad) {
    return [ad](QDialog& d) {
      auto* b = dynamic_cast<TFormMail_Order_Bildirim*>(&d);
      if (!b) return int(QDialog::Rejected);
      b->Edit1->setText(L(ad));
      d.done(QDialog::Accepted);
      return d.result();
    };
  }
  static std::function<int(QDialog&)> chooseAccount(const char* no) {
    return [no](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
      if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L(no))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
      return int(QDialog::Accepted);
    };
  }
  static std::function<int(QDialog&)> copies(int adet, int aralik) {
    return [adet, aralik](QDialog& d) {
      auto* c = qobject_cast<TFormCek_Senet_Cogalt*>(&d);
      if (!c) return int(QDialog::Rejected);
      c->SpinEdit1->setValue(adet);
      c->SpinEdit2->setValue(aralik);
      d.done(QDialog::Accepted);
      return d.result();
    };
  }

  // A charge typed into the window from F8: customer and account picked
  // with F5, then the rate (unless the account's currency brings it), the
  // commission and the amount; saved with F2. What the window showed is
  // returned.
  QStringList enterCharge(TFormMail_Order_Devir* w, const char* ad, const char* hesap, const char* kur,
                          const char* komisyon, const char* tutar) {
    dialogs::Script script;
    script.onDialog(chooseCustomer(ad)).onDialog(chooseAccount(hesap));
    press(Qt::Key_F8);
    EXPECT_EQ(focused(), w->DBDateEdit1);
    w->DBEdit1->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(focused(), w->DBEdit6);
    press(Qt::Key_F5);
    EXPECT_EQ(focused(), w->Edit1);
    if (kur) retype(w->Edit1, L(kur));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), w->DBEdit10);
    retype(w->DBEdit10, L(komisyon));
    press(Qt::Key_Return);
    retype(w->DBEdit11, L(tutar));
    press(Qt::Key_F2);
    EXPECT_TRUE(script.unanswered().isEmpty());
    return messages(script);
  }

  QString state(qint64 no) {
    return db->scalar(L("SELECT Mail_Order FROM Kapali_Fatura WHERE Kayit_No = :n"), {{L("n"), no}}).toString();
  }
  // A charge's stored amounts: "Cekilen/Tutar/TLTutar/Banka_Yatan Doviz".
  QString amounts(qint64 no) {
    QSqlQuery& q = db->run(L("SELECT Cekilen_Tutar, Tutar, TLTutar, Banka_Yatan, Doviz FROM Kapali_Fatura WHERE "
                             "Kayit_No = :n"),
                           {{L("n"), no}});
    QString out;
    if (q.next())
      out = L("%1/%2/%3/%4 %5")
                .arg(q.value(0).toDouble())
                .arg(q.value(1).toDouble())
                .arg(q.value(2).toDouble())
                .arg(q.value(3).toDouble())
                .arg(q.value(4).toString());
    db->release(q);
    return out;
  }
  // The customer's debit of a charge: "code debit/local currency kind
  // payment side row".
  QString debit(qint64 no) {
    QSqlQuery& q = db->run(L("SELECT Car_Kod, Cari_Borc, Cari_Borc_TL, Kur, Islem_Turu, Odeme_Ces, B_A, Ana_Table "
                             "FROM Cari WHERE Cari_Kodu_A = :a"),
                           {{L("a"), QString(QString::number(no) + L("MORD"))}});
    QStringList out;
    while (q.next())
      out << L("%1 %2/%3 %4 %5 %6 %7 %8")
                 .arg(q.value(0).toString())
                 .arg(q.value(1).toDouble())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString())
                 .arg(q.value(7).toLongLong());
    db->release(q);
    return out.join(L(" | "));
  }
  // The bank's side of a confirmed charge: "account bank branch
  // debit/local currency payment kind row staff".
  QString bankSide(qint64 no, const QString& cariKod = {}) {
    QSqlQuery& q = db->run(L("SELECT Hesap_No, Banka, Sube, Banka_Borc, Banka_Borc_TL, Banka_Kur, Odeme_Ces, "
                             "Islem_Turu, Ana_Table, Personel FROM Cari WHERE Cari_Kodu_A = :a"),
                           {{L("a"), QString(QString::number(no) + L("MOR") + cariKod)}});
    QStringList out;
    while (q.next())
      out << L("%1 %2 %3 %4/%5 %6 %7 %8 %9 %10")
                 .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                 .arg(q.value(3).toDouble())
                 .arg(q.value(4).toDouble())
                 .arg(q.value(5).toString(), q.value(6).toString(), q.value(7).toString())
                 .arg(q.value(8).toLongLong())
                 .arg(q.value(9).toString());
    db->release(q);
    return out.join(L(" | "));
  }
  // A mail-order row written as another window (an invoice's payments, a
  // charge typed earlier) leaves it.
  qint64 insertCharge(int islemNo, const char* carKod, const char* hesap, double cekilen, double kur, const QDate& vade,
                      const char* durum = "0", const char* tur = "Mail Order") {
    db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Mail_Order, Tarih, Vade, Car_Kod, Hesap_No_1, "
               "Doviz, Cekilen_Tutar, Tutar, TLTutar, Banka_Yatan, Visa_Kom) VALUES (:i, :t, :d, :v, :v, :c, :h, "
               "(SELECT Kur FROM Hesap_No WHERE Hesap_no = :h), :m, :m, :tl, :y, 0)"),
             {{L("i"), islemNo},
              {L("t"), L(tur)},
              {L("d"), L("0")},
              {L("v"), QDateTime(vade, QTime(0, 0))},
              {L("c"), L(carKod)},
              {L("h"), L(hesap)},
              {L("m"), cekilen},
              {L("tl"), cekilen * kur},
              {L("y"), cekilen}});
    const qint64 no = db->scalar(L("SELECT MAX(Kayit_No) FROM Kapali_Fatura")).toLongLong();
    // A charge entered by hand came with its customer's debit.
    if (islemNo == -1000)
      Cari_Hareket_Yaz(QString::number(no) + L("MORD"), [&](Dataset& c) {
        c.field(L("Car_Kod")).setValue(L(carKod));
        c.field(L("Cari_Borc")).setValue(cekilen);
        c.field(L("Cari_Borc_TL")).setValue(cekilen * kur);
        c.field(L("Islem_Turu")).setValue(L("Mail Order Devir"));
        c.field(L("Ana_Table")).setValue(no);
      });
    // One paid in was confirmed as the confirmation window does it.
    if (QLatin1String(durum) == QLatin1String("2")) TFormMail_Order_Odeme(nullptr, true).Aktar(no);
    return no;
  }

  // What holds for the mail orders whatever was done: the company's books
  // sound; each charge entered by hand has its customer's debit once, and
  // no debit is left without its charge; a charge has its bank side exactly
  // while it is in state "2".
  void expectInvariants() {
    SCOPED_TRACE("invariants");
    const QStringList faults =
        fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kapali_Fatura k WHERE k.Islem_No = -1000 AND (SELECT COUNT(*) FROM "
                      "Cari c WHERE c.Cari_Kodu_A = CAST(k.Kayit_No AS TEXT) || 'MORD') <> 1")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE c.Islem_Turu = 'Mail Order Devir' AND NOT EXISTS (SELECT "
                      "1 FROM Kapali_Fatura k WHERE k.Islem_No = -1000 AND CAST(k.Kayit_No AS TEXT) || 'MORD' = "
                      "c.Cari_Kodu_A)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kapali_Fatura k WHERE k.Islem_Turu = 'Mail Order' AND (SELECT "
                      "COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = CAST(k.Kayit_No AS TEXT) || 'MOR' || "
                      "COALESCE(k.Cari_Kod, '')) <> CASE WHEN k.Mail_Order = '2' THEN 1 ELSE 0 END")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE c.Islem_Turu = 'Mail Order Aktarım' AND NOT EXISTS (SELECT "
                      "1 FROM Kapali_Fatura k WHERE k.Mail_Order = '2' AND CAST(k.Kayit_No AS TEXT) || 'MOR' || "
                      "COALESCE(k.Cari_Kod, '') = c.Cari_Kodu_A)")),
              0);
  }

  // A trigger that refuses the next money movements while the test needs
  // them refused: from the given count of Cari rows on.
  void refuseMovements(int from = 0) {
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER Cari_Red BEFORE INSERT ON Cari WHEN (SELECT COUNT(*) FROM Cari) >= %1 BEGIN SELECT "
                 "RAISE(ABORT, 'hareket reddedildi'); END")
                   .arg(from));
    } else {
      db->exec(L("CREATE FUNCTION Cari_Red() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF (SELECT COUNT(*) FROM "
                 "Cari) >= %1 THEN RAISE EXCEPTION 'hareket reddedildi'; END IF; RETURN NEW; END $$")
                   .arg(from));
      db->exec(L("CREATE TRIGGER Cari_Red BEFORE INSERT ON Cari FOR EACH ROW EXECUTE FUNCTION Cari_Red()"));
    }
  }
  void allowMovements() {
    db->exec(L("DROP TRIGGER Cari_Red") + (GetParam() == Engine::SQLite ? QString() : L(" ON Cari")));
    if (GetParam() != Engine::SQLite) db->exec(L("DROP FUNCTION Cari_Red()"));
  }

  int written() {
    return count(L("SELECT COUNT(*) FROM Kapali_Fatura")) + count(L("SELECT COUNT(*) FROM Cari")) +
           count(L("SELECT COUNT(*) FROM GCari"));
  }
};
