// TwndFit, "Fit": a model (a preset or a formula), its parameters' start
// values and which are fixed, the weights, X limits and iteration limit; Fit
// runs the fit and shows the values, their errors and the fit's figures (which
// Copy puts on the clipboard) and draws the fitted curve while the window is
// open; OK keeps the last fit (fitting first when needed).
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "core/fit/fit.h"
#include "core/fit/fit_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace curvella {
class IProgress;
class TGraph;
}  // namespace curvella

namespace curvella::ui {

class TwndFit : public QDialog {
  Q_OBJECT
public:
  // showCurve draws the fitted curve over the data (empty arrays: none);
  // showError shows a refusal while the window stays open.
  TwndFit(const TGraph& data, const TFitWindowParams& params, IProgress* progress,
          std::function<void(const TValueArray&, const TValueArray&)> showCurve,
          std::function<void(const std::string&)> showError, QWidget* parent);

  TFitWindowParams Params() const;
  TFitOptions Options() const;
  // The last successful fit, or none.
  const std::optional<TFitResult>& Result() const { return m_result; }
  bool Residuals() const;
  // The result table as text (tab-separated, 17 significant digits).
  std::string ResultsText() const;

  // Runs the fit with the window's values; false (with the message shown) when it is refused.
  bool RunFit();
  void accept() override;

  QComboBox* PresetBox() const { return m_preset; }
  QLineEdit* FormulaField() const { return m_formula; }
  QTableWidget* ParamTable() const { return m_params; }
  QPushButton* FitButton() const { return m_fit; }
  QPushButton* CopyButton() const { return m_copy; }
  QPlainTextEdit* ResultsView() const { return m_results; }

private:
  void PresetChosen();
  // Rows for the formula's parameters: known names keep their values, new ones start at 1.
  void SyncParameters(const std::vector<TFitParam>& guesses = {});
  void ShowResult();
  void ForgetResult();

  const TGraph& m_data;
  IProgress* m_progress;
  std::function<void(const TValueArray&, const TValueArray&)> m_showCurve;
  std::function<void(const std::string&)> m_showError;
  QComboBox* m_preset;
  QSpinBox* m_degree;
  QLineEdit* m_formula;
  QTableWidget* m_params;
  QComboBox* m_weights;
  QLineEdit* m_x1;
  QLineEdit* m_x2;
  QSpinBox* m_maxIter;
  QCheckBox* m_residuals;
  QPushButton* m_fit;
  QPushButton* m_copy;
  QPlainTextEdit* m_results;
  std::optional<TFitResult> m_result;
  TFitOptions m_resultOptions;
  bool m_filling = false;
};

}  // namespace curvella::ui
