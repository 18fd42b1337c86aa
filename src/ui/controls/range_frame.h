// TFrameRangeParams: the fields of a range of X ("Min", "Max", and either a
// step or a number of points), shared by the formula window and the random
// sample dialog. Its checks are the core's, so a range the window lets through
// is one the computation accepts.
#pragma once

#include <QWidget>

#include "core/calc/range_params.h"

class QRadioButton;
class QSpinBox;

namespace curvella::ui {

class IWindowPrompts;
class TKavFloatEdit;

class TFrameRangeParams : public QWidget {
  Q_OBJECT
public:
  explicit TFrameRangeParams(QWidget* parent = nullptr);

  void SetRange(const TRangeParams& range);
  // The fields as they stand; a field that is no number keeps the value set last.
  TRangeParams GetRange() const;
  // Puts the range in order in the fields (Min and Max exchanged, a negative
  // step made positive) and checks it; a problem is shown in an error box and
  // its field gets the focus. True when the range can be used.
  bool Validate(IWindowPrompts& prompts);

  TKavFloatEdit* MinEdit() const { return m_min; }
  TKavFloatEdit* MaxEdit() const { return m_max; }
  TKavFloatEdit* StepEdit() const { return m_step; }
  QSpinBox* PointsEdit() const { return m_points; }
  QRadioButton* WithStep() const { return m_withStep; }
  QRadioButton* PointsAmount() const { return m_pointsAmount; }

private:
  TRangeParams m_range;
  TKavFloatEdit* m_min;
  TKavFloatEdit* m_max;
  TKavFloatEdit* m_step;
  QSpinBox* m_points;
  QRadioButton* m_withStep;
  QRadioButton* m_pointsAmount;
};

}  // namespace curvella::ui
