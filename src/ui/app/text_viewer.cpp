/*
 * Shows one file's contents read-only, decoded as UTF-8, in a fixed-pitch font inside a tool
 * window that stays on top, with a context menu for copy, select all and word wrap. Open is the
 * only way in because the constructor is private. The window deletes itself when closed, so
 * callers must not use the returned pointer after that.
 */
#include "ui/app/text_viewer.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "ui/controls/form_text.h"
#include "ui/controls/window_place.h"

namespace curvella::ui {

TwndTextView* TwndTextView::Open(QWidget* parent, const QString& caption, const QString& fileName, int options) {
  auto* w = new TwndTextView(parent, caption, fileName, options);
  // The window is positioned over the parent's top-level window, or with no owner when there is no
  // parent.
  PlaceOverOwner(w, parent ? parent->window() : nullptr);
  w->show();
  return w;
}

TwndTextView::TwndTextView(QWidget* parent, const QString& caption, const QString& fileName, int options)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("wndTextView"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle((caption.isEmpty() ? FormText("Text View") : caption) +
                 ((options & kFileInCaption) ? QStringLiteral(" [") + fileName + QChar(']') : QString()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  if (options & kShowFileName) {
    auto* name = new QLineEdit(fileName, this);
    name->setReadOnly(true);
    layout->addWidget(name);
  }
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFile file(fileName);
  // A file that cannot be opened leaves the view empty, and no error is shown.
  if (file.open(QIODevice::ReadOnly)) m_text->setPlainText(QString::fromUtf8(file.readAll()));
  layout->addWidget(m_text);
  m_text->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is built anew on each request and lives only while exec runs; the wrap check mirrors
  // the editor's current mode.
  connect(m_text, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    menu.addAction(FormText("Copy"), m_text, &QPlainTextEdit::copy);
    menu.addAction(FormText("Select all"), m_text, &QPlainTextEdit::selectAll);
    QAction* wrap = menu.addAction(FormText("Word wrap"));
    wrap->setCheckable(true);
    wrap->setChecked(m_text->lineWrapMode() != QPlainTextEdit::NoWrap);
    connect(wrap, &QAction::toggled, m_text, [this](bool on) {
      // Toggling switches between wrapping at the widget width and no wrapping.
      m_text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    menu.exec(m_text->mapToGlobal(pos));
  });
  setMaximumSize(800, 600);
  resize(640, 480);
}

void TwndTextView::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window, which also deletes it because of WA_DeleteOnClose.
  if (event->key() == Qt::Key_Escape) close();
  else QWidget::keyPressEvent(event);
}

}  // namespace curvella::ui
