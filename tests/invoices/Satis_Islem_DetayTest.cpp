// The invoice window's line details as the user reaches them, the window
// opened by the main window's invoice commands on a whole company of each
// engine: the serials a line of each kind is offered and takes ("Seri No
// Ekle"), the guards of that command, the lots and the colour/size rows of
// a line with their signed quantities.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "data/Lot_Takibi.h"
#include "data/Ticari_Belge.h"
#include "documents/LinePickFixture.h"
#include "documents/SeriNoSatis.h"
#include "documents/Seri_No_Yeni.h"
#include "fixtures/Notices.h"
#include "invoices/InvoicesWindows.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

class Satis_Islem_Detay : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerInvoicesWindows();
    db->exec(L("UPDATE Sistem SET Arama_Karakter='0', F5_Kayit_Ekle='False', Bugun='False', Faturalandi='FATURALANDI'"));
    DataModule2->TableSistem.requery();
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad, Cari_Kod) VALUES ('M1', 'Ali', 'M1')"));
    db->exec(L("DELETE FROM Hizli_Satis"));
    db->exec(L("INSERT INTO Hizli_Satis (T_S) VALUES ('False')"));
    mainWindow();
  }
  void item(const QString& kod) {
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Birim, Hizmet, Satis_Fiyat1, Satis_Kur1, Kdv_Durum, Kalan_Mal) "
               "VALUES (:k, :k, 'Adet', 'False', 10, 'TL', 'Dahil Değil', 0)"),
             {{L("k"), kod}});
    unit(kod, L("Adet"), 1);
  }
  // A saved invoice of the kind for M1 with one stock line of the item, in
  // the direction and unit given, at 10 TL.
  qint64 invoiceLine(const QString& kind, const QString& kod, const char* genel, const char* birim = "Adet") {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad, Cari_Kod, Tarih, Fatura_Tarih, Kalan_Banka, "
               "Kdv_Ayri, Faturalandi, Seri_No_Goster) VALUES (:t, 'M1', 'Ali', 'M1', :d, :d, 'False', 'B', 'FATURALANDI', "
               "'True')"),
             {{L("t"), kind}, {L("d"), QDateTime(QDate(2026, 12, 1), QTime())}});
    const qint64 h = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
    db->exec(L("INSERT INTO Islem_Kur (Islem_No, Kisaltma, Kur) VALUES (:h, 'TL', 1)"), {{L("h"), h}});
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim, Fiyat, "
               "Fiyat_Kur, Stok, Genel_Islem, Musteri_No) VALUES (:h, :t, :k, :k, 1, :b, 10, 'TL', 'EVET', :g, 'M1')"),
             {{L("h"), h}, {L("t"), kind}, {L("k"), kod}, {L("b"), L(birim)}, {L("g"), L(genel)}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  }
  // A piece in the register, and the earlier line of kind for account cari
  // that moved it.
  void piece(const QString& seri, const QString& kod, const char* durum, const QString& kind, const char* cari) {
    db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Numara, Satis_Numara) VALUES (:b, :m, :d, 0, 0)"),
             {{L("b"), seri}, {L("m"), kod}, {L("d"), L(durum)}});
    db->exec(L("INSERT INTO Seri_no (Islem_No, Mal_Kodu, Seri_no, Islem_Turu, Cari_Kod) VALUES (0, :m, :s, :k, :c)"),
             {{L("m"), kod}, {L("s"), seri}, {L("k"), kind}, {L("c"), L(cari)}});
  }
  QStringList serialsOf(qint64 line) {
    QStringList out;
    QSqlQuery& q = db->run(L("SELECT Seri_no FROM Seri_no WHERE Islem_No = :l ORDER BY Seri_no"), {{L("l"), line}});
    while (q.next()) out << q.value(0).toString();
    db->release(q);
    return out;
  }
  QString durum(const QString& seri) {
    return db->scalar(L("SELECT Durum FROM Barkod WHERE Barkod = :b"), {{L("b"), seri}}).toString();
  }
  // The invoice window the command opened, alone, active, the focus in it.
  TFormSatis_Islem* open(const char* command) {
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->runCommand(L(command)));
    TFormSatis_Islem* w = FormSatis_Islem;
    if (w) showActive(w, w->Belge_No);
    return w;
  }
  static void read(SerialChooser& c, const QStringList& serials) {
    for (const QString& s : serials) {
      c.Edit2->setText(s);
      c.Button1Click();
    }
  }
};
BALMO_ON_BOTH_ENGINES(Satis_Islem_Detay);

}  // namespace

// "Seri No Ekle" by the invoice's kind: the invoice chooser offers a sale
// the item's pieces in stock, a sale return what left stock to this
// customer through a sale, a purchase return what is in stock and came from
// this supplier; a purchase types new serials into the line (another item's
// serial refused with the reason). Everything is read; what is taken
// becomes the line's rows and moves in the register.
TEST_P(Satis_Islem_Detay, SerialsByInvoiceKind) {
  const struct {
    const char* command;
    QString kind;
    const char* genel;
    bool typed;             // the chooser types into the line's rows
    QStringList taken;      // of the item's A (in stock, from M1), B (in stock, from M2),
                            // C (sold to M1), D (sold to M2), X (another item)
    const char* durumAfter;
  } cases[] = {
      {"ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Çıkış", false, {L("A"), L("B")}, "False"},
      {"PerakendeSatadeFaturas1Click", Islem_Faturali_Perakende_Satis_Iade, "Giriş", false, {L("C")}, "True"},
      {"Expressade1Click", Islem_Express_Iade, "Giriş", false, {L("C")}, "True"},
      {"MaladeAlFaturas1Click", Islem_Faturali_Alis_Iade, "Çıkış", false, {L("A")}, "False"},
      {"MalAlFaturas1Click", Islem_Faturali_Alis, "Giriş", true, {L("N")}, "True"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const QString kod = L("S%1").arg(++run);
    const auto seri = [&kod](const QString& s) -> QString { return kod + L("-") + s; };
    item(kod);
    item(kod + L("X"));
    piece(seri(L("A")), kod, "True", Islem_Faturali_Alis, "M1");
    piece(seri(L("B")), kod, "True", Islem_Alis, "M2");
    piece(seri(L("C")), kod, "False", Islem_Faturali_Toptan_Satis, "M1");
    piece(seri(L("D")), kod, "False", Islem_Toptan_Satis, "M2");
    piece(seri(L("X")), kod + L("X"), "True", Islem_Faturali_Alis, "M1");
    const qint64 line = invoiceLine(c.kind, kod, c.genel);
    TFormSatis_Islem* w = open(c.command);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(valueOf(w->belge->TableSatis_Alt_Irs, L("Kayit_No")).toLongLong(), line);

    dialogs::Script script;
    QString chooser;
    bool typed = false;
    script.onDialog([&](QDialog& d) {
      auto& s = dynamic_cast<SerialChooser&>(d);
      showActive(&s);
      chooser = d.objectName();
      typed = s.showsLineRows();
      read(s, typed ? QStringList{seri(L("N")), seri(L("X"))}
                    : QStringList{seri(L("A")), seri(L("B")), seri(L("C")), seri(L("D")), seri(L("X"))});
      s.BitBtn1->click();
      return s.result();
    });
    w->SeriNoEkle1->trigger();
    EXPECT_TRUE(script.unused().isEmpty()) << "no chooser";
    EXPECT_EQ(chooser, L("FormSeriNoSatis"));
    EXPECT_EQ(typed, c.typed);
    QStringList taken;
    for (const QString& s : c.taken) taken << seri(s);
    EXPECT_EQ(serialsOf(line), taken);
    for (const QString& s : taken) EXPECT_EQ(durum(s), L(c.durumAfter)) << s.toStdString();
    // The panel beside the lines shows the line's serials.
    EXPECT_TRUE(w->Panel3 && w->Panel3->isVisible());
    if (run == 1) screenshot(w, L("fatura_seri_paneli"));
    if (c.typed) {
      // Another item's serial was refused, and the user told why.
      bool told = false;
      for (const dialogs::Shown& m : script.shown())
        told |= m.caption == L("Seri No") && m.text.startsWith(L("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal"));
      EXPECT_TRUE(told);
      const QString holder =
          db->scalar(L("SELECT Stok_Kodu FROM Barkod WHERE Barkod = :b"), {{L("b"), seri(L("X"))}}).toString();
      EXPECT_EQ(holder, kod + L("X"));
    }
  }
}

// "Seri No Ekle" opens nothing on an invoice with payment rows or a
// cancelled one, nor for a line being typed without an item.
TEST_P(Satis_Islem_Detay, SerialCommandGuards) {
  item(L("S1"));
  const qint64 line = invoiceLine(Islem_Faturali_Toptan_Satis, L("S1"), "Çıkış");
  const qint64 h = db->scalar(L("SELECT Islem_No FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), line}}).toLongLong();
  db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Numara, Satis_Numara) VALUES ('P1', 'S1', 'True', "
             "0, 0)"));
  const struct {
    const char* what;
    const char* sql;
  } cases[] = {
      {"payment row", "INSERT INTO Kapali_Fatura (Islem_No, Tutar, TLTutar) VALUES (:h, 5, 5)"},
      {"cancelled", "UPDATE Satis_Islem SET Kalan_Banka = 'True' WHERE Kayit_No = :h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Kapali_Fatura"));
    db->exec(L("UPDATE Satis_Islem SET Kalan_Banka = 'False'"));
    db->exec(L(c.sql), {{L("h"), h}});
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SeriNoEkle1->trigger();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(serialsOf(line).isEmpty());
  }
}

// "Seri No Ekle" on a line being typed (Ins): without an item nothing
// opens and the line stays as typed; with an item the line is saved first
// and the chooser works on it.
TEST_P(Satis_Islem_Detay, SerialCommandOnALineBeingTyped) {
  item(L("S1"));
  invoiceLine(Islem_Faturali_Toptan_Satis, L("S1"), "Çıkış");
  db->exec(L("INSERT INTO Barkod (Barkod, Stok_Kodu, Durum, Alis_Numara, Satis_Numara) VALUES ('P1', 'S1', 'True', "
             "0, 0)"));
  const struct {
    const char* kod;
    bool chooser;
    int lines;  // the invoice's saved lines after
  } cases[] = {{"", false, 1}, {"S1", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kod);
    TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
    ASSERT_NE(w, nullptr);
    Dataset& s = w->belge->TableSatis_Alt_Irs;
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_Insert);
    ASSERT_EQ(s.state(), DatasetState::Insert);
    if (*c.kod) s.field(L("Mal_Kodu")).setValue(L(c.kod));
    dialogs::Script script;
    qint64 chosenFor = -1;
    script.onDialog([&](QDialog& d) {
      chosenFor = valueOf(s, L("Kayit_No")).toLongLong();
      auto& ch = dynamic_cast<SerialChooser&>(d);
      showActive(&ch);
      read(ch, {L("P1")});
      ch.BitBtn1->click();
      return ch.result();
    });
    w->SeriNoEkle1->trigger();
    const qint64 last = db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
    const qint64 h = valueOf(w->belge->TableSatis_Isl_Irs, L("Kayit_No")).toLongLong();
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h"), {{L("h"), h}}).toInt(), c.lines);
    if (c.chooser) {
      EXPECT_EQ(chosenFor, last);
      EXPECT_EQ(serialsOf(last), QStringList{L("P1")});
    } else {
      EXPECT_EQ(chosenFor, -1) << "a chooser opened";
      EXPECT_EQ(s.state(), DatasetState::Insert);
      s.cancel();
    }
  }
}

// A purchase types its serials in "Seri No Düzenle" (Ctrl+D from the line
// grid); with payment rows the invoice refuses every new one with its
// reason on the notice panel, without payment rows it takes it.
TEST_P(Satis_Islem_Detay, TypedSerialsFollowThePaymentLock) {
  item(L("S1"));
  const qint64 line = invoiceLine(Islem_Faturali_Alis, L("S1"), "Giriş");
  const qint64 h = db->scalar(L("SELECT Islem_No FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), line}}).toLongLong();
  const struct {
    const char* what;
    bool payment;
    QStringList rows;
    QStringList notices;
  } cases[] = {
      {"payment row", true, {}, {L("Hesap Planı: Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!")}},
      {"no payment row", false, {L("P1")}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->exec(L("DELETE FROM Kapali_Fatura"));
    if (c.payment)
      db->exec(L("INSERT INTO Kapali_Fatura (Islem_No, Tutar, TLTutar) VALUES (:h, 5, 5)"), {{L("h"), h}});
    TFormSatis_Islem* w = open("MalAlFaturas1Click");
    ASSERT_NE(w, nullptr);
    NoticeRecorder notices;
    dialogs::Script script;
    bool typed = false;
    script.onDialog([&](QDialog& d) {
      auto& s = dynamic_cast<SerialChooser&>(d);
      showActive(&s);
      typed = s.showsLineRows();
      read(s, {L("P1")});
      s.BitBtn1->click();
      return s.result();
    });
    showActive(w, w->DBGrid1->view());
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(script.unused().isEmpty()) << "no chooser";
    EXPECT_TRUE(typed);
    EXPECT_EQ(serialsOf(line), c.rows);
    EXPECT_EQ(notices.notices, c.notices);
  }
}

// In the serial panel's grid the invoice's keys hold: Ctrl+E is the
// invoice's "Seri No (Yeni)" (three serials make the line's quantity 3
// under Onc_Seri_No_Kont), Ctrl+D its "Seri No Düzenle".
TEST_P(Satis_Islem_Detay, SerialGridKeysAreTheInvoicesCommands) {
  db->exec(L("UPDATE Sistem SET Onc_Seri_No_Kont='True'"));
  DataModule2->TableSistem.requery();
  item(L("S1"));
  const qint64 line = invoiceLine(Islem_Faturali_Alis, L("S1"), "Giriş");
  const struct {
    Qt::Key key;
    const char* dialog;
    double miktar;
  } cases[] = {{Qt::Key_E, "FormSeri_No_Yeni", 3}, {Qt::Key_D, "FormSeriNoSatis", 3}};
  TFormSatis_Islem* w = open("MalAlFaturas1Click");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Panel3 && w->Panel3->isVisible());
  auto* grid = w->Panel3->findChild<DataGrid*>(L("dxDBGrid1"));
  ASSERT_NE(grid, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      if (auto* e = qobject_cast<TFormSeri_No_Yeni*>(&d)) {
        for (const char* seri : {"Y1", "Y2", "Y3"}) {
          e->Edit1->setText(L(seri));
          e->BitBtn1Click();
        }
      }
      return int(QDialog::Rejected);
    });
    showActive(w, grid->view());
    ASSERT_EQ(focused(), static_cast<QWidget*>(grid->view()));
    press(c.key, Qt::ControlModifier);
    EXPECT_EQ(shown, L(c.dialog));
    EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), line}}).toDouble(),
                     c.miktar);
  }
}

// "Lot/Miad Bilgisi" on the current line: a lot of 5 is -5 on a sale line
// and 5 on a purchase line; a lot of 0 is not saved.
TEST_P(Satis_Islem_Detay, LotsTakeTheLinesDirection) {
  const struct {
    const char* command;
    QString kind;
    const char* genel;
    double y;
  } cases[] = {
      {"ToptanSatFaturas1Click", Islem_Faturali_Toptan_Satis, "Çıkış", -5},
      {"MalAlFaturas1Click", Islem_Faturali_Alis, "Giriş", 5},
  };
  item(L("L1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const qint64 line = invoiceLine(c.kind, L("L1"), c.genel);
    TFormSatis_Islem* w = open(c.command);
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      Dataset& lots = w->lots->ADOQueryLot_Takip;
      for (double miktar : {0.0, 5.0}) {
        lots.append();
        lots.field(L("Lot_Numarasi")).setValue(L("LOT-%1").arg(miktar));
        lots.field(L("Miktar")).setValue(miktar);
        try {
          lots.post();
        } catch (...) {
          lots.cancel();
        }
      }
      return int(QDialog::Accepted);
    });
    w->LotMiad1->trigger();
    EXPECT_EQ(shown, L("FormLot_Takip"));
    QSqlQuery& q = db->run(L("SELECT Lot_Numarasi, Miktar, Y_Miktar, Stok_Kodu FROM Lot_Takibi WHERE Islem_no = :l"),
                           {{L("l"), line}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), L("LOT-5"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.y);
    EXPECT_EQ(q.value(3).toString(), L("L1"));
    EXPECT_FALSE(q.next()) << "a lot of 0 was saved";
    db->release(q);
  }
}

// "Renk Beden" on a line in boxes of 12: a row of 2 is 24 pieces in, or
// out; a row without colour is refused with the reason.
TEST_P(Satis_Islem_Detay, ColourAndSizeRowsCountBaseUnits) {
  const struct {
    const char* command;
    QString kind;
    const char* genel;
    int y;
  } cases[] = {
      {"MalAlFaturas1Click", Islem_Faturali_Alis, "Giriş", 24},
      {"PerakendeFa1Click", Islem_Faturali_Perakende_Satis, "Çıkış", -24},
  };
  item(L("R1"));
  unit(L("R1"), L("Koli"), 12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const qint64 line = invoiceLine(c.kind, L("R1"), c.genel, "Koli");
    TFormSatis_Islem* w = open(c.command);
    ASSERT_NE(w, nullptr);
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      Dataset& rows = w->ADOQueryRenk_Beden;
      for (const char* renk : {"", "Kırmızı"}) {
        rows.append();
        rows.field(L("Renk")).setValue(L(renk));
        rows.field(L("Beden")).setValue(L("M"));
        rows.field(L("Miktar")).setValue(2);
        try {
          rows.post();
        } catch (const UserError& e) {
          EXPECT_EQ(e.message(), L("Renk Belirtmeden İşlemi Tamamlayamazsınız...!"));
          rows.cancel();
        }
      }
      return int(QDialog::Accepted);
    });
    w->RenkBeden1->trigger();
    EXPECT_EQ(shown, L("FormRenk_Beden"));
    QSqlQuery& q =
        db->run(L("SELECT Renk, Miktar, Y_Miktar, Urun_Kodu FROM Renk_Beden WHERE Islem_no = :l"), {{L("l"), line}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), L("Kırmızı"));
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), c.y);
    EXPECT_EQ(q.value(3).toString(), L("R1"));
    EXPECT_FALSE(q.next());
    db->release(q);
  }
}

// Another invoice shown in the window brings its first line's lots,
// colour/size rows and continuation row with it, none of the last one's.
TEST_P(Satis_Islem_Detay, AnotherInvoiceBringsItsFirstLinesDetails) {
  item(L("D1"));
  const struct {
    const char* lot;
    const char* renk;
    int resim;
  } rows[] = {{"LOT-A", "Mavi", 7}, {"LOT-B", "Kırmızı", 9}};
  QVector<qint64> headers;
  for (const auto& r : rows) {
    const qint64 line = invoiceLine(Islem_Faturali_Toptan_Satis, L("D1"), "Çıkış");
    headers << db->scalar(L("SELECT Islem_No FROM Satis_Alt WHERE Kayit_No = :l"), {{L("l"), line}}).toLongLong();
    db->exec(L("INSERT INTO Lot_Takibi (Islem_no, Stok_Kodu, Islem, Miktar, Y_Miktar, Lot_Numarasi) "
               "VALUES (:l, 'D1', 'Çıkış', 1, -1, :n)"),
             {{L("l"), line}, {L("n"), L(r.lot)}});
    db->exec(L("INSERT INTO Renk_Beden (Islem_no, Urun_Kodu, Barkod, Renk, Beden, Miktar, Y_Miktar) "
               "VALUES (:l, 'D1', '', :r, 'M', 1, -1)"),
             {{L("l"), line}, {L("r"), L(r.renk)}});
    db->exec(L("INSERT INTO Satis_Alt_Devam (Kayit_no, Resim_No) VALUES (:l, :r)"), {{L("l"), line}, {L("r"), r.resim}});
  }
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  const auto details = [w] {
    return QStringList{listedColumn(w->lots->ADOQueryLot_Takip, L("Lot_Numarasi")),
                       listedColumn(w->ADOQueryRenk_Beden, L("Renk")),
                       listedColumn(w->belge->ADOQuerySatis_ALt_D, L("Resim_No"))};
  };
  w->Kayit_Goster(headers[0]);
  {
    // The colours looked at once on the first invoice.
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->RenkBeden1->trigger();
  }
  EXPECT_EQ(details(), (QStringList{L("LOT-A"), L("Mavi"), L("7")}));
  w->Kayit_Goster(headers[1]);
  EXPECT_EQ(details(), (QStringList{L("LOT-B"), L("Kırmızı"), L("9")}));
}

// "Lot/Miad Bilgisi" on a line still being typed saves it first, so its
// lots belong to it; a line that cannot be saved gets no lot entry.
TEST_P(Satis_Islem_Detay, LotsOfALineBeingTypedBelongToItsSavedLine) {
  item(L("L1"));
  invoiceLine(Islem_Faturali_Toptan_Satis, L("L1"), "Çıkış");
  TFormSatis_Islem* w = open("ToptanSatFaturas1Click");
  ASSERT_NE(w, nullptr);
  Dataset& s = w->belge->TableSatis_Alt_Irs;
  showActive(w, w->DBGrid1->view());
  {
    dialogs::Script script;
    search(script, {L("L1")});
    press(Qt::Key_Insert);
  }
  ASSERT_EQ(s.state(), DatasetState::Insert);
  s.field(L("Miktar")).setValue(5);
  QString shown;
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      if (auto* ad = d.findChild<QLineEdit*>(L("Edit1"))) shown += L(" ") + ad->text();
      Dataset& lots = w->lots->ADOQueryLot_Takip;
      lots.append();
      lots.field(L("Lot_Numarasi")).setValue(L("LOT-N"));
      lots.field(L("Miktar")).setValue(5);
      lots.post();
      return int(QDialog::Accepted);
    });
    w->LotMiad1->trigger();
  }
  EXPECT_EQ(shown, L("FormLot_Takip L1"));  // the line's item name in its box
  EXPECT_FALSE(s.editing());
  const qint64 saved = valueOf(s, L("Kayit_No")).toLongLong();
  EXPECT_GT(saved, 0);
  EXPECT_EQ(db->scalar(L("SELECT Islem_no FROM Lot_Takibi WHERE Lot_Numarasi = 'LOT-N'")).toLongLong(), saved);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Lot_Takibi WHERE Islem_no IS NULL")).toInt(), 0);

  // A new line without an item is not saved, and gets no lots.
  s.append();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Accepted); });
  w->LotMiad1->trigger();
  EXPECT_TRUE(script.unused().size() == 1) << "the lot entry opened on a line not saved";
  if (s.editing()) s.cancel();
}
