// The desktop program's entry: the application, the program-wide objects and
// the main window, with the one command-line argument (a project file).
#include <QApplication>

#include "ui/app/app_context.h"
#include "ui/app/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Curvella"));
  curvella::ui::TAppContext context(curvella::ui::TAppContext::ProgramPaths());
  QStringList args = QApplication::arguments();
  args.removeFirst();
  curvella::ui::TwndCurvellaMain window(context, args);
  window.show();
  return QApplication::exec();
}
