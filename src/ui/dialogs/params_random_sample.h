// TwndParamsRandomSample, "Create Random Sample Graph": the X range of the
// sample and the band of Y its random walk stays in.
#pragma once

#include "core/calc/derived_graphs.h"
#include "ui/controls/params_dialog.h"

namespace curvella::ui {

class TFrameRangeParams;
class TKavFloatEdit;

class TwndParamsRandomSample : public TKavParamsDialog {
  Q_OBJECT
public:
  TwndParamsRandomSample(const TRandomSampleParams& params, IWindowPrompts& prompts, QWidget* parent);

  TRandomSampleParams Params() const;
  TFrameRangeParams* RangeFrame() const { return m_range; }
  TKavFloatEdit* MinYEdit() const { return m_minY; }
  TKavFloatEdit* MaxYEdit() const { return m_maxY; }

  void accept() override;

private:
  TRandomSampleParams m_params;
  TFrameRangeParams* m_range;
  TKavFloatEdit* m_minY;
  TKavFloatEdit* m_maxY;
};

}  // namespace curvella::ui
