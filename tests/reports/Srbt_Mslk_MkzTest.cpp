// The self-employment receipts opened by the main menu's "Serbest Meslek
// Makbuzu" on a whole company of each engine: the client and the service
// picked through the real searches, the fee and rates typed into the boxes,
// the amounts and words the window works out, the client's debit a save
// writes (Cari and its GCari row), the receipt numbers two workstations
// draw, a refused posting that keeps nothing, the total brought to zero and
// the delete, and the printed receipt.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/MusAra.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/OtherWorkstation.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/Report.h"
#include "reports/ReportsWindows.h"
#include "reports/Srbt_Mslk_Mkz.h"

namespace {

class SrbtMslkMkz : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerReportsWindows();
    for (const char* t : {"Serbest_Meslek_Makbuzu", "Cari", "GCari", "Musteri"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("UPDATE Sistem SET Fatura_Yol=:y, SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2"), {{L("y"), home.path()}});
    DataModule2->TableSistem.requery();
    db->exec(L("UPDATE Baslangic SET Meslek_Makbuzu=15"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Adres2, Il, Ilce, Vergi_Daire, Vergi_no) "
               "VALUES ('C1', 'C1', 'Ayşe', 'Işık', 'Çiçek Sok. 5', 'Kat 2', 'İzmir', 'Karşıyaka', 'Karşıyaka VD', "
               "'1234567890')"));
    // A card's address longer than the receipt's column.
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1) VALUES ('C2', 'C2', 'Ali', 'Veli', :a)"),
             {{L("a"), QString(L("Uzun Cadde ") + QString(90, QLatin1Char('x')))}});
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kdv_Orani, Satis_Fiyat1) "
               "VALUES ('DAN', 'Danışmanlık Hizmeti', 'Saat', 'False', 18, 750)"));
    Aktif_Personel_Kodu = L("P1");
  }
  void TearDown() override {
    Aktif_Personel_Kodu.clear();
    LinePickTest::TearDown();
  }

  TFormSbt_Msk_Mkz* open() {
    if (!frame) mainWindow();
    if (!frame->runCommand(L("dxBarButton65Click"))) return nullptr;
    auto* w = dynamic_cast<TFormSbt_Msk_Mkz*>(windows::findOpen(L("TFormSbt_Msk_Mkz")));
    EXPECT_NE(w, nullptr);
    if (w) showActive(w);
    return w;
  }

  // A number as the user types it, with the workstation's decimal mark.
  static QString typed(const char* number) {
    return QString::fromLatin1(number).replace(QLatin1Char('.'), displayformat::settings().decimalSeparator);
  }

  // The client search answered with the card numbered `kod`.
  static void pickClient(TFormSbt_Msk_Mkz* w, const char* kod) {
    dialogs::Script script;
    script.onDialog([kod](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditMusNo, L(kod));
      f->accept();
      return f->result();
    });
    w->SpeedButtonMusteri->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }

  // A new receipt for client C1 with the fee and rates typed into the
  // boxes, each box left with Enter.
  static void newReceipt(TFormSbt_Msk_Mkz* w, const char* tutar, const char* stopaj, const char* kdv) {
    w->BitBtnYeni->click();
    pickClient(w, "C1");
    for (const auto& [edit, text] : {std::pair{w->DBEditTutar, tutar}, {w->DBEditStopaj_Oran, stopaj},
                                     {w->DBEditKdv_Oran, kdv}}) {
      retype(edit, typed(text));
      press(Qt::Key_Return);
    }
  }

  // "&Kaydet (F2)" pressed; the messages it showed.
  static QStringList save(TFormSbt_Msk_Mkz* w) {
    dialogs::Script script;
    w->BitBtnKaydet->click();
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) out << s.caption + L(": ") + s.text;
    return out;
  }

  // The client's debit of receipt `kayitNo`: "account side amount/local
  // B_A payment currency kind date due invoice main staff", and its ledger
  // rows as "account:debit".
  QString movement(qint64 kayitNo) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Car_Kod, Cari_Borc, Cari_Borc_TL, Cari_Alacak, B_A, Odeme_Ces, Kur, Islem_Turu, "
                             "Tarih, Vade_Tar, Fatura, Ana_Table, Personel, Cari_Kayit_No FROM Cari "
                             "WHERE Cari_Kodu_A = :a"),
                           {{L("a"), QString(QString::number(kayitNo) + L("Srbst_Meslek"))}});
    QStringList kayitlar;
    while (q.next()) {
      out << L("%1 %2/%3 alacak:%4 %5 %6 %7 %8 %9 %10 %11 %12 %13")
                 .arg(q.value(0).toString())
                 .arg(q.value(1).toDouble())
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble())
                 .arg(q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                      q.value(8).toDateTime().toString(L("dd.MM.yyyy")),
                      q.value(9).toDateTime().toString(L("dd.MM.yyyy")), q.value(10).toString())
                 .arg(q.value(11).toDouble())
                 .arg(q.value(12).toString());
      kayitlar << q.value(13).toString();
    }
    db->release(q);
    for (const QString& k : kayitlar) {
      QSqlQuery& g = db->run(L("SELECT Car_Kod, Borc, Alacak FROM GCari WHERE Islem_No = :n ORDER BY Cari_Kod"),
                             {{L("n"), k.toLongLong()}});
      while (g.next())
        out << L("GCari %1:%2/%3").arg(g.value(0).toString()).arg(g.value(1).toDouble()).arg(g.value(2).toDouble());
      db->release(g);
    }
    return out.join(L(" | "));
  }

  qint64 shown(TFormSbt_Msk_Mkz* w) { return w->ADOQuerySrb_Mkz.field(L("Kayit_no")).asInteger(); }
  int counter() { return db->scalar(L("SELECT Meslek_Makbuzu FROM Baslangic")).toInt(); }
  int receipts() { return db->scalar(L("SELECT COUNT(*) FROM Serbest_Meslek_Makbuzu")).toInt(); }
  QString stored(qint64 kayitNo, const char* column) {
    return db->scalar(L("SELECT %1 FROM Serbest_Meslek_Makbuzu WHERE Kayit_no=:n").arg(L(column)), {{L("n"), kayitNo}})
        .toString();
  }

  void expectSoundLedger() {
    SCOPED_TRACE("ledger");
    const QStringList faults =
        fixtures::ledgerFaults(*db) + fixtures::movementFaults(*db) + fixtures::postingTargetFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  }

  static QString today() { return QDate::currentDate().toString(L("dd.MM.yyyy")); }
};
BALMO_ON_BOTH_ENGINES(SrbtMslkMkz);

// The pure computation of the amounts: the discount first, withholding and
// VAT on the fee after it, VAT not reduced by the withholding.
TEST(SrbtMslkMkzTutar, TheAmountsFollowFromTheFeeAndTheRates) {
  const struct {
    double tutar, iskonto, stopaj, kdv;
    double iskontoTutar, stopajTutar, net, kdvTutar, toplam;
    const char* yalniz;
  } cases[] = {
      {1000, 0, 20, 18, 1000, 200, 800, 180, 980, "dokuzyüzseksen TL "},
      {1000, 10, 20, 18, 900, 180, 720, 162, 882, "sekizyüzsekseniki TL "},
      {100, 0, 0, 18, 100, 0, 100, 18, 118, "yüzonsekiz TL "},
      // No whole part, no sub-unit: only the currency code stays.
      {0, 0, 20, 18, 0, 0, 0, 0, 0, " TL "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tutar << " " << c.iskonto << " " << c.stopaj << " " << c.kdv);
    const Makbuz_Tutarlari t =
        TFormSbt_Msk_Mkz::Tutar_Hesapla(c.tutar, c.iskonto, c.stopaj, c.kdv, L("Kr"), 2, L("TL"));
    EXPECT_DOUBLE_EQ(t.Iskonto_Tutar, c.iskontoTutar);
    EXPECT_DOUBLE_EQ(t.Stopaj_Tutar, c.stopajTutar);
    EXPECT_DOUBLE_EQ(t.Net_Tutar, c.net);
    EXPECT_DOUBLE_EQ(t.Kdv_Tutar, c.kdvTutar);
    EXPECT_DOUBLE_EQ(t.Genel_Toplam, c.toplam);
    EXPECT_EQ(t.Yalniz, L(c.yalniz));
  }
  // Without a sub-unit name: the total rounded, no currency word.
  EXPECT_EQ(TFormSbt_Msk_Mkz::Tutar_Hesapla(10.6, 0, 0, 0, QString(), 2, L("TL")).Yalniz, L("onbir"));
}

}  // namespace

// The command opens the window browsing, its buttons as the state allows;
// the client and the service come from their searches; 1000 at 20 %
// withholding and 18 % VAT shows 200, 800, 180 and 980 in the price format,
// and the save writes the receipt with the proposed number 15, advances the
// counter and debits the client 980 in Cari and GCari. Esc cancels while
// editing and closes while browsing.
TEST_P(SrbtMslkMkz, AReceiptIsComputedSavedAndDebitsTheClient) {
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Serbest Meslek Makbuzu"));
  EXPECT_TRUE(frame->childWindows().contains(w));
  QStringList captions;
  for (QPushButton* b :
       {w->BitBtnYeni, w->BitBtnKaydet, w->BitBtnDegis, w->BitBtnSil, w->BitBtniptal, w->BitBtnYazdir, w->BitBtnKapat})
    captions << b->text() + (b->isEnabled() ? L("+") : L("-"));
  EXPECT_EQ(captions.join(L("|")),
            L("&Yeni (F8)+|&Kaydet (F2)-|Degistir (F7)-|Sil (Ctrl+F10)-|&Iptal (Esc)-|&Yazdir+|&Kapat (Esc)+"));

  w->BitBtnYeni->click();
  EXPECT_EQ(w->DBEditSira_No->text(), L("15"));
  EXPECT_EQ(w->DBDateEditTarih->text(), today());
  EXPECT_FALSE(w->BitBtnYeni->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->DBNavigator1->isEnabled());
  retype(w->DBEditCilt_No, L("A"));
  press(Qt::Key_Return);
  EXPECT_EQ(focused(), w->DBEditSira_No) << "Enter moves to the next box";
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), w->DBEditCilt_No);

  pickClient(w, "C1");
  QStringList client;
  for (DBEdit* e : {w->DBEditMusteri_Kodu, w->DBEditMusteri_AdSoyad, w->DBEditMusteri_Adres1, w->DBEditMusteri_Adres2,
                    w->DBEditMusteri_Il, w->DBEditMusteri_Ilce, w->DBEditMusteri_Vergi_Daire,
                    w->DBEditMusteri_Vergi_No})
    client << e->text();
  EXPECT_EQ(client.join(L("|")),
            L("C1|Ayşe Işık|Çiçek Sok. 5|Kat 2|İzmir|Karşıyaka|Karşıyaka VD|1234567890"));
  EXPECT_TRUE(w->DBEditMusteri_Kodu->isReadOnly());

  // The service: a cancelled search changes nothing; a card chosen gives
  // its name, VAT rate and sale price. Either way the fee's box is next.
  w->DBEditCilt_No->setFocus();
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SpeedButtonHizmet->click();
  }
  EXPECT_EQ(w->DBEditHizmet_Kodu->text(), QString());
  EXPECT_EQ(focused(), w->DBEditTutar);
  {
    dialogs::Script script;
    search(script, {L("DAN")});
    w->SpeedButtonHizmet->click();
  }
  EXPECT_EQ(w->DBEditHizmet_Kodu->text(), L("DAN"));
  EXPECT_EQ(w->DBEditHizmet_Adi->text(), L("Danışmanlık Hizmeti"));
  EXPECT_EQ(w->DBEditTutar->text(), L("750,00"));
  EXPECT_EQ(w->ADOQuerySrb_Mkz.field(L("Kdv_Oran")).asFloat(), 18);
  EXPECT_EQ(focused(), w->DBEditTutar);

  retype(w->DBEditTutar, typed("1000"));
  press(Qt::Key_Return);
  retype(w->DBEditStopaj_Oran, typed("20"));
  press(Qt::Key_Return);
  QStringList amounts;
  for (DBEdit* e : {static_cast<DBEdit*>(w->DBEditStopaj_Tutar), static_cast<DBEdit*>(w->DBEditNet_Tutar),
                    static_cast<DBEdit*>(w->DBEditKdv_Tutar), static_cast<DBEdit*>(w->DBEditGenel_Toplam),
                    w->DBEditYalniz})
    amounts << e->text();
  EXPECT_EQ(amounts.join(L("|")), L("200,00|800,00|180,00|980,00|dokuzyüzseksen TL "));
  for (DBEdit* e : {static_cast<DBEdit*>(w->DBEditStopaj_Tutar), static_cast<DBEdit*>(w->DBEditGenel_Toplam),
                    w->DBEditYalniz})
    EXPECT_TRUE(e->isReadOnly());
  screenshot(w, L("Srbt_Mslk_Mkz"));

  EXPECT_EQ(save(w), QStringList());
  ASSERT_EQ(receipts(), 1);
  const qint64 no = shown(w);
  EXPECT_EQ(stored(no, "Sira_No"), L("15"));
  EXPECT_EQ(stored(no, "Cilt_No"), L("A"));
  EXPECT_EQ(stored(no, "Genel_Toplam").toDouble(), 980);
  EXPECT_EQ(stored(no, "Net_Tutar").toDouble(), 800);
  EXPECT_EQ(counter(), 16);
  EXPECT_EQ(movement(no), L("C1 980/980 alacak:0 B Nakit TL Serbest Meslek Makbuzu %1 %1 15 %2 P1 | GCari C1:980/0")
                              .arg(today())
                              .arg(no));
  expectSoundLedger();
  EXPECT_TRUE(w->BitBtnDegis->isEnabled());
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());

  // Editing again (F7, F2) rewrites the one movement; Esc gives the
  // change up.
  press(Qt::Key_F7);
  ASSERT_TRUE(w->ADOQuerySrb_Mkz.editing());
  retype(w->DBEditKdv_Oran, typed("8"));
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_FALSE(w->ADOQuerySrb_Mkz.editing());
  EXPECT_EQ(w->DBEditGenel_Toplam->text(), L("880,00"));
  EXPECT_EQ(counter(), 16) << "a saved receipt keeps its number";
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Cari_Borc FROM Cari")).toDouble(), 880);
  w->BitBtnDegis->click();
  retype(w->DBEditStopaj_Oran, typed("0"));
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->ADOQuerySrb_Mkz.editing());
  EXPECT_EQ(w->DBEditGenel_Toplam->text(), L("880,00"));
  EXPECT_EQ(stored(no, "Stopaj_Oran").toDouble(), 20);
  expectSoundLedger();

  showActive(w, w->DBEditCilt_No);
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormSbt_Msk_Mkz, nullptr);
  EXPECT_TRUE(frame->childWindows().isEmpty());
}

// The gross-up button: the fee whose total with 18 % VAT is 118 is 100,
// and the receipt is saved at once.
TEST_P(SrbtMslkMkz, GrossUpFindsTheFeeOfATotalAndSaves) {
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BitBtnKdvDahil->isEnabled()) << "nothing to work on while browsing";
  newReceipt(w, "0", "0", "18");
  retype(w->dxCurrencyEdit1, typed("118"));
  {
    dialogs::Script script;
    w->BitBtnKdvDahil->click();
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_FALSE(w->ADOQuerySrb_Mkz.editing());
  ASSERT_EQ(receipts(), 1);
  const qint64 no = shown(w);
  EXPECT_DOUBLE_EQ(stored(no, "Tutar").toDouble(), 100);
  EXPECT_DOUBLE_EQ(stored(no, "Genel_Toplam").toDouble(), 118);
  EXPECT_EQ(db->scalar(L("SELECT Cari_Borc FROM Cari")).toDouble(), 118);
  EXPECT_EQ(w->DBEditTutar->text(), L("100,00"));

  // Not a number: said so, nothing changes.
  w->BitBtnDegis->click();
  retype(w->dxCurrencyEdit1, L("yüz"));
  {
    dialogs::Script script;
    w->BitBtnKdvDahil->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, L("'yüz' Geçerli Bir Tutar Değil...!"));
  }
  EXPECT_TRUE(w->ADOQuerySrb_Mkz.editing());
  EXPECT_DOUBLE_EQ(stored(no, "Tutar").toDouble(), 100);
}

// The total in words as the window stores it, with the sub-unit "Kr" of two
// digits: the third digit rounds the sub-unit up, a fraction under 0.009 or
// from 0.995 on has none (the latter adding one to the whole part);
// without a sub-unit name the rounded total alone.
TEST_P(SrbtMslkMkz, TheTotalInWordsFollowsTheSubUnitSettings) {
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* altBirim;
    const char* tutar;
    const char* yalniz;
  } cases[] = {
      {"Kr", "1234.567", "binikiyüzotuzdört TL elliyedi Kr"},
      {"Kr", "10.996", "onbir TL "},
      {"Kr", "10.004", "on TL "},
      {"Kr", "10.05", "on TL beş Kr"},
      {"", "10.5", "on"},
      {"", "11.5", "oniki"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.altBirim << " " << c.tutar);
    db->exec(L("UPDATE Sistem SET SKGLEEW_Alt=:a"), {{L("a"), L(c.altBirim)}});
    DataModule2->TableSistem.requery();
    newReceipt(w, c.tutar, "0", "0");
    EXPECT_EQ(w->DBEditYalniz->text(), L(c.yalniz));
    EXPECT_EQ(save(w), QStringList());
    EXPECT_EQ(stored(shown(w), "Yalniz"), L(c.yalniz));
  }
}

// Two workstations propose the same number: the one that saves second gets
// the next number. A number typed by hand is kept and leaves the counter.
TEST_P(SrbtMslkMkz, EachWorkstationSavesANumberOfItsOwn) {
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  newReceipt(w, "100", "0", "0");
  EXPECT_EQ(w->DBEditSira_No->text(), L("15"));
  // Another workstation draws 15 and saves its receipt meanwhile.
  {
    Connection other(companyString);
    other.open();
    Transaction t(other);
    other.exec(L("UPDATE Baslangic SET Meslek_Makbuzu = Meslek_Makbuzu + 1"));
    other.exec(L("INSERT INTO Serbest_Meslek_Makbuzu (Sira_No, Genel_Toplam) VALUES ('15', 0)"));
    t.commit();
  }
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(stored(shown(w), "Sira_No"), L("16"));
  EXPECT_EQ(w->DBEditSira_No->text(), L("16"));
  EXPECT_EQ(db->scalar(L("SELECT Fatura FROM Cari")).toString(), L("16"));
  EXPECT_EQ(counter(), 17);

  // Typed by hand: kept, the counter stays; the counter's own number typed
  // advances it.
  newReceipt(w, "100", "0", "0");
  EXPECT_EQ(w->DBEditSira_No->text(), L("17"));
  retype(w->DBEditSira_No, L("EL-3"));
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(stored(shown(w), "Sira_No"), L("EL-3"));
  EXPECT_EQ(counter(), 17);
  newReceipt(w, "100", "0", "0");
  retype(w->DBEditSira_No, L("17"));
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(stored(shown(w), "Sira_No"), L("17"));
  EXPECT_EQ(counter(), 18);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(DISTINCT Sira_No) FROM Serbest_Meslek_Makbuzu")).toInt(), 4);
  expectSoundLedger();
}

// Two workstations save at once: the window's save waits for the other's
// counter and takes the number after it.
TEST_P(SrbtMslkMkz, ASaveWaitsForTheOtherWorkstationsCounter) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  newReceipt(w, "100", "0", "0");
  EXPECT_EQ(w->DBEditSira_No->text(), L("15"));
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  bool waited = false;
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    const double n =
        c.scalar(L("SELECT Meslek_Makbuzu FROM Baslangic ORDER BY Kayit_no LIMIT 1 FOR UPDATE")).toDouble();
    c.exec(L("UPDATE Baslangic SET Meslek_Makbuzu = :n"), {{L("n"), n + 1}});
    c.exec(L("INSERT INTO Serbest_Meslek_Makbuzu (Sira_No, Genel_Toplam) VALUES (:s, 0)"),
           {{L("s"), QString::number(n)}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited);
  EXPECT_EQ(stored(shown(w), "Sira_No"), L("16"));
  EXPECT_EQ(counter(), 17);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(DISTINCT Sira_No) FROM Serbest_Meslek_Makbuzu")).toInt(), 2);
}

// A posting the movement table refuses (the staff code wider than its
// column) refuses the whole save: no receipt, the counter as it was, no
// movement, and the receipt still in editing as typed; once the cause is
// gone the same receipt saves with its number. A total without a client is
// refused before anything is written.
TEST_P(SrbtMslkMkz, ARefusedPostingKeepsNothing) {
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  Aktif_Personel_Kodu = QString(30, QLatin1Char('P'));
  newReceipt(w, "1000", "20", "18");
  const QStringList messages = save(w);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(L("Personel"))) << messages[0].toStdString();
  EXPECT_EQ(receipts(), 0);
  EXPECT_EQ(counter(), 15);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt() + db->scalar(L("SELECT COUNT(*) FROM GCari")).toInt(),
            0);
  EXPECT_TRUE(w->ADOQuerySrb_Mkz.editing());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
  EXPECT_EQ(w->DBEditSira_No->text(), L("15"));
  EXPECT_EQ(w->DBEditGenel_Toplam->text(), L("980,00"));

  Aktif_Personel_Kodu = L("P1");
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(receipts(), 1);
  EXPECT_EQ(stored(shown(w), "Sira_No"), L("15"));
  EXPECT_EQ(counter(), 16);
  EXPECT_EQ(db->scalar(L("SELECT Cari_Borc FROM Cari")).toDouble(), 980);

  // A total with no client.
  w->BitBtnYeni->click();
  retype(w->DBEditTutar, typed("50"));
  press(Qt::Key_Return);
  EXPECT_EQ(save(w), QStringList{L("Müşteri Bilgisi: Lütfen Müşteri Seçiniz...!")});
  EXPECT_EQ(receipts(), 1);
  EXPECT_EQ(counter(), 16);
  expectSoundLedger();
}

// A total brought to 0 removes the client's debit; a total again writes a
// new one; deleting the receipt (after "Evet") removes it, "Hayır" keeps
// both.
TEST_P(SrbtMslkMkz, AZeroTotalOrADeleteRemovesTheDebit) {
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  newReceipt(w, "1000", "20", "18");
  EXPECT_EQ(save(w), QStringList());
  const qint64 no = shown(w);
  ASSERT_NE(movement(no), QString());

  w->BitBtnDegis->click();
  retype(w->DBEditTutar, typed("0"));
  press(Qt::Key_Return);
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(movement(no), QString());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM GCari")).toInt(), 0);

  w->BitBtnDegis->click();
  retype(w->DBEditTutar, typed("500"));
  press(Qt::Key_Return);
  EXPECT_EQ(save(w), QStringList());
  EXPECT_TRUE(movement(no).startsWith(L("C1 490/490 "))) << movement(no).toStdString();
  expectSoundLedger();

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->BitBtnSil->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, L("Kayıt Silme"));
    EXPECT_EQ(script.shown()[0].text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
    EXPECT_EQ(script.shown()[0].icon, dialogs::Icon::Question);
  }
  EXPECT_EQ(receipts(), 1);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->BitBtnSil->click();
  }
  EXPECT_EQ(receipts(), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari")).toInt() + db->scalar(L("SELECT COUNT(*) FROM GCari")).toInt(),
            0);
  EXPECT_FALSE(w->BitBtnSil->isEnabled());
  expectSoundLedger();
}

// "&Yazdir" previews the shipped template over the receipt shown; saved
// as a PDF it shows the company, the number, the client, the service, the
// amounts and the total in words, and nothing of another receipt.
TEST_P(SrbtMslkMkz, ThePrintShowsTheReceipt) {
  Firma_Unvani = L("DENEME MÜŞAVİRLİK");
  TFormSbt_Msk_Mkz* w = open();
  ASSERT_NE(w, nullptr);
  newReceipt(w, "1234.567", "0", "0");
  EXPECT_EQ(save(w), QStringList());
  w->BitBtnYeni->click();
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditMusNo, L("C2"));
      f->accept();
      return f->result();
    });
    w->SpeedButtonMusteri->click();
    search(script, {L("DAN")});
    w->SpeedButtonHizmet->click();
  }
  retype(w->DBEditTutar, typed("1000"));
  press(Qt::Key_Return);
  retype(w->DBEditStopaj_Oran, typed("20"));
  press(Qt::Key_Return);
  retype(w->DBEditKdv_Oran, typed("18"));
  press(Qt::Key_Return);
  EXPECT_EQ(save(w), QStringList());
  EXPECT_EQ(stored(shown(w), "Musteri_Adres1"), L("Uzun Cadde ") + QString(64, QLatin1Char('x')))
      << "cut to the receipt's column";

  QTemporaryDir dir;
  const QString pdf = dir.filePath(L("makbuz.pdf"));
  {
    dialogs::Script script;
    script.fileName(pdf);
    script.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtnYazdir->click();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  }
  ASSERT_TRUE(QFile::exists(pdf)) << "the preview was not shown or saved nothing";
  Firma_Unvani.clear();
  const QString printed = pdfText(pdf);
  for (const char* s : {"DENEME MÜŞAVİRLİK", "SERBEST MESLEK MAKBUZU", "Ali Veli", "C2", "DAN", "Danışmanlık Hizmeti", "1.000,00", "200,00", "800,00",
                        "180,00", "980,00", "dokuzyüzseksen TL", "16"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  EXPECT_FALSE(printed.contains(L("Ayşe"))) << "only the receipt shown";
  EXPECT_FALSE(QFile::exists(Report::templatePath(home.path(), L("Meslek_Makbuzu")))) << "the preview wrote a template";
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + L("/Meslek_Makbuzu.pdf"));
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + L("/Meslek_Makbuzu.pdf"));
  }
}
