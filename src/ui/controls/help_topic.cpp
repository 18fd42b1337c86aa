#include "ui/controls/help_topic.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QShortcut>
#include <QString>
#include <QUrl>

#include "core/base/language.h"

namespace curvella::ui {

namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void SetHelpFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

std::filesystem::path HelpTopicPath(std::string_view topic) {
  const bool russian = TLanguage::Instance().Active().localeId == 1049;
  return Folder() / (russian ? "ru" : "en") / std::filesystem::path(std::string(topic));
}

bool OpenHelpTopic(std::string_view topic) {
  const std::filesystem::path page = HelpTopicPath(topic);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

void ConnectHelp(QWidget* window, QDialogButtonBox* buttons, std::string topic) {
  ConnectHelp(window, buttons, [topic = std::move(topic)] { OpenHelpTopic(topic); });
}

void ConnectHelp(QWidget* window, QDialogButtonBox* buttons, std::function<void()> open) {
  if (buttons) QObject::connect(buttons, &QDialogButtonBox::helpRequested, window, open);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f1, &QShortcut::activated, window, std::move(open));
}

}  // namespace curvella::ui
