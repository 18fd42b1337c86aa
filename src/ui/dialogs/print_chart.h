// Printing a diagram through QtPrintSupport: the chart's print looks, the
// printer chosen from the remembered settings, and the page drawn by the
// chart painter inside the margins. Shared by the print window, direct
// printing and the printer setup.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <string>

#include "core/chart/chart_style.h"
#include "core/chart/print_settings.h"

class QPainter;
class QPrinter;

namespace curvella {
class TChart;
class TPlot;
}  // namespace curvella

namespace curvella::ui {

// White background and back wall, no background gradient while it lives.
class TPrintLook {
public:
  explicit TPrintLook(TChart& chart);
  ~TPrintLook();
  TPrintLook(const TPrintLook&) = delete;
  TPrintLook& operator=(const TPrintLook&) = delete;

private:
  TChart& m_chart;
  TColor m_back, m_wall;
  bool m_wallTransparent, m_gradient;
};

// Selects the installed printer of that name; false (the current one stays)
// when none has it.
bool SelectPrinter(QPrinter& printer, const std::string& name);
// Applies orientation, copies and printer name of the settings.
void ApplyPrintSettings(QPrinter& printer, const TPrintSettings& settings);
// The printer's name for messages: its name, else its output file.
QString PrinterTitle(const QPrinter& printer);
// The paper's size in its device units (orientation applied).
QSizeF PaperSize(const QPrinter& printer);

// Draws the chart into the part of `page` inside the margins; as an
// anti-aliased bitmap when asImage.
void PaintChartPage(QPainter& painter, const QRectF& page, const TPlot& plot, const TPrintMargins& margins,
                    bool asImage);

// Prints copies pages of the chart; empty on success, else the message that
// says nothing was printed.
std::string PrintChart(QPrinter& printer, const TPlot& plot, const TPrintMargins& margins, bool asImage, int copies);

}  // namespace curvella::ui
