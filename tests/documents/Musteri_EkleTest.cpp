// The quick customer dialog on a whole company of each engine, opened by
// name over the main window as the delivery note opens it: its edits write
// into the delivery-note header (TableSatis_Isl_Irs, in editing with the new
// number and code), OK refuses a customer without number, name or code,
// İptal gives the header's edit up, names are kept in capitals, and the
// district picker writes only what was chosen.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/BankaAra.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "documents/Musteri_Ekle.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/WindowKeys.h"
#include "platform/DataControls.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

namespace {

class MusteriEkle : public CompanyTest {
 protected:
  MusteriEkle() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    windows::clearRegistry();
    registerCommonWindows();
    registerDocumentsWindows();
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Ad) VALUES ('Satış İrsaliyesi', '', '')"));
    for (const char* semt : {"BEŞİKTAŞ", "KADIKÖY", "ŞİŞLİ"})
      db->exec(L("INSERT INTO Semt (Semt) VALUES (:s)"), {{L("s"), L(semt)}});
    db->forgetCatalogue();
    createModules();
    header.name = L("TableSatis_Isl_Irs");
    header.setConnection(&DataModule1->ADOZNT);
    header.setSql(L("Select * From Satis_Islem"));
    header.open();
    frame = std::make_unique<TFormAnaForm>();
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    header.close();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // What the delivery note does before it opens the dialog: the header in
  // editing with the typed number as number and code.
  void beginNewCustomer(const char* number = "M100") {
    header.edit();
    header.field(L("Musteri_No")).setValue(L(number));
    header.field(L("Cari_Kod")).setValue(L(number));
  }
  // The dialog as the delivery note opens it; run drives it while it is
  // shown and returns its result.
  int open(const std::function<int(TFormMusteriEkle&)>& run, QVariant* choice = nullptr) {
    WindowRequest r{L("TFormMusteriEkle")};
    r.showing = Showing::Modal;
    r.dataSource = &header;
    r.owner = frame.get();
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* f = qobject_cast<TFormMusteriEkle*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(f->windowTitle(), L("Müşteri Ekle"));
      EXPECT_EQ(f->parentWidget(), frame.get());
      showActive(f);
      return run(*f);
    });
    return windows::exec(r, choice);
  }
  QString stored(const char* column) { return db->scalar(L("SELECT %1 FROM Satis_Islem").arg(L(column))).toString(); }

  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }

  Dataset header;
  std::unique_ptr<TFormAnaForm> frame;
};

BALMO_ON_BOTH_ENGINES(MusteriEkle);

// OK checks the number, then the name, then the code: the first one empty
// is refused in Turkish, gets the focus, and the dialog stays open.
TEST_P(MusteriEkle, OkRefusesACustomerWithoutNumberNameOrCode) {
  const struct {
    const char *number, *name, *code;
    const char* focus;  // the edit refused, or nullptr: accepted
  } cases[] = {
      {"M100", "", "M100", "DBEdit3"}, {"", "", "", "DBEdit1"},           {"M100", "AYŞE", "", "DBEdit2"},
      {"", "AYŞE", "M100", "DBEdit1"}, {"M100", "AYŞE", "M100", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + "/" + c.name + "/" + c.code);
    header.edit();
    header.field(L("Musteri_No")).setValue(L(c.number));
    header.field(L("Cari_Kod")).setValue(L(c.code));
    header.field(L("Ad")).setValue(L(c.name));
    QStringList warned;
    const int result = open([&](TFormMusteriEkle& f) {
      dialogs::Script inner;
      f.BitBtn1->click();
      for (const dialogs::Shown& s : inner.shown()) warned << s.caption + L(": ") + s.text;
      if (!c.focus) return f.result();
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(focused() ? focused()->objectName() : QString(), L(c.focus));
      f.BitBtn2->click();
      return f.result();
    });
    if (c.focus) {
      EXPECT_EQ(result, int(QDialog::Rejected));
      ASSERT_EQ(warned.size(), 1);
      EXPECT_TRUE(warned[0].startsWith(L("Müşteri Ekle: Lütfen "))) << warned[0].toStdString();
      EXPECT_FALSE(header.editing());
    } else {
      EXPECT_EQ(result, int(QDialog::Accepted));
      EXPECT_TRUE(warned.isEmpty());
      EXPECT_TRUE(header.editing());
      header.cancel();
    }
  }
}

// What is typed lands in the header: name and surname in capitals the
// Turkish way when the edit is left, an apostrophe as typed; OK keeps the
// header's edit for the document's save, and hands the typed customer back.
TEST_P(MusteriEkle, TypedDetailsLandInTheHeader) {
  beginNewCustomer();
  QVariant choice;
  const int result = open(
      [&](TFormMusteriEkle& f) {
        EXPECT_EQ(focused(), f.DBEdit3);
        EXPECT_TRUE(f.DBEdit1->isReadOnly());
        EXPECT_TRUE(f.DBEdit2->isReadOnly());
        EXPECT_EQ(f.DBEdit1->text(), L("M100"));
        typeIntoFocus(L("ışıl irem"));
        press(Qt::Key_Return);  // to the surname
        EXPECT_EQ(header.value(L("Ad")).toString(), L("IŞIL İREM"));
        typeIntoFocus(L("o'neil"));
        press(Qt::Key_Down);  // to the telephone
        EXPECT_EQ(focused(), f.DBEdit5);
        typeIntoFocus(L("0212 555 00 00"));
        retype(f.DBEdit6, L("Gül'ün Sokağı 5"));
        retype(f.DBEdit11, L("Kadıköy"));
        f.DBEdit12->setFocus();
        // A name written some other way is made capitals when it is left too.
        header.field(L("Soyad")).setValue(L("o'neıl"));
        f.DBEdit4->setFocus();
        f.DBEdit5->setFocus();
        screenshot(f, "Musteri_Ekle");
        f.BitBtn1->click();
        return f.result();
      },
      &choice);
  ASSERT_EQ(result, int(QDialog::Accepted));
  ASSERT_TRUE(header.editing());
  EXPECT_EQ(header.value(L("Soyad")).toString(), L("O'NEIL"));
  const QVariantMap typed = choice.toMap();
  EXPECT_EQ(typed.value(L("Musteri_No")).toString(), L("M100"));
  EXPECT_EQ(typed.value(L("Ad")).toString(), L("IŞIL İREM"));
  EXPECT_EQ(typed.value(L("Adres1")).toString(), L("Gül'ün Sokağı 5"));
  header.post();
  EXPECT_EQ(stored("Ad"), L("IŞIL İREM"));
  EXPECT_EQ(stored("Soyad"), L("O'NEIL"));
  EXPECT_EQ(stored("Telefon"), L("0212 555 00 00"));
  EXPECT_EQ(stored("Adres1"), L("Gül'ün Sokağı 5"));
  EXPECT_EQ(stored("Vergi_Dairesi"), L("Kadıköy"));
  EXPECT_EQ(stored("Cari_Kod"), L("M100"));
}

// İptal, Esc and the close box give the header's whole edit up: the new
// number and code the opener gave it included.
TEST_P(MusteriEkle, CancelGivesTheHeadersEditUp) {
  const std::pair<const char*, std::function<void(TFormMusteriEkle&)>> ways[] = {
      {"İptal", [](TFormMusteriEkle& f) { f.BitBtn2->click(); }},
      {"Esc", [](TFormMusteriEkle&) { press(Qt::Key_Escape); }},
      {"close box", [](TFormMusteriEkle& f) { f.close(); }},
  };
  for (const auto& [way, cancel] : ways) {
    SCOPED_TRACE(way);
    beginNewCustomer();
    const int result = open([&, cancel = cancel](TFormMusteriEkle& f) {
      typeIntoFocus(L("AYŞE"));
      cancel(f);
      return f.result();
    });
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_FALSE(header.editing());
    EXPECT_EQ(header.value(L("Musteri_No")).toString(), L(""));
    EXPECT_EQ(header.value(L("Ad")).toString(), L(""));
  }
  EXPECT_EQ(stored("Musteri_No"), L(""));
}

// "Semt Ara": the district chosen becomes the header's Semt; a picker
// closed with İptal leaves Semt as it was, wherever its list stood.
TEST_P(MusteriEkle, TheDistrictPickerWritesOnlyAChoice) {
  beginNewCustomer();
  header.field(L("Semt")).setValue(L("ŞİŞLİ"));
  const struct {
    const char* typed;
    int answer;
    const char* semt;
  } cases[] = {{"KAD", QDialog::Rejected, "ŞİŞLİ"}, {"BEŞ", QDialog::Accepted, "BEŞİKTAŞ"}};
  open([&](TFormMusteriEkle& f) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      dialogs::Script picker;
      picker.onDialog([&](QDialog& d) {
        auto* p = qobject_cast<TFormBankaAra*>(&d);
        EXPECT_NE(p, nullptr);
        if (!p) return int(QDialog::Rejected);
        EXPECT_EQ(p->windowTitle(), L("Semt Ara"));
        showActive(p);
        p->Edit1->setText(L(c.typed));
        p->done(c.answer);
        return p->result();
      });
      f.SpeedButton1->click();
      EXPECT_TRUE(picker.unanswered().isEmpty());
      EXPECT_EQ(header.value(L("Semt")).toString(), L(c.semt));
      EXPECT_EQ(f.DBEdit8->text(), L(c.semt));
    }
    f.BitBtn1->click();
    return f.result();
  });
  EXPECT_TRUE(header.editing());
  header.cancel();
}

}  // namespace
