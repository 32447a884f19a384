// The average due date report on a whole company of each engine: the
// amount-days of movements before, on and after the reference date, the
// rows left out (sub-ledger, cheque, other currency, other account), each
// side's weighted average date, no ledger rows read before "Yazdır", and the
// window opened by the main window's command with its picker and print. The
// account code carries an apostrophe, so a value pasted into a statement
// would break every run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "accounts/Alacak_Borc_Ort_Vade.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

namespace {

const QString kCari = L("C'1");

class Alacak_Borc_Ort_Vade : public CompanyTest {
 protected:
  Alacak_Borc_Ort_Vade() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=:y"), {{L("y"), home.path()}});
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('EUR', 35), ('TL', 1), ('USD', 30)"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerShellWindows();
    registerAccountsWindows();
    Fiyat_Formati = L("#,##0.00");
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    Fiyat_Formati.clear();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  struct Hareket {
    const char* tarih;
    double borc, alacak;
    const char* doviz = "TL";
    const char* kayitTur = "B";
    const char* tur = "Cari";
    const char* cari = nullptr;  // kCari when null
  };
  void gcari(const Hareket& h) {
    const QDateTime tarih = QDateTime::fromString(L(h.tarih), Qt::ISODate);
    // The due date lies far off: the report counts from the movement date.
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Islem_Turu, Fatura, Tarih, Vade) "
               "VALUES (:c, :tur, :kt, :b, :a, :d, 'Nakit Tahsilat', 'E1', :t, :v)"),
             {{L("c"), h.cari ? L(h.cari) : kCari},
              {L("tur"), L(h.tur)},
              {L("kt"), L(h.kayitTur)},
              {L("b"), h.borc},
              {L("a"), h.alacak},
              {L("d"), L(h.doviz)},
              {L("t"), tarih},
              {L("v"), tarih.addDays(90)}});
  }

  // The report rows, "side|date|days|amount|amount-days".
  static QStringList rows(const TFormA_B_Avg& w) {
    QStringList out;
    for (const QVariantMap& r : w.satirlar()) {
      const bool borc = r.value(L("Taraf_Sira")).toInt() == 1;
      out << QStringList{r.value(L("Taraf")).toString(), r.value(L("Tarih")).toDateTime().date().toString(Qt::ISODate),
                         r.value(L("Gun")).toString(),
                         QString::number(r.value(borc ? L("Borc") : L("Alacak")).toDouble(), 'f', 2),
                         QString::number(r.value(borc ? L("Bakiye_B") : L("Bakiye_A")).toDouble(), 'f', 2)}
                 .join(L("|"));
    }
    return out;
  }

  TFormA_B_Avg* form = nullptr;
};
BALMO_ON_BOTH_ENGINES(Alacak_Borc_Ort_Vade);

}  // namespace

// Ten days before the reference date 500 gives -5,000, the reference day
// itself 0 whatever the hour, later days count positive; each side's average
// date is the reference date moved by its amount-days over its amounts.
// Sub-ledger and cheque rows, other currencies and other accounts stay out,
// and a currency without movements gives no rows and no averages.
TEST_P(Alacak_Borc_Ort_Vade, AmountDaysAndAverageDates) {
  gcari({"2024-02-29T09:00:00", 500, 0});
  gcari({"2024-03-10T17:30:00", 200, 0});
  gcari({"2024-03-20T00:00:00", 300, 0});
  gcari({"2024-03-05T00:00:00", 0, 100});
  gcari({"2024-03-12T00:00:00", 0, 300});
  gcari({"2024-03-01T00:00:00", 999, 0, "TL", "M"});
  gcari({"2024-03-01T00:00:00", 0, 999, "TL", "B", "Çek"});
  gcari({"2024-03-01T00:00:00", 999, 0, "USD"});
  gcari({"2024-03-01T00:00:00", 999, 0, "TL", "B", "Cari", "C1"});

  const struct {
    const char* doviz;
    QDate referans;
    QStringList rows;
    QVariant ortBorc, ortAlacak;
    double bakiyeB, bakiyeA;
  } cases[] = {
      // Debits: (-5000 + 0 + 3000) / 1000 = -2 days; credits: (-500 + 600) / 400 = 0.25, the day itself.
      {"TL",
       QDate(2024, 3, 10),
       {L("Borç|2024-02-29|-10|500.00|-5000.00"), L("Borç|2024-03-10|0|200.00|0.00"),
        L("Borç|2024-03-20|10|300.00|3000.00"), L("Alacak|2024-03-05|-5|100.00|-500.00"),
        L("Alacak|2024-03-12|2|300.00|600.00")},
       QDate(2024, 3, 8),
       QDate(2024, 3, 10),
       -2000,
       100},
      // Another reference date moves every product and keeps the averages.
      {"TL",
       QDate(2024, 3, 1),
       {L("Borç|2024-02-29|-1|500.00|-500.00"), L("Borç|2024-03-10|9|200.00|1800.00"),
        L("Borç|2024-03-20|19|300.00|5700.00"), L("Alacak|2024-03-05|4|100.00|400.00"),
        L("Alacak|2024-03-12|11|300.00|3300.00")},
       QDate(2024, 3, 8),
       QDate(2024, 3, 10),
       7000,
       3700},
      {"EUR", QDate(2024, 3, 10), {}, QVariant(), QVariant(), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.doviz) + " " + c.referans.toString(Qt::ISODate).toStdString());
    delete form;
    form = new TFormA_B_Avg;
    form->Edit1->setText(kCari);
    form->Edit2->setText(L("ÇAĞLA ÖZ"));
    form->ComboBox1->setCurrentText(L(c.doviz));
    form->dxDateEdit1->setDate(c.referans);
    form->Hazirla();
    EXPECT_EQ(rows(*form), c.rows);
    const QVariantMap v = form->degiskenler();
    EXPECT_EQ(v.value(L("Ort_Vade_Borc")), c.ortBorc);
    EXPECT_EQ(v.value(L("Ort_Vade_Alacak")), c.ortAlacak);
    EXPECT_DOUBLE_EQ(v.value(L("Toplam_Bakiye_B")).toDouble(), c.bakiyeB);
    EXPECT_DOUBLE_EQ(v.value(L("Toplam_Bakiye_A")).toDouble(), c.bakiyeA);
    EXPECT_EQ(v.value(L("Ad_Soyad")).toString(), L("C'1 ÇAĞLA ÖZ"));
    EXPECT_EQ(v.value(L("Ort_Tarih")).toDate(), c.referans);
  }
}

// The main window's command opens the window on 1 January, the company's
// currency and "Rapor Al", with no ledger row read; "Yazdır" without an
// account refuses ("Eksik Cari") and still reads nothing. The picker's
// choice fills code and name, its cancel clears them; with an account the
// report is previewed (saved as PDF here) over both sides, and "Rapor
// Düzenle" opens the designer. Esc closes the window, which is then freed.
TEST_P(Alacak_Borc_Ort_Vade, TheCommandOpensTheWindowThatReadsOnlyOnPrint) {
  gcari({"2024-02-29T00:00:00", 500, 0});
  gcari({"2024-03-12T00:00:00", 0, 300});
  std::optional<QVariantMap> picked;
  windows::registerWindow(L("TFormMusAra"), [&](const WindowRequest& r) -> QWidget* {
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormMusAra"));
    if (picked) d->setProperty("choice", *picked);
    return d;
  });
  const QString pdf = home.path() + L("/ortalama.pdf");
  QPointer<TFormA_B_Avg> opened;
  bool seen = false;

  TFormAnaForm frame;
  frame.show();
  dialogs::Script script;
  script.onDialog([&](QDialog& d) {
    auto* w = qobject_cast<TFormA_B_Avg*>(&d);
    EXPECT_NE(w, nullptr) << d.objectName().toStdString();
    if (!w) return int(QDialog::Rejected);
    opened = w;
    seen = true;
    EXPECT_EQ(w->parentWidget(), &frame);
    showActive(w);
    EXPECT_EQ(w->windowTitle(), L("Borç Alacak Ortalama Vade Raporu"));
    EXPECT_EQ(w->dxDateEdit1->date(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
    EXPECT_EQ(w->ComboBox1->count(), 3);
    EXPECT_TRUE(w->RadioRaporAl->isChecked());
    EXPECT_TRUE(w->Edit1->isReadOnly());
    EXPECT_TRUE(w->Edit2->isReadOnly());
    EXPECT_FALSE(w->ADOQueryAvg_BCari->active());
    EXPECT_FALSE(w->ADOQueryAvg_ACari->active());

    dialogs::Script inner;
    w->BitBtn1->click();
    EXPECT_EQ(inner.shown().size(), 1);
    if (inner.shown().isEmpty()) return int(QDialog::Rejected);
    EXPECT_EQ(inner.shown().last().kind, dialogs::Kind::Error);
    EXPECT_EQ(inner.shown().last().caption, L("Eksik Cari"));
    EXPECT_EQ(inner.shown().last().text, L("Lütfen Cari Belirterek Ortalama Vade Raporu Alınız...!"));
    EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
    EXPECT_FALSE(w->ADOQueryAvg_BCari->active());
    EXPECT_FALSE(w->ADOQueryAvg_ACari->active());

    picked = QVariantMap{{L("Cari_Kod"), kCari}, {L("Ad"), L("ÇAĞLA")}, {L("Soyad"), L("ÖZ")}};
    inner.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("FormMusAra"));
      return int(QDialog::Accepted);
    });
    w->SpeedButton1->click();
    EXPECT_EQ(w->Edit1->text(), kCari);
    EXPECT_EQ(w->Edit2->text(), L("ÇAĞLA ÖZ"));
    inner.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->SpeedButton1->click();
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->Edit2->text().isEmpty());
    inner.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    w->SpeedButton1->click();

    w->dxDateEdit1->setDate(QDate(2024, 3, 10));
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
      w->grab().save(QString::fromLocal8Bit(dir) + L("/Alacak_Borc_Ort_Vade.png"));
    dialogs::Script print;
    print.fileName(pdf);
    print.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporOnizleme"));
      if (auto* b = p.findChild<QPushButton*>(L("pdfKaydet"))) b->click();
      return int(QDialog::Accepted);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(print.unanswered().isEmpty()) << print.unanswered().join(L("; ")).toStdString();
    EXPECT_EQ(w->ADOQueryAvg_BCari->recordCount(), 1);
    EXPECT_EQ(w->ADOQueryAvg_ACari->recordCount(), 1);

    w->RadioRaporDuzenle->setChecked(true);
    print.onDialog([](QDialog& p) {
      EXPECT_EQ(p.objectName(), L("RaporTasarim"));
      return int(QDialog::Rejected);
    });
    w->BitBtn1->click();
    EXPECT_TRUE(print.unanswered().isEmpty()) << print.unanswered().join(L("; ")).toStdString();

    showActive(w);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    return w->result();
  });
  ASSERT_TRUE(frame.runCommand(L("dxBarButton66Click")));
  ASSERT_TRUE(seen) << "the command showed no window";
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(opened.isNull());  // freed when it closed
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* text : {"Borç Alacak Ortalama Vade Raporu", "C'1 ÇAĞLA ÖZ", "10.03.2024", "-5.000,00", "600,00",
                           "29.02.2024", "12.03.2024"})
    EXPECT_TRUE(printed.contains(L(text))) << text << "\n" << printed.toStdString();
}
