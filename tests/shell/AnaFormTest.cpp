// The main window's notification panel: shown at once with its texts and
// hidden by its timer after the seconds its caller gives; and the opening of
// files and web pages with the desktop's programs, the label on the top bar
// among its callers.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "shell/AnaForm.h"

// Stands in for the desktop's programs: takes what they would be given.
class DesktopPrograms : public QObject {
  Q_OBJECT
 public:
  explicit DesktopPrograms(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& s : schemes_) QDesktopServices::setUrlHandler(s, this, "open");
  }
  ~DesktopPrograms() override {
    for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
  }
  QList<QUrl> opened;

 public Q_SLOTS:
  void open(const QUrl& url) { opened << url; }

 private:
  QStringList schemes_;
};

namespace {

TEST(NotificationPanel, ShowsAtOnceAndHidesAfterTheGivenSeconds) {
  TFormAnaForm form;
  form.show();
  EXPECT_FALSE(form.Panel1->isVisible());
  EXPECT_FALSE(form.Timer1->isActive());

  form.Bilgi_Goster(QStringLiteral("Stok Kodu Boş Olamaz"), QStringLiteral("Kontrol"), 1.5, QStringLiteral("Arial"),
                    0xFFFFFF, 14);
  EXPECT_TRUE(form.Panel1->isVisible());
  EXPECT_EQ(form.Label1->text(), QStringLiteral("Kontrol"));
  EXPECT_EQ(form.Label2->text(), QStringLiteral("Stok Kodu Boş Olamaz"));
  EXPECT_EQ(form.Label2->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(form.Label2->font().pointSize(), 14);
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(form.Timer1->interval(), 1500);

  // No seconds: the texts change, the running timer keeps its time.
  form.Bilgi_Goster(QStringLiteral("İkinci"), QStringLiteral("Başlık"), 0);
  EXPECT_EQ(form.Label2->text(), QStringLiteral("İkinci"));
  EXPECT_EQ(form.Timer1->interval(), 1500);
  EXPECT_TRUE(form.Timer1->isActive());

  form.Timer1Timer();
  EXPECT_FALSE(form.Panel1->isVisible());
  EXPECT_FALSE(form.Timer1->isActive());

  // A later call restarts the timer with its own interval; the panel goes
  // when it fires.
  form.Bilgi_Goster(QStringLiteral("Üçüncü"), QStringLiteral("Başlık"), 0.05);
  EXPECT_EQ(form.Timer1->interval(), 50);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Panel1->isVisible(); }, 2000));
  EXPECT_FALSE(form.Timer1->isActive());

  // Without seconds and without a running timer the panel stays.
  form.Bilgi_Goster(QStringLiteral("Kalır"), QStringLiteral("Başlık"), 0);
  QTest::qWait(100);
  EXPECT_TRUE(form.Panel1->isVisible());
}

// A long refusal is shown whole: the panel grows to the window's width and
// the text wraps onto as many lines as it needs, inside the window; it stays
// longer than the seconds given for a short one. A short text keeps the
// designed width.
TEST(NotificationPanel, ShowsALongMessageWholeAndLongEnoughToRead) {
  TFormAnaForm form;
  form.setGeometry(0, 0, 1280, 800);
  form.show();
  const QString word = QStringLiteral("Kasa Muhasebe Kodunu ");
  QString text;
  while (text.size() < 200) text += word;
  text = text.left(199) + QLatin1Char('!');
  ASSERT_EQ(text.size(), 200);
  form.Bilgi_Goster(text, QStringLiteral("Uyarı"), 3);

  const QRect panel = form.Panel1->geometry();
  EXPECT_TRUE(form.rect().contains(panel)) << panel.x() << "," << panel.width();
  EXPECT_GT(panel.width(), 583);
  const QRect label = form.Label2->geometry();
  EXPECT_TRUE(QRect(QPoint(0, 0), panel.size()).contains(label));
  // Every line of the text inside the label: wider than the label, so it
  // wraps, and the label as high as its lines.
  const QFontMetrics fm(form.Label2->font());
  EXPECT_GT(fm.horizontalAdvance(text), label.width());
  EXPECT_TRUE(form.Label2->wordWrap());
  EXPECT_GE(label.height(), form.Label2->heightForWidth(label.width()));
  EXPECT_GE(label.height(), 2 * fm.lineSpacing());
  // Its every word fits the label's width.
  for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    EXPECT_LE(fm.horizontalAdvance(w), label.width());
  EXPECT_GT(form.Timer1->interval(), 3000);

  form.Bilgi_Goster(QStringLiteral("Stok Kodu Boş Olamaz"), QStringLiteral("Kontrol"), 3);
  EXPECT_EQ(form.Panel1->width(), 583);
  EXPECT_EQ(form.Timer1->interval(), 3000);
}

// A file is handed to its program as a file address, its name as it is
// (blanks and shell characters included); an address keeps its own scheme,
// and a web page without one is taken as http.
TEST(OpeningDocuments, HandsTheNameOverAsItIs) {
  QTemporaryDir dir;
  const QString odd = dir.filePath(QStringLiteral("Fatura 1; rm -rf ~ $(echo x) 'ş'.pdf"));
  {
    QFile f(odd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  DesktopPrograms programs(
      {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")});
  dialogs::Script script;
  EXPECT_TRUE(TFormAnaForm::Dosya_Ac(odd, QStringLiteral("P"), QStringLiteral("C")));
  EXPECT_TRUE(TFormAnaForm::Dosya_Ac(QUrl::fromLocalFile(odd).toString(), QStringLiteral("P"), QStringLiteral("C")));
  EXPECT_TRUE(TFormAnaForm::Dosya_Ac(QStringLiteral("mailto:muhasebe@firma.com.tr"), {}, {}));
  EXPECT_TRUE(TFormAnaForm::Web_Sayfasi_Ac(QStringLiteral("www.firma.com.tr/fiyat?tur=1&kdv=0")));
  EXPECT_TRUE(TFormAnaForm::Web_Sayfasi_Ac(QStringLiteral(" https://firma.com.tr/a b ")));
  EXPECT_TRUE(script.shown().isEmpty());
  ASSERT_EQ(programs.opened.size(), 5);
  EXPECT_EQ(programs.opened[0].toLocalFile(), odd);
  EXPECT_EQ(programs.opened[1].toLocalFile(), odd);
  EXPECT_EQ(programs.opened[2].toString(), QStringLiteral("mailto:muhasebe@firma.com.tr"));
  EXPECT_EQ(programs.opened[3].toString(), QStringLiteral("http://www.firma.com.tr/fiyat?tur=1&kdv=0"));
  EXPECT_EQ(programs.opened[4].host(), QStringLiteral("firma.com.tr"));
  EXPECT_EQ(programs.opened[4].path(), QStringLiteral("/a b"));
}

// What cannot be opened is said as an error: the prefix, then the reason,
// under the caller's caption.
TEST(OpeningDocuments, SaysWhyItCannotOpen) {
  QTemporaryDir dir;
  const QString there = dir.filePath(QStringLiteral("Rapor.xls"));
  {
    QFile f(there);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  struct Case {
    const char* what;
    QString name;
    const char* reason;
  };
  const Case cases[] = {
      {"file missing", dir.filePath(QStringLiteral("Yok.xls")), "Dosya Bulunmamadı"},
      {"folder missing", dir.filePath(QStringLiteral("Yok/Rapor.xls")), "Dizin Bulunamadı"},
      {"file address of a missing folder", QUrl::fromLocalFile(dir.filePath(QStringLiteral("Yok/R.xls"))).toString(),
       "Dizin Bulunamadı"},
      {"no name", QString(), "Dosya Bulunmamadı"},
      // The test platform has no program for anything.
      {"no program for it", there, "Açacak Bir Program Bulunamadı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs::Script script;
    EXPECT_FALSE(TFormAnaForm::Dosya_Ac(c.name, QStringLiteral("Dosya Açılamıyor! "), QStringLiteral("Dosya")));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Dosya Açılamıyor! ") + QString::fromUtf8(c.reason));
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Dosya"));
  }
  dialogs::Script script;
  EXPECT_FALSE(TFormAnaForm::Web_Sayfasi_Ac(QStringLiteral("www.firma.com.tr")));
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Web Sayfası Açılamıyor!Açacak Bir Program Bulunamadı"));
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral(" Internette Bağlantı Problemi"));
}

// A click on the "Çek+Senet+Kasa+Banka Modülleri" label opens the modules'
// web page the workstation names; without a real address (none, or one of
// the domains kept for examples) the label is plain text: no underline, no
// pointing hand, and a click opens nothing.
TEST(OpeningDocuments, TheModulesLabelOpensItsPage) {
  HomeFolder home;
  const struct {
    const char* address;  // nullptr: none set
    bool link;
  } cases[] = {
      {"https://www.firma.com.tr/moduller", true},
      {"www.firma.com.tr", true},
      {nullptr, false},
      {"", false},
      {"https://www.balmo.example/cek-senet-kasa-banka", false},
      {"http://example.com/moduller", false},
      {"https://moduller.test", false},
      {"http://localhost:8080", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address ? c.address : "none");
    if (c.address)
      workstation::settings().setValue(QLatin1String(TFormAnaForm::modulesPageSetting), QString::fromUtf8(c.address));
    else
      workstation::settings().remove(QLatin1String(TFormAnaForm::modulesPageSetting));
    TFormAnaForm form;
    form.setGeometry(0, 0, 1024, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("Çek+Senet+Kasa+Banka Modülleri"));
    EXPECT_EQ(form.modulesLinkShown(), c.link);
    EXPECT_EQ(form.Label5->font().underline(), c.link);
    EXPECT_EQ(form.Label5->cursor().shape(), c.link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      form.Panel3->grab().save(QString::fromLocal8Bit(dir) +
                               (c.link ? QStringLiteral("/moduller_bag.png") : QStringLiteral("/moduller_yazi.png")));
    DesktopPrograms programs({QStringLiteral("http"), QStringLiteral("https")});
    dialogs::Script script;
    QTest::mouseClick(form.Label5, Qt::LeftButton);
    EXPECT_TRUE(script.shown().isEmpty());
    if (c.link) {
      ASSERT_EQ(programs.opened.size(), 1);
      EXPECT_EQ(programs.opened[0], QUrl::fromUserInput(QString::fromUtf8(c.address)));
    } else {
      EXPECT_TRUE(programs.opened.isEmpty());
    }
  }
}

}  // namespace

#include "AnaFormTest.moc"
