// The Help menu's mail, update check and about box. The update check talks to
// a small HTTP server on 127.0.0.1 in this process.
#include <algorithm>
#include <filesystem>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/readers/reader_settings.h"
#include "core/settings/preferences.h"
#include "core/settings/version_info.h"
#include "support/temp_dir.h"
#include "ui/app/bug_report.h"
#include "ui/app/update_check.h"
#include "ui/controls/help_topic.h"
#include "ui/controls/interface_locale.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/params_allan.h"
#include "ui/dialogs/preferences.h"

namespace curvella::ui {
namespace {

// Answers every request with one fixed HTTP response.
class TLoopbackServer {
public:
  // listen() with no port picks a free one, and Url() later reads it back through serverPort.
  explicit TLoopbackServer(QByteArray response) : m_response(std::move(response)) {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    // Each newConnection drains every pending socket, because several connections can arrive
    // before the signal is handled.
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Bytes from every socket go into the one m_request. The answer is written only once the
        // blank line ending the headers has arrived, and a request body is never waited for.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          m_request += socket->readAll();
          if (!m_request.contains("\r\n\r\n")) return;
          socket->write(m_response);
          socket->disconnectFromHost();
        });
        // The socket deletes itself once the connection is closed, after the answer has been
        // written.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  // The path is always /version.txt, which the request check in the outcome test relies on. The
  // scheme argument can change only the scheme.
  QUrl Url(const char* scheme = "http") const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/version.txt").arg(QLatin1String(scheme)).arg(m_server.serverPort()));
  }
  // This stays empty when no client has connected, which is how the tests prove that nothing was
  // sent.
  const QByteArray& Request() const { return m_request; }

private:
  QTcpServer m_server;
  QByteArray m_response;
  QByteArray m_request;
};

QByteArray Answer(const QByteArray& body, const char* status = "200 OK") {
  return "HTTP/1.1 " + QByteArray(status) + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TUpdateCheckOptions Loopback() {
  TUpdateCheckOptions o;
  o.AllowLoopbackHttp = true;
  o.TimeoutMs = 5000;
  return o;
}

// The version is compared with 5.0.0.41. A trailing line break is ignored, an equal or older
// version counts as not newer, and an HTML page gives no information. A newer version behind a 404
// status gives none either, and so does a 2000-character body of digits.
TEST(UpdateCheck, OutcomesAgainstAPublishedText) {
  const auto own = ParseVersionText("5.0.0.41");
  struct Case {
    QByteArray response;
    TUpdateOutcome want;
  } cases[] = {
      {Answer("5.0.0.42"), TUpdateOutcome::Newer},
      {Answer("5.0.0.42\r\n"), TUpdateOutcome::Newer},
      {Answer("5.0.0.41\n"), TUpdateOutcome::NotNewer},
      {Answer("4.9.9.99"), TUpdateOutcome::NotNewer},
      {Answer("<html>moved</html>"), TUpdateOutcome::NoInfo},
      {Answer("5.0.0.42", "404 Not Found"), TUpdateOutcome::NoInfo},
      {Answer(QByteArray(2000, '1')), TUpdateOutcome::NoInfo},
  };
  for (const Case& c : cases) {
    // A new server for each case means Request holds only that case's request.
    TLoopbackServer server(c.response);
    const TUpdateCheckResult result = CheckForUpdates(server.Url(), own, Loopback());
    EXPECT_EQ(result.Outcome, c.want) << c.response.toStdString();
    EXPECT_TRUE(server.Request().startsWith("GET /version.txt ")) << server.Request().toStdString();
  }
}

TEST(UpdateCheck, RequestBypassesCaches) {
  TLoopbackServer server(Answer("1.0.0.0"));
  ASSERT_TRUE(FetchPublishedText(server.Url(), Loopback()).has_value());
  // The request is lower-cased so the header check holds whatever case the client writes.
  const QByteArray request = server.Request().toLower();
  EXPECT_TRUE(request.contains("cache-control: no-cache")) << request.toStdString();
}

TEST(UpdateCheck, NoServerOrPlainHttpGivesNothing) {
  const auto own = ParseVersionText("5.0.0.41");
  quint16 port;
  {
    QTcpServer probe;  // a port that was free a moment ago and is closed now
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  const QUrl closed(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(port));
  // A connection to the closed port yields NoInfo.
  EXPECT_EQ(CheckForUpdates(closed, own, Loopback()).Outcome, TUpdateOutcome::NoInfo);

  // Outside tests plain HTTP is refused before anything is sent.
  TLoopbackServer server(Answer("9.0.0.0"));
  // With default options the loopback HTTP URL is refused, and the empty Request shows that no
  // connection was even made.
  EXPECT_EQ(CheckForUpdates(server.Url(), own).Outcome, TUpdateOutcome::NoInfo);
  EXPECT_TRUE(server.Request().isEmpty());
  EXPECT_EQ(CheckForUpdates(QUrl(QStringLiteral("http://example.org/v.txt")), own, Loopback()).Outcome,
            TUpdateOutcome::NoInfo);
  EXPECT_EQ(CheckForUpdates(QUrl(), own, Loopback()).Outcome, TUpdateOutcome::NoInfo);
  // A build without numbers does not ask at all.
  EXPECT_EQ(CheckForUpdates(server.Url(), std::nullopt, Loopback()).Outcome, TUpdateOutcome::NoInfo);
  // This second check covers the call with no own version too.
  EXPECT_TRUE(server.Request().isEmpty());
}

TEST(UpdateCheck, ServerThatNeverAnswersTimesOut) {
  // The server accepts connections but never sends anything, so only the 300 ms timeout can end
  // the fetch, with an empty result.
  QTcpServer silent;  // accepts, never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  TUpdateCheckOptions o = Loopback();
  o.TimeoutMs = 300;
  const QUrl url(QStringLiteral("http://127.0.0.1:%1/v.txt").arg(silent.serverPort()));
  EXPECT_FALSE(FetchPublishedText(url, o).has_value());
}

TEST(BugReport, EveryFieldIsEncoded) {
  const QUrl url = MailUrl(QStringLiteral("support@example.org"), QStringLiteral("A & B? #1 + 100%"),
                           QStringLiteral("line 1\r\nx=1&y=2?\r\nЖ"));
  const QString text = url.toString(QUrl::FullyEncoded);
  EXPECT_TRUE(text.startsWith(QStringLiteral("mailto:support@example.org?subject="))) << text.toStdString();
  const QString query = text.mid(text.indexOf('?') + 1);
  // Exactly the two fields: no "&", "?" or "#" of the values leaks out as a delimiter.
  EXPECT_EQ(query.count('&'), 1) << query.toStdString();
  EXPECT_FALSE(query.contains('?'));
  EXPECT_FALSE(query.contains('#'));
  EXPECT_FALSE(query.contains(' '));
  // The body is percent-encoded: a space becomes %20, CR LF becomes %0D%0A, "=" becomes %3D, "&"
  // becomes %26, "?" becomes %3F, and the Cyrillic letter is sent as its UTF-8 bytes.
  EXPECT_TRUE(query.contains(QStringLiteral("line%201%0D%0Ax%3D1%26y%3D2%3F%0D%0A%D0%96"))) << query.toStdString();
  // A mail program that decodes the fields gets the texts back.
  const QUrlQuery back(url);
  // Decoding the query gives back the exact subject and body texts.
  EXPECT_EQ(back.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("A & B? #1 + 100%"));
  EXPECT_EQ(back.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("line 1\r\nx=1&y=2?\r\nЖ"));
}

TEST(BugReport, BodyNamesVersionSystemAndAsksForADescription) {
  const QString body = BugReportBody(QStringLiteral("Curvella"), "1.2.3.4", QStringLiteral("13.12.26"),
                                     QStringLiteral("Debian 12"));
  // The header is the program name, " v." and the version, the date in parentheses, then an "OS:"
  // line, each line ending in CR LF.
  EXPECT_TRUE(body.startsWith(QStringLiteral("Curvella v.1.2.3.4 (13.12.26)\r\nOS: Debian 12\r\n"))) << body.toStdString();
  // The message's encoded line breaks become real ones, encoded once with the rest.
  EXPECT_FALSE(body.contains(QStringLiteral("%0D%0A")));
  EXPECT_TRUE(body.contains(QStringLiteral("description here.\r\nIf the error")));
  EXPECT_TRUE(body.endsWith(QStringLiteral("\r\n")));
}

TEST(AboutBox, ShowsVersionBuildAndMemory) {
  const TVersionInfo version("2.5.0.17", "2026-03-04");
  const TWebAddresses web{"https://example.org", "", "mail@example.org"};
  TwndAbout about(version, web, nullptr);
  EXPECT_EQ(about.VersionLabel()->text(), QStringLiteral("Version: 2.5.0.17"));
  EXPECT_TRUE(about.BuildLabel()->text().startsWith(QStringLiteral("Build 2.5.0.17 from ")));
  bool memory = false, site = false;
  // Every label is scanned, because the memory and site lines are found by their text, not by an
  // accessor.
  for (QLabel* label : about.findChildren<QLabel*>()) {
    memory |= label->text().startsWith(QStringLiteral("Available physical memory: ")) && label->text().endsWith(" KB");
    site |= label->text().contains(QStringLiteral("https://example.org"));
  }
  EXPECT_TRUE(memory);
  EXPECT_TRUE(site);
}

// The interface language for one test, English again after it.
struct TRussianInterface {
  // Loads ru.lng from the source tree. ok records whether Qt's own translations could be
  // installed.
  TRussianInterface() {
    TLanguage::Instance().LoadFile(std::filesystem::path(CURVELLA_SOURCE_DIR) / "langs" / "ru.lng");
    ok = InstallQtTranslations();
  }
  // The destructor restores English even when an ASSERT leaves the test early, so later tests see
  // English texts.
  ~TRussianInterface() {
    TLanguage::Instance().ResetToEnglish();
    InstallQtTranslations();
  }
  bool ok;
};

TEST(AboutBox, DateAndMemoryAreWrittenAsTheInterfaceLanguageWritesThem) {
  const TVersionInfo version("2.5.0.17", "2026-03-04");
  TRussianInterface russian;
  TwndAbout about(version, TWebAddresses{}, nullptr);
  // With the Russian interface, the build date 2026-03-04 must be written day first, as
  // 04.03.2026.
  EXPECT_TRUE(about.BuildLabel()->text().endsWith(QStringLiteral("04.03.2026"))) << about.BuildLabel()->text().toStdString();
  // The memory line is checked only when the box has one.
  if (QLabel* memory = about.MemoryLabel()) {
    EXPECT_TRUE(memory->text().endsWith(QString::fromUtf8(" КБ"))) << memory->text().toStdString();
    EXPECT_FALSE(memory->text().contains(QLatin1Char(','))) << "no English thousands separator";
  }
  EXPECT_EQ(LocaleOfLanguage(1033).language(), QLocale::English);
  EXPECT_EQ(LocaleOfLanguage(1049).language(), QLocale::Russian);
  // Both 1033 and 2057 give English, because only the language part is compared, not the country.
  EXPECT_EQ(LocaleOfLanguage(2057).language(), QLocale::English) << "English of another country";
}

TEST(QtTranslations, QtsOwnButtonsFollowTheInterfaceLanguage) {
  {
    TRussianInterface russian;
    ASSERT_TRUE(russian.ok) << "Qt's translations (Debian: qt6-translations-l10n) are not installed";
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
  }
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel")) << "English takes them away";
}

TEST(DialogHelp, HelpButtonAndF1InAnyFieldOpenThePage) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* field = new QLineEdit(&dialog);
  layout->addWidget(field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &dialog);
  layout->addWidget(buttons);
  int opened = 0;
  // ConnectHelp wires both the Help button and F1 to the callback, so the counter goes up once for
  // each.
  ConnectHelp(&dialog, buttons, std::function<void()>([&] { ++opened; }));
  dialog.show();
  dialog.activateWindow();
  // The dialog must be the active window for the F1 key click to reach its shortcut.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_F1);
  EXPECT_EQ(opened, 1);
  buttons->button(QDialogButtonBox::Help)->click();
  EXPECT_EQ(opened, 2);
}

// Without a browser the viewer fails: the user is told where the page is
// instead of seeing nothing happen.
TEST(DialogHelp, APageNoProgramShowsIsNamedInAMessage) {
  curvella::test::TTempDir dir;
  std::filesystem::create_directories(dir.Path() / "en");
  const std::string page = dir.Write("en/index.html", "<html></html>");
  // The help folder holds en/index.html, whose full path the failure message must name.
  SetHelpFolder(dir.Path());
  struct Case {
    const char* viewer;
    bool told;
  };
  // The viewer "false" exits with an error and the nonexistent path cannot start, so both must
  // produce the message. "true" succeeds, so it must not.
  const Case cases[] = {{"false", true}, {"/nonexistent/viewer", true}, {"true", false}};
  for (const Case& c : cases) {
    SetHelpViewer(c.viewer);
    QString text;
    // Every 10 ms the timer looks for a modal message box, keeps its text and accepts it, so the
    // wait loop below is never blocked.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->accept();
      }
    });
    watch.start(10);
    // OpenHelpTopic returns true for an existing page even when the viewer then fails. The message
    // comes later, which is why the loop waits up to 5 s.
    ASSERT_TRUE(OpenHelpTopic("index.html"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < (c.told ? 5000 : 700) && text.isEmpty()) QTest::qWait(20);
    EXPECT_EQ(text.contains(QString::fromStdString(page)), c.told) << c.viewer << ": " << text.toStdString();
  }
  // A page that does not exist makes OpenHelpTopic return false. Resetting the viewer afterwards
  // leaves xdg-open for later tests.
  EXPECT_FALSE(OpenHelpTopic("missing.html"));
  SetHelpViewer("xdg-open");
}

// The windows with a Help button take F1 too (through ConnectHelp, tested above).
TEST(DialogHelp, F1InTheVarianceAndPreferencesWindows) {
  // This finds a QShortcut child whose key is F1, which is how ConnectHelp gives a window its F1.
  auto hasF1 = [](QWidget& w) {
    const auto shortcuts = w.findChildren<QShortcut*>();
    return std::any_of(shortcuts.begin(), shortcuts.end(),
                       [](QShortcut* s) { return s->key() == QKeySequence(Qt::Key_F1); });
  };
  TwndParamsAllan allan({}, 0.5, nullptr, nullptr);
  EXPECT_TRUE(hasF1(allan));
  TPreferences prefs("/tmp");
  TReaderSettings readers;
  TwndPreferences preferences(prefs, readers, TwndPreferences::kPageOptions, nullptr);
  EXPECT_TRUE(hasF1(preferences));
}

TEST(AboutBox, MemTotalFromMeminfo) {
  // MemTotalKb reads the number on the MemTotal line. A missing line or a value that is not a
  // number gives nullopt.
  EXPECT_EQ(MemTotalKb("MemFree:   12 kB\nMemTotal:       16309276 kB\n"), 16309276u);
  EXPECT_EQ(MemTotalKb("MemFree: 12 kB\n"), std::nullopt);
  EXPECT_EQ(MemTotalKb("MemTotal: lots\n"), std::nullopt);
}

}  // namespace
}  // namespace curvella::ui
