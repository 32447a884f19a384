// The rate download of the main window: the bar command fetching a saved page
// through a file address and an http one (with the scanner's user agent),
// the panel's texts, a second page ignored, and a refused address or an error
// status telling the user once and changing no rate; a page in the Turkish
// code page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextCodec>
#include <QUrl>
#include <memory>

#include "data/Fields.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/RatePage.h"
#include "fixtures/TestHttpServer.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"

namespace {

class RateDownload : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Doviz_Indir"});
    ratepage::addCurrencies(*db);
    ratepage::addRules(*db);
    createModules();
    frame = std::make_unique<TFormAnaForm>();
    frame->setGeometry(0, 0, 1024, 700);
    frame->show();
    Doviz_Indir_Istendi = false;
  }
  void TearDown() override {
    frame.reset();
    Doviz_Indir_Istendi = false;
    CompanyTest::TearDown();
  }

  void address(const QString& a) {
    db->exec(L("UPDATE Sistem SET Animasyon = :a"), {{L("a"), a}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }
  QString savedPage() {
    const QString path = home.path() + L("/kurlar.xml");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ratepage::page().toUtf8());
    return path;
  }
  // Starts the download from the bar and waits until it has ended.
  void download() {
    ASSERT_TRUE(frame->runCommand(L("DovizBilgilerininternettenek1Click")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->rateDownloadRunning(); }, 20000));
  }
  double rate(const char* code) {
    return db->scalar(L("SELECT Kur FROM Para WHERE Kisaltma = :k"), {{L("k"), L(code)}}).toDouble();
  }
  int history() { return db->scalar(L("SELECT COUNT(*) FROM GecmisPara")).toInt(); }
  QStringList errors(const dialogs::Script& script) {
    QStringList out;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind == dialogs::Kind::Error) out << s.caption + L(": ") + s.text;
    return out;
  }

  std::unique_ptr<TFormAnaForm> frame;
};
BALMO_ON_BOTH_ENGINES(RateDownload);

}  // namespace

TEST_P(RateDownload, ASavedPageUpdatesTheRatesAndTheirHistory) {
  const Command* c = frame->dxBarManager1->find(L("DovizBilgilerininternettenek1Click"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->caption, L("Döviz Bilgilerini İnternetten Çek"));

  address(QUrl::fromLocalFile(savedPage()).toString());
  dialogs::Script script;
  download();
  EXPECT_FALSE(Doviz_Indir_Istendi);
  EXPECT_DOUBLE_EQ(rate("USD"), 35.4213);
  EXPECT_DOUBLE_EQ(rate("EUR"), 37.129);
  EXPECT_EQ(history(), 4);
  EXPECT_EQ(errors(script), QStringList{L("Geri Dönmesini İstediğiniz Değer: Geriye Dönen Değer...:yok")});
  EXPECT_TRUE(frame->Panel1->isVisible());
  EXPECT_EQ(frame->Label1->text(), L("Döviz Bilgisi"));
  EXPECT_EQ(frame->Label2->text(), L("Döviz Bilgisi Alınma İşlemi Tamamlandı.!"));
  if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
    frame->grab().save(QString::fromLocal8Bit(dir) + L("/AnaForm_Doviz_Indir.png"));

  // A further page the scanner reports is not read.
  frame->HttpScan1PageReceived(L("<Currency Kod=\"USD\"><ForexBuying>99.9999</ForexBuying>"));
  EXPECT_DOUBLE_EQ(rate("USD"), 35.4213);
  EXPECT_EQ(history(), 4);
}

TEST_P(RateDownload, AnHttpPageIsAskedForAsTheScannerDid) {
  TestHttpServer server(200, ratepage::page().toUtf8());
  address(server.address() + L("/kurlar/today.xml"));
  dialogs::Script script;
  download();
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].path, "/kurlar/today.xml");
  EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT; DigExt)");
  EXPECT_DOUBLE_EQ(rate("GBP"), 44.8812);
  EXPECT_EQ(history(), 4);
}

TEST_P(RateDownload, AFailureIsToldOnceAndChangesNothing) {
  TestHttpServer refusing(404);
  QTcpServer closed;  // a port nobody listens on any more
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  const QString cases[] = {
      QStringLiteral("http://127.0.0.1:%1/kurlar.xml").arg(port),
      refusing.address() + L("/kurlar.xml"),
      QUrl::fromLocalFile(home.path() + L("/yok.xml")).toString(),
      L(""),
  };
  for (const QString& a : cases) {
    SCOPED_TRACE(a.toStdString());
    address(a);
    dialogs::Script script;
    download();
    EXPECT_EQ(errors(script),
              QStringList{L("Bağlantı Problemi: Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!")});
    EXPECT_FALSE(Doviz_Indir_Istendi);
  }
  EXPECT_EQ(refusing.requests().size(), 1 + TFormAnaForm::rateRetries);
  for (const char* code : {"USD", "EUR", "GBP"}) EXPECT_DOUBLE_EQ(rate(code), 1) << code;
  EXPECT_EQ(history(), 0);
}

TEST_P(RateDownload, APageInTheTurkishCodePageIsReadAsSuch) {
  const QByteArray bytes = QTextCodec::codecForName("Windows-1254")->fromUnicode(ratepage::page());
  ASSERT_TRUE(bytes.contains("\xDDSV\xDD\xC7RE"));  // "İSVİÇRE" in the code page
  TestHttpServer server(200, bytes);
  address(server.address() + L("/kurlar.xml"));
  dialogs::Script script;
  download();
  // The Swiss rule finds its Turkish marker (and its value, "yok").
  EXPECT_EQ(errors(script), QStringList{L("Geri Dönmesini İstediğiniz Değer: Geriye Dönen Değer...:yok")});
  EXPECT_DOUBLE_EQ(rate("GBP"), 44.8812);
  EXPECT_EQ(history(), 4);
}
