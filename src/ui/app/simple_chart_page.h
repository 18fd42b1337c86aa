// A plain chart view for the diagram tabs until the full chart view is wired
// in: draws the lines, axes, grid, title and legend of a TPlot with QPainter
// and keeps the selector state the commands read.
#pragma once

#include <QWidget>

#include "ui/app/chart_page.h"

namespace curvella::ui {

class TSimpleChartPage : public QWidget, public IChartPage {
  Q_OBJECT
public:
  TSimpleChartPage(TPlot& plot, QWidget* parent);
  ~TSimpleChartPage() override;

  QWidget* Widget() override { return this; }
  TPlot* Plot() const override { return m_plot; }
  void Detach() override;

  int SelectedPart() const override { return m_part; }
  TChartAxis* SelectedAxis() const override;
  TAnnotationTool* SelectedAnnotation() const override;
  IAnnotationSelector* AnnotationSelector() override;
  void SelectPart(int part, TChartAxis* axis, TAnnotationTool* annotation) override;
  void SelectOnly(TLineSeries* series) override;
  void SelectAllVisible() override;
  void InvertSelection() override;
  void ClearSelection() override;

  void ZoomPercent(bool horizontal, double percent) override;
  TVisibleRange VisibleRangeX() const override;
  void SetPointHints(bool on) override { m_pointHints = on; }
  void SetFactors(int factorX, int factorY) override;
  void Repaint() override { update(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  struct TRange {
    double Min = 0, Max = 1;
  };
  struct TLayout;
  TLayout ComputeLayout() const;
  TRange AxisRange(bool horizontal) const;
  void HitTest(const QPoint& pos, bool toggle);

  class TSelector;
  TPlot* m_plot;
  std::unique_ptr<TSelector> m_selector;
  int m_part = 0;
  TChartAxis* m_axis = nullptr;
  TAnnotationTool* m_annotation = nullptr;
  bool m_pointHints = false;
  int m_factorX = 0, m_factorY = 0;
  // Right-button scrolling.
  bool m_rightDown = false;
  bool m_scrolled = false;
  QPoint m_lastPos;
};

}  // namespace curvella::ui
