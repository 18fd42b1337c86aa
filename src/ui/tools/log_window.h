// Log windows: stay-on-top read-only text boxes kept by name, so everything
// that writes to "Script output" finds the same window. A window shows itself
// when text arrives and leaves the registry when it is closed.
#pragma once

#include <string>

#include <QWidget>

class QPlainTextEdit;

namespace curvella::ui {

class TWndLog : public QWidget {
  Q_OBJECT
public:
  // The window of that name, made hidden when there is none; its caption is
  // the name's translated text.
  static TWndLog* Named(const std::string& name, QWidget* parent);
  // The window of that name, or null.
  static TWndLog* Find(const std::string& name);

  ~TWndLog() override;

  // Appends the text as it comes (a script's output arrives in pieces).
  void AddText(const QString& text);
  QPlainTextEdit* Box() const { return m_box; }

private:
  TWndLog(std::string name, QWidget* parent);
  void ApplyTexts();

  std::string m_name;
  QPlainTextEdit* m_box;
  int m_languageListener = 0;
};

}  // namespace curvella::ui
