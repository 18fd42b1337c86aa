// Shortcut codes as the settings file stores them: virtual key in the low byte,
// Shift 0x2000, Ctrl 0x4000, Alt 0x8000, so files written by any installation
// read the same here.
#pragma once

#include <cstdint>

namespace curvella {

using TShortCut = std::uint16_t;

inline constexpr TShortCut kScShift = 0x2000;
inline constexpr TShortCut kScCtrl = 0x4000;
inline constexpr TShortCut kScAlt = 0x8000;

}  // namespace curvella
