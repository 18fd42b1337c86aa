// A small diagram for the export tests: one thick red horizontal line across
// the middle of fixed axes on a white chart, and where its pixels lie.
#pragma once

#include <QImage>
#include <QPoint>

#include "core/chart/multi_selector.h"
#include "ui/chart/chart_world.h"
#include "ui/export/chart_exporter.h"

namespace curvella::test {

inline constexpr TColor kLineColor = 0x000000FF;  // red, as 0x00BBGGRR

struct TExportWorld : TChartWorld {
  TExportWorld() {
    TGraph* g = Add("flat", {0, 10}, {1, 1});
    g->Series().Format().Color = kLineColor;
    g->Series().Format().LinePen.Width = 7;
    chart.LeftAxis.SetMinMax(0, 2);
    chart.BottomAxis.SetMinMax(0, 10);
  }

  ui::TChartPicture Picture(QSize size = {320, 240}) {
    ui::TChartPicture p;
    p.Plot = &plot;
    p.Size = size;
    p.Selector = FindMultiSelector(chart);
    p.Locale = QLocale::c();
    return p;
  }

  // The middle of the line, in a picture of that size.
  QPoint LinePixel(QSize size = {320, 240}) {
    QImage probe(size, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    const ui::TChartLayout& l = painter.Layout(&probe, probe.rect(), chart);
    return QPoint(static_cast<int>(l.Plot.center().x()), static_cast<int>(l.Left.Map.Transform(1.0)));
  }
};

}  // namespace curvella::test
