// TwndParamsDespike, "Remove Spikes": the band a point may stray from the
// running reference, in percents of it or as absolute bounds. Preview says how
// many points the values shown would replace.
#pragma once

#include <functional>
#include <string>

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

class QLabel;
class QPushButton;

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
  QPushButton* PreviewButton() const { return m_preview; }
  QLabel* PreviewLabel() const { return m_previewText; }

  // What the values would do, in words; the Preview button shows only when set.
  void SetPreview(std::function<std::string(const TDespikeParams&)> preview);

  void done(int result) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Relabel();
  void ShowPreview();

  TDespikeParams m_params;
  TKavRadioGroup* m_kind;
  TKavFloatEdit* m_max;
  TKavFloatEdit* m_min;
  QLabel* m_maxLabel;
  QLabel* m_minLabel;
  QPushButton* m_preview;
  QLabel* m_previewText;
  std::function<std::string(const TDespikeParams&)> m_previewOf;
};

}  // namespace curvella::ui
