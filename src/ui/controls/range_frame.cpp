/*
 * Edits a TRangeParams as Min, Max, and either a step or a point count, chosen by two radio
 * buttons. SetRange fills the fields and remembers the range, and GetRange lays the fields over
 * that copy. Validate checks each field, lets CheckRange put the range in order and judge it,
 * writes the ordered values back, and refuses at the field CheckRange names. Editing the step or
 * the count selects its radio button, so the choice follows what the user types.
 */
#include "ui/controls/range_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/form_text.h"

namespace curvella::ui {

namespace {
// The field takes 1 so that typing it is answered: one point leaves nothing
// to divide the range by, and OK says so at the field.
constexpr int kMinPoints = 1;
// Also the spin box's top: a larger count is clamped in SetRange and is named in the Points
// message.
constexpr int kMaxPoints = 10000;
}  // namespace

TFrameRangeParams::TFrameRangeParams(QWidget* parent)
    : QWidget(parent),
      m_min(new TKavFloatEdit(this)),
      m_max(new TKavFloatEdit(this)),
      m_step(new TKavFloatEdit(this)),
      m_points(new QSpinBox(this)),
      m_withStep(new QRadioButton(FormText("with step"), this)),
      m_pointsAmount(new QRadioButton(FormText("points amount"), this)) {
  setObjectName(QStringLiteral("FrameRangeParams"));
  m_points->setRange(kMinPoints, kMaxPoints);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* minLabel = new QLabel(FormText("Min"), this);
  auto* maxLabel = new QLabel(FormText("Max"), this);
  minLabel->setBuddy(m_min);
  maxLabel->setBuddy(m_max);
  grid->addWidget(minLabel, 0, 0);
  grid->addWidget(m_min, 0, 1);
  grid->addWidget(maxLabel, 1, 0);
  grid->addWidget(m_max, 1, 1);
  grid->addWidget(m_withStep, 2, 0);
  grid->addWidget(m_step, 2, 1);
  grid->addWidget(m_pointsAmount, 3, 0);
  grid->addWidget(m_points, 3, 1);
  grid->setColumnStretch(1, 1);
  // textEdited fires only on user input, not on a programmatic setText, so loading values does not
  // select the step.
  connect(m_step, &QLineEdit::textEdited, this, [this] { m_withStep->setChecked(true); });
  // valueChanged also fires on changes made by the program, which is why SetRange blocks the spin
  // box's signals.
  connect(m_points, &QSpinBox::valueChanged, this, [this] { m_pointsAmount->setChecked(true); });
  // Shows the default-constructed m_range, so the fields and the choice start out consistent.
  SetRange(m_range);
}

void TFrameRangeParams::SetRange(const TRangeParams& range) {
  m_range = range;
  m_min->SetValue(range.Min);
  m_max->SetValue(range.Max);
  m_step->SetValue(range.Step);
  {
    // Blocked so that loading a range does not pass through "points amount" before the choice
    // below is set.
    const QSignalBlocker quiet(m_points);
    // Example: 50000 points show as 10000 and 0 shows as 1, and GetRange then reads back the
    // clamped number.
    m_points->setValue(static_cast<int>(std::clamp<std::int64_t>(range.Points, kMinPoints, kMaxPoints)));
  }
  (range.UseStep ? m_withStep : m_pointsAmount)->setChecked(true);
}

TRangeParams TFrameRangeParams::GetRange() const {
  TRangeParams r = m_range;
  // A field holding no number keeps the remembered value; for example, a blank Min leaves
  // m_range.Min.
  r.Min = m_min->Value().value_or(r.Min);
  r.Max = m_max->Value().value_or(r.Max);
  r.Step = m_step->Value().value_or(r.Step);
  r.Points = m_points->value();
  r.UseStep = m_withStep->isChecked();
  return r;
}

bool TFrameRangeParams::Validate(IWindowPrompts& prompts) {
  TRangeParams r = GetRange();
  // Each field reports its own error. The step is skipped while the count is in use, so bad step
  // text does not block a range given by count.
  for (TKavFloatEdit* field : {m_min, m_max, m_step}) {
    if (field == m_step && !r.UseStep) continue;
    if (!field->CheckedValue(prompts)) return false;
  }
  // An empty result means the range is usable; otherwise it names the faulty field and carries the
  // error.
  auto problem = CheckRange(r);
  // The exchanged ends and the positive step are shown whatever comes next.
  m_min->SetValue(r.Min);
  m_max->SetValue(r.Max);
  if (r.UseStep) m_step->SetValue(r.Step);
  // Remembered even when the check fails, so the next GetRange starts from the ordered values.
  m_range = r;
  if (!problem) return true;
  // Min is the fallback if the switch matches no field.
  QWidget* field = m_min;
  switch (problem->Field) {
    case TRangeField::Min: field = m_min; break;
    case TRangeField::Max: field = m_max; break;
    case TRangeField::Step: field = m_step; break;
    case TRangeField::Points: field = m_points; break;
  }
  // A count is refused with the field's own upper bound, not the computation's.
  const std::string message = problem->Field == TRangeField::Points
                                  ? TxtFmt("ParamErr_PointCount", {static_cast<double>(r.Points), kMaxPoints})
                                  : std::string(problem->Error.what());
  RefuseAtField(field, prompts, message);
  return false;
}

}  // namespace curvella::ui
