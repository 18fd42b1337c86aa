// The diagram tab's page: holds the diagram's TChartView and answers the main
// window's IChartPage from the view and its multi-selector.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/app/chart_page.h"

namespace curvella::ui {

class TChartView;

class TChartViewPage : public QWidget, public IChartPage {
  Q_OBJECT
public:
  TChartViewPage(TPlot& plot, QWidget* parent);

  QWidget* Widget() override { return this; }
  TPlot* Plot() const override { return m_plot; }
  // Deletes the view now, while its diagram still exists.
  void Detach() override;
  TChartView* View() const { return m_view; }

  int SelectedPart() const override;
  TChartAxis* SelectedAxis() const override;
  TAnnotationTool* SelectedAnnotation() const override;
  IAnnotationSelector* AnnotationSelector() override;
  void SelectPart(int part, TChartAxis* axis, TAnnotationTool* annotation) override;
  void SelectOnly(TLineSeries* series) override;
  void SelectAllVisible() override;
  void InvertSelection() override;
  void ClearSelection() override;
  void Unselect(TLineSeries* series) override;

  void ZoomPercent(bool horizontal, double percent) override;
  TVisibleRange VisibleRangeX() const override;
  TVisibleRange VisibleRangeY() const override;
  void SetPointHints(bool on) override;
  void ApplyPreferences(bool animatedZoom, bool scrollAxesByMouse) override;
  void SetFactors(int factorX, int factorY) override;
  void Repaint() override;
  void PlaceNewAnnotation(TAnnotationTool& note) override;

private:
  TPlot* m_plot;
  QPointer<TChartView> m_view;
};

}  // namespace curvella::ui
