// The debt and receivable analysis on a whole company of each engine: the
// balances laid over the latest or the earliest movements, balances larger
// than the movements, small balances with and without a direction, the
// running sums of the open items restarting per account and currency, the
// maturity-difference charge lines, the link dialog's pick mode, and the
// two commands of the main window. One account code carries an apostrophe,
// so a value pasted into a statement would break every run.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "accounts/AccountsWindows.h"
#include "accounts/Borc_Alacak.h"
#include "accounts/Borc_Alacak_Grid.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

const QString kCari = L("C'1");

class Borc_Alacak : public CompanyTest {
 protected:
  Borc_Alacak() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=:y"), {{L("y"), home.path()}});
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 35), ('TL', 1), ('USD', 30)"));
    for (const char* kod : {"C'1", "C2"})
      db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel) VALUES (:k, :k, 'ÇAĞLA', 'ÖZ', '555')"),
               {{L("k"), L(kod)}});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerAccountsWindows();
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  struct Hareket {
    const char* tarih;  // ISO date
    int vadeGun;        // the due date, days from the movement date
    double borc, alacak;
    const char* cari = "C'1";
    const char* doviz = "TL";
    const char* kayitTur = "B";
    const char* aciklama = "";
    int ana = 0;
  };
  void gcari(const Hareket& h) {
    const QDateTime tarih(QDate::fromString(L(h.tarih), Qt::ISODate), QTime(10, 0));
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Islem_Turu, Fatura, Aciklama, "
               "Tarih, Vade, Ana_Table, Alt_Table) VALUES (:c, 'Cari', :kt, :b, :a, :d, 'Faturalı Satış', 'E1', :ac, "
               ":t, :v, :ana, 7)"),
             {{L("c"), L(h.cari)},
              {L("kt"), L(h.kayitTur)},
              {L("b"), h.borc},
              {L("a"), h.alacak},
              {L("d"), L(h.doviz)},
              {L("ac"), L(h.aciklama)},
              {L("t"), tarih},
              {L("v"), tarih.addDays(h.vadeGun)},
              {L("ana"), h.ana}});
  }

  // The open items in the window's order, "Tur|account|currency|date|amount".
  static QStringList kalemler(TFormBorc_Alacak& w) {
    QStringList out;
    Dataset& b = *w.ADOQueryBorcAlacak;
    for (b.first(); !b.eof(); b.next())
      out << QStringList{b.field(L("Tur")).asString(), b.field(L("Cari_Kod")).asString(),
                         b.field(L("Doviz")).asString(), b.field(L("Tarih")).asDateTime().date().toString(Qt::ISODate),
                         QString::number(b.field(L("Miktar")).asFloat(), 'f', 2)}
                 .join(L("|"));
    return out;
  }

  // Runs the analysis with the output on screen; the result window is
  // answered by closing it. False when no result window came.
  static bool calistir(TFormBorc_Alacak& w) {
    w.RadioGroup1Items->button(TFormBorc_Alacak::Ekran)->setChecked(true);
    dialogs::Script s;
    bool shown = false;
    s.onDialog([&](QDialog& d) {
      shown = d.objectName() == L("FormBorc_Alacak_Grid");
      return int(QDialog::Rejected);
    });
    w.BitBtn1Click();
    return shown;
  }
};
BALMO_ON_BOTH_ENGINES(Borc_Alacak);

}  // namespace

// Which movements carry a balance. 150 over debits of 100 (latest) and 80
// (earlier): closing the earliest leaves it on 100 and 50, closing the
// latest on 80 and 70; by due date the order follows the due dates, which
// run against the movement dates here. A balance above the debits (a
// negative credit) lists only what the movements carry. With a direction a
// balance below 0.1 is left out; without one it is allocated, debits as
// "Alacağımız" and credits as "Borcumuz", in every currency. Sub-ledger rows
// count neither in the balance nor as movements.
TEST_P(Borc_Alacak, AllocationCases) {
  const struct {
    const char* name;
    std::vector<Hareket> hareketler;
    bool odeme, tahsilat;
    const char* doviz;
    int islem;
    QStringList kalemler;
  } cases[] = {
      {"earliest closed",
       {{"2024-03-10", 5, 100, 0},
        {"2024-02-01", 90, 80, 0},
        {"2024-03-15", 0, 0, 30},
        {"2024-03-01", 0, 500, 0, "C'1", "TL", "M"}},
       false,
       true,
       "TL",
       TFormBorc_Alacak::IlkTarihli,
       {L("Alacağımız|C'1|TL|2024-02-01|50.00"), L("Alacağımız|C'1|TL|2024-03-10|100.00")}},
      {"latest closed",
       {{"2024-03-10", 5, 100, 0}, {"2024-02-01", 90, 80, 0}, {"2024-03-15", 0, 0, 30}},
       false,
       true,
       "TL",
       TFormBorc_Alacak::SonTarihli,
       {L("Alacağımız|C'1|TL|2024-03-10|70.00"), L("Alacağımız|C'1|TL|2024-02-01|80.00")}},
      // The earlier movement falls due last: it keeps the balance first.
      {"earliest due closed",
       {{"2024-03-10", 5, 100, 0}, {"2024-02-01", 90, 80, 0}, {"2024-03-15", 0, 0, 30}},
       false,
       true,
       "TL",
       TFormBorc_Alacak::IlkVadeli,
       {L("Alacağımız|C'1|TL|2024-03-10|70.00"), L("Alacağımız|C'1|TL|2024-02-01|80.00")}},
      {"latest due closed",
       {{"2024-03-10", 5, 100, 0}, {"2024-02-01", 90, 80, 0}, {"2024-03-15", 0, 0, 30}},
       false,
       true,
       "TL",
       TFormBorc_Alacak::SonVadeli,
       {L("Alacağımız|C'1|TL|2024-02-01|50.00"), L("Alacağımız|C'1|TL|2024-03-10|100.00")}},
      {"balance above the movements",
       {{"2024-03-10", 5, 100, 0}, {"2024-03-11", 5, 0, -50}},
       false,
       true,
       "TL",
       TFormBorc_Alacak::IlkTarihli,
       {L("Alacağımız|C'1|TL|2024-03-10|100.00")}},
      {"payments: credit balances on credit movements",
       {{"2024-03-10", 5, 0, 100}, {"2024-03-12", 5, 0, 40}, {"2024-03-13", 5, 20, 0}, {"2024-03-01", 5, 60, 0, "C2"}},
       true,
       false,
       "TL",
       TFormBorc_Alacak::IlkTarihli,
       {L("Borcumuz|C'1|TL|2024-03-10|80.00"), L("Borcumuz|C'1|TL|2024-03-12|40.00")}},
      {"small balance with a direction",
       {{"2024-03-10", 5, 100.05, 0}, {"2024-03-11", 5, 0, 100}},
       false,
       true,
       "TL",
       TFormBorc_Alacak::IlkTarihli,
       {}},
      {"small balance without a direction, every currency",
       {{"2024-03-10", 5, 100.05, 0}, {"2024-03-11", 5, 0, 100}, {"2024-03-01", 5, 0, 25, "C2", "USD"}},
       false,
       false,
       "Hepsi",
       TFormBorc_Alacak::IlkTarihli,
       {L("Alacağımız|C'1|TL|2024-03-10|0.05"), L("Borcumuz|C2|USD|2024-03-01|25.00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM GCari"));
    for (const Hareket& h : c.hareketler) gcari(h);
    TFormBorc_Alacak w;
    w.CheckBox2->setChecked(c.odeme);
    w.CheckBox3->setChecked(c.tahsilat);
    w.ComboBox1->setCurrentText(L(c.doviz));
    w.RadioGroup2Items->button(c.islem)->setChecked(true);
    EXPECT_TRUE(calistir(w));
    EXPECT_EQ(kalemler(w), c.kalemler);
  }
}

// A movement without a date and due date stands where SQLite puts it on
// both engines: first in ascending order, last in descending. 210 over
// debits of 100 (10 March, due 15 March), 80 (1 February, due 1 May) and an
// undated 60: closing the earliest (by date or by due date) leaves the rest
// on the undated one, closing the latest takes it first; the open items
// list it first where they go up, last where they go down.
TEST_P(Borc_Alacak, AnUndatedMovementIsAllocatedAlikeOnBothEngines) {
  gcari({"2024-03-10", 5, 100, 0});
  gcari({"2024-02-01", 90, 80, 0});
  gcari({"2024-03-15", 0, 0, 30});
  db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Islem_Turu) "
             "VALUES (:c, 'Cari', 'B', 60, 0, 'TL', 'Faturalı Satış')"),
           {{L("c"), kCari}});
  const QString a = L("Alacağımız|C'1|TL|");
  const struct {
    int islem;
    QStringList kalemler;
  } cases[] = {
      {TFormBorc_Alacak::IlkTarihli, {a + L("|30.00"), a + L("2024-02-01|80.00"), a + L("2024-03-10|100.00")}},
      {TFormBorc_Alacak::SonTarihli, {a + L("2024-03-10|70.00"), a + L("2024-02-01|80.00"), a + L("|60.00")}},
      {TFormBorc_Alacak::IlkVadeli, {a + L("|30.00"), a + L("2024-03-10|100.00"), a + L("2024-02-01|80.00")}},
      {TFormBorc_Alacak::SonVadeli, {a + L("2024-02-01|50.00"), a + L("2024-03-10|100.00"), a + L("|60.00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.islem);
    TFormBorc_Alacak w;
    w.CheckBox2->setChecked(false);
    w.CheckBox3->setChecked(true);
    w.ComboBox1->setCurrentText(L("TL"));
    w.RadioGroup2Items->button(c.islem)->setChecked(true);
    EXPECT_TRUE(calistir(w));
    EXPECT_EQ(kalemler(w), c.kalemler);
  }
}

// Kalan is the running sum of the open amounts and Ortalama the running
// amount-weighted days to the due date, both restarting at the next account
// and at the next currency, and again when the window runs a second time;
// Ort_Tarih is today moved by Ortalama.
TEST_P(Borc_Alacak, RunningSumsRestartPerAccountAndCurrency) {
  const QDate bugun = QDate::currentDate();
  const auto gun = [&](int fark) { return bugun.addDays(fark).toString(Qt::ISODate).toUtf8(); };
  const QByteArray g1 = gun(-30), g2 = gun(-40), g3 = gun(0), g4 = gun(0);
  gcari({g1.constData(), 20, 100, 0});  // due in -10 days
  gcari({g2.constData(), 50, 100, 0});  // due in +10 days
  gcari({g3.constData(), 30, 50, 0, "C'1", "USD"});
  gcari({g4.constData(), 0, 10, 0, "C2"});
  TFormBorc_Alacak w;
  w.ComboBox1->setCurrentText(L("Hepsi"));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(calistir(w));
    // Tur, Doviz, Cari_Kod, Vade.
    const struct {
      const char* cari;
      const char* doviz;
      double kalan, ortalama;
    } want[] = {{"C'1", "TL", 100, -10}, {"C'1", "TL", 200, 0}, {"C2", "TL", 10, 0}, {"C'1", "USD", 50, 30}};
    Dataset& b = *w.ADOQueryBorcAlacak;
    ASSERT_EQ(b.recordCount(), 4);
    b.first();
    for (const auto& r : want) {
      SCOPED_TRACE(std::string(r.cari) + " " + r.doviz);
      EXPECT_EQ(b.field(L("Cari_Kod")).asString(), L(r.cari));
      EXPECT_EQ(b.field(L("Doviz")).asString(), L(r.doviz));
      EXPECT_DOUBLE_EQ(b.field(L("Kalan")).asFloat(), r.kalan);
      EXPECT_DOUBLE_EQ(b.field(L("Ortalama")).asFloat(), r.ortalama);
      EXPECT_EQ(b.field(L("Ort_Tarih")).asDateTime().date(), bugun.addDays(qint64(r.ortalama)));
      b.next();
    }
  }
}

// The monthly charges: 1,000 due 45 days ago at 2 % is 1.5 months, 30.
// Items not yet due, charges themselves, items charged before and charges
// equal to the minimum give no line. (What Yes posts through the voucher
// window is tested with that window, tests/payments/TahsilatMakTest.cpp.)
TEST_P(Borc_Alacak, ChargeLinesAndAnOpenVoucherWindow) {
  const QDate bugun = QDate::currentDate();
  const QByteArray g45 = bugun.addDays(-45).toString(Qt::ISODate).toUtf8();
  const QByteArray g30 = bugun.addDays(-30).toString(Qt::ISODate).toUtf8();
  const QByteArray g0 = bugun.toString(Qt::ISODate).toUtf8();
  gcari({g45.constData(), 0, 1000, 0, "C'1", "TL", "B", "", 11});
  gcari({g0.constData(), 0, 500, 0, "C'1", "TL", "B", "", 12});                    // due today
  gcari({g45.constData(), 0, 400, 0, "C'1", "TL", "B", "Fatura Vade Farkı", 13});  // a charge itself
  gcari({g45.constData(), 0, 300, 0, "C'1", "TL", "B", "", 14});                   // charged before
  gcari({g30.constData(), 0, 50, 0, "C'1", "TL", "B", "", 15});                    // 1.00: the minimum
  db->exec(
      L("INSERT INTO Taksilat_Alt (Doviz, Car_Kod, Miktar, Gid_Islem_Tur, Gid_Kal, Vade_Ana, Vade_Alt) "
        "VALUES ('TL', 'C''1', 6, 'Faturalı Satış', 'Vade Farkı', 14, 7)"));
  TFormBorc_Alacak w;
  w.CheckBox3->setChecked(true);
  w.Edit1->setText(L("2"));
  w.RadioGroup1Items->button(TFormBorc_Alacak::Ekran)->setChecked(true);
  // The run fills the open items the lines are read from.
  {
    dialogs::Script no;
    no.answer(dialogs::Answer::No);
    no.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.BitBtn1Click();
    ASSERT_EQ(no.shown().size(), 2);
    EXPECT_EQ(no.shown().at(0).kind, dialogs::Kind::Question);
    EXPECT_EQ(no.shown().at(0).text, L("Aylık Vade Oranını 2 Oranını Eklemek İstiyormusunuz...?"));
  }

  const QVector<TFormBorc_Alacak::VadeFarki> lines = w.vadeFarkiSatirlari();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].carKod, kCari);
  EXPECT_DOUBLE_EQ(lines[0].miktar, 30);
  EXPECT_EQ(lines[0].aciklama, L("Faturalı Satış İşlemine Ait Aylık Vade Farkı"));
  EXPECT_EQ(lines[0].vadeAna.toInt(), 11);
  EXPECT_EQ(lines[0].vadeAlt.toInt(), 7);
  EXPECT_EQ(db->scalar(L("Select Count(*) From GCari")).toInt(), 5);  // nothing posted

  // A voucher window the user has open is left alone, and the user is told.
  {
    QWidget acik;
    acik.setObjectName(L("FormTahsilatMak"));
    acik.show();
    dialogs::Script yes;
    yes.answer(dialogs::Answer::Yes);
    w.BitBtn1Click();
    ASSERT_EQ(yes.shown().size(), 2);
    EXPECT_EQ(yes.shown().at(1).kind, dialogs::Kind::Warning);
    EXPECT_TRUE(yes.shown().at(1).text.contains(L("Cari Borçlandır"))) << yes.shown().at(1).text.toStdString();
  }
  EXPECT_EQ(db->scalar(L("Select Count(*) From GCari")).toInt(), 5);

  // No: the list as usual.
  dialogs::Script no;
  no.answer(dialogs::Answer::No);
  bool grid = false;
  no.onDialog([&](QDialog& d) {
    grid = d.objectName() == L("FormBorc_Alacak_Grid");
    return int(QDialog::Rejected);
  });
  w.BitBtn1Click();
  EXPECT_TRUE(grid);
}

// The link dialog's way in: made by name in mode "Sec", never shown; the
// run opens only the result window, where Enter on an item picks it and a
// double click on a group heading picks nothing. Closing the result window
// otherwise hands back nothing.
TEST_P(Borc_Alacak, PickModeHandsBackThePickedMovement) {
  gcari({"2024-03-10", 5, 100, 0, "C'1", "TL", "B", "", 21});
  gcari({"2024-02-01", 5, 80, 0, "C'1", "TL", "B", "", 22});
  gcari({"2024-02-01", 5, 0, 500, "C2", "TL", "B", "", 23});
  gcari({"2024-02-01", 5, 70, 0, "C'1", "USD", "B", "", 24});

  QWidget owner;
  for (const bool secer : {true, false}) {
    SCOPED_TRACE(secer);
    WindowRequest r{L("TFormBorc_Alacak")};
    r.mode = L("Sec");
    r.owner = &owner;
    r.extra[L("Cari_Kod")] = kCari;
    r.extra[L("Doviz")] = L("TL");
    r.extra[L("Yon")] = L("Tahsilat");
    std::unique_ptr<QWidget> w(windows::create(r));
    ASSERT_TRUE(w);
    auto* form = qobject_cast<TFormBorc_Alacak*>(w.get());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->CheckBox3->isChecked());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    dialogs::Script s;
    s.onDialog([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormBorc_Alacak_Grid"));
      EXPECT_FALSE(form->isVisible());
      auto* g = qobject_cast<TFormBorc_Alacak_Grid*>(&d);
      if (!g) return int(QDialog::Rejected);
      showActive(g, g->dxDBGrid1->view());
      QTableView* v = g->dxDBGrid1->view();
      // Row 0 is the group heading.
      EXPECT_EQ(g->dxDBGrid1->datasetRow(0), -1);
      v->setCurrentIndex(v->model()->index(0, 1));
      QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->currentIndex()).center());
      EXPECT_TRUE(form->Label5->text() != L("OK"));
      if (!secer) {
        g->BitBtn5->click();
        return g->result();
      }
      EXPECT_EQ(g->dxDBGrid1->datasetRow(1), 0);
      v->setCurrentIndex(v->model()->index(1, 1));
      QTest::keyClick(v, Qt::Key_Return);
      return g->result();
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(form, "BitBtn1Click", Qt::DirectConnection));
    EXPECT_TRUE(s.unanswered().isEmpty());
    const QVariant choice = form->property("choice");
    if (!secer) {
      EXPECT_FALSE(choice.isValid());
      continue;
    }
    EXPECT_EQ(form->Label5->text(), L("OK"));
    ASSERT_TRUE(choice.isValid());
    const QVariantMap m = choice.toMap();
    // Closing the earliest due: 100 on the movement due last, then 80.
    EXPECT_EQ(m.value(L("Ana_Skont")).toInt(), 22);
    EXPECT_EQ(m.value(L("Alt_Skont")).toInt(), 7);
    EXPECT_EQ(m.value(L("Islem_Turu")).toString(), L("Faturalı Satış"));
    EXPECT_DOUBLE_EQ(m.value(L("Miktar")).toDouble(), 80);
    EXPECT_EQ(m.value(L("Cari_Kod")).toString(), kCari);
    EXPECT_EQ(m.value(L("Tur")).toString(), L("Alacağımız"));
  }
}

// The main window's two commands tick their direction; the rate is typed
// only for collections. A direction without a currency is refused; the
// customer search fills the range. With the window on screen a double
// click in the result window picks nothing.
TEST_P(Borc_Alacak, TheCommandsOpenTheWindowWithTheirDirection) {
  gcari({"2024-03-10", 5, 100, 0});
  windows::registerWindow(L("TFormMusAra"), [&](const WindowRequest& r) -> QWidget* {
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormMusAra"));
    d->setProperty("choice", QVariantMap{{L("Cari_Kod"), kCari}, {L("Ad"), L("ÇAĞLA")}, {L("Soyad"), L("ÖZ")}});
    return d;
  });
  TFormAnaForm frame;
  frame.show();
  const struct {
    const char* command;
    bool odeme, tahsilat;
  } cases[] = {{"dxBarButtonYOdemeClick", true, false}, {"dxBarButtonYTahsilatClick", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    bool seen = false;
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormBorc_Alacak*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      seen = true;
      EXPECT_EQ(w->parentWidget(), &frame);
      showActive(w);
      EXPECT_EQ(w->windowTitle(), L("Borç Alacak"));
      EXPECT_EQ(w->CheckBox2->isChecked(), c.odeme);
      EXPECT_EQ(w->CheckBox3->isChecked(), c.tahsilat);
      EXPECT_EQ(w->Edit1->isEnabled(), c.tahsilat);
      EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
      EXPECT_EQ(w->ComboBox1->count(), 4);
      EXPECT_EQ(w->RadioGroup2Items->checkedId(), int(TFormBorc_Alacak::IlkVadeli));
      EXPECT_EQ(w->RadioGroup1Items->checkedId(), int(TFormBorc_Alacak::Yazici));

      dialogs::Script inner;
      inner.onDialog([](QDialog&) { return int(QDialog::Accepted); });
      w->SpeedButton7->click();
      EXPECT_EQ(w->Edit9->text(), kCari);
      EXPECT_EQ(w->Edit10->text(), kCari);
      EXPECT_EQ(w->Edit13->text(), L("ÇAĞLA ÖZ"));

      w->ComboBox1->setCurrentText(L("Hepsi"));
      w->BitBtn1->click();
      EXPECT_EQ(inner.shown().size(), 2);
      EXPECT_EQ(inner.shown().last().kind, dialogs::Kind::Warning);
      EXPECT_EQ(inner.shown().last().caption, L("Döviz Seçimi"));
      EXPECT_EQ(inner.shown().last().text, L("Bir Döviz Cinsi Seçmeden İşlem Yapamazsınız...!"));
      EXPECT_FALSE(w->ADOQueryBorcAlacak->active());

      w->ComboBox1->setCurrentText(L("TL"));
      w->RadioGroup1Items->button(TFormBorc_Alacak::Ekran)->setChecked(true);
      bool grid = false;
      inner.onDialog([&](QDialog& d) {
        auto* g = qobject_cast<TFormBorc_Alacak_Grid*>(&d);
        EXPECT_NE(g, nullptr);
        if (!g) return int(QDialog::Rejected);
        grid = true;
        showActive(g, g->dxDBGrid1->view());
        if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
          w->grab().save(QString::fromLocal8Bit(dir) + L("/Borc_Alacak.png"));
          g->grab().save(QString::fromLocal8Bit(dir) + L("/Borc_Alacak_Grid.png"));
        }
        QTableView* v = g->dxDBGrid1->view();
        if (v->model()->rowCount() > 1) v->setCurrentIndex(v->model()->index(1, 1));
        QTest::keyClick(v, Qt::Key_Return);
        EXPECT_TRUE(g->isVisible());
        EXPECT_TRUE(w->Label5->text() != L("OK"));
        g->BitBtn5->click();
        return g->result();
      });
      w->BitBtn1->click();
      EXPECT_TRUE(grid);  // an empty list for payments: the balance is a debit
      EXPECT_EQ(w->ADOQueryBorcAlacak->recordCount(), c.tahsilat ? 1 : 0);
      w->reject();
      return w->result();
    });
    ASSERT_TRUE(frame.runCommand(L(c.command)));
    ASSERT_TRUE(seen);
  }
}

// "Yazıcı" previews the list over the open items, or with "Vade" the sums
// per account of the items due between the two dates (Vade1, Vade2); the
// shipped templates serve when the company has none.
TEST_P(Borc_Alacak, PrintsTheListOrTheDueSummary) {
  gcari({"2024-03-10", 5, 100, 0});
  gcari({"2024-02-01", 5, 80, 0});
  gcari({"2024-02-01", 5, 60, 0, "C2"});
  const struct {
    bool vade;
    QStringList has, hasNot;
  } cases[] = {
      {false, {L("Borç Alacak Listesi"), L("C'1"), L("C2"), L("100,00"), L("80,00"), L("06.02.2024")}, {}},
      // Only the items due in February: 80 of C'1 and 60 of C2.
      {true, {L("01.02.2024"), L("29.02.2024"), L("80,00"), L("60,00")}, {L("100,00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vade);
    TFormBorc_Alacak w;
    w.CheckBox3->setChecked(true);
    w.CheckBox5->setChecked(c.vade);
    w.dxDateEdit1->setDate(QDate(2024, 2, 1));
    w.dxDateEdit2->setDate(QDate(2024, 2, 29));
    const QString pdf = home.path() + (c.vade ? L("/vade.pdf") : L("/liste.pdf"));
    dialogs::Script s;
    s.fileName(pdf);
    s.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w.BitBtn1Click();
    EXPECT_TRUE(s.unanswered().isEmpty()) << s.unanswered().join(L("; ")).toStdString();
    const QString printed = pdfText(pdf);
    for (const QString& t : c.has) EXPECT_TRUE(printed.contains(t)) << t.toStdString() << "\n" << printed.toStdString();
    for (const QString& t : c.hasNot) EXPECT_FALSE(printed.contains(t)) << t.toStdString();
  }
}

// Two workstations on one report database: a run empties and fills only its
// own open items (the link dialog of the other one keeps what it picked
// from); the permanent table holds no one's.
TEST_P(Borc_Alacak, EachSessionKeepsItsOwnItems) {
  gcari({"2024-03-10", 5, 100, 0});
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Borc_Alacak"));
  other.exec(L("INSERT INTO Borc_Alacak (Cari_Kod, Miktar, Tur) VALUES ('BAŞKA', 1, 'Borcumuz')"));
  TFormBorc_Alacak w;
  w.CheckBox3->setChecked(true);
  ASSERT_TRUE(calistir(w));
  EXPECT_EQ(kalemler(w), QStringList{L("Alacağımız|C'1|TL|2024-03-10|100.00")});
  EXPECT_EQ(other.scalar(L("SELECT Cari_Kod FROM Borc_Alacak")).toString(), L("BAŞKA"));
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Borc_Alacak")).toInt(), 0);
}
