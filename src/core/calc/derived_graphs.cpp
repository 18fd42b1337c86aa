#include "core/calc/derived_graphs.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/base/error.h"
#include "core/base/fp_guard.h"
#include "core/base/language.h"
#include "core/base/number_text.h"
#include "core/base/progress.h"
#include "core/base/random.h"
#include "core/base/texts.h"
#include "core/calc/array_routines.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/undo/graph_commands.h"
#include "core/undo/history.h"

namespace curvella {

// ---------------------------------------------------------------- resampling

namespace {

// Value of a graph at grid x, walking forward: its own Y at an exact X, else
// the interpolation between the neighbours around x.
class TForwardSampler {
public:
  TForwardSampler(const TValueArray& x, const TValueArray& y) : m_x(x), m_y(y) {}
  double At(double x) {
    const size_t n = m_x.size();
    while (m_k < n && m_x[m_k] < x) ++m_k;
    if (m_k < n && m_x[m_k] == x) return m_y[m_k];
    if (m_k == 0 || m_k >= n) return m_k == 0 ? m_y.front() : m_y.back();  // outside: nearest end
    const long double x0 = m_x[m_k - 1], x1 = m_x[m_k];
    return static_cast<double>(((x1 - x) * m_y[m_k - 1] + (x - x0) * m_y[m_k]) / (x1 - x0));
  }

private:
  const TValueArray& m_x;
  const TValueArray& m_y;
  size_t m_k = 0;
};

size_t CountIn(const TValueArray& x, double lo, double hi) {
  size_t n = 0;
  for (double v : x) n += (v >= lo && v < hi);
  return n;
}

}  // namespace

TCombinedPair ResampleGraphs(const TValueArray& ax, const TValueArray& ay, const TValueArray& bx,
                             const TValueArray& by, bool merge, const TResampleLimits& limits) {
  TCombinedPair pair;
  if (ax.empty() || bx.empty()) return pair;
  double lo = std::max(ax.front(), bx.front());
  double hi = std::min(ax.back(), bx.back());
  if (limits.Lo) lo = std::max(lo, *limits.Lo);
  if (limits.Hi) hi = std::min(hi, *limits.Hi);
  if (lo > hi) return pair;

  pair.FirstIsGrid = CountIn(ax, lo, hi) >= CountIn(bx, lo, hi);
  const TValueArray& gx = pair.FirstIsGrid ? ax : bx;
  const TValueArray& gy = pair.FirstIsGrid ? ay : by;
  const TValueArray& sx = pair.FirstIsGrid ? bx : ax;
  const TValueArray& sy = pair.FirstIsGrid ? by : ay;

  TValueArray& x = pair.X;
  x.reserve(gx.size() + (merge ? sx.size() : 0) + 2);
  x.push_back(lo);
  for (double v : gx)
    if (v > lo && v <= hi) x.push_back(v);
  if (x.back() < hi) x.push_back(hi);

  if (merge) {
    // At most one secondary point between two grid points of G.
    // Both walks only move forward: the points considered come in ascending order.
    size_t scan = 0, gridAt = 0;
    auto firstAfter = [&](double v) {
      while (scan < sx.size() && sx[scan] <= v) ++scan;
      return scan;
    };
    auto inGrid = [&](double v) {
      while (gridAt < gx.size() && gx[gridAt] < v) ++gridAt;
      return gridAt < gx.size() && gx[gridAt] == v;
    };
    auto consider = [&](size_t k) {
      if (k < sx.size() && sx[k] < hi && !inGrid(sx[k])) x.push_back(sx[k]);
    };
    TValueArray extra;
    size_t cur = firstAfter(lo);
    auto add = [&](size_t k) {
      const size_t before = x.size();
      consider(k);
      if (x.size() > before) {
        extra.push_back(x.back());
        x.pop_back();
      }
    };
    add(cur);
    for (double v : gx) {
      if (!(v > lo && v <= hi)) continue;
      if (cur < sx.size() && v > sx[cur]) {
        cur = firstAfter(v);
        add(cur);
      }
    }
    // Both runs are ascending for ascending input, so one merge orders them as a
    // stable sort would; other input takes the sort.
    if (std::is_sorted(x.begin(), x.end()) && std::is_sorted(extra.begin(), extra.end())) {
      TValueArray merged(x.size() + extra.size());
      std::merge(x.begin(), x.end(), extra.begin(), extra.end(), merged.begin());
      x.swap(merged);
    } else {
      x.insert(x.end(), extra.begin(), extra.end());
      std::stable_sort(x.begin(), x.end());
    }
  }

  TForwardSampler g(gx, gy), s(sx, sy);
  pair.Y1.reserve(x.size());
  pair.Y2.reserve(x.size());
  for (double v : x) {
    pair.Y1.push_back(g.At(v));
    pair.Y2.push_back(s.At(v));
  }
  return pair;
}

// ---------------------------------------------------------------- per-point

TGraphRec Derivative(const TValueArray& x, const TValueArray& y) {
  TGraphRec r;
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return r;
  r.X = TValueArray(x.begin(), x.begin() + static_cast<long>(n));
  r.Y.resize(n);
  auto slope = [&](size_t i) {  // between i and i + 1
    return (static_cast<long double>(y[i + 1]) - y[i]) / (static_cast<long double>(x[i + 1]) - x[i]);
  };
  r.Y[0] = static_cast<double>(slope(0));
  for (size_t i = 1; i + 1 < n; ++i) r.Y[i] = static_cast<double>((slope(i) + slope(i - 1)) / 2);
  r.Y[n - 1] = static_cast<double>(slope(n - 2));
  return r;
}

TGraphRec Derivative2(const TValueArray& x, const TValueArray& y) {
  TGraphRec r;
  const size_t n = std::min(x.size(), y.size());
  if (n <= 3) return r;
  r.X.reserve(n - 2);
  r.Y.reserve(n - 2);
  for (size_t i = 1; i + 1 < n; ++i) {
    // The three-point form for unequal steps; on equal steps it is the
    // familiar (Y[i+1] + Y[i-1] - 2 Y[i]) / h^2.
    const long double hNext = static_cast<long double>(x[i + 1]) - x[i];
    const long double hPrev = static_cast<long double>(x[i]) - x[i - 1];
    const long double d =
        2 * ((y[i + 1] - static_cast<long double>(y[i])) / hNext - (y[i] - static_cast<long double>(y[i - 1])) / hPrev) /
        (hNext + hPrev);
    r.X.push_back(x[i]);
    r.Y.push_back(static_cast<double>(d));
  }
  return r;
}

TGraphRec Regularity(const TValueArray& x) {
  TGraphRec r;
  if (x.size() < 2) return r;
  for (size_t i = 0; i + 1 < x.size(); ++i) {
    r.X.push_back(static_cast<double>(i));
    r.Y.push_back(static_cast<double>(static_cast<long double>(x[i + 1]) - x[i]));
  }
  return r;
}

namespace {

// A computed graph: values first (a fault adds nothing), then the graph.
TGraph* AddComputed(TPlot& plot, const std::string& title, TGraphRec&& rec, bool xTime = false) {
  TGraph* g = plot.CreateGraph(title);
  g->XIsTime = xTime;
  g->MutableValuesX() = std::move(rec.X);
  g->MutableValuesY() = std::move(rec.Y);
  plot.GraphAdded(g);
  return g;
}

// `caption` names the operation in fault messages (the English caption of its
// command, translated as windows are).
template <class F>
void AddPerGraph(TPlot& plot, const TGraphArray& graphs, const char* titleFormat, std::string_view caption,
                 bool keepsX, F&& compute) {
  TUndoGroupScope group(plot.History(), graphs.size() > 1, Txt("Undo_AddGraph"));
  const std::string operation = TLanguage::Instance().TranslateForm(caption);
  for (TGraph* src : graphs) {
    TGraphRec rec = NameFaults(operation, src->Title(), [&] { return FpGuard([&] { return compute(*src); }); });
    if (rec.X.size() < 2 && rec.X.size() == rec.Y.size() && rec.X.empty()) continue;  // too small: skipped
    // A derivative keeps its graph's time X; its Y is a rate, never a time.
    AddComputed(plot, FormatText(titleFormat, {src->Title()}), std::move(rec), keepsX && src->XIsTime);
  }
}

}  // namespace

void AddDerivatives(TPlot& plot, const TGraphArray& graphs) {
  AddPerGraph(plot, graphs, "Derivative(%s)", "First Derivative", true, [](const TGraph& g) { return Derivative(g.ValuesX(), g.ValuesY()); });
}

void AddDerivatives2(TPlot& plot, const TGraphArray& graphs) {
  AddPerGraph(plot, graphs, "Derivative2(%s)", "Second Derivative", true, [](const TGraph& g) { return Derivative2(g.ValuesX(), g.ValuesY()); });
}

void AddRegularity(TPlot& plot, const TGraphArray& graphs) {
  AddPerGraph(plot, graphs, "Regularity(%s)", "Regularity", false, [](const TGraph& g) { return Regularity(g.ValuesX()); });
}

// ---------------------------------------------------------------- folds

namespace {

enum class TXOrder { Ascending, Descending, None };

// Quiet comparisons: a NaN X puts the values in no order, without a fault flag.
TXOrder OrderOfX(const TValueArray& x) {
  bool up = true, down = true;
  for (size_t i = 0; i + 1 < x.size() && (up || down); ++i) {
    up = up && std::islessequal(x[i], x[i + 1]);
    down = down && std::isgreaterequal(x[i], x[i + 1]);
  }
  return up ? TXOrder::Ascending : down ? TXOrder::Descending : TXOrder::None;
}

// The values of a graph with X ascending. A descending graph (a sweep
// recorded downwards) is taken in reverse, as a copy kept in `reversed`; any
// other order cannot be resampled.
struct TAscending {
  const TValueArray* X = nullptr;
  const TValueArray* Y = nullptr;
  TGraphRec reversed;
};

void TakeAscending(const TGraph& g, TAscending& out) {
  out.X = &g.ValuesX();
  out.Y = &g.ValuesY();
  const TXOrder order = OrderOfX(g.ValuesX());
  if (order == TXOrder::None) throw ECurvellaError("Err_XNotSorted", {g.Title()});
  if (order == TXOrder::Descending) {
    out.reversed = {TValueArray(g.ValuesX().rbegin(), g.ValuesX().rend()),
                    TValueArray(g.ValuesY().rbegin(), g.ValuesY().rend())};
    out.X = &out.reversed.X;
    out.Y = &out.reversed.Y;
  }
}

template <class F>
TGraph* Fold(TPlot& plot, const TGraphArray& graphs, bool merge, const char* source, std::string_view caption,
             F&& combine) {
  if (graphs.size() < 2) return nullptr;
  std::vector<TAscending> sources(graphs.size());
  std::string titles;
  for (size_t k = 0; k < graphs.size(); ++k) {
    TakeAscending(*graphs[k], sources[k]);
    titles += (k ? "\", \"" : "") + graphs[k]->Title();
  }
  TValueArray x = *sources[0].X, y = *sources[0].Y;
  NameFaults(TLanguage::Instance().TranslateForm(caption), titles, [&] {
    FpGuard([&] {
      for (size_t k = 1; k < sources.size(); ++k) {
        const TCombinedPair pair = ResampleGraphs(x, y, *sources[k].X, *sources[k].Y, merge);
        const TValueArray& a = pair.ValuesOfA();
        const TValueArray& b = pair.ValuesOfB();
        y.resize(pair.X.size());
        for (size_t i = 0; i < pair.X.size(); ++i) y[i] = static_cast<double>(combine(a[i], b[i]));
        x = pair.X;
      }
    });
  });
  // Titled by the source text: a legend entry with no name would say nothing.
  auto params = std::make_unique<TGraphAppendParams>(&x, &y, source, source);
  params->XIsTime = std::all_of(graphs.begin(), graphs.end(), [](const TGraph* g) { return g->XIsTime; });
  return plot.AddGraph(std::move(params), nullptr);
}

}  // namespace

TGraph* AddCombination(TPlot& plot, const TGraphArray& graphs, TCombineKind kind) {
  switch (kind) {
    case TCombineKind::Sum:
      return Fold(plot, graphs, false, "Sum", "Graphs Sum", [](long double a, long double b) { return a + b; });
    case TCombineKind::Difference:
      return Fold(plot, graphs, false, "Difference", "Graphs Difference", [](long double a, long double b) { return a - b; });
    case TCombineKind::Product:
      return Fold(plot, graphs, false, "Product", "Graphs Product", [](long double a, long double b) { return a * b; });
    case TCombineKind::Quotient:
      return Fold(plot, graphs, false, "Quotient", "Graphs Quotient", [](long double a, long double b) { return a / b; });
  }
  return nullptr;
}

TGraph* AddEnvelope(TPlot& plot, const TGraphArray& graphs, bool top) {
  // fmax and fmin skip a NaN value quietly.
  if (top) return Fold(plot, graphs, true, "Envelope", "Top Envelope", [](double a, double b) { return std::fmax(a, b); });
  return Fold(plot, graphs, true, "Envelope", "Bottom Envelope", [](double a, double b) { return std::fmin(a, b); });
}

// ---------------------------------------------------------------- random sample

TGraphRec RandomSample(const TRandomSampleParams& p, TRandom& random) {
  // The range is checked like a formula's before anything is sized.
  const TRangePoints points = RangePoints(p.Range);
  const long long n = points.Count;
  for (double bound : {p.YMin, p.YMax})
    if (!std::isfinite(bound)) throw ECurvellaError("ParamErr_WrongFloat", {FormatNumber(bound)});
  long double yMin = p.YMin, yMax = p.YMax;
  if (yMin > yMax) std::swap(yMin, yMax);
  TGraphRec r;
  const long double a = (yMax - yMin) / n * 25;
  // With few points a step can be wider than the band, and one reflection
  // would leave the walk outside it: reflect until inside.
  auto reflect = [yMin, yMax](long double y) {
    while (y > yMax || y < yMin) y = y > yMax ? 2 * yMax - y : 2 * yMin - y;
    return y;
  };
  r.X.resize(static_cast<size_t>(n));
  r.Y.resize(static_cast<size_t>(n));
  long double y = reflect(yMin + random.Unit() * a);
  for (long long i = 0; i < n; ++i) {
    r.X[i] = points.X(i);
    r.Y[i] = static_cast<double>(y);
    y = reflect(random.Unit() * a + y - a / 2);
  }
  return r;
}

TGraph* AddRandomGraph(TPlot& plot, const std::string& title, const TRandomSampleParams& p, TRandom& random) {
  TGraphRec rec = FpGuard([&] { return RandomSample(p, random); });
  return AddComputed(plot, title, std::move(rec));
}

// ---------------------------------------------------------------- variance

TPlot* AddVarianceGraphs(TPlots& plots, const TGraphArray& graphs, const TVarianceParams& params,
                         const std::function<void(const std::string&)>& output, IProgress* progress) {
  if (graphs.empty()) return nullptr;
  const bool allan = params.Kind == TDeviationKind::Allan;
  const std::string operation = TLanguage::Instance().TranslateForm("Allan Variance");
  // Every series first: a refusal or a fault leaves the project as it was.
  std::vector<TGraphRec> series;
  for (TGraph* src : graphs) {
    const double tau0 = params.Tau0 > 0 ? params.Tau0 : MeanStep(src->ValuesX());
    if (!(tau0 > 0) || !std::isfinite(tau0)) throw ECurvellaError("ParamErr_NoTau0", {src->Title()});
    const std::string title = FormatText("%s(%s)", {allan ? "ADEV" : "SDEV", src->Title()});
    if (progress) {
      const auto steps = AveragingFactors(static_cast<long long>(src->ValuesY().size()), params.Spacing).size();
      progress->Start(TxtFmt("Progress_Compute", {title}), steps);
    }
    const auto points = NameFaults(operation, src->Title(), [&] {
      return DeviationSeries(src->ValuesY(), tau0, params.Kind, params.Spacing, progress);
    });
    if (points.empty()) throw ECurvellaError("Err_TooFewPoints", {src->Title()});
    TGraphRec rec;
    for (const TDeviationPoint& p : points) {
      rec.X.push_back(p.Tau);
      rec.Y.push_back(p.Sigma);
    }
    series.push_back(std::move(rec));
    if (output)
      output(FormatText("%s: tau0 = %g, %d averaging times from %g to %g",
                        {title, tau0, points.size(), points.front().Tau, points.back().Tau}));
  }
  TPlot* target = plots.AddPlot();
  // Decades of tau against decades of sigma: power laws are straight lines.
  target->Chart().BottomAxis.Logarithmic = true;
  target->Chart().LeftAxis.Logarithmic = true;
  target->Chart().BottomAxis.Title.Caption = Txt("Variance_AxisTau");
  target->Chart().LeftAxis.Title.Caption = Txt("Variance_AxisSigma");
  // The diagram and its graphs are one step: undo takes the diagram away whole.
  TKavHistory* history = plots.History();
  const bool recording = history && history->Enabled;
  if (history) history->Enabled = false;
  try {
    for (size_t i = 0; i < graphs.size(); ++i)
      AddComputed(*target, FormatText("%s(%s)", {allan ? "ADEV" : "SDEV", graphs[i]->Title()}), std::move(series[i]));
  } catch (...) {
    if (history) history->Enabled = recording;
    throw;
  }
  if (history) history->Enabled = recording;
  if (recording) history->Append(std::make_unique<TPlotAppendCommand>(plots, *target, Txt("Undo_AddGraph")));
  return target;
}

}  // namespace curvella
