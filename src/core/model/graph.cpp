/*
 * Holds one curve's X and Y arrays together with the chart series that draws it, and sends each
 * announced change through the owning diagram. Setters store values, then call the diagram's
 * GraphChanged, which refills the series and notifies the project; a graph without a diagram only
 * refills its series. LoadFromParams fills a new graph in one of three ways: from a reader, from
 * arrays handed over in memory, or from a formula. It then trims X and Y to a common length.
 * Formula graphs recompute through ComputeFormula, and EditFormula puts the old formula back if
 * recomputation throws.
 */
#include "core/model/graph.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/base/error.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/model/user_prompts.h"
#include "core/readers/data_reader.h"
#include "core/readers/file_readers.h"
#include "core/undo/graph_commands.h"

namespace curvella {

namespace {
// Start value near the largest double, so the first real value replaces both bounds; an empty or
// all-NaN array keeps this pair.
constexpr double kMinMaxStart = 1.7e308;

void MinMax(const TValueArray& v, double& min, double& max) {
  min = kMinMaxStart;
  max = -kMinMaxStart;
  for (double d : v) {  // NaN values are skipped without raising a fault flag
    if (std::isless(d, min)) min = d;
    if (std::isgreater(d, max)) max = d;
  }
}
}  // namespace

std::string GraphTitleFromFileName(const std::string& fileName) {
  const auto a = fileName.find_last_of("/\\");
  // b is the last '.', '/' or '\'; when that is a separator, the final name has no extension and
  // the title is empty. Example: "C:\data\run.1.csv" gives "run.1", and "dir.x/file" gives "".
  const auto b = fileName.find_last_of("./\\");
  if (b == std::string::npos || fileName[b] != '.') return {};
  const size_t start = a == std::string::npos ? 0 : a + 1;
  return fileName.substr(start, b - start);
}

TGraph::TGraph(TPlot* plot) : m_plot(plot), m_series(this) { AttachSeries(); }

TGraph::~TGraph() {
  // The chart was given the address of m_series, which dies with this graph, so the line is taken
  // out of the chart here.
  if (m_plot) m_plot->Chart().RemoveSeries(&m_series);
}

void TGraph::AttachSeries() {
  if (!m_plot) return;
  TChart& chart = m_plot->Chart();
  // The series may already be in the chart, for example when InsertGraph added it, so it is not
  // added twice.
  if (chart.HasSeries(&m_series)) return;
  chart.AddSeries(&m_series);
  // SeriesIndex is the position saved by DetachSeries, so a line put back returns to its old
  // place; -1 leaves it at the end.
  if (SeriesIndex >= 0) chart.MoveSeries(&m_series, SeriesIndex);
}

void TGraph::DetachSeries() {
  if (!m_plot) return;
  TChart& chart = m_plot->Chart();
  const int index = chart.IndexOfSeries(&m_series);
  if (index < 0) return;
  SeriesIndex = index;
  chart.RemoveSeries(&m_series);
}

void TGraph::UpdateSeries() {
  m_series.Refill();
  // The view repaints on the chart's change callback.
  if (m_plot && m_plot->Chart().HasSeries(&m_series)) m_plot->Chart().Changed();
}

void TGraph::SetTitle(const std::string& title) {
  if (title == m_title) return;
  m_title = title;
  m_series.SetTitle(title);
  if (m_plot) m_plot->GraphTitleChanged(this);
}

bool TGraph::EditTitle() {
  // With no diagram, project or prompt service there is no one to ask, and the result is false.
  IUserPrompts* prompts = m_plot && m_plot->Plots() ? m_plot->Plots()->Prompts() : nullptr;
  if (!prompts) return false;
  auto text = prompts->InputText(Txt("EnterText_GraphTitle"), m_title);
  if (!text) return false;
  // The undo step is appended before the title changes.
  if (TKavHistory* h = m_plot->History()) h->Append(std::make_unique<TTitleEditCommand>(*this));
  SetTitle(*text);
  AutoTitle = false;
  return true;
}

void TGraph::SetValuesXY(const TValueArray& x, const TValueArray& y) {
  // Mismatched lengths throw before anything is stored, so the graph keeps its old values.
  if (x.size() != y.size()) throw ECurvellaError::Plain("TGraph.SetValuesXY: X and Y arrays must be equal length.");
  m_x = x;
  m_y = y;
  if (m_plot) m_plot->GraphChanged(this);
  else UpdateSeries();
}

void TGraph::SetValuesXY(TValueArray&& x, TValueArray&& y) {
  if (x.size() != y.size()) throw ECurvellaError::Plain("TGraph.SetValuesXY: X and Y arrays must be equal length.");
  m_x = std::move(x);
  m_y = std::move(y);
  if (m_plot) m_plot->GraphChanged(this);
  else UpdateSeries();
}

void TGraph::SetValueCount(size_t n) {
  // Growing pads both arrays with zeros; nothing is announced here.
  m_x.resize(n, 0.0);
  m_y.resize(n, 0.0);
}

void TGraph::SetValueX(long long i, double v) {
  // The index is signed so a negative value is ignored rather than wrapping to a huge position.
  if (i < 0 || i >= static_cast<long long>(m_x.size())) return;
  m_x[i] = v;
  if (m_plot) m_plot->GraphChanged(this);
}

void TGraph::SetValueY(long long i, double v) {
  if (i < 0 || i >= static_cast<long long>(m_y.size())) return;
  m_y[i] = v;
  if (m_plot) m_plot->GraphChanged(this);
}

int TGraph::IndexInPlot() const { return m_plot ? m_plot->IndexOfGraph(this) : -1; }

void TGraph::MinMaxX(double& min, double& max) const { MinMax(m_x, min, max); }
void TGraph::MinMaxY(double& min, double& max) const { MinMax(m_y, min, max); }

void TGraph::LoadFromParams(TGraphAppendParams& params) {
  Source = params.FileName;
  m_title = params.Title.empty() ? GraphTitleFromFileName(params.FileName) : params.Title;
  if (params.ReaderClass) {
    // The reader writes straight into this graph's arrays through the request.
    params.ValuesX = &m_x;
    params.ValuesY = &m_y;
    const TFileReaders* readers = m_plot && m_plot->Plots() ? m_plot->Plots()->Readers() : nullptr;
    // The project's reader registry builds the reader when it can be reached; otherwise the class
    // creates one itself.
    std::unique_ptr<TDataReader> reader =
        readers ? readers->CreateReader(params.ReaderClass, params) : params.ReaderClass->Create(params);
    reader->ReadData();
  } else if (!params.FormulaParams && params.ValuesX && params.ValuesY) {
    // The caller's arrays are moved from and then cleared, so they are left empty rather than in a
    // moved-from state.
    m_x = std::move(*params.ValuesX);
    m_y = std::move(*params.ValuesY);
    params.ValuesX->clear();
    params.ValuesY->clear();
  } else if (params.FormulaParams) {
    Kind = TGraphKind::Formula;
    FormulaParams = std::move(params.FormulaParams);
    Source = FormulaSource(FormulaParams->Code);
    AutoTitle = true;
    m_title = Source;
    Recalculate();
  }
  XIsTime = params.XIsTime;
  YIsTime = params.YIsTime;
  // Example: 100 X values and 98 Y values keep 98 points. Fewer than two throws, and AppendGraph
  // then drops the graph.
  const size_t n = std::min(m_x.size(), m_y.size());
  m_x.resize(n);
  m_y.resize(n);
  if (n < 2) throw ECurvellaError("Err_TooFewPoints", {m_title});
}

void TGraph::Recalculate() {
  if (Kind != TGraphKind::Formula || !FormulaParams) return;
  TPlots* plots = m_plot ? m_plot->Plots() : nullptr;
  // A graph outside a project passes null random and progress services.
  ComputeFormula(*FormulaParams, m_x, m_y, plots ? plots->Random() : nullptr, plots ? plots->Progress() : nullptr);
}

void TGraph::FormulaChanged() {
  if (Kind != TGraphKind::Formula || !FormulaParams) return;
  Source = FormulaSource(FormulaParams->Code);
  if (AutoTitle) SetTitle(Source);
  Recalculate();
  if (m_plot) m_plot->GraphChanged(this);
  else UpdateSeries();
}

bool TGraph::EditFormula(const std::function<bool(TFormulaParams&)>& editor) {
  if (Kind != TGraphKind::Formula || !FormulaParams) return false;
  auto command = std::make_unique<TEditFormulaCommand>(*this);
  // Formula, source and title are copied before the editor runs, so the rollback below can restore
  // them.
  const TFormulaParams before = *FormulaParams;
  const std::string source = Source;
  const std::string title = m_title;
  // When the editor refuses, false is returned and no undo step is recorded.
  if (!editor(*FormulaParams)) return false;
  try {
    FormulaChanged();
  } catch (...) {
    // The values are still those of the old formula (a failed computation
    // changes none), so the old formula comes back with them, and nothing is recorded.
    *FormulaParams = before;
    Source = source;
    SetTitle(title);
    throw;
  }
  // The step is recorded only after recomputation succeeded.
  if (TKavHistory* h = m_plot ? m_plot->History() : nullptr) h->Append(std::move(command));
  return true;
}

void TGraph::SwapXY() {
  m_x.swap(m_y);
  // The time flags follow their values to the other axis.
  std::swap(XIsTime, YIsTime);
  if (m_plot) m_plot->GraphChanged(this);
}

void TGraph::FlipX() {
  // Only Y is reversed against the unchanged X: point i takes the Y of point n-1-i, and a second
  // call restores it.
  std::reverse(m_y.begin(), m_y.end());
  if (m_plot) m_plot->GraphChanged(this);
}

void TGraph::FlipY() {
  for (double& y : m_y) y = -y;
  double min, max;
  MinMaxY(min, max);
  // Subtracting the sum of the negated bounds keeps the original range. Example: Y from 1 to 5 is
  // negated to -5..-1, the sum is -6, so 1 becomes 5 and 5 becomes 1.
  for (double& y : m_y) y = y - min - max;
  if (m_plot) m_plot->GraphChanged(this);
}

}  // namespace curvella
