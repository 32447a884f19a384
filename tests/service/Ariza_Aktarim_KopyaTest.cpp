// Copying one repair form of another company database into this one, on a
// whole company of each engine with a second company of the same engine as
// the source: the children once each, the source's other record numbers
// kept, empty dates left empty, the first invoice only through the invoice
// window with its postings, the movement of the form's own kind (none for an
// invoiced incoming form), the mark; a refusal or a database failure in the
// middle of a form leaving nothing of it, not even its mark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <atomic>
#include <QTemporaryDir>
#include <functional>

#include "TestDatabase.h"
#include "accounts/AccountsWindows.h"
#include "documents/LinePickFixture.h"
#include "fixtures/CompanyTemplate.h"
#include "fixtures/Invariants.h"
#include "invoices/InvoicesWindows.h"
#include "service/Ariza_Aktarim_Kopya.h"
#include "service/Ariza_Form.h"
#include "service/ServiceWindows.h"

namespace {

// The source: "Ofis 'B'" as its name, a quote in it.
const QString kAakMakine = QStringLiteral("Ofis 'B'");

class ArizaAktarimKopya : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    registerServiceWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Tkn_Srv_Snr_Ftr='False', "
               "Musteri_Yuzde='1', Satis_Tipi='False', Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Sifir_Alti='İzin Ver'"));
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel, Vade_Opsiyon) "
               "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111', 30)"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    for (const auto& [kod, ad] : {std::pair{"PARCA1", "ANAKART"}, std::pair{"PARCA2", "FAN"}}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, "
                 "Kdv_Orani, Kalan_Mal) VALUES (:k, :a, 'Adet', 'False', 50, 'TL', 'Dahil Değil', 18, 0)"),
               {{L("k"), L(kod)}, {L("a"), L(ad)}});
      unit(L(kod), L("Adet"), 1);
    }
    currencies();
    DataModule2->TableSistem.requery();

    const fixtures::CompanyStrings made = fixtures::newCompanyFromTemplate(GetParam(), sourceFolder.path());
    sourceString = made.company;
    sourceReport = made.report;
    ASSERT_FALSE(sourceString.isEmpty());
    source = std::make_unique<Connection>(sourceString);
    source->open();
    fillSource();

    mainWindow();
    ASSERT_TRUE(frame->runCommand(L("GelenArzalar1Click")));
    repair = qobject_cast<TFormAriza_Form*>(windows::findOpen(L("TFormAriza_Form")));
    ASSERT_NE(repair, nullptr);
    showActive(repair);
  }
  void TearDown() override {
    source.reset();
    LinePickTest::TearDown();
    for (const QString& s : {sourceString, sourceReport}) {
      if (s.isEmpty()) continue;
      try {
        dropTestDatabase(s);
      } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.message().toStdString();
      }
    }
  }

  qint64 sourceInsert(const QString& sql, const SqlParams& p, const char* table, const char* key = "Kayit_no") {
    source->exec(sql, p);
    return source->scalar(L("SELECT MAX(%1) FROM %2").arg(L(key), L(table))).toLongLong();
  }
  qint64 sourceForm(const char* tur, double servisUcr, double pesinat, double servisKur = 1) {
    return sourceInsert(
        L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, A_F_Keside_Yeri, Musteri_no, Car_Kod, "
          "Musteri_Ad, Musteri_Soyad, Yetkili, Tarih, Teslim_Edilen, Tamamlandi, Garantili, Sozlesmeli, Yrn_Srv, "
          "Servis_Ucr_Doviz, Servis_Ucr_Kur, Pesinat_Ucr_Doviz, Pesinat_Ucr_Kur, Servis_Ucr, Pesinat_Ucr, Kalan_Ucr, "
          "Gelis_Form, Adres_Kayit_No, Kasa_Kodu) VALUES (:t, 7, :ck, '1', 'M1', 'C1', 'ABC MARKET', 'S', "
          "'D''ARCY', :tarih, NULL, 'False', 'False', 'False', 'False', 'TL', :sk, 'TL', 1, :su, :pe, :ka, 77, 5, "
          "'MERKEZ')"),
        {{L("t"), L(tur)},
         {L("ck"), L("46%1").arg(++forms)},
         {L("tarih"), QDateTime(QDate(2026, 11, 2), QTime())},
         {L("sk"), servisKur},
         {L("su"), servisUcr},
         {L("pe"), pesinat},
         {L("ka"), servisUcr - pesinat}},
        "Ariza_Form");
  }
  void sourceLine(qint64 form, const char* tur, const char* kod, double ucret, const QVariant& sonuc,
                  const QVariant& gelis, const char* yapilan) {
    source->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu, Mal_Adi, Adet, Ariza_Seb, Ucret, Ucret_Kur, Islem_Turu, "
                   "Islem_Tarihi, Sonuc_Tar, Gelis_Form, Yapilan_Islem, Satis_Islem_No, Musteri_Kod) "
                   "VALUES (:s, :k, 'ANAKART', 1, 'AÇILMIYOR', :u, 'TL', :t, :i, :so, :g, :y, 88, 'M1')"),
                 {{L("s"), form},
                  {L("k"), L(kod)},
                  {L("u"), ucret},
                  {L("t"), L(tur)},
                  {L("i"), QDateTime(QDate(2026, 11, 2), QTime())},
                  {L("so"), sonuc},
                  {L("g"), gelis},
                  {L("y"), L(yapilan)}});
  }
  qint64 sourceInvoice(qint64 form, double no, const char* kod, double miktar) {
    const qint64 k = sourceInsert(
        L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Ad, Soyad, Tarih, Fatura_No, Ariza_Relation, "
          "Irs_Kayit_No, Aciklama) VALUES ('Faturalı Toptan Satış', 'M1', 'C1', 'ABC MARKET', 'S', :t, :no, :a, 9, "
          "'O''NEIL')"),
        {{L("t"), QDateTime(QDate(2026, 11, 3), QTime())}, {L("no"), no}, {L("a"), form}}, "Satis_Islem",
        "Kayit_No");
    source->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Fiyat, Fiyat_Kur, Irsaliyeli, Iade_Birim) "
                   "VALUES (:i, :k, :m, 50, 'TL', 3, 'Parca')"),
                 {{L("i"), k}, {L("k"), L(kod)}, {L("m"), miktar}});
    // A second line with the same source as the first: both are copied.
    source->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Fiyat, Fiyat_Kur) VALUES (:i, :k, 1, 50, 'TL')"),
                 {{L("i"), k}, {L("k"), L(kod)}});
    source->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Fiyat, Fiyat_Kur) VALUES (:i, :k, 1, 50, 'TL')"),
                 {{L("i"), k}, {L("k"), L(kod)}});
    return k;
  }

  // An incoming form with two lines (one without a result date), its rates,
  // an accessory, an expense, a charge and an advance; an invoiced incoming
  // form with two invoices; an outgoing form with a line that came from an
  // incoming one.
  void fillSource() {
    incoming = sourceForm("Gelen Ariza", 100, 30);
    sourceLine(incoming, "Gelen Ariza", "PARCA1", 60, QDateTime(QDate(2026, 11, 5), QTime()), 0, "False");
    sourceLine(incoming, "Gelen Ariza", "PARCA2", 40, QVariant(), 0, "False");
    source->exec(L("UPDATE Ariza_Alt SET Islem_Tarihi=NULL WHERE Mal_Kodu='PARCA2'"));
    for (const auto& [kisa, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 32.0}})
      source->exec(L("INSERT INTO Ariza_Kur (Islem_no, Kisaltma, Doviz, Kur) VALUES (:n, :k, :k, :r)"),
                   {{L("n"), incoming}, {L("k"), L(kisa)}, {L("r"), kur}});
    source->exec(L("INSERT INTO Ariza_Emanet (Sira_No, Urun, Miktar, Birim, Aciklama, Servis_Son_Durum) "
                   "VALUES (:n, 'ADAPTÖR', 1, 'Adet', 'O''NEIL', 'True')"),
                 {{L("n"), incoming}});
    source->exec(L("INSERT INTO Ariza_Masraf (Islem_no, Gider_Kodu, Gider_Adi, Aciklama, Ucret, Doviz) "
                   "VALUES (:n, 'G1', 'KARGO', 'GİDİŞ', 15, 'TL')"),
                 {{L("n"), incoming}});

    // Completed: its accessory is still copied.
    invoiced = sourceForm("Gelen Ariza", 200, 0);
    source->exec(L("UPDATE Ariza_Form SET Tamamlandi='True' WHERE Kayit_no=:n"), {{L("n"), invoiced}});
    source->exec(L("INSERT INTO Ariza_Emanet (Sira_No, Urun, Miktar, Birim, Servis_Son_Durum) "
                   "VALUES (:n, 'ÇANTA', 1, 'Adet', 'True')"),
                 {{L("n"), invoiced}});
    sourceLine(invoiced, "Gelen Ariza", "PARCA1", 200, QVariant(), 0, "False");
    firstInvoice = sourceInvoice(invoiced, 1001, "PARCA1", 2);
    sourceInvoice(invoiced, 1002, "PARCA2", 5);

    outgoing = sourceForm("Giden Arıza Formu", 100, 40);
    sourceLine(outgoing, "Giden Arıza Formu", "PARCA1", 100, QVariant(), 1, "DEĞİŞTİRİLDİ");
  }

  qint64 copy(qint64 form) {
    const qint64 n = Ariza_Formu_Aktar(*source, form, kAakMakine, repair);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return n;
  }
  int count(const char* sql, qint64 key) { return db->scalar(L(sql), {{L("n"), key}}).toInt(); }
  QVariant local(const char* column, qint64 key) {
    return db->scalar(L("SELECT %1 FROM Ariza_Form WHERE Kayit_no=:n").arg(L(column)), {{L("n"), key}});
  }
  // The form's own movement rows by their suffix ("ARI", "GARI").
  int movements(qint64 key, const char* suffix) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A=:k"),
                      {{L("k"), QString(local("Cari_Kod", key).toString() + QString::number(key) + L(suffix))}})
        .toInt();
  }
  int copiesOf(qint64 form) {
    return db->scalar(L("SELECT COUNT(*) FROM Ariza_Form WHERE Aktarim_Kayit_No=:n AND Aktarim_Makine=:m"),
                      {{L("n"), form}, {L("m"), kAakMakine}})
        .toInt();
  }
  int rows(const char* table) { return db->scalar(L("SELECT COUNT(*) FROM %1").arg(L(table))).toInt(); }
  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }

  QTemporaryDir sourceFolder;
  QString sourceString, sourceReport;
  std::unique_ptr<Connection> source;
  TFormAriza_Form* repair = nullptr;
  int forms = 0;
  qint64 incoming = 0, invoiced = 0, outgoing = 0, firstInvoice = 0;
};
BALMO_ON_BOTH_ENGINES(ArizaAktarimKopya);

}  // namespace

// The incoming form: header with its kind and the source's other numbers,
// empty dates empty, every child once, the source's rates, its charge and
// advance in its own movement, the mark; a second copy adds nothing.
TEST_P(ArizaAktarimKopya, AnIncomingFormArrivesWholeOnce) {
  const qint64 n = copy(incoming);
  ASSERT_GT(n, 0);
  EXPECT_EQ(local("Islem_Turu", n).toString(), L("Gelen Ariza"));
  EXPECT_EQ(local("Musteri_no", n).toString(), L("M1"));
  EXPECT_EQ(local("Yetkili", n).toString(), L("D'ARCY"));
  EXPECT_EQ(local("Gelis_Form", n).toLongLong(), 77);
  EXPECT_EQ(local("Adres_Kayit_No", n).toLongLong(), 5);
  EXPECT_TRUE(local("Teslim_Edilen", n).isNull());
  EXPECT_EQ(local("Tarih", n).toDateTime().date(), QDate(2026, 11, 2));
  EXPECT_DOUBLE_EQ(local("Servis_Ucr", n).toDouble(), 100);
  EXPECT_DOUBLE_EQ(local("Kalan_Ucr", n).toDouble(), 70);
  EXPECT_EQ(local("Aktarim_Kayit_No", n).toLongLong(), incoming);
  EXPECT_EQ(local("Aktarim_Makine", n).toString(), kAakMakine);

  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n", n), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n AND Sonuc_Tar IS NULL", n), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n AND Islem_Tarihi IS NULL", n), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n AND Satis_Islem_No=88", n), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Emanet WHERE Sira_No=:n AND Aciklama='O''NEIL'", n), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Masraf WHERE Islem_no=:n AND Gider_Kodu='G1'", n), 1);
  // One row per currency: the source's rate where it has one.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Kur WHERE Islem_no=:n AND Kisaltma='USD'", n), 1);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Kur FROM Ariza_Kur WHERE Islem_no=:n AND Kisaltma='USD'"), {{L("n"), n}}).toDouble(), 32);
  EXPECT_EQ(movements(n, "ARI"), 1);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kasa_Borc FROM Cari WHERE Ana_Table=:n AND Cari_Kodu_A LIKE '%ARI'"),
                              {{L("n"), double(n)}})
                       .toDouble(),
                   30);
  EXPECT_EQ(rows("Satis_Islem"), 0);
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  expectInvariants();

  EXPECT_EQ(copy(incoming), n);
  EXPECT_EQ(copiesOf(incoming), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n", n), 2);
  expectInvariants();
}

// The invoiced form gets the first invoice only, with all its lines (two of
// them with the same source), through the invoice window: its account rows
// and stock as for a typed invoice; the form posts no movement of its own.
TEST_P(ArizaAktarimKopya, AnInvoicedFormGetsItsFirstInvoiceAndNoMovementOfItsOwn) {
  const qint64 n = copy(invoiced);
  ASSERT_GT(n, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Ariza_Relation=:n", n), 1);
  EXPECT_EQ(rows("Satis_Islem"), 1);
  const qint64 fatura =
      db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Ariza_Relation=:n"), {{L("n"), n}}).toLongLong();
  EXPECT_EQ(db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), fatura}}).toDouble(),
            1001);
  EXPECT_EQ(db->scalar(L("SELECT Aciklama FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), fatura}}).toString(),
            L("O'NEIL"));
  EXPECT_EQ(db->scalar(L("SELECT Irs_Kayit_No FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), fatura}}).toLongLong(), 9);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No=:n", fatura), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No=:n AND Irsaliyeli=3 AND Iade_Birim='Parca'", fatura), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu='PARCA2'", 0), 0);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='PARCA1'")).toDouble(), -4);
  const double toplam =
      db->scalar(L("SELECT Genel_Toplam FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), fatura}}).toDouble();
  EXPECT_GT(toplam, 0);
  EXPECT_NEAR(db->scalar(L("SELECT SUM(COALESCE(Cari_Borc,0) - COALESCE(Cari_Alacak,0)) FROM Cari "
                           "WHERE Car_Kod='C1' AND Ana_Table=:k"),
                         {{L("k"), double(fatura)}})
                  .toDouble(),
              toplam, 0.005);
  EXPECT_EQ(movements(n, "ARI"), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE '%ARI'")).toInt(), 0);
  EXPECT_EQ(local("Aktarim_Kayit_No", n).toLongLong(), invoiced);
  EXPECT_EQ(local("Tamamlandi", n).toString(), L("True"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Emanet WHERE Sira_No=:n AND Urun='ÇANTA'", n), 1);
  EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
  expectInvariants();
}

// The outgoing form is copied with its own rules: its "GARI" movement and no
// incoming charge; its line keeps the source's incoming line number and
// writes nothing onto the line of that number here.
TEST_P(ArizaAktarimKopya, AnOutgoingFormGetsItsOwnMovement) {
  const qint64 gelen = copy(incoming);
  const qint64 n = copy(outgoing);
  ASSERT_GT(n, 0);
  EXPECT_EQ(local("Islem_Turu", n).toString(), L("Giden Arıza Formu"));
  EXPECT_EQ(movements(n, "GARI"), 1);
  EXPECT_EQ(movements(n, "ARI"), 0);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Cari_Alacak FROM Cari WHERE Cari_Kodu_A LIKE '%GARI'")).toDouble(), 100);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kasa_Alacak FROM Cari WHERE Cari_Kodu_A LIKE '%GARI'")).toDouble(), 40);
  EXPECT_DOUBLE_EQ(local("Kalan_Ucr", n).toDouble(), 60);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n AND Gelis_Form=1", n), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n AND Yapilan_Islem='DEĞİŞTİRİLDİ'", gelen), 0);
  expectInvariants();
}

// A failure in the middle of a form (a child the database refuses, a line
// of its invoice, the outgoing rules refusing a fee without a rate) leaves
// nothing of the form, its invoice, its movement or its mark; once the cause
// is gone the form is copied.
TEST_P(ArizaAktarimKopya, AFailureInTheMiddleLeavesNothingOfTheForm) {
  const struct {
    const char* what;
    const char* table;  // refused by a trigger; nullptr: no trigger
    std::function<qint64()> form;
    const char* message;  // a refusal of the rules; nullptr: a database error
  } cases[] = {
      {"accessory", "Ariza_Emanet", [this] { return incoming; }, nullptr},
      {"outgoing line", "Ariza_Alt", [this] { return outgoing; }, nullptr},
      {"outgoing rules", nullptr, [this] { return sourceForm("Giden Arıza Formu", 100, 0, 0); },
       "Lütfen Servis Kurunu Belirtiniz...!"},
      {"invoice line", "Satis_Alt", [this] { return invoiced; }, nullptr},
  };
  int triggers = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qint64 form = c.form();
    const QString trigger = L("aak_red%1").arg(++triggers);
    if (c.table) {
      if (GetParam() == Engine::SQLite) {
        db->exec(L("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'red'); END").arg(trigger, L(c.table)));
      } else {
        db->exec(L("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'red'; END $$ LANGUAGE plpgsql")
                     .arg(trigger));
        db->exec(L("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(trigger, L(c.table)));
      }
    }
    const int before = rows("Ariza_Form"), cari = rows("Cari"), kur = rows("Ariza_Kur"),
              satis = rows("Satis_Islem"), alt = rows("Ariza_Alt");
    QString refused;
    bool databaseError = false;
    {
      dialogs::Script quiet;
      try {
        copy(form);
      } catch (const UserError& e) {
        refused = e.message();
      } catch (const DatabaseError&) {
        databaseError = true;
      }
    }
    if (c.message)
      EXPECT_EQ(refused, L(c.message));
    else
      EXPECT_TRUE(databaseError);
    EXPECT_EQ(rows("Ariza_Form"), before);
    EXPECT_EQ(copiesOf(form), 0);
    EXPECT_EQ(rows("Cari"), cari);
    EXPECT_EQ(rows("Ariza_Kur"), kur);
    EXPECT_EQ(rows("Satis_Islem"), satis);
    EXPECT_EQ(rows("Ariza_Alt"), alt);
    EXPECT_EQ(windows::findOpen(L("TFormSatis_Islem")), nullptr);
    expectInvariants();
    if (c.table) {
      db->exec(GetParam() == Engine::SQLite ? L("DROP TRIGGER %1").arg(trigger)
                                            : L("DROP TRIGGER %1 ON %2").arg(trigger, L(c.table)));
      const qint64 n = copy(form);
      EXPECT_GT(n, 0);
      EXPECT_EQ(copiesOf(form), 1);
      expectInvariants();
    }
  }
}

namespace {

// Two workstations copying the same form of the same source at once: the
// second waits for the first's transaction and then finds the form marked,
// so the form arrives once. (SQLite writes one transaction at a time.)
TEST_P(ArizaAktarimKopya, TwoWorkstationsCopyingOneFormCopyItOnce) {
  if (GetParam() == Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  std::atomic<bool> holding{false};
  std::atomic<qint64> theirs{0};
  QString failure;
  // The other workstation's copy of the form: it holds the form's key while
  // it writes, and marks its copy last.
  auto other = [&] {
    try {
      Connection c(companyString);
      c.open();
      Transaction t(c);
      c.lockKeys(7406600, {kAakMakine + QLatin1Char('/') + QString::number(incoming)});
      holding = true;
      QThread::msleep(400);
      c.exec(L("INSERT INTO Ariza_Form (Islem_Turu, Musteri_no, Aktarim_Kayit_No, Aktarim_Makine) "
               "VALUES ('Gelen Ariza', 'M1', :k, :m)"),
             {{L("k"), incoming}, {L("m"), kAakMakine}});
      theirs = c.scalar(L("SELECT MAX(Kayit_no) FROM Ariza_Form")).toLongLong();
      t.commit();
    } catch (const DatabaseError& e) {
      failure = e.message();
      holding = true;
    }
  };
  std::unique_ptr<QThread> thread(QThread::create(other));
  thread->start();
  while (!holding.load()) QThread::yieldCurrentThread();
  const qint64 n = copy(incoming);
  ASSERT_TRUE(thread->wait(60000));
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  EXPECT_EQ(n, theirs.load());
  EXPECT_EQ(copiesOf(incoming), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:n", n), 0);
  // Another form of the same source is not held up by that key.
  EXPECT_GT(copy(outgoing), 0);
  EXPECT_EQ(copiesOf(outgoing), 1);
}

}  // namespace
