#include "ui/app/text_list_editor.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/texts.h"

namespace curvella::ui {

TwndEnterText::TwndEnterText(QWidget* parent, const QString& caption, const std::vector<std::string>& lines)
    : QDialog(parent) {
  setObjectName(QStringLiteral("wndEnterText"));
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Enter Text") : caption);
  auto* layout = new QVBoxLayout(this);
  m_text = new QPlainTextEdit(this);
  QStringList text;
  for (const auto& l : lines) text << QString::fromStdString(l);
  m_text->setPlainText(text.join(QChar('\n')));
  layout->addWidget(m_text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(Txt("KavDialog_OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(Txt("KavDialog_Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(420, 320);
}

std::vector<std::string> TwndEnterText::Lines() const {
  std::vector<std::string> out;
  for (const QString& l : m_text->toPlainText().split(QChar('\n'))) out.push_back(l.toStdString());
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void TwndEnterText::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ControlModifier))
    return accept();
  QDialog::keyPressEvent(event);
}

bool TwndEnterText::Execute(QWidget* parent, const QString& caption, std::vector<std::string>& lines) {
  TwndEnterText dlg(parent, caption, lines);
  if (dlg.exec() != QDialog::Accepted) return false;
  lines = dlg.Lines();
  return true;
}

}  // namespace curvella::ui
