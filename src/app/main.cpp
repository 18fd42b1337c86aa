// The desktop program's entry: the application, the program-wide objects and
// the main window, with the one command-line argument (a project file).
#include <QApplication>
#include <QIcon>

#include "ui/app/app_context.h"
#include "ui/app/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Curvella"));
  // The desktop entry's name, so the window manager matches windows and entry.
  QApplication::setDesktopFileName(QStringLiteral("curvella"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("curvella"), QIcon(QStringLiteral(":/curvella/curvella.svg"))));
  curvella::ui::TAppContext context(curvella::ui::TAppContext::ProgramPaths());
  QStringList args = QApplication::arguments();
  args.removeFirst();
  curvella::ui::TwndCurvellaMain window(context, args);
  window.show();
  return QApplication::exec();
}
