// The exchange-rate download of the main window: the page of Sistem.Animasyon
// is fetched in the background and read by the rules of Doviz_Indir.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextCodec>
#include <QUrl>

#include "data/Doviz_Indir.h"
#include "data/Fields.h"
#include "platform/Dialogs.h"
#include "shell/AnaForm.h"

bool Doviz_Indir_Istendi = false;

const char* const TFormAnaForm::rateUserAgent = "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT; DigExt)";
int TFormAnaForm::rateTimeoutMs = 30000;

namespace {

bool fetchable(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"));
}

// The page's text: in the character set its answer names, else UTF-8 when it
// reads as such, else the Turkish Windows code page older sites use.
QString pageText(QNetworkReply& reply, const QByteArray& bytes) {
  const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
  const int at = int(type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive));
  if (at >= 0) {
    const QString name = type.mid(at + 8).section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"')).trimmed();
    if (QTextCodec* codec = QTextCodec::codecForName(name.toLatin1())) return codec->toUnicode(bytes);
  }
  QTextCodec::ConverterState state;
  const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), int(bytes.size()), &state);
  if (state.invalidChars == 0) return utf8;
  if (QTextCodec* turkish = QTextCodec::codecForName("Windows-1254")) return turkish->toUnicode(bytes);
  return utf8;
}

}  // namespace

void TFormAnaForm::DovizBilgilerininternettenek1Click() {
  if (rateReply_) return;
  Doviz_Indir_Istendi = true;
  const QString address = setting(L("Animasyon")).trimmed();
  const QUrl url = QUrl::fromUserInput(address);
  if (address.isEmpty() || !fetchable(url)) {
    HttpScan1Error(address, L("Adres okunamadı"), 0);
    return;
  }
  fetchRatePage(url, rateRetries);
}

void TFormAnaForm::fetchRatePage(const QUrl& url, int retriesLeft) {
  if (!HttpScan1) HttpScan1 = new QNetworkAccessManager(this);
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(rateUserAgent));
  request.setTransferTimeout(rateTimeoutMs);
  // The page is read from the site it was asked of.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  QNetworkReply* reply = HttpScan1->get(request);
  rateReply_ = reply;
  connectGuarded(reply, &QNetworkReply::finished, this, [this, reply, url, retriesLeft] {
    reply->deleteLater();
    if (rateReply_ == reply) rateReply_ = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status < 400) {
      HttpScan1PageReceived(pageText(*reply, reply->readAll()));
      return;
    }
    if (retriesLeft > 0 && url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
      fetchRatePage(url, retriesLeft - 1);
      return;
    }
    HttpScan1Error(url.toDisplayString(), reply->errorString(), status ? status : int(reply->error()));
  });
}

void TFormAnaForm::HttpScan1PageReceived(const QString& body) {
  if (!Doviz_Indir_Istendi) return;
  // One page per request, whatever happens to it.
  Doviz_Indir_Istendi = false;
  const QString title = L("Döviz Bilgisi");
  Bilgi_Goster(L("Döviz Bilgisi Alınıyor.................!"), title, 1, QStringLiteral("MS Sans Serif"), 0, 12);
  Doviz_Bilgisi_Oku(body);
  Bilgi_Goster(L("Döviz Bilgisi Alınma İşlemi Tamamlandı.!"), title, 1);
}

void TFormAnaForm::HttpScan1Error(const QString&, const QString&, int) {
  Doviz_Indir_Istendi = false;
  dialogs::error(L("Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!"), L("Bağlantı Problemi"));
}
