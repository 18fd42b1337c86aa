// A graph: one curve of X/Y values with its title, where it came from, and the
// chart line that draws it. Graphs are shared by their diagram and the undo
// commands that can bring them back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/chart/chart.h"
#include "core/model/append_params.h"
#include "core/model/value_types.h"

namespace curvella {

class TPlot;

enum class TGraphKind : std::uint8_t { Data = 0, Formula = 1 };

// The title a file gives a graph: the name without folder ('/' or '\') and
// without its last extension; empty when the name has no extension.
std::string GraphTitleFromFileName(const std::string& fileName);

class TGraph : public std::enable_shared_from_this<TGraph> {
public:
  // Creates the graph's series in the diagram's chart at once.
  explicit TGraph(TPlot* plot);
  ~TGraph();
  TGraph(const TGraph&) = delete;
  TGraph& operator=(const TGraph&) = delete;

  TPlot* Plot() const { return m_plot; }

  const std::string& Title() const { return m_title; }
  // Nothing happens when the text equals the title (case-sensitive).
  void SetTitle(const std::string& title);
  // Asks for a new title; records the undo step, sets the title and clears
  // AutoTitle when accepted (also when unchanged). Returns whether accepted.
  bool EditTitle();

  bool AutoTitle = true;
  std::string Source;
  // X (or Y) values are time stamps, seconds since 1970 UTC: the axis shows
  // dates, listings print ISO 8601.
  bool XIsTime = false;
  bool YIsTime = false;
  TGraphKind Kind = TGraphKind::Data;
  // The formula and range of a formula graph; null for data graphs.
  std::unique_ptr<TFormulaParams> FormulaParams;
  // Swaps the formula with `other` (either may be null): a graph whose values
  // were changed in place keeps them as data, and its undo gives the formula back.
  // The source still names the formula.
  void ExchangeFormula(std::unique_ptr<TFormulaParams>& other) {
    std::swap(FormulaParams, other);
    Kind = FormulaParams ? TGraphKind::Formula : TGraphKind::Data;
  }

  const TValueArray& ValuesX() const { return m_x; }
  const TValueArray& ValuesY() const { return m_y; }
  // Direct access for readers and computations; they announce the change themselves.
  TValueArray& MutableValuesX() { return m_x; }
  TValueArray& MutableValuesY() { return m_y; }

  // Both arrays must have the same length; refills the series and announces the change.
  void SetValuesXY(const TValueArray& x, const TValueArray& y);
  void SetValuesXY(TValueArray&& x, TValueArray&& y);
  double ValueX(size_t i) const { return m_x[i]; }
  double ValueY(size_t i) const { return m_y[i]; }
  size_t ValueCount() const { return m_x.size(); }
  void SetValueCount(size_t n);
  // An index outside the arrays does nothing.
  void SetValueX(long long i, double v);
  void SetValueY(long long i, double v);

  int IndexInPlot() const;
  // An empty graph gives (1.7e308, -1.7e308).
  void MinMaxX(double& min, double& max) const;
  void MinMaxY(double& min, double& max) const;

  // Formula graphs: values computed anew from the formula (nothing for data graphs).
  void Recalculate();
  // After a formula change: source, title when automatic, values, announcement.
  void FormulaChanged();
  // Lets `editor` change the formula (the formula window); records the undo
  // step when it accepts. False for data graphs and when cancelled.
  bool EditFormula(const std::function<bool(TFormulaParams&)>& editor);

  // Fills a new graph from a request: title, source and values; raises
  // Err_TooFewPoints for fewer than two points.
  void LoadFromParams(TGraphAppendParams& params);

  // The self-inverse in-place operations that undo replays.
  void SwapXY();
  void FlipX();
  void FlipY();

  TLineSeries& Series() { return m_series; }
  const TLineSeries& Series() const { return m_series; }
  int SeriesIndex = -1;
  void AttachSeries();
  void DetachSeries();
  void UpdateSeries();

private:
  friend class TPlot;  // sets the first title without announcing it

  TPlot* m_plot;
  std::string m_title;
  TValueArray m_x, m_y;
  TLineSeries m_series;
};

}  // namespace curvella
