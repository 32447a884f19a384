#include "shell/AnaForm.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "shell/CommandBar.h"

TFormAnaForm* FormAnaForm = nullptr;

namespace {
// The notice panel's designed width, and the room its texts leave free.
constexpr int kNoticeWidth = 583;
constexpr int kNoticePadding = 24;
}  // namespace

// The page of the firm behind the cheque, note, cash and bank modules, as
// the workstation names it.
const char* const TFormAnaForm::modulesPageSetting = "Pencere/ModullerSayfasi";

QString TFormAnaForm::modulesPageAddress() {
  return workstation::settings().value(QLatin1String(modulesPageSetting)).toString().trimmed();
}

bool TFormAnaForm::isPlaceholderAddress(const QString& address) {
  const QString a = address.trimmed();
  if (a.isEmpty()) return true;
  const QUrl url = QUrl::fromUserInput(a);
  if (!url.isValid()) return true;
  if (url.isLocalFile()) return !a.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);  // a page on this computer
  const QString host = url.host().toLower();
  if (host.isEmpty()) return true;
  for (const char* reserved : {"example", "example.com", "example.net", "example.org", "test", "invalid", "localhost"})
    if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved))) return true;
  return false;
}

TFormAnaForm::TFormAnaForm(QWidget* parent) : MainFrame(parent) {
  setObjectName(QStringLiteral("FormAnaForm"));

  // The notification strip, above the child windows.
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::NoFrame);
  Panel1->setAutoFillBackground(true);
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  Panel1->setPalette(p);
  Panel1->setGeometry(440, 64, 583, 56);
  Panel1->hide();

  Label1 = new QLabel(QStringLiteral("Başlık"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(0, 0, 583, 24);
  Label1->setAlignment(Qt::AlignCenter);
  QFont f1(QStringLiteral("MS Sans Serif"));
  f1.setPixelSize(16);
  f1.setBold(true);
  Label1->setFont(f1);
  Label1->setStyleSheet(QStringLiteral("color: purple;"));

  Label2 = new QLabel(Panel1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(0, 32, 583, 24);
  Label2->setAlignment(Qt::AlignCenter);
  QFont f2(QStringLiteral("MS Sans Serif"));
  f2.setPixelSize(19);
  f2.setBold(true);
  Label2->setFont(f2);
  Label2->setStyleSheet(QStringLiteral("color: maroon;"));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(false);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // The caption stays "m" until start-up has finished: no exit question
  // while it is under way.
  setWindowTitle(QStringLiteral("m"));
  setFrameColour(8421440);
  buildMenus();
  setErrorHandler([this](const QString& message) { ApplicationEvents1Exception(message); });
  // What the rules of the data layer ask of the windows.
  windowHooks.notice = [this](const QString& text, const QString& title, double seconds) {
    Bilgi_Goster(text, title, seconds);
  };
  windowHooks.accountCode = &TFormAnaForm::Muh_Kod_Kont;
  windowHooks.runCommand = [this](const QString& command) { runCommand(command); };
  // The due-accounts window reads the balances where Cari_Bakiye_Ac left
  // them, modal over the main window.
  windowHooks.dueAccounts = [this](Dataset&) {
    WindowRequest request;
    request.owner = this;
    request.windowClass = QStringLiteral("TFormVadeHesapla");
    request.askedBy = QStringLiteral("Vadesi Gelen Hesaplar");
    request.showing = Showing::Modal;
    windows::exec(request);
  };
}

TFormAnaForm::~TFormAnaForm() {
  setErrorHandler(nullptr);
  windowHooks = {};
  // Child windows still open go first, while the main window is whole: a
  // command one disabled is enabled again on the bar, which goes after them.
  for (QMdiSubWindow* sub : mdiArea()->subWindowList()) delete sub;
  delete dxBarManager1;
  dxBarManager1 = nullptr;
  if (FormAnaForm == this) FormAnaForm = nullptr;
}

// ---------------------------------------------------------------------------
// Queries by key lists

bool TFormAnaForm::Sorgu_Ac(Connection& connection, const QString& table, Dataset& query, const QString& keys,
                            const QString& values, bool wantCount, const QString& fields, bool useLike,
                            bool orderByKeys, const QString& orderBy) {
  return querylists::open(connection, table, query, keys, values, wantCount, fields, useLike, orderByKeys, orderBy);
}

bool TFormAnaForm::Sorgu_Ac(Connection& connection, const QString& table, Dataset& query,
                            const querylists::KeyValues& keys, bool wantCount, const QString& fields, bool useLike,
                            bool orderByKeys, const QString& orderBy) {
  return querylists::open(connection, table, query, keys, wantCount, fields, useLike, orderByKeys, orderBy);
}

bool TFormAnaForm::openAllRows(Connection& connection, const QString& table, Dataset& query, bool wantCount,
                               const QString& fields, const QString& orderBy) {
  return querylists::openAll(connection, table, query, wantCount, fields, orderBy);
}

void TFormAnaForm::Kayit_Sil(Connection& connection, const QString& table, const QString& keys, const QString& values) {
  querylists::remove(connection, DataModule2->ADOQuerySil, table, keys, values);
}

void TFormAnaForm::Kayit_Sil(Connection& connection, const QString& table, const querylists::KeyValues& keys) {
  querylists::remove(connection, DataModule2->ADOQuerySil, table, keys);
}

void TFormAnaForm::deleteAllRows(Connection& connection, const QString& table) {
  querylists::removeAll(connection, DataModule2->ADOQuerySil, table);
}

bool TFormAnaForm::Kaydetme_Sor(Dataset& query, const QString& subject) { return ::Kaydetme_Sor(query, subject); }

int TFormAnaForm::Kayit_Sayisi(Dataset& dataSet) { return dataSet.recordCount(); }

// ---------------------------------------------------------------------------
// Operation log and notification panel

void TFormAnaForm::Bilgi_Goster(const QString& text, const QString& title, double seconds, const QString& fontName,
                                int /*colour*/, int fontSize) {
  Label2->setText(text);
  QFont f = Label2->font();
  f.setFamily(fontName);
  if (fontSize > 0) f.setPointSize(fontSize);
  Label2->setFont(f);
  Label1->setText(title);
  fitNotice();
  Panel1->raise();
  Panel1->show();
  // On screen now, even when the caller goes on with a long operation or
  // aborts a save right after.
  Panel1->repaint();
  if (seconds > 0) {
    // The caller's seconds are for a text the panel's designed width holds;
    // a longer one stays as much longer as it is wider.
    const double textWidth = QFontMetrics(Label2->font()).horizontalAdvance(text);
    const double share = std::max(1.0, textWidth / (kNoticeWidth - kNoticePadding));
    Timer1->setInterval(int(std::lround(seconds * share * 1000)));
    Timer1->start();
  }
}

void TFormAnaForm::fitNotice() {
  // As wide as the message needs (its designed width at least, the window's
  // at most); a message wider than the window wraps onto further lines.
  const int widest = std::max(kNoticeWidth, width() - 2 * kNoticePadding);
  const int needed = std::max(QFontMetrics(Label2->font()).horizontalAdvance(Label2->text()),
                              QFontMetrics(Label1->font()).horizontalAdvance(Label1->text())) +
                     kNoticePadding;
  const int w = std::clamp(needed, kNoticeWidth, widest);
  Label2->setWordWrap(true);
  Label1->setGeometry(0, 0, w, 24);
  const int textHeight = std::max(24, Label2->heightForWidth(w));
  Label2->setGeometry(0, 32, w, textHeight);
  const int x = std::max(0, (width() - w) / 2);
  Panel1->setGeometry(x, 64, w, 32 + textHeight);
}

void TFormAnaForm::Timer1Timer() {
  Panel1->hide();
  Timer1->stop();
}

// ---------------------------------------------------------------------------
// The clock

void TFormAnaForm::setClockRunning(bool on) {
  if (on) {
    OvcClock1->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    clockTicks_->start();
  } else {
    clockTicks_->stop();
  }
  OvcClock1->setVisible(on);
}

// ---------------------------------------------------------------------------
// Documents and web pages

bool TFormAnaForm::Dosya_Ac(const QString& fileName, const QString& prefix, const QString& caption) {
  // An address names its scheme ("https:", "mailto:"); anything else, and
  // "file:" addresses, is a file of this computer, which must be there. A
  // scheme of one letter would be a drive.
  const QUrl given(fileName.trimmed());
  QUrl url;
  QString reason;
  if (given.isValid() && given.scheme().size() > 1 && !given.isLocalFile()) {
    url = given;
  } else {
    const QString path = given.isLocalFile() ? given.toLocalFile() : fileName;
    const QFileInfo file(path);
    if (path.trimmed().isEmpty())
      reason = QStringLiteral("Dosya Bulunmamadı");
    else if (!file.absoluteDir().exists())
      reason = QStringLiteral("Dizin Bulunamadı");
    else if (!file.exists())
      reason = QStringLiteral("Dosya Bulunmamadı");
    else
      url = QUrl::fromLocalFile(file.absoluteFilePath());
  }
  if (reason.isEmpty() && !QDesktopServices::openUrl(url)) reason = QStringLiteral("Açacak Bir Program Bulunamadı");
  if (reason.isEmpty()) return true;
  dialogs::error(prefix + reason, caption);
  return false;
}

bool TFormAnaForm::Web_Sayfasi_Ac(const QString& address) {
  QString a = address.trimmed();
  if (!a.contains(QLatin1String("://")) && !a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
    a.prepend(QStringLiteral("http://"));
  return Dosya_Ac(a, QStringLiteral("Web Sayfası Açılamıyor!"), QStringLiteral(" Internette Bağlantı Problemi"));
}

void TFormAnaForm::Label5Click() {
  if (modulesLinkShown()) Web_Sayfasi_Ac(modulesPage_);
}
