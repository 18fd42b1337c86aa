// TwndFormatLegend: the legend's look (order, symbols, frame, shadow,
// divider, background) and its place, font and title lines. The gradient
// button opens the gradient dialog on the legend's own gradient, after the
// undo copy is taken, so Cancel and Undo cover the gradient too.
#pragma once

#include "ui/dialogs/format_dialog.h"

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace curvella {
struct TChartLegend;
}

namespace curvella::ui {

class TKavColorButton;
class TPenGroup;
class TShadowGroup;

class TwndFormatLegend : public TFormatDialog {
  Q_OBJECT
public:
  TwndFormatLegend(TChart& chart, TChartLegend& legend, const TFormatContext& context, QWidget* parent = nullptr);
  static bool Execute(TChart& chart, TChartLegend& legend, const TFormatContext& context, QWidget* parent);

  QCheckBox* VisibleBox() const { return m_visible; }
  // The place buttons in the order Left, Top, Right, Bottom, Custom.
  QRadioButton* PlaceButton(int place) const;
  QSpinBox* TopBox() const { return m_top; }
  QSpinBox* LeftBox() const { return m_left; }
  QSpinBox* MarginBox() const { return m_margin; }
  QSpinBox* PlaceBox() const { return m_topPos; }
  QRadioButton* SimpleButton() const { return m_simple; }
  QPushButton* GradientButton() const { return m_gradientButton; }
  TPenGroup* FrameGroup() const { return m_frame; }
  QPlainTextEdit* TitleText() const { return m_text; }
  TFontRow* Font() const { return m_font; }
  // Opens the gradient dialog (the button's action).
  void EditGradient();

protected:
  void WriteControls() override;
  void PageShown(int index) override;

private:
  void ReadLegend();
  void UpdateEnabled();

  TChartLegend& m_legend;
  QCheckBox* m_visible;
  QRadioButton* m_preorder;
  QRadioButton* m_postorder;
  QRadioButton* m_textLeft;
  QRadioButton* m_textRight;
  QRadioButton* m_simple;
  QRadioButton* m_fine;
  QPushButton* m_gradientButton;
  QSpinBox* m_symbolWidth;
  QSpinBox* m_transparency;
  TKavColorButton* m_color;
  TPenGroup* m_frame;
  QRadioButton* m_simpleFrame;
  QRadioButton* m_curvedFrame;
  TShadowGroup* m_shadow;
  TPenGroup* m_divider;
  QSpinBox* m_spacing;
  QButtonGroup* m_place;
  QSpinBox* m_top;
  QSpinBox* m_left;
  QSpinBox* m_margin;
  QSpinBox* m_topPos;
  TFontRow* m_font;
  QPlainTextEdit* m_text;
};

}  // namespace curvella::ui
