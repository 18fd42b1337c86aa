/*
 * A modal dialog that edits a list of strings as the lines of a single plain-text editor and hands
 * the edited lines back only when the user presses OK.
 */
#include "ui/app/text_list_editor.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/controls/dialog_buttons.h"

namespace curvella::ui {

TwndEnterText::TwndEnterText(QWidget* parent, const QString& caption, const std::vector<std::string>& lines)
    : QDialog(parent) {
  setObjectName(QStringLiteral("wndEnterText"));
  // Without a caption the dialog is titled "Enter Text".
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Enter Text") : caption);
  auto* layout = new QVBoxLayout(this);
  m_text = new QPlainTextEdit(this);
  QStringList text;
  for (const auto& l : lines) text << QString::fromStdString(l);
  m_text->setPlainText(text.join(QChar('\n')));
  // The filter sits on the editor, so eventFilter sees its key presses before the editor handles
  // them.
  m_text->installEventFilter(this);
  layout->addWidget(m_text);
  auto* buttons = MakeDialogButtons(this);
  layout->addWidget(buttons);
  resize(420, 320);
}

// The text is split on newlines and only trailing empty lines are dropped; "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> TwndEnterText::Lines() const {
  std::vector<std::string> out;
  for (const QString& l : m_text->toPlainText().split(QChar('\n'))) out.push_back(l.toStdString());
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The editor would take Ctrl+Enter as a line break; here it presses OK.
bool TwndEnterText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_text && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TwndEnterText::Execute(QWidget* parent, const QString& caption, std::vector<std::string>& lines) {
  TwndEnterText dlg(parent, caption, lines);
  // On Cancel the caller's lines are left untouched.
  if (dlg.exec() != QDialog::Accepted) return false;
  lines = dlg.Lines();
  return true;
}

}  // namespace curvella::ui
