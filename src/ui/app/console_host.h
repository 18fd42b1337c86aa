// The desktop program's side of the console: the engine, its window, and the
// context through which console commands reach the main window.
#pragma once

#include <memory>

#include "core/console/console.h"
#include "core/console/console_context.h"

namespace curvella {
class TPropSaver;
}

namespace curvella::ui {

class TwndCurvellaMain;
class TConsoleWindow;

class TConsoleHost : public IConsoleContext {
public:
  explicit TConsoleHost(TwndCurvellaMain& window);
  ~TConsoleHost() override;

  TConsole& Console() { return *m_console; }
  TConsoleWindow& Window() { return *m_window; }
  // Shows the window (restored when minimised) and brings it to the front.
  void Show();

  // ---- IConsoleContext ----
  TPlots& Project() override;
  TPlot* CurrentPlot() override;
  TGraph* CurrentGraph() override;
  TGraphArray SelectedGraphs() override;
  bool ExecuteAction(const std::string& name) override;
  bool MakeCurrentPlot(TPlot* plot) override;
  void AxisFactorsChanged(TPlot& plot) override;
  bool SetPictureSize(int width, int height) override;
  void WriteLine(const std::string& line) override;
  void ClearOutput() override;
  TDiagnosticWriter& Diagnostics() override;
  std::string ProgramFileName() override;
  std::string ProgramVersion() override;
  std::string ProgramDate() override;

private:
  TwndCurvellaMain& m_main;
  std::unique_ptr<TConsole> m_console;
  std::unique_ptr<TConsoleWindow> m_window;
};

}  // namespace curvella::ui
