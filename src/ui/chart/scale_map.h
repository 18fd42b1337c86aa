// Value <-> pixel along one axis: linear or logarithmic, either direction.
// Inline because the series painters call it for every point.
#pragma once

#include <cmath>

namespace curvella::ui {

class TScaleMap {
public:
  // The value min lands on pixel p1 and max on p2 (p1 > p2 for a vertical
  // axis; swap them for an inverted one).
  void Set(double min, double max, double p1, double p2, bool logarithmic) {
    m_log = logarithmic && min > 0 && max > 0;
    m_s1 = m_log ? std::log(min) : min;
    const double s2 = m_log ? std::log(max) : max;
    m_p1 = p1;
    m_p2 = p2;
    // A span past the largest double (-1.7E308 to 1.7E308) is taken in halves.
    m_wide = !std::isfinite(s2 - m_s1);
    m_k = s2 == m_s1 ? 0 : m_wide ? (p2 - p1) / 2 / (s2 / 2 - m_s1 / 2) : (p2 - p1) / (s2 - m_s1);
    m_min = min;
    m_max = max;
  }

  bool Logarithmic() const { return m_log; }
  double Min() const { return m_min; }
  double Max() const { return m_max; }
  double P1() const { return m_p1; }
  double P2() const { return m_p2; }
  // Pixels per unit of the scale (per natural-log unit on a log axis).
  double Factor() const { return m_k; }
  double Offset() const { return m_p1 - m_s1 * m_k; }

  // Values a log axis cannot show land far beyond its low end.
  double Transform(double v) const {
    if (m_log) return v > 0 ? m_p1 + (std::log(v) - m_s1) * m_k : m_p1 - 1e7 * (m_k >= 0 ? 1 : -1);
    if (m_wide) return m_p1 + (v / 2 - m_s1 / 2) * m_k * 2;
    return m_p1 + (v - m_s1) * m_k;
  }
  double Invert(double p) const {
    if (m_wide) return (m_s1 / 2 + (p - m_p1) / m_k / 2) * 2;
    const double s = m_k != 0 ? m_s1 + (p - m_p1) / m_k : m_s1;
    return m_log ? std::exp(s) : s;
  }
  // The value in scale units (log for a log axis) and back.
  double ToScale(double v) const { return m_log ? (v > 0 ? std::log(v) : -HUGE_VAL) : v; }
  double FromScale(double s) const { return m_log ? std::exp(s) : s; }

private:
  bool m_log = false, m_wide = false;
  double m_s1 = 0, m_p1 = 0, m_p2 = 1, m_k = 1, m_min = 0, m_max = 1;
};

}  // namespace curvella::ui
