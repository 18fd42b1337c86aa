// TPickPointObject: one point pick in progress, the red cursor line on a chart
// and the search window waiting for the X it gives. At most one exists; a new
// pick takes the line over and the window that had it loses its pick.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

namespace curvella::ui {

class TChartView;

class TPickPointObject : public QObject {
  Q_OBJECT
public:
  // The X picked and the span of X one pixel of the chart covers there.
  using TPicked = std::function<void(double x, double pixelSpan)>;
  using TLost = std::function<void()>;

  // Ends the pick in progress (its owner loses it), then shows the cursor
  // line on the view. A left press on the chart gives its X to picked and ends
  // the pick; any other end calls lost. Returns the new pick.
  static TPickPointObject* Start(TChartView* view, const QObject* owner, TPicked picked, TLost lost);
  // The pick in progress, or null.
  static TPickPointObject* Active();
  // Ends the pick in progress without a point.
  static void Cancel();

  const QObject* Owner() const { return m_owner; }
  TChartView* View() const;

private:
  TPickPointObject(TChartView* view, const QObject* owner, TPicked picked, TLost lost);
  ~TPickPointObject() override;
  // Takes the line off the chart and forgets the pick; the object goes later.
  void End();
  void Picked(double x);

  QPointer<TChartView> m_view;
  QPointer<const QObject> m_owner;
  TPicked m_picked;
  TLost m_lost;
};

}  // namespace curvella::ui
