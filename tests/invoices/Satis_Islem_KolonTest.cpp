// The look-ups of an invoice line in the invoice window opened by the main
// window's commands, on both engines: F5 on a line's column opens the
// picker the invoice gives that column (the supplier's purchases or the
// price levels on Fiyat, the item search on Seri_No and Miktar without
// their settings, every warehouse or only those holding the item on Depo,
// the invoiced stock or the colours on Miktar, the line's supplier, the
// accounting codes, the archive numbers and the staff), a double click
// doing the same, nothing written on a cancelled invoice, the stock panel
// under the lines, and each view command reaching its window from its key
// or menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <functional>

#include "accounts/AccountsWindows.h"
#include "accounts/Kart_Ara.h"
#include "accounts/MusAra.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Ticari_Belge.h"
#include "documents/Hesap_Makinasi.h"
#include "documents/LinePickFixture.h"
#include "invoices/Firma_Alis_Bilgisi.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Uretilen_Urun.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/DisplayFormat.h"

namespace {

class Satis_Islem_Kolon : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    settings(L("Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI', "
               "Firma_Bazli_Fiyat_Ayari='False', Arsiv_No_Sarti='', Kalan_Urunu_Fis_Ayar='False', "
               "Sifir_Alti='İzin Ver', Kalan_Goster='True'"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
               "VALUES ('K1', 'Elma', 'Adet', 'False', 12, 'TL', 'Dahil Değil', 100)"));
    unit(L("K1"), L("Adet"), 1);
    unit(L("K1"), L("Koli"), 12);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES ('M1', 'Ali', 'Kaya', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    db->exec(L("DELETE FROM Renk"));
    // D1 comes first by priority but holds none of the item; D2 holds 5.
    db->exec(L("DELETE FROM Depo"));
    for (const auto& [depo, oncelik] : {std::pair{"D1", 1}, {"D2", 2}})
      db->exec(L("INSERT INTO Depo (Depo, Oncelik) VALUES (:d, :o)"), {{L("d"), L(depo)}, {L("o"), oncelik}});
    db->exec(L("INSERT INTO Depo_Stoklari (Depo_Kodu, Urun_Kodu, Giren, Cikan, Kalan) VALUES ('D2', 'K1', 5, 0, 5)"));
    DataModule2->TableDepo.close();
  }

  void settings(const QString& assignments) {
    db->exec(L("UPDATE Sistem SET ") + assignments);
    DataModule2->TableSistem.requery();
  }

  // A saved invoice of the kind, with its local rate row.
  qint64 invoice(const QString& kind, const char* fisTuru = "") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Soyad, Cari_Kod, Telefon, Tarih, Fatura_Tarih, "
               "Kalan_Banka, Kdv_Ayri, Faturalandi, Fis_Turu) VALUES (:t, 'M1', 'Ali', 'Kaya', 'M1', '555', :d, :d, "
               "'False', 'B', 'FATURALANDI', :f)"),
             {{L("t"), kind}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}, {L("f"), L(fisTuru)}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    return h;
  }
  // A saved stock line of K1 on the invoice.
  void line(qint64 h, const QString& kind, double miktar, const char* birim, double kalan = 0,
            const char* yon = "Çıkış") {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Stok, Depo, "
               "Grup, Fiyat, Fiyat_Kur, Kalan, Genel_Islem, Sira_Numarasi) VALUES (:h, :t, 'K1', 'Elma', :m, :b, "
               "'EVET', 'D1', 'G1', 10, 'TL', :k, :y, 1)"),
             {{L("h"), h}, {L("t"), kind}, {L("m"), miktar}, {L("b"), L(birim)}, {L("k"), kalan}, {L("y"), L(yon)}});
  }

  // The invoice window the main window's command opened, on invoice h.
  TFormSatis_Islem* open(const char* command, qint64 h) {
    if (!frame) mainWindow();
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (!w) return nullptr;
    w->Kayit_Goster(h);
    showActive(w, w->DBGrid1->view());
    return w;
  }
  void closeAll() {
    if (frame)
      for (QWidget* wnd : frame->childWindows()) closeWindow(wnd);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A window opened by name answers with a plain dialog and keeps the
  // request.
  void standIn(const char* windowClass) {
    windows::registerWindow(L(windowClass), [this](const WindowRequest& r) -> QWidget* {
      requests.append(r);
      auto* d = new QDialog(r.owner);
      d->setObjectName(r.windowClass.mid(1));
      return d;
    });
  }
  QVector<WindowRequest> requests;
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Kolon);

// The rows a dialog's list shows.
int listedRows(QDialog& d) {
  const auto views = d.findChildren<QAbstractItemView*>();
  return views.isEmpty() ? -1 : views.first()->model()->rowCount();
}

}  // namespace

// F5 on a column of a saved line opens the picker the invoice gives it; a
// choice is written into the line, a view writes nothing.
TEST_P(Satis_Islem_Kolon, F5OpensTheColumnsPicker) {
  standIn("TFormFirma_Alis_Bilgisi");
  const struct {
    const char* settings;
    const char* command;
    QString kind;
    const char* column;
    const char* dialog;  // class, and caption when it names one
    int listed;          // rows of its list; -1: not looked at
    bool choose;         // Enter on its first row
    const char* field;   // what the line then holds
    const char* value;
  } cases[] = {
      // The supplier's purchases: a view with the invoice's party.
      {"Firma_Bazli_Fiyat_Ayari='True'", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Fiyat",
       "QDialog", -1, false, "Fiyat", "10"},
      {"Firma_Bazli_Fiyat_Ayari='False'", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Fiyat",
       "TFormSatis_Fiyat Satış Fiyatı", -1, true, "Fiyat", "12"},
      // Without an archive condition and without the invoiced-stock
      // setting or colours: the item search.
      {"Arsiv_No_Sarti=''", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Seri_No", "TFormCinsAra", -1,
       false, "Mal_Kodu", "K1"},
      {"Kalan_Urunu_Fis_Ayar='False'", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Miktar",
       "TFormCinsAra", -1, false, "Mal_Kodu", "K1"},
      // A purchase lists every warehouse; a wholesale sale that may not go
      // below zero only those holding the item.
      {"Sifir_Alti='İzin Verme'", "MalAlFaturas1Click", Islem_Faturali_Alis, "Depo", "TFormDeReAra Depo Ara", 2,
       true, "Depo", "D1"},
      {"Sifir_Alti='İzin Verme'", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Depo",
       "TFormDepo_Ara Depo Ara", 1, true, "Depo", "D2"},
      {"Sifir_Alti='İzin Ver'", "ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Depo",
       "TFormDeReAra Depo Ara", 2, true, "Depo", "D1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.settings << " " << c.column);
    closeAll();
    requests.clear();
    settings(L(c.settings));
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    const qint64 h = invoice(c.kind);
    line(h, c.kind, 1, "Adet");
    TFormSatis_Islem* w = open(c.command, h);
    ASSERT_NE(w, nullptr);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    ASSERT_FALSE(s.isEmpty());
    // A column the kind's layout leaves out, as the user's own layout adds it.
    if (w->DBGrid1->columnOf(L(c.column)) < 0) {
      QVector<GridColumn> columns = w->DBGrid1->columns();
      columns.append(GridColumn{L(c.column)});
      w->DBGrid1->setColumns(columns);
    }
    toCell(w, w->DBGrid1, c.column);
    QString seen;
    int listed = -1;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      seen = QString::fromLatin1(d.metaObject()->className());
      if (QString::fromUtf8(c.dialog).contains(QLatin1Char(' '))) seen += QLatin1Char(' ') + d.windowTitle();
      listed = listedRows(d);
      if (!c.choose) return int(QDialog::Rejected);
      showActive(&d);
      // The one-column list takes the first Enter into its list.
      press(Qt::Key_Return);
      if (d.isVisible()) press(Qt::Key_Return);
      return d.result();
    });
    press(Qt::Key_F5);
    EXPECT_EQ(seen, L(c.dialog));
    if (c.listed >= 0) EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(textOf(s, L(c.field)), L(c.value));
    if (QString::fromLatin1(c.column) == L("Fiyat") && !c.choose) {
      // The purchases of the line's item from the invoice's party.
      ASSERT_EQ(requests.size(), 1);
      EXPECT_EQ(requests[0].windowClass, L("TFormFirma_Alis_Bilgisi"));
      EXPECT_EQ(requests[0].key.toString(), L("K1"));
      EXPECT_EQ(requests[0].extra.value(L("Musteri_no")).toString(), L("M1"));
      EXPECT_EQ(requests[0].extra.value(L("Ad")).toString(), L("Ali Kaya"));
      EXPECT_EQ(requests[0].extra.value(L("Telefon")).toString(), L("555"));
      EXPECT_FALSE(s.editing());
    }
    if (s.editing()) s.cancel();
  }
}

// Miktar under "Kalan Ürünleri Fiş Türüne Göre Ayır" on an invoice shows
// the item's stock moved by invoices, in the card's unit, with only OK.
TEST_P(Satis_Islem_Kolon, MiktarShowsTheInvoicedStockLeft) {
  settings(L("Kalan_Urunu_Fis_Ayar='True'"));
  const qint64 alis = invoice(Islem_Faturali_Alis, "Fatura");
  line(alis, Islem_Faturali_Alis, 2, "Koli", 0, "Giriş");
  // A delivery note's line does not count.
  const qint64 irs = invoice(L("Alış"), "İrsaliye");
  line(irs, L("Alış"), 50, "Adet", 0, "Giriş");
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis, "Fatura");
  line(h, Islem_Faturali_Toptan_Satis, 5, "Adet");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  toCell(w, w->DBGrid1, "Miktar");
  QStringList titles, values;
  QString caption;
  bool cancelShown = true;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    caption = d.windowTitle();
    auto* grid = d.findChild<QTableWidget*>();
    EXPECT_NE(grid, nullptr);
    if (grid) {
      titles = LinePickTest::titles(grid);
      values = row(grid, 0);
    }
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text().contains(L("İptal"))) cancelShown = b->isVisibleTo(&d);
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F5);
  EXPECT_EQ(caption, L("K1 Elma Kalan Ürün"));
  EXPECT_EQ(titles, (QStringList{L("Giren"), L("Çıkan"), L("Kalan"), L("Birim")}));
  EXPECT_EQ(values, (QStringList{L("24"), L("5"), L("19"), L("Adet")}));
  EXPECT_FALSE(cancelShown);
  EXPECT_FALSE(w->belge->TableSatis_Alt_Irs.editing());
}

// The stock panel: a new line of 2 boxes (12 each) of an item with 100
// leaves 76 on a sale and makes 124 on a purchase; a saved line of 2 boxes
// raised to 3 on a sale gives its 24 back first: 88.
TEST_P(Satis_Islem_Kolon, TheStockPanelShowsWhatTheLineLeaves) {
  const struct {
    const char* command;
    QString kind;
    double saved;  // boxes already on the line; 0: a new line
    double typed;
    const char* left;
  } cases[] = {
      {"ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, 0, 2, "76"},
      {"MalAlFaturas1Click", Islem_Faturali_Alis, 0, 2, "124"},
      {"ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, 2, 3, "88"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    closeAll();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    const qint64 h = invoice(c.kind);
    if (c.saved > 0) line(h, c.kind, c.saved, "Koli");
    TFormSatis_Islem* w = open(c.command, h);
    ASSERT_NE(w, nullptr);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    EXPECT_FALSE(w->Panel2->isVisible());
    if (c.saved > 0) {
      s.edit();
    } else {
      dialogs::Script script;
      search(script, {L("K1")});
      press(Qt::Key_Insert);
    }
    ASSERT_TRUE(s.editing());
    s.field(L("Miktar_Birim")).setValue(L("Koli"));
    s.field(L("Miktar")).setValue(c.typed);
    EXPECT_TRUE(w->Panel2->isVisible());
    EXPECT_EQ(w->dxCurrencyEdit1->text(), L("100"));
    EXPECT_EQ(w->dxCurrencyEdit2->text(), QString::number(c.typed));
    EXPECT_EQ(w->dxCurrencyEdit3->text(), L(c.left));
    EXPECT_EQ(w->Label33->text(), L("Adet"));
    EXPECT_EQ(w->Label39->text(), L("Adet"));
    if (c.saved > 0) screenshot(w, L("fatura_stok_paneli"));
    s.cancel();
    EXPECT_FALSE(w->Panel2->isVisible());
  }
}

// Each view command reaches its window by name from its key, or from its
// menu when it has none, with what it needs of the invoice and its line.
TEST_P(Satis_Islem_Kolon, EachViewCommandOpensItsWindow) {
  for (const char* cls : {"TFormHareket", "TFormStok_Takip", "TFormFiyat_Bilgisi", "TFormUretilen_Urun",
                          "TFormEn_Iyi_Alis", "TFormStokEkle"})
    standIn(cls);
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet", 10);
  line(h, Islem_Faturali_Toptan_Satis, 2, "Adet", 20);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Koli", 30);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  Dataset& lines = w->belge->TableSatis_Alt_Irs;
  const auto extra = [](const WindowRequest& r, const char* name) { return r.extra.value(L(name)).toString(); };

  const struct {
    QAction* command;
    QKeySequence key;  // empty: from the menu
    const char* window;
    std::function<void(const WindowRequest&)> check;
  } cases[] = {
      {w->StokHareketi1, QKeySequence(Qt::CTRL | Qt::Key_F1), "TFormHareket",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.caption, L("Stok Hareketi"));
         EXPECT_EQ(r.key.toString(), L("K1"));
         EXPECT_EQ(extra(r, "keyField"), L("Mal_Kodu"));
         EXPECT_EQ(extra(r, "masterField"), L("Mal_Kodu"));
       }},
      {w->GrupHareketineGit1, QKeySequence(Qt::CTRL | Qt::Key_F2), "TFormHareket",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.caption, L("Grup Hareketi"));
         EXPECT_EQ(r.key.toString(), L("G1"));
         EXPECT_EQ(extra(r, "keyField"), L("Grup"));
         EXPECT_EQ(extra(r, "masterField"), L("Mal_Grup"));
       }},
      {w->DepoHareketineGit1, QKeySequence(Qt::CTRL | Qt::Key_F5), "TFormHareket",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.caption, L("Depo Hareketi"));
         EXPECT_EQ(r.key.toString(), L("D1"));
         EXPECT_EQ(extra(r, "masterField"), L("Depo"));
       }},
      {w->EnIyiAlis1, QKeySequence(Qt::Key_F6), "TFormFiyat_Bilgisi",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.showing, Showing::Modal);
         EXPECT_EQ(r.dataSource, &lines);
       }},
      {w->HareketiniGoster1, {}, "TFormStok_Takip",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.mode, L("Stok Koduna Göre"));
         EXPECT_EQ(r.key.toString(), L("K1"));
       }},
      // One row per item, name and unit; the open amount followed directly
      // by the local currency.
      {w->UrunToplamlari1, {}, "TFormUretilen_Urun",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.caption, L("Faturadaki Ürünler"));
         EXPECT_TRUE(r.extra.value(L("readOnly")).toBool());
         QVector<QStringList> rows;
         for (const QVariant& v : r.extra.value(L("rows")).toList()) rows << v.toStringList();
         EXPECT_EQ(rows, (QVector<QStringList>{{L("K1"), L("Elma"), L("3"), L("30,00TL")},
                                               {L("K1"), L("Elma"), L("1"), L("30,00TL")}}));
       }},
      // The line's item on the quick stock card.
      {w->StokKarti1, QKeySequence(Qt::SHIFT | Qt::Key_F7), "TFormStokEkle",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.showing, Showing::Modal);
         EXPECT_EQ(r.caption, L("Stok Kartı"));
         EXPECT_EQ(r.key.toString(), L("K1"));
       }},
      {w->StokKota1, {}, "TFormEn_Iyi_Alis",
       [&](const WindowRequest& r) {
         EXPECT_EQ(r.caption, L("Stok Kota Tablosu"));
         EXPECT_EQ(r.key.toLongLong(), h);
         EXPECT_EQ(extra(r, "Cari_Kod"), L("M1"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    requests.clear();
    showActive(w, w->DBGrid1->view());
    {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      if (c.key.isEmpty()) {
        // From the menu that holds it, as a user picks it.
        ASSERT_TRUE(c.command->isEnabled());
        c.command->trigger();
      } else {
        QTest::keyClick(focused(), Qt::Key(c.key[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(c.key[0] & Qt::KeyboardModifierMask));
      }
    }
    EXPECT_EQ(requests.size(), 1);
    if (requests.size() != 1) continue;
    EXPECT_EQ(requests[0].windowClass, L(c.window));
    c.check(requests[0]);
    EXPECT_TRUE(w->belge->TableSatis_Alt_Irs.locate(L("Miktar_Birim"), L("Adet")));
    for (QWidget* child : frame->childWindows())
      if (child != w && child->objectName() == L(c.window).mid(1)) closeWindow(child);
  }
}

// Under the archive condition the serial column lists the customer's
// archive numbers on his other invoices (not this one's, none beginning
// with "m"), and the choice goes into the line; the staff column lists the
// staff codes. A cancelled list leaves the line as it was.
TEST_P(Satis_Islem_Kolon, ArchiveNumbersAndStaffAreChosenFromTheirLists) {
  settings(L("Arsiv_No_Sarti='ars'"));
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi) VALUES ('P2', 'Veli'), ('P1', 'Ayşe')"));
  const QString kind = Islem_Faturali_Toptan_Satis;
  const qint64 eski = invoice(kind);
  for (const char* no : {"A7'", "m9"})
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Musteri_No, Seri_No, Tarih, "
               "Stok) VALUES (:h, :t, 'K1', 'Elma', 1, 'M1', :s, :d, 'HAYIR')"),
             {{L("h"), eski}, {L("t"), kind}, {L("s"), L(no)}, {L("d"), QDateTime(QDate(2026, 11, 1), QTime())}});
  const qint64 h = invoice(kind);
  db->exec(L("UPDATE Satis_Islem SET Ozel_Kod='ARS' WHERE Kayit_No=:h"), {{L("h"), h}});
  line(h, kind, 1, "Adet");
  db->exec(L("UPDATE Satis_Alt SET Musteri_No='M1', Seri_No='B1' WHERE Islem_No=:h"), {{L("h"), h}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  QVector<GridColumn> columns = w->DBGrid1->columns();
  columns << GridColumn{L("Seri_No")} << GridColumn{L("Personel")};
  w->DBGrid1->setColumns(columns);

  const struct {
    const char* column;
    const char* caption;
    int listed;
    bool choose;
    const char* value;
  } cases[] = {
      {"Seri_No", "Arşiv Numarası Ara", 1, false, "B1"},
      {"Seri_No", "Arşiv Numarası Ara", 1, true, "A7'"},
      {"Personel", "Personel Ara", 2, true, "P1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.choose);
    toCell(w, w->DBGrid1, c.column);
    QString caption;
    int listed = -1;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      caption = d.windowTitle();
      showActive(&d);
      listed = listedRows(d);
      if (!c.choose) return int(QDialog::Rejected);
      press(Qt::Key_Return);
      if (d.isVisible()) press(Qt::Key_Return);
      return d.result();
    });
    press(Qt::Key_F5);
    EXPECT_EQ(caption, L(c.caption));
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(textOf(s, L(c.column)), L(c.value));
  }
  s.cancel();
}

// The lines' staff code (Personel, what the premium computation counts a
// line by) is a column of the line grid the invoice kinds' layouts leave
// hidden; shown again from the header menu's hidden columns, the code typed
// into it by keys is stored with the line at F2.
TEST_P(Satis_Islem_Kolon, TheStaffColumnIsAmongTheHiddenColumnsAndTakesATypedCode) {
  for (const auto& [command, kind] : {std::pair{"ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis},
                                      {"MalAlFaturas1Click", Islem_Faturali_Alis}}) {
    SCOPED_TRACE(command);
    closeAll();
    db->exec(L("DELETE FROM Satis_Alt"));
    db->exec(L("DELETE FROM Satis_Islem"));
    const qint64 h = invoice(kind);
    line(h, kind, 1, "Adet");
    TFormSatis_Islem* w = open(command, h);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->DBGrid1;
    const int personel = g->columnOf(L("Personel"));
    ASSERT_GE(personel, 0);
    QHeaderView* header = g->view()->horizontalHeader();
    EXPECT_TRUE(header->isSectionHidden(personel));
    fromHiddenColumns(g, L("Personel"));
    EXPECT_FALSE(header->isSectionHidden(personel));
    ASSERT_NO_FATAL_FAILURE(toCell(w, g, "Personel"));
    // Key by key: the first opens the cell's editor.
    for (const QChar c : L("E2")) typeIntoFocus(QString(c));
    ASSERT_NE(focused(), g->view()) << "no cell editor";
    press(Qt::Key_F2);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(db->scalar(L("SELECT Personel FROM Satis_Alt WHERE Islem_No=:h"), {{L("h"), h}}).toString(), L("E2"));
  }
}

// "Kalan Borç" (F12) opens the balance of the invoice's account in the
// due-accounts window and leaves the focus on the document number.
TEST_P(Satis_Islem_Kolon, F12OpensTheBalanceAndGoesToTheDocumentNumber) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  DataModule1->QueryVadeSiz_Kont.close();
  QString shown;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F12);
  }
  QApplication::processEvents();
  EXPECT_EQ(shown, L("FormVadeHesapla"));
  EXPECT_TRUE(DataModule1->QueryVadeSiz_Kont.active());
  EXPECT_EQ(DataModule1->QueryVadeSiz_Kont.param(L("Car_Kod")).toString(), L("M1"));
  EXPECT_EQ(focused(), static_cast<QWidget*>(w->Belge_No));
}

// "Hesap Makinası" (F7) on a number cell of the line opens the calculator on
// the cell's value and writes its result; on a text cell nothing opens.
TEST_P(Satis_Islem_Kolon, F7CalculatesIntoTheNumberCell) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 3, "Adet");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  toCell(w, w->DBGrid1, "Miktar");
  {
    double started = -1;
    dialogs::Script script;
    script.onDialog([&started](QDialog& d) {
      auto* calc = qobject_cast<TFormHesapMakinasi*>(&d);
      EXPECT_NE(calc, nullptr) << d.metaObject()->className();
      if (!calc) return int(QDialog::Rejected);
      showActive(calc);
      started = displayformat::parseNumber(calc->Edit1->text()).value_or(-1);
      calc->setValue(7);
      calc->accept();
      return calc->result();
    });
    press(Qt::Key_F7);
    EXPECT_EQ(started, 3);
  }
  EXPECT_TRUE(s.editing());
  EXPECT_EQ(s.field(L("Miktar")).asFloat(), 7);
  s.cancel();

  toCell(w, w->DBGrid1, "Mal_Adi");
  dialogs::Script script;
  press(Qt::Key_F7);
  EXPECT_TRUE(script.shown().isEmpty());
}

// Fiyat under "Satışları Alım Firmalarına Göre Ayır" opens the supplier's
// purchases window itself: the last ten purchases ("Alış" and "Faturalı
// Alış") of the line's item bought from the invoice's party, newest first;
// another party's, another item's and a sale's lines stay out. The window
// is a view: the line stays as it was.
TEST_P(Satis_Islem_Kolon, FiyatListsTheLastTenPurchasesFromTheParty) {
  settings(L("Firma_Bazli_Fiyat_Ayari='True'"));
  db->exec(
      L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kalan_Mal) VALUES ('K2', 'Armut', 'Adet', "
        "'False', 0)"));
  const qint64 eski = invoice(Islem_Faturali_Alis);
  const auto purchase = [&](const QString& kind, const char* kod, const char* firma, int day, double fiyat) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
               "Fiyat_Kur, A_Firma_Kodu, Tarih, Stok) VALUES (:h, :t, :k, :k, 1, 'Adet', :f, 'TL', :a, :d, 'EVET')"),
             {{L("h"), eski},
              {L("t"), kind},
              {L("k"), L(kod)},
              {L("f"), fiyat},
              {L("a"), L(firma)},
              {L("d"), QDateTime(QDate(2026, 11, day), QTime())}});
  };
  // Twelve purchases of K1 from M1 on days 1..12, at 100 + day.
  for (int day = 1; day <= 12; ++day) purchase(day % 2 ? L("Alış") : Islem_Faturali_Alis, "K1", "M1", day, 100 + day);
  purchase(Islem_Faturali_Alis, "K1", "M2", 20, 1);
  purchase(Islem_Faturali_Alis, "K2", "M1", 21, 2);
  purchase(Islem_Faturali_Toptan_Satis, "K1", "M1", 22, 3);
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  toCell(w, w->DBGrid1, "Fiyat");

  QStringList boxes, prices;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormFirma_Alis_Bilgisi*>(&d);
    EXPECT_NE(f, nullptr) << d.metaObject()->className();
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    boxes << f->Edit1->text() << f->Edit2->text() << f->Edit3->text();
    Dataset& q = f->ADOQueryFirma_Alis;
    const int fiyat = q.field(L("Fiyat")).index();
    for (int r = 0; r < q.recordCount(); ++r) prices << QString::number(q.valueAt(r, fiyat).toDouble());
    EXPECT_EQ(f->DBGrid1->view()->model()->rowCount(), q.recordCount());
    press(Qt::Key_Escape);
    return f->result();
  });
  press(Qt::Key_F5);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(boxes, (QStringList{L("M1"), L("Ali Kaya"), L("555")}));
  EXPECT_EQ(prices, (QStringList{L("112"), L("111"), L("110"), L("109"), L("108"), L("107"), L("106"), L("105"),
                                 L("104"), L("103")}));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  EXPECT_FALSE(s.editing());
  EXPECT_EQ(numberOf(s, L("Fiyat")), 10);
}

// The line's supplier comes from the customer search (his account code and
// name, not his number), the accounting codes from the chart picker (a full
// code only); a cancelled picker or a code short of the full length leaves
// the line as it was.
TEST_P(Satis_Islem_Kolon, SupplierAndAccountingCodesAreChosenIntoTheLine) {
  db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Soyad, Cari_Kod) VALUES ('M2', 'Veli', 'Can', 'C2')"));
  db->exec(L("DELETE FROM SistemMuh"));
  db->exec(L("INSERT INTO SistemMuh (ilk_Kod, Orta_Kod, Son_Kod, En_Skont) VALUES (3, 2, 3, '0')"));
  for (const char* kod : {"391.01.001", "600", "600.01.001"})
    db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, 'X')"), {{L("k"), L(kod)}});
  DataModule1->ADOQuerySistemMuh.close();
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  QVector<GridColumn> columns = w->DBGrid1->columns();
  for (const char* c : {"A_Firma_Kodu", "A_Firma_Adi", "Kdv_Muh_Kod", "Krs_Muh_Kod"})
    if (w->DBGrid1->columnOf(L(c)) < 0) columns << GridColumn{L(c)};
  w->DBGrid1->setColumns(columns);

  const struct {
    const char* column;
    const char* typed;  // into the picker's first box; null: cancelled
    const char* field;
    const char* value;  // what the line then holds
    const char* other;  // and the other field of the pair
  } cases[] = {
      {"A_Firma_Adi", "M2", "A_Firma_Kodu", "C2", "Veli"},
      {"A_Firma_Kodu", nullptr, "A_Firma_Kodu", "", ""},
      {"Kdv_Muh_Kod", "391.01.001", "Kdv_Muh_Kod", "391.01.001", ""},
      {"Krs_Muh_Kod", "600", "Krs_Muh_Kod", "", ""},
      {"Krs_Muh_Kod", "600.01.001", "Krs_Muh_Kod", "600.01.001", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << (c.typed ? c.typed : "cancelled"));
    if (s.editing()) s.cancel();
    toCell(w, w->DBGrid1, c.column);
    QString seen;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      seen = QString::fromLatin1(d.metaObject()->className());
      showActive(&d);
      if (!c.typed) return int(QDialog::Rejected);
      if (auto* musAra = qobject_cast<TFormMusAra*>(&d)) {
        retype(musAra->EditMusNo, L(c.typed));
        musAra->accept();
      } else if (auto* kartAra = qobject_cast<TFormKart_Ara*>(&d)) {
        retype(kartAra->Edit1, L(c.typed));
        // Down to the list, Enter on its first account.
        press(Qt::Key_Down);
        press(Qt::Key_Return);
      }
      return d.result();
    });
    press(Qt::Key_F5);
    EXPECT_EQ(seen, QString::fromLatin1(QByteArray(c.column).startsWith("A_") ? "TFormMusAra" : "TFormKart_Ara"));
    EXPECT_EQ(textOf(s, L(c.field)), L(c.value));
    if (QByteArray(c.column).startsWith("A_")) EXPECT_EQ(textOf(s, L("A_Firma_Adi")), L(c.other));
    EXPECT_EQ(s.editing(), *c.value != 0);
  }
  s.cancel();
}

// A price level chosen on Fiyat gives the line that level's price,
// currency, VAT rate and VAT mode, and the cursor goes on to the VAT
// amount, the focus in the lines.
TEST_P(Satis_Islem_Kolon, APriceLevelMovesOnToTheVatAmount) {
  currencies();
  db->exec(
      L("UPDATE Stok SET Satis_Fiyat2=20.5, Satis_Kur2='USD', Kdv_Orani2=10, Kdv_Durum2='Dahil' "
        "WHERE Mal_Kodu='K1'"));
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  // The invoice carries the dollar's rate: its lines may be priced in it.
  db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'USD', 30)"), {{L("h"), h}});
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  // The VAT amount, as the user's own layout shows it.
  if (w->DBGrid1->columnOf(L("Kdv")) < 0) {
    QVector<GridColumn> columns = w->DBGrid1->columns();
    columns.append(GridColumn{L("Kdv")});
    w->DBGrid1->setColumns(columns);
  }
  toCell(w, w->DBGrid1, "Fiyat");
  QString seen;
  {
    dialogs::Script script;
    script.onDialog(chooser(&seen, 1));
    press(Qt::Key_F5);
  }
  EXPECT_EQ(seen, L("TFormSatis_Fiyat Satış Fiyatı"));
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  EXPECT_TRUE(s.editing());
  EXPECT_DOUBLE_EQ(numberOf(s, L("Fiyat")), 20.5);
  EXPECT_EQ(textOf(s, L("Fiyat_Kur")), L("USD"));
  EXPECT_DOUBLE_EQ(numberOf(s, L("KDV_O")), 10);
  EXPECT_EQ(textOf(s, L("Kdv_Dahil")), L("Dahil"));
  ASSERT_NE(w->DBGrid1->currentField(), nullptr);
  EXPECT_EQ(w->DBGrid1->currentField()->fieldName().toLower(), L("kdv"));
  EXPECT_EQ(focused(), w->DBGrid1->view());
  s.cancel();
}

// "Üretilen Ürünler" may change the lines under the stock panel: the panel
// it leaves behind is hidden.
TEST_P(Satis_Islem_Kolon, TheProducedProductsHideTheStockPanel) {
  settings(L("Uretim_Mod='True'"));
  standIn("TFormUretilen_Urun");
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 2, "Koli");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  s.edit();
  s.field(L("Miktar")).setValue(3);
  ASSERT_TRUE(w->Panel2->isVisible());
  ASSERT_TRUE(w->UretilenUrunler1->isVisible());
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->UretilenUrunler1->trigger();
  }
  ASSERT_EQ(requests.size(), 1);
  EXPECT_FALSE(w->Panel2->isVisible());
  if (s.editing()) s.cancel();
}

// With colours defined, F5 on the quantity of a saved line breaks it down
// by colour and size on the line's item; a service card shows no stock
// panel while its line is typed.
TEST_P(Satis_Islem_Kolon, MiktarOpensTheColoursAndAServiceHasNoStockPanel) {
  db->exec(L("INSERT INTO Renk (Renk, RGB) VALUES ('KIRMIZI', '255')"));
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Kalan_Mal) VALUES ('H1', 'Montaj', 'Adet', "
             "'True', 0)"));
  unit(L("H1"), L("Adet"), 1);
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 2, "Koli");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  toCell(w, w->DBGrid1, "Miktar");
  QString shown, kod;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      if (auto* box = d.findChild<QLineEdit*>(L("Edit2"))) kod = box->text();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F5);
  }
  EXPECT_EQ(shown, L("FormRenk_Beden"));
  EXPECT_EQ(kod, L("K1"));
  EXPECT_TRUE(w->ADOQueryRenk_Beden.active());

  // The service line as it was saved in stock: the card decides.
  db->exec(L("UPDATE Satis_Alt SET Mal_Kodu='H1', Mal_Adi='Montaj', Miktar_Birim='Adet' WHERE Islem_No=:h"),
           {{L("h"), h}});
  w->Kayit_Goster(h);
  s.edit();
  s.field(L("Miktar")).setValue(3);
  EXPECT_FALSE(w->Panel2->isVisible());
  s.cancel();
}

// "Faturadaki Ürün Toplamları" in its own window: one row per item, name
// and unit under the column titles, the open amount directly followed by the
// local currency, and none of the produced products' changing buttons.
TEST_P(Satis_Islem_Kolon, TheItemTotalsWindowListsWithoutChanging) {
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet", 10);
  line(h, Islem_Faturali_Toptan_Satis, 2, "Adet", 20);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Koli", 30);
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  QString caption;
  QVector<QStringList> rows;
  QStringList buttons;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* f = qobject_cast<TFormUretilen_Urun*>(&d);
    EXPECT_NE(f, nullptr) << d.metaObject()->className();
    if (!f) return int(QDialog::Rejected);
    showActive(f);
    caption = f->windowTitle();
    for (int r = 0; r < f->StringGrid1->rowCount(); ++r) rows << row(f->StringGrid1, r);
    for (QPushButton* b : {f->BitBtn3, f->BitBtn4, f->BitBtn1, f->BitBtn2})
      if (b->isVisibleTo(f)) buttons << b->text();
    f->BitBtn2->click();
    return f->result();
  });
  w->UrunToplamlari1->trigger();
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_EQ(caption, L("Faturadaki Ürünler"));
  EXPECT_EQ(rows, (QVector<QStringList>{{L("K1"), L("Elma"), L("3"), L("30,00TL")},
                                        {L("K1"), L("Elma"), L("1"), L("30,00TL")}}));
  EXPECT_EQ(buttons, QStringList{L("Kapat")});
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toInt(), 3);
}

// An archive number chosen on a new line without an item brings the
// archived line's item, which the item entry then fills in.
TEST_P(Satis_Islem_Kolon, AnArchiveNumberGivesANewLineItsItem) {
  settings(L("Arsiv_No_Sarti='ARS'"));
  const QString kind = Islem_Faturali_Toptan_Satis;
  const qint64 eski = invoice(kind);
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Musteri_No, Seri_No, Tarih, "
             "Stok) VALUES (:h, :t, 'K1', 'Elma', 1, 'M1', 'A7', :d, 'HAYIR')"),
           {{L("h"), eski}, {L("t"), kind}, {L("d"), QDateTime(QDate(2026, 11, 1), QTime())}});
  const qint64 h = invoice(kind);
  db->exec(L("UPDATE Satis_Islem SET Ozel_Kod='ars' WHERE Kayit_No=:h"), {{L("h"), h}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  QVector<GridColumn> columns = w->DBGrid1->columns();
  if (w->DBGrid1->columnOf(L("Seri_No")) < 0) columns << GridColumn{L("Seri_No")};
  w->DBGrid1->setColumns(columns);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  s.append();
  toCell(w, w->DBGrid1, "Seri_No");
  QString caption;
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    caption = d.windowTitle();
    showActive(&d);
    press(Qt::Key_Return);
    if (d.isVisible()) press(Qt::Key_Return);
    return d.result();
  });
  press(Qt::Key_F5);
  EXPECT_EQ(caption, L("Arşiv Numarası Ara"));
  EXPECT_EQ(s.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(s, L("Seri_No")), L("A7"));
  EXPECT_EQ(textOf(s, L("Mal_Kodu")), L("K1"));
  EXPECT_EQ(textOf(s, L("Mal_Adi")), L("Elma"));
  s.cancel();
}

// A double click on a line cell opens the same picker as F5 there; the
// cell's editor the double click opened keeps the choice when Enter closes
// it.
TEST_P(Satis_Islem_Kolon, ADoubleClickOnACellOpensItsPicker) {
  const qint64 h = invoice(Islem_Faturali_Alis);
  line(h, Islem_Faturali_Alis, 1, "Adet", 0, "Giriş");
  TFormSatis_Islem* w = open("MalAlFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  if (w->DBGrid1->columnOf(L("Depo")) < 0) {
    QVector<GridColumn> columns = w->DBGrid1->columns();
    columns.append(GridColumn{L("Depo")});
    w->DBGrid1->setColumns(columns);
  }
  toCell(w, w->DBGrid1, "Depo");
  QTableView* view = w->DBGrid1->view();
  const QRect cell = view->visualRect(view->currentIndex());
  ASSERT_TRUE(cell.isValid());
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  QString seen;
  {
    dialogs::Script script;
    script.onDialog(chooser(&seen, 0, "D2"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
  EXPECT_EQ(seen, L("TFormDeReAra Depo Ara"));
  EXPECT_EQ(textOf(s, L("Depo")), L("D2"));
  press(Qt::Key_Return);
  EXPECT_EQ(textOf(s, L("Depo")), L("D2"));
  if (s.editing()) s.cancel();
}

// On a cancelled invoice the pickers that write open nothing and the line
// stays as it was; a view still opens.
TEST_P(Satis_Islem_Kolon, ACancelledInvoiceOnlyShowsViews) {
  settings(L("Firma_Bazli_Fiyat_Ayari='True'"));
  standIn("TFormFirma_Alis_Bilgisi");
  const qint64 h = invoice(Islem_Faturali_Toptan_Satis);
  line(h, Islem_Faturali_Toptan_Satis, 1, "Adet");
  db->exec(L("UPDATE Satis_Islem SET Kalan_Banka='True' WHERE Kayit_No=:h"), {{L("h"), h}});
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click", h);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->belge->iptal());
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  QVector<GridColumn> columns = w->DBGrid1->columns();
  for (const char* c : {"A_Firma_Adi", "Personel", "Depo", "Pesin", "Fiyat"})
    if (w->DBGrid1->columnOf(L(c)) < 0) columns << GridColumn{L(c)};
  w->DBGrid1->setColumns(columns);
  const struct {
    const char* column;
    const char* opens;  // the window it opens; empty: none
  } cases[] = {
      {"A_Firma_Adi", ""}, {"Personel", ""}, {"Depo", ""}, {"Pesin", ""}, {"Fiyat", "FormFirma_Alis_Bilgisi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    toCell(w, w->DBGrid1, c.column);
    QString shown;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      return int(QDialog::Accepted);
    });
    press(Qt::Key_F5);
    EXPECT_EQ(shown, L(c.opens));
    EXPECT_FALSE(s.editing());
  }
}
