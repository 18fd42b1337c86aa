// Plain (placeable) Windows metafile records through libuemf: the same
// logical units as the enhanced kind, 8-bit text in Windows code pages,
// solid pens only, objects numbered from 0.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <uwmf.h>

#include "core/base/error.h"
#include "ui/export/metafile_charsets.h"
#include "ui/export/metafile_records.h"

namespace curvella::ui::metafile {

namespace {

// Alpha is dropped; the engine only passes opaque colours.
U_COLORREF Ref(const QColor& c) {
  return colorref3_set(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

// Narrows to 16 bits; the engine's Logical keeps coordinates within ±32767.
U_POINT16 Pt(int x, int y) { return point16_set(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

// Adds 1 to right and bottom, turning the inclusive QRect corner back into the exclusive edges the
// sink is given.
U_RECT16 Rect16(const QRect& r) {
  return U_RECT16{static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()), static_cast<int16_t>(r.right() + 1),
                  static_cast<int16_t>(r.bottom() + 1)};
}

class TWmfSink final : public TGdiSink {
public:
  TWmfSink(QSize size, int scale) {
    // As for the enhanced kind: the bytes come from libuemf's buffer.
    if (wmf_start("/dev/null", 1 << 16, 1 << 16, &m_wt) || wmf_htable_create(128, 128, &m_wht))
      throw ECurvellaError::Plain("Cannot start a metafile");
    const int w = size.width(), h = size.height();
    // Picture size in inches at 96 px per inch; for example, 800 px is about 8.33 inches.
    U_PAIRF* inches = U_PAIRF_set(static_cast<float>(w / 96.0), static_cast<float>(h / 96.0));
    // 96 × scale units per inch makes one logical unit 1/scale of a pixel; for example, scale 20
    // gives 1920.
    char* header = U_WMRHEADER_set(inches, static_cast<unsigned>(96 * scale));
    std::free(inches);
    if (!header) throw ECurvellaError::Plain("Cannot encode a metafile header");
    if (wmf_header_append(reinterpret_cast<U_METARECORD*>(header), m_wt, U_REC_FREE)) {
      std::free(header);
      throw ECurvellaError::Plain("Out of memory for the metafile");
    }
    Append(U_WMRSETWINDOWORG_set(Pt(0, 0)));
    // With anisotropic mapping, the window from (0,0) to size × scale spans the whole picture in
    // logical units.
    Append(U_WMRSETWINDOWEXT_set(Pt(w * scale, h * scale)));
    Append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    // Text is drawn without filling its background box.
    Append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    // The text reference point is the baseline-left point the engine passes.
    Append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    Append(U_WMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
  }
  ~TWmfSink() override {
    if (m_wt) wmf_free(&m_wt);
    if (m_wht) wmf_htable_free(&m_wht);
  }

  // The colour is cached to skip repeated records; ForgetDcState clears it after a restore.
  void SetTextColor(const QColor& color) override {
    if (color == m_textColor) return;
    m_textColor = color;
    Append(U_WMRSETTEXTCOLOR_set(Ref(color)));
  }
  // m_winding starts empty, so the first call always writes the mode.
  void SetPolyFillWinding(bool winding) override {
    if (winding == m_winding) return;
    m_winding = winding;
    Append(U_WMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE));
  }
  // StrokeSolid keeps each polyline at 8000 points or fewer, so the count fits 16 bits.
  void Polyline(const TPoints& points) override {
    const std::vector<U_POINT16> p = Points16(points);
    Append(U_WMRPOLYLINE_set(static_cast<uint16_t>(p.size()), p.data()));
  }
  // All points are sent in one array with a count per polygon; a single polygon uses the plain
  // polygon record.
  void PolyPolygon(const std::vector<TPoints>& polygons) override {
    TPoints all;
    std::vector<uint16_t> counts;
    for (const TPoints& polygon : polygons) {
      all.insert(all.end(), polygon.begin(), polygon.end());
      counts.push_back(static_cast<uint16_t>(polygon.size()));
    }
    const std::vector<U_POINT16> p = Points16(all);
    if (counts.size() == 1) Append(U_WMRPOLYGON_set(counts[0], p.data()));
    else Append(U_WMRPOLYPOLYGON_set(static_cast<uint16_t>(counts.size()), counts.data(), p.data()));
  }
  void Rectangle(const QRect& r) override { Append(U_WMRRECTANGLE_set(Rect16(r))); }
  void Ellipse(const QRect& r) override { Append(U_WMRELLIPSE_set(Rect16(r))); }
  // Each run of one code page is written with a font of that character set,
  // from where the text before it ends along the baseline.
  void Text(const QPoint& at, const QString& text, const std::vector<int>& dx) override {
    const std::optional<std::vector<TCharsetRun>> runs = CharsetRuns(text);
    // The engine only calls Text after CanWriteText, which runs the same split.
    if (!runs) throw ECurvellaError::Plain("Text without a code page in a metafile");
    const TFontSpec font = SelectedFont().value_or(TFontSpec());
    // Tenths of a degree to radians; for example, 2700 is 3π/2.
    const double angle = font.Escapement * M_PI / 1800;
    long advance = 0;
    qsizetype unit = 0;
    for (const TCharsetRun& run : *runs) {
      // advance sums the dx of every unit before this run.
      for (; unit < run.From; ++unit) advance += dx[static_cast<size_t>(unit)];
      TFontSpec runFont = font;
      runFont.Charset = run.Charset;
      // Goes through Choose, so runs sharing a charset reuse one font.
      SelectFont(runFont);
      // The y term is negated because screen y points down. For example, at escapement 900 an
      // advance of 100 moves the start to (0, −100), straight up.
      const QPoint start = at + QPoint(static_cast<int>(std::lround(advance * std::cos(angle))),
                                       static_cast<int>(std::lround(-advance * std::sin(angle))));
      // One spacing value per byte of the run, taken from dx starting at the run's first unit and
      // narrowed to 16 bits.
      std::vector<int16_t> spacing(dx.begin() + run.From, dx.begin() + run.From + run.Bytes.size());
      Append(U_WMREXTTEXTOUT_set(Pt(start.x(), start.y()), static_cast<int16_t>(run.Bytes.size()), U_ETO_NONE,
                                 run.Bytes.constData(), spacing.data(), U_RCL16_DEF));
    }
  }
  bool CanWriteText(const QString& text) const override { return CharsetRuns(text).has_value(); }
  // Readers draw a styled pen solid when it is wider than a pixel, and a
  // hairline's dots as they like (LibreOffice: grey or not at all).
  bool NativeDashes() const override { return false; }
  void Image(const QRect& target, const QImage& rgb888) override {
    QByteArray pixels = DibPixels(rgb888);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(rgb888.width(), rgb888.height(), 1, 24, U_BI_RGB,
                                                           static_cast<uint32_t>(pixels.size()), 3780, 3780, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    char* record = U_WMRSTRETCHDIB_set(Pt(target.x(), target.y()), Pt(target.width(), target.height()), Pt(0, 0),
                                       Pt(rgb888.width(), rgb888.height()), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                       static_cast<uint32_t>(pixels.size()), pixels.constData());
    std::free(info);
    Append(record);
  }
  QByteArray Finish() override {
    // Closes any open clip state before the end record.
    CloseClip();
    Append(U_WMREOF_set());
    if (wmf_finish(m_wt)) throw ECurvellaError::Plain("Cannot finish a metafile");
    QByteArray bytes(m_wt->buf, static_cast<qsizetype>(m_wt->used));
    // libuemf counts the placeable header in the file's size; the size field
    // counts the metafile behind it, which is what players check.
    const uint32_t words = static_cast<uint32_t>((bytes.size() - U_SIZE_WMRPLACEABLE) / 2);
    std::memcpy(bytes.data() + U_SIZE_WMRPLACEABLE + offsetof(U_WMRHEADER, Sizew), &words, sizeof words);
    return bytes;
  }

protected:
  uint32_t CreatePen(const TPenSpec& pen) override {
    uint32_t handle = 0;
    // An invalid colour makes a null pen. Style already carries the dash, cap and join bits.
    const U_PEN p = pen.Color.isValid()
                        ? U_PEN_set(static_cast<uint16_t>(pen.Style), static_cast<uint16_t>(pen.Width), Ref(pen.Color))
                        : U_PEN_set(U_PS_NULL, 0, colorref3_set(0, 0, 0));
    Append(wcreatepenindirect_set(&handle, m_wht, p));
    return handle;
  }
  uint32_t CreateBrush(const TBrushSpec& brush) override {
    uint32_t handle = 0;
    // An invalid colour makes a null brush.
    const U_WLOGBRUSH lb = brush.Color.isValid() ? U_WLOGBRUSH_set(U_BS_SOLID, Ref(brush.Color), 0)
                                                 : U_WLOGBRUSH_set(U_BS_NULL, colorref3_set(0, 0, 0), 0);
    Append(wcreatebrushindirect_set(&handle, m_wht, lb));
    return handle;
  }
  uint32_t CreateFont(const TFontSpec& font) override {
    // The face name is cut to 31 characters and written as Latin-1.
    QByteArray face = font.Family.left(31).toLatin1();
    // A negative height asks for the character height rather than the cell height. Escapement also
    // serves as orientation, so glyphs turn with the line.
    U_FONT* f = U_FONT_set(static_cast<int16_t>(-font.Height), 0, static_cast<int16_t>(font.Escapement),
                           static_cast<int16_t>(font.Escapement), static_cast<int16_t>(font.Weight),
                           font.Italic ? 1 : 0, font.Underline ? 1 : 0, font.StrikeOut ? 1 : 0,
                           static_cast<uint8_t>(font.Charset),
                           U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_ANTIALIASED_QUALITY, U_DEFAULT_PITCH,
                           face.data());
    if (!f) throw ECurvellaError::Plain("Cannot encode a metafile font");
    uint32_t handle = 0;
    char* record = wcreatefontindirect_set(&handle, m_wht, f);
    std::free(f);
    Append(record);
    return handle;
  }
  void SelectObject(uint32_t handle) override { Append(wselectobject_set(handle, m_wht)); }
  void DeleteObject(uint32_t handle) override { Append(wdeleteobject_set(&handle, m_wht)); }
  void ForgetDcState() override {
    m_textColor = QColor();
    m_winding.reset();
  }
  void SaveDc() override { Append(U_WMRSAVEDC_set()); }
  // −1 restores the most recently saved state.
  void RestoreDc() override { Append(U_WMRRESTOREDC_set(-1)); }
  void IntersectClip(const QRect& r) override { Append(U_WMRINTERSECTCLIPRECT_set(Rect16(r))); }

private:
  void Append(char* record) {
    // A null record means encoding failed. The exception reaches the engine's Guarded.
    if (!record) throw ECurvellaError::Plain("Cannot encode a metafile record");
    if (wmf_append(reinterpret_cast<U_METARECORD*>(record), m_wt, U_REC_FREE)) {
      // If appending fails, the record is freed here before throwing.
      std::free(record);
      throw ECurvellaError::Plain("Out of memory for the metafile");
    }
  }
  static std::vector<U_POINT16> Points16(const TPoints& points) {
    std::vector<U_POINT16> out;
    out.reserve(points.size());
    for (const QPoint& p : points) out.push_back(Pt(p.x(), p.y()));
    return out;
  }

  WMFTRACK* m_wt = nullptr;
  WMFHANDLES* m_wht = nullptr;
  QColor m_textColor;
  std::optional<bool> m_winding;
};

}  // namespace

// Each call builds a new sink, which writes its header and setup records at once.
std::unique_ptr<TRecordSink> MakeWmfSink(QSize sizePx, int scale) { return std::make_unique<TWmfSink>(sizePx, scale); }

}  // namespace curvella::ui::metafile
