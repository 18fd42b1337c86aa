// What console commands need from the program: the project, the current
// diagram and graph, the graphs a command acts on, the main window's actions,
// and where output goes. The desktop program and curvella-cli each implement it.
#pragma once

#include <string>
#include <string_view>

#include "core/model/graph_array.h"

namespace curvella {

class TPlots;
class TPlot;
class TGraph;
class TDiagnosticWriter;

class IConsoleContext {
public:
  virtual ~IConsoleContext() = default;

  virtual TPlots& Project() = 0;
  // Null when the project has no diagram.
  virtual TPlot* CurrentPlot() = 0;
  virtual TGraph* CurrentGraph() = 0;
  // The selected graphs of the current diagram in selection order, else its
  // current graph alone, else none.
  virtual TGraphArray SelectedGraphs() = 0;

  // Runs the main-window action whose name without "actn" is name; false when
  // there is no such action (nothing ran).
  virtual bool ExecuteAction(const std::string& name) = 0;

  // One line of console output (never holds a line break).
  virtual void WriteLine(const std::string& line) = 0;
  // A refusal or error message; the window shows it like any other line.
  virtual void WriteErrorLine(const std::string& line) { WriteLine(line); }
  // A whole refusal or error message, which may hold line breaks; each of its
  // lines goes to WriteErrorLine unless a program keeps messages whole.
  virtual void WriteErrorText(std::string_view text);
  virtual void ClearOutput() {}

  // Makes the diagram current (its tab in the program); false where the
  // program cannot, and the command refuses.
  virtual bool MakeCurrentPlot(TPlot* plot) {
    (void)plot;
    return false;
  }
  // A command changed the diagram's axis factors (a status bar shows them).
  virtual void AxisFactorsChanged(TPlot& plot) { (void)plot; }
  // The size of the pictures exported from now on; false where the program
  // keeps no such size.
  virtual bool SetPictureSize(int width, int height) {
    (void)width;
    (void)height;
    return false;
  }

  // The program's diagnostic line writer (also used outside the console).
  virtual TDiagnosticWriter& Diagnostics() = 0;

  // For "ver": the program file's full path, its version text and its date
  // in the short date format.
  virtual std::string ProgramFileName() = 0;
  virtual std::string ProgramVersion() = 0;
  virtual std::string ProgramDate() = 0;
};

}  // namespace curvella
