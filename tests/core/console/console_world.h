// A small world for console tests: a project with its own history, prompts
// that record what they are asked, and a context whose output, current graph,
// selection and actions the test controls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../model/model_world.h"
#include "core/console/console.h"
#include "core/console/diagnostic_writer.h"
#include "core/model/plots.h"
#include "core/readers/file_readers.h"

namespace curvella::test {

// Stands in for the program: written lines collect in vectors, and the current plot, graph,
// selection and actions come from fields the test sets.
class TTestConsoleContext : public IConsoleContext {
public:
  explicit TTestConsoleContext(TPlots& plots) : m_plots(plots) {
    // Diagnostics go into the same lines vector, in order with WriteLine and WriteErrorLine
    // output.
    m_diagnostics.Connect([this](const std::string& line) { lines.push_back(line); });
  }

  std::vector<std::string> lines;   // output, errors and diagnostics in order
  std::vector<std::string> errors;  // error lines alone
  // ClearOutput only counts calls; lines is not emptied.
  int clears = 0;
  TGraph* currentGraph = nullptr;
  // Looked up by exact name; an unknown name makes ExecuteAction return false.
  std::map<std::string, std::function<void()>> actions;

  TPlots& Project() override { return m_plots; }
  TPlot* CurrentPlot() override {
    // A currentPlot that is no longer in the project is ignored. The first plot is used instead,
    // or null when the project has none.
    if (currentPlot && m_plots.IndexOf(currentPlot) >= 0) return currentPlot;
    return m_plots.Count() ? m_plots.Items(0) : nullptr;
  }
  // Whether MakeCurrentPlot and SetPictureSize work here, as in a program that has tabs and pictures.
  bool switchesPlots = false;
  TPlot* currentPlot = nullptr;
  int pictureWidth = 0, pictureHeight = 0;
  // While switchesPlots is false this returns false and leaves currentPlot unchanged.
  bool MakeCurrentPlot(TPlot* plot) override {
    if (!switchesPlots) return false;
    currentPlot = plot;
    return true;
  }
  bool SetPictureSize(int width, int height) override {
    if (!switchesPlots) return false;
    pictureWidth = width;
    pictureHeight = height;
    return true;
  }
  TGraph* CurrentGraph() override { return currentGraph; }
  // The graphs of the series selected in the current plot's chart. With nothing selected,
  // currentGraph stands alone, but only on a non-empty plot; with no plot the result is empty.
  TGraphArray SelectedGraphs() override {
    TGraphArray graphs;
    TPlot* plot = CurrentPlot();
    if (!plot) return graphs;
    for (TLineSeries* s : plot->Chart().SelectedSeries()) graphs.push_back(s->Graph());
    if (graphs.empty() && currentGraph && !plot->IsEmpty()) graphs.push_back(currentGraph);
    return graphs;
  }
  bool ExecuteAction(const std::string& name) override {
    auto it = actions.find(name);
    if (it == actions.end()) return false;
    it->second();
    return true;
  }
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  // Each error goes into both vectors, so tests can check where it fell in the output and which
  // lines were errors.
  void WriteErrorLine(const std::string& line) override {
    errors.push_back(line);
    lines.push_back(line);
  }
  void ClearOutput() override { ++clears; }
  TDiagnosticWriter& Diagnostics() override { return m_diagnostics; }
  std::string ProgramFileName() override { return "/opt/curvella/curvella"; }
  std::string ProgramVersion() override { return "1.2.3.4"; }
  std::string ProgramDate() override { return "05.06.2024"; }

private:
  // Held by reference: the context must not outlive the TPlots it was given.
  TPlots& m_plots;
  TDiagnosticWriter m_diagnostics;
};

// Declaration order matters. context binds to model.plots and console binds to context, and
// members are built in the order declared.
struct TConsoleWorld {
  TModelWorld model;
  TTestConsoleContext context{model.plots};
  // Built with QuotedWords set; the fit tests pass formulas with spaces inside double quotes.
  TConsole console{context, QuotedOptions()};
  static TConsoleOptions QuotedOptions() {
    TConsoleOptions o;
    o.QuotedWords = true;
    return o;
  }

  TConsoleWorld() {
    RegisterStandardReaders(model.readers);
    RegisterStandardCommands(console);
    model.Plot();
  }

  // Runs one line and returns what it wrote.
  std::vector<std::string> Run(const std::string& line) {
    // Both vectors are cleared, so the returned lines and context.errors hold only this command's
    // output.
    context.lines.clear();
    context.errors.clear();
    console.ExecuteLine(line);
    return context.lines;
  }
  TGraph* Add(const std::string& title, TValueArray x, TValueArray y) {
    TGraph* g = model.AddValues(title, std::move(x), std::move(y));
    // The newest graph becomes the current graph, which commands fall back on when nothing is
    // selected.
    context.currentGraph = g;
    return g;
  }
  void Select(std::initializer_list<TGraph*> graphs) {
    // Clearing first makes the selection exactly the given graphs; an empty list leaves nothing
    // selected.
    model.Plot().Chart().ClearSelection();
    for (TGraph* g : graphs) model.Plot().Chart().SelectSeries(&g->Series());
  }
};

using TLines = std::vector<std::string>;

}  // namespace curvella::test
