// The colour palette of the colour buttons: 24 columns by 11 rows of chart
// colours (0x00BBGGRR). Rows 0-9 are 24 hues in 15-degree steps from light to
// dark with row 4 at full intensity; row 10 holds basic colours, whites and greys.
#pragma once

#include <cstdint>

namespace curvella::ui {

inline constexpr int kPaletteColumns = 24;
inline constexpr int kPaletteRows = 11;

std::uint32_t PaletteColor(int row, int column);

}  // namespace curvella::ui
