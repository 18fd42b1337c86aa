#include "ui/dialogs/params_trim.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

// Builds the Trim window from two identical sides, left (up to, F8) and right (beyond, F9), each
// made by MakeSide. A side has a trim check box that enables its group, which holds a bound value,
// a visible-edge check box and a refine check box. Params copies each side's state into the
// matching Left or Right fields. accept checks only bounds that will be used.
TwndParamsTrim::TwndParamsTrim(const TTrimParams& params, IWindowPrompts& prompts, QWidget* parent)
    : TKavParamsDialog("func-trim.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsTrim"));
  setWindowTitle(FormText("Trim"));
  // Side 0 is the left side and side 1 the right side; Params and the header's Side(i) keep this
  // order.
  m_sides[0] = MakeSide(FormText("Delete points up to (F8)"), FormText("Min visible X"), params.TrimLeft,
                        params.VisibleLeft, params.RefineLeft, params.ValueLeft, Qt::Key_F8);
  m_sides[1] = MakeSide(FormText("Delete points beyond (F9)"), FormText("Max visible X"), params.TrimRight,
                        params.VisibleRight, params.RefineRight, params.ValueRight, Qt::Key_F9);
  FinishLayout();
}

// Creates one side's widgets, sets their starting state, adds them to the dialog layout and wires
// them. The returned struct holds only widget pointers.
TwndParamsTrim::TSide TwndParamsTrim::MakeSide(const QString& trimText, const QString& visibleText, bool trim,
                                               bool visible, bool refine, double value, int key) {
  TSide s;
  s.Trim = new QCheckBox(trimText, this);
  s.Group = new QGroupBox(this);
  auto* form = new QFormLayout(s.Group);
  s.Value = new TKavFloatEdit(s.Group);
  s.Value->SetValue(value);
  s.Visible = new QCheckBox(visibleText, s.Group);
  s.Refine = new QCheckBox(FormText("Refine bound"), s.Group);
  form->addRow(FormText("X ="), s.Value);
  form->addRow(s.Visible);
  form->addRow(s.Refine);
  s.Trim->setChecked(trim);
  s.Visible->setChecked(visible);
  s.Refine->setChecked(refine);
  // With trim off, the bound, visible and refine controls are disabled.
  s.Group->setEnabled(trim);
  m_layout->addWidget(s.Trim);
  m_layout->addWidget(s.Group);

  // The struct is captured by value. It holds only pointers, so the lambda stays valid after
  // MakeSide returns, for as long as the widgets live.
  connect(s.Trim, &QCheckBox::toggled, this, [s](bool on) {
    s.Group->setEnabled(on);
    // Turning trim on puts the cursor straight into the bound.
    if (on) s.Value->setFocus(Qt::OtherFocusReason);
  });
  // A typed bound means a value is wanted instead of the visible edge, so Visible is cleared.
  connect(s.Value, &QLineEdit::textEdited, this, [s] { s.Visible->setChecked(false); });
  // The key toggles the check box, which fires toggled and so also runs the enable-and-focus
  // handler above.
  BindKey(key, [s] { s.Trim->toggle(); });
  return s;
}

TTrimParams TwndParamsTrim::Params() const {
  TTrimParams p = m_params;
  p.TrimLeft = m_sides[0].Trim->isChecked();
  p.VisibleLeft = m_sides[0].Visible->isChecked();
  p.RefineLeft = m_sides[0].Refine->isChecked();
  // An unreadable bound keeps the remembered value.
  p.ValueLeft = m_sides[0].Value->Value().value_or(p.ValueLeft);
  p.TrimRight = m_sides[1].Trim->isChecked();
  p.VisibleRight = m_sides[1].Visible->isChecked();
  p.RefineRight = m_sides[1].Refine->isChecked();
  p.ValueRight = m_sides[1].Value->Value().value_or(p.ValueRight);
  return p;
}

void TwndParamsTrim::accept() {
  // Only a bound that will be used must be a number.
  for (const TSide& s : m_sides)
    if (s.Trim->isChecked() && !s.Visible->isChecked() && !s.Value->CheckedValue(m_prompts)) return;
  QDialog::accept();
}

}  // namespace curvella::ui
