/*
 * Edits one chart pen through a pen group, with the base dialog's button row. The base dialog gets
 * an undo command maker only when the pen is the chart's own Frame. Execute runs the dialog
 * modally and reports acceptance. WriteControls merges the group's settings back into the pen
 * reference.
 */
#include "ui/dialogs/format_frame.h"

#include <QVBoxLayout>

#include "core/chart/chart.h"
#include "ui/controls/form_text.h"
#include "ui/controls/pen_group.h"

namespace curvella::ui {

// The pen is compared with chart.Frame by address; for any other pen the base receives nullptr
// instead of a command maker.
TwndFormatFrame::TwndFormatFrame(TChart& chart, TChartPen& pen, const TFormatContext& context, QWidget* parent)
    : TFormatDialog("FormatFrame", chart, context,
                    &pen == &chart.Frame ? TFormatSession::TMakeCommand([&chart] { return TChartFormatCommand::ForFrame(chart); })
                                         : nullptr,
                    parent),
      m_pen(pen) {
  setObjectName(QStringLiteral("wndFormatFrame"));
  setWindowTitle(FormText("Line Format"));
  auto* layout = new QVBoxLayout(this);
  m_group = new TPenGroup(FormText("Visible"), 20, this, FormText("Thickness"));
  m_group->SetPen(pen);
  layout->addWidget(m_group);
  layout->addLayout(MakeButtonRow(false));
  // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TwndFormatFrame::Execute(TChart& chart, TChartPen& pen, const TFormatContext& context, QWidget* parent) {
  TwndFormatFrame dlg(chart, pen, context, parent);
  return dlg.exec() == QDialog::Accepted;
}

// MergeInto starts from the current pen and returns it with the group's settings applied;
// assigning through the reference changes the caller's pen.
void TwndFormatFrame::WriteControls() { m_pen = m_group->MergeInto(m_pen); }

}  // namespace curvella::ui
