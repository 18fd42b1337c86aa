// TwndFormula: the formula window for adding a formula graph or editing one:
// the formula code, its range of X, a check button; OK (or Ctrl+Enter) stays
// open on a wrong range or code, with the message and the field to correct,
// and on a formula that cannot be computed over its range.
#pragma once

#include <QDialog>
#include <functional>

#include "core/calc/formula.h"

class QPlainTextEdit;
class QPushButton;

namespace curvella::ui {

class IWindowPrompts;
class TFrameRangeParams;

class TwndFormula : public QDialog {
  Q_OBJECT
public:
  enum class TMode { Add, Edit };
  // What OK does with the confirmed record; false (it said why) keeps the
  // window open.
  using TApply = std::function<bool(const TFormulaParams&)>;
  TwndFormula(TMode mode, const TFormulaParams& params, IWindowPrompts& prompts, QWidget* parent);
  ~TwndFormula() override;

  // The code and range as confirmed (valid after OK).
  const TFormulaParams& Params() const { return m_params; }
  QPlainTextEdit* CodeEdit() const { return m_code; }
  TFrameRangeParams* RangeFrame() const { return m_range; }
  QPushButton* CheckButton() const { return m_check; }

  // Checks the code as it stands: "correct" in an information box, or the
  // error, with the cursor put where the evaluator stopped.
  void CheckCode();
  void accept() override;
  void SetApply(TApply apply) { m_apply = std::move(apply); }

private:
  bool CodeIsValid(bool sayWhenCorrect);
  std::string CodeText() const;

  TFormulaParams m_params;
  IWindowPrompts& m_prompts;
  QPlainTextEdit* m_code;
  TFrameRangeParams* m_range;
  QPushButton* m_check;
  TApply m_apply;
};

// Shows the window on the record; true when confirmed and applied, the record
// then filled.
bool ShowFormulaAdd(QWidget* parent, TFormulaParams& params, IWindowPrompts& prompts,
                    TwndFormula::TApply apply = {});
bool ShowFormulaEdit(QWidget* parent, TFormulaParams& params, IWindowPrompts& prompts,
                     TwndFormula::TApply apply = {});

}  // namespace curvella::ui
