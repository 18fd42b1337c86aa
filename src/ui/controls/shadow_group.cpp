/*
 * Shows a TTeeShadow as a group holding a simple/smooth radio pair, size and transparency spin
 * boxes, and a colour button. SetShadow writes every control, and Shadow builds a fresh TTeeShadow
 * from them, so any other fields come from its default construction.
 */
#include "ui/controls/shadow_group.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

#include "ui/controls/color_button.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

TShadowGroup::TShadowGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  auto* form = new QFormLayout(this);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  m_simple = new QRadioButton(FormText("Simple shadow"), this);
  m_smooth = new QRadioButton(FormText("Smooth shadow"), this);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(m_simple);
  kinds->addWidget(m_smooth);
  kinds->addStretch(1);
  form->addRow(kinds);
  m_size = new QSpinBox(this);
  // Size and transparency both run from 0 to 100, and setValue clamps any value outside that
  // range.
  m_size->setRange(0, 100);
  form->addRow(FormText("Size"), m_size);
  m_transparency = new QSpinBox(this);
  m_transparency->setRange(0, 100);
  m_transparency->setSuffix(QStringLiteral(" %"));
  form->addRow(FormText("Transpar."), m_transparency);
  m_color = new TKavColorButton(this);
  form->addRow(FormText("Color"), m_color);
}

void TShadowGroup::SetShadow(const TTeeShadow& shadow) {
  (shadow.Smooth ? m_smooth : m_simple)->setChecked(true);
  m_size->setValue(shadow.Size);
  m_transparency->setValue(shadow.Transparency);
  m_color->SetColor(shadow.Color);
}

TTeeShadow TShadowGroup::Shadow() const {
  TTeeShadow s;
  // Only smooth is read, so neither button checked, as before any SetShadow, reads as simple.
  s.Smooth = m_smooth->isChecked();
  s.Size = m_size->value();
  s.Transparency = m_transparency->value();
  s.Color = m_color->Color();
  return s;
}

}  // namespace curvella::ui
