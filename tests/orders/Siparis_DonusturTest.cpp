// An order made into its invoice or delivery note, and a proforma into its
// invoice, from the windows' commands as the program opens them, on both
// engines: the kind and the counter of the new document, the open
// quantities taken once, what the order line counts as its invoice line
// changes and goes, the order's rates, the stock guard of the run, a
// run with nothing to take, and two workstations converting one order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopedValueRollback>
#include <functional>

#include "accounts/MusAra.h"
#include "data/Balmo_Language.h"
#include "data/Belge_Kopyala.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Siparis_Donusumu.h"
#include "data/Ticari_Belge.h"
#include "fixtures/Invariants.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/Satis_Islem.h"
#include "orders/OrderWindowFixture.h"
#include "orders/Siparis_Donustur.h"
#include "orders/Siparis_Penceresi.h"
#include "orders/Siparis_Toplam.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class SiparisDonustur : public OrderWindowTest {
 protected:
  void SetUp() override {
    OrderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 100, P_Fat_Bas = 200, A_Fat_Bas = 300, "
               "Irsaliye_Baslangic = 400"));
    // 10 of each in stock, as bought.
    db->exec(L("UPDATE Stok SET Gelen_Mal = 10, Kalan_Mal = 10"));
    db->exec(L("UPDATE Fis_Turu SET Cari_Entegre = 'True', Stok_Entegre = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
    settings(L("Faturalandi = 'FATURALANDI'"));
  }
  void TearDown() override {
    if (chart_) setAccountCodeMask(QString());
    OrderWindowTest::TearDown();
  }
  // A chart of accounts of lengths 3, 2 and 3 with the customer's account
  // 120.01.001, the VAT account 391.01.018 and the sales account
  // 600.01.001 of the 18 % rate, its mask in the code fields, and the
  // profile posting the accounts.
  void chart() {
    db->exec(L("DELETE FROM SistemMuh"));
    db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
    for (const char* kod :
         {"120", "120.01", "120.01.001", "391", "391.01", "391.01.018", "600", "600.01", "600.01.001"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // The 18 % rate's VAT and sales accounts.
    db->exec(L("DELETE FROM Kdv WHERE Kdv_Orani = 18"));
    db->exec(
        L("INSERT INTO Kdv (Kdv_Orani, Sat_Kdv_Kod, Sat_Krs_Kdv_Kod, Alis_Kdv_Kod, Alis_Krs_Kdv_Kod) "
          "VALUES (18, '391.01.018', '600.01.001', '391.01.018', '600.01.001')"));
    DataModule1->ADOQuerySistemMuh.close();
    setAccountCodeMask(TFormAnaForm::accountCodeMask(3, 2, 3, 0));
    chart_ = true;
    db->exec(L("UPDATE Fis_Turu SET Muhasebe_Enteg = 'True' WHERE Fis_Adi = 'FATURALANDI'"));
  }
  bool chart_ = false;
  void settings(const QString& set) {
    db->exec(L("UPDATE Sistem SET ") + set);
    DataModule2->TableSistem.requery();
  }
  // An order of the command's kind with lines of K1 of the given quantities.
  Siparis_Penceresi* order(const char* command, std::initializer_list<const char*> miktarlar) {
    Siparis_Penceresi* w = open(command);
    if (!w) return nullptr;
    newDocument(w);
    for (const char* m : miktarlar) newLine(w, m);
    return w;
  }
  // The newest header of a kind.
  qint64 newest(const QString& kind) {
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem WHERE Islem_Turu = :t"), {{L("t"), kind}})
        .toLongLong();
  }
  QVariant header(qint64 no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Satis_Islem WHERE Kayit_No = :k").arg(L(column)), {{L("k"), no}});
  }
  // The command run with its messages answered.
  static QStringList run(QAction* a) {
    dialogs::Script script;
    for (int i = 0; i < 3; ++i) script.answer(dialogs::Answer::Ok);
    a->trigger();
    QStringList said;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) said << s.caption + L(": ") + s.text;
    return said;
  }
  void closeAll() {
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // An invoice typed in the window the command opens: F8 with the customer
  // search closed, the customer as its choice writes it, F2. Its Kayit_No.
  qint64 typedInvoice(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (!w) return 0;
    showActive(w, w->Ad);
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_F8);
    }
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    EXPECT_EQ(h.state(), DatasetState::Insert);
    for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")}, {L("Ad"), L("Ali")}, {L("Cari_Kod"), L("M1")}})
      h.field(f).setValue(v);
    showActive(w, w->Belge_No);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown())
      ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    EXPECT_FALSE(h.editing());
    return w->belge->kayitNo();
  }
  double counter(const char* column) { return db->scalar(L("SELECT %1 FROM Baslangic").arg(L(column))).toDouble(); }
  QStringList registerRows() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Cins_No, Numara, Islem_Turu FROM Fat_Numarasi ORDER BY Numara"), {});
    while (q.next())
      out << L("%1|%2|%3").arg(q.value(0).toLongLong()).arg(q.value(1).toDouble()).arg(q.value(2).toString());
    db->release(q);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(SiparisDonustur);

// Each order kind becomes its invoice kind, numbered from its counter
// (the retail one from the wholesale series with Sira_Takip_Et), and its
// note kind from the note counter; each proforma its invoice kind, numbered
// by the invoice's own save. The new document opens in its window.
TEST_P(SiparisDonustur, EachKindBecomesItsDocumentNumberedFromItsCounter) {
  const struct {
    const char* command;
    bool fatura;
    const char* siraTakip;
    const char* kind;
    double no;  // Fatura_No, or Irsaliye_No for a note
  } cases[] = {
      {"ToptanVerilenSipari1Click", true, "False", "Faturalı Toptan Satış", 101},
      {"PerakendeVerilenSipari1Click", true, "False", "Faturalı Perakende Satış", 201},
      {"PerakendeVerilenSipari1Click", true, "True", "Faturalı Perakende Satış", 102},
      {"Al5Click", true, "False", "Faturalı Alış", 301},
      {"ToptanVerilenSipari1Click", false, "False", "Toptan Satış", 401},
      {"Al5Click", false, "False", "Alış", 402},
      {"TGProformaClick", true, "False", "Faturalı Toptan Satış", -1},
      {"dxBarButton3Click", true, "False", "Faturalı Alış", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.kind << " " << c.siraTakip);
    settings(L("Sira_Takip_Et = '%1'").arg(L(c.siraTakip)));
    Siparis_Penceresi* w = order(c.command, {"2"});
    ASSERT_NE(w, nullptr);
    const int before = frame->childWindows().size();
    const QStringList said = run(c.fatura ? w->Faturalandr1 : w->dxBarButton4);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
    const qint64 yeni = newest(L(c.kind));
    ASSERT_GT(yeni, 0);
    EXPECT_EQ(frame->childWindows().size(), before + 1);
    if (c.no > 0) {
      if (c.fatura)
        EXPECT_DOUBLE_EQ(header(yeni, "Fatura_No").toDouble(), c.no);
      else
        EXPECT_EQ(header(yeni, "Irsaliye_No").toString(), QString::number(qint64(c.no)));
      EXPECT_EQ(header(yeni, "Siparis_K").toString(), L("S"));
    } else {
      EXPECT_NE(header(yeni, "Siparis_K").toString(), L("S"));
    }
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), yeni}}).toDouble(),
                     2);
    closeAll();
  }
  const QStringList faults = fixtures::ledgerFaults(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Which counter numbers each invoice, typed in its window or made from an
// order, with numbering on (Sira_Takip_Et) and the one series
// (Tek_Fatura_Numarasi) off and on. Without it each kind keeps its own
// counter, a retail order's invoice the wholesale one. With it the company's
// own sale numbers follow one another on P_Fat_Bas (wholesale, retail, the
// purchase return, and the orders' invoices of the sale kinds), the
// purchases, typed or from a given order, on A_Fat_Bas. Only that counter
// moves, by one.
TEST_P(SiparisDonustur, EachInvoiceTypedOrFromAnOrderDrawsItsSeriesCounter) {
  const char* const sayaclar[] = {"Fatura_Baslangic", "P_Fat_Bas", "A_Fat_Bas", "A_I_Fat_Bas"};
  const struct {
    const char* tek;
    const char* command;
    bool fromOrder;
    const char* kind;
    double no;
    const char* sayac;
  } cases[] = {
      {"False", "ToptanSatFaturas1Click", false, "Faturalı Toptan Satış", 101, "Fatura_Baslangic"},
      {"False", "PerakendeFa1Click", false, "Faturalı Perakende Satış", 201, "P_Fat_Bas"},
      {"False", "MalAlFaturas1Click", false, "Faturalı Alış", 301, "A_Fat_Bas"},
      {"False", "MaladeAlFaturas1Click", false, "Faturalı Alış İade", 501, "A_I_Fat_Bas"},
      {"False", "ToptanVerilenSipari1Click", true, "Faturalı Toptan Satış", 101, "Fatura_Baslangic"},
      {"False", "PerakendeVerilenSipari1Click", true, "Faturalı Perakende Satış", 101, "Fatura_Baslangic"},
      {"False", "Al5Click", true, "Faturalı Alış", 301, "A_Fat_Bas"},
      {"True", "ToptanSatFaturas1Click", false, "Faturalı Toptan Satış", 201, "P_Fat_Bas"},
      {"True", "PerakendeFa1Click", false, "Faturalı Perakende Satış", 201, "P_Fat_Bas"},
      {"True", "MalAlFaturas1Click", false, "Faturalı Alış", 301, "A_Fat_Bas"},
      {"True", "MaladeAlFaturas1Click", false, "Faturalı Alış İade", 201, "P_Fat_Bas"},
      {"True", "ToptanVerilenSipari1Click", true, "Faturalı Toptan Satış", 201, "P_Fat_Bas"},
      {"True", "PerakendeVerilenSipari1Click", true, "Faturalı Perakende Satış", 201, "P_Fat_Bas"},
      {"True", "Al5Click", true, "Faturalı Alış", 301, "A_Fat_Bas"},
  };
  settings(L("Sira_Takip_Et = 'True', Hemen_Irs = 'False'"));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.kind << ", one series " << c.tek);
    settings(L("Tek_Fatura_Numarasi = '%1'").arg(L(c.tek)));
    db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 100, P_Fat_Bas = 200, A_Fat_Bas = 300, A_I_Fat_Bas = 500"));
    db->exec(L("DELETE FROM Fat_Numarasi"));
    if (c.fromOrder) {
      Siparis_Penceresi* w = order(c.command, {"2"});
      ASSERT_NE(w, nullptr);
      const QStringList said = run(w->Faturalandr1);
      EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
    } else {
      ASSERT_GT(typedInvoice(c.command), 0);
    }
    const qint64 yeni = newest(L(c.kind));
    ASSERT_GT(yeni, 0);
    EXPECT_DOUBLE_EQ(header(yeni, "Fatura_No").toDouble(), c.no);
    for (const char* s : sayaclar) {
      const double once = QLatin1String(s) == QLatin1String("Fatura_Baslangic") ? 100
                          : QLatin1String(s) == QLatin1String("P_Fat_Bas")      ? 200
                          : QLatin1String(s) == QLatin1String("A_Fat_Bas")      ? 300
                                                                                : 500;
      EXPECT_DOUBLE_EQ(counter(s), QLatin1String(s) == QLatin1String(c.sayac) ? once + 1 : once) << s;
    }
    closeAll();
  }
}

// With the one series, one workstation's typed wholesale invoice and a
// wholesale order's invoice take two numbers one after the other from
// P_Fat_Bas, though the wholesale counter stands on the same number, and
// the register of a company without a title holds both. Deleting the
// order's invoice (the latest) gives its number back to P_Fat_Bas alone;
// the next typed invoice takes it again, no number twice.
TEST_P(SiparisDonustur, UnderOneSeriesATypedAndAnOrdersInvoiceGetTwoNumbers) {
  const QScopedValueRollback<QString> unvan(Firma_Unvani, QString());
  settings(L("Tek_Fatura_Numarasi = 'True', Sira_Takip_Et = 'True', Hemen_Irs = 'False'"));
  db->exec(L("UPDATE Baslangic SET Fatura_Baslangic = 200, P_Fat_Bas = 200"));
  const qint64 yazilan = typedInvoice("ToptanSatFaturas1Click");
  ASSERT_GT(yazilan, 0);
  EXPECT_DOUBLE_EQ(header(yazilan, "Fatura_No").toDouble(), 201);
  closeAll();

  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"2"});
  ASSERT_NE(w, nullptr);
  {
    const QStringList said = run(w->Faturalandr1);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }
  const qint64 donusen = newest(Islem_Faturali_Toptan_Satis);
  ASSERT_NE(donusen, yazilan);
  EXPECT_DOUBLE_EQ(header(donusen, "Fatura_No").toDouble(), 202);
  EXPECT_EQ(header(donusen, "Siparis_K").toString(), L("S"));
  EXPECT_DOUBLE_EQ(counter("P_Fat_Bas"), 202);
  EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), 200);
  EXPECT_EQ(registerRows(), (QStringList{L("%1|201|Satış").arg(yazilan), L("%1|202|Satış").arg(donusen)}));

  // "Fatura Sil (Ctrl+F10)" in the order's invoice, the window the
  // conversion opened.
  TFormSatis_Islem* fatura = FormSatis_Islem;
  ASSERT_NE(fatura, nullptr);
  ASSERT_EQ(fatura->belge->kayitNo(), donusen);
  showActive(fatura, fatura->Ad);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), donusen}}), 0);
  EXPECT_DOUBLE_EQ(counter("P_Fat_Bas"), 201);
  EXPECT_DOUBLE_EQ(counter("Fatura_Baslangic"), 200);
  EXPECT_EQ(registerRows(), QStringList{L("%1|201|Satış").arg(yazilan)});
  closeAll();

  const qint64 sonraki = typedInvoice("ToptanSatFaturas1Click");
  EXPECT_DOUBLE_EQ(header(sonraki, "Fatura_No").toDouble(), 202);
  EXPECT_DOUBLE_EQ(header(yazilan, "Fatura_No").toDouble(), 201);
}

// An order line of 10 with 4 delivered gives a line of 6 and is delivered
// whole; the order's next run finds nothing to take. An invoice then a note:
// the note takes only the lines added after the invoice.
TEST_P(SiparisDonustur, OpenQuantitiesAreTakenOnce) {
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"10"});
  ASSERT_NE(w, nullptr);
  const qint64 satir = valueOf(w->belge->TableSatis_Alt_Irs, L("Kayit_No")).toLongLong();
  db->exec(L("UPDATE Satis_Alt SET Iade = 4 WHERE Kayit_No = :k"), {{L("k"), satir}});
  w->belge->TableSatis_Alt_Irs.requery();
  {
    const QStringList said = run(w->Faturalandr1);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }
  const qint64 fatura = newest(Islem_Faturali_Toptan_Satis);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), fatura}}).toDouble(), 6);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), fatura}}).toDouble(), 6);
  EXPECT_EQ(db->scalar(L("SELECT Iade_Kayit_No FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), fatura}}).toLongLong(),
            satir);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}).toDouble(), 10);
  EXPECT_DOUBLE_EQ(numberOf(w->belge->TableSatis_Alt_Irs, L("Iade")), 10);

  const int faturalar = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt();
  EXPECT_EQ(run(w->Faturalandr1), QStringList{L("Sipariş Fişi: Karşılanmayan Sipariş Kaydına Rastlanamadı...!")});
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), faturalar);

  showActive(w, w->DBGrid1->view());
  newLine(w, "3", "K2");
  EXPECT_TRUE(run(w->dxBarButton4).isEmpty());
  const qint64 irsaliye = newest(Islem_Toptan_Satis);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), irsaliye}}).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Mal_Kodu FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), irsaliye}}).toString(),
            L("K2"));
}

// An order line of 5 made into an invoice, under the profile that moves
// stock and under one that does not: the invoice line lowered to 3 leaves 2
// open on the order, raised to 8 delivers the order's 5 and no more (the
// line counts the 5 it took), lowered to 3 again leaves 2 open, which a
// delivery note then takes. The line deleted, given another item, or the
// invoice cancelled or deleted: the invoice's 3 are open again, the note's 2
// stay taken. The stock follows the invoice line only under the stock
// profile; the note moves its 2.
TEST_P(SiparisDonustur, TheOrderLineCountsWhatItsInvoiceLineDelivers) {
  db->exec(L("UPDATE Stok SET Gelen_Mal = 0, Kalan_Mal = 0"));
  const struct {
    const char* what;
    std::function<void(TFormSatis_Islem*)> run;
  } ends[] = {
      {"line deleted", [](TFormSatis_Islem* f) { f->Sil2->trigger(); }},
      {"item changed",
       [](TFormSatis_Islem* f) {
         Dataset& l = f->belge->TableSatis_Alt_Irs;
         l.edit();
         l.field(L("Mal_Kodu")).setValue(L("K2"));
         l.post();
       }},
      {"invoice cancelled", [](TFormSatis_Islem* f) { f->ptallemi1->trigger(); }},
      {"invoice deleted", [](TFormSatis_Islem* f) { f->Sil1->trigger(); }},
  };
  auto iade = [&](qint64 k) {
    return db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), k}}).toDouble();
  };
  auto kalan = [&] { return db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(); };
  auto sound = [&](const char* step) {
    const QStringList faults = fixtures::stockTotalFaults(*db) + fixtures::warehouseTotalFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << step << ": " << faults.join('\n').toStdString();
  };
  for (const char* stokEntegre : {"True", "False"}) {
    const bool stoklu = stokEntegre == std::string("True");
    db->exec(L("UPDATE Fis_Turu SET Stok_Entegre = :s WHERE Fis_Adi = 'FATURALANDI'"), {{L("s"), L(stokEntegre)}});
    for (const auto& end : ends) {
      SCOPED_TRACE(testing::Message() << "Stok_Entegre " << stokEntegre << ", " << end.what);
      const double k0 = kalan();  // the notes of the runs before
      Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"5"});
      ASSERT_NE(w, nullptr);
      const qint64 siparisSatiri = valueOf(w->belge->TableSatis_Alt_Irs, L("Kayit_No")).toLongLong();
      const QList<QWidget*> before = frame->childWindows();
      ASSERT_TRUE(run(w->Faturalandr1).isEmpty());
      TFormSatis_Islem* f = nullptr;
      for (QWidget* c : frame->childWindows())
        if (!before.contains(c)) f = qobject_cast<TFormSatis_Islem*>(c);
      ASSERT_NE(f, nullptr);
      Dataset& l = f->belge->TableSatis_Alt_Irs;
      ASSERT_EQ(l.recordCount(), 1);
      const qint64 satir = valueOf(l, L("Kayit_No")).toLongLong();
      EXPECT_EQ(textOf(l, L("Stok")), stoklu ? L("EVET") : L("HAYIR"));
      EXPECT_DOUBLE_EQ(iade(siparisSatiri), 5);
      EXPECT_DOUBLE_EQ(kalan() - k0, stoklu ? -5 : 0);
      const struct { double miktar, siparisIade, satirIade; } adimlar[] = {{3, 3, 3}, {8, 5, 5}, {3, 3, 3}};
      for (const auto& a : adimlar) {
        SCOPED_TRACE(a.miktar);
        l.edit();
        l.field(L("Miktar")).setValue(a.miktar);
        l.post();
        EXPECT_DOUBLE_EQ(iade(siparisSatiri), a.siparisIade);
        EXPECT_DOUBLE_EQ(iade(satir), a.satirIade);
        EXPECT_DOUBLE_EQ(kalan() - k0, stoklu ? -a.miktar : 0);
        sound("quantity");
      }
      ASSERT_TRUE(run(w->dxBarButton4).isEmpty());
      EXPECT_DOUBLE_EQ(iade(siparisSatiri), 5);
      EXPECT_DOUBLE_EQ(kalan() - k0, (stoklu ? -3 : 0) - 2);
      sound("the rest delivered");
      {
        dialogs::Script script;
        for (int i = 0; i < 3; ++i) script.answer(dialogs::Answer::Yes);
        end.run(f);
      }
      EXPECT_DOUBLE_EQ(iade(siparisSatiri), 2);
      EXPECT_DOUBLE_EQ(kalan() - k0, -2);
      sound(end.what);
      closeAll();
    }
  }
}

// With stock not to go below zero, two lines of 6 on a stock of 10: the
// first goes, the second is refused with its notice and stays open; 10 on
// 10 leaves exactly 0 and goes. Refused whole, nothing is written and no
// number used. A cancelled order is not converted.
TEST_P(SiparisDonustur, TheStockGuardCountsTheRunsTakes) {
  settings(L("Sifir_Alti = 'İzin Verme'"));
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"6", "6"});
  ASSERT_NE(w, nullptr);
  {
    NoticeRecorder notices;
    const QStringList said = run(w->Faturalandr1);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
    EXPECT_EQ(notices.notices, QStringList{L("Eksi Stok: Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!")});
  }
  const qint64 fatura = newest(Islem_Faturali_Toptan_Satis);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), fatura}}).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k AND Iade = 0"),
                       {{L("k"), w->belge->kayitNo()}})
                .toInt(),
            1);
  // The rest does not fit the 4 left: nothing is made, no number drawn.
  const double sayac = db->scalar(L("SELECT Fatura_Baslangic FROM Baslangic")).toDouble();
  const int belgeler = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt();
  EXPECT_EQ(run(w->Faturalandr1), QStringList{L("Sipariş Fişi: Karşılanmayan Sipariş Kaydına Rastlanamadı...!")});
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), belgeler);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fatura_Baslangic FROM Baslangic")).toDouble(), sayac);

  closeAll();
  Siparis_Penceresi* tam = open("ToptanVerilenSipari1Click");
  ASSERT_NE(tam, nullptr);
  newDocument(tam);
  newLine(tam, "10", "K2");
  {
    const QStringList said = run(tam->dxBarButton4);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K2'")).toDouble(), 0);

  tam->ptallemi1->trigger();
  EXPECT_EQ(run(tam->Faturalandr1),
            QStringList{L("İptal Sipariş: İptal Edilmiş Sipariş Faturaya Dönüştürülemez ...!")});
}

// The order's rates go over those the new invoice starts with: one row a
// currency, at the order's rate.
TEST_P(SiparisDonustur, TheOrdersRatesWin) {
  currencies();
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"1"});
  ASSERT_NE(w, nullptr);
  db->exec(L("UPDATE Islem_Kur SET Kur = 31 WHERE Islem_No = :k AND Kisaltma = 'USD'"), {{L("k"), w->belge->kayitNo()}});
  EXPECT_TRUE(run(w->Faturalandr1).isEmpty());
  const qint64 fatura = newest(Islem_Faturali_Toptan_Satis);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :k AND Kisaltma = 'USD'"), {{L("k"), fatura}})
                .toInt(),
            1);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kur FROM Islem_Kur WHERE Islem_No = :k AND Kisaltma = 'USD'"),
                              {{L("k"), fatura}})
                       .toDouble(),
                   31);
}

// A line the database refuses midway leaves nothing of the run: no
// document, no number drawn, nothing marked delivered on the order.
TEST_P(SiparisDonustur, AnErrorMidwayLeavesNothing) {
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"2", "3"});
  ASSERT_NE(w, nullptr);
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Uc_Reddi BEFORE INSERT ON Satis_Alt WHEN NEW.Miktar = 3 "
               "BEGIN SELECT RAISE(ABORT, 'dur'); END"));
  } else {
    db->exec(L("CREATE FUNCTION Uc_Reddi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "IF NEW.Miktar = 3 THEN RAISE EXCEPTION 'dur'; END IF; RETURN NEW; END $$"));
    db->exec(L("CREATE TRIGGER Uc_Reddi BEFORE INSERT ON Satis_Alt FOR EACH ROW EXECUTE FUNCTION Uc_Reddi()"));
  }
  const int belgeler = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt();
  const int satirlar = db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt();
  const double sayac = db->scalar(L("SELECT Fatura_Baslangic FROM Baslangic")).toDouble();
  EXPECT_FALSE(run(w->Faturalandr1).isEmpty());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), belgeler);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), satirlar);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fatura_Baslangic FROM Baslangic")).toDouble(), sayac);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT SUM(Iade) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), w->belge->kayitNo()}})
                       .toDouble(),
                   0);
}

// A company without a default posting profile (a new one leaves
// Sistem.Faturalandi empty) or with one that names no Fis_Turu row: every
// conversion into an invoice is refused as a typed invoice without a
// profile is, and nothing is written: no invoice, no counter moved, the
// order's lines still open, no stock moved.
TEST_P(SiparisDonustur, WithoutAPostingProfileNoInvoiceIsWritten) {
  const struct {
    const char* command;
    const char* kind;
  } cases[] = {
      {"ToptanVerilenSipari1Click", "Faturalı Toptan Satış"},
      {"Al5Click", "Faturalı Alış"},
      {"TGProformaClick", "Faturalı Toptan Satış"},
  };
  for (const char* profil : {"''", "'YOK'"}) {
    settings(L("Faturalandi = %1").arg(L(profil)));
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.command << " " << profil);
      Siparis_Penceresi* w = order(c.command, {"2"});
      ASSERT_NE(w, nullptr);
      const int belgeler = count(L("SELECT COUNT(*) FROM Satis_Islem"));
      const QString sayaclar =
          L("SELECT Fatura_Baslangic || '/' || P_Fat_Bas || '/' || A_Fat_Bas || '/' || "
            "Islem_Numarasi FROM Baslangic");
      const QString once = db->scalar(sayaclar).toString();
      EXPECT_EQ(run(w->Faturalandr1), QStringList{L("Fiş Türü: Lütfen Fiş Türünü Belirleyiniz...!")});
      EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), belgeler);
      EXPECT_EQ(db->scalar(sayaclar).toString(), once);
      EXPECT_DOUBLE_EQ(
          db->scalar(L("SELECT SUM(Iade) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), w->belge->kayitNo()}})
              .toDouble(),
          0);
      EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 10);
      closeAll();
    }
  }
}

// Under a profile that posts stock, the account and the accounts, an
// order's invoice is whole when the conversion ends, as a typed one: 3 of
// K1 at 10 TL plus 18 % VAT leave stock, the customer owes 35.40 in the
// instalment, the account's accounting code comes from the card, and the
// voucher's customer line carries 35.40. A second run posts nothing again.
TEST_P(SiparisDonustur, AnOrdersInvoiceIsPostedWhole) {
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"3"});
  ASSERT_NE(w, nullptr);
  chart();
  db->exec(L("UPDATE Musteri SET Muh_Kod = '120.01.001' WHERE Musteri_No = 'M1'"));
  {
    NoticeRecorder panel;
    const QStringList said = run(w->Faturalandr1);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
    EXPECT_TRUE(panel.notices.isEmpty()) << panel.notices.join(L("; ")).toStdString();
  }
  const qint64 f = newest(Islem_Faturali_Toptan_Satis);
  ASSERT_GT(f, 0);
  const SqlParams p{{L("f"), f}};
  EXPECT_EQ(header(f, "Faturalandi").toString(), L("FATURALANDI"));
  EXPECT_EQ(header(f, "Muh_Kod").toString(), L("120.01.001"));
  EXPECT_EQ(db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Islem_No = :f"), p).toString(), L("EVET"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 7);
  EXPECT_NEAR(header(f, "Genel_Toplam").toDouble(), 35.40, 1e-9);
  EXPECT_NEAR(db->scalar(L("SELECT SUM(Miktar) FROM Taksitler WHERE Islem_No = :f"), p).toDouble(), 35.40, 1e-9);
  EXPECT_NEAR(db->scalar(L("SELECT SUM(a.Borc) FROM Fis_Alt a JOIN Fis_Ana v ON v.Kayit_No = a.Islem_No "
                           "WHERE v.Balmo_Kayit_No = :f AND a.Kod = '120.01.001'"),
                         p)
                  .toDouble(),
              35.40, 1e-9);
  // The order is delivered; nothing is left to convert.
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT SUM(Iade) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), w->belge->kayitNo()}}).toDouble(),
      3);
  EXPECT_EQ(run(w->Faturalandr1), QStringList{L("Sipariş Fişi: Karşılanmayan Sipariş Kaydına Rastlanamadı...!")});
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 7);
  const QStringList faults = fixtures::ledgerFaults(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A posting the invoice's rules refuse inside the conversion (accounting
// on, the customer's card without its accounting code) takes the whole run
// back: no invoice, no counter, no stock moved, the order still open.
TEST_P(SiparisDonustur, ARefusedPostingLeavesNeitherInvoiceNorOrderChanges) {
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"3"});
  ASSERT_NE(w, nullptr);
  chart();
  const int belgeler = count(L("SELECT COUNT(*) FROM Satis_Islem"));
  const int taksitler = count(L("SELECT COUNT(*) FROM Taksitler"));
  const double sayac = db->scalar(L("SELECT Fatura_Baslangic FROM Baslangic")).toDouble();
  NoticeRecorder panel;
  EXPECT_TRUE(run(w->Faturalandr1).isEmpty());
  EXPECT_TRUE(
      panel.notices.contains(L("Muhasebe Kod Eksikliği: Fatura İçin Cari Hesap Koduna Ait Muhasebe Kodunu "
                               "Belirtmeden Kaydedemezsiniz...!")))
      << panel.notices.join(L("; ")).toStdString();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), belgeler);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Taksitler")), taksitler);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Fatura_Baslangic FROM Baslangic")).toDouble(), sayac);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), 10);
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT SUM(Iade) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), w->belge->kayitNo()}}).toDouble(),
      0);
}

// Two workstations converting one order at once deliver it once: the
// order line is locked while it is taken, the later run finds it taken.
TEST_P(SiparisDonustur, TwoWorkstationsConvertingOneOrderDeliverItOnce) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a second workstation needs PostgreSQL";
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"5"});
  ASSERT_NE(w, nullptr);
  const qint64 satir = valueOf(w->belge->TableSatis_Alt_Irs, L("Kayit_No")).toLongLong();
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<bool> waited{false};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), satir}});
    c.exec(L("UPDATE Satis_Alt SET Iade = 5 WHERE Kayit_No = :k"), {{L("k"), satir}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  const int belgeler = db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt();
  run(w->dxBarButton4);
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited) << "the conversion did not wait for the order line";
  // The other workstation took it all: no note was made.
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), belgeler);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}).toDouble(), 5);
}

// A line another workstation adds to the order while its conversion waits
// for the counters is not taken by that conversion, which locked the items
// of the lines it read before it waited and takes those alone (taking the
// new one would lock its item late, out of the shared order); the line
// stays open, and the next conversion takes it.
TEST_P(SiparisDonustur, ALineAddedWhileTheConversionWaitsStaysOpenForTheNext) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a second workstation needs PostgreSQL";
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"2"});
  ASSERT_NE(w, nullptr);
  const qint64 siparis = w->belge->kayitNo();
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<bool> waited{false};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    // A save drawing a number holds the counters' row.
    c.exec(L("SELECT Kayit_no FROM Baslangic FOR UPDATE"));
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    c.exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Iade, Miktar_Birim, Fiyat, "
             "Fiyat_Kur, Kdv_Dahil, KDV_O, Sira_Numarasi, Hesapla) "
             "VALUES (:s, 'Toptan Gelen Sipariş', 'K2', 'Armut', 3, 0, 'Adet', 10, 'TL', 'Dahil Değil', 18, 99, '+')"),
           {{L("s"), siparis}});
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  EXPECT_TRUE(run(w->Faturalandr1).isEmpty());
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited) << "the conversion did not wait for the counters";
  const qint64 ilk = newest(Islem_Faturali_Toptan_Satis);
  const auto taken = [&](qint64 fatura) {
    return db
        ->scalar(L("SELECT STRING_AGG(Mal_Kodu || ' ' || CAST(Miktar AS TEXT), ', ') FROM Satis_Alt "
                   "WHERE Islem_No = :f"),
                 {{L("f"), fatura}})
        .toString();
  };
  EXPECT_EQ(taken(ilk), L("K1 2"));
  EXPECT_DOUBLE_EQ(
      db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Islem_No = :s AND Mal_Kodu = 'K2'"), {{L("s"), siparis}})
          .toDouble(),
      0);
  w->belge->TableSatis_Alt_Irs.requery();
  EXPECT_TRUE(run(w->Faturalandr1).isEmpty());
  const qint64 ikinci = newest(Islem_Faturali_Toptan_Satis);
  EXPECT_GT(ikinci, ilk);
  EXPECT_EQ(taken(ikinci), L("K2 3"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :s AND Iade <> Miktar"), {{L("s"), siparis}})
                .toInt(),
            0);
}

// "Siparişlendir": a proforma becomes an order of its kind numbered from
// the order counter, today, with its lines but those marked "-", each
// naming its proforma line and nothing delivered; pressed again it only
// opens that order; its order deleted, the next press makes a new one.
// Closing the proforma closes the order window it opened.
TEST_P(SiparisDonustur, AProformaBecomesAnOrderOnce) {
  db->exec(L("UPDATE Baslangic SET Alinan_Siparis = 50"));
  Siparis_Penceresi* w = order("dxBarButton2Click", {"2", "3"});
  ASSERT_NE(w, nullptr);
  const qint64 proforma = w->belge->kayitNo();
  db->exec(L("UPDATE Satis_Alt SET Hesapla = '-' WHERE Islem_No = :p AND Miktar = 3"), {{L("p"), proforma}});
  const qint64 satir =
      db->scalar(L("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No = :p AND Miktar = 2"), {{L("p"), proforma}})
          .toLongLong();
  const int pencereler = frame->childWindows().size();
  EXPECT_TRUE(run(w->dxBarButton7).isEmpty());
  const qint64 siparis = newest(Islem_Perakende_Gelen_Siparis);
  ASSERT_GT(siparis, 0);
  EXPECT_EQ(header(siparis, "Sip_No").toString(), L("51"));
  EXPECT_EQ(header(siparis, "Sip_Tar").toDate(), QDate::currentDate());
  EXPECT_EQ(header(siparis, "Irsaliye").toString(), L("Sipariş"));
  EXPECT_EQ(header(proforma, "Irs_Kayit_No").toLongLong(), siparis);
  Dataset lines(&DataModule1->ADOZNT, L("SELECT * FROM Satis_Alt WHERE Islem_No = :k"));
  lines.setParam(L("k"), siparis);
  lines.open();
  ASSERT_EQ(lines.recordCount(), 1);
  EXPECT_DOUBLE_EQ(numberOf(lines, L("Miktar")), 2);
  EXPECT_DOUBLE_EQ(numberOf(lines, L("Iade")), 0);
  EXPECT_EQ(qint64(numberOf(lines, L("Irsaliyeli"))), satir);
  EXPECT_EQ(qint64(numberOf(lines, L("Irsaliye_No"))), proforma);
  EXPECT_EQ(textOf(lines, L("Islem_Turu")), Islem_Perakende_Gelen_Siparis);
  EXPECT_EQ(frame->childWindows().size(), pencereler + 1);
  // The order window opened is captioned by the order's kind.
  {
    Siparis_Penceresi* acilan = nullptr;
    for (QWidget* c : frame->childWindows())
      if (auto* o = qobject_cast<Siparis_Penceresi*>(c); o && !o->proforma()) acilan = o;
    ASSERT_NE(acilan, nullptr);
    EXPECT_EQ(acilan->windowTitle(), Islem_Perakende_Gelen_Siparis);
    EXPECT_EQ(acilan->belge->kayitNo(), siparis);
  }

  EXPECT_EQ(run(w->dxBarButton7), QStringList{L("Faturalı Kayıt: Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!")});
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = :t"), {{L("t"), Islem_Perakende_Gelen_Siparis}})
                .toInt(),
            1);
  db->exec(L("DELETE FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), siparis}});
  db->exec(L("DELETE FROM Satis_Islem WHERE Kayit_No = :k"), {{L("k"), siparis}});
  EXPECT_TRUE(run(w->dxBarButton7).isEmpty());
  EXPECT_GT(newest(Islem_Perakende_Gelen_Siparis), siparis);
  EXPECT_EQ(header(newest(Islem_Perakende_Gelen_Siparis), "Sip_No").toString(), L("52"));

  // The order windows it opened go with the proforma's.
  QPointer<Siparis_Penceresi> acilan;
  for (QWidget* c : frame->childWindows())
    if (auto* o = qobject_cast<Siparis_Penceresi*>(c); o && !o->proforma()) acilan = o;
  ASSERT_FALSE(acilan.isNull());
  closeWindow(w);
  for (int i = 0; i < 3; ++i) QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(acilan.isNull());
}

// The invoice search's "Proforma Kopyala" copies a document into a new
// proforma of the window that asked, numbered from its counter.
TEST_P(SiparisDonustur, ACopyFromTheSearchIsANewProformaOfTheWindow) {
  db->exec(L("UPDATE Baslangic SET Gelen_Prof = 70"));
  Siparis_Penceresi* kaynak = order("TGProformaClick", {"4"});
  ASSERT_NE(kaynak, nullptr);
  const qint64 eski = kaynak->belge->kayitNo();
  Siparis_Penceresi* w = open("TGProformaClick");
  ASSERT_NE(w, nullptr);
  WindowRequest r{L("TFormProforma")};
  r.owner = w;
  r.mode = L("Copy");
  r.extra.insert(L("Kopyalanacak_Kayit_No"), eski);
  const int pencereler = frame->childWindows().size();
  windows::open(r);
  EXPECT_EQ(frame->childWindows().size(), pencereler);
  const qint64 kopya = w->belge->kayitNo();
  ASSERT_GT(kopya, eski);
  EXPECT_DOUBLE_EQ(header(kopya, "Prof_No").toDouble(), 72);  // 71 went to the first proforma
  EXPECT_EQ(header(kopya, "Islem_Turu").toString(), Islem_Toptan_Gelen_Proforma_Fatura);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), kopya}}).toDouble(), 4);
  EXPECT_GT(db->scalar(L("SELECT COUNT(*) FROM Islem_Kur WHERE Islem_No = :k"), {{L("k"), kopya}}).toInt(), 0);
}

// "Alınan Siparişi Verilene Dönüştür": a received order of three lines
// becomes a given order for the chosen supplier, lines coming in with
// nothing delivered, without an order number, with its own internal
// number; run twice, two orders.
TEST_P(SiparisDonustur, AReceivedOrderIsPassedToASupplier) {
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Tel) VALUES ('T1', 'Tedarik', 'T1', '555')"));
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"1", "2", "3"});
  ASSERT_NE(w, nullptr);
  const qint64 kaynak = w->belge->kayitNo();
  const auto pass = [&] {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      auto* f = qobject_cast<TFormMusAra*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      retype(f->EditMusNo, L("T1"));
      f->accept();
      return f->result();
    });
    w->dxBarButton13->trigger();
    QStringList said;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) said << s.caption + L(": ") + s.text;
    EXPECT_EQ(said, QStringList{L("Sipariş Dönüştürme: Sipariş Dönüştürme İşlemi Başarıyla Tamamlandı...!")});
    return newest(Islem_Verilen_Siparis);
  };
  const qint64 yeni = pass();
  ASSERT_GT(yeni, kaynak);
  EXPECT_EQ(header(yeni, "Musteri_No").toString(), L("T1"));
  EXPECT_EQ(header(yeni, "Cari_Kod").toString(), L("T1"));
  EXPECT_EQ(header(yeni, "Telefon").toString(), L("555"));
  EXPECT_TRUE(header(yeni, "Sip_No").toString().isEmpty());
  EXPECT_EQ(header(yeni, "Sip_Tar").toDate(), QDate::currentDate());
  EXPECT_NE(header(yeni, "Islem_Kayit_No").toDouble(), header(kaynak, "Islem_Kayit_No").toDouble());
  EXPECT_DOUBLE_EQ(header(yeni, "Genel_Toplam").toDouble(), header(kaynak, "Genel_Toplam").toDouble());
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k AND Genel_Islem = 'Giriş' AND Iade = 0 "
                         "AND Musteri_No = 'T1' AND Satir_Miktar > 0"),
                       {{L("k"), yeni}})
                .toInt(),
            3);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), yeni}}).toDouble(),
                   6);
  EXPECT_GT(pass(), yeni);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = :t"), {{L("t"), Islem_Verilen_Siparis}})
                .toInt(),
            2);
}

// A line marked "-" in Hesapla counts nowhere: 10 of K1 at 10 TL without VAT
// and a "-" line of one K2 at 500 TL plus 20 % give the order 100 / 0 / 100
// (not 600 / 100 / 700); its invoice takes the K1 line only and shows the
// same 100 / 0 / 100; the order totals count K1's 100 and no K2.
TEST_P(SiparisDonustur, ALineMarkedDashCountsNowhere) {
  db->exec(L("UPDATE Stok SET Kdv_Orani = 0 WHERE Mal_Kodu = 'K1'"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1 = 500, Kdv_Orani = 20 WHERE Mal_Kodu = 'K2'"));
  Siparis_Penceresi* w = order("ToptanVerilenSipari1Click", {"10"});
  ASSERT_NE(w, nullptr);
  const qint64 siparis = w->belge->kayitNo();
  showActive(w, w->DBGrid1->view());
  newLine(w, "1", "K2");
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_EQ(s.field(L("Mal_Kodu")).asString(), L("K2"));
  // The whole line first: 600 / 100 / 700.
  EXPECT_NEAR(header(siparis, "Toplam_Fiyat").toDouble(), 600, 1e-9);
  s.edit();
  s.field(L("Hesapla")).setValue(L("-"));
  s.post();
  const struct {
    const char* column;
    double value;
  } totals[] = {{"Toplam_Fiyat", 100}, {"Kdv", 0}, {"Kdv_Matrah", 100}, {"Genel_Toplam", 100}};
  for (const auto& t : totals) {
    EXPECT_NEAR(header(siparis, t.column).toDouble(), t.value, 1e-9) << "order " << t.column;
    EXPECT_NEAR(numberOf(w->belge->TableSatis_Isl_Irs, L(t.column)), t.value, 1e-9) << "window " << t.column;
  }
  // The line put back counts again, and out once more.
  s.edit();
  s.field(L("Hesapla")).setValue(QString());
  s.post();
  EXPECT_NEAR(header(siparis, "Genel_Toplam").toDouble(), 700, 1e-9);
  s.edit();
  s.field(L("Hesapla")).setValue(L("-"));
  s.post();
  EXPECT_NEAR(header(siparis, "Genel_Toplam").toDouble(), 100, 1e-9);
  // Read anew from the lines, as a window opening the order does.
  w->belge->Toplamlari_Yeniden_Kur();
  {
    EditScope yeniden(w->belge->TableSatis_Isl_Irs);
    yeniden.post();
  }
  EXPECT_NEAR(header(siparis, "Genel_Toplam").toDouble(), 100, 1e-9);

  {
    const QStringList said = run(w->Faturalandr1);
    EXPECT_TRUE(said.isEmpty()) << said.join(L("; ")).toStdString();
  }
  const qint64 fatura = newest(Islem_Faturali_Toptan_Satis);
  ASSERT_GT(fatura, 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k"), {{L("k"), fatura}}).toInt(), 1);
  for (const auto& t : totals)
    EXPECT_NEAR(header(fatura, t.column).toDouble(), t.value, 1e-9) << "invoice " << t.column;

  // The order totals over the received orders, without VAT and with it.
  for (const bool kdvli : {false, true}) {
    SCOPED_TRACE(kdvli);
    Siparis_Toplam_Kriteri k;
    k.taraf = L("Alınan Sipariş");
    k.kdvli = kdvli;
    SqlParams p;
    const QString sql = Siparis_Toplam_Secimi(k, p);
    QStringList rows;
    QSqlQuery& q = db->run(sql, p);
    while (q.next()) rows << q.value(0).toString() + L("|") + QString::number(q.value(6).toDouble(), 'g', 10);
    db->release(q);
    EXPECT_EQ(rows, QStringList{L("K1|100")});
  }
}

}  // namespace
