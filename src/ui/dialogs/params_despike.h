// TwndParamsDespike, "Remove Spikes": the band a point may stray from the
// running reference, in percents of it or as absolute bounds.
#pragma once

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

class QLabel;

namespace curvella::ui {

class TKavFloatEdit;

class TwndParamsDespike : public TKavParamsDialog {
  Q_OBJECT
public:
  TwndParamsDespike(const TDespikeParams& params, IWindowPrompts& prompts, QWidget* parent);

  // The values shown, upper and lower bound in order.
  TDespikeParams Params() const;
  TKavRadioGroup* KindGroup() const { return m_kind; }
  TKavFloatEdit* MaxEdit() const { return m_max; }
  TKavFloatEdit* MinEdit() const { return m_min; }
  QLabel* MaxLabel() const { return m_maxLabel; }
  QLabel* MinLabel() const { return m_minLabel; }

  void done(int result) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Relabel();

  TDespikeParams m_params;
  TKavRadioGroup* m_kind;
  TKavFloatEdit* m_max;
  TKavFloatEdit* m_min;
  QLabel* m_maxLabel;
  QLabel* m_minLabel;
};

}  // namespace curvella::ui
