// TwndChartText: the text of an axis title, of the legend's title or of an
// annotation, with its font and visibility, in a resizable window whose size
// is remembered. One opening is one undo step of the element edited.
#pragma once

#include "ui/dialogs/format_dialog.h"

class QCheckBox;
class QPlainTextEdit;

namespace curvella {
class TAnnotationTool;
class TChartAxis;
struct TChartLegend;
}  // namespace curvella

namespace curvella::ui {

class TwndChartText : public TFormatDialog {
  Q_OBJECT
public:
  TwndChartText(TChart& chart, TChartAxis& axis, const TFormatContext& context, QWidget* parent = nullptr);
  TwndChartText(TChart& chart, TChartLegend& legend, const TFormatContext& context, QWidget* parent = nullptr);
  TwndChartText(TChart& chart, TAnnotationTool& note, const TFormatContext& context, QWidget* parent = nullptr);

  template <class T> static bool Execute(TChart& chart, T& element, const TFormatContext& context, QWidget* parent) {
    TwndChartText dlg(chart, element, context, parent);
    return dlg.exec() == QDialog::Accepted;
  }

  QCheckBox* VisibleBox() const { return m_visible; }
  QPlainTextEdit* Text() const { return m_text; }
  TFontRow* Font() const { return m_font; }
  TTemplatesButton* Templates() const { return m_templates; }

protected:
  void WriteControls() override;

private:
  void Build(const QString& caption);

  TChartAxis* m_axis = nullptr;
  TChartLegend* m_legend = nullptr;
  TAnnotationTool* m_note = nullptr;
  QCheckBox* m_visible = nullptr;
  TFontRow* m_font = nullptr;
  QPlainTextEdit* m_text = nullptr;
  TTemplatesButton* m_templates = nullptr;
};

}  // namespace curvella::ui
