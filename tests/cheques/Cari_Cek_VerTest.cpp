// The give slips as the program opens them: "Cari Çek Verilmesi" from the
// main window's command and "Cari Senet Verilmesi" by name, in the main
// window, driven with the keys a user presses. Customer documents are
// received through a receive slip first, so the company holds the whole
// chain; after each step the card, its Cari row and voucher lines, and the
// company's invariants are checked on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "accounts/AccountsWindows.h"
#include "cheques/Cari_Cek_Ver.h"
#include "cheques/Cari_Senet_Ver.h"
#include "cheques/Cek_Senet_Fisi.h"
#include "cheques/ChequesWindows.h"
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
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

#include "SlipWindowFixture.h"

namespace {

using Sonuc = Cek_Senet_Fisi::Evrak_Sonucu;

class CariCekVer : public SlipWindowTest {
 protected:
  void SetUp() override {
    SlipWindowTest::SetUp();
    if (HasFatalFailure()) return;
    muhasebeKodlari({"101.01.001", "101.02.009", "120.01.001", "320.01.002"});  // the codes the slips post to
    hesap("M1", "P1", "ALİ", "KAYA", "120.01.001");
    hesap("M2", "P2", "AYŞE", "KAYA", "320.01.002");
    hesap("M3", "P3", "CAN", "KAYA");
  }

  // A card never moved.
  void kart(const char* no, const char* evrak, const char* sahip, double tutar, const char* doviz = "TL") {
    Kart k = yeniKart(no, evrak, sahip, tutar, doviz);
    k.bankaKodu = L("B-7");
    portfoyKarti(k);
  }

  TFormCari_Evrak_Ver* open(const char* name = "TFormCari_Cek_Ver") {
    return openSlip<TFormCari_Evrak_Ver>(WindowRequest{L(name)});
  }

  // A column of the give line's Cari row of document `no`.
  QVariant cariAlani(const char* no, const char* column) {
    return SlipWindowTest::cariAlani(no, column, {L("Çek Verilmesi"), L("Senet Verilmesi")});
  }
  // The voucher lines of the cheque give line of document `no`.
  QStringList voucherLines(const char* no) { return SlipWindowTest::voucherLines(no, L("Çek Verilmesi")); }
};
BALMO_ON_BOTH_ENGINES(CariCekVer);

}  // namespace

// Each way a document is given, typed into a new slip with the keys: the
// line's movement text, the card's state, last debtor and last movement
// text, and the Cari row's sides in the document's and the slip's currency.
TEST_P(CariCekVer, GivingPostsTheCardAndTheAccount) {
  const struct {
    const char* what;
    const char* window;
    const char *no, *evrak, *sahip, *doviz;
    double tutar;
    const char* alinan;  // received from this account first; nullptr: an own document never moved
    const char* verilen;
    const char* hareket;
    const char* odeme;  // Cari.Odeme_Ces
    const char* belge;  // the side that carries the document: Cek_Alacak or Senet_Alacak
    const char* bos;    // the other side, left empty
    double tl;
  } cases[] = {
      {"a customer's cheque endorsed", "TFormCari_Cek_Ver", "K-1", "Çek", "MÇ", "TL", 250, "M1", "M2",
       "Çek Ciro Edildi", "Çek", "Cek_Alacak", "Senet_Alacak", 250},
      {"a customer's cheque given back", "TFormCari_Cek_Ver", "K-2", "Çek", "MÇ", "TL", 120, "M1", "M1",
       "Çek Geri Verme", "Çek", "Cek_Alacak", "Senet_Alacak", 120},
      {"an own cheque issued", "TFormCari_Cek_Ver", "B-1", "Çek", "BÇ", "TL", 400, nullptr, "M2", "Çek Verildi", "Çek",
       "Cek_Alacak", "Senet_Alacak", 400},
      {"a dollar cheque on a lira slip", "TFormCari_Cek_Ver", "K-3", "Çek", "MÇ", "USD", 10, "M1", "M2",
       "Çek Ciro Edildi", "Çek", "Cek_Alacak", "Senet_Alacak", 300},
      {"a customer's note endorsed", "TFormCari_Senet_Ver", "S-1", "Senet", "MS", "TL", 90, "M1", "M2",
       "Senet Ciro Edildi", "Senet", "Senet_Alacak", "Cek_Alacak", 90},
      {"a customer's note given back", "TFormCari_Senet_Ver", "S-2", "Senet", "MS", "TL", 60, "M2", "M2",
       "Senet Geri Verme", "Senet", "Senet_Alacak", "Cek_Alacak", 60},
      {"an own note issued", "TFormCari_Senet_Ver", "BS-1", "Senet", "BS", "TL", 70, nullptr, "M1", "Senet Verildi",
       "Senet", "Senet_Alacak", "Cek_Alacak", 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kart(c.no, c.evrak, c.sahip, c.tutar, c.doviz);
    if (c.alinan) ASSERT_NO_FATAL_FAILURE(al(c.no, c.alinan, L(c.evrak) == L("Çek")));
    TFormCari_Evrak_Ver* w = open(c.window);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w, c.verilen));
    ASSERT_NO_FATAL_FAILURE(newLine(w, c.no));
    EXPECT_EQ(textOf(lines(w), L("Islem_Turu")), L(c.hareket));
    EXPECT_EQ(textOf(lines(w), L("Aciklama")), L(c.hareket));
    EXPECT_EQ(textOf(lines(w), L("CekSenet")), L(c.evrak));
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("C"));
    EXPECT_EQ(kartAlani(c.no, "Son_Borclu").toString(), L(c.verilen));
    EXPECT_EQ(kartAlani(c.no, "Son_Durum").toString(), L(c.hareket));
    EXPECT_EQ(cariAlani(c.no, "Car_Kod").toString(), L(c.verilen));
    EXPECT_EQ(cariAlani(c.no, "B_A").toString(), L("A"));
    EXPECT_EQ(cariAlani(c.no, "Odeme_Ces").toString(), L(c.odeme));
    EXPECT_DOUBLE_EQ(cariAlani(c.no, c.belge).toDouble(), c.tutar);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, c.bos).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Cari_Borc").toDouble(), c.tl);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Cari_Borc_TL").toDouble(), c.tl);
    EXPECT_DOUBLE_EQ(cariAlani(c.no, "Cari_Alacak").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), c.tl);
    expectSound(c.what);

    // The line deleted (F10, Yes): the card goes back to the movement before.
    {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      press(Qt::Key_F10);
      EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
    }
    EXPECT_EQ(kartAlani(c.no, "Coalesce(Tur, '')").toString(), c.alinan ? L("P") : QString());
    EXPECT_EQ(kartAlani(c.no, "Coalesce(Son_Borclu, '')").toString(), c.alinan ? L(c.alinan) : QString());
    expectSound(c.what);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Which documents a give slip takes, by its number's check: a document in
// the portfolio of any owner, and an own document never moved, of the
// slip's document type. Any other state or owner is emptied for the list;
// the other document type is told with its own message.
TEST_P(CariCekVer, AcceptanceByOwnerStateAndDocumentType) {
  const struct {
    const char* what;
    bool cekFisi;
    const char *evrak, *sahip, *tur;
    Sonuc sonuc;
    bool uyari;
    const char* hareket;
  } cases[] = {
      {"customer's cheque in the portfolio", true, "Çek", "MÇ", "P", Sonuc::Kabul, false, "Çek Ciro Edildi"},
      {"own cheque back in the portfolio", true, "Çek", "BÇ", "P", Sonuc::Kabul, false, "Çek Verildi"},
      {"own cheque never moved", true, "Çek", "BÇ", "", Sonuc::Kabul, false, "Çek Verildi"},
      {"customer's cheque never moved", true, "Çek", "MÇ", "", Sonuc::Secim, false, ""},
      {"cheque given out", true, "Çek", "MÇ", "C", Sonuc::Secim, false, ""},
      {"cheque collected", true, "Çek", "MÇ", "T", Sonuc::Secim, false, ""},
      {"cheque bounced", true, "Çek", "MÇ", "K", Sonuc::Secim, false, ""},
      {"own cheque paid", true, "Çek", "BÇ", "Ö", Sonuc::Secim, false, ""},
      {"a note on the cheque slip", true, "Senet", "MS", "P", Sonuc::Secim, true, ""},
      {"an own note on the cheque slip", true, "Senet", "BS", "", Sonuc::Secim, true, ""},
      {"customer's note in the portfolio", false, "Senet", "MS", "P", Sonuc::Kabul, false, "Senet Ciro Edildi"},
      {"own note never moved", false, "Senet", "BS", "", Sonuc::Kabul, false, "Senet Verildi"},
      {"customer's note never moved", false, "Senet", "MS", "", Sonuc::Secim, false, ""},
      {"a cheque on the note slip", false, "Çek", "MÇ", "P", Sonuc::Secim, true, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString no = L("A-%1").arg(++i);
    kart(no.toUtf8().constData(), c.evrak, c.sahip, 100);
    db->exec(L("UPDATE Portfoy SET Tur=:t, Son_Borclu='M1' WHERE Portfoy=:p"),
             {{L("t"), *c.tur ? QVariant(L(c.tur)) : QVariant(QVariant::String)}, {L("p"), no}});
    Cek_Senet_Fisi m(DataModule1->ADOZNT, vermeTuru(c.cekFisi ? cekVermeMetinleri() : senetVermeMetinleri()));
    m.Ac();
    m.Yeni();
    m.Hesap_Aktar({L("P2"), L("M2"), L("AYŞE"), L("KAYA"), L("555"), QString(), QString()});
    m.Kaydet();
    m.Satir_Ekle();
    EXPECT_EQ(m.Portfoy_Yaz(no), c.sonuc);
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("PortFoy")), c.sonuc == Sonuc::Kabul ? no : QString());
    EXPECT_EQ(textOf(m.TableCek_Senet_Alt, L("Islem_Turu")), L(c.hareket));
    EXPECT_EQ(!m.Ret_Nedeni.isEmpty(), c.uyari) << m.Ret_Nedeni.toStdString();
    m.Iptal();
  }
  // A number not on file asks for an own document's card.
  Cek_Senet_Fisi m(DataModule1->ADOZNT, vermeTuru(cekVermeMetinleri()));
  m.Ac();
  m.Yeni();
  m.Hesap_Aktar({L("P2"), L("M2"), L("AYŞE"), L("KAYA"), L("555"), QString(), QString()});
  m.Kaydet();
  m.Satir_Ekle();
  EXPECT_EQ(m.Portfoy_Yaz(L("YOK-1")), Sonuc::Yeni);
  m.Iptal();
}

// A note's number typed into the cheque slip: the window says why it is
// not taken, empties the number and offers the cheque list.
TEST_P(CariCekVer, TheOtherDocumentTypeIsToldAndTheListOffered) {
  kart("S-9", "Senet", "MS", 100);
  ASSERT_NO_FATAL_FAILURE(al("S-9", "M1", false));
  TFormCari_Evrak_Ver* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
  dialogs::Script script;
  QString list;
  script.onDialog([&list](QDialog& d) {
    list = QString::fromLatin1(d.metaObject()->className());
    return int(QDialog::Rejected);
  });
  press(Qt::Key_Insert);
  for (const QChar c : L("S-9")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  EXPECT_EQ(messages(script),
            QStringList{L("Çek Giriş İşlemi: S-9 Numaralı Evrak Bir Senet Kaydıdır, Bu Fişe Yalnız Çek "
                          "Girilebilir...!")});
  EXPECT_EQ(list, L("TFormPortfoy_Listesi"));
  EXPECT_EQ(textOf(lines(w), L("PortFoy")), QString());
  EXPECT_EQ(kartAlani("S-9", "Tur").toString(), L("P"));
  press(Qt::Key_Escape);
  expectSound("refused");
}

// A number not on file: the cheque card dialog on an own cheque ("BÇ")
// with the number; after OK the slip and the line are saved at once with
// "Çek Verildi" and the card is given out. Deleting the line keeps the own
// cheque on file, never moved, to be given again.
TEST_P(CariCekVer, UnknownNumberIssuesAnOwnCheque) {
  TFormCari_Evrak_Ver* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
  dialogs::Script script;
  QString shown;
  script.onDialog([&](QDialog& d) {
    Dataset& kart = DataModule2->ADOQueryPortfoy;
    shown = QString::fromLatin1(d.metaObject()->className()) + L(" ") + textOf(kart, L("Portfoy")) + L(" ") +
            textOf(kart, L("Evrak_Turu")) + L(" ") + textOf(kart, L("Evrak_Sahibi"));
    kart.field(L("Tutar")).setValue(500.0);
    kart.field(L("Doviz")).setValue(L("TL"));
    kart.field(L("Vade")).setValue(QDateTime(QDate::currentDate().addDays(20), QTime(0, 0)));
    kart.post();
    return int(QDialog::Accepted);
  });
  press(Qt::Key_Insert);
  for (const QChar c : L("BZ-5")) typeIntoFocus(QString(c));
  press(Qt::Key_Return);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(shown, L("TFormPortFoy BZ-5 Çek BÇ"));
  // Saved at once, without F2.
  EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  EXPECT_EQ(db->scalar(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy='BZ-5'")).toString(), L("Çek Verildi"));
  EXPECT_EQ(kartAlani("BZ-5", "Tur").toString(), L("C"));
  EXPECT_EQ(kartAlani("BZ-5", "Evrak_Sahibi").toString(), L("BÇ"));
  EXPECT_DOUBLE_EQ(cariAlani("BZ-5", "Cek_Alacak").toDouble(), 500.0);
  expectSound("issued");

  dialogs::Script yes;
  yes.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10);
  EXPECT_EQ(kartAlani("BZ-5", "Coalesce(Tur, '')").toString(), QString());
  EXPECT_DOUBLE_EQ(kartAlani("BZ-5", "Kayit_No").toDouble(), 0.0);
  expectSound("deleted");
  // Given again, typed: taken as an own cheque never moved.
  ASSERT_NO_FATAL_FAILURE(newLine(w, "BZ-5"));
  EXPECT_EQ(kartAlani("BZ-5", "Tur").toString(), L("C"));
}

// The portfolio list offers the slip's documents (every cheque in the
// portfolio, every own cheque never moved); the chosen one is taken and
// saved at once. A cheque whose last debtor is another account goes back
// to the slip's account when that account handed it in exactly once.
TEST_P(CariCekVer, ListPickTakesTheDocumentAndItsMovement) {
  kart("L-1", "Çek", "MÇ", 100);    // received from M2 once, M1 its last debtor
  kart("L-2", "Çek", "MÇ", 200);    // received from M2 twice, M1 its last debtor
  kart("L-3", "Çek", "MÇ", 300);    // received from M1 only
  kart("L-4", "Çek", "BÇ", 400);    // own, never moved
  kart("L-5", "Çek", "MÇ", 500);    // never moved: not listed
  kart("L-6", "Senet", "MS", 600);  // a note: not listed
  for (const auto& [no, yol] : {std::pair{"L-1", "M2 M1 M1"}, {"L-2", "M2 M1 M2 M1 M1"}, {"L-3", "M1"}}) {
    // Received, given, received ... in turn.
    const QStringList hesaplar = L(yol).split(QLatin1Char(' '));
    for (int i = 0; i < hesaplar.size(); ++i) {
      const QByteArray cari = hesaplar.at(i).toUtf8();
      if (i % 2 == 0)
        ASSERT_NO_FATAL_FAILURE(al(no, cari.constData()));
      else
        ASSERT_NO_FATAL_FAILURE(ver(no, cari.constData()));
    }
    EXPECT_EQ(kartAlani(no, "Son_Borclu").toString(), L("M1"));
  }
  ASSERT_NO_FATAL_FAILURE(al("L-6", "M1", false));
  expectSound("history");

  TFormCari_Evrak_Ver* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
  const struct {
    const char* secilen;
    const char* hareket;
  } cases[] = {
      {"L-1", "Çek Geri Verme"},
      {"L-2", "Çek Ciro Edildi"},
      {"L-3", "Çek Ciro Edildi"},
      {"L-4", "Çek Verildi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secilen);
    dialogs::Script script;
    QStringList listed;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormPortfoy_Listesi");
      Dataset* liste = windows::publishedDataset(&d, L("QueryPortfoy_Listesi"));
      if (!liste) return int(QDialog::Rejected);
      for (liste->first(); !liste->eof(); liste->next()) listed << textOf(*liste, L("Portfoy"));
      if (!liste->locate(L("Portfoy"), L(c.secilen))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(*liste));
      return int(QDialog::Accepted);
    });
    press(Qt::Key_Insert);
    ASSERT_EQ(lines(w).state(), DatasetState::Insert);
    press(Qt::Key_F5);
    EXPECT_EQ(messages(script), QStringList());
    // Saved at once.
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    EXPECT_EQ(db->scalar(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy=:p And Islem_No=:n"),
                         {{L("p"), L(c.secilen)}, {L("n"), w->fis.kayitNo()}})
                  .toString(),
              L(c.hareket));
    EXPECT_EQ(kartAlani(c.secilen, "Tur").toString(), L("C"));
    EXPECT_FALSE(listed.contains(L("L-5")));
    EXPECT_FALSE(listed.contains(L("L-6")));
    EXPECT_TRUE(listed.contains(L(c.secilen)));
  }
  expectSound("picked");
}

// The credit code is the debit code of the movement the document came from:
// a customer's cheque received under the portfolio account is credited to
// it and the slip's account debited, both with the cheque's local amount;
// an own cheque never moved, or an account without a code, has no voucher
// lines. The code stays when the line is posted again after the cheque has
// moved on.
TEST_P(CariCekVer, CreditCodeComesFromThePreviousMovement) {
  kart("V-1", "Çek", "MÇ", 10, "USD");
  kart("V-2", "Çek", "BÇ", 50);
  kart("V-3", "Çek", "MÇ", 70);
  ASSERT_NO_FATAL_FAILURE(al("V-1", "M2"));
  ASSERT_NO_FATAL_FAILURE(al("V-3", "M2"));
  TFormCari_Evrak_Ver* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M1"));  // M1's code 120.01.001
  ASSERT_NO_FATAL_FAILURE(newLine(w, "V-1"));
  EXPECT_EQ(textOf(lines(w), L("Muhasebe_Kodu")), L("120.01.001"));
  EXPECT_EQ(textOf(lines(w), L("Krs_Muhs_Kodu")), L("101.01.001"));
  EXPECT_EQ(voucherLines("V-1"), (QStringList{L("101.01.001 0/300"), L("120.01.001 300/0")}));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "V-2"));
  EXPECT_EQ(textOf(lines(w), L("Krs_Muhs_Kodu")), QString());
  EXPECT_EQ(voucherLines("V-2"), QStringList());
  expectSound("given");

  // V-1 moves on (received back under another code); the slip's currency
  // change re-posts every line: V-1's line keeps the code it was given
  // with, not the later movement's.
  ASSERT_NO_FATAL_FAILURE(al("V-1", "M1", true, "101.02.009"));
  header(w).edit();
  header(w).field(L("Doviz")).setValue(L("USD"));
  header(w).post();
  ASSERT_FALSE(header(w).editing());
  EXPECT_DOUBLE_EQ(db->scalar(L("Select Donusen_Tutar From Cek_Senet_Alt a Join Cek_Senet s On "
                                "s.Kayit_no=a.Islem_No Where a.PortFoy='V-1' And s.Islem_Turu='Çek Verilmesi'"))
                       .toDouble(),
                   10.0);
  EXPECT_EQ(db->scalar(L("Select Krs_Muhs_Kodu From Cek_Senet_Alt a Join Cek_Senet s On s.Kayit_no=a.Islem_No "
                         "Where a.PortFoy='V-1' And s.Islem_Turu='Çek Verilmesi'"))
                .toString(),
            L("101.01.001"));
  EXPECT_EQ(voucherLines("V-1"), (QStringList{L("101.01.001 0/300"), L("120.01.001 300/0")}));

  // An account without a code: no voucher lines.
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M3"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "V-3"));
  EXPECT_EQ(textOf(lines(w), L("Krs_Muhs_Kodu")), L("101.01.001"));
  EXPECT_EQ(voucherLines("V-3"), QStringList());
  expectSound("moved on");
}

// A slip made from an invoice is shown with its caption mark and refuses
// every change from here with the give slip's texts.
TEST_P(CariCekVer, LinkedSlipIsReadOnly) {
  kart("F-1", "Çek", "MÇ", 100);
  ASSERT_NO_FATAL_FAILURE(al("F-1", "M1"));
  TFormCari_Evrak_Ver* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "F-1"));
  const qint64 slip = w->fis.kayitNo();
  db->exec(L("UPDATE Cek_Senet SET Fatura_Islem_No=9 WHERE Kayit_no=:n"), {{L("n"), slip}});
  db->exec(L("UPDATE Cek_Senet_Alt SET Kapali_Fat_Islem=9 WHERE Islem_No=:n"), {{L("n"), slip}});
  header(w).requery();
  ASSERT_TRUE(w->Evrak_Ac(slip));
  w->DBGrid1->view()->setFocus();
  EXPECT_EQ(w->windowTitle(), L("Cari Çek Verilmesi { Bağlantı Fişi }"));
  const QString baglanti = L("Bağlantı Fişi: Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!");
  const struct {
    const char* what;
    std::function<void()> act;
    QString message;
  } cases[] = {
      {"account button", [w] { QTest::mouseClick(w->SpeedButton1, Qt::LeftButton); },
       L("Bağlantı Fişi: Bağlantı Fişli Çek Hesaplarında Değişim Buradan Yapılamaz...!")},
      {"new line", [] { press(Qt::Key_Insert); }, baglanti},
      {"line delete", [] { press(Qt::Key_F10); }, baglanti},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    c.act();
    const QStringList shown = messages(script);
    EXPECT_TRUE(shown.contains(c.message)) << shown.join(L(" | ")).toStdString();
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
  }
  EXPECT_EQ(db->scalar(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), {{L("n"), slip}}).toInt(), 1);
  EXPECT_EQ(kartAlani("F-1", "Tur").toString(), L("C"));
}

// Editing a line of a slip made from an invoice: the cheque slip refuses
// every line of a linked slip and every linked line; the note slip asks
// the line alone, so a line of a linked slip that is not itself linked is
// edited and saved, while a linked line is refused and a new line on the
// linked slip stays refused.
TEST_P(CariCekVer, LinkedLineEditByTheSlipOrTheLine) {
  const struct {
    const char* what;
    const char *window, *no;
    bool cek, fisBagli, satirBagli;
    bool duzenlenir;  // the line's edit is taken and saved
  } cases[] = {
      {"cheque, linked slip", "TFormCari_Cek_Ver", "E-1", true, true, false, false},
      {"cheque, linked line", "TFormCari_Cek_Ver", "E-2", true, false, true, false},
      {"note, linked slip, line not linked", "TFormCari_Senet_Ver", "E-3", false, true, false, true},
      {"note, linked line", "TFormCari_Senet_Ver", "E-4", false, false, true, false},
      {"note, linked slip and line", "TFormCari_Senet_Ver", "E-5", false, true, true, false},
  };
  const QString baglanti = L("Bağlantı Fişi: Bu Kayıt Bir Bağlantı Fişidir Buradan Değişiklik Yapamazsınız...!");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kart(c.no, c.cek ? "Çek" : "Senet", c.cek ? "MÇ" : "MS", 100);
    ASSERT_NO_FATAL_FAILURE(al(c.no, "M1", c.cek));
    TFormCari_Evrak_Ver* w = open(c.window);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
    ASSERT_NO_FATAL_FAILURE(newLine(w, c.no));
    const qint64 slip = w->fis.kayitNo();
    const SqlParams n{{L("n"), slip}};
    if (c.fisBagli) db->exec(L("UPDATE Cek_Senet SET Fatura_Islem_No=9 WHERE Kayit_no=:n"), n);
    if (c.satirBagli) db->exec(L("UPDATE Cek_Senet_Alt SET Kapali_Fat_Islem=9 WHERE Islem_No=:n"), n);
    header(w).requery();
    ASSERT_TRUE(w->Evrak_Ac(slip));
    w->DBGrid1->view()->setFocus();
    w->DBGrid1->setCurrentColumn(L("Aciklama"));
    {
      dialogs::Script script;
      for (const QChar ch : L("YENİ")) typeIntoFocus(QString(ch));
      press(Qt::Key_Return);
      press(Qt::Key_F2);
      // Refused: each key is told.
      const QStringList shown = messages(script);
      if (c.duzenlenir)
        EXPECT_EQ(shown, QStringList());
      else
        EXPECT_TRUE(!shown.isEmpty() && shown.count(baglanti) == shown.size()) << shown.join(L(" | ")).toStdString();
    }
    EXPECT_EQ(lines(w).state(), DatasetState::Browse);
    const QString aciklama = db->scalar(L("Select Aciklama From Cek_Senet_Alt Where Islem_No=:n"), n).toString();
    EXPECT_EQ(aciklama.endsWith(L("YENİ")), c.duzenlenir) << aciklama.toStdString();
    EXPECT_EQ(kartAlani(c.no, "Tur").toString(), L("C"));
    if (c.fisBagli) {
      // A new line on the linked slip stays refused.
      dialogs::Script script;
      press(Qt::Key_Insert);
      EXPECT_TRUE(messages(script).contains(baglanti)) << messages(script).join(L(" | ")).toStdString();
      EXPECT_NE(lines(w).state(), DatasetState::Insert);
    }
    EXPECT_EQ(db->scalar(L("Select Count(*) From Cek_Senet_Alt Where Islem_No=:n"), n).toInt(), 1);
    dialogs::Script closing;
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  expectSound("edited");
}

// The main window's commands open the give slips in the main window, with
// their captions and age labels; a second command shows a second window.
TEST_P(CariCekVer, OpenedFromTheMainWindowsCommands) {
  frame = new TFormAnaForm;
  frame->setGeometry(0, 0, 1024, 760);
  showActive(frame);
  const struct {
    const char *command, *window, *caption, *age;
  } cases[] = {
      {"MteriekiledemeCiro1Click", "FormCari_Cek_Ver", "Cari Çek Verilmesi", "Çek Yaşı"},
      {"MteriSenetiyledemeCiro1Click", "FormCari_Senet_Ver", "Cari Senet Verilmesi", "Senet Yaşı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(frame->runCommand(L(c.command)));
    QWidget* w = nullptr;
    for (QWidget* child : frame->childWindows())
      if (child->objectName() == L(c.window)) w = child;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    auto* yas = w->findChild<QLabel*>(L("Label10"));
    ASSERT_NE(yas, nullptr);
    EXPECT_EQ(yas->text(), L(c.age));
    auto* fis = dynamic_cast<TFormCari_Evrak_Ver*>(w);
    ASSERT_NE(fis, nullptr);
    EXPECT_EQ(fis->kind(), L(c.caption).mid(5));
    // The command again: a second window of the kind beside the first.
    EXPECT_TRUE(frame->runCommand(L(c.command)));
    int windowsOfKind = 0;
    for (QWidget* child : frame->childWindows())
      if (child->objectName() == L(c.window)) ++windowsOfKind;
    EXPECT_EQ(windowsOfKind, 2);
  }
}

// F4 replicates the line's document as the firm's own documents, each given
// to the slip's account in a new line: a cheque's copies keep the source's
// bank account and drop a guarantor, a note's copies keep the guarantor and
// the stamp duty.
TEST_P(CariCekVer, ReplicatingMakesOwnDocumentsGivenToTheAccount) {
  const struct {
    const char *window, *no, *evrak, *sahip, *kopya1, *kopya2, *hareket, *bankaKodu, *kefil;
  } cases[] = {
      {"TFormCari_Cek_Ver", "R-9", "Çek", "MÇ", "R-91", "R-92", "Çek Verildi", "B-7", ""},
      {"TFormCari_Senet_Ver", "N-9", "Senet", "MS", "N-91", "N-92", "Senet Verildi", "", "KEFİL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    kart(c.no, c.evrak, c.sahip, 150);
    db->exec(L("UPDATE Portfoy SET Kefil='KEFİL', Pul=5 WHERE Portfoy=:p"), {{L("p"), L(c.no)}});
    ASSERT_NO_FATAL_FAILURE(al(c.no, "M1", L(c.evrak) == L("Çek")));
    TFormCari_Evrak_Ver* w = open(c.window);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
    ASSERT_NO_FATAL_FAILURE(newLine(w, c.no));
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(std::string(d.metaObject()->className()), "TFormCek_Senet_Cogalt");
      d.findChild<QSpinBox*>(L("SpinEdit1"))->setValue(2);
      d.findChild<QSpinBox*>(L("SpinEdit2"))->setValue(30);
      d.findChild<QPushButton*>(L("BitBtn1"))->click();
      return d.result();
    });
    w->DBGrid1->view()->setFocus();
    press(Qt::Key_F4);
    EXPECT_EQ(messages(script), QStringList());
    const QDate vade = kartAlani(c.no, "Vade").toDateTime().date();
    int k = 0;
    for (const char* kopya : {c.kopya1, c.kopya2}) {
      SCOPED_TRACE(kopya);
      ++k;
      EXPECT_EQ(kartAlani(kopya, "Evrak_Sahibi").toString(), L(L(c.evrak) == L("Çek") ? "BÇ" : "BS"));
      EXPECT_EQ(kartAlani(kopya, "Evrak_Turu").toString(), L(c.evrak));
      EXPECT_EQ(kartAlani(kopya, "Tur").toString(), L("C"));
      EXPECT_EQ(kartAlani(kopya, "Son_Borclu").toString(), L("M2"));
      EXPECT_EQ(kartAlani(kopya, "Coalesce(Banka_Kodu, '')").toString(), L(c.bankaKodu));
      EXPECT_EQ(kartAlani(kopya, "Coalesce(Kefil, '')").toString(), L(c.kefil));
      EXPECT_EQ(kartAlani(kopya, "Vade").toDateTime().date(), vade.addDays(30 * k));
      EXPECT_EQ(db->scalar(L("Select Islem_Turu From Cek_Senet_Alt Where PortFoy=:p And Islem_No=:n"),
                           {{L("p"), L(kopya)}, {L("n"), w->fis.kayitNo()}})
                    .toString(),
                L(c.hareket));
      EXPECT_EQ(
          db->scalar(L("Select Krs_Muhs_Kodu From Cek_Senet_Alt Where PortFoy=:p"), {{L("p"), L(kopya)}}).toString(),
          L("101.01.001"));
      EXPECT_DOUBLE_EQ(cariAlani(kopya, "Cari_Borc").toDouble(), 150.0);
    }
    EXPECT_DOUBLE_EQ(numberOf(header(w), L("Toplam_Tutar")), 450.0);
    expectSound(c.window);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Yazdır" is the cheque slip's alone: its shipped template lists the
// slip's lines with the account and the total; a right click opens no
// designer. The note slip has no print.
TEST_P(CariCekVer, ChequeSlipPrintsItsLines) {
  kart("P-1", "Çek", "MÇ", 250);
  kart("P-2", "Çek", "BÇ", 125);
  ASSERT_NO_FATAL_FAILURE(al("P-1", "M1"));
  TFormCari_Evrak_Ver* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BitBtn12->isHidden());
  EXPECT_EQ(w->BitBtn12->contextMenuPolicy(), Qt::NoContextMenu);
  ASSERT_NO_FATAL_FAILURE(newSlip(w, "M2"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "P-1"));
  ASSERT_NO_FATAL_FAILURE(newLine(w, "P-2"));
  std::optional<Report> report;
  {
    dialogs::Script script;
    report = w->Rapor_Hazirla();
  }
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->title(), L("ÇEK VERME BORDROSU"));
  ASSERT_GE(report->pageCount(), 1);
  const QString text = report->pageTexts(0).join(L(" "));
  for (const char* expected : {"ÇEK VERME BORDROSU", "P-1", "P-2", "Çek Ciro Edildi", "Çek Verildi", "375,00", "AYŞE"})
    EXPECT_TRUE(text.contains(L(expected))) << expected << " in " << text.toStdString();

  TFormCari_Evrak_Ver* senet = open("TFormCari_Senet_Ver");
  ASSERT_NE(senet, nullptr);
  EXPECT_TRUE(senet->BitBtn12->isHidden());
}

// A line saved without a document number or without an amount is refused
// with the give slip's captions, on the cheque and on the note slip alike,
// and nothing is written.
TEST_P(CariCekVer, IncompleteLinesAreRefusedWithTheGiveCaptions) {
  kart("Z-1", "Çek", "BÇ", 0);
  kart("Z-2", "Senet", "BS", 0);
  const struct {
    bool cek;
    const char* no;
    const char* caption;
  } cases[] = {
      {true, "", "Çek Verme İşlemi"},
      {true, "Z-1", "Çek Giriş İşlemi"},
      {false, "", "Çek Verme İşlemi"},
      {false, "Z-2", "Çek Giriş İşlemi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cek ? "cheque " : "note ") + c.no);
    Cek_Senet_Fisi m(DataModule1->ADOZNT, vermeTuru(c.cek ? cekVermeMetinleri() : senetVermeMetinleri()));
    m.Ac();
    m.Yeni();
    m.Hesap_Aktar({L("P2"), L("M2"), L("AYŞE"), L("KAYA"), L("555"), QString(), QString()});
    m.Kaydet();
    m.Satir_Ekle();
    if (*c.no) EXPECT_EQ(m.Portfoy_Yaz(L(c.no)), Sonuc::Kabul);
    try {
      m.Kaydet();
      ADD_FAILURE() << "saved";
    } catch (const UserError& e) {
      EXPECT_EQ(e.caption(), L(c.caption));
      EXPECT_EQ(e.message(), L("Girilen Kaydı Lütfen Kontrol Ediniz...!"));
    }
    EXPECT_TRUE(m.TableCek_Senet_Alt.editing());
    m.Iptal();
  }
  EXPECT_EQ(db->scalar(L("Select Count(*) From Cek_Senet_Alt")).toInt(), 0);
  EXPECT_EQ(kartAlani("Z-1", "Coalesce(Tur, '')").toString(), QString());
}
