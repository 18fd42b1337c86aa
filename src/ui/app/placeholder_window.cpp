/*
 * Shows a main window with one centred rich-text label: the program's name, a notice, and the
 * project file when one was given.
 */
#include "ui/app/placeholder_window.h"

#include <QLabel>

namespace curvella::ui {

TPlaceholderWindow::TPlaceholderWindow(const QString& projectFile, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Curvella"));
  QString text = QStringLiteral("<h2>Curvella</h2><p>The chart window is on its way.</p>");
  // The name is escaped because the label reads this text as HTML.
  if (!projectFile.isEmpty()) text += QStringLiteral("<p>Project: %1</p>").arg(projectFile.toHtmlEscaped());
  auto* label = new QLabel(text, this);
  label->setAlignment(Qt::AlignCenter);
  setCentralWidget(label);
  resize(800, 560);
}

}  // namespace curvella::ui
