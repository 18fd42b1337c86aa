#include <QApplication>

#include "ui/app/placeholder_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Curvella"));
  const QStringList args = QApplication::arguments();
  curvella::ui::TPlaceholderWindow window(args.size() > 1 ? args.at(1) : QString());
  window.show();
  return QApplication::exec();
}
