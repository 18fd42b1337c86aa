/*
 * Builds the Scale window: the shared direction group, a centre group with five choices whose last
 * uses a value field inside the group, and a factor field. F7 focuses the factor, and F8 steps
 * through the centre choices. Typing a centre value selects the arbitrary choice. accept checks
 * the centre value only for that choice, and always checks the factor.
 */
#include "ui/dialogs/params_scale.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"
#include "ui/controls/radio_group.h"

namespace curvella::ui {

namespace {
// Index of "Arbitrary value", the fifth and last centre choice.
constexpr int kArbitrary = 4;
}

TwndParamsScale::TwndParamsScale(const TScaleParams& params, IWindowPrompts& prompts, QWidget* parent)
    : TKavParamsDialog("func-scale.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsScale"));
  setWindowTitle(FormText("Scale (Graph * Const)"));
  m_direction = AddDirectionGroup(params.Direction);
  m_center = new TKavRadioGroup(FormText("Scale center (F8)"),
                                {FormText("None"), FormText("Maximum"), FormText("Minimum"), FormText("Average"),
                                 FormText("Arbitrary value")},
                                this);
  m_center->setObjectName(QStringLiteral("rgCenter"));
  m_centerValue = new TKavFloatEdit(m_center);
  m_centerValue->setObjectName(QStringLiteral("edCenter"));
  m_centerValue->SetValue(params.CenterValue);
  m_center->Layout()->addWidget(m_centerValue);
  // CenterKind is used directly as the index of the choice.
  m_center->SetIndex(params.CenterKind);
  m_layout->addWidget(m_center);

  auto* factorGroup = new QGroupBox(FormText("Factor (F7)"), this);
  auto* factorLayout = new QVBoxLayout(factorGroup);
  m_factor = new TKavFloatEdit(factorGroup);
  m_factor->setObjectName(QStringLiteral("edFactor"));
  m_factor->SetValue(params.Factor);
  factorLayout->addWidget(m_factor);
  m_layout->addWidget(factorGroup);
  FinishLayout();

  // Typing a centre means the typed value is wanted, so the choice moves to it.
  connect(m_centerValue, &QLineEdit::textEdited, this, [this] { m_center->SetIndex(kArbitrary); });
  BindKey(Qt::Key_F7, [this] { m_factor->setFocus(Qt::ShortcutFocusReason); });
  BindKey(Qt::Key_F8, [this] {
    m_center->Next();
    // Focus enters the centre field only when F8 lands on the arbitrary choice.
    if (m_center->Index() == kArbitrary) m_centerValue->setFocus(Qt::ShortcutFocusReason);
  });
  // The factor gets the starting focus, whatever the centre choice is.
  m_factor->setFocus();
}

TScaleParams TwndParamsScale::Params() const {
  TScaleParams p = m_params;
  p.Direction = DirectionOf(m_direction);
  // An index of -1 for no choice is stored as 0 (None).
  p.CenterKind = static_cast<std::uint8_t>(std::max(m_center->Index(), 0));
  p.CenterValue = m_centerValue->Value().value_or(p.CenterValue);
  // A factor field that does not read as a number keeps the remembered factor.
  p.Factor = m_factor->Value().value_or(p.Factor);
  return p;
}

void TwndParamsScale::accept() {
  // The centre field counts only for the arbitrary choice, while the factor is checked every time.
  if (m_center->Index() == kArbitrary && !m_centerValue->CheckedValue(m_prompts)) return;
  if (!m_factor->CheckedValue(m_prompts)) return;
  QDialog::accept();
}

}  // namespace curvella::ui
