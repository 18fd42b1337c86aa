/*
 * Changes the points of graphs in place: offset, scale, normalise, flip, invert, despike, trim and
 * the reversible swaps. Each single-graph operation clears the floating-point flags and computes
 * into a copy or new arrays. It checks the flags, swaps the result in only if no fault was raised,
 * and then announces the change. The Mod functions apply these to a set of graphs. Most go through
 * ModifyEach, which opens an undo step on the plot and runs the operation per graph inside
 * NameFaults. The self-inverse swaps change the graphs first and then append a reversible command.
 * Despiking visits points in random order with prefetching, and ModDespike works out every result
 * before it touches any graph.
 */
#include "core/calc/graph_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/base/fp_guard.h"
#include "core/base/language.h"
#include "core/base/random.h"
#include "core/base/texts.h"
#include "core/calc/array_routines.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/undo/graph_commands.h"

namespace curvella {

namespace {

// A graph in a plot lets the plot react to the change; a graph without a plot refreshes its own
// series.
void Announce(TGraph& g) {
  if (TPlot* p = g.Plot()) p->GraphChanged(&g);
  else g.UpdateSeries();
}

// Transforms one axis of a copy, so that a fault leaves the graph untouched.
template <class F>
void TransformAxis(TGraph& g, TDirection d, F&& f) {
  TValueArray& live = d == TDirection::AlongX ? g.MutableValuesX() : g.MutableValuesY();
  TValueArray values = live;
  // Flags left by earlier work are cleared first, so CheckFpFaults reports only faults of this
  // loop.
  ClearFpFaults();
  // Each value is widened to long double for f and rounded back to double once.
  for (double& v : values) v = static_cast<double>(f(static_cast<long double>(v)));
  CheckFpFaults();
  live.swap(values);
}

void ReverseInPlace(TGraph& g) {
  std::reverse(g.MutableValuesX().begin(), g.MutableValuesX().end());
  std::reverse(g.MutableValuesY().begin(), g.MutableValuesY().end());
}

const TValueArray& Axis(const TGraph& g, TDirection d) {
  return d == TDirection::AlongX ? g.ValuesX() : g.ValuesY();
}

// `caption` names the operation in fault messages: the English caption of its
// window, translated as windows are.
template <class F>
void ModifyEach(TPlot& plot, const TGraphArray& graphs, const char* undoName, std::string_view caption, F&& op) {
  // ModifyGraphs is called with the undo name before any graph is touched. Then each graph runs op
  // inside NameFaults, which gets the translated operation and the graph's title for its fault
  // messages.
  plot.ModifyGraphs(graphs, undoName);
  const std::string operation = TLanguage::Instance().TranslateForm(caption);
  for (TGraph* g : graphs) NameFaults(operation, g->Title(), [&] { op(*g); });
}

}  // namespace

void ReversePoints(TGraph& g) {
  ReverseInPlace(g);
  Announce(g);
}

void OffsetGraph(TGraph& g, const TOffsetParams& p) {
  const TValueArray& y = g.ValuesY();
  long double add = 0;
  ClearFpFaults();
  // ValueKind 3 adds Value as it is. The other kinds pick a reference that the offset moves to
  // zero: along Y with a maximum of 7, every Y drops by 7.
  if (p.ValueKind == 3) {
    add = p.Value;
  } else if (p.Direction == TDirection::AlongX) {
    // Along X, kind 2 moves the mean X to zero, and kinds 0 and 1 move the X of the highest or
    // lowest Y there. With that peak at X = 3, every X drops by 3.
    if (p.ValueKind == 2) {
      add = -MeanValue(g.ValuesX());
    } else {
      const long long i = p.ValueKind == 0 ? IndexOfMax(y) : IndexOfMin(y);
      // Without an index the graph is left untouched and is not announced.
      if (i < 0) return;
      add = -static_cast<long double>(g.ValuesX()[i]);
    }
  } else {
    add = p.ValueKind == 0 ? -static_cast<long double>(MaxValue(y))
        : p.ValueKind == 1 ? -static_cast<long double>(MinValue(y))
                           : -MeanValue(y);
  }
  // Faults from the mean or the extremes are raised here, before any value changes.
  CheckFpFaults();
  TransformAxis(g, p.Direction, [add](long double v) { return v + add; });
  Announce(g);
}

void ScaleGraph(TGraph& g, const TScaleParams& p) {
  const TValueArray& a = Axis(g, p.Direction);
  long double c = 0;
  ClearFpFaults();
  // The centre is a value of the same axis that keeps its place; CenterKind 0 and unknown kinds
  // scale about zero.
  switch (p.CenterKind) {
    case 1: c = MaxValue(a); break;
    case 2: c = MinValue(a); break;
    case 3: c = MeanValue(a); break;
    case 4: c = p.CenterValue; break;
    default: c = 0; break;
  }
  CheckFpFaults();
  const long double f = p.Factor;
  // With c = 10 and f = 2, 15 becomes 20 and 8 becomes 6: c stays fixed and distances from it grow
  // by f.
  TransformAxis(g, p.Direction, [c, f](long double v) { return c + (v - c) * f; });
  Announce(g);
}

void NormalizeGraph(TGraph& g, const TNormalizeParams& p) {
  // With PerMaximum the axis maximum becomes 1 (a maximum of 4 turns 2 into 0.5); otherwise every
  // value is divided by Value.
  const long double divisor = p.PerMaximum ? MaxValue(Axis(g, p.Direction)) : p.Value;
  TransformAxis(g, p.Direction, [divisor](long double v) { return v / divisor; });
  // A fraction of a time is no time.
  (p.Direction == TDirection::AlongX ? g.XIsTime : g.YIsTime) = false;
  Announce(g);
}

void FlipConstGraph(TGraph& g, const TMiscParams& p) {
  const long double c = p.Value;
  // With c = 10, X values 1, 2, 3 become 9, 8, 7, and the reversal below makes them 7, 8, 9.
  TransformAxis(g, p.Direction, [c](long double v) { return c - v; });
  // Along X the points are turned round so X keeps its former direction.
  if (p.Direction == TDirection::AlongX) ReverseInPlace(g);
  Announce(g);
}

void InvertGraph(TGraph& g, const TMiscParams& p) {
  const bool alongX = p.Direction == TDirection::AlongX;
  const TValueArray& a = alongX ? g.ValuesX() : g.ValuesY();
  const TValueArray& b = alongX ? g.ValuesY() : g.ValuesX();
  // The results go into new arrays because dropped points make them shorter than the graph. The
  // graph changes only after CheckFpFaults has passed.
  TValueArray na, nb;
  na.reserve(a.size());
  nb.reserve(a.size());
  const long double c = p.Value;
  ClearFpFaults();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0) continue;  // never divides by zero: the point goes
    // With c = 1, X values 1, 2, 4 become 1, 0.5, 0.25, so along X the points are turned round
    // below, as in FlipConstGraph.
    na.push_back(static_cast<double>(c / a[i]));
    nb.push_back(b[i]);
  }
  CheckFpFaults();
  // The inverse of a time is no time.
  (alongX ? g.XIsTime : g.YIsTime) = false;
  if (alongX) {
    g.MutableValuesX().swap(na);
    g.MutableValuesY().swap(nb);
    ReverseInPlace(g);
  } else {
    g.MutableValuesY().swap(na);
    g.MutableValuesX().swap(nb);
  }
  Announce(g);
}

namespace {

// The random visiting order of the points, produced a few steps ahead. The
// picks depend only on the generator, never on the values, so the memory of
// coming picks can be fetched early: big graphs do not fit in the cache and
// each pick would otherwise wait for memory twice.
class TRandomOrder {
public:
  // m_order starts as 0 to n-1. Up to kAhead picks are drawn now, so each Take finds its pick
  // already chosen and its entry prefetched.
  TRandomOrder(size_t n, TRandom& random) : m_order(n), m_random(random) {
    std::iota(m_order.begin(), m_order.end(), std::uint32_t{0});
    m_positionsLeft = n;
    for (size_t i = 0; i < kAhead && m_positionsLeft > 0; ++i) QueuePosition();
  }
  bool Empty() const { return m_order.empty(); }
  // The next point, taken out of the list by swapping with the last entry.
  size_t Take() {
    // m_head and m_tail step through m_positions as a ring; the slot read here is the one the
    // QueuePosition call below refills.
    const size_t pos = m_positions[m_head++ % kAhead];
    const size_t k = m_order[pos];
    m_order[pos] = m_order.back();
    m_order.pop_back();
    if (m_positionsLeft > 0) QueuePosition();
    return k;
  }

private:
  static constexpr size_t kAhead = 16;
  void QueuePosition() {
    // The list is one shorter at each take: its size then is known now.
    const size_t pos = static_cast<size_t>(m_random.Below(m_positionsLeft));
    // The prefetch only warms the cache; the entry is read in Take. With n points the first pick
    // is drawn below n, the second below n - 1.
    __builtin_prefetch(&m_order[pos]);
    m_positions[m_tail++ % kAhead] = pos;
    --m_positionsLeft;
  }
  std::vector<std::uint32_t> m_order;  // 32-bit entries halve the memory walked at random
  TRandom& m_random;
  // Picks in the order drawn. A new pick is queued only after one is taken, so no more than kAhead
  // wait.
  size_t m_positions[kAhead] = {};
  size_t m_head = 0, m_tail = 0, m_positionsLeft = 0;
};

}  // namespace

size_t DespikeGraph(TGraph& g, const TDespikeParams& p, TRandom& random) {
  // Despiking a copy and swapping it in leaves the graph unchanged if DespikeValues raises.
  TValueArray y = g.ValuesY();
  const size_t replaced = DespikeValues(y, p, random);
  g.MutableValuesY().swap(y);
  Announce(g);
  return replaced;
}

size_t DespikeValues(TValueArray& y, const TDespikeParams& p, TRandom& random) {
  if (y.empty()) return 0;
  size_t replaced = 0;
  // TRandomOrder keeps indices in 32 bits, so longer arrays are refused before any work.
  if (y.size() > UINT32_MAX) throw ECurvellaError::Plain("Too many points to remove spikes from.");
  // Points are visited in random order; taking an entry out by swapping it
  // with the last keeps the order uniform and the whole pass linear.
  TRandomOrder order(y.size(), random);
  ClearFpFaults();
  // NaN values are passed over: never the reference, never replaced.
  long double d = y[order.Take()];
  while (std::isnan(d) && !order.Empty()) d = y[order.Take()];
  // Kind 0 reads Min and Max as percents. The values 0.5 and 0.5 give the band 0.995·d to 1.005·d,
  // so for d = 100 any value outside 99.5 to 100.5 is replaced.
  const long double low = 1 - static_cast<long double>(p.Min) / 100;
  const long double high = 1 + static_cast<long double>(p.Max) / 100;
  constexpr size_t kLag = 8;  // values are fetched this many picks before they are used
  size_t ring[kLag];
  size_t queued = 0, done = 0;
  // Picks are taken up to kLag ahead, and their values are prefetched for writing; ring holds them
  // first in, first out.
  auto enqueue = [&] {
    const size_t k = order.Take();
    __builtin_prefetch(&y[k], 1);
    ring[queued++ % kLag] = k;
  };
  while (queued - done < kLag && !order.Empty()) enqueue();
  while (done < queued) {
    const size_t k = ring[done++ % kLag];
    // The new pick is queued after the slot was read, so it lands in the slot just freed.
    if (!order.Empty()) enqueue();
    const long double e = y[k];
    if (std::isnan(e)) continue;
    if (p.Kind == 0) {
      // For a negative reference d * high lies below d * low.
      const long double a = d * low, b = d * high;
      // A value outside the band is set to d. A value inside moves d halfway toward it, so the
      // reference follows slow drift: d = 100 and e = 100.2 give d = 100.1.
      if (e < std::fmin(a, b) || e > std::fmax(a, b)) {
        y[k] = static_cast<double>(d);
        ++replaced;
      } else {
        d = (d + e) / 2;
      }
    } else if (p.Min <= d && d <= p.Max) {
      if (e < p.Min || e > p.Max) {
        y[k] = static_cast<double>(d);
        ++replaced;
      } else {
        d = (d + e) / 2;
      }
    }
  }
  CheckFpFaults();
  return replaced;
}

namespace {

// First index with X > b, or npos. A NaN X is never above (quiet comparison).
size_t FirstAbove(const TValueArray& x, double b) {
  // std::isgreater sets no floating-point flag on NaN, so a NaN X does not trip the later
  // CheckFpFaults.
  for (size_t i = 0; i < x.size(); ++i)
    if (std::isgreater(x[i], b)) return i;
  return std::string::npos;
}

double Interpolate(const TValueArray& x, const TValueArray& y, size_t i, double b) {
  // Linear interpolation between points i-1 and i at X = b; callers pass i > 0.
  const long double x0 = x[i - 1], x1 = x[i], y0 = y[i - 1], y1 = y[i];
  return static_cast<double>(y0 + (y1 - y0) * (b - x0) / (x1 - x0));
}

bool TrimLeftSide(TValueArray& x, TValueArray& y, double b, bool refine) {
  const size_t n = x.size();
  size_t i = FirstAbove(x, b);
  // With no X above b, i becomes 0 and nothing is moved or cut.
  if (i == std::string::npos) i = 0;
  size_t s = 0;
  bool changed = false;
  // With refine, the point before the first one above b moves onto the bound with an interpolated
  // Y and becomes the first point kept: X 0, 1, 2, 3, 4 with b = 1.5 gives 1.5, 2, 3, 4.
  if (refine && i > 0) {
    s = i - 1;
    y[s] = Interpolate(x, y, i, b);
    x[s] = b;
    changed = true;
  } else if (i > 0) {
    // Without refine the nearer neighbour starts the graph, and a tie goes to the one above: b =
    // 1.5 between 1 and 2 keeps 2, 3, 4.
    s = (b - x[i - 1] < x[i] - b) ? i - 1 : i;
  }
  // Points are cut only when at least three stay (s < n - 2).
  if ((s > 0 || refine) && n >= 3 && s < n - 2) {
    x.erase(x.begin(), x.begin() + static_cast<long>(s));
    y.erase(y.begin(), y.begin() + static_cast<long>(s));
    changed = changed || s > 0;
  }
  return changed;
}

bool TrimRightSide(TValueArray& x, TValueArray& y, double b, bool refine) {
  const size_t n = x.size();
  const size_t i = FirstAbove(x, b);
  size_t t = 0;
  bool changed = false;
  if (i != std::string::npos && i > 0) {
    if (refine && x[i - 1] == b) {
      t = i - 1;  // the bound is a point already: moving the next one onto it would double it
    } else if (refine) {
      // Otherwise point i moves onto the bound: X 0 to 4 with b = 2.5 ends at 0, 1, 2, 2.5.
      t = i;
      y[i] = Interpolate(x, y, i, b);
      x[i] = b;
      changed = true;
    } else {
      // Without refine the nearer neighbour ends the graph; b = 2.5 keeps 0, 1, 2, 3.
      t = (b - x[i - 1] < x[i] - b) ? i - 1 : i;
    }
  }
  // t > 1 keeps at least three points. With no X above b, or only the first, t stays 0 and nothing
  // is cut.
  if (t > 1 && (t + 1 < n || refine)) {
    x.resize(t + 1);
    y.resize(t + 1);
    changed = changed || t + 1 < n;
  }
  return changed;
}

}  // namespace

bool TrimGraph(TGraph& g, const TTrimParams& p, const TVisibleRange& visible) {
  // Both sides work on copies. The graph receives them only when a side changed and no fault was
  // raised, and an unchanged graph is not announced.
  TValueArray x = g.ValuesX(), y = g.ValuesY();
  bool changed = false;
  ClearFpFaults();
  // The left side is trimmed first, so the right bound is searched in what is left.
  if (p.TrimLeft) changed |= TrimLeftSide(x, y, p.VisibleLeft ? visible.Min : p.ValueLeft, p.RefineLeft);
  if (p.TrimRight) changed |= TrimRightSide(x, y, p.VisibleRight ? visible.Max : p.ValueRight, p.RefineRight);
  CheckFpFaults();
  if (!changed) return false;
  g.MutableValuesX().swap(x);
  g.MutableValuesY().swap(y);
  Announce(g);
  return true;
}

namespace {
void Reversible(TPlot& plot, const TGraphArray& graphs, TReversibleKind kind) {
  for (TGraph* g : graphs) {
    switch (kind) {
      case TReversibleKind::SwapXY: g->SwapXY(); break;
      case TReversibleKind::FlipX: g->FlipX(); break;
      case TReversibleKind::FlipY: g->FlipY(); break;
    }
  }
  // These changes undo themselves when repeated, so the command is appended after the change with
  // only the kind and the graphs. Without a history nothing is recorded.
  if (TKavHistory* h = plot.History()) h->Append(std::make_unique<TReversibleGraphCommand>(kind, graphs));
}
}  // namespace

void ModSwapAxes(TPlot& plot, const TGraphArray& graphs) { Reversible(plot, graphs, TReversibleKind::SwapXY); }
void ModFlipX(TPlot& plot, const TGraphArray& graphs) { Reversible(plot, graphs, TReversibleKind::FlipX); }

void ModFlipY(TPlot& plot, const TGraphArray& graphs) {
  ModifyEach(plot, graphs, "Undo_FlipY", "Flip Along Y-axis", [](TGraph& g) { g.FlipY(); });
}

void ModOffset(TPlot& plot, const TGraphArray& graphs, const TOffsetParams& p) {
  ModifyEach(plot, graphs, "Undo_Offset", "Offset", [&](TGraph& g) { OffsetGraph(g, p); });
}

void ModScale(TPlot& plot, const TGraphArray& graphs, const TScaleParams& p) {
  ModifyEach(plot, graphs, "Undo_Scale", "Scale (Graph * Const)", [&](TGraph& g) { ScaleGraph(g, p); });
}

void ModNormalize(TPlot& plot, const TGraphArray& graphs, const TNormalizeParams& p) {
  ModifyEach(plot, graphs, "Undo_Normalize", "Normalize", [&](TGraph& g) { NormalizeGraph(g, p); });
}

void ModFlip(TPlot& plot, const TGraphArray& graphs, const TMiscParams& p) {
  ModifyEach(plot, graphs, "Undo_Flip", Txt("Func_Flip"), [&](TGraph& g) { FlipConstGraph(g, p); });
}

void ModInverse(TPlot& plot, const TGraphArray& graphs, const TMiscParams& p) {
  ModifyEach(plot, graphs, "Undo_Inverse", Txt("Func_Inverse"), [&](TGraph& g) { InvertGraph(g, p); });
}

namespace {

// Each graph's Y is despiked in a copy, and one random source runs on across the graphs. With
// results, the copies are kept in graph order; without it, they are only counted.
TDespikeReport WorkOutDespike(const TGraphArray& graphs, const TDespikeParams& p, TRandom& random,
                              std::vector<TValueArray>* results) {
  TDespikeReport report;
  const std::string operation = TLanguage::Instance().TranslateForm("Remove Spikes");
  if (results) results->reserve(graphs.size());
  for (TGraph* g : graphs) {
    NameFaults(operation, g->Title(), [&] {
      TValueArray y = g->ValuesY();
      report.Replaced += DespikeValues(y, p, random);
      report.Points += y.size();
      if (results) results->push_back(std::move(y));
    });
  }
  return report;
}

}  // namespace

TDespikeReport PreviewDespike(const TGraphArray& graphs, const TDespikeParams& p, TRandom random) {
  return WorkOutDespike(graphs, p, random, nullptr);
}

TDespikeReport ModDespike(TPlot& plot, const TGraphArray& graphs, const TDespikeParams& p, TRandom& random,
                          const std::function<bool(const TDespikeReport&)>& confirm) {
  std::vector<TValueArray> results;
  TDespikeReport report = WorkOutDespike(graphs, p, random, &results);
  // The question comes only when more than a twentieth would change: 11 of 201 gives 220 > 201 and
  // asks, 10 of 201 does not. A no returns with Done false and no undo step.
  if (confirm && report.Replaced * 20 > report.Points && !confirm(report)) return report;
  size_t next = 0;
  ModifyEach(plot, graphs, "Undo_Despike", "Remove Spikes", [&](TGraph& g) {
    // next relies on ModifyEach visiting the graphs in the order in which WorkOutDespike filled
    // results.
    g.MutableValuesY().swap(results[next++]);
    Announce(g);
  });
  report.Done = true;
  return report;
}

std::string DespikeReportText(const TDespikeReport& report) {
  return TxtFmt("Despike_Replaced", {static_cast<int64_t>(report.Replaced), static_cast<int64_t>(report.Points)});
}

std::string DespikePreviewText(const TDespikeReport& report) {
  return TxtFmt("Despike_Would", {static_cast<int64_t>(report.Replaced), static_cast<int64_t>(report.Points)});
}

void ModTrim(TPlot& plot, const TGraphArray& graphs, const TTrimParams& p, const TVisibleRange& visible) {
  ModifyEach(plot, graphs, "Undo_Trim", "Trim", [&](TGraph& g) { TrimGraph(g, p, visible); });
}

void ModTrimVisible(TPlot& plot, const TGraphArray& graphs, const TVisibleRange& visible) {
  TTrimParams p;
  p.TrimLeft = p.TrimRight = p.VisibleLeft = p.VisibleRight = true;
  p.RefineLeft = p.RefineRight = false;
  ModTrim(plot, graphs, p, visible);
}

}  // namespace curvella
