/*
 * Fetches one page at a time with asynchronous GET requests and hands its text, or an error, to a
 * callback. start() checks the address and passes it to get(), whose finished handler either
 * delivers the body decoded by pageText() or calls get() again with one attempt fewer. reply_
 * marks the request that still counts: stop() clears it, and a handler whose reply is no longer
 * reply_ returns without a callback.
 */
#include "platform/PageFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextCodec>
#include <QUrl>

#include "platform/Frame.h"
#include "platform/TextFile.h"

namespace {

bool fetchable(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"));
}

QString pageText(QNetworkReply& reply, const QByteArray& bytes) {
  const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
  const int at = int(type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive));
  if (at >= 0) {
    // Eight characters are skipped, the length of "charset=": text/html; charset="utf-8" leaves
    // utf-8. A name without a codec falls through to decodedText().
    const QString name = type.mid(at + 8).section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"')).trimmed();
    if (QTextCodec* codec = QTextCodec::codecForName(name.toLatin1())) return codec->toUnicode(bytes);
  }
  return decodedText(bytes);
}

}  // namespace

PageFetch::PageFetch(QObject* parent) : QObject(parent) {}

PageFetch::~PageFetch() { stop(); }

bool PageFetch::start(const QString& address) {
  if (reply_) return false;
  const QString trimmed = address.trimmed();
  const QUrl url = QUrl::fromUserInput(trimmed);
  if (trimmed.isEmpty() || !fetchable(url)) {
    if (onError) onError(trimmed, QStringLiteral("Adres okunamadı"), 0);
    return true;
  }
  get(url, retries);
  return true;
}

void PageFetch::stop() {
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  // Cut off first, since abort() emits finished(), which would otherwise run the handler from in
  // here.
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

void PageFetch::get(const QUrl& url, int retriesLeft) {
  if (!manager_) manager_ = new QNetworkAccessManager(this);
  QNetworkRequest request(url);
  if (!userAgent.isEmpty()) request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
  request.setTransferTimeout(timeoutMs);
  // The page is read from the site it was asked of.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  QNetworkReply* reply = manager_->get(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::finished, this, [this, reply, url, retriesLeft] {
    reply->deleteLater();
    if (reply_ != reply) return;
    // Cleared before the callbacks, so running() is false inside them and a callback may call
    // start() for the next page.
    reply_ = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    guard([&] {
      if (reply->error() == QNetworkReply::NoError && status < 400) {
        if (onPage) onPage(pageText(*reply, reply->readAll()));
        return;
      }
      if (retriesLeft > 0 && url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
        get(url, retriesLeft - 1);
        return;
      }
      if (onError) onError(url.toDisplayString(), reply->errorString(), status ? status : int(reply->error()));
    });
  });
}
