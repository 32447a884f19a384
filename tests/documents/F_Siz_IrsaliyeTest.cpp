// The lists of open delivery notes and orders, opened by the main menu as
// reports and by the documents that take them over, on a whole company of
// each engine. The notes and orders are written directly, as the document
// windows leave them: Irsaliye_No and Sip_No name them in the checks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "LinePickFixture.h"
#include "accounts/AccountsWindows.h"
#include "data/DataModule2.h"
#include "documents/F_Siz_Irsaliye.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Report.h"
#include "platform/Workstation.h"

namespace {

const QDate kToday = QDate::currentDate();

class FSizIrsaliye : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    db->exec(L("UPDATE Sistem SET Irsaliye_Gun=7"));
    DataModule2->TableSistem.requery();

    // Delivery notes: N1 taken by an invoice; N2 open, three days old; N3
    // cancelled; N4 open, ten days old, named only by a line that is not an
    // invoice's.
    const qint64 n1 = header({"Toptan Satış", "İrsaliye", "C001", "N1", kToday.addDays(-1)});
    const qint64 n2 = header({"Toptan Satış", "İrsaliye", "C001", "N2", kToday.addDays(-3)});
    header({"Toptan Satış", "İrsaliye", "C001", "N3", kToday, {}, "True"});
    const qint64 n4 = header({"Alış", "İrsaliye", "C002", "N4", kToday.addDays(-10), kToday.addDays(2)});
    for (qint64 n : {n1, n2, n4}) docLine(n, "Toptan Satış", "K1", 5, 0);
    // N2's lines: one left out of the list by its Hesapla.
    docLine(n2, "Toptan Satış", "K2", 2, 0, "-");
    docLine(n2, "Toptan Satış", "K3", 1, 0, "+");
    const qint64 invoice = header({"Faturalı Toptan Satış", "Fatura", "C001", "F1", kToday});
    docLine(invoice, "Faturalı Toptan Satış", "K1", 5, 0, nullptr, n1);
    docLine(header({"Toptan Satış İade", "İrsaliye", "C002", "R1", kToday, {}, "True"}), "Toptan Satış İade", "K1", 1,
            0, nullptr, n4);

    // Orders: O1 delivered in full; O2 with one line open; O3 cancelled;
    // O4 open, another account's.
    const qint64 o1 = header({"Toptan Gelen Sipariş", "Sipariş", "C001", "O1", kToday.addDays(-20)});
    docLine(o1, "Toptan Gelen Sipariş", "K1", 4, 4);
    docLine(o1, "Toptan Gelen Sipariş", "K2", 2, 2);
    const qint64 o2 = header({"Toptan Gelen Sipariş", "Sipariş", "C001", "O2", kToday.addDays(-15)});
    docLine(o2, "Toptan Gelen Sipariş", "K1", 4, 4);
    docLine(o2, "Toptan Gelen Sipariş", "K2", 5, 2);
    docLine(header({"Verilen Sipariş", "Sipariş", "C002", "O3", kToday, {}, "True"}), "Verilen Sipariş", "K1", 3, 0);
    docLine(header({"Verilen Sipariş", "Sipariş", "C002", "O4", kToday.addDays(-5)}), "Verilen Sipariş", "K3", 3, 1);
  }

  struct Header {
    const char* kind;
    const char* irsaliye;  // "İrsaliye", "Sipariş", "Fatura"
    const char* cariKod;
    const char* no;  // Irsaliye_No of a note, Sip_No of an order
    QDate date;      // Irsaliye_Tarih of a note, Sip_Tar of an order
    QDate sevk = {};
    const char* iptal = "False";
  };

  qint64 header(const Header& h) {
    const bool order = L(h.irsaliye) == L("Sipariş");
    const QVariant date = QDateTime(h.date, QTime(10, 15));
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Irsaliye, Cari_Kod, Ad, Soyad, Irsaliye_No, Irsaliye_Tarih, "
               "Sip_No, Sip_Tar, Sevk_Tarihi, Kalan_Banka, Genel_Toplam) "
               "VALUES (:t, :i, :c, :a, 'YILMAZ', :n, :d, :sn, :sd, :sv, :k, 118)"),
             {{L("t"), L(h.kind)},
              {L("i"), L(h.irsaliye)},
              {L("c"), L(h.cariKod)},
              {L("a"), QString::fromUtf8(h.cariKod) == L("C001") ? L("ABC MARKET") : L("DEF LTD")},
              {L("n"), order ? QVariant(QVariant::String) : QVariant(L(h.no))},
              {L("d"), order ? QVariant(QVariant::DateTime) : date},
              {L("sn"), order ? QVariant(L(h.no)) : QVariant(QVariant::String)},
              {L("sd"), order ? date : QVariant(QVariant::DateTime)},
              {L("sv"), h.sevk.isValid() ? QVariant(QDateTime(h.sevk, QTime(9, 0))) : QVariant(QVariant::DateTime)},
              {L("k"), L(h.iptal)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }

  void docLine(qint64 islemNo, const char* kind, const char* item, double miktar, double iade,
               const char* hesapla = nullptr, qint64 irsaliyeNo = 0) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Iade, Miktar_Birim, Fiyat, "
               "Fiyat_Kur, Kalan_Kendi, Hesapla, Irsaliye_no, Sira_Numarasi) "
               "VALUES (:i, :t, :k, :a, :m, :r, 'Adet', 10, 'TL', :kk, :h, :n, :s)"),
             {{L("i"), islemNo},
              {L("t"), L(kind)},
              {L("k"), L(item)},
              {L("a"), QString(L(item) + L(" adı"))},
              {L("m"), miktar},
              {L("r"), iade},
              {L("kk"), miktar * 10},
              {L("h"), hesapla ? QVariant(L(hesapla)) : QVariant(QVariant::String)},
              {L("n"), irsaliyeNo > 0 ? QVariant(irsaliyeNo) : QVariant(QVariant::Double)},
              {L("s"), ++sira_}});
  }

  qint64 keyOf(const char* no) {
    return db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Irsaliye_No=:n OR Sip_No=:n"), {{L("n"), L(no)}})
        .toLongLong();
  }

  // The listed headers by their number, in order.
  static QString listed(TFormF_Siz_Irsaliye& w) {
    Dataset& d = w.QuerySonuc;
    QStringList out;
    const bool orders = w.orderMode();
    for (d.first(); !d.eof(); d.next()) out << d.field(orders ? L("Sip_No") : L("Irsaliye_No")).asString();
    d.first();
    return out.join(L(","));
  }
  static QString lineItems(Dataset& lines) {
    QStringList out;
    for (lines.first(); !lines.eof(); lines.next()) out << lines.field(L("Mal_Kodu")).asString();
    return out.join(L(","));
  }
  static bool columnShown(DataGrid* grid, const char* field) {
    for (const GridColumn& c : grid->columns())
      if (c.fieldName == L(field)) return c.visible;
    ADD_FAILURE() << "no column " << field;
    return false;
  }

  // Runs a main-menu command whose list the handler checks; the list is
  // shown and filtered as the program shows it.
  void fromMenu(const char* command, const std::function<void(TFormF_Siz_Irsaliye&)>& check) {
    TFormAnaForm& main = mainWindow();
    dialogs::Script script;
    bool ran = false;

    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormF_Siz_Irsaliye*>(&d);
      EXPECT_NE(w, nullptr);
      if (!w) return int(QDialog::Rejected);
      ran = true;
      showActive(w);
      try {
        check(*w);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      return w->result();
    });
    ASSERT_TRUE(main.runCommand(L(command)));
    EXPECT_TRUE(ran);
    // The list itself, and no message.
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }

  int sira_ = 0;
};

BALMO_ON_BOTH_ENGINES(FSizIrsaliye);

// "Faturalanmamış İrsaliyeler": the notes no invoice line names, cancelled
// ones never, with the days left to invoice them; the lines without those
// left out of the totals; OK hands back the selected headers.
TEST_P(FSizIrsaliye, TheMenuListsTheNotesNoInvoiceTook) {
  fromMenu("Faturalanmamrsaliyeler1Click", [&](TFormF_Siz_Irsaliye& w) {
    EXPECT_EQ(w.windowTitle(), L("Faturasız İrsaliye"));
    EXPECT_EQ(w.ComboBox1->count(), 7);
    EXPECT_EQ(w.ComboBox2->currentText(), L("Hepsi"));
    EXPECT_EQ(w.DateTimePicker1->date(), kToday);
    // "Hepsi": neither note is dated today, both are listed.
    EXPECT_EQ(listed(w), L("N4,N2"));
    EXPECT_EQ(w.QuerySonuc.field(L("Kalan_Gun")).asInteger(), -3);
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Kalan_Gun"));
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Irsaliye_No"));
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Irsaliye_Tarih"));
    EXPECT_FALSE(columnShown(w.dxDBGrid2, "Islem_Tarih"));
    EXPECT_FALSE(columnShown(w.dxDBGrid2, "Iade"));
    w.QuerySonuc.next();
    EXPECT_EQ(w.QuerySonuc.field(L("Kalan_Gun")).asInteger(), 4);
    EXPECT_EQ(lineItems(w.TableSatis_Alt_Irs), L("K1,K3"));
    screenshot(&w, L("f_siz_irsaliye"));
    w.dxDBGrid1->view()->selectAll();
    w.BitBtn2->click();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.property("choice").toList(), (QVariantList{keyOf("N4"), keyOf("N2")}));
  });
}

// "Sipariş Durumunda Olanlar": the orders with a line not delivered in
// full, with what was delivered and what is still open.
TEST_P(FSizIrsaliye, TheMenuListsTheOrdersNotDeliveredInFull) {
  fromMenu("SipariGenelRaporu1Click", [&](TFormF_Siz_Irsaliye& w) {
    EXPECT_TRUE(w.orderMode());
    EXPECT_EQ(w.windowTitle(), L("Sipariş Bilgileri"));
    EXPECT_EQ(w.Label6->text(), L("Sipariş Bilgileri"));
    EXPECT_EQ(w.ComboBox1->itemText(1), L("Toptan Gelen Sipariş"));
    EXPECT_EQ(listed(w), L("O2,O4"));
    EXPECT_FALSE(columnShown(w.dxDBGrid1, "Kalan_Gun"));
    EXPECT_FALSE(columnShown(w.dxDBGrid1, "Irsaliye_No"));
    EXPECT_TRUE(columnShown(w.dxDBGrid1, "Sip_Tar"));
    for (const char* f : {"Iade", "Kalan_Sip", "Islem_Tarih"}) EXPECT_TRUE(columnShown(w.dxDBGrid2, f)) << f;
    ASSERT_EQ(lineItems(w.TableSatis_Alt_Irs), L("K1,K2"));
    w.TableSatis_Alt_Irs.last();
    EXPECT_EQ(w.TableSatis_Alt_Irs.field(L("Kalan_Sip")).asFloat(), 3.0);
    screenshot(&w, L("f_siz_irsaliye_siparis"));
    w.BitBtn3->click();
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
  });
}

// The workstation's caption rows rename buttons and columns over the
// captions of the mode.
TEST_P(FSizIrsaliye, CaptionRowsWinOverTheModesCaptions) {
  for (const auto& [name, kind, caption] :
       {std::tuple{"BitBtn1", "TBitBtn", "Süz"}, {"dxDBGrid2Iade", "TdxDBGridMaskColumn", "Teslim Edilen"}})
    workstation::localStore().exec(L("INSERT INTO Stok_Kont_Adi (Form, Control_Adi, Control_Tip, Caption) "
                                     "VALUES ('FormF_Siz_Irsaliye', :a, :t, :c)"),
                                   {{L("a"), L(name)}, {L("t"), L(kind)}, {L("c"), L(caption)}});
  DataModule2->TableForm.close();
  DataModule2->TableStok_Kont_Adi.close();
  fromMenu("SipariGenelRaporu1Click", [&](TFormF_Siz_Irsaliye& w) {
    EXPECT_EQ(w.BitBtn1->text(), L("Süz"));
    const QVector<GridColumn> columns = w.dxDBGrid2->columns();
    const auto iade =
        std::find_if(columns.begin(), columns.end(), [](const GridColumn& c) { return c.fieldName == L("Iade"); });
    ASSERT_NE(iade, columns.end());
    EXPECT_EQ(iade->caption, L("Teslim Edilen"));
    EXPECT_TRUE(iade->visible);
  });
}

// The filters, each value bound: the date kinds, the kind and the account.
TEST_P(FSizIrsaliye, TheFiltersNarrowTheList) {
  struct Case {
    const char* dateKind;
    int from, to;  // days from today
    int kind;      // index in ComboBox1
    const char* account;
    const char* rows;
  };
  const Case cases[] = {
      {"Hepsi", 30, 40, 0, "", "N4,N2"},  {"Tarih", -5, 0, 0, "", "N2"},     {"Tarih", -12, -8, 0, "", "N4"},
      {"Sevk Tarihi", 1, 3, 0, "", "N4"}, {"Sevk Tarihi", -5, 0, 0, "", ""}, {"Hepsi", 0, 0, 5, "", "N4"},
      {"Hepsi", 0, 0, 0, "C001", "N2"},   {"Tarih", -12, 0, 1, "C002", ""},
  };
  TFormF_Siz_Irsaliye w;
  w.offerKinds();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dateKind << c.from << c.to << c.kind << c.account);
    w.ComboBox2->setCurrentText(L(c.dateKind));
    w.DateTimePicker1->setDate(kToday.addDays(c.from));
    w.DateTimePicker2->setDate(kToday.addDays(c.to));
    w.ComboBox1->setCurrentIndex(c.kind);
    w.Edit1->setText(L(c.account));
    w.BitBtn1->click();
    EXPECT_EQ(listed(w), L(c.rows));
  }
  // Orders filter on the order date.
  w.setOrderMode(true);
  w.offerKinds();
  w.Edit1->clear();
  w.ComboBox2->setCurrentText(L("Tarih"));
  w.DateTimePicker1->setDate(kToday.addDays(-16));
  w.DateTimePicker2->setDate(kToday.addDays(-14));
  w.BitBtn1->click();
  EXPECT_EQ(listed(w), L("O2"));
}

// A document that takes notes or orders over fixes its account and the
// kind matching its own; the choice holds the chosen headers' keys.
TEST_P(FSizIrsaliye, ACallerFixesItsAccountAndKind) {
  struct Case {
    const char* mode;
    const char* kind;
    const char* account;
    const char* chosenKind;
    const char* rows;
  };
  const Case cases[] = {
      {"", "Faturalı Toptan Satış", "C001", "Toptan Satış", "N2"},
      {"", "Faturalı Alış", "C002", "Alış", "N4"},
      {"", "Express Kasa", "", "İşlem Türü Belirleyiniz", "N4,N2"},
      {"Siparis", "Toptan Satış", "C001", "Toptan Gelen Sipariş", "O2"},
      {"Siparis", "Alış", "C002", "Verilen Sipariş", "O4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.kind);
    WindowRequest r{L("TFormF_Siz_Irsaliye")};
    r.showing = Showing::Modal;
    r.mode = L(c.mode);
    r.kind = L(c.kind);
    if (*c.account) {
      r.extra[L("Cari_Kod")] = L(c.account);
      r.extra[L("Ad")] = QString(L("CARİ ") + L(c.account));
    }
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto& w = dynamic_cast<TFormF_Siz_Irsaliye&>(d);
      showActive(&w);
      EXPECT_EQ(w.ComboBox1->currentText(), L(c.chosenKind));
      EXPECT_FALSE(w.ComboBox1->isEnabled());
      EXPECT_EQ(w.SpeedButton1->isEnabled(), !*c.account);
      EXPECT_EQ(w.Edit1->text(), L(c.account));
      EXPECT_EQ(listed(w), L(c.rows));
      EXPECT_NE(windows::publishedDataset(&w, L("TableSatis_Alt_Irs")), nullptr);
      w.QuerySonuc.last();
      w.dxDBGrid1->view()->clearSelection();
      w.dxDBGrid1->view()->doubleClicked(w.dxDBGrid1->view()->currentIndex());
      return w.result();
    });
    QVariant choice;
    ASSERT_EQ(windows::exec(r, &choice), int(QDialog::Accepted));
    const QString last = L(c.rows).split(L(",")).last();
    EXPECT_EQ(choice.toList(), QVariantList{keyOf(last.toUtf8().constData())});
  }
}

// The customer search fills the account; a cancelled search empties it.
TEST_P(FSizIrsaliye, TheCustomerSearchChoosesTheAccount) {
  TFormF_Siz_Irsaliye w;
  w.offerKinds();
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    EXPECT_EQ(d.objectName(), L("FormMusAra"));
    d.setProperty("choice", QVariantMap{{L("Cari_Kod"), L("C002")}, {L("Ad"), L("DEF")}, {L("Soyad"), L("LTD")}});
    return int(QDialog::Accepted);
  });
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  w.SpeedButton1->click();
  EXPECT_EQ(w.Edit1->text(), L("C002"));
  EXPECT_EQ(w.Edit2->text(), L("DEF LTD"));
  w.BitBtn1->click();
  EXPECT_EQ(listed(w), L("N4"));
  w.SpeedButton1->click();
  EXPECT_TRUE(w.Edit1->text().isEmpty());
  EXPECT_TRUE(w.Edit2->text().isEmpty());
  EXPECT_TRUE(script.unused().isEmpty());
}

// The shipped templates print each listed header with its lines.
TEST_P(FSizIrsaliye, TheShippedTemplatesPrintHeadersAndLines) {
  TFormF_Siz_Irsaliye w;
  w.offerKinds();
  w.Edit1->setText(L("C001"));
  w.BitBtn1->click();
  std::optional<Report> report = w.listReport();
  ASSERT_TRUE(report.has_value());
  QStringList texts = report->pageTexts(0);
  for (const char* t : {"Faturasız İrsaliyeler", "N2", "K1 adı", "K3 adı"}) EXPECT_TRUE(texts.contains(L(t))) << t;
  EXPECT_FALSE(texts.contains(L("K2 adı")));
  w.setOrderMode(true);
  w.offerKinds();
  w.BitBtn1->click();
  report = w.listReport();
  ASSERT_TRUE(report.has_value());
  texts = report->pageTexts(0);
  for (const char* t : {"Karşılanmamış Siparişler", "O2", "K2 adı"}) EXPECT_TRUE(texts.contains(L(t))) << t;
}

}  // namespace
