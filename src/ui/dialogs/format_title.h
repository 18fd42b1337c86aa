// TwndFormatTitle: one of the chart's four title blocks (title, subtitle,
// first and second caption): text lines, font and alignment, position, and
// the box around it. The captions stack upwards, so their box lists the
// lines reversed to read as they appear.
#pragma once

#include "ui/dialogs/format_dialog.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace curvella {
struct TChartTitle;
}

namespace curvella::ui {

class TKavColorButton;
class TPenGroup;
class TShadowGroup;

class TwndFormatTitle : public TFormatDialog {
  Q_OBJECT
public:
  TwndFormatTitle(TChart& chart, TChartTitle& title, const TFormatContext& context, QWidget* parent = nullptr);
  static bool Execute(TChart& chart, TChartTitle& title, const TFormatContext& context, QWidget* parent);

  QCheckBox* VisibleBox() const { return m_visible; }
  QPlainTextEdit* Text() const { return m_text; }
  TFontRow* Font() const { return m_font; }
  QComboBox* AlignmentBox() const { return m_alignment; }
  QPushButton* DefaultButton() const { return m_default; }
  QPushButton* CustomButton() const { return m_custom; }
  QPushButton* SimpleButton() const { return m_simple; }
  QPushButton* FineButton() const { return m_fine; }
  QPushButton* GradientButton() const { return m_gradientButton; }
  void EditGradient();

protected:
  void WriteControls() override;
  void PageShown(int index) override;

private:
  void ReadTitle();
  void UpdateEnabled();

  TChartTitle& m_title;
  bool m_reversed;
  QCheckBox* m_visible;
  TFontRow* m_font;
  QComboBox* m_alignment;
  QPlainTextEdit* m_text;
  QPushButton* m_default;
  QPushButton* m_custom;
  QSpinBox* m_top;
  QSpinBox* m_left;
  QPushButton* m_simple;
  QPushButton* m_fine;
  QPushButton* m_gradientButton;
  QSpinBox* m_transparency;
  TKavColorButton* m_color;
  TShadowGroup* m_shadow;
  TPenGroup* m_frame;
  QRadioButton* m_simpleFrame;
  QRadioButton* m_curvedFrame;
};

}  // namespace curvella::ui
