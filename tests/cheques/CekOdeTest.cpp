// The pay slip: own cheques and notes, first given out through a give slip,
// paid through a bank account, the cash desk or both. The postings are a
// table of cases on the headless slip; the window is opened from the main
// window's command and driven with the keys. After each step the cards,
// the Cari rows and the company's invariants are checked on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <tuple>
#include <vector>

#include "accounts/AccountsWindows.h"
#include "cheques/Cari_Cek_Ver.h"
#include "cheques/CekOde.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "cheques/ChequesWindows.h"
#include "data/Balmo_Language.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/ShellWindows.h"

#include "SlipWindowFixture.h"

namespace {

using Sonuc = Cek_Senet_Fisi::Evrak_Sonucu;

// A pay slip's model with its bank account, as the window has them.
struct OdemeFisi {
  OdemeFisi() : fis(DataModule1->ADOZNT, cekOdemeTuru()), ode(fis) { fis.Ac(); }
  Cek_Senet_Fisi fis;
  Cek_Odeme ode;
  Dataset& h() { return fis.TableCek_Senet; }
  Dataset& l() { return fis.TableCek_Senet_Alt; }
};

class CekOde : public SlipWindowTest {
 protected:
  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    varsayilanKasa("K1");
    hesap("M1", "", "ALİ", "KAYA");
    hesap("M2", "", "AYŞE", "KAYA");
    bankaHesabi("H-USD", "ZİRAAT", "KADIKÖY", "USD");
    bankaHesabi("H-TL", "GARANTİ", "MODA", "TL");
  }

  void TearDown() override {
    odemeler.clear();
    SlipWindowTest::TearDown();
  }

  // A card never moved.
  void kart(const char* no, const char* evrak, const char* sahip, double tutar, const char* doviz = "TL") {
    Kart k = yeniKart(no, evrak, sahip, tutar, doviz);
    k.ilkBorclu = nullptr;  // own documents name no drawer
    portfoyKarti(k);
  }

  OdemeFisi& odeme() {
    odemeler.push_back(std::make_unique<OdemeFisi>());
    return *odemeler.back();
  }

  // A new pay slip by the switches through account `hesap`, saved.
  static void yeniOdeme(OdemeFisi& o, bool banka, bool kasa, const char* hesap) {
    o.fis.Yeni();
    o.h().field(L("Banka_Dahil")).setValue(banka ? L("True") : L("False"));
    o.h().field(L("Kasa_Dahil")).setValue(kasa ? L("True") : L("False"));
    if (hesap) o.ode.Hesap_Aktar(L(hesap));
    o.fis.Kaydet();
    ASSERT_FALSE(o.h().editing());
  }
  // A line paying document `no`, saved.
  static void ode(OdemeFisi& o, const char* no) {
    o.fis.Satir_Ekle();
    ASSERT_EQ(o.fis.Portfoy_Yaz(L(no)), Sonuc::Kabul) << no;
    o.fis.Kaydet();
    ASSERT_FALSE(o.l().editing());
  }

  // A column of the pay line's Cari row of document `no`.
  QVariant cariAlani(const char* no, const char* column) {
    return SlipWindowTest::cariAlani(no, column, {L("Çek-Senet Ödeme")});
  }
  qint64 odemeSatirlari(const char* no) {
    return db->scalar(L("SELECT COUNT(*) FROM Cari c JOIN Cek_Senet_Alt a ON a.Kayit_No = c.Alt_Table "
                        "JOIN Cek_Senet s ON s.Kayit_no = a.Islem_No "
                        "WHERE c.Cek_No = :p AND s.Islem_Turu = 'Çek-Senet Ödeme'"),
                      {{L("p"), L(no)}})
        .toLongLong();
  }

  static TFormCekOde* acikOdeme() { return qobject_cast<TFormCekOde*>(windows::findOpen(L("TFormCekOde"))); }

  const QDateTime verilisTarihi = QDateTime(QDate::currentDate().addDays(-20), QTime(0, 0));
  std::vector<std::unique_ptr<OdemeFisi>> odemeler;
};
BALMO_ON_BOTH_ENGINES(CekOde);

}  // namespace

// Each way of paying, on own documents given out first: the card paid, the
// Cari row's document side and its bank and cash columns in the account's
// and the slip's currency, the slip's totals. Deleting the line gives the
// card back to the give slip's movement, with its date and account.
TEST_P(CekOde, PaymentPostsByTheSwitches) {
  const struct {
    const char* what;
    const char *no, *evrak, *sahip, *doviz;
    double tutar;
    bool banka, kasa;
    const char* hesap;
    double bankaAlacak, bankaBorc, kasaAlacak, tl, bankaToplam;
    const char *bankaKur, *bankaAdi, *sube;
  } cases[] = {
      {"a cheque by bank only on a dollar account", "B-1", "Çek", "BÇ", "TL", 600, true, false, "H-USD", 20, 0, 0,
       600, 20, "USD", "ZİRAAT", "KADIKÖY"},
      {"a cheque by bank and cash on a dollar account", "B-2", "Çek", "BÇ", "TL", 600, true, true, "H-USD", 20, 20,
       600, 600, 20, "USD", "ZİRAAT", "KADIKÖY"},
      {"a cheque by cash only, the account still named", "B-3", "Çek", "BÇ", "TL", 450, false, true, "H-TL", 0, 0,
       450, 450, 0, "TL", "GARANTİ", "MODA"},
      {"a dollar cheque by bank only on a dollar account", "B-4", "Çek", "BÇ", "USD", 10, true, false, "H-USD", 10,
       0, 0, 300, 10, "USD", "ZİRAAT", "KADIKÖY"},
      {"a dollar cheque by bank and cash on a lira account", "B-5", "Çek", "BÇ", "USD", 10, true, true, "H-TL", 300,
       300, 300, 300, 300, "TL", "GARANTİ", "MODA"},
      {"a note by bank only on a lira account", "BS-1", "Senet", "BS", "TL", 70, true, false, "H-TL", 70, 0, 0, 70,
       70, "TL", "GARANTİ", "MODA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool cek = L(c.evrak) == Tur_Cek;
    kart(c.no, c.evrak, c.sahip, c.tutar, c.doviz);
    ASSERT_NO_FATAL_FAILURE(ver(c.no, "M2", cek, verilisTarihi, "320.01.002"));
    const QString verildi = L(c.evrak) + L(" Verildi");
    OdemeFisi& o = odeme();
    ASSERT_NO_FATAL_FAILURE(yeniOdeme(o, c.banka, c.kasa, c.hesap));
    ASSERT_NO_FATAL_FAILURE(ode(o, c.no));
    const QString odendi = L(c.evrak) + L(" Ödendi");
    EXPECT_EQ(textOf(o.l(), L("Islem_Turu")), odendi);
    EXPECT_EQ(textOf(o.l(), L("Aciklama")), odendi);
    EXPECT_EQ(textOf(o.l(), L("CekSenet")), L(c.evrak));
    EXPECT_EQ(textOf(o.l(), L("Car_Kod")), L("M2"));
    // The code the document was issued against is the payment's counter
    // code; without a code of its own the line writes no voucher lines.
    EXPECT_EQ(textOf(o.l(), L("Krs_Muhs_Kodu")), L("320.01.002"));
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Fis_Ana WHERE Balmo_Islem_Turu='Çek-Senet Ödeme'")).toLongLong(), 0);
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("Ö"));
    EXPECT_EQ(kartAlani(c.no, "Son_Durum").toString(), odendi);
    EXPECT_EQ(kartAlani(c.no, "Son_Borclu").toString(), L("M2"));

    const char* belge = cek ? "Cek_Borc" : "Senet_Borc";
    const char* bos = cek ? "Senet_Borc" : "Cek_Borc";
    EXPECT_EQ(odemeSatirlari(c.no), 1);
    EXPECT_EQ(cariAlani(c.no, "B_A").toString(), L("S"));
    EXPECT_EQ(cariAlani(c.no, "Odeme_Ces").toString(), L(c.evrak));
    EXPECT_DOUBLE_EQ(cariAlani(c.no, belge).toDouble(), c.tutar);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, (std::string(belge) + "_TL").c_str()).toDouble(), c.tl);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, bos).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Banka_Alacak").toDouble(), c.bankaAlacak);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Banka_Alacak_TL").toDouble(), c.banka ? c.tl : 0.0);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Banka_Borc").toDouble(), c.bankaBorc);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Banka_Borc_TL").toDouble(), c.banka && c.kasa ? c.tl : 0.0);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Kasa_Alacak").toDouble(), c.kasaAlacak);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Kasa_Alacak_TL").toDouble(), c.kasa ? c.tl : 0.0);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Cari_Borc").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Cari_Alacak").toDouble(), 0.0);
    EXPECT_EQ(cariAlani(c.no, "Banka_Kur").toString(), L(c.bankaKur));
    EXPECT_EQ(cariAlani(c.no, "Banka").toString(), L(c.bankaAdi));
    EXPECT_EQ(cariAlani(c.no, "Sube").toString(), L(c.sube));
    EXPECT_EQ(cariAlani(c.no, "Hesap_No").toString(), L(c.hesap));
    EXPECT_EQ(cariAlani(c.no, "Kasa_Kodu").toString(), L("K1"));
    EXPECT_EQ(cariAlani(c.no, "Kasa_Kur").toString(), L("TL"));
    EXPECT_EQ(cariAlani(c.no, "Cek_Kur").toString(), L(c.doviz));
    EXPECT_EQ(cariAlani(c.no, "Car_Kod").toString(), L("M2"));
    EXPECT_EQ(cariAlani(c.no, "Cek_No").toString(), L(c.no));
    EXPECT_DOUBLE_EQ(numberOf(o.h(), L("Toplam_Tutar")), c.tl);
    EXPECT_DOUBLE_EQ(numberOf(o.h(), L("Banka_Toplam")), c.bankaToplam);
    EXPECT_EQ(textOf(o.h(), L("Banka")), L(c.bankaAdi));
    EXPECT_EQ(textOf(o.h(), L("ABanka_Kur")), L(c.bankaKur));
    EXPECT_EQ(textOf(o.l(), L("AAd")), L("AYŞE"));
    expectSound(c.what);

    // The line deleted: the card is the give slip's again.
    o.fis.Satir_Sil();
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("C"));
    EXPECT_EQ(kartAlani(c.no, "Son_Durum").toString(), verildi);
    EXPECT_EQ(kartAlani(c.no, "Son_Borclu").toString(), L("M2"));
    EXPECT_EQ(kartAlani(c.no, "Son_Hareket_Tar").toDateTime().date(), verilisTarihi.date());
    EXPECT_EQ(odemeSatirlari(c.no), 0);
    EXPECT_DOUBLE_EQ(numberOf(o.h(), L("Toplam_Tutar")), 0.0);
    expectSound(c.what);
  }
}

// A document paid whose card has no earlier movement returns to "C" with
// zero movement numbers, keeping its texts.
TEST_P(CekOde, DeletingThePaymentOfACardWithoutEarlierMovement) {
  kart("B-7", "Çek", "BÇ", 120);
  db->exec(L("UPDATE Portfoy SET Tur='C', Son_Borclu='M1', Son_Durum='Çek Verildi' WHERE Portfoy='B-7'"));
  OdemeFisi& o = odeme();
  ASSERT_NO_FATAL_FAILURE(yeniOdeme(o, false, true, nullptr));
  ASSERT_NO_FATAL_FAILURE(ode(o, "B-7"));
  EXPECT_EQ(kartAlani("B-7", "Tur").toString(), L("Ö"));
  EXPECT_EQ(textOf(o.l(), L("Car_Kod")), L("M1"));
  EXPECT_DOUBLE_EQ(cariAlani("B-7", "Kasa_Alacak").toDouble(), 120.0);
  o.fis.Satir_Sil();
  EXPECT_EQ(kartAlani("B-7", "Tur").toString(), L("C"));
  EXPECT_DOUBLE_EQ(kartAlani("B-7", "Kayit_No").toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(kartAlani("B-7", "Sira_No").toDouble(), 0.0);
  EXPECT_EQ(kartAlani("B-7", "Son_Borclu").toString(), L("M1"));
  EXPECT_EQ(kartAlani("B-7", "Son_Durum").toString(), L("Çek Ödendi"));
  expectSound("deleted");
}

// Which cards a pay line takes: own documents given out, of either kind.
TEST_P(CekOde, AcceptanceByOwnerAndState) {
  const struct {
    const char* what;
    const char *evrak, *sahip, *tur;
    Sonuc sonuc;
  } cases[] = {
      {"own cheque given out", "Çek", "BÇ", "C", Sonuc::Kabul},
      {"own note given out", "Senet", "BS", "C", Sonuc::Kabul},
      {"customer's cheque given out", "Çek", "MÇ", "C", Sonuc::Secim},
      {"customer's note given out", "Senet", "MS", "C", Sonuc::Secim},
      {"own cheque in the portfolio", "Çek", "BÇ", "P", Sonuc::Secim},
      {"own cheque never moved", "Çek", "BÇ", "", Sonuc::Secim},
      {"own cheque paid", "Çek", "BÇ", "Ö", Sonuc::Secim},
  };
  OdemeFisi& o = odeme();
  ASSERT_NO_FATAL_FAILURE(yeniOdeme(o, false, true, nullptr));
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString no = L("A-%1").arg(++i);
    kart(no.toUtf8().constData(), c.evrak, c.sahip, 100);
    db->exec(L("UPDATE Portfoy SET Tur=:t, Son_Borclu='M1' WHERE Portfoy=:p"),
             {{L("t"), *c.tur ? QVariant(L(c.tur)) : QVariant(QVariant::String)}, {L("p"), no}});
    o.fis.Satir_Ekle();
    EXPECT_EQ(o.fis.Portfoy_Yaz(no), c.sonuc);
    EXPECT_EQ(textOf(o.l(), L("PortFoy")), c.sonuc == Sonuc::Kabul ? no : QString());
    o.fis.Iptal();
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet_Alt")).toLongLong(), 0);
}

// The switches: a slip paying through neither is refused, new or saved;
// each way needs its account or currency. A saved slip whose way, bank rate
// or date changes posts every line again.
TEST_P(CekOde, SwitchesRefusalsAndRepost) {
  kart("B-1", "Çek", "BÇ", 600);
  ASSERT_NO_FATAL_FAILURE(ver("B-1", "M2", true, verilisTarihi));
  OdemeFisi& o = odeme();
  Dataset& h = o.h();

  // A new slip starts with "Banka" ticked and the default cash desk.
  o.fis.Yeni();
  EXPECT_EQ(textOf(h, L("Banka_Dahil")), L("True"));
  EXPECT_EQ(textOf(h, L("Kasa_Dahil")), L("False"));
  EXPECT_EQ(textOf(h, L("Kasa_Kodu")), L("K1"));
  EXPECT_TRUE(h.field(L("Hesap_No")).required);
  // Without the account.
  try {
    o.fis.Kaydet();
    ADD_FAILURE() << "saved without an account";
  } catch (const std::exception& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(L("Hesap Numarası"))) << e.what();
  }
  EXPECT_EQ(h.state(), DatasetState::Insert);
  // Neither way.
  h.field(L("Banka_Dahil")).setValue(L("False"));
  EXPECT_FALSE(h.field(L("Hesap_No")).required);
  try {
    o.fis.Kaydet();
    ADD_FAILURE() << "saved without a way";
  } catch (const UserError& e) {
    EXPECT_EQ(e.caption(), L("Ödeme Şekli"));
  }
  EXPECT_EQ(h.state(), DatasetState::Insert);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet WHERE Islem_Turu='Çek-Senet Ödeme'")).toLongLong(), 0);

  // By bank on the dollar account; a rate of 0 pays nothing and is refused.
  h.field(L("Banka_Dahil")).setValue(L("True"));
  o.ode.Hesap_Aktar(L("H-USD"));
  EXPECT_DOUBLE_EQ(numberOf(h, L("Banka_Doviz")), 30.0);
  h.field(L("Banka_Doviz")).setValue(0.0);
  try {
    o.fis.Kaydet();
    ADD_FAILURE() << "saved at a bank rate of 0";
  } catch (const UserError& e) {
    EXPECT_EQ(e.caption(), L("Kur Giriş Hatası"));
  }
  EXPECT_EQ(h.state(), DatasetState::Insert);
  h.field(L("Banka_Doviz")).setValue(30.0);
  o.fis.Kaydet();
  ASSERT_EQ(h.state(), DatasetState::Browse);
  ASSERT_NO_FATAL_FAILURE(ode(o, "B-1"));
  EXPECT_DOUBLE_EQ(cariAlani("B-1", "Banka_Alacak").toDouble(), 20.0);
  expectSound("by bank");

  // Both unticked on the saved slip: refused, the row keeps its bank side.
  h.edit();
  h.field(L("Banka_Dahil")).setValue(L("False"));
  EXPECT_THROW(o.fis.Kaydet(), UserError);
  o.fis.Iptal();
  EXPECT_EQ(db->scalar(L("SELECT Banka_Dahil FROM Cek_Senet WHERE Islem_Turu='Çek-Senet Ödeme'")).toString(),
            L("True"));
  EXPECT_DOUBLE_EQ(cariAlani("B-1", "Banka_Alacak").toDouble(), 20.0);

  // The steps that post the line again, each checked on the Cari row.
  const struct {
    const char* what;
    std::function<void()> degistir;
    double bankaAlacak, kasaAlacak;
  } steps[] = {
      {"cash instead of bank",
       [&] {
         h.edit();
         h.field(L("Banka_Dahil")).setValue(L("False"));
         h.field(L("Kasa_Dahil")).setValue(L("True"));
         o.fis.Kaydet();
       },
       0, 600},
      {"bank again", [&] {
         h.edit();
         h.field(L("Banka_Dahil")).setValue(L("True"));
         h.field(L("Kasa_Dahil")).setValue(L("False"));
         o.fis.Kaydet();
       },
       20, 0},
      {"the dollar at 32 in the rates", [&] {
         Dataset& r = o.fis.TableCek_Senet_Doviz;
         ASSERT_TRUE(r.locate(L("Kisaltma"), L("USD")));
         r.edit();
         r.field(L("Kur")).setValue(32.0);
         r.post();
         o.ode.Kurlar_Degisti();
       },
       18.75, 0},
      {"an earlier date", [&] {
         h.edit();
         h.field(L("Tarih")).setValue(QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
         o.fis.Kaydet();
       },
       18.75, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_NO_FATAL_FAILURE(s.degistir());
    EXPECT_FALSE(h.editing());
    EXPECT_DOUBLE_EQ(cariAlani("B-1", "Banka_Alacak").toDouble(), s.bankaAlacak);
    EXPECT_DOUBLE_EQ(cariAlani("B-1", "Kasa_Alacak").toDouble(), s.kasaAlacak);
    EXPECT_EQ(cariAlani("B-1", "Tarih").toDateTime().date(), h.field(L("Tarih")).asDateTime().date());
    EXPECT_EQ(kartAlani("B-1", "Son_Hareket_Tar").toDateTime().date(), h.field(L("Tarih")).asDateTime().date());
    EXPECT_DOUBLE_EQ(numberOf(h, L("Banka_Toplam")), s.bankaAlacak);
    expectSound(s.what);
  }
  EXPECT_DOUBLE_EQ(numberOf(h, L("Banka_Doviz")), 32.0);

  // The slip deleted: its line, the row and the card's payment go.
  o.fis.Fis_Sil();
  EXPECT_EQ(kartAlani("B-1", "Tur").toString(), L("C"));
  EXPECT_EQ(odemeSatirlari("B-1"), 0);
  expectSound("slip deleted");
}

// The window from the main window's command, once at a time: a slip typed
// with the keys, the bank account from its picker, the portfolio list
// offering only own documents given out, a customer's cheque refused. A
// picture of it is written when BALMO_SCREENSHOTS names a folder.
TEST_P(CekOde, WindowFromTheMenuDrivenByKeys) {
  kart("B-1", "Çek", "BÇ", 600);
  kart("BS-1", "Senet", "BS", 80);
  kart("B-2", "Çek", "BÇ", 90);   // never given: not listed
  kart("K-1", "Çek", "MÇ", 300);  // a customer's cheque given on: not listed
  ASSERT_NO_FATAL_FAILURE(ver("B-1", "M2", true, verilisTarihi));
  ASSERT_NO_FATAL_FAILURE(ver("BS-1", "M1", false, verilisTarihi));
  db->exec(L("UPDATE Portfoy SET Tur='C', Son_Borclu='M1' WHERE Portfoy='K-1'"));

  TFormAnaForm* ana = anaForm();
  const QString flag = L("ekdeme1Click");
  EXPECT_TRUE(ana->dxBarManager1->isEnabled(flag));
  ASSERT_TRUE(ana->runCommand(flag));
  TFormCekOde* w = acikOdeme();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Ödeme"));
  EXPECT_FALSE(ana->dxBarManager1->isEnabled(flag));
  showActive(w, w->DBGrid1->view());
  Dataset& h = w->fis.TableCek_Senet;
  Dataset& l = w->fis.TableCek_Senet_Alt;

  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    EXPECT_TRUE(script.shown().isEmpty());  // no account picker
  }
  ASSERT_NE(w->SpeedButton6, nullptr);
  {
    dialogs::Script script;
    QString picker;
    script.onDialog([&picker](QDialog& d) {
      picker = QString::fromLatin1(d.metaObject()->className());
      d.setProperty("choice", QVariantMap{{L("Hesap_no"), L("H-USD")}, {L("Banka"), L("ZİRAAT")}});
      return int(QDialog::Accepted);
    });
    EXPECT_TRUE(w->SpeedButton6->isVisible() && w->SpeedButton6->isEnabled());
    w->SpeedButton6->click();
    EXPECT_EQ(picker, L("TFormBankaHesapAra"));
    EXPECT_EQ(textOf(h, L("Hesap_No")), L("H-USD"));
    EXPECT_EQ(w->DBEditBanka->text(), L("ZİRAAT"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(h.state(), DatasetState::Browse);
  }

  // The list: only own documents given out.
  {
    dialogs::Script script;
    QStringList listed;
    script.onDialog([&listed](QDialog& d) {
      if (Dataset* liste = windows::publishedDataset(&d, L("QueryPortfoy_Listesi")))
        for (liste->first(); !liste->eof(); liste->next()) listed << textOf(*liste, L("Portfoy"));
      return int(QDialog::Rejected);
    });
    press(Qt::Key_Insert);
    ASSERT_EQ(l.state(), DatasetState::Insert);
    press(Qt::Key_F5);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{L("B-1"), L("BS-1")}));
  }
  // A customer's cheque typed: emptied, the list offered.
  {
    dialogs::Script script;
    QString list;
    script.onDialog([&list](QDialog& d) {
      list = QString::fromLatin1(d.metaObject()->className());
      return int(QDialog::Rejected);
    });
    for (const QChar c : L("K-1")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    EXPECT_EQ(list, L("TFormPortfoy_Listesi"));
    EXPECT_EQ(textOf(l, L("PortFoy")), QString());
    EXPECT_EQ(kartAlani("K-1", "Tur").toString(), L("C"));
  }
  // The own cheque typed and saved.
  {
    dialogs::Script script;
    w->DBGrid1->setCurrentColumn(L("PortFoy"));
    for (const QChar c : L("B-1")) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(l.state(), DatasetState::Browse);
  }
  EXPECT_EQ(kartAlani("B-1", "Tur").toString(), L("Ö"));
  EXPECT_DOUBLE_EQ(cariAlani("B-1", "Banka_Alacak").toDouble(), 20.0);
  EXPECT_EQ(w->DBEditBankaToplam->text(), L("20,00"));
  QAbstractItemModel* grid = w->DBGrid1->model();
  EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), L("Ad"));
  EXPECT_EQ(grid->index(0, 1).data().toString(), L("AYŞE"));
  EXPECT_EQ(grid->index(0, 5).data().toString(), L("Çek Ödendi"));
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (!dir.isEmpty() && GetParam() == Engine::SQLite)
    w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/CekOde.png"));
  expectSound("paid in the window");

  // F6: the dollar at 32 in the slip's rates; the bank side follows.
  kurGir(w, "USD", 32.0);
  EXPECT_DOUBLE_EQ(numberOf(h, L("Banka_Doviz")), 32.0);
  EXPECT_DOUBLE_EQ(cariAlani("B-1", "Banka_Alacak").toDouble(), 18.75);
  EXPECT_EQ(w->DBEditBankaToplam->text(), L("18,75"));
  expectSound("rates in the window");

  // F10, Yes: the card is given out again.
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  }
  EXPECT_EQ(kartAlani("B-1", "Tur").toString(), L("C"));
  expectSound("deleted in the window");

  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(acikOdeme(), nullptr);
  EXPECT_TRUE(ana->dxBarManager1->isEnabled(flag));
}

// Going into the lines with a header its save refuses (paid through the
// bank, no bank account) tells it once: the focus the message gives back
// to the lines saves nothing again. The message came back after every
// answer, each inside the last, until the program ended.
TEST_P(CekOde, AHeaderRefusedOnTheWayIntoTheLinesIsToldOnce) {
  TFormAnaForm* ana = anaForm();
  ASSERT_TRUE(ana->runCommand(L("ekdeme1Click")));
  TFormCekOde* w = acikOdeme();
  ASSERT_NE(w, nullptr);
  showActive(w, w->DBGrid1->view());
  Dataset& h = w->fis.TableCek_Senet;
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
  }
  h.field(L("Banka_Dahil")).setValue(L("True"));
  QWidget* box = nullptr;
  for (QLineEdit* e : w->findChildren<QLineEdit*>())
    if (!box && e->isVisible() && e->isEnabled() && !w->DBGrid1->isAncestorOf(e)) box = e;
  ASSERT_NE(box, nullptr);
  box->setFocus();
  // The messages shown as the program shows them, answered as a user does;
  // the third one gives the header up, so that a loop ends.
  dialogs::showWhenHeadless(true);
  QStringList told;
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!m || m->buttons().isEmpty()) return;
    told << m->text();
    if (told.size() >= 3) h.cancel();
    m->buttons().constFirst()->click();
  });
  answer.start();
  w->DBGrid1->view()->setFocus(Qt::MouseFocusReason);
  QTest::qWait(50);
  answer.stop();
  dialogs::showWhenHeadless(false);
  EXPECT_EQ(told, QStringList{L("'Hesap Numarası' alanına bir değer girilmelidir")});
  if (h.editing()) h.cancel();
}

// The pay slip keeps its own look among the settlement slips: "Bordro
// Yaşı", the line buttons "Satır Ekle (Insert)" and "Satır Sil (F10)", no
// description editor and no account boxes below the grid. Ctrl+Delete in
// the grid deletes the line after the line's question, and the slip's
// delete asks the same question.
TEST_P(CekOde, CtrlDeleteAndTheSlipsDeleteQuestion) {
  kart("B-1", "Çek", "BÇ", 600);
  kart("B-2", "Çek", "BÇ", 90);
  ASSERT_NO_FATAL_FAILURE(ver("B-1", "M2", true, verilisTarihi));
  ASSERT_NO_FATAL_FAILURE(ver("B-2", "M1", true, verilisTarihi));
  TFormAnaForm* ana = anaForm();
  ASSERT_TRUE(ana->runCommand(L("ekdeme1Click")));
  TFormCekOde* w = acikOdeme();
  ASSERT_NE(w, nullptr);
  showActive(w, w->DBGrid1->view());
  auto* yas = w->findChild<QLabel*>(L("Label11"));
  ASSERT_NE(yas, nullptr);
  EXPECT_EQ(yas->text(), L("Bordro Yaşı"));
  EXPECT_EQ(w->BitBtn7->text(), L("Satır Ekle (Insert)"));
  EXPECT_EQ(w->BitBtn8->text(), L("Satır Sil (F10)"));
  EXPECT_EQ(w->DBEditCari, nullptr);
  EXPECT_TRUE(w->SpeedButtonAciklama == nullptr || !w->SpeedButtonAciklama->isVisible());
  Dataset& h = w->fis.TableCek_Senet;
  Dataset& l = w->fis.TableCek_Senet_Alt;
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    h.field(L("Banka_Dahil")).setValue(L("False"));
    h.field(L("Kasa_Dahil")).setValue(L("True"));
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(h.state(), DatasetState::Browse);
  }
  for (const char* no : {"B-1", "B-2"}) {
    dialogs::Script script;
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Insert);
    ASSERT_EQ(l.state(), DatasetState::Insert);
    for (const QChar c : L(no)) typeIntoFocus(QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_EQ(l.state(), DatasetState::Browse);
    EXPECT_EQ(kartAlani(no, "Tur").toString(), L("Ö"));
  }
  const QString soru = L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?");
  // Ctrl+Delete on B-1: No keeps it, Yes deletes it and gives the card back.
  ASSERT_TRUE(l.locate(L("PortFoy"), L("B-1")));
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    const bool yes = answer == dialogs::Answer::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    dialogs::Script script;
    script.answer(answer);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList{soru});
    EXPECT_EQ(l.recordCount(), yes ? 1 : 2);
    EXPECT_EQ(kartAlani("B-1", "Tur").toString(), yes ? L("C") : L("Ö"));
    EXPECT_EQ(odemeSatirlari("B-1"), yes ? 0 : 1);
  }
  expectSound("line deleted with Ctrl+Delete");
  // Ctrl+F10: the same question; Yes deletes the slip.
  for (const auto answer : {dialogs::Answer::No, dialogs::Answer::Yes}) {
    const bool yes = answer == dialogs::Answer::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    dialogs::Script script;
    script.answer(answer);
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList{soru});
    EXPECT_EQ(kartAlani("B-2", "Tur").toString(), yes ? L("C") : L("Ö"));
  }
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cek_Senet WHERE Islem_Turu = 'Çek-Senet Ödeme'")).toLongLong(), 0);
  expectSound("slip deleted");
}
