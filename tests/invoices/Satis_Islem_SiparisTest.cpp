// The invoice's order commands as the program opens them, on a whole company
// of each engine: "Sipariş Toplamları" (the customer's open order quantities,
// picks made with the keys of its grids and list, the quantity dialog, the
// invoice lines the picks become and the order lines' counts) and
// "Otomatik Sipariş Karşıla (FİFO)" (given orders fulfilled oldest first, the
// share each order line gave kept, and given back when the invoice line
// goes or shrinks).
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <atomic>
#include <memory>

#include "documents/LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "documents/FaturadakiIrsaliye.h"
#include "fixtures/Notices.h"
#include "fixtures/OtherWorkstation.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Sip_Gir_Ekr.h"
#include "invoices/Siparis_Karsila.h"
#include "invoices/Yedek_Toplamlari.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Satis_Islem_Siparis : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI'"));
    DataModule2->TableSistem.requery();
    for (const char* kod : {"K1", "K2"}) {
      db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Alis_Fiyat1, "
                 "Alis_Kur1, Kdv_Durum, Kalan_Mal) VALUES (:k, :a, 'Adet', 'False', 10, 'TL', 8, 'TL', "
                 "'Dahil Değil', 100)"),
               {{L("k"), L(kod)}, {L("a"), QString(L(kod) == L("K1") ? L("Elma") : L("Armut"))}});
      unit(L(kod), L("Adet"), 1);
    }
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M2', 'Veli', 'M2')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
  }

  // A saved invoice of the kind for M1, with its local rate row.
  qint64 invoice(const QString& kind) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Kalan_Banka, "
               "Kdv_Ayri, Faturalandi) VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, 'False', 'B', 'FATURALANDI')"),
             {{L("t"), kind}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // An order of the kind for a customer, dated `gun` days into December.
  qint64 order(const QString& kind, int gun, const char* no, const char* musteri = "M1") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye, Musteri_No, Ad, Cari_Kod, Tarih, Sip_Tar, Sip_No, "
               "Kalan_Banka) VALUES (:t, 'Sipariş', :m, 'Ali', :m, :d, :d, :n, 'False')"),
             {{L("t"), kind}, {L("m"), L(musteri)}, {L("d"), QDateTime(QDate(2026, 12, gun), QTime())}, {L("n"), L(no)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  // A line of the order: `miktar` ordered, `iade` of it delivered.
  qint64 orderLine(qint64 h, const QString& kind, const char* kod, double miktar, double iade) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Iade, Miktar_Birim, Fiyat, "
               "Fiyat_Kur, KDV_O, Kdv_Dahil, Stok, Depo, Sira_Numarasi) VALUES (:h, :t, :k, :a, :m, :i, 'Adet', "
               "10, 'TL', 18, 'Dahil Değil', 'HAYIR', '', 1)"),
             {{L("h"), h},
              {L("t"), kind},
              {L("k"), L(kod)},
              {L("a"), QString(L(kod) == L("K1") ? L("Elma") : L("Armut"))},
              {L("m"), miktar},
              {L("i"), iade}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  TFormSatis_Islem* open(const char* command) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Ad);
    return w;
  }
  double stored(const QString& sql, const SqlParams& p = {}) { return db->scalar(sql, p).toDouble(); }
  double iade(qint64 satir) { return stored(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}); }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  static bool inWindow(QWidget* w) { return focused() && w->isAncestorOf(focused()); }

  // "Sipariş Giriş" answered by typing `typed` over its quantity and Enter;
  // `shown` receives the quantity it offered.
  std::function<int(QDialog&)> quantity(const char* typed, QString* shown = nullptr) {
    return [this, typed, shown](QDialog& d) {
      auto* q = qobject_cast<TFormSip_Gir_Ekr*>(&d);
      EXPECT_NE(q, nullptr) << d.objectName().toStdString();
      if (!q) return int(QDialog::Rejected);
      showActive(q);
      EXPECT_EQ(focused(), q->dxCurrencyEdit1);
      if (shown) *shown = q->dxCurrencyEdit1->text();
      screenshot(q, L("Sip_Gir_Ekr"));
      typeIntoFocus(L(typed));
      press(Qt::Key_Return);
      return q->result();
    };
  }
  // The totals window shown and active, with the focus where it leaves it.
  static TFormYedek_Toplamlari* totals(QDialog& d) {
    auto* t = qobject_cast<TFormYedek_Toplamlari*>(&d);
    EXPECT_NE(t, nullptr) << d.objectName().toStdString();
    if (!t) return nullptr;
    showActive(t);
    return t;
  }
  // A new invoice for M1 (F8, the customer as its choice writes it, F2),
  // then a line of `kod` typed: Ins, the stock search, the quantity, F2.
  static void newInvoice(TFormSatis_Islem* w) {
    showActive(w, w->Ad);
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(Qt::Key_F8);
    }
    Dataset& h = w->belge->TableSatis_Isl_Irs;
    ASSERT_EQ(h.state(), DatasetState::Insert);
    for (const auto& [f, v] : SqlParams{{L("Musteri_No"), L("M1")}, {L("Ad"), L("Ali")}, {L("Cari_Kod"), L("M1")}})
      h.field(f).setValue(v);
    showActive(w, w->Belge_No);
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown()) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_FALSE(h.editing());
  }
  static void newLine(TFormSatis_Islem* w, const char* kod, const char* miktar) {
    {
      dialogs::Script script;
      search(script, {L(kod)});
      press(Qt::Key_Insert);
      ASSERT_TRUE(script.unused().isEmpty()) << "the stock search was not opened";
    }
    ASSERT_TRUE(inWindow(w)) << "the focus left the invoice";
    for (const QChar c : L(miktar)) typeIntoFocus(QString(c));
    dialogs::Script script;
    press(Qt::Key_F2);
    for (const dialogs::Shown& m : script.shown()) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
  }
  // "Otomatik Sipariş Karşıla (FİFO)" from the invoice's menu: its button
  // pressed from the keyboard, then "Kapat".
  void fifo(TFormSatis_Islem* w) {
    showActive(w, w->Belge_No);
    dialogs::Script script;
    script.onDialog([this](QDialog& d) {
      auto* f = qobject_cast<TFormOto_Sip_Kars*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      EXPECT_EQ(focused(), f->BitBtn1);
      screenshot(f, L("Oto_Sip_Kars"));
      press(Qt::Key_Space);
      f->BitBtn2->click();
      return f->result();
    });
    w->OtomatikSiparis1->trigger();
    EXPECT_TRUE(script.unused().isEmpty()) << "the window was not opened";
    for (const dialogs::Shown& m : script.shown())
      if (m.kind != dialogs::Kind::Dialog) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Siparis);

}  // namespace

// Q 3 picked with F7 on an order line of 10 with 4 delivered: the invoice
// gets a line of 3 delivering it, and the order line counts 7. The totals
// list only the customer's open lines of orders (a received order's kind
// ends in "Sipariş" on both engines); an offer or another customer's order
// is not there.
TEST_P(Satis_Islem_Siparis, APickedQuantityBecomesALineAndCountsOnTheOrder) {
  const qint64 fatura = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 sip = order(L("Toptan Gelen Sipariş"), 3, "S1");
  const qint64 satir = orderLine(sip, L("Toptan Gelen Sipariş"), "K1", 10, 4);
  orderLine(order(L("Toptan Gelen Sipariş"), 4, "S2", "M2"), L("Toptan Gelen Sipariş"), "K2", 5, 0);
  orderLine(order(L("Proforma"), 4, "P1"), L("Proforma"), "K2", 5, 0);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), fatura);

  QString offered, items, lines;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    TFormYedek_Toplamlari* t = totals(d);
    if (!t) return int(QDialog::Rejected);
    items = listedColumn(t->ADOQuerySiparisler, L("Mal_Kodu")) + L("|") +
            listedColumn(t->ADOQuerySiparisler, L("K_Siparis_S"));
    lines = listedColumn(t->ADOQuerySiparis_Alt, L("K_Siparis"));
    EXPECT_EQ(focused(), t->dxDBGrid1->view());
    press(Qt::Key_Return);  // Enter moves on as Tab does: into the order lines
    EXPECT_EQ(focused(), t->dxDBGrid2->view());
    EXPECT_TRUE(t->BitBtn5->isEnabled());
    press(Qt::Key_F7);
    EXPECT_EQ(focused(), t->dxDBGrid2->view()) << "the focus stays with the order lines";
    screenshot(t, L("Yedek_Toplamlari"));
    press(Qt::Key_F2);
    return t->result();
  });
  script.onDialog(quantity("3", &offered));
  w->SiparisToplamlari1->trigger();
  ASSERT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(items, L("K1|6"));
  EXPECT_EQ(lines, L("6"));
  EXPECT_EQ(offered, L("6"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = (SELECT MAX(Kayit_No) FROM Satis_Islem "
                  "WHERE Islem_Turu = 'Faturalı Toptan Satış')"),
            1);
  const SqlParams f{{L("f"), fatura}};
  EXPECT_DOUBLE_EQ(stored(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No = :f"), f), 3);
  EXPECT_DOUBLE_EQ(stored(L("SELECT Iade FROM Satis_Alt WHERE Islem_No = :f"), f), 3);
  EXPECT_EQ(db->scalar(L("SELECT Iade_Kayit_No FROM Satis_Alt WHERE Islem_No = :f"), f).toLongLong(), satir);
  EXPECT_EQ(db->scalar(L("SELECT Siparis_K FROM Satis_Islem WHERE Kayit_No = :f"), f).toString(), L("S"));
  // The header holds the new line's totals and the general discount's kind.
  EXPECT_DOUBLE_EQ(stored(L("SELECT Toplam_Fiyat FROM Satis_Islem WHERE Kayit_No = :f"), f), 30);
  EXPECT_EQ(db->scalar(L("SELECT Gen_Ind_Kur FROM Satis_Islem WHERE Kayit_No = :f"), f).toString(), L("TL"));
  EXPECT_DOUBLE_EQ(iade(satir), 7);
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 1);
  EXPECT_TRUE(inWindow(w)) << "the keys left the invoice";
}

// "Sipariş Giriş" keeps a pick within what the order line has open (10 with
// 4 delivered: 6): more gives 6, a negative value 6, 3 gives 3. Picking the
// same order line again (Space, double click, F7) keeps its one entry; Space
// in the list asks again for the entry's quantity.
TEST_P(Satis_Islem_Siparis, TheQuantityStaysWithinWhatTheOrderLineHasOpen) {
  invoice(Islem_Faturali_Toptan_Satis);
  const qint64 satir = orderLine(order(L("Toptan Gelen Sipariş"), 3, "S1"), L("Toptan Gelen Sipariş"), "K1", 10, 4);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* typed;
    double picked;
  } cases[] = {{"8", 6}, {"-1", 6}, {"3", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QVariantList picks;
    QString label;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      TFormYedek_Toplamlari* t = totals(d);
      if (!t) return int(QDialog::Rejected);
      t->dxDBGrid2->view()->setFocus();
      press(Qt::Key_F7);
      press(Qt::Key_Space);
      press(Qt::Key_F7);
      EXPECT_EQ(t->ListView1->topLevelItemCount(), 1) << "an order line is picked once";
      picks = t->Secilenler();
      // Into the list: its first entry, its item's name in the label.
      t->ListView1->setFocus();
      label = t->Label1->text();
      press(Qt::Key_Space);
      EXPECT_EQ(focused(), t->ListView1);
      picks += t->Secilenler();
      press(Qt::Key_Escape);
      return t->result();
    });
    script.onDialog(quantity(c.typed));
    script.onDialog(quantity(c.typed));
    w->SiparisToplamlari1->trigger();
    EXPECT_TRUE(script.unused().isEmpty());
    ASSERT_EQ(picks.size(), 2);
    for (const QVariant& p : picks) {
      EXPECT_EQ(p.toMap().value(L("Kayit_No")).toLongLong(), satir);
      EXPECT_DOUBLE_EQ(p.toMap().value(L("Miktar")).toDouble(), c.picked);
    }
    EXPECT_EQ(label, L("Elma"));
  }
  // Cancelled: nothing taken.
  EXPECT_DOUBLE_EQ(iade(satir), 4);
  EXPECT_EQ(w->belge->TableSatis_Alt_Irs.recordCount(), 0);
}

// Space on an item picks every open line of it, oldest order first, and the
// focus goes back to the items; in the list Up and Down show the current
// entry's item name. OK takes them all in one go, each order line counted
// delivered.
TEST_P(Satis_Islem_Siparis, SpaceOnAnItemPicksEveryOpenLine) {
  const qint64 fatura = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 yeni = orderLine(order(L("Toptan Gelen Sipariş"), 9, "S2"), L("Toptan Gelen Sipariş"), "K1", 2, 0);
  const qint64 s1 = order(L("Toptan Gelen Sipariş"), 2, "S1");
  const qint64 eski = orderLine(s1, L("Toptan Gelen Sipariş"), "K1", 5, 1);
  const qint64 armut = orderLine(s1, L("Toptan Gelen Sipariş"), "K2", 3, 0);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  QStringList entries, labels;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    TFormYedek_Toplamlari* t = totals(d);
    if (!t) return int(QDialog::Rejected);
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), t->dxDBGrid1->view());
    EXPECT_FALSE(t->BitBtn5->isEnabled());
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    for (int i = 0; i < t->ListView1->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* e = t->ListView1->topLevelItem(i);
      entries << QStringList{e->text(0), e->text(1), e->text(2), e->text(4)}.join(L(" "));
    }
    t->ListView1->setFocus();
    labels << t->Label1->text();
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
      press(k);
      labels << t->Label1->text();
    }
    press(Qt::Key_F2);
    return t->result();
  });
  w->SiparisToplamlari1->trigger();
  EXPECT_EQ(entries,
            (QStringList{L("K1 02.12.2026 4 Elma"), L("K1 09.12.2026 2 Elma"), L("K2 02.12.2026 3 Armut")}));
  EXPECT_EQ(labels, (QStringList{L("Elma"), L("Elma"), L("Armut"), L("Elma")}));
  EXPECT_DOUBLE_EQ(iade(eski), 5);
  EXPECT_DOUBLE_EQ(iade(yeni), 2);
  EXPECT_DOUBLE_EQ(iade(armut), 3);
  EXPECT_DOUBLE_EQ(stored(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Islem_No = :f"), {{L("f"), fatura}}), 9);
}

// FIFO: a purchase line of 7 against two given orders of 5 (oldest first):
// the older is fully delivered, the newer gets 2, and the line names the
// newer with 2; a line of an item without open orders stays as it was.
// Running it again delivers nothing more. Deleting the line gives each
// order line its own share back (5 and 2).
TEST_P(Satis_Islem_Siparis, FifoFulfilsTheOldestOrdersAndTheLineGivesEachItsShareBack) {
  const qint64 ikinci = orderLine(order(L("Verilen Sipariş"), 10, "V2"), L("Verilen Sipariş"), "K1", 5, 0);
  const qint64 birinci = orderLine(order(L("Verilen Sipariş"), 5, "V1"), L("Verilen Sipariş"), "K1", 5, 0);
  // A received order of the item is no given order.
  const qint64 alinan = orderLine(order(L("Toptan Gelen Sipariş"), 1, "T1"), L("Toptan Gelen Sipariş"), "K1", 5, 0);
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "K1", "7"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "K2", "3"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  ASSERT_TRUE(s.locate(L("Mal_Kodu"), L("K1")));
  const qint64 satir = valueOf(s, L("Kayit_No")).toLongLong();

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_NO_FATAL_FAILURE(fifo(w));
    EXPECT_DOUBLE_EQ(iade(birinci), 5);
    EXPECT_DOUBLE_EQ(iade(ikinci), 2);
    EXPECT_DOUBLE_EQ(iade(alinan), 0);
    EXPECT_EQ(db->scalar(L("SELECT Iade_Kayit_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}).toLongLong(),
              ikinci);
    EXPECT_DOUBLE_EQ(iade(satir), 2);
    EXPECT_DOUBLE_EQ(stored(L("SELECT Coalesce(Iade_Kayit_No, 0) + Coalesce(Iade, 0) FROM Satis_Alt WHERE "
                              "Mal_Kodu = 'K2'")),
                     0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 2);
  }
  // The grid shows what the run wrote.
  ASSERT_TRUE(s.locate(L("Kayit_No"), satir));
  EXPECT_DOUBLE_EQ(numberOf(s, L("Iade")), 2);

  // Both orders the line delivers are listed, not only the last one it names.
  {
    int listed = -1;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      if (auto* list = dynamic_cast<TFormFaturadakiIrsaliye*>(&d)) listed = list->QueryFAturakiIrsaliye.recordCount();
      d.reject();
      return d.result();
    });
    w->FaturadaBulunanSiparisler1->trigger();
    EXPECT_EQ(listed, 2);
  }

  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    ASSERT_EQ(script.shown().size(), 1);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu = 'K1' AND Islem_Turu = 'Faturalı Alış'"), 0);
  EXPECT_DOUBLE_EQ(iade(birinci), 0);
  EXPECT_DOUBLE_EQ(iade(ikinci), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 0);
}

// Deleting the whole invoice (Ctrl+F10) gives every order line its share
// back too.
TEST_P(Satis_Islem_Siparis, DeletingTheInvoiceGivesTheSharesBack) {
  const qint64 birinci = orderLine(order(L("Verilen Sipariş"), 5, "V1"), L("Verilen Sipariş"), "K1", 5, 1);
  const qint64 ikinci = orderLine(order(L("Verilen Sipariş"), 10, "V2"), L("Verilen Sipariş"), "K1", 5, 0);
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "K1", "6"));
  ASSERT_NO_FATAL_FAILURE(fifo(w));
  ASSERT_DOUBLE_EQ(iade(birinci), 5);
  ASSERT_DOUBLE_EQ(iade(ikinci), 2);
  showActive(w, w->Belge_No);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = 'Faturalı Alış'"), 0);
  EXPECT_DOUBLE_EQ(iade(birinci), 1);
  EXPECT_DOUBLE_EQ(iade(ikinci), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 0);
}

// A line taken from a chosen order line ("Sipariş Toplamları" on a purchase
// invoice, Space on the older given order's line) already delivers it: FIFO
// leaves it alone and the newer order stays open.
TEST_P(Satis_Islem_Siparis, FifoLeavesALineTakenFromAChosenOrderLine) {
  const qint64 fatura = invoice(Islem_Faturali_Alis);
  const qint64 birinci = orderLine(order(L("Verilen Sipariş"), 5, "V1"), L("Verilen Sipariş"), "K1", 5, 0);
  const qint64 ikinci = orderLine(order(L("Verilen Sipariş"), 10, "V2"), L("Verilen Sipariş"), "K1", 5, 0);
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->belge->kayitNo(), fatura);
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      TFormYedek_Toplamlari* t = totals(d);
      if (!t) return int(QDialog::Rejected);
      press(Qt::Key_Return);
      press(Qt::Key_Space);
      press(Qt::Key_F2);
      return t->result();
    });
    w->SiparisToplamlari1->trigger();
  }
  ASSERT_DOUBLE_EQ(iade(birinci), 5);
  const SqlParams f{{L("f"), fatura}};
  ASSERT_EQ(db->scalar(L("SELECT Iade_Kayit_No FROM Satis_Alt WHERE Islem_No = :f"), f).toLongLong(), birinci);
  ASSERT_NO_FATAL_FAILURE(fifo(w));
  EXPECT_DOUBLE_EQ(iade(birinci), 5);
  EXPECT_DOUBLE_EQ(iade(ikinci), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 0);
  EXPECT_DOUBLE_EQ(stored(L("SELECT Iade FROM Satis_Alt WHERE Islem_No = :f"), f), 5);
}

// A line that took from several order lines and is then made smaller gives
// back from the order lines it took from last; made larger again, the last
// one left gives more, up to its quantity, and FIFO run again takes only
// what the line still lacks; given another item, every share goes back.
TEST_P(Satis_Islem_Siparis, AFifoLineThatChangesMovesItsShares) {
  const qint64 birinci = orderLine(order(L("Verilen Sipariş"), 5, "V1"), L("Verilen Sipariş"), "K1", 5, 0);
  const qint64 ikinci = orderLine(order(L("Verilen Sipariş"), 10, "V2"), L("Verilen Sipariş"), "K1", 5, 0);
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "K1", "7"));
  ASSERT_NO_FATAL_FAILURE(fifo(w));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  const qint64 satir = valueOf(s, L("Kayit_No")).toLongLong();
  // Made smaller: 3 less comes back from the newer (2) and the older (1).
  s.edit();
  s.field(L("Miktar")).setValue(4.0);
  s.post();
  EXPECT_DOUBLE_EQ(iade(birinci), 4);
  EXPECT_DOUBLE_EQ(iade(ikinci), 0);
  EXPECT_EQ(db->scalar(L("SELECT Iade_Kayit_No FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), satir}}).toLongLong(),
            birinci);
  EXPECT_DOUBLE_EQ(iade(satir), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 1);
  // Made larger: the last order line left gives more, up to its quantity.
  s.edit();
  s.field(L("Miktar")).setValue(9.0);
  s.post();
  EXPECT_DOUBLE_EQ(iade(birinci), 5);
  EXPECT_DOUBLE_EQ(iade(ikinci), 0);
  EXPECT_DOUBLE_EQ(iade(satir), 5);
  ASSERT_NO_FATAL_FAILURE(fifo(w));
  EXPECT_DOUBLE_EQ(iade(birinci), 5);
  EXPECT_DOUBLE_EQ(iade(ikinci), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 2);
  // Another item: every share goes back.
  s.edit();
  s.field(L("Mal_Kodu")).setValue(L("K2"));
  s.post();
  EXPECT_DOUBLE_EQ(iade(birinci), 0);
  EXPECT_DOUBLE_EQ(iade(ikinci), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Siparis_Karsilama"), 0);
}

// F5 in "&Stok Kodu" picks the item the filter keeps to, F11 lists only its
// totals; a cancelled picker empties the box and F11 lists every item again.
// A quantity typed that is no number is told and the dialog stays open.
TEST_P(Satis_Islem_Siparis, TheFilterKeepsToThePickedItem) {
  invoice(Islem_Faturali_Toptan_Satis);
  const qint64 sip = order(L("Perakende Gelen Sipariş"), 3, "S1");
  orderLine(sip, L("Perakende Gelen Sipariş"), "K1", 4, 0);
  orderLine(sip, L("Perakende Gelen Sipariş"), "K2", 3, 1);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  QStringList listed;
  QString warned;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    TFormYedek_Toplamlari* t = totals(d);
    if (!t) return int(QDialog::Rejected);
    listed << listedColumn(t->ADOQuerySiparisler, L("Mal_Kodu"));
    t->Edit1->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(t->Edit1->text(), L("K2"));
    press(Qt::Key_F11);
    listed << listedColumn(t->ADOQuerySiparisler, L("Mal_Kodu")) + L(":") +
                  listedColumn(t->ADOQuerySiparis_Alt, L("K_Siparis"));
    press(Qt::Key_F5);
    EXPECT_EQ(t->Edit1->text(), QString());
    press(Qt::Key_F11);
    listed << listedColumn(t->ADOQuerySiparisler, L("Mal_Kodu"));
    t->dxDBGrid2->view()->setFocus();
    press(Qt::Key_F7);
    EXPECT_EQ(t->ListView1->topLevelItemCount(), 1);
    press(Qt::Key_Escape);
    return t->result();
  });
  search(script, {L("K2")});
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  script.onDialog([&](QDialog& d) {
    auto* q = qobject_cast<TFormSip_Gir_Ekr*>(&d);
    if (!q) return int(QDialog::Rejected);
    showActive(q);
    typeIntoFocus(L("x"));
    press(Qt::Key_Return);
    EXPECT_TRUE(q->isVisible()) << "a text that is no number closed the dialog";
    for (const dialogs::Shown& m : dialogs::Script::current()->shown())
      if (m.kind == dialogs::Kind::Warning) warned = m.text;
    retype(q->dxCurrencyEdit1, L("2"));
    press(Qt::Key_Return);
    return q->result();
  });
  w->SiparisToplamlari1->trigger();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(listed, (QStringList{L("K1,K2"), L("K2:2"), L("K1,K2")}));
  EXPECT_EQ(warned, L("Girdiğiniz Değer (x) Geçerli Bir Sayı Değildir...!"));
}

// A cancelled invoice takes no order lines: the notice, and neither window
// opens. Under the profile "FATURALANDI1" picked lines come without stock.
TEST_P(Satis_Islem_Siparis, ACancelledInvoiceRefusesAndTheProfileDecidesTheStock) {
  const qint64 fatura = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 satir = orderLine(order(L("Toptan Gelen Sipariş"), 3, "S1"), L("Toptan Gelen Sipariş"), "K1", 5, 0);
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'True' WHERE Kayit_No = :f"), {{L("f"), fatura}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  for (QAction* a : {w->SiparisToplamlari1, w->OtomatikSiparis1}) {
    SCOPED_TRACE(a->objectName().toStdString());
    NoticeRecorder notes;
    dialogs::Script script;
    a->trigger();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(notes.notices, QStringList{L("İptal Fatura: İptal Edilmiş Faturada Değişiklik Yapamazsınız...!")});
  }
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'False', Faturalandi = 'FATURALANDI1' WHERE Kayit_No = :f"),
           {{L("f"), fatura}});
  w->belge->TableSatis_Isl_Irs.requery();
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    TFormYedek_Toplamlari* t = totals(d);
    if (!t) return int(QDialog::Rejected);
    press(Qt::Key_Space);
    press(Qt::Key_F2);
    return t->result();
  });
  w->SiparisToplamlari1->trigger();
  EXPECT_EQ(db->scalar(L("SELECT Stok FROM Satis_Alt WHERE Islem_No = :f"), {{L("f"), fatura}}).toString(),
            L("HAYIR"));
  EXPECT_DOUBLE_EQ(iade(satir), 5);
}

namespace {

// Two workstations on PostgreSQL.
class Satis_Islem_SiparisTwoWorkstations : public Satis_Islem_Siparis {};

}  // namespace

// While another workstation delivers 4 of the older order line and has not
// committed yet, FIFO waits for it, then reads what that order line still
// has open under its lock: it takes 1 there and 5 from the newer one, and
// keeps those shares. Nothing is delivered twice.
TEST_P(Satis_Islem_SiparisTwoWorkstations, FifoTakesWhatAnotherWorkstationLeftOpen) {
  const qint64 birinci = orderLine(order(L("Verilen Sipariş"), 5, "V1"), L("Verilen Sipariş"), "K1", 5, 0);
  const qint64 ikinci = orderLine(order(L("Verilen Sipariş"), 10, "V2"), L("Verilen Sipariş"), "K1", 5, 0);
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newInvoice(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "K1", "7"));
  const qint64 satir = valueOf(w->belge->TableSatis_Alt_Irs, L("Kayit_No")).toLongLong();
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<bool> waited{false};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    c.exec(L("SELECT Kayit_No FROM Satis_Alt WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), birinci}});
    c.exec(L("UPDATE Satis_Alt SET Iade = 4 WHERE Kayit_No = :k"), {{L("k"), birinci}});
    self.step = 1;
    waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  ASSERT_NO_FATAL_FAILURE(fifo(w));
  EXPECT_EQ(other.join(), "");
  EXPECT_TRUE(waited) << "FIFO did not wait for the order line";
  EXPECT_DOUBLE_EQ(iade(birinci), 5);
  EXPECT_DOUBLE_EQ(iade(ikinci), 5);
  const auto pay = [&](qint64 siparis) {
    return stored(L("SELECT Miktar FROM Siparis_Karsilama WHERE Fatura_Satir = :f AND Siparis_Satir = :s"),
                  {{L("f"), satir}, {L("s"), siparis}});
  };
  EXPECT_DOUBLE_EQ(pay(birinci), 1);
  EXPECT_DOUBLE_EQ(pay(ikinci), 5);
  EXPECT_DOUBLE_EQ(iade(satir), 5);
}

// A pick of the 6 the totals showed open, while another workstation takes
// 4 more of that order line and has not committed yet: OK waits for it and
// takes only the 2 left. The order line is never delivered beyond its 10.
TEST_P(Satis_Islem_SiparisTwoWorkstations, APickTakesWhatAnotherWorkstationLeftOpen) {
  const qint64 fatura = invoice(Islem_Faturali_Toptan_Satis);
  const qint64 satir = orderLine(order(L("Toptan Gelen Sipariş"), 3, "S1"), L("Toptan Gelen Sipariş"), "K1", 10, 4);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<bool> waited{false};
  std::unique_ptr<OtherWorkstation> other;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    TFormYedek_Toplamlari* t = totals(d);
    if (!t) return int(QDialog::Rejected);
    press(Qt::Key_Space);
    EXPECT_EQ(t->Secilenler().value(0).toMap().value(L("Miktar")).toDouble(), 6);
    other = std::make_unique<OtherWorkstation>(companyString, [&](Connection& c, OtherWorkstation& self) {
      Transaction tr(c);
      c.exec(L("SELECT Kayit_No FROM Satis_Alt WHERE Kayit_No = :k FOR UPDATE"), {{L("k"), satir}});
      c.exec(L("UPDATE Satis_Alt SET Iade = 8 WHERE Kayit_No = :k"), {{L("k"), satir}});
      self.step = 1;
      waited = OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); });
      tr.commit();
    });
    EXPECT_TRUE(other->waitForStep(1));
    press(Qt::Key_F2);
    return t->result();
  });
  w->SiparisToplamlari1->trigger();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->join(), "");
  EXPECT_TRUE(waited) << "the pick did not wait for the order line";
  EXPECT_DOUBLE_EQ(iade(satir), 10);
  EXPECT_DOUBLE_EQ(stored(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Islem_No = :f"), {{L("f"), fatura}}), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, Satis_Islem_SiparisTwoWorkstations, ::testing::Values(Engine::PostgreSQL),
                         engineName);

