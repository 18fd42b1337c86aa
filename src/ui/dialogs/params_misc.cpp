/*
 * Builds the window used by both flip and invert. The form chooses the help page and the caption,
 * and the shared direction group comes first, followed by a single value field that F8 focuses.
 * Params lays the direction and the value over the remembered parameters. accept closes the window
 * only once the value reads as a number.
 */
#include "ui/dialogs/params_misc.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"
#include "ui/controls/radio_group.h"

namespace curvella::ui {

TwndParamsMisc::TwndParamsMisc(TForm form, const TMiscParams& params, IWindowPrompts& prompts, QWidget* parent)
    : TKavParamsDialog(form == TForm::Flip ? "func-flip.html" : "func-invert.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsMisc"));
  setWindowTitle(TxtQ(form == TForm::Flip ? "Func_Flip" : "Func_Inverse"));
  m_direction = AddDirectionGroup(params.Direction);
  auto* valueGroup = new QGroupBox(FormText("Value (F8)"), this);
  auto* valueLayout = new QVBoxLayout(valueGroup);
  m_value = new TKavFloatEdit(valueGroup);
  m_value->setObjectName(QStringLiteral("edValue"));
  m_value->SetValue(params.Value);
  valueLayout->addWidget(m_value);
  m_layout->addWidget(valueGroup);
  FinishLayout();
  BindKey(Qt::Key_F8, [this] { m_value->setFocus(Qt::ShortcutFocusReason); });
  m_value->setFocus();
}

TMiscParams TwndParamsMisc::Params() const {
  TMiscParams p = m_params;
  p.Direction = DirectionOf(m_direction);
  // An unreadable field leaves the remembered value in place.
  p.Value = m_value->Value().value_or(p.Value);
  return p;
}

void TwndParamsMisc::accept() {
  // Calls QDialog::accept directly once the value reads. Otherwise the window stays open.
  if (m_value->CheckedValue(m_prompts)) QDialog::accept();
}

}  // namespace curvella::ui
