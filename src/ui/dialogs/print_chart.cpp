/*
 * Prints a chart through a QPrinter. A scoped TPrintLook gives the chart a white print look and
 * puts its colours back when it ends. Helpers pick the printer named in the saved settings and
 * measure the whole paper. PaintChartPage fits the chart inside the margins, either drawn straight
 * onto the device or through an anti-aliased bitmap. PrintChart opens the printer, paints one page
 * for each copy the printer cannot make itself, and turns any failure into a message.
 */
#include "ui/dialogs/print_chart.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/model/plot.h"
#include "ui/chart/chart_painter.h"

namespace curvella::ui {

namespace {

// Enough for a sharp bitmap on paper without huge pages.
constexpr double kImageDpi = 300;

}  // namespace

// The chart's current colours are stored first so the destructor can restore them once printing is
// done; the object must not outlive the chart it holds by reference.
TPrintLook::TPrintLook(TChart& chart)
    : m_chart(chart),
      m_back(chart.BackColor),
      m_wall(chart.BackWallColor),
      m_wallTransparent(chart.BackWallTransparent),
      m_gradient(chart.BackGradient.Visible) {
  chart.BackColor = kClWhite;
  chart.BackWallColor = kClWhite;
  chart.BackGradient.Visible = false;
}

TPrintLook::~TPrintLook() {
  m_chart.BackColor = m_back;
  m_chart.BackWallColor = m_wall;
  m_chart.BackWallTransparent = m_wallTransparent;
  m_chart.BackGradient.Visible = m_gradient;
}

// Only a name found among the installed printers is taken; an empty or unknown name leaves the
// printer as it was.
bool SelectPrinter(QPrinter& printer, const std::string& name) {
  if (name.empty()) return false;
  const QString wanted = QString::fromStdString(name);
  if (!QPrinterInfo::availablePrinterNames().contains(wanted)) return false;
  printer.setPrinterName(wanted);
  return true;
}

// An unset orientation keeps the printer's own; 0 means portrait and any other value landscape.
// Copies below 1 become 1, and a printer name that is not found is ignored.
void ApplyPrintSettings(QPrinter& printer, const TPrintSettings& settings) {
  SelectPrinter(printer, settings.PrinterName);
  if (settings.Orientation)
    printer.setPageOrientation(*settings.Orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.setCopyCount(std::max(1, settings.Copies));
}

QString PrinterTitle(const QPrinter& printer) {
  if (!printer.printerName().isEmpty()) return printer.printerName();
  return printer.outputFileName();
}

// The full rectangle includes the unprintable border, in printer pixels at its resolution, which
// matches the full-page mode PrintChart sets before painting.
QSizeF PaperSize(const QPrinter& printer) {
  return printer.pageLayout().fullRectPixels(printer.resolution()).size();
}

void PaintChartPage(QPainter& painter, const QRectF& page, const TPlot& plot, const TPrintMargins& margins,
                    bool asImage) {
  // The margins become a rectangle inside the page; if less than one pixel is left in either
  // direction, nothing is drawn.
  const TPageRect m = MarginRect(margins, page.width(), page.height());
  const QRectF area(page.left() + m.Left, page.top() + m.Top, m.Width, m.Height);
  if (area.width() < 1 || area.height() < 1) return;
  TChartPainter chartPainter;
  TPaintOptions options;
  options.Locale = QLocale();
  // Without the bitmap the chart goes straight to the device as vector drawing, with anti-aliasing
  // off in both the painter and the chart options; save and restore keep the caller's hints.
  if (!asImage) {
    options.Antialias = false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    chartPainter.Paint(painter, area.toRect(), plot, options);
    painter.restore();
    return;
  }
  // The bitmap has its own resolution, so fonts and pens keep their size on paper.
  const double deviceDpi = painter.device() ? painter.device()->logicalDpiX() : 96;
  // The bitmap never has more than 300 dots per inch: on a 600 dpi printer the factor is 0.5, so
  // the image is half the area's size in each direction; at 96 dpi the factor stays 1.
  const double factor = std::min(1.0, kImageDpi / std::max(1.0, deviceDpi));
  // A screen's device pixels (a scaled preview) get a bitmap of their own size.
  const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QSize logical = (area.size() * factor).toSize().expandedTo(QSize(1, 1));
  QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  // The stored resolution is the effective one: 600 dpi × 0.5 / 0.0254 gives about 11811 dots per
  // metre.
  image.setDotsPerMeterX(static_cast<int>(std::lround(deviceDpi * factor / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(deviceDpi * factor / 0.0254)));
  // A Format_RGB32 image starts with undefined pixels, so it is filled white before the chart is
  // painted on top.
  image.fill(Qt::white);
  {
    // The inner painter must end, at the close of this block, before the image is drawn onto the
    // page.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    chartPainter.Paint(p, QRect(QPoint(0, 0), logical), plot, options);
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(area, image);
  painter.restore();
}

// Returns an empty string when the chart was printed; the returned text is the failure message
// with the printer's title.
std::string PrintChart(QPrinter& printer, const TPlot& plot, const TPrintMargins& margins, bool asImage, int copies) {
  const QString title = PrinterTitle(printer);
  auto failed = [&] { return TxtFmt("TChart_PrintFailed", {title.toStdString()}); };
  // A native printer without a name is no printer at all: nothing would come out.
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty()) return failed();
  // Full-page mode puts the origin at the corner of the paper, so the page rectangle from
  // PaperSize lines up with what is painted.
  printer.setFullPage(true);
  // Copies the printer cannot make itself are printed as pages.
  const int pages = printer.supportsMultipleCopies() ? 1 : std::max(1, copies);
  printer.setCopyCount(printer.supportsMultipleCopies() ? std::max(1, copies) : 1);
  QPainter painter;
  if (!painter.begin(&printer)) return failed();
  const QRectF page(QPointF(0, 0), PaperSize(printer));
  for (int i = 0; i < pages; ++i) {
    // If a new page cannot be started, the loop stops and the state check below decides the
    // result.
    if (i > 0 && !printer.newPage()) break;
    PaintChartPage(painter, page, plot, margins, asImage);
  }
  // Success needs both a clean end of painting and a printer that is not in an error or aborted
  // state.
  const bool ended = painter.end();
  if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
    return failed();
  return {};
}

}  // namespace curvella::ui
