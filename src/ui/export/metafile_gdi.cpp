/*
 * Keeps the GDI objects and clip that TGdiSink shares between kinds. Each Select call creates,
 * selects and drops an object only when the wanted spec differs from the slot's last one. SetClip
 * wraps each clip in a SaveDc/RestoreDc pair, and CloseClip selects the current objects again and
 * deletes the ones deferred in the meantime. DibPixels packs an RGB888 image as bottom-up,
 * blue-first rows.
 */
#include "ui/export/metafile_records.h"

namespace curvella::ui::metafile {

template <class Spec, class Make>
void TGdiSink::Choose(TSlot<Spec>& slot, const Spec& spec, Make make) {
  // An equal spec writes nothing, so the engine may call SelectPen before every primitive.
  if (slot.Wanted && *slot.Wanted == spec) return;
  const std::optional<uint32_t> old = slot.Handle;
  slot.Handle = make();
  slot.Wanted = spec;
  SelectObject(*slot.Handle);
  if (old) Drop(*old);
}

void TGdiSink::Drop(uint32_t handle) {
  if (m_clip) m_deferred.push_back(handle);
  else DeleteObject(handle);
}

void TGdiSink::SelectPen(const TPenSpec& pen) {
  Choose(m_pen, pen, [&] { return CreatePen(pen); });
}

void TGdiSink::SelectBrush(const TBrushSpec& brush) {
  Choose(m_brush, brush, [&] { return CreateBrush(brush); });
}

void TGdiSink::SelectFont(const TFontSpec& font) {
  Choose(m_font, font, [&] { return CreateFont(font); });
}

void TGdiSink::SetClip(const std::optional<QRect>& clip) {
  // An unchanged clip writes nothing, so the engine's ApplyClip on every draw is free.
  if (clip == m_clip) return;
  CloseClip();
  if (!clip) return;
  // A new clip first restores the old state, since an intersect only shrinks the clip. Saving
  // first lets RestoreDc undo it.
  SaveDc();
  IntersectClip(*clip);
  m_clip = clip;
}

void TGdiSink::CloseClip() {
  if (!m_clip) return;
  RestoreDc();
  m_clip.reset();
  ForgetDcState();
  // The restored state holds the objects selected when it was saved.
  for (const std::optional<uint32_t>& handle : {m_pen.Handle, m_brush.Handle, m_font.Handle})
    if (handle) SelectObject(*handle);
  for (uint32_t handle : m_deferred) DeleteObject(handle);
  m_deferred.clear();
}

QByteArray DibPixels(const QImage& rgb888) {
  const int w = rgb888.width(), h = rgb888.height();
  // Rows round up to four bytes; for example, width 5 needs 15 bytes and gets 16.
  const int stride = (w * 3 + 3) & ~3;
  QByteArray out(stride * h, '\0');
  for (int y = 0; y < h; ++y) {
    // Output row 0 is the image's last row.
    const uchar* src = rgb888.constScanLine(h - 1 - y);
    char* dst = out.data() + static_cast<qsizetype>(y) * stride;
    for (int x = 0; x < w; ++x) {  // DIBs keep blue first
      dst[3 * x] = static_cast<char>(src[3 * x + 2]);
      dst[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
      dst[3 * x + 2] = static_cast<char>(src[3 * x]);
    }
  }
  return out;
}

}  // namespace curvella::ui::metafile
