// The mail relay against a local HTTP server: the parts of the upload and of
// the settings post in their order and with their content, missing settings
// and an unsafe address sending nothing, an error status never taken for
// success (with and without the second relay), and the log rows it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "data/Fields.h"
#include "data/Passwords.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/TestHttpServer.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

namespace {

// Fixture that points the company's mail settings at a local HTTP server, so a test can compare
// three traces of one call: the request the server received, the message boxes a dialogs::Script
// recorded and the Logfile rows.
class MailRelay : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // code below would go on to use a database that may not be there.
    if (HasFatalFailure()) return;
    // The values differ from one another so that a swapped field shows up. The company name and
    // FRM-7 in particular tell apart which of the two is posted as Firma.
    db->exec(L("UPDATE Ana_Sistem2 SET Mail_Sistem_Adresi = 'FRM-7', Firma_Adi = 'TEST FİRMA', "
               "Mail_Servis_Adresi = :s, Mail_SMTP_Adresi = 'smtp.ornek.com.tr', Mail_Kullanici_Adi = 'muhasebe', "
               "Mail_Hesap_Adi = 'Muhasebe Bölümü', Mail_Port = '587', Mail_SSL = 'True', "
               "Mail_CC_Mail = 'cc@ornek.com.tr', Btn_No = 42"),
             {{L("s"), server.address()}});
    createModules();
    // The password is not part of the UPDATE above. It is kept under the table name and the row's
    // Kayit_no, which is read through DataModule1 and therefore needs createModules() first.
    passwords::keepMailPassword(DataModule1->ADOZNT, L("Ana_Sistem2"), valueOf(settings(), L("Kayit_no")),
                                L("smtp-Gizli"));
    // One test below stores a second relay address and does not remove it. Clearing it here keeps
    // the request counts of the other tests independent of the order they run in.
    workstation::settings().remove(QLatin1String(TDataModule4::secondRelaySetting));
  }

  static Dataset& settings() { return DataModule1->ADOQueryAna_Sistem2; }
  // Changes one setting as the settings window would.
  void set(const char* column, const QVariant& value) {
    // A column name cannot be a bound parameter, so it goes into the SQL text and must be a
    // literal of the tests. The value is bound, which lets a null or a number through unchanged.
    db->exec(L("UPDATE Ana_Sistem2 SET %1 = :v").arg(L(column)), {{L("v"), value}});
    // The UPDATE goes past the open dataset, so it is reopened to read the row again. Otherwise
    // the module would still work with the old value.
    settings().close();
    settings().open();
  }
  // Rows come back in key order as "Odeme | Islem_T | Islem". An empty middle column leaves two
  // spaces between the bars, as in "Mail Ayarları |  | Başarılı".
  QStringList logRows() {
    Dataset rows(db.get(), L("SELECT Odeme, Islem_T, Islem FROM Logfile ORDER BY Kayit_no"));
    rows.open();
    QStringList out;
    for (; !rows.eof(); rows.next())
      out << textOf(rows, L("Odeme")) + L(" | ") + textOf(rows, L("Islem_T")) + L(" | ") + textOf(rows, L("Islem"));
    return out;
  }
  QString file() {
    const QString path = TDataModule4::mailFolder() + L("/Ekstre Ocak.pdf");
    // The QFile closes when the function returns, so the content is flushed before the caller
    // uploads the path.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 ekstre");
    return path;
  }
  static QStringList names(const QVector<TestHttpServer::FormPart>& parts) {
    QStringList out;
    for (const auto& p : parts) out << QString::fromUtf8(p.name);
    return out;
  }
  // The caption is joined in front of the text, so comparing the start of an entry checks both the
  // box's title and its message.
  static QStringList shown(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown()) out << s.caption + L(": ") + s.text;
    return out;
  }

  // Being a member, the server is built before SetUp() asks for its address, and each test gets a
  // new one whose request list starts empty.
  TestHttpServer server;
};
BALMO_ON_BOTH_ENGINES(MailRelay);

}  // namespace

TEST_P(MailRelay, UploadSendsTheFileSubjectRecipientAndCompanyInThisOrder) {
  const QString path = file();
  dialogs::Script script;
  // The third argument, "-", has no part of its own in the upload; the four names expected below
  // are the whole form.
  EXPECT_TRUE(DataModule4->Mail_Gonder(L("Ocak Ekstresi"), L("cari@musteri.com.tr"), L("-"), path));

  ASSERT_EQ(server.requests().size(), 1);
  const TestHttpServer::Request& r = server.requests().first();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/Dis_Post.Aspx");
  EXPECT_TRUE(r.headers.value("content-type").startsWith("multipart/form-data"));
  const auto parts = TestHttpServer::formParts(r);
  EXPECT_EQ(names(parts), (QStringList{L("File1"), L("Konu"), L("Kime1"), L("Firma")}));
  // The name check above does not stop the test, so this one must, before parts[0] to parts[3] are
  // indexed.
  ASSERT_EQ(parts.size(), 4);
  EXPECT_EQ(parts[0].fileName, "Ekstre Ocak.pdf");
  EXPECT_EQ(parts[0].contentType, "application/octet-stream");
  EXPECT_EQ(parts[0].body, "%PDF-1.4 ekstre");
  EXPECT_EQ(QString::fromUtf8(parts[1].body), L("Ocak Ekstresi"));
  EXPECT_EQ(parts[2].body, "cari@musteri.com.tr");
  EXPECT_EQ(parts[3].body, "FRM-7");

  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
  EXPECT_TRUE(script.shown()[0].text.endsWith(L("-Gönderim İşlemi Yapıldı"))) << script.shown()[0].text.toStdString();
  EXPECT_EQ(logRows(), QStringList{L("Mail Gönderim | cari@musteri.com.tr | Başarılı")});
}

TEST_P(MailRelay, MissingSettingsOrAnUnsafeAddressSendNothing) {
  const QString path = file();
  struct Case {
    const char* column;
    QVariant value;
    const char* message;
  };
  // An empty text and a null both count as not configured. The last two cases separate host from
  // scheme: http to another host is refused, and so is ftp to this machine.
  const Case cases[] = {
      {"Mail_Servis_Adresi", L(""), "Mail Gönderim Mesajı: Mail Gönderim Ayarlarınız Yapılanmamıştır"},
      {"Mail_Sistem_Adresi", QVariant(QVariant::String),
       "Mail Gönderim Mesajı: Mail Gönderim Ayarlarınız Yapılanmamıştır"},
      {"Mail_Servis_Adresi", L("http://relay.ornek.com.tr"), "Mail Gönderim Mesajı: Mail servis adresi kabul edilmedi"},
      {"Mail_Servis_Adresi", L("ftp://127.0.0.1"), "Mail Gönderim Mesajı: Mail servis adresi kabul edilmedi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The cases share one settings row, so each puts the old value back; otherwise a later case
    // could fail because of an earlier one's setting.
    const QVariant before = db->scalar(L("SELECT %1 FROM Ana_Sistem2").arg(L(c.column)));
    set(c.column, c.value);
    dialogs::Script script;
    EXPECT_FALSE(DataModule4->Mail_Gonder(L("Konu"), L("a@b.com"), {}, path));
    ASSERT_EQ(shown(script).size(), 1);
    EXPECT_TRUE(shown(script)[0].startsWith(L(c.message))) << shown(script)[0].toStdString();
    set(c.column, before);
  }
  EXPECT_TRUE(server.requests().isEmpty());
  // A call refused for its settings writes no log row, unlike a send that was tried and failed.
  EXPECT_TRUE(logRows().isEmpty());
}

TEST_P(MailRelay, AnErrorStatusIsAFailureWithOrWithoutTheSecondRelay) {
  const QString path = file();
  // This answer stays for the whole test, so the first relay fails in all three rounds.
  server.answer(500, "sunucu hatası");
  {
    dialogs::Script script;
    EXPECT_FALSE(DataModule4->Mail_Gonder(L("Konu"), L("a@b.com"), {}, path));
    EXPECT_EQ(server.requests().size(), 1);  // no second address: no second try
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(L("-Gönderim Yapılamadı: HTTP 500")));
  }
  EXPECT_EQ(logRows(), QStringList{L("Mail Gönderim | a@b.com | Hata HTTP 500 Test")});

  // The second relay refuses as well: still a failure, said as such.
  TestHttpServer second(503);
  workstation::settings().setValue(QLatin1String(TDataModule4::secondRelaySetting), second.address());
  {
    dialogs::Script script;
    EXPECT_FALSE(DataModule4->Mail_Gonder(L("Konu"), L("a@b.com"), {}, path));
    // One request from the round before and one from this: the first relay is still tried before
    // the second.
    EXPECT_EQ(server.requests().size(), 2);
    ASSERT_EQ(second.requests().size(), 1);
    EXPECT_EQ(second.requests()[0].path, "/Dis_Post.Aspx");
    EXPECT_EQ(names(TestHttpServer::formParts(second.requests()[0])),
              (QStringList{L("File1"), L("Konu"), L("Kime1"), L("Firma")}));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(L("2. Sunucu: HTTP 503")));
  }

  // The second relay takes it: the file went out, through the second relay.
  second.answer(200);
  {
    dialogs::Script script;
    EXPECT_TRUE(DataModule4->Mail_Gonder(L("Konu"), L("a@b.com"), {}, path));
    // The first relay's 500 brings up no box of its own once the second relay succeeds.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
    EXPECT_TRUE(script.shown()[0].text.endsWith(L("-2. Sunucu Gönderimi Yapıldı")));
  }
  // There is one row per attempt, so the rounds write 1 + 2 + 2 = 5. mid(1) skips the first, which
  // was checked above.
  EXPECT_EQ(logRows().mid(1), (QStringList{L("Mail Gönderim | a@b.com | Hata HTTP 500 Test"),
                                           L("Mail Gönderim | a@b.com | Hata (2. Sunucu) HTTP 503 Test"),
                                           L("Mail Gönderim | a@b.com | Hata HTTP 500 Test"),
                                           L("Mail Gönderim | a@b.com | Başarılı (2. Sunucu)")}));
}

TEST_P(MailRelay, SettingsPostSendsTheAccountInThisOrder) {
  // The folder is removed first so that its existence at the end shows the call created it.
  QDir(workstation::path(L("Mail_G"))).removeRecursively();
  dialogs::Script script;
  EXPECT_TRUE(DataModule4->Mail_Ayar_Gonder());

  ASSERT_EQ(server.requests().size(), 1);
  const TestHttpServer::Request& r = server.requests().first();
  EXPECT_EQ(r.path, "/Mail_Ayar.Aspx");
  QStringList sent;
  for (const auto& p : TestHttpServer::formParts(r)) sent << QString::fromUtf8(p.name + "=" + p.body);
  // Kayit_ID carries Btn_No, here 42, and not the row's own Kayit_no.
  EXPECT_EQ(sent,
            (QStringList{L("Firma=FRM-7"), L("Mail_Kll_Adi=muhasebe"), L("Mail_SMTP_Adresi=smtp.ornek.com.tr"),
                         L("Mail_Sifre=smtp-Gizli"), L("Mail_SSL=True"), L("Mail_Port=587"),
                         L("Mail_Hesap_Adi=Muhasebe Bölümü"), L("Mail_CC_Mail=cc@ornek.com.tr"), L("Kayit_ID=42")}));
  ASSERT_EQ(shown(script).size(), 1);
  EXPECT_TRUE(shown(script)[0].endsWith(L("-Mail Ayarları İşlemi Yapıldı")));
  EXPECT_TRUE(QDir(workstation::path(L("Mail_G"))).exists());
  EXPECT_EQ(logRows(), QStringList{L("Mail Ayarları |  | Başarılı")});
  // The password went to the service only.
  EXPECT_FALSE(logRows().join(L(" ")).contains(L("smtp-Gizli")));
  EXPECT_FALSE(shown(script).join(L(" ")).contains(L("smtp-Gizli")));
}

TEST_P(MailRelay, SettingsPostRefusedOrIncompleteIsAFailure) {
  server.answer(404);
  {
    dialogs::Script script;
    EXPECT_FALSE(DataModule4->Mail_Ayar_Gonder());
    ASSERT_EQ(script.shown().size(), 1);  // no success box after the failure
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(L("-Bir Hata Oluştur HTTP 404")));
  }
  // The status 404 appears in the message box but not in this log row, whereas a failed upload
  // logs its status.
  EXPECT_EQ(logRows(), QStringList{L("Mail Ayarları |  | Hata")});
  EXPECT_EQ(server.requests().size(), 1);

  // Btn_No is set to 0 to count as missing, the other two to an empty text. Even the CC address is
  // required.
  for (const char* column : {"Btn_No", "Mail_CC_Mail", "Mail_Port"}) {
    SCOPED_TRACE(column);
    const QVariant before = db->scalar(L("SELECT %1 FROM Ana_Sistem2").arg(L(column)));
    set(column, L(column) == L("Btn_No") ? QVariant(0) : QVariant(L("")));
    dialogs::Script script;
    EXPECT_FALSE(DataModule4->Mail_Ayar_Gonder());
    EXPECT_EQ(shown(script), QStringList{L("Mail Ayarları: Mail Ayarlarınız Yapılmadı")});
    set(column, before);
  }
  // No password kept on this workstation: incomplete as well.
  passwords::keepMailPassword(DataModule1->ADOZNT, L("Ana_Sistem2"), valueOf(settings(), L("Kayit_no")), {});
  // The case runs only if the password really reads back empty after an empty one was kept.
  if (passwords::mailPassword(DataModule1->ADOZNT, L("Ana_Sistem2"), valueOf(settings(), L("Kayit_no"))).isEmpty()) {
    dialogs::Script script;
    EXPECT_FALSE(DataModule4->Mail_Ayar_Gonder());
    EXPECT_EQ(shown(script), QStringList{L("Mail Ayarları: Mail Ayarlarınız Yapılmadı")});
  }
  // Still only the request answered with 404: incomplete settings are refused before anything is
  // posted.
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_P(MailRelay, SettingsCheckWantsTheCompanyNameAndCode) {
  // The result is true when something is missing, so false here means the fixture's settings are
  // complete.
  EXPECT_FALSE(DataModule1->Mail_Ayar_Kont());
  for (const char* column : {"Firma_Adi", "Mail_Sistem_Adresi"}) {
    const QVariant before = db->scalar(L("SELECT %1 FROM Ana_Sistem2").arg(L(column)));
    set(column, L(""));
    EXPECT_TRUE(DataModule1->Mail_Ayar_Kont()) << column;
    set(column, before);
  }
}
