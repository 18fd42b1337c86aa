/*
 * Reads and writes each operation dialog's parameter record under its own settings section through
 * TPropSaver, with one LoadParams and SaveParams pair per record. Loading checks stored values:
 * choices outside their range fall back to the default, Points is clamped, and an unusable Tau0
 * becomes 0. The Misc and range helpers take the section and a key prefix as parameters. That lets
 * flip and invert share one layout, and puts the random-sample range under "X." keys in its own
 * section.
 */
#include "core/calc/param_settings.h"

#include <algorithm>
#include <cmath>

namespace curvella {

namespace {
TDirection ReadDirection(const TPropSaver& s, const std::string& section) {
  // Only a stored 1 means AlongY. Any other number, or the default 0 for a missing key, gives
  // AlongX, the integer that SaveParams writes for it.
  return s.ReadInteger(section, "Direction", 0) == 1 ? TDirection::AlongY : TDirection::AlongX;
}
std::uint8_t ReadChoice(const TPropSaver& s, const std::string& section, const std::string& key, long long def,
                        long long max) {
  // A stored value outside 0 to max gives def, so a damaged entry yields only a kind the
  // operations handle: ValueKind 7 reads as 2.
  const long long v = s.ReadInteger(section, key, def);
  return static_cast<std::uint8_t>(v < 0 || v > max ? def : v);
}
}  // namespace

void LoadParams(const TPropSaver& s, TTrimParams& p) {
  const std::string sec = "PARAMS_TRIM";
  p.TrimLeft = s.ReadBool(sec, "TrimLeft", true);
  p.TrimRight = s.ReadBool(sec, "TrimRight", false);
  p.VisibleLeft = s.ReadBool(sec, "VisibleLeft", false);
  p.VisibleRight = s.ReadBool(sec, "VisibleRight", false);
  p.RefineLeft = s.ReadBool(sec, "RefineLeft", false);
  p.RefineRight = s.ReadBool(sec, "RefineRight", false);
  p.ValueLeft = s.ReadFloat(sec, "ValueLeft", 0.0);
  p.ValueRight = s.ReadFloat(sec, "ValueRight", 1.0);
}

void SaveParams(TPropSaver& s, const TTrimParams& p) {
  const std::string sec = "PARAMS_TRIM";
  s.WriteBool(sec, "TrimLeft", p.TrimLeft);
  s.WriteBool(sec, "TrimRight", p.TrimRight);
  s.WriteBool(sec, "VisibleLeft", p.VisibleLeft);
  s.WriteBool(sec, "VisibleRight", p.VisibleRight);
  s.WriteBool(sec, "RefineLeft", p.RefineLeft);
  s.WriteBool(sec, "RefineRight", p.RefineRight);
  s.WriteFloat(sec, "ValueLeft", p.ValueLeft);
  s.WriteFloat(sec, "ValueRight", p.ValueRight);
}

void LoadParams(const TPropSaver& s, TOffsetParams& p) {
  const std::string sec = "PARAMS_OFFSET";
  p.Direction = ReadDirection(s, sec);
  p.ValueKind = ReadChoice(s, sec, "ValueKind", 2, 3);
  p.Value = s.ReadFloat(sec, "Value", 0.0);
}

void SaveParams(TPropSaver& s, const TOffsetParams& p) {
  const std::string sec = "PARAMS_OFFSET";
  s.WriteInteger(sec, "Direction", static_cast<int>(p.Direction));
  s.WriteInteger(sec, "ValueKind", p.ValueKind);
  s.WriteFloat(sec, "Value", p.Value);
}

void LoadParams(const TPropSaver& s, TNormalizeParams& p) {
  const std::string sec = "PARAMS_NORMALIZE";
  p.Direction = ReadDirection(s, sec);
  p.PerMaximum = s.ReadBool(sec, "PerMaximum", true);
  p.Value = s.ReadFloat(sec, "Value", 1.0);
}

void SaveParams(TPropSaver& s, const TNormalizeParams& p) {
  const std::string sec = "PARAMS_NORMALIZE";
  s.WriteInteger(sec, "Direction", static_cast<int>(p.Direction));
  s.WriteBool(sec, "PerMaximum", p.PerMaximum);
  s.WriteFloat(sec, "Value", p.Value);
}

void LoadParams(const TPropSaver& s, TScaleParams& p) {
  const std::string sec = "PARAMS_SCALE";
  p.Direction = ReadDirection(s, sec);
  p.CenterKind = ReadChoice(s, sec, "CenterKind", 0, 4);
  p.CenterValue = s.ReadFloat(sec, "CenterValue", 0.0);
  // Factor is kept under the key "Value", the same key SaveParams writes.
  p.Factor = s.ReadFloat(sec, "Value", 1.0);
}

void SaveParams(TPropSaver& s, const TScaleParams& p) {
  const std::string sec = "PARAMS_SCALE";
  s.WriteInteger(sec, "Direction", static_cast<int>(p.Direction));
  s.WriteInteger(sec, "CenterKind", p.CenterKind);
  s.WriteFloat(sec, "CenterValue", p.CenterValue);
  s.WriteFloat(sec, "Value", p.Factor);
}

void LoadParams(const TPropSaver& s, TDespikeParams& p) {
  const std::string sec = "PARAMS_DESPIKE";
  p.Kind = ReadChoice(s, sec, "Kind", 0, 1);
  p.Min = s.ReadFloat(sec, "Min", 0.5);
  p.Max = s.ReadFloat(sec, "Max", 0.5);
}

void SaveParams(TPropSaver& s, const TDespikeParams& p) {
  const std::string sec = "PARAMS_DESPIKE";
  s.WriteInteger(sec, "Kind", p.Kind);
  s.WriteFloat(sec, "Min", p.Min);
  s.WriteFloat(sec, "Max", p.Max);
}

void LoadMiscParams(const TPropSaver& s, const std::string& section, TMiscParams& p) {
  p.Direction = ReadDirection(s, section);
  p.Value = s.ReadFloat(section, "Value", 0.0);
}

void SaveMiscParams(TPropSaver& s, const std::string& section, const TMiscParams& p) {
  s.WriteInteger(section, "Direction", static_cast<int>(p.Direction));
  s.WriteFloat(section, "Value", p.Value);
}

void LoadRange(const TPropSaver& s, const std::string& section, const std::string& prefix, TRangeParams& r) {
  r.Min = s.ReadFloat(section, prefix + "Min", 0.0);
  r.Max = s.ReadFloat(section, prefix + "Max", 100.0);
  r.Step = s.ReadFloat(section, prefix + "Step", 1.0);
  // Points is clamped to 2 to 10000, so a stored 1 reads as 2 and 50000 as 10000; the other range
  // fields are taken as stored.
  r.Points = std::clamp<long long>(s.ReadInteger(section, prefix + "Points", 101), 2, 10000);
  r.UseStep = s.ReadBool(section, prefix + "UseStep", true);
}

void SaveRange(TPropSaver& s, const std::string& section, const std::string& prefix, const TRangeParams& r) {
  s.WriteFloat(section, prefix + "Min", r.Min);
  s.WriteFloat(section, prefix + "Max", r.Max);
  s.WriteFloat(section, prefix + "Step", r.Step);
  s.WriteInteger(section, prefix + "Points", r.Points);
  s.WriteBool(section, prefix + "UseStep", r.UseStep);
}

void LoadParams(const TPropSaver& s, TRandomSampleParams& p) {
  const std::string sec = "PARAMS_RANDOM_SAMPLE";
  p.YMin = s.ReadFloat(sec, "MinY", 0.0);
  p.YMax = s.ReadFloat(sec, "MaxY", 100.0);
  // The range keys carry the prefix in the same section, as in "X.Points".
  LoadRange(s, sec, "X.", p.Range);
}

void SaveParams(TPropSaver& s, const TRandomSampleParams& p) {
  const std::string sec = "PARAMS_RANDOM_SAMPLE";
  s.WriteFloat(sec, "MinY", p.YMin);
  s.WriteFloat(sec, "MaxY", p.YMax);
  SaveRange(s, sec, "X.", p.Range);
}

void LoadParams(const TPropSaver& s, TVarianceParams& p) {
  const std::string sec = "PARAMS_VARIANCE";
  // Type 1 is Allan; any other number reads as Standard.
  p.Kind = s.ReadInteger(sec, "Type", 0) == 1 ? TDeviationKind::Allan : TDeviationKind::Standard;
  const double tau0 = s.ReadFloat(sec, "Tau0", 0.0);
  // A Tau0 that is not both positive and finite, such as -1 or NaN, is kept as 0.
  p.Tau0 = tau0 > 0 && std::isfinite(tau0) ? tau0 : 0.0;
  const int increment = s.ReadInteger(sec, "Increment", 0);
  // Increment 1 is Octave and 2 is All; anything else, including a missing key, reads as Decade.
  p.Spacing = increment == 1 ? TTauSpacing::Octave : increment == 2 ? TTauSpacing::All : TTauSpacing::Decade;
}

void SaveParams(TPropSaver& s, const TVarianceParams& p) {
  const std::string sec = "PARAMS_VARIANCE";
  s.WriteInteger(sec, "Type", static_cast<int>(p.Kind));
  s.WriteFloat(sec, "Tau0", p.Tau0);
  s.WriteInteger(sec, "Increment", static_cast<int>(p.Spacing));
}

}  // namespace curvella
