// The repair tracking window on a whole company of each engine, opened as
// the program opens it: from the repair window's "Arıza Takip" and by the
// shell after "Gelen Arızalar", driven with its keys and buttons inside the
// script's handler: the save's checks, the picks that write only while a
// line is typed, the dispatch to the supplier (one outgoing form and line
// per item, the rate it takes, nothing left by a failure) and the gate of
// the serial exchange.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "common/OneColumnPicker.h"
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
#include "service/Ariza_Alt.h"
#include "service/ArizaTestFixture.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"
#include "stock/StockWindows.h"

namespace {

class ArizaAlt : public ArizaTest {
 protected:
  void SetUp() override {
    ArizaTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Tkn_Srv_Snr_Ftr='False', "
          "Musteri_Yuzde='1', Satis_Tipi='False'"));
    db->exec(L("UPDATE Baslangic SET Ariza_Form_No=0"));
    currencies(true);
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Vade_Opsiyon) "
          "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 30)"));
    db->exec(
        L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Vade_Opsiyon) "
          "VALUES ('S1', 'CS1', 'TEDARİK A.Ş.', '', 15)"));
    // The customer's products are those whose detail names the customer.
    db->exec(
        L("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Model, Garanti_Suresi) VALUES "
          "('U1', 'YAZICI', 'BİLGİSAYAR', 'HP', 'P10', 24)"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('U2', 'TARAYICI')"));
    db->exec(L("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('U3', 'MONİTÖR')"));
    db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu, Aciklama13) VALUES ('U1', 'M1')"));
    db->exec(L("INSERT INTO Stok_Detay (Mal_Kodu, Aciklama13) VALUES ('U2', 'M2')"));
    db->exec(L("INSERT INTO Mal_Grup (Mal_Grup) VALUES ('YAZICILAR')"));
    db->exec(L("INSERT INTO Marka (Marka) VALUES ('CANON')"));
    db->exec(L("INSERT INTO Model (Marka, Tipi) VALUES ('CANON', 'LBP')"));
    registerWindows();
    // The windows of the dispatch and of the exchange: what they were asked.
    windows::registerWindow(L("TFormGiden_Ariza_Form"), [this](const WindowRequest& r) -> QWidget* {
      outgoingRequests << r.key;
      auto* w = new QWidget;
      w->setObjectName(L("FormGiden_Ariza_Form"));
      return w;
    });
    windows::registerWindow(L("TFormSeri_Degisim"), [this](const WindowRequest& r) -> QWidget* {
      exchangeRequest = r.extra;
      exchangeKey = r.key;
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormSeri_Degisim"));
      return d;
    });
  }

  void TearDown() override {
    DataModule1->ADOZNT.statementSeen = nullptr;
    closeFrame();
    EXPECT_EQ(FormAriza_Form, nullptr);
    ArizaTest::TearDown();
  }

  // A saved form of M1 whose charges are in currency.
  qint64 savedForm(TFormAriza_Form* w, const char* currency = "TL") {
    Dataset& h = w->form.TableAriza_Form;
    h.append();
    h.field(L("Musteri_no")).setValue(L("M1"));
    h.field(L("Car_Kod")).setValue(L("C1"));
    h.field(L("Musteri_Ad")).setValue(L("ABC MARKET"));
    h.field(L("Servis_Ucr_Doviz")).setValue(L(currency));
    h.post();
    return w->form.kayitNo();
  }
  // A saved line of the current form.
  qint64 savedLine(TFormAriza_Form* w, const char* name, const char* supplier = "S1") {
    Dataset& a = w->form.TableAriza_Alt;
    a.append();
    a.field(L("Mal_Kodu")).setValue(L("U1"));
    a.field(L("Mal_Adi")).setValue(L(name));
    a.field(L("Ariza_Seb")).setValue(L("ÇALIŞMIYOR"));
    a.field(L("Seri_No")).setValue(QString(L("SN-") + L(name)));
    a.field(L("Saglayici_Firma")).setValue(L(supplier));
    a.field(L("Alis_Fiyat")).setValue(40.0);
    a.field(L("A_Fatura_No")).setValue(77.0);
    a.post();
    return valueOf(a, L("Kayit_no")).toLongLong();
  }

  // The tracking window from the repair window's "Arıza Takip": drive runs
  // while it is shown, active.
  void track(TFormAriza_Form* w, dialogs::Script& script, const std::function<void(TFormAriza_Alt&)>& drive) {
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormAriza_Alt*>(&d);
      EXPECT_NE(t, nullptr) << d.objectName().toStdString();
      if (!t) return int(QDialog::Rejected);
      shown = true;
      showActive(t);
      drive(*t);
      return int(QDialog::Rejected);
    });
    w->ArizaTakip1->trigger();
    EXPECT_TRUE(shown);
  }

  // A real picker's answer: its list moved to the row whose field holds
  // value, then OK; what it listed is kept in listed (one column).
  static std::function<int(QDialog&)> choose(const char* field, const char* value, QString* listed = nullptr,
                                             const char* listedField = nullptr) {
    return [=](QDialog& d) {
      auto* picker = qobject_cast<OneColumnPicker*>(&d);
      EXPECT_NE(picker, nullptr) << d.objectName().toStdString();
      Dataset* list = picker ? picker->listDataset() : nullptr;
      EXPECT_NE(list, nullptr);
      if (!list) return int(QDialog::Rejected);
      if (listed) *listed = listedColumn(*list, L(listedField ? listedField : field));
      EXPECT_TRUE(list->locate(L(field), L(value))) << value;
      d.accept();
      return d.result();
    };
  }

  int count(const QString& sql, const SqlParams& params = {}) { return db->scalar(sql, params).toInt(); }

  QVariantList outgoingRequests;
  QVariantHash exchangeRequest;
  QVariant exchangeKey;
};
BALMO_ON_BOTH_ENGINES(ArizaAlt);

}  // namespace

// From the repair window's item the window works on that window's form;
// the shell's follow-up after "Gelen Arızalar" finds the open repair
// window's form; with no repair window it does not open.
TEST_P(ArizaAlt, OpensOnTheRepairWindowsFormFromTheItemAndTheShellsFollowUp) {
  Dataset& sistem2 = DataModule1->ADOQueryAna_Sistem2;
  sistem2.close();
  sistem2.setConnection(&workstation::localStore());
  sistem2.setSql(L("SELECT 'True' AS Servis_Parca_Basla"));
  sistem2.open();
  // No repair window: nothing opens.
  {
    dialogs::Script script;
    WindowRequest r{L("TFormAriza_Alt")};
    r.showing = Showing::Modal;
    EXPECT_EQ(windows::exec(r), int(QDialog::Rejected));
    EXPECT_TRUE(script.shown().isEmpty());
  }
  TFormAriza_Form* owner = nullptr;
  {
    dialogs::Script script;
    QString title, formOf;
    script.onDialog([&](QDialog& d) {
      auto* t = qobject_cast<TFormAriza_Alt*>(&d);
      EXPECT_NE(t, nullptr) << d.objectName().toStdString();
      if (!t) return int(QDialog::Rejected);
      title = t->windowTitle();
      owner = qobject_cast<TFormAriza_Form*>(t->parentWidget());
      formOf = t->form.islemTuru();
      return int(QDialog::Rejected);
    });
    TFormAriza_Form* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages(script), QStringList());
    EXPECT_EQ(title, L("Arıza Takip"));
    EXPECT_EQ(owner, w);
    EXPECT_EQ(formOf, L("Gelen Ariza"));
  }
  sistem2.close();
  sistem2.setSql(L("SELECT 'False' AS Servis_Parca_Basla"));
  sistem2.open();
  const qint64 key = savedForm(owner);
  savedLine(owner, "YAZICI");
  dialogs::Script script;
  track(owner, script, [&](TFormAriza_Alt& t) {
    EXPECT_EQ(&t.form, &owner->form);
    EXPECT_EQ(t.form.kayitNo(), key);
    EXPECT_EQ(t.DBEditMal_Adi->text(), L("YAZICI"));
    EXPECT_EQ(t.EditFirma_Adi->text(), L("TEDARİK A.Ş."));
    EXPECT_TRUE(t.BtnYeni->isEnabled());
    EXPECT_FALSE(t.BtnKaydet->isEnabled());
    EXPECT_FALSE(t.SpeedButtonUrun->isEnabled());
    EXPECT_TRUE(t.BtnSaglayici->isEnabled());
    screenshot(&t, "Ariza_Alt");
  });
  EXPECT_EQ(script.shown().size(), 1);
}

// "Kaydet" asks for the product's name, then for the reason it came, the
// focus on the box to fill; with both the line is saved by the form's rules.
TEST_P(ArizaAlt, TheSaveAsksForTheNameAndTheReasonFirst) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  const struct {
    const char *name, *reason;
    const char* message;
  } cases[] = {
      {"", "KIRIK", "Mal Adı Eksik: Lütfen Arıza Malı Belirtiniz...!"},
      {"YAZICI", "", "Geliş Sebebi Eksik: Lütfen Geliş Sebebini Belirtiniz...!"},
      {"YAZICI", "KIRIK", nullptr},
  };
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + "/" + c.reason);
      const int before = messages(script).size();
      press(Qt::Key_F8);
      ASSERT_EQ(t.form.TableAriza_Alt.state(), DatasetState::Insert);
      EXPECT_EQ(focused(), t.DBEditMal_Adi);
      EXPECT_FALSE(t.BtnYeni->isEnabled());
      EXPECT_TRUE(t.SpeedButtonUrun->isEnabled());
      retype(t.DBEditMal_Adi, L(c.name));
      t.DBMemoAriza_Seb->setFocus();
      if (*c.reason) typeIntoFocus(L(c.reason));
      press(Qt::Key_F2);
      QStringList shown = messages(script).mid(before);
      if (c.message) {
        EXPECT_EQ(shown, QStringList{L(c.message)});
        EXPECT_TRUE(t.form.TableAriza_Alt.editing());
        EXPECT_EQ(focused(), *c.name ? static_cast<QWidget*>(t.DBMemoAriza_Seb) : t.DBEditMal_Adi);
        press(Qt::Key_F3);
        EXPECT_FALSE(t.form.TableAriza_Alt.editing());
      } else {
        EXPECT_EQ(shown, QStringList());
        EXPECT_FALSE(t.form.TableAriza_Alt.editing());
        EXPECT_TRUE(t.BtnYeni->isEnabled());
      }
    }
  });
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:k"), {{L("k"), key}}), 1);
  EXPECT_EQ(db->scalar(L("SELECT Ariza_Seb FROM Ariza_Alt WHERE Sira_No=:k"), {{L("k"), key}}).toString(), L("KIRIK"));
  EXPECT_EQ(db->scalar(L("SELECT Musteri_Kod FROM Ariza_Alt WHERE Sira_No=:k"), {{L("k"), key}}).toString(), L("M1"));
  expectInvariants();
}

// The product pick lists the customer's products only and fills the line;
// the group, brand and model picks write only while the line is typed; a
// completed form's line is not changed or deleted.
TEST_P(ArizaAlt, PicksWriteOnlyWhileTheLineIsTyped) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  savedForm(w);
  const qint64 line = savedLine(w, "ESKİ");
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    Dataset& a = t.form.TableAriza_Alt;
    // Browsing: each pick changes nothing.
    script.onDialog(choose("Mal_Grup", "YAZICILAR"));
    t.SpeedButtonGrup->click();
    script.onDialog(choose("Marka", "CANON"));
    t.SpeedButtonMarka->click();
    EXPECT_EQ(textOf(a, L("Urun_Grubu")), QString());
    EXPECT_EQ(textOf(a, L("Urun_Marka")), QString());
    EXPECT_FALSE(a.editing());

    press(Qt::Key_F7);
    ASSERT_EQ(a.state(), DatasetState::Edit);
    QString products;
    script.onDialog(choose("Mal_Kodu", "U1", &products));
    t.SpeedButtonUrun->click();
    EXPECT_EQ(products, L("U1"));  // not U2 (another customer's) nor U3 (no detail)
    EXPECT_EQ(textOf(a, L("Mal_Adi")), L("YAZICI"));
    EXPECT_EQ(textOf(a, L("Urun_Grubu")), L("BİLGİSAYAR"));
    EXPECT_EQ(textOf(a, L("Urun_Marka")), L("HP"));
    EXPECT_EQ(textOf(a, L("Urun_Model")), L("P10"));
    EXPECT_EQ(numberOf(a, L("Garanti_Suresi")), 24);
    script.onDialog(choose("Mal_Grup", "YAZICILAR"));
    t.SpeedButtonGrup->click();
    script.onDialog(choose("Marka", "CANON"));
    t.SpeedButtonMarka->click();
    script.onDialog(choose("Tipi", "LBP"));
    t.SpeedButtonModel->click();
    // The serial pick asks the faulty-serial lookup; cancelled, the line
    // stays as it was and the reason is next.
    EXPECT_TRUE(t.SpeedButtonSeri->isEnabled());
    QString lookup;
    script.onDialog([&lookup](QDialog& d) {
      lookup = d.objectName();
      return int(QDialog::Rejected);
    });
    t.SpeedButtonSeri->click();
    EXPECT_EQ(lookup, L("FormAriza_Seri_No"));
    EXPECT_EQ(textOf(a, L("Seri_No")), L("SN-ESKİ"));
    EXPECT_EQ(focused(), t.DBMemoAriza_Seb);
    press(Qt::Key_F2);
    EXPECT_FALSE(a.editing());
    EXPECT_FALSE(t.SpeedButtonSeri->isEnabled());
    EXPECT_EQ(messages(script), QStringList());

    // Completed: F7 and Ctrl+F10 leave the line alone.
    t.form.TableAriza_Form.edit();
    t.form.TableAriza_Form.field(L("Tamamlandi")).setValue(L("True"));
    t.form.TableAriza_Form.post();
    t.DBGridAriza_Alt->view()->setFocus();
    press(Qt::Key_F7);
    EXPECT_FALSE(a.editing());
    press(Qt::Key_F10, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages(script), QStringList());
  });
  const SqlParams p{{L("k"), line}};
  EXPECT_EQ(db->scalar(L("SELECT Urun_Grubu FROM Ariza_Alt WHERE Kayit_no=:k"), p).toString(), L("YAZICILAR"));
  EXPECT_EQ(db->scalar(L("SELECT Urun_Marka FROM Ariza_Alt WHERE Kayit_no=:k"), p).toString(), L("CANON"));
  EXPECT_EQ(db->scalar(L("SELECT Urun_Model FROM Ariza_Alt WHERE Kayit_no=:k"), p).toString(), L("LBP"));
  EXPECT_EQ(db->scalar(L("SELECT Mal_Kodu FROM Ariza_Alt WHERE Kayit_no=:k"), p).toString(), L("U1"));
  expectInvariants();
}

// "Sağlayıcı Firma": without a supplier it is refused; twice for one line
// it makes one outgoing form with one line, a second line goes into the
// same form; the outgoing window is asked for that form; the incoming line
// says it was sent; a later save of the incoming line copies what was done.
TEST_P(ArizaAlt, TheDispatchMakesOneOutgoingFormPerIncomingFormAndOneLinePerItem) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  const qint64 first = savedLine(w, "YAZICI");
  const qint64 second = savedLine(w, "TARAYICI");
  const qint64 alone = savedLine(w, "MONİTÖR", "");
  const SqlParams gelis{{L("g"), double(key)}, {L("t"), L("Giden Arıza Formu")}};
  const QString forms = L("SELECT COUNT(*) FROM Ariza_Form WHERE Gelis_Form=:g AND Islem_Turu=:t");
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    Dataset& a = t.form.TableAriza_Alt;
    ASSERT_TRUE(a.locate(L("Kayit_no"), alone));
    t.BtnSaglayici->click();
    EXPECT_EQ(messages(script),
              QStringList{L("Sağlayıcı Firma: Sağlayıcı Firma Adını Belirtmeden Sevk İşlemini Yapamazsınız...?")});
    EXPECT_EQ(count(forms, gelis), 0);
  });
  // Each Yes to the outgoing form closes the tracking window first, so that
  // the outgoing window opens in front, where it can be used.
  for (qint64 satir : {first, first, second}) {
    track(w, script, [&](TFormAriza_Alt& t) {
      ASSERT_TRUE(t.form.TableAriza_Alt.locate(L("Kayit_no"), satir));
      script.answer(dialogs::Answer::Yes).answer(dialogs::Answer::Yes);
      t.BtnSaglayici->click();
      EXPECT_FALSE(t.isVisible());
      EXPECT_EQ(t.result(), QDialog::Accepted);
    });
    // The outgoing window is the one in front, no modal window over it.
    ASSERT_NE(frame->activeChild(), nullptr);
    EXPECT_EQ(frame->activeChild()->objectName(), L("FormGiden_Ariza_Form"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  track(w, script, [&](TFormAriza_Alt& t) {
    Dataset& a = t.form.TableAriza_Alt;
    // Answered No: nothing sent, and the window stays.
    ASSERT_TRUE(a.locate(L("Kayit_no"), second));
    script.answer(dialogs::Answer::No);
    t.BtnSaglayici->click();
    EXPECT_TRUE(t.isVisible());

    // What was done goes to the outgoing line with the line's next save.
    ASSERT_TRUE(a.locate(L("Kayit_no"), first));
    press(Qt::Key_F7);
    t.DBCheckBoxYapilan_Islem->click();
    press(Qt::Key_F2);
    EXPECT_FALSE(a.editing());
  });
  EXPECT_EQ(messages(script).mid(1, 2),
            (QStringList{L("Arızalı Mal: Aktif Arizalı Malı Sağlayıcı Firmaya Göndermek İstediğinize Eminmisiniz...?"),
                         L("Giden Arıza Formu: Giden Arıza Formuna Gitmek İstediğinize Eminmisiniz...!")}));
  EXPECT_TRUE(script.unused().isEmpty());
  ASSERT_EQ(count(forms, gelis), 1);
  const qint64 giden =
      db->scalar(L("SELECT Kayit_no FROM Ariza_Form WHERE Gelis_Form=:g AND Islem_Turu=:t"), gelis).toLongLong();
  EXPECT_EQ(outgoingRequests, (QVariantList{giden, giden, giden}));
  const SqlParams g{{L("k"), giden}};
  EXPECT_EQ(db->scalar(L("SELECT Musteri_no FROM Ariza_Form WHERE Kayit_no=:k"), g).toString(), L("S1"));
  EXPECT_EQ(db->scalar(L("SELECT Car_Kod FROM Ariza_Form WHERE Kayit_no=:k"), g).toString(), L("CS1"));
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Vade_Tar FROM Ariza_Form WHERE Kayit_no=:k"), g).toDate(),
            QDate::currentDate().addDays(15));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:k"), g), 2);
  for (qint64 satir : {first, second}) {
    SCOPED_TRACE(satir);
    const SqlParams s{{L("k"), giden}, {L("s"), double(satir)}};
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt WHERE Sira_No=:k AND Gelis_Form=:s"), s), 1);
    EXPECT_EQ(db->scalar(L("SELECT Fatura_No FROM Ariza_Alt WHERE Sira_No=:k AND Gelis_Form=:s"), s).toDouble(), 77);
    EXPECT_EQ(db->scalar(L("SELECT Islem_Turu FROM Ariza_Alt WHERE Sira_No=:k AND Gelis_Form=:s"), s).toString(),
              L("Giden Arıza Formu"));
    EXPECT_EQ(db->scalar(L("SELECT Suan_Islem FROM Ariza_Alt WHERE Kayit_no=:s"), {{L("s"), satir}}).toString(),
              L("Sağlayıcı Firmaya Gönderildi"));
  }
  EXPECT_EQ(db->scalar(L("SELECT Yapilan_Islem FROM Ariza_Alt WHERE Sira_No=:k AND Gelis_Form=:s"),
                       {{L("k"), giden}, {L("s"), double(first)}})
                .toString(),
            L("True"));
  // The outgoing form writes no movement of its own here.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A LIKE :k"), {{L("k"), L("%GARI")}}), 0);
  expectInvariants();
}

// The outgoing form's fee rate: the incoming form's own rate of its charge
// currency, else today's, the local currency 1; never 0.
TEST_P(ArizaAlt, TheDispatchTakesTheIncomingFormsRate) {
  const struct {
    const char* currency;
    double ownRate;  // 0: the form's rate row of the currency removed
    double expected;
  } cases[] = {{"USD", 32.5, 32.5}, {"USD", 0, 30}, {"TL", 1, 1}, {"TL", 0, 1}};
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.ownRate));
    const qint64 key = savedForm(w, c.currency);
    ASSERT_GT(key, 0);
    if (c.ownRate > 0)
      db->exec(L("UPDATE Ariza_Kur SET Kur=:r WHERE Islem_no=:k AND Kisaltma=:c"),
               {{L("r"), c.ownRate}, {L("k"), key}, {L("c"), L(c.currency)}});
    else
      db->exec(L("DELETE FROM Ariza_Kur WHERE Islem_no=:k AND Kisaltma=:c"), {{L("k"), key}, {L("c"), L(c.currency)}});
    savedLine(w, "YAZICI");
    dialogs::Script script;
    track(w, script, [&](TFormAriza_Alt& t) {
      script.answer(dialogs::Answer::Yes).answer(dialogs::Answer::No);
      t.BtnSaglayici->click();
    });
    EXPECT_EQ(messages(script).size(), 2);
    const SqlParams g{{L("g"), double(key)}};
    EXPECT_EQ(db->scalar(L("SELECT Servis_Ucr_Kur FROM Ariza_Form WHERE Gelis_Form=:g"), g).toDouble(), c.expected);
    EXPECT_EQ(db->scalar(L("SELECT Pesinat_Ucr_Kur FROM Ariza_Form WHERE Gelis_Form=:g"), g).toDouble(), c.expected);
    EXPECT_EQ(db->scalar(L("SELECT Servis_Ucr_Doviz FROM Ariza_Form WHERE Gelis_Form=:g"), g).toString(),
              L(c.currency));
    expectInvariants();
  }
}

// A failure after the outgoing form and its line were written takes the
// whole dispatch back: no form, no line, the incoming line as it was.
TEST_P(ArizaAlt, AFailureInTheDispatchLeavesNothing) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  const qint64 line = savedLine(w, "YAZICI");
  int written = 0;
  DataModule1->ADOZNT.statementSeen = [&written](const QString& sql, const SqlParams&) {
    // The first statement after the outgoing form and its line.
    if (written == 2) throw DatabaseError(L("Bağlantı koptu"));
    const QString s = sql.simplified().toLower().remove(QLatin1Char('"'));
    if (s.startsWith(L("insert into ariza_form")) || s.startsWith(L("insert into ariza_alt"))) ++written;
  };
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    script.answer(dialogs::Answer::Yes);
    t.BtnSaglayici->click();
    DataModule1->ADOZNT.statementSeen = nullptr;
    EXPECT_FALSE(t.form.TableAriza_Alt.editing());
    EXPECT_EQ(textOf(t.form.TableAriza_Alt, L("Suan_Islem")), QString());
  });
  EXPECT_EQ(written, 2);
  ASSERT_EQ(messages(script).size(), 2);  // the question and the failure
  EXPECT_TRUE(messages(script).value(1).contains(L("Bağlantı koptu"))) << messages(script).value(1).toStdString();
  EXPECT_TRUE(outgoingRequests.isEmpty());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Form WHERE Gelis_Form=:g"), {{L("g"), double(key)}}), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt WHERE Gelis_Form=:g"), {{L("g"), double(line)}}), 0);
  EXPECT_TRUE(
      db->scalar(L("SELECT Suan_Islem FROM Ariza_Alt WHERE Kayit_no=:k"), {{L("k"), line}}).toString().isEmpty());
  expectInvariants();
}

// "Ürün Değişim" needs the unit's sale (Sat_Dov); with it the exchange
// window gets the line's code, name, serial, the customer's account and
// the keys to note the exchange on.
TEST_P(ArizaAlt, TheExchangeOpensOnlyForASoldUnit) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  const qint64 line = savedLine(w, "YAZICI");
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    t.BtnDegisim->click();
    EXPECT_EQ(messages(script),
              QStringList{L("Ürün Değişimi: Seçili Seri Numaralı Ürün İçin Değişim Yapamazsınız...!")});
    EXPECT_TRUE(exchangeRequest.isEmpty());
    Dataset& a = t.form.TableAriza_Alt;
    a.edit();
    a.field(L("Sat_Dov")).setValue(L("TL"));
    a.field(L("Satis_Islem_No")).setValue(55);
    a.post();
    script.onDialog([](QDialog& d) {
      EXPECT_EQ(d.objectName(), L("FormSeri_Degisim"));
      return int(QDialog::Rejected);
    });
    t.BtnDegisim->click();
  });
  // Exactly what the exchange window reads (service/Seri_Degisim.h).
  QStringList names = exchangeRequest.keys();
  names.sort();
  EXPECT_EQ(names, (QStringList{L("Car_Kod"), L("Mal_Adi"), L("Mal_Kodu"), L("Seri_No"), L("Sira_No")}));
  EXPECT_EQ(exchangeRequest.value(L("Mal_Kodu")).toString(), L("U1"));
  EXPECT_EQ(exchangeRequest.value(L("Mal_Adi")).toString(), L("YAZICI"));
  EXPECT_EQ(exchangeRequest.value(L("Seri_No")).toString(), L("SN-YAZICI"));
  EXPECT_EQ(exchangeRequest.value(L("Car_Kod")).toString(), L("C1"));
  EXPECT_EQ(exchangeRequest.value(L("Sira_No")).toLongLong(), key);
  EXPECT_EQ(exchangeKey.toLongLong(), line);
}

// "Yeni" on a company without forms picks the customer first: cancelled, the
// new header stays pending and no line is added; "Yeni Servis" cancelled
// gives the header up; with a customer it saves the header and starts a
// line; "Yeni" on a saved form starts a line at once.
TEST_P(ArizaAlt, NewLinesAndNewFormsStartWithTheCustomerPick) {
  QVariantMap customer;
  int picks = 0;
  windows::registerWindow(L("TFormAdres_Cari_Ara"), [&](const WindowRequest& r) -> QWidget* {
    ++picks;
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormAdres_Cari_Ara"));
    d->setProperty("choice", customer);
    return d;
  });
  const auto answer = [&](bool ok) {
    return [ok](QDialog&) { return int(ok ? QDialog::Accepted : QDialog::Rejected); };
  };
  db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BEYAZ EŞYA')"));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    Dataset& h = t.form.TableAriza_Form;
    Dataset& a = t.form.TableAriza_Alt;
    script.onDialog(answer(false));
    press(Qt::Key_F8);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(h.state(), DatasetState::Insert);
    EXPECT_FALSE(a.editing());
    EXPECT_TRUE(t.SpeedButtonMusteri->isEnabled());
    EXPECT_FALSE(t.BtnDiger->isEnabled());  // the pending header waits
    // The pending header takes its service group from the list, unsaved.
    t.DBComboBoxServis_Grubu->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(textOf(h, L("Servis_Grubu")), L("BEYAZ EŞYA"));
    EXPECT_EQ(h.state(), DatasetState::Insert);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Form")), 0);

    script.onDialog(answer(false));
    t.BtnYeniServis->click();
    EXPECT_EQ(picks, 2);
    EXPECT_FALSE(h.editing());

    customer = {{L("Musteri_No"), L("M1")}, {L("Cari_Kod"), L("C1")}, {L("Ad"), L("ABC MARKET")},
                {L("Soyad"), L("S")},       {L("Kayit_no"), 0},       {L("Vade_Opsiyon"), 30}};
    script.onDialog(answer(true));
    t.BtnYeniServis->click();
    EXPECT_EQ(picks, 3);
    EXPECT_FALSE(h.editing());
    EXPECT_GT(t.form.kayitNo(), 0);
    EXPECT_EQ(t.DBEditMusteri_Ad->text(), L("ABC MARKET"));
    ASSERT_EQ(a.state(), DatasetState::Insert);
    EXPECT_FALSE(t.BtnPersEkle->isEnabled());  // the line's staff wait for the line
    retype(t.DBEditMal_Adi, L("YAZICI"));
    t.DBMemoAriza_Seb->setFocus();
    typeIntoFocus(L("KIRIK"));
    press(Qt::Key_F2);
    EXPECT_FALSE(a.editing());

    press(Qt::Key_F8);
    EXPECT_EQ(picks, 3);
    EXPECT_EQ(a.state(), DatasetState::Insert);
    press(Qt::Key_F3);
    EXPECT_FALSE(a.editing());
  });
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Form")), 1);
  EXPECT_EQ(db->scalar(L("SELECT Musteri_no FROM Ariza_Form")).toString(), L("M1"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt")), 1);
  expectInvariants();
}

// The staff of a line: added and changed through the staff picker, deleted
// after the question.
TEST_P(ArizaAlt, TheLinesStaffAreAddedChangedAndDeleted) {
  QVariantMap staff{{L("Eleman_Kodu"), L("P01")}, {L("Eleman_Adi"), L("AYŞE")}, {L("Eleman_Soyadi"), L("YILMAZ")}};
  windows::registerWindow(L("TFormPersonelAra"), [&](const WindowRequest& r) -> QWidget* {
    auto* d = new QDialog(r.owner);
    d->setObjectName(L("FormPersonelAra"));
    d->setProperty("choice", staff);
    return d;
  });
  const auto accept = [](QDialog&) { return int(QDialog::Accepted); };
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  savedForm(w);
  const qint64 line = savedLine(w, "YAZICI");
  const SqlParams p{{L("k"), line}};
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    script.onDialog(accept);
    t.BtnPersEkle->click();
    EXPECT_EQ(db->scalar(L("SELECT PErsonel_Alt_Adi FROM Ariza_Alt_Pers WHERE Islem_No=:k"), p).toString(), L("AYŞE"));
    staff = {{L("Eleman_Kodu"), L("P02")}, {L("Eleman_Adi"), L("MEHMET")}, {L("Eleman_Soyadi"), L("KAYA")}};
    script.onDialog(accept);
    t.BtnPersDegistir->click();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt_Pers WHERE Islem_No=:k"), p), 1);
    EXPECT_EQ(db->scalar(L("SELECT PErsonel_Alt_No FROM Ariza_Alt_Pers WHERE Islem_No=:k"), p).toString(), L("P02"));
    EXPECT_EQ(listedColumn(t.form.TableAriza_Alt_Pers, L("PErsonel_Alt_Soyadi")), L("KAYA"));
    script.answer(dialogs::Answer::No);
    t.BtnPersSil->click();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt_Pers WHERE Islem_No=:k"), p), 1);
    script.answer(dialogs::Answer::Yes);
    t.BtnPersSil->click();
  });
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Alt_Pers WHERE Islem_No=:k"), p), 0);
  EXPECT_EQ(messages(script), (QStringList{L("Kayıt Silme: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                                           L("Kayıt Silme: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")}));
  expectInvariants();
}

// Leaving "Seri No" of a typed line by Tab, by Enter, or by the mouse runs
// the earlier-repair check on the serial just typed: the earlier line's
// group comes over and its passed warranty is told once, also when the box
// is entered and left again with the serial unchanged.
TEST_P(ArizaAlt, LeavingTheSerialChecksEarlierRepairsOfWhatWasTyped) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  const qint64 earlier = savedLine(w, "YAZICI");
  db->exec(L("UPDATE Ariza_Alt SET Garanti_TAkibi='True', Garanti_Suresi=0, Urun_Grubu='YAZICILAR' WHERE "
             "Kayit_no=:k"),
           {{L("k"), earlier}});
  db->exec(L("UPDATE Ariza_Form SET Tarih=:t WHERE Kayit_no=:k"),
           {{L("t"), QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0))}, {L("k"), key}});
  const QString warning = L("Garanti Süresi Bitiş: Garanti Süresi 10 Gün Geçmiştir...!");
  enum class Leave { Tab, Enter, EnterUpTab, Mouse };
  const struct {
    Leave leave;
    const char* name;
  } cases[] = {
      {Leave::Tab, "Tab"}, {Leave::Enter, "Enter"}, {Leave::EnterUpTab, "Enter Up Tab"}, {Leave::Mouse, "mouse"}};
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    Dataset& a = t.form.TableAriza_Alt;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const int before = messages(script).size();
      press(Qt::Key_F8);
      ASSERT_EQ(a.state(), DatasetState::Insert);
      script.onDialog(choose("Mal_Kodu", "U1"));
      t.SpeedButtonUrun->click();
      EXPECT_EQ(textOf(a, L("Urun_Grubu")), L("BİLGİSAYAR"));
      t.DBEditSeri_No->setFocus();
      typeIntoFocus(L("SN-YAZICI"));
      switch (c.leave) {
        case Leave::Tab: press(Qt::Key_Tab); break;
        case Leave::Enter: press(Qt::Key_Return); break;
        case Leave::EnterUpTab:
          press(Qt::Key_Return);
          press(Qt::Key_Up);
          EXPECT_EQ(focused(), t.DBEditSeri_No);
          press(Qt::Key_Tab);
          break;
        case Leave::Mouse: QTest::mouseClick(t.DBEditUrun_Model, Qt::LeftButton); break;
      }
      EXPECT_NE(focused(), t.DBEditSeri_No);
      EXPECT_EQ(textOf(a, L("Seri_No")), L("SN-YAZICI"));
      EXPECT_EQ(textOf(a, L("Urun_Grubu")), L("YAZICILAR"));
      EXPECT_EQ(messages(script).mid(before), QStringList{warning});
      press(Qt::Key_F3);
      EXPECT_FALSE(a.editing());
    }
  });
  EXPECT_TRUE(script.unused().isEmpty());
}

// Enter moves to the next control and Up and Down to the previous and next
// one; in a memo Enter starts a new line, and in the line grid Up and Down
// move between the lines. "Diğer İşlemler" waits while the line is typed.
TEST_P(ArizaAlt, EnterUpAndDownMoveBetweenTheControls) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  savedForm(w);
  const qint64 first = savedLine(w, "YAZICI");
  const qint64 second = savedLine(w, "TARAYICI");
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    Dataset& a = t.form.TableAriza_Alt;
    ASSERT_TRUE(a.locate(L("Kayit_no"), first));
    t.DBGridAriza_Alt->view()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(valueOf(a, L("Kayit_no")).toLongLong(), second);
    EXPECT_TRUE(t.DBGridAriza_Alt->view()->hasFocus());
    press(Qt::Key_Up);
    EXPECT_EQ(valueOf(a, L("Kayit_no")).toLongLong(), first);
    EXPECT_TRUE(t.BtnDiger->isEnabled());

    press(Qt::Key_F7);
    ASSERT_EQ(a.state(), DatasetState::Edit);
    EXPECT_FALSE(t.BtnDiger->isEnabled());
    EXPECT_EQ(focused(), t.DBEditMal_Adi);
    const struct {
      Qt::Key key;
      QWidget* to;
    } moves[] = {{Qt::Key_Return, t.DBEditAdet}, {Qt::Key_Down, t.DBEditSeri_No}, {Qt::Key_Return, t.DBEditUrun_Grubu},
                 {Qt::Key_Up, t.DBEditSeri_No}, {Qt::Key_Up, t.DBEditAdet}, {Qt::Key_Up, t.DBEditMal_Adi}};
    for (const auto& m : moves) {
      press(m.key);
      EXPECT_EQ(focused(), m.to) << m.to->objectName().toStdString();
    }
    // What was typed on the way is in the line.
    press(Qt::Key_End);
    typeIntoFocus(L(" 2"));
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(a, L("Mal_Adi")), L("YAZICI 2"));
    t.DBMemoAciklama->setFocus();
    typeIntoFocus(L("BİR"));
    press(Qt::Key_Return);
    typeIntoFocus(L("İKİ"));
    EXPECT_EQ(focused(), t.DBMemoAciklama);
    EXPECT_EQ(t.DBMemoAciklama->toPlainText(), L("BİR\nİKİ"));
    press(Qt::Key_F2);
    EXPECT_FALSE(a.editing());
    EXPECT_TRUE(t.BtnDiger->isEnabled());
  });
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(db->scalar(L("SELECT Mal_Adi FROM Ariza_Alt WHERE Kayit_no=:k"), {{L("k"), first}}).toString(),
            L("YAZICI 2"));
}

// "Servis Grubu" is picked from its list and saved with the form at once;
// Ctrl+Delete empties it; while a line is typed or on a completed form it
// stays as stored.
TEST_P(ArizaAlt, TheServiceGroupIsPickedFromItsListAndEmptiedWithCtrlDelete) {
  db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BEYAZ EŞYA')"));
  db->exec(L("INSERT INTO Servis_Grubu (Servis_Grubu) VALUES ('BİLGİSAYAR')"));
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  savedLine(w, "YAZICI");
  const auto stored = [&] {
    const QVariant v = db->scalar(L("SELECT Servis_Grubu FROM Ariza_Form WHERE Kayit_no=:k"), {{L("k"), key}});
    return v.isNull() ? L("-") : v.toString();
  };
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    QComboBox* grup = t.DBComboBoxServis_Grubu;
    EXPECT_FALSE(grup->isEditable());
    ASSERT_EQ(grup->count(), 2);
    grup->setFocus();
    ASSERT_EQ(focused(), grup);
    press(Qt::Key_Down);
    EXPECT_EQ(stored(), L("BEYAZ EŞYA"));
    press(Qt::Key_Down);
    EXPECT_EQ(stored(), L("BİLGİSAYAR"));
    EXPECT_EQ(grup->currentText(), L("BİLGİSAYAR"));
    EXPECT_FALSE(t.form.TableAriza_Form.editing());
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(stored(), L("-"));
    EXPECT_EQ(grup->currentIndex(), -1);

    // A line typed: the header is not saved under it.
    press(Qt::Key_F7);
    ASSERT_TRUE(t.form.TableAriza_Alt.editing());
    grup->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(stored(), L("-"));
    EXPECT_EQ(grup->currentIndex(), -1);
    press(Qt::Key_F3);

    // Completed: as stored.
    db->exec(L("UPDATE Ariza_Form SET Tamamlandi='True', Servis_Grubu='BEYAZ EŞYA' WHERE Kayit_no=:k"),
             {{L("k"), key}});
    t.form.TableAriza_Form.requery();
    ASSERT_TRUE(t.form.TableAriza_Form.locate(L("Kayit_no"), key));
    grup->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(stored(), L("BEYAZ EŞYA"));
    EXPECT_EQ(grup->currentText(), L("BEYAZ EŞYA"));
  });
  EXPECT_EQ(messages(script), QStringList());
  expectInvariants();
}

// The definition buttons beside "Ürün Grubu" and "Marka" show the group and
// the brand definitions; pressed again, the open one comes to the front and
// no second one is made.
TEST_P(ArizaAlt, TheDefinitionButtonsShowTheGroupAndBrandWindowsOnce) {
  registerStockWindows();
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  savedForm(w);
  savedLine(w, "YAZICI");
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    const struct {
      QToolButton* button;
      const char* window;
    } cases[] = {{t.SpeedButtonGrupTanim, "TFormMal_Grup"}, {t.SpeedButtonMarkaTanim, "TFormMarkaModel"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.window);
      EXPECT_EQ(windows::findOpen(L(c.window)), nullptr);
      QTest::mouseClick(c.button, Qt::LeftButton);
      QWidget* shown = windows::findOpen(L(c.window));
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->isVisible());
      QTest::mouseClick(c.button, Qt::LeftButton);
      EXPECT_EQ(windows::findAllOpen(L(c.window)).size(), 1);
      EXPECT_EQ(windows::findOpen(L(c.window)), shown);
      if (QLatin1String(c.window) == QLatin1String("TFormMal_Grup")) screenshot(&t, "Ariza_Alt_Tanim");
      shown->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  });
  EXPECT_EQ(messages(script), QStringList());
}

// A dispatch whose commit fails takes everything back, and the lists are
// read again: the line does not show the dispatch it did not make.
TEST_P(ArizaAlt, ADispatchFailingAtItsCommitShowsWhatIsStored) {
  TFormAriza_Form* w = open();
  ASSERT_NE(w, nullptr);
  const qint64 key = savedForm(w);
  const qint64 line = savedLine(w, "YAZICI");
  bool armed = false, failed = false;
  DataModule1->ADOZNT.statementSeen = [&](const QString& sql, const SqlParams&) {
    // The commit after the outgoing line (the incoming line is written
    // inside the same transaction).
    const QString s = sql.simplified().toLower().remove(QLatin1Char('"'));
    if (s.startsWith(L("insert into ariza_alt"))) armed = true;
    if (armed && !failed && s == L("commit")) {
      failed = true;
      throw DatabaseError(L("Bağlantı koptu"));
    }
  };
  dialogs::Script script;
  track(w, script, [&](TFormAriza_Alt& t) {
    script.answer(dialogs::Answer::Yes);
    t.BtnSaglayici->click();
    DataModule1->ADOZNT.statementSeen = nullptr;
    Dataset& a = t.form.TableAriza_Alt;
    EXPECT_FALSE(a.editing());
    EXPECT_EQ(valueOf(a, L("Kayit_no")).toLongLong(), line);
    EXPECT_EQ(textOf(a, L("Suan_Islem")), QString());
    EXPECT_EQ(t.DBMemoSuan_Islem->toPlainText(), QString());
    EXPECT_EQ(t.form.kayitNo(), key);
  });
  EXPECT_TRUE(failed);
  ASSERT_EQ(messages(script).size(), 2);  // the question and the failure
  EXPECT_TRUE(messages(script).value(1).contains(L("Bağlantı koptu"))) << messages(script).value(1).toStdString();
  EXPECT_TRUE(outgoingRequests.isEmpty());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Ariza_Form WHERE Gelis_Form=:g"), {{L("g"), double(key)}}), 0);
  EXPECT_TRUE(
      db->scalar(L("SELECT Suan_Islem FROM Ariza_Alt WHERE Kayit_no=:k"), {{L("k"), line}}).toString().isEmpty());
  expectInvariants();
}
