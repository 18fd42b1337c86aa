// TwndParamsTrim, "Trim": for each side whether to delete the points beyond a
// bound, the bound (a value or the chart's visible edge), and whether the
// last point is moved onto it.
#pragma once

#include "core/calc/graph_ops.h"
#include "ui/controls/params_dialog.h"

class QCheckBox;
class QGroupBox;

namespace curvella::ui {

class TKavFloatEdit;

class TwndParamsTrim : public TKavParamsDialog {
  Q_OBJECT
public:
  TwndParamsTrim(const TTrimParams& params, IWindowPrompts& prompts, QWidget* parent);

  TTrimParams Params() const;

  // One side's controls: 0 left ("up to"), 1 right ("beyond").
  struct TSide {
    QCheckBox* Trim;
    QGroupBox* Group;
    TKavFloatEdit* Value;
    QCheckBox* Visible;
    QCheckBox* Refine;
  };
  const TSide& Side(int i) const { return m_sides[i]; }

  void accept() override;

private:
  TSide MakeSide(const QString& trimText, const QString& visibleText, bool trim, bool visible, bool refine,
                 double value, int key);

  TTrimParams m_params;
  TSide m_sides[2];
};

}  // namespace curvella::ui
