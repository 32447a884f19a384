// "&Faturalandır" on the delivery note opened as the program opens it, with
// a stand-in invoice window that records the request it gets: the checks
// that refuse (nothing written), the invoice written with its lines and
// rates and the note marked, the request the invoice window reads, a second
// conversion opening the first invoice (also one another workstation wrote
// after this one read the note), a failure midway leaving nothing,
// and no invoice without the invoice window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "data/DataModule1.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/DataControls.h"

namespace {

class IrsaliyeFatura : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoiceWindow();
    registerInvoiceDocumentRules();
    card(L("K1"));
    db->exec(L("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES ('K1', 'Adet', 1)"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Ali')"));
    db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 41, A_Fat_Bas = 70, Islem_Numarasi = 500"));
    savedDepo_ = Varsayilan_Depo_Kodu;
    Varsayilan_Depo_Kodu = L("MERKEZ");
  }
  void TearDown() override {
    Varsayilan_Depo_Kodu = savedDepo_;
    LinePickTest::TearDown();
  }

  // The invoice window's stand-in: a plain window, the request recorded.
  void registerInvoiceWindow() {
    windows::registerWindow(L("TFormSatis_Islem"), [this](const WindowRequest& r) -> QWidget* {
      requests << r;
      return new QWidget;
    });
  }

  // A saved note written directly with its rate row and two lines (the
  // second without a warehouse, numbered before the first) of 10 each,
  // without VAT: 50 in all.
  qint64 note(const char* kind, const SqlParams& more = {}) {
    SqlParams p{{L("Islem_Turu"), L(kind)},       {L("Musteri_No"), L("M1")},     {L("Ad"), L("Ali")},
                {L("Tarih"), QDate(2026, 12, 1)}, {L("Kalan_Banka"), L("False")}, {L("Irsaliye_No"), L("15")},
                {L("Kdv_Ayri"), L("B")},          {L("Toplam_Fiyat"), 50.0},      {L("Genel_Toplam"), 50.0}};
    for (const auto& m : more) {
      auto it = std::find_if(p.begin(), p.end(), [&m](const auto& d) { return d.first == m.first; });
      if (it != p.end())
        it->second = m.second;
      else
        p << m;
    }
    QStringList names, marks;
    for (const auto& [n, v] : p) names << n, marks << L(":") + n;
    db->exec(L("INSERT INTO Satis_Islem (%1) VALUES (%2)").arg(names.join(L(", ")), marks.join(L(", "))), p);
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1), (:h, 'USD', 30)"), {{L("h"), h}});
    line(h, kind, 20, "D1", 2, "Adet");
    line(h, kind, 10, "", 3, "Adet");
    return h;
  }
  void line(qint64 h, const char* kind, double sira, const char* depo, double miktar, const char* birim) {
    db->exec(
        L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
          "Sira_Numarasi, Depo, Stok, Genel_Islem, Tarih, Kdv_Dahil, Fiyat_Kur, Tutar, TLTutar, Y_TLTutar, Kalan) "
          "VALUES "
          "(:h, :t, 'K1', 'K1 adı', :m, :b, 10, :s, :d, 'EVET', :g, :tarih, 'Dahil Değil', 'TL', :m * 10, :m * 10, "
          ":m * 10, :m * 10)"),
        {{L("h"), h},
         {L("t"), L(kind)},
         {L("m"), miktar},
         {L("b"), L(birim)},
         {L("s"), sira},
         {L("d"), L(depo)},
         {L("g"), L("Çıkış")},
         {L("tarih"), QDateTime(QDate(2026, 12, 1), QTime(10, 30))}});
  }

  // The note window of the kind command, on its first note.
  TFormIrsaliye* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormIrsaliye* w = FormIrsaliye;
    if (w) showActive(w);
    return w;
  }
  int count(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toInt(); }
  QVariant noteValue(qint64 h, const char* field) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:h").arg(L(field)), {{L("h"), h}});
  }
  double counter(const char* name) { return db->scalar(L("SELECT %1 FROM Baslangic").arg(L(name))).toDouble(); }
  // The invoice headers written (the notes are not marked FATURALANDI).
  int invoices() { return count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Faturalandi='FATURALANDI'")); }

  QVector<WindowRequest> requests;

 private:
  QString savedDepo_;
};
BALMO_ON_BOTH_ENGINES(IrsaliyeFatura);

// The checks, in their order: no note number, a purchase note without an
// invoice number, a cancelled note, a gift note. Each tells the user and
// writes nothing; the first two move the focus to the box to fill in.
TEST_P(IrsaliyeFatura, ChecksRefuseAndWriteNothing) {
  const struct {
    const char* command;
    const char* kind;
    SqlParams more;
    const char* text;     // the box, or the notice
    const char* caption;  // nullptr: a notice
    const char* focus;    // the field box that takes the focus
  } cases[] = {
      {"ToptanAlrsaliyesi1Click",
       "Toptan Satış",
       {{L("Irsaliye_No"), L("0")}},
       "Lütfen İrsaliye Numarasını Giriniz...!",
       "İrsaliye",
       "Irsaliye_No"},
      {"ToptanAlrsaliyesi1Click",
       "Toptan Satış",
       {{L("Irsaliye_No"), QVariant()}},
       "Lütfen İrsaliye Numarasını Giriniz...!",
       "İrsaliye",
       "Irsaliye_No"},
      {"Alrsaliyesi2Click",
       "Alış",
       {{L("Fatura_No"), 0.0}},
       "Lütfen Fatura Numarasını Giriniz...!",
       "Fatura No",
       "Fatura_No"},
      {"ToptanAlrsaliyesi1Click",
       "Toptan Satış",
       {{L("Kalan_Banka"), L("True")}},
       "İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!",
       nullptr,
       nullptr},
      {"AlnanHediye1Click",
       "Alınan Hediye",
       {},
       "Alınan Hediye İrsaliyesinin Fatura Türü Yoktur, Faturalandırılamaz...!",
       "Faturalandır",
       nullptr},
  };
  mainWindow();
  for (const auto& c : cases) {
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* t : {"Satis_Islem", "Satis_Alt", "Islem_Kur"}) db->exec(L("DELETE FROM %1").arg(L(t)));
    const qint64 h = note(c.kind, c.more);
    TFormIrsaliye* w = open(c.command);
    ASSERT_NE(w, nullptr) << c.text;
    ASSERT_EQ(w->belge->kayitNo(), h) << c.text;
    w->Musteri_No->setFocus();
    NoticeRecorder notices;
    dialogs::Script script;
    w->Faturalandr1->trigger();
    if (c.caption) {
      ASSERT_EQ(script.shown().size(), 1) << c.text;
      EXPECT_EQ(script.shown().at(0).text, L(c.text));
      EXPECT_EQ(script.shown().at(0).caption, L(c.caption));
    } else {
      EXPECT_TRUE(script.shown().isEmpty()) << c.text;
      EXPECT_EQ(notices.notices, QStringList{L("İptal İrsaliye: ") + L(c.text)});
    }
    if (c.focus) {
      EXPECT_EQ(QApplication::focusWidget(),
                c.focus == std::string("Fatura_No") ? static_cast<QWidget*>(w->Fatura_No) : w->Irsaliye_No)
          << c.text;
    }
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 1) << c.text;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 2) << c.text;
    EXPECT_TRUE(noteValue(h, "Irs_Kayit_No").isNull()) << c.text;
    EXPECT_TRUE(requests.isEmpty()) << c.text;
  }
  EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), 41);
}

// A note becomes its invoice: numbered from the kind's counter (or by the
// number a purchase note carries, no counter moving), header and lines of
// the invoice kind, the rates copied, the lines in their order pointing
// back and moving no stock, an empty warehouse the default one; the note
// shows the invoice's number and date; the invoice window gets the request
// to show it.
TEST_P(IrsaliyeFatura, ANoteBecomesItsInvoice) {
  const struct {
    const char* command;
    const char* kind;
    double faturaNo;            // the note's
    const char* fatura;         // the invoice kind
    const char* pencere;        // the kind the request asks for
    double numara;              // the invoice's number
    double baslangic, aFatBas;  // the counters afterwards
  } cases[] = {
      {"ToptanAlrsaliyesi1Click", "Toptan Satış", 0, "Faturalı Toptan Satış", "Faturalı Toptan Satış", 42, 42, 70},
      {"Alrsaliyesi2Click", "Alış", 900, "Faturalı Alış", "Faturalı Alış", 900, 42, 70},
      {"Konsinyekrsaliyesi1Click", "Verilen Konsinye", 0, "Faturalı Toptan Satış", "", 43, 43, 70},
  };
  mainWindow();
  for (const auto& c : cases) {
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    requests.clear();
    const qint64 h = note(c.kind, {{L("Fatura_No"), c.faturaNo}});
    TFormIrsaliye* w = open(c.command);
    ASSERT_NE(w, nullptr) << c.kind;
    ASSERT_TRUE(w->belge->TableSatis_Isl_Irs.locate(L("Kayit_No"), h)) << c.kind;
    const double stokOnce = db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'")).toDouble();
    const double islemNo = counter("Islem_Numarasi");
    {
      dialogs::Script script;
      w->Faturalandr1->trigger();
      EXPECT_TRUE(script.shown().isEmpty()) << c.kind;
    }
    const qint64 f = noteValue(h, "Irs_Kayit_No").toLongLong();
    ASSERT_GT(f, h) << c.kind;
    auto inv = [&](const char* field) {
      return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No=:f").arg(L(field)), {{L("f"), f}});
    };
    EXPECT_EQ(inv("Islem_Turu").toString(), L(c.fatura)) << c.kind;
    EXPECT_DOUBLE_EQ(inv("Fatura_No").toDouble(), c.numara) << c.kind;
    EXPECT_EQ(inv("Fatura_Tarih").toDate(), QDate::currentDate()) << c.kind;
    EXPECT_EQ(inv("Fis_Turu").toString(), L("Fatura")) << c.kind;
    EXPECT_DOUBLE_EQ(inv("Taksit_Say").toDouble(), 1) << c.kind;
    EXPECT_DOUBLE_EQ(inv("Islem_Kayit_No").toDouble(), islemNo) << c.kind;
    EXPECT_DOUBLE_EQ(inv("Genel_Toplam").toDouble(), 50) << c.kind;
    EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), c.baslangic) << c.kind;
    EXPECT_DOUBLE_EQ(counter("A_Fat_Bas"), c.aFatBas) << c.kind;

    // The note: its number and date, shown in the window too.
    EXPECT_DOUBLE_EQ(noteValue(h, "Fatura_No").toDouble(), c.numara) << c.kind;
    EXPECT_EQ(noteValue(h, "Fatura_Tarih").toDate(), QDate::currentDate()) << c.kind;
    EXPECT_EQ(w->belge->kayitNo(), h) << c.kind;
    EXPECT_EQ(w->Fatura_No->text(), QString::number(c.numara)) << c.kind;
    EXPECT_TRUE(w->belge->faturalandi()) << c.kind;

    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No=:f"), {{L("f"), f}}), 2) << c.kind;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No=:f AND Kisaltma='USD' AND Kur=30"), {{L("f"), f}}),
              1)
        << c.kind;

    // The lines in the note's order, each pointing back at its note line.
    Dataset lines(&DataModule1->ADOZNT, L("SELECT * FROM Satis_Alt WHERE Islem_No=:f ORDER BY Kayit_No"));
    lines.setParam(L("f"), f);
    lines.open();
    ASSERT_EQ(lines.recordCount(), 2) << c.kind;
    const QStringList depolar{L("MERKEZ"), L("D1")};
    const QList<double> miktarlar{3, 2}, siralar{10, 20};
    for (int i = 0; i < 2; ++i, lines.next()) {
      EXPECT_EQ(textOf(lines, L("Islem_Turu")), L(c.fatura)) << c.kind;
      EXPECT_EQ(textOf(lines, L("Depo")), depolar[i]) << c.kind;
      EXPECT_DOUBLE_EQ(numberOf(lines, L("Sira_Numarasi")), siralar[i]) << c.kind;
      EXPECT_DOUBLE_EQ(numberOf(lines, L("Miktar")), miktarlar[i]) << c.kind;
      EXPECT_DOUBLE_EQ(numberOf(lines, L("Satir_Miktar")), -miktarlar[i]) << c.kind;
      EXPECT_EQ(textOf(lines, L("Ay")), TDataModule1::Ay_Kodu(QDate(2026, 12, 1))) << c.kind;
      EXPECT_EQ(textOf(lines, L("Stok")), L("HAYIR")) << c.kind;
      EXPECT_DOUBLE_EQ(numberOf(lines, L("Kalan_Miktar")), -1) << c.kind;
      EXPECT_EQ(qint64(numberOf(lines, L("Irsaliye_No"))), h) << c.kind;
      const qint64 kaynak = qint64(numberOf(lines, L("Irsaliyeli")));
      EXPECT_EQ(db->scalar(L("SELECT Sira_Numarasi FROM Satis_Alt WHERE Kayit_No=:k AND Islem_No=:h"),
                           {{L("k"), kaynak}, {L("h"), h}})
                    .toDouble(),
                siralar[i])
          << c.kind;
    }
    // The stock moved with the note only.
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'")).toDouble(), stokOnce) << c.kind;

    ASSERT_EQ(requests.size(), 1) << c.kind;
    const WindowRequest& r = requests.at(0);
    EXPECT_EQ(r.key.toLongLong(), f) << c.kind;
    EXPECT_EQ(r.kind, L(c.pencere)) << c.kind;
    EXPECT_EQ(r.owner, w) << c.kind;
    // Posted whole by the conversion: the window is asked for nothing else.
    EXPECT_TRUE(r.extra.isEmpty()) << c.kind;
  }
}

// Converting again only opens the first invoice; deleting that invoice
// frees the note, whose number the next invoice reuses.
TEST_P(IrsaliyeFatura, ASecondConversionOpensTheFirstInvoice) {
  const qint64 h = note("Toptan Satış");
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  w->Faturalandr1->trigger();
  const qint64 f = noteValue(h, "Irs_Kayit_No").toLongLong();
  ASSERT_GT(f, 0);
  {
    dialogs::Script script;
    w->Faturalandr1->trigger();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Information);
    EXPECT_EQ(script.shown().at(0).text, L("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"));
    EXPECT_EQ(script.shown().at(0).caption, L("Faturalı Kayıt"));
  }
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 4);
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests.at(1).key.toLongLong(), f);

  db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No=:f"), {{L("f"), f}});
  db->exec(L("DELETE FROM Satis_Islem WHERE Kayit_No=:f"), {{L("f"), f}});
  w->Faturalandr1->trigger();
  const qint64 f2 = noteValue(h, "Irs_Kayit_No").toLongLong();
  EXPECT_NE(f2, f);
  EXPECT_EQ(invoices(), 1);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No=:f"), {{L("f"), f2}}).toDouble(), 42);
  EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), 42);
}

// A note that another workstation invoiced after this window read it is
// not invoiced again: its conversion finds the invoice under the note's
// lock, says so, writes nothing and opens that invoice. On PostgreSQL the
// conversion waits for the other workstation's, which holds the note's row
// until it commits.
TEST_P(IrsaliyeFatura, ANoteInvoicedByAnotherWorkstationIsNotInvoicedAgain) {
  const qint64 h = note("Toptan Satış");
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  // The other workstation's invoice, and its mark on the note.
  const auto invoiceElsewhere = [h](Connection& c) {
    c.exec(L("INSERT INTO Satis_Islem (Islem_Turu, Faturalandi) VALUES ('Faturalı Toptan Satış', 'FATURALANDI')"));
    const qint64 f = c.scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    c.exec(L("UPDATE Satis_Islem SET Irs_Kayit_No = :f WHERE Kayit_No = :h"), {{L("f"), f}, {L("h"), h}});
    return f;
  };
  const bool postgres = GetParam() == Engine::PostgreSQL;
  const int satirlar = count(L("SELECT COUNT(*) FROM Satis_Alt"));
  const double sayac = counter("Fatura_Baslangic");
  std::atomic<qint64> baska{0};
  std::atomic<bool> waited{false};
  std::unique_ptr<OtherWorkstation> other;
  if (postgres) {
    const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
    other = std::make_unique<OtherWorkstation>(companyString, [&](Connection& c, OtherWorkstation& self) {
      Transaction t(c);
      c.exec(L("SELECT Kayit_No FROM Satis_Islem WHERE Kayit_No = :h FOR UPDATE"), {{L("h"), h}});
      baska = invoiceElsewhere(c);
      self.step = 1;
      waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
      t.commit();
    });
    ASSERT_TRUE(other->waitForStep(1));
  } else {
    baska = invoiceElsewhere(*db);
  }
  dialogs::Script script;
  w->Faturalandr1->trigger();
  if (other) {
    EXPECT_EQ(other->join(), "");
    EXPECT_TRUE(waited) << "the conversion did not wait for the note's row";
  }
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).text, L("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"));
  EXPECT_EQ(invoices(), 1);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), satirlar);
  EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), sayac);
  EXPECT_EQ(noteValue(h, "Irs_Kayit_No").toLongLong(), qint64(baska));
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests.at(0).key.toLongLong(), qint64(baska));
}

// Under a profile that posts the accounts the note's invoice has a whole
// voucher: the customer's accounting code, which a note does not keep,
// comes from the card (the invoice's checks ask for it), and each line's
// sales account from the note's line, so that the 50 TL debited to the
// customer are credited to the sales account.
TEST_P(IrsaliyeFatura, UnderAnAccountingProfileTheNotesInvoicePostsAWholeVoucher) {
  db->exec(L("DELETE FROM SistemMuh"));
  db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
  for (const char* kod : {"120", "120.01", "120.01.001", "600", "600.01", "600.01.001"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
  db->exec(L("UPDATE Fis_Turu SET Muhasebe_Enteg = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  db->exec(L("UPDATE Musteri SET Muh_Kod = '120.01.001' WHERE Musteri_No = 'M1'"));
  const qint64 h = note("Toptan Satış");
  db->exec(L("UPDATE Satis_Alt SET Krs_Muh_Kod = '600.01.001' WHERE Islem_No = :h"), {{L("h"), h}});
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  {
    NoticeRecorder panel;
    dialogs::Script script;
    w->Faturalandr1->trigger();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(panel.notices.isEmpty()) << panel.notices.join(L("; ")).toStdString();
  }
  const qint64 f = noteValue(h, "Irs_Kayit_No").toLongLong();
  ASSERT_GT(f, h);
  EXPECT_EQ(noteValue(f, "Muh_Kod").toString(), L("120.01.001"));
  QStringList voucher;
  QSqlQuery& q = db->run(L("SELECT a.Kod, SUM(a.Borc), SUM(a.Alacak) FROM Fis_Alt a JOIN Fis_Ana v ON v.Kayit_No = "
                           "a.Islem_No WHERE v.Balmo_Kayit_No = :f GROUP BY a.Kod ORDER BY a.Kod"),
                         {{L("f"), f}});
  while (q.next())
    voucher << L("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
  db->release(q);
  EXPECT_EQ(voucher, (QStringList{L("120.01.001 50 0"), L("600.01.001 0 50")}));
}

// A line the database refuses midway (a unit without a conversion) rolls
// everything back: no invoice, no lines or rates, the counters where they
// were, the note unmarked; no invoice window. Without the invoice window in
// the program the command says so and writes nothing either.
TEST_P(IrsaliyeFatura, AFailureOrAMissingInvoiceWindowWritesNothing) {
  const qint64 h = note("Toptan Satış");
  line(h, "Toptan Satış", 30, "D1", 1, "Koli");
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  const int kurlar = count(L("SELECT COUNT(*) FROM Islem_Kur"));
  const double islemNo = counter("Islem_Numarasi");
  for (const bool kayitli : {true, false}) {
    if (!kayitli) {
      db->exec(L("UPDATE Satis_Alt SET Miktar_Birim='Adet'"));
      windows::clearRegistry();
    }
    dialogs::Script script;
    w->Faturalandr1->trigger();
    ASSERT_EQ(script.shown().size(), 1) << kayitli;
    EXPECT_TRUE(script.shown().at(0).text.contains(kayitli ? L("Koli") : L("bu sürümünde henüz yok")))
        << script.shown().at(0).text.toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), 1) << kayitli;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), 3) << kayitli;
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Islem_Kur")), kurlar) << kayitli;
    EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), 41) << kayitli;
    EXPECT_DOUBLE_EQ(counter("Islem_Numarasi"), islemNo) << kayitli;
    EXPECT_TRUE(noteValue(h, "Irs_Kayit_No").isNull()) << kayitli;
    EXPECT_TRUE(noteValue(h, "Fatura_No").isNull()) << kayitli;
    EXPECT_FALSE(w->belge->faturalandi()) << kayitli;
    EXPECT_TRUE(w->Fatura_No->text().isEmpty()) << kayitli;
    EXPECT_TRUE(requests.isEmpty()) << kayitli;
  }
}

}  // namespace

namespace {

// An order handed to the note window: a new note of the window's kind for
// the order's customer, shipped, with a line for each order line still to
// deliver (its remainder), none for a line not to be delivered ("-") or
// delivered already; the lines move stock and make the note's totals.
TEST_P(IrsaliyeFatura, AnOrderBecomesANoteOfTheWindowsKind) {
  const qint64 eski = note("Toptan Satış");
  const qint64 o = note("Toptan Gelen Sipariş", {{L("Irsaliye_No"), QVariant()}, {L("Toplam_Fiyat"), 999.0}});
  db->exec(L("UPDATE Satis_Alt SET Iade = 1 WHERE Islem_No=:o AND Sira_Numarasi=20"), {{L("o"), o}});
  db->exec(L("UPDATE Satis_Alt SET Iade = 3 WHERE Islem_No=:o AND Sira_Numarasi=10"), {{L("o"), o}});
  line(o, "Toptan Gelen Sipariş", 30, "D1", 5, "Adet");
  db->exec(L("UPDATE Satis_Alt SET Hesapla = '-' WHERE Islem_No=:o AND Sira_Numarasi=30"), {{L("o"), o}});
  const qint64 kalan =
      db->scalar(L("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No=:o AND Sira_Numarasi=20"), {{L("o"), o}})
          .toLongLong();
  TFormIrsaliye* w = open("ToptanAlrsaliyesi1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), eski);
  const double stokOnce = db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'")).toDouble();
  {
    dialogs::Script script;
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "Siparis_Al", Q_ARG(qint64, o)));
    EXPECT_TRUE(script.shown().isEmpty());
  }
  const qint64 h = w->belge->kayitNo();
  ASSERT_GT(h, o);
  EXPECT_EQ(noteValue(h, "Islem_Turu").toString(), L("Toptan Satış"));
  EXPECT_EQ(noteValue(h, "Musteri_No").toString(), L("M1"));
  EXPECT_EQ(noteValue(h, "Irsaliye").toString(), L("İrsaliye"));
  EXPECT_EQ(noteValue(h, "Sevk").toString(), L("Sevk Edildi"));
  EXPECT_DOUBLE_EQ(noteValue(h, "Toplam_Fiyat").toDouble(), 10);

  Dataset lines(&DataModule1->ADOZNT, L("SELECT * FROM Satis_Alt WHERE Islem_No=:h"));
  lines.setParam(L("h"), h);
  lines.open();
  ASSERT_EQ(lines.recordCount(), 1);
  EXPECT_DOUBLE_EQ(numberOf(lines, L("Miktar")), 1);
  EXPECT_EQ(textOf(lines, L("Islem_Turu")), L("Toptan Satış"));
  EXPECT_EQ(textOf(lines, L("Stok")), L("EVET"));
  EXPECT_EQ(qint64(numberOf(lines, L("Irsaliyeli"))), kalan);
  EXPECT_EQ(qint64(numberOf(lines, L("Irsaliye_No"))), o);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu='K1'")).toDouble(), stokOnce - 1);
}

}  // namespace
