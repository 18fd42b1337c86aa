// The operations that change graphs in place (offset, scale, normalise, flip,
// invert, remove spikes, trim, and the self-inverse swaps), each with its
// parameter record and the undo frame that wraps it for a set of graphs.
#pragma once

#include <functional>
#include <string>

#include <cstdint>

#include "core/model/graph_array.h"
#include "core/model/value_types.h"

namespace curvella {

class TGraph;
class TPlot;
class TRandom;

enum class TDirection : std::uint8_t { AlongX = 0, AlongY = 1 };

struct TOffsetParams {
  TDirection Direction = TDirection::AlongX;
  std::uint8_t ValueKind = 2;  // 0 max of Y, 1 min of Y, 2 mean, 3 Value
  double Value = 0.0;
};

struct TNormalizeParams {
  TDirection Direction = TDirection::AlongX;
  bool PerMaximum = true;
  double Value = 1.0;
};

struct TScaleParams {
  TDirection Direction = TDirection::AlongX;
  std::uint8_t CenterKind = 0;  // 0 none, 1 maximum, 2 minimum, 3 mean, 4 CenterValue
  double CenterValue = 0.0;
  double Factor = 1.0;
};

// Flip (Const - Graph) and invert (Const / Graph).
struct TMiscParams {
  TDirection Direction = TDirection::AlongX;
  double Value = 0.0;
};

struct TDespikeParams {
  std::uint8_t Kind = 0;  // 0 percents, 1 absolute values
  double Min = 0.5;
  double Max = 0.5;
};

struct TTrimParams {
  bool TrimLeft = true, TrimRight = false;
  bool VisibleLeft = false, VisibleRight = false;
  bool RefineLeft = false, RefineRight = false;
  double ValueLeft = 0.0, ValueRight = 1.0;
};

// The chart's visible X range, for the trim bounds taken from the view.
struct TVisibleRange {
  double Min = 0.0, Max = 0.0;
};

// One graph, no undo record; each announces the change. A floating-point
// fault raises EMathError and leaves that graph as it was.
void OffsetGraph(TGraph& g, const TOffsetParams& p);
void ScaleGraph(TGraph& g, const TScaleParams& p);
void NormalizeGraph(TGraph& g, const TNormalizeParams& p);
void FlipConstGraph(TGraph& g, const TMiscParams& p);
void InvertGraph(TGraph& g, const TMiscParams& p);
// Returns how many points were replaced.
size_t DespikeGraph(TGraph& g, const TDespikeParams& p, TRandom& random);
// The same on values only: y becomes the result, the count is returned.
size_t DespikeValues(TValueArray& y, const TDespikeParams& p, TRandom& random);
// Returns whether the graph changed.
bool TrimGraph(TGraph& g, const TTrimParams& p, const TVisibleRange& visible);
// Reverses the order of the points, X and Y together.
void ReversePoints(TGraph& g);

// A set of graphs of one diagram, with their undo steps: all recorded before
// the first change (full-data commands), or after it for the self-inverse ones.
void ModSwapAxes(TPlot& plot, const TGraphArray& graphs);
void ModFlipX(TPlot& plot, const TGraphArray& graphs);
void ModFlipY(TPlot& plot, const TGraphArray& graphs);
void ModOffset(TPlot& plot, const TGraphArray& graphs, const TOffsetParams& p);
void ModScale(TPlot& plot, const TGraphArray& graphs, const TScaleParams& p);
void ModNormalize(TPlot& plot, const TGraphArray& graphs, const TNormalizeParams& p);
void ModFlip(TPlot& plot, const TGraphArray& graphs, const TMiscParams& p);
void ModInverse(TPlot& plot, const TGraphArray& graphs, const TMiscParams& p);
// What Remove Spikes did, or would do, to a set of graphs.
struct TDespikeReport {
  size_t Replaced = 0;
  size_t Points = 0;
  bool Done = false;  // false: refused by the question, nothing changed
};
// Works every graph's new values out first. When more than a twentieth of
// the points would be replaced (Percents with a narrow band flattens a peak),
// confirm is asked first and nothing changes when it says no.
TDespikeReport ModDespike(TPlot& plot, const TGraphArray& graphs, const TDespikeParams& p, TRandom& random,
                          const std::function<bool(const TDespikeReport&)>& confirm = {});
// What ModDespike would do with a random source in this state (a copy, so the
// same draws later give the same result); nothing changes.
TDespikeReport PreviewDespike(const TGraphArray& graphs, const TDespikeParams& p, TRandom random);
// "Remove Spikes replaced 3 of 201 points."
std::string DespikeReportText(const TDespikeReport& report);
// "Remove Spikes would replace 199 of 201 points."
std::string DespikePreviewText(const TDespikeReport& report);
void ModTrim(TPlot& plot, const TGraphArray& graphs, const TTrimParams& p, const TVisibleRange& visible);
// Trim with both visible bounds and no refinement.
void ModTrimVisible(TPlot& plot, const TGraphArray& graphs, const TVisibleRange& visible);

}  // namespace curvella
