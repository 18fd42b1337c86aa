// The console window: a stay-on-top output area with a command line under it,
// driving the console engine. While shown it receives the program's
// diagnostic lines too.
#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace curvella {
class TConsole;
class TDiagnosticWriter;
class TPropSaver;
}  // namespace curvella

namespace curvella::ui {

class TConsoleWindow : public QWidget {
  Q_OBJECT
public:
  // The engine and the diagnostic writer belong to the program and outlive the window.
  TConsoleWindow(TConsole& console, TDiagnosticWriter& diagnostics, QWidget* parent = nullptr);
  ~TConsoleWindow() override;

  // What the program's console context calls for output.
  void AppendLine(const QString& line);
  void ClearOutput();

  // Section CONSOLE: place and size, history and its limit.
  void ReadSettings(const TPropSaver& settings);
  void WriteSettings(TPropSaver& settings) const;

  QPlainTextEdit* Output() const { return m_output; }
  QLineEdit* CommandLine() const { return m_commandLine; }

protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Submit();
  void ApplyTexts();

  TConsole& m_console;
  TDiagnosticWriter& m_diagnostics;
  QPlainTextEdit* m_output;
  QLineEdit* m_commandLine;
  int m_languageListener = 0;
};

}  // namespace curvella::ui
