// TwndParamsNorm, "Normalize": along which axis, and the divisor: the maximum
// of the values or a value of the user's, which may never be zero.
#pragma once

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

namespace curvella::ui {

class TKavFloatEdit;

class TwndParamsNorm : public TKavParamsDialog {
  Q_OBJECT
public:
  TwndParamsNorm(const TNormalizeParams& params, IWindowPrompts& prompts, QWidget* parent);

  TNormalizeParams Params() const;
  TKavRadioGroup* DirectionGroup() const { return m_direction; }
  TKavRadioGroup* FactorGroup() const { return m_factor; }
  TKavFloatEdit* ValueEdit() const { return m_value; }

  void accept() override;

private:
  TNormalizeParams m_params;
  TKavRadioGroup* m_direction;
  TKavRadioGroup* m_factor;  // 0 maximum, 1 value
  TKavFloatEdit* m_value;
};

}  // namespace curvella::ui
