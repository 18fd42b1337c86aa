// TwndParamsAllan, "Variance": which deviation to plot (standard or Allan),
// the measurement interval tau0 (empty: each graph's mean X step) and how the
// averaging times grow (decade, octave, every multiple of tau0).
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "core/calc/allan_deviation.h"

class QLineEdit;
class QRadioButton;

namespace curvella::ui {

class TwndParamsAllan : public QDialog {
  Q_OBJECT
public:
  // graphStep: the first graph's mean X step, shown as the hint of an empty
  // tau0 field. showError shows a refusal while the dialog stays open.
  TwndParamsAllan(const TVarianceParams& params, double graphStep, std::function<void(const std::string&)> showError,
                  QWidget* parent);

  // The values shown; Tau0 is 0 for an empty field.
  TVarianceParams Params() const;
  // OK is refused (field focused) while tau0 is not empty and not a positive number.
  void accept() override;

  QRadioButton* KindButton(TDeviationKind kind) const;
  QRadioButton* SpacingButton(TTauSpacing spacing) const;
  QLineEdit* Tau0Field() const { return m_tau0; }

private:
  bool ReadTau0(double& tau0) const;

  QRadioButton* m_standard;
  QRadioButton* m_allan;
  QRadioButton* m_decade;
  QRadioButton* m_octave;
  QRadioButton* m_all;
  QLineEdit* m_tau0;
  std::function<void(const std::string&)> m_showError;
};

}  // namespace curvella::ui
