/*
 * Shows a TChartPen as a checkable group box. SetPen pushes each field into the style button, the
 * width box and the colour button. MergeInto reads them back over a copy of a pen, so any field
 * this group does not show keeps its value.
 */
#include "ui/controls/pen_group.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>

#include "ui/controls/color_button.h"
#include "ui/controls/form_text.h"
#include "ui/controls/line_style_button.h"

namespace curvella::ui {

TPenGroup::TPenGroup(const QString& title, int maxWidth, QWidget* parent, const QString& widthLabel)
    : QGroupBox(title, parent) {
  setCheckable(true);
  m_form = new QFormLayout(this);
  // Fields keep their size hint, so the style row stays compact and the rows callers add are not
  // stretched.
  m_form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto* row = new QHBoxLayout;
  m_style = new TKavLineStyleButton(this);
  m_style->setToolTip(FormText("Line style"));
  m_width = new QSpinBox(this);
  // The spin box clamps a width below 1 or above maxWidth when SetPen sets it.
  m_width->setRange(1, maxWidth);
  m_width->setToolTip(FormText("Width"));
  m_color = new TKavColorButton(this);
  m_color->setToolTip(FormText("Color"));
  row->addWidget(m_style);
  row->addWidget(m_width);
  row->addWidget(m_color);
  row->addStretch(1);
  // An empty widthLabel falls back to the default caption.
  m_form->addRow(widthLabel.isEmpty() ? FormText("Style, width:") : widthLabel, row);
}

void TPenGroup::AddRow(const QString& label, QWidget* widget) { m_form->addRow(label, widget); }
void TPenGroup::AddRow(QWidget* widget) { m_form->addRow(widget); }

void TPenGroup::SetPen(const TChartPen& pen) {
  setChecked(pen.Visible);
  m_style->SetStyle(static_cast<int>(pen.Style), pen.SmallDots);
  m_width->setValue(pen.Width);
  m_color->SetColor(pen.Color);
}

TChartPen TPenGroup::MergeInto(const TChartPen& pen) const {
  TChartPen out = pen;
  out.Visible = isChecked();
  TPenStyle style = out.Style;
  // An ordinal the enum does not accept leaves the style the pen came in with.
  if (OrdinalToEnum<TPenStyle>(m_style->Style(), style)) out.Style = style;
  out.SmallDots = m_style->SmallDots();
  out.Width = m_width->value();
  out.Color = m_color->Color();
  return out;
}

}  // namespace curvella::ui
