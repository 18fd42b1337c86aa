// A stand-in main window until the real one exists: shows the program's name
// and the project file it was started with.
#pragma once

#include <QMainWindow>

namespace curvella::ui {

class TPlaceholderWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit TPlaceholderWindow(const QString& projectFile, QWidget* parent = nullptr);
};

}  // namespace curvella::ui
