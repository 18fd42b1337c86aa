#include "ui/controls/shortcut_edit.h"

#include <QKeyEvent>

#include "ui/app/key_codes.h"

namespace curvella::ui {

TKavShortCutEdit::TKavShortCutEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);  // typed keys are recorded, never inserted
  setContextMenuPolicy(Qt::NoContextMenu);
}

void TKavShortCutEdit::SetShortCut(TShortCut code) {
  const bool changed = code != m_code;
  m_code = code;
  setText(code ? ShortCutText(code) : QString());
  if (changed) emit ShortCutChanged(code);
}

namespace {

bool MovesFocus(const QKeyEvent& e) {
  return (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) &&
         !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

bool TKavShortCutEdit::event(QEvent* e) {
  // Window shortcuts (the dialog's buttons, Ctrl+Tab) must not take the keys being recorded.
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  if (e->type() == QEvent::KeyPress && !MovesFocus(*static_cast<QKeyEvent*>(e))) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QLineEdit::event(e);
}

void TKavShortCutEdit::keyPressEvent(QKeyEvent* e) {
  e->accept();
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    Clear();
    return;
  }
  // Modifiers alone give no code: the recorder waits for the key itself.
  if (const TShortCut code = ShortCutFromEvent(*e)) SetShortCut(code);
}

}  // namespace curvella::ui
