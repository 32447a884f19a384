// The account statement window opened by the main window's commands, on a
// whole company of each engine: which ledger rows each mode and choice
// lists and in what order, codes that hold a quote and "%", the
// carry-forward under a date range, the local-currency statement, the
// refusals, the files it writes and the mail of one account's statement.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "accounts/AccountsWindows.h"
#include "accounts/Cari_Ara.h"
#include "accounts/DevirCariDokum.h"
#include "accounts/DevirliCariDokum.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/TestHttpServer.h"
#include "fixtures/WindowKeys.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"

namespace {

class DevirCariDokum : public CompanyTest {
 protected:
  DevirCariDokum() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    Fiyat_Formati = L("#,##0.00");
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=:f"), {{L("f"), templates.path()}});
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1)"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('USD', 30)"));
    db->exec(L("UPDATE Ana_Sistem2 SET Firma_Adi='TEST FİRMA Ş.T.İ.', Mail_Sistem_Adresi='FRM-7', "
               "Mail_Servis_Adresi=:s"),
             {{L("s"), server.address()}});
    for (const char* kod : {"A1", "B2", "A'B%"})
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES (:k, 'AD', 'SOYAD')"), {{L("k"), L(kod)}});
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
  }
  void TearDown() override {
    if (frame) {
      dialogs::Script quiet;
      for (QWidget* w : frame->childWindows()) w->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete frame;
      frame = nullptr;
    }
    windows::clearRegistry();
    Fiyat_Formati.clear();
    CompanyTest::TearDown();
  }

  // A ledger row; the local-currency twins at the currency's rate.
  void row(const char* kod, const char* doviz, const QDate& tarih, double borc, double alacak, const char* aciklama,
           const char* kayitTur = "K", const char* tur = "Cari", const char* ozel = "") {
    const double kur = QLatin1String(doviz) == QLatin1String("USD") ? 30 : 1;
    db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Tarih, Vade, Borc, Alacak, Borc_TL, Alacak_TL, Aciklama, "
               "Kayit_Tur, Tur, Ozel_Kod) VALUES (:k, :d, :t, :t, :b, :a, :btl, :atl, :ac, :kt, :tur, :oz)"),
             {{L("k"), L(kod)},
              {L("d"), L(doviz)},
              {L("t"), QDateTime(tarih, QTime(10, 30))},
              {L("b"), borc},
              {L("a"), alacak},
              {L("btl"), borc * kur},
              {L("atl"), alacak * kur},
              {L("ac"), L(aciklama)},
              {L("kt"), L(kayitTur)},
              {L("tur"), L(tur)},
              {L("oz"), L(ozel)}});
  }
  // Two accounts in two currencies, a sub-ledger row, a cash-paid invoice row
  // and a cheque row.
  void ledger() {
    row("B2", "TL", QDate(2024, 1, 5), 100, 0, "b2-tl");
    row("A1", "TL", QDate(2024, 1, 9), 0, 40, "a1-tl-2");
    row("A1", "TL", QDate(2024, 1, 2), 250, 0, "a1-tl-1");
    row("A1", "USD", QDate(2024, 1, 3), 10, 0, "a1-usd");
    row("A1", "TL", QDate(2024, 1, 4), 70, 0, "a1-muavin", "M");
    row("B2", "TL", QDate(2024, 1, 6), 0, 30, "b2-cek", "K", "Çek");
  }

  TFormDevirCariDokum* open(const char* command = "DevirliCariDkm1Click") {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(0, 0, 1024, 700);
      showActive(frame);
    }
    EXPECT_TRUE(frame->runCommand(L(command)));
    for (QWidget* w : frame->childWindows())
      if (auto* s = qobject_cast<TFormDevirCariDokum*>(w)) return s;
    ADD_FAILURE() << "no statement window";
    return nullptr;
  }
  // The descriptions of the rows the statement lists, in its order.
  static QStringList listed(TFormDevirCariDokum& w) {
    dialogs::Script script;
    EXPECT_TRUE(w.Extre_Hazirla(L("Hazirla")));
    QStringList out;
    const DevirliCariDokum* p = w.hazirlanan();
    if (!p) return out;
    for (int r = 0; r < p->rowCount(); ++r) out << p->value(r, L("Aciklama")).toString();
    return out;
  }
  static void range(TFormDevirCariDokum& w, const QDate& a, const QDate& b) {
    w.CheckBox1->setCheckState(Qt::PartiallyChecked);
    w.DateTimePicker1->setDate(a);
    w.DateTimePicker2->setDate(b);
  }
  static void code(TFormDevirCariDokum& w, const char* kod) {
    w.Edit1->setText(L(kod));
    w.Edit4->setText(L(kod));
  }
  // The company's own statement template, so the outputs do not hang on
  // the shipped ones.
  void companyTemplate(const char* name) {
    ASSERT_TRUE(QFile::copy(L(":/templates/Muavin.kreport"), templates.filePath(L(name) + L(".kreport"))));
  }
  static QStringList shown(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) out << s.caption + L(": ") + s.text;
    return out;
  }

  QTemporaryDir templates;
  TestHttpServer server;
  TFormAnaForm* frame = nullptr;
};
BALMO_ON_BOTH_ENGINES(DevirCariDokum);

}  // namespace

// The three commands: caption, mode, the initial criteria, and the statement
// command's item disabled while a statement window is open.
TEST_P(DevirCariDokum, CommandsOpenTheirModes) {
  const struct {
    const char* command;
    const char* caption;
    const char* mode;
  } cases[] = {{"DevirliCariDkm1Click", "Devirli Cari Döküm", ""},
               {"MuavinDefter1Click", "Muavin Defter", "Muavin"},
               {"dxBarButton9Click", "Adat Defteri", "Adat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFormDevirCariDokum* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    EXPECT_EQ(w->Label7->text(), L(c.mode));
    EXPECT_EQ(w->CheckBox1->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(w->DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(w->ComboBox2->currentText(), L("Cari"));
    EXPECT_FALSE(w->CheckBox4->isChecked());
    EXPECT_TRUE(w->RadioHepsi->isChecked());
    EXPECT_EQ(w->Edit8->text(), L("Mail Adresini Yazınız"));
    QStringList kur;
    for (int i = 0; i < w->ComboBox1->count(); ++i) kur << w->ComboBox1->itemText(i);
    EXPECT_EQ(kur, (QStringList{L("Hepsi"), L("TL"), L("USD"), L("TL ye Çevir")}));
    EXPECT_EQ(w->ComboBox1->currentText(), L("TL"));
    if (*c.mode == 0) {
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite)
        w->window()->grab().save(QString::fromLocal8Bit(dir) + L("/DevirCariDokum.png"));
    }
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Which rows each choice lists and in which order.
TEST_P(DevirCariDokum, RowsOfEachChoice) {
  ledger();
  const struct {
    const char* name;
    const char* command;
    const char* kur;
    const char* kind;
    QRadioButton* TFormDevirCariDokum::*secim;
    QStringList rows;
  } cases[] = {
      // Currency, account, date; no "M" row, no cheque row.
      {"all",
       "DevirliCariDkm1Click",
       "Hepsi",
       "Cari",
       &TFormDevirCariDokum::RadioHepsi,
       {L("a1-tl-1"), L("a1-tl-2"), L("b2-tl"), L("a1-usd")}},
      {"debit",
       "DevirliCariDkm1Click",
       "Hepsi",
       "Cari",
       &TFormDevirCariDokum::RadioBorclular,
       {L("a1-tl-1"), L("b2-tl"), L("a1-usd")}},
      {"credit", "DevirliCariDkm1Click", "TL", "Cari", &TFormDevirCariDokum::RadioAlacaklilar, {L("a1-tl-2")}},
      // The sub-ledger keeps "M" and drops "K".
      {"sub-ledger", "MuavinDefter1Click", "Hepsi", "Cari", &TFormDevirCariDokum::RadioHepsi, {L("a1-muavin")}},
      // A cheque counts only while its card is in the portfolio (none is).
      {"cheques",
       "DevirliCariDkm1Click",
       "TL",
       "Cari+Çek+Senet",
       &TFormDevirCariDokum::RadioHepsi,
       {L("a1-tl-1"), L("a1-tl-2"), L("b2-tl")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormDevirCariDokum* w = open(c.command);
    ASSERT_NE(w, nullptr);
    w->ComboBox1->setCurrentText(L(c.kur));
    w->ComboBox2->setCurrentText(L(c.kind));
    (w->*c.secim)->setChecked(true);
    EXPECT_EQ(listed(*w), c.rows);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Codes, special code and currency are bound: a code holding a quote and
// "%" finds its own rows and no other.
TEST_P(DevirCariDokum, TypedValuesAreBound) {
  ledger();
  row("A'B%", "TL", QDate(2024, 1, 7), 5, 0, "quoted", "K", "Cari", "X'1");
  row("A'B%", "TL", QDate(2024, 1, 8), 6, 0, "other-special", "K", "Cari", "X2");
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  code(*w, "A'B%");
  w->ComboBox1->setCurrentText(L("Hepsi"));
  EXPECT_EQ(listed(*w), (QStringList{L("quoted"), L("other-special")}));
  w->Edit7->setText(L("X'1"));
  EXPECT_EQ(listed(*w), QStringList{L("quoted")});
  const TFormDevirCariDokum::Conditions k = w->Kosullar();
  EXPECT_FALSE(k.W.contains(L("A'B"))) << k.W.toStdString();
  EXPECT_FALSE(k.W.contains(L("X'1"))) << k.W.toStdString();
}

// With "Devir" under a date range, an account's first row carries the
// balance of its rows before the range; "Devir" ticks the date box greyed.
TEST_P(DevirCariDokum, CarryForwardUnderADateRange) {
  ledger();
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  w->CheckBox4->setChecked(true);
  EXPECT_EQ(w->CheckBox1->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(w->CheckBox1->text(), L("Tarih"));
  w->CheckBox1->click();  // stays greyed while "Devir" is ticked
  EXPECT_EQ(w->CheckBox1->checkState(), Qt::PartiallyChecked);
  w->DateTimePicker1->setDate(QDate(2024, 1, 5));
  w->DateTimePicker2->setDate(QDate(2024, 1, 9));  // the last day whole (a1-tl-2 is at 10:30)
  EXPECT_EQ(listed(*w), (QStringList{L("a1-tl-2"), L("b2-tl")}));
  const DevirliCariDokum* p = w->hazirlanan();
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->value(0, L("Kalan")).toDouble(), 250 - 40);  // the "M" row left out
  EXPECT_DOUBLE_EQ(p->value(1, L("Kalan")).toDouble(), 100);
  EXPECT_EQ(w->Sablon(), L("Devirli_Extra"));
}

// The local-currency entry: one balance per account over its currencies in
// local amounts, ordered by account and date; "Devir" runs with it.
TEST_P(DevirCariDokum, LocalCurrencyStatement) {
  ledger();
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setCurrentText(L("TL ye Çevir"));
  EXPECT_EQ(listed(*w), (QStringList{L("a1-tl-1"), L("a1-usd"), L("a1-tl-2"), L("b2-tl")}));
  const DevirliCariDokum* p = w->hazirlanan();
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->value(2, L("Kalan")).toDouble(), 250 + 300 - 40);
  EXPECT_EQ(w->Sablon(), L("TLExtra"));
  w->CheckBox4->setChecked(true);
  range(*w, QDate(2024, 1, 4), QDate(2024, 1, 31));
  EXPECT_EQ(listed(*w), (QStringList{L("a1-tl-2"), L("b2-tl")}));
  EXPECT_DOUBLE_EQ(w->hazirlanan()->value(0, L("Kalan")).toDouble(), 250 + 300 - 40);
}

// "Devir" with every currency is refused before anything is built.
TEST_P(DevirCariDokum, CarryForwardNeedsACurrency) {
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setCurrentText(L("Hepsi"));
  w->CheckBox4->setChecked(true);
  dialogs::Script script;
  EXPECT_FALSE(w->Extre_Hazirla(L("Hazirla")));
  EXPECT_EQ(shown(script), QStringList{L("Cari: Döviz Türünü Belirlemeden İşlem Yapamazsınız...!")});
  EXPECT_EQ(w->hazirlanan(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);
}

// The code pickers: the first sets the range to one account, a cancelled
// first leaves the last code; F5 in the code box opens the picker. The keys
// that move the focus: Enter, Up and Down.
TEST_P(DevirCariDokum, CodePickers) {
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  const auto choose = [](const char* kod) {
    return [kod](QDialog& d) {
      auto& picker = dynamic_cast<TFormCari_Ara&>(d);
      showActive(&picker);
      picker.Edit1->setFocus();
      typeIntoFocus(L(kod));
      press(Qt::Key_Return);
      return picker.result();
    };
  };
  {
    dialogs::Script script;
    script.onDialog(choose("B2"));
    showActive(w, w->Edit1);
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_EQ((QStringList{w->Edit1->text(), w->Edit2->text(), w->Edit4->text(), w->Edit6->text()}),
            (QStringList{L("B2"), L("AD"), L("B2"), L("SOYAD")}));
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) { return int(QDialog::Rejected); });
    w->BitBtn1->click();
  }
  EXPECT_EQ((QStringList{w->Edit1->text(), w->Edit2->text(), w->Edit4->text()}),
            (QStringList{QString(), QString(), L("B2")}));
  // A cancelled last code clears the last code's three boxes.
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w->BitBtn5->click();
  }
  EXPECT_EQ((QStringList{w->Edit4->text(), w->Edit5->text(), w->Edit6->text()}),
            (QStringList{QString(), QString(), QString()}));
  // Enter moves on like Tab; entering the mail box clears its hint.
  showActive(w, w->Edit7);
  press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->CheckBox4);
  // Up and Down move back and on; with Ctrl they do not.
  press(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), w->Edit7);
  press(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), w->Edit7);
  press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), w->CheckBox4);
  w->Edit8->setFocus();
  EXPECT_TRUE(w->Edit8->text().isEmpty());
}

// Each refusal of the mail command, with nothing sent and no file left.
TEST_P(DevirCariDokum, MailRefusals) {
  ledger();
  const struct {
    const char* name;
    const char* first;
    const char* last;
    const char* address;
    bool settings;
    const char* message;
  } cases[] = {
      {"no code", "", "", "a@b.com", true, "Mail Gönderim İşlemini Tek Bir Hesap İçin Yapabilirsiniz"},
      {"two codes", "A1", "B2", "a@b.com", true, "Mail Gönderim İşlemini Tek Bir Hesap İçin Yapabilirsiniz"},
      {"no settings", "A1", "A1", "a@b.com", false, "Mail Gönderim Ayarlarınız Yapılmamış Olabilir"},
      {"no at sign", "A1", "A1", "ab.com", true, "Mail Gönderim İçin Mail Adresini Girmelisiniz...!"},
      {"no full stop", "A1", "A1", "a@bcom", true, "Mail Gönderim İçin Mail Adresini Girmelisiniz...!"},
      {"the hint", "A1", "A1", "Mail Adresini Yazınız", true, "Mail Gönderim İçin Mail Adresini Girmelisiniz...!"},
  };
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("UPDATE Ana_Sistem2 SET Mail_Sistem_Adresi=:m"), {{L("m"), c.settings ? L("FRM-7") : QString()}});
    DataModule1->ADOQueryAna_Sistem2.close();
    w->Edit1->setText(L(c.first));
    w->Edit4->setText(L(c.last));
    w->Edit8->setText(L(c.address));
    dialogs::Script script;
    EXPECT_FALSE(w->BitBtn8Click());
    EXPECT_EQ(shown(script), QStringList{L("Mail Gönderim: ") + L(c.message)});
  }
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_TRUE(QDir(TDataModule4::mailFolder()).entryList(QDir::Files).isEmpty());
}

// A sent statement: a non-empty PDF of a safe name in the mail folder, sent
// with its subject and recipient, removed once the relay took it; kept when
// the relay refused it.
TEST_P(DevirCariDokum, MailSendsThePdfAndRemovesIt) {
  ledger();
  companyTemplate("Extra");
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  code(*w, "A1");
  w->Edit8->setText(L("cari@musteri.com.tr"));
  {
    dialogs::Script script;
    EXPECT_TRUE(w->BitBtn8Click());
  }
  ASSERT_EQ(server.requests().size(), 1);
  const auto parts = TestHttpServer::formParts(server.requests()[0]);
  QByteArray pdf, konu, kime;
  QString name;
  for (const auto& field : parts) {
    if (!field.fileName.isEmpty()) {
      pdf = field.body;
      name = QString::fromUtf8(field.fileName);
    }
    if (field.name == "Konu") konu = field.body;
    if (field.name == "Kime1") kime = field.body;
  }
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(QString::fromUtf8(konu), L("Hesap Extresi"));
  EXPECT_EQ(QString::fromUtf8(kime), L("cari@musteri.com.tr"));
  EXPECT_TRUE(QRegularExpression(L("^[A-Za-z0-9_-]+\\.pdf$")).match(name).hasMatch()) << name.toStdString();
  EXPECT_TRUE(name.startsWith(L("TEST-FIRMA-S-T-I--EXTRE-BALMO-TICARI-"))) << name.toStdString();
  EXPECT_EQ(QFileInfo(w->sonMailDosyasi()).absolutePath(), QFileInfo(TDataModule4::mailFolder()).absoluteFilePath());
  EXPECT_FALSE(QFile::exists(w->sonMailDosyasi()));

  server.answer(500, "Hata");
  {
    dialogs::Script script;
    EXPECT_FALSE(w->BitBtn8Click());
  }
  EXPECT_TRUE(QFile::exists(w->sonMailDosyasi()));
  EXPECT_GT(QFileInfo(w->sonMailDosyasi()).size(), 0);
}

// The exports: CSV with ";", the plain text, a non-empty PDF; a cancelled
// dialog writes nothing.
TEST_P(DevirCariDokum, ExportsWriteTheirFiles) {
  ledger();
  companyTemplate("Extra");
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox1->setCurrentText(L("Hepsi"));
  QTemporaryDir out;
  const struct {
    QPushButton* TFormDevirCariDokum::*button;
    const char* file;
  } cases[] = {{&TFormDevirCariDokum::BitBtn6, "ekstre"},  // the extension is added
               {&TFormDevirCariDokum::BitBtn7, "ekstre.TXT"},
               {&TFormDevirCariDokum::BitBtn9, "ekstre.PDF"}};
  for (const auto& c : cases) {
    dialogs::Script script;
    script.fileName(out.filePath(L(c.file)));
    (w->*c.button)->click();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  QFile csv(out.filePath(L("ekstre.CSV")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString csvText = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(csvText.contains(L("a1-tl-1"))) << csvText.toStdString();
  EXPECT_TRUE(csvText.contains(QLatin1Char(';')));
  QFile txt(out.filePath(L("ekstre.TXT")));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(L("b2-tl")));
  QFile pdf(out.filePath(L("ekstre.PDF")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

  dialogs::Script script;
  script.fileName(std::nullopt);
  EXPECT_FALSE(w->Extre_Hazirla(L("PDF")));
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3);
}

// The template of each mode and choice, and the date box's states: unticked,
// ticked on the due date, greyed on the posting date.
TEST_P(DevirCariDokum, TemplatesAndDateKinds) {
  const struct {
    const char* command;
    bool local;
    bool devir;
    const char* sablon;
  } cases[] = {{"DevirliCariDkm1Click", false, false, "Extra"}, {"DevirliCariDkm1Click", false, true, "Devirli_Extra"},
               {"DevirliCariDkm1Click", true, true, "TLExtra"}, {"MuavinDefter1Click", false, true, "Muavin"},
               {"MuavinDefter1Click", true, false, "TLExtra"},  {"dxBarButton9Click", false, false, "Adat"},
               {"dxBarButton9Click", true, false, "TLAdat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.sablon);
    TFormDevirCariDokum* w = open(c.command);
    ASSERT_NE(w, nullptr);
    w->ComboBox1->setCurrentText(c.local ? L("TL ye Çevir") : L("USD"));
    w->CheckBox4->setChecked(c.devir);
    EXPECT_EQ(w->Sablon(), L(c.sablon));
    EXPECT_EQ(w->yerelPara(), c.local);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  QStringList seen;
  for (int i = 0; i < 3; ++i) {
    w->CheckBox1->click();
    seen << w->CheckBox1->text() + L(":") + QString::number(w->CheckBox1->checkState());
  }
  EXPECT_EQ(seen, (QStringList{L("Vade:2"), L("Tarih:1"), L("Vade:0")}));
  w->CheckBox1->click();
  EXPECT_TRUE(w->Kosullar().W.startsWith(L("Vade>=:Tarih and Vade<:Tarih1"))) << w->Kosullar().W.toStdString();
}

// F11 previews the carry-forward statement through the shipped template: the
// carry line of each account and the balance running on from it; Esc closes
// the window and gives the "Hesap Extrası" command back.
TEST_P(DevirCariDokum, PreviewKeyShowsTheCarryAndEscCloses) {
  ledger();
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(frame->dxBarManager1->isEnabled(L("DevirliCariDkm1Click")));
  w->CheckBox4->setChecked(true);
  range(*w, QDate(2024, 1, 5), QDate(2024, 1, 31));

  QTemporaryDir out;
  const QString file = out.filePath(L("onizleme.txt"));
  int previews = 0;
  {
    dialogs::Script script;
    script.fileName(file);
    script.onDialog([&](QDialog& d) {
      ++previews;
      if (auto* b = d.findChild<QPushButton*>(L("disaAktar"))) b->click();
      return int(QDialog::Accepted);
    });
    showActive(w, w->Edit7);
    press(Qt::Key_F11);
  }
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(w->hazirlanan(), nullptr);  // the printer lives only for the command
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // A1 carries 250 (the "M" row left out) into -40; B2 carries nothing.
  for (const char* shown : {"DEVREDEN YEKÜN...:", "250,00", "210,00", "a1-tl-2", "b2-tl", "100,00"})
    EXPECT_TRUE(text.contains(L(shown))) << shown << "\n" << text.toStdString();
  for (const char* left : {"a1-tl-1", "a1-muavin", "a1-usd", "320,00"})
    EXPECT_FALSE(text.contains(L(left))) << left << "\n" << text.toStdString();

  showActive(w, w->Edit7);
  press(Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* c : frame->childWindows()) EXPECT_EQ(qobject_cast<TFormDevirCariDokum*>(c), nullptr);
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("DevirliCariDkm1Click")));
}

// "Cari+Çek+Senet": cheque and note rows count while their card is in the
// portfolio, in the listed rows and in the carried balance alike.
TEST_P(DevirCariDokum, ChequesCountWhileInThePortfolio) {
  ledger();
  for (const auto& [portfoy, tur] : {std::pair{"P-1", "P"}, std::pair{"P-2", "T"}, std::pair{"P-3", "P"}})
    db->exec(L("INSERT INTO Portfoy (Portfoy, Tur) VALUES (:p, :t)"), {{L("p"), L(portfoy)}, {L("t"), L(tur)}});
  row("A1", "TL", QDate(2024, 1, 3), 0, 11, "cek-elde", "K", "Çek");
  row("A1", "TL", QDate(2024, 1, 4), 0, 13, "cek-ciro", "K", "Çek");
  row("A1", "TL", QDate(2024, 1, 12), 0, 17, "senet-elde", "K", "Senet");
  db->exec(L("UPDATE GCari SET Portfoy='P-1' WHERE Aciklama='cek-elde'"));
  db->exec(L("UPDATE GCari SET Portfoy='P-2' WHERE Aciklama IN ('cek-ciro', 'b2-cek')"));
  db->exec(L("UPDATE GCari SET Portfoy='P-3' WHERE Aciklama='senet-elde'"));
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  w->ComboBox2->setCurrentText(L("Cari+Çek+Senet"));
  code(*w, "A1");
  EXPECT_EQ(listed(*w), (QStringList{L("a1-tl-1"), L("cek-elde"), L("a1-tl-2"), L("senet-elde")}));

  w->CheckBox4->setChecked(true);
  range(*w, QDate(2024, 1, 5), QDate(2024, 1, 31));
  EXPECT_EQ(listed(*w), (QStringList{L("a1-tl-2"), L("senet-elde")}));
  const DevirliCariDokum* p = w->hazirlanan();
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->value(0, L("SUMOFAlacak")).toDouble(), 11);
  EXPECT_DOUBLE_EQ(p->value(1, L("Kalan")).toDouble(), 250 - 11 - 40 - 17);
}

// "Rapor Düzenle" opens the statement's template whatever the mode (local
// currency, carry-forward, plain), without building the statement, and
// saves a shipped one as the company's own.
TEST_P(DevirCariDokum, DesignOpensTheStatementTemplate) {
  const struct {
    const char* command;
    const char* kur;
    bool devir;
    const char* saved;
  } cases[] = {{"dxBarButton9Click", "TL ye Çevir", false, "TLExtra.kreport"},
               {"dxBarButton9Click", "USD", true, "Devirli_Extra.kreport"},
               {"MuavinDefter1Click", "USD", false, "Extra.kreport"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    TFormDevirCariDokum* w = open(c.command);
    ASSERT_NE(w, nullptr);
    w->ComboBox1->setCurrentText(L(c.kur));
    w->CheckBox4->setChecked(c.devir);
    dialogs::Script script;
    int designers = 0;
    script.onDialog([&](QDialog& d) {
      ++designers;
      EXPECT_EQ(d.objectName(), L("RaporTasarim"));
      if (auto* save = d.findChild<QAction*>(L("kaydet"))) save->trigger();
      return int(QDialog::Accepted);
    });
    w->BitBtn4->click();
    EXPECT_EQ(designers, 1);
    EXPECT_EQ(w->hazirlanan(), nullptr);
    EXPECT_EQ(QDir(templates.path()).entryList(QDir::Files), QStringList{L(c.saved)});
    QFile::remove(templates.filePath(L(c.saved)));
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A statement the database refuses: the error is shown, nothing is output and
// no printer is kept, not even the one an earlier command prepared.
TEST_P(DevirCariDokum, DatabaseErrorEndsTheCommand) {
  ledger();
  TFormDevirCariDokum* w = open();
  ASSERT_NE(w, nullptr);
  listed(*w);
  ASSERT_NE(w->hazirlanan(), nullptr);
  db->exec(L("DROP TABLE Portfoy"));
  w->ComboBox2->setCurrentText(L("Cari+Çek+Senet"));
  QTemporaryDir out;
  dialogs::Script script;
  script.fileName(out.filePath(L("ekstre.PDF")));
  w->BitBtn9->click();
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
  EXPECT_EQ(w->hazirlanan(), nullptr);
  EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}
