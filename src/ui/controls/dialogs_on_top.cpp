#include "ui/controls/dialogs_on_top.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

namespace curvella::ui {

namespace {

bool AnotherWindowOnTop(const QWidget* self) {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != self && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  return false;
}

class TDialogsOnTop : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
        !AnotherWindowOnTop(dialog))
      return false;
    // The window exists but is not mapped yet: its flags change in place.
    // setWindowFlags would make the window again in the middle of showing it.
    dialog->overrideWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow* handle = dialog->windowHandle()) handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
    return false;
  }
};

}  // namespace

void InstallDialogsOnTop(QApplication& app) {
  static QPointer<TDialogsOnTop> filter;
  if (filter && filter->parent() == &app) return;
  filter = new TDialogsOnTop(&app);
  app.installEventFilter(filter);
}

}  // namespace curvella::ui
