// TwndPrint: print with preview. Orientation, margins (with the sum rule),
// aspect ratio as on screen, margin lines, anti-aliasing and copies, and a
// page preview drawn by the chart painter whose margin lines can be dragged.
#pragma once

#include <QDialog>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/chart/print_settings.h"

class QCheckBox;
class QPrinter;
class QRadioButton;
class QSpinBox;

namespace curvella {
class TPlot;
}

namespace curvella::ui {

// The page with the chart inside its margins; dragging a margin line moves it.
class TPrintPreview : public QWidget {
public:
  TPrintPreview(const TPlot& plot, QWidget* parent);

  void SetPaper(QSizeF inches);
  void SetMargins(const TPrintMargins& margins);
  void SetShowMargins(bool show);
  void SetAntialiased(bool on);
  const TPrintMargins& Margins() const { return m_margins; }
  // Where the page is drawn, in the widget.
  QRectF PageRect() const;
  // The margins after a drag moved one of them.
  std::function<void(const TPrintMargins&)> OnMarginsDragged;

  QSize sizeHint() const override { return {420, 320}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  std::optional<TMarginSide> LineAt(const QPointF& pos) const;
  double LinePosition(TMarginSide side) const;

  const TPlot& m_plot;
  QSizeF m_paper{11.69, 8.27};
  TPrintMargins m_margins;
  bool m_showMargins = true, m_antialiased = false;
  std::optional<TMarginSide> m_drag;
};

class TwndPrint : public QDialog {
public:
  // screenChart: the chart's size on screen, for "Aspect ratio as screen".
  TwndPrint(const TPlot& plot, QPrinter& printer, const TPrintSettings& settings, QSize screenChart, QWidget* parent);

  // All values shown, with the printer's name.
  TPrintSettings Settings() const;
  // Prints with the values shown; empty on success, else what went wrong.
  std::string Print();

  QSpinBox* MarginBox(TMarginSide side) const;
  QCheckBox* AspectBox() const { return m_aspect; }
  QCheckBox* ShowMarginsBox() const { return m_showMargins; }
  QCheckBox* AntialiasedBox() const { return m_antialiased; }
  QSpinBox* CopiesBox() const { return m_copies; }
  QRadioButton* PortraitButton() const { return m_portrait; }
  QRadioButton* LandscapeButton() const { return m_landscape; }
  TPrintPreview* Preview() const { return m_preview; }

private:
  TPrintMargins ShownMargins() const;
  void ShowMargins(const TPrintMargins& margins);
  void MarginEdited(TMarginSide side, int value);
  void MarginsDragged(const TPrintMargins& margins);
  void OrientationChosen();
  void AspectToggled(bool on);
  void ChoosePrinter();
  void PrinterChanged();
  QSizeF PaperPixels() const;

  const TPlot& m_plot;
  QPrinter& m_printer;
  QSize m_screenChart;
  QRadioButton* m_portrait;
  QRadioButton* m_landscape;
  QSpinBox* m_margin[4];
  QCheckBox* m_aspect;
  QCheckBox* m_showMargins;
  QCheckBox* m_antialiased;
  QSpinBox* m_copies;
  TPrintPreview* m_preview;
  TPrintMargins m_shown;  // what the boxes hold, for refusing a value
};

}  // namespace curvella::ui
