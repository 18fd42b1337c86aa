// The paint engine and device behind RenderMetafile: QPainter's lines,
// polygons, rectangles, ellipses, paths (flattened), text and images become
// records of a TRecordSink. Coordinates are clipped to a guard band around
// the picture so they fit 16-bit records without bending what is visible.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <exception>
#include <optional>
#include <vector>

#include "ui/export/metafile_records.h"

namespace curvella::ui::metafile {

class TMetafileEngine : public QPaintEngine {
public:
  // scale: logical units per pixel.
  TMetafileEngine(TRecordSink& sink, QSize sizePx, int scale);

  bool begin(QPaintDevice* device) override;
  bool end() override;
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& state) override;

  void drawLines(const QLineF* lines, int count) override;
  void drawLines(const QLine* lines, int count) override;
  void drawRects(const QRectF* rects, int count) override;
  void drawRects(const QRect* rects, int count) override;
  void drawEllipse(const QRectF& rect) override;
  void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
  void drawPath(const QPainterPath& path) override;
  void drawPoints(const QPointF* points, int count) override;
  void drawPoints(const QPoint* points, int count) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
  void drawTextItem(const QPointF& p, const QTextItem& item) override;
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override;
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override;

  // The first failure of a record, kept because it must not cross QPainter.
  std::exception_ptr Failure() const { return m_failure; }

private:
  template <class F>
  void Guarded(F f);
  void ApplyClip();
  QPoint Logical(const QPointF& device) const;
  QRect LogicalRect(const QRectF& device) const;
  bool AxisAligned() const { return m_transform.type() <= QTransform::TxScale; }
  void StrokeDevice(const QPolygonF& device);
  void StrokeSolid(const QPolygonF& device);
  void StrokeDashes(const QPolygonF& device);
  // A dashed pen the sink cannot draw: each dash is stroked on its own.
  bool SplitDashes() const;
  // The pen's dashes and gaps in device pixels, an even count; offset too.
  std::vector<double> DevicePattern(double& offset) const;
  void FillDevice(const QList<QPolygonF>& device, bool winding, bool withPen);
  void SelectPen();
  bool HasPen() const;
  bool HasBrush() const;

  TRecordSink& m_sink;
  QSize m_size;
  int m_scale;
  QRectF m_guard;  // device pixels
  QPen m_pen;
  QBrush m_brush;
  QFont m_font;
  QTransform m_transform;
  std::optional<QRectF> m_clip;  // device pixels
  bool m_clipEnabled = false;
  std::exception_ptr m_failure;
};

class TMetafileDevice : public QPaintDevice {
public:
  TMetafileDevice(QSize sizePx, TMetafileEngine& engine) : m_size(sizePx), m_engine(engine) {}
  QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  QSize m_size;
  TMetafileEngine& m_engine;
};

}  // namespace curvella::ui::metafile
