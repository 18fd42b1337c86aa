/*
 * Runs at most one point pick at a time through the file-level g_active pointer. Start cancels any
 * earlier pick, then makes an object that turns on the view's red cursor line and waits for
 * CursorLinePicked. Picked works out the X width of one pixel, ends the pick and hands both values
 * to the picked callback. Cancel, or the view's or owner's destruction, ends the pick and calls
 * lost. End clears g_active, disconnects, removes the line and defers deletion.
 */
#include "ui/tools/pick_point.h"

#include <cmath>

#include "ui/chart/chart_view.h"

namespace curvella::ui {

namespace {
TPickPointObject* g_active = nullptr;
}

TPickPointObject::TPickPointObject(TChartView* view, const QObject* owner, TPicked picked, TLost lost)
    : m_view(view), m_owner(owner), m_picked(std::move(picked)), m_lost(std::move(lost)) {
  m_view->StartCursorLine(Qt::red);
  connect(m_view, &TChartView::CursorLinePicked, this, &TPickPointObject::Picked);
  // A diagram that goes, or a window that closes, ends the pick.
  connect(m_view, &QObject::destroyed, this, [] { Cancel(); });
  if (owner) connect(owner, &QObject::destroyed, this, [] { Cancel(); });
}

TPickPointObject::~TPickPointObject() {
  if (g_active == this) g_active = nullptr;
}

TPickPointObject* TPickPointObject::Start(TChartView* view, const QObject* owner, TPicked picked, TLost lost) {
  Cancel();
  if (!view) return nullptr;
  g_active = new TPickPointObject(view, owner, std::move(picked), std::move(lost));
  return g_active;
}

TPickPointObject* TPickPointObject::Active() { return g_active; }

TChartView* TPickPointObject::View() const { return m_view; }

void TPickPointObject::Cancel() {
  TPickPointObject* pick = g_active;
  if (!pick) return;
  // The callback is moved out before End, so it survives the object's deferred deletion and sees
  // no active pick if it starts a new one.
  TLost lost = std::move(pick->m_lost);
  pick->End();
  if (lost) lost();
}

void TPickPointObject::End() {
  if (g_active == this) g_active = nullptr;
  if (m_view) {
    disconnect(m_view, nullptr, this, nullptr);
    m_view->StopCursorLine();
  }
  if (m_owner) disconnect(m_owner, nullptr, this, nullptr);
  // The view's press handler is still running: the object goes from the event loop.
  deleteLater();
}

void TPickPointObject::Picked(double x) {
  if (g_active != this) return;
  TPicked picked = std::move(m_picked);
  double span = 0;
  if (m_view) {
    const TScaleMap& map = m_view->Layout().Bottom.Map;
    const double at = map.Transform(x);
    // at is x in pixels. Inverting half a pixel on either side gives the X width of one pixel: on
    // a linear 1000-pixel axis spanning 10 units, span is 0.01.
    span = std::fabs(map.Invert(at + 0.5) - map.Invert(at - 0.5));
  }
  End();
  if (picked) picked(x, span);
}

}  // namespace curvella::ui
