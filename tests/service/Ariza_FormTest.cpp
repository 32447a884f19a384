// The incoming repair form window on a whole company of each engine, opened
// by the main menu's "Gelen Arızalar" as the user opens it and driven with
// its keys: a new form whose customer picker was cancelled is refused, a
// form saved for a picked customer shows its number and charges, the
// command keeps one window on "Gelen Ariza", the invoicing item follows its
// setting, the rates open on the form's rows and a delete takes the form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "common/PersonelAra.h"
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
#include "platform/Workstation.h"
#include "service/Adres_Cari_Ara.h"
#include "service/ArizaTestFixture.h"
#include "service/Ariza_Form.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/Ayarlar.h"
#include "shell/ShellWindows.h"

namespace {

class ArizaForm : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    settings();
    db->exec(L("UPDATE Sistem SET Musteri_Yuzde='1', Satis_Tipi='False'"));
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0"));
    currencies(true);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel, Vade_Opsiyon, Vergi_Daire) "
               "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111', 30, 'KADIKÖY VD')"));
    db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel, Vade_Opsiyon) "
               "VALUES ('M2', 'C2', 'DEF LTD', 'T', 'MERKEZ 2', '222', 10)"));
    db->exec(L("INSERT INTO Adres (Musteri_no, Adres1, Adres3, Tel) VALUES ('M1', 'ŞUBE CAD. 5', 'AHMET', '333')"));
    registerWindows();
    Fiyat_Formati = L("#,##0.00");
  }

  void TearDown() override {
    closeFrame();
    EXPECT_EQ(FormAriza_Form, nullptr);
    Fiyat_Formati.clear();
    ArizaTest::TearDown();
  }

  // The picker's answer: the row of the customer named, through its own
  // filter and F2; no name: Esc.
  static std::function<int(QDialog&)> picks(const char* name, const char* adres1 = nullptr) {
    return [name, adres1](QDialog& d) {
      auto* f = qobject_cast<TFormAdres_Cari_Ara*>(&d);
      EXPECT_NE(f, nullptr) << d.objectName().toStdString();
      if (!f) return int(QDialog::Rejected);
      showActive(f);
      if (!name) {
        press(Qt::Key_Escape);
        return f->result();
      }
      retype(f->EditAd, L(name));
      if (adres1) f->ADOQueryAdres_Cari.locate(L("Adres1_1"), L(adres1));
      f->dxDBGrid1->view()->setFocus();
      press(Qt::Key_F2);
      return f->result();
    };
  }

  int count(const char* sql) { return db->scalar(L(sql)).toInt(); }
  void screenshot(const char* name) {
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && frame)
      frame->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }
};
BALMO_ON_BOTH_ENGINES(ArizaForm);

}  // namespace

// "Yeni" opens the picker at once; cancelled, the new form stays in insert
// without a customer and "Kaydet" refuses it; the command again only brings
// the one window to the front, still on "Gelen Ariza".
TEST_P(ArizaForm, ANewFormWithoutACustomerIsRefusedAndTheCommandKeepsOneWindow) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Gelen Arıza Formu"));
  EXPECT_EQ(textOf(w->TableIslem_Turu, L("Islem_Turu")), L("Gelen Ariza"));
  EXPECT_TRUE(w->Yeni1->isEnabled());
  EXPECT_FALSE(w->Kaydet1->isEnabled());
  EXPECT_FALSE(w->SpeedButtonMusteri->isEnabled());
  EXPECT_FALSE(w->SpeedButtonOnaylayan->isEnabled());

  dialogs::Script script;
  script.onDialog(picks(nullptr));
  press(Qt::Key_F8);
  Dataset& h = w->form.TableAriza_Form;
  EXPECT_EQ(h.state(), DatasetState::Insert);
  EXPECT_TRUE(textOf(h, L("Musteri_no")).isEmpty());
  EXPECT_TRUE(w->Kaydet1->isEnabled());
  EXPECT_FALSE(w->Yeni1->isEnabled());
  EXPECT_TRUE(w->SpeedButtonMusteri->isEnabled());
  EXPECT_TRUE(w->SpeedButtonPersonel->isEnabled());
  screenshot("Ariza_Form_Yeni");

  press(Qt::Key_F2);
  EXPECT_EQ(messages(script),
            QStringList{L("Eksik Bilgi: Müşteri Numarası Belirtmeden Arıza Formunu Kaydedemezsiniz...!")});
  EXPECT_EQ(h.state(), DatasetState::Insert);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 0);
  EXPECT_EQ(focused(), w->SpeedButtonMusteri);

  press(Qt::Key_Escape);
  EXPECT_FALSE(h.editing());
  EXPECT_TRUE(w->Yeni1->isEnabled());

  EXPECT_EQ(open(), w);
  EXPECT_EQ(windows::findAllOpen(L("TFormAriza_Form")).size(), 1);
  EXPECT_EQ(textOf(w->TableIslem_Turu, L("Islem_Turu")), L("Gelen Ariza"));
  EXPECT_EQ(script.shown().size(), 2);  // the picker and the refusal, no more
  expectInvariants();
}

// The picked row fills the header: an extra address or the card's own;
// the saved form shows its number, and the charges follow its lines.
TEST_P(ArizaForm, AFormSavedForAPickedCustomerShowsItsNumberAndCharges) {
  const struct {
    const char *name, *adres1;
    const char *shownAdres, *tel, *yetkili;
    bool extra;
    int vade;
  } cases[] = {
      {"ABC", "ŞUBE CAD. 5", "ŞUBE CAD. 5", "333", "AHMET", true, 30},
      {"DEF", nullptr, "MERKEZ 2", "222", "", false, 10},
  };
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    script.onDialog(picks(c.name, c.adres1));
    press(Qt::Key_F8);
    ASSERT_EQ(h.state(), DatasetState::Insert);
    // The services' charge is in the company's currency, as the form's own.
    EXPECT_EQ(textOf(h, L("Teknik_Servis_Dov")), L("TL"));
    EXPECT_EQ(textOf(h, L("Servis_Ucr_Doviz")), L("TL"));
    EXPECT_EQ(w->DBEditAdres1->text(), L(c.shownAdres));
    EXPECT_EQ(textOf(h, L("Musteri_Tel")), L(c.tel));
    EXPECT_EQ(textOf(h, L("Yetkili")), L(c.yetkili));
    EXPECT_EQ(h.field(L("Adres_Kayit_No")).value().toLongLong() > 0, c.extra);
    EXPECT_EQ(h.field(L("Kalan_Vade_Tar")).value().toDate(), QDate::currentDate().addDays(c.vade));
    EXPECT_FALSE(w->DBEditMusteri_no->isEnabled());
    w->DBEditPesinat_Ucr->setFocus();
    retype(w->DBEditPesinat_Ucr, L("50"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(h.editing());
    const qint64 key = w->form.kayitNo();
    ASSERT_GT(key, 0);
    EXPECT_EQ(db->scalar(L("SELECT Musteri_no FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toString(),
              QString(c.extra ? L("M1") : L("M2")));
    EXPECT_EQ(db->scalar(L("SELECT Teknik_Servis_Dov FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toString(),
              L("TL"));
    EXPECT_EQ(w->DBEditServis_No->text(), QString::number(++number));
    EXPECT_TRUE(w->Yeni1->isEnabled());

    // A line of 150 entered for the form (as the tracking window does).
    Dataset& a = w->form.TableAriza_Alt;
    a.append();
    a.field(L("Mal_Kodu")).setValue(L("URUN1"));
    a.field(L("Ucret")).setValue(150.0);
    a.post();
    // The picker freed: the main window active again, as the desktop makes it.
    QApplication::processEvents();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_TRUE(focused() && w->isAncestorOf(focused()));
    EXPECT_EQ(w->DBEditServis_Ucr->text(), L("150,00"));
    EXPECT_EQ(w->DBEditToplam_Bedel->text(), L("150,00"));
    EXPECT_EQ(w->DBEditKalan_Ucr->text(), L("100,00"));
    EXPECT_EQ(w->DBEditServis_No->text(), QString::number(number));
    expectInvariants();
  }
  screenshot("Ariza_Form_Kayitli");
}

// The invoicing item only where the company invoices its services, and
// only while browsing.
TEST_P(ArizaForm, TheInvoicingItemFollowsItsSetting) {
  for (const char* setting : {"False", "True"}) {
    SCOPED_TRACE(setting);
    db->exec(L("UPDATE Sistem SET Tkn_Srv_Snr_Ftr=:s"), {{L("s"), L(setting)}});
    DataModule2->TableSistem.requery();
    TFormAriza_Form* w = open();
    ASSERT_NE(w, nullptr);
    const bool on = qstrcmp(setting, "True") == 0;
    EXPECT_EQ(w->Faturalandir1->isEnabled(), on);
    EXPECT_TRUE(w->ArizaTakip1->isEnabled());
    dialogs::Script script;
    script.onDialog(picks(nullptr));
    press(Qt::Key_F8);
    EXPECT_FALSE(w->Faturalandir1->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_EQ(w->Faturalandir1->isEnabled(), on);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormAriza_Form, nullptr);
  }
}

// The invoicing item follows the setting as soon as the settings window
// saves it ("Program Ayarları", OK), while the form stays open and
// untouched: ticked it is enabled, unticked disabled again.
TEST_P(ArizaForm, TheInvoicingItemFollowsTheSettingsWindowAtOnce) {
  db->exec(L("UPDATE Sistem SET Tkn_Srv_Snr_Ftr='False'"));
  DataModule2->TableSistem.requery();
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->Faturalandir1->isEnabled());
  for (const char* expected : {"True", "False"}) {
    SCOPED_TRACE(expected);
    dialogs::Script script;
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* form = dynamic_cast<TFormAyarlar*>(&d);
      EXPECT_NE(form, nullptr) << d.objectName().toStdString();
      if (!form) return int(QDialog::Rejected);
      shown = true;
      showActive(form);
      QWidget* box = form->controlOf(L("Sistem"), L("Tkn_Srv_Snr_Ftr"));
      EXPECT_NE(box, nullptr);
      if (!box) return int(QDialog::Rejected);
      for (int i = 0; i < form->PageControl1->count(); ++i)
        if (form->PageControl1->widget(i)->isAncestorOf(box)) {
          QTabBar* bar = form->PageControl1->tabBar();
          QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        }
      box->setFocus();
      press(Qt::Key_Space);
      QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
      return form->result();
    });
    ASSERT_TRUE(frame->runCommand(L("ProgramAyalar1Click")));
    ASSERT_TRUE(shown);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(db->scalar(L("SELECT Tkn_Srv_Snr_Ftr FROM Sistem")).toString(), L(expected));
    EXPECT_EQ(w->Faturalandir1->isEnabled(), qstrcmp(expected, "True") == 0);
  }
}

// The services' currency follows the charge currency the form is saved
// with: changed to the dollar and back, the stored form follows each time.
TEST_P(ArizaForm, TheServicesCurrencyFollowsTheChargeCurrency) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  {
    dialogs::Script script;
    script.onDialog(picks("DEF"));
    press(Qt::Key_F8);
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  const qint64 key = w->form.kayitNo();
  ASSERT_GT(key, 0);
  for (const char* para : {"USD", "TL"}) {
    SCOPED_TRACE(para);
    dialogs::Script script;
    w->activateWindow();
    press(Qt::Key_F7);
    ASSERT_TRUE(h.editing());
    h.field(L("Servis_Ucr_Doviz")).setValue(L(para));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(h.editing());
    EXPECT_EQ(db->scalar(L("SELECT Teknik_Servis_Dov FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}}).toString(),
              L(para));
  }
}

// A form tied to an invoice is not deleted; the refusal names the
// invoice by the number it carries ("Fatura_No", seven digits written
// whole), never by its record number, also when it carries none.
TEST_P(ArizaForm, TheDeleteRefusalNamesTheInvoiceNumber) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(picks("DEF"));
    press(Qt::Key_F8);
    w->DBEditPesinat_Ucr->setFocus();
    retype(w->DBEditPesinat_Ucr, L("50"));
    press(Qt::Key_F2);
    ASSERT_GT(w->form.kayitNo(), 0);
  }
  const qint64 key = w->form.kayitNo();
  // Another invoice first, so the form's invoice's record number is not 1.
  db->exec(L("INSERT INTO Satis_Islem (Fatura_No, Ariza_Relation, Islem_Turu) VALUES (5, 0, 'Faturalı Toptan Satış')"));
  const struct {
    QVariant faturaNo;
    const char* refusal;
  } cases[] = {
      {1250000, "Silme İşlemi: Bu Arıza Formu 1250000 Numaralı Faturaya Bağlıdır; Önce Faturayı Siliniz...!"},
      {QVariant(), "Silme İşlemi: Bu Arıza Formu Bir Faturaya Bağlıdır; Önce Faturayı Siliniz...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    db->exec(L("DELETE FROM Satis_Islem WHERE Ariza_Relation=:k"), {{L("k"), key}});
    db->exec(
        L("INSERT INTO Satis_Islem (Fatura_No, Ariza_Relation, Islem_Turu) VALUES (:n, :k, 'Faturalı Toptan Satış')"),
        {{L("n"), c.faturaNo}, {L("k"), key}});
    const qint64 kayit =
        db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Ariza_Relation=:k"), {{L("k"), key}}).toLongLong();
    ASSERT_GT(kayit, 1);
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    w->activateWindow();
    press(Qt::Key_F10, Qt::ControlModifier);
    const QStringList said = messages(script);
    ASSERT_EQ(said.size(), 2) << said.join(L(" | ")).toStdString();
    EXPECT_EQ(said.at(1), L(c.refusal));
    EXPECT_FALSE(said.at(1).contains(QString::number(kayit) + L(" Numaralı")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 1);
  }
}

// A saved form: F6 opens the rates on the form's own rows; the customer's
// card and the transfer window open over it; Ctrl+F10 answered No keeps the form,
// answered Yes takes it with its lists and movement.
TEST_P(ArizaForm, RatesMissingWindowsAndADeleteThroughTheWindow) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(picks("DEF"));
    press(Qt::Key_F8);
    w->DBEditPesinat_Ucr->setFocus();
    retype(w->DBEditPesinat_Ucr, L("50"));
    press(Qt::Key_F2);
    ASSERT_GT(w->form.kayitNo(), 0);
  }
  const qint64 key = w->form.kayitNo();
  {
    dialogs::Script script;
    Dataset* rates = nullptr;
    int rows = 0;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("Formislem_Kuru"));
      rates = &w->form.TableAriza_Kur;
      rows = rates->recordCount();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_F6);
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(rows, 2);  // TL and USD
  }
  {
    // The customer's card on the form's customer.
    dialogs::Script script;
    QString shownCard, shownCustomer;
    script.onDialog([&](QDialog& d) {
      shownCard = d.objectName();
      shownCustomer = textOf(DataModule2->TableMusteri, L("Musteri_No"));
      return int(QDialog::Rejected);
    });
    w->MusteriDetay1->trigger();
    EXPECT_EQ(shownCard, L("FormMusteri_Modal_Ekle"));
    EXPECT_EQ(shownCustomer, L("M2"));
  }
  {
    // The transfer window opens over the form.
    dialogs::Script script;
    QString shown;
    script.onDialog([&](QDialog& d) {
      shown = d.objectName();
      return int(QDialog::Rejected);
    });
    w->VeriAlma1->trigger();
    EXPECT_EQ(shown, L("FormAriza_Aktarim"));
    EXPECT_TRUE(messages(script).isEmpty());
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No);
    w->activateWindow();
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 1);
  }
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ariza_Form"), 0);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Ariza_Kur WHERE Islem_no=:k"), {{L("k"), key}}).toInt(), 0);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE :k"), {{L("k"), L("%ARI")}}).toInt(), 0);
  }
  expectInvariants();
}

// Where the company starts service parts with the tracking window, the
// command follows the form with it, once, and the form stays open on its
// kind.
TEST_P(ArizaForm, TheTrackingFollowUpShowsTheTrackingWindowOnce) {
  Dataset& sistem2 = DataModule1->ADOQueryAna_Sistem2;
  sistem2.close();
  sistem2.setConnection(&workstation::localStore());
  sistem2.setSql(L("SELECT 'True' AS Servis_Parca_Basla"));
  sistem2.open();
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().value(0).kind, dialogs::Kind::Dialog);
  EXPECT_EQ(script.shown().value(0).text, L("FormAriza_Alt"));
  EXPECT_EQ(textOf(w->TableIslem_Turu, L("Islem_Turu")), L("Gelen Ariza"));
  EXPECT_EQ(windows::findOpen(L("TFormAriza_Form")), w);
}

// The forms shown are those of the kind TableIslem_Turu stands on: the
// command's locate on "Gelen Ariza" decides; standing on another kind shows
// that kind's forms, and back on "Gelen Ariza" the incoming ones.
TEST_P(ArizaForm, TheFormsShownFollowTheLocatedKind) {
  for (const char* row : {"('Gelen Ariza', 1, 'G1')", "('Gelen Ariza', 2, 'G2')", "('Giden Arıza Formu', 7, 'D1')"})
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod) VALUES %1").arg(L(row)));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  EXPECT_EQ(h.recordCount(), 2);
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("G2"));  // the last form of the kind

  ASSERT_TRUE(w->TableIslem_Turu.locate(L("Islem_Turu"), L("Giden Arıza Formu")));
  EXPECT_EQ(w->form.islemTuru(), L("Giden Arıza Formu"));
  EXPECT_EQ(h.recordCount(), 1);
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("D1"));

  // A form being typed keeps its kind; browsing again, the list follows.
  w->form.TableAriza_Form.edit();
  ASSERT_TRUE(w->TableIslem_Turu.locate(L("Islem_Turu"), L("Gelen Ariza")));
  EXPECT_EQ(w->form.islemTuru(), L("Giden Arıza Formu"));
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("D1"));
  w->form.TableAriza_Form.cancel();
  EXPECT_EQ(w->form.islemTuru(), L("Gelen Ariza"));
  EXPECT_EQ(h.recordCount(), 2);
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("G2"));
}

// The receiving staff member's name is looked up beside the code and
// follows the picker; the service group is chosen from the Servis_Grubu
// list.
TEST_P(ArizaForm, TheStaffNameFollowsThePickerAndTheServiceGroupIsAList) {
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P01', 'AYŞE', 'YILMAZ', 'P01')"));
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod) VALUES ('P02', 'MEHMET', 'KAYA', 'P02')"));
  db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BEYAZ EŞYA')"));
  db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BİLGİSAYAR')"));
  db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Personel, Servis_Grubu, "
             "Tamamlandi) VALUES ('Gelen Ariza', 1, '4600', 'M1', 'C1', 'P01', 'BEYAZ EŞYA', 'False')"));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DBEditPersonel_Ad->text(), L("AYŞE"));
  EXPECT_EQ(w->DBEditPersonel_Soyad->text(), L("YILMAZ"));
  ASSERT_EQ(w->DBComboBoxServis_Grubu->count(), 2);
  EXPECT_EQ(w->DBComboBoxServis_Grubu->currentText(), L("BEYAZ EŞYA"));

  press(Qt::Key_F7);
  ASSERT_TRUE(w->form.TableAriza_Form.editing());
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormPersonelAra"));
      showActive(&d);
      auto* f = qobject_cast<TFormPersonelAra*>(&d);
      if (f) retype(f->EditAd, L("MEH"));
      d.findChild<QPushButton*>(L("BitBtn1"))->click();
      return d.result();
    });
    QTest::mouseClick(w->SpeedButtonPersonel, Qt::LeftButton);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(w->DBEditPersonel->text(), L("P02"));
  w->DBComboBoxServis_Grubu->setFocus();
  ASSERT_EQ(focused(), w->DBComboBoxServis_Grubu);
  press(Qt::Key_Down);
  EXPECT_EQ(w->DBComboBoxServis_Grubu->currentText(), L("BİLGİSAYAR"));
  press(Qt::Key_F2);
  EXPECT_FALSE(w->form.TableAriza_Form.editing());
  EXPECT_EQ(db->scalar(L("SELECT Personel FROM Ariza_Form")).toString(), L("P02"));
  EXPECT_EQ(db->scalar(L("SELECT Servis_Grubu FROM Ariza_Form")).toString(), L("BİLGİSAYAR"));
  EXPECT_EQ(w->DBEditPersonel_Ad->text(), L("MEHMET"));
  EXPECT_EQ(w->DBEditPersonel_Soyad->text(), L("KAYA"));
  expectInvariants();
}

// "Ürün İş Takibi": the report's chosen line brings its form and the line
// forward; cancelled, the window stays where it was.
TEST_P(ArizaForm, TheRepairReportReturnsToTheChosenLine) {
  windows::registerWindow(L("TFormAriza_Rapor"), [](const WindowRequest& request) -> QWidget* {
    auto* d = new QDialog(request.owner);
    d->setObjectName(L("FormAriza_Rapor"));
    return d;
  });
  for (const char* stamp : {"'R1'", "'R2'"})
    db->exec(L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Tamamlandi) "
               "VALUES ('Gelen Ariza', 1, %1, 'M1', 'False')")
                 .arg(L(stamp)));
  const qint64 ilk = db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Cari_Kod='R1'")).toLongLong();
  for (const char* kod : {"YAZICI", "EKRAN"})
    db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu) VALUES (:n, :k)"), {{L("n"), ilk}, {L("k"), L(kod)}});
  const qint64 ekran = db->scalar(L("SELECT Kayit_no FROM Ariza_Alt WHERE Mal_Kodu='EKRAN'")).toLongLong();
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  Dataset& h = w->form.TableAriza_Form;
  ASSERT_EQ(textOf(h, L("Cari_Kod")), L("R2"));

  const auto report = [&](const QVariantMap& row) {
    dialogs::Script script;
    script.onDialog([row](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormAriza_Rapor"));
      if (row.isEmpty()) return int(QDialog::Rejected);
      d.setProperty("choice", row);
      return int(QDialog::Accepted);
    });
    w->UrunIsTakibi1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  };
  report({});
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("R2"));
  report({{L("Sira_No"), ilk}, {L("Kayit_no_1"), ekran}});
  EXPECT_EQ(textOf(h, L("Cari_Kod")), L("R1"));
  EXPECT_EQ(textOf(w->form.TableAriza_Alt, L("Mal_Kodu")), L("EKRAN"));
}

// "Seri Nosuna Göre Arama" hands the lookup its statement with every value
// bound: the serials sold on an invoice whose barcode is not in use.
TEST_P(ArizaForm, TheSerialLookupGetsItsBoundStatement) {
  QVariantHash extra;
  windows::registerWindow(L("TFormAriza_Seri_No"), [&extra](const WindowRequest& request) -> QWidget* {
    extra = request.extra;
    auto* d = new QDialog(request.owner);
    d->setObjectName(L("FormAriza_Seri_No"));
    return d;
  });
  db->exec(L("INSERT INTO Satis_Islem (Fatura_No, Cari_Kod, Islem_Turu) VALUES (1001, 'C1', 'Express Kasa')"));
  const qint64 fatura = db->scalar(L("SELECT Kayit_No FROM Satis_Islem WHERE Fatura_No=1001")).toLongLong();
  db->exec(L("INSERT INTO Satis_Alt (Islem_No, Mal_Kodu) VALUES (:n, 'YAZICI')"), {{L("n"), fatura}});
  const qint64 satir = db->scalar(L("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No=:n"), {{L("n"), fatura}}).toLongLong();
  const struct {
    const char *seri, *turu, *durum;
  } seriler[] = {{"S1", "Express Kasa", "False"}, {"S2", "Express Kasa", "True"}, {"S3", "Alış Faturası", "False"}};
  for (const auto& c : seriler) {
    db->exec(L("INSERT INTO Seri_No (Mal_Kodu, Seri_no, Islem_No, Islem_Turu) VALUES ('YAZICI', :s, :n, :t)"),
             {{L("s"), L(c.seri)}, {L("n"), satir}, {L("t"), L(c.turu)}});
    db->exec(L("INSERT INTO Barkod (Barkod, Durum) VALUES (:s, :d)"), {{L("s"), L(c.seri)}, {L("d"), L(c.durum)}});
  }
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormAriza_Seri_No"));
      return int(QDialog::Rejected);
    });
    w->SeriNoArama1->trigger();
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  const QString sql = extra.value(L("sql")).toString();
  ASSERT_FALSE(sql.isEmpty());
  EXPECT_FALSE(sql.contains(L("'")));  // nothing pasted in
  SqlParams params;
  const QVariantMap given = extra.value(L("params")).toMap();
  for (auto it = given.cbegin(); it != given.cend(); ++it) params.push_back({it.key(), it.value()});
  QSqlQuery& q = db->run(sql, params);
  QStringList found;
  while (q.next()) found << q.value(4).toString() + L(" ") + q.value(2).toString();
  db->release(q);
  EXPECT_EQ(found, QStringList{L("S1 1001")});
}

// A saved form with fractional charges, opened by its command, reads in the
// company's formats at once, before any edit redraws a box: an item line of
// 2,33333 pieces (2,33) at 99,9999 (100,00), a service of 10,555 with its VAT included
// (10,56), the charges 99,9999 and 10,555 (100,00 and 10,56), 110,5549 in
// all (110,55), 50 paid and 60,5549 left (50,00 and 60,55).
TEST_P(ArizaForm, ASavedFormShowsItsChargesFormattedAtOnce) {
  const QScopedValueRollback<QString> fiyat(Fiyat_Formati, L("#,##0.00"));
  const QScopedValueRollback<QString> miktar(Miktar_Formati, L("#,##0.##"));
  db->exec(
      L("INSERT INTO Ariza_Form (Islem_Turu, Ariza_Form_No, Cari_Kod, Musteri_no, Car_Kod, Tamamlandi, "
        "Servis_Ucr, Teknik_Servis_Bedeli, Srv_Ucreti, Yol_Ucreti, Pesinat_Ucr, Kalan_Ucr) "
        "VALUES ('Gelen Ariza', 1, '4600', 'M1', 'C1', 'False', 99.9999, 10.555, 0, 0, 50, 60.5549)"));
  const qint64 key = db->scalar(L("SELECT Kayit_no FROM Ariza_Form")).toLongLong();
  db->exec(L("INSERT INTO Ariza_Alt (Sira_No, Mal_Kodu, Adet, Ucret, Ucret_Kur) VALUES (:n, 'URUN1', 2.33333, 99.9999, "
             "'TL')"),
           {{L("n"), key}});
  db->exec(L("INSERT INTO Teknik_Servis (Islem_no, Servis_Adi, Ucret, Doviz, Kdv_O, Kdv_Durum, Durum, Son_Durum, "
             "Hesapla, Birim_Miktar, Kdv_Miktar, Toplam_Miktar) VALUES (:n, 'MONTAJ', 10.555, 'TL', 20, 'Dahil', "
             "'True', 'False', 'False', 8.79583333333333, 1.75916666666667, 10.555)"),
           {{L("n"), key}});
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->form.kayitNo(), key);
  const struct {
    DBNumberEdit* box;
    const char* text;
  } boxes[] = {{w->DBEditServis_Ucr, "100,00"}, {w->DBEditTeknik_Servis_Bedeli, "10,56"},
               {w->DBEditSrv_Ucreti, "0,00"},   {w->DBEditToplam_Bedel, "110,55"},
               {w->DBEditPesinat_Ucr, "50,00"}, {w->DBEditKalan_Ucr, "60,55"}};
  for (const auto& b : boxes) EXPECT_EQ(b.box->text(), L(b.text)) << b.box->objectName().toStdString();
  const auto cell = [](DataGrid* g, const char* field) -> QString {
    const int c = g->columnOf(L(field));
    return c < 0 ? L("(no column ") + L(field) + L(")") : g->model()->index(0, c).data().toString();
  };
  EXPECT_EQ(cell(w->DBGridAriza_Alt, "Adet"), L("2,33"));
  EXPECT_EQ(cell(w->DBGridAriza_Alt, "Ucret"), L("100,00"));
  EXPECT_EQ(cell(w->DBGridTeknik_Servis, "Ucret"), L("10,56"));
  EXPECT_EQ(cell(w->DBGridTeknik_Servis, "Toplam_Miktar"), L("10,56"));
  EXPECT_EQ(textOf(w->form.TableAriza_Alt, L("Mal_Kodu")), L("URUN1"));
}
