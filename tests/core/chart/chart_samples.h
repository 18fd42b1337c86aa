// Charts whose every stored property differs between two seeds: a round trip
// from a seed-1 chart onto a seed-2 chart shows any property a writer or a
// reader forgets.
#pragma once

#include <string>

#include "core/chart/chart.h"

namespace curvella::test {

// Each call gives a value that differs from the same call under another seed
// (booleans and enumerations alternate between neighbouring seeds).
class TVary {
public:
  // Every method advances m_k, so the n-th call under two seeds differs by the seed term. Callers
  // must make the same calls in the same order for the two seeds to line up.
  explicit TVary(int seed) : m_seed(seed) {}
  // Seed 1 gives 101, 102, … and seed 2 gives 201, 202, … at the same call positions.
  int Int() { return m_seed * 100 + ++m_k; }
  // Parity of seed plus counter, so neighbouring seeds give opposite values at every position.
  bool Bool() { return (m_seed + ++m_k) % 2 == 0; }
  // At the same position, seeds 1 and 2 differ by 0x010203.
  TColor Color() { return static_cast<TColor>(m_seed * 0x010203 + ++m_k); }
  // Thousandths are exact, so the XML form of positions keeps them.
  double Real() { return m_seed * 10 + ++m_k * 0.125; }
  // Uses the same offset rule as Bool over EnumCount<E>() members, so neighbouring seeds pick
  // different members whenever the enumeration has more than one.
  template <class E> E Enum() { return static_cast<E>((m_seed + ++m_k) % EnumCount<E>()); }
  // Keeps the label and appends seed and counter, for example "x 1_4" for seed 1 on the fourth
  // call.
  std::string Text(const std::string& what) { return what + " " + std::to_string(m_seed) + "_" + std::to_string(++m_k); }

private:
  int m_seed;
  int m_k = 0;
};

inline void Vary(TVary& v, TChartPen& p) {
  p.Visible = v.Bool();
  p.Style = v.Enum<TPenStyle>();
  p.Width = v.Int();
  p.Color = v.Color();
  p.SmallDots = v.Bool();
}

inline void Vary(TVary& v, TTeeGradient& g) {
  g.Visible = v.Bool();
  g.Direction = v.Enum<TGradientDirection>();
  g.StartColor = v.Color();
  g.EndColor = v.Color();
  g.MidColor = v.Color();
  g.Balance = v.Int();
  g.RadialX = v.Int();
  g.RadialY = -v.Int();
}

inline void Vary(TVary& v, TTeeShadow& s) {
  s.Size = v.Int();
  s.Smooth = v.Bool();
  s.Color = v.Color();
  s.Transparency = v.Int();
}

inline void Vary(TVary& v, TChartFont& f) {
  f.Name = v.Text("Font Name");
  f.Size = v.Int();
  f.Color = v.Color();
  // The modulo keeps the charset below 256. While the counter is small, seeds 1 and 2 still differ
  // by 100 at the same position.
  f.Charset = v.Int() % 256;
  f.Bold = v.Bool();
  f.Italic = v.Bool();
  f.Underline = v.Bool();
  f.StrikeOut = v.Bool();
}

// Everything of an axis that the format files carry, limits aside.
inline void VaryLooks(TVary& v, TChartAxis& a) {
  a.Visible = v.Bool();
  Vary(v, a.AxisPen);
  a.PositionPercent = v.Real();
  a.StartPosition = v.Real();
  a.EndPosition = v.Real();
  a.Logarithmic = v.Bool();
  a.LogarithmicBase = v.Real();
  a.Inverted = v.Bool();
  a.Title.Size = v.Int();
  a.Title.Angle = v.Int();
  Vary(v, a.Title.Font);
  // The caption holds XML-special characters, quotes and a carriage return, which exercises
  // escaping in XML and the line-break handling of the INI form.
  a.Title.Caption = v.Text("caption <&> \"q\"") + "\rsecond line";
  a.Labels = v.Bool();
  a.LabelsSize = v.Int();
  a.LabelsAngle = v.Int();
  a.LabelsSeparation = v.Int();
  a.AxisValuesFormat = v.Text("0.00");
  a.RoundFirstLabel = v.Bool();
  a.LabelsMultiLine = v.Bool();
  a.LabelsOnAxis = v.Bool();
  a.LabelsAlternate = v.Bool();
  a.OtherSide = v.Bool();
  Vary(v, a.LabelsFont);
  Vary(v, a.Grid);
  Vary(v, a.Ticks);
  a.TickLength = v.Int();
  Vary(v, a.TicksInner);
  a.TickInnerLength = v.Int();
  Vary(v, a.MinorGrid);
  Vary(v, a.MinorTicks);
  a.MinorTickLength = v.Int();
  a.MinorTickCount = v.Int();
}

// Axis limits are varied separately because the look round trips leave them out.
inline void VaryLimits(TVary& v, TChartAxis& a) {
  a.AutomaticMinimum = v.Bool();
  a.AutomaticMaximum = v.Bool();
  a.Minimum = -v.Real();
  a.Maximum = v.Real() * 1000;
  a.Increment = v.Real() / 4;
}

inline void Vary(TVary& v, TChartLegend& l) {
  l.Visible = v.Bool();
  Vary(v, l.Frame);
  l.ShapeStyle = v.Enum<TShapeStyle>();
  Vary(v, l.DividingLines);
  Vary(v, l.Font);
  l.Color = v.Color();
  l.Inverted = v.Bool();
  l.FontSeriesColor = v.Bool();
  l.Transparent = v.Bool();
  l.Transparency = v.Int();
  l.Alignment = v.Enum<TLegendAlignment>();
  l.HorizMargin = v.Int();
  l.VertMargin = v.Int();
  l.TopPos = v.Int();
  l.ResizeChart = v.Bool();
  l.CustomPosition = v.Bool();
  l.Top = v.Int();
  l.Left = v.Int();
  l.Symbol.Visible = v.Bool();
  l.Symbol.Position = v.Enum<TLegendSymbolPosition>();
  l.Symbol.Width = v.Int();
  l.Symbol.Continuous = v.Bool();
  l.VertSpacing = v.Int();
  Vary(v, l.Gradient);
  Vary(v, l.Shadow);
  // The legend title holds a comma, quotes and an empty last line, so list quoting and the
  // survival of empty lines are both exercised.
  l.TitleLines = {v.Text("legend title"), "with, comma and \"quotes\"", ""};
  Vary(v, l.TitleFont);
}

inline void Vary(TVary& v, TChartTitle& t) {
  t.Visible = v.Bool();
  t.Alignment = v.Enum<TTextAlignment>();
  t.CustomPosition = v.Bool();
  t.Top = v.Int();
  t.Left = v.Int();
  t.Transparent = v.Bool();
  t.Transparency = v.Int();
  t.ShapeStyle = v.Enum<TShapeStyle>();
  t.Color = v.Color();
  Vary(v, t.Gradient);
  Vary(v, t.Font);
  Vary(v, t.Frame);
  Vary(v, t.Shadow);
  t.Lines = {v.Text("first <line>"), v.Text("second & last")};
}

// Parts are varied in a fixed order from one TVary. Reordering them changes every later value, but
// the two seeds stay distinct.
inline void VaryLooks(TChart& c, int seed) {
  TVary v(seed);
  Vary(v, c.Frame);
  VaryLooks(v, c.LeftAxis);
  VaryLooks(v, c.BottomAxis);
  Vary(v, c.Legend);
  Vary(v, c.Title);
  Vary(v, c.SubTitle);
  Vary(v, c.Foot);
  Vary(v, c.SubFoot);
}

// Series and annotation samples start their own TVary, so they do not depend on VaryLooks.
inline void Vary(TLineSeries& s, int seed) {
  TVary v(seed);
  s.SetTitle(v.Text("graph \"title\" <1>"));
  TSeriesFormat& f = s.Format();
  f.Color = v.Color();
  f.ShowInLegend = v.Bool();
  Vary(v, f.LinePen);
  f.Pointer.Visible = v.Bool();
  f.Pointer.Style = v.Enum<TPointerStyle>();
  f.Pointer.Color = v.Color();
  f.Pointer.HorizSize = v.Int();
  f.Pointer.VertSize = v.Int();
  Vary(v, f.Pointer.Frame);
}

inline void Vary(TAnnotationTool& a, int seed) {
  TVary v(seed);
  a.Active = v.Bool();
  a.Left = v.Int();
  a.Top = v.Int();
  Vary(v, a.Font);
  a.Margins = {v.Int(), v.Int(), v.Int(), v.Int()};
  a.TextAlignment = v.Enum<TTextAlignment>();
  // CRLF, angle brackets and an ampersand exercise line handling and escaping in the annotation's
  // XML text.
  a.Text = v.Text("note\r\nwith <two> lines & more");
  a.Anchor = {v.Int(), v.Int(), v.Real(), -v.Real()};
}

}  // namespace curvella::test
