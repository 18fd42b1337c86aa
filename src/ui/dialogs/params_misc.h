// TwndParamsMisc: the constant and the axis of flip (Const - Graph) and of
// invert (Const / Graph); one window in two forms with their own captions,
// help pages and remembered values.
#pragma once

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

namespace curvella::ui {

class TKavFloatEdit;

class TwndParamsMisc : public TKavParamsDialog {
  Q_OBJECT
public:
  enum class TForm { Flip, Inverse };
  TwndParamsMisc(TForm form, const TMiscParams& params, IWindowPrompts& prompts, QWidget* parent);

  TMiscParams Params() const;
  TKavRadioGroup* DirectionGroup() const { return m_direction; }
  TKavFloatEdit* ValueEdit() const { return m_value; }

  void accept() override;

private:
  TMiscParams m_params;
  TKavRadioGroup* m_direction;
  TKavFloatEdit* m_value;
};

}  // namespace curvella::ui
