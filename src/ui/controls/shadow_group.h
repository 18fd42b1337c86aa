// TShadowGroup: a chart shadow as a group with the simple/smooth choice, its
// size, transparency and colour.
#pragma once

#include <QGroupBox>

#include "core/chart/chart_style.h"

class QRadioButton;
class QSpinBox;

namespace curvella::ui {

class TKavColorButton;

class TShadowGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TShadowGroup(const QString& title, QWidget* parent = nullptr);

  void SetShadow(const TTeeShadow& shadow);
  TTeeShadow Shadow() const;

  QRadioButton* SmoothButton() const { return m_smooth; }
  QSpinBox* SizeBox() const { return m_size; }
  QSpinBox* TransparencyBox() const { return m_transparency; }
  TKavColorButton* ColorButton() const { return m_color; }

private:
  QRadioButton* m_simple;
  QRadioButton* m_smooth;
  QSpinBox* m_size;
  QSpinBox* m_transparency;
  TKavColorButton* m_color;
};

}  // namespace curvella::ui
