// TKavColorButton: a tool button showing a colour swatch that drops down the
// program's colour palette; emits ColorChanged with the chosen chart colour.
#pragma once

#include <cstdint>

#include <QToolButton>

namespace curvella::ui {

class TKavColorButton : public QToolButton {
  Q_OBJECT
public:
  explicit TKavColorButton(QWidget* parent = nullptr);
  std::uint32_t Color() const { return m_color; }
  // Shows the colour without emitting ColorChanged.
  void SetColor(std::uint32_t color);
  // Chooses a colour as the palette does.
  void ChooseColor(std::uint32_t color);

signals:
  void ColorChanged(std::uint32_t color);

private:
  void UpdateIcon();
  std::uint32_t m_color = 0;
};

}  // namespace curvella::ui
