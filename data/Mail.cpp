// The mail relay of the company's mail service: files to be mailed and the
// mail account settings are posted as multipart form data to the service
// whose address Ana_Sistem2 keeps.
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Log_Yaz.h"
#include "data/Passwords.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"

// Key under which the workstation's own settings hold the address of a second relay. Mail_Gonder
// reads it on each send, and an empty value means there is no fallback.
const char* const TDataModule4::secondRelaySetting = "Mail/Ikinci_Sunucu_Adresi";
// Milliseconds. post() uses it twice for each request: as the limit on a stalled transfer and as
// the limit on the whole exchange.
int TDataModule4::relayTimeoutMs = 30000;

namespace {

// Opens the settings dataset on first use only. One that is open already is not read again, so
// callers get the values it currently holds.
Dataset& settingsRow() {
  Dataset& d = DataModule1->ADOQueryAna_Sistem2;
  if (!d.active()) d.open();
  return d;
}

// Trimmed, so a setting of blanks alone counts as empty in the checks below.
QString text(const char* column) { return textOf(settingsRow(), L(column)).trimmed(); }

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

// The service is reached over https only; plain http is taken for this
// machine alone (a relay on the same computer, the tests' server).
std::optional<QString> refusal(const QString& base) {
  // An address typed without a scheme parses as a bare path: its host stays empty and it is
  // refused below.
  const QUrl url(base);
  const QString scheme = url.scheme().toLower();
  const QString host = url.host().toLower();
  if (url.isValid() && !host.isEmpty()) {
    if (scheme == QLatin1String("https")) return std::nullopt;
    if (scheme == QLatin1String("http") &&
        (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")))
      return std::nullopt;
  }
  return L("Mail servis adresi kabul edilmedi: ") + base +
         L("\nAdres \"https://\" ile başlamalıdır; bilgiler gönderilmedi.");
}

// The name goes between quotes unescaped, so it must not contain a quote itself; the value may be
// any text and travels as UTF-8.
QHttpPart field(const QString& name, const QString& value) {
  QHttpPart part;
  part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
  part.setBody(value.toUtf8());
  return part;
}

// One form of named fields, in the given order, after an optional file.
struct Form {
  // Null, not merely empty, means the form carries no file part.
  QString fileName;
  // Held as bytes rather than as an open device, so the same form can be posted again to the
  // second relay.
  QByteArray fileBody;
  QVector<QPair<QString, QString>> fields;
};

// Posts the form and waits for the answer or the time-out; nullopt when the
// service took it, else the reason. An error status is a failure.
std::optional<QString> post(const QString& address, const Form& form) {
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  if (!form.fileName.isNull()) {
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    QString name = form.fileName;
    // A quote would end the filename early in the header: a"b.pdf goes as a_b.pdf.
    name.replace(QLatin1Char('"'), QLatin1Char('_'));
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"File1\"; filename=\"%1\"").arg(name));
    file.setBody(form.fileBody);
    multi->append(file);
  }
  for (const auto& f : form.fields) multi->append(field(f.first, f.second));

  // Declared before the reply, so it is destroyed after it; the reply must not outlive its
  // manager.
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(address)};
  request.setTransferTimeout(TDataModule4::relayTimeoutMs);
  std::unique_ptr<QNetworkReply> reply(manager.post(request, multi));
  // post() does not take ownership of the parts, which must live until the upload ends. As a child
  // of the reply they are freed with it.
  multi->setParent(reply.get());
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer timer;
  timer.setSingleShot(true);
  // The transfer time-out only catches a connection on which nothing moves. This timer also ends
  // an exchange that keeps trickling; abort() then emits finished, which leaves the loop.
  QObject::connect(&timer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
  timer.start(TDataModule4::relayTimeoutMs);
  // A reply finished already would not emit finished again, and the loop would wait for nothing.
  // User input is held back meanwhile, so no window can start another action during the wait.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // 0 when no HTTP answer arrived; such failures fall through to the reply's own error below.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // An inactive timer shows that the limit ran out; any other cancellation is reported with the
  // reply's own text.
  if (reply->error() == QNetworkReply::OperationCanceledError && !timer.isActive())
    return L("Sunucu zamanında cevap vermedi");
  if (status >= 400)
    return QStringLiteral("HTTP %1 %2")
        .arg(status)
        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
  if (reply->error() != QNetworkReply::NoError) return reply->errorString();
  return std::nullopt;
}

QString joined(const QString& base, const char* page) {
  // Trailing slashes go because the page begins with one: a base ending in "/x//" and "/p" give
  // "/x/p".
  QString b = base.trimmed();
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  return b + QLatin1String(page);
}

}  // namespace

QString TDataModule4::mailFolder() {
  const QString folder = workstation::path(QStringLiteral("Mail_G"));
  QDir().mkpath(folder);
  return folder;
}

// True means that settings are missing, not that they are in order.
bool TDataModule1::Mail_Ayar_Kont() { return text("Firma_Adi").isEmpty() || text("Mail_Sistem_Adresi").isEmpty(); }

// True only when one of the relays took the file. The third parameter is not used.
bool TDataModule4::Mail_Gonder(const QString& konu, const QString& kime, const QString&, const QString& dosya) {
  const QString firma = text("Mail_Sistem_Adresi");
  const QString servis = text("Mail_Servis_Adresi");
  const QString area = L("Mail Gönderim");
  if (firma.isEmpty() || servis.isEmpty()) {
    dialogs::information(L("Mail Gönderim Ayarlarınız Yapılanmamıştır"), L("Mail Gönderim Mesajı"));
    return false;
  }
  if (const auto refused = refusal(servis)) {
    dialogs::error(*refused, L("Mail Gönderim Mesajı"));
    return false;
  }
  const QString second = workstation::settings().value(QLatin1String(secondRelaySetting)).toString().trimmed();
  // The second address is checked before anything is sent, so an unacceptable one stops the send
  // even if the first relay would have worked.
  if (!second.isEmpty()) {
    if (const auto refused = refusal(second)) {
      dialogs::error(*refused, L("Mail Gönderim Mesajı"));
      return false;
    }
  }

  Form form;
  QFile file(dosya);
  if (!file.open(QIODevice::ReadOnly)) {
    dialogs::error(now() + L("-Gönderilecek dosya okunamadı: ") + dosya, L("Gönderim Mesajı"));
    Log_Yaz(area, kime, L("Hata ") + file.errorString());
    return false;
  }
  // The name alone is sent, without the local folder.
  form.fileName = QFileInfo(dosya).fileName();
  form.fileBody = file.readAll();
  form.fields = {{L("Konu"), konu}, {L("Kime1"), kime}, {L("Firma"), firma}};

  const std::optional<QString> failed = post(joined(servis, "/Dis_Post.Aspx"), form);
  if (!failed) {
    dialogs::information(now() + L("-Gönderim İşlemi Yapıldı"), L("Gönderim Mesajı"));
    Log_Yaz(area, kime, L("Başarılı"));
    return true;
  }
  // Logged before the fallback, so a mail that passes through the second relay leaves two log
  // entries: this failure and the later success.
  Log_Yaz(area, kime, L("Hata ") + *failed);
  if (second.isEmpty()) {
    dialogs::error(now() + L("-Gönderim Yapılamadı: ") + *failed, L("Gönderim Mesajı"));
    return false;
  }
  const std::optional<QString> secondFailed = post(joined(second, "/Dis_Post.Aspx"), form);
  if (!secondFailed) {
    dialogs::information(now() + L("-2. Sunucu Gönderimi Yapıldı"), L("Gönderim Mesajı"));
    Log_Yaz(area, kime, L("Başarılı (2. Sunucu)"));
    return true;
  }
  // The message gives both reasons; the log gets only the second, the first being there already.
  dialogs::error(now() + L("-Gönderim Yapılamadı: ") + *failed + L("\n2. Sunucu: ") + *secondFailed,
                 L("Gönderim Mesajı"));
  Log_Yaz(area, kime, L("Hata (2. Sunucu) ") + *secondFailed);
  return false;
}

bool TDataModule4::Mail_Ayar_Gonder() {
  Dataset& row = settingsRow();
  const QString caption = L("Mail Ayarları");
  const QString sifre =
      passwords::mailPassword(*row.connection(), QStringLiteral("Ana_Sistem2"), valueOf(row, L("Kayit_no")));
  // Btn_No must be positive because it goes to the service as Kayit_ID.
  bool filled = !sifre.isEmpty() && numberOf(row, L("Btn_No")) > 0;
  // Mail_SSL is not among the required columns: it is sent below even when empty.
  for (const char* column : {"Mail_Sistem_Adresi", "Mail_Servis_Adresi", "Mail_Kullanici_Adi", "Mail_SMTP_Adresi",
                             "Mail_Hesap_Adi", "Mail_Port", "Mail_CC_Mail"})
    filled = filled && !text(column).isEmpty();
  if (!filled) {
    dialogs::error(L("Mail Ayarlarınız Yapılmadı"), caption);
    return false;
  }
  const QString servis = text("Mail_Servis_Adresi");
  // Checked before the form is built, so the password is not posted to a refused address.
  if (const auto refused = refusal(servis)) {
    dialogs::error(*refused, caption);
    return false;
  }

  Form form;
  // Some form names differ from their columns: Mail_Sistem_Adresi goes as Firma,
  // Mail_Kullanici_Adi as Mail_Kll_Adi. With fileName left null, no file part is sent.
  form.fields = {{L("Firma"), text("Mail_Sistem_Adresi")},
                 {L("Mail_Kll_Adi"), text("Mail_Kullanici_Adi")},
                 {L("Mail_SMTP_Adresi"), text("Mail_SMTP_Adresi")},
                 {L("Mail_Sifre"), sifre},
                 {L("Mail_SSL"), text("Mail_SSL")},
                 {L("Mail_Port"), text("Mail_Port")},
                 {L("Mail_Hesap_Adi"), text("Mail_Hesap_Adi")},
                 {L("Mail_CC_Mail"), text("Mail_CC_Mail")},
                 {L("Kayit_ID"), QString::number(qlonglong(numberOf(row, L("Btn_No"))))}};
  // Settings go to the main service only; the second relay is not tried.
  if (const std::optional<QString> failed = post(joined(servis, "/Mail_Ayar.Aspx"), form)) {
    dialogs::error(now() + L("-Bir Hata Oluştur ") + *failed, caption);
    Log_Yaz(caption, QString(), L("Hata"));
    return false;
  }
  dialogs::information(now() + L("-Mail Ayarları İşlemi Yapıldı"), caption);
  mailFolder();
  Log_Yaz(caption, QString(), L("Başarılı"));
  return true;
}
