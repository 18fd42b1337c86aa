/*
 * Opens help pages from the active language's subfolder of the help folder in an external viewer
 * process. The user gets a selectable message when the viewer fails to start or fails within 15
 * seconds. The folder and the viewer are process-wide settings read at each call. ConnectHelp
 * hooks a window's Help button and F1 up to opening a page.
 */
#include "ui/controls/help_topic.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QShortcut>
#include <QString>

#include "core/base/language.h"
#include "core/base/texts.h"

namespace curvella::ui {

namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

std::string& Viewer() {
  static std::string viewer = "xdg-open";
  return viewer;
}

// A viewer that fails at once found nothing to show the page with; one that
// ends in error much later was a browser closed by the user.
constexpr qint64 kQuickFailureMs = 15000;

void SayNotShown(const std::filesystem::path& page) {
  QMessageBox box(QMessageBox::Information, QString::fromStdString(Txt("Help_NotShownTitle")),
                  QString::fromStdString(TxtFmt("Help_NotShown", {page.string()})), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  // Selectable, so the user can copy the page path.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}
}  // namespace

void SetHelpViewer(std::string program) { Viewer() = std::move(program); }

void SetHelpFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

std::filesystem::path HelpTopicPath(std::string_view topic) {
  // Locale id 1049 selects the Russian pages; every other language gets the English ones.
  const bool russian = TLanguage::Instance().Active().localeId == 1049;
  return Folder() / (russian ? "ru" : "en") / std::filesystem::path(std::string(topic));
}

bool OpenHelpTopic(std::string_view topic) {
  const std::filesystem::path page = HelpTopicPath(topic);
  std::error_code ec;
  // Returns false without starting anything when the page is missing, leaving the reaction to the
  // caller.
  if (!std::filesystem::is_regular_file(page, ec)) return false;
  auto* viewer = new QProcess(qApp);
  // On the heap because both handlers share it after this call returns; the handler that ends the
  // process frees it.
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(viewer, &QProcess::finished, viewer, [viewer, clock, page](int code, QProcess::ExitStatus status) {
    // For example, a viewer exiting with code 4 after 2 s counts as failed; after 60 s it does
    // not.
    const bool failed = (status != QProcess::NormalExit || code != 0) && clock->elapsed() < kQuickFailureMs;
    delete clock;
    viewer->deleteLater();
    if (failed) SayNotShown(page);
  });
  QObject::connect(viewer, &QProcess::errorOccurred, viewer, [viewer, clock, page](QProcess::ProcessError error) {
    // Other errors are followed by finished, which cleans up; a viewer that failed to start never
    // finishes.
    if (error != QProcess::FailedToStart) return;
    delete clock;
    viewer->deleteLater();
    SayNotShown(page);
  });
  // Its output is the viewer's business, not the terminal's.
  viewer->setStandardOutputFile(QProcess::nullDevice());
  viewer->setStandardErrorFile(QProcess::nullDevice());
  // The page goes as one argument, so a path with spaces reaches the viewer whole.
  viewer->start(QString::fromStdString(Viewer()), {QString::fromStdString(page.string())});
  return true;
}

void ConnectHelp(QWidget* window, QDialogButtonBox* buttons, std::string topic) {
  ConnectHelp(window, buttons, [topic = std::move(topic)] { OpenHelpTopic(topic); });
}

void ConnectHelp(QWidget* window, QDialogButtonBox* buttons, std::function<void()> open) {
  if (buttons) QObject::connect(buttons, &QDialogButtonBox::helpRequested, window, open);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  // F1 works while focus is anywhere inside the window, and not outside it.
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f1, &QShortcut::activated, window, std::move(open));
}

}  // namespace curvella::ui
