// Enhanced metafile records through libuemf. Logical units are pixels times
// the scale under MM_ANISOTROPIC, so 16-bit records keep sub-pixel detail; the
// reference device is 96 dpi.
#include <cstdlib>
#include <cstring>

#include <uemf.h>

#include "core/base/error.h"
#include "ui/export/metafile_records.h"

namespace curvella::ui::metafile {

namespace {

// Builds a GDI colour reference from red, green and blue; alpha is dropped.
U_COLORREF Ref(const QColor& c) {
  return colorref3_set(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

// QRect's right() and bottom() are inclusive, while GDI rectangles end one past. For example,
// QRect(0, 0, 10, 5) becomes {0, 0, 10, 5}.
U_RECTL Rectl(const QRect& r) { return U_RECTL{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// Writes each GDI drawing call as an enhanced metafile record into libuemf's in-memory buffer.
// m_eht hands out handles for pens, brushes and fonts, and Finish returns the buffer's bytes. Text
// colour and fill mode are cached, so repeating the same setting adds no record.
class TEmfSink final : public TGdiSink {
public:
  TEmfSink(QSize size, int scale) : m_size(size), m_scale(scale) {
    // libuemf writes its buffer to a named file at the end; the bytes are
    // taken from the buffer, so the file is the null device.
    if (emf_start("/dev/null", 1 << 16, 1 << 16, &m_et) || emf_htable_create(128, 128, &m_eht))
      throw ECurvellaError::Plain("Cannot start an enhanced metafile");
    const int w = size.width(), h = size.height();
    // 3840 x 2400 pixels over 1016 x 635 mm is exactly 96 dpi.
    const U_SIZEL device = sizel_set(3840, 2400), millimetres = sizel_set(1016, 635);
    // The bounds are in device pixels, inclusive. The frame is in hundredths of a millimetre,
    // 2540/96 per pixel at 96 dpi. For example, w = 96 gives a frame right edge of 2539.
    const U_RECTL bounds{0, 0, w - 1, h - 1};
    const U_RECTL frame{0, 0, static_cast<int32_t>(w * 2540.0 / 96 + 0.5) - 1,
                        static_cast<int32_t>(h * 2540.0 / 96 + 0.5) - 1};
    // An explicit length of 16 keeps the embedded nulls: two null-terminated strings followed by a
    // final null.
    std::u16string description(u"Curvella\0Chart\0\0", 16);
    Append(U_EMRHEADER_set(bounds, frame, nullptr, static_cast<U_CBSTR>(description.size()),
                           reinterpret_cast<uint16_t*>(description.data()), device, millimetres, 0));
    // Window extents only take effect under an isotropic or anisotropic map mode, so the map mode
    // is set first. With w = 800 and scale 16, the window is 12800 units across the 800-pixel
    // viewport, so one logical unit is 1/16 pixel.
    Append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    Append(U_EMRSETWINDOWEXTEX_set(sizel_set(w * scale, h * scale)));
    Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(w, h)));
    Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    Append(U_EMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
  }
  ~TEmfSink() override {
    if (m_et) emf_free(&m_et);
    if (m_eht) emf_htable_free(&m_eht);
  }

  // The default QColor is invalid, so the first valid colour always writes a record.
  void SetTextColor(const QColor& color) override {
    if (color == m_textColor) return;
    m_textColor = color;
    Append(U_EMRSETTEXTCOLOR_set(Ref(color)));
  }
  // m_winding starts empty, so the first call always writes a record.
  void SetPolyFillWinding(bool winding) override {
    if (winding == m_winding) return;
    m_winding = winding;
    Append(U_EMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE));
  }
  void Polyline(const TPoints& points) override {
    const std::vector<U_POINT16> p = Points16(points);
    Append(U_EMRPOLYLINE16_set(Bounds(points), static_cast<uint32_t>(p.size()), p.data()));
  }
  // All the polygons' points are concatenated, with a per-polygon count. A single polygon uses the
  // plain polygon record.
  void PolyPolygon(const std::vector<TPoints>& polygons) override {
    TPoints all;
    std::vector<uint32_t> counts;
    for (const TPoints& polygon : polygons) {
      all.insert(all.end(), polygon.begin(), polygon.end());
      counts.push_back(static_cast<uint32_t>(polygon.size()));
    }
    const std::vector<U_POINT16> p = Points16(all);
    if (counts.size() == 1) Append(U_EMRPOLYGON16_set(Bounds(all), counts[0], p.data()));
    else
      Append(U_EMRPOLYPOLYGON16_set(Bounds(all), static_cast<uint32_t>(counts.size()), counts.data(),
                                    static_cast<uint32_t>(p.size()), p.data()));
  }
  void Rectangle(const QRect& r) override { Append(U_EMRRECTANGLE_set(Rectl(r))); }
  void Ellipse(const QRect& r) override { Append(U_EMRELLIPSE_set(Rectl(r))); }
  void Text(const QPoint& at, const QString& text, const std::vector<int>& dx) override {
    std::vector<uint32_t> spacing(dx.begin(), dx.end());
    // The text is passed as its UTF-16 units. The dx values are copied into the unsigned spacing
    // array that the record carries.
    char* emrText = emrtext_set(pointl_set(at.x(), at.y()), static_cast<U_NUM_STR>(text.size()), 2,
                                const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text.utf16())), U_ETO_NONE,
                                U_RCL_DEF, spacing.data());
    if (!emrText) throw ECurvellaError::Plain("Cannot encode a metafile text");
    char* record = U_EMREXTTEXTOUTW_set(U_RCL_DEF, U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(emrText));
    // The record holds its own copy of the text structure, so that structure is freed as soon as
    // the record exists.
    std::free(emrText);
    Append(record);
  }
  // UTF-16 text and geometric pens with their own dashes.
  bool CanWriteText(const QString&) const override { return true; }
  bool NativeDashes() const override { return true; }
  void Image(const QRect& target, const QImage& rgb888) override {
    // The source rectangle covers the whole image, stretched onto target in logical units.
    QByteArray pixels = DibPixels(rgb888);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(rgb888.width(), rgb888.height(), 1, 24, U_BI_RGB,
                                                           static_cast<uint32_t>(pixels.size()), 3780, 3780, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    char* record = U_EMRSTRETCHDIBITS_set(U_RCL_DEF, pointl_set(target.x(), target.y()),
                                          pointl_set(target.width(), target.height()), pointl_set(0, 0),
                                          pointl_set(rgb888.width(), rgb888.height()), U_DIB_RGB_COLORS, U_SRCCOPY,
                                          info, static_cast<uint32_t>(pixels.size()), pixels.data());
    // The bitmap info is likewise freed once the record has been built from it.
    std::free(info);
    Append(record);
  }
  QByteArray Finish() override {
    // The clip is closed before the end-of-file record; after EOF no further record may follow.
    CloseClip();
    Append(U_EMREOF_set(0, nullptr, m_et));
    // libuemf writes its buffer to the null device here. The returned QByteArray copies the bytes,
    // so the destructor can free the buffer afterwards.
    if (emf_finish(m_et, m_eht)) throw ECurvellaError::Plain("Cannot finish an enhanced metafile");
    return QByteArray(m_et->buf, static_cast<qsizetype>(m_et->used));
  }

protected:
  uint32_t CreatePen(const TPenSpec& pen) override {
    uint32_t handle = 0;
    // An invalid colour means no outline, written as a null pen.
    if (!pen.Color.isValid()) {
      Append(createpen_set(&handle, m_eht, logpen_set(U_PS_NULL, point32_set(0, 0), colorref3_set(0, 0, 0))));
      return handle;
    }
    // The dash style is combined with the geometric flag, so the width and the dash pattern scale
    // with logical units.
    PU_EXTLOGPEN ext = extlogpen_set(U_PS_GEOMETRIC | static_cast<uint32_t>(pen.Style), static_cast<uint32_t>(pen.Width),
                                     U_BS_SOLID, Ref(pen.Color), 0, 0, nullptr);
    char* record = extcreatepen_set(&handle, m_eht, nullptr, 0, nullptr, ext);
    std::free(ext);
    Append(record);
    return handle;
  }
  uint32_t CreateBrush(const TBrushSpec& brush) override {
    uint32_t handle = 0;
    // An invalid colour gives a hollow brush, so shapes drawn with it are not filled.
    const U_LOGBRUSH lb = brush.Color.isValid() ? logbrush_set(U_BS_SOLID, Ref(brush.Color), 0)
                                                : logbrush_set(U_BS_NULL, colorref3_set(0, 0, 0), 0);
    Append(createbrushindirect_set(&handle, m_eht, lb));
    return handle;
  }
  uint32_t CreateFont(const TFontSpec& font) override {
    // The face name field holds 32 UTF-16 units. The family name is cut to 31 and null-filled, so
    // it always ends in a null.
    std::u16string face = font.Family.left(31).toStdU16String();
    face.resize(32, u'\0');
    auto* face16 = reinterpret_cast<uint16_t*>(face.data());
    // A negative height asks for the character height rather than the cell height. The escapement
    // is also used as the orientation, so the glyphs turn with the baseline.
    const U_LOGFONT lf = logfont_set(-font.Height, 0, font.Escapement, font.Escapement, font.Weight,
                                     font.Italic ? 1 : 0, font.Underline ? 1 : 0, font.StrikeOut ? 1 : 0,
                                     U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                                     U_ANTIALIASED_QUALITY, U_DEFAULT_PITCH, face16);
    // The style name is null-terminated for the extended font record.
    std::u16string style(u"Regular");
    style.push_back(u'\0');
    U_LOGFONT_PANOSE elfw = logfont_panose_set(lf, face16, reinterpret_cast<uint16_t*>(style.data()), 0, U_PAN_ALL1);
    uint32_t handle = 0;
    Append(extcreatefontindirectw_set(&handle, m_eht, nullptr, reinterpret_cast<const char*>(&elfw)));
    return handle;
  }
  void SelectObject(uint32_t handle) override { Append(selectobject_set(handle, m_eht)); }
  // Deletion goes through the handle table, so the handle number can be reused by a later object.
  void DeleteObject(uint32_t handle) override { Append(deleteobject_set(&handle, m_eht)); }
  // After a restored or reset DC state, the cached values may no longer match the DC. Clearing
  // them makes the next SetTextColor or SetPolyFillWinding write its record again.
  void ForgetDcState() override {
    m_textColor = QColor();
    m_winding.reset();
  }
  void SaveDc() override { Append(U_EMRSAVEDC_set()); }
  // -1 restores the most recently saved state.
  void RestoreDc() override { Append(U_EMRRESTOREDC_set(-1)); }
  void IntersectClip(const QRect& r) override { Append(U_EMRINTERSECTCLIPRECT_set(Rectl(r))); }

private:
  // A null record means a builder failed. With U_REC_FREE, a successfully appended record is
  // handed to libuemf; on failure it is freed here before throwing.
  void Append(char* record) {
    if (!record) throw ECurvellaError::Plain("Cannot encode a metafile record");
    if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), m_et, U_REC_FREE)) {
      std::free(record);
      throw ECurvellaError::Plain("Out of memory for the metafile");
    }
  }
  static std::vector<U_POINT16> Points16(const TPoints& points) {
    std::vector<U_POINT16> out;
    out.reserve(points.size());
    for (const QPoint& p : points) out.push_back(point16_set(static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())));
    return out;
  }
  // Bounds are in device pixels, inclusive.
  U_RECTL Bounds(const TPoints& points) const {
    // Points with no extent get the default rectangle.
    if (points.empty()) return U_RCL_DEF;
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPoint& p : points) {
      l = std::min(l, p.x()), r = std::max(r, p.x());
      t = std::min(t, p.y()), b = std::max(b, p.y());
    }
    // Logical units are divided by the scale to get device pixels. For example, with scale 16, x =
    // 160 becomes 10.
    return U_RECTL{l / m_scale, t / m_scale, r / m_scale, b / m_scale};
  }

  QSize m_size;
  int m_scale;
  EMFTRACK* m_et = nullptr;
  EMFHANDLES* m_eht = nullptr;
  QColor m_textColor;
  // Empty until the first fill mode is written, or after ForgetDcState.
  std::optional<bool> m_winding;
};

}  // namespace

// sizePx is the picture in pixels, and scale is the number of logical units per pixel.
std::unique_ptr<TRecordSink> MakeEmfSink(QSize sizePx, int scale) { return std::make_unique<TEmfSink>(sizePx, scale); }

}  // namespace curvella::ui::metafile
