// The migration tool: its text routines, and the window as the customer
// card's hidden "Convert" opens it on a whole company of each engine,
// driven by keys: every job reachable, each button asking for its source
// before anything runs, its jobs run in order with the kinds chosen on the
// window, the buttons disabled while they run, a refusal ending the chain,
// and a login that leaves its password nowhere.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "MemorySource.h"
#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "accounts/Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/JetFile.h"
#include "fixtures/WindowKeys.h"
#include "import/ImportUnits.h"
#include "import/Morva_Covert.h"
#include "invoices/InvoicesWindows.h"
#include "common/CommonWindows.h"
#include "documents/DocumentsWindows.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/AnaForm.h"

namespace {

struct MvcTextCase {
  QByteArray in;
  const char* out;
};

// DOS texts read as Windows-1254: the Turkish letters of code page 857 put
// right, upper-cased and trimmed.
TEST(Morva_CovertTest, MetinDuzeltPutsDosLettersRight) {
  const MvcTextCase cases[] = {
      {"  abc  ", "ABC"},
      {"istanbul", "İSTANBUL"},
      {QByteArray("\x8D" "zmir", 5), "IZMİR"},
      {QByteArray("\x81" "\x8A" "\x9A", 3), "ÜÜÜ"},
      {QByteArray("\x9F" "ek" "\x65" "r", 5), "ŞEKER"},
      {QByteArray("da" "\xA7", 3), "DAĞ"},
      {QByteArray("\x80" "\x99" "\x98" "\x9E" "\xA6", 5), "ÇÖİŞĞ"},
      {"   ", ""},
      {"", ""},
  };
  for (const MvcTextCase& c : cases)
    EXPECT_EQ(TFormMorva_Conv::Metin_Duzelt(c.in), L(c.out)) << c.in.toHex().toStdString();
}

TEST(Morva_CovertTest, SifirDoldurPadsToTheWidth) {
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QStringLiteral("123456789"), 10), QStringLiteral("0123456789"));
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QStringLiteral("1234567890"), 10), QStringLiteral("1234567890"));
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QStringLiteral("12345678901"), 10), QStringLiteral("12345678901"));
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QString(), 10), QStringLiteral("0000000000"));
}

// ---------------------------------------------------------------------------
// The window

// What a button asks for before its jobs run.
enum class MvcAsks { Access, DosFolder, Catalogue, CatalogueAndTable, CatalogueThenAccess };

// A login typed into the SQL Server dialog.
struct MvcLogin {
  QString server = QStringLiteral("sunucu1");
  QString catalogue = QStringLiteral("URETIM");
  QString user = QStringLiteral("aktarici");
  QString password = QStringLiteral("Gizli-Şifre-136");
  QString table = QStringLiteral("HAREKET");
};

class Morva_CovertWindow : public CompanyTest {
 protected:
  Morva_CovertWindow() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    // The invoices written take the company's default posting profile.
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Cari_Sahis_Ayni='False', "
               "Faturalandi='FATURALANDI'"));
    db->exec(L("UPDATE Baslangic SET Musteri=0, Mus_Sira='False'"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerMorva_CovertWindows();
  }

  void TearDown() override {
    if (frame) {
      for (QWidget* w : frame->childWindows()) w->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      frame.reset();
    }
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The tool as the program opens it: the customer card from the main
  // window, Ctrl+F9 on it shows "Convert", which opens the tool modally;
  // body gets the tool while it shows. The answers body needs are queued
  // on script before body presses anything.
  void withTool(dialogs::Script& script, const std::function<void(TFormMorva_Conv&)>& body) {
    if (!frame) {
      frame = std::make_unique<TFormAnaForm>();
      frame->resize(1024, 700);
      showActive(frame.get());
      ASSERT_TRUE(frame->runCommand(L("MteriTanmlar1Click")));
      ASSERT_NE(FormMusteri, nullptr);
      showActive(FormMusteri, FormMusteri->pages.DBEdit3);
      press(Qt::Key_F9, Qt::ControlModifier);
    }
    ASSERT_TRUE(FormMusteri->BitBtnMorva_Conv->isVisible());
    bool shown = false;
    script.onDialog([&](QDialog& d) {
      auto* w = qobject_cast<TFormMorva_Conv*>(&d);
      EXPECT_NE(w, nullptr) << d.objectName().toStdString();
      if (!w) return int(QDialog::Rejected);
      shown = true;
      showActive(w);
      body(*w);
      return int(QDialog::Rejected);
    });
    // The card's button takes no focus and has no key: it is clicked.
    QTest::mouseClick(FormMusteri->BitBtnMorva_Conv, Qt::LeftButton);
    EXPECT_TRUE(shown);
  }

  // A button reached as the user reaches it, Tab from where the focus is,
  // and pressed with Space.
  static void pressButton(QPushButton* b) {
    for (int i = 0; i < 40 && focused() != b; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(focused(), b);
    press(Qt::Key_Space);
  }

  // Every job of the window replaced by one that notes its name, the
  // source it got and its table and kind, and calls `during`.
  void fakeJobs(TFormMorva_Conv& w, const std::function<void(const QString& job, const MigrationRun&)>& during = {}) {
    auto& calls = this->calls;
    const auto one = [&calls, during](const char* name) {
      return [&calls, during, name](const ImportSource&, const MigrationRun& run) {
        calls << L(name);
        if (during) during(L(name), run);
        return 1;
      };
    };
    const auto withText = [&calls, during](const char* name) {
      return [&calls, during, name](const ImportSource&, const QString& text, const MigrationRun& run) {
        calls << L("%1(%2)").arg(L(name), text);
        if (during) during(L(name), run);
        return 1;
      };
    };
    TFormMorva_Conv::Jobs& j = w.jobs;
    j.productionItems = one("productionItems");
    j.productionFirms = one("productionFirms");
    j.productionItemMarks = one("productionItemMarks");
    j.dosFirms = one("dosFirms");
    j.dosItems = one("dosItems");
    j.dosMissingItems = one("dosMissingItems");
    j.ledgerItems = withText("ledgerItems");
    j.ledgerCustomers = withText("ledgerCustomers");
    j.accessCustomers = one("accessCustomers");
    j.titleCustomers = one("titleCustomers");
    j.members = one("members");
    j.accountsCustomers = one("accountsCustomers");
    j.productionPurchases = one("productionPurchases");
    j.productionSales = one("productionSales");
    j.dosSalesHistory = withText("dosSalesHistory");
    j.dosAmateurHistory = withText("dosAmateurHistory");
    j.ledgerPurchases = [&calls, during](const ImportSource&, const QString& table, const QString& kind,
                                         const MigrationRun& run) {
      calls << L("ledgerPurchases(%1, %2)").arg(table, kind);
      if (during) during(L("ledgerPurchases"), run);
      return 1;
    };
    j.ledgerSales = withText("ledgerSales");
    j.exportInvoices = withText("exportInvoices");
    j.productionSlips = one("productionSlips");
    j.yearEndBalances = one("yearEndBalances");
    j.closingStock = one("closingStock");
    j.dosVouchers = withText("dosVouchers");
    w.openSqlServer = [this](const QString& server, const QString& catalogue, const QString& user,
                             const QString& password) -> std::unique_ptr<ImportSource> {
      logins << L("%1/%2/%3").arg(server, catalogue, user);
      passwords << password;
      return std::make_unique<MemorySource>(catalogue);
    };
  }

  // Types a login into the SQL Server dialog by keys, from where it puts the
  // focus, and gives it with Enter.
  static std::function<int(QDialog&)> typeLogin(const MvcLogin& l, bool withTable) {
    return [l, withTable](QDialog& d) {
      auto* login = qobject_cast<MigrationLoginDialog*>(&d);
      EXPECT_NE(login, nullptr) << d.objectName().toStdString();
      if (!login) return int(QDialog::Rejected);
      showActive(login);
      EXPECT_EQ(focused(), login->server);
      EXPECT_EQ(login->catalogue->text(), QString());
      EXPECT_EQ(login->password->echoMode(), QLineEdit::Password);
      EXPECT_EQ(login->table->isVisibleTo(login), withTable);
      typeIntoFocus(l.server);
      press(Qt::Key_Tab);
      typeIntoFocus(l.catalogue);
      press(Qt::Key_Tab);
      typeIntoFocus(l.user);
      press(Qt::Key_Tab);
      EXPECT_EQ(focused(), login->password);
      typeIntoFocus(l.password);
      if (withTable) {
        press(Qt::Key_Tab);
        typeIntoFocus(l.table);
      }
      press(Qt::Key_Return);
      return login->result();
    };
  }
  static std::function<int(QDialog&)> cancelLogin() {
    return [](QDialog& d) {
      EXPECT_NE(qobject_cast<MigrationLoginDialog*>(&d), nullptr);
      return int(QDialog::Rejected);
    };
  }

  // The answers the source of `asks` takes, given.
  void answerSource(dialogs::Script& script, MvcAsks asks) {
    switch (asks) {
      case MvcAsks::Access: script.fileName(mdb()); break;
      case MvcAsks::DosFolder: script.fileName(csvFolder()); break;
      case MvcAsks::Catalogue: script.onDialog(typeLogin(MvcLogin{}, false)); break;
      case MvcAsks::CatalogueAndTable: script.onDialog(typeLogin(MvcLogin{}, true)); break;
      case MvcAsks::CatalogueThenAccess:
        script.onDialog(typeLogin(MvcLogin{}, false));
        script.fileName(mdb());
        break;
    }
  }
  // The same questions cancelled (the catalogue given and the file then
  // cancelled for the button that asks both).
  void cancelSource(dialogs::Script& script, MvcAsks asks) {
    switch (asks) {
      case MvcAsks::Access:
      case MvcAsks::DosFolder: script.fileName(std::nullopt); break;
      case MvcAsks::Catalogue:
      case MvcAsks::CatalogueAndTable: script.onDialog(cancelLogin()); break;
      case MvcAsks::CatalogueThenAccess:
        script.onDialog(typeLogin(MvcLogin{}, false));
        script.fileName(std::nullopt);
        break;
    }
  }

  // An Access file of one small table, as a former system leaves it.
  QString mdb() {
    const QString path = files.filePath(L("Kaynak.mdb"));
    if (!QFile::exists(path))
      fixtures::writeJetFile(path, L("CARI"), {{L("MUSKODU"), fixtures::JetType::Text}}, {{L("M1")}});
    return path;
  }
  // A folder of .csv exports of the DOS system's tables.
  QString csvFolder() {
    const QString dir = files.filePath(L("dos"));
    QDir().mkpath(dir);
    QFile f(dir + L("/FIRMA.csv"));
    if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write("FIRMA_KOD;FIR_ADI\r\nF1;BIR\r\n");
    return dir;
  }

  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind == dialogs::Kind::Warning || m.kind == dialogs::Kind::Information || m.kind == dialogs::Kind::Error)
        out << m.caption + L(": ") + m.text;
    return out;
  }

  std::unique_ptr<TFormAnaForm> frame;
  QTemporaryDir files;
  QStringList calls, logins, passwords;
};

// The tool opened from the customer card: every job button there under the
// name the system gives it, the focus on the first, each group reached by
// its access key, Tab walking every button and choice, the kinds' defaults,
// and Esc closing it.
TEST_P(Morva_CovertWindow, OpensFromTheCustomerCardWithEveryJobReachableByKeys) {
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    EXPECT_EQ(w.windowTitle(), L("FormMorva_Conv"));
    EXPECT_EQ(focused(), w.BitBtn12);
    const std::pair<const char*, const char*> named[] = {{"BitBtn3", "Tablo2 Carileri Aktar"},
                                                         {"BitBtn2", "Müşterileri Aktar"},
                                                         {"BitBtn4", "Kaydı Bozulan Stokları TEspit Et"},
                                                         {"Button3", "Geçmiş Stodya Aktarımı"},
                                                         {"BitBtn5", "GEÇMİŞ AMATOR KAYIT"},
                                                         {"BitBtn6", "STODYO+AMATOR"},
                                                         {"Button5", "Toplu Aktar"},
                                                         {"Button4", "CARİ AKTAR"}};
    for (const auto& [name, caption] : named) {
      auto* b = w.findChild<QPushButton*>(L(name));
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(b->text(), L(caption));
    }
    EXPECT_EQ(w.jobButtons().size(), 25);
    EXPECT_EQ(w.invoiceKind->currentText(), L("Faturalı Toptan Satış"));
    EXPECT_EQ(w.ledgerPurchaseKind->currentText(), L("Faturalı Alış"));
    EXPECT_EQ(w.voucherKind->currentText(), L("Cari Borçlandır"));
    EXPECT_EQ(w.voucherKind->count(), 2);

    const std::pair<Qt::Key, QWidget*> keys[] = {
        {Qt::Key_L, w.BitBtn13},    {Qt::Key_F, w.BitBtn14},           {Qt::Key_D, w.BitBtn15},
        {Qt::Key_G, w.invoiceKind}, {Qt::Key_A, w.ledgerPurchaseKind}, {Qt::Key_R, w.voucherKind},
        {Qt::Key_T, w.BitBtn12}};
    for (const auto& [key, target] : keys) {
      press(key, Qt::AltModifier);
      EXPECT_EQ(focused(), target) << target->objectName().toStdString();
    }

    QSet<QWidget*> reached;
    for (int i = 0; i < 40; ++i) {
      reached.insert(focused());
      press(Qt::Key_Tab);
    }
    for (QPushButton* b : w.jobButtons()) EXPECT_TRUE(reached.contains(b)) << b->objectName().toStdString();
    for (QWidget* c : {static_cast<QWidget*>(w.invoiceKind), static_cast<QWidget*>(w.ledgerPurchaseKind),
                       static_cast<QWidget*>(w.voucherKind), static_cast<QWidget*>(w.closeButton)})
      EXPECT_TRUE(reached.contains(c)) << c->objectName().toStdString();

    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      w.grab().save(QString::fromLocal8Bit(dir) + L("/Morva_Conv.png"));
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
}

struct MvcButtonCase {
  const char* button;
  MvcAsks asks;
  QStringList jobs;  // as the fakes note them, in order
};

// Each button's source, asked before anything runs: cancelled, no job runs
// and nothing is said; given, the button's jobs run in their order with the
// table typed and the kinds chosen on the window, and "İşlem Bitti" ends the
// run.
TEST_P(Morva_CovertWindow, EachButtonAsksItsSourceThenRunsItsJobsInOrder) {
  const MvcButtonCase cases[] = {
      {"BitBtn12",
       MvcAsks::CatalogueThenAccess,
       {L("productionItems"), L("productionFirms"), L("productionPurchases"), L("productionSlips"),
        L("productionSales"), L("productionItemMarks"), L("yearEndBalances")}},
      {"BitBtn7",
       MvcAsks::CatalogueAndTable,
       {L("ledgerItems(HAREKET)"), L("ledgerCustomers(HAREKET)"), L("ledgerPurchases(HAREKET, Faturalı Alış)"),
        L("ledgerSales(HAREKET)")}},
      {"BitBtn13", MvcAsks::Catalogue, {L("productionFirms")}},
      {"BitBtn17", MvcAsks::Catalogue, {L("productionItemMarks")}},
      {"BitBtn8", MvcAsks::CatalogueAndTable, {L("ledgerCustomers(HAREKET)")}},
      {"BitBtn3", MvcAsks::Access, {L("accessCustomers")}},
      {"BitBtn2", MvcAsks::Access, {L("titleCustomers")}},
      {"BitBtn16", MvcAsks::Access, {L("members")}},
      {"BitBtn20", MvcAsks::Catalogue, {L("accountsCustomers")}},
      {"BitBtn14", MvcAsks::Catalogue, {L("productionPurchases")}},
      {"BitBtn18", MvcAsks::Catalogue, {L("productionSales")}},
      {"BitBtn9",
       MvcAsks::CatalogueAndTable,
       {L("ledgerPurchases(HAREKET, Faturalı Alış)"), L("ledgerSales(HAREKET)")}},
      {"BitBtn10", MvcAsks::CatalogueAndTable, {L("ledgerSales(HAREKET)")}},
      {"BitBtn11", MvcAsks::Access, {L("exportInvoices(Faturalı Toptan Satış)")}},
      {"BitBtn15", MvcAsks::Catalogue, {L("productionSlips")}},
      {"BitBtn19", MvcAsks::Access, {L("yearEndBalances")}},
      {"BitBtn21", MvcAsks::Access, {L("closingStock")}},
      {"Button1", MvcAsks::DosFolder, {L("dosFirms")}},
      {"Button2", MvcAsks::DosFolder, {L("dosItems")}},
      {"BitBtn4", MvcAsks::DosFolder, {L("dosMissingItems")}},
      {"Button3", MvcAsks::DosFolder, {L("dosSalesHistory(Faturalı Toptan Satış)")}},
      {"BitBtn5", MvcAsks::DosFolder, {L("dosAmateurHistory(Faturalı Toptan Satış)")}},
      {"BitBtn6",
       MvcAsks::DosFolder,
       {L("dosSalesHistory(Faturalı Toptan Satış)"), L("dosAmateurHistory(Faturalı Toptan Satış)")}},
      {"Button5",
       MvcAsks::DosFolder,
       {L("dosSalesHistory(Faturalı Toptan Satış)"), L("dosAmateurHistory(Faturalı Toptan Satış)")}},
      {"Button4", MvcAsks::DosFolder, {L("dosVouchers(Cari Borçlandır)")}},
  };
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    fakeJobs(w);
    QSet<QString> pressed;
    for (const MvcButtonCase& c : cases) {
      SCOPED_TRACE(c.button);
      auto* b = w.findChild<QPushButton*>(L(c.button));
      ASSERT_NE(b, nullptr);
      pressed.insert(b->objectName());
      calls.clear();
      int before = script.shown().size();
      cancelSource(script, c.asks);
      pressButton(b);
      EXPECT_EQ(calls, QStringList());
      for (int i = before; i < script.shown().size(); ++i) {
        const dialogs::Kind k = script.shown()[i].kind;
        EXPECT_TRUE(k == dialogs::Kind::Dialog || k == dialogs::Kind::OpenFile || k == dialogs::Kind::Folder)
            << script.shown()[i].text.toStdString();
      }
      EXPECT_EQ(focused(), b);

      before = script.shown().size();
      answerSource(script, c.asks);
      press(Qt::Key_Space);
      EXPECT_EQ(calls, c.jobs);
      QStringList said;
      for (int i = before; i < script.shown().size(); ++i)
        if (script.shown()[i].kind != dialogs::Kind::Dialog && script.shown()[i].kind != dialogs::Kind::OpenFile &&
            script.shown()[i].kind != dialogs::Kind::Folder)
          said << script.shown()[i].text;
      EXPECT_EQ(said, QStringList{L("İşlem Bitti")});
      EXPECT_EQ(focused(), b);
    }
    EXPECT_EQ(pressed.size(), w.jobButtons().size());
    // The file dialogs start at the names the jobs know their files by.
    QStringList defaults;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::OpenFile) defaults << QFileInfo(s.text).fileName();
    defaults.removeDuplicates();
    EXPECT_EQ(defaults, (QStringList{L("Devir.mdb"), L("BalmoStok.mdb"), L("UnvMorva1.mdb"), L("Uyeler.mdb"),
                                     L("SatisAktarim.mdb"), L("KalanStok.mdb")}));

    // The kinds chosen on the window, by keys, go to the jobs.
    calls.clear();
    w.BitBtn12->setFocus();
    press(Qt::Key_A, Qt::AltModifier);
    press(Qt::Key_Up);
    const QString purchase = w.ledgerPurchaseKind->currentText();
    EXPECT_NE(purchase, L("Faturalı Alış"));
    press(Qt::Key_R, Qt::AltModifier);
    press(Qt::Key_Up);
    EXPECT_EQ(w.voucherKind->currentText(), L("Cari Alacaklandır"));
    answerSource(script, MvcAsks::CatalogueAndTable);
    pressButton(w.BitBtn9);
    answerSource(script, MvcAsks::DosFolder);
    pressButton(w.Button4);
    EXPECT_EQ(calls, (QStringList{L("ledgerPurchases(HAREKET, %1)").arg(purchase), L("ledgerSales(HAREKET)"),
                                  L("dosVouchers(Cari Alacaklandır)")}));
  });
  EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(L("; ")).toStdString();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
  // Twelve runs, and the production chain's cancelled one: its catalogue is
  // opened as soon as it is given, before the file is asked for.
  EXPECT_EQ(logins.size(), 13);
  for (const QString& l : logins) EXPECT_EQ(l, L("sunucu1/URETIM/aktarici"));
  for (const QString& p : passwords) EXPECT_EQ(p, MvcLogin{}.password);
}

// While a job runs every button, choice and Kapat is disabled, Esc does not
// close the tool, and the label shows the rows and the row in work; after
// it the buttons take input again and the focus is back on the button.
TEST_P(Morva_CovertWindow, TheButtonsWaitWhileAJobRuns) {
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    QStringList labels;
    int checked = 0;
    fakeJobs(w, [&](const QString&, const MigrationRun& run) {
      EXPECT_EQ(run.owner, &w);
      for (int at = 1; at <= 3; ++at) {
        run.progress(3, at);
        labels << w.Label1->text();
      }
      for (QPushButton* b : w.jobButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
      EXPECT_FALSE(w.closeButton->isEnabled());
      EXPECT_FALSE(w.invoiceKind->isEnabled());
      EXPECT_TRUE(w.running());
      // Esc and another button's click do nothing now.
      QTest::keyClick(&w, Qt::Key_Escape);
      EXPECT_TRUE(w.isVisible());
      const int before = calls.size();
      QTest::mouseClick(w.BitBtn13, Qt::LeftButton);
      EXPECT_EQ(calls.size(), before);
      ++checked;
    });
    answerSource(script, MvcAsks::Access);
    pressButton(w.BitBtn3);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(labels, (QStringList{L("3/1"), L("3/2"), L("3/3")}));
    EXPECT_EQ(w.Label1->text(), L("3/3"));
    EXPECT_FALSE(w.running());
    for (QPushButton* b : w.jobButtons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.closeButton->isEnabled());
    EXPECT_EQ(focused(), w.BitBtn3);
    EXPECT_TRUE(w.isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_EQ(calls, QStringList{L("accessCustomers")});
  EXPECT_EQ(messages(script), QStringList{L("Bilgi: İşlem Bitti")});
}

// A refusal in the middle of the production chain is shown once, naming the
// row; the jobs after it do not run and "İşlem Bitti" is not said. A source
// that cannot be read is refused the same way, before anything runs.
TEST_P(Morva_CovertWindow, ARefusalEndsTheChainThere) {
  QTemporaryDir empty;
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    fakeJobs(w, [](const QString& job, const MigrationRun&) {
      if (job == L("productionPurchases")) throw UserError(L("FatKod 120: Fatura Yazılamadı...!"), L("Aktarım"));
    });
    answerSource(script, MvcAsks::CatalogueThenAccess);
    pressButton(w.BitBtn12);
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.BitBtn12->isEnabled());
    EXPECT_TRUE(w.isVisible());
    // A folder without the DOS system's tables is refused before any job.
    script.fileName(empty.path());
    pressButton(w.Button1);
  });
  EXPECT_EQ(calls, (QStringList{L("productionItems"), L("productionFirms"), L("productionPurchases")}));
  EXPECT_EQ(messages(script),
            (QStringList{L("Aktarım: FatKod 120: Fatura Yazılamadı...!"),
                         L("FormMorva_Conv: %1 klasöründe .dbf ya da .csv dosyası yok...!")
                             .arg(QDir::toNativeSeparators(empty.path()))}));
}

// The stock ledger's button with its real jobs over one movement table:
// the first run writes the items, the customers and the invoices (which
// find the customers just made) and ends with "İşlem Bitti" alone; the run
// again writes nothing and says so once for the whole chain, before
// "İşlem Bitti".
TEST_P(Morva_CovertWindow, ARunThatFindsEverythingWrittenSaysSoOnce) {
  db->exec(L("UPDATE Sistem SET Kdv=18, Kdv_Durum='Dahil', Arama_Karakter='0', F5_Kayit_Ekle='False', "
             "Bugun='False', Sifir_Alti='İzin Ver', Birim='ADET', Barkod_Tek='False', Stok_Kodu_Ata='False'"));
  db->exec(L("UPDATE Baslangic SET Mus_Sira='True', Stok_Sira='False', Musteri=100"));
  DataModule2->TableSistem.requery();
  registerCommonWindows();
  registerDocumentsWindows();
  registerInvoicesWindows();
  dialogs::Script script;
  QList<QStringList> said;
  withTool(script, [&](TFormMorva_Conv& w) {
    w.openSqlServer = [](const QString&, const QString& catalogue, const QString&,
                         const QString&) -> std::unique_ptr<ImportSource> {
      auto s = std::make_unique<MemorySource>(L("sunucu1/") + catalogue);
      s->table(L("HAREKET"), {L("Belge_No"), L("Tarih"), L("Musteri_Adi"), L("Stok_Kodu"), L("Stok_Adi"), L("Giren"),
                              L("Cikan"), L("Doviz")},
               {{L("A1"), L("03.02.2026"), L("DEFTER MÜŞTERİ"), L("D1"), L("Defter"), 4, 0, L("TL")},
                {L("S1"), L("04.02.2026"), L("DEFTER MÜŞTERİ"), L("D1"), L("Defter"), 0, 1, L("TL")}});
      return s;
    };
    for (int pass = 0; pass < 2; ++pass) {
      const int before = script.shown().size();
      answerSource(script, MvcAsks::CatalogueAndTable);
      pressButton(w.BitBtn7);
      QStringList texts;
      for (int i = before; i < script.shown().size(); ++i)
        if (script.shown()[i].kind == dialogs::Kind::Information || script.shown()[i].kind == dialogs::Kind::Warning ||
            script.shown()[i].kind == dialogs::Kind::Error)
          texts << script.shown()[i].text;
      said << texts;
      EXPECT_EQ(focused(), w.BitBtn7);
    }
  });
  ASSERT_EQ(said.size(), 2);
  EXPECT_EQ(said[0], QStringList{L("İşlem Bitti")});
  EXPECT_EQ(said[1], (QStringList{L("Bu kaynak daha önce aktarılmış."), L("İşlem Bitti")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'D1'")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri WHERE Ad = 'DEFTER MÜŞTERİ'")).toInt(), 1);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem WHERE Ad = 'DEFTER MÜŞTERİ' AND Cari_Kod <> 'X'")).toInt(),
            2);
  const QStringList faults = fixtures::companyInvariants(*db);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
}

// The login: an empty server or catalogue or table is refused with the
// focus on it and the dialog kept; the password typed reaches the source
// and nothing else: no statement on the company connection carries it, and
// neither the workstation's settings nor any file of its folder (the
// SQLite company among them) holds it after the run.
TEST_P(Morva_CovertWindow, TheLoginIsTypedEachRunAndItsPasswordKeptNowhere) {
  const MvcLogin login;
  QStringList statements;
  DataModule1->ADOZNT.statementSeen = [&](const QString& sql, const SqlParams& params) {
    QString all = sql;
    for (const auto& p : params) all += L(" ") + p.second.toString();
    if (all.contains(login.password)) statements << sql;
  };
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    fakeJobs(w);
    script.onDialog([&](QDialog& d) {
      auto* l = qobject_cast<MigrationLoginDialog*>(&d);
      EXPECT_NE(l, nullptr);
      if (!l) return int(QDialog::Rejected);
      showActive(l);
      const struct {
        QLineEdit* box;
        const char* text;
      } refusals[] = {{l->server, "Sunucu Adı Boş Olamaz...!"},
                      {l->catalogue, "Katalog Adı Boş Olamaz...!"},
                      {l->table, "Tablo Adı Boş Olamaz...!"}};
      for (const auto& r : refusals) {
        const int before = script.shown().size();
        press(Qt::Key_Return);
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(script.shown().size(), before + 1);
        if (script.shown().size() > before) EXPECT_EQ(script.shown().last().text, L(r.text));
        EXPECT_EQ(focused(), r.box);
        typeIntoFocus(r.box == l->server ? login.server : r.box == l->catalogue ? login.catalogue : login.table);
      }
      l->user->setFocus();
      typeIntoFocus(login.user);
      press(Qt::Key_Tab);
      typeIntoFocus(login.password);
      press(Qt::Key_Return);
      return l->result();
    });
    pressButton(w.BitBtn7);
    // The next run asks again, nothing filled in.
    script.onDialog([&](QDialog& d) {
      auto* l = qobject_cast<MigrationLoginDialog*>(&d);
      EXPECT_NE(l, nullptr);
      if (!l) return int(QDialog::Rejected);
      for (QLineEdit* e : {l->server, l->catalogue, l->user, l->password, l->table})
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
      return int(QDialog::Rejected);
    });
    press(Qt::Key_Space);
  });
  DataModule1->ADOZNT.statementSeen = nullptr;
  EXPECT_EQ(passwords, QStringList{login.password});
  EXPECT_EQ(calls.size(), 4);
  EXPECT_EQ(statements, QStringList());

  workstation::settings().sync();
  QStringList holding;
  const QByteArray utf8 = login.password.toUtf8();
  const QByteArray utf16(reinterpret_cast<const char*>(login.password.utf16()), login.password.size() * 2);
  for (QDirIterator it(workstation::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    if (bytes.contains(utf8) || bytes.contains(utf16)) holding << f.fileName();
  }
  EXPECT_EQ(holding, QStringList());
  EXPECT_TRUE(QFileInfo(workstation::settings().fileName())
                  .absoluteFilePath()
                  .startsWith(QFileInfo(workstation::home()).absoluteFilePath()));
}

// The Access customers of BitBtn3 brought over through the window from a
// real file: a card per new code with its name, address and tax data; the
// empty code and the customer already here passed over; run again, nothing
// is written twice and the tool says the file was brought over before.
TEST_P(Morva_CovertWindow, AccessCustomersComeOverOnceThroughTheWindow) {
  db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Doviz) VALUES ('M3', 'M3', 'ESKİ', 'TL')"));
  const QString path = files.filePath(L("BalmoStok.mdb"));
  using fixtures::JetType;
  fixtures::writeJetFile(path, L("CARI"),
                         {{L("MUSKODU"), JetType::Text},
                          {L("MUSADI"), JetType::Text},
                          {L("ADRES1"), JetType::Text},
                          {L("SEHIR"), JetType::Text},
                          {L("V_DAIRESI"), JetType::Text},
                          {L("V_NO"), JetType::Text}},
                         {{L("M1"), L("BİRİNCİ"), L("ÇARŞI 1"), L("İZMİR"), L("KONAK"), L("1234567890")},
                          {QString(), L("ADSIZ"), QString(), QString(), QString(), QString()},
                          {L("M2"), L("İKİNCİ"), QString(), L("ANKARA"), QString(), QString()},
                          {L("M3"), L("YENİ AD"), QString(), QString(), QString(), QString()}});
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    for (int run = 0; run < 2; ++run) {
      script.fileName(path);
      pressButton(w.BitBtn3);
      EXPECT_EQ(w.Label1->text(), L("4/4"));
    }
  });
  EXPECT_EQ(messages(script), (QStringList{L("Bilgi: İşlem Bitti"), L("Bilgi: Bu kaynak daha önce aktarılmış."),
                                           L("Bilgi: İşlem Bitti")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri")).toInt(), 3);
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("BİRİNCİ"));
  EXPECT_EQ(db->scalar(L("SELECT Il FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("İZMİR"));
  EXPECT_EQ(db->scalar(L("SELECT Vergi_no FROM Musteri WHERE Musteri_No = 'M1'")).toString(), L("1234567890"));
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No = 'M2'")).toString(), L("İKİNCİ"));
  EXPECT_EQ(db->scalar(L("SELECT Ad FROM Musteri WHERE Musteri_No = 'M3'")).toString(), L("ESKİ"));
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
}

void mvcTestWrite(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A .dbf table of text columns written with shapelib, its rows as the bytes
// the file holds.
void mvcTestWriteDbf(const QString& path, const QList<QByteArray>& columns, const QList<QList<QByteArray>>& rows) {
  DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
  ASSERT_NE(h, nullptr);
  for (const QByteArray& c : columns) DBFAddField(h, c.constData(), FTString, 30, 0);
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) DBFWriteStringAttribute(h, r, c, rows[r][c].constData());
  DBFClose(h);
}

// The DOS firms of a folder a spreadsheet saved, through the window: an
// address of two lines in quotes and a name with doubled quotes come over
// whole, the city and phone after them in their places, and no card is
// made of the address's second line. Run again, nothing is written and the
// tool says the source was brought over before.
TEST_P(Morva_CovertWindow, AFirmsAddressOfTwoLinesComesOverWhole) {
  const QString dir = files.filePath(L("excel"));
  ASSERT_TRUE(QDir().mkpath(dir));
  mvcTestWrite(dir + L("/FIRMA.csv"), L("FIRMA_KOD;FIR_ADI;ADR1;SEHIR;TEL1\r\n"
                                        "F1;\"ÖZ \"\"GÜVEN\"\" TİC.\";\"Atatürk Cad. No 5\nkat 2\";Bursa;2241234567\r\n"
                                        "F2;İKİNCİ;Çarşı;İzmir;2321112233\r\n")
                                          .toUtf8());
  mvcTestWrite(dir + L("/CARI.csv"), "FIRMA_KOD\r\n");
  const int before = db->scalar(L("SELECT COUNT(*) FROM Musteri")).toInt();
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    for (int run = 0; run < 2; ++run) {
      script.fileName(dir);
      pressButton(w.Button1);
    }
  });
  EXPECT_EQ(messages(script), (QStringList{L("Bilgi: İşlem Bitti"), L("Bilgi: Bu kaynak daha önce aktarılmış."),
                                           L("Bilgi: İşlem Bitti")}));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri")).toInt(), before + 2);
  const auto customer = [&](const char* no, const char* column) {
    return db->scalar(L("SELECT %1 FROM Musteri WHERE Musteri_No = :n").arg(L(column)), {{L("n"), L(no)}}).toString();
  };
  EXPECT_EQ(customer("F1", "Ad"), L("ÖZ \"GÜVEN\" TİC."));
  EXPECT_EQ(customer("F1", "Adres1"), L("ATATÜRK CAD. NO 5\nKAT 2"));
  EXPECT_EQ(customer("F1", "Il"), L("BURSA"));
  EXPECT_EQ(customer("F1", "Tel"), L("2241234567"));
  EXPECT_EQ(customer("F2", "Il"), L("İZMİR"));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri WHERE Ad = 'BURSA' OR Musteri_No LIKE '%kat%'")).toInt(), 0);
  EXPECT_EQ(fixtures::companyInvariants(*db), QStringList());
}

// A DOS folder with a broken table, through the window: the job is refused
// before it writes anything, the message naming the file and the line or
// record, whether the broken table is the first the job reads or the second.
TEST_P(Morva_CovertWindow, ABrokenTableIsRefusedBeforeTheJobWritesAnything) {
  const QByteArray firms = "FIRMA_KOD;FIR_ADI;SEHIR\r\nF1;BIR;BURSA\r\nF2;IKI;IZMIR\r\n";
  struct Case {
    const char* name;
    QByteArray firma, cari;  // .csv files; none of them: .dbf tables, FIRMA cut short
    const char* broken;      // the file refused
    const char* message;     // after "<path> dosyası "
  };
  const Case cases[] = {
      {"a firm table cut inside a quote", firms + "F3;\"YARIM", "FIRMA_KOD\r\n", "FIRMA.csv",
       "okunamadı: 4. satırda açılan tırnak dosyanın sonuna kadar kapanmıyor (dosya yarım kalmış olabilir)."},
      {"a short line in the movements", firms, "FIRMA_KOD;TUTAR\r\nF1;10\r\nF9\r\n", "CARI.csv",
       "okunamadı: 3. satırdaki kayıtta 1 alan var, başlık satırında 2 sütun var."},
      {"a firm table cut short",
       {},
       {},
       "FIRMA.dbf",
       "açılamadı: başlığında 3 kayıt yazıyor, dosya 3. kayıtta kesiliyor (dosya yarım kalmış olabilir)."},
  };
  const int before = db->scalar(L("SELECT COUNT(*) FROM Musteri")).toInt();
  dialogs::Script script;
  QStringList expected;
  QTemporaryDir folders;
  withTool(script, [&](TFormMorva_Conv& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const QString dir = folders.filePath(L(c.name));
      ASSERT_TRUE(QDir().mkpath(dir));
      if (c.firma.isEmpty()) {
        // shapelib writes the ending in lower case.
        const QString dbf = dir + L("/FIRMA.dbf");
        mvcTestWriteDbf(dbf, {"FIRMA_KOD", "FIR_ADI"}, {{"F1", "BIR"}, {"F2", "IKI"}, {"F3", "UC"}});
        mvcTestWriteDbf(dir + L("/CARI.dbf"), {"FIRMA_KOD"}, {{"F1"}});
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() - 20));  // the third record and the end-of-file mark
      } else {
        mvcTestWrite(dir + L("/FIRMA.csv"), c.firma);
        mvcTestWrite(dir + L("/CARI.csv"), c.cari);
      }
      expected << L("Uyarı: %1/%2 dosyası %3").arg(dir, L(c.broken), L(c.message));
      script.fileName(dir);
      pressButton(w.Button1);
      EXPECT_EQ(focused(), w.Button1);
    }
  });
  EXPECT_EQ(messages(script), expected);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Musteri")).toInt(), before);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Migration_Keys")).toInt(), 0);
}

// The dialogs a button asks its file or folder with, as the tool opens
// them: the program's own, every text of them Turkish, the labels, buttons,
// tool tips, column titles, places and file kinds; the choice made there
// goes to the job.
TEST_P(Morva_CovertWindow, TheFileAndFolderDialogsSpeakTurkish) {
  const QStringList english{L("Look in"),    L("File name"), L("Files of type"), L("Directory"), L("Open"),
                            L("Choose"),     L("Cancel"),    L("Back"),          L("Forward"),   L("Parent"),
                            L("New Folder"), L("List View"), L("Detail View"),   L("Name"),      L("Size"),
                            L("Type"),       L("Kind"),      L("Date Modified"), L("Computer"),  L("Recent")};
  // The texts the dialog shows: labels, buttons and their tool tips, the
  // kinds of file, the places and the list's column titles.
  const auto texts = [](QFileDialog& d) {
    d.show();
    QApplication::processEvents();
    QStringList out;
    for (QLabel* l : d.findChildren<QLabel*>())
      if (l->isVisible() && !l->text().isEmpty()) out << l->text();
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      if (!b->text().isEmpty()) out << b->text();
      if (!b->toolTip().isEmpty()) out << b->toolTip();
    }
    if (auto* kinds = d.findChild<QComboBox*>(L("fileTypeCombo")))
      for (int i = 0; i < kinds->count(); ++i) out << kinds->itemText(i);
    // The places but the home folder, which is named as it is named.
    if (auto* places = d.findChild<QListView*>(L("sidebar")))
      for (int i = 0; i < places->model()->rowCount(); ++i)
        if (const QString place = places->model()->index(i, 0).data().toString(); place != QDir::home().dirName())
          out << place;
    if (auto* tree = d.findChild<QTreeView*>(L("treeView")))
      for (int i = 0; i < tree->model()->columnCount(); ++i)
        out << tree->model()->headerData(i, Qt::Horizontal).toString();
    d.hide();
    return out;
  };
  QStringList access, folder;
  dialogs::Script script;
  withTool(script, [&](TFormMorva_Conv& w) {
    fakeJobs(w);
    script.fileDialog([&](QFileDialog& d) {
      EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
      access = texts(d);
      return std::optional<QString>(mdb());
    });
    pressButton(w.BitBtn3);
    script.fileDialog([&](QFileDialog& d) {
      EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
      folder = texts(d);
      return std::optional<QString>(csvFolder());
    });
    pressButton(w.Button1);
  });
  EXPECT_EQ(calls, (QStringList{L("accessCustomers"), L("dosFirms")}));
  for (const char* t : {"Konum:", "Dosya Adı:", "Dosya Türü:", "Aç", "İptal", "Geri", "İleri", "Üst Dizin",
                        "Yeni Klasör Oluştur", "Liste Görünümü", "Ayrıntılı Görünüm", "Ad", "Boyut",
                        "Değiştirilme Tarihi", "Bilgisayar", "Access Dosyaları (*.mdb)", "Tüm Dosyalar (*.*)"})
    EXPECT_TRUE(access.contains(L(t))) << t << ": " << access.join(L(" | ")).toStdString();
  for (const char* t : {"Konum:", "Klasör:", "Tamam", "&Kapat", "Geri", "Üst Dizin", "Ad", "Bilgisayar"})
    EXPECT_TRUE(folder.contains(L(t))) << t << ": " << folder.join(L(" | ")).toStdString();
  for (const QStringList* shown : {&access, &folder})
    for (const QString& text : *shown)
      for (const QString& word : english) EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << text.toStdString();
  EXPECT_EQ(messages(script), (QStringList{L("Bilgi: İşlem Bitti"), L("Bilgi: İşlem Bitti")}));
}

BALMO_ON_BOTH_ENGINES(Morva_CovertWindow);

}  // namespace
