// A small diagram for the chart view tests: graphs made from value arrays,
// rendered into images with the C locale, and pixel helpers.
#pragma once

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/model/graph.h"
#include "core/model/plot.h"
#include "ui/chart/chart_painter.h"

namespace curvella::test {

struct TChartWorld {
  TPlot plot{nullptr, "test"};
  TChart& chart = plot.Chart();
  ui::TChartPainter painter;

  TChartWorld() {
    // Plain white and no frills, so a pixel's colour says what is drawn there.
    chart.BackColor = kClWhite;
  }

  TGraph* Add(const std::string& title, std::vector<double> x, std::vector<double> y) {
    TGraph* g = plot.CreateGraph(title);
    g->Series().SetTitle(title);
    g->SetValuesXY(std::move(x), std::move(y));
    return g;
  }
  TGraph* AddFunction(const std::string& title, size_t n, double x0, double x1, const std::function<double(double)>& f) {
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
      x[i] = n > 1 ? x0 + (x1 - x0) * static_cast<double>(i) / static_cast<double>(n - 1) : x0;
      y[i] = f(x[i]);
    }
    return Add(title, std::move(x), std::move(y));
  }

  QImage Render(QSize size = {600, 400}, ui::TPaintOptions options = {}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);  // anything left unpainted shows
    QPainter p(&image);
    options.Locale = QLocale::c();
    painter.Paint(p, image.rect(), plot, options);
    return image;
  }
  const ui::TChartLayout& Layout() const { return painter.LastLayout(); }
};

inline QColor Pixel(const QImage& image, double x, double y) {
  return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// Colours within a small distance (antialiasing and gradients round).
inline bool Near(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

inline QColor Rgb(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace curvella::test
