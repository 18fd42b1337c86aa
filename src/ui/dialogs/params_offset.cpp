/*
 * Builds the Offset window: the shared direction group, and a quantity group with three statistic
 * choices plus an arbitrary value whose field sits inside the group. The three statistic captions
 * depend on the direction, so Relabel fills them at start and on every direction change. Typing in
 * the value field selects the arbitrary choice, and F8 steps through the choices. accept checks
 * the value only when it will be used.
 */
#include "ui/dialogs/params_offset.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"
#include "ui/controls/radio_group.h"

namespace curvella::ui {

namespace {
// Index of the fourth and last quantity choice, the one that uses the value field.
constexpr int kArbitrary = 3;
}

TwndParamsOffset::TwndParamsOffset(const TOffsetParams& params, IWindowPrompts& prompts, QWidget* parent)
    : TKavParamsDialog("func-move.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsOffset"));
  setWindowTitle(FormText("Offset"));
  m_direction = AddDirectionGroup(params.Direction);
  // The first three captions start empty; Relabel writes them once the direction is known.
  m_quantity = new TKavRadioGroup(FormText("Quantity (F8)"), {"", "", "", TxtQ("Param_Arbitrary")}, this);
  m_quantity->setObjectName(QStringLiteral("rgQuantity"));
  m_value = new TKavFloatEdit(m_quantity);
  m_value->setObjectName(QStringLiteral("edValue"));
  m_value->SetValue(params.Value);
  m_quantity->Layout()->addWidget(m_value);
  // ValueKind is used directly as the index of the choice.
  m_quantity->SetIndex(params.ValueKind);
  m_layout->addWidget(m_quantity);
  FinishLayout();
  Relabel();

  connect(m_direction, &TKavRadioGroup::Changed, this, &TwndParamsOffset::Relabel);
  connect(m_value, &QLineEdit::textEdited, this, [this] { m_quantity->SetIndex(kArbitrary); });
  BindKey(Qt::Key_F8, [this] {
    m_quantity->Next();
    if (m_quantity->Index() == kArbitrary) m_value->setFocus(Qt::ShortcutFocusReason);
  });
  if (m_quantity->Index() == kArbitrary) m_value->setFocus();
  else m_quantity->FocusChecked();
}

void TwndParamsOffset::Relabel() {
  // Direction index 1 is taken as along Y; any other index gets the X captions.
  const bool alongY = m_direction->Index() == 1;
  m_quantity->SetItemText(0, alongY ? FormText("Y max  -->  0") : FormText("X @ Y_max --> 0"));
  m_quantity->SetItemText(1, alongY ? FormText("Y min  -->  0") : FormText("X @ Y_min --> 0"));
  m_quantity->SetItemText(2, alongY ? FormText("Y avg  -->  0") : FormText("X avg --> 0"));
}

TOffsetParams TwndParamsOffset::Params() const {
  TOffsetParams p = m_params;
  p.Direction = DirectionOf(m_direction);
  // An index of -1, meaning nothing is checked, is stored as 0 (the maximum choice).
  p.ValueKind = static_cast<std::uint8_t>(std::max(m_quantity->Index(), 0));
  p.Value = m_value->Value().value_or(p.Value);
  return p;
}

void TwndParamsOffset::accept() {
  // The value counts only for the arbitrary choice.
  if (m_quantity->Index() == kArbitrary && !m_value->CheckedValue(m_prompts)) return;
  QDialog::accept();
}

}  // namespace curvella::ui
