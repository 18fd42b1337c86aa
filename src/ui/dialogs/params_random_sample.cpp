/*
 * Builds the random sample window: an X range frame, and Y minimum and maximum fields. Params lays
 * the frame's range and both readable Y values over the remembered parameters. accept checks the
 * range first and then each Y field, and stops at the first failure so the window stays open.
 */
#include "ui/dialogs/params_random_sample.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"
#include "ui/controls/range_frame.h"

namespace curvella::ui {

TwndParamsRandomSample::TwndParamsRandomSample(const TRandomSampleParams& params, IWindowPrompts& prompts,
                                               QWidget* parent)
    : TKavParamsDialog("add-sample.html", prompts, parent), m_params(params) {
  setObjectName(QStringLiteral("wndParamsRandomSample"));
  setWindowTitle(FormText("Create Random Sample Graph"));
  auto* groupX = new QGroupBox(FormText("X"), this);
  auto* layoutX = new QVBoxLayout(groupX);
  m_range = new TFrameRangeParams(groupX);
  // The frame holds the whole range; its own Validate and GetRange decide what counts as a valid
  // range.
  m_range->SetRange(params.Range);
  layoutX->addWidget(m_range);
  m_layout->addWidget(groupX);

  auto* groupY = new QGroupBox(FormText("Y"), this);
  auto* formY = new QFormLayout(groupY);
  m_minY = new TKavFloatEdit(groupY);
  m_maxY = new TKavFloatEdit(groupY);
  m_minY->setObjectName(QStringLiteral("edMinY"));
  m_maxY->setObjectName(QStringLiteral("edMaxY"));
  m_minY->SetValue(params.YMin);
  m_maxY->SetValue(params.YMax);
  formY->addRow(FormText("Min"), m_minY);
  formY->addRow(FormText("Max"), m_maxY);
  m_layout->addWidget(groupY);
  FinishLayout();
}

TRandomSampleParams TwndParamsRandomSample::Params() const {
  TRandomSampleParams p = m_params;
  p.Range = m_range->GetRange();
  // A Y field that does not read as a number keeps the remembered value.
  p.YMin = m_minY->Value().value_or(p.YMin);
  p.YMax = m_maxY->Value().value_or(p.YMax);
  return p;
}

void TwndParamsRandomSample::accept() {
  // The || chain stops at the first failure, so only that one field reports a problem.
  if (!m_range->Validate(m_prompts) || !m_minY->CheckedValue(m_prompts) || !m_maxY->CheckedValue(m_prompts)) return;
  QDialog::accept();
}

}  // namespace curvella::ui
