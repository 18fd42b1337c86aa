// TwndParamsScale, "Scale": along which axis, the centre that stays in place
// (none, maximum, minimum, average or a value) and the factor.
#pragma once

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

namespace curvella::ui {

class TKavFloatEdit;

class TwndParamsScale : public TKavParamsDialog {
  Q_OBJECT
public:
  TwndParamsScale(const TScaleParams& params, IWindowPrompts& prompts, QWidget* parent);

  TScaleParams Params() const;
  TKavRadioGroup* DirectionGroup() const { return m_direction; }
  TKavRadioGroup* CenterGroup() const { return m_center; }
  TKavFloatEdit* CenterEdit() const { return m_centerValue; }
  TKavFloatEdit* FactorEdit() const { return m_factor; }

  void accept() override;

private:
  TScaleParams m_params;
  TKavRadioGroup* m_direction;
  TKavRadioGroup* m_center;
  TKavFloatEdit* m_centerValue;
  TKavFloatEdit* m_factor;
};

}  // namespace curvella::ui
