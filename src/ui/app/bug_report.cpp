#include "ui/app/bug_report.h"

#include <QSysInfo>
#include <QUrlQuery>

#include "core/base/texts.h"

namespace curvella::ui {

QUrl MailUrl(const QString& address, const QString& subject, const QString& body) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  // Encoded beforehand: QUrlQuery alone leaves "?", "+" and "/" of a value as
  // they are, and some mail programs read "+" as a blank.
  auto encoded = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), encoded(subject));
  query.addQueryItem(QStringLiteral("body"), encoded(body));
  url.setQuery(query);
  return url;
}

QString BugReportBody(const QString& appTitle, const std::string& version, const QString& date, const QString& os) {
  const QString crlf = QStringLiteral("\r\n");
  // The message's own line breaks are written encoded in the text table.
  QString message = QString::fromStdString(Txt("Bug_Msg"));
  message.replace(QStringLiteral("%0D%0A"), crlf, Qt::CaseInsensitive);
  message.replace(QStringLiteral("\r\n"), crlf);
  return appTitle + QStringLiteral(" v.") + QString::fromStdString(version) + QStringLiteral(" (") + date +
         QStringLiteral(")") + crlf + QStringLiteral("OS: ") + os + crlf + message + crlf;
}

QString OperatingSystemText() {
  return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
         QSysInfo::kernelVersion() + QStringLiteral(") ") + QSysInfo::currentCpuArchitecture();
}

}  // namespace curvella::ui
