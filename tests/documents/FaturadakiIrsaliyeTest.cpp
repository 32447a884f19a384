// The documents a document was made from: the delivery notes behind an
// invoice's lines, and the orders whose lines a delivery note took over;
// the current one's lines in the line-details window. A whole company of
// each engine; the line-details window is a stand-in that records what it
// was asked.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "LinePickFixture.h"
#include "documents/FaturadakiIrsaliye.h"
#include "platform/DataGrid.h"

namespace {

class FaturadakiIrsaliye : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    n1 = header("Toptan Satış", "N1", "", 100);
    n2 = header("Toptan Satış", "N2", "", 200);
    header("Toptan Satış", "N3", "", 300);
    invoice = header("Faturalı Toptan Satış", "F1", "", 300);
    for (qint64 n : {n1, n1, n2}) docLine(invoice, n, 0);
    docLine(invoice, 0, 0);
    docLine(n2, 0, 0);
    // Orders O1 (two lines) and O2; the note took a line of each, and
    // another of O1; O3 was not taken.
    const qint64 o1 = header("Toptan Gelen Sipariş", "", "O1", 10);
    const qint64 a = docLine(o1, 0, 0), b = docLine(o1, 0, 0);
    const qint64 o2 = header("Toptan Gelen Sipariş", "", "O2", 20);
    const qint64 c = docLine(o2, 0, 0);
    docLine(header("Toptan Gelen Sipariş", "", "O3", 30), 0, 0);
    note = header("Toptan Satış", "D1", "", 0);
    for (qint64 taken : {a, b, c}) docLine(note, 0, taken);

    detay.setConnection(&DataModule1->ADOZNT);
    windows::registerWindow(L("TFormFat_Ara_Det"), [this](const WindowRequest& r) -> QWidget* {
      asked << r;
      auto* w = new QDialog(r.owner);
      w->setObjectName(L("FormFat_Ara_Det"));
      windows::publishDataset(w, L("ADOQueryDetay"), &detay);
      details = w;
      return w;
    });
  }

  qint64 header(const char* kind, const char* irsaliyeNo, const char* sipNo, double kdvMatrah) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye_No, Sip_No, Kdv_Matrah, Genel_Toplam, Irsaliye_Tarih, "
               "Sip_Tar) VALUES (:t, :n, :s, :k, :g, :d, :d)"),
             {{L("t"), L(kind)},
              {L("n"), L(irsaliyeNo)},
              {L("s"), L(sipNo)},
              {L("k"), kdvMatrah},
              {L("g"), kdvMatrah * 1.18},
              {L("d"), QDateTime(QDate(2024, 5, 2), QTime(0, 0))}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
  qint64 docLine(qint64 islemNo, qint64 irsaliyeNo, qint64 iadeKayitNo) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu, Miktar, Irsaliye_no, Iade_Kayit_No) "
               "VALUES (:i, 'K1', 1, :n, :r)"),
             {{L("i"), islemNo},
              {L("n"), irsaliyeNo > 0 ? QVariant(irsaliyeNo) : QVariant(QVariant::Double)},
              {L("r"), iadeKayitNo > 0 ? QVariant(iadeKayitNo) : QVariant(QVariant::Double)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }

  static QString listed(Dataset& d, const char* field) {
    QStringList out;
    for (d.first(); !d.eof(); d.next()) out << d.field(L(field)).asString();
    d.first();
    out.sort();
    return out.join(L(","));
  }
  static bool columnShown(DataGrid* grid, const char* field) {
    for (const GridColumn& c : grid->columns())
      if (c.fieldName == L(field)) return c.visible;
    ADD_FAILURE() << "no column " << field;
    return false;
  }

  // Opens the list for a document as its callers do, the handler checking it.
  void open(qint64 key, const char* mode, const char* caption,
            const std::function<void(TFormFaturadakiIrsaliye&)>& check) {
    WindowRequest r{L("TFormFaturadakiIrsaliye")};
    r.showing = Showing::Modal;
    r.key = key;
    r.mode = L(mode);
    if (*caption) {
      r.caption = L(caption);
      r.extra[L("band")] = L(caption);
    }
    dialogs::Script script;
    bool ran = false;
    script.onDialog([&](QDialog& d) {
      auto& w = dynamic_cast<TFormFaturadakiIrsaliye&>(d);
      ran = true;
      showActive(&w, w.dxDBGrid1->view());
      check(w);
      return w.result();
    });
    windows::exec(r);
    EXPECT_TRUE(ran);
    EXPECT_EQ(script.shown().size(), 1);  // the list, and no message
  }

  qint64 n1 = 0, n2 = 0, invoice = 0, note = 0;
  Dataset detay;
  QVector<WindowRequest> asked;
  QPointer<QWidget> details;
};

BALMO_ON_BOTH_ENGINES(FaturadakiIrsaliye);

// An invoice's delivery notes, each once, their VAT base as the total.
TEST_P(FaturadakiIrsaliye, AnInvoiceListsItsDeliveryNotes) {
  open(invoice, "", "", [&](TFormFaturadakiIrsaliye& w) {
    EXPECT_EQ(w.windowTitle(), L("Faturadaki İrsaliyeler"));
    EXPECT_EQ(w.dxDBGrid1Band->text(), L("FATURADAKİ İRSALİYELER"));
    EXPECT_EQ(listed(w.QueryFAturakiIrsaliye, "Irsaliye_No"), L("N1,N2"));
    w.QueryFAturakiIrsaliye.locate(L("Irsaliye_No"), L("N2"));
    EXPECT_EQ(w.QueryFAturakiIrsaliye.field(L("Genel_Toplam")).asFloat(), 200.0);
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Irsaliye_No"));
    EXPECT_FALSE(columnShown(w.dxDBGrid1, "Sip_No"));
    w.BitBtn3->click();
  });
}

// A delivery note's orders: every order a taken line came from, once.
TEST_P(FaturadakiIrsaliye, ADeliveryNoteListsTheOrdersItTookOver) {
  open(note, "Siparis", "İRSALİYEDEKİ SİPARİŞLER", [&](TFormFaturadakiIrsaliye& w) {
    EXPECT_EQ(w.windowTitle(), L("İRSALİYEDEKİ SİPARİŞLER"));
    EXPECT_EQ(w.dxDBGrid1Band->text(), L("İRSALİYEDEKİ SİPARİŞLER"));
    EXPECT_EQ(listed(w.QueryFAturakiIrsaliye, "Sip_No"), L("O1,O2"));
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Sip_No"));
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Sip_Tar"));
    EXPECT_FALSE(columnShown(w.dxDBGrid1, "Irsaliye_No"));
    EXPECT_FALSE(columnShown(w.dxDBGrid1, "Irsaliye_Tarih"));
    screenshot(&w, L("faturadaki_irsaliye"));
    w.BitBtn2->click();
  });
}

// Space opens the current document's lines beside the list; the open
// details window is read again for the next one; closing the list closes it.
TEST_P(FaturadakiIrsaliye, TheDetailsShowTheCurrentDocumentsLines) {
  open(invoice, "", "", [&](TFormFaturadakiIrsaliye& w) {
    Dataset& q = w.QueryFAturakiIrsaliye;
    q.locate(L("Kayit_No"), n1);
    press(Qt::Key_Space);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].key.toLongLong(), n1);
    EXPECT_EQ(asked[0].extra.value(L("params")).toMap().value(L("Kayit_No")).toLongLong(), n1);
    EXPECT_TRUE(asked[0].extra.value(L("sql")).toString().contains(L("Islem_No=:Kayit_No")));
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->isVisible());

    q.locate(L("Kayit_No"), n2);
    w.BitBtn1->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(detay.active());
    EXPECT_EQ(detay.param(L("Kayit_No")).toLongLong(), n2);
    EXPECT_EQ(detay.recordCount(), 1);

    w.BitBtn2->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!details || !details->isVisible());
  });
}

}  // namespace
