/*
 * Print window with a live preview. TPrintPreview fits the paper into the widget, paints the chart
 * page into a bitmap through PaintChartPage and lets dashed margin lines be dragged, passing each
 * new set through OnMarginsDragged. TwndPrint builds the controls and keeps m_shown as the one
 * copy of the margins. Spin boxes, drags, orientation, the printer dialog and the aspect box all
 * pass through ShowMargins, which writes m_shown to both the boxes and the preview. The caller's
 * QPrinter is changed in place, and Settings and Print read the shown values back.
 */
#include "ui/dialogs/print_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPaintEngine>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/dialogs/print_chart.h"

namespace curvella::ui {

// Index: preview, window.

namespace {


// The order matches the spin boxes m_margin[0..3] and the order in which LineAt tests the lines.
constexpr TMarginSide kSides[4] = {TMarginSide::Left, TMarginSide::Top, TMarginSide::Right, TMarginSide::Bottom};
constexpr double kGrab = 5;  // pixels either side of a margin line

bool Vertical(TMarginSide side) { return side == TMarginSide::Left || side == TMarginSide::Right; }

}  // namespace

// ===========================================================================
// preview
// ===========================================================================

TPrintPreview::TPrintPreview(const TPlot& plot, QWidget* parent) : QWidget(parent), m_plot(plot) {
  // Mouse tracking lets mouseMoveEvent change the cursor over a margin line even when no button is
  // held.
  setMouseTracking(true);
  setMinimumSize(200, 160);
}

void TPrintPreview::SetPaper(QSizeF inches) {
  // A size that is zero or negative is ignored and the previous paper stays, so PageRect never
  // divides by zero.
  if (inches.width() > 0 && inches.height() > 0) m_paper = inches;
  update();
}

void TPrintPreview::SetMargins(const TPrintMargins& margins) {
  m_margins = margins;
  update();
}

void TPrintPreview::SetShowMargins(bool show) {
  m_showMargins = show;
  update();
}

void TPrintPreview::SetAntialiased(bool on) {
  m_antialiased = on;
  update();
}

QRectF TPrintPreview::PageRect() const {
  // The page is scaled to fit inside an 8-pixel border while keeping its shape. For example, a
  // 420×320 widget gives 404×304 of room; A4 landscape (11.69×8.27 in) scales by 404/11.69 ≈
  // 34.56, giving a 404×285 page centred in that room.
  const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -8);
  const double scale = std::min(room.width() / m_paper.width(), room.height() / m_paper.height());
  const QSizeF size(std::floor(m_paper.width() * scale), std::floor(m_paper.height() * scale));
  return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size).toAlignedRect();
}

double TPrintPreview::LinePosition(TMarginSide side) const {
  const QRectF page = PageRect();
  const double percent = MarginOf(m_margins, side) / 100.0;
  switch (side) {
    case TMarginSide::Left: return page.left() + page.width() * percent;
    case TMarginSide::Right: return page.right() - page.width() * percent;
    case TMarginSide::Top: return page.top() + page.height() * percent;
    default: return page.bottom() - page.height() * percent;
  }
}

std::optional<TMarginSide> TPrintPreview::LineAt(const QPointF& pos) const {
  // Lines are only grabbable while they are shown and the point is within kGrab of the page. Where
  // lines are close, the first side in kSides order wins.
  if (!m_showMargins || !PageRect().adjusted(-kGrab, -kGrab, kGrab, kGrab).contains(pos)) return std::nullopt;
  for (TMarginSide side : kSides) {
    const double at = Vertical(side) ? pos.x() : pos.y();
    if (std::abs(at - LinePosition(side)) <= kGrab) return side;
  }
  return std::nullopt;
}

void TPrintPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  const QRect page = PageRect().toRect();
  // A page under 2 pixels leaves only the grey background.
  if (page.width() < 2 || page.height() < 2) return;
  p.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
  // The page at the preview's scale: its resolution keeps fonts and pens in proportion to the paper.
  // Drawn at the screen's device pixels: a scaled screen would show it enlarged and blurred.
  // The engine's device is what the pixels land in (the backing store, or an
  // image the widget is rendered into); the widget itself may be a redirection.
  const QPaintDevice* target = p.paintEngine() && p.paintEngine()->paintDevice() ? p.paintEngine()->paintDevice() : p.device();
  const double ratio = target->devicePixelRatioF();
  QImage image((QSizeF(page.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  // The image's resolution is pixels per paper inch, for example 404 / 11.69 ≈ 34.6 dpi. The chart
  // painter then sizes fonts and pens as they will sit on the real paper.
  const double dpi = page.width() / m_paper.width();
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  image.fill(Qt::white);
  {
    QPainter ip(&image);
    // m_antialiased chooses the same bitmap or direct path that printing uses, so the preview
    // shows what will come out.
    PaintChartPage(ip, QRectF(QPointF(0, 0), QSizeF(page.size())), m_plot, m_margins, m_antialiased);
  }
  p.drawImage(page.topLeft(), image);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(page.adjusted(0, 0, -1, -1));
  if (!m_showMargins) return;
  QPen pen(QColor(0, 0, 160), 1, Qt::DashLine);
  p.setPen(pen);
  for (TMarginSide side : kSides) {
    const double at = LinePosition(side);
    if (Vertical(side)) p.drawLine(QPointF(at, page.top()), QPointF(at, page.bottom()));
    else p.drawLine(QPointF(page.left(), at), QPointF(page.right(), at));
  }
}

void TPrintPreview::mousePressEvent(QMouseEvent* event) {
  // Only a press on a margin line starts a drag; anywhere else m_drag stays empty.
  if (event->button() == Qt::LeftButton) m_drag = LineAt(event->position());
}

void TPrintPreview::mouseMoveEvent(QMouseEvent* event) {
  if (!m_drag) {
    const std::optional<TMarginSide> over = LineAt(event->position());
    if (over) setCursor(Vertical(*over) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else unsetCursor();
    return;
  }
  const QRectF page = PageRect();
  const QPointF pos = event->position();
  double percent = 0;
  switch (*m_drag) {
    // The pointer's distance from the dragged side, as a fraction of the page. For example, 60
    // pixels in from the left of a 404-pixel page is 0.1485, which rounds to 15.
    case TMarginSide::Left: percent = (pos.x() - page.left()) / page.width(); break;
    case TMarginSide::Right: percent = (page.right() - pos.x()) / page.width(); break;
    case TMarginSide::Top: percent = (pos.y() - page.top()) / page.height(); break;
    default: percent = (page.bottom() - pos.y()) / page.height(); break;
  }
  const int value = std::clamp(static_cast<int>(std::lround(percent * 100)), 0, kMaxMargin);
  // Unchanged values and values MarginAllowed rejects are dropped, so the callback only hears of
  // real, accepted changes.
  if (value == MarginOf(m_margins, *m_drag) || !MarginAllowed(m_margins, *m_drag, value)) return;
  SetMargin(m_margins, *m_drag, value);
  update();
  if (OnMarginsDragged) OnMarginsDragged(m_margins);
}

// Any button release ends the drag.
void TPrintPreview::mouseReleaseEvent(QMouseEvent*) { m_drag.reset(); }

// ===========================================================================
// window
// ===========================================================================

TwndPrint::TwndPrint(const TPlot& plot, QPrinter& printer, const TPrintSettings& settings, QSize screenChart,
                     QWidget* parent)
    : QDialog(parent), m_plot(plot), m_printer(printer), m_screenChart(screenChart) {
  setObjectName(QStringLiteral("wndPrint"));
  // The remembered printer is chosen if it is installed. An unset orientation means landscape.
  SelectPrinter(m_printer, settings.PrinterName);
  m_printer.setPageOrientation(settings.Orientation.value_or(1) == 0 ? QPageLayout::Portrait
                                                                     : QPageLayout::Landscape);

  auto* layout = new QHBoxLayout(this);
  auto* side = new QVBoxLayout;
  layout->addLayout(side);

  auto* orientation = new QGroupBox(FormText("Orientation"), this);
  auto* orientationLayout = new QVBoxLayout(orientation);
  m_portrait = new QRadioButton(FormText("Portrait"), orientation);
  m_landscape = new QRadioButton(FormText("Landscape"), orientation);
  orientationLayout->addWidget(m_portrait);
  orientationLayout->addWidget(m_landscape);
  side->addWidget(orientation);

  auto* margins = new QGroupBox(FormText("Margins (% of page)"), this);
  auto* grid = new QGridLayout(margins);
  const char* names[4] = {"Left", "Top", "Right", "Bottom"};
  for (int i = 0; i < 4; ++i) {
    m_margin[i] = new QSpinBox(margins);
    m_margin[i]->setRange(0, kMaxMargin);
    // Judged when typing ends: "50" must not be taken as "5" on the way.
    m_margin[i]->setKeyboardTracking(false);
    // Two boxes per row: Left and Top on row 0, Right and Bottom on row 1, each label in the
    // column before its box.
    grid->addWidget(new QLabel(FormText(names[i]), margins), i / 2, (i % 2) * 2);
    grid->addWidget(m_margin[i], i / 2, (i % 2) * 2 + 1);
  }
  side->addWidget(margins);

  auto* options = new QGroupBox(FormText("Options"), this);
  auto* optionsLayout = new QVBoxLayout(options);
  m_aspect = new QCheckBox(FormText("Aspect ratio as screen"), options);
  m_showMargins = new QCheckBox(FormText("Show margins"), options);
  m_antialiased = new QCheckBox(FormText("Antialiased"), options);
  optionsLayout->addWidget(m_aspect);
  optionsLayout->addWidget(m_showMargins);
  optionsLayout->addWidget(m_antialiased);
  side->addWidget(options);

  auto* copiesRow = new QHBoxLayout;
  copiesRow->addWidget(new QLabel(FormText("Copies"), this));
  m_copies = new QSpinBox(this);
  m_copies->setRange(1, 10000);
  copiesRow->addWidget(m_copies);
  side->addLayout(copiesRow);
  side->addStretch(1);

  auto* printerButton = new QPushButton(FormText("Printer..."), this);
  side->addWidget(printerButton);
  auto* buttons = MakeDialogButtons(this);
  side->addWidget(buttons);

  m_preview = new TPrintPreview(plot, this);
  layout->addWidget(m_preview, 1);

  // Values first, then the reactions to changes.
  (m_printer.pageLayout().orientation() == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);
  m_aspect->setChecked(settings.Proportional);
  m_showMargins->setChecked(settings.ShowMargins);
  m_antialiased->setChecked(settings.PrintAsImage);
  m_copies->setValue(std::clamp(settings.Copies, 1, 10000));
  m_preview->SetShowMargins(settings.ShowMargins);
  m_preview->SetAntialiased(settings.PrintAsImage);
  ShowMargins(settings.Margins.value_or(kDefaultPrintMargins));
  // Sets the caption and paper shape and, if the aspect box is checked, replaces the remembered
  // margins with proportional ones.
  PrinterChanged();

  for (int i = 0; i < 4; ++i)
    connect(m_margin[i], &QSpinBox::valueChanged, this, [this, i](int v) { MarginEdited(kSides[i], v); });
  // Only Portrait is connected: radio buttons that share a parent exclude one another, so Portrait
  // toggles whichever of the two is chosen.
  connect(m_portrait, &QRadioButton::toggled, this, [this] { OrientationChosen(); });
  connect(m_aspect, &QCheckBox::toggled, this, [this](bool on) { AspectToggled(on); });
  connect(m_showMargins, &QCheckBox::toggled, m_preview, [this](bool on) { m_preview->SetShowMargins(on); });
  connect(m_antialiased, &QCheckBox::toggled, m_preview, [this](bool on) { m_preview->SetAntialiased(on); });
  m_preview->OnMarginsDragged = [this](const TPrintMargins& m) { MarginsDragged(m); };
  connect(printerButton, &QPushButton::clicked, this, [this] { ChoosePrinter(); });
  resize(760, 460);
}

QSpinBox* TwndPrint::MarginBox(TMarginSide side) const { return m_margin[static_cast<int>(side)]; }

TPrintMargins TwndPrint::ShownMargins() const { return m_shown; }

// Signals are blocked while the boxes are filled, so writing the values does not call MarginEdited
// again.
void TwndPrint::ShowMargins(const TPrintMargins& margins) {
  m_shown = margins;
  for (int i = 0; i < 4; ++i) {
    const QSignalBlocker block(m_margin[i]);
    m_margin[i]->setValue(MarginOf(margins, kSides[i]));
  }
  m_preview->SetMargins(margins);
}

void TwndPrint::MarginEdited(TMarginSide side, int value) {
  // A refused value is put back to the shown one, with signals blocked so the reset is not judged
  // in turn.
  if (!MarginAllowed(m_shown, side, value)) {
    const QSignalBlocker block(MarginBox(side));
    MarginBox(side)->setValue(MarginOf(m_shown, side));
    return;
  }
  TPrintMargins margins = m_shown;
  SetMargin(margins, side, value);
  ShowMargins(margins);
  // A typed margin ends "as on screen". The box is unchecked silently so AspectToggled does not
  // recompute the margins just set.
  const QSignalBlocker block(m_aspect);
  m_aspect->setChecked(false);
}

void TwndPrint::MarginsDragged(const TPrintMargins& margins) {
  ShowMargins(margins);
  const QSizeF paper = PaperPixels();
  // A drag only unchecks the aspect box when the new margins no longer keep the screen
  // proportions.
  if (m_aspect->isChecked() &&
      !KeepsProportions(margins, paper.width(), paper.height(), m_screenChart.width(), m_screenChart.height())) {
    const QSignalBlocker block(m_aspect);
    m_aspect->setChecked(false);
  }
}

QSizeF TwndPrint::PaperPixels() const { return PaperSize(m_printer); }

void TwndPrint::OrientationChosen() {
  // This changes the shared printer's page layout, which changes PaperPixels and the preview's
  // paper.
  m_printer.setPageOrientation(m_portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
  PrinterChanged();
}

void TwndPrint::AspectToggled(bool on) {
  // Unchecking leaves the margins as they are; checking replaces them with margins derived from
  // the paper and the on-screen chart size.
  if (!on) return;
  const QSizeF paper = PaperPixels();
  ShowMargins(ProportionalMargins(m_shown, paper.width(), paper.height(), m_screenChart.width(),
                                  m_screenChart.height()));
}

void TwndPrint::ChoosePrinter() {
  QPrintDialog dialog(&m_printer, this);
  // The dialog may pick a file instead of a printer; PrinterTitle then shows the file name in the
  // caption.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return;
  {
    // The dialog has already set the printer's orientation, so the buttons follow it silently
    // instead of setting it again through OrientationChosen.
    const QSignalBlocker a(m_portrait), b(m_landscape);
    (m_printer.pageLayout().orientation() == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);
  }
  PrinterChanged();
}

// The page or printer changed: caption, paper shape, proportional margins.
void TwndPrint::PrinterChanged() {
  const QString name = PrinterTitle(m_printer);
  // The caption gains " - " and the printer or file name only when one exists.
  setWindowTitle(QString::fromStdString(Txt("TChart_PrintDlg")) + (name.isEmpty() ? QString() : " - " + name));
  // Full rectangle in inches, so the preview keeps the whole paper's shape in the current
  // orientation.
  m_preview->SetPaper(m_printer.pageLayout().fullRect(QPageLayout::Inch).size());
  AspectToggled(m_aspect->isChecked());
}

TPrintSettings TwndPrint::Settings() const {
  TPrintSettings s;
  // Stored as 0 for portrait and 1 for landscape, the same coding the constructor and
  // ApplyPrintSettings read.
  s.Orientation = m_portrait->isChecked() ? 0 : 1;
  s.Proportional = m_aspect->isChecked();
  s.ShowMargins = m_showMargins->isChecked();
  s.PrintAsImage = m_antialiased->isChecked();
  s.Copies = m_copies->value();
  s.Margins = m_shown;
  // Empty when the output goes to a file rather than a named printer.
  s.PrinterName = m_printer.printerName().toStdString();
  return s;
}

std::string TwndPrint::Print() {
  // Prints with m_shown, the margins the boxes and preview hold, not the ones the window opened
  // with.
  return PrintChart(m_printer, m_plot, m_shown, m_antialiased->isChecked(), m_copies->value());
}

}  // namespace curvella::ui
