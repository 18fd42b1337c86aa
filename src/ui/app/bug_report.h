// The "Send Bug Report..." e-mail: a mailto: address whose subject and body are
// encoded as a whole by QUrlQuery, so "&", "?", "#" and line breaks in any
// field arrive as written.
#pragma once

#include <QString>
#include <QUrl>

#include <string>

namespace curvella::ui {

QUrl MailUrl(const QString& address, const QString& subject, const QString& body);

// "<title> v.<version> (<date>)", "OS: ...", the Bug_Msg text, each ending in CR LF.
QString BugReportBody(const QString& appTitle, const std::string& version, const QString& date, const QString& os);

// Name, version and processor architecture of the running system.
QString OperatingSystemText();

}  // namespace curvella::ui
