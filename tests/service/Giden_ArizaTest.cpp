// The outgoing repair form window and its lines window on a whole company
// of each engine, opened by the main menu's "Giden Arızalar" as the user
// opens it: the fee, the advance and their money movement over a table of
// cases, the rates from the history, the save checks, the lines that set
// the fee, the refusal of a form without a fee rate, the copy back to the
// incoming line, the delete, the accessories and the report; a line being
// typed holding the form, a form being typed saved before its lines change,
// the cash-desk right and the looked-up supplier and staff names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Emanet.h"
#include "service/Giden_Ariza.h"
#include "service/Giden_Ariza_Alt.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"
#include "stock/StockWindows.h"

namespace {

class GidenAriza : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Tkn_Srv_Snr_Ftr='False'"));
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    // Today's rate in the history differs from the current one: the form
    // takes the history's.
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('USD', 'Amerikan Doları', 31)"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('EUR', 'Euro', 33)"));
    for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, std::pair{"USD", 30.0}})
      db->exec(L("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES (:k, :r, :t)"),
               {{L("k"), L(kod)}, {L("r"), kur}, {L("t"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Tel, Vade_Opsiyon) "
               "VALUES ('S1', 'C1', 'SERVİS A.Ş.', 'X', '555', 15)"));
    db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Kasa_Adi) VALUES ('K1', 'MERKEZ KASA')"));
    registerWindows();
    registerStockWindows();
    Varsayilan_Kasa_Kodu = L("K1");
    Aktif_Kasa_Yetkisi = L("K1");
  }

  void TearDown() override {
    closeFrame();
    EXPECT_EQ(FormGiden_Ariza_Form, nullptr);
    EXPECT_EQ(FormGiden_Ariza_Alt, nullptr);
    Varsayilan_Kasa_Kodu.clear();
    Aktif_Kasa_Yetkisi.clear();
    ArizaTest::TearDown();
  }

  // The window as "Giden Arızalar" opens it, active.
  TFormGiden_Ariza_Form* open() {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(QRect(QPoint(0, 0), QSize(1100, 900)));
      showActive(frame);
    }
    if (!frame->runCommand(L("GidenArzalar1Click"))) return nullptr;
    auto* w = qobject_cast<TFormGiden_Ariza_Form*>(windows::findOpen(L("TFormGiden_Ariza_Form")));
    if (w) showActive(w);
    return w;
  }

  // The supplier pick's answer: the card S1.
  static std::function<int(QDialog&)> supplier() {
    return [](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormMusAra"));
      d.setProperty("choice", QVariantMap{{L("Musteri_No"), L("S1")},
                                          {L("Cari_Kod"), L("C1")},
                                          {L("Ad"), L("SERVİS A.Ş.")},
                                          {L("Soyad"), L("X")},
                                          {L("Tel"), L("555")}});
      return int(QDialog::Accepted);
    };
  }

  // A new form for S1 with the supplier picked and the amounts given; "&Kaydet".
  void newForm(TFormGiden_Ariza_Form* w, dialogs::Script& script, double servis, const char* servisDoviz, double pesinat,
               const char* pesinatDoviz) {
    w->BitBtnYeni->click();
    Dataset& h = w->form.TableAriza_Form;
    ASSERT_EQ(h.state(), DatasetState::Insert);
    script.onDialog(supplier());
    w->SpeedButtonMusteri->click();
    h.field(L("Servis_Ucr")).setValue(servis);
    h.field(L("Servis_Ucr_Doviz")).setValue(L(servisDoviz));
    h.field(L("Pesinat_Ucr")).setValue(pesinat);
    h.field(L("Pesinat_Ucr_Doviz")).setValue(L(pesinatDoviz));
    w->BitBtnKaydet->click();
  }

  QVariantMap movement(qint64 key) {
    const QString anahtar =
        db->scalar(L("SELECT Cari_Kod FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toString() +
        QString::number(key) + L("GARI");
    QVariantMap m;
    QSqlQuery& q = db->run(L("SELECT Car_Kod, Cari_Borc, Cari_Borc_TL, Cari_Alacak, Cari_Alacak_TL, Kasa_Alacak, "
                             "Kasa_Alacak_TL, Kasa_Kodu, Kur, Kasa_Kur, Ana_Skont, Ana_Table, B_A, Odeme_Ces, Islem_Turu, "
                             "Vade_Tar FROM Cari WHERE Cari_Kodu_A=:a"),
                           {{L("a"), anahtar}});
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) m.insert(q.record().fieldName(i).toLower(), q.value(i));
    db->release(q);
    return m;
  }
  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  int garis() { return count("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE '%GARI'"); }

  // A saved outgoing form of S1: fee 100 USD at 30, no advance.
  qint64 savedForm(TFormGiden_Ariza_Form* w) {
    dialogs::Script script;
    newForm(w, script, 100, "USD", 0, "TL");
    EXPECT_EQ(messages(script), QStringList());
    return w->form.kayitNo();
  }

  // The lines window of the form window, active.
  TFormGiden_Ariza_Alt* lines(TFormGiden_Ariza_Form* w) {
    w->BitBtnArizali->click();
    TFormGiden_Ariza_Alt* l = FormGiden_Ariza_Alt;
    if (l) showActive(l);
    return l;
  }
};
BALMO_ON_BOTH_ENGINES(GidenAriza);

}  // namespace

// The command makes one window on "Giden Arıza Formu"; a new form takes the
// defaults, the rates of today's history for its currencies, and a changed
// currency takes its rate (a currency without a row keeps the rate).
TEST_P(GidenAriza, TheCommandKeepsOneWindowAndANewFormTakesItsDefaultsAndRates) {
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Giden Arıza Formu"));
  EXPECT_EQ(textOf(w->TableIslem_Turu, L("Islem_Turu")), L("Giden Arıza Formu"));
  EXPECT_EQ(open(), w);
  EXPECT_EQ(windows::findAllOpen(L("TFormGiden_Ariza_Form")).size(), 1);
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(w->SpeedButtonMusteri->isEnabled());

  w->BitBtnYeni->click();
  Dataset& h = w->form.TableAriza_Form;
  ASSERT_EQ(h.state(), DatasetState::Insert);
  EXPECT_TRUE(w->SpeedButtonMusteri->isEnabled());
  EXPECT_FALSE(w->BitBtnArizali->isEnabled());
  EXPECT_EQ(h.field(L("Tarih")).asDateTime().date(), QDate::currentDate());
  EXPECT_EQ(textOf(h, L("Servis_Ucr_Doviz")), L("TL"));
  EXPECT_EQ(textOf(h, L("Islem_Turu")), L("Giden Arıza Formu"));
  EXPECT_EQ(textOf(h, L("Kasa_Kodu")), L("K1"));
  EXPECT_FALSE(textOf(h, L("Cari_Kod")).isEmpty());
  EXPECT_EQ(numberOf(h, L("Servis_Ucr_Kur")), 1);
  EXPECT_EQ(numberOf(h, L("Pesinat_Ucr_Kur")), 1);
  h.field(L("Servis_Ucr_Doviz")).setValue(L("USD"));
  EXPECT_EQ(numberOf(h, L("Servis_Ucr_Kur")), 30);  // the history's, not Para's 31
  h.field(L("Servis_Ucr_Doviz")).setValue(L("EUR"));
  EXPECT_EQ(numberOf(h, L("Servis_Ucr_Kur")), 30);  // no row: kept
  EXPECT_EQ(numberOf(h, L("Pesinat_Ucr_Kur")), 1);
  {
    dialogs::Script script;
    script.onDialog(supplier());
    w->SpeedButtonMusteri->click();
  }
  EXPECT_EQ(w->DBEditAd->text(), L("SERVİS A.Ş."));
  EXPECT_EQ(textOf(h, L("Car_Kod")), L("C1"));
  EXPECT_EQ(h.field(L("Kalan_Vade_Tar")).asDateTime().date(), QDate::currentDate().addDays(15));
  screenshot(w, "Giden_Ariza_Form");
  // Enter and Down move on, Up back, from a list too; Esc closes only a
  // window that is not typed into.
  w->DBDateEditTarih->setFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(focused(), w->DBDateEditVad_Edilen);
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), w->DBDateEditTarih);
  w->DBComboBoxServis_Ucr_Doviz->setFocus();
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), w->DBEditServis_Ucr_Kur);
  EXPECT_EQ(textOf(h, L("Servis_Ucr_Doviz")), L("EUR"));
  press(Qt::Key_F8);
  press(Qt::Key_Escape);
  EXPECT_TRUE(h.editing());
  EXPECT_EQ(windows::findOpen(L("TFormGiden_Ariza_Form")), w);
  w->BitBtnIptal->click();
  EXPECT_FALSE(h.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 0);
  expectInvariants();
  w->DBDateEditTarih->setFocus();
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormGiden_Ariza_Form, nullptr);
}

// The save checks in their order and the money movement of the advance,
// over the cases of fee and advance.
TEST_P(GidenAriza, TheSaveChecksAndTheAdvanceMovement) {
  const struct {
    const char* name;
    bool supplier;
    double servis, servisKur;
    const char* servisDoviz;
    double pesinat, pesinatKur;
    const char* refusal;
    double kalan, borc, borcTL, alacak, alacakTL, kasa, kasaTL;
    bool skont;
  } cases[] = {
      {"fee in USD, advance in TL", true, 100, 30, "USD", 600, 1, nullptr, 80, 20, 600, 100, 3000, 600, 600, true},
      {"advance equal to the fee", true, 100, 30, "USD", 3000, 1, nullptr, 0, 100, 3000, 100, 3000, 3000, 3000, true},
      {"no advance", true, 100, 30, "USD", 0, 1, nullptr, 100, 0, 0, 100, 3000, 0, 0, false},
      {"advance above the fee", true, 100, 30, "USD", 4000, 1,
       "Servis Ücreti: Verilen Peşinat Ücreti Servis Ücretinden Daha Fazla Lütfen Düzeltiniz...!"},
      {"no supplier", false, 100, 30, "USD", 0, 1,
       "Eksik Bilgi: Müşteri Numarası Belirtmeden Arıza Formunu Kaydedemezsiniz...!"},
      {"no advance rate", true, 100, 30, "USD", 0, 0, "Eksik Bilgi: Lütfen Peşinat Kurunu Belirtiniz...!"},
      {"no fee rate", true, 100, 0, "USD", 0, 1, "Eksik Bilgi: Lütfen Servis Kurunu Belirtiniz...!"},
  };
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    w->BitBtnYeni->click();
    ASSERT_EQ(h.state(), DatasetState::Insert);
    if (c.supplier) {
      script.onDialog(supplier());
      w->SpeedButtonMusteri->click();
    }
    h.field(L("Servis_Ucr")).setValue(c.servis);
    h.field(L("Servis_Ucr_Doviz")).setValue(L(c.servisDoviz));
    h.field(L("Servis_Ucr_Kur")).setValue(c.servisKur);
    h.field(L("Pesinat_Ucr")).setValue(c.pesinat);
    h.field(L("Pesinat_Ucr_Kur")).setValue(c.pesinatKur);
    w->BitBtnKaydet->click();
    if (c.refusal) {
      EXPECT_EQ(messages(script), QStringList{L(c.refusal)});
      EXPECT_EQ(h.state(), DatasetState::Insert);
      EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form WHERE Servis_Ucr_Kur=0 OR Pesinat_Ucr=4000 OR Musteri_no IS NULL"),
                0);
      expectInvariants();
      w->BitBtnIptal->click();
      continue;
    }
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(h.editing());
    const qint64 key = w->form.kayitNo();
    ASSERT_GT(key, 0);
    EXPECT_DOUBLE_EQ(
        db->scalar(L("SELECT Kalan_Ucr FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toDouble(), c.kalan);
    // Shown in the company's price format.
    EXPECT_EQ(w->DBEditKalan_Ucr->text(), QString::number(c.kalan, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    const QVariantMap m = movement(key);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m.value(L("car_kod")).toString(), L("C1"));
    EXPECT_DOUBLE_EQ(m.value(L("cari_borc")).toDouble(), c.borc);
    EXPECT_DOUBLE_EQ(m.value(L("cari_borc_tl")).toDouble(), c.borcTL);
    EXPECT_DOUBLE_EQ(m.value(L("cari_alacak")).toDouble(), c.alacak);
    EXPECT_DOUBLE_EQ(m.value(L("cari_alacak_tl")).toDouble(), c.alacakTL);
    EXPECT_DOUBLE_EQ(m.value(L("kasa_alacak")).toDouble(), c.kasa);
    EXPECT_DOUBLE_EQ(m.value(L("kasa_alacak_tl")).toDouble(), c.kasaTL);
    EXPECT_DOUBLE_EQ(m.value(L("ana_skont")).toDouble(), c.skont ? double(key) : 0.0);
    EXPECT_EQ(m.value(L("kur")).toString(), L("USD"));
    EXPECT_EQ(m.value(L("kasa_kur")).toString(), L("TL"));
    EXPECT_EQ(m.value(L("kasa_kodu")).toString(), L("K1"));
    EXPECT_EQ(m.value(L("b_a")).toString(), L("S"));
    EXPECT_EQ(m.value(L("odeme_ces")).toString(), L("Nakit"));
    EXPECT_EQ(m.value(L("islem_turu")).toString(), L("Giden Arıza Formu"));
    EXPECT_DOUBLE_EQ(m.value(L("ana_table")).toDouble(), double(key));
    EXPECT_EQ(m.value(L("vade_tar")).toDateTime().date(), QDate::currentDate().addDays(15));
    expectInvariants();
  }
  // A change of the advance moves the one movement of the form.
  const qint64 key = w->form.kayitNo();
  w->BitBtnDegistir->click();
  h.field(L("Pesinat_Ucr")).setValue(1500.0);
  w->BitBtnKaydet->click();
  EXPECT_DOUBLE_EQ(movement(key).value(L("kasa_alacak")).toDouble(), 1500);
  EXPECT_DOUBLE_EQ(movement(key).value(L("cari_borc")).toDouble(), 50);
  EXPECT_EQ(garis(), 3);
  expectInvariants();
}

// Lines typed with the keys of the lines window: F8 opens the product pick
// at once; a line without a name or a reason is refused with the focus on
// the box; a saved line's fee replaces the typed fee of the form and the
// movement follows; a line deleted takes its fee off.
TEST_P(GidenAriza, LinesTypedWithKeysSetTheFee) {
  db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('YAZ1', 'LAZER YAZICI')"));
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  ASSERT_GT(key, 0);
  TFormGiden_Ariza_Alt* l = lines(w);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->windowTitle(), L("Arızalı Mal Takibi"));
  EXPECT_EQ(lines(w), l);  // asked again: the same window
  Dataset& a = l->lines();
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormCinsAra"));
      d.setProperty("choice", QStringList{L("YAZ1")});
      return int(QDialog::Accepted);
    });
    l->DBGrid1->view()->setFocus();
    press(Qt::Key_F8);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  ASSERT_EQ(a.state(), DatasetState::Insert);
  EXPECT_EQ(l->DBEditMal_Adi->text(), L("LAZER YAZICI"));
  EXPECT_EQ(numberOf(a, L("Adet")), 1);
  EXPECT_EQ(numberOf(a, L("Sira_No")), double(key));
  EXPECT_EQ(textOf(a, L("Islem_Turu")), L("Giden Arıza Formu"));
  EXPECT_TRUE(l->BitBtnKaydet->isEnabled());
  EXPECT_FALSE(l->BitBtnYeni->isEnabled());
  // The serial pick lists the units of the product bought from the
  // supplier and in stock, every value bound; its row fills the purchase.
  {
    QVariantMap params;
    windows::registerWindow(L("TFormAriza_Seri_No"), [&params](const WindowRequest& request) -> QWidget* {
      params = request.extra.value(L("params")).toMap();
      EXPECT_FALSE(request.extra.value(L("sql")).toString().contains(L("'")));
      auto* d = new QDialog(request.owner);
      d->setObjectName(L("FormAriza_Seri_No"));
      return d;
    });
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      d.setProperty("choice", QVariantMap{{L("Seri_no"), L("SN-7")},
                                          {L("Fatura_Tarih"), QDateTime(QDate(2024, 5, 6), QTime(0, 0))},
                                          {L("Fatura_No"), 4411},
                                          {L("Islem_Fiyat"), 12.5},
                                          {L("Islem_Kur"), L("USD")},
                                          {L("TL_Tutar"), 375}});
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(l->SpeedButtonSeri, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(params.value(L("Car_Kod")).toString(), L("C1"));
    EXPECT_EQ(params.value(L("Mal_Kodu")).toString(), L("YAZ1"));
    EXPECT_EQ(params.value(L("Mal_Kodu1")).toString(), L("YAZ1"));
    EXPECT_EQ(params.value(L("Islem_Turu2")).toString(), L("Faturalı Alış"));
    EXPECT_EQ(params.value(L("Durum")).toString(), L("True"));
    EXPECT_EQ(l->DBEditSeri_No->text(), L("SN-7"));
    EXPECT_EQ(numberOf(a, L("Fatura_No")), 4411);
    EXPECT_EQ(a.field(L("Fatura_Tar")).asDateTime().date(), QDate(2024, 5, 6));
    EXPECT_EQ(numberOf(a, L("Alis_TL")), 375);
    EXPECT_EQ(textOf(a, L("Alis_Dov")), L("USD"));
    EXPECT_EQ(focused(), l->DBEditAriza_Seb);
  }
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{L("Gidiş Sebebi Eksik: Lütfen Gidiş Sebebini Belirtiniz...!")});
    EXPECT_EQ(focused(), l->DBEditAriza_Seb);
  }
  typeIntoFocus(L("ISINMA SORUNU"));
  l->DBEditUcret->setFocus();
  retype(l->DBEditUcret, L("60"));
  screenshot(l, "Giden_Ariza_Alt");
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_FALSE(a.editing());
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt"), 1);
  // The fee of 100 typed in the form gives way to the lines' 60.
  EXPECT_DOUBLE_EQ(numberOf(w->form.TableAriza_Form, L("Servis_Ucr")), 60);
  EXPECT_DOUBLE_EQ(movement(key).value(L("cari_alacak")).toDouble(), 60);
  EXPECT_DOUBLE_EQ(movement(key).value(L("cari_alacak_tl")).toDouble(), 1800);
  expectInvariants();

  // F7, the name emptied: refused with the focus on "Mal Adı"; F3 gives up.
  l->DBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  ASSERT_TRUE(a.editing());
  retype(l->DBEditMal_Adi, QString());
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{L("Mal Adı Eksik: Lütfen Arıza Malı Belirtiniz...!")});
    EXPECT_EQ(focused(), l->DBEditMal_Adi);
  }
  press(Qt::Key_F3);
  EXPECT_FALSE(a.editing());
  EXPECT_EQ(textOf(a, L("Mal_Adi")), L("LAZER YAZICI"));

  // A second line by keys without the product pick, then Ctrl+F10.
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  ASSERT_EQ(a.state(), DatasetState::Insert);
  l->DBEditMal_Adi->setFocus();
  typeIntoFocus(L("MONİTÖR"));
  press(Qt::Key_Return);
  EXPECT_EQ(focused(), l->DBEditAdet);
  l->DBEditAriza_Seb->setFocus();
  typeIntoFocus(L("GÖRÜNTÜ YOK"));
  l->DBEditUcret->setFocus();
  retype(l->DBEditUcret, L("15"));
  press(Qt::Key_F2);
  EXPECT_DOUBLE_EQ(numberOf(w->form.TableAriza_Form, L("Servis_Ucr")), 75);
  EXPECT_EQ(textOf(a, L("Mal_Adi")), L("MONİTÖR"));  // the saved line stays current
  expectInvariants();
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    l->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt"), 1);
  EXPECT_DOUBLE_EQ(numberOf(w->form.TableAriza_Form, L("Servis_Ucr")), 60);
  EXPECT_DOUBLE_EQ(movement(key).value(L("cari_alacak")).toDouble(), 60);
  expectInvariants();

  // Closing the form window closes the lines window too.
  w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormGiden_Ariza_Alt, nullptr);
  EXPECT_EQ(FormGiden_Ariza_Form, nullptr);
}

// A form without a fee rate (as a dispatch may make it) is opened on its
// key; its lines are refused, saved or deleted, and no movement is written.
TEST_P(GidenAriza, AFormWithoutAFeeRateRefusesItsLines) {
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Cari_Kod, Musteri_no, Car_Kod, Servis_Ucr, Servis_Ucr_Doviz, "
             "Servis_Ucr_Kur, Pesinat_Ucr_Kur) VALUES ('Giden Arıza Formu', 'D1', 'S1', 'C1', 0, 'USD', 0, 0)"));
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Cari_Kod, Musteri_no, Car_Kod) VALUES ('Giden Arıza Formu', 'D2', "
             "'S1', 'C1')"));
  const qint64 key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod='D1'")).toLongLong();
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Ariza_Seb, Ucret, Islem_Turu) VALUES (:n, 'YAZICI', 'ARIZA', 10, "
             "'Giden Arıza Formu')"),
           {{L("n"), key}});
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(textOf(w->form.TableAriza_Form, L("Cari_Kod")), L("D2"));  // the last form
  WindowRequest r{L("TFormGiden_Ariza_Form")};
  r.key = key;
  windows::open(r);  // the open window, on the form named
  EXPECT_EQ(windows::findAllOpen(L("TFormGiden_Ariza_Form")).size(), 1);
  EXPECT_EQ(textOf(w->form.TableAriza_Form, L("Cari_Kod")), L("D1"));

  TFormGiden_Ariza_Alt* l = lines(w);
  ASSERT_NE(l, nullptr);
  Dataset& a = l->lines();
  const QString refusal =
      L("Eksik Bilgi: Arıza Formunun Servis Ücret Kuru Belirtilmemiş; Önce Formda Servis Kurunu Belirtip Kaydediniz...!");
  {
    dialogs::Script script;
    l->DBGrid1->view()->setFocus();
    press(Qt::Key_F7);
    retype(l->DBEditUcret, L("20"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{refusal});
    EXPECT_TRUE(a.editing());
    l->BitBtnIptal->click();
  }
  expectInvariants();
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    l->DBGrid1->view()->setFocus();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script).value(1), refusal);
  }
  EXPECT_EQ(db->scalar(L("SELECT Ucret FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), key}}).toDouble(), 10);
  EXPECT_EQ(garis(), 0);
  expectInvariants();

  // Given its rate in the window, the form saves and gets its movement.
  l->close();
  w->activateWindow();
  w->BitBtnDegistir->click();
  w->form.TableAriza_Form.field(L("Servis_Ucr_Kur")).setValue(30.0);
  w->form.TableAriza_Form.field(L("Pesinat_Ucr_Kur")).setValue(1.0);
  {
    dialogs::Script script;
    w->BitBtnKaydet->click();
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(garis(), 1);
  expectInvariants();
}

// What was done outside goes back onto the incoming line the outgoing one
// came from; a line without a done text, or without an incoming line,
// changes nothing there.
TEST_P(GidenAriza, TheDoneWorkGoesBackToTheIncomingLine) {
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Cari_Kod, Musteri_no) VALUES ('Gelen Ariza', 'G1', 'S1')"));
  const qint64 gelen = db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod='G1'")).toLongLong();
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Islem_Turu, Yapilan_Islem) VALUES (:n, 'YAZICI', 'Gelen Ariza', "
             "'False')"),
           {{L("n"), gelen}});
  const qint64 gelenSatir = db->scalar(L("SELECT Kayit_no FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), gelen}}).toLongLong();
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Ariza_Seb, Ucret, Islem_Turu, Gelis_Form) VALUES (:n, 'YAZICI', "
             "'ARIZA', 10, 'Giden Arıza Formu', :g)"),
           {{L("n"), key}, {L("g"), gelenSatir}});
  w->form.TableAriza_Alt.requery();
  TFormGiden_Ariza_Alt* l = lines(w);
  ASSERT_NE(l, nullptr);
  const auto incoming = [&](const char* column) {
    return db->scalar(L("SELECT %1 FROM Ariza_Alt WHERE Kayit_no=:k").arg(L(column)), {{L("k"), gelenSatir}});
  };
  // Saved without a done text: the incoming line keeps its own.
  l->DBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  l->DBEditAciklama->setFocus();
  typeIntoFocus(L("KARGO İLE"));
  press(Qt::Key_F2);
  EXPECT_EQ(incoming("Yapilan_Islem").toString(), L("False"));
  expectInvariants();
  // With one: the text and the result date go back.
  l->DBGrid1->view()->setFocus();
  press(Qt::Key_F7);
  l->DBEditYapilan_Islem->setFocus();
  typeIntoFocus(L("ANAKART DEĞİŞTİ"));
  l->DBDateEditSonuc_Tar->setFocus();
  retype(l->DBDateEditSonuc_Tar, L("05.03.2025"));
  press(Qt::Key_F2);
  EXPECT_FALSE(l->lines().editing());
  EXPECT_EQ(incoming("Yapilan_Islem").toString(), L("ANAKART DEĞİŞTİ"));
  EXPECT_EQ(incoming("Sonuc_Tar").toDateTime().date(), QDate(2025, 3, 5));
  EXPECT_EQ(db->scalar(L("SELECT Yapilan_Islem FROM Ariza_Alt WHERE Sira_No=:n"), {{L("n"), key}}).toString(),
            L("ANAKART DEĞİŞTİ"));
  expectInvariants();
}

// An accessory from the form window's "Yeni" in the editor captioned for
// the outgoing form; the delete of the form, answered No and Yes, takes the
// accessories, the lines and the movement; "Ara" opens the report.
TEST_P(GidenAriza, AccessoriesTheDeleteAndTheReport) {
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  ASSERT_GT(key, 0);
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Ariza_Seb, Ucret, Islem_Turu) VALUES (:n, 'YAZICI', 'ARIZA', 10, "
             "'Giden Arıza Formu')"),
           {{L("n"), key}});
  {
    dialogs::Script script;
    QString title;
    script.onDialog([&](QDialog& d) {
      title = d.windowTitle();
      auto* e = qobject_cast<TFormAriza_Emanet*>(&d);
      EXPECT_NE(e, nullptr);
      if (!e) return int(QDialog::Rejected);
      showActive(e);
      EXPECT_EQ(e->emanet().state(), DatasetState::Insert);
      retype(e->DBEditUrun, L("ADAPTÖR"));
      press(Qt::Key_F2);
      EXPECT_FALSE(e->emanet().editing());
      return int(QDialog::Rejected);
    });
    w->BitBtnEmanetYeni->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(title, L("Arızalı Ürünle Giden Parça"));
  }
  EXPECT_EQ(db->scalar(L("SELECT Urun FROM Ariza_Emanet WHERE Sira_No=:n"), {{L("n"), key}}).toString(), L("ADAPTÖR"));
  expectInvariants();
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormAriza_Rapor"));
      return int(QDialog::Rejected);
    });
    w->BitBtnAra->click();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(garis(), 1);
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->BitBtnSil->click();
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 1);
  }
  expectInvariants();
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->BitBtnSil->click();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Emanet"), 0);
  EXPECT_EQ(garis(), 0);
  expectInvariants();
}

// Each save and the delete is one transaction: a refusal of the database
// anywhere in it (here a trigger on the movement or the lines) leaves what
// was there before, on both engines.
TEST_P(GidenAriza, AFailureInsideASaveOrTheDeleteLeavesWhatWasThere) {
  int triggers = 0;
  const auto refuse = [&](const char* table, const char* event) {
    const QString name = L("giden_red%1").arg(++triggers);
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'red'); END")
                   .arg(name, L(event), L(table)));
    } else {
      db->exec(L("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'red'; END $$ LANGUAGE plpgsql")
                   .arg(name));
      db->exec(L("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, L(event), L(table)));
    }
  };
  const auto drop = [&](const char* table) {
    const QString name = L("giden_red%1").arg(triggers);
    db->exec(GetParam() == Engine::SQLite ? L("DROP TRIGGER %1").arg(name)
                                          : L("DROP TRIGGER %1 ON %2").arg(name, L(table)));
  };
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  // The header whose movement is refused is not saved.
  refuse("Cari", "INSERT");
  {
    dialogs::Script script;
    newForm(w, script, 100, "USD", 600, "TL");
    EXPECT_FALSE(messages(script).isEmpty());
    EXPECT_TRUE(w->form.TableAriza_Form.editing());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari"), 0);
  expectInvariants();
  w->BitBtnIptal->click();
  drop("Cari");
  const qint64 key = savedForm(w);
  ASSERT_GT(key, 0);

  // A line whose fee total cannot move the movement is not saved either.
  refuse("Cari", "UPDATE");
  TFormGiden_Ariza_Alt* l = lines(w);
  ASSERT_NE(l, nullptr);
  QApplication::processEvents();
  showActive(l, l->DBGrid1->view());
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
    retype(l->DBEditMal_Adi, L("YAZICI"));
    retype(l->DBEditAriza_Seb, L("ARIZA"));
    retype(l->DBEditUcret, L("40"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script).size(), 1);
    EXPECT_TRUE(l->lines().editing());
    l->BitBtnIptal->click();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt"), 0);
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Servis_Ucr FROM Ariza_Form")).toDouble(), 100);
  EXPECT_DOUBLE_EQ(movement(key).value(L("cari_alacak")).toDouble(), 100);
  drop("Cari");
  expectInvariants();

  // A delete whose lines cannot go keeps the form and its movement.
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Ariza_Seb, Ucret) VALUES (:n, 'YAZICI', 'ARIZA', 10)"),
           {{L("n"), key}});
  refuse("Ariza_Alt", "DELETE");
  l->close();
  w->activateWindow();
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->BitBtnSil->click();
    EXPECT_EQ(messages(script).size(), 2);  // the question and the failure
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt"), 1);
  EXPECT_EQ(garis(), 1);
  drop("Ariza_Alt");
  expectInvariants();
}

// While the lines window types a line, the form window's commands that move
// or change the header are off, and so is the dispatch's positioning; a
// header moved anyway first saves the line to its own form (a line failing
// its check stops the move), so the fee and the movement of that form follow
// and the other form keeps its own.
TEST_P(GidenAriza, ALineBeingTypedHoldsTheFormAndGoesToItsOwnForm) {
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 first = savedForm(w);
  const qint64 second = savedForm(w);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);
  Dataset& h = w->form.TableAriza_Form;
  TFormGiden_Ariza_Alt* l = lines(w);
  ASSERT_NE(l, nullptr);
  Dataset& a = l->lines();
  showActive(l, l->DBGrid1->view());
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  ASSERT_EQ(a.state(), DatasetState::Insert);
  retype(l->DBEditMal_Adi, L("YAZICI"));
  l->DBEditUcret->setFocus();
  retype(l->DBEditUcret, L("40"));
  const std::pair<const char*, QWidget*> locked[] = {{"&Yeni", w->BitBtnYeni},
                                                     {"Değiştir", w->BitBtnDegistir},
                                                     {"&Sil", w->BitBtnSil},
                                                     {"navigator", w->DBNavigator1}};
  for (const auto& [name, control] : locked) EXPECT_FALSE(control->isEnabled()) << name;
  screenshot(w, "Giden_Ariza_Form_Satir_Yaziliyor");
  QTest::mouseClick(w->BitBtnYeni, Qt::LeftButton);
  QTest::mouseClick(w->DBNavigator1->button(DBNavigator::Prior), Qt::LeftButton);
  EXPECT_EQ(h.state(), DatasetState::Browse);
  EXPECT_EQ(w->form.kayitNo(), second);
  WindowRequest r{L("TFormGiden_Ariza_Form")};
  r.key = first;
  windows::open(r);
  EXPECT_EQ(w->form.kayitNo(), second);
  EXPECT_EQ(a.state(), DatasetState::Insert);

  // Moved by the program: the line without its reason is refused and the
  // header stays; with it, the line is saved to the second form first.
  EXPECT_THROW(h.prior(), UserError);
  EXPECT_EQ(w->form.kayitNo(), second);
  EXPECT_EQ(a.state(), DatasetState::Insert);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Alt"), 0);
  retype(l->DBEditAriza_Seb, L("ARIZA"));
  DataControl::commitFocused();
  h.prior();
  EXPECT_EQ(w->form.kayitNo(), first);
  EXPECT_FALSE(a.editing());
  EXPECT_EQ(db->scalar(L("SELECT Sira_No FROM Ariza_Alt")).toLongLong(), second);
  const auto fee = [&](qint64 key) {
    return db->scalar(L("SELECT Servis_Ucr FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toDouble();
  };
  EXPECT_DOUBLE_EQ(fee(second), 40);
  EXPECT_DOUBLE_EQ(movement(second).value(L("cari_alacak")).toDouble(), 40);
  EXPECT_DOUBLE_EQ(fee(first), 100);
  EXPECT_DOUBLE_EQ(movement(first).value(L("cari_alacak")).toDouble(), 100);
  for (const auto& [name, control] : locked) EXPECT_TRUE(control->isEnabled()) << name;
  expectInvariants();
}

// "&Yeni (F8)", "Değiştir (F7)" and "&Sil (Ctrl+F10)" of the lines window
// while the form window types the header: the header is saved first (its
// typed fee then gives way to the lines' total, stored with the movement),
// or a failed check of the header says why and nothing changes.
TEST_P(GidenAriza, AHeaderBeingTypedIsSavedBeforeItsLinesChange) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    double pesinat;
    const char* refusal;
    double fee;  // the stored fee afterwards
  } cases[] = {
      {"new line", Qt::Key_F8, Qt::NoModifier, 150, nullptr, 30},
      {"changed line", Qt::Key_F7, Qt::NoModifier, 150, nullptr, 25},
      {"deleted line", Qt::Key_F10, Qt::ControlModifier, 0, nullptr, 0},
      {"header refused", Qt::Key_F8, Qt::NoModifier, 40000,
       "Servis Ücreti: Verilen Peşinat Ücreti Servis Ücretinden Daha Fazla Lütfen Düzeltiniz...!", 100},
  };
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  TFormGiden_Ariza_Alt* l = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 key = savedForm(w);
    ASSERT_GT(key, 0);
    db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Ariza_Seb, Ucret, Islem_Turu) VALUES (:n, 'YAZICI', 'ARIZA', "
               "10, 'Giden Arıza Formu')"),
             {{L("n"), key}});
    w->form.TableAriza_Alt.requery();
    if (!l) l = lines(w);
    ASSERT_NE(l, nullptr);
    Dataset& a = l->lines();
    w->BitBtnDegistir->click();
    ASSERT_EQ(h.state(), DatasetState::Edit);
    h.field(L("Servis_Ucr")).setValue(500.0);
    h.field(L("Pesinat_Ucr")).setValue(c.pesinat);
    showActive(l, l->DBGrid1->view());
    {
      dialogs::Script script;
      script.answer(dialogs::Answer::Yes);
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      press(c.key, c.mods);
      if (c.refusal) {
        EXPECT_EQ(messages(script), QStringList{L(c.refusal)});
        EXPECT_EQ(h.state(), DatasetState::Edit);
        EXPECT_FALSE(a.editing());
      } else {
        EXPECT_FALSE(h.editing());
        EXPECT_DOUBLE_EQ(
            db->scalar(L("SELECT Pesinat_Ucr FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toDouble(),
            c.pesinat);
      }
    }
    if (c.key == Qt::Key_F8 && !c.refusal) {
      ASSERT_EQ(a.state(), DatasetState::Insert);
      retype(l->DBEditMal_Adi, L("MONİTÖR"));
      retype(l->DBEditAriza_Seb, L("GÖRÜNTÜ YOK"));
      l->DBEditUcret->setFocus();
      retype(l->DBEditUcret, L("20"));
      press(Qt::Key_F2);
    } else if (c.key == Qt::Key_F7) {
      ASSERT_EQ(a.state(), DatasetState::Edit);
      l->DBEditUcret->setFocus();
      retype(l->DBEditUcret, L("25"));
      press(Qt::Key_F2);
    }
    EXPECT_FALSE(a.editing());
    const double stored =
        db->scalar(L("SELECT Servis_Ucr FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toDouble();
    EXPECT_DOUBLE_EQ(stored, c.fee);
    EXPECT_DOUBLE_EQ(movement(key).value(L("cari_alacak")).toDouble(), c.fee);
    if (!c.refusal) {
      EXPECT_FALSE(h.editing());
      EXPECT_DOUBLE_EQ(
          db->scalar(L("SELECT COALESCE(SUM(Ucret), 0) FROM Ariza_Alt WHERE Sira_No=:k"), {{L("k"), key}}).toDouble(),
          stored);
    }
    expectInvariants();
    if (h.editing()) w->BitBtnIptal->click();
  }
}

// A user without a cash-desk right never chooses the desk, in no state of
// the form; one with the right chooses it while a form is typed.
TEST_P(GidenAriza, TheCashDeskListStaysClosedWithoutTheRight) {
  for (const char* yetki : {"", "K1"}) {
    SCOPED_TRACE(yetki);
    Aktif_Kasa_Yetkisi = L(yetki);
    const bool yetkili = !Aktif_Kasa_Yetkisi.isEmpty();
    TFormGiden_Ariza_Form* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->DBComboBoxKasa_Kodu->isEnabled() && !yetkili);
    {
      dialogs::Script script;
      w->BitBtnYeni->click();
      EXPECT_EQ(w->DBComboBoxKasa_Kodu->isEnabled(), yetkili);
      script.onDialog(supplier());
      w->SpeedButtonMusteri->click();
      EXPECT_EQ(w->DBComboBoxKasa_Kodu->isEnabled(), yetkili);
      w->BitBtnKaydet->click();
      EXPECT_EQ(messages(script), QStringList());
    }
    EXPECT_FALSE(w->form.TableAriza_Form.editing());
    EXPECT_FALSE(w->DBComboBoxKasa_Kodu->isEnabled() && !yetkili);
    expectInvariants();
    w->BitBtnDegistir->click();
    EXPECT_EQ(w->DBComboBoxKasa_Kodu->isEnabled(), yetkili);
    if (!yetkili) screenshot(w, "Giden_Ariza_Form_Kasa_Yetkisiz");
    w->BitBtnIptal->click();
    QTest::mouseClick(w->DBNavigator1->button(DBNavigator::First), Qt::LeftButton);
    EXPECT_FALSE(w->DBComboBoxKasa_Kodu->isEnabled() && !yetkili);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FormGiden_Ariza_Form, nullptr);
  }
}

// A form as the dispatch writes it (the supplier's number, no names) shows
// the supplier's card; a line shows its staff's names from the staff table:
// the form's staff on a new line, and a staff picked who was entered after
// the window opened.
TEST_P(GidenAriza, TheSupplierAndTheStaffNamesAreLookedUp) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('E1', 'AHMET', 'YILMAZ')"));
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Cari_Kod, Musteri_no, Car_Kod, Personel, Servis_Ucr, "
             "Servis_Ucr_Doviz, Servis_Ucr_Kur, Pesinat_Ucr_Kur) VALUES ('Giden Arıza Formu', 'D1', 'S1', 'C1', 'E1', 0, "
             "'TL', 1, 1)"));
  const qint64 key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod='D1'")).toLongLong();
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Adi, Ariza_Seb, Personel, Islem_Turu) VALUES (:n, 'YAZICI', 'ARIZA', "
             "'E1', 'Giden Arıza Formu')"),
           {{L("n"), key}});
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->form.kayitNo(), key);
  EXPECT_EQ(w->DBEditAd->text(), L("SERVİS A.Ş."));
  EXPECT_EQ(w->DBEditSoyad->text(), L("X"));
  EXPECT_EQ(w->DBEditTel->text(), L("555"));
  TFormGiden_Ariza_Alt* l = lines(w);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->DBEditPersonel_Ad->text(), L("AHMET"));
  EXPECT_EQ(l->DBEditPersonel_Soyad->text(), L("YILMAZ"));

  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('E2', 'AYŞE', 'KAYA')"));
  windows::registerWindow(L("TFormPersonelAra"), [](const WindowRequest& request) -> QWidget* {
    auto* d = new QDialog(request.owner);
    d->setObjectName(L("FormPersonelAra"));
    return d;
  });
  showActive(l, l->DBGrid1->view());
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F8);
  }
  Dataset& a = l->lines();
  ASSERT_EQ(a.state(), DatasetState::Insert);
  EXPECT_EQ(textOf(a, L("Personel")), L("E1"));
  EXPECT_EQ(l->DBEditPersonel_Ad->text(), L("AHMET"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormPersonelAra"));
      d.setProperty("choice", QVariantMap{{L("Eleman_Kodu"), L("E2")}});
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(l->SpeedButtonPersonel, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(l->DBEditPersonel_Ad->text(), L("AYŞE"));
  EXPECT_EQ(l->DBEditPersonel_Soyad->text(), L("KAYA"));
  retype(l->DBEditMal_Adi, L("MONİTÖR"));
  retype(l->DBEditAriza_Seb, L("GÖRÜNTÜ YOK"));
  screenshot(l, "Giden_Ariza_Alt_Personel");
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_FALSE(a.editing());
  EXPECT_EQ(db->scalar(L("SELECT Personel FROM Ariza_Alt WHERE Mal_Adi=:m"), {{L("m"), L("MONİTÖR")}}).toString(),
            L("E2"));
  EXPECT_EQ(l->DBEditPersonel_Ad->text(), L("AYŞE"));
  expectInvariants();
}

// A saved outgoing form with fractional amounts, opened by its command,
// reads in the company's formats at once, before any edit redraws a box: a
// fee of 99,9999 (100,00), an advance of 10,555 (10,56), 89,4449 left
// (89,44), 2,33333 parts sent with the product (2,33).
TEST_P(GidenAriza, ASavedFormShowsItsAmountsFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  db->exec(
      L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tamamlandi, "
        "Servis_Ucr, Servis_Ucr_Doviz, Servis_Ucr_Kur, Pesinat_Ucr, Pesinat_Ucr_Doviz, Pesinat_Ucr_Kur, Kalan_Ucr) "
        "VALUES (:t, 1, '4600', 'S1', 'C1', 'False', 99.9999, 'TL', 1, 10.555, 'TL', 1, 89.4449)"),
      {{L("t"), Islem_Giden_Ariza_Formu}});
  const qint64 key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form")).toLongLong();
  db->exec(L("INSERT INTO Ariza_Emanet (Sira_No, Urun, Miktar, Birim, Servis_Son_Durum) "
             "VALUES (:n, 'ADAPTÖR', 2.33333, 'Adet', 'False')"),
           {{L("n"), key}});
  TFormGiden_Ariza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->form.kayitNo(), key);
  EXPECT_EQ(w->DBEditServis_Ucr->text(), L("100,00"));
  EXPECT_EQ(w->DBEditPesinat_Ucr->text(), L("10,56"));
  EXPECT_EQ(w->DBEditKalan_Ucr->text(), L("89,44"));
  const int c = w->DBGridEmanet->columnOf(L("Miktar"));
  ASSERT_GE(c, 0);
  EXPECT_EQ(w->DBGridEmanet->model()->index(0, c).data().toString(), L("2,33"));
}
