// The due-accounts window as the customer card's "Cari Yapısı (F12)" opens
// it over the main window, on a whole company of each engine: the balances
// and the recipient, the ledger panel and its filter toggle, the statement's
// carry-forward, the letter numbers (a missing template, two workstations)
// and the refusals of the mail command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <thread>

#include "accounts/AccountsWindows.h"
#include "accounts/DevirliCariDokum.h"
#include "accounts/Muavin_Defter.h"
#include "accounts/Musteri.h"
#include "accounts/Vade_Hesap.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/TestHttpServer.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class VadeHesap : public CompanyTest {
 protected:
  VadeHesap() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    Fiyat_Formati = L("#,##0.00");
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Extra_Goster='False', Fatura_Yol=:f"),
             {{L("f"), templates.path()}});
    db->exec(L("UPDATE Baslangic SET Mutabakat=7"));
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->exec(L("UPDATE Ana_Sistem2 SET Firma_Adi='TEST FİRMA', Mail_Sistem_Adresi='FRM-7', Mail_Servis_Adresi=:s"),
             {{L("s"), server.address()}});
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz, Yetkili_Email) "
          "VALUES ('C1', 'K1', 'BİR', 'TL', 'cari@musteri.com.tr')"));
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Cins) VALUES ('K1', 'C1', 'BİR', 'Müşteri')"));
    db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES ('P-1', 'C')"));  // a cheque given on
    const struct {
      int day;
      double borc, alacak;
      const char* kayitTur;
      const char* tur;
      const char* islem;
    } rows[] = {{2, 100, 0, "A", "Cari", "Faturalı Toptan Satış"},
                {4, 70, 0, "M", "Cari", "Virman"},
                {6, 0, 40, "A", "Cari", "Tahsilat"},
                {8, 0, 30, "A", "Çek", "Çek Girişi"},
                {9, 25, 0, "A", "Cari", "Toptan Gelen Sipariş"}};
    for (const auto& r : rows)
      db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Tarih, Vade, Borc, Alacak, Borc_TL, Alacak_TL, Kayit_Tur, Tur, "
                 "Islem_Turu, Portfoy, Aciklama) VALUES ('K1', 'TL', :t, :t, :b, :a, :b, :a, :kt, :tur, :it, :p, :it)"),
               {{L("t"), QDateTime(day(r.day), QTime(10, 30))},
                {L("b"), r.borc},
                {L("a"), r.alacak},
                {L("kt"), L(r.kayitTur)},
                {L("tur"), L(r.tur)},
                {L("it"), L(r.islem)},
                {L("p"), QLatin1String(r.tur) == QLatin1String("Çek") ? L("P-1") : QString()}});
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    delete card;
    card = nullptr;
    delete frame;
    frame = nullptr;
    windows::clearRegistry();
    Fiyat_Formati.clear();
    CompanyTest::TearDown();
  }
  static QDate day(int d) { return QDate(2026, 3, d); }

  // The customer card of C1 over the main window; F12 opens the due-accounts
  // window, in which the body runs. False when it did not open.
  bool withWindow(const std::function<void(TFormVadeHesapla&)>& body) {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(0, 0, 1024, 700);
      showActive(frame);
      card = new TFormMusteri(frame);
      showActive(card, card->pages.DBEdit3);
      EXPECT_TRUE(DataModule2->Musteri_Bul(L("C1"), true, L("Musteri_No")));
    }
    bool seen = false;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormVadeHesapla*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      seen = true;
      showActive(w);
      body(*w);
      return int(QDialog::Rejected);
    });
    card->activateWindow();
    card->pages.DBEdit3->setFocus();
    press(Qt::Key_F12);
    return seen;
  }
  static QStringList ledgerKinds(TFormVadeHesapla& w) {
    QStringList out;
    Dataset& q = *w.QueryDetay;
    for (q.first(); !q.eof(); q.next()) out << textOf(q, L("Islem_Turu"));
    return out;
  }
  double counter() { return db->scalar(L("SELECT Mutabakat FROM Baslangic")).toDouble(); }
  void letterTemplate() {
    ASSERT_TRUE(QFile::copy(L(":/templates/Mutabakat.kreport"), templates.filePath(L("Mutabakat.kreport"))));
  }

  QTemporaryDir templates;
  TestHttpServer server;
  TFormAnaForm* frame = nullptr;
  TFormMusteri* card = nullptr;
};
BALMO_ON_BOTH_ENGINES(VadeHesap);

}  // namespace

// F12 on the card: the balances of the account per kind over the main
// window, the recipient from the customer card, the panel hidden.
TEST_P(VadeHesap, OpensFromTheCustomerCard) {
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    EXPECT_EQ(w.windowTitle(), L("Vadesi Gelen Hesaplar"));
    EXPECT_EQ(w.parentWidget(), frame);
    Dataset& b = DataModule1->QueryVadeSiz_Kont;
    ASSERT_EQ(b.recordCount(), 1);  // the cheque is no longer in the portfolio
    EXPECT_EQ(textOf(b, L("Tur")), L("Cari"));
    EXPECT_DOUBLE_EQ(b.field(L("Kalan")).asFloat(), 100 - 40 + 25);
    EXPECT_EQ(w.Edit8->text(), L("cari@musteri.com.tr"));
    EXPECT_FALSE(w.Panel1->isVisible());
    EXPECT_EQ(focused(), w.dxDBGrid1->view());
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
      press(Qt::Key_Space);
      w.grab().save(QString::fromLocal8Bit(dir) + L("/Vade_Hesap.png"));
      press(Qt::Key_F4);
    }
  }));
}

// The panel opens on the account rows of the balance row's kind; the toggle
// down lists account rows of every record class by date and side, up every
// row of the account; F4 closes it and raises the toggle.
TEST_P(VadeHesap, LedgerPanelAndItsFilter) {
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    w.dxDBGrid1->view()->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(w.Panel1->isVisible());
    EXPECT_EQ(focused(), w.dxDBGrid2->view());
    EXPECT_EQ(ledgerKinds(w), (QStringList{L("Faturalı Toptan Satış"), L("Tahsilat"), L("Toptan Gelen Sipariş")}));

    const struct {
      const char* dateKind;
      int day;
      const char* side;
      QStringList kinds;
    } cases[] = {
        {"Hepsi", 1, "Hepsi", {L("Faturalı Toptan Satış"), L("Virman"), L("Tahsilat"), L("Toptan Gelen Sipariş")}},
        {"Hepsi", 1, "Borç", {L("Faturalı Toptan Satış"), L("Virman"), L("Toptan Gelen Sipariş")}},
        {"Hepsi", 1, "Alacak", {L("Tahsilat")}},
        {"Tarih", 4, "Hepsi", {L("Virman"), L("Tahsilat"), L("Toptan Gelen Sipariş")}},
        {"Vade Tarihi", 7, "Borç", {L("Toptan Gelen Sipariş")}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.dateKind) + " " + c.side);
      w.ComboBox3->setCurrentText(L(c.dateKind));
      w.DateTimePicker1->setDate(day(c.day));
      w.ComboBox2->setCurrentText(L(c.side));
      if (w.SpeedButton1->isChecked()) w.SpeedButton1->click();
      w.SpeedButton1->click();
      ASSERT_TRUE(w.SpeedButton1->isChecked());
      EXPECT_EQ(ledgerKinds(w), c.kinds);
    }
    w.SpeedButton1->click();  // up: every row, the cheque and the sub-ledger row too
    EXPECT_EQ(w.QueryDetay->recordCount(), 5);

    // The document lines by the ledger row's kind; the invoices' lines
    // window is not part of this program, which the user is told.
    const struct {
      const char* kind;
      bool enabled;
    } rows[] = {
        {"Faturalı Toptan Satış", true}, {"Tahsilat", false}, {"Toptan Gelen Sipariş", true}, {"Çek Girişi", false}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.kind);
      ASSERT_TRUE(w.QueryDetay->locate(L("Islem_Turu"), L(r.kind)));
      EXPECT_EQ(w.Edit1->text(), L(r.kind));
      EXPECT_EQ(w.BitBtn6->isEnabled(), r.enabled);
    }
    ASSERT_TRUE(w.QueryDetay->locate(L("Islem_Turu"), L("Faturalı Toptan Satış")));
    {
      dialogs::Script inner;
      w.dxDBGrid2->view()->setFocus();
      press(Qt::Key_F3);
      ASSERT_EQ(inner.shown().size(), 1);
      EXPECT_TRUE(inner.shown()[0].text.contains(L("Detay Verileri"))) << inner.shown()[0].text.toStdString();
    }

    press(Qt::Key_F4);
    EXPECT_FALSE(w.Panel1->isVisible());
    EXPECT_FALSE(w.SpeedButton1->isChecked());
    EXPECT_EQ(focused(), w.dxDBGrid1->view());
  }));
}

// "Tarih" carries the balance before the panel's date in and lists the
// account rows from it; the other kinds list every account row, no carry.
TEST_P(VadeHesap, StatementCarriesForwardOnlyForTarih) {
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    w.DateTimePicker1->setDate(day(5));
    const struct {
      const char* dateKind;
      int rows;
      QVariant carried;  // SUMOFBorc of the first row
    } cases[] = {{"Tarih", 2, 100.0}, {"Vade Tarihi", 3, QVariant()}, {"Hepsi", 3, QVariant()}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.dateKind);
      w.ComboBox3->setCurrentText(L(c.dateKind));
      std::unique_ptr<DevirliCariDokum> p = w.Extre_Hazirla();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->devir, c.carried.isValid() ? 56 : 0);
      ASSERT_EQ(p->rowCount(), c.rows);
      const QVariant sum = p->value(0, L("SUMOFBorc"));
      if (c.carried.isValid())
        EXPECT_DOUBLE_EQ(sum.toDouble(), c.carried.toDouble());
      else
        EXPECT_TRUE(sum.isNull() || sum.toString().isEmpty());
    }
  }));
}

// "Muavin Al" prints the sub-ledger of the balance row's account in that
// row's currency without showing the dialog, also a currency the currency
// table does not list (the dialog's list would otherwise print the
// company's currency), over the whole history; an invoice movement whose
// document has no lines prints nothing.
TEST_P(VadeHesap, SubLedgerOfTheBalanceRowsCurrency) {
  for (const auto& [gun, borc] : {std::pair{3, 12.0}, std::pair{7, 5.0}})
    db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Tarih, Vade, Borc, Alacak, Kayit_Tur, Tur, Islem_Turu, Cesit) "
               "VALUES ('K1', 'USD', :t, :t, :b, 0, 'A', 'Cari', 'Virman', 'Nakit')"),
             {{L("t"), QDateTime(day(gun), QTime(9, 0))}, {L("b"), borc}});
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    for (const char* doviz : {"USD", "TL"}) {
      SCOPED_TRACE(doviz);
      ASSERT_TRUE(DataModule1->QueryVadeSiz_Kont.locate(L("Doviz"), L(doviz)));
      QStringList printed;
      dialogs::Script script;
      script.onDialog([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
        EXPECT_NE(FormMuavin_Defter, nullptr);
        if (!FormMuavin_Defter) return int(QDialog::Rejected);
        EXPECT_FALSE(FormMuavin_Defter->isVisible());
        EXPECT_EQ(FormMuavin_Defter->ComboBox1->currentText(), L(doviz));
        Dataset& t = *FormMuavin_Defter->TableMuavin_Defter;
        for (t.first(); !t.eof(); t.next())
          printed << t.field(L("Doviz_Ana")).asString() + L("|") + QString::number(t.field(L("Bakiye")).asFloat());
        return int(QDialog::Accepted);
      });
      w.BitBtn7->click();
      EXPECT_EQ(printed, QLatin1String(doviz) == QLatin1String("USD")
                             ? (QStringList{L("USD|12"), L("USD|17")})
                             : (QStringList{L("TL|-40"), L("TL|-15")}));  // the invoice has no lines
      EXPECT_EQ(FormMuavin_Defter, nullptr);
    }
  }));
}

// A letter uses up a number only when it is printed: "No" and a missing
// template leave the counter; with the template each letter draws the next.
TEST_P(VadeHesap, LetterNumbers) {
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    {
      dialogs::Script inner;
      inner.answer(dialogs::Answer::No);
      EXPECT_FALSE(w.BitBtn8Click());
      inner.answer(dialogs::Answer::Yes);
      EXPECT_FALSE(w.BitBtn8Click());  // no template in the company's folder
    }
    EXPECT_EQ(counter(), 7);
    letterTemplate();
    for (int n : {8, 9}) {
      dialogs::Script inner;
      inner.answer(dialogs::Answer::Yes);
      QStringList printed;
      inner.onDialog([&](QDialog& p) {
        EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
        return int(QDialog::Rejected);
      });
      EXPECT_TRUE(w.BitBtn8Click());
      EXPECT_TRUE(inner.unanswered().isEmpty());
      EXPECT_EQ(counter(), n);
    }
  }));
}

// Another workstation holds the counter while this one prints: the letter
// waits and takes the number after the other's.
TEST_P(VadeHesap, LetterNumbersFromTwoWorkstations) {
  letterTemplate();
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    OtherWorkstation other(companyString, [](Connection& c, OtherWorkstation& self) {
      Transaction t(c);
      QSqlQuery& q =
          c.run(L("SELECT Kayit_no, Mutabakat FROM Baslangic ORDER BY Kayit_no LIMIT 1") + c.dialect().forUpdate(), {});
      q.next();
      const QVariant key = q.value(0);
      const double value = q.value(1).toDouble();
      c.release(q);
      self.step = 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      c.exec(L("UPDATE Baslangic SET Mutabakat = :v WHERE Kayit_no = :k"), {{L("v"), value + 1}, {L("k"), key}});
      t.commit();
    });
    ASSERT_TRUE(other.waitForStep(1));
    dialogs::Script inner;
    inner.answer(dialogs::Answer::Yes);
    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_TRUE(w.BitBtn8Click());
    EXPECT_EQ(other.join(), "");
    EXPECT_EQ(counter(), 9);
  }));
}

// Each refusal of the mail command, nothing sent, no file left; a missing
// letter template uses up no number.
TEST_P(VadeHesap, MailRefusals) {
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    const char* const settings = "Mail Gönderim Ayarlarınız Yapılmamış Olabilir";
    const char* const address = "Mail Gönderim İçin Mail Adresini Girmelisiniz...!";
    const struct {
      const char* name;
      bool settings;
      const char* address;
      int content;
      const char* message;
    } cases[] = {
        {"no settings", false, "a@b.com", 0, settings},
        {"empty address", true, "", 0, address},
        {"the hint", true, "Mail Adresini Yazınız", 0, address},
        {"no at sign", true, "ab.com", 0, address},
        {"no full stop", true, "a@bcom", 1, address},
        {"no letter template", true, "a@b.com", 1, settings},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      db->exec(L("UPDATE Ana_Sistem2 SET Mail_Sistem_Adresi=:m"), {{L("m"), c.settings ? L("FRM-7") : QString()}});
      DataModule1->ADOQueryAna_Sistem2.close();
      w.Edit8->setText(L(c.address));
      w.ComboBox1->setCurrentIndex(c.content);
      dialogs::Script inner;
      EXPECT_FALSE(w.BitBtn12Click());
      ASSERT_EQ(inner.shown().size(), 1);
      EXPECT_EQ(inner.shown()[0].caption, L("Mail Gönderim"));
      EXPECT_EQ(inner.shown()[0].text, L(c.message));
    }
    EXPECT_EQ(counter(), 7);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(QDir(TDataModule4::mailFolder()).entryList(QDir::Files).isEmpty());

    // The letter, sent: subject, a PDF, the next number, the file removed.
    letterTemplate();
    w.Edit8->setText(L("cari@musteri.com.tr"));
    w.ComboBox1->setCurrentIndex(1);
    {
      dialogs::Script inner;
      EXPECT_TRUE(w.BitBtn12Click());
    }
    ASSERT_EQ(server.requests().size(), 1);
    QByteArray konu, pdf;
    for (const auto& part : TestHttpServer::formParts(server.requests()[0])) {
      if (part.name == "Konu") konu = part.body;
      if (!part.fileName.isEmpty()) pdf = part.body;
    }
    EXPECT_EQ(QString::fromUtf8(konu), L("Mutabakat"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(counter(), 8);
    EXPECT_FALSE(QFile::exists(w.sonMailDosyasi()));
  }));
}

// F7 previews the account's instalment card.
TEST_P(VadeHesap, InstalmentCardKey) {
  ASSERT_TRUE(withWindow([&](TFormVadeHesapla& w) {
    dialogs::Script inner;
    inner.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      return int(QDialog::Rejected);
    });
    w.dxDBGrid1->view()->setFocus();
    press(Qt::Key_F7);
    EXPECT_EQ(inner.shown().size(), 1);
  }));
}
