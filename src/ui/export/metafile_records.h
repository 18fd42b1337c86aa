// What the metafile paint engine asks of a metafile kind: GDI objects and
// drawing records in logical units (pixels times Scale(), within 16 bits).
// One implementation per kind encodes them through libuemf.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace curvella::ui::metafile {

struct TPenSpec {
  QColor Color;  // opaque; invalid for no pen
  int Width = 0;
  int Style = 0;  // PS_* style, cap and join bits
  bool operator==(const TPenSpec&) const = default;
};

struct TBrushSpec {
  QColor Color;  // invalid for no brush
  bool operator==(const TBrushSpec&) const = default;
};

struct TFontSpec {
  QString Family;
  int Height = 0;      // character height (the em), logical units
  int Escapement = 0;  // tenths of a degree, counter-clockwise
  int Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  int Charset = 0;     // plain metafiles: the code page of the text bytes
  bool operator==(const TFontSpec&) const = default;
};

using TPoints = std::vector<QPoint>;

class TRecordSink {
public:
  virtual ~TRecordSink() = default;
  virtual void SelectPen(const TPenSpec& pen) = 0;
  virtual void SelectBrush(const TBrushSpec& brush) = 0;
  virtual void SelectFont(const TFontSpec& font) = 0;
  virtual void SetTextColor(const QColor& color) = 0;
  virtual void SetPolyFillWinding(bool winding) = 0;
  virtual void Polyline(const TPoints& points) = 0;
  virtual void PolyPolygon(const std::vector<TPoints>& polygons) = 0;
  virtual void Rectangle(const QRect& r) = 0;  // right and bottom exclusive
  virtual void Ellipse(const QRect& r) = 0;
  // Baseline-left reference point; dx: advance of each UTF-16 unit.
  virtual void Text(const QPoint& at, const QString& text, const std::vector<int>& dx) = 0;
  virtual void Image(const QRect& target, const QImage& rgb888) = 0;
  virtual void SetClip(const std::optional<QRect>& clip) = 0;
  // Whether Text can carry these characters; the engine draws outlines otherwise.
  virtual bool CanWriteText(const QString& text) const = 0;
  // Whether readers draw a styled pen's dashes at every width; the engine
  // strokes each dash on its own with a solid pen otherwise.
  virtual bool NativeDashes() const = 0;
  // The finished file; the sink is spent afterwards.
  virtual QByteArray Finish() = 0;
};

// GDI object bookkeeping both kinds share: an object is made only when the
// wanted one changes, the old one deleted after the new one is selected. A
// clip lives in a saved DC state; objects that state may still hold are
// deleted only after it is restored.
class TGdiSink : public TRecordSink {
public:
  void SelectPen(const TPenSpec& pen) override;
  void SelectBrush(const TBrushSpec& brush) override;
  void SelectFont(const TFontSpec& font) override;
  void SetClip(const std::optional<QRect>& clip) override;

protected:
  virtual uint32_t CreatePen(const TPenSpec& pen) = 0;
  virtual uint32_t CreateBrush(const TBrushSpec& brush) = 0;
  virtual uint32_t CreateFont(const TFontSpec& font) = 0;
  virtual void SelectObject(uint32_t handle) = 0;
  virtual void DeleteObject(uint32_t handle) = 0;
  virtual void SaveDc() = 0;
  virtual void RestoreDc() = 0;
  virtual void IntersectClip(const QRect& r) = 0;
  // Leaves a clip's saved state before the end of file.
  void CloseClip();
  // A restored DC state forgot the text colour and fill mode set since.
  virtual void ForgetDcState() {}
  const std::optional<TFontSpec>& SelectedFont() const { return m_font.Wanted; }

private:
  template <class Spec>
  struct TSlot {
    std::optional<Spec> Wanted;
    std::optional<uint32_t> Handle;  // WMF handles start at 0
  };
  template <class Spec, class Make>
  void Choose(TSlot<Spec>& slot, const Spec& spec, Make make);
  void Drop(uint32_t handle);

  TSlot<TPenSpec> m_pen;
  TSlot<TBrushSpec> m_brush;
  TSlot<TFontSpec> m_font;
  std::optional<QRect> m_clip;
  std::vector<uint32_t> m_deferred;
};

std::unique_ptr<TRecordSink> MakeEmfSink(QSize sizePx, int scale);
std::unique_ptr<TRecordSink> MakeWmfSink(QSize sizePx, int scale);

// A 24-bit bottom-up DIB of an RGB888 image: rows padded to four bytes.
QByteArray DibPixels(const QImage& rgb888);

}  // namespace curvella::ui::metafile
