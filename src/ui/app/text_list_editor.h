// TwndEnterText: a modal multi-line editor of a list of lines (the title
// presets) with OK and Cancel; Ctrl+Enter presses OK.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QPlainTextEdit;

namespace curvella::ui {

class TwndEnterText : public QDialog {
  Q_OBJECT
public:
  TwndEnterText(QWidget* parent, const QString& caption, const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
  QPlainTextEdit* Editor() const { return m_text; }
  // True and the edited lines on OK.
  static bool Execute(QWidget* parent, const QString& caption, std::vector<std::string>& lines);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPlainTextEdit* m_text;
};

}  // namespace curvella::ui
