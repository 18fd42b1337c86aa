// TKavLineStyleButton: a tool button that shows a pen style and drops down the
// styles (solid, dash, dot, dash-dot, dash-dot-dot) and the small-dots option.
#pragma once

#include <QToolButton>

namespace curvella::ui {

class TKavLineStyleButton : public QToolButton {
  Q_OBJECT
public:
  explicit TKavLineStyleButton(QWidget* parent = nullptr);
  // Ordinals of TPenStyle.
  int Style() const { return m_style; }
  bool SmallDots() const { return m_smallDots; }
  // Shows the style without emitting StyleChanged.
  void SetStyle(int style, bool smallDots);
  void ChooseStyle(int style, bool smallDots);

signals:
  void StyleChanged(int style, bool smallDots);

private:
  void UpdateIcon();
  int m_style = 0;
  bool m_smallDots = false;
};

}  // namespace curvella::ui
