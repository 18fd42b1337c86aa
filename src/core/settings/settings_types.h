// Plain records that the settings store reads and writes for windows, fonts and
// toolbars. They carry no toolkit types, so core code and tests can use them and
// the desktop layer copies them to and from its widgets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace curvella {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TSize&) const = default;
};

// Colour is 0x00BBGGRR like every colour the chart keeps; Charset 1 is the
// "default" character set.
struct TFontData {
  std::string Name;
  int Size = 10;
  std::uint32_t Color = 0;
  int Charset = 1;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TFontData&) const = default;
};

// A top-level window's place in desktop pixels.
struct TWindowGeometry {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TWindowGeometry&) const = default;
};

// Visibility of a toolbar's buttons, in order; separators and the toolbar's
// customisation item are left out by the caller.
struct TToolbarItems {
  std::string Name;
  std::vector<bool> Visible;
};

// Where a dockable bar or panel sits. Sizes are kept for resizable panels only.
struct TToolbarState {
  std::string Name;
  std::string DockedTo;  // empty when floating
  std::string LastDock;
  bool Visible = true;
  int DockRow = 0;
  int DockPos = 0;
  TPoint FloatPos;
  bool Resizable = false;
  TSize DockedSize;
  TSize FloatingSize;
  TSize SplitSize;
};

}  // namespace curvella
