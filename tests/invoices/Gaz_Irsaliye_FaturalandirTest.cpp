// The gas-cylinder delivery notes invoiced from the wholesale invoice
// window, on a whole company of each engine: the batch of "Toplu
// Faturalandırma" (an invoice per customer, a line per item and warehouse,
// the notes it took marked with it and nothing else, the cutoff, a
// customer without a card, each invoice printed), the selected rows added
// to the open invoice (rows of one item merged, a row without full
// cylinders), the invoice's list of gas notes ("Faturaki Gaz İrsaliyeleri")
// refusing a row without a date or number, and a batch invoice turned back
// whole when another workstation took one of its notes meanwhile.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fatura_Isl.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "invoices/Fat_Irsaliye_List.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Gaz_Irsaliye_Faturalandir.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Gaz_Irsaliye : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    folder = home.path() + L("/Raporlar");
    QDir().mkpath(folder);
    TFormFatura_Isl::setDirectPrintFile(home.path() + L("/yazici.pdf"));
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', "
               "Faturalandi='FATURALANDI', Gaz_Istasyonu='True', Irsaliye_Gun=0, SKGLEEW='TL', Fatura_Yol=:f, "
               "Fatura_Text='False', Onc_Seri_No_Kont='False', Gruplama_Fatura='False', Uretim_Mod='False', "
               "Son_Bakiye_Fatura='False', Sira_Takip_Et='True'"),
             {{L("f"), folder}});
    DataModule2->TableSistem.requery();
    for (const char* kod : {"G12", "G45"}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, "
                 "Kalan_Mal, Seri_no) VALUES (:k, :k, 'Kg', 'False', 1, 'TL', 'Dahil Değil', 0, 'False')"),
               {{L("k"), L(kod)}});
      unit(L(kod), L("Kg"), 1);
    }
    for (const char* cari : {"C1", "C2", "C3"})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES (:c, :c, :c)"), {{L("c"), L(cari)}});
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
  }
  void TearDown() override {
    TFormFatura_Isl::setDirectPrintFile({});
    LinePickTest::TearDown();
  }

  QString folder;

  struct Not {
    const char* cari;
    const char* no;
    const char* stok;
    int mDolu;
    double miktar, tutar;
    const char* eY = "Y";
    int gunOnce = 0;  // the note's date, days before today
  };
  // A note row as the outside program writes it.
  qint64 note(const Not& n) {
    db->exec(L("INSERT INTO Gaz_Irsaliye (Firma_Kodu, Irsaliye_No, R_G, E_Y, Irs_Tarih, Islem_Turu, Stok_Kodu, "
               "Stok_Adi, M_Dolu, F_Dolu, M_Bos, F_Bos, Birim_Miktar, Miktar, B_Fiyat, Tutar, Depo, Fat_Kayit_No) "
               "VALUES (:c, :n, 'R', :e, :t, 'Toptan Satış', :s, :s, :m, 0, 0, 0, 12, :q, :p, :u, 'D1', :f)"),
             {{L("c"), L(n.cari)},
              {L("n"), L(n.no)},
              {L("e"), L(n.eY)},
              {L("t"), QDateTime(QDate::currentDate().addDays(-n.gunOnce), QTime(0, 0))},
              {L("s"), L(n.stok)},
              {L("m"), n.mDolu},
              {L("q"), n.miktar},
              {L("p"), n.miktar != 0 ? n.tutar / n.miktar : 0},
              {L("u"), n.tutar},
              {L("f"), *n.eY == 'E' ? QVariant(0) : QVariant(QVariant::Int)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM Gaz_Irsaliye")).toLongLong();
  }

  // The wholesale invoice window of the main window's command, shown and
  // active with the focus where it leaves it.
  TFormSatis_Islem* open() {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L("ToptanSatFaturas1Click")));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Ad);
    return w;
  }

  // The invoices of the kind, each as "customer: item quantity price
  // cylinders base | ...".
  QStringList invoices() {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT h.Kayit_No, h.Cari_Kod, a.Mal_Kodu, a.Miktar, a.Fiyat, a.Gaz_Mik, a.Gaz_Base, "
                             "a.Stok FROM Satis_Islem h LEFT JOIN Satis_Alt a ON a.Islem_No = h.Kayit_No "
                             "WHERE h.Islem_Turu = :t ORDER BY h.Kayit_No, a.Mal_Kodu"),
                           {{L("t"), Islem_Faturali_Toptan_Satis}});
    qint64 last = -1;
    while (q.next()) {
      if (q.value(0).toLongLong() != last) out << q.value(1).toString() + L(":");
      last = q.value(0).toLongLong();
      if (q.value(2).isNull()) continue;
      out.last() += L(" %1 %2 %3 %4 %5 %6")
                        .arg(q.value(2).toString())
                        .arg(q.value(3).toDouble())
                        .arg(q.value(4).toDouble(), 0, 'f', 4)
                        .arg(q.value(5).toDouble())
                        .arg(q.value(6).toDouble())
                        .arg(q.value(7).toString());
    }
    db->release(q);
    return out;
  }
  qint64 invoiceOf(const char* cari) {
    return db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Cari_Kod = :c AND Islem_Turu = :t"),
                      {{L("c"), L(cari)}, {L("t"), Islem_Faturali_Toptan_Satis}})
        .toLongLong();
  }
  // A note row's mark: "E_Y invoice number" ("Y - -" while it waits).
  QString mark(qint64 row) {
    QSqlQuery& q = db->run(L("SELECT g.E_Y, g.Fat_Kayit_No, g.Fat_No, h.Fatura_No FROM Gaz_Irsaliye g "
                             "LEFT JOIN Satis_Islem h ON h.Kayit_No = g.Fat_Kayit_No WHERE g.Kayit_no = :k"),
                           {{L("k"), row}});
    QString out;
    if (q.next()) {
      const bool invoiced = !q.value(1).isNull() && q.value(1).toLongLong() > 0;
      out = q.value(0).toString() +
            (invoiced ? L(" %1 %2").arg(q.value(1).toLongLong()).arg(q.value(2).toLongLong() ==
                                                                            q.value(3).toLongLong()
                                                                        ? L("no")
                                                                        : L("wrong-no"))
                      : L(" - -"));
    }
    db->release(q);
    return out;
  }
  QStringList noteList(qint64 invoice) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Irsaliye_No, Tarih FROM Fat_Irsaliye_List WHERE Islem_no = :n ORDER BY "
                             "Irsaliye_No"),
                           {{L("n"), invoice}});
    while (q.next()) out << q.value(0).toString() + (q.value(1).isNull() ? L(" -") : L(" dated"));
    db->release(q);
    return out;
  }

  // "Toplu Faturalandırma" on the window; handler works the batch window.
  void batchWindow(TFormSatis_Islem* w, dialogs::Script& script,
                   const std::function<void(TFormGaz_Irsaliye_Faturalandir&)>& handler) {
    bool opened = false;
    script.onDialog([&](QDialog& d) {
      auto* g = qobject_cast<TFormGaz_Irsaliye_Faturalandir*>(&d);
      if (!g) return int(QDialog::Rejected);
      opened = true;
      d.show();
      QApplication::setActiveWindow(&d);
      handler(*g);
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
        d.grab().save(QString::fromLocal8Bit(dir) + L("/Gaz_Irsaliye_Faturalandir.png"));
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
      return d.result();
    });
    ASSERT_TRUE(w->TopluFaturalandirma1->isEnabled());
    w->TopluFaturalandirma1->trigger();
    EXPECT_TRUE(opened);
  }
  static int warnings(const dialogs::Script& script, const QString& part) {
    int n = 0;
    for (const dialogs::Shown& s : script.shown()) n += s.text.contains(part) ? 1 : 0;
    return n;
  }
};
BALMO_ON_BOTH_ENGINES(Gaz_Irsaliye);

// C1's notes of two items, two of one item summed into one line; C2's one
// note; C3's notes summing to nothing give no invoice; an old note is past
// the cutoff; a customer without a card, or whose card takes no business,
// keeps its notes; a note already
// waiting for a single invoice is not the batch's. Each invoice printed.
TEST_P(Gaz_Irsaliye, TheBatchGivesAnInvoicePerCustomerAndMarksTheNotesItTook) {
  const qint64 a = note({"C1", "I-1", "G12", 2, 24, 240});
  const qint64 b = note({"C1", "I-2", "G12", 1, 12, 150});
  const qint64 c = note({"C1", "I-2", "G45", 1, 45, 450});
  const qint64 d = note({"C2", "I-3", "G12", 1, 12, 100});
  const qint64 zero1 = note({"C3", "I-4", "G12", 1, 12, 120});
  const qint64 zero2 = note({"C3", "I-5", "G12", 0, -12, 120});
  const qint64 old = note({"C1", "I-6", "G12", 1, 12, 120, "Y", 3});
  const qint64 noCard = note({"C9", "I-7", "G12", 1, 12, 120});
  const qint64 single = note({"C1", "I-8", "G12", 1, 12, 120, "E"});
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod, Islem_Yapma) VALUES ('C8', 'C8', 'C8', 'True')"));
  const qint64 blocked = note({"C8", "I-9", "G12", 1, 12, 120});

  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  batchWindow(w, script, [&](TFormGaz_Irsaliye_Faturalandir& g) {
    EXPECT_EQ(QApplication::focusWidget(), g.Edit1);
    EXPECT_TRUE(g.CheckBox3->isChecked());
    QTest::mouseClick(g.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(g.BitBtn1->isEnabled());
    EXPECT_EQ(g.sonuc.kartsizCariler, QStringList{L("C9")});
    EXPECT_EQ(g.sonuc.engelliCariler, QStringList{L("C8")});
  });

  EXPECT_EQ(invoices(), (QStringList{L("C1: G12 36 10.8333 3 12 HAYIR G45 45 10.0000 1 12 HAYIR"),
                                     L("C2: G12 12 8.3333 1 12 HAYIR")}));
  const qint64 f1 = invoiceOf("C1"), f2 = invoiceOf("C2");
  for (const auto& [row, expected] : {std::pair{a, L("E %1 no").arg(f1)}, {b, L("E %1 no").arg(f1)},
                                      {c, L("E %1 no").arg(f1)}, {d, L("E %1 no").arg(f2)}, {zero1, L("Y - -")},
                                      {zero2, L("Y - -")}, {old, L("Y - -")}, {noCard, L("Y - -")}, {blocked, L("Y - -")},
                                      {single, L("E - -")}})
    EXPECT_EQ(mark(row), expected) << row;
  EXPECT_EQ(noteList(f1), (QStringList{L("I-1 dated"), L("I-2 dated")}));
  EXPECT_EQ(noteList(f2), QStringList{L("I-3 dated")});
  for (const qint64 f : {f1, f2}) {
    EXPECT_EQ(db->scalar(L("SELECT Faturalandi FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), f}}).toString(),
              L("FATURALANDI"));
    EXPECT_GT(db->scalar(L("SELECT Fatura_No FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), f}}).toLongLong(), 0);
    // Printed once: the print's extras row.
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fatura_Isl WHERE Islem_no=:k"), {{L("k"), f}}).toInt(), 1);
  }
  EXPECT_EQ(warnings(script, L("C9")), 1);
  EXPECT_EQ(warnings(script, L("C8")), 1);
  // The window stands on the last invoice made.
  EXPECT_EQ(w->belge->kayitNo(), f2);
}

// Which waiting notes the batch takes, by the window's boxes typed in as a
// user types them: the customer range (either end alone), the warehouse,
// the cutoff with Sistem.Irsaliye_Gun, the invoice date, and the kind (a
// retail invoice has no gas notes).
TEST_P(Gaz_Irsaliye, TheRangeWarehouseCutoffAndKindChooseTheNotes) {
  const struct {
    const char* name;
    const char* command;
    const char *cari1, *cari2, *depo;
    int gun;          // Sistem.Irsaliye_Gun
    int sonGunOnce;   // the cutoff, days before today
    bool faturaTarihi;
    QStringList expected;
  } cases[] = {
      {"from C2", "ToptanSatFaturas1Click", "C2", "", "", 0, 0, false,
       {L("C2: G12 12 10.0000 1 12 HAYIR G45 45 10.0000 1 12 HAYIR")}},
      {"up to C1", "ToptanSatFaturas1Click", "", "C1", "", 0, 0, false, {L("C1: G12 24 10.0000 2 12 HAYIR")}},
      {"warehouse D2", "ToptanSatFaturas1Click", "", "", "D2", 0, 0, false,
       {L("C2: G45 45 10.0000 1 12 HAYIR")}},
      {"two days' grace", "ToptanSatFaturas1Click", "", "", "", 2, 0, true,
       {L("C1: G12 24 10.0000 2 12 HAYIR"), L("C2: G12 12 10.0000 1 12 HAYIR G45 45 10.0000 1 12 HAYIR"),
        L("C3: G12 12 10.0000 1 12 HAYIR")}},
      {"earlier cutoff", "ToptanSatFaturas1Click", "", "", "", 0, 2, false,
       {L("C1: G12 24 10.0000 2 12 HAYIR"), L("C2: G12 12 10.0000 1 12 HAYIR G45 45 10.0000 1 12 HAYIR"),
        L("C3: G12 12 10.0000 1 12 HAYIR")}},
      {"retail kind", "PerakendeFa1Click", "", "", "", 0, 0, false, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    db->exec(L("DELETE FROM Gaz_Irsaliye"));
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    db->exec(L("DELETE FROM Fat_Irsaliye_List"));
    db->exec(L("UPDATE Sistem SET Irsaliye_Gun=:g"), {{L("g"), k.gun}});
    DataModule2->TableSistem.requery();
    note({"C1", "I-1", "G12", 2, 24, 240});
    note({"C2", "I-2", "G12", 1, 12, 120});
    const qint64 d2 = note({"C2", "I-2", "G45", 1, 45, 450});
    db->exec(L("UPDATE Gaz_Irsaliye SET Depo='D2' WHERE Kayit_no=:k"), {{L("k"), d2}});
    note({"C3", "I-3", "G12", 1, 12, 120, "Y", 2});

    if (!frame) mainWindow();
    ASSERT_TRUE(frame->runCommand(L(k.command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    ASSERT_NE(w, nullptr);
    showActive(w, w->Ad);
    const QDate faturaTarihi = QDate::currentDate().addDays(-1);
    dialogs::Script script;
    batchWindow(w, script, [&](TFormGaz_Irsaliye_Faturalandir& g) {
      g.CheckBox3->setChecked(false);
      // Cari Kod1, Tab, Cari Kod2, Tab, Depo: typed where the focus is.
      QTest::keyClicks(QApplication::focusWidget(), L(k.cari1));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClicks(QApplication::focusWidget(), L(k.cari2));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), g.Edit3);
      QTest::keyClicks(QApplication::focusWidget(), L(k.depo));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      g.DateEdit1->setDate(QDate::currentDate().addDays(-k.sonGunOnce));
      g.CheckBox2->setChecked(k.faturaTarihi);
      g.DateEdit2->setDate(faturaTarihi);
      QTest::mouseClick(g.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(invoices(), k.expected);
    if (k.faturaTarihi)
      EXPECT_EQ(db->scalar(L("SELECT MIN(Tarih) FROM Satis_Islem")).toDateTime().date(), faturaTarihi);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), k.expected.size());
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Both commands save a header being typed before their window opens; a
// header that cannot be saved (no customer) opens nothing and keeps what
// was typed.
TEST_P(Gaz_Irsaliye, TheCommandsSaveAPendingHeaderFirst) {
  const struct {
    const char* name;
    bool customer;
  } cases[] = {{"with a customer", true}, {"without one", false}};
  for (const char* command : {"TopluFaturalandirma1", "GazIrsaliyeleri1"})
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(command) + " " + k.name);
      db->exec(L("DELETE FROM Satis_Islem"));
      TFormSatis_Islem* w = open();
      ASSERT_NE(w, nullptr);
      {
        dialogs::Script search;
        search.onDialog([](QDialog&) { return int(QDialog::Rejected); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
      }
      Dataset& h = w->belge->TableSatis_Isl_Irs;
      ASSERT_EQ(h.state(), DatasetState::Insert);
      if (k.customer)
        for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("C1")}, {L("Ad"), L("C1")}, {L("Cari_Kod"), L("C1")}})
          h.field(f).setValue(v);
      dialogs::Script script;
      int opened = 0;
      script.onDialog([&](QDialog& d) {
        if (qobject_cast<TFormGaz_Irsaliye_Faturalandir*>(&d) || qobject_cast<TFormFat_Irsaliye_List*>(&d)) ++opened;
        return int(QDialog::Rejected);
      });
      QAction* a = w->findChild<QAction*>(L(command));
      ASSERT_NE(a, nullptr);
      a->trigger();
      EXPECT_EQ(opened, k.customer ? 1 : 0);
      EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), k.customer ? 1 : 0);
      EXPECT_EQ(h.editing(), !k.customer);
      if (h.editing()) h.cancel();
      closeWindow(w);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A note row written after the batch read its rows stays waiting, although
// the filter would take it; a row another workstation marked meanwhile
// turns the whole invoice back (the invoices before it stay).
TEST_P(Gaz_Irsaliye, TheMarksAreExactlyTheRowsTheInvoiceTook) {
  const qint64 a = note({"C1", "I-1", "G12", 2, 24, 240});
  const qint64 b = note({"C2", "I-2", "G12", 1, 12, 100});
  const qint64 c = note({"C2", "I-3", "G45", 1, 45, 450});
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  qint64 late = 0;
  Gaz_Toplu_Secenek secenek;
  secenek.yazdir = false;
  dialogs::Script script;
  EXPECT_THROW(Gaz_Toplu_Faturalandir(*w, secenek,
                                      [&](int current, int total) {
                                        EXPECT_EQ(total, 2);
                                        if (current == 1) late = note({"C1", "I-9", "G12", 1, 12, 120});
                                        // Another workstation invoices one of C2's notes.
                                        if (current == 2)
                                          db->exec(L("UPDATE Gaz_Irsaliye SET E_Y='E', Fat_Kayit_No=999 WHERE "
                                                     "Kayit_no=:k"),
                                                   {{L("k"), c}});
                                      }),
               UserError);
  EXPECT_EQ(invoices(), QStringList{L("C1: G12 24 10.0000 2 12 HAYIR")});
  EXPECT_EQ(mark(a), L("E %1 no").arg(invoiceOf("C1")));
  EXPECT_EQ(mark(late), L("Y - -"));
  EXPECT_EQ(mark(b), L("Y - -"));
  EXPECT_TRUE(noteList(invoiceOf("C2")).isEmpty());
  // The window is usable again on the invoice that stayed.
  EXPECT_FALSE(w->belge->TableSatis_Isl_Irs.editing());
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
}

// Two workstations: while this one writes C2's invoice, another marks one
// of C2's notes with an invoice of its own and commits. This invoice is
// turned back whole and C2's notes keep the other's mark or keep waiting;
// C1's invoice, finished before, stays. (PostgreSQL: on SQLite the other
// workstation waits for the file while an invoice is written.)
TEST_P(Gaz_Irsaliye, AnotherWorkstationTakingANoteMidwayTurnsTheInvoiceBack) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "needs two writers at once";
  const qint64 a = note({"C1", "I-1", "G12", 2, 24, 240});
  const qint64 b = note({"C2", "I-2", "G12", 1, 12, 100});
  const qint64 c = note({"C2", "I-3", "G45", 1, 45, 450});
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  Connection other(DataModule1->ADOZNT.connectionString());
  other.open();
  // The other workstation acts as this one writes the first line of C2's
  // invoice, inside its transaction.
  bool done = false;
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const int listener = s.addListener([&](DataEvent e, Field* f) {
    if (done || e != DataEvent::FieldChanged || !f || f->fieldName().compare(L("Mal_Kodu"), Qt::CaseInsensitive) ||
        textOf(w->belge->TableSatis_Isl_Irs, L("Cari_Kod")) != L("C2"))
      return;
    done = true;
    EXPECT_TRUE(DataModule1->ADOZNT.transactionDepth() > 0);
    EXPECT_EQ(other.exec(L("UPDATE Gaz_Irsaliye SET E_Y='E', Fat_Kayit_No=999, Fat_No=999 WHERE Kayit_no=:k AND "
                           "E_Y='Y'"),
                         {{L("k"), c}}),
              1);
  });
  Gaz_Toplu_Secenek secenek;
  secenek.yazdir = false;
  dialogs::Script script;
  EXPECT_THROW(Gaz_Toplu_Faturalandir(*w, secenek), UserError);
  s.removeListener(listener);
  EXPECT_TRUE(done);
  EXPECT_EQ(invoices(), QStringList{L("C1: G12 24 10.0000 2 12 HAYIR")});
  EXPECT_EQ(mark(a), L("E %1 no").arg(invoiceOf("C1")));
  EXPECT_EQ(mark(b), L("Y - -"));
  EXPECT_EQ(db->scalar(L("SELECT Fat_Kayit_No FROM Gaz_Irsaliye WHERE Kayit_no=:k"), {{L("k"), c}}).toInt(), 999);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fat_Irsaliye_List")).toInt(), 1);
  EXPECT_FALSE(DataModule1->ADOZNT.transactionDepth() > 0);
}

// Rows of the open invoice's customer picked in the list: two rows of one
// item make one line whose price is their amounts over their quantities,
// a row without full cylinders adds none (and divides nothing); the rows
// are marked with the invoice, their numbers listed once, and the list
// shows what is left.
TEST_P(Gaz_Irsaliye, SelectedRowsGoIntoTheOpenInvoiceMergedByItem) {
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Fatura_No, "
             "Kalan_Banka, Kdv_Ayri, Faturalandi) VALUES (:t, 'C1', 'C1', 'C1', :d, :d, 7, 'False', 'B', "
             "'FATURA')"),
           {{L("t"), Islem_Faturali_Toptan_Satis}, {L("d"), QDateTime(QDate::currentDate(), QTime())}});
  const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
  const qint64 a = note({"C1", "S-1", "G12", 2, 24, 240, "E"});
  const qint64 b = note({"C1", "S-2", "G12", 0, 12, 150, "E"});
  const qint64 c = note({"C1", "S-2", "G45", 1, 45, 450, "E"});
  const qint64 other = note({"C2", "S-3", "G12", 1, 12, 100, "E"});
  const qint64 waiting = note({"C1", "S-4", "G12", 1, 12, 100, "Y"});

  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), h);
  dialogs::Script script;
  int listed = -1, left = -1;
  batchWindow(w, script, [&](TFormGaz_Irsaliye_Faturalandir& g) {
    listed = g.ADOQueryIrsaliye.recordCount();
    g.DBGrid1->view()->setFocus();
    QTest::keyClick(g.DBGrid1->view(), Qt::Key_A, Qt::ControlModifier);
    QTest::mouseClick(g.BitBtn3, Qt::LeftButton);
    left = g.ADOQueryIrsaliye.recordCount();
  });
  EXPECT_EQ(listed, 3);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(invoices(), (QStringList{L("C1: G12 36 10.8333 2 18 HAYIR G45 45 10.0000 1 45 HAYIR")}));
  for (const qint64 row : {a, b, c}) EXPECT_EQ(mark(row), L("E %1 no").arg(h)) << row;
  EXPECT_EQ(mark(other), L("E - -"));
  EXPECT_EQ(mark(waiting), L("Y - -"));
  EXPECT_EQ(noteList(h), (QStringList{L("S-1 dated"), L("S-2 dated")}));
  EXPECT_EQ(db->scalar(L("SELECT Faturalandi FROM Satis_Islem WHERE Kayit_No=:k"), {{L("k"), h}}).toString(),
            L("FATURALANDI"));
}

// Rows picked in the list that another workstation invoiced before the
// button was pressed: nothing is added, the refusal names the row, and the
// list shows what is still waiting.
TEST_P(Gaz_Irsaliye, SelectedRowsTakenMeanwhileAddNothing) {
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Fatura_No, "
             "Kalan_Banka, Kdv_Ayri, Faturalandi) VALUES (:t, 'C1', 'C1', 'C1', :d, :d, 7, 'False', 'B', "
             "'FATURALANDI')"),
           {{L("t"), Islem_Faturali_Toptan_Satis}, {L("d"), QDateTime(QDate::currentDate(), QTime())}});
  const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
  const qint64 a = note({"C1", "S-1", "G12", 2, 24, 240, "E"});
  const qint64 b = note({"C1", "S-2", "G45", 1, 45, 450, "E"});
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  int left = -1;
  batchWindow(w, script, [&](TFormGaz_Irsaliye_Faturalandir& g) {
    g.DBGrid1->view()->setFocus();
    QTest::keyClick(g.DBGrid1->view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g.seciliSatirlar(), (QVector<qint64>{a, b}));
    db->exec(L("UPDATE Gaz_Irsaliye SET Fat_Kayit_No=999 WHERE Kayit_no=:k"), {{L("k"), b}});
    QTest::mouseClick(g.BitBtn3, Qt::LeftButton);
    left = g.ADOQueryIrsaliye.recordCount();
    EXPECT_TRUE(g.BitBtn3->isEnabled());
  });
  EXPECT_EQ(left, 1);
  EXPECT_EQ(invoices(), QStringList{L("C1:")});
  EXPECT_EQ(mark(a), L("E - -"));
  EXPECT_TRUE(noteList(h).isEmpty());
  EXPECT_EQ(warnings(script, L("kayıt %1").arg(b)), 1);
}

// "Faturaki Gaz İrsaliyeleri": a row without a date or a number is not
// saved; closing stays on the empty field; once filled it is saved with
// the invoice's number.
TEST_P(Gaz_Irsaliye, TheInvoicesGasListRefusesARowWithoutDateOrNumber) {
  db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Fatura_No, "
             "Kalan_Banka, Kdv_Ayri, Faturalandi) VALUES (:t, 'C1', 'C1', 'C1', :d, :d, 7, 'False', 'B', "
             "'FATURA')"),
           {{L("t"), Islem_Faturali_Toptan_Satis}, {L("d"), QDateTime(QDate::currentDate(), QTime())}});
  const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  const struct {
    const char* missing;
    QVariant tarih;
    QVariant no;
  } cases[] = {{"Tarih", QVariant(), L("G-1")},
               {"Irsaliye_No", QDateTime(QDate(2026, 12, 1), QTime()), QVariant()},
               {"Irsaliye_No", QDateTime(QDate(2026, 12, 1), QTime()), L("   ")}};
  TFormSatis_Islem* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.missing);
    dialogs::Script script;
    bool opened = false, stayed = false;
    QString focused;
    script.onDialog([&](QDialog& d) {
      auto* l = qobject_cast<TFormFat_Irsaliye_List*>(&d);
      if (!l) return int(QDialog::Rejected);
      opened = true;
      d.show();
      QApplication::setActiveWindow(&d);
      QTest::keyClick(l->DBGrid1->view(), Qt::Key_Insert);
      Dataset& liste = *l->DBGrid1->dataset();
      EXPECT_TRUE(liste.editing());
      liste.field(L("Tarih")).setValue(k.tarih);
      liste.field(L("Irsaliye_No")).setValue(k.no);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      stayed = d.isVisible();
      focused = l->DBGrid1->currentField() ? l->DBGrid1->currentField()->fieldName() : QString();
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
        d.grab().save(QString::fromLocal8Bit(dir) + L("/Fat_Irsaliye_List.png"));
      // Filled, the row is saved as the window closes.
      liste.field(L("Tarih")).setValue(QDateTime(QDate(2026, 12, 1), QTime()));
      liste.field(L("Irsaliye_No")).setValue(L("G-1"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      return d.result();
    });
    w->GazIrsaliyeleri1->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focused.toLower(), QString::fromLatin1(k.missing).toLower());
    EXPECT_EQ(noteList(h), QStringList{L("G-1 dated")});
    db->exec(L("DELETE FROM Fat_Irsaliye_List"));
  }
}

}  // namespace
