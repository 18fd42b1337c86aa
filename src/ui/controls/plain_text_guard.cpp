/*
 * Installs one application-wide event filter that switches auto-format labels to plain text as
 * they are polished and shows rich-looking tooltips escaped.
 */
#include "ui/controls/plain_text_guard.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

namespace curvella::ui {

namespace {

class TPlainTextGuard : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      // Labels meant to hold markup say so with an explicit rich format.
      if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
    } else if (event->type() == QEvent::ToolTip) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && Qt::mightBeRichText(widget->toolTip())) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip().toHtmlEscaped(), widget);
        // Returning true stops the default tooltip handling, which would otherwise render the
        // markup.
        return true;
      }
    }
    // Every other event goes on to the watched object unchanged.
    return false;
  }
};

}  // namespace

void InstallPlainTextGuard(QApplication& app) {
  static QPointer<TPlainTextGuard> guard;
  // The QPointer becomes null once the guard is destroyed, so a new application gets a new guard,
  // while the same application keeps the first one.
  if (guard && guard->parent() == &app) return;
  guard = new TPlainTextGuard(&app);
  app.installEventFilter(guard);
}

}  // namespace curvella::ui
