/*
 * Builds the Normalize window: the shared direction group, and a factor choice between the maximum
 * and a value field placed inside the same group. Typing in the field selects the value choice,
 * and F8 steps through the choices. accept refuses both an unreadable value and a zero, whichever
 * choice is active.
 */
#include "ui/dialogs/params_norm.h"

#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"
#include "ui/controls/radio_group.h"

namespace curvella::ui {

TwndParamsNorm::TwndParamsNorm(const TNormalizeParams& params, IWindowPrompts& prompts, QWidget* parent)
    : TKavParamsDialog("func-norm.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsNorm"));
  setWindowTitle(FormText("Normalize"));
  m_direction = AddDirectionGroup(params.Direction);
  m_factor = new TKavRadioGroup(FormText("Factor (F8)"), {FormText("Maximum"), FormText("Value")}, this);
  m_factor->setObjectName(QStringLiteral("rgFactor"));
  m_value = new TKavFloatEdit(m_factor);
  m_value->setObjectName(QStringLiteral("edValue"));
  m_value->SetValue(params.Value);
  m_factor->Layout()->addWidget(m_value);
  // A true PerMaximum selects index 0; false selects the value choice.
  m_factor->SetIndex(params.PerMaximum ? 0 : 1);
  m_layout->addWidget(m_factor);
  FinishLayout();

  // Typing a number implies the user wants that number, so the group switches to it.
  connect(m_value, &QLineEdit::textEdited, this, [this] { m_factor->SetIndex(1); });
  BindKey(Qt::Key_F8, [this] {
    // F8 advances the choice and moves focus into the field only when the choice lands on the
    // value.
    m_factor->Next();
    if (m_factor->Index() == 1) m_value->setFocus(Qt::ShortcutFocusReason);
  });
  // Starting focus goes to the field when the value is chosen, otherwise to the checked radio
  // button.
  if (m_factor->Index() == 1) m_value->setFocus();
  else m_factor->FocusChecked();
}

TNormalizeParams TwndParamsNorm::Params() const {
  TNormalizeParams p = m_params;
  p.Direction = DirectionOf(m_direction);
  // Any index other than 1, including -1 for no choice, counts as the maximum.
  p.PerMaximum = m_factor->Index() != 1;
  p.Value = m_value->Value().value_or(p.Value);
  return p;
}

void TwndParamsNorm::accept() {
  // A zero stays refused even while the maximum is chosen: one F8 away from a division by zero.
  const auto value = m_value->CheckedValue(m_prompts);
  if (!value) return;
  if (*value == 0) return RefuseAtField(m_value, m_prompts, Txt("ParamErr_ZeroNormFactor"));
  QDialog::accept();
}

}  // namespace curvella::ui
