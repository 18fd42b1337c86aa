// The small building blocks of chart appearance: colours, pens, gradients,
// shadows, fonts and margins, and the enumerations the format files store as
// ordinals. Plain values; drawing them is the view's business.
#pragma once

#include <cstdint>
#include <string>

namespace curvella {

// ---- colours ----------------------------------------------------------------
// 0x00BBGGRR for a plain colour, 0xFF0000nn for system colour nn; kept as the
// 32-bit value so format files stay interchangeable.
using TColor = std::uint32_t;

inline constexpr TColor kClBlack = 0x00000000;
inline constexpr TColor kClWhite = 0x00FFFFFF;
inline constexpr TColor kClGray = 0x00808080;
inline constexpr TColor kClSilver = 0x00C0C0C0;
inline constexpr TColor kClNone = 0x1FFFFFFF;
inline constexpr TColor kClDefault = 0x20000000;
inline constexpr TColor kSystemColorFlag = 0xFF000000;
inline constexpr TColor kClBtnFace = kSystemColorFlag | 15;  // the default window background

inline constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == kSystemColorFlag; }
inline constexpr TColor RgbColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// ---- enumerations (ordinals are what the files store) -----------------------

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum class TGradientDirection {
  gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter,
  gdFromTopLeft, gdFromBottomLeft, gdRadial, gdDiagonalUp, gdDiagonalDown
};
enum class TShapeStyle { fosRectangle, fosRoundRectangle, fosEllipse };
enum class TTextAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TLegendAlignment { laLeft, laRight, laTop, laBottom };
enum class TLegendSymbolPosition { spLeft, spRight };
enum class TPointerStyle {
  psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar,
  psDiamond, psSmallDot, psNothing, psLeftTriangle, psRightTriangle, psHexagon
};

template <class E> constexpr int EnumCount();
template <> constexpr int EnumCount<TPenStyle>() { return 9; }
template <> constexpr int EnumCount<TGradientDirection>() { return 10; }
template <> constexpr int EnumCount<TShapeStyle>() { return 3; }
template <> constexpr int EnumCount<TTextAlignment>() { return 3; }
template <> constexpr int EnumCount<TLegendAlignment>() { return 4; }
template <> constexpr int EnumCount<TLegendSymbolPosition>() { return 2; }
template <> constexpr int EnumCount<TPointerStyle>() { return 13; }

template <class E> constexpr int Ordinal(E e) { return static_cast<int>(e); }
// An ordinal outside the enumeration does not convert (a file must not put an
// unknown value where the view switches over the enumeration).
template <class E> constexpr bool OrdinalToEnum(long long v, E& out) {
  if (v < 0 || v >= EnumCount<E>()) return false;
  out = static_cast<E>(v);
  return true;
}

// ---- pens, gradients, shadows, fonts, margins --------------------------------

struct TChartPen {
  bool Visible = true;
  TPenStyle Style = TPenStyle::psSolid;
  int Width = 1;
  TColor Color = kClBlack;
  bool SmallDots = false;
  bool operator==(const TChartPen&) const = default;
};

inline TChartPen MakePen(TColor color, int width = 1, TPenStyle style = TPenStyle::psSolid, bool visible = true) {
  TChartPen p;
  p.Color = color;
  p.Width = width;
  p.Style = style;
  p.Visible = visible;
  return p;
}

struct TTeeGradient {
  bool Visible = false;
  TGradientDirection Direction = TGradientDirection::gdTopBottom;
  TColor StartColor = kClWhite;
  TColor EndColor = kClSilver;
  TColor MidColor = kClNone;
  int Balance = 50;
  int RadialX = 0;
  int RadialY = 0;
  bool operator==(const TTeeGradient&) const = default;
};

struct TTeeShadow {
  int Size = 0;
  bool Smooth = false;
  TColor Color = kClGray;
  int Transparency = 0;
  bool operator==(const TTeeShadow&) const = default;
};

// Charset is the platform font's 8-bit character-set number (1 = default).
struct TChartFont {
  std::string Name = "Arial";
  int Size = 8;
  TColor Color = kClBlack;
  int Charset = 1;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TChartFont&) const = default;
};

inline TChartFont MakeFont(int size, TColor color = kClBlack, bool bold = false) {
  TChartFont f;
  f.Size = size;
  f.Color = color;
  f.Bold = bold;
  return f;
}

struct TMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TMargins&) const = default;
};

}  // namespace curvella
