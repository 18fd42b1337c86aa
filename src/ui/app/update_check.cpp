/*
 * Fetches a short text with one blocking GET by running a local event loop that ignores user input
 * until the reply finishes, the timer aborts it, or its body grows past 1024 bytes. The text is
 * then parsed as version numbers and compared with the running program's numbers. The address is
 * checked twice: before the request, and again on the reply's final URL after any redirects.
 */
#include "ui/app/update_check.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace curvella::ui {

namespace {

constexpr qint64 kMaxBody = 1024;

// Any https URL with a host passes; plain http only when the option is on and the host is
// localhost or a loopback address.
bool AllowedAddress(const QUrl& url, const TUpdateCheckOptions& options) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http") || !options.AllowLoopbackHttp) return false;
  const QString host = url.host();
  return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

}  // namespace

std::optional<std::string> FetchPublishedText(const QUrl& url, const TUpdateCheckOptions& options) {
  if (!AllowedAddress(url, options)) return std::nullopt;
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  // Always asks the network and stores nothing in the cache, so each check sees the current text.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Redirects may not leave HTTPS (the loopback test server aside).
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Curvella"));

  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool tooLong = false, timedOut = false;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  // The transfer is aborted as soon as more than kMaxBody bytes have arrived, without waiting for
  // the whole body.
  QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
    if (received > kMaxBody) {
      tooLong = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(options.TimeoutMs);
  // If the reply has already finished, the loop is skipped, since its quit connection would never
  // run.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  std::optional<std::string> text;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Checked again on the URL reached after redirects.
  const bool finalHttps = AllowedAddress(reply->url(), options);
  if (!timedOut && !tooLong && reply->error() == QNetworkReply::NoError && status == 200 && finalHttps) {
    // Reading one byte more than the limit shows whether the body is longer; a longer body yields
    // nullopt.
    const QByteArray body = reply->read(kMaxBody + 1);
    if (body.size() <= kMaxBody) text = body.toStdString();
  }
  reply->deleteLater();
  return text;
}

TUpdateCheckResult CheckForUpdates(const QUrl& url, const std::optional<TVersionNumbers>& own,
                                   const TUpdateCheckOptions& options) {
  TUpdateCheckResult result;
  if (!own) return result;  // a build without numbers compares nothing
  if (const auto text = FetchPublishedText(url, options)) result.Published = ParseVersionText(*text);
  // This comparison also runs when the fetch or parse failed, with Published left empty.
  result.Outcome = CompareWithPublished(own, result.Published);
  return result;
}

}  // namespace curvella::ui
