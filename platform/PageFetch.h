// A page fetched in the background, as the exchange-rate downloads read
// theirs: one GET with the given user agent, a time-out per attempt and a
// number of further attempts after a failure, the answer's body delivered as
// text on the user-interface thread. Each requester owns its fetch, so a
// page reaches only the one who asked for it.
//
//   auto* fetch = new PageFetch(this);
//   fetch->onPage = [this](const QString& body) { ... };
//   fetch->onError = [this](const QString& address, const QString& message, int code) { ... };
//   fetch->start(address);
#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

class PageFetch : public QObject {
 public:
  explicit PageFetch(QObject* parent = nullptr);
  ~PageFetch() override;

  QString userAgent;
  int timeoutMs = 30000;  // per attempt
  int retries = 3;        // further attempts after a failed one (not for a file)

  // The page's text: in the character set its answer names, else UTF-8 when
  // it reads as such, else the Turkish Windows code page older sites use.
  std::function<void(const QString& body)> onPage;
  // No page: the address is none that can be fetched, or every attempt
  // failed; code is the answer's status, or else the network error.
  std::function<void(const QString& address, const QString& message, int code)> onError;

  // Starts fetching address: an http, https or file address; one without a
  // scheme is taken as http, a local path as a file. An empty or unusable
  // address calls onError before returning. A fetch under way is not
  // started again: false then.
  bool start(const QString& address);
  // Gives up the fetch under way; neither callback follows.
  void stop();
  bool running() const { return reply_ != nullptr; }

 private:
  void get(const QUrl& url, int retriesLeft);
  QNetworkAccessManager* manager_ = nullptr;
  QNetworkReply* reply_ = nullptr;
};
