// Window places, recent-file lists and toolbar layouts of TPropSaver.
#include <algorithm>
#include <initializer_list>

#include "core/settings/prop_saver.h"
#include "core/settings/value_text.h"

namespace curvella {

namespace {

// Pixels of a window that must stay on the desktop after restoring its place.
constexpr int kMinVisible = 20;

// For example a 1280 by 1024 screen gives "1280x1024", so the key becomes "MainSize1280x1024" for
// a window named "Main".
std::string ScreenSuffix(TSize screen) { return std::to_string(screen.Width) + "x" + std::to_string(screen.Height); }

// Unlike WriteIntegerList, puts ";" only between values, with none at the end: {800, 600} gives
// "800;600".
std::string JoinInts(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    if (!out.empty()) out += ';';
    out += std::to_string(v);
  }
  return out;
}

void ReadIntPart(std::string_view part, int& field) {
  int v = 0;
  if (ParseSettingsInt(part, v)) field = v;
}

// An edge past the far side is pulled back to 20 pixels before it; a window whose far side ends
// left of or above 20 pixels is moved to start at 20. With a desktop width of 1280 and width 800,
// Left 1500 becomes 1260 and Left -900 becomes 20.
int ClampEdge(int edge, int extent, int desktopExtent) {
  if (edge > desktopExtent - kMinVisible) edge = desktopExtent - kMinVisible;
  if (edge + extent < kMinVisible) edge = kMinVisible;
  return edge;
}

// Sizes use the point form, with the width in X and the height in Y; a missing or damaged value
// keeps the given size.
TSize ReadSize(const TPropSaver& saver, const std::string& section, const std::string& key, TSize size) {
  const TPoint p = saver.ReadPoint(section, key, TPoint{size.Width, size.Height});
  return TSize{p.X, p.Y};
}

}  // namespace

// ===========================================================================
// Windows
// ===========================================================================

void TPropSaver::WriteWindowSize(const std::string& section, const std::string& name, const TWindowGeometry& window,
                                 TSize screen) {
  WriteString(section, name + "Size" + ScreenSuffix(screen), JoinInts({window.Width, window.Height}));
}

bool TPropSaver::ReadWindowSize(const std::string& section, const std::string& name, TWindowGeometry& window,
                                TSize screen) const {
  const auto v = FindValue(section, name + "Size" + ScreenSuffix(screen));
  if (!v) return false;
  const auto parts = SplitParts(*v);
  // A single stored piece counts as nothing stored, and the window is left unchanged.
  if (parts.size() < 2) return false;
  ReadIntPart(parts[0], window.Width);
  ReadIntPart(parts[1], window.Height);
  return true;
}

void TPropSaver::WriteWindowSizePos(const std::string& section, const std::string& name,
                                    const TWindowGeometry& window, TSize screen) {
  WriteString(section, name + "SizePos" + ScreenSuffix(screen),
              JoinInts({window.Width, window.Height, window.Left, window.Top}));
}

bool TPropSaver::ReadWindowSizePos(const std::string& section, const std::string& name, TWindowGeometry& window,
                                   TSize screen, TSize desktop, std::optional<TPoint> fallbackPos) const {
  const auto v = FindValue(section, name + "SizePos" + ScreenSuffix(screen));
  // A missing key and a value with fewer than 4 pieces take the same path.
  const auto parts = v ? SplitParts(*v) : std::vector<std::string_view>();
  if (parts.size() < 4) {
    if (fallbackPos) {
      window.Left = fallbackPos->X;
      window.Top = fallbackPos->Y;
    }
    return false;
  }
  ReadIntPart(parts[0], window.Width);
  ReadIntPart(parts[1], window.Height);
  ReadIntPart(parts[2], window.Left);
  ReadIntPart(parts[3], window.Top);
  // A desktop that shrank since (another monitor, another resolution) must not
  // leave the window out of reach.
  window.Left = ClampEdge(window.Left, window.Width, desktop.Width);
  window.Top = ClampEdge(window.Top, window.Height, desktop.Height);
  return true;
}

void FitWindowToDesktop(TWindowGeometry& window, TSize desktop) {
  // A desktop with no area is ignored, since clamping to it would ask std::clamp for a range whose
  // low end lies above its high end.
  if (desktop.Width <= 0 || desktop.Height <= 0) return;
  window.Width = std::clamp(window.Width, 1, desktop.Width);
  window.Height = std::clamp(window.Height, 1, desktop.Height);
  // The size is clamped first, so the highest allowed Left is never negative: a width of 2000 on a
  // 1280 desktop becomes 1280, and Left then can only be 0.
  window.Left = std::clamp(window.Left, 0, desktop.Width - window.Width);
  window.Top = std::clamp(window.Top, 0, desktop.Height - window.Height);
}

// ===========================================================================
// Recent lists
// ===========================================================================

std::vector<std::string> TPropSaver::ReadRecentList(const std::string& section, std::size_t maxLength) const {
  std::vector<std::string> items;
  for (auto& v : SectionValues(section)) {
    // Empty values are skipped and do not count toward maxLength, so a maxLength of 0 gives an
    // empty list.
    if (items.size() >= maxLength) break;
    if (!v.empty()) items.push_back(std::move(v));
  }
  return items;
}

// ===========================================================================
// Toolbars
// ===========================================================================

void TPropSaver::WriteToolbarItems(const std::string& section, const std::vector<TToolbarItems>& toolbars) {
  for (const auto& bar : toolbars) {
    std::string v;
    for (std::size_t i = 0; i < bar.Visible.size(); ++i) {
      if (i > 0) v += ';';
      v += bar.Visible[i] ? '1' : '0';
    }
    // The toolbar's name is the key, so a bar with no items is still written, with an empty value.
    WriteString(section, bar.Name, v);
  }
}

void TPropSaver::ReadToolbarItems(const std::string& section, std::vector<TToolbarItems>& toolbars) const {
  for (auto& bar : toolbars) {
    const auto v = FindValue(section, bar.Name);
    if (!v) continue;
    const auto parts = SplitParts(*v);
    for (std::size_t i = 0; i < parts.size() && i < bar.Visible.size(); ++i) {
      long long n = 0;
      // For example "1;x;0" gives visible, visible, hidden; stored pieces beyond the bar's item
      // count are ignored.
      bar.Visible[i] = !ParseSettingsInteger(parts[i], n) || n != 0;
    }
  }
}

void TPropSaver::WriteToolbars(const std::string& section, const std::vector<TToolbarState>& bars) {
  for (const auto& bar : bars) {
    const std::string& n = bar.Name;
    WriteString(section, n + "_DockedTo", bar.DockedTo);
    WriteString(section, n + "_LastDock", bar.LastDock);
    WriteBool(section, n + "_Visible", bar.Visible);
    WriteString(section, n + "_DockRowPos", JoinInts({bar.DockRow, bar.DockPos}));
    WritePoint(section, n + "_FloatXY", bar.FloatPos);
    // The size keys are written only for resizable bars, which matches ReadToolbars reading them
    // only for those.
    if (!bar.Resizable) continue;
    WritePoint(section, n + "_DockedWH", TPoint{bar.DockedSize.Width, bar.DockedSize.Height});
    WritePoint(section, n + "_FloatingWH", TPoint{bar.FloatingSize.Width, bar.FloatingSize.Height});
    WritePoint(section, n + "_SplitWH", TPoint{bar.SplitSize.Width, bar.SplitSize.Height});
  }
}

void TPropSaver::ReadToolbars(const std::string& section, std::vector<TToolbarState>& bars) const {
  for (auto& bar : bars) {
    const std::string& n = bar.Name;
    bar.DockedTo = ReadString(section, n + "_DockedTo", bar.DockedTo);
    bar.LastDock = ReadString(section, n + "_LastDock", bar.LastDock);
    bar.Visible = ReadBool(section, n + "_Visible", bar.Visible);
    // Row and position share one key in the point form; the current values are the default, so a
    // missing key keeps both.
    const TPoint rowPos = ReadPoint(section, n + "_DockRowPos", TPoint{bar.DockRow, bar.DockPos});
    bar.DockRow = rowPos.X;
    bar.DockPos = rowPos.Y;
    bar.FloatPos = ReadPoint(section, n + "_FloatXY", bar.FloatPos);
    if (!bar.Resizable) continue;
    bar.DockedSize = ReadSize(*this, section, n + "_DockedWH", bar.DockedSize);
    bar.FloatingSize = ReadSize(*this, section, n + "_FloatingWH", bar.FloatingSize);
    bar.SplitSize = ReadSize(*this, section, n + "_SplitWH", bar.SplitSize);
  }
}

}  // namespace curvella
