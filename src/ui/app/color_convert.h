// Chart colours (0x00BBGGRR, system colours, "none", "default") as Qt colours and back.
#pragma once

#include <QColor>

#include "core/chart/chart_style.h"

namespace curvella::ui {

QColor ToQColor(TColor color, const QColor& fallback = Qt::black);
TColor FromQColor(const QColor& color);

}  // namespace curvella::ui
