// The cheque and note receipt slips on a whole company of each engine: what
// a received cheque or note posts (the account's credit, the cheque or note
// balance's debit, the card's state and texts), which cards each receipt
// takes, the slip numbers two workstations draw, a note's amount in words,
// and the cheque window as the main window opens it (its command disabled
// while it is open, reached by another window's request open or closed).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>
#include <QPushButton>
#include <memory>
#include <tuple>
#include <vector>

#include "accounts/AccountsWindows.h"
#include "cheques/Cek.h"
#include "cheques/ChequesWindows.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "cheques/Senet.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SayiToYazi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/ShellWindows.h"

#include "SlipWindowFixture.h"

namespace {

using Sonuc = Cek_Senet_Fisi::Evrak_Sonucu;

class CekSenetAlinma : public SlipWindowTest {
 protected:
  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET SKGLEEW_Alt='Kr', SKGLEEW_Alt_Say=2"));
    db->exec(L("UPDATE Baslangic SET Cek_Alindi=5"));
    DataModule2->TableSistem.requery();
    hesap("M1", "P1", "ALİ", "ÇELİK");
  }

  // A card of the kind, owner and state (empty: never moved).
  void kart(const char* no, const char* evrak, const char* sahip, const char* tur, double tutar,
            const char* doviz = "TL") {
    portfoyKarti({.no = no, .evrak = evrak, .sahip = sahip, .tutar = tutar, .doviz = doviz, .tur = tur});
  }

  // A new slip for M1, not yet saved.
  static void yeniFis(Cek_Senet_Fisi& m) {
    m.Yeni();
    m.Hesap_Aktar({L("P1"), L("M1"), L("ALİ"), L("ÇELİK"), L("555"), QString(), QString()});
  }

  void expectSound(bool madeUpHistory) {
    const QStringList faults =
        madeUpHistory ? fixtures::companyInvariantsBesideCards(*db) : fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  TFormCek* acikCek() { return qobject_cast<TFormCek*>(windows::findOpen(L("TFormCek"))); }
};
BALMO_ON_BOTH_ENGINES(CekSenetAlinma);

}  // namespace

// One line received on each receipt kind: the line's movement text, the
// card's state and account, and the line's money movement on the account's
// credit side (slip currency) and on the cheque or note side (the
// document's currency), with the cheque slip's number as its Fatura.
TEST_P(CekSenetAlinma, ReceivedLinesPost) {
  const struct {
    const char* name;
    bool cek;
    const char* no;
    const char* sahip;
    const char* tur;        // the card's state before
    const char* sonDurum;   // its last text before (a card that went out)
    double tutar;
    const char* doviz;
    const char* metin;      // the line's movement text
    double belgeTL, cari;   // the document side in TL, the account's credit
  } cases[] = {
      {"TL customer cheque", true, "C-TL", "MÇ", "", "", 100, "TL", "Çek Portföye Alındı", 100, 100},
      {"USD customer cheque", true, "C-USD", "MÇ", "", "", 10, "USD", "Çek Portföye Alındı", 300, 300},
      {"customer cheque back", true, "C-GERI", "MÇ", "C", "Çek Ciro Edildi", 40, "TL", "Çek Geri Alındı,Portföyde",
       40, 40},
      {"own cheque returned", true, "C-IADE", "BÇ", "C", "Çek Verildi", 70, "TL", "Çek İade Alındı,Portföyde", 70,
       70},
      {"customer note", false, "S-TL", "MS", "", "", 1500.75, "TL", "Senet Portföye Alındı", 1500.75, 1500.75},
      {"own note returned", false, "S-IADE", "BS", "C", "Senet Verildi", 80, "TL", "Senet İade Alındı,Portföyde",
       80, 80},
  };
  bool madeUp = false;  // a card given out without its slip is on file
  int numara = 5;       // the cheque receipts' next slip number
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    madeUp |= *c.tur != 0;
    kart(c.no, c.cek ? "Çek" : "Senet", c.sahip, c.tur, c.tutar, c.doviz);
    if (*c.sonDurum) db->exec(L("UPDATE Portfoy SET Son_Durum=:s WHERE Portfoy=:p"), {{L("s"), L(c.sonDurum)}, {L("p"), L(c.no)}});
    Cek_Senet_Fisi& m = model(c.cek ? cekAlinmasiTuru() : senetAlinmasiTuru());
    yeniFis(m);
    m.Kaydet();
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(L(c.no)), Sonuc::Kabul);
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Islem_Turu")), L(c.metin));
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Aciklama")), L(c.metin));
    m.Kaydet();
    ASSERT_FALSE(m.TableCek_Senet_Alt.editing());
    const qint64 satir = m.TableCek_Senet_Alt.field(L("Kayit_No")).asInteger();
    const QString kod = textOf(m.TableCek_Senet, L("Kod"));
    EXPECT_EQ(kod, c.cek ? QString::number(numara++) : QString());

    EXPECT_EQ(alan(L("Select Tur From Portfoy Where Portfoy=:p"), {{L("p"), L(c.no)}}).toString(), L("P"));
    EXPECT_EQ(alan(L("Select Son_Borclu From Portfoy Where Portfoy=:p"), {{L("p"), L(c.no)}}).toString(), L("M1"));
    EXPECT_EQ(alan(L("Select CekSenet From Cek_Senet_Alt Where Kayit_No=:n"), {{L("n"), satir}}).toString(),
              c.cek ? L("Çek") : L("Senet"));

    const auto cari = [&](const char* column) {
      return alan(L("Select %1 From Cari Where Alt_Table=:n").arg(L(column)), {{L("n"), satir}});
    };
    const QString used = c.cek ? L("Cek") : L("Senet"), other = c.cek ? L("Senet") : L("Cek");
    EXPECT_EQ(cari("Count(*)").toInt(), 1);
    EXPECT_EQ(cari("B_A").toString(), L("A"));
    EXPECT_DOUBLE_EQ(cari("Cari_Alacak").toDouble(), c.cari);
    EXPECT_DOUBLE_EQ(cari("Cari_Alacak_TL").toDouble(), c.belgeTL);
    EXPECT_DOUBLE_EQ(cari("Cari_Borc").toDouble(), 0);
    EXPECT_DOUBLE_EQ(cari((used + L("_Borc")).toUtf8().constData()).toDouble(), c.tutar);
    EXPECT_DOUBLE_EQ(cari((used + L("_Borc_TL")).toUtf8().constData()).toDouble(), c.belgeTL);
    EXPECT_EQ(cari((used + L("_Kur")).toUtf8().constData()).toString(), L(c.doviz));
    EXPECT_DOUBLE_EQ(cari((other + L("_Borc")).toUtf8().constData()).toDouble(), 0);
    EXPECT_EQ(cari("Kur").toString(), L("TL"));
    EXPECT_EQ(cari("Odeme_Ces").toString(), c.cek ? L("Çek") : L("Senet"));
    EXPECT_EQ(cari("Coalesce(Fatura, '')").toString(), kod);
    expectSound(madeUp);
  }
}

// Which cards a receipt takes: a customer's document never moved or any
// document of its kind given out; nothing in the portfolio, collected,
// bounced or paid, no never-moved document of the firm, and never a
// document of the other kind. A refused number is emptied for the picker;
// one not on file asks for a new card.
TEST_P(CekSenetAlinma, ReceiptsTakeTheirOwnKindOfCards) {
  const struct {
    const char* evrak;
    const char* sahip;
    const char* tur;
    Sonuc cek, senet;  // on the cheque receipt, on the note receipt
  } cases[] = {
      {"Çek", "MÇ", "", Sonuc::Kabul, Sonuc::Secim},  {"Çek", "MÇ", "C", Sonuc::Kabul, Sonuc::Secim},
      {"Çek", "BÇ", "C", Sonuc::Kabul, Sonuc::Secim}, {"Çek", "BÇ", "", Sonuc::Secim, Sonuc::Secim},
      {"Çek", "MÇ", "P", Sonuc::Secim, Sonuc::Secim}, {"Çek", "MÇ", "T", Sonuc::Secim, Sonuc::Secim},
      {"Çek", "MÇ", "K", Sonuc::Secim, Sonuc::Secim}, {"Çek", "BÇ", "Ö", Sonuc::Secim, Sonuc::Secim},
      {"Senet", "MS", "", Sonuc::Secim, Sonuc::Kabul}, {"Senet", "MS", "C", Sonuc::Secim, Sonuc::Kabul},
      {"Senet", "BS", "C", Sonuc::Secim, Sonuc::Kabul}, {"Senet", "BS", "", Sonuc::Secim, Sonuc::Secim},
      {"Senet", "MS", "P", Sonuc::Secim, Sonuc::Secim}, {"Senet", "MS", "T", Sonuc::Secim, Sonuc::Secim},
  };
  int n = 0;
  for (const auto& c : cases) {
    const QString no = L("K-%1").arg(++n);
    kart(no.toUtf8().constData(), c.evrak, c.sahip, c.tur, 10);
  }
  Cek_Senet_Fisi& cek = model(cekAlinmasiTuru());
  Cek_Senet_Fisi& senet = model(senetAlinmasiTuru());
  for (Cek_Senet_Fisi* m : {&cek, &senet}) {
    yeniFis(*m);
    m->Kaydet();
  }
  n = 0;
  for (const auto& c : cases) {
    const QString no = L("K-%1").arg(++n);
    for (const auto& [m, beklenen] : {std::pair{&cek, c.cek}, {&senet, c.senet}}) {
      SCOPED_TRACE(QString(m->tur().Islem_Turu + L(": ") + L(c.evrak) + L(" ") + L(c.sahip) + L(" '") + L(c.tur) +
                           L("'"))
                       .toStdString());
      m->Satir_Ekle();
      EXPECT_EQ(m->Portfoy_Yaz(no), beklenen);
      EXPECT_EQ(textOf(m->TableCek_Senet_Alt, L("PortFoy")), beklenen == Sonuc::Kabul ? no : QString());
      // Only a document of the other type says why.
      const bool digerTur = L(c.evrak) != m->tur().Evrak_Kelimesi;
      EXPECT_EQ(m->Ret_Nedeni, digerTur ? no + L(" Numaralı Evrak Bir ") + L(c.evrak) + L(" Kaydıdır, Bu Fişe Yalnız ") +
                                              m->tur().Evrak_Kelimesi + L(" Girilebilir...!")
                                        : QString());
      m->Iptal();
    }
  }
  for (Cek_Senet_Fisi* m : {&cek, &senet}) {
    m->Satir_Ekle();
    EXPECT_EQ(m->Portfoy_Yaz(L("YOK-1")), Sonuc::Yeni);
    m->Iptal();
  }
  EXPECT_EQ(alan(L("Select Count(*) From Cek_Senet_Alt")).toInt(), 0);
}

// Two workstations start a slip from the same counter value: both propose
// 5, and each save draws its own number, even when a third workstation
// draws between them; cancelling a new slip leaves the counter alone.
TEST_P(CekSenetAlinma, TwoWorkstationsDrawTheirOwnSlipNumbers) {
  Cek_Senet_Fisi& bir = model(cekAlinmasiTuru());
  Cek_Senet_Fisi& iki = model(cekAlinmasiTuru());
  Cek_Senet_Fisi& vazgecen = model(cekAlinmasiTuru());
  for (Cek_Senet_Fisi* m : {&bir, &iki, &vazgecen}) {
    yeniFis(*m);
    EXPECT_EQ(textOf(m->TableCek_Senet, L("Kod")), L("5"));
  }
  vazgecen.Iptal();
  EXPECT_EQ(alan(L("Select Cek_Alindi From Baslangic")).toInt(), 5);
  bir.Kaydet();
  // Another workstation, on a connection of its own, takes the next number.
  db->exec(L("UPDATE Baslangic SET Cek_Alindi=Cek_Alindi+1"));
  iki.Kaydet();
  EXPECT_EQ(alan(L("Select Kod From Cek_Senet Where Kayit_no=:n"), {{L("n"), bir.kayitNo()}}).toString(), L("5"));
  EXPECT_EQ(alan(L("Select Kod From Cek_Senet Where Kayit_no=:n"), {{L("n"), iki.kayitNo()}}).toString(), L("7"));
  EXPECT_EQ(alan(L("Select Cek_Alindi From Baslangic")).toInt(), 8);
  // An older slip saved again keeps its number and the counter.
  bir.TableCek_Senet.edit();
  bir.TableCek_Senet.field(L("Aciklama")).setValue(L("DÜZELTME"));
  bir.Kaydet();
  EXPECT_EQ(alan(L("Select Kod From Cek_Senet Where Kayit_no=:n"), {{L("n"), bir.kayitNo()}}).toString(), L("5"));
  EXPECT_EQ(alan(L("Select Cek_Alindi From Baslangic")).toInt(), 8);
  expectSound(false);
}

// A note line stores its amount in words: the whole part, the currency
// code, then the sub-unit amount with the sub-unit name; without a name in
// the settings the sub-unit amount is written all the same and the text
// ends in a blank.
TEST_P(CekSenetAlinma, NoteLineStoresItsAmountInWords) {
  const QString words = Yaziya_Cevir(L("1500")) + L(" TL ") + Yaziya_Cevir(L("75"));
  const struct {
    const char* altBirim;
    QString beklenen;
  } cases[] = {
      {"Kr", words + L(" Kr")},
      {"", words + L(" ")},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.altBirim);
    db->exec(L("UPDATE Sistem SET SKGLEEW_Alt=:a"), {{L("a"), L(c.altBirim)}});
    DataModule2->TableSistem.requery();
    const QString no = L("S-%1").arg(++n);
    kart(no.toUtf8().constData(), "Senet", "MS", "", 1500.75);
    Cek_Senet_Fisi& m = model(senetAlinmasiTuru());
    yeniFis(m);
    m.Kaydet();
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(no), Sonuc::Kabul);
    m.Kaydet();
    EXPECT_EQ(alan(L("Select Yalniz From Cek_Senet_Alt Where PortFoy=:p"), {{L("p"), no}}).toString(), c.beklenen);
    expectSound(false);
  }
}

// The main window's command opens the cheque receipt and stays disabled
// while it is open; closing the window enables it again. Another window's
// request for a received cheque opens the window on the slip and line, and
// an open window is given the request instead of a second one opening.
TEST_P(CekSenetAlinma, ChequeWindowFromTheMenuAndFromRequests) {
  kart("C1", "Çek", "MÇ", "", 100);
  kart("C2", "Çek", "MÇ", "", 250);
  std::vector<qint64> fisler, satirlar;
  {
    Cek_Senet_Fisi& m = model(cekAlinmasiTuru());
    for (const char* no : {"C1", "C2"}) {
      yeniFis(m);
      m.Kaydet();
      m.Satir_Ekle();
      ASSERT_EQ(m.Portfoy_Yaz(L(no)), Sonuc::Kabul);
      m.Kaydet();
      fisler.push_back(m.kayitNo());
      satirlar.push_back(m.TableCek_Senet_Alt.field(L("Kayit_No")).asInteger());
    }
    models.clear();
  }
  TFormAnaForm* ana = anaForm();
  const QString flag = L("ekAlnmas1Click");
  EXPECT_TRUE(ana->dxBarManager1->isEnabled(flag));
  ASSERT_TRUE(ana->runCommand(flag));
  TFormCek* w = acikCek();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(ana->childWindows().contains(w));
  EXPECT_EQ(w->windowTitle(), L("Çek Alınması"));
  EXPECT_FALSE(ana->dxBarManager1->isEnabled(flag));
  EXPECT_EQ(w->fis.kayitNo(), fisler.back());
  // The note window opens and closes beside it; the cheque command stays off.
  ASSERT_TRUE(ana->runCommand(L("SenetAlnmas1Click")));
  QWidget* senet = windows::findOpen(L("TFormSenet"));
  ASSERT_NE(senet, nullptr);
  EXPECT_EQ(senet->windowTitle(), L("Senet Alınması"));
  closeWindow(senet);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ana->dxBarManager1->isEnabled(flag));
  EXPECT_EQ(acikCek(), w);
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(acikCek(), nullptr);
  EXPECT_TRUE(ana->dxBarManager1->isEnabled(flag));

  // Closed: the request opens it on the first slip; open: the same window
  // moves to the second.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    dialogs::Script script;
    Evrak_Ac(L("Çek Alınması"), fisler[i], satirlar[i]);
    EXPECT_TRUE(script.shown().isEmpty());
    TFormCek* acik = acikCek();
    ASSERT_NE(acik, nullptr);
    if (i == 1) EXPECT_EQ(acik, w);
    w = acik;
    EXPECT_EQ(w->fis.kayitNo(), fisler[i]);
    EXPECT_EQ(w->fis.TableCek_Senet_Alt.field(L("Kayit_No")).asInteger(), satirlar[i]);
  }
  int open = 0;
  for (QWidget* c : ana->childWindows()) open += qobject_cast<TFormCek*>(c) != nullptr;
  EXPECT_EQ(open, 1);
  expectSound(false);
}

// The cheque receipt with a slip of two lines typed with the keys, written
// as a picture when BALMO_SCREENSHOTS names a folder.
TEST_P(CekSenetAlinma, ChequeWindowScreenshot) {
  kart("C1", "Çek", "MÇ", "", 100);
  kart("C2", "Çek", "MÇ", "", 250, "USD");
  TFormCek* w = openFromCommand<TFormCek>("ekAlnmas1Click", "TFormCek");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  for (const char* no : {"C1", "C2"}) {
    dialogs::Script script;
    press(Qt::Key_Insert);
    for (const QChar c : L(no)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  EXPECT_EQ(w->fis.TableCek_Senet_Alt.recordCount(), 2);
  EXPECT_EQ(textOf(w->fis.TableCek_Senet, L("Kod")), L("5"));
  EXPECT_DOUBLE_EQ(numberOf(w->fis.TableCek_Senet, L("Toplam_Tutar")), 100 + 250 * 30);
  // Each amount beside its currency.
  QAbstractItemModel* grid = w->DBGrid1->model();
  EXPECT_EQ(grid->headerData(3, Qt::Horizontal).toString(), L("Döviz"));
  EXPECT_EQ(grid->index(0, 2).data().toString() + L(" ") + grid->index(0, 3).data().toString(), L("100,00 TL"));
  EXPECT_EQ(grid->index(1, 2).data().toString() + L(" ") + grid->index(1, 3).data().toString(), L("250,00 USD"));
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/Cek.png"));
  expectSound(false);

  // F6: the slip's rates; the dollar at 32 re-posts the dollar cheque's
  // money movement.
  w->DBGrid1->view()->setFocus();
  kurGir(w, "USD", 32.0);
  EXPECT_DOUBLE_EQ(alan(L("Select Cari_Alacak From Cari Where Cek_No='C2'")).toDouble(), 8000.0);
  EXPECT_DOUBLE_EQ(alan(L("Select Cek_Borc From Cari Where Cek_No='C2'")).toDouble(), 250.0);
  EXPECT_DOUBLE_EQ(numberOf(w->fis.TableCek_Senet, L("Toplam_Tutar")), 8100.0);
  expectSound(false);
}

// Each receipt window's print, as "Yazdır" prepares it, renders a slip of
// two lines from the shipped template to PDF: the slip's number, account
// and total in words, each line's card, a note line's amount in words.
TEST_P(CekSenetAlinma, ShippedTemplatesWritePdf) {
  const struct {
    const char* pencere;
    const char* komut;
    bool cek;
  } cases[] = {{"Cek_Alindi", "ekAlnmas1Click", true}, {"Senet_Alindi", "SenetAlnmas1Click", false}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pencere);
    {
      Cek_Senet_Fisi& m = model(c.cek ? cekAlinmasiTuru() : senetAlinmasiTuru());
      yeniFis(m);
      m.Kaydet();
      for (double tutar : {100.0, 250.5}) {
        const QString no = L("P-%1").arg(++n);
        kart(no.toUtf8().constData(), c.cek ? "Çek" : "Senet", c.cek ? "MÇ" : "MS", "", tutar);
        m.Satir_Ekle();
        ASSERT_EQ(m.Portfoy_Yaz(no), Sonuc::Kabul);
        m.Kaydet();
      }
      models.clear();
    }
    auto* w = openFromCommand(c.komut, c.cek ? "TFormCek" : "TFormSenet");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BitBtn12->isVisibleTo(w));
    std::optional<Report> report;
    {
      dialogs::Script script;  // the standard template stands in for the company's: told once
      script.answer(dialogs::Answer::Ok);
      report = w->Rapor_Hazirla();
    }
    ASSERT_TRUE(report.has_value());
    const QString text = report->pageTexts(0).join(L("\n"));
    const QString pdf = (qEnvironmentVariableIsSet("BALMO_SCREENSHOTS") && GetParam() == Engine::SQLite
                             ? QString::fromLocal8Bit(qgetenv("BALMO_SCREENSHOTS"))
                             : dir.path()) +
                        L("/") + L(c.pencere) + L(".pdf");
    ASSERT_TRUE(report->exportPdf(pdf)) << report->errorString().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    Dataset& h = w->fis.TableCek_Senet;
    QStringList beklenen{L("P-%1").arg(n - 1), L("P-%1").arg(n), L("ALİ ÇELİK"), L("M1"), L("350,50")};
    if (c.cek) {
      beklenen << textOf(h, L("Kod"));
      beklenen << Yalniz_Yaz(350.5, 0, L("False"), L("Kr"), 2, L("TL")).trimmed();
    } else {
      w->fis.TableCek_Senet_Alt.first();
      beklenen << textOf(w->fis.TableCek_Senet_Alt, L("Yalniz")).trimmed();
    }
    for (const QString& b : beklenen) EXPECT_TRUE(text.contains(b)) << b.toStdString() << "\n" << text.toStdString();
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A note typed on the cheque receipt: the user is told it is a note, then
// the picker offers the cheques the slip takes; cancelled, the line stays
// empty and nothing is saved.
TEST_P(CekSenetAlinma, NoteTypedOnTheChequeReceiptIsTold) {
  kart("S1", "Senet", "MS", "", 100);
  TFormCek* w = openFromCommand<TFormCek>("ekAlnmas1Click", "TFormCek");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  dialogs::Script script;
  script.answer(dialogs::Answer::Ok);
  QString picker;
  script.onDialog([&picker](QDialog& d) {
    picker = QString::fromLatin1(d.metaObject()->className());
    return int(QDialog::Rejected);
  });
  press(Qt::Key_Insert);
  for (const QChar c : L("S1")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  QStringList shown;
  for (const dialogs::Shown& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog) shown << m.caption + L(": ") + m.text;
  EXPECT_EQ(shown, QStringList{L("Çek Giriş İşlemi: S1 Numaralı Evrak Bir Senet Kaydıdır, Bu Fişe Yalnız Çek Girilebilir...!")});
  EXPECT_EQ(picker, L("TFormPortfoy_Listesi"));
  EXPECT_EQ(textOf(w->fis.TableCek_Senet_Alt, L("PortFoy")), QString());
  EXPECT_EQ(alan(L("Select Count(*) From Cek_Senet_Alt")).toInt(), 0);
  EXPECT_EQ(alan(L("Select Coalesce(Tur, '') From Portfoy Where Portfoy='S1'")).toString(), QString());
}

// "Yazdır" on the note receipt: without templates of its kind it previews
// the standard one; with them it asks which ("Evrak Döküm"), previews the
// chosen one when its file is there and the standard one when it is not,
// and prints nothing when the question is cancelled.
TEST_P(CekSenetAlinma, NotePrintAsksForTheTemplate) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    QFile shipped(schema::shippedTemplate(L("Senet_Alindi.kreport")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(shipped.readAll());
    xml.replace(L("<report:title>SENET ALINDI BORDROSU</report:title>"), L("<report:title>ÖZEL SENET</report:title>"));
    QFile own(folder.filePath(L("Ozel_Senet.kreport")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(xml.toUtf8());
  }
  db->exec(L("UPDATE Sistem SET Fatura_Yol=:y"), {{L("y"), folder.path()}});
  DataModule2->TableSistem.requery();
  kart("S1", "Senet", "MS", "", 100);
  {
    Cek_Senet_Fisi& m = model(senetAlinmasiTuru());
    yeniFis(m);
    m.Kaydet();
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(L("S1")), Sonuc::Kabul);
    m.Kaydet();
    models.clear();
  }
  auto* w = openFromCommand("SenetAlnmas1Click", "TFormSenet");
  ASSERT_NE(w, nullptr);

  const struct {
    const char* name;
    bool rows;
    const char* choice;  // nullptr: cancelled
    const char* preview;  // nullptr: none
  } cases[] = {
      {"no templates of the kind", false, nullptr, "SENET ALINDI BORDROSU"},
      {"its file there", true, "ÖZEL", "ÖZEL SENET"},
      {"its file missing", true, "EKSİK", "SENET ALINDI BORDROSU"},
      {"cancelled", true, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM Evrak_Dokum"));
    if (c.rows)
      for (const auto& [ad, dosya] : {std::pair{"ÖZEL", "Ozel_Senet"}, {"EKSİK", "Eksik_Senet"}})
        db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES (:a, 'Senet Alınması', :d)"),
                 {{L("a"), L(ad)}, {L("d"), L(dosya)}});
    db->exec(L("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES ('FATURA', 'Çek Alınması', 'X')"));
    dialogs::Script script;
    QStringList dialogs;
    const auto handler = [&](QDialog& d) {
      dialogs << d.windowTitle();
      if (d.windowTitle() != L("Evrak Döküm")) return int(QDialog::Accepted);
      if (!c.choice) return int(QDialog::Rejected);
      EXPECT_EQ(DataModule1->ADOQueryEvrak_Dokum.recordCount(), 2);
      EXPECT_TRUE(DataModule1->ADOQueryEvrak_Dokum.locate(L("Evrak_Adi"), L(c.choice)));
      return int(QDialog::Accepted);
    };
    script.onDialog(handler);  // the question, when asked
    script.onDialog(handler);  // the preview
    script.answer(dialogs::Answer::Ok);  // the standard template standing in is told once
    w->BitBtn12->click();
    QStringList beklenen;
    if (c.rows) beklenen << L("Evrak Döküm");
    if (c.preview) beklenen << L(c.preview);
    EXPECT_EQ(dialogs, beklenen);
  }
}

// A note slip made from an invoice's payments shows as a linked slip and
// refuses its account and its lines with the note texts.
TEST_P(CekSenetAlinma, LinkedNoteSlipIsReadOnly) {
  kart("S1", "Senet", "MS", "", 100);
  const QDateTime now = QDateTime::currentDateTime();
  db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Tarih, Vade_Tarihi, Car_Kod, Doviz, Kur, Toplam_Tutar, "
             "Fatura_Islem_No) VALUES ('Senet Alınması', :t, :t, 'M1', 'TL', 1, 0, 7)"),
           {{L("t"), now}});
  auto* w = openFromCommand("SenetAlnmas1Click", "TFormSenet");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Senet Alınması { Bağlantı Fişi }"));
  dialogs::Script script;
  script.answer(dialogs::Answer::Ok);
  script.answer(dialogs::Answer::Ok);
  w->SpeedButton1->click();
  press(Qt::Key_Insert);
  QStringList shown;
  for (const dialogs::Shown& m : script.shown())
    if (m.kind != dialogs::Kind::Dialog) shown << m.caption + L(": ") + m.text;
  EXPECT_EQ(shown, (QStringList{L("Bağlantı Fişi: Bağlantı Fişli Senet Hesaplarında Değişim Buradan Yapılamaz...!"),
                                L("Bağlantı Fişi: Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!")}));
  EXPECT_NE(w->fis.TableCek_Senet_Alt.state(), DatasetState::Insert);
  EXPECT_EQ(alan(L("Select Count(*) From Cek_Senet_Alt")).toInt(), 0);
}

// Replicating a received document makes customer documents of the slip's
// type, each line received as a new document; a note's guarantor and stamp
// duty come along, a cheque copy carries none of them even when its source
// card has them.
TEST_P(CekSenetAlinma, ReplicatedReceiptsAreNewCustomerDocuments) {
  const struct {
    bool cek;
    const char *evrak, *sahip, *metin;
  } cases[] = {{true, "Çek", "MÇ", "Çek Portföye Alındı"}, {false, "Senet", "MS", "Senet Portföye Alındı"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.evrak);
    const QString kaynak = c.cek ? L("1001") : L("2001");
    kart(kaynak.toUtf8().constData(), c.evrak, c.sahip, "", 100);
    db->exec(L("UPDATE Portfoy SET Kefil='KEFİL', K_Vergi_Dairesi='KADIKÖY', K_Vergi_No='123', Pul=12.5 "
               "WHERE Portfoy=:p"),
             {{L("p"), kaynak}});
    Cek_Senet_Fisi& m = model(c.cek ? cekAlinmasiTuru() : senetAlinmasiTuru());
    yeniFis(m);
    m.Kaydet();
    m.Satir_Ekle();
    ASSERT_EQ(m.Portfoy_Yaz(kaynak), Sonuc::Kabul);
    m.Kaydet();
    const QStringList yeni = m.Evrak_Cogalt(2, 30);
    ASSERT_EQ(yeni.size(), 2);
    for (const QString& no : yeni) {
      SCOPED_TRACE(no.toStdString());
      const SqlParams p{{L("p"), no}};
      EXPECT_EQ(alan(L("Select Evrak_Turu From Portfoy Where Portfoy=:p"), p).toString(), L(c.evrak));
      EXPECT_EQ(alan(L("Select Evrak_Sahibi From Portfoy Where Portfoy=:p"), p).toString(), L(c.sahip));
      EXPECT_EQ(alan(L("Select Tur From Portfoy Where Portfoy=:p"), p).toString(), L("P"));
      EXPECT_EQ(alan(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy=:p"), p).toString(), L(c.metin));
      const QString kefil = alan(L("Select Coalesce(Kefil, '') || '|' || Coalesce(K_Vergi_Dairesi, '') || '|' || "
                                   "Coalesce(K_Vergi_No, '') From Portfoy Where Portfoy=:p"),
                                 p)
                                .toString();
      const double pul = alan(L("Select Coalesce(Pul, 0) From Portfoy Where Portfoy=:p"), p).toDouble();
      if (c.cek) {
        EXPECT_EQ(kefil, L("||"));
        EXPECT_DOUBLE_EQ(pul, 0.0);
      } else {
        EXPECT_EQ(kefil, L("KEFİL|KADIKÖY|123"));
        EXPECT_DOUBLE_EQ(pul, 12.5);
        EXPECT_FALSE(alan(L("Select Yalniz From Cek_Senet_Alt Where PortFoy=:p"), p).toString().isEmpty());
      }
    }
    expectSound(false);
  }
}

// A brand-new number typed on the cheque receipt opens "Müşteri Çeki" with
// the number, "Çek" and "MÇ"; after OK the line is saved at once: it reads
// "Çek Portföye Alındı", the card is in the portfolio with its first
// movement, and the account is credited the amount.
TEST_P(CekSenetAlinma, NewNumberMakesACustomerChequeAndSavesTheLine) {
  TFormCek* w = openFromCommand<TFormCek>("ekAlnmas1Click", "TFormCek");
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  dialogs::Script script;
  QString shown;
  script.onDialog([&](QDialog& d) {
    Dataset& kart = DataModule2->ADOQueryPortfoy;
    shown = d.windowTitle() + L(": ") + textOf(kart, L("Portfoy")) + L(" ") + textOf(kart, L("Evrak_Turu")) + L(" ") +
            textOf(kart, L("Evrak_Sahibi"));
    kart.field(L("Tutar")).setValue(90.0);
    kart.field(L("Doviz")).setValue(L("TL"));
    kart.field(L("Vade")).setValue(QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
    kart.post();
    return int(QDialog::Accepted);
  });
  press(Qt::Key_Insert);
  for (const QChar c : L("N9")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  EXPECT_EQ(shown, L("Müşteri Çeki: N9 Çek MÇ"));
  EXPECT_EQ(w->fis.TableCek_Senet_Alt.state(), DatasetState::Browse);
  EXPECT_EQ(alan(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy='N9'")).toString(), L("Çek Portföye Alındı"));
  EXPECT_EQ(alan(L("Select Tur From Portfoy Where Portfoy='N9'")).toString(), L("P"));
  EXPECT_EQ(alan(L("Select Sira_No From Portfoy Where Portfoy='N9'")).toInt(), 1);
  EXPECT_DOUBLE_EQ(alan(L("Select Cari_Alacak From Cari Where Cek_No='N9'")).toDouble(), 90.0);
  EXPECT_DOUBLE_EQ(alan(L("Select Cek_Borc From Cari Where Cek_No='N9'")).toDouble(), 90.0);
  expectSound(false);
}

// A card chosen from the portfolio list, by F5 on a new line or after a
// typed number the slip cannot take, is saved with its line at once: the
// line's movement text, the card in the portfolio, the account credited.
TEST_P(CekSenetAlinma, ListPickSavesTheLineAtOnce) {
  const struct {
    const char* name;
    const char *komut, *pencere;
    const char *no, *evrak, *sahip, *tur, *sonDurum;
    const char* yazilan;  // nullptr: F5; else a number typed that is refused
    const char* metin;
  } cases[] = {
      {"cheque by F5", "ekAlnmas1Click", "TFormCek", "L-1", "Çek", "MÇ", "", "", nullptr, "Çek Portföye Alındı"},
      {"own cheque back after a refused number", "ekAlnmas1Click", "TFormCek", "L-2", "Çek", "BÇ", "C", "Çek Verildi",
       "R-1", "Çek İade Alındı,Portföyde"},
      {"note by F5", "SenetAlnmas1Click", "TFormSenet", "L-3", "Senet", "MS", "", "", nullptr, "Senet Portföye Alındı"},
      {"note after a refused number", "SenetAlnmas1Click", "TFormSenet", "L-4", "Senet", "MS", "", "", "R-2",
       "Senet Portföye Alındı"},
  };
  kart("R-1", "Çek", "MÇ", "P", 10);    // in the portfolio already
  kart("R-2", "Senet", "MS", "P", 10);  // in the portfolio already
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kart(c.no, c.evrak, c.sahip, c.tur, 125);
    if (*c.sonDurum)
      db->exec(L("UPDATE Portfoy SET Son_Durum=:s WHERE Portfoy=:p"), {{L("s"), L(c.sonDurum)}, {L("p"), L(c.no)}});
    TFormCekSenetFis* w = openFromCommand(c.komut, c.pencere);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    dialogs::Script script;
    QString liste;
    script.onDialog([&](QDialog& d) {
      liste = QString::fromLatin1(d.metaObject()->className());
      Dataset* q = windows::publishedDataset(&d, L("QueryPortfoy_Listesi"));
      if (!q || !q->locate(L("Portfoy"), L(c.no))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(*q));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    if (c.yazilan) {
      for (const QChar ch : L(c.yazilan)) typeIntoFocus(QString(ch));
      press(Qt::Key_Return);
    } else {
      press(Qt::Key_F5);
    }
    EXPECT_EQ(liste, L("TFormPortfoy_Listesi"));
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    EXPECT_EQ(header(w).state(), DatasetState::Browse);
    EXPECT_EQ(alan(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy=:p And Islem_No=:n"),
                   {{L("p"), L(c.no)}, {L("n"), w->fis.kayitNo()}})
                  .toString(),
              L(c.metin));
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("P"));
    EXPECT_EQ(kartAlani(c.no, "Son_Borclu").toString(), L("M1"));
    EXPECT_DOUBLE_EQ(alan(L("Select Cari_Alacak From Cari Where Cek_No=:p"), {{L("p"), L(c.no)}}).toDouble(), 125.0);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  expectSound(true);
}

// A number not on file on each slip that makes cards: the new-card dialog's
// OK saves the card and the line at once, whether the dialog saved the card
// itself or left it in edit; a cancelled dialog leaves the typed number in
// the line, whose save is then refused, and nothing on file.
TEST_P(CekSenetAlinma, NewCardDialogOutcomes) {
  const struct {
    const char* pencere;
    const char* no;
    int sonuc;
    bool dialogSaves;
    const char *dialog, *sahip, *hareket, *tur;
  } cases[] = {
      {"TFormCek", "N1", QDialog::Accepted, true, "TFormPortFoy", "MÇ", "Çek Portföye Alındı", "P"},
      {"TFormCek", "N2", QDialog::Accepted, false, "TFormPortFoy", "MÇ", "Çek Portföye Alındı", "P"},
      {"TFormCek", "N3", QDialog::Rejected, false, "TFormPortFoy", "MÇ", nullptr, nullptr},
      {"TFormSenet", "N4", QDialog::Accepted, false, "TFormSenetPortFoy", "MS", "Senet Portföye Alındı", "P"},
      {"TFormSenet", "N5", QDialog::Rejected, false, "TFormSenetPortFoy", "MS", nullptr, nullptr},
      {"TFormCari_Cek_Ver", "N6", QDialog::Accepted, false, "TFormPortFoy", "BÇ", "Çek Verildi", "C"},
      {"TFormCari_Cek_Ver", "N7", QDialog::Rejected, false, "TFormPortFoy", "BÇ", nullptr, nullptr},
      {"TFormCari_Senet_Ver", "N8", QDialog::Accepted, false, "TFormSenetPortFoy", "BS", "Senet Verildi", "C"},
      {"TFormCari_Senet_Ver", "N9", QDialog::Rejected, false, "TFormSenetPortFoy", "BS", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pencere) + " " + c.no);
    TFormCekSenetFis* w = openSlip(WindowRequest{L(c.pencere)});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w));
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      Dataset& kart = DataModule2->ADOQueryPortfoy;
      shown = QString::fromLatin1(d.metaObject()->className()) + L(" ") + textOf(kart, L("Portfoy")) + L(" ") +
              textOf(kart, L("Evrak_Sahibi"));
      kart.field(L("Tutar")).setValue(75.0);
      kart.field(L("Doviz")).setValue(L("TL"));
      kart.field(L("Vade")).setValue(QDateTime(QDate::currentDate().addDays(20), QTime(0, 0)));
      if (c.dialogSaves) kart.post();
      return c.sonuc;
    });
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    for (const QChar ch : L(c.no)) typeIntoFocus(QString(ch));
    press(Qt::Key_Return);
    EXPECT_EQ(shown, L(c.dialog) + L(" ") + L(c.no) + L(" ") + L(c.sahip));
    EXPECT_FALSE(DataModule2->ADOQueryPortfoy.editing());
    const SqlParams p{{L("p"), L(c.no)}};
    if (c.hareket) {
      EXPECT_EQ(messages(script), QStringList());
      EXPECT_EQ(lines(w).state(), DatasetState::Browse);
      EXPECT_EQ(alan(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy=:p"), p).toString(), L(c.hareket));
      EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L(c.tur));
      EXPECT_EQ(kartAlani(c.no, "Evrak_Sahibi").toString(), L(c.sahip));
      EXPECT_DOUBLE_EQ(kartAlani(c.no, "Tutar").toDouble(), 75.0);
    } else {
      EXPECT_EQ(textOf(lines(w), L("PortFoy")), L(c.no));
      press(Qt::Key_F2);
      const QStringList shownMessages = messages(script);
      ASSERT_EQ(shownMessages.size(), 1);
      EXPECT_TRUE(shownMessages.at(0).endsWith(L(": Girilen Kaydı Lütfen Kontrol Ediniz...!")))
          << shownMessages.at(0).toStdString();
      EXPECT_EQ(lines(w).state(), DatasetState::Insert);
      EXPECT_EQ(textOf(lines(w), L("PortFoy")), L(c.no));
      press(Qt::Key_Escape);
      EXPECT_EQ(alan(L("Select Count(*) From Portfoy Where Portfoy=:p"), p).toInt(), 0);
      EXPECT_EQ(alan(L("Select Count(*) From Cek_Senet_Alt Where PortFoy=:p"), p).toInt(), 0);
    }
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  expectSound(false);
}

// A counter set back onto numbers cheque receipts already have: a new
// slip's save passes over them (another kind's number does not count), and
// the database refuses a repeated number written past the slip.
TEST_P(CekSenetAlinma, SlipNumberSetBackPassesOverGivenNumbers) {
  for (const auto& [tur, kod] : {std::pair{"Çek Alınması", "5"}, {"Çek Alınması", "6"}, {"Çek Verilmesi", "7"}})
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Kod, Tarih) VALUES (:t, :k, :d)"),
             {{L("t"), L(tur)}, {L("k"), L(kod)}, {L("d"), QDateTime::currentDateTime()}});
  Cek_Senet_Fisi& m = model(cekAlinmasiTuru());
  yeniFis(m);
  EXPECT_EQ(textOf(m.TableCek_Senet, L("Kod")), L("5"));
  m.Kaydet();
  ASSERT_FALSE(m.TableCek_Senet.editing());
  EXPECT_EQ(alan(L("Select Kod From Cek_Senet Where Kayit_no=:n"), {{L("n"), m.kayitNo()}}).toString(), L("7"));
  EXPECT_EQ(alan(L("Select Cek_Alindi From Baslangic")).toInt(), 8);
  try {
    db->exec(L("INSERT INTO Cek_Senet (Islem_Turu, Kod) VALUES ('Çek Alınması', '6')"));
    ADD_FAILURE() << "a second slip took the number";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
}

// A receive slip whose account picker was cancelled takes no line and is
// not saved until an account is chosen: nothing is stored. After a saved
// slip, "Yeni (F8)" starts with an empty line grid.
TEST_P(CekSenetAlinma, ALineNeedsTheSlipsAccountAndANewSlipStartsEmpty) {
  kart("C1", "Çek", "MÇ", "", 100);
  kart("C2", "Çek", "MÇ", "", 50);
  TFormCekSenetFis* w = openSlip(WindowRequest{L("TFormCek")});
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  ASSERT_EQ(header(w).state(), DatasetState::Insert);
  ASSERT_TRUE(textOf(header(w), L("Car_Kod")).isEmpty());
  {
    dialogs::Script script;
    press(Qt::Key_Insert);
    EXPECT_EQ(messages(script), QStringList{L("Çek Giriş İşlemi: Cari Hesap Seçiniz...!")});
  }
  EXPECT_FALSE(lines(w).editing());
  EXPECT_EQ(focused(), w->SpeedButton1);
  // Nor is the slip itself saved without its account (which a line's save
  // would do first).
  EXPECT_THROW(header(w).post(), UserError);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet_Alt")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
  EXPECT_TRUE(kartAlani("C1", "Tur").toString().isEmpty());
  header(w).cancel();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cek_Senet")), 0);
  showActive(w, w->DBGrid1->view());

  ASSERT_NO_FATAL_FAILURE(newSlip(w));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "C2"));
  ASSERT_EQ(w->DBGrid1->model()->rowCount(), 1);
  {
    dialogs::Script script;
    script.onDialog(pickAccount());
    press(Qt::Key_F8);
  }
  ASSERT_EQ(header(w).state(), DatasetState::Insert);
  EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
  EXPECT_TRUE(lines(w).isEmpty());
}
