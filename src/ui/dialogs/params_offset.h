// TwndParamsOffset, "Offset": along which axis, and what moves to zero (the
// maximum, the minimum, the average) or an arbitrary value to add.
#pragma once

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

namespace curvella::ui {

class TKavFloatEdit;

class TwndParamsOffset : public TKavParamsDialog {
  Q_OBJECT
public:
  TwndParamsOffset(const TOffsetParams& params, IWindowPrompts& prompts, QWidget* parent);

  // The values shown (on OK: as checked).
  TOffsetParams Params() const;
  TKavRadioGroup* DirectionGroup() const { return m_direction; }
  TKavRadioGroup* QuantityGroup() const { return m_quantity; }
  TKavFloatEdit* ValueEdit() const { return m_value; }

  void accept() override;

private:
  void Relabel();

  TOffsetParams m_params;
  TKavRadioGroup* m_direction;
  TKavRadioGroup* m_quantity;
  TKavFloatEdit* m_value;
};

}  // namespace curvella::ui
